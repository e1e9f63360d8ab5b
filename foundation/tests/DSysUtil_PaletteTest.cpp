/*
 * Checks the map palette and what is computed from it: colour tables, a lookup from 15-bit colours
 * to palette indices, logical palettes, and screen fonts built from packed descriptors. Start-up
 * values are read from the shared PaletteCtx(), and the palette generator is run again so that its
 * result can be compared with them. Tests that write to the context or set the screen scale use
 * the fixture, whose teardown resets the program state, because the plain tests expect start-up
 * contents whatever ran before them.
 */
#include "foundation/DSysUtil_Palette.h"

#include "foundation/DContexts.h"
#include "foundation/JxDevInf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

using namespace tarvo;

namespace {

// Tests that change the module's state put it back as it was at start-up.
class DSysUtilPaletteState : public ::testing::Test {
protected:
    // GoogleTest runs this even after a failed ASSERT has left the test body, so the changes never
    // reach the next test.
    void TearDown() override { ResetProgramState(); }
};

// Takes red first, while the braces of a TRGBQuad start with blue: the quad {255, 0, 0, 0} is
// PalRgb(0, 0, 255). Arguments must lie in 0 to 255, as the casts would wrap others.
TColor PalRgb(int r, int g, int b) {
    return platform::MakeColor(uint8_t(r), uint8_t(g), uint8_t(b));
}

} // namespace

TEST(DSysUtilPalette, ColourTableOfThePalette) {
    const TColorTable256 t = PaletteColorTable(PaletteCtx().MapPalette);
    EXPECT_EQ(t, PaletteCtx().MapColors);
    // Entry 9 is pure blue, so swapping red and blue would show here; a grey entry would hide it.
    const TRGBQuad q = PaletteCtx().MapPalette[9];
    EXPECT_EQ(t[9], platform::MakeColor(q.Red, q.Green, q.Blue)) << "red in the lowest byte";
    // The palette's own entry 255 is grey 128, so this black is set by the table and not converted
    // from the quad.
    EXPECT_EQ(t[255], platform::clBlack);
}

TEST(DSysUtilPalette, GeneratedPaletteEntries) {
    struct Case {
        int index;
        TRGBQuad quad; // blue, green, red, fourth byte
    };
    // Covers the borders of the four ranges: base colours 0 to 15, colour cube 16 to 222, greys
    // 223 to 254, and the special entry 255. Blue runs fastest in the cube: 16 and 17 have blue 85
    // and 170, blue 255 is left out because it is base colour 9, and so 18 is already green 32.
    const Case cases[] = {
        {0, {0, 0, 0, 0}},   {4, {0, 0, 176, 0}},    {6, {0, 64, 128, 0}},      {15, {255, 255, 255, 0}},
        {16, {85, 0, 0, 0}}, {17, {170, 0, 0, 0}},   {18, {0, 32, 0, 0}},       {222, {170, 255, 255, 0}},
        {223, {8, 8, 8, 0}}, {224, {16, 16, 16, 0}}, {254, {248, 248, 248, 0}}, {255, {128, 128, 128, 128}},
    };
    const TPalette256 pal = MakeMapPalette();
    for (const auto& c : cases)
        EXPECT_EQ(pal[c.index], c.quad) << c.index;
}

TEST(DSysUtilPalette, GeneratedPaletteCubeAndGreys) {
    const TPalette256 pal = MakeMapPalette();
    const std::set<int> reds{0, 51, 102, 153, 204, 255}, greens{0, 32, 64, 96, 128, 160, 192, 224, 255},
        blues{0, 85, 170, 255};
    std::set<std::tuple<int, int, int>> cube;
    for (int i = 16; i <= 222; ++i) {
        const TRGBQuad& q = pal[i];
        EXPECT_TRUE(reds.count(q.Red) && greens.count(q.Green) && blues.count(q.Blue)) << i;
        EXPECT_EQ(q.Reserved, 0) << i;
        for (int k = 0; k < 16; ++k)
            EXPECT_FALSE(pal[k] == q) << i << " repeats base colour " << k;
        cube.insert({q.Red, q.Green, q.Blue});
    }
    // The set drops duplicates, so 207 members for indices 16 to 222 means no repeats. The levels
    // allow 6 * 9 * 4 = 216 combinations, so nine are left out.
    EXPECT_EQ(cube.size(), 207u);
    for (int i = 223; i <= 254; ++i) {
        const TRGBQuad& q = pal[i];
        EXPECT_TRUE(q.Red == q.Green && q.Green == q.Blue && q.Reserved == 0) << i;
        // The greys must rise strictly. Entry 223 is not compared, as entry 222 before it belongs
        // to the cube and has red 255.
        if (i > 223) {
            EXPECT_LT(pal[i - 1].Red, q.Red) << i;
        }
    }
    EXPECT_EQ(PaletteCtx().MapPalette, pal);
}

