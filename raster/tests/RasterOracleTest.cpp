// Checks against GDAL (gdal-bin): the readers' lines equal GDAL's own decoding of the same files, and the
// pyramid depth equals the overview count GDAL chooses. They run with TARVO_ORACLE set.
#include "foundation/DMemRec_Variants.h"
#include "raster/RasBmpA.h"
#include "raster/RasGifA.h"
#include "raster/RasJpgA.h"
#include "raster/RasPcxA.h"
#include "raster/RasPngA.h"
#include "raster/RasTile.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/RasTiffa.h"

#include "RasterTestDir.h"
#include "TiffBuilder.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// Shell commands derive copies of one outside grid in the test's own folder, the raster readers
// and TiledBitmap open those copies, and the results are compared with what GDAL reads from the
// same files. The helpers bring both sides to one shape, a vector of one byte per pixel with the
// top row first, so that plain equality decides. Grid8 has to run before any command that names
// grid8.tif, because it writes that file. Lossless copies must match exactly, while pictures that
// pass through JPEG are held to a largest difference or compared with their own decoding.
class RasterOracleTest : public test::TRasterDirTest {
protected:
    // The base SetUp comes first, since it makes the folder that Path and Run work in. A skip
    // raised here keeps the test body from running, yet TearDown still removes the folder.
    void SetUp() override {
        test::TRasterDirTest::SetUp();
        grid = std::string(TARVO_TESTDATA) + "/proj-cz/cz_cuzk_table_-y-x_3_v1710.tif";
        // The variable is tested first, so an ordinary run starts no shell at all.
        if (!std::getenv("TARVO_ORACLE") || std::system("command -v gdal_translate >/dev/null 2>&1") != 0 ||
            !std::filesystem::exists(grid))
            GTEST_SKIP() << "outside checks off, no gdal-bin or no outside grid";
    }

    // The 8-bit copy of the grid and the grey bytes of GDAL's PNM of it.
    std::vector<uint8_t> Grid8() {
        // The stretch to 0..255 happens here once. The PNM and the later copies are made from
        // grid8.tif and not from the grid, so they all hold the same bytes.
        Run("gdal_translate -q -ot Byte -scale -b 1 '" + grid + "' grid8.tif");
        Run("gdal_translate -q -of PNM grid8.tif grid8.pgm");
        int w = 0, h = 0, channels = 0;
        std::vector<uint8_t> grey = Pnm("grid8.pgm", w, h, channels);
        // An EXPECT, because the ASSERT macros return without a value and can't stand in a
        // function that returns one. The size is 36632 pixels, one byte each.
        EXPECT_EQ(w * h, 241 * 152);
        return grey;
    }
    std::vector<int> Checksums(const std::string& name) {
        // The inner redirection wins over the one Run puts around the whole command, so the text
        // reaches the file although Run drops other output.
        Run("gdalinfo -checksum " + name + " > " + name + ".txt");
        const std::string info = test::ReadTestFile(Path(name + ".txt"));
        std::vector<int> sums;
        const std::regex re("Checksum=(\\d+)");
        // One number is collected for each band that has a checksum, in the order gdalinfo prints
        // them. Comparing with a one-element vector therefore also checks that there is a single
        // band.
        for (auto it = std::sregex_iterator(info.begin(), info.end(), re); it != std::sregex_iterator(); ++it)
            sums.push_back(std::stoi((*it)[1]));
        return sums;
    }
    // The grey of each line a reader delivers through its palette, turned top-down.
    std::vector<uint8_t> GreyThroughPalette(TRasObjM& r) {
        // Each pixel is taken as one byte that indexes the palette, so this suits 8-bit rasters
        // only. It reads every line in sequence, and so needs a reader that has just been opened.
        std::vector<uint8_t> line(size_t(r.ScanLineSize()) + 16), out(size_t(r.Width()) * size_t(r.Height()));
        for (int32_t i = 0; i < r.Height(); ++i) {
            EXPECT_TRUE(r.GetNextLine(line.data())) << i;
            const int32_t y = r.BMH.Orientace == 17 ? r.Height() - 1 - i : i;
            for (int32_t x = 0; x < r.Width(); ++x)
                out[size_t(y * r.Width() + x)] = r.BMH.BMI1.bmiColors[line[size_t(x)]].Red;
        }
        return out;
    }
    // The colours of a tiled raster's finest pixels (red), top row first.
    std::vector<uint8_t> TbmGrey(TiledBitmap& tb) {
        // The buffer is laid out with rows exactly w pixels apart, without padding to four bytes.
        const int32_t w = tb.TbmWidth(), h = tb.TbmHeight();
        std::vector<uint8_t> bits(size_t(w) * size_t(h) * size_t(tb.PixBytes())), out(size_t(w) * size_t(h));
        tb.GetRectToBits({0, 0, w, h}, bits.data(), -1);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // The bits come bottom row first. For 241 x 152 the top left pixel is at 151 * 241
                // = 36391.
                const size_t at = size_t((h - 1 - y) * w + x);
                // Three-byte pixels are stored blue, green, red, so red is at offset 2. One-byte
                // pixels are looked up in the palette instead.
                out[size_t(y * w + x)] =
                    tb.PixBytes() == 3 ? bits[at * 3 + 2] : tb.HDR().Palette[bits[at]].Red;
            }
        return out;
    }

    // Full path of the source grid, set in SetUp. It lies outside the test folder, so commands
    // name it in full and in quotes, while the copies go by bare names.
    std::string grid;
};

