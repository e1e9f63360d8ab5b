#include "appearance/ColKat.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

// A click paints its level; a drag paints the rectangle between its anchor and the cell, but never the
// grid's last three cells, which hold no level.
TEST(ColKat, PaintingByClickAndDrag) {
    TKatCol t{};
    TColKatStav s;
    s.Start(t, false);
    s.nColor = 4;
    EXPECT_TRUE(s.Maluj(0));
    EXPECT_EQ(s.WorkKat[126], 4) << "level 1";
    EXPECT_FALSE(s.Maluj(0)) << "no change";
    EXPECT_FALSE(s.Maluj(127));
    s.Stisk(11);
    EXPECT_TRUE(s.Tah(33, true)); // rows 1..3, columns 1..3
    int painted = 0;
    for (int32_t cell = 0; cell < KatVrstvy; ++cell)
        painted += s.WorkKat[size_t(KatIndex(cell))] == 4;
    EXPECT_EQ(painted, 1 + 9);
    EXPECT_EQ(s.WorkKat[size_t(KatIndex(22))], 4);
    s.Pust();
    EXPECT_FALSE(s.Tah(40, false)) << "no drag without the button";

    // Over the cells of no level (rows 11 and 12, columns 7 to 9): the levels of the rectangle only.
    TColKatStav d;
    d.Start(t, false);
    d.nColor = 9;
    d.Stisk(117);
    d.Tah(129, true);
    for (int32_t cell = 110; cell < KatVrstvy; ++cell)
        EXPECT_EQ(d.WorkKat[size_t(KatIndex(cell))], cell >= 117 && cell <= 119 ? 9 : 0) << cell;
    d.Stisk(127);
    EXPECT_FALSE(d.Tah(129, true)) << "only cells of no level";
    EXPECT_TRUE(d.Obnovit);
    d.Obnov();
    EXPECT_EQ(d.WorkKat, t);
    EXPECT_FALSE(d.Obnovit);
}

TEST(ColKat, FillBytesHoldColourAndPattern) {
    TKatCol t{};
    t[0] = 0x5C; // level 127: colour 5, pattern 12
    EXPECT_EQ(KatBarva(t[0], true), 5);
    EXPECT_EQ(KatVzor(t[0]), 11) << "drawn as 11";
    TColKatStav s;
    s.Start(t, true);
    EXPECT_FALSE(s.Zmeneno());
    EXPECT_EQ(s.WorkKat[0], 0x5C) << "stored unchanged";
    s.nColor = 3;
    s.nVzor = 7;
    s.Maluj(5);
    EXPECT_EQ(s.WorkKat[size_t(KatIndex(5))], 0x37);
}

TEST(ColKat, TheBackgroundSwitchExchangesBlackAndWhite) {
    TKatCol t{};
    t[126] = 0;
    t[125] = 15;
    t[124] = 3;
    TColKatStav s;
    s.Start(t, false);
    s.PrepniPozadi(true);
    EXPECT_EQ(s.WorkKat[126], 15);
    EXPECT_EQ(s.WorkKat[125], 0);
    EXPECT_EQ(s.nColor, 0);
    s.PrepniPozadi(false);
    EXPECT_EQ(s.WorkKat, t) << "twice: as it was";
    EXPECT_EQ(s.nColor, 15);
    EXPECT_EQ(ViditelnaBarva(0, true), 15);
    EXPECT_EQ(ViditelnaBarva(15, false), 0);
    EXPECT_EQ(ViditelnaBarva(15, true), 15);
    EXPECT_EQ(ViditelnaBarva(7, false), 7);
}

// Only whole numbers in range set an entry.
TEST(ColKat, MappingFiles) {
    TTestDir dir;
    TMapovani m{};
    for (size_t i = 0; i < m.size(); ++i)
        m[i] = uint8_t(i);
    NactiMapovani(dir.Write("a.COM", "16=3\r\n2=300\r\n3=\r\n4=7\r\nx=1\r\n5=1x\r\n-1=4\r\n"), m);
    for (size_t i = 0; i < m.size(); ++i)
        EXPECT_EQ(m[i], i == 4 ? 7 : i) << i;
    m[15] = 255;
    UlozMapovani(dir.Path + "/b.COM", m);
    const std::string text = TTestDir::Read(dir.Path + "/b.COM");
    EXPECT_EQ(text.substr(0, 12), "0=0\r\n1=1\r\n2=");
    EXPECT_NE(text.find("\r\n4=7\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 8), "15=255\r\n");
    TMapovani back{};
    NactiMapovani(dir.Path + "/b.COM", back);
    EXPECT_EQ(back, m);
    EXPECT_ANY_THROW(NactiMapovani(dir.Path + "/chybi.COM", back));
}

TEST(ColKat, LayerDescriptionsAreRecodedFromDos) {
    TTestDir dir;
    // "Č" and "á" in code page 852.
    const std::string f = dir.Write("v.KAT", "1 \xAC\xA0p\r\n2 plot\r\n");
    EXPECT_EQ(PopisVrstev(f), (std::vector<std::string>{"1 Čáp", "2 plot"}));
}

} // namespace
} // namespace tarvo::test
