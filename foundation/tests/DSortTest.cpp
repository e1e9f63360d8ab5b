/*
 * Checks the quicksort in memory with its variants for ranges, places and copies, the binary
 * searches, and the sort of record files on disk. In the memory tests Recs tags the records by
 * starting place, so Tags shows how ties ended up and two sorts can be held against each other.
 * The file tests build input and expected output with the same RecordFile and follow the phases of
 * the sort through the SortNotify hooks. Those hooks and FailRename are shared by the whole
 * program, so a test that sets them puts them back.
 */
#include "foundation/DSort.h"

#include "foundation/DSysUtil_Files.h"

#include "platform/Files.h"
#include "platform/Stream.h"

#include "StreamTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <stdio.h>

using namespace tarvo;
using tarvo::test::FileCount;
using tarvo::test::TTempDirGuard;
using tarvo::test::TTestDir;
using tarvo::test::WriteBytes;
namespace fs = std::filesystem;

// While set, rename fails with EIO: stands for a failure while the sorted file is put in place. The
// definition here takes the place of the C library's for this test program.
static bool FailRename = false;
// renameat with AT_FDCWD resolves relative names from the current folder as rename does, and it is
// another function, so this definition does not end up calling itself.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (FailRename) {
        errno = EIO;
        return -1;
    }
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

#pragma pack(push, 1)
// Packed to 5 bytes, so in an array most keys lie off a 4-byte boundary, and the sorts have to
// step by the record length they are given.
struct TSortRec {
    int32_t Key;
    char Tag;
};
#pragma pack(pop)

CompareType CompSortKey(const void* a, const void* b) {
    const int32_t x = static_cast<const TSortRec*>(a)->Key;
    const int32_t y = static_cast<const TSortRec*>(b)->Key;
    return x < y ? -1 : x > y ? 1 : 0;
}

// The tags run on from 'a' and repeat after 256 records, so tests that compare tags stay at 250
// keys or fewer.
std::vector<TSortRec> Recs(const std::vector<int32_t>& keys) {
    std::vector<TSortRec> r;
    for (size_t i = 0; i < keys.size(); ++i)
        r.push_back({keys[i], static_cast<char>('a' + i)});
    return r;
}

std::string Tags(const std::vector<TSortRec>& r) {
    std::string s;
    for (const auto& x : r)
        s += x.Tag;
    return s;
}

std::vector<int32_t> Keys(const std::vector<TSortRec>& r) {
    std::vector<int32_t> k;
    for (const auto& x : r)
        k.push_back(int32_t{x.Key});
    return k;
}

// Record files for the external sort: a 32-bit big-endian key (so that byte order is key order) and
// a body that tells the records apart.
std::string Record(uint32_t key, size_t recLen, uint32_t salt = 0) {
    std::string r(recLen, '\0');
    // Each body byte depends on key, salt and offset: key 1 without salt gives 35 at offset 4 (31
    // + 4). A body that parted from its key therefore shows when whole files are compared.
    for (size_t i = 0; i < recLen; ++i)
        r[i] = static_cast<char>((key * 31 + salt + i) & 0xFF);
    // Highest byte first: key 258 becomes 0, 0, 1, 2, which memcmp orders as it would the numbers.
    // A record has to be at least 4 bytes long.
    for (int b = 0; b < 4; ++b)
        r[b] = static_cast<char>(key >> (24 - 8 * b));
    return r;
}

CompareType CompFirst4(const void* a, const void* b) {
    const int c = std::memcmp(a, b, 4);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

std::string RecordFile(const std::string& header, const std::vector<uint32_t>& keys, size_t recLen) {
    std::string s = header;
    for (uint32_t k : keys)
        s += Record(k, recLen);
    return s;
}

// Tests take this count before and after a sort; an equal count means that no work file stayed
// behind. The rfind from position 0 matches names that begin with the prefix.
size_t WorkFileCount() {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(FilesCtx().TempDir))
        if (e.path().filename().string().rfind("$work", 0) == 0)
            ++n;
    return n;
}

// The hooks capture this guard, so its destructor has to clear them; assigning {} also drops a
// Tick hook set meanwhile.
struct TNotifyGuard {
    std::vector<std::string> Texts;
    std::vector<std::pair<int32_t, int32_t>> Counts;
    TNotifyGuard() {
        SortNotify().Text = [this](const std::string& t) { Texts.push_back(t); };
        SortNotify().Count = [this](int32_t k, int32_t v) { Counts.emplace_back(k, v); };
    }
    ~TNotifyGuard() { SortNotify() = {}; }
};

