// Tab 5 "Výběr" of the cadastral window: the SQL editor with its stored queries and the generated owners
// query, the toolbar of the window and parcel-list filters, and the result grid with its filter bar,
// find, column widths, sums and exports.
#include "foundation/qt/ResultSearch.h" // NajdiVeVysledku, TResultSearch
#include "cadastre/window/qt/FEnHledAdo.h"
#include "foundation/qt/QtLoops.h"
#include "foundation/qt/ResultFilterBar.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/parcel/qt/SmDbSetFoot.h"
#include "cadastre/window/SqlVfk.h"
#include "cadastre/window/qt/SqlEdit.h"
#include "platform/DbSqlText.h" // ShowAdoError
#include "display/DgData_DbList.h"
#include "display/DgElem.h"
#include "foundation/DStream_RecFile.h" // TObjSelectFile
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/DbGridFoot.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "printing/DataSetManager.h"
#include "shell/ShellContext.h" // CmdLstPtr
#include "shell/UActLst.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h" // TVybParCisWindow

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Builds the SQL tab, runs the editor's text as a query and keeps the grid, filter bar, find and
// exports in step with the result. SpustitSql detaches the grid, collects the toolbar's switches
// and the drawing's data, lets FSql run the text and attaches FDm1->TbHl again; StavVysledku then
// sets the controls from the outcome. FSql and TbHl are the shared state, and result commands test
// HasResult() before they read TbHl. The grid must let go of the data set before a result is
// closed or replaced.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// A toggle of the toolbar: its state in the property "Tag", 0 "+" and 1 "-".
QToolButton* Toggle(QWidget* parent, const char* name, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText("+");
    b->setToolTip(U(hint));
    b->setProperty("Tag", 0);
    return b;
}

// Reads the state that Toggle and ToggleClick keep in the property; a button without the property
// counts as 0, the "+" state.
int32_t Tag(const QToolButton* b) {
    return b->property("Tag").toInt();
}

} // namespace

// Removing an action from a menu does not delete it, so Filtr's menu and the four drawing actions
// survive the clearing and are added again below in the new order. dirSqlUser must be set before
// this call, as it decides whether saving to the user's queries is offered.
void TFEnHledAdo::BuildSqlMenu() {
    // The SQL menu: the run, the owners query with its filter and order, the stored queries and the
    // drawing operations of the result, which stay where they are made and are put back after.
    for (QAction* a : TBsql->actions())
        TBsql->removeAction(a);
    fnSqlExec = KnAction(TBsql, "fnSqlExec", "Spustit SQL");
    fnVlastnici = KnAction(TBsql, "fnVlastnici", "Vlastníci", "Vygeneruje dotaz na vlastníky parcel");
    fnVlastnici->setCheckable(true);
    TBsql->addAction(Filtr->menuAction());
    Razeni = TBsql->addMenu(U("Řazení"));
    Razeni->setObjectName("Razeni");
    // The group is exclusive by default, so choosing one order unticks the previous one.
    auto* order = new QActionGroup(Razeni);
    const std::pair<const char*, int32_t> orders[] = {{"Název", 0}, {"LV", 1}, {"ParCis", 2}};
    for (const auto& [caption, tag] : orders) {
        QAction* a = Razeni->addAction(U(caption));
        a->setCheckable(true);
        a->setChecked(tag == stSort);
        order->addAction(a);
        // The init-capture copies tag, because a structured binding cannot be captured directly in
        // C++17.
        connect(a, &QAction::triggered, this, [this, tag = tag] {
            // The order is remembered in any case, but the editor's text is rewritten only while
            // the owners query is switched on; otherwise a query typed by hand would be lost.
            stSort = tag;
            if (fnVlastnici->isChecked())
                PisVlastniky();
        });
    }
    // Filter and order belong to the owners query and wait for the toggled handler of fnVlastnici
    // to enable them.
    Filtr->setEnabled(false);
    Razeni->setEnabled(false);
    TBsql->addSeparator();
    fnSqlRead = KnAction(TBsql, "fnSqlRead", "Načíst SQL");
    fnSqlSave = KnAction(TBsql, "fnSqlSave", "Uložit SQL");
    fnSqlSaveUziv = KnAction(TBsql, "fnSqlSaveUziv", "Uložit do SqlUživ");
    fnSqlClear = KnAction(TBsql, "fnSqlClear", "Vymazat SQL");
    fnSqlCreate =
        KnAction(TBsql, "fnSqlCreate", "Vytvořit SQL", "Vizuální tvorba dotazu není v programu k dispozici");
    fnSqlCreate->setEnabled(false);
    TBsql->addSeparator();
    for (QAction* a : {SeznamParcel, VyberVeQYD, ParcelyDoCSV, PopisyQYD})
        TBsql->addAction(a);
    TBSqlVfk->setToolTip(U("Dotazy SQL - společné"));
    TBSqlUziv->setToolTip(U("Dotazy SQL - uživatelské"));
    fnSqlSaveUziv->setVisible(!dirSqlUser.empty());

    connect(fnSqlExec, &QAction::triggered, this, [this] { SpustitSql(); });
    // Switching on replaces the editor's text and drops the present result. Switching off only
    // disables the two menus and leaves text and result alone.
    connect(fnVlastnici, &QAction::toggled, this, [this](bool on) {
        Filtr->setEnabled(on);
        Razeni->setEnabled(on);
        if (on) {
            VymazatSql();
            PisVlastniky();
        }
    });
    connect(fnSqlRead, &QAction::triggered, this, [this] { SqlRead(); });
    connect(fnSqlSave, &QAction::triggered, this, [this] { SqlSave(false); });
    connect(fnSqlSaveUziv, &QAction::triggered, this, [this] { SqlSave(true); });
    connect(fnSqlClear, &QAction::triggered, this, [this] { VymazatSql(); });
    VyberVeQYD->setToolTip(U("Vybere nalezené centroidy ve výkrese"));
    ParcelyDoCSV->setToolTip(U("Vytvoří CSV parcelních čísel z databáze"));
    SeznamParcel->setToolTip(U("Spustí funkci Výběr centoidů"));
    connect(VyberVeQYD, &QAction::triggered, this, [this] { VyberVeQyd(); });
    connect(ParcelyDoCSV, &QAction::triggered, this, [this] { ParcelyDoCsv(); });
    connect(PopisyQYD, &QAction::triggered, this, [this] { PopisyQyd(); });
    connect(SeznamParcel, &QAction::triggered, this, [this] { SeznamParcelu(); });
}

