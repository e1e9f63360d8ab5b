#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "foundation/DStream.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "platform/Stream.h"
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo {
namespace {

using test::ReadBytes;
using test::TTempFolder;

// A drawing of a line, a complex shape of two line strings and a text, written by the model.
class DgnCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string s = DgnSeed2D();
        File = T.Write("src.dgn", std::vector<uint8_t>(s.begin(), s.end()));
        {
            // This writer holds the file exclusively, so it must be gone at the end of the block
            // before D can open the same file.
            TDgnObj d(File, fmOpenReadWrite | fmShareExclusive, nullptr);
            d.Line2dAtr(0, 1, 0, 0, 0, {0, 0}, {1000, 0});
            TDgnComplexHdr h{};
            // The shape's header comes first, at adr, and is completed by Complex_End once the
            // component count and the summed lengths in w are known. bcomplex is on only for the
            // elements in between, which marks them as components.
            const int32_t adr = d.Complex_Ini(h, 0, 2, 14, 0, 0, 0);
            d.bcomplex = true;
            const std::vector<TLPoint> a = {{0, 0}, {500, 0}, {500, 500}}, b = {{500, 500}, {0, 0}};
            int32_t w = d.LineStr2dAtr(0, 2, 0, 0, 0, 3, a.data(), false);
            w += d.LineStr2dAtr(0, 2, 0, 0, 0, 2, b.data(), false);
            d.bcomplex = false;
            d.Complex_End(h, adr, {0, 0, 500, 500}, 2, w);
            d.OutText(0, 3, 0, 0, 0, 2, 1, 0, false, 100, 100, 30, {0, 0}, "T", false);
        }
        // Shared, so that the copies' checks read the drawing beside it.
        D = std::make_unique<TDgnObj>(File, fmOpenReadWrite | fmShareDenyNone, nullptr);
    }
    // The types of a copy's elements in order, the seed's own included.
    static std::vector<int32_t> Types(const std::string& f) {
        // Opens the file anew, so the list shows what is on disk and not what D holds in memory.
        // Elements of type 255 are left out.
        TDgnObj r(f, fmOpenRead | fmShareDenyNone, nullptr);
        std::vector<int32_t> t;
        for (int32_t n = 1; n <= r.CountRec(); ++n) {
            TDgnElement el;
            if (r.GetElement(n, el) && el.ElTyp != 255)
                t.push_back(el.ElTyp);
        }
        return t;
    }
    TTempFolder T;
    std::string File;
    std::unique_ptr<TDgnObj> D;
};

TEST_F(DgnCopyTest, ACopyWithASelectionTakesTheSelectedAndEveryNonGraphicElement) {
    const std::vector<int32_t> seed = Types(File);
    ASSERT_EQ(seed.size(), 6u);
    // Element 4 is a component of the shape, so only the line and the text are taken. The shape
    // itself was not asked for and is missing from the copy.
    EXPECT_TRUE(D->SelectElemFromList({2, 6, 4}));
    EXPECT_EQ(D->SelObjCount(), 2) << "a component is not selected";
    const std::string out = T.Dir + "/sel.dgn";
    D->CopyToFile(out, TDgnObj::CopyDgn1);
    EXPECT_EQ(Types(out), (std::vector<int32_t>{seed[0], 3, 17}));
    // The copy is filled up to whole blocks of 512 bytes, and the filling ends in 0xFF.
    EXPECT_EQ(std::filesystem::file_size(out) % 512, 0u);
    const std::vector<uint8_t> b = ReadBytes(out);
    EXPECT_EQ(b[b.size() - 1], 0xFF);
}

TEST_F(DgnCopyTest, AComplexShapeRefusedByTheTestComesWithoutItsComponents) {
    const std::string out = T.Dir + "/nocx.dgn";
    // The test would accept the two line strings of type 4, yet they must go with their refused
    // header, since components without one would be loose elements in the copy.
    D->CopyToFile(out, [](TDgnObj& a, platform::TStream&) { return a.Elem.ElTyp != 14; });
    EXPECT_EQ(Types(out), (std::vector<int32_t>{Types(File)[0], 3, 17}));
    D->CopyToFile(out, [](TDgnObj&, platform::TStream&) { return true; });
    EXPECT_EQ(Types(out), Types(File));
}

TEST_F(DgnCopyTest, TheOwnFileAndAMissingTestDoNothing) {
    const std::vector<uint8_t> before = ReadBytes(File);
    int calls = 0;
    // The path differs from the open file's only in case and must still be recognised as the same
    // file. Otherwise the test would be called, or a second file would appear under the upper-case
    // name.
    D->CopyToFile(platform::UpperCaseUtf8(File), [&](TDgnObj&, platform::TStream&) { return ++calls > 0; });
    D->CopyToFile(T.Dir + "/x.dgn", nullptr);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(T.Dir + "/x.dgn"));
    EXPECT_FALSE(std::filesystem::exists(platform::UpperCaseUtf8(File)));
    EXPECT_EQ(ReadBytes(File), before);
}