// The work files go to a TempDir of the test's own.
class SortRecFileTest : public ::testing::Test {
    TTempDirGuard FTemp;
};

} // namespace

// The sort is not stable, and the exact order it gives to ties is what is pinned down here: three
// equal records come out reversed, as cba. The empty vector checks that a count of 0 is accepted
// whatever data() returns.
TEST(DSort, QuickSortTieOrder) {
    struct Case {
        std::vector<int32_t> keys;
        std::string tags;
    };
    const Case cases[] = {
        {{2, 1, 2, 1, 2}, "dbeac"},     {{0, 1, 0, 0}, "cdab"}, // the pivot follows its record when swapped
        {{1, 2, 3, 4, 5, 6}, "abcdef"}, {{7, 7, 7}, "cba"},     {{5}, "a"},
    };
    for (const auto& c : cases) {
        auto r = Recs(c.keys);
        QuickSortRec(r.data(), sizeof(TSortRec), static_cast<int32_t>(r.size()), CompSortKey);
        EXPECT_EQ(Tags(r), c.tags);
    }
    std::vector<TSortRec> none;
    QuickSortRec(none.data(), sizeof(TSortRec), 0, CompSortKey);
}

TEST(DSort, QuickSortRangeSortsOnlyTheRange) {
    auto r = Recs({9, 8, 7, 3, 2, 1});
    // The range is one-based and includes both ends: places 2 to 5 hold 8, 7, 3, 2 and become 2,
    // 3, 7, 8, while the outer 9 and 1 stay.
    QuickSortRange(2, 5, r.data(), CompSortKey, sizeof(TSortRec));
    EXPECT_EQ(Keys(r), (std::vector<int32_t>{9, 2, 3, 7, 8, 1}));
}

// Sorting places of copies ends as sorting the records does: ties (the tags tell them apart) and a
// comparator that is not transitive (keys that beat each other in a circle) included.
TEST(DSort, SortedPlacesFollowTheRecords) {
    std::mt19937 rng(11);
    // Remainders beat each other in a circle: 0 goes before 1, 1 before 2 and 2 before 0. No order
    // satisfies that, so the result depends on the sequence of compares and swaps.
    const TSortComp circle = [](const void* a, const void* b) -> CompareType {
        const int32_t x = static_cast<const TSortRec*>(a)->Key % 3, y = static_cast<const TSortRec*>(b)->Key % 3;
        return x == y ? 0 : (x + 1) % 3 == y ? -1 : 1;
    };
    for (const TSortComp& comp : {TSortComp(CompSortKey), circle}) {
        std::vector<int32_t> keys(250); // tags of their own
        for (int32_t& k : keys)
            k = static_cast<int32_t>(rng() % 10);
        auto r = Recs(keys);
        std::vector<TSortRec> copies = r;
        QuickSortRec(r.data(), sizeof(TSortRec), static_cast<int32_t>(r.size()), comp);
        // Places count from 1, hence the i - 1 in both callbacks. The sort gets no data, just a
        // way to compare two places and a way to swap them.
        QuickSortPlaces(
            1, static_cast<int32_t>(copies.size()),
            [&](int32_t i, int32_t j) { return comp(&copies[size_t(i - 1)], &copies[size_t(j - 1)]); },
            [&](int32_t i, int32_t j) { std::swap(copies[size_t(i - 1)], copies[size_t(j - 1)]); });
        EXPECT_EQ(Tags(copies), Tags(r));
        EXPECT_EQ(Keys(copies), Keys(r));
    }
}

