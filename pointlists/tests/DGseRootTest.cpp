/*
 * Checks the point-number texts, coordinate texts, sorted point stream, integer boxes and
 * tolerances against fixed values. The number functions read shared settings: the length mode and
 * the default group decide how a text is split and completed. The fixture therefore resets them
 * before and after each test, and a test that changes them midway affects its own later lines.
 */
#include "pointlists/DGseRoot.h"

#include "foundation/tests/StreamTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvo {
namespace {

class DGseRoot : public ::testing::Test {
protected:
    void SetUp() override { ResetGseRootSettings(); }
    void TearDown() override { ResetGseRootSettings(); }
    test::TTempDirGuard FTemp;
};

TEST_F(DGseRoot, NumberText) {
    struct Case {
        bool dlouhe;
        bool nastavSkup;
        const char* text;
        // Positive means refused, and cb is then not compared. Zero is a full number; a last part
        // of 0 names a group alone, giving -1 when NastavSkup stores it as the default and -2
        // otherwise.
        int32_t err;
        GseTklc cb;
    };
    const Case cases[] = {
        {true, false, "12300050007", 3, {}},
        {true, false, "123000050007", 0, {1230, 5, 7}},
        {true, false, "123000050000", -2, {1230, 5, 0}},
        {true, true, "123000050000", -1, {1230, 5, 0}},
        {true, false, "1234567890123", 13, {}},
        {true, false, "12300a050007", 2, {}},
        {true, false, "000500050007", 1, {}},
        {false, false, "1200050007", 0, {12, 5, 7}},
        {false, false, "0900050007", 0, {9, 5, 7}},
    };
    for (const auto& c : cases) {
        // Reset for each case, as the one with NastavSkup would otherwise leave its group behind
        // as the default.
        ResetGseRootSettings();
        NastavDelkuCisla(c.dlouhe);
        GseRootSettings().NastavSkup = c.nastavSkup;
        GseTklc cb;
        // No case expects 99, so an err left unwritten fails.
        int32_t err = 99;
        StrToGseTklcKod(c.text, cb, err);
        EXPECT_EQ(err, c.err) << c.text;
        if (err <= 0) {
            EXPECT_EQ(cb, c.cb) << c.text;
        }
    }
}

TEST_F(DGseRoot, NumberTextDefaultPrefixAndPrinting) {
    GseRootSettings().DefSkup = {12, 34, 0};
    GseTklc cb;
    int32_t err = 0;
    // A short text is only the last part; the group 12, 34 comes from DefSkup. Printed in the
    // short form the parts take 2, 4 and 4 digits, in the long form 4 each.
    StrToGseTklcKod("5", cb, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(cb, (GseTklc{12, 34, 5}));
    EXPECT_EQ(GseTklcToStr(cb), "1200340005");

    NastavDelkuCisla(true);
    GseRootSettings().NastavSkup = true;
    StrToGseTklcKod("123000050000", cb, err);
    EXPECT_EQ(err, -1);
    EXPECT_EQ(GseRootSettings().DefSkup, (GseTklc{1230, 5, 0}));
    EXPECT_EQ(GseTklcToStr({1230, 5, 7}), "123000050007");
    EXPECT_EQ(GseTklcToStr({0, 5, 7}), "bez císla ");
    EXPECT_EQ(CompareGseTklc({1, 2, 3}, {1, 2, 3}), 0);
    // The size of the result is the position of the first differing part and the sign tells which
    // side is smaller: 2 against 3 in the second part gives -2.
    EXPECT_EQ(CompareGseTklc({1, 2, 3}, {1, 3, 0}), -2);
    EXPECT_EQ(CompareGseTklc({1, 2, 9}, {1, 2, 3}), 3);
}

TEST_F(DGseRoot, Texts) {
    std::string letters;
    for (int atr = 0; atr < 16; ++atr)
        letters += MetodaPismeno(static_cast<uint8_t>(0x30 | atr));
    EXPECT_EQ(letters, "NGFKDPZX????????") << "the attribute's high nibble plays no part";
    std::string s;
    MetodaUrceniText(6, true, s);
    EXPECT_EQ(s, "Z (Zadaný bod)");
    MetodaUrceniText(1, false, s);
    EXPECT_EQ(s, "Geodetická");
    MetodaUrceniText(9, true, s);
    // Split so that two question marks and the bracket do not form a trigraph, which would turn
    // into a square bracket where trigraphs are enabled.
    EXPECT_EQ(s, "9 (?????"
                 ")");
    MetodaUrceniText(-1, false, s);
    EXPECT_EQ(s, "??????");
    // This value means no coordinate and prints as nine blanks, the same width as a number. Others
    // are thousandths: 1234 prints as 1.23.
    SouradniceText(-2147483647, 2, s);
    EXPECT_EQ(s, "         ");
    SouradniceText(1234, 2, s);
    EXPECT_EQ(s, "     1.23");
    NastavDelkuCisla(true);
    GseBodText({1230, 5, 7}, {3, 1, 0, 0, 1000500, 2000250, 300}, s);
    EXPECT_EQ(s, "123000050007      1000.50      2000.25      0.30 3");
}

TEST_F(DGseRoot, StreamSortsDropsDuplicatesAndWritesAscii) {
    TGseStream st;
    for (uint16_t bo : {5, 3, 5})
        st.AddBod({10, 1, bo}, {1, 1, 0, 0, bo * 1000, 0, 0});
    // The two records of point 5 are identical, so the test does not settle which one survives.
    st.DelDuplCB();
    std::vector<uint16_t> seen;
    for (st.First(); !st.eof(); st.Next())
        seen.push_back(st.wr.cb.bo);
    EXPECT_EQ(seen, (std::vector<uint16_t>{3, 5}));

    auto name = FTemp.Root.Path + "/body.txt";
    st.SaveToAsc(name);
    EXPECT_EQ(test::TTestDir::Read(name), "1000010003         3.00         0.00      0.00 1\r\n"
                                          "1000010005         5.00         0.00      0.00 1\r\n");
    st.Clear();
    st.First();
    EXPECT_TRUE(st.eof());
}

TEST_F(DGseRoot, IntegerPointsAndCells) {
    TBoYX p;
    // Metres become thousandths: 3000000 would be 3000000000, beyond 32 bits, and is held at the
    // largest value. 1.0005 becomes 1000.5.
    DPointToBoYX({3000000, 1.0005}, p);
    EXPECT_EQ(p.xb, 2147483647);
    EXPECT_EQ(p.yb, 1000); // halves to even
    DPointToBoYX({-3000000, 0}, p);
    EXPECT_EQ(p.xb, -2147483647);

    tLimita L = EmptyLimita;
    EXPECT_TRUE(LimitaJePrazdna(L));
    RozsirLimitu(10, 20, L);
    RozsirLimitu(-5, 40, L);
    EXPECT_EQ(L, (tLimita{{-5, 20}, {10, 40}}));
    EXPECT_TRUE(BodVLimitu(0, 30, L));
    EXPECT_FALSE(BodVLimitu(11, 30, L));
    // Boxes that share just the corner (10, 40) still intersect; one step further they do not.
    EXPECT_TRUE(PrunikLimita(L, {{10, 40}, {20, 50}}));
    EXPECT_FALSE(PrunikLimita(L, {{11, 40}, {20, 50}}));
    tLimita B = EmptyLimita;
    // The second argument is the one that grows, and an empty first argument leaves it unchanged.
    SlucLimity(EmptyLimita, B);
    EXPECT_TRUE(LimitaJePrazdna(B));
    SlucLimity(L, B);
    EXPECT_EQ(B, L);

    TLimOka c;
    BoYXToOka({65536 * 3, 32767 * 65536 + 5}, c);
    // A cell is 65536 wide, so X 3 * 65536 opens cell 3 to 4. Y lies in cell 32767, which is moved
    // down by one so that the upper bound stays at 32767.
    EXPECT_EQ(c, (TLimOka{3, 32766, 4, 32767}));
    tLimRed r{OkoBodu(65536 * 2, 65536 * 5), OkoBodu(65536 * 2, 65536 * 5)};
    tLimita u;
    RozbalLimRed(r, u);
    EXPECT_EQ(u, (tLimita{{2 * 65536, 5 * 65536}, {3 * 65536, 6 * 65536}}));
    tLimRed far{OkoBodu(65536 * 10, 0), OkoBodu(65536 * 11, 65536)};
    EXPECT_FALSE(PrunikLimRed(r, far));
    RozsirLimRed(far, r);
    EXPECT_TRUE(PrunikLimRed(r, far));
}

TEST_F(DGseRoot, Tolerances) {
    // The third argument doubles the result here, and the next lines show that the sign of the
    // code is ignored.
    EXPECT_NEAR(MezniOdchylkaDelky(3, 0, 2, 100), 0.14 * std::sqrt(2.0) * 112 / 120 * 2, 1e-12);
    EXPECT_NEAR(MezniOdchylkaDelky(3, 0, 2, 100), 0.3696, 1e-4);
    EXPECT_NEAR(MezniOdchylkaDelky(-3, 0, 1, 100), 0.14 * std::sqrt(2.0) * 112 / 120, 1e-12);
    EXPECT_NEAR(MezniOdchylkaDelky(0, 1, 1, 100), 0.22, 1e-12);
    EXPECT_EQ(MezniOdchylkaDelky(9, 0, 1, 100), 0);
    EXPECT_DOUBLE_EQ(MezniOdchylkaVymery(6, 400), 9);
    EXPECT_DOUBLE_EQ(MezniOdchylkaVymery(8, 100), 40);
    EXPECT_DOUBLE_EQ(MezniOdchylkaVymery(1, 100), 2);
}

} // namespace
} // namespace tarvo
