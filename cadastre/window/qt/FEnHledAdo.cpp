/*
 * Runs the cadastral dialog: a stack with a blank page, an import page and a work page of parcels,
 * sheets, owners and queries. An import reads an exchange file on the second page, and opening the
 * resulting database switches to the third. There DoOpen fills the two area lists, and a choice in
 * either ends in AreaChange, which hands the area to the data module and redraws the parcel grid.
 * The module in FDm1, owned or borrowed, is shared by all tabs. TabLeave must run before TabEnter,
 * because it detaches the callbacks and tables that TabEnter attaches for the tab being shown.
 */
#include "cadastre/window/qt/FEnHledAdo.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/parcel/SelDbCol.h"
#include "cadastre/parcel/qt/SelDbCol.h" // TFSelDbCollN
#include "cadastre/vfk/VFKOBJ.h"           // VfkTYPPPDFile
#include "cadastre/register/qt/VybParCisN.h" // GDM_PARCELLISTCHANGED
#include "cadastre/vfk/CtiVKF.h"
#include "display/DGBroker.h" // GDM_SELCLEARED
#include "foundation/qt/QtLoops.h"
#include "shell/ShellMessages.h" // GDM_SELECTIONDONE
#include "cadastre/window/SqlVfk.h"
#include "foundation/qt/DbGridFoot.h"
#include "display/DgElem.h"
#include "foundation/DSysUtil_Files.h" // IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement, WriteFormPlacement
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/QtForms.h"
#include "platform/IniFile.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h" // TGdsBoundWindow
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "printing/qt/FrRichEd.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tarvo {

namespace {

// These are positions in Notebook1, so they must match the order of the three addWidget calls in
// the constructor.
constexpr int PagePrazdna = 0, PageVfk = 1, PageLV = 2;
constexpr const char* PlacementSection = "EnHlAdo\\"; // the window's placement in the settings file
const char* const VfkFilter = "Výměnný formát ISKN (*.vfk *.VFK)";
const char* const DbFilter = "KN Access ORVAN (*.sqlite)";
// The sort keys TabEnter gives TPAR before opening it. The area code comes first, so the parcels
// of one area stand together; if the table cannot be opened in this order, TabEnter falls back to
// the stored one.
const char* const ParcelTableOrder =
    "KATUZE_KOD;ZDPAZE_KOD;DRUH_CISLOVANI_PAR;KMENOVE_CISLO_PAR;PODDELENI_CISLA_PAR;DIL_PARCELY";

// The columns of the parcel grid: field, title and width.
struct TGridColumn {
    const char* Field;
    const char* Title;
    int Width;
};
// The order here is the column order of the grid. BuildWorkPage takes fields and titles from it
// and ShowParcels applies the widths by position, so a column is added or moved in this one place.
const TGridColumn ParcelColumns[] = {
    {"STAV_DAT", "STAV", 29},       {"ZDPAZE_KOD", "ZDP", 22},        {"DRUH_CISLOVANI_PAR", "SK", 20},
    {"KMENOVE_CISLO_PAR", "Číslo", 50}, {"PODDELENI_CISLA_PAR", "Podl", 31}, {"DIL_PARCELY", "Díl", 24},
    {"VYMERA_PARCELY", "Výměra", 62}, {"ZPURVY_KOD", "Kval", 25},       {"DRUPOZ_KOD", "Kult", 26},
    {"ZPVYPA_KOD", "Využ", 35},      {"IDENT_BUD", "Budova", 46}};

// The captions are UTF-8 literals with Czech letters, so they are decoded explicitly as UTF-8
// rather than as Latin-1.
QString Q(const char* s) {
    return QString::fromUtf8(s);
}

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}


// Fills a combo box with texts carrying integers, sorted by text; its signals stay quiet.
void FillSorted(QComboBox* box, std::vector<std::pair<QString, int32_t>> items, bool byText) {
    // With byText the order is by plain character codes, so "10" comes before "9"; otherwise it
    // follows the user's locale, which places accented Czech names properly. Both sorts are
    // stable, so entries with equal texts keep the order they came in.
    if (byText)
        std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    // Clearing the box and adding to it both change the current index, since the first item added
    // to an empty box becomes current. The blocker keeps listeners from seeing these passing
    // states; the caller picks the final index afterwards.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const auto& [text, data] : items)
        box->addItem(text, data);
}

// Keeps the area lists' click handlers from running each other: the tag is -1 while one works, and is
// reset also when the work fails.
class TListGuard {
public:
    // The mark is a dynamic property on the box itself, so handlers that share nothing else can
    // see it. The destructor writes 0 instead of the earlier value, so two guards on the same box
    // must not be nested: the inner one would end the protection of the outer.
    explicit TListGuard(QComboBox* box) : FBox(box) { FBox->setProperty("Tag", -1); }
    ~TListGuard() { FBox->setProperty("Tag", 0); }
    TListGuard(const TListGuard&) = delete;
    TListGuard& operator=(const TListGuard&) = delete;
    // A box that has never been guarded has no such property; the invalid variant reads as 0,
    // which means not busy.
    static bool Busy(const QComboBox* box) { return box->property("Tag").toInt() == -1; }

private:
    QComboBox* FBox;
};

} // namespace

// The hint must be a string, never null, because its first character is read: an empty hint makes
// the caption the tooltip. The object name lets the action be found from outside by name.
QAction* KnAction(QMenu* menu, const char* name, const char* caption, const char* hint) {
    QAction* a = menu->addAction(Q(caption));
    a->setObjectName(name);
    a->setStatusTip(Q(hint));
    a->setToolTip(Q(*hint ? hint : caption));
    return a;
}

// The order of construction matters: menu and pages come first, then the saved placement, the
// message receiver and the bindings, which all use widgets that must exist by then.
TFEnHledAdo::TFEnHledAdo(TKnWindowHost host, QWidget* parent)
    : QDialog(parent), FDtm(NewSelDbCollItems()), FHost(std::move(host)) {
    setObjectName("FEnHledAdo");
    setWindowTitle("KN");
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildMenu();
    layout->setMenuBar(TbMenu);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    auto* empty = new QWidget(Notebook1);
    empty->setObjectName("Prazdna");
    Notebook1->addWidget(empty);
    Notebook1->addWidget(BuildVfkPage());
    Notebook1->addWidget(BuildWorkPage());
    layout->addWidget(Notebook1, 1);
    Notebook1->setCurrentIndex(PagePrazdna);
    resize(900, 600);
    // The saved placement is read after the default size is set, so it overrides 900 by 600.
    // Without a settings file the default stays. hideEvent writes the same section.
    if (const std::string ini = IniFileName(); !ini.empty()) {
        TQtPlacementTarget target(this);
        ReadFormPlacement(target, platform::TMemIniFile(ini), PlacementSection, {fpState, fpSize, fpLocation});
    }
    // The receiver captures this window, so the destructor has to unregister it before the window
    // goes.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    // Returns true only when the dialog was accepted and at least one item is left. The parameters
    // are taken over on acceptance even if the list is then empty, so the caller must go by the
    // result. Without a module there is no table to offer and the answer is false.
    LabelDialog = [this](TMemRec& items, TSelDbCollPar& par) {
        if (!FDm1)
            return false;
        TFSelDbCollN d(&FDm1->TbHl, dynamic_cast<TGdsPoly*>(FOwn), items, this);
        if (ExecDialog(d) != QDialog::Accepted)
            return false;
        par = d.Parametry();
        return items.Count() > 0;
    };
    // This comes last because it touches the export actions of the menu, a button of the import
    // page and the model of the parcel grid.
    RefreshBindings();
}

