/*
 * Shows the parcel data of one drawing in a two-page window: the parcel's own rows on the first
 * page, an SQL editor with its result grid on the second. The queries, the result sets and the
 * work on the drawing belong to Data, which the link holds and this window only refers to; the
 * code here collects switches, starts the work and then refreshes models and buttons. Data calls
 * back through OnParcel and SourceList, and fence, selection and parcel-list changes arrive over
 * the message bus in OnMessage. The link must call Free before its data goes, since that cuts
 * these ties while the window itself is deleted later.
 */
#include "cadastre/register/qt/DbParc1.h"

#include "cadastre/register/EnLinks.h"
#include "cadastre/register/qt/VybParCisN.h" // GDM_PARCELLISTCHANGED
#include "dgn/dblink/DbHled1.h"              // PrepareDbHledSql
#include "display/DGBroker.h"                // GDM_SELCLEARED
#include "display/DgData.h"
#include "display/DgElem.h" // GDM_FENCESET, GDM_FENCECHANGED
#include "foundation/DMemRec_ParCis.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx, IniFileName
#include "foundation/DSysUtil_Forms.h" // ReadFormPlacement
#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h"
#include "platform/IniFile.h"
#include "foundation/qt/DataSetModel.h"
#include "foundation/qt/QtForms.h"
#include "platform/DataSetText.h"
#include "platform/Files.h"
#include "printing/DataSetManager.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainPomPtr
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"     // GDM_CMD_LYXEDIT
#include "workdrawing/DWorkGds_Windows.h" // TVybParCisWindow

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

constexpr uint32_t GDM_SELCHANGED = 1345;
// Posted by keyPressEvent to this window's own receiver and answered in OnMessage, so F3 and any
// other sender of the message share one path to FindNext.
constexpr uint32_t GDM_FINDNEXT = 3028;

