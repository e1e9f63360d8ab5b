/*
 * Runs a B-tree of fixed-size records against std::set through 100000 random insertions and as
 * many deletions, then checks that a stored record comes back whole. CheckPages visits the entire
 * tree, so CheckTree runs it at every thousandth step, while CheckAround looks only at the pages
 * near one key and runs after each change. Walk confirms the key order once the tree is full.
 */
#include "formats/gre/dBTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>
#include <set>
#include <vector>

namespace tarvo {
namespace {

// A 12-byte key compared on id; b1 and b2 ride along.
struct Key {
    int32_t id, b1, b2;
};
static_assert(sizeof(Key) == 12);

CompareType ById(const void* a, const void* b) {
    // Two comparisons instead of a subtraction, which could overflow for ids far apart.
    const int32_t x = static_cast<const Key*>(a)->id, y = static_cast<const Key*>(b)->id;
    return x < y ? -1 : x > y ? 1 : 0;
}

// The keys below p when every page holds n to 2n items (the root 1 to 2n) and every leaf lies at one
// depth, else -1.
int32_t CheckPages(const tBTree& t, pBtPage p, bool root, int32_t depth, int32_t& leafDepth) {
    // A null child marks the level below a leaf. The first one met fixes leafDepth, which must
    // start at -1, and each later one must lie at the same depth.
    if (p == nullptr) {
        if (leafDepth < 0)
            leafDepth = depth;
        return depth == leafDepth ? 0 : -1;
    }
    if (p->Count > t.MaxCout || p->Count < (root ? 1 : t.HalfCount))
        return -1;
    int32_t keys = p->Count;
    // A page of Count keys has Count + 1 children: number 0 is LeftPG, number i is NextPG of
    // record i, counted from 1.
    for (int32_t i = 0; i <= p->Count; ++i) {
        const int32_t below = CheckPages(t, i == 0 ? p->LeftPG : t.BtRecPtr(p, i)->NextPG, false, depth + 1, leafDepth);
        if (below < 0)
            return -1;
        keys += below;
    }
    return keys;
}

void CheckTree(const tBTree& t, size_t expected) {
    int32_t leafDepth = -1;
    // An empty tree passes with 0 keys. A failed ASSERT here leaves only this helper, not the
    // calling test.
    ASSERT_EQ(CheckPages(t, t.BtRoot, true, 0, leafDepth), int32_t(expected));
}

bool CountFits(const tBTree& t, pBtPage p, bool root) {
    return p == nullptr || (p->Count <= t.MaxCout && p->Count >= (root ? 1 : t.HalfCount));
}

pBtPage Child(const tBTree& t, pBtPage p, int32_t i) {
    return i == 0 ? p->LeftPG : t.BtRecPtr(p, i)->NextPG;
}

// The pages an operation on id can have changed: the pages of its search path with all their children,
// and where id (or the key that took its place) sits in an inner page, the edges of the subtrees on
// both sides of it.
bool CheckAround(const tBTree& t, pBtPage p, int32_t id, bool root, int32_t edge = 0) {
    for (; p != nullptr; root = false) {
        if (!CountFits(t, p, root))
            return false;
        for (int32_t i = 0; i <= p->Count; ++i)
            if (!CountFits(t, Child(t, p, i), false))
                return false;
        if (edge != 0) {
            p = Child(t, p, edge < 0 ? 0 : p->Count);
            continue;
        }
        int32_t below = 0;
        while (below < p->Count && static_cast<const Key*>(t.BtKeyPtr(p, below + 1))->id < id)
            ++below;
        // The neighbours in order of a key in an inner page are the last key of the subtree before
        // it and the first key of the one after it, so one descent keeps right and the other left.
        if (below < p->Count && static_cast<const Key*>(t.BtKeyPtr(p, below + 1))->id == id)
            return CheckAround(t, Child(t, p, below), id, false, 1) &&
                   CheckAround(t, Child(t, p, below + 1), id, false, -1);
        p = Child(t, p, below);
    }
    return true;
}

// The keys in order of an in-order walk.
void Walk(const tBTree& t, pBtPage p, std::vector<int32_t>& out) {
    if (p == nullptr)
        return;
    Walk(t, p->LeftPG, out);
    for (int32_t i = 1; i <= p->Count; ++i) {
        out.push_back(static_cast<const Key*>(t.BtKeyPtr(p, i))->id);
        Walk(t, t.BtRecPtr(p, i)->NextPG, out);
    }
}

TEST(dBTree, RandomInsertionsAndDeletionsKeepThePagesAndAgreeWithASet) {
    constexpr int32_t N = 100000;
    tBTree t(sizeof(Key), 22, ById);
    std::set<int32_t> ref;
    std::vector<int32_t> ids(N);
    std::iota(ids.begin(), ids.end(), 0);
    std::mt19937 rng(146);
    std::shuffle(ids.begin(), ids.end(), rng);

    const auto agree = [&](int32_t id) {
        Key k{id, 0, 0};
        // FindKey fills k from the stored record: b1 goes in as 0 and must come back as three
        // times the id.
        ASSERT_EQ(t.FindKey(&k), ref.count(id) == 1) << id;
        if (ref.count(id)) {
            ASSERT_EQ(k.b1, id * 3);
        }
    };
    for (int32_t i = 0; i < N; ++i) {
        Key k{ids[size_t(i)], ids[size_t(i)] * 3, -1};
        // Starts true so that AddKey has to clear it for a new key.
        bool stary = true;
        t.AddKey(&k, stary);
        ASSERT_FALSE(stary);
        ref.insert(k.id);
        ASSERT_TRUE(CheckAround(t, t.BtRoot, k.id, true)) << "after adding " << k.id;
        if (i % 1000 == 0)
            CheckTree(t, ref.size());
        agree(k.id);
        // An id drawn from the whole range also asks for keys that are not in the tree.
        agree(int32_t(rng() % N));
    }
    std::vector<int32_t> order;
    Walk(t, t.BtRoot, order);
    ASSERT_TRUE(std::is_sorted(order.begin(), order.end()));

    std::shuffle(ids.begin(), ids.end(), rng);
    for (int32_t i = 0; i < N; ++i) {
        Key k{ids[size_t(i)], 0, 0};
        ASSERT_TRUE(t.DelKey(&k));
        ASSERT_FALSE(t.DelKey(&k));
        ref.erase(k.id);
        // The key is already out of ref, so lower_bound gives the next larger one and the element
        // before it is the nearest smaller key. That key may have moved up into the deleted one's
        // place, so its surroundings are checked too; with no smaller key left this is skipped.
        const auto next = ref.lower_bound(k.id);
        ASSERT_TRUE(CheckAround(t, t.BtRoot, k.id, true)) << "after deleting " << k.id;
        if (next != ref.begin()) {
            ASSERT_TRUE(CheckAround(t, t.BtRoot, *std::prev(next), true)) << "after deleting " << k.id;
        }
        if (i % 1000 == 0)
            CheckTree(t, ref.size());
        agree(k.id);
        agree(int32_t(rng() % N));
    }
    EXPECT_EQ(t.BtRoot, nullptr);
    EXPECT_EQ(t.PGCount(), 0);
}

TEST(dBTree, AStoredKeyComesBackWithItsCarriedBytes) {
    tBTree t(sizeof(Key), 2, ById);
    EXPECT_EQ(t.PGCount(), 0);
    Key none{5, 0, 0};
    EXPECT_FALSE(t.FindKey(&none));
    EXPECT_FALSE(t.DelKey(&none));

    bool stary = true;
    // Each key is built in the same storage, so the tree has to copy the bytes: looking up 3 later
    // gives 300 although 2 was written here last.
    for (int32_t id : {5, 1, 9, 3, 7, 2})
        t.AddKey(new (&none) Key{id, id * 10, id * 100}, stary);
    EXPECT_GT(t.PGCount(), 1);

    Key again{9, -1, -1};
    // Adding an id that is present reports it through stary and overwrites the argument with the
    // stored record, so both -1 values are replaced.
    t.AddKey(&again, stary);
    EXPECT_TRUE(stary);
    EXPECT_EQ(again.b1, 90);
    EXPECT_EQ(again.b2, 900);
    Key found{3, 0, 0};
    EXPECT_TRUE(t.FindKey(&found));
    EXPECT_EQ(found.b2, 300);
    CheckTree(t, 6);
}

} // namespace
} // namespace tarvo
