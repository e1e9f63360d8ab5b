// A VFK point's position from a measured point: the measured points refused, the record after the
// confirmation, the protocol's lines and the measured point's note.
#include "geomplan/MerToBodVFK.h"

#include "foundation/SIGLIB.h" // UndefCoord

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

TDSezRec_2 Bod(const TDPoint& xy, const TDPoint& pol, int8_t ko, int8_t kp) {
    TDSezRec_2 r;
    r.XY = xy;
    r.XYpol = pol;
    r.KK.K_O = ko;
    r.KK.K_P = kp;
    return r;
}

TEST(MerToBodVFK, TheMeasuredPointsRefused) {
    const TDSezRec_2 s = Bod({1, 2}, {1, 2}, 3, 3);
    const TDSezRec_2 bez = Bod({1, 2}, {UndefCoord, UndefCoord}, 3, 3);
    EXPECT_EQ(OdmitnutiMereneho(false, false, s), " nenalezen v seznamu souřadnic!");
    EXPECT_EQ(OdmitnutiMereneho(true, true, s), " nesmí být nenalezen v databázi!");
    EXPECT_EQ(OdmitnutiMereneho(true, false, bez), " nemá souřadnice polohy!");
    EXPECT_EQ(OdmitnutiMereneho(true, false, s), "");
}

// The VFK point takes the measured position, the measured position code negative, its own image code positive
// and the two marks of the second status word; its number and image stay.
TEST(MerToBodVFK, TheRecordAfterTheConfirmation) {
    TDSezRec_2 vfk = Bod({100, 200}, {UndefCoord, UndefCoord}, -5, 0);
    vfk.BStatS1 = 0x0001;
    const TDSezRec_2 mer = Bod({0, 0}, {100.3, 200.4}, 3, 3);
    const TDSezRec_2 r = PolohaZMereneho(vfk, mer);
    // The record is packed: its fields are read into values first.
    const TDPoint xy = r.XY, pol = r.XYpol;
    const int kp = r.KK.K_P, ko = r.KK.K_O, s1 = r.BStatS1;
    EXPECT_EQ(xy.X, 100);
    EXPECT_EQ(pol.X, 100.3);
    EXPECT_EQ(pol.Y, 200.4);
    EXPECT_EQ(kp, -3);
    EXPECT_EQ(ko, 5);
    EXPECT_EQ(s1, 0xC001);
    const int other = PolohaZMereneho(vfk, Bod({}, {1, 1}, 3, -4)).KK.K_P;
    EXPECT_EQ(other, -4) << "negative either way";

    EXPECT_EQ(ZmenaPolohyRadek(vfk, "12", "4001"), "Doplnění polohy bodu NVF 12 z měřeného bodu 4001");
    EXPECT_EQ(ZmenaPolohyRadek(r, "12", "4001"), "Změna polohy bodu NVF 12 z měřeného bodu 4001");
    EXPECT_EQ(OdchylkaObrazuRadek(r, 2), "Odchylka obrazu a polohy je 0.50 m (Up=1.41). ")
        << "code 5: 2√2 × 0.50";
    EXPECT_EQ(OdchylkaObrazuRadek(vfk, 2), "");
    EXPECT_EQ(PoznamkaMereneho("bod plotu", "12"), "bod plotu =12");
}

} // namespace
} // namespace tarvo::test
