/*
 * Checks record files of fixed-length records, numbered from 1 after an optional header, on the
 * buffered, memory and mapped kinds. Tests that care about bytes on disk close the file by ending
 * an inner scope, then read it back by name and compare sizes and offsets worked out by hand.
 * Tests that care only about behaviour create a temporary file named "$.$". Rec builds a record,
 * AddKeys appends a list of keys and Keys reads them back, so most expectations compare two key
 * lists. CompRec8Key gives the order for sorting and, once a sort has succeeded, for the searches.
 */
#include "foundation/DStream_RecFile.h"

#include "RecordBytes.h"
#include "StreamTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

using namespace tarvo;
using tarvo::test::FileCount;
using tarvo::test::TBytes;
using tarvo::test::TTestDir;
using tarvo::test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Loops that write to a permanent file by name list only the buffered and mapped kinds instead,
// because the memory kind refuses to open such files for writing.
const uint8_t Kinds[] = {styBuffered, styMemory, styMapped};

// 8-byte records: a 32-bit key and a 4-character tag.
struct TRec8 {
    int32_t Key = 0;
    char Tag[4] = {};
};
// The expected sizes and offsets below count 8 bytes a record, so padding in the struct would
// falsify them.
static_assert(sizeof(TRec8) == 8);

TRec8 Rec(int32_t key, const char* tag = "") {
    TRec8 r;
    r.Key = key;
    // strncpy fills the rest of the tag with zeros, which keeps the record's bytes predictable. A
    // tag of four characters such as "five" leaves no terminator, so a tag must be read with an
    // explicit length.
    std::strncpy(r.Tag, tag, sizeof r.Tag);
    return r;
}

CompareType CompRec8Key(const void* a, const void* b) {
    const int32_t x = static_cast<const TRec8*>(a)->Key;
    const int32_t y = static_cast<const TRec8*>(b)->Key;
    // Comparing instead of subtracting keeps the sign right for keys so far apart that their
    // difference would overflow.
    return x < y ? -1 : x > y ? 1 : 0;
}

// Reads from record 1 until ReadRecNum refuses a number, so the length of the result also checks
// the record count: a count one too high adds a key to the list.
std::vector<int32_t> Keys(TFile_Rec& f) {
    std::vector<int32_t> keys;
    TRec8 r;
    for (int32_t n = 1; f.ReadRecNum(&r, n); ++n)
        keys.push_back(r.Key);
    return keys;
}

void AddKeys(TFile_Rec& f, const std::vector<int32_t>& keys) {
    for (const int32_t k : keys) {
        const TRec8 r = Rec(k);
        f.AddRec(&r);
    }
}

std::string Bytes(const std::vector<uint8_t>& b) {
    return {b.begin(), b.end()};
}

} // namespace

// Temporary files go to a TempDir of the test's own.
class DStream_RecFile : public ::testing::Test {
    tarvo::test::TTempDirGuard FTemp;
};

// The header is 100 bytes and the three records take 24, hence 124 bytes once closed. The mark
// sits in the last header byte, offset 99, and record 2 starts at 100 + 8 = 108 with its key
// stored low byte first.
TEST_F(DStream_RecFile, NewFileWithHeaderEndsItWithEofMarkAndClosesToItsRecords) {
    for (const uint8_t typ : {styBuffered, styMapped}) {
        TTestDir dir;
        const std::string name = dir.Path + "/r.dat";
        {
            TFile_Rec f(name, fmCreate, 100, 8, typ);
            EXPECT_EQ(f.DataStart(), 100);
            for (int32_t i = 1; i <= 3; ++i) {
                const TRec8 r = Rec(i, "abc");
                EXPECT_EQ(f.AddRec(&r), i);
            }
        }
        // The file is read only after the scope above has closed it, since buffered records or the
        // slack of a mapping could still make the bytes on disk differ.
        const std::string bytes = TTestDir::Read(name);
        ASSERT_EQ(bytes.size(), 124u) << int(typ);
        EXPECT_EQ(bytes[99], '\x1A');
        EXPECT_EQ(bytes.substr(0, 99), std::string(99, '\0'));
        EXPECT_EQ(bytes.substr(108, 4), std::string("\x02\0\0\0", 4));

        TFile_Rec again(name, fmOpenRead, 100, 8, typ);
        EXPECT_EQ(again.NumRec(), 3);
        EXPECT_EQ(Keys(again), (std::vector<int32_t>{1, 2, 3}));
    }
}

TEST_F(DStream_RecFile, ExistingFileCountsWholeRecordsOnly) {
    TTestDir dir;
    const std::string name = dir.Path + "/r.dat";
    // The 29 bytes after the header make three records of 8 and 5 bytes over, which must not count
    // as a fourth.
    WriteBytes(name, std::string(10, 'h') + std::string(3 * 8 + 5, 'r'));
    for (const uint8_t typ : Kinds) {
        TFile_Rec f(name, fmOpenRead, 10, 8, typ);
        EXPECT_EQ(f.NumRec(), 3) << int(typ);
    }
    // The file has 39 bytes, fewer than the 100 of the header asked for, so the count must stop at
    // 0 and not go negative.
    TFile_Rec shorter(name, fmOpenRead, 100, 8, styBuffered);
    EXPECT_EQ(shorter.NumRec(), 0) << "a file shorter than its header holds no records";
}

