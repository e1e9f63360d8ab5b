// The parcel-boundary features of a catalogue (topology kind 1) by their property masks: how a boundary
// finds its cancelled or former counterpart, and the "Parcely" page of the feature-type window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo {

class TFeatureQYD;

#pragma pack(push, 1)
struct TFeatPopRec {
    uint16_t IDF = 0;
    uint16_t Pos = 0;  // position in the catalogue
    uint32_t Msk = 0;  // MskT: w2 × 65536 + w1
};
#pragma pack(pop)
static_assert(sizeof(TFeatPopRec) == 8);

class TFeatPopTable {
public:
    // Attaches a catalogue (none empties the table); the table is built when it is empty, the catalogue
    // is another one or its feature count changed.
    void SetFeaM(TFeatureQYD* feaM);
    // The position of the entry with exactly that mask, -1 when none (the first of equal masks); idf the
    // entry's feature.
    int32_t Find(uint32_t msk, uint16_t& idf) const;
    // The position in Pop1r of the feature, -1 when it is none of the table's.
    int32_t FindIdf(uint16_t idf) const;
    // The entries by mask and by feature number.
    const std::vector<TFeatPopRec>& Pop1() const { return FPop1; }
    const std::vector<TFeatPopRec>& Pop1r() const { return FPop1r; }
    TFeatureQYD* FeaM() const { return FFeaM; }

    // The entries by mask, unsigned; by feature number.
    static int CompPop(const TFeatPopRec& a, const TFeatPopRec& b);
    static int CompPopr(const TFeatPopRec& a, const TFeatPopRec& b);

private:
    TFeatureQYD* FFeaM = nullptr;
    int32_t FCount = -1;
    std::vector<TFeatPopRec> FPop1, FPop1r;
};

} // namespace tarvo
