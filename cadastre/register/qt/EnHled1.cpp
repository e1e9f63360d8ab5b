/*
 * Builds the search window over a cadastral register held in DM1 and carries what is found to the
 * map. Pages 0 to 4 look up parcels or owners as the user types: EnHledej runs on DM1's tables and
 * RefreshGrids shows where they stand. Page 5 runs SQL and page 6 the soil valuation; both fill
 * the one result table DM1.TbHl, after which ResultShown resets the grid, filter and buttons. From
 * there Zobraz, VyberVeQyd and PopisyQyd take parcels to the drawing. NastavZdroj has to come
 * before the first show, because showEvent does its one-time setup from FOwn. Selection, fence and
 * parcel list changes arrive through OnMessage.
 */
#include "cadastre/register/qt/EnHled1.h"
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/ResultFilterBar.h"

#include "cadastre/parcel/SelDbCol.h"
#include "shell/ShellMessages.h"       // GDM_SELECTIONDONE
#include "cadastre/register/DbParc1.h" // VyberVeQydRows, PopisyQydRows
#include "cadastre/register/DmEnDat.h"
#include "cadastre/register/EnHled1.h"
#include "cadastre/register/qt/DbParc1.h"    // DbParc1LabelDialog
#include "cadastre/register/qt/VybParCisN.h" // GDM_PARCELLISTCHANGED
#include "display/DgElem.h"                  // GDM_FENCESET, GDM_FENCECHANGED
#include "platform/Files.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "display/DGBroker.h"   // GDM_SELCLEARED
#include "display/DgData.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/qt/DataSetModel.h"
#include "printing/DataSetManager.h"
#include "foundation/qt/QtForms.h"
#include "platform/DataSetText.h"
#include "platform/Db.h" // QuoteDbName
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"     // GDM_CMD_LYXEDIT
#include "workdrawing/DWorkGds_Windows.h" // WorkNewWindow
#include "foundation/DbfUtil.h"           // TestPolozekDataSet
#include "platform/Path.h"
#include "store/DWorkObj_Repos.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QTextDocument>
#include <QCheckBox>
#include <QFormLayout>
#include <QDialogButtonBox>
#include <QShortcut>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace tarvo {

namespace fenhled1 {

// The constructor posts this to its own receiver alone. The value has to differ from the other
// messages in OnMessage, as they are cases of one switch.
constexpr uint32_t GDM_BONITYINIT = 3024;
// The caption is the state itself; no separate flag is kept. Changing the text of such a button
// therefore changes what Filtr passes to the query.
bool Plus(const QToolButton* b) {
    return b->text() == "+";
}

// Starts in the "+" state. The click that flips the caption is connected by the constructor, not
// here.
QToolButton* Toggle(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText("+");
    b->setToolTip("+/-");
    return b;
}

// A register table in a grid: the named fields of its visible records, with their titles.
class TEnTableModel : public QAbstractTableModel {
public:
    // Holds a reference to the table and bare pointers to the names, so the table must outlive the
    // model and the column texts must be literals or otherwise live as long.
    TEnTableModel(TEnTable& table, std::vector<std::pair<const char*, const char*>> columns, QObject* parent)
        : QAbstractTableModel(parent), FTable(table), FColumns(std::move(columns)) {}
    // The model keeps no copy of the rows and hears nothing from the table, so whoever moves or
    // narrows the table has to call this. The reset drops the view's selection, which is why
    // RefreshGrids selects the row again.
    void Refresh() {
        beginResetModel();
        endResetModel();
    }
    // A closed table counts as empty, so the grid can be bound before the register is opened.
    int rowCount(const QModelIndex& = {}) const override {
        return FTable.Active() ? FTable.RecordCount() : 0;
    }
    int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(FColumns.size()); }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole || !i.isValid())
            return {};
        return QString::fromStdString(FTable.RowString(i.row(), FColumns[size_t(i.column())].first));
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || o != Qt::Horizontal || section < 0 ||
            size_t(section) >= FColumns.size())
            return {};
        return QString::fromUtf8(FColumns[size_t(section)].second);
    }

private:
    TEnTable& FTable;
    std::vector<std::pair<const char*, const char*>> FColumns;
};

// The limit is on the number of characters, not on their kind: the owner name field uses the same
// helper with 40.
QLineEdit* Field(QWidget* parent, const char* name, int digits) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(digits);
    return e;
}

} // namespace fenhled1

using namespace fenhled1;

