/*
 * Checks the construction of a line parallel to a polyline at a signed distance, written point by
 * point into a record table. A positive distance lies to the left of the direction of travel. An
 * inner corner normally gives one point where the shifted edges meet, while an outer corner gives
 * two points that cut it off with a bevel. The tests compare exact coordinates for simple shapes
 * and geometric properties for odd angles. Input is validated before the table is touched, so a
 * raised error leaves the old contents in place.
 */
#include "display/PixHled_Offset.h"

#include "foundation/DMemRec.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarvo;

namespace {

// Runs one offset into a fresh table and copies the points out, because the table ends with this
// call. The table's record size must be that of TDPoint, or the function raises.
std::vector<TDPoint> Offset(const std::vector<TDPoint>& in, bool closed, double a) {
    TMemRec out(sizeof(TDPoint), 0, 64);
    RovnobeznaLinie(in.data(), static_cast<int32_t>(in.size()), out, closed, a);
    std::vector<TDPoint> pts(static_cast<size_t>(out.Count()));
    for (int32_t i = 0; i < out.Count(); ++i)
        out.ReadRec(&pts[static_cast<size_t>(i)], i);
    return pts;
}

// Distance of p from the line through a and b.
double LineDist(const TDPoint& p, const TDPoint& a, const TDPoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    // The cross product is twice the area of the triangle p, a, b; dividing by the base length
    // leaves the height. a and b must differ, otherwise the base is zero.
    return std::fabs(dx * (p.Y - a.Y) - dy * (p.X - a.X)) / std::hypot(dx, dy);
}

void ExpectPoints(const std::vector<TDPoint>& got, const std::vector<TDPoint>& want, const char* what) {
    // ASSERT_EQ leaves this helper on a size mismatch, so the loop never indexes past the shorter
    // vector; the calling test goes on to its next row.
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        const TDPoint g = got[i], w = want[i];
        EXPECT_NEAR(+g.X, +w.X, 1e-9) << what << " point " << i;
        EXPECT_NEAR(+g.Y, +w.Y, 1e-9) << what << " point " << i;
    }
}

const double t225 = std::tan(M_PI / 8); // the bevel of a right angle reaches tan 22.5° past the corner

} // namespace

