/*
 * Feeds list views from a store's centroid index: Nastav counts the rows once, rowCount repeats
 * that count, and data fetches the record afresh through CentrZaznam.
 */
#include "areas/qt/CentrIndexModel.h"

#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"

#include <utility>

namespace tarvo {

const TCentrIndex2* CentrZaznam(const TAbstractRepos* r, int row) {
    return r && r->CentrId && row >= 0 && row < r->CentrId->Count() ? r->CentrId->GetRecPtr(row) : nullptr;
}

TCentrIndexModel::TCentrIndexModel(TRadek radek, TBarva barva, QObject* parent)
    : QAbstractListModel(parent), FRadek(std::move(radek)), FBarva(std::move(barva)) {}

void TCentrIndexModel::Nastav(TAbstractRepos* r) {
    beginResetModel();
    R = r;
    // Stored rather than asked live, because Qt views need a change in the row count to be
    // announced by a reset.
    N = R && R->CentrId ? R->CentrId->Count() : 0;
    endResetModel();
}

int TCentrIndexModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : N;
}

QVariant TCentrIndexModel::data(const QModelIndex& i, int role) const {
    const TCentrIndex2* c = i.isValid() ? CentrZaznam(R, i.row()) : nullptr;
    // A row whose record has gone since the count shows blank until the next Nastav.
    if (!c)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(FRadek(*c));
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return FBarva(*c, role);
    return {};
}

} // namespace tarvo