TEST_F(DStream_RecFile, WriteBeyondTheCountRaisesItAndRecordNumbersBelowOneAreRejected) {
    for (const uint8_t typ : Kinds) {
        TFile_Rec f("$.$", fmCreate, 0, 8, typ);
        const TRec8 r = Rec(5, "five");
        // Writing record 5 into an empty file makes records 1 to 4 exist as well, and they read as
        // zeros.
        EXPECT_TRUE(f.WriteRecNum(&r, 5));
        EXPECT_EQ(f.NumRec(), 5) << int(typ);
        EXPECT_EQ(f.CurrRec(), 5);
        EXPECT_EQ(Keys(f), (std::vector<int32_t>{0, 0, 0, 0, 5}));

        // Numbers below 1 throw when writing or seeking, while a read outside 1 to the count just
        // returns false, as the checks further down show.
        for (const int32_t bad : {0, -1}) {
            EXPECT_THROW(f.WriteRecNum(&r, bad), platform::ERangeError);
            EXPECT_THROW(f.SeekRec(bad), platform::ERangeError);
        }
        TRec8 first;
        ASSERT_TRUE(f.ReadRecNum(&first, 1));
        EXPECT_EQ(first.Key, 0) << "record 1 is untouched";
        EXPECT_FALSE(f.ReadRecNum(&first, 0));
        EXPECT_FALSE(f.ReadRecNum(&first, 6));
        EXPECT_EQ(f.SeekRec(3), 3);
        // Seeking stops at the start of the record, (3 - 1) * 8 = 16. Reading stops behind it, so
        // after record 5 the position is 40.
        EXPECT_EQ(f.FStream().Position(), 16);

        // The typed read: the same record, the same position after it, the same refusals; a pointer
        // given by name is read through, not into.
        TRec8 fifth, viaPointer;
        ASSERT_TRUE(f.ReadRecNum(fifth, 5));
        EXPECT_EQ(fifth.Key, 5) << int(typ);
        EXPECT_EQ(f.CurrRec(), 5);
        EXPECT_EQ(f.FStream().Position(), 40);
        EXPECT_FALSE(f.ReadRecNum(fifth, 0));
        EXPECT_FALSE(f.ReadRecNum(fifth, 6));
        // The pointer is a named variable because only such an argument could be taken by
        // reference as the target itself. Then the record would overwrite p, which the check of
        // its address would show.
        TRec8* p = &viaPointer;
        ASSERT_TRUE(f.ReadRecNum(p, 5));
        EXPECT_EQ(p, &viaPointer);
        EXPECT_EQ(viaPointer.Key, 5);
    }
}

// AddRecs returns the number of the last record, as AddRec does: two records and a block of three
// give 5. An empty block returns the unchanged count. The header of 5 bytes puts the records at
// odd offsets.
TEST_F(DStream_RecFile, BlockOfRecordsIsAppendedAsOneByOneOnEveryKind) {
    const TRec8 block[3] = {Rec(7, "a"), Rec(8, "b"), Rec(9, "c")};
    for (const uint8_t kind : Kinds) {
        TFile_Rec f("$.$", fmCreate, 5, int32_t(sizeof(TRec8)), kind);
        AddKeys(f, {1, 2});
        EXPECT_EQ(f.AddRecs(block, 3), 5) << int(kind);
        EXPECT_EQ(f.AddRecs(block, 0), 5) << int(kind);
        EXPECT_EQ(f.NumRec(), 5) << int(kind);
        EXPECT_EQ(Keys(f), (std::vector<int32_t>{1, 2, 7, 8, 9})) << int(kind);
        TRec8 r;
        ASSERT_TRUE(f.ReadRecNum(&r, 4));
        EXPECT_EQ(std::string(r.Tag, 1), "b") << int(kind);
        EXPECT_EQ(f.AddRec(&block[0]), 6) << "one by one goes on after the block";
    }
}

TEST_F(DStream_RecFile, DeleteMovesTheFollowingRecordsDownOnEveryKind) {
    for (const uint8_t typ : Kinds) {
        for (const int32_t header : {0, 10}) {
            TFile_Rec f("$.$", fmCreate, header, 8, typ);
            AddKeys(f, {'A', 'B', 'C'});
            EXPECT_FALSE(f.DeleteRecNum(0));
            EXPECT_FALSE(f.DeleteRecNum(4));
            EXPECT_TRUE(f.DeleteRecNum(2));
            EXPECT_EQ(Keys(f), (std::vector<int32_t>{'A', 'C'})) << int(typ) << " " << header;
            // Record 2 is now the last one, so this covers a delete with nothing behind it to
            // move.
            EXPECT_TRUE(f.DeleteRecNum(2));
            EXPECT_EQ(Keys(f), (std::vector<int32_t>{'A'}));
        }
    }
}

