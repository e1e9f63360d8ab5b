/*
 * Runs SQL typed by the user against the tables of a drawing link and works on the rows it gives.
 * SpustitSql passes the editor's lines and the states of the filter controls to Hled; the result
 * is held in Dm1.TbHl, which the grid reads through FModel and the exports take directly. After
 * that data set is opened or closed, the model and the buttons must be refreshed, as SpustitSql
 * and VymazatSql do. Column fitting and F3 searches are posted to the window's own receiver,
 * arrows and points to the main window. Fence and selection messages count while the window is
 * visible; showEvent catches up on the rest.
 */
#include "dgn/dblink/qt/DbHled1.h"

#include "dgn/dblink/DmDbDat1.h"
#include "display/DgElem.h"     // GDM_FENCESET, GDM_FENCECHANGED
#include "display/DGBroker.h"   // GDM_SELCLEARED
#include "display/DisplayMsg.h" // GDM_POINTAT
#include "display/DgData.h"
#include "foundation/DSysUtil_Text.h" // FormatXYText
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtLoops.h"
#include "platform/DataSetText.h"
#include "platform/Files.h"
#include "printing/DataSetManager.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainSettings

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvo {

namespace {

// OnMessage handles it together with GDM_SELCLEARED: either one makes the window recount the
// selection. The number must match the one the sender uses.
constexpr uint32_t GDM_SELCHANGED = 1345;

QString QS(const std::string& s) {
    return QString::fromStdString(s);
}

// A result value as the exports write it.
std::string CellOf(const platform::TDataSet& d, int32_t r, int32_t f) {
    return platform::FieldText(d.Value(r, f));
}

} // namespace

// The window keeps references to the link and to its data module, so link.DM1 must be set before
// the window is made, and both objects must outlive it.
TFDbHled1::TFDbHled1(TDgnDbLink& link, QWidget* parent)
    : QDialog(parent, Qt::Window), Hled(link), FLink(link), Dm1(*link.DM1) {
    setObjectName("FDbHled1");
    setWindowTitle("Hledej");
    resize(560, 340);
    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    root->addWidget(PageControl1, 1);

    // "Hledej": its controls shown, its query never opened.
    auto* page1 = new QWidget;
    auto* p1 = new QHBoxLayout(page1);
    DBGrid4 = new QListWidget(page1);
    DBGrid2 = new QTableView(page1);
    auto* p1r = new QVBoxLayout;
    auto* filtr = new QHBoxLayout;
    filtr->addWidget(new QLabel("Filtr", page1));
    Edit1 = new QLineEdit(page1);
    filtr->addWidget(Edit1);
    SqlBtn = new QPushButton("SQL", page1);
    BitBtn1 = new QPushButton("Zobraz", page1);
    filtr->addWidget(SqlBtn);
    filtr->addWidget(BitBtn1);
    p1r->addLayout(filtr);
    p1r->addWidget(DBGrid2, 1);
    p1->addWidget(DBGrid4);
    p1->addLayout(p1r, 1);
    PageControl1->addTab(page1, "Hledej");

    auto* page2 = new QWidget;
    auto* p2 = new QVBoxLayout(page2);
    SqlEdit = new QPlainTextEdit(page2);
    SqlEdit->setObjectName("SqlEdit");
    SqlEdit->setMaximumHeight(110);
    p2->addWidget(SqlEdit);
    auto* bar = new QToolBar(page2);
    acSpustit = bar->addAction("Spustit SQL");
    acSpustit->setShortcut(QKeySequence("Ctrl+F9"));
    CbxOkno = new QCheckBox("Okno", page2);
    CbxOkno->setToolTip("Povoluje filtrování dotazu oknem ");
    const auto toggle = [&](const char* hint) {
        auto* b = new QToolButton(page2);
        // Plus() is true for a new button until its first click.
        b->setText("+");
        b->setToolTip(QString::fromUtf8(hint));
        // The pointer is copied into the slot, because the local variable ends with this call
        // while the connection lives on.
        connect(b, &QToolButton::clicked, this, [b] { Toggle(b); });
        return b;
    };
    TBvyberOkno = toggle("+/-");
    CBxSelObj = new QCheckBox(QString::fromUtf8("Výběr"), page2);
    CBxSelObj->setToolTip(QString::fromUtf8("Povoluje filtrování dotazu výběrem objetů (s MSLIKEM )"));
    TbVyberSel = toggle("+/-");
    LabSel = new QLabel("(0)", page2);
    TBVyberTyp = toggle("+/-");
    // The casts give the braced list one element type; without them the loop could not deduce it
    // from checkboxes, tool buttons and a label.
    for (QWidget* w : {static_cast<QWidget*>(CbxOkno), static_cast<QWidget*>(TBvyberOkno), static_cast<QWidget*>(CBxSelObj),
                       static_cast<QWidget*>(TbVyberSel), static_cast<QWidget*>(LabSel), static_cast<QWidget*>(TBVyberTyp)})
        bar->addWidget(w);
    fnVyberVeQYD = bar->addAction("Vyber ve QYD");
    fnVyberVeQYD->setToolTip("Vybere nalezené centroidy ve výkrese");
    fnPopisyQYD = bar->addAction("Popisy QYD");
    p2->addWidget(bar);
    DBGrid3 = new QTableView(page2);
    DBGrid3->setObjectName("DBGrid3");
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    FModel = new TDataSetModel(this);
    // The model is bound once to the address of this data set. Later queries reuse the same
    // object, so a refresh is enough and the model is not bound again.
    FModel->SetDataSet(&Dm1.TbHl);
    DBGrid3->setModel(FModel);
    p2->addWidget(DBGrid3, 1);
    auto* dole = new QHBoxLayout;
    PanDole = new QLabel(page2);
    SpButHledDB = new QToolButton(page2);
    SpButHledDB->setText("?");
    SpButHledDB->setToolTip("Hledej ve výsledku dotazu (F3 další )");
    LabHled = new QLabel(page2);
    BtnZobraz1 = new QToolButton(page2);
    BtnZobraz1->setText("Zobraz");
    ChBxFiltr = new QCheckBox("Filtrovat", page2);
    BtnXY = new QToolButton(page2);
    BtnXY->setText("XY");
    ChBxAutoWidth = new QCheckBox(QString::fromUtf8("Auto.šířka"), page2);
    ChBxAutoWidth->setToolTip(QString::fromUtf8("Upraví šířku sloupců dle jejich obsahu "));
    for (QWidget* w : {static_cast<QWidget*>(PanDole), static_cast<QWidget*>(SpButHledDB), static_cast<QWidget*>(LabHled),
                       static_cast<QWidget*>(BtnZobraz1), static_cast<QWidget*>(ChBxFiltr), static_cast<QWidget*>(BtnXY),
                       static_cast<QWidget*>(ChBxAutoWidth)})
        dole->addWidget(w);
    p2->addLayout(dole);
    PageControl1->addTab(page2, QString::fromUtf8("Výběr"));
    PageControl1->setCurrentIndex(1);

    auto* menu = new QMenu(this);
    acVzhled = menu->addAction(QString::fromUtf8("Vzhled výsledku"));
    acTisk = menu->addAction(QString::fromUtf8("Tisk výsledku"));
    QMenu* exp = menu->addMenu(QString::fromUtf8("Export výsledku"));
    acCsvHead = exp->addAction(QString::fromUtf8("CSV se záhlavím"));
    acCsvNoHead = exp->addAction(QString::fromUtf8("CSV bez záhlaví"));
    acExcel = exp->addAction("Excel");
    acHtml = exp->addAction("Html");
    acDbf = exp->addAction("DBF");
    acDoSchranky = menu->addAction(QString::fromUtf8("Položku do schránky"));
    acSouradnice = menu->addAction(QString::fromUtf8("Souřadnice do schránky"));
    acNacist = new QAction(QString::fromUtf8("Načíst SQL"), this);
    acUlozit = new QAction(QString::fromUtf8("Uložit SQL"), this);
    acVytvorit = new QAction(QString::fromUtf8("Vytvořit SQL"), this);
    acVymazat = new QAction("Vymazat SQL", this);
    acSeznam = new QAction("Seznam parcel", this);
    // No visual query builder and no parcel list: disabled.
    acVytvorit->setEnabled(false);
    acSeznam->setEnabled(false);
    SqlEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SqlEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The editor makes a new menu for each request and the caller owns it, hence the
        // unique_ptr. The actions added to it are children of the window and survive the menu.
        const std::unique_ptr<QMenu> m(SqlEdit->createStandardContextMenu());
        m->addSeparator();
        for (QAction* a : {acVymazat, acNacist, acUlozit, acSpustit, acVytvorit})
            m->addAction(a);
        ExecMenu(*m, SqlEdit->viewport()->mapToGlobal(p));
    });
    connect(DBGrid3, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& p) {
        // This menu is kept for the life of the window, so the coordinates item has to be shown or
        // hidden at each opening, according to the result then loaded.
        acSouradnice->setVisible(Hled.JeBodXY);
        menu->popup(DBGrid3->viewport()->mapToGlobal(p));
    });
    connect(acSpustit, &QAction::triggered, this, [this] { SpustitSql(); });
    connect(acVymazat, &QAction::triggered, this, [this] { VymazatSql(); });
    connect(SqlEdit, &QPlainTextEdit::textChanged, this, [this] { EditorStates(); });
    connect(BtnZobraz1, &QToolButton::clicked, this, [this] { Zobraz(); });
    connect(BtnXY, &QToolButton::clicked, this, [this] { XY(); });
    connect(fnVyberVeQYD, &QAction::triggered, this, [this] { VyberVeQyd(); });
    connect(SpButHledDB, &QToolButton::clicked, this, [this] {
        // Clearing Next makes the button ask what to find. F3 leaves the flag as it is and can
        // therefore go on with the last search.
        Search.Next = false;
        FindNext();
    });
    connect(ChBxAutoWidth, &QCheckBox::toggled, this, [this](bool on) {
        // Switching the box off does nothing here: the columns keep the widths they have.
        if (on)
            platform::MessageBus().Post(FReceiver, GDM_FITCOLUMNS);
    });
    connect(acCsvHead, &QAction::triggered, this, [this] { ExportCsv(true); });
    connect(acCsvNoHead, &QAction::triggered, this, [this] { ExportCsv(false); });
    connect(acDbf, &QAction::triggered, this, [this] {
        if (const std::string f = SaveDialog("Export Dbase DBF", "DBF (*.DBF)"); !f.empty())
            DataSetManager().ExportDBF(Dm1.TbHl, f);
    });
    connect(acHtml, &QAction::triggered, this, [this] {
        if (const std::string f = SaveDialog("Export Html", "Html (*.html)"); !f.empty())
            DataSetManager().ExportHTML(Dm1.TbHl, f, true);
    });
    connect(acTisk, &QAction::triggered, this, [this] { PrintResult(window(), Dm1.TbHl, {}); });
    connect(acVzhled, &QAction::triggered, this, [this] {
        ShowResultLook(Dm1.TbHl);
        FModel->Refresh();
        ApplyDisplayWidths(*DBGrid3, *FModel);
    });
    connect(acExcel, &QAction::triggered, this, [this] {
        ExcelResult(Dm1.TbHl, [this] { return SaveDialog("Export Excel XLS", "XLS (*.XLS)"); });
    });
    connect(acDoSchranky, &QAction::triggered, this, [this] {
        const QModelIndex i = DBGrid3->currentIndex();
        if (i.isValid())
            QGuiApplication::clipboard()->setText(FModel->data(i).toString());
    });
    connect(acSouradnice, &QAction::triggered, this, [this] {
        if (const auto p = Hled.RowXY(DBGrid3->currentIndex().row()))
            QGuiApplication::clipboard()->setText(QS(FormatXYText(*p, TextCtx().XYFormatDesc)));
    });
    connect(acNacist, &QAction::triggered, this, [this] {
        const QString f = OpenFileNameCz(this, "Dotaz SQL", {}, "Dotaz SQL (*.SQL)");
        if (f.isEmpty())
            return;
        // The path of the loaded query is kept so that the save dialog can offer it. Saving under
        // another name does not change it.
        FSqlFile = f.toStdString();
        SqlEdit->setPlainText(QString::fromUtf8(platform::ReadWholeFile(FSqlFile)));
    });
    connect(acUlozit, &QAction::triggered, this, [this] {
        const QString f = SaveFileNameCz(this, "Dotaz SQL", QS(FSqlFile), "Dotaz SQL (*.SQL)");
        if (!f.isEmpty())
            platform::WriteFileAtomic(f.toStdString(), SqlEdit->toPlainText().toStdString());
    });
    FindDialog = [](TFDbHled1& w) -> std::optional<std::pair<std::string, std::string>> {
        bool ok = false;
        const QString t = QInputDialog::getText(&w, QString::fromUtf8("Vyhledání záznamu"), "", QLineEdit::Normal, {}, &ok);
        if (!ok)
            return std::nullopt;
        // The search is limited to the field of the current column. A column without a field gives
        // a negative index, which becomes an empty name and so a search in every field.
        const int f = w.FModel->FieldOf(w.DBGrid3->currentIndex().column());
        return std::make_pair(t.toStdString(), f < 0 ? std::string() : w.Dm1.TbHl.Field(f).Name);
    };
    ShowError = [this](const std::string& text) { ExecWarning(this, QS(text)); };
    SaveDialog = [this](const char* title, const char* filter) {
        TCzechFileDialog d(this, QString::fromUtf8(title), {}, QString::fromUtf8(filter));
        d.setAcceptMode(QFileDialog::AcceptSave);
        return ExecDialog(d) == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? d.selectedFiles().front().toStdString()
                   : std::string();
    };
    // Registered after the widgets are made, since OnMessage works with the grid, the labels and
    // the filter boxes.
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    ResultActions(false);
    EditorStates();
    RefreshButtons();
}

