/*
 * Generates a SQLite table of cadastral areas from a registry file and checks both the stored rows
 * and the searches that TPrehledKU runs over them. The table is built on the first call of Table()
 * and shared from then on; tests that need a different or a disposable database make one in a TDir
 * of their own. TOverview counts prepared statements, which lets a test tell an answer taken from
 * memory from one that queried the database.
 */
#include "dblayers/KatuzeGen.h"
#include "dblayers/PrehledKU.h"

#include "platform/Db.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

const std::string Ob = std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz";

// A temporary directory that lives as long as the object; the destructor deletes it with its
// contents. A copy would delete the same directory, so keep one object per directory.
struct TDir {
    std::string Path;
    TDir() {
        std::string pattern = fs::temp_directory_path().string() + "/katuze-XXXXXX";
        // mkdtemp writes the unique name over the six X characters in place, so it needs the
        // string's writable buffer.
        Path = ::mkdtemp(pattern.data());
    }
    ~TDir() { fs::remove_all(Path); }
};

// The table built once from the registry file for all tests.
const std::string& Table() {
    // Declared before the file name because the initializer below uses its path. Being static, it
    // keeps the directory until the program ends.
    static TDir dir;
    static const std::string file = [] {
        const std::string f = dir.Path + "/katuze.sqlite";
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a lambda returning
        // a string cannot do.
        EXPECT_EQ(KatuzeGen({Ob}, f), 4);
        return f;
    }();
    return file;
}

// An overview opened on a database, with a count of the statements prepared since.
struct TOverview {
    TPrehledKU Ku;
    int Prepares = 0;
    explicit TOverview(const std::string& db = Table()) {
        Ku.Init(db, "KATUZE");
        // Set after Init, so statements prepared during opening are not counted. The hook holds
        // this object's address, so the object must not be copied or moved.
        Ku.Db()->BeforePrepare = [this] { ++Prepares; };
    }
};

} // namespace

TEST(KatuzeGen, AreasOfTheRegistryFile) {
    platform::TDbConnection db(Table(), platform::TDbConnection::TOpen::ReadOnly);
    struct Case {
        int32_t kod;
        const char* nazev;
        int32_t vrcholy;
    };
    const Case cases[] = {{752321, "Solany", 807},
                          {624896, "Děčany", 266},
                          {624900, "Lukohořany", 418},
                          {624918, "Semeč", 322}};
    platform::TDbStatement ku = db.Prepare("SELECT NAZEV, OBEC_KOD, OKRES_KOD FROM KATUZE WHERE KOD=?1");
    platform::TDbStatement geom = db.Prepare("SELECT Geom FROM KUGEOM WHERE Kod=?1");
    for (const Case& c : cases) {
        ku.BindInt64(1, c.kod);
        ASSERT_TRUE(ku.Step()) << c.kod;
        EXPECT_EQ(ku.ColumnText(0), c.nazev);
        EXPECT_EQ(ku.ColumnInt64(1), 564729);
        EXPECT_EQ(ku.ColumnInt64(2), 3506);
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so both
        // statements are reset before the next area.
        ku.Reset();
        geom.BindInt64(1, c.kod);
        ASSERT_TRUE(geom.Step());
        std::vector<TDPoint> obvod;
        ASSERT_TRUE(CtiKuGeom(geom.ColumnBlob(0), obvod));
        EXPECT_EQ(obvod.size(), size_t(c.vrcholy)) << c.nazev;
        geom.Reset();
    }
    platform::TDbStatement solany =
        db.Prepare("SELECT X1, X2, Y1, Y2, SXKU, SYKU FROM KATUZE WHERE KOD=752321");
    ASSERT_TRUE(solany.Step());
    // The box is in hundredths of a metre and the centroid in metres: X runs from 996485.77 to
    // 999870.61, and the centroid's 997810.00 lies between them.
    EXPECT_EQ(solany.ColumnInt64(0), 99648577);
    EXPECT_EQ(solany.ColumnInt64(1), 99987061);
    EXPECT_EQ(solany.ColumnInt64(2), 77031637);
    EXPECT_EQ(solany.ColumnInt64(3), 77346430);
    EXPECT_DOUBLE_EQ(solany.ColumnDouble(4), 997810.00);
    EXPECT_DOUBLE_EQ(solany.ColumnDouble(5), 772600.05);
}

