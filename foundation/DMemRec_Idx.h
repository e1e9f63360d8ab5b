// Sorted indexes over record tables: generic entries of a 32-bit payload followed by key fields, and the
// index of drawing elements by their database link (database id, entity, link number).
#pragma once

#include "foundation/DMemRec.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarvo {

// Entries of aLen bytes: a 32-bit payload, then the key fields the comparator reads.
class TMemIdx : public TMemRec {
public:
    // aPocet is the growth Delta; aComp may be empty (an unsorted index).
    TMemIdx(uint16_t aLen, int32_t aPocet, const TSortComp& aComp);

    // Sorted: true with Ind the index of an equal entry, else false with Key inserted at Ind. Unsorted:
    // Key is appended, Ind is the new count and the result true. Key is a whole entry.
    bool AddObj(const void* Key, int32_t& Ind);
    // DelObj (Key) is the table's own: a binary search and the removal of the entry found.

    // From CompMem4Ex to CompMem4 without re-sorting: an order by key, then payload, is an order by key.
    void SetCompMem4();

    // All ascending and signed. CompMem4, CompMem2 and CompMemM: the 32-bit key after the payload.
    static CompareType CompMem4(const void* P1, const void* P2);
    static CompareType CompMem2(const void* P1, const void* P2);
    static CompareType CompMemM(const void* P1, const void* P2);
    // The key, then the payload.
    static CompareType CompMem4Ex(const void* P1, const void* P2);
    // The key, then the next 32-bit field.
    static CompareType CompMem22(const void* P1, const void* P2);
    // A 15-digit point number at the start of the entry: Kat, Kup (unsigned), Zpmz, vcb (unsigned).
    static CompareType CompMemCb15(const void* P1, const void* P2);
};

#pragma pack(push, 1)

// A link entry: the pairs (element index, link number) of one database id and entity. Idx names the
// entry's own link index among those its table owns.
struct TQydDbLinkRec {
    uint16_t DbID = 0;
    uint16_t SecID = 0;  // not used here
    uint16_t EID = 0;    // entity
    int64_t MaxLink = 0; // the largest link number added so far
    uint32_t Idx = 0;
};

// A pair of a link index.
struct TQydDbLinkPair {
    int32_t ElIndex = 0;
    int32_t MsLink = 0;
};

#pragma pack(pop)

static_assert(sizeof(TQydDbLinkRec) == 18 && offsetof(TQydDbLinkRec, EID) == 4 &&
              offsetof(TQydDbLinkRec, MaxLink) == 6 && offsetof(TQydDbLinkRec, Idx) == 14);
static_assert(sizeof(TQydDbLinkPair) == 8);

// Element indexes of a drawing by database link, ordered by database id, then entity.
class TMemQydDbIndex : public TMemRec {
public:
    TMemQydDbIndex();
    ~TMemQydDbIndex() override;

    // Adds the pair (ElIndex, MsLink) under (DbID, Entity); AddObj's result. Ini: bulk loading, a new
    // entry's link index stays unsorted until SortEx.
    bool AddRec(uint16_t DbID, uint16_t Entity, int32_t MsLink, int32_t ElIndex, bool Ini);
    // Chooses the link index of (DbID, Entity) and finds the run [iz, ik] of pairs with MsLink.
    bool GetLinkInd(uint16_t DbID, uint16_t Entity, int32_t MsLink, int32_t& iz, int32_t& ik);
    // The element index of pair i of the chosen link index; 0 without one.
    int32_t GetElInd(int32_t i);
    // After bulk loading: every link index sorted by link number, then element index.
    void SortEx();
    // Releases every entry's link index, then the entries.
    void Clear();

    TMemIdx* ActIdx() const { return FActIdx; }
    // The link index of entry i, nullptr outside the table.
    TMemIdx* LinkIdx(int32_t i);

    // Database id, then entity.
    static CompareType CompDbLnk(const void* P1, const void* P2);

private:
    TMemIdx* FActIdx = nullptr;
    std::vector<std::unique_ptr<TMemIdx>> FLinks; // by the entries' Idx
};

} // namespace tarvo
