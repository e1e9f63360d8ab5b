/*
 * Tests the element writers of TDgnObj against the bytes they leave in the file. Most tests start
 * from a fresh copy of the program's seed, append elements through D, close the model with
 * Closed() and check fields at offsets from First, where the first appended element begins.
 * Complex elements and cells are written as a header, then components with bcomplex set, then a
 * closing call that completes the header. The remaining tests check rounding and arc ranges
 * without a file, or open the result again with a second model.
 */
#include "dgn/model/DgnObjN.h"

#include "dgn/model/DgnObjN_Komplex.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/model/tests/DgnFileBuilder.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/DStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace tarvo {
namespace {

using test::ReadBytes;
using test::TTempFolder;

constexpr uint32_t ModeEdit = fmOpenReadWrite | fmShareExclusive; // 18

uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return DgnLoadU16(&b[at]);
}
// Reads a coordinate or an angle, whose stored form differs from that of a range; RangeAt decodes
// those.
int32_t Int(const std::vector<uint8_t>& b, size_t at) {
    return DgnStoredInt(DgnLoadU32(&b[at]));
}
// The range fills bytes 4 to 27 of an element: i = 0 to 2 are the lower x, y and z, 3 to 5 the
// upper ones.
int32_t RangeAt(const std::vector<uint8_t>& b, size_t el, int i) {
    return DgnSwapWordsOfs(DgnLoadU32(&b[el + 4 + 4 * static_cast<size_t>(i)]));
}

