// Window messages of the display's windows: to the main window and to the windows themselves.
#pragma once

#include <cstdint>

namespace tarvo {

// The text parameters chosen in the font window, to the tool window that asked (else the main window,
// which passes them on to the tool window of the drawing under edit): wParam 9, lParam the parameters
// (TGdsTxParam).
constexpr uint32_t GDM_TOOLPARAM = 1245;
// The main window's arrow onto an object: wParam 0 pans to it, 2 fits the view to it; lParam the
// object (TObjSelect), none hides the arrow.
constexpr uint32_t GDM_POINTAT = 1346;
// Posted to the element list window: it shows itself.
constexpr uint32_t GDM_SHOWELEMLIST = 1386;

} // namespace tarvo