TFDbHled1::~TFDbHled1() {
    // The registered callback holds this window's address, so it must be gone before the members
    // are destroyed.
    platform::MessageBus().Unregister(FReceiver);
}

void TFDbHled1::Toggle(QToolButton* b) {
    b->setText(Plus(b) ? "-" : "+");
}

bool TFDbHled1::Plus(const QToolButton* b) {
    // The caption is the only store of the state, "+" for true and anything else for false.
    // Changing or translating a caption would change the filters that SpustitSql and VyberVeQyd
    // pass on.
    return b->text() == "+";
}

void TFDbHled1::SetOwn(TGDSource* Value) {
    Hled.SetOwn(Value);
    fnVyberVeQYD->setText(QS(Hled.VyberCaption()));
    if (!Hled.FJeQYD || !Hled.FJeDGN || !Hled.FJeSHP)
        PageControl1->setCurrentIndex(0);
}

void TFDbHled1::EditorStates() {
    // Blanks or line breaks alone count as text and leave the actions enabled.
    const bool text = !SqlEdit->toPlainText().isEmpty();
    acSpustit->setEnabled(text);
    acUlozit->setEnabled(text);
    acVymazat->setEnabled(text);
}

void TFDbHled1::ResultActions(bool enabled) {
    for (QAction* a : {acCsvHead, acCsvNoHead, acHtml, acDbf, acDoSchranky})
        a->setEnabled(enabled);
    // Printing, look and Excel depend on functions plugged in from elsewhere. Each of them needs
    // both a result and its function in the port; with 5 rows but no Print set, acTisk stays
    // disabled.
    const TResultOutputPort& out = ResultOutputPort();
    acTisk->setEnabled(enabled && out.Print);
    acVzhled->setEnabled(enabled && out.Look);
    acExcel->setEnabled(enabled && out.Excel);
}

