#include "foundation/DAGeom.h"

#include "foundation/DMath.h"
#include "foundation/tests/PointNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

using namespace tarvo;

namespace {

using std::numbers::pi;

class DAGeomPolygons : public ::testing::Test {
protected:
    void SetUp() override { ResetRoundState(); }
    void TearDown() override { ResetRoundState(); }
};

const std::vector<TDPoint> Square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
// A square with a notch from the top down to its centre.
const std::vector<TDPoint> Notched = {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}};

// A vertex ring: the first vertex starts, the others take the given geo (straight by default).
std::vector<TGDPoint> Vertices(std::initializer_list<TDPoint> points,
                               std::initializer_list<uint8_t> geos = {}) {
    std::vector<TGDPoint> v;
    auto g = geos.begin();
    for (const TDPoint& p : points) {
        TGDPoint q;
        q.XY = p;
        q.atr.geo = v.empty() ? uint8_t(geo_Start) : (g != geos.end() ? *g++ : uint8_t(geo_Line));
        v.push_back(q);
    }
    return v;
}

struct PointCase {
    TDPoint P;
    bool inside;
    int32_t onEdge;
};

void CheckRing(const std::vector<TDPoint>& ring, std::initializer_list<PointCase> cases) {
    for (const PointCase& c : cases) {
        int32_t on = -1;
        const bool in = BodVPolygonu(c.P, ring.data(), int32_t(ring.size()), on);
        EXPECT_EQ(on, c.onEdge) << PointText(c.P);
        if (c.onEdge == 0) {
            EXPECT_EQ(in, c.inside) << PointText(c.P);
        }
    }
}

void CheckVertexRing(const std::vector<TGDPoint>& ring, std::initializer_list<PointCase> cases) {
    for (const PointCase& c : cases) {
        int32_t on = -1;
        const bool in = BodVPolygonuEl(c.P, ring.data(), int32_t(ring.size()), on);
        EXPECT_EQ(on, c.onEdge) << PointText(c.P);
        if (c.onEdge == 0) {
            EXPECT_EQ(in, c.inside) << PointText(c.P);
        }
    }
}

} // namespace

TEST_F(DAGeomPolygons, BodVPolygonuSquare) {
    CheckRing(Square, {
                          {{5, 5}, true, 0},
                          {{15, 5}, false, 0},
                          {{-5, 5}, false, 0},
                          {{5, -1}, false, 0},
                          {{0, 0}, false, 1},    // on a vertex
                          {{1e-6, 0}, false, 1}, // within 1e-5 of it
                          {{10, 10}, false, 1},
                          {{10, 5}, false, 2}, // on an upright edge
                          {{0, 5}, false, 2},
                          {{5, 0}, false, 2}, // on a level edge
                          {{5, 10}, false, 2},
                          // The ray runs along a level edge or through the lower ends only.
                          {{-5, 10}, false, 0},
                          {{-5, 0}, false, 0},
                          {{15, 10}, false, 0},
                      });
}

TEST_F(DAGeomPolygons, BodVPolygonuVertexOnTheRay) {
    // The ray from these points passes the notch's tip (5, 5) or its upper corners exactly.
    CheckRing(Notched, {
                           {{2, 5}, true, 0},
                           {{7, 5}, true, 0},
                           {{-3, 5}, false, 0},
                           {{2, 7}, true, 0},
                           {{5, 7}, false, 0}, // inside the notch
                           {{-3, 10}, false, 0},
                           {{5, 5}, false, 1},
                       });
}

