/*
 * Shows the current record of the drawing's linked table as a two-column grid, a heading row on
 * top and one row per visible column below it, with buttons to move, edit, show the place on the
 * map and open a link. What a cell shows and whether it may be edited is asked from the dbdgnf0
 * functions, and Fill redraws the whole grid from their answers. A typed value goes through
 * CommitCell into TableA and is posted by its own button. SetTypCell keeps the copy text and link
 * state of the current row, which the menu and the URL button then use.
 */
#include "dgn/dblink/qt/DbDgnF0.h"

#include "dgn/dblink/DbDgnF0.h"
#include "dgn/dblink/DmDbDat1.h"
#include "dgn/dblink/qt/DbHled1.h"
#include "dgn/dblink/qt/EdTxBlob.h"
#include "display/ChybyKrok.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Forms.h"
#include "foundation/qt/QtForms.h"
#include "foundation/qt/QtHyperlink.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "foundation/qt/QtLoops.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace tarvo {

namespace {

// The name hideEvent stores the window placement under; a changed name would no longer match
// placements already written.
constexpr const char* Storage = "DbDfnF0";
constexpr int32_t GridRowHeight = 17;

// Takes the string as UTF-8, which is what QString::fromStdString expects.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QToolButton* Button(QWidget* parent, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setText(QString::fromUtf8(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(true);
    return b;
}

} // namespace

// dm1 is a plain pointer into the link's data module, so the window must not be used after that
// module is gone. The final Fill needs the grid and the three editing buttons to exist already.
TFDbDgn0::TFDbDgn0(TDgnDbLink& link, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      dm1(link.DM1.get()), FLink(link) {
    setObjectName("FDbDgn0");
    setWindowTitle("DbDgn");
    setMinimumWidth(202);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    Panel1 = new QWidget(this);
    auto* bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(2, 2, 2, 2);
    // Stays hidden until SetTypCell finds a link field with a value in the current row.
    SbURL = Button(Panel1, "URL", "");
    SbURL->hide();
    BtnZobraz = Button(Panel1, "◎", "Zobrazit v mapě");
    DBNav1 = new QWidget(Panel1);
    auto* nav1 = new QHBoxLayout(DBNav1);
    nav1->setContentsMargins(0, 0, 0, 0);
    NavEdit = Button(DBNav1, "✎", "Upravit");
    NavPost = Button(DBNav1, "✓", "Uložit");
    NavCancel = Button(DBNav1, "✗", "Zrušit");
    for (QToolButton* b : {NavEdit, NavPost, NavCancel})
        nav1->addWidget(b);
    DBNav0 = new QWidget(Panel1);
    auto* nav0 = new QHBoxLayout(DBNav0);
    nav0->setContentsMargins(0, 0, 0, 0);
    NavFirst = Button(DBNav0, "⏮", "První");
    NavPrior = Button(DBNav0, "◀", "Předchozí");
    NavNext = Button(DBNav0, "▶", "Další");
    NavLast = Button(DBNav0, "⏭", "Poslední");
    for (QToolButton* b : {NavFirst, NavPrior, NavNext, NavLast})
        nav0->addWidget(b);
    // The casts give the list one element type; a mix of QToolButton and QWidget pointers would
    // not compile.
    for (QWidget* w : {static_cast<QWidget*>(SbURL), static_cast<QWidget*>(BtnZobraz), DBNav1, DBNav0})
        bar->addWidget(w);
    bar->addStretch();
    root->addWidget(Panel1);

    // The heading and one more row, the same size SetEntNum goes back to when no table is open.
    LstB = new QTableWidget(2, 2, this);
    LstB->setObjectName("LstB");
    LstB->horizontalHeader()->hide();
    LstB->verticalHeader()->hide();
    LstB->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    LstB->setColumnWidth(0, 83);
    LstB->setColumnWidth(1, 110);
    LstB->horizontalHeader()->setStretchLastSection(true);
    // These triggers open an editor just in cells that Fill has flagged as editable.
    LstB->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    LstB->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(LstB, 1);

    PopupMenu1 = new QMenu(this);
    pmCopy = PopupMenu1->addAction("Kopírovat");
    pmCopy->setShortcut(QKeySequence("Ctrl+C"));
    pmSkryte = PopupMenu1->addAction(QString::fromUtf8("Skryté položky"));

    // The signal passes the row first, while SetTypCell takes the column first.
    connect(LstB, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) { SetTypCell(col, row); });
    connect(LstB, &QTableWidget::cellChanged, this, [this](int row, int col) { CommitCell(row, col); });
    connect(LstB, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) { DrGridDblClick(row, col); });
    // The caption and the enabled items are refreshed before the menu appears. The point is
    // relative to the viewport, not to the whole grid, hence the mapping.
    connect(LstB, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        PopupMenu1Popup();
        PopupMenu1->popup(LstB->viewport()->mapToGlobal(p));
    });
    connect(pmCopy, &QAction::triggered, this, [this] {
        if (!CopyValue.empty())
            QGuiApplication::clipboard()->setText(Q(CopyValue));
    });
    connect(pmSkryte, &QAction::triggered, this, [this] { pmSkryteClick(); });
    connect(BtnZobraz, &QToolButton::clicked, this, [this] { BtnZobrazClick(); });
    connect(SbURL, &QToolButton::clicked, this, [this] { SbURLClick(); });
    connect(NavEdit, &QToolButton::clicked, this, [this] { dm1->TableA.Edit(); });
    connect(NavPost, &QToolButton::clicked, this, [this] {
        // An open cell editor writes its value first: leaving the cell commits it.
        LstB->setCurrentCell(LstB->currentRow(), 0);
        try {
            dm1->TableA.Post();
        } catch (const std::exception& e) {
            ExecWarning(this, QString::fromUtf8(e.what()));
        }
    });
    connect(NavCancel, &QToolButton::clicked, this, [this] { dm1->TableA.Cancel(); });
    connect(NavFirst, &QToolButton::clicked, this, [this] { Move(0); });
    connect(NavPrior, &QToolButton::clicked, this, [this] { Move(1); });
    connect(NavNext, &QToolButton::clicked, this, [this] { Move(2); });
    connect(NavLast, &QToolButton::clicked, this, [this] { Move(3); });
    // The editing buttons appear when SetRead_Only turns read-only off.
    DBNav1->setVisible(false);
    Fill();
}

