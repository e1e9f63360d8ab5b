/*
 * Checks a grid of cells that files identifiers by position: nearest search, adding and deleting,
 * and the walk over a rectangle. Points keeps each position in its own map and gives the search a
 * distance function over it. The search leaves its candidates in the site, where Candidates reads
 * them back.
 */
#include "formats/gre/VybOci.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace tarvo {
namespace {

// Objects at known positions, measured by plain distance.
struct Points {
    std::map<int32_t, TBoYX> at;
    // The returned function captures this, so the Points object must outlive the search; at.at
    // throws for an identifier that Add did not record.
    tDelkaBlizkeko Dist() {
        return [this](const TBoYX& b, int32_t id, TBoYX& yx) {
            yx = at.at(id);
            return std::hypot(double(yx.yb) - b.yb, double(yx.xb) - b.xb);
        };
    }
    void Add(tOciSite& s, int32_t id, TBoYX b) {
        at[id] = b;
        s.AddBod(b, id);
    }
};

std::vector<int32_t> Candidates(const tOciSite& s) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < s.nBliz; ++i)
        ids.push_back(s.GetBlizky(i));
    return ids;
}

TEST(VybOci, NearestSearchKeepsTheToleranceAndTheOrderMet) {
    tOciSite s(100, 50);
    Points p;
    EXPECT_EQ(s.NejBlizsi({0, 0}, p.Dist()), -1);
    EXPECT_EQ(s.nBliz, 0);

    // Equal distances from cells (y 1, x 0) and (y 0, x 1): the row of y 0 is met first.
    p.Add(s, 1, {100, 50});
    p.Add(s, 2, {50, 100});
    p.Add(s, 3, {100, 150}); // exactly Tol away
    p.Add(s, 4, {100, 151}); // farther
    EXPECT_EQ(s.NejBlizsi({100, 100}, p.Dist()), 2);
    EXPECT_EQ(Candidates(s), (std::vector<int32_t>{2, 1, 3}));
    // 2 and 1 are both 50 away but at different positions, so they are no duplicates.
    EXPECT_EQ(s.nDupl, 1);
    EXPECT_EQ(s.GetBlizky(3), -1);
    EXPECT_EQ(s.GetBlizky(-1), -1);
}

TEST(VybOci, NearestSearchKeepsFifteenAndPutsThePairAtOnePositionFirst) {
    tOciSite s(100000, 5);
    Points p;
    // The farthest point, (4, 3), is exactly 5 away, so all 20 qualify and only the limit of 15
    // cuts the list.
    for (int32_t i = 0; i < 20; ++i)
        p.Add(s, 100 + i, {i % 5, i / 5}); // all within 5 of the origin
    s.NejBlizsi({0, 0}, p.Dist());
    EXPECT_EQ(s.nBliz, 15);
    for (int32_t i = 1; i < s.nBliz; ++i)
        EXPECT_LE(s.Bliz[size_t(i - 1)].d, s.Bliz[size_t(i)].d);

    tOciSite t(1000, 50);
    Points q;
    q.Add(t, 1, {10, 0});   // 10 away, alone
    q.Add(t, 2, {-10, 0});  // 10 away, one of a pair
    q.Add(t, 3, {-10, 0});
    // Either of 2 and 3 may lead; 1 falls behind the pair to index 2.
    EXPECT_NE(t.NejBlizsi({0, 0}, q.Dist()), 1);
    EXPECT_EQ(t.nDupl, 2);
    EXPECT_EQ(t.Bliz[0].yx, t.Bliz[1].yx);
    EXPECT_EQ(t.GetBlizky(2), 1);
}

TEST(VybOci, CellsKeepEachIdentifierOnceAndGoWithTheirLast) {
    tOciSite s(100, 5);
    const TBoYX b{250, -150}; // y index 2, x index -1
    // The x index fills the upper 16 bits in two's complement; -150 / 100 is cut toward zero to
    // -1, giving 0xFFFF.
    EXPECT_EQ(s.GetOkoID(b), (0xFFFFu << 16) | 2u);
    const int32_t cell = s.AddBod(b, 7);
    EXPECT_EQ(s.AddBod(b, 7), cell);
    EXPECT_EQ(s.Items(cell)->Count(), 1);
    EXPECT_LT(s.DelBod({5000, 5000}, 7), 0);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_GE(s.DelBod(b, 7), 0);
    EXPECT_EQ(s.Count(), 0);

    EXPECT_LT(s.NajdiOko(42, false), 0);
    EXPECT_EQ(s.Count(), 0);
    const int32_t made = s.NajdiOko(42, true);
    EXPECT_EQ(s.Items(made)->ID, 42u);
    EXPECT_EQ(s.NajdiOko(42, false), made);
}

TEST(VybOci, RectangleWalkGoesRowByRowUntilAskedAndSkipsAnInvertedRectangle) {
    tOciSite s(10, 1);
    s.AddBod({15, 5}, 1);  // y 1, x 0
    s.AddBod({5, 15}, 2);  // y 0, x 1
    s.AddBod({5, 15}, 3);
    std::vector<int32_t> seen;
    const auto collect = [&](int32_t id) {
        seen.push_back(id);
        // Returning true ends the walk, so the first walk stops at 3 before it reaches the row of
        // y 1.
        return id == 3;
    };
    s.ProKazdyVlim({{0, 0}, {19, 19}}, collect);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3}));
    seen.clear();
    s.ProKazdyVlim({{10, 0}, {19, 19}}, collect);
    EXPECT_EQ(seen, (std::vector<int32_t>{1}));
    seen.clear();
    s.ProKazdyVlim({{19, 19}, {0, 0}}, collect);
    EXPECT_TRUE(seen.empty());
}

} // namespace
} // namespace tarvo
