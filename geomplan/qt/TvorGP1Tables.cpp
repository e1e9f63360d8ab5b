#include "geomplan/qt/TvorGP1Tables.h"

#include "geomplan/UGpDataObj.h"

#include <QColor>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace tarvo {

namespace {

QColor Barva(uint32_t c) {
    return QColor(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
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
    const int64_t v = role == Qt::CheckStateRole ? (value.toInt() == Qt::Checked ? 1 : 0) : value.toLongLong(&ok);
    if (!ok || !t.Set(index.row(), index.column(), v))
        return false;
    emit dataChanged(index, index);
    if (Edited)
        Edited();
    return true;
}

void TGpTableModel::Obnov() {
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
    e->setMaxLength(JeKval(index) ? 1 : 11);
    // Digits only, whatever the system's number format; the range is checked on commit.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

void TGpCellEditor::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* e = static_cast<QLineEdit*>(editor);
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
    const qlonglong v = QLocale::c().toLongLong(e->text(), &ok);
    if (ok && model->setData(index, v, Qt::EditRole))
        return;
    if (FRefused)
        FRefused(JeKval(index) ? "Hodnota musí být 0 až 2" : "Hodnota musí být 0 až 2147483647");
    // The editor closes after this; a new one on the cell keeps the text.
    auto* view = editor->parentWidget() ? qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget())
                                        : nullptr;
    if (!view)
        return;
    FPendingAt = index;
    FPending = e->text();
    QTimer::singleShot(0, view, [view, at = QPersistentModelIndex(index)] {
        if (at.isValid())
            view->edit(at);
    });
}

} // namespace tarvo
