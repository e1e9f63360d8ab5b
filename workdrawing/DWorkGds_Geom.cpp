// Element relations of the work drawing used by the area search.
#include "workdrawing/DWorkGds.h"

#include "store/DWorkObj.h"

namespace tarvo {

namespace {

bool LRectWithin(TLRect inner, TLRect outer) {
    return inner.X1 >= outer.X1 && inner.Y1 >= outer.Y1 && inner.X2 <= outer.X2 && inner.Y2 <= outer.Y2;
}

} // namespace

bool TGdsPoly::TestElemInElem(TElemObj& ox, TElemObj& o) {
    const int32_t n = ox.nVertex();
    if (n == 0 || (n == 1 && (ox.GetGeom(0) & 0x0F) != 4))
        return false;
    if (!LRectWithin(ox.eh().LimL, o.eh().LimL))
        return false;
    bool naHrane = false;
    const auto inside = [&](int32_t i) { return o.DpInAreal(ox.GetXY(i), naHrane, true); };
    if (!inside(0))
        return false;
    if (n == 1)
        return true;
    if (!inside(n - 1))
        return false;
    const TLPoint first = ox.GetLXY(0);
    bool coincides = false;
    for (int32_t i = 0, m = o.nVertex(); i < m && !coincides; ++i)
        coincides = EqualLPoint(o.GetLXY(i), first);
    if (!coincides)
        return true;
    return EqualLPoint(ox.GetLXY(n - 1), first) && inside(1);
}

} // namespace tarvo
