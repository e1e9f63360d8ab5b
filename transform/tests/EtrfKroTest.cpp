/*
 * Takes points from ETRF latitude, longitude and height to S-JTSK and back, and compares the
 * results with known values, with the reverse path and, on request, with PROJ. The transformer is
 * built from a version and a set of folders: it looks there for a correction grid and a
 * quasigeoid, shows in JeXY and JeHG which of them it has, and keeps the tables in a binary cache.
 * Tests on the fixture need the published grids and are skipped without them. The last flag of the
 * raising chains tells radians (true) from degrees (false).
 */
#include "transform/EtrfKro.h"

#include "foundation/tests/TestFolders.h"
#include "platform/Format.h"
#include "platform/testsupport/TestFiles.h" // ReadTestFile, RunTool

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace tarvo {
namespace {

constexpr double DegE = std::numbers::pi / 180;
const std::string Grids = TARVO_TESTDATA "/proj-cz";

bool HaveGrids() {
    return std::filesystem::exists(Grids + "/" + GridTiffName) &&
           std::filesystem::exists(Grids + "/" + GeoidTiffName);
}

// A test gets a temporary folder of its own, so a cache written by one test is not read by
// another.
class EtrfKroTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test's body from running, so the tests on this fixture need
    // no check of their own.
    void SetUp() override {
        if (!HaveGrids())
            GTEST_SKIP() << "no outside test data";
    }
    TEtrfKroFiles Files() const { return {{Grids}, Cache.Path + "/cache", {}}; }
    test::TTestDir Cache;
};

// An empty result means that nothing was raised. An exception of another type passes through and
// fails the test.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ETransfError& e) {
        return e.Message();
    }
    return {};
}

// EPSG Guidance Note 7-2: 16°50′59.179″ E, 50°12′32.442″ N on Bessel.
TEST(EtrfKroKrovak, GuidanceNotePoint) {
    const TEtrfKro2000 k;
    // The angles are decimal degrees times DegE: 50 + 12/60 + 32.442/3600 = 50.209011667.
    double B = 50.20901166666667 * DegE, L = 16.849771944444445 * DegE, Y, X;
    k.KrovakPlain(true, B, L, Y, X);
    // The note's figures have two decimals and differ from PROJ's by up to 0.0092 (in X), so the
    // bound is just over a centimetre, while PROJ is matched to a millimetre.
    EXPECT_NEAR(Y, 568991.00, 0.011);
    EXPECT_NEAR(X, 1050538.64, 0.011);
    EXPECT_NEAR(Y, 568990.9954, 0.001) << "PROJ krovak +czech";
    EXPECT_NEAR(X, 1050538.6308, 0.001);
    // Here true goes from B, L to Y, X, the opposite of the flag of KrovakProj. The modified
    // projection adds 5000000 to both coordinates and a small distortion, at this point about
    // -0.09 in Y and +0.08 in X.
    k.KrovakMod(true, B, L, Y, X);
    EXPECT_NEAR(Y, 5568990.91, 0.01);
    EXPECT_NEAR(X, 6050538.71, 0.01);
    double B2, L2;
    // The order of the arguments stays the same both ways: with false Y and X are read and the
    // angles are written.
    k.KrovakMod(false, B2, L2, Y, X);
    EXPECT_NEAR(B2, B, 1e-10);
    EXPECT_NEAR(L2, L, 1e-10);
}

