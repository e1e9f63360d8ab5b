// The register links and the parcel database window's data over folders written in the test, with fake
// windows where a link drives one.
#include "cadastre/register/DbParc1.h"
#include "cadastre/register/DmEnDat.h"
#include "cadastre/register/EnLinks.h"
#include "cadastre/register/tests/EnFolderFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace tarvo {
namespace {

// A key is group × 100000000 + number × 1000 + subdivision, which leaves five digits for the
// number and three for the subdivision. Group 2, number 1230, subdivision 5 makes 201230005. The
// last two cases sit on either side of a group boundary: 99999999 is the highest key of group 0
// and 100000000 the lowest of group 1.
TEST(EnLinks, ParcelKeysSplitIntoGroupNumberAndSubdivision) {
    struct Case {
        int64_t key;
        int32_t skup, cis, pod;
    } cases[] = {{2LL * 100000000 + 1230 * 1000 + 5, 2, 1230, 5}, {100000000, 1, 0, 0}, {99999999, 0, 99999, 999}};
    for (const Case& c : cases) {
        const TEnParcelKey k = SplitParcelKey(c.key);
        EXPECT_EQ(std::tie(k.Skup, k.Cis, k.Pod), std::tie(c.skup, c.cis, c.pod)) << c.key;
        EXPECT_EQ(MakeParcelKey(c.skup, c.cis, c.pod), c.key);
    }
}

// A parcel window that records what the link asks of it.
class TFakeEnParc final : public TEnParcWindow {
public:
    void Show() override {}
    void Hide() override {}
    void RemoveFromOwner() override {}
    // The window deletes itself, so it has to come from new, as the factory in SetUp makes it, and
    // Parc must not be used once this has run.
    void Free() override { delete this; }
    void OnChangeParc(TDmEn2&) override { ++Changes; }
    // The two heights differ so that the sum tells which panels were counted: 200 + 90 = 290 with
    // the valuation panel, 200 without it.
    int32_t ParcelPanelHeight() const override { return 200; }
    int32_t BonPanelHeight() const override { return 90; }
    // Keeps just the latest call, so a check has to follow the territory change it is about.
    void SetBonPanel(bool visible, int32_t clientHeight) override {
        BonVisible = visible;
        ClientHeight = clientHeight;
    }
    int Changes = 0;
    bool BonVisible = false;
    int32_t ClientHeight = 0;
};

class EnLinksTest : public test::TEnFolderTest {
protected:
    // Points at the window the factory made last and does not own it.
    TFakeEnParc* Parc = nullptr;
    void SetUp() override {
        test::TEnFolderTest::SetUp();
        // The factory sits in a table of windows shared by the whole program and holds this
        // fixture's address. It must be in place before a link is built, since the link asks for
        // its window while it is being constructed.
        EnLinkWindows().NewEnParc = [this](TGdsDbLink*, TDmEn2&) { return Parc = new TFakeEnParc; };
    }
    void TearDown() override {
        // Clears the shared factories while the fixture still exists; a factory left behind would
        // write to Parc of a fixture that is gone.
        EnLinkWindows() = {};
        test::TEnFolderTest::TearDown();
    }
};

TEST_F(EnLinksTest, RegisterLinkFindsParcelsByKeyAndShowsValuationOnlyWithItsTable) {
    TDgnEnLink link(nullptr, 0, 1);
    ASSERT_NE(Parc, nullptr);
    EXPECT_EQ(link.DbForm(), Parc);
    // The folder is set first and the territory number after it. The number picks the table,
    // padded to three digits, so 7 gives NYSPA007, and decides whether the valuation panel is
    // shown.
    link.SetDbPath(Root.Path + "/okres");
    link.SetPorCis(7);
    EXPECT_EQ(link.GetPorCis(), 7);
    EXPECT_EQ(link.ActDb, Root.Path + "/okres");
    EXPECT_EQ(link.ActTable, "NYSPA007.DBF");
    EXPECT_TRUE(Parc->BonVisible);
    EXPECT_EQ(Parc->ClientHeight, 290) << "parcel and valuation panels";

    // The link now answers for entity 5 and for -1. Both the entity and the parcel have to match:
    // the same key under entity 3 is refused, and so is number 12/999 under the right entity.
    link.SetEntNum(5);
    const int64_t key = MakeParcelKey(2, 12, 345);
    EXPECT_TRUE(link.GotoDgnMsl({-1, key}, 0, 0)) << "entity -1 is any entity";
    // The area belongs to the parcel the last successful search stopped on, so the search has to
    // come before it.
    EXPECT_EQ(link.GetVymera(), 1500);
    EXPECT_TRUE(link.GotoDgnMsl({5, key}, 0, 0));
    EXPECT_FALSE(link.GotoDgnMsl({3, key}, 0, 0)) << "another entity";
    EXPECT_FALSE(link.GotoDgnMsl({5, MakeParcelKey(2, 12, 999)}, 0, 0));

    // The panel is decided anew at each territory change, so it disappears here although it was
    // shown for 007.
    link.SetPorCis(9);
    EXPECT_FALSE(Parc->BonVisible) << "009 has no valuation table";
    EXPECT_EQ(Parc->ClientHeight, 200);
}

// Being equal to the current entity is not enough for this link, as the number also has to be
// non-negative. That differs from the register link above, where -1 stands for any entity.
TEST_F(EnLinksTest, DrawingSetLinkRefusesNegativeEntitiesEvenWhenCurrent) {
    TVrgKnLink link(nullptr, 0, 1);
    link.SetEntNum(-1);
    EXPECT_FALSE(link.TestEntNum(-1));
    link.SetEntNum(3);
    EXPECT_TRUE(link.TestEntNum(3));
    EXPECT_FALSE(link.TestEntNum(4));
    EXPECT_EQ(link.DbSearch(), nullptr) << "no search window bound";
}

TEST_F(EnLinksTest, DefinitionPointsAreFoundInARectangleAndByMapAndLink) {
    // The table is written before the folder is handed to the link. Two points of map 7 lie inside
    // the rectangle searched below, and the point of map 9 is far outside it.
    test::WriteEnTable(Root.Path + "/okres/KnDefBo.DBF",
                       {{"MAPID", 'N', 5, 0}, {"MSLINK", 'N', 10, 0}, {"XDEF", 'N', 12, 2}, {"YDEF", 'N', 12, 2}},
                       {{"7", "200012005", "1000.25", "2000.50"},
                        {"7", "100007000", "1010.00", "2010.00"},
                        {"9", "200001000", "5000.00", "6000.00"}});
    TVrgKnLink link(nullptr, 0, 1);
    link.SetDbPath(Root.Path + "/okres");
    // Start gives false when no point lies in the rectangle, and there is then nothing to read.
    EXPECT_FALSE(link.StartHledXY({0, 0, 10, 10}));

    ASSERT_TRUE(link.StartHledXY({1000, 2000, 1020, 2020}));
    std::vector<std::tuple<int32_t, int64_t, double, double>> got;
    bool end = false;
    // A successful start already stands on the first point, so the loop reads before it moves on.
    // EndHledXY both steps to the next point and tells, by true, that none is left. The limit of 5
    // stops the test if the end is never reported.
    do {
        int32_t map = 0;
        int64_t msl = 0;
        TDPoint p;
        link.GetHledXY(map, msl, p);
        got.emplace_back(map, msl, p.X, p.Y);
        end = link.EndHledXY();
    } while (!end && got.size() < 5);
    EXPECT_TRUE(end);
    // Sorting keeps the test free of the order in which the points are found.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::tuple<int32_t, int64_t, double, double>>{{7, 100007000, 1010.0, 2010.0},
                                                                              {7, 200012005, 1000.25, 2000.5}}));

    TDbSelRec1A sel;
    // A point has no extent, so its window shrinks to the point itself: both X sides are 1000.25
    // and both Y sides 2000.5. Link 200012005 exists for map 7 alone, and the search for map 9
    // also empties the list that still held the earlier hit.
    ASSERT_TRUE(link.GetMsLink({0, 200012005}, 7, sel));
    ASSERT_EQ(sel.size(), 1u);
    EXPECT_EQ(sel[0].ObjID, -1);
    EXPECT_EQ(sel[0].Typ, 2);
    EXPECT_EQ(sel[0].flg, 0);
    EXPECT_DOUBLE_EQ(sel[0].Centr.X, 1000.25);
    EXPECT_DOUBLE_EQ(sel[0].Okno.X1, 1000.25);
    EXPECT_DOUBLE_EQ(sel[0].Okno.X2, 1000.25);
    EXPECT_DOUBLE_EQ(sel[0].Okno.Y1, 2000.5);
    EXPECT_DOUBLE_EQ(sel[0].Okno.Y2, 2000.5);
    EXPECT_FALSE(link.GetMsLink({0, 200012005}, 9, sel)) << "another set";
    EXPECT_TRUE(sel.empty());
}

