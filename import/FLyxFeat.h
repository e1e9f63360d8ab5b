// The line features of the area topology by their mask pair: the table the text-drawing and VFK readers
// search to give a boundary line the feature its mask names.
#pragma once

#include "foundation/DSysUtil_Types.h" // CompareType

#include <cstdint>
#include <vector>

namespace tarvo {

class TFeatureQYD;

#pragma pack(push, 1)
struct TLyxFeatPop {
    uint16_t Idf = 0;
    uint16_t Rec = 0; // the feature's record in the catalogue
    uint32_t Msk = 0; // M + 65536 × w2 of the feature's mask pair
};
#pragma pack(pop)
static_assert(sizeof(TLyxFeatPop) == 8);

class TFLyxFeat {
public:
    // One entry for every line feature of topology kind 1, sorted by the mask value.
    void SetFeaM(const TFeatureQYD& catalogue);
    // Unsigned order of the mask values.
    static CompareType CompPop(const void* a, const void* b);
    // The entry of a mask value; -1 when none (the first of equal values).
    int32_t FindPop(uint32_t msk) const;
    int32_t n1() const { return int32_t(Pop1.size()); }

    std::vector<TLyxFeatPop> Pop1;
};

} // namespace tarvo
