/*
 * Runs the VFK import from an SQLite database into a drawing and compares the resulting elements,
 * point list and flags with known numbers. The tests use either the outside sample database,
 * skipping when it is absent, or small databases assembled from SQL text by SmallDb and SymbolDb,
 * where single rows trigger single rules. The fixture opens a drawing with a feature catalogue,
 * gives the loader the opened database and the territory, and runs the load; the tests then walk
 * the elements and recognise their source object by the link attribute. The last tests check the
 * code tables and the row grouping without a drawing.
 */
#include "import/tests/LoadFixture.h"
#include "import/tests/VfkCatalogue.h"

#include "import/DataLoad_Vfk.h"

#include "cadastre/db/tests/KnTestDb.h"
#include "foundation/DCisBod.h"
#include "platform/Db.h"
#include "platform/Exception.h"
#include "platform/Path.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/LinkFingerprint.h"

#include <filesystem>
#include <numbers>
#include <map>
#include <set>

namespace tarvo::test {
namespace {

// An element names its source object by one of these attributes, whose value is the object's id;
// 4101, for example, holds an id from HP. Reading an attribute the element does not have gives -1,
// which is how the loops below find the right one. Where two were present, the later in this list
// would win.
constexpr uint16_t LinkTypes[] = {4101, 4102, 4103, 4104, 4105, 4106, 4107,
                                  4108, 4109, 4131, 4132, 4133, 4134, 4137};

class DataLoadVfkTest : public DataLoadTest {
protected:
    // The database imported into a new drawing through the store's import frame.
    void Import(const std::string& db, int32_t workInt, const std::string& rel = "V.QY15") {
        // The drawing comes first, since the loader writes into it. The loader gets a bare pointer
        // to the database while Dm keeps the ownership, so Dm has to stay in place during the
        // load; a second Import replaces it and passes the new pointer on before loading. A
        // workInt of -1 takes all territories, another value is the code of one.
        OpenDrawing(VfkFeatures(), rel);
        Dm = NewKnCadastralDb();
        Dm->OpenDb(db, "");
        Ld->SetFDm1(Dm.get());
        Ld->SetWorkInt(workInt);
        // ReposLoadData supplies the target drawing and both file names to the callback, and the
        // load uses these rather than the fixture's own.
        R().ReposLoadData(Dlp, db, R().GetFileName(),
                          [&](TAbstractRepos& s, const std::string& jmi, const std::string& jmo) {
                              Ld->Load(TImportLoader::VKFADO, s, jmi, jmo);
                          });
    }

    // The equality lets whole maps and single counts be compared directly in the expectations.
    struct TCount {
        int32_t Elements = 0, Vertices = 0;
        friend bool operator==(const TCount&, const TCount&) = default;
    };
    // Elements and vertices by the link attribute they carry (0 none).
    std::map<uint16_t, TCount> ByLink() {
        std::map<uint16_t, TCount> n;
        ForEachElem([&](const TElemSeen& e) {
            // Stays 0 for an element without a link, so key 0 in the result counts the unlinked
            // ones.
            uint16_t link = 0;
            for (const uint16_t t : LinkTypes)
                if (e.El->GetElAtrI64(t) != -1)
                    link = t;
            ++n[link].Elements;
            n[link].Vertices += e.Vertices;
        });
        return n;
    }

    // Kept in the fixture and not in Import, so that a test can still question the database after
    // the load.
    std::unique_ptr<TCadastralDb> Dm;
};

TEST_F(DataLoadVfkTest, SampleDatabaseBecomesTheDrawing) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    Import(ExportVseDb(), -1);
    const std::map<uint16_t, TCount> n = ByLink();
    // Lines with their vertices, and the symbols, texts and centroids of the same sources (with the plan's
    // building symbol and marks).
    const std::map<uint16_t, TCount> expected = {{4101, {4884, 9801}},
                                                 {4102, {486 + 58 + 1, 982}},
                                                 {4103, {495 + 21 + 275 + 40 + 13 + 8, 990}},
                                                 {4104, {615 + 342, 0}},
                                                 {4105, {21 + 21, 0}},
                                                 {4106, {261, 2978}},
                                                 {4107, {683, 1415}},
                                                 {4109, {72, 0}}};
    // The comparison covers the links listed above; a link found in the drawing but not listed
    // here is not compared. The lookup with at() is needed because the map is const, and a link
    // that is absent counts as zero elements.
    for (const auto& [link, count] : expected)
        EXPECT_EQ(n.count(link) ? n.at(link) : TCount{}, count) << link;
    EXPECT_EQ(n.count(0), 0u) << "every element is linked";

    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    // The ids of the old-state boundaries are gathered first, so that the walk over the elements
    // can count by attribute 4101 those that came from them.
    std::set<int64_t> oldBoundaries;
    for (platform::TDbStatement s = db.Prepare("SELECT ID FROM HP WHERE STAV_DAT = -1"); s.Step();)
        oldBoundaries.insert(s.ColumnInt64(0));
    int32_t old = 0, fromCode60500 = 0, office = 0, all = 0, bpejCodes = 0;
    ForEachElem([&](const TElemSeen& e) {
        ++all;
        office += (e.El->eh().EFlag & 0x0800) != 0;
        old += oldBoundaries.count(e.El->GetElAtrI64(4101)) != 0;
        fromCode60500 += e.Idf == 14;
        const uint8_t* rec = nullptr;
        // The comparison with 0 has to come first: a negative result means the element has no such
        // attribute, and rec would then still be null.
        bpejCodes += e.El->GetPElAtr(4201, rec) >= 0 && rec[0] == 16;
    });
    EXPECT_EQ(old, 47);
    EXPECT_EQ(fromCode60500, 12);
    // The flag 0x0800 goes with data of origin ISKN. The small database of origin GKU further down
    // expects it on no element.
    EXPECT_EQ(office, all) << "office data: every element is linked";
    EXPECT_EQ(bpejCodes, 261);

    // TestXY_2Ver fills the three variables by reference, so the second expectation depends on the
    // first having been evaluated.
    int32_t major = 0, minor = 0;
    bool iskn = false;
    EXPECT_EQ(Dm->TestXY_2Ver(major, minor, iskn), ss_qy15);
    EXPECT_EQ(std::make_tuple(major, minor, iskn), std::make_tuple(5, 5, true));