QAction* TFEnHledAdo::CmdAction(uint16_t command) {
    if (FHost.CmdAction)
        if (QAction* a = FHost.CmdAction(command))
            return a;
    auto* a = new QAction(this);
    if (TFCmdLst* table = CmdLstPtr())
        if (const TCmdAction* c = table->Fn(command)) {
            a->setText(U(c->Caption.c_str()));
            a->setToolTip(U(c->Hint.c_str()));
        }
    a->setEnabled(false);
    return a;
}

// The fence commands of the main window: a drop-down whose last chosen item becomes the button's own.
void TFEnHledAdo::BuildFenceButton() {
    TBOhrada->setObjectName("TBOhrada");
    TBOhrada->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(TBOhrada);
    // The order counts: the first command of this list becomes the button's action at the start.
    for (TCmd c :
         {TCmd::fnSelRect, TCmd::fnSelFence, TCmd::fnSelFenEx, TCmd::fnSelCtiFence, TCmd::fnSelSetFocus})
        menu->addAction(CmdAction(CmdNo(c)));
    TBOhrada->setMenu(menu);
    TBOhrada->setDefaultAction(menu->actions().front());
    // Triggering a menu item runs its action as usual and also makes it the button's default, so
    // the next plain click repeats it.
    connect(menu, &QMenu::triggered, TBOhrada, &QToolButton::setDefaultAction);
}

