#include "foundation/DMemRec.h"

#include "BytesStream.h"
#include "RecordBytes.h"
#include "StreamTestFiles.h"
#include "foundation/DStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace tarvo;
using tarvo::test::FileCount;
using tarvo::test::TBytes;
using tarvo::test::TBytesStream;
using tarvo::test::TTestDir;
using tarvo::test::WriteBytes;

namespace {

// A key and a tag that the comparator does not read.
struct TRec {
    int32_t Key = 0;
    char Tag = 0;
    char Pad[3] = {};
};
static_assert(sizeof(TRec) == 8);

TRec R(int32_t key, char tag = 0) {
    TRec r;
    r.Key = key;
    r.Tag = tag;
    return r;
}

CompareType CompKey(const void* a, const void* b) {
    const int32_t x = static_cast<const TRec*>(a)->Key;
    const int32_t y = static_cast<const TRec*>(b)->Key;
    return x < y ? -1 : x > y ? 1 : 0;
}

CompareType CompKeyDesc(const void* a, const void* b) {
    return CompKey(b, a);
}

const TSortComp ByKey = CompKey;

TRec At(TMemRec& t, int32_t i) {
    TRec r;
    std::memcpy(&r, t.Memory() + i * t.LenRec(), sizeof r);
    return r;
}

std::vector<int32_t> Keys(TMemRec& t) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < t.Count(); ++i)
        keys.push_back(At(t, i).Key);
    return keys;
}

std::string Tags(TMemRec& t) {
    std::string tags;
    for (int32_t i = 0; i < t.Count(); ++i)
        tags += At(t, i).Tag;
    return tags;
}

void Append(TMemRec& t, const std::vector<int32_t>& keys) {
    for (const int32_t k : keys) {
        const TRec r = R(k, static_cast<char>('a' + k % 26));
        t.AppendRecord(&r);
        t.Post();
    }
}

TRec Work(TMemRec& t) {
    TRec r;
    t.GetData(&r);
    return r;
}

std::string BlockBytes(uint32_t signature, int32_t lenRec, int32_t delta, int32_t count,
                       const std::vector<int32_t>& keys) {
    TBytes b;
    b.I32(static_cast<int32_t>(signature)).I32(lenRec).I32(delta).I32(count);
    for (const int32_t k : keys)
        b.I32(k).I32(0);
    return {b.Bytes().begin(), b.Bytes().end()};
}

} // namespace

TEST(DMemRec, GrowthStepIsAPowerOfTwoOfAtLeast4096Bytes) {
    struct Case {
        uint16_t lenRec;
        int32_t delta, step;
    };
    const Case cases[] = {
        {16, 1024, 16384}, {12, 128, 4096},   {8, 0, 4096},  {100, 100, 16384}, {100, 40, 4096},
        {100, 41, 8192},   {65535, 1, 65536}, {3, -5, 4096}, {1, 5000, 8192},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMemRec(c.lenRec, 0, c.delta).MemoryDelta(), c.step) << c.lenRec << " " << c.delta;
}

TEST(DMemRec, CapacityGrowsByStepsAndHoldsEveryRecord) {
    TMemRec t(12, 0, 128); // step 4096
    const std::vector<uint8_t> rec12(12, 2);
    t.AppendRecord(rec12.data());
    t.Post();
    EXPECT_EQ(t.Capacity(), 4096);
    for (int32_t i = 0; i < 400; ++i)
        t.AppendRecord(rec12.data());
    EXPECT_EQ(t.Count(), 401);
    EXPECT_EQ(t.Capacity() % 4096, 0);
    EXPECT_GE(t.Capacity(), 401 * 12);
    TMemRec wide(6000, 0, 0); // one record needs two steps
    std::vector<uint8_t> rec(6000, 1);
    wide.AppendRecord(rec.data());
    wide.Post();
    EXPECT_EQ(wide.Capacity(), 8192);
}

