/*
 * Compares an old and a new point list through TDvaSez and follows the pairs until they become
 * identical points for a key. Porovnej finds the close pairs and gives each a flag by its
 * distance, Prepni switches one pair, and DoIdentickych moves the pairs not excluded into Radky
 * and drops the table. Porovnej therefore has to run before anything that reads a pair, and again
 * after DoIdentickych. The lists, their drawing sources and the rows are shared fixture state,
 * built anew for each test.
 */
#include "transform/TrData1_DvaSez.h"

#include "display/DGData_S.h" // TGDSourceS
#include "foundation/DSysUtil_Records.h" // WithUserDecimalSep
#include "platform/Format.h"
#include "transform/DatKlice_L.h"
#include "transform/pointexport/tests/ExportKit.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// The new list at X 0, the old one at X d for the pairs' distances d, each pair on its own Y; one old
// point far from every new one.
class DvaSezTest : public ExportFixture {
protected:
    DvaSezTest() {
        std::vector<TBodSpec> stare, nove;
        const double d[] = {0.05, 0.06, 0.149, 0.15};
        for (uint16_t i = 0; i < 4; ++i) {
            stare.emplace_back(1, uint16_t(i + 1), 100.0 * (i + 1), d[i]);
            nove.emplace_back(2, uint16_t(i + 1), 100.0 * (i + 1), 0.0);
        }
        // The nearest new points are (Y 200 or 300, X 0), about 64 m away, so this fifth old point
        // enters no pair and only the output list shows it.
        stare.emplace_back(1, uint16_t(9), 250, 40);
        stare.back().z = 12.5;
        Stary = NewList(stare, "stary.XYZ2");
        Novy = NewList(nove, "novy.XYZ2");
        Stary->SetSezGds(&GdsS);
        Novy->SetSezGds(&GdsN);
        S = {Stary.get(), &GdsS, Novy.get(), &GdsN};
        Radky.ClearRadky();
    }
    ~DvaSezTest() override {
        Stary->SetSezGds(nullptr);
        Novy->SetSezGds(nullptr);
    }
    std::string Cislo(TXyzObj0& l, int32_t i) {
        int32_t n = 0;
        // Walking the list moves its current record. An index past the end gives an empty string.
        for (l.First(); !l.Eof(); l.Next())
            if (n++ == i)
                return l.TiskCisBod(l.XYZData()->ActBod->FBod().CbN);
        return {};
    }

    // The lists and S point to these sources, so they are declared first and destroyed last.
    TGDSourceS GdsS{"Sez"}, GdsN{"Sez"};
    std::unique_ptr<TXyzObj0> Stary, Novy;
    TDvaSezStrany S;
    TListDatKlice Radky;
    TDvaSez D;
};

TEST_F(DvaSezTest, PairsAreClassedAgainstTheStandardAndTheLimitDeviation) {
    EXPECT_EQ(platform::Format("%0.2f", {D.MezXY()}), "0.15");
    EXPECT_EQ(D.MezXY(), 0.15) << "the limit is the decimal it shows";
    // The old point 3 already gives an identical point.
    Radky.ActRad->SetZdroj(Cislo(*Stary, 2), {0.149, 300});
    // The target is named "x", unlike the new point's own number, and the pair is still flagged as
    // identical.
    Radky.ActRad->SetCil("x", {0, 300});
    ASSERT_EQ(D.Porovnej(S, Radky), 4);
    struct Case {
        double d;
        int32_t flag;
        TBarvaDvojice barva;
    };
    // The limit itself counts as exceeded: 0.149 is taken, 0.15 is excluded. This is why MezXY
    // must be exactly 0.15; a limit slightly above it would let the last pair in.
    const Case cases[] = {
        {0.05, 0, TBarvaDvojice::Vlastni},
        {0.06, 0, TBarvaDvojice::Vlastni},
        {0.149, dsIdenticky, TBarvaDvojice::Zluta},
        {0.15, dsVyloucen | dsNadMezi, TBarvaDvojice::Fuchsie},
    };
    for (int32_t i = 0; i < 4; ++i) {
        const TDifSezRec r = D.Zaznam(i);
        EXPECT_NEAR(r.Dist, cases[i].d, 1e-12) << i;
        EXPECT_EQ(r.Flag, cases[i].flag) << i;
        EXPECT_EQ(D.Barva(i), cases[i].barva) << i;
    }
    // The differences are rounded to two decimals and the distance to three, so 0.149 shows as
    // 0.15 in the X column though the pair is within the limit.
    EXPECT_EQ(D.Polozka(S, 2), "  Id " + Cislo(*Stary, 2) + " " + Cislo(*Novy, 2) + "  0.00  0.15 0.149");
    EXPECT_EQ(D.Polozka(S, 3).substr(0, 4), "x   ");
    const auto v = D.Vysledky();
    EXPECT_EQ(v[0], "   4 blízkých bodů");
    EXPECT_EQ(v[1], "   1 bod do střední chyby (" + WithUserDecimalSep("25.0") + "%)");
    // The groups do not overlap: 0.05 is in the first, 0.06 and 0.149 here, 0.15 in the last.
    // Shares are of all 4 pairs.
    EXPECT_EQ(v[2], "   2 body do mezní odchylky (" + WithUserDecimalSep("50.0") + "%)");
    EXPECT_EQ(v[3], "   1 bod překracuje mezní odchylku");
    const std::vector<std::string> p = D.ProtokolPorovnani(S);
    ASSERT_EQ(p.size(), 2u + 4 + 1 + 3);
    EXPECT_EQ(p[0], "Porovnání blízkých bodů do vzdálenosti 1.0 m");
    // Two lines precede the pairs, so pair i is line i + 2.
    EXPECT_EQ(p[4].substr(0, 7), "  x    ");
    EXPECT_EQ(p[5].substr(0, 7), "!      ");
    EXPECT_NE(p[5].find(" Překročena odchylka!"), std::string::npos);
    // A pair over the limit is taken by a double click, and excluded again as the user's choice.
    D.Prepni(3);
    EXPECT_EQ(D.Zaznam(3).Flag, 0);
    D.Prepni(3);
    // The user's exclusion replaces dsNadMezi, although the distance is unchanged.
    EXPECT_EQ(D.Zaznam(3).Flag, dsVyloucen | dsUzivatel);
    EXPECT_EQ(TDvaSez::Podstatne(0), std::string("bodů"));
    EXPECT_EQ(TDvaSez::Podstatne(5), std::string("bodů"));
}

