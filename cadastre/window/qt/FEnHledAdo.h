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
class QPlainTextEdit;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QRadioButton;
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
class TDbGridFoot;
class TDmKnAdo;
class TFrRichEdit;
class TFrSqlEdit;
class TResultFilterBar;
class TGDSourceS;
class TGdsDbLink;
class TMemRec;
class TSqlVfk;
struct TDbSelRec1A;
struct TLvLine;
struct TNParCisRec;
struct TSelDbCollPar;

// A menu item of the window's menus with its design name and hint.
QAction* KnAction(QMenu* menu, const char* name, const char* caption, const char* hint = "");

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
    QPushButton* BtnVyberSousedy = nullptr; // "Vyber v grafice"
    QToolButton* TbClearSel = nullptr;      // the drawing's selection count; a click clears the selection
    // The labels of the current parcel.
    QLabel* LabCP = nullptr;
    QLabel* LabOldKU = nullptr;
    QLabel* Label1 = nullptr;
    // The parcel-record change: the labels of the current parcel and the selection count.
    void PopisParcely();
    // "Vyber v grafice": the neighbours' centroids selected in the work drawing.
    void VyberSousedy();
    // What a drag of the current parcel row carries (its CSV line); none unless the parcel is of context 2.
    QMimeData* TahParcely() const;
    // "Zobraz": the found parcel shown in the drawing's map.
    void Zobraz();
    // The parcel of the key, or of the link key in the territory, in the map: the view fitted around it
    // and the place sent to the main window.
    void UkazParcelu(const TCentrIndex2& key, double radius);
    void UkazParcelu(int64_t linkKey, int32_t ku, double radius);
    // Message 3025: the typed number clamped to the group and its nearest parcel made current.
    void HledejParcelu();
    // "Uložit" asks for the file; tests answer it.
    std::function<std::optional<std::string>(const std::string& proposed)> SaveCsv;

    // Tab 1 "  LV" (FEnHledAdo_LV.cpp): the sheets and the extract of the chosen one.
    QTableView* DBGrid2 = nullptr;
    TDataSetModel* TelModel = nullptr;
    QLineEdit* edLV = nullptr;
    QPushButton* NajedlV = nullptr;
    TFrRichEdit* FrEd = nullptr;
    // The extract of the sheet the title-deed table stands on, into FrEd.
    void VypisLV();
    // The first sheet from the typed number through the next 499 made current and written.
    void NajedLV();

    // Tabs 2 to 4 (FEnHledAdo_Vlastnik.cpp): owners by name, IČO and birth number, and the parcels of
    // the current owner.
    QLineEdit* Edit2 = nullptr;
    QWidget* RgTypJmena = nullptr;
    QRadioButton* RbPravnicke = nullptr; // "Právnická osoba, Manželé"
    QRadioButton* RbFyzicke = nullptr;   // "Fyzická osoba"
    QTableView* DbGrid3 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QTableView* DBGrid4 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QTableView* DBGrid5 = nullptr;
    QListWidget* ListBox3 = nullptr;
    QListWidget* WListBox = nullptr; // the owner list of the tab in use
    // The radio choice of tab 2: the owners of the kind, positioned by the typed name.
    void RgTypJmenaClick();
    // The owner-change handler: the current owner's parcels into the tab's list.
    void SeznamParcelVlastnika();

    // Tab 5 "Výběr" (FEnHledAdo_Sql.cpp): the SQL editor, the toolbar of the filters and the result.
    TFrSqlEdit* FrSqlEdit1 = nullptr;
    QPlainTextEdit* SqlEdit = nullptr;
    TDbGridFoot* DBGrid6 = nullptr;
    TResultFilterBar* FilterBar = nullptr; // the grid's filter bar
    QWidget* PanVyber = nullptr;
    QLabel* LabSezPC = nullptr;
    QLabel* LabSel = nullptr;
    QLabel* LabHled = nullptr;
    QCheckBox* CBxSezParcel = nullptr;
    QCheckBox* CBxDleSezParc = nullptr;
    QCheckBox* CbxDefBody = nullptr;
    QToolButton* TBvyberOkno = nullptr;
    QToolButton* TBSeznam = nullptr;
    QToolButton* TBVyberTyp = nullptr;
    QToolButton* TBOhrada = nullptr;    // the fence commands, the last one chosen its own
    QToolButton* TBUserUnSel = nullptr; // the command table's cancel-selection command
    QToolButton* SpButHledDB = nullptr;
    QToolButton* SpBtnSum = nullptr;
    QMenu* Razeni = nullptr;
    QMenu* TBPopupMenu2 = nullptr; // the editor's popup
    QMenu* TBPopupMenu3 = nullptr; // the result's popup
    QMenu* ExportVysledku = nullptr;
    QAction* fnSqlExec = nullptr;
    QAction* fnSqlRead = nullptr;
    QAction* fnSqlSave = nullptr;
    QAction* fnSqlSaveUziv = nullptr;
    QAction* fnSqlClear = nullptr;
    QAction* fnSqlCreate = nullptr;
    QAction* fnVlastnici = nullptr;
    QAction* fnUndo = nullptr;
    QAction* fnRedo = nullptr;
    QAction* fnCut = nullptr;
    QAction* fnCopy = nullptr;
    QAction* fnPaste = nullptr;
    QAction* fnSelectAll = nullptr;
    QAction* fnGridVzhled = nullptr;
    QAction* fnGridTisk = nullptr;
    QAction* fnExpCsv = nullptr;
    QAction* fnExpCsvH = nullptr;
    QAction* fnExpXls = nullptr;
    QAction* fnExpHtml = nullptr;
    QAction* fnExpDbf = nullptr;
    QAction* fnExpShp = nullptr;
    QAction* fnPolozka = nullptr;
    QAction* fnSouradnice = nullptr;
    QAction* fnSoucty = nullptr;
    // The register-style tables and definition points of every area.
    QToolButton* BtnNyspa = nullptr;
    QCheckBox* CbxParId = nullptr; // "+Par_ID"
    QToolButton* ButDefBod = nullptr;
    QCheckBox* CbxDoDgn = nullptr; // "do DGN"
    QCheckBox* CbxBezDkm = nullptr; // "Bez DKM"
    // "NYSPA": the folder chosen, every area's table written; false when cancelled or failed (the message shown).
    bool BtnNyspaClick();
    // "Def.body": the folder chosen, every area's definition points written; false when cancelled or failed.
    bool ButDefBodClick();
    int32_t stSort = 0;
    TSqlVfk* Sql() const { return FSql.get(); }
    // The batch tools beside the query tools.
    void BuildNyspaTools(QHBoxLayout* bar);
    // A batch tool over every area into the folder the user chooses, the window waiting meanwhile; false
    // when cancelled or failed (the message shown).
    bool ProVsechnaKU(const char* title, const std::string& start,
                      const std::function<void(const std::string& folder)>& run);
    // "Spustit SQL": false when nothing ran (an error, a cancel or an empty text: the message shown).
    bool SpustitSql();
    // "Vymazat SQL".
    void VymazatSql();
    // "Vlastníci" checked: the generated owners query in the editor.
    void PisVlastniky();
    // The result's state: counts, actions, widths.
    void StavVysledku();
    // Message 3030: the columns as wide as their contents.
    void AutoSirka();
    // The search in the result (F3 from the current row after a success, else from the first) through
    // the find dialog; Najdi searches a field (empty: every field) for a value's beginning.
    bool HledejVeVysledku(bool next);
    bool Najdi(const std::string& field, const std::string& text, bool fromCurrent);
    // The folders of the stored queries: the shared one beside the program and the user's.
    std::string dirSqlVfk, dirSqlUser;
    // The filter bar's text of a result column (from 0) changed.
    void SetFiltr(int column, const std::string& text);
    // The exports of the result ("CSV bez záhlaví" 0, "CSV se záhlavím" 1, "HTML" 2, "DBF" 3).
    void Exportuj(int32_t kind);
    // The stored-query menus filled from their folders.
    void NaplnSqlMenu();

    // The query result in the work drawing (FEnHledAdo_Vykres.cpp): "Vyber ve QYD", "Parcely do CSV",
    // "Popisy QYD" (the label composer answers through LabelDialog; tests answer it), "Seznam parcel".
    std::function<bool(TMemRec& items, TSelDbCollPar& par)> LabelDialog;
    std::unique_ptr<TMemRec> FDtm; // the label composition
    void VyberVeQyd();
    void ParcelyDoCsv();
    void PopisyQyd();
    void SeznamParcelu();
    // The drawing's selection count into LabSel; the state of its parcel list into the list filter.
    void PocetVybranych();
    void StavSeznamuParcel();
    // The editor's commands enabled by its state.
    void StavEditoru();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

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
    void UkazMisto(const TDbSelRec1A& found, double radius, const TNParCisRec* ccN);
    void UkazPocetVyberu();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tabs 2 to 4.
    void BuildOwnerPage(int tab);
    void VlastnikEnter(int tab);
    QTableView* OwnerGrid() const;
    void ShowOwners();
    void OwnerRow();
    void ZobrazVlastnika();
    // The drawing operations: the link of a result naming parcels in a work drawing, and their state.
    TGdsDbLink* VysledekVeVykrese() const;
    void StavVykresu();
    // The parcel position kept while the window shows again: the area lists' change has moved it.
    void RestorePlace();
    std::optional<std::string> AskDatabase(const char* title);

    // Tab 1 and tab 5.
    void BuildLVPage(QWidget* tab);
    void BuildSqlPage(QWidget* tab);
    void BuildSqlMenu();
    void ShowExtract(const std::vector<TLvLine>& lines);
    void LoadSql(const std::string& file);
    void SqlRead();
    void SqlSave(bool user);
    void ToggleClick(QToolButton* toggle);
    // The main window's action of the command; without one a disabled action of its caption.
    QAction* CmdAction(uint16_t command);
    void BuildFenceButton();
    void ShowSelectionChecks();
    void SetWidthsOfGrid(const std::vector<int32_t>& widths);
    std::string FieldOfFind; // the field of the last search, empty for every field
    std::string TextOfFind;
    bool JeNextFind = false;
    std::string FLastSqlFile, FLastSaveFile, FLastExportDir;
    std::unique_ptr<TSqlVfk> FSql;
    std::vector<std::string> FFilters; // the filter bar's texts per result field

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
    QPoint FDragStart{-1, -1}; // where the left button went down on the parcel grid, (-1, -1) none
};

} // namespace tarvo
