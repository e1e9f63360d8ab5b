/*
 * Builds tiled rasters in the test directory and checks what TiledBitmap reads back: pixels, level
 * counts, tile walks, palette, georeference and the errors for bad files. The usual path starts
 * with byte lines handed to Make, which writes a header, fills the tiles through a writing raster,
 * ends that raster and opens the file again read-only, so ExpectPixels compares what was really
 * stored. The fake owner is shared by the rasters of a test and points to one at a time; Make and
 * Open set it before OpenFile. The last test class takes its image from gdal_translate and is
 * skipped without it.
 */
#include "raster/RasTile_Bitmap.h"

#include "FakeRasterOwner.h"
#include "RasterTestDir.h"
#include "TbmBuilder.h"
#include "TiffBuilder.h"
#include "platform/Files.h"
#include "raster/RasTiffa.h"
#include "raster/TraRast.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace tarvo {
namespace {

using test::TFakeRasterOwner;
using test::TTbmLines;

// One byte per pixel, from 0 to 239: at most 199 from the first term and 0 or 40 from the second.
// The value 255 never occurs.
TTbmLines Noise8(int32_t w, int32_t h, uint32_t seed) {
    std::mt19937 rnd(seed);
    TTbmLines lines(static_cast<size_t>(h), std::vector<uint8_t>(static_cast<size_t>(w)));
    for (auto& l : lines)
        for (auto& b : l)
            b = static_cast<uint8_t>(rnd() % 200 + (rnd() % 2) * 40);
    return lines;
}

class TiledBitmapTest : public test::TRasterDirTest {
protected:
    // A new file of the image, tiled and written through the raster, then open read-only.
    std::unique_ptr<TiledBitmap> Make(const std::string& name, const TTbmLines& lines, int32_t bits,
                                      int32_t r) {
        const int32_t h = static_cast<int32_t>(lines.size());
        // Lines are measured in bytes, the width in pixels: at 24 bits (24 + 7) / 8 = 3, so 780
        // bytes give 260 pixels. At least one line is needed, and the first one sets the width.
        const int32_t w = static_cast<int32_t>(lines[0].size()) / ((bits + 7) / 8);
        test::WriteTbmHeader(Path(name), test::TbmHeaderOf(w, h, bits, r));
        {
            // The block ends the writing raster before Open reads the file, so two rasters never
            // hold it at once.
            TiledBitmap tb(&own, r);
            own.Raster = &tb;
            own.Name = Path(name);
            tb.OpenFile(Path(name), "", false);
            test::FillTiles(tb, lines);
        }
        return Open(name);
    }
    std::unique_ptr<TiledBitmap> Open(const std::string& name, bool readOnly = true) {
        // The ratio 4 is only a start value and the header's ratio wins: three.tbm has ratio 2 and
        // is expected to open with two levels, where ratio 4 would need one for its 4 x 4 tiles.
        auto tb = std::make_unique<TiledBitmap>(&own, 4);
        own.Raster = tb.get();
        own.Name = Path(name);
        tb->OpenFile(Path(name), "", readOnly);
        return tb;
    }
    // Every pixel as GetPixel gives it (a pixel of the background colour gives -1).
    void ExpectPixels(TiledBitmap& tb, const TTbmLines& lines) {
        const int32_t w = tb.TbmWidth(), h = tb.TbmHeight();
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                TColor c;
                // GetPixel counts rows from 1 at the top, so lines[0] is asked for as y = 1.
                const int32_t v = tb.GetPixel({x, y + 1}, c);
                const uint8_t want = lines[static_cast<size_t>(y)][static_cast<size_t>(x)];
                const RGBQUAD q = tb.GetPalItem(want);
                const bool bg = q.Red == 255 && q.Green == 255 && q.Blue == 255;
                ASSERT_EQ(v, bg ? -1 : want) << x << "," << y;
            }
    }
    TFakeRasterOwner own;
};