// The widgets are made first, then the signals connected, then the bus receiver registered, and
// the states are computed last, since the handlers and state methods use widgets from all over the
// window. The drawing is not known yet; it comes with NastavZdroj.
TFEnHled1::TFEnHled1(TGdsDbLink* link, TDmEn2& dm, QWidget* parent)
    : QDialog(parent, Qt::Window), DM1(dm), FDtm(NewSelDbCollItems()) {
    DbLink = link;
    setObjectName("FEnHled1");
    setWindowTitle("Hledej v databázi");
    resize(640, 420);
    auto* root = new QVBoxLayout(this);
    auto* ku = new QHBoxLayout;
    CbKuJmeno = new QComboBox(this);
    CbKuJmeno->setToolTip("Výběr KU jménem");
    CbKuPorCis = new QComboBox(this);
    CbKuPorCis->setToolTip("Výběr KU pořadím");
    CbKuIdent = new QComboBox(this);
    CbKuIdent->setToolTip("Výběr KU dle čísla ČSÚ");
    for (QComboBox* c : {CbKuJmeno, CbKuPorCis, CbKuIdent})
        ku->addWidget(c);
    root->addLayout(ku);

    PageControl1 = new QTabWidget(this);
    const auto page = [&](const char* caption, std::initializer_list<QWidget*> fields) {
        auto* p = new QWidget;
        auto* l = new QHBoxLayout(p);
        for (QWidget* w : fields) {
            w->setParent(p);
            l->addWidget(w);
        }
        l->addStretch(1);
        PageControl1->addTab(p, QString::fromUtf8(caption));
    };
    edSkup = Field(this, "edSkup", 1);
    edParc = Field(this, "edParc", 5);
    edpod = Field(this, "edpod", 3);
    edLvCis = Field(this, "edLvCis", 5);
    eCpCe = Field(this, "eCpCe", 6);
    Edit1 = Field(this, "Edit1", 40);
    edRcIco = Field(this, "edRcIco", 11);
    // The order in which pages are added fixes the indexes that ShowPage, RefreshGrids, Zobraz and
    // the F3 shortcut test: 0 to 2 are parcel pages, 3 and 4 owner pages, 5 the SQL page and 6 the
    // soil valuation. A page put in between would shift them all.
    page("Parcelní číslo", {edSkup, edParc, edpod});
    page("Lv.čís", {edLvCis});
    page("ČP , ČE", {eCpCe});
    page("Vlastník", {Edit1});
    page("RČ , IČO", {edRcIco});
    auto* sqlPage = new QWidget;
    auto* sl = new QVBoxLayout(sqlPage);
    SqlEdit = new QPlainTextEdit(sqlPage);
    SqlEdit->setObjectName("SqlEdit");
    SqlEdit->setMaximumHeight(110);
    auto* sqlBar = new QToolBar(sqlPage);
    acSpustit = sqlBar->addAction("Spustit SQL");
    acVlastnici = sqlBar->addAction("Vlastníci");
    CbFiltr = new QComboBox(sqlPage);
    CbFiltr->addItems({"Žádný filtr", "Jen stavební", "Nestavební"});
    CbSort = new QComboBox(sqlPage);
    CbSort->addItems({"Název", "LV", "PARCIS"});
    sqlBar->addWidget(CbFiltr);
    sqlBar->addWidget(CbSort);
    acSpustit->setShortcut(QKeySequence("Ctrl+F9"));
    fnSqlRead = sqlBar->addAction("Načíst SQL");
    fnSqlSave = sqlBar->addAction("Uložit SQL");
    auto* filterRow = new QToolBar(sqlPage);
    CbxOkno = new QCheckBox("Okno", sqlPage);
    CbxOkno->setObjectName("CbxOkno");
    CbxOkno->setToolTip("Povoluje filtrování dotazu oknem ");
    TBvyberOkno = Toggle(sqlPage, "TBvyberOkno");
    CBxSezParcel = new QCheckBox(sqlPage);
    CBxSezParcel->setObjectName("CBxSezParcel");
    CBxSezParcel->setToolTip("Povoluje filtrování dotazu seznamem parcel");
    TBSeznam = Toggle(sqlPage, "TBSeznam");
    LabSezPC = new QLabel("(0)", sqlPage);
    CBxDleSezParc = new QCheckBox(" dle seznamu", sqlPage);
    CBxDleSezParc->setObjectName("CBxDleSezParc");
    CBxDleSezParc->setToolTip("Seřadí parcely dle pořadí v seznamu parcel");
    for (QWidget* w : std::initializer_list<QWidget*>{CbxOkno, TBvyberOkno, CBxSezParcel, TBSeznam, LabSezPC,
                                                      CBxDleSezParc})
        filterRow->addWidget(w);
    sl->addWidget(SqlEdit);
    sl->addWidget(sqlBar);
    sl->addWidget(filterRow);
    PageControl1->addTab(sqlPage, "Výběr");
    auto* bonPage = new QWidget;
    auto* bl = new QHBoxLayout(bonPage);
    edBonLV1 = Field(bonPage, "edBonLV1", 5);
    edBonLV2 = Field(bonPage, "edBonLV2", 5);
    edBonLV1->setText("10001");
    edBonLV2->setText("10001");
    RbBon0 = new QRadioButton("Bonitované parcely s cenami", bonPage);
    RbBon1 = new QRadioButton("Všechny parcely (cena neuvedena)", bonPage);
    LabBon = new QLabel(bonPage);
    auto* bonBtn = new QToolButton(bonPage);
    acBonity = new QAction("Spustit", this);
    bonBtn->setDefaultAction(acBonity);
    for (QWidget* w :
         std::initializer_list<QWidget*>{new QLabel("LV od", bonPage), edBonLV1, new QLabel("do", bonPage),
                                         edBonLV2, RbBon0, RbBon1, bonBtn, LabBon})
        bl->addWidget(w);
    bl->addStretch(1);
    PageControl1->addTab(bonPage, "Bonity");
    root->addWidget(PageControl1);

    DBGridParc = new QTableView(this);
    DBGridParc->setObjectName("DBGridParc");
    // The first text of a pair is the field name read from the table, the second the title shown,
    // so a title can be changed freely but a name has to match the register.
    FParcModel = new TEnTableModel(DM1.DbPaH,
                                   {{"PARSKUP", "Skup"},
                                    {"PARCIS", "Číslo"},
                                    {"PARPOD", "Podlomení"},
                                    {"PARDIL", "Díl"},
                                    {"LVCIS", "Číslo LV"},
                                    {"CPCE", "Čp.,Če."},
                                    {"VYMERA", "Výměra"},
                                    {"DRUHPOZ", "Kultura"},
                                    {"NEMVYUZ", "Využití"},
                                    {"ELCIS", "ELCIS"},
                                    {"VLVZTAH", "Vl.vztah"},
                                    {"MAPA", "Mapa"},
                                    {"PPOLVZ", "Pol.výk.změn"}},
                                   this);
    DBGridParc->setModel(FParcModel);
    auto* owners = new QWidget(this);
    auto* ol = new QHBoxLayout(owners);
    ol->setContentsMargins(0, 0, 0, 0);
    DBGridOwn = new QTableView(owners);
    DBGridOwn->setObjectName("DBGridOwn");
    FOwnModel = new TEnTableModel(DM1.DbObOrgH, {{"IDENT", "IDENT"}, {"NAZEV", "NAZEV"}}, this);
    DBGridOwn->setModel(FOwnModel);
    LbParc = new QListWidget(owners);
    LbParc->setObjectName("LbParc");
    ol->addWidget(DBGridOwn, 2);
    ol->addWidget(LbParc, 1);
    DBGrid3 = new QTableView(this);
    FilterBar = new TResultFilterBar(this, *DBGrid3,
                                     [this](int c, const QString& t) { SetFiltr(c, t.toStdString()); });
    DBGrid3->setObjectName("DBGrid3");
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FResultModel = new TDataSetModel(this);
    // The model is bound once to the address of TbHl. Each query refills the same object, so a
    // Refresh is enough afterwards, and Free has to unbind it.
    FResultModel->SetDataSet(&DM1.TbHl);
    DBGrid3->setModel(FResultModel);
    for (QTableView* g : {DBGridParc, DBGridOwn, DBGrid3}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    root->addWidget(DBGridParc, 1);
    root->addWidget(owners, 1);
    root->addWidget(FilterBar);
    root->addWidget(DBGrid3, 1);

    auto* bar = new QToolBar(this);
    PanDole = new QLabel(this);
    BtnZobraz1 = new QToolButton(this);
    BtnZobraz1->setText("Zobraz");
    fnSelCentr = new QAction("Seznam parcel", this);
    TBVyberTyp = new QToolButton(this);
    // The caption is again the state: VyberVeQyd passes on whether it reads "+".
    TBVyberTyp->setText("+");
    TBVyberTyp->setToolTip("+/-");
    fnVyberVeQYD = new QAction("Vyber ve QYD", this);
    fnPopisyQYD = new QAction("Popisy QYD", this);
    LabSel = new QLabel("(0)", this);
    SpButHledDB = new QToolButton(this);
    SpButHledDB->setObjectName("SpButHledDB");
    SpButHledDB->setText("Hledej");
    SpButHledDB->setToolTip("Hledej ve výsledku dotazu (F3 další )");
    LabHled = new QLabel(this);
    LabHled->setObjectName("LabHled");
    ChBxFiltr = new QCheckBox("Filtrovat", this);
    ChBxFiltr->setObjectName("ChBxFiltr");
    bar->addWidget(PanDole);
    bar->addWidget(SpButHledDB);
    bar->addWidget(LabHled);
    bar->addWidget(ChBxFiltr);
    bar->addWidget(BtnZobraz1);
    bar->addAction(fnSelCentr);
    bar->addWidget(TBVyberTyp);
    bar->addAction(fnVyberVeQYD);
    bar->addWidget(LabSel);
    bar->addAction(fnPopisyQYD);
    root->addWidget(bar);

    // currentTextChanged also fires when code fills or sets a box, so VyberKu relies on Najizdim
    // to tell the user's choice from the window's own updates. The box number tells VyberKu how to
    // read the text.
    const auto onBox = [this](QComboBox* c, int box) {
        connect(c, &QComboBox::currentTextChanged, this,
                [this, box](const QString& t) { VyberKu(box, t.toStdString()); });
    };
    onBox(CbKuJmeno, 0);
    onBox(CbKuPorCis, 1);
    onBox(CbKuIdent, 2);
    // textEdited fires for typing but not for setText, so the arrow keys in eventFilter can
    // rewrite the fields without starting a new search. The values are collected at each keystroke
    // and include the fields before: with group 2 and number 154, typing 3 in edpod sends "2",
    // "154", "3".
    const auto search = [this](QLineEdit* e, TEnHledPole pole,
                               std::function<std::vector<std::string>()> values) {
        connect(e, &QLineEdit::textEdited, this, [this, pole, values] {
            EnHledej(DM1, pole, values());
            RefreshGrids();
        });
    };
    // The lambdas that use this run after the constructor has returned, so they must capture it by
    // value, as [=, this] does; a reference would dangle.
    const auto t = [](QLineEdit* e) { return e->text().trimmed().toStdString(); };
    search(edSkup, TEnHledPole::Skup, [=, this] { return std::vector<std::string>{t(edSkup)}; });
    search(edParc, TEnHledPole::Parc, [=, this] { return std::vector<std::string>{t(edSkup), t(edParc)}; });
    search(edpod, TEnHledPole::Pod, [=, this] {
        return std::vector<std::string>{t(edSkup), t(edParc), t(edpod)};
    });
    search(edLvCis, TEnHledPole::LvCis, [=, this] { return std::vector<std::string>{t(edLvCis)}; });
    search(eCpCe, TEnHledPole::CpCe, [=, this] { return std::vector<std::string>{t(eCpCe)}; });
    search(Edit1, TEnHledPole::Nazev, [=, this] { return std::vector<std::string>{t(Edit1)}; });
    search(edRcIco, TEnHledPole::RcIco, [=, this] { return std::vector<std::string>{t(edRcIco)}; });
    // Just these two fields get the arrow-key stepping of eventFilter.
    for (QLineEdit* e : {edSkup, edParc})
        e->installEventFilter(this);
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    fnGridVzhled = menu->addAction("Vzhled výsledku");
    fnGridTisk = menu->addAction("Tisk výsledku");
    QMenu* exp = menu->addMenu("Export výsledku");
    // Nothing is asked while no result is open, and an empty file name means the dialog was
    // cancelled. SaveDialog is looked up when the action runs, so it can be assigned further down
    // and replaced later.
    const auto exportAs = [this](const char* title, const char* filter,
                                 std::function<void(const std::string&)> write) {
        if (!DM1.TbHl.Active())
            return;
        const std::string f = SaveDialog(title, filter);
        if (!f.empty())
            write(f);
    };
    connect(exp->addAction("CSV se záhlavím"), &QAction::triggered, this, [=, this] {
        exportAs("Export CSV", "CSV (*.CSV);;XLS (*.XLS);;*.* (*)",
                 [this](const std::string& f) { DataSetManager().ExportCSV(DM1.TbHl, f, true, '"', ';'); });
    });
    connect(exp->addAction("CSV bez záhlaví"), &QAction::triggered, this, [=, this] {
        exportAs("Export CSV", "CSV (*.CSV);;XLS (*.XLS);;*.* (*)",
                 [this](const std::string& f) { DataSetManager().ExportCSV(DM1.TbHl, f, false, '"', ';'); });
    });
    connect(exp->addAction("Html"), &QAction::triggered, this, [=, this] {
        exportAs("Export Html", "Html (*.html)",
                 [this](const std::string& f) { DataSetManager().ExportHTML(DM1.TbHl, f, true); });
    });
    connect(exp->addAction("DBF"), &QAction::triggered, this, [=, this] {
        exportAs("Export Dbase DBF", "DBF (*.DBF)",
                 [this](const std::string& f) { DataSetManager().ExportDBF(DM1.TbHl, f); });
    });
    // The list is taken before the Excel action is added, so that one stays out of ExportActions.
    // ResultShown enables it separately, because it also needs an Excel writer in the output port.
    for (QAction* a : exp->actions())
        ExportActions.push_back(a);
    fnGridToExcel = exp->addAction("Excel");
    connect(fnGridTisk, &QAction::triggered, this, [this] { TiskVysledku(); });
    connect(fnGridVzhled, &QAction::triggered, this, [this] {
        // The look may change how the columns are shown, so the model is reset first and the
        // widths are then applied to the columns as they now stand.
        ShowResultLook(DM1.TbHl);
        FResultModel->Refresh();
        ApplyDisplayWidths(*DBGrid3, *FResultModel);
    });
    connect(fnGridToExcel, &QAction::triggered, this, [=, this] {
        // The writer is copied into the inner lambda, so the export does not depend on the
        // reference into the port. Without a writer no file is asked for.
        if (const auto& excel = ResultOutputPort().Excel)
            exportAs("Export Excel XLS", "XLS (*.XLS)",
                     [this, excel](const std::string& f) { excel(DM1.TbHl, f); });
    });
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(DBGrid3->viewport()->mapToGlobal(p)); });
    // Cancelling and accepting without a file both give an empty string, which exportAs takes as
    // "do not export".
    SaveDialog = [this](const char* title, const char* filter) {
        TCzechFileDialog d(this, QString::fromUtf8(title), QString::fromStdString(FilesCtx().DataDir),
                           QString::fromUtf8(filter));
        d.setAcceptMode(QFileDialog::AcceptSave);
        return ExecDialog(d) == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? d.selectedFiles().front().toStdString()
                   : std::string();
    };
    connect(DBGridOwn, &QTableView::clicked, this,
            [this](const QModelIndex& i) { DM1.DbObOrgH.MoveToRow(i.row()); });
    // A click in the grid does not move the table by itself. Zobraz reads the key fields from the
    // table's current row, so the clicked row has to be carried over to it.
    connect(DBGridParc, &QTableView::clicked, this,
            [this](const QModelIndex& i) { DM1.DbPaH.MoveToRow(i.row()); });
    // The first click of a double click has already moved the table through the connection above,
    // so Zobraz finds the right parcel.
    connect(DBGridParc, &QTableView::doubleClicked, this, [this] { Zobraz(); });
    connect(LbParc, &QListWidget::itemDoubleClicked, this, [this] { Zobraz(); });
    // Connected after the pages are added: the first addTab makes a page current and would
    // otherwise call ShowPage before the grids and buttons exist.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { ShowPage(i); });
    connect(acSpustit, &QAction::triggered, this, [this] { SpustitSql(); });
    connect(acVlastnici, &QAction::triggered, this, [this] {
        std::string text;
        // The filter index goes in counted from 0 and the sort index counted from 1, so "Název" is
        // passed as 1 and "PARCIS" as 3. The lines are only put in the editor; the user still has
        // to run them.
        for (const std::string& l :
             OwnersQueryLines(DM1, CbFiltr->currentIndex(), CbSort->currentIndex() + 1))
            text += l + "\n";
        SqlEdit->setPlainText(QString::fromStdString(text));
    });
    connect(acBonity, &QAction::triggered, this, [this] { SpustitBonity(); });
    for (QToolButton* b : {TBvyberOkno, TBSeznam})
        connect(b, &QToolButton::clicked, this, [this, b] {
            b->setText(Plus(b) ? "-" : "+");
            ToggleStates();
        });
    connect(CBxSezParcel, &QCheckBox::toggled, this, [this] { ToggleStates(); });
    connect(SpButHledDB, &QToolButton::clicked, this, [this] { HledejVeVysledku(false); });
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // F3 is a shortcut of the whole window, hence the test of the page and of the button, which
    // ResultShown enables when the result has rows.
    connect(f3, &QShortcut::activated, this, [this] {
        if (PageControl1->currentIndex() == 5 && SpButHledDB->isEnabled())
            HledejVeVysledku(true);
    });
    // Ticking the box only shows the bar. Unticking clears the texts and the stored filters, then
    // runs Filtruj with the empty list, so the count follows the unfiltered result and no hidden
    // filter stays in force.
    connect(ChBxFiltr, &QCheckBox::toggled, this, [this](bool on) {
        FilterBar->setVisible(on);
        if (on)
            return;
        FilterBar->ClearTexts();
        FFilters.clear();
        PanDole->setText(QString::number(FilterBar->Filtruj(DM1.TbHl, FFilters)));
    });
    connect(fnSqlRead, &QAction::triggered, this, [this] {
        const QString f = OpenFileNameCz(
            this, "Dotaz SQL", QString::fromStdString(FSqlFile.empty() ? FilesCtx().DataDir : FSqlFile),
            "Dotaz SQL (*.SQL)");
        if (f.isEmpty())
            return;
        // The last opened query is where both SQL dialogs start; until one is opened they start in
        // the data folder.
        FSqlFile = f.toStdString();
        // The text is decoded as UTF-8 to match the saving action, where toStdString produces
        // UTF-8.
        SqlEdit->setPlainText(QString::fromUtf8(platform::ReadWholeFile(FSqlFile)));
    });
    connect(fnSqlSave, &QAction::triggered, this, [this] {
        TCzechFileDialog d(this, "Dotaz SQL",
                           QString::fromStdString(FSqlFile.empty() ? FilesCtx().DataDir : FSqlFile),
                           "Dotaz SQL (*.SQL)");
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setDefaultSuffix("SQL");
        if (ExecDialog(d) == QDialog::Accepted && !d.selectedFiles().isEmpty())
            platform::WriteFileAtomic(d.selectedFiles().front().toStdString(),
                                      SqlEdit->toPlainText().toStdString());
    });
    auto* editMenu = new QMenu(SqlEdit);
    // The action is added to the editor as well as to the menu, and its shortcut has widget
    // context, so keys such as copy and paste act only while the editor has the focus and stay
    // free for the other fields.
    const auto editAction = [&](const char* caption, QKeySequence key, void (QPlainTextEdit::*slot)()) {
        QAction* a = editMenu->addAction(QString::fromUtf8(caption));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        SqlEdit->addAction(a);
        connect(a, &QAction::triggered, SqlEdit, slot);
        return a;
    };
    fnUndo = editAction("&Zpět", QKeySequence(Qt::ALT | Qt::Key_Backspace), &QPlainTextEdit::undo);
    fnRedo =
        editAction("Opakovat", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace), &QPlainTextEdit::redo);
    fnCut = editAction("Vyjmout", QKeySequence::Cut, &QPlainTextEdit::cut);
    fnCopy = editAction("Kopírovat", QKeySequence::Copy, &QPlainTextEdit::copy);
    fnPaste = editAction("Vložit", QKeySequence::Paste, &QPlainTextEdit::paste);
    fnSelectAll = editAction("Vybrat vše", QKeySequence::SelectAll, &QPlainTextEdit::selectAll);
    fnSqlClear = editAction("Vymazat SQL", {}, &QPlainTextEdit::clear);
    editMenu->addSeparator();
    for (QAction* a : {fnSqlRead, fnSqlSave, acSpustit})
        editMenu->addAction(a);
    SqlEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SqlEdit, &QWidget::customContextMenuRequested, this, [this, editMenu](const QPoint& at) {
        // The clipboard can change without any signal from the editor, so the states are computed
        // again just before the menu opens.
        StavEditoru();
        editMenu->popup(SqlEdit->mapToGlobal(at));
    });
    for (auto signal : {&QPlainTextEdit::textChanged, &QPlainTextEdit::selectionChanged})
        connect(SqlEdit, signal, this, [this] { StavEditoru(); });
    // These two signals carry a bool and the two above carry nothing. Their pointer types differ,
    // so one initializer list cannot hold all four.
    for (auto signal : {&QPlainTextEdit::undoAvailable, &QPlainTextEdit::redoAvailable})
        connect(SqlEdit, signal, this, [this] { StavEditoru(); });
    // Item 0 stands for all fields and gives an empty field name. The other items are shifted by
    // one against the grid: item 3 is grid column 2, which FieldOf turns into the dataset field
    // whose name is returned. Cancelling gives nullopt.
    FindDialog = [](TFEnHled1& w) -> std::optional<std::pair<std::string, std::string>> {
        QDialog dlg(&w);
        dlg.setWindowTitle("Vyhledání záznamu");
        auto* form = new QFormLayout(&dlg);
        auto* field = new QComboBox(&dlg);
        field->addItem("Všude");
        for (int c = 0; c < w.FResultModel->columnCount(); ++c)
            field->addItem(w.FResultModel->headerData(c, Qt::Horizontal).toString());
        auto* text = new QLineEdit(&dlg);
        form->addRow("Pole", field);
        form->addRow("Hodnota", text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        form->addRow(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        if (ExecDialog(dlg) != QDialog::Accepted)
            return std::nullopt;
        const int f = field->currentIndex() > 0 ? w.FResultModel->FieldOf(field->currentIndex() - 1) : -1;
        return std::make_pair(text->text().toStdString(), f < 0 ? std::string() : w.DM1.TbHl.Field(f).Name);
    };
    connect(BtnZobraz1, &QToolButton::clicked, this, [this] { Zobraz(); });
    connect(TBVyberTyp, &QToolButton::clicked, this,
            [this] { TBVyberTyp->setText(TBVyberTyp->text() == "+" ? "-" : "+"); });
    connect(fnVyberVeQYD, &QAction::triggered, this, [this] { VyberVeQyd(); });
    connect(fnPopisyQYD, &QAction::triggered, this, [this] { PopisyQyd(); });
    connect(fnSelCentr, &QAction::triggered, this, [this] {
        platform::TMessageBus& bus = platform::MessageBus();
        if (bus.MainWindow())
            bus.Post(bus.MainWindow(), GDM_CMD_LYXEDIT, CmdSeznamParcel, FOwn);
    });
    // An unbound dialog, a cancelled one and one accepted without items all give false, and
    // PopisyQyd then labels nothing.
    LabelDialog = [](TFEnHled1& w, TMemRec& items, TSelDbCollPar& par) {
        const TDbParc1LabelDialog& d = DbParc1LabelDialog();
        return d && d(&w, w.DM1.TbHl, w.FOwn, items, par) && items.Count() > 0;
    };
    ShowError = [this](const std::string& text) {
        ExecWarning(this, QString::fromStdString(text));
    };
    // Registered only now, when the widgets that OnMessage touches exist. Free and the destructor
    // both end the registration, since the lambda holds this.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    ReadWindowPlacement(*this, "EnHled1", {fpState, fpSize, fpLocation});
    // The soil-valuation page is set up once the window exists.
    platform::MessageBus().Post(FReceiver, GDM_BONITYINIT);
    ResultShown();
    StavEditoru();
    // Page 0 is already current, so no currentChanged will come; the call sets the visible grids
    // and heights by hand.
    ShowPage(0);
}

TFEnHled1::~TFEnHled1() {
    platform::MessageBus().Unregister(FReceiver);
}

// The object lives on until the event loop handles deleteLater. Until then FFreed makes GetParTel
// answer false without touching DM1, no bus message arrives, and the grid is cut off from TbHl.
// Hiding a visible window still runs hideEvent, so its placement is saved.
void TFEnHled1::Free() {
    FFreed = true;
    platform::MessageBus().Unregister(FReceiver);
    FReceiver = 0;
    FResultModel->SetDataSet(nullptr);
    hide();
    deleteLater();
}

void TFEnHled1::NastavZdroj(TGDSource* Value) {
    FOwn = Value;
    // True for no source at all as well as for a source that is not a TGdsPoly. Either way the
    // parcel list and the selection count are treated as empty.
    FNeniQYD = dynamic_cast<TGdsPoly*>(Value) == nullptr;
}

// Zero is returned both for a parcel that is not found and for one whose area is zero; a caller
// that has to tell them apart needs GetParTel.
int32_t TFEnHled1::GetDbArea(const TCentrIndex2* pc) {
    TParTelInfo t;
    return GetParTel(pc, t) ? t.Vymera : 0;
}

// Splits the packed index into its parts, packs them again in the form GotoCentrCislo searches by,
// and copies the fields of the found row. Value is reset first, so after false it holds defaults
// and nothing from an earlier call.
bool TFEnHled1::GetParTel(const TCentrIndex2* pc, TParTelInfo& Value) {
    Value = TParTelInfo{};
    if (FFreed || !pc)
        return false;
    uint16_t flags = 0;
    int32_t ku = 0, cis = 0, pod = 0, kuP = 0;
    uint8_t typ = 0, dil = 0;
    CentrIndexToParts(*pc, flags, ku, typ, dil, cis, pod, kuP);
    TCentrCisloX x;
    x.CflagX = static_cast<uint16_t>(pc->ccN.Cflag4);
    x.PSkN = typ;
    // The number is split by 65535, not 65536: 154 gives 0 and 154, 70000 gives 1 and 4465.
    // Anything that joins the two parts again has to multiply by the same 65535.
    x.PCi_ = static_cast<uint8_t>(cis / 65535);
    x.PCi = static_cast<uint16_t>(cis % 65535);
    // The subnumber and the part share one value, the part in the last decimal digit: subnumber 3
    // with part 2 gives 32.
    x.PPo = static_cast<uint16_t>(pod * 10 + dil);
    if (!DM1.GotoCentrCislo(x, ku, kuP, true))
        return false;
    // No identifiers are read from the register here, so they are marked with -1. The other values
    // come from the current row of DBpa, so nothing may move that table between the search and
    // these reads.
    Value.ID = Value.Tel_ID = Value.Bud_ID = -1;
    Value.LV = static_cast<int32_t>(DM1.DBpa.AsInteger("LVCIS"));
    Value.Kvalita = static_cast<int32_t>(DM1.DBpa.AsInteger("KVALITA"));
    Value.Vymera = static_cast<int32_t>(DM1.DBpa.AsInteger("VYMERA"));
    Value.DruPoz = static_cast<int32_t>(DM1.DBpa.AsInteger("DRUHPOZ"));
    Value.NemVyuz = static_cast<int32_t>(DM1.DBpa.AsInteger("NEMVYUZ"));
    return true;
}

// Rebuilds the parcel list of the current owner. The button is turned off first and comes back
// only with at least one line, and the first line is made current, because Zobraz needs a current
// item on the owner pages.
void TFEnHled1::ChangeObOrg(TDmEn2&) {
    BtnZobraz1->setEnabled(false);
    LbParc->clear();
    for (const std::string& l : EnOwnerParcels(DM1))
        LbParc->addItem(QString::fromStdString(l));
    if (LbParc->count() > 0) {
        LbParc->setCurrentRow(0);
        BtnZobraz1->setEnabled(true);
    }
    static_cast<TEnTableModel*>(FParcModel)->Refresh();
}

// After the territories change the boxes are filled silently, so the first one has to be chosen
// here explicitly. With no territories the previous choice is left alone.
void TFEnHled1::ChangeKatal(TDmEn2&) {
    FillBoxes();
    if (CbKuJmeno->count() > 0)
        VyberKu(0, CbKuJmeno->itemText(0).toStdString());
}

void TFEnHled1::FillBoxes() {
    const TEnKuBoxes b = EnKuBoxes(DM1);
    // Clearing a box and adding its first item both change its current text. Without the flag
    // VyberKu would pick a territory in the middle of the filling.
    Najizdim = true;
    const auto fill = [](QComboBox* c, const std::vector<std::string>& items) {
        c->clear();
        for (const std::string& s : items)
            c->addItem(QString::fromStdString(s));
    };
    fill(CbKuJmeno, b.Names);
    fill(CbKuPorCis, b.PorCis);
    fill(CbKuIdent, b.Idents);
    Najizdim = false;
}

// Brings all three boxes, the caption and the grids to the territory DM1 now holds. The flag keeps
// the setCurrentText calls from coming back through VyberKu, which itself ends by calling this
// method. It is a plain bool cleared at the end, so guarded sections must not be nested.
void TFEnHled1::ChangePorCis(TDmEn2&) {
    Najizdim = true;
    CbKuJmeno->setCurrentText(QString::fromStdString(DM1.KuNaz));
    CbKuPorCis->setCurrentText(QString::fromStdString(DM1.KuPorc));
    CbKuIdent->setCurrentText(QString::fromStdString(DM1.KuKod));
    Najizdim = false;
    Caption();
    RefreshGrids();
}

void TFEnHled1::VyberKu(int box, const std::string& text) {
    if (Najizdim)
        return;
    // Whatever box was used, its text is turned into the territory's order number, by name for box
    // 0, directly for box 1 and by identifier for box 2. A result of zero or less means no such
    // territory and changes nothing.
    const int32_t n = box == 0   ? PorCisOfName(DM1, text)
                      : box == 1 ? PorCisOfText(text)
                                 : PorCisOfIdent(DM1, text);
    if (n <= 0)
        return;
    // A TEn_Link0 is told of the choice itself; with another link, or none, the cast gives null
    // and DM1 is set directly. ChangePorCis then updates the window in both cases.
    if (auto* link = dynamic_cast<TEn_Link0*>(DbLink))
        link->SetPorCis(n);
    else
        DM1.SetPorCis(n);
    ChangePorCis(DM1);
}

void TFEnHled1::Caption() {
    const std::string file = FOwn ? platform::ExtractFileName(FOwn->SourceName()) : std::string();
    setWindowTitle(
        QString::fromStdString("Hledej parcelu KU=" + DM1.KuNaz + "  (" + DM1.KuPorc + ") - " + file));
}

// Both models are reset, which clears the selections, so the table's current row is selected again
// in the grid of the current page. A negative row means there is none to select.
void TFEnHled1::RefreshGrids() {
    static_cast<TEnTableModel*>(FParcModel)->Refresh();
    static_cast<TEnTableModel*>(FOwnModel)->Refresh();
    const int page = PageControl1->currentIndex();
    TEnTable& t = page == 3 || page == 4 ? DM1.DbObOrgH : DM1.DbPaH;
    QTableView* grid = page == 3 || page == 4 ? DBGridOwn : DBGridParc;
    if (t.Row() >= 0)
        grid->selectRow(t.Row());
    // On the two result pages the label holds the count of TbHl, which must not be overwritten
    // with that of a register table.
    if (page <= 4)
        PanDole->setText(QString::number(t.Active() ? t.RecordCount() : 0));
}

// Sets up grids, buttons and tab height for a page. Pages 5 and 6 share the result grid, but
// finding and filtering belong to page 5 alone. The search pages get a fixed small height plus the
// tab bar, leaving the room to the grid, while a result page may grow.
void TFEnHled1::ShowPage(int index) {
    const bool parcels = index <= 2, owners = index == 3 || index == 4, result = index >= 5;
    DBGridParc->setVisible(parcels);
    DBGridOwn->parentWidget()->setVisible(owners);
    DBGrid3->setVisible(result);
    PageControl1->setMaximumHeight(index == 2 ? 84 + PageControl1->tabBar()->height()
                                   : result   ? QWIDGETSIZE_MAX
                                              : 64 + PageControl1->tabBar()->height());
    // Lifts any range left on the parcel table, so the parcel pages work on the whole table.
    if (parcels)
        DM1.DbPaH.CancelRange();
    BtnZobraz1->setEnabled(parcels  ? DM1.DbPaH.Active()
                           : owners ? LbParc->count() > 0
                                    : DM1.TbHl.Active() && DM1.TbHl.RecordCount() > 0);
    if (result)
        PanDole->setText(QString::number(DM1.TbHl.Active() ? DM1.TbHl.RecordCount() : 0));
    const bool rows = DM1.TbHl.Active() && DM1.TbHl.RecordCount() > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{SpButHledDB, LabHled, ChBxFiltr})
        w->setVisible(index == 5 && rows);
    FilterBar->setVisible(index == 5 && rows && ChBxFiltr->isChecked());
    // Comes last, so that its selection and count apply to the table after the range was lifted.
    RefreshGrids();
}

