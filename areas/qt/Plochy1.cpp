/*
 * Runs the window that computes closed areas of a drawing, shows them in a tree and writes them
 * out in several formats. Computing steps go through Spust, which holds the drawing, sets FBusy
 * and disables the window; PoBehu then refills the tree, the error lists, the fill modes and the
 * button states from FPlochy. An export item stores its tag in ExpTyp through OtevriStranku, which
 * swaps the bottom buttons for a page of options; mnExportClick dispatches on that tag and Navrat
 * brings the table back. FBusy is the shared guard: while a run builds the set, handlers such as
 * sorting, row clicks and fill redraws turn back. The drawing belongs to someone else, so a
 * release that arrives during a run is put off until the run ends.
 */
#include "areas/qt/Plochy1.h"

#include "areas/Plochy1.h"
#include "areas/Plochy1_Export.h"
#include "areas/Plochy1_Jpu.h"
#include "areas/qt/Plochy1_Zapis.h"
#include "areas/Plochy1_Tabulky.h"
#include "areas/Plosky.h"
#include "appearance/pickers/Jxbutt.h"   // TFillButton
#include "cadastre/parcel/qt/FVyberLV.h" // VyberTextLV
#include "cadastre/register/qt/VybParCisN.h" // GDM_PARCELLISTCHANGED
#include "foundation/DSysUtil_Palette.h"
#include "display/ChybyKrok.h"  // UkazNaMape
#include "display/DGBroker.h"   // TEventRec, GDM_MOUSEDOWN
#include "display/DgElem.h"     // GDM_FENCESET, GDM_FENCECHANGED
#include "display/DgData_DbList.h" // TGdsDbLink
#include "display/DgData_Dgx.h"    // DbtMultiTable
#include "dgn/model/DgnObjN.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DMemRec_ParCis.h"
#include "foundation/qt/DataSetModel.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "platform/Files.h"
#include "workdrawing/DWorkGds_DgnGeom.h" // ZapisSOkny
#include "foundation/SIGLIB_Transf.h"
#include "foundation/DStream_TxFile.h"   // TxFile, WriteTextLines
#include "foundation/DSysUtil_Numbers.h" // FloatToStrTrunc
#include "foundation/DSysUtil_Text.h"    // TrimBlanks
#include "foundation/qt/QtFileDialog.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/QtForms.h"     // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Sound.h" // Beep
#include "shell/DMainPom.h"
#include "shell/DMainPom_Fence.h" // UlozFence
#include "shell/ShellContext.h"   // MainPomPtr
#include "shell/ShellDialogs.h"   // UlozTextDotaz
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "transform/EtrfKro.h" // EtrfKroGlob
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"     // WorkGdsPorts
#include "workdrawing/DWorkGds_ToolPorts.h" // TEsriWriter
#include "platform/IniFile.h"
#include "platform/qtprint/PrintReport.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL, GDM_ENDCMD, CmdSeznamParcel
#include "workdrawing/MainPomPort.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <optional>

