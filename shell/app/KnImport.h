// The cadastral window as the main window opens it ("Import VFK", a VFK file opened): stand-alone
// with its own data module, in the normal style and modal; an opened file is imported as it shows.
#pragma once

#include "shell/ModalShellWindow.h"

#include <string>

namespace tarvo {

class TAdoEnLink;
class TFEnHledAdo;
class TKnSearchWindow;

// The cadastral window of a drawing's cadastral database link: owned by the application, bound to the
// link's source and data module, shown when the user asks for the link's search window.
TKnSearchWindow* NewLinkKnWindow(TAdoEnLink& link);

class TFKnImport : public TModalShellWindow<TFEnHledAdo> {
public:
    // "Import VFK": the window opened by the command.
    void Show() override;
    // A VFK file opened: the window imports it as it shows.
    void Importuj(const std::string& vfkFile);
    // The window while it shows.
    TFEnHledAdo* Window() const { return Form(); }

private:
    void Run(bool jeTarvo, const std::string& startParam);
};

} // namespace tarvo