// Sorting by the parcel list is offered only while the list filters the query and its toggle reads
// "+". Filtr depends on this visibility, so hiding the box also switches the sorting off even if
// it stays ticked.
void TFEnHled1::ToggleStates() {
    CBxDleSezParc->setVisible(CBxSezParcel->isChecked() && Plus(TBSeznam));
}

// Without a parcel list window, or with an empty list, the filter is unticked as well as disabled,
// so that Filtr does not apply a list that has nothing in it. The closing ToggleStates is needed
// when the tick did not change and no signal was sent.
void TFEnHled1::RefreshList() {
    TVybParCisWindow* w = FNeniQYD ? nullptr : ParcelListWindow(FOwn);
    const int32_t n = w ? w->FHlParCisN().Count() : 0;
    if (n <= 0)
        CBxSezParcel->setChecked(false);
    CBxSezParcel->setEnabled(n > 0);
    LabSezPC->setText(QString("(%1)").arg(n));
    ToggleStates();
}

void TFEnHled1::FillFilterBar() {
    if (!DM1.TbHl.Active())
        FilterBar->Empty();
    else
        FilterBar->Fill(FResultModel->columnCount());
}

// FFilters is indexed by dataset field, not by grid column: if FieldOf maps column 1 to field 2,
// the text goes to FFilters[2]. The resize keeps the texts of the other columns, so all the
// filters are applied together.
void TFEnHled1::SetFiltr(int column, const std::string& text) {
    const platform::TDataSet& d = DM1.TbHl;
    if (!d.Active())
        return;
    FFilters.resize(static_cast<size_t>(d.FieldCount()));
    if (const int f = FResultModel->FieldOf(column); f >= 0)
        FFilters[static_cast<size_t>(f)] = text;
    PanDole->setText(QString::number(FilterBar->Filtruj(d, FFilters)));
}