// GDAL reads the same registry file: the areas' codes, the vertex counts of their outlines and their boxes
// (east and north negative, so X1 = -north max, Y1 = -east max, in 0.01 m).
TEST(KatuzeGen, OracleGdalReadsTheSameAreas) {
    // Runs only on request through the environment variable and with the tool on the path;
    // otherwise the test is skipped, not failed.
    if (!std::getenv("TARVO_ORACLE") || std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    const std::string out = test::RunTool("timeout 60 ogrinfo -ro -q /vsigzip/" + Ob +
                                          " -dialect SQLite -sql \"SELECT Kod, ST_NPoints(OriginalniHranice) "
                                          "AS n, MbrMinX(OriginalniHranice) AS e1,"
                                          " MbrMaxX(OriginalniHranice) AS e2, MbrMinY(OriginalniHranice) AS "
                                          "n1, MbrMaxY(OriginalniHranice) AS n2"
                                          " FROM KatastralniUzemi\" 2>/dev/null");
    // "  name (Type) = value" lines, one group per area.
    std::map<std::string, std::vector<double>> f;
    std::istringstream in(out);
    // From "  Kod (Integer) = 752321" the key is the text between the indent and the next blank,
    // "Kod", and the value starts three characters after the position of " = ". Values pile up per
    // key in output order, so index i means the same area under each key.
    for (std::string line; std::getline(in, line);)
        if (const size_t eq = line.find(" = "); eq != std::string::npos && line.starts_with("  "))
            f[line.substr(2, line.find(' ', 2) - 2)].push_back(std::stod(line.substr(eq + 3)));
    // A key that never appeared yields an empty vector here, so missing output fails with the
    // tool's text shown, before anything is indexed.
    ASSERT_EQ(f["Kod"].size(), 4u) << out;
    platform::TDbConnection db(Table(), platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement ku = db.Prepare("SELECT X1, X2, Y1, Y2 FROM KATUZE WHERE KOD=?1");
    platform::TDbStatement geom = db.Prepare("SELECT Geom FROM KUGEOM WHERE Kod=?1");
    for (size_t i = 0; i < 4; ++i) {
        const int64_t kod = int64_t(f["Kod"][i]);
        SCOPED_TRACE(kod);
        ku.BindInt64(1, kod);
        ASSERT_TRUE(ku.Step());
        // Negating turns the largest north into the smallest X: -996485.77 gives 99648577.
        // Rounding is needed because the product with 100 may fall just beside the whole number.
        EXPECT_EQ(ku.ColumnInt64(0), std::llround(-f["n2"][i] * 100));
        EXPECT_EQ(ku.ColumnInt64(1), std::llround(-f["n1"][i] * 100));
        EXPECT_EQ(ku.ColumnInt64(2), std::llround(-f["e2"][i] * 100));
        EXPECT_EQ(ku.ColumnInt64(3), std::llround(-f["e1"][i] * 100));
        ku.Reset();
        geom.BindInt64(1, kod);
        ASSERT_TRUE(geom.Step());
        std::vector<TDPoint> obvod;
        ASSERT_TRUE(CtiKuGeom(geom.ColumnBlob(0), obvod));
        EXPECT_EQ(double(obvod.size()), f["n"][i]);
        geom.Reset();
    }
}

TEST(KatuzeGen, BadSourceLeavesTheTargetAsItWas) {
    TDir dir;
    const std::string target = dir.Path + "/katuze.sqlite";
    ASSERT_EQ(KatuzeGen({Ob}, target), 4);
    const auto size = fs::file_size(target);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // generator reads it. The closing tag does not match the open element, which makes the XML
    // malformed.
    std::ofstream(dir.Path + "/bad.xml") << "<a><b></a>";
    EXPECT_ANY_THROW(KatuzeGen({dir.Path + "/bad.xml"}, target));
    EXPECT_EQ(fs::file_size(target), size);
}

TEST(PrehledKU, OutlineBlobBounds) {
    const std::vector<TLPoint> pts = {{100, 200}, {-300, 400}, {500, -600}};
    const std::string blob = KuGeomBlob(pts);
    // A header of 32 bytes, then 8 bytes for each of the three points.
    ASSERT_EQ(blob.size(), 32u + 24u);
    std::vector<TDPoint> obvod;
    ASSERT_TRUE(CtiKuGeom(blob, obvod));
    ASSERT_EQ(obvod.size(), 3u);
    // The blob holds hundredths, the outline read back holds metres: -300 becomes -3.0.
    EXPECT_DOUBLE_EQ(obvod[1].X, -3.0);
    EXPECT_DOUBLE_EQ(obvod[2].Y, -6.0);
    // Shorter than its count needs, a negative count, no header: no outline.
    EXPECT_FALSE(CtiKuGeom(blob.substr(0, blob.size() - 1), obvod));
    std::string neg = blob;
    // Sets the sign bit of the count while the blob keeps its full length, so only the count can
    // cause the refusal.
    neg[27] = '\x80';
    EXPECT_FALSE(CtiKuGeom(neg, obvod));
    EXPECT_FALSE(CtiKuGeom(blob.substr(0, 20), obvod));
}

TEST(PrehledKU, SetKATUZE) {
    TPrehledKU closed;
    // Zero and negative codes are refused and leave the current code at 0.
    EXPECT_FALSE(closed.SetKATUZE(0));
    EXPECT_FALSE(closed.SetKATUZE(-5));
    EXPECT_EQ(closed.BlKOD(), 0);
    ASSERT_TRUE(closed.SetKATUZE(600008)); // without any database
    EXPECT_EQ(closed.BlNazev(), "Náhradní katastr");
    EXPECT_EQ(closed.PorCis(), 777);
    EXPECT_EQ(closed.BlObec_Kod(), -1);
    EXPECT_FALSE(closed.BylActKatuze());

    TOverview o;
    ASSERT_TRUE(o.Ku.SetKATUZE(624900));
    EXPECT_EQ(o.Ku.BlNazev(), "Lukohořany");
    EXPECT_EQ(o.Ku.BlObec(), "Děčany");
    EXPECT_EQ(o.Ku.BlObec_Kod(), 564729);
    EXPECT_EQ(o.Ku.BlOkres_Kod(), 3506);
    // An area chosen by its code has no search distance, which reads as -1.
    EXPECT_EQ(o.Ku.BlDist(), -1);
    EXPECT_DOUBLE_EQ(o.Ku.BlDefB().X, o.Ku.Kurzor().SXKU);
    const int first = o.Prepares;
    EXPECT_TRUE(o.Ku.SetKATUZE(624900)); // already current: no search
    EXPECT_EQ(o.Prepares, first);
    // The grid moved the row: the second call moves it back.
    ASSERT_TRUE(o.Ku.Presun(752321));
    EXPECT_TRUE(o.Ku.SetKATUZE(624900));
    EXPECT_EQ(o.Ku.Kurzor().KOD, 624900);
    // An unknown code keeps the previous area.
    EXPECT_FALSE(o.Ku.SetKATUZE(111111));
    EXPECT_EQ(o.Ku.BlKOD(), 624900);
    EXPECT_EQ(o.Ku.BlNazev(), "Lukohořany");
}

TEST(PrehledKU, LocatesByCodeAndNamePrefix) {
    TOverview o;
    // The prefix matches regardless of letter case: "se" finds Semeč.
    EXPECT_TRUE(o.Ku.PresunNaNazev("se"));
    EXPECT_EQ(o.Ku.Kurzor().KOD, 624918);
    EXPECT_TRUE(o.Ku.PresunNaNazev("Dě"));
    EXPECT_EQ(o.Ku.Kurzor().KOD, 624896);
    EXPECT_FALSE(o.Ku.PresunNaNazev("X"));
    // A failed search leaves the cursor on the row it had.
    EXPECT_EQ(o.Ku.Kurzor().KOD, 624896);
    const std::vector<TKatuzeRow> rows = o.Ku.Radky();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows.front().NAZEV, "Děčany"); // by name, the Czech way
    EXPECT_EQ(rows.back().NAZEV, "Solany");
    // The whole name must be paired with the right municipality code; with another municipality
    // the result is 0.
    EXPECT_EQ(o.Ku.HledejKU("semeč", 564729), 624918);
    EXPECT_EQ(o.Ku.HledejKU("Semeč", 1), 0);
}

TEST(PrehledKU, AreaContainingAPoint) {
    TOverview o;
    ASSERT_TRUE(o.Ku.JeKuGeom());
    // In Lukohořany's outline and in Solany's box.
    const TDPoint p{999644.87, 772198.68};
    // Solany's box spans X 996485.77 to 999870.61 and Y 770316.37 to 773464.30, so it holds this
    // point too. The box alone would not settle it; the outline does.
    EXPECT_EQ(o.Ku.BlizkeKATUZEN(p, 0), 624900);
    EXPECT_EQ(o.Ku.BlKOD(), 624900);
    EXPECT_EQ(o.Ku.PocetObvodu(), 1u);
    const int first = o.Prepares;
    EXPECT_EQ(o.Ku.BlizkeKATUZEN(p, 0), 624900); // from the cache
    EXPECT_EQ(o.Prepares, first);
    EXPECT_DOUBLE_EQ(o.Ku.BlXY().X, p.X);
    // Also in Děčany's box.
    EXPECT_EQ(o.Ku.BlizkeKATUZEN({998774.51, 774515.07}, 0), 624918);
    EXPECT_EQ(o.Ku.PocetObvodu(), 2u);
    // With an order number the box decides alone: all areas here have PORCIS 0.
    EXPECT_EQ(o.Ku.BlizkeKATUZEN({0, 0}, 0), 0);
    // A point outside the areas returns 0 but keeps the area found before.
    EXPECT_EQ(o.Ku.BlKOD(), 624918);
}

TEST(PrehledKU, NearestCentroidWidensTheWindow) {
    TOverview o;
    // What making an area current costs, to tell the windows' queries from it.
    int n = o.Prepares;
    ASSERT_TRUE(o.Ku.SetKATUZE(624918));
    // Measured separately because a search that changes the area also pays for making it current.
    const int setCost = o.Prepares - n;
    n = o.Prepares;
    EXPECT_EQ(o.Ku.BlizkeKATUZE({999000, 773000}, 0), 624896);
    EXPECT_EQ(o.Prepares - n - setCost, 1); // the first window holds all four areas
    const TKatuzeRow& r = o.Ku.Kurzor();
    EXPECT_NEAR(std::hypot(999000 - r.SXKU, 773000 - r.SYKU), 1168.93, 0.01);

    n = o.Prepares;
    EXPECT_EQ(o.Ku.BlizkeKATUZE({999000 + 11000, 773000}, 0), 624896);
    // Moving the point 11 km away takes four queries in place of one, as the window has to grow
    // before it reaches a centroid.
    EXPECT_EQ(o.Prepares - n, 4); // the area is already current

    ASSERT_TRUE(o.Ku.SetKATUZE(752321));
    n = o.Prepares;
    EXPECT_EQ(o.Ku.BlizkeKATUZE({1, 1}, 0), 0);
    // The point lies over a thousand kilometres from the areas: the search gives up after eight
    // queries, keeps the current area and reports 1e38 as the distance.
    EXPECT_EQ(o.Prepares - n, 8);
    EXPECT_EQ(o.Ku.BlKOD(), 752321);
    EXPECT_EQ(o.Ku.BlDist(), 1e38);
}

TEST(PrehledKU, WithoutLookupTablesOrOutlines) {
    TDir dir;
    const std::string f = dir.Path + "/katuze.sqlite";
    {
        // The inner scope closes this connection before the overview opens the file.
        platform::TDbConnection db(f, platform::TDbConnection::TOpen::Create);
        db.Exec(
            "CREATE TABLE KATUZE (KOD INTEGER, NAZEV TEXT, PORCIS INTEGER, PORDSP INTEGER, CIS_RADA INTEGER, "
            "SXKU DOUBLE, SYKU DOUBLE, X1 INTEGER, Y1 INTEGER, X2 INTEGER, Y2 INTEGER, OBEC_KOD INTEGER, "
            "NAZEV_KP TEXT);"
            "INSERT INTO KATUZE VALUES (1, 'A', 123, 5, 2, 100, 100, 0, 0, 100000, 100000, 9, 'Úřad');"
            "INSERT INTO KATUZE VALUES (2, 'B', 124, 6, 1, 150, 150, 0, 0, 100000, 100000, 9, 'U, P');");
    }
    // Declared after dir, so it is destroyed first and the database is closed before its directory
    // is deleted.
    TOverview o(f);
    EXPECT_FALSE(o.Ku.JeKpu());
    EXPECT_TRUE(o.Ku.JePORDSP());
    ASSERT_TRUE(o.Ku.SetKATUZE(1));
    // A NAZEV_KP without a comma goes whole into the second part and leaves the first empty.
    EXPECT_EQ(o.Ku.BlKpu2(), "Úřad");
    EXPECT_EQ(o.Ku.BlKpu1(), "");
    // This table has no OKRES_KOD column, which reads as -1.
    EXPECT_EQ(o.Ku.BlOkres_Kod(), -1);
    EXPECT_FALSE(o.Ku.DvojiCis());
    EXPECT_EQ(o.Ku.PorDsp(), 5);
    // Without outlines: the nearest centroid of that order number.
    EXPECT_EQ(o.Ku.BlizkeKATUZEN({149, 149}, 1234), 1);
    EXPECT_EQ(o.Ku.BlizkeKATUZEN({101, 101}, 1240), 2);
    EXPECT_EQ(o.Ku.BlizkeKATUZEN({101, 101}, 0), 1);
}
