#include "appearance/DgnLvl.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

std::vector<int32_t> Shown(const TDgnParLvl& p) {
    std::vector<int32_t> v;
    for (int32_t lvl = 1; lvl <= DgnLvlVrstvy; ++lvl)
        if (DgnLvlZapnuta(p, lvl))
            v.push_back(lvl);
    return v;
}

// Levels 1 .. 63 in the four words and as the grids' bits; level 64 is none.
TEST(DgnLvl, TheLevelsInWordsAndBits) {
    TDgnParLvl p;
    for (int32_t lvl : {1, 16, 17, 63, 64, 0})
        DgnLvlNastav(p, lvl, true);
    EXPECT_EQ(p.Lvl, (std::array<uint16_t, 4>{0x8001, 0x0001, 0, 0x4000}));
    std::bitset<64> b = DgnLvlBity(p);
    EXPECT_EQ(b.count(), 4u);
    EXPECT_TRUE(b[62]);
    b.set();
    DgnLvlZBitu(p, b);
    EXPECT_EQ(p.Lvl[3], 0x7FFF) << "bit 64 stays clear";
    DgnLvlNastav(p, 16, false);
    EXPECT_FALSE(DgnLvlZapnuta(p, 16));
    EXPECT_TRUE(DgnLvlZapnuta(p, 15));
}

// "&Nastavit" replaces only what is ticked: weight 2 on colour 5, weight 3, type 1 gives (5, 2, 1).
TEST(DgnLvl, SetReplacesOnlyTheTickedBits) {
    const uint16_t s = uint16_t(5 << 8 | 3 << 3 | 1);
    struct Case {
        TDgnSymNastav n;
        int32_t barva, sila, typ;
    } cases[] = {{{std::nullopt, std::nullopt, 2}, 5, 2, 1},
                 {{254, std::nullopt, std::nullopt}, 254, 3, 1},
                 {{std::nullopt, 7, 15}, 5, 15, 7},
                 {{}, 5, 3, 1}};
    for (const Case& c : cases) {
        const uint16_t r = DgnSymNastav(s, c.n);
        EXPECT_EQ(DgnSymBarva(r), c.barva);
        EXPECT_EQ(DgnSymSila(r), c.sila);
        EXPECT_EQ(DgnSymTyp(r), c.typ);
    }
    TDgnLvlStav st;
    TDgnParLvl p;
    p.Sym.fill(s);
    st.Start(p, 1000, {});
    st.Nastavit({2, 63}, {std::nullopt, std::nullopt, 2});
    EXPECT_EQ(st.Flvl.Sym[1], uint16_t(5 << 8 | 2 << 3 | 1));
    EXPECT_EQ(st.Flvl.Sym[62], st.Flvl.Sym[1]);
    EXPECT_EQ(st.Flvl.Sym[0], s);
}

// The modes: the levels' own appearance goes with mode 1 only; a value outside 0 .. 4 is mode 0.
TEST(DgnLvl, TheLevelsAppearanceGoesWithModeOne) {
    TDgnLvlStav s;
    TDgnParLvl p;
    p.Stat = 0x0100 | DgnStatVzhledVrstev;
    p.FeatMode = 1;
    s.Start(p, 1000, {});
    s.SetRezim(3);
    EXPECT_EQ(s.Flvl.Stat, 0x0100) << "other bits kept";
    s.SetVzhledVrstev(false);
    EXPECT_EQ(s.Flvl.FeatMode, 3);
    s.SetVzhledVrstev(true);
    EXPECT_EQ(s.Flvl.FeatMode, 1);
    EXPECT_EQ(s.Flvl.Stat, 0x0100 | DgnStatVzhledVrstev);
    s.SetVzhledVrstev(false);
    EXPECT_EQ(s.Flvl.FeatMode, 0);
    s.SetRezim(7);
    EXPECT_EQ(s.Flvl.FeatMode, 0);
}

// What OK counts as a change: nothing changed is none, the one colour only in modes 2 and 4, the scale and
// the used levels taken in place of the set.
TEST(DgnLvl, WhatCountsAsAChange) {
    TDgnParLvl p;
    p.FeatMode = 4;
    p.OneColor = 3;
    DgnLvlNastav(p, 1, true);
    std::array<int32_t, 64> counts{};
    counts[1] = 5;
    counts[2] = 1;
    TDgnLvlStav s;
    s.Start(p, 1000, counts);
    EXPECT_FALSE(s.Zmena(1000));
    EXPECT_TRUE(s.Zmena(500));
    s.Flvl.OneColor = 9;
    EXPECT_TRUE(s.Zmena(1000)) << "mode 4";
    s.Flvl.FeatMode = 3;
    s.Flvl.Stat = 0;
    EXPECT_TRUE(s.Zmena(1000)) << "the mode";
    s.Start({}, 1000, counts);
    s.Flvl.OneColor = 9;
    EXPECT_FALSE(s.Zmena(1000)) << "mode 0 has no one colour";
    s.PouzePouzite();
    EXPECT_EQ(Shown(s.Flvl), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(s.Zmena(1000));
    EXPECT_FALSE(s.Pouzita(0)) << "level 0 is no level of the grid";
}

} // namespace
} // namespace tarvo::test
