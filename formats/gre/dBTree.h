// An in-memory B-tree of fixed-length keys under a caller's comparison (Bayer and McCreight, in
// Wirth's form): pages of n to 2n items, insertion that reports and returns an equal stored key, search
// and deletion with balancing and merging. Bytes of a key beyond its compared part travel with it.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSortComp

#include <cstdint>

namespace tarvo {

struct TBtPage;

// A page item: the child of the keys above this one, then the key bytes.
struct TBtRec {
    TBtPage* NextPG;
};

// A page: the items in use and the child of the keys below the first; items 1 to 2n follow.
struct TBtPage {
    uint16_t Count;
    TBtPage* LeftPG;
};

using pBtPage = TBtPage*;
using pBtRec = TBtRec*;

class tBTree {
public:
    tBTree(uint16_t aLenKey, uint16_t aHalfCout, TSortComp aComp);
    ~tBTree();
    tBTree(const tBTree&) = delete;
    tBTree& operator=(const tBTree&) = delete;

    pBtPage BtRoot = nullptr;
    TSortComp CompF;
    uint16_t HalfCount = 0; // n
    uint16_t MaxCout = 0;   // 2n
    uint16_t LenKey = 0;
    uint16_t KeyL = 0;      // one item: child reference and key, aligned for the reference
    uint16_t PageLen = 0;
    bool Vkladat = false;   // the current search inserts a missing key
    bool JeStary = false;   // the current search found the key

    // An equal stored key is kept: Stary is true and Klc receives the stored key.
    void AddKey(void* Klc, bool& Stary);
    // Klc receives the stored key when found.
    bool FindKey(void* Klc);
    bool DelKey(const void* Klc);
    int32_t PGCount() const;

    // Poz counts from 1.
    pBtRec BtRecPtr(pBtPage a, int32_t Poz) const;
    void* BtKeyPtr(pBtPage a, int32_t Poz) const;

private:
    pBtPage NewPage() const;
    void FreePage(pBtPage p) const;
    void MoveRecs(pBtPage to, int32_t toPoz, pBtPage from, int32_t fromPoz, int32_t n) const;
    void CopyRec(pBtPage to, int32_t toPoz, const void* rec) const;
    // Binary search in a page: true when found at k; else R is the item below the key (0 for LeftPG).
    bool SearchPage(pBtPage a, const void* key, int32_t& k, int32_t& R) const;
    // h reports a rising item in u.
    void Search(void* key, pBtPage a, bool& h, uint8_t* u);
    void InsertAfter(pBtPage a, int32_t R, bool& h, uint8_t* u);
    bool Delete(const void* key, pBtPage a, bool& h);
    void DelLargest(pBtPage p, pBtPage a, int32_t k, bool& h);
    void Underflow(pBtPage c, pBtPage a, int32_t s, bool& h);
    void FreeTree(pBtPage p);
};

} // namespace tarvo
