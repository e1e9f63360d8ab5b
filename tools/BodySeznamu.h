// The points of a coordinate list as the tools that move them read them.
#pragma once

#include "pointlists/SezObj0.h"

namespace tarvo {

// The list's record of the point; false when the list has no such point.
inline bool CtiBod(TXyzObj0& sez, const TCisloBoduKM& cb, TDSezRec_2& bod) {
    if (!sez.GetBod(cb))
        return false;
    const TXyzData0* xd = sez.XYZData();
    bod = xd && xd->ActBod ? xd->ActBod->FBod() : sez.aBod.Bod;
    return true;
}

// A point of attribute kind 6 (the low 3 bits of atrN) cannot be moved.
inline bool JePevnyBod(const TDSezRec_2& b) {
    return (b.atrN & 7) == 6;
}

} // namespace tarvo
