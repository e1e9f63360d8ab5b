/*
 * Drives the print window on a map view with made-up mouse events and checks where the window ends
 * up. Positions are given in screen pixels, turned into source coordinates by the inverse view
 * transformation and passed to the mouse handler; the outcome is read from the wizard's CurT and
 * Jedu, the page's size and a screen rectangle worked out independently of PrnWinOnScreen. The
 * view transformations come from one shared Spom object, so a view has to be set in it before they
 * are read. Every test runs twice, with the axes crossed and along.
 */
#include "printing/PrnWizOkno.h"
#include "printing/PrnWiz_.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DContexts.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Print.h"
#include "platform/testsupport/FakePrinter.h"
#include "printing/tests/CursorRecorder.h"
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace tarvo {
namespace {

using test::TCursorRecorder;

// A page of 100 x 80 pixels in the middle of a 400 x 300 map view; the auxiliary source's axes crossed
// with the view's (as the program's maps have them), or along them.
class PrnWizOkno : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        test::StartBroker();
        platform::SetPrinter(&printer);
        // Cursors set by the mouse handler land in this recorder, so it is bound before the first
        // event.
        BindMainPomPort(&pom);
        broker = std::make_unique<TGDBroker>();
        CreateSpomGlob(*broker);
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->ShowAt({1000, 2000}, 0, 0.001);
        if (!GetParam()) {
            Spom().SetTrKlic({0, 0, 1, 0, 1, 0}); // the source's X is the world's Y
            // The same place as the view's centre with its coordinates swapped, so the window
            // starts in the middle of the view in both runs.
            Centre = {2000, 1000};
        }
        wiz = std::make_unique<TPrnWizObj>(nullptr);
        wiz->spGDVA = view.get();
        wiz->CreateNewPage();
        page = wiz->CreateNewPage();
        page->SetIsAllPage0(false);
        Spom().SetView(view.get());
        // The expected sizes below depend on which way the axes run, so a wrong set-up stops here
        // instead of failing in each comparison.
        ASSERT_EQ(Spom().TrViewXY(), GetParam());
        page->XWidth = 100;
        page->SetAvailH(80);
        page->VScale = Spom().TrViewQ() / 1000; // a millimetre of the page a pixel
        wiz->PrnWin->CentrToXY(Centre);
        // Runs after the page has its size and scale, because the window's transformation is
        // worked out from them.
        wiz->CalculateR1();
        // Without this flag the mouse handler ignores the events, as
        // EventsThatMayNotMoveTheWindowAreIgnored shows.
        wiz->NastavOkno = true;
        mouse = std::make_unique<TPrnWinMouse>(*wiz);
    }
    // Goes from user to used: the mouse refers to the wizard, the wizard points at the view, and
    // the view is registered with the broker.
    void TearDown() override {
        mouse.reset();
        wiz.reset();
        FreeGdv(std::move(view));
        broker.reset();
        platform::SetPrinter(nullptr);
        BindMainPomPort(nullptr);
        ResetProgramState();
    }

    static TGDSpom& Spom() { return *Disp().SpomGlob; }
    // The window's rectangle on the screen, worked out from its corners.
    TDRect ScreenRect() {
        // Spom is shared and event handling may have left another view in it, so the fixture's
        // view is set again before its transformation is read.
        Spom().SetView(view.get());
        // The page transformation applies first and takes the square from -1 to 1 into the source;
        // the view's then takes that to pixels. Swapping the two would give a different place.
        const T2DTransf t = ComposeTransf(Spom().TrView(), wiz->PrnWin->PageTransf());
        TDRect r{1e300, 1e300, -1e300, -1e300};
        // All four corners are needed, since swapped axes or a rotation change which of them is
        // leftmost or topmost. The inverted start values of r make the first corner replace them.
        for (const TDPoint& c : {TDPoint{-1, -1}, TDPoint{1, -1}, TDPoint{1, 1}, TDPoint{-1, 1}}) {
            const TDPoint s = TransformDP(t, c);
            r = {std::min(r.X1, s.X), std::min(r.Y1, s.Y), std::max(r.X2, s.X), std::max(r.Y2, s.Y)};
        }
        return r;
    }
    TDPoint World(double x, double y) {
        Spom().SetView(view.get());
        return TransformDP(Spom().TrViewInv(), {x, y});
    }
    // Takes pixels, but the event carries source coordinates. The button argument sets only the
    // shift state; a test that needs another button or sender changes the returned record.
    TEventRec Event(uint16_t ev, double x, double y, bool button) {
        TEventRec e;
        e.ev = ev;
        e.evSender = view.get();
        e.evP = World(x, y);
        if (button)
            e.evShift.Include(platform::ssLeft);
        return e;
    }
    void Hover(double x, double y) { mouse->ViewEvent(Event(GDM_MOUSEMOVE, x, y, false)); }
    // The move without a button comes first so that CurT holds the zone under the starting point
    // before the press. The whole shift is then made in a single move.
    void Drag(double x0, double y0, double x1, double y1) {
        Hover(x0, y0);
        mouse->ViewEvent(Event(GDM_MOUSEDOWN, x0, y0, true));
        mouse->ViewEvent(Event(GDM_MOUSEMOVE, x1, y1, true));
        mouse->ViewEvent(Event(GDM_MOUSEUP, x1, y1, true));
    }

    TDPoint Centre{1000, 2000}; // the map's centre in the source
    // The page's width runs across the screen on crossed axes, down it otherwise.
    double Across() const { return GetParam() ? 100 : 80; }
    test::TFakePrinter printer{2400, 3285, 300};
    test::TFakeControl control{true, 400, 300};
    TCursorRecorder pom;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDView> view;
    std::unique_ptr<TPrnWizObj> wiz;
    // Owned by the wizard, so it is valid only until TearDown resets wiz.
    TLogPg* page = nullptr;
    std::unique_ptr<TPrnWinMouse> mouse;
};

