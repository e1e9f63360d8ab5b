/*
 * Keeps rectangles in a height-balanced tree whose nodes sit in a pool and are named by 1-based
 * handles. Insertion descends to the branch that grows least and passes splits back up, where a
 * split root gets a new parent; deletion removes one leaf entry, then re-inserts the contents of
 * underfull nodes from the level they came from. A bulk load packs the tree bottom-up instead.
 * Splits work in one buffer and partition record held by the tree, so a split must finish before
 * the next one begins. The point tree at the end uses searches as a coarse filter and then tests
 * the positions fetched through its callback.
 */
#include "display/r_tree.h"

#include "platform/Exception.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

// X2 below X1 marks a rectangle as undefined; the Y values play no part in that test.
constexpr TLRect NullRect{1, 0, -1, 0};

bool IsUndefined(const TLRect& r) {
    return r.X2 < r.X1;
}

// The area of the circumscribed circle: it favours square covers over long thin ones.
double RectMeasure(const TLRect& r) {
    if (IsUndefined(r))
        return 0;
    // Halving is done in double because the width of two int32 coordinates can overflow int32. A
    // 10 by 10 square gives pi*50, about 157, while a 20 by 5 strip of equal area gives pi*106.25,
    // about 334. A flat line still has a measure above zero, whereas its plain area would be 0.
    double hx = (static_cast<double>(r.X2) - r.X1) / 2;
    double hy = (static_cast<double>(r.Y2) - r.Y1) / 2;
    return std::numbers::pi * (hx * hx + hy * hy);
}

// An undefined rectangle is the neutral element, so a cover can start from NullRect without
// pulling in its coordinates.
TLRect CombineRect(const TLRect& a, const TLRect& b) {
    if (IsUndefined(a))
        return b;
    if (IsUndefined(b))
        return a;
    return {std::min(a.X1, b.X1), std::min(a.Y1, b.Y1), std::max(a.X2, b.X2), std::max(a.Y2, b.Y2)};
}

int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The sums are made in 64 bits and clamped, so a box near the end of the coordinate range stops
// there instead of wrapping round: an X1 of INT32_MIN + 3 grown by 10 becomes INT32_MIN.
TLRect GrowLRect(const TLRect& r, int32_t d) {
    return {Saturate(int64_t{r.X1} - d), Saturate(int64_t{r.Y1} - d), Saturate(int64_t{r.X2} + d),
            Saturate(int64_t{r.Y2} + d)};
}

[[noreturn]] void RaiseBadNode() {
    throw platform::Exception("R-tree: not a node of this tree");
}

} // namespace

// ---- Nodes

void TRTree::Init() {
    // Handles from before this call lose their meaning, as numbering starts again. The free list
    // must go with the pool, or NewNode would hand out slots that no longer exist. The new root
    // gets handle 1.
    FNodes.clear();
    FFreeNodes.clear();
    FnGet = 0;
    FnFre = 0;
    Root = NewNode(0);
}

PNode TRTree::NewNode(int32_t level) {
    PNode n;
    if (FFreeNodes.empty()) {
        FNodes.emplace_back();
        // The size after the append is the 1-based handle of the new slot, which leaves 0 free to
        // mean no node.
        n = static_cast<PNode>(FNodes.size());
    } else {
        n = FFreeNodes.back();
        FFreeNodes.pop_back();
    }
    Nd(n) = TNode{};
    Nd(n).level = level;
    ++FnGet;
    return n;
}

void TRTree::FreeNode(PNode n) {
    // The reset also puts the level at -1, so insertion refuses a freed handle, either as the root
    // or as a subtree to hang in.
    Nd(n) = TNode{};
    FFreeNodes.push_back(n);
    ++FnFre;
}

const TNode& TRTree::Node(PNode n) const {
    if (!IsNode(n))
        RaiseBadNode();
    return Nd(n);
}

