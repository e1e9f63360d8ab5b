/*
 * Keeps numbers of two kinds in a three-level tree of sorted record tables and maps each to a
 * record index. An entry starts with a 4-byte payload: a child handle in the two upper levels, the
 * record index in a leaf. Searches fill a path of three nodes and entry indexes; Go copies it into
 * the node cursors, and Position or a step of one gives the running index. Each node counts the
 * numbers below it, so that an index can be turned into a path without visiting every leaf. Every
 * insertion or removal must update these counters and the cached sums along its path, and an
 * emptied child goes with its entry. The two public classes at the end only pick the number type
 * and the version to search for.
 */
#include "foundation/DMemRec_CbTree.h"

#include "foundation/DStream.h"
#include "platform/Exception.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace tarvo {

namespace {

constexpr int32_t KeyOffset = 4;    // the level's key after the payload
constexpr int32_t SecondOffset = 8; // the second key of a 12-digit leaf, Kup on a 15-digit root
// The empty range is inverted, so the first Widen with a key between these two values sets both
// bounds: key 12 gives min(65535, 12) and max(-9, 12), both 12.
constexpr int32_t EmptyMinKey = 65535;
constexpr int32_t EmptyMaxKey = -9;

// Growth Delta of the nodes by level: the root, sketch nodes, leaves.
int32_t NodeDelta(int32_t level) {
    return level == 1 ? 1 : level == 2 ? 8 : 32;
}

} // namespace

// Nodes

TMemCbX_::TMemCbX_(int32_t level, TMemCbX_* own, uint16_t aLen, const TSortComp& aComp)
    : TMemIdx(aLen, NodeDelta(level), aComp), FLevel(level), FOwn(own) {}

TMemCbX_::~TMemCbX_() = default;

// Reads four bytes straight from the block: i and offset are not checked, so callers must stay
// below Count and within LenRec. The product is taken in 64 bits so that a large table cannot
// overflow it.
int32_t TMemCbX_::EntryField(int32_t i, int32_t offset) {
    return LoadFrom<int32_t>(Memory() + int64_t{i} * LenRec(), static_cast<size_t>(offset));
}

// A leaf's payload is a record index and must never be used as a handle, hence the level test. A
// negative payload becomes a huge unsigned number and fails the range test; a released slot fails
// the last one.
TMemCbX_* TMemCbX_::ChildAt(int32_t i) {
    const auto handle = static_cast<uint32_t>(EntryField(i, 0));
    if (FLevel == 3 || handle >= FChildren.size() || !FChildren[handle])
        throw platform::ERangeError();
    return FChildren[handle].get();
}

// The handle is the child's slot in FChildren and stays the same while entries are sorted,
// inserted or deleted around it. The slot released last is reused first: with three slots and slot
// 1 free the new child gets 1, with none free it gets 3.
uint32_t TMemCbX_::Adopt(std::unique_ptr<TMemCbX_> child) {
    // Room for every handle in the free list, so that Release never allocates.
    FFree.reserve(FChildren.size() + 1);
    if (!FFree.empty()) {
        const uint32_t handle = FFree.back();
        FFree.pop_back();
        FChildren[handle] = std::move(child);
        return handle;
    }
    FChildren.push_back(std::move(child));
    return static_cast<uint32_t>(FChildren.size() - 1);
}

// Sum of the counts of entries 0 to Index, which must be below Count. FSumsValid is the number of
// leading sums that hold, so only the rest is computed: counts 3, 0, 5 give sums 3, 3, 8.
int32_t TMemCbX_::CachedSum(int32_t Index, bool only0) {
    if (Index < 0)
        return 0;
    // The sums of all versions and of version 0 share one array, so changing the mode discards
    // them.
    if (only0 != FSumsOnly0) {
        FSumsOnly0 = only0;
        FSumsValid = 0;
    }
    if (FSums.size() < static_cast<size_t>(Count()))
        FSums.resize(static_cast<size_t>(Count()));
    for (; FSumsValid <= Index; ++FSumsValid) {
        const auto i = static_cast<size_t>(FSumsValid);
        FSums[i] = (i > 0 ? FSums[i - 1] : 0) + GetNumIdxI(FSumsValid);
    }
    return FSums[static_cast<size_t>(Index)];
}

// The caller must see to it that no entry still holds the handle, because the next Adopt may give
// it to another child. aO is cleared first so that the cursor does not point to a destroyed node.
void TMemCbX_::Release(uint32_t handle) {
    if (aO == FChildren[handle].get())
        aO = nullptr;
    FChildren[handle].reset();
    FFree.push_back(handle);
}

// The 10 bytes are payload, key and the 2-byte Kup. All levels have the same length, but MakeEntry
// fills the last two bytes in root entries only and leaves them zero elsewhere.
TMemCbM_::TMemCbM_(int32_t level, TMemCbM_* own, TMemCbM* root)
    : TMemCbX_(level, own, 10, TMemIdx::CompMemM), FRoot(root) {}