TEST(EtrfKroKrovak, InterpolationOrders) {
    const double x[6] = {0, 1, 2, 3, 4, 5};
    double quartic[6], cubic[6];
    for (int i = 0; i < 6; ++i) {
        quartic[i] = std::pow(x[i], 4);
        cubic[i] = std::pow(x[i], 3) - 2 * x[i];
    }
    // Between the third and fourth node every order is used: a quartic is exact.
    EXPECT_NEAR(TEtrfKro2000::Interpol6(x, quartic, 2.5), std::pow(2.5, 4), 1e-12);
    // Between the second and third the sum ends after the third order: cubic exact, quartic not.
    EXPECT_NEAR(TEtrfKro2000::Interpol6(x, cubic, 1.5), std::pow(1.5, 3) - 3, 1e-12);
    // A cubic through the nodes 0 to 3 misses x⁴ at 1.5 by 1.5 · 0.5 · 0.5 · 1.5 = 0.5625, far
    // above the bound.
    EXPECT_GT(std::fabs(TEtrfKro2000::Interpol6(x, quartic, 1.5) - std::pow(1.5, 4)), 1e-3);
    // Between the first two only the line.
    EXPECT_NEAR(TEtrfKro2000::Interpol6(x, quartic, 0.5), 0.5, 1e-12);
    // The last node already counts as outside: 5 is refused just as -0.1 is.
    EXPECT_EQ(ErrorOf([&] { TEtrfKro2000::Interpol6(x, quartic, 5); }),
              "Chyba v interpolaci: Argument mimo tabulku!");
    EXPECT_EQ(ErrorOf([&] { TEtrfKro2000::Interpol6(x, quartic, -0.1); }),
              "Chyba v interpolaci: Argument mimo tabulku!");
}

TEST(EtrfKroKrovak, AnglesSplitAndJoined) {
    struct Case {
        int32_t N;
        double U;
        int32_t H, M;
        double S;
    };
    const double arc = 1 / 206264.80624709;
    // N chooses the split: 4 gives degrees, minutes and seconds, 5 minutes and seconds, 6 seconds
    // alone, 1 hours, minutes and seconds of time. A negative angle puts its sign on the first
    // part that is not zero: -65″ becomes 0, -1, 5 and -5″ becomes 0, 0, -5.
    const Case cases[] = {
        {4, 0, 0, 0, 0},
        {4, -(5400 * arc), -1, 30, 0},
        {4, -(5 * arc), 0, 0, -5},
        {5, 3725 * arc, 0, 62, 5},
        {6, 3725 * arc, 0, 0, 3725},
        {1, 15 * 3725 * arc, 1, 2, 5}, // time units
        {4, -(65 * arc), 0, -1, 5},
    };
    for (const Case& c : cases) {
        int32_t H, M;
        double S;
        TEtrfKro2000::DSAPB(c.N, c.U, H, M, S);
        EXPECT_EQ(H, c.H) << c.N << " " << c.U;
        EXPECT_EQ(M, c.M) << c.N << " " << c.U;
        EXPECT_NEAR(S, c.S, 1e-6) << c.N << " " << c.U;
    }
    // The way back takes a minus on one part as the sign of the whole angle: 1, 30, -0.5 is -(3600
    // + 1800 + 0.5)″ and not 5399.5″.
    EXPECT_NEAR(TEtrfKro2000::DRAD(0, -30, 0), -1800 / 206264.806247, 1e-15);
    EXPECT_NEAR(TEtrfKro2000::DRAD(1, 30, -0.5), -5400.5 / 206264.806247, 1e-15);
    EXPECT_NEAR(TEtrfKro2000::DRAD(1, 30, 0.5), 5400.5 / 206264.806247, 1e-15);
}

TEST(EtrfKroKrovak, NoTablesNoCorrections) {
    test::TTestDir empty;
    TEtrfKro2000 k(1, {{empty.Path}, empty.Path + "/cache", {}});
    EXPECT_FALSE(k.JeXY);
    EXPECT_FALSE(k.JeHG);
    double Y = 700000, X = 1100000;
    // Without a grid the call does not fail; it only adds the offset of 5000000 to both
    // coordinates.
    k.GridCorrection(Y, X);
    EXPECT_EQ(Y, 5700000);
    EXPECT_EQ(X, 6100000);
    double B, L, H;
    k.Krov_ETRF(B, L, H, 700000, 1100000, 300, false);
    EXPECT_EQ(H, 300) << "without the quasigeoid the heights are equal";
    EXPECT_FALSE(std::filesystem::exists(empty.Path + "/cache")) << "nothing to cache";
    // Version 3 finds no files.
    TEtrfKro2000 v3(3, {{Grids}, empty.Path + "/cache", {}});
    EXPECT_FALSE(v3.JeXY);
    EXPECT_FALSE(v3.JeHG);
    // The grids' folder is on the list, yet version 3 has no file names to look for, hence the
    // empty strings and no cache.
    EXPECT_EQ(v3.GetTableFileName(3), "");
    EXPECT_EQ(v3.GetBinFileName(3), "");
    EXPECT_FALSE(std::filesystem::exists(empty.Path + "/cache"));
}