TLRect TRTree::NodeCover(PNode n) const {
    const TNode& nd = Nd(n);
    if (nd.count == 0)
        return {0, 0, 0, 0};
    TLRect r = nd.Branch[0].rect;
    for (int32_t i = 1; i < nd.count; ++i)
        r = CombineRect(r, nd.Branch[i].rect);
    return r;
}

// ---- Insertion

bool TRTree::RTreeInsertRect(const TLRect& R, int32_t Tid, PNode& Root, int32_t Level) {
    // Level may not exceed the root's height, since the descent stops where the node's level
    // equals Level.
    if (!IsNode(Root) || Level < 0 || Level > Nd(Root).level)
        RaiseBadNode();
    if (Level > 0 && (!IsNode(Tid) || Nd(Tid).level != Level - 1))
        RaiseBadNode();
    if (Tid == 0) // would be an empty branch
        return false;
    PNode newNode = 0;
    if (!InsertRect2(R, Tid, Root, newNode, Level))
        return false;
    // The old root keeps its handle and its half of the branches and becomes the first child. The
    // new root is one level higher, so the leaves all stay at equal depth.
    PNode newRoot = NewNode(Nd(Root).level + 1);
    TNode& nr = Nd(newRoot);
    nr.Branch[0] = {NodeCover(Root), Root};
    nr.Branch[1] = {NodeCover(newNode), newNode};
    nr.count = 2;
    // Root is the caller's variable and hides the member of that name; a caller that keeps its own
    // copy of the handle must take the new value.
    Root = newRoot;
    return true;
}

// Inserts below n; returns true when n split, with its new sibling in newNode.
bool TRTree::InsertRect2(const TLRect& R, int32_t Tid, PNode n, PNode& newNode, int32_t Level) {
    if (Nd(n).level == Level)
        return AddBranch({R, Tid}, n, newNode);
    int32_t i = PickBranch(R, n);
    PNode child = Nd(n).Branch[i].child;
    PNode split = 0;
    if (!InsertRect2(R, Tid, child, split, Level)) {
        // Without a split the child has just gained R, so widening the branch by R is enough and
        // saves a scan of the child.
        TLRect& r = Nd(n).Branch[i].rect;
        r = CombineRect(R, r);
        return false;
    }
    // A split moved some of the child's entries to the sibling, so its cover may have shrunk and
    // is computed afresh. The sibling then needs a branch here, which may split this node in turn.
    Nd(n).Branch[i].rect = NodeCover(child);
    return AddBranch({NodeCover(split), split}, n, newNode);
}

// The branch whose rectangle grows least, then the smaller one, then the first.
int32_t TRTree::PickBranch(const TLRect& R, PNode n) const {
    const TNode& nd = Nd(n);
    int32_t best = 0;
    double bestIncr = 0;
    double bestArea = 0;
    for (int32_t i = 0; i < nd.count; ++i) {
        double area = RectMeasure(nd.Branch[i].rect);
        double increase = RectMeasure(CombineRect(R, nd.Branch[i].rect)) - area;
        if (i == 0 || increase < bestIncr || (increase == bestIncr && area < bestArea)) {
            best = i;
            bestIncr = increase;
            bestArea = area;
        }
    }
    return best;
}

// A node takes up to 12 branches; the thirteenth makes it split, and the caller must then place
// newNode in the parent.
bool TRTree::AddBranch(const TBranch& b, PNode n, PNode& newNode) {
    TNode& nd = Nd(n);
    if (nd.count < NODECARD) {
        nd.Branch[nd.count++] = b;
        return false;
    }
    SplitNode(n, b, newNode);
    return true;
}

// ---- Loading at once

void TRTree::RTreeLoad(std::vector<TBranch> entries) {
    Init();
    std::erase_if(entries, [](const TBranch& b) { return b.child == 0; });
    for (int32_t level = 0; !entries.empty(); ++level) {
        // What fits into one node goes into the root made by Init, raised to the current level.
        // With 100 entries the first pass makes 9 leaves, and their 9 branches then fill a root at
        // level 1. With no entries the loop does not run and the root stays an empty leaf.
        if (entries.size() <= size_t(NODECARD)) {
            TNode& root = Nd(Root);
            root.level = level;
            root.count = static_cast<int32_t>(entries.size());
            std::copy(entries.begin(), entries.end(), root.Branch.begin());
            return;
        }
        entries = PackLevel(entries, level);
    }
}