// A fresh copy of the program's seed, opened for writing.
class DgnWriteTest : public ::testing::Test {
protected:
    // Also called from inside a test to begin again. D must be reset before that, because it holds
    // the same file open exclusively.
    void SetUp() override {
        const std::string s = DgnSeed2D();
        File = T.Write("w.dgn", std::vector<uint8_t>(s.begin(), s.end()));
        D = std::make_unique<TDgnObj>(File, ModeEdit, nullptr);
    }
    // The file as written, with the model closed.
    std::vector<uint8_t> Closed() {
        // Destroys D, so a test must make its checks on the model before this call.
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
    // World y = -700000.25 m becomes x = 700000.25 m, which at 1000 units to the metre is
    // 700000250.
    EXPECT_NEAR(D->WorldToDP({-1000000.5, -700000.25}).X, 700000250, 1e-6) << "x = -Y";
}

TEST_F(DgnWriteTest, AShapeOfFiveVerticesIsSeventyEightBytesWithTheEndBlockBehind) {
    const std::vector<TLPoint> v = {{0, 0}, {1000, 0}, {1000, 2000}, {0, 2000}, {0, 0}};
    // The writer returns 16-bit words: 38 bytes of fixed part and 5 vertices of 8 bytes make 78
    // bytes, or 39 words.
    EXPECT_EQ(D->LineStr2dAtr(7, 30, 0, 0x08, DgnSymbology(3, 1, 0), 5, v.data(), true), 39);
    EXPECT_EQ(D->AdrEnd, 1536 + 78);
    EXPECT_EQ(D->CountRec(), 2);
    EXPECT_EQ(D->NewGrafic(), 8) << "the group raises the next free one";
    const std::vector<uint8_t> b = Closed();
    ASSERT_EQ(b.size(), 1536u + 78 + 28);
    EXPECT_EQ(b[First], 30);
    EXPECT_EQ(b[First + 1], 6);
    // The length leaves out the first two words: 39 - 2 = 37.
    EXPECT_EQ(U16(b, First + 2), 37) << "words to follow";
    EXPECT_EQ(U16(b, First + 28), 7);
    // The index counts words from the one behind it, at byte 32, to the end of the element: 39 -
    // 16 = 23.
    EXPECT_EQ(U16(b, First + 30), 23) << "attribute index";
    EXPECT_EQ(U16(b, First + 32), 0) << "no linkages: the attribute bit is cleared";
    // The colour is the high byte; the weight of 1 sits above the three style bits and gives 8.
    EXPECT_EQ(U16(b, First + 34), 3 * 256 + 8);
    EXPECT_EQ(U16(b, First + 36), 5);
    EXPECT_EQ(Int(b, First + 38 + 16), 1000);
    EXPECT_EQ(Int(b, First + 38 + 20), 2000);
    // A 2D element has no height, so its z range spans the whole integer range.
    EXPECT_EQ((std::vector<int32_t>{RangeAt(b, First, 0), RangeAt(b, First, 1), RangeAt(b, First, 2),
                                    RangeAt(b, First, 3), RangeAt(b, First, 4), RangeAt(b, First, 5)}),
              (std::vector<int32_t>{0, 0, -2147483647, 1000, 2000, 2147483647}));
    // The end mark begins where the last element stops. It belongs to a block of 28 bytes that
    // AdrEnd does not count.
    EXPECT_EQ(b[First + 78], 0xFF);
    EXPECT_EQ(b[First + 79], 0xFF);
}

TEST_F(DgnWriteTest, AComplexShapeGetsItsRangeCountAndWordsWhenItEnds) {
    TDgnComplexHdr h{};
    const int32_t adr = D->Complex_Ini(h, 0, 30, 14, 0, 0, DgnSymbology(3, 1, 0));
    EXPECT_EQ(adr, 1536);
    // The lower y starts at the largest integer, so until Complex_End has run the header holds no
    // usable range.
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
    // The header is 48 bytes or 24 words, less the two that the length leaves out.
    EXPECT_EQ(U16(b, First + 2), 22);
    EXPECT_EQ(U16(b, First + 30), 4);
    EXPECT_EQ(U16(b, First + 32) & 0x0800, 0x0800) << "its zero bytes are attribute data";
    // 196 bytes of components are 98 words. The header has 5 more words behind this one, from byte
    // 38 to 48, so 103 is stored.
    EXPECT_EQ(U16(b, First + 36), (62 + 80 + 54) / 2 + 5) << "the components' words and the header's rest";
    EXPECT_EQ(U16(b, First + 38), 3);
    EXPECT_EQ(RangeAt(b, First, 0), -10);
    EXPECT_EQ(RangeAt(b, First, 4), 520);
    // The top bit of the level byte marks a component, the low bits keep level 30.
    EXPECT_EQ(b[First + 48], 0x80 | 30) << "a component";
    EXPECT_EQ(b[First + 48 + 62 + 1], 16);
}

// Writes lines of several lengths with at most 4 vertices to a string, then walks the file element
// by element and joins the parts again. The result must be the input, with each shared vertex
// counted once.
TEST_F(DgnWriteTest, ALongLineIsCutIntoLineStringsThatShareTheirEndsUnderACompletedHeader) {
    struct TCase {
        int32_t Body;
        bool Uzavrena;
        int Hlava;              // 0 none, else the complex header's type
        std::vector<int> Casti; // the line strings' vertex counts
    };
    // Each further part repeats one vertex, so 9 vertices give 4, 4 and 3: 4 new ones, then 3,
    // then 2. Four vertices still fit one element and need no header; a closed line of 5 does not
    // and becomes a complex shape.
    const std::vector<TCase> cases = {
        {2, false, 0, {2}},     {4, true, 0, {4}},      {5, true, 14, {4, 2}},
        {5, false, 12, {4, 2}}, {7, false, 12, {4, 4}}, {9, false, 12, {4, 4, 3}},
    };
    for (const TCase& c : cases) {
        D.reset(); // each case a fresh file
        SetUp();
        std::vector<TLPoint> body;
        // x runs from -20 in steps of 10 and y cycles through 0, 7 and 14. Five vertices therefore
        // span -20 to 20 in x, which is 5 * 10 - 30 at the top.
        for (int32_t i = 0; i < c.Body; ++i)
            body.push_back({i * 10 - 20, (i % 3) * 7});
        D->AddDB_Link(6513, 1, 42); // the element's own linkage: the first element's only
        DgnDlouhaLinie(*D, body, c.Uzavrena, 4, 30, 2, 0);
        const std::vector<uint8_t> b = Closed();
        size_t e = First;
        // Steps to the next element: the stored length plus its two uncounted words, times two
        // bytes. A length of 37 gives 78.
        const auto dalsi = [&] { e += (size_t(U16(b, e + 2)) + 2) * 2; };
        int32_t slov = 0;
        if (c.Hlava) {
            EXPECT_EQ(b[e + 1], c.Hlava) << c.Body;
            EXPECT_EQ(U16(b, e + 38), c.Casti.size()) << c.Body;
            EXPECT_EQ((std::vector<int32_t>{RangeAt(b, e, 0), RangeAt(b, e, 1), RangeAt(b, e, 3),
                                            RangeAt(b, e, 4)}),
                      (std::vector<int32_t>{-20, 0, c.Body * 10 - 30, c.Body > 2 ? 14 : 7}))
                << c.Body;
            // The header has 19 words up to and including this field. What follows them, length +
            // 2 - 19, is its own rest and is taken off, which leaves the words of the components.
            slov = U16(b, e + 36) - (U16(b, e + 2) - 17); // the header's own rest, its linkage too
            dalsi();
        }
        std::vector<TLPoint> zpet;
        for (size_t k = 0; k < c.Casti.size(); ++k, dalsi()) {
            EXPECT_EQ(b[e + 1], !c.Hlava && c.Uzavrena ? 6 : 4) << c.Body;
            EXPECT_EQ(b[e] & 0x80, c.Hlava ? 0x80 : 0) << c.Body << " a component";
            // With a header the linkage belongs there, so the parts must have the attribute bit
            // clear; a line without a header carries it itself.
            EXPECT_EQ((U16(b, e + 32) & 0x0800) != 0, !c.Hlava) << c.Body << " the linkage";
            ASSERT_EQ(U16(b, e + 36), c.Casti[k]) << c.Body;
            if (k) {
                EXPECT_TRUE(Int(b, e + 38) == zpet.back().X && Int(b, e + 42) == zpet.back().Y)
                    << c.Body << " part " << k << " starts at the last vertex of the one before";
            }
            // From the second part on, the first vertex is the shared one and is skipped, or the
            // joined line would hold it twice.
            for (size_t i = k ? 1 : 0; i < size_t(c.Casti[k]); ++i)
                zpet.push_back({Int(b, e + 38 + 8 * i), Int(b, e + 42 + 8 * i)});
            slov -= U16(b, e + 2) + 2;
        }
        if (c.Hlava) {
            EXPECT_EQ(slov, 0) << c.Body << " the header's words are its components'";
        }
        // After the last part e must stand on the end mark, which shows that the lengths add up
        // and nothing was written behind.
        EXPECT_EQ((std::vector<uint8_t>{b[e], b[e + 1]}), (std::vector<uint8_t>{0xFF, 0xFF})) << c.Body;
        ASSERT_EQ(zpet.size(), body.size()) << c.Body;
        for (size_t i = 0; i < body.size(); ++i)
            EXPECT_TRUE(zpet[i].X == body[i].X && zpet[i].Y == body[i].Y) << c.Body << " vertex " << i;
    }
}

TEST_F(DgnWriteTest, ArcsAndEllipsesStoreTheirAxesAnglesAndRanges) {
    EXPECT_EQ(D->Arc2dAtr(0, 30, 0, 0, 0, 45, 360, 100, 100, 10, {1000.5, 2000.25}), 40);
    EXPECT_EQ(D->Elip2dAtr(0, 30, 0, 0, 0, 100, 40, 30, {1000, 2000}), 36);
    const std::vector<uint8_t> b = Closed();
    EXPECT_EQ(b[First + 1], 16);
    // Angles are stored in units of 1/360000 degree, so 45 degrees become 16200000.
    EXPECT_EQ(Int(b, First + 36), 45 * 360000);
    EXPECT_EQ(DgnLoadU32(&b[First + 40]), 0u) << "a full turn is stored as 0";
    EXPECT_DOUBLE_EQ(VaxDToDouble(&b[First + 44]), 100);
    EXPECT_EQ(Int(b, First + 60), 10 * 360000);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&b[First + 64]), 1000.5);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&b[First + 72]), 2000.25);
    // 1000.5 - 100 = 900.5 rounds to 901, and the widening by one unit makes it 900.
    EXPECT_EQ(RangeAt(b, First, 0), 901 - 1) << "the circle's box widened by one unit";
    const size_t e = First + 80;
    EXPECT_EQ(b[e + 1], 15);
    EXPECT_DOUBLE_EQ(VaxDToDouble(&b[e + 44]), 40);
    EXPECT_EQ(Int(b, e + 52), 30 * 360000);
    // The box ignores the rotation and takes the larger axis both ways: 1000 - 100 = 900 in x and
    // 2000 + 100 = 2100 in y.
    EXPECT_EQ(RangeAt(b, e, 0), 900) << "the centre less the larger axis";
    EXPECT_EQ(RangeAt(b, e, 4), 2100);
}

