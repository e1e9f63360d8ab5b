/*
 * Checks how a drawing source is tied to a view and what it derives from that. SetTrKlic stores
 * the source's own transform, and SetView joins it with the view's WorldToCan into TrView, from
 * which the inverse, the work rectangle and the point conversions follow. A changed source
 * transform therefore needs a new SetView before it shows. The pen and brush tests go through
 * SetCanProperties, which caches the last header in the view, a cache that SetView invalidates.
 * The fixture supplies the view and a recording canvas, while Disp() is state shared by the
 * sources.
 */
#include "display/DgData.h"
#include "display/DgContext.h"

#include "DrawFixture.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

// Leaves room for rounding in sines, roots and inverted matrices; results that must match exactly
// are compared with EXPECT_EQ instead.
constexpr double Tol = 1e-9;

// Each side has its own check, so a failure shows which side is off, and the text in what tells
// which case it was.
void ExpectNearRect(const TDRect& a, const TDRect& b, const char* what) {
    EXPECT_NEAR(a.X1, b.X1, Tol) << what;
    EXPECT_NEAR(a.Y1, b.Y1, Tol) << what;
    EXPECT_NEAR(a.X2, b.X2, Tol) << what;
    EXPECT_NEAR(a.Y2, b.Y2, Tol) << what;
}

void ExpectNearTransf(const T2DTransf& a, const T2DTransf& b, const char* what) {
    EXPECT_NEAR(a.A10, b.A10, Tol) << what;
    EXPECT_NEAR(a.A11, b.A11, Tol) << what;
    EXPECT_NEAR(a.A12, b.A12, Tol) << what;
    EXPECT_NEAR(a.A20, b.A20, Tol) << what;
    EXPECT_NEAR(a.A21, b.A21, Tol) << what;
    EXPECT_NEAR(a.A22, b.A22, Tol) << what;
}

// A source bound to one view of a fixed clip rectangle and world-to-canvas transform.
class SourceViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartDrawing();
        view.SetClipRect({0, 0, 200, 100});
        // The members run A10, A11, A12, A20, A21, A22, with x' = A10 + A11 x + A12 y and y' = A20
        // + A21 x + A22 y. Point (1, 1) thus lands on canvas (52, 62).
        view.WorldToCan = {50, 2, 0, 60, 0, 2}; // 2 pixels per metre, shifted
        view.WCan = &canvas;
    }
    void TearDown() override { StopDrawing(); }

    // Members are built in this order and destroyed in reverse: the view takes the address of
    // control, so control comes first, and src goes away before the view and canvas it was bound
    // to.
    TFakeControl control;
    TFakeView view{&control};
    TRecordingCanvas canvas;
    TElemSource src;
};

// The source transform

TEST(SourceTrKlic, RotationScaleAndInverse) {
    struct Case {
        const char* name;
        T2DTransf t;
        double rot, q;
    };
    const double a = std::numbers::pi / 6;
    // q is the mean of the two axis scales with their signs kept: scales 2 and 4 give 3, while 2
    // and -2 cancel to 0.
    const Case cases[] = {
        {"shift", T2DTransfShift(5, 6), 0, 1},
        {"rotation and scale", MakeTransfRS(1, 2, 3, 3, a), a, 3},
        {"two scales", T2DTransfScale(2, 4), 0, 3},
        {"mirrored: the Y scale counts negative", T2DTransfScale(2, -2), 0, 0},
    };
    for (const Case& c : cases) {
        TFakeSource s;
        s.SetTrKlic(c.t);
        EXPECT_NEAR(s.TrKlicRot, c.rot, Tol) << c.name;
        EXPECT_NEAR(s.TrKlicQ, c.q, Tol) << c.name;
        ExpectNearTransf(ComposeTransf(s.TrKlicInv, c.t), T2DTransf(), c.name);
    }
}