namespace tarvo {

namespace {

// Takes UTF-8. Names inside the export records are ANSI and have to pass through AnsiToUtf8 first.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// The position here is the column number in Vt. NaplnStrom hides columns 5, 6 and 7 by number and
// writes the nine texts of FPlochy->Radek into 0 to 8, so inserting a caption shifts all of that.
const char* const Columns[] = {"",           "KU  TYP SK  Číslo Dil  KU_PUV",
                               "Kultura",    "Plocha.Obr",
                               "Plocha.Pol", "Plocha.Obv",
                               "Plocha.Db",  "LV",
                               "Vrch."};
// Section of the settings file shared by the window placement, the fill pattern and colour, the
// CSV boxes and the values FZapis stores.
constexpr const char* Plochy1Storage = "LyxPlochy1\\";
// Posted to the window itself: apply the focused row.
constexpr uint32_t GDM_VTCLICK = 3026;

// Name is both the object name of the check box and its key in the settings file, so renaming one
// loses the user's stored choice.
struct TCsvVolba {
    const char* Name;
    const char* Caption;
};
// Must stay in the order of TCsvBox: the constructor fills CsvBoxes by position here, while
// ExportCsv picks the boxes by the enum.
const TCsvVolba CsvVolby[] = {{"CBxDefBod", "Definiční bod"},
                              {"CBxCisloLV", "Číslo LV"},
                              {"CBxCislaParcel", "Čísla parcel"},
                              {"CBxZahlavi", "První řádek obsahuje záhlaví sloupečků"},
                              {"CBxVymera", "Výměra"},
                              {"CBxDruhPoz", "Druh pozemku"},
                              {"CBxVsePopisy", "Všechny popisy"}};
// Indexes CsvBoxes and CsvVolby alike; cbDefBod is 0 and cbVsePopisy is 6, the last entry of both.
enum TCsvBox { cbDefBod, cbCisloLV, cbCislaParcel, cbZahlavi, cbVymera, cbDruhPoz, cbVsePopisy };

// The position is the mode number that CbxVypln returns to whoever fills the areas. These take 0
// to 6; VyplneLV is appended behind them in PoBehu and so takes 7 and 8.
const char* const Vyplne[] = {"Bez výplně",  "Vše",         "Vybraná čísla", "S číslem",
                              "S KN číslem", "S PK číslem", "Bez čísla"};
// With sheets found in the table.
const char* const VyplneLV[] = {"Zvolené LV", "Bez LV"};

} // namespace

// Builds the widgets in code, reads the stored settings over their defaults, then connects the
// buttons and last of all registers for messages. The export pages start hidden; OtevriStranku
// shows the one that fits the chosen export.
TFPlochy1::TFPlochy1()
    : CbxTypHr(new QComboBox(this)), Button2(new QPushButton("&Start", this)),
      ChBxOkno(new QCheckBox("Okno", this)), Vt(new QTreeWidget(this)), CbxVyplnBox(new QComboBox(this)),
      BtnProtokol(new QPushButton("Protokol", this)),
      BtnSort(new QPushButton(QString::fromUtf8("Seřadit"), this)),
      BtnSum(new QPushButton(QString::fromUtf8("Součty dle kultur"), this)),
      PanSum(new QPlainTextEdit(this)) {
    setObjectName("FPlochy1");
    setWindowTitle(QString::fromUtf8("Uzavřené objekty - plochování"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    CbxTypHr->setObjectName("CbxTypHr");
    Button2->setObjectName("Button2");
    ChBxOkno->setObjectName("ChBxOkno");
    ChBxOkno->setEnabled(false); // until a fence is stored
    top->addWidget(CbxTypHr, 1);
    top->addWidget(ChBxOkno);
    top->addWidget(Button2);
    // Stays hidden until SetRepos finds a drawing whose FTypDb is above zero.
    TbDilky = new QPushButton(QString::fromUtf8("Dílky PK"), this);
    TbDilky->setObjectName("TbDilky");
    TbDilky->setVisible(false);
    top->addWidget(TbDilky);
    // Offered after TbDilkyClick has produced parts with nGener above zero, and hidden again as
    // soon as a new run starts or the numbering is done.
    TbDilkyCis = new QPushButton(QString::fromUtf8("Očísluj"), this);
    TbDilkyCis->setObjectName("TbDilkyCis");
    TbDilkyCis->setVisible(false);
    top->addWidget(TbDilkyCis);
    layout->addLayout(top);
    Vt->setObjectName("Vt");
    // Counted from the caption table, so that the columns and the header cannot differ in number.
    Vt->setColumnCount(int(std::size(Columns)));
    QStringList header;
    for (const char* c : Columns)
        header << QString::fromUtf8(c);
    Vt->setHeaderLabels(header);
    layout->addWidget(Vt, 1);
    PanChyby = new QWidget(this);
    PanChyby->setObjectName("PanChyby");
    auto* chyby = new QHBoxLayout(PanChyby);
    chyby->setContentsMargins(0, 0, 0, 0);
    // Adds one captioned list to the error panel. The row number of a list is later handed to
    // FPlochy to find the point on the map, so the texts must keep the order in which FPlochy
    // returned them.
    const auto errorList = [&](const char* name, const char* caption) {
        auto* column = new QVBoxLayout;
        column->addWidget(new QLabel(QString::fromUtf8(caption), PanChyby));
        auto* list = new QListWidget(PanChyby);
        list->setObjectName(name);
        column->addWidget(list);
        chyby->addLayout(column);
        return list;
    };
    LbListBezPloch = errorList("LbListBezPloch", "Centroidy bez plochy");
    LbLasoList = errorList("LbLasoList", "Nekorektní spojnice");
    LBNekorCentroid = errorList("LBNekorCentroid", "Nekorektní centroidy");
    PanChyby->setVisible(false);
    layout->addWidget(PanChyby);
    PageShp = new QWidget(this);
    PageShp->setObjectName("PageShp");
    auto* shp = new QHBoxLayout(PageShp);
    shp->setContentsMargins(0, 0, 0, 0);
    shp->addWidget(new QLabel(QString::fromUtf8("Výstupní souřadnice"), PageShp));
    // The index goes to PlochyDoShp unchanged, and index 2 also makes ExportShp pass the
    // transformation from EtrfKroGlob. Reordering the captions would change the coordinates
    // written.
    CbxSouradnice = new QComboBox(PageShp);
    CbxSouradnice->setObjectName("CbxSouradnice");
    for (const char* c : {"x = X  y = Y   (JTSK)", "x =-Y  y =-X   (JTSK pro DGN)", "WGS 1984"})
        CbxSouradnice->addItem(QString::fromUtf8(c));
    shp->addWidget(CbxSouradnice, 1);
    PageShp->setVisible(false);
    layout->addWidget(PageShp);
    PageExport = new QWidget(this);
    PageExport->setObjectName("PageExport");
    auto* exp = new QVBoxLayout(PageExport);
    exp->setContentsMargins(0, 0, 0, 0);
    // Columns are addressed by number in UkazRadky and ZmenaGridu: 0 the switch, 1 the name, 2 to
    // 5 layer, colour, weight and style, 6 a combo box for the fill type, 7 the fill colour. The
    // row number is the index into expo, so the rows must not be sorted.
    GridExpo = new QTableWidget(0, 8, PageExport);
    GridExpo->setObjectName("GridExpo");
    GridExpo->setHorizontalHeaderLabels({"Zap", "Jmeno", "Vrstva", "Barva", QString::fromUtf8("Síla"), "Styl",
                                         QString::fromUtf8("Typ výplně"), QString::fromUtf8("Barva výplně")});
    GridExpo->horizontalHeader()->setSectionsClickable(false);
    GridExpo->verticalHeader()->setVisible(false);
    GridExpo->setContextMenuPolicy(Qt::ActionsContextMenu);
    TbZapVse = new QAction(QString::fromUtf8("Zapni vše"), GridExpo);
    TbVypVse = new QAction(QString::fromUtf8("Vypni vše"), GridExpo);
    GridExpo->addAction(TbZapVse);
    GridExpo->addAction(TbVypVse);
    exp->addWidget(GridExpo);
    PageExport->setVisible(false);
    layout->addWidget(PageExport);
    FZapis = std::make_unique<TPlochy1Zapis>(*this, layout);
    FJpu = std::make_unique<TJpuTabulky>();
    PanExportuj = new QWidget(this);
    auto* cmd = new QHBoxLayout(PanExportuj);
    cmd->setContentsMargins(0, 0, 0, 0);
    const auto tlacitko = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), PanExportuj);
        b->setObjectName(name);
        cmd->addWidget(b);
        return b;
    };
    mnExport = tlacitko("mnExport", "Exportuj");
    mnPisVzor = tlacitko("mnPisVzor", "Ulož vzor");
    mnCtiVzor = tlacitko("mnCtiVzor", "Načti vzor");
    mnNavrat = tlacitko("mnNavrat", "Návrat do plochování");
    cmd->addStretch(1);
    PanExportuj->setVisible(false);
    layout->addWidget(PanExportuj);
    PageKnDbf = new QWidget(this);
    PageKnDbf->setObjectName("PageKnDbf");
    auto* knDbf = new QHBoxLayout(PageKnDbf);
    knDbf->setContentsMargins(0, 0, 0, 0);
    CBxList = new QCheckBox(QString::fromUtf8("Čísla mapových listů"), PageKnDbf);
    CBxList->setObjectName("CBxList");
    knDbf->addWidget(CBxList);
    auto* lbMeritko = new QLabel(QString::fromUtf8("Měřítko"), PageKnDbf);
    knDbf->addWidget(lbMeritko);
    // The index is what DbfProKn receives as the scale, with -1 for no map sheets, so the order of
    // the captions counts. Index 2, the default, is 1 : 1000.
    CbxMeritko = new QComboBox(PageKnDbf);
    CbxMeritko->setObjectName("CbxMeritko");
    for (const char* m : {"1 : 5000", "1 : 2000", "1 : 1000", "1 : 500"})
        CbxMeritko->addItem(m);
    CbxMeritko->setCurrentIndex(2);
    knDbf->addWidget(CbxMeritko, 1);
    // Connected to the box and also called once by hand, because the box starts unticked without a
    // toggled signal and the scale would otherwise start enabled.
    const auto cbxListClick = [this, lbMeritko] {
        CbxMeritko->setEnabled(CBxList->isChecked());
        lbMeritko->setEnabled(CBxList->isChecked());
    };
    connect(CBxList, &QCheckBox::toggled, this, cbxListClick);
    cbxListClick();
    PageKnDbf->setVisible(false);
    layout->addWidget(PageKnDbf);
    PagePloDbf = new QWidget(this);
    PagePloDbf->setObjectName("PagePloDbf");
    auto* ploDbf = new QHBoxLayout(PagePloDbf);
    ploDbf->setContentsMargins(0, 0, 0, 0);
    CBxOcislovat = new QCheckBox(QString::fromUtf8("Očíslovat nepopsané plochy"), PagePloDbf);
    CBxOcislovat->setObjectName("CBxOcislovat");
    ploDbf->addWidget(CBxOcislovat);
    // The ampersand in the caption gives the label a shortcut key, and setBuddy sends the focus
    // from there to the edit field; without the buddy the key would do nothing.
    const auto pole = [&](const char* name, const char* caption, const char* value) {
        auto* label = new QLabel(QString::fromUtf8(caption), PagePloDbf);
        auto* edit = new QLineEdit(QString::fromUtf8(value), PagePloDbf);
        edit->setObjectName(name);
        label->setBuddy(edit);
        ploDbf->addWidget(label);
        ploDbf->addWidget(edit);
        return edit;
    };
    // These stay free text until ExportPloDbf parses them, which is where wrong numbers are turned
    // down.
    EdPredpona = pole("EdPredpona", "&Předpona", "c.z.");
    EdPocatek = pole("EdPocatek", "Počáte&k", "1");
    EdVyska = pole("EdVyska", "&Výška popisu", "0.1");
    PagePloDbf->setVisible(false);
    layout->addWidget(PagePloDbf);
    LbVystup = new QLabel(PanExportuj);
    LbVystup->setObjectName("LbVystup");
    cmd->addWidget(LbVystup);
    // The CSV page's choices, kept by the storage; the page opens with its export.
    PageCsv = new QWidget(this);
    PageCsv->setObjectName("PageCsv");
    auto* csv = new QVBoxLayout(PageCsv);
    csv->setContentsMargins(0, 0, 0, 0);
    // The boxes start ticked apart from cbVsePopisy. The settings file read further down may
    // override both defaults.
    for (size_t i = 0; i < CsvBoxes.size(); ++i) {
        CsvBoxes[i] = new QCheckBox(QString::fromUtf8(CsvVolby[i].Caption), PageCsv);
        CsvBoxes[i]->setObjectName(CsvVolby[i].Name);
        CsvBoxes[i]->setChecked(true);
        csv->addWidget(CsvBoxes[i]);
    }
    CsvBoxes[cbVsePopisy]->setChecked(false);
    CsvBoxes[cbVsePopisy]->setToolTip(QString::fromUtf8("stejného typu v objektu oddělené znakem |"));
    csv->addWidget(new QLabel(QString::fromUtf8("&Druhy popisů"), PageCsv));
    CheckTxList = new QListWidget(PageCsv);
    CheckTxList->setObjectName("CheckTxList");
    csv->addWidget(CheckTxList);
    PageCsv->setVisible(false);
    layout->addWidget(PageCsv);
    // The JPÚ page: the three tables of the areas, the parcels in its grid, filtered by the drawing's
    // parcel list when asked.
    PageXlsJpu = new QWidget(this);
    PageXlsJpu->setObjectName("PageXlsJpu");
    auto* jpu = new QVBoxLayout(PageXlsJpu);
    jpu->setContentsMargins(0, 0, 0, 0);
    auto* jpuFiltr = new QHBoxLayout;
    CBxSezParcel = new QCheckBox(PageXlsJpu);
    CBxSezParcel->setObjectName("CBxSezParcel");
    CBxSezParcel->setToolTip(QString::fromUtf8("Povoluje filtrování dotazu seznamem parcel"));
    jpuFiltr->addWidget(CBxSezParcel);
    BtnSezParcel = new QPushButton(QString::fromUtf8("Seznam parcel"), PageXlsJpu);
    BtnSezParcel->setObjectName("BtnSezParcel");
    jpuFiltr->addWidget(BtnSezParcel);
    LabSezPC = new QLabel("(0)", PageXlsJpu);
    LabSezPC->setObjectName("LabSezPC");
    jpuFiltr->addWidget(LabSezPC);
    LabJpu = new QLabel(PageXlsJpu);
    LabJpu->setObjectName("LabJpu");
    jpuFiltr->addWidget(LabJpu, 1);
    jpu->addLayout(jpuFiltr);
    GridJpu = new QTableView(PageXlsJpu);
    GridJpu->setObjectName("GridJpu");
    // The model shows a dataset that lives in FJpu. NaplnJpu detaches it while the dataset is
    // being rebuilt.
    ModelJpu = new TDataSetModel(GridJpu);
    GridJpu->setModel(ModelJpu);
    GridJpu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    jpu->addWidget(GridJpu);
    PageXlsJpu->setVisible(false);
    layout->addWidget(PageXlsJpu);
    PanSum->setObjectName("PanSum");
    PanSum->setReadOnly(true);
    PanSum->setVisible(false);
    layout->addWidget(PanSum);
    BtnSumCsv = new QPushButton("Export do CSV", this);
    BtnSumCsv->setObjectName("BtnSumCsv");
    BtnSumCsv->setVisible(false);
    BtnTiskSum = new QPushButton(QString::fromUtf8("Tisk součtu"), this);
    BtnTiskSum->setObjectName("BtnTiskSum");
    BtnTiskSum->setVisible(false);
    auto* sumButtons = new QHBoxLayout;
    sumButtons->addWidget(BtnSumCsv);
    sumButtons->addWidget(BtnTiskSum);
    sumButtons->addStretch(1);
    layout->addLayout(sumButtons);
    auto* bottom = new QHBoxLayout;
    CbxVyplnBox->setObjectName("CbxVypln");
    // Before the first run there is just the mode without a fill; PoBehu replaces the list.
    CbxVyplnBox->addItem(QString::fromUtf8(Vyplne[0]));
    BtnProtokol->setObjectName("BtnProtokol");
    auto* protokol = new QMenu(BtnProtokol);
    // The two flags go straight to ProtokolVymer: vse chooses between the whole set and the
    // selected numbers, body between the area protocol and the parcel overview. For example false,
    // true is the area protocol of the selected ones.
    const auto protokolItem = [&](const char* name, const char* caption, bool vse, bool body) {
        QAction* a = protokol->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, vse, body] { ProtokolVymer(vse, body); });
        return a;
    };
    pmVypVymer = protokolItem("pmVypVymer", "Výpočet výměr", true, true);
    mnVypVymerVybr = protokolItem("mnVypVymerVybr", "Výpočet výměr(vybrané)", false, true);
    mnPrehParc = protokolItem("mnPrehParc", "Přehled parcel", true, false);
    mnPrehParcVybr = protokolItem("mnPrehParcVybr", "Přehled parcel(vybrané)", false, false);
    pmVyrVymer = protokol->addAction(QString::fromUtf8("Vyrovnání výměr na obvod"));
    pmVyrVymer->setObjectName("pmVyrVymer");
    BtnProtokol->setMenu(protokol);
    BtnProtokol->setEnabled(false);
    BtnSort->setObjectName("BtnSort");
    auto* sorts = new QMenu(BtnSort);
    // The items are checkable but belong to no exclusive group. Serad and PoBehu keep the ticks
    // down to one, so a new sort item must be added to Razeni as well.
    const auto sortItem = [&](const char* name, const char* caption) {
        QAction* a = sorts->addAction(QString::fromUtf8(caption));
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] { Serad(a); });
        return a;
    };
    mnSortCislo = sortItem("mnSortCislo", "Seřadit podle čísel ploch");
    mnSortVym = sortItem("mnSortVym", "Seřadit podle výměr");
    mnSortPocCentr = sortItem("mnSortPocCentr", "Seřadit podle počtu centroidů");
    mnSortPocKult = sortItem("mnSortPocKult", "Seřadit podle počtu kultur");
    mnSortVym0 = sortItem("mnSortVym0", "Seřadit podle výměr obvodu");
    mnSortVert = sortItem("mnSortVert", "Seřadit podle počtu vrcholů");
    mnSortLV = sortItem("mnSortLV", "Seřadit podle LV");
    mnSortCislo->setChecked(true);
    mnSortLV->setVisible(false); // shown with a cadastral database
    BtnSort->setMenu(sorts);
    BtnSort->setEnabled(false);
    bottom->addWidget(CbxVyplnBox, 1);
    CBoxLVBox = new QComboBox(this);
    CBoxLVBox->setObjectName("CBoxLV");
    CBoxLVBox->setToolTip(QString::fromUtf8("Přehled  LV"));
    CBoxLVBox->setVisible(false);
    bottom->addWidget(CBoxLVBox);
    ChBxNajedGr = new QCheckBox(QString::fromUtf8("Nájezd z grafiky"), this);
    ChBxNajedGr->setObjectName("ChBxNajedGr");
    ChBxNajedGr->setChecked(true);
    auto* popup = new QMenu(Vt);
    mnCentrujDefB = popup->addAction(QString::fromUtf8("Zobraz definiční bod"));
    mnCelyObjekt = popup->addAction(QString::fromUtf8("Zobraz celý objekt"));
    mnNajezdGr = popup->addAction(QString::fromUtf8("Nájezd z grafiky"));
    for (QAction* a : {mnCentrujDefB, mnCelyObjekt, mnNajezdGr})
        a->setCheckable(true);
    mnNajezdGr->setChecked(true);
    TbSelElem = popup->addAction(QString::fromUtf8("Vyber elementy ve výkrese"));
    TbSelElem->setObjectName("TbSelElem");
    // AktualniPlocha gives -1 during a run and when no row is current, so a result of zero or more
    // also proves that FPlochy and its active set exist.
    connect(TbSelElem, &QAction::triggered, this, [this] {
        if (const int32_t i = AktualniPlocha(); i >= 0)
            FPlochy->VyberElementy(*FPlochy->VtActPl(), i);
    });
    VyplnujLV = popup->addAction("LV");
    VyplnujLV->setObjectName("VyplnujLV");
    VyplnujLV->setVisible(false);
    // The text for the current row is looked up as the menu opens and stored in the action's data.
    // An empty text hides the item.
    connect(popup, &QMenu::aboutToShow, this, [this] {
        const int32_t i = AktualniPlocha();
        const std::string lv = i >= 0 ? FPlochy->VyplnujLV(*FPlochy->VtActPl(), i) : std::string();
        VyplnujLV->setVisible(!lv.empty());
        VyplnujLV->setText(Q("LV " + lv));
        VyplnujLV->setData(Q(lv));
    });
    connect(VyplnujLV, &QAction::triggered, this, [this] {
        // The text stored when the menu opened must match an entry of the combo box exactly;
        // otherwise findText returns -1 and nothing changes.
        const int at = CBoxLVBox->findText(VyplnujLV->data().toString());
        if (FBusy || at < 0)
            return;
        {
            // Changing the index would otherwise send a redraw of its own. Below, the redraw is
            // sent just in the mode that fills the chosen sheet, where the new choice is visible.
            const QSignalBlocker quiet(CBoxLVBox);
            CBoxLVBox->setCurrentIndex(at);
        }
        if (CbxVypln() == TFPlochy1Port::ZvoleneLV)
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    });
    TbAreaToFence = popup->addAction(QString::fromUtf8("Aktuální plochu jako ohradu"));
    TbAreaToFence->setObjectName("TbAreaToFence");
    TbAreaToFenceUloz = popup->addAction(QString::fromUtf8("Ulož aktuální plochu jako ohradu "));
    TbAreaToFenceUloz->setObjectName("TbAreaToFenceUloz");
    // Tag 1 makes the area the current fence; tag 2 does the same and then also stores it through
    // Fence.UlozOhradu.
    connect(TbAreaToFence, &QAction::triggered, this, [this] { TbAreaToFenceClick(1); });
    connect(TbAreaToFenceUloz, &QAction::triggered, this, [this] { TbAreaToFenceClick(2); });
    // The menu item and the check box mirror each other. This does not loop, since setChecked
    // emits toggled only when the state really changes.
    connect(mnNajezdGr, &QAction::toggled, ChBxNajedGr, &QCheckBox::setChecked);
    connect(ChBxNajedGr, &QCheckBox::toggled, mnNajezdGr, &QAction::setChecked);
    Vt->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Vt, &QWidget::customContextMenuRequested, popup,
            [this, popup](const QPoint& at) { popup->popup(Vt->viewport()->mapToGlobal(at)); });
    connect(Vt, &QTreeWidget::itemClicked, this, [this] { VtClick(); });
    bottom->addWidget(ChBxNajedGr);
    FillBtn = new TFillButton(this);
    FillBtn->setObjectName("FillBtnSel");
    FillBtn->setToolTip(QString::fromUtf8("Vzor výplně plochy s vybraným centroidem"));
    FillBtn->setFixedSize(22, 22);
    FillBtn->SetColPtr(&PaletteCtx().MapColors);
    FillBtn->SetColorIndex(234);
    // A new pattern or colour shows at once where a mode fills.
    FillBtn->OnChange = [this] {
        if (CbxVypln() > TFPlochy1Port::BezVyplne) // none while a run builds the set
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    };
    bottom->addWidget(FillBtn);
    BtnExport = new QPushButton("Export", this);
    BtnExport->setObjectName("BtnExport");
    auto* exportMenu = new QMenu(BtnExport);
    struct TPolozka {
        int32_t Tag;
        const char* Caption;
    };
    // One submenu of exports. The Tag of an item becomes ExpTyp and decides which page opens and
    // which writer runs, so the items may be moved between groups freely but a tag must not be
    // reused.
    struct TSkupina {
        const char* Caption; // none: the items directly in the menu
        std::vector<TPolozka> Polozky;
    };
    const TSkupina skupiny[] = {
        {"Plochy  do DGN",
         {{1, "Všechny plochy"}, {3, "Plochy  s číslem"}, {9, "Vybrané plochy s číslem"}, {2, "Plochy s kulturou"},
          {19, "Plochy bez kutury"}, {4, "Plochy s textem"}, {5, "Plochy s výměrou v rozmezí"}}},
        {"Plochy do SHP", {{14, "Všechny plochy"}, {15, "Plochy  s číslem"}, {16, "Vybrané plochy s číslem"}}},
        {"Informace o plochách ",
         {{6, "DBF pro KN"}, {10, "Plochy do DBF"}, {13, "Plochy do CSV"}, {17, "Plochy(sečtené) do CSV"}}},
        {"Vložit údaje do kresby",
         {{7, "Výměru jako text"}, {12, "Text do def.bodu"}, {8, "Značku do def.bodu"},
          {18, "Centroidy do def. bodu"}, {11, "Označ plochy s vybranými čísly ve QYD"},
          {22, "Označ všechny plochy ve QYD"}, {21, "Vyplnit vybrané"}}},
        {nullptr, {{20, "XLS pro JPÚ"}, {23, "Plochy do výkresů QYD"}}},
    };
    for (const TSkupina& g : skupiny) {
        QMenu* menu = g.Caption ? exportMenu->addMenu(QString::fromUtf8(g.Caption)) : exportMenu;
        for (const TPolozka& p : g.Polozky) {
            QAction* a = menu->addAction(QString::fromUtf8(p.Caption));
            a->setObjectName(QString("mnExp%1").arg(p.Tag));
            // Only the outputs the window writes are offered.
            a->setEnabled(JeExportDgn(p.Tag) || p.Tag == expDbfProKn || p.Tag == expPlochyDbf ||
                          p.Tag == expPlochyCsv || p.Tag == expSectene || TPlochy1Zapis::JeZapis(p.Tag) ||
                          p.Tag == expXlsJpu);
            connect(a, &QAction::triggered, this, [this, tag = p.Tag] { OtevriStranku(tag); });
            // Kept by tag so that NastavShp can switch single items, such as 14 to 16 for SHP,
            // without knowing where they sit in the menu.
            ExportItems[p.Tag] = a;
        }
    }
    mnShpVse = ExportItems[14];
    mnShpCislo = ExportItems[15];
    mnShpVybr = ExportItems[16];
    BtnExport->setMenu(exportMenu);
    NastavShp();
    // Worked out again at each opening, because the selected centroids, the database type and the
    // SHP writer port may have changed since the last run.
    connect(exportMenu, &QMenu::aboutToShow, this, [this] { NastavShp(); });
    BtnExport->setEnabled(false);
    bottom->addWidget(BtnExport);
    BtnSum->setObjectName("BtnSum");
    BtnSum->setEnabled(false);
    mnDohledejCisla = new QPushButton(QString::fromUtf8("Dohledat čísla parcel"), this);
    mnDohledejCisla->setObjectName("mnDohledejCisla");
    mnDohledejCisla->setToolTip(
        QString::fromUtf8("Čísla jejichž levý dolní roh a centr jsou v různých plochách"));
    mnDohledejCisla->setEnabled(false);
    bottom->addWidget(mnDohledejCisla);
    TBItem2 = new QPushButton(QString::fromUtf8("Text centroid"), this);
    TBItem2->setObjectName("TBItem2");
    TBItem2->setEnabled(false);
    bottom->addWidget(TBItem2);
    mnCislaLV = new QPushButton(QString::fromUtf8("Vyhledat čísla LV"), this);
    mnCislaLV->setObjectName("mnCislaLV");
    mnCislaLV->setEnabled(false);
    bottom->addWidget(mnCislaLV);
    bottom->addWidget(BtnSort);
    bottom->addWidget(BtnSum);
    bottom->addWidget(BtnProtokol);
    layout->addLayout(bottom);
    resize(640, 420);

    // SaveFile, Message and ChooseLV are replaceable functions, so the dialogs can be exchanged
    // without touching the handlers. An empty result of SaveFile means that the user cancelled.
    SaveFile = [this](const std::string& title, const std::string& name, const std::string& folder) {
        return SaveFileNameCz(this, Q(title), Q(platform::IncludeTrailingPathDelimiter(folder) + name),
                              "Protokol (*.TXT *.txt)")
            .toStdString();
    };
    Message = [this](const std::string& text) {
        ExecWarning(this, Q(text));
    };
    connect(CbxTypHr, &QComboBox::activated, this, [this] { CbxTypHrClick(); });
    // Without a settings file the defaults set above stay. The reads pass the current widget value
    // as the fallback, so a key missing from the file changes nothing.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, f, Plochy1Storage, {fpState, fpLocation});
        FillBtn->SetFillIndex(f.ReadInteger(Plochy1Storage, "FillIndex", FillBtn->FillIndex()));
        // The stored number is cut to one byte before it becomes a colour index: 300 would give
        // 44.
        FillBtn->SetColorIndex(
            uint8_t(f.ReadInteger(Plochy1Storage, "FillColor", FillBtn->ColorIndex()) & 0xFF));
        for (QCheckBox* b : CsvBoxes)
            b->setChecked(f.ReadBool(Plochy1Storage, b->objectName().toStdString(), b->isChecked()));
    }
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(TbDilky, &QPushButton::clicked, this, [this] { TbDilkyClick(); });
    connect(TbDilkyCis, &QPushButton::clicked, this, [this] { TbDilkyCisClick(); });
    connect(pmVyrVymer, &QAction::triggered, this, [this] { pmVyrVymerClick(); });
    connect(BtnSum, &QPushButton::clicked, this, [this] { BtnSumClick(); });
    connect(mnCislaLV, &QPushButton::clicked, this, [this] { mnCislaLVClick(); });
    connect(BtnSumCsv, &QPushButton::clicked, this, [this] { ExportdoCSV1Click(); });
    connect(BtnTiskSum, &QPushButton::clicked, this, [this] { isksoutu1Click(); });
    connect(mnDohledejCisla, &QPushButton::clicked, this, [this] { mnDohledejCislaClick(); });
    connect(TBItem2, &QPushButton::clicked, this, [this] { TBItem2Click(); });
    // True when a set is active and the user confirmed the picker; idf and prefix then carry the
    // choice. With no set the picker does not open at all.
    ChooseLV = [this](uint16_t& idf, std::string& prefix) {
        return FPlochy && FPlochy->VtActPl() && VyberTextLV(FPlochy->Repos(), idf, prefix);
    };
    connect(mnExport, &QPushButton::clicked, this, [this] { mnExportClick(); });
    connect(mnNavrat, &QPushButton::clicked, this, [this] { Navrat(); });
    connect(mnPisVzor, &QPushButton::clicked, this, [this] { mnPisVzorClick(); });
    connect(mnCtiVzor, &QPushButton::clicked, this, [this] { mnCtiVzorClick(); });
    // This signal also comes when the program itself writes a cell, hence the FGridZivy test at
    // the start of ZmenaGridu.
    connect(GridExpo, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { ZmenaGridu(item); });
    GridExpo->installEventFilter(this);
    connect(TbZapVse, &QAction::triggered, this, [this] { ZapniVse(true); });
    connect(TbVypVse, &QAction::triggered, this, [this] { ZapniVse(false); });
    // Also when the box goes off because the drawing's parcel list emptied.
    connect(CBxSezParcel, &QCheckBox::toggled, this, [this] {
        // isVisibleTo asks whether the page itself is switched on, regardless of whether the
        // window is currently on screen.
        if (PageXlsJpu->isVisibleTo(this))
            NaplnJpu();
    });
    connect(BtnSezParcel, &QPushButton::clicked, this, [this] {
        platform::TMessageBus& bus = platform::MessageBus();
        // Posted, so the command starts after this click has been handled. The parameter travels
        // as std::any, whose reader must name the exact stored type; the cast fixes it as
        // TGDSource*.
        if (bus.MainWindow() && FGds)
            bus.Post(bus.MainWindow(), GDM_CMD_LYXEDIT, CmdSeznamParcel, static_cast<TGDSource*>(FGds));
    });
    connect(LbListBezPloch, &QListWidget::itemClicked, this, [this] {
        // The lookup fills p and returns whether there is a position; without one the map stays
        // where it is.
        if (TDPoint p; !FBusy && FPlochy && FPlochy->PolohaBezPlochy(LbListBezPloch->currentRow(), p))
            UkazBod(p, 0);
    });
    connect(LbLasoList, &QListWidget::itemClicked, this, [this] {
        if (TDPoint p; !FBusy && FPlochy && FPlochy->PolohaLaso(LbLasoList->currentRow(), p))
            UkazBod(p, 0);
    });
    connect(LBNekorCentroid, &QListWidget::itemPressed, this, [this](QListWidgetItem*) {
        // The second centroid of the pair when pressed more than 50 pixels from the list's left edge.
        const int x = LBNekorCentroid->viewport()->mapFromGlobal(QCursor::pos()).x();
        // For example a press at x = 50 still shows the first centroid and one at x = 51 shows the
        // second.
        if (TDPoint p; !FBusy && FPlochy && FPlochy->PolohaNekor(LBNekorCentroid->currentRow(), x > 50, p))
            UkazBod(p, 0);
    });
    connect(CbxVyplnBox, &QComboBox::currentIndexChanged, this, [this] {
        // PoBehu and NaplnStrom block this signal while they rebuild the lists, so a redraw comes
        // from a real change of choice. During a run the set is half built and must not be drawn.
        if (!FBusy)
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    });
    connect(CBoxLVBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!FBusy)
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    });
    // The callback captures this, so the destructor has to unregister it.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    OznamPlosky(false);
}