QString QS(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Null when g is null, is no TGdsPoly or has no list window yet. Callers look it up afresh each
// time, because showEvent may create the window later and the source may change.
TVybParCisWindow* ParcelListWindow(TGDSource* g) {
    auto* poly = dynamic_cast<TGdsPoly*>(g);
    return poly ? dynamic_cast<TVybParCisWindow*>(poly->FVybParCis.get()) : nullptr;
}

// One program-wide hook, returned by reference so that other code can install the label dialog.
// While it is empty, LabelDialog returns false and PopisyQyd does nothing.
TDbParc1LabelDialog& DbParc1LabelDialog() {
    static TDbParc1LabelDialog dialog;
    return dialog;
}

// Builds both pages first, then the replaceable dialog functions, then the callbacks and the bus
// receiver, and only then calls SetOwn and the state methods, which touch the widgets made above.
TFDbParc1::TFDbParc1(TNyspaLink& link, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint), Data(*link.Parc),
      FDtm(NewSelDbCollItems()), FLink(link) {
    setObjectName("FDbParc1");
    setMinimumHeight(112);
    resize(560, 340);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(this);
    root->addWidget(PageControl1, 1);

    auto* page1 = new QWidget;
    auto* p1 = new QVBoxLayout(page1);
    p1->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(page1);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FModel1 = new TDataSetModel(this);
    // The model reads a set owned by Data, not by the window, which is why Free detaches both
    // models before the link's data can go.
    FModel1->SetDataSet(&Data.Query1);
    DBGrid1->setModel(FModel1);
    p1->addWidget(DBGrid1, 1);
    PageControl1->addTab(page1, "Parcela");

    auto* page2 = new QWidget;
    auto* p2 = new QVBoxLayout(page2);
    SqlEdit = new QPlainTextEdit(page2);
    SqlEdit->setObjectName("SqlEdit");
    SqlEdit->setMaximumHeight(110);
    p2->addWidget(SqlEdit);
    auto* bar = new QToolBar(page2);
    acSpustit = bar->addAction("Spustit SQL");
    acSpustit->setShortcut(QKeySequence("Ctrl+F9"));
    // Makes a two-state button whose caption is its state, read back by Plus. It starts at "+".
    // The click handler copies the button pointer, because the local b is gone by the time of a
    // click.
    const auto toggle = [&](const char* name) {
        auto* b = new QToolButton(page2);
        b->setObjectName(name);
        b->setText("+");
        b->setToolTip("+/-");
        connect(b, &QToolButton::clicked, this, [this, b] {
            Toggle(b);
            ToggleStates();
        });
        return b;
    };
    CbxOkno = new QCheckBox("Okno", page2);
    CbxOkno->setToolTip("Povoluje filtrování dotazu oknem ");
    TBvyberOkno = toggle("TBvyberOkno");
    CBxSezParcel = new QCheckBox(page2);
    CBxSezParcel->setToolTip("Povoluje filtrování dotazu seznamem parcel");
    TBSeznam = toggle("TBSeznam");
    LabSezPC = new QLabel("(0)", page2);
    acSeznam = new QAction("Seznam parcel", this);
    acSeznam->setToolTip("Spustí funkci Výběr centoidů");
    TBVyberTyp = toggle("TBVyberTyp");
    LabSel = new QLabel("(0)", page2);
    for (QWidget* w : std::initializer_list<QWidget*>{CbxOkno, TBvyberOkno, CBxSezParcel, TBSeznam, LabSezPC})
        bar->addWidget(w);
    bar->addAction(acSeznam);
    bar->addWidget(TBVyberTyp);
    fnVyberVeQYD = bar->addAction("Vyber ve QYD");
    bar->addWidget(LabSel);
    p2->addWidget(bar);
    auto* checks = new QHBoxLayout;
    CBxDleSezParc = new QCheckBox(" dle seznamu", page2);
    CBxDleSezParc->setToolTip("Seřadí parcely dle pořadí v seznamu parcel");
    CbxDefBody = new QCheckBox(" Doplnit def.body", page2);
    CbxDefBody->setToolTip("Definiční bod z polohy čísla ve výkrese");
    BtnDoQYD = new QToolButton(page2);
    fnPopisyQYD = new QAction("Popisy QYD", this);
    fnPopisyQYD->setToolTip("Vloží do pozice centroidu QYD zvolený sloupec tabulky");
    BtnDoQYD->setDefaultAction(fnPopisyQYD);
    checks->addWidget(CBxDleSezParc);
    checks->addWidget(CbxDefBody);
    checks->addStretch(1);
    checks->addWidget(BtnDoQYD);
    p2->addLayout(checks);
    DBGrid3 = new QTableView(page2);
    DBGrid3->setObjectName("DBGrid3");
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    FModel3 = new TDataSetModel(this);
    FModel3->SetDataSet(&Data.TbHl);
    DBGrid3->setModel(FModel3);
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
    for (QWidget* w : std::initializer_list<QWidget*>{PanDole, SpButHledDB, LabHled, BtnZobraz1, ChBxFiltr})
        dole->addWidget(w);
    dole->addStretch(1);
    p2->addLayout(dole);
    PageControl1->addTab(page2, "Výběr");

    auto* menu = new QMenu(this);
    acVzhled = menu->addAction("Vzhled výsledku");
    acTisk = menu->addAction("Tisk výsledku");
    QMenu* exp = menu->addMenu("Export výsledku");
    acCsvHead = exp->addAction("CSV se záhlavím");
    acCsvNoHead = exp->addAction("CSV bez záhlaví");
    acExcel = exp->addAction("Excel");
    acHtml = exp->addAction("Html");
    acDbf = exp->addAction("DBF");
    exp->addSeparator();
    acEsriShp = exp->addAction("Esri SHP + DBF");
    acEsriShp->setToolTip("Dotaz musí vytvořit položky X nebo DefX a Y nebo DefY");
    acNacist = new QAction("Načíst SQL", this);
    acUlozit = new QAction("Uložit SQL", this);
    acVytvorit = new QAction("Vytvořit SQL", this);
    acVymazat = new QAction("Vymazat SQL", this);
    // No visual query builder here.
    acVytvorit->setEnabled(false);
    SqlEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew for each request and freed by the unique_ptr at the end of the
    // handler. The added actions have other owners, so they outlive it with their current enabled
    // state.
    connect(SqlEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const std::unique_ptr<QMenu> m(SqlEdit->createStandardContextMenu());
        m->addSeparator();
        for (QAction* a : {acVymazat, acNacist, acUlozit, acSpustit, acVytvorit})
            m->addAction(a);
        ExecMenu(*m, SqlEdit->viewport()->mapToGlobal(p));
    });
    connect(DBGrid3, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(DBGrid3->viewport()->mapToGlobal(p)); });
    // Connected after both tabs are added: QTabWidget reports a page change when its first tab
    // goes in, and ShowPage would then run on widgets not yet made.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { ShowPage(i); });
    connect(acSpustit, &QAction::triggered, this, [this] { SpustitSql(); });
    connect(acVymazat, &QAction::triggered, this, [this] { VymazatSql(); });
    connect(SqlEdit, &QPlainTextEdit::textChanged, this, [this] { EditorStates(); });
    connect(BtnZobraz1, &QToolButton::clicked, this, [this] { Zobraz(); });
    connect(fnVyberVeQYD, &QAction::triggered, this, [this] { VyberVeQyd(); });
    connect(fnPopisyQYD, &QAction::triggered, this, [this] { PopisyQyd(); });
    connect(CBxSezParcel, &QCheckBox::toggled, this, [this] { ToggleStates(); });
    connect(acSeznam, &QAction::triggered, this, [this] {
        platform::TMessageBus& bus = platform::MessageBus();
        if (bus.MainWindow())
            bus.Post(bus.MainWindow(), GDM_CMD_LYXEDIT, CmdSeznamParcel, Data.Own());
    });
    // The button begins a new search by clearing Next, whereas F3 reaches FindNext with Next as
    // the last search left it.
    connect(SpButHledDB, &QToolButton::clicked, this, [this] {
        Search.Next = false;
        FindNext();
    });
    connect(acCsvHead, &QAction::triggered, this, [this] { ExportCsv(true); });
    connect(acCsvNoHead, &QAction::triggered, this, [this] { ExportCsv(false); });
    connect(acDbf, &QAction::triggered, this, [this] {
        if (const std::string f = SaveDialog("Export Dbase DBF", "DBF (*.DBF)"); !f.empty())
            DataSetManager().ExportDBF(Data.TbHl, f);
    });
    connect(acHtml, &QAction::triggered, this, [this] {
        if (const std::string f = SaveDialog("Export Html", "Html (*.html)"); !f.empty())
            DataSetManager().ExportHTML(Data.TbHl, f, true);
    });
    connect(acTisk, &QAction::triggered, this, [this] { PrintResult(window(), Data.TbHl, {}); });
    connect(acVzhled, &QAction::triggered, this, [this] {
        // The look dialog can change how columns are shown, so the model is refreshed first and
        // the widths are then applied to its present columns.
        ShowResultLook(Data.TbHl);
        FModel3->Refresh();
        ApplyDisplayWidths(*DBGrid3, *FModel3);
    });
    connect(acExcel, &QAction::triggered, this, [this] {
        ExcelResult(Data.TbHl, [this] { return SaveDialog("Export Excel XLS", "XLS (*.XLS)"); });
    });
    // Loading remembers the chosen file, and both file dialogs then start from it, or from the
    // data folder while none was loaded. Text is read as UTF-8, matching what saving writes, since
    // toStdString yields UTF-8.
    connect(acNacist, &QAction::triggered, this, [this] {
        const QString f = OpenFileNameCz(
            this, "Dotaz SQL", QS(FSqlFile.empty() ? FilesCtx().DataDir : FSqlFile), "Dotaz SQL (*.SQL)");
        if (f.isEmpty())
            return;
        FSqlFile = f.toStdString();
        SqlEdit->setPlainText(QString::fromUtf8(platform::ReadWholeFile(FSqlFile)));
    });
    connect(acUlozit, &QAction::triggered, this, [this] {
        const QString f = SaveFileNameCz(
            this, "Dotaz SQL", QS(FSqlFile.empty() ? FilesCtx().DataDir : FSqlFile), "Dotaz SQL (*.SQL)");
        if (!f.isEmpty())
            platform::WriteFileAtomic(f.toStdString(), SqlEdit->toPlainText().toStdString());
    });
    // Returns the text sought and the name of the field under the current cell, or nothing when
    // cancelled. With no field behind the current column the name is empty.
    FindDialog = [](TFDbParc1& w) -> std::optional<std::pair<std::string, std::string>> {
        bool ok = false;
        const QString t = QInputDialog::getText(&w, "Vyhledání záznamu", "", QLineEdit::Normal, {}, &ok);
        if (!ok)
            return std::nullopt;
        const int f = w.FModel3->FieldOf(w.DBGrid3->currentIndex().column());
        return std::make_pair(t.toStdString(), f < 0 ? std::string() : w.Data.TbHl.Field(f).Name);
    };
    // Gives an empty string when the dialog is cancelled or nothing is chosen; the exports take
    // that as the sign to do nothing.
    SaveDialog = [this](const char* title, const char* filter) {
        TCzechFileDialog d(this, QString::fromUtf8(title), QS(FilesCtx().DataDir), QString::fromUtf8(filter));
        d.setAcceptMode(QFileDialog::AcceptSave);
        return ExecDialog(d) == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? d.selectedFiles().front().toStdString()
                   : std::string();
    };
    // True only when the dialog is installed, was accepted and left at least one item, so
    // PopisyQyd never starts with an empty label.
    LabelDialog = [](TFDbParc1& w, TMemRec& items, TSelDbCollPar& par) {
        const TDbParc1LabelDialog& d = DbParc1LabelDialog();
        return d && d(&w, w.Data.TbHl, w.Data.Own(), items, par) && items.Count() > 0;
    };
    ShowError = [this](const std::string& text) { ExecWarning(this, QS(text)); };

    // Looks the list window up on each call instead of storing it, because showEvent may make it
    // only after this constructor has run. Null means there is no list to filter by.
    Data.SourceList = [this]() -> THlParCis_N* {
        TVybParCisWindow* w = ParcelListWindow(Data.Own());
        return w ? &w->FHlParCisN() : nullptr;
    };
    Data.OnParcel = [this](bool show) { ParcelShown(show); };
    FReceiver = platform::MessageBus().Register([this](platform::TMessage& m) { OnMessage(m); });
    SetOwn(link.GDS());
    // Only the state and the location are restored; the height is governed by the current page in
    // ShowPage.
    ReadWindowPlacement(*this, "DbParc1", {fpState, fpLocation});
    ResultActions(false);
    EditorStates();
    RefreshButtons();
    ToggleStates();
}

