/*
 * Builds a table of the line features sorted by mask value and answers lookups in it by binary
 * search. The search relies on the order the last fill left, so SetFeaM has to run before FindPop.
 */
#include "import/FLyxFeat.h"

#include "store/FeatQyd.h"

#include <algorithm>

namespace tarvo {

void TFLyxFeat::SetFeaM(const TFeatureQYD& catalogue) {
    Pop1.clear();
    const auto feats = catalogue.Features();
    for (size_t i = 0; i < feats.size(); ++i) {
        const TFeatureRec& f = feats[i];
        if (f.Typ == Fea_Line && f.TopN == 1)
            Pop1.push_back({f.IDF, uint16_t(i), f.MskT.M});
    }
    // Stable, so features with equal masks keep catalogue order and FindPop returns the earliest.
    std::stable_sort(Pop1.begin(), Pop1.end(),
                     [](const TLyxFeatPop& a, const TLyxFeatPop& b) { return CompPop(&a, &b) < 0; });
}

CompareType TFLyxFeat::CompPop(const void* a, const void* b) {
    return Cmp(static_cast<const TLyxFeatPop*>(a)->Msk, static_cast<const TLyxFeatPop*>(b)->Msk);
}

int32_t TFLyxFeat::FindPop(uint32_t msk) const {
    const auto it = std::lower_bound(Pop1.begin(), Pop1.end(), msk,
                                     [](const TLyxFeatPop& p, uint32_t m) { return p.Msk < m; });
    return it != Pop1.end() && it->Msk == msk ? int32_t(it - Pop1.begin()) : -1;
}

} // namespace tarvo
