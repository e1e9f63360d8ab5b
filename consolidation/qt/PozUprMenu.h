// The drawing's land-consolidation documents that no command starts: one row per item of the menu
// "Pozemkové úpravy" (its name, caption, the window class it needs and how the drawing opens it).
#pragma once

#include "shell/commands/AppWindows.h" // TWinClass

#include <span>

namespace tarvo {

class TGdsPoly;

struct TPozUprMenuItem {
    const char* Name;
    const char* Caption;
    TWinClass Class;
    void (*Open)(TGdsPoly& drawing);
};

std::span<const TPozUprMenuItem> PozUprMenuItems();

} // namespace tarvo
