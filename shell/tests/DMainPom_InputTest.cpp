/*
 * Drives the interactive inputs of the main window helper with scripted events. For inputs that
 * wait, Post and PostKey queue event records beforehand; the fixture's bus receiver unpacks them
 * and passes them to the broker, where the waiting call picks them up. Handlers such as MerDel and
 * GetFixSmer get their event record directly. Nearest-point candidates sit in the shared
 * Disp().BlizkeGlob, which Offer refills. Many checks concern what an input leaves behind, since
 * hint, cursor, snap mode and broker status must return to what the interrupted command had.
 */
#include "ShellFixture.h"

#include "display/DgContext.h"
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DAGeom.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h" // GDM_MARKPOINT
#include "platform/Format.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Windows.h"

#include <gmock/gmock.h>

#include <numbers>
#include <stdexcept>

namespace tarvo::test {
namespace {

using platform::mbLeft;
using platform::mbRight;
using platform::MessageBus;
using platform::ssLeft;
using ::testing::ElementsAre;

constexpr double Pi = std::numbers::pi;
// The fixture's own message number; its receiver ignores messages with a different one.
constexpr uint32_t QueuedEvent = 0x7F00;

// Flattens the rectangle so that ElementsAre can compare the four corner values in one go.
std::vector<double> Corners(const TDRect& r) {
    return {r.X1, r.Y1, r.X2, r.Y2};
}

// Numbered points as the finder offers them; the direction of its line elements is Direction.
class TNumberedPoints : public TGDSource {
public:
    TNumberedPoints() : TGDSource("Qyd") {}
    // Remembers the candidate's number in Last, which GdsCbToStr then turns into the point's name,
    // so the name belongs to the candidate examined last. The KK value 3 set here is what appears
    // in the KK column of the measuring protocol.
    void SelObjVertData(const TBlizObj& b, const THledRec&, TSelObjVert_2& v, TGDSource*) override {
        v.StatQ |= 2;
        v.ElTyp = ElTyp;
        v.exN.KK = {3, 0};
        Last = b.o.Data.IDO4;
    }
    std::string GdsCbToStr(const TCisloBoduKM*) override { return std::to_string(Last); }
    // Reports the same Direction for any candidate, at the candidate's own first point.
    bool SmerBlizkyBod(const TObjSelect& o, TDPoint& p, double& sm) override {
        p = o.Data.P[0];
        sm = Direction;
        return true;
    }
    uint8_t ElTyp = 2;
    int64_t Last = 0;
    double Direction = 0.3;
};

class InputTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CreateShell();
        // Replays a queued record. A nonzero WParam is a point number, and that point is offered
        // just before the event is registered, so the candidate is in place when the input handles
        // the press. With number 0 the candidates stay as they were. For a key the x argument
        // carries the key code.
        Queue = MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg != QueuedEvent)
                return;
            const TEventRec e = std::any_cast<TEventRec>(m.LParam);
            if (m.WParam)
                Offer(e.evP, m.WParam);
            const int32_t x = e.ev == GDM_KEYDOWN ? e.Key : e.evx;
            B().RegisterMessage(e.ev, x, e.evy, e.evShift, e.evButton, e.evP, e.evSender, 0);
        });
    }
    void TearDown() override {
        // The receiver's handler uses the broker, so it is removed before the shell is torn down.
        MessageBus().Unregister(Queue);
        ShellTest::TearDown();
    }
    TGDBroker& B() { return *MainPom().GDB; }
    // Queued for the input's wait; with number, the finder offers that numbered point first.
    void Post(uint16_t ev, int32_t x, int32_t y, TDPoint p, platform::TShiftState shift = {ssLeft},
              platform::TMouseButton button = mbLeft, int64_t number = 0, TGDView* sender = nullptr) {
        TEventRec e;
        e.ev = ev;
        e.evx = x;
        e.evy = y;
        e.evP = p;
        e.evShift = shift;
        e.evButton = button;
        e.evSender = sender;
        // The record is copied into the message, so the local may go out of scope before the
        // input's wait delivers it.
        MessageBus().Post(Queue, QueuedEvent, number, e);
    }
    void PostKey(int32_t key) {
        TEventRec e;
        e.ev = GDM_KEYDOWN;
        e.Key = key;
        MessageBus().Post(Queue, QueuedEvent, 0, e);
    }
    void Offer(const TDPoint& p, int64_t number) {
        TBlizkeGds& f = *Disp().BlizkeGlob;
        // Cleared first, so the offered point is the sole candidate.
        f.Clear();
        TBlizObj b;
        b.o.Source = Points.GdsHandle();
        b.o.Data.IDO4 = number;
        b.o.Data.P[0] = p;
        // The second point is left undefined, which makes this a single point and not a segment.
        b.o.Data.P[1] = UndefDPoint;
        THledRec h;
        h.aHledPar = 2;
        f.AddBlizObj(b, h);
    }

    platform::TReceiverId Queue = 0;
    TNumberedPoints Points;
};