TEST_F(EnLinksTest, WithoutDefinitionPointsNothingIsFound) {
    TVrgKnLink link(nullptr, 0, 1);
    link.SetDbPath(Root.Path + "/okres");
    TDbSelRec1A sel;
    // The rectangle is wide enough for any point of these tests, so the false answer comes from
    // the folder having no definition table.
    EXPECT_FALSE(link.StartHledXY({-1e9, -1e9, 1e9, 1e9}));
    EXPECT_FALSE(link.GetMsLink({0, 200012005}, 7, sel));
    EXPECT_TRUE(sel.empty());
}

// NYSPA tables: 007 with a numeric subdivision, 1234 with a character one and no KVALITA, ZDP or SK12.
class DbParc1Test : public test::TEnFolderTest {
protected:
    std::string Dir;
    void SetUp() override {
        test::TEnFolderTest::SetUp();
        Dir = Root.Dir("nyspa");
        std::vector<std::vector<std::string>> pa;
        // Table 007 gets the fixture's own parcel rows, so numbers checked below, such as 230 for
        // 1 7/0, come from EnParcels007.
        for (const test::TEnParcelRow& r : test::EnParcels007())
            pa.push_back(test::EnParcelValues(r));
        test::WriteEnTable(Dir + "/NYSPA007.dbf", test::EnParcelFields(), pa);
        test::WriteEnTable(Dir + "/NYSPA1234.dbf",
                           {{"PARSKUP", 'N', 1, 0}, {"PARCIS", 'N', 5, 0}, {"PARPOD", 'C', 3, 0}, {"VYMERA", 'N', 9, 0}},
                           {{"1", "55", "", "300"}, {"1", "55", "2", "40"}, {"2", "77", "", "120"}});
    }
};

