/*
 * Asks an opened repository for the parallels of small lines at a signed distance and compares the
 * vertices with coordinates worked out by hand. The helpers chain: Parallel makes a source with
 * Line, hands it to Paralela and returns a list whose first entry is the parallel and whose later
 * ones can be loops cut from it. Positive distances lie left of the line's direction, negative
 * ones right. The repository must exist before a line is made, as elements take a raw pointer to
 * it.
 */
#include "store/DWorkObj.h"

#include "store/DWorkObj_ActFeat.h"
#include "store/tests/ReposFixture.h"
#include "store/tests/TestRepos.h" // Full

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Drawings in centimetres; points in metres.
class ParalelaTest : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        R = TLyxRepos::Create(Write("p.QYD2", DrawingOf({CatalogueRecord()})), omExcl);
    }
    // Loads a one-point record of type 115 as the basis, then sets the vertex count to zero so
    // that only the given points remain; an empty list gives a line without vertices.
    // ComputeLimits follows the last point, as the limits depend on all of them.
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts) {
        auto el = std::make_unique<TElemObj>(R.get(), Full(115));
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        el->SetnVertex(0);
        for (const TDPoint& p : pts)
            el->AddDPoint(p, 1);
        el->ComputeLimits();
        return el;
    }
    static std::vector<TDPoint> Points(const TElemObj& el) {
        std::vector<TDPoint> v;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            v.push_back(el.GetXY(i));
        return v;
    }
    std::vector<std::unique_ptr<TElemObj>> Parallel(const std::vector<TDPoint>& pts, double d, bool arcs = false,
                                                    int32_t kontr = 0) {
        // The source dies when this returns, so the results must not lean on its storage.
        auto src = Line(pts);
        return R->Paralela(*src, d, arcs, kontr, false);
    }
    std::unique_ptr<TLyxRepos> R;
};

// The default tolerance sits just above 0.005 m, the most that rounding to whole centimetres can
// move a coordinate. A failed size check leaves this helper, not the calling test.
void ExpectPoints(const std::vector<TDPoint>& got, const std::vector<TDPoint>& want, const char* what,
                  double tol = 0.006) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].X, want[i].X, tol) << what << " vertex " << i;
        EXPECT_NEAR(got[i].Y, want[i].Y, tol) << what << " vertex " << i;
    }
}

TDPoint Minus(const TDPoint& a, const TDPoint& b) {
    return {a.X - b.X, a.Y - b.Y};
}

// Closed by repeating the first point and walked with the inside on the left: distance 1 shrinks
// it, -1 grows it.
const std::vector<TDPoint> SquareCcw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};

} // namespace

TEST_F(ParalelaTest, OpenLinesAndSimpleCorners) {
    struct Case {
        const char* what;
        std::vector<TDPoint> src;
        double d;
        std::vector<TDPoint> want;
    };
    const Case cases[] = {
        {"left of a segment", {{0, 0}, {10, 0}}, 2, {{0, 2}, {10, 2}}},
        {"right of a segment", {{0, 0}, {10, 0}}, -2, {{0, -2}, {10, -2}}},
        {"equal points skipped", {{0, 0}, {0, 0}, {10, 0}}, 2, {{0, 2}, {10, 2}}},
        {"square outward", SquareCcw, -1, {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, -1}}},
        {"square inward", SquareCcw, 1, {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}},
        // The first offset point stays; a later one within 1 cm moves the earlier one.
        {"near the first point", {{0, 0}, {0.01, 0}, {10, 0}}, 1, {{0, 1}, {10, 1}}},
        {"near a later point", {{0, 0}, {10, 0}, {10.01, 0}, {20, 0}}, 1, {{0, 1}, {10.01, 1}, {20, 1}}},
    };
    for (const Case& c : cases) {
        auto out = Parallel(c.src, c.d);
        ASSERT_EQ(out.size(), 1u) << c.what;
        ExpectPoints(Points(*out[0]), c.want, c.what);
    }
    auto inward = Parallel(SquareCcw, 1, true);
    ExpectPoints(Points(*inward[0]), {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}}, "inward with arcs: mitres still");
}

