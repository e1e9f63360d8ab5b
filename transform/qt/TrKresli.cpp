#include "transform/qt/TrKresli.h"

#include "platform/Messages.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

namespace tarvo {

void PrekresliVse() {
    platform::TMessageBus& bus = platform::MessageBus();
    bus.Withdraw([](const platform::TMessage& m) { return m.Msg == GDM_REDRAWALL; });
    bus.Post(bus.MainWindow(), GDM_REDRAWALL);
}

} // namespace tarvo
