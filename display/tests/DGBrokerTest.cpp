#include "display/DGBroker.h"
#include "display/DgContext.h"

#include "DisplayFakes.h"
#include "FakeFontLib.h"
#include "TestShell.h"
#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "display/DgData_SelDef.h"
#include "foundation/DLibType.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

using TPan = std::pair<int32_t, int32_t>;

class BrokerTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBus().Reset();
        SetTickSource([this] { return ++tick; });
        ResetDLibType();
        DGBrokerStartup();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<TTestMainWindow>(*broker);
    }
    void TearDown() override {
        sources.clear();
        views.clear();
        main.reset();
        broker.reset();
        MessageBus().Reset();
        SetTickSource(nullptr);
    }

    TFakeView& AddView(bool form = true, bool printer = false) {
        controls.push_back(std::make_unique<TFakeControl>(form));
        views.push_back(std::make_unique<TFakeView>(controls.back().get(), printer));
        broker->AddGDV(views.back().get());
        return *views.back();
    }
    TFakeSource& AddSource(const std::string& type = "Qyd") {
        sources.push_back(CreateDS<TFakeSource>(broker.get(), type));
        return *sources.back();
    }
    TFakeControl& Control(const TFakeView& v) { return *static_cast<TFakeControl*>(v.CTR); }

    void Send(uint16_t code, int32_t x, int32_t y, TShiftState shift, TGDView* sender,
              TMouseButton button = mbLeft) {
        broker->RegisterMessage(code, x, y, shift, button, {x * 1.0, y * 1.0}, sender, 0);
    }
    // Drains what is queued, then forgets the main window's record.
    void Settle() {
        MessageBus().processPendingMessages();
        main->Messages.clear();
        main->Events.clear();
    }

    uint32_t tick = 1000;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    std::vector<std::unique_ptr<TFakeControl>> controls;
    std::vector<std::unique_ptr<TFakeView>> views;
    std::vector<std::unique_ptr<TFakeSource>> sources;
};

const TShiftState ShiftLeft{ssShift, ssLeft};

// Map drag

TEST_F(BrokerTest, DragPansOnlyPastTwoPixelsManhattan) {
    struct Case {
        TShiftState press, held;
        int32_t x, y;
        bool pans;
    };
    const Case cases[] = {
        {ShiftLeft, ShiftLeft, 12, 10, false},  // D = 2
        {ShiftLeft, ShiftLeft, 11, 11, false},  // D = 2
        {ShiftLeft, ShiftLeft, 12, 11, true},   // D = 3
        {ShiftLeft, ShiftLeft, 9, 8, true},     // D = 3, negative offsets
        {{ssMiddle}, {ssMiddle}, 10, 14, true}, // middle button drags too
    };
    for (const Case& c : cases) {
        views.clear();
        TFakeView& v = AddView();
        v.DrawState = DsPainted;
        broker->GDBCursor = 5;
        Settle();

        Send(GDM_MOUSEDOWN, 10, 10, c.press, &v);
        EXPECT_EQ(broker->Status, StatDragging);
        EXPECT_EQ(Control(v).Cursor, crMapDrag);
        Send(GDM_MOUSEMOVE, c.x, c.y, c.held, &v);
        Send(GDM_MOUSEUP, c.x, c.y, {}, &v);

        const std::vector<TPan> expected =
            c.pans ? std::vector<TPan>{{c.x - 10, c.y - 10}} : std::vector<TPan>{};
        EXPECT_EQ(v.TempPans, expected) << c.x << "," << c.y;
        EXPECT_EQ(v.Pans, expected) << c.x << "," << c.y;
        EXPECT_EQ(v.DrawState, c.pans ? DsMustRedraw : DsPainted);
        EXPECT_EQ(broker->Status, StatIdle);
        EXPECT_EQ(broker->GDBCursor, 5);
        EXPECT_EQ(Control(v).Cursor, 5);
        EXPECT_EQ(Control(v).Captures, (std::vector<bool>{true, false}));
        EXPECT_EQ(main->Count(GDM_EVENT), 0u) << "the drag is the broker's own";
    }
}

TEST_F(BrokerTest, DragMoveWithoutButtonOrWhileDrawingShowsNothing) {
    TFakeView& v = AddView();
    Send(GDM_MOUSEDOWN, 10, 10, ShiftLeft, &v);
    Send(GDM_MOUSEMOVE, 30, 10, {ssShift}, &v);
    v.DrawState = DsDrawing;
    Send(GDM_MOUSEMOVE, 30, 10, ShiftLeft, &v);
    EXPECT_TRUE(v.TempPans.empty());
}

TEST_F(BrokerTest, DragMoveHidesVisibleArrow) {
    TFakeView& v = AddView();
    v.pomSipka->SetVisible(true);
    v.pomSipka->timer.Enabled = true;
    Send(GDM_MOUSEDOWN, 10, 10, ShiftLeft, &v);
    Send(GDM_MOUSEMOVE, 20, 10, ShiftLeft, &v);
    EXPECT_FALSE(v.pomSipka->timer.Enabled);
    EXPECT_EQ(v.Arrow()->Hidden, 1);
}

TEST_F(BrokerTest, StaleDragMoveIsDropped) {
    TFakeView& v = AddView();
    Send(GDM_MOUSEDOWN, 10, 10, ShiftLeft, &v);
    // A newer move arrives while the first one processes pending messages.
    TReceiverId pump = MessageBus().Register([&](TMessage&) { Send(GDM_MOUSEMOVE, 30, 10, ShiftLeft, &v); });
    MessageBus().Post(pump, 1);
    Send(GDM_MOUSEMOVE, 20, 10, ShiftLeft, &v);
    EXPECT_EQ(v.TempPans, (std::vector<TPan>{{20, 0}}));
    EXPECT_EQ(broker->Events[3].evx, 30);
}

