/*
 * Turns small generated pictures into tiled raster files, or shows them whole, and checks the
 * pixels, keys, messages and files that result. A test writes its source into the test directory,
 * Import converts it through a fresh TiledBitmap, and Tile reads decoded tiles back. Both work on
 * the fixture's one raster, so a test closes it before files are merged or their bytes compared.
 * Tile bitmaps run from the bottom row up and the sources from the top down, hence the mirrored
 * rows in the comparisons.
 */
#include "raster/RasTile_Bitmap.h"

#include "foundation/DContexts.h"
#include "foundation/DMemRec_Variants.h"
#include "platform/Path.h"
#include "foundation/DStream.h"
#include "raster/RasHdrA.h"
#include "raster/RasTile_Geo.h"
#include "raster/tests/FakeRasterOwner.h"
#include "raster/tests/ImageBuilders.h"
#include "raster/tests/RasterTestDir.h"
#include "raster/tests/TbmBuilder.h"
#include "raster/tests/TiffBuilder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {
namespace {

// A foreign raster imported into a tiled raster file of ratio 2 and reopened from it.
class RasterImportTest : public test::TRasterDirTest {
protected:
    // The raster goes first, while the program state and the directory it was opened under still
    // stand.
    void TearDown() override {
        raster.reset();
        ResetProgramState();
        TRasterDirTest::TearDown();
    }
    // Destroys the former raster first, so a reference from an earlier call is dead after this
    // one. When OpenFile throws, the new object stays in raster until the next Import or reset.
    TiledBitmap& Import(const std::string& file, const std::string& out = "") {
        raster.reset();
        raster = std::make_unique<TiledBitmap>(&own, 2);
        own.Raster = raster.get();
        raster->OpenFile(Path(file), out.empty() ? "" : Path(out), false);
        return *raster;
    }
    // The decoded bitmap of a tile at Level whose origin is full-resolution pixel (x, y from the bottom).
    std::vector<uint8_t> Tile(int32_t Level, int32_t X, int32_t Y) {
        // A failed load is recorded and the run goes on. The result is a copy, so it keeps its
        // pixels when another tile is loaded or the raster is replaced.
        EXPECT_TRUE(raster->LoadTileGlob(Level, {X, Y}));
        raster->LoadTileBitmap(Level);
        return *raster->MUrovne(Level).BitData;
    }

    // Declared before raster, so it is destroyed after the raster that was given its address.
    test::TFakeRasterOwner own;
    std::unique_ptr<TiledBitmap> raster;
};

// Grey value of pixel (column, row from the top) of the test pictures.
uint8_t Grey(int32_t c, int32_t r) {
    // Wraps at 256: column 39 of row 29 gives 273 + 377 = 650, stored as 138. Neighbours differ by
    // 7 across and 13 down, so a shifted or mirrored picture does not compare equal.
    return uint8_t(c * 7 + r * 13);
}

TEST_F(RasterImportTest, ColourPngBecomesTilesOfItsPixelsWithItsKeyAndPreviews) {
    test::TPngSpec s = test::PngSpec(300, 20, PNG_COLOR_TYPE_RGB, 8);
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 300; ++c)
            for (uint8_t v : {uint8_t(c / 2), uint8_t(10 * r), uint8_t(200)})
                s.Rows.push_back(v);
    Write("photo.png", test::BuildPng(s));
    WriteWorldFile(Path("photo.pgw"), {1000, 0.5, 0, 2000, 0, -0.5});

