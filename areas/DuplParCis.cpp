/*
 * Collects the parcel-number centroids of a drawing, sorts them and lists the runs that share a
 * number. Centroidy gathers the records either from centroid elements or from texts, depending on
 * how the drawing numbers its parcels. NajdiDuplParCis cuts the sorted records into runs and
 * decides for each whether it is listed whole or left out. DuplParCisRadek formats one record of
 * the result. The scan uses the repository's wSt, so a caller must not be in the middle of its own
 * scan on it.
 */
#include "areas/DuplParCis.h"

#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes

#include <algorithm>

namespace tarvo {

namespace {

constexpr uint16_t EFlagPlanOrient = 0x08 | 0x20; // element of a confirmed plan or the orientation map

bool Ma(const TCentrIndex2& c, int32_t flag) {
    return (c.ccN.Cflag4 & flag) != 0;
}

std::vector<TCentrIndex2> Centroidy(TAbstractRepos& r) {
    std::vector<TCentrIndex2> recs;
    TRepStatRec& c = r.wSt;
    if (r.CetntrTyp == 0) {
        r.StartObjInKatTyp(NoLimits(), true, c, ElemTypes({116, 122}), Levels1To127());
        while (r.NextObjekt(c)) {
            const TElemObj& el = *c.ActObj;
            if (el.eh().EFlag & EFlagPlanOrient)
                continue;
            TCentrIndex2 ci;
            el.ToCentrIndex2(ci);
            ci.ind = el.ElInd;
            // This test comes before the cancel flag is added below, while Cflag4 still holds just
            // what the element gave.
            if ((ci.ccN.Cflag4 & 0xFFFF) == 0xFFFF || (ci.ccN.Cflag4 & 0x1))
                continue; // no parcel id, or a text id
            // Both flags have to be set; either of them alone does not mark the centroid as
            // cancelled.
            if ((el.eh().EFlag & (EFlagVfk | EFlagVfkZrus)) == (EFlagVfk | EFlagVfkZrus))
                ci.ccN.Cflag4 |= DpZrusitVfk;
            recs.push_back(ci);
        }
    } else if (r.CentrId) {
        TElem_Set all;
        all.set();
        r.StartObjInKatTyp(NoLimits(), true, c, all, Levels1To127());
        TCentrIndex2 ci;
        while (r.NextObjekt(c))
            if (r.CentrId->TxtElToParCis(*c.ActObj, ci)) {
                ci.ind = c.ActObj->ElInd;
                recs.push_back(ci);
            }
    }
    return recs;
}

} // namespace

std::vector<TCentrIndex2> NajdiDuplParCis(TAbstractRepos& r) {
    std::vector<TCentrIndex2> recs = Centroidy(r);
    std::vector<TCentrIndex2> out;
    if (recs.size() < 2)
        return out;
    // Runs are found by comparing neighbours, so equal numbers must lie together. The order by
    // flag matters too: the pair test below expects the cancelled record first and the ceasing one
    // second.
    std::stable_sort(recs.begin(), recs.end(), [&r](const TCentrIndex2& a, const TCentrIndex2& b) {
        return r.CompCentrFlag(&a, &b) < 0;
    });
    const TDuplicitScope dupl(r, true);
    for (size_t i = 0; i < recs.size();) {
        size_t k = i + 1;
        while (k < recs.size() && r.CompCentr(&recs[i], &recs[k]) == 0)
            ++k;
        const size_t n = k - i;
        // The exception holds for exactly two records. A cancelled, a ceasing and a third centroid
        // of one number make n 3, and all three are listed.
        const bool zrusenaSeZanikem = n == 2 && Ma(recs[i], DpZrusitVfk) && Ma(recs[i + 1], DpZanikla);
        if ((n == 1 && Ma(recs[i], DpZrusitVfk)) || (n >= 2 && !zrusenaSeZanikem))
            out.insert(out.end(), recs.begin() + std::ptrdiff_t(i), recs.begin() + std::ptrdiff_t(k));
        i = k;
    }
    return out;
}

std::string DuplParCisRadek(const TCentrIndex2& c) {
    int32_t ku = 0;
    uint8_t dil = 0, typ = 0;
    const std::string cislo = CentrIndexToStrParts2(c, ku, dil, typ);
    std::string znak = " ";
    // The first flag found wins: Cflag4 0x480 has both DpZrusitVfk and DpZanikla and gives "*".
    // Without any of the four flags the mark stays a space and no identifier is printed.
    for (const auto& [flag, mark] :
         {std::pair{DpZrusitVfk, "*"}, {DpZanikla, "-"}, {DpZVfk, "+"}, {DpNova, "n"}})
        if (Ma(c, flag)) {
            znak = std::string(mark) + (c.ID_PAR > 0 ? " ID=" + std::to_string(c.ID_PAR) : " ID=???????");
            break;
        }
    return platform::Format("%6d %d %s %s", {ku, int32_t(typ), cislo, znak});
}

} // namespace tarvo
