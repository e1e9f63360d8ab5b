/*
 * Checks the lookups that the drawing import needs: the proceeding in which an element arose, the
 * header of a database and its list of points. The first test runs on a small built database and
 * goes through pairs of element kind and error code. The second reads the outside sample and
 * compares the points from IntitVfkSez with counts made over a separate connection.
 */
#include "cadastre/db/DmKnA.h"

#include "KnTestDb.h"

#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj_Hooks.h" // TVfkSezRecN

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::test::TBuiltDb;

namespace {

TEST(DmKnAProceedings, ProceedingOfAnElement) {
    constexpr uint16_t errBpej = 77;
    // OBBP and OBPEJ both have a row with ID 5 but different proceedings, 51 and 52, so the result
    // reveals which table was read.
    TBuiltDb db(std::string(tarvo::test::KnPar) + "ALTER TABLE PAR ADD COLUMN RIZENI_ID_VZNIKU BIGINT;"
                                                  "CREATE TABLE HP (ID BIGINT, RIZENI_ID_VZNIKU BIGINT);"
                                                  "CREATE TABLE OBBP (ID BIGINT, RIZENI_ID_VZNIKU BIGINT);"
                                                  "CREATE TABLE OBPEJ (ID BIGINT, RIZENI_ID_VZNIKU BIGINT);"
                                                  "INSERT INTO HP VALUES (1, 9000000001), (2, NULL);"
                                                  "INSERT INTO OBBP VALUES (5, 51);"
                                                  "INSERT INTO OBPEJ VALUES (5, 52);"
                                                  "INSERT INTO PAR (ID, RIZENI_ID_VZNIKU) VALUES (7, 70);");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    // Tells the module which error code marks a soil-quality element; it has to precede the
    // lookups. With IDF 77, kind 4105 turns from OBBP to OBPEJ and gives 52 instead of 51, while
    // 4106 gives a result just with that code.
    dm.InitGetRIZENI_ID_VZNIKU(errBpej);
    struct TCase {
        uint32_t kind;
        int64_t id;
        uint16_t idf;
        int64_t rizeni;
    } cases[] = {
        {4101, 1, 0, 9000000001}, {4101, 2, 0, 0}, {4101, 3, 0, 0},  {4105, 5, 1, 51}, {4105, 5, errBpej, 52},
        {4106, 5, errBpej, 52},   {4106, 5, 1, 0}, {4104, 7, 0, 70}, {4102, 1, 0, 0},  {4200, 1, 0, 0},
    };
    for (const TCase& c : cases) {
        TElVfkIdent rr;
        rr.e.kind = c.kind;
        rr.e.value = c.id;
        rr.IDF = c.idf;
        // Set to a value that no case expects, so a zero proves that the lookup wrote the field
        // for a NULL column, an absent row or an unhandled kind.
        rr.RIZENI_ID_VZNIKU = -5;
        dm.GetRIZENI_ID_VZNIKU(rr);
        EXPECT_EQ(rr.RIZENI_ID_VZNIKU, c.rizeni) << c.kind << " " << c.id << " " << c.idf;
    }
}

// The header and the points of the sample as the drawing import reads them.
TEST(DmKnAProceedings, HeaderAndPointsOfTheSample) {
    if (tarvo::test::ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    TDmKnAdo dm;
    dm.OpenDb(tarvo::test::ExportVseDb());
    int32_t v1 = 0, v2 = 0;
    bool iskn = false;
    EXPECT_EQ(dm.TestXY_2(v1, v2, iskn), ss_qy15);
    EXPECT_EQ(std::make_tuple(v1, v2, iskn), std::make_tuple(5, 5, true));
    EXPECT_EQ(dm.KatuzeMaxBodu(), 693936);

    platform::TDbConnection db(tarvo::test::ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    const auto count = [&](const char* sql) {
        platform::TDbStatement s = db.Prepare(sql);
        return s.Step() ? s.ColumnInt64(0) : -1;
    };
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOBR"), 5438);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SOBR WHERE KATUZE_KOD IS NULL"), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SPOL WHERE ID IN (SELECT ID FROM SOBR)"), 4555);
    // Every row of the states read is taken: the four without an area code carry it in their full
    // numbers; those with a position are all the SPOL rows.
    const int64_t accepted = count("SELECT COUNT(*) FROM SOBR WHERE STAV_DAT IN (-1, 0, 1, 2)");
    const int64_t positioned =
        count("SELECT COUNT(*) FROM SOBR WHERE STAV_DAT IN (-1, 0, 1, 2) AND ID IN (SELECT ID FROM SPOL)");
    // Collected without regard to state; identifiers that are not among the points read are simply
    // never matched below.
    std::vector<int64_t> noArea;
    for (platform::TDbStatement s = db.Prepare("SELECT ID FROM SOBR WHERE KATUZE_KOD IS NULL"); s.Step();)
        noArea.push_back(s.ColumnInt64(0));

    const TDataTransfObj tr({0, 0}, rt_cm, false);
    std::vector<TVfkSezRecN> points;
    ASSERT_TRUE(dm.IntitVfkSez(ss_qy15, tr, points));
    EXPECT_EQ(static_cast<int64_t>(points.size()), accepted);
    int64_t withPosition = 0;
    for (const TVfkSezRecN& p : points) {
        // A StatS1 of exactly 0x8000 is counted as a point with a position.
        withPosition += p.StatS1 == 0x8000 ? 1 : 0;
        if (std::find(noArea.begin(), noArea.end(), p.BP_ID) != noArea.end()) {
            // The row had no area code, so a number of at least 1 must have been taken from the
            // full point number.
            EXPECT_GE(p.cbN.c15().Kat, 1) << p.BP_ID;
        }
    }
    EXPECT_EQ(withPosition, positioned);
    // This equals the count of SPOL matches above, made without the state filter, so no point with
    // a position is lost because of its state.
    EXPECT_EQ(positioned, 4555);
}

} // namespace