    TiledBitmap& tb = Import("photo.png");
    EXPECT_EQ(tb.GetFileName(), Path("photo.tbm"));
    EXPECT_EQ(tb.RasTyp(), rext_TBM);
    EXPECT_EQ(tb.TbmWidth(), 300);
    EXPECT_EQ(tb.TbmHeight(), 20);
    EXPECT_EQ(tb.PixBytes(), 3);
    // At ratio 2 one level above the finest covers 512 pixels, enough for 300.
    EXPECT_EQ(tb.HDR().H, 1);
    const T2DTransf key = tb.BitmapToWorld();
    EXPECT_EQ((std::array{key.A10, key.A11, key.A20, key.A22}), (std::array{1000.0, 0.5, 2000.0, -0.5}));
    // Reopened from its file: tiles of JPEG, so the colours come back within its loss, away from the
    // image's edges where its blocks meet the background.
    raster.reset();
    raster = std::make_unique<TiledBitmap>(&own, 2);
    own.Raster = raster.get();
    raster->OpenFile(Path("photo.tbm"), "", true);
    int worst = 0;
    for (int32_t x : {0, 256}) {
        const std::vector<uint8_t> t = Tile(1, x, 0);
        // Rows 4 to 11 are picture rows 15 to 8. The picture's top row is tile row 19, so the 8 x
        // 8 blocks of rows 16 to 23 mix picture and background and are left out.
        for (int32_t k = 4; k < 12; ++k) // tile rows from the bottom
            for (int32_t c = 0; c < std::min(256, 290 - x); ++c) {
                // Three bytes per pixel, blue first. In the second tile the column limit is 290 -
                // 256 = 34, ten short of the picture's right edge.
                const uint8_t* p = &t[size_t(3 * (k * 256 + c))];
                const int32_t r = 19 - k, col = x + c;
                for (auto [got, want] : {std::pair{p[0], uint8_t(200)}, {p[1], uint8_t(10 * r)}, {p[2], uint8_t(col / 2)}})
                    worst = std::max(worst, std::abs(int(got) - int(want)));
            }
    }
    EXPECT_LE(worst, 4) << "within the loss of the JPEG tiles";
    // The preview: every second pixel of every second row, coded once more.
    const std::vector<uint8_t> top = Tile(0, 0, 0);
    // Pixel (c, k) of the preview is compared with (2c, 2k) of the finest tile, so (127, 5) with
    // (254, 10). The limit of 8 allows for the loss in both tiles.
    const std::vector<uint8_t> fine = Tile(1, 0, 0);
    worst = 0;
    for (int32_t k = 2; k < 6; ++k)
        for (int32_t c = 0; c < 128; ++c)
            for (int32_t b = 0; b < 3; ++b)
                worst = std::max(worst, std::abs(int(top[size_t(3 * (k * 256 + c) + b)]) -
                                                 int(fine[size_t(3 * (2 * k * 256 + 2 * c) + b)])));
    EXPECT_LE(worst, 8);
}

TEST_F(RasterImportTest, TiffLinesBottomUpAndTopDownGiveTheSameTiles) {
    test::TLines lines(40, std::vector<uint8_t>(30));
    for (int32_t r = 0; r < 40; ++r)
        for (int32_t c = 0; c < 30; ++c)
            lines[size_t(r)][size_t(c)] = Grey(c, r);
    ASSERT_TRUE(test::WriteTiffFile(Path("down.tif"), test::Spec(30, 40), lines));
    test::TTiffSpec up = test::Spec(30, 40);
    // Declares the first stored line to be the bottom one, which matches the reversed lines
    // written below; without the tag the picture would come out upside down.
    up.Extra = [](TIFF* t) { TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_BOTLEFT); };
    ASSERT_TRUE(test::WriteTiffFile(Path("up.tif"), up, test::TLines(lines.rbegin(), lines.rend())));

    Import("down.tif");
    const std::vector<uint8_t> down = Tile(0, 0, 0);
    Import("up.tif");
    EXPECT_EQ(Tile(0, 0, 0), down);
    // Two tiles mirrored in the same way would still be equal, so the pixels are checked as well:
    // tile row 0 must be picture row 39.
    for (int32_t k = 0; k < 40; ++k)
        for (int32_t c = 0; c < 30; ++c)
            ASSERT_EQ(down[size_t(k * 256 + c)], Grey(c, 39 - k)) << c << "," << k;
}

TEST_F(RasterImportTest, ImageOfOneRowGivesTwoTilesAndOneLevelAboveWithTheBackgroundBeyond) {
    // 257 columns are one more than a tile holds, so the second tile has a single picture pixel.
    test::TPngSpec s = test::PngSpec(257, 1, PNG_COLOR_TYPE_GRAY, 8);
    for (int32_t c = 0; c < 257; ++c)
        s.Rows.push_back(uint8_t(c % 200 + 50));
    Write("row.png", test::BuildPng(s));
    TiledBitmap& tb = Import("row.png", "out.tbm");
    EXPECT_EQ(tb.GetFileName(), Path("out.tbm"));
    EXPECT_EQ(tb.HDR().H, 1);
    const uint8_t bg = tb.BGRI();
    const std::vector<uint8_t> left = Tile(1, 0, 0), right = Tile(1, 256, 0);
    EXPECT_EQ(left[255], uint8_t(255 % 200 + 50));
    EXPECT_EQ(right[0], uint8_t(256 % 200 + 50));
    EXPECT_EQ(right[1], bg) << "beyond the image's width";
    EXPECT_EQ(left[256], bg) << "beyond the image's height";
    EXPECT_FALSE(tb.TileExists(1, {1, 1}));
    EXPECT_FALSE(tb.TileExists(1, {0, 1}));
}