TFDbDgn0::~TFDbDgn0() = default;

// Asks the grid's header instead of using the constant, so the height sums follow the size in
// force.
int32_t TFDbDgn0::RowHeight() const {
    return LstB->verticalHeader()->defaultSectionSize();
}

void TFDbDgn0::Show() {
    show();
    raise();
}

// 0 is the first record, 1 the previous, 2 the next, anything else the last. Rows count from 0 and
// the target is held within the table: with 5 records and row 4 current, next gives min(5, 4) = 4
// and stays there. An empty table returns early, since n - 1 would be -1.
void TFDbDgn0::Move(int how) {
    TDgnTable& t = dm1->TableA;
    if (!t.Active() || t.Data().RecordCount() == 0)
        return;
    const int32_t n = t.Data().RecordCount(), cur = t.Data().RecNo();
    const int32_t to = how == 0 ? 0 : how == 1 ? std::max(cur - 1, 0) : how == 2 ? std::min(cur + 1, n - 1) : n - 1;
    try {
        t.MoveTo(to);
    } catch (const std::exception& e) {
        ExecWarning(this, QString::fromUtf8(e.what()));
    }
}

// Setting a cell's text or flags makes the grid emit cellChanged, which leads to CommitCell and
// from there back here; FFilling breaks that circle. Items are created once, handed over to the
// grid and reused on later calls.
void TFDbDgn0::Fill() {
    FFilling = true;
    const int32_t rows = LstB->rowCount();
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < 2; ++c) {
            auto* item = LstB->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                LstB->setItem(r, c, item);
            }
            item->setText(Q(dbdgnf0::CellText(*dm1, c, r)));
            // The heading row can't be selected.
            Qt::ItemFlags flags = r == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (dbdgnf0::CanEdit(*dm1, FReadOnly, c, r))
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (r == 0) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setTextAlignment(Qt::AlignCenter);
                item->setBackground(palette().button());
            }
        }
    const bool editing = dm1->TableA.State() == TDgnTable::TState::Edit;
    NavEdit->setEnabled(!editing && dm1->TableA.Active() && !dm1->TableA.ReadOnly());
    NavPost->setEnabled(editing);
    NavCancel->setEnabled(editing);
    FFilling = false;
}

