/*
 * Draws through the shared draw cache with a test client and checks which calls reach the canvas.
 * SetCashProperties picks the batch for a header, MoveTo_ and LineTo_ gather integer points in it,
 * and FlushCash sends it out as one PolyPolyline or PolyPolygon followed by GdiFlush. WMoveTo_ and
 * WLineTo_ take real coordinates and serve thin and wide lines alike; a wide line leaves as a
 * filled polygon. The cache outlives a single test, so the fixture empties it afterwards, and
 * loops over cases reset it themselves. The last test goes through a real source and view instead
 * of the test client.
 */
#include "display/DgCash.h"
#include "display/DgContext.h"

#include "DisplayFakes.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgData.h"
#include "display/DgWide.h"
#include "foundation/DLibType.h"
#include "platform/Messages.h"
#include "platform/Bitmap.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace tarvo;
using namespace tarvo::platform;

namespace {

// Half a weight unit per pixel: a weight of 1 is half a pixel (thin), 2 one pixel, 5 2.5 pixels.
constexpr double TestPixSize = 0.00008;

// Answers the cache's questions from plain fields, so a test changes the pixel size, XOR mode or
// canvas by assignment. Width and thinness are settled in SetCashProperties, so PixSize and Xor
// have to be set before that call.
class TTestClient : public TCashClient {
public:
    // With Shared off both buffers are null, and the cache has to fall back on its own storage.
    TPoint* CashPointBuffer() override { return Shared ? Points.data() : nullptr; }
    int32_t* CashCountBuffer() override { return Shared ? Counts.data() : nullptr; }
    double CashPixSize() override { return PixSize; }
    bool CashXorMod() override { return Xor; }
    bool CashCorrectEndLine() override { return CorrectEndLine; }
    bool CashRoundEnds() override { return RoundEnds; }
    // The state and the fill mode are handed out by reference: what the cache writes there stays
    // in the client, and tests read it back.
    uint8_t& CashFillObjectState() override { return FillState; }
    int32_t& CashRequestedFillMode() override { return FillMode; }
    TGDView* CashView() override { return nullptr; }
    TCanvas* CashCanvas() override { return Can; }
    // Only records the header and the colour override. No pen or brush is set on the canvas, so a
    // test that draws on a real bitmap sets the pen itself.
    void CashSetCanProperties(const TDispHdr& h, uint8_t cerna) override { CanProps.push_back({h, cerna}); }

    std::vector<TPoint> Points = std::vector<TPoint>(CashPoints);
    std::vector<int32_t> Counts = std::vector<int32_t>(CashPoints);
    bool Shared = true;
    double PixSize = TestPixSize;
    bool Xor = false, CorrectEndLine = true, RoundEnds = true;
    uint8_t FillState = 0;
    int32_t FillMode = ALTERNATE;
    TRecordingCanvas Recording;
    // Points at the recording unless a test puts a bitmap's canvas here; Lines() and Polygons()
    // then see nothing, as they read the recording.
    TCanvas* Can = &Recording;
    std::vector<std::pair<TDispHdr, uint8_t>> CanProps;
};

TDispHdr LineHdr(uint8_t weight = 0, uint8_t colour = 3) {
    TDispHdr h;
    h.PenC = colour;
    h.PenW = weight;
    h.BruS = 1; // no fill
    return h;
}

// Pen and brush get the same colour, and the default fill 0 is solid. Tests that need to tell the
// two colours apart change PenC afterwards.
TDispHdr FillHdr(uint8_t colour = 4, uint16_t fill = 0) {
    TDispHdr h;
    h.PenC = colour;
    h.BruC = colour;
    h.BruS = fill;
    return h;
}

class CashTest : public ::testing::Test {
protected:
    // Startup empties the cache and brings the wide line buffers to their starting size, so a test
    // does not depend on what ran before it.
    void SetUp() override { DGBrokerStartup(); }
    void TearDown() override { ResetDrawCash(); }

    // The reference stays good across ResetDrawCash, which empties the cache but leaves the object
    // in place; tests go on using it after a reset.
    TDrawCash& c = DrawCash();
    TTestClient s;