TEST_F(RasterImportTest, PreviewOfALineDrawingKeepsABlockWithOneForegroundPixel) {
    // 1-bit, 512 x 2: the background, and one pixel of the other value at the bottom right of the block
    // of columns 2-3 (column 3 of the bottom row).
    test::TPngSpec s = test::PngSpec(512, 2, PNG_COLOR_TYPE_GRAY, 1);
    // 512 pixels of one bit take 64 bytes a row, so byte 64 begins the bottom row, and 0x80 >> 3
    // is 0x10, the bit of column 3.
    s.Rows.assign(64 * 2, 0);
    s.Rows[64] = 0x80 >> 3;
    Write("lines.png", test::BuildPng(s));
    TiledBitmap& tb = Import("lines.png");
    ASSERT_EQ(tb.HDR().bmih.biBitCount, 1);
    ASSERT_EQ(tb.HDR().H, 1);
    ASSERT_EQ(tb.BGRI(), 0);
    const std::vector<uint8_t> fine = Tile(1, 0, 0);
    EXPECT_EQ(fine[3], 1);
    EXPECT_EQ(fine[2], 0) << "the pixel a preview samples is background";
    // Preview pixel 1 stands for columns 2 and 3 of both rows. Plain sampling would read column 2
    // and lose the line. Pixels 0 and 2 cover columns 0-1 and 4-5 and stay background.
    const std::vector<uint8_t> preview = Tile(0, 0, 0);
    EXPECT_EQ(preview[1], 1) << "the block keeps its foreground";
    EXPECT_EQ(preview[0], 0);
    EXPECT_EQ(preview[2], 0);
}

// A grey PNG in Dir of the columns From..To of the 40 x 30 picture Grey, placed one metre per pixel.
std::string GreyPng(const std::string& dir, const std::string& name, int32_t From, int32_t To) {
    test::TPngSpec s = test::PngSpec(To - From, 30, PNG_COLOR_TYPE_GRAY, 8);
    for (int32_t r = 0; r < 30; ++r)
        for (int32_t c = From; c < To; ++c)
            s.Rows.push_back(Grey(c, r));
    std::ofstream(dir + "/" + name, std::ios::binary) << test::BuildPng(s);
    // The origin moves with From: the half that starts at column 20 begins at 1020, just where the
    // half from 1000 ends.
    WriteWorldFile(platform::ChangeFileExt(dir + "/" + name, ".pgw"), {1000.0 + From, 1, 0, 2000, 0, -1});
    return dir + "/" + name;
}

TEST_F(RasterImportTest, TwoHalvesMergeIntoTheWholePicture) {
    Import(platform::ExtractFileName(GreyPng(dir, "left.png", 0, 20)));
    Import(platform::ExtractFileName(GreyPng(dir, "right.png", 20, 40)));
    raster.reset();
    TiledBitmap::MergeTbmFiles(Path("whole.tbm"), {Path("left.tbm"), Path("right.tbm")});
    raster = std::make_unique<TiledBitmap>(&own, 2);
    own.Raster = raster.get();
    raster->OpenFile(Path("whole.tbm"), "", true);
    ASSERT_EQ(raster->TbmWidth(), 40);
    ASSERT_EQ(raster->TbmHeight(), 30);
    const T2DTransf key = raster->BitmapToWorld();
    EXPECT_EQ((std::array{key.A10, key.A11, key.A20, key.A22}), (std::array{1000.0, 1.0, 2000.0, -1.0}));
    const std::vector<uint8_t> tile = Tile(raster->HDR().H, 0, 0);
    for (int32_t k = 0; k < 30; ++k)
        for (int32_t c = 0; c < 40; ++c) {
            // Colours are compared through the palette, so the merged file may number its greys
            // differently. Tile row k, counted from the bottom, is picture row 29 - k.
            const RGBQUAD q = raster->HDR().Palette[tile[size_t(k * 256 + c)]];
            const uint8_t g = Grey(c, 29 - k);
            ASSERT_EQ((std::array{q.Red, q.Green, q.Blue}), (std::array{g, g, g})) << c << "," << k;
        }
}

