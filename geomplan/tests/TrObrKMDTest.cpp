// The image of new points transformed onto the map: the points usable for the key, the selected points left
// out and why, and the heading of the usable points.
#include "geomplan/TrObrKMD.h"

#include "foundation/SIGLIB.h" // UndefCoord

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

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
    const struct {
        const char* what;
        TDSezRec_2 r;
        bool usable;
        const char* leftOut;
    } cases[] = {
        {"apart", BodKlice({10, 10}, {10.0004, 10.0004}), true, ""},
        {"0.0003 apart", BodKlice({10, 10}, {10, 10.0003}), false, ""},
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
    bool malo = false;
    EXPECT_EQ(HlavickaPouzitelnych(3, malo), "Přehled bodů použitelných pro klíč - 3");
    EXPECT_FALSE(malo);
    EXPECT_EQ(HlavickaPouzitelnych(1, malo), "Málo bodů použitelných pro klíč - 1");
    EXPECT_TRUE(malo);
}

} // namespace
} // namespace tarvo::test
