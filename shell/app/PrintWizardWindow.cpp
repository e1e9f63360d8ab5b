#include "shell/app/PrintWizardWindow.h"

#include "printing/qt/PrnWiz.h"
#include "shell/ShellContext.h"
#include "shell/ShellWindows.h"

#include <memory>

namespace tarvo {

namespace {

// The one wizard, owned by the application; shown only with its print object. Its closing frees it,
// and the freed wizard ends the command.
class TPrintWizardShellWindow : public TPrintWizardWindow {
public:
    TPrintWizardShellWindow() : FForm(std::make_unique<TFSetPrn>()) {
        FForm->OnHide = [this] {
            if (OnHide)
                OnHide();
        };
        FForm->OnClosed = [] { ShellWindows().FreeWindow(TWinClass::TFSetPrn); };
    }
    // The shell ending the command closes the wizard, which keeps its last state.
    ~TPrintWizardShellWindow() override {
        FForm->OnHide = {};
        FForm->OnClosed = {};
        if (!FForm->Closed())
            FForm->close();
    }
    void Show() override {
        if (FForm->Pr())
            FForm->show();
    }
    void Hide() override { FForm->hide(); }
    bool Showing() const override { return FForm->isVisible(); }
    void Close() override { FForm->close(); }
    platform::TReceiverId Receiver() const override { return FForm->Receiver(); }
    void SetMalujTecky(bool value) override { FForm->SetMalujTecky(value); }
    void KeepState() override { FForm->KeepState(); }

private:
    std::unique_ptr<TFSetPrn> FForm;
};

} // namespace

void BindPrintWizard() {
    ShellWindows().Register(TWinClass::TFSetPrn, [] { return std::make_unique<TPrintWizardShellWindow>(); });
}

} // namespace tarvo
