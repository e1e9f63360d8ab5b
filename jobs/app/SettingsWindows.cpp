#include "jobs/app/SettingsWindows.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "foundation/JxDevInf.h" // DevInfCtx
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLoops.h"
#include "jobs/MysKoleckoU.h"
#include "jobs/NastScr.h"
#include "jobs/SelHilitecol.h"
#include "jobs/SetIndyProxy.h"
#include "jobs/XYClipForm.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h" // MainSettings
#include "shell/ShellWindows.h"

#include <functional>
#include <memory>
#include <utility>

namespace tarvo {
namespace {

// A dialog shown modally by its function; nothing to hide, as the dialog's loop has returned by then.
class TSettingsWindow : public TShellWindow {
public:
    explicit TSettingsWindow(std::function<void()> run) : FRun(std::move(run)) {}
    void Show() override {
        if (FShowing)
            return;
        FShowing = true;
        struct TKonec {
            bool& Flag;
            ~TKonec() { Flag = false; }
        } konec{FShowing};
        FRun();
    }
    void Hide() override {}
    bool Showing() const override { return FShowing; }

private:
    std::function<void()> FRun;
    bool FShowing = false;
};

// Made, the coordinate format window restores the stored format and is freed again, so that the format
// is in force from the start.
class TXYClipWindow : public TSettingsWindow {
public:
    TXYClipWindow()
        : TSettingsWindow([] {
              TFXY_ClipFormat f(TQtPlacementTarget::MainForm());
              ExecDialog(f);
          }) {
        TFXY_ClipFormat restore;
    }
};

// The one colour dialog of both colours, made with the window of the selection colour.
class TColorPenWindow : public TSettingsWindow {
public:
    TColorPenWindow() : TSettingsWindow([this] { Vyber(PenVybranych); }) {}

    // The colour of the mode chosen; on OK the views take it.
    void Vyber(int32_t mode) {
        TMainSettings& s = MainSettings();
        uint8_t& pen = mode == PenNovych ? s.EditPen : s.HillitePen;
        FDialog.SetPenIndex(mode);
        FDialog.PenIndex = pen;
        if (ExecDialog(FDialog) != QDialog::Accepted)
            return;
        pen = FDialog.PenIndex;
        Disp().GdbHilitePens.Pen = s.HillitePen;
        Disp().GdbHilitePens.New = s.EditPen;
        if (TMainPom* pom = MainPomPtr(); pom && pom->GDB) {
            if (mode == PenNovych)
                pom->GDB->SetEditPen();
            else
                pom->GDB->SetHilitePen();
        }
    }

private:
    TFColHilitePen FDialog; // no owner: the registry frees it
};

void Register(TWinClass c, std::function<void()> run) {
    ShellWindows().Register(c, [run = std::move(run)] { return std::make_unique<TSettingsWindow>(run); });
}

} // namespace

void BindSettingsWindows() {
    Register(TWinClass::TFKoleckoMysi, [] {
        TMainSettings& s = MainSettings();
        NastavKoleckoMysi(s.Mouse_wheel, s.Mouse_wheelS);
    });
    ShellWindows().Register(TWinClass::TFXY_ClipFormat, [] { return std::make_unique<TXYClipWindow>(); });
    ShellWindows().Register(TWinClass::TFColHilitePen, [] { return std::make_unique<TColorPenWindow>(); });
    Register(TWinClass::TFColEditPen, [] {
        if (auto* w = ShellWindows().Get<TColorPenWindow>(TWinClass::TFColHilitePen))
            w->Vyber(PenNovych);
    });
    Register(TWinClass::TFWmsProxy, [] {
        TPasswordDlg d(MainPom().IndyProxy(), ParseProxyList(SystemProxyList()),
                       [](const TIndyProxyRec& r) { MainPom().SetProxyRec(r); }, TQtPlacementTarget::MainForm());
        ExecDialog(d);
    });
    Register(TWinClass::TFSetMonitor, [] {
        {
            TFSetMonitor f(TQtPlacementTarget::MainForm());
            ExecDialog(f);
        }
        MainSettings().ScrKoef = DevInfCtx().ScreenPPICorrection; // written to "ScrKoef" at close
    });
}

} // namespace tarvo