TEST_F(ParalelaTest, OuterCornersWithArcsOrCuts) {
    // Three points per outer corner, the middle one on the bisector at the distance.
    auto out = Parallel(SquareCcw, -1, true);
    const std::vector<TDPoint> v = Points(*out[0]);
    // Four corners of three points plus the closing point make 13, so corner k owns v[3k] to v[3k
    // + 2].
    ASSERT_EQ(v.size(), 13u);
    EXPECT_NEAR(v[12].X, v[0].X, 1e-9);
    EXPECT_NEAR(v[12].Y, v[0].Y, 1e-9);
    for (size_t k = 0; k < 4; ++k) {
        const TDPoint P = SquareCcw[k];
        const TDPoint a = Minus(v[3 * k], P), m = Minus(v[3 * k + 1], P), b = Minus(v[3 * k + 2], P);
        EXPECT_NEAR(std::hypot(a.X, a.Y), 1, 0.01) << k;
        EXPECT_NEAR(std::hypot(b.X, b.Y), 1, 0.01) << k;
        // At corner (0, 0) the outer vectors are (-1, 0) and (0, -1); their sum has length 1.414,
        // which puts the middle point at (-0.707, -0.707).
        const double l = std::hypot(a.X + b.X, a.Y + b.Y);
        EXPECT_NEAR(m.X, (a.X + b.X) / l, 0.006) << "corner " << k;
        EXPECT_NEAR(m.Y, (a.Y + b.Y) / l, 0.006) << "corner " << k;
    }

    // A turn of more than 120° on the outer side is cut by two points on the offset lines, both on the line
    // at the distance from the corner square to its bisector.
    const std::vector<TDPoint> sharp = {{0, 0}, {10, 0}, {2, 4}};
    const TDPoint P{10, 0};
    // u2 runs along the first segment and u1 along the second; the turn between them is about
    // 153°. Their normalised sum m is perpendicular to the outward bisector, so the cross product
    // with m tells how far out a point lies. A plain mitre would reach 4.35, the cut stops at 1.
    const TDPoint u2{1, 0}, u1{-8 / std::sqrt(80.0), 4 / std::sqrt(80.0)};
    const double ml = std::hypot(u1.X + u2.X, u1.Y + u2.Y);
    const TDPoint m{(u1.X + u2.X) / ml, (u1.Y + u2.Y) / ml};
    auto cut = Parallel(sharp, -1);
    const std::vector<TDPoint> c = Points(*cut[0]);
    ASSERT_EQ(c.size(), 4u);
    for (size_t i : {size_t(1), size_t(2)}) {
        const TDPoint x = Minus(c[i], P);
        EXPECT_NEAR(std::fabs(m.X * x.Y - m.Y * x.X), 1, 0.01) << "cut point " << i;
    }
    EXPECT_NEAR(c[1].Y, -1, 0.006) << "on the first offset line";
    const TDPoint x2 = Minus(c[2], P);
    EXPECT_NEAR(u1.X * x2.Y - u1.Y * x2.X, -1, 0.01) << "on the second offset line";
    EXPECT_EQ(Parallel(sharp, 1).front()->nVertex(), 3) << "the inner side keeps its mitre";
    EXPECT_EQ(Parallel(sharp, -1, true).front()->nVertex(), 5) << "an arc of three points";
}

TEST_F(ParalelaTest, LoopsKeptCutOffOrDropped) {
    // A notch narrower than twice the distance: the offsets of its walls cross over and the parallel
    // crosses itself above it, between (0, 2)-(6, 2) and the offset of the last segment.
    const std::vector<TDPoint> notch = {{0, 0}, {4, 0}, {4, -3}, {5, -3}, {5, 0}, {9, 1}};
    // Two ends and four mitres: (6, 2), (6, -1), (3, -1) and (3, 1.562).
    auto kept = Parallel(notch, 2, false, 0);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->nVertex(), 6) << "kontr 0 keeps the loop in the parallel";

    auto cutOff = Parallel(notch, 2, false, 1);
    ASSERT_EQ(cutOff.size(), 2u) << "kontr 1: the loop as an entry of its own";
    // The offset of the last segment passes (4.515, 1.94) and rises 1 in 4, so it meets y = 2 at
    // about x = 4.754. The other point is (9, 1) moved by 2 along the left normal (-1, 4) / √17.
    const TDPoint X{4.754, 2}, end{9 - 2 / std::sqrt(17.0), 1 + 8 / std::sqrt(17.0)};
    ExpectPoints(Points(*cutOff[0]), {{0, 2}, X, end}, "the parallel without its loop", 0.02);
    ExpectPoints(Points(*cutOff[1]), {X, {6, 2}, {6, -1}, {3, -1}, {3, 1.562}, X}, "the loop closed at the crossing",
                 0.02);

    auto dropped = Parallel(notch, 2, false, 2);
    ASSERT_EQ(dropped.size(), 1u) << "kontr 2 drops a loop near the source line";
    EXPECT_EQ(dropped[0]->nVertex(), 3);
    EXPECT_EQ(Parallel(notch, 2, false, 9).size(), Parallel(notch, 2, false, 6).size()) << "kontr above 6 counts as 6";
}

TEST_F(ParalelaTest, ResultBuffersAndDegenerateSources) {
    auto one = Parallel({{5, 5}}, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]->nVertex(), 0) << "a 1-vertex source gives an empty parallel";
    EXPECT_EQ(Parallel({}, 1).front()->nVertex(), 0);

    auto src = Line({{0, 0}, {10, 0}});
    // Only kk3 differs between the passes; it turns both signs of KK.
    for (const bool kk3 : {false, true}) {
        auto out = R->Paralela(*src, 1, false, 0, kk3);
        const TElemObj& e = *out[0];
        EXPECT_EQ(TypeCode(e.TypEl()), 115) << "a line of the drawing's 15-digit kind";
        ASSERT_TRUE(R->ActFeat);
        EXPECT_EQ(e.IdfEl(), R->ActFeat->EIDF());
        EXPECT_EQ(e.LvlEl(), R->ActFeat->ELVL());
        EXPECT_TRUE(e.ElStat & esNoPost);
        TLyxVert_2 v;
        ASSERT_GE(e.GetVertN(v, 1), 0);
        EXPECT_EQ(v.KK, kk3 ? (TKK2Rec{-8, 3}) : (TKK2Rec{8, -3}));
        EXPECT_EQ(v.batr, 4);
        const TLPoint pol = v.XYLpol, xy = v.PL.XYL;
        EXPECT_EQ(pol.X, xy.X);
        EXPECT_EQ(pol.Y, xy.Y);
    }
}
