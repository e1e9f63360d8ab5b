#include "areas/Plochy1_Tabulky.h"

#include "areas/Plochy1.h"
#include "areas/tests/AreaDrawing.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h"   // TrimBlanks
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"
#include "platform/Dbf.h"
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Plochy.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/tests/ReposFixture.h"
#include "transform/ListJTSK.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// The two squares of 1 m², both numbered: the building parcel 125/4 of type code 3 noted 0x1000 in the
// first, the second by the argument.
class Plochy1Tabulky : public test::ReposTest {
protected:
    void Run(const TNParCisRec& druhe) {
        using namespace test;
        R = TLyxRepos::Create(
            Write("t.QYD2",
                  DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                                Feature(2, Fea_Text, "Popis"), Feature(3, Fea_Text, "Jiný"),
                                                Feature(4, Fea_Text, "Číslo popisné"),
                                                Feature(5, Fea_Text, "Číslo zapsané")}),
                             BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
                             BoundaryLine({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
                             BoundaryLine({{100, 0}, {100, 100}})})),
            omExcl);
        P = std::make_unique<TPlochy1>(*R);
        ASSERT_EQ(P->NastavTyp(0), 0);
        P->Plochuj(false);
        ASSERT_EQ(P->WActPl()->Count(), 2);
        const TDPoint a = P->WActPl()->DefPoint(*P->WActPl()->Rec(0)),
                      b = P->WActPl()->DefPoint(*P->WActPl()->Rec(1));
        test::NumberAt(*R, Stavebni(), a);
        test::NumberAt(*R, druhe, b);
        P->Plochuj(false);
    }
    // A text of the feature at the point (centimetres).
    void Text(const TLPoint& at, const char* text, uint16_t idf) {
        TElemObj t(R.get(), test::Full(17));
        t.LoadFromPel(test::TextRecordABC());
        t.SetElTxt(text);
        t.SetXYD(R->TrObj->LP_DP(at));
        t.SetIdfEl(idf);
        R->AddObj(t);
    }
    static TNParCisRec Stavebni() { return MakeNParCisT(cf_Sk1To2, 693936, 3, 0, 0, 4, 125); }
    std::unique_ptr<TLyxRepos> R;
    std::unique_ptr<TPlochy1> P;
};

// "DBF pro KN": PARSKUP one above the type code of a building parcel noted 0x1000, MSLINK 4, 125, 4 in
// decimal, VYMERA rounded, the map sheets as many as the scale needs.
TEST_F(Plochy1Tabulky, TheKnTableCodesTheBuildingParcel) {
    Run(MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 7, 2));
    for (const int32_t meritko : {3, 2, -1}) {
        const std::string file = Path("nyspa.dbf");
        EXPECT_EQ(DbfProKn(*P, file, meritko), 2);
        const platform::TDbfTable t(file);
        ASSERT_EQ(t.RecordCount(), 2u);
        std::map<int64_t, size_t> radky;
        for (size_t i = 0; i < 2; ++i)
            radky[t.AsInteger(i, t.FieldIndex("PARCIS"))] = i;
        const size_t st = radky.at(125);
        EXPECT_EQ(t.AsInteger(st, t.FieldIndex("PARSKUP")), 4);
        EXPECT_EQ(t.AsInteger(st, t.FieldIndex("PARPOD")), 4);
        EXPECT_EQ(t.AsInteger(st, t.FieldIndex("MSLINK")), 400125004);
        EXPECT_EQ(t.AsInteger(st, t.FieldIndex("VYMERA")), 1);
        EXPECT_EQ(t.AsInteger(radky.at(7), t.FieldIndex("MSLINK")), 200007000)
            << "a land parcel, type code 2";
        TArealObj& a = *P->WActPl();
        const std::string mapa = TrimBlanks(t.AsString(st, t.FieldIndex("MAPA")));
        if (meritko < 0) {
            EXPECT_EQ(mapa, "");
            continue;
        }
        int32_t i = 0;
        while (i < a.Count() && a.Rec(i)->Pom1_.ccN.ParPodDil / 10000 != 125)
            ++i;
        ASSERT_LT(i, a.Count());
        EXPECT_EQ(mapa, ListJTSKIndexy(a.DefPoint(*a.Rec(i)), meritko));
        EXPECT_EQ(mapa.size(), size_t(2 + meritko)) << "1 : 500 gives five";
    }
}