// The rounding every vertex takes, against the library's std::round with the saturation the model has
// always applied: halves away from zero, the values next to halves, the limits, NaN and the infinities.
TEST(DgnWrite, TheRoundingOfCoordinatesIsTheLibrarysWithSaturation) {
    const auto stara = [](double v) {
        const double r = std::round(v);
        // The negated comparison also catches NaN, which becomes the largest value. The limits are
        // tested before the cast because converting a double that does not fit an int32_t is
        // undefined.
        if (!(r < 2147483647.0))
            return r >= 0 || std::isnan(r) ? 2147483647 : -2147483647;
        if (r < -2147483647.0)
            return -2147483647;
        return static_cast<int32_t>(r);
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The value just below 0.5 must give 0; adding 0.5 and cutting off would give 1, since that
    // sum rounds up to 1.0. The lower limit is -2147483647, so -2147483648 is raised by one.
    for (const double v : {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
                           std::nextafter(0.5, 1.0), std::nextafter(-0.5, -1.0), 1e-300, 4503599627370495.5,
                           2147483646.4, 2147483646.5, -2147483646.5, 2147483646.6, -2147483646.6, 2147483647.0,
                           -2147483647.0, 2147483647.5, -2147483647.5, 2147483648.0, -2147483648.0, 1e10, -1e10,
                           inf, -inf, std::nan("")})
        EXPECT_EQ(DgnSatRound(v), stara(v)) << v;
}

TEST(DgnWrite, TheRangeOfAnArcHoldsItsEndsAndTheExtremesItPasses) {
    struct Case {
        double start, sweep, a, b, rot;
        TLRect box;
    };
    // In the third case the ends lie at 45 and 225 degrees, which gives 71 and -71. The sweep
    // passes 90 and 180 degrees, so y reaches 100 and x reaches -100. The last case has a zero
    // axis and yields an empty rectangle, with its lower corner above the upper.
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
    // Starts at -1 so that the 0 checked afterwards must come from SetDgnWin.
    int32_t ier = -1;
    D->SetDgnWin({100, 200, 0, 1100, 700, 0}, ier);
    EXPECT_EQ(ier, 0);
    for (const char* n : {"VT1", "VT8"}) {
        TDgnVarValue v;
        int32_t e = 0;
        D->GetDgnVar(std::string(n) + "ORG(1)", v, e);
        // The box is 1000 by 500 and the margin a hundredth of each side: 100 - 10 = 90 here and
        // 200 - 5 = 195 in y.
        EXPECT_EQ(std::get<int32_t>(v), 90);
        D->GetDgnVar(std::string(n) + "ORG(2)", v, e);
        EXPECT_EQ(std::get<int32_t>(v), 195);
        D->GetDgnVar(std::string(n) + "EXT(1)", v, e);
        // 1000 + 2 * 10 = 1020 is doubled to 2040 in x, while y has 500 + 2 * 5 = 510. Both are
        // stored less 2147483647.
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
    // The flag is set by hand to stand for a failed write. The element writers then return 0,
    // while Complex_Ini returns -1 because its result is an address.
    D->ErrWriteDgn = true;
    TDgnComplexHdr h{};
    EXPECT_EQ(D->LineStr2dAtr(0, 1, 0, 0, 0, 2, v.data(), false), 0);
    EXPECT_EQ(D->Complex_Ini(h, 0, 1, 14, 0, 0, 0), -1);
    EXPECT_EQ(D->Arc2dAtr(0, 1, 0, 0, 0, 0, 90, 10, 10, 0, {0, 0}), 0);
    EXPECT_EQ(D->Elip2dAtr(0, 1, 0, 0, 0, 10, 10, 0, {0, 0}), 0);
    EXPECT_EQ(Closed().size(), 1536u + 54 + 28) << "the element written before stays";
}

TEST_F(DgnWriteTest, PendingLinkagesFollowEveryElementUntilCleared) {
    EXPECT_EQ(D->Line2dAtr(0, 5, 0, 0x08, 0, {0, 0}, {10, 10}), 26);
    D->AddDB_Link(6513, 7, 42);
    D->AddDB_Link(65, 0, 4);
    EXPECT_EQ(D->LenDb_AtrW(), 32);
    // LenDb_AtrW() counts bytes although the writers return words: (52 + 32) / 2 = 42.
    EXPECT_EQ(D->Line2dAtr(0, 5, 0, 0, 0, {0, 0}, {10, 10}), 42);
    D->nDb_AtrN = 0;
    D->AddDB_Link(31225, 0, 0x00030002);
    D->AddDB_Link64(5, 1, 1) /* only id -15 has a 64-bit form */;
    D->AddDB_Link64(-15, 9, 0x0000000500000001LL);
    // The short linkage takes 8 bytes and the 64-bit one 16; the call with id 5 added nothing.
    EXPECT_EQ(D->LenDb_AtrW(), 24);
    EXPECT_EQ(D->Elip2dAtr(0, 5, 0, 0, 0, 10, 10, 0, {0, 0}), (72 + 24) / 2);
    // Two linkages are still pending, so the loop fills the remaining 14 places and its last 6
    // calls have no effect.
    for (int i = 0; i < 20; ++i)
        D->AddDB_Link(6513, 1, i);
    EXPECT_EQ(D->nDb_AtrN, 16) << "a 17th linkage is ignored";
    const std::vector<uint8_t> b = Closed();
    EXPECT_EQ(U16(b, First + 2), 24);
    EXPECT_EQ(U16(b, First + 32) & 0x0800, 0) << "no linkages: the line clears the attribute bit";
    const size_t l = First + 52;
    EXPECT_EQ(U16(b, l + 2), 40);
    // The line was given no properties; the attribute bit is set because linkages follow.
    EXPECT_EQ(U16(b, l + 32), 0x0800);
    // The low byte of 0x1007 counts the 7 words behind it, 16 bytes in all, so the next linkage
    // starts at 52 + 16 = 68.
    EXPECT_EQ((std::vector<uint16_t>{U16(b, l + 52), U16(b, l + 54), U16(b, l + 56), U16(b, l + 58), U16(b, l + 60),
                                     U16(b, l + 62)}),
              (std::vector<uint16_t>{0x1007, 6513, 3969, 7, 42, 0}));
    EXPECT_EQ((std::vector<uint16_t>{U16(b, l + 68), U16(b, l + 70), U16(b, l + 72), U16(b, l + 76)}),
              (std::vector<uint16_t>{0x1007, 65, 2050, 4})) << "the fill linkage";
    const size_t e = l + 84;
    EXPECT_EQ(U16(b, e + 72), 0x1003);
    EXPECT_EQ(U16(b, e + 74), 31225);
    EXPECT_EQ(DgnLoadU32(&b[e + 76]), 0x00030002u);
    // 0xFFF1 is -15 as an unsigned 16-bit word. The 64-bit key follows with its low half, 1, ahead
    // of its high half, 5.
    EXPECT_EQ((std::vector<uint16_t>{U16(b, e + 80), U16(b, e + 82), U16(b, e + 84), U16(b, e + 86)}),
              (std::vector<uint16_t>{0x1007, 0xFFF1, 3969, 9}));
    EXPECT_EQ(DgnLoadU32(&b[e + 88]), 1u);
    EXPECT_EQ(DgnLoadU32(&b[e + 92]), 5u);
}

TEST_F(DgnWriteTest, TextsStoreTheirCharactersFieldsSizesAndBox) {
    // Without a font library a character is 0.75 of the height wide: "abc" 2250 x 1000 units.
    EXPECT_EQ(D->OutText(3, 9, 0, 0, 0, 7, 1, 2, true, 1000, 1000, 0, {10000, 20000}, "abc", true), 33);
    // The three letters take one byte each in the file: 60 + 3 = 63 bytes, padded to 64 or 32
    // words.
    EXPECT_EQ(D->OutText(0, 9, 0, 0, 0, 2, 1, 0, false, 1000, 1000, -90, {0, 0}, "Čáp", false), 32);
    EXPECT_EQ(D->OutText(0, 9, 0, 0, 0, 2, 1, 0, false, 1, 1, 0, {0, 0}, std::string(256, 'x'), false), 0)
        << "too long for the count byte";
    const std::vector<TLPoint> many(102, TLPoint{0, 0});
    EXPECT_EQ(D->LineStr2dAtr(0, 1, 0, 0, 0, 102, many.data(), false), 0) << "the caller splits";
    // Only the first two texts moved the end; the refused text and line string left nothing
    // behind.
    EXPECT_EQ(D->AdrEnd, 1536 + 66 + 64);
    const std::vector<uint8_t> b = Closed();
    EXPECT_EQ(b[First + 1], 17);
    EXPECT_EQ(U16(b, First + 30), 3 + 14);
    EXPECT_EQ(b[First + 33], 0x10) << "view independent";
    EXPECT_EQ(b[First + 36], 1);
    EXPECT_EQ(b[First + 37], 7);
    // The size is stored in other units: 1000 * 1000 / 6 = 166666.67, rounded.
    EXPECT_EQ(Int(b, First + 38), 166667);
    EXPECT_EQ(Int(b, First + 50), 10000 - 1125) << "the centre moved to the corner";
    EXPECT_EQ(Int(b, First + 54), 20000 - 500);
    EXPECT_EQ(b[First + 58], 3);
    EXPECT_EQ(b[First + 59], 1);
    // Three characters and three bytes for the one field fill bytes 60 to 65, which ends the
    // element at 66.
    EXPECT_EQ((std::vector<uint8_t>(b.begin() + First + 60, b.begin() + First + 66)),
              (std::vector<uint8_t>{'a', 'b', 'c', 1, 2, 0xFF}));
    // In x the range is the text itself, 8875 to 8875 + 2250. In y it reaches 500 beyond the text
    // on both sides, so 19500 to 20500 becomes 19000 to 21000.
    EXPECT_EQ((std::vector<int32_t>{RangeAt(b, First, 0), RangeAt(b, First, 1), RangeAt(b, First, 3),
                                    RangeAt(b, First, 4)}),
              (std::vector<int32_t>{8875, 19000, 11125, 21000}));
    const size_t t = First + 66;
    EXPECT_EQ(Int(b, t + 46), 270 * 360000) << "angles are written in [0, 360)";
    EXPECT_EQ(b[t + 60], 0xC8) << "the text in the ANSI code page";
    EXPECT_EQ(RangeAt(b, t, 3), 1500) << "turned a quarter clockwise, the text box lies to the right";
    EXPECT_EQ(RangeAt(b, t, 1), -2250);
}

TEST_F(DgnWriteTest, ANegativeSweepIsTheSameArcSweptForwardsAndWeightsKeepTheColour) {
    D->Arc2dAtr(0, 1, 0, 0, TDgnObj::WriteSymbology(3, 40, 9), 90, -90, 100, 100, -30, {0, 0});
    const std::vector<uint8_t> b = Closed();
    // Start 90 with sweep -90 covers the same points as start 0 with sweep 90, and the rotation of
    // -30 is written as 330.
    EXPECT_EQ(Int(b, First + 36), 0);
    EXPECT_EQ(Int(b, First + 40), 90 * 360000);
    EXPECT_EQ(Int(b, First + 60), 330 * 360000);
    EXPECT_EQ(b[First + 35], 3) << "colour";
    EXPECT_EQ(b[First + 34], 31 << 3 | 7) << "weight and style at their largest";
}

TEST_F(DgnWriteTest, ACellHeaderGetsItsRangeOriginAndLengthWhenItEnds) {
    TDgnCellHdrBytes h{};
    const int32_t adr = D->CellDira_Ini(h, 5);
    EXPECT_EQ(adr, 1536);
    // The name, set by the caller before the end.
    const uint16_t r50 = StrToRad50("PT1");
    h[38] = static_cast<uint8_t>(r50);
    h[39] = static_cast<uint8_t>(r50 >> 8);
    D->bcomplex = true;
    D->Line2dAtr(0, 5, 0, 0, 0, {1000, 1000}, {3000, 2000});
    D->Line2dAtr(0, 5, 0, 0, 0, {1000, 2000}, {3000, 1000});
    D->bcomplex = false;
    // The length is given in bytes, the header's 92 and two lines of 52, unlike Complex_End, which
    // takes words.
    D->CellDira_End(h, adr, 92 + 2 * 52, {1000, 1000, 3000, 2000}, {2000, 1500});
    EXPECT_EQ(D->DgnLim().X2, 3000);
    const std::vector<uint8_t> b = Closed();
    EXPECT_EQ(b[First], 0);
    EXPECT_EQ(b[First + 1], 2);
    EXPECT_EQ(U16(b, First + 2), 44);
    EXPECT_EQ(U16(b, First + 30), 30);
    EXPECT_EQ(b[First + 33], 130);
    // 196 bytes are 98 words; 19 of them lie up to and including this field, so 79 follow.
    EXPECT_EQ(U16(b, First + 36), (92 + 104) / 2 - 19);
    EXPECT_EQ(U16(b, First + 42), 1) << "class bit map";
    EXPECT_EQ(U16(b, First + 44), 1 << 4) << "level 5";
    // The cell's own box is relative to its origin (2000, 1500): 1000 - 2000 = -1000 and 1000 -
    // 1500 = -500. The element range stays absolute.
    EXPECT_EQ((std::vector<int32_t>{Int(b, First + 52), Int(b, First + 56), Int(b, First + 60), Int(b, First + 64)}),
              (std::vector<int32_t>{-1000, -500, 1000, 500}));
    // An equal diagonal with zeros beside it is a matrix that does not turn the cell.
    EXPECT_EQ((std::vector<int32_t>{Int(b, First + 68), Int(b, First + 72), Int(b, First + 76), Int(b, First + 80)}),
              (std::vector<int32_t>{214748, 0, 0, 214748}));
    EXPECT_EQ(Int(b, First + 84), 2000);
    EXPECT_EQ(RangeAt(b, First, 3), 3000);
    TDgnObj r(File, fmOpenRead | fmShareDenyNone, nullptr);
    TDgnElement el;
    ASSERT_TRUE(r.GetElement(2, el));
    EXPECT_EQ(r.ElemCellName(el), "PT1");
    ASSERT_TRUE(r.GetElement(3, el));
    EXPECT_TRUE(el.ElKom);
}

TEST_F(DgnWriteTest, WorldHeightsConvertOrFallBack) {
    const TLPoint3D p = D->WorldToXYZ({-1000, -700, 2.5});
    const TLPoint q = D->WorldToXY({-1000, -700});
    EXPECT_EQ((std::array<int32_t, 3>{p.X, p.Y, p.Z}), (std::array<int32_t, 3>{q.X, q.Y, 2500}));
    // When a coordinate cannot be converted, the values fall back to exchanged and negated world
    // coordinates without the scale: -7.4 gives 7, not 7400. The 1e12 then meets the lower limit,
    // and NaN the upper one.
    const TLPoint3D f = D->WorldToXYZ({1e12, -7.4, std::nan("")});
    EXPECT_EQ((std::array<int32_t, 3>{f.X, f.Y, f.Z}), (std::array<int32_t, 3>{7, -2147483647, 2147483647}));
}

// Shapes, arcs and complex shapes whose headers are rewritten when they end, far past one window of
// the file's stream; true syncs after every element, as the model once did.
void WriteMixed(TDgnObj& d, bool syncEach) {
    for (int32_t i = 0; i < 3000; ++i) {
        const int32_t x = (i % 50) * 1500, y = (i / 50) * 1500;
        const std::vector<TLPoint> v = {{x, y}, {x + 1000, y}, {x + 1000, y + 1000}, {x, y + 1000}, {x, y}};
        // The complex test comes first, so i = 31, which meets both conditions, becomes a complex
        // shape and not an arc.
        if (i % 7 == 3) {
            TDgnComplexHdr h{};
            const int32_t adr = d.Complex_Ini(h, 0, 30, 14, 0, 0, DgnSymbology(3, 1, 0));
            d.bcomplex = true;
            int32_t words = d.LineStr2dAtr(0, 30, 0, 0, 0, 3, v.data(), false);
            words += d.Arc2dAtr(0, 30, 0, 0, 0, 0, 90, 500, 500, 0, {x + 500.0, y + 500.0});
            d.bcomplex = false;
            // Goes back to the header at adr while the stream is already past it, the case where
            // buffered writes could lose their order.
            d.Complex_End(h, adr, {x, y, x + 1000, y + 1000}, 2, words);
        } else if (i % 5 == 1) {
            d.Arc2dAtr(0, 12, 0, 0, 0, 10, 200, 300, 200, 15, {x + 0.0, y + 0.0});
        } else {
            d.LineStr2dAtr(0, uint8_t(1 + i % 60), 0, 0, DgnSymbology(uint8_t(i % 200), 0, 0), 5, v.data(),
                           true);
        }
        if (syncEach)
            d.SyncFile();
    }
}

TEST_F(DgnWriteTest, OneSyncWhenTheWriteEndsLeavesTheBytesOfASyncPerElement) {
    WriteMixed(*D, false);
    D->BeginUpdateSelObj();
    D->EndUpdateSelObj(false);
    // Read while D is still open, so the bytes must already be in the file when the batch ends and
    // not just after closing.
    const std::vector<uint8_t> synced = ReadBytes(File);
    EXPECT_EQ(synced.size(), size_t(D->AdrEnd) + 28) << "a batch that ends leaves it all in the file";
    const std::vector<uint8_t> once = Closed();
    EXPECT_EQ(once, synced);
    // Guards the test itself: 8 * 32768 = 262144 bytes must be passed, or the output might stay
    // within too few windows to prove anything.
    EXPECT_GT(once.size(), 8u * 32768) << "more than a few windows of the stream";

    const std::string s = DgnSeed2D();
    const std::string each = T.Write("each.dgn", std::vector<uint8_t>(s.begin(), s.end()));
    {
        TDgnObj d(each, ModeEdit, nullptr);
        WriteMixed(d, true);
    }
    EXPECT_TRUE(once == ReadBytes(each)) << "the same bytes as a sync after every element";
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
    // The triangle has two legs of 1000 units, one metre each, so its area is 0.5. The sign is
    // dropped so that the direction of the vertices does not matter.
    EXPECT_NEAR(std::fabs(r.PlochaElem(el)), 0.5, 1e-9) << "square metres";
    ASSERT_TRUE(r.GetElement(3, el));
    EXPECT_EQ(el.ElTyp, 15);
}

} // namespace
} // namespace tarvo
