/*
 * Spans both range ends over one KU in 15-digit form; a press first selects the row it hits.
 */
#include "pointlists/qt/SezPrehM.h"

#include <QListWidget>

namespace tarvo {

void TFSezPrehM::RozsahKU(int32_t Ku) {
    TCisloBoduM lo, hi;
    RozsahCislaBoduM(Ku, lo, hi);
    MinCB.SetC15(lo);
    MaxCB.SetC15(hi);
}

bool TFSezPrehM::StiskKU(QListWidget* lb, int32_t Row) {
    lb->setCurrentRow(Row);
    VyberKU();
    return aKat >= 0;
}

} // namespace tarvo