TEST(DMemRec, UnsortedPostsPlaceRecordsByTheCursor) {
    TMemRec t(8, 0, 0);
    Append(t, {1, 2, 3}); // cursor on 3
    t.SetCurRec(1);
    const TRec x = R(10, 'x');
    t.InsertRecord(&x);
    t.Post();
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{1, 10, 2, 3}));
    EXPECT_EQ(t.CurRec(), 1);
    const TRec y = R(20, 'y');
    t.InsRec(&y, 99);
    t.Post();
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{1, 10, 2, 3, 20}));
    t.FilCh = 'F';
    t.Insert();
    t.Post();
    EXPECT_EQ(At(t, 4).Tag, 'F');
    EXPECT_EQ(t.Count(), 6);
    t.First();
    t.Edit();
    static_cast<TRec*>(t.WorkRec())->Key = 7;
    t.Next(); // posts the edit
    EXPECT_EQ(Keys(t)[0], 7);
}

TEST(DMemRec, SortedAppendOfAnEqualRecordKeepsTheCountAndMovesTheCursorToIt) {
    TMemRec t(8, 0, 0);
    t.SetComp(ByKey);
    Append(t, {5, 1, 3});
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{1, 3, 5}));
    EXPECT_FALSE(t.IsDupl());
    t.First();
    const TRec dup = R(3, 'z');
    t.AppendRecord(&dup);
    t.Post();
    EXPECT_EQ(t.Count(), 3);
    EXPECT_TRUE(t.IsDupl());
    EXPECT_EQ(t.CurRec(), 1);
    EXPECT_EQ(Work(t).Tag, 'd') << "the stored record is kept";
    Append(t, {4});
    EXPECT_TRUE(t.IsDupl()) << "sticky until cleared";
    t.Count0();
    EXPECT_FALSE(t.IsDupl());
}

TEST(DMemRec, SortedEditMovesARecordWhoseKeyChanged) {
    struct Case {
        int32_t index, newKey;
        std::vector<int32_t> keys;
        int32_t cursor;
    };
    const Case cases[] = {
        {0, 35, {20, 30, 35, 40}, 2}, {3, 15, {10, 15, 20, 30}, 1}, {1, 25, {10, 25, 30, 40}, 1},
        {2, 50, {10, 20, 40, 50}, 3}, {1, 30, {10, 20, 30, 40}, 1}, {1, 20, {10, 20, 30, 40}, 1},
    };
    for (const auto& c : cases) {
        TMemRec t(8, 0, 0);
        t.SetComp(ByKey);
        Append(t, {10, 20, 30, 40});
        t.SetCurRec(c.index);
        t.Edit();
        static_cast<TRec*>(t.WorkRec())->Key = c.newKey;
        static_cast<TRec*>(t.WorkRec())->Tag = 'E';
        t.Post();
        EXPECT_EQ(Keys(t), c.keys) << c.index << " -> " << c.newKey;
        EXPECT_EQ(t.CurRec(), c.cursor) << c.index << " -> " << c.newKey;
        const bool dropped = c.newKey == 30 && c.index == 1;
        EXPECT_EQ(At(t, c.cursor).Tag, dropped ? 'u' : 'E') << c.index << " -> " << c.newKey;
    }
}