TEST_F(BrokerTest, DragEndRestoresStatusWhenPanFails) {
    TFakeView& v = AddView();
    v.PanFails = true;
    Send(GDM_MOUSEDOWN, 10, 10, ShiftLeft, &v);
    EXPECT_THROW(Send(GDM_MOUSEUP, 30, 10, {}, &v), std::runtime_error);
    EXPECT_EQ(broker->Status, StatIdle);
}

TEST_F(BrokerTest, DoubleClicks) {
    TFakeView& v = AddView();
    int dblClicks = 0;
    v.OldOnDblClick = [&](TViewControl* sender) {
        EXPECT_EQ(sender, v.CTR);
        ++dblClicks;
    };
    v.PresentToCan = T2DTransfScale(2, 4);
    Settle();

    Send(GDM_MOUSEDOWN, 8, 12, {ssMiddle, ssDouble}, &v, mbMiddle);
    EXPECT_EQ(broker->Status, StatIdle) << "a middle double click starts no drag";
    EXPECT_EQ(dblClicks, 0);

    Send(GDM_MOUSEDOWN, 8, 12, {ssLeft, ssDouble, ssCtrl}, &v);
    EXPECT_EQ(dblClicks, 1);
    EXPECT_EQ(v.PresentPoint, (TDPoint{4, 3}));
    EXPECT_EQ(main->Count(GDM_EVENT), 2u) << "both presses go on to the main window";
}

// Active view and redraw aborts

TEST_F(BrokerTest, PressOnInactiveViewWhileAnotherDrawsIsSwallowed) {
    TFakeView& a = AddView();
    TFakeView& b = AddView();
    int handled = 0;
    broker->HandleMessage = [&](TEventRec&) { ++handled; };
    b.DrawState = DsDrawing;
    Settle();

    Send(GDM_MOUSEDOWN, 1, 1, {ssLeft}, &a);
    EXPECT_EQ(broker->GDVA(), &b);
    EXPECT_EQ(main->Count(GDM_EVENT), 0u);
    EXPECT_EQ(handled, 0);

    Send(GDM_MOUSEDOWN, 1, 1, {ssLeft}, &b);
    EXPECT_EQ(main->Count(GDM_EVENT), 1u) << "a press on the drawing view itself goes on";

    b.DrawState = DsDrawn;
    Send(GDM_MOUSEDOWN, 1, 1, {ssLeft}, &a);
    EXPECT_EQ(broker->GDVA(), &a);
    EXPECT_EQ(main->Count(GDM_EVENT), 2u);
    EXPECT_EQ(handled, 2);
}

TEST_F(BrokerTest, EscStopsAllRedrawsRightPressOnlyTheActiveOne) {
    TFakeView& a = AddView();
    TFakeView& b = AddView();
    TFakeView& c = AddView();
    TFakeSource& source = AddSource();
    a.DrawState = DsDrawing;
    b.DrawState = DsMustRedraw;
    c.DrawState = DsDrawing; // c is active

    Send(GDM_MOUSEDOWN, 1, 1, {ssRight}, &c, mbRight);
    EXPECT_EQ(c.DrawState, DsAborted);
    EXPECT_TRUE(c.KeyAbort);
    EXPECT_EQ(a.DrawState, DsDrawing);
    EXPECT_FALSE(a.KeyAbort);
    EXPECT_FALSE(b.KeyAbort);
    EXPECT_EQ(source.Aborts, 0);

    // Esc also stops what the sources asked of servers.
    broker->RegisterMessage(GDM_KEYDOWN, 27, 0, {}, mbLeft, {}, &c, 0);
    for (TFakeView* v : {&a, &b, &c})
        EXPECT_TRUE(v->KeyAbort);
    EXPECT_EQ(a.DrawState, DsDrawing);
    EXPECT_EQ(b.DrawState, DsAborted);
    EXPECT_EQ(source.Aborts, 1);
}

// Routing by status

TEST_F(BrokerTest, ModalStatusesKeepEventsFromTheMainWindow) {
    TFakeView& v = AddView();
    struct Case {
        uint16_t status;
        bool toMain;
    };
    const Case cases[] = {{3, false}, {4, false}, {5, false}, {0, true}, {6, true}, {0x8888, true}};
    for (const Case& c : cases) {
        Settle();
        int handled = 0;
        broker->Status = c.status;
        broker->HandleMessage = [&](TEventRec&) { ++handled; };
        Send(GDM_MOUSEMOVE, 3, 4, {}, &v);
        Send(GDM_CLICK, 0, 0, {}, &v);
        broker->RegisterMessage(GDM_KEYDOWN, 13, 0, {}, mbLeft, {}, &v, 0);
        broker->RegisterMessage(GDM_WHEEL, 3, 4, {}, mbLeft, {}, &v, 120);
        broker->RegisterMessage(GDM_FINISH, 0, 0, {}, mbLeft, {}, nullptr, 0);
        EXPECT_EQ(handled, 5) << c.status;
        EXPECT_EQ(main->Count(GDM_EVENT), c.toMain ? 5u : 0u) << c.status;
    }
}

TEST_F(BrokerTest, MainWindowAndHandlerShareTheRecord) {
    TFakeView& v = AddView();
    std::vector<std::string> order;
    broker->WatchMessage = [&](TEventRec& e) {
        order.push_back("watch");
        e.Key = 7;
    };
    main->OnEvent = [&](TEventRec& e) {
        order.push_back("main" + std::to_string(e.Key));
        e.evP = {1, 2};
    };
    TEventRec seen;
    broker->HandleMessage = [&](TEventRec& e) {
        order.push_back("handler");
        seen = e;
    };
    Send(GDM_MOUSEMOVE, 3, 4, {}, &v);
    EXPECT_EQ(order, (std::vector<std::string>{"watch", "main7", "handler"}));
    EXPECT_EQ(seen.evP, (TDPoint{1, 2}));
    EXPECT_EQ(seen.evXY, (TPoint{1003, 2004})) << "screen position through the view's control";
    EXPECT_EQ(seen.evSender, &v);
    EXPECT_EQ(seen.evBroker, broker.get());
    EXPECT_EQ(seen.evTime, tick);
}