// The user's own folders of the tables follow the one home-folder rule: PROJ's folder in the data folder
// and the cache in the cache folder, a relative value taken for none and the account's home folder for a
// HOME that is not absolute. Without a home folder there is no user's folder: the system's is the last.
TEST(EtrfKroFiles, TheUsersFoldersFollowTheHomeFolderRule) {
    const std::string account = test::AccountHome();
    // An account without a home folder gives an empty expectation, which the loop reads as no
    // user's folder.
    const auto inAccount = [&account](const std::string& sub) { return account.empty() ? "" : account + sub; };
    struct Case {
        const char *data, *cache, *home;
        std::string proj, cacheDir; // proj "": no user's folder
    };
    const Case cases[] = {
        {"/d", "/c", "/h", "/d/proj", "/c/tarvo"},
        {"/d/", "", "/h/", "/d/proj", "/h/.cache/tarvo"},
        {"rel", "rel", "/h", "/h/.local/share/proj", "/h/.cache/tarvo"},
        {"", "", "home", inAccount("/.local/share/proj"), inAccount("/.cache/tarvo")},
        {"", "", "", inAccount("/.local/share/proj"), inAccount("/.cache/tarvo")},
    };
    // The destructor resets the folders even when the ASSERT in the loop leaves the test early;
    // otherwise later tests would go on with this made-up environment.
    struct TForget {
        ~TForget() { ResetFolders(); }
    } forget;
    test::TTestDir dir;
    for (const Case& c : cases) {
        auto env = std::make_unique<test::TEnvFolderProvider<>>();
        env->Vars = {{"XDG_DATA_HOME", c.data}, {"XDG_CACHE_HOME", c.cache}, {"HOME", c.home}};
        FilesCtx().Provider = std::move(env);
        FilesCtx().CachedIniName = dir.Path + "/none.ini";
        const TEtrfKroFiles f = EtrfKroDefaultFiles();
        ASSERT_FALSE(f.Folders.empty());
        // Only the last folder is compared, because that is where the user's own folder stands
        // when there is one.
        EXPECT_EQ(f.Folders.back(), c.proj.empty() ? "/usr/share/proj" : c.proj) << c.data << " | " << c.home;
        EXPECT_EQ(f.CacheDir, c.cacheDir) << c.cache << " | " << c.home;
    }
}