TEST(DMemRec, CursorMovesAndItsFlags) {
    TMemRec t(8, 0, 0);
    t.Next();
    EXPECT_TRUE(t.Bof() && t.Eof());
    EXPECT_EQ(t.CurRec(), -1);
    Append(t, {1, 2, 3});
    t.Start();
    EXPECT_EQ(t.CurRec(), -1);
    EXPECT_FALSE(t.Bof() || t.Eof());
    t.Next();
    EXPECT_EQ(t.CurRec(), 0);
    t.Last();
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.CurRec(), 2);
    EXPECT_EQ(Work(t).Key, 3);
    t.First();
    t.Prior();
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.CurRec(), 0);
    EXPECT_EQ(t.MoveBy(5), 2);
    EXPECT_EQ(t.MoveBy(-7), -2);
    t.SetCurRec(9);
    EXPECT_EQ(t.CurRec(), 2);
    EXPECT_FALSE(t.GetRec(3));
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.CurRec(), 2);
    EXPECT_FALSE(t.GetRec(-1));
    EXPECT_TRUE(t.Bof());
    TRec r;
    EXPECT_TRUE(t.ReadRec(&r, 1));
    EXPECT_EQ(r.Key, 2);
    EXPECT_TRUE(t.Bof()) << "ReadRec clears only Eof";
    EXPECT_FALSE(t.Eof());
    void* p = t.GetRecPtr(2);
    EXPECT_EQ(p, t.Memory() + 16);
    EXPECT_EQ(t.WRecPtr, p);
    EXPECT_EQ(t.CurRec(), -1);
    EXPECT_EQ(t.GetRecPtr(3), nullptr);
    EXPECT_TRUE(t.Eof());
}

TEST(DMemRec, StartOnAnEmptyTableKeepsAPendingAppend) {
    TMemRec t(8, 0, 0);
    const TRec r = R(4);
    t.AppendRecord(&r);
    t.Start();
    EXPECT_EQ(t.State(), 3);
    EXPECT_EQ(t.Count(), 1) << "reading the count posts";
}

TEST(DMemRec, KeyedSearchesOverRunsOfEqualRecords) {
    // Tables may hold equal records when loaded; searches report the whole run.
    struct Case {
        int32_t key;
        bool found;
        int32_t iz, ik, findInd;
        int32_t nearestCur;
        bool nearest;
    };
    const Case cases[] = {
        {2, true, 1, 3, 1, 1, true},    {1, true, 0, 0, 0, 0, true},    {5, true, 4, 5, 4, 4, true},
        {0, false, -1, -1, 0, 0, true}, {3, false, -1, -1, 4, 4, true}, {9, false, -1, -1, 6, 6, false},
    };
    for (const auto& c : cases) {
        TMemRec t(8, 0, 0);
        Append(t, {1, 2, 2, 2, 5, 5});
        t.ChangeComp(nullptr, ByKey); // already in order
        const TRec key = R(c.key);
        int32_t iz = 7;
        int32_t ik = 7;
        EXPECT_EQ(t.BinSearchDupl(&key, iz, ik), c.found) << c.key;
        EXPECT_EQ(iz, c.iz) << c.key;
        EXPECT_EQ(ik, c.ik) << c.key;
        EXPECT_EQ(t.FindInd(), c.findInd) << c.key;
        EXPECT_EQ(t.GotoKeyDupl(&key, iz, ik), c.found) << c.key;
        if (c.found) {
            EXPECT_EQ(t.CurRec(), c.iz);
        }
        EXPECT_EQ(t.GotoNearest(&key), c.nearest) << c.key;
        EXPECT_EQ(t.CurRec(), c.nearestCur) << c.key;
        EXPECT_EQ(t.Eof(), !c.nearest) << c.key;
    }
}

TEST(DMemRec, GotoKeyLeavesTheCursorAtTheInsertionPoint) {
    TMemRec t(8, 0, 0);
    t.SetComp(ByKey);
    Append(t, {10, 20, 30});
    const TRec above = R(99);
    EXPECT_FALSE(t.GotoKey(&above));
    EXPECT_TRUE(t.Eof());
    EXPECT_FALSE(t.Bof());
    EXPECT_EQ(t.CurRec(), 3);
    const TRec below = R(1);
    EXPECT_FALSE(t.GotoKey(&below));
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.CurRec(), 0);
    const TRec middle = R(20);
    EXPECT_TRUE(t.GotoKey(&middle));
    EXPECT_EQ(t.CurRec(), 1);
    EXPECT_FALSE(t.Bof() || t.Eof());
    EXPECT_TRUE(t.GotoKey(&middle)) << "the current record is tried first";
    EXPECT_EQ(Work(t).Key, 20);
    // A failed search leaves the cursor at 30 with the work copy of 20; finding 30 there gives 30.
    const TRec between = R(25), last = R(30);
    EXPECT_FALSE(t.GotoKey(&between));
    EXPECT_TRUE(t.GotoKey(&last));
    EXPECT_EQ(Work(t).Key, 30);
}