TEST_F(DvaSezTest, TheTakenPairsBecomeTheIdenticalPoints) {
    ASSERT_EQ(D.Porovnej(S, Radky), 4);
    EXPECT_TRUE(D.DoIdentickych(S, Radky));
    EXPECT_FALSE(D.Existuje());
    ASSERT_EQ(Radky.Count(), 3);
    EXPECT_EQ(Radky.ActCount(), 3);
    EXPECT_EQ(Radky.GetRadek(0)->cb1.Str(), Cislo(*Stary, 0));
    EXPECT_EQ(Radky.GetRadek(0)->BC().Y, 100);
    EXPECT_EQ(Radky.Err.ier, 0);
}

TEST_F(DvaSezTest, EveryPairExcludedLeavesOneEmptyRowAndNoKey) {
    // The limit becomes 0.001 · 1, below the smallest distance of 0.05, so all four pairs are
    // excluded. DoIdentickych then fails but still uses up the table.
    D.StrXY = 0.001;
    D.MezKoef = 1;
    ASSERT_EQ(D.Porovnej(S, Radky), 4);
    EXPECT_EQ(D.Vysledky()[1], "   0 bodů do střední chyby (" + WithUserDecimalSep("0.0") + "%)");
    EXPECT_FALSE(D.DoIdentickych(S, Radky));
    EXPECT_EQ(Radky.Count(), 1);
    EXPECT_EQ(Radky.ActCount(), 0);
    EXPECT_NE(Radky.Err.ier, 0);
    EXPECT_FALSE(D.DoIdentickych(S, Radky)) << "no table any more";
}

// Both drawings placed by the same key: the pairs are those of world coordinates, the new list searched in
// its own.
TEST_F(DvaSezTest, APlacedNewDrawingIsComparedInWorldCoordinates) {
    GdsS.SetTrKlic(T2DTransfShift(500, -300));
    GdsN.SetTrKlic(T2DTransfShift(500, -300));
    ASSERT_EQ(D.Porovnej(S, Radky), 4);
    EXPECT_NEAR(D.Zaznam(0).PS.X, 500.05, 1e-9);
    EXPECT_NEAR(D.Zaznam(0).PN.X, 500, 1e-9);
}

TEST_F(DvaSezTest, TheOutputListsEveryOldPointInWorldCoordinates) {
    GdsS.SetTrKlic(T2DTransfShift(1000, 2000));
    // Carried by its key, no old point is near a new one.
    EXPECT_EQ(D.Porovnej(S, Radky), 0);
    const std::vector<std::string> l = TDvaSez::VystupBodu(S);
    ASSERT_EQ(l.size(), 5u);
    // The order is number, Y, X, Z: Y is 100 + 2000 and X is 0.05 + 1000. The list needs no pairs,
    // so it is complete even after a comparison that found none.
    EXPECT_EQ(l[0], Cislo(*Stary, 0) + " 2100.000 1000.050 0.000 3");
    EXPECT_EQ(l[4], Cislo(*Stary, 4) + " 2250.000 1040.000 12.500 3");
}

} // namespace
} // namespace tarvo::test