TEST_F(DStream_RecFile, BufferedDeleteCopiesInChunks) {
    // 1000-byte records move 65 at a time; 300 records need several chunks and windows.
    TFile_Rec f("$.$", fmCreate, 3, 1000, styBuffered);
    std::vector<uint8_t> rec(1000);
    for (int32_t i = 0; i < 300; ++i) {
        // Each record is filled with its index modulo 256, so neighbours differ and a record moved
        // to the wrong place by one shows up.
        std::fill(rec.begin(), rec.end(), static_cast<uint8_t>(i));
        f.AddRec(rec.data());
    }
    ASSERT_TRUE(f.DeleteRecNum(7));
    ASSERT_EQ(f.NumRec(), 299);
    for (int32_t n = 1; n <= 299; ++n) {
        ASSERT_TRUE(f.ReadRecNum(rec.data(), n));
        // Record n was filled with n - 1. After record 7 is deleted, each place from 7 on holds
        // the former record n + 1, filled with n: place 7 holds 7, and place 299 holds 299 - 256 =
        // 43.
        const auto expected = static_cast<uint8_t>(n < 7 ? n - 1 : n);
        ASSERT_EQ(rec.front(), expected) << n;
        // Checking the last byte as well as the first catches a record put together from two
        // neighbours at the edge of a chunk.
        ASSERT_EQ(rec.back(), expected) << n;
    }
}

TEST_F(DStream_RecFile, MappedFileIsCutToItsRecordsOnClosing) {
    TTestDir dir;
    const std::string name = dir.Path + "/m.dat";
    {
        TFile_Rec f(name, fmCreate, 0, 16, styMapped);
        const std::vector<uint8_t> rec(16, 7);
        for (int i = 0; i < 10; ++i)
            f.AddRec(rec.data());
        // Ten records of 16 bytes need 160. While the file is open its size on disk therefore says
        // nothing about the record count.
        EXPECT_GT(fs::file_size(name), 160u) << "the mapping keeps its slack while open";
    }
    EXPECT_EQ(fs::file_size(name), 160u);
}

TEST_F(DStream_RecFile, AFileOnlyReadKeepsItsBytesAndAWrittenOneIsCutToItsRecords) {
    TTestDir dir;
    const std::string name = dir.Path + "/r.dat";
    // A header of 10, three records of 8 and 5 bytes over, 39 in all.
    const std::string bytes = std::string(10, 'h') + std::string(3 * 8 + 5, 'r');
    for (const uint8_t typ : {styBuffered, styMapped}) {
        WriteBytes(name, bytes);
        {
            // Opening for writing is not enough to cause the cut: reading a record and the header
            // must leave even the 5 odd bytes in place.
            TFile_Rec f(name, fmOpenReadWrite | fmShareExclusive, 10, 8, typ);
            TRec8 r;
            EXPECT_TRUE(f.ReadRecNum(&r, 3));
            char hdr[10];
            f.ReadHdr(hdr);
        }
        EXPECT_EQ(TTestDir::Read(name), bytes) << int(typ);
        {
            TFile_Rec f(name, fmOpenReadWrite | fmShareExclusive, 10, 8, typ);
            const TRec8 r = Rec(9, "new");
            // The write replaces an existing record, so the count stays 3 and the close leaves 10
            // + 24 = 34 bytes.
            f.WriteRecNum(&r, 2);
        }
        EXPECT_EQ(fs::file_size(name), 34u) << "the partial record goes with the first write, " << int(typ);
    }
}

// The cut at the close is of the file the records were written to: a file put under its name since, or its
// name gone, changes nothing else and shows no notice.
TEST_F(DStream_RecFile, TheCutOnClosingIsOfItsOwnFileWhateverItsNameHoldsNow) {
    TTestDir dir;
    const std::string name = dir.Path + "/r.dat", moved = dir.Path + "/moved.dat";
    std::vector<std::string> notices;
    // The handler holds a reference to the local vector, so it has to be taken off before the test
    // returns. A later notice would otherwise write into a vector that is gone.
    SetStreamNotice([&](const std::string& m) { notices.push_back(m); });
    for (const uint8_t typ : {styBuffered, styMapped}) {
        for (const bool replaced : {true, false}) {
            WriteBytes(name, std::string(10 + 3 * 8 + 5, 'r'));
            {
                TFile_Rec f(name, fmOpenReadWrite | fmShareExclusive, 10, 8, typ);
                const TRec8 r = Rec(9, "new");
                f.WriteRecNum(&r, 2);
                // The rename happens while the file is open and already written to, so a cut made
                // by name at the close would hit the wrong file or none. In later rounds it also
                // replaces the moved file of the round before.
                fs::rename(name, moved);
                if (replaced)
                    WriteBytes(name, "another");
            }
            EXPECT_EQ(fs::file_size(moved), 34u) << int(typ);
            if (replaced)
                EXPECT_EQ(TTestDir::Read(name), "another") << int(typ);
            else
                EXPECT_FALSE(fs::exists(name)) << int(typ);
            // Removes the replacement so that the next round starts without it. When there was
            // none, remove just returns false.
            fs::remove(name);
        }
    }
    SetStreamNotice(nullptr);
    EXPECT_EQ(notices, std::vector<std::string>{});
}

