// The TIFF reader and writer against libtiff's tools and GDAL: variants of an image made by tiffcp, an
// 8-bit copy of the outside grid made by gdal_translate, and the checksums gdalinfo gives of our output.
#include "raster/RasTiffa.h"

#include "RasterTestDir.h"
#include "platform/testsupport/TestFiles.h"
#include "TiffBuilder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>

namespace tarvo {
namespace {

using test::ReadLines;
using test::RunTool;
using test::TLines;
using test::TTiffSpec;
using ::testing::HasSubstr;

class TiffOracle : public test::TRasterDirTest {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so the base SetUp
        // comes last and is reached only when the variable is set and all four tools are there.
        if (std::getenv("TARVO_ORACLE") == nullptr)
            GTEST_SKIP() << "outside checks run under the label oracle";
        for (const char* tool : {"tiffcp", "tiffdump", "gdal_translate", "gdalinfo"})
            if (!test::HaveTool(tool))
                GTEST_SKIP() << "no " << tool;
        TRasterDirTest::SetUp();
    }
    // tiffcp's copy of Source with the options.
    std::string Copy(const std::string& source, const std::string& options, const std::string& name) {
        // Success is judged by the file's presence, not by the tool's exit status, so a name used
        // twice has to be removed in between or an old file would pass for the new one.
        RunTool("tiffcp " + options + " '" + source + "' '" + Path(name) + "' 2>&1");
        EXPECT_TRUE(std::filesystem::exists(Path(name))) << options;
        return Path(name);
    }
    TLines Lines(const std::string& file) {
        TTifObj t;
        t.OpenRas(file);
        return ReadLines(t);
    }
    // The 8-bit copy of band 1 of the outside grid.
    std::string Grid8() {
        // An empty name means no grid or no output from gdal_translate; callers skip on it.
        if (!std::filesystem::exists(test::GridFile()))
            return {};
        // -scale stretches the band's own range of values to 0 to 255, so the floating-point grid
        // fits into bytes.
        RunTool("gdal_translate -q -ot Byte -scale -b 1 '" + test::GridFile() + "' '" + Path("grid8.tif") +
                "' 2>&1");
        return std::filesystem::exists(Path("grid8.tif")) ? Path("grid8.tif") : std::string();
    }
    // The checksums gdalinfo gives of each band.
    std::vector<int> Checksums(const std::string& file) {
        std::vector<int> sums;
        const std::string out = RunTool("gdalinfo -checksum '" + file + "' 2>/dev/null");
        const std::regex re("Checksum=(\\d+)");
        // One number per band in the order printed, and an empty list if gdalinfo prints none. The
        // iterator points into out and re, so both have to be named variables that outlive the
        // loop.
        for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
            sums.push_back(std::stoi((*it)[1]));
        return sums;
    }
};

TEST_F(TiffOracle, StripsTilesAndSeparatePlanesDeliverTheSameLines) {
    const TLines ramp = test::GreyRamp(300, 37);
    TTiffSpec spec = test::Spec(300, 37);
    spec.RowsPerStrip = 8;
    ASSERT_TRUE(test::WriteTiffFile(Path("base.tif"), spec, ramp));
    // The 37 rows divide evenly into none of these: strips of 10 leave a last one of 7 rows,
    // strips of 5 leave 2, and 1000 asks for more rows than there are.
    for (const char* options : {"-t -w 256 -l 256", "-r 1000", "-r 10", "-c lzw -r 5", "-c packbits"}) {
        const std::string file = Copy(Path("base.tif"), options, "v.tif");
        EXPECT_EQ(Lines(file), ramp) << options;
        std::filesystem::remove(file);
    }
    TTifObj t;
    t.OpenRas(Copy(Path("base.tif"), "-t -w 256 -l 256", "t.tif"));
    EXPECT_TRUE(t.IsTiled);
    // 300 pixels need two tiles of 256 across.
    EXPECT_EQ(t.TiledCol, 2);

    // RGB: the strip path gives red, green, blue; separate planes go the RGBA way and give blue, green, red.
    TLines rgb(37, std::vector<uint8_t>(3 * 300));
    TLines bgr = rgb;
    for (size_t y = 0; y < rgb.size(); ++y)
        for (size_t i = 0; i < rgb[y].size(); ++i)
            rgb[y][i] = static_cast<uint8_t>(y * 5 + i * 3), bgr[y][i - i % 3 + 2 - i % 3] = rgb[y][i];
    TTiffSpec c = test::Spec(300, 37);
    c.SamplesPerPixel = 3;
    c.Photometric = PHOTOMETRIC_RGB;
    ASSERT_TRUE(test::WriteTiffFile(Path("rgb.tif"), c, rgb));
    EXPECT_EQ(Lines(Path("rgb.tif")), rgb);
    for (const char* options : {"-p separate", "-p separate -t -w 128 -l 16"}) {
        const std::string file = Copy(Path("rgb.tif"), options, "sep.tif");
        t.OpenRas(file);
        EXPECT_TRUE(t.UseReadRGBAImage()) << options;
        EXPECT_EQ(ReadLines(t), bgr) << options;
        std::filesystem::remove(file);
    }
}

TEST_F(TiffOracle, BilevelCompressionsAndDeflateTags) {
    TLines bits(20, std::vector<uint8_t>(5, 0));
    // Each row has a single set pixel: row 9 has bit 0x40 of byte 4, which is pixel 33. A shift or
    // a swapped bit order would show at once.
    for (size_t y = 0; y < bits.size(); ++y)
        bits[y][y % 5] = static_cast<uint8_t>(0x80 >> (y % 8));
    TTiffSpec b = test::Spec(40, 20);
    b.BitsPerSample = 1;
    ASSERT_TRUE(test::WriteTiffFile(Path("bw.tif"), b, bits)); // BlackIsZero

    TTifObj t;
    t.OpenRas(Copy(Path("bw.tif"), "-c lzw", "lzw.tif"));
    // The flag is set for an LZW file as well, so it does not tell a CCITT code by itself;
    // FCompression does.
    EXPECT_TRUE(t.CCITTCompressed);
    EXPECT_EQ(t.ImageFormat(), ifBlackWhite);
    t.OpenRas(Copy(Path("bw.tif"), "-c g4", "g4.tif"));
    EXPECT_EQ(t.FCompression, tcGroup4);
    EXPECT_EQ(t.BMH.PhotometricInterpretation, PHOTOMETRIC_MINISWHITE);
    EXPECT_TRUE(t.Inverted);
    EXPECT_TRUE(t.BilaJeCerna);
    // Inverted and BilaJeCerna are both set, yet the lines come out as the bits first written.
    EXPECT_EQ(ReadLines(t), bits);

    try {
        t.OpenRas(Copy(Path("bw.tif"), "-c zip", "zip.tif"));
        FAIL() << "Deflate under tag 8 was read";
    } catch (const ETiffError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Unsupported compression tag, 8"));
    }
}

TEST_F(TiffOracle, EightBitGridEqualsGdalPixelsAndWorldFile) {
    const std::string grid8 = Grid8();
    if (grid8.empty())
        GTEST_SKIP() << "no outside grid";
    RunTool("gdal_translate -q -of PNM '" + grid8 + "' '" + Path("grid8.pgm") + "' 2>&1");
    const std::string pgm = test::ReadTestFile(Path("grid8.pgm"));
    const std::string head = "P5\n241 152\n255\n";
    ASSERT_EQ(pgm.substr(0, head.size()), head);
    // The exact size makes sure that the row offsets below stay inside the string and that no row
    // is padded.
    ASSERT_EQ(pgm.size(), head.size() + 241 * 152);
    TTifObj t;
    t.OpenRas(grid8);
    const TLines lines = ReadLines(t);
    ASSERT_EQ(lines.size(), 152u);
    for (size_t y = 0; y < lines.size(); ++y)
        EXPECT_EQ(std::string(lines[y].begin(), lines[y].begin() + 241),
                  pgm.substr(head.size() + y * 241, 241))
            << y;

    RunTool("gdal_translate -q -co TFW=YES '" + grid8 + "' '" + Path("tfw.tif") + "' 2>&1");
    ASSERT_TRUE(std::filesystem::exists(Path("tfw.tfw")));
    t.OpenRas(Path("tfw.tif"));
    EXPECT_EQ(t.BMH.DscTR.src, trs_exter);
    EXPECT_EQ(t.BMH.TR.A12, 2000);
    EXPECT_EQ(t.BMH.TR.A21, -2000);
    // The origin is held with its signs turned: the grid's tie point is -908000, -930000.
    EXPECT_EQ(t.BMH.TR.A20, 908000);
    EXPECT_EQ(t.BMH.TR.A10, 930000);
}

TEST_F(TiffOracle, WrittenPaletteAndTrueColourKeepTheChecksum) {
    const std::string grid8 = Grid8();
    if (grid8.empty())
        GTEST_SKIP() << "no outside grid";
    const std::vector<int> source = Checksums(grid8);
    ASSERT_EQ(source, std::vector<int>{12386});
    TTifObj r;
    r.OpenRas(grid8);
    const TLines grey = ReadLines(r);

    auto write = [&](TImageFormat f, const std::string& name) {
        TTifObj w;
        w.NewImage(241, 152, f, f == ifColor256 ? &RasterCtx().PalGray256 : nullptr, 0, 0);
        auto lines = std::make_shared<TLines>();
        for (const auto& g : grey) {
            std::vector<uint8_t> l;
            // In true colour the grey goes into all three samples, so the byte order of a pixel
            // does not matter and each band must have the checksum of the grey one.
            for (size_t x = 0; x < 241; ++x)
                l.insert(l.end(), f == ifTrueColor ? 3 : 1, g[x]);
            lines->push_back(l);
        }
        // The position is shared, so copies of the callback go on from the same line; null after
        // the last line ends the input.
        auto next = std::make_shared<size_t>(0);
        w.FGetNextLine = [lines, next] {
            return *next < lines->size() ? (*lines)[(*next)++].data() : nullptr;
        };
        w.SaveToFile1(Path(name));
        return Path(name);
    };
    const std::string palette = write(ifColor256, "pal.tif");
    EXPECT_EQ(Checksums(palette), source);
    EXPECT_EQ(Checksums(write(ifTrueColor, "rgb.tif")), std::vector<int>(3, 12386));

    // White is 65535 in the written colour map and 255 again when read.
    std::istringstream dump(RunTool("tiffdump -m 1000 '" + palette + "'"));
    std::string colorMap;
    for (std::string l; std::getline(dump, l);)
        if (l.rfind("Colormap", 0) == 0)
            colorMap = l;
    EXPECT_THAT(colorMap, HasSubstr(" 65535"));
    r.OpenRas(palette);
    EXPECT_EQ(r.Palette().palPalEntry[255].Red, 255);
}

} // namespace
} // namespace tarvo