// After Free the receiver is already 0, so this second call matters only for a window destroyed
// without Free.
TFDbParc1::~TFDbParc1() {
    platform::MessageBus().Unregister(FReceiver);
}

// The link goes before the window: the window lets go of its data at once and is freed later.
void TFDbParc1::Free() {
    FFreed = true;
    Data.OnParcel = nullptr;
    Data.SourceList = nullptr;
    platform::MessageBus().Unregister(FReceiver);
    FReceiver = 0;
    FModel1->SetDataSet(nullptr);
    FModel3->SetDataSet(nullptr);
    hide();
    deleteLater();
}

void TFDbParc1::Toggle(QToolButton* b) {
    b->setText(Plus(b) ? "-" : "+");
}

bool TFDbParc1::Plus(const QToolButton* b) {
    return b->text() == "+";
}

int32_t TFDbParc1::GetDbArea(const TCentrIndex2* pc) {
    return FFreed ? 0 : Data.GetDbArea(pc);
}

// After Free the caller still gets a cleared Value, never its old content, together with false.
bool TFDbParc1::GetParTel(const TCentrIndex2* pc, TParTelInfo& Value) {
    if (FFreed) {
        Value = TParTelInfo{};
        return false;
    }
    return Data.GetParTel(pc, Value);
}

