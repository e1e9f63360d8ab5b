// The parcel-number check's engine: the match of centroids with the database's parcels, the live updates
// and the query over a small work database.
#include "areas/TestKN1.h"

#include "foundation/DSysUtil_Compare.h" // CreateCompareObj
#include "foundation/tests/TestFolders.h"
#include "platform/Db.h"
#include "platform/Dbf.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

constexpr int32_t KU = 693936;

// A land parcel of the territory (series 2 unless given), as the database lists it.
TCentrIndex2 Parcela(int32_t pc, uint8_t sk12 = 2, int32_t flags = 0) {
    TCentrIndex2 c;
    c.ind = -1;
    c.ccN = MakeNParCis(flags, KU, 0, 0, 0, 0, pc, sk12);
    return c;
}
TCentrIndex2 Centroid(int32_t pc, int32_t ind, uint8_t sk12 = 2, int32_t flags = 0) {
    TCentrIndex2 c = Parcela(pc, sk12, flags);
    c.ind = ind;
    return c;
}
TTestKnRadek Radek(int32_t pc, int32_t lv = 7, int16_t sk12 = 2) {
    TTestKnRadek r;
    r.Katuze = KU, r.sk12 = sk12, r.parcis = pc, r.LVCIS = lv;
    return r;
}
TTestKnDatabaze Databaze(const std::vector<int32_t>& pcs) {
    TTestKnDatabaze d;
    for (int32_t pc : pcs) {
        d.Parcely.push_back(Parcela(pc));
        d.Radky.push_back(Radek(pc));
    }
    return d;
}
std::vector<int32_t> Prvky(const std::vector<TTestKnPolozka>& l) {
    std::vector<int32_t> out;
    for (const TTestKnPolozka& p : l)
        out.push_back(p.ElInd);
    return out;
}

class TestKN1Test : public ::testing::Test {
protected:
    void SetUp() override { CreateCompareObj(); }
};

// Two centroids of a number the database lacks: the first has no link, the second is a duplicate; deleting
// the first moves the second into the list without link.
TEST_F(TestKN1Test, ANumberMissingInTheDatabase) {
    TTestKnVysledek v;
    v.Nacti(Databaze({10}), {Centroid(10, 1), Centroid(55, 2), Centroid(55, 3)});
    EXPECT_EQ(Prvky(v.BezVazby), (std::vector<int32_t>{2}));
    EXPECT_EQ(Prvky(v.Duplicity), (std::vector<int32_t>{3}));
    EXPECT_TRUE(v.Volna().empty()) << "parcel 10 has its centroid";
    v.DeletePC(Centroid(55, 2), 1);
    EXPECT_EQ(Prvky(v.BezVazby), (std::vector<int32_t>{3}));
    EXPECT_TRUE(v.Duplicity.empty());
    // Stored again: its text is already without link, so it is the duplicate now.
    v.AppendPC(Centroid(55, 2), 2);
    EXPECT_EQ(Prvky(v.Duplicity), (std::vector<int32_t>{2}));
}

// Two centroids of a parcel held once: the row keeps the later one in index order, the second in sorted
// order is a duplicate; deleting both frees the number, storing one takes it again.
TEST_F(TestKN1Test, TwoCentroidsOfOneParcel) {
    TTestKnVysledek v;
    v.Nacti(Databaze({10, 11}), {Centroid(10, 4), Centroid(10, 9)});
    ASSERT_EQ(v.Tab.size(), 2u);
    EXPECT_EQ(v.Tab[0].ind, 9);
    EXPECT_TRUE(v.BezVazby.empty());
    EXPECT_EQ(Prvky(v.Duplicity), (std::vector<int32_t>{9}));
    EXPECT_EQ(v.Volna(), (std::vector<size_t>{1}));
    v.DeletePC(Centroid(10, 9), 1);
    EXPECT_TRUE(v.Duplicity.empty());
    v.DeletePC(Centroid(10, 4), 0);
    EXPECT_EQ(v.Volna(), (std::vector<size_t>{0, 1})) << "the number is free";
    v.AppendPC(Centroid(10, 12), 1);
    EXPECT_EQ(v.Tab[0].ind, 12);
    EXPECT_EQ(v.Volna(), (std::vector<size_t>{1}));
}