// The items in nodes of the level, as the branches of the level above. Each slice, and each node of a
// slice, takes an even share, so that no node falls below the minimum fill.
std::vector<TBranch> TRTree::PackLevel(std::vector<TBranch>& items, int32_t level) {
    // Twice the centre, in 64 bits: the order is the same as for the centre, with no rounding and
    // no overflow.
    auto centre = [](const TLRect& r, bool y) { return y ? int64_t{r.Y1} + r.Y2 : int64_t{r.X1} + r.X2; };
    auto by = [&](bool y) {
        // The axis is captured by value because the comparator outlives the call of by that made
        // it.
        return [&centre, y](const TBranch& a, const TBranch& b) { return centre(a.rect, y) < centre(b.rect, y); };
    };
    const size_t n = items.size(), card = size_t(NODECARD);
    const size_t nodes = (n + card - 1) / card;
    const auto slices = size_t(std::ceil(std::sqrt(double(nodes))));
    std::sort(items.begin(), items.end(), by(false));
    std::vector<TBranch> up;
    up.reserve(nodes + slices);
    for (size_t s = 0; s < slices; ++s) {
        // Computing both bounds from n spreads the remainder and leaves no gap between slices. For
        // 25 items, 3 nodes are needed and 2 slices made, of 12 and 13 items; the first yields one
        // node of 12, the second two nodes of 6 and 7.
        const auto first = items.begin() + std::ptrdiff_t(n * s / slices);
        const auto last = items.begin() + std::ptrdiff_t(n * (s + 1) / slices);
        std::sort(first, last, by(true));
        const auto m = size_t(last - first), k = (m + card - 1) / card;
        for (size_t j = 0; j < k; ++j) {
            const PNode node = NewNode(level);
            TNode& nd = Nd(node);
            const auto a = first + std::ptrdiff_t(m * j / k), b = first + std::ptrdiff_t(m * (j + 1) / k);
            // The count must be set before NodeCover, which reads just the used branches.
            nd.count = static_cast<int32_t>(b - a);
            std::copy(a, b, nd.Branch.begin());
            up.push_back({NodeCover(node), node});
        }
    }
    return up;
}

// ---- Splitting

void TRTree::SplitNode(PNode n, const TBranch& b, PNode& nn) {
    // The level is read first because GetBranches resets the node, level included. It has to be
    // put back before the node is used again.
    int32_t level = Nd(n).level;
    GetBranches(n, b);
    int32_t minfill = level > 0 ? MinNodeFill : MinLeafFill;
    if (FMetodaL)
        MethodLinear(minfill);
    else
        MethodQuadratic(minfill);
    nn = NewNode(level);
    Nd(n).level = level;
    LoadNodes(n, nn);
}

// Moves the full node's branches and the new one into the split buffer and empties the node.
void TRTree::GetBranches(PNode n, const TBranch& b) {
    TNode& nd = Nd(n);
    // This copies the whole branch array, so the node must be full; the extra slot at the end
    // takes the new branch.
    std::copy(nd.Branch.begin(), nd.Branch.end(), BranchBuf.begin());
    BranchBuf[NODECARD] = b;
    BranchCount = NODECARD + 1;
    CoverSplit = BranchBuf[0].rect;
    for (int32_t i = 1; i < BranchCount; ++i)
        CoverSplit = CombineRect(CoverSplit, BranchBuf[i].rect);
    CoverSplitArea = RectMeasure(CoverSplit);
    nd = TNode{};
}

void TRTree::InitPVars(int32_t minfill) {
    TPartitionVars& p = PartitionVars;
    p.total = BranchCount;
    p.minfill = minfill;
    p.count = {0, 0};
    p.partition.fill(-1);
    p.taken.fill(false);
    p.cover = {NullRect, NullRect};
    p.area = {0, 0};
}

