/*
 * Checks two spatial indexes over object boxes, a quadrant grid and an R-tree, which both take
 * object numbers, a world rectangle and a function that gives the box of a number. Point queries
 * offer candidates to a caller's test, and rectangle queries fill a list of numbers. The two
 * report a miss differently: the grid gives 0 and the tree -1.
 */
#include "store/DWorkObj_LimIdx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tarvo;

namespace {

// Objects with boxes, looked up by number.
struct LimIdxBoxes {
    std::vector<TLRect> boxes;
    // The function keeps a pointer to this struct, so the struct must stay in place as long as an
    // index built on it is in use.
    TGetLimObjLimIdx GetLim() const {
        return [this](int32_t i) { return boxes[size_t(i)]; };
    }
    std::vector<int32_t> Numbers() const {
        std::vector<int32_t> n(boxes.size());
        for (size_t i = 0; i < n.size(); ++i)
            n[i] = int32_t(i);
        return n;
    }
};

// Quadrants of this world meet at 500 on both axes.
constexpr TLRect LimIdxWorld{0, 0, 1000, 1000};

} // namespace

TEST(DWorkObjLimIdx, QuadGrid) {
    LimIdxBoxes none;
    TObjLimIdx_4 empty(nullptr, {}, LimIdxWorld, none.GetLim());
    bool kon = false;
    EXPECT_EQ(empty.LpInObjLim({5, 5}, [](int32_t, const TLPoint&, bool&) { return true; }, kon), 0);
    // The leftover 7 must go: with true as the last argument the list is emptied before it is
    // filled.
    std::vector<int32_t> found{7};
    empty.ListObjInLRect(LimIdxWorld, found, true);
    EXPECT_TRUE(found.empty());

    // 256 small objects in the first quadrant stay one list, 257 split it.
    for (int32_t count : {256, 257}) {
        LimIdxBoxes b;
        for (int32_t i = 0; i < count; ++i)
            b.boxes.push_back({10 + i, 10, 11 + i, 11});
        // This box lies in the opposite quadrant, so it does not count towards the limit of the
        // first one.
        b.boxes.push_back({900, 900, 910, 910});
        TObjLimIdx_4 g(nullptr, b.Numbers(), LimIdxWorld, b.GetLim());
        EXPECT_EQ(g.Ind4[0].Sub_4 != nullptr, count == 257) << count;
        std::vector<int32_t> l;
        g.ListObjInLRect({0, 0, 1000, 1000}, l, true);
        EXPECT_EQ(l.size(), size_t(count + 1)) << "each object once";
        int32_t tests = 0;
        // The point touches box 4, which ends at X = 15, as well as box 5, which starts there. The
        // caller's test settles it by accepting just 5.
        EXPECT_EQ(g.LpInObjLim({15, 10}, [&](int32_t n, const TLPoint&, bool&) {
            ++tests;
            return n == 5;
        }, kon), 1);
        EXPECT_GT(tests, 0);
    }

    // Objects that all cover the centre split nothing.
    LimIdxBoxes centre;
    // Each box reaches over the middle at 500 and so belongs to all four quadrants. The 300 exceed
    // the limit of 256, but the lists stay whole.
    for (int32_t i = 0; i < 300; ++i)
        centre.boxes.push_back({400, 400, 600, 600});
    TObjLimIdx_4 c(nullptr, centre.Numbers(), LimIdxWorld, centre.GetLim());
    for (const auto& q : c.Ind4) {
        EXPECT_FALSE(q.Sub_4);
        EXPECT_EQ(q.Ind_4->size(), 300u);
    }

    // Touching a quadrant's border after widening by 1 lists the object there.
    LimIdxBoxes touch;
    touch.boxes.push_back({501, 10, 510, 20});
    TObjLimIdx_4 t(nullptr, touch.Numbers(), LimIdxWorld, touch.GetLim());
    EXPECT_EQ(t.Ind4[0].Ind_4->size(), 1u) << "widened to 500, the shared border";
    EXPECT_EQ(t.Ind4[2].Ind_4->size(), 1u);
    std::vector<std::string> txt;
    t.PisID(txt);
    EXPECT_EQ(txt[2], "LVL=1 Data[0]");
    EXPECT_EQ(txt[3], "0;");

    // A missing box function is refused at once, even when there are no objects to look up.
    EXPECT_THROW(TObjLimIdx_4(nullptr, {}, LimIdxWorld, nullptr), ELimIdxError);
}

TEST(DWorkObjLimIdx, RTree) {
    LimIdxBoxes b;
    // The first two boxes overlap between 50 and 100, where the queries fall; the third lies apart
    // and must not turn up.
    b.boxes = {{0, 0, 100, 100}, {50, 50, 150, 150}, {500, 500, 600, 600}};
    // The start value -2 is neither an object number nor the -1 for a miss, so it shows whether
    // the callback ran.
    int32_t results = 0, last = -2;
    TObjLimIdx_T t(nullptr, b.Numbers(), LimIdxWorld, b.GetLim(), [&](int32_t i) {
        ++results;
        last = i;
    });
    bool kon = false;
    const int32_t hit = t.LpInObjLim({75, 75}, [](int32_t, const TLPoint&, bool&) { return true; }, kon);
    EXPECT_TRUE(hit == 0 || hit == 1);
    // The search goes on after an accepted candidate, so either of the two may be the result.
    EXPECT_EQ(t.nHlObj, 2) << "both candidates tested";
    EXPECT_EQ(results, 1);
    EXPECT_EQ(last, hit);
    EXPECT_EQ(t.LpInObjLim({75, 75}, nullptr, kon), -1) << "no test";
    // The callback also reports a miss, once per query.
    EXPECT_EQ(results, 2);
    EXPECT_EQ(last, -1);
    std::vector<int32_t> l;
    t.ListObjInLRect({90, 90, 95, 95}, l, true);
    // The order in which the tree yields its objects is not part of the check.
    std::sort(l.begin(), l.end());
    EXPECT_EQ(l, (std::vector<int32_t>{0, 1}));

    LimIdxBoxes none;
    TObjLimIdx_T empty(nullptr, {}, LimIdxWorld, none.GetLim(), [](int32_t) {});
    EXPECT_EQ(empty.LpInObjLim({5, 5}, [](int32_t, const TLPoint&, bool&) { return true; }, kon), -1);
    EXPECT_THROW(TObjLimIdx_T(nullptr, {}, LimIdxWorld, nullptr, nullptr), ELimIdxError);
}