// RunInGrid gives the found record, or a negative number when there is none to go to. TbHl is
// moved along with the grid, so the table and the view stand on the same record. An unset
// FindDialog counts as cancelled.
void TFEnHled1::HledejVeVysledku(bool next) {
    const int32_t r = Search.RunInGrid(DM1.TbHl, next, *DBGrid3, *LabHled, [this] {
        return FindDialog ? FindDialog(*this) : std::nullopt;
    });
    if (r >= 0)
        DM1.TbHl.SetRecNo(r);
}

void TFEnHled1::TiskVysledku() {
    PrintResult(window(), DM1.TbHl, PageControl1->currentIndex() == 6 ? std::string(BonityFooter) : std::string());
}

// Has to run after every change of TbHl, failed queries included: a closed or empty table turns
// off the printing, export, find and drawing actions here.
void TFEnHled1::ResultShown() {
    FResultModel->Refresh();
    const bool rows = DM1.TbHl.Active() && DM1.TbHl.RecordCount() > 0;
    PanDole->setText(QString::number(rows ? DM1.TbHl.RecordCount() : 0));
    // Set before the drawing actions below, which read this button's state to learn whether the
    // result has parcels.
    BtnZobraz1->setEnabled(rows && ResultHasParcels(DM1));
    for (QAction* a : ExportActions)
        a->setEnabled(rows);
    const TResultOutputPort& out = ResultOutputPort();
    // The port's functions are optional, so each action needs its own one to be bound as well as
    // rows to work on.
    fnGridTisk->setEnabled(rows && out.Print);
    fnGridVzhled->setEnabled(rows && out.Look);
    fnGridToExcel->setEnabled(rows && out.Excel);
    SpButHledDB->setEnabled(rows);
    const bool sql = PageControl1->currentIndex() == 5;
    for (QWidget* w : std::initializer_list<QWidget*>{SpButHledDB, LabHled, ChBxFiltr})
        w->setVisible(sql && rows);
    // The stored filters are positions in the previous result's fields and would hit the wrong
    // columns of a new one, so they go before the bar is filled again.
    FFilters.clear();
    FillFilterBar();
    auto* poly = dynamic_cast<TGdsPoly*>(FOwn);
    fnVyberVeQYD->setEnabled(poly && BtnZobraz1->isEnabled());
    // Labels are written into the drawing, so besides parcels in the result they need a repository
    // that can be written to.
    fnPopisyQYD->setVisible(poly && poly->Repos() && poly->Repos()->IsWritable() &&
                            fnVyberVeQYD->isEnabled());
}

