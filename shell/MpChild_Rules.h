// The plain rules of the map windows: the wheel decision, the scale numbers of zooming, the typed
// rotation, the windows' names and captions, and the widened zoom rectangle.
#pragma once

#include "foundation/SIGLIB.h" // TDRect
#include "platform/Controls.h" // TShiftState

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// What a wheel turn does: Code 0 nothing, else the map window's wheel message with 1 (zoom by 0.5),
// 2 (zoom by 2) or 3 (pan by the offsets, negated when NegateOffsets).
struct TMapWheel {
    int32_t Code = 0;
    bool NegateOffsets = false;
    friend bool operator==(const TMapWheel&, const TMapWheel&) = default;
};
// mode: the wheel setting (0 off, 1 zoom and Ctrl pans, other values pan and Ctrl zooms); reverse:
// the setting that reverses the zoom direction.
TMapWheel MapWheel(int32_t mode, int32_t reverse, platform::TShiftState shift, int32_t delta);

// The next nice scale number (1, 2, 2.5, 5 times a power of ten) at or above n.
double NiceScaleNumber(double n);
// The scale numbers of view commands 4 (out) and 5 (in) from the present one.
double ZoomOutScaleNumber(double n, bool roundScale);
double ZoomInScaleNumber(double n, bool roundScale);

// A typed rotation in grads ("," read as "."), brought into 0..400; none when it is not a number.
std::optional<double> RotationFromText(const std::string& text);
// The rotation's prefill: radians as grads in "%10.6f".
std::string RotationText(double radians);
// The typed scale number n of 1 : n; none for text that is no whole number, 1 for one below 1.
std::optional<int32_t> ScaleNumberFromText(const std::string& text);

// The lowest number n from 1 whose name "W<n>" none of the windows has.
int32_t FreeMapWindowNumber(const std::vector<std::string>& names);
// "W<position> 1:<scale number> <rotation>g" of a view at that position of its broker (from 1).
std::string MapWindowCaption(int32_t position, double qScale, double rotation);

// The rectangle widened on every side by 0.005 times the distance of its corners.
TDRect WidenedZoomRect(const TDRect& r);

// A length copied to the clipboard: "%0.3f" with the decimal character.
std::string LengthClipText(double length, char32_t decimal);
// A direction (radians) copied to the clipboard in grads, "%0.4f" with the decimal character: brought
// into one turn, within 0.00005 g of 400 as 0; with directionX two pi minus it.
std::string DirectionClipText(double direction, bool directionX, char32_t decimal);

} // namespace tarvo
