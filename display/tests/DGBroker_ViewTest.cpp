/*
 * Drives a view through the event slots of a fake control and checks what comes out in the view's
 * own fields, in the broker and in the main window's record of events and messages. The fixture
 * builds one broker and one main window per test, and views and sources are then added through
 * that broker, so a source reaches the views already there. Posted messages stay on the message
 * bus until a test pumps it, which is how the tests tell posting from sending. The bus, the tick
 * source and the device capabilities are shared by the whole process, so they are reset around
 * each test. Tests that need no broker build a view or a source directly on the stack.
 */
#include "display/DGBroker_View.h"
#include "display/DgContext.h"

#include "DisplayFakes.h"
#include "TestShell.h"
#include "display/DGBroker.h"
#include "display/DgData.h"
#include "foundation/DLibType.h"
#include "foundation/JxDevInf.h"
#include "platform/DeviceCaps.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// An inch is 0.0254 m, so 96 pixels per inch make about 3779.5 pixels per metre.
constexpr double PixelsPerMetre96 = 96 / 0.0254;

// A source that records what views ask of it.
class TViewSource : public TFakeSource {
public:
    using TFakeSource::TFakeSource;
    bool TestDrawing() override { return Drawable; }
    // Keeps the argument for the test to check and answers with the preset VarDraw, whatever was
    // asked. Callers look at bit 0 of the answer: 1 counts as drawn, 2 does not.
    int32_t VarDrawTyp(TGDView*, int32_t co) override {
        VarDrawAsked.push_back(co);
        return VarDraw;
    }
    void SetVarDraw(TGDView*) override { ++VarDrawSet; }
    void AddGdv(TGDView* v) override { Added.push_back(v); }
    void DelGdv(TGDView* v) override { Dropped.push_back(v); }
    // Ends up in the low byte of a parameter's Vaha_1, below the type weight: 100 and 7 give 100 *
    // 256 + 7 = 25607.
    uint8_t VahaSourceType2() override { return Weight2; }

    bool Drawable = true;
    int32_t VarDraw = 1;
    uint8_t Weight2 = 0;
    int VarDrawSet = 0;
    std::vector<int32_t> VarDrawAsked;
    std::vector<TGDView*> Added, Dropped;
};

// A real view whose cursors exist, to see that the view forwards to them.
class TCursorView : public TGDView {
public:
    using TGDView::TGDView;
    // A virtual call made inside the TGDView constructor would not reach this override. The view
    // therefore has to ask for its cursors after it is fully built, and the cursor test relies on
    // that.
    std::unique_ptr<TGdViewPomCur> NewPomCur() override { return std::make_unique<TFakePomCur>(this); }
    std::unique_ptr<TGdViewPomCur1> NewPomSipka(const std::string& jm) override {
        return std::make_unique<TFakeArrow>(this, jm);
    }
};

class TScreenCaps : public TDeviceCaps {
public:
    explicit TScreenCaps(int32_t ppi) : Ppi(ppi) {}
    // Both axes share one resolution. Colour depth is 24, which differs from the 32 of the
    // headless screen, so a test can tell which source was read. Any other index gives 0.
    int32_t GetDeviceCaps(int32_t index) const override {
        return index == LOGPIXELSX || index == LOGPIXELSY ? Ppi : index == BITSPIXEL ? 24 : 0;
    }
    int32_t Ppi;
};

// An old handler of any slot: it logs its name. Slots still holding one were not taken over.
struct TOld {
    // Not owned. The fixture declares its log before its controls, so the log is destroyed after
    // the handlers that point to it.
    std::vector<std::string>* Log;
    std::string Name;
    // Takes any argument list, so one type fits slots of every signature. Arguments are ignored,
    // so reference parameters such as handled, key or canClose pass through unchanged.
    template <class... A> void operator()(A&&...) const { Log->push_back(Name); }
};

void InstallOld(TViewControl& c, std::vector<std::string>& log, const std::string& who) {
    // Each handler gets its own copy of the built name, for example "old:Down", so who need not
    // outlive this call.
    auto old = [&](const char* slot) { return TOld{&log, who + ":" + slot}; };
    c.OnPaint = old("Paint");
    c.OnResize = old("Resize");
    c.OnClick = old("Click");
    c.OnDblClick = old("DblClick");
    c.OnMouseEnter = old("Enter");
    c.OnMouseLeave = old("Leave");
    c.OnMouseMove = old("Move");
    c.OnMouseDown = old("Down");
    c.OnMouseUp = old("Up");
    c.OnMouseWheel = old("Wheel");
    c.OnKeyDown = old("KeyDown");
    c.OnKeyUp = old("KeyUp");
    c.OnDestroy = old("Destroy");
    c.OnCloseQuery = old("CloseQuery");
}

// One letter per slot in the order of InstallOld: K kept, T taken over, C cleared.
template <class F> char SlotState(const F& f) {
    // Must come first: an empty std::function reports void as its target type and would otherwise
    // be read as T.
    if (!f)
        return 'C';
    // Compares only the type of the stored handler, not its name, so K means some TOld is in the
    // slot.
    return f.target_type() == typeid(TOld) ? 'K' : 'T';
}

std::string Slots(const TViewControl& c) {
    // The position of each letter matters: the expected strings in EventsTakenOverAndGivenBack are
    // written in this order, 14 letters each.
    return {SlotState(c.OnPaint),      SlotState(c.OnResize),     SlotState(c.OnClick),
            SlotState(c.OnDblClick),   SlotState(c.OnMouseEnter), SlotState(c.OnMouseLeave),
            SlotState(c.OnMouseMove),  SlotState(c.OnMouseDown),  SlotState(c.OnMouseUp),
            SlotState(c.OnMouseWheel), SlotState(c.OnKeyDown),    SlotState(c.OnKeyUp),
            SlotState(c.OnDestroy),    SlotState(c.OnCloseQuery)};
}

// Compares all six coefficients. They are used as x' = A10 + A11*x + A12*y and y' = A20 + A21*x +
// A22*y.
void ExpectTransf(const T2DTransf& t, const T2DTransf& e, const char* what) {
    EXPECT_NEAR(t.A10, e.A10, 1e-9) << what;
    EXPECT_NEAR(t.A11, e.A11, 1e-9) << what;
    EXPECT_NEAR(t.A12, e.A12, 1e-9) << what;
    EXPECT_NEAR(t.A20, e.A20, 1e-9) << what;
    EXPECT_NEAR(t.A21, e.A21, 1e-9) << what;
    EXPECT_NEAR(t.A22, e.A22, 1e-9) << what;
}

