// A screen font as a plain value: what the drawing code asks of a font. The windowing layer turns it
// into a real font when it draws; nothing here depends on it.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo::platform {

constexpr uint8_t DefaultCharSet = 1;

struct TFont {
    std::string Face;
    int32_t Height = 0;      // pixels; negative: the character height, positive: the cell height
    int32_t Width = 0;       // average character width in pixels, 0 for the face's own proportions
    int32_t Weight = 0;      // 100 (thin) .. 900 (black), 400 normal, 0 the default
    int32_t Escapement = 0;  // angle of the base line, tenths of a degree counterclockwise
    int32_t Orientation = 0; // angle of each character, tenths of a degree
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    uint8_t CharSet = DefaultCharSet;
    uint8_t PitchAndFamily = 0; // 0 default, 1 fixed pitch
    friend bool operator==(const TFont&, const TFont&) = default;
};

} // namespace tarvo::platform
