#include "transform/ListJTSK.h"

#include "foundation/SIGLIB_CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace tarvo {
namespace {

TEST(ListJTSKTest, NearestLevelWithTiesToTheSmallerDenominator) {
    struct TCase {
        int32_t Scale, Level;
    };
    for (const TCase& c : {TCase{1000, 1000},
                           {1500, 1000},
                           {3000, 2000},
                           {60000, 50000},
                           {300, 250},
                           {75, 50},
                           {10, 50},
                           {0, 50},
                           {-5, 50},
                           {3500, 2000},
                           {27500, 5000}})
        EXPECT_EQ(ListJTSKTyp(c.Scale), c.Level) << c.Scale;
}

TEST(ListJTSKTest, ExtentOfTheNearestLevel) {
    EXPECT_EQ(ListJTSKRozmer(1000), (TDPoint{500, 625}));
    EXPECT_EQ(ListJTSKRozmer(300), (TDPoint{125, 156.25}));
    EXPECT_EQ(ListJTSKRozmer(50000), (TDPoint{20000, 25000}));
    EXPECT_EQ(ListJTSKRozmer(40), (TDPoint{31.25, 39.0625}));
    EXPECT_EQ(ListJTSKLevel(0).Mer, 50000);
    EXPECT_EQ(ListJTSKLevel(7).Rozmer, (TDPoint{31.25, 39.0625}));
    EXPECT_EQ(ListJTSKLevel(99).Mer, 50);
}

// Points across the country with their sheets worked out by hand from the sheet rules: the base sheet from
// the grid of 20 x 25 km north-east corners, the 1:5000 sheet in it, then the quarters of the eighths u
// (from the east) and v (from the north) of the 1:5000 sheet.
TEST(ListJTSKTest, SheetsOfPointsAcrossTheCountry) {
    struct TCase {
        TDPoint P;
        TListKrovak1 L;
        const char* Nazev;
    };
    const TCase cases[] = {
        {{1043000, 743000}, {7, 6, 7, 1, 4, 2, 1}, "PRAHA 7-1/42"},
        {{1160000, 575000}, {13, 12, 0, 0, 2, 2, 2}, "BRNO 0-0/22"}, // the north-east corner itself
        {{1160500, 598000}, {13, 12, 9, 0, 2, 4, 1}, "BRNO 9-0/24"},
        {{1103000, 470000}, {18, 9, 8, 1, 4, 2, 2}, "OSTRAVA 8-1/42"},
        {{1165000, 745000}, {7, 12, 8, 2, 4, 2, 2}, "TŘEBOŇ 8-2/42"},
        {{1010000, 870000}, {2, 4, 8, 5, 2, 2, 2}, "SOKOLOV 8-5/22"},
        {{975000, 680000}, {9, 2, 2, 7, 4, 2, 2}, "LIBEREC 2-7/42"},
        {{1047900, 739900}, {7, 6, 5, 3, 3, 3, 3}, "PRAHA 5-3/33"}, // south-west in every halving
        {{1046600, 737900}, {7, 6, 5, 3, 2, 4, 1}, "PRAHA 5-3/24"}, // 5-3/241
        {{1046600, 739200}, {7, 6, 5, 3, 1, 4, 1}, "PRAHA 5-3/14"},
        {{1043000, 725000}, {7, 6, 0, 1, 4, 2, 2}, "PRAHA 0-1/42"},  // east edge: this sheet
        {{1043000, 750000}, {6, 6, 0, 1, 4, 2, 2}, "BEROUN 0-1/42"}, // west edge: the next one
        // Outside the named sheets the numbers are still computed, without a name.
        {{900000, 743000}, {7, uint16_t(-1), 7, 0, 2, 2, 1}, ""},
        {{1043000, 950000}, {uint16_t(-2), 6, 0, 1, 4, 2, 2}, ""},
    };
    for (const TCase& c : cases) {
        const TListKrovak1 l = XYToListJTSK(c.P);
        EXPECT_EQ(l, c.L) << c.P.X << " " << c.P.Y << ": " << l.ix50 << "/" << l.iy50 << " " << l.sl5 << "-"
                          << l.vr5 << "/" << l.l2 << l.l1 << l.l5;
        EXPECT_EQ(NazevListuBodu(c.P), c.Nazev) << c.P.X << " " << c.P.Y;
    }
}

TEST(ListJTSKTest, FarAwayPointsGiveNoNamedSheet) {
    for (const TDPoint p : {TDPoint{1e300, -1e300}, TDPoint{-1e12, 5e11}, TDPoint{0, 0}}) {
        EXPECT_EQ(NazevListuBodu(p), "") << p.X << " " << p.Y;
        EXPECT_TRUE(KodyListuBodu(p).empty()) << p.X << " " << p.Y;
    }
}

// The cadastre's names of a point's sheet: the 1:1000 sheet, then the 1:2000 one, by abbreviation.
TEST(ListJTSKTest, TheCadastresSheetNamesOfAPoint) {
    struct TCase {
        TDPoint P;
        std::vector<std::string> Kody;
    };
    for (const TCase& c : {TCase{{1046600, 737900}, {"PRAH,5-3/24", "PRAH,5-3/2"}},
                           {{1043000, 750000}, {"BERO,0-1/42", "BERO,0-1/4"}},
                           {{900000, 743000}, {}}})
        EXPECT_EQ(KodyListuBodu(c.P), c.Kody) << c.P.X << " " << c.P.Y;
}

TEST(ListJTSKTest, BaseSheetTable) {
    static_assert(sizeof(TListKrovak1) == 16 && sizeof(TListSM5Rec) == 32);
    int32_t last = -1;
    std::set<std::string> abbreviations;
    for (int32_t i = 0; i < ListSM5Count; ++i) {
        const TListSM5Rec r = ListJTSKParam(i);
        const int32_t key = r.ix50 * 256 + r.iy50;
        EXPECT_GT(key, last) << "row " << i;
        last = key;
        EXPECT_TRUE(abbreviations.insert(r.Zkratka.Str()).second) << r.Zkratka.Str();
        // The search finds every row by its key.
        EXPECT_EQ(NajdiListSM5(r.iy50, r.ix50).Jmeno, r.Jmeno) << "row " << i;
    }
    EXPECT_EQ(ListJTSKParam(ListSM5Count).Jmeno.Len, 0);
    EXPECT_EQ(ListJTSKParam(-1).Jmeno.Len, 0);

    struct TCase {
        uint16_t iy50, ix50;
        const char* Zkratka;
        const char* Jmeno;
    };
    for (const TCase& c : {TCase{7, 0, "LOBE", "LOBENDAVA"},
                           {7, 6, "PRAH", "PRAHA"},
                           {1, 3, "HRAS", "HRANICE"},
                           {16, 10, "HRAN", "HRANICE"},
                           {13, 6, "ROKY", "ROKYTNICE V ORL. HORÁCH"},
                           {14, 15, "KUTY", "KŮTY"},
                           {12, 1, "", ""},
                           {8, 0, "FUKO", "FUKOV"},
                           {0, 0, "", ""},
                           {7, 256, "", ""},
                           {263, 0, "", ""} /* would fold onto 1/7 */}) {
        const TListSM5Rec r = NajdiListSM5(c.iy50, c.ix50);
        EXPECT_EQ(JmenoListuSM5(c.iy50, c.ix50), c.Jmeno) << c.ix50 << "/" << c.iy50;
        if (*c.Jmeno) {
            EXPECT_EQ(r.Zkratka.Str(), c.Zkratka);
            // The row holds the name in Windows-1250.
            EXPECT_EQ(r.Jmeno.Str(), Utf8ToCodePageEx(TCodePage::Cp1250, c.Jmeno, '?'));
            EXPECT_EQ(r.iy50, c.iy50);
            EXPECT_EQ(r.ix50, c.ix50);
        } else {
            EXPECT_EQ(r.Jmeno.Len, 0);
            EXPECT_EQ(r.iy50 + r.ix50, 0);
        }
    }
}

TEST(ListJTSKTest, SheetListInTableOrder) {
    const std::vector<TListSM5Item> list = SeznamListuSM5();
    ASSERT_EQ(list.size(), size_t(ListSM5Count));
    EXPECT_EQ(list.front().Jmeno, "LOBENDAVA");
    EXPECT_EQ(list[2].Jmeno, "RÁJEC");
    EXPECT_EQ(list.back().Jmeno, "KŮTY");
    for (int32_t i = 0; i < ListSM5Count; ++i)
        EXPECT_EQ(list[size_t(i)].Row, i);
    // Two base sheets share a name.
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(), [](const TListSM5Item& e) { return e.Jmeno == "HRANICE"; }),
        2);
    // By name every row once, the two of a name in table order.
    const std::vector<TListSM5Item> byName = SeznamListuSM5PodleJmena();
    ASSERT_EQ(byName.size(), list.size());
    EXPECT_TRUE(std::ranges::is_sorted(byName, {}, &TListSM5Item::Jmeno));
    std::set<int32_t> rows;
    for (const TListSM5Item& e : byName)
        rows.insert(e.Row);
    EXPECT_EQ(rows.size(), list.size());
    const auto hranice = std::ranges::find(byName, std::string("HRANICE"), &TListSM5Item::Jmeno);
    ASSERT_NE(hranice, byName.end());
    EXPECT_LT(hranice->Row, std::next(hranice)->Row);
}