// Must be called once per entry, as it counts the entry and widens the group's cover. The first
// entry of a group sets the cover outright.
void TRTree::Classify(int32_t i, int32_t group) {
    TPartitionVars& p = PartitionVars;
    p.partition[i] = group;
    p.taken[i] = true;
    p.cover[group] = p.count[group] == 0 ? BranchBuf[i].rect : CombineRect(BranchBuf[i].rect, p.cover[group]);
    p.area[group] = RectMeasure(p.cover[group]);
    ++p.count[group];
}

// The pair that would waste the most area together.
void TRTree::PickSeedsQuadratic() {
    std::array<double, RTreeMaxCard + 1> area{};
    for (int32_t i = 0; i < BranchCount; ++i)
        area[i] = RectMeasure(BranchBuf[i].rect);
    // Waste can be negative when rectangles overlap, so the start lies at the low end of the range
    // instead of at 0. The seeds begin as two different entries, so the groups get distinct ones
    // even if no pair compares greater.
    double worst = -CoverSplitArea - 1;
    int32_t seed0 = 0;
    int32_t seed1 = 1;
    for (int32_t i = 0; i < BranchCount - 1; ++i)
        for (int32_t j = i + 1; j < BranchCount; ++j) {
            double waste = RectMeasure(CombineRect(BranchBuf[i].rect, BranchBuf[j].rect)) - area[i] - area[j];
            if (waste > worst) {
                worst = waste;
                seed0 = i;
                seed1 = j;
            }
        }
    Classify(seed0, 0);
    Classify(seed1, 1);
}

void TRTree::MethodQuadratic(int32_t minfill) {
    InitPVars(minfill);
    PickSeedsQuadratic();
    TPartitionVars& p = PartitionVars;
    // The largest size a group may reach while the other can still get its minimum: of 13 entries
    // with a minimum of 6, the limit is 7.
    int32_t limit = p.total - p.minfill;
    while (p.count[0] + p.count[1] < p.total && p.count[0] < limit && p.count[1] < limit) {
        double biggestDiff = -1;
        int32_t chosen = 0;
        int32_t betterGroup = 0;
        for (int32_t i = 0; i < p.total; ++i) {
            if (p.taken[i])
                continue;
            const TLRect& r = BranchBuf[i].rect;
            double growth0 = RectMeasure(CombineRect(r, p.cover[0])) - p.area[0];
            double growth1 = RectMeasure(CombineRect(r, p.cover[1])) - p.area[1];
            // The entry with the strongest preference for one group is placed first, since a late
            // choice would cost it most. If growth is 50 in group 0 and 20 in group 1, diff is
            // -30, which becomes group 1 with a preference of 30. Equal preferences go to the
            // group with fewer entries.
            double diff = growth1 - growth0;
            int32_t group = 0;
            if (diff < 0) {
                group = 1;
                diff = -diff;
            }
            if (diff > biggestDiff) {
                biggestDiff = diff;
                chosen = i;
                betterGroup = group;
            } else if (diff == biggestDiff && p.count[group] < p.count[betterGroup]) {
                chosen = i;
                betterGroup = group;
            }
        }
        Classify(chosen, betterGroup);
    }
    // One group is full enough: the rest goes to the other.
    if (p.count[0] + p.count[1] < p.total) {
        int32_t group = p.count[0] >= limit ? 1 : 0;
        for (int32_t i = 0; i < p.total; ++i)
            if (!p.taken[i])
                Classify(i, group);
    }
}