TEST_F(InputTest, RectangleByTwoClicksOrADrag) {
    TMainPom& p = MainPom();
    // Two clicks: the release of the first, 1 pixel away, is no corner.
    Post(GDM_MOUSEDOWN, 10, 10, {1, 1});
    Post(GDM_MOUSEUP, 11, 10, {1.1, 1});
    Post(GDM_MOUSEMOVE, 40, 30, {3, 3}, {});
    // The second press sets the opposite corner, so no release is needed to finish.
    Post(GDM_MOUSEDOWN, 60, 40, {5, 4});
    ASSERT_TRUE(p.ZadejRectV());
    EXPECT_THAT(Corners(p.RZoom), ElementsAre(1, 1, 5, 4));
    // A drag.
    Post(GDM_MOUSEDOWN, 10, 10, {2, 2});
    Post(GDM_MOUSEMOVE, 30, 20, {3, 3}, {ssLeft});
    // Dragging from (2, 2) to (7, 0) runs downwards, yet the stored rectangle is put in order: X 2
    // to 7, Y 0 to 2.
    Post(GDM_MOUSEUP, 60, 40, {7, 0});
    ASSERT_TRUE(p.ZadejRectV());
    EXPECT_THAT(Corners(p.RZoom), ElementsAre(2, 0, 7, 2));
    EXPECT_EQ(B().StatLevel, 0);

    // RZoom still holds the dragged rectangle after the cancel, so a refused input does not touch
    // the earlier result.
    Post(GDM_MOUSEDOWN, 10, 10, {9, 9}, {platform::ssRight}, mbRight);
    EXPECT_FALSE(p.ZadejRectV()) << "a right press cancels";
    EXPECT_THAT(Corners(p.RZoom), ElementsAre(2, 0, 7, 2));
    EXPECT_EQ(B().Status, 0);
}

TEST_F(InputTest, FrameRefusesWhileRedrawIsBlockedAndCleansUpAfterAFailure) {
    TMainPom& p = MainPom();
    // While the block counter is raised the input is refused before it pushes a state. The counter
    // is lowered again below, as the rest of the test needs a working wait.
    B().IncRedrawBlocked();
    EXPECT_FALSE(p.ZadejRectV());
    EXPECT_EQ(B().StatLevel, 0) << "nothing pushed";
    B().DecRedrawBlocked();

    // The interrupted command's rubber band is kept in sight and comes back.
    TEntita line{};
    line.eh.EntTyp = et_Line;
    line.eh.EntSize = static_cast<int32_t>(EntitaNeededSize(et_Line, 0));
    p.ppu = &line;
    // Counted before the wait, so that the temporary copy of the rubber band can be shown to have
    // been removed.
    const size_t marks = Disp().SpomGlob->ElColl().size();
    Post(GDM_MOUSEMOVE, 1, 1, {1, 1}, {});
    // The handler's exception does not leave CekejNeco: the call answers false, pops its state
    // once and puts the rubber band back.
    EXPECT_FALSE(p.CekejNeco([](TEventRec& e) {
        if (e.ev == GDM_MOUSEMOVE)
            throw std::runtime_error("handler failed");
    }));
    EXPECT_EQ(B().StatLevel, 0) << "popped once";
    EXPECT_EQ(p.ppu, &line);
    ASSERT_NE(B().GDSAnim->NewElem(), nullptr);
    EXPECT_EQ(B().GDSAnim->NewElem()->eh.EntTyp, et_Line);
    EXPECT_EQ(Disp().SpomGlob->ElColl().size(), marks) << "its copy is gone";
    // ppu points at the local line, so it is cleared before that variable goes out of scope.
    p.ppu = nullptr;
}

// The coordinate-entry dialog, answering with a point.
class TTypedPoint : public TPointEntryWindow {
public:
    // The point is copied at construction, so changing the test's variable later has no effect on
    // a window that already exists.
    explicit TTypedPoint(TDPoint p) : P(p) {}
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    bool Execute(TDPoint& p) override {
        p = P;
        return true;
    }
    TDPoint P;
};

