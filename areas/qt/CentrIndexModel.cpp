#include "areas/qt/CentrIndexModel.h"

#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"

#include <utility>

namespace tarvo {

TCentrIndexModel::TCentrIndexModel(TRadek radek, TBarva barva, QObject* parent)
    : QAbstractListModel(parent), FRadek(std::move(radek)), FBarva(std::move(barva)) {}

void TCentrIndexModel::Nastav(TAbstractRepos* r) {
    beginResetModel();
    R = r;
    N = R && R->CentrId ? R->CentrId->Count() : 0;
    endResetModel();
}

int TCentrIndexModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : N;
}

QVariant TCentrIndexModel::data(const QModelIndex& i, int role) const {
    // The index may have shrunk since the last reset.
    const TCentrIndex2* c = i.isValid() && i.row() < N && R && R->CentrId && i.row() < R->CentrId->Count()
                                ? R->CentrId->GetRecPtr(i.row())
                                : nullptr;
    if (!c)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(FRadek(*c));
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return FBarva(*c, role);
    return {};
}

} // namespace tarvo
