#include "tools/DeleniSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

std::vector<TDilRec> Naroky(std::initializer_list<double> a) {
    std::vector<TDilRec> out;
    for (double v : a) {
        TDilRec r;
        r.N = int64_t(out.size());
        r.Narok = v;
        out.push_back(r);
    }
    return out;
}

TDeleniZadani Obdelnik(double w, double h, std::vector<TDPoint> linie) {
    TDeleniZadani z;
    z.Plocha = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    z.Linie = std::move(linie);
    z.Smer0 = {0, 0};
    z.Smer1 = {1, 0};
    return z;
}

TEST(DeleniSolver, RoundsToEvenOnlyNearOneHalf) {
    const TDelZaokr one{1, 1};
    const struct {
        double x, expect;
    } cases[] = {{2.50005, 2}, {3.50005, 4}, {0.5002, 1}, {0.4998, 0}, {-0.50005, 0}, {-1.50005, -2},
                 {-0.5002, -1}, {-0.4998, 0}, {7.2, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(ZaokrDeleni(c.x, one), c.expect) << c.x;
    EXPECT_NEAR(ZaokrDeleni(1.23456, {}), 1.235, 1e-12);
}

TEST(DeleniSolver, PolygonAreaClosesOnlyAnOpenRing) {
    const std::vector<TDPoint> sq{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_DOUBLE_EQ(PlochaPolygonu(sq), 100);
    std::vector<TDPoint> closed = sq;
    closed.push_back({0, 0});
    EXPECT_DOUBLE_EQ(PlochaPolygonu(closed), 100);
    EXPECT_EQ(PlochaPolygonu(std::vector<TDPoint>{{0, 0}, {1, 1}}), 0);
}

// 20 m × 10 m along the 20 m side, a straight line across: the cut lies 5 m from the start side.
TEST(DeleniSolver, CutsTheClaimOffTheStartSide) {
    auto dily = Naroky({50, 150});
    const TDeleniVysledek v = RozdelPlochu(Obdelnik(20, 10, {{12, -1}, {12, 11}}), dily);
    EXPECT_EQ(v.Zprava, "");
    ASSERT_EQ(v.Dily.size(), 2u);
    EXPECT_NEAR(dily[0].Plocha, 50, 0.04);
    EXPECT_NEAR(dily[1].Plocha, 150, 0.04);
    ASSERT_EQ(v.NoveBody.size(), 2u);
    for (const TDPoint& p : v.NoveBody)
        EXPECT_NEAR(p.X, 5, 0.004);
    EXPECT_EQ(v.NoveBody[0].Y, 10); // from the second crossing to the first
    EXPECT_EQ(v.NoveBody[1].Y, 0);
}

// A bent dividing line: each cut brings its inner vertex along; the remainder is the third part.
TEST(DeleniSolver, ThreeClaimsMakeTwoCutsAndTheRemainder) {
    auto dily = Naroky({100, 100, 100});
    TDeleniZadani z = Obdelnik(30, 10, {{0, -2}, {2, 5}, {0, 12}});
    const TDeleniVysledek v = RozdelPlochu(z, dily);
    ASSERT_EQ(v.Dily.size(), 3u);
    EXPECT_EQ(v.NoveDsc, (std::vector<uint32_t>{0, 3, 6}));
    EXPECT_NEAR(dily[0].Plocha, 100, 0.04);
    EXPECT_NEAR(dily[1].Plocha, 100, 0.04);
    EXPECT_NEAR(dily[0].Plocha + dily[1].Plocha + dily[2].Plocha, 300, 1e-9);
    EXPECT_NEAR(v.NoveBody[1].Y, 5, 1e-9); // the line's inner vertex, between the crossings
    EXPECT_NEAR(v.NoveBody[4].Y, 5, 1e-9);
    EXPECT_GT(v.NoveBody[4].X, v.NoveBody[1].X);
}

// A crossing on an area vertex is not one: the step that hits the vertex (x = 2.5 on a bottom edge split
// there) sees one crossing only, and the bisection goes on.
TEST(DeleniSolver, ACrossingOnAVertexIsIgnored) {
    const std::vector<TDPoint> sq{{0, 0}, {2.5, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto p = PrusecikyDeleni(sq, {{2.5, -1}, {2.5, 11}}, {});
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Hrana, 3);
    TDeleniZadani z;
    z.Plocha = sq;
    z.Linie = {{7, -1}, {7, 11}};
    z.Smer1 = {1, 0};
    auto dily = Naroky({25, 75});
    const TDeleniVysledek v = RozdelPlochu(z, dily);
    EXPECT_EQ(v.Zprava, "");
    EXPECT_NEAR(dily[0].Plocha, 25, 0.04);
}

TEST(DeleniSolver, ALineThatNeverCrossesStopsWithTheMessage) {
    auto dily = Naroky({50, 150});
    // Parallel to the direction and beside the area: no shift brings it across.
    const TDeleniVysledek v = RozdelPlochu(Obdelnik(20, 10, {{0, 20}, {20, 20}}), dily);
    EXPECT_EQ(v.Zprava, "Není žádný průsečík !\rZměň zadání dělící polylinie nebo řídící přímky.");
    ASSERT_EQ(v.Dily.size(), 1u); // the whole area stays the last part
    EXPECT_EQ(v.NoveDsc, (std::vector<uint32_t>{0}));
    EXPECT_DOUBLE_EQ(dily[0].Plocha, 200);
}

// A direction turned by 100 gon: the parts are cut from the lowest Y up.
TEST(DeleniSolver, TheDirectionTurnsTheCut) {
    TDeleniZadani z = Obdelnik(20, 10, {{-1, 3}, {21, 3}});
    z.Smer1 = {0, 1};
    auto dily = Naroky({40, 160});
    const TDeleniVysledek v = RozdelPlochu(z, dily);
    EXPECT_NEAR(dily[0].Plocha, 40, 0.04);
    ASSERT_EQ(v.NoveBody.size(), 2u);
    EXPECT_NEAR(v.NoveBody[0].Y, 2, 0.004);
}

// Beyond the 65 536 points of a fixed buffer the lists grow. The first line runs through the vertices at
// (0, ±100), and with vertices every 9 mm on whole millimetres later lines meet vertices too: the step
// measures one rounding step aside. On a 190 m cut a millimetre is 0.19 m².
TEST(DeleniSolver, AnAreaOf70000VerticesDivides) {
    TDeleniZadani z;
    constexpr int n = 70000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        z.Plocha.push_back({std::round(100000 * std::cos(a)) / 1000, std::round(100000 * std::sin(a)) / 1000});
    }
    z.Linie = {{0, -200}, {0, 200}};
    z.Smer1 = {1, 0};
    const double total = PlochaPolygonu(z.Plocha);
    auto dily = Naroky({total / 3, total / 3, total / 3});
    const TDeleniVysledek v = RozdelPlochu(z, dily);
    ASSERT_EQ(v.Dily.size(), 3u);
    EXPECT_EQ(v.Zprava, "");
    EXPECT_NEAR(dily[0].Plocha, total / 3, 0.1);
    EXPECT_NEAR(dily[1].Plocha, total / 3, 0.1);
    EXPECT_NEAR(dily[0].Plocha + dily[1].Plocha + dily[2].Plocha, total, 1e-3);
}

} // namespace
} // namespace tarvo