// With FNeniQYD set there is no parcel list to choose from, so the list filter is unchecked as
// well as disabled: SpustitSql reads only its checked state. RefreshList later narrows the
// enabling to lists that have entries.
void TFDbParc1::SetOwn(TGDSource* Value) {
    Data.SetOwn(Value);
    if (Data.FNeniQYD)
        CBxSezParcel->setChecked(false);
    acSeznam->setEnabled(!Data.FNeniQYD);
    CBxSezParcel->setEnabled(!Data.FNeniQYD);
}

// Called by Data through OnParcel. The title, the first grid and an empty editor are updated even
// when show is false; text already in the editor is never overwritten.
void TFDbParc1::ParcelShown(bool show) {
    setWindowTitle(QS(Data.Caption));
    FModel1->Refresh();
    if (SqlEdit->toPlainText().isEmpty() && !Data.EditorText.empty())
        SqlEdit->setPlainText(QS(Data.EditorText));
    if (!show)
        return;
    // setCurrentIndex reports a change only when the index differs. If the parcel page is already
    // in front, ShowPage has to be called directly to set the compact height.
    if (PageControl1->currentIndex() != 0)
        PageControl1->setCurrentIndex(0);
    else
        ShowPage(0);
    this->show();
    raise();
}

void TFDbParc1::EditorStates() {
    const bool text = !SqlEdit->toPlainText().isEmpty();
    acSpustit->setEnabled(text);
    acUlozit->setEnabled(text);
    acVymazat->setEnabled(text);
}

