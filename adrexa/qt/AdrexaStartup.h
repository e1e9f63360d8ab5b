// Adrexa's one start-up entry, which the program and its tests run alike: the library start-up, every
// hook bound (the event loop to Adrexa's pump, the DGN file dialog's asks to Qt's dialogs and the
// file-exists prompt, the streams' notices and the drawings' protocol to the window), the application
// titled "Adrexa", the main window "Import RUIAN" on the taskbar,
// the event loop until it closes, and the end in reverse.
#pragma once

#include <functional>
#include <memory>

namespace tarvo {
class TFolderProvider;
}

namespace tarvo::adrexa {

class TMainRuian;
class TRuianDialogs;

struct TAdrexaRunOptions {
    // The folders of the library start-up; none: the user's.
    std::function<std::unique_ptr<TFolderProvider>()> Folders;
    // The window's dialogs; none: Qt's.
    TRuianDialogs* Dialogs = nullptr;
    // Runs once the event loop runs (tests drive the program from here).
    std::function<void(TMainRuian& main)> OnStarted;
};

// The exit code: 0 after a normal end.
int RunAdrexa(int argc, char** argv, const TAdrexaRunOptions& options = {});

} // namespace tarvo::adrexa