TEST_F(EtrfKroTest, FullChainOnThePublishedGrids) {
    TEtrfKro2000 k(1, Files());
    ASSERT_TRUE(k.JeXY);
    ASSERT_TRUE(k.JeHG);
    struct Case {
        double B, L, h, Y, X, H;
    };
    const Case cases[] = {
        {50.0875, 14.4213, 300, 742805.793, 1043009.538, 255.111},
        {49.1950, 16.6080, 250, 598163.197, 1160765.123, 205.362},
        {49.8350, 18.2820, 260, 470649.792, 1101620.795, 217.459},
        {48.9745, 14.4743, 400, 755834.408, 1166161.082, 353.849},
    };
    for (const Case& c : cases) {
        double Y, X, H;
        k.ETRF_Krov(c.B, c.L, c.h, Y, X, H, false);
        EXPECT_NEAR(Y, c.Y, 0.001) << c.B;
        EXPECT_NEAR(X, c.X, 0.001) << c.B;
        EXPECT_NEAR(H, c.H, 0.001) << c.B;
        double B, L, h;
        k.Krov_ETRF(B, L, h, Y, X, H, false);
        // The differences in degrees are turned into metres on the ground: one degree of latitude
        // is about 111.3 km, so 1 mm is 9e-9 degrees. Longitude shrinks with the cosine of the
        // latitude.
        EXPECT_NEAR((B - c.B) * DegE * 6378000, 0, 0.001) << c.B;
        EXPECT_NEAR((L - c.L) * DegE * 6378000 * std::cos(c.B * DegE), 0, 0.001) << c.B;
        EXPECT_NEAR(h, c.h, 0.001) << c.B;
    }
    double Y, X, H;
    // This chain stops at S-JTSK/05 and keeps the offset. Against the first case above, the grid
    // accounts for the difference: 742805.861 to 742805.793 in Y and 1043009.479 to 1043009.538 in
    // X.
    k.ETRF_Krov05(50.0875, 14.4213, 300, Y, X, H, false);
    EXPECT_NEAR(Y, 5742805.861, 0.001);
    EXPECT_NEAR(X, 6043009.479, 0.001);
    k.ETRF_Krov(50.0875 * DegE, 14.4213 * DegE, 300, Y, X, H, true);
    EXPECT_NEAR(Y, 742805.793, 0.001);
    double B, L, h;
    k.Krov_ETRF(B, L, h, 700000, 1100000, 300, false);
    EXPECT_NEAR(B, 49.630232434, 1e-9);
    EXPECT_NEAR(L, 15.115901437, 1e-9);
    // The height grows by the quasigeoid's height at the point, 345.5433 - 300 = 45.5433 m.
    EXPECT_NEAR(h, 345.5433, 0.0001);
    // S-JTSK/05 with the offset skips the grid; one coordinate above the offset as well.
    double B05, L05, h05;
    k.Krov_ETRF(B05, L05, h05, 5742805.861, 6043009.479, 255.111, false);
    EXPECT_NEAR(B05, 50.0875, 1e-8);
    EXPECT_NEAR(L05, 14.4213, 1e-8);
    double Bm, Lm, hm;
    // X alone is above the offset, but 5000000 goes off both, so Y becomes -4257194.139. The
    // quasigeoid then refuses the point.
    const std::string far =
        ErrorOf([&] { k.Krov_ETRF(Bm, Lm, hm, 742805.861, 6043009.479, 255.111, false); });
    EXPECT_NE(far.find("leží mimo model kvazigeoidu CR-2005"), std::string::npos)
        << "the offset removed from both puts the point far off: " << far;
}

TEST_F(EtrfKroTest, PointsWhoseWindowMeetsNoValueAreRefused) {
    const TEtrfKro2000 k(1, Files());
    // These points lie inside the grid's rectangle, which holds nodes without a value. That is an
    // error, unlike a point outside the rectangle, which passes uncorrected.
    for (const auto& p : {std::pair{428500.0, 1000000.0}, {905000.0, 1150000.0}, {450000.0, 930500.0}}) {
        double Y = p.first, X = p.second;
        EXPECT_EQ(
            ErrorOf([&] { k.GridCorrection(Y, X); }),
            platform::Format("Bod Y=%0.2f X=%0.2f leží mimo tabulku oprav S-JTSK/05", {p.first, p.second}));
    }
    // Outside the fixed grid: no correction, only the offset.
    double Y = 300000, X = 1000000;
    // The grid starts at Y = 424000, so 300000 lies outside it.
    k.GridCorrection(Y, X);
    EXPECT_EQ(Y, 5300000);
    EXPECT_EQ(X, 6000000);
    EXPECT_EQ(ErrorOf([&] { k.GeoidN(47 * DegE, 15 * DegE); }),
              "Bod B=47.000000 L=15.000000 leží mimo model kvazigeoidu CR-2005");
    EXPECT_NEAR(k.GeoidN(50.0875 * DegE, 14.4213 * DegE), 44.8894, 0.002);

    // The chains without an exception refuse the same points and say why; the raising ones give that text.
    TEtrfKro2000 c(1, Files());
    for (const auto& p : {std::pair{428500.0, 1000000.0}, {905000.0, 1150000.0}}) {
        double B, L, H;
        TEtrfKro2000::TRefusal why;
        // A refusal comes back as false with the reason in the record: Geoid tells which table
        // refused, and A and B hold the point, here the Y and X passed in.
        EXPECT_FALSE(c.Krov_ETRFOk(B, L, H, p.first, p.second, 300, false, why));
        EXPECT_FALSE(why.Geoid);
        EXPECT_EQ(why.A, p.first);
        EXPECT_EQ(why.B, p.second);
        // Refuse raises the error for a filled record, which must read exactly like the one from
        // the raising chain.
        EXPECT_EQ(ErrorOf([&] { c.Krov_ETRF(B, L, H, p.first, p.second, 300, false); }),
                  ErrorOf([&] { TEtrfKro2000::Refuse(why); }));
    }
    double y, x, z, Y2, X2, Z2;
    TEtrfKro2000::TRefusal why;
    EXPECT_FALSE(c.ETRF_KrovOk(47, 15, 300, y, x, z, false, why)) << "beyond the quasigeoid";
    EXPECT_TRUE(why.Geoid);
    ASSERT_TRUE(c.ETRF_KrovOk(50.0875, 14.4213, 300, y, x, z, false, why));
    c.ETRF_Krov(50.0875, 14.4213, 300, Y2, X2, Z2, false);
    // Compared without a tolerance: both forms of the chain must give the same doubles.
    EXPECT_EQ(y, Y2);
    EXPECT_EQ(x, X2);
    EXPECT_EQ(z, Z2);
}

