// The VFK import as the main window offers it ("Import VFK", a VFK file opened): the file goes into a
// new work database beside it, with the progress in the status line and the import's status and error
// lines in the protocol.
#pragma once

#include "shell/ShellWindows.h"

#include <cstdint>
#include <string>

namespace tarvo {

class TFKnImport : public TShellWindow {
public:
    // Asks for the VFK file, then imports it.
    void Show() override;
    void Hide() override {}
    bool Showing() const override { return FRunning; }
    // True when the import finished; a second import while one runs is refused.
    bool Importuj(const std::string& vfkFile);

private:
    bool FRunning = false;
};

// The mode of an import of a file given by name: a control import for the names of the program's own
// exports (geometric plans, land consolidation), a new database otherwise.
int32_t VfkImportMode(const std::string& vfkFile);

} // namespace tarvo