TEST(DMemRec, BinSearchKeepsTheLastProbedRecord) {
    TMemRec t(8, 0, 0);
    t.SetComp(ByKey);
    Append(t, {10, 20, 30, 40, 50, 60, 70});
    struct Case {
        int32_t key;
        bool found;
        int32_t findInd, probed;
    };
    // Probes: 3, then 1 or 5, then 0, 2, 4 or 6.
    const Case cases[] = {
        {40, true, 3, 40},  {20, true, 1, 20},  {5, false, 0, 10},  {25, false, 2, 30},
        {45, false, 4, 50}, {99, false, 7, 70}, {65, false, 6, 70},
    };
    for (const auto& c : cases) {
        const TRec key = R(c.key);
        t.SetCurRec(0);
        EXPECT_EQ(t.BinSearch(&key), c.found) << c.key;
        EXPECT_EQ(t.FindInd(), c.findInd) << c.key;
        EXPECT_EQ(static_cast<TRec*>(t.FindRec())->Key, c.probed) << c.key;
        EXPECT_EQ(t.CurRec(), 0) << "the cursor stays";
    }
}

TEST(DMemRec, DeletingRecords) {
    TMemRec t(8, 0, 0);
    Append(t, {0, 1, 2, 3, 4, 5});
    t.SetCurRec(2);
    t.Delete();
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{0, 1, 3, 4, 5}));
    EXPECT_EQ(t.CurRec(), 2);
    EXPECT_EQ(Work(t).Key, 3);
    t.Last();
    t.Delete();
    EXPECT_EQ(t.CurRec(), 3);
    t.DelRec(1, 2);
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(t.CurRec(), 0);
    t.DelRec(1, 50);
    t.DelRec(5, 1);
    t.DelRec(0, 0);
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{0}));
    t.Delete();
    EXPECT_EQ(t.CurRec(), -1);
    EXPECT_TRUE(t.Bof() && t.Eof());
    t.Delete(); // nothing current: nothing happens
    EXPECT_EQ(t.Count(), 0);

    TMemRec s(8, 0, 0);
    s.SetComp(ByKey);
    Append(s, {3, 1, 2});
    const TRec two = R(2);
    const TRec nine = R(9);
    EXPECT_FALSE(s.DelObj(&nine));
    EXPECT_TRUE(s.DelObj(&two));
    EXPECT_EQ(Keys(s), (std::vector<int32_t>{1, 3}));
}

TEST(DMemRec, ExchangeOnlyInAnUnsortedTable) {
    TMemRec t(8, 0, 0);
    Append(t, {1, 2, 3});
    t.Exchange(0, 2);
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(t.CurRec(), 2);
    t.Exchange(0, 3);
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{3, 2, 1}));
    t.SetComp(ByKey);
    t.Exchange(0, 2);
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{1, 2, 3}));
}

TEST(DMemRec, RotujBringsARecordToTheFrontAndUnsortsTheTable) {
    struct Case {
        int32_t index;
        std::string tags;
    };
    const Case cases[] = {{2, "CDEAB"}, {4, "EABCD"}, {1, "BCDEA"}, {0, "ABCDE"}, {5, "ABCDE"}};
    for (const auto& c : cases) {
        TMemRec t(8, 0, 0);
        t.SetComp(ByKey);
        for (int32_t i = 0; i < 5; ++i) {
            const TRec r = R(i, static_cast<char>('A' + i));
            t.AppendRecord(&r);
        }
        t.Rotuj(c.index);
        EXPECT_EQ(Tags(t), c.tags) << c.index;
        EXPECT_FALSE(t.Comp());
    }
}

