/*
 * Checks the static rules with plain values and no window. One turns a wheel step and the held
 * keys into a handled flag, a post code and offsets; the others convert item names to scale
 * numbers and scale numbers to factors and back.
 */
#include "raster/qt/Olupa_Rules.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using platform::ssAlt;
using platform::ssCtrl;
using platform::ssLeft;
using platform::ssShift;
using platform::TShiftState;

TEST(Olupa_RulesTest, WheelZoomsWithoutModifiersPansWithCtrlAndLeavesTheRest) {
    const platform::TPoint at{30, 70};
    struct TCase {
        TShiftState Shift;
        int32_t Delta;
        bool Handled;
        uint16_t Post;
    };
    // A zero step is still handled but posts nothing, and a held left button changes nothing,
    // while Shift or Alt leaves the step unhandled even together with Ctrl.
    for (const TCase& c : {TCase{{}, -120, true, 1},
                           {{}, 120, true, 2},
                           {{}, 0, true, 0},
                           {{ssLeft}, 120, true, 2},
                           {{ssShift}, 120, false, 0},
                           {{ssAlt}, -120, false, 0},
                           {{ssCtrl, ssShift}, 120, false, 0},
                           {{ssCtrl}, 120, true, 3}}) {
        const TLupaWheel w = TLupaRules::Wheel(c.Shift, c.Delta, at, 100, 50);
        EXPECT_EQ(w.Handled, c.Handled) << c.Delta;
        EXPECT_EQ(w.Post, c.Post) << c.Delta;
    }
    // With the pointer at (30, 70) in a 100 by 50 area the offsets are 100 - 30 = 70 and 50 - 70 =
    // -20; the opposite step negates both.
    const TLupaWheel down = TLupaRules::Wheel({ssCtrl}, -120, at, 100, 50);
    EXPECT_TRUE(down.Offsets);
    EXPECT_EQ(down.Kx, 70);
    EXPECT_EQ(down.Ky, -20);
    const TLupaWheel up = TLupaRules::Wheel({ssCtrl}, 120, at, 100, 50);
    EXPECT_EQ(up.Kx, -70);
    EXPECT_EQ(up.Ky, 20);
    EXPECT_FALSE(TLupaRules::Wheel({}, 120, at, 100, 50).Offsets);
}

TEST(Olupa_RulesTest, ScaleItemsAndTheKeptScale) {
    EXPECT_EQ(TLupaRules::ScaleOfItem("pm250"), 250);
    EXPECT_EQ(TLupaRules::ScaleOfItem("pm5000"), 5000);
    EXPECT_EQ(TLupaRules::ScaleOfItem("pmN1"), 0);
    EXPECT_EQ(TLupaRules::ScaleOfItem("pm"), 0);
    EXPECT_EQ(TLupaRules::ScaleOfItem("pm0"), 0);
    for (std::string_view item : TLupaRules::ScaleItems)
        EXPECT_GT(TLupaRules::ScaleOfItem(item), 0) << item;

    EXPECT_DOUBLE_EQ(TLupaRules::ScaleFactor(250), 0.004);
    EXPECT_EQ(TLupaRules::StoredScale(0.004), 250);
    // The inverse is rounded to a whole scale number, so 249.6 gives 250; a zero factor gives 50,
    // the same fallback that ScaleFactor uses as 1/50 = 0.02.
    EXPECT_EQ(TLupaRules::StoredScale(1 / 249.6), 250);
    EXPECT_EQ(TLupaRules::StoredScale(0), 50);
    EXPECT_DOUBLE_EQ(TLupaRules::ScaleFactor(0), 0.02);
    EXPECT_DOUBLE_EQ(TLupaRules::ScaleFactor(-3), 0.02);
}

} // namespace
} // namespace tarvo
