#include "dgn/tools/DgnPcFr.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// A group switched on by the user with its level.
void On(TDgnPcModel& m, int32_t g, const char* lvl) {
    m.G[static_cast<size_t>(g)].Box.Checked = true;
    m.GroupClick(g);
    m.G[static_cast<size_t>(g)].Lvl = lvl;
    m.FieldChanged();
}

void Colour(TDgnPcModel& m, int32_t g, const char* col) {
    m.G[static_cast<size_t>(g)].Col.Checked = true;
    m.AtrClick(g, 0);
    m.G[static_cast<size_t>(g)].Colour = col;
    m.FieldChanged();
}

TEST(DgnPcFr, InitialStateOfTheFrame) {
    TDgnPcModel m(DgnPcFrameCfg());
    for (int32_t g = 1; g <= 9; ++g) {
        const TPcGroup& c = m.G[static_cast<size_t>(g)];
        EXPECT_EQ(c.Box.Enabled, g != 1 && g != 4 && g != 6 && g != 8) << g;
        EXPECT_FALSE(c.LvlEn || c.Col.Enabled || c.ColEn || c.SilEn || c.StyEn) << g;
    }
    m.RunTest();
    EXPECT_FALSE(m.OK());
    EXPECT_EQ(m.ErrTx, PcErrNone);
    TDgnPcModel r(DgnPcRadniCfg());
    for (int32_t g : {1, 2, 4, 5})
        EXPECT_TRUE(r.G[static_cast<size_t>(g)].Box.Enabled && r.G[static_cast<size_t>(g)].LvlEn &&
                    r.G[static_cast<size_t>(g)].Col.Enabled && !r.G[static_cast<size_t>(g)].ColEn);
}

TEST(DgnPcFr, DoubleNumberingNeedsBothColumns) {
    TDgnPcModel m(DgnPcFrameCfg());
    int32_t changes = 0;
    m.OnChange = [&] { ++changes; };
    m.Dvo[4].Checked = true;
    m.DvoClick(4);
    EXPECT_EQ(changes, 1) << "one test for the whole handler";
    EXPECT_TRUE(m.G[4].Box.Checked && m.G[4].Box.Enabled && m.G[4].LvlEn && m.G[5].Box.Checked);
    m.Dvo[1].Checked = true;
    m.DvoClick(1);
    m.G[2].Box.Checked = false;
    m.GroupClick(2);
    EXPECT_FALSE(m.OK());
    EXPECT_EQ(m.ErrTx, PcErrDvo) << "also with the complete pair 4/5";
    m.Dvo[4].Checked = false;
    m.DvoClick(4);
    EXPECT_FALSE(m.G[4].Box.Checked || m.G[4].Box.Enabled || m.G[4].LvlEn);
    EXPECT_TRUE(m.G[5].Box.Checked);
}

TEST(DgnPcFr, AmbiguityByOwnAndByOtherMask) {
    for (const bool colour : {false, true}) {
        TDgnPcModel frame(DgnPcFrameCfg());
        TDgnPcModel expo(DgnPcExportCfg());
        for (TDgnPcModel* m : {&frame, &expo}) {
            On(*m, 2, "18");
            On(*m, 5, "18");
            if (colour)
                Colour(*m, 5, "3");
        }
        EXPECT_EQ(frame.OK(), colour);
        EXPECT_EQ(frame.ErrTx, colour ? "" : "Identifikace parcelních čísel je nedostatečná (1x)");
        EXPECT_FALSE(expo.OK()) << "the export counts 18 against 18 + colour 3 too";
        EXPECT_EQ(expo.ErrTx, "Identifikace parcelních čísel je nedostatečná (1x)");
    }
    TDgnPcModel empty(DgnPcFrameCfg());
    On(empty, 2, "");
    On(empty, 3, "5");
    On(empty, 5, "6");
    EXPECT_EQ(empty.ErrTx, "Identifikace parcelních čísel je nedostatečná (2x)") << "an empty level is 0";
}

