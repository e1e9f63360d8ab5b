#include "display/DgData_V.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(VectorSource, MapPenW) {
    TGDSourceV g("Qyd");
    const uint8_t table[] = {2, 2, 5, 9, 13, 24, 32, 50, 70, 70, 70};
    const uint8_t weights[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 31};
    for (size_t i = 0; i < std::size(weights); ++i) {
        g.PltSil = false;
        EXPECT_EQ(g.MapPenW(weights[i]), 2) << "weights off, weight " << int(weights[i]);
        g.PltSil = true;
        EXPECT_EQ(g.MapPenW(weights[i]), table[i]) << int(weights[i]);
    }
}

TEST(VectorSource, ReadingWithoutLimitsIsOffInTheBase) {
    TGDSourceV g("Qyd");
    g.SetCti_Bez_Limit(true);
    EXPECT_FALSE(g.GetCti_Bez_Limit());
}

} // namespace
} // namespace tarvo
