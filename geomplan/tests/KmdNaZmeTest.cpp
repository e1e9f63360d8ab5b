// The connection of a map change: the length limit of the quality code, the direct connection's lengths and
// shift, the new point by the crossing of two lines (only above 50 gon) or by the foot of the perpendicular,
// and the short point numbers of the protocol.
#include "geomplan/KmdNaZme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo::test {
namespace {

TEST(KmdNaZme, TheLengthLimit) {
    EXPECT_NEAR(MezniDelkyNapojeni(5, 100), 2 * 112 * std::sqrt(2.0) * 0.5 / 120, 1e-12);
    EXPECT_NEAR(MezniDelkyNapojeni(5, 100), 1.320, 0.0005);
    EXPECT_NEAR(MezniDelkyNapojeni(5, 0), 0.849, 0.0005);
    EXPECT_NEAR(MezniDelkyNapojeni(8, 0), 1.697, 0.0005);
}

TEST(KmdNaZme, TheDirectConnection) {
    TKmdNapRec r;
    r.BoS1 = {0, 0};
    r.BoS2 = {0.3, 0.4}; // the existing point as surveyed, 0.5 m away
    r.BoN1 = {60, 80};   // 100 m from the existing point's image
    const TNapojeniPrime n = Pocitej0(r, 5);
    EXPECT_DOUBLE_EQ(n.DelS, 100);
    EXPECT_NEAR(n.DelN1, 99.5, 1e-9);
    EXPECT_NEAR(n.oo1, -0.5, 1e-9);
    EXPECT_NEAR(n.mezd, MezniDelkyNapojeni(5, 100), 1e-12) << "the longer length";
    EXPECT_FALSE(n.PresDelka());
    EXPECT_NEAR(n.oo2, 0.5, 1e-12);
    EXPECT_DOUBLE_EQ(n.mezp, 1.0);
    EXPECT_FALSE(n.PresBod());
    r.BoS2 = {0.9, 1.2}; // 1.5 m
    EXPECT_TRUE(Pocitej0(r, 5).PresBod());
    EXPECT_TRUE(Pocitej0(r, 5).PresDelka());
}

// The existing line along X from (0, 0) to (100, 0); the new points' line ends at (50, 0) from the side.
TEST(KmdNaZme, TheNewPointOnTheLine) {
    const struct {
        const char* what;
        TDPoint n1, n2;
        bool uhel, prusecik;
    } cases[] = {
        {"a right angle", {50, 0.2}, {50, 30}, true, true},
        {"exactly 50 gon", {50, 0}, {80, 30}, true, false},
        {"parallel", {0, 10}, {100, 10}, false, false},
    };
    for (const auto& c : cases) {
        TKmdNapRec r;
        r.BoS1 = {0, 0};
        r.BoS2 = {100, 0};
        r.BoN1 = c.n1;
        r.BoN2 = c.n2;
        const TNapojeniPrimka n = Pocitej1(r, 5);
        EXPECT_TRUE(n.Platne) << c.what;
        EXPECT_EQ(n.JeUhel, c.uhel) << c.what;
        EXPECT_EQ(n.Prusecik, c.prusecik) << c.what;
        EXPECT_NEAR(n.PruB.X, c.n1.X, 1e-9) << c.what << ": the foot";
        EXPECT_NEAR(n.PruB.Y, 0, 1e-9) << c.what;
        EXPECT_NEAR(n.DelK, std::abs(c.n1.Y), 1e-9) << c.what;
        EXPECT_NEAR(n.mezd, MezniDelkyNapojeni(5, n.DelS), 1e-12) << c.what;
    }
    TKmdNapRec r;
    r.BoS1 = {0, 0};
    r.BoS2 = {100, 0};
    r.BoN1 = {50, 0.2};
    r.BoN2 = {50, 30};
    const TNapojeniPrimka n = Pocitej1(r, 5);
    EXPECT_NEAR(n.Alfa, 100, 1e-9) << "gon";
    EXPECT_NEAR(n.PruA.X, 50, 1e-9);
    EXPECT_NEAR(n.PruA.Y, 0, 1e-9);
    EXPECT_NEAR(n.DelS, 29.8, 1e-9);
    EXPECT_NEAR(n.DelN1, 30, 1e-9);
    EXPECT_NEAR(n.oo1, -0.2, 1e-9);
    EXPECT_NEAR(n.DelN2, 30, 1e-9);
    EXPECT_NEAR(n.oo2, -0.2, 1e-9);

    // One existing point typed twice makes no line: nothing is computed.
    r.BoS2 = {0.0005, 0.0005};
    const TNapojeniPrimka bez = Pocitej1(r, 5);
    EXPECT_FALSE(bez.Platne);
    EXPECT_FALSE(bez.Prusecik);
    EXPECT_EQ(bez.DelK, 0);
    EXPECT_EQ(bez.DelN2, 0);
}

TEST(KmdNaZme, ShortPointNumbers) {
    const struct {
        const char *in, *out;
    } cases[] = {{"0078", "78"},   {"0000", ""},           {"12", "12"},
                 {" 123 ", "123"}, {"693936120078", "78"}, {"12340", "2340"}};
    for (const auto& c : cases)
        EXPECT_EQ(KratkeCislo(c.in), c.out) << c.in;
}

} // namespace
} // namespace tarvo::test