TEST_F(InputTest, CentringOnTypedCoordinatesPansOnlyWhenAPixelAway) {
    TMainPom& p = MainPom();
    TFakeControl control; // 200 x 100
    TFakeView v(&control);
    B().AddGDV(&v);
    B().SetGDVA(&v);
    // World to pixels is x = 10 X and y = -10 Y. The point (3, -2) lies at pixel (30, 20), and the
    // centre of the 200 x 100 control is (100, 50), which gives the expected pan of (70, 30).
    v.WorldToCan = {0, 10, 0, 0, 0, -10};
    p.StredOknaYX();
    EXPECT_TRUE(v.Pans.empty()) << "no dialog";
    TDPoint typed{3, -2};
    ShellWindows().Register(TWinClass::TFVlozXY, [&] { return std::make_unique<TTypedPoint>(typed); });
    p.StredOknaYX();
    EXPECT_THAT(v.Pans, ElementsAre(std::pair{70, 30}));
    EXPECT_EQ(v.Painted, 1);
    ASSERT_NE(Disp().SpomGlob->Bod0El, nullptr);
    // The open window keeps its copy of the old point. Closing it makes the factory run again and
    // take the new value of typed.
    ShellWindows().Close(TWinClass::TFVlozXY);
    // This point lies at pixel (100.5, 50.5), less than one pixel from the centre, so no second
    // pan is recorded.
    typed = {10.05, -5.05}; // half a pixel off the centre
    p.StredOknaYX();
    EXPECT_EQ(v.Pans.size(), 1u);
}

TEST_F(InputTest, WaitTakesTheHandlersFirstAnswerAndReportsAWaitThatCannotEnd) {
    TMainPom& p = MainPom();
    EXPECT_FALSE(p.CekejNeco(nullptr));
    int calls = 0;
    // The handler is called once with an event whose ev is 0, before anything is taken from the
    // queue. Setting a nonzero Status there ends the wait at once with true, and the status is
    // back at 0 afterwards.
    EXPECT_TRUE(p.CekejNeco([&](TEventRec& e) {
        ++calls;
        if (e.ev == 0)
            B().Status = 5;
    })) << "done on the first call, with no event queued";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(B().Status, 0);

    // Nothing queued and no event pump: a fault of the caller, raised once the input is undone.
    EXPECT_THROW(p.CekejNeco([](TEventRec&) {}), EGdbWaitHang);
    EXPECT_EQ(B().StatLevel, 0);
    EXPECT_EQ(B().Status, 0);
}

TEST_F(InputTest, PanArrowPansByTheRoundedDifferenceOfItsEnds) {
    TFakeControl control; // 200 x 100
    TFakeView v(&control);
    B().AddGDV(&v);
    v.WorldToCan = {0, 10, 0, 0, 0, -10}; // 10 pixels a metre, y up
    Post(GDM_MOUSEDOWN, 100, 50, {10, -5});
    // The release lies at pixel (130.4, 39.6) and the press at (100, 50). The difference (30.4,
    // -10.4) is rounded to the pan (30, -10).
    Post(GDM_MOUSEUP, 130, 40, {13.04, -3.96});
    MainPom().ZadejPanSip();
    ASSERT_EQ(control.Pointer.size(), 1u);
    EXPECT_EQ(control.Pointer[0], (platform::TPoint{100, 50})) << "from the view's centre";
    EXPECT_THAT(v.Pans, ElementsAre(std::pair{30, -10}));
}

// The status texts the main window is sent while this recorder stands in for it.
struct TStatusTexts {
    TStatusTexts() : Old(MessageBus().MainWindow()) {
        Id = MessageBus().Register([this](platform::TMessage& m) {
            if (m.Msg == GDM_STATUSTEXT)
                Texts.push_back(*std::any_cast<const std::string*>(m.LParam));
        });
        MessageBus().SetMainWindow(Id);
    }
    ~TStatusTexts() {
        // The former main window is put back before this receiver is unregistered, so the bus does
        // not keep a main window that is gone.
        MessageBus().SetMainWindow(Old);
        MessageBus().Unregister(Id);
    }
    platform::TReceiverId Old, Id = 0;
    std::vector<std::string> Texts;
};

