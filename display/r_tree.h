// R-tree over integer rectangles, each entry with a non-zero identifier of the caller, and a point
// tree over it that lists the points near a point or inside a box.
#pragma once

#include "foundation/SIGLIB.h" // TLRect, TLPoint

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

// Handle of a node in its tree's pool; 0 is no node.
using PNode = int32_t;

struct TBranch {
    TLRect rect;
    int32_t child = 0; // the child node in an internal node, the entry's identifier in a leaf; 0 empty
};

constexpr int32_t RTreeMaxCard = 12;

// Used branches are packed at the start of Branch.
struct TNode {
    int32_t count = 0;
    int32_t level = -1; // 0 leaf, height above the leaves for an internal node, -1 while rebuilt
    std::array<TBranch, RTreeMaxCard> Branch{};
};

// Work record of a split: the group of each entry of the split buffer and the two groups' covers.
struct TPartitionVars {
    std::array<int32_t, RTreeMaxCard + 1> partition{};
    int32_t total = 0;
    int32_t minfill = 0;
    std::array<bool, RTreeMaxCard + 1> taken{};
    std::array<int32_t, 2> count{};
    std::array<TLRect, 2> cover{};
    std::array<double, 2> area{};
};

using TPisPrnR = std::function<void(bool crlf, const std::string& S)>;
// Answers false to end the scan of the current leaf.
using TSearchHitCallback = std::function<bool(int32_t id)>;
using TSearchHitRectCallback = std::function<void(int32_t l, const TLRect& R)>;

// Nodes live in the tree's own pool and keep their place until Init, so a handle stays valid while
// its node is in use. A search callback must not change the tree it searches.
class TRTree {
public:
    static constexpr int32_t NODECARD = RTreeMaxCard;
    static constexpr int32_t LEAFCARD = RTreeMaxCard;
    static constexpr int32_t MinNodeFill = 6;
    static constexpr int32_t MinLeafFill = 6;

    TRTree() { Init(); }
    TRTree(const TRTree&) = delete;
    TRTree& operator=(const TRTree&) = delete;

    // Frees every node, resets the counters and makes an empty leaf the root.
    void Init();

    // Split method: false quadratic (the default), true linear.
    bool MetodaL() const { return FMetodaL; }
    void SetMetodaL(bool Value) { FMetodaL = Value; }

    // Inserts (R, Tid) at Level: 0 for data entries, where Tid 0 is ignored; above 0 Tid is a node of
    // this tree one level lower. Returns true when the root split and Root became a new node.
    bool RTreeInsertRect(const TLRect& R, int32_t Tid, PNode& Root, int32_t Level = 0);
    // Builds the tree anew over the leaf entries at once (entries with identifier 0 are left out): the
    // entries are packed into full nodes by their centres, in vertical slices and along each slice, and
    // the nodes of each level likewise into the level above. Much faster than inserting them one by
    // one, with nodes that overlap less; the tree then takes inserts and deletions as before.
    void RTreeLoad(std::vector<TBranch> entries);
    // Removes the leaf entry Tid, looking only below branches that overlap R. Returns true when no such
    // entry exists. Underfull nodes are re-inserted and a root with one child is replaced by it.
    bool RTreeDeleteRect(const TLRect& R, int32_t Tid, PNode& Nn);
    // Number of leaf entries below N overlapping R; shcb, when set, is called with each of them.
    int32_t RTreeSearch(PNode N, const TLRect& R, const TSearchHitCallback& shcb = {}) const;
    // Calls shcb with the identifier and rectangle of every overlapping leaf entry; always 0.
    int32_t RTreeSearchRect(PNode N, const TLRect& R, const TSearchHitRectCallback& shcb) const;
    // Writes the subtree as text through PisPrn, one line per call; leaf entries only when All is set.
    void RTreePrintNode(PNode n, int32_t depth, bool All) const;
    void PisPrn(bool crlf, const std::string& S) const;

    const TNode& Node(PNode n) const;
    int32_t nGet() const { return FnGet; }
    int32_t nFre() const { return FnFre; }

    PNode Root = 0;
    TPisPrnR PisPrnR;

private:
    TNode& Nd(PNode n) { return FNodes[static_cast<size_t>(n) - 1]; }
    const TNode& Nd(PNode n) const { return FNodes[static_cast<size_t>(n) - 1]; }
    bool IsNode(PNode n) const { return n > 0 && static_cast<size_t>(n) <= FNodes.size(); }
    PNode NewNode(int32_t level);
    void FreeNode(PNode n);
    TLRect NodeCover(PNode n) const;

    bool InsertRect2(const TLRect& R, int32_t Tid, PNode n, PNode& newNode, int32_t Level);
    int32_t PickBranch(const TLRect& R, PNode n) const;
    bool AddBranch(const TBranch& b, PNode n, PNode& newNode);
    void SplitNode(PNode n, const TBranch& b, PNode& nn);
    void GetBranches(PNode n, const TBranch& b);
    void InitPVars(int32_t minfill);
    void Classify(int32_t i, int32_t group);
    void PickSeedsQuadratic();
    void MethodQuadratic(int32_t minfill);
    void PickSeedsLinear();
    void MethodLinear(int32_t minfill);
    void LoadNodes(PNode n, PNode nn);
    std::vector<TBranch> PackLevel(std::vector<TBranch>& items, int32_t level);

    int32_t SearchNode(PNode n, const TLRect& R, const TSearchHitCallback& shcb) const;
    void SearchRectNode(PNode n, const TLRect& R, const TSearchHitRectCallback& shcb) const;
    bool DeleteRect2(const TLRect& R, int32_t Tid, PNode n, std::vector<PNode>& reInsert);
    void DisconnectBranch(PNode n, int32_t i);

    bool FMetodaL = false;
    std::deque<TNode> FNodes; // the pool: a deque keeps nodes in place as it grows
    std::vector<PNode> FFreeNodes;
    int32_t FnGet = 0;
    int32_t FnFre = 0;

    TPartitionVars PartitionVars;
    std::array<TBranch, RTreeMaxCard + 1> BranchBuf{};
    int32_t BranchCount = 0;
    TLRect CoverSplit;
    double CoverSplitArea = 0;
};

#pragma pack(push, 1)
// Head of a point record of the point tree: the point's tree identifier and stored position.
struct TRtBodL {
    int32_t id = 0;
    TLPoint p1;
};
#pragma pack(pop)
static_assert(sizeof(TRtBodL) == 12);

// Fills the record of the point with the 0-based Index.
using TGetTRtBodL = std::function<void(int32_t Index, TRtBodL& Rec)>;

// Points are entered by the paint event into RT as one-point rectangles with identifier index + 1.
class TBlBodLTree_0 {
public:
    TBlBodLTree_0(std::function<void()> Maluj, TGetTRtBodL Get);

    TRTree& RT() { return FRT; }
    // Lists in bli the other points whose distance from point k, rounded, is at most tol.
    int32_t BlizkeBody(int32_t k, int32_t tol);
    // Lists in bli the points inside L grown by 1.
    int32_t BodyInLRect(const TLRect& L);
    void Namaluj();
    const std::vector<int32_t>& bli() const { return Fbli; }

private:
    TLRect search_rect;
    TRTree FRT;
    std::function<void()> FMaluj;
    TGetTRtBodL FGet;
    int32_t Ftol = 0;
    TRtBodL whlb; // the hit being tested
    TRtBodL phlb; // the centre point
    std::vector<int32_t> Fbli;
};

} // namespace tarvo