TEST_F(RasterImportTest, MergeRefusesNothingToJoinAndRastersOfOtherDepths) {
    Import(platform::ExtractFileName(GreyPng(dir, "grey.png", 0, 40)));
    test::TPngSpec s = test::PngSpec(8, 8, PNG_COLOR_TYPE_RGB, 8);
    s.Rows.assign(8 * 8 * 3, 77);
    Write("colour.png", test::BuildPng(s));
    Import("colour.png");
    raster.reset();
    const std::vector<std::string> one{Path("grey.tbm")}, mixed{Path("grey.tbm"), Path("colour.tbm")};
    // A null list, a list of one file and a list of mixed depths. Files is a pointer so that the
    // null case can be passed at all.
    const struct {
        const std::vector<std::string>* Files;
        const char* Message;
    } cases[] = {{nullptr, "MergeTBM Nil !!!"},
                 {&one, "MergeTBM - Není co slučovat !!!"},
                 {&mixed, "MergeTBM - slučovat lze pouze rastry stejného typu!!!"}};
    for (const auto& c : cases) {
        TiledBitmap merged(&own, 4);
        try {
            merged.MergeTBM(Path("out.tbm"), c.Files);
            ADD_FAILURE() << c.Message;
        } catch (const ETbmError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_FALSE(std::filesystem::exists(Path("out.tbm"))) << c.Message;
    }
}

TEST_F(RasterImportTest, ColoursOfATrueColourRasterAreListedOnce) {
    TiledBitmap none(&own, 2);
    std::unique_ptr<TMemColors> colours;
    EXPECT_EQ(none.GetColors(colours), -1);
    test::WriteTbmHeader(Path("three.tbm"), test::TbmHeaderOf(300, 20, 24, 2));
    raster = std::make_unique<TiledBitmap>(&own, 2);
    own.Raster = raster.get();
    raster->OpenFile(Path("three.tbm"), "", false);
    test::TTbmLines lines(20, std::vector<uint8_t>(900));
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 300; ++c) {
            // The second tile starts at column 256, so the value 30 from column 280 on is found
            // only if later tiles are scanned too. The value 20 lies in both tiles and must still
            // count once.
            const uint8_t v = c < 100 ? 10 : c < 280 ? 20 : 30; // the last colour only in the second tile
            lines[size_t(r)][size_t(3 * c)] = v, lines[size_t(r)][size_t(3 * c + 1)] = 1, lines[size_t(r)][size_t(3 * c + 2)] = 2;
        }
    test::FillTiles(*raster, lines);
    ASSERT_EQ(raster->GetColors(colours), 3);
    ASSERT_EQ(colours->Count(), 3);
    uint32_t rec[2];
    ASSERT_TRUE(colours->ReadRec(rec, 0));
    EXPECT_EQ(rec[0], 0x02010Au) << "blue, green, red";
    ASSERT_TRUE(colours->ReadRec(rec, 2));
    EXPECT_EQ(rec[0], 0x02011Eu);
    Import(platform::ExtractFileName(GreyPng(dir, "grey.png", 0, 40)));
    // A grey raster of one byte per pixel lists nothing, and the call empties the list left by the
    // raster before it.
    EXPECT_EQ(raster->GetColors(colours), 0);
    EXPECT_EQ(colours->Count(), 0);
}

TEST_F(RasterImportTest, KindsWithoutAnImporterAreRefused) {
    for (const char* name : {"scan.ext", "scan.int", "scan.rgb", "photo.sid"}) {
        Write(name, "not read");
        try {
            Import(name);
            ADD_FAILURE() << name;
        } catch (const ETbmError& e) {
            EXPECT_STREQ(e.what(), "OpenFile:soubor neznameho typu") << name;
        }
        EXPECT_FALSE(std::filesystem::exists(Path(std::string(name).substr(0, 5) + ".tbm"))) << name;
    }
    // An image its reader cannot open makes no file either.
    Write("broken.tif", "II*");
    EXPECT_ANY_THROW(Import("broken.tif"));
    EXPECT_FALSE(std::filesystem::exists(Path("broken.tbm")));
}