TEST_F(InputTest, OnePointRawOrSnappedPutsBackHintAndCursor) {
    TMainPom& p = MainPom();
    TFakeControl control;
    TFakeView v(&control);
    B().AddGDV(&v);
    p.PisStatus("the command's hint");
    p.Set_Cursor(3);
    // Starts at 99, a value the checks do not expect, so reading 0 later proves that the callback
    // ran during the input.
    uint16_t snapDuring = 99;
    Main->OnEvent = [&](TEventRec&) { snapDuring = Disp().HledGlob.HledPar; };
    Post(GDM_MOUSEDOWN, 5, 5, {7, 8}, {ssLeft}, mbLeft, 0, &v);
    TDPoint pt;
    ASSERT_TRUE(p.ZadejBodOkna(12, "Zvolte střed okna", pt));
    EXPECT_EQ(pt, (TDPoint{7, 8}));
    EXPECT_EQ(snapDuring, 0) << "no snapping while the point is given";
    EXPECT_EQ(Disp().HledGlob.HledPar, 2);
    EXPECT_EQ(B().GDVA(), &v) << "the pressed view is the active one";
    EXPECT_EQ(p.MujHint(), "the command's hint");
    EXPECT_EQ(B().GDBCursor, 3);
    EXPECT_THAT(control.CursorLog, ::testing::Contains(12));

    // With no candidate offered, the point falls back to the pressed position, and the helper
    // marks it.
    Post(GDM_MOUSEDOWN, 5, 5, {4, 6}, {ssLeft}, mbLeft, 0, &v);
    ASSERT_TRUE(p.XY_DoSchranky(pt));
    EXPECT_EQ(pt, (TDPoint{4, 6})) << "nothing near: the pressed point";
    ASSERT_NE(Disp().SpomGlob->Bod0El, nullptr);
    EXPECT_FALSE(Disp().SpomGlob->Bod0El->Ehide) << "marked";
    EXPECT_EQ(p.MujHint(), "the command's hint");
    EXPECT_EQ(B().GDBCursor, 3);
    // The callback refers to the local snapDuring, so it is removed before the test ends.
    Main->OnEvent = nullptr;
}

TEST_F(InputTest, DistanceFromAGivenPointToANumberedOne) {
    TMainPom& p = MainPom();
    TStatusTexts status;
    int beeps = 0;
    platform::SetBeepHandler([&] { ++beeps; });
    // Empties the candidates so that the first press has nothing near; the second brings point 7
    // along with it.
    Disp().BlizkeGlob->Clear();
    Post(GDM_MOUSEDOWN, 5, 5, {50, 50}); // no candidate: not taken
    Post(GDM_MOUSEDOWN, 5, 5, {13, 14}, {ssLeft}, mbLeft, 7);
    // The point is both input and output: it goes in as the start and comes back as distance in X
    // and azimuth in Y. From (10, 10) to (13, 14) the differences are 3 and 4, so the distance is
    // 5.
    TDPoint r{10, 10};
    ASSERT_TRUE(p.ZadejSmDel(r, true));
    EXPECT_DOUBLE_EQ(r.X, 5);
    EXPECT_DOUBLE_EQ(r.Y, AzimuthDP({10, 10}, {13, 14}));
    EXPECT_DOUBLE_EQ(p.ActDel, 5);
    EXPECT_EQ(p.FixSmerStav.Flags & (FixInputDone | FixInputEnded), FixInputDone | FixInputEnded);
    ASSERT_FALSE(status.Texts.empty());
    EXPECT_EQ(status.Texts.front(), "Zadejte koncový bod") << "starts at the end point";
    // The status shows the azimuth in gons, hence the radians times 200 / Pi.
    EXPECT_EQ(status.Texts.back(), platform::Format("5.000m %0.4fg", {r.Y * 200 / Pi}));
    EXPECT_EQ(beeps, 0) << "a press with nothing near is ignored silently";
    // The handler refers to the local counter, so it is taken off before the counter goes out of
    // scope.
    platform::SetBeepHandler(nullptr);

    // Escape ends the input without a result: the ended flag is set, the done flag is not.
    PostKey(27);
    EXPECT_FALSE(p.ZadejSmDel(r, false));
    EXPECT_EQ(p.FixSmerStav.Flags & FixInputDone, 0u);
    EXPECT_NE(p.FixSmerStav.Flags & FixInputEnded, 0u);
}

TEST_F(InputTest, IntersectionPutsTheSearchStateBackAfterACancel) {
    TMainPom& p = MainPom();
    p.Cmd = 62;
    p.SetSnap(2);
    LibTypeCtx().HledTypAkt = 0x33;
    // The key is queued first because choosing snap 6 runs its own input inside SetSnap and waits
    // there. Escape cancels it, and snap 2, its check mark, the searched types and the command
    // number have to be back when the call returns.
    PostKey(27);
    p.SetSnap(6);
    EXPECT_EQ(Disp().HledGlob.HledPar, 2);
    EXPECT_TRUE(CmdLst().Snap(2)->Checked());
    EXPECT_FALSE(CmdLst().Snap(6)->Checked());
    EXPECT_EQ(LibTypeCtx().HledTypAkt, 0x33);
    EXPECT_EQ(p.Cmd, 62);
    EXPECT_EQ(B().StatLevel, 0);
}

