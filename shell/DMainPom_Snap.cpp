// Snap modes of the global helper: one mode at a time, shown as the checked snap action.
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DgContext.h" // Disp()
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"

namespace tarvo {

using platform::MessageBus;
using platform::TMessageBus;

namespace {
constexpr uint16_t SnapIntersection = 6;
}

// The mode is the action's Tag. All actions of its list are unchecked before this one is checked,
// which keeps a single mark. A null action changes nothing and returns 0.
uint16_t TMainPom::SetSnap1(TCmdAction* action) {
    if (!action)
        return 0;
    // Must be read before HledPar is overwritten: the intersection command and the caller both
    // need the old mode.
    const uint16_t previous = Disp().HledGlob.HledPar;
    TCmdActionList& snaps = action->List();
    for (size_t i = 0; i < snaps.Count(); ++i)
        snaps[i].SetChecked(false);
    Disp().HledGlob.HledPar = static_cast<uint16_t>(action->Tag());
    action->SetChecked(true);
    GDB->SetPomCur(Disp().HledGlob.HledPar, true);
    TMessageBus& bus = MessageBus();
    if (bus.IsRegistered(bus.MainWindow())) {
        bus.Send(bus.MainWindow(), GDM_SNAPCHANGED, 0, action);
        if (Disp().HledGlob.HledPar == SnapIntersection)
            Intersection(previous);
    }
    return previous;
}

uint16_t TMainPom::SetSnap(uint16_t mode) {
    TFCmdLst* table = CmdLstPtr();
    if (!table)
        return 0;
    // Numbers outside 1 to 9 fall back to mode 0, so 12 selects the same action as 0.
    return SetSnap1(table->Snap(mode >= 1 && mode <= 9 ? mode : 0));
}

// The replaced mode is kept in DynSnap as well as returned, so that it can be set again later.
uint16_t TMainPom::SetSnap_tmp(TCmdAction* action) {
    const uint16_t previous = SetSnap1(action);
    DynSnap = previous;
    return previous;
}

} // namespace tarvo