// Builds the page from top to bottom. The folders come first because BuildSqlMenu tests
// dirSqlUser, and the menu comes before the buttons because they share its actions; the editor's
// popup later uses the same ones.
void TFEnHledAdo::BuildSqlPage(QWidget* tab) {
    dirSqlVfk = DirSqlVfk();
    dirSqlUser = DirSqlUser();
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The selection panel and its toolbar.
    PanVyber = new QWidget(tab);
    PanVyber->setObjectName("PanVyber");
    auto* bar = new QHBoxLayout(PanVyber);
    bar->setContentsMargins(0, 0, 0, 0);
    // A button made this way takes text, hint and enabled state from its action, so enabling
    // fnSqlExec in StavEditoru also enables the button on the bar.
    const auto button = [&](QAction* a) {
        auto* b = new QToolButton(PanVyber);
        b->setDefaultAction(a);
        bar->addWidget(b);
        return b;
    };
    BuildSqlMenu();
    button(fnSqlExec);
    TBOhrada = new QToolButton(PanVyber);
    BuildFenceButton();
    bar->addWidget(TBOhrada);
    ChBxOkno = new QCheckBox("Okno", PanVyber);
    ChBxOkno->setObjectName("ChBxOkno");
    ChBxOkno->setToolTip(U("Povoluje filtrování dotazu oknem "));
    // Stays disabled until a window is there to filter by. SpustitSql asks for enabled as well as
    // ticked, so a tick on a disabled box has no effect.
    ChBxOkno->setEnabled(false);
    bar->addWidget(ChBxOkno);
    TBvyberOkno =
        Toggle(PanVyber, "TBvyberOkno", "+ vybere záznamy obsažené v okně, - záznamy neobsažené v okně");
    bar->addWidget(TBvyberOkno);
    CBxSezParcel = new QCheckBox(PanVyber);
    CBxSezParcel->setObjectName("CBxSezParcel");
    CBxSezParcel->setToolTip(U("Povoluje filtrování dotazu seznamem parcel"));
    bar->addWidget(CBxSezParcel);
    TBSeznam = Toggle(PanVyber, "TBSeznam", "+ obsažené v seznamu parcel, - neobsažené v seznamu parcel");
    bar->addWidget(TBSeznam);
    button(SeznamParcel);
    TBUserUnSel = button(CmdAction(CmdNo(TCmd::fnUserUnSel)));
    TBUserUnSel->setObjectName("TBUserUnSel");
    TBVyberTyp = Toggle(PanVyber, "TBVyberTyp", "+ vybere, - zruší výběr centroidů ve výkrese");
    bar->addWidget(TBVyberTyp);
    button(VyberVeQYD);
    button(ParcelyDoCSV);
    LabSezPC = new QLabel(PanVyber);
    LabSezPC->setObjectName("LabSezPC");
    LabSel = new QLabel(PanVyber);
    LabSel->setObjectName("LabSel");
    CBxDleSezParc = new QCheckBox(U(" dle seznamu"), PanVyber);
    CBxDleSezParc->setObjectName("CBxDleSezParc");
    CBxDleSezParc->setToolTip(U("Seřadí parcely dle pořadí v seznamu parcel"));
    CbxDefBody = new QCheckBox(U(" Doplnit def.body"), PanVyber);
    CbxDefBody->setObjectName("CbxDefBody");
    CbxDefBody->setToolTip(U("Definiční bod z polohy čísla ve výkrese"));
    for (QWidget* w : std::initializer_list<QWidget*>{LabSezPC, LabSel, CBxDleSezParc, CbxDefBody})
        bar->addWidget(w);
    auto* popisy = new QToolButton(PanVyber);
    popisy->setObjectName("BtnDoQYD");
    popisy->setDefaultAction(PopisyQYD);
    bar->addWidget(popisy);
    BuildNyspaTools(bar);
    bar->addStretch(1);
    // The bar scrolls sideways rather than widen the window beyond the screen.
    auto* barView = new QScrollArea(tab);
    barView->setObjectName("PanVyberView");
    barView->setFrameShape(QFrame::NoFrame);
    barView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    barView->setWidgetResizable(true);
    barView->setWidget(PanVyber);
    // The height of a scroll bar is added to that of the tools, so the bar does not cover them
    // when it appears.
    barView->setFixedHeight(PanVyber->sizeHint().height() +
                            barView->horizontalScrollBar()->sizeHint().height());
    layout->addWidget(barView);
    for (QToolButton* t : {TBvyberOkno, TBSeznam, TBVyberTyp})
        connect(t, &QToolButton::clicked, this, [this, t] { ToggleClick(t); });
    connect(CBxSezParcel, &QCheckBox::clicked, this, [this] { ShowSelectionChecks(); });
    // Sets the first visibility of the two dependent boxes, as no click has happened yet.
    ShowSelectionChecks();

    auto* split = new QSplitter(Qt::Vertical, tab);
    FrSqlEdit1 = new TFrSqlEdit(split);
    SqlEdit = FrSqlEdit1->SqlEdit;
    auto* results = new QWidget(split);
    auto* rl = new QVBoxLayout(results);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    DBGrid6 = new TDbGridFoot(results);
    DBGrid6->setObjectName("DBGrid6");
    QTableView* grid = DBGrid6->View();
    // The bar reports a column of the grid, not a field of the data set; SetFiltr does the
    // translation.
    FilterBar = new TResultFilterBar(results, *grid,
                                     [this](int c, const QString& t) { SetFiltr(c, t.toStdString()); });
    rl->addWidget(FilterBar);
    // The result is read-only: no edit starts in it.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    rl->addWidget(DBGrid6, 1);
    split->addWidget(FrSqlEdit1);
    split->addWidget(results);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    // The editor's popup.
    TBPopupMenu2 = new QMenu(SqlEdit);
    fnUndo = KnAction(TBPopupMenu2, "fnUndo", "&Zpět");
    fnUndo->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    fnRedo = KnAction(TBPopupMenu2, "fnRedo", "Opakovat");
    fnRedo->setShortcut(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Backspace));
    // With the widget context the shortcuts act while the editor has the focus. For that the
    // actions must be added to the editor itself; being in the popup menu is not enough.
    for (QAction* a : {fnUndo, fnRedo}) {
        a->setShortcutContext(Qt::WidgetShortcut);
        SqlEdit->addAction(a);
    }
    fnCut = KnAction(TBPopupMenu2, "fnCut", "Vyjmout");
    fnCut->setShortcut(QKeySequence::Cut);
    fnCopy = KnAction(TBPopupMenu2, "fnCopy", "Kopírovat");
    fnCopy->setShortcut(QKeySequence::Copy);
    fnPaste = KnAction(TBPopupMenu2, "fnPaste", "Vložit");
    fnPaste->setShortcut(QKeySequence::Paste);
    fnSelectAll = KnAction(TBPopupMenu2, "fnSelectAll", "Vybrat vše");
    TBPopupMenu2->addAction(fnSqlClear);
    TBPopupMenu2->addSeparator();
    for (QAction* a : {fnSqlRead, fnSqlSave, fnSqlExec, fnSqlCreate})
        TBPopupMenu2->addAction(a);
    connect(fnUndo, &QAction::triggered, SqlEdit, &QPlainTextEdit::undo);
    connect(fnRedo, &QAction::triggered, SqlEdit, &QPlainTextEdit::redo);
    connect(fnCut, &QAction::triggered, SqlEdit, &QPlainTextEdit::cut);
    connect(fnCopy, &QAction::triggered, SqlEdit, &QPlainTextEdit::copy);
    connect(fnPaste, &QAction::triggered, SqlEdit, &QPlainTextEdit::paste);
    connect(fnSelectAll, &QAction::triggered, SqlEdit, &QPlainTextEdit::selectAll);
    connect(SqlEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The states are refreshed right before the menu opens, because no signal of the clipboard
        // is connected here and Paste would otherwise keep an old state.
        StavEditoru();
        TBPopupMenu2->popup(SqlEdit->mapToGlobal(at));
    });
    // Both signals take no arguments and so share one pointer type, which lets a single loop
    // connect them.
    for (auto signal : {&QPlainTextEdit::textChanged, &QPlainTextEdit::selectionChanged})
        connect(SqlEdit, signal, this, [this] { StavEditoru(); });
    // The undo and redo signals carry a bool, have another type and are connected separately.
    connect(SqlEdit, &QPlainTextEdit::undoAvailable, this, [this] { StavEditoru(); });
    connect(SqlEdit, &QPlainTextEdit::redoAvailable, this, [this] { StavEditoru(); });

    // The result's popup.
    TBPopupMenu3 = new QMenu(grid);
    fnGridVzhled = KnAction(TBPopupMenu3, "fnGridVzhled", "Vzhled výsledku");
    fnGridTisk = KnAction(TBPopupMenu3, "fnGridTisk", "Tisk výsledku");
    ExportVysledku = TBPopupMenu3->addMenu(U("Export výsledku"));
    ExportVysledku->setObjectName("ExportVysledku");
    fnExpCsv = KnAction(ExportVysledku, "fnExpCsv", "CSV bez záhlaví");
    fnExpCsvH = KnAction(ExportVysledku, "fnExpCsvH", "CSV se záhlavím");
    fnExpXls = KnAction(ExportVysledku, "fnExpXls", "Excel");
    fnExpHtml = KnAction(ExportVysledku, "fnExpHtml", "HTML");
    fnExpDbf = KnAction(ExportVysledku, "fnExpDbf", "DBF");
    fnExpShp = KnAction(ExportVysledku, "fnExpShp", "Esri SHP + DBF",
                        "Dotaz musí vytvořit položky X nebo DefX a Y nebo DefY");
    fnPolozka = KnAction(TBPopupMenu3, "fnPolozka", "Položku do schánky");
    fnSouradnice = KnAction(TBPopupMenu3, "fnSouradnice", "Souřadnice do schránky");
    fnSoucty = KnAction(TBPopupMenu3, "fnSoucty", "Součty sloupců");
    // The point shapefile waits for the shapefile output; look, print and Excel follow the result.
    for (QAction* a : {fnGridVzhled, fnGridTisk, fnExpXls, fnExpShp})
        a->setEnabled(false);
    connect(fnGridTisk, &QAction::triggered, this, [this] {
        if (FSql && FSql->HasResult())
            PrintResult(window(), FDm1->TbHl, {});
    });
    connect(fnGridVzhled, &QAction::triggered, this, [this] {
        if (!FSql || !FSql->HasResult())
            return;
        // The look may change which columns are shown and how, so the grid is refreshed first and
        // the widths are applied to the columns it has afterwards.
        ShowResultLook(FDm1->TbHl);
        DBGrid6->Refresh();
        ApplyDisplayWidths(*DBGrid6->View(), *DBGrid6->Model());
    });
    // The number is the kind used by Exportuj, where it is also the index into the table of file
    // dialogs; both lists must keep the same numbering.
    const std::pair<QAction*, int32_t> exports[] = {
        {fnExpCsv, 0}, {fnExpCsvH, 1}, {fnExpHtml, 2}, {fnExpDbf, 3}, {fnExpXls, 4}};
    for (const auto& [a, kind] : exports)
        connect(a, &QAction::triggered, this, [this, kind = kind] { Exportuj(kind); });
    connect(fnPolozka, &QAction::triggered, this, [this] {
        // Without a current cell an empty text is put on the clipboard and replaces what was
        // there.
        const QModelIndex i = DBGrid6->View()->currentIndex();
        QApplication::clipboard()->setText(i.isValid() ? i.data().toString() : QString());
    });
    connect(fnSouradnice, &QAction::triggered, this, [this] {
        TGdsDbLink* link = FDm1 ? FDm1->DgLink() : nullptr;
        TDPoint xy;
        // The tests run from left to right: FSql is checked before HasResult, and the row before
        // TabToXY reads it. The clipboard stays untouched when the row gives no point or the host
        // cannot format one.
        if (link && FSql && FSql->HasResult() && FDm1->TbHl.RecNo() >= 0 &&
            link->TabToXY(FDm1->TbHl, link->MapHl, xy) && FHost.FormatXY)
            QApplication::clipboard()->setText(QString::fromStdString(FHost.FormatXY(xy)));
    });
    connect(fnSoucty, &QAction::triggered, this, [this] {
        TFSmDbSetFoot dlg(*DBGrid6, this);
        // Zaver is called after a cancel too, with false, so the dialog learns of both outcomes.
        dlg.Zaver(ExecDialog(dlg) == QDialog::Accepted);
    });
    // A scroll area reports the position in coordinates of its viewport, so the viewport maps it
    // to the screen; mapping by the grid would shift the menu by the headers.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { TBPopupMenu3->popup(grid->viewport()->mapToGlobal(at)); });
    connect(grid, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Edit1->setText(i.data().toString()); });

    // The bottom bar's find and sums, shown with the SQL menu.
    auto* bottom = static_cast<QHBoxLayout*>(PanDole->layout());
    SpButHledDB = new QToolButton(PanDole);
    SpButHledDB->setObjectName("SpButHledDB");
    SpButHledDB->setText(U("Hledej"));
    SpButHledDB->setToolTip(U("Hledej ve výsledku dotazu (F3 další )"));
    LabHled = new QLabel(PanDole);
    LabHled->setObjectName("LabHled");
    SpBtnSum = new QToolButton(PanDole);
    SpBtnSum->setObjectName("SpBtnSum");
    SpBtnSum->setDefaultAction(fnSoucty);
    // Indexes 1 to 3 place the three widgets in a row behind the first item of the bottom bar. The
    // layout of PanDole is cast without a check, so it has to be a QHBoxLayout with at least one
    // item.
    bottom->insertWidget(1, SpButHledDB);
    bottom->insertWidget(2, LabHled);
    bottom->insertWidget(3, SpBtnSum);
    for (QWidget* w : std::initializer_list<QWidget*>{SpButHledDB, LabHled, SpBtnSum})
        w->setVisible(false);
    ChBxAutoWidth->setToolTip(U("Upraví šířku sloupců dle jejich obsahu "));
    ChBxFiltr->setEnabled(true);
    ChBxAutoWidth->setEnabled(true);
    connect(SpButHledDB, &QToolButton::clicked, this, [this] { HledejVeVysledku(false); });
    // "XY": the result row's point shown by the main window.
    connect(BtnXY, &QPushButton::clicked, this, [this] {
        // A missing link, no result, no current row or a row without coordinates ends the handler
        // before anything is sent.
        TGdsDbLink* link = FDm1 ? FDm1->DgLink() : nullptr;
        TDPoint xy;
        if (!link || !FSql || !FSql->HasResult() || FDm1->TbHl.RecNo() < 0 ||
            !link->TabToXY(FDm1->TbHl, link->MapHl, xy))
            return;
        // Only a point is given, with no source drawing or object, unlike the place sent for a
        // found parcel.
        TShowPlace place;
        place.Osel.Data.P[0] = xy;
        place.Osel.Data.P[1] = UndefDPoint;
        platform::TMessageBus& bus = platform::MessageBus();
        bus.Send(bus.MainWindow(), GDM_SHOWPLACE, 0, place);
    });
    // The shortcut belongs to the whole window, so the handler itself limits it to tab 5 and to a
    // result with rows. The timer lets the key event finish before a find dialog may open.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setObjectName("F3");
    connect(f3, &QShortcut::activated, this, [this] {
        if (OvcNotebook1->currentIndex() == 5 && SpButHledDB->isEnabled())
            QTimer::singleShot(0, this, [this] { HledejVeVysledku(true); });
    });
    // Unticking the box does not restore the earlier widths; they stay until the next result or a
    // change by the user.
    connect(ChBxAutoWidth, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            QTimer::singleShot(0, this, [this] { AutoSirka(); });
    });
    connect(ChBxFiltr, &QCheckBox::toggled, this, [this](bool on) {
        FilterBar->setVisible(on);
        if (on)
            return;
        // Hiding the bar must also lift its filter, otherwise rows would stay hidden with no field
        // left to show why. The texts are emptied, then the stored filters, and the filtering with
        // an empty list brings the count up to date.
        FilterBar->ClearTexts();
        if (FSql && FSql->HasResult()) {
            FFilters.clear();
            LabCount->setText(QString::number(FilterBar->Filtruj(FDm1->TbHl, FFilters)));
            if (ChBxAutoWidth->isChecked())
                QTimer::singleShot(0, this, [this] { AutoSirka(); });
        }
    });
    // The editor has sent no signal yet, so the first state of its actions is set by hand.
    StavEditoru();
}