void TFEnHled1::SpustitSql() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        std::vector<std::string> hidden;
        // Besides the lines to run, this collects the columns to hide. They are handed to the link
        // before the query and applied by SetHideCol once the new result exists.
        const std::vector<std::string> lines = PrepareSqlLines(SqlEdit->toPlainText().toStdString(), hidden);
        if (DbLink)
            DbLink->HideColN = hidden;
        if (lines.empty())
            SqlEdit->clear();
        // The position of the last find belongs to the old result, so the next search has to start
        // afresh.
        Search.Next = false;
        LabHled->clear();
        RunEnSql(DM1, lines, Filtr(), FOwn);
        if (DbLink) {
            TestPolozekDataSet(DM1.TbHl, DbLink->MapHl);
            DbLink->SetHideCol(DM1.TbHl);
        }
    } catch (const std::exception& e) {
        // A failed query leaves no half-made result: the table is closed and ResultShown turns its
        // actions off. The wait cursor is restored before the error dialog opens, and each path
        // restores it exactly once because override cursors are stacked.
        DM1.TbHl.Close();
        QApplication::restoreOverrideCursor();
        ResultShown();
        ShowError(e.what());
        return;
    }
    QApplication::restoreOverrideCursor();
    ResultShown();
}

// With an empty editor the run action is disabled, which also silences its Ctrl+F9 shortcut.
void TFEnHled1::StavEditoru() {
    const bool text = !SqlEdit->document()->isEmpty();
    const bool selected = SqlEdit->textCursor().hasSelection();
    for (QAction* a : {acSpustit, fnSqlSave, fnSqlClear})
        a->setEnabled(text);
    fnCut->setEnabled(selected);
    fnCopy->setEnabled(selected);
    fnUndo->setEnabled(SqlEdit->document()->isUndoAvailable());
    fnRedo->setEnabled(SqlEdit->document()->isRedoAvailable());
    fnPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
}

