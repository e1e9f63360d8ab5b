/*
 * Checks drawing from the single steps of thin lines up to whole pictures. The ThinLine tests
 * collect the coordinates handed to a callback and need no bitmap, while the ImageCanvas tests
 * draw through TBitmap::Canvas() and read the result back with Pixel. The recording canvas is
 * checked through its log of calls instead. Pen, brush, clip and fill mode stay set between calls,
 * so state is set before drawing and loops over cases build a new bitmap each time.
 */
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/testsupport/CanvasRecording.h"
#include "platform/Canvas_Thin.h"
#include "platform/tests/TestColors.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace tarvo::platform;

namespace {

using tarvo::test::Red;
constexpr TColor Green = MakeColor(0, 200, 0);
using tarvo::test::Blue;

using TPixel = std::pair<int32_t, int32_t>;

// Returns the pixels in the order they are painted, so comparing two results also compares their
// direction. The default clip is wide enough to leave the short segments of these tests whole.
std::vector<TPixel> Segment(TPoint a, TPoint b, TRect clip = {-1000, -1000, 1000, 1000}) {
    std::vector<TPixel> p;
    ThinSegment(a, b, clip, [&](int32_t x, int32_t y) { p.push_back({x, y}); });
    return p;
}

// A picture that every pen mode changes: a gradient.
void FillGradient(TBitmap& b) {
    // Paints one pixel per call and leaves the brush at the last colour, so a caller has to set
    // its own brush afterwards. The casts wrap: column 37 gives 259, stored as 3.
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x) {
            b.Canvas().Brush.Color = MakeColor(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5), 90);
            b.Canvas().FillRect({x, y, x + 1, y + 1});
        }
}

// Row by row from the top, so two pictures of the same size are equal exactly when their vectors
// are.
std::vector<TColor> Pixels(const TBitmap& b) {
    std::vector<TColor> v;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            v.push_back(b.Pixel(x, y));
    return v;
}

// The rectangle excludes its right and bottom and is not cut to the bitmap. Positions outside read
// as black, so they add nothing to a count of red.
int CountColor(const TBitmap& b, TColor c, TRect r) {
    int n = 0;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x)
            n += b.Pixel(x, y) == c;
    return n;
}