// The two entries farthest apart along the axis of the greater normalised separation.
void TRTree::PickSeedsLinear() {
    struct TAxis {
        int32_t leastUpper = 0;
        int32_t greatestLower = 0;
        double separation = 0;
    };
    auto axis = [this](auto lower, auto upper) {
        TAxis a;
        // Finds the entry that starts last and the one that ends first on this axis. For spans 0
        // to 2 and 8 to 10 in a cover from 0 to 10, the separation is (8 - 2) / 10 = 0.6; it is
        // negative when the two overlap.
        for (int32_t i = 1; i < BranchCount; ++i) {
            if (lower(BranchBuf[i].rect) > lower(BranchBuf[a.greatestLower].rect))
                a.greatestLower = i;
            if (upper(BranchBuf[i].rect) < upper(BranchBuf[a.leastUpper].rect))
                a.leastUpper = i;
        }
        double width = static_cast<double>(upper(CoverSplit)) - lower(CoverSplit);
        // Entries with no extent along the axis would otherwise cause a division by zero.
        double w = width == 0 ? 1 : width;
        a.separation = (static_cast<double>(lower(BranchBuf[a.greatestLower].rect)) -
                        upper(BranchBuf[a.leastUpper].rect)) /
                       w;
        return a;
    };
    TAxis x = axis([](const TLRect& r) { return r.X1; }, [](const TLRect& r) { return r.X2; });
    TAxis y = axis([](const TLRect& r) { return r.Y1; }, [](const TLRect& r) { return r.Y2; });
    const TAxis& best = y.separation > x.separation ? y : x;
    // One entry can be both extremes, as when all rectangles are equal. No seed is set then, and
    // MethodLinear starts with two empty groups.
    if (best.leastUpper != best.greatestLower) {
        Classify(best.leastUpper, 0);
        Classify(best.greatestLower, 1);
    }
}

void TRTree::MethodLinear(int32_t minfill) {
    InitPVars(minfill);
    PickSeedsLinear();
    TPartitionVars& p = PartitionVars;
    int32_t limit = p.total - p.minfill;
    for (int32_t i = 0; i < p.total; ++i) {
        if (p.taken[i])
            continue;
        // A group at the limit takes no more, so the remaining entries bring the other up to its
        // minimum: at 7 of 13, the other ends with 6.
        if (p.count[0] >= limit) {
            Classify(i, 1);
            continue;
        }
        if (p.count[1] >= limit) {
            Classify(i, 0);
            continue;
        }
        std::array<double, 2> increase{};
        for (int32_t g = 0; g < 2; ++g) {
            TLRect cover = p.count[g] > 0 ? CombineRect(BranchBuf[i].rect, p.cover[g]) : BranchBuf[i].rect;
            increase[g] = RectMeasure(cover) - p.area[g];
        }
        int32_t group;
        // Ties in growth fall to the smaller cover, then to the group with fewer entries; a full
        // tie goes to group 1.
        if (increase[0] != increase[1])
            group = increase[0] < increase[1] ? 0 : 1;
        else if (p.area[0] != p.area[1])
            group = p.area[0] < p.area[1] ? 0 : 1;
        else
            group = p.count[0] < p.count[1] ? 0 : 1;
        Classify(i, group);
    }
}

void TRTree::LoadNodes(PNode n, PNode nn) {
    for (int32_t i = 0; i < BranchCount; ++i) {
        // Both nodes must arrive empty, as their counts grow from 0 here, and the entries must all
        // have been classified.
        TNode& target = Nd(PartitionVars.partition[i] == 0 ? n : nn);
        target.Branch[target.count++] = BranchBuf[i];
    }
}

// ---- Deletion

bool TRTree::RTreeDeleteRect(const TLRect& R, int32_t Tid, PNode& Nn) {
    if (!IsNode(Nn))
        RaiseBadNode();
    std::vector<PNode> reInsert;
    // When nothing was found, no node has been changed and there is nothing to re-insert.
    if (DeleteRect2(R, Tid, Nn, reInsert))
        return true;
    // The most recently eliminated node first.
    while (!reInsert.empty()) {
        PNode e = reInsert.back();
        reInsert.pop_back();
        const TNode& nd = Nd(e);
        // The branches go back in at the level of their old node, so whole subtrees keep their
        // height. The node is freed after the loop; freed earlier, its slot could be reused by a
        // split while it is still being read.
        for (int32_t i = 0; i < nd.count; ++i)
            RTreeInsertRect(nd.Branch[i].rect, nd.Branch[i].child, Nn, nd.level);
        FreeNode(e);
    }
    // The root is shortened last, because re-insertion may need its full height. If a root holds
    // leaves of 6 and 5 after a removal, the leaf of 5 is dissolved into the other, which then has
    // 11, and that leaf becomes the root.
    if (Nd(Nn).count == 1 && Nd(Nn).level > 0) {
        PNode child = Nd(Nn).Branch[0].child;
        FreeNode(Nn);
        Nn = child;
    }
    return false;
}