    // Every point number of SOBR is in the list.
    TXyzObj0& list = *R().XSezObj;
    // A lower bound only, as the list may hold more than the SOBR points. The loop below makes it
    // precise in the other direction by looking up every SOBR number with its territory.
    EXPECT_GE(list.Count(), 5433);
    int32_t missing = 0;
    for (platform::TDbStatement s = db.Prepare("SELECT KATUZE_KOD, UPLNE_CISLO FROM SOBR"); s.Step();)
        missing += !list.GetBod(StrToCisloBoduTyp(ss_qy15, int32_t(s.ColumnInt64(0)), s.ColumnText(1)));
    EXPECT_EQ(missing, 0);

    // The first vertices of boundaries lie on their SOBR points.
    platform::TDbStatement first =
        db.Prepare("SELECT B.SOURADNICE_X, B.SOURADNICE_Y FROM SBP S JOIN SOBR B ON B.ID = S.BP_ID "
                   "WHERE S.HP_ID = ? AND S.PORADOVE_CISLO_BODU = 1");
    int32_t sampled = 0;
    ForEachElem([&](const TElemSeen& e) {
        const int64_t id = e.El->GetElAtrI64(4101);
        // Leaves the lambda for this element alone; the walk goes on, and later elements are
        // passed over once 50 boundaries have been compared.
        if (id == -1 || sampled >= 50)
            return;
        // One prepared statement serves the 50 lookups. SQLite refuses to bind a value to a
        // statement that has been stepped and not reset, so the reset has to come before the bind.
        first.Reset();
        first.BindInt64(1, id);
        ASSERT_TRUE(first.Step());
        const TDPoint p = e.El->GetXY(0);
        EXPECT_NEAR(p.X, first.ColumnDouble(0), 0.005);
        EXPECT_NEAR(p.Y, first.ColumnDouble(1), 0.005);
        EXPECT_GT(p.X, 0);
        ++sampled;
    });
    // Without this a drawing with no boundaries would pass, because none of the comparisons above
    // would have run.
    EXPECT_EQ(sampled, 50);
}

// The joins look up their object by the index of its identifier, reading SBP once.
TEST(VfkQueries, JoinsUseTheImportsIndexes) {
    // No drawing is needed here: the query texts are built, and SQLite is asked how it would run
    // them.
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    struct Case {
        std::string sql;
        const char* search;
    };
    // The letters H, D and O are the table aliases used inside the queries, S being SBP. A renamed
    // alias or index changes the plan's wording and fails the test even if the query is as fast as
    // before.
    const Case cases[] = {{VfkBoundaryQuery(5, false, false), "SEARCH H USING INDEX HP_ID (ID=?)"},
                          {VfkBoundaryQuery(5, false, true), "SEARCH H USING INDEX HP_ID (ID=?)"},
                          {VfkInnerQuery(5, false, true), "SEARCH D USING INDEX DPM_ID (ID=?)"},
                          {VfkBuildingQuery(5, false, true), "SEARCH O USING INDEX OB_ID (ID=?)"}};
    for (const Case& c : cases) {
        std::vector<std::string> plan;
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail of a step, such as "SCAN S"; the
        // columns before it are numbers.
        for (platform::TDbStatement s = db.Prepare("EXPLAIN QUERY PLAN " + c.sql); s.Step();)
            plan.push_back(s.ColumnText(3));
        // Exactly one full pass over SBP, with the object found by its index for each row. If the
        // planner started from the object table instead, "SCAN S" would not appear.
        EXPECT_EQ(std::count(plan.begin(), plan.end(), "SCAN S"), 1) << c.sql;
        EXPECT_NE(std::find(plan.begin(), plan.end(), c.search), plan.end()) << c.sql;
    }
}

// Compared with the import of all territories, the buildings drop from 486 lines and 59 symbols to
// 443 and 54, while boundaries (4101) and the 683 elements of 4107 stay the same. The point list
// shrinks as well, apart from points needed by the territory's own marks.
TEST_F(DataLoadVfkTest, OneTerritoryLimitsTheBuildingsByTheirParcels) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    Import(ExportVseDb(), 693936);
    std::map<uint16_t, TCount> n = ByLink();
    EXPECT_EQ(n[4102], (TCount{443 + 54, 896}));
    EXPECT_EQ(n[4101], (TCount{4884, 9801}));
    EXPECT_EQ(n[4107], (TCount{683, 1415}));
    // Only the territory's points enter the list, and those of other territories that carry its marks.
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    // Counts points and not marks: DISTINCT is needed because two marks may stand on one point,
    // which is in the list once.
    platform::TDbStatement marked =
        db.Prepare("SELECT COUNT(DISTINCT D.BP_ID) FROM DPM D JOIN SOBR B ON B.ID = "
                   "D.BP_ID WHERE D.DPM_TYPE IN ('MEZ', 'BDPP') AND B.KATUZE_KOD <> 693936");
    ASSERT_TRUE(marked.Step());
    TXyzObj0& list = *R().XSezObj;
    int32_t others = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        // XYZData() reads the current record, so the position has to be set before the territory
        // is taken from it.
        list.SetCurRec(i);
        others += list.GetKat(list.XYZData()->ActBod->FBod().CbN) != 693936;
    }
    // Both bounds are needed: the list must not be empty, and it must be shorter than the 5433
    // points of the unlimited import.
    EXPECT_GT(list.Count(), 0);
    EXPECT_LT(list.Count(), 5433);
    EXPECT_EQ(others, marked.ColumnInt64(0));
}

