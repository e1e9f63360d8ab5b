// The steps that the drawing's tools share when they end the running command, redraw every view or open a
// window of another subsystem bound to the drawing.
#pragma once

#include "shell/commands/AppWindows.h" // TWinClass

namespace tarvo {

class TAppWindow;
class TGdsPoly;

// The running command ended and what it posted delivered.
void EndCommand();
// Every view redrawn.
void RedrawAll();
// The window bound to the drawing when it takes one.
void BindWindow(TAppWindow& w, TGdsPoly* g);
// The application's window of the class made anew: an open one is closed first and what it posted
// delivered. None when no window of the class can be made.
TAppWindow* NewAppWindow(TWinClass c);
// A new modal window of the class bound to the drawing, shown and freed after it closes.
void ShowModalBound(TWinClass c, TGdsPoly* g);

} // namespace tarvo
