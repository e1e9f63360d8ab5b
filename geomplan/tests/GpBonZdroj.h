// The soil-quality tables' source answered by the tests, and the plan's parcel records they are built of.
#pragma once

#include "geomplan/GpBonity.h"

#include <map>
#include <utility>
#include <vector>

namespace tarvo::test {

// The plan's parcels answered by the test: every parcel's area is its own record's, its centroid the
// element 100 + 10 × state + area, its identifier found by its number.
class TTestZdroj : public TGpBonZdroj {
public:
    int32_t Plocha(TBonTab, const TGpPloMemRecN& p) override { return p.ind_; }
    int32_t Centroid(TBonTab tab, int32_t plocha) override { return 100 + 10 * int32_t(tab) + plocha; }
    int32_t PrvniKultura(TBonTab, int32_t) override { return 0; }
    bool Prvek(int32_t elInd, TPrvek& e) override {
        const auto i = Prvky.find(elInd);
        if (i == Prvky.end())
            return false;
        e = i->second;
        return true;
    }
    bool EditVFK() override { return false; }
    int64_t ParId(const TNParCisRec& cc) override {
        const auto i = Id.find(cc.ParPodDil);
        return i == Id.end() ? 0 : i->second;
    }
    bool Kmen(int64_t id, int64_t& parId, int32_t& vymera) override {
        const auto i = Kmeny.find(id);
        if (i == Kmeny.end())
            return false;
        parId = i->second.first;
        vymera = i->second.second;
        return true;
    }
    bool JeBdp() override { return true; }
    std::vector<TBdpRow> Bdp(int64_t id) override { return Radky[id]; }

    std::map<int32_t, TPrvek> Prvky;
    std::map<int32_t, int64_t> Id;                        // by ParPodDil
    std::map<int64_t, std::pair<int64_t, int32_t>> Kmeny; // id: whole parcel's id and area
    std::map<int64_t, std::vector<TBdpRow>> Radky;
};

// A parcel record of the plan on its area, with its registered area and land kind.
inline TGpPloMemRecN Parcela(int32_t area, const TNParCisRec& cc, int32_t vymera, uint8_t druPoz = 2) {
    TGpPloMemRecN p;
    p.ind_ = area;
    p.ci2.ccN = cc;
    p.ci2.DRUPOZ = druPoz;
    p.PloUz = vymera;
    return p;
}

} // namespace tarvo::test