TFEnHledAdo::~TFEnHledAdo() {
    platform::MessageBus().Unregister(FReceiver);
    // The grids go with the widgets, after the module the window owns.
    ParModel->SetDataSet(nullptr);
    TelModel->SetDataSet(nullptr);
    DBGrid6->SetDataSet(nullptr);
    // The callbacks installed by TabEnter capture this window. A module handed over by SetDm1
    // outlives it, so they are cleared here; otherwise the next change of record would call into a
    // destroyed window.
    if (FDm1) {
        FDm1->FDsKUChange = nullptr;
        FDm1->FDsPARData1 = nullptr;
        FDm1->FDsOpSubChange = nullptr;
    }
}

// Creates all menus and connects their commands. Commands that need a drawing, a query result or
// an open database start switched off; TabEnter, RefreshBindings and SetOwn turn them on when
// their condition holds.
void TFEnHledAdo::BuildMenu() {
    TbMenu = new QMenuBar(this);
    TbMenu->setObjectName("TbMenu");
    DatabazeKN1 = TbMenu->addMenu(Q("Soubor"));
    DatabazeKN1->setObjectName("DatabazeKN1");
    fnImportVFK = KnAction(DatabazeKN1, "fnImportVFK", "Import VFK do databáze", "Import z VFK do databáze MDB");
    FnImportAddVfk =
        KnAction(DatabazeKN1, "FnImportAddVfk", "Import doplňujícího VFK", "Doplní nové údaje do stávajícího MDB");
    fnReimportVfk = KnAction(DatabazeKN1, "fnReimportVfk", "Kontrolní import VFK (po exportu GP,PÚ)",
                              "Vytvoření kontrolního výkresu z exportu pro Katastr ");
    fnOpenMDB = KnAction(DatabazeKN1, "fnOpenMDB", "Otevřít existující databázi",
                          "Otevře databázi obsahující bloky NVF");
    fnExportQYD = KnAction(DatabazeKN1, "fnExportQYD", "Výkres QYD ze všech KU (GP)");
    CiselnikyVfk = DatabazeKN1->addMenu(Q("Číselníky pro export VFK"));
    CiselnikyVfk->setObjectName("CiselnikyVfk");
    TBImpStructVfk = KnAction(CiselnikyVfk, "TBImpStructVfk", "Import struktury VFK",
                               "Pouze pro poučené správce exportů do VFK ");
    TBImpTYPPPD = KnAction(CiselnikyVfk, "TBImpTYPPPD", "Import TYPPPD");
    SpecialniImporty = DatabazeKN1->addMenu(Q("Speciální importy"));
    SpecialniImporty->setObjectName("SpecialniImporty");
    // One row for each block import. A row with a Member connects an action that already exists in
    // the first menu, so its caption and hint may be null; a row without one gets a new action in
    // the special imports menu.
    struct TBlockAction {
        const char *Name, *Caption, *Hint;
        int32_t Blocks, Mode;
        QAction* TFEnHledAdo::*Member;
    };
    const TBlockAction blocks[] = {
        {"fnImportVFK", nullptr, nullptr, 0, 0, &TFEnHledAdo::fnImportVFK},
        {"fnReimportVfk", nullptr, nullptr, 0, 1, &TFEnHledAdo::fnReimportVfk},
        {"fnSPI", "SPI", "Pouze SPI", 1, 0, nullptr},
        {"fnSGI", "SGI+PAR,BUD,TEL", "Kresba+základní údaje o parcelách", 2, 0, nullptr},
        {"fnSPI_ADROBJ", "SPI - ADROBJ", "", 3, 0, nullptr},
        {"fnSpi2", " SPI- RIZE, ADRM", "", 4, 0, nullptr},
        {"fnSpiJpv", "Pouze JPV", "Pouze jiné právní vztahy", 6, 0, nullptr},
        {"fnAllBlk", "Všechny bloky z VFK", "Pouze pro speciální účely", -1, 0, nullptr},
    };
    for (const TBlockAction& b : blocks) {
        QAction* a = b.Member ? this->*b.Member : KnAction(SpecialniImporty, b.Name, b.Caption, b.Hint);
        // The two numbers are copied into the lambda because the table is local to this method and
        // is gone when the command is triggered. They pass unchanged through BlockImport and
        // ImportVfk to CtiVfk.
        connect(a, &QAction::triggered, this, [this, blocks = b.Blocks, mode = b.Mode] { BlockImport(blocks, mode); });
    }
    fnExportQyd_1 = KnAction(SpecialniImporty, "fnExportQyd_1", "Výkres QYD z aktuálního  KU",
                              "Vyžaduje kompletní data všech bloků");
    connect(FnImportAddVfk, &QAction::triggered, this, [this] { ImportAddVfk(); });
    connect(fnOpenMDB, &QAction::triggered, this, [this] { OpenExisting(); });
    connect(fnExportQYD, &QAction::triggered, this, [this] { ExportQyd(true); });
    connect(fnExportQyd_1, &QAction::triggered, this, [this] { ExportQyd(false); });
    connect(TBImpStructVfk, &QAction::triggered, this, [this] { ImportStructVfk(); });
    connect(TBImpTYPPPD, &QAction::triggered, this, [this] { ImportTYPPPD(); });

    TBsql = TbMenu->addMenu("SQL");
    TBsql->setObjectName("TBsql");
    TBSqlVfk = TbMenu->addMenu("SqlVFK");
    TBSqlVfk->setObjectName("TBSqlVfk");
    Filtr = TBsql->addMenu("Filtr");
    Filtr->setObjectName("Filtr");
    // The drawing operations of the query results, built with the results' page.
    SeznamParcel = KnAction(TBsql, "SeznamParcel", "Seznam parcel");
    VyberVeQYD = KnAction(TBsql, "VyberVeQYD", "Vyber ve QYD");
    ParcelyDoCSV = KnAction(TBsql, "ParcelyDoCSV", "Parcely do CSV");
    PopisyQYD = KnAction(TBsql, "PopisyQYD", "Popisy QYD");
    for (QAction* a : {SeznamParcel, VyberVeQYD, ParcelyDoCSV, PopisyQYD})
        a->setEnabled(false);
    TBSqlUziv = TbMenu->addMenu(Q("SqlUživ"));
    TBSqlUziv->setObjectName("TBSqlUziv");
    // A menu is shown or hidden in the bar through its menuAction; the visibility of the QMenu
    // itself concerns its popup. TabEnter shows these again when tab 5 is entered.
    for (QMenu* m : {TBsql, TBSqlVfk, TBSqlUziv}) {
        m->setEnabled(false);
        m->menuAction()->setVisible(false);
    }
    fnPrehleLV = TbMenu->addAction(Q("Přehled LV"));
    fnPrehleLV->setObjectName("fnPrehleLV");
    // Enabling and showing are decided separately: SetOwn enables the command when the source is a
    // TGdsPoly, while TabEnter and showEvent show it on the parcel tab.
    fnPrehleLV->setEnabled(false);
    fnPrehleLV->setVisible(false);
    connect(fnPrehleLV, &QAction::triggered, this, [this] { PrehledLV(); });
}