TEST_P(PrnWizOkno, TheScreenRectangleIsThePageInPixels) {
    const TDRect r = ScreenRect();
    // The pointer is handed over in source coordinates and has to come back as the pixel it was
    // made from, 10 right of and 20 below the window's corner.
    const TPrnWinScreen w = PrnWinOnScreen(Spom(), wiz->PrnWin->PageTransf(), World(r.X1 + 10, r.Y1 + 20));
    EXPECT_NEAR(w.Rect.X2 - w.Rect.X1, Across(), 1) << "the page is 100 x 80 mm, a pixel a millimetre";
    // The two sides add up to 180 pixels: crossed axes leave 180 - 100 = 80 for the height, the
    // others 180 - 80 = 100.
    EXPECT_NEAR(w.Rect.Y2 - w.Rect.Y1, 180 - Across(), 1);
    // Half a pixel leaves room for edges rounded to whole pixels; two such edges can put a side
    // off by one, hence the wider tolerance above.
    EXPECT_NEAR(w.Rect.X1, r.X1, 0.5);
    EXPECT_NEAR(w.Rect.Y1, r.Y1, 0.5);
    EXPECT_NEAR(w.Pointer.X, r.X1 + 10, 1e-6);
    EXPECT_NEAR(w.Pointer.Y, r.Y1 + 20, 1e-6);
}

