// Headless stand-in for what the display core needs of the application shell: a main window on
// the message bus and the shell's modal point input.
#pragma once

#include "display/DGBroker.h"
#include "display/DgData.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "platform/Messages.h"

#include <any>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tarvo::test {

constexpr uint32_t GDM_PROGRESSLOCK = 1171; // wParam 1 locks the main window, anything else unlocks

// Plays the main window: records every message, dispatches input events (1144) to OnEvent unless
// the broker is drawing its auxiliary cursors, and keeps the lock state of 1171.
class TTestMainWindow {
public:
    explicit TTestMainWindow(TGDBroker& broker, platform::TMessageBus& bus = platform::MessageBus())
        : FBroker(broker), FBus(bus) {
        FId = FBus.Register([this](platform::TMessage& m) { Handle(m); });
        FBus.SetMainWindow(FId);
    }
    ~TTestMainWindow() { FBus.Unregister(FId); }
    TTestMainWindow(const TTestMainWindow&) = delete;
    TTestMainWindow& operator=(const TTestMainWindow&) = delete;

    struct TRecorded {
        uint32_t Msg;
        int64_t WParam;
        std::any LParam;
    };

    // The current command's handling of an input event; it may change the record.
    THandleMessage OnEvent;
    std::vector<TRecorded> Messages;
    std::vector<TEventRec> Events; // copies of the events received
    bool Locked = false;

    size_t Count(uint32_t msg) const {
        size_t n = 0;
        for (const TRecorded& r : Messages)
            n += r.Msg == msg;
        return n;
    }
    std::vector<int64_t> WParams(uint32_t msg) const {
        std::vector<int64_t> w;
        for (const TRecorded& r : Messages)
            if (r.Msg == msg)
                w.push_back(r.WParam);
        return w;
    }
    // The last message of that number; it must be there.
    const TRecorded& Last(uint32_t msg) const {
        for (size_t i = Messages.size(); i-- > 0;)
            if (Messages[i].Msg == msg)
                return Messages[i];
        throw std::out_of_range("no such message");
    }
    platform::TReceiverId Id() const { return FId; }

private:
    void Handle(platform::TMessage& m) {
        Messages.push_back({m.Msg, m.WParam, m.LParam});
        if (m.Msg == GDM_PROGRESSLOCK) {
            Locked = m.WParam == 1;
        } else if (m.Msg == GDM_EVENT) {
            TEventRec* e = std::any_cast<TEventRec*>(m.LParam);
            Events.push_back(*e);
            if (!FBroker.ShowingPomCur && OnEvent) {
                THandleMessage handler = OnEvent;
                handler(*e);
            }
        }
    }

    TGDBroker& FBroker;
    platform::TMessageBus& FBus;
    platform::TReceiverId FId = 0;
};

// The shell's modal point input: the result status (5 accepted, 0 cancelled, others aborted), or
// none when the input was refused (redraw blocked or running, status stack full).
inline std::optional<uint16_t> ModalPointInput(TGDBroker& b, uint16_t status, TKrStat krStat,
                                               THandleMessage handler, TCursor cursor) {
    if (b.RedrawBlocked() > 0 || b.Drawing)
        return std::nullopt;
    if (!b.PUSHStatus())
        return std::nullopt;
    b.KrStat = krStat;
    b.Status = status;
    b.HandleMessage = std::move(handler);
    b.GDBCursor = cursor;
    b.ModifyCursor();
    try {
        b.WaitFor({0, 5});
    } catch (...) {
        b.POPStatus();
        throw;
    }
    const uint16_t result = b.Status;
    b.POPStatus();
    if (result != 0 && result != 5)
        b.Status = StatAborted;
    return result;
}

} // namespace tarvo::test
