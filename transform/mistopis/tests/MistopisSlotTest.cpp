// The texts a description sheet page shows: the slot macros of a saved point and of an empty slot, the
// header, the numbers' form, the 1:5000 sheet and the work numbers a list offers.
#include "transform/mistopis/MistopisSlot.h"

#include "foundation/DSysUtil_DateTime.h"
#include "transform/mistopis/MistopisExport.h"
#include "transform/pointexport/tests/ExportKit.h"

#include <gtest/gtest.h>

#include <map>

namespace tarvo::test {
namespace {

// Looking macros up by name makes the tests independent of their order. Since [] yields "" for a
// missing name as well, absence is checked with count.
std::map<std::string, std::string> Mapa(const TMakra& m) {
    return {m.begin(), m.end()};
}

// Height, quality code, version, description and the height's origin keep their defaults, which
// the first test relies on for its empty texts.
TBodMistopRec Bod() {
    TBodMistopRec b;
    b.na = 12;
    b.bo = 345;
    b.bod = {1045000.1234, 744000.5};
    b.rok1.Assign("2011");
    b.Stabil.Assign("kamen");
    return b;
}

TEST(MistopisSlot, ASavedPointsMacros) {
    TBodMistopRec b = Bod();
    // Slots count from 0, so slot 1 carries the suffix "_2".
    auto m = Mapa(MakraSlotu(&b, 1, false, 2));
    EXPECT_EQ(m["$EDCB_2"], "12-345") << "outside PPBP the sketch number too";
    EXPECT_EQ(m.count("$VER_2"), 0u);
    EXPECT_EQ(m["$EDZRIDIL1_2"], ", 2011") << "no name";
    EXPECT_EQ(m["$EDY_2"], "744 000.50");
    EXPECT_EQ(m["$EDX_2"], "1 045 000.12");
    EXPECT_EQ(m["$EDZ_2"], "") << "height 0";
    EXPECT_EQ(m["$EDZM_2"], "");
    EXPECT_EQ(m["$EDPOPIS1_2"], "kamen") << "no description: the stabilisation alone";
    EXPECT_EQ(m["$EDKK_2"], "");

    // The breaks and the blank at the end have to go, or the expected text would show empty lines
    // between "u cesty" and "kamen".
    b.MistPopis.Assign("u cesty\r\n\r\n ");
    b.Urceni_XY.Assign("GNSS");
    b.Z = 250.5;
    b.Urceni_Z.Assign("niv.");
    b.zridil1.Assign("Novak");
    b.kk = 3;
    b.platna = EncodeDateDays(2020, 5, 6);
    // Slot 3 is the first slot of a second page and wraps round to "_1".
    m = Mapa(MakraSlotu(&b, 3, true, 2));
    EXPECT_EQ(m["$EDCB_1"], "345");
    EXPECT_EQ(m["$VER_1"], "0");
    EXPECT_EQ(m["$VEROD_1"], "") << "version 0 has no date";
    EXPECT_EQ(m["$EDPOPIS1_1"], "u cesty\r\nkamen\r\nGNSS");
    EXPECT_EQ(m["$EDZ_1"], "250.50");
    EXPECT_EQ(m["$EDZM_1"], "niv.");
    EXPECT_EQ(m["$EDZRIDIL1_1"], "Novak, 2011");
    EXPECT_EQ(m["$EDKK_1"], "3");
    // The date was set all along; only a version above 0 lets it through.
    b.verze = 4;
    EXPECT_EQ(Mapa(MakraSlotu(&b, 0, true, 2))["$VEROD_1"], DateToShortStr(b.platna));
}

TEST(MistopisSlot, AnEmptySlotAndTheHeader) {
    const auto prazdny = MakraSlotu(nullptr, 2, true, 2);
    // Ten macros are common to both modes and PPBP adds the two of the version, hence 12 here and
    // 10 below.
    EXPECT_EQ(prazdny.size(), 12u);
    for (const auto& [jmeno, text] : prazdny) {
        EXPECT_TRUE(jmeno.ends_with("_3")) << jmeno;
        EXPECT_EQ(text, "") << jmeno;
    }
    EXPECT_EQ(MakraSlotu(nullptr, 0, false, 2).size(), 10u);
    EXPECT_EQ(Mapa(MakraHlavicky(693, "Praha", 554782, "Obec", 5)),
              (std::map<std::string, std::string>{
                  {"$EDKATUZ_H", "693 Praha"}, {"$EDOBEC_H", "554782 Obec"}, {"$EDSTR_H", "5"}}));
    EXPECT_EQ(MakraHlavicky(1, "a", 2, "b", 0).size(), 2u) << "the blank form has no page number";
}

TEST(MistopisSlot, NumbersAndSheets) {
    // Grouping stops at the point, so the three decimals stay together.
    EXPECT_EQ(CisloMistopisu(-1234567.891, 3), "-1 234 567.891");
    // A half is expected to round away from zero, not to the even 12.
    EXPECT_EQ(CisloMistopisu(12.5, 0), "13");
    EXPECT_EQ(CisloMistopisu(-0.001, 2), "0.00");
    // The sheet's name comes from elsewhere, so only the length limit and a text being there are
    // checked.
    EXPECT_EQ(ListBodu5000({1045000, 744000}).size() <= 25, true);
    EXPECT_FALSE(ListBodu5000({1045000, 744000}).empty());
}

class MistopisList : public ExportFixture {};

// A first work number "9" is not offered.
TEST_F(MistopisList, AListsWorkNumbers) {
    MakeList({TBodSpec(84, 1), TBodSpec(84, 2)});
    EXPECT_EQ(PracovniCisla(*List), std::vector<std::string>{"6930"});
    TDSezRec_2 b;
    InitBodrs(b);
    // Work number 9 enters the list after the check above, so the same expected result below shows
    // that it was filtered.
    b.CbN.SetC12(MakeCisloBoduM2(-1, 9, 1, 1, 0));
    b.XY = {1000, 2000};
    b.BStatS = bsXY;
    ASSERT_EQ(List->PutBod1(b, List->StatKolize, ""), 0);
    std::vector<std::string> vse;
    List->PrehledKuX(vse);
    // Makes sure that the list itself reports "9" first; without this the last check could pass
    // with nothing to remove.
    ASSERT_EQ(vse.front(), "9");
    EXPECT_EQ(PracovniCisla(*List), std::vector<std::string>{"6930"});
}

// A list of 15-digit numbers offers no work number below 600010.
TEST_F(MistopisList, AFifteenDigitListOffersNoWorkNumberBelow600010) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    std::unique_ptr<TXyzObj0> l = CreateSezObj(Path("p.XY15"), fmCreate, lok, orez, 8, 0, {});
    // The filter depends on this list type, so the test stops here if the file name did not
    // produce it.
    ASSERT_EQ(l->SezTyp(), ss_qy15);
    // The first six digits are the work number: one just below the limit, one on it and one well
    // above. The limit itself must stay.
    for (const char* cislo : {"600009000010001", "600010000010001", "712345000010001"}) {
        TDSezRec_2 b;
        InitBodrs(b);
        ASSERT_EQ(l->StrToCb(b.CbN, cislo, false), 0) << cislo;
        b.XY = {1000, 2000};
        b.BStatS = bsXY;
        ASSERT_EQ(l->PutBod1(b, l->StatKolize, ""), 0) << cislo;
    }
    EXPECT_EQ(PracovniCisla(*l), (std::vector<std::string>{"600010", "712345"}));
}

} // namespace
} // namespace tarvo::test