// Unregisters before the members go, so that no message can reach a window that is partly
// destroyed.
TFPlochy1::~TFPlochy1() {
    platform::MessageBus().Unregister(FReceiver);
    OznamPlosky(true);
}

// Attaches the window to a drawing, which it does not own. Null leaves it without a set, with an
// empty list of kinds and no default folder.
void TFPlochy1::SetGDS(TGdsPoly* drawing) {
    FGds = drawing;
    SetRepos(drawing ? drawing->Repos() : nullptr,
             drawing ? platform::ExtractFilePath(drawing->SourceName()) : std::string());
}

// To be called before a drawing is freed; other drawings than the current one are ignored. During
// a run it hides the window and leaves a flag, and Spust calls it again once the run has ended.
void TFPlochy1::ReleaseGds(TGdsPoly* drawing) {
    if (drawing != FGds)
        return;
    hide();
    if (FBusy) {
        FReleasePending = true; // the run still uses the set
        return;
    }
    FReleasePending = false;
    // FPlochy was built on the drawing's repository, so it is dropped here while the drawing still
    // exists.
    SetRepos(nullptr, {});
    FGds = nullptr;
}

// Starts over for another repository: a new TPlochy1, its kinds in the combo box and fresh values
// in FZapis. It does nothing during a run, because the running step works inside the FPlochy that
// would be destroyed.
void TFPlochy1::SetRepos(TAbstractRepos* repos, const std::string& folder) {
    if (FBusy)
        return;
    Vt->clear();
    FPlochy.reset();
    FFolder = folder;
    CbxTypHr->clear();
    if (repos) {
        FPlochy = std::make_unique<TPlochy1>(*repos);
        for (const std::string& k : FPlochy->Kinds())
            CbxTypHr->addItem(Q(k));
        // Setting the index in code does not emit activated, so CbxTypHrClick is called by hand at
        // the end to pass the kind to FPlochy and set the Start button.
        CbxTypHr->setCurrentIndex(0);
    }
    TbDilky->setVisible(FPlochy && FPlochy->FTypDb() > 0);
    // With no settings file FZapis gets null instead of a reader, but it still has to be told
    // about the new drawing.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        const platform::TMemIniFile f(ini);
        FZapis->NovyVykres(&f, Plochy1Storage);
    } else {
        FZapis->NovyVykres(nullptr, Plochy1Storage);
    }
    CbxTypHrClick();
}

