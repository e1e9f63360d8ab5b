/*
 * Sorts the elements of a drawing into groups of like kind and appearance and lets the user
 * select, browse, recode or change a group. Analyzuj fills A and Rows, FillTable shows the rows,
 * and SetRow opens one of them into Mlst and the list box; Rows and Mlst hold positions in
 * A.Index, so the three are valid only together. A change of properties goes from the dialog into
 * FZmena, through a message to the window itself, and runs in SkupinaBeh on copies. The drawing is
 * kept as a handle and looked up by Gds, again after whatever may have run the message loop.
 */
#include "appearance/qt/LyxAnal.h"

#include "appearance/qt/MapKeys.h" // ForwardMapKey, ForwardMapWheel
#include "appearance/qt/ZmeFill.h"
#include "appearance/qt/ZmenCestin.h"
#include "appearance/qt/ZmeLin.h"
#include "appearance/qt/ZmeTxt.h"
#include "appearance/qt/ZmePcb.h"
#include "appearance/qt/ZmeZnac.h"
#include "display/DGBroker.h"      // TPassHold
#include "display/DisplayMsg.h"    // GDM_SHOWELEMLIST
#include "display/GdsXyzList.h"
#include "display/SezElem.h"
#include "foundation/DSysUtil_DateTime.h" // LocalNow
#include "foundation/SIGLIB_CodePage.h"   // AnsiToUtf8
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtHelp.h"
#include "foundation/qt/QtLoops.h" // ExecDialog
#include "platform/Format.h"
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h" // GDM_CLEARSELECTION, GDM_SELECTIONDONE
#include "store/DWorkObj.h"
#include "store/DWorkObj_FastFn.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "tools/VlozXXX_.h" // GDM_TOOLCLOSED
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_ENDCMD, GDM_REDRAWALL

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr const char* QydAnalStorage = "QydAnal";
constexpr uint16_t CmdQydAnal = 257;
// To the window itself: the change runs.
constexpr uint32_t GDM_ZMENATEXTU = 3025, GDM_ZMENACAR = 3026, GDM_ZMENAZNACEK = 3027, GDM_ZMENAPCB = 3028,
                   GDM_ZMENAPVB = 3029, GDM_ZMENAVYPLNI = 3030;

// The order has to agree with RowCells and with the column constants by which columns are hidden
// and coloured; the table takes its column count from here.
const char* const AnalHeaders[] = {"Typ", "Lvl", "Col", "Styl", "Tloustka", "IDF",    "JMENO",
                               "pocet", "Start", "N", "Flag", "ProjID", "Projekt"};

// The point of a number in the drawing's coordinate list.
std::function<bool(const TCisloBoduKM&, TDPoint&)> BodSeznamu(TGdsPoly& g) {
    // The function returned keeps a reference to the drawing, so it must not outlive it;
    // ZmenaSkupiny uses it while SkupinaBeh holds the drawing. It fails when there is no
    // coordinate list or the number is not in it.
    return [&g](const TCisloBoduKM& cb, TDPoint& at) {
        TGdsXyzList* list = g.SezObj();
        if (!list || !list->GetBod(cb))
            return false;
        at = list->ActBodXY();
        return true;
    };
}

// The justification of a text element.
int32_t TextCentrace(TGdsPoly& g, int32_t element) {
    // Moves the repository's cursor. An element that cannot be reached gives 0. The drawing must
    // have a repository.
    TAbstractRepos& r = *g.Repos();
    return r.GotoObj_(r.wSt, element) ? r.wSt.ActObj->ElTxCentr() : 0;
}

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The table only shows the analysis, so its cells cannot be edited; a change goes through the
// drawing and a new analysis.
QStandardItem* Cell(const QString& text) {
    auto* it = new QStandardItem(text);
    it->setEditable(false);
    return it;
}

QStandardItem* Cell(int32_t v) {
    return Cell(QString::number(v));
}

