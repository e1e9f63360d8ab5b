#include "display/DgData.h"

#include "DrawFixture.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData_Draw.h" // RectTol
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

using TPts = std::vector<TPoint>;
using std::numbers::pi;

class TCurveSource : public TElemSource {
public:
    using TGDSource::PrCurPoint;
    using TGDSource::PrStan;
};

class CurvesTest : public TDrawTest<TCurveSource> {};

TEST(CurveSegments, FollowTheSizeOnTheDevice) {
    struct Case {
        int64_t h;
        int32_t n;
    };
    const Case cases[] = {{0, 6},     {2, 6},     {6, 6},     {7, 8},     {100, 100},
                          {101, 104}, {256, 256}, {257, 256}, {1000, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(CurveSegments(c.h), c.n) << c.h;
}

TEST_F(CurvesTest, DeviceCirclesAndArcs) {
    struct Case {
        const char* what;
        TRect r;
        size_t points; // of the one polyline
    };
    const Case cases[] = {
        {"100 pixels: 100 segments", {100, 50, 200, 150}, 101},
        {"1000 pixels: 256 segments", {-300, -400, 700, 600}, 257},
    };
    for (const Case& c : cases) {
        canvas.Clear();
        src.SetCashProperties(Line(), 0);
        src.Circle_(c.r);
        src.FlushCash();
        const std::vector<TPts> got = Polylines();
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].size(), c.points) << c.what;
        EXPECT_EQ(got[0].front(), got[0].back()) << c.what;
    }

    // A point-sized circle is a star of four strokes.
    canvas.Clear();
    src.SetCashProperties(Line(), 0);
    src.Circle_({50, 50, 50, 50});
    src.FlushCash();
    EXPECT_EQ(Polylines().size(), 4u);

    // A quarter in the positive sense of the frame, three quarters in the negative one.
    struct ArcCase {
        bool positive;
        size_t points;
    };
    for (const ArcCase& a : {ArcCase{true, 27}, ArcCase{false, 77}}) {
        canvas.Clear();
        src.SetCashProperties(Line(), 0);
        src.Arc_({100, 50, 200, 150}, {200, 100, 150, 150}, a.positive);
        src.FlushCash();
        const std::vector<TPts> got = Polylines();
        ASSERT_EQ(got.size(), 1u) << a.positive;
        EXPECT_EQ(got[0].front(), (TPoint{200, 100})) << a.positive;
        EXPECT_NEAR(got[0].size(), a.points, 1) << a.positive;
        const bool lowerRight = std::all_of(got[0].begin(), got[0].end(), [](const TPoint& p) {
            return p.X >= 149 && p.Y >= 100;
        }); // the end pixel too
        EXPECT_EQ(lowerRight, a.positive);
    }
}

TEST_F(CurvesTest, ArcsThroughThreePoints) {
    // Collinear points: one straight line to the end.
    src.PrStartLine_({1, 1}, Line(), 0, 1);
    src.PrArcTo_({2, 2}, {3, 3});
    src.PrFinishLine_();
    src.FlushCash();
    ASSERT_EQ(Polylines().size(), 1u);
    EXPECT_EQ(Polylines()[0].front(), (TPoint{10, 10}));
    EXPECT_EQ(Polylines()[0].size(), 2u);

    // A half circle of radius 5 m ends at its third point with every vertex on the circle.
    canvas.Clear();
    src.PrStartLine_({25, 15}, Line(), 0, 1);
    src.PrArcTo_({20, 20}, {15, 15});
    EXPECT_EQ(src.PrCurPoint, (TDPoint{15, 15}));
    src.PrFinishLine_();
    src.FlushCash();
    for (const TPoint& p : AllPoints())
        EXPECT_NEAR(std::hypot(p.X - 200, p.Y - 150), 50, 1.5) << p.X << " " << p.Y;
}

TEST_F(CurvesTest, DashedCircleKeepsItsPhaseAcrossTheBorder) {
    // Half of it lies outside: the hidden arcs still count.
    const double r = 12;
    src.PrCircle({38, 15}, Line(13), 0, 1, r);
    EXPECT_NEAR(src.PrStan, 2 * pi * r, 2 * pi * r * 0.002);
    src.FlushCash();
    for (const TPoint& p : AllPoints())
        EXPECT_LE(p.X, 402);
}

TEST_F(CurvesTest, FarDashedSegmentsDashOnlyWhatTheViewShows) {
    // From just beyond the right border (within its tolerance), and from the middle, to 2e9 m away:
    // the clip finds the exit however far the other end lies.
    const TDRect r = src.WorkRect();
    const double midY = (r.Y1 + r.Y2) / 2;
    for (const TDPoint from : {TDPoint{r.X2 + drawprim::RectTol(r) / 2, midY}, TDPoint{(r.X1 + r.X2) / 2, midY}}) {
        canvas.Clear();
        src.PrStartLine_(from, Line(13), 0, 1);
        src.PrLineTo_({from.X + 2e9, midY + 1});
        src.PrFinishLine_();
        src.FlushCash();
        for (const TPoint& p : AllPoints())
            EXPECT_LE(p.X, 404) << from.X << ": the view's edge, give or take a dash point's snap";
        EXPECT_LT(AllPoints().size(), 200u) << from.X;
        EXPECT_NEAR(src.PrStan, 2e9, 1) << "the hidden part still runs the phase on";
    }
}