// A small database of the VFK import's tables.
std::string SmallDb(const std::string& verze, const std::string& puvod) {
    // The text is plain SQL run in order, so tables come before their rows, and a test can append
    // more statements. Version and origin go into HLAVICKA unescaped and must hold no quote. Four
    // points form a square with sides of 10; HP 10 and 11, DPM 20 to 22 and ZVB 30 are lines over
    // them, joined by SBP rows that name their object in one of the id columns. Coordinates are
    // given Y first, then X.
    return std::string(
               "CREATE TABLE HLAVICKA (VERZE CHAR(7), PUVOD CHAR(50), POLYG SMALLINT, POLYGDATA LONGTEXT);"
               "CREATE TABLE SOBR (ID BIGINT, STAV_DAT SMALLINT, KATUZE_KOD INTEGER, CISLO_ZPMZ INTEGER, "
               "CISLO_TL SMALLINT, CISLO_BODU BIGINT, UPLNE_CISLO BIGINT, SOURADNICE_Y FLOAT, SOURADNICE_X "
               "FLOAT, "
               "KODCHB_KOD SMALLINT);"
               "CREATE TABLE SBP (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, BP_ID BIGINT, "
               "PORADOVE_CISLO_BODU INTEGER, OB_ID BIGINT, HP_ID BIGINT, DPM_ID BIGINT, PARAMETRY_SPOJENI "
               "CHAR(10), ZVB_ID BIGINT);"
               "CREATE TABLE HP (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, TYPPPD_KOD BIGINT, "
               "PAR_ID_1 BIGINT, PAR_ID_2 BIGINT);"
               "CREATE TABLE DPM (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, TYPPPD_KOD "
               "BIGINT, "
               "DPM_TYPE CHAR(10), KATUZE_KOD INTEGER, SOURADNICE_Y FLOAT, SOURADNICE_X FLOAT, VELIKOST "
               "FLOAT, "
               "UHEL FLOAT, BP_ID BIGINT, TEXT_ LONGTEXT, VZTAZNY_BOD SMALLINT);"
               "CREATE TABLE ZVB (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, TYPPPD_KOD "
               "BIGINT, "
               "KATUZE_KOD INTEGER, HJPV_ID BIGINT);"
               "INSERT INTO HLAVICKA VALUES ('") +
           verze + "', '" + puvod +
           "', 0, '');"
           "INSERT INTO SOBR VALUES (1, 0, 693936, 1, NULL, 1, 693936000010001, 700000, 1100000, 3),"
           "(2, 0, 693936, 1, NULL, 2, 693936000010002, 700010, 1100000, 3),"
           "(3, 0, 693936, 1, NULL, 3, 693936000010003, 700010, 1100010, 3),"
           "(4, 0, 693936, 1, NULL, 4, 693936000010004, 700000, 1100010, 3);"
           // A circle by three points, an arc with its radius, and a plain line.
           "INSERT INTO HP VALUES (10, 0, 2, 20500, NULL, NULL), (11, 0, 2, 20500, NULL, NULL);"
           "INSERT INTO SBP VALUES (100, 0, 2, 1, 1, NULL, 10, NULL, '15', NULL),"
           "(101, 0, 2, 2, 2, NULL, 10, NULL, NULL, NULL), (102, 0, 2, 3, 3, NULL, 10, NULL, NULL, NULL),"
           "(103, 0, 2, 1, 1, NULL, 11, NULL, '15 12.5', NULL), (104, 0, 2, 3, 2, NULL, 11, NULL, NULL, "
           "NULL);"
           // Inner drawing of line codes with their style and weight.
           "INSERT INTO DPM (ID, STAV_DAT, PRIZNAK_KONTEXTU, TYPPPD_KOD, DPM_TYPE, KATUZE_KOD) VALUES "
           "(20, 0, 2, 22345, 'X', 693936), (21, 0, 2, 23177, 'X', 693936),"
           "(22, 0, 2, 60512, 'X', 693936);"
           "INSERT INTO SBP VALUES (200, 0, 2, 1, 1, NULL, NULL, 20, NULL, NULL),"
           "(201, 0, 2, 2, 2, NULL, NULL, 20, NULL, NULL), (210, 0, 2, 1, 1, NULL, NULL, 21, NULL, NULL),"
           "(211, 0, 2, 2, 2, NULL, NULL, 21, '11', NULL), (220, 0, 2, 3, 1, NULL, NULL, 22, '16', NULL),"
           "(221, 0, 2, 4, 2, NULL, NULL, 22, NULL, NULL);"
           "INSERT INTO ZVB VALUES (30, 0, 2, 23700, 693936, NULL);"
           "INSERT INTO SBP VALUES (300, 0, 2, 1, 1, NULL, NULL, NULL, NULL, 30),"
           "(301, 0, 2, 4, 2, NULL, NULL, NULL, NULL, 30);";
}

