/*
 * Checks an R-tree of integer boxes with nodes of 6 to 12 entries, and the point search built on
 * it. Small hand-made trees pin exact shapes, return values and printed dumps; random ones are
 * compared with a plain map of the same boxes, in structure and in search results. The Root handle
 * changes when the root splits or collapses, so calls read t.Root afresh. Mind the boolean
 * results: true from an insert means the root split, and true from a delete means nothing was
 * removed.
 */
#include "display/r_tree.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <numeric>

using namespace tarvo;

namespace {

// The tree is not const because the print hook is set on it; the hook is cleared again since it
// refers to the local text.
std::string Dump(TRTree& t, bool all) {
    std::string text;
    t.PisPrnR = [&text](bool crlf, const std::string& s) { text += s + (crlf ? "\n" : ""); };
    t.RTreePrintNode(t.Root, 0, all);
    t.PisPrnR = nullptr;
    return text;
}

// Sorted, because the order in which the search meets entries depends on the shape of the tree.
// The callback returns true to go on within a leaf.
std::vector<int32_t> Found(const TRTree& t, const TLRect& r) {
    std::vector<int32_t> ids;
    t.RTreeSearch(t.Root, r, [&ids](int32_t id) {
        ids.push_back(id);
        return true;
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Seven equal boxes near the origin (ids 1..7), then six far away (ids 8..13): the 13th insert splits
// the root leaf into exactly these two groups.
void InsertTwoClusters(TRTree& t) {
    for (int32_t id = 1; id <= 7; ++id)
        t.RTreeInsertRect({0, 0, 10, 10}, id, t.Root);
    for (int32_t id = 8; id <= 13; ++id)
        t.RTreeInsertRect({1000, 1000, 1010, 1010}, id, t.Root);
}

// Every node below n keeps its level, its fill limits and branch boxes that hold all of its
// entries; returns the entries with their boxes.
void CheckSubtree(const TRTree& t, PNode n, bool isRoot, std::map<int32_t, TLRect>& entries,
                  const TLRect* parentRect) {
    const TNode& nd = t.Node(n);
    // An ASSERT leaves just the current call of this recursive function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test itself.
    ASSERT_LE(nd.count, 12);
    if (!isRoot) {
        ASSERT_GE(nd.count, 6) << "node " << n;
    }
    for (int32_t i = 0; i < nd.count; ++i) {
        const TBranch& b = nd.Branch[i];
        // Containment is checked, not tightness: a branch box larger than needed passes.
        if (parentRect) {
            ASSERT_TRUE(b.rect.X1 >= parentRect->X1 && b.rect.Y1 >= parentRect->Y1 &&
                        b.rect.X2 <= parentRect->X2 && b.rect.Y2 <= parentRect->Y2);
        }
        // In a leaf, child is the caller's identifier; at higher levels it is a node handle.
        if (nd.level == 0) {
            ASSERT_TRUE(entries.emplace(b.child, b.rect).second) << "duplicate " << b.child;
        } else {
            ASSERT_EQ(t.Node(b.child).level, nd.level - 1);
            CheckSubtree(t, b.child, false, entries, &b.rect);
        }
    }
    // Unused slots must have child 0, the value that stands for no entry.
    for (int32_t i = nd.count; i < 12; ++i)
        ASSERT_EQ(nd.Branch[i].child, 0);
}

int32_t CountNodes(const TRTree& t) {
    int32_t nodes = 0;
    std::vector<PNode> stack{t.Root};
    while (!stack.empty()) {
        const TNode& nd = t.Node(stack.back());
        stack.pop_back();
        ++nodes;
        for (int32_t i = 0; nd.level > 0 && i < nd.count; ++i)
            stack.push_back(nd.Branch[i].child);
    }
    return nodes;
}

// The tree holds exactly the boxes, in nodes of legal fill, and answers box searches as a scan of them.
void CheckAgainstList(const TRTree& t, const std::map<int32_t, TLRect>& boxes, std::mt19937& rng) {
    std::map<int32_t, TLRect> entries;
    ASSERT_NO_FATAL_FAILURE(CheckSubtree(t, t.Root, true, entries, nullptr));
    ASSERT_EQ(entries.size(), boxes.size());
    for (const auto& [id, b] : boxes) {
        const auto it = entries.find(id);
        ASSERT_NE(it, entries.end()) << id;
        ASSERT_TRUE(it->second.X1 == b.X1 && it->second.Y1 == b.Y1 && it->second.X2 == b.X2 && it->second.Y2 == b.Y2);
    }
    std::uniform_int_distribution<int32_t> pos(-50000, 50000);
    for (int q = 0; q < 100; ++q) {
        int32_t x = pos(rng), y = pos(rng);
        TLRect r{x, y, x + 5000, y + 3000};
        // The map iterates by ascending id, so this list is already in the order Found sorts to.
        std::vector<int32_t> expected;
        for (const auto& [id, b] : boxes)
            if (LRectsOverlap(r, b))
                expected.push_back(id);
        ASSERT_EQ(Found(t, r), expected);
        ASSERT_EQ(t.RTreeSearch(t.Root, r), static_cast<int32_t>(expected.size()));
    }
}

std::map<int32_t, TLRect> RandomBoxes(std::mt19937& rng, int32_t from, int32_t to) {
    // Size 0 is allowed, so boxes may shrink to lines or points. With from above to the result is
    // empty, which the load of 0 entries uses.
    std::uniform_int_distribution<int32_t> pos(-50000, 50000), size(0, 800);
    std::map<int32_t, TLRect> boxes;
    for (int32_t id = from; id <= to; ++id) {
        int32_t x = pos(rng), y = pos(rng);
        boxes[id] = {x, y, x + size(rng), y + size(rng)};
    }
    return boxes;
}

// The parameter goes to SetMetodaL: true picks the linear split, false the quadratic one.
class RTreeSplit : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(RTreeSplit, ThirteenInsertsSplitTheRootLeaf) {
    TRTree t;
    t.SetMetodaL(GetParam());
    for (int32_t id = 1; id <= 12; ++id)
        EXPECT_FALSE(t.RTreeInsertRect({id * 10, 0, id * 10 + 5, 5}, id, t.Root));
    EXPECT_EQ(t.Node(t.Root).level, 0);
    // A node holds 12, so the 13th entry splits the root leaf: the old leaf, a new sibling and a
    // new root above them make three nodes.
    EXPECT_TRUE(t.RTreeInsertRect({130, 0, 135, 5}, 13, t.Root));
    const TNode& root = t.Node(t.Root);
    EXPECT_EQ(root.level, 1);
    ASSERT_EQ(root.count, 2);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_GE(t.Node(root.Branch[i].child).count, 6);
    EXPECT_EQ(t.nGet(), 3);
    std::vector<int32_t> all(13);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(Found(t, {0, 0, 200, 10}), all);
}

// Random boxes, searched against a plain list, then half of them deleted again.
TEST_P(RTreeSplit, SearchesAndDeletionsAgreeWithAPlainList) {
    TRTree t;
    t.SetMetodaL(GetParam());
    std::mt19937 rng(7);
    std::map<int32_t, TLRect> boxes = RandomBoxes(rng, 1, 3000);
    for (const auto& [id, r] : boxes)
        t.RTreeInsertRect(r, id, t.Root);
    ASSERT_NO_FATAL_FAILURE(CheckAgainstList(t, boxes, rng));
    for (int32_t id = 1; id <= 3000; id += 2) {
        ASSERT_FALSE(t.RTreeDeleteRect(boxes[id], id, t.Root)) << id;
        boxes.erase(id);
    }
    ASSERT_NO_FATAL_FAILURE(CheckAgainstList(t, boxes, rng));
    EXPECT_EQ(t.nGet() - t.nFre(), CountNodes(t)); // freed nodes are all accounted for
}

// A tree loaded at once, of sizes around the node capacity and its powers, then grown and thinned.
TEST(RTree, ALoadedTreeAgreesWithAPlainListAndTakesInsertsAndDeletions) {
    // With 12 per node, 144 fills two levels and 1728 three, so 13, 145 and 1729 lie one past a
    // full size. Packing 13 as 12 + 1 would break the minimum of 6, so the load has to balance its
    // nodes.
    for (int32_t n : {0, 1, 12, 13, 25, 144, 145, 1729, 3000}) {
        SCOPED_TRACE(n);
        std::mt19937 rng{uint32_t(n)};
        std::map<int32_t, TLRect> boxes = RandomBoxes(rng, 1, n);
        std::vector<TBranch> entries{{{0, 0, 5, 5}, 0}}; // no identifier: left out
        for (const auto& [id, r] : boxes)
            entries.push_back({r, id});
        TRTree t;
        t.RTreeInsertRect({1, 1, 2, 2}, 99999, t.Root); // what the tree held before goes
        t.RTreeLoad(entries);
        ASSERT_NO_FATAL_FAILURE(CheckAgainstList(t, boxes, rng));
        for (const auto& [id, r] : RandomBoxes(rng, n + 1, n + 200)) {
            t.RTreeInsertRect(r, id, t.Root);
            boxes[id] = r;
        }
        for (int32_t id = 1; id <= n; id += 2) {
            ASSERT_FALSE(t.RTreeDeleteRect(boxes[id], id, t.Root)) << id;
            boxes.erase(id);
        }
        ASSERT_NO_FATAL_FAILURE(CheckAgainstList(t, boxes, rng));
        EXPECT_EQ(t.nGet() - t.nFre(), CountNodes(t));
    }
}

TEST_P(RTreeSplit, TwoClustersSplitApart) {
    TRTree t;
    t.SetMetodaL(GetParam());
    InsertTwoClusters(t);
    // Address 1 is the original leaf, 2 its new sibling and 3 the new root; the number in brackets
    // after a branch is the child's entry count. Both split methods must give this same text.
    EXPECT_EQ(Dump(t, false), "node NONLEAF  level=1  count=2  address=3\n"
                              "branch 0 (7)\n"
                              "    (rect:[ 0.0;0.0) (10.0;10.0) ]\n"
                              "    node LEAF  level=0  count=7  address=1\n"
                              "branch 1 (6)\n"
                              "    (rect:[ 1000.0;1000.0) (1010.0;1010.0) ]\n"
                              "    node LEAF  level=0  count=6  address=2\n");
}

INSTANTIATE_TEST_SUITE_P(RTree, RTreeSplit, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Linear" : "Quadratic"; });

TEST(RTree, DumpOfLeafEntriesOnlyWhenAll) {
    TRTree t;
    t.RTreeInsertRect({1, 2, 3, 4}, 5, t.Root);
    t.RTreeInsertRect({-1, -2, 0, 0}, 9, t.Root);
    EXPECT_EQ(Dump(t, false), "node LEAF  level=0  count=2  address=1\n");
    EXPECT_EQ(Dump(t, true), "node LEAF  level=0  count=2  address=1\n"
                             "  0: data = 5\n"
                             "  1: data = 9\n");
    std::string deeper;
    t.PisPrnR = [&deeper](bool, const std::string& s) { deeper += s + "|"; };
    t.RTreePrintNode(t.Root, 2, true);
    // Depth indents by 4 spaces per level, here 8, and entries by 2 more.
    EXPECT_EQ(deeper,
              "        node LEAF  level=0  count=2  address=1|          0: data = 5|          1: data = 9|");
}

TEST(RTree, DeletingAMissingEntryChangesNothing) {
    TRTree t;
    InsertTwoClusters(t);
    std::string before = Dump(t, true);
    // Id 99 is not stored and 0 cannot be. The third call names a stored id, but its box misses
    // the branch that holds it, so the entry is not reached.
    EXPECT_TRUE(t.RTreeDeleteRect({0, 0, 2000, 2000}, 99, t.Root));
    EXPECT_TRUE(t.RTreeDeleteRect({0, 0, 2000, 2000}, 0, t.Root));
    EXPECT_TRUE(t.RTreeDeleteRect({500, 500, 600, 600}, 3, t.Root)); // present, but not below R
    EXPECT_EQ(Dump(t, true), before);
    EXPECT_EQ(t.nFre(), 0);
}

TEST(RTree, UnderfullLeafIsReinsertedAndTheRootCollapses) {
    TRTree t;
    InsertTwoClusters(t);
    PNode firstLeaf = t.Node(t.Root).Branch[0].child;
    // The far leaf drops from 6 entries to 5, below the minimum, so it is freed and its five go
    // into the near leaf: 7 + 5 = 12 just fits. The root is left with one child, which takes its
    // place.
    EXPECT_FALSE(t.RTreeDeleteRect({1000, 1000, 1010, 1010}, 10, t.Root));
    EXPECT_EQ(t.Root, firstLeaf);
    const TNode& root = t.Node(t.Root);
    EXPECT_EQ(root.level, 0);
    EXPECT_EQ(root.count, 12);
    EXPECT_EQ(t.nGet(), 3);
    EXPECT_EQ(t.nFre(), 2); // the far leaf and the old root
    EXPECT_EQ(Found(t, {0, 0, 2000, 2000}), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
}

TEST(RTree, FalseFromTheCallbackStopsOnlyThatLeaf) {
    TRTree t;
    InsertTwoClusters(t);
    std::vector<int32_t> seen;
    int32_t hits = t.RTreeSearch(t.Root, {0, 0, 2000, 2000}, [&seen](int32_t id) {
        seen.push_back(id);
        return false;
    });
    // One hit per leaf: the entry that returned false is still counted, its leaf is left, and the
    // search goes on in the next one.
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 8}));
    EXPECT_EQ(t.RTreeSearch(t.Root, {0, 0, 2000, 2000}), 13);
    EXPECT_EQ(t.RTreeSearch(t.Root, {11, 11, 999, 999}), 0);
    EXPECT_EQ(t.RTreeSearch(t.Root, {10, 10, 10, 10}), 7); // touching borders overlap
}

TEST(RTree, IdentifierZeroIsNeverStored) {
    TRTree t;
    // This is the same false as for an insert without a split, so the result does not tell a
    // caller that the entry was refused.
    EXPECT_FALSE(t.RTreeInsertRect({0, 0, 5, 5}, 0, t.Root));
    EXPECT_EQ(t.RTreeSearch(t.Root, {0, 0, 5, 5}), 0);
    EXPECT_EQ(t.Node(t.Root).count, 0);
}

TEST(RTree, SearchRectReportsIdentifiersAndBoxes) {
    TRTree t;
    InsertTwoClusters(t);
    std::vector<std::pair<int32_t, TLRect>> seen;
    // The result is 0 even though six boxes are reported, so it is no hit count. The query meets
    // them just at the corner (1000, 1000).
    EXPECT_EQ(t.RTreeSearchRect(t.Root, {990, 990, 1000, 1000},
                                [&seen](int32_t l, const TLRect& r) { seen.emplace_back(l, r); }),
              0);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].first, 8);
    EXPECT_TRUE(EqualLRect(seen[0].second, {1000, 1000, 1010, 1010}));
    EXPECT_EQ(t.RTreeSearchRect(t.Root, {0, 0, 2000, 2000}, nullptr), 0);
}

TEST(RTree, InitEmptiesTheTreeAndBadHandlesRaise) {
    TRTree t;
    InsertTwoClusters(t);
    t.Init();
    EXPECT_EQ(t.nGet(), 1);
    EXPECT_EQ(t.nFre(), 0);
    EXPECT_EQ(t.RTreeSearch(t.Root, {0, 0, 2000, 2000}), 0);
    // Init leaves a single leaf as root, so handle 7 names no node. The insert below raises
    // because its last argument of 1 does not fit a tree whose root is at level 0.
    EXPECT_THROW(t.RTreeSearch(7, {0, 0, 1, 1}), platform::Exception);
    EXPECT_THROW(t.RTreeInsertRect({0, 0, 1, 1}, 1, t.Root, 1), platform::Exception);
    PNode bad = 0;
    EXPECT_THROW(t.RTreeDeleteRect({0, 0, 1, 1}, 1, bad), platform::Exception);
}

TEST(RTree, PointTreeNearPoints) {
    const std::vector<TLPoint> pts{
        {100, 100}, // the centre
        {105, 100}, // exactly tol away
        {103, 104}, // 5 away
        {106, 100}, // one unit too far
        {104, 104}, // 5.66 rounds to 6
        {105, 101}, // 5.10 rounds to 5
        {100, 100}, // another point on the centre
        {96, 97},   // 5 away
    };
    // Both callbacks reach the tree through this optional, so they may run only after emplace has
    // finished.
    std::optional<TBlBodLTree_0> tree;
    tree.emplace(
        [&] {
            for (int32_t i = 0; i < static_cast<int32_t>(pts.size()); ++i)
                tree->RT().RTreeInsertRect({pts[i].X, pts[i].Y, pts[i].X, pts[i].Y}, i + 1, tree->RT().Root);
        },
        [&](int32_t index, TRtBodL& rec) {
            // The callback gets a 0-based index, while ids in the tree start at 1 because 0 is
            // never stored.
            rec.id = index + 1;
            rec.p1 = pts[index];
        });
    tree->Namaluj();
    // The centre is given by index 0, so it is id 1; it is left out of its own result, though id 7
    // at the same place counts. Distances are rounded before comparing: sqrt(26) = 5.10 passes as
    // 5, sqrt(32) = 5.66 fails as 6.
    EXPECT_EQ(tree->BlizkeBody(0, 5), 5);
    std::vector<int32_t> ids = tree->bli();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 6, 7, 8}));
    EXPECT_EQ(tree->BlizkeBody(3, 0), 0);

    // Ordered and grown, the box is 100..106 by 98..106, which brings in the points at x 100 and
    // 106 and still leaves out id 8 at x 96.
    EXPECT_EQ(tree->BodyInLRect({105, 105, 101, 99}), 7); // corners in any order, grown by 1
    ids = tree->bli();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
}