// Printing, look and Excel also need their function installed in the output port; without it the
// action stays disabled even when there are rows.
void TFDbParc1::ResultActions(bool enabled) {
    for (QAction* a : {acCsvHead, acCsvNoHead, acHtml, acDbf})
        a->setEnabled(enabled);
    const TResultOutputPort& out = ResultOutputPort();
    acTisk->setEnabled(enabled && out.Print);
    acVzhled->setEnabled(enabled && out.Look);
    acExcel->setEnabled(enabled && out.Excel);
    // Point shapefiles belong to the shapefile output, not in the program.
    acEsriShp->setEnabled(false);
}

// Ordering by the list makes sense only when the query is limited to it, so that box shows only
// while the list filter is on and its button reads "+".
void TFDbParc1::ToggleStates() {
    const bool list = CBxSezParcel->isChecked();
    CBxDleSezParc->setVisible(list && Plus(TBSeznam));
    CbxDefBody->setVisible(list);
}

// Empties the editor and drops the result. The next showing of the window fills an empty editor
// again from Data.EditorText, if there is any.
void TFDbParc1::VymazatSql() {
    SqlEdit->clear();
    EditorStates();
    Data.TbHl.Close();
    FModel3->Refresh();
    ResultActions(false);
    RefreshButtons();
}

// Runs the editor's text as a query. The result actions go off first and return only on success
// with rows, so a failed run leaves no export of an earlier result enabled.
void TFDbParc1::SpustitSql() {
    if (!isVisible())
        return;
    ResultActions(false);
    Search.Next = false;
    LabHled->clear();
    std::vector<std::string> lines;
    for (const QString& l : SqlEdit->toPlainText().split('\n'))
        lines.push_back(l.toStdString());
    TDbParc1::TSwitches sw;
    // The fence box may stay checked after the fence is gone and is then only disabled, hence the
    // test of both. The list box needs no such test, because it is unchecked whenever it is
    // disabled.
    sw.Okno = CbxOkno->isEnabled() && CbxOkno->isChecked();
    sw.OknoPlus = Plus(TBvyberOkno);
    sw.Seznam = CBxSezParcel->isChecked();
    sw.SeznamPlus = Plus(TBSeznam);
    // isVisible carries the conditions of ToggleStates: a check left in a hidden box has no effect
    // on the order.
    sw.DleSeznamu = CBxDleSezParc->isVisible() && CBxDleSezParc->isChecked();
    // The fence is copied at the moment of the run, so later fence messages change Okno but not
    // the query under way.
    Data.OknoTyp = Okno.OknoTyp;
    Data.Lim = Okno.Lim;
    Data.Fenc = Okno.Fenc;
    // Cleared before each run so that columns hidden by the previous query do not stay hidden in
    // this one.
    FLink.HideColN.clear();
    bool waiting = false; // the text is built before the wait cursor: its failure is no wait
    try {
        const std::vector<std::string> sql = PrepareDbHledSql(lines, windowTitle().toStdString(), FLink.HideColN);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waiting = true;
        Data.Spustit(sql, sw);
    } catch (const std::exception& e) {
        // Closing drops a partly made result, so the grid and buttons show none. Qt stacks
        // override cursors, so one is taken off only if it was set, and before ShowError, so that
        // the message does not appear under a wait cursor.
        Data.TbHl.Close();
        if (waiting)
            QApplication::restoreOverrideCursor();
        FModel3->Refresh();
        RefreshButtons();
        ShowError(e.what());
        return;
    }
    FModel3->Refresh();
    // View columns need not match field numbers, so each is mapped by FieldOf and its width taken
    // by field. A width of 10 characters with a 'W' of 12 pixels gives 12 × 10 / 2 + 8 = 68
    // pixels. Columns without a stored width keep theirs.
    for (int c = 0; c < FModel3->columnCount(); ++c) {
        const int f = FModel3->FieldOf(c);
        if (f >= 0 && f < static_cast<int>(Data.Widths.size()))
            DBGrid3->setColumnWidth(c, DBGrid3->fontMetrics().horizontalAdvance('W') * Data.Widths[size_t(f)] / 2 + 8);
    }
    PanDole->setText(QString::number(Data.RowCount()));
    ResultActions(Data.RowCount() > 0);
    RefreshButtons();
    QApplication::restoreOverrideCursor();
}