TEST_P(PrnWizOkno, ZonesAndCursorsOverTheWindow) {
    const TDRect r = ScreenRect();
    const double mx = (r.X1 + r.X2) / 2, my = (r.Y1 + r.Y2) / 2;
    struct Case {
        double x, y;
        int32_t zone;
        platform::TCursor cursor;
        int32_t fillingZone; // the same page filling the paper
    };
    // An edge is gripped from either side: 2 pixels outside still counts, 5 pixels outside does
    // not. Corners combine the flags of their two edges, and opposite corners share a cursor. A
    // page filling the paper keeps only the inside zone, as it cannot be sized.
    const Case cases[] = {
        {mx, my, GripInside, 12, GripInside},
        {mx, r.Y1 + 1, GripTop, -7, 0},
        {mx, r.Y2 - 2, GripBottom, -7, 0},
        {r.X1 - 2, my, GripLeft, -9, 0},
        {r.X2 + 1, my, GripRight, -9, 0},
        {r.X1, r.Y1, GripTop | GripLeft, -8, 0},
        {r.X2, r.Y2, GripBottom | GripRight, -8, 0},
        {r.X2 + 2, r.Y1 - 2, GripTop | GripRight, -6, 0},
        {r.X1 + 1, r.Y2 + 1, GripBottom | GripLeft, -6, 0},
        {r.X1 - 5, my, 0, 6, 0},
        {mx, r.Y2 + 40, 0, 6, 0},
    };
    for (const Case& c : cases) {
        // The previous pass ended with the page filling the paper.
        page->SetIsAllPage0(false);
        pom.Cursors.clear();
        Hover(c.x, c.y);
        EXPECT_EQ(wiz->CurT, c.zone) << c.x << " " << c.y;
        // Comparing the whole list also demands that one move sets the cursor exactly once.
        EXPECT_EQ(pom.Cursors, std::vector<platform::TCursor>{c.cursor}) << c.x << " " << c.y;
        page->SetIsAllPage0(true);
        Hover(c.x, c.y);
        EXPECT_EQ(wiz->CurT, c.fillingZone) << "filling the paper: " << c.x << " " << c.y;
    }
}

TEST_P(PrnWizOkno, TheZonesIgnoreThePagesRotation) {
    // Points in the window's own units, where an edge lies at 1 and half a side is 50 or 40
    // pixels: 0.99 is at most half a pixel inside the edge, 1.02 at most one pixel beyond it, and
    // 1.5 at least 20 pixels outside.
    const std::vector<TDPoint> units = {{0, 0},     {0.99, 0},    {-0.99, 0}, {0, 0.99},
                                        {0, -0.99}, {1.02, 1.02}, {1.5, 0}};
    const auto zones = [&] {
        std::vector<int32_t> z;
        for (const TDPoint& u : units) {
            Spom().SetView(view.get());
            // The screen position is worked out anew for each point, so after the rotation the
            // pointer follows the turned window and the zones must match one by one.
            const TDPoint s = TransformDP(ComposeTransf(Spom().TrView(), wiz->PrnWin->PageTransf()), u);
            Hover(s.X, s.Y);
            z.push_back(wiz->CurT);
        }
        return z;
    };
    const std::vector<int32_t> straight = zones();
    EXPECT_EQ(straight.front(), GripInside);
    EXPECT_EQ(straight.back(), 0);
    page->VRotation = std::numbers::pi / 3;
    // The new angle reaches the window's transformation only through this recalculation.
    wiz->CalculateR1();
    EXPECT_EQ(zones(), straight);
}

TEST_P(PrnWizOkno, AnEdgeStaysOnItsSideOfTheOppositeOne) {
    const TDRect r = ScreenRect();
    const double mx = (r.X1 + r.X2) / 2;
    const double w0 = page->XWidth, h0 = page->YHeight;
    Drag(mx, r.Y1, mx, r.Y2 + 20); // the top edge below the bottom one
    EXPECT_DOUBLE_EQ(page->XWidth, w0);
    EXPECT_DOUBLE_EQ(page->YHeight, h0);
    EXPECT_NEAR(ScreenRect().Y1, r.Y1, 0.5) << "the edge is where it was";

    // A pixel is a millimetre, so the side running down the screen loses 30 mm: 80 becomes 50 on
    // crossed axes, and 100 becomes 70 along them.
    Drag(mx, r.Y1, mx, r.Y1 + 30);
    const TDRect s = ScreenRect();
    EXPECT_NEAR(s.Y1, r.Y1 + 30, 1);
    EXPECT_NEAR(s.Y2, r.Y2, 1) << "the bottom edge stays";
    EXPECT_NEAR(s.X2 - s.X1, r.X2 - r.X1, 1);
    // 30 pixels off the height on crossed axes, off the width along them.
    EXPECT_NEAR(page->XWidth * page->YHeight, GetParam() ? 100 * 50 : 70 * 80, 100);
    EXPECT_FALSE(page->MFIsFill());
    EXPECT_TRUE(page->IsLoc());
}