TEST_F(CurvesTest, AHugeCircleDrawsInBoundedSteps) {
    // A radius from a damaged file: the count of steps is bounded before it becomes an integer.
    src.PrCircle({20, 15}, Line(), 0, 1, 1e300);
    src.FlushCash();
    EXPECT_LE(AllPoints().size(), 4u * 260);
}

TEST_F(CurvesTest, Ellipses) {
    auto draw = [&](auto&& figure) {
        canvas.Clear();
        figure();
        src.FlushCash();
        return AllPoints();
    };
    // B greater than A: the same ellipse, still starting at the end of the first axis.
    const TPts swapped = draw([&] { src.PrEllipse({20, 15}, Line(), 0, 1, 0.3, 2, 1); });
    TPts same = draw([&] { src.PrEllipse({20, 15}, Line(), 0, 1, 0.3 + pi / 2, 1, 2); });
    ASSERT_FALSE(swapped.empty());
    EXPECT_EQ(swapped.front(), src.ToScr({20 + std::cos(0.3), 15 + std::sin(0.3)}));
    TPts a = swapped, b = same;
    auto less = [](const TPoint& p, const TPoint& q) { return p.X != q.X ? p.X < q.X : p.Y < q.Y; };
    std::sort(a.begin(), a.end(), less);
    std::sort(b.begin(), b.end(), less);
    a.erase(std::unique(a.begin(), a.end()), a.end());
    b.erase(std::unique(b.begin(), b.end()), b.end());
    EXPECT_EQ(a, b);

    // Axes differing by less than 0.0005 make a circle.
    const TPts nearly = draw([&] { src.PrEllipse({20, 15}, Line(), 0, 1, 0.7, 3.0004, 3); });
    const TPts circle = draw([&] { src.PrCircle({20, 15}, Line(), 0, 1, 3); });
    EXPECT_EQ(nearly, circle);

    // A flat ellipse over half a turn from 0 is one segment between its vertices; under half a turn
    // nothing.
    const TPts flat = draw([&] { src.PrEllipse({20, 15}, Line(), 0, 1, 0, 0, 2); });
    EXPECT_EQ(flat.front(), (TPoint{220, 150}));
    EXPECT_EQ(flat.size(), 2u);
    const TPts none = draw([&] {
        src.PrNewDisp_(Line(), 0, 1);
        src.PrEliptArcTo_({20, 15}, true, 3, 0, 0, 0, 2);
    });
    EXPECT_TRUE(none.empty());

    // The transform form draws what the axes form draws.
    const TPts byAxes = draw([&] {
        src.PrNewDisp_(Line(), 0, 1);
        src.PrEliptArcTo_({20, 15}, true, pi, 0.5, 0.2, 1, 3);
        src.PrFinishLine_();
    });
    const TPts byTr = draw([&] {
        src.PrNewDisp_(Line(), 0, 1);
        src.PrEliptArcTo1_(MakeTransfRS(20, 15, 3, 1, 0.2), true, pi, 0.5);
        src.PrFinishLine_();
    });
    EXPECT_EQ(byAxes, byTr);

    // A large ellipse mostly outside draws only inside the work rectangle and runs its phase on.
    canvas.Clear();
    src.PrNewDisp_(Line(13), 0, 1);
    src.PrEliptArcTo_({20, 15}, true, 2 * pi, 0, 0, 20, 40);
    src.FlushCash();
    EXPECT_GT(src.PrStan, 2 * pi * 20);
    for (const TPoint& p : AllPoints())
        EXPECT_TRUE(p.X >= -2 && p.X <= 402 && p.Y >= -2 && p.Y <= 302) << p.X << " " << p.Y;
}

TEST_F(CurvesTest, CubicCurves) {
    // Inside: drawn to its end node.
    src.PrStartLine_({5, 5}, Line(), 0, 1);
    src.PrBezierTo_({10, 15}, {20, 15}, {25, 5});
    EXPECT_EQ(src.PrCurPoint, (TDPoint{25, 5}));
    src.PrFinishLine_();
    src.FlushCash();
    const TPts pts = AllPoints();
    ASSERT_GT(pts.size(), 10u);
    EXPECT_EQ(pts.front(), (TPoint{50, 50}));

    // Wholly outside and dashed: only the phase moves on, by the curve's length.
    canvas.Clear();
    src.PrStartLine_({-100, 5}, Line(13), 0, 1);
    src.PrBezierTo_({-90, 5}, {-60, 5}, {-50, 5});
    EXPECT_NEAR(src.PrStan, 50, 0.1);
    src.PrFinishLine_();
    src.FlushCash();
    EXPECT_TRUE(AllPoints().empty());

    // Crossing the rectangle: only the inside part is drawn.
    canvas.Clear();
    src.PrStartLine_({-50, 10}, Line(), 0, 1);
    src.PrBezierTo_({0, 40}, {40, -20}, {90, 10});
    src.PrFinishLine_();
    src.FlushCash();
    ASSERT_FALSE(AllPoints().empty());
    for (const TPoint& p : AllPoints())
        EXPECT_TRUE(p.X >= -2 && p.X <= 403) << p.X << " " << p.Y;
}

} // namespace
