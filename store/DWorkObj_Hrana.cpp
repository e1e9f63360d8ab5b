// The topology's edge record of a line and its reversed twin.
#include "store/DWorkObj_Hrana.h"

#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "store/DWorkObj.h"
#include "store/DWorkObj_Geom.h"

#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double HranaPi = std::numbers::pi;

// The direction leaving the end E into an arc through E, M and F (and the arc's signed radius); the chord
// towards M (towards F when M lies on E) without a circle.
double ArcEndDirection(const TDPoint& e, const TDPoint& m, const TDPoint& f, double& r) {
    TDPoint c;
    r = 0;
    if (!Circle3(e, m, f, c, r))
        return AzimuthDP(e, e.X == m.X && e.Y == m.Y ? f : m);
    // Counter-clockwise arcs (positive radius) leave E a quarter turn ahead of the radius to E.
    return NormAngle(AzimuthDP(c, e) + (r >= 0 ? HranaPi / 2 : 3 * HranaPi / 2));
}

// The flags of one end by its vertex's geometry byte and weight.
uint32_t EndFlags(uint8_t geo, bool testNode, bool start) {
    uint32_t s = 0;
    if (geo & 0x40)
        s |= start ? hsGpStart : hsGpEnd;
    if (geo & 0x20)
        s |= start ? hsVfkStart : hsVfkEnd;
    if (testNode && (geo & 0x80))
        s |= start ? hsNodeStart : hsNodeEnd;
    return s;
}

} // namespace

void TElemObj::ToHranaTop(int32_t aIDO, bool TestNode, THranaTop& result) const {
    result = THranaTop{};
    result.IDO_ = aIDO;
    result.NB = result.NE = -1;
    THrDesc& d = result.Dsc;
    d.Lvl = eh().Lvl;
    d.IDF = eh().IDF;
    if (Own && Own->JeFeat) {
        d.MskT = Own->aFeat().MskT;
        if (d.MskT.M & hsThick)
            d.StatH = hsThick;
    }
    TLineBodyView v;
    if (!IsLineType(Code()) || !LineView(v) || v.n == 0 || v.lenV <= VertPenWOfs)
        return;
    const int32_t n = v.n;
    auto xy = [&](int32_t i) { return Tr().LP_DP(v.XYL(i)); };
    d.P1.xy = xy(0);
    if (v.Vert(0)[VertPenWOfs] > 1)
        d.StatH |= hsWide;
    d.StatH |= EndFlags(v.Geo(0), TestNode, true);
    d.P2.xy = xy(n - 1);
    if (n == 1) {
        if (v.Kind(0) == 4)
            d.StatH |= hsClosed | hsCircle;
        return;
    }
    d.StatH |= EndFlags(v.Geo(n - 1), TestNode, false);

    // The packed fields are filled from locals: a reference to one would be misaligned.
    double sme = 0, del = 0;
    const uint8_t g1 = v.Geo(1);
    if (g1 != 2 && g1 != 3) {
        AzimDistDP(d.P1.xy, xy(1), sme, del);
    } else {
        sme = ArcEndDirection(d.P1.xy, xy(1), xy(n > 2 ? 2 : 1), del);
        if (g1 == 2)
            d.StatH |= hsArcEnd;
    }
    d.P1.sme = sme;
    d.P1.del = del;
    // The segment that ends the line is an arc when its last vertex carries an arc kind.
    if (!IsArcKind(v.Kind(n - 1)) || n < 3) {
        AzimDistDP(d.P2.xy, xy(n - 2), sme, del);
    } else {
        sme = ArcEndDirection(d.P2.xy, xy(n - 2), xy(n - 3), del);
        del = std::fabs(del);
    }
    d.P2.sme = sme;
    d.P2.del = del;
    if (n >= 3 && v.Geo(n - 2) == 2)
        d.StatH |= hsArcEnd;
    if (n > 2 && d.P1.xy.X == d.P2.xy.X && d.P1.xy.Y == d.P2.xy.Y)
        d.StatH |= hsClosed;
}

void TElemObj::ObratHranaTop(const THranaTop& top, THranaTop& top2) {
    const THranaTop src = top; // top2 may be top itself
    top2 = src;
    top2.IHR_ = -src.IHR_;
    top2.Dsc.StatH = src.Dsc.StatH ^ 0x1;
    top2.Dsc.P1 = src.Dsc.P2;
    top2.Dsc.P2 = src.Dsc.P1;
}

} // namespace tarvo
