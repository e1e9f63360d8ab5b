// The land-consolidation documents window: the kind's caption and pages, the output file or folder, the
// header values, the parcel lists of the CSV files and the committee, and the Start button of each kind,
// enabled once what its writer needs is chosen. The state and the writers are TPozUprXls's; the window
// holds the widgets, asks the shell's dialogs and hands their answers over.
#pragma once

#include "consolidation/PozuXlsF.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_ToolPorts.h" // TPozUprXlsWindow
#include "workdrawing/DWorkGds_Windows.h"   // TGdsBoundWindow

#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolBar;

namespace tarvo {

class TFPozUprXls : public QWidget, public TShellWindow, public TGdsBoundWindow, public TPozUprXlsWindow {
public:
    explicit TFPozUprXls(QWidget* parent = nullptr);
    ~TFPozUprXls() override;

    // Binds the drawing (TPozUprXls::SetGDS) and starts the committee dialogs in its folder.
    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // The kind's pages and "Adresy dopis"; before the window is shown.
    void SetXlsTyp(int32_t kind) override;
    // Shows the window for its kind: raises "FXlsTyp=???" for a kind that does not exist (the window then
    // goes), and "<template>.xlsx ??" when the kind's template cannot be read (the window stays).
    void Show() override;
    void Hide() override;
    bool Showing() const override { return isVisible(); }
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }

    TPozUprXls& Xls() { return FXls; }
    // The Start buttons by the visible page, and the status text of an empty selection.
    void UpdateStartButtons();
    // The sketch sheet name "N_" and the sketch number as typed; empty when edNacrt holds no valid number.
    std::string SketchSheetName() const;

    // The handlers, as the controls run them (the dialogs asked through the shell's port).
    void SpeedButton1Click();
    void JvDirEdClick();
    void SpeedButton2Click();
    void SpeedButton3Click(QLabel* shown);
    void SpeedButton16Click();
    void PlochaMerChanged();
    void TBPlusClick();
    void TBMinusClick();
    void UpdateKomiseActions();
    // "Uložit": the register of the sketch, the selection emptied after it; a sketch number in use or none
    // beeps and clears the number.
    void BtnUlozClick();
    // The committee files: loaded into the grid, or the grid saved.
    void TBNactiClick();
    void TBUlozClick();
    // A Start button: disabled, then the kind's writer runs; the owner registers close the window after.
    void StartClick(QPushButton* button);

    QStackedWidget* NotebookHor;
    QStackedWidget* Notebook1;
    QPushButton *SpeedButton1, *BtnUloz, *BtnUloz11, *BtnUloz13, *BtnUloz15, *BtnUloz16, *ButtonPu;
    QPushButton *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton16, *SpBunZemrel;
    QWidget* JvDirEd;
    QLineEdit *JvDirText, *edNazevPU, *edNacrt, *edPlochaMer, *edKKSrov0, *edDirInp;
    QLabel *StXlsName, *StResene, *StNeresene, *StNeresSrov, *LabVymSPI, *LabKoef, *LabLV, *LabCSV;
    QLabel *LabPuPrIn, *StProtOut, *StVstupProto, *StZemreli, *LabKecPu;
    QDateEdit* edKeDni;
    QCheckBox *ChkBxAdresy, *CbxLvJenMDB;
    QTableWidget* ValEdKomise;
    QListWidget *LbxNacrty, *LstBoxRejst;
    QToolBar* KomiseBar;
    QAction *TBNacti, *TBUloz, *TBPlus, *TBMinus;

private:
    void BuildUpper();
    void BuildPages();
    QWidget* BuildDefaultPage();
    // Runs a handler; what it raises is shown in the error box and the window stays usable.
    void Guarded(const std::function<void()>& handler);
    void ShowSteps();
    void RefillSketches();
    // The committee rows in order.
    TKomise Komise() const;
    void SetKomise(const TKomise& rows);
    void AddKomiseRow(const std::string& function, const std::string& name);
    // The window's place; the committee's rows belong to the register's windows alone.
    void ReadStorage();
    bool HasKomise() const;
    void ReadKomise();
    void WriteStorage();
    void closeEvent(QCloseEvent* e) override;

    TPozUprXls FXls;
    std::string FDialogDir;    // where the file dialogs start: the drawing's folder
    bool FRunning = false;     // a writer runs
    bool FCloseWanted = false; // a close came while it ran
    platform::TReceiverId FReceiver = 0;
};

// Registers the land-consolidation windows with the program's registry.
void RegisterConsolidationWindows(TShellWindows& windows);

} // namespace tarvo
