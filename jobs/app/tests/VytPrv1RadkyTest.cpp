/*
 * Tests the row list of the setting-out protocol without a window or a drawing on screen. AddUlo
 * opens a base line, the next two points become its station and orientation point, and later ones
 * are set out from it, with texts computed from the linked rows on request. A fake window records
 * hints and added rows, and an auxiliary drawing receives the markers that rows remove when they
 * are destroyed. Most tests begin with Primka, whose coordinates give results easy to check by
 * hand.
 */
#include "jobs/app/VytPrv1_Radky.h"

#include "display/GdsPm.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo::test {
namespace {

class TFakeOkno : public TVytycOkno {
public:
    void PisHint(const std::string& text) override { Hints.push_back(text); }
    void RadekPridan() override { ++Pridano; }
    std::vector<std::string> Hints;
    int Pridano = 0;
};

// Takes Y first, in the order the protocol prints. The designated initialisers follow the order of
// the members, as C++ requires.
TDPoint YX(double y, double x) {
    return {.X = x, .Y = y};
}

// Gives every test an empty list joined to a fake window and its own auxiliary drawing.
class VytPrv1RadkyTest : public ::testing::Test {
protected:
    // The base line (Y 100, X 200) -> (Y 100, X 300) and the point (Y 110, X 200).
    void Primka() {
        Radky.AddUlo("");
        Radky.AddBod("1", YX(100, 200));
        Radky.AddBod("2", YX(100, 300));
        Radky.AddBod("3", YX(110, 200));
    }
    std::vector<TypRadVytyc> Druhy() const {
        std::vector<TypRadVytyc> v;
        for (int32_t i = 0; i < Radky.Count(); ++i)
            v.push_back(Radky[i]->Typ);
        return v;
    }
    TFakeOkno Okno;
    TGDSpom Spom{"Pom Edit"};
    // Must stay below Okno and Spom: members are destroyed in reverse order, and the rows still
    // take their markers out of Spom when the list goes.
    TRadkyVytyc Radky{Okno, [this] { return &Spom; }};
};

TEST_F(VytPrv1RadkyTest, PolarElementsOfABaseLine) {
    Primka();
    // Three points make four rows, because the column header is added along with the second point.
    EXPECT_EQ(Druhy(), (std::vector<TypRadVytyc>{rv_Bod1, rv_Bod2, rv_Oddel, rv_BodX}));
    EXPECT_EQ(Radky.GetRadekStr(0), "              1     100.000     200.000,");
    // From 1 to 2 only X changes, by 100, so the direction is 0 and the length 100.
    EXPECT_EQ(Radky.GetRadekStr(1), "              2     100.000     300.000   0.0000   0.0000   100.00");
    EXPECT_EQ(Radky.GetRadekStr(2), "---Označení----|-----Y-----|-----X-----|-Jižník-|--Úhel--|--Délka--");
    // From the station only Y changes, by 10: direction 100 gon, angle 100 - 0 = 100, length 10.
    // The foot lies at the station, so sta is 0 and kol is 10.
    EXPECT_EQ(Radky.GetRadekStr(3),
              "              3     110.000     200.000 100.0000 100.0000    10.00 sta=0.00 kol=10.00");

    // Written to a file the stationing stays aside; lengths scaled, decimals as set.
    Radky.JeTisk = true;
    // Scales the length, 10 * 0.5 = 5.000, as well as sta and kol; the coordinates stay as they
    // are.
    Radky.OprZobr = 0.5;
    Radky.DesU = 2;
    Radky.DesM = 3;
    Radky[1]->Poznamka = Radky[3]->Poznamka = "hranik";
    EXPECT_EQ(Radky.GetRadekStr(3), "              3     110.000     200.000   100.00   100.00    5.000 hranik");
    EXPECT_EQ(Radky.PomTisk, "sta=0.000 kol=5.000");
    EXPECT_EQ(Radky.GetRadekStr(1), "              2     100.000     300.000     0.00     0.00   50.000hranik");
    // The text of the previous row must not linger here, or a file writer would print it beside
    // the wrong row.
    EXPECT_EQ(Radky.PomTisk, "") << "only a set-out row has a stationing";

    // Angles run 0 to 400 gon: a point to the right of the line, behind the station.
    Radky.AddBod("4", YX(90, 190));
    Radky[4]->Poznamka = "hranik";
    Radky.OprZobr = 1;
    // Both differences are -10: the direction is 200 + 50 = 250 gon and the length the root of
    // 200, 14.142. Two and three decimals are still set from above.
    EXPECT_EQ(Radky.GetRadekStr(4), "              4      90.000     190.000   250.00   250.00   14.142 hranik");
    EXPECT_EQ(Radky.PomTisk, "sta=-10.000 kol=-10.000");
}

TEST_F(VytPrv1RadkyTest, StatDecidesWhatAPointBecomes) {
    Radky.AddBod("0", YX(1, 1));
    EXPECT_EQ(Radky.Count(), 0) << "before a new line nothing is added";
    Primka();
    // The third point brings no new hint, since further points to set out may follow.
    EXPECT_EQ(Okno.Hints, (std::vector<std::string>{"Označte první bod přímky", "Označte druhý bod přímky",
                                                    "Označte vytyčovaný bod"}));
    EXPECT_EQ(Spom.ElColl().size(), 3u) << "two point markers and the line";
    // Three points and the header row, each reported to the window.
    EXPECT_EQ(Okno.Pridano, 4);

    // A second line starts after an empty row with its note; its points link to it alone.
    Radky.AddUlo("Druha");
    EXPECT_EQ(Radky.Stat(), 1);
    EXPECT_EQ(Radky.CisUlo, 2);
    Radky.AddBod("5", YX(0, 0));
    Radky.AddBod("6", YX(0, 10));
    Radky.AddBod("7", YX(10, 10));
    EXPECT_EQ(Druhy(), (std::vector<TypRadVytyc>{rv_Bod1, rv_Bod2, rv_Oddel, rv_BodX, rv_Mezera, rv_Koment,
                                                 rv_Bod1, rv_Bod2, rv_Oddel, rv_BodX}));
    EXPECT_EQ(Radky[5]->Cislo, "Druha");
    // Row 7 is the second point of the second line. A set-out point links to it, and it in turn to
    // the first point.
    EXPECT_EQ(Radky[9]->Vazba, Radky[7]);
    EXPECT_EQ(Radky[9]->CisUlo, 2);

    Radky.Clear();
    EXPECT_EQ(Radky.Stat(), 0);
    EXPECT_EQ(Okno.Hints.back(), "Vložte novou přímku");
    EXPECT_TRUE(Spom.ElColl().empty()) << "the rows' markers go with them";
}

TEST_F(VytPrv1RadkyTest, RowsGoAfterTheCurrentRow) {
    Primka();
    // A note in the middle: later points go to the end.
    Radky.InsertKec("pozn", 2);
    Radky.AddBod("4", YX(120, 200));
    EXPECT_EQ(Druhy(), (std::vector<TypRadVytyc>{rv_Bod1, rv_Bod2, rv_Koment, rv_Oddel, rv_BodX, rv_BodX}));
    EXPECT_EQ(Radky[5]->Cislo, "4");
    // After a chosen row the next point goes right behind it.
    Radky.SetActRad(3);
    Radky.AddBod("5", YX(130, 200));
    EXPECT_EQ(Radky[4]->Cislo, "5");
    EXPECT_EQ(Radky.ActIndex, 4);
    Radky.InsertKec("konec", 99);
    EXPECT_EQ(Radky[Radky.Count() - 1]->Cislo, "konec") << "the index is clamped";
    Radky.InsertKec("zacatek", -5);
    EXPECT_EQ(Radky[0]->Cislo, "zacatek");
    EXPECT_EQ(Radky.GetRadek(-1), nullptr);
    EXPECT_EQ(Radky.GetRadek(Radky.Count()), nullptr);
    EXPECT_EQ(Radky.GetRadekStr(Radky.Count()), "");
}

TEST_F(VytPrv1RadkyTest, DeletingRows) {
    Primka();
    Radky.AddBod("4", YX(120, 200));
    ASSERT_EQ(Radky.ActIndex, 4);
    const size_t marks = Spom.ElColl().size();
    Radky.DelRadek(4);
    EXPECT_EQ(Spom.ElColl().size(), marks - 1) << "the row's marker goes";
    EXPECT_EQ(Radky.ActIndex, 3) << "the last row went: the new last row is current";
    EXPECT_EQ(Radky.ActRad, Radky[3]);
    Radky.SetActRad(0);
    // The current row is 0 this time, so removing a later one must not move it.
    Radky.DelRadek(3);
    EXPECT_EQ(Radky.ActIndex, 0) << "another row's deletion keeps the current row";
    // An index past the end is ignored.
    Radky.DelRadek(7);
    EXPECT_EQ(Radky.Count(), 3);

    // A set-out row whose line point went is shown without its elements.
    Radky.SetActRad(Radky.Count() - 1);
    Primka();
    const int32_t n = Radky.Count();
    // The last four rows are station, orientation point, header and set-out point, so n - 3 is the
    // orientation point. Afterwards the set-out point has moved up to n - 2.
    Radky.DelRadek(n - 3);
    EXPECT_EQ(Radky.GetRadekStr(n - 2), "              3     110.000     200.000");
    // A point added after the loss gets no elements either, so the list must not keep a pointer to
    // the deleted row.
    Radky.AddBod("9", YX(1, 2));
    EXPECT_EQ(Radky.GetRadekStr(n - 1), "              9       1.000       2.000");

    // Row 0 is deleted each time because the rest move up; i merely counts the rows left.
    for (int32_t i = Radky.Count(); i > 0; --i)
        Radky.DelRadek(0);
    EXPECT_EQ(Radky.ActIndex, -1);
    EXPECT_EQ(Radky.ActRad, nullptr);
}

} // namespace
} // namespace tarvo::test
