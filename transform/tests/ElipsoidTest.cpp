/*
 * Checks the ellipsoid list, the meridian arc and radii, and the Krovak and Gauss-Krüger
 * projections against fixed values, limiting cases and round trips. Angles are in radians. The
 * list is read-only, so the tests hand copies of its entries to the functions. In both projections
 * true goes from Y, X to Fi, Lambda and false the other way; input and output share one T_JTSK, so
 * a way back starts from a fresh one.
 */
#include "transform/Elipsoid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tarvo {
namespace {

constexpr double Deg = std::numbers::pi / 180;

TEST(ElipsoidTest, TheListAndItsDerivedQuantities) {
    const TElipsoid* e = Elipsoidy();
    EXPECT_EQ(e[0].Nazev, "Koule (R=6378000)");
    EXPECT_EQ(e[15].Nazev, "Muj elipsoid");
    EXPECT_EQ(e[15].a, e[8].a);
    EXPECT_EQ(e[15].b, e[8].b);
    // The sphere: no flattening, 1/f left at 0, the meridian arc a·B.
    TElipsoid sphere = e[0];
    EXPECT_EQ(sphere.e2, 0);
    EXPECT_EQ(sphere.f, 0);
    EXPECT_EQ(sphere.frecip, 0);
    EXPECT_EQ(sphere.c, sphere.a);
    EXPECT_FALSE(sphere.ArcKOK) << "completed from a and b: the series waits for its first use";
    ElipsoidArcK(sphere);
    // On a sphere the arc is proportional to the latitude, so the first coefficient is the radius
    // and the five after it vanish.
    EXPECT_DOUBLE_EQ(sphere.ArcK[0], 6378000);
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(sphere.ArcK[k], 0) << k;
    // WGS 1972 from a and b gets its 1/f.
    EXPECT_NEAR(e[7].frecip, 298.26, 0.01);
    EXPECT_TRUE(e[3].ArcKOK);
    EXPECT_NEAR(e[9].e2, 0.00669438002290, 1e-14);
}

TEST(ElipsoidTest, MeridianArcAndRadii) {
    TElipsoid bessel = Elipsoidy()[3];
    EXPECT_NEAR(MeridianArc(bessel, 49.5 * Deg), 5484673.728, 0.001);
    EXPECT_NEAR(MeridianArcDiff(bessel, 50 * Deg, 49 * Deg),
                MeridianArc(bessel, 50 * Deg) - MeridianArc(bessel, 49 * Deg), 1e-6);
    TOnFi p;
    p.Fi = 50 * Deg;
    OnFi(bessel, p);
    EXPECT_NEAR(p.Rm, std::sqrt(p.M * p.N), 1e-6);
    EXPECT_NEAR(RadiusAzimut(bessel, p, 90 * Deg), p.N, 1e-6) << "east-west is the prime vertical";
    EXPECT_NEAR(RadiusAzimut(bessel, p, 0), p.M, 1e-3) << "north-south the meridian";
    for (double pole : {std::numbers::pi / 2, -std::numbers::pi / 2}) {
        TOnFi q;
        q.Fi = pole;
        OnFi(bessel, q);
        // The double nearest to π/2 usually has a cosine of about 6e-17 and not 0, so the math
        // library decides which branch runs; the exact pole is required only for a zero cosine.
        if (std::cos(pole) == 0) {
            EXPECT_EQ(q.Beta, pole);
            EXPECT_EQ(q.Psi, pole);
        } else {
            EXPECT_NEAR(q.Beta, pole, 1e-7);
        }
    }
}

TEST(ElipsoidTest, KrovakSeriesBothWays) {
    T_JTSK j;
    j.Y = 700000;
    j.X = 1100000;
    KrovakProj(true, j);
    EXPECT_NEAR(j.Fi / Deg, 49.6309392, 1e-7);
    EXPECT_NEAR(j.Lambda / Deg, 15.1170556, 1e-7);
    EXPECT_NEAR(j.m, 0.9999004, 1e-7);
    T_JTSK back;
    back.Fi = j.Fi;
    back.Lambda = j.Lambda;
    KrovakProj(false, back);
    EXPECT_NEAR(back.Y, 700000, 1e-6);
    EXPECT_NEAR(back.X, 1100000, 1e-6);
    EXPECT_NEAR(back.m, j.m, 1e-9);
    EXPECT_NEAR(back.C, j.C, 1e-9);
    // At the apex the angle is taken as 0.
    T_JTSK apex;
    // Nothing is set beforehand: the test counts on a new T_JTSK having Y = X = 0.
    KrovakProj(true, apex);
    EXPECT_EQ(apex.Epsilon, 0);
}

TEST(ElipsoidTest, GaussKrugerOnTheCentralMeridianAndBack) {
    TElipsoid wgs = Elipsoidy()[ElipsoidWGS1984];
    T_JTSK j;
    j.Fi = 50 * Deg;
    KrovakConst(); // the constants stay apart from the ellipsoid
    GaussKrugerProj(false, j, wgs);
    EXPECT_EQ(j.Y, 0);
    EXPECT_NEAR(j.X, MeridianArc(wgs, 50 * Deg), 1e-9);
    EXPECT_EQ(j.C, 0);
    EXPECT_EQ(j.m, 1);
    T_JTSK inv;
    inv.X = j.X;
    GaussKrugerProj(true, inv, wgs);
    EXPECT_EQ(inv.Lambda, 0);
    EXPECT_NEAR(inv.Fi, 50 * Deg, 1e-10);
    // Off the meridian there and back.
    T_JTSK p;
    p.Fi = 49.2 * Deg;
    p.Lambda = 2.5 * Deg;
    GaussKrugerProj(false, p, wgs);
    T_JTSK q;
    q.X = p.X;
    q.Y = p.Y;
    GaussKrugerProj(true, q, wgs);
    EXPECT_NEAR(q.Fi, p.Fi, 1e-10);
    EXPECT_NEAR(q.Lambda, p.Lambda, 1e-10);
    // The scale is 1 on the central meridian and grows roughly with the square of the distance
    // from it, here to about 1 + (0.0436 · cos 49.2°)² / 2 = 1.0004.
    EXPECT_GT(p.m, 1);
}

} // namespace
} // namespace tarvo