TEST_F(DbParc1Test, SetNumbersNameTheirTables) {
    TNyspaLink link(nullptr, 0, 1);
    link.SetDbPath(Dir);
    // Set numbers are padded to three digits, so 7 becomes NYSPA007, and a longer one such as 1234
    // is used as it is. The prepared query names the table in quotes and without its extension.
    link.SetPorCis(7);
    EXPECT_EQ(link.Parc->TableName(), "NYSPA007.dbf");
    EXPECT_EQ(link.ActTable, "NYSPA007.dbf");
    EXPECT_EQ(link.Parc->EditorText, "SELECT * FROM \"NYSPA007\"");
    EXPECT_TRUE(link.GotoDgnMsl({-1, MakeParcelKey(1, 7, 0)}, 0, 0));
    EXPECT_EQ(link.GetVymera(), 230);
    link.SetPorCis(1234);
    EXPECT_EQ(link.Parc->TableName(), "NYSPA1234.dbf");
    // The key 100055002 carries the subdivision as the number 2, while this table stores the text
    // "2"; the search has to convert it to match.
    EXPECT_TRUE(link.GotoDgnMsl({-1, MakeParcelKey(1, 55, 2)}, 0, 0));
    EXPECT_EQ(link.GetVymera(), 40);
}

TEST_F(DbParc1Test, ACharacterSubdivisionZeroIsTheEmptyText) {
    TNyspaLink link(nullptr, 0, 1);
    link.SetDbPath(Dir);
    link.SetPorCis(1234);
    // Key 100055000 means parcel 55 without a subdivision. The character column holds a blank
    // there, so a search for the text "0" would miss the row with area 300.
    ASSERT_TRUE(link.GotoDgnMsl({-1, MakeParcelKey(1, 55, 0)}, 0, 0));
    EXPECT_EQ(link.GetVymera(), 300);
    EXPECT_FALSE(link.GotoDgnMsl({-1, MakeParcelKey(1, 55, 3)}, 0, 0));
    EXPECT_EQ(link.GetVymera(), -1) << "the first page is empty after a miss";
}