// The protocol lines the measuring writes.
struct TProtocol {
    explicit TProtocol(TMainPom& p) {
        // The hooks capture this object, so it must outlive the measuring calls that print.
        // Appending to a line and deleting the last one both need a line to be there already.
        p.DoAddPrn = [this](bool, const std::string& t) { Lines.push_back(t); };
        p.DoPrnStart = [this](const std::string& t) { Lines.push_back("[" + t + "]"); };
        p.DoPrnAddToLine = [this](int32_t, const std::string& t) { Lines.back() += t; };
        p.DoPrnLastDel = [this] { Lines.pop_back(); };
    }
    std::vector<std::string> Lines;
};

TEST_F(InputTest, MeasuringWritesItsProtocol) {
    TMainPom& p = MainPom();
    TProtocol prn(p);
    // Offers the numbered point, then calls the handler directly without the queue, so the effects
    // can be checked straight after each press.
    auto press = [&](TDPoint at, int64_t number) {
        Offer(at, number);
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evP = at;
        e.evShift = {ssLeft};
        p.MerDel(e);
    };
    press({0, 0}, 1);
    // KrStat reads 23 after the first point, 31 after the third and 19 once no measuring is open.
    EXPECT_EQ(B().KrStat, TKrStat::FromBits(23));
    // The press is too close to the previous point to count: point 9 leaves no line in the
    // protocol, and the next length is still measured from point 1.
    press({0.003, 0.003}, 9); // 4 mm away
    int beeps = 0;
    platform::SetBeepHandler([&] { ++beeps; });
    Disp().BlizkeGlob->Clear();
    TEventRec nothingNear;
    nothingNear.ev = GDM_MOUSEDOWN;
    nothingNear.evShift = {ssLeft};
    p.MerDel(nothingNear);
    EXPECT_EQ(beeps, 0);
    platform::SetBeepHandler(nullptr);
    press({0, 4}, 2);
    press({3, 4}, 3);
    EXPECT_EQ(B().KrStat, TKrStat::FromBits(31));
    TEventRec close;
    close.ev = GDM_CLOSEPOLY;
    p.MerDel(close);
    // Y is printed before X. The points (0, 0), (0, 4) and (3, 4) give lengths 4 and 3, a running
    // total of 7 and the triangle's area 3 * 4 / 2 = 6. Closing adds the side of 5 back to the
    // start, total 12, with direction 259.0334 gon.
    EXPECT_THAT(prn.Lines,
                ElementsAre("[Měření délek]",
                            " Označení            Y           X      KK     Délka     Celkem   Plocha[m2]     "
                            "Jižník Vybočení<=0,01",
                            "           1        0.00        0.00 3       0.00",
                            "           2        4.00        0.00 3        4.00       4.00                "
                            "100.0000",
                            "           3        4.00        3.00 3        3.00       7.00          6.00    0.0000",
                            "Uzavřeno         5.00      12.00          6.00  259.0334"));
    EXPECT_EQ(p.aC.Stat, 0);
    EXPECT_EQ(B().KrStat, TKrStat::FromBits(19));
}

TEST_F(InputTest, MeasuringTakesFreeClicks) {
    TMainPom& p = MainPom();
    TProtocol prn(p);
    auto press = [&](TDPoint at, platform::TShiftState shift) {
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evP = at;
        e.evShift = shift;
        p.MerDel(e);
    };
    // Ctrl+click: the search leaves the click itself as the only candidate.
    Disp().HledGlob.HledPar = HledVrchol;
    // Makes the click position itself the candidate, which is what the search would leave for a
    // Ctrl press.
    p.PseudoBlizkyBod({0, 0});
    press({0, 0}, {ssLeft, platform::ssCtrl});
    // Snapping off and nothing near.
    Disp().HledGlob.HledPar = HledVolny;
    Disp().BlizkeGlob->Clear();
    press({3, 4}, {ssLeft});
    // Free points are named "Volný bod" and carry KK 8 instead of a point number and its own code.
    // From (0, 0) to X 3, Y 4 the length is 5 and the direction 59.0334 gon. The header line is
    // matched by the wildcard, as the test above spells it out.
    EXPECT_THAT(prn.Lines,
                ElementsAre("[Měření délek]", ::testing::_, "Volný bod             0.00        0.00 8       0.00",
                            "Volný bod            4.00        3.00 8        5.00       5.00                 59.0334"));
    EXPECT_EQ(p.aC.D1, 5);
}

