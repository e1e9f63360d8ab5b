// The window "Plochování geometrického plánu": the map kind and options of the plan, the affected parcels
// chosen from the candidates of the work drawing's plan data, then the old and new state and the parts
// collected and balanced. All data live in the plan data; the window holds only view state.
#pragma once

#include "geomplan/TvorGP1Pages.h"
#include "geomplan/TvorGP1Tabulky.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TTvorGP1Window
#include "workdrawing/DWorkGds_Okna.h"    // TFTvorGP1Port
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace tarvo {

namespace platform {
class TQtPrinterDevice;
}

class TArealObj;
class TFGpIdentPK;
class TFillButton;
class TGpTableModel;
class TGpHlavicka;
class TGpNahled;
class TGpVykazModel;
struct TLyxMenuItem;
struct TDPoint;
struct TLPoint;
class TShellWindows;
struct TFileDialogSpec;
class TUGpDataObj;

class TFTvorGP1 : public QDialog,
                  public TShellWindow,
                  public TGdsBoundWindow,
                  public TTvorGP1Window,
                  public TFTvorGP1Port {
public:
    TFTvorGP1();
    ~TFTvorGP1() override;

    // The drawing's setter: binds the plan data and prepares the start page.
    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // Raises "Chybí MDB !!!" when the plan data have no database link.
    void DotceneDoCSV() override;

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    // Hides and frees the window once the events under way are through.
    void Close() override;
    platform::TReceiverId Receiver() const override { return FReceiver; }

    TGDSource* FGds() const override;
    bool CbxKnZ() const override;
    bool CbxPkZ() const override;
    bool CbxKnNZ() const override;
    bool CbxDilZ() const override;
    TFillBtnSel FillBtnKn() const override;
    TFillBtnSel FillBtnKnLv0() const override;
    TFillBtnSel FillBtnPk() const override;
    TFillBtnSel FillBtnKnN() const override;
    TFillBtnSel FillBtnDil() const override;
    std::vector<int32_t> CheckListPK() const override;
    const TGpPlochy* GpData() const override;

    // "< Zpět" and "Pokračuj >".
    void Zpet();
    void Pokracuj();
    // A map-kind button (1 to 5).
    void NastavTyp(int32_t kind);
    const TTvorGP1Pages& Stranky() const { return FPages; }
    // The pop-up of a table's column: land kinds, buildings, or none.
    std::unique_ptr<QMenu> Nabidka(TGpTab tab, int32_t col);
    // A pop-up choice on the selected row of the table.
    void Zvol(TGpTab tab, const TLyxMenuItem& item, bool budova);
    // A double click on a row: the area's size in the status label.
    void Dvojklik(TGpTab tab, int32_t row);
    // "Nový stav" and "Plochy z MDB".
    void NovyStavPloch();
    void PlochyMdb();

    QStackedWidget* Pages = nullptr;
    QLabel* LabTypMapy = nullptr; // "Zvolte typ mapy "
    std::array<QRadioButton*, 5> BtnTyp{};
    QWidget* PanVolby = nullptr;
    QCheckBox* cbxOkno = nullptr;
    QCheckBox* cbxPKstav = nullptr;
    QCheckBox* CbxPlochy = nullptr;
    QCheckBox* CbxSpecLV = nullptr;
    QCheckBox* CBxTestMDB = nullptr;
    QCheckBox* CBxBremena = nullptr;
    QLineEdit* oePK = nullptr;
    QListWidget* CheckListKN = nullptr;
    QListWidget* CheckListPk = nullptr;
    QListWidget* ListKNSel = nullptr;
    QListWidget* ListPKSel = nullptr;
    QLabel* LabVybranoKN = nullptr;
    QLabel* LabVybranoPK = nullptr;
    QWidget* PanPK = nullptr;
    QLabel* LabPlocha = nullptr; // "P=%0.2f m2" of the clicked area
    QLabel* LabOldKN = nullptr;
    QLabel* LabOldPK = nullptr;
    QLabel* LabNovKN = nullptr;
    QLabel* LabNovPK = nullptr;
    QLabel* LabDily = nullptr;
    QListWidget* ListChyby = nullptr; // "Chyby a varování"
    // TabOldKN1, TabOldPk1, TabNovKn1, TabNovPk1, TabDil1, in the order of TGpTab.
    std::array<QTableView*, 5> Tab{};
    std::array<TGpTableModel*, 5> Model{};
    QCheckBox* ChbKnZ = nullptr;
    QCheckBox* ChbPkZ = nullptr;
    QCheckBox* ChbKnNZ = nullptr;
    QCheckBox* ChbDilZ = nullptr;
    TFillButton* BtnFillKn = nullptr;
    TFillButton* BtnFillKnLv0 = nullptr;
    TFillButton* BtnFillPk = nullptr;
    TFillButton* BtnFillKnN = nullptr;
    TFillButton* BtnFillDil = nullptr;
    QLabel* LabPlochaTab = nullptr; // "P=%0.2f m2" of the double-clicked row
    QAction* ActNovyStav = nullptr;
    QAction* ActPlochyMdb = nullptr;
    QToolButton* BtnFunkce = nullptr;
    QAction* ActVypocet = nullptr; // "Výpočet ploch"
    // "Tisk ploch": the area protocol of the plan's parcels and parts beside the drawing ("_gpl.txt").
    QAction* ActTiskPloch = nullptr;
    void TiskPloch();
    // "Zpřesněné parcely": the drawing's parcels whose area its refinement changed, beside the drawing
    // ("_zpres.csv"); the number written is shown.
    QAction* ActZpresnene = nullptr;
    void ZpresneneParcely();
    // "Do Gromy": the plan's parcels and parts for Groma beside the drawing ("_Groma.gp").
    QAction* ActDoGromy = nullptr;
    void DoGromy();
    // "Vybrané do CSV" (the parcel page): the checked candidates into the list of affected parcels beside
    // the drawing, whose name its hint shows.
    QPushButton* BtnVybraneCsv = nullptr;
    void VybraneDoCsv();
    std::string DotceneCsv() const;
    // "Načti dotčtené z CSV": after the warning, the plan starts anew (its file kept as ".gpNold") and the
    // candidates of a chosen list are checked as when clicked.
    QPushButton* BtnNactiCsv = nullptr;
    QLabel* LabNactiCsv = nullptr; // "Načtení přepíše stávající data GP !!!"
    void NactiDotceneCsv();
    // The file dialog of the list; tests answer it.
    std::function<std::optional<std::string>(const TFileDialogSpec&)> OtevriSoubor;
    // The statement page "dalsi": its grid over the plan's statement rows.
    QTableView* GridVykaz = nullptr;
    TGpVykazModel* ModelVykaz = nullptr;
    // Builds the statement anew from the plan data with the window's options.
    void TvorVykaz();
    // The sheets "Data" (the grid) and "Náhled" (the pages), with the page controls of "Náhled".
    QTabWidget* ListyVykazu = nullptr;
    QPushButton* BtnTextyVyhl = nullptr; // "Texty § vyhlášky"
    // The plan's decree texts edited ("Texty z § vyhlášky"); after OK they end the statement anew.
    void TextyVyhlasky();
    // The grid and the preview over the rows built anew.
    void ObnovVykaz();
    // The heading drawn by the layout above the grid, and the zoom box " 50 %" ... "200 %" of the tables.
    TGpHlavicka* Hlavicka = nullptr;
    QComboBox* CbZoom = nullptr;
    double Meritko() const;
    // The plan's tables at the screen's pixels and the zoom, the grid and heading fitted to them.
    void SirkySloupcu();
    QCheckBox* CbxVykaz = nullptr;   // "Výkaz"
    QCheckBox* CbxPopiska = nullptr; // "Popiska"
    QSpinBox* SeStranka = nullptr;   // "Stránka"
    QLabel* LabStranek = nullptr;    // "z %d"
    QPushButton* BtnTisk = nullptr;  // "&Tisk"
    TGpNahled* Nahled = nullptr;
    // The pages for the printer afresh, the current page kept when it is still there, and drawn.
    void NahledVykazu();
    // Page GPActPg of the statement into the preview.
    void KresliStranku();
    // Every page of the statement on the printer, the preview drawn again afterwards, also on failure.
    void TiskVykazu();
    int32_t GPActPg = 0;
    // The printer the statement is printed on (and paginated for); none: "Tiskárna není definována".
    std::function<platform::TQtPrinterDevice*()> Tiskarna;
    int32_t HelpContext() const { return 751; }
    QPushButton* BtnZpet = nullptr;
    QPushButton* BtnDalsi = nullptr;
    // An easement plan's identification of the PK parcels runs: view events are passed over, and the
    // window waits disabled until it ends.
    bool JedePkKn = false;
    TFGpIdentPK* IdentPK() const { return FIdentPK.get(); }
    // The identification window ends: the window works again.
    void KonecIdentPK();
    // The PK list's selected items and count afresh (the identification checks items under a blocker).
    void VybranePK();
    // Shows the drawing's point (drawing coordinates) in the map: 1346 with quality code 8.
    void UkazBod(const TDPoint& p);
    // The wait for the identification: the shell's guarded loop until done; tests answer it.
    std::function<void(const std::function<bool()>& done)> CekejNaIdent;
    // Shows an error text; tests answer it.
    std::function<void(const std::string&)> Message;
    // Asks a question (title, text) with a warning; true for Yes. Tests answer it.
    std::function<bool(const std::string&, const std::string&)> Otazka;

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    TUGpDataObj* Data() const;
    QWidget* StartPage();
    QWidget* ParcelPage();
    QWidget* TablesPage();
    QWidget* StatementPage();
    void UpdateStart();
    void UpdateButtons();
    void Prejdi(int32_t page);
    void Kandidati(QListWidget* list, QListWidget* sel, QLabel* count, bool pk);
    // The KN candidates and, with "Parcely dřívější poz. evidence", the PK ones afresh.
    void KandidatiKnPk();
    void NactiStavy();
    void VypocetPloch();
    void StavPolozky(QListWidget* list, QListWidgetItem* item, bool user);
    void Vybrane(QListWidget* list, QListWidget* sel, QLabel* count);
    void VsePolozky(QListWidget* list, bool checked);
    TArealObj* Plochy(QListWidget* list) const;
    void ZobrazPK(bool on);
    void OnMessage(platform::TMessage& m);
    void Najed(const TDPoint& p);
    QWidget* Tabulka(QWidget* page, TGpTab tab, const char* name, QLabel* header,
                     std::initializer_list<QWidget*> extras);
    TFillButton* Vypln(QWidget* parent, const char* name, uint8_t fill, uint8_t color, QCheckBox* zobraz);
    void Hlavicky();
    void ObnovTabulky();
    void Obnov(std::initializer_list<TGpTab> tabs);
    void VyberDil(int32_t part);
    void Prekresli();
    // Shows the point (stored units) of the drawing in the map; the area also highlighted.
    void UkazPlochu(TArealObj& a, int32_t ind);

    TGdsPoly* FGdsP = nullptr;
    TTvorGP1Pages FPages;
    platform::TReceiverId FReceiver = 0;
    bool FFreeing = false;
    mutable TGpPlochy FPlochy;
    bool FNabidka = false; // the code lists' pop-up events are bound to this window
    std::unique_ptr<TFGpIdentPK> FIdentPK;
    void Bremena(bool on);
    // The plan anew, of the same map kind and easement flag; the old plan's file renamed ".gpNold".
    void NovyGP();
};

// Registers the plan's windows with the shell.
void RegisterGeomPlanWindows(TShellWindows& windows);

} // namespace tarvo
