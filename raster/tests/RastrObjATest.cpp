/*
 * Pins down a raster image object and the line converters beneath it by exact expected values. One
 * group follows the object's order of use: NewImage sets up header, palette and resolution,
 * LoadFBits provides pixel memory, and only then do scan lines and colours read back. Another
 * checks the placement matrix, taken from defaults, from TRN or from an extent file. The last
 * feeds small byte arrays to free functions that unpack, mirror and recolour lines, so it needs no
 * image object.
 */
#include "raster/RastrObjA.h"

#include "RasterTestDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvo {
namespace {

TEST(RastrObjATest, DefaultPalettes) {
    const TRasterContext& c = RasterCtx();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(c.PalColor256.palPalEntry[i], c.PalColor16.palPalEntry[i]) << i;
    for (int i = 248; i < 256; ++i)
        EXPECT_EQ(c.PalColor256.palPalEntry[i], (RGBQUAD{0, 0, 0, 0})) << i;
    // Stored blue, green, red with red and blue of the public table exchanged.
    EXPECT_EQ(c.PalColor16.palPalEntry[6], (RGBQUAD{170, 85, 0, 0}));
    EXPECT_EQ(c.PalColor256.palPalEntry[16 + 5], (RGBQUAD{69, 69, 69, 0}));
    // The trailing labels name the public table's colour, so "blue" has its 255 in the third, red
    // field.
    EXPECT_EQ(c.PalColor256.palPalEntry[32], (RGBQUAD{0, 0, 255, 0})); // blue
    EXPECT_EQ(c.PalColor256.palPalEntry[40], (RGBQUAD{255, 0, 0, 0})); // red
    EXPECT_EQ(c.PalColor256.palPalEntry[80], (RGBQUAD{182, 182, 255, 0}));
    EXPECT_EQ(c.PalColor256.palPalEntry[104], (RGBQUAD{0, 0, 113, 0}));
    EXPECT_EQ(c.PalColor256.palPalEntry[247], (RGBQUAD{44, 48, 65, 0}));
    EXPECT_EQ(c.PalGray16.palPalEntry[15], (RGBQUAD{255, 255, 255, 0}));
    EXPECT_EQ(c.PalBlackWhite.palNumEntries, 2);
    EXPECT_EQ(c.PalColor256.palVersion, 0x300);
}

TEST(RastrObjATest, NewImageDescribesTheImage) {
    TRasObjW r;
    r.NewImage(33, 5, ifColor16, nullptr, 300, 0);
    const BITMAPINFOHEADER& h = r.BitmapInfo().bmiHeader;
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biBitCount, 4);
    // 33 pixels of 4 bits need 17 bytes, padded to a multiple of four: 20. Five such lines give
    // the 100 of biSizeImage.
    EXPECT_EQ(r.ScanLineSize(), 20);
    EXPECT_EQ(h.biSizeImage, 100u);
    EXPECT_EQ(h.biClrUsed, 16u);
    // 300 dots per inch / 0.0254 m = 11811.02, kept as a whole number.
    EXPECT_EQ(h.biXPelsPerMeter, 11811);
    EXPECT_EQ(r.XDotsPerInch(), 300);
    // The vertical resolution was passed as 0, which reads back as 72.
    EXPECT_EQ(r.YDotsPerInch(), 72);
    EXPECT_EQ(r.rVar.Vres, 300);
    EXPECT_EQ(r.Palette().palNumEntries, 16);
    EXPECT_EQ(r.BitmapInfo().bmiColors[1], RasterCtx().PalColor16.palPalEntry[1]);

    EXPECT_THROW(r.SetWidth(10), EInvalidGraphic);
    try {
        r.NewImage(10, 10, static_cast<TImageFormat>(6), nullptr, 0, 0);
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Invalid ImageFormat");
    }
    // The failed call does not keep the earlier 33 x 5 image.
    EXPECT_EQ(r.Width(), 0); // cleared again
    try {
        r.SetHeight(1);
    } catch (const EInvalidGraphic& e) {
        EXPECT_STREQ(e.what(), "Use NewImage to change size");
    }
    EXPECT_THROW(BitsPerPixelOf(static_cast<TImageFormat>(9)), EInvalidGraphic);
}