void TFDbHled1::ChangeEntNum(TDmDgn1&) {
    // Without a table name the editor, the result and the title stay as they were.
    if (Dm1.TableName().empty())
        return;
    if (!FLink.FindEnabled()) {
        close();
        return;
    }
    // The result of the previous table is closed before the new text is set. The new query is just
    // written into the editor; the user has to run it.
    VymazatSql();
    SqlEdit->setPlainText(QS(Hled.TableQuery()));
    EditorStates();
    ResultActions(false);
    // The title is more than display: SpustitSql passes it to PrepareSql, so a decorated caption
    // would change what the query is built from.
    setWindowTitle(QS(Dm1.TableName()));
}

void TFDbHled1::VymazatSql() {
    SqlEdit->clear();
    EditorStates();
    // The data set is closed before the model is refreshed, so that the grid does not go on
    // showing the old rows.
    Dm1.TbHl.Close();
    FModel->Refresh();
    ResultActions(false);
    RefreshButtons();
}

void TFDbHled1::SpustitSql() {
    ResultActions(false);
    // A new result must not be searched from the old hit, so the next F3 asks again.
    Search.Next = false;
    LabHled->clear();
    std::vector<std::string> lines;
    // Empty lines are kept: "a", an empty line and "b" give three entries, and an empty editor
    // gives one empty entry.
    for (const QString& l : SqlEdit->toPlainText().split('\n'))
        lines.push_back(l.toStdString());
    TDbHled1::TFilters f;
    // The window box can be disabled while still ticked, when the fence has gone, so both states
    // are tested. The selection box needs no such test, because RefreshSel unticks it whenever it
    // disables it.
    f.Okno = CbxOkno->isEnabled() && CbxOkno->isChecked();
    f.OknoPlus = Plus(TBvyberOkno);
    f.Vyber = CBxSelObj->isChecked();
    f.VyberPlus = Plus(TbVyberSel);
    bool waiting = false; // the text is built before the wait cursor: its failure is no wait
    try {
        const std::vector<std::string> sql = Hled.PrepareSql(lines, windowTitle().toStdString());
        // Override cursors are stacked, so this call needs exactly one restore on either way out;
        // the flag tells the handler whether it was reached.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting = true;
        Hled.Run(sql, f);
    } catch (const std::exception& e) {
        // Closing drops whatever a failed run has left in the data set. The cursor is restored
        // before ShowError, so the message does not appear under a wait cursor, and the result
        // actions stay disabled from the start of the method.
        Dm1.TbHl.Close();
        if (waiting)
            QApplication::restoreOverrideCursor();
        FModel->Refresh();
        RefreshButtons();
        ShowError(e.what());
        return;
    }
    FModel->Refresh();
    PanDole->setText(QString::number(Hled.RowCount()));
    ResultActions(Hled.RowCount() > 0);
    RefreshButtons();
    // The columns are measured from the message loop, after this method has returned and the
    // cursor is back.
    if (ChBxAutoWidth->isChecked())
        platform::MessageBus().Post(FReceiver, GDM_FITCOLUMNS);
    QApplication::restoreOverrideCursor();
}