TEST(SourceTrKlic, SameValueRecomputesNothingAndASingularOneKeepsRotationAndScale) {
    TFakeSource s;
    const T2DTransf t = MakeTransfRS(0, 0, 2, 2, 1);
    s.SetTrKlic(t);
    // Marker values that no computation from t would give. If they outlive the second SetTrKlic
    // with an equal transform, it returned before deriving anything.
    s.TrKlicInv = T2DTransfShift(99, 99);
    s.TrKlicQ = 42;
    s.SetTrKlic(t);
    EXPECT_EQ(s.TrKlicInv.A10, 99) << "nothing recomputed";
    EXPECT_EQ(s.TrKlicQ, 42);

    // All linear terms are zero, so every point maps to (7, 8) and no inverse exists. The
    // transform itself is still stored, but the scale keeps the marker 42 and the rotation keeps
    // the 1 radian of the earlier transform.
    s.SetTrKlic({7, 0, 0, 8, 0, 0});
    ExpectNearTransf(s.TrKlicInv, T2DTransf(), "a singular transform inverts to the identity");
    EXPECT_EQ(s.TrKlicQ, 42);
    EXPECT_NEAR(s.TrKlicRot, 1, Tol);
    EXPECT_EQ(s.DPToRef({1, 1}), (TDPoint{7, 8}));
}

// Binding to a view

TEST_F(SourceViewTest, SetViewBindsTheSourceToTheView) {
    TGDBroker broker;
    broker.AddGDV(&view);
    view.WCan = &canvas;
    auto s = CreateDS<TElemSource>(&broker);
    // Gives the cached index a valid value first, so that the -1 expected below can only come from
    // SetView.
    view.SetFCPAsComp(0);
    s->SetTrKlic(T2DTransfShift(10, 0));
    s->SetView(&view);

    EXPECT_EQ(s->CurrentView, &view);
    EXPECT_EQ(s->CurrentParam, view.Param(s.get()));
    EXPECT_EQ(std::make_tuple(s->Vsirka, s->Vvyska), std::make_tuple(200.0, 100.0));
    // The shift of 10 is applied in source units before the view scales it: 50 + 2 * 10 = 70. The
    // opposite order would give 50 + 10 = 60.
    ExpectNearTransf(s->TrView(), {70, 2, 0, 60, 0, 2}, "TrKlic first, then WorldToCan");
    const T2DTransf& pc = view.PresentToCan;
    // The two roots are the lengths of the transformed axes, so a rotation does not alter them.
    // The pixel size is the reciprocal of their mean; at 2 pixels per unit on both axes it would
    // be 2 / (2 + 2) = 0.5.
    EXPECT_DOUBLE_EQ(s->PixSize, 2 / (std::hypot(pc.A22, pc.A12) + std::hypot(pc.A21, pc.A11)));
    EXPECT_EQ(view.FCPAsComp(), -1) << "the cached header is invalidated";
}

TEST_F(SourceViewTest, SetViewSetsThePenModeForXorDrawing) {
    struct Case {
        bool xorMod, black;
        TPenMode mode;
    };
    const Case cases[] = {
        {false, false, pmCopy},
        {false, true, pmCopy},
        {true, false, pmNotXor},
        {true, true, pmXor},
    };
    for (const Case& c : cases) {
        src.XorMod = c.xorMod;
        view.FCerneOkno = c.black;
        // A mode that no case expects, so that a SetView which left the pen alone would fail, also
        // in the pmCopy cases.
        canvas.Pen.Mode = pmMask;
        src.SetView(&view);
        EXPECT_EQ(canvas.Pen.Mode, c.mode) << c.xorMod << c.black;
        EXPECT_EQ(Disp().GdsDrawGlob.CerneOkno, c.black);
    }
    // The last case left the shared black-window flag true. The view now says false, so the flag
    // staying true shows that SetView skips both settings when there is no working canvas.
    view.WCan = nullptr;
    canvas.Pen.Mode = pmMask;
    view.FCerneOkno = false;
    src.SetView(&view);
    EXPECT_EQ(canvas.Pen.Mode, pmMask) << "no working canvas: nothing to set";
    EXPECT_TRUE(Disp().GdsDrawGlob.CerneOkno) << "nor the black-window flag";
}