// Collects the filter settings for a single run. List points into the parcel list window and owns
// nothing, so the result is meant to be used at once and not kept.
TResultFilter TFEnHled1::Filtr() const {
    TResultFilter f;
    // OnMessage disables the box when the fence is gone but leaves its tick, so both states are
    // tested.
    f.Okno = CbxOkno->isEnabled() && CbxOkno->isChecked();
    f.OknoPlus = Plus(TBvyberOkno);
    f.OknoTyp = Okno.OknoTyp;
    f.Lim = Okno.Lim;
    f.Fenc = Okno.Fenc;
    TVybParCisWindow* list = CBxSezParcel->isChecked() ? ParcelListWindow(FOwn) : nullptr;
    f.List = list ? &list->FHlParCisN() : nullptr;
    f.SeznamPlus = Plus(TBSeznam);
    // isVisibleTo ignores whether the dialog itself is shown but counts the hidden tab page. From
    // the soil valuation page the answer is therefore false, and its result is not sorted by the
    // parcel list.
    f.DleSeznamu = CBxDleSezParc->isVisibleTo(this) && CBxDleSezParc->isChecked();
    // A land parcel not listed is looked for as a building in a drawing of parcel-number type 2.
    f.RetryTypParCis = 2;
    return f;
}

void TFEnHled1::SpustitBonity() {
    // With neither radio button checked the type is 1. An empty or unreadable LV field becomes 0
    // through toInt.
    const int32_t typ = RbBon0->isChecked() ? 0 : 1;
    try {
        RunBonity(DM1, typ, edBonLV1->text().toInt(), edBonLV2->text().toInt(), Filtr(), FOwn);
        if (DbLink)
            TestPolozekDataSet(DM1.TbHl, DbLink->MapHl);
    } catch (const std::exception& e) {
        DM1.TbHl.Close();
        ShowError(e.what());
    }
    ResultShown();
}