TEST_F(DAGeomPolygons, BodVPolygonuFnFetchesEveryVertex) {
    // The ring is stored 100 m off; the fetch puts it back.
    std::vector<TDPoint> stored;
    for (const TDPoint& p : Square)
        stored.push_back({p.X - 100, p.Y - 100});
    struct Owner {
        int calls = 0;
    } owner;
    TBodFetch fetch = [](void* o, const TDPoint& in, TDPoint& out) {
        ++static_cast<Owner*>(o)->calls;
        out = {in.X + 100, in.Y + 100};
    };
    int32_t on = -1;
    EXPECT_TRUE(BodVPolygonuFn({5, 5}, stored.data(), 5, false, fetch, &owner, on));
    EXPECT_EQ(on, 0);
    EXPECT_EQ(owner.calls, 5);
    EXPECT_TRUE(BodVPolygonuFn({-95, -95}, stored.data(), 5, true, fetch, &owner, on));
    EXPECT_FALSE(BodVPolygonuFn({5, 5}, stored.data(), 5, true, fetch, &owner, on));
    BodVPolygonuFn({-90, -95}, stored.data(), 5, true, fetch, &owner, on);
    EXPECT_EQ(on, 2);
}

TEST_F(DAGeomPolygons, BodVPolygonuElStraightAndSkipped) {
    // A vertex without coordinates is passed over.
    std::vector<TGDPoint> ring = Vertices({{0, 0}, {10, 0}, {1000, 1000}, {10, 10}, {0, 10}, {0, 0}});
    ring[2].atr.geo = geo_None;
    CheckVertexRing(ring, {
                              {{5, 5}, true, 0},
                              {{15, 5}, false, 0},
                              {{-5, 10}, false, 0},
                              {{10, 10}, false, 1},
                              {{10, 5}, false, 2},
                          });
}

TEST_F(DAGeomPolygons, BodVPolygonuElArcEdge) {
    // A half disc of radius 5 above the chord from (-5, 0) to (5, 0), the arc clockwise.
    const auto ring = Vertices({{-5, 0}, {0, 5}, {5, 0}, {-5, 0}}, {geo_Arc, geo_Arc, geo_Line});
    CheckVertexRing(ring, {
                              {{0, 2.5}, true, 0},
                              {{0, 4.9}, true, 0},
                              {{4, 2.9}, true, 0},
                              {{4, 3.1}, false, 0},
                              {{0, 5.1}, false, 0},
                              {{0, -1}, false, 0},
                              {{-10, 2.5}, false, 0},
                              {{-10, 5}, false, 0}, // the ray touches the top of the arc
                              {{10, 0}, false, 0},
                              {{3, 4}, false, 2},
                              {{0, 0}, false, 2},
                              {{0, 5}, false, 1},
                          });
}

TEST_F(DAGeomPolygons, BodVPolygonuElWholeCircles) {
    const auto byRadius = Vertices({{100, 100}, {10, 0}}, {geo_Radius});
    CheckVertexRing(byRadius, {
                                  {{100, 100}, true, 0},
                                  {{105, 100}, true, 0},
                                  {{111, 100}, false, 0},
                                  {{85, 100}, false, 0},
                                  {{80, 110}, false, 0}, // the ray only touches the circle
                                  {{110, 100}, false, 2},
                                  {{100, 110}, false, 2},
                              });
    const auto through3 = Vertices({{0, 0}, {5, 5}, {10, 0}, {0, 0}}, {geo_Circle, geo_Circle, geo_Circle});
    CheckVertexRing(through3, {
                                  {{5, 0}, true, 0},
                                  {{5, -4}, true, 0},
                                  {{5, 6}, false, 0},
                                  {{-1, 0}, false, 0},
                                  {{5, -5}, false, 2},
                              });
}