TEST_F(SourceViewTest, ANewTrKlicShowsOnlyAfterTheNextSetView) {
    src.SetView(&view);
    const TDPoint before = src.ToScrD({1, 1});
    // The stored TrView is not touched here, hence the unchanged point. After the next SetView the
    // 100 units become 200 pixels at 2 pixels per unit.
    src.SetTrKlic(T2DTransfShift(100, 0));
    EXPECT_EQ(src.ToScrD({1, 1}), before);
    src.SetView(&view);
    EXPECT_EQ(src.ToScrD({1, 1}), (TDPoint{before.X + 200, before.Y}));
}

TEST_F(SourceViewTest, TheWorkRectIsTheGrownClipInSourceCoordinates) {
    src.SetView(&view);
    // Canvas (-2, -2)..(202, 102) back through x' = 50 + 2x, y' = 60 + 2y.
    ExpectNearRect(src.WorkRect(), {-26, -31, 76, 21}, "work rectangle");
    EXPECT_NEAR(src.SV().X, 25, Tol);
    EXPECT_NEAR(src.SV().Y, -5, Tol);
    EXPECT_DOUBLE_EQ(src.TrViewQ(), 2);
    EXPECT_TRUE(src.TrStruct().fComputed);

    // The same transform again recomputes nothing, even though the clip changed meanwhile.
    view.SetClipRect({0, 0, 10, 10});
    // SetTrView compares the transform only, not the clip, so it keeps the old rectangle. SetView
    // recomputes even for an equal transform: the clip of 10 grown by 2 ends at canvas 12, and (12
    // - 50) / 2 = -19, (12 - 60) / 2 = -24.
    src.SetTrView(src.TrView());
    ExpectNearRect(src.WorkRect(), {-26, -31, 76, 21}, "unchanged");
    src.SetView(&view);
    ExpectNearRect(src.WorkRect(), {-26, -31, -19, -24}, "a new binding recomputes");
}

TEST_F(SourceViewTest, AxesAtARightAngleToTheView) {
    struct Case {
        const char* name;
        double sourceRot, viewRot;
        bool xy;
    };
    const double q = std::numbers::pi / 2;
    // What counts is the source's rotation relative to the view's, so turning both by a quarter
    // gives false. The test has a tolerance: 0.3 radians away from a right angle still passes, 0.5
    // does not.
    const Case cases[] = {
        {"same axes", 0, 0, false},
        {"a quarter turn", q, 0, true},
        {"the view turned too", q, q, false},
        {"almost a quarter", q - 0.3, 0, true},
        {"too far from it", q - 0.5, 0, false},
    };
    for (const Case& c : cases) {
        view.FRotation = c.viewRot;
        view.WorldToCan = T2DTransfRot(c.sourceRot);
        src.SetView(&view);
        EXPECT_EQ(src.TrViewXY(), c.xy) << c.name;
        EXPECT_TRUE(src.TrStruct().fComputed) << c.name;
    }
}

TEST_F(SourceViewTest, AFaultInTheAxesTestLeavesTheStateNotComputed) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The NaN sits in A11, which the angle of the axes depends on. The binding still returns, but
    // fComputed stays false, so a half-finished state is not taken for a valid one and the next
    // SetView starts afresh.
    view.WorldToCan = {0, nan, 0, 0, 0, 1};
    src.SetView(&view);
    EXPECT_TRUE(src.TrViewXY());
    EXPECT_FALSE(src.TrStruct().fComputed);
    view.WorldToCan = {0, 1, 0, 0, 0, 1};
    src.SetView(&view);
    EXPECT_TRUE(src.TrStruct().fComputed) << "the next binding recomputes";
}

