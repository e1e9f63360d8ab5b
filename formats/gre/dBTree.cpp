#include "formats/gre/dBTree.h"

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

constexpr size_t RecAlign = alignof(TBtRec);

} // namespace

tBTree::tBTree(uint16_t aLenKey, uint16_t aHalfCout, TSortComp aComp)
    : CompF(std::move(aComp)), HalfCount(aHalfCout), MaxCout(static_cast<uint16_t>(2 * aHalfCout)),
      LenKey(aLenKey),
      KeyL(static_cast<uint16_t>(sizeof(TBtRec) + (aLenKey + RecAlign - 1) / RecAlign * RecAlign)),
      PageLen(static_cast<uint16_t>(sizeof(TBtPage) + MaxCout * KeyL)) {}

tBTree::~tBTree() {
    FreeTree(BtRoot);
}

pBtRec tBTree::BtRecPtr(pBtPage a, int32_t Poz) const {
    return reinterpret_cast<pBtRec>(reinterpret_cast<uint8_t*>(a) + sizeof(TBtPage) +
                                    static_cast<size_t>(Poz - 1) * KeyL);
}

void* tBTree::BtKeyPtr(pBtPage a, int32_t Poz) const {
    return reinterpret_cast<uint8_t*>(BtRecPtr(a, Poz)) + sizeof(TBtRec);
}

pBtPage tBTree::NewPage() const {
    void* p = ::operator new(PageLen);
    std::memset(p, 0, PageLen);
    return static_cast<pBtPage>(p);
}

void tBTree::FreePage(pBtPage p) const {
    ::operator delete(p);
}

void tBTree::FreeTree(pBtPage p) {
    if (p == nullptr)
        return;
    FreeTree(p->LeftPG);
    for (int32_t i = 1; i <= p->Count; ++i)
        FreeTree(BtRecPtr(p, i)->NextPG);
    FreePage(p);
}

int32_t tBTree::PGCount() const {
    const auto count = [this](const auto& self, pBtPage p) -> int32_t {
        if (p == nullptr)
            return 0;
        int32_t n = 1 + self(self, p->LeftPG);
        for (int32_t i = 1; i <= p->Count; ++i)
            n += self(self, BtRecPtr(p, i)->NextPG);
        return n;
    };
    return count(count, BtRoot);
}

void tBTree::MoveRecs(pBtPage to, int32_t toPoz, pBtPage from, int32_t fromPoz, int32_t n) const {
    if (n > 0)
        std::memmove(BtRecPtr(to, toPoz), BtRecPtr(from, fromPoz), static_cast<size_t>(n) * KeyL);
}

void tBTree::CopyRec(pBtPage to, int32_t toPoz, const void* rec) const {
    std::memmove(BtRecPtr(to, toPoz), rec, KeyL);
}

bool tBTree::SearchPage(pBtPage a, const void* key, int32_t& k, int32_t& R) const {
    int32_t L = 1;
    R = a->Count;
    do {
        k = (L + R) / 2;
        const int c = CompF(key, BtKeyPtr(a, k));
        if (c <= 0)
            R = k - 1;
        if (c >= 0)
            L = k + 1;
    } while (R >= L);
    return L - R > 1;
}

void tBTree::Search(void* key, pBtPage a, bool& h, uint8_t* u) {
    if (a == nullptr) {
        h = Vkladat;
        if (h) {
            std::memset(u, 0, KeyL);
            std::memcpy(u + sizeof(TBtRec), key, LenKey);
        }
        return;
    }
    int32_t k, R;
    if (SearchPage(a, key, k, R)) {
        std::memcpy(key, BtKeyPtr(a, k), LenKey);
        JeStary = true;
        h = false;
        return;
    }
    Search(key, R == 0 ? a->LeftPG : BtRecPtr(a, R)->NextPG, h, u);
    if (h)
        InsertAfter(a, R, h, u);
}

// u goes in after item R of a; a full page splits and its middle item rises in u.
void tBTree::InsertAfter(pBtPage a, int32_t R, bool& h, uint8_t* u) {
    const int32_t n = HalfCount;
    if (a->Count < MaxCout) {
        MoveRecs(a, R + 2, a, R + 1, a->Count - R);
        CopyRec(a, R + 1, u);
        ++a->Count;
        h = false;
        return;
    }
    const pBtPage b = NewPage();
    std::vector<uint8_t> v(KeyL);
    if (R <= n) {
        if (R == n) {
            std::memcpy(v.data(), u, KeyL);
        } else {
            std::memcpy(v.data(), BtRecPtr(a, n), KeyL);
            MoveRecs(a, R + 2, a, R + 1, n - 1 - R);
            CopyRec(a, R + 1, u);
        }
        MoveRecs(b, 1, a, n + 1, n);
    } else {
        R -= n;
        std::memcpy(v.data(), BtRecPtr(a, n + 1), KeyL);
        MoveRecs(b, 1, a, n + 2, R - 1);
        CopyRec(b, R, u);
        MoveRecs(b, R + 1, a, n + R + 1, n - R);
    }
    a->Count = static_cast<uint16_t>(n);
    b->Count = static_cast<uint16_t>(n);
    auto* rising = reinterpret_cast<pBtRec>(v.data());
    b->LeftPG = rising->NextPG;
    rising->NextPG = b;
    std::memcpy(u, v.data(), KeyL);
}

