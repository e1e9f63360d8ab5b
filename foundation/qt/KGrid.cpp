/*
 * Ties a table view, a model that stores only row and column counts, and a delegate to the owner's
 * callbacks. Painting asks OnDrawCell through the model; a change of the current cell opens an
 * editor, whose value is loaded and stored through the owner's data callbacks. The delegate sets
 * FEditor and closeEditor clears it. Changing either count resets the model and drops the current
 * cell, so the counts are set before FocusCell is called.
 */
#include "foundation/qt/KGrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace tarvo {

class TKGrid::TModel : public QAbstractTableModel {
public:
    explicit TModel(TKGrid& grid) : QAbstractTableModel(&grid), FGrid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Cols; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!FGrid.OnDrawCell)
            return {};
        const bool header = index.row() < FGrid.FixedRows;
        switch (role) {
        case Qt::DisplayRole: {
            // OnDrawCell runs again for the check state role, so painting one cell calls it more
            // than once and it should be quick and free of side effects.
            const TCell c = FGrid.OnDrawCell(index.column(), index.row());
            return c.HasCheck ? QVariant() : QVariant(c.Text);
        }
        case Qt::CheckStateRole: {
            const TCell c = FGrid.OnDrawCell(index.column(), index.row());
            return c.HasCheck ? QVariant(c.Checked ? Qt::Checked : Qt::Unchecked) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return header ? QVariant(Qt::AlignCenter) : QVariant();
        case Qt::BackgroundRole:
            return header ? QVariant(FGrid.palette().button()) : QVariant();
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Kind(index) != TEditorKind::None)
            f |= Qt::ItemIsEditable;
        return f;
    }

    TEditor EditorOf(const QModelIndex& index) const {
        // Header rows get the default kind None without asking the owner, which keeps them out of
        // editing. flags() also comes through here, so the owner is asked even when no editor
        // opens.
        return FGrid.OnEditorCreate && index.row() >= FGrid.FixedRows
                   ? FGrid.OnEditorCreate(index.column(), index.row())
                   : TEditor{};
    }
    TEditorKind Kind(const QModelIndex& index) const { return EditorOf(index).Kind; }

    void Reshape(int rows, int cols) {
        // The counts may change only between these two calls, which make the view drop indexes of
        // the old shape.
        beginResetModel();
        Rows = rows, Cols = cols;
        endResetModel();
    }
    void Repaint() {
        if (Rows && Cols)
            emit dataChanged(index(0, 0), index(Rows - 1, Cols - 1));
    }

    int Rows = 0, Cols = 0;

private:
    TKGrid& FGrid;
};

// The owner's editors: made per cell, loaded from and stored to the owner's data.
class TKGridDelegate : public QStyledItemDelegate {
public:
    TKGridDelegate(TKGrid& grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        const TKGrid::TEditor e = FGrid.FModel->EditorOf(index);
        QWidget* editor = nullptr;
        switch (e.Kind) {
        case TKGrid::TEditorKind::Check: {
            auto* box = new QCheckBox(parent);
            // The cell beneath paints its own check box; the filled background keeps it from
            // showing through.
            box->setAutoFillBackground(true);
            // A click is stored at once, not when the editor closes. The cast is needed because
            // createEditor is const and the signal is not.
            connect(box, &QCheckBox::toggled, this,
                    [this, box] { emit const_cast<TKGridDelegate*>(this)->commitData(box); });
            editor = box;
            break;
        }
        case TKGrid::TEditorKind::Text:
        case TKGrid::TEditorKind::Number: {
            auto* line = new QLineEdit(parent);
            if (e.MaxLength > 0)
                line->setMaxLength(e.MaxLength);
            if (e.Kind == TKGrid::TEditorKind::Number)
                line->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), line));
            editor = line;
            break;
        }
        case TKGrid::TEditorKind::None:
            return nullptr;
        }
        FGrid.FEditor = editor;
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant v =
            FGrid.OnEditorDataFromGrid ? FGrid.OnEditorDataFromGrid(index.column(), index.row()) : QVariant();
        if (auto* box = qobject_cast<QCheckBox*>(editor)) {
            // Without the blocker, setChecked would fire toggled and commit the value just loaded
            // straight back to the owner.
            const QSignalBlocker quiet(box);
            box->setChecked(v.toBool());
        } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setText(v.toString());
        }
    }

    // The model argument is ignored, as the model stores no values. A number goes out as a 64-bit
    // integer: "007" becomes 7 and an empty field becomes 0.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (!FGrid.OnEditorDataToGrid)
            return;
        if (auto* box = qobject_cast<QCheckBox*>(editor))
            FGrid.OnEditorDataToGrid(index.column(), index.row(), box->isChecked());
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            FGrid.OnEditorDataToGrid(index.column(), index.row(),
                                     FGrid.FModel->Kind(index) == TKGrid::TEditorKind::Number
                                         ? QVariant(line->text().toLongLong())
                                         : QVariant(line->text()));
        FGrid.FModel->Repaint();
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        // Enter stores the value and goes on to the next cell.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (auto* editor = qobject_cast<QWidget*>(object);
                editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                // The value is committed first, while the editor still exists; returning true
                // keeps the base filter from handling the same key again.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TKGrid& FGrid;
};

TKGrid::TKGrid(QWidget* parent) : QTableView(parent), FModel(new TModel(*this)) {
    // setModel creates the selection model, so it must run before the currentChanged connection
    // below.
    setModel(FModel);
    setItemDelegate(new TKGridDelegate(*this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    // The editor of the current cell is always shown.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        if (at.isValid() && (FModel->flags(at) & Qt::ItemIsEditable))
            edit(at);
    });
}

void TKGrid::SetColCount(int cols) {
    FModel->Reshape(FModel->Rows, cols);
}

void TKGrid::SetRowCount(int rows) {
    FModel->Reshape(rows, FModel->Cols);
}

int TKGrid::RowCount() const {
    return FModel->Rows;
}

void TKGrid::Invalidate() {
    FModel->Repaint();
}

void TKGrid::FocusCell(int col, int row) {
    const QModelIndex at = FModel->index(row, col);
    // Setting the same cell again emits no currentChanged, so its editor is opened here, unless
    // one is already open. A position outside the table gives an invalid index, which clears the
    // current cell.
    if (currentIndex() == at && (FModel->flags(at) & Qt::ItemIsEditable) && !FEditor)
        edit(at);
    setCurrentIndex(at);
}

void TKGrid::EditorMode(bool on) {
    if (on) {
        FocusCell(currentIndex().column(), currentIndex().row());
        return;
    }
    if (QWidget* editor = FEditor) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TKGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Cleared before the base call because a hint such as EditNextItem makes the base open the
    // next editor, and createEditor then sets FEditor; clearing afterwards would lose the new one.
    if (editor == FEditor)
        FEditor = nullptr;
    QTableView::closeEditor(editor, hint);
}

void TKGrid::keyPressEvent(QKeyEvent* event) {
    // Handles Enter when the grid itself has the focus; inside an editor the delegate's filter
    // takes it. The move fires currentChanged, which opens the next cell's editor if it has one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QModelIndex next = moveCursor(QAbstractItemView::MoveNext, event->modifiers());
        if (next.isValid())
            setCurrentIndex(next);
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace tarvo