// Derives the buttons from the row count, the current page and the source, so it must follow any
// change of these.
void TFDbParc1::RefreshButtons() {
    const bool rows = Data.RowCount() > 0;
    const bool page2 = PageControl1->currentIndex() == 1;
    BtnZobraz1->setVisible(page2);
    BtnZobraz1->setEnabled(rows && Data.ZobrazEnabled);
    SpButHledDB->setVisible(page2);
    LabHled->setVisible(page2);
    SpButHledDB->setEnabled(rows);
    ChBxFiltr->setVisible(rows);
    auto* poly = dynamic_cast<TGdsPoly*>(Data.Own());
    fnVyberVeQYD->setEnabled(poly && rows && Data.ZobrazEnabled);
    // Reads the enabled state set on the line before, so the two must stay in this order. Labels
    // are written into the drawing, hence the further demand for a writable repository.
    fnPopisyQYD->setVisible(poly && poly->Repos() && poly->Repos()->IsWritable() && fnVyberVeQYD->isEnabled());
}

// With no current cell the first row is taken; the button is enabled only when the result has
// rows.
void TFDbParc1::Zobraz() {
    const int row = DBGrid3->currentIndex().isValid() ? DBGrid3->currentIndex().row() : 0;
    Data.Zobraz(row);
}

// The window is disabled for the duration, so no click can start another action or change the
// result during the selection. RefreshSel then shows the new count.
void TFDbParc1::VyberVeQyd() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    Data.VyberVeQyd(Plus(TBVyberTyp));
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    RefreshSel();
}

void TFDbParc1::PopisyQyd() {
    TSelDbCollPar par;
    if (!LabelDialog || !LabelDialog(*this, *FDtm, par))
        return;
    TMemRec& items = *FDtm;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Data asks for the text of one result row at a time. SestavText composes it from the chosen
    // items, and a column name missing from the result contributes an empty text instead of
    // failing.
    Data.PopisyQyd(
        [&](int32_t row) {
            return SestavText(items, [&](const std::string& column) {
                const int32_t f = Data.TbHl.FindField(column);
                return f >= 0 ? platform::FieldText(Data.TbHl.Value(row, f)) : std::string();
            });
        },
        par.IDF, par.TypRam, par.VerPos, par.HorPos, par.Rotace);
    QApplication::restoreOverrideCursor();
}

// An empty or absent list also unchecks the filter, so a query cannot be limited to a list with no
// entries. ToggleStates is called explicitly because toggled is not emitted when the check did not
// change.
void TFDbParc1::RefreshList() {
    TVybParCisWindow* w = ParcelListWindow(Data.Own());
    const int32_t n = w ? w->FHlParCisN().Count() : 0;
    if (n > 0) {
        CBxSezParcel->setEnabled(true);
    } else {
        CBxSezParcel->setChecked(false);
        CBxSezParcel->setEnabled(false);
    }
    LabSezPC->setText(QString("(%1)").arg(n));
    ToggleStates();
}

void TFDbParc1::RefreshSel() {
    TGDSource* g = Data.Own();
    const int32_t n = g && !Data.FNeniQYD ? g->CountSelection() : 0;
    LabSel->setText(QString("(%1)").arg(n));
    LabSel->setEnabled(n > 0);
}

void TFDbParc1::FindNext() {
    Search.RunInGrid(Data.TbHl, true, *DBGrid3, *LabHled, [this] { return FindDialog(*this); });
}

void TFDbParc1::ExportCsv(bool header) {
    if (const std::string f = SaveDialog("Export CSV", "CSV (*.CSV);;XLS (*.XLS);;*.* (*)"); !f.empty())
        DataSetManager().ExportCSV(Data.TbHl, f, header, '"', ';');
}

// Height that fits the title bar, the tabs, the grid header and one row, with 32 pixels to spare.
// For 20, 18, 17 and 17 pixels it gives 72 + 32 = 104.
int TFDbParc1::CompactHeight() const {
    const int row = DBGrid1->verticalHeader()->defaultSectionSize();
    return style()->pixelMetric(QStyle::PM_TitleBarHeight) + PageControl1->tabBar()->sizeHint().height() +
           DBGrid1->horizontalHeader()->sizeHint().height() + row + 32;
}

