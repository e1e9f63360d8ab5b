#include "geomplan/qt/TvorGP1Tables.h"

#include "geomplan/UGpDataObj.h"

#include <QColor>
#include <QIntValidator>
#include <QLineEdit>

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

QWidget* TGpCellEditor::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    const auto* m = dynamic_cast<const TGpTableModel*>(index.model());
    const bool kval = m && TGpTabulka::EditOf(m->Tab(), index.column()) == TGpTabulka::TEdit::Kval;
    e->setMaxLength(kval ? 1 : 11);
    e->setValidator(new QIntValidator(0, kval ? 2 : 2147483647, e));
    return e;
}

} // namespace tarvo