TEST(ListJTSKTest, NorthEastCornerOfTheBaseSheet) {
    struct TCase {
        uint16_t iy50, ix50;
        TDPoint Roh;
    };
    for (const TCase& c : {TCase{7, 6, {1040000, 725000}},
                           {13, 12, {1160000, 575000}},
                           {0, 0, {920000, 900000}},
                           {36, 15, {1220000, 0}},
                           {7, 0, {920000, 725000}}}) {
        TListKrovak1 l;
        l.iy50 = c.iy50;
        l.ix50 = c.ix50;
        l.sl5 = 9; // the smaller sheets do not move the corner
        l.l2 = 4;
        EXPECT_EQ(RohListu50(l), c.Roh) << c.ix50 << "/" << c.iy50;
        // The corner lies in its own base sheet.
        const TListKrovak1 back = XYToListJTSK(c.Roh);
        EXPECT_EQ(back.iy50, c.iy50);
        EXPECT_EQ(back.ix50, c.ix50);
    }
}

// The sheets of PRAHA 5-3/241 at every scale: the corners north-west, north-east, south-east, south-west,
// each sheet holding the point it was found for, and its designation.
TEST(ListJTSKTest, CornersAndDesignationOfTheSheetAtEachScale) {
    const TListKrovak1 l = XYToListJTSK({1046600, 737900});
    struct TCase {
        int32_t Mer;
        TDRect Box; // X1, Y1, X2, Y2
        const char* Nazev;
    };
    const TCase cases[] = {
        {50000, {1040000, 725000, 1060000, 750000}, "PRAHA"},
        {5000, {1046000, 737500, 1048000, 740000}, "PRAHA 5-3"},
        {2000, {1046000, 737500, 1047000, 738750}, "PRAHA 5-3/2"},
        {1000, {1046500, 737500, 1047000, 738125}, "PRAHA 5-3/24"},
        {500, {1046500, 737812.5, 1046750, 738125}, "PRAHA 5-3/241"},
        {250, {1046500, 737812.5, 1046750, 738125}, "PRAHA 5-3/241"}, // finer scales stay at 1:500
        {3000, {1046000, 737500, 1047000, 738750}, "PRAHA 5-3/2"},    // compared as it is, named as snapped
    };
    for (const TCase& c : cases) {
        const std::array<TDPoint, 4> r = RohyListuSM5(l, c.Mer);
        const std::array<TDPoint, 4> expected = {TDPoint{c.Box.X1, c.Box.Y2}, TDPoint{c.Box.X1, c.Box.Y1},
                                                 TDPoint{c.Box.X2, c.Box.Y1}, TDPoint{c.Box.X2, c.Box.Y2}};
        EXPECT_EQ(r, expected) << c.Mer;
        EXPECT_EQ(NazevListuSM5(l, c.Mer), c.Nazev) << c.Mer;
    }
    EXPECT_EQ(NazevListuSM5(XYToListJTSK({900000, 743000}), 1000), "") << "outside the named base sheets";
}