TEST_F(TiledBitmapTest, GeneratedImageTiledAndReopenedGivesEveryPixel) {
    const TTbmLines lines = Noise8(1000, 700, 3);
    // With tiles of 256 the image takes 4 x 3 tiles, which one root of 4 x 4 children can hold,
    // hence H = 1 below.
    auto tb = Make("noise.tbm", lines, 8, 4);
    EXPECT_EQ(tb->HDR().H, 1);
    EXPECT_EQ(tb->HDR().NRatio, 4);
    EXPECT_EQ(tb->GetFileName(), Path("noise.tbm"));
    EXPECT_EQ(tb->RasTyp(), rext_TBM);
    EXPECT_GT(tb->SizeFile(), 2048);
    ExpectPixels(*tb, lines);
    // The far corner (1000, 700) still finds a tile, the one starting at column 768, while a
    // negative coordinate finds none.
    EXPECT_TRUE(tb->LoadTileGlob(1, {1000, 700}));
    EXPECT_FALSE(tb->LoadTileGlob(1, {-1, 0}));
    EXPECT_EQ(tb->MUrovne(1).GlobCoord.X, 768); // the last tile column
    // The georeference of the header, as no key file is there.
    EXPECT_EQ(tb->TrInd(), -1);
    EXPECT_EQ(tb->ToWorld().A10, 1000);
    EXPECT_EQ(tb->DscTr().src, trs_inter);
}

// An image of 241 x 152 pixels fits in one tile of 256, so the root is also the finest tile.
TEST_F(TiledBitmapTest, OneTileImageHasNoLevelsAbove) {
    const TTbmLines lines = Noise8(241, 152, 5);
    auto tb = Make("grid.tbm", lines, 8, 4);
    EXPECT_EQ(tb->HDR().H, 0);
    ExpectPixels(*tb, lines);
}

TEST_F(TiledBitmapTest, TrueColourTilesKeepTheirPixels) {
    TTbmLines lines(300, std::vector<uint8_t>(3 * 260));
    for (size_t y = 0; y < lines.size(); ++y)
        for (size_t i = 0; i < lines[y].size(); ++i)
            lines[y][i] = static_cast<uint8_t>(y * 3 + i);
    auto tb = Make("rgb.tbm", lines, 24, 2);
    for (auto [x, y] : {std::pair{0, 1}, {259, 300}, {100, 150}}) {
        TColor c;
        const uint8_t* p = &lines[static_cast<size_t>(y - 1)][static_cast<size_t>(3 * x)];
        // The first stored byte becomes the highest of the three result bytes: at {0, 1} the bytes
        // are 0, 1, 2 and the result is 2 + 1 * 256 = 258.
        EXPECT_EQ(tb->GetPixel({x, y}, c), int32_t(p[2] | p[1] << 8 | p[0] << 16));
    }
}