// Loads nearly the same rows twice: as ISKN data of version 5.5, where links, radii and easements
// are expected, and as GKU data of version 2.9, where they are not linked and the easement is left
// out.
TEST_F(DataLoadVfkTest, ConnectionsCodesAndOrigin) {
    const TBuiltDb office(SmallDb("5.5", "ISKN"));
    Import(office.File, -1);
    std::map<int64_t, TElemObj*> byId;
    std::map<int64_t, std::vector<uint8_t>> geo;
    std::map<int64_t, std::pair<int32_t, int32_t>> style; // style byte and weight of vertex 0
    std::map<int64_t, int32_t> radius;
    // Collects vertex kinds, style and radius under the id of the source object, so the
    // expectations can name the rows of SmallDb directly.
    ForEachElem([&](const TElemSeen& e) {
        int64_t id = -1;
        for (const uint16_t t : LinkTypes)
            if (e.El->GetElAtrI64(t) != -1)
                id = e.El->GetElAtrI64(t);
        for (int32_t i = 0; i < e.Vertices; ++i)
            geo[id].push_back(uint8_t(e.El->GetGeom(i)));
        // The style is taken from vertex 0 alone and stands for the whole element. The mask keeps
        // the low byte of stc, the part compared below.
        TLyxVert_2 v;
        e.El->GetVertN(v, 0);
        style[id] = {v.PL.Atr.stc & 0xFF, v.PL.Atr.Atr_S};
        // The second argument is the value for an element without a radius, which is why object 10
        // shows -1.
        radius[id] = e.El->GetElAtrI32(4199, -1);
        EXPECT_TRUE(e.El->eh().EFlag & 0x0800);
    });
    // Three SBP rows give four vertices: the extra one closes the circle.
    EXPECT_EQ(geo[10], (std::vector<uint8_t>{0, 3, 3, 3})) << "a circle of three points is closed";
    EXPECT_EQ(geo[11], (std::vector<uint8_t>{0, 4}));
    // The text '15 12.5' on the first row of object 11 carries the radius after the blank: 12.5 is
    // stored as 1250, in hundredths.
    EXPECT_EQ(radius[11], 1250);
    EXPECT_EQ(radius[10], -1);
    EXPECT_EQ(geo[21], (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(geo[22], (std::vector<uint8_t>{0, 2}));
    EXPECT_EQ(style[20], std::make_pair(0, 0));
    EXPECT_EQ(style[21], std::make_pair(5, 0));
    EXPECT_EQ(style[22], std::make_pair(2, 16));
    EXPECT_EQ(geo.count(30), 1u) << "an easement of version 5";

    // Data of another origin: all territories, no links; version 2 has no easements.
    const TBuiltDb other(SmallDb("2.9", "GKU"));
    Import(other.File, 693936, "W.QYD");
    const std::map<uint16_t, TCount> n = ByLink();
    // Key 0 means no link. The five elements are the circle with 4 vertices, the arc with 2 and
    // the three inner lines with 2 each, 12 in total; the easement 30 would have made a sixth.
    EXPECT_EQ(n, (std::map<uint16_t, TCount>{{0, {5, 12}}}));
    ForEachElem([&](const TElemSeen& e) { EXPECT_FALSE(e.El->eh().EFlag & 0x0800); });
}

// The feature of an element by its code, data state and context; lines of protected areas from SBM.
TEST_F(DataLoadVfkTest, FeatureVariantsAndSbmLines) {
    // The updates move objects to another data state or context, and change the object's row
    // together with its SBP rows so that both agree. Object 40 gets its points from SBM, with
    // coordinates in the rows themselves, and has no SBP rows.
    const TBuiltDb built(
        SmallDb("5.5", "ISKN") +
        "UPDATE HP SET STAV_DAT = 1, PRIZNAK_KONTEXTU = 3 WHERE ID = 11;"
        "UPDATE SBP SET STAV_DAT = 1, PRIZNAK_KONTEXTU = 3 WHERE HP_ID = 11;"
        "UPDATE DPM SET PRIZNAK_KONTEXTU = 1 WHERE ID = 22;"
        "UPDATE SBP SET PRIZNAK_KONTEXTU = 1 WHERE DPM_ID = 22;"
        "UPDATE DPM SET STAV_DAT = 1, PRIZNAK_KONTEXTU = 3 WHERE ID = 20;"
        "UPDATE SBP SET STAV_DAT = 1, PRIZNAK_KONTEXTU = 3 WHERE DPM_ID = 20;"
        "UPDATE ZVB SET TYPPPD_KOD = 21700;"
        "INSERT INTO SOBR VALUES (5, 0, 693936, 1, NULL, 0, 693936000010000, 1, 1, 3);"
        "INSERT INTO DPM (ID, STAV_DAT, PRIZNAK_KONTEXTU, TYPPPD_KOD, DPM_TYPE, KATUZE_KOD) VALUES "
        "(40, 0, 2, 21800, 'HCHU', 693936);"
        "CREATE TABLE SBM (PRIZNAK_KONTEXTU SMALLINT, PORADOVE_CISLO_BODU INTEGER, SOURADNICE_Y "
        "FLOAT, SOURADNICE_X FLOAT, OP_ID BIGINT, DPM_ID BIGINT, HBPEJ_ID BIGINT, "
        "PARAMETRY_SPOJENI CHAR(10));"
        "INSERT INTO SBM VALUES (2, 1, 700000, 1100000, NULL, 40, NULL, NULL),"
        "(2, 2, 700005, 1100000, NULL, 40, NULL, NULL), (2, 3, 700005, 1100005, NULL, 40, NULL, NULL);");
    // Makes a line feature with its code, topology kind and mask, the three values by which the
    // variants below are found.
    auto line = [](uint16_t idf, uint16_t code, uint16_t topN, uint32_t mskT) {
        TFeatureRec f = Feat(idf, Fea_Line, "L", code);
        f.TopN = topN;
        f.MskT.M = mskT;
        return f;
    };
    // 205 of topology kind 2 with its old-state and cancelled variants; 223 and its old state by the mask
    // pair; 605 of topology kind 14; 218 standing in for 217.
    OpenDrawing({Feat(1, Fea_Point, "Bod", 1), line(10, 205, 2, 0), line(11, 0, 0, 0), line(12, 0, 0, 0),
                 line(20, 223, 1, 5), line(21, 0, 1, 0x200005), line(30, 605, 14, 0), line(31, 0, 0, 0),
                 line(32, 0, 0, 0), line(40, 218, 0, 0), line(41, 231, 0, 0)},
                "T.QY15");
    Dm = NewKnCadastralDb();
    Dm->OpenDb(built.File, "");
    Ld->SetFDm1(Dm.get());
    Ld->SetWorkInt(-1);
    // Load is called directly on the drawing, without the import frame that Import goes through.
    Ld->Load(TImportLoader::VKFADO, R(), built.File, R().GetFileName());
    // An id not in the drawing yields feature 0 through operator[], so a lost element shows up as
    // a wrong number and not as a crash.
    std::map<int64_t, std::pair<uint16_t, int32_t>> seen; // feature and vertices by link id
    ForEachElem([&](const TElemSeen& e) {
        for (const uint16_t t : LinkTypes)
            if (e.El->GetElAtrI64(t) != -1)
                seen[e.El->GetElAtrI64(t)] = {e.Idf, e.Vertices};
    });
    EXPECT_EQ(seen[10].first, 10);
    EXPECT_EQ(seen[11].first, 11) << "data state 1 of topology kind 2";
    EXPECT_EQ(seen[20].first, 21) << "data state 1 by the mask pair";
    EXPECT_EQ(seen[22].first, 32) << "context 1 of topology kind 14";
    EXPECT_EQ(seen[30].first, 40) << "217 drawn as 218";
    // Object id and feature number happen to be the same here: the key 40 is the DPM row, the
    // value 40 the feature with code 218. The 3 vertices are the three SBM rows.
    EXPECT_EQ(seen[40], std::make_pair(uint16_t(40), 3)) << "a protected area from SBM";
    int32_t oldMarks = 0;
    ForEachElem([&](const TElemSeen& e) { oldMarks += (e.El->eh().EFlag & 0x0008) != 0; });
    // The two lines put into data state 1 above, HP 11 and DPM 20, carry the flag 0x0008.
    EXPECT_EQ(oldMarks, 2);
    // A point without a point part stays out of the list.
    EXPECT_EQ(R().XSezObj->Count(), 4);
}

// A query that throws in the middle of the load must not leave the drawing in the loader's
// temporary state. The values set before the load are looked at again after the exception.
TEST_F(DataLoadVfkTest, AFailingQueryLeavesTheDrawingConsistent) {
    const TBuiltDb built(SmallDb("5.5", "ISKN"));
    OpenDrawing(VfkFeatures(), "F.QY15");
    // Set to a known value before the load, so that the check after the failure can tell whether
    // it is still in force.
    R().SetTypParCis(2);
    R().Hdr0.hdrM.En_KU = 12;
    Dm = NewKnCadastralDb();
    Dm->OpenDb(built.File, "");
    {
        // The table is dropped through a second connection after the import's own database is
        // open. The inner block closes this connection before the load begins.
        platform::TDbConnection db(built.File, platform::TDbConnection::TOpen::ReadWrite);
        db.Exec("DROP TABLE HP");
    }
    Ld->SetFDm1(Dm.get());
    // The exception has to reach the caller; the checks that follow then look at what the load
    // left behind.
    EXPECT_THROW(Ld->Load(TImportLoader::VKFADO, R(), built.File, R().GetFileName()), platform::Exception);
    EXPECT_FALSE(R().RepStat() & rsNoSez);
    EXPECT_EQ(R().TypParCis(), 2);
    // Point 1 of the drawing's sketch, without a territory.
    const TCisloBoduK nah = R().DefLyxParMX.NahCbD;
    // The territory is -1 even though the header was given En_KU 12.
    EXPECT_EQ(std::make_tuple(nah.Kat, nah.c3.bo), std::make_tuple(-1, uint16_t(1)));
}

// Through the work drawing: the database opened with open kind 11 makes the drawing beside it.
TEST_F(DataLoadVfkTest, WorkDrawingOpensTheDatabase) {
    // Unlike the tests that call the loader themselves, this one opens the database as a document,
    // so the work drawing has to create loader and database on its own.
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    // Open takes its loader and its database from these factories, so they have to be set before
    // the first call.
    WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
    WorkGdsPorts().Import.NewCadastralDb = NewKnCadastralDb;
    Root.Dir("db");
    const std::string db = Path("db/Export_vse.sqlite");
    // The sample is copied into the test's directory because the new drawing is written beside the
    // database it comes from.
    std::filesystem::copy_file(ExportVseDb(), db);
    Broker.WorkInt = -1;
    G = Open(db, 11, Catalogue(VfkFeatures()));
    Before = 0;
    // With WorkInt -1 the drawing takes its name from the database; with one territory, as below,
    // from the territory's code.
    EXPECT_EQ(platform::ExtractFileName(G->SourceName()), "Export_vse.QY15");
    EXPECT_TRUE(std::filesystem::exists(Path("db/Export_vse.QYI")));
    std::map<uint16_t, TCount> n = ByLink();
    EXPECT_EQ(n[4101], (TCount{4884, 9801}));
    EXPECT_EQ(n[4102], (TCount{486 + 58 + 1, 982}));
    EXPECT_EQ(n[4106], (TCount{261, 2978}));
    // The list and the elements as the record-by-record build of the list gave them.
    auto fingerprint = [&] {
        TLinkFingerprint f;
        f.AddList(*R().XSezObj);
        f.AddElements(R(), 2);
        return f.H;
    };
    EXPECT_EQ(fingerprint(), 4367539660153534924u);
    // Closes the first drawing before the same database is opened again for one territory.
    G.reset();

    Broker.WorkInt = 693936;
    G = Open(db, 11, Catalogue(VfkFeatures()));
    EXPECT_EQ(platform::ExtractFileName(G->SourceName()), "693936.QY15");
    n = ByLink();
    EXPECT_EQ(n[4102], (TCount{443 + 54, 896}));
    // 349 is 21 + 275 + 40 + 13 from the import of all territories; the 8 counted there in
    // addition are not part of the one-territory result.
    EXPECT_EQ(n[4103], (TCount{495 + 349, 990}));
    EXPECT_EQ(fingerprint(), 4535579134713955089u);
}

// The inner drawing runs its steps in their order.
TEST_F(DataLoadVfkTest, InnerDrawingStepsInTheirOrder) {
    // Asks the import for its list of steps without running them, so the drawing stays without
    // elements and names and order are what is tested.
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    OpenDrawing(VfkFeatures(), "S.QY15");
    Dm = NewKnCadastralDb();
    Dm->OpenDb(ExportVseDb(), "");
    Ld->SetFDm1(Dm.get());
    TVfkImport imp(*Ld, *Dm);
    std::vector<std::string> names;
    for (const TVfkStep& s : imp.InnerSteps()) {
        // A step needs a function to run; an empty one would fail here under its name.
        EXPECT_TRUE(s.Run) << s.Name;
        names.push_back(s.Name);
    }
    // The order is part of the result. For lines and buildings the "GP" step follows its
    // counterpart at once, while from "Značky budov +" to "Popis" the plain steps run first and
    // their "GP" steps after them as a block. The names are compared exactly, including the blank
    // at the end of the last one.
    EXPECT_EQ(names, (std::vector<std::string>{"Vnitřní kresba",
                                               "Vnitřní kresba GP",
                                               "Břemena",
                                               "Břemena GP",
                                               "Budovy",
                                               "Budovy GP",
                                               "Značky budov",
                                               "Značky budov GP",
                                               "Značky budov +",
                                               "Mezníky",
                                               "Bodove značky",
                                               "Chráněná území, ochranná pásma, liniové prvky",
                                               "Popis",
                                               "Značky budov + GP",
                                               "Mezníky GP",
                                               "Bodove značky GP",
                                               "Chráněná území, ochranná pásma, liniové prvky GP",
                                               "Popis GP",
                                               "Značky bodového pole",
                                               "Popis bodového pole",
                                               "Popis BPEJ",
                                               "Hranice BPEJ "}));
    // The outer steps are a list of their own; its second entry, "Vnitřní kresba", has the same
    // name as the first inner step.
    std::vector<std::string> outer;
    for (const TVfkStep& s : imp.Steps())
        outer.push_back(s.Name);
    EXPECT_EQ(outer, (std::vector<std::string>{"Hranice parcel", "Vnitřní kresba", "Popis parcel",
                                               "Orientační mapa"}));
}

// The symbols, texts and parcel images of the sample, by their features.
TEST_F(DataLoadVfkTest, SampleSymbolsTextsAndParcelNumbers) {
    // Where the first test counts by link, this one counts by feature, which shows whether symbols
    // and texts got the right kind and variant.
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    Import(ExportVseDb(), -1);
    std::map<uint16_t, int32_t> byFeature;
    int32_t arrows = 0, arrowTextAtDescription = 0, landUseOffLevel = 0, mapElements = 0;
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    // Finds a parcel's description, the 'PPC' row. The walk below checks that an arrow's text
    // stands exactly there.
    platform::TDbStatement ppc = db.Prepare("SELECT SOURADNICE_X, SOURADNICE_Y FROM OP WHERE PAR_ID = ? AND "
                                            "OPAR_TYPE = 'PPC'");
    ForEachElem([&](const TElemSeen& e) {
        ++byFeature[e.Idf];
        mapElements += (e.El->eh().EFlag & 0x0020) != 0;
        if (e.Idf >= 40 && e.El->LvlEl() != 3)
            ++landUseOffLevel;
        // Features 32 and 33 are the parcel numbers, and the bit 32 of the flags marks those drawn
        // with an arrow. Both happen to use the number 32 in different senses.
        if ((e.Idf == 32 || e.Idf == 33) && (e.El->GetPCFlag() & 32)) {
            ++arrows;
            ppc.Reset();
            ppc.BindInt64(1, e.El->GetElAtrI64(4104));
            // Step comes first in the condition, so the columns are read only when the parcel has
            // a description. The 0.005 allows for rounding of the stored coordinates.
            if (ppc.Step() && std::abs(e.El->XYCTxD().X - ppc.ColumnDouble(0)) < 0.005 &&
                std::abs(e.El->XYCTxD().Y - ppc.ColumnDouble(1)) < 0.005)
                ++arrowTextAtDescription;
        }
    });
    // The current state's, and the plan's building symbol, two "+" building symbols, 8 marks, 8 numbers
    // and 3 land-use symbols.
    const std::map<uint16_t, int32_t> expected = {
        {20, 58 + 1}, {21, 21 + 2}, {22, 275 + 8}, {23, 6},  {24, 20}, {25, 14}, {26, 21},
        {27, 21},     {28, 72},     {29, 1},       {30, 11}, {31, 1},  {34, 0}};
    // A feature with no elements gives 0 here, which is the expected count for feature 34.
    for (const auto& [idf, count] : expected)
        EXPECT_EQ(byFeature[idf], count) << idf;
    EXPECT_EQ(byFeature[32] + byFeature[33], 615 + 8);
    int32_t landUse = 0, plusVariants = 0;
    for (uint16_t idf = 40; idf < 56; ++idf)
        (idf % 2 == 0 ? landUse : plusVariants) += byFeature[idf];
    // The 12 land-use rows of the old state whose parcel has no number there are not the nearest to one.
    EXPECT_EQ(landUse, 342 - 12 + 3);
    EXPECT_EQ(plusVariants, 12);
    EXPECT_EQ(landUseOffLevel, 0);
    EXPECT_EQ(arrows, 59);
    EXPECT_EQ(arrowTextAtDescription, 59);
    EXPECT_EQ(mapElements, 0) << "the sample has no orientation map";
}

// Symbols, texts, parcel images and the orientation map of a database built in code.
std::string SymbolDb(const std::string& puvod) {
    // PAR comes in with KnPar, which therefore has to stand before the insert into PAR. In OB, OP,
    // DPM and SPOM the coordinates are written Y first, so 700100, 1100100 is expected back as the
    // point {1100100, 700100}. Parcels 100 and 104 differ in the size of their number, 0.25
    // against 0.3, which decides whether an arrow is made.
    return SmallDb("5.5", puvod) + KnPar +
           "CREATE TABLE OB (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, TYPPPD_KOD BIGINT, "
           "SOURADNICE_Y FLOAT, SOURADNICE_X FLOAT, VELIKOST FLOAT, UHEL FLOAT, BUD_ID BIGINT, OBRBUD_TYPE "
           "CHAR(10));"
           "CREATE TABLE OP (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, TYPPPD_KOD BIGINT, "
           "SOURADNICE_Y FLOAT, SOURADNICE_X FLOAT, TEXT_ LONGTEXT, VELIKOST FLOAT, UHEL FLOAT, PAR_ID "
           "BIGINT, "
           "OPAR_TYPE CHAR(10), VZTAZNY_BOD SMALLINT);"
           "CREATE TABLE POM (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, TYPPPD_KOD BIGINT, "
           "TEXT_ LONGTEXT, VELIKOST FLOAT, UHEL FLOAT, VZTAZNY_BOD SMALLINT, KATUZE_KOD INTEGER);"
           "CREATE TABLE SPOM (POM_ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, "
           "PORADOVE_CISLO_BODU "
           "INTEGER, SOURADNICE_Y FLOAT, SOURADNICE_X FLOAT, PARAMETRY_SPOJENI CHAR(10));"
           // 1019 is drawn as 1018; 999 has no feature.
           "INSERT INTO DPM VALUES (60, 0, 2, 1019, 'BPP', 693936, 700001, 1100001, 1, 0, NULL, NULL, 0),"
           "(61, 0, 2, 999, 'BPP', 693936, 700001, 1100001, 1, 0, NULL, NULL, 0),"
           // Marks of the cancelled context on the points 1 and 2.
           "(5001, 0, 1, 105, 'MEZ', 693936, NULL, NULL, 1, 0, 1, NULL, 0),"
           "(5999, 0, 1, 105, 'MEZ', 693936, NULL, NULL, 1, 0, 2, NULL, 0);"
           "INSERT INTO OB VALUES (70, 0, 3, 404, 700002, 1100002, 1, 0, 7, 'ZDB'),"
           "(71, 0, 2, 404, 700003, 1100003, 1, 0, 8, 'ZDB');"
           "INSERT INTO PAR (ID, STAV_DAT, PRIZNAK_KONTEXTU, KATUZE_KOD, KATUZE_KOD_PUV, DRUH_CISLOVANI_PAR, "
           "DRUPOZ_KOD, ZPVYPA_KOD, TEL_ID) VALUES (100, 0, 2, 693936, NULL, 2, 2, 0, 5),"
           "(101, 0, 2, 693936, NULL, 2, 2, 0, 5), (102, 0, 2, 693936, NULL, 2, 2, 0, 5),"
           "(103, 0, 2, 693936, NULL, 2, 2, 0, 5), (104, 0, 2, 693936, NULL, 2, 2, 0, NULL);"
           // A small number with its description and two land-use symbols at 3 m and 5 m: of a code with a
           // "+" variant, and of one without.
           "INSERT INTO OP VALUES (1000, 0, 2, 18, 700100, 1100100, '12', 0.25, 0, 100, 'PC', 0),"
           "(1001, 0, 2, 1018, 700100, 1100110, '12', 1, 0, 100, 'PPC', 0),"
           "(1002, 0, 2, 304, 700103, 1100100, NULL, 1, 0, 100, 'ZDP', 0),"
           "(1003, 0, 2, 304, 700105, 1100100, NULL, 1, 0, 100, 'ZDP', 0),"
           "(1010, 0, 2, 18, 700200, 1100200, '13', 0.25, 0, 101, 'PC', 0),"
           "(1011, 0, 2, 1018, 700200, 1100210, '13', 1, 0, 101, 'PPC', 0),"
           "(1012, 0, 2, 305, 700203, 1100200, NULL, 1, 0, 101, 'ZDP', 0),"
           "(1013, 0, 2, 305, 700205, 1100200, NULL, 1, 0, 101, 'ZDP', 0),"
           "(1020, 0, 2, 18, 700300, 1100300, '(125/3)', 1, 0, 102, 'PC', 0),"
           "(1030, 0, 2, 18, 700400, 1100400, '125/12', 1, 0, 103, 'PC', 0),"
           // A number too large for an arrow: its description stays a text.
           "(1040, 0, 2, 18, 700500, 1100500, '14', 0.3, 0, 104, 'PC', 0),"
           "(1041, 0, 2, 1018, 700500, 1100510, '14', 1, 0, 104, 'PPC', 0);"
           "INSERT INTO POM VALUES (80, 0, 2, 28, '7', 0, 0, 0, 693936);"
           "INSERT INTO SPOM VALUES (80, 0, 2, 1, 700600, 1100600, NULL);";
}

std::vector<TFeatureRec> SymbolFeatures() {
    // Code 304 occurs twice, as feature 56 and its "+" variant 57, while 305 has no variant. Code
    // 18 is followed by 19 for numbers in brackets. Code 1018 serves a symbol and a text, which
    // the element type keeps apart.
    std::vector<TFeatureRec> f = {Feat(1, Fea_Point, "Bod", 1),
                                  Feat(50, Fea_Point, "BPP 1018", 1018, 7),
                                  Feat(51, Fea_Point, "ZDB", 404, 5),
                                  Feat(52, Fea_Point, "MEZ", 105, 8),
                                  Feat(53, Fea_Centr, "PC 18", 18),
                                  Feat(54, Fea_Centr, "PC 19", 19),
                                  Feat(55, Fea_Text, "PPC", 1018),
                                  Feat(56, Fea_Point, "ZDP 304", 304, 3),
                                  Feat(57, Fea_Point, "ZDP 304 +", 304, 3),
                                  Feat(58, Fea_Point, "ZDP 305", 305, 3),
                                  Feat(59, Fea_Centr, "PC 28", 28)};
    for (TFeatureRec& x : f)
        x.MskT.M = x.Typ == Fea_Point ? 7 : 1; // symbol 7; text mask 1
    return f;
}

// Follows single rows of SymbolDb to their elements. It sets the loader up by itself instead of
// calling Import because it needs its own small catalogue.
TEST_F(DataLoadVfkTest, SymbolsTextsAndParcelImages) {
    const TBuiltDb built(SymbolDb("ISKN"));
    OpenDrawing(SymbolFeatures(), "Z.QY15");
    Dm = NewKnCadastralDb();
    Dm->OpenDb(built.File, "");
    Ld->SetFDm1(Dm.get());
    Ld->SetWorkInt(-1);
    Ld->Load(TImportLoader::VKFADO, R(), built.File, R().GetFileName());
    // Holds copies of what the checks need, so they can be made after the walk over the elements
    // has ended.
    struct TSeen {
        uint16_t Idf = 0;
        uint8_t Typ = 0;
        TDPoint At, TextAt;
        uint32_t PcFlag = 0;
        TNParCisRec Number;
        uint8_t PenW = 0, Lvl = 0;
        uint16_t EFlag = 0;
        double Height = 0, Width = 0;
    };
    // By the link's id: the object's own, for the parcel images the parcel's.
    std::multimap<int64_t, TSeen> byId;
    ForEachElem([&](const TElemSeen& e) {
        int64_t id = -1;
        // The links of symbols, texts and parcel images. Elements linked otherwise, such as the
        // boundaries, are kept under -1 and do not disturb the lookups.
        for (const uint16_t t : {4102, 4103, 4104, 4108})
            if (e.El->GetElAtrI64(t) != -1)
                id = e.El->GetElAtrI64(t);
        // The values are given in the order of the fields of TSeen. The two empty ones, the text's
        // place and the parcel number, are filled in below for centroids, type 116.
        TSeen s{e.Idf,
                e.Typ,
                e.El->XYD(),
                {},
                e.El->GetPCFlag(),
                {},
                e.El->DHdr().PenW,
                e.El->LvlEl(),
                e.El->eh().EFlag,
                e.El->Height(),
                e.El->Width()};
        if (e.Typ == 116) {
            s.TextAt = e.El->XYCTxD();
            e.El->ToNParCisRec(s.Number);
        }
        byId.emplace(id, s);
    });
    // The element of the id and feature.
    auto one = [&](int64_t id, uint16_t idf) {
        std::vector<TSeen> found;
        for (auto [it, end] = byId.equal_range(id); it != end; ++it)
            if (it->second.Idf == idf)
                found.push_back(it->second);
        EXPECT_EQ(found.size(), 1u) << id << " " << idf;
        return found.empty() ? TSeen{} : found.front();
    };
    EXPECT_EQ(byId.count(60), 1u);
    EXPECT_EQ(one(60, 50).Typ, 113) << "1019 drawn as 1018";
    EXPECT_EQ(byId.count(61), 0u) << "no feature of 999";
    // Objects 70 and 71 have the same code and differ in context, 3 against 2, and the pen width
    // follows it.
    EXPECT_EQ(one(70, 51).PenW, 3) << "a building symbol of context 3";
    EXPECT_EQ(one(71, 51).PenW, 2);

    // The small number: its text at the description, the centroid at its own point, with the arrow; the
    // nearer land-use symbol with its feature, the farther in its "+" variant.
    const TSeen n = one(100, 53);
    EXPECT_EQ(n.At, (TDPoint{1100100, 700100}));
    EXPECT_EQ(n.TextAt, (TDPoint{1100110, 700100}));
    EXPECT_TRUE(n.PcFlag & 32);
    EXPECT_EQ(one(100, 56).At, (TDPoint{1100100, 700103}));
    EXPECT_EQ(one(100, 56).Lvl, 3);
    // Measured from the number at Y 700100, the symbols stand 3 and 5 away; the nearer one keeps
    // feature 56 and the farther goes to 57.
    EXPECT_EQ(one(100, 57).At, (TDPoint{1100100, 700105}));
    EXPECT_EQ(byId.count(100), 3u) << "the description went to the arrow";
    EXPECT_EQ(one(101, 58).At, (TDPoint{1100200, 700203}));
    // The number and the nearer symbol remain. The farther one, at Y 700205, would need a variant
    // that the catalogue does not offer, and makes no element.
    EXPECT_EQ(byId.count(101), 2u) << "no + variant of 305";

    const TSeen bracket = one(102, 54);
    // The number is packed as main part times 10000 plus subdivision times 10: 125/3 gives 1250000
    // + 30, 125/12 gives 1250000 + 120, and a plain 7, further below, 70000. The brackets are not
    // part of it and show in the flag.
    EXPECT_EQ(bracket.Number.ParPodDil, 1250030) << "a number in brackets takes the code after its own";
    EXPECT_TRUE(bracket.Number.Cflag4 & cf_Brackets);
    EXPECT_EQ(one(103, 53).Number.ParPodDil, 1250120);
    EXPECT_FALSE(one(103, 53).Number.Cflag4 & cf_Brackets);

    const TSeen big = one(104, 53);
    EXPECT_FALSE(big.PcFlag & 32);
    EXPECT_EQ(big.At, (TDPoint{1100500, 700500}));
    EXPECT_TRUE(big.PcFlag & 8192) << "a parcel without a title";
    // It is found under parcel 104, the parcel of its OP row.
    EXPECT_EQ(one(104, 55).Typ, 17) << "the description as a text of its own";

    // The orientation map's parcel number of size 0.
    const TSeen map = one(80, 59);
    EXPECT_TRUE(map.EFlag & 0x0020);
    EXPECT_TRUE(map.PcFlag & 16);
    // A size of 0 in the database does not make a number of no height: 0.02 is used. The width of
    // about 0.0176 that goes with it is stored as a multiple of 0.02, so it is compared with a
    // tolerance of 0.01.
    EXPECT_DOUBLE_EQ(map.Height, 0.02);
    EXPECT_NEAR(map.Width, 0.02 * 0.882353, 0.01) << "stored in 0.02 steps";
    EXPECT_EQ(map.Number.ParPodDil, 70000);
}

// Outside the office's data a mark of context 1 is cancelled unless its id ends in 999.
TEST_F(DataLoadVfkTest, MarksOfOtherDataAreCancelledByTheirId) {
    // The same database as in the test before, but with the origin GKU, which makes the last three
    // digits of a mark's id decide.
    const TBuiltDb built(SymbolDb("GKU"));
    OpenDrawing(SymbolFeatures(), "M.QY15");
    Dm = NewKnCadastralDb();
    Dm->OpenDb(built.File, "");
    Ld->SetFDm1(Dm.get());
    Ld->SetWorkInt(-1);
    Ld->Load(TImportLoader::VKFADO, R(), built.File, R().GetFileName());
    std::map<int32_t, uint16_t> flagsByY;
    ForEachElem([&](const TElemSeen& e) {
        if (e.Idf == 52)
            flagsByY[int32_t(std::lround(e.El->XYD().Y))] = e.El->eh().EFlag;
    });
    ASSERT_EQ(flagsByY.size(), 2u);
    EXPECT_TRUE(flagsByY[700000] & 0x1000) << "id 5001 on point 1";
    EXPECT_FALSE(flagsByY[700010] & 0x1000) << "id 5999 on point 2";
}

// Both tables are checked at their edges, where a wrong index would do harm: values just outside
// must give the fallback and not a neighbour's entry.
TEST(VfkCodeTables, FeatureCodesAndAlignments) {
    EXPECT_EQ(VfkFeatureCode(1019), 1018);
    EXPECT_EQ(VfkFeatureCode(18), 18);
    EXPECT_EQ(VfkFeatureCode(1043), 1043);
    // 17 and 1044 lie directly beside the accepted 18 and 1043, and 1016 lies between accepted
    // codes, so acceptance is not a matter of one range.
    for (const int32_t code : {999, 17, 1044, 0, -5, 1016})
        EXPECT_EQ(VfkFeatureCode(code), -1) << code;
    const uint8_t expected[] = {0, 0, 16, 32, 128, 144, 160, 64, 80, 96};
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(VfkAlignment(i), expected[i]);
    // Outside 0 to 9 the result is 0, the same as for the entries 0 and 1.
    EXPECT_EQ(VfkAlignment(10), 0);
    EXPECT_EQ(VfkAlignment(-1), 0);
}

// A group is the run of rows that share id, state and context. The table has one case for each
// boundary, and the sort by N fixes the order in which they arrive.
TEST(VfkRowGroup, GroupsByIdStateAndContext) {
    TTestDir dir;
    platform::TDbConnection db(dir.Path + "/g.sqlite", platform::TDbConnection::TOpen::Create);
    // Rows 1 and 2 belong together; row 3 has the same id but state 1 and starts a new group. Rows
    // 4 and 5 agree in everything but have id 0, which stands for no object, so they stay
    // separate. Row 6 has no context.
    db.Exec("CREATE TABLE X (ID BIGINT, STAV_DAT SMALLINT, PRIZNAK_KONTEXTU SMALLINT, TYPE CHAR(10), "
            "UHEL FLOAT, TEXT_ LONGTEXT, N INTEGER);"
            "INSERT INTO X VALUES (1, 0, 2, ' ABCDEFGHI ', 200, ' a ', 1), (1, 0, 2, NULL, 0, NULL, 2),"
            "(1, 1, 2, NULL, 0, NULL, 3), (0, 0, 2, NULL, 0, NULL, 4), (0, 0, 2, NULL, 0, NULL, 5),"
            "(2, 0, NULL, NULL, 0, NULL, 6);");
    // One object of more rows than a fixed group would hold.
    db.Exec("WITH RECURSIVE N(I) AS (SELECT 7 UNION ALL SELECT I + 1 FROM N WHERE I < 606) "
            "INSERT INTO X SELECT 3, 0, 2, NULL, 0, NULL, I FROM N");
    platform::TDbStatement s = db.Prepare("SELECT * FROM X ORDER BY N");
    TVfkRowGroup g(s, "ID", "TYPE");
    std::vector<std::pair<int64_t, size_t>> groups;
    std::vector<TVfkRadek> firsts;
    while (g.Next()) {
        groups.emplace_back(g.Rows.front().Id, g.Rows.size());
        // The first row is copied here because Rows is filled anew by the next call of Next.
        firsts.push_back(g.Rows.front());
    }
    EXPECT_EQ(groups,
              (std::vector<std::pair<int64_t, size_t>>{{1, 2}, {1, 1}, {0, 1}, {0, 1}, {2, 1}, {3, 600}}));
    // Blanks around the type are removed first, then it is cut to seven characters; ' ABCDEFGHI '
    // loses H and I.
    EXPECT_EQ(firsts[0].Typ, "ABCDEFG");
    EXPECT_EQ(firsts[0].Text, "a");
    // Angles are stored in gons, 400 to the full circle, so 200 becomes pi.
    EXPECT_NEAR(firsts[0].Angle, std::numbers::pi, 1e-12);
    EXPECT_EQ(firsts[4].Context, 2) << "no context";
    // The table has no columns for these three values, so the defaults 8, 0 and 0 appear.
    EXPECT_EQ(std::make_tuple(firsts[4].Quality, firsts[4].RefPoint, firsts[4].Ku), std::make_tuple(8, 0, 0));
    // In SQLite a further step after the last row would start the query again, so the group has to
    // remember that it reached the end.
    EXPECT_FALSE(g.Next()) << "a finished query stays finished";
}

} // namespace
} // namespace tarvo::test
