#include "shell/app/RedKrovWindow.h"

#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "pointlists/qt/RedKrov1.h"
#include "shell/ShellContext.h"    // RedDel
#include "shell/ShellWindows.h"

namespace tarvo {

namespace {

// The registry's one "Red. SJTSK": the window frees itself when closed, and the registry then forgets
// it, so that the next command makes a new one.
class TRedKrovShellWindow : public TShellWindow {
public:
    TRedKrovShellWindow() : FW(new TFRedKrov1(RedDel(), TQtPlacementTarget::MainForm())) {
        FGone = QObject::connect(FW, &QObject::destroyed, [this] {
            FW = nullptr;
            ShellWindows().Close(TWinClass::TFRedukce);
        });
    }
    ~TRedKrovShellWindow() override {
        if (!FW)
            return;
        QObject::disconnect(FGone);
        delete FW;
    }
    void Show() override {
        if (FW && !FW->isVisible())
            FW->show();
    }
    void Hide() override {
        if (FW)
            FW->hide();
    }
    bool Showing() const override { return FW && FW->isVisible(); }
    void Close() override {
        if (FW)
            FW->close();
    }

private:
    TFRedKrov1* FW;
    QMetaObject::Connection FGone;
};

} // namespace

void BindRedKrovWindow() {
    ShellWindows().Register(TWinClass::TFRedukce, [] { return std::make_unique<TRedKrovShellWindow>(); });
}

} // namespace tarvo