// Owns everything a test creates. Helpers return references that stay valid when more items are
// added, because the vectors hold pointers and not the objects themselves.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBus().Reset();
        // Time moves only when it is read: the first read gives 1001, and no two reads are equal,
        // so results do not depend on the speed of the machine.
        SetTickSource([this] { return ++tick; });
        ResetDLibType();
        DGBrokerStartup();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<TTestMainWindow>(*broker);
        // Events go to the same log as the old handlers' names, so a test can check which of the
        // two came first.
        main->OnEvent = [this](TEventRec& e) { log.push_back("ev" + std::to_string(e.ev)); };
    }
    // Takes things down from the users to the used: sources while their views and the broker still
    // exist, then views, then the main window, which was built on the broker, and the broker last.
    // The controls are left to the fixture's own destruction, since a dying view still writes the
    // old handlers back into its control.
    void TearDown() override {
        sources.clear();
        views.clear();
        main.reset();
        broker.reset();
        MessageBus().Reset();
        // The installed function captures this fixture and must not stay behind once it is gone.
        SetTickSource(nullptr);
        // A test may have installed capabilities that live on its own stack.
        SetBitmapDeviceCaps(nullptr);
    }

    // With form true the control acts as a window, with false as a paint box; the view takes over
    // different slots for each.
    TFakeControl& Control(bool form = true) {
        controls.push_back(std::make_unique<TFakeControl>(form));
        return *controls.back();
    }
    // Registers the new view with the broker, which gives it the animated source as the first
    // entry in its list. The cast back to V holds because the object was made as V just above.
    template <class V = TFakeView> V& AddView(TFakeControl& c) {
        views.push_back(std::make_unique<V>(&c));
        broker->AddGDV(views.back().get());
        return static_cast<V&>(*views.back());
    }
    // Shortcut for tests that never touch the control: it makes a fresh one.
    TFakeView& AddView(bool form = true) { return AddView(Control(form)); }
    // Created through the broker, so views added earlier get a parameter for it, and v.Param(&s)
    // can be used at once.
    TViewSource& AddSource(const std::string& type = "Qyd") {
        sources.push_back(CreateDS<TViewSource>(broker.get(), type));
        return *sources.back();
    }
    // Posted messages reach the main window; then the record starts afresh.
    void Settle() {
        // Pumping comes before clearing. The other way round, messages still waiting from the
        // preparation would be delivered later and counted as results of the tested call.
        MessageBus().processPendingMessages();
        main->Messages.clear();
        main->Events.clear();
        log.clear();
    }
    // Delivers what is waiting but keeps the record, for use after the tested call, where Settle
    // would wipe the result.
    void Drain() { MessageBus().processPendingMessages(); }

    uint32_t tick = 1000;
    std::vector<std::string> log;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    // Controls are never removed during a test, even where views.clear() starts a new case, so
    // each view finds its control alive when it is destroyed.
    std::vector<std::unique_ptr<TFakeControl>> controls;
    std::vector<std::unique_ptr<TGDView>> views;
    std::vector<std::unique_ptr<TViewSource>> sources;
};

// Creation

TEST_F(ViewTest, CreationSetsTheFieldsAndTheTransforms) {
    // This view is never handed to a broker, so all the values below come from the constructor
    // alone and BRO() is null.
    TFakeControl& c = Control();
    TGDView v(&c);

    EXPECT_EQ(v.PrnState, 3);
    EXPECT_EQ(v.VFlag, 0xFFFF);
    EXPECT_EQ(v.VFlag1, 0);
    EXPECT_TRUE(v.GrowBorder && v.DrawAnim);
    EXPECT_FALSE(v.FFitAll || v.ForceScale || v.FRoundScale || v.CTRIsPrinter);
    EXPECT_EQ(v.ParView(), &v);
    EXPECT_EQ(v.BRO(), nullptr);
    EXPECT_EQ(v.DrawState, DsMustRedraw);
    EXPECT_EQ(v.OutDevice, 0);
    EXPECT_DOUBLE_EQ(v.FQScale, 1);
    EXPECT_DOUBLE_EQ(v.FRotation, 0);
    ASSERT_TRUE(v.WinBMP);
    EXPECT_EQ(v.Can, &v.WinBMP->Canvas()) << "the window image stands for the control's canvas";
    EXPECT_EQ(std::make_tuple(v.WinBMP->Width(), v.WinBMP->Height()), std::make_tuple(200, 100));
    EXPECT_EQ(std::make_tuple(v.CBMP()->Width(), v.CBMP()->Height()), std::make_tuple(200, 100));
    EXPECT_EQ(v.BMP1->Width(), 0);
    EXPECT_EQ(v.VClipRect(), (TRect{0, 0, 200, 100}));
    ASSERT_TRUE(v.FHRgn.has_value());
    EXPECT_EQ(*v.FHRgn, v.VClipRect());
    EXPECT_EQ(std::make_tuple(v.DevPar.hPix, v.DevPar.vPix, v.DevPar.BitCol), std::make_tuple(96, 96, 32))
        << "the headless screen";

    const double k = PixelsPerMetre96;
    // The two steps combine into PresentToCan: the axis step turns (x, y) into (-y, x), the unit
    // step multiplies by k, giving (-k*y, k*x).
    ExpectTransf(v.TranAxis, {0, 0, -1, 0, 1, 0}, "TranAxis");
    ExpectTransf(v.TranUnits, {0, k, 0, 0, 0, k}, "TranUnits");
    ExpectTransf(v.PresentToCan, {0, 0, -k, 0, k, 0}, "PresentToCan");
    ExpectTransf(v.WorldToCan, {0, 0, 0, 0, 0, 0}, "WorldToCan is set by navigation");
    // At 96 pixels per inch this is 72 / 96; the next value is the size of one pixel in
    // millimetres, about 0.265.
    EXPECT_DOUBLE_EQ(v.TextPixelKoef, 0.75);
    EXPECT_DOUBLE_EQ(v.PixMM, 25.4 / 96);
    // The clip centre (100, 50) through the inverse of PresentToCan.
    EXPECT_NEAR(v.PresentPoint.X, 50 / k, 1e-12);
    EXPECT_NEAR(v.PresentPoint.Y, -100 / k, 1e-12);
}