TEST_F(RasterOracleTest, GifBmpAndPcxCopiesOfTheGridDeliverItsGrey) {
    const std::vector<uint8_t> grey = Grid8();
    Run("gdal_translate -q -of GIF grid8.tif grid.gif");
    Run("gdal_translate -q -of BMP grid8.tif grid.bmp");
    // The copies are checked before any reader touches them. With equal checksums, a difference
    // found below comes from the reader and not from the conversion.
    EXPECT_EQ(Checksums("grid8.tif"), std::vector<int>{12386});
    EXPECT_EQ(Checksums("grid.gif"), std::vector<int>{12386});
    EXPECT_EQ(Checksums("grid.bmp"), std::vector<int>{12386});
    TImportGif gif;
    gif.OpenRas(Path("grid.gif"));
    EXPECT_EQ(GreyThroughPalette(gif), grey);
    TImportBmp bmp;
    bmp.OpenRas(Path("grid.bmp"));
    // This makes the BMP the case that exercises the bottom-up branch of GreyThroughPalette.
    EXPECT_EQ(bmp.BMH.Orientace, 17);
    EXPECT_EQ(GreyThroughPalette(bmp), grey);
    // The PCX part needs a tool outside GDAL. Without it only this block is left out and the test
    // goes on.
    if (std::system("command -v ppmtopcx >/dev/null 2>&1") == 0) {
        Run("ppmtopcx -8bit grid8.pgm > grid.pcx");
        TImportPcx pcx;
        pcx.OpenRas(Path("grid.pcx"));
        EXPECT_EQ(pcx.PHdr.Version, 5);
        EXPECT_EQ(pcx.PHdr.encoding, 1);
        EXPECT_EQ(pcx.PHdr.bits, 8);
        // The corners are inclusive, so 0..240 is 241 columns and 0..151 is 152 rows.
        EXPECT_EQ((std::array{pcx.PHdr.px1, pcx.PHdr.py1, pcx.PHdr.px2, pcx.PHdr.py2}),
                  (std::array<int16_t, 4>{0, 0, 240, 151}));
        EXPECT_EQ(pcx.PHdr.Rovin, 1);
        EXPECT_EQ(pcx.PHdr.ByteRad, 241);
        EXPECT_EQ(pcx.FSizeFile, 28871);
        EXPECT_EQ(GreyThroughPalette(pcx), grey);
    }
    Run("gdal_translate -q -of GIF -co INTERLACING=ON grid8.tif inter.gif");
    TImportGif inter;
    // Opening must fail with exactly this message. If nothing is thrown, ADD_FAILURE reports it,
    // and an exception of another type leaves the test and fails it too.
    try {
        inter.OpenRas(Path("inter.gif"));
        ADD_FAILURE() << "interlaced GIF opened";
    } catch (const EGifException& e) {
        EXPECT_STREQ(e.what(), "Interlaced not supported");
    }
}

