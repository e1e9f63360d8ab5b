/*
 * Keeps fixed-length entries in a sorted record table and finds them by binary search, with
 * comparators that read key fields at fixed byte offsets. On top of that, a table ordered by
 * database id and entity leads from each entry to its own link index, owned by FLinks and named by
 * the entry's Idx. AddRec fills both levels; after a bulk load SortEx has to run before
 * GetLinkInd, which chooses the index that GetElInd then reads.
 */
#include "foundation/DMemRec_Idx.h"

#include <cstring>

namespace tarvo {

namespace {

constexpr int32_t LinkEntryDelta = 64;
constexpr int32_t LinkPairDelta = 64;

} // namespace

// Index

TMemIdx::TMemIdx(uint16_t aLen, int32_t aPocet, const TSortComp& aComp) : TMemRec(aLen, 0, aPocet) {
    if (aComp)
        SetComp(aComp);
}

bool TMemIdx::AddObj(const void* Key, int32_t& Ind) {
    // The search reads the table itself, so a record still waiting to be posted has to go in
    // first.
    Post();
    if (!Comp()) {
        AppendRecord(Key);
        Post();
        Ind = Count();
        return true;
    }
    if (BinSearch(Key)) {
        Ind = FindInd();
        return true;
    }
    Ind = FindInd();
    InsertRecord(Key); // the sorted post inserts at the same insertion point
    Post();
    return false;
}

void TMemIdx::SetCompMem4() {
    ChangeComp(CompMem4Ex, CompMem4);
}

CompareType TMemIdx::CompMem4(const void* P1, const void* P2) {
    return Cmp(LoadFrom<int32_t>(P1, 4), LoadFrom<int32_t>(P2, 4));
}

CompareType TMemIdx::CompMem2(const void* P1, const void* P2) {
    return CompMem4(P1, P2);
}

CompareType TMemIdx::CompMemM(const void* P1, const void* P2) {
    return CompMem4(P1, P2);
}

CompareType TMemIdx::CompMem4Ex(const void* P1, const void* P2) {
    const CompareType c = CompMem4(P1, P2);
    return c != 0 ? c : Cmp(LoadFrom<int32_t>(P1, 0), LoadFrom<int32_t>(P2, 0));
}

CompareType TMemIdx::CompMem22(const void* P1, const void* P2) {
    const CompareType c = CompMem4(P1, P2);
    return c != 0 ? c : Cmp(LoadFrom<int32_t>(P1, 8), LoadFrom<int32_t>(P2, 8));
}

CompareType TMemIdx::CompMemCb15(const void* P1, const void* P2) {
    CompareType c = Cmp(LoadFrom<int32_t>(P1, 0), LoadFrom<int32_t>(P2, 0));
    if (c == 0)
        c = Cmp(LoadFrom<uint16_t>(P1, 4), LoadFrom<uint16_t>(P2, 4));
    if (c == 0)
        c = Cmp(LoadFrom<int32_t>(P1, 6), LoadFrom<int32_t>(P2, 6));
    if (c == 0)
        c = Cmp(LoadFrom<uint16_t>(P1, 10), LoadFrom<uint16_t>(P2, 10));
    return c;
}

// Database links

TMemQydDbIndex::TMemQydDbIndex() : TMemRec(sizeof(TQydDbLinkRec), 0, LinkEntryDelta) {
    SetComp(CompDbLnk);
}

TMemQydDbIndex::~TMemQydDbIndex() = default;

// The order of TCompareObject::CmpDbLnk0, reading only the key fields of an 18-byte entry.
CompareType TMemQydDbIndex::CompDbLnk(const void* P1, const void* P2) {
    const CompareType c = Cmp(LoadFrom<uint16_t>(P1, 0), LoadFrom<uint16_t>(P2, 0));
    return c != 0 ? c : Cmp(LoadFrom<uint16_t>(P1, 4), LoadFrom<uint16_t>(P2, 4));
}

TMemIdx* TMemQydDbIndex::LinkIdx(int32_t i) {
    if (i < 0 || i >= Count())
        return nullptr;
    const auto idx = LoadFrom<uint32_t>(Memory() + int64_t{i} * LenRec(), offsetof(TQydDbLinkRec, Idx));
    return idx < FLinks.size() ? FLinks[idx].get() : nullptr;
}

bool TMemQydDbIndex::AddRec(uint16_t DbID, uint16_t Entity, int32_t MsLink, int32_t ElIndex, bool Ini) {
    TQydDbLinkRec key;
    key.DbID = DbID;
    key.EID = Entity;
    if (!BinSearch(&key)) {
        // Entries hold a position in FLinks rather than a pointer; it stays right until Clear
        // because new indexes go only to the end.
        key.Idx = static_cast<uint32_t>(FLinks.size());
        FLinks.push_back(std::make_unique<TMemIdx>(sizeof(TQydDbLinkPair), LinkPairDelta,
                                                   Ini ? TSortComp() : TSortComp(TMemIdx::CompMem4)));
        // When the insertion throws, the index just added is dropped again, so FLinks keeps no
        // index without an entry.
        try {
            InsertRecord(&key);
            Post();
        } catch (...) {
            FLinks.pop_back();
            throw;
        }
        BinSearch(&key);
    }
    uint8_t* entry = Memory() + int64_t{FindInd()} * LenRec();
    // MaxLink starts at 0 and only grows: links 5, 9, 7 leave it at 5, 9, 9. The field lies at
    // offset 6 of a packed entry, hence memcpy.
    if (const int64_t link = MsLink; link > LoadFrom<int64_t>(entry, offsetof(TQydDbLinkRec, MaxLink)))
        std::memcpy(entry + offsetof(TQydDbLinkRec, MaxLink), &link, sizeof link);
    TMemIdx* links = LinkIdx(FindInd());
    if (links == nullptr)
        return false;
    const TQydDbLinkPair pair{ElIndex, MsLink};
    int32_t ind = 0;
    return links->AddObj(&pair, ind);
}

bool TMemQydDbIndex::GetLinkInd(uint16_t DbID, uint16_t Entity, int32_t MsLink, int32_t& iz, int32_t& ik) {
    FActIdx = nullptr;
    iz = -1;
    ik = -1;
    TQydDbLinkRec key;
    key.DbID = DbID;
    key.EID = Entity;
    if (!BinSearch(&key))
        return false;
    FActIdx = LinkIdx(FindInd());
    if (FActIdx == nullptr)
        return false;
    // The sorted link indexes compare by CompMem4, which reads only the link number, so the 0 for
    // the element index plays no part.
    const TQydDbLinkPair pair{0, MsLink};
    return FActIdx->FindObj(&pair, iz, ik);
}

int32_t TMemQydDbIndex::GetElInd(int32_t i) {
    if (FActIdx == nullptr || i < 0 || i >= FActIdx->Count())
        return 0;
    return LoadFrom<int32_t>(FActIdx->Memory() + int64_t{i} * FActIdx->LenRec(), 0);
}

void TMemQydDbIndex::SortEx() {
    for (const auto& links : FLinks) {
        // Sort by both fields first, then compare by link alone, so that a search matches a whole
        // run: (7,20), (3,20), (5,10) become (5,10), (3,20), (7,20), and link 20 finds the last
        // two.
        links->SetComp(TMemIdx::CompMem4Ex);
        links->SetCompMem4();
    }
}

void TMemQydDbIndex::Clear() {
    // FActIdx points into FLinks and would dangle once that is emptied.
    FActIdx = nullptr;
    FLinks.clear();
    TMemRec::Clear();
}

} // namespace tarvo