TEST_P(PrnWizOkno, ACornerMovesBothEdgesOnlyWhileNeitherPasses) {
    TDRect r = ScreenRect();
    std::vector<int32_t> rendered;
    int repaints = 0;
    mouse->RenderHeadFoot = [&](int32_t kam) { rendered.push_back(kam); };
    mouse->RepaintPanel = [&] { ++repaints; };
    // Only the heading is switched on, so the list below expects its number 1 and not the
    // footing's 2.
    page->SetIsHeading(true);
    Drag(r.X2, r.Y2, r.X2 + 20, r.Y2 + 10);
    TDRect s = ScreenRect();
    EXPECT_NEAR(s.X2, r.X2 + 20, 1);
    EXPECT_NEAR(s.Y2, r.Y2 + 10, 1);
    EXPECT_NEAR(s.X1, r.X1, 1);
    EXPECT_NEAR(s.Y1, r.Y1, 1);
    EXPECT_EQ(rendered, std::vector<int32_t>{1}) << "a corner changes the width: the heading again";
    EXPECT_EQ(repaints, 1);

    // The window has grown, so the next drag must start from its new corner; the old one now lies
    // 20 and 10 pixels inside.
    r = s;
    // The 10 pixels down would be a valid move by themselves, but the corner is taken as a whole
    // and the refused right edge holds the bottom one back too.
    Drag(r.X2, r.Y2, r.X1 - 10, r.Y2 + 10); // the right edge past the left one
    s = ScreenRect();
    EXPECT_NEAR(s.X2, r.X2, 1);
    EXPECT_NEAR(s.Y2, r.Y2, 1) << "neither edge moves";
}

TEST_P(PrnWizOkno, APressOutsideCentresTheWindowThenDrags) {
    const TDRect r = ScreenRect();
    const double w0 = page->XWidth;
    Hover(r.X2 + 50, r.Y2 + 50);
    ASSERT_EQ(wiz->CurT, 0);
    // Sent by itself instead of through Drag, so that the centring can be checked before any move
    // follows.
    mouse->ViewEvent(Event(GDM_MOUSEDOWN, r.X2 + 50, r.Y2 + 50, true));
    TDRect s = ScreenRect();
    EXPECT_NEAR((s.X1 + s.X2) / 2, r.X2 + 50, 1e-6) << "centred on the pointer";
    EXPECT_NEAR((s.Y1 + s.Y2) / 2, r.Y2 + 50, 1e-6);
    mouse->ViewEvent(Event(GDM_MOUSEMOVE, r.X2 + 60, r.Y2 + 45, true));
    s = ScreenRect();
    EXPECT_NEAR((s.X1 + s.X2) / 2, r.X2 + 60, 1e-6);
    EXPECT_NEAR((s.Y1 + s.Y2) / 2, r.Y2 + 45, 1e-6);
    mouse->ViewEvent(Event(GDM_MOUSEUP, r.X2 + 60, r.Y2 + 45, true));
    EXPECT_FALSE(wiz->Jedu);
    EXPECT_DOUBLE_EQ(page->XWidth, w0) << "moving keeps the size";

    // Inside, the window moves by the pointer's shift and keeps its size.
    const TDRect m = ScreenRect();
    Drag((m.X1 + m.X2) / 2, (m.Y1 + m.Y2) / 2, (m.X1 + m.X2) / 2 - 7, (m.Y1 + m.Y2) / 2 + 3);
    s = ScreenRect();
    EXPECT_NEAR(s.X1, m.X1 - 7, 1e-6);
    EXPECT_NEAR(s.Y1, m.Y1 + 3, 1e-6);
    EXPECT_DOUBLE_EQ(page->XWidth, w0);
}

