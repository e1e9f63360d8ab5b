// The text element file: records per text, the head, the walk in a box and a file opened again.
#include "export/drawing/Kt2TxElem.h"

#include "foundation/tests/TestFolders.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// The head's count (the head is packed).
int32_t Count(const TKt2TxElem& t) {
    return int32_t(t.Hdr().elem_po);
}

// An empty text takes its text record alone; 13 characters one continuation record, 14 two, 27 three.
TEST(Kt2TxElemTest, EveryTextTakesOneRecordAndOneFor13Characters) {
    test::TTestDir dir;
    const std::string file = dir.Path + "/texty.tx";
    {
        TKt2TxElem t(file, true);
        EXPECT_EQ(Count(t), 0);
        EXPECT_EQ(t.PocetTextu(), 0);
        struct TCase {
            size_t Length;
            int32_t Records;
        };
        int32_t records = 0;
        for (const TCase c : {TCase{0, 1}, TCase{13, 2}, TCase{14, 3}, TCase{27, 4}}) {
            t.AddTxElement(std::string(c.Length, 'a'), -3, 100, 900, 0x12, {int32_t(c.Length), 5});
            records += c.Records;
            EXPECT_EQ(Count(t), records) << c.Length;
        }
        EXPECT_EQ(t.PocetTextu(), 4);
    }
    EXPECT_EQ(std::filesystem::file_size(file), 16u * (1 + 10)) << "the head and ten element records";

    // Opened again: the walk in a box joins each text from its continuation records.
    TKt2TxElem t(file, false);
    EXPECT_EQ(int(t.Hdr().elem_id1), 13579);
    EXPECT_EQ(Count(t), 0) << "the head on disk is rewritten only by Clear";
    t.WriteGrElement(10); // the count follows the elements written
    ASSERT_TRUE(t.GotoTxt(4));
    EXPECT_EQ(t.ElemTx, std::string(14, 'a'));
    EXPECT_EQ(int(t.elemrec.txdel), 14);
    EXPECT_EQ(int(t.elemrec.ekat), -3);
    EXPECT_FALSE(t.GotoTxt(3)) << "the continuation record of the text of 13";
    t.StartGrElementy({{10, 0}, {20, 10}});
    std::vector<size_t> found;
    while (t.NextGrElement()) {
        found.push_back(t.ElemTx.size());
        // Counting in the middle of the walk keeps the current text and the place.
        const int32_t start = t.StartTxElem;
        EXPECT_EQ(t.PocetTextu(), 4);
        EXPECT_EQ(t.StartTxElem, start);
        EXPECT_EQ(t.ElemTx.size(), found.back());
        EXPECT_EQ(size_t(t.elemrec.txdel), found.back());
    }
    EXPECT_EQ(found, (std::vector<size_t>{13, 14})) << "the texts at 13 and 14";

    // An empty box holds no point.
    t.StartGrElementy(EmptyLimita);
    EXPECT_FALSE(t.NextGrElement());
    t.StartGrElementy({{14, 5}, {14, 5}});
    ASSERT_TRUE(t.NextGrElement()) << "a box of one point";
    EXPECT_EQ(t.ElemTx.size(), 14u);
    EXPECT_FALSE(t.NextGrElement());
}

std::string Bytes(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A file whose head is not one of a text file, or counts more records than it holds, is refused and kept.
TEST(Kt2TxElemTest, AForeignOrOvercountedHeadIsRefusedAndTheFileKept) {
    test::TTestDir dir;
    const std::string good = dir.Path + "/dobry.tx";
    {
        TKt2TxElem t(good, true);
        t.AddTxElement("abc", 1, 100, 0, 0, {1, 1}); // two element records
    }
    const std::string written = Bytes(good);
    ASSERT_EQ(written.size(), 48u) << "the head and two element records";
    struct TCase {
        const char* Name;
        size_t Offset;
        std::vector<uint8_t> Bytes; // over the head written by Clear
        bool Short = false;         // the file cut before the end of its head
    };
    const TCase cases[] = {
        {"first id", 0, {0x12, 0x34}},
        {"second id", 14, {0x00, 0x00}},
        {"count beyond the records", 2, {3, 0, 0, 0}},
        {"huge count", 2, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"negative count", 2, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"no whole head", 0, {}, true},
    };
    for (const TCase& c : cases) {
        const std::string file = dir.Path + "/spatny.tx";
        std::string bytes = written;
        if (!c.Bytes.empty())
            std::memcpy(bytes.data() + c.Offset, c.Bytes.data(), c.Bytes.size());
        if (c.Short)
            bytes.resize(10);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_THROW(TKt2TxElem(file, false), platform::EStreamError) << c.Name;
        EXPECT_EQ(Bytes(file), bytes) << c.Name;
    }
    // A count up to the records the file holds is taken.
    std::string bytes = written;
    bytes[2] = 2;
    std::ofstream(good, std::ios::binary | std::ios::trunc) << bytes;
    TKt2TxElem t(good, false);
    EXPECT_EQ(Count(t), 2);
    ASSERT_TRUE(t.GotoTxt(1));
    EXPECT_EQ(t.ElemTx, "abc");
}

} // namespace
} // namespace tarvo
