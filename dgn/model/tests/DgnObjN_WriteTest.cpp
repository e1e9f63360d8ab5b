#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

using test::ReadBytes;
using test::TTempFolder;

constexpr uint32_t ModeEdit = fmOpenReadWrite | fmShareExclusive; // 18

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return DgnLoadU16(&b[at]);
}
int32_t Int(const std::vector<uint8_t>& b, size_t at) {
    return DgnStoredInt(DgnLoadU32(&b[at]));
}
int32_t RangeAt(const std::vector<uint8_t>& b, size_t el, int i) {
    return DgnSwapWordsOfs(DgnLoadU32(&b[el + 4 + 4 * static_cast<size_t>(i)]));
}

// A fresh copy of the program's seed, opened for writing.
class DgnWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string s = DgnSeed2D();
        File = T.Write("w.dgn", std::vector<uint8_t>(s.begin(), s.end()));
        D = std::make_unique<TDgnObj>(File, ModeEdit, nullptr);
    }
    // The file as written, with the model closed.
    std::vector<uint8_t> Closed() {
        D.reset();
        return ReadBytes(File);
    }
    static constexpr size_t First = 1536; // the first element after the seed's header

    TTempFolder T;
    std::string File;
    std::unique_ptr<TDgnObj> D;
};

TEST_F(DgnWriteTest, TheSeedIsATwoDimensionalFileInMetresWithoutElements) {
    EXPECT_FALSE(D->Is3D());
    EXPECT_EQ(D->U, 1000) << "a millimetre per unit";
    EXPECT_EQ(D->AdrEnd, 1536);
    EXPECT_EQ(D->CountRec(), 1);
    EXPECT_NEAR(D->WorldToDP({-1000000.5, -700000.25}).X, 700000250, 1e-6) << "x = -Y";
}

TEST_F(DgnWriteTest, AShapeOfFiveVerticesIsSeventyEightBytesWithTheEndBlockBehind) {
    const std::vector<TLPoint> v = {{0, 0}, {1000, 0}, {1000, 2000}, {0, 2000}, {0, 0}};
    EXPECT_EQ(D->LineStr2dAtr(7, 30, 0, 0x08, DgnSymbology(3, 1, 0), 5, v.data(), true), 39);
    EXPECT_EQ(D->AdrEnd, 1536 + 78);
    EXPECT_EQ(D->CountRec(), 2);
    EXPECT_EQ(D->NewGrafic(), 8) << "the group raises the next free one";
    const std::vector<uint8_t> b = Closed();
    ASSERT_EQ(b.size(), 1536u + 78 + 28);
    EXPECT_EQ(b[First], 30);
    EXPECT_EQ(b[First + 1], 6);
    EXPECT_EQ(U16(b, First + 2), 37) << "words to follow";
    EXPECT_EQ(U16(b, First + 28), 7);
    EXPECT_EQ(U16(b, First + 30), 23) << "attribute index";
    EXPECT_EQ(U16(b, First + 32), 0) << "no linkages: the attribute bit is cleared";
    EXPECT_EQ(U16(b, First + 34), 3 * 256 + 8);
    EXPECT_EQ(U16(b, First + 36), 5);
    EXPECT_EQ(Int(b, First + 38 + 16), 1000);
    EXPECT_EQ(Int(b, First + 38 + 20), 2000);
    EXPECT_EQ((std::vector<int32_t>{RangeAt(b, First, 0), RangeAt(b, First, 1), RangeAt(b, First, 2),
                                    RangeAt(b, First, 3), RangeAt(b, First, 4), RangeAt(b, First, 5)}),
              (std::vector<int32_t>{0, 0, -2147483647, 1000, 2000, 2147483647}));
    EXPECT_EQ(b[First + 78], 0xFF);
    EXPECT_EQ(b[First + 79], 0xFF);
}