// ---- toolbar -----------------------------------------------------------------------------------------

void TFEnHledAdo::ToggleClick(QToolButton* toggle) {
    // Flips between the two states: 0 becomes 1 and shows "-", 1 becomes 0 and shows "+".
    const int32_t tag = 1 - Tag(toggle);
    toggle->setProperty("Tag", tag);
    toggle->setText(tag ? "-" : "+");
    // Needed because the state of TBSeznam decides whether sorting by the list is offered.
    ShowSelectionChecks();
}

void TFEnHledAdo::ShowSelectionChecks() {
    // Sorting by the parcel list makes sense only for parcels contained in it, so the box
    // disappears in the "-" state. It keeps its tick while hidden, which is why SpustitSql asks
    // for visible as well as ticked.
    CBxDleSezParc->setVisible(CBxSezParcel->isChecked() && Tag(TBSeznam) == 0);
    CbxDefBody->setVisible(CBxSezParcel->isChecked());
}

// ---- editor ------------------------------------------------------------------------------------------

void TFEnHledAdo::StavEditoru() {
    const bool text = !SqlEdit->document()->isEmpty();
    const bool selected = SqlEdit->textCursor().hasSelection();
    fnSqlExec->setEnabled(text);
    fnSqlSave->setEnabled(text);
    fnSqlClear->setEnabled(text);
    fnCut->setEnabled(selected);
    fnCopy->setEnabled(selected);
    fnUndo->setEnabled(SqlEdit->document()->isUndoAvailable());
    fnRedo->setEnabled(SqlEdit->document()->isRedoAvailable());
    fnPaste->setEnabled(!QApplication::clipboard()->text().isEmpty());
}

