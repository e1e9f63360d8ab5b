/*
 * Checks the byte-level comparators of TMemIdx, its sorted insertion and deletion, and the
 * two-level index of TMemQydDbIndex. Test entries are raw byte vectors, so the expected results
 * depend on the field offsets laid down by E. In the two-level index a lookup by database and
 * entity selects the link index that GetElInd then reads. Bulk-loaded links have to be sorted with
 * SortEx before a lookup finds them.
 */
#include "foundation/DMemRec_Idx.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace tarvo;
using tarvo::test::TBytes;

namespace {

// An entry of 12 bytes: payload, key, next field.
std::vector<uint8_t> E(int32_t payload, int32_t key, int32_t next = 0) {
    // The payload lies at offset 0, the key at 4 and the next field at 8; IdxKeys relies on the
    // key's offset.
    TBytes b;
    b.I32(payload).I32(key).I32(next);
    return b.Bytes();
}

std::vector<int32_t> IdxKeys(TMemRec& t) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < t.Count(); ++i) {
        int32_t k;
        std::memcpy(&k, t.Memory() + i * t.LenRec() + 4, 4);
        keys.push_back(k);
    }
    return keys;
}

} // namespace

TEST(DMemRec_Idx, Comparators) {
    using F = CompareType (*)(const void*, const void*);
    struct Case {
        F comp;
        std::vector<uint8_t> a, b;
        CompareType expected;
        const char* what;
    };
    // A 15-digit number: Kat, Kup, Zpmz, vcb.
    auto cb15 = [](int32_t kat, uint16_t kup, int32_t zpmz, uint16_t vcb) {
        TBytes b;
        b.I32(kat).U16(kup).I32(zpmz).U16(vcb);
        return b.Bytes();
    };
    // Each unsigned case uses a value with the top bit set: 0x8000 read as a signed 16-bit number
    // would be -32768 and sort below 1, so the expected 1 tells the two readings apart.
    const Case cases[] = {
        {TMemIdx::CompMem4, E(9, -1), E(0, 1), -1, "signed key"},
        {TMemIdx::CompMem4, E(9, 5), E(0, 5), 0, "payload takes no part"},
        {TMemIdx::CompMem2, E(0, 7), E(0, 6), 1, "CompMem2"},
        {TMemIdx::CompMemM, E(0, 6), E(0, 7), -1, "CompMemM"},
        {TMemIdx::CompMem4Ex, E(1, 5), E(2, 5), -1, "then payload"},
        {TMemIdx::CompMem4Ex, E(3, 4), E(2, 5), -1, "key first"},
        {TMemIdx::CompMem22, E(0, 5, 3), E(9, 5, -2), 1, "then the next field"},
        {TMemIdx::CompMem22, E(0, 5, 3), E(9, 5, 3), 0, "equal"},
        {TMemIdx::CompMemCb15, cb15(1, 0x8000, 0, 0), cb15(1, 1, 0, 0), 1, "Kup unsigned"},
        {TMemIdx::CompMemCb15, cb15(-1, 9, 9, 9), cb15(1, 0, 0, 0), -1, "Kat signed first"},
        {TMemIdx::CompMemCb15, cb15(1, 1, 2, 0x9000), cb15(1, 1, 2, 3), 1, "vcb unsigned"},
        {TMemIdx::CompMemCb15, cb15(1, 1, -2, 5), cb15(1, 1, 2, 3), -1, "Zpmz signed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.comp(c.a.data(), c.b.data()), c.expected) << c.what;
}

TEST(DMemRec_Idx, AddObjInsertsAtTheSortedPlaceOrFindsTheEqualEntry) {
    TMemIdx t(12, 64, TMemIdx::CompMem4);
    struct Step {
        int32_t key;
        bool found;
        int32_t ind;
    };
    // The list grows as [5], [3 5], [3 5 9]; the second 3 is found at 0 and adds nothing, and 7
    // goes in at 2, before the 9.
    const Step steps[] = {{5, false, 0}, {3, false, 0}, {9, false, 2}, {3, true, 0}, {7, false, 2}};
    for (const auto& s : steps) {
        int32_t ind = -1;
        EXPECT_EQ(t.AddObj(E(100 + s.key, s.key).data(), ind), s.found) << s.key;
        EXPECT_EQ(ind, s.ind) << s.key;
    }
    EXPECT_EQ(IdxKeys(t), (std::vector<int32_t>{3, 5, 7, 9}));
    // The entry is matched by its key alone: the stored payload is 105, the one passed here is 0.
    EXPECT_TRUE(t.DelObj(E(0, 5).data()));
    EXPECT_FALSE(t.DelObj(E(0, 6).data()));
    EXPECT_EQ(IdxKeys(t), (std::vector<int32_t>{3, 7, 9}));

    // Without a comparator both results change their meaning: AddObj returns true for an appended
    // entry, and ind is one past its position. Equal entries are both kept.
    TMemIdx unsorted(12, 64, nullptr);
    int32_t ind = -1;
    EXPECT_TRUE(unsorted.AddObj(E(0, 8).data(), ind));
    EXPECT_EQ(ind, 1) << "the new count";
    EXPECT_TRUE(unsorted.AddObj(E(0, 8).data(), ind));
    EXPECT_EQ(ind, 2);
}

TEST(DMemRec_Idx, SetCompMem4KeepsTheOrderOfCompMem4Ex) {
    TMemIdx t(12, 64, TMemIdx::CompMem4Ex);
    int32_t ind = 0;
    // The payloads are 6, 8 and 6, so the third entry equals the first in key and payload and is
    // refused, which leaves two keys.
    for (const int32_t k : {4, 2, 4})
        t.AddObj(E(10 - k, k).data(), ind);
    // Entries ordered by key and then payload are also ordered by key alone, so the comparator can
    // be exchanged without sorting again.
    t.SetCompMem4();
    EXPECT_TRUE(SameComp(t.Comp(), TSortComp(TMemIdx::CompMem4)));
    EXPECT_EQ(IdxKeys(t), (std::vector<int32_t>{2, 4}));

    TMemIdx other(12, 64, TMemIdx::CompMem22);
    other.SetCompMem4();
    EXPECT_TRUE(SameComp(other.Comp(), TSortComp(TMemIdx::CompMem22))) << "only from CompMem4Ex";
}

TEST(DMemRec_Idx, DbIndexRefusesASecondPairOfALinkUnlessBulkLoaded) {
    TMemQydDbIndex t;
    EXPECT_EQ(t.LenRec(), 18);
    // False means a new link was stored. The refused second pair leaves element 7 in place, as
    // GetElInd(0) shows below.
    EXPECT_FALSE(t.AddRec(1, 2, 100, 7, false)) << "inserted";
    EXPECT_TRUE(t.AddRec(1, 2, 100, 8, false)) << "the link number is there already";
    int32_t iz = -1, ik = -1;
    ASSERT_TRUE(t.GetLinkInd(1, 2, 100, iz, ik));
    EXPECT_EQ(iz, 0);
    EXPECT_EQ(ik, 0);
    EXPECT_EQ(t.GetElInd(0), 7);

    for (const auto& [link, el] :
         std::vector<std::pair<int32_t, int32_t>>{{100, 8}, {50, 9}, {100, 7}, {300, 1}})
        EXPECT_TRUE(t.AddRec(1, 3, link, el, true));
    EXPECT_FALSE(t.GetLinkInd(1, 3, 100, iz, ik)) << "unsorted until SortEx";
    // Sorting gives 50/9, 100/7, 100/8, 300/1. Link 100 therefore covers the inclusive range iz =
    // 1 to ik = 2.
    t.SortEx();
    ASSERT_TRUE(t.GetLinkInd(1, 3, 100, iz, ik));
    EXPECT_EQ(iz, 1);
    EXPECT_EQ(ik, 2);
    EXPECT_EQ(t.GetElInd(1), 7) << "by link number, then element index";
    EXPECT_EQ(t.GetElInd(2), 8);
    EXPECT_TRUE(SameComp(t.ActIdx()->Comp(), TSortComp(TMemIdx::CompMem4)));
    ASSERT_TRUE(t.GetLinkInd(1, 3, 50, iz, ik));
    EXPECT_EQ(t.GetElInd(iz), 9);
    EXPECT_EQ(t.GetElInd(4), 0) << "outside the link index";

    // A failed lookup also drops the active link index, so GetElInd answers 0 even for index 0.
    EXPECT_FALSE(t.GetLinkInd(1, 4, 100, iz, ik));
    EXPECT_EQ(t.ActIdx(), nullptr);
    EXPECT_EQ(t.GetElInd(0), 0);
}

TEST(DMemRec_Idx, DbIndexEntriesOrderByDatabaseThenEntityAndKeepTheLargestLink) {
    TMemQydDbIndex t;
    t.AddRec(2, 1, 5, 0, false);
    t.AddRec(1, 5, 5, 0, false);
    t.AddRec(1, 2, 40, 0, false);
    t.AddRec(1, 2, 30, 1, false);
    t.AddRec(1, 2, 70, 2, false);
    ASSERT_EQ(t.Count(), 3);
    // Records follow each other at 18-byte steps, so the second starts at offset 18, which is not
    // a multiple of 4. They are copied out rather than read in place.
    TQydDbLinkRec e[3];
    for (int32_t i = 0; i < 3; ++i)
        std::memcpy(&e[i], t.Memory() + i * t.LenRec(), sizeof e[i]);
    EXPECT_EQ(e[0].DbID, 1);
    EXPECT_EQ(e[0].EID, 2);
    const int64_t maxLink = e[0].MaxLink; // a packed field, read by value
    EXPECT_EQ(maxLink, 70);
    EXPECT_EQ(e[1].EID, 5);
    EXPECT_EQ(e[2].DbID, 2);
    EXPECT_EQ(t.LinkIdx(0)->Count(), 3);

    t.Clear();
    EXPECT_EQ(t.Count(), 0);
    int32_t iz, ik;
    EXPECT_FALSE(t.GetLinkInd(1, 2, 40, iz, ik));
    // The link counts as new again and its index holds one entry, not four, so Clear has dropped
    // the link indexes along with the entries.
    EXPECT_FALSE(t.AddRec(1, 2, 40, 3, false));
    EXPECT_EQ(t.LinkIdx(0)->Count(), 1);
}
