#include "geomplan/qt/TvorGP1Vykaz.h"

#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8, Utf8ToAnsi
#include "geomplan/DBgrType.h"
#include "platform/Format.h"

#include <cstring>

namespace tarvo {

namespace {

constexpr int32_t SloupcuVykazu = 19;

uint8_t* Radek(TGpDataObj& gp, int32_t row) {
    return static_cast<uint8_t*>(gp.Vykaz.GetRecPtr(row));
}

bool Textovy(const uint8_t* b) {
    uint16_t k = 0;
    std::memcpy(&k, b, 2);
    return k == VykazTextRow;
}

int32_t StartTextu(const uint8_t* b) {
    int32_t c = 0;
    std::memcpy(&c, b + 8, 4);
    return c;
}

} // namespace

TGpVykazModel::TGpVykazModel(std::function<TGpDataObj*()> plan, QObject* parent)
    : QAbstractTableModel(parent), FPlan(std::move(plan)) {}

int TGpVykazModel::rowCount(const QModelIndex& parent) const {
    TGpDataObj* gp = FPlan();
    return parent.isValid() || !gp ? 0 : gp->Vykaz.Count();
}

int TGpVykazModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SloupcuVykazu;
}

QVariant TGpVykazModel::data(const QModelIndex& index, int role) const {
    TGpDataObj* gp = FPlan();
    if (!gp || !index.isValid() || index.row() >= gp->Vykaz.Count())
        return {};
    const uint8_t* b = Radek(*gp, index.row());
    const int32_t col = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (Textovy(b))
            return StartTextu(b) == col ? QString::fromStdString(AnsiToUtf8(ShortStrAt(b, VykazText)))
                                        : QString();
        return QString::fromStdString(AnsiToUtf8(ShortStrAt(b, VykazCols[size_t(col)])));
    }
    if (role == Qt::ToolTipRole && col >= 15 && col <= 17 && !Textovy(b)) {
        const int64_t setiny = gp->PlochaDilu(index.row());
        if (setiny > 0)
            return QString::fromStdString(platform::Format("%0.2f", {double(setiny) / 100}));
    }
    return {};
}

Qt::ItemFlags TGpVykazModel::flags(const QModelIndex& index) const {
    TGpDataObj* gp = FPlan();
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!gp || !index.isValid() || index.row() >= gp->Vykaz.Count())
        return f;
    const uint8_t* b = Radek(*gp, index.row());
    // A text row is edited where its text starts.
    return Textovy(b) && StartTextu(b) != index.column() ? f : f | Qt::ItemIsEditable;
}

bool TGpVykazModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TGpDataObj* gp = FPlan();
    if (role != Qt::EditRole || !gp || !index.isValid() || index.row() >= gp->Vykaz.Count())
        return false;
    uint8_t* b = Radek(*gp, index.row());
    const std::string text = Utf8ToAnsi(value.toString().toStdString());
    if (Textovy(b)) {
        if (StartTextu(b) != index.column())
            return false;
        SetShortStrAt(b, VykazText, text);
    } else
        SetShortStrAt(b, VykazCols[size_t(index.column())], text);
    emit dataChanged(index, index);
    return true;
}

void TGpVykazModel::Obnov() {
    beginResetModel();
    endResetModel();
}

} // namespace tarvo