void TFDbHled1::RefreshButtons() {
    const bool rows = Hled.RowCount() > 0;
    BtnZobraz1->setVisible(Hled.ZobrazEnabled());
    // isHidden tells whether the button itself was hidden. isVisible would also be false while the
    // window or its tab is not shown, and the find controls would then stay hidden by mistake.
    SpButHledDB->setVisible(!BtnZobraz1->isHidden());
    LabHled->setVisible(!BtnZobraz1->isHidden());
    SpButHledDB->setEnabled(rows);
    BtnXY->setVisible(true);
    BtnXY->setEnabled(rows && Hled.JeBodXY);
    ChBxFiltr->setVisible(rows);
    ChBxAutoWidth->setVisible(rows);
    fnVyberVeQYD->setEnabled(Hled.VyberEnabled());
    fnPopisyQYD->setVisible(false); // labels are the parcel window's, nothing here
}

// Both cases are posted: a hidden arrow must not overtake the arrow of an earlier row still queued.
void TFDbHled1::Zobraz() {
    platform::TMessageBus& bus = platform::MessageBus();
    // With no current cell the first row of the result is taken.
    const int row = DBGrid3->currentIndex().isValid() ? DBGrid3->currentIndex().row() : 0;
    if (const auto o = Hled.Zobraz(row))
        bus.Post(bus.MainWindow(), GDM_POINTAT, 0, *o);
    else
        bus.Post(bus.MainWindow(), GDM_POINTAT, 0);
}