int32_t TMemCbM_::GetNumIdxI(int32_t Index) {
    if (Index < 0 || Index >= Count())
        return 0;
    return Level() == 3 ? 1 : ChildAt(Index)->NumIdxBelow();
}

// Each leaf entry counts as one, so its sum is just the number of entries up to Index and needs no
// cache. An Index past the end gives the total, a negative one 0.
int32_t TMemCbM_::SumNumIdx(int32_t Index) {
    Index = std::min(Index, Count() - 1);
    if (Level() == 3)
        return std::max(Index + 1, 0);
    return CachedSum(Index, false);
}

// Only leaves carry the second key, which makes their records 12 bytes long and calls for the
// comparator of both keys; upper entries end after the first key.
TMemKl4_::TMemKl4_(int32_t level, TMemKl4_* own)
    : TMemCbX_(level, own, level == 3 ? 12 : 8, level == 3 ? TMemIdx::CompMem22 : TMemIdx::CompMem2) {}

// The flag is kept in the root alone, so each node climbs the Own links to it. The cast relies on
// the topmost node being a TMemKl4.
bool TMemKl4_::OnlyVersion0() const {
    const TMemCbX_* root = this;
    while (root->Own() != nullptr)
        root = root->Own();
    return static_cast<const TMemKl4_*>(root)->JenIdx_0;
}

// With JenIdx_0 set, a leaf entry of another version counts 0 though it stays in the table. Code
// that walks entries must therefore test the count and not take each entry for a number.
int32_t TMemKl4_::GetNumIdxI(int32_t Index) {
    if (Index < 0 || Index >= Count())
        return 0;
    const bool only0 = OnlyVersion0();
    if (Level() == 3)
        return !only0 || EntryField(Index, SecondOffset) == 0 ? 1 : 0;
    const auto* child = static_cast<const TMemKl4_*>(ChildAt(Index));
    return only0 ? child->FNumIdx_0 : child->NumIdxBelow();
}

// A leaf can skip the cache only while all versions count; with JenIdx_0 its entries count 0 or 1
// and have to be added up.
int32_t TMemKl4_::SumNumIdx(int32_t Index) {
    Index = std::min(Index, Count() - 1);
    const bool only0 = OnlyVersion0();
    if (Level() == 3 && !only0)
        return std::max(Index + 1, 0);
    return CachedSum(Index, only0);
}