// Runs at two resolutions, neither of them the default 96, so a value fixed in the view would
// show. At 120 the text factor is 72 / 120 = 0.6 and a pixel is about 0.212 mm.
TEST_F(ViewTest, DeviceParametersComeFromTheBitmapsScreen) {
    for (int32_t ppi : {120, 72}) {
        TScreenCaps caps(ppi);
        // Has to be installed before the view is built, since the view reads the device in its
        // constructor.
        SetBitmapDeviceCaps(&caps);
        TGDView v(&Control());
        EXPECT_EQ(v.DevPar.vPix, ppi);
        EXPECT_EQ(v.DevPar.BitCol, 24);
        EXPECT_DOUBLE_EQ(v.TranUnits.A11, ppi / 0.0254);
        EXPECT_DOUBLE_EQ(v.TextPixelKoef, 72.0 / ppi);
        EXPECT_DOUBLE_EQ(v.PixMM, 25.4 / ppi);
    }
}

TEST_F(ViewTest, PrintTargetsAndMissingControlsAreRefused) {
    // The casts choose the constructor; a bare nullptr would fit both pointer overloads and not
    // compile.
    EXPECT_THROW(TGDView(static_cast<TGDExport*>(nullptr)), Exception);
    EXPECT_THROW(TGDView(static_cast<TViewControl*>(nullptr)), Exception);
}

// Taking over the control's events

TEST_F(ViewTest, EventsTakenOverAndGivenBack) {
    struct Case {
        const char* name;
        bool form, owner, aligned;
        const char* control; // Paint Resize Click DblClick Enter Leave Move Down Up Wheel KeyDown KeyUp
                             // Destroy CloseQuery
        const char* ownerForm;
    };
    // A form gives up every slot, with DblClick cleared instead of replaced. A paint box gives up
    // only Paint, Click, Move, Down and Up, and also loses DblClick. Enter, Leave, the keys,
    // Destroy and CloseQuery are then taken from its owner form if there is one, and Resize as
    // well when the box is aligned.
    const Case cases[] = {
        {"form", true, false, false, "TTTCTTTTTTTTTT", "KKKKKKKKKKKKKK"},
        {"paint box", false, false, false, "TKTCKKTTTKKKKK", "KKKKKKKKKKKKKK"},
        {"paint box on a form", false, true, false, "TKTCKKTTTKKKKK", "KKKKTTKKKKTTTT"},
        {"aligned paint box", false, true, true, "TKTCKKTTTKKKKK", "KTKKTTKKKKTTTT"},
    };
    for (const Case& c : cases) {
        TFakeControl& ctr = Control(c.form);
        // Made in every case, also when it is not the owner, to show that a form with no tie to
        // the control keeps all its slots.
        TFakeControl& form = Control(true);
        ctr.Owner = c.owner ? &form : nullptr;
        ctr.IsAligned = c.aligned;
        InstallOld(ctr, log, "ctr");
        InstallOld(form, log, "form");
        {
            TGDView v(&ctr);
            EXPECT_EQ(Slots(ctr), c.control) << c.name;
            EXPECT_EQ(Slots(form), c.ownerForm) << c.name;
        }
        // The view's destructor ran at the end of the block above. Even the cleared DblClick slot
        // has its old handler again.
        EXPECT_EQ(Slots(ctr), "KKKKKKKKKKKKKK") << c.name << ": given back";
        EXPECT_EQ(Slots(form), "KKKKKKKKKKKKKK") << c.name << ": given back";
    }
}

TEST_F(ViewTest, OldHandlersAreCalledFirst) {
    TFakeControl& c = Control();
    // Must precede AddView: the view remembers the handlers it finds when it is built and calls
    // those later.
    InstallOld(c, log, "old");
    AddView(c);
    Settle();

    c.OnMouseDown(&c, mbLeft, {ssLeft}, 5, 6);
    uint16_t key = 65;
    c.OnKeyDown(&c, key, {});
    bool handled = false;
    c.OnMouseWheel(&c, {}, 120, {1010, 2010}, handled);
    c.OnClick(&c);
    c.OnMouseUp(&c, mbLeft, {}, 5, 6);
    c.OnMouseMove(&c, {}, 5, 6); // swallowed after the press
    c.OnMouseMove(&c, {}, 7, 6);
    // Each old handler stands directly before the event of the same action. The first old:Move has
    // no event after it: a swallowed move still reaches the old handler, and neither the click nor
    // the release in between ends the swallowing.
    EXPECT_EQ(log, (std::vector<std::string>{"old:Down", "ev1125", "old:KeyDown", "ev1128", "old:Wheel",
                                             "ev1182", "old:Click", "ev1127", "old:Up", "ev1126", "old:Move",
                                             "old:Move", "ev1124"}));
}

TEST_F(ViewTest, ControlGoneKeepsItsHandlersUntouched) {
    TFakeControl& c = Control();
    InstallOld(c, log, "old");
    auto v = std::make_unique<TGDView>(&c);
    // Only the slot is called; the control object itself stays alive, so its slots can still be
    // examined afterwards.
    c.OnDestroy(&c);
    EXPECT_TRUE(v->CTRDestroyed);
    EXPECT_EQ(v->CTR, nullptr);
    v.reset();
    // The slot still holds the handler of a view that no longer exists, so it is only looked at
    // here and not called.
    EXPECT_EQ(SlotState(c.OnPaint), 'T') << "forgotten, not given back";
    EXPECT_EQ(log, (std::vector<std::string>{"old:Destroy"}));
}

// The events the view raises

TEST_F(ViewTest, WheelGivesTheWorldPointUnderThePointer) {
    struct Case {
        const char* name;
        bool oldHandles, activeView;
        bool raised;
    };
    const Case cases[] = {
        {"not handled by the control", false, true, true},
        {"handled by the map window", true, true, false},
        {"no active view", false, false, false},
    };
    for (const Case& c : cases) {
        views.clear();
        TFakeControl& ctr = Control();
        // Set before the view is added, so the view treats it as the old handler and obeys the
        // handled flag it returns.
        ctr.OnMouseWheel = [&](TViewControl*, TShiftState, int32_t, TPoint, bool& h) { h = c.oldHandles; };
        TFakeView& v = AddView(ctr);
        // The two directions are separate fields and must be set together. The inverse here adds
        // (500, 700) to a client pixel.
        v.WorldToCan = T2DTransfShift(-500, -700);
        v.CanToWorld = InvertTransf(v.WorldToCan);
        // Adding the view made one active, so the case without an active view has to take it away.
        if (!c.activeView)
            broker->SetGDVA(nullptr);
        Settle();

        bool handled = false;
        // The wheel gives screen coordinates. The fake control turns (1030, 2040) into client (30,
        // 40), and CanToWorld makes that (530, 740).
        ctr.OnMouseWheel(&ctr, {ssCtrl}, -120, {1030, 2040}, handled);
        // The flag also becomes true when the view raises the event itself, so nobody else handles
        // the same turn of the wheel.
        EXPECT_EQ(handled, c.raised || c.oldHandles) << c.name;
        ASSERT_EQ(main->Events.size(), c.raised ? 1u : 0u) << c.name;
        if (!c.raised)
            continue;
        const TEventRec& e = main->Events[0];
        EXPECT_EQ(e.ev, GDM_WHEEL);
        EXPECT_EQ(e.Key, -120);
        EXPECT_EQ(std::make_tuple(e.evx, e.evy), std::make_tuple(30, 40)) << "client pixels";
        EXPECT_EQ(e.evP, (TDPoint{530, 740}));
        EXPECT_EQ(e.evSender, &v);
        EXPECT_EQ(broker->LMM, (TDPoint{530, 740}));
        EXPECT_EQ(broker->Shift, TShiftState{ssCtrl});
    }
}