TEST(DSysUtilPalette, InverseTable) {
    struct Case {
        uint16_t key;
        uint8_t index;
    };
    // A key holds red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4. For 0x0001 the grey
    // (8, 8, 8) is 3 * 8 + 6 * 8 = 72 away and the blue of entry 16 is 85 - 8 = 77 away, so 223
    // wins although black is only 8 away.
    const Case cases[] = {
        {0x7C00, 12},  // pure red
        {0x7FFF, 15},  // white
        {0x0000, 0},   // black
        {0xFC00, 12},  // bit 15 is not part of the key
        {0x001F, 9},   // pure blue
        {0x0421, 223}, // (8, 8, 8): the darkest grey, exactly
        {0x0001, 223}, // (0, 0, 8): black is never the nearest, only an exact match
        {0x7BDE, 254}, // (248, 248, 248): white is never the nearest either
        {0x5AD6, 245}, // (176, 176, 176): the grey 178 beats silver (192)
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaletteCtx().InvColorTable[c.key], c.index) << std::hex << c.key;
}

// The table's search is pruned by green; every colour must still get what a plain search over the
// palette gives: the first exact match, else the first nearest entry that is neither black nor white.
TEST(DSysUtilPalette, InverseTableIsThePlainSearch) {
    TPalette256 repeats; // ties everywhere: 37 colours over and over, black and white among them
    for (size_t k = 0; k < 256; ++k) {
        const auto v = uint8_t(k % 37 * 7);
        repeats[k] = k % 37 == 0    ? TRGBQuad{0, 0, 0, 0}
                     : k % 37 == 36 ? TRGBQuad{255, 255, 255, 0}
                                    : TRGBQuad{v, uint8_t(255 - v), uint8_t(v / 2), 0};
    }
    // Widens five bits to a byte with a jump near the top: 24 gives 192, 25 gives 208, and 31
    // gives 256, capped at 255.
    auto expand = [](unsigned v) { return std::min(255, int(v > 24 ? v + 1 : v) * 8); };
    for (const TPalette256& pal : {PaletteCtx().MapPalette, repeats}) {
        TInvColorTable table;
        MakeInvColorTable(pal, table);
        int errors = 0;
        for (uint32_t c = 0; c < 32768 && errors < 5; ++c) {
            const int b = expand(c & 31), g = expand((c >> 5) & 31), r = expand((c >> 10) & 31);
            // The largest possible distance is 10 * 255 = 2550, so the first entry that is neither
            // black nor white replaces this start value.
            int best = -1, bestDist = 10000;
            for (int k = 0; k < 256; ++k) {
                const TRGBQuad& q = pal[size_t(k)];
                const int d = 3 * std::abs(r - q.Red) + 6 * std::abs(g - q.Green) + std::abs(b - q.Blue);
                const bool bw = (q.Red | q.Green | q.Blue) == 0 || (q.Red & q.Green & q.Blue) == 255;
                // This must come before the black and white exclusion takes effect, since an exact
                // match is the only way those two can be chosen. The break keeps the first of
                // several equal entries.
                if (d == 0) {
                    best = k;
                    break;
                }
                // The strict comparison keeps the lowest index on a tie, which the repeated
                // palette tests throughout.
                if (d < bestDist && !bw) {
                    best = k;
                    bestDist = d;
                }
            }
            if (best >= 0 && table[c] != best) {
                ADD_FAILURE() << "colour " << std::hex << c << ": entry " << int(table[c]) << ", not "
                              << best;
                ++errors;
            }
        }
    }
}

TEST(DSysUtilPalette, InverseTableKeepsPreviousWhenNothingWins) {
    TPalette256 pal;
    pal.fill({0, 0, 0, 0}); // only black: nothing but an exact match can win
    pal[7] = {255, 255, 255, 0};
    TInvColorTable table;
    // Keys are filled in rising order, and a key without a winner takes the result of the key
    // before it: key 1 has neither an exact match nor a candidate, so it repeats the 0 of key 0.
    MakeInvColorTable(pal, table);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[1], 0);
    EXPECT_EQ(table[0x7FFF], 7);
    EXPECT_EQ(table[0x8000], 0); // black again: the first exact match
    EXPECT_EQ(table[0x8001], 0);
}

