// The program's own catalogue, LyxFeat.bin as the build writes it beside the program: numbered without
// gaps, and holding every feature that the imports look up by name or by their code of exchange data.
#include "store/FeatQyd.h"

#include "foundation/DClasses.h"        // TEBits
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "store/DWorkObj_Repos.h"       // TDefTopoRec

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

// Every feature the imports, the area window and its helpers look up by name, of the kind and role they
// take it for: the soil-quality boundaries (topology 3, mask bit 1) bound the areas of the kind "Bonity".
TEST(FeatQydShipped, TheFeaturesTheCodeNamesAreThere) {
    TFeatureQYD c;
    c.LoadFromBin(TARVO_LYXFEAT);
    struct Case {
        const char* name;
        uint8_t typ;
        uint16_t topN = 0;
        uint32_t mask = 0;
        const char* hint = ""; // a text the code looks for in the description
    };
    const Case cases[] = {
        {"KRIZEK", Fea_Point},
        {"x_1", Fea_Line},
        {"x_2", Fea_Line},
        {"Lokalita A", Fea_Area},
        {"Pa", Fea_Line},
        {"Zj", Fea_Line},
        {"Vn", Fea_Line},
        {"Parcela staveb.", Fea_Centr},
        {"Parcela pozem.", Fea_Centr},
        {"Popis objektu", Fea_Text},
        {"vrstevnice 5m", Fea_Line},
        {"vrstevnice 1m", Fea_Line},
        {"2.18", Fea_Line},
        {"4.02", Fea_Point},
        {"1.05", Fea_Point},
        {"3.04", Fea_Point},
        {"Název ulice", Fea_Text},
        {"Výměra", Fea_Text},
        {"Druh povrchu", Fea_Text},
        {"Výplň uživ. 1", Fea_Fill},
        {"Výplň uživ. 2", Fea_Fill},
        {"Výplň uživ. 3", Fea_Fill},
        {"Výplň uživ. 4", Fea_Fill},
        {"Díl uživatel", Fea_Centr},
        {"Kód BPEJ", Fea_Text},
        {"Kód ne BPEJ", Fea_Text},
        {"Bonity", Fea_Line, 3, 1, "bonit"},
        {"Bonity_Nh", Fea_Line, 3, 1, "bonit"},
        {"Bonity_Sh", Fea_Line, 3, 1, "bonit"},
        {"Bonitní díly", Fea_Line, 3, 2, "bonit"},
        {"rozh.kultur", Fea_Line},
        {"Označení stavby", Fea_Text},
        {"Číslo popisné", Fea_Text},
        {"Číslo pop.pom", Fea_Text},
        {"Číslo evidenční", Fea_Text},
        {"Číslo orientační", Fea_Text},
        {"Číslo zapsané", Fea_Text},
        {"Volný konec", Fea_Point},
        {"Pomocná 3", Fea_Line},
        {"Chrán. území", Fea_Line},
        {"Chrán. území_Nh", Fea_Line},
        {"Chrán. území_Sh", Fea_Line},
        {"Ochran. pásmo", Fea_Line},
        {"Ochran. pásmo_Nh", Fea_Line},
        {"Ochran. pásmo_Sh", Fea_Line},
        {"Zábor A", Fea_Area},
        {"Zábor jin.správ. A", Fea_Area},
        {"Zábor bez výkupu A", Fea_Area},
        {"Zábor dočasný A", Fea_Area},
        {"Záb.doča.do 1rok A", Fea_Area},
        {"Záb.doča.nad rok A", Fea_Area},
        {"Zábor stavba", Fea_Line, 16, 128, "Zábor stavební objekty"},
    };
    for (const Case& k : cases) {
        ASSERT_TRUE(c.GotoName(k.name)) << k.name;
        EXPECT_EQ(c.aFeat().Typ, k.typ) << k.name;
        EXPECT_EQ(c.aFeat().TopN, k.topN) << k.name;
        if (k.topN != 0) {
            EXPECT_EQ(c.aFeat().MskT.M, k.mask) << k.name;
        }
        EXPECT_NE(AnsiToUtf8(c.aFeat().Hint.Str()).find(k.hint), std::string::npos) << k.name;
    }
    // The VFK drawing finds its features by their codes: boundaries, buildings, easements, parcel numbers,
    // soil-quality codes ("Kód BPEJ").
    struct Code {
        int32_t code;
        uint8_t typ;
    };
    for (const Code& k : {Code{219, Fea_Line}, Code{217, Fea_Line}, Code{237, Fea_Line}, Code{1040, Fea_Line},
                          Code{18, Fea_Centr}, Code{28, Fea_Centr}, Code{404, Fea_Point}, Code{1016, Fea_Pcb},
                          Code{1042, Fea_Text}}) {
        const int32_t at = c.FindLyxFea(k.code);
        ASSERT_GE(at, 0) << k.code;
        const TFeatureRec& f = c.Features()[size_t(at)];
        EXPECT_EQ(f.Typ, k.typ) << k.code;
        EXPECT_EQ(f.StatX & 1, 1) << k.code << ": a target of the import";
    }
    EXPECT_EQ(AnsiToUtf8(c.Features()[size_t(c.FindLyxFea(1042))].Name.Str()), "Kód BPEJ")
        << "the soil-quality codes under the name the area tools look up";
}

