// The colour-table editor's table and its file, and the raster information window's OK rules, without
// widgets.
#include "raster/CTab256.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/RasTile_Geo.h"
#include "raster/RasterOwner.h"
#include "raster/RgbMap.h"

#include "foundation/tests/TestFolders.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tarvo::test {
namespace {

// Entry i is blue i, green 255 - i, red i / 2 and fourth byte 9, so colour 15 is {15, 240, 7, 9}.
// The blue byte equals the index, which lets a test name the colour it got back by blue alone. The
// 9 shows whether the fourth byte was touched.
std::array<RGBQUAD, 256> Ramp() {
    std::array<RGBQUAD, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[size_t(i)] = RGBQUAD{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 9};
    return p;
}

TEST(CTab256, TheTableIsThePaletteTurnedByOnePlace) {
    const auto pal = Ramp();
    TCTab256 t;
    t.FromPalette(pal, 256);
    uint8_t r, g, b;
    t.Rgb(0, r, g, b);
    EXPECT_EQ(b, 255) << "entry 0 is colour 255";
    t.Rgb(1, r, g, b);
    EXPECT_EQ(b, 0);
    // Label "P" belongs to entry 0, the place where the turn puts colour 255, and the last cell of
    // the grid, (15, 15), leads to it. Cell (0, 3) carries label "3".
    EXPECT_EQ(TCTab256::EntryOf(15, 15), 0);
    EXPECT_EQ(TCTab256::LabelOf(0), "P");
    EXPECT_EQ(TCTab256::LabelOf(TCTab256::EntryOf(0, 3)), "3");
    EXPECT_FALSE(t.Differs());

    // Applied at once: the same palette, colour 255 included, the fourth bytes kept.
    std::array<RGBQUAD, 256> back{};
    // The table holds three bytes a colour, so ToPalette cannot supply the fourth. It is set to 9
    // beforehand, or the comparison with pal would fail on it.
    back.fill(RGBQUAD{0, 0, 0, 9});
    t.ToPalette(back);
    EXPECT_EQ(back, pal);

    // Sixteen colours: only they and colour 255 are written.
    std::array<RGBQUAD, 256> few{};
    TCTab256 s;
    s.FromPalette(pal, 16);
    s.ToPalette(few);
    EXPECT_EQ(few[15], (RGBQUAD{15, 240, 7, 0})) << "the fourth byte stays";
    EXPECT_EQ(few[16], RGBQUAD{});
    EXPECT_EQ(few[255].Blue, 255);
}

TEST(CTab256, TheFileIsReadOnlyWhole) {
    TTestDir dir;
    TCTab256 t;
    t.FromPalette(Ramp(), 256);
    const std::string name = dir.Path + "/r.TBC";
    t.Save(name);
    // The file as another reader sees it: 768 bytes, first palette colour 255 in blue, green, red.
    const std::string py = "python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); "
                           "print(len(d), d[0], d[1], d[2])\" " +
                           name;
    FILE* p = ::popen(py.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, p), nullptr);
    ::pclose(p);
    // Colour 255 of the ramp has blue 255, green 0 and red 255 / 2 = 127, and 768 is 256 entries
    // of three bytes.
    EXPECT_STREQ(line, "768 255 0 127\n");

    TCTab256 u;
    u.Zaloz();
    // One byte short of the 768 a table takes. Load answers false for it and leaves the table as
    // Zaloz set it, whereas a missing file makes it throw.
    dir.Write("short.TBC", std::string(767, 'x'));
    EXPECT_FALSE(u.Load(dir.Path + "/short.TBC"));
    EXPECT_EQ(u.Pal256, TTbcTable{}) << "a file of another size changes nothing";
    EXPECT_TRUE(u.Load(name));
    EXPECT_EQ(u.Pal256, t.Pal256);
    u.SetRgb(5, 1, 2, 3);
    EXPECT_TRUE(u.Differs());
    u.Obnov();
    EXPECT_EQ(u.Pal256, t.Pal256) << "back to the loaded table";
    EXPECT_THROW(u.Load(dir.Path + "/none.TBC"), std::exception);
}

TEST(RgbMap, OkOfATrueColourTiledRaster) {
    TSilentRasterOwner own;
    TiledBitmap ras(&own, 2);
    ras.HDR().bmih.biBitCount = 24;
    ras.KorJas = 10;
    TRgbMapStav s = RgbMapStav(ras);
    EXPECT_FALSE(RgbMapOK(ras, s)) << "nothing changed";
    EXPECT_EQ(ras.TransparenteOd, 220) << "the raster's own threshold is kept";
    s.Jas = 30;
    EXPECT_TRUE(RgbMapOK(ras, s));
    EXPECT_EQ(ras.KorJas, 30);
    s = RgbMapStav(ras);
    s.Transp = true;
    EXPECT_TRUE(RgbMapOK(ras, s)) << "a transparency change is drawn";
    EXPECT_EQ(ras.HDR().TranspMode, 2);
    // The state is read again before each change, so each OK differs from the raster in one
    // setting and its result can be put down to that setting.
    s = RgbMapStav(ras);
    s.Invert24 = true;
    EXPECT_TRUE(RgbMapOK(ras, s));
    EXPECT_EQ(ras.HDR().Invertuj, 1);
}

TEST(RgbMap, OkOfAPaletteGeoRasterAndTheCounts) {
    TSilentRasterOwner own;
    TGeoBitmap geo(&own);
    geo.HDR().bmih.biBitCount = 8;
    EXPECT_EQ(PaletteCount(geo), 256) << "no count of used colours: 2 to the bit count";
    geo.HDR().bmih.biClrUsed = 16;
    EXPECT_EQ(PaletteCount(geo), 16);
    // Two used colours give a count of 0, not 2.
    geo.HDR().bmih.biClrUsed = 2;
    EXPECT_EQ(PaletteCount(geo), 0);
    EXPECT_EQ(RasDruh(geo), TRasDruh::Geo);

    TRgbMapStav s = RgbMapStav(geo);
    EXPECT_FALSE(RgbMapOK(geo, s));
    s.Transp = true;
    EXPECT_TRUE(RgbMapOK(geo, s));
    EXPECT_EQ(geo.HDR().TranspMode, 2);
    s = RgbMapStav(geo);
    EXPECT_EQ(s.FOrigTranspMode, 2);
    s.Transp = false;
    EXPECT_TRUE(RgbMapOK(geo, s));
    // Switching transparency off writes mode 9, not 0, after the state had recorded 2 as the
    // original mode.
    EXPECT_EQ(geo.HDR().TranspMode, 9);
}

} // namespace
} // namespace tarvo::test