TEST_F(DgnCopyTest, AFailureMidwayLeavesTheOldTargetAsItWas) {
    const std::string out = T.Write("old.dgn", {1, 2, 3});
    int n = 0;
    EXPECT_THROW(D->CopyToFile(out,
                               [&](TDgnObj&, platform::TStream&) {
                                   // The throw comes on the second element, when one has already
                                   // been accepted, so the copy is under way when it fails.
                                   if (++n == 2)
                                       throw platform::EWriteError("No space left on device");
                                   return true;
                               }),
                 platform::EWriteError);
    EXPECT_EQ(ReadBytes(out), (std::vector<uint8_t>{1, 2, 3}));
    // The two entries are src.dgn from SetUp and old.dgn.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(T.Dir), {}), 2) << "no file left behind";
}

TEST_F(DgnCopyTest, TheStreamCopyLeavesOutGraphicsOnAskAndPads) {
    TEMemoryStream all("", fmCreate), header("", fmCreate);
    D->CopyToStream(all, false);
    D->CopyToStream(header, true);
    EXPECT_EQ(all.Size() % 512, 0);
    // The header elements take 1536 bytes, already three whole blocks. The end word then opens a
    // fourth, which is padded to the full 512, giving 2048.
    EXPECT_EQ(header.Size(), 1536 + 512) << "the seed's header elements, the end word and the padding";
    std::vector<uint8_t> b(static_cast<size_t>(header.Size()));
    header.SetPosition(0);
    header.ReadBuffer(b.data(), static_cast<int32_t>(b.size()));
    // The end marker stands directly behind the header elements: four bytes of 0xFF at 1536, then
    // a zero, with 0xFF again at the end of the padding.
    EXPECT_EQ((std::array<uint8_t, 4>{b[1536], b[1537], b[1538], b[1539]}), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(b[1540], 0);
    EXPECT_EQ(b.back(), 0xFF);
}

TEST_F(DgnCopyTest, AStoredChangeOfACellMovesItsComponents) {
    const std::string s = DgnSeed2D();
    const std::string f = T.Write("cell.dgn", std::vector<uint8_t>(s.begin(), s.end()));
    {
        TDgnObj d(f, fmOpenReadWrite | fmShareExclusive, nullptr);
        TDgnCellHdrBytes h{};
        const int32_t adr = d.CellDira_Ini(h, 1);
        d.bcomplex = true;
        d.Line2dAtr(0, 1, 0, 0, 0, {0, 0}, {10, 0});
        d.Line2dAtr(0, 1, 0, 0, 0, {0, 0}, {0, 10});
        d.bcomplex = false;
        // 92 bytes of cell header plus 104 for the two lines of 52 bytes each.
        d.CellDira_End(h, adr, 92 + 104, {0, 0, 10, 10}, {0, 0});
        d.Line2dAtr(0, 2, 0, 0, 0, {5, 5}, {6, 6});
    }
    TDgnObj d(f, fmOpenReadWrite | fmShareDenyNone, nullptr);
    // Record 1 is the seed's header, 2 the cell, 3 and 4 its lines, 5 the line outside the cell.
    ASSERT_EQ(d.CountRec(), 5);
    ASSERT_TRUE(d.GetElement(2, d.Elem));
    d.Elem.E[35] = 4; // the change
    d.UlozZmenu();
    EXPECT_FALSE(d.ErrWriteDgn);
    // The cell and its two lines are written again at the end, 5 + 3 = 8. The open object still
    // counts the old copies, now flagged as deleted.
    EXPECT_EQ(d.CountRec(), 8);
    TDgnElAdr a;
    for (int32_t n = 2; n <= 4; ++n) {
        ASSERT_TRUE(d.ReadAdr(n, a));
        EXPECT_TRUE(a.eTyp & 0x80) << "the old copy is deleted: " << n;
    }
    TDgnObj r(f, fmOpenRead | fmShareDenyNone, nullptr);
    // A fresh object does not count the three deleted elements, 8 - 3 = 5, so the cell has moved
    // from number 2 to 3 and its components to 4 and 5.
    ASSERT_EQ(r.CountRec(), 5);
    TDgnElement el;
    ASSERT_TRUE(r.GetElement(2, el));
    EXPECT_EQ(el.ElTyp, 3) << "the line not moved comes first now";
    ASSERT_TRUE(r.GetElement(3, el));
    EXPECT_EQ((std::array<int32_t, 2>{el.ElTyp, el.E[35]}), (std::array<int32_t, 2>{2, 4}));
    ASSERT_TRUE(r.GetElement(4, el));
    EXPECT_TRUE(el.ElKom);
    ASSERT_TRUE(r.GetElement(5, el));
    EXPECT_TRUE(el.ElKom);
}

TEST_F(DgnCopyTest, FiftySelectionsInOneBatchPostOneNotice) {
    platform::MessageBus().Reset();
    int posted = 0;
    // The handler holds a reference to the local counter, so it must not stay registered after the
    // test returns.
    platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == 1345)
            ++posted;
    });
    D->BeginUpdateSelObj();
    for (int i = 0; i < 50; ++i)
        D->SetSelObjCount(i + 1);
    D->EndUpdateSelObj(true);
    // Notices are queued and reach the handler only here, so the counter must not be checked
    // before this call.
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(posted, 1);
    D->SetSelObjCount(7);
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(posted, 2) << "outside a batch each change posts";
    platform::MessageBus().Reset();
}

} // namespace
} // namespace tarvo