TEST_F(RasterOracleTest, CopiesOfTheGridImportIntoTheSameTiles) {
    const std::vector<uint8_t> grey = Grid8();
    Run("gdal_translate -q -of GIF grid8.tif grid.gif");
    Run("gdal_translate -q -of BMP grid8.tif grid.bmp");
    Run("gdal_translate -q -of PNG grid8.tif grid.png");
    // Band 1 three times gives a colour picture whose channels are all the same grey, so its red
    // can be compared with the grey bytes.
    Run("gdal_translate -q -b 1 -b 1 -b 1 grid8.tif rgb.tif");
    std::vector<std::string> copies{"grid8.tif", "grid.gif", "grid.bmp", "grid.png"};
    if (std::system("command -v ppmtopcx >/dev/null 2>&1") == 0) {
        Run("ppmtopcx -8bit grid8.pgm > grid.pcx");
        copies.push_back("grid.pcx");
    }
    for (const std::string& name : copies) {
        TiledBitmap tb(nullptr, 4);
        // The output name keeps the copy's extension, because several copies share the stem
        // "grid".
        tb.OpenFile(Path(name), Path("out_" + name), false);
        EXPECT_EQ(TbmGrey(tb), grey) << name;
    }
    TiledBitmap rgb(nullptr, 4);
    rgb.OpenFile(Path("rgb.tif"), "", false);
    const std::vector<uint8_t> fromJpeg = TbmGrey(rgb);
    // JPEG tiles lose a little, so the largest difference of any pixel is limited here instead of
    // asking for equality.
    int worst = 0;
    for (size_t i = 0; i < grey.size(); ++i)
        worst = std::max(worst, std::abs(int(fromJpeg[i]) - int(grey[i])));
    EXPECT_LE(worst, 24); // JPEG tiles of quality 93
}

// The colour listing reads what the tiles hold: the RGB copy's JPEG tiles, exported and decoded by GDAL,
// show exactly the colours listed, and a grey picture stays grey through them.
TEST_F(RasterOracleTest, ColoursOfTheRgbCopyAreThoseOfItsTiles) {
    const std::vector<uint8_t> grey = Grid8();
    Run("gdal_translate -q -b 1 -b 1 -b 1 grid8.tif rgb.tif");
    TiledBitmap tb(nullptr, 4);
    tb.OpenFile(Path("rgb.tif"), "", false);
    std::unique_ptr<TMemColors> colours;
    const int32_t n = tb.GetColors(colours);
    std::set<uint32_t> listed;
    // Only the first word of each record, the colour, is used.
    for (int32_t i = 0; i < n; ++i) {
        uint32_t rec[2];
        ASSERT_TRUE(colours->ReadRec(rec, i));
        listed.insert(rec[0]);
    }
    // Saved without compression, so the export adds no loss of its own and the file shows what the
    // tiles decode to.
    tb.SaveAsTiff(Path("back.tif"), tcNone, false);
    Run("gdal_translate -q -of PNM back.tif back.ppm");
    int w = 0, h = 0, channels = 0;
    const std::vector<uint8_t> ppm = Pnm("back.ppm", w, h, channels);
    ASSERT_EQ((std::array{w, h, channels}), (std::array{241, 152, 3}));
    std::set<uint32_t> counted;
    // Packed as the list packs them, blue in the lowest byte. Red 200, green 100, blue 50 gives 50
    // + 25600 + 13107200, or 0xC86432.
    for (size_t i = 0; i + 2 < ppm.size(); i += 3) // red, green, blue
        counted.insert(uint32_t(ppm[i + 2]) | uint32_t(ppm[i + 1]) << 8 | uint32_t(ppm[i]) << 16);
    // The set would hide a colour listed twice, so the count is compared as well as the contents.
    EXPECT_EQ(n, int32_t(counted.size()));
    EXPECT_EQ(listed, counted);
    // The last shift is not masked, so the top byte must be zero too: 0x646464 passes, 0x01646464
    // does not.
    for (const uint32_t c : listed)
        EXPECT_TRUE((c & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 16)) << std::hex << c;
    const std::set<uint8_t> source(grey.begin(), grey.end());
    EXPECT_GT(n, int32_t(source.size()) / 2) << "the grid's greys, not a few colours";
}

