// The drawing's feature window "Vlastnosti čáry" as the line tool uses it: the line feature chosen, the
// line style, and the feature the drawing used last for lines. Until the appearance editors come, a
// stand-in lists the catalogue's line features.
#pragma once

#include "shell/ShellWindows.h"

#include <cstdint>
#include <memory>

namespace tarvo {

class TFVlozXXX_;

class TLyxFeatWindow {
public:
    virtual ~TLyxFeatWindow() = default;
    // The tool window that hears of a chosen feature (1246 with wParam 0).
    virtual void SetEditForm(TFVlozXXX_* form) = 0;
    // Selects the feature; the feature the window then has (another one when it refuses it).
    virtual uint16_t SelectIdf(uint16_t idf) = 0;
    // The active line style 0 to 5, and the style brought back to the feature's own.
    virtual void SetActLs(int32_t ls) = 0;
    virtual void NormActLs() = 0;
    virtual uint16_t LastLineIdf() const = 0;
    virtual void SetLastLineIdf(uint16_t idf) = 0;
    // Shows the window at the feature.
    virtual void Open(uint16_t idf) = 0;
};

// The registry's feature window of a drawing (class TWinClass::TFLyxFeat).
std::unique_ptr<TShellWindow> CreateLyxFeatStandIn();

} // namespace tarvo
