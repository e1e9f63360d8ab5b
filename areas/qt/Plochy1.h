// The window "Uzavřené objekty - plochování": the closed areas of the work drawing under a chosen kind of
// boundary, run from "&Start", shown in a table, filled in the map by the chosen fill mode, and balanced to
// the block into a protocol. Its rules are areas/Plochy1.h; the drawing opens it (TvorShapeF).
#pragma once

#include "shell/ShellWindows.h"
#include "store/DWorkObj_Cisla.h"       // TCentrKutlRec0
#include "workdrawing/DWorkGds_Okna.h"    // TFPlochy1Port
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;

namespace tarvo {

class TAbstractRepos;
class TDataSetModel;
class TFillButton;
class THlParCis_N;
class TJpuTabulky;
class TPlochy1;
struct TTextPlochy;
class TPlochy1Zapis;

class TFPlochy1 : public QDialog, public TShellWindow, public TFPlochy1Port, public TGdsBoundWindow {
public:
    TFPlochy1();
    ~TFPlochy1() override;

    void SetGDS(TGdsPoly* drawing) override;
    void ReleaseGds(TGdsPoly* drawing) override;
    // The store of the drawing (SetGDS gives the drawing's) and the folder of its file.
    void SetRepos(TAbstractRepos* repos, const std::string& folder);
    TPlochy1* Plochy() const { return FPlochy.get(); }
    TGdsPoly* Gds() const { return FGds; }
    // The pages of the outputs into the drawing.
    TPlochy1Zapis* Zapis() const { return FZapis.get(); }
    // The shapefile's items enabled while a writer is bound (checked again when the menu shows), "Vybrané
    // plochy s číslem" only with a selected centroid.
    void NastavShp();
    // An output that wrote no area says so.
    void ZadnaPlocha(int32_t zapsano, const std::string& file);
    // An output under the wait cursor; its failure told.
    void Vystup(const std::function<void()>& zapis);
    // A run ("&Start", the number search, the separate drawings) with the window locked: its progress pumps the event loop, and
    // nothing the user does meanwhile may change or free the set being built. False when the drawing went
    // meanwhile.
    bool Spust(const std::function<void()>& beh);

    void Show() override;
    void Hide() override { QDialog::hide(); }
    bool Showing() const override { return isVisible(); }
    platform::TReceiverId Receiver() const override { return FReceiver; }

    int32_t CbxVypln() const override;
    std::string CBoxLV() const override;
    TFillBtnSel FillBtnSel() const override;
    int32_t FTypPloch() const override;
    void PlochyLpis(int32_t) override {} // no LPIS code table exists

    // "&Start": a run and its table.
    void Button2Click();
    // "Vyrovnání výměr na obvod" into the file the dialog gives.
    void pmVyrVymerClick();
    // "Přehled parcel" / "Výpočet výměr" (body), all numbered areas or the selected ones, into the file the
    // save dialog and the file-exists prompt give.
    void ProtokolVymer(bool vse, bool body);
    // "Součty dle kultur": the sums by land use in the panel, or the panel hidden when it shows.
    void BtnSumClick();
    // "Vyhledat čísla LV": the label feature and prefix of "Výběr čísel LV" (ChooseLV; false cancels), then
    // the sheets of the areas and the table afresh; once a run.
    void mnCislaLVClick();
    std::function<bool(uint16_t& idf, std::string& prefix)> ChooseLV;
    // "Dohledat čísla parcel": numbers whose frame lies mostly in a neighbouring area moved there, and the
    // run again when any moved.
    void mnDohledejCislaClick();
    // "Text centroid": the labels of "Výměra" as the areas' text centroids, the table afresh; nothing
    // without the feature.
    void TBItem2Click();