TEST_F(BrokerTest, FillsTheRecordByEventCode) {
    TFakeView& v = AddView();
    broker->RegisterMessage(GDM_MOUSEMOVE, 3, 4, {}, mbLeft, {7, 8}, &v, 0);
    broker->RegisterMessage(GDM_KEYDOWN, 65, 0, {ssCtrl}, mbRight, {0, 0}, &v, 0);
    const TEventRec& e = broker->Events[0];
    EXPECT_EQ(e.Key, 65);
    EXPECT_EQ(e.evShift, TShiftState{ssCtrl});
    EXPECT_EQ(e.evP, (TDPoint{7, 8})) << "a key event leaves the position of the last move";
    EXPECT_EQ(e.evButton, mbLeft);

    struct Case {
        TShiftState shift;
        int32_t key;
    };
    for (const Case& c : {Case{{ssLeft}, 13}, Case{{ssRight}, 3}, Case{{ssLeft, ssShift}, 0}}) {
        broker->RegisterMessage(GDM_DIGBUTTON, 150, -250, c.shift, mbLeft, {5, 6}, nullptr, 0);
        EXPECT_EQ(broker->Events[0].Key, c.key);
        EXPECT_EQ(broker->Events[0].digXY, (TDPoint{1.5, -2.5}));
        EXPECT_EQ(broker->Events[0].evP_id, (TDPoint{5, 6}));
    }
}

TEST_F(BrokerTest, ClosingViewDropsEvents) {
    TFakeView& v = AddView();
    int watched = 0;
    broker->WatchMessage = [&](TEventRec&) { ++watched; };
    broker->CanAcceptEvent = 1;
    Send(GDM_MOUSEMOVE, 3, 4, {}, &v);
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(broker->Events[0].ev, 0);
    EXPECT_EQ(main->Count(GDM_EVENT), 0u);
}

// Status stack

TEST_F(BrokerTest, StatusStackHoldsTwentyLevels) {
    for (int i = 1; i <= GdbStackSize; ++i) {
        broker->Status = static_cast<uint16_t>(100 + i);
        ASSERT_TRUE(broker->PUSHStatus()) << i;
    }
    broker->Status = 7;
    EXPECT_FALSE(broker->PUSHStatus());
    EXPECT_EQ(broker->StatLevel, GdbStackSize);
    EXPECT_TRUE(broker->POPStatus());
    EXPECT_EQ(broker->Status, 120) << "the 21st push stored nothing";
}

TEST_F(BrokerTest, PopRestoresWhatPushSaved) {
    TFakeView& v = AddView();
    int outer = 0;
    broker->Status = 3;
    broker->HandleMessage = [&](TEventRec&) { ++outer; };
    broker->GDBCursor = 4;
    broker->KrStat = {kr_LzeStorno, kr_LzeZpet};
    ASSERT_TRUE(broker->PUSHStatus());
    broker->Status = 8;
    broker->HandleMessage = nullptr;
    broker->GDBCursor = 9;
    broker->KrStat = {};

    EXPECT_TRUE(broker->POPStatus());
    EXPECT_EQ(broker->Status, 3);
    EXPECT_EQ(broker->GDBCursor, 4);
    EXPECT_EQ(Control(v).Cursor, 4);
    EXPECT_EQ(broker->KrStat, (TKrStat{kr_LzeStorno, kr_LzeZpet}));
    ASSERT_TRUE(broker->HandleMessage);
    broker->HandleMessage(broker->Events[0]);
    EXPECT_EQ(outer, 1);

    broker->Status = 8;
    broker->GDBCursor = 9;
    EXPECT_TRUE(broker->POPStatus()) << "an empty stack changes nothing";
    EXPECT_EQ(broker->Status, 8);
    EXPECT_EQ(broker->GDBCursor, 9);
    EXPECT_TRUE(broker->HandleMessage);
    EXPECT_EQ(broker->StatLevel, 0);
}

TEST_F(BrokerTest, PopKeepsAbortedStatus) {
    broker->Status = 3;
    broker->PUSHStatus();
    broker->Status = StatAborted;
    broker->POPStatus();
    EXPECT_EQ(broker->Status, StatAborted);
}

// Runs one step of a script per pump of the bus; running out of steps fails instead of hanging.
class TScriptPump {
public:
    explicit TScriptPump(std::vector<std::function<void()>> steps) : FSteps(std::move(steps)) {
        platform::EventLoop().Pump = [this] {
            if (FNext >= FSteps.size())
                throw std::runtime_error("script exhausted");
            FSteps[FNext++]();
        };
    }
    ~TScriptPump() { platform::EventLoop() = {}; }
    size_t Done() const { return FNext; }

private:
    std::vector<std::function<void()>> FSteps;
    size_t FNext = 0;
};

TEST_F(BrokerTest, WaitForKeepsWaitingWhileANestedInputHasPushed) {
    TScriptPump pump({
        [&] { broker->Status = 4; },
        [&] { // a nested input pushes and passes through both awaited values
            broker->PUSHStatus();
            broker->Status = 5;
        },
        [&] { broker->Status = 0; },
        [&] { broker->POPStatus(); }, // back at the outer level, with the 4 it saved
        [&] { broker->Status = 5; },
    });
    std::optional<uint16_t> result = ModalPointInput(*broker, 3, {kr_LzeStorno}, nullptr, 6);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(pump.Done(), 5u);
    EXPECT_EQ(broker->StatLevel, 0);
    EXPECT_EQ(broker->Status, StatIdle);
}

TEST_F(BrokerTest, WaitForEndsOnAbortOnceBackAtItsLevel) {
    TScriptPump pump({
        [&] {
            broker->PUSHStatus();
            broker->Status = StatAborted;
        },
        [&] { broker->POPStatus(); },
    });
    broker->Status = 3;
    broker->WaitFor({0, 5});
    EXPECT_EQ(pump.Done(), 2u);
    EXPECT_EQ(broker->Status, StatAborted);
}

