#include "workdrawing/DWorkGds_DgnGeom.h"

#include "dgn/model/DgnObjN.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "store/DWorkObj.h"
#include "store/DWorkObj_Geom.h" // Circle3
#include "store/DWorkObj_Vert.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

std::vector<TLyxDVert_2N> DgnVrcholy(const TElemObj& El) {
    std::vector<TLyxDVert_2N> v(static_cast<size_t>(std::max(El.nVertex(), 0)));
    for (size_t i = 0; i < v.size(); ++i)
        El.GetDVertN(v[i], static_cast<int32_t>(i));
    return v;
}

uint8_t DgnKod(const TLyxDVert_2N& V) {
    return V.Atr.geo & 0x0F;
}

void DgnPridejRozsah(TLRect& Lim, const TLRect& R) {
    if (R.X1 > R.X2)
        return;
    LRectIncludeXY(R.X1, R.Y1, Lim);
    LRectIncludeXY(R.X2, R.Y2, Lim);
}

bool DgnKruh3B(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TDPoint& A,
               const TDPoint& B, const TDPoint& C,
               const std::function<void(int32_t Slova, const TLRect& Lim)>& Oblouk) {
    constexpr double ToDeg = 180.0 / std::numbers::pi;
    double radius = 0;
    TDPoint s;
    if (!Circle3(A, B, C, s, radius))
        return false;
    // The arcs run as the three points do: counter-clockwise for a positive radius.
    const auto sweep = [&](const TDPoint& p, const TDPoint& q) {
        return radius > 0 ? NormAngle(AzimuthDP(s, q) - AzimuthDP(s, p))
                          : -NormAngle(AzimuthDP(s, p) - AzimuthDP(s, q));
    };
    const double r = std::fabs(radius);
    const TDPoint p[] = {A, B, C};
    for (size_t k = 0; k < 3; ++k) {
        const TDPoint& a = p[k];
        const double start = AzimuthDP(s, a) * ToDeg, sw = sweep(a, p[(k + 1) % 3]) * ToDeg;
        TLRect lim;
        InitLRectEmpty(lim);
        DgnPridejRozsah(lim, TDgnObj::LimArc2D(start, sw, r, r, 0, s));
        Oblouk(Dgn.Arc2dAtr(0, Level, 0, Prop, Symbology, start, sw, r, r, 0, s), lim);
    }
    return true;
}

int32_t DgnKruhStred(TDgnObj& Dgn, uint8_t Level, uint8_t Prop, uint16_t Symbology, const TElemObj& El,
                     const TLyxDVert_2N& Stred) {
    const double r = std::fabs(El.RadiusK()) * Dgn.U;
    if (!Dgn.Is3D())
        return Dgn.Elip2dAtr(0, Level, 0, Prop, Symbology, r, r, 0, Dgn.WorldToDP(Stred.XYD));
    // The vertex's height holds the radius: the circle lies at height 0.
    TDPoint3D s;
    Dgn.WorldToDgn3D({Stred.XYD.X, Stred.XYD.Y, 0}, s);
    return Dgn.Elip3Datr(0, Level, 0, Prop, Symbology, r, r, 0, s);
}

} // namespace tarvo
