#include "areas/NahrBlizke.h"

#include "display/DGBroker_Blizke.h" // TBlizkeGds
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"

#include <vector>

namespace tarvo {

namespace {

// The image position of the own list's point for the drawing's point P: the only point of the second list
// within the tolerance, taken into the own list; false when there is none or more.
bool BodDruheho(TAbstractRepos& r, TXyzObj0& druhy, const TDPoint& P, TDPoint& xy) {
    druhy.NejBlizsiBl(P, NahrBlizkeTol);
    if (druhy.BlXyz->nBlizObj != 1)
        return false;
    const TCisloBoduKM cbDruhy = druhy.BlXyz->BlizkeObj[0].o.Data.cbN();
    if (!druhy.GetBod(cbDruhy))
        return false;
    TDSezRec_2 b = druhy.XYZData()->ActBod->FBod();
    TXyzObj0& own = *r.XSezObj;
    b.CbN = own.ToCislo(druhy.ToCisloK(cbDruhy));
    b.Ngraf = 0;
    if (own.GetBod(b.CbN)) {
        // At the drawing's point, or already taken for another vertex there (a closed line, a shared corner).
        const TDPoint tam = own.XYZData()->ActBod->FBod().XY;
        if (DistDP(tam, P) <= NahrBlizkeStejny || DistDP(tam, b.XY) <= NahrBlizkeStejny) {
            xy = tam;
            return true;
        }
        b.CbN = r.NewNahCb();
    }
    if (own.PutBod(b) < 0)
        return false;
    xy = b.XY;
    return true;
}

} // namespace

int32_t NahradBlizke(TAbstractRepos& r, TXyzObj0& druhy) {
    if (!r.XSezObj || !r.LFeaM || &druhy == r.XSezObj.get())
        return 0;
    std::vector<uint16_t> idfs;
    for (const TFeatureRec& f : r.LFeaM->Features())
        if (f.IDF != 0 && (f.Typ == Fea_Point || f.Typ == Fea_Line))
            idfs.push_back(f.IDF);
    // The list keeps its points as they are: the vertices only move.
    const TStatBits noSez(r.FStat, rsNoSez);
    const TUpdateBatch batch(r);
    int32_t n = 0;
    TFeatureCursor prvky(r, idfs);
    while (TElemObj* el = prvky.Next()) {
        const uint8_t typ = TypeCode(el->TypEl());
        bool zmena = false;
        TDPoint xy;
        if (typ == 6 || typ == 111 || typ == 115 || typ == 121) {
            for (int32_t i = 0; i < el->nVertex(); ++i)
                if (BodDruheho(r, druhy, el->GetXY(i), xy) && !(r.TrObj->DP_LP(xy) == el->GetLXY(i))) {
                    el->SetXY(i, xy);
                    zmena = true;
                    ++n;
                }
        } else if ((typ == 113 || typ == 120) && BodDruheho(r, druhy, el->XYD(), xy) &&
                   !(r.TrObj->DP_LP(xy) == el->XYL())) {
            el->SetXYD(xy);
            zmena = true;
            ++n;
        }
        if (zmena) {
            el->ComputeLimits();
            r.SaveElement(*el, true);
        }
    }
    return n;
}

} // namespace tarvo
