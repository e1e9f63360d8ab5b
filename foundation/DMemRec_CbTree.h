// Point-number indexes: the numbers of a coordinate list in a tree of three levels of sorted record tables
// (territory, sketch, point), each number mapped to its record index in the owner's point file, with a
// cursor that walks the numbers in order, jumps to the n-th one and summarises a sketch.
#pragma once

#include "foundation/DCisBod.h"     // TCisloBoduK, TCisloBoduM, TCb4
#include "foundation/DMemRec_Idx.h" // TMemIdx

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

template <class> struct TCbTree;

// A node: a sorted table of entries whose first 32 bits are the payload, followed by the level's key.
// On levels 1 and 2 the payload names the entry's child node among those the node owns (a number, not an
// address: entries keep their 32-bit layout); on level 3 it is the record index.
class TMemCbX_ : public TMemIdx {
public:
    ~TMemCbX_() override;

    // The keys indexed below entry Index, and the sum of that over entries 0 .. Index.
    virtual int32_t GetNumIdxI(int32_t Index) = 0;
    virtual int32_t SumNumIdx(int32_t Index) = 0;

    int32_t Level() const { return FLevel; } // 1 the root, 3 a leaf
    int32_t NumIdxBelow() const { return FNumIdx; }
    // The smallest and largest key seen at the node; 65535 and -9 when none.
    int32_t MinKey() const { return FMinKey; }
    int32_t MaxKey() const { return FMaxKey; }
    TMemCbX_* Own() const { return FOwn; }

protected:
    TMemCbX_(int32_t level, TMemCbX_* own, uint16_t aLen, const TSortComp& aComp);
    // The child node of entry i; ERangeError when the entry names none.
    TMemCbX_* ChildAt(int32_t i);
    int32_t EntryField(int32_t i, int32_t offset);
    // SumNumIdx from the running sums of GetNumIdxI, extended as far as asked (only0: which count the
    // sums hold); 0 below entry 0.
    int32_t CachedSum(int32_t Index, bool only0);

private:
    template <class> friend struct TCbTree;
    uint32_t Adopt(std::unique_ptr<TMemCbX_> child);
    void Release(uint32_t handle);
    // The count of entry Index changed, or entries were added or removed from there on.
    void SumsChangedFrom(int32_t Index) {
        if (Index < FSumsValid)
            FSumsValid = Index < 0 ? 0 : Index;
    }

    int32_t FLevel;
    int32_t FNumIdx = 0;
    int32_t FMinKey = 65535;
    int32_t FMaxKey = -9;
    TMemCbX_* aO = nullptr; // the current child while walking
    TMemCbX_* FOwn;         // the parent node
    std::vector<std::unique_ptr<TMemCbX_>> FChildren;
    std::vector<uint32_t> FFree; // unused places in FChildren
    // FSums[i]: the numbers counted below entries 0 .. i, right for the first FSumsValid entries.
    std::vector<int32_t> FSums;
    int32_t FSumsValid = 0;
    bool FSumsOnly0 = false;
};

using TNumIdxChange = std::function<void(TMemCbX_& Sender)>;

class TMemCbM;

// A node of the 15-digit index: entries of 10 bytes, the key the 32-bit value after the payload (Kat,
// Zpmz, vcb by level; level 1 also stores Kup).
class TMemCbM_ : public TMemCbX_ {
public:
    int32_t GetNumIdxI(int32_t Index) override;
    int32_t SumNumIdx(int32_t Index) override;
    TMemCbM* Root() const { return FRoot; }

protected:
    TMemCbM_(int32_t level, TMemCbM_* own, TMemCbM* root);

private:
    template <class> friend struct TCbTree;
    TMemCbM* FRoot;
};

// The index of 15-digit point numbers (TCisloBoduM).
class TMemCbM : public TMemCbM_ {
public:
    TMemCbM();
    ~TMemCbM() override;

    // The record index stored for Cb: the existing one when Cb was indexed, else Index. Cb becomes Key;
    // a number inserted leaves no current number (CurIdx -1), as the inserts move the node cursors.
    int32_t AddKey(const TCisloBoduM& Cb, int32_t Index);
    // Removes Cb (Index -1: whatever its record; else only when that is its record). Cb's record index,
    // -1 when Cb is not indexed, -2 when Index does not match.
    int32_t DelKey(const TCisloBoduM& Cb, int32_t Index);
    // The record index of Cb or -1; the cursor stays.
    int32_t FindKl4(const TCisloBoduM& Cb);
    // FindKl4: 15-digit numbers have no hidden versions.
    int32_t FindExact(const TCisloBoduM& Cb) { return FindKl4(Cb); }
    // As FindKl4, moving the cursor to Cb when found.
    int32_t GotoKl4(const TCisloBoduM& Cb);
    // The first indexed number not below Cb, written into Cb; its record index or -1. It becomes Key.
    int32_t FindNearKl4(TCisloBoduM& Cb);
    int32_t GotoNearKl4(TCisloBoduM& Cb);

    // The 0-based position of the current number in index order, -1 when none.
    int32_t CurIdx() const { return FCurIdx; }
    // To the n-th number (clamped); nothing on an empty index.
    void SetCurIdx(int32_t Value);
    int32_t DIndex() const { return FDataIdx; }
    const TCisloBoduM& Key() const { return FKey; }
    int32_t NumIdx() const { return NumIdxBelow(); }
    int32_t FindIdx() const { return FFindIdx; }
    const TCisloBoduM& FindKey() const { return FFindKey; }