TEST_F(BrokerTest, WaitForWithoutAnyEventSourceRaises) {
    broker->Status = 3;
    EXPECT_THROW(broker->WaitFor({0, 5}), EGdbWaitHang);
    EXPECT_THROW(ModalPointInput(*broker, 3, {}, nullptr, 0), EGdbWaitHang);
    EXPECT_EQ(broker->StatLevel, 0) << "the failed input gave its level back";
}

// The shell's point input, driven through input events.

TEST_F(BrokerTest, ModalPointInputThroughEvents) {
    TFakeView& v = AddView();
    broker->Status = StatIdle;
    broker->GDBCursor = 2;
    Settle();

    std::vector<uint16_t> seen;
    auto handler = [&](TEventRec& e) {
        seen.push_back(e.ev);
        if (e.ev == GDM_MOUSEDOWN)
            broker->Status = 5;
        if (e.ev == GDM_KEYDOWN && e.Key == 27)
            broker->Status = 0;
    };
    TReceiverId user = MessageBus().Register([&](TMessage& m) {
        if (m.Msg == 1)
            Send(GDM_MOUSEMOVE, 5, 5, {}, &v);
        else
            Send(GDM_MOUSEDOWN, 5, 5, {ssLeft}, &v);
    });
    MessageBus().Post(user, 1);
    MessageBus().Post(user, 2);

    EXPECT_EQ(ModalPointInput(*broker, 3, {kr_LzeStorno}, handler, 6), 5);
    EXPECT_EQ(seen, (std::vector<uint16_t>{GDM_MOUSEMOVE, GDM_MOUSEDOWN}));
    EXPECT_EQ(main->Count(GDM_EVENT), 0u) << "status 3 keeps the events from the main window";
    EXPECT_EQ(broker->Status, StatIdle);
    EXPECT_EQ(Control(v).Cursor, 2);
    EXPECT_FALSE(broker->HandleMessage);
}

TEST_F(BrokerTest, ModalPointInputRefusals) {
    broker->Drawing = true;
    EXPECT_EQ(ModalPointInput(*broker, 3, {}, nullptr, 6), std::nullopt) << "refused while drawing";
    broker->Drawing = false;
    broker->SetRedrawBlocked(1);
    EXPECT_EQ(ModalPointInput(*broker, 3, {}, nullptr, 6), std::nullopt) << "refused while blocked";
    broker->ClearRedrawBlocked();
    for (int i = 0; i < GdbStackSize; ++i)
        broker->PUSHStatus();
    EXPECT_EQ(ModalPointInput(*broker, 3, {}, nullptr, 6), std::nullopt) << "refused with a full stack";
    EXPECT_EQ(broker->Status, StatIdle);
}

TEST_F(BrokerTest, AbortedInputAbortsTheInputAroundIt) {
    TScriptPump pump({[&] { broker->Status = StatAborted; }});
    broker->Status = 3; // an outer input is waiting
    EXPECT_EQ(ModalPointInput(*broker, 4, {}, nullptr, 6), StatAborted);
    EXPECT_EQ(broker->Status, StatAborted);
}

// Sources and views

TEST_F(BrokerTest, SourceJoinsEveryViewWithANewNumber) {
    TFakeView& a = AddView();
    TFakeView& b = AddView();
    Settle();
    ASSERT_EQ(broker->GDS_L.size(), 1u) << "the animated source registers itself";
    EXPECT_EQ(broker->GDS_L[0], static_cast<TGDSource*>(broker->GDSAnim.get()));
    EXPECT_EQ(broker->GDSAnim->ID_REG(), 1);

    TFakeSource& s = AddSource();
    EXPECT_EQ(s.ID_REG(), 2);
    EXPECT_EQ(s.BRO(), broker.get());
    EXPECT_EQ(s.AP, broker->AP);
    EXPECT_EQ(s.ADesc, broker->ADescB);
    for (TFakeView* v : {&a, &b})
        EXPECT_EQ(v->Sources().back(), &s);
    MessageBus().processPendingMessages();
    EXPECT_EQ(main->WParams(GDM_GDSADDED), (std::vector<int64_t>{1}));
    EXPECT_EQ(std::any_cast<TGDSource*>(main->Messages.back().LParam), &s);

    broker->DelGDS(&s, false);
    broker->DelGDS(&s, false);
    MessageBus().processPendingMessages();
    EXPECT_EQ(main->WParams(GDM_GDSADDED), (std::vector<int64_t>{1, 0})) << "0 only when it was registered";
    EXPECT_EQ(a.Param(&s), nullptr);
    EXPECT_EQ(b.Param(&s), nullptr);

    broker->AddGDS(&s);
    EXPECT_EQ(s.ID_REG(), 3) << "numbers are never reused";
}

TEST_F(BrokerTest, BrokerFreesOnlyTheSourcesItOwns) {
    bool ownedGone = false, foreignGone = false;
    TGDSource* owned = broker->InsertComponent(CreateDS<TFakeSource>(broker.get(), "Qyd", &ownedGone));
    auto foreign = CreateDS<TFakeSource>(broker.get(), "Qyd", &foreignGone);
    broker->QueryCloseAll();
    EXPECT_EQ(static_cast<TFakeSource*>(owned)->CloseQueries, 1);
    EXPECT_EQ(foreign->CloseQueries, 0) << "its owner asks it";
    broker->DelGDS(owned, true);
    broker->DelGDS(foreign.get(), true);
    EXPECT_TRUE(ownedGone);
    EXPECT_EQ(foreign->CloseQueries, 0);
    EXPECT_FALSE(foreignGone);
    EXPECT_EQ(broker->IndexOf(foreign.get()), -1);
}