// The algorithms of both indexes, for the number type of each.
template <class Number> struct TCbTree {
    static constexpr bool Kl4 = std::is_same_v<Number, TCisloBoduK>;
    using Node = std::conditional_t<Kl4, TMemKl4_, TMemCbM_>;
    using Root = std::conditional_t<Kl4, TMemKl4, TMemCbM>;

    // The nodes and entry indexes from the root (0) to the leaf (2).
    struct TPath {
        // A null node or an index of -1 marks a level the search did not reach; Find and Prune
        // depend on it.
        Node* N[3] = {};
        int32_t I[3] = {-1, -1, -1};
    };

    // An entry as a search key or for insertion.
    struct TEntry {
        uint8_t B[12] = {};
    };

    // Keys

    static int32_t Part(const Number& cb, int32_t level) {
        // The root key keeps only the last four decimal digits of ku: 12345 is filed under 2345,
        // and TakeKey later returns 2345.
        if constexpr (Kl4)
            return level == 0 ? cb.c3.ku % 10000 : level == 1 ? cb.c3.na : cb.c3.bo;
        else
            return level == 0 ? cb.Kat : level == 1 ? cb.Zpmz() : cb.vcb;
    }

    // The second key of a leaf entry: the fourth word of a 12-digit number.
    static int32_t Key2(const Number& cb) {
        if constexpr (Kl4)
            return cb.ver;
        else
            return 0;
    }

    // A search key takes payload 0. The second key is passed apart from cb so that a caller can
    // look for version 0 whatever cb.ver holds.
    static TEntry MakeEntry(int32_t level, int32_t payload, const Number& cb, int32_t key2) {
        TEntry e;
        const int32_t key = Part(cb, level);
        std::memcpy(e.B, &payload, sizeof payload);
        std::memcpy(e.B + KeyOffset, &key, sizeof key);
        if constexpr (Kl4) {
            if (level == 2)
                std::memcpy(e.B + SecondOffset, &key2, sizeof key2);
        } else if (level == 0) {
            std::memcpy(e.B + SecondOffset, &cb.Kup, sizeof cb.Kup);
        }
        return e;
    }

    // Writes the key part of a level's entry into cb.
    static void TakeKey(Number& cb, int32_t level, const uint8_t* e) {
        // Reverses MakeEntry for one level and leaves the other fields of cb alone, so a whole
        // number needs the entries of all three levels.
        const auto key = LoadFrom<int32_t>(e, KeyOffset);
        if constexpr (Kl4) {
            if (level == 0) {
                cb.c3.ku = static_cast<uint16_t>(key);
            } else if (level == 1) {
                cb.c3.na = static_cast<uint16_t>(key);
            } else {
                cb.c3.bo = static_cast<uint16_t>(key);
                cb.ver = static_cast<uint16_t>(LoadFrom<int32_t>(e, SecondOffset));
            }
        } else if (level == 0) {
            cb.Kat = key;
            cb.Kup = LoadFrom<uint16_t>(e, SecondOffset);
        } else if (level == 1) {
            cb.SetZpmz(key);
        } else {
            cb.vcb = static_cast<uint16_t>(key);
        }
    }

    static void PointStart(Number& cb) {
        if constexpr (Kl4) {
            cb.c3.bo = 1;
            cb.ver = 0;
        } else {
            cb.vcb = 1;
        }
    }

    static Number Undefined() {
        if constexpr (Kl4)
            return UndefCisloBoduK;
        else
            return UndefCisloBoduM;
    }

    // Nodes and counters

    static const uint8_t* EntryOf(Node& n, int32_t i) { return n.Memory() + int64_t{i} * n.LenRec(); }
    static int32_t Payload(Node& n, int32_t i) { return n.EntryField(i, 0); }
    static Node* Child(Node& n, int32_t i) { return static_cast<Node*>(n.ChildAt(i)); }

    // The numbers below a node that count (with JenIdx_0 only those of version 0).
    static int32_t Counted(Node& n) {
        if constexpr (Kl4)
            return n.OnlyVersion0() ? n.FNumIdx_0 : n.FNumIdx;
        else
            return n.FNumIdx;
    }

    // FNumIdx counts all versions and FNumIdx_0 those with second key 0. Adding versions 0 and 2
    // of a point raises the first by 2 and the second by 1. Both are kept up at all times, so
    // JenIdx_0 can be switched without a recount.
    static void AddCount(Node& n, int32_t key2, int32_t delta) {
        n.FNumIdx += delta;
        if constexpr (Kl4)
            if (key2 == 0)
                n.FNumIdx_0 += delta;
    }

    // A number added or removed at the path's leaf entry: the running sums of every node on the path
    // hold from its entry on no more.
    static void CountsChanged(TPath& p) {
        for (int32_t l = 0; l < 3; ++l)
            p.N[l]->SumsChangedFrom(p.I[l]);
    }

    // The bounds only grow here; a removal narrows them only through UpdateMinMax.
    static void Widen(Node& n, int32_t key) {
        n.FMinKey = std::min(n.FMinKey, key);
        n.FMaxKey = std::max(n.FMaxKey, key);
    }

    static std::unique_ptr<Node> MakeNode(int32_t level, Node& own) {
        if constexpr (Kl4)
            return std::unique_ptr<Node>(new Node(level, &own));
        else
            return std::unique_ptr<Node>(new Node(level, &own, own.FRoot));
    }

    // Either node may be null after a search that stopped higher up.
    static void SetFound(Root& r, Node* sketch, Node* leaf) {
        if constexpr (Kl4) {
            r.u1 = sketch;
            r.u2 = leaf;
        } else {
            r.uz = sketch;
            r.uv = leaf;
        }
    }

    // Paths

    static Number NumberOf(const TPath& p, Number base) {
        // Fields that no entry holds keep their value from base.
        for (int32_t l = 0; l < 3; ++l)
            TakeKey(base, l, EntryOf(*p.N[l], p.I[l]));
        return base;
    }

    // Zero-based rank among the numbers that count: at each level, the sum of the entries before
    // the path's own. With 5 numbers under the first root entry, the path 1, 0, 2 gives 5 + 0 + 2
    // = 7 when every leaf entry counts.
    static int32_t Position(const TPath& p) {
        int32_t pos = 0;
        for (int32_t l = 0; l < 3; ++l)
            if (p.I[l] > 0)
                pos += p.N[l]->SumNumIdx(p.I[l] - 1);
        return pos;
    }

    // The entries below level l: the first or the last of each node.
    static void Descend(TPath& p, int32_t l, bool first) {
        // Needs a valid entry at level l and relies on no child being empty, which Prune ensures;
        // an empty one would leave an index that points to no entry.
        for (; l < 2; ++l) {
            p.N[l + 1] = Child(*p.N[l], p.I[l]);
            p.I[l + 1] = first ? 0 : p.N[l + 1]->Count() - 1;
        }
    }

    // The next / previous entry of level l, carrying into the upper levels; false past the ends.
    static bool Advance(TPath& p, int32_t l) {
        // With two entries in the sketch node and five in the leaf, the path 0, 1, 4 runs out at
        // both levels and becomes 1, 0, 0 if the root has a second entry. After false the path
        // must not be used, as its indexes lie past the ends.
        while (++p.I[l] >= p.N[l]->Count())
            if (l-- == 0)
                return false;
        Descend(p, l, true);
        return true;
    }

    static bool Retreat(TPath& p, int32_t l) {
        while (--p.I[l] < 0)
            if (l-- == 0)
                return false;
        Descend(p, l, false);
        return true;
    }

    static bool IsCounted(const TPath& p) { return p.N[2]->GetNumIdxI(p.I[2]) > 0; }

    // To the next / previous number that counts.
    static bool Step(TPath& p, bool forward) {
        do {
            if (!(forward ? Advance(p, 2) : Retreat(p, 2)))
                return false;
        } while (!IsCounted(p));
        return true;
    }

    // The first / last number that counts.
    static bool Edge(Root& r, TPath& p, bool first) {
        // The outermost entry may be a version that does not count, in which case the search goes
        // on inwards.
        if (r.Count() == 0)
            return false;
        p.N[0] = &r;
        p.I[0] = first ? 0 : r.Count() - 1;
        Descend(p, 0, first);
        return IsCounted(p) || Step(p, first);
    }

    // The path of the cursor; false when there is no current number or the cursors no longer agree.
    static bool CurrentPath(Root& r, TPath& p) {
        // Each node has a cursor of its own, so they can drift apart. The path is accepted only if
        // every aO is the child under its parent's current entry; otherwise the callers start
        // again from an end.
        if (r.FCurIdx < 0)
            return false;
        Node* n = &r;
        for (int32_t l = 0; l < 3; ++l) {
            const int32_t i = n->CurRec();
            if (i < 0 || i >= n->Count())
                return false;
            p.N[l] = n;
            p.I[l] = i;
            if (l < 2) {
                auto* child = static_cast<Node*>(n->aO);
                if (child == nullptr || child != Child(*n, i))
                    return false;
                n = child;
            }
        }
        return true;
    }

    // The cursors of all three levels on the path; DIndex and Key from its leaf entry.
    static void Go(Root& r, const TPath& p, const Number& base) {
        // Leaves FCurIdx to the caller, which must set it to match, since some callers know the
        // index already and others need Position.
        for (int32_t l = 0; l < 3; ++l) {
            p.N[l]->SetCurRec(p.I[l]);
            if (l < 2)
                p.N[l]->aO = p.N[l + 1];
        }
        r.FDataIdx = Payload(*p.N[2], p.I[2]);
        r.FKey = NumberOf(p, base);
    }

    // No further number: Eof (forward) or Bof of the root; the cursor stays.
    static void AtEnd(Root& r, bool forward) {
        // FCurIdx and FKey are left alone, so after running past an end only FDataIdx and the
        // table's end flag tell that there is no record.
        r.TMemRec::GetRec(forward ? r.Count() : -1);
        r.FDataIdx = -1;
    }

    // Searches

    static bool Locate(Root& r, const Number& cb, int32_t key2, TPath& p) {
        // Exact search. On a miss the path holds the nodes down to the level that failed, and the
        // deeper ones stay null.
        Node* n = &r;
        for (int32_t l = 0; l < 3; ++l) {
            p.N[l] = n;
            const TEntry e = MakeEntry(l, 0, cb, key2);
            if (!n->BinSearch(e.B))
                return false;
            p.I[l] = n->FindInd();
            if (l < 2)
                n = Child(*n, p.I[l]);
        }
        return true;
    }

    // The first number not below cb (that counts, with countedOnly).
    static bool LowerBound(Root& r, const Number& cb, TPath& p, bool countedOnly) {
        Node* n = &r;
        int32_t l = 0;
        for (;; ++l) {
            p.N[l] = n;
            const TEntry e = MakeEntry(l, 0, cb, Key2(cb));
            const bool found = n->BinSearch(e.B);
            // After a miss FindInd is taken as the place where the key would go. In a leaf with
            // points 2, 5, 9 a search for 6 gives index 2, the 9; a search for 10 gives 3, past
            // the end.
            p.I[l] = n->FindInd();
            if (!found || l == 2)
                break;
            n = Child(*n, p.I[l]);
        }
        if (p.I[l] < n->Count()) {
            Descend(p, l, true);
        } else {
            // Past this node's end: the next entry of an upper level, from its start.
            p.I[l] = n->Count() - 1;
            // In an empty root the index is -1 here; Advance raises it to 0, finds no entry and
            // returns false.
            if (!Advance(p, l))
                return false;
        }
        return !countedOnly || IsCounted(p) || Step(p, true);
    }

    // Records the result without moving the cursor. After a miss FFindIdx is -1 but FFindKey still
    // holds the number found before.
    static int32_t Find(Root& r, const Number& cb, int32_t key2, TPath& p) {
        const bool found = Locate(r, cb, key2, p);
        SetFound(r, p.N[1], p.N[2]);
        r.FFindIdx = found ? Payload(*p.N[2], p.I[2]) : -1;
        if (found)
            r.FFindKey = NumberOf(p, cb);
        return r.FFindIdx;
    }

    // On a miss FCurIdx, FDataIdx and FKey are not touched.
    static int32_t Goto(Root& r, const Number& cb, int32_t key2) {
        TPath p;
        const int32_t rec = Find(r, cb, key2, p);
        if (rec >= 0) {
            Go(r, p, cb);
            r.FCurIdx = Position(p);
        }
        return rec;
    }

    // cb is both input and result: it becomes the number found, or stays as it was when there is
    // none at or above it.
    static int32_t FindNear(Root& r, Number& cb, TPath& p) {
        if (!LowerBound(r, cb, p, true)) {
            r.FFindIdx = -1;
            return -1;
        }
        cb = NumberOf(p, cb);
        r.FFindKey = cb;
        r.FFindIdx = Payload(*p.N[2], p.I[2]);
        if constexpr (!Kl4)
            r.FKey = cb;
        return r.FFindIdx;
    }

    static int32_t GotoNear(Root& r, Number& cb) {
        TPath p;
        const int32_t rec = FindNear(r, cb, p);
        if (rec >= 0) {
            Go(r, p, cb);
            r.FCurIdx = Position(p);
        }
        return rec;
    }

    // Changes

    // Removes the nodes of the path that are left empty, from level l up; the root stays.
    static void Prune(Root& r, TPath& p, int32_t l) {
        // Removing a sketch's only point drops its leaf and the sketch entry; if that was the
        // territory's only sketch, the sketch node and the root entry go too. The loop stops at
        // the first node that still has entries.
        for (; l > 0 && p.N[l] != nullptr && p.N[l]->Count() == 0; --l) {
            Node& parent = *p.N[l - 1];
            // The handle must be read before DelRec, because it is stored in the entry being
            // deleted.
            const auto handle = static_cast<uint32_t>(Payload(parent, p.I[l - 1]));
            parent.DelRec(p.I[l - 1], 1);
            parent.SumsChangedFrom(p.I[l - 1]);
            parent.Release(handle);
        }
        // The remembered nodes may be among those just destroyed.
        SetFound(r, nullptr, nullptr);
    }

    // A new child node of level l + 2 under a new entry of node n; the entry's index.
    static int32_t NewChild(Node& n, int32_t l, TEntry& e) {
        // The child is adopted before its entry is added, because the entry has to carry the
        // handle.
        const uint32_t handle = n.Adopt(MakeNode(l + 2, n));
        std::memcpy(e.B, &handle, sizeof handle);
        int32_t ind = 0;
        try {
            n.AddObj(e.B, ind);
        } catch (...) {
            // Undoes the half-made insertion: the pending record is dropped, then the child that
            // no entry refers to.
            n.Cancel();
            n.SumsChangedFrom(0);
            n.Release(handle);
            throw;
        }
        n.SumsChangedFrom(ind);
        return ind;
    }

    // A number already present keeps its old record index, which is returned with added false;
    // index is then ignored. On return the path leads to the number in both cases.
    static int32_t Insert(Root& r, const Number& cb, int32_t index, TPath& p, bool& added) {
        added = false;
        const int32_t key2 = Key2(cb);
        int32_t l = 0;
        try {
            Node* n = &r;
            for (; l < 2; ++l) {
                p.N[l] = n;
                Widen(*n, Part(cb, l));
                TEntry e = MakeEntry(l, 0, cb, key2);
                p.I[l] = n->BinSearch(e.B) ? n->FindInd() : NewChild(*n, l, e);
                n = Child(*n, p.I[l]);
            }
            p.N[2] = n;
            Widen(*n, Part(cb, 2));
            const TEntry e = MakeEntry(2, index, cb, key2);
            if (n->BinSearch(e.B)) {
                p.I[2] = n->FindInd();
                return Payload(*n, p.I[2]);
            }
            n->AddObj(e.B, p.I[2]);
        } catch (...) {
            // Out of memory: nodes made for this number go again.
            if (p.N[l] != nullptr) {
                p.N[l]->Cancel();
                p.N[l]->SumsChangedFrom(0);
            }
            Prune(r, p, l);
            throw;
        }
        // The counters change only once the leaf entry is in place, so a failure above has no
        // counts to take back.
        for (Node* n : p.N)
            AddCount(*n, key2, 1);
        CountsChanged(p);
        added = true;
        return index;
    }

    static int32_t AddKey(Root& r, const Number& cb, int32_t index) {
        TPath p;
        bool added = false;
        const int32_t rec = Insert(r, cb, index, p, added);
        if constexpr (Kl4) {
            // Within BeginUpdate and EndUpdate the cursor is just dropped, which saves finding the
            // position after each insertion. Outside, it moves to the number and the event is
            // called, also when the number was there already.
            if (r.FUpdateCount > 0) {
                r.FCurIdx = -1;
            } else {
                Go(r, p, cb);
                r.FCurIdx = Position(p);
                if (r.OnNumIdxChange)
                    r.OnNumIdxChange(*p.N[2]);
            }
        } else {
            r.FKey = cb;
            // The inserts moved the node cursors.
            if (added)
                r.FCurIdx = -1;
        }
        return rec;
    }

    // Returns the record index removed, -1 when the number is not there, or -2 when index names
    // another record than the one stored. An index of -1 removes the number whatever its record.
    static int32_t DelKey(Root& r, const Number& cb, int32_t index) {
        TPath p;
        const int32_t key2 = Key2(cb);
        if (!Locate(r, cb, key2, p))
            return -1;
        const int32_t rec = Payload(*p.N[2], p.I[2]);
        if (index != -1 && index != rec)
            return -2;
        p.N[2]->DelRec(p.I[2], 1);
        for (Node* n : p.N)
            AddCount(*n, key2, -1);
        // Counters and sums come before Prune, which may destroy the leaf and the sketch node that
        // the path points to.
        CountsChanged(p);
        Prune(r, p, 2);
        r.FCurIdx = -1;
        if constexpr (!Kl4)
            UpdateMinMax(r);
        return rec;
    }

    // The entries are sorted, so the first and last hold the bounds. It visits every node below n,
    // and DelKey of the 15-digit index runs it over the whole tree each time.
    static void UpdateMinMax(Node& n) {
        const int32_t count = n.Count();
        n.FMinKey = count > 0 ? n.EntryField(0, KeyOffset) : EmptyMinKey;
        n.FMaxKey = count > 0 ? n.EntryField(count - 1, KeyOffset) : EmptyMaxKey;
        if (n.Level() < 3)
            for (int32_t i = 0; i < count; ++i)
                UpdateMinMax(*Child(n, i));
    }

    // The cursor

    static void SetFirstOrLast(Root& r, bool first) {
        // Starting from the undefined number keeps fields of the previous key from showing
        // through. If nothing counts, a call for the first number ends at Eof and one for the last
        // at Bof.
        r.FKey = Undefined();
        r.FDataIdx = -1;
        TPath p;
        if (!Edge(r, p, first)) {
            r.FCurIdx = -1;
            AtEnd(r, first);
            return;
        }
        Go(r, p, r.FKey);
        r.FCurIdx = first ? 0 : Counted(r) - 1;
    }

    static void Move(Root& r, bool forward) {
        TPath p;
        if (!CurrentPath(r, p)) {
            SetFirstOrLast(r, forward);
            return;
        }
        if (!Step(p, forward)) {
            AtEnd(r, forward);
            return;
        }
        Go(r, p, r.FKey);
        // Step passes over entries that do not count, so the index changes by exactly one and
        // Position is not needed.
        r.FCurIdx += forward ? 1 : -1;
    }

    static void NextK1(Root& r) {
        TPath p;
        if (!CurrentPath(r, p)) {
            SetFirstOrLast(r, true);
            return;
        }
        // From the last entry of the territory, the next number that counts.
        p.I[1] = p.N[1]->Count() - 1;
        // Puts the path on the last point of the territory's last sketch, so that one step forward
        // leaves the territory.
        Descend(p, 1, false);
        if (!Step(p, true)) {
            AtEnd(r, true);
            return;
        }
        Go(r, p, r.FKey);
        r.FCurIdx = Position(p);
    }

    // The entry of node n holding the k-th counted number below it; k becomes the rank within the entry.
    // Walks from the nearer end.
    static int32_t Seek(Node& n, int32_t& k) {
        // For counts 3, 4, 5 and k = 8 the walk starts at the end: m = 12 - 1 - 8 = 3 is below 5,
        // so entry 2 is returned with k = 5 - 1 - 3 = 1. From the front, k would lose 3 and 4 and
        // give the same 1.
        const int32_t last = n.Count() - 1;
        const int32_t total = Counted(n);
        if (2 * int64_t{k} > total) {
            int32_t m = total - 1 - k;
            for (int32_t i = last; i > 0; --i) {
                const int32_t c = n.GetNumIdxI(i);
                if (m < c) {
                    k = c - 1 - m;
                    return i;
                }
                m -= c;
            }
            k = std::max(n.GetNumIdxI(0) - 1 - m, 0);
            return 0;
        }
        for (int32_t i = 0; i < last; ++i) {
            const int32_t c = n.GetNumIdxI(i);
            if (k < c)
                return i;
            k -= c;
        }
        return last;
    }

    // Out-of-range values are clamped: with 12 numbers, 20 selects index 11 and -5 selects 0. With
    // no number that counts nothing changes. Each Seek leaves in k the rank to look for one level
    // lower.
    static void SetCurIdx(Root& r, int32_t value) {
        const int32_t total = Counted(r);
        if (total <= 0)
            return;
        value = std::clamp(value, 0, total - 1);
        TPath p;
        int32_t k = value;
        Node* n = &r;
        for (int32_t l = 0; l < 3; ++l) {
            p.N[l] = n;
            p.I[l] = Seek(*n, k);
            if (l < 2)
                n = Child(*n, p.I[l]);
        }
        Go(r, p, r.FKey);
        r.FCurIdx = value;
    }

    static void BeginUpdate(Root& r) { ++r.FUpdateCount; }

    // Calls may be nested; only the one that brings the counter to 0 calls the event, with the
    // root as argument. A call without a matching BeginUpdate does nothing.
    static void EndUpdate(Root& r) {
        if (r.FUpdateCount > 0 && --r.FUpdateCount == 0 && r.OnNumIdxChange)
            r.OnNumIdxChange(r);
    }

    // The sketch summary of GetK2MInfo / GetK2Info.
    static void SketchInfo(Root& r, const Number& cbN, int32_t& N0, int32_t& N, Number& Cb0, Number& Cb) {
        // N is the number of leaf entries and Cb the last of them; N0 and Cb0 are the same for
        // version 0. Entries 1/0, 1/2, 7/0, 7/1 (point/version) give N = 4, Cb = 7/1, N0 = 2, Cb0
        // = 7/0. If the sketch is missing, both counts are 0 and both numbers are its starting
        // number.
        Cb0 = cbN;
        PointStart(Cb0);
        Cb = Cb0;
        N0 = 0;
        N = 0;
        r.FDataIdx = -1;
        TPath p;
        if (!LowerBound(r, Cb0, p, false))
            return;
        const Number found = NumberOf(p, Cb0);
        // The lower bound may lie in a later sketch or territory, which means that the one asked
        // for has no such number.
        if (Part(found, 0) != Part(cbN, 0) || Part(found, 1) != Part(cbN, 1))
            return;
        Node& leaf = *p.N[2];
        N = leaf.Count();
        p.I[2] = N - 1;
        const Number start = Cb0;
        Cb = NumberOf(p, start);
        if constexpr (Kl4) {
            N0 = leaf.FNumIdx_0;
            for (int32_t i = N - 1; i >= 0; --i) {
                if (leaf.EntryField(i, SecondOffset) == 0) {
                    p.I[2] = i;
                    Cb0 = NumberOf(p, start);
                    break;
                }
            }
        } else {
            N0 = leaf.FNumIdx;
            Cb0 = Cb;
        }
    }

    // Writes the root, then each sketch node followed at once by its leaves, in entry order. The
    // upper entries carry their handles from memory, which need not follow that order: a territory
    // added later but sorted first has the higher handle and still comes first.
    static void ToStream(Root& r, platform::TStream& S) {
        r.SaveToStream(S);
        for (int32_t i = 0; i < r.Count(); ++i) {
            Node& sketch = *Child(r, i);
            sketch.SaveToStream(S);
            for (int32_t j = 0; j < sketch.Count(); ++j)
                Child(sketch, j)->SaveToStream(S);
        }
    }

    // SaveToFile is reached only after the whole tree has gone into the stream, so an exception
    // while gathering it leaves the named file alone.
    static void ToFile(Root& r, const std::string& FileName) {
        TEMemoryStream m("$.$", fmCreate);
        ToStream(r, m);
        m.SaveToFile(FileName);
    }
};

