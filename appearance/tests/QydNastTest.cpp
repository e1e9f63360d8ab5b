#include "appearance/QydNast.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// The collision page shows a word and makes it anew: what it shows is what it stores, and older position
// actions come back as not storing the new point.
TEST(QydNastKolize, TheFlagWordRoundTrips) {
    struct Case {
        uint32_t stored;
        bool xyz2;
        uint32_t saved;
    };
    const Case cases[] = {
        {0x80 | 0x8000 | 0x1 | 0x10 | 0x10000, false, 0x80 | 0x8000 | 0x1 | 0x10 | 0x10000},
        {0x80 | 0x1 | 0x20 | 0x40 | 0x30000, false, 0x80 | 0x1 | 0x20 | 0x40 | 0x30000},
        {0x1 | 0x4000, false, 0x1 | 0x4000},             // overwriting: no base; dialog: no note
        {0x80 | 0x2 | 0x100, false, 0x80 | 0x2 | 0x800}, // an older action of the position check
        {0x80 | 0x2 | 0x400, false, 0x80 | 0x2 | 0x800},
        {0x80 | 0x2, false, 0x80 | 0x2 | 0x4000}, // the position group's other item
        {0x80 | 0x1 | 0x200000 | 0x400000, true, 0x80 | 0x1 | 0x200000 | 0x400000},
        {0x80 | 0x1, true, 0x80 | 0x1 | 0x100000 | 0x800000}, // the defaults of both pairs
        {0x80 | 0x1 | 0x4000, true, 0x80 | 0x1 | 0x4000},
        {0x80 | 0x10 | 0x20000, false, 0x80 | 0x20000}, // the action counts only while checked
    };
    for (const Case& c : cases)
        EXPECT_EQ(KolizeFlags(KolizeVolby(c.stored, c.xyz2), c.xyz2, false), c.saved) << std::hex << c.stored;
    const TKolizeVolby v = KolizeVolby(0x80 | 0x2 | 0x100, false);
    EXPECT_TRUE(v.KontrolaPolohy);
    EXPECT_EQ(v.AkcePolohy, 1) << "Neuložit nový bod";
    EXPECT_EQ(KolizeVolby(0x1 | 0x4000, false).Poznamka, PoznamkaZadna);
    // In the VFK edit mode stored points are never overwritten.
    TKolizeVolby p;
    p.Prepisovat = true;
    EXPECT_EQ(KolizeFlags(p, false, false), 0x10000u);
    EXPECT_EQ(KolizeFlags(p, false, true), 0x80u | 0x10000u);
}

} // namespace
} // namespace tarvo::test
