// A drawing source of the store that answers every question with nothing, for tests and benchmarks that
// run the store's passes without a display.
#pragma once

#include "store/DWorkObj_Hooks.h" // TReposSource

namespace tarvo::test {

struct TQuietSource : TReposSource {
    void MakeFeatureVisible(uint16_t) override {}
    void UpdateViewTree(const TDRect&, bool) override {}
    void ModEditVFKChanged(bool) override {}
    int32_t FeatMode() const override { return 0; }
    uint8_t LevelColor(int32_t) const override { return 0; }
    void AdjustDispHdr(const TElemObj&, TDispHdr&) override {}
};

} // namespace tarvo::test