TEST_F(DAGeomPolygons, UsekaVPolygonu) {
    struct Case {
        TDPoint A, B;
        int32_t result;
    };
    const Case cases[] = {
        {{2, 2}, {8, 8}, 2},       // both ends inside
        {{5, 5}, {15, 5}, 1},      // one inside
        {{5, 0}, {5, 5}, 1},       // one inside, one on the boundary
        {{-1, 5}, {5, -1}, 3},     // cuts a corner
        {{2, 0}, {8, 0}, 3},       // along an edge
        {{-1, -1}, {11, 11}, 3},   // through two corners
        {{5, 0}, {5, -5}, 0},      // exactly one end on the boundary
        {{-5, -5}, {-1, -5}, 0},   // apart
        {{12, 0}, {15, 0}, 0},     // on the line of an edge, but apart from it
        {{-5, 12}, {15, 12}, 0},   // above
        {{-5, 5}, {-5, 5.001}, 0}, // tiny, outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsekaVPolygonu(c.A, c.B, Square.data(), 5), c.result) << PointText(c.A) << PointText(c.B);
}

TEST_F(DAGeomPolygons, UsekaVPolygonuEl) {
    const auto square = Vertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const auto circle = Vertices({{100, 100}, {10, 0}}, {geo_Radius});
    struct Case {
        const std::vector<TGDPoint>* ring;
        TDPoint A, B;
        bool boundaryIn;
        int32_t result;
    };
    const Case cases[] = {
        {&square, {2, 2}, {8, 8}, false, 2},
        {&square, {5, 5}, {15, 5}, false, 1},
        {&square, {-1, 5}, {5, -1}, false, 3},
        {&square, {2, 0}, {8, 0}, false, 3},
        {&square, {2, 0}, {8, 0}, true, 2}, // both ends on the boundary count as inside
        {&square, {0, 5}, {10, 5}, true, 2},
        {&square, {5, 0}, {5, -5}, false, 0},
        {&square, {5, 0}, {5, -5}, true, 0},
        {&square, {12, 0}, {15, 0}, false, 0},
        {&circle, {95, 100}, {120, 100}, false, 1},
        {&circle, {80, 100}, {120, 100}, false, 0}, // a circle has no straight edge to cross
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsekaVPolygonuEl(c.A, c.B, c.ring->data(), int32_t(c.ring->size()), c.boundaryIn), c.result)
            << PointText(c.A) << PointText(c.B) << c.boundaryIn;
}

TEST_F(DAGeomPolygons, StranaPolygonu) {
    const std::vector<TDPoint> clockwise(Square.rbegin(), Square.rend());
    struct Case {
        TDPoint P;
        bool counterClockwise, clockwise;
    };
    // On an edge the cross product is zero, which counts with the left side only.
    const Case cases[] = {
        {{5, 5}, true, true},    {{5, 0}, true, false},     {{10, 10}, true, false},
        {{15, 5}, false, false}, {{5, -0.1}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StranaPolygonu(c.P, Square.data(), 5), c.counterClockwise) << PointText(c.P);
        EXPECT_EQ(StranaPolygonu(c.P, clockwise.data(), 5), c.clockwise) << PointText(c.P);
    }
}

TEST_F(DAGeomPolygons, OrientaceBodu) {
    struct Case {
        std::vector<TDPoint> points;
        double direction;
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        {{{3, 0}, {1, 0}, {2, 0}}, 0, {2, 0, 1}},
        {{{3, 0}, {1, 0}, {2, 0}}, pi, {0, 2, 1}},
        {{{0, 3}, {0, 1}, {0, 2}, {0, -4}}, pi / 2, {3, 1, 2, 0}},
        // Equal stationings: by offset, then by index.
        {{{1, 1}, {1, -1}, {1, -1}, {0, 5}}, 0, {3, 1, 2, 0}},
        {{}, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrientaceBodu(c.points.data(), int32_t(c.points.size()), c.direction), c.order);
}

// ---- Squaring

namespace {

TDPointFlgD Outline(std::initializer_list<TDPoint> points) {
    TDPointFlgD v;
    for (const TDPoint& p : points)
        v.push_back({p, 0});
    return v;
}

double Dot(const TDPoint& a, const TDPoint& b) {
    return a.X * b.X + a.Y * b.Y;
}

TDPoint Side(const TDPointFlgD& v, size_t i) {
    return UnitDP(SubDP(v[i + 1].XY, v[i].XY));
}

// Each side of the outline is square to the next one (sides from..to-1).
void ExpectSquare(const TDPointFlgD& v, size_t from, size_t to) {
    for (size_t i = from; i + 1 < to; ++i)
        EXPECT_NEAR(Dot(Side(v, i), Side(v, i + 1)), 0, 1e-12) << "sides " << i << ", " << i + 1;
}

} // namespace

TEST_F(DAGeomPolygons, OrtogonalizujRectangle) {
    TDPointFlgD v = Outline({{0.02, -0.01}, {30.01, 0.02}, {29.98, 15.01}, {-0.01, 14.99}, {0.02, -0.01}});
    v[2].flg = 7;
    const TDPointFlgD old = v;
    TPolygOrtObj ort;
    EXPECT_EQ(ort.Ortogonalizuj(5, v, 0.1), 1);
    EXPECT_EQ(v[0].XY, v[4].XY);
    ExpectSquare(v, 0, 4);
    EXPECT_NEAR(Dot(Side(v, 3), Side(v, 0)), 0, 1e-12);
    for (size_t i = 0; i < 4; ++i) {
        // Every side still passes through the midpoint it had, and the corners moved by centimetres.
        const TDPoint mid = MidPointDP(old[i].XY, old[i + 1].XY);
        EXPECT_NEAR(+LokalniSouradnice(v[i].XY, v[i + 1].XY, mid).Y, 0, 1e-9) << i;
        EXPECT_LT(DistDP(v[i].XY, old[i].XY), 0.03) << i;
    }
    EXPECT_EQ(+v[2].flg, 7);
}

TEST_F(DAGeomPolygons, OrtogonalizujExcludesASkewedWall) {
    // The wall from the fourth point back to the start is skewed by 20 gon.
    const double skew = 20 * pi / 200;
    TDPointFlgD v = Outline({{0, 0}, {20, 0.01}, {20.01, 10}, {10 * std::tan(skew), 10}, {0, 0}});
    const double wallDir = AzimuthDP(v[3].XY, v[4].XY);
    TPolygOrtObj ort;
    EXPECT_EQ(ort.Ortogonalizuj(5, v, 0.05), 1);
    ExpectSquare(v, 0, 3);
    EXPECT_NEAR(AzimuthDP(v[3].XY, v[4].XY), wallDir, 1e-10);
    EXPECT_EQ(v[0].XY, v[4].XY);

    // Without a limit nothing is excluded and the wall is squared too.
    TDPointFlgD all = Outline({{0, 0}, {20, 0.01}, {20.01, 10}, {10 * std::tan(skew), 10}, {0, 0}});
    EXPECT_EQ(ort.Ortogonalizuj(5, all, 0), 1);
    ExpectSquare(all, 0, 4);
}

TEST_F(DAGeomPolygons, OrtogonalizujOpenPolyline) {
    TDPointFlgD v = Outline({{0, 0}, {10, 0.02}, {10.01, 10}, {-5, 10.03}});
    const TDPointFlgD old = v;
    TPolygOrtObj ort;
    EXPECT_EQ(ort.Ortogonalizuj(4, v, 0.1), 1);
    EXPECT_EQ(v[0].XY, old[0].XY);
    EXPECT_EQ(v[3].XY, old[3].XY);
    ExpectSquare(v, 0, 3);
}

TEST_F(DAGeomPolygons, OrtogonalizujRefuses) {
    const TDPointFlgD triangle = Outline({{0, 0}, {10, 0.02}, {10.01, 10}, {0, 0}});
    const TDPointFlgD two = Outline({{0, 0}, {10, 0.02}});
    struct Case {
        TDPointFlgD v;
        int32_t count;
    };
    const Case cases[] = {{triangle, 4}, {two, 2}, {two, 3}};
    TPolygOrtObj ort;
    for (const Case& c : cases) {
        TDPointFlgD v = c.v;
        EXPECT_EQ(ort.Ortogonalizuj(c.count, v, 0.1), 0) << c.count;
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_EQ(v[i].XY, c.v[i].XY);
    }
}