    // Leaves the figure open in the cache: nothing is drawn until a flush. The list needs at least
    // one point, since the first is read without a test.
    void Polyline(std::initializer_list<TPoint> pts) {
        auto it = pts.begin();
        c.MoveTo_(s, *it);
        for (++it; it != pts.end(); ++it)
            c.LineTo_(s, *it);
    }
    std::vector<const TCanvasCall*> Lines() const { return s.Recording.Of(TCanvasOp::PolyPolyline); }
    std::vector<const TCanvasCall*> Polygons() const { return s.Recording.Of(TCanvasOp::PolyPolygon); }
};

using TPts = std::vector<TPoint>;

// A point equal to the one before it is dropped when it arrives, so the count is right before the
// flush: the second (5,0) leaves it at 2.
TEST_F(CashTest, RepeatedPointsAreStoredOnce) {
    c.SetCashProperties(s, LineHdr(), 0);
    c.MoveTo_(s, {0, 0});
    c.LineTo_(s, {5, 0});
    c.LineTo_(s, {5, 0});
    EXPECT_EQ(c.Slot().NPoints, 2);
    c.LineTo_(s, {5, 3});
    EXPECT_EQ(c.Slot().NPoints, 3);
}

constexpr int32_t Max = std::numeric_limits<int32_t>::max();

// A line without length would show nothing, so a second point one pixel on in both directions is
// added: (3,4) gets (4,5). At the largest coordinate that step would overflow, and the point is
// repeated instead.
TEST_F(CashTest, OnePointLinesAreDrawnToTheNextDiagonalPixel) {
    c.SetCashProperties(s, LineHdr(), 0);
    Polyline({{3, 4}, {3, 4}});
    c.FlushCash(s);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->Points, (TPts{{3, 4}, {4, 5}}));

    // Continuing from the point takes the extra point back first.
    s.Recording.Clear();
    c.SetCashProperties(s, LineHdr(), 0);
    Polyline({{3, 4}, {3, 4}});
    // Ends the figure without sending the batch. The added point is now stored and OnePoint marks
    // it, so that the next LineTo_ can remove it; otherwise (4,5) would stay as a kink in the line
    // to (9,4).
    c.FinishSegments(s);
    EXPECT_TRUE(c.Slot().OnePoint);
    c.LineTo_(s, {9, 4});
    c.FlushCash(s);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->Points, (TPts{{3, 4}, {10, 4}})) << "one line, its end pixel added";
    EXPECT_EQ(Lines()[0]->Counts, (std::vector<int32_t>{2}));

    // A point at the edge of the device range stays there.
    s.Recording.Clear();
    c.SetCashProperties(s, LineHdr(), 0);
    Polyline({{Max, Max}, {Max, Max}});
    c.FlushCash(s);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->Points, (TPts{{Max, Max}, {Max, Max}}));

    // A filled batch of a single point is drawn as a line too.
    s.Recording.Clear();
    c.SetCashProperties(s, FillHdr(), 0);
    Polyline({{7, 7}, {7, 7}});
    c.FlushCash(s);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Polygons().empty());
}

// A thin line is drawn without its last pixel, so an open one is lengthened by a pixel in the
// direction of its last segment: (10,0) to (10,6) ends at (10,7), and (8,8) reached diagonally
// becomes (9,9). Closed lines, XOR lines and clients that switch the correction off keep their
// end, as does an end that would leave the integer range.
TEST_F(CashTest, OpenThinLinesGetTheirLastPixel) {
    struct Case {
        const char* what;
        bool xorMode, correct;
        uint8_t weight;
        TPts line;
        TPoint last;
    };
    const Case cases[] = {
        {"open thin", false, true, 0, {{0, 0}, {10, 0}, {10, 6}}, {10, 7}},
        {"open, diagonal end", false, true, 1, {{0, 0}, {8, 8}}, {9, 9}},
        {"closed", false, true, 0, {{0, 0}, {10, 0}, {10, 6}, {0, 0}}, {0, 0}},
        {"XOR", true, true, 2, {{0, 0}, {10, 0}}, {10, 0}},
        {"dashed", false, false, 0, {{0, 0}, {10, 0}}, {10, 0}},
        {"ending at the edge of the device range", false, true, 0, {{0, 0}, {Max, -Max - 1}}, {Max, -Max - 1}},
    };
    for (const Case& k : cases) {
        ResetDrawCash();
        s.Recording.Clear();
        s.Xor = k.xorMode;
        s.CorrectEndLine = k.correct;
        c.SetCashProperties(s, LineHdr(k.weight), 0);
        ASSERT_FALSE(c.Wide()) << k.what;
        c.MoveTo_(s, k.line[0]);
        for (size_t i = 1; i < k.line.size(); ++i)
            c.LineTo_(s, k.line[i]);
        c.FlushCash(s);
        ASSERT_EQ(Lines().size(), 1u) << k.what;
        EXPECT_EQ(Lines()[0]->Points.back(), k.last) << k.what;
    }
}