TEST(DgnPcFr, RecordsOfTheGroups) {
    TDgnPcModel m(DgnPcFrameCfg());
    m.Dvo[8].Checked = true;
    m.DvoClick(8);
    m.G[8].Lvl = "20";
    m.G[9].Lvl = "21";
    Colour(m, 8, "3");
    m.G[8].Sil.Checked = m.G[8].Sty.Checked = true;
    m.AtrClick(8, 1);
    m.AtrClick(8, 2);
    EXPECT_EQ(m.Masky.Rec[7].Symb, 768);
    m.G[8].Weight = "2";
    m.G[8].Style = "9"; // past the field's range
    m.FieldChanged();
    EXPECT_TRUE(m.OK()) << m.ErrTx;
    EXPECT_EQ(m.Masky.Rec[7].Atr, 15);
    EXPECT_EQ(m.Masky.Rec[7].Symb, 768 + 16 + 7);
    EXPECT_EQ(m.Masky.Rec[7].Maska(), 15u | 20u << 8 | (768u + 16 + 7) << 16);
    EXPECT_EQ(m.SetSkup, 1 << 8 | 1 << 9);
    EXPECT_EQ(m.Masky.Rec[0].Maska(), 0u);

    // The colour box of group 3 enables its own field only.
    m.G[3].Box.Checked = true;
    m.GroupClick(3);
    m.G[3].Col.Checked = true;
    m.AtrClick(3, 0);
    EXPECT_TRUE(m.G[3].ColEn);
    EXPECT_FALSE(m.G[2].ColEn || m.G[2].LvlEn);
    m.G[3].Col.Checked = false;
    m.AtrClick(3, 0);
    EXPECT_FALSE(m.G[3].ColEn);
}

TEST(DgnPcFr, DifferentDisplayPutsColumnOneInWithoutItsBox) {
    TDgnPcModel m(DgnPcFrameCfg());
    m.Dvo[1].Checked = true;
    m.DvoClick(1);
    m.Gra[1].Checked = true;
    m.GraClick(1);
    EXPECT_FALSE(m.Dvo[1].Checked);
    EXPECT_FALSE(m.G[1].Box.Checked || m.G[1].Box.Enabled);
    EXPECT_TRUE(m.G[1].LvlEn && m.G[1].Col.Enabled && m.G[2].Box.Checked);
    m.G[1].Lvl = "19";
    m.G[2].Lvl = "18";
    m.FieldChanged();
    EXPECT_TRUE(m.OK()) << m.ErrTx;
    EXPECT_EQ(m.SetSkup, 1 << 1 | 1 << 2);
    EXPECT_EQ(m.Masky.Rec[0].Lvl, 19);
    EXPECT_EQ(m.Masky.Rec[1].Lvl, 18);
    // Double numbering turns it off again and gives column 1 its box.
    m.Dvo[1].Checked = true;
    m.DvoClick(1);
    EXPECT_FALSE(m.Gra[1].Checked);
    EXPECT_TRUE(m.G[1].Box.Checked && m.G[1].Box.Enabled && m.G[1].LvlEn);
    // The boxes of the other pairs act on nothing.
    m.Gra[4].Checked = true;
    m.GraClick(4);
    EXPECT_FALSE(m.G[4].Box.Enabled || m.G[4].LvlEn);
}

TEST(DgnPcFr, TownHallGroupBoxesOnlyRunTheTest) {
    TDgnPcModel m(DgnPcRadniCfg());
    m.G[2].Box.Checked = true;
    m.GroupClick(2);
    EXPECT_TRUE(m.OK());
    EXPECT_TRUE(m.G[1].LvlEn) << "nothing enabled or disabled";
    m.Dvo[1].Checked = true;
    m.DvoClick(1);
    EXPECT_FALSE(m.G[1].Box.Checked);
    EXPECT_FALSE(m.OK());
    On(m, 1, "18");
    On(m, 2, "18");
    EXPECT_TRUE(m.OK()) << "no ambiguity test";
}

TEST(DgnPcFr, MatchingRuleOfTheRecords) {
    TFeatTstRecParcA masks;
    masks.Rec[1] = {8, 18, 0};
    masks.Rec[4] = {12, 18, 3 * 256};
    struct Case {
        uint8_t lvl;
        uint16_t symb;
        int32_t group;
    };
    const Case cases[] = {{18, 3 * 256 + 9, 2}, {19, 0, 0}, {18, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(MaskGroup(masks, {15, c.lvl, c.symb}), c.group) << int(c.lvl);
    masks.Rec[1] = {};
    EXPECT_EQ(MaskGroup(masks, {15, 18, 3 * 256 + 9}), 5) << "colour tested, weight not";
    EXPECT_EQ(MaskGroup(masks, {15, 18, 4 * 256}), 0);
    EXPECT_EQ(DgnAtrMaska(16), 0u);
    EXPECT_EQ(DgnAtrMaska(15), 0xFFFFFF00u);
}

} // namespace
} // namespace tarvo
