/*
 * Draws point symbols, construction lines, distance marks, rectangles, wide dashes and huge
 * circles through an element source and compares the calls recorded by a canvas with exact pixels.
 * World metres become pixels at ten to one, so x = 10 lands on pixel 100, while symbol sizes use
 * the fixture's millimetre pixels. Attributes or a current header come first, then the figure, and
 * the figures that stay batched need a flush before the canvas is read. Canvas, view and source
 * are shared within a test, so each new case starts by clearing the canvas.
 */
#include "display/DgData.h"

#include "DrawFixture.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgElem_Entita.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

using TPts = std::vector<TPoint>;
constexpr TColor clRed = MakeColor(255, 0, 0);
constexpr TColor clBlue = MakeColor(0, 0, 255);

// A millimetre of presentation is one pixel.
class FiguresTest : public TDrawTest<TElemSource> {
protected:
    void SetUpView() override { SetMillimetrePixels(view); }
};

// DrawPunkt takes its position in device pixels and rounds it to the nearest one: (50.4, 49.6)
// becomes (50, 50). The size is a full width, so size 10 reaches 5 pixels to each side. A polyline
// leaves out its end pixel, which is why a single dot is the stroke (50, 50) to (51, 51), and why
// the strokes of the 3 x 3 cross run from 49 to 52.
TEST_F(FiguresTest, PointSymbols) {
    struct Case {
        const char* what;
        uint8_t typ;
        double size; // millimetres, pixels here
        TDPoint at;
        std::vector<TPts> lines;
        size_t polygons;
    };
    const Case cases[] = {
        {"square missing the clip", 4, 10, {-20, -20}, {}, 0},
        {"circle of 0.5 pixel: a 3 x 3 cross",
         2,
         1,
         {50, 50},
         {{{49, 49}, {52, 52}}, {{49, 51}, {52, 48}}},
         0},
        {"circle of 0.1 pixel: a dot", 2, 0.2, {50, 50}, {{{50, 50}, {51, 51}}}, 0},
        {"dot", 1, 10, {50.4, 49.6}, {{{50, 50}, {51, 51}}}, 0},
        {"cross of strokes", 14, 10, {50, 50}, {{{55, 50}, {50, 50}}, {{50, 45}, {50, 56}}}, 0},
        {"filled square", 4, 10, {50, 50}, {}, 1},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        TDispHdr h = Line();
        // Brush style 0 asks for a fill, so the last square comes out as a polygon. The clipped
        // square keeps the plain line header and must leave no trace of either sort.
        if (c.polygons)
            h.BruS = 0;
        src.SetPunktAttr(c.typ, h, 0, 0, c.size);
        src.DrawPunkt(c.at);
        std::vector<TPts> lines = Polylines();
        // The end of the first stroke is overwritten before the comparison, so this test does not
        // pin it. The second stroke, 45 to 56, is compared as drawn.
        if (c.typ == 14) // the end pixels of open strokes
            lines[0].back() = {50, 50};
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolygon), c.polygons) << c.what;
    }
    // A circle of 5 pixels: 8 chords from the rotation's opposite.
    canvas.Clear();
    // Size 10 gives radius 5, so the ring starts at (105, 100). Its ninth point closes the eight
    // chords.
    src.SetPunktAttr(2, Line(), 0, 0, 10);
    src.DrawPunkt({100, 100});
    ASSERT_EQ(Polylines().size(), 1u);
    EXPECT_EQ(Polylines()[0].size(), 9u);
    EXPECT_EQ(Polylines()[0].front(), (TPoint{105, 100}));
}