TEST_F(InputTest, TakingBackTheOnlyPointKeepsTheNextPointStep) {
    TMainPom& p = MainPom();
    TProtocol prn(p);
    Offer({1, 2}, 5);
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evShift = {ssLeft};
    p.MerDel(e);
    // Drops the messages of the first press, so that just the mark sent by the undo is examined.
    Main->Messages.clear();
    e.ev = GDM_UNDOVERT;
    p.MerDel(e);
    // The measuring stays open for another first point; the title and the column header remain in
    // the protocol.
    EXPECT_EQ(p.aC.Stat, 1);
    EXPECT_TRUE(p.MerBody.empty());
    EXPECT_THAT(Main->WParams(GDM_MARKPOINT), ElementsAre(0)) << "the mark hidden";
    EXPECT_EQ(prn.Lines.size(), 2u) << "the point's line is gone";
    EXPECT_EQ(B().KrStat, TKrStat::FromBits(19));
}

TEST_F(InputTest, FixedDirectionIsNormalisedWithItsPrincipalDirections) {
    TMainPom& p = MainPom();
    EXPECT_THAT(p.FixSmerStav.Hlavni, ElementsAre(0, Pi / 2, Pi, 3 * Pi / 2)) << "set at creation";
    // A value within a tiny tolerance below the full circle becomes exactly 0, so the direction
    // does not flip between 0 and almost 2 Pi.
    p.SetFix_Smer(2 * Pi - 0.5e-9);
    EXPECT_EQ(p.FixSmerStav.Smer, 0);
    EXPECT_EQ(B().Fix_Smer, 0);
    EXPECT_THAT(p.FixSmerStav.Hlavni, ElementsAre(0, Pi / 2, Pi, 3 * Pi / 2));
    // 3 Pi is reduced to Pi, and its principal directions are again the quarter turns starting
    // near 0. The reduction leaves a rounding error, hence the tolerance in the check.
    p.SetFix_Smer(3 * Pi);
    EXPECT_NE(p.FixSmerStav.Flags & FixSmerChanged, 0u);
    EXPECT_NEAR(p.FixSmerStav.Hlavni[0], 0, 1e-12);
}

TEST_F(InputTest, LocksToggleWithTheirChecksAndColourThePerpendicularMark) {
    TMainPom& p = MainPom();
    TGDSpom& s = *Disp().SpomGlob;
    s.SmerKolmo = s.AddPunkt({0, 0}, 5, 3, 0, 1, 1, 0, 0);
    TCmdAction* automatic = CmdLst().ActionListFix.FindName("fx_SmerAuto");
    // Command 140 flips flag 1 and command 138 flips flag 2, so the flags run 1, 3, 2, 0. The
    // mark's colour follows the combination: 14 with both set, 9 with flag 2 alone, otherwise 5.
    struct TStep {
        uint16_t cmd;
        uint8_t flags;
        uint8_t colour;
    } steps[] = {{140, 1, 5}, {138, 3, 14}, {140, 2, 9}, {138, 0, 5}};
    for (const TStep& st : steps) {
        p.FixSmerCmd(st.cmd, CmdLst().ActionListFix.FindTag(st.cmd));
        EXPECT_EQ(p.FixEdLineStat(), st.flags) << st.cmd;
        EXPECT_EQ(s.SmerKolmo->ElColor(), st.colour) << st.cmd;
    }
    p.FixSmerCmd(138, automatic);
    EXPECT_TRUE(automatic->Checked());
    // Both locks are set by hand, so the check below shows that switching the automatic lock off
    // clears the whole flag set and not just its own part.
    p.SetFixEdLineStat(3);
    p.FixSmerCmd(138, automatic);
    EXPECT_EQ(p.FixEdLineStat(), 0) << "the automatic lock takes the direction lock with it";
    EXPECT_FALSE(automatic->Checked());

    p.SetDigitalizace(true);
    // Three flags and the automatic direction are switched on while digitising, so that leaving it
    // has something to clear. The bit 0x4000 in the searched types has to come and go with the
    // automatic direction.
    p.SetFixEdLineStat(1 | 2 | 16);
    p.SetFixAutoSmer(true);
    EXPECT_NE(LibTypeCtx().HledTypZakl & 0x4000, 0);
    p.SetDigitalizace(false);
    EXPECT_EQ(p.FixEdLineStat(), 0);
    EXPECT_FALSE(p.FixAutoSmer);
    EXPECT_EQ(LibTypeCtx().HledTypZakl & 0x4000, 0);
}