TEST_F(RasterOracleTest, ImportedGridExportsAsATiffOfItsChecksumAndKey) {
    // Called for the file it writes; the grey bytes aren't needed here.
    Grid8();
    // TFW=YES puts a world file beside the TIFF, which is where the import gets its key.
    Run("gdal_translate -q -co TFW=YES grid8.tif keyed.tif");
    TiledBitmap tb(nullptr, 4);
    tb.OpenFile(Path("keyed.tif"), "", false);
    tb.SaveAsTiff(Path("out.tif"), tcLZW, true);
    Run("gdalinfo out.tif > out.txt");
    const std::string info = test::ReadTestFile(Path("out.txt"));
    EXPECT_NE(info.find("Size is 241, 152"), std::string::npos) << info;
    EXPECT_EQ(Checksums("out.tif"), std::vector<int>{12386});
    T2DTransf key;
    ASSERT_TRUE(ReadWorldFileKey(Path("out.tfw"), key));
    const T2DTransf want = tb.ToWorld();
    // Compared exactly, not within a tolerance: the numbers written as text in out.tfw must read
    // back as the same doubles.
    EXPECT_EQ((std::array{key.A10, key.A11, key.A12, key.A20, key.A21, key.A22}),
              (std::array{want.A10, want.A11, want.A12, want.A20, want.A21, want.A22}));
    EXPECT_DOUBLE_EQ(want.A12, 2000);
}

// libtiff's tools name the compression asked for, and GDAL reads the pixels of the tiles; a line drawing
// exported with Group 4 and without compression looks alike to libtiff's RGBA reading.
TEST_F(RasterOracleTest, ExportsCarryTheirCompressionAndReadOutsideAsTheirTiles) {
    const std::vector<uint8_t> grey = Grid8();
    Run("gdal_translate -q -b 1 -b 1 -b 1 -co PHOTOMETRIC=RGB grid8.tif rgb.tif");
    for (const char* source : {"grid8.tif", "rgb.tif"}) {
        TiledBitmap tb(nullptr, 4);
        tb.OpenFile(Path(source), Path(std::string("t_") + source), false);
        // The reference is what the tiles hold, not the source's grey, since the colour source has
        // already changed a little on its way into JPEG tiles.
        const std::vector<uint8_t> tiles = TbmGrey(tb);
        for (const auto& [compression, scheme] :
             {std::pair{tcLZW, "LZW"}, std::pair{tcZLib, "Deflate"}, std::pair{tcNone, "None"}}) {
            SCOPED_TRACE(std::string(source) + " " + scheme);
            tb.SaveAsTiff(Path("out.tif"), uint8_t(compression), false);
            Run("tiffinfo out.tif > info.txt 2>/dev/null");
            EXPECT_NE(test::ReadTestFile(Path("info.txt")).find(std::string("Compression Scheme: ") + scheme),
                      std::string::npos);
            // Band 1 is the only band of the grey export and the red one of the colour export, so
            // both give a one-channel PNM that compares with TbmGrey.
            Run("gdal_translate -q -of PNM -b 1 out.tif out.pgm");
            int w = 0, h = 0, channels = 0;
            std::vector<uint8_t> band = Pnm("out.pgm", w, h, channels);
            ASSERT_EQ((std::array{w, h, channels}), (std::array{241, 152, 1}));
            EXPECT_EQ(band, tiles);
        }
    }
    // A drawing of the grid's dark cells.
    test::TTiffSpec spec = test::Spec(241, 152);
    spec.BitsPerSample = 1;
    spec.Photometric = PHOTOMETRIC_MINISWHITE;
    spec.Compression = COMPRESSION_CCITTFAX4;
    // 241 pixels of one bit need 31 bytes, the last holding a single pixel. The leftmost pixel is
    // the highest bit: x = 10 sets 0x20 in byte 1. With MINISWHITE a set bit is black, so cells
    // below 100 are drawn dark.
    test::TLines bits(152, std::vector<uint8_t>(31));
    for (size_t y = 0; y < 152; ++y)
        for (size_t x = 0; x < 241; ++x)
            if (grey[y * 241 + x] < 100)
                bits[y][x / 8] |= uint8_t(0x80 >> (x % 8));
    ASSERT_TRUE(test::WriteTiffFile(Path("lines.tif"), spec, bits));
    TiledBitmap drawing(nullptr, 4);
    drawing.OpenFile(Path("lines.tif"), "", false);
    for (const auto& [compression, name] : {std::pair{tcGroup4, "g4.tif"}, std::pair{tcNone, "none.tif"}}) {
        drawing.SaveAsTiff(Path(name), uint8_t(compression), false);
        // Both files are expanded to RGBA, so that the comparison sees pixels and not two
        // different encodings.
        Run(std::string("tiff2rgba ") + name + " rgba_" + name);
    }
    Run("tiffinfo g4.tif > info.txt 2>/dev/null");
    EXPECT_NE(test::ReadTestFile(Path("info.txt")).find("Compression Scheme: CCITT Group 4"),
              std::string::npos);
    // tiffcmp exits with 0 when the images agree, and -t makes it ignore differing tags. This call
    // doesn't go through Run, so it needs full paths.
    EXPECT_EQ(
        std::system(
            ("tiffcmp -t " + Path("rgba_g4.tif") + " " + Path("rgba_none.tif") + " >/dev/null").c_str()),
        0);
    Run("tiff2rgba lines.tif rgba_lines.tif");
    EXPECT_EQ(
        std::system(
            ("tiffcmp -t " + Path("rgba_lines.tif") + " " + Path("rgba_none.tif") + " >/dev/null").c_str()),
        0)
        << "the drawing as it was imported";
}