// Page 0 is held to the compact height, the other page may grow freely and opens at 340 pixels,
// the height set in the constructor.
void TFDbParc1::ShowPage(int index) {
    RefreshButtons();
    if (index == 0) {
        const int h = CompactHeight();
        DBGrid1->setMinimumHeight(2 * DBGrid1->verticalHeader()->defaultSectionSize() + 4);
        // The minimum of 112 from the constructor can exceed the compact height, for example 104;
        // it is lowered first so that it does not stand above the maximum set next.
        if (minimumHeight() > h)
            setMinimumHeight(h);
        setMaximumHeight(h);
        resize(width(), h);
    } else {
        setMaximumHeight(QWIDGETSIZE_MAX);
        resize(width(), 340);
    }
}

// Runs for a hidden window too, as the receiver is registered from the constructor on. Fence and
// selection messages are skipped while hidden because showEvent reads both afresh.
void TFDbParc1::OnMessage(platform::TMessage& m) {
    TMainPom* pom = MainPomPtr();
    switch (m.Msg) {
    case GDM_FENCESET:
    case GDM_FENCECHANGED:
        if (isVisible()) {
            Okno.FenceMessage(m, pom ? pom->GlobComplexElem.get() : nullptr);
            CbxOkno->setEnabled(Okno.OknoTyp > 0);
        }
        break;
    case GDM_SELCLEARED:
    case GDM_SELCHANGED:
        if (isVisible())
            RefreshSel();
        break;
    case GDM_PARCELLISTCHANGED: {
        // A message without a parameter, or with a null source, concerns every window; one naming
        // a source concerns only the window of that source. any_cast needs the exact type
        // TGDSource*, so a pointer sent as a derived type is ignored.
        const auto* g = std::any_cast<TGDSource*>(&m.LParam);
        if (!m.LParam.has_value() || (g && (*g == nullptr || *g == Data.Own())))
            RefreshList();
        break;
    }
    case GDM_FINDNEXT:
        FindNext();
        break;
    default:
        break;
    }
}

// Catches up on whatever changed while the window was hidden. The list window is made before
// RefreshList, which counts its entries, and ShowPage comes last to set the height for the current
// page.
void TFDbParc1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(QS(Data.Caption));
    if (SqlEdit->toPlainText().isEmpty() && !Data.EditorText.empty())
        SqlEdit->setPlainText(QS(Data.EditorText));
    // The work drawing's parcel list window, made for a writable drawing that has none.
    if (auto* poly = dynamic_cast<TGdsPoly*>(Data.Own());
        poly && poly->Repos() && poly->Repos()->IsWritable() && !poly->FVybParCis) {
        poly->FVybParCis = WorkNewWindow(TWinClass::TFVybParCis);
        if (auto* gw = dynamic_cast<TGdsBoundWindow*>(poly->FVybParCis.get()))
            gw->SetGDS(poly);
    }
    TMainPom* pom = MainPomPtr();
    if (TGdsComplexElem* fence = pom ? pom->GlobComplexElem.get() : nullptr)
        Okno.FenceChanged(fence);
    CbxOkno->setEnabled(Okno.OknoTyp > 0);
    RefreshList();
    RefreshSel();
    RefreshButtons();
    EditorStates();
    ShowPage(PageControl1->currentIndex());
}

void TFDbParc1::keyPressEvent(QKeyEvent* event) {
    // F3 is taken only on the query page with rows present; otherwise the key goes on to QDialog.
    // The search itself runs from OnMessage.
    if (event->key() == Qt::Key_F3 && PageControl1->currentIndex() == 1 && Data.RowCount() > 0) {
        platform::MessageBus().Post(FReceiver, GDM_FINDNEXT);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Saves the placement on every hiding, including the one made by Free, so that the constructor can
// restore it next time.
void TFDbParc1::hideEvent(QHideEvent* event) {
    WriteWindowPlacement(*this, "DbParc1");
    QDialog::hideEvent(event);
}

// Must run before a link first needs its window, since the link makes it only through this
// function. The caller gets a bare pointer and ends the window with Free, not with delete.
void BindDbParc1Window() {
    EnLinkWindows().NewDbParc1 = [](TNyspaLink& link) -> TGdsDbForm* {
        return new TFDbParc1(link, TQtPlacementTarget::MainForm());
    };
}

} // namespace tarvo