TEST_F(RasterImportTest, AConversionThatFailsLeavesTheTargetAndItsKeyAsTheyWere) {
    ASSERT_TRUE(test::WriteTiffFile(Path("good.tif"), test::Spec(40, 30), test::GreyRamp(40, 30)));
    Import("good.tif", "map.TBM");
    raster.reset();
    Write("map.TMWX", "the key of the raster map.TBM");
    const std::string tbm = test::ReadTestFile(Path("map.TBM"));
    // A TIFF whose header reads and whose LZW strips are damaged after the first few.
    test::TTiffSpec spec = test::Spec(40, 300);
    spec.Compression = COMPRESSION_LZW;
    // 300 rows in strips of 10 make 30 strips, so the conversion can get under way before it
    // fails.
    spec.RowsPerStrip = 10;
    ASSERT_TRUE(test::WriteTiffFile(Path("damaged.tif"), spec, test::GreyRamp(40, 300)));
    std::string bytes = test::ReadTestFile(Path("damaged.tif"));
    // Overwrites 600 bytes from offset 300 and leaves the start of the file, with its header, in
    // place. The file has to be at least 900 bytes long for this.
    std::fill(bytes.begin() + 300, bytes.begin() + 900, '\xFF');
    Write("damaged.tif", bytes);
    try {
        Import("damaged.tif", "map.TBM");
        ADD_FAILURE() << "the damaged image was converted";
    } catch (const ETbmError& e) {
        // rfind at position 0 tests for a prefix; the row number that follows it is left open.
        EXPECT_EQ(std::string(e.what()).rfind("ImportRaster: chyba cteni radku ", 0), 0u) << e.what();
    }
    raster.reset();
    EXPECT_EQ(test::ReadTestFile(Path("map.TBM")), tbm);
    EXPECT_EQ(test::ReadTestFile(Path("map.TMWX")), "the key of the raster map.TBM");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++files;
    // These are good.tif, damaged.tif, map.TBM and map.TMWX; a leftover of the failed conversion
    // would make a fifth.
    EXPECT_EQ(files, 4u) << "no unique file left beside the target";

    // A conversion that succeeds takes the target's place, and the key of the former file goes.
    TiledBitmap& again = Import("good.tif", "map.TBM");
    EXPECT_EQ(again.GetFileName(), Path("map.TBM"));
    EXPECT_EQ(again.TbmWidth(), 40);
    EXPECT_FALSE(std::filesystem::exists(Path("map.TMWX")));
}

// The resident memory of the process.
int64_t ResidentBytes() {
    // The first two fields count pages, the total size and then the resident part: 2500 resident
    // pages of 4096 bytes give 10240000. Both counts stay 0 where the file cannot be opened.
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * int64_t(sysconf(_SC_PAGESIZE));
}