// "Plochy(sečtené) do CSV": two parts of one parcel give one line of their summed rounded areas.
TEST_F(Plochy1Tabulky, ThePartsOfAParcelAreSummed) {
    Run(Stavebni());
    const std::string file = Path("t_plS.csv");
    EXPECT_EQ(PlochySectene(*P, file), 1);
    EXPECT_EQ(test::TTestDir::Read(file),
              "Katuze;ParSkup;ParCis;ParPod;ParDil;Plocha;Casti\r\n693936;4;125;4;0;2;2\r\n");
}

// "Plochy do CSV": the header by the switches, the last text of a chosen feature in the area or all of them
// joined by "|", a quote in a text doubled, the area truncated, the definition point.
TEST_F(Plochy1Tabulky, TheCsvTableTakesTheChosenTextsOfTheAreas) {
    Run(MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 7, 2));
    TArealObj& a = *P->WActPl();
    // The areas in the set's order: which square holds 125/4.
    const int32_t st = a.Rec(0)->Pom1_.ccN.ParPodDil / 10000 == 125 ? 0 : 1;
    const TLPoint stred[2] = {{50, 50}, {150, 50}};
    const auto bod = [&](int32_t i) { return a.DefPoint(*a.Rec(i)); };
    // The left square's place in the set.
    const int32_t kde = a.DpInAreal(R->TrObj->LP_DP(stred[0]), nullptr, true, false);
    Text(stred[0], "a", 2);
    Text({40, 60}, "b;\"x", 2);
    Text(stred[1], " c ", 3);
    std::vector<std::pair<std::string, uint16_t>> druhy;
    const std::vector<TTextPlochy> texty = TextyVPlochach(*P, &druhy);
    EXPECT_EQ(druhy, (std::vector<std::pair<std::string, uint16_t>>{{"Jiný", 3}, {"Popis", 2}}));
    ASSERT_EQ(texty.size(), 3u);
    TVolbyCsv v;
    v.Druhy = {{"Popis", 2}};
    const std::string file = Path("t_pl.csv");
    const auto radek = [&](int32_t i, const std::string& popis) {
        const TDPoint d = bod(i);
        return std::string(i == st ? "693936;4;\"st. 125/4\";" : "693936;2;\"7\";") + "0;0;" + popis +
               "1.00;" + platform::Format("%0.2f;%0.2f;", {d.Y, d.X});
    };
    const auto csv = [&](const std::string& prvni, const std::string& druhy) {
        return "Katuze;ParSkup;Číslo plochy;Číslo LV;Kultura;Popis;Výměra;Def Y;Def X;\r\n" +
               radek(0, prvni) + "\r\n" + radek(1, druhy) + "\r\n";
    };
    const std::string sDvema = "\"b;\"\"x\";", prazdny = "\"\";";
    EXPECT_EQ(PlochyDoCsv(*P, file, v, texty), 2);
    EXPECT_EQ(AnsiToUtf8(test::TTestDir::Read(file)), kde == 0 ? csv(sDvema, prazdny) : csv(prazdny, sDvema))
        << "the last text";
    v.VsechnyPopisy = true;
    PlochyDoCsv(*P, file, v, texty);
    const std::string vse = "\"a|b;\"\"x\";";
    EXPECT_EQ(AnsiToUtf8(test::TTestDir::Read(file)), kde == 0 ? csv(vse, prazdny) : csv(prazdny, vse));
    // Texts deleted after the index was built are left out; a name with ";" is quoted in the header.
    for (const TTextPlochy& x : texty) {
        if (x.Idf == 2) {
            ASSERT_TRUE(R->GotoObj_(R->St, x.ElInd) && R->DeleteElement(R->St));
        }
    }
    v.Druhy = {{"Po;pis", 2}};
    PlochyDoCsv(*P, file, v, texty);
    const std::string smazane = AnsiToUtf8(test::TTestDir::Read(file));
    EXPECT_EQ(smazane.substr(0, smazane.find('\r')),
              "Katuze;ParSkup;Číslo plochy;Číslo LV;Kultura;\"Po;pis\";Výměra;Def Y;Def X;");
    EXPECT_EQ(smazane.find("a|b"), std::string::npos) << smazane;
    v = {};
    v.Zahlavi = v.CislaParcel = v.CisloLV = v.DruhPozemku = v.DefBod = false;
    PlochyDoCsv(*P, file, v, texty);
    EXPECT_EQ(test::TTestDir::Read(file), "1.00;\r\n1.00;\r\n") << "the area alone";
    v.Druhy = {{"Jiný", 3}};
    PlochyDoCsv(*P, file, v, texty);
    EXPECT_NE(test::TTestDir::Read(file).find("\" c \";"), std::string::npos) << "a text as it stands";
}