TEST_F(DbParc1Test, BuildingParcelsNotedAsLandAreFoundInGroupTwo) {
    TNyspaLink link(nullptr, 0, 1);
    link.SetDbPath(Dir);
    link.SetPorCis(1234);
    // Table 1234 holds number 77 in group 2 alone, although the request says group 1. With the
    // 0x1000 flag and without it the search ends on the row with area 120. The step goes one way:
    // number 55 exists in group 1, and asking for it in group 2 finds nothing.
    TCentrCisloX x;
    x.PSkN = 1;
    x.PCi = 77;
    x.CflagX = 0x1000;
    EXPECT_TRUE(link.Parc->GotoCentrCislo(x, 0, true, 0));
    EXPECT_EQ(link.GetVymera(), 120);
    x.CflagX = 0;
    EXPECT_TRUE(link.Parc->GotoCentrCislo(x, 0, true, 0)) << "group 1 retried as group 2";
    x.PSkN = 2;
    x.PCi = 55;
    EXPECT_FALSE(link.Parc->GotoCentrCislo(x, 0, true, 0)) << "group 2 is not retried";
    // Numbers above 65535: high byte × 65535 + low word.
    x.PSkN = 1;
    x.PCi_ = 1;
    x.PCi = 10;
    EXPECT_FALSE(link.Parc->GotoCentrCislo(x, 0, true, 0));
}

TEST_F(DbParc1Test, ParcelFactsGiveMinusOneForMissingColumns) {
    TNyspaLink link(nullptr, 0, 1);
    link.SetDbPath(Dir);
    // This stands for parcel 55 of group 1 without a subdivision, the row of table 1234 with area
    // 300. Table 007 has no such parcel, so the same index also serves as the miss further down.
    const TCentrIndex2 c55 = MakeCentrIndex2(0, 1, 0, 0, 0, 0, 55);
    struct Case {
        int32_t set;
        int32_t area, lv, kvalita, druh;
    } cases[] = {{1234, 300, -1, -1, -1}, {7, 0, 0, 0, 0}};
    link.SetPorCis(1234);
    TParTelInfo t;
    ASSERT_TRUE(link.Parc->GetParTel(&c55, t));
    // A column the table lacks gives -1, which keeps it apart from a stored 0, such as the quality
    // of 1 7/0 in table 007.
    EXPECT_EQ(std::tie(t.Vymera, t.LV, t.Kvalita, t.DruPoz), std::tie(cases[0].area, cases[0].lv, cases[0].kvalita, cases[0].druh));
    EXPECT_EQ(t.ID, -1);
    EXPECT_EQ(link.Parc->GetDbArea(&c55), 300);
    link.SetPorCis(7);
    const TCentrIndex2 c7 = MakeCentrIndex2(0, 1, 0, 0, 0, 0, 7);
    ASSERT_TRUE(link.Parc->GetParTel(&c7, t));
    EXPECT_EQ(std::tie(t.Vymera, t.LV, t.Kvalita, t.DruPoz, t.NemVyuz), std::make_tuple(230, 11, 0, 13, 400));
    // A miss resets the record, so the area reads 0 and not the 230 left from the find before it.
    EXPECT_FALSE(link.Parc->GetParTel(&c55, t));
    EXPECT_EQ(t.Vymera, 0);
    EXPECT_EQ(link.Parc->GetDbArea(&c55), 0);
}

