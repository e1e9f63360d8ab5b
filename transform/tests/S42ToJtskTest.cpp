/*
 * Checks conversions among geographic, Gauss-Krüger, UTM and S-JTSK coordinates, partly against
 * fixed values and partly by going out and back within a tolerance. Angles pass in radians, hence
 * DegS, except to GausZona, which takes degrees. Argument order varies: BLToGaus takes longitude
 * before latitude and returns x before y, while GausToBL takes y before x and returns latitude
 * first. A swapped pair of doubles still compiles, so the order needs checking at each call.
 */
#include "transform/S42ToJtsk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

constexpr double DegS = std::numbers::pi / 180;

TEST(S42ToJtskTest, GaussKrugerOnKrassovsky) {
    double x, y, m, g;
    BLToGaus(3, 15.5 * DegS, 50 * DegS, x, y, m, g);
    EXPECT_NEAR(x, 5541064.292, 0.01);
    // The leading digit is the zone: 3·1,000,000 + 500,000 + 35,848.395 m east of the 15°
    // meridian.
    EXPECT_NEAR(y, 3535848.395, 0.01);
    EXPECT_GT(m, 1);
    EXPECT_GT(g, 0);
    double x3, y3, m3, g3;
    BLToGaus3(15.5 * DegS, 50 * DegS, x3, y3, m3, g3);
    EXPECT_EQ(x3, x);
    EXPECT_EQ(y3, y);

    int zone;
    double B, L;
    // The last two outputs are g, m here but m, g in GausToBL3.
    GausToBL(y, x, zone, B, L, g, m);
    EXPECT_EQ(zone, 3);
    EXPECT_NEAR(B / DegS, 50, 1e-8);
    EXPECT_NEAR(L / DegS, 15.5, 1e-8);
    // On the central meridian.
    GausToBL(3500000, 5541064.292, zone, B, L, g, m);
    EXPECT_NEAR(L / DegS, 15, 1e-12);
    EXPECT_NEAR(g, 0, 1e-15);
    GausToBL3(3535848.395, 5541064.292, B, L, m, g);
    EXPECT_NEAR(L / DegS, 15.5, 1e-8);
}

TEST(S42ToJtskTest, Zones) {
    struct Case {
        int system;
        double L;
        int zone;
        double L0;
    };
    // In system 3 the meridian is 3·zone, in system 6 it is 6·zone − 3. A zone's lower edge
    // belongs to it (1.5 gives 1), the upper end does not (25.5 gives 0). Outside, zone is 0 and
    // L0 still follows the formula: 0 or −3.
    const Case cases[] = {
        {3, 20, 7, 21}, {3, 1.5, 1, 3}, {3, 25.5, 0, 0}, {3, 1.4, 0, 0},
        {6, 40, 0, -3}, {6, 0, 1, 3},   {6, 15, 3, 15},  {6, 35.9, 6, 33},
    };
    for (const Case& c : cases) {
        int zone;
        double L0;
        GausZona(c.system, c.L, zone, L0);
        EXPECT_EQ(zone, c.zone) << c.system << " " << c.L;
        EXPECT_EQ(L0, c.L0) << c.system << " " << c.L;
    }
    EXPECT_EQ(ZoneOfL(14.9 * DegS), 3);
    EXPECT_EQ(ZoneOfL(18.1 * DegS), 4);
    EXPECT_EQ(ZoneOfY(4412345.6), 4);
}

TEST(S42ToJtskTest, ApproximateWgs) {
    double B, L;
    JTSKToWGSApprox(703000, 1058000, B, L);
    EXPECT_NEAR(B / DegS, 50.0013251, 1e-7);
    EXPECT_NEAR(L / DegS, 14.9998981, 1e-7);
}

TEST(S42ToJtskTest, JtskToS42AndBack) {
    const double points[][2] = {
        {742805.793, 1043009.538}, {598163.197, 1160765.123}, {470649.792, 1101620.795}, {880000, 1000000}};
    for (const auto& p : points) {
        double x, y;
        JTSKToS42(p[0], p[1], x, y);
        const int zone = ZoneOfY(y);
        EXPECT_TRUE(zone == 3 || zone == 4) << zone;
        double X, Y;
        S42ToJTSK(y, x, X, Y);
        EXPECT_NEAR(X, p[1], 0.05) << p[0];
        EXPECT_NEAR(Y, p[0], 0.05) << p[0];
        TJtskToS42Ex ex;
        JTSKToS42Ex(p[0], p[1], ex);
        EXPECT_EQ(ex.x, x);
        EXPECT_EQ(ex.y, y);
        TS42ToJtskEx back;
        S42ToJTSKEx(y, x, back);
        EXPECT_EQ(back.zone, zone);
        EXPECT_NEAR(back.Y, p[0], 0.1);

        double x3, y3, N, E;
        JTSKToUTM(p[0], p[1], x3, y3, N, E);
        // UTM here is the Gauss plane shrunk by 0.9996 about the central meridian. The offset
        // 3500000 holds for each point, even where ZoneOfY gives 4, so y3 is a zone 3 value
        // throughout.
        EXPECT_NEAR(N, 0.9996 * x3, 1e-6);
        EXPECT_NEAR(E, 0.9996 * (y3 - 3500000) + 500000, 1e-6);
        double Xu, Yu, xs, ys;
        UTMToJTSK(E, N, Xu, Yu, xs, ys);
        EXPECT_NEAR(xs, x3, 1e-6);
        EXPECT_NEAR(ys, y3, 1e-6);
        EXPECT_NEAR(Xu, p[1], 0.05);
        EXPECT_NEAR(Yu, p[0], 0.05);
    }
}

TEST(S42ToJtskTest, KrovakOfTheModuleBothWays) {
    double X, Y, m, g;
    // Ferro longitudes: 15° Greenwich is 32°40′ Ferro.
    BLToKrovak(49.6309392 * DegS, (15.1170556 + 17 + 40.0 / 60) * DegS, X, Y, m, g);
    EXPECT_NEAR(Y, 700000, 1.0);
    EXPECT_NEAR(X, 1100000, 1.0);
    double B, L;
    KrovakToBL(Y, X, B, L, m, g);
    EXPECT_NEAR(B / DegS, 49.6309392, 1e-6);
    EXPECT_NEAR(L / DegS, 15.1170556 + 17 + 40.0 / 60, 1e-6);
    EXPECT_NEAR(m, 0.9999004, 1e-6);
}

} // namespace
} // namespace tarvo
