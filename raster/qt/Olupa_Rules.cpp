/*
 * Holds the magnifier's calculations apart from its window: wheel turns become commands and pan
 * offsets, item names become scales, and view scales are converted to and from the stored number.
 * Nothing is kept between calls.
 */
#include "raster/qt/Olupa_Rules.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tarvo {

using platform::ssAlt;
using platform::ssCtrl;
using platform::ssShift;

TLupaWheel TLupaRules::Wheel(platform::TShiftState shift, int32_t delta, platform::TPoint client, int32_t halfW,
                             int32_t halfH) {
    TLupaWheel w;
    const bool s = shift.Contains(ssShift), c = shift.Contains(ssCtrl), a = shift.Contains(ssAlt);
    if (!s && !c && !a) {
        w.Handled = true;
        w.Post = delta < 0 ? 1 : delta > 0 ? 2 : 0;
    } else if (c && !s && !a) {
        w.Handled = true;
        w.Post = 3;
        w.Offsets = true;
        // With a 240 x 200 area and the pointer at (150, 80), a positive delta gives (30, -20) and
        // a negative one (-30, 20).
        if (delta < 0) {
            w.Kx = halfW - client.X;
            w.Ky = halfH - client.Y;
        } else {
            w.Kx = client.X - halfW;
            w.Ky = client.Y - halfH;
        }
    }
    return w;
}

int32_t TLupaRules::ScaleOfItem(std::string_view itemName) {
    if (itemName.size() <= 2)
        return 0;
    const std::string_view digits = itemName.substr(2);
    int32_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole rest must be a number that fits: "pm25x" and an overflowing value both give 0.
    return ec == std::errc{} && end == digits.data() + digits.size() ? n : 0;
}

int32_t TLupaRules::StoredScale(double scaleFactor) {
    if (scaleFactor == 0 || !std::isfinite(scaleFactor))
        return DefaultScale;
    const double n = std::round(1 / scaleFactor);
    // The range is checked before the cast, which is undefined for values outside int32_t.
    return n >= 1 && n <= std::numeric_limits<int32_t>::max() ? int32_t(n) : DefaultScale;
}

double TLupaRules::ScaleFactor(int32_t stored) {
    return 1.0 / (stored > 0 ? stored : DefaultScale);
}

} // namespace tarvo
