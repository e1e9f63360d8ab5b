#include "workdrawing/DWorkGds_Launch.h"
#include "workdrawing/DWorkGds_GpPorts.h" // TModalWindow
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Windows.h"

#include "platform/Messages.h"

namespace tarvo {

void EndCommand() {
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
    platform::MessageBus().processPendingMessages();
}

void RedrawAll() {
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
}

void BindWindow(TAppWindow& w, TGdsPoly* g) {
    if (auto* b = dynamic_cast<TGdsBoundWindow*>(&w))
        b->SetGDS(g);
}

TAppWindow* NewAppWindow(TWinClass c) {
    if (TAppWindow* old = WorkAppWindow(c, false)) {
        old->Close();
        platform::MessageBus().processPendingMessages();
    }
    return WorkAppWindow(c, true);
}

void ShowModalBound(TWinClass c, TGdsPoly* g) {
    const std::unique_ptr<TAppWindow> w = WorkNewWindow(c);
    if (!w)
        return;
    BindWindow(*w, g);
    if (auto* m = dynamic_cast<TModalWindow*>(w.get()))
        m->ShowModal();
}

} // namespace tarvo