// The row's cells in the column order.
QList<QStandardItem*> RowCells(const TAnalRow& r) {
    QList<QStandardItem*> c = {Cell(r.Typ),   Cell(r.Lvl), Cell(r.Col),  Cell(r.Styl),
                               Cell(r.Tloustka), Cell(r.IDF), Cell(QString::fromStdString(r.Jmeno)),
                               Cell(r.Pocet), Cell(r.Start), Cell(r.N), Cell(QString::fromStdString(r.Flag)),
                               Cell(r.ProjID), Cell(QString::fromStdString(r.Projekt))};
    // The marks: "gp" grey, "or" red; the appearance red on yellow outside the project, lime inside it.
    if (!r.Flag.empty()) {
        c[TFQydAnal::cFlag]->setForeground(r.Flag[0] == 'g' ? QColor(Qt::gray) : QColor(Qt::red));
        c[TFQydAnal::cFlag]->setBackground(QColor(Qt::white));
    }
    // A ProjID of -2 leaves the three cells plain, -1 gives red on yellow and any other value a
    // lime ground.
    if (r.ProjID != -2)
        for (int col : {TFQydAnal::cCol, TFQydAnal::cStyl, TFQydAnal::cTloustka}) {
            if (r.ProjID == -1)
                c[col]->setForeground(QColor(Qt::red));
            c[col]->setBackground(r.ProjID == -1 ? QColor(Qt::yellow) : QColor(0, 255, 0));
        }
    return c;
}

} // namespace

// Builds the window without a drawing; the analysis itself waits for showEvent.
TFQydAnal::TFQydAnal() : QWidget(nullptr, Qt::Tool) {
    setObjectName("FQydAnal");
    setWindowTitle(U("Analýza výkresu"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    top->addWidget(bar);
    auto action = [this, bar](const char* text, const char* hint, auto fn) {
        QAction* a = bar->addAction(U(text), this, fn);
        a->setToolTip(U(hint));
        return a;
    };
    fnVyberPlus = action("+ výběr", "Přidat elementy do výběru", [this] { VyberVse(true); });
    fnVyberMinus = action("- výběr", "Odebrat elementy z výběru", [this] { VyberVse(false); });
    fnZmenaFid = action("Změna FID", "Změnit typ elementu", [this] { UkazNovyFid(); });
    fnZmenaFid->setEnabled(false);
    fnZmenaVlast =
        action("Změna vlastností", "Změnit vlastnosti kreslení (barva,síla...)", [this] { ZmenVlastnosti(); });
    bar->addSeparator();
    TBSelDelka = action("Délka vybraných objektu", "Délka vybraných objektu", [this] { DelkaVybranych(); });
    TBvlozZns = action("Značku na čáru", "Na vybrané línie vloží zvolenou značku", [this] { ZnackuNaCaru(); });
    TBSelClear = action("Zrušit výběr objektů", "Vyprázdnit výběr objektů", [this] { VyprazdnitVyber(); });
    TBSelErase = action("Zrušit vybrané objekty", "Zrušit vybrané objekty", [this] { ZrusitVybrane(); });
    LabN = new QLabel(bar);
    bar->addWidget(LabN);

    DBGrid1 = new QTableView(this);
    MemTable1 = new QStandardItemModel(0, int(std::size(AnalHeaders)), this);
    for (int c = 0; c < int(std::size(AnalHeaders)); ++c)
        MemTable1->setHeaderData(c, Qt::Horizontal, U(AnalHeaders[c]));
    DBGrid1->setModel(MemTable1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    // Start and ProjID serve the code, not the user, so their columns stay in the model but are
    // not shown.
    DBGrid1->setColumnHidden(cStart, true);
    DBGrid1->setColumnHidden(cProjID, true);
    top->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    ListBox = new QListWidget(this);
    // Makes the actions added to the list below its right-click menu.
    ListBox->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto item = [this](const char* text, auto fn) {
        auto* a = new QAction(U(text), ListBox);
        connect(a, &QAction::triggered, this, fn);
        ListBox->addAction(a);
        return a;
    };
    // The row is read when the action runs, so it is the one current at that moment.
    pmElSelect = item("Přidat element do výběru", [this] { SelectElement(ListBox->currentRow(), true); });
    pmElUnSelect = item("Odebrat element z výběru", [this] { SelectElement(ListBox->currentRow(), false); });
    item("Přidat vše do výběru", [this] { VyberVse(true); });
    item("Odstranit vše z výběru", [this] { VyberVse(false); });
    Vyprzdnitvbrobjekt1 = item("Vyprázdnit výběr objektů", [this] { VyprazdnitVyber(); });
    bottom->addWidget(ListBox, 1);
    auto* side = new QVBoxLayout;
    LabSel = new QLabel(this);
    side->addWidget(LabSel);
    BtnEdEl = new QPushButton(U("Procházet elementy"), this);
    BtnEdEl->setToolTip(U("Vytvoří plovoucí okno se seznamem elementů zvoleného typu"));
    BtnPrehled = new QPushButton(U("Přehled"), this);
    BtnCzToCz = new QPushButton(U("Čeština"), this);
    BtnCzToCz->setToolTip(U("Změna kódování češtiny"));
    LabProjN = new QLabel(this);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnEdEl, BtnPrehled, BtnCzToCz, LabProjN})
        side->addWidget(w);
    NovyFidPanel(*side);
    side->addStretch();
    bottom->addLayout(side);
    top->addLayout(bottom, 1);

    // The selection model exists in this form only after setModel, so the connection has to follow
    // it. An invalid index has row -1, which SetRow takes as no group.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { SetRow(now.row()); });
    // A change of row only updates the menu; the map is moved by a click, so going through the
    // list with the arrow keys leaves the view alone.
    connect(ListBox, &QListWidget::currentRowChanged, this, [this] { NajdiAktElement(); });
    connect(ListBox, &QListWidget::itemClicked, this, [this] { UkazElement(ListBox->currentRow()); });
    connect(BtnEdEl, &QPushButton::clicked, this, [this] { ProchazetElementy(); });
    connect(BtnPrehled, &QPushButton::clicked, this, [this] { Prehled(); });
    connect(BtnCzToCz, &QPushButton::clicked, this, [this] { Cestina(); });
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });
    ReadWindowPlacement(*this, QydAnalStorage, {});
}

