#include "transform/RedDel.h"

#include "pointlists/SezXYZ0.h" // TObsPolar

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
        {{960000, 720000}, 0, 2121e-8}, // 1,200,000 m: entry 5
        {{960000, 720000}, 638.1, 2121e-8 - 1e-4},
        {NaPolomeru(1150000), 0, 18038e-8}, // the first entry
        {NaPolomeru(1300000), 0, -9995e-8},
        {NaPolomeru(1155000), 0, (18038 + 14306) / 2.0 * 1e-8},
        {NaPolomeru(1459000), 0, 17345e-8}, // 30.9 steps: still in the table
        {NaPolomeru(1460000), 0, 0},        // 31 steps: outside
        {NaPolomeru(1149999), 0, 0},
        {{0, 1200000}, 638.1, -1e-4}, // an axis point has no projection part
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

TEST(RedDelTest, TheClosedFormulaAndTheConstants) {
    EXPECT_NEAR(TRedDel::Redukce_Krovak1(NaPolomeru(1298039.005)), -1e-4, 1e-15);
    EXPECT_NEAR(TRedDel::Redukce_Krovak1(NaPolomeru(1398039.005)), (12282 - 315) * 1e-8 - 1e-4, 1e-12);
    TRedDel r;
    EXPECT_DOUBLE_EQ(r.RM(), 6381930.3544);
    EXPECT_DOUBLE_EQ(r.RM1(), 1 / 6381930.3544);
    EXPECT_DOUBLE_EQ(r.RefrK, 0.13);
    EXPECT_DOUBLE_EQ(r.Delta, std::atan(0.01));
    EXPECT_EQ(r.FStat, 0);
    r.SetDtach(0.5);
    r.SetDrefl(0.2);
    EXPECT_DOUBLE_EQ(r.FK1(), 0.3);
    r.SetRM(6000000);
    EXPECT_DOUBLE_EQ(r.RM1(), 1.0 / 6000000);
}

// An observation of the distance kind, the angle unit (high half) and vertical kind, with its readings.
TObsPolar Obs(uint8_t typD, uint8_t typU, double del, double vu, double hu = 0) {
    TObsPolar o;
    o.TypD = typD;
    o.TypU = typU;
    o.Del = del;
    o.VU = vu;
    o.HU = hu;
    return o;
}

constexpr double Pi = 3.14159265358979323846;

TEST(RedDelTest, ZenithAnglesByReadingAndKind) {
    using namespace obs;
    struct TCase {
        TObsPolar o;
        int32_t stat;
        double z;
        bool computed;
    };
    const TCase cases[] = {
        {Obs(0, 0x00, 100, 100), ZenitPrimo, Pi / 2, true},          // 100 gon
        {Obs(0, 0x00, 100, 100), ZenitCteni, 2 * Pi - Pi / 2, true}, // the second face
        {Obs(0, 0x10, 100, 45), ZenitPrimo, Pi / 4, true},           // degrees
        {Obs(0, 0x20, 100, 1), ZenitPrimo, 1, true},                 // radians
        {Obs(0, 0x11, 100, 10), ZenitPrimo, Pi / 2 + Pi / 18, true}, // an elevation angle
        {Obs(0, 0x11, 100, 10), ZenitCteni, Pi - Pi / 18, true},
        {Obs(0, 0x11, 100, -10), ZenitCteni, Pi / 18, true},
        {Obs(0, 0x02, 100, 50), ZenitPrimo, Pi / 2, false},                 // an unknown vertical kind
        {Obs(0, 0x00, 100, 50), 0, Pi / 2, false},                          // no reading
        {Obs(6, 0x00, 100, 100), ZenitPrimo, Pi / 2 - std::atan(1), false}, // a height difference
        {Obs(6, 0x00, 0, 100), ZenitPrimo, Pi / 2, false},
    };
    TRedDel r;
    for (const TCase& c : cases) {
        int32_t stat = c.stat | MaZenit;
        EXPECT_NEAR(r.Zenitka(c.o, stat), c.z, 1e-12)
            << int(c.o.TypD) << " " << int(c.o.TypU) << " " << c.stat;
        EXPECT_EQ((stat & MaZenit) != 0, c.computed);
    }
    r.FStat = 2;
    int32_t stat = ZenitPrimo;
    EXPECT_NEAR(r.Zenitka(Obs(0, 0, 1000, 100), stat), Pi / 2 + 0.13 * 1000 / (2 * r.RM()), 1e-15)
        << "with the refraction";
}