// Finds the parcel key in the way the current page offers it, moves the register to that parcel
// and shows it in the drawing. A key that stays negative or is not in the register shows nothing.
void TFEnHled1::Zobraz() {
    if (!FOwn)
        return;
    const int page = PageControl1->currentIndex();
    int64_t key = -1;
    int32_t dil = 0;
    if (page <= 2) {
        if (DM1.DbPaH.Row() < 0)
            return;
        key = MakeParcelKey(int32_t(DM1.DbPaH.AsInteger("PARSKUP")), int32_t(DM1.DbPaH.AsInteger("PARCIS")),
                            int32_t(DM1.DbPaH.AsInteger("PARPOD")));
    } else if (page <= 4) {
        if (!LbParc->currentItem() || !EnParcelOfLine(LbParc->currentItem()->text().toStdString(), key, dil))
            return;
    } else {
        platform::TDataSet& tb = DM1.TbHl;
        // With no current cell the first row is taken, so a result can be shown right after the
        // query; the test below rejects it when the result is empty.
        const int row = DBGrid3->currentIndex().isValid() ? DBGrid3->currentIndex().row() : 0;
        if (!tb.Active() || row >= tb.RecordCount())
            return;
        const auto v = [&](const char* f) {
            // A column missing from the query and a text that is not a number both count as 0. A
            // result with PARSKUP 2 and PARCIS 154 but no PARPOD gives the key of 2, 154, 0.
            const int32_t i = tb.FindField(f);
            return i < 0 ? 0 : static_cast<int32_t>(std::atoi(platform::FieldText(tb.Value(row, i)).c_str()));
        };
        key = MakeParcelKey(v("PARSKUP"), v("PARCIS"), v("PARPOD"));
    }
    if (key >= 0 && DM1.GotoMslink(static_cast<int32_t>(key)))
        EnZobraz(DM1, *FOwn, !FNeniQYD, Osel);
}