    QComboBox* CbxTypHr;
    QPushButton* Button2;
    QCheckBox* ChBxOkno;
    // "Dílky PK": shown only with a cadastral database; the parts of PK parcels in the table, "Očísluj"
    // shown when some part is to be numbered.
    QPushButton *TbDilky, *TbDilkyCis;
    void TbDilkyClick();
    // "Očísluj": the numbers of the parts to be numbered added to the drawing; the command hidden.
    void TbDilkyCisClick();
    QTreeWidget* Vt;
    QComboBox* CbxVyplnBox;
    // "Přehled  LV": the sheets of the table ("%d %5d"), shown when there are any; "Zvolené LV" fills its
    // current one.
    QComboBox* CBoxLVBox;
    QPushButton *mnCislaLV, *mnDohledejCisla, *TBItem2;
    // "Vzor výplně plochy s vybraným centroidem": the fill pattern and colour of the fill modes.
    TFillButton* FillBtn;
    QPushButton* BtnProtokol;
    QAction* pmVyrVymer;
    QAction *mnPrehParc, *mnPrehParcVybr, *pmVypVymer, *mnVypVymerVybr;
    // The sort orders of the table ("Seřadit podle …"): numbers, areas, centroids, land-use symbols,
    // outer-boundary areas, vertices, ownership sheets.
    QPushButton* BtnSort;
    QAction *mnSortCislo, *mnSortVym, *mnSortPocCentr, *mnSortPocKult, *mnSortVym0, *mnSortVert, *mnSortLV;
    QPushButton* BtnSum;
    QPlainTextEdit* PanSum;
    // "Export do CSV" of the sums shown, into the file of the save dialog.
    QPushButton* BtnSumCsv;
    void ExportdoCSV1Click();
    // "Tisk součtu": the sums shown, a line a band, in the print preview.
    QPushButton* BtnTiskSum;
    void isksoutu1Click();
    // The table's popup: "Zobraz definiční bod", "Zobraz celý objekt", "Nájezd z grafiky" (also the box).
    QAction *mnCentrujDefB, *mnCelyObjekt, *mnNajezdGr;
    // "Vyber elementy ve výkrese": the boundary lines of the focused row's area selected in the drawing.
    QAction* TbSelElem;
    // "Vyplňuj LV": shown for an area with a sheet, "LV " and its sheet text; chosen, the sheet becomes the
    // LV list's current one (a redraw only in the mode "Zvolené LV").
    QAction* VyplnujLV;
    // "Aktuální plochu jako ohradu" (1) and "Ulož aktuální plochu jako ohradu " (2, then the fence file too):
    // the focused row's area becomes the fence.
    QAction *TbAreaToFence, *TbAreaToFenceUloz;
    void TbAreaToFenceClick(int32_t tag);
    QCheckBox* ChBxNajedGr;
    // The error panel: centroids without an area, lines that close no area, conflicting centroids.
    QWidget* PanChyby;
    QListWidget *LbListBezPloch, *LbLasoList, *LBNekorCentroid;
    // A row click: the place of its area's description in the map (1346).
    void VtClick();
    // "Export": its 23 items by their tags (ExpTyp), each opening the page of its output; the outputs not
    // written by the window are disabled, the shapefile's while no writer is bound. "Plochy do SHP" with
    // "Všechny plochy" (14), "Plochy  s číslem" (15), "Vybrané plochy s číslem" (16) opens the page with
    // its "Výstupní souřadnice".
    QPushButton* BtnExport;
    std::map<int32_t, QAction*> ExportItems;
    QAction *mnShpVse, *mnShpCislo, *mnShpVybr;
    QWidget* PageShp;
    QComboBox* CbxSouradnice;
    // The page of the DGN kinds: the grid of the rows (hidden for the kinds of one row), "Zapni vše" and
    // "Vypni vše" in its popup; the rows it edits, the live rules of their colours applied.
    QWidget* PageExport;
    QTableWidget* GridExpo;
    QAction *TbZapVse, *TbVypVse;
    std::vector<TCentrKutlRec0> expo;
    // The area range of "Plochy s výměrou v rozmezí", both included.
    double PlMin = 0, PlMax = 0;
    // The commands of every output page; "Ulož vzor" and "Načti vzor" (the rows' template file) shown for
    // the kinds of several rows.
    QWidget* PanExportuj;
    QPushButton *mnExport, *mnPisVzor, *mnCtiVzor, *mnNavrat;
    // The page of "DBF pro KN": "Čísla mapových listů" enables the scale of the sheets ("1 : 5000" to
    // "1 : 500", "1 : 1000" at first).
    QWidget* PageKnDbf;
    QCheckBox* CBxList;
    QComboBox* CbxMeritko;
    // The page of "Plochy do DBF": "Očíslovat nepopsané plochy" (only with the feature "Číslo zapsané"),
    // "&Předpona", "Počáte&k" and "&Výška popisu" of the numbers.
    QWidget* PagePloDbf;
    QCheckBox* CBxOcislovat;
    QLineEdit *EdPredpona, *EdPocatek, *EdVyska;
    // The output file of the pages that write beside the drawing.
    QLabel* LbVystup;
    // The CSV page: "Definiční bod", "Číslo LV" (only once the sheets were looked up), "Čísla parcel",
    // "První řádek obsahuje záhlaví sloupečků", "Výměra", "Druh pozemku", "Všechny popisy"; kept in the
    // storage. "&Druhy popisů": the text features found in the areas, the checked ones written.
    QWidget* PageCsv;
    std::array<QCheckBox*, 7> CsvBoxes{};
    QListWidget* CheckTxList;
    // The page of "XLS pro JPÚ" (only with the drawing's VFK work database): the parcels of the tables in
    // GridJpu, "Parcel:%d  Bonit:%d Ochrany:%d" in LabJpu; CBxSezParcel filters by the drawing's parcel list
    // (of LabSezPC's size; enabled when it has entries), "Seznam parcel" opens that list.
    QWidget* PageXlsJpu;
    QCheckBox* CBxSezParcel;
    QPushButton* BtnSezParcel;
    QLabel *LabSezPC, *LabJpu;
    QTableView* GridJpu;
    TDataSetModel* ModelJpu;
    // Set while areas are written into separate drawings (the export of separate drawings sets and clears
    // it): the window refuses to close meanwhile.
    bool PisiVykresy = false;
    void reject() override;
    // "Exportuj" of the shapefile page: the save dialog, then the file; back to the table.
    void mnExportClick();
    // The save dialog (title, default name, folder) giving the chosen file, empty when cancelled; and the
    // window's messages. Tests answer them.
    std::function<std::string(const std::string& title, const std::string& name, const std::string& folder)>
        SaveFile;
    std::function<void(const std::string&)> Message;

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CbxTypHrClick();
    void NaplnStrom();
    // Orders the shown set, rebuilds its spatial index and refills the table.
    void Serad(QAction* item);
    std::array<QAction*, 7> Razeni() const;
    void OnMessage(platform::TMessage& m);
    // 1365: a click into the map focuses the row of the area under it.
    void NajezdZGrafiky(const TDPoint& world);
    void NaplnChyby();
    // The lines of the sums panel.
    std::vector<std::string> SumLines() const;
    // The area of the focused row's root, -1 none.
    int32_t AktualniPlocha() const;
    // 1346 with the drawing's point in reference coordinates; wParam 2 fits the view to the radius.
    void UkazBod(const TDPoint& p, int64_t wParam, double radius = 0);