TEST(DSysUtilPalette, Color16IndexAndMapColors) {
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(PaletteCtx().Color16Index[i], i % 16) << i;
    EXPECT_EQ(PaletteCtx().MapColors[255], platform::clBlack);
    EXPECT_EQ(PaletteCtx().MapColors[12], PalRgb(255, 0, 0));
    EXPECT_EQ(PaletteCtx().MapColors[9], PalRgb(0, 0, 255));
    EXPECT_EQ(PaletteCtx().MapColors[4], PalRgb(176, 0, 0));
    EXPECT_EQ(PaletteCtx().MapColors[223], PalRgb(8, 8, 8));
    EXPECT_EQ(PaletteCtx().MapColorsSaved, PaletteCtx().MapColors);
    EXPECT_EQ(PaletteCtx().MapPaletteHandle.Version, 0x300);
    ASSERT_EQ(PaletteCtx().MapPaletteHandle.Entries.size(), 256u);
    // The handle's entries are red first and drop the quad's fourth byte, here 128. Entry 255
    // stays grey in the handle although MapColors has black there.
    EXPECT_EQ(PaletteCtx().MapPaletteHandle.Entries[255], (TPaletteEntry{128, 128, 128, 0}));
    EXPECT_EQ(PaletteCtx().SystemPaletteQuads[15], TRGBQuad{});
}

TEST_F(DSysUtilPaletteState, UpdateMapColorsAfterPaletteChange) {
    PaletteCtx().MapPalette[12] = {1, 2, 3, 0};
    PaletteCtx().MapPalette[255] = {255, 255, 255, 0};
    // Rebuilds MapColors from the edited palette, forcing entry 255 to black even though the
    // palette now has white there. MapColorsSaved is left alone and still shows the old red.
    UpdateMapColors();
    EXPECT_EQ(PaletteCtx().MapColors[12], PalRgb(3, 2, 1));
    EXPECT_EQ(PaletteCtx().MapColors[255], platform::clBlack);
    EXPECT_EQ(PaletteCtx().MapColorsSaved[12], PalRgb(255, 0, 0));
}

TEST(DSysUtilPalette, PaletteToColorTable) {
    struct Case {
        int k;
        TRgbTriple triple;
        TColor colour; // expected at k - 1 (255 for k = 0)
    };
    // The result is shifted by one: triple k lands at k - 1 and triple 0 at 255. Channels are cut
    // to a multiple of 8, and in mixed colours those above 240 become 255: 240 stays, 241 gives
    // 255. Light greys snap instead, 223 to 192 and 224 to 255.
    const Case cases[] = {
        {5, {230, 230, 230}, PalRgb(255, 255, 255)}, {6, {250, 10, 100}, PalRgb(255, 8, 96)},
        {7, {223, 223, 223}, PalRgb(192, 192, 192)}, {8, {224, 224, 224}, PalRgb(255, 255, 255)},
        {9, {240, 241, 7}, PalRgb(240, 255, 0)},     {0, {100, 100, 100}, PalRgb(96, 96, 96)},
        {255, {31, 31, 30}, PalRgb(24, 24, 24)},
    };
    std::array<TRgbTriple, 256> triples{};
    for (const auto& c : cases)
        triples[c.k] = c.triple;
    TColorTable256 colors;
    PaletteToColorTable(triples, colors);
    for (const auto& c : cases)
        EXPECT_EQ(colors[c.k == 0 ? 255 : c.k - 1], c.colour) << c.k;
}

