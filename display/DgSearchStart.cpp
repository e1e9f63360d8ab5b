#include "display/DgSearchStart.h"

#include "display/DgContext.h"
#include "display/DgData.h"
#include "foundation/SIGLIB_Transf.h"

namespace tarvo {

namespace {
uint16_t SearchFlags = 0; // with the display context: ResetDisplayContext clears it
} // namespace

uint16_t& HledFlags() {
    return SearchFlags;
}

TDPoint StartLayerSearch(TGDSource& G, const TDPoint& P, uint16_t aPar, double aDist) {
    const TDPoint p = TransformDP(G.TrKlicInv, P);
    G.BlObj->Clear();
    G.bl = TBlizObj{};
    G.bl.o.Source = G.GdsHandle();
    THledGlob& hled = Disp().HledGlob;
    hled.HledPar = aPar;
    hled.SetHled(p, aDist);
    return p;
}

int32_t CompareObjectNumbers(const TObjSelect& o1, const TObjSelect& o2) {
    const int64_t a = o1.Data.IDO4, b = o2.Data.IDO4;
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace tarvo