    std::unique_ptr<TPlochy1> FPlochy;
    std::unique_ptr<TPlochy1Zapis> FZapis;
    TGdsPoly* FGds = nullptr;
    std::string FFolder;
    bool JeSortPlo0 = false;
    bool FZGrafiky = false; // a row was chosen from the map
    int32_t ExpTyp = 0;
    void OtevriStranku(int32_t expTyp);
    void Navrat();
    // "Minimální plocha" and "Maximální plocha" asked until each reads as a number; false when cancelled.
    bool RozmeziPloch();
    bool ZadejPlochu(const std::string& otazka, double& plocha);
    // The rows into the grid and one grid row's edit back into its row, the rules applied.
    void NaplnGrid();
    void UkazRadky();
    void ZmenaGridu(QTableWidgetItem* item);
    void ZapniVse(bool zap);
    void mnPisVzorClick();
    void mnCtiVzorClick();
    void ExportDgn();
    void ExportShp();
    // "DBF pro KN" into the file of its save dialog.
    void ExportDbfProKn();
    // "Plochy do DBF" with the page's numbering; false, nothing written, when its numbers do not read.
    bool ExportPloDbf();
    // "Plochy do CSV" with the page's choices.
    void ExportCsv();
    // The JPÚ page: the filter box by the drawing's parcel list, the tables afresh, the workbooks written
    // into the drawing's land-consolidation folder.
    THlParCis_N* SeznamParcel() const;
    void NastavSezParcel();
    void NaplnJpu();
    void UlozXlsJpu();
    std::unique_ptr<TJpuTabulky> FJpu;
    // The drawing file without its extension followed by the suffix.
    std::string SouborVystupu(const std::string& pripona) const;
    bool FGridZivy = false; // the grid shows the rows: its edits go into them
    std::string FSeed;      // the seed the DGN dialog took last
    std::array<bool, 2> FDilkyZpet{}; // "Dílky PK" and "Očísluj" shown before the page opened
    // The table, the error lists, the caption and the commands after a run.
    void PoBehu();
    platform::TReceiverId FReceiver = 0;
    bool FBusy = false;           // a run is on: the handlers return
    bool FReleasePending = false; // the drawing was released during the run
};

} // namespace tarvo
