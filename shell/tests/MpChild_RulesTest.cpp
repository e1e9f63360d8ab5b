/*
 * Checks the map window's rules as plain functions, without a shell or a window: wheel turns, zoom
 * scales, typed rotations and scales, captions and clipboard texts. Most tests walk a table of
 * inputs and expected results. Angles are radians inside the program and grads in the texts, 200
 * grads to pi.
 */
#include "shell/MpChild_Rules.h"

#include <gtest/gtest.h>

#include <numbers>

namespace tarvo::test {
namespace {

using platform::TShiftState;

TEST(MapWindowRules, Wheel) {
    const TShiftState none, ctrl{platform::ssCtrl}, shift{platform::ssShift}, left{platform::ssLeft};
    // Mode 1 gives result 1 or 2 for a plain turn and 3 with Ctrl; mode 2 gives 3 for the plain
    // turn and 1 for Ctrl with a negative delta. Reverse swaps 1 and 2 but leaves 3 alone. Mode 0,
    // Shift or a zero delta gives the empty result.
    struct Case {
        int32_t mode, reverse;
        TShiftState shift;
        int32_t delta;
        TMapWheel result;
    };
    const Case cases[] = {
        {1, 0, none, -120, {1, false}},  {1, 0, none, 120, {2, false}},   {1, 0, ctrl, -120, {3, false}},
        {1, 0, ctrl, 120, {3, true}},    {2, 0, none, 120, {3, true}},    {2, 0, ctrl, -120, {1, false}},
        {0, 0, none, -120, {}},          {1, 0, shift, -120, {}},         {2, 0, shift, 120, {}},
        {1, 1, none, -120, {2, false}},  {1, 1, ctrl, 120, {3, true}},    {1, 0, none, 0, {}},
        {1, 0, ctrl, 0, {}},             {1, 0, left, -120, {1, false}}, // buttons are no modifiers
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapWheel(c.mode, c.reverse, c.shift, c.delta), c.result)
            << c.mode << " " << c.reverse << " " << c.shift.Bits() << " " << c.delta;
}

TEST(MapWindowRules, ScaleNumbersOfZooming) {
    EXPECT_DOUBLE_EQ(ZoomOutScaleNumber(1000, true), 2000);
    EXPECT_DOUBLE_EQ(ZoomOutScaleNumber(1000, false), 2000);
    // With true the result is a round scale: 2000 doubles to 4000, which goes down to 2500. With
    // false the scale is just doubled or halved.
    EXPECT_DOUBLE_EQ(ZoomOutScaleNumber(2000, true), 2500);
    EXPECT_DOUBLE_EQ(ZoomOutScaleNumber(2500, true), 5000);
    EXPECT_DOUBLE_EQ(ZoomOutScaleNumber(5000, true), 10000);
    EXPECT_DOUBLE_EQ(ZoomInScaleNumber(1000, true), 500);
    EXPECT_DOUBLE_EQ(ZoomInScaleNumber(1000, false), 500);
    EXPECT_DOUBLE_EQ(ZoomInScaleNumber(2500, true), 2000); // 1250 rounds up
    EXPECT_DOUBLE_EQ(ZoomInScaleNumber(2500, false), 1250);
}

TEST(MapWindowRules, TypedRotation) {
    struct Case {
        const char* text;
        std::optional<double> grads;
    };
    // Angles are brought into one turn, so -50 becomes 350 and 450 becomes 50. Comma and point
    // both work as the decimal mark, and a number too large for a double gives no value.
    const Case cases[] = {{"-50", 350}, {"450", 50}, {"12,5", 12.5}, {" 100.25 ", 100.25},
                          {"abc", std::nullopt}, {"", std::nullopt}, {"1e999", std::nullopt}};
    for (const Case& c : cases) {
        const std::optional<double> g = RotationFromText(c.text);
        ASSERT_EQ(g.has_value(), c.grads.has_value()) << c.text;
        if (g) {
            EXPECT_NEAR(*g, *c.grads, 1e-9) << c.text;
        }
    }
    EXPECT_EQ(RotationText(3.14159265358979323846 / 4), " 50.000000");
}

TEST(MapWindowRules, TypedScaleNumber) {
    struct Case {
        const char* text;
        std::optional<int32_t> scale;
    };
    // Whole numbers below 1 are raised to 1, but a number beyond 32 bits is refused, not clamped.
    const Case cases[] = {{"2500", 2500}, {" 500 ", 500}, {"0", 1},           {"-20", 1},
                          {"12,5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(ScaleNumberFromText(c.text), c.scale) << c.text;
}

TEST(MapWindowRules, NamesCaptionsAndTheZoomRectangle) {
    EXPECT_EQ(FreeMapWindowNumber({}), 1);
    // The lowest free number from 1 up is taken, so the gap at 2 is filled; names of another form,
    // like "Lupa", occupy none.
    EXPECT_EQ(FreeMapWindowNumber({"W1", "W3"}), 2);
    EXPECT_EQ(FreeMapWindowNumber({"W2", "Lupa"}), 1);
    EXPECT_EQ(MapWindowCaption(1, 0.001, 0), "W1 1:1000 0.00g");
    EXPECT_EQ(MapWindowCaption(2, 1.0 / 2500, 3.14159265358979323846), "W2 1:2500 200.00g");

    // The corners come in reverse order. They are sorted to 0, 0, 30, 40 first and then each side
    // moves out by 0.25.
    const TDRect r = WidenedZoomRect({30, 40, 0, 0});
    EXPECT_DOUBLE_EQ(r.X1, -0.25);
    EXPECT_DOUBLE_EQ(r.Y1, -0.25);
    EXPECT_DOUBLE_EQ(r.X2, 30.25);
    EXPECT_DOUBLE_EQ(r.Y2, 40.25);
}

TEST(MapWindowRules, ClipboardTextsOfLengthsAndDirections) {
    constexpr double grad = std::numbers::pi / 200;
    struct TCase {
        const char* What;
        std::string Text, Expected;
    };
    // 399.99997 g would print as 400.0000 with four decimals, so the full turn has to be folded to
    // 0 after rounding as well. The X variant is 400 g minus the direction, with 0 staying 0.
    const TCase cases[] = {
        {"length", LengthClipText(12.3456, '.'), "12.346"},
        {"length with a comma", LengthClipText(12.3456, ','), "12,346"},
        {"400 g", DirectionClipText(400 * grad, false, '.'), "0.0000"},
        {"just under 400 g", DirectionClipText(399.99997 * grad, false, '.'), "0.0000"},
        {"a turn and a half", DirectionClipText(500 * grad, false, ','), "100,0000"},
        {"negative", DirectionClipText(-100 * grad, false, '.'), "300.0000"},
        {"X of 100 g", DirectionClipText(100 * grad, true, '.'), "300.0000"},
        {"X of 0", DirectionClipText(0, true, '.'), "0.0000"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Text, c.Expected) << c.What;
}

} // namespace
} // namespace tarvo::test
