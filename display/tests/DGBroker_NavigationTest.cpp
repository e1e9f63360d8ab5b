/*
 * Checks how a view moves over the world: scale, rotation, fitting, panning, zooming, history and
 * resizing. The fixture joins a broker, a test main window and a view on a fake 200 x 100 control,
 * and the sources supply nothing but their extents. Navigation calls change WorldToCan, FQScale
 * and FFitAll together, may add a history entry and ask for a redraw. The tests read these back or
 * map points through the transformation. World X runs down the screen, so a box's X size is
 * measured against the 100-pixel height and its Y size against the 200-pixel width.
 */
#include "display/DGBroker_View.h"

#include "DisplayFakes.h"
#include "TestShell.h"
#include "display/DGBroker.h"
#include "display/DgData.h"
#include "foundation/DLibType.h"
#include "foundation/DMath.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// Metres of presentation per pixel of the headless screen (96 pixels per inch).
constexpr double MetresPerPixel = 0.0254 / 96;

// A real view whose redraw requests are only counted.
class TNavView : public TGDView {
public:
    using TGDView::TGDView;
    // The base method is not called, so nothing is repainted and a test can tell exactly how many
    // redraws were asked for.
    void Invalidate() override { ++Invalidated; }
    int Invalidated = 0;
};

// A source with a fixed bounding box. Extent may be changed later without telling the view, which
// is how data that grow by themselves are imitated.
class TExtentSource : public TFakeSource {
public:
    TExtentSource(const std::string& type, const TDRect& extent) : TFakeSource(type) { Extent = extent; }
    uint16_t GetVaha1() override { return Weight; }
    uint16_t Weight = 0;
};

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        broker = std::make_unique<TGDBroker>();
        // The main window is built on the broker and the view on the control, so TearDown resets
        // the view first and the broker after the window.
        main = std::make_unique<TTestMainWindow>(*broker);
        control = std::make_unique<TFakeControl>(true, 200, 100);
        view = std::make_unique<TNavView>(control.get());
        broker->AddGDV(view.get());
        // The broker's rubber-band source has no element walk here, so no extents.
        view->DelGDS(broker->GDSAnim.get());
    }
    // Notifications to the main window wait in the message bus, so this has to run before
    // main->Messages is counted.
    void Drain() { MessageBus().processPendingMessages(); }
    void TearDown() override {
        view.reset();
        sources.clear();
        main.reset();
        broker.reset();
        MessageBus().Reset();
    }
    // Adding to the broker also appends the source to the view's list, so view->GDSV.back() is its
    // entry right after the call. The reference stays valid because the source lives on the heap.
    TExtentSource& AddSource(const TDRect& extent, const std::string& type = "Qyd") {
        sources.push_back(std::make_unique<TExtentSource>(type, extent));
        broker->AddGDS(sources.back().get());
        return *sources.back();
    }
    // The world point shown at the clip centre.
    TDPoint CentreShown() const { return TransformDP(InvertTransf(view->WorldToCan), {100, 50}); }

    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    std::unique_ptr<TFakeControl> control;
    std::unique_ptr<TNavView> view;
    std::vector<std::unique_ptr<TExtentSource>> sources;
};

void ExpectNear(const TDPoint& a, const TDPoint& b, double tol, const std::string& what) {
    EXPECT_NEAR(a.X, b.X, tol) << what;
    EXPECT_NEAR(a.Y, b.Y, tol) << what;
}

TEST_F(NavigationTest, ScalesFinerThanTheElementaryUnitAreRefused) {
    struct Case {
        double unit, scale;
        bool accepted;
    };
    // The limit is on unit times scale: 0.001 x 100 and 0.01 x 10 both give 0.1 and are accepted,
    // while 0.01 x 11 = 0.11 is refused.
    const Case cases[] = {
        {0.001, 200, false}, {0.001, 100, true}, {0.001, 1.0 / 500, true},
        {0.01, 11, false},   {0.01, 10, true},
    };
    for (const Case& c : cases) {
        broker->ElementaryUnit = c.unit;
        view->FQScale = 1.0 / 1000;
        // A shift that no scaling would produce, so A10 still being 3 proves that a refused call
        // left the transformation alone.
        view->WorldToCan = T2DTransfShift(3, 4);
        view->nOldView = 0;
        view->Invalidated = 0;
        view->SetScale(c.scale);
        EXPECT_EQ(view->FQScale == c.scale, c.accepted) << c.unit << " " << c.scale;
        EXPECT_EQ(view->nOldView, c.accepted ? 1 : 0);
        EXPECT_EQ(view->Invalidated, c.accepted ? 1 : 0);
        if (!c.accepted) {
            EXPECT_EQ(view->WorldToCan.A10, 3) << "nothing changes";
        }
    }
}

