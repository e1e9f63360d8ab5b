// The program's one start-up entry, which the program and its tests run alike: the library start-up,
// the display core's unit start-up, every hook bound, the application titled "Tarvo", the main window,
// the event loop until the main window closes, and the end in reverse.
#pragma once

#include <functional>
#include <memory>

namespace tarvo {

class TFolderProvider;
class TMainForm;
class TShellDialogs;

struct TTarvoRunOptions {
    // The folders of the library start-up; none: the user's.
    std::function<std::unique_ptr<TFolderProvider>()> Folders;
    // The dialogs port; none: the Qt dialogs.
    TShellDialogs* Dialogs = nullptr;
    // Runs once the event loop runs (tests drive the program from here).
    std::function<void(TMainForm& main)> OnStarted;
};

// The exit code: 0 after a normal end, 1 when the start failed (the reason was shown).
int RunTarvo(int argc, char** argv, const TTarvoRunOptions& options = {});

} // namespace tarvo