TEST(PixHledOffset, RovnobeznaLinieTable) {
    struct Case {
        const char* what;
        std::vector<TDPoint> in;
        bool closed;
        double a;
        std::vector<TDPoint> out;
    };
    // For the right angle at (10, 0) and distance 1, the inner lines y = 1 and x = 9 meet in (9,
    // 1). On the outer side the lines are y = -1 and x = 11, and the bevel cuts them at about
    // (10.414, -1) and (11, -0.414). The square runs counter-clockwise, so positive is inside. Its
    // outer ring has nine points: two for each of four corners, plus the repeated first point that
    // closes it.
    const Case cases[] = {
        {"collinear, left", {{0, 0}, {1, 0}, {2, 0}}, false, 1, {{0, 1}, {1, 1}, {2, 1}}},
        {"collinear, right", {{0, 0}, {1, 0}, {2, 0}}, false, -0.5, {{0, -0.5}, {1, -0.5}, {2, -0.5}}},
        {"right angle, inner side", {{0, 0}, {10, 0}, {10, 10}}, false, 1, {{0, 1}, {9, 1}, {9, 10}}},
        {"right angle, outer side",
         {{0, 0}, {10, 0}, {10, 10}},
         false,
         -1,
         {{0, -1}, {10 + t225, -1}, {11, -t225}, {11, 10}}},
        {"closed square, inside (its first corner mitred)",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         true,
         1,
         {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
        {"closed square, outside",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         true,
         -1,
         {{-1, -t225}, // the first corner's bevel opens the ring, which ends at its first point
          {-t225, -1},
          {10 + t225, -1},
          {11, -t225},
          {11, 10 + t225},
          {10 + t225, 11},
          {-t225, 11},
          {-1, 10 + t225},
          {-1, -t225}}},
    };
    for (const Case& c : cases)
        ExpectPoints(Offset(c.in, c.closed, c.a), c.out, c.what);
}

TEST(PixHledOffset, OuterBevelIsTangentToTheCircleOfTheCorner) {
    // A left turn of 60° with the offset on the right (outer) side.
    const TDPoint P{5, 0};
    // For a turn θ the bevel reaches |a| · tan(θ / 4) past the foot of the corner. Here that is 2
    // · tan 15°, about 0.536, so the second output point lies near (5.536, -2).
    const std::vector<TDPoint> in{{0, 0}, P, {5 + std::cos(M_PI / 3), std::sin(M_PI / 3)}};
    const double a = -2;
    const std::vector<TDPoint> got = Offset(in, false, a);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_NEAR(LineDist(got[1], {0, a}, {1, a}), 0, 1e-9);       // on the incoming offset line
    EXPECT_NEAR(LineDist(got[2], P, in[2]), std::fabs(a), 1e-9);  // on the outgoing offset line
    EXPECT_NEAR(LineDist(P, got[1], got[2]), std::fabs(a), 1e-9); // the bevel touches the circle
    // Equal distances from the corner mean that the bevel is symmetric and favours neither edge.
    EXPECT_NEAR(std::hypot(got[1].X - P.X, got[1].Y - P.Y), std::hypot(got[2].X - P.X, got[2].Y - P.Y), 1e-9);
}

TEST(PixHledOffset, HairpinIsBevelledOnBothSides) {
    const double turn = 170 * M_PI / 180;
    // The path turns back almost onto itself. A single meeting point would lie 1 / cos 85°, about
    // 11.5, from the corner, farther than the edges are long. This is why even the inner side gets
    // two points here.
    const std::vector<TDPoint> in{{0, 0}, {10, 0}, {10 + 10 * std::cos(turn), 10 * std::sin(turn)}};
    for (double a : {1.0, -1.0}) {
        const std::vector<TDPoint> got = Offset(in, false, a);
        ASSERT_EQ(got.size(), 4u) << a;
        // Both bevel points stay near the corner instead of shooting out along the sharp wedge.
        for (int i : {1, 2})
            EXPECT_LT(std::hypot(got[i].X - 10, got[i].Y), 1.5) << a;
        EXPECT_NEAR(LineDist({10, 0}, got[1], got[2]), 1, 1e-9) << a;
    }
}

TEST(PixHledOffset, NearlyStraightCornerTakesTheIncomingOffset) {
    // A left turn with |sin θ| below 1e-6, the offset on its inner side: one point.
    const double e = 1e-7;
    // The shifted edges are too close to parallel for a stable intersection, so the corner is
    // simply moved along the normal of the incoming edge. A true meeting point would lie about
    // 5e-8 before X = 10, which the exact comparison below would notice.
    const std::vector<TDPoint> got = Offset({{0, 0}, {10, 0}, {20, 10 * e}}, false, 1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_DOUBLE_EQ(+got[1].X, 10);
    EXPECT_DOUBLE_EQ(+got[1].Y, 1);
}

TEST(PixHledOffset, OutIsEmptiedFirst) {
    TMemRec out(sizeof(TDPoint), 0, 64);
    const TDPoint old{99, 99};
    out.AppendRecord(&old);
    out.Post();
    const TDPoint in[2] = {{0, 0}, {0, 5}};
    RovnobeznaLinie(in, 2, out, false, 1);
    // Two points rather than three show that the old record is gone. The path runs upwards, so its
    // left side is towards negative X.
    ASSERT_EQ(out.Count(), 2);
    TDPoint p;
    out.ReadRec(&p, 0);
    EXPECT_DOUBLE_EQ(+p.X, -1);
    EXPECT_DOUBLE_EQ(+p.Y, 0);
}

TEST(PixHledOffset, BadInputRaisesAndKeepsOut) {
    struct Case {
        const char* what;
        std::vector<TDPoint> in;
        bool closed;
        uint16_t lenRec;
    };
    // An open line needs two points and a ring more than that, with the last equal to the first. A
    // repeated neighbour has no direction to take a normal from. The last row has valid points but
    // a table of 8-byte records, while a point takes 16.
    const Case cases[] = {
        {"one point", {{0, 0}}, false, 16},
        {"closed with two points", {{0, 0}, {1, 0}}, true, 16},
        {"closed, not ending at its first point", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, 16},
        {"a repeated point", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, false, 16},
        {"a table of other records", {{0, 0}, {1, 0}}, false, 8},
    };
    for (const Case& c : cases) {
        TMemRec out(c.lenRec, 0, 64);
        // AppendRecord reads as many bytes as the table's record size, so the filler is sized per
        // row.
        const std::vector<uint8_t> old(c.lenRec, 7);
        out.AppendRecord(old.data());
        out.Post();
        EXPECT_THROW(RovnobeznaLinie(c.in.data(), static_cast<int32_t>(c.in.size()), out, c.closed, 1),
                     platform::ERangeError)
            << c.what;
        EXPECT_EQ(out.Count(), 1) << c.what;
    }
}
