/*
 * Tests the map window's grids, clipboard items, centring, scale and pointer commands on a real
 * window showing the surroundings of world point 1000, 2000. Commands that wait for a map point
 * are fed from a script: Post fills Pending, the replaced Pump hook posts one QueuedEvent at a
 * time while the broker is not idle, and the Queue receiver hands the front event to the broker.
 * The events must therefore be queued before the input starts to wait. Dialogs are replaced by
 * windows with fixed answers, registered with ShellWindows.
 */
#include "MapWindowFixture.h"

#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Text.h" // TextCtx
#include "foundation/SIGLIB_Transf.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "raster/qt/Olupa.h" // GDM_MOUSETOPOINT
#include "shell/app/MpChild.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <deque>
#include <numbers>

namespace tarvo::test {
namespace {

using platform::MessageBus;

// A source whose search offers a numbered point wherever it looks.
class TNumberedPoints : public TGDSource {
public:
    TNumberedPoints() : TGDSource("Qyd") {}
    // Returns the searched point itself as the one hit, so the hit has no offset from the point
    // asked for. The list is made on the first search and cleared on later ones, so hits do not
    // pile up.
    int32_t FindNearest(const TDPoint& p, uint16_t, double, const platform::TShiftState&) override {
        if (!BlObj)
            BlObj = std::make_unique<TBlizkeGds>();
        BlObj->Clear();
        TBlizObj b;
        b.o.Source = GdsHandle();
        b.o.Data.P[0] = p;
        // The second point is left undefined, so the hit carries a single position.
        b.o.Data.P[1] = UndefDPoint;
        THledRec h;
        h.aHledPar = 2;
        BlObj->AddBlizObj(b, h);
        return 1;
    }
    void SelObjVertData(const TBlizObj&, const THledRec&, TSelObjVert_2& v, TGDSource*) override { v.StatQ |= 2; }
};

// The coordinate-entry dialog answering a fixed point; the scale picker and the address search
// answering fixed values.
class TFixedPointEntry : public TPointEntryWindow {
public:
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    // The point is written whatever Ok says; Ok is only the answer returned.
    bool Execute(TDPoint& p) override {
        p = Point;
        return Ok;
    }
    TDPoint Point;
    bool Ok = true;
};
class TFixedScale : public TViewScaleWindow {
public:
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    // The parameter works both ways: it is read as the proposed scale before it is overwritten
    // with the answer. With 2000 passed in and Answer 500, Asked ends as 2000 and the caller gets
    // 500.
    bool ExecViewScale(int32_t& scale) override {
        Asked = scale;
        scale = Answer;
        return true;
    }
    int32_t Asked = 0, Answer = 0;
};
class TFixedAddress : public TAddressSearchWindow {
public:
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    bool Execute(const TDPoint& reference, TDPoint& found) override {
        Reference = reference;
        found = Found;
        return true;
    }
    TDPoint Reference, Found;
};

constexpr uint32_t QueuedEvent = 0x7F01;

// SetUp, TearDown and the four data members form one event feeder, and the hook and receiver both
// capture this, so neither may outlive the fixture.
class MapWindowGridTest : public MapWindowFixture {
protected:
    void SetUp() override {
        MapWindowFixture::SetUp();
        // While an input runs, each round of its wait posts the next queued event behind what is
        // pending already, and the event goes to the broker when its turn comes (the handling of an
        // event pumps messages, so the next one waits for it to end).
        Queue = MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg != QueuedEvent || Pending.empty())
                return;
            // Taken off the queue before the call, so whatever runs inside RegisterMessage finds
            // only the later events in Pending.
            const TEventRec e = Pending.front();
            Pending.pop_front();
            Broker().RegisterMessage(e.ev, e.evx, e.evy, e.evShift, e.evButton, e.evP, e.evSender, 0);
            // Cleared only after RegisterMessage has returned; until then the hook does nothing,
            // even when the handling pumps messages.
            InFlight = false;
        });
        SavedLoop = platform::EventLoop();
        // The whole set is reset first, so Pump is the one hook this fixture supplies.
        platform::EventLoop() = {};
        platform::EventLoop().Pump = [this] {
            // An idle broker is fed nothing, so events queued ahead of a command stay in Pending
            // until its input runs.
            if (Broker().Status == StatIdle || InFlight)
                return;
            if (Pending.empty()) {
                // Counts rounds in a row that find the queue empty. Setting the broker idle lets
                // the wait end, so a test that queued too little fails instead of hanging.
                if (++Starved > 1000) { // an input that waits for more than the test gives it
                    ADD_FAILURE() << "the input waits for events that were not queued";
                    Broker().Status = StatIdle;
                }
                return;
            }
            Starved = 0;
            // Set together with the post, so further rounds before the receiver runs do not post a
            // second message for the same front event.
            InFlight = true;
            MessageBus().Post(Queue, QueuedEvent);
        };
    }
    void TearDown() override {
        // The hook goes first because it posts to Queue, then the receiver, and the base teardown
        // comes last.
        platform::EventLoop() = SavedLoop;
        MessageBus().Unregister(Queue);
        MapWindowFixture::TearDown();
    }
    platform::TEventLoopHooks SavedLoop;
    TMpChildF& Window() {
        Shown();
        TMpChildF& w = NewWindow();
        // A square of 200 world units centred on 1000, 2000; the points clicked in the tests lie
        // inside it.
        w.GDV()->SubView({900, 1900, 1100, 2100});
        return w;
    }
    // A view event queued for a running input, at the world point p of view v.
    void Post(uint16_t ev, TGDView& v, const TDPoint& p, platform::TShiftState shift = {platform::ssLeft}) {
        const TDPoint c = TransformDP(v.WorldToCan, p);
        TEventRec e;
        e.ev = ev;
        // Pixels are whole numbers, too coarse for a point such as 1012.3456, so the exact world
        // point travels beside them in evP.
        e.evx = int32_t(std::lround(c.X));
        e.evy = int32_t(std::lround(c.Y));
        e.evP = p;
        e.evShift = shift;
        // Right wins when the shift state holds both buttons, and a state with neither counts as
        // left.
        e.evButton = shift.Contains(platform::ssRight) ? platform::mbRight : platform::mbLeft;
        e.evSender = &v;
        Pending.push_back(e);
    }
    static TDPoint Step(const TGDSpomEl* grid) {
        // The spacing is read from the scale terms of the grid element's transformation, A11 for x
        // and A22 for y.
        const T2DTransf tr = grid->EList()->ED()->E()->TR();
        return {tr.A11, tr.A22};
    }
    static TDPoint Centre(const TGDView& v) {
        const TDRect c = v.DClipRect();
        // The middle is taken on the canvas and mapped back to the world, so the result follows
        // pans and scale changes alike.
        return TransformDP(v.CanToWorld, {(c.X1 + c.X2) / 2, (c.Y1 + c.Y2) / 2});
    }
    static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

    std::deque<TEventRec> Pending;
    platform::TReceiverId Queue = 0;
    // True from the post of a QueuedEvent until its handling has ended.
    bool InFlight = false;
    int Starved = 0;
};