void TFDbHled1::XY() {
    const int row = DBGrid3->currentIndex().isValid() ? DBGrid3->currentIndex().row() : 0;
    // A row that gives no point sends nothing, and what the map shows is left alone. Zobraz
    // differs here: it posts a message even without an object.
    const auto p = Hled.RowXY(row);
    if (!p)
        return;
    TObjSelect o;
    o.Data.P[0] = *p;
    // Just one place is passed on, so the second point is marked as undefined.
    o.Data.P[1] = UndefDPoint;
    o.Data.KK = TKK2Rec{8, 0};
    // Posted like the rows' arrows, so that an arrow still queued cannot replace this point.
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Post(bus.MainWindow(), GDM_POINTAT, 0, o);
}

void TFDbHled1::VyberVeQyd() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Hled.VyberVeQyd(Plus(TBVyberTyp));
    QApplication::restoreOverrideCursor();
    // The counter and the selection box are updated at once, whether or not a selection message
    // follows.
    RefreshSel();
}

void TFDbHled1::RefreshSel() {
    TGDSource* g = Hled.Own();
    // Without a source, or with one that is none of the three kinds, the count is 0.
    const int32_t n = g && (Hled.FJeQYD || Hled.FJeDGN || Hled.FJeSHP) ? g->CountSelection() : 0;
    LabSel->setText(QString("(%1)").arg(n));
    LabSel->setEnabled(n > 0);
    // With 3 selected elements the label reads "(3)" and the box can be ticked. At 0 the box is
    // unticked as well as disabled, and it stays unticked when a selection comes back.
    if (n <= 0)
        CBxSelObj->setChecked(false);
    CBxSelObj->setEnabled(n > 0);
}

void TFDbHled1::FindNext() {
    Search.RunInGrid(Dm1.TbHl, true, *DBGrid3, *LabHled, [this] { return FindDialog(*this); });
}