TEST_F(DgnWriteTest, AComplexShapeGetsItsRangeCountAndWordsWhenItEnds) {
    TDgnComplexHdr h{};
    const int32_t adr = D->Complex_Ini(h, 0, 30, 14, 0, 0, DgnSymbology(3, 1, 0));
    EXPECT_EQ(adr, 1536);
    EXPECT_EQ(RangeAt(std::vector<uint8_t>(h.begin(), h.end()), 0, 1), 2147483647) << "the placeholder";
    D->bcomplex = true;
    const std::vector<TLPoint> a = {{0, 0}, {500, 0}, {500, 500}};
    const std::vector<TLPoint> c = {{500, 500}, {0, 0}};
    int32_t words = D->LineStr2dAtr(0, 30, 0, 0, 0, 3, a.data(), false);
    words += D->Arc2dAtr(0, 30, 0, 0, 0, 0, 90, 250, 250, 0, {250, 250});
    words += D->LineStr2dAtr(0, 30, 0, 0, 0, 2, c.data(), false);
    D->bcomplex = false;
    D->Complex_End(h, adr, {-10, -20, 510, 520}, 3, words);
    EXPECT_EQ(D->DgnLim().X1, -10) << "the design range takes the final range";
    const std::vector<uint8_t> b = Closed();
    EXPECT_EQ(b[First + 1], 14);
    EXPECT_EQ(U16(b, First + 2), 22);
    EXPECT_EQ(U16(b, First + 30), 4);
    EXPECT_EQ(U16(b, First + 32) & 0x0800, 0x0800) << "its zero bytes are attribute data";
    EXPECT_EQ(U16(b, First + 36), (62 + 80 + 54) / 2 + 5) << "the components' words and the header's rest";
    EXPECT_EQ(U16(b, First + 38), 3);
    EXPECT_EQ(RangeAt(b, First, 0), -10);
    EXPECT_EQ(RangeAt(b, First, 4), 520);
    EXPECT_EQ(b[First + 48], 0x80 | 30) << "a component";
    EXPECT_EQ(b[First + 48 + 62 + 1], 16);
}

TEST_F(DgnWriteTest, ArcsAndEllipsesStoreTheirAxesAnglesAndRanges) {
    EXPECT_EQ(D->Arc2dAtr(0, 30, 0, 0, 0, 45, 360, 100, 100, 10, {1000.5, 2000.25}), 40);
    EXPECT_EQ(D->Elip2dAtr(0, 30, 0, 0, 0, 100, 40, 30, {1000, 2000}), 36);
    const std::vector<uint8_t> b = Closed();
    EXPECT_EQ(b[First + 1], 16);
    EXPECT_EQ(Int(b, First + 36), 45 * 360000);
    EXPECT_EQ(DgnLoadU32(&b[First + 40]), 0u) << "a full turn is stored as 0";
    EXPECT_DOUBLE_EQ(VaxDToDouble(&b[First + 44]), 100);
    EXPECT_EQ(Int(b, First + 60), 10 * 360000);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&b[First + 64]), 1000.5);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&b[First + 72]), 2000.25);
    EXPECT_EQ(RangeAt(b, First, 0), 901 - 1) << "the circle's box widened by one unit";
    const size_t e = First + 80;
    EXPECT_EQ(b[e + 1], 15);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&b[e + 44]), 40);
    EXPECT_EQ(Int(b, e + 52), 30 * 360000);
    EXPECT_EQ(RangeAt(b, e, 0), 900) << "the centre less the larger axis";
    EXPECT_EQ(RangeAt(b, e, 4), 2100);
}