// Saves the placement and choices at each hiding, so closing, Esc and ReleaseGds need no saving
// code of their own.
void TFPlochy1::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, Plochy1Storage);
        f.WriteInteger(Plochy1Storage, "FillIndex", FillBtn->FillIndex());
        f.WriteInteger(Plochy1Storage, "FillColor", FillBtn->ColorIndex());
        for (const QCheckBox* b : CsvBoxes)
            f.WriteBool(Plochy1Storage, b->objectName().toStdString(), b->isChecked());
        FZapis->UlozSloty(f, Plochy1Storage);
        // The writes above gather in memory; without this call nothing would reach the disk.
        f.UpdateFile();
    }
    if (OnHide)
        OnHide();
}

// The close button and Esc both end here (QDialog's close runs reject and stays open while visible).
void TFPlochy1::reject() {
    // While PisiVykresy is set the request is dropped and the window stays open.
    if (!PisiVykresy)
        QDialog::reject();
}

// The window must be shown before the fence is passed on, since OnMessage ignores whatever arrives
// while the window is hidden.
void TFPlochy1::Show() {
    show();
    raise();
    // The fence as it stands now, stored or changed while the window was hidden: a rectangular one gives
    // "Okno", any other takes it away, as their live messages do.
    TMainPom* pom = MainPomPtr();
    TGdsComplexElem* f = pom ? pom->GlobFence() : nullptr;
    // The fence has to be active and rectangular. The message is built here and handed straight to
    // OnMessage, so opening the window and a live change of the fence take the same path.
    if (f && f->ActiveFence() && (f->Stat() & fs_TypeMask) == fs_Rect) {
        platform::TMessage m{GDM_FENCESET, 0, TDRect(f->GetLimD())};
        OnMessage(m);
    } else if (pom) {
        platform::TMessage m{GDM_FENCECHANGED, 0, {}};
        OnMessage(m);
    }
}

TFillBtnSel TFPlochy1::FillBtnSel() const {
    return {FillBtn->FillIndex(), FillBtn->ColorIndex()};
}

std::string TFPlochy1::CBoxLV() const {
    return CBoxLVBox->currentText().toStdString();
}

int32_t TFPlochy1::CbxVypln() const {
    return FBusy ? TFPlochy1Port::BezVyplne : CbxVyplnBox->currentIndex(); // no fill of a set being built
}

// Zero stands for no set.
int32_t TFPlochy1::FTypPloch() const {
    return FPlochy ? FPlochy->FTypPloch : 0;
}

// NastavTyp reports success with 0. Start stays disabled for a kind the drawing cannot offer and
// when there is no set.
void TFPlochy1::CbxTypHrClick() {
    if (FBusy)
        return;
    Button2->setEnabled(FPlochy && FPlochy->NastavTyp(CbxTypHr->currentIndex()) == 0);
}

// Computes the areas of the chosen kind. Buttons that depend on the old result are switched off
// first; PoBehu sets the lookup buttons again from the new one.
void TFPlochy1::Button2Click() {
    if (FBusy || !FPlochy || !FPlochy->StartEnabled())
        return;
    // The running command ends first.
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Send(bus.MainWindow(), GDM_ENDCMD, 0, int64_t(MainPomPort().Cmd));
    // Lets the ended command finish what it has posted before the window is locked for the run.
    bus.processPendingMessages();
    // Both conditions are needed: a ticked box counts just while there is a rectangular fence,
    // which is what enables it.
    FPlochy->Okno = ChBxOkno->isEnabled() && ChBxOkno->isChecked();
    TbDilkyCis->setVisible(false);
    mnCislaLV->setEnabled(false);
    mnDohledejCisla->setEnabled(false);
    // Spust returns true even when the run threw, as long as the set still exists, so the window
    // then shows whatever FPlochy holds after the error.
    if (Spust([this] { FPlochy->Plochuj(false); }))
        PoBehu();
}

// Computes the parts of the PK parcels. This fills the tree but does not go through PoBehu, so the
// caption, the error lists and the fill modes stay as they were.
void TFPlochy1::TbDilkyClick() {
    if (FBusy || !FPlochy)
        return;
    TbDilkyCis->setVisible(false);
    // The second test makes sure that the parts really became the active set; otherwise the tree
    // keeps its previous content.
    if (!Spust([this] { FPlochy->DilkyPK(); }) || FPlochy->VtActPl() != FPlochy->PlDil.get())
        return;
    NaplnStrom();
    TbDilkyCis->setVisible(FPlochy->PlDil->nGener > 0);
}

