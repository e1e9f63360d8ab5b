// The image of new points transformed onto the map: the points usable for the key, the selected points left
// out and why, and the heading of the usable points.
#include "geomplan/TrObrKMD.h"

#include "foundation/SIGLIB.h" // UndefCoord
#include "transform/DatKlice_L.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// XY is the image and XYpol the position; with the default zeros a point has no reason to be left
// out.
TDSezRec_2 BodKlice(const TDPoint& xy, const TDPoint& pol, uint16_t stat = 0, uint8_t atr = 0) {
    TDSezRec_2 r;
    r.XY = xy;
    r.XYpol = pol;
    r.BStatS = stat;
    r.atrN = atr;
    return r;
}

TEST(TrObrKMD, UsablePointsAndThoseLeftOut) {
    const TDPoint none{UndefCoord, UndefCoord};
    // Usability and the reason for leaving out are separate answers: a VFK point is usable yet
    // left out, and a point too close is unusable with no reason text. The distance counts, not
    // each axis: 0.0004 in both gives about 0.00057, over the 0.0005 limit. At coordinates above a
    // million a double's step is about 2e-10, so a difference of just 0.0005 may come out slightly
    // larger and must still not pass.
    const struct {
        const char* what;
        TDSezRec_2 r;
        bool usable;
        const char* leftOut;
    } cases[] = {
        {"apart", BodKlice({10, 10}, {10.0004, 10.0004}), true, ""},
        {"0.0003 apart", BodKlice({10, 10}, {10, 10.0003}), false, ""},
        {"just 0.0005 apart, far out", BodKlice({-781955.16, -1162494.67}, {-781955.16, -1162494.6695}),
         false, ""},
        {"no position", BodKlice({10, 10}, none), false, " bod bez polohy"},
        {"from VFK", BodKlice({10, 10}, {11, 11}, 0x0200), true, " bod z VFK"},
        {"from VFK too", BodKlice({10, 10}, {11, 11}, 0x1000), true, " bod z VFK"},
        {"a given point", BodKlice({10, 10}, {11, 11}, 0, 0x0E), true, " zadany bod"},
        {"another attribute", BodKlice({10, 10}, {11, 11}, 0, 0x05), true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PouzitelnyProKlic(c.r), c.usable) << c.what;
        EXPECT_EQ(VynechanyBod(c.r), c.leftOut) << c.what;
    }
    // The flag is written along with the heading: a count of 3 leaves it false, a count of 1 turns
    // it true.
    bool malo = false;
    EXPECT_EQ(HlavickaPouzitelnych(3, malo), "Přehled bodů použitelných pro klíč - 3");
    EXPECT_FALSE(malo);
    EXPECT_EQ(HlavickaPouzitelnych(1, malo), "Málo bodů použitelných pro klíč - 1");
    EXPECT_TRUE(malo);
}

// An exact key of three points shifted by (10, -5): its result lines and the protocol's rows.
TEST(TrObrKMD, TheResultLinesOfTheKey) {
    TListDatKlice l;
    l.SetTypTransf(tr_shod);
    const TDPoint body[3] = {{1000, 2000}, {1100, 2000}, {1000, 2100}};
    for (int32_t i = 0; i < 3; ++i) {
        // The last row is the one filled and AddRadek opens the next, so the first round relies on
        // a new list already having a row.
        TRadekDatKlice* r = l.GetRadek(l.Count() - 1);
        r->SetZdroj(std::to_string(i + 1), body[i]);
        r->SetCil(std::to_string(i + 1), {body[i].X + 10, body[i].Y - 5});
        l.AddRadek();
    }
    // No separate solving call comes between filling the rows and reading the error.
    ASSERT_EQ(l.Err.ier, 0);
    const std::vector<std::string> v = VysledekKlice(l);
    ASSERT_EQ(v.size(), 5u);
    // The pure shift gives scale 1 and no rotation: x = 1000 becomes 10 + 1000 * 1 = 1010, the
    // target set above.
    EXPECT_EQ(v[0], "X=      10.0000 + x * 1.0000000000 + y * 0.0000000000");
    EXPECT_EQ(v[1], "Y=      -5.0000 + x * 0.0000000000 + y * 1.0000000000");
    EXPECT_TRUE(v[2].starts_with("qx=1.0000000000 qy=1.0000000000 fi=0.0000g M0=0.000")) << v[2];
    EXPECT_EQ(v[4], "dx=10.000 dy=-5.000 ");
    const std::vector<std::string> p = ProtokolKlice(l, v);
    // Three head lines, two rows for each of the three points (3 to 8), one line, three result
    // lines from 10 on, and the closing dashes: 14 in all.
    ASSERT_EQ(p.size(), 3u + 6 + 1 + 3 + 1);
    EXPECT_EQ(p[0], "Klíč pro shodnostní transformaci obrazu nových bodů");
    // Point rows print Y before X: the source (1000, 2000) appears as 2000.00 1000.00 and its
    // target (1010, 1995) as 1995.00 1010.00.
    EXPECT_EQ(p[3], "   1.pol 1                2000.00     1000.00");
    EXPECT_EQ(p[4], "   1.obr 1                1995.00     1010.00      0.00      0.00");
    EXPECT_EQ(p[10], v[0]);
    EXPECT_EQ(p.back(), std::string(70, '-'));
}

} // namespace
} // namespace tarvo::test