TEST_F(EtrfKroTest, TheCacheIsWrittenReadAndRebuilt) {
    const TEtrfKro2000 first(1, Files());
    const std::string bin = first.GetBinFileName(1);
    const std::string bytes = test::ReadTestFile(bin);
    // A header of 124 bytes, then doubles: two corrections for each of 249 · 159 = 39591 grid
    // nodes and one height for each of 306 · 175 quasigeoid nodes, 1061980 bytes in all. Any
    // change of this layout must be followed in the offsets below.
    ASSERT_EQ(bytes.size(), 124 + 8 * 39591 * 2 + 8 * 306 * 175);
    int32_t head[5];
    std::memcpy(head, bytes.data(), sizeof head);
    EXPECT_EQ(head[0], 0x0E00BC1A);
    EXPECT_EQ(head[1], 1);
    EXPECT_EQ(head[2], 249);
    EXPECT_EQ(head[3], 159);
    int32_t geoid[2];
    // The quasigeoid's description starts at byte 68 of the header with the number of columns,
    // then of rows.
    std::memcpy(geoid, bytes.data() + 68, sizeof geoid);
    EXPECT_EQ(geoid[0], 306);
    EXPECT_EQ(geoid[1], 175);
    double at;
    std::memcpy(&at, bytes.data() + 124, 8);
    EXPECT_TRUE(std::isnan(at)) << "node (0, 0) has no value";

    // Read back: equal tables.
    const TEtrfKro2000 again(1, Files());
    ASSERT_TRUE(again.JeXY && again.JeHG);
    EXPECT_EQ(again.hg().size(), first.hg().size());
    // The bytes are compared because a NaN does not equal itself as a double.
    EXPECT_EQ(std::memcmp(again.hg().data(), first.hg().data(), 8 * first.hg().size()), 0);

    // Another magic, another version, cut short: rebuilt from the tables.
    struct Damage {
        size_t at;
        std::string bytes;
        bool cut;
    };
    // The version needs its length given, since a plain literal would end at the first zero byte.
    // The bytes are 2 as a little-endian int32, where the valid file has 1. The cut takes off the
    // last double.
    for (const Damage& d :
         {Damage{0, "XXXX", false}, Damage{4, std::string("\x02\0\0\0", 4), false}, Damage{0, "", true}}) {
        std::string bad = bytes;
        if (d.cut)
            bad.resize(bad.size() - 8);
        else
            bad.replace(d.at, d.bytes.size(), d.bytes);
        Cache.Write("cache/EtrKro2_Dat.bin", bad);
        const TEtrfKro2000 k(1, Files());
        EXPECT_TRUE(k.JeXY && k.JeHG);
        // The constructor must have replaced the damaged file, and the new one must equal the
        // first byte for byte.
        EXPECT_EQ(test::ReadTestFile(bin), bytes) << d.at << d.cut;
    }
}

TEST_F(EtrfKroTest, AReadOnlyFolderLeavesTheTransformerWorking) {
    const std::string ro = Cache.Dir("ro");
    ::chmod(ro.c_str(), 0555);
    // The cache folder would have to be created inside a folder without write permission. The test
    // asks only that the tables and results are there, not that the writing failed, so it also
    // holds for an account that permissions do not bind.
    TEtrfKro2000 k(1, {{Grids}, ro + "/cache", ro});
    EXPECT_TRUE(k.JeXY);
    EXPECT_TRUE(k.JeHG);
    double Y, X, H;
    k.ETRF_Krov(50.0875, 14.4213, 300, Y, X, H, false);
    EXPECT_NEAR(Y, 742805.793, 0.001);
}

