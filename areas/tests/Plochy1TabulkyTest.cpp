#include "areas/Plochy1_Tabulky.h"

#include "areas/Plochy1.h"
#include "areas/tests/AreaDrawing.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h" // TrimBlanks
#include "platform/Dbf.h"
#include "platform/testsupport/TestFiles.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Plochy.h"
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
        R = TLyxRepos::Create(Write("t.QYD2", test::TwoSquaresDrawing()), omExcl);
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
        EXPECT_EQ(DbfProKn(*P, file, meritko < 0 ? 0 : IndexuMapy(meritko)), 2);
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
        EXPECT_EQ(mapa, ListJTSKIndexy(a.DefPoint(*a.Rec(i)), 2 + meritko));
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

} // namespace
} // namespace tarvo
