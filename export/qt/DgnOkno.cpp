#include "export/qt/DgnOkno.h"

#include <QTableWidgetItem>
#include <QVariant>

namespace tarvo {

const std::vector<uint16_t>& DgnPovolenePrikazy() {
    static const std::vector<uint16_t> prikazy{31, 32};
    return prikazy;
}

QTableWidgetItem* DgnBunka(const QVariant& v, bool editable) {
    auto* item = new QTableWidgetItem;
    item->setData(Qt::EditRole, v);
    item->setFlags(editable ? item->flags() | Qt::ItemIsEditable : item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace tarvo
