/*
 * Shows the plan tables in Qt views and takes edits back into the plan data without keeping a
 * copy. The model asks its callback for the data whenever it needs them and wraps them in a
 * short-lived TGpTabulka, so an absent plan gives an empty table. An edit runs from the delegate's
 * line edit through setModelData to setData, which writes the value, signals the views and then
 * calls Edited. A refused value makes the delegate show a message and reopen the editor with the
 * typed text. Drags carry the text of a kind column, and dropMimeData writes it to the target row.
 */
#include "geomplan/qt/TvorGP1Tables.h"

#include "foundation/qt/QtLoops.h" // ExecDrag
#include "geomplan/UGpDataObj.h"
#include "platform/Sound.h"

#include <QColor>
#include <QDrag>
#include <QMimeData>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace tarvo {

namespace {

// Red is the low byte, then green, then blue; the top byte is ignored. So 0x804020 gives red 32,
// green 64 and blue 128.
QColor Barva(uint32_t c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}

// The land-kind (0) and building (1) columns of a table; -1 for others.
int32_t DruhSloupce(TGpTab t, int32_t col) {
    // In the new table, where first is 7, column 8 gives 1 and column 9 gives -1.
    const int32_t first = t == TGpTab::OldKn ? 5 : t == TGpTab::NovKn ? 7 : -1;
    return first >= 0 && (col == first || col == first + 1) ? col - first : -1;
}

} // namespace

TGpTableModel::TGpTableModel(TGpTab tab, std::function<TUGpDataObj*()> data, QObject* parent)
    : QAbstractTableModel(parent), FTab(tab), FData(std::move(data)) {}

int TGpTableModel::rowCount(const QModelIndex& parent) const {
    TUGpDataObj* d = FData();
    return parent.isValid() || !d ? 0 : TGpTabulka(*d, FTab).Rows();
}

int TGpTableModel::columnCount(const QModelIndex& parent) const {
    TUGpDataObj* d = FData();
    return parent.isValid() || !d ? 0 : TGpTabulka(*d, FTab).Cols();
}

QVariant TGpTableModel::data(const QModelIndex& index, int role) const {
    TUGpDataObj* d = FData();
    if (!d || !index.isValid())
        return {};
    const TGpTabulka t(*d, FTab);
    // A check column gets no display text, so its 0 or 1 does not appear beside the box.
    const bool check = t.Edit(index.column()) == TGpTabulka::TEdit::Check;
    switch (role) {
    case Qt::DisplayRole:
        return check ? QVariant() : QVariant(QString::fromStdString(t.Cell(index.row(), index.column()).Text));
    case Qt::EditRole:
        return QVariant::fromValue<qlonglong>(t.Value(index.row(), index.column()));
    case Qt::CheckStateRole:
        return check ? QVariant(t.Value(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::BackgroundRole: {
        const uint32_t c = t.Cell(index.row(), index.column()).Color;
        return c == NoColour ? QVariant() : QVariant(Barva(c));
    }
    default:
        return {};
    }
}

QVariant TGpTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    TUGpDataObj* d = FData();
    if (!d || role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromStdString(TGpTabulka(*d, FTab).Header(section));
}

Qt::ItemFlags TGpTableModel::flags(const QModelIndex& index) const {
    TUGpDataObj* d = FData();
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!d || !index.isValid())
        return f;
    // The old table is only a source of drags, the new one both source and target.
    if (DruhSloupce(FTab, index.column()) >= 0)
        f |= FTab == TGpTab::NovKn ? Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled : Qt::ItemIsDragEnabled;
    switch (TGpTabulka(*d, FTab).Edit(index.column())) {
    case TGpTabulka::TEdit::Check:
        return f | Qt::ItemIsUserCheckable;
    case TGpTabulka::TEdit::Integer:
    case TGpTabulka::TEdit::Kval:
        return f | Qt::ItemIsEditable;
    case TGpTabulka::TEdit::None:
        break;
    }
    return f;
}

bool TGpTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TUGpDataObj* d = FData();
    if (!d || !index.isValid())
        return false;
    TGpTabulka t(*d, FTab);
    bool ok = true;
    // A tick becomes 1 and the other check states 0. Under other roles the value must parse as a
    // whole number, or ok turns false and Set is not called.
    const int64_t v = role == Qt::CheckStateRole ? (value.toInt() == Qt::Checked ? 1 : 0) : value.toLongLong(&ok);
    if (!ok || !t.Set(index.row(), index.column(), v))
        return false;
    emit dataChanged(index, index);
    if (Edited)
        Edited(index.column());
    return true;
}