TEST(DSysUtilPalette, DgnDefaultColors) {
    const TRgbTriple first[12] = {{0, 0, 0},     {255, 255, 255}, {0, 0, 255},     {0, 255, 0},
                                  {255, 0, 0},   {255, 255, 0},   {255, 0, 255},   {255, 127, 0},
                                  {0, 255, 255}, {64, 64, 64},    {192, 192, 192}, {254, 0, 96}};
    const TRgbTriple last[6] = {{0, 0, 30},  {0, 30, 0},  {30, 0, 0},
                                {30, 30, 0}, {30, 0, 30}, {192, 192, 192}};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(DgnV7DefaultColorTable[i], first[i]) << i;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(DgnV7DefaultColorTable[250 + i], last[i]) << i;

    struct Case {
        int index;
        TColor colour;
    };
    // These follow from the triples by the same shift and rounding: triple 7, (255, 127, 0), is
    // found at index 6 as (255, 120, 0).
    const Case cases[] = {
        {255, PalRgb(0, 0, 0)},       {0, PalRgb(255, 255, 255)}, {1, PalRgb(0, 0, 255)},
        {6, PalRgb(255, 120, 0)},     {8, PalRgb(64, 64, 64)},    {10, PalRgb(255, 0, 96)},
        {254, PalRgb(192, 192, 192)}, {249, PalRgb(0, 0, 24)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaletteCtx().DgnDefaultColors[c.index], c.colour) << c.index;
}

TEST(DSysUtilPalette, ColorToRgb15) {
    struct Case {
        TColor colour;
        uint16_t key;
    };
    // The low three bits of a channel are cut off, not rounded: (7, 15, 23) becomes 0, 1, 2.
    const Case cases[] = {
        {PalRgb(255, 0, 0), 0x7C00},     {PalRgb(255, 255, 255), 0x7FFF},
        {PalRgb(0, 0, 255), 0x001F},     {PalRgb(8, 16, 24), 1 * 1024 + 2 * 32 + 3},
        {PalRgb(7, 15, 23), 1 * 32 + 2}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToRgb15(c.colour), c.key) << std::hex << c.colour;
}

TEST(DSysUtilPalette, LogPaletteRoundTrip) {
    const TRGBQuad quads[3] = {{1, 2, 3, 9}, {10, 20, 30, 0}, {255, 0, 128, 7}};
    const TLogPalette pal = MakeLogPalette(quads);
    EXPECT_EQ(pal.Version, 0x300);
    ASSERT_EQ(pal.Entries.size(), 3u);
    // Red and blue change places on the way in, and the fourth byte 9 is lost, so the way back
    // gives 0 there.
    EXPECT_EQ(pal.Entries[0], (TPaletteEntry{3, 2, 1, 0}));
    EXPECT_EQ(pal.Entries[2], (TPaletteEntry{128, 0, 255, 0}));
    const std::vector<TRGBQuad> back = LogPaletteToQuads(pal);
    const std::vector<TRGBQuad> expected = {{1, 2, 3, 0}, {10, 20, 30, 0}, {255, 0, 128, 0}};
    EXPECT_EQ(back, expected);
}

TEST(DSysUtilPalette, FontDescLayout) {
    // Two-byte fields are stored low byte first: 0x7C, 0xFC is 0xFC7C, which is -900 as a signed
    // value. The record must not be larger than these 12 bytes, as the copy takes its full size.
    const uint8_t bytes[12] = {1, 0x97, 0xFA, 0x00, 0x64, 0x00, 0x7C, 0xFC, 1, 5, 1, 0};
    TFontDescEx fx;
    std::memcpy(&fx, bytes, sizeof fx);
    EXPECT_EQ(fx.Fd.iFont, 1);
    EXPECT_EQ(fx.Fd.Styl, 0x97);
    EXPECT_EQ(fx.Fd.Height, 250);
    EXPECT_EQ(fx.Fd.Width, 100);
    EXPECT_EQ(fx.Fd.Rotace, -900);
    EXPECT_EQ(fx.Transp, 1);
    EXPECT_EQ(fx.Centr, 5);
    EXPECT_TRUE(fx.Depend);
}

TEST_F(DSysUtilPaletteState, FontDescToFont) {
    // Makes one pixel 0.25 mm. Descriptor sizes are in hundredths of a millimetre, so height 250
    // is 2.5 mm or 10 pixels, and width 100 is 4 pixels.
    InitScreenPPI(25.4 / 0.25);
    bool ok = false;
    const platform::TFont* f = FontDescToFont({1, 0x97, 250, 100, 900}, 1.0, ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Height, -10);
    EXPECT_EQ(f->Width, 4);
    EXPECT_EQ(f->Weight, 700);
    EXPECT_TRUE(f->Italic);
    EXPECT_FALSE(f->Underline);
    EXPECT_FALSE(f->StrikeOut);
    EXPECT_EQ(f->Escapement, 900);
    EXPECT_EQ(f->Orientation, 900);
    EXPECT_EQ(f->PitchAndFamily, 1);
    EXPECT_EQ(f->CharSet, platform::DefaultCharSet);
    EXPECT_EQ(f->Face, "Courier New");

    f = FontDescToFont({0, 0x64, 250, 0, 0}, 0.5, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(f->Height, -5);
    EXPECT_EQ(f->Width, 0);
    EXPECT_EQ(f->Weight, 400);
    EXPECT_TRUE(f->StrikeOut && f->Underline && !f->Italic);
    EXPECT_EQ(f->PitchAndFamily, 0);
    EXPECT_EQ(f->Face, "Arial");

    // Font number 200 lies past the end of the name list, which gives the fallback face and not a
    // failure.
    f = FontDescToFont({200, 4, 250, 0, 0}, 1.0, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(f->Face, "SYSTEM");
}

// One screen scale: at 96 dpi a pixel is 25.4 / 96 = 0.2646 mm, so a text 26.46 mm high is 100 pixels.
TEST_F(DSysUtilPaletteState, FontDescToFontAtTheScreenScale) {
    InitScreenPPI(96);
    EXPECT_NEAR(DevInfCtx().ScreenMMPerPixel, 0.2646, 5e-5);
    bool ok = false;
    const platform::TFont* f = FontDescToFont({0, 4, 2646, 1323, 0}, 1.0, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(f->Height, -100);
    EXPECT_EQ(f->Width, 50);
}

TEST_F(DSysUtilPaletteState, FontDescToFontNoFont) {
    InitScreenPPI(25.4 / 0.25);
    struct Case {
        TFontDesc d;
        double scale;
    };
    const Case cases[] = {
        {{0, 4, 0, 0, 0}, 1.0},            // height 0
        {{0, 4, 10, 0, 0}, 1.0},           // 0.4 px rounds to 0
        {{0, 4, 250, 0, 0}, 0.0},          // scale 0
        {{0, 4, 250, 0, 0}, std::nan("")}, // not a number
        {{0, 4, 250, 0, 0}, 1e300},        // too large for a pixel size
        {{0, 4, 250, 60000, 0}, 1e6},      // width too large
    };
    for (const auto& c : cases) {
        // Starts as true so that a call which forgets to write the result is noticed.
        bool ok = true;
        EXPECT_EQ(FontDescToFont(c.d, c.scale, ok), nullptr) << c.d.Height << " " << c.scale;
        EXPECT_FALSE(ok);
    }
}

TEST_F(DSysUtilPaletteState, FontDescToFontCache) {
    InitScreenPPI(25.4 / 0.25);
    bool ok = false;
    const TFontDesc d{0, 4, 250, 0, 0};
    FontDescToFont(d, 1.0, ok);
    PaletteCtx().FontNames[0] = "Other";
    // The same descriptor and scale give the cached font, made with the old name.
    EXPECT_EQ(FontDescToFont(d, 1.0, ok)->Face, "Arial");
    EXPECT_EQ(FontDescToFont(d, 2.0, ok)->Face, "Other");
    PaletteCtx().FontNames[0] = "Third";
    // The cache is keyed by descriptor and scale, not by the name, so a direct change to FontNames
    // shows only after the cached font is dropped. Without this call the face would still be
    // "Other".
    FreeDescFont();
    EXPECT_EQ(FontDescToFont(d, 2.0, ok)->Face, "Third");
}

TEST_F(DSysUtilPaletteState, FontNameIndex) {
    struct Case {
        const char* name;
        int32_t index;
    };
    // The search ignores case. An unknown name is appended, so Verdana takes index 4 after the
    // four start-up names, and the second spelling finds it without adding another.
    const Case cases[] = {
        {"arial", 0},   {"COURIER NEW", 1}, {"Ms Sans Serif", 2}, {"times new roman", 3},
        {"Verdana", 4}, {"verdana", 4},     {"Tahoma", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontNameIndex(c.name), c.index) << c.name;
    EXPECT_EQ(PaletteCtx().FontNames[4], "Verdana");
}

TEST_F(DSysUtilPaletteState, FontNameIndexFullList) {
    for (int i = 4; i < 255; ++i)
        ASSERT_EQ(FontNameIndex("Font " + std::to_string(i)), i);
    ASSERT_EQ(PaletteCtx().FontNames.size(), 255u);
    // A full list of 255 names answers 0, which is also the index of Arial, so the size is checked
    // too.
    EXPECT_EQ(FontNameIndex("One too many"), 0);
    EXPECT_EQ(PaletteCtx().FontNames.size(), 255u);
    EXPECT_EQ(FontNameIndex("font 254"), 254);
}

TEST_F(DSysUtilPaletteState, InitDrawingPaletteRestoresStartState) {
    FontNameIndex("Verdana");
    PaletteCtx().MapPalette[3] = {};
    PaletteCtx().InvColorTable[0x7C00] = 0;
    PaletteCtx().MapColorsSaved[0] = 1;
    InitDrawingPalette();
    EXPECT_EQ(PaletteCtx().FontNames.size(), 4u);
    EXPECT_EQ(PaletteCtx().MapPalette, MakeMapPalette());
    EXPECT_EQ(PaletteCtx().InvColorTable[0x7C00], 12);
    EXPECT_EQ(PaletteCtx().MapColorsSaved, PaletteCtx().MapColors);
}