TEST_F(EtrfKroTest, TextTablesOfThePart) {
    const TEtrfKro2000 tif(1, Files());
    // A text grid written from the published one, and a quasigeoid text of its nodes.
    std::ostringstream grid;
    const TTable_yx_Dsc& g = tif.P_O();
    for (int32_t j = 0; j < g.nx; ++j)
        for (int32_t i = 0; i < g.ny; ++i) {
            // The corrections are stored with Y running fastest: the index is j · ny + i, with j
            // along X. The text, written with j outside, follows the same order.
            const double dy = tif.dyta()[size_t(j) * g.ny + i], dx = tif.dxta()[size_t(j) * g.ny + i];
            // A node without a value gets no line at all, so the reader must leave nodes it does
            // not meet without a value.
            if (std::isnan(dy))
                continue;
            char line[64];
            std::snprintf(line, sizeof line, "%8d%9d%8.3f%8.3f\r\n", int(g.dy0 + i * g.dkrokY),
                          int(g.dx0 + j * g.dkrokX), dy, dx);
            grid << line;
        }
    std::ostringstream geoid;
    const TCR_Geoid_Dsc& q = tif.G_O();
    char head[64];
    std::snprintf(head, sizeof head, "%5d%5d%9.6f%9.6f\n", q.nlam, q.nfi, q.dkrokF, q.dkrokL);
    geoid << head << "not read\n";
    for (int32_t r = 0; r < q.nfi; ++r)
        for (int32_t c = 0; c < q.nlam; ++c) {
            char line[64];
            // Rows run by latitude and columns by longitude, the column fastest, as in hg.
            std::snprintf(line, sizeof line, "%9.5f%9.5f%10.4f\n", q.af1 + r * q.dkrokF, q.al1 + c * q.dkrokL,
                          tif.hg()[size_t(r) * q.nlam + c]);
            geoid << line;
        }
    test::TTestDir texts;
    texts.Write("table_yx_3_v1005.dat", "header line\n" + grid.str());
    texts.Write("CR-2005_v1005.dat", geoid.str());
    // The second folder still offers the published grids, so the name checked below shows that the
    // text table was taken instead.
    TEtrfKro2000 k(1, {{texts.Path, Grids}, texts.Path + "/cache", {}});
    ASSERT_TRUE(k.JeXY);
    ASSERT_TRUE(k.JeHG);
    EXPECT_EQ(k.GetTableFileName(1), texts.Path + "/table_yx_3_v1005.dat");
    const std::string text = "header line\n" + grid.str();
    // The count includes the heading, so it is one more than the number of nodes written.
    EXPECT_EQ(k.P_O().n, std::count(text.begin(), text.end(), '\n')) << "the lines read";
    double Y, X, H;
    k.ETRF_Krov(50.0875, 14.4213, 300, Y, X, H, false);
    EXPECT_NEAR(Y, 742805.793, 0.001);
    EXPECT_NEAR(X, 1043009.538, 0.001);
    EXPECT_NEAR(H, 255.111, 0.001);

    struct Bad {
        const char* what;
        std::string grid;
    };
    // Each line breaks one rule: a value that does not parse, a Y of 742500 between the nodes
    // 742000 and 744000, and a Y below the grid's first, 424000. One such line makes the whole
    // table refused.
    const Bad bad[] = {
        {"dY not a number", "  742000  1044000   0.0x    0.01\n"},
        {"off the lattice", "  742500  1044000    0.06   -0.05\n"},
        {"off the grid", "  300000  1044000    0.06   -0.05\n"},
    };
    for (const Bad& b : bad) {
        TEtrfKro2000 t;
        EXPECT_FALSE(t.LoadGridText(b.grid)) << b.what;
    }
    TEtrfKro2000 skip;
    EXPECT_TRUE(skip.LoadGridText("    Y       X\n  742000  1044000    0.06   -0.05\n"));
    // The node is in row (1044000 - 920000) / 2000 = 62 and column (742000 - 424000) / 2000 = 159,
    // so its index is 62 · 249 + 159 = 15597.
    EXPECT_EQ(skip.dyta()[size_t((1044000 - 920000) / 2000) * 249 + (742000 - 424000) / 2000], 0.06);
    // The heading announces 2 · 2 = 4 nodes and the empty second line is passed over, so the fifth
    // node is one too many.
    TEtrfKro2000 tooMany;
    EXPECT_FALSE(tooMany.LoadGeoidText("    2    2\n\n"
                                       " 48.0000  12.0000     1.0\n 48.0000  12.1000     1.0\n"
                                       " 48.1000  12.0000     1.0\n 48.1000  12.1000     1.0\n"
                                       " 48.2000  12.0000     1.0\n"));
}