TEST_F(InputTest, SameDirectionCommandTwiceSwitchesItOff) {
    TMainPom& p = MainPom();
    p.FixSmerCmd(11, nullptr);
    EXPECT_EQ(p.FixSmerStav.Mode, 1);
    // A different direction command replaces the mode that is on; repeating the same command
    // returns the mode to 0.
    p.FixSmerCmd(12, nullptr);
    EXPECT_EQ(p.FixSmerStav.Mode, 2);
    p.FixSmerCmd(12, nullptr);
    EXPECT_EQ(p.FixSmerStav.Mode, 0);
}

TEST_F(InputTest, APickOnALineGivesTheArrowsDirectionTurnedRound) {
    TMainPom& p = MainPom();
    // Plays one pick in two presses. The first one, with a candidate offered, fixes the line and
    // sets FixPicked but still answers false; the second confirms the side shown by the pointer,
    // and its answer is returned.
    auto pick = [&] {
        p.FixSmerCmd(11, nullptr);
        TEventRec e;
        e.ev = GDM_MOUSEMOVE;
        EXPECT_FALSE(p.GetFixSmer(e, &Points));
        Offer({10, 10}, 4);
        e.ev = GDM_MOUSEDOWN;
        e.evShift = {ssLeft};
        e.evP = {10, 10};
        EXPECT_FALSE(p.GetFixSmer(e, &Points));
        EXPECT_NE(p.FixSmerStav.Flags & FixPicked, 0u);
        e.ev = GDM_MOUSEMOVE;
        e.evP = PolarniBod({10, 10}, {20, 0.3}); // ahead along the line
        p.GetFixSmer(e, &Points);
        // The record keeps the position of the move, so the confirming press falls 20 ahead along
        // the line.
        e.ev = GDM_MOUSEDOWN;
        return p.GetFixSmer(e, &Points);
    };
    EXPECT_TRUE(pick());
    // The pointer is ahead along the line at 0.3, yet the stored direction is the opposite one,
    // 0.3 + Pi.
    EXPECT_NEAR(B().Fix_Smer, 0.3 + Pi, 1e-12);
    EXPECT_EQ(p.FixSmerStav.Mode, 0);
    EXPECT_EQ(Disp().HledGlob.HledPar, 2) << "vertex snap after the pick";
    EXPECT_FALSE(pick()) << "the same direction again changes nothing";
}

// A work drawing with no file behind it.
struct TBareDrawing : TGdsPoly {
    TBareDrawing() : TGdsPoly("QYD") {}
};

TEST_F(InputTest, PickingADirectionSearchesOnlyItsElementTypes) {
    TMainPom& p = MainPom();
    TBareDrawing q;
    // Type 1 is not among the types searched during the pick, so it shows both that StartStoc
    // replaces the set and that StopStoc brings the old one back.
    q.HledETyp.set(1);
    p.StartStoc(&q);
    std::vector<size_t> types;
    for (size_t t = 0; t < q.HledETyp.size(); ++t)
        if (q.HledETyp.test(t))
            types.push_back(t);
    EXPECT_THAT(types, ElementsAre(6, 17, 111, 113, 115, 118, 120, 121, 123));
    EXPECT_EQ(B().KrStat, KrCancel);
    p.StopStoc(&q);
    EXPECT_EQ(q.HledETyp, TElem_Set().set(1));
    EXPECT_EQ(B().KrStat, TKrStat{});
}

// The drawing's area finder, refusing or accepting the start.
class TFakeAreaFinder : public TAreaFinder {
public:
    // Counts the attempt even when it is refused; Accepts is false until a test changes it.
    bool SetTypPloch() override {
        ++Starts;
        return Accepts;
    }
    void StopPlosky() override { ++Stops; }
    bool Accepts = false;
    int Starts = 0, Stops = 0;
};

