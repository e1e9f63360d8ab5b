// The connection of a map change: the length limit of the quality code, the direct connection's lengths and
// shift, the new point by the crossing of two lines (only above 50 gon) or by the foot of the perpendicular,
// and the short point numbers of the protocol.
#include "geomplan/KmdNaZme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
    // The points form 3-4-5 triangles, so the lengths are exact: BoS1 to BoN1 is 100, BoS2 to BoN1
    // is 99.5, and oo1 is the second less the first, -0.5. The shift oo2 is the distance between
    // BoS1 and BoS2.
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
    // The shift of 1.5 exceeds its limit 1.0. The length becomes 98.5, and its difference -1.5
    // exceeds 1.32 by size, whatever its sign.
    r.BoS2 = {0.9, 1.2}; // 1.5 m
    EXPECT_TRUE(Pocitej0(r, 5).PresBod());
    EXPECT_TRUE(Pocitej0(r, 5).PresDelka());
}

// The existing line along X from (0, 0) to (100, 0); the new points' line ends at (50, 0) from the side.
TEST(KmdNaZme, TheNewPointOnTheLine) {
    // The existing line lies on the X axis, so the foot of the perpendicular is (n1.X, 0) and its
    // distance |n1.Y|. At exactly 50 gon an angle exists but the crossing is not used, as the
    // limit itself is not above 50. Parallel lines have no angle, yet the foot is valid.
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
    // The line meets the axis at a right angle, so the crossing and the foot are both (50, 0).
    // From there to BoN2 is 30, while BoN1 to BoN2 is 29.8, which makes both differences 29.8 - 30
    // = -0.2.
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
    // The two points are about 0.0007 apart, which already counts as the same point; the results
    // keep their zeros.
    const TNapojeniPrimka bez = Pocitej1(r, 5);
    EXPECT_FALSE(bez.Platne);
    EXPECT_FALSE(bez.Prusecik);
    EXPECT_EQ(bez.DelK, 0);
    EXPECT_EQ(bez.DelN2, 0);
}

TEST(KmdNaZme, ShortPointNumbers) {
    // Spaces go first, then the last four digits are kept and their leading zeros dropped:
    // 693936120078 gives 0078 and then 78. Four zeros leave nothing.
    const struct {
        const char *in, *out;
    } cases[] = {{"0078", "78"},   {"0000", ""},           {"12", "12"},
                 {" 123 ", "123"}, {"693936120078", "78"}, {"12340", "2340"}};
    for (const auto& c : cases)
        EXPECT_EQ(KratkeCislo(c.in), c.out) << c.in;
}

// Each field fills its own slot; a page's first missing field comes next.
TEST(KmdNaZme, TheFieldsAndTheirSlots) {
    TKmdNapRec r;
    // The flag chooses the page: true looks through fields 5 to 7, false through 1 to 4. Zero
    // means that none is missing.
    EXPECT_EQ(ChybejiciPole(r, true), 5);
    EXPECT_EQ(ChybejiciPole(r, false), 1);
    UlozBodNapojeni(r, 6, "1234567890123456", {1, 2});
    EXPECT_EQ(r.CbS2, "1234567890123456") << "kept whole";
    EXPECT_EQ(r.BoS2.Y, 2);
    // Field f sets bit f - 1 of Stat, so field 6 gives 32 and all seven together 127.
    EXPECT_EQ(r.Stat, 32);
    EXPECT_EQ(ChybejiciPole(r, true), 5);
    // A point at (0, 0) counts as entered, because the check goes by Stat and not by the
    // coordinates.
    UlozBodNapojeni(r, 5, "1", {0, 0});
    EXPECT_EQ(ChybejiciPole(r, true), 7);
    UlozBodNapojeni(r, 7, "2", {3, 4});
    EXPECT_EQ(ChybejiciPole(r, true), 0);
    // Fields 2 and 6 share the slot CbS2, so the number stored through field 6 is replaced here by
    // 12.
    for (const int32_t f : {1, 2, 3, 4})
        UlozBodNapojeni(r, f, std::to_string(10 + f), {double(f), 0});
    EXPECT_EQ(r.Stat, 127);
    EXPECT_EQ(ChybejiciPole(r, false), 0);
    EXPECT_EQ(r.CbS1, "11");
    EXPECT_EQ(r.CbS2, "12");
    EXPECT_EQ(r.CbN1, "13");
    EXPECT_EQ(r.CbN2, "14");
    EXPECT_EQ(r.BoN2.X, 4);
    UlozBodNapojeni(r, 8, "x", {}); // no such field
    EXPECT_EQ(r.Stat, 127);
    // A versioned number stays whole (the new point is saved by it); the protocols print 15 characters.
    UlozBodNapojeni(r, 3, "123456789012.001", {5, 6});
    EXPECT_EQ(r.CbN1, "123456789012.001");
    // Only the printed text is cut: the 16 characters lose their last one, and a space separates
    // the next column.
    EXPECT_EQ(ProtokolSeznamuPrimky(r, true)[6].substr(0, 16), "123456789012.00 ");
}