// An RGBA copy made by GDAL (its planes apart) reads with the colours GDAL gives its first three bands.
TEST_F(RasterOracleTest, RgbaCopyReadsWithItsOwnColours) {
    Grid8();
    Run("gdal_translate -q -b 1 -b 1 -b 1 -b 1 -co PHOTOMETRIC=RGB -co ALPHA=YES grid8.tif rgba.tif");
    Run("gdal_translate -q -of PNM -b 1 -b 2 -b 3 rgba.tif rgb.ppm");
    int w = 0, h = 0, channels = 0;
    const std::vector<uint8_t> rgb = Pnm("rgb.ppm", w, h, channels);
    ASSERT_EQ((std::array{w, h, channels}), (std::array{241, 152, 3}));
    TTifObj t;
    t.OpenRas(Path("rgba.tif"));
    std::vector<uint8_t> line(size_t(t.ScanLineSize()));
    // Differences are counted and checked once, instead of reporting up to 109896 samples one by
    // one.
    int differ = 0;
    for (int32_t y = 0; y < h; ++y) {
        ASSERT_TRUE(t.GetNextLine(line.data())) << y;
        for (int32_t x = 0; x < w; ++x)
            for (int32_t i = 0; i < 3; ++i)
                differ += line[size_t(3 * x + i)] != rgb[size_t((y * w + x) * 3 + i)];
    }
    EXPECT_EQ(differ, 0);
}

TEST_F(RasterOracleTest, HalvesOfTheGridMergeIntoTheWhole) {
    const std::vector<uint8_t> grey = Grid8();
    // The cut leaves columns 0..119 on the left and 120..240 on the right, without overlap or gap.
    // The world files tell the merge where each half lies.
    Run("gdal_translate -q -srcwin 0 0 120 152 -co TFW=YES grid8.tif left.tif");
    Run("gdal_translate -q -srcwin 120 0 121 152 -co TFW=YES grid8.tif right.tif");
    for (const char* half : {"left.tif", "right.tif"}) {
        // Each half's bitmap is destroyed at the end of its turn, before the merge opens the .tbm
        // files by name.
        TiledBitmap tb(nullptr, 4);
        tb.OpenFile(Path(half), "", false);
    }
    TiledBitmap::MergeTbmFiles(Path("whole.tbm"), {Path("left.tbm"), Path("right.tbm")});
    TiledBitmap whole(nullptr, 4);
    whole.OpenFile(Path("whole.tbm"), "", true);
    EXPECT_EQ(whole.TbmWidth(), 241);
    EXPECT_EQ(whole.TbmHeight(), 152);
    EXPECT_EQ(TbmGrey(whole), grey);
}

