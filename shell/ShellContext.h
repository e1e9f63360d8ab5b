// The shell's program-wide objects: the command table and the global helper (created in this order
// by the main window), the window registry and the bound dialogs.
#pragma once

#include "foundation/DSysUtil_Text.h" // TXYTextFormat

#include <cstdint>
#include <functional>

namespace tarvo {

class TFCmdLst;
class TMainPom;
class TShellWindows;

// The command table; raises platform::Exception while there is none.
TFCmdLst& CmdLst();
TFCmdLst* CmdLstPtr();
// The global helper; raises platform::Exception while there is none.
TMainPom& MainPom();
TMainPom* MainPomPtr();

// The command table first: a faulty numbering raises and nothing is created.
TFCmdLst& CreateCmdLst();
TMainPom& CreateMainPom();
// Frees the helper, then the command table.
void FreeShellObjects();

TShellWindows& ShellWindows();

// The frames of the shell's guarded pump (ShellLoop.h) and the end of the program they hold back.
struct TShellLoopState {
    int32_t Depth = 0;
    bool EndRequested = false;
    bool EndPosted = false; // handed to the event loop, not yet carried out
    std::function<void()> End;
};
TShellLoopState& ShellLoopState();

// The program-wide settings the main window keeps in the settings file, read by the map windows and
// the other subsystems' windows.
struct TMainSettings {
    double ScrKoef = 1.0;     // screen factor
    uint8_t HillitePen = 13;  // colour index of highlighted objects
    uint8_t EditPen = 11;     // colour index of edited objects
    int32_t Mouse_wheel = 1;  // 0 off, 1 the wheel zooms and Ctrl+wheel pans, 2 the other way round
    int32_t Mouse_wheelS = 0; // 1 reverses the zoom direction
    bool PlochyHa = false;    // areas in hectares
    bool CernaOkna = false;   // black map windows
    uint8_t PomColor = 15;    // colour index of the auxiliary drawing: 14 on black windows, else 15
    bool KnCuzkOK = false;    // the connection to the cadastral office's web viewing is known to be up
    bool WmsAllowed = false;  // the cadastral office's WMS may be used without that connection
    TXYTextFormat ClipXY;     // coordinates and single values copied to the clipboard
};
TMainSettings& MainSettings();

// Frees the shell's objects and windows and unbinds the dialogs (tests).
void ResetShell();

} // namespace tarvo