TEST_F(TiledBitmapTest, RewrittenTileStaysInItsSlotWhileItFits) {
    const TTbmLines lines = Noise8(300, 300, 9);
    Make("w.tbm", lines, 8, 4).reset();
    auto tb = Open("w.tbm", false);
    ASSERT_TRUE(tb->LoadTileGlob(1, {0, 0}));
    // StoreBitData refuses a tile that is not decoded, so this call has to come first, as it does
    // again before the second store.
    ASSERT_TRUE(tb->LoadTileBitmap(1));
    const TTile before = tb->MUrovne(1).Rec;
    EXPECT_EQ(before.Compress, tcdZLib);
    // One repeated value compresses to far less than the noise it replaces, so it fits the old
    // slot. DataLen is expected to stay too, so it tells the room of the slot, not the length of
    // the new data.
    std::vector<uint8_t> flat(static_cast<size_t>(tb->SizeOfBitmap()), 7);
    tb->StoreBitData(1, flat.data());
    // Uklid lets go of the loaded path, so the next LoadTileGlob has to fetch the tile record
    // again.
    tb->Uklid();
    ASSERT_TRUE(tb->LoadTileGlob(1, {0, 0}));
    EXPECT_EQ(tb->MUrovne(1).Rec.DataOfset, before.DataOfset);
    EXPECT_EQ(tb->MUrovne(1).Rec.DataLen, before.DataLen);
    const int64_t end = tb->FileSize();
    std::mt19937 rnd(1);
    std::vector<uint8_t> noise(flat.size());
    // Bytes spread over all 256 values give zlib nothing to shrink. The block outgrows its slot
    // and must land at the file end measured just before.
    for (auto& b : noise)
        b = static_cast<uint8_t>(rnd());
    ASSERT_TRUE(tb->LoadTileBitmap(1));
    tb->StoreBitData(1, noise.data());
    tb->Uklid();
    ASSERT_TRUE(tb->LoadTileGlob(1, {0, 0}));
    EXPECT_EQ(tb->MUrovne(1).Rec.DataOfset, end);
    tb.reset();
    TTbmLines changed = lines;
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            changed[static_cast<size_t>(299 - r)][static_cast<size_t>(c)] =
                noise[static_cast<size_t>(r * 256 + c)];
    ExpectPixels(*Open("w.tbm"), changed);
}

TEST_F(TiledBitmapTest, FilesThatAreNoTiledRastersAreRefused) {
    TiledBitmap tb(&own, 4);
    // a.tb and d.tbm hold the same bytes, so their different messages come from the file name
    // alone. c.tbm has 4 + 2044 = 2048 bytes, so there it is not the length that fails.
    const struct {
        std::string Name, Bytes, Message;
    } cases[] = {
        {"a.tb", "TBM1", "OpenFile:soubor neznameho typu"},
        {"b.rgb", "RGB", "OpenFile:soubor neznameho typu"},
        {"c.tbm", "TBMX" + std::string(2044, '\0'), "LFF:neodpovida signatura souboru *.TBM"},
        {"d.tbm", "TBM1", "LFF:neodpovida signatura souboru *.TBM"},
    };
    // One raster object serves all cases, so a refusal must leave it fit for the next OpenFile,
    // and the file unchanged.
    for (const auto& c : cases) {
        Write(c.Name, c.Bytes);
        try {
            tb.OpenFile(Path(c.Name), "", true);
            ADD_FAILURE() << c.Name;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.what(), c.Message) << c.Name;
        }
        EXPECT_EQ(platform::ReadWholeFile(Path(c.Name)), c.Bytes);
    }
    TTbmFileHdr h = test::TbmHeaderOf(1000, 700, 8, 4);
    h.Hdr.H = 3; // not the levels of the image
    test::WriteTbmHeader(Path("e.tbm"), h);
    EXPECT_THROW(tb.OpenFile(Path("e.tbm"), "", true), ETbmError);
    EXPECT_FALSE(tb.IsOpen());
}

TEST_F(TiledBitmapTest, CutFileGivesEmptyTiles) {
    const TTbmLines lines = Noise8(600, 600, 4);
    Make("cut.tbm", lines, 8, 2).reset();
    const std::string bytes = platform::ReadWholeFile(Path("cut.tbm"));
    for (size_t keep : {bytes.size() - 1, bytes.size() / 2, size_t{2100}, size_t{2048}}) {
        Write("t.tbm", bytes.substr(0, keep));
        auto tb = Open("t.tbm");
        TColor c;
        int32_t found = 0;
        // Rows 1 to 593 in steps of 37 are 17, columns 0 to 574 in steps of 41 are 15. Both steps
        // are smaller than the narrowest tile (600 - 512 = 88 pixels), so each finest tile is
        // sampled and a lost one shows.
        for (int32_t y = 1; y <= 600; y += 37)
            for (int32_t x = 0; x < 600; x += 41)
                found += tb->GetPixel({x, y}, c) >= 0;
        EXPECT_LT(found, 17 * 15) << keep;
    }
}

