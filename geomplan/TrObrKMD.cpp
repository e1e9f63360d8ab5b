#include "geomplan/TrObrKMD.h"

#include "platform/Format.h"

#include <cmath>

namespace tarvo {

bool PouzitelnyProKlic(const TDSezRec_2& r) {
    const TDPoint xy = r.XY, pol = r.XYpol;
    return pol.Y != UndefCoord && std::hypot(pol.X - xy.X, pol.Y - xy.Y) > 0.0005;
}

std::string VynechanyBod(const TDSezRec_2& r) {
    const TDPoint pol = r.XYpol;
    if (pol.Y == UndefCoord)
        return " bod bez polohy";
    if (r.BStatS & (0x0200 | 0x1000))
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