    // Walking in index order; Eof / Bof at the ends, where DIndex is -1 and the cursor stays.
    void First();
    void Last();
    void Next();
    void Prior();
    // To the first number of the next territory.
    void NextK1();

    void BeginUpdate();
    // Leaving the outermost update fires OnNumIdxChange with the root.
    void EndUpdate();
    TNumIdxChange OnNumIdxChange;

    // The sketch of CbN: N0 = N = its count, Cb0 = Cb = its last number; N0 = N = 0 when it has no
    // number from point 1 on (Cb0 and Cb are then CbN at point 1). DIndex becomes -1.
    void GetK2MInfo(const TCisloBoduM& CbN, int32_t& N0, int32_t& N, TCisloBoduM& Cb0, TCisloBoduM& Cb);
    // Every node's smallest and largest key from its first and last entries.
    void UpdateMinMax();
    // No current number: CurIdx and DIndex -1, Key undefined.
    void SetFCurIdx_1();

    // A dump: the root's table block, then for each territory its sketch node's block followed by the
    // blocks of that node's leaves. Payloads mean nothing outside the run; there is no loader.
    void Kl4MToStream(platform::TStream& S);
    void Kl4MToFile(const std::string& FileName);

private:
    template <class> friend struct TCbTree;

    int32_t FCurIdx = -1;
    int32_t FDataIdx = -1;
    int32_t FFindIdx = -1;
    TCisloBoduM FFindKey = UndefCisloBoduM;
    TMemCbM_* uz = nullptr; // the sketch node reached by the last find
    TMemCbM_* uv = nullptr; // the leaf reached by the last find
    int32_t FUpdateCount = 0;
    TCisloBoduM FKey = UndefCisloBoduM;
};

class TMemKl4;

// A node of the 12-digit index: entries of 8 bytes on levels 1 and 2 (ku mod 10000, na) and of 12 bytes
// on level 3 (bo, then the number's fourth word as the second key).
class TMemKl4_ : public TMemCbX_ {
public:
    int32_t GetNumIdxI(int32_t Index) override;
    int32_t SumNumIdx(int32_t Index) override;
    // Keys below the node whose fourth word is 0.
    int32_t NumIdx_0() const { return FNumIdx_0; }

    // On the root: count and walk only the numbers whose fourth word is 0.
    bool JenIdx_0 = false;

protected:
    TMemKl4_(int32_t level, TMemKl4_* own);

private:
    template <class> friend struct TCbTree;
    bool OnlyVersion0() const;

    int32_t FNumIdx_0 = 0;
};

// The index of 12-digit point numbers (TCisloBoduK); the territory code Kat takes no part.
class TMemKl4 : public TMemKl4_ {
public:
    TMemKl4();
    ~TMemKl4() override;

    // As in TMemCbM. Outside an update the cursor moves to Cb and OnNumIdxChange fires with the leaf;
    // inside one CurIdx becomes -1.
    int32_t AddKey(const TCisloBoduK& Cb, int32_t Index);
    int32_t DelKey(const TCisloBoduK& Cb, int32_t Index);
    // With JenIdx_0 the version-0 number of Cb's three parts is looked up.
    int32_t FindKl4(const TCisloBoduK& Cb);
    int32_t FindKl4(const TCb4& Cb);
    // The record of exactly Cb, its fourth word included, whatever JenIdx_0 says: the lookup of
    // writers, which must not take a main number for one of its versions.
    int32_t FindExact(const TCisloBoduK& Cb);
    int32_t GotoKl4(const TCisloBoduK& Cb);
    int32_t FindNearKl4(TCisloBoduK& Cb);
    int32_t GotoNearKl4(TCisloBoduK& Cb);

    int32_t CurIdx() const { return FCurIdx; }
    void SetCurIdx(int32_t Value);
    int32_t DIndex() const { return FDataIdx; }
    const TCisloBoduK& Key() const { return FKey; }
    // With JenIdx_0 only the numbers whose fourth word is 0.
    int32_t NumIdx() const { return JenIdx_0 ? NumIdx_0() : NumIdxBelow(); }
    int32_t FindIdx() const { return FFindIdx; }
    const TCisloBoduK& FindKey() const { return FFindKey; }

    void First();
    void Last();
    void Next();
    void Prior();
    void NextK1();

    void BeginUpdate();
    void EndUpdate();
    TNumIdxChange OnNumIdxChange;

    // The sketch of CbN: N0 its numbers whose fourth word is 0, N all of them, Cb its last number and Cb0
    // the last one whose fourth word is 0; N0 = N = 0 when it has no number from point 1 on (Cb0 and Cb
    // are then CbN at point 1, version 0). DIndex becomes -1.
    void GetK2Info(const TCisloBoduK& CbN, int32_t& N0, int32_t& N, TCisloBoduK& Cb0, TCisloBoduK& Cb);

    void Kl4ToStream(platform::TStream& S);
    void Kl4ToFile(const std::string& FileName);

private:
    template <class> friend struct TCbTree;

    int32_t FCurIdx = -1;
    int32_t FDataIdx = -1;
    int32_t FFindIdx = -1;
    TCisloBoduK FFindKey = UndefCisloBoduK;
    TMemKl4_* u1 = nullptr; // the sketch node reached by the last find
    TMemKl4_* u2 = nullptr; // the leaf reached by the last find
    int32_t FUpdateCount = 0;
    TCisloBoduK FKey = UndefCisloBoduK;
};

} // namespace tarvo