// PROJ's cct on the Helmert and plain Krovak part of 1 000 points and on the quasigeoid.
TEST_F(EtrfKroTest, AgreesWithProjOracle) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v cct >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no cct (proj-bin)";
    TEtrfKro2000 k(1, Files());
    // The fixed seed repeats the same points from run to run with one standard library; another
    // library may draw others, as the standard does not fix the distribution's algorithm.
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> lon(12.2, 18.8), lat(48.6, 51.0);
    std::vector<std::pair<double, double>> pts;
    std::ostringstream in;
    // Twelve digits leave ten decimals of a degree, about 0.01 mm on the ground. The default six
    // digits would round the points by metres.
    in.precision(12);
    for (int i = 0; i < 1000; ++i) {
        // Kept as latitude, longitude, but written longitude first, the order in which the
        // pipelines read them.
        pts.emplace_back(lat(rnd), lon(rnd));
        in << pts.back().second << " " << pts.back().first << " 300 0\n";
    }
    test::TTestDir work;
    const std::string input = work.Write("in.txt", in.str());
    const std::string helmert =
        "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +ellps=GRS80 "
        "+step +proj=helmert +x=-572.203 +y=-85.328 +z=-461.934 +rx=4.97311727 +ry=1.52900087 +rz=5.24832714 "
        "+s=-3.5393 +convention=coordinate_frame +step +inv +proj=cart +ellps=bessel "
        "+step +proj=krovak +czech +ellps=bessel";
    std::istringstream out(test::RunTool("cct -d 5 " + helmert + " " + input));
    std::istringstream geoid(test::RunTool("PROJ_DATA=" + Grids +
                                           " cct -d 5 +proj=pipeline +step +proj=unitconvert "
                                           "+xy_in=deg +xy_out=rad +step +proj=vgridshift +grids=" +
                                           GeoidTiffName + " +multiplier=1 " + input));
    double worst = 0, squares = 0;
    for (const auto& [b, l] : pts) {
        double pe, pn, pz, pt, ge, gn, gz, gt;
        ASSERT_TRUE(out >> pe >> pn >> pz >> pt);
        ASSERT_TRUE(geoid >> ge >> gn >> gz >> gt);
        double Y, X, H;
        // The chain without the grid is used because the PROJ pipeline has no such correction
        // either.
        k.ETRF_Krov05(b, l, 300, Y, X, H, false);
        // The plain projection: undo the polynomial of the modified one.
        double B, L, y, x;
        // The way back through the modified projection gives the angles on Bessel after the
        // Helmert step, and the plain projection of these is what PROJ computes.
        k.KrovakMod(false, B, L, Y, X);
        k.KrovakPlain(true, B, L, y, x);
        EXPECT_NEAR(y, pe, 0.001) << b << " " << l;
        EXPECT_NEAR(x, pn, 0.001) << b << " " << l;
        // The grid shift adds the quasigeoid to the input height of 300, so gz - 300 is its bare
        // value.
        const double d = std::fabs(k.GeoidN(b * DegE, l * DegE) - (gz - 300));
        worst = std::max(worst, d);
        squares += d * d;
    }
    // PROJ interpolates the quasigeoid bilinearly, the transformer by Gauss's formula over six nodes.
    const double rms = std::sqrt(squares / double(pts.size()));
    std::cout << "quasigeoid against vgridshift: rms " << rms << " m, worst " << worst << " m\n";
    EXPECT_LT(rms, 0.002);
    EXPECT_LT(worst, 0.01);
}

} // namespace
} // namespace tarvo