using TCbTreeM = TCbTree<TCisloBoduM>;
using TCbTreeK = TCbTree<TCisloBoduK>;

// The 15-digit index

TMemCbM::TMemCbM() : TMemCbM_(1, nullptr, this) {}

TMemCbM::~TMemCbM() = default;

int32_t TMemCbM::AddKey(const TCisloBoduM& Cb, int32_t Index) {
    return TCbTreeM::AddKey(*this, Cb, Index);
}

int32_t TMemCbM::DelKey(const TCisloBoduM& Cb, int32_t Index) {
    return TCbTreeM::DelKey(*this, Cb, Index);
}

// The second key is 0 because leaves of this index have none.
int32_t TMemCbM::FindKl4(const TCisloBoduM& Cb) {
    TCbTreeM::TPath p;
    return TCbTreeM::Find(*this, Cb, 0, p);
}

int32_t TMemCbM::GotoKl4(const TCisloBoduM& Cb) {
    return TCbTreeM::Goto(*this, Cb, 0);
}

int32_t TMemCbM::FindNearKl4(TCisloBoduM& Cb) {
    TCbTreeM::TPath p;
    return TCbTreeM::FindNear(*this, Cb, p);
}

int32_t TMemCbM::GotoNearKl4(TCisloBoduM& Cb) {
    return TCbTreeM::GotoNear(*this, Cb);
}