void TFPlochy1::TbDilkyCisClick() {
    if (FBusy || !FPlochy || !FPlochy->PlDil)
        return;
    // Hidden before numbering, so the same parts are not numbered a second time from this button.
    TbDilkyCis->setVisible(false);
    FPlochy->Ocisluj(*FPlochy->PlDil);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFPlochy1::mnDohledejCislaClick() {
    if (FBusy || !FPlochy || !FPlochy->DohledatEnabled())
        return;
    int32_t moved = 0;
    // The lambda stores its result in a local, because Spust itself reports just whether the set
    // survived. With nothing moved the table is still right and is left alone.
    if (Spust([this, &moved] { moved = FPlochy->DohledejCisla(); }) && moved > 0)
        PoBehu();
}

void TFPlochy1::TBItem2Click() {
    if (FBusy || !FPlochy)
        return;
    bool done = false;
    // done stays false when the step threw or found nothing to do, and the window is then not
    // refreshed.
    if (Spust([this, &done] { done = FPlochy->TextCentroid(); }) && done)
        PoBehu();
}

// Brings the window in line with a finished run. FPlochy must exist, which callers learn from the
// result of Spust. The time is kept in milliseconds: 1500 is shown as 1.50 sec.
void TFPlochy1::PoBehu() {
    if (TArealObj* p = FPlochy->VtActPl())
        MainPomPort().PisStatus(
            platform::Format("%d Nalezeno- %0.2f sec.", {p->Count(), FPlochy->Ms() / 1000.0}));
    // Reset before NaplnStrom, which decides by it whether the column of the outer boundary area
    // is visible.
    JeSortPlo0 = false;
    for (QAction* a : Razeni())
        a->setChecked(a == Razeni()[size_t(FPlochy->Razeni)]);
    NaplnStrom();
    NaplnChyby();
    setWindowTitle(Q(FPlochy->Caption()));
    // The fill modes of a numbered set, the sheet modes when the table found sheets.
    const QSignalBlocker quiet(CbxVyplnBox);
    CbxVyplnBox->clear();
    for (const char* v : Vyplne)
        CbxVyplnBox->addItem(QString::fromUtf8(v));
    // NaplnStrom above has just filled CBoxLVBox, so its count tells whether the table found
    // sheets. This step must therefore come after it.
    if (CBoxLVBox->count() > 0)
        for (const char* v : VyplneLV)
            CbxVyplnBox->addItem(QString::fromUtf8(v));
    CbxVyplnBox->setCurrentIndex(0);
    mnCislaLV->setEnabled(true);
    mnDohledejCisla->setEnabled(FPlochy->DohledatEnabled());
    BtnProtokol->setEnabled(FPlochy->VtActPl() && FPlochy->VtActPl()->Count() > 0);
    // isEnabled also takes the parent window into account. It gives the value set one line above
    // because Spust has already enabled the window again.
    BtnSort->setEnabled(BtnProtokol->isEnabled());
    BtnSum->setEnabled(BtnProtokol->isEnabled());
    // The totals on the panel belong to the previous set.
    PanSum->setVisible(false);
    BtnSumCsv->setVisible(false);
    BtnTiskSum->setVisible(false);
    BtnExport->setEnabled(BtnProtokol->isEnabled());
    TBItem2->setEnabled(BtnProtokol->isEnabled());
    NastavShp();
    mnVypVymerVybr->setEnabled(FPlochy->VybranyCentroid);
    mnPrehParcVybr->setEnabled(FPlochy->VybranyCentroid);
}

// Runs one computing step with the window locked and returns whether FPlochy still exists
// afterwards. A false result means that the drawing was released during the run, so the caller
// must not touch the set any more.
bool TFPlochy1::Spust(const std::function<void()>& beh) {
    // A drawing closed meanwhile is freed when the hold ends: after the run and after its release here.
    std::optional<TPassHold<TGDSource>> hold;
    if (FGds)
        hold.emplace(*FGds);
    {
        FBusy = true;
        setEnabled(false);
        // Undoes the lock in its destructor, so FBusy is cleared and the window enabled on the way
        // out by exception too. The error message below still appears while the window is locked.
        struct TKonec {
            TFPlochy1& W;
            ~TKonec() {
                W.FBusy = false;
                W.setEnabled(true);
            }
        } konec{*this};
        try {
            beh();
        } catch (const std::exception& e) {
            Message(e.what());
        }
    }
    // Has to stand after the inner block: with FBusy still set, ReleaseGds would merely postpone
    // the release again. The hold ends later, on return, so the drawing is still there for this
    // call.
    if (FReleasePending)
        ReleaseGds(FGds);
    return FPlochy != nullptr;
}

// Ticks the chosen order, sorts the active set and refills the tree. With no set just the tick
// changes.
void TFPlochy1::Serad(QAction* item) {
    if (FBusy)
        return;
    TArealObj* p = FPlochy ? FPlochy->VtActPl() : nullptr;
    const std::array<QAction*, 7> items = Razeni();
    // A click toggles a checkable action by itself, so choosing the ticked order again would leave
    // none ticked. The loop puts the tick back.
    for (QAction* a : items)
        a->setChecked(a == item);
    if (!p)
        return;
    JeSortPlo0 = item == mnSortVym0;
    // The position in Razeni is the TRazeni value: mnSortVym0 stands at index 4 and becomes
    // TRazeni(4).
    FPlochy->Serad(*p, TRazeni(std::find(items.begin(), items.end(), item) - items.begin()));
    NaplnStrom();
}

// Used in both directions: PoBehu goes from the order to the item, Serad from the item to the
// order.
std::array<QAction*, 7> TFPlochy1::Razeni() const {
    // In the order of TRazeni.
    return {mnSortCislo, mnSortVym, mnSortPocCentr, mnSortPocKult, mnSortVym0, mnSortVert, mnSortLV};
}

void TFPlochy1::mnCislaLVClick() {
    uint16_t idf = 0;
    std::string prefix;
    // JeGetUser1 set means that the sheets were already looked up for this set. The picker comes
    // last in the test, so it does not open for nothing.
    if (FBusy || !FPlochy || FPlochy->JeGetUser1 || !ChooseLV || !ChooseLV(idf, prefix))
        return;
    Vt->clear();
    FPlochy->CislaLV(idf, prefix);
    mnCislaLV->setEnabled(false);
    NaplnStrom();
}

// Rebuilds the tree and the sheet list from the active set. The top-level row number equals the
// area index in the set, and AktualniPlocha, VtClick and NajezdZGrafiky rely on it, so the tree
// must not be sorted on its own.
void TFPlochy1::NaplnStrom() {
    Vt->clear();
    TArealObj* p = FPlochy ? FPlochy->VtActPl() : nullptr;
    {
        // Keeps the refill from sending redraws through the connected handler.
        const QSignalBlocker quiet(CBoxLVBox);
        CBoxLVBox->clear();
        if (p)
            for (const auto& [text, area] : FPlochy->LvList(*p))
                CBoxLVBox->addItem(Q(text), area);
        // Index -1 for an empty list, so CBoxLV then gives an empty text.
        CBoxLVBox->setCurrentIndex(CBoxLVBox->count() > 0 ? 0 : -1);
        CBoxLVBox->setVisible(CBoxLVBox->count() > 0);
    }
    Vt->setColumnHidden(5, !JeSortPlo0); // the outer-boundary area only in its own order
    // The database columns 6 and 7 appear together, when the set says that it has values for them.
    const bool db = p && FPlochy->SloupceDb(*p);
    Vt->setColumnHidden(6, !db);
    Vt->setColumnHidden(7, !db);
    if (!p)
        return;
    // Fills one row: d = 0 is the area itself, higher values its further centroids. A negative
    // colour leaves the cell's background alone.
    const auto fill = [this, p](QTreeWidgetItem* row, int32_t i, int32_t d) {
        const std::array<std::string, 9> texts = FPlochy->Radek(*p, i, d);
        for (size_t c = 0; c < texts.size(); ++c) {
            row->setText(int(c), Q(texts[c]));
            if (const int32_t rgb = FPlochy->BarvaBunky(*p, i, d, int32_t(c)); rgb >= 0)
                row->setBackground(int(c), QColor(QRgb(uint32_t(rgb))));
        }
    };
    for (int32_t i = 0; i < p->Count(); ++i) {
        auto* row = new QTreeWidgetItem(Vt);
        fill(row, i, 0);
        const TPlochaRec2& r = *p->Rec(i);
        // Starts at 1 because entry 0 is already on the top-level row: with three centroids the
        // area gets two child rows, d = 1 and d = 2. An area without a centroid list gets none.
        for (int32_t d = 1; r.CO && d < r.CO->Count(); ++d)
            fill(new QTreeWidgetItem(row), i, d);
    }
}

// Index of the area the current row belongs to, climbing from a centroid row to its parent. It
// gives -1 during a run, with no current row or without an active set.
int32_t TFPlochy1::AktualniPlocha() const {
    QTreeWidgetItem* row = Vt->currentItem();
    while (row && row->parent())
        row = row->parent();
    return !FBusy && row && FPlochy && FPlochy->VtActPl() ? Vt->indexOfTopLevelItem(row) : -1;
}

void TFPlochy1::TbAreaToFenceClick(int32_t tag) {
    TMainPom* pom = MainPomPtr();
    const int32_t i = AktualniPlocha();
    TArealObj* p = i >= 0 ? FPlochy->VtActPl() : nullptr;
    // The order of the tests matters: NactiPlochu loads the area into p->wObj, which
    // AssignToFenceG then copies to the fence. If a step fails, UlozFence is not called.
    if (!pom || !pom->GlobComplexElem || !p || !p->NactiPlochu(i) ||
        !p->wObj->AssignToFenceG(pom->GlobComplexElem.get()))
        return;
    UlozFence(*pom);
    if (tag == 2 && pom->Fence.UlozOhradu)
        pom->Fence.UlozOhradu(FFolder);
}

void TFPlochy1::NaplnChyby() {
    const auto fill = [](QListWidget* list, const std::vector<std::string>& texts) {
        list->clear();
        for (const std::string& t : texts)
            list->addItem(Q(t));
        return !texts.empty();
    };
    // The results go into separate variables first. Calling fill inside the condition below would
    // stop at the first list with texts and leave the others with old ones.
    const bool bez = fill(LbListBezPloch, FPlochy->BezPlochyTexty());
    const bool laso = fill(LbLasoList, FPlochy->LasoTexty());
    const bool nekor = fill(LBNekorCentroid, FPlochy->NekorTexty());
    PanChyby->setVisible(bez || laso || nekor);
}

// Shows a point on the map. It pumps messages at the end, so after the call the caller must ask
// FPlochy for the active set again instead of using an older pointer.
void TFPlochy1::UkazBod(const TDPoint& p, int64_t wParam, double radius) {
    platform::TMessageBus& bus = platform::MessageBus();
    if (!bus.MainWindow())
        return;
    TObjSelect o;
    o.Source = FGds ? FGds->GdsHandle() : 0;
    // The selection carries the point in the reference coordinates of the drawing; without a
    // drawing it goes unchanged and with source 0. The second point is marked undefined, since
    // this is a single place.
    o.Data.P[0] = FGds ? FGds->DPToRef(p) : p;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = TKK2Rec{8, 0};
    // The radius is handed over as raw bytes in the record's variant part; callers that need none
    // leave it at its default.
    std::memcpy(o.Data.Variant, &radius, sizeof radius);
    TChybyKrok::UkazNaMape(o, wParam);
    bus.processPendingMessages();
}

// Shows the place of the current row and highlights its area. Mouse clicks in the tree arrive here
// directly, picks in the drawing through GDM_VTCLICK.
void TFPlochy1::VtClick() {
    if (FBusy)
        return;
    TArealObj* p = FPlochy ? FPlochy->VtActPl() : nullptr;
    QTreeWidgetItem* row = Vt->currentItem();
    if (!p || !row)
        return;
    QTreeWidgetItem* root = row->parent() ? row->parent() : row;
    const int32_t area = Vt->indexOfTopLevelItem(root);
    // Centroid numbers start at 0 on the area's own row, so child 0 is centroid 1.
    const int32_t desc = row->parent() ? root->indexOfChild(row) + 1 : 0;
    TDPoint at;
    if (!FPlochy->BodRadku(*p, area, desc, at))
        return;
    if (mnCelyObjekt->isChecked()) {
        // The radius is half the distance between the box's corners: a box of 30 by 40 gives 25.
        // The box is copied before UkazBod pumps messages, after which wObj may hold another area.
        const TDRect box = p->wObj->GetLimits();
        UkazBod(DRectCenter(box), 2, 0.5 * DistDP(box.P1(), box.P2()));
    }
    UkazBod(at, FZGrafiky && !mnCentrujDefB->isChecked() ? 1 : 0);
    // The pumps above may have loaded other areas of the set (the fills) or replaced it.
    if (TArealObj* q = FPlochy ? FPlochy->VtActPl() : nullptr; FGds && q && q->NactiPlochu(area))
        FGds->ZvyrazniPlochu(*q);
    Vt->setFocus();
}

// Finds the row for a point clicked in the drawing, makes it current and then asks for the same
// treatment as a click in the tree.
void TFPlochy1::NajezdZGrafiky(const TDPoint& world) {
    if (FBusy)
        return;
    TArealObj* p = FPlochy ? FPlochy->VtActPl() : nullptr;
    if (!p || !ChBxNajedGr->isChecked())
        return;
    // The click comes in world coordinates while the areas are stored in the drawing's own, hence
    // the inverse of its transformation.
    const TDPoint at = FGds ? TransformDP(InvertTransf(FGds->TrKlic()), world) : world;
    int32_t desc = 0;
    const int32_t area = FPlochy->NajedZGrafiky(*p, at, desc);
    QTreeWidgetItem* root = area >= 0 ? Vt->topLevelItem(area) : nullptr;
    // The point lies in no area of the set, or the tree has no row for it.
    if (!root) {
        platform::Beep();
        return;
    }
    FZGrafiky = true;
    // Centroid 1 is child 0. A number outside the children falls back to the row of the area.
    QTreeWidgetItem* row = desc > 0 && desc <= root->childCount() ? root->child(desc - 1) : root;
    if (row != Vt->currentItem()) {
        Vt->setCurrentItem(row);
        Vt->scrollToItem(row);
    }
    // Setting the current row in code does not emit itemClicked, so VtClick has to be requested.
    // Posting it lets the mouse event in the drawing finish first.
    platform::MessageBus().Post(FReceiver, GDM_VTCLICK, 0, int64_t(1));
}

// Saves a text report on the areas. The caption follows the flags: false, false gives the parcel
// overview with the remark for selected ones. The lines are made before the dialog opens.
void TFPlochy1::ProtokolVymer(bool vse, bool body) {
    if (FBusy || !FPlochy || !FPlochy->VtActPl())
        return;
    TFileDialogSpec spec;
    spec.Title = std::string(body ? "Protokol výměr" : "Přehled parcel") + (vse ? "" : "(vybrané)");
    spec.DefaultExt = "TXT";
    spec.Filter = "Protokol (*.TXT)";
    spec.InitialDir = FFolder;
    const std::vector<std::string> lines = FPlochy->ProtokolVymer(vse, body);
    try {
        UlozTextDotaz(ShellDialogs(), spec, [&](TxFile& out) {
            for (const std::string& line : lines)
                out.Writeln(line);
        });
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

// Opens the options of one export in place of the table's buttons. Nothing is written until
// mnExportClick, and Navrat undoes the changes made here.
void TFPlochy1::OtevriStranku(int32_t expTyp) {
    if (FBusy)
        return;
    // Stored first, because NaplnGrid, UkazRadky and later mnExportClick read it.
    ExpTyp = expTyp;
    // Cancelling the range closes the window.
    if (expTyp == expDgnRozmezi && !RozmeziPloch()) {
        close();
        return;
    }
    // Must come before NaplnGrid at the end, which makes its rows from what FPlochy holds about
    // the chosen texts.
    if (expTyp == expDgnText && FPlochy)
        FPlochy->PopisyTextu(FGds ? FGds->VyberTexty(true) : std::vector<std::string>{});
    const bool dgn = JeExportDgn(expTyp);
    const std::string druh = CbxTypHr->currentText().toStdString();
    const char* titulek = dgn                      ? "Export ploch  - "
                          : expTyp == expDbfProKn ? "Dbf pro KN  - "
                          : expTyp == expPlochyDbf ? "Plochy do DBF  - "
                          : expTyp == expPlochyCsv ? "Plochy do CSV  - "
                          : expTyp == expSectene  ? "Plochy(sečtené) do CSV  - "
                                                  : "Plochy do SHP  - ";
    // Called for the other exports as well, as Navrat does with 0, so FZapis follows each change
    // of page. When a type of its own returns an empty text, the window title stays as it was.
    const std::string zapis = FZapis->Otevri(expTyp, druh);
    if (expTyp == expXlsJpu)
        setWindowTitle(QString::fromUtf8("XPS pro JPÚ"));
    else if (!TPlochy1Zapis::JeZapis(expTyp))
        setWindowTitle(Q(titulek + druh));
    else if (!zapis.empty())
        setWindowTitle(Q(zapis));
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSort, BtnSum, BtnProtokol, BtnExport})
        w->setVisible(false);
    // "Dílky PK" would change the set under the page: hidden until the table comes back.
    FDilkyZpet = {TbDilky->isVisibleTo(this), TbDilkyCis->isVisibleTo(this)};
    TbDilky->setVisible(false);
    TbDilkyCis->setVisible(false);
    PageShp->setVisible(expTyp >= 14 && expTyp <= 16);
    PageExport->setVisible(dgn);
    PageKnDbf->setVisible(expTyp == expDbfProKn);
    PageCsv->setVisible(expTyp == expPlochyCsv);
    PagePloDbf->setVisible(expTyp == expPlochyDbf);
    PageXlsJpu->setVisible(expTyp == expXlsJpu);
    if (expTyp == expXlsJpu) {
        // Sets the filter box first, since NaplnJpu reads it to decide whether the parcel list
        // applies.
        NastavSezParcel();
        NaplnJpu();
    }
    // Numbering unlabelled areas needs a repository that can hold written numbers. Without one the
    // box is disabled, and ExportPloDbf ignores a disabled box.
    const bool cislo = FPlochy && MaCisloZapsane(FPlochy->Repos());
    if (expTyp == expPlochyDbf && !cislo)
        CBxOcislovat->setChecked(false);
    CBxOcislovat->setEnabled(cislo);
    // Shown for the two CSV exports, whose file name is derived from the drawing and not asked
    // for.
    LbVystup->setText(expTyp == expSectene     ? Q(SouborVystupu("_plS.csv"))
                      : expTyp == expPlochyCsv ? Q(SouborVystupu("_pl.csv"))
                                               : QString());
    LbVystup->setVisible(!LbVystup->text().isEmpty());
    if (expTyp == expPlochyCsv && FPlochy) {
        // The label index and the text features found in the areas; the sheets only once looked up.
        std::vector<std::pair<std::string, uint16_t>> druhy;
        TextyVPlochach(*FPlochy, &druhy);
        CheckTxList->clear();
        for (const auto& [jmeno, idf] : druhy) {
            auto* item = new QListWidgetItem(Q(jmeno), CheckTxList);
            // The number of the text kind rides along with the item; ExportCsv reads it back
            // together with the name.
            item->setData(Qt::UserRole, int(idf));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        CsvBoxes[cbCisloLV]->setEnabled(FPlochy->JeGetUser1);
    }
    // The same three kinds for which UkazRadky shows the grid: a pattern is made of grid rows, so
    // it has no use elsewhere.
    const bool vzor = expTyp == expDgnKultura || expTyp == expDgnText || expTyp == expDgnBezKultury;
    mnPisVzor->setVisible(vzor);
    mnCtiVzor->setVisible(vzor);
    PanExportuj->setVisible(true);
    if (dgn)
        NaplnGrid();
}

// Closes the export page and restores the table's buttons, after an export as well as on request.
// FGridZivy goes off first, so late changes in the grid no longer write to expo.
void TFPlochy1::Navrat() {
    FGridZivy = false;
    FZapis->Otevri(0, {});
    PageShp->setVisible(false);
    PageExport->setVisible(false);
    PageKnDbf->setVisible(false);
    PageCsv->setVisible(false);
    PagePloDbf->setVisible(false);
    PageXlsJpu->setVisible(false);
    PanExportuj->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnSort, BtnSum, BtnProtokol, BtnExport})
        w->setVisible(true);
    // The two buttons return to the state saved by OtevriStranku, which need not have been
    // visible.
    TbDilky->setVisible(FDilkyZpet[0]);
    TbDilkyCis->setVisible(FDilkyZpet[1]);
    FDilkyZpet = {};
    setWindowTitle(Q(FPlochy && !FPlochy->Caption().empty() ? FPlochy->Caption() : "Plochování"));
}

