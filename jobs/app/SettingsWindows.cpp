/*
 * Makes the settings dialogs available as shell windows by registering a factory for each. Show
 * opens the dialog through RunModal, and the ways of taking over the result differ: a value copied
 * afterwards, a callback handed to the dialog, or a handler on its accepted signal.
 */
#include "jobs/app/SettingsWindows.h"

#include "display/DGBroker.h"
#include "foundation/JxDevInf.h" // DevInfCtx
#include "jobs/MysKoleckoU.h"
#include "jobs/NastScr.h"
#include "jobs/SelHilitecol.h"
#include "jobs/SetIndyProxy.h"
#include "jobs/XYClipForm.h"
#include "shell/DMainPom.h"
#include "shell/ModalShellWindow.h"
#include "shell/ShellContext.h" // MainSettings

#include <QObject>

#include <memory>

namespace tarvo {
namespace {

class TKoloMysWindow : public TModalShellWindow<TFKoloMys> {
public:
    void Show() override {
        TMainSettings& s = MainSettings();
        RunModal({}, s.Mouse_wheel, s.Mouse_wheelS);
    }
};

class TMonitorWindow : public TModalShellWindow<TFSetMonitor> {
public:
    void Show() override {
        // The correction is copied once RunModal returns, however the dialog was closed.
        RunModal({});
        MainSettings().ScrKoef = DevInfCtx().ScreenPPICorrection; // written to "ScrKoef" at close
    }
};

// Made, the coordinate format window restores the stored format and is freed again, so that the format
// is in force from the start.
class TXYClipWindow : public TModalShellWindow<TFXY_ClipFormat> {
public:
    // Its constructor does the restoring. Never shown, the temporary gets no hide event, so
    // nothing is written back to the ini file.
    TXYClipWindow() { TFXY_ClipFormat restore; }
    void Show() override { RunModal({}); }
};

// The colour of new objects (mode 4) or of selected ones; on OK the views take it.
class TColorPenWindow : public TModalShellWindow<TFColHilitePen> {
public:
    explicit TColorPenWindow(int32_t mode) : FMode(mode) {}
    void Show() override {
        TMainSettings& s = MainSettings();
        const int32_t mode = FMode;
        // Captures the mode by value and not this, so the handler does not depend on the window
        // object.
        const auto adopt = [mode] {
            UseMainPens();
            // Without a main window or its GDB only the step for the views is skipped; the pens
            // are already renewed.
            if (TMainPom* pom = MainPomPtr(); pom && pom->GDB) {
                if (mode == PenNovych)
                    pom->GDB->SetEditPen();
                else
                    pom->GDB->SetHilitePen();
            }
        };
        // Hooked to accepted, so a cancelled dialog does not run adopt.
        RunModal([adopt](TFColHilitePen& f) { QObject::connect(&f, &QDialog::accepted, adopt); }, mode,
                 mode == PenNovych ? s.EditPen : s.HillitePen);
    }

private:
    int32_t FMode;
};

class TProxyWindow : public TModalShellWindow<TPasswordDlg> {
public:
    void Show() override {
        RunModal({}, MainPom().IndyProxy(), ParseProxyList(SystemProxyList()),
                 [](const TIndyProxyRec& r) { MainPom().SetProxyRec(r); });
    }
};

// The arguments are copied into the factory, because it is kept after this call has returned.
template <class TWindow, class... TArgs> void Register(TWinClass c, TArgs... args) {
    ShellWindows().Register(c, [args...] { return std::make_unique<TWindow>(args...); });
}

} // namespace

void BindSettingsWindows() {
    Register<TKoloMysWindow>(TWinClass::TFKoleckoMysi);
    Register<TXYClipWindow>(TWinClass::TFXY_ClipFormat);
    // One class serves two entries, told apart by the mode alone.
    Register<TColorPenWindow>(TWinClass::TFColHilitePen, PenVybranych);
    Register<TColorPenWindow>(TWinClass::TFColEditPen, PenNovych);
    Register<TProxyWindow>(TWinClass::TFWmsProxy);
    Register<TMonitorWindow>(TWinClass::TFSetMonitor);
}

} // namespace tarvo
