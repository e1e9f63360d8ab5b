/*
 * Checks what TDmKnAdo reads from the one-row header table and from the survey point tables. From
 * the header come the version pair and point kind, the creation and validity texts, and the area
 * of interest, which is written to a file beside the drawing. The point tests load SOBR rows, pair
 * them with SPOL rows by ID and then search for single points by number. Each case builds its own
 * database and opens it in a fresh module.
 */
#include "cadastre/db/DmKnA.h"

#include "KnTestDb.h"

#include "foundation/SIGLIB_Transf.h"
#include "platform/Files.h"
#include "store/DWorkObj_Hooks.h" // TVfkSezRecN

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarvo;
using tarvo::test::TBuiltDb;

namespace {

const char* const Header =
    "CREATE TABLE HLAVICKA (VERZE CHAR(7), VYTVORENO CHAR(20), PUVOD CHAR(50), PLATNOST CHAR(40), "
    "POLYG SMALLINT, POLYGDATA LONGTEXT);";

// Inner quotes are not doubled, so the case texts must not contain an apostrophe.
std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

TEST(DmKnAHeader, VersionPointKindAndOrigin) {
    struct Case {
        const char* verze;
        const char* puvod;
        TSezTyp kind;
        int32_t v1, v2;
        bool iskn;
    };
    // The version normally gives the pair, "5.3" being 5 and 3, and a missing minor part counts as
    // 0. Some origins override it: "PU Praha" turns 4.1 into 5 and 0, while the LYX origins supply
    // a pair for an empty version. Origin names match regardless of case.
    const Case cases[] = {
        {"5.3", "ISKN", ss_qy15, 5, 3, true},  {"3.4", "iskn", ss_qyd, 3, 4, true},
        {"3.5", "VuMoP", ss_qyd2, 3, 5, true}, {"4.4", "GKU", ss_qyd2, 4, 4, false},
        {"4.5", "", ss_qy15, 4, 5, false},     {"4.1", "PU Praha", ss_qy15, 5, 0, false},
        {"", "LYX2 x", ss_qyd2, 3, 6, false},  {"", "LYX", ss_qyd, 3, 1, false},
        {"2", "ISKN", ss_qyd, 2, 0, true},
    };
    for (const Case& c : cases) {
        const TBuiltDb db(std::string(Header) + "INSERT INTO HLAVICKA (VERZE, PUVOD) VALUES (" + Quoted(c.verze) +
                          ", " + Quoted(c.puvod) + ");");
        TDmKnAdo dm;
        dm.OpenDb(db.File);
        int32_t v1 = 0, v2 = 0;
        bool iskn = false;
        EXPECT_EQ(dm.TestXY_2(v1, v2, iskn), c.kind) << c.verze << " " << c.puvod;
        EXPECT_EQ(std::make_tuple(v1, v2, iskn), std::make_tuple(c.v1, c.v2, c.iskn)) << c.verze << " " << c.puvod;
    }
    const TBuiltDb none("CREATE TABLE SOBR (ID BIGINT);");
    TDmKnAdo dm;
    dm.OpenDb(none.File);
    int32_t v1 = 0, v2 = 0;
    bool iskn = false;
    EXPECT_EQ(dm.TestXY_2(v1, v2, iskn), ss_xxx);
    // Without a header table the pair is -1 and -1 and the flag is set to true, although it went
    // in as false.
    EXPECT_EQ(std::make_tuple(v1, v2, iskn), std::make_tuple(-1, -1, true));
}

TEST(DmKnAHeader, AreaOfInterestAndDates) {
    const TBuiltDb db(std::string(Header) +
                      "INSERT INTO HLAVICKA VALUES ('5.5', '18.12.2026 06:00:00', 'ISKN', ' 1.1.2026 ; 2.1.2026', 4, "
                      "'1 2; ;3 4;5 6;7 8;9 10;11 12');");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    const std::string drawing = db.Dir.Path + "/V.QY15";
    dm.HlavickaDoOhrada(drawing);
    // POLYG says 4, so four points are written: the blank entry between the semicolons is skipped
    // without being counted, and "9 10" and "11 12" beyond the fourth are dropped. The file takes
    // the drawing's name with its extension replaced.
    EXPECT_EQ(platform::ReadWholeFile(db.Dir.Path + "/V.OHR"), "33333\r\n1 2\r\n3 4\r\n5 6\r\n7 8\r\n");
    std::string date, from, to;
    EXPECT_TRUE(dm.HlavickaVytvoreno(date));
    EXPECT_EQ(date, "18.12.2026 06:00:00");
    EXPECT_TRUE(dm.HlavickaPlatnost(from, to));
    EXPECT_EQ(from, "1.1.2026");
    // The validity text is split at the semicolon. The first half comes back trimmed, the second
    // keeps its leading blank.
    EXPECT_EQ(to, " 2.1.2026");

    const TBuiltDb three(std::string(Header) + "INSERT INTO HLAVICKA (POLYG, POLYGDATA) VALUES (3, '1 2;3 4;5 6;1 2');");
    TDmKnAdo dm3;
    dm3.OpenDb(three.File);
    dm3.HlavickaDoOhrada(three.Dir.Path + "/V.QY15");
    // A count of 3 writes no file, even though the data holds four entries.
    EXPECT_FALSE(std::filesystem::exists(three.Dir.Path + "/V.OHR"));
}

// Points in 12-digit lists with their SPOL positions: a decimal comma, quality codes, old states.
TEST(DmKnAHeader, SurveyPoints) {
    const TBuiltDb db(
        "CREATE TABLE SOBR (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_ZPMZ INTEGER, CISLO_TL "
        "SMALLINT, CISLO_BODU BIGINT, UPLNE_CISLO BIGINT, SOURADNICE_Y TEXT, SOURADNICE_X TEXT, KODCHB_KOD "
        "SMALLINT);"
        "CREATE TABLE SPOL (ID BIGINT, STAV_DAT SMALLINT, SOURADNICE_Y FLOAT, SOURADNICE_X FLOAT, KODCHB_KOD "
        "SMALLINT, KATUZE_KOD_MER INTEGER, CISLO_ZPMZ_MER INTEGER);"
        "INSERT INTO SOBR VALUES (1, 0, 693936, 12, NULL, 5, 693900120005, '700000,25', '1100000.5', NULL),"
        "(2, 1, 693936, 12, NULL, 6, 693900120006, '700001', '1100001', 3),"
        "(3, 3, 693936, 12, NULL, 7, 693900120007, '700002', '1100002', 3);"
        "INSERT INTO SPOL VALUES (2, 1, 700001.5, 1100001.5, 3, 693936, 12);");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    const TDataTransfObj tr({0, 0}, rt_cm, false);
    std::vector<TVfkSezRecN> points;
    ASSERT_TRUE(dm.IntitVfkSez(ss_qyd2, tr, points));
    ASSERT_EQ(points.size(), 2u) << "data state 3 is left out";
    // The coordinates go in with X first and Y second, the reverse of the column order. Y was
    // stored as text with a decimal comma and must not lose its fraction.
    EXPECT_EQ(points[0].XYL, tr.DP_LP({1100000.5, 700000.25}));
    EXPECT_EQ(points[0].KK.K_O, 8) << "no image and no position code";
    EXPECT_EQ(points[0].StatS1, 0);
    // Bit 0x200 marks a point with a SPOL position. Point 1 has no SPOL row of its ID, point 2 has
    // one.
    EXPECT_EQ(points[0].StatS & 0x200, 0);
    EXPECT_EQ(points[1].XYLpol, tr.DP_LP({1100001.5, 700001.5}));
    EXPECT_EQ(points[1].StatS1, 0x8000);
    EXPECT_EQ(points[1].StatS & 0x202, 0x202);
    // The cast makes the value independent of the sign of the field: -3 read as an unsigned byte
    // is 253, and the quality code in both tables is 3.
    EXPECT_EQ(uint8_t(points[1].KK.K_P), 253);
    EXPECT_EQ(points[1].cbN.c12().c3.bo, 6);

    TVfkSezRecN one;
    TCisloBoduK cb = points[1].cbN.c12();
    EXPECT_TRUE(dm.GetBodSezVfk(ss_qyd2, tr, cb, one));
    EXPECT_EQ(one.BP_ID, 2);
    // Territory 0 widens the search to all territories, whereas an unknown point number still
    // finds nothing.
    cb.Kat = 0;
    EXPECT_TRUE(dm.GetBodSezVfk(ss_qyd2, tr, cb, one)) << "any territory";
    cb.c3.bo = 99;
    EXPECT_FALSE(dm.GetBodSezVfk(ss_qyd2, tr, cb, one));
    EXPECT_EQ(dm.KatuzeMaxBodu(), 693936);
}

} // namespace