// A drawing draws and picks no line, point, text or number of pen colour 0, and its elements take their
// feature's colour when made: every such feature of the catalogue has another.
TEST(FeatQydShipped, EveryFeatureButAreasIsDrawn) {
    TFeatureQYD c;
    c.LoadFromBin(TARVO_LYXFEAT);
    for (const TFeatureRec& f : c.Features())
        if (f.Typ != Fea_Area && f.Typ != Fea_Fill) {
            EXPECT_NE(f.dh.PenC, 0) << AnsiToUtf8(f.Name.Str());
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

// A geometric plan draws its new and its cancelled KN boundaries with features of their own, of the state
// bits the VFK import gives such lines: a new boundary is out of the old state (2), a cancelled one out of
// the new state (1) and, in VFK edit mode, out of the old one too; both bound the parts (3) and are lines of
// the plan's change (4), where the VFK boundaries are not.
TEST(FeatQydShipped, ThePlansBoundariesBelongToTheirState) {
    TFeatureQYD c;
    c.LoadFromBin(TARVO_LYXFEAT);
    ASSERT_TRUE(c.GotoName("HP nová"));
    const int32_t nova = c.aFeat().IDF;
    ASSERT_TRUE(c.GotoName("HP rušená"));
    const int32_t rusena = c.aFeat().IDF;
    const int32_t vfk = int32_t(c.FindLyxFea(219)) + 1;
    struct Case {
        uint16_t ityp;
        bool vfkEdit, vfk, nova, rusena;
    };
    for (const Case& k : {Case{0, false, true, false, true}, Case{1, false, true, true, false},
                          Case{2, false, true, false, true}, Case{2, true, true, false, false},
                          Case{3, false, true, true, true}, Case{4, false, false, true, true}}) {
        c.ModEditVFK = k.vfkEdit;
        TEBits bits;
        TDefTopoRec t;
        t.EBits = &bits;
        ASSERT_TRUE(c.SetFBitsLine(k.ityp, 63, 0, &t, 0));
        EXPECT_EQ(bits.GetBit(vfk), k.vfk) << k.ityp << (k.vfkEdit ? " in VFK edit mode" : "");
        EXPECT_EQ(bits.GetBit(nova), k.nova) << k.ityp << (k.vfkEdit ? " in VFK edit mode" : "");
        EXPECT_EQ(bits.GetBit(rusena), k.rusena) << k.ityp << (k.vfkEdit ? " in VFK edit mode" : "");
    }
    for (const int32_t f : {nova, rusena}) {
        c.SetIDF(uint16_t(f));
        EXPECT_EQ(c.aFeat().MskT.w1(), 1) << "a KN boundary";
        EXPECT_EQ(c.aFeat().StatX & 1, 0) << "no target of the import";
    }
}

} // namespace
