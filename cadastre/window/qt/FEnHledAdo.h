// The cadastral window "KN": the user's window onto one VFK work database. Stand-alone, the window
// owns its data module, imports VFK files on its VFK page and opens the databases they build; bound
// to a drawing's database link it shows the link's data module. Its work page chooses the area and
// shows its parcels.
#pragma once

#include "cadastre/window/EnHledAdo.h"
#include "cadastre/db/AdoEnLnk.h" // TKnSearchWindow
#include "platform/Messages.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace tarvo {

class TDataSetModel;
class TDmKnAdo;
class TGDSourceS;

class TFEnHledAdo : public QDialog, public TKnSearchWindow {
public:
    explicit TFEnHledAdo(TKnWindowHost host, QWidget* parent = nullptr);
    ~TFEnHledAdo() override;

    // Stand-alone use: the window creates and owns its data module.
    void ZalozDm1();
    // Bound use: the module of a drawing's database link; the import and open commands go.
    void SetDm1(TDmKnAdo* dm);
    TDmKnAdo* Dm1() const { return FDm1; }
    // The drawing served: a work drawing offers the drawing operations, a read-only one takes no labels.
    void SetOwn(TGDSourceS* own);
    TGDSourceS* Own() const { return FOwn; }
    bool NeniQYD() const { return FNeniQYD; }

    // The window of a drawing's database link.
    void Show() override { show(); }
    void Hide() override { hide(); }
    void RemoveFromOwner() override { setParent(nullptr); }
    void Free() override { deleteLater(); }
    int32_t GetDbArea(const TCentrIndex2* pc) override;
    bool GetParTel(const TCentrIndex2* pc, TParTelInfo& Value) override;

    // The window filter of the queries, following the fence while the window shows.
    TKnWindowFilter Filter;
    // The land-kind filter of the owners query (the tag of the chosen item).
    int32_t stFiltr = 0;

    // Opened by the main window's "Import VFK".
    bool JeTarvo = false;
    // The VFK file imported when the window shows.
    std::string StartParam;

    // Fills the area lists, chooses the area shown first and enters the parcel tab.
    void DoOpen() override;
    // Opens the work database and shows its work page.
    void OpenDatabase(const std::string& file);
    // Selects the area in both lists and runs the area change.
    void SetKU_KOD(int32_t kod) override;
    bool KuListEmpty() const override;
    bool SelectKuKod(int32_t kod) override;
    void DropDm1() override;
    // The import of the menu's block commands and of the window's start file.
    bool ImportVfk(const std::string& vfkFile, int32_t blocks, int32_t mode, const std::string& target = {});
    // "Přehled LV": the drawing's ownership-sheet overview, made and bound when it has none, shown; the
    // window closes. A beep when there is none to be had.
    void PrehledLV();
    // The import of the start file, as showing the window runs it.
    void ImportStartParam();
    // The import mode and block selection of the last import.
    int32_t LastMode() const { return FLastMode; }
    // How many area changes have run.
    int32_t AreaChanges() const { return FAreaChanges; }

