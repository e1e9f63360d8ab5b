/*
 * Checks the arrow step of a scale and the limits set on a posted one, with plain calls.
 */
#include "printing/OknoEmf.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvo {
namespace {

TEST(SketchScale, ArrowsStepByFiveHundredAndPostedScalesAreKeptInRange) {
    struct Step {
        int64_t scale;
        bool up;
        int64_t next;
    };
    // Steps down stop at 500: 700 less 500 would be 200, and 100, already too low, is lifted.
    for (const Step& c : {Step{1000, true, 1500}, Step{700, false, 500}, Step{500, false, 500},
                          Step{1200, false, 700}, Step{100, false, 500}})
        EXPECT_EQ(SketchScaleStep(c.scale, c.up), c.next) << c.scale << (c.up ? " up" : " down");

    EXPECT_EQ(SketchScale(0), std::nullopt) << "no page at 1 : 0";
    EXPECT_EQ(SketchScale(-5), 500);
    EXPECT_EQ(SketchScale(2500), 2500);
    EXPECT_EQ(SketchScale(int64_t(1) << 40), std::numeric_limits<int32_t>::max());
}

} // namespace
} // namespace tarvo
