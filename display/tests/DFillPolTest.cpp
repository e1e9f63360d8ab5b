#include "display/DFillPol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

using namespace tarvo;
using platform::TPoint;

namespace {

constexpr double pi = std::numbers::pi;

// A batch of rings as the cache hands it over.
struct TBatch {
    std::vector<TPoint> Points;
    std::vector<int32_t> Counts;

    TBatch& Ring(std::initializer_list<TPoint> ring) {
        Points.insert(Points.end(), ring);
        Counts.push_back(int32_t(ring.size()));
        return *this;
    }
};

THatchRings Loaded(const TBatch& b, double angle = 0) {
    THatchRings r;
    r.Load(b.Points.data(), b.Counts.data(), int32_t(b.Counts.size()));
    r.Rotate(angle);
    return r;
}

std::vector<double> Ys(const std::vector<TPrusecik>& c, int64_t h) {
    std::vector<double> y;
    for (const TPrusecik& p : c) {
        EXPECT_EQ(p.X, double(h));
        y.push_back(p.Y);
    }
    return y;
}

} // namespace

TEST(DFillPol, SortCompY) {
    const TPrusecik a{5, 1}, b{0, 2}, c{9, 1};
    EXPECT_EQ(TCompObj::SortCompY(&a, &b), -1);
    EXPECT_EQ(TCompObj::SortCompY(&b, &a), 1);
    EXPECT_EQ(TCompObj::SortCompY(&a, &c), 0);
}

TEST(DFillPol, FirstHatchLine) {
    struct Case {
        int64_t anchor, spacing;
        int32_t xmin;
        int64_t first;
    };
    const Case cases[] = {
        {1, 6, 10, 13}, {-5, 6, 10, 13}, {13, 6, 13, 13},    {0, 6, -7, -6},
        {0, 6, -6, -6}, {0, 6, 0, 0},    {1000003, 6, 5, 7}, {-1000001, 4, -3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstHatchLine(c.anchor, c.spacing, c.xmin), c.first) << c.anchor << " " << c.xmin;
}

TEST(DFillPol, CrossingsFollowTheVertexRules) {
    const TBatch square = TBatch().Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const TBatch diamond = TBatch().Ring({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    // A square notched from the top down to its centre (5, 5).
    const TBatch notched = TBatch().Ring({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}});
    // An L: its inner corner's upright side runs along x = 5 between (5, 10) and (5, 5).
    const TBatch ell = TBatch().Ring({{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 5}, {0, 5}});
    const TBatch ring = TBatch()
                            .Ring({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}})
                            .Ring({{10, 10}, {10, 20}, {20, 20}, {20, 10}, {10, 10}});
    // Two squares side by side: their common edge is crossed twice in one point.
    const TBatch twins =
        TBatch().Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).Ring({{0, 10}, {10, 10}, {10, 20}, {0, 20}});
    const TBatch flat = TBatch().Ring({{0, 5}, {10, 5}, {5, 5}});
    struct Case {
        const char* what;
        const TBatch* batch;
        int64_t h;
        std::vector<double> ys;
    };
    const Case cases[] = {
        {"square inside", &square, 4, {0, 10}},
        {"along a side", &square, 0, {}},
        {"along the far side", &square, 10, {}},
        {"outside", &square, 11, {}},
        {"through two corners", &diamond, 5, {0, 10}},
        {"slanted sides", &diamond, 2, {3, 7}},
        {"touching a corner", &diamond, 0, {}},
        {"touching the far corner", &diamond, 10, {}},
        {"through the notch's tip", &notched, 5, {0, 5}},
        {"beside the tip", &notched, 3, {0, 7}},
        {"a run passed through", &ell, 5, {0, 10}},
        {"a run touched", &ell, 10, {}},
        {"in the lower arm", &ell, 2, {0, 5}},
        {"in the upper arm", &ell, 7, {0, 10}},
        {"the hole stays empty", &ring, 15, {0, 10, 20, 30}},
        {"along the hole's side", &ring, 10, {0, 30}},
        {"across the common edge", &twins, 5, {0, 10, 10, 20}},
        {"a flat ring encloses nothing", &flat, 5, {}},
    };
    for (const Case& c : cases) {
        THatchRings r = Loaded(*c.batch);
        EXPECT_EQ(Ys(r.Crossings(c.h), c.h), c.ys) << c.what;
    }
}

TEST(DFillPol, LinesWalkTheFigureInOrder) {
    // Walking the lines one after the other gives what every line gives on its own.
    const TBatch b =
        TBatch().Ring({{0, 0}, {40, 0}, {40, 40}, {20, 10}, {0, 40}}).Ring({{100, 5}, {120, 5}, {110, 25}});
    THatchRings walk = Loaded(b);
    EXPECT_EQ(walk.XMin(), 0);
    EXPECT_EQ(walk.XMax(), 120);
    for (int64_t h = -3; h <= 123; h += 3) {
        THatchRings single = Loaded(b);
        EXPECT_EQ(Ys(walk.Crossings(h), h), Ys(single.Crossings(h), h)) << h;
    }
}

TEST(DFillPol, RotationTurnsTheLinesAndRoundsToPixels) {
    const TBatch b = TBatch().Ring({{0, 0}, {10, 0}, {10, 4}, {0, 4}});
    // A quarter turn: x' = -y, so the lines x' = H run along the device's X axis at y = -H.
    THatchRings r = Loaded(b, pi / 2);
    EXPECT_EQ(r.XMin(), -4);
    EXPECT_EQ(r.XMax(), 0);
    EXPECT_EQ(Ys(r.Crossings(-2), -2), (std::vector<double>{0, 10}));
    // An eighth of a turn: the corner (10, 4) goes to (4.24, 9.90), rounded to (4, 10).
    THatchRings d = Loaded(b, pi / 4);
    EXPECT_EQ(d.XMin(), -3);
    EXPECT_EQ(d.XMax(), 7);
}

TEST(DFillPol, RingsOfFewerThanThreePointsAreIgnored) {
    const TBatch b =
        TBatch().Ring({{0, 0}, {10, 10}}).Ring({{50, 0}}).Ring({{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    THatchRings r = Loaded(b);
    EXPECT_EQ(r.XMin(), 20);
    EXPECT_EQ(Ys(r.Crossings(25), 25), (std::vector<double>{0, 10}));
    THatchRings none = Loaded(TBatch().Ring({{0, 0}, {10, 10}}));
    EXPECT_TRUE(none.Empty());
}

TEST(DFillPol, MoreThanAHundredCrossingsOnOneLine) {
    // A comb of 80 teeth: the line through them crosses the outline 160 times.
    TBatch b;
    b.Points.push_back({0, 0});
    for (int32_t t = 0; t < 80; ++t) {
        const int32_t y = 10 * t;
        b.Points.insert(b.Points.end(), {{20, y}, {20, y + 5}, {0, y + 5}, {0, y + 10}});
    }
    b.Points.push_back({-10, 800});
    b.Points.push_back({-10, 0});
    b.Counts.push_back(int32_t(b.Points.size()));
    THatchRings r = Loaded(b);
    const std::vector<double> ys = Ys(r.Crossings(10), 10);
    ASSERT_EQ(ys.size(), 160u);
    for (size_t i = 0; i < ys.size(); ++i)
        EXPECT_EQ(ys[i], 5.0 * double(i)) << i;
}