// The handler registered in the constructor captures this and must not stay on the bus.
TFQydAnal::~TFQydAnal() {
    MessageBus().Unregister(FReceiver);
}

// Null when the handle leads to no drawing of this kind, which each caller has to test. Looking
// the drawing up each time avoids keeping a pointer across the message loop.
TGdsPoly* TFQydAnal::Gds() const {
    return dynamic_cast<TGdsPoly*>(GdsFromHandle(FGds));
}

void TFQydAnal::Show() {
    show();
    raise();
}

void TFQydAnal::Hide() {
    hide();
}

// Hides the window and drops the whole analysis. The project menu is told first, while FJeProjekt
// still says that there is one.
void TFQydAnal::Close() {
    hide();
    WriteWindowPlacement(*this, QydAnalStorage);
    // The project menu's marks go with the analysis that it served.
    if (FJeProjekt)
        if (const TShellWindow* menu = ShellWindows().Find(TWinClass::TFMenuFastFn); menu && menu->Showing())
            MessageBus().Post(menu->Receiver(), GDM_TOOLCLOSED);
    FGds = 0;
    FJeProjekt = false;
    A = {};
    Rows.clear();
    Mlst.clear();
    MemTable1->removeRows(0, MemTable1->rowCount());
    ListBox->clear();
    // The command is ended only if it is still this window's and the program is not closing.
    if (TMainPom* pom = MainPomPtr(); pom && !pom->Koncim && pom->Cmd == CmdQydAnal)
        MessageBus().Send(MessageBus().MainWindow(), GDM_ENDCMD, 1, int64_t{CmdQydAnal});
}

// Qt's own closing is refused; Close does the work and ends the command as well.
void TFQydAnal::closeEvent(QCloseEvent* e) {
    e->ignore();
    Close();
}

// Binds the window to another drawing; the one already bound keeps its analysis and current row.
void TFQydAnal::SetGDS(TGdsPoly* drawing) {
    if (drawing && drawing->GdsHandle() == FGds)
        return;
    FJeProjekt = false;
    FGds = drawing ? drawing->GdsHandle() : 0;
    if (!drawing || !drawing->Repos())
        return;
    // The port may be unset; then the drawing is treated as having no project and the project
    // column stays hidden.
    FJeProjekt = ReposPorts().InitMenuFastFn && ReposPorts().InitMenuFastFn(*drawing->Repos());
    // A hidden window is not analysed now, since showEvent does it when the window appears.
    if (isVisible())
        Analyzuj();
}

void TFQydAnal::ReleaseGds(TGdsPoly* drawing) {
    if (drawing && drawing->GdsHandle() == FGds)
        Close();
}

void TFQydAnal::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Analyzuj();
}

// The selection may have changed in the map while another window was active, so the counts and
// colours are refreshed on return.
void TFQydAnal::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        AktualizujStav();
}

void TFQydAnal::wheelEvent(QWheelEvent* e) {
    ForwardMapWheel(*e);
}

void TFQydAnal::keyPressEvent(QKeyEvent* e) {
    if (!HelpKey(*e, HelpContext()))
        QWidget::keyPressEvent(e);
}

// Reads the drawing anew and rebuilds the table, which makes its first row current. Without a
// drawing the analysis is empty and so is the table.
void TFQydAnal::Analyzuj() {
    TGdsPoly* g = Gds();
    // The qualifier is needed: inside the class the plain name means this method and not the free
    // function.
    A = g && g->Repos() ? tarvo::Analyzuj(*g->Repos()) : TQydAnalysis{};
    Rows = AnalRows(A, g && g->Repos() && g->Repos()->JeFeat);
    FillTable();
    AktualizujStav();
}