// Asks until the text is a valid area or the user cancels; plocha changes just on success. The
// proposal has no decimals, so confirming a stored 12.4 unchanged sets it to 12. After a wrong
// entry the previous value is proposed again.
bool TFPlochy1::ZadejPlochu(const std::string& otazka, double& plocha) {
    for (;;) {
        std::string text = platform::Format("%0.0f", {plocha});
        if (!ShellDialogs().InputQuery(otazka, "P= ", text))
            return false;
        if (const std::optional<double> p = PlochaZTextu(text)) {
            plocha = *p;
            return true;
        }
    }
}

bool TFPlochy1::RozmeziPloch() {
    if (!ZadejPlochu("Minimální plocha", PlMin))
        return false;
    // Raises the proposed maximum to the new minimum: with a minimum of 500 and an old maximum of
    // 200 the second question offers 500.
    PlMax = std::max(PlMax, PlMin);
    return ZadejPlochu("Maximální plocha", PlMax);
}

// Replaces expo with the default rows for this kind of export; earlier edits are lost unless they
// were stored as a pattern.
void TFPlochy1::NaplnGrid() {
    expo = FPlochy ? RadkyExportu(ExpTyp, FPlochy->CentrKutl, FPlochy->PocetKult, FPlochy->VybTxt)
                   : std::vector<TCentrKutlRec0>{};
    UkazRadky();
}

