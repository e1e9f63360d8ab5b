// The register search window's rules over a register folder written in the test.
#include "cadastre/register/EnHled1.h"

#include "cadastre/register/DmEnDat.h"
#include "cadastre/register/tests/EnFolderFixture.h"
#include "display/DgData.h"
#include "display/DgData_DbList.h"
#include "platform/Db.h"
#include "platform/Path.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/testsupport/UserSqlBypass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tarvo {
namespace {

// Tests of this class work on the dm the fixture sets up. The statements run through RunEnSql and
// RunBonity leave their rows in dm.TbHl, so each check on Column or TbHl reads the result of the
// latest statement that ran.
class EnHled1Test : public test::TEnFolderTest {
protected:
    // Gives one column of the current result as text, in row order, so that text and number
    // columns compare the same way. Doubles are rounded to a whole number, halves away from zero
    // (1237.5 becomes "1238"), and a value of no listed type becomes "null". The name has to be a
    // column of the current result, since FindField gives -1 for one that is not there.
    std::vector<std::string> Column(const char* name) const {
        std::vector<std::string> v;
        const int32_t f = dm.TbHl.FindField(name);
        for (int32_t r = 0; r < dm.TbHl.RecordCount(); ++r) {
            const platform::TFieldValue& x = dm.TbHl.Value(r, f);
            v.push_back(std::holds_alternative<std::string>(x) ? std::get<std::string>(x)
                        : std::holds_alternative<double>(x)
                            ? std::to_string(std::llround(std::get<double>(x)))
                        : std::holds_alternative<int64_t>(x) ? std::to_string(std::get<int64_t>(x))
                        : std::holds_alternative<int32_t>(x) ? std::to_string(std::get<int32_t>(x))
                                                             : "null");
        }
        return v;
    }
};

// The three lists are each in their own order, so one index does not mean one territory: index 0
// holds Chroboly, 007 and 654205, while both Chroboly and 654205 look up to 9. Code that picks
// from one box has to go through the look-ups by name, ident or text, not through the index.
TEST_F(EnHled1Test, TerritoryBoxesOfferTerritoriesWithParcelFiles) {
    const TEnKuBoxes b = EnKuBoxes(dm);
    EXPECT_EQ(b.Names, (std::vector<std::string>{"Chroboly", "Záhoří u Chrobol"}))
        << "010 has no parcel file";
    EXPECT_EQ(b.PorCis, (std::vector<std::string>{"007", "009"}));
    EXPECT_EQ(b.Idents, (std::vector<std::string>{"654205", "693936"}));
    EXPECT_EQ(PorCisOfName(dm, "Chroboly"), 9) << "the municipality of that name is skipped";
    EXPECT_EQ(PorCisOfName(dm, "Záhoří u Chrobol"), 7);
    EXPECT_EQ(PorCisOfIdent(dm, "654205"), 9);
    // Blanks around the number are ignored, and text that is not wholly a number gives 0.
    EXPECT_EQ(PorCisOfText(" 9 "), 9);
    EXPECT_EQ(PorCisOfText("9a"), 0);
    EXPECT_TRUE(dm.DBKatal.FindKey(dm.DBKatal.MakeKey({"00000"})))
        << "the catalogue is back on its KATUZ index";
}

TEST_F(EnHled1Test, OwnersQueryForEachFilterAndSort) {
    // Filter 0 adds no condition, and sort 0 gives the same order as sort 1, by owner name.
    const std::vector<std::string> whole = OwnersQueryLines(dm, 0, 0);
    EXPECT_EQ(whole,
              (std::vector<std::string>{"SELECT", "  NAZEV,LVCIS,PARSKUP,PARCIS,PARPOD,VYMERA,DRUHPOZ",
                                        "FROM NYSUV007 as B,", "     NYSPA007 as A,", "     NYSOBORG as C",
                                        "WHERE ELLVCIS=LVCIS AND B.IDENT=C.IDENT AND B.UVCHAR=C.UVCHAR",
                                        "ORDER BY NAZEV,LVCIS,PARSKUP,PARCIS,PARPOD"}));
    struct Case {
        int filtr, sort;
        const char* filterLine; // "" none
        const char* order;
    } cases[] = {{1, 1, "AND DRUHPOZ=13", "NAZEV,LVCIS,PARSKUP,PARCIS,PARPOD"},
                 {2, 2, "AND DRUHPOZ<>13", "LVCIS,NAZEV,PARSKUP,PARCIS,PARPOD"},
                 {0, 3, "", "PARSKUP,PARCIS,PARPOD,LVCIS,NAZEV"}};
    for (const Case& c : cases) {
        std::vector<std::string> want = whole;
        want[1] = std::string("  ") + c.order + ",VYMERA,DRUHPOZ";
        want.back() = std::string("ORDER BY ") + c.order;
        if (*c.filterLine)
            want.insert(want.end() - 1, c.filterLine);
        EXPECT_EQ(OwnersQueryLines(dm, c.filtr, c.sort), want) << c.filtr << c.sort;
    }
    // The query runs over the folder: owners found, parcels of kind 13 only.
    ASSERT_TRUE(RunEnSql(dm, OwnersQueryLines(dm, 1, 3)));
    EXPECT_EQ(Column("PARCIS"), (std::vector<std::string>{"7"})) << "2 3/0 has no title deed";
    EXPECT_EQ(Column("NAZEV"), (std::vector<std::string>{"Obec#Chroboly"}));
    EXPECT_EQ(dm.TbHl.FindField("RecNo_"), -1) << "rows are numbered only by the parcel list";
    ASSERT_TRUE(RunEnSql(dm, OwnersQueryLines(dm, 0, 1)));
    EXPECT_EQ(Column("PARCIS").size(), 5u) << "every entry with a known owner";
    EXPECT_EQ(Column("NAZEV").front(), "Nová#Eva");
}

TEST_F(EnHled1Test, QueryTextRulesAndRefusedStatements) {
    std::vector<std::string> hidden;
    // One text holds each rule. Text after -- is dropped unless it stands in quotes, so '--' in
    // the WHERE survives. The names after HIDE: are collected in capitals, '::' becomes ':' even
    // within a quoted text, the block from _FQBMODEL to _FQBEND goes as a whole, and blank lines
    // and trailing spaces disappear.
    const std::vector<std::string> lines =
        PrepareSqlLines("SELECT PARCIS, '12::30' AS T -- HIDE: t, mapa\n  -- only a comment\n\n"
                        "/*_FQBMODEL\nmodel\n_FQBEND*/FROM NYSPA007 WHERE MAPA <> '--'  \nORDER BY PARCIS",
                        hidden);
    EXPECT_EQ(lines, (std::vector<std::string>{"SELECT PARCIS, '12:30' AS T",
                                               "FROM NYSPA007 WHERE MAPA <> '--'", "ORDER BY PARCIS"}));
    EXPECT_EQ(hidden, (std::vector<std::string>{"T", "MAPA"}));
    ASSERT_TRUE(RunEnSql(dm, lines));
    // The doubled colon reaches the result as a single one, in all five rows.
    EXPECT_EQ(Column("T"), std::vector<std::string>(5, "12:30"));
    EXPECT_EQ(Column("PARCIS"), (std::vector<std::string>{"3", "7", "12", "12", "12"}));

    // The window's first query names the table quoted.
    ASSERT_TRUE(RunEnSql(dm, PrepareSqlLines("SELECT * FROM " + platform::QuoteDbName(dm.PaTableName()), hidden)));
    EXPECT_EQ(dm.TbHl.RecordCount(), 5);
    // Text made up of comments and blanks leaves no lines at all, which is the empty input
    // RunEnSql answers with false below.
    EXPECT_TRUE(PrepareSqlLines("-- a\n   \n-- b", hidden).empty());
    EXPECT_FALSE(RunEnSql(dm, {})) << "nothing to run";
    EXPECT_EQ(dm.TbHl.RecordCount(), 5) << "the result stays";
    // A colon meant literally has to be doubled. A single one raises EConvertError while the lines
    // are being prepared, before a statement runs.
    EXPECT_THROW(PrepareSqlLines("SELECT * FROM NYSPA007 WHERE PARCIS = : 1", hidden),
                 platform::EConvertError);
    EXPECT_THROW(RunEnSql(dm, {"DELETE FROM NYSPA007"}), platform::EDbError);
    EXPECT_THROW(RunEnSql(dm, {"ATTACH 'x.sqlite' AS X"}), platform::EDbError);
    // The count comes from a table object opened anew on the file, so it shows what is stored on
    // disk and not what dm holds in memory.
    EXPECT_EQ(platform::TDbfTable(dm.DBpa.FileName).RecordCount(), 5u);
}

TEST_F(EnHled1Test, EveryWayOutOfReadingIsRefused) {
    const std::string file = dm.DBpa.FileName;
    // The file's bytes are kept as well as its record count, because a change of a value in place
    // would leave the count at 5.
    const std::string bytes = test::ReadTestFile(file);
    test::ExpectUserSqlBypassesRefused(
        "NYSPA007", platform::ExtractFileDir(file),
        [&](const std::string& text) {
            // The outcome is turned into text: empty when the statement ran, otherwise the reason
            // it did not, either "nothing ran" or the exception's message. Texts pass through
            // PrepareSqlLines first, so a refusal there counts as well.
            try {
                std::vector<std::string> hidden;
                return RunEnSql(dm, PrepareSqlLines(text, hidden)) ? std::string() : "nothing ran";
            } catch (const platform::Exception& e) {
                return std::string(e.what());
            }
        },
        [&] { return static_cast<int64_t>(platform::TDbfTable(file).RecordCount()); });
    EXPECT_EQ(test::ReadTestFile(file), bytes);
}

// The second argument of these calls picks the overview: 0 sums area and price per parcel, 1 lists
// entries without a price. The last two of RunBonity are the lowest and highest title deed number,
// both included.
TEST_F(EnHled1Test, SoilValuationOverviewSumsPricesPerParcel) {
    EXPECT_TRUE(BonityEnabled(dm, 0));
    ASSERT_TRUE(RunBonity(dm, 0, 10, 12));
    EXPECT_TRUE(ResultHasParcels(dm));
    // The sums as the statement joins them: every part of a parcel meets each of its valuation rows.
    std::map<std::string, double> price = {{"50100", 12.5}, {"50411", 3.1}};
    struct TBo {
        int cis, pod, vym;
        const char* bon;
    } bo[] = {
        {12, 345, 1000, "50100"}, {12, 345, 500, "50411"}, {12, 346, 99, "50100"}, {12, 345, 7, "99999"}};
    std::map<std::pair<int, int>, std::pair<double, double>> sums;
    // The expected sums are worked out from the same parcel rows the fixture's table is built
    // from. One part of 12/345 gives 1000 + 500 = 1500 of area and 1000 × 12.5 + 500 × 3.1 = 14050
    // of price; a second part in the deed range would add both again.
    for (const test::TEnParcelRow& p : test::EnParcels007())
        for (const TBo& b : bo)
            if (p.Lv >= 10 && p.Lv <= 12 && p.Cis == b.cis && p.Pod == b.pod && price.count(b.bon)) {
                sums[{b.cis, b.pod}].first += b.vym;
                sums[{b.cis, b.pod}].second += b.vym * price[b.bon];
            }
    std::vector<std::string> want;
    // The map runs by number and then subdivision, so the comparison checks the order of the
    // result rows too. Rounding is the same as in Column, so 99 × 12.5 = 1237.5 reads 1238 on both
    // sides.
    for (const auto& [k, v] : sums)
        want.push_back(std::to_string(k.first) + "/" + std::to_string(k.second) + " " +
                       std::to_string(std::llround(v.first)) + " " + std::to_string(std::llround(v.second)));
    std::vector<std::string> got;
    const std::vector<std::string> cis = Column("PARCIS"), pod = Column("PARPOD"), vym = Column("VYMERA"),
                                   cen = Column("CENABON"), lv = Column("CISLV");
    for (size_t i = 0; i < cis.size(); ++i)
        got.push_back(cis[i] + "/" + pod[i] + " " + vym[i] + " " + cen[i]);
    EXPECT_EQ(got, want);
    EXPECT_EQ(lv, (std::vector<std::string>{"10", "12"}));

    // Overview 1 gives a row for each entry, so deed 10 appears twice, and the result has no
    // CENABON column.
    ASSERT_TRUE(RunBonity(dm, 1, 10, 11));
    EXPECT_EQ(Column("LVCIS"), (std::vector<std::string>{"10", "10", "11"}));
    EXPECT_EQ(dm.TbHl.FindField("CENABON"), -1);

    // The price table is written again with its BONITA column alone, and a second TDmEn2 opens the
    // folder afresh. Overview 0 needs a price and is refused, with the reason in the hint.
    // Overview 1 shows no price and stays enabled, so its hint asks for the deed range instead.
    test::WriteEnTable(dm.EnPath() + "/bonceny.dbf", {{"BONITA", 'C', 5, 0}}, {{"50100"}});
    TDmEn2 without;
    without.SetEnPath(dm.EnPath());
    without.SetPorCis(7);
    EXPECT_FALSE(BonityEnabled(without, 0));
    EXPECT_EQ(BonityHint(without, 0), "Není přítomen soubor bonit.");
    EXPECT_FALSE(RunBonity(without, 0, 10, 12));
    EXPECT_TRUE(BonityEnabled(without, 1));
    EXPECT_EQ(BonityHint(without, 1).rfind("Zadejte rozmezí čísel LV", 0), 0u);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// A drawing that answers the link look-up with one element box and records what it was asked.
class TLinkedDrawing : public TGDSource {
public:
    TLinkedDrawing() : TGDSource("Qyd") {}
    // Answers each request with the same box, appended to sel, and keeps the arguments for the
    // test to compare. The first pair is the centre, 105 and 205, and the four numbers after it
    // are the box around it.
    bool GetMsLink(const TDbLinkRec& ID, int32_t, int32_t aKU, TDbSelRec1A& sel, int32_t dil) override {
        Asked = ID.DbLink4;
        KU = aKU;
        Dil = dil;
        sel.push_back({1, 0, 0, {105, 205}, {100, 200, 110, 210}});
        return true;
    }
    // The starting value -1 differs from each expected value, so a look-up that was never made
    // shows up even where 0 is expected, as for Dil.
    int64_t Asked = -1;
    int32_t KU = -1, Dil = -1;
};

TEST_F(EnHled1Test, ZobrazAsksTheDrawingForTheParcelsLink) {
    // Both the box and the area count. With a diagonal of 10, raising the area from 100 to 1600
    // raises the radius from 30 to 40, and with the area kept at 100 a diagonal of 100 gives 70.
    EXPECT_DOUBLE_EQ(EnViewRadius({0, 0, 6, 8}, 100), 30) << "a 10 m box with 100 m2";
    EXPECT_DOUBLE_EQ(EnViewRadius({0, 0, 60, 80}, 100), 70);
    EXPECT_DOUBLE_EQ(EnViewRadius({0, 0, 6, 8}, 1600), 40);

    dm.SetPorCis(7);
    // EnParcLink takes no parcel argument: it works from the record DBpa stands on, so the find
    // has to come first.
    ASSERT_TRUE(dm.DBpa.FindKey(dm.DBpa.MakeKey({"2", "3", "0", "0"})));
    EXPECT_EQ(EnParcLink(dm, true), 100003000) << "kind 2 of land kind 13 as kind 1 in an own drawing";
    // The link is group × 100000000 + number × 1000 + subdivision, so 2 3/0 gives 200003000. An
    // own drawing changes just the leading group digit.
    EXPECT_EQ(EnParcLink(dm, false), 200003000);

    TLinkedDrawing gds;
    TObjSelect o;
    ASSERT_TRUE(EnZobraz(dm, gds, true, o));
    EXPECT_EQ(gds.Asked, 100003000);
    EXPECT_EQ(gds.KU, 7);
    EXPECT_EQ(gds.Dil, 0);
    EXPECT_EQ(int64_t{o.Data.IDO4}, 100003000);
    EXPECT_EQ(o.Source, gds.GdsHandle());
    // The centre of the box the drawing returned becomes the first point of the selection.
    EXPECT_DOUBLE_EQ(o.Data.P[0].X, 105);
}

} // namespace
} // namespace tarvo