bool TRTree::DeleteRect2(const TLRect& R, int32_t Tid, PNode n, std::vector<PNode>& reInsert) {
    TNode& nd = Nd(n);
    if (nd.level == 0) {
        // In a leaf the identifier alone decides and R is not compared. The first match is
        // removed, so a duplicate identifier needs another call.
        for (int32_t i = 0; i < nd.count; ++i)
            if (nd.Branch[i].child == Tid) {
                DisconnectBranch(n, i);
                return false;
            }
        return true;
    }
    for (int32_t i = 0; i < nd.count; ++i) {
        if (!LRectsOverlap(R, nd.Branch[i].rect))
            continue;
        PNode child = nd.Branch[i].child;
        // Overlapping branches may hide the entry in more than one subtree, so a miss moves on to
        // the next branch.
        if (!DeleteRect2(R, Tid, child, reInsert)) {
            if (Nd(child).count >= MinNodeFill) {
                nd.Branch[i].rect = NodeCover(child);
            } else {
                // The node is taken out of its parent but not freed, as its entries are still
                // needed. Deeper nodes are pushed first because the recursion unwinds upwards.
                // Returning straight after keeps the loop from running on over shifted branches.
                reInsert.push_back(child);
                DisconnectBranch(n, i);
            }
            return false;
        }
    }
    return true;
}

void TRTree::DisconnectBranch(PNode n, int32_t i) {
    TNode& nd = Nd(n);
    // Closes the gap while keeping the order, as the used branches must stay packed at the front.
    std::copy(nd.Branch.begin() + i + 1, nd.Branch.begin() + nd.count, nd.Branch.begin() + i);
    nd.Branch[--nd.count] = TBranch{};
}

// ---- Searching

int32_t TRTree::RTreeSearch(PNode N, const TLRect& R, const TSearchHitCallback& shcb) const {
    if (!IsNode(N))
        RaiseBadNode();
    return SearchNode(N, R, shcb);
}

int32_t TRTree::SearchNode(PNode n, const TLRect& R, const TSearchHitCallback& shcb) const {
    const TNode& nd = Nd(n);
    int32_t hits = 0;
    if (nd.level > 0) {
        for (int32_t i = 0; i < nd.count; ++i)
            if (LRectsOverlap(R, nd.Branch[i].rect))
                hits += SearchNode(nd.Branch[i].child, R, shcb);
        return hits;
    }
    for (int32_t i = 0; i < nd.count; ++i)
        if (LRectsOverlap(R, nd.Branch[i].rect)) {
            // The hit is counted before the callback is asked, so the entry that ends the scan is
            // included. The break leaves this leaf alone; the callers above go on to the other
            // overlapping leaves.
            ++hits;
            if (shcb && !shcb(nd.Branch[i].child))
                break;
        }
    return hits;
}

int32_t TRTree::RTreeSearchRect(PNode N, const TLRect& R, const TSearchHitRectCallback& shcb) const {
    if (!IsNode(N))
        RaiseBadNode();
    // No count is kept here, so without a callback the walk would have no effect.
    if (shcb)
        SearchRectNode(N, R, shcb);
    return 0;
}

void TRTree::SearchRectNode(PNode n, const TLRect& R, const TSearchHitRectCallback& shcb) const {
    const TNode& nd = Nd(n);
    for (int32_t i = 0; i < nd.count; ++i) {
        const TBranch& b = nd.Branch[i];
        if (!LRectsOverlap(R, b.rect))
            continue;
        if (nd.level > 0)
            SearchRectNode(b.child, R, shcb);
        else
            shcb(b.child, b.rect);
    }
}