void TFQydAnal::FillTable() {
    // Rows already holds the new analysis while the table still shows the old one. Signals from
    // removing and adding rows would call SetRow with numbers that do not match, so it is called
    // once at the end instead.
    const QSignalBlocker quiet(DBGrid1->selectionModel());
    MemTable1->removeRows(0, MemTable1->rowCount());
    for (const TAnalRow& r : Rows)
        MemTable1->appendRow(RowCells(r));
    DBGrid1->setColumnHidden(cProjekt, !FJeProjekt);
    FRow = -1;
    if (!Rows.empty())
        DBGrid1->setCurrentIndex(MemTable1->index(0, 0));
    SetRow(Rows.empty() ? -1 : 0);
}

// Opens one group: its entries go to Mlst and the list box, and nSel counts the selected ones. A
// row outside Rows becomes -1 and leaves the lists empty.
void TFQydAnal::SetRow(int row) {
    FRow = row >= 0 && row < int(Rows.size()) ? row : -1;
    Mlst.clear();
    nSel = 0;
    ListBox->clear();
    HideNovyFid();
    if (FRow < 0) {
        PovolZmeny();
        LabN->clear();
        AktualizujStav();
        return;
    }
    const TAnalRow& r = Rows[size_t(FRow)];
    LabN->setText(QString("N=%1").arg(r.N));
    for (int32_t k = 0; k < r.Pocet; ++k) {
        // Positions count from 1. Start 5 with Pocet 3 puts 5, 6 and 7 into Mlst and reads
        // A.Index[4] to A.Index[6].
        Mlst.push_back(r.Start + k);
        const TIndexTypEl& e = A.Index[size_t(r.Start + k - 1)];
        nSel += e.Sel;
        ListBox->addItem(QString::number(e.IndEl));
    }
    // Recoding applies to texts, so the button is there for text groups only.
    BtnCzToCz->setVisible(r.Typ == Fea_Text);
    NastavProjekt();
    AktualizujStav();
}

// Decides which of the two change actions the current group allows; without a group neither is.
void TFQydAnal::PovolZmeny() {
    const TAnalRow* r = FRow >= 0 ? &Rows[size_t(FRow)] : nullptr;
    if (!r) {
        fnZmenaFid->setEnabled(false);
        fnZmenaVlast->setEnabled(false);
        return;
    }
    // A change of feature needs the drawing's catalogue.
    TGdsPoly* g = Gds();
    fnZmenaFid->setEnabled(r->Flag.empty() && g && g->Repos() && g->Repos()->LFeaM &&
                           (r->Typ == Fea_Point || r->Typ == Fea_Line || r->Typ == Fea_Centr || r->Typ == Fea_Text ||
                            r->Typ == Fea_Pcb || r->Typ == Fea_Dim));
    // The changes of texts, centroids, dimension texts, lines, fills, symbols and point labels are offered; a
    // marked group allows none.
    fnZmenaVlast->setEnabled(r->Flag.empty() && (r->Typ == Fea_Text || r->Typ == Fea_Centr || r->Typ == Fea_Dim ||
                                                 r->Typ == Fea_Line || r->Typ == Fea_Point || r->Typ == Fea_Area ||
                                                 r->Typ == Fea_Fill || r->Typ == Fea_Pcb || r->Typ == Fea_Pvb));
}

// Colours the list by the selection. With 2 of 3 entries selected those two are yellow, with 3 of
// 3 all are lime. It relies on nSel, so nSel must be brought up to date first.
void TFQydAnal::PaintList() {
    const bool all = nSel > 0 && nSel == ListBox->count();
    for (int i = 0; i < ListBox->count() && i < int(Mlst.size()); ++i) {
        QListWidgetItem* it = ListBox->item(i);
        const bool sel = Entry(i).Sel;
        it->setForeground(sel ? QColor(Qt::red) : QColor(Qt::black));
        it->setBackground(sel ? (all ? QColor(0, 255, 0) : QColor(Qt::yellow)) : QColor(Qt::white));
    }
}