TEST(RastrObjATest, PixelsOfALoadedImage) {
    TRasObjW r;
    r.NewImage(4, 2, ifTrueColor, nullptr, 0, 0);
    // NewImage only describes the image; there are no lines to hand out until LoadFBits.
    EXPECT_EQ(r.GetScanLine(0), nullptr);
    ASSERT_TRUE(r.LoadFBits());
    uint8_t* l1 = r.GetScanLine(1);
    ASSERT_NE(l1, nullptr);
    // Pixel 1 of a 24-bit line starts at byte 3, stored blue, green, red, and GetRGB puts blue in
    // the low byte.
    l1[3] = 1, l1[4] = 2, l1[5] = 3;
    EXPECT_EQ(r.GetRGB(1, 1), 0x030201u);
    // Column 4 and row 2 are one past the end: a colour query gives 0, a line query null.
    EXPECT_EQ(r.GetRGB(4, 1), 0u);
    EXPECT_EQ(r.GetScanLine(2), nullptr);

    r.NewImage(4, 2, ifColor16, nullptr, 0, 0);
    ASSERT_TRUE(r.LoadFBits());
    // Loaded 4-bit images hold one palette index per byte, so byte 2 is pixel 2.
    r.GetScanLine(0)[2] = 12;
    EXPECT_EQ(r.GetRGB(2, 0), 0x5555FFu); // entry 12: blue 255, green 85, red 85
    r.ClearFBits();
    EXPECT_EQ(r.GetRGB(2, 0), 0u);
}

TEST(RastrObjATest, DefaultKeyOfAnUnreferencedScan) {
    TRasObjW r;
    T2DTransf passed;
    TDscTransf2D dsc;
    r.FnSetTr0 = [&](const T2DTransf& t, const TDscTransf2D& d) { passed = t, dsc = d; };
    r.SetDefaultTr(); // the unit matrix left by Clear, no resolution
    // Without a resolution 300 dpi is assumed: 25.4 mm / 300 is about 0.0847 mm per pixel.
    const double s = 25.4 / 300;
    EXPECT_DOUBLE_EQ(passed.A12, s);
    EXPECT_DOUBLE_EQ(passed.A21, -s);
    EXPECT_LT(std::fabs(passed.A11), 1e-16);
    // A11 must stay a tiny residue, such as the cosine of a right angle leaves in doubles; an
    // exact zero fails here.
    EXPECT_NE(passed.A11, 0);
    EXPECT_EQ(passed.A20, 600000);
    EXPECT_EQ(passed.A10, 1100000);
    EXPECT_EQ(dsc.typ, tr_podob);
    EXPECT_EQ(dsc.src, trs_defklc);

    // A matrix other than the unit one is used itself, divided by 1000 and with offsets negated:
    // -908000 becomes 908.
    r.TRN = {2000, 0, 0, -908000, 0, 2000, 0, -930000, 0, 0, 1, 0, 0, 0, 0, 1};
    r.SetDefaultTr();
    EXPECT_EQ(r.BMH.TR.A12, 2);
    EXPECT_EQ(r.BMH.TR.A21, -2);
    EXPECT_EQ(r.BMH.TR.A20, 908);
    EXPECT_EQ(r.BMH.TR.A10, 930);
    EXPECT_EQ(r.BMH.DscTR.src, trs_inter);
}

class RastrObjAFilesTest : public test::TRasterDirTest {};

TEST_F(RastrObjAFilesTest, ExtentFileGivesASimilarity) {
    TRasObjW r;
    Write("a.rjtsk", "-1000,-500,-1200,-400\n");
    // The image name is passed, yet the numbers come from the .rjtsk file beside it.
    ASSERT_TRUE(r.ReadRjtskFile(101, 51, Path("a.png")));
    EXPECT_EQ(r.BMH.DscTR.src, trs_exter);
    // Signs flip on reading: corner pixel (100, 0) lands on 1000, 400, from the first and fourth
    // numbers.
    const TDPoint p = TransformDP(r.BMH.TR, {100, 0});
    EXPECT_NEAR(p.X, 1000, 1e-9);
    EXPECT_NEAR(p.Y, 400, 1e-9);
    // A width of 1 is refused although the same extent file was just accepted.
    EXPECT_FALSE(r.ReadRjtskFile(1, 51, Path("a.png")));
    Write("b.rjtsk", "1,2,3\n");
    EXPECT_FALSE(r.ReadRjtskFile(10, 10, Path("b.png")));
}

