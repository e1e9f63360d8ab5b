/*
 * Fills a TBoxCells with boxes, builds it and compares the numbers it answers for an area with a
 * plain scan of the same boxes. Numbers count from 1 in the order of the Add calls, so number n
 * belongs to element n - 1 of the vector. Entries answers null before Build and for an area
 * covering much of the drawing; the caller then has to read the boxes itself. A list may hold
 * boxes that miss the area, but must not leave out one that meets it. The last test steps through
 * such a list with TBoxWalk.
 */
#include "display/DgBoxCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace tarvo {
namespace {

// Boxes of every size over a 1000 x 600 area, a few far outside it and a few that are no box.
std::vector<TDRect> MixedBoxes(int32_t n) {
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> x(0, 1000), y(0, 600), unit(0, 1);
    std::vector<TDRect> boxes;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int32_t i = 0; i < n; ++i) {
        const double px = x(rnd), py = y(rnd);
        // The test for 50 comes first, so i = 350 gets a size of up to 800 and not up to 40; boxes
        // outside both series stay below 1.
        const double size = i % 50 == 0 ? 800 * unit(rnd) : i % 7 == 0 ? 40 * unit(rnd) : unit(rnd);
        TDRect b{px, py, px + size, py + size * unit(rnd)};
        // 0 is a multiple of 997, 1009 and 1013 alike and the first branch wins, so box number 1
        // is inverted.
        if (i % 997 == 0)
            b = {9, 9, 8, 8}; // inverted, as an empty box is
        else if (i % 1009 == 0)
            b = {nan, 0, 1, 1};
        else if (i % 1013 == 0)
            b = {-1e7, 5, -1e7 + 1, 6};
        boxes.push_back(b);
    }
    return boxes;
}

bool Meets(const TDRect& b, const TDRect& q) {
    return DRectsOverlap(b, q);
}

TEST(BoxCells, AnswersEveryBoxThatMeetsTheAreaAscending) {
    const std::vector<TDRect> boxes = MixedBoxes(20000);
    TBoxCells cells;
    for (const TDRect& b : boxes)
        cells.Add(b);
    EXPECT_EQ(cells.Entries({0, 0, 1, 1}), nullptr) << "not built yet";
    // Number 2 is replaced after it was added but before Build; expected[1] takes the same change
    // so that the scan agrees.
    cells.SetBox(2, {500, 300, 500.5, 300.5});
    std::vector<TDRect> expected = boxes;
    expected[1] = {500, 300, 500.5, 300.5};
    cells.Build();
    struct Case {
        const char* name;
        TDRect area;
        bool indexed;
    };
    const Case cases[] = {
        {"a street", {500, 300, 510, 305}, true},
        {"given the wrong way round", {510, 305, 500, 300}, true},
        {"a point", {250.5, 250.5, 250.5, 250.5}, true},
        {"on a cell edge", {0, 0, 1e-9, 600}, true},
        {"off the drawing", {-5000, -5000, -4000, -4000}, true},
        {"beside the box far out", {-1e7 + 0.5, 5.5, -1e7 + 0.6, 5.6}, true},
        {"half the drawing", {0, 0, 1000, 300}, false},
        {"everything", {-1e9, -1e9, 1e9, 1e9}, false},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t>* got = cells.Entries(c.area);
        ASSERT_EQ(got != nullptr, c.indexed) << c.name;
        if (!got)
            continue;
        EXPECT_TRUE(std::is_sorted(got->begin(), got->end())) << c.name;
        EXPECT_EQ(std::adjacent_find(got->begin(), got->end()), got->end()) << c.name << ": twice";
        int32_t meeting = 0;
        for (int32_t n = 1; n <= int32_t(expected.size()); ++n)
            if (Meets(expected[size_t(n - 1)], c.area)) {
                ++meeting;
                EXPECT_TRUE(std::binary_search(got->begin(), got->end(), n)) << c.name << ": " << n;
            }
        // The surplus is bounded, not forbidden: with 30 meeting boxes a list of 2029 numbers
        // still passes.
        EXPECT_LT(got->size(), size_t(meeting) + 2000) << c.name << ": few more than meet it";
    }
    const std::vector<int32_t>* nan = cells.Entries({std::nan(""), 0, 1, 1});
    EXPECT_EQ(nan, nullptr) << "an area that is not a number reads everything";
}

TEST(BoxCells, FewAndDegenerateBoxes) {
    // One box, boxes all on one point, none at all: the answers still hold every box that meets.
    struct Case {
        const char* name;
        std::vector<TDRect> boxes;
        TDRect area;
    };
    const Case cases[] = {
        {"none", {}, {0, 0, 1, 1}},
        {"one", {{3, 3, 4, 4}}, {3.5, 3.5, 3.6, 3.6}},
        {"all on a point", std::vector<TDRect>(100, TDRect{2, 2, 2, 2}), {2, 2, 2, 2}},
        {"a row",
         {{0, 0, 1, 0}, {10, 0, 11, 0}, {20, 0, 21, 0}, {30, 0, 31, 0}, {40, 0, 41, 0}},
         {10.5, -1, 10.6, 1}},
    };
    for (const Case& c : cases) {
        TBoxCells cells;
        for (const TDRect& b : c.boxes)
            cells.Add(b);
        cells.Build();
        const std::vector<int32_t>* got = cells.Entries(c.area);
        for (int32_t n = 1; n <= int32_t(c.boxes.size()); ++n) {
            // A null answer passes here, because it sends the caller to every box and so misses
            // none.
            if (got && Meets(c.boxes[size_t(n - 1)], c.area)) {
                EXPECT_TRUE(std::binary_search(got->begin(), got->end(), n)) << c.name << ": " << n;
            }
        }
    }
}

// After(n) answers the smallest listed number above n, whatever was asked before: 12 gives 15
// although the last answer was 8, and 4 then goes back to 8. Past the end it gives INT32_MAX, and
// without a list n + 1.
TEST(BoxCells, WalkFollowsJumpsEitherWay) {
    const std::vector<int32_t> nums{3, 8, 9, 15, 40};
    TBoxWalk w;
    w.Start(&nums);
    EXPECT_EQ(w.After(0), 3);
    EXPECT_EQ(w.After(3), 8);
    EXPECT_EQ(w.After(12), 15) << "a caller read on by itself";
    EXPECT_EQ(w.After(4), 8) << "and stepped back";
    EXPECT_EQ(w.After(8), 9);
    EXPECT_EQ(w.After(9), 15);
    EXPECT_EQ(w.After(15), 40);
    EXPECT_EQ(w.After(40), INT32_MAX);
    w.Start(nullptr);
    EXPECT_EQ(w.After(7), 8) << "every element";
}

} // namespace
} // namespace tarvo