void TFEnHled1::VyberVeQyd() {
    if (!DbLink)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VyberVeQydRows(FOwn, DM1.TbHl, *DbLink, TBVyberTyp->text() == "+");
    QApplication::restoreOverrideCursor();
    RefreshSel();
}

void TFEnHled1::PopisyQyd() {
    TSelDbCollPar par;
    // The conditions are tested in order, so the dialog opens only when there is a link to label
    // through. FDtm is a member, so the composition is still there the next time.
    if (!DbLink || !LabelDialog || !LabelDialog(*this, *FDtm, par))
        return;
    TMemRec& items = *FDtm;
    PopisyQydRows(
        FOwn, DM1.TbHl, *DbLink,
        [&](int32_t row) {
            return SestavText(items, [&](const std::string& column) {
                const int32_t f = DM1.TbHl.FindField(column);
                return f >= 0 ? platform::FieldText(DM1.TbHl.Value(row, f)) : std::string();
            });
        },
        par.IDF, par.TypRam, par.VerPos, par.HorPos, par.Rotace);
}

void TFEnHled1::RefreshSel() {
    const int32_t n = FOwn && !FNeniQYD ? FOwn->CountSelection() : 0;
    LabSel->setText(QString("(%1)").arg(n));
    LabSel->setEnabled(n > 0);
}

void TFEnHled1::OnMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case GDM_SELCLEARED:
    case GDM_SELECTIONDONE:
        // A hidden window skips the count, because showEvent refreshes it on every show.
        if (isVisible())
            RefreshSel();
        break;
    case GDM_FENCESET:
    case GDM_FENCECHANGED:
        if (TMainPom* pom = MainPomPtr(); isVisible()) {
            Okno.FenceMessage(m, pom ? pom->GlobComplexElem.get() : nullptr);
            CbxOkno->setEnabled(Okno.OknoTyp > 0);
        }
        break;
    case GDM_PARCELLISTCHANGED: {
        // An empty message or a null source concerns every window, a given source only the window
        // of that drawing; a value of another type is ignored. Visibility is not tested here, so
        // the list state stays current while hidden.
        const auto* g = std::any_cast<TGDSource*>(&m.LParam);
        if (!m.LParam.has_value() || (g && (*g == nullptr || *g == FOwn)))
            RefreshList();
        break;
    }
    case GDM_BONITYINIT:
        // The first choice is preselected if DM1 allows it, otherwise the second, and the hint is
        // then asked for the choice just made, so the order of these lines matters.
        RbBon0->setEnabled(BonityEnabled(DM1, 0));
        RbBon0->setChecked(RbBon0->isEnabled());
        RbBon1->setChecked(!RbBon0->isEnabled());
        LabBon->setText(QString::fromStdString(BonityHint(DM1, RbBon0->isChecked() ? 0 : 1)));
        break;
    default:
        break;
    }
}

void TFEnHled1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Setup that needs the drawing waits for the first show, as the constructor runs before
    // NastavZdroj. The refreshes after the block run on every show.
    if (!FShown) {
        FShown = true;
        Caption();
        for (QComboBox* c : {CbKuJmeno, CbKuPorCis, CbKuIdent})
            c->setVisible(DM1.JeDefBo);
        fnSelCentr->setEnabled(!FNeniQYD);
        fnVyberVeQYD->setEnabled(false);
        fnPopisyQYD->setVisible(false);
        // The drawing gets its parcel list window here if it has none, so that RefreshList below
        // can find it. The cast result is tested before the window is tied to the drawing.
        if (auto* poly = dynamic_cast<TGdsPoly*>(FOwn); poly && !poly->FVybParCis) {
            poly->FVybParCis = WorkNewWindow(TWinClass::TFVybParCis);
            if (auto* gw = dynamic_cast<TGdsBoundWindow*>(poly->FVybParCis.get()))
                gw->SetGDS(poly);
        }
        // The boxes show the link's territory; a drawing set's folder fills them itself.
        if (CbKuJmeno->count() == 0) {
            FillBoxes();
            ChangePorCis(DM1);
        }
        SqlEdit->setPlainText(QString::fromStdString("SELECT * FROM " + platform::QuoteDbName(DM1.PaTableName())));
        PageControl1->setCurrentIndex(0);
        // setCurrentIndex sends no signal when page 0 is already current, so the page is laid out
        // explicitly.
        ShowPage(0);
        TMainPom* pom = MainPomPtr();
        // A fence set before this window was opened sent its message too early to be seen, so the
        // current one is picked up here.
        if (TGdsComplexElem* fence = pom ? pom->GlobComplexElem.get() : nullptr)
            Okno.FenceChanged(fence);
        CbxOkno->setEnabled(Okno.OknoTyp > 0);
        if (FNeniQYD)
            CBxSezParcel->setChecked(false);
    }
    RefreshList();
    RefreshSel();
}

void TFEnHled1::hideEvent(QHideEvent* event) {
    WriteWindowPlacement(*this, "EnHled1");
    QDialog::hideEvent(event);
}

// The arrow keys in the parcel group and number step through the existing parcels.
bool TFEnHled1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == edSkup || watched == edParc) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Without a current row there is nothing to step from, and the key goes on to the field.
        // Otherwise both fields are rewritten, since a step can lead into another parcel group,
        // and true keeps the key from being handled twice.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && DM1.DbPaH.Row() >= 0) {
            DM1.DbPaH.MoveToRow(DM1.DbPaH.Row() + (key == Qt::Key_Up ? -1 : 1));
            edSkup->setText(QString::fromStdString(DM1.DbPaH.AsString("PARSKUP")));
            edParc->setText(QString::fromStdString(DM1.DbPaH.AsString("PARCIS")));
            RefreshGrids();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BindEnHled1Window() {
    // A window with a drawing becomes a child of the main form, one without stands alone. The
    // source is set before the pointer is handed out, as the first show depends on it; the window
    // is disposed of through Free.
    EnLinkWindows().NewEnHled = [](TGdsDbLink* link, TDmEn2& dm, TGDSource* own) -> TEnSearchWindow* {
        auto* w = new TFEnHled1(link, dm, own ? TQtPlacementTarget::MainForm() : nullptr);
        w->NastavZdroj(own);
        return w;
    };
}

} // namespace tarvo
