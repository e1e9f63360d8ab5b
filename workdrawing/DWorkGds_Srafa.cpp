/*
 * Turns the stored body of a slope hatch into the strokes that run from its top edge to its foot
 * line. CtiSrafu decodes the body first, and SrafaTahy then works on that geometry alone, without
 * the element or its store. Stroke lengths are interpolated between the two ends of the edge.
 */
#include "workdrawing/DWorkGds_Srafa.h"

#include "foundation/DAGeom.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr int64_t SrafaRecLen = 36;

// The crossing of the lines A1-A2 and B1-B2; false for parallels.
bool LineCross(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2, TDPoint& P) {
    uint16_t count = 0, status = 0;
    PrusPrimek(A1, A2, B1, B2, count, status, P);
    return count != 0 && status != 0x8000;
}

} // namespace

bool CtiSrafu(const TElemObj& el, int32_t drawScale, TSrafaGeo& h) {
    // The length is checked before any byte is read, and h is left untouched on failure.
    if (!el.Own || !el.Own->TrObj || el.FDatLen() - ElemHeadLen < SrafaRecLen)
        return false;
    const TDataTransfObj& tr = *el.Own->TrObj;
    const uint8_t* b = el.ed();
    h.A = tr.LP_DP(LoadBytes<TLPoint>(b + 1));
    h.B = tr.LP_DP(LoadBytes<TLPoint>(b + 9));
    h.C = tr.LP_DP(LoadBytes<TLPoint>(b + 17));
    h.D = tr.LP_DP(LoadBytes<TLPoint>(b + 25));
    h.Dil = b[34] * 0.01;
    // A stored 40 at scale 1000 gives 40 * 0.05 = 2 mm on paper, so a step of 2 m.
    h.Krok = b[35] * 0.05 * drawScale * 0.001;
    return true;
}

std::vector<TSrafaTah> SrafaTahy(const TSrafaGeo& h) {
    std::vector<TSrafaTah> out;
    const double L = DistDP(h.A, h.B);
    // A step of zero would also keep the loop below from ending.
    if (h.Krok <= 0 || L <= h.Krok)
        return out;
    const TDPoint e{(h.B.X - h.A.X) / L, (h.B.Y - h.A.Y) / L};
    const TDPoint n{-e.Y, e.X};
    TDPoint a1, b1;
    if (!LineCross(h.C, h.D, h.A, {h.A.X + n.X, h.A.Y + n.Y}, a1) ||
        !LineCross(h.C, h.D, h.B, {h.B.X + n.X, h.B.Y + n.Y}, b1))
        return out;
    const double g = DistDP(h.A, a1), k = DistDP(h.B, b1);
    if (g + k <= 0.2)
        return out;
    // The strokes run as the first end stroke does; the second gives the sense when the first has none.
    const TDPoint s = g > 0 ? TDPoint{(a1.X - h.A.X) / g, (a1.Y - h.A.Y) / g}
                            : TDPoint{(b1.X - h.B.X) / k, (b1.Y - h.B.Y) / k};
    for (int64_t i = 0; i * h.Krok <= L; ++i) {
        const double t = i * h.Krok;
        const TDPoint p{h.A.X + t * e.X, h.A.Y + t * e.Y};
        // With g = 4, k = 8, L = 10, step 2 and Dil 0.5 the strokes start 2, 4.8 and 2.8 long.
        const double len = (g + t * (k - g) / L) * (i % 2 == 0 ? h.Dil : 1);
        out.push_back({p, {p.X + len * s.X, p.Y + len * s.Y}});
    }
    return out;
}

} // namespace tarvo
