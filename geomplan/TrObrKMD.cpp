#include "geomplan/TrObrKMD.h"

#include "foundation/SIGLIB.h" // DistDP
#include "platform/Format.h"

#include <cmath>

namespace tarvo {

bool PouzitelnyProKlic(const TDSezRec_2& r) {
    const TDPoint xy = r.XY, pol = r.XYpol;
    return JeDefBod(pol) && DistDP(xy, pol) > 0.0005;
}

std::string VynechanyBod(const TDSezRec_2& r) {
    const TDPoint pol = r.XYpol;
    if (!JeDefBod(pol))
        return " bod bez polohy";
    if (r.BStatS & (bsBudoucnost | bsVfk))
        return " bod z VFK";
    if ((r.atrN & 7) == 6)
        return " zadany bod";
    return {};
}

std::string HlavickaPouzitelnych(int32_t pocet, bool& malo) {
    malo = pocet <= 1;
    return platform::Format(
        malo ? "Málo bodů použitelných pro klíč - %d" : "Přehled bodů použitelných pro klíč - %d", {pocet});
}

} // namespace tarvo
