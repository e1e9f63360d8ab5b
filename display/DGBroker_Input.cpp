// Routing of input events and the status stack of nested modal inputs.
#include "display/DGBroker.h"

#include "display/DGBroker_View.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <vector>

namespace tarvo {

using namespace platform;

namespace {
// Takes mouse, key and digitiser events into one record, Events[0], shows it to the watch handler,
// and lets the status decide who gets it: the idle handling, a running map drag, or the main
// window and the current message handler. A drag is measured from its press, kept in Events[1].
// Nested inputs save their surroundings with PUSHStatus, wait in WaitFor and go back with
// POPStatus. Handlers and message pumping can re-enter this code, so shared state may change
// across such calls.
constexpr int32_t DragThreshold = 2; // pixels, Manhattan distance

bool InModalInput(uint16_t status) {
    return status == 3 || status == 4 || status == 5;
}

// Handlers may replace themselves while they run: call a copy.
void CallHandler(const THandleMessage& handler, TEventRec& e) {
    if (!handler)
        return;
    // POPStatus within a running handler assigns HandleMessage; the copy keeps the running
    // callable alive.
    THandleMessage h = handler;
    h(e);
}

// Tick counts wrap; "later" is a positive difference.
bool TickLater(uint32_t a, uint32_t b) {
    // The unsigned difference wraps, so 5 counts as later than 0xFFFFFFFB (difference 10); the two
    // must lie less than 2^31 ticks apart.
    return static_cast<int32_t>(a - b) > 0;
}
} // namespace

void TGDBroker::RegisterMessage(uint16_t Sx_MSG, int32_t x, int32_t y, TShiftState Shift, TMouseButton Button,
                                const TDPoint& MouseCoord, TGDView* Sender, int32_t WheelDelta) {
    if (CanAcceptEvent > 0)
        return;

    // The slot is reused: fields that a branch below does not set keep the values of an earlier
    // event, so a key event still carries the last position.
    TEventRec& e = Events[0];
    e.ev = Sx_MSG;
    e.evSender = Sender;
    e.evBroker = this;
    e.evTime = TickCount();
    // Kept apart because an event pumped while this one is handled overwrites Events[0];
    // HandleDragMove compares the two times.
    const uint32_t t = e.evTime;
    switch (Sx_MSG) {
    case GDM_KEYDOWN:
    case GDM_KEYUP:
        e.Key = x;
        break;
    case GDM_DIGMOVE:
    case GDM_DIGBUTTON:
        e.Key = Shift == TShiftState{ssLeft} ? 13 : Shift == TShiftState{ssRight} ? 3 : 0;
        e.digXY = {x * 0.01, y * 0.01};
        e.evP = e.evP_id = MouseCoord;
        e.evButton = Button;
        break;
    default:
        e.evx = x;
        e.evy = y;
        e.evXY = {x, y};
        if (Sender && Sender->CTR)
            e.evXY = Sender->CTR->ClientToScreen(e.evXY);
        e.evP = e.evP_id = MouseCoord;
        e.Key = WheelDelta;
        e.evButton = Button;
        break;
    }
    e.evShift = Shift;

    CallHandler(WatchMessage, Events[0]);

    bool handled = false;
    switch (Status) {
    case StatIdle:
        handled = HandleIdle(Sx_MSG, x, y, Shift, Sender);
        break;
    case StatDragging:
        if (Sx_MSG == GDM_MOUSEMOVE)
            HandleDragMove(x, y, Shift, t);
        else if (Sx_MSG == GDM_MOUSEUP)
            HandleDragEnd(x, y, Sender);
        // A drag swallows what arrives, keys included; neither the main window nor HandleMessage
        // sees it.
        return;
    case StatDragEnding:
        MessageBus().processPendingMessages();
        break;
    default:
        break;
    }
    if (handled)
        return;

    if (!InModalInput(Status)) {
        TMessageBus& bus = MessageBus();
        bus.Send(bus.MainWindow(), GDM_EVENT, 0, &Events[0]);
    }
    CallHandler(HandleMessage, Events[0]);
}

bool TGDBroker::AnyViewDrawing() const {
    return std::any_of(GDV.begin(), GDV.end(), [](const TGDView* v) { return v->DrawState == DsDrawing; });
}

// Status 0: a press may start a map drag, a double click or abort the active view's redraw; Esc
// aborts every redraw and what the sources asked of servers. True when the event is handled here.
bool TGDBroker::HandleIdle(uint16_t code, int32_t x, int32_t y, TShiftState shift, TGDView* sender) {
    if (code == GDM_KEYDOWN && Events[0].Key == platform::vk::Esc) {
        for (TGDView* v : GDV) {
            v->KeyAbort = true;
            if (v->DrawState == DsMustRedraw)
                v->DrawState = DsAborted;
        }
        for (size_t i = 0; i < GDS_L.size(); ++i)
            GDS_L[i]->AbortRequests();
        return false;
    }
    // Only a view's own press has a view to activate.
    if (code != GDM_MOUSEDOWN || !sender)
        return false;
    // While some view is drawing, a press in a view that is not the active one is swallowed
    // without activating it.
    if (sender != fGDVA && AnyViewDrawing())
        return true;
    SetGDVA(sender);

    if (shift == TShiftState{ssShift, ssLeft} || shift == TShiftState{ssMiddle}) {
        Events[1] = Events[0];
        Status = StatDragging;
        oldMoveGDBCursor = GDBCursor;
        GDBCursor = crMapDrag;
        TIM.Enabled = false;
        ModifyCursor();
        if (sender->CTR)
            sender->CTR->SetMouseCapture(true);
        return true;
    }
    // Other modifiers are masked out: Shift+Left+Double passes, while a right button held as well
    // does not.
    if (shift * TShiftState{ssLeft, ssRight, ssDouble} == TShiftState{ssLeft, ssDouble}) {
        fGDVA->PresentPoint = fGDVA->CanToPresent(x, y);
        if (fGDVA->OldOnDblClick) {
            TNotifyEvent dblClick = fGDVA->OldOnDblClick;
            dblClick(fGDVA->CTR);
        }
    } else if (shift == TShiftState{ssRight} && fGDVA->DrawState == DsDrawing) {
        fGDVA->KeyAbort = true;
        fGDVA->DrawState = DsAborted;
    }
    return false;
}

int32_t TGDBroker::DragDistance(int32_t x, int32_t y) const {
    return std::abs(x - Events[1].evx) + std::abs(y - Events[1].evy);
}

void TGDBroker::HandleDragMove(int32_t x, int32_t y, TShiftState shift, uint32_t t) {
    if (!shift.Contains(ssLeft) && !shift.Contains(ssMiddle))
        return;
    // Pumping first lets newer moves run nested; when one has replaced Events[0] with a later
    // time, this older move is dropped instead of drawing a stale offset.
    MessageBus().processPendingMessages();
    if (TickLater(Events[0].evTime, t))
        return;
    Events[3] = Events[0];
    TGDView* v = fGDVA;
    // With the threshold of 2, an offset of (1, 1) still draws nothing, while (2, 1), distance 3,
    // moves the picture.
    if (!v || DragDistance(x, y) <= DragThreshold || v->DrawState == DsDrawing)
        return;
    if (v->pomSipka && v->pomSipka->Visible()) {
        v->pomSipka->timer.Enabled = false;
        v->pomSipka->HideCur();
    }
    // The offset counts from the press, not from the last move, so dropped moves lose nothing.
    v->PanDrawTemp(x - Events[1].evx, y - Events[1].evy);
    return;
}

// The drag ends with Status 0 even when the final pan fails; the failure is raised afterwards.
void TGDBroker::HandleDragEnd(int32_t x, int32_t y, TGDView* sender) {
    // Events pumped during the end then reach neither the idle nor the drag handling, so no second
    // drag starts inside this one.
    Status = StatDragEnding;
    std::exception_ptr failure;
    try {
        if (sender)
            SetGDVA(sender);
        TGDView* v = fGDVA;
        if (v && v->CTR)
            v->CTR->SetMouseCapture(false);
        if (v && DragDistance(x, y) > DragThreshold) {
            v->DrawState = DsMustRedraw;
            v->Pan(x - Events[1].evx, y - Events[1].evy);
        }
        MessageBus().processPendingMessages();
        GDBCursor = oldMoveGDBCursor;
        ModifyCursor();
    } catch (...) {
        failure = std::current_exception();
    }
    // Events still waiting are taken while the status is StatDragEnding, after a failure too; the
    // first failure is the one raised.
    try {
        MessageBus().processPendingMessages();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    Status = StatIdle;
    if (failure)
        std::rethrow_exception(failure);
}

// Status stack

bool TGDBroker::PUSHStatus() {
    // A full stack changes nothing, so a caller that gets false must not pop: POPStatus would take
    // the entry of an outer input.
    if (StatLevel >= GdbStackSize)
        return false;
    ++StatLevel;
    const size_t i = StatLevel - 1;
    StatArray[i] = Status;
    HandArray[i] = HandleMessage;
    CursArray[i] = GDBCursor;
    KrStatArray[i] = KrStat;
    return true;
}

void TGDBroker::EndInput() {
    Status = StatIdle;
    // The status is already idle, so GDM_FINISH passes HandleIdle unhandled and reaches the main
    // window and HandleMessage; CanAcceptEvent above zero drops it.
    RegisterMessage(GDM_FINISH, 0, 0, {}, platform::mbLeft, {}, nullptr, 0);
}

bool TGDBroker::EndPendingInput() {
    if (Status == StatIdle || Status == StatClosing)
        return false;
    EndInput();
    return true;
}

bool TGDBroker::POPStatus() {
    if (StatLevel >= 1 && StatLevel <= GdbStackSize) {
        const size_t i = StatLevel - 1;
        // An abort is not overwritten by the saved status: it stays through each pop, so that
        // WaitFor ends at the outer levels as well.
        if (Status != StatAborted)
            Status = StatArray[i];
        HandleMessage = std::move(HandArray[i]);
        HandArray[i] = nullptr;
        KrStat = KrStatArray[i];
        GDBCursor = CursArray[i];
        ModifyCursor();
    }
    if (StatLevel > 0)
        --StatLevel;
    return true;
}

void TGDBroker::WaitFor(std::initializer_list<uint16_t> StatAr) {
    const uint16_t level = StatLevel;
    const std::vector<uint16_t> awaited(StatAr);
    auto done = [&] {
        // A nested input that has pushed its own level can pass through an awaited status; the
        // level test keeps this wait from ending until that level is popped.
        return StatLevel == level &&
               (Status == StatAborted || std::find(awaited.begin(), awaited.end(), Status) != awaited.end());
    };
    if (!WaitEvents(done))
        throw EGdbWaitHang("WaitFor: no message is pending and no event loop runs, so the input "
                           "status can never change");
}

void TGDBroker::ModifyCursor() {
    for (TGDView* v : GDV)
        if (!v->CTRIsPrinter && v->CTR)
            v->CTR->SetCursor(GDBCursor);
}

} // namespace tarvo
