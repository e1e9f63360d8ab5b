// The choosers of a text feature ("Výběr typu popisu") and of a symbol feature, through which the text
// and symbol tools take the feature of a drawing with a catalogue. Until the feature editors come, a
// stand-in lists the catalogue's features of the kind; a click makes one active and sends the tool its
// parameters (1245 for texts, 1247 for symbols, wParam 0).
#pragma once

#include "shell/ShellWindows.h"

#include <cstdint>
#include <memory>

namespace tarvo {

class TFVlozXXX_;

class TFeaChooserWindow {
public:
    virtual ~TFeaChooserWindow() = default;
    // The tool that hears of the chosen feature.
    virtual void SetEditForm(TFVlozXXX_* form) = 0;
    // Moves to the feature when the list has it; its position in the lists, -1 when none.
    virtual int32_t SetToIDF(uint16_t idf) = 0;
    // The current feature becomes the store's active one and is announced to the tool.
    virtual void SetActFeat(bool interactive) = 0;
    virtual uint16_t CurrentIdf() const = 0;
    // Shows the window at its current feature.
    virtual void Open() = 0;
};

// The registry's text-feature chooser (TWinClass::TFLyxFeaTx) and symbol-feature chooser
// (TWinClass::TFLyxFeaZb).
std::unique_ptr<TShellWindow> CreateLyxFeaTxStandIn();
std::unique_ptr<TShellWindow> CreateLyxFeaZbStandIn();

} // namespace tarvo
