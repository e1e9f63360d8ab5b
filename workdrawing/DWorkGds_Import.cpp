// What an import into a new work drawing takes from the foreign file before its store exists.
#include "workdrawing/DWorkGds.h"

#include "foundation/DMath.h" // rt_mm
#include "workdrawing/DWorkGds_Ports.h"

#include <cmath>

namespace tarvo {

void TGdsPoly::DgnOriginToHdr(const std::string& dgnFile, int32_t rounding) {
    double mmToE_U = 0;
    TDPoint origin;
    WorkGdsPorts().DgnOrigin(dgnFile, mmToE_U, origin);
    if (std::isnan(mmToE_U) || mmToE_U >= 1) {
        Hdr.hdrM.RoundType = rt_mm;
        Hdr.hdrM.RedXY = {-origin.Y, -origin.X}; // the DGN's axes are exchanged
    }
    if (rounding != 0)
        Hdr.hdrM.RoundType = uint8_t(rounding);
}

} // namespace tarvo