// The sort of copies by std::sort ends as the quicksort of the records: with ties (it goes back to the
// quicksort), without them (std::sort's own order stands) and for a comparator that is not transitive.
TEST(DSort, SortAsQuickSortEndsAsTheQuicksort) {
    struct TItem {
        int32_t Key;
        // Starting place counted from 1. SortAsQuickSort gets it as a member pointer, and
        // afterwards the test turns it back into a tag, 1 being 'a'.
        int32_t Place;
    };
    std::mt19937 rng(5);
    // 7 and 250 share no factor, so i * 7 % 250 hits each value from 0 to 249 once and there are
    // no ties.
    std::vector<int32_t> distinct(250);
    for (size_t i = 0; i < distinct.size(); ++i)
        distinct[i] = static_cast<int32_t>(i * 7 % distinct.size());
    std::vector<int32_t> ties(250);
    for (int32_t& k : ties)
        k = static_cast<int32_t>(rng() % 10);
    const auto byKey = [](int32_t x, int32_t y) -> CompareType { return x < y ? -1 : x > y ? 1 : 0; };
    const auto circle = [](int32_t x, int32_t y) -> CompareType {
        x %= 3, y %= 3;
        return x == y ? 0 : (x + 1) % 3 == y ? -1 : 1;
    };
    struct TCase {
        const std::vector<int32_t>& keys;
        bool transitive;
    };
    for (const TCase& c : {TCase{distinct, true}, TCase{ties, true}, TCase{ties, false}}) {
        // Neither lambda captures anything, so both convert to one function pointer type, without
        // which the conditional would have no common type.
        const std::function<CompareType(int32_t, int32_t)> order = c.transitive ? byKey : circle;
        auto r = Recs(c.keys);
        QuickSortRec(r.data(), sizeof(TSortRec), static_cast<int32_t>(r.size()), [&](const void* a, const void* b) {
            return order(static_cast<const TSortRec*>(a)->Key, static_cast<const TSortRec*>(b)->Key);
        });
        std::vector<TItem> items;
        for (size_t i = 0; i < c.keys.size(); ++i)
            items.push_back({c.keys[i], static_cast<int32_t>(i + 1)});
        SortAsQuickSort(items, &TItem::Place, c.transitive,
                        [&](const TItem& a, const TItem& b) { return order(a.Key, b.Key); });
        std::string tags;
        for (const TItem& t : items)
            tags += static_cast<char>('a' + t.Place - 1);
        EXPECT_EQ(tags, Tags(r)) << c.transitive;
    }
}

TEST(DSort, QuickSortLargeInputs) {
    std::mt19937 rng(7);
    for (int kind = 0; kind < 4; ++kind) {
        std::vector<int32_t> keys(20000);
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = kind == 0   ? static_cast<int32_t>(rng() % 1000)
                      : kind == 1 ? static_cast<int32_t>(i)
                      : kind == 2 ? static_cast<int32_t>(keys.size() - i)
                                  : static_cast<int32_t>(i % 2);
        auto r = Recs(keys);
        int ticks = 0;
        SortNotify().Tick = [&] { ++ticks; };
        QuickSortRec(r.data(), sizeof(TSortRec), static_cast<int32_t>(r.size()), CompSortKey);
        // The hook captures ticks by reference, so it is removed before ticks goes out of scope.
        SortNotify() = {};
        auto expected = keys;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Keys(r), expected) << kind;
        EXPECT_GT(ticks, 0);
    }
}

TEST(DSort, QuickSortSurvivesANonReflexiveComparator) {
    std::vector<double> v = {NAN, 1, NAN, 0, NAN, NAN, 2};
    // NaN against NaN gives -1 both ways, even for a value and itself, so a scan that waits for 0
    // or 1 would run past the data. The test asks that the sort returns with its four NaNs still
    // there, not for an order.
    auto nanLess = [](const void* a, const void* b) -> CompareType {
        const double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
        return x > y ? 1 : x == y ? 0 : -1; // an unordered pair gives -1
    };
    QuickSortRec(v.data(), sizeof(double), static_cast<int32_t>(v.size()), nanLess);
    EXPECT_EQ(std::count_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), 4);
}

TEST(DSort, BinarySearches) {
    const auto r = Recs({1, 3, 5});
    struct Case {
        int32_t key, result;
    };
    // A miss gives minus the insertion index minus 1: key 4 belongs at index 2 of {1, 3, 5}, so
    // -3; key 0 belongs at index 0, so -1. That keeps a miss apart from a hit at index 0.
    for (const Case& c : {Case{4, -3}, Case{5, 2}, Case{1, 0}, Case{0, -1}, Case{6, -4}, Case{3, 1}}) {
        const TSortRec key{c.key, 0};
        EXPECT_EQ(BinSearchRec(r.data(), sizeof(TSortRec), 3, CompSortKey, &key), c.result) << c.key;
    }
    const TSortRec key{1, 0};
    EXPECT_EQ(BinSearchRec(r.data(), sizeof(TSortRec), 0, CompSortKey, &key), -1);
    // Equal to the last record and to the one before it: the search's own record of the run.
    struct DuplCase {
        std::vector<int32_t> keys;
        int32_t key, result;
    };
    // Among equal records the result is the one the search meets, not the first or the last: index
    // 2 of five 2s.
    for (const DuplCase& c : {DuplCase{{1, 5, 5}, 5, 1}, DuplCase{{1, 3, 5, 5}, 5, 2}, DuplCase{{5}, 5, 0},
                              DuplCase{{5}, 7, -2}, DuplCase{{2, 2, 2, 2, 2}, 2, 2}}) {
        const auto t = Recs(c.keys);
        const TSortRec k{c.key, 0};
        EXPECT_EQ(BinSearchRec(t.data(), sizeof(TSortRec), int32_t(c.keys.size()), CompSortKey, &k), c.result)
            << c.keys.size() << " " << c.key;
    }

    const auto runs = Recs({2, 2, 2, 3});
    struct RangeCase {
        int32_t key, first, last;
    };
    for (const RangeCase& c :
         {RangeCase{2, 0, 2}, RangeCase{3, 3, 3}, RangeCase{1, -1, -7}, RangeCase{4, -5, -7}}) {
        const TSortRec k{c.key, 0};
        // A miss leaves last as it was, so the -7 put in here must still be there. The return
        // value is then coded as in the single search, -5 for key 4, which belongs behind four
        // records.
        int32_t last = -7;
        EXPECT_EQ(BinSearchRange(runs.data(), sizeof(TSortRec), 4, CompSortKey, &k, last), c.first) << c.key;
        EXPECT_EQ(last, c.last) << c.key;
    }
}

