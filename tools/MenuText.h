// The placing of a text chosen in a menu window (command 226): the window (TFMenuTxt) has started a
// text element under edit in its work drawing from the chosen entry; each placed text counts its number
// on. The handler sees the window through this interface.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <string>

namespace tarvo {

class TGdsPoly;
struct TEventRec;

constexpr uint32_t GDM_MENUTXTNEXT = 3024; // the menu-text window prepares its next text (wParam the mode)

class TMenuTextWindow {
public:
    virtual ~TMenuTextWindow() = default;
    virtual TGdsPoly* Gds() const = 0;
    // The text field, and the mode: 2 keeps the text, 3 counts its number on, 4 and above place once.
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual int32_t Mode() const = 0;
    virtual void SetLastPoint(const TDPoint& p) = 0;
    // The text kept for the next one.
    virtual void Remember(const std::string& text) = 0;
    // Message 3024 posted to the window with the mode: it prepares the next text.
    virtual void PostNext(int32_t mode) = 0;
    virtual void Close() = 0;
};

// One event of command 226 for the window's text under edit; nothing leaves it.
void VlozMenuText(TMenuTextWindow& w, TEventRec& e) noexcept;

} // namespace tarvo