TEST_F(DStream_RecFile, BufferedWindowHoldsSeveralHundredRecords) {
    struct Case {
        int32_t recLen;
        bool sysHdr;
        int64_t window;
    };
    // The expected window is four times a number of records times the record length, so it holds
    // whole records: for length 8 it is 4 * 256 * 8 = 8192 bytes. Length 100 appears with and
    // without the system header because the two give different windows, 16000 and 106400 bytes.
    const Case cases[] = {
        {8, false, 4 * 256 * 8}, {70, false, 4 * 263 * 70}, {100, false, 4 * 266 * 100},
        {8, true, 4 * 256 * 8},  {100, true, 4 * 40 * 100}, {2048, true, 4 * 32 * 2048},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TFile_Rec> f;
        if (c.sysHdr)
            f = std::make_unique<TFileHdrRec>("$.$", fmCreate, 0, c.recLen, styBuffered);
        else
            f = std::make_unique<TFile_Rec>("$.$", fmCreate, 0, c.recLen, styBuffered);
        EXPECT_EQ(f->FStream().BufSize(), c.window) << c.recLen << " " << c.sysHdr;
    }
}

TEST_F(DStream_RecFile, BinSearchFindsTheFirstOfEqualRecordsOrMinusTheInsertionRecord) {
    // A positive result is the number of the first record with the key. A negative one is minus
    // the number the key would get if inserted. Numbering from 1 leaves 0 free to mean that there
    // is no comparator. The flag tells whether the key found occurs more than once.
    struct Case {
        std::vector<int32_t> keys;
        int32_t key, result;
        bool dupl;
    };
    std::vector<int32_t> many;
    // Gives 60 records, 0, 0, 2, 2 up to 58, 58. Key 20 is in records 21 and 22, so the search
    // must answer 21. Key 21 would go before the first 22, at record 23, hence -23, and key 99
    // would go behind the last, hence -61.
    for (int32_t k = 0; k < 30; ++k)
        many.insert(many.end(), {2 * k, 2 * k});
    const Case cases[] = {
        {{1, 1, 2, 2, 2, 3}, 2, 3, true},
        {{1, 1, 2, 2, 2, 3}, 1, 1, true},
        {{1, 1, 2, 2, 2, 3}, 3, 6, false},
        {{1, 1, 2, 2, 2, 3}, 0, -1, false},
        {{1, 1, 2, 2, 2, 3}, 4, -7, false},
        {{}, 4, -1, false},
        {many, 20, 21, true},
        {many, 0, 1, true},
        {many, 58, 59, true},
        {many, 21, -23, false},
        {many, -5, -1, false},
        {many, 99, -61, false},
    };
    for (const uint8_t typ : Kinds) {
        for (const auto& c : cases) {
            TFile_Rec f("$.$", fmCreate, 0, 8, typ);
            AddKeys(f, c.keys);
            const TRec8 key = Rec(c.key);
            EXPECT_EQ(f.BinSearch(1, f.NumRec(), &key), 0) << "no comparator before Sort";
            // Sort does two jobs here: it orders the records and leaves its comparator in the file
            // for the searches. The same BinSearch call returned 0 just before.
            f.Sort(TSortComp(CompRec8Key));
            EXPECT_EQ(f.BinSearch(1, f.NumRec(), &key), c.result) << int(typ) << " key " << c.key;
            // JeDuplicita describes the latest search, so it is read after BinSearch and before
            // any other one.
            EXPECT_EQ(f.JeDuplicita, c.dupl) << int(typ) << " key " << c.key;
        }
    }
}

TEST_F(DStream_RecFile, SeqSearchFindsTheFirstMatchInTheRange) {
    TFile_Rec f("$.$", fmCreate, 0, 8, styBuffered);
    AddKeys(f, {5, 3, 5, 1});
    const TRec8 five = Rec(5);
    // Without a comparator the result is 0, the same as for a key that is absent, so a caller
    // can't tell the two apart.
    EXPECT_EQ(f.SeqSearch(1, 4, &five), 0);
    f.Sort(TSortComp(CompRec8Key));
    // The sorted keys are 1, 3, 5, 5, so the first 5 is record 3, and a range ending at 2 misses
    // it. Unlike BinSearch, a miss gives plain 0 and no place for insertion.
    EXPECT_EQ(f.SeqSearch(1, 4, &five), 3);
    EXPECT_EQ(f.SeqSearch(1, 2, &five), 0);
    const TRec8 two = Rec(2);
    EXPECT_EQ(f.SeqSearch(1, 4, &two), 0);
}

