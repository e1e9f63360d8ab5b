#include "foundation/ChoiFrmJx_Layout.h"

#include <gtest/gtest.h>

using namespace tarvo;

TEST(ChoiceLayout, Sizes) {
    struct Case {
        TChoiceLayoutIn in;
        TChoiceLayout out;
    };
    const Case cases[] = {
        // Three short choices, no descriptions: the designed width, 3 x 23 for the choices.
        {{96, 40, {30, 30, 30}, {}}, {168, 69 + 28 + 0 + 4, 69, 0}},
        // One description line gives the list no height.
        {{96, 40, {30, 30}, {50}}, {168, 46 + 28 + 4, 46, 0}},
        // Two lines: 13 per line + 4.
        {{96, 40, {30, 30}, {50, 60}}, {168, 46 + 28 + 30 + 4, 46, 30}},
        // A long caption widens the window to its width + 30, a long item or line to its width + 55.
        {{96, 300, {30}, {}}, {330, 23 + 28 + 4, 23, 0}},
        {{96, 40, {200}, {}}, {255, 23 + 28 + 4, 23, 0}},
        {{96, 40, {30}, {10, 250}}, {305, 23 + 28 + 30 + 4, 23, 30}},
        // At 144 pixels per inch the choices take 1.5 x 23 each, halves to even: 34.5 -> 34.
        {{144, 40, {30}, {}}, {252, 34 + 42 + 4, 34, 0}},
        // The question's line above the choices adds its height.
        {{96, 40, {30, 30}, {}, 19}, {168, 19 + 46 + 28 + 4, 46, 0}},
    };
    for (const auto& c : cases) {
        TChoiceLayout l = ChoiceLayout(c.in);
        EXPECT_EQ(l.ClientWidth, c.out.ClientWidth) << c.in.CaptionWidth;
        EXPECT_EQ(l.ClientHeight, c.out.ClientHeight) << c.in.CaptionWidth;
        EXPECT_EQ(l.ChoicesHeight, c.out.ChoicesHeight);
        EXPECT_EQ(l.ListHeight, c.out.ListHeight);
    }
}