TEST_F(NavigationTest, ScaleAndRotationKeepTheCentreInPlace) {
    AddSource({1000, 2000, 1100, 2300});
    view->FITALL();
    const TDPoint centre = CentreShown();
    view->SetScale(1.0 / 333);
    ExpectNear(CentreShown(), centre, 1e-6, "zoom");
    // The length of the first matrix column is the number of pixels per metre along world X,
    // whatever the rotation. At 1 : 333 and 96 dpi that is about 11.35.
    EXPECT_NEAR(std::hypot(view->WorldToCan.A11, view->WorldToCan.A21), 1.0 / 333 / MetresPerPixel, 1e-6);
    // Fitting and scaling have queued their own messages. They are delivered and thrown away so
    // that the rotation's single message can be counted.
    Drain();
    main->Messages.clear();
    view->Invalidated = 0;
    view->SetRotation(0.3);
    ExpectNear(CentreShown(), centre, 1e-6, "rotation");
    EXPECT_DOUBLE_EQ(view->FRotation, 0.3);
    EXPECT_FALSE(view->FFitAll);
    EXPECT_EQ(view->Invalidated, 1);
    Drain();
    EXPECT_EQ(main->Count(GDM_ROTATION), 1u);
    view->SetRotation(0.3);
    EXPECT_EQ(view->Invalidated, 1) << "unchanged: nothing";
    // The broker clears the rotation of its views. The argument false suppresses the redraw, so
    // Invalidated stays at 1 although the transformation has changed.
    broker->ClearRotation(false);
    EXPECT_DOUBLE_EQ(view->FRotation, 0);
    ExpectNear(CentreShown(), centre, 1e-6, "rotation cleared");
    EXPECT_EQ(view->Invalidated, 1) << "cleared without redraw";
}

TEST_F(NavigationTest, EmptyDataFitsTheHundredMetreBox) {
    // With the border off the scale can be computed exactly: 100 m on 100 pixels is 1 : 3780. The
    // 200-pixel width has room to spare and does not limit the fit.
    view->GrowBorder = false;
    view->FITALL();
    EXPECT_TRUE(view->FFitAll);
    EXPECT_EQ(view->nOldView, 1) << "the fit is the first history entry";
    ExpectNear(CentreShown(), {50, 50}, 1e-6, "centre");
    // The box's 100 m fill the clip's height (its world X runs down the screen).
    EXPECT_NEAR(view->FQScale, 100 * MetresPerPixel / 100, 1e-12);
    EXPECT_FALSE(view->KeyAbort);
}

// A side without length is widened to the half-size of the other side, but to no less than 25 m.
// The 10 m line has a half-size of 5, so X becomes 50 m; the 120 m line gives X 120 m.
TEST_F(NavigationTest, DegenerateExtentsGetAtLeastFiftyMetres) {
    struct Case {
        TDRect extent;
        double fittedX; // the world X size that fills the clip's height
    };
    const Case cases[] = {
        {{100, 200, 100, 210}, 50}, // a 10 m line along Y: X half-size 25
        {{100, 200, 100, 200}, 50}, // a point: a 50 m square
        {{100, 0, 100, 120}, 120},  // half-extent 60 >= 25: X half-size 60
    };
    for (const Case& c : cases) {
        sources.clear();
        view->ClearAllGDS();
        AddSource(c.extent);
        view->GrowBorder = false;
        // Clearing the flag makes FITALL compute the fit afresh instead of treating the view as
        // fitted already.
        view->FFitAll = false;
        view->FITALL();
        // Whichever side limits: the scale fits the box's X into 100 px or its Y into 200 px.
        const double ySize = c.extent.Y2 - c.extent.Y1 < 0.2 ? 50 : c.extent.Y2 - c.extent.Y1;
        // The smaller scale wins, since both sides must fit. In these rows X decides each time:
        // for the 120 m line it needs 120 / 100 metres per pixel, against 120 / 200 for Y.
        const double expected = std::min(100 * MetresPerPixel / c.fittedX, 200 * MetresPerPixel / ySize);
        EXPECT_NEAR(view->FQScale, expected, 1e-12) << c.fittedX;
    }
}

