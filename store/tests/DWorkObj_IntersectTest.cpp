/*
 * Checks the records and marks that come from intersecting two lines or one line with itself.
 * Intersection fills a table with one record for each meeting and marks both elements in eStat;
 * the tests read the kind and index of a meeting from the record's raw slots. The same work is
 * then done by the separate steps CrossSegmentsOf and CrossWith, whose result has to equal the
 * element's own walk in every byte. The last test covers the search for pairs of boxes that meet.
 */
#include "store/DWorkObj.h"
#include "store/DWorkObj_Intersect.h"

#include "display/PixHled_Lists.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Reads the k-th 4-byte integer of the variant bytes. Copying avoids any demand on alignment. Slot
// 0 holds the kind of the meeting, slot 1 the number of the segment or vertex.
int32_t Slot(const TObjSelect& o, int32_t k) {
    int32_t v;
    std::memcpy(&v, o.Data.Variant + 4 * k, 4);
    return v;
}

class IntersectTest : public ::testing::Test {
protected:
    IntersectTest() {
        CreateCompareObj();
        repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
    }
    // A 15-digit line through the points (metres); with positions, each offset by pol from its image;
    // geometry kinds by vertex when given.
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, const TDPoint* pol = nullptr,
                                   const std::vector<uint8_t>& geo = {}) {
        auto el = std::make_unique<TElemObj>(&repos, Full(115));
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        el->SetnVertex(0);
        for (size_t i = 0; i < pts.size(); ++i)
            el->AddDPoint(pts[i], i < geo.size() ? geo[i] : 1);
        // Gives every vertex a position beside its image, displaced by pol, and codes for both.
        // With a null pol the loop does not run and the vertices have an image only.
        for (int32_t i = 0; pol && i < el->nVertex(); ++i) {
            el->SetXyObrPol(i, pts[size_t(i)], {pts[size_t(i)].X + pol->X, pts[size_t(i)].Y + pol->Y});
            el->SetVeKKop(i, {3, 3});
        }
        el->ComputeLimits();
        return el;
    }
    // Records of a over b (numbers 1 and 2, or 1 and 1 for itself).
    int32_t Run(TElemObj& a, TElemObj& b, TIntersectObj& inter, bool self = false) {
        // The numbers in the working record identify the two elements, and equal numbers stand for
        // a line intersected with itself. They have to be set before the call.
        inter.wint.e1.Data.IDO4 = 1;
        inter.wint.e2.Data.IDO4 = self ? 1 : 2;
        return a.Intersection(b, &inter);
    }
    static const TIntersectRecX& Rec(TIntersectObj& inter, int32_t i) {
        return *static_cast<const TIntersectRecX*>(inter.GetRecPtr(i));
    }
    TTestRepos repos;
};

} // namespace