void TMemCbM::SetCurIdx(int32_t Value) {
    TCbTreeM::SetCurIdx(*this, Value);
}

void TMemCbM::First() {
    TCbTreeM::SetFirstOrLast(*this, true);
}

void TMemCbM::Last() {
    TCbTreeM::SetFirstOrLast(*this, false);
}

void TMemCbM::Next() {
    TCbTreeM::Move(*this, true);
}

void TMemCbM::Prior() {
    TCbTreeM::Move(*this, false);
}

void TMemCbM::NextK1() {
    TCbTreeM::NextK1(*this);
}

void TMemCbM::BeginUpdate() {
    TCbTreeM::BeginUpdate(*this);
}

void TMemCbM::EndUpdate() {
    TCbTreeM::EndUpdate(*this);
}

void TMemCbM::GetK2MInfo(const TCisloBoduM& CbN, int32_t& N0, int32_t& N, TCisloBoduM& Cb0, TCisloBoduM& Cb) {
    TCbTreeM::SketchInfo(*this, CbN, N0, N, Cb0, Cb);
}

void TMemCbM::UpdateMinMax() {
    TCbTreeM::UpdateMinMax(*this);
}

// Forgets the current number without touching the node cursors or the end flags. With FCurIdx at
// -1 the next call of Next goes to the first number and Prior to the last.
void TMemCbM::SetFCurIdx_1() {
    FCurIdx = -1;
    FDataIdx = -1;
    FKey = UndefCisloBoduM;
}