TEST(KmdNaZme, TheProtocols) {
    TKmdNapRec r;
    r.CbS1 = "693936000810339";
    r.CbS2 = "693936001000033";
    r.CbN1 = "693936000120078";
    r.CbN2 = "693936000120100";
    r.BoS1 = {-781955.16, -1162494.67};
    r.BoS2 = {-781954.32, -1163443.55};
    r.BoN1 = {-781950, -1163000};
    r.BoN2 = {-781940, -1163001.5};
    const std::string d72(72, '-'), d78(78, '-');
    // The results are filled in by hand, so only the layout of the protocols is tested and no
    // computation.
    TNapojeniPrime p;
    p.oo2 = 0.5;
    p.mezp = 1;
    p.DelS = 100;
    p.DelN1 = 99.5;
    p.oo1 = -0.5;
    p.mezd = 1.32;
    const std::vector<std::string> prime = ProtokolPrime(r, p);
    ASSERT_EQ(prime.size(), 9u);
    EXPECT_EQ(prime[0], "");
    EXPECT_EQ(prime[1], "Přímé napojení dosavadní bod - nový bod");
    EXPECT_EQ(prime[2], d72);
    EXPECT_EQ(prime[7], "693936000810339  693936001000033   0.50    1.00   100.00   99.50  -0.50   1.32");
    EXPECT_EQ(prime[8], d72);

    TNapojeniPrimka n;
    n.DelK = 0.25;
    n.DelS = 29.8;
    n.DelN2 = 30;
    n.oo2 = -0.2;
    // The two pairs differ on purpose, to show which one a protocol prints: by the foot DelN2 and
    // oo2 (30.00, -0.20) with the distance DelK, by the crossing DelN1 and oo1 (30.10, -0.30) with
    // that column blank.
    n.mezd = 0.93;
    n.DelN1 = 30.1;
    n.oo1 = -0.3;
    const std::vector<std::string> pata = ProtokolPrimky(r, n, true);
    ASSERT_EQ(pata.size(), 9u);
    EXPECT_EQ(pata[1], "Vyrovnání nového bodu do spojnice bodů dosavadního stavu");
    EXPECT_EQ(pata[4], "bod č.       sousední     bod   sous.  Délka spoj.  spoj.   měř.-  odch.");
    EXPECT_EQ(pata[7], "693936000810339 693936001000033   78   100   0.25   29.80   30.00  -0.20  0.93");
    const std::vector<std::string> prus = ProtokolPrimky(r, n, false);
    EXPECT_EQ(prus[1], "Průsečík spojnic bodů dosavadního a nového stavu");
    EXPECT_EQ(prus[3], pata[3]);
    EXPECT_EQ(prus[7], "693936000810339 693936001000033   78   100          29.80   30.10  -0.30  0.93");

    const std::vector<std::string> sez = ProtokolSeznamuPrimky(r, true);
    ASSERT_EQ(sez.size(), 9u);
    EXPECT_EQ(sez[1], "3 - Průsečík přímek");
    EXPECT_EQ(sez[2], " Číslo bodu        Y             X");
    EXPECT_EQ(sez[3], d78);
    // The second coordinate of the point is printed first, under the heading Y.
    EXPECT_EQ(sez[4], "693936000810339 -1162494.67  -781955.16");
    EXPECT_EQ(sez[7], sez[6]) << "by the foot the new point again";
    // By the crossing this row holds BoN2, since the second new point then takes part in the
    // result.
    EXPECT_EQ(ProtokolSeznamuPrimky(r, false)[7], "693936000120100 -1163001.50  -781940.00");
    EXPECT_EQ(sez[8], d78);
}

} // namespace
} // namespace tarvo::test
