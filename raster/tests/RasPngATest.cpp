/*
 * Checks the PNG reader on images described by a TPngSpec and coded by BuildPng. The tests open
 * the file, compare the header fields the reader derives, such as depth, palette and transparency,
 * and then draw lines through PngLine or load them whole. Georeference tests place side files next
 * to the image, and the last test goes through a stream and back to a file. Refusals are made by
 * cutting or patching the bytes of a good image.
 */
#include "raster/RasPngA.h"

#include "ImageBuilders.h"
#include "RasterTestDir.h"
#include "foundation/DStream.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <vector>

namespace tarvo {
namespace {

class ImportPngTest : public test::TRasterDirTest {};

using test::TPngSpec;

std::vector<uint8_t> PngLine(TImportPng& r) {
    // The buffer starts as 0xEE, so a padding byte the reader leaves unwritten shows up against
    // the expected zero.
    std::vector<uint8_t> line(static_cast<size_t>(r.ScanLineSize()), 0xEE);
    // A fatal assertion cannot be used in a function that returns a value, so a failed read is
    // reported here and the caller goes on with the buffer.
    EXPECT_TRUE(r.GetNextLine(line.data()));
    return line;
}

TEST_F(ImportPngTest, ColourWithAlphaGivesBlueGreenRedLines) {
    TPngSpec s = test::PngSpec(3, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8);
    // The fourth byte of each pixel is alpha, 9 in the first line and 0 in the second. It is
    // dropped without blending, so even fully clear pixels keep their colours.
    s.Rows = {1, 2, 3, 9, 4, 5, 6, 9, 7, 8, 9, 9, 10, 11, 12, 0, 13, 14, 15, 0, 16, 17, 18, 0};
    TImportPng r;
    r.OpenRas(Write("c.png", test::BuildPng(s)));
    EXPECT_EQ(r.BitmapInfo().bmiHeader.biBitCount, 24);
    EXPECT_EQ(r.ImageFormat(), ifTrueColor);
    // Three pixels of three bytes make 9, padded to 12.
    EXPECT_EQ(r.ScanLineSize(), 12);
    EXPECT_EQ(r.BMH.Orientace, 18);
    EXPECT_EQ(PngLine(r), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0}));
    EXPECT_EQ(PngLine(r), (std::vector<uint8_t>{12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0}));
    std::vector<uint8_t> line(12);
    EXPECT_FALSE(r.GetNextLine(line.data()));

    // 16-bit samples come as their high bytes.
    TPngSpec wide = test::PngSpec(1, 1, PNG_COLOR_TYPE_RGB, 16);
    // One pixel of big-endian samples: 0x1234 gives 0x12, 0x5678 gives 0x56 and 0x9ABC gives 0x9A,
    // delivered blue first.
    wide.Rows = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    r.OpenRas(Write("w.png", test::BuildPng(wide)));
    EXPECT_EQ(PngLine(r), (std::vector<uint8_t>{0x9A, 0x56, 0x12, 0}));
}