// Empties editor, grid and result together.
void TFEnHledAdo::VymazatSql() {
    SqlEdit->clear();
    // The grid lets the result go before it is closed.
    DBGrid6->SetShowFooter(false);
    DBGrid6->SetDataSet(nullptr);
    // FSql does not exist before the first run. StavVysledku below copes with that and shows the
    // state without a result.
    if (FSql)
        FSql->Vymazat();
    StavVysledku();
}

void TFEnHledAdo::PisVlastniky() {
    if (!FDm1)
        return;
    std::string text;
    // Line breaks go between the lines, not after the last: "SELECT a" and "FROM b" become one
    // text with a single break. Current order and filter enter through stSort and stFiltr.
    for (const std::string& l : VlastniciSql(FDm1->JeRuianOpSub, stSort, stFiltr))
        text += (text.empty() ? "" : "\n") + l;
    // The text is only written to the editor; the query runs when the user starts it.
    FrSqlEdit1->SetText(text);
}

void TFEnHledAdo::LoadSql(const std::string& file) {
    try {
        FrSqlEdit1->SetText(LoadSqlFile(file));
        // Reached only when the file was read, so a failed load does not change the folder offered
        // by the next dialogs.
        FLastSqlFile = file;
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
}

// Rebuilds both menus of stored queries from the files in their folders. SqlSave calls it after
// each successful save, so a new file appears at once.
void TFEnHledAdo::NaplnSqlMenu() {
    const std::pair<QMenu*, const std::string*> menus[] = {{TBSqlVfk, &dirSqlVfk}, {TBSqlUziv, &dirSqlUser}};
    for (const auto& [menu, dir] : menus) {
        // Clearing a menu deletes the actions it owns, and their connections go with them, so
        // repeated calls leave no doubles.
        menu->clear();
        for (const std::string& caption : SqlFileCaptions(*dir)) {
            QAction* a = menu->addAction(QString::fromStdString(caption));
            // The full path is built now and kept in the lambda, as dir and caption end with the
            // loop. The folder must end with a separator: "sql/" and "Owners" give
            // "sql/Owners.sql".
            connect(a, &QAction::triggered, this, [this, file = *dir + caption + ".sql"] {
                SqlEdit->clear();
                LoadSql(file);
            });
        }
        menu->setEnabled(!menu->isEmpty());
        // An empty menu is hidden altogether, and a filled one is shown on tab 5 only.
        menu->menuAction()->setVisible(!menu->isEmpty() && OvcNotebook1->currentIndex() == 5);
    }
}

void TFEnHledAdo::SqlRead() {
    const std::string dir = FLastSqlFile.empty() ? FHost.DataPath : platform::ExtractFilePath(FLastSqlFile);
    const TKnFileDialog d{"Dotaz SQL", "SQL", "", "Dotaz SQL (*.SQL *.sql)", dir};
    // A host without a file dialog is treated like a cancelled one.
    const std::optional<std::string> file = FHost.OpenFile ? FHost.OpenFile(d) : std::nullopt;
    if (!file)
        return;
    // Cleared after the choice, so a cancelled dialog keeps the text. If the file then fails to
    // load, the editor stays empty.
    SqlEdit->clear();
    LoadSql(*file);
}

void TFEnHledAdo::SqlSave(bool user) {
    // The starting folder is the data folder unless something better is known: the user's query
    // folder for a user save, else the folder of the last query read, else that of the last query
    // saved.
    TKnFileDialog d{"Dotaz SQL", "SQL", "", "Dotaz SQL (*.SQL *.sql)", FHost.DataPath};
    if (user) {
        d = {"Dotaz SQL", "sql", dirSqlUser + "*.sql", "SQL (*.SQL *.sql)", dirSqlUser};
    } else if (!FLastSqlFile.empty()) {
        d.InitialDir = platform::ExtractFilePath(FLastSqlFile);
    } else if (!FLastSaveFile.empty()) {
        d.InitialDir = platform::ExtractFilePath(FLastSaveFile);
    }
    const std::optional<std::string> file = FHost.SaveFile ? FHost.SaveFile(d) : std::nullopt;
    if (!file)
        return;
    try {
        FrSqlEdit1->SaveToFile(*file);
        // Remembered after the write succeeded, so a failed save does not become the next starting
        // folder.
        FLastSaveFile = *file;
        NaplnSqlMenu();
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
}

// ---- run ---------------------------------------------------------------------------------------------

bool TFEnHledAdo::SpustitSql() {
    // Runs the editor's text and shows the result. Returns what Spustit reports, and false when
    // the window is hidden, no database is open or the run threw.
    if (!FDm1 || !isVisible())
        return false;
    // The SQL object is bound to one data module, so it is made anew when the window has been
    // given another database.
    if (!FSql || &FSql->Dm() != FDm1)
        FSql = std::make_unique<TSqlVfk>(*FDm1);
    // The grid reads TbHl directly, so it is detached before the query replaces the contents and
    // attached again afterwards.
    DBGrid6->SetShowFooter(false);
    DBGrid6->SetDataSet(nullptr);
    DBGrid6->setEnabled(false);
    // A continued search would start from a row of the old result, so F3 has to ask again after a
    // new run.
    JeNextFind = false;
    LabHled->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    TSqlVfkSwitches sw;
    // For the window box enabled counts, for the two boxes below visible counts, since they are
    // hidden when they do not apply and may still be ticked.
    sw.Okno = ChBxOkno->isEnabled() && ChBxOkno->isChecked();
    sw.OknoMinus = Tag(TBvyberOkno) == 1;
    sw.Seznam = CBxSezParcel->isChecked();
    sw.SeznamMinus = Tag(TBSeznam) == 1;
    sw.DleSeznamu = CBxDleSezParc->isVisible() && CBxDleSezParc->isChecked();
    sw.DefBody = CbxDefBody->isVisible() && CbxDefBody->isChecked();
    std::optional<TSqlVfkDrawing> drawing;
    TGdsDbLink* link = FDm1->DgLink();
    // Without an owner or a link the optional stays empty, and the run gets null instead of
    // drawing data.
    if (FOwn && link) {
        drawing.emplace();
        drawing->Link = link;
        // The owner need not be a work drawing; with another kind the cast gives null, WorkDrawing
        // is false and there is no parcel list.
        auto* work = dynamic_cast<TGdsPoly*>(FOwn);
        drawing->WorkDrawing = work != nullptr;
        // The drawing's parcel list, kept by its parcel-list window.
        auto* list = work ? dynamic_cast<TVybParCisWindow*>(work->FVybParCis.get()) : nullptr;
        // This is a pointer to the list held by its window, not a copy, so it must not be kept
        // beyond the run.
        drawing->Seznam = list ? &list->FHlParCisN() : nullptr;
        drawing->OknoTyp = Filter.OknoTyp;
        drawing->Lim = Filter.Lim;
        // InFence stays empty when no fence is set, so whoever calls it has to test it first.
        if (TGdsComplexElem* fence = Filter.Fenc)
            drawing->InFence = [fence](const TDPoint& p) {
                int32_t typ = 0;
                return fence->In_Fence(p, typ);
            };
        // Passed as a function so that the drawing is searched only if the query asks for the
        // keys. It captures this and reads Filter at the time of the call.
        drawing->KeysInWindow = [this, link, work] {
            std::vector<TNParCisRec> keys;
            // The objects found are collected in a temporary selection file and then read back one
            // by one.
            TObjSelectFile sf("$.$", fmCreate, 1, work != nullptr);
            // The untyped pointer must match OknoTyp: type 1 expects the rectangle Lim, the other
            // types the fence element. Changing one without the other would make the search read
            // the wrong kind of object.
            void* par =
                Filter.OknoTyp == 1 ? static_cast<void*>(&Filter.Lim) : static_cast<void*>(Filter.Fenc);
            FOwn->VyberDbLinky(Filter.OknoTyp, link->EntNum(), par, &sf);
            TObjSelect rec;
            // Records are numbered from 1, so three records are read as 1, 2 and 3. One that
            // cannot be read is skipped.
            for (int32_t i = 1; i <= sf.NumRec(); ++i)
                if (sf.ReadRecNum(&rec, i))
                    keys.push_back(rec.Data.ccN());
            return keys;
        };
    }
    // Joins the host's two question dialogs into the form that the SQL code expects. A missing
    // input dialog answers false and a missing choice dialog -1.
    const platform::TSqlAsk ask = platform::SqlInputAsk(
        [this](const std::string& caption, const std::string& prompt, std::string& answer) {
            return FHost.InputQuery && FHost.InputQuery(caption, prompt, answer);
        },
        [this](const std::string& title, const std::vector<std::string>& labels) {
            return FHost.Choice ? FHost.Choice(title, labels) : -1;
        });
    bool ran = false;
    try {
        ran = FSql->Spustit(FrSqlEdit1->Text(), ask, sw, drawing ? &*drawing : nullptr);
    } catch (const std::exception& e) {
        // An error without text is the connection's, read right after the call that failed.
        if (!*e.what())
            platform::ShowAdoError(FSql->Connection(), FHost.Message);
        else if (FHost.Message)
            FHost.Message(e.what());
    }
    // The grid follows HasResult and the return value follows ran: after a failed run the grid
    // stays detached unless a result is there.
    if (FSql->HasResult())
        DBGrid6->SetDataSet(&FDm1->TbHl);
    DBGrid6->setEnabled(true);
    // The old filters are indexed by the fields of the previous result and would hit other columns
    // in the new one, so they go before the controls are set.
    FFilters.clear();
    StavVysledku();
    QApplication::restoreOverrideCursor();
    return ran;
}

// Brings the controls in line with one of three states: no result, a result without rows, and a
// result with rows. Because has is false when FSql is null, tests that begin with has, rows or xy
// may use FSql without another check.
void TFEnHledAdo::StavVysledku() {
    const bool has = FSql && FSql->HasResult();
    const bool rows = has && FDm1->TbHl.RecordCount() > 0;
    if (rows) {
        LabCount->setText(QString::number(FDm1->TbHl.RecordCount()));
    } else {
        // Without rows there is nothing to search, so the last search text is forgotten too. With
        // rows it stays and is offered in the next find dialog.
        TextOfFind.clear();
        LabHled->clear();
        // A result with no rows shows 0, no result at all shows the question marks.
        LabCount->setText(has ? "0" : "SQL=???");
    }
    for (QAction* a : {fnExpCsv, fnExpCsvH, fnExpHtml, fnExpDbf, fnSoucty, fnPolozka})
        a->setEnabled(rows);
    // Print, look and Excel are supplied from elsewhere; an action is enabled only if its function
    // is set and there are rows.
    const TResultOutputPort& out = ResultOutputPort();
    fnGridTisk->setEnabled(rows && out.Print);
    fnGridVzhled->setEnabled(rows && out.Look);
    fnExpXls->setEnabled(rows && out.Excel);
    ExportVysledku->setEnabled(rows);
    SpButHledDB->setEnabled(rows);
    fnPolozka->setVisible(rows);
    // Coordinates can be offered when the result has a point per row. The action is visible for
    // such a result even without rows, but enabled only with some.
    const bool xy = has && (FSql->JeBodXY || FSql->EsriShp);
    fnSouradnice->setVisible(xy);
    fnSouradnice->setEnabled(xy && rows);
    BtnXY->setEnabled(xy && rows);
    BtnZobraz1->setEnabled(rows && FSql->Zobraz && FDm1->DgLink());
    StavVykresu();
    // The filter bar: one field per shown column.
    FilterBar->Empty();
    if (!has)
        return;
    // Refresh comes first, because the number of filter fields and the widths both depend on the
    // columns the grid then has.
    DBGrid6->Refresh();
    FilterBar->Fill(DBGrid6->ColumnCount());
    SetWidthsOfGrid(FSql->Widths);
    if (rows) {
        // The data set and the grid each keep a current row. Both are set to the first one, as the
        // commands read the data set's row while the user sees the grid's.
        FDm1->TbHl.SetRecNo(0);
        DBGrid6->View()->setCurrentIndex(DBGrid6->Model()->index(0, 0));
        if (ChBxAutoWidth->isChecked())
            QTimer::singleShot(0, this, [this] { AutoSirka(); });
    }
}

void TFEnHledAdo::SetWidthsOfGrid(const std::vector<int32_t>& widths) {
    // Ten characters in the grid's font serve as the measure from which ColumnPixels turns widths
    // of the data into pixels, so the columns follow the font.
    const int ten = DBGrid6->View()->fontMetrics().horizontalAdvance("W234567890");
    for (int c = 0; c < DBGrid6->ColumnCount(); ++c) {
        const int f = DBGrid6->FieldOf(c);
        // Widths are indexed by field, not by grid column. If field 0 is hidden, column 0 may show
        // field 1 and must take widths[1]. Columns without a field or a width keep their size.
        if (f < 0 || f >= static_cast<int>(widths.size()))
            continue;
        const int px = ColumnPixels(widths[static_cast<size_t>(f)], ten);
        DBGrid6->View()->setColumnWidth(c, px);
    }
}

void TFEnHledAdo::AutoSirka() {
    // Often called from a zero timer, when the result may already be gone, hence the test.
    if (!FSql || !FSql->HasResult())
        return;
    // The current cell is put back after the widths change, so the user does not lose the place in
    // the result.
    const QModelIndex keep = DBGrid6->View()->currentIndex();
    SetWidthsOfGrid(FSql->AutoWidths());
    if (keep.isValid())
        DBGrid6->View()->setCurrentIndex(keep);
}

void TFEnHledAdo::SetFiltr(int column, const std::string& text) {
    if (!FSql || !FSql->HasResult())
        return;
    const platform::TDataSet& d = FDm1->TbHl;
    // One filter text per field, the hidden ones included. After a run the list is empty, and
    // resizing fills it with empty texts: with four fields and column 0 showing field 1, typing
    // "ab" gives "", "ab", "", "".
    FFilters.resize(static_cast<size_t>(d.FieldCount()));
    if (const int f = DBGrid6->FieldOf(column); f >= 0)
        FFilters[static_cast<size_t>(f)] = text;
    // Filtruj applies all the texts together and returns the count for the label.
    LabCount->setText(QString::number(FilterBar->Filtruj(d, FFilters)));
    // The sums in the footer depend on the filter, so they are counted again whenever it changes
    // while the footer is shown. The repaint waits for the event loop, and with the grid as
    // context it is dropped if the grid is destroyed.
    if (DBGrid6->ShowFooter()) {
        DBGrid6->CalculateTotals();
        QTimer::singleShot(0, DBGrid6, [this] { DBGrid6->update(); });
    }
}

// Searches on from the current row when next is true and the last search succeeded. In other cases
// it asks for field and text first, also for F3 after a search that found nothing.
bool TFEnHledAdo::HledejVeVysledku(bool next) {
    if (!FSql || !FSql->HasResult())
        return false;
    const platform::TDataSet& d = FDm1->TbHl;
    if (!next || !JeNextFind || TextOfFind.empty()) {
        // The find dialog: a field or all of them, and the beginning of the value.
        QDialog dlg(this);
        dlg.setWindowTitle(U("Vyhledání záznamu"));
        auto* form = new QFormLayout(&dlg);
        auto* field = new QComboBox(&dlg);
        field->addItem(U("Všude"));
        // Hidden fields are left out, so an entry's position is not a field number; the choice is
        // therefore passed on by name.
        for (int32_t f = 0; f < d.FieldCount(); ++f)
            if (d.FieldVisible(f))
                field->addItem(QString::fromStdString(d.Field(f).Name));
        // The combo box is not editable, so a name that is not listed changes nothing. An empty
        // FieldOfFind thus leaves the first entry, all fields, selected.
        field->setCurrentText(QString::fromStdString(FieldOfFind));
        auto* value = new QLineEdit(QString::fromStdString(TextOfFind), &dlg);
        form->addRow(U("Položka"), field);
        form->addRow(U("Hodnota"), value);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        form->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        if (ExecDialog(dlg) != QDialog::Accepted)
            return false;
        // The first entry stands for all fields and is stored as an empty name.
        FieldOfFind = field->currentIndex() == 0 ? std::string() : field->currentText().toStdString();
        TextOfFind = value->text().toStdString();
        // A newly entered search starts at the first row, even when F3 opened the dialog.
        next = false;
    }
    return Najdi(FieldOfFind, TextOfFind, next);
}

// Finds a row and makes it current in both the data set and the grid. It can be called without the
// dialog; field and text are then remembered as if they had been entered there.
bool TFEnHledAdo::Najdi(const std::string& field, const std::string& text, bool fromCurrent) {
    if (!FSql || !FSql->HasResult())
        return false;
    platform::TDataSet& d = FDm1->TbHl;
    // The arguments may refer to these very members, as in the call from HledejVeVysledku;
    // assigning a string to itself leaves it unchanged.
    FieldOfFind = field;
    TextOfFind = text;
    // -1 tells the search to look in all fields.
    const int32_t f = field.empty() ? -1 : d.FindField(field);
    // Going on from row 4 starts at 5, so the same hit is not found again. Without a current cell
    // the row is -1 and the search starts at 0.
    const int32_t from = fromCurrent ? std::max(DBGrid6->View()->currentIndex().row() + 1, 0) : 0;
    const int32_t row = NajdiVeVysledku(d, f, text, from);
    // After a miss F3 opens the dialog again instead of repeating the search.
    JeNextFind = row >= 0;
    LabHled->setText(QString::fromStdString(TResultSearch{text, field}.Label("V‘ude")));
    if (row < 0) {
        if (FHost.Message)
            FHost.Message("Nenalezeno");
        return false;
    }
    d.SetRecNo(row);
    // The column stays where it was, so only the row moves; without a current cell the column of
    // -1 is raised to 0.
    DBGrid6->View()->setCurrentIndex(
        DBGrid6->Model()->index(row, std::max(DBGrid6->View()->currentIndex().column(), 0)));
    Edit1->setText(DBGrid6->View()->currentIndex().data().toString());
    return true;
}

// Writes the result to a file that the user chooses. kind is used as an index without a range
// check, so it must be 0 to 4, as in the table of exports in BuildSqlPage.
void TFEnHledAdo::Exportuj(int32_t kind) {
    if (!FSql || !FSql->HasResult())
        return;
    const std::string dir = FLastExportDir.empty() ? FHost.DataPath : FLastExportDir;
    const TKnFileDialog dialogs[] = {
        {"Export CSV", "CSV", "", "CSV (*.CSV *.csv);;XLS (*.XLS *.xls);;*.* (*)", dir},
        {"Export CSV", "CSV", "", "CSV (*.CSV *.csv);;XLS (*.XLS *.xls);;*.* (*)", dir},
        {"Export Html", "html", "", "Html (*.html)", dir},
        {"Export Dbase DBF", "DBF", "", "DBF (*.DBF *.dbf)", dir},
        {"Export Excel XLS", "XLS", "", "XLS (*.XLS *.xls)", dir},
    };
    const auto& excel = ResultOutputPort().Excel;
    // Tested before the dialog, so the user is not asked for a file that could not be written.
    if (kind == 4 && !excel)
        return;
    const std::optional<std::string> file = FHost.SaveFile ? FHost.SaveFile(dialogs[kind]) : std::nullopt;
    if (!file)
        return;
    // Remembered before the export starts, so the folder is offered again even if the writing
    // fails.
    FLastExportDir = platform::ExtractFilePath(*file);
    try {
        // Kinds 0 and 1 share the CSV writer and differ in the header flag, which is true for 1.
        // Fields are separated by semicolons and quoted with double quotes. Kind 3 falls to the
        // last branch.
        platform::TDataSet& d = FDm1->TbHl;
        if (kind == 4)
            excel(d, *file);
        else if (kind <= 1)
            DataSetManager().ExportCSV(d, *file, kind == 1, '"', ';');
        else if (kind == 2)
            DataSetManager().ExportHTML(d, *file, true);
        else
            DataSetManager().ExportDBF(d, *file);
    } catch (const std::exception& e) {
        if (FHost.Message)
            FHost.Message(e.what());
    }
}

} // namespace tarvo
