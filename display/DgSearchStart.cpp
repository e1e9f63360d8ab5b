#include "display/DgSearchStart.h"

#include "display/DgContext.h"
#include "display/DgData.h"
#include "foundation/SIGLIB_Transf.h"
#include "display/DGBroker_Blizke.h"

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

void OfferLineSegments(TGDSource& G, int32_t From, int32_t To, const std::function<TDPoint(int32_t)>& Image,
                       const TKK2Rec& WholeKK, THledRec& X, TBlizkeGds& B, TBlizObj& Bl,
                       const TShiftState& esh) {
    if (From < 0 || To <= From)
        return;
    const uint16_t kind = Disp().HledGlob.HledPar;
    int32_t lastTaken = -1;
    TDPoint q = Image(From);
    for (int32_t k = From + 1; k <= To; ++k) {
        const TDPoint prev = q;
        q = Image(k);
        if (!G.SnapLine(0, prev, q, X, Bl, esh))
            continue;
        if (kind == HledVztazny) {
            // The part as a whole, by its first vertex.
            X.dist = 0;
            X.ia = 0;
            Bl.d_o = 0;
            Bl.d_p = 0;
            Bl.o.Data.SetIVert(0);
            Bl.o.Data.P[0] = G.DPToRef(Image(From));
            Bl.o.Data.P[1] = UndefDPoint;
            Bl.o.Data.KK = WholeKK;
            B.AddBlizObj(Bl, X);
            return;
        }
        const int32_t vertex = k - 1 + X.iv;
        Bl.o.Data.SetIVert(vertex);
        if (X.BlizVrch)
            X.ia = uint16_t(vertex);
        const bool again = X.BlizVrch && lastTaken == X.ia;
        bool taken = false;
        if (k == From + 1)
            taken = X.iHrany <= 0 || k == To;
        else if (k == To)
            taken = X.iHrany > 0 || (X.iHrany == 0 && !again);
        else
            taken = X.iHrany == 0 && !again;
        if (!taken)
            continue;
        lastTaken = X.BlizVrch ? X.ia : -1;
        X.iHrany += k - 1;
        X.iHra = int8_t(X.iHrany);
        B.AddBlizObj(Bl, X);
    }
}

int32_t CompareObjectNumbers(const TObjSelect& o1, const TObjSelect& o2) {
    const int64_t a = o1.Data.IDO4, b = o2.Data.IDO4;
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace tarvo