QWidget* TFEnHledAdo::BuildVfkPage() {
    auto* page = new QWidget(Notebook1);
    page->setObjectName("VFK");
    auto* layout = new QVBoxLayout(page);
    Stav = new QListWidget(page);
    Stav->setObjectName("Stav");
    Err = new QListWidget(page);
    Err->setObjectName("Err");
    layout->addWidget(Stav, 3);
    layout->addWidget(Err, 1);
    ProgBars = new QWidget(page);
    ProgBars->setObjectName("ProgBars");
    auto* bars = new QHBoxLayout(ProgBars);
    ProgText = new QLabel(ProgBars);
    ProgBar = new QProgressBar(ProgBars);
    ProgBar->setRange(0, 100);
    ProgBar->setValue(0);
    BtnOpeN = new QPushButton(Q("Otevřít novou databázi"), ProgBars);
    BtnOpeN->setObjectName("BtnOpeN");
    BtnVykresGP = new QPushButton(Q("Výkres QYD ze všech KU (GP)"), ProgBars);
    BtnVykresGP->setObjectName("BtnVykresGP");
    bars->addWidget(ProgText, 1);
    bars->addWidget(ProgBar, 1);
    bars->addWidget(BtnOpeN);
    bars->addWidget(BtnVykresGP);
    layout->addWidget(ProgBars);
    // The two buttons continue from a finished import, so they stay hidden until ImportVfk has
    // returned true to BlockImport or ImportStartParam.
    SetButtonsShown(false);
    connect(BtnOpeN, &QPushButton::clicked, this, [this] { OpenNew(); });
    // Ctrl+K in the status list: the new database and at once the drawing of its current area.
    auto* drawArea = new QShortcut(QKeySequence("Ctrl+K"), Stav);
    drawArea->setObjectName("CtrlK");
    // The shortcut works only while the status list itself has the focus, which is why
    // ImportStartParam sets the focus there after the import.
    drawArea->setContext(Qt::WidgetShortcut);
    connect(drawArea, &QShortcut::activated, this, [this] {
        // isVisibleTo asks whether the button is hidden anywhere between itself and the dialog, so
        // the shortcut has no effect before a successful import or while another page of the stack
        // is current.
        if (!BtnOpeN->isVisibleTo(this) || !BtnOpeN->isEnabled())
            return;
        OpenNew();
        platform::PumpEvents();
        // The drawing follows only if the action is enabled, which RefreshBindings arranges at the
        // end of DoOpen when the module reports an open database. The events are pumped first, so
        // the newly opened page is handled before ExportQyd closes the window.
        if (fnExportQyd_1->isEnabled())
            fnExportQyd_1->trigger();
    });
    connect(BtnVykresGP, &QPushButton::clicked, this, [this] {
        OpenNew();
        platform::PumpEvents();
        if (fnExportQYD->isEnabled())
            fnExportQYD->trigger();
    });
    return page;
}

QWidget* TFEnHledAdo::BuildWorkPage() {
    auto* page = new QWidget(Notebook1);
    page->setObjectName("LV");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* panel3 = new QWidget(page);
    panel3->setObjectName("Panel3");
    auto* bar = new QHBoxLayout(panel3);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(new QLabel("KU=", panel3));
    LbxKU = new QComboBox(panel3);
    LbxKU->setObjectName("LbxKU");
    LbxKU->setMinimumContentsLength(24);
    LbxKuKod = new QComboBox(panel3);
    LbxKuKod->setObjectName("LbxKuKod");
    LbxKuKod->setMinimumContentsLength(8);
    bar->addWidget(LbxKU);
    bar->addWidget(LbxKuKod);
    bar->addStretch(1);
    layout->addWidget(panel3);
    // The signal used is activated, which comes from the user's choice and not from
    // setCurrentIndex. Code that changes a list therefore has to call the click handler itself
    // when it wants the area to change, as DoOpen does.
    connect(LbxKU, &QComboBox::activated, this, [this] { LbxKUClick(); });
    connect(LbxKuKod, &QComboBox::activated, this, [this] { LbxKuKodClick(); });

    OvcNotebook1 = new QTabWidget(page);
    OvcNotebook1->setObjectName("OvcNotebook1");
    auto* parcels = new QWidget(OvcNotebook1);
    auto* pl = new QVBoxLayout(parcels);
    pl->setContentsMargins(0, 0, 0, 0);
    auto* groups = new QHBoxLayout;
    groups->addWidget(new QLabel("ZE=", parcels));
    CbxZE = new QComboBox(parcels);
    CbxZE->setObjectName("CbxZE");
    CbxSK = new QComboBox(parcels);
    CbxSK->setObjectName("CbxSK");
    LabSK = new QLabel("SK=", parcels);
    LabSK->setObjectName("LabSK");
    groups->addWidget(CbxZE);
    groups->addWidget(LabSK);
    groups->addWidget(CbxSK);
    groups->addStretch(1);
    pl->addLayout(groups);
    connect(CbxZE, &QComboBox::activated, this, [this] { CbxZEChange(); });
    SMDBGrid1 = new QTableView(parcels);
    SMDBGrid1->setObjectName("SMDBGrid1");
    SMDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SMDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    SMDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SMDBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The grid is the model's parent, so the model lives as long as the grid. The dataset under it
    // is attached and detached separately, because the module can be replaced while the window
    // stays.
    ParModel = new TDataSetModel(SMDBGrid1);
    {
        std::vector<std::string> fields;
        std::map<std::string, QString> titles;
        for (const TGridColumn& c : ParcelColumns) {
            fields.emplace_back(c.Field);
            titles[c.Field] = Q(c.Title);
        }
        ParModel->SetColumns(std::move(fields));
        ParModel->SetTitles(std::move(titles));
    }
    SMDBGrid1->setModel(ParModel);
    QFont courier("Courier New");
    courier.setStyleHint(QFont::Monospace);
    SMDBGrid1->setFont(courier);
    // setModel gives the view a new selection model, so this connection must follow it; made
    // earlier, it would hang on a selection model the grid no longer uses.
    connect(SMDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Moving the dataset calls FDsPARData1, which moves the grid in turn. Comparing
                // the row with RecNo, both counted from zero, ends that circle: if the dataset
                // already stands on the row, nothing is moved.
                if (FDm1 && current.isValid() && FDm1->QParT.Active() && current.row() != FDm1->QParT.RecNo())
                    FDm1->QParT.MoveTo(current.row());
            });
    pl->addWidget(SMDBGrid1, 1);
    BuildParcelTools(parcels, groups, pl);
    OvcNotebook1->addTab(parcels, "Parcely");
    // Together with the parcels at 0 this fixes the tab numbers used throughout: 1 for the sheets,
    // 2 to 4 for the owner pages and 5 for the query result. TabLeave, TabEnter, showEvent and the
    // navigator depend on this order.
    for (const char* caption : {"  LV", "Vlastník", " IČO", " RČ ", "Výběr"})
        OvcNotebook1->addTab(new QWidget(OvcNotebook1), Q(caption));
    layout->addWidget(OvcNotebook1, 1);
    layout->addWidget(BuildBottomBar());
    BuildLVPage(OvcNotebook1->widget(1));
    for (int tab = 2; tab <= 4; ++tab)
        BuildOwnerPage(tab);
    BuildSqlPage(OvcNotebook1->widget(5));
    // Connected after all tabs are in place, because adding the first tab already changes the
    // current one. TabLeave would then reach for the bottom bar and other widgets that were not
    // yet built.
    connect(OvcNotebook1, &QTabWidget::currentChanged, this, [this] {
        TabLeave();
        TabEnter();
    });
    return page;
}