// Runs on every cell change, so changes made by Fill are turned away first. The value goes into
// the row being edited, not yet into the file. The closing Fill runs after success and refusal
// alike, so a refused text is replaced by what the table gives.
void TFDbDgn0::CommitCell(int32_t row, int32_t col) {
    if (FFilling || !dbdgnf0::CanEdit(*dm1, FReadOnly, col, row))
        return;
    const int32_t f = dbdgnf0::FieldOfRow(*dm1, row);
    try {
        dm1->TableA.SetFieldText(f, LstB->item(row, col)->text().toStdString());
    } catch (const std::exception& e) {
        ExecWarning(this, QString::fromUtf8(e.what()));
    }
    Fill();
}

// Passes a fixed height instead of the window's own, so the result does not depend on the present
// size; resizeEvent passes the real height and panel.
void TFDbDgn0::FitHeight() {
    const int32_t rows = dbdgnf0::FitRows(nRow, 100000, 0, RowHeight() + 1);
    resize(width(), dbdgnf0::ClientHeightOf(rows, Panel1->sizeHint().height(), RowHeight()));
}

// The row count must be set before Fill, which fills just the rows that exist. A table with 5
// visible columns gives nRow 5 and 6 grid rows, the heading included.
void TFDbDgn0::SetEntNum(TDmDgn1&) {
    LstB->setRowCount(2);
    if (dm1->TableA.Active()) {
        nRow = dm1->ColCount();
        setWindowTitle(Q(dm1->TableName()));
        LstB->setRowCount(nRow + 1);
        FitHeight();
    }
    Fill();
}

// Moving to another record leaves the same cell current, so the grid sends no currentCellChanged;
// the copy text and link state are therefore renewed by hand.
void TFDbDgn0::OnChangeData(TDmDgn1&) {
    Fill();
    SetTypCell(LstB->currentColumn(), LstB->currentRow());
}

void TFDbDgn0::OnUpdateData(TDmDgn1&) {
    Fill();
}

// An unchanged value returns early, because setting it on the table closes and reopens an open
// one. The table is switched before Fill, which asks it whether editing is possible.
void TFDbDgn0::SetRead_Only(bool Value) {
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    dm1->TableA.SetReadOnly(Value);
    DBNav1->setVisible(!Value);
    Fill();
}

// The state is cleared first, so a row without a field leaves nothing to copy and no link. A memo
// is never treated as a link. JeUrl is set last, so a failed read leaves the URL button hidden.
void TFDbDgn0::SetTypCell(int32_t, int32_t row) {
    JeBlob = JeUrl = false;
    CopyValue.clear();
    try {
        const int32_t f = dbdgnf0::FieldOfRow(*dm1, row);
        if (f >= 0) {
            CopyValue = dbdgnf0::CopyText(*dm1, row);
            if (dm1->TableA.IsMemo(f)) {
                JeBlob = true;
            } else if (TGdsDbLink::JeToUrl(dm1->TableA.Data().Field(f).Name)) {
                SbURL->setToolTip(Q(CopyValue));
                JeUrl = !CopyValue.empty();
            }
        }
    } catch (const std::exception&) {
    }
    SbURL->setVisible(JeUrl);
}

// The result is handled as a system error number, 0 meaning success. Its strerror text is in the
// local encoding, unlike the exception texts elsewhere, which are read as UTF-8.
void TFDbDgn0::SbURLClick() {
    if (!JeUrl || CopyValue.empty())
        return;
    // A relative file is taken under the link's start path; only web and mail addresses and files that are
    // not programs are opened.
    if (const int code = OpenHyperlink(CopyValue, FLink.StartPath()); code != 0)
        ExecWarning(this, QString::fromLocal8Bit(std::strerror(code)));
}

// Does nothing while the link has no GDS; a record without a place leads to NicNaMape.
void TFDbDgn0::BtnZobrazClick() {
    if (!FLink.GDS())
        return;
    if (const std::optional<TObjSelect> o = dbdgnf0::RecordPlace(FLink))
        TChybyKrok::UkazNaMape(*o);
    else
        TChybyKrok::NicNaMape();
}

