/*
 * Checks the helpers that read a scale, choose the input mask for a sheet designation, and read
 * and write the stored centre.
 */
#include "printing/MapRam.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(MapRam, ScalesAndMasks) {
    EXPECT_EQ(MapScaleOfText("2000"), 2000);
    // Zero and unreadable text both fall back to 1000.
    EXPECT_EQ(MapScaleOfText("0"), 1000);
    EXPECT_EQ(MapScaleOfText("abc"), 1000);
    EXPECT_EQ(MapListScale(3000), 1000);
    EXPECT_EQ(MapListScale(50000), 50000);
    // The mask itself has two backslashes, since one escapes the other in a Qt input mask; each 0
    // after them is an optional quarter digit.
    EXPECT_EQ(DesignationMask(500), "9-9\\\\000;_");
    EXPECT_EQ(DesignationMask(2000), "9-9\\\\0;_");
    EXPECT_EQ(DesignationMask(5000), "9-9;_");
    EXPECT_EQ(DesignationMask(50000), "");
}

TEST(MapRam, StoredCentre) {
    struct Case {
        const char* text;
        bool reads;
        double x, y;
    };
    const Case cases[] = {
        {"1154875,5;596100", true, 1154875.5, 596100},
        {"1154875.50;596100.25", true, 1154875.5, 596100.25},
        {"a;1", false, 0, 0},
        {"1;", false, 0, 0},
        {"1154875", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        const auto p = ReadStred(c.text);
        ASSERT_EQ(p.has_value(), c.reads) << c.text;
        if (p) {
            EXPECT_DOUBLE_EQ(p->X, c.x);
            EXPECT_DOUBLE_EQ(p->Y, c.y);
        }
    }
    // Writing uses a point and two decimals, though reading also takes a comma.
    EXPECT_EQ(WriteStred({1154875.5, 596100}), "1154875.50;596100.00");
}

} // namespace
} // namespace tarvo