void TMemCbM::Kl4MToStream(platform::TStream& S) {
    TCbTreeM::ToStream(*this, S);
}

void TMemCbM::Kl4MToFile(const std::string& FileName) {
    TCbTreeM::ToFile(*this, FileName);
}

// The 12-digit index

TMemKl4::TMemKl4() : TMemKl4_(1, nullptr) {}

TMemKl4::~TMemKl4() = default;

int32_t TMemKl4::AddKey(const TCisloBoduK& Cb, int32_t Index) {
    return TCbTreeK::AddKey(*this, Cb, Index);
}

// Removes exactly the version in Cb.ver, also while JenIdx_0 is set. Unlike the 15-digit index it
// does not narrow the key bounds.
int32_t TMemKl4::DelKey(const TCisloBoduK& Cb, int32_t Index) {
    return TCbTreeK::DelKey(*this, Cb, Index);
}

// With JenIdx_0 set, version 0 of the point is looked up and Cb.ver ignored; FFindKey then holds
// version 0 as well.
int32_t TMemKl4::FindKl4(const TCisloBoduK& Cb) {
    TCbTreeK::TPath p;
    return TCbTreeK::Find(*this, Cb, JenIdx_0 ? 0 : Cb.ver, p);
}

// Takes Cb.ver as it is, so other versions can be found even while JenIdx_0 hides them from
// counting and stepping.
int32_t TMemKl4::FindExact(const TCisloBoduK& Cb) {
    TCbTreeK::TPath p;
    return TCbTreeK::Find(*this, Cb, Cb.ver, p);
}