QWidget* TFEnHledAdo::BuildBottomBar() {
    PanDole = new QWidget(this);
    PanDole->setObjectName("PanDole");
    auto* bar = new QHBoxLayout(PanDole);
    bar->setContentsMargins(0, 0, 0, 0);
    LabCount = new QLabel(PanDole);
    LabCount->setObjectName("LabCount");
    LabCount->setMinimumWidth(140);
    bar->addWidget(LabCount);
    // The navigator: first, previous, next and last record of the grid's dataset.
    DBNavigator1 = new QWidget(PanDole);
    DBNavigator1->setObjectName("DBNavigator1");
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, int> steps[] = {{"|<", 0}, {"<", 1}, {">", 2}, {">|", 3}};
    for (const auto& [text, step] : steps) {
        auto* b = new QToolButton(DBNavigator1);
        b->setText(text);
        connect(b, &QToolButton::clicked, this, [this, step = step] {
            // The parcels of tab 0, or the result of tab 5.
            QTableView* grid = OvcNotebook1->currentIndex() == 5 ? DBGrid6->View() : SMDBGrid1;
            QAbstractItemModel* model = grid->model();
            const int rows = model ? model->rowCount() : 0;
            if (rows == 0)
                return;
            // With no current row the index is -1 and counts as row 0. Steps stop at the ends:
            // with 5 rows and row 4 current, ">" gives min(5, 4) = 4. In the parcel grid the new
            // current row then moves the dataset through currentRowChanged.
            const int now = std::max(grid->currentIndex().row(), 0);
            const int to = step == 0 ? 0 : step == 1 ? std::max(now - 1, 0) : step == 2 ? std::min(now + 1, rows - 1) : rows - 1;
            grid->setCurrentIndex(model->index(to, 0));
        });
        nav->addWidget(b);
    }
    bar->addWidget(DBNavigator1);
    BtnZobraz1 = new QPushButton("Zobraz", PanDole);
    BtnZobraz1->setObjectName("BtnZobraz1");
    connect(BtnZobraz1, &QPushButton::clicked, this, [this] { Zobraz(); });
    BtnVypis = new QPushButton(Q("Výpis"), PanDole);
    BtnVypis->setObjectName("BtnVypis");
    // "Výpis": the parcel information window of the drawing's database link.
    connect(BtnVypis, &QPushButton::clicked, this, [this] {
        // The link exists only when the module has one to the drawing, so both the module and the
        // link are tested; TabEnter disables the button when the link is null.
        if (TGdsDbLink* link = FDm1 ? FDm1->DgLink() : nullptr)
            link->DbInfoShow();
    });
    ChBxFiltr = new QCheckBox("Filtrovat", PanDole);
    ChBxFiltr->setObjectName("ChBxFiltr");
    ChBxAutoWidth = new QCheckBox(Q("Auto.šířka"), PanDole);
    ChBxAutoWidth->setObjectName("ChBxAutoWidth");
    BtnXY = new QPushButton("XY", PanDole);
    BtnXY->setObjectName("BtnXY");
    Edit1 = new QLineEdit(PanDole);
    Edit1->setObjectName("Edit1");
    Edit1->setReadOnly(true);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnZobraz1, BtnVypis, ChBxFiltr, ChBxAutoWidth, BtnXY, Edit1}) {
        bar->addWidget(w);
        // The drawing operations, the extract and the query tools are built with their pages.
        w->setEnabled(w == Edit1);
    }
    // These three belong to single tabs: TabEnter shows the two check boxes with the query result
    // and the button with the parcels.
    ChBxFiltr->setVisible(false);
    ChBxAutoWidth->setVisible(false);
    BtnVypis->setVisible(false);
    return PanDole;
}

// Assigning FOwnDm1 destroys the module held until then, so the parcel model must not be reading
// its QParT any more; CloseConnection detaches it before calling here. RefreshBindings then
// attaches the model to the new module.
void TFEnHledAdo::ZalozDm1() {
    FOwnDm1 = std::make_unique<TDmKnAdo>();
    FDm1 = FOwnDm1.get();
    RefreshBindings();
}

// Switches the window to a module owned by someone else. FOwnDm1 stays empty from here on, which
// makes CloseConnection do nothing, so an import cannot close or replace the borrowed module. The
// database menu is hidden and the work page is shown at once.
void TFEnHledAdo::SetDm1(TDmKnAdo* dm) {
    FOwnDm1.reset();
    DatabazeKN1->menuAction()->setVisible(false);
    for (QMenu* m : {TBsql, TBSqlVfk, TBSqlUziv})
        m->menuAction()->setVisible(false);
    BtnZobraz1->setVisible(true);
    BtnXY->setVisible(true);
    FDm1 = dm;
    RefreshBindings();
    Notebook1->setCurrentIndex(PageLV);
}

void TFEnHledAdo::SetOwn(TGDSourceS* own) {
    FOwn = own;
    // True for a null source as well, since the cast of null is null. Many later decisions rest on
    // this flag: the sheet overview, the start import, the code list menu and the drawing tools in
    // showEvent.
    FNeniQYD = dynamic_cast<TGdsPoly*>(own) == nullptr;
    JeRO = own && own->Gds_RO();
    fnPrehleLV->setEnabled(!FNeniQYD);
}

// The overview window is created at the first call and kept in the drawing, so later calls, even
// from another instance of this dialog, show the same one. If there is no drawing or the window
// could not be made, the user hears a beep and this dialog stays open.
void TFEnHledAdo::PrehledLV() {
    auto* drawing = dynamic_cast<TGdsPoly*>(FOwn);
    TAppWindows* windows = WorkGdsPorts().Windows;
    if (drawing && !drawing->FPrehledLV && windows) {
        drawing->FPrehledLV = windows->NewWindow(TWinClass::TFPrehledLV);
        if (auto* bound = dynamic_cast<TGdsBoundWindow*>(drawing->FPrehledLV.get()))
            bound->SetGDS(drawing);
    }
    if (!drawing || !drawing->FPrehledLV) {
        if (FHost.Beep)
            FHost.Beep();
        return;
    }
    drawing->FPrehledLV->Show();
    close();
}

int32_t TFEnHledAdo::GetDbArea(const TCentrIndex2* pc) {
    return FDm1 ? KnDbArea(*FDm1, pc) : 0;
}

bool TFEnHledAdo::GetParTel(const TCentrIndex2* pc, TParTelInfo& Value) {
    if (FDm1)
        return KnParTel(*FDm1, pc, Value);
    // Without a module the result is emptied as well, so a caller that ignores the return value
    // does not read data of an earlier parcel.
    Value = {};
    return false;
}

void TFEnHledAdo::OnMessage(platform::TMessage& m) {
    // A hidden window skips messages without losing anything: showEvent reads the state of the
    // drawing, the parcel list and the fence again.
    if (!isVisible())
        return;
    if (m.Msg == GDM_SELCLEARED || m.Msg == GDM_SELECTIONDONE) {
        PocetVybranych();
        UkazPocetVyberu();
        return;
    }
    if (m.Msg == GDM_PARCELLISTCHANGED) {
        // The pointer form of any_cast gives null when the message carries something else. Such a
        // message, or one with a null drawing, is taken to concern every drawing; one that names
        // another drawing is ignored.
        const auto* from = std::any_cast<TGdsPoly*>(&m.LParam);
        if (!from || !*from || *from == FOwn)
            StavSeznamuParcel();
        return;
    }
    if (Filter.FenceMessage(m, FHost.GlobalFence ? FHost.GlobalFence() : nullptr))
        ChBxOkno->setEnabled(Filter.OknoTyp != 0);
}

