// Message bus: the program's numbered private window messages between forms and work objects.
// Send runs the receiver at once and returns its result; Post queues the message until the queue is
// drained by processPendingMessages(), the headless form of "process pending window messages".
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

    // Runs the platform's event pump once, then every queued message in order, including those
    // posted meanwhile. True when anything was delivered.
    bool processPendingMessages();
    size_t PendingCount() const { return FQueue.size(); }

    // The program binds the Qt event loop here; tests leave it empty.
    void SetEventPump(std::function<void()> pump) { FEventPump = std::move(pump); }
    bool HasEventPump() const { return static_cast<bool>(FEventPump); }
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
    std::function<void()> FEventPump;
    std::function<void()> FPostNotifier;
};

struct TMessagesContext {
    TMessageBus Bus;                      // the program's one bus
    std::function<uint32_t()> TickSource; // empty: the steady clock

    void Reset() {
        Bus.Reset();
        TickSource = {};
    }
};
TMessagesContext& MessagesCtx();

// MessagesCtx().Bus.
TMessageBus& MessageBus();

// Monotonic milliseconds, like the system tick count. Tests may replace the source; an empty
// function restores the steady clock.
uint32_t TickCount();
void SetTickSource(std::function<uint32_t()> source);

} // namespace tarvo::platform
