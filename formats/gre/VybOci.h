// The point index of the older drawings: the display core's cell grid over integer drawing points, met
// row by row, with the cell lookup that the Fyt reader uses to create cells on demand.
#pragma once

#include "display/lVybOci.h"    // TLOciSite, TLOkoSite
#include "pointlists/DGseRoot.h" // TBoYX, tLimita

#include <cstdint>
#include <functional>

namespace tarvo {

using tOkoSite = TLOkoSite;
// x index in the high 16 bits, y index in the low 16 bits.
using tOkoIdent = uint32_t;

// The distance from b to object bID; yxID receives the object's position.
using tDelkaBlizkeko = std::function<double(const TBoYX& b, int32_t bID, TBoYX& yxID)>;
// True stops the walk.
using tProKazdyVlimFunc = std::function<bool(int32_t ind)>;

class tOciSite : public TLOciSite {
public:
    tOciSite(int32_t aKrok, int32_t aTol) : TLOciSite(aKrok, aTol, true) {}

    tOkoIdent GetOkoID(const TBoYX& b) const { return BodOko(b.xb, b.yb); }
    // The cell's index; a missing cell is inserted empty with Vytvor, else the result is negative.
    int32_t NajdiOko(int32_t aID, bool Vytvor);
    int32_t AddBod(const TBoYX& b, int32_t bID) { return TLOciSite::AddBod(Bod(b), bID); }
    int32_t DelBod(const TBoYX& b, int32_t bID) { return TLOciSite::DelBod(Bod(b), bID); }
    int32_t NejBlizsi(const TBoYX& b, const tDelkaBlizkeko& dist);
    void ProKazdyVlim(const tLimita& lim, const tProKazdyVlimFunc& fnc) const;

private:
    static TLPoint Bod(const TBoYX& b) { return {b.xb, b.yb}; }
};

} // namespace tarvo
