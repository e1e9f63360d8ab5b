// The snap candidates of one line of the store: its segments, arcs and circles offered to the snap
// search that the display core runs, through the snap primitives of the store's drawing source.
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h"

#include "display/DgContext.h"
#include "display/DgData.h"

#include <cmath>

namespace tarvo {

namespace {

// The candidate becomes the vertex V0 of the line; the walk ends with it.
void TakeFirstVertex(const TDPoint& xy, const TDPoint& pol, const TKK2Rec& kk, THledRec& X, TBlizObj& Bl) {
    Bl.d_o = 0;
    Bl.o.Data.SetIVert(0);
    X.ia = 0;
    Bl.o.Data.P[0] = xy;
    Bl.o.Data.P[1] = pol;
    Bl.o.Data.KK = kk;
}

} // namespace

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
            ++i;
            if (!gds->SnapKr3B(topN, prev, cur, aObj.GetXY(i), X, Bl, true))
                continue;
            if (kind == HledVztazny) {
                TakeFirstVertex(v0.XYD, v0.XYDpol, v0.KK, X, Bl);
                BlObj.AddBlizObj(Bl, X);
                return;
            }
            const int32_t s = i - 2; // the arc's first vertex
            const int32_t vert = s + X.iv;
            Bl.o.Data.SetIVert(vert);
            bool take = X.ia < 3;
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
        X.iHrany += i - 1;
        if (X.ia == last)
            continue;
        last = X.ia;
        BlObj.AddBlizObj(Bl, X);
    }
}

} // namespace tarvo
