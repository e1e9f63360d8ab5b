#include "transform/ListJTSK.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(ListJTSKTest, NearestLevelWithTiesToTheSmallerDenominator) {
    struct TCase {
        int32_t Scale, Level;
    };
    for (const TCase& c : {TCase{1000, 1000}, {1500, 1000}, {3000, 2000}, {60000, 50000}, {300, 250},
                           {75, 50}, {10, 50}, {0, 50}, {-5, 50}, {3500, 2000}, {27500, 5000}})
        EXPECT_EQ(ListJTSKTyp(c.Scale), c.Level) << c.Scale;
}

TEST(ListJTSKTest, ExtentOfTheNearestLevel) {
    EXPECT_EQ(ListJTSKRozmer(1000), (TDPoint{500, 625}));
    EXPECT_EQ(ListJTSKRozmer(300), (TDPoint{125, 156.25}));
    EXPECT_EQ(ListJTSKRozmer(50000), (TDPoint{20000, 25000}));
    EXPECT_EQ(ListJTSKRozmer(40), (TDPoint{31.25, 39.0625}));
    EXPECT_EQ(ListJTSKLevel(0).Mer, 50000);
    EXPECT_EQ(ListJTSKLevel(7).Rozmer, (TDPoint{31.25, 39.0625}));
    EXPECT_EQ(ListJTSKLevel(99).Mer, 50);
}

} // namespace
} // namespace tarvo