TEST(DgnWrite, TheRangeOfAnArcHoldsItsEndsAndTheExtremesItPasses) {
    struct Case {
        double start, sweep, a, b, rot;
        TLRect box;
    };
    const Case cases[] = {
        {0, 90, 100, 100, 0, {0, 0, 100, 100}},
        {0, -90, 100, 100, 0, {0, -100, 100, 0}},
        {45, 180, 100, 100, 0, {-100, -71, 71, 100}},
        {0, 180, 50, 100, 0, {-50, 0, 50, 100}}, // the axes exchanged
        {0, 90, 100, 50, 90, {-50, 0, 0, 100}},  // rotated a quarter turn
        {0, 90, 0, 50, 0, {2147483647, 2147483647, -2147483647, -2147483647}},
    };
    for (const Case& c : cases) {
        const TLRect r = TDgnObj::LimArc2D(c.start, c.sweep, c.a, c.b, c.rot, {0, 0});
        EXPECT_EQ((std::array<int32_t, 4>{r.X1, r.Y1, r.X2, r.Y2}),
                  (std::array<int32_t, 4>{c.box.X1, c.box.Y1, c.box.X2, c.box.Y2}))
            << c.start << " " << c.sweep << " " << c.a << " " << c.b << " " << c.rot;
    }
}

TEST_F(DgnWriteTest, TheViewWindowsCoverTheBoxWithAMargin) {
    int32_t ier = -1;
    D->SetDgnWin({100, 200, 0, 1100, 700, 0}, ier);
    EXPECT_EQ(ier, 0);
    for (const char* n : {"VT1", "VT8"}) {
        TDgnVarValue v;
        int32_t e = 0;
        D->GetDgnVar(std::string(n) + "ORG(1)", v, e);
        EXPECT_EQ(std::get<int32_t>(v), 90);
        D->GetDgnVar(std::string(n) + "ORG(2)", v, e);
        EXPECT_EQ(std::get<int32_t>(v), 195);
        D->GetDgnVar(std::string(n) + "EXT(1)", v, e);
        EXPECT_EQ(std::get<int32_t>(v), 2040 - 2147483647);
        D->GetDgnVar(std::string(n) + "EXT(2)", v, e);
        EXPECT_EQ(std::get<int32_t>(v), 510 - 2147483647);
    }
    TDgnVarValue f;
    int32_t e = 0;
    D->GetDgnVar("VWFUL1", f, e);
    EXPECT_EQ(std::get<uint8_t>(f), 1);
}

TEST_F(DgnWriteTest, AfterAFailedWriteNothingMoreIsWritten) {
    const std::vector<TLPoint> v = {{0, 0}, {10, 10}};
    ASSERT_GT(D->LineStr2dAtr(0, 1, 0, 0, 0, 2, v.data(), false), 0);
    D->ErrWriteDgn = true;
    TDgnComplexHdr h{};
    EXPECT_EQ(D->LineStr2dAtr(0, 1, 0, 0, 0, 2, v.data(), false), 0);
    EXPECT_EQ(D->Complex_Ini(h, 0, 1, 14, 0, 0, 0), -1);
    EXPECT_EQ(D->Arc2dAtr(0, 1, 0, 0, 0, 0, 90, 10, 10, 0, {0, 0}), 0);
    EXPECT_EQ(D->Elip2dAtr(0, 1, 0, 0, 0, 10, 10, 0, {0, 0}), 0);
    EXPECT_EQ(Closed().size(), 1536u + 54 + 28) << "the element written before stays";
}

TEST_F(DgnWriteTest, TheFileOpensAgainWithTheElementsWritten) {
    const std::vector<TLPoint> v = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}};
    D->LineStr2dAtr(0, 30, 0, 0, DgnSymbology(3, 1, 0), 4, v.data(), true);
    D->Elip2dAtr(0, 30, 0, 0, 0, 500, 500, 0, {0, 0});
    D.reset();
    TDgnObj r(File, fmOpenRead | fmShareDenyNone, nullptr);
    ASSERT_EQ(r.CountRec(), 3);
    TDgnElement el;
    ASSERT_TRUE(r.GetElement(2, el));
    EXPECT_EQ(el.ElTyp, 6);
    EXPECT_EQ(el.ElLev, 30);
    EXPECT_NEAR(std::fabs(r.PlochaElem(el)), 0.5, 1e-9) << "square metres";
    ASSERT_TRUE(r.GetElement(3, el));
    EXPECT_EQ(el.ElTyp, 15);
}

} // namespace
} // namespace tarvo