// The step follows the sheet size in proportion: 1000 gives 500 by 625, and 2000 gives 1000 by
// 1250. A size of 700 has no sheet grid, so the element goes and the view's pointer to it must be
// cleared as well.
TEST_F(MapWindowGridTest, SheetGridIsKeptWhileItsSheetSizeStays) {
    TMpChildF& w = Window();
    w.SetKrovKlad(1000);
    ASSERT_NE(w.FKrovGrid, nullptr);
    EXPECT_EQ(Step(w.FKrovGrid), (TDPoint{500, 625}));
    EXPECT_EQ(w.FMerKlad, 1000);
    EXPECT_TRUE(w.FJeKrovKlad);
    EXPECT_EQ(w.GDV()->KrokKladu, w.FKrovGrid);
    const TGDSpomEl* first = w.FKrovGrid;
    w.SetKrovKlad(1000);
    EXPECT_EQ(w.FKrovGrid, first) << "the same sheet size keeps the element";

    w.SetKrovKlad(2000);
    EXPECT_EQ(Step(w.FKrovGrid), (TDPoint{1000, 1250}));
    w.SetKrovKlad(700);
    EXPECT_EQ(w.FKrovGrid, nullptr);
    EXPECT_FALSE(w.FJeKrovKlad);
    EXPECT_EQ(w.GDV()->KrokKladu, nullptr);
}