TEST_F(SourceViewTest, TranslateGivesWhatAFullSetTrViewGives) {
    struct Case {
        const char* name;
        T2DTransf world;
        TDPoint shift;
    };
    const Case cases[] = {
        {"scale", {50, 2, 0, 60, 0, 2}, {7, -3}},
        {"rotation", MakeTransfRS(10, 20, 3, 3, 0.7), {-12.5, 4}},
        {"affine", {1, 2, 0.5, 3, -0.25, 1.5}, {100, 100}},
    };
    for (const Case& c : cases) {
        view.WorldToCan = c.world;
        src.SetView(&view);
        // The shift is in canvas pixels and is added to A10 and A20 alone. In the first case they
        // go from 50 and 60 to 57 and 57, while the inverse, the work rectangle and its centre
        // must follow as well.
        src.TranslateTrView(c.shift);
        TElemSource full;
        // SetTrView takes the clip for the work rectangle from the current view, so the comparison
        // source needs the pointer even though SetView is never called on it.
        full.CurrentView = &view;
        T2DTransf moved = c.world;
        moved.A10 += c.shift.X;
        moved.A20 += c.shift.Y;
        full.SetTrView(moved);
        ExpectNearTransf(src.TrView(), full.TrView(), c.name);
        ExpectNearTransf(src.TrViewInv(), full.TrViewInv(), c.name);
        ExpectNearRect(src.WorkRect(), full.WorkRect(), c.name);
        EXPECT_NEAR(src.SV().X, full.SV().X, Tol) << c.name;
        EXPECT_NEAR(src.SV().Y, full.SV().Y, Tol) << c.name;

        // Unlike TranslateTrView this sets the offset absolutely, whatever the earlier shift was.
        src.SetPosTrView({1, 2});
        EXPECT_EQ(std::make_tuple(src.TrView().A10, src.TrView().A20), std::make_tuple(1.0, 2.0)) << c.name;
    }
}

TEST_F(SourceViewTest, TranslatingANotComputedStateComputesIt) {
    // Only the pointer is set, so nothing has been computed yet. The translation cannot just
    // adjust old results and must compute them: the grown clip starts at -2, and moved back by (3,
    // 4) that gives (-5, -6).
    src.CurrentView = &view;
    src.TranslateTrView({3, 4});
    EXPECT_TRUE(src.TrStruct().fComputed);
    ExpectNearTransf(src.TrView(), {3, 1, 0, 4, 0, 1}, "the identity shifted");
    ExpectNearRect(src.WorkRect(), {-5, -6, 199, 98}, "computed in full");
}

TEST_F(SourceViewTest, SaveRestoreAndExchange) {
    src.SetView(&view);
    src.SaveTrView();
    const TDRect saved = src.WorkRect();
    // 20 pixels to the right are 10 units at this scale, so the work rectangle moves to the left,
    // from X1 = -26 to -36.
    src.TranslateTrView({20, 0});
    src.ExChangeTrView();
    ExpectNearRect(src.WorkRect(), saved, "exchanged back");
    // Exchanging swaps the current and the saved state and loses neither. After this second swap
    // the saved slot holds the original again, which RestoreTrView then brings back.
    src.ExChangeTrView();
    EXPECT_NEAR(src.WorkRect().X1, saved.X1 - 10, Tol) << "the translated state returns";
    src.RestoreTrView();
    ExpectNearRect(src.WorkRect(), saved, "restored");

    // A saved state that was not computed is computed when it comes back.
    TElemSource fresh;
    fresh.CurrentView = &view;
    fresh.SaveTrView();
    fresh.RestoreTrView();
    EXPECT_TRUE(fresh.TrStruct().fComputed);
    ExpectNearRect(fresh.WorkRect(), {-2, -2, 202, 102}, "the identity's work rectangle");
}