TEST_F(DbParc1Test, AllParcelsAreListedInKeyOrder) {
    TNyspaLink link(nullptr, 0, 1);
    link.SetDbPath(Dir);
    link.SetPorCis(7);
    ASSERT_TRUE(link.SelWorkPar(false));
    std::vector<std::tuple<int, int, int, int, int32_t>> got;
    // SelWorkPar stands on the first parcel when it gives true, so the loop reads first, and
    // NextWorkPar gives false once the last one has been passed.
    do {
        TMemParQydRec r;
        ASSERT_TRUE(link.GetSelWorkPar(r));
        got.emplace_back(int(r.ccV.SK12), int(r.ccV.PC), int(r.ccV.POD), int(r.ccV.DIL), int32_t(r.ccV.Cflag4 & 0x3000));
    } while (link.NextWorkPar());
    ASSERT_EQ(got.size(), 5u);
    // The group comes before the number in the key: 1 7/0 is listed ahead of 2 3/0 although 3 is
    // smaller than 7.
    EXPECT_EQ(std::get<1>(got.front()), 7);
    EXPECT_EQ(std::get<4>(got[1]), 0x3000) << "2 3/0: land kind 13 without title deed";
    // The listing above works without these columns; this selection needs them, gives false and
    // leaves its query closed.
    EXPECT_FALSE(link.Parc->ParSel(false)) << "no ZDP and SK12 columns";
    EXPECT_FALSE(link.Parc->QParSel.Active());
}

// A parcel table whose key and sheet columns have the register's other names (KMENOVE_CI, PARLOM, LV), of
// the older form (PPOLVZ): its parcels listed in key order through the column map, each value by its
// column's name, the land use as stored and the form told; a row without a territory takes none.
TEST_F(DbParc1Test, AParcelTableUnderOtherColumnNamesIsListedThroughItsMap) {
    test::WriteEnTable(Dir + "/NYSPA008.dbf",
                       {{"KATUZE_KOD", 'N', 6, 0}, {"PARSKUP", 'N', 1, 0}, {"KMENOVE_CI", 'N', 5, 0},
                        {"PARLOM", 'N', 3, 0}, {"LV", 'N', 5, 0}, {"DRUHPOZ", 'N', 2, 0}, {"NEMVYUZ", 'N', 3, 0},
                        {"PPOLVZ", 'N', 6, 0}},
                       {{"693936", "2", "12", "4", "10", "2", "12", "1203"},
                        {"693936", "2", "3", "0", "0", "13", "0", "0"},
                        {"", "2", "5", "0", "7", "7", "0", "0"},
                        {"693936", "2", "12", "1", "11", "2", "13", "0"}});
    TNyspaLink link(nullptr, 0, 1);
    link.SetDbPath(Dir);
    link.SetPorCis(8);
    EXPECT_TRUE(link.StaraKultura());
    ASSERT_TRUE(link.SelWorkPar(false));
    std::vector<std::string> got;
    do {
        TMemParQydRec r;
        ASSERT_TRUE(link.GetSelWorkPar(r));
        got.push_back("ku" + std::to_string(r.ccV.KU) + " " + std::to_string(r.ccV.PC) + "/" +
                      std::to_string(r.ccV.POD) + " lv" + std::to_string(r.LV) + " d" +
                      std::to_string(r.DRUPOZ_KOD) + " u" + std::to_string(r.ZPVYPA_KOD) + " f" +
                      std::to_string(r.ccV.Cflag4 & 0x2000));
    } while (link.NextWorkPar());
    // The rows were written as 12/4, 3/0, 5/0, 12/1. The territory leads the key, so the row
    // without one comes first as ku0, followed by 3/0, 12/1 and 12/4 of 693936. The value 8192 is
    // the 0x2000 bit, set here for the parcel of kind 13 on deed 0.
    EXPECT_EQ(got, (std::vector<std::string>{"ku0 5/0 lv7 d7 u0 f0", "ku693936 3/0 lv0 d13 u0 f8192",
                                             "ku693936 12/1 lv11 d2 u13 f0", "ku693936 12/4 lv10 d2 u12 f0"}));
    link.SetPorCis(7);
    EXPECT_TRUE(link.StaraKultura()) << "the folder's own table has PPOLVZ too";
    link.SetPorCis(1234);
    // The answer follows the table now set: 1234 has no PPOLVZ column, so it turns false again
    // after two tables that have one.
    EXPECT_FALSE(link.StaraKultura());
}

} // namespace
} // namespace tarvo