TEST(RedDelTest, HorizontalDistancesByKind) {
    using namespace obs;
    const double z = 90 * Pi / 200, s = std::sin(z);
    struct TCase {
        TObsPolar o;
        int32_t stat;
        double D, dH;
        int32_t out; // the status bits set
    };
    TObsPolar posun = Obs(1, 0, 100, 90, 50);
    posun.PolKol = {2, 3};
    const double dPosun = 100 * s * s + 2;
    const TCase cases[] = {
        {Obs(1, 0, 100, 90), Redukovat | ZenitPrimo, 100 * s * s, 100 * s * s / std::tan(z),
         MaZenit | Redukovano | MaPrevyseni},
        {Obs(3, 0, 100, 90), Redukovat | ZenitPrimo, 100 * s * s - 0.3, (100 * s * s - 0.3) / std::tan(z),
         MaZenit | Redukovano | MaPrevyseni},
        {Obs(4, 0, 100, 90), Redukovat | ZenitPrimo, 100 * std::pow(std::sin(z - std::atan(0.01) / 2), 2),
         100 * std::pow(std::sin(z - std::atan(0.01) / 2), 2) / std::tan(z),
         MaZenit | Redukovano | MaPrevyseni},
        {Obs(5, 0, 100, 90), Redukovat | ZenitPrimo, 100 * std::pow(std::sin(z + std::atan(0.01) / 2), 2),
         100 * std::pow(std::sin(z + std::atan(0.01) / 2), 2) / std::tan(z),
         MaZenit | Redukovano | MaPrevyseni},
        {Obs(9, 0, 100, 90), Redukovat | ZenitPrimo, 100, 0, MaZenit | Redukovano | MaPrevyseni},
        // A vertical line of sight gives no height difference (no cotangent).
        {Obs(1, 0, 100, 0), Redukovat | ZenitPrimo, 0, 0, MaZenit | Redukovano},
        {Obs(3, 0, 100, 200), Redukovat | ZenitPrimo, 100 * std::pow(std::sin(Pi), 2) - 0.3, 0,
         MaZenit | Redukovano},
        {Obs(4, 0, 100, 0), Redukovat | ZenitPrimo, 100 * std::pow(std::sin(-std::atan(0.01) / 2), 2), 0,
         MaZenit | Redukovano},
        {Obs(0, 0, 100, 90), Redukovat | ZenitPrimo, 100, 0, MaZenit | Redukovano | MaPrevyseni},
        {Obs(6, 0, 100, 2.5), Redukovat, 100, 2.5, Redukovano | MaPrevyseni},
        {Obs(6, 0, 100, 2.5), ZenitPrimo, 100, 2.5, MaPrevyseni}, // not reduced: only the difference
        {Obs(1, 0, 100, 90), ZenitPrimo, 100, 0, MaZenit},        // not reduced
        {Obs(1, 0, 100, 90), 0, 100, 0, 0},                       // nothing to do
    };
    TRedDel r;
    for (const TCase& c : cases) {
        int32_t stat = c.stat | Redukovano | MaPrevyseni;
        double smer = 0, zen = 0, dH = -1;
        EXPECT_NEAR(r.HorDel(c.o, stat, smer, zen, dH), c.D, 1e-9) << int(c.o.TypD) << " " << c.stat;
        EXPECT_NEAR(dH, c.dH, 1e-9) << int(c.o.TypD) << " " << c.stat;
        EXPECT_EQ(stat & (MaZenit | Redukovano | MaPrevyseni), c.out) << int(c.o.TypD) << " " << c.stat;
    }
    // The distance addition and the offset across the line of sight change distance and direction.
    int32_t stat = Redukovat | ZenitPrimo | PridatX | Vyoseni;
    double smer = 0, zen = 0, dH = 0;
    const double d = r.HorDel(posun, stat, smer, zen, dH);
    const double withOffset = std::sqrt(9 + dPosun * dPosun);
    EXPECT_NEAR(d, withOffset, 1e-9);
    EXPECT_NEAR(smer, 50 * Pi / 200 + std::atan(3 / withOffset), 1e-12);
    posun.HU = 0;
    posun.PolKol = {0, -3};
    stat = Redukovat | ZenitPrimo | Vyoseni;
    r.HorDel(posun, stat, smer, zen, dH);
    EXPECT_GT(smer, Pi) << "brought into 0 .. 2 pi";
    // A slope distance over the Earth's curvature; the plane factor with the switch on.
    stat = Redukovat | ZenitPrimo;
    const double chord = r.HorDel(Obs(2, 0, 1000, 95), stat, smer, zen, dH);
    EXPECT_NEAR(chord, std::sqrt(1000.0 * 1000 - dH * dH), 1e-3);
    const double z95 = 95 * Pi / 200, p = 1000 * std::sin(z95) / (2 * r.RM());
    EXPECT_NEAR(dH, 1000 * std::cos(z95 - p) / std::cos(p), 1e-9) << "the curvature's part";
    EXPECT_NEAR(dH, 1000 * std::cos(z95) + 1000 * p * std::sin(z95), 1e-4);
    r.SetXYZ(0, 0, 638.1);
    r.SetRedNulHor(true);
    stat = Redukovat | ZenitPrimo;
    EXPECT_NEAR(r.HorDel(Obs(0, 0, 100, 100), stat, smer, zen, dH), 100 * (1 - 1e-4), 1e-9);
    // Option 1: the distance constants.
    r.FStat = 1;
    r.Kmul = 2;
    r.Kadd = 0.5;
    stat = Redukovat | ZenitPrimo;
    EXPECT_NEAR(r.HorDel(Obs(0, 0, 100, 100), stat, smer, zen, dH), 200.5 * (1 - 1e-4), 1e-9);
}