TEST(ThinLine, SegmentsPaintOnePixelPerStepWithoutTheirEnd) {
    struct Case {
        TPoint a, b;
    };
    const Case cases[] = {
        {{0, 0}, {5, 0}},  {{0, 0}, {0, -4}}, {{0, 0}, {7, 3}},   {{3, 9}, {-4, 2}},
        {{0, 0}, {2, 11}}, {{5, 5}, {5, 5}},  {{10, 0}, {0, 10}}, {{-3, -8}, {6, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<TPixel> p = Segment(c.a, c.b);
        // The longer extent decides: {0, 0} to {7, 3} takes 7 steps, and {3, 9} to {-4, 2} also
        // takes 7. Equal ends take none.
        const int64_t steps = std::max(std::abs(c.b.X - c.a.X), std::abs(c.b.Y - c.a.Y));
        ASSERT_EQ(static_cast<int64_t>(p.size()), steps) << c.a.X << "," << c.a.Y;
        // front() and back() below need at least one pixel.
        if (steps == 0)
            continue;
        EXPECT_EQ(p.front(), TPixel(c.a.X, c.a.Y));
        // Neighbours differ by at most one in each direction, so the line has no gaps; diagonal
        // steps are allowed.
        for (size_t i = 1; i < p.size(); ++i) {
            EXPECT_LE(std::abs(p[i].first - p[i - 1].first), 1);
            EXPECT_LE(std::abs(p[i].second - p[i - 1].second), 1);
        }
        // The last pixel painted is the neighbour of the end point.
        EXPECT_LE(std::max(std::abs(p.back().first - c.b.X), std::abs(p.back().second - c.b.Y)), 1);
        EXPECT_EQ(std::count(p.begin(), p.end(), TPixel(c.b.X, c.b.Y)), 0);
    }
}

TEST(ThinLine, ClippingPaintsExactlyTheVisiblePixels) {
    const TRect clip{3, 2, 17, 9};
    const std::pair<TPoint, TPoint> segments[] = {
        {{-20, -7}, {40, 25}}, {{30, 5}, {-30, 6}}, {{8, -50}, {11, 60}},
        {{0, 0}, {2, 1}},      {{16, 8}, {40, 30}},
    };
    // The expected pixels are the unclipped segment filtered by the clip. A clipped line must
    // therefore keep the steps of the whole line, not start a new one where it enters the
    // rectangle. {0, 0} to {2, 1} misses the clip and must give nothing.
    for (const auto& [a, b] : segments) {
        std::vector<TPixel> expected;
        for (const TPixel& p : Segment(a, b))
            if (p.first >= clip.Left && p.first < clip.Right && p.second >= clip.Top &&
                p.second < clip.Bottom)
                expected.push_back(p);
        EXPECT_EQ(Segment(a, b, clip), expected) << a.X << "," << a.Y;
    }
}

// Step i of a segment lies at i along its major axis and floor((2 i m + L) / (2 L)) along its minor
// one (L steps, m the minor extent), whether the clip cuts the segment or not.
TEST(ThinLine, StepsLieWhereTheRoundingPutsThem) {
    const TRect clips[] = {{-1000, -1000, 1000, 1000}, {3, 2, 17, 9}};
    const std::pair<TPoint, TPoint> segments[] = {
        {{0, 0}, {7, 3}}, {{3, 9}, {-4, 2}}, {{0, 0}, {2, 11}}, {{-20, -7}, {40, 25}}, {{16, 8}, {1, 3}},
    };
    for (const TRect& clip : clips)
        for (const auto& [a, b] : segments) {
            const int64_t dx = b.X - a.X, dy = b.Y - a.Y;
            const bool xMajor = std::abs(dx) >= std::abs(dy);
            const int64_t L = std::max(std::abs(dx), std::abs(dy)), m = std::min(std::abs(dx), std::abs(dy));
            const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
            std::vector<TPixel> expected;
            for (int64_t i = 0; i < L; ++i) {
                // For {0, 0} to {7, 3}, L is 7 and m is 3: step 1 gives 13 / 14 = 0, step 2 gives
                // 19 / 14 = 1 and step 4 gives 31 / 14 = 2, so the line passes (1, 0), (2, 1) and
                // (4, 2). k is never negative because the sign is applied afterwards; integer
                // division is then a true floor in all directions.
                const int64_t k = (2 * i * m + L) / (2 * L);
                const int32_t x = int32_t(a.X + sx * (xMajor ? i : k)), y = int32_t(a.Y + sy * (xMajor ? k : i));
                if (x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom)
                    expected.push_back({x, y});
            }
            EXPECT_EQ(Segment(a, b, clip), expected) << a.X << "," << a.Y << " clip " << clip.Left;
        }
}

TEST(ThinLine, FarPointsAreClippedWithoutWalkingAndStayOnTheLine) {
    // The extents are 4000000000 by 2000000014, and the first does not fit 32 bits. The line
    // crosses column 0 near row 4 with a slope of about one half, so it stays between the top and
    // bottom of the clip across all 100 columns.
    const TPoint a{-2000000000, -1000000003}, b{2000000000, 1000000011};
    const std::vector<TPixel> p = Segment(a, b, {-50, -50, 50, 50});
    ASSERT_EQ(p.size(), 100u) << "one pixel per column of the clip";
    // Converting to double before subtracting keeps the differences from overflowing int32_t.
    const double slope = (double(b.Y) - a.Y) / (double(b.X) - a.X);
    for (const TPixel& q : p) {
        const double ideal = a.Y + slope * (double(q.first) - a.X);
        // Rounding to the nearest row is off by half a pixel at most; the small extra covers the
        // error of double arithmetic at these magnitudes.
        EXPECT_LE(std::abs(q.second - ideal), 0.5 + 1e-6) << q.first;
    }
}

TEST(ThinLine, PolylineTouchesEachPixelOnceAndLeavesOutItsLastPoint) {
    const TPoint ring[] = {{0, 0}, {20, 3}, {22, 15}, {5, 18}, {12, 9}, {1, 10}, {0, 0}};
    std::map<TPixel, int> hits;
    // A corner painted by both of its segments would be hit twice, and in an exclusive-or mode the
    // second hit would erase it. Each segment leaves out its end, which the next one paints as its
    // start.
    ThinPolyline(ring, 7, {-100, -100, 100, 100}, [&](int32_t x, int32_t y) { ++hits[{x, y}]; });
    for (const auto& [px, n] : hits)
        EXPECT_EQ(n, 1) << px.first << "," << px.second;
    EXPECT_EQ(hits.count({0, 0}), 1u) << "the shared start and end of a closed line is painted once";

    const TPoint open[] = {{0, 0}, {6, 0}, {6, 4}};
    hits.clear();
    ThinPolyline(open, 3, {-100, -100, 100, 100}, [&](int32_t x, int32_t y) { ++hits[{x, y}]; });
    // Six pixels from (0, 0) to (5, 0) and four from (6, 0) to (6, 3); the corner belongs to the
    // second segment.
    EXPECT_EQ(hits.size(), 10u);
    EXPECT_EQ(hits.count({6, 0}), 1u);
    EXPECT_EQ(hits.count({6, 4}), 0u);
}

TEST(Canvas, PenModesCombineBitwise) {
    // Every byte pair holds all four combinations of a pen bit and a picture bit, F0 with 3C for
    // instance, so no two of the sixteen modes give the same result. For pmXor the answer is
    // 0x00CC9696.
    const uint32_t p = 0x00F0CC33, d = 0x003C5AA5;
    struct Case {
        TPenMode m;
        uint32_t r;
    };
    // An inversion also sets the top byte, which the mask clears again because a result must stay
    // within 24 bits. p & ~d and ~p & d need no mask: the other operand already has a zero top
    // byte.
    const Case cases[] = {
        {pmBlack, 0},
        {pmWhite, 0xFFFFFF},
        {pmNop, d},
        {pmNot, ~d & 0xFFFFFF},
        {pmCopy, p},
        {pmNotCopy, ~p & 0xFFFFFF},
        {pmMergePenNot, (p | ~d) & 0xFFFFFF},
        {pmMaskPenNot, p & ~d},
        {pmMergeNotPen, (~p | d) & 0xFFFFFF},
        {pmMaskNotPen, ~p & d},
        {pmMerge, p | d},
        {pmNotMerge, ~(p | d) & 0xFFFFFF},
        {pmMask, p & d},
        {pmNotMask, ~(p & d) & 0xFFFFFF},
        {pmXor, p ^ d},
        {pmNotXor, ~(p ^ d) & 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyPenMode(c.m, p, d), c.r) << int(c.m);
}

TEST(Canvas, FillModeSetterReturnsThePreviousMode) {
    TRecordingCanvas c;
    EXPECT_EQ(c.GetPolyFillMode(), ALTERNATE);
    EXPECT_EQ(c.SetPolyFillMode(WINDING), ALTERNATE);
    // 0 reports an unknown mode, and the mode set before stays in force.
    EXPECT_EQ(c.SetPolyFillMode(7), 0) << "refused";
    EXPECT_EQ(c.GetPolyFillMode(), WINDING);
}

TEST(ImageCanvas, OnePixelLinesLeaveOutTheirLastPixel) {
    TBitmap b;
    b.SetSize(10, 10);
    TCanvas& c = b.Canvas();
    c.Pen.Color = Red;
    const TPoint dot[] = {{4, 4}, {5, 5}};
    c.Polyline(dot, 2);
    EXPECT_EQ(CountColor(b, Red, {0, 0, 10, 10}), 1);
    EXPECT_EQ(b.Pixel(4, 4), Red) << "a one-point line drawn to the next diagonal pixel shows its point";
    c.MoveTo(0, 8);
    c.LineTo(6, 8);
    EXPECT_EQ(CountColor(b, Red, {0, 8, 10, 9}), 6);
    EXPECT_EQ(b.Pixel(6, 8), clWhite);
    // The position moves to the end point although that pixel was not painted, so a following
    // LineTo would start by painting it.
    EXPECT_EQ(c.PenPos(), (TPoint{6, 8}));
}

TEST(ImageCanvas, DrawingTwiceInXorRestoresThePicture) {
    struct Case {
        int32_t width;
        bool polygon;
        TPenMode mode;
        TBrushStyle brush;
    };
    // Covers thin and wide pens, outlines with solid, hatched and no fill, and pmNot, which
    // ignores the pen colour. The fill has to combine in the pen's mode too: a brush that simply
    // overwrote the gradient could not be undone by a second pass.
    const Case cases[] = {
        {1, false, pmXor, bsSolid},    {1, false, pmNotXor, bsSolid}, {5, false, pmXor, bsSolid},
        {1, true, pmXor, bsSolid},     {3, true, pmNotXor, bsSolid},  {1, true, pmXor, bsClear},
        {1, true, pmXor, bsDiagCross}, {1, false, pmNot, bsSolid},
    };
    const TPoint pts[] = {{2, 3}, {30, 5}, {33, 28}, {3, 30}, {17, 12}, {2, 3}, {40, 45}, {4, 44}, {20, 36}};
    // The first six points form a ring that already returns to its start; the last three are
    // closed by PolyPolygon but left open by PolyPolyline.
    const int32_t counts[] = {6, 3};
    for (const Case& k : cases) {
        TBitmap b;
        b.SetSize(48, 48);
        FillGradient(b);
        const std::vector<TColor> before = Pixels(b);
        TCanvas& c = b.Canvas();
        c.Pen = {Green, k.width, psSolid, k.mode};
        c.Brush = {Blue, k.brush};
        for (int pass = 0; pass < 2; ++pass) {
            if (k.polygon)
                c.PolyPolygon(pts, counts, 2);
            else
                c.PolyPolyline(pts, counts, 2);
            // Without this check a canvas that draws nothing would pass the comparison after the
            // loop.
            if (pass == 0) {
                EXPECT_NE(Pixels(b), before) << "something was drawn";
            }
        }
        EXPECT_EQ(Pixels(b), before) << k.width << " " << k.polygon << " " << int(k.mode);
    }
}

// A quarter of a circle of radius 10 around (20, 20), from east counter-clockwise to north or the
// three quarters the other way round; a pixel in the pen's mode.
TEST(ImageCanvas, ArcsRunCounterClockwiseFromStartToEnd) {
    // Right and bottom are exclusive, so the circle spans 10 to 30 in both directions and (30, 20)
    // is its east point.
    const TRect box{10, 10, 31, 31};
    // Equal start and end points mean the full circle, hence red in both quarters in the last
    // case.
    const struct {
        TPoint from, to;
        bool northEast, southWest;
    } cases[] = {{{30, 20}, {20, 10}, true, false},
                 {{20, 10}, {30, 20}, false, true},
                 {{30, 20}, {30, 20}, true, true}};
    for (const auto& k : cases) {
        TBitmap b;
        b.SetSize(40, 40);
        TCanvas& c = b.Canvas();
        c.Pen.Color = Red;
        // A position away from the arc shows that Arc neither uses it up nor moves it.
        c.MoveTo(1, 2);
        c.Arc(box, k.from, k.to);
        EXPECT_EQ(c.PenPos(), (TPoint{1, 2}));
        // Rows grow downwards, so north is the smaller y. The threshold of 5 lets a few pixels at
        // the ends of an arc spill into the other quarter.
        const int ne = CountColor(b, Red, {20, 9, 32, 20}), sw = CountColor(b, Red, {9, 21, 20, 32});
        EXPECT_EQ(ne > 5, k.northEast) << k.from.X << " " << k.to.X;
        EXPECT_EQ(sw > 5, k.southWest) << k.from.X << " " << k.to.X;
        // The corners of this square lie about 8.5 from the centre, inside the radius of 10.
        EXPECT_EQ(CountColor(b, Red, {14, 14, 27, 27}), 0) << "nothing inside the circle";
    }
    TBitmap b;
    b.SetSize(8, 8);
    FillGradient(b);
    const TColor before = b.Pixel(3, 4);
    TCanvas& c = b.Canvas();
    c.Pen = {Green, 1, psSolid, pmXor};
    c.SetPixel(3, 4);
    EXPECT_EQ(b.Pixel(3, 4), ApplyPenMode(pmXor, Green, before));
    c.SetPixel(-1, 4);
    c.SetPixel(3, 8);
    // The second exclusive-or at (3, 4) cancels the first, while the two calls between them lie
    // outside the 8 x 8 bitmap and must leave this pixel alone.
    c.SetPixel(3, 4);
    EXPECT_EQ(b.Pixel(3, 4), before);
}

TEST(ImageCanvas, FillModesDecideWhetherHolesStayEmpty) {
    // An outer square and an inner one, both clockwise.
    const TPoint pts[] = {{2, 2}, {38, 2}, {38, 38}, {2, 38}, {12, 12}, {28, 12}, {28, 28}, {12, 28}};
    // At (20, 20) two outlines enclose the point. ALTERNATE counts an even number and leaves it
    // empty; WINDING adds two turns in the same direction, gets 2 and fills it. With the inner
    // square reversed the sum would be 0 and both modes would leave a hole.
    const int32_t counts[] = {4, 4};
    for (int32_t mode : {ALTERNATE, WINDING}) {
        TBitmap b;
        b.SetSize(40, 40);
        TCanvas& c = b.Canvas();
        // Without an outline, the colours tested come from the fill alone.
        c.Pen.Style = psClear;
        c.Brush.Color = Blue;
        c.SetPolyFillMode(mode);
        c.PolyPolygon(pts, counts, 2);
        EXPECT_EQ(b.Pixel(5, 5), Blue);
        EXPECT_EQ(b.Pixel(20, 20), mode == ALTERNATE ? clWhite : Blue) << mode;
        EXPECT_EQ(b.Pixel(39, 39), clWhite);
    }
}

TEST(ImageCanvas, PolygonsAreOutlinedWithThePenOverTheFill) {
    TBitmap b;
    b.SetSize(20, 20);
    TCanvas& c = b.Canvas();
    c.Pen.Color = Red;
    c.Brush.Color = Blue;
    const TPoint sq[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}};
    c.Polygon(sq, 4);
    EXPECT_EQ(b.Pixel(2, 2), Red);
    EXPECT_EQ(b.Pixel(12, 7), Red) << "the closing edges are drawn";
    // The left edge is the one not in the point list: it joins the last point to the first.
    EXPECT_EQ(b.Pixel(2, 7), Red);
    EXPECT_EQ(b.Pixel(7, 7), Blue);
    EXPECT_EQ(b.Pixel(14, 14), clWhite);
}

TEST(ImageCanvas, NothingIsDrawnOutsideTheClipRectangle) {
    TBitmap b;
    b.SetSize(30, 30);
    TCanvas& c = b.Canvas();
    c.SetClipRect(TRect{10, 10, 20, 20});
    c.Pen = {Red, 1, psSolid, pmCopy};
    c.Brush.Color = Red;
    const TPoint line[] = {{-5, 15}, {40, 15}};
    c.Polyline(line, 2);
    const TPoint tri[] = {{0, 0}, {30, 0}, {0, 30}};
    c.Polygon(tri, 3);
    c.FillRect({0, 25, 30, 30});
    c.Pen.Width = 4;
    const TPoint wide[] = {{0, 28}, {29, 28}};
    c.Polyline(wide, 2);
    // The line at row 15 gives only 10 red pixels inside the clip, so more than 10 proves that the
    // triangle was drawn there too.
    EXPECT_GT(CountColor(b, Red, {10, 10, 20, 20}), 10);
    EXPECT_EQ(CountColor(b, Red, {0, 0, 30, 30}), CountColor(b, Red, {10, 10, 20, 20}));
    // No value removes the clip, and the same rectangle now paints 30 * 5 = 150 pixels.
    c.SetClipRect(std::nullopt);
    c.FillRect({0, 25, 30, 30});
    EXPECT_EQ(CountColor(b, Red, {0, 25, 30, 30}), 150);
}

TEST(ImageCanvas, WidePensPaintAroundTheirPath) {
    TBitmap b;
    b.SetSize(40, 20);
    TCanvas& c = b.Canvas();
    c.Pen = {Red, 5, psSolid, pmCopy};
    const TPoint line[] = {{5, 10}, {35, 10}};
    c.Polyline(line, 2);
    // Five rows centred on row 10 are rows 8 to 12, so both outermost rows are tested.
    EXPECT_EQ(b.Pixel(20, 8), Red);
    EXPECT_EQ(b.Pixel(20, 12), Red);
    EXPECT_EQ(b.Pixel(20, 4), clWhite);
    EXPECT_EQ(b.Pixel(20, 16), clWhite);
}

TEST(ImageCanvas, CopiesCombineBySourceRasterOperation) {
    TBitmap src;
    src.SetSize(4, 4);
    src.Canvas().Brush.Color = MakeColor(0x0F, 0xF0, 0x33);
    src.Canvas().FillRect({0, 0, 4, 4});
    struct Case {
        TCopyMode rop;
        TColor expected;
    };
    const TColor dest = MakeColor(0x3C, 0x55, 0x0F);
    // Each channel is combined by itself. For red, 0F and 3C give 3F by or, 0C by and, and 33 by
    // exclusive or.
    const Case cases[] = {
        {SRCCOPY, MakeColor(0x0F, 0xF0, 0x33)},
        {SRCPAINT, MakeColor(0x3F, 0xF5, 0x3F)},
        {SRCAND, MakeColor(0x0C, 0x50, 0x03)},
        {SRCINVERT, MakeColor(0x33, 0xA5, 0x3C)},
    };
    for (const Case& k : cases) {
        TBitmap b;
        b.SetSize(10, 10);
        b.Canvas().Brush.Color = dest;
        b.Canvas().FillRect({0, 0, 10, 10});
        // Columns 8 to 11 and rows -1 to 2 are asked for; columns 8 and 9 of rows 0 to 2 remain.
        b.Canvas().BitBlt(8, -1, 4, 4, src, 0, 0, k.rop); // partly outside the target
        EXPECT_EQ(b.Pixel(8, 0), k.expected) << k.rop;
        EXPECT_EQ(b.Pixel(9, 2), k.expected);
        EXPECT_EQ(b.Pixel(9, 3), dest);
        EXPECT_EQ(b.Pixel(7, 0), dest);
    }
}

TEST(ImageCanvas, CopiesWithinOneImageReadTheOldPixels) {
    TBitmap b;
    b.SetSize(10, 1);
    for (int32_t x = 0; x < 10; ++x) {
        b.Canvas().Brush.Color = MakeColor(static_cast<uint8_t>(x), 0, 0);
        b.Canvas().FillRect({x, 0, x + 1, 1});
    }
    // Source and target overlap. Copying in place from left to right would read column 2 after it
    // had been overwritten, and column 4 would get 0 instead of 2.
    b.Canvas().BitBlt(2, 0, 8, 1, b, 0, 0, SRCCOPY);
    for (int32_t x = 2; x < 10; ++x)
        EXPECT_EQ(b.Pixel(x, 0), MakeColor(static_cast<uint8_t>(x - 2), 0, 0));
}

TEST(ImageCanvas, TransparentCopiesSkipTheKeyColour) {
    TBitmap sym;
    sym.SetSize(3, 1);
    sym.Canvas().Brush.Color = Red;
    sym.Canvas().FillRect({0, 0, 3, 1});
    sym.Canvas().Brush.Color = Green;
    sym.Canvas().FillRect({1, 0, 2, 1});
    TBitmap b;
    b.SetSize(5, 5);
    // The middle pixel of the symbol has the key colour, so the white below it shows through at
    // (2, 1).
    b.Canvas().DrawTransparent(1, 1, sym, Green);
    EXPECT_EQ(b.Pixel(1, 1), Red);
    EXPECT_EQ(b.Pixel(2, 1), clWhite);
    EXPECT_EQ(b.Pixel(3, 1), Red);
}

TEST(ImageCanvas, RowsBlendAtOneOpacityOrDropTheirKeyColour) {
    // Three pixels, blue-green-red bytes: black, white, (40, 100, 200) in red, green, blue.
    const uint8_t rows[] = {0, 0, 0, 255, 255, 255, 200, 100, 40, 0, 0, 0};
    // A row takes 12 bytes, three more than its three pixels use; the last part of the test reads
    // the same bytes as four pixels.
    const TBgrRows src{rows, 12, 3, 1};
    struct Case {
        uint8_t Alpha;
        TColor Want[3]; // over white
    };
    // Each channel is (source * alpha + 255 * (255 - alpha)) / 255 over white. At 128, a source of
    // 40 gives 37505 / 255 = 147 and a black one 127.
    for (const Case& k : {Case{128, {MakeColor(127, 127, 127), clWhite, MakeColor(147, 177, 227)}},
                          Case{255, {clBlack, clWhite, MakeColor(40, 100, 200)}},
                          Case{0, {clWhite, clWhite, clWhite}}}) {
        TBitmap b;
        b.SetSize(5, 2);
        b.Canvas().AlphaBlendBgr(1, 1, src, k.Alpha);
        for (int32_t x = 0; x < 3; ++x)
            EXPECT_EQ(b.Pixel(1 + x, 1), k.Want[x]) << int(k.Alpha) << " " << x;
        EXPECT_EQ(b.Pixel(0, 1), clWhite);
        EXPECT_EQ(b.Pixel(1, 0), clWhite);
    }
    TBitmap b;
    b.SetSize(4, 1);
    b.Canvas().Brush.Color = Red;
    b.Canvas().FillRect({0, 0, 4, 1});
    b.Canvas().SetClipRect(TRect{0, 0, 3, 1});
    b.Canvas().TransparentBgr(0, 0, {rows, 12, 4, 1}, clWhite);
    EXPECT_EQ(b.Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Pixel(1, 0), Red) << "the key colour is dropped";
    EXPECT_EQ(b.Pixel(2, 0), MakeColor(40, 100, 200));
    // The fourth source pixel is black, not the key colour, so only the clip keeps it out.
    EXPECT_EQ(b.Pixel(3, 0), Red) << "outside the clip";
}

TEST(ImageCanvas, EmptyBitmapsAndBadCountsDrawNothing) {
    TBitmap b;
    const TPoint pts[] = {{0, 0}, {5, 5}};
    const int32_t bad[] = {-1};
    // Having no pixels to paint is not a failure, but a negative count is refused.
    EXPECT_TRUE(b.Canvas().Polyline(pts, 2));
    EXPECT_FALSE(b.Canvas().PolyPolyline(pts, bad, 1));
    EXPECT_FALSE(b.Canvas().PolyPolygon(pts, bad, 1));
    b.Canvas().FillRect({0, 0, 5, 5});
}

// Text needs the windowing system's fonts.
QGuiApplication& GuiApp() {
    // QGuiApplication keeps referring to argc and argv, so they must live as long as it does. The
    // static application is built on the first call and shared by later ones.
    static int argc = 1;
    static char name[] = "canvas_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
}

TEST(ImageCanvas, TextIsPlacedByItsAlignment) {
    GuiApp();
    // The set is ordered, so its first and last entries are the leftmost and rightmost ink.
    // Anything not white counts, which includes the paler pixels of smoothed letters.
    auto inkColumns = [](const TBitmap& b) {
        std::set<int32_t> cols;
        for (int32_t y = 0; y < b.Height(); ++y)
            for (int32_t x = 0; x < b.Width(); ++x)
                if (b.Pixel(x, y) != clWhite)
                    cols.insert(x);
        return cols;
    };
    for (uint32_t align : {TA_LEFT, TA_RIGHT}) {
        TBitmap b;
        b.SetSize(200, 40);
        TCanvas& c = b.Canvas();
        c.Font.Height = -16;
        // An opaque background could colour columns beyond the letters and spoil the measurement.
        c.BkMode = TRANSPARENT;
        c.TextColor = Blue;
        c.TextAlign = align | TA_TOP;
        ASSERT_TRUE(c.TextOut(100, 10, "Měřítko"));
        const std::set<int32_t> cols = inkColumns(b);
        ASSERT_FALSE(cols.empty());
        if (align == TA_LEFT) {
            EXPECT_GE(*cols.begin(), 100);
        } else {
            EXPECT_LE(*cols.rbegin(), 100);
        }
        EXPECT_GT(c.TextExtent("Měřítko").X, 20);
        EXPECT_GT(c.GetTextMetrics().Height, 10);
    }
}

TEST(RecordingCanvas, LogsEveryCallWithItsState) {
    TRecordingCanvas c;
    TBitmap src;
    c.Pen = {Red, 1, psSolid, pmXor};
    c.Brush = {Blue, bsClear};
    c.SetPolyFillMode(WINDING);
    c.SetClipRect(TRect{0, 0, 50, 50});
    const TPoint pts[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 9}};
    const int32_t counts[] = {2, 3};
    EXPECT_TRUE(c.PolyPolygon(pts, counts, 2));
    c.BitBlt(1, 2, 3, 4, src, 5, 6, SRCAND);
    c.TextOut(7, 8, "žluť");
    c.GdiFlush();
    // Four drawing calls are logged; setting the pen, brush, fill mode or clip adds no entry but
    // shows up in the state stored with the next call.
    ASSERT_EQ(c.Calls.size(), 4u);
    const TCanvasCall& poly = c.Calls[0];
    EXPECT_EQ(poly.Op, TCanvasOp::PolyPolygon);
    EXPECT_EQ(poly.Points.size(), 5u);
    EXPECT_EQ(poly.Counts, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(poly.Pen.Mode, pmXor);
    EXPECT_EQ(poly.Brush.Style, bsClear);
    EXPECT_EQ(poly.FillMode, WINDING);
    EXPECT_EQ(poly.Clip, (TRect{0, 0, 50, 50}));
    // The log stores edges rather than a size: 1 + 3 = 4 and 2 + 4 = 6.
    EXPECT_EQ(c.Calls[1].Rect, (TRect{1, 2, 4, 6}));
    EXPECT_EQ(c.Calls[1].Source, &src);
    EXPECT_EQ(c.Calls[1].Rop, uint32_t(SRCAND));
    EXPECT_EQ(c.Calls[2].Text, "žluť");
    // The word has four letters but six bytes in UTF-8, and each letter counts one CharWidth.
    EXPECT_EQ(c.TextExtent("žluť").X, 4 * c.CharWidth) << "code points, not bytes";
    EXPECT_EQ(c.Count(TCanvasOp::GdiFlush), 1u);
}

} // namespace
