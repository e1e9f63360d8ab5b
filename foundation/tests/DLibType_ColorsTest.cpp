#include "foundation/DLibType_Colors.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using namespace tarvo;

namespace {

class DLibTypeColorTables : public ::testing::Test {
protected:
    void TearDown() override { NulujTabulkyBarev(); }
};

TColor Rgb(int r, int g, int b) {
    return platform::MakeColor(uint8_t(r), uint8_t(g), uint8_t(b));
}
uint32_t RgbOrder(int r, int g, int b) {
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

} // namespace

TEST(DLibTypeColor, PaletaNaBarvy) {
    std::array<uint8_t, 768> pal{};
    const uint8_t entry0[3] = {1, 2, 3}, entry1[3] = {10, 20, 30}, entry255[3] = {255, 128, 0};
    std::copy(entry0, entry0 + 3, pal.begin());
    std::copy(entry1, entry1 + 3, pal.begin() + 3);
    std::copy(entry255, entry255 + 3, pal.begin() + 765);
    std::array<TColor, 256> colors;
    PaletaNaBarvy(pal, colors);
    EXPECT_EQ(colors[255], Rgb(3, 2, 1));
    EXPECT_EQ(colors[0], Rgb(30, 20, 10));
    EXPECT_EQ(colors[254], Rgb(0, 128, 255));
    EXPECT_EQ(colors[1], 0u);
}

TEST(DLibTypeColor, Rgb555Index) {
    struct Case {
        uint32_t rgb;
        uint16_t key;
    };
    const Case cases[] = {
        {RgbOrder(255, 0, 0), 0x7C00},        {RgbOrder(0, 0, 255), 0x001F},
        {RgbOrder(0, 255, 0), 0x03E0},        {RgbOrder(8, 16, 24), 1 << 10 | 2 << 5 | 3},
        {0xFF000000u | RgbOrder(7, 7, 7), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rgb555Index(c.rgb), c.key) << std::hex << c.rgb;
}

TEST_F(DLibTypeColorTables, PaletaNaIndexyAndBarvaDleIdx) {
    ColorsCtx().TabIdx15[0x7C00] = 42;
    ColorsCtx().TabIdx15[0x001F] = 43;
    std::array<uint32_t, 256> colors{};
    colors[0] = Rgb(255, 0, 0);      // red as TColor
    colors[1] = RgbOrder(255, 0, 0); // red in RGB order, blue as TColor
    std::array<uint8_t, 256> idx1{}, idx2{};
    PaletaNaIndexy(colors, idx1);
    PaletaNaIndexy2(colors, idx2);
    EXPECT_EQ(idx1[0], 42);
    EXPECT_EQ(idx1[1], 43);
    EXPECT_EQ(idx2[0], 43);
    EXPECT_EQ(idx2[1], 42);

    ColorsCtx().TabPalIdx1[3] = 7;
    ColorsCtx().TabPalIdx2[3] = 9;
    ColorsCtx().PaletaTColor[7] = 0x123;
    ColorsCtx().PaletaTColor[9] = 0x456;
    EXPECT_EQ(BarvaDleIdx(false, 3), 0x123u);
    EXPECT_EQ(BarvaDleIdx(true, 3), 0x456u);
}

TEST(DLibTypeColor, NearestColours) {
    // For black, (10, 10, 10) is nearest by Euclidean distance, (0, 0, 20) by the sum of differences.
    const std::vector<TColor> pal = {Rgb(200, 0, 0), Rgb(10, 10, 10), Rgb(0, 0, 20),
                                     Rgb(5, 5, 5),   Rgb(5, 5, 5),    Rgb(0, 0, 0)};
    struct Case {
        TColor c;
        int32_t first, last;
        int32_t index, dist;
    };
    const Case ranged[] = {
        {Rgb(0, 0, 0), 0, 2, 2, 20},    {Rgb(0, 0, 0), 0, 5, 5, 0},
        {Rgb(5, 5, 5), 0, 5, 3, 0}, // an exact match ends the search
        {Rgb(6, 5, 5), 0, 5, 3, 1}, // ties keep the earlier entry
        {Rgb(200, 0, 0), 1, 2, 1, 210}, {Rgb(0, 0, 0), 3, 2, -1, 100000000},
        {Rgb(0, 0, 0), 4, 99, 5, 0},
    };
    for (const auto& c : ranged) {
        int32_t dist = -7;
        EXPECT_EQ(NejblizsiBarvaRozsah(pal, c.c, c.first, c.last, dist), c.index)
            << c.first << ".." << c.last;
        EXPECT_EQ(dist, c.dist) << c.first << ".." << c.last;
    }

    std::vector<TColor> pal256(256, Rgb(255, 255, 255));
    std::copy(pal.begin(), pal.end(), pal256.begin());
    struct Skip {
        TColor c;
        int32_t skip, index;
    };
    const Skip skipped[] = {
        {Rgb(0, 0, 0), 0, 5},   {Rgb(0, 0, 0), 251, 3}, // five entries left
        {Rgb(0, 0, 0), 253, 1},                         // three entries left: Euclidean picks (10, 10, 10)
        {Rgb(6, 6, 6), 0, 3},   {Rgb(0, 0, 0), 256, -1},
    };
    for (const auto& c : skipped)
        EXPECT_EQ(NejblizsiBarva(pal256, c.c, c.skip), c.index) << c.skip;
}

TEST(DLibTypeColor, SwapRGBColors) {
    std::vector<uint32_t> colors = {0xAA112233, 0x00FF0000, 0x12345678};
    SwapRGBColors(std::span(colors).first(2));
    EXPECT_EQ(colors, (std::vector<uint32_t>{0x00332211, 0x000000FF, 0x12345678}));
}

TEST(DLibTypeColor, HlsToColor) {
    struct Case {
        double h, l, s;
        uint32_t rgb;
    };
    const Case cases[] = {
        {0, 0.5, 1, RgbOrder(255, 0, 0)},       {1.0 / 3, 0.5, 1, RgbOrder(0, 255, 0)},
        {2.0 / 3, 0.5, 1, RgbOrder(0, 0, 255)}, {0.5, 0.5, 0, RgbOrder(128, 128, 128)},
        {0.2, 1, 0, RgbOrder(255, 255, 255)},   {0, 0.25, 1, RgbOrder(128, 0, 0)},
        {0, 0.75, 1, RgbOrder(255, 128, 128)},  {1.0 / 6, 0.5, 1, RgbOrder(255, 255, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HlsToColor(c.h, c.l, c.s), c.rgb) << c.h << " " << c.l << " " << c.s;
}

TEST(DLibTypeColor, HlsKanal) {
    struct Case {
        double h, m1, m2;
        int32_t v;
    };
    const Case cases[] = {
        {0.1, 0, 1, 153}, {1.1, 0, 1, 153}, {-0.9, 0, 1, 153},
        {0.3, 0, 1, 255}, {0.6, 0, 1, 102}, {0.9, 0.2, 1, 51},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HlsKanal(c.h, c.m1, c.m2), c.v) << c.h;
}

TEST(DLibTypeColor, ColorToHls) {
    struct Case {
        uint32_t rgb;
        double h, s, l;
    };
    const Case cases[] = {
        {RgbOrder(128, 128, 128), 0, 0, 128 / 255.0}, {RgbOrder(255, 0, 0), 0, 1, 0.5},
        {RgbOrder(0, 255, 0), 1.0 / 3, 1, 0.5},       {RgbOrder(0, 0, 255), 2.0 / 3, 1, 0.5},
        {RgbOrder(255, 0, 255), 5.0 / 6, 1, 0.5},     {RgbOrder(255, 128, 128), 0, 1, 383 / 510.0},
    };
    for (const auto& c : cases) {
        double h = -1, s = -1, l = -1;
        ColorToHls(c.rgb, h, s, l);
        EXPECT_NEAR(h, c.h, 1e-12) << std::hex << c.rgb;
        EXPECT_NEAR(s, c.s, 1e-12) << std::hex << c.rgb;
        EXPECT_NEAR(l, c.l, 1e-12) << std::hex << c.rgb;
    }
    for (uint32_t rgb : {RgbOrder(200, 100, 50), RgbOrder(10, 20, 250), RgbOrder(90, 200, 90)}) {
        double h, s, l;
        ColorToHls(rgb, h, s, l);
        EXPECT_EQ(HlsToColor(h, l, s), rgb) << std::hex << rgb;
    }
}

TEST(DLibTypeColor, ColorToGrayAndContrast) {
    struct Case {
        TColor c;
        uint8_t grey;
        TColor contrast;
    };
    const Case cases[] = {
        {Rgb(127, 128, 127), 128, platform::clWhite}, // sum 382 is not above 382
        {Rgb(128, 128, 127), 128, platform::clBlack},
        {Rgb(255, 0, 0), 76, platform::clBlack}, // a channel is 255
        {Rgb(0, 255, 0), 150, platform::clBlack},
        {Rgb(0, 0, 254), 28, platform::clWhite},
        {Rgb(255, 255, 255), 255, platform::clBlack},
        {Rgb(0, 0, 0), 0, platform::clWhite},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToGray(c.c), Rgb(c.grey, c.grey, c.grey)) << std::hex << c.c;
        EXPECT_EQ(KontrastniBarva(c.c), c.contrast) << std::hex << c.c;
    }
}