// The argument picks a kind of crosses and is not a size: 3 gives a step of 100 with FMerKriz at
// 1000, and 0 takes the crosses away.
TEST_F(MapWindowGridTest, CrossesAndTheirSnap) {
    TMpChildF& w = Window();
    w.SetKrovKriz(3);
    ASSERT_NE(w.FKrovKriz, nullptr);
    EXPECT_EQ(Step(w.FKrovKriz), (TDPoint{100, 100}));
    EXPECT_EQ(w.FMerKriz, 1000);
    EXPECT_EQ(w.GDV()->KrokKrizku, w.FKrovKriz);

    TBlizkeGds& found = *Disp().BlizkeGlob;
    const uint16_t snap = Disp().HledGlob.HledPar;
    found.Clear();
    // The point is 3 and 2 units from the node, about 3.6 in all, and so within the radius of 5.
    w.UchytGrid({1003, 2002}, 5);
    ASSERT_GE(found.nBlizObj, 1);
    const TDPoint node = found.BlizkeObj[0].o.Data.P[0];
    EXPECT_EQ(node, (TDPoint{1000, 2000}));
    EXPECT_EQ(Disp().HledGlob.HledPar, snap) << "the search state comes back";
    // Emptied by hand, so a hit left from the call before cannot pass for a new one.
    found.Clear();
    // The nearest node is 40 units off on both axes, about 56.6 away.
    w.UchytGrid({1040, 2040}, 5);
    EXPECT_EQ(found.nBlizObj, 0) << "no cross within the radius";

    w.SetKrovKriz(0);
    EXPECT_EQ(w.FKrovKriz, nullptr);
    EXPECT_EQ(w.FMerKriz, 0);
    found.Clear();
    w.UchytGrid({1003, 2002}, 5);
    EXPECT_EQ(found.nBlizObj, 0);
}

TEST_F(MapWindowGridTest, DistanceAndDirectionsToTheClipboard) {
    TMpChildF& w = Window();
    TGDView& v = *w.GDV();
    Broker().AddGDS(Broker().InsertComponent(std::make_unique<TNumberedPoints>()));
    Drain();
    TextCtx().XYFormatDesc.DecSep = u',';
    // Both clicks are queued before the item is triggered, because its input takes them from
    // Pending while it waits. The marker text shows whether the item wrote to the clipboard at
    // all.
    auto measure = [&](const char* item, const TDPoint& a, const TDPoint& b) {
        QGuiApplication::clipboard()->setText("untouched");
        Post(GDM_MOUSEDOWN, v, a);
        Post(GDM_MOUSEDOWN, v, b);
        w.Item(item)->trigger();
        Drain();
        return Clipboard();
    };
    // 12.3456 units come out rounded to three decimals, with the comma set above.
    EXPECT_EQ(measure("pmDelkaDoSchranky", {1000, 2000}, {1012.3456, 2000}), "12,346");
    EXPECT_EQ(measure("pmSmerDoSchranky", {1000, 2000}, {1010, 2000}), "0,0000");
    // The direction along +x reads 0 and along +y reads 300, three quarters of a circle of 400, so
    // values grow from +x towards -y.
    EXPECT_EQ(measure("Smrdoschrnky1", {1000, 2000}, {1000, 2010}), "300,0000");

    QGuiApplication::clipboard()->setText("untouched");
    TEventRec esc;
    esc.ev = GDM_KEYDOWN;
    esc.evx = 27; // the key travels as the event's x
    esc.evSender = &v;
    Pending.push_back(esc);
    w.Item("pmDelkaDoSchranky")->trigger();
    Drain();
    EXPECT_EQ(Clipboard(), "untouched") << "a cancelled input copies nothing";
}

TEST_F(MapWindowGridTest, ViewToClipboardIsAPictureOfTheView) {
    TMpChildF& w = Window();
    // Emptied first, so the size checks cannot pass on an image that was already there.
    QGuiApplication::clipboard()->clear();
    w.Item("mnDoSchranky")->trigger();
    const QImage shot = QGuiApplication::clipboard()->image();
    EXPECT_EQ(shot.width(), w.Control().ClientWidth());
    EXPECT_EQ(shot.height(), w.Control().ClientHeight());
    EXPECT_FALSE(w.GDV()->ForClipBoard);
}