TEST(DMemRec, ChangeRecSizePadsWithZerosOrKeepsTheLeadingBytes) {
    TMemRec t(4, 0, 0);
    t.AppendRecord("abcd");
    t.AppendRecord("efgh");
    t.Post();
    t.ChangeRecSize(6);
    EXPECT_EQ(t.LenRec(), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(t.Memory()), 12), std::string("abcd\0\0efgh\0\0", 12));
    EXPECT_EQ(t.Capacity(), 12);
    t.ChangeRecSize(2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(t.Memory()), 4), "abef");
    EXPECT_EQ(t.CurRec(), 1);
    EXPECT_EQ(std::string(static_cast<char*>(t.WorkRec()), 2), "ef");
    TMemRec empty(4, 0, 0);
    empty.ChangeRecSize(9);
    EXPECT_EQ(empty.LenRec(), 9);
}

TEST(DMemRec, SetCountResizesAndKeepsTheCursorInside) {
    TMemRec t(8, 0, 0);
    Append(t, {1, 2, 3, 4});
    t.SetCount(2);
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.CurRec(), 1);
    t.SetCount(3);
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{1, 2, 0}));
    t.SetCount(0);
    EXPECT_EQ(t.CurRec(), -1);
}

TEST(DMemRec, ComparatorChangesAndTheirIdentity) {
    struct TOwner {
        CompareType ByKey(const void* a, const void* b) const { return CompKey(a, b); }
        CompareType ByKeyToo(const void* a, const void* b) const { return CompKey(a, b); }
    } owner, other;
    EXPECT_TRUE(SameComp(TSortComp(CompKey), TSortComp(CompKey)));
    EXPECT_FALSE(SameComp(TSortComp(CompKey), TSortComp(CompKeyDesc)));
    EXPECT_TRUE(SameComp(MethodComp(owner, &TOwner::ByKey), MethodComp(owner, &TOwner::ByKey)));
    EXPECT_FALSE(SameComp(MethodComp(owner, &TOwner::ByKey), MethodComp(other, &TOwner::ByKey)));
    EXPECT_FALSE(SameComp(MethodComp(owner, &TOwner::ByKey), MethodComp(owner, &TOwner::ByKeyToo)));
    EXPECT_TRUE(SameComp(nullptr, nullptr));
    EXPECT_FALSE(SameComp(TSortComp(CompKey), nullptr));

    TMemRec t(8, 0, 0);
    int sorts = 0;
    t.FOnSortChange = [&](TMemRec& sender) {
        EXPECT_EQ(&sender, &t);
        ++sorts;
    };
    Append(t, {2, 3, 1});
    t.SetComp(MethodComp(owner, &TOwner::ByKey));
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_NE(t.FindRec(), nullptr);
    t.SetCurRec(1);
    t.SetComp(MethodComp(owner, &TOwner::ByKey));
    EXPECT_EQ(sorts, 1) << "the comparator in force is not sorted again";
    EXPECT_EQ(t.CurRec(), -1);

    t.ChangeComp(TSortComp(CompKeyDesc), TSortComp(CompKeyDesc));
    EXPECT_TRUE(SameComp(t.Comp(), MethodComp(owner, &TOwner::ByKey))) << "Old is not the one in force";
    t.ChangeComp(MethodComp(owner, &TOwner::ByKey), MethodComp(owner, &TOwner::ByKeyToo));
    EXPECT_TRUE(SameComp(t.Comp(), MethodComp(owner, &TOwner::ByKeyToo)));
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{1, 2, 3}));

    t.SetComp(CompKeyDesc);
    EXPECT_EQ(Keys(t), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(sorts, 2);
    t.SetComp(nullptr);
    EXPECT_EQ(t.FindRec(), nullptr);
    EXPECT_EQ(sorts, 2);
}