// Weight 6 is 3 pixels at the test pixel size. The polygon reaches x = 40 and no further, so
// neither a cap nor the extra pixel of thin lines is added.
TEST_F(CashTest, WideLinesAreNotLengthened) {
    c.SetCashProperties(s, LineHdr(6), 0);
    ASSERT_TRUE(c.Wide());
    c.WMoveTo_(s, {10, 10});
    c.WLineTo_(s, {40, 10});
    c.FlushCash(s);
    ASSERT_EQ(Polygons().size(), 1u);
    int32_t maxX = 0;
    for (const TPoint& p : Polygons()[0]->Points)
        maxX = std::max(maxX, p.X);
    EXPECT_EQ(maxX, 40) << "a 3-pixel line ends square at its end point";
}

// Thin headers are stored with weight 0, so 0 and 1 become the same header and their lines go out
// in one call. A wide line cannot join them and adds a polygon of its own. Weight 2 is exactly one
// pixel, which counts as thin in XOR mode only.
TEST_F(CashTest, ThinHeadersDifferingInWeightShareABatch) {
    struct Case {
        bool xorMode;
        uint8_t w1, w2;
        size_t lineCalls, polygonCalls;
    };
    const Case cases[] = {
        {false, 0, 1, 1, 0}, // both thin: one batch
        {false, 1, 3, 1, 1}, // the second is wide: a batch and a polygon
        {true, 0, 2, 1, 0},  // one pixel stays thin in XOR
        {false, 0, 2, 1, 1}, // but not outside XOR
    };
    for (const Case& k : cases) {
        ResetDrawCash();
        s.Recording.Clear();
        s.Xor = k.xorMode;
        c.SetCashProperties(s, LineHdr(k.w1), 0);
        c.WMoveTo_(s, {0, 0});
        c.WLineTo_(s, {20, 0});
        c.SetCashProperties(s, LineHdr(k.w2), 0);
        c.WMoveTo_(s, {0, 10});
        c.WLineTo_(s, {20, 10});
        c.FlushCash(s);
        EXPECT_EQ(Lines().size(), k.lineCalls) << int(k.w1) << "/" << int(k.w2) << " xor " << k.xorMode;
        EXPECT_EQ(Polygons().size(), k.polygonCalls) << int(k.w1) << "/" << int(k.w2) << " xor " << k.xorMode;
    }
}

// The width in pixels is e = weight * 0.00004 / pixel size, and 2e is rounded to a whole number of
// half pixels. Weight 3 gives e = 1.5, 2e = 3 and a width of 1.5. A result of half a pixel counts
// as thin, and WideWidth then answers 0.
TEST_F(CashTest, WidthsRoundHalfAwayFromZeroToHalfPixels) {
    struct Case {
        double pixSize;
        uint8_t weight;
        double width; // 0 thin
    };
    const Case cases[] = {
        {TestPixSize, 1, 0},
        {TestPixSize, 2, 1},
        {TestPixSize, 3, 1.5},
        {TestPixSize, 5, 2.5},
        // e = 0.75 gives 2e = 1.5, rounded away from zero to 2: one pixel.
        {0.00004 / 0.75, 1, 1},
        // e = 0.7499 stays half a pixel: thin.
        {0.00004 / 0.7499, 1, 0},
    };
    for (const Case& k : cases) {
        ResetDrawCash();
        s.PixSize = k.pixSize;
        c.SetCashProperties(s, LineHdr(k.weight), 0);
        EXPECT_EQ(c.Wide(), k.width > 0) << k.pixSize << " " << int(k.weight);
        EXPECT_DOUBLE_EQ(c.WideWidth(), k.width);
        EXPECT_EQ(c.CurrentHdr().PenW, k.width > 0 ? k.weight : 0) << "thin headers lose their weight";
    }
}