TEST_F(TiledBitmapTest, WalkOutsideTheImageFindsNothing) {
    auto tb = Make("walk.tbm", Noise8(600, 300, 2), 8, 2);
    const T2DTransf id;
    // Column 700 lies in the full square of the last tile column (512 to 767) but past the 600
    // pixels of the image, so the walk must go by the cut size.
    EXPECT_FALSE(tb->Podej({700, 0, 800, 100}, id, tb->HDR().H));
    EXPECT_FALSE(tb->Podej({-50, -50, -1, -1}, id, tb->HDR().H));
    // The whole image: its six finest tiles (3 x 2 of 256, the last column and row cut).
    ASSERT_TRUE(tb->Podej({0, 0, 600, 300}, id, tb->HDR().H));
    // Podej already stands on the first tile, so the count starts at 1 and Dalsi adds the other
    // five.
    int tiles = 1;
    while (tb->Dalsi(tb->HDR().H))
        ++tiles;
    EXPECT_EQ(tiles, 6);
}

TEST_F(TiledBitmapTest, BlackAndWhiteAreFoundOrAdded) {
    TTbmFileHdr h = test::TbmHeaderOf(10, 10, 8, 2);
    for (int i = 0; i < 256; ++i)
        h.Hdr.Palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(100), uint8_t(i), 0};
    h.Hdr.Palette[3] = {1, 1, 1, 0}; // nearest to black
    test::WriteTbmHeader(Path("p256.tbm"), h);
    // With all 256 entries in use there is no room, so the nearest entry serves as black. With 10
    // in use, white is added at 10 and black at 11, and the count becomes 12; entry 3 is then
    // passed over, being only near to black.
    h.Hdr.bmih.biClrUsed = 10;
    test::WriteTbmHeader(Path("p10.tbm"), h);
    auto full = Open("p256.tbm");
    EXPECT_EQ(full->FMapCerna, 3);
    EXPECT_EQ(+full->HDR().bmih.biClrUsed, 256u);
    auto ten = Open("p10.tbm");
    EXPECT_EQ(ten->FMapBila, 10);
    EXPECT_EQ(ten->FMapCerna, 11);
    EXPECT_EQ(ten->GetPalItem(10).Green, 255);
    EXPECT_EQ(ten->GetPalItem(11).Green, 0);
    EXPECT_EQ(+ten->HDR().bmih.biClrUsed, 12u);
}

TEST_F(TiledBitmapTest, StoredKeyBecomesTheGeoreference) {
    Make("k.tbm", Noise8(20, 20, 1), 8, 2).reset();
    {
        // The key list reaches the raster and its file name through the owner, so both are set
        // before the list is made.
        TiledBitmap tb(&own, 4);
        own.Raster = &tb;
        own.Name = Path("k.tbm");
        tb.OpenFile(Path("k.tbm"), "", true);
        TRasTransfList list(&own);
        TRasTransfObj key;
        key.SetName("Posun");
        key.dh.TR = {5000, 2, 0, 6000, 0, -2};
        key.dh.DstTr = {tr_podob, trs_user};
        list.AddFrom(key);
    }
    EXPECT_TRUE(std::filesystem::exists(Path("k.tmwx")));
    auto tb = Open("k.tbm");
    // Index 0 means that the first stored key is in force; without a key file the index is -1 and
    // the header's georeference holds.
    EXPECT_EQ(tb->TrInd(), 0);
    EXPECT_EQ(tb->ToWorld().A10, 5000);
    EXPECT_EQ(tb->DscTr().src, trs_user);
    EXPECT_FALSE(tb->JeTransformace());
}