TEST_F(DStream_RecFile, SortOrdersTheRecordsAndKeepsTheHeader) {
    std::mt19937 gen(7);
    std::vector<int32_t> keys(5000);
    for (auto& k : keys)
        k = static_cast<int32_t>(gen() % 1000);
    std::vector<int32_t> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    const std::string header = "user header\x1A";
    for (const uint8_t typ : Kinds) {
        TFile_Rec f("$.$", fmCreate, static_cast<int32_t>(header.size()), 8, typ);
        // The 12 header bytes, with the mark as the last, are written before the sort so that a
        // sort which rebuilds the file has something to lose.
        f.WriteHdr(header.data());
        AddKeys(f, keys);
        f.Sort(TSortComp(CompRec8Key));
        EXPECT_EQ(Keys(f), sorted) << int(typ);
        std::string h(header.size(), '\0');
        f.ReadHdr(h.data());
        EXPECT_EQ(h, header);
        EXPECT_TRUE(f.MarkToDel()) << "a temporary file stays temporary";
    }
}

// The records of a file held in memory take the order given; an order that is no permutation of them
// moves nothing, and a buffered file is not reordered.
TEST_F(DStream_RecFile, ReorderPutsTheRecordsOfAMemoryFileInTheGivenOrder) {
    std::mt19937 gen(5);
    std::vector<int32_t> keys(3000), order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = int32_t(i) * 10, order[i] = int32_t(i) + 1;
    std::shuffle(order.begin(), order.end(), gen);
    std::vector<int32_t> expected;
    for (const int32_t k : order)
        expected.push_back(keys[size_t(k - 1)]);
    for (const uint8_t typ : Kinds) {
        TFile_Rec f("$.$", fmCreate, 0, 8, typ);
        AddKeys(f, keys);
        if (typ == styBuffered) {
            EXPECT_FALSE(f.Reorder(order));
            EXPECT_EQ(Keys(f), keys);
            continue;
        }
        std::vector<int32_t> twice = order;
        // Repeats one number and so drops another. The length is still right, so only a check of
        // the numbers themselves can notice it.
        twice[7] = twice[8];
        EXPECT_THROW(f.Reorder(twice), platform::ERangeError) << int(typ);
        // A list of the wrong length is refused with false, while one with a repeated number
        // throws. Neither may have moved a record by then, as the next check shows.
        EXPECT_FALSE(f.Reorder({1, 2}));
        EXPECT_EQ(Keys(f), keys);
        EXPECT_TRUE(f.Reorder(order));
        EXPECT_EQ(Keys(f), expected) << int(typ);
    }
}

TEST_F(DStream_RecFile, SortOfABufferedFileIgnoresBytesAfterTheLastRecord) {
    TTestDir dir;
    const std::string name = dir.Path + "/s.dat";
    {
        TFile_Rec f(name, fmCreate, 0, 8, styBuffered);
        AddKeys(f, {3, 2, 1});
        f.DeleteRecNum(3); // the file still holds the old copy of record 3
        f.Sort(TSortComp(CompRec8Key));
        // The stale copy has key 1, which would sort to the front if the sort went by the size of
        // the file and not by the count. BinSearch for 1 would then give 1 instead of -1.
        EXPECT_EQ(Keys(f), (std::vector<int32_t>{2, 3}));
        const TRec8 r = Rec(1);
        EXPECT_EQ(f.BinSearch(1, 2, &r), -1);
    }
    EXPECT_EQ(fs::file_size(name), 16u);
}

TEST_F(DStream_RecFile, FailedExternalSortLeavesTheFileIntactAndOpen) {
    TTestDir dir;
    const std::string name = dir.Path + "/s.dat";
    TFile_Rec f(name, fmCreate, 4, 8, styBuffered);
    AddKeys(f, {3, 1, 2});
    // The snapshot is read through the file's name, so the buffered records have to reach the disk
    // first.
    f.Flush();
    const std::string before = TTestDir::Read(name);
    const TSortComp failing = [](const void*, const void*) -> CompareType {
        throw platform::Exception("comparison failed");
    };
    EXPECT_THROW(f.Sort(failing), platform::Exception);
    EXPECT_EQ(TTestDir::Read(name), before);
    EXPECT_EQ(Keys(f), (std::vector<int32_t>{3, 1, 2}));
    const TRec8 r = Rec(1);
    // Key 1 is in record 2, so 0 can only mean that no comparator is set. Had the failing one been
    // kept, this call would throw.
    EXPECT_EQ(f.SeqSearch(1, 3, &r), 0) << "the failed comparator is not taken over";
    // Adding a record shows that the file can still be written after the failed sort.
    AddKeys(f, {4});
    EXPECT_EQ(f.NumRec(), 4);
}

