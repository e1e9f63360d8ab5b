// The text element file: records per text, the head, the walk in a box and a file opened again.
#include "export/drawing/Kt2TxElem.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
    t.StartGrElementy({10, 0, 20, 10});
    std::vector<size_t> found;
    while (t.NextGrElement())
        found.push_back(t.ElemTx.size());
    EXPECT_EQ(found, (std::vector<size_t>{13, 14})) << "the texts at 13 and 14";
    EXPECT_EQ(t.PocetTextu(), 4);
}

} // namespace
} // namespace tarvo