TEST_F(TiledBitmapTest, StoringIntoAnUndecodedTileIsRefused) {
    auto tb = Make("s.tbm", Noise8(20, 20, 1), 8, 2);
    // One byte is enough, because the call must be refused before it reads a whole tile from the
    // pointer.
    uint8_t b = 0;
    EXPECT_THROW(tb->StoreBitData(0, &b), ETbmError);
    TiledBitmap empty(&own, 3);
    // The constructor settles the ratio itself: 3 gives 4, 1 gives 8 and 40 gives 16.
    EXPECT_EQ(empty.HDR().NRatio, 4);
    EXPECT_EQ(TiledBitmap(&own, 1).HDR().NRatio, 8);
    EXPECT_EQ(TiledBitmap(&own, 40).HDR().NRatio, 16);
    EXPECT_EQ(empty.WriteCompress, tcdZLib);
    EXPECT_THROW(empty.LoadTileBitmap(2), ETbmError);
}

// Three levels of 2 x 2 children over 64 x 64 pixels in tiles of 16.
TEST_F(TiledBitmapTest, TileCoordinatesFollowTheLoadedPath) {
    const std::string name = Path("three.tbm");
    test::WriteTbmHeader(name, test::TbmHeaderOf(64, 64, 8, 2, 16));
    {
        TiledBitmap w(&own, 2);
        own.Raster = &w;
        own.Name = name;
        w.OpenFile(name, "", false);
        test::FillTiles(w, Noise8(64, 64, 4));
    }
    auto tb = Open("three.tbm");
    ASSERT_EQ(tb->HDR().H, 2);
    // Gives the text of the ETbmError, or an empty string when nothing is thrown, so a missing
    // error fails the comparison instead of passing unseen.
    auto message = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ETbmError& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    tb->Uklid();
    EXPECT_EQ(message([&] { tb->TileToGlob(1, {1, 0}); }), "Neexistuje uroven (02).");
    EXPECT_EQ(message([&] { tb->GlobToTile(1, {40, 20}); }), "Neexistuje uroven (01).");
    // The root has only one place, so level 0 answers with no path loaded; level 1 does not.
    EXPECT_EQ(int32_t(tb->TileToGlob(0, {1, 1}).X), 0);
    EXPECT_EQ(tb->GlobToTile(0, {40, 20}).X, 0);

    ASSERT_TRUE(tb->LoadTileGlob(2, {40, 20}));
    ASSERT_EQ(tb->MUrovne(1).GlobCoord.X, 32);
    // TLPoint is packed: the cases hold plain numbers.
    struct Case {
        int32_t level, cx, cy, gx, gy;
    };
    // Level-1 tiles span 32 pixels and level-2 tiles 16. Child (1, 1) of the loaded tile at (32,
    // 0) therefore starts at (32 + 16, 0 + 16) = (48, 16).
    for (const Case& c : {Case{1, 1, 1, 32, 32}, Case{2, 1, 1, 48, 16}, Case{2, 0, 0, 32, 0}}) {
        const TLPoint g = tb->TileToGlob(c.level, {uint8_t(c.cx), uint8_t(c.cy)});
        EXPECT_EQ(int32_t(g.X), c.gx) << c.level;
        EXPECT_EQ(int32_t(g.Y), c.gy) << c.level;
    }
    // The way back is relative to the loaded parent: for (40, 20) on level 2, (40 - 32) / 16 = 0
    // and 20 / 16 = 1.
    for (const Case& c : {Case{1, 1, 0, 40, 20}, Case{2, 0, 1, 40, 20}, Case{2, 1, 1, 63, 31}}) {
        const TBPoint t = tb->GlobToTile(c.level, {c.gx, c.gy});
        EXPECT_EQ(t.X, c.cx) << c.gx << "," << c.gy;
        EXPECT_EQ(t.Y, c.cy) << c.gx << "," << c.gy;
    }
    // Outside the branch of the level-1 tile (32, 0): left of it, right of it, above it.
    for (const TLPoint p : {TLPoint{31, 0}, TLPoint{64, 0}, TLPoint{40, 32}})
        EXPECT_EQ(message([&] { tb->GlobToTile(2, p); }), "GlobToTile: Glob.sour.mimo vetev")
            << p.X << "," << p.Y;

    // Verify from the root walks every tile and stops on the last one.
    tb->Uklid();
    tb->Verify(0);
    EXPECT_EQ(tb->MUrovne(1).GlobCoord.X, 32);
    EXPECT_EQ(tb->MUrovne(2).GlobCoord.X, 48);
    EXPECT_EQ(tb->MUrovne(2).GlobCoord.Y, 48);
    // Below one tile only, skipping a record that is not at its own place.
    ASSERT_TRUE(tb->LoadTileGlob(1, {0, 0}));
    // Child (1, 1) now claims the place (0, 0), so Verify passes it over. Children are walked row
    // by row, so the last one visited is (0, 1), which starts at (0, 16).
    tb->MUrovne(1).SubTilesPtr[TileIndex(1, 1, 2)].Coord = {0, 0};
    tb->Verify(1);
    EXPECT_EQ(tb->MUrovne(1).GlobCoord.X, 0);
    EXPECT_EQ(tb->MUrovne(2).GlobCoord.X, 0);
    EXPECT_EQ(tb->MUrovne(2).GlobCoord.Y, 16);
}