TEST_F(DStream_RecFile, MemoryKindRefusesWriteOpensOfExistingPermanentFiles) {
    TTestDir dir;
    const std::string name = dir.Path + "/m.dat";
    // The length is given because the text holds zero bytes and would otherwise end at the first
    // one.
    WriteBytes(name, std::string("\x01\0\0\0abcd\x02\0\0\0efgh", 16));
    EXPECT_THROW(TFile_Rec(name, fmOpenReadWrite, 0, 8, styMemory), platform::EFOpenError);
    EXPECT_THROW(TFile_Rec(name, fmCreate, 0, 8, styMemory), platform::EFOpenError);
    // The constructor that takes two numbers in place of a kind is held to the same refusal.
    EXPECT_THROW(TFile_Rec(name, fmOpenReadWrite, 0, 8, int64_t{0}, 4096), platform::EFOpenError);
    {
        TFile_Rec f(name, fmOpenRead, 0, 8, styMemory);
        EXPECT_EQ(Keys(f), (std::vector<int32_t>{1, 2}));
        // Swapping the arguments reverses the order. The sort succeeds on a file opened for
        // reading because it changes only the copy in memory.
        f.Sort(TSortComp([](const void* a, const void* b) { return CompRec8Key(b, a); }));
        EXPECT_EQ(Keys(f), (std::vector<int32_t>{2, 1}));
    }
    EXPECT_EQ(TTestDir::Read(name).size(), 16u) << "a memory-held file is never written back";
}

TEST_F(DStream_RecFile, FileHdrRecWritesItsSystemHeaderAndReadsItBack) {
    TTestDir dir;
    const std::string name = dir.Path + "/h.dat";
    {
        TFileHdrRec f(name, fmCreate, 10, 8, styBuffered);
        EXPECT_EQ(f.DataStart(), 42);
        EXPECT_EQ(f.SHdrLen(), 32);
        AddKeys(f, {7, 8});
        f.SetHdrID({'Q', 'Y', 'I', 'X'});
    }
    TBytes expected;
    // Eight fields of 4 bytes make the 32-byte system header: the ID, the lengths of the system
    // header, the user header, the attribute area and a record, then the record count and two
    // zeros. The user header of 10 bytes follows, nine zeros and the mark, so the records start at
    // 42.
    expected.U8('Q').U8('Y').U8('I').U8('X').I32(32).I32(10).I32(0).I32(8).I32(2).I32(0).I32(0);
    for (int i = 0; i < 9; ++i)
        expected.U8(0);
    expected.U8(0x1A).I32(7).I32(0).I32(8).I32(0);
    EXPECT_EQ(TTestDir::Read(name), Bytes(expected.Bytes()));

    for (const uint8_t typ : Kinds) {
        // The file's header decides the layout, whatever user header the caller expects.
        TFileHdrRec f(name, typ == styMemory ? fmOpenRead : fmOpenReadWrite, 0, 8, typ);
        EXPECT_EQ(f.NumRec(), 2) << int(typ);
        EXPECT_EQ(f.UHdrLen(), 10);
        EXPECT_EQ(f.DataStart(), 42);
        EXPECT_EQ(f.HdrID(), (T4Char{'Q', 'Y', 'I', 'X'}));
        EXPECT_EQ(Keys(f), (std::vector<int32_t>{7, 8}));
    }
    // The 42 bytes before the records and two records of 8 give 58, so opening for writing without
    // a change has not altered the size.
    EXPECT_EQ(fs::file_size(name), 58u);
}