// The second call differs only in its override, 7 instead of 3, and so joins the open batch. Both
// lines go out in one call with the 3 the batch was opened with.
TEST_F(CashTest, TheColourOverrideIsNoPartOfTheBatchKey) {
    c.SetCashProperties(s, LineHdr(), 3);
    Polyline({{0, 0}, {5, 0}});
    c.SetCashProperties(s, LineHdr(), 7);
    Polyline({{0, 2}, {5, 2}});
    c.FlushCash(s);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->Counts.size(), 2u);
    ASSERT_EQ(s.CanProps.size(), 1u);
    EXPECT_EQ(s.CanProps[0].second, 3) << "the batch keeps its own override";
}

// When an open line fills a batch, the batch is sent and the next one starts with the joint point
// again: 9000 points become 9001. Outside XOR the first part also gets its extra end pixel, which
// the second part then covers. In XOR a pixel drawn twice would vanish, so the first part ends
// exactly at the joint.
TEST_F(CashTest, LongOpenLinesContinueInTheNextBatchWithoutAGap) {
    for (bool xorMode : {false, true}) {
        ResetDrawCash();
        s.Recording.Clear();
        s.Xor = xorMode;
        c.SetCashProperties(s, LineHdr(), 0);
        c.MoveTo_(s, {0, 0});
        for (int32_t i = 1; i < 9000; ++i)
            c.LineTo_(s, {i, i % 2});
        c.FlushCash(s);
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u);
        const TPts& a = lines[0]->Points;
        const TPts& b = lines[1]->Points;
        EXPECT_EQ(a.size() + b.size(), 9001u) << "the joint point is in both";
        EXPECT_LT(a.size(), size_t(CashPoints));
        const TPoint joint = b.front();
        const TPoint aLast = a.back();
        if (xorMode)
            EXPECT_EQ(aLast, joint) << "XOR: exactly at the joint";
        else
            EXPECT_LE(std::abs(aLast.X - joint.X) + std::abs(aLast.Y - joint.Y), 2)
                << "one pixel beyond the joint";
        EXPECT_EQ(b.back().X, xorMode ? 8999 : 9000);
    }
}