TEST_F(ImportPngTest, PaletteImageOfFourBitsLoadsAsBytes) {
    TPngSpec s = test::PngSpec(5, 2, PNG_COLOR_TYPE_PALETTE, 4);
    s.Palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    // Two pixels share a byte, the left one in the high half: 01 20 10 is 0, 1, 2, 0, 1 and an
    // unused half.
    s.Rows = {0x01, 0x20, 0x10, 0x22, 0x11, 0x00};
    TImportPng r;
    r.OpenRas(Write("p.png", test::BuildPng(s)));
    EXPECT_EQ(r.BitmapInfo().bmiHeader.biBitCount, 4);
    // Five pixels of four bits take 3 bytes, padded to 4. Loading unpacks them to a byte each and
    // drops the padding, so the line length becomes 5.
    EXPECT_EQ(r.ScanLineSize(), 4);
    EXPECT_EQ(r.Palette().palNumEntries, 3);
    // RGBQUAD lists blue first, so the palette colour 40, 50, 60 appears here as 60, 50, 40.
    EXPECT_EQ(r.Palette().palPalEntry[1], (RGBQUAD{60, 50, 40, 0}));
    EXPECT_EQ(r.BitmapInfo().bmiColors[2], (RGBQUAD{90, 80, 70, 0}));
    EXPECT_EQ(r.BMH.TranspMode, 1);
    ASSERT_TRUE(r.LoadFBits());
    EXPECT_EQ(r.BitmapInfo().bmiHeader.biBitCount, 8);
    EXPECT_EQ(r.ScanLineSize(), 5);
    EXPECT_EQ(r.BMH.SizeOfLine, 5);
    const uint8_t* y0 = r.GetScanLine(0);
    const uint8_t* y1 = r.GetScanLine(1);
    ASSERT_TRUE(y0 && y1);
    EXPECT_EQ(std::vector<uint8_t>(y0, y0 + 5), (std::vector<uint8_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ(std::vector<uint8_t>(y1, y1 + 5), (std::vector<uint8_t>{2, 2, 1, 1, 0}));
}

TEST_F(ImportPngTest, TransparencyOfGreyAndPaletteImages) {
    struct TCase {
        const char* what;
        TPngSpec spec;
        int transpMode;
        uint32_t transpColor;
        bool bilaJeCerna;
    };
    TPngSpec bw = test::PngSpec(8, 1, PNG_COLOR_TYPE_GRAY, 1);
    bw.Rows = {0xF0};
    TPngSpec bwBlack = bw;
    bwBlack.HasTransColor = true;
    // The clear colour is a sample value, not a colour: in a 1-bit grey image 0 is black, and the
    // 1 below is white and comes out as 0xFFFFFF.
    bwBlack.TransColor.gray = 0;
    TPngSpec bwWhite = bwBlack;
    bwWhite.TransColor.gray = 1;
    TPngSpec pal1 = test::PngSpec(8, 1, PNG_COLOR_TYPE_PALETTE, 1);
    pal1.Rows = {0x0F};
    pal1.Palette = {{255, 255, 255}, {0, 0, 0}};
    // Alpha by palette entry: the first stays opaque and the second, black, is clear, so the
    // transparent colour is 0.
    pal1.TransAlpha = {255, 0};
    TPngSpec grey8 = test::PngSpec(2, 1, PNG_COLOR_TYPE_GRAY, 8);
    grey8.Rows = {100, 200};
    grey8.HasTransColor = true;
    // 100 is 0x64, and the same value in all three channels makes 0x646464.
    grey8.TransColor.gray = 100;
    TPngSpec greyAlpha = test::PngSpec(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8);
    greyAlpha.Rows = {100, 0, 200, 255};
    for (const TCase& c :
         {TCase{"1-bit opaque", bw, 1, 0, false}, TCase{"1-bit black clear", bwBlack, 2, 0, true},
          TCase{"1-bit white clear", bwWhite, 2, 0xFFFFFF, false},
          TCase{"1-bit palette black clear", pal1, 2, 0, true},
          TCase{"grey clear 100", grey8, 2, 0x646464, false}, TCase{"grey alpha", greyAlpha, 1, 0, false}}) {
        TImportPng r;
        r.OpenRas(Write("t.png", test::BuildPng(c.spec)));
        // Mode 2 goes with one clear colour and mode 1 with none. An alpha channel names no single
        // colour, so grey with alpha stays at 1.
        EXPECT_EQ(r.BMH.TranspMode, c.transpMode) << c.what;
        EXPECT_EQ(static_cast<uint32_t>(r.BMH.TranspColor), c.transpColor) << c.what;
        // Set only in the two cases where black is the clear colour of a 1-bit image.
        EXPECT_EQ(r.BilaJeCerna, c.bilaJeCerna) << c.what;
        EXPECT_EQ(r.BitmapInfo().bmiHeader.biBitCount, c.spec.BitDepth) << c.what;
    }
    // Grey images carry their greys as the palette.
    TImportPng r;
    r.OpenRas(Write("g.png", test::BuildPng(greyAlpha)));
    EXPECT_EQ(r.BitmapInfo().bmiColors[200], (RGBQUAD{200, 200, 200, 0}));
    // The alpha bytes 0 and 255 are gone, and the two greys are padded to four bytes.
    EXPECT_EQ(PngLine(r), (std::vector<uint8_t>{100, 200, 0, 0}));
}

TEST_F(ImportPngTest, GeoreferenceSourcesInTurn) {
    TPngSpec s = test::PngSpec(4, 3, PNG_COLOR_TYPE_GRAY, 8);
    s.Rows.assign(12, 7);
    const std::string png = test::BuildPng(s);
    struct TCase {
        bool pgw, rjtsk, tfw;
        char from;
    };
    for (const TCase& c :
         {TCase{true, true, true, 'p'}, TCase{false, true, true, 'r'}, TCase{false, false, true, 't'}}) {
        // Starts each case with a fresh directory; a side file left from the case before would win
        // over the one being tested.
        test::TRasterDirTest::TearDown();
        test::TRasterDirTest::SetUp();
        const std::string name = Write("m.png", png);
        // Each case leaves out the source that won before, so the order is shown to be PGW, then
        // rjtsk, then tfw. Different numbers in the files tell which one was read.
        if (c.pgw)
            Write("m.PGW", "2\n0\n0\n-2\n100\n-200\n");
        if (c.rjtsk)
            Write("m.rjtsk", "100,200,106,206\n");
        if (c.tfw)
            Write("m.tfw", "3\n0\n0\n-3\n300\n-400\n");
        TImportPng r;
        r.OpenRas(name);
        EXPECT_EQ(r.BMH.DscTR.src, trs_exter) << c.from;
        const T2DTransf& t = r.BMH.TR;
        switch (c.from) {
        case 'p':
            EXPECT_DOUBLE_EQ(t.A12, 2);
            EXPECT_DOUBLE_EQ(t.A10, 200);
            break;
        case 'r': // the box's first corner at the last column of the top row
            // The image has four columns, so the last is number 3 and the row term drops out at
            // row 0.
            EXPECT_NEAR(t.A10 + 3 * t.A11, 100, 1e-9);
            EXPECT_NEAR(t.A20 + 3 * t.A21, 200, 1e-9);
            break;
        default:
            EXPECT_DOUBLE_EQ(t.A12, 3);
            EXPECT_DOUBLE_EQ(t.A10, 400);
        }
    }
}

TEST_F(ImportPngTest, StreamSaveAndRefusals) {
    TPngSpec s = test::PngSpec(2, 2, PNG_COLOR_TYPE_GRAY, 8);
    s.Rows = {1, 2, 3, 4};
    const std::string png = test::BuildPng(s);
    TEMemoryStream m("", fmCreate);
    m.WriteBuffer(png.data(), static_cast<int32_t>(png.size()));
    m.SetPosition(0);
    TImportPng r;
    r.LoadFromStream(m, T2DTransf{5, 1, 0, 6, 0, -1});
    EXPECT_EQ(r.BMH.DscTR.src, trs_exter);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A10, 5);
    r.SaveToFile(Path("copy.png"));
    // Saving gives back the same bytes that came in by the stream, so the image is not coded anew.
    EXPECT_EQ(test::ReadTestFile(Path("copy.png")), png);

    // A header that claims far more pixels than the data can hold, with a valid checksum.
    std::string huge = png;
    const uint32_t side = 60000;
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k)
            huge[16 + 4 * i + k] = static_cast<char>(side >> (24 - 8 * k));
    // The checksum covers the four type bytes and 13 data bytes from offset 12, and is stored
    // right behind them at 29. Left as it was, it would fail first and hide the size check.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    for (int k = 0; k < 4; ++k)
        huge[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
    // In turn: no PNG signature, an end cut off, and a size out of proportion to the data. All
    // three must be refused on opening.
    for (const std::string& bad : {std::string(50, 'p'), png.substr(0, png.size() - 20), huge}) {
        EXPECT_THROW(r.OpenRas(Write("bad.png", bad)), EPngError) << bad.size();
    }
    try {
        // The loop above already proves that this throws; the file is opened again just to read
        // the message.
        r.OpenRas(Write("huge.png", huge));
    } catch (const EPngError& e) {
        EXPECT_STREQ(e.what(), "Image size exceeds its data");
    }
}

} // namespace
} // namespace tarvo