TEST_F(SourceViewTest, WorkRectGrowsWhileTheCacheDrawsWideLines) {
    src.SetView(&view);
    const TDRect plain = src.WorkRect();
    view.PixelQ = 0.5;
    Disp().CashWide = {true, 4};
    // No SetView runs in between, so the widening is applied when the rectangle is read and not
    // when it is computed.
    ExpectNearRect(src.WorkRect(), InflateDRect(plain, 2), "grown by 4 px of 0.5 m");
    EXPECT_TRUE(src.IsLimInRect({plain.X2 + 1, 0, plain.X2 + 1.5, 1}));
    // The line width lives in the shared display state, so clearing it takes effect at once: a box
    // starting at X = 77 lay inside the limit of 78 but is outside the plain limit of 76.
    Disp().CashWide = {};
    EXPECT_FALSE(src.IsLimInRect({plain.X2 + 1, 0, plain.X2 + 1.5, 1}));
    EXPECT_TRUE(src.IsLimInRect({plain.X2, 0, plain.X2 + 1.5, 1})) << "touching counts";
}

// Conversions

TEST_F(SourceViewTest, ToScrRoundsHalvesToEven) {
    view.WorldToCan = T2DTransf();
    src.SetView(&view);
    struct Case {
        double x, y;
        int32_t sx, sy;
    };
    // Halves go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. Values beyond 32 bits stop
    // at the ends of the range instead of wrapping, while ToScrD returns the unrounded point.
    const Case cases[] = {
        {0.5, 1.5, 0, 2},
        {2.5, -0.5, 2, 0},
        {-1.5, 3.49, -2, 3},
        {1e12, -1e12, 2147483647, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(src.ToScr({c.x, c.y}), (TPoint{c.sx, c.sy})) << c.x << " " << c.y;
        EXPECT_EQ(src.ToScrD({c.x, c.y}), (TDPoint{c.x, c.y}));
    }
}

TEST_F(SourceViewTest, NearestPixelGoesToTheNearestGridNode) {
    src.SetView(&view); // x' = 50 + 2x, y' = 60 + 2y
    struct Case {
        TDPoint p;
        double f;
        TDPoint node;
    };
    // The factor f is the grid step in canvas pixels. With step 4, 54.2 / 4 = 13.55 rounds to 14,
    // which is canvas 56, and (56 - 50) / 2 = 3 in source coordinates. A step of 0 returns the
    // point as it came.
    const Case cases[] = {
        {{0.3, 0.2}, 1, {0.5, 0}},   // canvas (50.6, 60.4) -> (51, 60)
        {{0.25, 0.25}, 1, {0, 0}},   // canvas (50.5, 60.5) -> (50, 60): halves to even
        {{1.1, 0}, 4, {1, 0}},       // canvas (52.2, 60) -> (52, 60)
        {{2.1, 0}, 4, {3, 0}},       // canvas (54.2, 60) -> (56, 60)
        {{0.3, 0.2}, 0, {0.3, 0.2}}, // no grid
    };
    for (const Case& c : cases) {
        const TDPoint n = src.NearestPixel(c.p, c.f);
        EXPECT_NEAR(n.X, c.node.X, Tol) << c.p.X << " " << c.f;
        EXPECT_NEAR(n.Y, c.node.Y, Tol) << c.p.X << " " << c.f;
    }
}

TEST(SourceConversions, SourceToWorld) {
    TFakeSource s;
    s.SetTrKlic({100, 2, 0, 200, 0, 3});
    EXPECT_EQ(s.DataToRef(1, 2), (TDPoint{102, 206}));
    EXPECT_EQ(s.DPToRef({1, 2}), (TDPoint{102, 206}));
    EXPECT_EQ(s.DPToRef(UndefDPoint), UndefDPoint) << "the undefined point stays";
    EXPECT_NE(s.DataToRef(0, UndefCoordL), (TDPoint{0, UndefCoord})) << "integers are not tested";
    // Stored points stay in the source's coordinates, which TrView and DPToRef key once; a converter
    // of the store scales them.
    for (const bool converter : {false, true}) {
        TDataTransfObj tr(TDPoint{0, 0}, rt_cm, false);
        // The expected values show that these methods leave TrKlic out: without a converter (100,
        // 200) comes back as it is, and with one it is only divided by 100.
        s.FTrObj = converter ? &tr : nullptr;
        const TDPoint want = converter ? TDPoint{1, 2} : TDPoint{100, 200};
        for (const TDPoint p :
             {s.FObjLpToWorld({100, 200}), s.FObjXYToWorld({100, 200}), s.FObjLpToWorld3D({100, 200, 99}),
              s.FObjDpToWorld({100, 200}), s.FObjDpToWorld3D({100, 200, 99})}) {
            EXPECT_NEAR(p.X, want.X, 1e-12) << converter;
            EXPECT_NEAR(p.Y, want.Y, 1e-12) << converter;
        }
    }
    // The converter is local to the loop body, so the source must not hold its address any longer.
    s.FTrObj = nullptr;
}

// Pen and brush

TEST_F(SourceViewTest, CanvasPropertiesFollowTheDisplayHeader) {
    const TColor red = PaletteCtx().MapColors[12], blue = PaletteCtx().MapColors[9],
                 white = PaletteCtx().MapColors[15], black = PaletteCtx().MapColors[0];
    const TColor redGrey = ColorToGray(red);
    struct Case {
        const char* name;
        TDispHdr h;
        uint8_t cerna;
        bool bw, blackWindow, fillState;
        int32_t fillMode;
        TColor pen, brush;
        TPenStyle penStyle;
        TBrushStyle brushStyle;
    };
    const TColor keep = 0x123456; // the pen colour is not touched
    // In these headers the third argument picks the pen style (0 solid, 1 dash, 5 none) and the
    // last one the brush style (0 solid, 1 clear, 2 horizontal). The first and the fifth are
    // palette indexes for pen and brush.
    const Case cases[] = {
        {"colours", NaplnAtrRec(12, 3, 1, 0, 9, 0), 0, false, false, false, ALTERNATE, red, blue, psDash,
         bsSolid},
        {"no pen", NaplnAtrRec(12, 0, 5, 0, 9, 1), 0, false, false, false, ALTERNATE, keep, blue, psClear,
         bsClear},
        {"bw filled area in its own colour: grey", NaplnAtrRec(12, 0, 0, 0, 12, 0), 0, true, false, false,
         ALTERNATE, redGrey, redGrey, psSolid, bsSolid},
        {"bw with an override", NaplnAtrRec(12, 0, 0, 0, 9, 1), 9, true, false, false, ALTERNATE, blue, blue,
         psSolid, bsClear},
        {"bw on white", NaplnAtrRec(12, 0, 1, 0, 12, 2), 0, true, false, false, ALTERNATE, black, red, psDash,
         bsHorizontal},
        {"bw on black", NaplnAtrRec(12, 0, 1, 0, 15, 0), 0, true, true, false, ALTERNATE, white,
         ColorToGray(white), psDash, bsSolid},
        {"bw winding fill", NaplnAtrRec(15, 0, 1, 0, 12, 0), 0, true, false, false, WINDING, white, black,
         psDash, bsSolid},
        {"bw hatch fill line keeps its colours", NaplnAtrRec(12, 0, 1, 0, 9, 0), 0, true, false, true,
         ALTERNATE, red, blue, psDash, bsSolid},
    };
    for (const Case& c : cases) {
        view.IsBlackAndWhite = c.bw;
        view.FCerneOkno = c.blackWindow;
        src.JeFillState = c.fillState;
        src.RequestedFillMode = c.fillMode;
        // Binding again drops the cached header, so each case really writes to the canvas even if
        // its header equals the one before.
        src.SetView(&view);
        canvas.Pen.Color = keep;
        src.SetCanProperties(c.h, c.cerna);
        EXPECT_EQ(canvas.Pen.Color, c.pen) << c.name;
        EXPECT_EQ(canvas.Pen.Style, c.penStyle) << c.name;
        EXPECT_EQ(canvas.Pen.Width, c.h.PenW) << c.name;
        EXPECT_EQ(canvas.Brush.Color, c.brush) << c.name;
        EXPECT_EQ(canvas.Brush.Style, c.brushStyle) << c.name;
        EXPECT_EQ(Disp().GdsDrawGlob.LastDhdr, c.h) << c.name;
        EXPECT_EQ(view.FCanvasProperties, c.h) << c.name;
        // The override is stored beside the header, because both together form the key that
        // decides whether the next call may be skipped.
        EXPECT_EQ(view.FCanvasCerna, c.cerna) << c.name;
    }
}

TEST_F(SourceViewTest, AnEqualHeaderSetsNothingUnlessTrueColoursAreUsed) {
    src.SetView(&view);
    const TDispHdr h = NaplnAtrRec(12, 2, 0, 0, 9, 0);
    src.SetCanProperties(h, 0);
    // A marker written behind the source's back: it survives as long as SetCanProperties finds the
    // same key and leaves the canvas alone.
    canvas.Pen.Color = 1;
    src.SetCanProperties(h, 0);
    EXPECT_EQ(canvas.Pen.Color, 1u) << "cached";
    src.SetCanProperties(h, 3);
    EXPECT_EQ(canvas.Pen.Color, PaletteCtx().MapColors[12]) << "another override is another key";

    src.SetTrueColorPen(true);
    src.SetPenTrueColor(0x0000AA);
    src.SetBrushTrueColor(0x00BB00);
    src.SetCanProperties(h, 3);
    EXPECT_EQ(std::make_tuple(canvas.Pen.Color, canvas.Brush.Color), std::make_tuple(0x0000AAu, 0x00BB00u));
    // Header and override are unchanged, so the cache alone would keep the marker. True colours
    // are not part of that key and have to be written on each call.
    canvas.Pen.Color = 1;
    src.SetCanProperties(h, 3);
    EXPECT_EQ(canvas.Pen.Color, 0x0000AAu) << "true colours are set every time";

    view.WCan = nullptr;
    src.SetView(&view);
    src.SetCanProperties(NaplnAtrRec(1, 1, 1, 1, 1, 1), 0); // no canvas: nothing happens
    EXPECT_EQ(view.FCanvasProperties.PenC, 0xFF) << "still the invalidated cache";
}

TEST_F(SourceViewTest, FillModeReachesTheDeviceOnScreenAndOnAPrintingPrinter) {
    struct Case {
        const char* name;
        bool printer, printing;
        int32_t device;
    };
    TRecordingCanvas printerCanvas;
    const Case cases[] = {
        {"screen", false, false, WINDING},
        {"printer printing", true, true, WINDING},
        {"printer not printing", true, false, ALTERNATE},
    };
    for (const Case& c : cases) {
        // Resets the device so that WINDING can only come from the call under test. For a printer
        // the mode is passed on only while view.Can is set, but the source remembers the request
        // in every case.
        canvas.SetPolyFillMode(ALTERNATE);
        view.CTRIsPrinter = c.printer;
        view.Can = c.printing ? &printerCanvas : nullptr;
        src.SetView(&view);
        src.SetPolyFillMode_(WINDING);
        EXPECT_EQ(canvas.GetPolyFillMode(), c.device) << c.name;
        EXPECT_EQ(src.RequestedFillMode, WINDING) << c.name;
    }
    TElemSource loose;
    loose.SetPolyFillMode_(WINDING);
    EXPECT_EQ(loose.RequestedFillMode, WINDING) << "asked for also without a view";
}

} // namespace