TEST_F(IntersectTest, StraightLines) {
    // Kind 2 is a point inside a segment, 1 an inner vertex and 0 the first vertex. The marks go
    // with them: 0x2000, 0x1000 and 0x0100. In the T case the first line is met inside segment 0
    // and the second at its vertex 1. Two first vertices that meet leave marks on both lines but
    // no record.
    struct Case {
        const char* name;
        std::vector<TDPoint> a, b;
        int32_t records;
        int32_t kind1, kind2, idx1, idx2;
        uint32_t stat1, stat2;
    };
    const Case cases[] = {
        {"crossing in the middles", {{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, 1, 2, 2, 0, 0, 0x2000, 0x2000},
        {"starting on a segment", {{0, 0}, {10, 0}}, {{5, 0}, {5, 5}}, 1, 2, 0, 0, 0, 0x2000, 0x0100},
        {"first vertices meet", {{0, 0}, {10, 0}}, {{0, 0}, {0, 5}}, 0, 0, 0, 0, 0, 0x0100, 0x0100},
        {"a T at an inner vertex", {{0, 0}, {10, 0}}, {{5, 5}, {5, 0}, {8, -5}}, 1, 2, 1, 0, 1, 0x2000, 0x1000},
    };
    for (const Case& c : cases) {
        auto a = Line(c.a), b = Line(c.b);
        TIntersectObj inter(0.005);
        EXPECT_EQ(Run(*a, *b, inter), c.records) << c.name;
        // Marks are compared for the case without a record too, and only their lower 16 bits.
        EXPECT_EQ(a->ElIdx.eStat & 0xFFFF, c.stat1) << c.name;
        EXPECT_EQ(b->ElIdx.eStat & 0xFFFF, c.stat2) << c.name;
        if (c.records == 0 || inter.Count() == 0)
            continue;
        const TIntersectRecX& r = Rec(inter, 0);
        EXPECT_EQ(Slot(r.e1, 0), c.kind1) << c.name;
        EXPECT_EQ(Slot(r.e2, 0), c.kind2) << c.name;
        EXPECT_EQ(Slot(r.e1, 1), c.idx1) << c.name;
        EXPECT_EQ(Slot(r.e2, 1), c.idx2) << c.name;
    }

    // Seen from the other side, the line that starts on the segment is met at its first vertex.
    auto a = Line({{0, 0}, {10, 0}}), b = Line({{5, 0}, {5, 5}});
    TIntersectObj inter(0.005);
    EXPECT_EQ(Run(*b, *a, inter), 1);
    EXPECT_EQ(Slot(Rec(inter, 0).e1, 0), 0);
    EXPECT_EQ(Slot(Rec(inter, 0).e2, 0), 2);

    // Far apart: nothing examined.
    auto far = Line({{20, 20}, {30, 20}});
    TIntersectObj none(0.005);
    // -1 says that the lines were too far apart to be examined, which differs from 0, where they
    // were examined and gave no record.
    EXPECT_EQ(Run(*a, *far, none), -1);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_EQ(a->Intersection(*far, nullptr), -1);
}

TEST_F(IntersectTest, OverlapsAndSelfIntersections) {
    // The shared stretch runs from (5, 0), where b starts, to (10, 0), where a ends. Each of the
    // two records pairs a 0 with a 3, a kind that the plain crossings do not have.
    auto a = Line({{0, 0}, {10, 0}}), b = Line({{5, 0}, {15, 0}});
    TIntersectObj inter(0.005);
    ASSERT_EQ(Run(*a, *b, inter), 2) << "a partial collinear overlap";
    std::vector<std::pair<int32_t, int32_t>> kinds;
    for (int32_t i = 0; i < 2; ++i)
        kinds.emplace_back(Slot(Rec(inter, i).e1, 0), Slot(Rec(inter, i).e2, 0));
    // Sorted so that the test does not depend on the order in which the two records are entered.
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::pair<int32_t, int32_t>>{{0, 3}, {3, 0}}));

    // Neighbouring segments of one polyline share a vertex and make no record; a real self-crossing does.
    auto zig = Line({{0, 0}, {10, 0}, {10, 10}});
    TIntersectObj self(0.005);
    EXPECT_EQ(Run(*zig, *zig, self, true), 0);
    // The last segment, from (10, 10) to (5, -5), passes y = 0 at about x = 6.67 and so cuts the
    // first one, which is not its neighbour.
    auto loop = Line({{0, 0}, {10, 0}, {10, 10}, {5, -5}});
    TIntersectObj selfLoop(0.005);
    EXPECT_GT(Run(*loop, *loop, selfLoop, true), 0);
}

TEST_F(IntersectTest, PositionPoints) {
    const TDPoint shift{0.5, 0.25};
    auto a = Line({{0, 0}, {10, 0}}, &shift), b = Line({{5, -5}, {5, 5}}, &shift);
    TIntersectObj inter(0.005);
    ASSERT_EQ(Run(*a, *b, inter), 1);
    const TIntersectRecX& r = Rec(inter, 0);
    // P[0] is the meeting point of the images, (5, 0), and P[1] that of the positions, here the
    // same point moved by the shift to (5.5, 0.25).
    EXPECT_NEAR(r.e1.Data.P[1].X, 5.5, 1e-9);
    EXPECT_NEAR(r.e1.Data.P[1].Y, 0.25, 1e-9);
    EXPECT_NEAR(r.e1.Data.P[0].X, 5, 1e-9);

    // One end without a position: no position point, only the first code.
    auto c = Line({{5, -5}, {5, 5}});
    TIntersectObj plain(0.005);
    ASSERT_EQ(Run(*a, *c, plain), 1);
    const TIntersectRecX& q = Rec(plain, 0);
    EXPECT_TRUE(IsUndefDPoint(q.e1.Data.P[1]));
    EXPECT_GT(q.e1.Data.KK.K_O, 0);
    EXPECT_EQ(q.e1.Data.KK.K_P, 0);
}

