// Topographic sheets by their designations, their S-42 corners, and the simple ETRS89 transformer.
#include "transform/GausKlad.h"

#include "platform/testsupport/TestFiles.h" // RunTool
#include "transform/S42ToJtsk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tarvo {
namespace {

// Checks sheet designations, sheet corners and the ETRS89 transformer against hand-worked tables,
// against direct projection calls and against PROJ's command line tools. A designation first
// becomes an extent in degrees, then four corners in radians with plane coordinates, so the tests
// convert units wherever the two meet. Plane x runs north and y runs east with the zone number in
// its millions, the reverse of PROJ's axis order. The two PROJ tests skip themselves unless
// TARVO_ORACLE is set and the tool is found.
constexpr double Min = 1.0 / 60;

TEST(GausKlad, DesignationsGiveTheirExtents) {
    struct TCase {
        const char* jm;
        bool platny;
        int32_t mer, zona;
        double sever, jih, zapad, vychod;
    };
    // M33 spans 48 to 52° north and 12 to 18° east. Its 144 numbered sheets run twelve to a row,
    // each 20' high and 30' wide: 107 has 8 rows above it and 10 sheets to its west, so its north
    // edge is 52° - 160' = 49°20' and its west edge 12° + 5° = 17°. Roman numerals count six to a
    // row in sheets of 40' by 1°, so XIV starts at 50°40' and 13°. Case is free in the first
    // letter and in the 1:25000 quarter, but not in the 1:50000 quarter.
    const TCase cases[] = {
        {"M33", true, 1000000, 3, 52, 48, 12, 18},
        {" m33 ", true, 1000000, 3, 52, 48, 12, 18},
        {"M33-107", true, 100000, 3, 49 + 20 * Min, 49, 17, 17.5},
        {"M33-107-A", true, 50000, 3, 49 + 20 * Min, 49 + 10 * Min, 17, 17.25},
        {"M33-107-A-c", true, 25000, 3, 49 + 15 * Min, 49 + 10 * Min, 17, 17.125},
        {"M33-107-A-C", true, 25000, 3, 49 + 15 * Min, 49 + 10 * Min, 17, 17.125},
        {"M33-107-A-c-2", true, 10000, 3, 49 + 15 * Min, 49 + 12.5 * Min, 17 + 3.75 * Min, 17.125},
        {"M33-XIV", true, 200000, 3, 50 + 40 * Min, 50, 13, 14},
        {"M33-A-5", true, 500000, 3, 52, 50, 12, 15},
        {"M33-D", true, 500000, 3, 50, 48, 15, 18},
        {"W1", true, 1000000, 31, 90, 88, 180, 186},
        {"A34", true, 1000000, 4, 4, 0, 18, 24},
        {"M33-145", false, 0, 0, 0, 0, 0, 0},
        {"X33", false, 0, 0, 0, 0, 0, 0},
        {"M33-107-E", false, 0, 0, 0, 0, 0, 0},
        {"M33-107-a", false, 0, 0, 0, 0, 0, 0},
        {"M33-107-A-c-5", false, 0, 0, 0, 0, 0, 0},
        {"M91", false, 0, 0, 0, 0, 0, 0},
        {"M", false, 0, 0, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        TTopMapRozsah r;
        ASSERT_EQ(TGausKladList::Rozsah(c.jm, r), c.platny) << c.jm;
        // An invalid row holds only zeros as filler, so its extent is not compared.
        if (!c.platny)
            continue;
        EXPECT_EQ(r.MerMapy, c.mer) << c.jm;
        EXPECT_EQ(r.Zona, c.zona) << c.jm;
        EXPECT_NEAR(r.Sever, c.sever, 1e-12) << c.jm;
        EXPECT_NEAR(r.Jih, c.jih, 1e-12) << c.jm;
        EXPECT_NEAR(r.Zapad, c.zapad, 1e-12) << c.jm;
        EXPECT_NEAR(r.Vychod, c.vychod, 1e-12) << c.jm;
    }
}

TEST(GausKlad, CornersAndEdgesInTheSheetsZoneOrTheGivenOne) {
    const TGausKladList list;
    tTopMapInfo m;
    // The return value is 1 for a failure and 0 for success. Even on failure the designation is
    // stored, with its first letter raised and the trailing words dropped.
    EXPECT_EQ(list.RohyListu("m33-107-a-c-2 and more", m), 1);
    EXPECT_EQ(m.Nomenkl, "M33-107-a-c-2");
    EXPECT_EQ(m.MerMapy, 1000000) << "an invalid designation has no scale of its own";
    ASSERT_EQ(list.RohyListu("M33-107", m), 0);
    EXPECT_EQ(m.MerMapy, 100000);
    const double rad = 3.14159265358979323846 / 180;
    // The corners go clockwise from the north-west, so index 0 and index 2 are opposite and
    // together pin all four edges.
    EXPECT_NEAR(m.roh[0].B, (49 + 20 * Min) * rad, 1e-15);
    EXPECT_NEAR(m.roh[0].L, 17 * rad, 1e-15);
    EXPECT_NEAR(m.roh[2].B, 49 * rad, 1e-15);
    EXPECT_NEAR(m.roh[2].L, 17.5 * rad, 1e-15);
    for (const TTopMapRoh& r : m.roh) {
        double x = 0, y = 0, mm = 0, g = 0;
        // Longitude comes before latitude here, both in radians.
        BLToGaus(3, r.L, r.B, x, y, mm, g);
        EXPECT_DOUBLE_EQ(r.x, x);
        EXPECT_DOUBLE_EQ(r.y, y);
        EXPECT_EQ(int32_t(r.y / 1000000), 3);
    }
    EXPECT_NEAR(m.rh, std::hypot(m.roh[0].x - m.roh[1].x, m.roh[0].y - m.roh[1].y), 1e-9);
    EXPECT_GT(m.rd, m.rh) << "the south edge is the longer one";
    EXPECT_NEAR(m.rl, 37000, 100) << "20 minutes of latitude";
    EXPECT_NEAR(m.rp, m.rl, 10);
    // The third argument overrides the sheet's own zone. Zone 4 has its meridian at 21°, 9° east
    // of this corner, or roughly 620 km at 52° north. Taken from the 4500000 offset, that leaves y
    // below 4000000, so the millions digit no longer tells the zone.
    ASSERT_EQ(list.RohyListu("M33", m, 4), 0);
    double x4 = 0, y4 = 0, mm = 0, g = 0;
    BLToGaus(4, 12 * rad, 52 * rad, x4, y4, mm, g);
    EXPECT_DOUBLE_EQ(m.roh[0].y, y4) << "the corners in zone 4";
    EXPECT_LT(m.roh[0].y, 4000000) << "far west of zone 4's meridian";
    tTopMapInfo viaModule;
    EXPECT_EQ(GausKladCtx().RohyListu("M33", viaModule, 4), 0);
    EXPECT_DOUBLE_EQ(viaModule.roh[0].y, m.roh[0].y);
}

// The corners agree with PROJ's transverse Mercator on Krassovsky's ellipsoid about the sheet's zone meridian
// (the Gauss-Krüger series loses centimetres only far outside its zone: 30 cm at 9° from the meridian).
TEST(GausKlad, CornersAgreeWithProjOracle) {
    // Only the variable's presence counts; an empty value enables the test too.
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v proj >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no proj (proj-bin)";
    const TGausKladList list;
    // A zone of -1 keeps the sheet's own zone. The third value repeats the zone in effect, because
    // proj needs its meridian and offset: zone 3 gives 15° and 3500000.
    for (const auto& [jm, apas, zona] :
         {std::tuple{"M33", -1, 3}, {"M34", 4, 4}, {"M33-107-A-c-2", -1, 3}, {"M34-XIV", -1, 4}}) {
        tTopMapInfo m;
        ASSERT_EQ(list.RohyListu(jm, m, apas), 0) << jm;
        std::ostringstream in;
        // The default six digits would round 49.333333 to 49.3333, an error of metres against a
        // tolerance of 1 cm.
        in.precision(15);
        for (const TTopMapRoh& r : m.roh)
            in << r.L / 3.14159265358979323846 * 180 << " " << r.B / 3.14159265358979323846 * 180 << "\n";
        const std::string out =
            test::RunTool("printf '" + in.str() +
                          "' | proj -f %.4f +proj=tmerc +ellps=krass +lon_0=" + std::to_string(zona * 6 - 3) +
                          " +x_0=" + std::to_string(zona * 1000000 + 500000) + " +k=1");
        std::istringstream lines(out);
        // proj answers in input order, one line per corner, so the same loop pairs them up again.
        for (const TTopMapRoh& r : m.roh) {
            double e = 0, n = 0;
            ASSERT_TRUE(lines >> e >> n) << out;
            EXPECT_NEAR(r.y, e, 0.01) << jm << " " << apas;
            EXPECT_NEAR(r.x, n, 0.01) << jm << " " << apas;
        }
    }
}

// ETRS89 to S-JTSK and back by the Helmert parameters and the Křovák series: the round trip returns the
// point within millimetres, and a point near Prague lies where the S-JTSK puts it.
TEST(GausKlad, TheSimpleTransformerGoesThereAndBack) {
    TVgsKrov0 t;
    // The return parameters are the forward ones with their signs turned.
    EXPECT_DOUBLE_EQ(t.TKRNDS2.P1, -t.TKRNDS1.P1);
    EXPECT_DOUBLE_EQ(t.TKRNDS2.P7, -t.TKRNDS1.P7);
    for (const auto& [b, l, h] : {std::tuple{50.0, 14.5, 300.0}, {49.2, 16.6, 250.0}, {49.8, 18.2, 0.0}}) {
        double y = 0, x = 0, z = 0;
        t.ETRF_Krov(b, l, h, y, x, z);
        // The Y and X ranges do not overlap, so swapped axes would fail here.
        EXPECT_GT(y, 400000) << b << " " << l;
        EXPECT_LT(y, 920000);
        EXPECT_GT(x, 930000);
        EXPECT_LT(x, 1250000);
        // A height of exactly 0 comes back as exactly 0, without the shift between the ellipsoids.
        if (h == 0) {
            EXPECT_EQ(z, 0);
        } else {
            EXPECT_NEAR(z, h - 45, 10) << "the Bessel height lies some 45 m below";
        }
        double b2 = 0, l2 = 0, h2 = 0;
        // The results come first and the inputs last, as in ETRF_Krov, but the angles return in
        // radians although they went in as degrees.
        t.Krov_ETRF(b2, l2, h2, y, x, z);
        const double rad = 3.14159265358979323846 / 180;
        // One degree of latitude is about 111000 m, which turns the difference into metres;
        // longitude also shrinks by the cosine of the latitude.
        EXPECT_NEAR((b2 / rad - b) * 111000, 0, 0.01) << b << " " << l;
        EXPECT_NEAR((l2 / rad - l) * 111000 * std::cos(b * rad), 0, 0.01) << b << " " << l;
    }
    // The transformer's own values (its parameters and series), pinned.
    for (const auto& [b, l, h, y0, x0] : {std::tuple{50.0875, 14.4213, 0.0, 742805.288, 1043009.981},
                                          {50.0, 14.5, 300.0, 738542.401, 1053417.002}}) {
        double y = 0, x = 0, z = 0;
        t.ETRF_Krov(b, l, h, y, x, z);
        EXPECT_NEAR(y, y0, 0.005) << b << " " << l;
        EXPECT_NEAR(x, x0, 0.005) << b << " " << l;
    }
}

// Against PROJ's ETRS89 to S-JTSK (its own published parameters): within the 2.5 m that the two parameter
// sets differ by.
TEST(GausKlad, TheSimpleTransformerAgreesWithProjOracle) {
    if (std::getenv("TARVO_ORACLE") == nullptr)
        GTEST_SKIP() << "outside checks run under the label oracle";
    if (std::system("command -v cs2cs >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no cs2cs (proj-bin)";
    TVgsKrov0 t;
    for (const auto& [b, l] :
         {std::pair{50.0875, 14.4213}, {49.2, 16.6}, {49.8, 18.2}, {50.7, 15.8}, {48.9, 14.4}}) {
        std::ostringstream in;
        in.precision(10);
        in << b << " " << l << " 0";
        // EPSG:4258 takes latitude first, as the input is written.
        const std::string out = test::RunTool("echo '" + in.str() + "' | cs2cs -f %.4f EPSG:4258 EPSG:5514");
        std::istringstream parts(out);
        double e = 0, n = 0;
        ASSERT_TRUE(parts >> e >> n) << out;
        double y = 0, x = 0, z = 0;
        t.ETRF_Krov(b, l, 0, y, x, z);
        // EPSG:5514 counts east and north, both negative in this area, while the transformer's Y
        // and X are positive to the west and south, hence the changed signs.
        EXPECT_NEAR(y, -e, 2.5) << b << " " << l;
        EXPECT_NEAR(x, -n, 2.5) << b << " " << l;
    }
}

} // namespace
} // namespace tarvo
