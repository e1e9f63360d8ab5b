#include "adrexa/qt/RuLoop.h"

#include "platform/Messages.h"

#include <QCoreApplication>

namespace tarvo::adrexa {

namespace {

int32_t Depth = 0;

struct TFrame {
    TFrame() { ++Depth; }
    ~TFrame() { --Depth; }
    TFrame(const TFrame&) = delete;
    TFrame& operator=(const TFrame&) = delete;
};

void Frame(int32_t step) {
    Depth += step;
}

} // namespace

void RuPump() {
    const TFrame frame;
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void RuWaitUntil(const std::function<bool()>& done) {
    const TFrame frame;
    while (!done()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        platform::MessageBus().processPendingMessages();
    }
}

int32_t RuLoopDepth() {
    return Depth;
}

void BindRuLoop() {
    platform::EventLoop() = {&RuPump, &RuWaitUntil, &Frame};
}

void UnbindRuLoop() {
    platform::EventLoop() = {};
}

} // namespace tarvo::adrexa