TEST(DMemRec, LinearSearchWithTheCallersComparator) {
    TMemRec t(8, 0, 0);
    Append(t, {4, 7, 7, 1});
    const auto byTag = TSortComp([](const void* a, const void* b) -> CompareType {
        return static_cast<const TRec*>(a)->Tag == static_cast<const TRec*>(b)->Tag ? 0 : 1;
    });
    const TRec h = R(0, 'h');
    EXPECT_EQ(t.SearchKey(&h, byTag), t.Memory() + 8);
    EXPECT_TRUE(t.FindKey(&h, byTag));
    EXPECT_EQ(t.CurRec(), 1);
    const TRec q = R(0, 'q');
    EXPECT_EQ(t.SearchKey(&q, byTag), nullptr);
    EXPECT_FALSE(t.FindKey(&q, byTag));
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.CurRec(), 3);
}

TEST(DMemRec, CopiesAndSameMemRec) {
    TMemRec t(8, 0, 1000);
    t.SetComp(ByKey);
    Append(t, {3, 1});
    const TRec pending = R(2);
    t.AppendRecord(&pending);
    auto copy = TMemRec::CreateCopy(t);
    EXPECT_EQ(Keys(*copy), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(copy->MemoryDelta(), t.MemoryDelta());
    EXPECT_FALSE(copy->Comp());
    EXPECT_EQ(copy->CurRec(), 0);
    EXPECT_TRUE(SameMemRec(&t, copy.get()));
    EXPECT_TRUE(SameMemRec(&t, &t));
    EXPECT_FALSE(SameMemRec(&t, nullptr));
    copy->SetCurRec(2);
    copy->Delete();
    EXPECT_FALSE(SameMemRec(&t, copy.get()));

    TMemRec other(3, 0, 0);
    other.SetComp(CompKeyDesc);
    other.XFlag = 1;
    other.AsignFrom(t);
    EXPECT_EQ(other.LenRec(), 8);
    EXPECT_EQ(Keys(other), (std::vector<int32_t>{1, 2, 3})) << "taken over without sorting";
    EXPECT_TRUE(SameComp(other.Comp(), TSortComp(CompKeyDesc)));
    EXPECT_EQ(other.XFlag, 0);
    TMemRec empty(8, 0, 0);
    EXPECT_TRUE(SameMemRec(&empty, TMemRec::CreateCopy(empty).get()));
}

TEST(DMemRec, StreamBlockRoundTrip) {
    TMemRec t(8, 0, 1024);
    Append(t, {5, 6, 7});
    TBytesStream out;
    t.SaveToStream(out.S);
    TBytes expected;
    expected.U8(0x1A).U8(0xBC).U8(0x00).U8(0x03).I32(8).I32(8192).I32(3);
    for (const int32_t k : {5, 6, 7})
        expected.I32(k).U8(static_cast<uint8_t>('a' + k)).U8(0).U8(0).U8(0);
    EXPECT_EQ(out.Bytes(), std::string(expected.Bytes().begin(), expected.Bytes().end()));

    for (const uint32_t signature : {0x0300BC1Au, 0x0100BC1Au}) {
        TBytesStream in(BlockBytes(signature, 8, 8192, 3, {5, 6, 7}));
        TMemRec back(3, 0, 0);
        back.SetComp(CompKeyDesc);
        ASSERT_TRUE(back.LoadFromStream(in.S)) << std::hex << signature;
        EXPECT_EQ(back.LenRec(), 8);
        EXPECT_EQ(back.MemoryDelta(), 8192);
        EXPECT_EQ(Keys(back), (std::vector<int32_t>{5, 6, 7})) << "loaded as stored";
        EXPECT_TRUE(back.Comp());
        EXPECT_EQ(in.S.Position(), 40);
        TRec tail = R(1);
        back.AppendRecord(&tail);
        EXPECT_EQ(back.Count(), 4) << "the work record has the loaded length";
    }
}

TEST(DMemRec, StreamBlockGrowthStepMustBeAPowerOfTwo) {
    struct Case {
        int32_t stored, used;
    };
    const Case cases[] = {{8192, 8192}, {1, 1}, {0, 4096}, {-4096, 4096}, {5000, 4096}, {1 << 30, 1 << 30}};
    for (const auto& c : cases) {
        TBytesStream in(BlockBytes(0x0300BC1A, 8, c.stored, 1, {9}));
        TMemRec t(8, 0, 0);
        ASSERT_TRUE(t.LoadFromStream(in.S));
        EXPECT_EQ(t.MemoryDelta(), c.used) << c.stored;
    }
}

TEST(DMemRec, BadStreamBlocksLeaveTheTableAsItWas) {
    const std::string good = BlockBytes(0x0300BC1A, 8, 8192, 2, {1, 2});
    struct Case {
        const char* what;
        std::string bytes;
        bool raises;
    };
    const Case cases[] = {
        {"other signature", BlockBytes(0x0200BC1A, 8, 8192, 2, {1, 2}), false},
        {"short signature", "\x1A\xBC", false},
        {"truncated records", good.substr(0, good.size() - 1), true},
        {"truncated header", good.substr(0, 10), true},
        {"count beyond the bytes", BlockBytes(0x0300BC1A, 8, 8192, 1000000, {1, 2}), true},
        {"negative count", BlockBytes(0x0300BC1A, 8, 8192, -1, {1, 2}), true},
        {"zero record length", BlockBytes(0x0300BC1A, 0, 8192, 2, {1, 2}), true},
        {"record length above 65535", BlockBytes(0x0300BC1A, 65536, 8192, 0, {}), true},
        {"count and length whose product overflows", BlockBytes(0x0300BC1A, -1, 8192, -1, {}), true},
    };
    for (const auto& c : cases) {
        TMemRec t(8, 0, 0);
        Append(t, {7, 8, 9});
        t.SetCurRec(1);
        TBytesStream in(c.bytes);
        if (c.raises)
            EXPECT_THROW(t.LoadFromStream(in.S), platform::EReadError) << c.what;
        else
            EXPECT_FALSE(t.LoadFromStream(in.S)) << c.what;
        EXPECT_EQ(Keys(t), (std::vector<int32_t>{7, 8, 9})) << c.what;
        EXPECT_EQ(t.CurRec(), 1) << c.what;
        if (!c.raises) {
            EXPECT_EQ(in.S.Position(), std::min<int64_t>(4, c.bytes.size())) << c.what;
        }
    }
}

TEST(DMemRec, FilesOfBlocksAndOfRawRecords) {
    TTestDir dir;
    TMemRec t(8, 0, 0);
    Append(t, {1, 2, 3});
    t.SaveToFile(dir.Path + "/t.blk");
    EXPECT_EQ(TTestDir::Read(dir.Path + "/t.blk").size(), 40u);
    TMemRec back(8, 0, 0);
    back.LoadFromFile(dir.Path + "/t.blk");
    EXPECT_TRUE(SameMemRec(&t, &back));

    t.DataToFile(dir.Path + "/t.raw");
    const std::string raw = TTestDir::Read(dir.Path + "/t.raw");
    EXPECT_EQ(raw.size(), 24u);
    WriteBytes(dir.Path + "/t.raw", raw + "par");
    TMemRec data(8, 0, 0);
    Append(data, {9});
    data.DataFromFile(dir.Path + "/t.raw");
    EXPECT_EQ(Keys(data), (std::vector<int32_t>{1, 2, 3})) << "a trailing partial record is ignored";
    EXPECT_EQ(FileCount(dir.Path), 2u) << "no temporary files are left";

    TBytesStream s;
    t.MemoryToStream(s.S);
    TMemRec raws(8, 0, 0);
    raws.SetCount(3);
    s.S.SetPosition(0);
    raws.StreamToMemory(s.S);
    EXPECT_EQ(Keys(raws), (std::vector<int32_t>{1, 2, 3}));
    raws.SetCount(4);
    s.S.SetPosition(0);
    EXPECT_THROW(raws.StreamToMemory(s.S), platform::EReadError);
}