// A land parcel of land kind 13 that the drawing holds as a building parcel (0x1000) matches its row, also
// when it is deleted and restored while the check is open.
TEST_F(TestKN1Test, ABuildingSeriesCentroidOfLandKind13MatchesTheLandSeries) {
    TTestKnVysledek v;
    const TCentrIndex2 c = Centroid(10, 3, 1, 0x1000);
    v.Nacti(Databaze({10}), {c});
    EXPECT_EQ(v.Tab[0].ind, 3);
    EXPECT_TRUE(v.BezVazby.empty());
    EXPECT_TRUE(v.Duplicity.empty());
    v.DeletePC(c, 0);
    EXPECT_EQ(v.Tab[0].ind, -1) << "its number is free";
    v.AppendPC(c, 1);
    EXPECT_EQ(v.Tab[0].ind, 3);
    EXPECT_TRUE(v.BezVazby.empty()) << "not taken for a number without a database parcel";
    v.AppendPC(Centroid(10, 5, 1, 0x1000), 2);
    EXPECT_EQ(Prvky(v.Duplicity), (std::vector<int32_t>{5})) << "a second one is a duplicate of the row";
    v.DeletePC(Centroid(10, 5, 1, 0x1000), 1);
    EXPECT_TRUE(v.Duplicity.empty());
    EXPECT_EQ(v.Tab[0].ind, 3);
}