void TFEnHledAdo::RefreshBindings() {
    const bool connected = FDm1 && FDm1->IsOpened();
    fnExportQYD->setEnabled(connected);
    fnExportQyd_1->setEnabled(connected);
    // This button stays enabled without a connection because its click opens the new database
    // itself before it exports.
    BtnVykresGP->setEnabled(true);
    ParModel->SetDataSet(FDm1 ? &FDm1->QParT : nullptr);
}

void TFEnHledAdo::SetButtonsShown(bool shown) {
    BtnOpeN->setVisible(shown);
    BtnVykresGP->setVisible(shown);
}

// ---- imports -----------------------------------------------------------------------------------------

void TFEnHledAdo::BlockImport(int32_t blocks, int32_t mode) {
    // The buttons are hidden before the file is asked for, so a cancelled choice leaves no button
    // pointing to the result of an earlier import. FLastVfk is set only after a file was chosen;
    // OpenNew derives the name of the database from it.
    SetButtonsShown(false);
    TKnFileDialog d{"NVF - nový výměnný formát ISKN", "VFK", "*.VFK", VfkFilter, FHost.DataPath};
    const std::optional<std::string> file = FHost.OpenFile ? FHost.OpenFile(d) : std::nullopt;
    if (!file)
        return;
    FLastVfk = *file;
    SetButtonsShown(ImportVfk(*file, blocks, mode));
}

// Adds data to an existing database, so two files are needed: the database first, then the
// exchange file. Cancelling either ends the command with nothing imported. The database is passed
// on as an explicit target and the open buttons stay hidden.
void TFEnHledAdo::ImportAddVfk() {
    SetButtonsShown(false);
    const std::optional<std::string> db = AskDatabase("Datbaze KN k doplnění");
    if (!db)
        return;
    TKnFileDialog d{"NVF - nový výměnný formát ISKN - DOPLNEK", "VFK", "*.VFK", VfkFilter, FHost.DataPath};
    const std::optional<std::string> file = FHost.OpenFile ? FHost.OpenFile(d) : std::nullopt;
    if (!file)
        return;
    ImportVfk(*file, 0, VfkDoplnkova, *db);
}

std::optional<std::string> TFEnHledAdo::AskDatabase(const char* title) {
    TKnFileDialog d{title, "sqlite", "*.sqlite", DbFilter, FHost.DataPath};
    return FHost.OpenFile ? FHost.OpenFile(d) : std::nullopt;
}

// Reads the exchange file with the module's connection closed, showing status and errors as they
// come. Returns false at once when an import is already running, otherwise the result of CtiVfk.
bool TFEnHledAdo::ImportVfk(const std::string& vfkFile, int32_t blocks, int32_t mode, const std::string& target) {
    if (FImporting)
        return false;
    FLastMode = mode;
    // The database may be the one the import replaces: the module lets it go first.
    CloseConnection();
    Notebook1->setCurrentIndex(PageVfk);
    Stav->clear();
    Err->clear();
    std::vector<std::string> err, stav;
    // Copies over only the lines added since the last call, taking the number already shown as the
    // place to go on from. This requires that both lists on the page were cleared before and that
    // the vectors only grow.
    const auto sync = [&] {
        for (int i = Stav->count(); i < static_cast<int>(stav.size()); ++i)
            Stav->addItem(Q(stav[i]));
        for (int i = Err->count(); i < static_cast<int>(err.size()); ++i)
            Err->addItem(Q(err[i]));
    };
    bool ok = false;
    {
        // No second command starts while the import lets the user's events through at its progress.
        struct TRun {
            TFEnHledAdo& W;
            explicit TRun(TFEnHledAdo& w) : W(w) {
                W.FImporting = true;
                W.TbMenu->setEnabled(false);
            }
            // Done in a destructor, so the menu comes back and the flag falls even when CtiVfk
            // throws; otherwise no further import could start in this window.
            ~TRun() {
                W.TbMenu->setEnabled(true);
                W.FImporting = false;
            }
        } run{*this};
        const platform::TLoopFrame frame;
        int32_t step = 0;
        const auto progress = [&](const std::string& text) {
            ProgText->setText(Q(text));
            // The bar shows that work goes on, not the share that is done. It climbs by 5 to 100
            // at step 20, and step 21 gives 105 % 101 = 4, from where it climbs again.
            ProgBar->setValue((step++ * 5) % 101);
            sync();
            platform::PumpEvents();
        };
        ok = CtiVfk(vfkFile, target, progress, blocks, mode, &err, &stav);
    }
    // Lines written after the last progress call would otherwise not appear in the lists.
    sync();
    ProgBar->setValue(ok ? 100 : 0);
    ProgText->clear();
    return ok;
}

// Started from showEvent by a timer of zero length, so the window is already on the screen. Events
// are pumped once more before the long import to let it be painted.
void TFEnHledAdo::ImportStartParam() {
    platform::PumpEvents();
    FLastVfk = StartParam;
    SetButtonsShown(false);
    SetButtonsShown(ImportVfk(StartParam, 0, VfkImportMode(StartParam)));
    Stav->setFocus();
    // The host is asked last, when the visible button shows that the import succeeded. The click
    // then opens the new database and exports all areas, just as if the user had pressed it.
    if (FHost.TakeAutoExpoVFKtoQYD && BtnVykresGP->isVisibleTo(this) && FHost.TakeAutoExpoVFKtoQYD())
        BtnVykresGP->click();
}

// The connection is closed by replacing the owned module with a new, empty one. The parcel model
// is detached first because its dataset is destroyed with the old module. FDm1 has a new value
// afterwards, so callers must not keep the old pointer.
void TFEnHledAdo::CloseConnection() {
    if (!FOwnDm1)
        return;
    ParModel->SetDataSet(nullptr);
    ZalozDm1();
}

