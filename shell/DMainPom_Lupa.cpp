// The magnifier switched on and off.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "foundation/SIGLIB.h" // DPointInDRect
#include "platform/Messages.h"
#include "raster/qt/Olupa.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr double LupaStartScale = 1.0 / 50;
constexpr int32_t LupaImage = 133; // unchecked; checked is the next picture

// The callbacks ask MainPomPtr() at the moment of the call instead of keeping the helper, so a
// magnifier that outlives the helper sees no running command, receiver 0 and ignored keys.
TLupaHost HelperLupaHost() {
    TLupaHost host;
    host.CommandRunning = [] { return MainPomPtr() && MainPomPtr()->Cmd != 0; };
    host.Helper = [] { return MainPomPtr() ? MainPomPtr()->Receiver() : platform::TReceiverId{0}; };
    host.KeyDown = [](uint16_t& key, platform::TShiftState shift) {
        if (TMainPom* pom = MainPomPtr())
            pom->TestKeyDown(key, shift);
    };
    host.KeyUp = [](uint16_t& key, platform::TShiftState shift) {
        if (TMainPom* pom = MainPomPtr())
            pom->TestKeyUp(key, shift);
    };
    // SetLupa deletes the magnifier without clearing the shared pointer itself; it counts on this
    // callback when it then tests whether one exists.
    host.Freed = [] { TheLupa() = nullptr; };
    return host;
}

} // namespace

// Asking for a state that already holds changes no window but still refreshes the action and posts
// the message. Switching on without a broker ends the same way, as switched off.
void TMainPom::SetLupa(bool on) {
    TCmdAction* action = CmdLst().Fn(TCmd::fnLupa1);
    if (on && !TheLupa() && GDB) {
        TGDView* base = GDB->GDVA();
        if (!base && MapView)
            base = MapView(0);
        if (!base) {
            // With no view to magnify, the check mark is taken back and no GDM_LUPA is posted.
            if (action)
                action->SetChecked(false);
            return;
        }
        auto* lupa = new TFLupa(HelperLupaHost());
        TheLupa() = lupa;
        lupa->Control().SetCursor(GDB->GDBCursor);
        TGDView& v = *lupa->GDV();
        v.SetParView(base);
        lupa->ParentGDV = base;
        // Redrawing stays blocked until the new view has its scale and centre, so it is not drawn
        // half set up. The block is counted and needs its matching DecRedrawBlocked.
        GDB->IncRedrawBlocked();
        GDB->AddGDV(&v);
        v.SetMalujtectky(!(base->VFlag & VfNoVertexDots));
        v.SetRoundScale(true);
        v.SetScale(LupaStartScale);
        // The broker's last pointer point, or the base view's centre when the point lies outside it.
        const TDRect& lim = base->ReferLimitsIn;
        const bool inside = DPointInDRect(GDB->LMM, lim);
        lupa->CentreOn(inside ? GDB->LMM : TDPoint{(lim.X1 + lim.X2) / 2, (lim.Y1 + lim.Y2) / 2});
        GDB->DecRedrawBlocked();
        // The base view is the active one after the set-up, so commands go on working there and
        // not in the magnifier.
        GDB->SetGDVA(base);
        v.Invalidate();
        lupa->show();
    } else if (!on) {
        delete TheLupa();
    }
    // The outcome is read from the pointer and not from the request, so the check mark, the
    // picture (133 or 134) and the message (3 or 4) agree with what exists.
    const bool exists = TheLupa() != nullptr;
    if (action) {
        action->SetChecked(exists);
        action->SetImageIndex(LupaImage + (exists ? 1 : 0));
    }
    MessageBus().Post(MessageBus().MainWindow(), GDM_LUPA, 3 + (exists ? 1 : 0));
}

bool TMainPom::LupaShowing() const {
    const TFLupa* lupa = TheLupa();
    return lupa && lupa->isVisible();
}

void TMainPom::SetLupaPoint(const TDPoint& p) {
    Disp().PointerTarget = p;
}

platform::TReceiverId TMainPom::LupaReceiver() const {
    const TFLupa* lupa = TheLupa();
    return lupa ? lupa->Receiver() : 0;
}

} // namespace tarvo
