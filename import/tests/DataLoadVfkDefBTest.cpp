/*
 * Feeds rows of parcel definition points to the loader and checks the centroids that come out:
 * their feature, number, flags and place. Load opens a new drawing with the twelve group features,
 * runs a query and hands its rows to LoadVfkDefB; Centroids then reads the drawing back into plain
 * records. One test uses the outside sample database and is skipped without it. The other builds
 * its own SQLite tables to reach single cases, an empty result and a column that is not there.
 */
#include "import/tests/LoadFixture.h"

#include "cadastre/db/tests/KnTestDb.h"
#include "foundation/DSysUtil_Parcels.h"
#include "platform/Db.h"
#include "platform/Files.h"
#include "platform/Path.h"

#include <map>

namespace tarvo::test {
namespace {

// The parcel-group features 1 to 12 as centroid features with a label size of 2.5 x 2.0.
std::vector<TFeatureRec> GroupFeatures() {
    // The position is the group number less one: group 12, "Jiné KU EN", becomes feature 32. The
    // tests tell the groups apart by these numbers, 21 to 32.
    static const char* names[] = {"Parcela staveb.",  "Parcela pozem.",    "Evid.nemovitostí", "PK parc.staveb.",
                                  "PK parc.pozem.",   "Příděl staveb.",    "Příděl pozem.",    "Jiné KU staveb.",
                                  "Jiné KU pozem.",   "Jiné KU GP stav.",  "Jiné KU GP pozem.", "Jiné KU EN"};
    std::vector<TFeatureRec> f;
    for (uint16_t g = 1; g <= 12; ++g) {
        f.push_back(Feat(uint16_t(20 + g), Fea_Centr, names[g - 1]));
        f.back().MskK.M = 250 | 200u << 16;
        f.back().MskT.M = 2;
    }
    return f;
}

// The cadastral window's query of the parcels with definition points of one territory.
std::string DefBodQuery(int32_t ku) {
    // The column order counts, because the sample test reads by position: 4 and 5 for the two
    // parts of the number, 8 for Y and 9 for X. The sort order lets a second run of the query be
    // compared with the first centroid.
    return "SELECT DISTINCT PAR.ID,PAR.KATUZE_KOD,PAR.ZDPAZE_KOD,PAR.DRUH_CISLOVANI_PAR,"
           "PAR.KMENOVE_CISLO_PAR,PAR.PODDELENI_CISLA_PAR,PAR.KATUZE_KOD_PUV,PAR.DRUPOZ_KOD,"
           "OBDEBO.SOURADNICE_Y,OBDEBO.SOURADNICE_X FROM PAR INNER JOIN OBDEBO ON (PAR.ID=OBDEBO.PAR_ID) "
           "WHERE PAR.STAV_DAT<1 AND PAR.KATUZE_KOD=" +
           std::to_string(ku) +
           " ORDER BY PAR.KATUZE_KOD,PAR.ZDPAZE_KOD,PAR.DRUH_CISLOVANI_PAR,"
           "PAR.KMENOVE_CISLO_PAR,PAR.PODDELENI_CISLA_PAR,PAR.KATUZE_KOD_PUV";
}

class DataLoadVfkDefBTest : public DataLoadTest {
protected:
    void Load(platform::TDbConnection& db, const std::string& sql, int32_t ku, const std::string& rel = "DB.QYD2") {
        OpenDrawing(GroupFeatures(), rel);
        platform::TDbStatement s = db.Prepare(sql);
        // The cursor works on the statement, so it is declared after it and destroyed before it.
        std::unique_ptr<TDbRowCursor> rows = NewDbRowCursor(s);
        Ld->LoadVfkDefB(R(), *rows, ku);
    }
    struct TCentroid {
        uint16_t Idf;
        TNParCisRec Id;
        TDPoint At;
    };
    std::vector<TCentroid> Centroids() {
        std::vector<TCentroid> c;
        ForEachElem([&](const TElemSeen& e) {
            // An element of another type fails the test but is still recorded, so the counts
            // include it.
            EXPECT_EQ(e.Typ, 116);
            TNParCisRec r;
            e.El->ToNParCisRec(r);
            c.push_back({e.Idf, r, e.El->XYD()});
        });
        return c;
    }
};

TEST_F(DataLoadVfkDefBTest, DefinitionPointsOfTheSampleBecomeCentroidsOfTheirGroups) {
    if (ExportVseDb().empty())
        GTEST_SKIP() << "no outside test data";
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    Load(db, DefBodQuery(693936), 693936);
    const std::vector<TCentroid> c = Centroids();
    ASSERT_EQ(c.size(), 615u);
    std::map<uint16_t, int32_t> byFeature, byFlags;
    for (const TCentroid& e : c) {
        ++byFeature[e.Idf];
        ++byFlags[uint16_t(e.Id.Cflag4)];
    }
    // Both tallies cover the 615 centroids: 61 + 554 by feature, 196 + 419 by flags.
    EXPECT_EQ(byFeature, (std::map<uint16_t, int32_t>{{21, 61}, {22, 554}}));
    EXPECT_EQ(byFlags, (std::map<uint16_t, int32_t>{{16, 196}, {18, 419}})) << "no row is marked";
    EXPECT_TRUE(platform::FileExists(platform::SideFileName(R().GetFileName(), R().Seznam_Ext())));
    // The first row of the query sits at its definition point, or at the centre of its label's frame.
    platform::TDbStatement first = db.Prepare(DefBodQuery(693936));
    ASSERT_TRUE(first.Step());
    const TDPoint def{first.ColumnDouble(9), first.ColumnDouble(8)};
    EXPECT_LT(DistDP(c[0].At, def), 5.0);
    EXPECT_EQ(ParCisToStrPod(c[0].Id), std::to_string(first.ColumnInt64(4)) +
                                           (first.ColumnInt64(5) ? "/" + std::to_string(first.ColumnInt64(5)) : ""));
}

TEST_F(DataLoadVfkDefBTest, RowsOfOtherSourcesAndLandKindsAndAnEmptyQuery) {
    const std::string file = Path("defb.sqlite");
    platform::TDbConnection db(file, platform::TDbConnection::TOpen::Create);
    db.Exec("CREATE TABLE Q (katuze_kod INTEGER, ZDPAZE_KOD INTEGER, DRUH_CISLOVANI_PAR INTEGER, "
            "KMENOVE_CISLO_PAR INTEGER, PODDELENI_CISLA_PAR INTEGER, KATUZE_KOD_PUV INTEGER, DRUPOZ_KOD INTEGER, "
            "SOURADNICE_Y REAL, SOURADNICE_X REAL)");
    // Four rows, four choices: feature 20 + g shows the group g taken. Rows 2 and 3 share land
    // kind 13 and differ in the numbering kind, 2 against 1; both end in group 1, but the first
    // carries cf_Sk1To2 as a mark of the change.
    db.Exec("INSERT INTO Q VALUES (693936, 3, 2, 125, 0, 600008, 2, 700000, 1100000),"
            "(693936, NULL, 2, 126, 5, NULL, 13, 700010, 1100010),"
            "(693936, NULL, 1, 127, 0, NULL, 13, 700020, 1100020),"
            "(693936, 4, 1, 128, 0, 600008, 2, 700030, 1100030)");
    Load(db, "SELECT * FROM Q", 693936);
    const std::vector<TCentroid> c = Centroids();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[0].Idf, 32) << "source 3 with a former territory: \"Jiné KU EN\"";
    EXPECT_EQ(int32_t(c[0].Id.KuPuv), 600008);
    EXPECT_EQ(c[1].Idf, 21) << "land kind 13 numbered as a building parcel";
    EXPECT_EQ(int32_t(c[1].Id.Cflag4), cf_Default | cf_Pod | cf_Sk1To2);
    EXPECT_EQ(c[2].Idf, 21);
    EXPECT_EQ(int32_t(c[2].Id.Cflag4), cf_Default) << "a building parcel of land kind 13 is not marked";
    EXPECT_EQ(c[3].Idf, 28) << "source 4, building, former territory: group 8";

    db.Exec("DELETE FROM Q");
    // Another drawing name, so the side file found below cannot be the one of the load before.
    Load(db, "SELECT * FROM Q", 693936, "E.QYD2");
    EXPECT_EQ(CountElems(), 0);
    EXPECT_TRUE(platform::FileExists(platform::SideFileName(R().GetFileName(), R().Seznam_Ext())));

    db.Exec("CREATE TABLE B (katuze_kod INTEGER)");
    // With a row present the case holds whether columns are looked up beforehand or on the first
    // row.
    db.Exec("INSERT INTO B VALUES (1)");
    EXPECT_THROW(Load(db, "SELECT * FROM B", 693936, "F.QYD2"), platform::EDbError) << "a missing column";
}

} // namespace
} // namespace tarvo::test