// Asks the drawing, not the stored mark, whether the current element is selected, and offers just
// the opposite action. An element that cannot be found disables both.
void TFQydAnal::NajdiAktElement() {
    const int row = ListBox->currentRow();
    TGdsPoly* g = Gds();
    bool found = false, selected = false;
    if (g && g->Repos() && row >= 0 && row < int(Mlst.size())) {
        TAbstractRepos& r = *g->Repos();
        found = r.GotoObj_(r.wSt, Entry(row).IndEl);
        selected = found && r.wSt.ActObj->ElSelected();
    }
    pmElSelect->setEnabled(found && !selected);
    pmElUnSelect->setEnabled(found && selected);
}

// Changes one element in the drawing first; its mark and nSel follow only when that succeeded, so
// a refused change does not upset the count.
void TFQydAnal::SelectElement(int listRow, bool select) {
    TGdsPoly* g = Gds();
    if (!g || !g->Repos() || listRow < 0 || listRow >= int(Mlst.size()))
        return;
    TAbstractRepos& r = *g->Repos();
    TIndexTypEl& e = Entry(listRow);
    if (!r.GotoObj_(r.wSt, e.IndEl) || !g->SetSelection(r.wSt, select ? elSelect : elUnSelect))
        return;
    r.wSt.ActObj->Post();
    e.Sel = select ? 1 : 0;
    nSel += select ? 1 : -1;
    NajdiAktElement();
    AktualizujStav();
}

// Selects or releases the entire group. The redraw is posted once after the loop, and only if some
// element really changed.
void TFQydAnal::VyberVse(bool select) {
    TGdsPoly* g = Gds();
    if (!g || !g->Repos())
        return;
    TAbstractRepos& r = *g->Repos();
    bool changed = false;
    for (int i = 0; i < int(Mlst.size()); ++i) {
        TIndexTypEl& e = Entry(i);
        e.Sel = select ? 1 : 0;
        if (r.GotoObj_(r.wSt, e.IndEl) && g->SetSelection(r.wSt, select ? elSelect : elUnSelect)) {
            r.wSt.ActObj->Post();
            changed = true;
        }
    }
    nSel = select ? int32_t(Mlst.size()) : 0;
    AktualizujStav();
    if (changed)
        MessageBus().Post(MessageBus().MainWindow(), GDM_REDRAWALL);
}

void TFQydAnal::VyprazdnitVyber() {
    MessageBus().Send(MessageBus().MainWindow(), GDM_CLEARSELECTION);
    // The drawing's whole selection has gone, so the marks of all groups are cleared and not just
    // those of the current one.
    for (TIndexTypEl& e : A.Index)
        e.Sel = 0;
    nSel = 0;
    NajdiAktElement();
    AktualizujStav();
}

void TFQydAnal::ZrusitVybrane() {
    TGdsPoly* g = Gds();
    if (!g)
        return;
    int32_t n = 0, m = 0;
    {
        // The question runs the loop: the drawing stays until it is answered.
        TPassHold<TGDSource> hold(*g);
        // Counted before the deletion, as the status shows both: with 5 selected and 3 deleted it
        // reads 5/3.
        n = g->CountSelection();
        m = g->DeleteSelection();
    }
    // After a deletion the groups no longer match the drawing, so they are made anew.
    if (m > 0)
        Analyzuj();
    AktualizujStav();
    if (TMainPom* pom = MainPomPtr())
        pom->TmpStatus(platform::Format("%d/%d vybraných/zrušených elementů", {n, m}));
}

