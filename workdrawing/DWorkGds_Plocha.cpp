// The closed area around a point: the fan of edges at a node of the area-search index, from which the
// trace turns to the neighbouring edge.
#include "workdrawing/DWorkGds.h"

#include "display/PixHled_Raster.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hrana.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <utility>

namespace tarvo {

namespace {

constexpr double UzelOkoli = 1.0;  // the node query's radius
constexpr double KonecTol = 0.0005; // an edge's end at the node

// The edge taken in the other direction.
void Otoc(THranaTop& h) {
    h.IHR_ = -h.IHR_;
    h.Dsc.StatH ^= 1;
    std::swap(h.Dsc.P1, h.Dsc.P2);
}

} // namespace

CompareType TGdsPoly::SortHranaTopSm(const void* p1, const void* p2) {
    const double a = static_cast<const THranaTop*>(p1)->Dsc.P1.sme;
    const double b = static_cast<const THranaTop*>(p2)->Dsc.P1.sme;
    return a < b ? 1 : a > b ? -1 : 0;
}

int32_t TGdsPoly::GetPixUzel(const TDPoint& C_P, THranaTopA& Hra) {
    Hra.clear();
    if (!RaH)
        return 0;
    RaH->BlizObjPix(C_P, UzelOkoli);
    TPrusRovOsXObj& pr = *RaH->prus1;
    TElemObj el(FObj.get(), uint16_t{121});
    TObjSelect o;
    for (int32_t i = 0; i < pr.Count(); ++i) {
        pr.ReadRec(&o, i);
        const auto ido = static_cast<int32_t>(o.Data.IDO4);
        if (!FObj->ReadElInd(ido, el)) {
            Hra.clear();
            return 0;
        }
        THranaTop h;
        el.ToHranaTop(ido, false, h);
        h.IHR_ = i + 1;
        if (DistDP(h.Dsc.P2.xy, C_P) <= KonecTol)
            Otoc(h);
        Hra.push_back(h);
    }
    if (Hra.size() > 1)
        std::stable_sort(Hra.begin(), Hra.end(),
                         [](const THranaTop& a, const THranaTop& b) { return SortHranaTopSm(&a, &b) < 0; });
    return static_cast<int32_t>(Hra.size());
}

} // namespace tarvo