int32_t TMemKl4::FindKl4(const TCb4& Cb) {
    TCisloBoduK k = UndefCisloBoduK;
    k.SetC4(Cb);
    return FindKl4(k);
}

int32_t TMemKl4::GotoKl4(const TCisloBoduK& Cb) {
    return TCbTreeK::Goto(*this, Cb, JenIdx_0 ? 0 : Cb.ver);
}

// The search starts at Cb.ver even with JenIdx_0 set: from point 5 version 1 it passes over point
// 5 version 0 and may find point 6 version 0.
int32_t TMemKl4::FindNearKl4(TCisloBoduK& Cb) {
    TCbTreeK::TPath p;
    return TCbTreeK::FindNear(*this, Cb, p);
}

int32_t TMemKl4::GotoNearKl4(TCisloBoduK& Cb) {
    return TCbTreeK::GotoNear(*this, Cb);
}

// Value counts only the numbers of version 0 while JenIdx_0 is set, so the same index can mean
// another number after the flag changes.
void TMemKl4::SetCurIdx(int32_t Value) {
    TCbTreeK::SetCurIdx(*this, Value);
}

void TMemKl4::First() {
    TCbTreeK::SetFirstOrLast(*this, true);
}

void TMemKl4::Last() {
    TCbTreeK::SetFirstOrLast(*this, false);
}

void TMemKl4::Next() {
    TCbTreeK::Move(*this, true);
}

void TMemKl4::Prior() {
    TCbTreeK::Move(*this, false);
}

void TMemKl4::NextK1() {
    TCbTreeK::NextK1(*this);
}

void TMemKl4::BeginUpdate() {
    TCbTreeK::BeginUpdate(*this);
}

void TMemKl4::EndUpdate() {
    TCbTreeK::EndUpdate(*this);
}

void TMemKl4::GetK2Info(const TCisloBoduK& CbN, int32_t& N0, int32_t& N, TCisloBoduK& Cb0, TCisloBoduK& Cb) {
    TCbTreeK::SketchInfo(*this, CbN, N0, N, Cb0, Cb);
}

void TMemKl4::Kl4ToStream(platform::TStream& S) {
    TCbTreeK::ToStream(*this, S);
}

void TMemKl4::Kl4ToFile(const std::string& FileName) {
    TCbTreeK::ToFile(*this, FileName);
}

} // namespace tarvo