TEST_F(RasterImportTest, HeadersThatClaimMoreThanTheFileOrTheMemoryAllowsAreRefusedBeforeThePixels) {
    // A 54-byte BMP and a JPEG of an 8 x 8 picture, both claiming 12000 x 12000 pixels.
    std::string bmp(54, '\0');
    const auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + size_t(i)] = char(v >> (8 * i));
    };
    bmp[0] = 'B', bmp[1] = 'M';
    // File size, offset of the pixels, size of the info header, width and height. The claimed
    // pixels would take 12000 * 12000 * 3 = 432 million bytes, while the file ends where they
    // should begin.
    put32(2, 54), put32(10, 54), put32(14, 40), put32(18, 12000), put32(22, 12000);
    bmp[26] = 1, bmp[28] = 24;
    Write("claim.bmp", bmp);
    Write("claim.jpg",
          test::WithFrameSize(test::BuildJpeg(8, 8, 3, JCS_RGB, std::vector<uint8_t>(8 * 8 * 3, 128)), 12000,
                              12000));
    const int64_t before = ResidentBytes();
    for (const char* name : {"claim.bmp", "claim.jpg"}) {
        TGeoBitmap g(&own);
        std::string file = Path(name);
        try {
            g.OpenFile(file, true);
            ADD_FAILURE() << name;
        } catch (const EInvalidGraphic& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Poškozený obrázek: ") + name + " (12000 x 12000)");
        }
    }
    // 20 MiB is far below the 432 million bytes that one claimed picture would fill at 24 bits.
    EXPECT_LT(ResidentBytes() - before, int64_t(20) << 20);

    // An image within its file but over the memory budget is refused before its pixels, and imports.
    test::TPngSpec png = test::PngSpec(1000, 600, PNG_COLOR_TYPE_RGB, 8);
    png.Rows.assign(size_t(1000) * 600 * 3, 120);
    Write("big.png", test::BuildPng(png));
    RasterCtx().MaxImageBytes = int64_t(1) << 20;
    {
        TGeoBitmap g(&own);
        std::string file = Path("big.png");
        try {
            g.OpenFile(file, true);
            ADD_FAILURE() << "shown over the budget";
        } catch (const ERasterTooLarge& e) {
            EXPECT_STREQ(e.what(), "Obrázek je příliš velký pro zobrazení v paměti: big.png (1000 x 600)");
        }
    }
    // The budget of 1048576 bytes still holds here and the pixels take 1800000: the tiled import
    // must succeed where showing the picture whole was refused.
    EXPECT_EQ(Import("big.png").TbmWidth(), 1000);
    RasterCtx().Reset();
}

// A map server's answer of 30 x 20 greys as a stream.
std::unique_ptr<TEMemoryStream> Answer(const std::string& bytes) {
    // Writing leaves the position at the end, so it is set back to 0 for the reader. In the calls
    // below the stream lives just until the statement ends.
    auto s = std::make_unique<TEMemoryStream>("", fmCreate);
    s->WriteBuffer(bytes.data(), int32_t(bytes.size()));
    s->SetPosition(0);
    return s;
}

std::string GreyAnswerPng() {
    test::TPngSpec s = test::PngSpec(30, 20, PNG_COLOR_TYPE_GRAY, 8);
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 30; ++c)
            s.Rows.push_back(Grey(c, r));
    return test::BuildPng(s);
}

TEST_F(RasterImportTest, ImagesShownWholeByKind) {
    for (const char* name : {"scan.pcx", "photo.sid"}) {
        Write(name, "not read");
        TGeoBitmap g(&own);
        std::string file = Path(name);
        try {
            g.OpenFile(file, true);
            ADD_FAILURE() << name;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.what(), std::string(name) + " - soubor neznameho typu");
        }
    }
    test::TPngSpec s = test::PngSpec(5, 2, PNG_COLOR_TYPE_PALETTE, 4);
    s.Palette = {{0, 0, 0}, {10, 20, 30}, {200, 100, 50}};
    // Two pixels to a byte, high half first; five pixels are padded to 3 bytes. The top row is 1,
    // 2, 0, 1, 2 and the bottom row 2, 1, 1, 0, 0.
    s.Rows = {0x12, 0x01, 0x20, 0x21, 0x10, 0x02};
    Write("four.png", test::BuildPng(s));
    TGeoBitmap g(&own);
    own.Raster = &g;
    std::string file = Path("four.png");
    g.OpenFile(file, true);
    EXPECT_EQ(g.HDR().bmih.biBitCount, 8);
    EXPECT_EQ(g.PixBytes(), 1);
    TColor c = 0;
    // Column 1 of the top row has index 2, the colour 200, 100, 50. The bottom row has index 1
    // there, so a flipped picture would fail.
    g.GetPixel({1, 0}, c);
    EXPECT_EQ(c, platform::MakeColor(200, 100, 50));
    // The owner outlives g, so its pointer is cleared before g goes.
    own.Raster = nullptr;
}