// The base sheet with the point 1154875, 596100: its right-top corner is X 1140000, Y 575000.
constexpr uint16_t Iy50 = 13, Ix50 = 11;

TEST(ListJTSKTest, DesignationGivesScaleSheetAndSize) {
    struct Case {
        const char* text;
        int32_t scale;
        double lhx, lhy, dxl, dyl;
        const char* size;
    };
    const Case cases[] = {
        // Column 3 west, row 5 south; quarter 2 stays in the north-east, then quarter 1 goes west.
        {"3-5\\21", 1000, 1150000, 583125, 500, 625, "625 x 500 mm : 625 x 500 m"},
        {" 3-5\\21 ", 1000, 1150000, 583125, 500, 625, "625 x 500 mm : 625 x 500 m"},
        {"3-5\\21_", 1000, 1150000, 583125, 500, 625, "625 x 500 mm : 625 x 500 m"}, // the mask's blank
        {"3-5\\", 5000, 1150000, 582500, 2000, 2500, "500 x 400 mm : 2500 x 2000 m"},
        {"3-5", 5000, 1150000, 582500, 2000, 2500, "500 x 400 mm : 2500 x 2000 m"},
        {"3-5\\4", 2000, 1151000, 582500, 1000, 1250, "625 x 500 mm : 1250 x 1000 m"},
        // 3 south-west, then 4 and 4 south-east.
        {"3-5\\344", 500, 1151750, 583750, 250, 312.5, "625 x 500 mm : 312.5 x 250.0 m"},
        // Not a sheet of the base sheet: the whole base sheet.
        {"x-5\\21", 50000, 1140000, 575000, 20000, 25000, "500 x 400 mm : 25000 x 20000 m"},
        {"_-5\\21", 50000, 1140000, 575000, 20000, 25000, "500 x 400 mm : 25000 x 20000 m"},
        {"3-\\21", 50000, 1140000, 575000, 20000, 25000, "500 x 400 mm : 25000 x 20000 m"},
        {"+3-5\\21", 50000, 1140000, 575000, 20000, 25000, "500 x 400 mm : 25000 x 20000 m"},
        {"65535-5\\2", 2000, 1150000, 164412500, 1000, 1250, "625 x 500 mm : 1250 x 1000 m"}, // 16 bits
        {"65536-5\\2", 50000, 1140000, 575000, 20000, 25000, "500 x 400 mm : 25000 x 20000 m"},
        {"70000-5\\2", 50000, 1140000, 575000, 20000, 25000, "500 x 400 mm : 25000 x 20000 m"},
        {"", 50000, 1140000, 575000, 20000, 25000, "500 x 400 mm : 25000 x 20000 m"},
    };
    for (const auto& c : cases) {
        const TMapSheet s = EvalDesignation(c.text, Iy50, Ix50);
        EXPECT_EQ(s.Scale, c.scale) << c.text;
        EXPECT_DOUBLE_EQ(s.LHX, c.lhx) << c.text;
        EXPECT_DOUBLE_EQ(s.LHY, c.lhy) << c.text;
        EXPECT_DOUBLE_EQ(s.dXl, c.dxl) << c.text;
        EXPECT_DOUBLE_EQ(s.dYl, c.dyl) << c.text;
        EXPECT_EQ(SheetSizeText(s), c.size) << c.text;
    }
    const TMapSheet s = EvalDesignation("3-5\\21", Iy50, Ix50);
    EXPECT_DOUBLE_EQ(s.Y5000, 582500);
    EXPECT_DOUBLE_EQ(s.X5000, 1150000);
    EXPECT_DOUBLE_EQ(s.Center().X, 1150250);
    EXPECT_DOUBLE_EQ(s.Center().Y, 583437.5);
    const TSheetDesignation d = SplitDesignation("3-5\\2_");
    EXPECT_EQ(d.Col + "|" + d.Row + "|" + d.Quarters, "3|5|2");
}