TEST_F(DStream_RecFile, FileHdrRecRefusesHeadersThatDoNotFitTheFile) {
    auto header = [](int32_t sLen, int32_t uLen, int32_t aLen, int32_t recLen, int32_t num) {
        TBytes b;
        b.I32(0).I32(sLen).I32(uLen).I32(aLen).I32(recLen).I32(num).I32(0).I32(0);
        return Bytes(b.Bytes());
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each row breaks one rule. The last is short by a single byte: 32 + 2 + 2 + 2 * 8 = 52 bytes
    // are needed and 51 are there.
    const Case cases[] = {
        {"shorter than the header", std::string(31, '\0')},
        {"wrong header length", header(31, 0, 0, 8, 0)},
        {"negative user header", header(32, -4, 0, 8, 0) + std::string(8, 'r')},
        {"negative attribute area", header(32, 0, -1, 8, 0)},
        {"other record length", header(32, 0, 0, 16, 1) + std::string(16, 'r')},
        {"negative count", header(32, 0, 0, 8, -1)},
        {"more records than bytes", header(32, 2, 2, 8, 2) + std::string(4 + 15, 'r')},
    };
    TTestDir dir;
    const std::string name = dir.Path + "/h.dat";
    for (const auto& c : cases) {
        for (const uint32_t mode : {fmOpenRead, fmOpenReadWrite | fmShareExclusive}) {
            for (const uint8_t typ : {styBuffered, styMapped}) {
                // The file is written anew each round, so damage done by one open can't hide in
                // the next. The comparison after the refusal matters most for the mode that may
                // write.
                WriteBytes(name, c.bytes);
                EXPECT_THROW(TFileHdrRec(name, mode, 0, 8, typ), platform::EStreamError) << c.what;
                EXPECT_EQ(TTestDir::Read(name), c.bytes) << c.what << " is left as it was";
            }
        }
    }
    // The same header as the last row with the one byte added, which must be accepted: a file that
    // fits exactly is valid.
    WriteBytes(name, header(32, 2, 2, 8, 2) + std::string(4 + 16, 'r'));
    EXPECT_EQ(TFileHdrRec(name, fmOpenRead, 0, 8, styBuffered).NumRec(), 2);
}

TEST_F(DStream_RecFile, AttributeAreaMovesTheRecordsOnlyInAnExclusiveFile) {
    TTestDir dir;
    const std::string name = dir.Path + "/a.dat";
    {
        TFileHdrRec f(name, fmCreate, 4, 8, styBuffered);
        AddKeys(f, {1, 2, 3});
    }
    {
        TFileHdrRec shared(name, fmOpenReadWrite | fmShareDenyNone, 4, 8, styBuffered);
        try {
            shared.SetUAtrLen(6);
            FAIL() << "a shared file keeps its layout";
        } catch (const platform::EStreamError& e) {
            EXPECT_EQ(e.Message(), "Soubor " + shared.FileName() + " není otevřen exclusivně");
        }
        // Clear has the same condition as a change of layout, an exclusively opened file.
        EXPECT_THROW(shared.Clear(), platform::EStreamError);
    }
    for (const uint8_t typ : {styBuffered, styMapped}) {
        {
            TFileHdrRec f(name, fmOpenReadWrite | fmShareExclusive, 4, 8, typ);
            // The attribute area lies between the user header and the records, so they move from
            // 32 + 4 = 36 to 42 and the file grows from 60 to 66 bytes.
            f.SetUAtrLen(6);
            EXPECT_EQ(f.DataStart(), 42);
            EXPECT_EQ(Keys(f), (std::vector<int32_t>{1, 2, 3})) << int(typ);
        }
        const std::string bytes = TTestDir::Read(name);
        ASSERT_EQ(bytes.size(), 42u + 24u);
        // Offset 12 is the length of the attribute area, the fourth field of the system header.
        // The area itself is offsets 36 to 41 and must be zeroed, not left with bytes of the
        // records that lay there.
        EXPECT_EQ(bytes.substr(12, 4), std::string("\x06\0\0\0", 4));
        EXPECT_EQ(bytes.substr(36, 6), std::string(6, '\0'));
        {
            TFileHdrRec f(name, fmOpenReadWrite | fmShareExclusive, 4, 8, typ);
            EXPECT_EQ(f.UAtrLen(), 6);
            // Moves the records back to 36, which also restores the file for the next kind in the
            // loop.
            f.SetUAtrLen(0);
            EXPECT_EQ(Keys(f), (std::vector<int32_t>{1, 2, 3}));
        }
        EXPECT_EQ(fs::file_size(name), 36u + 24u);
    }
}

TEST_F(DStream_RecFile, ClearEmptiesAnExclusiveFile) {
    for (const uint8_t typ : Kinds) {
        TFile_Rec f("$.$", fmCreate, 5, 8, typ);
        AddKeys(f, {1, 2, 3});
        f.Clear();
        EXPECT_EQ(f.NumRec(), 0);
        EXPECT_EQ(f.CurrRec(), 0);
        // The stream keeps 13 bytes, the header of 5 and room for one record of 8, although the
        // count is 0. Its size is therefore no measure of the records.
        EXPECT_EQ(f.FStream().Size(), 13);
        EXPECT_EQ(f.FStream().Position(), 5);
        AddKeys(f, {9});
        EXPECT_EQ(Keys(f), (std::vector<int32_t>{9})) << int(typ);
    }
}

TEST_F(DStream_RecFile, TemporaryRecordFileVanishesWithIt) {
    TTestDir dir;
    std::string name;
    {
        TObjSelectFile f(dir.Path + "/$.$", fmCreate, styBuffered, true);
        EXPECT_EQ(f.RecLen(), 70);
        EXPECT_EQ(f.DataStart(), 0);
        EXPECT_TRUE(f.NParCis);
        f.oi.Source = 3;
        f.oi.Data.Variant[23] = 9;
        f.AddRec(&f.oi);
        // The name is taken from the open file, since FileName is out of reach once the object has
        // gone.
        name = f.FileName();
        EXPECT_TRUE(fs::exists(name));
    }
    EXPECT_FALSE(fs::exists(name));
    EXPECT_EQ(FileCount(dir.Path), 0u);
}

// The change log names the records written, in order, until a renumbering, a cut, a gap or too many
// writes lose its track.
TEST_F(DStream_RecFile, ChangeLogNamesTheRecordsWrittenUntilItLosesTrack) {
    const TRec8 r = Rec(9);
    struct TCase {
        const char* What;
        std::function<void(TFile_Rec&)> Change;
        bool Kept;
        // The numbers expected from TakeChanges, in the order of writing and with repeats kept.
        // The list is empty when the log was lost.
        std::vector<int32_t> Nums;
    };
    const TCase cases[] = {
        {"writes and an added record",
         [&](TFile_Rec& f) {
             f.WriteRecNum(&r, 2);
             f.AddRec(&r);
             f.WriteRecNum(&r, 2);
         },
         true,
         {2, 5, 2}},
        {"a block of added records",
         [&](TFile_Rec& f) {
             const TRec8 two[2] = {r, r};
             f.AddRecs(two, 2);
         },
         true,
         {5, 6}},
        {"a write past a gap", [&](TFile_Rec& f) { f.WriteRecNum(&r, 7); }, false, {}},
        {"a delete", [](TFile_Rec& f) { f.DeleteRecNum(1); }, false, {}},
        {"a sort", [](TFile_Rec& f) { f.Sort(TSortComp(CompRec8Key)); }, false, {}},
        {"a new count", [](TFile_Rec& f) { f.SetNumRec(2); }, false, {}},
        {"more writes than the limit",
         [&](TFile_Rec& f) {
             for (int i = 0; i < 4; ++i)
                 f.WriteRecNum(&r, 1);
         },
         false,
         {}},
    };
    for (const TCase& c : cases) {
        TFile_Rec f("$.$", fmCreate, 0, int32_t(sizeof(TRec8)), 1024, 1024);
        AddKeys(f, {4, 3, 2, 1});
        std::vector<int32_t> nums;
        EXPECT_FALSE(f.TakeChanges(nums)) << "off until started";
        // The limit is 3. The first case makes exactly three writes and keeps its log, while the
        // last makes four and loses it. The keys added before this call are not logged.
        f.StartChangeLog(3);
        c.Change(f);
        EXPECT_EQ(f.TakeChanges(nums), c.Kept) << c.What;
        EXPECT_EQ(nums, c.Nums) << c.What;
        if (c.Kept) {
            // Taking the changes empties the log but leaves it running, so a second call succeeds
            // with an empty list.
            EXPECT_TRUE(f.TakeChanges(nums)) << c.What;
            EXPECT_TRUE(nums.empty()) << "taken once: " << c.What;
        }
    }
}

// Records read where they lie agree with what was written on every kind: across the ends of a buffered
// file's windows (the header puts records across them), after a jump, and with writes not yet in the
// file.
TEST_F(DStream_RecFile, RecordsInPlaceAgreeWithTheWrittenOnes) {
    struct TRec12 {
        char Text[12];
    };
    const auto rec = [](int32_t n, char mark) {
        TRec12 r{};
        // One mark and nine digits make 10 characters, and the terminator still fits into the 12
        // bytes. The mark tells a first write, 'a', from a rewrite, 'b'.
        std::snprintf(r.Text, sizeof r.Text, "%c%09d", mark, n);
        return r;
    };
    // Copies the characters out at once, so nothing compared later depends on a pointer into a
    // window that may have moved. A null pointer becomes "none" and gives a readable failure.
    const auto text = [](const TRec12* r) { return r ? std::string(r->Text, 10) : std::string("none"); };
    const auto written = [&](int32_t n, char mark) {
        const TRec12 r = rec(n, mark);
        return text(&r);
    };
    constexpr int32_t count = 60000; // past the largest load of a window
    for (const uint8_t kind : Kinds) {
        TFile_Rec f("$.$", fmCreate, 5, int32_t(sizeof(TRec12)), kind);
        for (int32_t n = 1; n <= count; ++n) {
            const TRec12 r = rec(n, 'a');
            f.AddRec(&r);
        }
        for (int32_t n = 1; n <= count; ++n)
            ASSERT_EQ(text(f.RecIn<TRec12>(n)), written(n, 'a')) << int(kind) << " " << n;
        std::mt19937 random(7);
        for (int32_t i = 0; i < 300; ++i) {
            const int32_t n = int32_t(random() % count) + 1;
            const TRec12 r = rec(n, 'b');
            f.WriteRecNum(&r, n);
            const int32_t m = int32_t(random() % count) + 1;
            // This read of another record comes between the write and its check on purpose: it may
            // move the window away, and the new bytes of record n must survive that.
            const std::string before = text(f.RecIn<TRec12>(m));
            EXPECT_EQ(text(f.RecIn<TRec12>(n)), text(&r)) << int(kind) << " " << n;
            // Record m may have been rewritten in an earlier round or be n itself, so either mark
            // is right, but the number must be its own.
            EXPECT_TRUE(before == written(m, 'a') || before == written(m, 'b')) << before;
        }
        EXPECT_EQ(f.RecIn<TRec12>(0), nullptr);
        EXPECT_EQ(f.RecIn<TRec12>(count + 1), nullptr);
        struct TRec3 {
            char Text[3];
        };
        // The length of the type asked for has to equal the record length, 12 here, or the result
        // is null even for a record that exists.
        EXPECT_EQ(f.RecIn<TRec3>(1), nullptr) << "a record of another length";
        TRec12 copy{};
        ASSERT_TRUE(f.ReadRecNum(&copy, count));
        EXPECT_EQ(text(&copy), text(f.RecIn<TRec12>(count)));
    }
}