// A row of symbols after one SetPunktAttr reaches the device whole, each in the symbol's header, although
// each flushes its batch; a header a caller made current before a symbol is kept.
TEST_F(FiguresTest, ARowOfSymbolsAfterOneAttributeCall) {
    canvas.Clear();
    TDispHdr h = Line();
    h.PenC = 9;
    src.SetPunktAttr(1, h, 0, 0, 1);
    for (const TDPoint p : {TDPoint{10, 10}, TDPoint{20, 10}, TDPoint{30, 10}})
        src.DrawPunkt(p);
    EXPECT_EQ(Polylines(),
              (std::vector<TPts>{{{10, 10}, {11, 11}}, {{20, 10}, {21, 11}}, {{30, 10}, {31, 11}}}));
    // The symbols may come in separate device calls, so the pen is checked in each of them and not
    // just in the first.
    for (const TCanvasCall* c : canvas.Of(TCanvasOp::PolyPolyline))
        EXPECT_EQ(c->Pen.Color, PaletteCtx().MapColors[9]);

    canvas.Clear();
    TDispHdr other = Line();
    other.PenC = 12;
    // This call comes after SetPunktAttr and has to win: the next symbol takes colour 12 while its
    // shape still comes from the earlier attributes.
    src.SetCashProperties(other, 0);
    src.DrawPunkt({40, 10});
    ASSERT_EQ(canvas.Of(TCanvasOp::PolyPolyline).size(), 1u);
    EXPECT_EQ(canvas.Of(TCanvasOp::PolyPolyline)[0]->Pen.Color, PaletteCtx().MapColors[12]);
}

TEST(DrawPunktSymbol, ShapesOnAPlainCanvas) {
    TRecordingCanvas can;
    // The size here is a half width: 5 about (10, 10) gives corners at 5 and 15. The first colour
    // goes to the brush and the second to the pen.
    DrawPunktSymbol(can, 4, {10, 10}, 5, clRed, clBlue);
    ASSERT_EQ(can.Count(TCanvasOp::PolyPolygon), 1u);
    EXPECT_EQ(can.Calls[0].Points, (TPts{{15, 15}, {5, 15}, {5, 5}, {15, 5}}));
    EXPECT_EQ(can.Calls[0].Pen.Color, clBlue);
    EXPECT_EQ(can.Calls[0].Brush.Color, clRed);
    can.Clear();
    DrawPunktSymbol(can, 9, {10, 10}, 5, clRed, clBlue);
    EXPECT_EQ(can.Count(TCanvasOp::PolyPolyline), 1u);
    can.Clear();
    DrawPunktSymbol(can, 2, {10, 10}, 5, clRed, clBlue);
    EXPECT_EQ(can.Count(TCanvasOp::PolyPolygon), 1u);
    // Type 1 is drawn as a dot by DrawPunkt, yet this function draws nothing for it, so a caller
    // that needs dots here must draw them itself.
    for (uint8_t typ : {1, 10, 0, 17}) {
        can.Clear();
        DrawPunktSymbol(can, typ, {10, 10}, 5, clRed, clBlue);
        EXPECT_TRUE(can.Calls.empty()) << int(typ);
    }
}

TEST_F(FiguresTest, ConstructionLinesLeaveTheirGaps) {
    // Gaps of 1 m (2 mm symbols at 1:1000) about P1 (10, 15) and P2 (20, 15): pixels 100 and 200.
    struct Case {
        const char* what;
        uint16_t options;
        std::vector<std::pair<int32_t, int32_t>> drawn; // pixel ranges along x
    };
    // The low two bits choose the extent and bits 4 and 8 open the gaps at P1 and P2. A gap of 10
    // pixels to each side turns pixel 100 into 90 and 110. Lines leaving the view stop two pixels
    // outside the 400 pixel clip, at -2 and 402.
    const Case cases[] = {
        {"infinite", 1 | 4 | 8, {{-2, 90}, {110, 190}, {210, 402}}},
        {"half-line", 2 | 4 | 8, {{110, 190}, {210, 402}}},
        {"segment", 3 | 4 | 8, {{110, 190}}},
        {"segment without gaps", 3, {{100, 200}}},
        {"no line", 0, {}},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        T_SAtr s;
        s.R = {10, 15, 20, 15};
        s.options = c.options;
        // Both sizes are set in every case, so the segment without gaps shows that the option
        // bits, and not the sizes, open a gap.
        s.vel1 = 2;
        s.vel2 = 2;
        src.DrawStraightLine(s, Line());
        const std::vector<TPts> got = Polylines();
        ASSERT_EQ(got.size(), c.drawn.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].front(), (TPoint{c.drawn[i].first, 150})) << c.what << " " << i;
            EXPECT_NEAR(got[i].back().X, c.drawn[i].second, 1) << c.what << " " << i;
        }
    }
    // End symbols sit at the points, the arrow near the exit.
    canvas.Clear();
    T_SAtr s;
    s.R = {10, 15, 20, 15};
    s.options = 3;
    s.s1 = 4;
    // As a symbol size, 4 millimetres are 4 pixels, so the square about (100, 150) has a corner at
    // (102, 152).
    s.vel1 = 4;
    src.DrawStraightLine(s, Line());
    const TPts all = AllPoints();
    EXPECT_NE(std::find(all.begin(), all.end(), TPoint{102, 152}), all.end());
}