TEST_F(MapWindowGridTest, CentreScaleAndAddressItems) {
    TMpChildF& w = Window();
    TGDView& v = *w.GDV();
    EXPECT_FALSE(w.Item("pmHledejAdresniBod")->isEnabled());

    // The factory wraps this raw pointer in a unique_ptr, so it may run only once for the object:
    // a second run would give it two owners. The test keeps the pointer without owning it.
    auto* entry = new TFixedPointEntry;
    entry->Point = {1050, 2030};
    ShellWindows().Register(TWinClass::TFVlozXY, [entry] { return std::unique_ptr<TShellWindow>(entry); });
    w.StredClick();
    EXPECT_NEAR(Centre(v).X, 1050, 0.5);
    EXPECT_NEAR(Centre(v).Y, 2030, 0.5);

    v.SetScale(1.0 / 2000);
    w.Item("pmMeritko")->trigger();
    EXPECT_NEAR(1 / v.FQScale, 2000, 1e-6) << "without a scale picker nothing changes";

    auto* scale = new TFixedScale;
    scale->Answer = 500;
    ShellWindows().Register(TWinClass::TFViewScale, [scale] { return std::unique_ptr<TShellWindow>(scale); });
    v.SetScale(1.0 / 2000);
    // The item asks for a map point as well as a scale; the clicked point becomes the new centre.
    Post(GDM_MOUSEDOWN, v, {1010, 2010});
    w.Item("pmMeritko")->trigger();
    Drain();
    EXPECT_EQ(scale->Asked, 2000);
    EXPECT_NEAR(1 / v.FQScale, 500, 1e-6);
    EXPECT_NEAR(Centre(v).X, 1010, 0.5);
    EXPECT_NEAR(Centre(v).Y, 2010, 0.5);

    auto* address = new TFixedAddress;
    address->Found = {1080, 1990};
    ShellWindows().Register(TWinClass::TFHledAdr,
                            [address] { return std::unique_ptr<TShellWindow>(address); });
    v.SetScale(1.0 / 5000);
    w.HledAdrBod_();
    // Centre is read after the view has jumped to the found point, so the wide tolerance has to
    // cover that move too.
    EXPECT_NEAR(address->Reference.X, Centre(v).X, 400) << "the view's centre as the reference";
    EXPECT_NEAR(1 / v.FQScale, 1000, 1e-6) << "a view smaller than 1:1250 shows the point at 1:1000";
    EXPECT_NEAR(Centre(v).X, 1080, 0.5);
    EXPECT_NEAR(Centre(v).Y, 1990, 0.5);
    v.SetScale(1.0 / 500);
    w.HledAdrBod_();
    EXPECT_NEAR(1 / v.FQScale, 500, 1e-6) << "a larger scale stays";
}

TEST_F(MapWindowGridTest, RectangleZoomOfTheViewCommand) {
    TMpChildF& w = Window();
    TGDView& v = *w.GDV();
    // The command is only posted here and starts inside Drain, when the three events are already
    // waiting.
    MessageBus().Post(MainPom().Receiver(), GDM_VIEWCMD, 0, int64_t{CmdNo(TViewCmd::fnOkno)});
    // Press and release give the first corner and the next press the opposite one. The middle of
    // 950 to 1000 is 975, and of 1950 to 2000 it is 1975.
    Post(GDM_MOUSEDOWN, v, {950, 1950});
    Post(GDM_MOUSEUP, v, {950, 1950});
    Post(GDM_MOUSEDOWN, v, {1000, 2000});
    Drain();
    EXPECT_NEAR(Centre(v).X, 975, 1);
    EXPECT_NEAR(Centre(v).Y, 1975, 1);
    EXPECT_LT(1 / v.FQScale, 1000) << "zoomed into the rectangle";
}

TEST_F(MapWindowGridTest, PointerGoesToTheTargetOrTheViewsCentre) {
    TMpChildF& w = Window();
    TGDView& v = *w.GDV();
    auto pointer = [&](const TDPoint& target) {
        Disp().PointerTarget = target;
        MessageBus().Send(w.Receiver(), GDM_MOUSETOPOINT);
        EXPECT_EQ(Broker().RedrawBlocked(), 0);
        // The target is a whole pixel, so mapping it back to the world misses the point slightly;
        // hence the tolerances in PixelQ.
        const platform::TPoint at = *w.Control().LastPointerTarget();
        return TransformDP(v.CanToWorld, {double(at.X), double(at.Y)});
    };
    const TDPoint inside = pointer({1020, 1980});
    EXPECT_NEAR(inside.X, 1020, 2 * v.PixelQ);
    EXPECT_NEAR(inside.Y, 1980, 2 * v.PixelQ);
    const TDPoint outside = pointer({5000, 5000});
    const TDRect& lim = v.ReferLimitsIn;
    EXPECT_NEAR(outside.X, (lim.X1 + lim.X2) / 2, 2 * v.PixelQ);
    EXPECT_NEAR(outside.Y, (lim.Y1 + lim.Y2) / 2, 2 * v.PixelQ);
}

TEST_F(MapWindowGridTest, PointerToTargetOfAWindowFreedMeanwhileStops) {
    TMpChildF& w = Window();
    constexpr uint16_t FreeIt = 0x7F32;
    const platform::TReceiverId freer = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == FreeIt)
            delete &w;
    });
    // Posted and not sent, so it waits in the queue until the pointer command pumps messages.
    MessageBus().Post(freer, FreeIt, 0);
    Disp().PointerTarget = {1020, 1980};
    // The receiver id is read before the window dies; after this call w is a dangling reference
    // and must not be used. The redraw block has to be released all the same.
    MessageBus().Send(w.Receiver(), GDM_MOUSETOPOINT); // its pump frees the window
    EXPECT_EQ(Broker().RedrawBlocked(), 0);
    MessageBus().Unregister(freer);
}

} // namespace
} // namespace tarvo::test