TEST(TiledBitmapCopy, IntersectionCopiedRowByRow) {
    std::vector<uint8_t> src(12);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> dst(16, 0);
    // The rectangles share columns 2 and 3 of rows 1 and 2, as X2 and Y2 are exclusive. These
    // source values 7, 8, 11, 12 land in the target's upper left corner, and the rest of the
    // target is left untouched.
    TiledBitmap::CopyPrunik(src.data(), {0, 0, 4, 3}, dst.data(), {2, 1, 6, 5});
    const std::vector<uint8_t> want = {7, 8, 0, 0, 11, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(dst, want);
    // The first two rectangles only touch the source at an edge, which counts as no intersection.
    for (const TLRect t : {TLRect{4, 0, 8, 3}, TLRect{0, 3, 4, 6}, TLRect{10, 10, 12, 12}}) {
        try {
            TiledBitmap::CopyPrunik(src.data(), {0, 0, 4, 3}, dst.data(), t);
            ADD_FAILURE() << t.X1 << "," << t.Y1;
        } catch (const ETbmError& e) {
            EXPECT_STREQ(e.what(), "CopyPrunik: prunik je prazdny");
        }
    }
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// The 8-bit copy of the outside grid that GDAL makes, tiled through the raster and read back.
class TbmOracle : public TiledBitmapTest {
protected:
    // GTEST_SKIP returns from this method, so with the checks first a skipped test does none of
    // the base set-up.
    void SetUp() override {
        if (std::getenv("TARVO_ORACLE") == nullptr)
            GTEST_SKIP() << "outside checks run under the label oracle";
        if (!test::HaveTool("gdal_translate") || !std::filesystem::exists(test::GridFile()))
            GTEST_SKIP() << "no gdal_translate or no outside grid";
        TiledBitmapTest::SetUp();
    }
};

TEST_F(TbmOracle, EightBitGridTiledAndReopenedGivesEveryPixel) {
    test::RunTool("gdal_translate -q -ot Byte -scale -b 1 '" + test::GridFile() + "' '" + Path("grid8.tif") +
                  "' 2>&1");
    TTifObj t;
    t.OpenRas(Path("grid8.tif"));
    TTbmLines lines;
    // A line from the TIFF reader may be longer than the picture, so it is cut to the 241 pixels.
    for (const auto& l : test::ReadLines(t))
        lines.emplace_back(l.begin(), l.begin() + 241);
    ASSERT_EQ(lines.size(), 152u);
    auto tb = Make("grid8.tbm", lines, 8, 4);
    EXPECT_EQ(tb->HDR().H, 0);
    ExpectPixels(*tb, lines);
}

} // namespace
} // namespace tarvo