void TFEnHledAdo::ImportStructVfk() {
    SetButtonsShown(false);
    TKnFileDialog d{"Import struktury NVF", "VFK", "*.VFK", "Výměnný formát ISKN  (*.vfk *.VFK)", FHost.DataPath};
    const std::optional<std::string> file = FHost.OpenFile ? FHost.OpenFile(d) : std::nullopt;
    if (!file)
        return;
    // The connection is released before the structure is read. Whether reading succeeds or throws,
    // the window closes at the end; an error goes to the host as a message.
    CloseConnection();
    Notebook1->setCurrentIndex(PageVfk);
    try {
        Stav->addItem(Q(CtiStrukturuVfk(*file)));
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
    close();
}

void TFEnHledAdo::ImportTYPPPD() {
    const std::optional<std::string> db = AskDatabase("Import obsahu číselníku TYPPPD");
    if (!db || !FDm1)
        return;
    // FDm1 is tested before this and used after it: the call may put a new module in its place,
    // but never leaves it null.
    CloseConnection();
    Notebook1->setCurrentIndex(PageVfk);
    try {
        FDm1->OpenDb(*db);
        DoOpen();
        const std::string file = VfkTYPPPDFile();
        // Thrown so that a missing folder is reported by the same catch as a database that fails
        // to open.
        if (file.empty())
            throw platform::Exception("Nelze vytvořit složku dat");
        if (!WriteVfkTYPPPD(*FDm1, file)) {
            if (FHost.Beep)
                FHost.Beep();
            if (FHost.Message)
                FHost.Message("Databáze " + *db + "\r" + "neobsahuje tabulku TYPPPD !");
        }
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
    CloseConnection();
    close();
}

// ---- opening a database --------------------------------------------------------------------------------

void TFEnHledAdo::OpenExisting() {
    if (const std::optional<std::string> db = AskDatabase("Datbaze KN"))
        OpenDatabase(*db);
}

void TFEnHledAdo::OpenNew() {
    // The new database bears the name of the last imported file with another extension: "obec.vfk"
    // gives "obec.sqlite" in the same folder.
    OpenDatabase(platform::ChangeFileExt(FLastVfk, ".sqlite"));
}

void TFEnHledAdo::OpenDatabase(const std::string& file) {
    if (!FDm1)
        return;
    Notebook1->setCurrentIndex(PageLV);
    // The grid lets go of the dataset before the module opens another file; RefreshBindings
    // attaches it again at the end of DoOpen. If opening throws, the grid stays empty and the host
    // shows the message.
    ParModel->SetDataSet(nullptr);
    try {
        FDm1->OpenDb(file);
        DoOpen();
        FDm1->Najizdej = true;
        // DoOpen changes the area before its TabEnter installs the callbacks of the parcel tab.
        // This second change runs with them in place, so the parcel groups and the description
        // follow the area as well.
        LbxKuKodClick();
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
}

// Fills the window from the module's database: title, area lists, filter menu and the first tab.
// Without an open database the lists are left empty and TabEnter returns early.
void TFEnHledAdo::DoOpen() {
    setWindowTitle(Q(FDm1 ? FDm1->FileName() : std::string()));
    std::vector<std::pair<QString, int32_t>> names, codes;
    if (FDm1 && FDm1->IsOpened()) {
        fnExportQYD->setEnabled(true);
        for (const TKnKatuzeItem& k : FDm1->KatuzeList) {
            names.emplace_back(Q(k.Name), k.Kod);
            codes.emplace_back(QString::number(k.Kod), k.Kod);
        }
    }
    // The two boxes are sorted differently, names by locale and codes as text, so the same area
    // can have a different index in each. They are matched by the area code carried as item data,
    // never by position.
    FillSorted(LbxKU, names, false);
    FillSorted(LbxKuKod, codes, true);
    if (LbxKU->count() > 0) {
        // The codes are collected in the sorted order of the box, because the index returned by
        // DefaultKuIndex is applied to that same box.
        std::vector<int32_t> listed;
        for (int i = 0; i < LbxKU->count(); ++i)
            listed.push_back(LbxKU->itemData(i).toInt());
        {
            const QSignalBlocker quiet(LbxKU);
            LbxKU->setCurrentIndex(DefaultKuIndex(*FDm1, listed));
        }
        LbxKUClick();
    }
    BuildFilterMenu();
    OvcNotebook1->setCurrentIndex(0);
    // setCurrentIndex reports a change only when another tab was current. With the first tab
    // already shown nothing would be set up for the new database, so both steps are called here
    // directly.
    TabLeave();
    TabEnter();
    RefreshBindings();
}

void TFEnHledAdo::BuildFilterMenu() {
    Filtr->clear();
    auto* group = new QActionGroup(Filtr); // group 10
    const auto add = [this, group](const QString& caption, int32_t tag) {
        QAction* a = Filtr->addAction(caption);
        a->setCheckable(true);
        // The filter chosen before survives a rebuild of the menu, since stFiltr is kept and the
        // entry with its tag is checked again. The action must be checkable before this has an
        // effect.
        a->setChecked(tag == stFiltr);
        a->setData(tag);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] {
            stFiltr = tag;
            if (fnVlastnici->isChecked())
                PisVlastniky();
        });
    };
    add(Q("Žádný filtr"), 0);
    add(Q("Nestavební"), 1);
    if (!FDm1 || !FDm1->DbKN || !FDm1->TableExists("drupoz"))
        return;
    platform::TDbStatement s = FDm1->DbKN->Prepare("Select kod,nazev from drupoz;");
    while (s.Step()) {
        const int32_t kod = static_cast<int32_t>(s.ColumnInt64(0));
        // The code is padded to two places so that the names line up: 2 gives "2 " and 10 gives
        // "10", each followed by a blank and the trimmed name.
        add(QString::asprintf("%-2d %s", kod, QString::fromStdString(s.ColumnText(1)).trimmed().toUtf8().constData()), kod);
    }
}

// ---- area --------------------------------------------------------------------------------------------

void TFEnHledAdo::SetKU_KOD(int32_t kod) {
    {
        // Both lists are marked as busy while they are set, so neither click handler can run
        // between the two changes. A code that is not listed gives index -1 and leaves both lists
        // without a choice. The guards end before AreaChange runs.
        const TListGuard a(LbxKU), b(LbxKuKod);
        LbxKU->setCurrentIndex(LbxKU->findData(kod));
        LbxKuKod->setCurrentIndex(LbxKuKod->findData(kod));
    }
    AreaChange();
}

bool TFEnHledAdo::KuListEmpty() const {
    return LbxKU->count() == 0;
}

// Sets the code list alone and does not change the area, unlike SetKU_KOD. An unknown code returns
// false and leaves the choice as it was.
bool TFEnHledAdo::SelectKuKod(int32_t kod) {
    const int i = LbxKuKod->findData(kod);
    if (i >= 0) {
        const QSignalBlocker quiet(LbxKuKod);
        LbxKuKod->setCurrentIndex(i);
    }
    return i >= 0;
}

// Lets go of the module without destroying it, for the case that its owner is about to. The grid
// is detached and the callbacks into this window are cleared while the pointer is still valid;
// after that the methods that test FDm1 do nothing.
void TFEnHledAdo::DropDm1() {
    ParModel->SetDataSet(nullptr);
    if (FDm1) {
        FDm1->FDsKUChange = nullptr;
        FDm1->FDsPARData1 = nullptr;
        FDm1->FDsOpSubChange = nullptr;
    }
    FDm1 = nullptr;
}

void TFEnHledAdo::LbxKUClick() {
    if (TListGuard::Busy(LbxKU))
        return;
    {
        const TListGuard guard(LbxKU);
        // With nothing chosen the first area is taken, so a filled list gives AreaChange a name to
        // work with. LbxKuKodClick instead returns without a change in that case.
        if (LbxKU->currentIndex() < 0 && LbxKU->count() > 0)
            LbxKU->setCurrentIndex(0);
        const QSignalBlocker quiet(LbxKuKod);
        LbxKuKod->setCurrentIndex(LbxKuKod->findData(LbxKU->currentData()));
    }
    AreaChange();
}

void TFEnHledAdo::LbxKuKodClick() {
    if (TListGuard::Busy(LbxKuKod) || LbxKuKod->currentIndex() < 0)
        return;
    {
        const TListGuard guard(LbxKuKod);
        const QSignalBlocker quiet(LbxKU);
        LbxKU->setCurrentIndex(LbxKU->findData(LbxKuKod->currentData()));
    }
    AreaChange();
}

void TFEnHledAdo::AreaChange() {
    if (!FDm1)
        return;
    ++FAreaChanges;
    // The module takes the area by name, not by code, so LbxKU must already show the right area:
    // LbxKuKodClick brings it into line before it calls here. Depending on the tab, this can call
    // back into DsKUChange.
    FDm1->SetKU_JMENO(LbxKU->currentText().toStdString());
    ShowParcels();
    if (FDm1->TPAR.Active())
        LabCount->setText(QString::number(FDm1->TPAR.RecordCount()));
}

void TFEnHledAdo::ShowParcels() {
    ParModel->Refresh();
    // The loop ends at the shorter of the model's columns and the width table, so it also holds
    // when the model has no dataset and no columns.
    for (int c = 0; c < ParModel->columnCount() && c < int(std::size(ParcelColumns)); ++c)
        SMDBGrid1->setColumnWidth(c, ParcelColumns[c].Width);
    const int row = ParModel->CurrentRow();
    if (row >= 0) {
        const QModelIndex at = ParModel->index(row, 0);
        {
            // Without the blocker the new current row would come back through currentRowChanged
            // and move the dataset that is just being shown.
            const QSignalBlocker quiet(SMDBGrid1->selectionModel());
            SMDBGrid1->setCurrentIndex(at);
        }
        // The view hears nothing of the blocked change: the found row is brought into sight and painted.
        SMDBGrid1->scrollTo(at);
        SMDBGrid1->viewport()->update();
    }
}

// Answers the module's change of area by rebuilding the two parcel group lists, the second
// depending on the first. TabEnter also calls it directly to fill them when the tab is entered.
void TFEnHledAdo::DsKUChange() {
    if (!FDm1 || FDm1->KATUZE_KOD.empty())
        return;
    ActKU = std::atoi(FDm1->KATUZE_KOD.c_str());
    std::vector<std::pair<QString, int32_t>> ze;
    for (const TKnGroupItem& i : ZeItems(FDm1->MiMaParC, ActKU))
        ze.emplace_back(Q(i.Text), i.Entry);
    FillSorted(CbxZE, ze, true);
    // Cleared before the test below, so an area without any group does not keep the entries of the
    // area shown before.
    CbxSK->clear();
    if (CbxZE->count() == 0)
        return;
    CbxZE->setCurrentIndex(0);
    CbxZEChange();
}

void TFEnHledAdo::CbxZEChange() {
    if (!FDm1)
        return;
    std::vector<std::pair<QString, int32_t>> sk;
    // The second list is made for the area in ActKU and the text chosen in CbxZE, so both must be
    // current; DsKUChange sets them in that order before calling here.
    for (const TKnGroupItem& i : SkItems(FDm1->MiMaParC, ActKU, CbxZE->currentText().toStdString()))
        sk.emplace_back(Q(i.Text), i.Entry);
    FillSorted(CbxSK, sk, true);
    LabSK->setText("SK=?");
    if (CbxSK->count() > 0)
        CbxSK->setCurrentIndex(SkIndex(CbxSK->count()));
    edSKChange();
}

// ---- tabs --------------------------------------------------------------------------------------------

bool TFEnHledAdo::TabLeave() {
    PanDole->setVisible(false);
    FrEd->EditDelete1->setShortcut({});
    DBNavigator1->setEnabled(false);
    LabCount->clear();
    if (!FDm1 || !FDm1->IsOpened())
        return false;
    // The model is detached before the table is closed, so the grid does not read from a closed
    // dataset.
    TelModel->SetDataSet(nullptr);
    FDm1->TTEL.Close();
    // The callbacks belong to the parcel tab. Left in place, every move in the module would go on
    // refilling its lists and description while another tab is shown.
    FDm1->FDsKUChange = nullptr;
    FDm1->FDsPARData1 = nullptr;
    FDm1->FDsOpSubChange = nullptr;
    WListBox = nullptr;
    DBNavigator1->setVisible(true);
    VyberVeQYD->setEnabled(false);
    ParcelyDoCSV->setEnabled(false);
    BtnZobraz1->setEnabled(false);
    BtnXY->setEnabled(false);
    BtnVypis->setVisible(false);
    TBsql->menuAction()->setVisible(false);
    fnPrehleLV->setVisible(false);
    SpButHledDB->setVisible(false);
    return true;
}

void TFEnHledAdo::TabEnter() {
    if (!FDm1 || !FDm1->IsOpened())
        return;
    const int tab = OvcNotebook1->currentIndex();
    // The parcel tab needs the parcel table, and tabs 1 to 4 need both the sheets and the parcels.
    // The query tab is not touched, so it remains when these tables are missing.
    OvcNotebook1->setTabVisible(0, FDm1->JeParT);
    for (int t = 1; t <= 4; ++t)
        OvcNotebook1->setTabVisible(t, FDm1->JeTelT && FDm1->JeParT);
    // The SQL menu, the result's find, filter and widths and the stored queries belong to tab 5.
    const bool sql = tab == 5;
    TBsql->menuAction()->setVisible(sql);
    TBsql->setEnabled(sql);
    for (QWidget* w : std::initializer_list<QWidget*>{SpButHledDB, LabHled, SpBtnSum, ChBxFiltr, ChBxAutoWidth})
        w->setVisible(sql);
    for (QMenu* m : {TBSqlVfk, TBSqlUziv})
        m->menuAction()->setVisible(sql && !m->isEmpty());
    fnPrehleLV->setVisible(tab == 0 && !FNeniQYD);
    if (tab >= 2 && tab <= 4)
        VlastnikEnter(tab);
    // Delete is bound to the editor's command only on the sheet tab, and TabLeave takes it away
    // again, so the key keeps its usual meaning elsewhere.
    if (tab == 1)
        FrEd->EditDelete1->setShortcut(QKeySequence::Delete);
    if (tab == 1 && FDm1->JeTelT) {
        // The sheets by number, only the number shown.
        platform::TDbTable& tel = FDm1->TTEL;
        {
            // The table is ordered, opened and its fields hidden in silence; the model is attached
            // after this block, so the grid first sees the finished state.
            const platform::TDisableControlsGuard quiet(tel);
            tel.IndexFieldNames = "CISLO_TEL";
            tel.Open();
            tel.First();
            for (int32_t f = 0; f < tel.FieldCount(); ++f)
                tel.SetFieldVisible(f, tel.Field(f).Name == "CISLO_TEL");
        }
        TelModel->SetDataSet(&tel);
        TelModel->SetTitles({{"CISLO_TEL", "LV"}});
        DBGrid2->setColumnWidth(0, 42);
    }
    if (sql) {
        PanDole->setVisible(true);
        DBNavigator1->setEnabled(true);
        StavVysledku();
    }
    if (tab != 0)
        return;
    if (!FDm1->JeParT) {
        LabCount->setText("Tabulka parcel nenalezena");
        return;
    }
    {
        const platform::TDisableControlsGuard quiet(FDm1->TPAR);
        FDm1->TPAR.IndexFieldNames = ParcelTableOrder;
        try {
            FDm1->TPAR.Open();
        } catch (const platform::Exception&) {
            // The order cannot be had: the database gets its standard indexes and the table its stored order.
            VytvorIndexyVfk(*FDm1->DbKN, nullptr);
            FDm1->TPAR.IndexFieldNames.clear();
            // If the table cannot be opened even in its stored order, the exception leaves this
            // method; when the call came from DoOpen, OpenDatabase or ImportTYPPPD reports it.
            FDm1->TPAR.Open();
        }
        FDm1->TPAR.First();
    }
    // Installed after TPAR is open and on its first record, so the preparation above does not call
    // them. For the same reason DsKUChange and PopisParcely are called by hand below.
    FDm1->FDsKUChange = [this](platform::TDbDataSet&) { DsKUChange(); };
    FDm1->FDsPARData1 = [this](platform::TDbDataSet&) {
        // The grid follows the dataset here, while the handler in BuildWorkPage works the other
        // way. Equal rows are left alone and the selection signals are blocked, so a move from one
        // side does not bounce back from the other.
        const int row = ParModel->CurrentRow();
        if (row >= 0 && row != SMDBGrid1->currentIndex().row()) {
            const QSignalBlocker quiet(SMDBGrid1->selectionModel());
            SMDBGrid1->setCurrentIndex(ParModel->index(row, 0));
        }
        PopisParcely();
        if (CBxSousedi->isChecked())
            UkazSousedy();
    };
    DBNavigator1->setEnabled(true);
    DsKUChange();
    PanDole->setVisible(true);
    BtnZobraz1->setEnabled(true);
    LabCount->setText(QString::number(FDm1->TPAR.RecordCount()));
    BtnVypis->setVisible(true);
    BtnVypis->setEnabled(FDm1->DgLink() != nullptr);
    PopisParcely();
}

// ---- drawing -----------------------------------------------------------------------------------------

void TFEnHledAdo::ExportQyd(bool allAreas) {
    if (!FDm1)
        return;
    bool isNumber = false;
    const int32_t ku = LbxKuKod->currentText().toInt(&isNumber);
    TOpenVfkDbRequest request{FDm1->FileName(), isNumber ? ku : 0};
    // The sign says how much to export: for the area code 601234, -601234 means all areas and
    // 601234 this one. A text that is not a number gives 0 in both cases.
    request.Ku = allAreas ? -request.Ku : request.Ku;
    // Read out beforehand because the request is moved in the same call that passes this number.
    // The window is closed before the host gets the message.
    const int64_t wParam = request.Ku;
    close();
    if (FHost.PostMain)
        FHost.PostMain(GDM_OPENVFKDB, wParam, std::move(request));
}

// ---- show --------------------------------------------------------------------------------------------

void TFEnHledAdo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without a work drawing the drawing operations stay off and the export's code lists are offered. A
    // work drawing gets its parcel list window; the owner tabs need personal data (the name tab also the
    // registry's owners).
    const bool drawing = !FNeniQYD;
    auto* poly = dynamic_cast<TGdsPoly*>(FOwn);
    // The list window is created once for each drawing and kept in it, so showing this dialog
    // again uses the same one.
    if (poly && !poly->FVybParCis && WorkGdsPorts().Windows) {
        poly->FVybParCis = WorkGdsPorts().Windows->NewWindow(TWinClass::TFVybParCis);
        if (auto* bound = dynamic_cast<TGdsBoundWindow*>(poly->FVybParCis.get()))
            bound->SetGDS(poly);
    }
    if (drawing && FDm1) {
        OvcNotebook1->setTabEnabled(2, FDm1->OsobData || FDm1->JeRuianOpSub);
        for (int tab : {3, 4})
            OvcNotebook1->setTabEnabled(tab, FDm1->OsobData);
    }
    StavVykresu();
    if (!drawing) {
        CBxSezParcel->setChecked(false);
        CBxSezParcel->setEnabled(false);
    } else if (PanVyber->isVisible()) {
        StavSeznamuParcel();
    }
    CiselnikyVfk->menuAction()->setVisible(FNeniQYD || !JeTarvo);
    fnPrehleLV->setVisible(drawing && OvcNotebook1->currentIndex() == 0);
    fnReimportVfk->setVisible(FHost.JeQYDMain && FHost.JeQYDMain());
    const std::string db = FDm1 ? FDm1->FileName() : std::string();
    setWindowTitle(FOwn ? QString::asprintf("%s - [%s]", db.c_str(), FOwn->SourceName().c_str()) : Q(db + " - [???]"));
    // The filter follows the fence the drawing has now.
    TGdsComplexElem* fence = FHost.GlobalFence ? FHost.GlobalFence() : nullptr;
    // A rectangular fence is handed over as its limits, a fence of another shape as the element
    // itself. A missing fence or one without vertices goes on as null. The window check box is
    // then enabled by the type the filter has arrived at.
    if (fence && fence->VertCount() > 0 && (fence->Stat() & fs_TypeMask) == fs_Rect) {
        const TDRect lim = fence->GetLimD();
        Filter.FenceSet(0, &lim, nullptr);
    } else {
        Filter.FenceChanged(fence && fence->VertCount() > 0 ? fence : nullptr);
    }
    ChBxOkno->setEnabled(Filter.OknoTyp != 0);
    NaplnSqlMenu();
    FSavePlace.reset();
    // The record must be noted before LbxKuKodClick below, because the change of area can move the
    // tables. RestorePlace returns to it once the window is shown; an old place was cleared first,
    // so it cannot be used by mistake.
    if (FDm1 && FDm1->TPAR.Active() && FDm1->TPAR.RecNo() >= 0)
        FSavePlace = FDm1->TPAR.RecNo();
    LbxKuKodClick();
    // A start file is imported only without a work drawing; otherwise the former place is
    // restored. Both wait for a timer of zero length, so they run after the show event has ended,
    // and not at all if the window is destroyed before that.
    if (FNeniQYD && !StartParam.empty()) {
        setWindowTitle(Q(StartParam));
        QTimer::singleShot(0, this, [this] { ImportStartParam(); });
    } else {
        QTimer::singleShot(0, this, [this] { RestorePlace(); });
    }
}

