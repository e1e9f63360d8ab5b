/*
 * Checks the outline that TWideLine builds around a path, mostly by filling it and reading the
 * pixels back. Fill adds the points to a line, emits the outline into a TRingOut and fills that
 * ring on a 110 by 70 bitmap; the tests then compare pixels with the distance to the path or count
 * them across one side. Other tests look at the emitted points themselves, at which added points
 * the line keeps, and at the growth of its buffers. Test shapes have to fit the bitmap with their
 * full width, since the pixel loops read no further.
 */
#include "display/DgWide.h"

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tarvo;
using platform::TPoint;

namespace {

// Collects the emitted outline as one ring.
struct TRingOut : TWideOut {
    void MoveTo(const TPoint& p) override {
        // A second ring would be appended to the same list unnoticed, so the count is what lets
        // Fill prove that the outline came as one ring.
        ++Moves;
        Ring.push_back(p);
    }
    void LineTo(const TPoint& p) override { Ring.push_back(p); }
    std::vector<TPoint> Ring;
    int Moves = 0;
};

struct TFilled {
    platform::TBitmap Image;
    bool At(int32_t x, int32_t y) const { return Image.Pixel(x, y) == platform::clBlack; }
};

// The outline of the line filled under WINDING, as the drawing cache hands it to the device.
std::unique_ptr<TFilled> Fill(const std::vector<TDPoint>& pts, double w, bool round,
                              TRingOut* out = nullptr) {
    TWideLine line;
    for (const TDPoint& p : pts)
        line.Add(p);
    TRingOut ring;
    EXPECT_TRUE(line.Emit(w, round, ring));
    EXPECT_EQ(ring.Moves, 1);
    auto f = std::make_unique<TFilled>();
    f->Image.SetSize(110, 70);
    platform::TCanvas& c = f->Image.Canvas();
    // Without a pen only the filled area is painted; a stroked edge would widen the band and upset
    // the exact pixel counts below.
    c.Pen.Style = platform::psClear;
    c.Brush.Color = platform::clBlack;
    // The outline of a sharp turn or a closed path can overlap itself. Winding fill keeps such
    // overlaps black, where alternate fill would leave holes in them.
    c.SetPolyFillMode(platform::WINDING);
    c.Polygon(ring.Ring.data(), static_cast<int32_t>(ring.Ring.size()));
    if (out)
        *out = ring;
    return f;
}

// Projects p on the segment and clamps the foot to its ends. With a = (0, 0), b = (10, 0) and p =
// (13, 4), t is 1.3, clamped to 1, and the result is hypot(3, 4) = 5. A segment of no length gives
// t = 0, so the distance to a, without dividing by zero.
double SegDist(const TDPoint& p, const TDPoint& a, const TDPoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

double PathDist(const TDPoint& p, const std::vector<TDPoint>& pts) {
    double d = 1e300;
    for (size_t i = 1; i < pts.size(); ++i)
        d = std::min(d, SegDist(p, pts[i - 1], pts[i]));
    return d;
}

TEST(WideLine, PolygonsCoverTheBandAroundThePathAndNothingFarFromIt) {
    struct Case {
        std::string name;
        std::vector<TDPoint> pts;
    };
    const Case shapes[] = {
        {"straight", {{10.3, 30.2}, {90.6, 30.2}}},
        {"diagonal", {{12.2, 10.7}, {85.9, 52.4}}},
        {"zigzag", {{10, 10}, {40, 50}, {70, 12}, {95, 48}}},
        {"sharp reflex turn", {{10, 30}, {90, 34}, {15, 40}}},
        {"closed at a corner", {{20, 20}, {80, 20}, {80, 50}, {20, 50}, {20, 20}}},
        {"closed mid-edge", {{50, 20}, {80, 20}, {80, 50}, {20, 50}, {20, 20}, {50, 20}}},
    };
    const double widths[] = {1, 2, 3, 4, 6.5, 9};
    for (const Case& s : shapes)
        for (double w : widths)
            for (bool round : {true, false}) {
                // Halves round to the even number in the default rounding mode, so 6.5 counts as 6
                // pixels, as 2.5 counts as 2 in the next test.
                const int32_t rw = static_cast<int32_t>(std::nearbyint(w));
                if (!round && rw > 3)
                    continue; // bevelled corners of wide dashes are checked apart
                const auto f = Fill(s.pts, w, round);
                const double r = rw / 2.0;
                int missing = 0, stray = 0;
                for (int32_t y = 0; y < 70; ++y)
                    for (int32_t x = 0; x < 110; ++x) {
                        // Measured from the pixel's centre, hence the added halves.
                        const double d = PathDist({x + 0.5, y + 0.5}, s.pts);
                        const bool filled = f->At(x, y);
                        // The band may lie half a pixel off the path (uneven rounding of the sides).
                        missing += !filled && d <= r - 1.5;
                        // For width 4, r is 2: a pixel must be black up to 0.5 from the path and
                        // must be empty beyond 4. Between the two limits either is accepted.
                        stray += filled && d > r + 2;
                    }
                EXPECT_EQ(missing, 0) << s.name << " w=" << w << " round=" << round;
                EXPECT_EQ(stray, 0) << s.name << " w=" << w << " round=" << round;
            }
}

TEST(WideLine, SidesLieExactlyTheRoundedWidthApart) {
    for (double w : {1.0, 1.5, 2.0, 2.5, 3.0, 5.0, 8.5}) {
        const int32_t rw = static_cast<int32_t>(std::nearbyint(w));
        const auto f = Fill({{10.4, 30.3}, {90.2, 30.3}}, w, false);
        // The columns stay about ten pixels away from both ends, so only the two parallel sides
        // are measured.
        for (int32_t x = 20; x < 80; ++x) {
            int n = 0;
            for (int32_t y = 0; y < 70; ++y)
                n += f->At(x, y);
            ASSERT_EQ(n, rw) << "w=" << w << " x=" << x;
        }
        const auto v = Fill({{30.4, 5.3}, {30.4, 65.2}}, w, false);
        for (int32_t y = 15; y < 55; ++y) {
            int n = 0;
            for (int32_t x = 0; x < 110; ++x)
                n += v->At(x, y);
            ASSERT_EQ(n, rw) << "vertical w=" << w << " y=" << y;
        }
    }
    TWideLine line;
    line.Add({3.3, 7.1});
    line.Add({77.9, 41.8});
    TRingOut out;
    line.Emit(5, false, out);
    // No row or column shows the width of a slanted line directly, so the two side points of its
    // end vertex are compared by their distance.
    const TWideVertex& seg = line.Vertex(1);
    EXPECT_NEAR(std::hypot(seg.SL.X - seg.SR.X, seg.SL.Y - seg.SR.Y), 5, 0.5) << "diagonal offsets";
}

TEST(WideLine, ClosedRingsHaveNoSeamAndAnEmptyInside) {
    // Started in the middle of the top edge: the start column is as wide as its neighbours.
    const auto f =
        Fill({{50.3, 20.2}, {80.3, 20.2}, {80.3, 50.2}, {20.3, 50.2}, {20.3, 20.2}, {50.3, 20.2}}, 4, true);
    // The ring starts and ends at x = 50.3, so the columns 49 to 51 would show a gap or a bulge at
    // the join. Rows 10 to 29 hold just the top edge.
    for (int32_t x : {40, 49, 50, 51, 60}) {
        int n = 0;
        for (int32_t y = 10; y < 30; ++y)
            n += f->At(x, y);
        EXPECT_EQ(n, 4) << x;
    }
    EXPECT_FALSE(f->At(50, 35)) << "the ring's inside stays empty";
}

TEST(WideLine, DashedLinesHaveButtEndsSolidOnesRoundEnds) {
    const std::vector<TDPoint> pts{{20.2, 30.4}, {70.2, 30.4}};
    for (bool round : {false, true}) {
        TRingOut out;
        Fill(pts, 8, round, &out);
        int32_t maxX = -1000, minX = 1000;
        for (const TPoint& p : out.Ring) {
            maxX = std::max(maxX, p.X);
            minX = std::min(minX, p.X);
        }
        if (round) {
            // The path ends at 70.2 and half of width 8 is 4, so a full cap reaches about 74.2,
            // and about 16.2 at the other end. The limits leave a pixel for rounding.
            EXPECT_GE(maxX, 73) << "the cap bulges half the width beyond the end";
            EXPECT_LE(minX, 17);
        } else {
            EXPECT_LE(maxX, 71);
            EXPECT_GE(minX, 20);
        }
    }
    TRingOut thin;
    Fill(pts, 3, true, &thin);
    EXPECT_EQ(thin.Ring.size(), 4u) << "no round ends up to 3 pixels";
}

TEST(WideLine, OnePointDrawsNothing) {
    TWideLine line;
    TRingOut out;
    EXPECT_FALSE(line.Emit(5, true, out));
    line.Add({5, 5});
    line.Add({5.3, 5.2}); // within half a pixel: not kept
    EXPECT_EQ(line.Count(), 1);
    EXPECT_FALSE(line.Emit(5, true, out));
    // Both failed calls wrote to the same ring, so this covers the empty line and the single
    // point.
    EXPECT_TRUE(out.Ring.empty());
}

TEST(WideLine, NearlyStraightPointsAreDropped) {
    struct Case {
        TDPoint b, c;
        int32_t count; // of A, B, C
        TDPoint last;
    };
    // In the first case B lies 0.2 off the chord from A to C, in the second 2 off. In the last one
    // the path turns back at x = 10 and ends at 5; without B it would lose that reach.
    const Case cases[] = {
        {{10, 0.2}, {20, 0}, 2, {20, 0}},    // B on the chord: removed
        {{10, 2}, {20, 0}, 3, {20, 0}},      // a real corner
        {{10, 0}, {10.3, 0.45}, 2, {10, 0}}, // C hardly leaves B: removed
        {{10, 0.2}, {5, 0}, 3, {5, 0}},      // B beyond the chord's end: kept
    };
    for (const Case& k : cases) {
        TWideLine line;
        line.Add({0, 0});
        line.Add(k.b);
        line.Add(k.c);
        EXPECT_EQ(line.Count(), k.count) << k.b.X << "," << k.b.Y;
        EXPECT_EQ(line.Point(line.Count() - 1), k.last);
    }
}

TEST(WideLine, BuffersGrowByBlocksAndRememberTheLargestLine) {
    TWideLine line;
    EXPECT_EQ(line.Capacity(), 2048u);
    // The points alternate between y = 0 and y = 5, so none is dropped as nearly straight and the
    // count stays exactly 3000. That exceeds one block of 2048 and needs a second, 4096 in all.
    for (int32_t i = 0; i < 3000; ++i)
        line.Add({i * 3.0, (i % 2) * 5.0});
    EXPECT_EQ(line.Count(), 3000);
    EXPECT_EQ(line.Capacity(), 4096u);
    line.Clear();
    EXPECT_EQ(line.Count(), 0);
    EXPECT_EQ(line.MaxCount(), 3000);
    line.Reset();
    EXPECT_EQ(line.Capacity(), 2048u);
}

} // namespace