// A control byte n below 128 copies the next n + 1 bytes; from 128 up it repeats the next byte 256
// - n times. So 2 copies three bytes and 254 writes two.
TEST(RastrObjALinesTest, RunLengthStopsAtTheCapacity) {
    struct TCase {
        std::vector<uint8_t> In;
        int32_t Capacity;
        std::vector<uint8_t> Out;
    };
    const std::vector<uint8_t> r128(128, 7);
    const TCase cases[] = {
        {{255, 9}, 10, {9}},
        {{128, 7}, 200, r128},
        {{2, 1, 2, 3, 254, 5}, 10, {1, 2, 3, 5, 5}},
        {{254, 5, 2, 1, 2, 3}, 4, {5, 5, 1, 2}},
        {{200, 4}, 3, {4, 4, 4}},
        {{5, 1, 2}, 10, {1, 2}}, // a literal run cut by the end of the source
        {{250}, 10, {}},
    };
    for (const TCase& c : cases) {
        // Eight spare bytes of 0xEE show up a write past the capacity.
        std::vector<uint8_t> out(c.Capacity + 8, 0xEE);
        int32_t cap = c.Capacity;
        // cap goes in as the room available and comes back as the number of bytes written.
        DecodeRunLength(c.In.data(), out.data(), static_cast<int32_t>(c.In.size()), cap);
        ASSERT_EQ(cap, static_cast<int32_t>(c.Out.size()));
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + cap), c.Out);
        EXPECT_EQ(out[cap], 0xEE);
    }
}

TEST(RastrObjALinesTest, SampleConversions) {
    uint8_t out[16];
    const uint8_t bits[2] = {0xA0, 0x01};
    ConvertSampleLine(bits, out, 2, 1, 1, false);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 16),
              (std::vector<uint8_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
    ConvertSampleLine(bits, out, 1, 1, 1, true);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 8), (std::vector<uint8_t>{0, 1, 0, 1, 1, 1, 1, 1}));
    // 0xE4 is 11 10 01 00, and the highest bits are the leftmost sample.
    const uint8_t two[1] = {0xE4};
    ConvertSampleLine(two, out, 1, 1, 2, false);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 4), (std::vector<uint8_t>{3, 2, 1, 0}));
    const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
    ConvertSampleLine(rgb, out, 6, 2, 8, false);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));

    std::vector<uint8_t> t(8, 7);
    const uint8_t one = 0x81, zero = 0;
    ExpandBitsToBytes(&one, t.data(), 1, false);
    // Clear bits leave their target bytes alone, hence the surviving 7s; a source byte of zero,
    // however, clears all eight.
    EXPECT_EQ(t, (std::vector<uint8_t>{1, 7, 7, 7, 7, 7, 7, 1}));
    ExpandBitsToBytes(&zero, t.data(), 1, false);
    EXPECT_EQ(t, std::vector<uint8_t>(8, 0));

    uint8_t line[2] = {0x01, 0x80 | 0x40};
    // The line is mirrored as a whole, across bytes: 00000001 11000000 becomes 00000011 10000000.
    MirrorBitLine(line, 2);
    EXPECT_EQ(line[0], 0x03);
    EXPECT_EQ(line[1], 0x80);
    // Here bits turn round within each byte and the bytes keep their places: 0xA0 gives 0x05, 0x01
    // gives 0x80.
    ReverseBitsCopy(bits, line, 2);
    EXPECT_EQ(line[0], 0x05);
    EXPECT_EQ(line[1], 0x80);

    uint8_t bgr[3];
    CmykToBgr(0, 0, 0, 0, bgr);
    EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 3), (std::vector<uint8_t>{255, 255, 255}));
    CmykToBgr(10, 20, 30, 255, bgr);
    EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 3), (std::vector<uint8_t>{0, 0, 0}));
    CmykToBgr(100, 0, 50, 0, bgr);
    EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 3), (std::vector<uint8_t>{206, 255, 156}));
    // The results fit 256 minus ink * (1 + x), capped at 255: x = 0.875 makes 50 into 93.75,
    // leaving 162. Blue has no ink, so black does not darken it.
    CmykToBgr(50, 50, 0, 100, bgr); // x = 1.75 * 100 / 200
    EXPECT_EQ(std::vector<uint8_t>(bgr, bgr + 3), (std::vector<uint8_t>{255, 162, 162}));

    EXPECT_EQ(RgbToGray(9, 9, 9), 9);
    EXPECT_EQ(RgbToGray(255, 0, 0), 76);
    EXPECT_EQ(ScanLineBytes(33, 1), 8);
    // 5 pixels of 3 bytes make 15, padded to 16.
    EXPECT_EQ(ScanLineBytes(5, 24), 16);
}

} // namespace
} // namespace tarvo