TEST_F(ViewTest, KeysReachTheBrokerAndAreConsumed) {
    struct Case {
        bool down;
        uint16_t key;
        uint16_t code; // 0: no event
    };
    // A key that is already 0 was consumed earlier, so it raises no event, yet the broker's Shift
    // is still updated.
    const Case cases[] = {{true, 65, GDM_KEYDOWN}, {false, 27, GDM_KEYUP}, {true, 0, 0}};
    TFakeControl& c = Control();
    AddView(c);
    for (const Case& k : cases) {
        Settle();
        // The slot takes the key by reference and sets it to 0, hence a copy that can be changed.
        uint16_t key = k.key;
        if (k.down)
            c.OnKeyDown(&c, key, {ssAlt});
        else
            c.OnKeyUp(&c, key, {ssAlt});
        EXPECT_EQ(key, 0) << k.key;
        EXPECT_EQ(broker->Shift, TShiftState{ssAlt});
        ASSERT_EQ(main->Events.size(), k.code ? 1u : 0u) << k.key;
        if (k.code) {
            EXPECT_EQ(main->Events[0].ev, k.code);
            EXPECT_EQ(main->Events[0].Key, k.key);
        }
    }
}

TEST_F(ViewTest, MouseDownOnAFormPostsTheViewCommand) {
    for (bool form : {true, false}) {
        views.clear();
        TFakeControl& c = Control(form);
        TFakeView& v = AddView(c);
        // Client (10, 20) becomes world (20, 60). Only this direction is needed, as a press goes
        // from pixels to the world.
        v.CanToWorld = T2DTransfScale(2, 3);
        Settle();

        c.OnMouseDown(&c, mbRight, {ssRight}, 10, 20);
        EXPECT_TRUE(broker->JeDown);
        EXPECT_EQ(broker->Button, mbRight);
        EXPECT_EQ(broker->LMM, (TDPoint{20, 60}));
        EXPECT_EQ(main->Count(GDM_VIEWCMD), 0u) << "posted, not sent";
        Drain();
        // A paint box raises the event below like a form does, but posts no view command.
        ASSERT_EQ(main->Count(GDM_VIEWCMD), form ? 1u : 0u);
        if (form) {
            const auto& m = main->Last(GDM_VIEWCMD);
            EXPECT_EQ(m.WParam, 0);
            // any_cast needs the exact stored type, so the message must carry a TGDView*, not a
            // pointer to the derived fake.
            EXPECT_EQ(std::any_cast<TGDView*>(m.LParam), &v);
        }
        ASSERT_EQ(main->Events.size(), 1u);
        EXPECT_EQ(main->Events[0].evButton, mbRight);
    }
}

TEST_F(ViewTest, MoveAfterAPressIsSwallowedOnce) {
    TFakeControl& c = Control();
    TFakeView& v = AddView(c);
    v.CanToWorld = T2DTransfShift(100, 200);
    c.OnMouseDown(&c, mbLeft, {ssLeft}, 1, 1);
    // Clears the record of the press but leaves JeDown set, and that flag is what swallows the
    // next move.
    Settle();

    c.OnMouseMove(&c, {ssLeft}, 3, 4);
    EXPECT_TRUE(main->Events.empty());
    EXPECT_FALSE(broker->JeDown);
    c.OnMouseMove(&c, {ssLeft}, 5, 6);
    // Only the second move counts: client (5, 6) plus the shift gives world (105, 206), while evXY
    // holds the same point in screen pixels.
    ASSERT_EQ(main->Events.size(), 1u);
    EXPECT_EQ(main->Events[0].ev, GDM_MOUSEMOVE);
    EXPECT_EQ(main->Events[0].evP, (TDPoint{105, 206}));
    EXPECT_EQ(main->Events[0].evButton, mbLeft);
    EXPECT_EQ(main->Events[0].evXY, (TPoint{1005, 2006}));
}

TEST_F(ViewTest, MovesWhileClosingReachNobody) {
    TFakeControl& c = Control();
    InstallOld(c, log, "old");
    AddView(c);
    // Despite its name this is a count of blocks: 0 lets events through, any close in progress
    // makes it greater.
    broker->CanAcceptEvent = 1;
    Settle();
    c.OnMouseMove(&c, {}, 1, 1);
    EXPECT_TRUE(log.empty()) << "not even the old handler";
    EXPECT_TRUE(main->Events.empty());
}

TEST_F(ViewTest, MouseEnterActivatesAndReShowsTheStatusText) {
    const std::string status = "Identifikace";
    Disp().ShellStatusText = &status;
    TFakeControl& a = Control();
    TFakeView& va = AddView(a);
    AddView(Control());
    struct Case {
        uint8_t before, after;
        size_t posts;
    };
    // Entering turns 2 into 0 without a message, keeps 255 and posts the status text again, and
    // leaves 1 alone.
    for (const Case& c : {Case{2, 0, 0}, Case{255, 255, 1}, Case{1, 1, 0}}) {
        broker->ObjIdentifikace = c.before;
        Settle();
        a.OnMouseEnter(&a);
        EXPECT_EQ(broker->ObjIdentifikace, c.after);
        EXPECT_EQ(broker->GDVA(), &va);
        Drain();
        ASSERT_EQ(main->Count(GDM_STATUSTEXT), c.posts);
        if (c.posts) {
            // Compares addresses: the message carries a pointer to the shell's text, not a copy of
            // it.
            EXPECT_EQ(std::any_cast<const std::string*>(main->Last(GDM_STATUSTEXT).LParam), &status);
        }
    }
}