// A source that refuses its close (its edits could not be kept) stays registered, in its views and owned;
// the end of the program hears of it and asks no source after it (an end it cannot hold asks them all),
// and the next close that it allows frees it.
TEST_F(BrokerTest, ARefusedCloseLeavesTheSourceAsItWas) {
    TFakeView& v = AddView();
    bool gone = false;
    auto* refusing = static_cast<TFakeSource*>(
        broker->InsertComponent(CreateDS<TFakeSource>(broker.get(), "Shp", &gone)));
    TGDSource* other = broker->InsertComponent(CreateDS<TFakeSource>(broker.get(), "Qyd"));
    Settle();
    refusing->RefuseClose = true;
    EXPECT_FALSE(broker->QueryCloseAll());
    EXPECT_EQ(static_cast<TFakeSource*>(other)->CloseQueries, 0) << "the asking ends at the refusal";
    EXPECT_FALSE(broker->QueryCloseAll(true));
    EXPECT_EQ(static_cast<TFakeSource*>(other)->CloseQueries, 1) << "every source asked";
    EXPECT_FALSE(broker->DelGDS(refusing, true));
    EXPECT_FALSE(gone);
    EXPECT_GE(broker->IndexOf(refusing), 0);
    EXPECT_NE(v.Param(refusing), nullptr);
    refusing->RefuseClose = false;
    EXPECT_TRUE(broker->QueryCloseAll());
    EXPECT_EQ(static_cast<TFakeSource*>(other)->CloseQueries, 2);
    EXPECT_TRUE(broker->DelGDS(refusing, true));
    EXPECT_TRUE(gone);
    EXPECT_EQ(broker->IndexOf(refusing), -1);
}

TEST_F(BrokerTest, FreedSourceLeavesTheBrokerAndItsViews) {
    TFakeView& v = AddView();
    auto s = CreateDS<TFakeSource>(broker.get());
    TGDSource* raw = s.get();
    Settle();
    s.reset();
    EXPECT_EQ(broker->IndexOf(raw), -1);
    EXPECT_EQ(v.Param(raw), nullptr);
    MessageBus().processPendingMessages();
    EXPECT_EQ(main->WParams(GDM_GDSADDED), (std::vector<int64_t>{0}));
}

TEST_F(BrokerTest, AddedViewGetsSourcesCursorsAndBecomesActive) {
    broker->CerneOkno = true;
    broker->SetViewTreeEnabled(true);
    Disp().GdbHilitePens = {3, 9};
    TFakeSource& s1 = AddSource();
    TFakeSource& s2 = AddSource();
    Settle();

    TFakeView& form = AddView(true);
    EXPECT_EQ(form.FBRO, broker.get());
    EXPECT_EQ(form.Sources(), (std::vector<TGDSource*>{broker->GDSAnim.get(), &s1, &s2}));
    EXPECT_TRUE(form.FCerneOkno);
    EXPECT_EQ(form.Hilite_Pen, 3);
    EXPECT_EQ(form.Hilite_New, 9);
    EXPECT_TRUE(form.ViewTree && form.pomcur && form.pomSipka);
    EXPECT_EQ(form.Arrow()->ResName, "SIPKAV");
    EXPECT_EQ(form.Filled, 1);
    EXPECT_EQ(broker->GDVA(), &form);
    MessageBus().processPendingMessages();
    EXPECT_EQ(main->Count(GDM_ACTIVEVIEW), 1u);
    EXPECT_EQ(std::any_cast<TGDView*>(main->Messages.back().LParam), &form);

    TFakeView& box = AddView(false);
    EXPECT_FALSE(box.ViewTree || box.pomcur);
    EXPECT_TRUE(box.pomSipka);

    TFakeView& printer = AddView(false, true);
    EXPECT_FALSE(printer.FCerneOkno) << "print targets are always white";
    EXPECT_FALSE(printer.ViewTree || printer.pomcur || printer.pomSipka);
    EXPECT_EQ(printer.Filled, 0);
    EXPECT_EQ(printer.Sources().size(), 3u);
}

TEST_F(BrokerTest, SetGDVAPostsOnChangeAndBringsFormsToFront) {
    TFakeView& white = AddView(true);
    TFakeView& black = AddView(false);
    black.FCerneOkno = true;
    Settle();
    int fronts = Control(white).Fronts;

    broker->SetGDVA(&white);
    broker->SetGDVA(&white);
    EXPECT_EQ(Control(white).Fronts, fronts + 2) << "brought to front even when unchanged";
    broker->SetGDVA(&black);
    EXPECT_EQ(Disp().GlobDrawModes.XorPenMode, pmXor);
    EXPECT_EQ(Control(black).Fronts, 0) << "a paint box is not a form";
    MessageBus().processPendingMessages();
    EXPECT_EQ(main->Count(GDM_ACTIVEVIEW), 2u);
}

TEST_F(BrokerTest, GlobalDrawModes) {
    SetGlobDrawModes(true);
    EXPECT_EQ(Disp().GlobDrawModes.KontrastColor, 0xFFFFFFu);
    EXPECT_EQ(Disp().GlobDrawModes.TextBkColor, 0u);
    EXPECT_EQ(Disp().GlobDrawModes.XorPenMode, pmXor);
    EXPECT_EQ(Disp().GlobDrawModes.InvXorPenMode, pmNotXor);
    EXPECT_EQ(Disp().GlobDrawModes.SelPenMode, pmXor);
    SetGlobDrawModes(false);
    EXPECT_EQ(Disp().GlobDrawModes.KontrastColor, 0u);
    EXPECT_EQ(Disp().GlobDrawModes.TextBkColor, 0xFFFFFFu);
    EXPECT_EQ(Disp().GlobDrawModes.XorPenMode, pmNotXor);
    EXPECT_EQ(Disp().GlobDrawModes.InvXorPenMode, pmXor);
    EXPECT_EQ(Disp().GlobDrawModes.SelPenMode, pmCopy);
}

TEST_F(BrokerTest, DestroyedViewLeavesTheBroker) {
    TFakeView& a = AddView();
    AddView();
    broker->SetRedrawBlocked(3);
    broker->CanAcceptEvent = 2;
    views.pop_back();
    EXPECT_EQ(broker->GDV, (std::vector<TGDView*>{&a}));
    EXPECT_EQ(broker->GDVA(), nullptr);
    EXPECT_EQ(broker->RedrawBlocked(), 3);
    views.clear();
    EXPECT_EQ(broker->RedrawBlocked(), 0) << "the last view clears the block";
    EXPECT_EQ(broker->CanAcceptEvent, 0);
}

