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

// A press paints the opposite of its level's state; with Shift the drag paints the rectangle of rows and
// columns between the press and the cell reached; the 64th cell is no level.
TEST(DgnLvl, PressAndDragPaintTheGrid) {
    TDgnLvlStav s;
    TDgnParLvl p;
    DgnLvlNastav(p, 9, true);
    s.Start(p, 1000, {});
    EXPECT_TRUE(s.Stisk(0, true));
    EXPECT_TRUE(s.Tah(19)); // level 20: row 2, column 3
    EXPECT_EQ(Shown(s.Flvl), (std::vector<int32_t>{1, 2, 3, 4, 9, 10, 11, 12, 17, 18, 19, 20}));
    EXPECT_FALSE(s.Tah(19)) << "nothing more to paint";

    // Without Shift only the cells entered; a press on a shown level hides.
    EXPECT_TRUE(s.Stisk(1, false));
    EXPECT_TRUE(s.Tah(9));
    EXPECT_FALSE(s.Tah(63)) << "the 64th cell";
    EXPECT_EQ(Shown(s.Flvl), (std::vector<int32_t>{1, 3, 4, 9, 11, 12, 17, 18, 19, 20}));
    EXPECT_TRUE(s.Mezernik(1));
    EXPECT_TRUE(DgnLvlZapnuta(s.Flvl, 2));
    s.VseZapni(true);
    EXPECT_EQ(Shown(s.Flvl).size(), 63u);
    EXPECT_EQ(s.Flvl.Lvl[3], 0x7FFF) << "bit 64 stays clear";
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
