#include "store/DWorkObj_Records.h"

#include "foundation/DLibType_Records.h" // BodNaCelu16

namespace tarvo {

TOkoID OkoIDOfPoint(const TDPoint& p) {
    const uint32_t cell = BodNaCelu16(p); // X cell in the high word, Y cell in the low word
    return {static_cast<uint16_t>(cell & 0xFFFF), static_cast<uint16_t>(cell >> 16)};
}

TOkoLim OkoLimOfDRect(const TDRect& r) {
    return {OkoIDOfPoint(r.P1()), OkoIDOfPoint(r.P2())};
}

TObjIndex MakeObjIndex(const TElemHdr& eh, int32_t eAdr, const TDRect& limD) {
    TObjIndex e;
    e.eid = {eh.Typ, eh.Lvl, eh.IDF, 0};
    if (!(eh.EFlag & EFlagSystem))
        e.eLimO = OkoLimOfDRect(limD);
    e.eAdr = eAdr;
    return e;
}

} // namespace tarvo