// A filled figure cannot be cut in two like a line, since each part would be closed and filled by
// itself. The cache moves to larger storage of its own instead and still sends one polygon.
TEST_F(CashTest, LargeFilledFiguresKeepAllTheirPoints) {
    c.SetCashProperties(s, FillHdr(), 0);
    TPts ring;
    // Neighbours lie about 3 pixels apart on the circle (2 * pi * 5000 / 10000), so none are equal
    // and dropped, and the count stays at 10000.
    for (int32_t i = 0; i < 10000; ++i) {
        const double a = i * 2 * 3.14159265358979 / 10000;
        ring.push_back({static_cast<int32_t>(std::lround(5000 * std::cos(a))),
                        static_cast<int32_t>(std::lround(5000 * std::sin(a))) + (i % 2)});
    }
    c.MoveTo_(s, ring[0]);
    for (size_t i = 1; i < ring.size(); ++i)
        c.LineTo_(s, ring[i]);
    c.FlushCash(s);
    ASSERT_EQ(Polygons().size(), 1u);
    EXPECT_EQ(Polygons()[0]->Points, ring);
    EXPECT_EQ(Polygons()[0]->Counts, (std::vector<int32_t>{10000}));

    // And again: the cache's own storage is reused, the next batch starts in the shared buffer.
    s.Recording.Clear();
    c.SetCashProperties(s, FillHdr(), 0);
    Polyline({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(c.Slot().Points, s.Points.data());
    c.FlushCash(s);
    EXPECT_EQ(Polygons()[0]->Points.size(), 3u);
}

// The closing point is a copy of the first one, taken while the storage grows and its contents may
// move. A pointer kept into the old storage would give a wrong point here, so the value is checked
// as well as the count.
TEST_F(CashTest, FillObjectRingsCloseWhileTheirStorageGrows) {
    c.SetCashProperties(s, FillHdr(), 0);
    c.PrStartFillObject(s);
    // 16000 points fill the cache's own storage exactly; the closing point makes it grow again.
    c.MoveTo_(s, {0, 0});
    for (int32_t i = 1; i < 16000; ++i)
        c.LineTo_(s, {i, (i % 3) + 5});
    c.PrEndFillObject(s);
    c.FlushCash(s);
    ASSERT_EQ(Polygons().size(), 1u);
    const TPts& p = Polygons()[0]->Points;
    ASSERT_EQ(p.size(), 16001u);
    EXPECT_EQ(p.back(), (TPoint{0, 0})) << "closed on its first point";
}

// Rings drawn between PrStartFillObject and PrEndFillObject are joined into a single polygon. Each
// hole is reached from the outer ring's first point, run through backwards and left again to that
// same point. The way there and the way back coincide, so the bridges enclose no area.
TEST_F(CashTest, FillObjectsBecomeOnePolygonWithBridgedHoles) {
    c.SetCashProperties(s, FillHdr(9), 0);
    c.PrStartFillObject(s);
    Polyline({{2, 2}, {58, 2}, {58, 38}, {2, 38}});
    Polyline({{8, 8}, {20, 8}, {20, 30}, {8, 30}});
    Polyline({{30, 8}, {50, 8}, {50, 30}, {30, 30}});
    c.PrEndFillObject(s);
    EXPECT_EQ(s.FillState, 0);
    c.FlushCash(s);
    ASSERT_EQ(Polygons().size(), 1u);
    const TCanvasCall& poly = *Polygons()[0];
    // Outer ring closed (5), hole (5) and bridge back (1), twice over.
    EXPECT_EQ(poly.Counts, (std::vector<int32_t>{5 + 6 + 6}));
    EXPECT_EQ(poly.Points[5], (TPoint{8, 8})) << "a bridge to the first hole";
    EXPECT_EQ(poly.Points[6], (TPoint{8, 30})) << "the hole reversed";
    EXPECT_EQ(poly.Points[10], (TPoint{2, 2})) << "a bridge back";
    EXPECT_EQ(poly.FillMode, ALTERNATE);

    // Filling a real bitmap shows that the joined outline leaves the holes empty. The pen is
    // cleared so that the bridges and edges are not drawn as lines.
    TBitmap image;
    image.SetSize(60, 40);
    TCanvas& can = image.Canvas();
    can.Pen.Style = psClear;
    can.Brush.Color = clBlack;
    can.SetPolyFillMode(poly.FillMode);
    can.PolyPolygon(poly.Points.data(), poly.Counts.data(), static_cast<int32_t>(poly.Counts.size()));
    EXPECT_EQ(image.Pixel(5, 5), clBlack);
    EXPECT_EQ(image.Pixel(14, 20), clWhite) << "the first hole stays empty";
    EXPECT_EQ(image.Pixel(40, 20), clWhite) << "the second hole stays empty";
    EXPECT_EQ(image.Pixel(25, 20), clBlack) << "between the holes";
}

// The first flush makes two calls, the polyline and GdiFlush. The count still being 2 after the
// second shows that an empty cache does not even call GdiFlush.
TEST_F(CashTest, FlushWithoutABatchDoesNothing) {
    c.FlushCash(s);
    EXPECT_TRUE(s.Recording.Calls.empty());
    EXPECT_TRUE(s.CanProps.empty());
    c.SetCashProperties(s, LineHdr(), 0);
    Polyline({{0, 0}, {4, 0}});
    c.FlushCash(s);
    EXPECT_EQ(s.Recording.Count(TCanvasOp::GdiFlush), 1u);
    c.FlushCash(s);
    EXPECT_EQ(s.Recording.Calls.size(), 2u) << "the second flush had nothing";
    EXPECT_EQ(c.OpenBatches(), 0);
}

TEST_F(CashTest, PolygonsUseTheRequestedFillMode) {
    s.FillMode = WINDING;
    c.SetCashProperties(s, FillHdr(), 0);
    Polyline({{0, 0}, {9, 0}, {9, 9}});
    c.FlushCash(s);
    ASSERT_EQ(Polygons().size(), 1u);
    EXPECT_EQ(Polygons()[0]->FillMode, WINDING);
}

// The high bit of BruS marks a hatch. Such a batch bypasses the canvas and goes to the
// CashHatchFill hook with the bit cleared: 0x8000 | 12 arrives as 12. PenC is made 2 so that the
// fill colour 5 in the received header shows which of the two was used.
TEST_F(CashTest, HatchedBatchesGoToTheHatchFill) {
    TDispHdr h = FillHdr(5, 0x8000 | 12);
    h.PenC = 2;
    struct TRecord {
        int32_t Calls = 0;
        TDispHdr Hdr;
        uint8_t Cerna = 0;
        std::vector<int32_t> Counts;
        // Starts at -1 so that the expected 0 can only come from the hook itself.
        int32_t OpenBatches = -1;
    } r;
    Disp().CashHatchFill = [&](TGDSource*, TGDView*, const TDispHdr& Hdr, uint8_t Cerna, const TPoint*,
                        const int32_t* Counts, int32_t NCounts) {
        ++r.Calls;
        r.Hdr = Hdr;
        r.Cerna = Cerna;
        r.Counts.assign(Counts, Counts + NCounts);
        r.OpenBatches = c.OpenBatches();
    };
    c.SetCashProperties(s, h, 6);
    Polyline({{0, 0}, {9, 0}, {9, 9}});
    // Both triangles share the batch, so the hook runs once and gets two counts of 3.
    Polyline({{20, 0}, {29, 0}, {29, 9}});
    c.FlushCash(s);
    EXPECT_TRUE(Polygons().empty());
    EXPECT_EQ(r.Calls, 1);
    EXPECT_EQ(r.Hdr.BruS, 12) << "the hatch flag is cleared";
    EXPECT_EQ(r.Hdr.PenC, 5) << "the pen takes the fill colour";
    EXPECT_EQ(r.Cerna, 6);
    EXPECT_EQ(r.Counts, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(r.OpenBatches, 0) << "the batch left the cache before the hatch fill ran";
}

// The reductions work as points arrive, so the counts are read before a flush. In the first figure
// (0,0), (300,1) and (300,10) remain. In the second the return to (10,20) removes (10,30) and the
// repeated point, leaving 2. Both switches act at once, even within an open batch: the last figure
// keeps its three points.
TEST_F(CashTest, CollinearPointsAndSpikesAreReducedWhenSwitchedOn) {
    c.ReduceCollinear = true;
    c.RemoveSpikes = true;
    c.SetCashProperties(s, FillHdr(), 0);
    Polyline({{0, 0}, {10, 0}, {20, 0}, {300, 1}, {300, 10}});
    EXPECT_EQ(c.Slot().NPoints, 3) << "(10,0) and (20,0) lie within 0.3 pixel of the line to (300,1)";
    Polyline({{0, 20}, {10, 20}, {10, 30}, {10, 20}});
    EXPECT_EQ(c.Slot().Counts[c.Slot().NCounts - 1], 2) << "out and straight back: the spike goes";
    c.ReduceCollinear = false;
    c.RemoveSpikes = false;
    Polyline({{0, 40}, {10, 40}, {20, 40}});
    EXPECT_EQ(c.Slot().Counts[c.Slot().NCounts - 1], 3);
}

// Wide points are gathered apart from the batch, and the next WMoveTo_ turns them into a polygon,
// so one is recorded before any flush. For that polygon the cache switches to a header with a
// solid brush in the pen's colour, then puts the wide header back. Under the winding rule the
// parts of an outline that overlap at a corner stay filled; the alternating rule could leave gaps
// there.
TEST_F(CashTest, WideLinesAreFilledPolygonsUnderTheWindingRule) {
    const TDispHdr wide = LineHdr(5, 7);
    c.SetCashProperties(s, wide, 0);
    ASSERT_TRUE(c.Wide());
    c.WMoveTo_(s, {10.2, 10.4});
    c.WLineTo_(s, {60.7, 10.4});
    c.WLineTo_(s, {60.7, 40.1});
    c.WMoveTo_(s, {5, 50}); // draws the first line
    ASSERT_EQ(Polygons().size(), 1u);
    const TCanvasCall& p = *Polygons()[0];
    EXPECT_EQ(p.FillMode, WINDING);
    EXPECT_EQ(s.FillMode, WINDING) << "and stays so";
    ASSERT_FALSE(s.CanProps.empty());
    const TDispHdr& ph = s.CanProps.back().first;
    EXPECT_EQ(std::make_tuple(ph.PenW, ph.PenS, ph.BruC, ph.BruS), std::make_tuple(0, 0, 7, 0));
    EXPECT_TRUE(c.Wide()) << "wide again for what follows";
    EXPECT_EQ(c.CurrentHdr(), wide);
    EXPECT_GT(DrawCash().OpenBatches(), 0);

    // One point draws nothing.
    c.FlushCash(s);
    EXPECT_EQ(Polygons().size(), 1u);
    // The flush empties the buffer but leaves the high mark: the first line had 3 points, the
    // single one after it did not raise it.
    EXPECT_EQ(WideLineBuf().Count(), 0);
    EXPECT_EQ(WideLineBuf().MaxCount(), 3);
}

// The brush takes the pen's colour and the pen loses weight and style, whatever the old brush was.
// Below one pixel BruS becomes 1, which means no fill; from exactly 1 upwards it is 0 and the
// polygon is filled.
TEST(WidePolygonHdr, BelowOnePixelOnlyTheOutlineIsDrawn) {
    TDispHdr h;
    h.PenC = 9;
    h.PenW = 40;
    h.PenS = 3;
    h.BruC = 2;
    h.BruS = 0x8005;
    struct Case {
        double w;
        uint16_t fill;
    };
    for (const Case& k : {Case{0.5, 1}, Case{1, 0}, Case{7.5, 0}}) {
        const TDispHdr p = WidePolygonHdr(h, k.w);
        EXPECT_EQ(std::make_tuple(p.PenC, p.PenW, p.PenS, p.BruC, p.BruS),
                  std::make_tuple(9, 0, 0, 9, k.fill))
            << k.w;
    }
}

// XOR drawing is undone by drawing the same again, which holds only if both passes touch the same
// pixels equally often. The figures include a closed line and a single point, the two cases where
// the end pixel is treated specially. Nearly every background pixel has its own colour, so a
// shifted pixel shows.
TEST_F(CashTest, DrawingTwiceInXorRestoresTheImage) {
    TBitmap image;
    image.SetSize(40, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            image.FillRect({x, y, x + 1, y + 1}, MakeColor(uint8_t(x * 6), uint8_t(y * 8), 77));
    std::vector<TColor> before;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            before.push_back(image.Pixel(x, y));
    s.Can = &image.Canvas();
    s.Xor = true;
    image.Canvas().Pen = {MakeColor(255, 0, 0), 1, psSolid, pmXor};
    // Each pass sets the header again and flushes, because a flush leaves no current header and
    // the second pass would otherwise draw nothing.
    for (int pass = 0; pass < 2; ++pass) {
        c.SetCashProperties(s, LineHdr(), 0);
        Polyline({{2, 2}, {30, 5}, {35, 25}, {3, 20}, {2, 2}});
        Polyline({{10, 10}, {10, 10}});
        c.FlushCash(s);
    }
    std::vector<TColor> after;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            after.push_back(image.Pixel(x, y));
    EXPECT_EQ(after, before);
}

TEST_F(CashTest, SourcesWithoutTheSharedBuffersUseTheCachesOwn) {
    s.Shared = false;
    c.SetCashProperties(s, LineHdr(), 0);
    Polyline({{0, 0}, {4, 4}});
    c.FlushCash(s);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->Points.size(), 2u);
}

// 3000 wide points push the buffer beyond its starting room of 2048. Startup discards them undrawn
// and goes back to that size.
TEST_F(CashTest, StartUpEmptiesTheCacheAndMakesTheWideLineBuffers) {
    c.SetCashProperties(s, LineHdr(5), 0);
    for (int32_t i = 0; i < 3000; ++i)
        c.WLineTo_(s, {i * 2.0, (i % 2) * 3.0});
    EXPECT_GT(WideLineBuf().Capacity(), 2048u);
    DGBrokerStartup();
    EXPECT_EQ(c.OpenBatches(), 0);
    EXPECT_FALSE(c.Wide());
    EXPECT_EQ(WideLineBuf().Count(), 0);
    EXPECT_EQ(WideLineBuf().Capacity(), 2048u);
}

// Without a current header a line has no batch to go to, so only the pen position follows it. A
// flush brings this state back, which is why a caller has to set the header again before drawing
// on.
TEST_F(CashTest, LinesWithoutAHeaderOnlyMoveThePen) {
    c.LineTo_(s, {5, 5});
    EXPECT_EQ(c.PenPos(), (TPoint{5, 5}));
    c.FlushCash(s);
    EXPECT_TRUE(s.Recording.Calls.empty());
    // After a flush no header is current for the cache: a line then is not drawn in the last one.
    c.SetCashProperties(s, LineHdr(0, 9), 0);
    Polyline({{0, 0}, {4, 0}});
    c.FlushCash(s);
    Polyline({{0, 9}, {4, 9}});
    c.FlushCash(s);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST(CashSource, ASourceDrawsThroughTheCacheOnItsViewsCanvas) {
    test::StartBroker();
    TGDBroker broker;
    test::TFakeControl control;
    test::TFakeView view(&control);
    broker.AddGDV(&view);
    auto s = CreateDS<test::TFakeSource>(&broker);
    view.WorldToCan = {0, 2, 0, 0, 0, 2};
    view.ComputeReferLimits();
    TRecordingCanvas can;
    view.WCan = &can;
    s->SetView(&view);
    // Taken before the first header is set, as the wide header below enlarges the work rectangle
    // and the difference is measured against this copy.
    const TDRect work = s->WorkRect();

    TDispHdr thin = LineHdr(1, 6);
    s->SetCashProperties(thin, 0);
    // These are already canvas pixels: the view's matrix does not change them, and (9,1) only
    // gains its end pixel.
    s->MoveTo_({1, 1});
    s->LineTo_({9, 1});
    EXPECT_EQ(s->WorkRect().X1, work.X1) << "thin lines leave the work rectangle alone";
    s->FlushCash();
    ASSERT_EQ(can.Count(TCanvasOp::PolyPolyline), 1u);
    EXPECT_EQ(can.Calls[0].Points, (TPts{{1, 1}, {10, 1}}));
    EXPECT_EQ(can.Calls[0].Pen.Color, PaletteCtx().MapColors[6]) << "the source set the pen for the batch";
    EXPECT_EQ(can.Count(TCanvasOp::GdiFlush), 1u);

    // 10 weight units are 1.5 pixels of the headless screen: wide.
    s->SetCashProperties(LineHdr(10, 6), 0);
    ASSERT_TRUE(DrawCash().Wide());
    EXPECT_DOUBLE_EQ(DrawCash().WideWidth(), 1.5);
    EXPECT_NEAR(work.X1 - s->WorkRect().X1, 1.5 * view.PixelQ, 1e-12) << "caps stay out of sight";
    s->WMoveTo_({2.2, 5.1});
    s->WLineTo_({30.7, 5.1});
    s->FlushCash();
    ASSERT_EQ(can.Count(TCanvasOp::PolyPolygon), 1u);
    EXPECT_EQ(can.Of(TCanvasOp::PolyPolygon)[0]->FillMode, WINDING);
    // The recording canvas is declared after the source and would be destroyed first, so the
    // source is released while its canvas still exists. This test has no fixture and empties the
    // cache by hand.
    s.reset();
    ResetDrawCash();
}

} // namespace