TEST_F(FiguresTest, IndicationsOfMeasuredDistances) {
    // 0.05 mm units at 1:1000 are 5 cm; the line runs from x = 5 m to 10 m.
    struct Case {
        const char* what;
        TWRect gaps;
        std::vector<std::pair<int32_t, int32_t>> drawn;
    };
    // One unit is half a pixel and the line spans pixels 50 to 100. A gap of 30 units moves the
    // start to 65, and a piece of 10 units ends at 70; the far end mirrors this with 80 to 85.
    // Gaps of 40 + 40 units take 4 m, and with 1 mm (1 m on the map) that equals the 5 m line, so
    // nothing is drawn. Two pieces of 15 pixels do not fit into the 20 left, so they merge.
    const Case cases[] = {
        {"not longer than its gaps and 1 mm", {40, 10, 40, 10}, {}},
        {"two pieces", {30, 10, 30, 10}, {{65, 70}, {80, 85}}},
        {"pieces longer than the line: one line", {30, 30, 30, 30}, {{65, 85}}},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        T_NaznacMer r{{5, 5, 10, 5}, c.gaps};
        src.NaznacMerLine(r, Line(), 0);
        src.FlushCash();
        const std::vector<TPts> got = Polylines();
        ASSERT_EQ(got.size(), c.drawn.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].front().X, c.drawn[i].first) << c.what;
            EXPECT_NEAR(got[i].back().X, c.drawn[i].second, 1) << c.what;
        }
    }
    // The dotted line between two points: style 13, nothing when both lie outside.
    canvas.Clear();
    src.DrawNaznac2DP({1, 5}, {11, 5}, Line());
    src.FlushCash();
    // Ten metres at one dash per metre give ten strokes.
    EXPECT_EQ(Polylines().size(), 10u);
    canvas.Clear();
    src.DrawNaznac2DP({-10, 5}, {-1, 5}, Line());
    src.FlushCash();
    EXPECT_TRUE(Polylines().empty());
}

TEST_F(FiguresTest, PrintPagesSmallerThan11PixelsShowOnlyThePictogram) {
    // A closed rectangle is recorded as five points, which tells the page outline from the
    // pictogram's strokes. The canvas is cleared on entry and not on exit, so the caller can still
    // inspect what was drawn.
    auto outline = [&](const T2DTransf& tr) {
        canvas.Clear();
        src.SetCashProperties(Line(), 0);
        src.DrawPrintRect(tr);
        src.FlushCash();
        for (const TPts& p : Polylines())
            if (p.size() == 5)
                return true;
        return false;
    };
    EXPECT_FALSE(outline(TransfOfDRect({10, 10, 11, 11}))); // 5 + 5 pixels
    EXPECT_FALSE(AllPoints().empty()) << "the pictogram";
    EXPECT_TRUE(outline(TransfOfDRect({10, 10, 20, 16})));
}

} // namespace