TEST_F(InputTest, PointInsideAnAreaRunsAsTheNestedInput) {
    TMainPom& p = MainPom();
    int beeps = 0;
    platform::SetBeepHandler([&] { ++beeps; });
    TBareDrawing q;
    auto fn = [](TEventRec&) { return true; };
    EXPECT_FALSE(p.Start_TopoArea(q, fn)) << "no area finder";
    auto finder = std::make_unique<TFakeAreaFinder>();
    // The drawing takes ownership of the finder, so this reference stays valid for as long as q
    // keeps it.
    TFakeAreaFinder& f = *finder;
    q.PomPloska = std::move(finder);
    EXPECT_FALSE(p.Start_TopoArea(q, fn)) << "the finder refuses";
    // One beep for the missing finder and one for the refusal; neither attempt leaves a nested
    // input behind.
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(p.FAGds, nullptr);
    EXPECT_FALSE(p.HasVnorena_Fn());

    // Hint, cursor and KrStat get distinct values first, so that their return after the pick can
    // be told from defaults.
    p.PisStatus("before");
    p.Set_Cursor(2);
    B().KrStat = TKrStat::FromBits(17);
    f.Accepts = true;
    ASSERT_TRUE(p.Start_TopoArea(q, fn));
    EXPECT_EQ(p.FAGds, &q);
    EXPECT_TRUE(p.HasVnorena_Fn());
    // The number identifies the running nested input: it is nonzero while one runs, 0 when there
    // is none, and differs after a restart on the same drawing.
    const uint32_t first = p.Vnorena_Cislo();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(p.MujHint(), "Zadejte bod uvnitř plochy");
    EXPECT_EQ(B().GDBCursor, 9);
    EXPECT_EQ(Disp().HledGlob.HledPar, 0);
    EXPECT_EQ(B().KrStat, KrCancel);

    p.Stop_TopoArea();
    EXPECT_EQ(f.Stops, 1);
    EXPECT_EQ(p.FAGds, nullptr);
    EXPECT_FALSE(p.HasVnorena_Fn());
    EXPECT_EQ(p.Vnorena_Cislo(), 0u);
    EXPECT_EQ(p.MujHint(), "before");
    EXPECT_EQ(B().GDBCursor, 2);
    EXPECT_EQ(Disp().HledGlob.HledPar, 2);
    EXPECT_EQ(B().KrStat, TKrStat::FromBits(17));
    p.Stop_TopoArea();
    EXPECT_EQ(f.Stops, 1) << "nothing to stop";
    ASSERT_TRUE(p.Start_TopoArea(q, fn));
    ASSERT_TRUE(p.Start_TopoArea(q, fn));
    EXPECT_EQ(f.Stops, 1) << "a pick started anew on the same drawing is left running";
    EXPECT_EQ(p.FAGds, &q);
    EXPECT_NE(p.Vnorena_Cislo(), first) << "another input on the same drawing is another input";
    // Setting a different nested function stops the finder first and then installs the new input,
    // which is why HasVnorena_Fn stays true while FAGds is cleared.
    p.SetVnorena_Fn(fn);
    EXPECT_EQ(f.Stops, 2) << "another nested input ends the pick";
    EXPECT_EQ(p.FAGds, nullptr);
    EXPECT_TRUE(p.HasVnorena_Fn());
    // FAGds is null here, so the call leaves the ordinary nested input alone.
    p.Stop_TopoArea();
    EXPECT_TRUE(p.HasVnorena_Fn()) << "not an area pick";
    ASSERT_TRUE(p.Start_TopoArea(q, fn));
    p.SetVnorena_Fn(nullptr);
    EXPECT_EQ(f.Stops, 3) << "removing the input ends the pick";
    EXPECT_EQ(p.FAGds, nullptr);

    // A pick started on another drawing ends the first drawing's pick, not its own.
    TBareDrawing q2;
    auto finder2 = std::make_unique<TFakeAreaFinder>();
    TFakeAreaFinder& f2 = *finder2;
    f2.Accepts = true;
    q2.PomPloska = std::move(finder2);
    ASSERT_TRUE(p.Start_TopoArea(q, fn));
    // Moving the pick to q2 stops the finder of q, the fourth stop in all, and leaves the newly
    // started finder untouched.
    ASSERT_TRUE(p.Start_TopoArea(q2, fn));
    EXPECT_EQ(f.Stops, 4);
    EXPECT_EQ(f2.Stops, 0);
    EXPECT_EQ(p.FAGds, &q2);
    p.Stop_TopoArea();
    EXPECT_EQ(f2.Stops, 1);

    // A drawing freed during its pick ends the pick with it: no later input reaches the freed drawing.
    auto freed = std::make_unique<TBareDrawing>();
    auto finder3 = std::make_unique<TFakeAreaFinder>();
    finder3->Accepts = true;
    freed->PomPloska = std::move(finder3);
    p.PisStatus("before");
    ASSERT_TRUE(p.Start_TopoArea(*freed, fn));
    // The drawing is destroyed while its pick is still running. FAGds and the nested input must be
    // gone at once, since the helper holds a plain pointer to the drawing.
    freed.reset();
    EXPECT_EQ(p.FAGds, nullptr);
    EXPECT_FALSE(p.HasVnorena_Fn());
    EXPECT_EQ(p.MujHint(), "before") << "the command state is back";
    // Installing and removing another input would stop a pick that was still recorded. The count
    // of the second finder stays at 1, from its own stop above.
    p.SetVnorena_Fn(fn);
    p.SetVnorena_Fn(nullptr);
    EXPECT_EQ(f2.Stops, 1);
    platform::SetBeepHandler(nullptr);
}

} // namespace
} // namespace tarvo::test
