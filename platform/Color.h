// Screen colour values as the windowing platform passes them.
#pragma once

#include <cstdint>

namespace tarvo::platform {

// Red in the low byte, then green, then blue; the top byte is 0 for plain colours.
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor MakeColor(uint8_t red, uint8_t green, uint8_t blue) {
    return TColor(red) | TColor(green) << 8 | TColor(blue) << 16;
}
constexpr uint8_t ColorRed(TColor c) {
    return c & 0xFF;
}
constexpr uint8_t ColorGreen(TColor c) {
    return (c >> 8) & 0xFF;
}
constexpr uint8_t ColorBlue(TColor c) {
    return (c >> 16) & 0xFF;
}

} // namespace tarvo::platform