TEST_F(SortRecFileTest, KeepsTheHeaderAndSorts) {
    TTestDir dir;
    const std::string name = (dir.Path + "/r.bin");
    std::string header(100, '\0');
    for (size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<char>(255 - i);
    // 7919 and 1000 share no factor, so the keys are a permutation of 0 to 999 and the sorted file
    // is unique.
    std::vector<uint32_t> keys(1000);
    for (uint32_t i = 0; i < keys.size(); ++i)
        keys[i] = (i * 7919) % 1000;
    WriteBytes(name, RecordFile(header, keys, 12));
    const size_t before = WorkFileCount();

    TNotifyGuard notify;
    SortRecFile(name, name, 100, 12, CompFirst4);
    auto sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(TTestDir::Read(name), RecordFile(header, sorted, 12));
    EXPECT_EQ(WorkFileCount(), before);
    // The list is complete: 1000 records of 12 bytes need no merge, so the text of that phase is
    // absent.
    EXPECT_EQ(notify.Texts,
              (std::vector<std::string>{"Ctu 4 hald(u/y)", "Tridim 1 hald(u/y)", "Slucuji haldy"}));
    EXPECT_EQ(notify.Counts, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
}

TEST_F(SortRecFileTest, LeavesSortedAndHeaderOnlyFilesAsTheyAre) {
    TTestDir dir;
    const std::string name = (dir.Path + "/r.bin");
    // Sorted input over several rounds of heaps: every round continues the last, one run.
    std::vector<uint32_t> keys(10000);
    for (uint32_t i = 0; i < keys.size(); ++i)
        keys[i] = i;
    const std::string sorted = RecordFile("HDR", keys, 1024);
    WriteBytes(name, sorted);
    TNotifyGuard notify;
    SortRecFile(name, name, 3, 1024, CompFirst4);
    EXPECT_EQ(TTestDir::Read(name), sorted);
    EXPECT_EQ(std::count(notify.Texts.begin(), notify.Texts.end(), "Setridovaci faze"), 0);

    WriteBytes(name, std::string(100, 'h'));
    SortRecFile(name, name, 100, 8, CompFirst4);
    EXPECT_EQ(TTestDir::Read(name), std::string(100, 'h'));

    // A trailing partial record is dropped.
    WriteBytes(name, RecordFile("", {3, 1, 2}, 8) + "xyz");
    SortRecFile(name, name, 0, 8, CompFirst4);
    EXPECT_EQ(TTestDir::Read(name), RecordFile("", {1, 2, 3}, 8));
}

TEST_F(SortRecFileTest, MergesRuns) {
    TTestDir dir;
    const std::string in = (dir.Path + "/in.bin");
    const std::string out = (dir.Path + "/out.bin");
    // Descending over three rounds of heaps: three runs that the merge phase joins.
    std::vector<uint32_t> keys(10000);
    // The keys fall from 20000 in steps of 2, so each round lies wholly below the one before and
    // cannot continue its run.
    for (uint32_t i = 0; i < keys.size(); ++i)
        keys[i] = 20000 - 2 * i;
    const std::string input = RecordFile("", keys, 1024);
    WriteBytes(in, input);
    TNotifyGuard notify;
    SortRecFile(in, out, 0, 1024, CompFirst4);
    std::reverse(keys.begin(), keys.end());
    EXPECT_EQ(TTestDir::Read(out), RecordFile("", keys, 1024));
    EXPECT_EQ(TTestDir::Read(in), input);
    const std::vector<std::string> tail(notify.Texts.end() - 2, notify.Texts.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"Setridovaci faze", "Po slucsoub: BehuPoc=3, PocBehu=1,pecka=0"}));
    EXPECT_EQ(notify.Counts.back(), (std::pair<int32_t, int32_t>{8, 8}));
}