// "Plochy do DBF": of two "Číslo popisné" texts in an area the later one, from its first digit on; an area
// without any number numbered "c.z." 1 with numbering on, the number also a text in the drawing.
TEST_F(Plochy1Tabulky, TheHouseNumbersOfTheAreasAndTheNumberingOfTheOthers) {
    Run(MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 7, 2));
    TArealObj& a = *P->WActPl();
    const int32_t vlevo = a.DpInAreal(R->TrObj->LP_DP({50, 50}), nullptr, true, false);
    ASSERT_GE(vlevo, 0);
    Text({50, 50}, "č.p. 12", 4);
    Text({40, 60}, "č.p.15/a", 4);
    const std::string file = Path("t_pl.dbf");
    EXPECT_EQ(PlochyDoDbf(*P, file, {}).Radku, 2);
    {
        const platform::TDbfTable t(file);
        ASSERT_EQ(t.RecordCount(), 2u);
        EXPECT_EQ(TrimBlanks(t.AsString(size_t(vlevo), t.FieldIndex("CP"))), "15/a") << "the later text";
        EXPECT_EQ(TrimBlanks(t.AsString(size_t(1 - vlevo), t.FieldIndex("CZ"))), "") << "no numbering";
        EXPECT_EQ(t.AsInteger(1, t.FieldIndex("MSLINK")), 2);
        EXPECT_EQ(t.AsInteger(0, t.FieldIndex("VYMERA")), 1);
    }
    ASSERT_TRUE(MaCisloZapsane(*R));
    TVolbyDbf v;
    v.Ocislovat = true;
    EXPECT_EQ(PlochyDoDbf(*P, file, v).Radku, 2);
    const platform::TDbfTable t(file);
    EXPECT_EQ(TrimBlanks(t.AsString(size_t(1 - vlevo), t.FieldIndex("CZ"))), "c.z.1");
    EXPECT_EQ(TrimBlanks(t.AsString(size_t(vlevo), t.FieldIndex("CZ"))), "") << "it has a number";
    std::vector<std::string> texty;
    TFeatureCursor c(*R, {uint16_t(5)});
    while (TElemObj* el = c.Next())
        texty.push_back(el->ElTxt());
    EXPECT_EQ(texty, std::vector<std::string>{"c.z.1"});
}

// Numbers longer than CZ's five characters are cut in the table and counted ("c.z.10", "c.z.11"); a table
// that is a shapefile's attribute table is left as it was.
TEST_F(Plochy1Tabulky, NumbersCutToTheFieldAreCountedAndAShapefilesTableIsKept) {
    using namespace test;
    std::vector<TBuf> prvky{
        CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(5, Fea_Text, "Číslo zapsané")})};
    for (int32_t k = 0; k < 11; ++k) {
        const int32_t x = k * 200;
        prvky.push_back(BoundaryLine({{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}, {x, 0}}));
    }
    R = TLyxRepos::Create(Write("jedenact.QYD2", DrawingOf(prvky)), omExcl);
    P = std::make_unique<TPlochy1>(*R);
    ASSERT_EQ(P->NastavTyp(0), 0);
    P->Plochuj(false);
    ASSERT_EQ(P->WActPl()->Count(), 11);
    TVolbyDbf v;
    v.Ocislovat = true;
    const std::string file = Path("jedenact_pl.dbf");
    const TVysledekDbf r = PlochyDoDbf(*P, file, v);
    EXPECT_EQ(r.Radku, 11);
    EXPECT_EQ(r.Zkraceno, 2);
    const std::string tabulka = test::TTestDir::Read(file);
    platform::WriteFileAtomic(Path("jedenact_pl.SHP"), "shp");
    EXPECT_THROW(PlochyDoDbf(*P, file, {}), EAreasError);
    EXPECT_EQ(test::TTestDir::Read(file), tabulka) << "left as it was";
}

} // namespace
} // namespace tarvo
