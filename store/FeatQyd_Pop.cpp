/*
 * Keeps two sorted copies of the same records, taken from the catalogue's line features with TopN
 * 1, and answers lookups by binary search. SetFeaM fills both copies, then orders one by Msk and
 * the other by IDF. Find and FindIdf depend on those orders, so each search must use the
 * comparison its vector was sorted with.
 */
#include "store/FeatQyd_Pop.h"

#include "store/FeatQyd.h"

#include <algorithm>
#include <cstring>

namespace tarvo {

int TFeatPopTable::CompPop(const TFeatPopRec& a, const TFeatPopRec& b) {
    // Compares instead of subtracting, because the difference of two unsigned masks such as 0 and
    // 0x80000000 does not fit an int.
    return a.Msk < b.Msk ? -1 : a.Msk > b.Msk ? 1 : 0;
}

int TFeatPopTable::CompPopr(const TFeatPopRec& a, const TFeatPopRec& b) {
    return a.IDF < b.IDF ? -1 : a.IDF > b.IDF ? 1 : 0;
}

void TFeatPopTable::SetFeaM(TFeatureQYD* feaM) {
    if (!feaM) {
        FFeaM = nullptr;
        FCount = -1;
        FPop1.clear();
        FPop1r.clear();
        return;
    }
    if (feaM == FFeaM && feaM->Count() == FCount && !FPop1.empty())
        return;
    FFeaM = feaM;
    FCount = feaM->Count();
    // FPop1r needs no clearing here, since the finished FPop1 is assigned over it below.
    FPop1.clear();
    TMemRec& fm = feaM->FM_();
    for (int32_t i = 0; i < fm.Count(); ++i) {
        TFeatureRec f;
        std::memcpy(&f, fm.GetRecPtr(i), sizeof f);
        if (f.Typ == Fea_Line && f.TopN == 1)
            FPop1.push_back({f.IDF, uint16_t(i), f.MskT.M});
    }
    FPop1r = FPop1;
    // The stable sort keeps catalogue order among equal masks, so Find returns the one with the
    // lowest Pos.
    std::stable_sort(FPop1.begin(), FPop1.end(),
                     [](const TFeatPopRec& a, const TFeatPopRec& b) { return CompPop(a, b) < 0; });
    std::stable_sort(FPop1r.begin(), FPop1r.end(),
                     [](const TFeatPopRec& a, const TFeatPopRec& b) { return CompPopr(a, b) < 0; });
}

int32_t TFeatPopTable::FindIdf(uint16_t idf) const {
    const TFeatPopRec key{idf, 0, 0};
    const auto it = std::lower_bound(FPop1r.begin(), FPop1r.end(), key,
                                     [](const TFeatPopRec& a, const TFeatPopRec& b) { return CompPopr(a, b) < 0; });
    // lower_bound stops at the first entry not below the key, hence the equality test: among 3, 5,
    // 9 a search for 6 lands on 9 and gives -1.
    return it != FPop1r.end() && it->IDF == idf ? int32_t(it - FPop1r.begin()) : -1;
}

int32_t TFeatPopTable::Find(uint32_t msk, uint16_t& idf) const {
    const TFeatPopRec key{0, 0, msk};
    const auto it = std::lower_bound(FPop1.begin(), FPop1.end(), key,
                                     [](const TFeatPopRec& a, const TFeatPopRec& b) { return CompPop(a, b) < 0; });
    // On a miss idf is left as the caller had it.
    if (it == FPop1.end() || it->Msk != msk)
        return -1;
    idf = it->IDF;
    return int32_t(it - FPop1.begin());
}

} // namespace tarvo