// The quick search: the row of the key or the last before it; the codes of the groups found.
TEST_F(TestKN1Test, TheQuickSearchFindsTheNearestRowBefore) {
    TTestKnVysledek v;
    TTestKnDatabaze d = Databaze({10, 20, 30});
    d.Nalezene.set(2);
    d.Nalezene.set(4);
    v.Nacti(d, {});
    const struct {
        double pc;
        size_t row;
    } cases[] = {{20, 1}, {25, 1}, {5, 0}, {99, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(v.NejblizsiRadek(KU, 0, 2, c.pc), c.row) << c.pc;
    EXPECT_EQ(v.ZdpNalezene(), (std::vector<std::string>{"0", "4"}));
    EXPECT_EQ(v.Sk12Nalezene(), (std::vector<std::string>{"1", "2"}));
}

// Parcels of groups that are not checked are not rows but still count when centroids are matched; the
// ownership-sheet view of a sheet no row has is empty.
TEST_F(TestKN1Test, UncheckedGroupsStillCountAsExisting) {
    TTestKnDatabaze d = Databaze({10});
    d.Parcely.push_back(Parcela(20, 1)); // a building parcel of an unchecked group
    TTestKnVysledek v;
    v.Nacti(d, {Centroid(20, 5, 1)});
    EXPECT_TRUE(v.BezVazby.empty());
    EXPECT_EQ(v.Tab.size(), 1u);
    EXPECT_EQ(v.NaLV(7), (std::vector<size_t>{0}));
    EXPECT_TRUE(v.NaLV(-123548).empty());
}

// The statement: no territory condition with all territories, bound parameters otherwise, the joins by the
// tables there; read over a small work database with the groups checked.
TEST_F(TestKN1Test, TheQueryReadsTheParcelsOfTheCheckedGroupsAndTerritories) {
    EXPECT_EQ(TestKnDotaz(false, false, 0).find(" in("), std::string::npos);
    EXPECT_NE(TestKnDotaz(true, true, 2).find("in(?,?)"), std::string::npos);
    EXPECT_NE(TestKnDotaz(true, false, 0).find("LEFT OUTER JOIN TEL"), std::string::npos);
    EXPECT_EQ(TestKnDotaz(true, false, 0).find("MAPLIS.ID"), std::string::npos);

    TTestDir dir;
    platform::TDbConnection db(dir.Path + "/w.sqlite", platform::TDbConnection::TOpen::Create);
    db.Exec("CREATE TABLE PAR (ID INTEGER, STAV_DAT INTEGER, KATUZE_KOD INTEGER, ZDPAZE_KOD INTEGER,"
            " DRUH_CISLOVANI_PAR INTEGER, KMENOVE_CISLO_PAR INTEGER, PODDELENI_CISLA_PAR INTEGER,"
            " DIL_PARCELY INTEGER, DRUPOZ_KOD INTEGER, VYMERA_PARCELY REAL, KATUZE_KOD_PUV INTEGER,"
            " TEL_ID INTEGER, MAPLIS_KOD INTEGER)");
    db.Exec("CREATE TABLE TEL (ID INTEGER, STAV_DAT INTEGER, CISLO_TEL INTEGER)");
    db.Exec("INSERT INTO TEL VALUES (1, 0, 321)");
    db.Exec("INSERT INTO PAR VALUES (1, 0, 693936, 0, 2, 15, NULL, NULL, 2, 120, NULL, 1, NULL),"
            " (2, 0, 693936, 0, 1, 7, 2, NULL, 13, 80, NULL, 1, NULL),"
            " (3, 0, 654205, 0, 2, 99, NULL, NULL, 2, 10, NULL, NULL, NULL),"
            " (4, -1, 693936, 0, 2, 16, NULL, NULL, 2, 10, NULL, 1, NULL)");
    TParcSkupiny land;
    land.set(2);
    const TTestKnDatabaze d = TestKnNacti(db, true, false, {693936}, land);
    EXPECT_EQ(d.Parcely.size(), 2u) << "both parcels of data state 0 in the territory";
    ASSERT_EQ(d.Radky.size(), 1u) << "the land parcel alone";
    EXPECT_EQ(d.Radky[0].parcis, 15);
    EXPECT_EQ(d.Radky[0].parpod, 0);
    EXPECT_EQ(d.Radky[0].LVCIS, 321);
    EXPECT_EQ(d.Radky[0].vymera, 120);
    EXPECT_EQ(d.Katuze, (std::vector<int32_t>{693936}));
    EXPECT_TRUE(d.Nalezene.test(2) && !d.Nalezene.test(1));
    EXPECT_EQ(TestKnNacti(db, true, false, {}, land).Katuze, (std::vector<int32_t>{654205, 693936}));
}

// The building-parcel check's merge: the KN rules by land kind, the PK and GP rules by the database's
// series, centroids without a parcel, and none past the last database parcel.
TEST_F(TestKN1Test, TheBuildingParcelCheckComparesTheSeries) {
    const auto db = [](int32_t pc, int32_t sk12, int32_t druh, int32_t zdp = 0) {
        TKul13Rec r;
        r.KU = KU, r.PC = pc, r.SK12 = sk12, r.DRUPOZ = druh, r.ZDP = zdp;
        return r;
    };
    const auto vykres = [](int32_t pc, int32_t sk12, int32_t ind, int32_t zdp = 0) {
        TKul13Rec r;
        r.KU = KU, r.PC = pc, r.SK12 = sk12, r.ElInd = ind, r.ZDP = zdp;
        return r;
    };
    const std::vector<TKul13Rec> parcely = {db(10, 2, 13),   db(11, 2, 2),    db(12, 1, 13),
                                            db(20, 1, 2, 4), db(20, 2, 2, 4), db(30, 1, 2, 4)};
    const struct {
        TKul13Rec Centroid;
        bool Pozem213;
        std::vector<TKul13Nalez> Nalezy;
    } cases[] = {
        {vykres(10, 1, 1), false, {}},         // land kind 13 drawn as a building parcel
        {vykres(10, 2, 2), false, {{'1', 2}}}, // drawn in the land series
        {vykres(11, 1, 3), false, {{'2', 3}}}, // another kind drawn as a building parcel
        {vykres(11, 1, 4), true, {}},          // the drawing keeps kind 13 in the land series
        {vykres(15, 2, 5), false, {{'D', 5}}}, // no such parcel
        {vykres(20, 2, 6, 4), false, {}},      // PK: the group holds both series
        {vykres(30, 2, 7, 4), false, {}},      // PK: the group's last record
        {vykres(99, 2, 8, 4), false, {}},      // past every database parcel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Centroid.ElInd);
        EXPECT_EQ(Kul13Porovnej(parcely, {c.Centroid}, c.Pozem213), c.Nalezy);
    }
    EXPECT_TRUE(Kul13Porovnej({}, {vykres(15, 2, 5)}, false).empty()) << "an empty database reports nothing";
    // Two centroids of a parcel held once are both paired with it.
    EXPECT_EQ(Kul13Porovnej(parcely, {vykres(10, 2, 1), vykres(10, 2, 2)}, false),
              (std::vector<TKul13Nalez>{{'1', 1}, {'1', 2}}));
}

// A dBASE parcel table of the given columns and rows (texts), in the folder.
void Tabulka(const std::string& file, const std::vector<platform::TDbfField>& pole,
             const std::vector<std::vector<std::string>>& radky) {
    platform::TDbfWriter w(pole, 0xC8);
    for (const auto& row : radky) {
        w.Append();
        for (size_t i = 0; i < row.size(); ++i)
            w.SetString(int32_t(i), row[i]);
    }
    w.SaveToFile(file);
}

// The link's dBASE table without a territory column: every row is of the drawing's territory, the groups
// come from PARSKUP, and only centroids of that territory give a row its centroid; the building-series
// correction waits for centroids of type 0. A table whose columns do not map is refused by name.
TEST_F(TestKN1Test, TheDbaseParcelTableOfTheLinkGivesTheParcels) {
    TTestDir dir;
    Tabulka(dir.Path + "/nyspa007.dbf",
            {{"PARSKUP", 'N', 2, 0},
             {"PARCIS", 'N', 5, 0},
             {"PARPOD", 'N', 3, 0},
             {"PARDIL", 'N', 1, 0},
             {"VYMERA", 'N', 9, 0},
             {"DRUHPOZ", 'N', 2, 0},
             {"LVCIS", 'N', 5, 0},
             {"MAPA", 'C', 8, 0}},
            {{"2", "10", "0", "0", "500", "2", "7", "5-7"},
             {"3", "12", "0", "0", "100", "2", "8", ""},
             {"1", "7", "0", "0", "230", "13", "9", "5-8"},
             {"57", "11", "0", "0", "1", "2", "99999", ""}, // no group
             {"2", "20", "0", "1", "90", "2", "7", ""}});   // a part of 20
    const TTestKnDbf t(dir.Path, "NYSPA007.DBF");
    EXPECT_EQ(TestKnKatuzeDbf(t, KU), (std::vector<int32_t>{KU}));
    TParcSkupiny pss;
    pss.set(1).set(2);
    TTestKnDatabaze d = TestKnNactiDbf(t, KU, 1, pss);
    EXPECT_EQ(d.Parcely.size(), 5u) << "every row counts for the match";
    ASSERT_EQ(d.Radky.size(), 3u);
    EXPECT_EQ(d.Radky[0].parcis, 7) << "in the order of the groups";
    EXPECT_EQ(d.Radky[0].sk12, 1);
    EXPECT_EQ(d.Radky[0].druhpoz, 13);
    EXPECT_EQ(d.Radky[1].mapa, "5-7");
    EXPECT_EQ(d.Radky[1].LVCIS, 7);
    EXPECT_EQ(d.Radky[1].vymera, 500);
    EXPECT_EQ(d.Nalezene, pss);
    EXPECT_EQ(d.Katuze, (std::vector<int32_t>{KU}));

    TTestKnVysledek v;
    TCentrIndex2 jinde = Centroid(10, 4);
    jinde.ccN = MakeNParCis(0, KU + 1, 0, 0, 0, 0, 10, 2);
    v.Nacti(d, {Centroid(10, 1), Centroid(7, 2, 1, 0x1000), Centroid(55, 3), jinde, Centroid(20, 5)});
    EXPECT_EQ(v.Tab[1].ind, 1);
    EXPECT_EQ(v.Tab[0].ind, 2) << "no series correction for centroids of another type";
    EXPECT_EQ(Prvky(v.BezVazby), (std::vector<int32_t>{3, 4}))
        << "another territory takes no row; the centroid of 20 has the database parcel of its part";
    d.Rada1000 = true;
    v.Nacti(d, {Centroid(7, 2, 1, 0x1000)});
    EXPECT_EQ(v.Tab[0].ind, -1) << "matched in the land series";
    EXPECT_EQ(Prvky(v.BezVazby), (std::vector<int32_t>{2}));

    Tabulka(dir.Path + "/spatna.dbf", {{"PARSKUP", 'N', 2, 0}, {"CISLO", 'N', 5, 0}}, {{"2", "10"}});
    try {
        TTestKnDbf spatna(dir.Path, "spatna.dbf");
        ADD_FAILURE() << "mapped";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Databaze spatna.dbf ma chybnou strukturu!");
    }
}

// With a territory column: its territories for the list, its values for the rows; the building-parcel
// check reads groups 1 and 2 only, the sub-number from its text.
TEST_F(TestKN1Test, TheDbaseParcelTableWithItsTerritories) {
    TTestDir dir;
    Tabulka(dir.Path + "/par.dbf",
            {{"KATUZE", 'N', 6, 0},
             {"PARSKUP", 'N', 2, 0},
             {"PARCIS", 'N', 20, 0},
             {"PARPOD", 'C', 5, 0},
             {"DRUHPOZ", 'N', 2, 0}},
            {{"693937", "2", "10", "1", "2"}, {"693936", "1", "7", "", "13"}, {"", "2", "3", "", "2"},
             {"693936", "3", "12", "", "2"}, {"693936", "2", "99999999999999999999", "99999", "2"}});
    const TTestKnDbf t(dir.Path, "par.dbf");
    EXPECT_EQ(TestKnKatuzeDbf(t, KU), (std::vector<int32_t>{KU, KU + 1})) << "a blank territory is the drawing's";
    TParcSkupiny vse;
    vse.set();
    const TTestKnDatabaze d = TestKnNactiDbf(t, KU, 0, vse);
    ASSERT_EQ(d.Radky.size(), 5u);
    EXPECT_EQ(d.Radky[4].Katuze, KU + 1);
    EXPECT_EQ(d.Radky[1].parcis, 0) << "a number beyond the range reads 0";
    EXPECT_EQ(d.Radky[1].parpod, 0);
    const std::vector<TKul13Rec> k = Kul13DatabazeDbf(t, KU);
    ASSERT_EQ(k.size(), 4u) << "no group 3";
    EXPECT_EQ(k[0].KU, KU + 1);
    EXPECT_EQ(k[0].POD, 1);
    EXPECT_EQ(k[0].SK12, 2);
    EXPECT_EQ(k[1].SK12, 1);
    EXPECT_EQ(k[1].DRUPOZ, 13);
    EXPECT_EQ(k[2].KU, KU) << "territory 0 is the drawing's";
}

} // namespace
} // namespace tarvo::test