TEST_F(NavigationTest, FitsAddABorderThatShrinksWithTheScale) {
    struct Case {
        double m;      // scale denominator of the bare fit
        double factor; // border
        bool round;
    };
    // The border factor is 1.5 up to 1 : 100 and 1.05 from 1 : 100000, and falls with the
    // logarithm of the denominator in between. At 1 : 50000, ln 0.5 / ln 0.001 = 0.100, so the
    // factor is 1.05 + 0.45 x 0.100 = 1.095. With round scales on, the same fit uses 1.05, as the
    // rounding adds room of its own.
    const Case cases[] = {
        {50, 1.5, false},
        {100, 1.5, false},
        {50000, 1.05 + 0.45 * std::log(0.5) / std::log(0.001), false},
        {100000, 1.05, false},
        {400000, 1.05, false},
        {50000, 1.05, true},
    };
    EXPECT_NEAR(cases[2].factor, 1.095, 0.001);
    for (const Case& c : cases) {
        // A square box whose X fills the clip's 100 pixels at 1:m.
        const double side = c.m * 100 * MetresPerPixel;
        // The limits are set directly and FitLimits is called in place of FITALL, so no sources
        // are needed.
        view->ReferLimitsIn = {0, 0, side, side};
        view->FRoundScale = c.round;
        view->FitLimits();
        double m = c.m * c.factor;
        if (c.round) {
            uint8_t dec = 0;
            // The expected value goes through the same NiceStep, so this checks that the view
            // rounds after adding the border, not which steps exist.
            NiceStep(m, dec);
        }
        EXPECT_NEAR(1 / view->FQScale, m, m * 1e-9) << c.m;
        EXPECT_TRUE(view->FFitAll);
    }
}