void TFQydAnal::DelkaVybranych() {
    TGdsPoly* g = Gds();
    if (!g || !g->BRO() || !g->Repos())
        return;
    // The number of decimals comes from the drawing: with DesMist 2 the format is "%0.2f" and
    // 123.456 becomes 123.46. The status adds the unit, the clipboard gets the bare number for
    // pasting elsewhere.
    const std::string text =
        platform::Format("%0." + std::to_string(g->Repos()->DesMist) + "f", {g->BRO()->LengthSelectObj()});
    if (TMainPom* pom = MainPomPtr())
        pom->TmpStatus(platform::Format("Délka vybraných=%sm", {text}));
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

// Hands the group over to the separate element list and closes this window. The numbers are copied
// into the shared list, so they survive Close, which empties Mlst.
void TFQydAnal::ProchazetElementy() {
    TGdsPoly* g = Gds();
    if (!g || Mlst.empty())
        return;
    TSezElemList& list = SezElemList();
    list.Clear();
    list.Gds = g;
    if (FRow >= 0) {
        const TAnalRow& row = Rows[size_t(FRow)];
        // A group without a name is headed by its feature number, for example "FID=12".
        list.Heading = !row.Jmeno.empty() ? row.Jmeno : "FID=" + std::to_string(row.IDF);
    }
    for (int i = 0; i < int(Mlst.size()); ++i) {
        list.ElInds.push_back(Entry(i).IndEl);
        list.Lines.push_back(std::to_string(Entry(i).IndEl));
    }
    // Without a registered list window nothing is posted.
    if (const uint32_t w = SezElemHooks().Window ? SezElemHooks().Window() : 0)
        MessageBus().Post(w, GDM_SHOWELEMLIST);
    Close();
}

void TFQydAnal::Prehled() {
    TGdsPoly* g = Gds();
    if (!g || !g->Repos())
        return;
    // Writing the report may throw; the message is then shown and the analysis stays as it was.
    try {
        PisPrehled(g->SourceName(), Rows, g->Repos()->LFeaM.get(), LocalNow());
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
    }
}

void TFQydAnal::UkazElement(int listRow) {
    TGdsPoly* g = Gds();
    // Moving the map can let further clicks through; FNajizdim drops them until the first move has
    // ended.
    if (FNajizdim || !g || listRow < 0 || listRow >= int(Mlst.size()))
        return;
    FNajizdim = true;
    TPassHold<TGDSource> hold(*g);
    TObjSelect selo;
    UkazSezElem(*g, Entry(listRow).IndEl,
                [](const TDRect& b) { return SezElemRadius(b, 10); }, selo);
    FNajizdim = false;
}

// Offers the dialog for the group's kind, lets the change run, and returns to the same group in
// the new analysis.
void TFQydAnal::ZmenVlastnosti() {
    TGdsPoly* g = Gds();
    if (!g || FRow < 0)
        return;
    // A copy, because the dialog runs the message loop and Analyzuj replaces Rows, while the
    // group's marks are still needed at the end.
    const TAnalRow row = Rows[size_t(FRow)];
    const bool anySelected = g->CountSelection() > 0;
    // The dialog of the group's kind; on OK its choice and the change's message.
    uint32_t msg = 0;
    // Works for each of the dialogs, as they share Param(). After a cancel msg stays 0 and no
    // change is started.
    auto zmena = [&](auto& d, uint32_t m) {
        d.move(pos() + QPoint(10, 10));
        if (ExecDialog(d) == QDialog::Accepted) {
            FZmena = d.Param();
            msg = m;
        }
    };
    if (row.Typ == Fea_Line) {
        TFZmeLin d({uint8_t(row.Col), uint8_t(row.Tloustka), row.Styl}, anySelected);
        zmena(d, GDM_ZMENACAR);
    } else if (row.Typ == Fea_Area || row.Typ == Fea_Fill) {
        // N counts from 1, so N = 3 reads entry 2. An N of 0 wraps to a huge number, fails the
        // size test and gives an empty header. This g hides the drawing's g within the branch.
        const size_t g = size_t(row.N - 1);
        TFZmeFill d(g < A.Groups.DFM.size() ? A.Groups.DFM[g].FeaID.dh : TDispHdr{}, anySelected);
        zmena(d, GDM_ZMENAVYPLNI);
    } else if (row.Typ == Fea_Text || row.Typ == Fea_Centr || row.Typ == Fea_Dim) {
        // Preset from the feature's lettering: its height and width ratio.
        const TFeatureRec* f = g->Repos() ? RowFeature(g->Repos()->LFeaM.get(), row) : nullptr;
        // The feature keeps hundredths: w1 = 250 and w2 = 200 give the height 2.5 and the ratio
        // 2.0 / 2.5 = 0.8. Without a feature or with a zero height the presets are 1.7 and 1.0,
        // which also avoids dividing by zero.
        const double height = f && f->MskK.w1() > 0 ? f->MskK.w1() / 100.0 : 1.7;
        const double ratio = f && f->MskK.w1() > 0 ? f->MskK.w2() / 100.0 / height : 1.0;
        const size_t at = size_t(row.Start - 1);
        // The justification is taken from the group's first element, and for plain texts only; the
        // other kinds start with 0.
        TFZmeTxt d(uint8_t(row.Col), height, ratio,
                   row.Typ == Fea_Text && at < A.Index.size() ? TextCentrace(*g, A.Index[at].IndEl) : 0,
                   anySelected);
        if (row.Typ == Fea_Centr)
            d.Centroidy();
        else if (row.Typ == Fea_Dim)
            d.Omerne();
        zmena(d, GDM_ZMENATEXTU);
    } else if (row.Typ == Fea_Pcb) {
        TFZmePCB d(uint8_t(row.Col), anySelected);
        zmena(d, GDM_ZMENAPCB);
    } else if (row.Typ == Fea_Pvb) {
        TFZmePVB d(uint8_t(row.Col), anySelected);
        zmena(d, GDM_ZMENAPVB);
    } else if (row.Typ == Fea_Point) {
        TFZmeZnac d(uint8_t(row.Col), uint8_t(row.Tloustka), anySelected);
        zmena(d, GDM_ZMENAZNACEK);
    }
    if (msg)
        MessageBus().Post(FReceiver, msg);
    // Handles the message just posted, so the change has run through HandleMessage before the new
    // analysis reads the drawing.
    MessageBus().processPendingMessages();
    Analyzuj();
    // The same group current again: by its name, without one by its feature, kind, level and marks.
    if (!row.Jmeno.empty() && NaSkupinu(row.Jmeno))
        return;
    // Analyzuj has made the first row current; the first row that agrees in all four values is
    // chosen instead. If none does, the first row stays.
    for (size_t i = 0; i < Rows.size(); ++i) {
        const TAnalRow& r = Rows[i];
        if (r.Typ == row.Typ && r.IDF == row.IDF && r.Lvl == row.Lvl && r.Flag == row.Flag) {
            DBGrid1->setCurrentIndex(MemTable1->index(int(i), 0));
            break;
        }
    }
}

// Collects the group's texts for the dialog, then recodes them with the table chosen there.
void TFQydAnal::Cestina() {
    TGdsPoly* g = Gds();
    if (!g || !g->Repos() || FRow < 0)
        return;
    TAbstractRepos& r = *g->Repos();
    std::vector<std::string> texts;
    // Only elements of type 17 carry a text for the dialog; others and those not found are left
    // out.
    for (int i = 0; i < int(Mlst.size()); ++i)
        if (r.GotoObj_(r.wSt, Entry(i).IndEl) && TypeCode(r.wSt.ActObj->TypEl()) == 17)
            texts.push_back(r.wSt.ActObj->ElTxt());
    TFZmeCestin d(std::move(texts));
    if (ExecDialog(d) != QDialog::Accepted || !d.Table())
        return;
    // The dialog ran the loop: the drawing and its group are looked up again.
    g = Gds();
    if (!g || !g->Repos() || FRow < 0)
        return;
    // The row is taken from Rows afresh, not from before the dialog. The redraw is needed only
    // when at least one text was rewritten.
    if (PrekodujTexty(*g->Repos(), A, Rows[size_t(FRow)], *d.Table(), d.VsechnyTexty()) > 0)
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

// Picks the change by the message and, for texts, also by the row's kind: GDM_ZMENATEXTU on a
// centroid group runs ZmenCentroidy. The last branch is left for symbols. The choice made in the
// dialog is read from FZmena.
void TFQydAnal::ZmenaSkupiny(uint32_t msg) {
    // The run starts only with the drawing found.
    SkupinaBeh([&](TAbstractRepos& r, const TQydAnalysis& group, TAnalRow& row) {
        return msg == GDM_ZMENATEXTU   ? (row.Typ == Fea_Centr ? ZmenCentroidy(r, group, row, FZmena)
                                           : row.Typ == Fea_Dim ? ZmenOmerne(r, group, row, FZmena)
                                                                : ZmenTexty(r, group, row, FZmena))
               : msg == GDM_ZMENACAR   ? ZmenCary(r, group, row, FZmena)
               : msg == GDM_ZMENAVYPLNI ? ZmenVyplne(r, group, row, FZmena)
               : msg == GDM_ZMENAPCB    ? ZmenPcb(r, group, row, FZmena)
               : msg == GDM_ZMENAPVB    ? ZmenPvb(r, group, row, FZmena, BodSeznamu(*Gds()))
                                        : ZmenZnacky(r, group, row, FZmena);
    });
}

// Runs a change over the current group, given a repository and a group that is not empty;
// otherwise it does nothing.
void TFQydAnal::SkupinaBeh(const std::function<int32_t(TAbstractRepos&, const TQydAnalysis&, TAnalRow&)>& run) {
    TGdsPoly* g = Gds();
    if (!g || !g->Repos() || FRow < 0 || Rows[size_t(FRow)].Pocet <= 0 || Rows[size_t(FRow)].Start < 1)
        return;
    // The progress runs the loop: the run works on copies of the row and its elements, the drawing held and the
    // window disabled until it ends.
    TAnalRow row = Rows[size_t(FRow)];
    TQydAnalysis group;
    // With Start 5 and Pocet 3 this copies A.Index[4] to A.Index[6]. They become entries 0 to 2 of
    // the copy, which is why Start is then set to 1.
    group.Index.assign(A.Index.begin() + (row.Start - 1), A.Index.begin() + (row.Start - 1 + row.Pocet));
    row.Start = 1;
    const TPassHold<TGDSource> hold(*g);
    // Declared after the hold, so on leaving the window is enabled again first and the drawing
    // released after it.
    const TZakazano zakazano(*this);
    int32_t written = 0;
    bool faulted = false;
    try {
        written = run(*g->Repos(), group, row);
    } catch (const std::exception& e) {
        ShellDialogs().ShowMessage(e.what());
        faulted = true; // the elements saved before the fault are changed on disk
    }
    // A fault redraws too, since part of the group may already look different.
    if (written > 0 || faulted)
        MessageBus().Send(MessageBus().MainWindow(), GDM_REDRAWALL);
}

// Goes to the first row with this name; making it current also opens the group through SetRow.
// False tells the caller to look for the group in another way.
bool TFQydAnal::NaSkupinu(const std::string& jmeno) {
    for (size_t i = 0; i < Rows.size(); ++i)
        if (Rows[i].Jmeno == jmeno) {
            DBGrid1->setCurrentIndex(MemTable1->index(int(i), 0));
            return true;
        }
    return false;
}

// Brings the buttons, list colours and captions into line with the selection. Two counts are in
// play: selected is for the whole drawing and goes to the title, nSel is for the current group and
// stands beside the list.
void TFQydAnal::AktualizujStav() {
    TGdsPoly* g = Gds();
    const int32_t selected = g ? g->CountSelection() : 0;
    for (QAction* a : {TBSelErase, TBSelClear, TBSelDelka, TBvlozZns})
        a->setEnabled(selected > 0);
    Vyprzdnitvbrobjekt1->setEnabled(selected > 0);
    PaintList();
    LabSel->setText(QString::fromStdString(platform::Format("%d/%d vybráno", {nSel, int32_t(ListBox->count())})));
    const std::string projekt =
        FJeProjekt && g && g->Repos() ? "Projekt=" + g->Repos()->ProjKresHdr : std::string();
    setWindowTitle(QString::fromStdString(platform::Format("Analýza výkresu (%d vybráno)  %s", {selected, projekt})));
}

// Takes over the item chosen in the project menu as the new feature to assign. An index without an
// item clears the previous choice and its caption.
void TFQydAnal::SelFromProjekt(int32_t index) {
    TGdsPoly* g = Gds();
    TMenuFastFnRec* e = g && g->Repos() ? g->Repos()->MProj().GetItemPtr(index) : nullptr;
    FAPrj = e ? *e : TMenuFastFnRec{};
    // Emptied before the lookup, so a feature missing from the catalogue leaves no earlier one
    // behind.
    aFeatNew = aFeatNew1 = {};
    if (e && g->Repos()->LFeaM && g->Repos()->LFeaM->GetFeat(e->IDF, aFeatNew)) {
        aFeatNew1 = aFeatNew;
        ChbxVybrane->setChecked(false);
        // Limiting the change to selected elements makes sense only when the drawing has some.
        ChbxVybrane->setEnabled(g->CountSelection() > 0);
        ChbxVybrane->show();
    }
    // The caption is stored in the ANSI code page and is converted before it goes to Qt.
    LabProjN->setText(e ? U("Aktivní v menu projektu: ") + QString::fromStdString(AnsiToUtf8(FAPrj.Caption.Str()))
                        : QString());
    NastavProjekt();
}

void TFQydAnal::HandleMessage(platform::TMessage& m) {
    // The six change messages have consecutive numbers, 3025 to 3030, so a range test covers them.
    // They come before the test of visibility, so a change already confirmed runs even if the
    // window has been hidden.
    if (m.Msg >= GDM_ZMENATEXTU && m.Msg <= GDM_ZMENAVYPLNI) {
        ZmenaSkupiny(m.Msg);
        return;
    }
    if (m.Msg != GDM_SELECTIONDONE || !isVisible())
        return;
    TGdsPoly* g = Gds();
    // The selection was emptied elsewhere while the group still counts selected entries; VyberVse
    // clears those marks. Otherwise a refresh is enough.
    if (nSel > 0 && g && g->CountSelection() == 0)
        VyberVse(false);
    else
        AktualizujStav();
}

// Gives the shell a factory instead of a window, so the window is created when the shell asks for
// it. This has to run before the first such request.
void BindQydAnalWindow() {
    ShellWindows().Register(TWinClass::TFQydAnal, [] { return std::make_unique<TFQydAnal>(); });
}

} // namespace tarvo