TEST_P(PrnWizOkno, EventsThatMayNotMoveTheWindowAreIgnored) {
    const TDRect r = ScreenRect();
    // A left press outside would centre the window on the pointer. The left and the bottom edge
    // together reveal a shift along either screen axis.
    const auto unmoved = [&](const char* what) {
        const TDRect s = ScreenRect();
        EXPECT_NEAR(s.X1, r.X1, 1e-6) << what;
        EXPECT_NEAR(s.Y2, r.Y2, 1e-6) << what;
    };
    page->SetIsFixSize(true);
    // Set by hand to show that ignored events, the hover included, do not write the zone either.
    wiz->CurT = 5;
    Drag(r.X2 + 50, r.Y2 + 50, r.X2 + 60, r.Y2 + 60);
    unmoved("a fixed-size page");
    EXPECT_EQ(wiz->CurT, 5);
    EXPECT_FALSE(wiz->Jedu);
    // Each block lifts its own obstacle before the next, so that one condition at a time has to
    // stop the drag.
    page->SetIsFixSize(false);

    wiz->NastavOkno = false;
    Drag(r.X2 + 50, r.Y2 + 50, r.X2 + 60, r.Y2 + 60);
    unmoved("not editing the window");
    wiz->NastavOkno = true;

    view->CTRIsPrinter = true;
    Drag(r.X2 + 50, r.Y2 + 50, r.X2 + 60, r.Y2 + 60);
    view->CTRIsPrinter = false;
    unmoved("a print view");

    // A second view of the map moves the window but offers no sizing.
    test::TFakeControl other{true, 400, 300};
    auto second = std::make_unique<TGDView>(&other);
    broker->AddGDV(second.get());
    second->ShowAt(Centre, 0, 0.001);
    // This point gives GripTop when it comes from the fixture's view, so the sender replaced below
    // is the only difference.
    TEventRec e = Event(GDM_MOUSEMOVE, (r.X1 + r.X2) / 2, r.Y1 + 1, false);
    e.evSender = second.get();
    mouse->ViewEvent(e);
    EXPECT_EQ(wiz->CurT, 0) << "the source view's edge only";
    FreeGdv(std::move(second));
}

TEST_P(PrnWizOkno, APageFillingThePaperMovesWithItsSize) {
    // Filling the paper removes the sizing zones at the edges but leaves the inside one, so the
    // window can still be dragged.
    page->SetIsAllPage0(true);
    const double w0 = page->XWidth, h0 = page->YHeight;
    const TDRect r = ScreenRect();
    const double mx = (r.X1 + r.X2) / 2, my = (r.Y1 + r.Y2) / 2;
    Drag(mx, my, mx + 7, my - 3);
    const TDRect s = ScreenRect();
    EXPECT_NEAR(s.X1, r.X1 + 7, 1e-6);
    EXPECT_NEAR(s.Y1, r.Y1 - 3, 1e-6);
    EXPECT_DOUBLE_EQ(page->XWidth, w0);
    EXPECT_DOUBLE_EQ(page->YHeight, h0);
}

TEST_P(PrnWizOkno, TheRightButtonMovesNothing) {
    const TDRect r = ScreenRect();
    Hover(r.X2 + 50, r.Y2 + 50);
    // The same place as in the centring test, with the left button absent from the shift state, so
    // only the button decides.
    TEventRec e = Event(GDM_MOUSEDOWN, r.X2 + 50, r.Y2 + 50, false);
    e.evButton = platform::mbRight;
    e.evShift.Include(platform::ssRight);
    mouse->ViewEvent(e);
    EXPECT_FALSE(wiz->Jedu);
    EXPECT_NEAR(ScreenRect().X1, r.X1, 1e-6) << "not centred on the pointer";
}

// True is the crossed case, in which SetUp leaves the source's transformation key as it is.
INSTANTIATE_TEST_SUITE_P(Axes, PrnWizOkno, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Crossed" : "Along";
                         });

} // namespace
} // namespace tarvo
