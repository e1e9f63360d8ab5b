#include "adrexa/qt/RuLoop.h"

#include "platform/Messages.h"

#include <QCoreApplication>

namespace tarvo::adrexa {

void RuPump() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void RuWaitUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        platform::MessageBus().processPendingMessages();
    }
}

void BindRuLoop() {
    platform::EventLoop() = {&RuPump, &RuWaitUntil, {}};
}

void UnbindRuLoop() {
    platform::EventLoop() = {};
}

} // namespace tarvo::adrexa