TEST_F(ViewTest, CloseQueryBlocksTheBrokerUnlessRefused) {
    struct Case {
        bool refuse;
        bool blocks;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        views.clear();
        TFakeControl& ctr = Control();
        ctr.OnCloseQuery = [&](TViewControl*, bool& canClose) {
            // The caller below passes false, so the view itself must set the flag to true before
            // it asks the old handler.
            EXPECT_TRUE(canClose) << "true before the old handler";
            canClose = !c.refuse;
        };
        TFakeView& v = AddView(ctr);
        // The broker is shared by both cases and the first one leaves it blocked, so its state is
        // set afresh. Status 3 is just a value that must survive a refused close.
        broker->ClearRedrawBlocked();
        broker->CanAcceptEvent = 0;
        broker->Status = 3;
        broker->TIM.Enabled = true;

        bool canClose = false;
        ctr.OnCloseQuery(&ctr, canClose);
        EXPECT_EQ(canClose, !c.refuse);
        EXPECT_EQ(broker->CanAcceptEvent, c.blocks ? 1 : 0);
        EXPECT_EQ(broker->RedrawBlocked(), c.blocks ? 1 : 0);
        EXPECT_EQ(broker->Status, c.blocks ? StatAborted : 3);
        EXPECT_EQ(v.KeyAbort, c.blocks);
        EXPECT_EQ(broker->TIM.Enabled, !c.blocks);
    }
}

TEST_F(ViewTest, DestroyUndoesTheCloseAndTheLastViewClearsTheBlocks) {
    TFakeControl& a = Control();
    TFakeControl& b = Control();
    AddView(a);
    AddView(b);
    bool canClose = false;
    a.OnCloseQuery(&a, canClose);
    b.OnCloseQuery(&b, canClose);
    // Each accepted close adds one to both counts, so two closing windows give 2 and 2.
    EXPECT_EQ(std::make_tuple(broker->CanAcceptEvent, broker->RedrawBlocked()), std::make_tuple(2, 2));
    a.OnDestroy(&a);
    // Destroying one window takes back only its own share. Status returns to idle even though the
    // other window is still closing.
    EXPECT_EQ(std::make_tuple(broker->CanAcceptEvent, broker->RedrawBlocked()), std::make_tuple(1, 1));
    EXPECT_EQ(broker->Status, StatIdle);

    // An extra block that no closing view will take back. It shows that the last view sets the
    // counts to zero instead of subtracting one.
    broker->IncRedrawBlocked();
    views.erase(views.begin());
    EXPECT_EQ(std::make_tuple(broker->CanAcceptEvent, broker->RedrawBlocked()), std::make_tuple(1, 2))
        << "another view is left";
    views.clear();
    EXPECT_EQ(std::make_tuple(broker->CanAcceptEvent, broker->RedrawBlocked()), std::make_tuple(0, 0));
}

TEST_F(ViewTest, PaintAndResizeCallTheOldHandlers) {
    TFakeControl& c = Control();
    InstallOld(c, log, "old");
    TFakeView& v = AddView(c);
    c.OnPaint(&c);
    EXPECT_EQ(v.Painted, 1);
    EXPECT_TRUE(v.PaintedBySender);

    struct Case {
        bool miniMized, printer;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {false, false, {"old:Paint", "old:Resize"}},
        {true, false, {"old:Paint"}}, // the resize after a minimise is ignored once
        {false, true, {"old:Paint"}},
    };
    for (const Case& r : cases) {
        // Starts with one entry so that a second paint, if the resize caused one, would show in
        // the comparison.
        log = {"old:Paint"};
        broker->AppMiniMized = r.miniMized;
        v.CTRIsPrinter = r.printer;
        c.OnResize(&c);
        EXPECT_EQ(log, r.log);
        // Any resize uses up the minimise mark, and Resizing is reset also when the resize is
        // ignored.
        EXPECT_FALSE(broker->AppMiniMized);
        EXPECT_FALSE(v.Resizing);
    }
}

// Sources in the view

TEST_F(ViewTest, AddGDSCountsRastersAndVectors) {
    struct Case {
        const char* type;
        int32_t raster, vector;
        uint16_t weight; // Vaha_1
    };
    // Vaha_1 is the type weight times 256 plus the second weight, here 0: Bitmap gives 50 * 256 =
    // 12800. Edit sources count as neither kind, while Pom has the same weight but counts as a
    // vector.
    const Case cases[] = {
        {"Bitmap", 1, 0, 50 * 256},    {"Qyd", 0, 1, 100 * 256},    {"Edit", 0, 0, 255 * 256},
        {"Pom Edit", 0, 0, 255 * 256}, {"bitmap", 0, 1, 100 * 256}, // type tests are case-sensitive
        {"Pom", 0, 1, 255 * 256},
    };
    for (const Case& c : cases) {
        views.clear();
        sources.clear();
        TFakeView& v = AddView();
        ASSERT_EQ(v.GDSV.size(), 1u) << "the animated source";
        EXPECT_EQ(std::make_tuple(v.RasterCount(), v.VectorCount()), std::make_tuple(0, 0))
            << "the animated source is not counted";
        // Set by hand, so that the check below proves adding a source marks the order as out of
        // date.
        v.GDSSorted = true;
        TViewSource& s = AddSource(c.type);
        EXPECT_EQ(std::make_tuple(v.RasterCount(), v.VectorCount()), std::make_tuple(c.raster, c.vector))
            << c.type;
        const TGdsVParam& p = *v.GDSV.back();
        EXPECT_EQ(p.GDS, &s);
        EXPECT_EQ(p.Vaha2, 2);
        EXPECT_EQ(p.Vaha_1, c.weight) << c.type;
        EXPECT_EQ(p.Stat, GdsvSnap);
        EXPECT_EQ(s.Added, (std::vector<TGDView*>{&v}));
        EXPECT_FALSE(v.GDSSorted);

        broker->DelGDS(&s, false);
        EXPECT_EQ(std::make_tuple(v.RasterCount(), v.VectorCount()), std::make_tuple(0, 0)) << c.type;
        EXPECT_EQ(v.IndexOfGds(&s), -1);
    }
}