TEST_F(NavigationTest, HiddenExcludedAndAuxiliarySourcesInTheExtents) {
    struct Src {
        const char* type;
        TDRect extent;
        uint16_t stat;
        bool transformed;
    };
    struct Case {
        std::vector<Src> sources;
        TDRect expected;
    };
    const TDRect a{0, 0, 10, 10}, far{1000, 1000, 1010, 1010}, pom{-50, -50, -40, -40};
    // Hidden and excluded sources do not widen the extents. The source of type "Pom Edit" follows
    // rules of its own: it joins an ordinary source, yields to one with its own transformation,
    // and counts alone even when hidden. The box {5, 5, 1, 1} has its ends reversed, which means
    // no extents.
    const Case cases[] = {
        {{{"Qyd", a, 0, false}, {"Qyd", far, GdsvHidden, false}}, a},
        {{{"Qyd", a, 0, false}, {"Qyd", far, GdsvExcluded, false}}, a},
        {{{"Qyd", a, 0, false}, {"Pom Edit", pom, 0, false}}, {-50, -50, 10, 10}},
        // The auxiliary source is left out after a source with its own transformation...
        {{{"Qyd", a, 0, true}, {"Pom Edit", pom, 0, false}}, a},
        // ...but stands in when nothing else has extents.
        {{{"Qyd", {5, 5, 1, 1}, 0, true}, {"Pom Edit", pom, 0, false}}, pom},
        {{{"Pom Edit", pom, GdsvHidden, false}}, pom},
        {{{"Pom Edit", {3, 7, 3, 9}, 0, false}}, {3, 7, 3, 9}}, // X1 = X2 below the limit counts
        {{{"Pom Edit", {2147484, 0, 2147484, 0}, 0, false}}, {1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        sources.clear();
        view->ClearAllGDS();
        for (const Src& s : c.sources) {
            TExtentSource& g = AddSource(s.extent, s.type);
            g.SetJeTransf(s.transformed);
            // Visibility belongs to the view's entry, not to the source, so it is set on the entry
            // just added.
            view->GDSV.back()->Stat = s.stat;
        }
        const TDRect e = view->GetExtents();
        // Reversed ends mean empty. The exact numbers of an empty result are not promised, so the
        // comparison below is skipped for it.
        if (c.expected.X2 < c.expected.X1) {
            EXPECT_LT(e.X2, e.X1) << "empty";
            continue;
        }
        EXPECT_EQ(std::make_tuple(e.X1, e.Y1, e.X2, e.Y2),
                  std::make_tuple(c.expected.X1, c.expected.Y1, c.expected.X2, c.expected.Y2))
            << c.sources.size() << " " << c.sources.back().type;
        // Asking for the extents makes this view the current one of the sources, hidden and
        // excluded ones included.
        for (auto& s : sources)
            EXPECT_EQ(s->CurrentView, view.get());
    }
}

// The fit and nine scales make ten entries, of which the last eight remain, so OldView[0] holds 1
// : 200 and OldView[7] holds 1 : 900. A step back drops the current entry and shows the one
// before: with seven left that is OldView[6], 1 : 800, which is scales[7].
TEST_F(NavigationTest, HistoryKeepsEightViewsAndEndsInAFitAll) {
    AddSource({0, 0, 100, 100});
    view->FITALL();
    std::vector<double> scales;
    for (int i = 1; i <= 9; ++i) {
        scales.push_back(1.0 / (100 * i));
        view->SetScale(scales.back());
    }
    EXPECT_EQ(view->nOldView, 8);
    EXPECT_DOUBLE_EQ(view->OldView[7].Scale, scales[8]) << "the current view is the last entry";
    for (int entry = 7; entry >= 2; --entry) {
        view->RestoreOldView();
        EXPECT_EQ(view->nOldView, entry);
        EXPECT_DOUBLE_EQ(view->FQScale, scales[static_cast<size_t>(entry)]) << entry;
        EXPECT_FALSE(view->FFitAll);
    }
    // OldView[0] would be 1 : 200, but the step down to a single entry ignores it and fits all
    // data.
    view->RestoreOldView();
    EXPECT_TRUE(view->FFitAll) << "instead of entry 1, all data are fitted";
    EXPECT_EQ(view->nOldView, 1);
    const double fitted = view->FQScale;
    view->RestoreOldView();
    EXPECT_DOUBLE_EQ(view->FQScale, fitted) << "at the start, nothing changes";
    EXPECT_TRUE(view->FFitAll);
}

TEST_F(NavigationTest, FitAllFitsWhatIsThereNow) {
    // Whether the view's clip shows the whole box.
    auto shown = [&](const TDRect& box) {
        // The transformed box is compared with the 200 x 100 clip. The small tolerance is needed
        // because a fitted box may touch the edge.
        const TDRect r = TransformDRect(view->WorldToCan, box);
        return r.X1 >= -1e-6 && r.Y1 >= -1e-6 && r.X2 <= 200 + 1e-6 && r.Y2 <= 100 + 1e-6;
    };
    const TDRect first{0, 0, 100, 100}, second{5000, 5000, 5100, 5100};
    TExtentSource& a = AddSource(first);
    view->FITALL();
    const int32_t entries = view->nOldView;
    view->Invalidated = 0;
    view->FITALL();
    EXPECT_EQ(view->nOldView, entries) << "fitted already: nothing";
    EXPECT_EQ(view->Invalidated, 0);

    AddSource(second);
    EXPECT_FALSE(view->FFitAll) << "a layer added since the fit";
    EXPECT_FALSE(shown(second));
    view->FITALL();
    EXPECT_TRUE(shown(first) && shown(second));

    // Data grown without a layer added: the fit follows the extents the sources report.
    const TDRect grown{-3000, 0, 100, 100};
    // The flag FFitAll still says fitted here, so FITALL has to compare the extents as well before
    // it decides that there is nothing to do.
    a.Extent = grown;
    view->FITALL();
    EXPECT_TRUE(shown(grown) && shown(second));
}

TEST_F(NavigationTest, PanningMovesThePictureByPixels) {
    AddSource({0, 0, 100, 100});
    view->FITALL();
    const int32_t history = view->nOldView;
    const TDPoint before = view->ScrToWorld(60, 40);
    // What was under (60, 40) must be under (67, 37) afterwards: positive values move the picture
    // right and down. The fit no longer holds, although no history entry is made.
    view->Pan(7, -3);
    ExpectNear(view->ScrToWorld(67, 37), before, 1e-9, "pan");
    EXPECT_EQ(view->nOldView, history) << "no history entry";
    EXPECT_FALSE(view->FFitAll);

    const double scale = view->FQScale;
    // A factor of 2 halves the scale, so twice as many metres are shown per pixel. Unlike a plain
    // pan this adds a history entry and moves the pointer to the clip centre.
    view->PanZoom(10, 0, 2);
    EXPECT_NEAR(view->FQScale, scale / 2, 1e-15);
    EXPECT_EQ(view->nOldView, history + 1);
    ASSERT_EQ(control->Pointer.size(), 1u);
    EXPECT_EQ(control->Pointer[0], (TPoint{100, 50}));
}

TEST_F(NavigationTest, RoundScaleRoundsTheDenominatorUp) {
    view->FQScale = 1.0 / 1234;
    view->SetRoundScale(true);
    EXPECT_NEAR(1 / view->FQScale, 2000, 1e-9);
    view->FQScale = 1.0 / 1234;
    // Rounding happens when the switch turns on. A second call with the same value leaves even an
    // odd denominator such as 1234 alone.
    view->SetRoundScale(true);
    EXPECT_NEAR(1 / view->FQScale, 1234, 1e-9) << "already on: only stored";
}

TEST_F(NavigationTest, FitPunktZoomsPansOrLeavesTheView) {
    AddSource({0, 0, 100, 100});
    view->GrowBorder = false;
    struct Case {
        TDPoint p;
        double radius;
        bool result;
        const char* what; // zoom, pan, none
    };
    // The bare fit shows one metre per pixel, so a circle of radius 48 is 96 pixels high and stays
    // as it is, while one of 1 m or 1000 m across calls for a zoom. A radius of 0 gives no size to
    // fit, so the view pans if the point is outside. The result is true for a pan alone, and a
    // zoom returns false.
    const Case cases[] = {
        {{50, 50}, 0.5, false, "zoom"}, // far smaller than the window
        {{50, 50}, 500, false, "zoom"}, // larger than the window
        {{50, 50}, 0, false, "none"},   // a point inside
        {{5000, 50}, 0, true, "pan"},   // a point outside
        {{50, 50}, 48, false, "none"},  // fills about 96 % of the clip height
    };
    for (const Case& c : cases) {
        view->FFitAll = false;
        view->FITALL();
        const T2DTransf before = view->WorldToCan;
        EXPECT_EQ(view->FitPunkt(c.p, c.radius), c.result) << c.what << " " << c.radius;
        const std::string what = c.what;
        if (what == "pan") {
            // A pan goes by whole pixels, and a pixel is one metre here, hence the tolerance of 1.
            // The zoom below computes a new transformation and hits the point exactly.
            ExpectNear(CentreShown(), c.p, 1, "panned to the centre");
            EXPECT_NEAR(view->FQScale, 100 * MetresPerPixel / 100, 1e-12);
        } else if (what == "zoom") {
            ExpectNear(CentreShown(), c.p, 1e-6, "zoomed about the point");
            // The diameter fills the 100-pixel height: for a radius of 0.5 one metre takes 100
            // pixels, about 1 : 38.
            EXPECT_NEAR(view->FQScale, 100 * MetresPerPixel / (2 * c.radius), 1e-12);
            EXPECT_FALSE(view->FFitAll);
        } else {
            EXPECT_EQ(view->WorldToCan.A10, before.A10);
            EXPECT_EQ(view->WorldToCan.A11, before.A11);
        }
    }
}

TEST_F(NavigationTest, StredOknaPansTheTypedPointToTheClipCentre) {
    AddSource({0, 0, 100, 100});
    view->FITALL();
    const double pixel = view->PixelQ;
    const TDPoint centre = CentreShown();
    struct Case {
        TDPoint offset; // from the centre, in pixels along world X and Y
        bool pans;
    };
    // Less than a pixel off on both axes counts as centred, so 0.9 does nothing while 1.2 on one
    // axis is enough. That point is then moved by one pixel and ends 0.2 off the centre.
    for (const Case& c :
         {Case{{0, 0}, false}, {{0.9, -0.9}, false}, {{1.2, 0}, true}, {{0, -3}, true}, {{40, 70}, true}}) {
        // Each row has to start from the same fitted view, because the row before may have panned
        // away.
        view->FFitAll = false;
        view->FITALL();
        const T2DTransf before = view->WorldToCan;
        const TDPoint p{centre.X + c.offset.X * pixel, centre.Y + c.offset.Y * pixel};
        EXPECT_EQ(view->StredOkna(p), c.pans) << c.offset.X << " " << c.offset.Y;
        if (c.pans) {
            // The offsets are whole pixels: the point lands within half a pixel of the centre.
            const TDPoint shown = TransformDP(view->WorldToCan, p);
            EXPECT_LE(std::abs(shown.X - 100), 0.5);
            EXPECT_LE(std::abs(shown.Y - 50), 0.5);
            EXPECT_DOUBLE_EQ(view->WorldToCan.A11, before.A11) << "the scale stays";
        } else {
            EXPECT_EQ(view->WorldToCan.A10, before.A10);
            EXPECT_EQ(view->WorldToCan.A20, before.A20);
        }
    }
}

TEST_F(NavigationTest, SubViewShowsTheRectangleInTheWholeClip) {
    AddSource({0, 0, 100, 100});
    view->FITALL();
    // World X runs down the screen, Y to the left: the rectangle is 20 m tall and 80 m wide.
    view->SubView({30, 10, 50, 90});
    const TDPoint c1 = TransformDP(view->WorldToCan, {30, 10});
    const TDPoint c2 = TransformDP(view->WorldToCan, {50, 90});
    EXPECT_NEAR(std::abs(c2.X - c1.X), 200, 1e-6) << "the long side fills the width";
    EXPECT_NEAR(std::abs(c2.Y - c1.Y), 50, 1e-6) << "the short side keeps the aspect";
    ExpectNear(CentreShown(), {40, 50}, 1e-6, "centred");
    EXPECT_FALSE(view->FFitAll);
    const int32_t history = view->nOldView;
    const double scale = view->FQScale;
    // Fitting 0.1 mm into the clip asks for a scale of about 265 : 1. A refused sub-view leaves
    // both the scale and the history untouched.
    view->SubView({40, 40, 40.0001, 40.0001});
    EXPECT_DOUBLE_EQ(view->FQScale, scale) << "finer than the elementary unit: refused";
    EXPECT_EQ(view->nOldView, history);
}

TEST_F(NavigationTest, ResizeKeepsTheOldPictureWhereItStaysValid) {
    AddSource({0, 0, 100, 100});
    view->ForceScale = true;
    view->FITALL();
    // These are the screen positions of the old client corners. The resize compares them with the
    // new ones to see which edge has moved, so they must describe the window before it changes.
    view->OCLO = control->ClientToScreen({0, 0});
    view->OCLE = control->ClientToScreen({200, 100});
    // CBMP is one pixel larger than the clip in both directions, here 201 x 101, and later 221 and
    // 151 wide.
    view->CBMP()->FillRect({0, 0, 201, 101}, MakeColor(10, 20, 30));
    const double scale = view->FQScale;
    const TDPoint shown = view->ScrToWorld(150, 50);

    // The left edge moves 20 px left while the right edge stays: the picture moves right.
    control->Origin.X -= 20;
    control->Width = 220;
    control->OnResize(control.get());
    EXPECT_DOUBLE_EQ(view->FQScale, scale) << "the scale is kept";
    ExpectNear(view->ScrToWorld(170, 50), shown, 1e-9, "the map stays where it is on the screen");
    EXPECT_EQ(view->VClipRect(), (TRect{0, 0, 220, 100}));
    EXPECT_EQ(view->CBMP()->Width(), 221);
    // This pixel was at x = 5 before the shift by 20. Columns 0 to 19 had no old picture, so they
    // are white.
    EXPECT_EQ(view->CBMP()->Pixel(25, 10), MakeColor(10, 20, 30)) << "the old picture, shifted";
    EXPECT_EQ(view->CBMP()->Pixel(5, 10), clWhite) << "the new band is background";
    EXPECT_EQ(view->BMP1->Width(), 0);
    EXPECT_EQ(view->WinBMP->Width(), 220);
    EXPECT_EQ(view->OCLO, control->ClientToScreen({0, 0}));
    EXPECT_FALSE(view->Resizing);
    EXPECT_EQ(view->FViewSave, 0);

    // Shrinking in place keeps everything drawn.
    control->Width = 150;
    // Set to a different state first, so that DsDrawn afterwards must come from the resize.
    view->DrawState = DsPainted;
    control->OnResize(control.get());
    EXPECT_EQ(view->DrawState, DsDrawn) << "nothing to redraw";
    EXPECT_EQ(view->CBMP()->Width(), 151);

    // A view that does not keep its scale refits what it showed.
    view->ForceScale = false;
    control->Width = 300;
    control->OnResize(control.get());
    EXPECT_TRUE(view->FFitAll);
    EXPECT_NE(view->FQScale, scale);
}

} // namespace
