#include "shell/app/ExportWindows.h"

#include "export/layer/ArcInfGds.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "workdrawing/qt/LyxDgnZeqBrem.h"

namespace tarvo {

namespace {

// The easement export as the registry holds it: the window frees itself when closed (once the event
// loop that closed it runs again), and the registry then forgets it.
class TDgnZeqBShellWindow : public TShellWindow, public TDgnZeqBWindow {
public:
    TDgnZeqBShellWindow() : FW(new TFQydDgnZeqB) {
        FGone = QObject::connect(FW, &QObject::destroyed, [this] {
            FW = nullptr;
            ShellWindows().Close(TWinClass::TFQydDgnZeqB);
        });
    }
    ~TDgnZeqBShellWindow() override {
        if (!FW)
            return;
        QObject::disconnect(FGone);
        delete FW;
    }
    void SetGds(TGdsPoly* drawing) override {
        if (FW)
            FW->SetGds(drawing);
    }
    TGdsPoly* Gds() const override { return FW ? FW->Gds() : nullptr; }
    std::string Errs() const override { return FW ? FW->Errs() : std::string(); }
    void Show() override {
        if (FW)
            FW->Show();
    }
    void Hide() override {
        if (FW)
            FW->Hide();
    }
    bool Showing() const override { return FW && FW->Showing(); }
    void Close() override {
        if (FW)
            FW->Close();
    }

private:
    TFQydDgnZeqB* FW;
    QMetaObject::Connection FGone;
};

} // namespace

void RegisterExportWindows(TShellWindows& windows) {
    windows.Register(TWinClass::TFShpExportXYZ, {}); // a save dialog, no window of its own
    windows.Register(TWinClass::TFQydDgnZeqB, [] { return std::make_unique<TDgnZeqBShellWindow>(); });
}

void ExportShpXYZ(TGDSource* shp) {
    auto* layer = dynamic_cast<TArcInfGds*>(shp);
    if (!layer)
        return;
    TFileDialogSpec spec;
    spec.Title = "Souřadnice vrcholů";
    spec.DefaultExt = "TXT";
    spec.Filter = "Souřadnice (*.txt *.TXT)";
    if (const std::optional<std::string> name = ShellDialogs().SaveFileName(spec))
        layer->ShpExportXYZ(*name);
}

} // namespace tarvo