TEST_F(RasterImportTest, MapServerAnswersHeldInMemoryKeepTheirPngAndKey) {
    // The axes are crossed: one column changes the second coordinate by -2, one row the first by
    // 2. The file check below therefore compares A12 and A21, which a north-up key leaves at 0.
    const T2DTransf key{-700000, 0, 2, -1100000, -2, 0};
    TGeoBitmap g(&own);
    own.Raster = &g;
    g.ExtFileName = Path("answer.tbm");
    g.DoWmsRas(rext_PNG, *Answer(GreyAnswerPng()), key, false, true);
    ASSERT_TRUE(g.Loaded());
    TColor c = 0;
    // The result 0 means a pixel was found; the last check gets -1, with no image loaded. Grey(3,
    // 2) is 21 + 26 = 47.
    EXPECT_EQ(g.GetPixel({3, 2}, c), 0);
    EXPECT_EQ(c, platform::MakeColor(Grey(3, 2), Grey(3, 2), Grey(3, 2)));
    EXPECT_TRUE(std::filesystem::exists(Path("answer.png")));
    T2DTransf back;
    ASSERT_TRUE(ReadWorldFileKey(Path("answer.pgw"), back));
    EXPECT_EQ((std::array{back.A10, back.A12, back.A20, back.A21}), (std::array{key.A10, key.A12, key.A20, key.A21}));

    // A view beside the answer leaves the target as it was; one over it draws.
    std::vector<uint8_t> view(10 * 10, 77);
    // Starts at the last ten bytes with a stride of -10, so view row r lies at offset 90 - 10 * r.
    TDibBits bits{view.data() + 90, -10, 8};
    TDibBitmap target;
    target.Width = target.Height = 10;
    target.Bpp = 8;
    const T2DTransf far{0, 0, 1, 0, -1, 0};
    g.DejRastr(target, &bits, platform::clBlack, far, 0);
    EXPECT_EQ(view, std::vector<uint8_t>(100, 77));
    // Inverting ToWorld leads from the world to picture pixels, and the factor 0.5 puts two of
    // them on one view pixel, so the view falls on the picture.
    const T2DTransf over = ComposeTransf(T2DTransf{0, 0.5, 0, 0, 0, 0.5}, InvertTransf2(g.ToWorld()));
    g.DejRastr(target, &bits, platform::clBlack, over, 0);
    EXPECT_NE(view, std::vector<uint8_t>(100, 77));

    // A JPEG answer keeps no file; another kind leaves no image.
    std::filesystem::remove(Path("answer.png"));
    std::vector<uint8_t> samples(30 * 20, 128);
    g.DoWmsRas(rext_JPG, *Answer(test::BuildJpeg(30, 20, 1, JCS_GRAYSCALE, samples)), key, false, true);
    EXPECT_TRUE(g.Loaded());
    EXPECT_FALSE(std::filesystem::exists(Path("answer.png")));
    // The object is reused: an answer it cannot show drops the image held before, and does so
    // without an exception.
    g.DoWmsRas(rext_TIF, *Answer("II*"), key, false, true);
    EXPECT_FALSE(g.Loaded());
    EXPECT_EQ(g.GetPixel({3, 2}, c), -1);
}

TEST_F(RasterImportTest, MapServerAnswerImportedIntoItsTiledFile) {
    const T2DTransf key{-700000, 0, 2, -1100000, -2, 0};
    {
        TiledBitmap tb(&own, 2);
        own.Raster = &tb;
        tb.ExtFileName = Path("wms.tbm");
        // With the last argument false the answer goes into the tiled file named by ExtFileName;
        // the test above passes true and holds it in memory.
        tb.DoWmsRas(rext_PNG, *Answer(GreyAnswerPng()), key, false, false);
        EXPECT_EQ(tb.GetFileName(), Path("wms.tbm"));
        EXPECT_EQ(tb.TbmWidth(), 30);
        TColor c = 0;
        // Row 5 here gives picture row 4, Grey(4, 4) = 28 + 52 = 80, whereas TGeoBitmap in the
        // test above gives picture row 2 for row 2.
        tb.GetPixel({4, 5}, c);
        EXPECT_EQ(c, platform::MakeColor(Grey(4, 4), Grey(4, 4), Grey(4, 4)));
        EXPECT_DOUBLE_EQ(tb.BitmapToWorld().A12, 2);
        EXPECT_FALSE(std::filesystem::exists(Path("wms.png")));
        EXPECT_THROW(tb.DoWmsRas(rext_BMP, *Answer("BM"), key, false, false), ETbmError);
    }
    // The raster ended with the inner scope, so the owner must not keep its address, and the file
    // is looked for after that end.
    own.Raster = nullptr;
    EXPECT_FALSE(std::filesystem::exists(Path("wms.tbm")));
}

} // namespace
} // namespace tarvo
