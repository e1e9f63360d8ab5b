// The line-check window "Test spojnic": the tests and their limits, the run over the lines chosen in the
// topology feature chooser, the findings browsed one by one with the map on each, the drawing commands to
// repair them, the deletion of short loose lines and the protocol. Its checker is areas/TestSpTree.
#pragma once

#include "areas/TestSpTree.h"
#include "display/ChybyKrok.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TTestSpRWindow
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace tarvo {

class TGDSpomEl;
class TMProjSelObj;

// The lines of the protocol of the last line check (UTF-8), with the drawing's file name and the time.
std::vector<std::string> ProtokolKontroly(TestSpRObj& t, const std::string& soubor, const std::string& kdy);

class TFTestSpR_Tr : public QWidget, public TShellWindow, public TGdsBoundWindow, public TTestSpRWindow {
public:
    TFTestSpR_Tr();
    ~TFTestSpR_Tr() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Showing() const override { return isVisible(); }

    // The edge-crossing repair with the window's checker, the window not shown.
    void KrizeniHranX() override { FSpO.KrizeniHranX(); }
    // No LPIS code table exists: the LPIS check asks nothing.
    void BtnLpis() override {}
    // "Start kontrol" after the chooser answered.
    void StartKontrol();
    // The line check with the chosen lines.
    void Kontrola();
    // "Popisy": the label test after the active feature chooser answered.
    void Popisy();
    TestSpRObj& SpO() { return FSpO; }
    // The browsed list (ComboBox1's item) and the position in it, 0 the first.
    void UkazChybu(int32_t i);

    QTabWidget* Pages = nullptr;
    QCheckBox* cbxMinLen = nullptr;
    QDoubleSpinBox* edMinLen = nullptr;
    QCheckBox* cbxMaxLen = nullptr;
    QDoubleSpinBox* edMaxLen = nullptr;
    QCheckBox* cbxBlBo = nullptr;
    QDoubleSpinBox* edBlBo = nullptr;
    QCheckBox* cbxVolKon = nullptr;
    QCheckBox* cbxDupl = nullptr;
    QCheckBox* cbxPrus = nullptr;
    // The counters in the order short, long, close points, loose ends, duplicates, crossings.
    std::array<QLabel*, 6> St{};
    QLabel* LabVolOzn = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnTXT = nullptr;
    QPushButton* BtnOdznac = nullptr;
    QComboBox* CbxProj = nullptr; // the line check of one project's lines
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr; // the lists of the label test
    QToolButton* spbFirst = nullptr;
    QToolButton* spbPrior = nullptr;
    QToolButton* spbNext = nullptr;
    QToolButton* spbLast = nullptr;
    QSpinBox* edAerrInd = nullptr;
    QPushButton* AttButton1 = nullptr;
    QLabel* stPozErr = nullptr;
    QLabel* LabErr = nullptr;
    QWidget* TBToolbar1 = nullptr;
    std::vector<QToolButton*> Commands;
    QPushButton* BtnSelect = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* BtnOprav = nullptr;
    QDoubleSpinBox* edVolDel = nullptr;
    QWidget* PanMoznosti = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QDoubleSpinBox* edDgnVelTx = nullptr;
    QLabel* Label2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void BuildParametry(QWidget* page);
    void BuildChyby(QWidget* page);
    // A run of the line check or of the label test.
    void Beh(bool txt);
    // The browsed list (after a label test ComboBox2's) and its test being on.
    TMemRec* List() const;
    bool TestOn() const;
    // How the browsed list's findings are labelled: ComboBox1's item of its kind.
    int32_t Druh() const;
    void ListChosen();
    void Protokol();
    std::optional<std::string> ProtokolSoubor(const char* title) const;
    void ChybyDoDgn();
    void OdstranKratsi();
    // "Rozdělit": the long segments of the long-list lines divided, with an optional protocol.
    void Rozdelit();
    // "Vybrat ve QYD": the elements of the shown list selected in the drawing.
    void VybratVeQyd();
    // "Označ volné konce": a "Volný konec" symbol at every loose end without one.
    void OznacVolne();
    // A click on LabErr at x: the element named there found in the drawing.
    void NajedNaElement(int x);
    void Projekt(int index);
    void SmazPomocnou();
    void Odznacit();
    void PocetOznacenych();
    void SaveSettings();

    TestSpRObj FSpO;
    std::vector<std::unique_ptr<TMProjSelObj>> ProjList;
    TGDSpomEl* ErrEl = nullptr; // the auxiliary line of a close point
    std::string FSeed;          // the seed of the findings' design file, as the dialog last named it
    TChybyKrok FKrok; // the way through the browsed list
    bool FRunning = false;
    bool FReleasePending = false; // the drawing was released during a run
};

} // namespace tarvo