TEST_F(SortRecFileTest, RefusesLongRecordsInSeveralRuns) {
    TTestDir dir;
    const std::string name = (dir.Path + "/r.bin");
    std::vector<uint32_t> keys(105); // 26 records a heap, 104 a round: two runs
    // With falling keys the 105th record is the lowest. It cannot continue the first run, and the
    // merge this calls for is refused with code 1 at such a record length.
    for (uint32_t i = 0; i < keys.size(); ++i)
        keys[i] = 1000 - i;
    const std::string input = RecordFile("", keys, 40000);
    WriteBytes(name, input);
    const size_t before = WorkFileCount();
    try {
        SortRecFile(name, name, 0, 40000, CompFirst4);
        FAIL();
    } catch (const ESortRecFile& e) {
        EXPECT_EQ(e.Code(), 1);
    }
    EXPECT_EQ(TTestDir::Read(name), input);
    EXPECT_EQ(WorkFileCount(), before);
}

TEST_F(SortRecFileTest, FailureWhilePlacingKeepsTheOriginal) {
    TTestDir dir;
    const std::string name = (dir.Path + "/r.bin");
    const std::string input = RecordFile("H", {5, 4, 3, 2, 1}, 16);
    WriteBytes(name, input);
    const size_t before = WorkFileCount();
    FailRename = true;
    try {
        SortRecFile(name, name, 1, 16, CompFirst4);
        // ADD_FAILURE goes on where FAIL would return from the test with FailRename still set for
        // the tests that follow.
        ADD_FAILURE();
    } catch (const ESortRecFile& e) {
        EXPECT_EQ(e.Code(), 2);
    }
    FailRename = false;
    EXPECT_EQ(TTestDir::Read(name), input);
    EXPECT_EQ(WorkFileCount(), before);
    EXPECT_EQ(FileCount(dir.Path), 1u);
}

TEST_F(SortRecFileTest, InputErrorsReachTheCaller) {
    TTestDir dir;
    const std::string name = (dir.Path + "/r.bin");
    WriteBytes(name, "short");
    EXPECT_THROW(SortRecFile(name, name, 100, 8, CompFirst4), platform::EReadError);
    EXPECT_EQ(TTestDir::Read(name), "short");
    EXPECT_THROW(SortRecFile((dir.Path + "/missing"), name, 0, 8, CompFirst4), platform::EFOpenError);
    EXPECT_THROW(SortRecFile(name, name, 0, 0, CompFirst4), platform::Exception);
}

TEST_F(SortRecFileTest, ManyRunsTakeSeveralMergePasses) {
    TTestDir dir;
    const std::string name = (dir.Path + "/r.bin");
    // Heaps of 50 records make runs of 200 at most: 25 runs, joined five at a time in two passes.
    std::vector<uint32_t> keys(5000);
    for (uint32_t i = 0; i < keys.size(); ++i)
        keys[i] = (i * 7919) % 5000;
    WriteBytes(name, RecordFile("HD", keys, 16));
    const size_t before = WorkFileCount();
    TNotifyGuard notify;
    // A heap of 800 bytes brings on several passes with only 80 KB of input: 5000 / 200 gives 25
    // runs, and joining five at a time makes 5 and then 1.
    SortRecFile(name, name, 2, 16, CompFirst4, {.HeapBytes = 50 * 16, .MergeWays = 5});
    auto sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(TTestDir::Read(name), RecordFile("HD", sorted, 16));
    EXPECT_EQ(WorkFileCount(), before);
    auto has = [&](const std::string& text) {
        return std::find(notify.Texts.begin(), notify.Texts.end(), text) != notify.Texts.end();
    };
    EXPECT_TRUE(has("Po slucsoub: BehuPoc=25, PocBehu=5,pecka=0"));
    EXPECT_TRUE(has("Po slucsoub: BehuPoc=5, PocBehu=1,pecka=1"));
    EXPECT_EQ(notify.Texts.back(), "Po slucsoub: BehuPoc=5, PocBehu=1,pecka=1") << "no third pass";
}