void TFDbHled1::FitColumns() {
    const platform::TDataSet& d = Dm1.TbHl;
    if (!d.Active() || d.RecordCount() == 0)
        return;
    // The average width of one character in the grid's font, with 0.2 of a pixel to spare. If the
    // ten characters measure 80 pixels, the unit is 8.2.
    const double unit = QFontMetrics(DBGrid3->font()).horizontalAdvance("W234567890") / 10.0 + 0.2;
    for (int c = 0; c < FModel->columnCount(); ++c) {
        const int32_t f = FModel->FieldOf(c);
        // Widths are counted in characters after conversion to QString; counting UTF-8 bytes would
        // take an accented letter for two.
        int32_t w = static_cast<int32_t>(QS(d.Field(f).Name).size());
        if (w < 11)
            ++w;
        const bool memo = d.Field(f).DataType == platform::TFieldType::ftMemo;
        for (int32_t r = 0; r < d.RecordCount(); ++r) {
            const int32_t len = static_cast<int32_t>(QS(CellOf(d, r, f)).trimmed().size());
            // A memo gets two extra characters and stops at 128: a length of 10 asks for 12, and
            // 300 asks for 128. Other fields are not limited. The heading sets the minimum, so a
            // 4-letter name starts at 5 and an 11-letter name at 11.
            w = std::max(w, memo ? std::min(len + 2, 128) : len);
        }
        // With a unit of 8.2 and 12 characters, 98.4 rounds to 98 and the column becomes 99 pixels
        // wide.
        DBGrid3->setColumnWidth(c, static_cast<int>(std::nearbyint(w * unit)) + 1);
    }
}

void TFDbHled1::ExportCsv(bool header) {
    // The separator and the quote character stay the same whichever suffix is chosen in the
    // dialog.
    const std::string f = SaveDialog("Export CSV", "CSV (*.CSV);;XLS (*.XLS);;*.* (*)");
    if (!f.empty())
        DataSetManager().ExportCSV(Dm1.TbHl, f, header, '"', ';');
}

void TFDbHled1::OnMessage(platform::TMessage& m) {
    TMainPom* pom = MainPomPtr();
    switch (m.Msg) {
    case GDM_FENCESET:
    case GDM_FENCECHANGED:
        // A hidden window ignores fence changes, which is why showEvent reads the current fence
        // itself.
        if (isVisible()) {
            // The main object or its fence may be missing; Hled.Okno then gets a null fence
            // together with the message.
            Hled.Okno.FenceMessage(m, pom ? pom->GlobComplexElem.get() : nullptr);
            CbxOkno->setEnabled(Hled.Okno.OknoTyp > 0);
        }
        break;
    case GDM_SELCLEARED:
    case GDM_SELCHANGED:
        if (isVisible())
            RefreshSel();
        break;
    case GDM_FINDNEXT:
        FindNext();
        break;
    case GDM_FITCOLUMNS:
        FitColumns();
        break;
    default:
        break;
    }
}

void TFDbHled1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Dm1.DbHlShowing = true;
    // No entity has been chosen yet, so the first show starts with number 1. This must come before
    // ChangeEntNum, which needs the table name.
    if (Dm1.Entity() < 0)
        FLink.SetEntNum(1);
    // Each show with a named table starts afresh: the earlier query text and result are replaced
    // by the table's own query.
    ChangeEntNum(Dm1);
    if (!Dm1.TableA.Active()) {
        // The close is queued so that showing ends first; hideEvent then clears DbHlShowing again.
        QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
        return;
    }
    PageControl1->setCurrentIndex(0);
    TMainPom* pom = MainPomPtr();
    // Picks up a fence placed while the window was hidden. The window box is enabled after it,
    // since OknoTyp may change here.
    if (TGdsComplexElem* fence = pom ? pom->GlobComplexElem.get() : nullptr)
        Hled.Okno.FenceChanged(fence);
    CbxOkno->setEnabled(Hled.Okno.OknoTyp > 0);
    RefreshSel();
}

void TFDbHled1::hideEvent(QHideEvent* event) {
    Dm1.DbHlShowing = false;
    QDialog::hideEvent(event);
}

void TFDbHled1::keyPressEvent(QKeyEvent* event) {
    // F3 searches only on the query page and with rows in the result; otherwise the key goes to
    // QDialog. Posting lets the key event finish before a find dialog can open.
    if (event->key() == Qt::Key_F3 && PageControl1->currentIndex() == 1 && Hled.RowCount() > 0) {
        platform::MessageBus().Post(FReceiver, GDM_FINDNEXT);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tarvo
