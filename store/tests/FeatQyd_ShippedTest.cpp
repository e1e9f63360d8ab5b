// The program's own catalogue, LyxFeat.bin as the build writes it beside the program: numbered without
// gaps, and holding every feature that the imports look up by name or by their code of exchange data.
#include "store/FeatQyd.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvo;

namespace {

TEST(FeatQydShipped, EveryFeatureIsFoundByItsNumber) {
    TFeatureQYD c;
    c.LoadFromBin(TARVO_LYXFEAT);
    ASSERT_GT(c.Count(), 50);
    for (uint16_t n = 1; n <= c.Count(); ++n) {
        c.SetIDF(n);
        EXPECT_EQ(c.aFeat().IDF, n) << "the n-th record is feature n";
    }
}

TEST(FeatQydShipped, TheFeaturesTheImportsNameAreThere) {
    TFeatureQYD c;
    c.LoadFromBin(TARVO_LYXFEAT);
    struct Case {
        const char* name;
        uint8_t typ;
    };
    const Case cases[] = {
        {"KRIZEK", Fea_Point},        {"x_1", Fea_Line},          {"Lokalita A", Fea_Area},
        {"Pa", Fea_Line},             {"Zj", Fea_Line},           {"Vn", Fea_Line},
        {"Parcela staveb.", Fea_Centr}, {"Parcela pozem.", Fea_Centr}, {"Popis objektu", Fea_Text},
        {"Číslo popisné", Fea_Text},  {"vrstevnice 5m", Fea_Line}, {"vrstevnice 1m", Fea_Line},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(c.GotoName(k.name)) << k.name;
        EXPECT_EQ(c.aFeat().Typ, k.typ) << k.name;
    }
    // The VFK drawing finds its features by their codes: boundaries, buildings, easements, parcel numbers.
    struct Code {
        int32_t code;
        uint8_t typ;
    };
    for (const Code& k : {Code{219, Fea_Line}, Code{217, Fea_Line}, Code{237, Fea_Line}, Code{1040, Fea_Line},
                          Code{18, Fea_Centr}, Code{28, Fea_Centr}, Code{404, Fea_Point}, Code{1016, Fea_Pcb}}) {
        const int32_t at = c.FindLyxFea(k.code);
        ASSERT_GE(at, 0) << k.code;
        const TFeatureRec& f = c.Features()[size_t(at)];
        EXPECT_EQ(f.Typ, k.typ) << k.code;
        EXPECT_EQ(f.StatX & 1, 1) << k.code << ": a target of the import";
    }
}

// An imported VFK drawing builds its parcels: the parcel boundaries take part in the area topology as KN
// boundaries, the parcel numbers carry their number series, the land-use symbols their land use.
TEST(FeatQydShipped, TheVfkCodesCarryTheirAreaRoles) {
    TFeatureQYD c;
    c.LoadFromBin(TARVO_LYXFEAT);
    for (const int32_t code : {205, 206, 219}) {
        const TFeatureRec& f = c.Features()[size_t(c.FindLyxFea(code))];
        EXPECT_EQ(f.TopN, 1) << code;
        EXPECT_NE(f.MskT.w1() & 0x3F, 0) << code << ": a KN boundary";
    }
    EXPECT_EQ(c.Features()[size_t(c.FindLyxFea(28))].KrAtr >> 8 & 0xF, 1) << "building parcels";
    EXPECT_EQ(c.Features()[size_t(c.FindLyxFea(18))].KrAtr >> 8 & 0xF, 2) << "land parcels";
    ASSERT_TRUE(c.GotoName("ZDP 306"));
    EXPECT_EQ(c.aFeat().mu1, 6) << "a land-use symbol";
    EXPECT_EQ(c.aFeat().MskT.w1(), 306);
}

} // namespace