TEST_F(ViewTest, ParameterWeightsSnapAndFeatureCallback) {
    TFakeView& v = AddView();
    // Built without the broker and added to the view directly. It lives only in this test while
    // the view outlives it, so it must be removed with DelGDS before the end.
    TViewSource s("Qyd");
    s.DSFlag |= DsfNoSnap;
    s.Weight2 = 7;
    // Zero means no weight of its own; VahaTypu1() then gives the default of the type, 100 for
    // Qyd.
    s.FVahaTypu1 = 0;
    std::vector<std::pair<TGdsVParam*, int32_t>> calls;
    s.FFeatProc1 = [&](TGdsVParam* p, int32_t typ) { calls.push_back({p, typ}); };

    v.AddGDS(&s);
    TGdsVParam* p = v.GDSV.back().get();
    EXPECT_EQ(std::make_tuple(s.VahaTypu1(), s.VahaTypu2()), std::make_tuple(uint8_t{100}, uint8_t{7}));
    EXPECT_EQ(p->Vaha_1, 100 * 256 + 7);
    EXPECT_EQ(p->Stat, 0) << "the source forbids snapping";
    EXPECT_EQ(calls, (std::vector<std::pair<TGdsVParam*, int32_t>>{{p, FeatParCreated}}));

    // Stands for a table that belongs to one parameter. A copy starts with a null pointer but the
    // same length, and the callback may give it a table of its own, as copyOwn shows.
    uint8_t own[4] = {};
    p->LvlD = own;
    p->LvlLen = 4;
    calls.clear();
    auto kept = TGdsVParam::CopyFrom(*p);
    EXPECT_EQ(kept->LvlD, nullptr) << "the copy does not share the table";
    EXPECT_EQ(kept->LvlLen, 4);
    EXPECT_EQ(std::make_tuple(kept->GDS, kept->Vaha_1, kept->Stat),
              std::make_tuple(p->GDS, p->Vaha_1, p->Stat));
    uint8_t copyOwn[4] = {};
    s.FFeatProc1 = [&](TGdsVParam* q, int32_t typ) {
        calls.push_back({q, typ});
        if (typ == FeatParCopied)
            q->LvlD = copyOwn;
    };
    auto own2 = TGdsVParam::CopyFrom(*p);
    EXPECT_EQ(own2->LvlD, copyOwn);
    // The first call came from making kept, the second from own2.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], std::make_pair(own2.get(), FeatParCopied));

    calls.clear();
    // Kept only to compare the address in the log; it is not followed after the reset.
    TGdsVParam* freed = own2.get();
    own2.reset();
    v.DelGDS(&s);
    EXPECT_EQ(calls,
              (std::vector<std::pair<TGdsVParam*, int32_t>>{{freed, FeatParFreed}, {p, FeatParFreed}}));
    // kept is still alive and would report its own end through the callback; without one it goes
    // quietly.
    s.FFeatProc1 = nullptr;
}

TEST_F(ViewTest, SourceWeightSettersReachEveryView) {
    TFakeView& a = AddView();
    TFakeView& b = AddView();
    TViewSource& s = AddSource("Qyd");
    a.GDSSorted = b.GDSSorted = true;
    // Equal to the default of Qyd, so nothing changes and the lists stay sorted.
    s.SetVahaTypu1(100);
    EXPECT_TRUE(a.GDSSorted) << "unchanged";
    s.SetVahaTypu1(60);
    s.SetVahaTypu2(3);
    for (TFakeView* v : {&a, &b}) {
        // 60 * 256 + 3 = 15363: each setter changes its own byte and leaves the other as it was.
        EXPECT_EQ(v->Param(&s)->Vaha_1, 60 * 256 + 3);
        EXPECT_FALSE(v->GDSSorted);
    }
}

TEST_F(ViewTest, VisibilityByRegistrationNumber) {
    TFakeView& v = AddView();
    TViewSource& s = AddSource();
    TViewSource stranger;
    const int32_t id = s.ID_REG();
    struct Case {
        bool show;
        uint8_t result;
        bool clearsFit;
    };
    // The cases build on each other. The source starts visible, so only the second and the fourth
    // change anything and clear the fit.
    const Case cases[] = {{true, 1, false}, {false, 0, true}, {false, 0, false}, {true, 1, true}};
    for (const Case& c : cases) {
        v.FFitAll = true;
        EXPECT_EQ(v.DS_SetVisible(id, c.show), c.result);
        EXPECT_EQ(v.DS_GetVisible(id), c.result);
        EXPECT_EQ(v.FFitAll, !c.clearsFit) << "only a change clears the fit";
    }
    // An unknown number gives 255 from the setter but -1 from the getter.
    EXPECT_EQ(v.DS_SetVisible(stranger.ID_REG() + 999, true), 255);
    EXPECT_EQ(v.DS_GetVisible(999), -1);
    EXPECT_EQ(v.IndexOfGds(&stranger), -1);
    // Index 0 belongs to the animated source.
    EXPECT_EQ(v.IndexOfGds(&s), 1);
}

TEST_F(ViewTest, GroupSwitchesSkipExcludedAndUndrawnVariableSources) {
    TFakeView& v = AddView();
    TViewSource& ras = AddSource("Bitmap");
    TViewSource& vec = AddSource("Qyd");
    TViewSource& excl = AddSource("Qyd");
    TViewSource& varOff = AddSource("Qyd");
    TViewSource& varOn = AddSource("Bitmap");
    TViewSource& edit = AddSource("Edit");
    v.Param(&excl)->Stat |= GdsvExcluded;
    excl.DSFlag |= DsfVarDraw;
    varOff.DSFlag |= DsfVarDraw;
    // Bit 0 is clear, so the source counts as not drawn and the group switch passes over it; varOn
    // keeps the default 1 and is switched.
    varOff.VarDraw = 2;
    varOn.DSFlag |= DsfVarDraw;
    auto hidden = [&](TViewSource& s) { return (v.Param(&s)->Stat & GdsvHidden) != 0; };

    v.AllVect(false);
    EXPECT_TRUE(hidden(vec));
    EXPECT_FALSE(hidden(ras) || hidden(excl) || hidden(varOff) || hidden(edit));
    // Its Stat is left alone; the view calls SetVarDraw on it once.
    EXPECT_EQ(excl.VarDrawSet, 1) << "an excluded variable source is told instead";
    EXPECT_EQ(varOff.VarDrawAsked, (std::vector<int32_t>{1}));

    v.FFitAll = true;
    v.AllTbm(false);
    EXPECT_TRUE(hidden(ras) && hidden(varOn));
    EXPECT_FALSE(v.FFitAll);
    v.FFitAll = true;
    v.AllTbm(false);
    EXPECT_TRUE(v.FFitAll) << "nothing changed";
    v.AllTbm(true);
    EXPECT_FALSE(hidden(ras) || hidden(varOn));
}