void TFEnHledAdo::RestorePlace() {
    // The place is taken out and cleared in one step, so it serves one showing. A place at or
    // beyond the record count, as after a change to a smaller table, is ignored.
    const std::optional<int32_t> place = std::exchange(FSavePlace, std::nullopt);
    if (!place || !FDm1 || !FDm1->QParT.Active() || !FDm1->TPAR.Active() || *place >= FDm1->TPAR.RecordCount())
        return;
    {
        const QSignalBlocker quiet(LbxKuKod);
        LbxKuKod->setCurrentIndex(LbxKuKod->findData(std::atoi(FDm1->KATUZE_KOD.c_str())));
    }
    FDm1->TPAR.MoveTo(*place);
    // A record number of TPAR need not fit QParT, which is a separate dataset, so the parcel is
    // found there by its ID. ShowParcels then brings the found row into sight.
    FDm1->QParT.Locate("ID", FDm1->TPAR.Fld("ID").Value());
    ShowParcels();
}

// Closing the window also hides it, so the placement is saved here in every case. The settings are
// changed in memory and reach the file only with UpdateFile.
void TFEnHledAdo::hideEvent(QHideEvent* event) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, PlacementSection);
        f.UpdateFile();
    }
    QDialog::hideEvent(event);
}

void TFEnHledAdo::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // FrEd is used without a test, so the page that creates it must be built before the first
    // resize; the constructor sets the size after all pages are made.
    FrEd->FrameResize();
}

void TFEnHledAdo::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The selection and the parcel list may have changed while another window was in front, so
    // both are read again when this one becomes active. The same event also comes on losing
    // activation, which isActiveWindow filters out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !FNeniQYD && isVisible()) {
        PocetVybranych();
        StavSeznamuParcel();
    }
    // The window is usually modal: minimising it minimises the whole application.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && isModal()) {
        TQtPlacementTarget target(this);
        target.MinimizeApplication();
    }
}

} // namespace tarvo
