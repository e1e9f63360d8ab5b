// The soil-quality parts of a plan: the part editor's totals and check, the overlay's scaling, and the
// tables built from the plan's parcels over a source answered by the test.
#include "geomplan/GpBonity.h"

#include "areas/KrizTopo.h" // TGpBonRec
#include "foundation/DSysUtil_Parcels.h"
#include "geomplan/DBgrType.h"
#include "geomplan/tests/GpBonZdroj.h"
#include "geomplan/tests/GpFixture.h"
#include "platform/Exception.h"
#include "store/DWorkObj_Repos.h" // EFlagVfk

#include <gtest/gtest.h>

#include <map>

namespace tarvo::test {
namespace {

// Runs the three helpers as a chain: the remainder from BonDilZbytek is handed to BonDilKontrola,
// so a wrong remainder shows up in both expectations.
TEST(GpBonity, ThePartEditorsTotalsAndCheck) {
    struct Case {
        int32_t vymera, sumDil, plo, plocha, kod;
        bool makl;
        int32_t soucet, zbytek, kontrola;
    };
    // The new sum is sumDil - plo + plocha and the remainder is vymera minus that sum. Editing 300
    // of 1000 gives 1000 - 300 + 300 = 1000, remainder 0. The expected check adds 1 for an area
    // problem and 2 for a missing code, so an untouched empty area without a code gives 3.
    const Case cases[] = {
        // Adding to a parcel of 1000 with parts of 600: 400 left; 500 is too much.
        {1000, 600, 0, 0, 83541, false, 600, 400, 1},
        {1000, 600, 0, 500, 83541, true, 1100, -100, 1},
        {1000, 600, 0, 400, 83541, true, 1000, 0, 0},
        // Editing a part of 300 of parts summing to 1000: its own area comes back.
        {1000, 1000, 300, 300, 83541, false, 1000, 0, 0},
        // An empty area once left no longer blocks by itself; no code is the second problem.
        {1000, 600, 0, 0, 83541, true, 600, 400, 0},
        {1000, 600, 0, 0, 0, false, 600, 400, 3},
        {1000, 600, 0, 400, 0, true, 1000, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BonDilSoucet(c.plocha, c.sumDil, c.plo), c.soucet) << c.plocha;
        const int32_t zbytek = BonDilZbytek(c.vymera, c.plo, c.sumDil, c.plocha);
        EXPECT_EQ(zbytek, c.zbytek) << c.plocha;
        EXPECT_EQ(BonDilKontrola(zbytek, c.plocha, c.makl, c.kod), c.kontrola) << c.plocha << " " << c.kod;
    }
    // The code's text form has five digits, padded with leading zeros; stored parts are compared
    // in this form.
    EXPECT_EQ(BonKod(1200), "01200");
    EXPECT_EQ(BonKod(83541), "83541");
}

// The scaled parts must add up to the parcel's area exactly, so whatever rounding leaves over goes
// to one part.
TEST(GpBonity, TheOverlaysAreasAreScaledToTheParcelsArea) {
    struct Case {
        std::vector<int32_t> plochy;
        int32_t vymera;
        std::vector<int32_t> vysledek;
    };
    // In the first row 400 * 1000 / 999 = 400.4, and the three parts round to 400, 300 and 299.
    // Their sum is 999, so the missing 1 goes to the 400. Areas that are all zero stay zero even
    // though 500 was to be shared out.
    const Case cases[] = {
        {{400, 300, 299}, 1000, {401, 300, 299}}, // the rounded areas fall 1 short: the largest takes it
        {{500, 500}, 1001, {501, 500}},           // halves to even, the first largest takes the rest
        {{600, 400}, 1000, {600, 400}},
        {{300, 700}, 500, {150, 350}},
        {{400, 400}, 805, {403, 402}}, // 402.5 twice goes to 402, the first largest takes the rest
        {{0, 0}, 500, {0, 0}},         // nothing to scale
    };
    for (const Case& c : cases)
        EXPECT_EQ(RozdelBonity(c.plochy, c.vymera), c.vysledek) << c.vymera;
}

// SetUp fills only the input V and the source Z. Each test calls Postav itself, so it can change
// either of them before the tables are built.
class GpBonityTables : public GpTablesTest {
protected:
    // Old parcel 1000 (area 0) divided into 1000/1 of 1000 m² (area 0) and 1000/2 of kind 11 (area 1).
    void SetUp() override {
        GpTablesTest::SetUp();
        V.Parcely[size_t(TBonTab::Kn)] = {Parcela(0, Cislo(1000), 1500)};
        V.Parcely[size_t(TBonTab::KnN)] = {Parcela(0, Cislo(1000, 1, cf_Plus), 1000),
                                           Parcela(1, Cislo(1000, 2, cf_Plus), 500, 11)};
        // The keys follow the source's centroid rule, 100 + 10 * state + area: 100 is the old
        // parcel, 110 and 111 are the two new ones. The cf_Minus and cf_Plus marks here lead to
        // the states 1 and 4 expected after the build.
        Z.Prvky[100] = {0, cf_Minus, 0};
        Z.Prvky[110] = {0, cf_Plus, 0};
        Z.Prvky[111] = {0, cf_Plus, 0};
        Z.Id[Cislo(1000).ParPodDil] = 77;
        // The higher code comes first on purpose, so that the ascending order of BKodList is seen
        // to come from the build and not from the rows.
        Z.Radky[77] = {{87311, 564}, {83541, 981}};
    }
    TGpBonity::TVstup V;
    TTestZdroj Z;
    TGpBonity B;
};

TEST_F(GpBonityTables, TheOldParcelsCountTheirDatabaseRowsAndOfferTheirCodes) {
    B.Postav(V, Z);
    ASSERT_EQ(B.Par[size_t(TBonTab::Kn)].size(), 1u);
    const TGpBParRecN& p = B.Par[size_t(TBonTab::Kn)][0];
    EXPECT_EQ(Val(p.BdpCount), 2);
    EXPECT_EQ(Val(p.ci2.ID_PAR), 77);
    EXPECT_EQ(Val(p.Stat), 0x1) << "a ceasing parcel: state 1";
    EXPECT_EQ(Val(p.VYMERA), 1500);
    EXPECT_EQ(B.BKodList, (std::vector<int32_t>{83541, 87311}));
    ASSERT_EQ(B.Par[size_t(TBonTab::KnN)].size(), 2u);
    EXPECT_EQ(B.FKnNList, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Val(B.Par[size_t(TBonTab::KnN)][0].Stat), 0x4) << "a new parcel marked +";
}

TEST_F(GpBonityTables, StoredPartsLoadWhileTheyFitTheParcel) {
    // The parts are taken in order against the parcel's 1000: 600 fits, 600 + 500 = 1100 does not.
    // The 100 for 1000/2 would fit its area of 500, so only the land kind keeps it out.
    V.BKnND = {BdpDil(Cislo(1000, 1, cf_Plus), 83541, 600), BdpDil(Cislo(1000, 1, cf_Plus), 87311, 500),
               BdpDil(Cislo(1000, 2, cf_Plus), 83541, 100)};
    B.Postav(V, Z);
    ASSERT_EQ(B.Dily[0].size(), 1u) << "the second would exceed 1000; a parcel of kind 11 gets none";
    EXPECT_EQ(B.Dily[0][0].KOD, "83541");
    EXPECT_EQ(Val(B.Par[size_t(TBonTab::KnN)][0].BdpCount), 1);
}

TEST_F(GpBonityTables, APartsResultAddsOrReplacesButNeverDoublesACode) {
    B.Postav(V, Z);
    // The reference points into B.Par, so Postav must not run again while p is in use.
    TGpBParRecN& p = B.Par[size_t(TBonTab::KnN)][0];
    EXPECT_TRUE(B.MuzePridat(false, p));
    // A new part is passed with false and index -1; an edit is passed with true and the part's
    // index in Dily.
    EXPECT_TRUE(B.Vysledek(false, p, false, -1, 800, 83541));
    // 800 + 100 would still fit into 1000, so the refusal comes from the repeated code alone.
    EXPECT_FALSE(B.Vysledek(false, p, false, -1, 100, 83541)) << "the parcel has the code";
    ASSERT_EQ(B.Dily[0].size(), 1u);
    EXPECT_EQ(B.Dily[0][0].VYMERA, 800);
    EXPECT_TRUE(B.Vysledek(false, p, false, -1, 200, 87311));
    EXPECT_FALSE(B.MuzePridat(false, p)) << "nothing left of 1000";
    // Editing a part to a code another part has is refused; to a new code it changes that part only.
    EXPECT_FALSE(B.Vysledek(false, p, true, 1, 200, 83541));
    EXPECT_TRUE(B.Vysledek(false, p, true, 1, 150, 1200));
    ASSERT_EQ(B.Dily[0].size(), 2u);
    EXPECT_EQ(B.Dily[0][1].KOD, "01200");
    EXPECT_EQ(B.Dily[0][1].VYMERA, 150);
    int32_t pocet = 0, soucet = 0;
    // After the edit the parts are 800 and 150; the refused calls have left nothing behind in the
    // sum.
    B.Spocti(false, p, pocet, soucet);
    EXPECT_EQ(pocet, 2);
    EXPECT_EQ(soucet, 950);
    // A new parcel of land kind 11 takes no parts.
    TGpBParRecN& bez = B.Par[size_t(TBonTab::KnN)][1];
    EXPECT_TRUE(TGpBonity::BezBonit(false, bez));
    EXPECT_FALSE(B.MuzePridat(false, bez));

    TGpDataObj gp;
    // Saving turns the text codes back into numbers, "01200" into 1200, gives each part the number
    // of its parcel and fills the header counts from the tables.
    B.Uloz(gp);
    ASSERT_EQ(gp.BKnND.size(), 2u);
    EXPECT_EQ(Val(gp.BKnND[0].Kod), 83541);
    EXPECT_EQ(Val(gp.BKnND[1].Kod), 1200);
    EXPECT_EQ(Val(gp.BKnND[1].Plo), 150);
    EXPECT_TRUE(gp.BKnND[1].ccN == Cislo(1000, 1, cf_Plus));
    EXPECT_EQ(gp.BKn.size(), 1u);
    EXPECT_EQ(Val(gp.BonHdr.BKnNDCount), 2);
    EXPECT_EQ(Val(gp.BonHdr.BKnNCount), 2);
    EXPECT_EQ(Val(gp.BKnN[0].BdpCount), 2) << "each new parcel counts its parts";
    EXPECT_EQ(Val(gp.BKnN[1].BdpCount), 0);
}

// ZKresby needs the parcels from Postav, because it matches the sums to them by parcel number and
// scales to their registered areas.
TEST_F(GpBonityTables, TheOverlaysSumsBecomeTheKnPartsScaledToEachParcel) {
    B.Postav(V, Z);
    B.Vysledek(false, B.Par[size_t(TBonTab::KnN)][0], false, -1, 10, 11111); // replaced by the overlay
    // The sums carry the number in its VFK form and are made without cf_Plus, yet they must still
    // find the new parcels that have it.
    const auto sum = [](const TNParCisRec& cc, const char* kod, int32_t vymera) {
        TGpBonRec r;
        r.Ci = NParCisToVfkA(cc);
        r.Kod = TString5::Of(kod);
        r.Vymera = vymera;
        return r;
    };
    B.ZKresby({sum(Cislo(1000, 1), "83541", 400), sum(Cislo(1000, 1), "87311", 300),
               sum(Cislo(1000, 1), "01200", 299), sum(Cislo(1000, 2), "83541", 500)});
    // A size of 3 also shows that the earlier part 11111 is gone. The areas 400, 300 and 299 sum
    // to 999, so the largest becomes 401.
    ASSERT_EQ(B.Dily[0].size(), 3u) << "the parcel of kind 11 takes none";
    EXPECT_EQ(B.Dily[0][0].KOD, "83541");
    EXPECT_EQ(B.Dily[0][0].VYMERA, 401);
    EXPECT_EQ(B.Dily[0][1].VYMERA, 300);
    EXPECT_EQ(B.Dily[0][2].KOD, "01200");
    EXPECT_EQ(B.Dily[0][2].VYMERA, 299);
    EXPECT_EQ(Val(B.Par[size_t(TBonTab::KnN)][0].BdpCount), 3);
}

TEST_F(GpBonityTables, TwoLandRegisterPartsOfOneParcelAreOneOldRecordOfTheWholeParcel) {
    // Only the part number varies; 0 stands for the whole parcel, which is the number the merged
    // record must end up with.
    const auto pk = [](int32_t dil) { return MakeNParCis(0, 693936, zdp_PK, 0, uint8_t(dil), 0, 55, 2); };
    V.Parcely[size_t(TBonTab::Pk)] = {Parcela(0, pk(1), 300), Parcela(1, pk(2), 200)};
    Z.Prvky[120] = Z.Prvky[121] = {0, 0, 0};
    Z.Id[pk(1).ParPodDil] = 501;
    Z.Id[pk(2).ParPodDil] = 502;
    Z.Id[pk(0).ParPodDil] = 500;
    // Both part ids lead to the same whole parcel 500, which is what lets the two records become
    // one.
    Z.Kmeny[501] = {500, 2222};
    Z.Kmeny[502] = {500, 2222};
    B.Postav(V, Z);
    ASSERT_EQ(B.Par[size_t(TBonTab::Pk)].size(), 1u);
    const TGpBParRecN& p = B.Par[size_t(TBonTab::Pk)][0];
    EXPECT_EQ(Val(p.ci2.ID_PAR), 500);
    // The area comes from the whole parcel's entry in Kmeny, not from the parts, which would give
    // 300 + 200 = 500.
    EXPECT_EQ(Val(p.VYMERA), 2222) << "the whole parcel's registered area";
    EXPECT_TRUE(p.ci2.ccN == pk(0));
}

TEST_F(GpBonityTables, AParcelWithoutItsAreaOrCentroidStopsTheBuildWithWhatWasBuilt) {
    // The test source returns ind_ as the area, so -1 means the parcel has none.
    V.Parcely[size_t(TBonTab::KnN)][1].ind_ = -1;
    try {
        B.Postav(V, Z);
        // Without this line a build that throws nothing would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Nekonzistence GP (KnN-GP)!");
    }
    // The first new parcel was added before the second one failed, and it stays in the table after
    // the exception.
    EXPECT_EQ(B.Par[size_t(TBonTab::KnN)].size(), 1u);
    // The area is restored first, so the missing centroid of the old parcel is the only cause left
    // for the second error.
    V.Parcely[size_t(TBonTab::KnN)][1].ind_ = 1;
    Z.Prvky.erase(100);
    try {
        B.Postav(V, Z);
        ADD_FAILURE() << "no error";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), "Nekonzistence GP ! (Kn-Chybí číslo)");
    }
}

} // namespace
} // namespace tarvo::test