TEST_F(BrokerTest, DestroyedBrokerIsForgotten) {
    TFakeView& v = AddView();
    TFakeSource& s = AddSource();
    broker.reset();
    EXPECT_EQ(v.FBRO, nullptr);
    EXPECT_TRUE(v.GDSV.empty()) << "the view dropped its sources";
    EXPECT_EQ(s.BRO(), nullptr);
}

TEST_F(BrokerTest, IndexOfAndFindSourceNameSearchFromTheEnd) {
    TFakeSource& a = AddSource();
    TFakeSource& b = AddSource();
    a.SetSourceName("C:\\Data\\Mapa.qyd");
    b.SetSourceName("c:\\data\\MAPA.QYD");
    broker->AddGDS(&a); // registered twice
    EXPECT_EQ(broker->IndexOf(&a), 3);
    EXPECT_EQ(broker->FindSourceName("C:\\DATA\\mapa.qyd"), 3);
    EXPECT_EQ(broker->FindSourceName("other"), -1);
    broker->DelGDS(&a, false);
    EXPECT_EQ(broker->IndexOf(&a), 2) << "the first entry leaves";
}

// Redraw control

TEST_F(BrokerTest, RedrawBlockNeverNegative) {
    broker->DecRedrawBlocked();
    EXPECT_EQ(broker->RedrawBlocked(), 0);
    broker->IncRedrawBlocked();
    broker->IncRedrawBlocked();
    broker->DecRedrawBlocked();
    EXPECT_EQ(broker->RedrawBlocked(), 1);
    broker->SetRedrawBlocked(-5);
    EXPECT_EQ(broker->RedrawBlocked(), 0);
    broker->SetRedrawBlocked(1000);
    broker->ClearRedrawBlocked();
    EXPECT_EQ(broker->RedrawBlocked(), 0);
}

TEST_F(BrokerTest, CyclicRedrawByDrawState) {
    TFakeView& a = AddView();
    TFakeView& b = AddView();
    TFakeView& c = AddView();
    a.DrawState = DsMustRedraw;
    b.DrawState = DsDrawn;
    c.DrawState = DsPainted;
    for (TFakeView* v : {&a, &b, &c})
        v->Invalidated = 0; // each was invalidated when it got its background
    broker->CyclicReDraw();
    EXPECT_EQ(std::make_tuple(a.Invalidated, a.Painted), std::make_tuple(1, 0));
    EXPECT_EQ(std::make_tuple(b.Invalidated, b.Painted), std::make_tuple(0, 1));
    EXPECT_EQ(std::make_tuple(c.Invalidated, c.Painted), std::make_tuple(0, 0));
    EXPECT_FALSE(b.PaintedBySender);

    c.FRotation = 1;
    c.FFitAll = true;
    broker->ClearFitAll();
    broker->ClearRotation(true);
    EXPECT_EQ(c.FRotation, 0);
    EXPECT_FALSE(c.FFitAll);
    EXPECT_EQ(c.DrawState, DsMustRedraw);
}

TEST_F(BrokerTest, CursorGoesToScreenViewsAndTimerStartsOff) {
    TFakeView& v = AddView();
    EXPECT_FALSE(broker->TIM.Enabled);
    broker->GDBCursor = 12;
    broker->TIM.OnTimer();
    EXPECT_EQ(Control(v).Cursor, 12);
    EXPECT_EQ(broker->TIM.Interval, 25500u);
}

// Visibility and aggregates

TEST_F(BrokerTest, VisibilityAcrossViews) {
    TFakeView& a = AddView();
    TFakeView& b = AddView();
    TFakeSource& plain = AddSource("Qyd");
    TFakeSource& edit = AddSource("Qyd edit");
    TFakeSource& kept = AddSource("Dgn");
    kept.DSFlag |= DsfKeepHidden;
    b.DelGDS(&plain);

    EXPECT_TRUE(broker->DS_SetAllGdvVisible(plain.ID_REG(), false)) << "a holds it";
    EXPECT_FALSE(broker->DS_SetAllGdvVisible(99, false));
    broker->DS_SetAllGdvVisible(edit.ID_REG(), false);
    broker->DS_SetAllGdvVisible(kept.ID_REG(), false);
    a.DrawState = b.DrawState = DsPainted;

    broker->Test1GdsVisible();
    EXPECT_FALSE(a.Param(&plain)->Stat & GdsvHidden);
    EXPECT_TRUE(a.Param(&edit)->Stat & GdsvHidden);
    EXPECT_TRUE(b.Param(&kept)->Stat & GdsvHidden);
    EXPECT_EQ(a.DrawState, DsMustRedraw);

    a.DrawState = DsPainted;
    broker->Test1GdsVisible();
    EXPECT_EQ(a.DrawState, DsPainted) << "nothing changed, no redraw";
}

TEST_F(BrokerTest, TestIsPossibleAsksVisibleSourcesOfTheActiveView) {
    TFakeView& v = AddView();
    TFakeSource& s = AddSource();
    s.PossiblePar = 4;
    EXPECT_TRUE(broker->TestIsPossible(4));
    EXPECT_FALSE(broker->TestIsPossible(5));
    v.DS_SetVisible(s.ID_REG(), false);
    EXPECT_FALSE(broker->TestIsPossible(4));
}

TEST_F(BrokerTest, SelectionAggregates) {
    TFakeSource& a = AddSource();
    TFakeSource& b = AddSource();
    Settle();
    EXPECT_FALSE(broker->IsSelection());
    EXPECT_FALSE(broker->ClearSelection());
    MessageBus().processPendingMessages();
    EXPECT_EQ(main->Count(GDM_SELCLEARED), 0u);

    a.Selected = 2;
    b.Selected = 3;
    a.SelLength = 1.5;
    b.SelLength = 2.25;
    EXPECT_TRUE(broker->IsSelection());
    EXPECT_EQ(broker->CountSelection(), 5);
    EXPECT_DOUBLE_EQ(broker->LengthSelectObj(), 3.75);
    EXPECT_TRUE(broker->ClearSelection());
    EXPECT_EQ(b.Selected, 0) << "every source is asked";
    MessageBus().processPendingMessages();
    EXPECT_EQ(main->Count(GDM_SELCLEARED), 1u);

    broker->ViewParamChanged();
    EXPECT_EQ(a.ParamChanges + b.ParamChanges, 2);
}

