// The shell's program-wide objects: the command table and the global helper (created in this order
// by the main window), the window registry, the bound dialogs, the partner channel, the vendor's page
// and the windows the program keeps one of outside the registry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tarvo {

class TFBroGds;
class TFCmdLst;
class TFCopyData;
class TFLupa;
class TMainPom;
class TRedDel;
class TShellWindows;

// The command table; raises platform::Exception while there is none.
TFCmdLst& CmdLst();
TFCmdLst* CmdLstPtr();
// The global helper; raises platform::Exception while there is none.
TMainPom& MainPom();
TMainPom* MainPomPtr();
// The program's main drawing is a work drawing (the helper's JeQYDMain); false without a helper.
bool WorkDrawingIsMain();

// The command table first: a faulty numbering raises and nothing is created.
TFCmdLst& CreateCmdLst();
TMainPom& CreateMainPom();
// Frees the helper, then the command table.
void FreeShellObjects();
// The end of a run that an exit() cut short: the print wizard keeps its last state, the layers are asked
// as on the normal end and the helper's broker frees its sources, which write their data back, with no
// dialog shown and no window told; the windows stay (what they use may be gone by then).
void EndShellAtExit();

TShellWindows& ShellWindows();

// The program's one distance reduction, which the reduction window sets and the distance computations
// read.
TRedDel& RedDel();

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
};
TMainSettings& MainSettings();
// The views' colours of selected and of new objects from the main settings.
void UseMainPens();

// The partner channel's names of the command line ("-IC:", "-OC:").
struct TChannelNames {
    std::string Partner; // IC
    std::string Own;     // OC
};
TChannelNames& ProgramChannel();
// The program's channel window; none until the main window's first showing with an own channel name.
std::unique_ptr<TFCopyData>& CopyDataWindow();

// How the vendor's message page is asked and shown; the start-up binds the showing.
struct TVendorPorts {
    // A GET of the page as HttpGetText answers.
    std::function<std::string(const std::string& url)> Get;
    // The modal window "ZobrazHtml".
    std::function<void(const std::string& html)> Show;
};
TVendorPorts& VendorPorts();

// The magnifier and the list of the data sources ("Datové zdroje"): at most one of each, none while
// it is not open; each window clears its entry as it is freed.
TFLupa*& TheLupa();
TFBroGds*& TheList();

// Frees the shell's objects and windows, closes the channel window, forgets the channel names and
// the vendor's showing and unbinds the dialogs (tests).
void ResetShell();

} // namespace tarvo