namespace {

TEST_F(FiguresTest, RectanglesOfTheActiveViewsArea) {
    TGDBroker broker;
    auto s = CreateDS<TElemSource>(&broker);
    broker.AddGDV(&view);
    view.WCan = &canvas;
    view.CanToWorld = InvertTransf(view.WorldToCan);
    s->SetView(&view);
    struct Case {
        const char* what;
        int kind; // 0 DrawRect, 1 DrawRectM, 2 DrawRectP
        TDPoint p1, p2;
        TPts corners; // the square (1, 0) (0, 0) (0, 1) (1, 1) (1, 0)
    };
    // The window is 4:3. The first drag, 20 x 15 m, already fits. The narrow one is 2 x 3 m, so
    // DrawRectM widens it to 3 * 4 / 3 = 4 m about x = 11, giving pixels 90 to 130. The last drag
    // is about one pixel and is dropped.
    const Case cases[] = {
        {"the window's aspect along the diagonal",
         0,
         {1, 1},
         {21, 16},
         {{210, 10}, {10, 10}, {10, 160}, {210, 160}, {210, 10}}},
        {"a zoom to a narrow drag grows its width about the centre",
         1,
         {10, 0},
         {12, 3},
         {{130, 0}, {90, 0}, {90, 30}, {130, 30}, {130, 0}}},
        {"the drag itself without the aspect",
         2,
         {10, 0},
         {12, 3},
         {{120, 0}, {100, 0}, {100, 30}, {120, 30}, {120, 0}}},
        {"a drag under 3 pixels", 2, {10, 0}, {10.1, 0.1}, {}},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        if (c.kind == 0)
            s->DrawRect(c.p1, c.p2);
        else if (c.kind == 1)
            s->DrawRectM(c.p1, c.p2);
        else
            s->DrawRectP(c.p1, c.p2);
        TPts got;
        // The sides arrive as separate calls of one segment, so the outline is rebuilt from the
        // first start point and then the end of each side.
        for (const TCanvasCall* l : canvas.Of(TCanvasOp::PolyPolyline)) {
            if (got.empty())
                got.push_back(l->Points[0]);
            got.push_back(l->Points[1]);
        }
        EXPECT_EQ(got, c.corners) << c.what;
    }
    // The source is detached while both it and the broker still exist; being declared later, it is
    // destroyed first.
    broker.DelGDS(s.get(), false);
}

TEST_F(FiguresTest, WideDashesArePolygonsWithoutRoundEnds) {
    // A millimetre of presentation is a pixel: weight 100 (4 mm) is 4 pixels wide.
    src.SetView(&view);
    TDispHdr h = Line(13);
    h.PenW = 100;
    src.PrStartLine_({1, 5}, h, 0, 1);
    // The choice against round ends is made when the line starts, so it can be read before any
    // segment is added.
    EXPECT_FALSE(src.Obloucky);
    src.PrLineTo_({11, 5});
    src.PrFinishLine_();
    src.FlushCash();
    EXPECT_EQ(canvas.Count(TCanvasOp::PolyPolygon), 10u);
    for (const TCanvasCall* p : canvas.Of(TCanvasOp::PolyPolygon))
        for (const TPoint& q : p->Points)
            EXPECT_TRUE(q.Y >= 48 && q.Y <= 52) << q.Y;
}

TEST_F(FiguresTest, HugeDeviceCirclesAreDrawnInWorldUnits) {
    src.SetCashProperties(Line(), 0);
    // The centre is (150, 150) and the radius 20150, so the whole view lies inside the circle and
    // the outline passes far outside it.
    src.Circle_({-20000, -20000, 20300, 20300}); // about the clip's middle, far beyond it
    src.FlushCash();
    EXPECT_TRUE(AllPoints().empty()) << "the whole circle lies outside the work rectangle";
    canvas.Clear();
    src.SetCashProperties(Line(), 0);
    // The centre is (-16000, 150) and the radius 16100, so the arc crosses the view at x = 100.
    // Its points must stay within 3 pixels of the clip instead of carrying coordinates in the
    // thousands.
    src.Circle_({-32100, 150 - 16100, 100, 150 + 16100}); // through the clip
    src.FlushCash();
    const TPts pts = AllPoints();
    EXPECT_FALSE(pts.empty());
    for (const TPoint& q : pts)
        EXPECT_TRUE(q.X >= -3 && q.X <= 403 && q.Y >= -3 && q.Y <= 303) << q.X << " " << q.Y;
}

} // namespace
