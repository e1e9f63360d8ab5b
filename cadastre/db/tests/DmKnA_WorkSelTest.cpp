/*
 * Tests the work selections of the data module against two yardsticks: row counts from plain SQL
 * over the outside sample, and exact records from small databases built in code. A selection
 * returns whether it found rows and leaves its query on the first one. A getter then fills a
 * record from the current row and returns false past the end, so the loops here advance the query
 * themselves. Parcel lists share PaQuery and the checks share Qwork, so each result has to be read
 * before the next selection on the same query.
 */
#include "cadastre/db/DmKnA.h"

#include "KnTestDb.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using tarvo::test::TBuiltDb;

namespace {

TEST(DmKnAWorkSel, SelectionCountsOnTheSample) {
    if (tarvo::test::ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    TDmKnAdo dm;
    dm.OpenDb(tarvo::test::ExportVseDb());
    // A connection of its own, read-only, keeps the expected counts independent of the queries the
    // data module has open.
    platform::TDbConnection db(tarvo::test::ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    // The statement is wrapped as a subquery, so DISTINCT and joins are counted as the rows they
    // yield. COUNT gives a row even for an empty result (0), so -1 can only mean that the step
    // itself brought none.
    const auto count = [&](const std::string& sql) {
        platform::TDbStatement s = db.Prepare("SELECT COUNT(*) FROM (" + sql + ")");
        return s.Step() ? static_cast<int32_t>(s.ColumnInt64(0)) : -1;
    };
    // Both ID and STAV_DAT have to match, because one ID may exist in the present and in the old
    // state. With the ID alone, a parcel whose deed is stored in both states would be counted
    // twice.
    const std::string tel = "PAR P JOIN TEL T ON P.TEL_ID = T.ID AND P.STAV_DAT = T.STAV_DAT";
    struct TCase {
        const char* name;
        std::function<bool()> select;
        // A reference, because the query gets its rows only when select runs, after this table has
        // been built.
        platform::TDbQuery& query;
        std::string own;
    } cases[] = {
        {"SelWorkPar", [&] { return dm.SelWorkPar(true); }, dm.PaQuery,
         "SELECT * FROM PAR WHERE STAV_DAT < 1 AND PRIZNAK_KONTEXTU IN (2, 3)"},
        {"SelWorkSoupisPar", [&] { return dm.SelWorkSoupisPar(false); }, dm.PaQuery,
         "SELECT * FROM " + tel + " WHERE P.STAV_DAT < 1"},
        {"SelWorkSoupisPar all", [&] { return dm.SelWorkSoupisPar(true); }, dm.PaQuery,
         "SELECT * FROM " + tel},
        {"SelWorkSoupisPar_NeLvBud", [&] { return dm.SelWorkSoupisPar_NeLvBud(); }, dm.PaQuery,
         "SELECT * FROM PAR P JOIN BUD B ON P.BUD_ID = B.ID AND P.STAV_DAT = B.STAV_DAT JOIN TEL T ON "
         "B.TEL_ID = T.ID AND B.STAV_DAT = T.STAV_DAT WHERE P.STAV_DAT < 1 AND P.TEL_ID IS NULL"},
        {"SelWorkSrovSest_LV", [&] { return dm.SelWorkSrovSest_LV(); }, dm.PaQuery,
         "SELECT * FROM " + tel + " WHERE P.STAV_DAT < 1"},
        {"SelWorkSrovSest_LV0", [&] { return dm.SelWorkSrovSest_LV0(); }, dm.PaQuery,
         "SELECT * FROM PAR WHERE STAV_DAT < 1 AND TEL_ID IS NULL"},
        {"SelWorkPar_OP", [&] { return dm.SelWorkPar_OP(); }, dm.PaQuery,
         "SELECT * FROM PAR P JOIN OP O ON P.ID = O.PAR_ID AND P.STAV_DAT = O.STAV_DAT WHERE P.STAV_DAT < 1 "
         "AND O.OPAR_TYPE = 'PC'"},
        {"SelTestParCis", [&] { return dm.SelTestParCis(); }, dm.Qwork,
         "SELECT DISTINCT ID, STAV_DAT, PRIZNAK_KONTEXTU FROM PAR WHERE RIZENI_ID_ZANIKU IS NULL"},
        {"SelTestParCisJineKU", [&] { return dm.SelTestParCisJineKU(); }, dm.Qwork,
         "SELECT * FROM PAR WHERE RIZENI_ID_ZANIKU IS NULL AND ZDPAZE_KOD IS NOT NULL AND KATUZE_KOD_PUV IS "
         "NOT "
         "NULL"},
        {"SelMajiDily", [&] { return dm.SelMajiDily(0); }, dm.Qwork,
         "SELECT * FROM PAR WHERE ID IN (SELECT PAR_ID FROM PAR WHERE STAV_DAT < 1) OR PAR_ID IN (SELECT "
         "PAR_ID "
         "FROM PAR WHERE STAV_DAT < 1)"},
        {"SelPolohaJinyPuvod", [&] { return dm.SelPolohaJinyPuvod(); }, dm.Qwork,
         "SELECT * FROM SPOL WHERE KATUZE_KOD IS NOT NULL AND (KATUZE_KOD <> KATUZE_KOD_MER OR CISLO_ZPMZ <> "
         "CISLO_ZPMZ_MER)"},
    };
    for (TCase& c : cases) {
        const int32_t own = count(c.own);
        // The selection has to run before the record count below is read: several cases share one
        // query, which until then holds the rows of the case before.
        EXPECT_EQ(c.select(), own > 0) << c.name;
        // A query that is not open counts as zero rows, so a selection that finds nothing may
        // leave it closed.
        EXPECT_EQ(c.query.Active() ? c.query.RecordCount() : 0, own) << c.name;
    }
    // The cases above left PaQuery with the rows of another selection, so the parcels are selected
    // anew.
    ASSERT_TRUE(dm.SelWorkPar(true));
    TMemParQydRec r;
    int32_t withSheet = 0;
    for (; dm.GetSelWorkPar(r); dm.PaQuery.Next())
        withSheet += r.LV > 0 ? 1 : 0;
    // The selection also returns parcels without a deed, and their LV is not positive. The number
    // of positive ones therefore has to equal the inner join with TEL.
    EXPECT_EQ(withSheet,
              count("SELECT * FROM " + tel + " WHERE P.STAV_DAT < 1 AND P.PRIZNAK_KONTEXTU IN (2, 3)"));
}

// Parcel 1 has a title deed, 2 none and lies under building 20 with one, 3 is new, 4 is of the old
// state with its title deed of the old state.
const char* const WorkDb =
    "ALTER TABLE PAR ADD COLUMN RIZENI_ID_ZANIKU BIGINT;"
    "CREATE TABLE TEL (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_TEL INTEGER);"
    "CREATE TABLE BUD (ID BIGINT, STAV_DAT SMALLINT, TEL_ID BIGINT);"
    "INSERT INTO TEL VALUES (10, 0, 100, 7), (11, 0, 100, 8), (10, 1, 100, 6);"
    "INSERT INTO BUD VALUES (20, 0, 11);"
    "INSERT INTO PAR (ID, STAV_DAT, PRIZNAK_KONTEXTU, KATUZE_KOD, DRUH_CISLOVANI_PAR, KMENOVE_CISLO_PAR, "
    "DRUPOZ_KOD, TEL_ID, BUD_ID) VALUES (1, 0, 2, 100, 2, 12, 2, 10, NULL), (2, 0, 2, 100, 2, 13, 13, NULL, "
    "20),"
    "(3, 0, 3, 100, 2, 14, 2, 10, NULL), (4, 1, 2, 100, 2, 15, 2, 10, NULL);";

TEST(DmKnAWorkSel, RecordsAndFlags) {
    // KnPar goes first, since WorkDb begins by altering the PAR table that KnPar creates.
    TBuiltDb db(std::string(tarvo::test::KnPar) + WorkDb);
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    TMemParQydRec r;

    // Without getLV both sheet numbers stay at -1. With it, parcel 1 gets 7 from deed 10 and BudLV
    // 0, while parcel 2 keeps LV -1 and gets BudLV 8 by way of building 20 and deed 11. The flag
    // for a missing deed is the same both ways.
    for (const bool getLV : {false, true}) {
        ASSERT_TRUE(dm.SelWorkPar(getLV));
        std::vector<std::tuple<int64_t, int32_t, int32_t, bool>> got;
        for (; dm.GetSelWorkPar(r); dm.PaQuery.Next())
            got.emplace_back(int64_t{r.ID_PAR}, int32_t{r.LV}, int32_t{r.BudLV},
                             (r.ccV.Cflag4 & pfNoTitleDeed) != 0);
        const std::vector<std::tuple<int64_t, int32_t, int32_t, bool>> expected =
            getLV ? decltype(got){{1, 7, 0, false}, {2, -1, 8, true}, {3, 7, 0, false}}
                  : decltype(got){{1, -1, -1, false}, {2, -1, -1, true}, {3, -1, -1, false}};
        EXPECT_EQ(got, expected) << getLV;
    }
    ASSERT_TRUE(dm.SelWorkPar(true));
    // Moves from parcel 1 to parcel 2, the one with DRUPOZ_KOD 13, which is expected to carry
    // cf_Sk1To2.
    dm.PaQuery.Next();
    ASSERT_TRUE(dm.GetSelWorkPar(r));
    EXPECT_TRUE(r.ccV.Cflag4 & cf_Sk1To2);

    // With true both states are listed, so parcel 4 appears with pfOldState. Parcel 2 is absent
    // because it has no deed of its own to join.
    ASSERT_TRUE(dm.SelWorkSoupisPar(true));
    std::vector<std::pair<int64_t, bool>> states;
    for (; dm.GetSelWorkSoupisPar(r); dm.PaQuery.Next())
        states.emplace_back(int64_t{r.ID_PAR}, (r.ccV.Cflag4 & pfOldState) != 0);
    EXPECT_EQ(states, (std::vector<std::pair<int64_t, bool>>{{1, false}, {3, false}, {4, true}}));
    ASSERT_TRUE(dm.SelWorkSoupisPar_NeLvBud());
    ASSERT_TRUE(dm.GetSelWorkSoupisPar(r));
    // Here LV is 0 for the parcel without its own deed, where SelWorkPar gives -1 for the same
    // parcel.
    EXPECT_EQ(std::make_tuple(int64_t{r.ID_PAR}, int64_t{r.BUD_TEL}, int32_t{r.BudLV}, int32_t{r.LV}),
              std::make_tuple(int64_t{2}, int64_t{11}, 8, 0));

    TMemSrovSestRec s;
    ASSERT_TRUE(dm.SelWorkSrovSest_LV0());
    ASSERT_TRUE(dm.GetSelWorkSrovSest_LV(s));
    EXPECT_EQ(std::make_tuple(int64_t{s.ID_PAR}, int32_t{s.LV}, int32_t{s.DRUPOZ_KOD}),
              std::make_tuple(int64_t{2}, 0, 13));

    ASSERT_TRUE(dm.SelTestParCis());
    std::vector<std::pair<int64_t, int32_t>> flags;
    TCentrIndexVfk c;
    for (; dm.GetSelTestParCis(c); dm.Qwork.Next())
        flags.emplace_back(int64_t{c.ID_PAR},
                           c.ccN.Cflag4 & (pfNewParcel | pfNoTitleDeed | cf_Sk1To2));
    EXPECT_EQ(flags, (std::vector<std::pair<int64_t, int32_t>>{
                         {1, 0}, {2, pfNoTitleDeed | cf_Sk1To2}, {3, pfNewParcel}, {4, 0}}));

    // PAR_ID is null in all four parcels. The two selections after this one read OP and SPOL,
    // tables this database does not have, and are expected to answer false instead of throwing.
    EXPECT_FALSE(dm.SelMajiDily(0)) << "no parts";
    EXPECT_FALSE(dm.SelWorkPar_OP()) << "no labels";
    EXPECT_FALSE(dm.SelPolohaJinyPuvod());
}

TEST(DmKnAWorkSel, PartsAndMissingTables) {
    TBuiltDb db(
        std::string(tarvo::test::KnPar) +
        "INSERT INTO PAR (ID, STAV_DAT, KATUZE_KOD, KMENOVE_CISLO_PAR, DIL_PARCELY, PAR_ID) VALUES "
        "(1, 0, 100, 5, NULL, NULL), (2, 0, 100, 5, 1, 1), (3, 0, 100, 5, 2, 1), (4, 0, 200, 6, NULL, NULL),"
        "(5, 0, 200, 6, 1, 4), (6, 0, 100, 9, NULL, NULL);");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    // Zero means all cadastral areas: parcel 1 with parts 2 and 3, and parcel 4 with part 5, make
    // five rows. Parcel 6 is neither a part nor divided. Area 200 leaves 4 and 5, the divided
    // parcel first.
    ASSERT_TRUE(dm.SelMajiDily(0));
    EXPECT_EQ(dm.Qwork.RecordCount(), 5);
    ASSERT_TRUE(dm.SelMajiDily(200));
    EXPECT_EQ(dm.Qwork.RecordCount(), 2);
    EXPECT_EQ(dm.Qwork.Fld("ID").AsInteger(), 4);
    // This database has no TEL table. The comparison by deeds then finds nothing, while the parcel
    // list falls back to PAR and returns all six.
    EXPECT_FALSE(dm.SelWorkSrovSest_LV()) << "no title deeds";
    EXPECT_TRUE(dm.SelWorkSoupisPar(false)) << "the parcels alone";
    EXPECT_EQ(dm.PaQuery.RecordCount(), 6);

    TBuiltDb none(tarvo::test::KnKatuze);
    // The module is reopened while PaQuery still holds six rows. The new database has no PAR, and
    // the failed selection must not leave the old rows readable.
    dm.OpenDb(none.File);
    EXPECT_FALSE(dm.SelWorkPar(true));
    EXPECT_FALSE(dm.PaQuery.Active());
    EXPECT_FALSE(dm.SelTestParCis());
}

TEST(DmKnAWorkSel, StructureCopy) {
    TBuiltDb db("CREATE TABLE T (NAZEV CHAR(50), KOD SMALLINT, POPIS LONGTEXT, V FLOAT);"
                "INSERT INTO T VALUES ('a', 1, 'b', 2.5);");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    platform::TDbQuery q;
    q.Connection = dm.DbKN.get();
    q.SQL = "SELECT * FROM T";
    q.Open();
    // With both flags set, X, Y and RecNo_ follow the four source fields and the index is on
    // RecNo_. Only the structure is copied, so the row in T does not show up in TbHl.
    dm.ThCopyStructure(&q, true, true);
    ASSERT_TRUE(dm.TbHl.Active());
    EXPECT_FALSE(dm.TbHl.ControlsDisabled());
    std::vector<platform::TFieldDef> defs;
    for (int32_t i = 0; i < dm.TbHl.FieldCount(); ++i)
        defs.push_back(dm.TbHl.Field(i));
    using platform::TFieldType;
    // Field types follow the declared column types: SMALLINT becomes an integer and LONGTEXT a
    // memo, and only the CHAR column keeps a length.
    EXPECT_EQ(defs, (std::vector<platform::TFieldDef>{{"NAZEV", TFieldType::ftString, 50},
                                                      {"KOD", TFieldType::ftInteger, 0},
                                                      {"POPIS", TFieldType::ftMemo, 0},
                                                      {"V", TFieldType::ftFloat, 0},
                                                      {"X", TFieldType::ftFloat, 0},
                                                      {"Y", TFieldType::ftFloat, 0},
                                                      {"RecNo_", TFieldType::ftInteger, 0}}));
    EXPECT_EQ(dm.TbHl.RecordCount(), 0);
    EXPECT_EQ(dm.TbHlIndex, "RecNo_");
    // A second call replaces the structure: four fields remain, not eleven, and the index name is
    // cleared.
    dm.ThCopyStructure(&q, false, false);
    EXPECT_EQ(dm.TbHl.FieldCount(), 4);
    EXPECT_EQ(dm.TbHlIndex, "");
}

} // namespace
