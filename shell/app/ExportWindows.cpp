/*
 * Gives the shell's window registry a maker for each export window. The wrapper template joins two
 * lifetimes: the Qt window, which can free itself when the user closes it, and the registry's
 * entry, which owns the wrapper. Calls from the drawing go through the wrapper's port to the
 * window and do nothing once it is gone. The export of shape vertices has no window and runs
 * straight from a save dialog.
 */
#include "shell/app/ExportWindows.h"

#include "export/layer/ArcInfGds.h"
#include "export/qt/LyxAreal.h"
#include "export/qt/LyxAtlas.h"
#include "export/qt/LyxDgn.h"
#include "export/qt/LyxDikat.h"
#include "export/qt/LyxDxf.h"
#include "export/qt/LyxObr.h"
#include "export/qt/PogDgn.h"
#include "export/qt/PosBod.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellWindows.h"
#include "workdrawing/qt/LyxDgnZeqBrem.h"

namespace tarvo {

namespace {

// An export window as the registry holds it: the window frees itself when closed (once the event loop
// that closed it runs again), and the registry then forgets it. TPort is what the drawing asks of it.
template <class TWindow, class TPort, TWinClass Class>
class TExportShellWindow : public TShellWindow, public TPort {
public:
    // The destroyed signal comes from the base class destructor, when the window's own part is
    // already gone, so FW is cleared before anything else can use it. It must also be null before
    // Close, which may delete this wrapper: the destructor would otherwise delete the window a
    // second time.
    TExportShellWindow() : FW(new TWindow) {
        FGone = QObject::connect(FW, &QObject::destroyed, [this] {
            FW = nullptr;
            ShellWindows().Close(Class);
        });
    }
    // When the registry drops the wrapper first, the signal is cut before the delete; otherwise
    // the handler would call Close for an entry that is just being removed.
    ~TExportShellWindow() override {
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

protected:
    // Null once the window has freed itself, so derived classes test it before each call.
    TWindow* FW;

private:
    QMetaObject::Connection FGone;
};

class TDgnZeqBShellWindow : public TExportShellWindow<TFQydDgnZeqB, TDgnZeqBWindow, TWinClass::TFQydDgnZeqB> {
public:
    // A window that is gone reports no errors, as an empty string.
    std::string Errs() const override { return FW ? FW->Errs() : std::string(); }
};

using TPogDgnShellWindow = TExportShellWindow<TFPogDgn, TDrawingExportWindow, TWinClass::TFPogDgn>;

using TQydDikatShellWindow = TExportShellWindow<TFQydDikat, TDrawingExportWindow, TWinClass::TFQydDikat>;

using TQydAtlDMTShellWindow = TExportShellWindow<TFQydAtlDMT, TDrawingExportWindow, TWinClass::TFQydAtlDMT>;

using TExpLyxDxfShellWindow = TExportShellWindow<TFExpLyxDXF, TDrawingExportWindow, TWinClass::TFExpLyxDXF>;

// The windows that may not start: JeChyba tells it at once after they are made.
template <class TWindow, TWinClass Class>
class TExpLyxShellWindow : public TExportShellWindow<TWindow, TExpLyxWindow, Class> {
public:
    // A window that is already gone counts as one that failed to start.
    bool JeChyba() const override { return !this->FW || this->FW->JeChyba(); }
};
using TExpLyxArealShellWindow = TExpLyxShellWindow<TFExpLyxAreal, TWinClass::TFExpLyxAreal>;
using TExpLyxObrShellWindow = TExpLyxShellWindow<TFExpLyxObr, TWinClass::TFExpLyxObr>;

class TQydDgnShellWindow : public TExportShellWindow<TFQydDgn, TQydDgnWindow, TWinClass::TFQydDgn> {
public:
    void SetJeVlastMap(bool on) override {
        if (FW)
            FW->SetJeVlastMap(on);
    }
    void SetJeToLpis(bool on) override {
        if (FW)
            FW->SetJeToLpis(on);
    }
};

} // namespace

// Only the makers are stored here; a window is built when its maker is called. TFPosBod is
// registered without the wrapper, as it can be held as a shell window itself.
void RegisterExportWindows(TShellWindows& windows) {
    windows.Register(TWinClass::TFShpExportXYZ, {}); // a save dialog, no window of its own
    windows.Register(TWinClass::TFQydDgnZeqB, [] { return std::make_unique<TDgnZeqBShellWindow>(); });
    windows.Register(TWinClass::TFPogDgn, [] { return std::make_unique<TPogDgnShellWindow>(); });
    windows.Register(TWinClass::TFQydDgn, [] { return std::make_unique<TQydDgnShellWindow>(); });
    windows.Register(TWinClass::TFQydDikat, [] { return std::make_unique<TQydDikatShellWindow>(); });
    windows.Register(TWinClass::TFQydAtlDMT, [] { return std::make_unique<TQydAtlDMTShellWindow>(); });
    windows.Register(TWinClass::TFExpLyxDXF, [] { return std::make_unique<TExpLyxDxfShellWindow>(); });
    windows.Register(TWinClass::TFPosBod, [] { return std::make_unique<TFPosBod>(); });
    windows.Register(TWinClass::TFExpLyxAreal, [] { return std::make_unique<TExpLyxArealShellWindow>(); });
    windows.Register(TWinClass::TFExpLyxObr, [] { return std::make_unique<TExpLyxObrShellWindow>(); });
}

void ExportShpXYZ(TGDSource* shp) {
    // Sources of another kind, and null, give a null cast and are passed over without a message; a
    // cancelled dialog writes nothing.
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
