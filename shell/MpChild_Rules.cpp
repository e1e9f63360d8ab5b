/*
 * Turns wheel turns, zoom steps, typed numbers and window data into plain values, with no window
 * or stored state involved. Each function works from its arguments alone, so the order of calls
 * doesn't matter. Angles arrive in radians and are shown in grads, 400 to a turn.
 */
#include "shell/MpChild_Rules.h"

#include "foundation/DMath.h"           // NiceStep
#include "foundation/DSysUtil_Numbers.h" // ValFloatComma, NormAngle
#include "foundation/DSysUtil_Text.h"    // ReplaceCharW, TrimA
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace tarvo {

using platform::TShiftState;

TMapWheel MapWheel(int32_t mode, int32_t reverse, TShiftState shift, int32_t delta) {
    // Drops mouse-button flags, so a held button doesn't block the wheel; Ctrl together with Shift
    // still does nothing.
    const TShiftState keys = shift * TShiftState{platform::ssShift, platform::ssAlt, platform::ssCtrl};
    const bool ctrl = keys == TShiftState{platform::ssCtrl};
    if (mode == 0 || (!keys.Empty() && !ctrl) || delta == 0)
        return {};
    const bool pan = mode == 1 ? ctrl : keys.Empty();
    if (pan)
        return {3, delta > 0};
    // Reached by zooming alone, so panning keeps its direction. Mode 1, no key, reverse 1, delta
    // 120 becomes -120 and gives code 1.
    if (reverse == 1)
        delta = -delta;
    return {delta < 0 ? 1 : 2, false};
}

double NiceScaleNumber(double n) {
    uint8_t dec = 0;
    NiceStep(n, dec);
    return n;
}

double ZoomOutScaleNumber(double n, bool roundScale) {
    // The factor 1.1 lifts a number that is already nice past itself: 1000 gives 1100, then 2000.
    return roundScale ? NiceScaleNumber(n * 1.1) : n * 2;
}

double ZoomInScaleNumber(double n, bool roundScale) {
    return roundScale ? NiceScaleNumber(n / 2) : n / 2;
}

std::optional<double> RotationFromText(const std::string& text) {
    if (text.find_first_not_of(" \t") == std::string::npos)
        return std::nullopt;
    double g = 0;
    int32_t code = 0;
    ValFloatComma(text, g, code);
    if (code != 0 || !std::isfinite(g))
        return std::nullopt;
    // fmod keeps the sign, hence the correction below: 450 gives 50, -50 gives 350.
    g = std::fmod(g, 400.0);
    if (g < 0)
        g += 400;
    return g;
}

std::string RotationText(double radians) {
    return platform::Format("%10.6f", {radians * GonyZRad});
}

std::optional<int32_t> ScaleNumberFromText(const std::string& text) {
    const std::string t = TrimA(text);
    int32_t n = 0;
    // Overflow and trailing characters both give none: "500x" stops before the end.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return std::max(n, int32_t{1});
}

int32_t FreeMapWindowNumber(const std::vector<std::string>& names) {
    for (int32_t n = 1;; ++n)
        if (std::find(names.begin(), names.end(), "W" + std::to_string(n)) == names.end())
            return n;
}

std::string MapWindowCaption(int32_t position, double qScale, double rotation) {
    const std::string name = "W" + std::to_string(position);
    return platform::Format("%s 1:%0.0f %0.2fg", {name, qScale > 0 ? 1 / qScale : 0.0, rotation * GonyZRad});
}

TDRect WidenedZoomRect(const TDRect& r) {
    // Corners may come in either order: (0,0) and (300,400) are 500 apart, so each side moves out
    // by 2.5.
    const double d = 0.005 * std::hypot(r.X2 - r.X1, r.Y2 - r.Y1);
    return {std::min(r.X1, r.X2) - d, std::min(r.Y1, r.Y2) - d, std::max(r.X1, r.X2) + d, std::max(r.Y1, r.Y2) + d};
}

std::string LengthClipText(double length, char32_t decimal) {
    return ReplaceCharW(platform::Format("%0.3f", {length}), '.', decimal);
}

std::string DirectionClipText(double direction, bool directionX, char32_t decimal) {
    double d = NormAngle(direction);
    if (directionX)
        d = 2 * std::numbers::pi - d;
    double g = d * GonyZRad;
    // Without this, 399.99996 would print as 400.0000, and so would direction 0 under directionX,
    // which becomes a full turn.
    if (std::abs(g - 400) < 0.00005)
        g = 0;
    return ReplaceCharW(platform::Format("%0.4f", {g}), '.', decimal);
}

} // namespace tarvo