TEST_F(BrokerTest, ExtentsOverSources) {
    EXPECT_TRUE(IsDRectEmpty(broker->GetExtents())) << "the animated source has no extent";
    TFakeSource& a = AddSource();
    TFakeSource& b = AddSource();
    TFakeSource& skipped = AddSource();
    TFakeSource& empty = AddSource();
    a.Extent = {10, 20, 30, 40};
    b.Extent = {-5, 25, 12, 60};
    skipped.Extent = {-1000, -1000, 1000, 1000};
    skipped.DSFlag |= DsfNoExtent;
    empty.Extent = {500, 500, 500, 900}; // X2 not above X1
    TDRect e = broker->GetExtents();
    EXPECT_EQ(std::make_tuple(e.X1, e.Y1, e.X2, e.Y2), std::make_tuple(-5.0, 20.0, 30.0, 60.0));
}

// Cursors and overlays

TEST_F(BrokerTest, PomCurForwarding) {
    TFakeView& v = AddView();
    broker->SetPomCur(2, false);
    EXPECT_TRUE(v.PomCurCalls.empty()) << "2 is already the broker's cursor";
    broker->SetPomCur(2, true);
    broker->SetPomCur(5, false);
    EXPECT_EQ(v.PomCurCalls, (std::vector<std::pair<int32_t, bool>>{{2, true}, {5, false}}));

    int hints = 0;
    SetCancelHintHandler([&] { ++hints; });
    v.Ops.clear();
    LibTypeCtx().HledTypZakl |= 0x2000;
    broker->ShowPomCur();
    EXPECT_TRUE(v.Ops.empty()) << "blocked while the symbol tool is shown";
    LibTypeCtx().HledTypZakl &= ~0x2000;

    v.ShowFails = true;
    EXPECT_THROW(broker->ShowPomCur(), std::runtime_error);
    EXPECT_FALSE(broker->ShowingPomCur) << "cleared also on failure";
    v.ShowFails = false;
    broker->ShowPomCur();
    EXPECT_EQ(hints, 2);
    EXPECT_TRUE(v.ShowingDuringShow);
    EXPECT_FALSE(broker->ShowingPomCur);

    EXPECT_FALSE(broker->HidePomCur());
    v.PomCurShown = true;
    EXPECT_TRUE(broker->HidePomCur_());
    EXPECT_EQ(hints, 3) << "HidePomCur_ leaves the hint";
    SetCancelHintHandler(nullptr);
}

TEST_F(BrokerTest, MainWindowIgnoresEventsWhileAuxiliaryCursorsDraw) {
    TFakeView& v = AddView();
    int dispatched = 0;
    main->OnEvent = [&](TEventRec&) { ++dispatched; };
    v.Ops.clear();
    broker->ShowingPomCur = true;
    Send(GDM_MOUSEMOVE, 1, 1, {}, &v);
    broker->ShowingPomCur = false;
    Send(GDM_MOUSEMOVE, 1, 1, {}, &v);
    EXPECT_EQ(main->Count(GDM_EVENT), 2u);
    EXPECT_EQ(dispatched, 1);
}

TEST_F(BrokerTest, GpsSymbolAndArrow) {
    TFakeView& v = AddView();
    const auto* bmp = reinterpret_cast<const TBitmap*>(&v); // any address serves as a bitmap
    broker->StartSymGps(bmp, -15, -32, 0xFFFFFF, {100, 200});
    EXPECT_EQ(broker->SymGPS.bmp, bmp);
    EXPECT_EQ(broker->SymGPS.dx, -15);
    EXPECT_EQ(broker->SymGPS.dy, -32);
    EXPECT_EQ(v.Painted, 1);
    broker->SetSymGpsXY({100, 200});
    EXPECT_EQ(v.Painted, 1) << "an unchanged point paints nothing";
    broker->SetSymGpsXY({101, 200});
    EXPECT_EQ(v.Painted, 2);
    EXPECT_EQ(broker->SymGpsXY(), (TDPoint{101, 200}));

    v.Ops.clear();
    broker->StartSymBmp(bmp, 0, 0, 0, {7, 8});
    broker->StartSymBmp(nullptr, 0, 0, 0, {7, 8});
    EXPECT_EQ(v.Ops, (std::vector<std::string>{"ShowPomSipka", "HidePomSipka"}));
    ASSERT_EQ(v.Moves.size(), 1u);
    EXPECT_EQ(v.Moves[0].second, (TDPoint{7, 8}));

    broker->SetMalujtectky(true);
    EXPECT_TRUE(v.Tecky);
    Disp().GdbHilitePens = {11, 12};
    broker->SetEditPen();
    EXPECT_EQ(std::make_tuple(v.Hilite_Pen, v.Hilite_New), std::make_tuple(uint8_t{11}, uint8_t{12}));
}

// View trees

TEST_F(BrokerTest, ElementUnderEditInViewTrees) {
    TFakeView& v = AddView(true);
    EXPECT_EQ(v.ViewTree, nullptr) << "trees only when enabled";
    broker->SetViewTreeEnabled(true);
    TFakeView& t = AddView(true);
    TFakeView& off = AddView(true);
    off.ViewTree->Disabled = true;

    struct Case {
        int32_t gds, elem, expected;
    };
    const Case cases[] = {
        {1, 5, 0x1000005},
        {-1, 5, -1},
        {3, 0xFFFFFF, 0x3FFFFFF},
        {256, 1, -1},       // unchanged from before
        {2, 0x1000000, -1}, // unchanged
        {0, 0, 0},
        {255, 7, static_cast<int32_t>(0xFF000007u)},
    };
    for (const Case& c : cases) {
        t.ViewTree->EdElID = -1;
        broker->EdElViewTree(c.gds, c.elem);
        EXPECT_EQ(t.ViewTree->EdElID, c.expected) << c.gds << " " << c.elem;
        EXPECT_EQ(off.ViewTree->EdElID, -1);
    }
}

