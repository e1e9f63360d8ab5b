/*
 * Keeps a list of receivers and a queue of messages. Sending looks the receiver up by id and runs
 * its handler at once, while posting queues the message for processPendingMessages, which delivers
 * through the same lookup. Broadcasts go over id lists taken beforehand, one owner group after the
 * other. The pump and wait functions join this queue to the event-loop hooks kept in the shared
 * context, whose no-pump depth holds the drain back.
 */
#include "platform/Messages.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <memory>

namespace tarvo::platform {

TReceiverId TMessageBus::Register(TMessageHandler handler, TOwnerGroup group) {
    // Ids count up from 1, so 0 stays free for "no receiver". Appending keeps registration order,
    // which broadcasts rely on.
    FReceivers.push_back({++FLastId, group, std::make_shared<TMessageHandler>(std::move(handler))});
    return FLastId;
}

void TMessageBus::Unregister(TReceiverId id) {
    std::erase_if(FReceivers, [id](const TReceiver& r) { return r.Id == id; });
    if (FMainWindow == id)
        FMainWindow = 0;
}

bool TMessageBus::IsRegistered(TReceiverId id) const {
    return Find(id) != nullptr;
}

const TMessageBus::TReceiver* TMessageBus::Find(TReceiverId id) const {
    auto it =
        std::find_if(FReceivers.begin(), FReceivers.end(), [id](const TReceiver& r) { return r.Id == id; });
    return it == FReceivers.end() ? nullptr : &*it;
}

void TMessageBus::Deliver(TReceiverId to, TMessage& msg) {
    const TReceiver* r = Find(to);
    if (!r)
        return;
    // The handler may register or unregister receivers, which can move or destroy the entry r
    // points to. The copied pointer keeps the function alive, and r must not be used after the
    // call.
    auto handler = r->Handler;
    (*handler)(msg);
}

int64_t TMessageBus::Send(TReceiverId to, TMessage& msg) {
    // Cleared on every send, so in a broadcast each handler starts from 0 and the sender ends with
    // the last one's result.
    msg.Result = 0;
    Deliver(to, msg);
    return msg.Result;
}

int64_t TMessageBus::Send(TReceiverId to, uint32_t msg, int64_t wParam, std::any lParam) {
    TMessage m{msg, wParam, std::move(lParam)};
    return Send(to, m);
}

void TMessageBus::Post(TReceiverId to, TMessage msg) {
    // Queued before the notifier runs, so a notifier that drains at once finds the message. The
    // receiver is looked up at delivery; if it is gone by then, the message is dropped.
    FQueue.push_back({to, std::move(msg)});
    if (FPostNotifier)
        FPostNotifier();
}

void TMessageBus::Post(TReceiverId to, uint32_t msg, int64_t wParam, std::any lParam) {
    Post(to, TMessage{msg, wParam, std::move(lParam)});
}

void TMessageBus::Withdraw(const std::function<bool(const TMessage&)>& match) {
    std::erase_if(FQueue, [&](const TQueued& q) { return match(q.Msg); });
}

std::vector<TReceiverId> TMessageBus::GroupIds(TOwnerGroup group) const {
    // Ids rather than pointers, because handlers may change FReceivers during a broadcast: one
    // unregistered meanwhile is passed over by Find, one added meanwhile is not in the list.
    std::vector<TReceiverId> ids;
    for (const TReceiver& r : FReceivers)
        if (r.Group == group)
            ids.push_back(r.Id);
    return ids;
}

void TMessageBus::SendToAllForms(TMessage& msg) {
    try {
        for (TReceiverId id : GroupIds(TOwnerGroup::Application))
            Send(id, msg);
    } catch (...) {
        return;
    }
    // Collected after the application group has run, so main-form receivers registered by those
    // handlers are reached too.
    for (TReceiverId id : GroupIds(TOwnerGroup::MainForm)) {
        try {
            Send(id, msg);
        } catch (...) {
        }
    }
}

void TMessageBus::SendToAllForms(uint32_t msg, int64_t wParam, std::any lParam) {
    TMessage m{msg, wParam, std::move(lParam)};
    SendToAllForms(m);
}

void TMessageBus::PostToAllForms(const TMessage& msg) {
    for (TOwnerGroup group : {TOwnerGroup::Application, TOwnerGroup::MainForm})
        for (TReceiverId id : GroupIds(group))
            Post(id, msg);
}

void TMessageBus::PostToAllForms(uint32_t msg, int64_t wParam, std::any lParam) {
    PostToAllForms(TMessage{msg, wParam, std::move(lParam)});
}

bool TMessageBus::processPendingMessages() {
    // Nothing queued runs under an uninterrupted pass: the queue waits for the drain after it.
    if (PumpsForbidden())
        return false;
    bool delivered = false;
    while (!FQueue.empty()) {
        // Taken off the queue before delivery, so the handler can post, withdraw or drain again
        // without meeting this message twice.
        TQueued q = std::move(FQueue.front());
        FQueue.pop_front();
        delivered = true;
        Deliver(q.To, q.Msg);
    }
    return delivered;
}

void TMessageBus::Reset() {
    // FLastId is kept, so an id from before the reset does not match a receiver registered after
    // it.
    FReceivers.clear();
    FQueue.clear();
    FMainWindow = 0;
    FPostNotifier = nullptr;
}

TMessageBus& MessageBus() {
    return MessagesCtx().Bus;
}

TEventLoopHooks& EventLoop() {
    return MessagesCtx().Loop;
}

void PumpEvents() {
    assert(!PumpsForbidden() && "an uninterrupted pass pumps the event loop");
    // A copy: the pump may rebind the hooks.
    if (const std::function<void()> pump = EventLoop().Pump)
        pump();
    MessageBus().processPendingMessages();
}

bool WaitEvents(const std::function<bool()>& Done) {
    assert(!PumpsForbidden() && "an uninterrupted pass waits in the event loop");
    TMessageBus& bus = MessageBus();
    const TEventLoopHooks& loop = EventLoop();
    if (const auto wait = loop.WaitUntil) {
        // Draining first may already make Done true, and then the wait is not entered.
        bus.processPendingMessages();
        if (!Done())
            wait(Done);
        return true;
    }
    for (;;) {
        // Read before pumping, since the pump may rebind the hooks. PumpEvents drains the queue
        // itself, so delivered is often false after it.
        const bool pumped = static_cast<bool>(loop.Pump);
        if (pumped)
            PumpEvents();
        const bool delivered = bus.processPendingMessages();
        if (Done())
            return true;
        // With no pump and two queued messages, the first turn delivers both; if Done is still
        // false, the second delivers none and gives up.
        if (!delivered && !pumped)
            return false;
    }
}

TLoopFrame::TLoopFrame() {
    assert(!PumpsForbidden() && "an uninterrupted pass runs a modal window");
    if (const auto& frame = EventLoop().Frame)
        frame(1);
}

TLoopFrame::~TLoopFrame() {
    if (const auto& frame = EventLoop().Frame)
        frame(-1);
}

uint32_t TickCount() {
    if (const auto& source = MessagesCtx().TickSource)
        return source();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Wraps to 0 after 2^32 ms, about 49.7 days. Unsigned subtraction still gives the right
    // interval across the wrap: 5 - 4294967290 is 11.
    return static_cast<uint32_t>(ms.count());
}

void SetTickSource(std::function<uint32_t()> source) {
    MessagesCtx().TickSource = std::move(source);
}

} // namespace tarvo::platform