// ---- Dump

void TRTree::PisPrn(bool crlf, const std::string& S) const {
    if (PisPrnR)
        PisPrnR(crlf, S);
}

void TRTree::RTreePrintNode(PNode n, int32_t depth, bool All) const {
    using platform::Format;
    const TNode& nd = Node(n);
    // A negative depth is treated as 0, since the cast to size_t would turn it into a huge length.
    std::string indent(static_cast<size_t>(std::max(depth, 0)) * 4, ' ');
    const char* kind = nd.level == 0 ? " LEAF" : nd.level > 0 ? " NONLEAF" : " TYPE=?";
    PisPrn(true, indent + "node" + kind +
                     Format("  level=%d  count=%d  address=%d", {nd.level, nd.count, static_cast<int>(n)}));
    for (int32_t i = 0; i < nd.count; ++i) {
        const TBranch& b = nd.Branch[i];
        if (nd.level > 0) {
            PisPrn(true, indent + Format("branch %d (%d)", {i, Nd(b.child).count}));
            const TLRect& r = b.rect;
            PisPrn(true, indent + "    " +
                             Format("(rect:[ %0.1f;%0.1f) (%0.1f;%0.1f) ]",
                                    {double(r.X1), double(r.Y1), double(r.X2), double(r.Y2)}));
            RTreePrintNode(b.child, depth + 1, All);
        } else if (All) {
            PisPrn(true, indent + Format("  %d: data = %d", {i, b.child}));
        }
    }
}

// ---- Point tree

TBlBodLTree_0::TBlBodLTree_0(std::function<void()> Maluj, TGetTRtBodL Get)
    : FMaluj(std::move(Maluj)), FGet(std::move(Get)) {}

int32_t TBlBodLTree_0::BlizkeBody(int32_t k, int32_t tol) {
    phlb = TRtBodL{};
    FGet(k, phlb);
    // The square box is a first filter; the distance test below cuts off its corners. With tol 5,
    // an offset of (3, 4) gives 5 and is listed, (2, 5) gives 5.39, rounds to 5 and is listed,
    // while (4, 4) gives 5.66, rounds to 6 and is left out.
    search_rect = GrowLRect({phlb.p1.X, phlb.p1.Y, phlb.p1.X, phlb.p1.Y}, tol);
    Ftol = tol;
    Fbli.clear();
    FRT.RTreeSearch(FRT.Root, search_rect, [this](int32_t id) {
        whlb = TRtBodL{};
        // Tree identifiers are index + 1, since 0 would mean an empty branch, while the callback
        // wants the index. The list keeps the tree identifiers.
        FGet(id - 1, whlb);
        double dx = static_cast<double>(whlb.p1.X) - phlb.p1.X;
        double dy = static_cast<double>(whlb.p1.Y) - phlb.p1.Y;
        // The centre is left out by its record's id, not its position, so another point at the
        // same place is listed.
        if (whlb.id != phlb.id && std::nearbyint(std::hypot(dx, dy)) <= Ftol)
            Fbli.push_back(id);
        return true;
    });
    return static_cast<int32_t>(Fbli.size());
}

int32_t TBlBodLTree_0::BodyInLRect(const TLRect& L) {
    // The corners are put in order on a copy, as the caller's box is const.
    TLRect r = L;
    NormLRect(r);
    search_rect = GrowLRect(r, 1);
    Fbli.clear();
    FRT.RTreeSearch(FRT.Root, search_rect, [this](int32_t id) {
        whlb = TRtBodL{};
        FGet(id - 1, whlb);
        // The position in the record decides, not the rectangle in the tree. The list is shared
        // with BlizkeBody, so either query replaces the result of the last.
        if (LPointInLRect(whlb.p1, search_rect))
            Fbli.push_back(id);
        return true;
    });
    return static_cast<int32_t>(Fbli.size());
}

// Neither query calls this, so the tree must have been filled through RT beforehand.
void TBlBodLTree_0::Namaluj() {
    if (FMaluj)
        FMaluj();
}

} // namespace tarvo