TEST_F(BrokerTest, UpdateViewTreeInsertsAndDeletesBoxes) {
    broker->SetViewTreeEnabled(true);
    TFakeView& t = AddView(true);
    TFakeSource& s = AddSource(); // index 1, after the animated source
    TFakeSource stranger;

    broker->UpdateViewTree(0, &s, {1, 2, 3, 4}, 9);
    broker->UpdateViewTree(0, &s, {5, 6, 7, 8}, 10);
    broker->UpdateViewTree(0, &stranger, {1, 2, 3, 4}, 11);
    auto entries = t.Tree()->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, 0x1000009);
    EXPECT_TRUE(EqualLRect(entries[0].second, TLRect{100, 200, 300, 400}));

    broker->UpdateViewTree(1, &s, {1, 2, 3, 4}, 9);
    entries = t.Tree()->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].first, 0x100000A);

    broker->SetViewTreeEnabled(false);
    broker->UpdateViewTree(0, &s, {1, 2, 3, 4}, 9);
    EXPECT_EQ(t.Tree()->Entries().size(), 1u);
}

// Unit start-up

TEST_F(BrokerTest, StartupBindsCacheOutputAndCreatesFinder) {
    ASSERT_TRUE(Disp().BlizkeGlob);
    TRecordingCanvas can;
    TPoint pts[2];
    int32_t counts[1] = {2};
    EXPECT_TRUE(Disp().CashPolyPolyline(can, pts, counts, 1));
    can.Refuse = true;
    EXPECT_FALSE(Disp().CashPolyPolygon(can, pts, counts, 1)) << "the device's answer is passed on";
    ASSERT_EQ(can.Calls.size(), 2u);
    EXPECT_EQ(can.Calls[0].Op, TCanvasOp::PolyPolyline);
    EXPECT_EQ(can.Calls[1].Op, TCanvasOp::PolyPolygon);
    EXPECT_GE(PracPoleKapacita(), 8000) << "the broker enlarged the shared work arrays";
    EXPECT_EQ(broker->AP, PracPoleBodu());
    EXPECT_EQ(broker->PomC_ID, 2);
    EXPECT_DOUBLE_EQ(broker->ElementaryUnit, 0.001);
    ASSERT_TRUE(broker->W_BlObj);
}

TEST(GDSource, TypeTextAndAnimatedSource) {
    MessageBus().Reset();
    TFakeSource pom("pom");
    TFakeSource raster("Bitmap");
    EXPECT_TRUE(pom.DSFlag & DsfEditPom);
    EXPECT_FALSE(raster.DSFlag & DsfEditPom);
    EXPECT_EQ(pom.BRO(), nullptr) << "a source without a broker owner is not registered";
    TGDAnimatedSource anim;
    EXPECT_EQ(anim.SourceType(), "Edit Anim");
    EXPECT_EQ(anim.DSFlag, DsfEditPom | 0x0003);
    EXPECT_TRUE(anim.XorMod);
    const TDRect none = anim.GetExtents();
    EXPECT_LT(none.X2, none.X1) << "nothing shown, no extent";
    EXPECT_FALSE(anim.TestSourceName("x"));
}

} // namespace

namespace {

// Every member of the display context back at its start value, and the start-up's own bindings made.
void ExpectFreshContext() {
    const TDisplayContext& d = Disp();
    EXPECT_EQ(d.HledGlob.HledPar, THledGlob().HledPar);
    EXPECT_EQ(d.ShellSettings.PickRadius, TShellSettings().PickRadius);
    EXPECT_EQ(d.GdbHilitePens.Pen, 7);
    EXPECT_EQ(d.GlobDrawModes.XorPenMode, TGlobDrawModes().XorPenMode);
    EXPECT_EQ(d.AnimColor, 0xC0C0C0u);
    EXPECT_EQ(d.MarkColors[7], 0);
    EXPECT_EQ(d.SpomGlob, nullptr);
    EXPECT_EQ(d.InfObjWindow, nullptr);
    EXPECT_EQ(d.ShellStatusText, nullptr);
    EXPECT_FALSE(d.MapWindowOf);
    EXPECT_FALSE(d.DgxHooks.SaveFailed);
    EXPECT_FALSE(d.WebBrow08Factory);
    EXPECT_EQ(GdsFontLib(), nullptr);
    EXPECT_EQ(d.Pictures.Decodes(), 0);
    EXPECT_FALSE(d.CashWide.Active);
    EXPECT_TRUE(d.CashPolyPolyline);
    EXPECT_TRUE(d.CashPolyPolygon);
    EXPECT_TRUE(d.CashHatchFill);
    ASSERT_TRUE(d.BlizkeGlob);
    EXPECT_EQ(d.BlizkeGlob->nBlizObj, 0);
    EXPECT_TRUE(SharedDefM() && SharedDefD());
}

} // namespace

TEST(DisplayContext, TheStartUpStartsAfreshAndTwiceIsOnce) {
    DGBrokerStartup();
    ExpectFreshContext();
    TDisplayContext& d = Disp();
    d.HledGlob.HledPar = 5;
    d.ShellSettings.PickRadius = 99;
    d.GdbHilitePens = {3, 4};
    d.AnimColor = 1;
    d.MarkColors[7] = 9;
    d.MapWindowOf = [](const TGDView&) { return nullptr; };
    d.DgxHooks.SaveFailed = [](const std::string&) {};
    d.CashWide = {true, 3};
    SetGdsFontLib(std::make_unique<test::TFakeFontLib>());
    DGBrokerStartup();
    ExpectFreshContext();
    DGBrokerStartup();
    ExpectFreshContext();
}