    // Controls by their design names.
    QMenuBar* TbMenu = nullptr;
    QMenu* DatabazeKN1 = nullptr; // "Soubor"
    QMenu* TBsql = nullptr;
    QMenu* TBSqlVfk = nullptr;
    QMenu* TBSqlUziv = nullptr;
    QMenu* CiselnikyVfk = nullptr; // "Číselníky pro export VFK"
    QMenu* SpecialniImporty = nullptr;
    QAction* fnPrehleLV = nullptr;
    QAction* fnImportVFK = nullptr;
    QAction* FnImportAddVfk = nullptr;
    QAction* fnReimportVfk = nullptr;
    QAction* fnOpenMDB = nullptr;
    QAction* fnExportQYD = nullptr;
    QAction* fnExportQyd_1 = nullptr;
    QAction* TBImpStructVfk = nullptr;
    QAction* TBImpTYPPPD = nullptr;
    QMenu* Filtr = nullptr; // land-kind filter of the owners query
    // The drawing operations of the query results.
    QAction* SeznamParcel = nullptr;
    QAction* VyberVeQYD = nullptr;
    QAction* ParcelyDoCSV = nullptr;
    QAction* PopisyQYD = nullptr;
    QCheckBox* ChBxOkno = nullptr;
    QStackedWidget* Notebook1 = nullptr;
    QListWidget* Stav = nullptr;
    QListWidget* Err = nullptr;
    QWidget* ProgBars = nullptr;
    QProgressBar* ProgBar = nullptr;
    QLabel* ProgText = nullptr;
    QPushButton* BtnOpeN = nullptr;
    QPushButton* BtnVykresGP = nullptr;
    QComboBox* LbxKU = nullptr;
    QComboBox* LbxKuKod = nullptr;
    QTabWidget* OvcNotebook1 = nullptr;
    QComboBox* CbxZE = nullptr;
    QComboBox* CbxSK = nullptr;
    QLabel* LabSK = nullptr;
    QTableView* SMDBGrid1 = nullptr;
    QWidget* PanDole = nullptr;
    QLabel* LabCount = nullptr;
    QWidget* DBNavigator1 = nullptr;
    QPushButton* BtnZobraz1 = nullptr;
    QPushButton* BtnVypis = nullptr;
    QCheckBox* ChBxFiltr = nullptr;
    QCheckBox* ChBxAutoWidth = nullptr;
    QPushButton* BtnXY = nullptr;
    QLineEdit* Edit1 = nullptr;
    TDataSetModel* ParModel = nullptr;
    // Tab 0: the number field of the chosen parcel group and the neighbours of the current parcel.
    QLineEdit* edParc1 = nullptr;
    QCheckBox* CBxSousedi = nullptr;
    QWidget* TbSousedi = nullptr;
    QPushButton* BtnUlozSousedy = nullptr;
    QWidget* PanSousedi = nullptr;
    QListWidget* ListSousedi = nullptr;
    // "Zobraz": the found parcel shown in the drawing's map.
    void Zobraz();
    // The parcel of the key in the map: the view fitted around it and the place sent to the main window.
    void UkazParcelu(const TCentrIndex2& key, double radius);
    // Message 3025: the typed number clamped to the group and its nearest parcel made current.
    void HledejParcelu();
    // "Uložit" asks for the file; tests answer it.
    std::function<std::optional<std::string>(const std::string& proposed)> SaveCsv;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildMenu();
    void BuildFilterMenu();
    void OnMessage(platform::TMessage& m);
    QWidget* BuildVfkPage();
    QWidget* BuildWorkPage();
    QWidget* BuildBottomBar();
    void RefreshBindings();
    void BlockImport(int32_t blocks, int32_t mode);
    void ImportAddVfk();
    void OpenExisting();
    void ImportStructVfk();
    void ImportTYPPPD();
    // The owned module lets its database go (a bound window keeps the link's).
    void CloseConnection();
    void OpenNew();
    void ExportQyd(bool allAreas);
    void LbxKUClick();
    void LbxKuKodClick();
    void AreaChange();
    void DsKUChange();
    void CbxZEChange();
    // Tab 0 (FEnHledAdo_Parcely.cpp).
    void BuildParcelTools(QWidget* parcels, QBoxLayout* groups, QBoxLayout* page);
    void edSKChange();
    void UkazSousedy();
    void UlozSousedy();
    bool TabLeave();
    void TabEnter();
    void ShowParcels();
    void SetButtonsShown(bool shown);
    // The parcel position kept while the window shows again: the area lists' change has moved it.
    void RestorePlace();
    std::optional<std::string> AskDatabase(const char* title);

    TKnWindowHost FHost;
    platform::TReceiverId FReceiver = 0;
    TGDSourceS* FOwn = nullptr;
    bool FNeniQYD = true;
    bool JeRO = false;
    TDmKnAdo* FDm1 = nullptr;
    std::unique_ptr<TDmKnAdo> FOwnDm1; // FreeDm1
    std::string FLastVfk;              // the file name last chosen in the VFK dialog
    int32_t FLastMode = -1;
    int32_t FAreaChanges = 0;
    int32_t ActKU = 0;
    bool FImporting = false;
    std::optional<int32_t> FSavePlace; // SavePlace: the parcel table's record when the window showed
};

} // namespace tarvo
