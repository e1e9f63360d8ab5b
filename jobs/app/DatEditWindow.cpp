/*
 * Wraps the data-file editor in a shell window and registers a factory for it, so that the
 * registry can show, hide and close it through the common interface.
 */
#include "jobs/app/DatEditWindow.h"

#include "jobs/DatEditLyx.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"

#include <memory>

namespace tarvo {
namespace {

class TDatEditShellWindow : public TShellWindow {
public:
    void Show() override {
        // show alone does not bring forward a window that is already visible.
        FForm->show();
        FForm->raise();
        FForm->activateWindow();
    }
    void Hide() override { FForm->hide(); }
    bool Showing() const override { return FForm->isVisible(); }
    // As the user's close: unsaved changes are asked about first.
    void Close() override { FForm->close(); }

private:
    std::unique_ptr<TFEditLyx> FForm = [] {
        auto form = std::make_unique<TFEditLyx>();
        // MainPom is looked up when the setup is asked for, not when the form is made.
        form->SetOnPrintSetup([] { MainPom().PrinterSetupDialog(); });
        return form;
    }();
};

} // namespace

void BindDatEditWindow() {
    ShellWindows().Register(TWinClass::TFEditLyx, [] { return std::make_unique<TDatEditShellWindow>(); });
}

} // namespace tarvo
