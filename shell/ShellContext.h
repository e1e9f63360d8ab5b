// The shell's program-wide objects: the command table and the global helper (created in this order
// by the main window), the window registry and the bound dialogs.
#pragma once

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

// Frees the shell's objects and windows and unbinds the dialogs (tests).
void ResetShell();

} // namespace tarvo