TEST_F(RasterOracleTest, JpegOfTheGridEqualsGdalsDecoding) {
    Run("gdal_translate -q -ot Byte -scale -b 1 -b 2 -b 1 '" + grid + "' rgb.tif");
    Run("gdal_translate -q -of JPEG rgb.tif grid.jpg");
    // JPEG is lossy, so the reference is GDAL's decoding of grid.jpg itself and not the picture it
    // was made from.
    Run("gdal_translate -q -of PNM grid.jpg grid.ppm");
    int w = 0, h = 0, channels = 0;
    const std::vector<uint8_t> pnm = Pnm("grid.ppm", w, h, channels);
    ASSERT_EQ(w, 241);
    ASSERT_EQ(h, 152);
    ASSERT_EQ(channels, 3);

    TImportJpeg r;
    r.OpenRas(Path("grid.jpg"));
    EXPECT_EQ(r.ImageFormat(), ifTrueColor);
    EXPECT_EQ(r.XDotsPerInch(), 72);
    EXPECT_EQ(r.Width(), 241);
    EXPECT_EQ(r.Height(), 152);
    std::vector<uint8_t> line(static_cast<size_t>(r.ScanLineSize()));
    int worst = 0;
    // The reader gives blue first and the PNM red first, hence 2 - k: k = 0 compares blue with the
    // third PNM byte. One step of difference is allowed, as two decoders may round differently.
    for (int y = 0; y < h; ++y) {
        ASSERT_TRUE(r.GetNextLine(line.data())) << y;
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(line[3 * x + k] - pnm[(y * w + x) * 3 + 2 - k]));
    }
    EXPECT_LE(worst, 1);
}

TEST_F(RasterOracleTest, PngOfTheGridWithItsWorldFile) {
    Run("gdal_translate -q -of PNG -ot Byte -scale -b 1 -co WORLDFILE=YES '" + grid + "' grid.png");
    Run("gdal_translate -q -of PNM grid.png grid.pgm");
    // GDAL names the world file .wld. The copy under .pgw has to exist before OpenRas, which reads
    // the key.
    std::filesystem::copy_file(Path("grid.wld"), Path("grid.pgw"));
    int w = 0, h = 0, channels = 0;
    const std::vector<uint8_t> pnm = Pnm("grid.pgm", w, h, channels);
    ASSERT_EQ(channels, 1);

    TImportPng r;
    r.OpenRas(Path("grid.png"));
    // A world file's first number, the x step, is held in A12, so 2000 is expected there, and the
    // negative step of rows running down in A21.
    EXPECT_DOUBLE_EQ(r.BMH.TR.A12, 2000);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A21, -2000);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A20, 908000);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A10, 930000);
    EXPECT_EQ(r.BitmapInfo().bmiHeader.biBitCount, 8);
    // Here the whole picture is loaded first and lines are then fetched by number, top row first.
    // The bytes are compared without the palette, so each index must equal its grey.
    ASSERT_TRUE(r.LoadFBits());
    for (int y = 0; y < h; ++y) {
        const uint8_t* line = r.GetScanLine(y);
        ASSERT_TRUE(line);
        ASSERT_EQ(std::vector<uint8_t>(line, line + w),
                  std::vector<uint8_t>(pnm.begin() + y * w, pnm.begin() + (y + 1) * w))
            << y;
    }
}

TEST_F(RasterOracleTest, PyramidDepthEqualsGdalsOverviewCount) {
    struct TCase {
        int w, h;
    };
    // Sizes are halved, rounding up, until both sides fit in 256. 200 x 150 needs no level and 512
    // x 512 needs one; 513 goes to 257 and then 129, so two; 10000 needs six and 65536 eight.
    for (const TCase& c :
         {TCase{200, 150}, TCase{512, 512}, TCase{513, 100}, TCase{10000, 8000}, TCase{65536, 256}}) {
        const std::string name = "o" + std::to_string(c.w) + ".tif";
        Run("gdal_create -q -of GTiff -outsize " + std::to_string(c.w) + " " + std::to_string(c.h) +
            " -ot Byte -co COMPRESS=DEFLATE " + name);
        Run("gdaladdo -q -r nearest " + name);
        Run("gdalinfo " + name + " > " + name + ".txt");
        const std::string info = test::ReadTestFile(Path(name + ".txt"));
        int overviews = 0;
        const size_t at = info.find("Overviews:");
        // gdalinfo prints no such line when there are no overviews, which leaves 0. Otherwise the
        // sizes are separated by commas, so there is one more size than commas.
        if (at != std::string::npos) {
            const std::string line = info.substr(at, info.find('\n', at) - at);
            overviews = 1 + static_cast<int>(std::count(line.begin(), line.end(), ','));
        }
        EXPECT_EQ(DejHloubku(c.w, c.h, 256, 2), overviews) << c.w << "x" << c.h;
        std::filesystem::remove(Path(name));
    }
}

} // namespace
} // namespace tarvo