void TFDbDgn0::PopupMenu1Popup() {
    pmCopy->setEnabled(!CopyValue.empty());
    bool enabled = false;
    // This call also sets enabled through its reference parameter, so it has to come before
    // setEnabled.
    pmSkryte->setText(Q(dbdgnf0::SkryteCaption(*dm1, enabled)));
    pmSkryte->setEnabled(enabled);
}

// SetIsHide may leave the state as it was, hence the comparison. With 8 fields of which 2 are
// service columns, hiding takes nRow from 8 to 6 and the grid from 9 rows to 7. The window is
// hidden meanwhile, so hideEvent stores its placement and showEvent selects the first value again.
void TFDbDgn0::pmSkryteClick() {
    const bool was = dm1->IsHide();
    dm1->SetIsHide(!was);
    if (dm1->IsHide() == was)
        return;
    hide();
    nRow = dm1->ColCount();
    LstB->setRowCount(nRow + 1);
    FitHeight();
    Fill();
    show();
}

// Only a memo in the value column opens the separate text editor; Fill then picks up a text
// changed there.
void TFDbDgn0::DrGridDblClick(int32_t row, int32_t col) {
    const int32_t f = dbdgnf0::FieldOfRow(*dm1, row);
    if (col != 1 || f < 0 || !dm1->TableA.IsMemo(f))
        return;
    try {
        EditTextField(dm1->TableA, dm1->TableA.Data().Field(f).Name);
    } catch (const std::exception& e) {
        ExecWarning(this, QString::fromUtf8(e.what()));
    }
    Fill();
}

// Row 1 is the first one below the heading. With the heading alone, min(1, 0) selects row 0.
void TFDbDgn0::showEvent(QShowEvent* event) {
    LstB->setCurrentCell(std::min(1, LstB->rowCount() - 1), 1);
    FitHeight();
    QDialog::showEvent(event);
}

void TFDbDgn0::hideEvent(QHideEvent* event) {
    if (const std::string ini = IniFileName(); !ini.empty()) {
        platform::TMemIniFile f(ini);
        TQtPlacementTarget target(this);
        WriteFormPlacement(target, f, Storage);
        f.UpdateFile();
    }
    QDialog::hideEvent(event);
}

// Adjusts the height to the number of rows that fit. The resize made here can call this method
// again, which JeResize stops. Before a table has set nRow, the user's size is left alone.
void TFDbDgn0::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (JeResize || nRow == 0)
        return;
    JeResize = true;
    const int32_t panel = Panel1->sizeHint().height();
    const int32_t rows = dbdgnf0::FitRows(nRow, height(), panel, RowHeight());
    const int32_t h = dbdgnf0::ClientHeightOf(rows, panel, RowHeight());
    if (h != height())
        resize(width(), h);
    JeResize = false;
}

// While a line edit has the focus, the keys are left to normal handling, so copying inside a cell
// editor takes its own selection. Otherwise the text is read afresh for the current row, and an
// empty one leaves the clipboard unchanged.
void TFDbDgn0::keyPressEvent(QKeyEvent* event) {
    const bool copy = (event->modifiers() & Qt::ControlModifier) &&
                      (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert);
    const bool editing = qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
    if (copy && !editing) {
        const std::string text = dbdgnf0::CopyText(*dm1, LstB->currentRow());
        if (!text.empty())
            QGuiApplication::clipboard()->setText(Q(text));
        return;
    }
    QDialog::keyPressEvent(event);
}

// Has to run before a link asks for a window, as it installs the two functions that create them.
// Each window is a child of the main form, and the search window gets its owner before it is
// returned.
void BindDgnDbLinkWindows() {
    DgnDbLinkWindows().NewRecordWindow = [](TDgnDbLink& link) -> TDgnRecordWindow* {
        return new TFDbDgn0(link, TQtPlacementTarget::MainForm());
    };
    DgnDbLinkWindows().NewSearchWindow = [](TDgnDbLink& link) -> TDgnSearchWindow* {
        auto* w = new TFDbHled1(link, TQtPlacementTarget::MainForm());
        w->SetOwn(link.GDS());
        return w;
    };
}

} // namespace tarvo