// Kinds 7 and 8 under option 4: the correction by the constants where the arc sine has a value, else the
// distance as it was (kind 8 not shortened either). The slope distance is taken back from the reduction.
TEST(RedDelTest, TheDistanceMetersConstantsOfKindsSevenAndEight) {
    using namespace obs;
    TRedDel r;
    r.FStat = 4;
    const auto sikma = [&r](uint8_t druh, double zGon) {
        int32_t stat = Redukovat | ZenitPrimo;
        double smer = 0, zen = 0, dH = 0;
        const double d = r.HorDel(Obs(druh, 0, 100, zGon), stat, smer, zen, dH);
        return std::hypot(d, dH);
    };
    EXPECT_NEAR(sikma(7, 100), 100, 1e-6) << "FK1 0: no value";
    r.SetDtach(5);
    r.SetDrefl(5);
    EXPECT_NEAR(sikma(8, 90), 100, 1e-6) << "kind 8 is not shortened without the correction";
    r.SetDrefl(0);
    r.SetDtach(200);
    EXPECT_NEAR(sikma(7, 100), 100 * (Pi / 2 - Pi / 6), 1e-6) << "q = 0.5";
    const double z = 90 * Pi / 200, d8 = 100 - 200 * std::cos(z);
    EXPECT_NEAR(sikma(8, 90), d8 * (Pi - z - std::asin(d8 * std::sin(z) / 200)) / std::sin(z), 1e-6);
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
        const double x = hodnota("Easting (x)"), y = hodnota("Northing (y)"),
                     k = hodnota("Parallel scale (k)");
        ASSERT_FALSE(std::isnan(x) || std::isnan(y) || std::isnan(k)) << out;
        TRedDel r;
        r.SetXYZ(std::abs(y), std::abs(x), 0);
        EXPECT_NEAR(r.NulH() * 1e6, (k - 1) * 1e6, 1.0) << lonLat << " mm/km";
    }
}

} // namespace
} // namespace tarvo