void tBTree::AddKey(void* Klc, bool& Stary) {
    Vkladat = true;
    JeStary = false;
    std::vector<uint8_t> u(KeyL);
    bool h = false;
    Search(Klc, BtRoot, h, u.data());
    if (h) {
        const pBtPage q = BtRoot;
        BtRoot = NewPage();
        BtRoot->Count = 1;
        BtRoot->LeftPG = q;
        CopyRec(BtRoot, 1, u.data());
    }
    Stary = JeStary;
}

bool tBTree::FindKey(void* Klc) {
    Vkladat = false;
    JeStary = false;
    pBtPage a = BtRoot;
    while (a != nullptr) {
        int32_t k, R;
        if (SearchPage(a, Klc, k, R)) {
            std::memcpy(Klc, BtKeyPtr(a, k), LenKey);
            JeStary = true;
            break;
        }
        a = R == 0 ? a->LeftPG : BtRecPtr(a, R)->NextPG;
    }
    return JeStary;
}

bool tBTree::DelKey(const void* Klc) {
    bool h = false;
    const bool found = Delete(Klc, BtRoot, h);
    if (h && BtRoot->Count == 0) {
        const pBtPage q = BtRoot;
        BtRoot = q->LeftPG;
        FreePage(q);
    }
    return found;
}

bool tBTree::Delete(const void* key, pBtPage a, bool& h) {
    h = false;
    if (a == nullptr)
        return false;
    int32_t k, R;
    const bool found = SearchPage(a, key, k, R);
    const pBtPage q = R == 0 ? a->LeftPG : BtRecPtr(a, R)->NextPG;
    if (!found) {
        const bool below = Delete(key, q, h);
        if (h)
            Underflow(a, q, R, h);
        return below;
    }
    if (q == nullptr) {
        --a->Count;
        h = a->Count < HalfCount;
        MoveRecs(a, k, a, k + 1, a->Count - k + 1);
    } else {
        DelLargest(q, a, k, h);
        if (h)
            Underflow(a, q, R, h);
    }
    return true;
}

// Item k of a is replaced by the largest item under p, which keeps k's child reference.
void tBTree::DelLargest(pBtPage p, pBtPage a, int32_t k, bool& h) {
    const int32_t last = p->Count;
    const pBtPage q = BtRecPtr(p, last)->NextPG;
    if (q != nullptr) {
        DelLargest(q, a, k, h);
        if (h)
            Underflow(p, q, p->Count, h);
        return;
    }
    BtRecPtr(p, last)->NextPG = BtRecPtr(a, k)->NextPG;
    CopyRec(a, k, BtRecPtr(p, last));
    --p->Count;
    h = p->Count < HalfCount;
}

// Page a, child s of c, has n - 1 items: it borrows from a neighbour or merges with it.
void tBTree::Underflow(pBtPage c, pBtPage a, int32_t s, bool& h) {
    const int32_t n = HalfCount;
    const int32_t mc = c->Count;
    if (s < mc) {
        ++s;
        const pBtPage b = BtRecPtr(c, s)->NextPG;
        int32_t mb = b->Count;
        const int32_t k = (mb - n + 1) / 2;
        CopyRec(a, n, BtRecPtr(c, s));
        BtRecPtr(a, n)->NextPG = b->LeftPG;
        if (k > 0) {
            MoveRecs(a, n + 1, b, 1, k - 1);
            CopyRec(c, s, BtRecPtr(b, k));
            BtRecPtr(c, s)->NextPG = b;
            b->LeftPG = BtRecPtr(b, k)->NextPG;
            mb -= k;
            MoveRecs(b, 1, b, k + 1, mb);
            b->Count = static_cast<uint16_t>(mb);
            a->Count = static_cast<uint16_t>(n - 1 + k);
            h = false;
        } else {
            MoveRecs(a, n + 1, b, 1, n);
            MoveRecs(c, s, c, s + 1, mc - s);
            a->Count = MaxCout;
            c->Count = static_cast<uint16_t>(mc - 1);
            h = c->Count < n;
            FreePage(b);
        }
        return;
    }
    const pBtPage b = s == 1 ? c->LeftPG : BtRecPtr(c, s - 1)->NextPG;
    int32_t mb = b->Count + 1;
    const int32_t k = (mb - n) / 2;
    if (k > 0) {
        MoveRecs(a, k + 1, a, 1, n - 1);
        CopyRec(a, k, BtRecPtr(c, s));
        BtRecPtr(a, k)->NextPG = a->LeftPG;
        mb -= k;
        MoveRecs(a, 1, b, mb + 1, k - 1);
        a->LeftPG = BtRecPtr(b, mb)->NextPG;
        CopyRec(c, s, BtRecPtr(b, mb));
        BtRecPtr(c, s)->NextPG = a;
        b->Count = static_cast<uint16_t>(mb - 1);
        a->Count = static_cast<uint16_t>(n - 1 + k);
        h = false;
    } else {
        CopyRec(b, mb, BtRecPtr(c, s));
        BtRecPtr(b, mb)->NextPG = a->LeftPG;
        MoveRecs(b, mb + 1, a, 1, n - 1);
        b->Count = MaxCout;
        c->Count = static_cast<uint16_t>(mc - 1);
        h = c->Count < n;
        FreePage(a);
    }
}

} // namespace tarvo