QStringList TGpTableModel::mimeTypes() const {
    return {"text/plain"};
}

QMimeData* TGpTableModel::mimeData(const QModelIndexList& indexes) const {
    // Only the first index is carried. The null result for other columns is what makes startDrag
    // give up.
    if (indexes.isEmpty() || DruhSloupce(FTab, indexes.front().column()) < 0)
        return nullptr;
    auto* m = new QMimeData;
    m->setText(indexes.front().data().toString());
    return m;
}

bool TGpTableModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int column,
                                 const QModelIndex& parent) {
    TUGpDataObj* d = FData();
    // Qt passes the cell as parent when the drop is onto it, otherwise a row and column. An index
    // that comes out invalid has column -1 and fails the druh test below.
    const QModelIndex at = parent.isValid() ? parent : index(row, column);
    const int32_t druh = DruhSloupce(FTab, at.column());
    TGpPloMem* t = d ? TGpTabulka(*d, FTab).Table() : nullptr;
    if (FTab != TGpTab::NovKn || !data || druh < 0 || !t || at.row() < 0 || at.row() >= t->Count())
        return false;
    if (!PustDruh(t->Rec(at.row()), data->text().toStdString(), druh == 1)) {
        platform::Beep();
        return false;
    }
    // The drop works on the record, so the views are told of the whole row, not just of the cell
    // under the mouse.
    emit dataChanged(index(at.row(), 0), index(at.row(), columnCount() - 1));
    return true;
}

void TGpTableView::startDrag(Qt::DropActions) {
    const QModelIndex at = currentIndex();
    QMimeData* m = at.isValid() ? model()->mimeData({at}) : nullptr;
    if (!m)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(m);
    ExecDrag(*drag, Qt::CopyAction);
}

void TGpTableModel::Obnov() {
    // No rows are stored here, so an empty reset is enough to make the views read again. It also
    // invalidates persistent indexes, so a refused text waiting in TGpCellEditor is not restored.
    beginResetModel();
    endResetModel();
}

TGpCellEditor::TGpCellEditor(std::function<void(const std::string&)> refused, QObject* parent)
    : QStyledItemDelegate(parent), FRefused(std::move(refused)) {}

namespace {

bool JeKval(const QModelIndex& index) {
    const auto* m = dynamic_cast<const TGpTableModel*>(index.model());
    return m && TGpTabulka::EditOf(m->Tab(), index.column()) == TGpTabulka::TEdit::Kval;
}

} // namespace

QWidget* TGpCellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    // Eleven digits, at most 99999999999, still fit the 64-bit parse in setModelData.
    e->setMaxLength(JeKval(index) ? 1 : 11);
    // Digits only, whatever the system's number format; the range is checked on commit.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

void TGpCellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = static_cast<QLineEdit*>(editor);
    // The refused text is used once and then forgotten, so a later opening of the cell starts from
    // the stored value.
    if (FPendingAt.isValid() && FPendingAt == index) {
        e->setText(FPending);
        FPendingAt = QPersistentModelIndex();
        return;
    }
    e->setText(QString::number(index.data(Qt::EditRole).toLongLong()));
}

void TGpCellEditor::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* e = static_cast<QLineEdit*>(editor);
    bool ok = false;
    // An empty field passes the validator but fails to parse, so it is refused here like a number
    // out of range.
    const qlonglong v = QLocale::c().toLongLong(e->text(), &ok);
    if (ok && model->setData(index, v, Qt::EditRole))
        return;
    if (FRefused)
        FRefused(JeKval(index) ? "Hodnota musí být 0 až 2" : "Hodnota musí být 0 až 2147483647");
    // The editor closes after this; a new one on the cell keeps the text.
    auto* view = editor->parentWidget() ? qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget())
                                        : nullptr;
    // The editor's parent is the view's viewport, hence the two steps up. Outside an item view
    // there is nothing to reopen and the typed text is dropped.
    if (!view)
        return;
    FPendingAt = index;
    FPending = e->text();
    // Runs once control is back in the event loop, after the refused editor has closed. The view
    // as context cancels the call if it is destroyed first, and the persistent index turns invalid
    // if the row is removed or the model reset.
    QTimer::singleShot(0, view, [view, at = QPersistentModelIndex(index)] {
        if (at.isValid())
            view->edit(at);
    });
}

} // namespace tarvo