// The designation written for a point names the sheet that holds it, at every scale.
TEST(ListJTSKTest, DesignationOfPointNamesItsSheet) {
    const TDPoint points[] = {{1154875, 596100}, {1042310.4, 742077.7}, {1149999.9, 582500.1}};
    for (const TDPoint& p : points)
        for (const int32_t scale : {500, 1000, 2000, 5000}) {
            const TListKrovak1 l = XYToListJTSK(p);
            const std::string text = DesignationText(l, scale);
            const TMapSheet s = EvalDesignation(text, l.iy50, l.ix50);
            EXPECT_EQ(s.Scale, scale) << text;
            EXPECT_LE(s.LHX, p.X) << text;
            EXPECT_LT(p.X, s.LHX + s.dXl) << text;
            EXPECT_LE(s.LHY, p.Y) << text;
            EXPECT_LT(p.Y, s.LHY + s.dYl) << text;
        }
    const TListKrovak1 l = XYToListJTSK({1150250, 583437.5});
    EXPECT_EQ(DesignationText(l, 1000), "3-5\\21");
    EXPECT_EQ(DesignationText(l, 5000), "3-5\\");
    EXPECT_EQ(DesignationText(l, 50000), "");
    EXPECT_EQ(QuarterDigits(500), 3);
    EXPECT_EQ(QuarterDigits(5000), 0);
    EXPECT_EQ(QuarterDigits(50000), -1);
}

// The field as it is shown, with the mask's blanks.
TEST(ListJTSKTest, QuarterKeys) {
    struct Case {
        const char* shown;
        int32_t pos;
        char key;
        bool taken;
    };
    const Case cases[] = {
        {"3-5\\___", 4, '5', false}, {"3-5\\___", 4, '0', false},
        {"3-5\\___", 4, '1', true},  {"3-5\\2__", 5, '5', false},
        {"3-5\\2__", 5, '1', true},  {"3-5\\21_", 6, '4', true},
        {"3-5\\_1_", 5, '1', false}, // no first quarter digit
        {"3-5\\7__", 5, '1', false}, {"3-5\\27_", 6, '1', false},
        {"3-5\\___", 3, '5', false}, // on the "\": the digit goes to the first quarter
        {"3-5\\___", 3, '2', true},  {"_-5\\___", 0, '9', true},
        {"3-_\\___", 1, '0', true}, // on the "-": the row, any digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuarterKeyAccepted(c.shown, c.pos, c.key), c.taken)
            << c.shown << " " << c.pos << " " << c.key;
}

} // namespace
} // namespace tarvo
