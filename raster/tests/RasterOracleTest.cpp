// Checks against GDAL (gdal-bin): the readers' lines equal GDAL's own decoding of the same files, and the
// pyramid depth equals the overview count GDAL chooses. They run with TARVO_ORACLE set.
#include "raster/RasJpgA.h"
#include "raster/RasPngA.h"
#include "raster/RasTile.h"

#include "RasterTestDir.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace tarvo {
namespace {

class RasterOracleTest : public test::TRasterDirTest {
protected:
    void SetUp() override {
        test::TRasterDirTest::SetUp();
        grid = std::string(TARVO_TESTDATA) + "/proj-cz/cz_cuzk_table_-y-x_3_v1710.tif";
        if (!std::getenv("TARVO_ORACLE") || std::system("command -v gdal_translate >/dev/null 2>&1") != 0 ||
            !std::filesystem::exists(grid))
            GTEST_SKIP() << "outside checks off, no gdal-bin or no outside grid";
    }
    void Run(const std::string& args) {
        const std::string cmd = "cd '" + dir + "' && (" + args + ") >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << args;
    }
    // The samples of a binary PNM file (P5 or P6), with its size.
    std::vector<uint8_t> Pnm(const std::string& name, int& w, int& h, int& channels) {
        const std::string bytes = test::ReadTestFile(Path(name));
        std::istringstream in(bytes);
        std::string magic;
        int max = 0;
        in >> magic >> w >> h >> max;
        in.get();
        channels = magic == "P6" ? 3 : 1;
        const size_t start = static_cast<size_t>(in.tellg());
        return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
    }

    std::string grid;
};

TEST_F(RasterOracleTest, JpegOfTheGridEqualsGdalsDecoding) {
    Run("gdal_translate -q -ot Byte -scale -b 1 -b 2 -b 1 '" + grid + "' rgb.tif");
    Run("gdal_translate -q -of JPEG rgb.tif grid.jpg");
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
    std::filesystem::copy_file(Path("grid.wld"), Path("grid.pgw"));
    int w = 0, h = 0, channels = 0;
    const std::vector<uint8_t> pnm = Pnm("grid.pgm", w, h, channels);
    ASSERT_EQ(channels, 1);

    TImportPng r;
    r.OpenRas(Path("grid.png"));
    EXPECT_DOUBLE_EQ(r.BMH.TR.A12, 2000);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A21, -2000);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A20, 908000);
    EXPECT_DOUBLE_EQ(r.BMH.TR.A10, 930000);
    EXPECT_EQ(r.BitmapInfo().bmiHeader.biBitCount, 8);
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
