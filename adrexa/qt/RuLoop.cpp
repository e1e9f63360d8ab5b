/*
 * Connects the platform's event-loop hooks to Qt and holds callbacks back while modal loops nest,
 * through one shared depth counter and queue.
 */
#include "adrexa/qt/RuLoop.h"

#include "platform/Messages.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>
#include <vector>

namespace tarvo::adrexa {

void RuPump() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void RuWaitUntil(const std::function<bool()>& done) {
    while (!done()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Drained before done is asked again, so a condition met by a bus message ends the wait
        // without another sleep.
        platform::MessageBus().processPendingMessages();
    }
}

namespace {

struct TRuFrames {
    int32_t Depth = 0;
    std::vector<std::function<void()>> After;
};

TRuFrames& Frames() {
    static TRuFrames frames;
    return frames;
}

} // namespace

void RuFrame(int32_t step) {
    TRuFrames& f = Frames();
    // Two nested loops count 1, 2, 1, 0; a surplus -1 stays at 0.
    f.Depth = std::max(0, f.Depth + step);
    if (f.Depth > 0)
        return;
    // The queue is emptied first, so a callback that opens a modal loop and queues more cannot
    // change the list being walked.
    for (const auto& then : std::exchange(f.After, {}))
        then();
}

int32_t RuFrames() {
    return Frames().Depth;
}

void RuAfterFrames(std::function<void()> then) {
    if (Frames().Depth == 0)
        then();
    else
        Frames().After.push_back(std::move(then));
}

void BindRuLoop() {
    platform::EventLoop() = {&RuPump, &RuWaitUntil, &RuFrame};
}

void UnbindRuLoop() {
    platform::EventLoop() = {};
}

} // namespace tarvo::adrexa
