#include "transform/RedDel.h"

#include "platform/testsupport/TestFiles.h" // RunTool

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

namespace tarvo {
namespace {

// A point at polar radius r of the projection (on the diagonal, so that neither axis is 0).
TDPoint NaPolomeru(double r) {
    return {r / std::sqrt(2.0), r / std::sqrt(2.0)};
}

TEST(RedDelTest, TableInterpolationAndItsEnds) {
    struct TCase {
        TDPoint P;
        double Z, NulH;
    };
    const TCase cases[] = {
        {{0, 0}, 0, 0},
        {{0, 0}, 638.1, -638.1 / 6381000},
        {{960000, 720000}, 0, 2121e-8},       // 1,200,000 m: entry 5
        {{960000, 720000}, 638.1, 2121e-8 - 1e-4},
        {NaPolomeru(1150000), 0, 18038e-8},   // the first entry
        {NaPolomeru(1300000), 0, -9995e-8},
        {NaPolomeru(1155000), 0, (18038 + 14306) / 2.0 * 1e-8},
        {NaPolomeru(1459000), 0, 17345e-8},   // 30.9 steps: still in the table
        {NaPolomeru(1460000), 0, 0},          // 31 steps: outside
        {NaPolomeru(1149999), 0, 0},
        {{0, 1200000}, 638.1, -1e-4},         // an axis point has no projection part
        {{1200000, 0}, 0, 0},
    };
    for (const TCase& c : cases) {
        TRedDel r;
        r.SetXYZ(c.P.X, c.P.Y, c.Z);
        EXPECT_NEAR(r.NulH(), c.NulH, 1e-12) << c.P.X << " " << c.P.Y << " " << c.Z;
    }
}

TEST(RedDelTest, TheSwitchChangesOnlyTheFactors) {
    TRedDel r;
    r.SetXYZ(960000, 720000, 0);
    const double nulH = r.NulH();
    EXPECT_DOUBLE_EQ(r.OprZobr1(), 1);
    EXPECT_DOUBLE_EQ(r.OprZobr2(), 1);
    r.SetRedNulHor(true);
    EXPECT_DOUBLE_EQ(r.NulH(), nulH);
    EXPECT_DOUBLE_EQ(r.OprZobr1(), 1 + nulH);
    EXPECT_DOUBLE_EQ(r.OprZobr2(), 1 - nulH);
    r.SetZ0(100);
    EXPECT_DOUBLE_EQ(r.OprZobr1(), 1 + r.NulH()) << "every change recomputes";
}

// PROJ's parallel scale k of the Křovák projection at ten points across the country: the table's
// distortion lies within 1 mm/km of k - 1.
TEST(RedDelTest, TheTableAgreesWithProj) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v proj >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no proj (proj-bin)";
    const char* const body[] = {"12.5 50.2", "18.8 49.8", "16.6 49.2", "13.3 49.7", "15.8 50.7",
                                "17.3 48.9", "14.4 48.8", "18.2 49.5", "15.0 49.9", "12.2 50.2"};
    for (const char* lonLat : body) {
        // -V gives the factors with eight decimals (-S rounds them to six digits).
        const std::string out =
            test::RunTool("echo '" + std::string(lonLat) + "' | proj -V +proj=krovak +czech");
        auto hodnota = [&](const std::string& label) {
            const size_t at = out.find(label);
            if (at == std::string::npos)
                return std::nan("");
            return std::atof(out.c_str() + out.find(':', at) + 1);
        };
        const double x = hodnota("Easting (x)"), y = hodnota("Northing (y)"), k = hodnota("Parallel scale (k)");
        ASSERT_FALSE(std::isnan(x) || std::isnan(y) || std::isnan(k)) << out;
        TRedDel r;
        r.SetXYZ(std::abs(y), std::abs(x), 0);
        EXPECT_NEAR(r.NulH() * 1e6, (k - 1) * 1e6, 1.0) << lonLat << " mm/km";
    }
}

} // namespace
} // namespace tarvo