TEST_F(IntersectTest, GivenSegmentsMakeTheRecordsOfTheWalk) {
    // A scan line against closed outlines, as the inside point meets them: the table of a walk over
    // segments taken once, and the marks, are those of the element's own walk, byte for byte (a
    // vertex passed through is met by both its segments and entered once).
    const TDPoint shift{0.5, 0.25};
    const std::vector<TDPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    // The notch gives three records: the sides at x = 0 and x = 10 and the tip at (5, 5). The scan
    // line past the arc stops at x = 11, short of the curve through (12, 5), so only the left side
    // is met. The far case expects -1, so that the two ways must also agree on not examining the
    // lines.
    const struct {
        const char* name;
        std::vector<TDPoint> scan, outline;
        const TDPoint* pol;
        std::vector<uint8_t> geo;
        int32_t records;
    } cases[] = {
        {"through two sides", {{-1, 5}, {11, 5}}, square, nullptr, {}, 2},
        {"through two vertices", {{-1, 5}, {11, 5}}, {{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}}, nullptr, {}, 2},
        {"along a side", {{-1, 0}, {11, 0}}, square, nullptr, {}, 4},
        {"touching a notch's tip", {{-1, 5}, {11, 5}}, {{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}}, nullptr, {}, 3},
        {"with positions", {{5, -1}, {5, 11}}, square, &shift, {}, 2},
        {"past an arc", {{-1, 5}, {11, 5}}, {{0, 0}, {10, 0}, {12, 5}, {10, 10}, {0, 10}, {0, 0}}, nullptr, {1, 1, 1, 2, 1, 1}, 1},
        {"far away", {{50, 50}, {60, 50}}, square, nullptr, {}, -1},
    };
    // Joins the raw bytes of the records in table order, so that a difference in order or in any
    // field shows up, not just in the fields read by the other tests.
    auto bytes = [](TIntersectObj& inter) {
        std::vector<uint8_t> b;
        for (int32_t i = 0; i < inter.Count(); ++i) {
            const auto* r = static_cast<const uint8_t*>(inter.GetRecPtr(i));
            b.insert(b.end(), r, r + sizeof(TIntersectRecX));
        }
        return b;
    };
    for (const auto& c : cases) {
        auto scan = Line(c.scan), outline = Line(c.outline, c.pol, c.geo);
        TIntersectObj walk(0.005);
        const int32_t n = Run(*scan, *outline, walk);
        EXPECT_EQ(n, c.records) << c.name;

        // Intersecting changes the marks of both elements. A second pair of equal lines keeps the
        // marks of the two ways apart for the comparison below.
        auto scan2 = Line(c.scan), outline2 = Line(c.outline, c.pol, c.geo);
        const std::vector<TCrossSpan> segs = CrossSegmentsOf(*outline2);
        TIntersectObj given(0.005);
        // Starts from a copy of the table's own working record and gets the numbers that Run sets,
        // since records begun from other values could not match byte for byte.
        TIntersectRecX w = given.wint;
        w.e1.Data.IDO4 = 1;
        w.e2.Data.IDO4 = 2;
        std::vector<TIntersectRecX> found;
        EXPECT_EQ(CrossWith(*scan2, *outline2, &segs, w, found), n >= 0) << c.name;
        for (const TIntersectRecX& rec : found)
            given.AppendRecord(&rec);
        EXPECT_EQ(bytes(given), bytes(walk)) << c.name;
        EXPECT_EQ(scan2->ElIdx.eStat, scan->ElIdx.eStat) << c.name;
        EXPECT_EQ(outline2->ElIdx.eStat, outline->ElIdx.eStat) << c.name;
        EXPECT_EQ(outline2->ElStat, outline->ElStat) << c.name;
    }
}

TEST(CrossMeetingPairsTest, FewPairsTriedInTurnAreTheSweepsPairs) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Fills in the boxes alone, because the pairs depend on nothing else of a span.
    auto spans = [](const std::vector<TDRect>& boxes) {
        std::vector<TCrossSpan> s(boxes.size());
        for (size_t k = 0; k < boxes.size(); ++k)
            s[k].box = boxes[k];
        return s;
    };
    using TPairs = std::vector<std::pair<int32_t, int32_t>>;
    // Boxes that merely touch count as meeting: [0, 10] and [10, 12] in x make a pair, while a box
    // starting at 10.5 does not. An infinite box meets every other one. The pairs are index pairs
    // ordered by the first list and then by the second.
    const struct {
        const char* name;
        std::vector<TDRect> own, other;
        TPairs pairs;
    } cases[] = {
        {"apart, overlapping and nested", {{0, 0, 10, 1}}, {{11, 0, 12, 1}, {5, -1, 6, 2}, {2, 0.2, 3, 0.8}, {-5, 3, 20, 4}},
         {{0, 1}, {0, 2}}},
        {"edges touching in x and in y", {{0, 0, 10, 10}}, {{10, 2, 12, 3}, {-2, 10, 0, 12}, {10.5, 10, 11, 11}},
         {{0, 0}, {0, 1}}},
        {"equal left edges", {{0, 0, 1, 1}, {0, 2, 1, 3}}, {{0, 0.5, 2, 2.5}, {0, 5, 1, 6}}, {{0, 0}, {1, 0}}},
        {"a curve's plane", {{-inf, -inf, inf, inf}, {100, 100, 101, 101}}, {{1, 1, 2, 2}, {100.5, 99, 102, 100}},
         {{0, 0}, {0, 1}, {1, 1}}},
        {"nothing on one side", {}, {{0, 0, 1, 1}}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<TCrossSpan> own = spans(c.own), other = spans(c.other);
        // Both forms of the call must give the same pairs in the same order, as the vectors are
        // compared element by element.
        EXPECT_EQ(CrossMeetingPairs(own, other, true), c.pairs) << c.name;
        EXPECT_EQ(CrossMeetingPairs(own, other), c.pairs) << c.name;
    }
}