TEST_F(ViewTest, VisibleKindsAndOpenType) {
    struct Src {
        const char* type;
        uint16_t stat;
        bool varDraw, drawable;
        int32_t varDrawTyp;
    };
    struct Case {
        const char* name;
        std::vector<Src> srcs;
        int32_t nRas, nVec, openTyp;
    };
    // In the variable drawing case the Qyd answers 1 and counts although it is not drawable, while
    // the Bitmap answers 2 and does not count although it is. With the plain Qyd that makes no
    // rasters and two vectors.
    const Case cases[] = {
        {"none", {}, 0, 0, 0},
        {"a raster", {{"Bitmap", 0, false, true, 0}}, 1, 0, 1},
        {"hidden and excluded do not count",
         {{"Bitmap", GdsvHidden, false, true, 0}, {"Qyd", GdsvExcluded, false, true, 0}},
         0,
         0,
         0},
        {"TestDrawing false", {{"Qyd", 0, false, false, 0}, {"Bitmap", 0, false, true, 0}}, 1, 0, 1},
        {"variable drawing by bit 0",
         {{"Qyd", 0, true, false, 1}, {"Bitmap", 0, true, true, 2}, {"Qyd", 0, false, true, 0}},
         0,
         2,
         2},
        {"edit sources are neither", {{"Edit", 0, false, true, 0}, {"Bitmap", 0, false, true, 0}}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        sources.clear();
        views.clear();
        TFakeView& v = AddView();
        for (const Src& s : c.srcs) {
            TViewSource& src = AddSource(s.type);
            v.Param(&src)->Stat |= s.stat;
            if (s.varDraw)
                src.DSFlag |= DsfVarDraw;
            src.Drawable = s.drawable;
            src.VarDraw = s.varDrawTyp;
        }
        // Starting at -1 shows that both results are written even when nothing is visible.
        int32_t nRas = -1, nVec = -1;
        v.TbmRasVisible(nRas, nVec);
        EXPECT_EQ(std::make_tuple(nRas, nVec), std::make_tuple(c.nRas, c.nVec)) << c.name;
        EXPECT_EQ(v.IsVisibleTbm(), c.nRas > 0) << c.name;
        EXPECT_EQ(v.IsVisibleVect(), c.nVec > 0) << c.name;
        EXPECT_EQ(v.GetOpenTyp(), c.openTyp) << c.name;
        for (auto& s : sources)
            if (s->DSFlag & DsfVarDraw) {
                // Four queries ran above, yet only one of them in all tells the source about its
                // drawing.
                EXPECT_EQ(s->VarDrawSet, 1) << c.name;
                EXPECT_NE(std::find(s->VarDrawAsked.begin(), s->VarDrawAsked.end(), 0),
                          s->VarDrawAsked.end());
            }
    }
}

TEST_F(ViewTest, EraseAndClearAllGDS) {
    TFakeView& v = AddView();
    TViewSource& keep = AddSource("Bitmap");
    TViewSource& plain = AddSource("Qyd");
    TViewSource& var = AddSource("Qyd");
    var.DSFlag |= DsfVarDraw;
    plain.CurrentParam = v.Param(&keep); // any parameter: the source forgets it
    v.Param(&plain)->Stat |= GdsvErase;
    v.Param(&var)->Stat |= GdsvErase;

    v.EraseGDS();
    // Only entries marked GdsvErase go; the others keep their order, with the animated source
    // first.
    EXPECT_EQ(v.Sources(), (std::vector<TGDSource*>{broker->GDSAnim.get(), &keep}));
    EXPECT_EQ(plain.CurrentParam, nullptr);
    EXPECT_EQ(var.VarDrawSet, 1);

    keep.CurrentParam = v.Param(&keep);
    v.ClearAllGDS();
    // Unlike EraseGDS this looks at no mark and removes the animated source too.
    EXPECT_TRUE(v.GDSV.empty());
    EXPECT_EQ(keep.Dropped, (std::vector<TGDView*>{&v}));
    EXPECT_EQ(keep.CurrentParam, nullptr) << "no pointer to a freed parameter is left";
    EXPECT_EQ(std::make_tuple(v.RasterCount(), v.VectorCount()), std::make_tuple(0, 0));
}

TEST_F(ViewTest, ChangeVParamReinitialisesTheParameter) {
    TFakeView& v = AddView();
    TViewSource& s = AddSource();
    std::vector<std::string> calls;
    s.FFeatProc1 = [&](TGdsVParam* p, int32_t typ) {
        // The question mark would reveal a callback that got a parameter other than the one the
        // view lists at that moment.
        calls.push_back("old" + std::to_string(typ) + (p == v.Param(&s) ? "" : "?"));
    };
    v.ChangeVParam(&s, [&](TGdsVParam* p, int32_t typ) {
        calls.push_back("new" + std::to_string(typ) + (p == v.Param(&s) ? "" : "?"));
    });
    // The old callback is told first with 2, then the new one gets 0 for the same source, so each
    // can deal with its own data.
    EXPECT_EQ(calls, (std::vector<std::string>{"old2", "new0"}));
    TViewSource stranger;
    v.ChangeVParam(&stranger, [&](TGdsVParam*, int32_t) { calls.push_back("stranger"); });
    EXPECT_EQ(calls.size(), 2u);
    // The source belongs to the fixture and outlives calls, which the callback holds by reference.
    s.FFeatProc1 = nullptr;
}

TEST_F(ViewTest, AFollowingViewUsesTheOtherList) {
    TFakeView& base = AddView();
    TFakeView& lupa = AddView();
    TViewSource& s = AddSource("Qyd");
    lupa.SetParView(&base);
    EXPECT_EQ(lupa.ParView(), &base);
    lupa.DS_SetVisible(s.ID_REG(), false);
    // A view with another as ParView passes the switch on to it. Its own list keeps its own flag,
    // as the next line shows.
    EXPECT_TRUE(base.Param(&s)->Stat & GdsvHidden) << "switched in the base view's list";
    EXPECT_FALSE(lupa.Param(&s)->Stat & GdsvHidden);
    EXPECT_EQ(base.GDSV.size(), 2u) << "the base view's list holds every source once";

    TViewSource& later = AddSource("Bitmap");
    // Both views receive the new source, but it must not be entered twice in the base list.
    EXPECT_EQ(base.GDSV.size(), 3u);
    EXPECT_EQ(lupa.IndexOfGds(&later), 2);

    views.erase(views.begin()); // the base view goes first
    // The view must not keep pointing to a destroyed base. It follows itself again and uses its
    // own list, which was kept up to date all along.
    EXPECT_EQ(lupa.ParView(), &lupa);
    EXPECT_EQ(lupa.GDSV.size(), 3u);
    lupa.SetParView(nullptr);
    EXPECT_EQ(lupa.ParView(), &lupa);
}

// Coordinates

TEST_F(ViewTest, CoordinateConversions) {
    TFakeView& v = AddView();
    v.WorldToCan = MakeTransfRS(10, 20, 2, 2, 0);
    v.CanToWorld = InvertTransf(v.WorldToCan);
    struct Case {
        int32_t x, y;
        TPoint pixel;
    };
    // With scale 2 and shift (10, 20), (5, -3) gives (10 + 10, 20 - 6) = (20, 14). In the last
    // case 2 * 2000000000 + 10 does not fit in 32 bits, and (-1, -1) reports that.
    const Case cases[] = {
        {0, 0, {10, 20}}, {5, -3, {20, 14}}, {2000000000, 0, {-1, -1}}, // outside the pixel range
    };
    for (const Case& c : cases) {
        EXPECT_EQ(v.LWorldToScr(c.x, c.y), c.pixel) << c.x;
        if (c.pixel.X != -1) {
            EXPECT_EQ(v.ScrToWorld(c.pixel.X, c.pixel.Y), (TDPoint{double(c.x), double(c.y)}));
        }
    }
    v.WorldToCan = {0, 0.5, 0, 0.5, 0, 1};
    // The exact results are 0.5 and 1.5, which go to 0 and 2.
    EXPECT_EQ(v.LWorldToScr(1, 1), (TPoint{0, 2})) << "halves round to even";

    v.PresentToCan = T2DTransfScale(2, 4);
    // Runs PresentToCan backwards: 8 / 2 = 4 and 12 / 4 = 3.
    EXPECT_EQ(v.CanToPresent(8, 12), (TDPoint{4, 3}));
    v.SetClipRect({10, 20, 30, 60});
    EXPECT_EQ(*v.FHRgn, (TRect{10, 20, 30, 60}));
    EXPECT_DOUBLE_EQ(v.DClipWidth(), 20);
    EXPECT_DOUBLE_EQ(v.DClipHeight(), 40);
    const TDRect d = v.DClipRect();
    EXPECT_EQ(std::make_tuple(d.X1, d.Y1, d.X2, d.Y2), std::make_tuple(10.0, 20.0, 30.0, 60.0));
    v.ComputePresentPoint();
    // The clip centre (20, 40) divided by the scales 2 and 4.
    EXPECT_EQ(v.PresentPoint, (TDPoint{10, 10}));
}

TEST_F(ViewTest, ViewTreeBoxesInCentimetres) {
    TViewTree tree(nullptr);
    // Metres times 100, halves to even: 12.5 gives 12, 37.5 gives 38, about -100.5 gives -100, and
    // 250 stays.
    const TLRect r = tree.ToLimL({0.125, 0.375, -1.005, 2.5});
    EXPECT_TRUE(EqualLRect(r, {12, 38, -100, 250})) << r.X1 << " " << r.Y1 << " " << r.X2 << " " << r.Y2;
}

// Background

TEST_F(ViewTest, BackgroundSwitch) {
    // Switching must also work for a view that no broker knows.
    TGDView alone(&Control());
    alone.SetCerneOkno(true);
    EXPECT_EQ(alone.FBegColor, GdvBlack);
    TFakeView& v = AddView();
    EXPECT_EQ(v.FBegColor, GdvWhite);
    Disp().GdbHilitePens = {4, 5};
    Settle();
    v.Invalidated = 0;

    v.SetCerneOkno(true);
    EXPECT_TRUE(v.FCerneOkno);
    EXPECT_EQ(v.FBegColor, GdvBlack);
    EXPECT_EQ(v.FColorDrag, GdvWhite);
    EXPECT_EQ(Disp().GlobDrawModes.XorPenMode, pmXor);
    EXPECT_EQ(std::make_tuple(v.Hilite_Pen, v.Hilite_New), std::make_tuple(uint8_t{4}, uint8_t{5}));
    EXPECT_EQ(v.Invalidated, 1);
    v.SetCerneOkno(true);
    // Setting the same background again does nothing, which is also why only one message is
    // counted below.
    EXPECT_EQ(v.Invalidated, 1) << "unchanged";
    Drain();
    ASSERT_EQ(main->Count(GDM_BLACKWINDOW), 1u);
    EXPECT_EQ(main->WParams(GDM_BLACKWINDOW), (std::vector<int64_t>{1}));
    EXPECT_EQ(std::any_cast<TGDView*>(main->Last(GDM_BLACKWINDOW).LParam), &v);

    // The qualified name calls TGDView's own version even if the fake overrides it. The pixel
    // tested is the last one of the 200 by 100 image, so the fill reaches the far corner.
    v.TGDView::FillBmpBackground();
    EXPECT_EQ(v.CBMP()->Pixel(199, 99), clBlack);
}

// Cursors

TEST_F(ViewTest, CursorOperationsForwardOrDoNothing) {
    // Set before any view is added, so that new views take the setting over from the broker.
    broker->SetViewTreeEnabled(true);
    TGDView& plain = AddView<TGDView>(Control());
    EXPECT_TRUE(plain.ViewTree);
    EXPECT_TRUE(plain.pomcur && plain.pomSipka) << "the built-in cursors";
    TGDView& box = AddView<TGDView>(Control(false));
    EXPECT_FALSE(box.pomcur) << "no snap cursor on a paint box";
    // Without a cursor the call does nothing and reports false.
    EXPECT_FALSE(box.HidePomCur());

    TCursorView& v = AddView<TCursorView>(Control());
    // The casts hold because TCursorView creates exactly these types.
    auto& cur = static_cast<TFakePomCur&>(*v.pomcur);
    auto& arrow = static_cast<TFakeArrow&>(*v.pomSipka);
    EXPECT_EQ(arrow.ResName, "SIPKAV");
    broker->ShowPomCur();
    EXPECT_TRUE(cur.Naznaceno);
    // True only if the cursor was shown, so the second call gives false.
    EXPECT_TRUE(broker->HidePomCur());
    EXPECT_FALSE(broker->HidePomCur());
    broker->MovePomCur({3, 4});
    EXPECT_EQ(cur.XY, (TDPoint{3, 4}));
    broker->SetPomCur(5, true);
    EXPECT_EQ(cur.Shapes, (std::vector<std::pair<int32_t, bool>>{{5, true}}));
    broker->ReCreatePomCur();
    EXPECT_EQ(cur.ReCreated, 1);
    broker->MovePomSipka({7, 8});
    EXPECT_EQ(arrow.XY, (TDPoint{7, 8}));
    broker->ShowPomSipka();
    EXPECT_TRUE(arrow.Visible());
    broker->HidePomSipka();
    EXPECT_FALSE(arrow.Visible());
}

} // namespace
