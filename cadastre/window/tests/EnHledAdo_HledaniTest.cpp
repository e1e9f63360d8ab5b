// The cadastral window's searches over the outside sample Export_vse and small databases built in code.
#include "cadastre/window/EnHledAdo_Hledani.h"

#include "cadastre/db/DmKnA.h"
#include "cadastre/db/tests/KnTestDb.h"
#include "foundation/tests/TestFolders.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

namespace tarvo::test {
namespace {

// Runs the parcel, sheet, neighbour and owner searches on the outside sample and compares them
// with SQL sent through separate read-only connections, where -1 stands for no row or a NULL. The
// fixture opens the data module and selects area 693936 before each test. Some searches move the
// module's current parcel row and others read it, so a test has to position that row first. The
// last three tests build their own input and run without the sample.
int64_t FirstValue(const std::string& db, const std::string& sql) {
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement s = c.Prepare(sql);
    return s.Step() && !s.ColumnNull(0) ? s.ColumnInt64(0) : -1;
}

// GoogleTest makes a new fixture object for each test, so a row position left in dm does not reach
// the next one. A skip in SetUp leaves out the test body but still runs TearDown.
class KnHledaniExportVse : public ::testing::Test {
protected:
    void SetUp() override {
        if (ExportVseDb().empty())
            GTEST_SKIP() << "no outside test data";
        // The bus outlives the fixture, so it is reset on both sides of a test; otherwise the main
        // window registered here would remain for later tests.
        platform::MessageBus().Reset();
        platform::TMessageBus& bus = platform::MessageBus();
        bus.SetMainWindow(bus.Register([](platform::TMessage&) {}));
        dm.OpenDb(ExportVseDb());
        ASSERT_TRUE(dm.IsOpened());
        dm.TPAR.Open();
        dm.Najizdej = true;
        // Selected last, once the database and the parcel table are open; Group looks for this
        // same area code.
        dm.SetKuCis(693936);
    }
    void TearDown() override { platform::MessageBus().Reset(); }
    // Returns a reference into dm.MiMaParC, valid only until that list is refilled. A missing
    // group throws, which fails the test instead of letting it go on with a wrong range.
    const TMinMaxParCRec& Group(int32_t ze, int32_t sk) const {
        for (const TMinMaxParCRec& g : dm.MiMaParC)
            if (g.ku == 693936 && g.ze == ze && g.sk == sk)
                return g;
        throw std::runtime_error("no group");
    }
    TDmKnAdo dm;
};

TEST_F(KnHledaniExportVse, ANumberBeyondTheBuildingSeriesIsClampedAndFound) {
    const TMinMaxParCRec& g = Group(0, 1);
    EXPECT_EQ(std::make_pair(g.cmin, g.cmax), std::make_pair(37, 126));
    // Choosing the group also moves QParT to its lowest number, which the field checks below read
    // from the current row.
    const TKnSeriesChoice c = VolbaSkupiny(dm, g);
    EXPECT_EQ(std::make_tuple(c.Min, c.Max, c.Text), std::make_tuple(37, 126, std::string("37")));
    EXPECT_EQ(c.LabSK, "SK=" + std::to_string(ParcSkupina(1, 0, false)));
    EXPECT_EQ(dm.QParT.Fld("KMENOVE_CISLO_PAR").AsInteger(), 37);
    EXPECT_EQ(dm.QParT.Fld("DRUH_CISLOVANI_PAR").AsInteger(), 1);

    // 9999 lies above the group's range of 37 to 126, so the upper limit is both returned and
    // looked up.
    EXPECT_EQ(NajedParcelu(dm, g, 9999), 126);
    // RecNo is one less than the row number the index gives, hence the + 1.
    EXPECT_EQ(dm.QParT.RecNo() + 1, dm.ParcelNumberRow(0, 1, 126)) << "the row the index gives";
    EXPECT_EQ(dm.QParT.Fld("DRUH_CISLOVANI_PAR").AsInteger(), 1);
    EXPECT_EQ(NajedParcelu(dm, g, -5), 37) << "below: the lower limit";
}

TEST_F(KnHledaniExportVse, ASheetNumberFindsTheFirstSheetAtOrAboveWithin500) {
    const std::string db = ExportVseDb();
    const std::string sheets = "SELECT CISLO_TEL FROM TEL WHERE KATUZE_KOD = 693936 AND STAV_DAT < 1";
    // Picks the lowest sheet whose predecessor is not in use, so that sheet - 1 is a true gap.
    // With sheets 1, 2 and 5 it gives 5, and a search for 4 must then land on 5.
    const int64_t sheet = FirstValue(db, "SELECT MIN(CISLO_TEL) FROM TEL WHERE KATUZE_KOD = 693936 AND STAV_DAT < 1 AND "
                                  "CISLO_TEL > 1 AND CISLO_TEL - 1 NOT IN (" + sheets + ")");
    ASSERT_GT(sheet, 1);
    EXPECT_EQ(NajdiLV(dm, int32_t(sheet - 1)), sheet);
    EXPECT_EQ(NajdiLV(dm, int32_t(sheet)), sheet);
    const int64_t last = FirstValue(db, "SELECT MAX(CISLO_TEL) FROM TEL WHERE KATUZE_KOD = 693936 AND STAV_DAT < 1");
    EXPECT_EQ(NajdiLV(dm, int32_t(last + 1)), -1);
    // The widest reach that still includes the last sheet: if last were 2000, the 500 numbers from
    // 1501 to 2000. The answer may be any sheet in between, so the query works it out.
    EXPECT_EQ(NajdiLV(dm, int32_t(last - 499)), FirstValue(db, "SELECT MIN(CISLO_TEL) FROM (" + sheets +
                                                           ") WHERE CISLO_TEL >= " + std::to_string(last - 499)));
}

TEST_F(KnHledaniExportVse, TheNeighboursAreTheBoundariesOfBothDirectionsOnceAndAreSaved) {
    const std::string db = ExportVseDb();
    // The parcel with the most two-sided boundary rows is taken, as it is the likeliest to meet
    // the same neighbour more than once.
    const int64_t parId = FirstValue(db, "SELECT PAR_ID_1 FROM HP WHERE PAR_ID_1 IS NOT NULL AND PAR_ID_2 IS NOT NULL "
                                  "GROUP BY PAR_ID_1 ORDER BY COUNT(*) DESC LIMIT 1");
    ASSERT_GT(parId, 0);
    std::set<int64_t> expected;
    {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
        // UNION ALL may return a neighbour several times; the set removes the repeats. Rows with
        // no parcel on the other side, or with one absent from PAR, are not expected in the
        // result.
        platform::TDbStatement s = c.Prepare(
            "SELECT PAR_ID_1 FROM HP WHERE PAR_ID_2 = ?1 UNION ALL SELECT PAR_ID_2 FROM HP WHERE PAR_ID_1 = ?1");
        s.BindInt64(1, parId);
        while (s.Step())
            if (!s.ColumnNull(0) && FirstValue(db, "SELECT COUNT(*) FROM PAR WHERE ID = " + std::to_string(s.ColumnInt64(0))) > 0)
                expected.insert(s.ColumnInt64(0));
    }
    const std::vector<TKnSoused> list = SousedniParcely(dm, parId);
    std::set<int64_t> got;
    for (const TKnSoused& n : list)
        got.insert(n.Id);
    EXPECT_EQ(got, expected);
    // Comparing sets would hide a repeated neighbour, so the list's length is checked as well.
    EXPECT_EQ(list.size(), expected.size()) << "each once";
    // A number without a subdivision is padded with five spaces in its place, as in "2 1300     "
    // beside "2 1234/5".
    for (const TKnSoused& n : list)
        EXPECT_TRUE(std::regex_match(n.Text, std::regex("\\d+ \\d+(/\\d+|     )"))) << n.Text;

    TTestDir dir;
    const std::string file = dir.Path + "/" + SousedeFileName(2, 15, 3);
    EXPECT_EQ(SousedeFileName(2, 15, 3), "2_15_3.csv");
    UlozSousedy(file, list);
    std::ifstream in(file);
    std::string line;
    size_t lines = 0;
    while (std::getline(in, line)) {
        // getline removes only the line feed, so the carriage return in the pattern proves that
        // lines end in CR LF.
        EXPECT_TRUE(std::regex_match(line, std::regex("\\d+;\\d+;\\d+;\\d+\r"))) << line;
        ++lines;
    }
    EXPECT_EQ(lines, list.size());
}

TEST_F(KnHledaniExportVse, AnOwnersParcelsAreTheRowsOfItsRights) {
    const std::string db = ExportVseDb();
    std::string owner;
    {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
        // Takes the owner with the most rows so that the list is well filled. This query does not
        // test the state of the right, so the check for an empty list below is still needed.
        platform::TDbStatement s = c.Prepare("SELECT V.OPSUB_ID FROM VLA V JOIN PAR P ON P.TEL_ID = V.TEL_ID "
                                             "WHERE P.STAV_DAT < 1 GROUP BY V.OPSUB_ID ORDER BY COUNT(*) DESC LIMIT 1");
        ASSERT_TRUE(s.Step());
        owner = s.ColumnText(0);
    }
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    // Counts joined rows, not distinct parcels: a parcel on which the owner holds two rights
    // counts twice, and the list must do the same.
    platform::TDbStatement s = c.Prepare(
        "SELECT COUNT(*) FROM PAR P JOIN VLA V ON P.TEL_ID = V.TEL_ID AND V.STAV_DAT < 1 JOIN OPSUB O ON "
        "V.OPSUB_ID = O.ID JOIN TEL T ON V.TEL_ID = T.ID AND T.STAV_DAT < 1 WHERE "
        "P.STAV_DAT < 1 AND V.OPSUB_ID = ?");
    s.BindText(1, owner);
    ASSERT_TRUE(s.Step());
    const std::vector<TKnOwnerParcel> lines = SeznamParcelVlastnika(dm, owner, false);
    EXPECT_EQ(int64_t(lines.size()), s.ColumnInt64(0));
    ASSERT_FALSE(lines.empty());
    for (const TKnOwnerParcel& l : lines)
        EXPECT_TRUE(std::regex_match(l.Line, std::regex("693936 \\d+ \\d+[/ 0-9]{0,6} {0,12} LV=[0-9 ]{6} .* - .*")))
            << l.Line;
    EXPECT_TRUE(SeznamParcelVlastnika(dm, "", false).empty());
    // An id made of just two quote characters must give an empty list, like the empty id above.
    EXPECT_TRUE(SeznamParcelVlastnika(dm, "''", false).empty());
}

TEST_F(KnHledaniExportVse, TheLabelsOfABuildingParcelNameItsHouseNumberAndSheet) {
    const std::string db = ExportVseDb();
    // Shared by both queries, so the house number is read under the same conditions that selected
    // the parcel.
    const std::string building = "FROM PAR P JOIN BUD B ON P.BUD_ID = B.ID AND B.STAV_DAT < 1 WHERE P.IDENT_BUD = 'a' "
                                 "AND P.STAV_DAT < 1 AND P.KATUZE_KOD = 693936 AND B.CISLO_DOMOVNI IS NOT NULL";
    const int64_t id = FirstValue(db, "SELECT MIN(P.ID) " + building);
    ASSERT_GT(id, 0);
    const int64_t number = FirstValue(db, "SELECT B.CISLO_DOMOVNI " + building + " AND P.ID = " + std::to_string(id));
    const int64_t sheet = FirstValue(db, "SELECT T.CISLO_TEL FROM PAR P JOIN TEL T ON P.TEL_ID = T.ID AND T.STAV_DAT < 1 "
                                         "WHERE P.STAV_DAT < 1 AND P.ID = " + std::to_string(id));
    // PopisParcely is given no parcel id; it describes the row QParT stands on, so the row must be
    // located first.
    ASSERT_TRUE(dm.QParT.Locate("ID", id));
    const TKnParcelLabels l = PopisParcely(dm);
    EXPECT_TRUE(l.LabCP.ends_with("č.p. " + std::to_string(number))) << l.LabCP;
    EXPECT_EQ(l.Label1, "LV=" + std::to_string(sheet));
    EXPECT_EQ(l.LV, std::to_string(sheet));
    EXPECT_EQ(l.LabOldKU, "");
}

TEST(KnHledani, TheLinkKeyOfAnOwnerLine) {
    struct Case {
        const char* Line;
        int32_t Carried;
        bool Ok;
        int64_t Key;
    };
    // The key is group * 100000000 + number * 1000 + subdivision: 2 1234/5 gives 200000000 +
    // 1234000 + 5 = 201234005. A carried group other than 0 replaces the one in the line, so 2
    // 1300 carried as 1 gives 101300000, and an unreadable group is accepted. With 0 carried the
    // line's own group must be a number.
    const Case cases[] = {
        {"712345 2 1234/5     LV=88     OFO - Vlastnické právo", 0, true, 201234005},
        {"712345 2 1300       LV=88     OFO - Vlastnické právo", 1, true, 101300000}, // the carried group
        {"712345 x 1300       LV=88", 3, true, 301300000},
        {"712345 x 1300       LV=88", 0, false, 0},
        {"712345 2 1234/x     LV=88", 0, false, 0},
        {"712345 2 /5", 0, false, 0},
        {"0 2 1234", 0, false, 0},
        {"712345 2", 0, false, 0},
        {"", 0, false, 0},
    };
    for (const Case& c : cases) {
        int32_t ku = 0;
        int64_t key = 0;
        EXPECT_EQ(OwnerLineKey(c.Line, c.Carried, ku, key), c.Ok) << c.Line;
        // After a refusal the contents of ku and key are left open, so they are compared only on
        // success.
        if (c.Ok) {
            EXPECT_EQ(ku, 712345) << c.Line;
            EXPECT_EQ(key, c.Key) << c.Line;
        }
    }
}

TEST(KnHledani, TheOwnerLineOfABuiltDatabaseAndTheLoweredGroup) {
    // The two parcels differ where it matters: 100 has a subdivision and land kind 2, 101 has
    // neither a subdivision nor that kind but 13, the one whose group can be lowered.
    TBuiltDb db(std::string(KnPar) + KnOpsub +
                "CREATE TABLE TEL (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_TEL INTEGER);"
                "CREATE TABLE VLA (ID BIGINT, STAV_DAT SMALLINT, OPSUB_ID LONGTEXT, TYPRAV_KOD CHAR(4), TEL_ID "
                "BIGINT, PODIL_CITATEL BIGINT, PODIL_JMENOVATEL BIGINT);"
                "CREATE TABLE TYPRAV (KOD CHAR(4), NAZEV CHAR(100));"
                "INSERT INTO TYPRAV VALUES ('10', 'Vlastnické právo');"
                "INSERT INTO TEL VALUES (70, 0, 712345, 88);"
                "INSERT INTO OPSUB (ID, STAV_DAT, OPSUB_TYPE, NAZEV) VALUES ('5', 0, 'OFO ', 'Novák Jan');"
                "INSERT INTO VLA VALUES (1, 0, '5', '10', 70, 1, 1);"
                "INSERT INTO PAR (ID, STAV_DAT, PRIZNAK_KONTEXTU, KATUZE_KOD, DRUH_CISLOVANI_PAR, "
                "KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR, DRUPOZ_KOD, TEL_ID) VALUES "
                "(100, 0, 2, 712345, 2, 1234, 5, 2, 70), (101, 0, 2, 712345, 2, 1300, NULL, 13, 70);");
    TDmKnAdo dm;
    dm.OpenDb(db.File);
    ASSERT_TRUE(dm.IsOpened());
    std::vector<TKnOwnerParcel> lines = SeznamParcelVlastnika(dm, "5", true);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Line, "712345 2 1234/5     LV=88     OFO - Vlastnické právo");
    EXPECT_EQ(lines[0].Skupina, 2);
    // The text keeps group 2 while Skupina says 1, so the lowered group has to travel beside the
    // line, as the carried argument of OwnerLineKey. The 28 characters compared are plain ASCII,
    // so the cut splits no UTF-8 letter.
    EXPECT_EQ(lines[1].Line.substr(0, 28), "712345 2 1300       LV=88   ");
    EXPECT_EQ(lines[1].Skupina, 1) << "a built-up land parcel in a work drawing";
    EXPECT_EQ(SeznamParcelVlastnika(dm, "5", false)[1].Skupina, 2);
}

TEST(KnHledani, TheRecordAndRadiusThatShowAParcel) {
    TDbSelRec1A found;
    EXPECT_EQ(VyberMisto(found, 10).Index, -1);
    TDbSelRec1 a;
    a.Okno = {0, 0, 1, 1};
    found.push_back(a);
    // The second argument is the square root of the area, here 2. Both it and the window are tiny,
    // yet the radius comes out as 30.
    const TKnPlace tiny = VyberMisto(found, std::sqrt(4.0));
    EXPECT_EQ(tiny.Index, 0);
    EXPECT_DOUBLE_EQ(tiny.Radius, 30) << "a 4 m2 parcel";
    found[0].flg = 1;
    TDbSelRec1 b;
    b.Okno = {0, 0, 100, 0};
    found.push_back(b);
    const TKnPlace second = VyberMisto(found, 0);
    // Index counts positions in the whole list, flagged records included, so the second record is
    // 1 and not 0.
    EXPECT_EQ(second.Index, 1) << "the first is flagged";
    EXPECT_DOUBLE_EQ(second.Radius, 70);
}

} // namespace
} // namespace tarvo::test