// Rebuilds the grid from expo, which is the real data. FGridZivy is off meanwhile, because filling
// the cells emits itemChanged and ZmenaGridu would read half-filled rows back.
void TFPlochy1::UkazRadky() {
    FGridZivy = false;
    // The kinds of one row show no grid; land uses, their absence and the chosen texts name their column.
    GridExpo->setVisible(ExpTyp == expDgnKultura || ExpTyp == expDgnText || ExpTyp == expDgnBezKultury);
    GridExpo->setColumnHidden(0, ExpTyp == expDgnBezKultury);
    GridExpo->horizontalHeaderItem(1)->setText(ExpTyp == expDgnBezKultury ? "Bez kultur"
                                               : ExpTyp == expDgnText     ? "Text ID"
                                                                          : "Kultura");
    // Dropping to zero rows first also removes the old combo boxes, whose handlers carry row
    // numbers of the previous list.
    GridExpo->setRowCount(0);
    GridExpo->setRowCount(int(expo.size()));
    for (int r = 0; r < int(expo.size()); ++r) {
        const TCentrKutlRec0& e = expo[size_t(r)];
        auto* zap = new QTableWidgetItem;
        zap->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        zap->setCheckState(e.df[epZap] ? Qt::Checked : Qt::Unchecked);
        GridExpo->setItem(r, 0, zap);
        GridExpo->setItem(r, 1, new QTableWidgetItem(Q(AnsiToUtf8(e.Name.Str()))));
        const TExpParam sloupce[] = {epLvl, epCol, epSila, epStyl};
        for (int c = 0; c < 4; ++c)
            GridExpo->setItem(r, 2 + c, new QTableWidgetItem(QString::number(e.df[sloupce[c]])));
        auto* vypln = new QComboBox(GridExpo);
        for (const std::string& t : VyplnTexty())
            vypln->addItem(Q(t));
        vypln->setCurrentIndex(std::clamp(int32_t(e.FillTyp), 0, 2)); // a copy: the row is packed
        // The combo box is a cell widget and column 6 has no item, so itemChanged does not come
        // from it. The handler stores the type itself and then passes the item of column 7, which
        // leads ZmenaGridu to apply the colour rule.
        connect(vypln, &QComboBox::currentIndexChanged, this, [this, r](int i) {
            if (!FGridZivy || size_t(r) >= expo.size())
                return;
            expo[size_t(r)].FillTyp = i;
            ZmenaGridu(GridExpo->item(r, 7));
        });
        GridExpo->setCellWidget(r, 6, vypln);
        GridExpo->setItem(r, 7, new QTableWidgetItem(QString::number(e.df[epColF])));
    }
    FGridZivy = true;
}

// Takes an edited row from the grid into expo and writes the accepted values back. It reads the
// whole row, whichever cell changed.
void TFPlochy1::ZmenaGridu(QTableWidgetItem* item) {
    if (!FGridZivy || !item || size_t(item->row()) >= expo.size())
        return;
    const int r = item->row();
    TCentrKutlRec0& e = expo[size_t(r)];
    // A value the parameter cannot take keeps the row's; the cells then show the row again.
    const auto cislo = [&](int c, TExpParam k) {
        bool ok = false;
        const int v = GridExpo->item(r, c) ? GridExpo->item(r, c)->text().toInt(&ok) : 0;
        if (ok && PlatnyParametr(k, v))
            e.df[k] = uint8_t(v);
    };
    e.df[epZap] = GridExpo->item(r, 0)->checkState() == Qt::Checked ? 1 : 0;
    // The record holds the name in ANSI, the reverse of the conversion in UkazRadky.
    e.Name.Assign(Utf8ToAnsi(GridExpo->item(r, 1)->text().toStdString()));
    const TExpParam sloupce[] = {epLvl, epCol, epSila, epStyl};
    for (int c = 0; c < 4; ++c)
        cislo(2 + c, sloupce[c]);
    cislo(7, epColF);
    // Runs when the colour, the fill type or the fill colour changed. It stands before the
    // write-back so that the cells show the record as the rule leaves it.
    if (item->column() == 3 || item->column() == 6 || item->column() == 7)
        PravidloBarev(e);
    // Without this the setText calls below would call this method again for each cell.
    FGridZivy = false;
    for (int c = 0; c < 4; ++c)
        GridExpo->item(r, 2 + c)->setText(QString::number(e.df[sloupce[c]]));
    GridExpo->item(r, 7)->setText(QString::number(e.df[epColF]));
    FGridZivy = true;
    if (item->column() == 0)
        GridExpo->setCurrentCell(r, 1);
}

