// The program's binding of every hook the lower libraries declare, in one fixed order: platform,
// foundation, display core, element store, coordinate lists, DGN and DXF layers, the work drawing's
// ports; what has no owner yet gets its stand-in.
#pragma once

#include <memory>
#include <string>

namespace tarvo {

class TMainForm;
class TWorkGdsDialogs;

// The shell's printer set-up applied to the program's printer (the set-up's hook, and once at start-up).
void ApplyPrinterSetup();

// A web address in the program's web viewer: its start page unless it shows the address already, the window
// shown; false when the program has no viewer. The link fields' opener hands web addresses to it.
bool OpenInWebViewer(const std::string& url);

// The work drawing's dialogs through the shell's one dialogs port, as the start-up binds them.
std::unique_ptr<TWorkGdsDialogs> NewWorkDialogs();

class TProgramBindings {
public:
    TProgramBindings();
    ~TProgramBindings();
    TProgramBindings(const TProgramBindings&) = delete;
    TProgramBindings& operator=(const TProgramBindings&) = delete;

    // Before the main window: everything that does not need it.
    void Bind();
    // Once the main window, the command table and the helper exist.
    void BindMainWindow(TMainForm& main);
    // Everything back to the libraries' headless defaults.
    void Unbind();

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

} // namespace tarvo
