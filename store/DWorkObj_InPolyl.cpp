// The snap candidates of one line of the store: its segments, arcs and circles offered to the snap
// search that the display core runs, through the snap primitives of the store's drawing source; and
// the nearest point of a line found the same way.
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h"

#include "display/DgContext.h"
#include "display/DgData.h"

#include <cmath>
#include <limits>

namespace tarvo {

namespace {

// The candidate becomes the vertex V0 of the line; the walk ends with it.
void TakeFirstVertex(const TDPoint& xy, const TDPoint& pol, const TKK2Rec& kk, THledRec& X, TBlizObj& Bl) {
    // The distance is set to 0 because the vertex stands for the whole line, however far from it
    // the hit was.
    Bl.d_o = 0;
    Bl.o.Data.SetIVert(0);
    X.ia = 0;
    Bl.o.Data.P[0] = xy;
    Bl.o.Data.P[1] = pol;
    Bl.o.Data.KK = kk;
}

// The search runs around another point for a scope; the caller's search point comes back after it.
class TSearchPointScope {
public:
    // HledGlob is shared by the whole display, so its point and rectangle are saved before SetHled
    // replaces them. The destructor puts them back on every way out, exceptions included. The
    // search distance is passed on unchanged and needs no saving.
    explicit TSearchPointScope(const TDPoint& P) : FH(Disp().HledGlob), FBod(FH.HledBod), FRect(FH.HledRect) {
        FH.SetHled(P, FH.HledDist);
    }
    ~TSearchPointScope() {
        FH.HledBod = FBod;
        FH.HledRect = FRect;
    }
    TSearchPointScope(const TSearchPointScope&) = delete;
    TSearchPointScope& operator=(const TSearchPointScope&) = delete;

private:
    THledGlob& FH;
    TDPoint FBod;
    TDRect FRect;
};

} // namespace

// Each segment, arc or circle is tried by a snap primitive, which fills X and Bl with positions
// relative to that piece. They are shifted to the numbering of the whole line before AddBlizObj
// receives them. Without a drawing source nothing is offered.
void TAbstractRepos::InPolyl(TElemObj& aObj, THledRec& X, TBlizObj& Bl, TBlizkeGds& BlObj,
                             const platform::TShiftState& esh) {
    TGDSource* gds = WGdsSource();
    const int32_t n = aObj.nVertex();
    if (!gds || n < 1)
        return;
    const uint16_t kind = Disp().HledGlob.HledPar;
    const int32_t topN = GetTopN(aObj.IdfEl());
    TLyxDVert_2N v0;
    aObj.GetDVertN(v0, 0);
    if ((v0.Atr.geo & 0x0F) == 4) {
        if (gds->SnapKrSR(topN, v0.XYD, std::fabs(aObj.RadiusK()), X, Bl)) {
            Bl.o.Data.SetIPoz(0);
            Bl.o.Data.SetIVert(0);
            BlObj.AddBlizObj(Bl, X);
        }
        return;
    }
    int32_t last = -1;
    for (int32_t i = 1; i < n; ++i) {
        const TDPoint prev = aObj.GetXY(i - 1);
        const TDPoint cur = aObj.GetXY(i);
        const uint8_t g = aObj.GetGeom(i) & 0x0F;
        if (g == 4)
            continue;
        if (g == 2) {
            if (i >= n - 1)
                continue;
            // From here i is the arc's end, while cur still holds its middle vertex. The loop then
            // goes on with the segment that starts at that end.
            ++i;
            if (!gds->SnapKr3B(topN, prev, cur, aObj.GetXY(i), X, Bl, true))
                continue;
            if (kind == HledVztazny) {
                TakeFirstVertex(v0.XYD, v0.XYDpol, v0.KK, X, Bl);
                BlObj.AddBlizObj(Bl, X);
                return;
            }
            const int32_t s = i - 2; // the arc's first vertex
            // For an arc over vertices 4, 5 and 6, s is 4, and X.iv = 2 means vertex 6.
            const int32_t vert = s + X.iv;
            Bl.o.Data.SetIVert(vert);
            // X.ia must be read before the vertex index overwrites it just below.
            bool take = X.ia < 3;
            // Near a vertex, the first and the last arc of the line are offered even if X.ia alone
            // would rule them out.
            if (X.BlizVrch && (take || s == 0 || i == n - 1)) {
                take = true;
                X.ia = uint16_t(vert);
                if (kind == HledVrchol)
                    Bl.d_o = float(DistDP(gds->DPToRef(Disp().HledGlob.HledBod), gds->DPToRef(aObj.GetXY(vert))));
            }
            if (take) {
                if (s > 0)
                    X.iHrany += s;
                BlObj.AddBlizObj(Bl, X);
            }
            continue;
        }
        if (g == 3) {
            // A circle through three vertices is offered only for a line of exactly four vertices,
            // and it ends the walk whether or not it was hit.
            if (n != 4)
                continue;
            if (gds->SnapKr3B(topN, prev, cur, aObj.GetXY(i + 1), X, Bl, false)) {
                if (kind == HledVztazny)
                    TakeFirstVertex(aObj.GetXY(0), aObj.GetXYpol(0), aObj.GetVeKKop(0), X, Bl);
                else
                    Bl.o.Data.SetIVert(i - 1 + X.iv);
                BlObj.AddBlizObj(Bl, X);
            }
            return;
        }
        if (!gds->SnapLine(topN, prev, cur, X, Bl, esh))
            continue;
        // The hit merely shows that the line is near. The candidate is the point that DeFBod0 puts
        // into X.Stred, offered once for the whole line.
        if (kind == HledTeziste) {
            Bl.o.Data.SetIVert(0);
            Bl.o.Data.KK = {8, 0};
            X.ia = 0;
            aObj.DeFBod0(X.Stred);
            X.Pata = v0.XYD;
            Bl.o.Data.P[0] = X.Stred;
            Bl.o.Data.P[1] = UndefDPoint;
            X.aHledPar = kind;
            BlObj.AddBlizObj(Bl, X);
            return;
        }
        if (kind == HledVztazny) {
            TakeFirstVertex(v0.XYD, v0.XYDpol, v0.KK, X, Bl);
            X.aHledPar = kind;
            BlObj.AddBlizObj(Bl, X);
            return;
        }
        const int32_t vert = i - 1 + X.iv;
        Bl.o.Data.SetIVert(vert);
        bool take = false;
        if (X.BlizVrch) {
            X.ia = uint16_t(vert);
            take = kind == HledVrchol;
        }
        const bool repeated = X.BlizVrch && X.ia == last;
        // X.iHrany is still relative to the segment here. The first segment accepts values up to
        // 0, the last one 0 and above, and those between only 0, so neighbours do not both offer
        // the same place. A line of one segment accepts any value.
        if (!take) {
            if (i == 1 && (X.iHrany <= 0 || i == n - 1))
                take = true;
            else if (i == n - 1)
                take = X.iHrany > 0 || (X.iHrany == 0 && !repeated);
            else
                take = X.iHrany == 0 && !repeated;
        }
        if (!take)
            continue;
        // A value of 0 on the segment from vertex 2 to 3 (i = 3) becomes 2.
        X.iHrany += i - 1;
        // Vertex 2 is hit as the end of one segment and as the start of the next; the second hit
        // is dropped. In the HledVrchol mode this is the only check against such repeats.
        if (X.ia == last)
            continue;
        last = X.ia;
        BlObj.AddBlizObj(Bl, X);
    }
}

// N is the near vertex when the snap caught one, otherwise the first vertex of the segment or arc.
// When the result is false, N is -1, dist is the largest double and P0 is untouched.
bool TElemObj::BlizkyVert(const TDPoint& XY, int32_t& N, double& dist, TDPoint& P0) {
    N = -1;
    dist = std::numeric_limits<double>::max();
    TGDSource* gds = Own ? Own->WGdsSource() : nullptr;
    const int32_t n = nVertex();
    if (!gds || n < 1 || !IsLineType(TypeCode(eh().Typ)))
        return false;
    // The snap primitives search around the display's shared point, so it has to be moved to XY
    // before the first of them is called.
    const TSearchPointScope around(XY);
    const int32_t topN = Own->GetTopN(IdfEl());
    bool found = false;
    // The distance is the offered point's from the search point, as the source compares points.
    const TDPoint ref = gds->DPToRef(XY);
    auto take = [&](double d, const TBlizObj& Bl, int32_t index) {
        // Only a strictly smaller distance replaces the best one, so the earlier of two equal
        // candidates wins.
        if (d < dist) {
            dist = d;
            P0 = Bl.o.Data.P[0];
            N = index;
            found = true;
        }
    };
    THledRec X;
    TBlizObj Bl;
    const uint8_t g0 = GetGeom(0) & 0x0F;
    if (g0 == 4) {
        // A circle has no rival piece to compare with, so its hit is reported with distance 0 and
        // index 0.
        if (gds->SnapKrSR(topN, GetXY(0), std::fabs(RadiusK()), X, Bl))
            take(0, Bl, 0);
        return found;
    }
    if (g0 == 3)
        return false;
    // A vertex shared by two neighbouring segments is hit by both: it counts once, for the first.
    int32_t lastVertex = -1;
    // Reads X and Bl as the last snap left them, so it must be called directly after a successful
    // one.
    auto hit = [&](int32_t first) {
        const double d = DistDP(ref, Bl.o.Data.P[0]);
        if (!X.BlizVrch) {
            take(d, Bl, first);
            return;
        }
        const int32_t vertex = first + X.iv;
        if (vertex != lastVertex)
            take(d, Bl, vertex);
        lastVertex = vertex;
    };
    for (int32_t k = 1; k < n; ++k) {
        const uint8_t g = GetGeom(k) & 0x0F;
        if (g == 3 || g == 4)
            continue;
        if (g == 2) {
            if (k >= n - 1)
                continue;
            if (gds->SnapKr3B(topN, GetXY(k - 1), GetXY(k), GetXY(k + 1), X, Bl, true))
                hit(k - 1);
            ++k; // the arc's end starts the next segment
            continue;
        }
        // The shift state is passed empty, so held keys do not influence the result.
        if (gds->SnapLine(topN, GetXY(k - 1), GetXY(k), X, Bl, {}))
            hit(k - 1);
    }
    return found;
}

} // namespace tarvo