bool TFPlochy1::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the grid moves on to the next cell as Tab does.
    if (watched == GridExpo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The Tab is sent to the grid itself, and returning true swallows the original Enter.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(GridExpo, &tab);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each changed tick reaches expo through itemChanged and ZmenaGridu. That also moves the current
// cell to column 1 of the row, so the position is set back to the start at the end.
void TFPlochy1::ZapniVse(bool zap) {
    for (int r = 0; r < GridExpo->rowCount(); ++r)
        if (QTableWidgetItem* i = GridExpo->item(r, 0))
            i->setCheckState(zap ? Qt::Checked : Qt::Unchecked);
    GridExpo->setCurrentCell(0, 0);
}

namespace {

// Shared by saving and loading, so both propose the same file: for the drawing mesto.dgn it is
// mesto.txt in the given folder.
TFileDialogSpec VzorSpec(const std::string& kresba, const std::string& slozka) {
    TFileDialogSpec spec;
    spec.Title = "Vzor pro export do DGN";
    spec.DefaultExt = "TXT";
    spec.Filter = "Vzor pro export (*.TXT)";
    spec.InitialDir = slozka;
    spec.FileName = platform::ExtractFileName(platform::ChangeFileExt(kresba, ".txt"));
    return spec;
}

} // namespace

// Stores the rows from expo, which ZmenaGridu keeps in step with the grid. A failed write ends as
// a message.
void TFPlochy1::mnPisVzorClick() {
    if (FBusy)
        return;
    const std::optional<std::string> file =
        ShellDialogs().SaveFileName(VzorSpec(FGds ? FGds->SourceName() : std::string(), FFolder));
    if (!file)
        return;
    try {
        platform::WriteFileAtomic(*file, VzorExportu(expo));
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFPlochy1::mnCtiVzorClick() {
    if (FBusy)
        return;
    const std::optional<std::string> file =
        ShellDialogs().OpenFileName(VzorSpec(FGds ? FGds->SourceName() : std::string(), FFolder));
    if (!file || !platform::FileExists(*file))
        return;
    try {
        // The pattern is read into a copy. If the text is refused or reading throws, expo and the
        // grid keep their rows.
        std::vector<TCentrKutlRec0> radky = expo;
        if (!CtiVzorExportu(platform::ReadWholeFile(*file), radky))
            return;
        expo = std::move(radky);
        UkazRadky();
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

// Writes the areas to a DGN file. The caller has checked that FPlochy and its active set exist. A
// cancelled choice or an empty name ends it quietly.
void TFPlochy1::ExportDgn() {
    std::string file;
    const std::string navrh = FGds ? platform::ChangeFileExt(FGds->SourceName(), ".dgn") : std::string();
    if (!WorkGdsPorts().Dialogs || !WorkGdsPorts().Dialogs->ZvolDgn(FilesCtx().DataDir, FSeed, file, navrh) ||
        file.empty())
        return;
    MainPomPort().PisStatus("Výstup do " + file);
    Vystup([&] {
        int32_t zapsano = 0;
        {
            // The block closes the DGN file before the message about an empty output can appear;
            // otherwise the file would stay exclusively open until the user answered.
            TDgnObj dgn(file, fmOpenReadWrite | fmShareExclusive, nullptr);
            ZapisSOkny(dgn, [&] { zapsano = FPlochy->PlochyDoDgn(dgn, ExpTyp, expo, PlMin, PlMax); });
        }
        ZadnaPlocha(zapsano, file);
    });
}

// Enables the export items that depend on the set or on a connected writer. Without the port for
// SHP its three items are off; the one for selected numbers also needs a chosen centroid or text.
void TFPlochy1::NastavShp() {
    // The land-consolidation workbooks need the drawing's VFK work database.
    ExportItems[expXlsJpu]->setEnabled(FPlochy && FPlochy->FTypDb() == 3);
    const bool zapis = bool(WorkGdsPorts().NewEsriObj);
    mnShpVse->setEnabled(zapis);
    mnShpCislo->setEnabled(zapis);
    mnShpVybr->setEnabled(zapis && FPlochy && (FPlochy->VybranyCentroid || FPlochy->VybranyTxtCentr));
}

// Puts the output beside the drawing's file: obec.dgn with "_pl.csv" gives obec_pl.csv in the same
// folder. Without a set the result is empty.
std::string TFPlochy1::SouborVystupu(const std::string& pripona) const {
    return FPlochy ? platform::ChangeFileExt(FPlochy->Repos().GetFileName(), "") + pripona : std::string();
}

// Warns when a writer reports zero areas, since the file may exist all the same and look like a
// result.
void TFPlochy1::ZadnaPlocha(int32_t zapsano, const std::string& file) {
    if (zapsano == 0)
        Message("Do souboru " + file + " nebyla zapsána žádná plocha.");
}

// Runs a writing step under an hourglass and turns exceptions into a message, so callers carry on
// after a failure. Unlike Spust it neither sets FBusy nor holds the drawing.
void TFPlochy1::Vystup(const std::function<void()>& zapis) {
    const THourGlass kurzor;
    try {
        zapis();
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TFPlochy1::ExportDbfProKn() {
    TFileDialogSpec spec;
    spec.Title = "Export do NYSPAxxx.DBF";
    spec.DefaultExt = "DBF";
    spec.Filter = "Export do DBF (*.DBF *.dbf)";
    spec.InitialDir = FFolder;
    const std::optional<std::string> file = ShellDialogs().SaveFileName(spec);
    if (!file)
        return;
    MainPomPort().PisStatus("Výstup do dbf");
    // -1 leaves the sheet numbers out; otherwise it is the position in the scale list, 2 for 1 :
    // 1000.
    const int32_t meritko = CBxList->isChecked() ? CbxMeritko->currentIndex() : -1;
    Vystup([&] { ZadnaPlocha(DbfProKn(*FPlochy, *file, meritko), *file); });
}

// Returns false just for unusable numbering values, which keeps the page open in mnExportClick.
// Errors while writing are reported by Vystup and still give true.
bool TFPlochy1::ExportPloDbf() {
    TVolbyDbf v;
    v.Ocislovat = CBxOcislovat->isChecked() && CBxOcislovat->isEnabled();
    v.Predpona = EdPredpona->text().toStdString();
    const std::string pocatek = TrimBlanks(EdPocatek->text().toStdString());
    // konec must reach the end of the text for the number to count: "12a" stops at the letter and
    // is refused, and an empty field gives an error code.
    const auto [konec, ec] = std::from_chars(pocatek.data(), pocatek.data() + pocatek.size(), v.Pocatek);
    const std::optional<double> vyska = ReadFloatComma(EdVyska->text().toStdString());
    if (v.Ocislovat && (ec != std::errc() || konec != pocatek.data() + pocatek.size())) {
        Message("Počátek číslování musí být celé číslo");
        return false;
    }
    // Written as a negated comparison so that a missing value and one that is not a number are
    // refused along with zero and negative ones.
    if (v.Ocislovat && !(vyska && *vyska > 0)) {
        Message("Výška popisu musí být kladné číslo");
        return false;
    }
    // Reached with an unreadable height just when numbering is off; the default then fills the
    // field.
    v.Vyska = vyska.value_or(0.1);
    if (FGds)
        FGds->Cancel(); // the pending command ends before the numbers go into the drawing
    const std::string file = SouborVystupu("_pl.dbf");
    Vystup([&] {
        const TVysledekDbf r = PlochyDoDbf(*FPlochy, file, v);
        // The numbering has put new texts into the drawing, so it has to be shown again.
        if (v.Ocislovat)
            platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
        ZadnaPlocha(r.Radku, file);
        if (r.Zkraceno > 0)
            Message(platform::Format("Hodnot delších než pole tabulky, zkrácených: %d", {r.Zkraceno}));
    });
    return true;
}

// Collects the choices of the page and writes the CSV beside the drawing.
void TFPlochy1::ExportCsv() {
    TVolbyCsv v;
    v.Zahlavi = CsvBoxes[cbZahlavi]->isChecked();
    v.CislaParcel = CsvBoxes[cbCislaParcel]->isChecked();
    // The box may be ticked from the stored settings and yet disabled, because the sheets were not
    // looked up. A disabled box counts as off.
    v.CisloLV = CsvBoxes[cbCisloLV]->isChecked() && CsvBoxes[cbCisloLV]->isEnabled();
    v.DruhPozemku = CsvBoxes[cbDruhPoz]->isChecked();
    v.Vymera = CsvBoxes[cbVymera]->isChecked();
    v.DefBod = CsvBoxes[cbDefBod]->isChecked();
    v.VsechnyPopisy = CsvBoxes[cbVsePopisy]->isChecked();
    for (int i = 0; i < CheckTxList->count(); ++i)
        if (const QListWidgetItem* item = CheckTxList->item(i); item->checkState() == Qt::Checked)
            v.Druhy.emplace_back(item->text().toStdString(), uint16_t(item->data(Qt::UserRole).toInt()));
    // The texts as they are now: the drawing may have changed since the page opened.
    const std::vector<TTextPlochy> texty = TextyVPlochach(*FPlochy, nullptr);
    const std::string file = SouborVystupu("_pl.csv");
    Vystup([&] { ZadnaPlocha(PlochyDoCsv(*FPlochy, file, v, texty), file); });
}

// Writes the export chosen in OtevriStranku and goes back to the table. The kinds handled by
// FZapis have their own branch and return just when it reports success.
void TFPlochy1::mnExportClick() {
    if (FBusy)
        return;
    if (TPlochy1Zapis::JeZapis(ExpTyp)) {
        if (FZapis->Exportuj(ExpTyp))
            Navrat();
        return;
    }
    if (!FPlochy || !FPlochy->VtActPl()) {
        Message("Nejsou žádné plochy k výstupu");
    } else {
        // ExportPloDbf runs inside its condition. When it succeeds, the condition is false and the
        // chain goes on, but the remaining tests ask for other kinds, so nothing else runs.
        if (JeExportDgn(ExpTyp))
            ExportDgn();
        else if (ExpTyp == expDbfProKn)
            ExportDbfProKn();
        else if (ExpTyp == expPlochyDbf && !ExportPloDbf())
            return; // the page stays for its numbering to be mended
        else if (ExpTyp == expPlochyCsv)
            ExportCsv();
        else if (ExpTyp == expSectene)
            Vystup([this] {
                const std::string file = SouborVystupu("_plS.csv");
                ZadnaPlocha(PlochySectene(*FPlochy, file), file);
            });
        else if (ExpTyp >= 14 && ExpTyp <= 16)
            ExportShp();
        else if (ExpTyp == expXlsJpu)
            UlozXlsJpu();
    }
    // Also reached after a cancelled file dialog or a reported writing error; the page then has to
    // be opened anew.
    Navrat();
}

// The list stays with the drawing; null when there is no drawing.
THlParCis_N* TFPlochy1::SeznamParcel() const {
    return FGds ? FGds->SelectedParcels() : nullptr;
}

// Shows the size of the parcel list and allows the filter when it is not empty. Unticking the box
// emits toggled, so a visible page is refilled without the filter.
void TFPlochy1::NastavSezParcel() {
    THlParCis_N* seznam = SeznamParcel();
    const int32_t n = seznam ? seznam->Count() : 0;
    if (n == 0)
        CBxSezParcel->setChecked(false);
    CBxSezParcel->setEnabled(n > 0);
    LabSezPC->setText(Q(platform::Format("(%d)", {n})));
}

void TFPlochy1::NaplnJpu() {
    if (!FPlochy)
        return;
    // The grid must not read the dataset while it is being rebuilt. Vystup catches errors, so the
    // model is attached again after a failed fill too.
    ModelJpu->SetDataSet(nullptr);
    Vystup([this] { FJpu->NaplnJpu(*FPlochy, CBxSezParcel->isChecked() ? SeznamParcel() : nullptr); });
    ModelJpu->SetDataSet(&FJpu->CdsXlsJpu);
    LabJpu->setText(Q(FJpu->Stav()));
}

void TFPlochy1::UlozXlsJpu() {
    if (!FGds)
        return;
    Vystup([this] {
        // Writes the tables last built by NaplnJpu, with the filter as it was then. An empty table
        // gives the usual message and no workbook.
        if (FJpu->CdsXlsJpu.RecordCount() == 0)
            ZadnaPlocha(0, "JPU");
        else
            FJpu->UlozXlsJpu(FGds->GetDirDbfPozem(), FPlochy->Repos().Hdr0.KATUZE_KOD);
    });
}

void TFPlochy1::ExportShp() {
    if (!WorkGdsPorts().NewEsriObj)
        return;
    TFileDialogSpec spec;
    spec.Title = "Plochy do SHP";
    spec.DefaultExt = "shp";
    spec.Filter = "ArcInfo SHP (*.shp)";
    spec.InitialDir = FFolder;
    spec.FileName =
        FGds ? platform::ChangeFileExt(platform::ExtractFileName(FGds->SourceName()), "") + "_pl.shp"
             : "_pl.shp";
    const std::optional<std::string> file = ShellDialogs().SaveFileName(spec);
    if (!file)
        return;
    const std::string dir = platform::ExtractFilePath(*file);
    // Lowers the file name but not the folder: Obec_PL.shp becomes obec_pl.shp. Going through
    // QString makes letters with diacritics follow.
    const std::string name = Q(platform::ExtractFileName(*file)).toLower().toStdString();
    Vystup([&] {
        // The pieces of a crossing take their columns from the drawing's link of numbered parts.
        TGdsDbLink* link = FGds && FPlochy->TypHr == KindKrizeni ? FGds->DbLink() : nullptr;
        TLinkedTable* dilky = nullptr;
        // A link of this type that cannot be used as a TLinkedTable stops the export. The
        // exception is thrown before the writer is created, and Vystup shows it.
        if (link && link->IDbt() == DbtMultiTable) {
            dilky = dynamic_cast<TLinkedTable*>(link);
            if (!dilky)
                throw EAreasError("Tabulku dílků výkresu nelze číst: plochy nebyly zapsány");
            // The parts are numbered before the table goes to PlochyDoShp.
            link->OcislujDilky(1);
        }
        const std::unique_ptr<TEsriWriter> w = WorkGdsPorts().NewEsriObj();
        const int32_t souradnice = CbxSouradnice->currentIndex();
        const std::string shp = platform::IncludeTrailingPathDelimiter(dir) + name;
        // The transformation is passed just for the third choice of coordinates, WGS 1984; the
        // others get null.
        ZadnaPlocha(FPlochy->PlochyDoShp(*w, shp, ExpTyp, souradnice, souradnice == 2 ? EtrfKroGlob() : nullptr, dilky),
                    shp);
    });
}

// Works as a switch: with the panel open, or without a set, it closes the panel and its two
// buttons; otherwise it computes the totals anew.
void TFPlochy1::BtnSumClick() {
    if (FBusy)
        return;
    TArealObj* p = FPlochy ? FPlochy->VtActPl() : nullptr;
    if (PanSum->isVisible() || !p) {
        PanSum->setVisible(false);
        BtnSumCsv->setVisible(false);
        BtnTiskSum->setVisible(false);
        return;
    }
    QStringList lines;
    for (const std::string& l : FPlochy->SoucetKultur(*p))
        lines << Q(l);
    PanSum->setPlainText(lines.join('\n'));
    PanSum->setVisible(true);
    BtnSumCsv->setVisible(true);
    BtnTiskSum->setVisible(true);
}

// Reads the totals back from the panel, so the print and the CSV hold just what the user sees. An
// empty panel gives one empty line.
std::vector<std::string> TFPlochy1::SumLines() const {
    std::vector<std::string> memo;
    for (const QString& l : PanSum->toPlainText().split('\n'))
        memo.push_back(l.toStdString());
    return memo;
}

void TFPlochy1::isksoutu1Click() {
    if (FBusy || !PanSum->isVisible())
        return;
    // The paint handler refers to this local list and may be called repeatedly by the preview; the
    // list lives until ExecDialog returns.
    const std::vector<std::string> lines = SumLines();
    QPrinter printer;
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QString::fromUtf8("Tisk součtu"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&lines](QPrinter* p) { platform::PaintTextReport(*p, lines); });
    ExecDialog(preview);
}

void TFPlochy1::ExportdoCSV1Click() {
    if (FBusy || !PanSum->isVisible())
        return;
    TFileDialogSpec spec;
    spec.Title = "Export do CSV";
    spec.DefaultExt = "CSV";
    spec.Filter = "*.CSV (*.CSV *.csv)";
    spec.InitialDir = FFolder;
    const std::optional<std::string> file = ShellDialogs().SaveFileName(spec);
    if (!file)
        return;
    const std::vector<std::string> memo = SumLines();
    try {
        // SoucetCsv turns the panel's text lines into CSV lines, so a change in the layout of
        // SoucetKultur affects it as well.
        WriteTextLines(*file, SoucetCsv(memo));
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

// Writes the protocol of areas adjusted to the outer boundary; an empty name from SaveFile means
// cancelled.
void TFPlochy1::pmVyrVymerClick() {
    if (FBusy || !FPlochy || !FPlochy->VtActPl())
        return;
    const std::string file = SaveFile("Protokol výměr", "Plochy.txt", FFolder);
    if (file.empty())
        return;
    try {
        FPlochy->UlozVyrovnani(file);
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

// Receives the messages of the program. They are ignored during a run and while the window is
// hidden; Show makes up for fence changes missed that way.
void TFPlochy1::OnMessage(platform::TMessage& m) {
    if (FBusy || !isVisible())
        return;
    if (m.Msg == GDM_VTCLICK) {
        VtClick();
        return;
    }
    if (m.Msg == GDM_VIEWEVENT) {
        // The pointer form of any_cast gives null for a different stored type instead of throwing,
        // and the stored event pointer is tested as well.
        const auto* e = std::any_cast<TEventRec*>(&m.LParam);
        if (e && *e && (*e)->ev == GDM_MOUSEDOWN && (*e)->evButton == platform::mbLeft)
            NajezdZGrafiky((*e)->evP);
        return;
    }
    if (m.Msg == GDM_PARCELLISTCHANGED) {
        const auto* g = std::any_cast<TGdsPoly*>(&m.LParam);
        // A message without a readable or non-null drawing counts as meant for this one; a message
        // about another drawing is skipped.
        if (!g || !*g || *g == FGds)
            NastavSezParcel();
        return;
    }
    if (m.Msg == GDM_FENCESET) {
        const TDRect* r = FenceSetRect(m);
        if (r && FPlochy) {
            // A rectangular fence sets the limits and makes the box available but does not tick
            // it; restricting the run stays the user's choice.
            FPlochy->Lima = *r;
            ChBxOkno->setEnabled(true);
        }
    } else if (m.Msg == GDM_FENCECHANGED) {
        // Limits, tick and availability go together, so a later run cannot use a rectangle that is
        // no longer the fence.
        if (FPlochy)
            FPlochy->Lima = {};
        ChBxOkno->setChecked(false);
        ChBxOkno->setEnabled(false);
    }
}

} // namespace tarvo
