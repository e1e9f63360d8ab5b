/*
 * Shows the rows of a TStructRows in a table and turns keys, menu choices and mouse drags into
 * calls on it. The rows and their rules live in TStructRows; TStructModel, the delegate and the
 * validator hold references to it and keep no copy, so it must outlive the grid. After a change of
 * the rows the model is reset, which drops the current cell and any open editor, and GoTo then
 * puts the cursor back. Grid columns are one higher than the cell columns TStructRows uses,
 * because column 0 shows the row number.
 */
#include "dgn/tools/qt/StructGrid.h"

#include "dgn/tools/StructRows.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <QValidator>

namespace tarvo {

namespace {

QString U(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// Column 0 numbers the rows from 1; columns 1 to 4 are the row's cells.
class TStructModel : public QAbstractTableModel {
public:
    TStructModel(TStructRows& Rows, QObject* Parent) : QAbstractTableModel(Parent), FRows(Rows) {}
    // Nothing happens between begin and end because the rows have already changed in FRows; the
    // pair just makes the views read everything again. Views lose their current index here, so
    // callers note the position beforehand.
    void Reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : FRows.RowCount(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : 5; }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        static const char* const names[] = {"", "Název pole", "Typ", "Šířka", "Des."};
        if (o == Qt::Horizontal && s >= 0 && s < 5) {
            if (role == Qt::DisplayRole)
                return QString::fromUtf8(names[s]);
            if (role == Qt::TextAlignmentRole)
                return int(Qt::AlignCenter);
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The row-number column is never editable; for the others the rules decide cell by cell.
        if (i.column() > 0 && FRows.Editable(i.row(), i.column() - 1))
            f |= Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // Display and edit roles give the same text, so an editor opens with what the cell shows.
        // Row index 0 is numbered 1, and grid column 3 reads cell column 2.
        return i.column() == 0 ? QVariant(i.row() + 1) : QVariant(U(FRows.Cell(i.row(), i.column() - 1)));
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override {
        if (role != Qt::EditRole || i.column() == 0)
            return false;
        FRows.SetCell(i.row(), i.column() - 1, v.toString().toStdString());
        // Announces columns 0 to 4 and not just the written cell, so any other cell of the row
        // that depends on it is redrawn too.
        emit dataChanged(index(i.row(), 0), index(i.row(), 4));
        return true;
    }

private:
    TStructRows& FRows;
};

namespace {

// A cell's characters through its rules, their case changed as the rules want.
class TCellValidator : public QValidator {
public:
    TCellValidator(TStructRows& Rows, int32_t Row, int32_t Col, QObject* Parent)
        : QValidator(Parent), FRows(Rows), FRow(Row), FCol(Col) {}
    // Checks the whole text again after each edit, passing every character with its position to
    // KeyChar. A 0 means refused, and the line edit then drops the edit; another result replaces
    // the character in place, so a rule that answers 'A' for 'a' turns "ab" into "Ab" if it leaves
    // 'b' alone. Characters from code 128 up are refused without asking. Empty text skips the loop
    // and is acceptable.
    State validate(QString& input, int&) const override {
        if (input.size() > FRows.MaxLength(FRow, FCol))
            return Invalid;
        for (int k = 0; k < input.size(); ++k) {
            const QChar q = input[k];
            const char c = q.unicode() < 128 ? FRows.KeyChar(FRow, FCol, k, static_cast<char>(q.unicode())) : 0;
            if (c == 0)
                return Invalid;
            input[k] = QChar(c);
        }
        return Acceptable;
    }

private:
    TStructRows& FRows;
    int32_t FRow, FCol;
};

class TCellDelegate : public QStyledItemDelegate {
public:
    TCellDelegate(TStructRows& Rows, QObject* Parent) : QStyledItemDelegate(Parent), FRows(Rows) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        e->setMaxLength(FRows.MaxLength(i.row(), i.column() - 1));
        // The validator is bound to this one cell and owned by the editor, so it is deleted with
        // it.
        e->setValidator(new TCellValidator(FRows, i.row(), i.column() - 1, e));
        return e;
    }

private:
    TStructRows& FRows;
};

} // namespace

TStructGrid::TStructGrid(TStructRows& Rows, QLabel& HintLine, QWidget* Parent)
    : QTableView(Parent), FRows(Rows), FHint(HintLine), FModel(new TStructModel(Rows, this)) {
    setObjectName("StringGrid1");
    setModel(FModel);
    setItemDelegate(new TCellDelegate(Rows, this));
    setSelectionMode(SingleSelection);
    setEditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setColumnWidth(0, 32);
    setColumnWidth(1, 150);
    setColumnWidth(2, 60);
    setColumnWidth(3, 60);
    setColumnWidth(4, 50);
    horizontalHeader()->setStretchLastSection(true);
    setMinimumWidth(380);
    TypeMnu = new QMenu(this);
    for (const TTypeMenuItem& item : Rows.TypeMenu()) {
        QAction* a = TypeMnu->addAction(U(item.Caption));
        a->setStatusTip(U(item.Hint));
        a->setToolTip(U(item.Hint));
        // The type is captured as the lambda's own value, since item is a loop variable and gone
        // by the time the menu is used.
        connect(a, &QAction::triggered, this, [this, type = item.Type] { ChooseType(type); });
    }
    TypeMnu->setToolTipsVisible(true);
}

void TStructGrid::Reload() {
    // The position is read before the reset, which invalidates the current index; afterwards both
    // would read as 0.
    const int32_t row = CurRow(), col = CurCol();
    FModel->Reset();
    // Clamps to the last row: with the cursor on row 4 of five rows and one row removed, it lands
    // on row 3. With no rows left the result is -1, which GoTo ignores.
    GoTo(std::min(row, FRows.RowCount() - 1), col);
}

// Takes a cell column, not a grid column, and does nothing for a row out of range. The hint is
// written here as well as in currentChanged, because setting an index that is already current
// raises no change.
void TStructGrid::GoTo(int32_t Row, int32_t Col) {
    if (Row < 0 || Row >= FRows.RowCount())
        return;
    setCurrentIndex(FModel->index(Row, Col + 1));
    ShowHint();
}

int32_t TStructGrid::CurRow() const {
    return currentIndex().isValid() ? currentIndex().row() : 0;
}

int32_t TStructGrid::CurCol() const {
    // The row-number column counts as cell column 0, the same as grid column 1.
    return currentIndex().isValid() ? std::max(currentIndex().column() - 1, 0) : 0;
}

QLineEdit* TStructGrid::Editor() const {
    if (state() != EditingState)
        return nullptr;
    // A closed editor is hidden first and deleted later, so a leftover line edit can still be
    // among the children; the visible one is the open one.
    for (QLineEdit* e : viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            return e;
    return nullptr;
}

// Commits an open editor first, so that Validate judges the text on screen and the reset does not
// discard it. The model is reset and OnChange called whatever the outcome; the return value is
// that of Validate.
bool TStructGrid::Check() {
    if (QLineEdit* e = Editor())
        commitData(e);
    const bool ok = FRows.Validate();
    FModel->Reset();
    if (!ok) {
        GoTo(std::max(FRows.ErrRow, 0), FRows.ErrCol);
        // Must follow GoTo, which writes the cell's ordinary hint into the same label.
        FHint.setText(U(FRows.ErrKec));
    }
    Changed();
    return ok;
}

void TStructGrid::Changed() {
    if (OnChange)
        OnChange();
}

void TStructGrid::ShowHint() {
    FHint.setText(U(FRows.Hint(CurRow(), CurCol())));
}

void TStructGrid::currentChanged(const QModelIndex& Current, const QModelIndex& Previous) {
    QTableView::currentChanged(Current, Previous);
    ShowHint();
}

// An empty cell holds the cursor where it is. Otherwise EnterNext names the next cell, and a row
// past the end gets a new empty row first: with three rows, a next row of 3 makes InsertEmpty(3)
// run, and GoTo then accepts row 3.
void TStructGrid::MoveOnEnter() {
    const int32_t row = CurRow(), col = CurCol();
    if (FRows.Cell(row, col).empty())
        return;
    const TCellPos next = FRows.EnterNext(row, col);
    if (next.Row >= FRows.RowCount()) {
        FRows.InsertEmpty(FRows.RowCount());
        FModel->Reset();
    }
    GoTo(next.Row, next.Col);
    Changed();
}

void TStructGrid::ChooseType(const std::string& Type) {
    FRows.SetCell(CurRow(), scType, Type);
    FModel->Reset();
    GoTo(CurRow() < FRows.RowCount() ? CurRow() : 0, scType);
    MoveOnEnter();
}

// Opens the menu under the current cell, so the caller must have made the wanted cell current. A
// null menu is allowed and opens nothing.
void TStructGrid::PopupMenu(QMenu* Menu) {
    if (!Menu)
        return;
    const QRect r = visualRect(currentIndex());
    Menu->popup(viewport()->mapToGlobal(r.bottomLeft()));
}

void TStructGrid::closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) {
    // The base class is given NoHint so that it closes the editor without moving the cursor
    // itself. Qt's delegate reports Enter as SubmitModelCache, and for that hint MoveOnEnter
    // chooses the next cell by the rules; with Tab the cursor stays.
    QTableView::closeEditor(Editor, QAbstractItemDelegate::NoHint);
    Changed();
    if (Hint == QAbstractItemDelegate::SubmitModelCache)
        MoveOnEnter();
}

// Keys handled here return without reaching the base class; those that break out of the switch
// keep the table's normal behaviour, such as plain cursor movement or starting an edit.
void TStructGrid::keyPressEvent(QKeyEvent* Event) {
    const int32_t row = CurRow();
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    QLineEdit* editor = Editor();
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An open editor's Enter is committed by its delegate, which then moves on.
        if (!editor)
            MoveOnEnter();
        return;
    case Qt::Key_Space:
        // Space opens the menu just on a type cell with no editor open; elsewhere it goes on as an
        // ordinary key.
        if (CurCol() == scType && !editor) {
            PopupMenu(TypeMnu);
            return;
        }
        break;
    case Qt::Key_Up:
        if (FRows.ArrowUp(row)) {
            Reload();
            Changed();
            return;
        }
        break;
    case Qt::Key_Down:
        if (FRows.ArrowDown(row, CurCol() == scName && editor && !editor->text().isEmpty())) {
            // The typed text has to reach FRows before the reset, which would throw the editor
            // away with it.
            if (editor)
                commitData(editor);
            FModel->Reset();
            GoTo(row + 1, scName);
            Changed();
            return;
        }
        break;
    case Qt::Key_Insert:
        if (ctrl) {
            if (FRows.InsertBefore(row))
                Reload();
            Changed();
            return;
        }
        break;
    case Qt::Key_Delete:
        if (ctrl) {
            FRows.DeleteRow(row);
            Reload();
            Changed();
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(Event);
}

void TStructGrid::mousePressEvent(QMouseEvent* Event) {
    const QModelIndex at = indexAt(Event->pos());
    // Remembers the row where a left press hit the number column, the start of a possible row
    // drag; any other press stores -1.
    FDragRow = at.isValid() && at.column() == 0 && Event->button() == Qt::LeftButton ? at.row() : -1;
    if (Event->button() == Qt::RightButton && at.isValid()) {
        // The pressed cell becomes current first, as the popup is placed by it and ChooseType
        // writes to the current row. Columns other than type and name give a null menu. The press
        // is not passed to the base class.
        setCurrentIndex(at);
        PopupMenu(at.column() - 1 == scType ? TypeMnu : at.column() - 1 == scName ? NameMnu : nullptr);
        return;
    }
    QTableView::mousePressEvent(Event);
}

void TStructGrid::mouseReleaseEvent(QMouseEvent* Event) {
    const QModelIndex at = indexAt(Event->pos());
    // Swaps the two rows when the drag ends on a different row, in whichever column. Pressing
    // number 2 and releasing over row 5 exchanges those two and leaves the rows between in place.
    if (FDragRow >= 0 && at.isValid() && at.row() != FDragRow) {
        FRows.Exchange(FDragRow, at.row());
        FModel->Reset();
        GoTo(at.row(), scName);
        Changed();
    }
    FDragRow = -1;
    QTableView::mouseReleaseEvent(Event);
}

QLabel* NewHintLine(QWidget* Parent) {
    auto* l = new QLabel(Parent);
    l->setObjectName("LabHint");
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setWordWrap(true);
    return l;
}

TIndexPanel NewIndexPanel(QWidget* Parent) {
    TIndexPanel p;
    p.Box = new QGroupBox(QString::fromUtf8("Indexy"), Parent);
    p.Box->setMaximumWidth(180);
    auto* layout = new QVBoxLayout(p.Box);
    p.List = new QListWidget(p.Box);
    p.New = new QPushButton(QString::fromUtf8("Vytvořit..."), p.Box);
    p.Edit = new QPushButton(QString::fromUtf8("Upravit..."), p.Box);
    p.Del = new QPushButton(QString::fromUtf8("Zrušit"), p.Box);
    for (QWidget* w : std::initializer_list<QWidget*>{p.List, p.New, p.Edit, p.Del})
        layout->addWidget(w);
    return p;
}

void ShowIndexNames(QListWidget& List, const std::vector<std::string>& Names) {
    // Read before clear, which resets the current row to -1.
    const int row = List.currentRow();
    List.clear();
    for (const std::string& n : Names)
        List.addItem(QString::fromStdString(n));
    // If row 4 was current and three names remain, row 2 is chosen. An empty list, or no earlier
    // choice, gives -1, meaning no current row.
    List.setCurrentRow(std::min(row, List.count() - 1));
}

} // namespace tarvo
