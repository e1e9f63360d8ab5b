// Screen text measurement for element limits. The canvas layer binds the real measurer at start-up;
// without one no text can be measured.
#pragma once

#include "platform/Font.h"

#include <cstdint>
#include <string_view>

namespace tarvo {

// Pixels of the screen device.
struct TTextMeasure {
    int32_t Width = 0; // extent of the text
    int32_t Ascent = 0;
    int32_t Descent = 0;
};

class TGdFontMetrics {
public:
    virtual ~TGdFontMetrics() = default;
    // Text holds 8-bit characters in the ANSI code page. False when the font cannot be used.
    virtual bool MeasureText(const platform::TFont& Font, std::string_view Text, TTextMeasure& M) = 0;
};

// Not owned; nullptr unbinds.
void SetFontMetrics(TGdFontMetrics* Metrics);
TGdFontMetrics* FontMetrics();

} // namespace tarvo
