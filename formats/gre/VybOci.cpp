#include "formats/gre/VybOci.h"

#include <memory>

namespace tarvo {

int32_t tOciSite::NajdiOko(int32_t aID, bool Vytvor) {
    int32_t index;
    if (TLOciSite::NajdiOko(static_cast<uint32_t>(aID), index) != nullptr)
        return index;
    if (!Vytvor)
        return -1 - index;
    Insert(index, std::make_unique<tOkoSite>(static_cast<uint32_t>(aID)));
    return index;
}

int32_t tOciSite::NejBlizsi(const TBoYX& b, const tDelkaBlizkeko& dist) {
    return TLOciSite::NejBlizsi(Bod(b), [&dist](const TLPoint& p, int32_t id, TLPoint& yx) {
        TBoYX at{yx.Y, yx.X};
        const double d = dist({p.Y, p.X}, id, at);
        yx = Bod(at);
        return d;
    });
}

void tOciSite::ProKazdyVlim(const tLimita& lim, const tProKazdyVlimFunc& fnc) const {
    TLOciSite::ProKazdyVlim({lim.lmin.xb, lim.lmin.yb, lim.lmax.xb, lim.lmax.yb}, fnc);
}

} // namespace tarvo
