/*
 * Spans both range ends over one KU in 12-digit form; a press uses the KU already chosen.
 */
#include "pointlists/qt/SezPrehK.h"

namespace tarvo {

void TFSezPrehK::RozsahKU(int32_t Ku) {
    TCisloBoduK lo, hi;
    RozsahCislaBoduK(static_cast<uint16_t>(Ku), lo, hi);
    MinCB.SetC12(lo);
    MaxCB.SetC12(hi);
}

bool TFSezPrehK::StiskKU(QListWidget*, int32_t) {
    if (aKat <= 0)
        return false;
    RozsahKU(aKat);
    return true;
}

} // namespace tarvo
