// Message bus: the program's numbered private window messages between forms and work objects.
// Send runs the receiver at once and returns its result; Post queues the message until the queue is
// drained by processPendingMessages(). The drain never runs the program's event loop: the places that
// let the user act pump through the event-loop hooks below, which the shell binds to its guarded pump.
#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::platform {

struct TMessage {
    uint32_t Msg = 0;
    int64_t WParam = 0;
    // Typed payload in place of lParam. A sent message may carry a typed pointer through which the
    // receiver changes the sender's record; a posted one carries values only.
    std::any LParam;
    int64_t Result = 0;
};

using TReceiverId = uint32_t; // 0 = no receiver
using TMessageHandler = std::function<void(TMessage&)>;

// Who owns a form: broadcasts reach the application's forms first, then those of the main form.
enum class TOwnerGroup : uint8_t { Application, MainForm };

class TMessageBus {
public:
    TReceiverId Register(TMessageHandler handler, TOwnerGroup group = TOwnerGroup::Application);
    void Unregister(TReceiverId id);
    bool IsRegistered(TReceiverId id) const;

    // The main window: the receiver of messages sent or posted "to the main window".
    void SetMainWindow(TReceiverId id) { FMainWindow = id; }
    TReceiverId MainWindow() const { return FMainWindow; }

    // Runs the receiver now; the result is the handler's Result (0 for an unknown receiver).
    int64_t Send(TReceiverId to, TMessage& msg);
    int64_t Send(TReceiverId to, uint32_t msg, int64_t wParam = 0, std::any lParam = {});
    void Post(TReceiverId to, TMessage msg);
    void Post(TReceiverId to, uint32_t msg, int64_t wParam = 0, std::any lParam = {});

    // Every registered receiver, application group first, each group in registration order. When
    // sending, an exception in the first group ends the broadcast; in the second it skips that receiver.
    void SendToAllForms(TMessage& msg);
    void SendToAllForms(uint32_t msg, int64_t wParam = 0, std::any lParam = {});
    void PostToAllForms(const TMessage& msg);
    void PostToAllForms(uint32_t msg, int64_t wParam = 0, std::any lParam = {});

    // Delivers every queued message in order, including those posted meanwhile; the event loop does
    // not run. Inside an uninterrupted pass (TNoPumpScope) it delivers nothing. True when anything
    // was delivered.
    bool processPendingMessages();
    size_t PendingCount() const { return FQueue.size(); }
    // Takes back the queued messages that match: a work object that goes away withdraws what was
    // posted about it, so that no receiver meets it freed.
    void Withdraw(const std::function<bool(const TMessage&)>& match);
    // Called after every post, so that an event loop can schedule a drain.
    void SetPostNotifier(std::function<void()> notify) { FPostNotifier = std::move(notify); }

    // Forgets every receiver, queued message and hook (tests).
    void Reset();

private:
    struct TReceiver {
        TReceiverId Id;
        TOwnerGroup Group;
        // Shared so that a handler that unregisters itself keeps running to its end.
        std::shared_ptr<TMessageHandler> Handler;
    };
    struct TQueued {
        TReceiverId To;
        TMessage Msg;
    };

    const TReceiver* Find(TReceiverId id) const;
    std::vector<TReceiverId> GroupIds(TOwnerGroup group) const;
    void Deliver(TReceiverId to, TMessage& msg);

    std::vector<TReceiver> FReceivers;
    std::deque<TQueued> FQueue;
    TReceiverId FLastId = 0;
    TReceiverId FMainWindow = 0;
    std::function<void()> FPostNotifier;
};

// The program's event loop as the libraries below the shell reach it. The shell binds its guarded
// pump, which counts the frames that run the loop; unbound (tests), pumping only drains the bus.
struct TEventLoopHooks {
    // Delivers what waits in the event loop (input, paints, timers) once, without sleeping.
    std::function<void()> Pump;
    // Runs the event loop, sleeping while nothing comes, until Done answers true.
    std::function<void(const std::function<bool()>& Done)> WaitUntil;
    // A modal window's own event loop starts (+1) or ends (-1).
    std::function<void(int32_t Step)> Frame;
};

struct TMessagesContext {
    TMessageBus Bus;                      // the program's one bus
    std::function<uint32_t()> TickSource; // empty: the steady clock
    TEventLoopHooks Loop;
    int32_t NoPumpDepth = 0; // open TNoPumpScope guards

    void Reset() {
        Bus.Reset();
        TickSource = {};
        Loop = {};
        NoPumpDepth = 0;
    }
};
TMessagesContext& MessagesCtx();

// MessagesCtx().Bus.
TMessageBus& MessageBus();

// MessagesCtx().Loop.
TEventLoopHooks& EventLoop();

// Lets the user act: the bound pump once, then the bus's queue.
void PumpEvents();
// Waits until Done answers true: in the bound event loop, else pumping and draining. False when
// nothing is bound and nothing was pending, so that Done could never change.
bool WaitEvents(const std::function<bool()>& Done);

// Counts a modal window's own event loop (a dialog's exec) as a frame of the program's loop, so that
// what it holds is not freed under it.
class TLoopFrame {
public:
    TLoopFrame();
    ~TLoopFrame();
    TLoopFrame(const TLoopFrame&) = delete;
    TLoopFrame& operator=(const TLoopFrame&) = delete;
};

// A pass that runs uninterrupted (a redraw, a paint): nothing inside it may pump, wait or show a
// modal window (asserted in the test build), and the bus's drain leaves the queue for afterwards.
class TNoPumpScope {
public:
    TNoPumpScope() { ++MessagesCtx().NoPumpDepth; }
    ~TNoPumpScope() { --MessagesCtx().NoPumpDepth; }
    TNoPumpScope(const TNoPumpScope&) = delete;
    TNoPumpScope& operator=(const TNoPumpScope&) = delete;
};
inline bool PumpsForbidden() {
    return MessagesCtx().NoPumpDepth > 0;
}

// Monotonic milliseconds, like the system tick count. Tests may replace the source; an empty
// function restores the steady clock.
uint32_t TickCount();
void SetTickSource(std::function<uint32_t()> source);

} // namespace tarvo::platform
