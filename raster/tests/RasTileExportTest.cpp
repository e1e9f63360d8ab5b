/*
 * Tests the ways out of a TiledBitmap: pixel rectangles, line streams, TIFF, CIT and BMP files,
 * another tiled raster, fence filling and packing. Make builds an 8-bit file with a given
 * georeference and leaves it open for writing in the fixture; the tests export or change it and
 * read the result back through Pixels or the reader of the file format. Test images list their
 * rows from the top while the rectangle calls count from the bottom, so row indexes are often
 * turned over, as in 29 - y for 30 rows.
 */
#include "raster/RasTile_Bitmap.h"

#include "display/DgElem.h"
#include "foundation/DContexts.h"
#include "platform/Files.h"
#include "raster/RasBmpA.h"
#include "raster/RasHdrA.h"
#include "raster/RasIRASA.h"
#include "raster/RasTiffa.h"
#include "raster/TraRast.h"
#include "raster/tests/FakeRasterOwner.h"
#include "raster/tests/RasterTestDir.h"
#include "raster/tests/TbmBuilder.h"
#include "raster/tests/TiffBuilder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::TTbmLines;

// Grey lines (top row first) of W x H pixels.
TTbmLines GreyLines(int32_t W, int32_t H) {
    TTbmLines lines(static_cast<size_t>(H), std::vector<uint8_t>(static_cast<size_t>(W)));
    // The sum wraps at 256: row 10, column 20 gives 140 + 130 = 270, stored as 14. Neighbours
    // differ by 7 across and 13 down, so a shift by one pixel shows.
    for (int32_t r = 0; r < H; ++r)
        for (int32_t c = 0; c < W; ++c)
            lines[size_t(r)][size_t(c)] = uint8_t(c * 7 + r * 13);
    return lines;
}

// 8-bit tiled rasters written by the tests, reopened for reading and writing.
class TiledExportTest : public test::TRasterDirTest {
protected:
    void TearDown() override {
        // The raster goes first, while the program state and the test directory are still in
        // place.
        raster.reset();
        ResetProgramState();
        TRasterDirTest::TearDown();
    }
    TiledBitmap& Make(const std::string& name, const TTbmLines& lines, const T2DTransf& key, int32_t T = 16) {
        // The returned reference is to the fixture's raster, so it ends with the next Make or
        // reset. The owner's Name is not set here; a test that works with the key file sets it
        // itself.
        TTbmFileHdr h = test::TbmHeaderOf(int32_t(lines[0].size()), int32_t(lines.size()), 8, 2, T);
        std::memcpy(h.Hdr.BitmapToWorld, &key, sizeof key);
        // A grey ramp makes each pixel value its own colour, so indexes and colours can be
        // compared directly.
        for (int i = 0; i < 256; ++i)
            h.Hdr.Palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
        test::WriteTbmHeader(Path(name), h);
        raster = std::make_unique<TiledBitmap>(&own, 2);
        own.Raster = raster.get();
        raster->OpenFile(Path(name), "", false);
        test::FillTiles(*raster, lines);
        return *raster;
    }
    // The raster's finest pixels, top row first.
    TTbmLines Pixels(TiledBitmap& tb) {
        const int32_t w = tb.TbmWidth(), h = tb.TbmHeight();
        std::vector<uint8_t> bits(size_t(w) * size_t(h));
        tb.GetRectToBits({0, 0, w, h}, bits.data(), -1);
        TTbmLines lines;
        // GetRectToBits puts the bottom row first, so the rows are taken from the last to the
        // first.
        for (int32_t y = h - 1; y >= 0; --y)
            lines.emplace_back(bits.begin() + ptrdiff_t(y) * w, bits.begin() + ptrdiff_t(y + 1) * w);
        return lines;
    }

    test::TFakeRasterOwner own;
    std::unique_ptr<TiledBitmap> raster;
};

const T2DTransf PixelKey{0, 1, 0, 0, 0, 1};                    // world = column, row from the top
const T2DTransf NorthUpKey{930000, 0, 2000, 908000, -2000, 0}; // the outside grid's own

TEST_F(TiledExportTest, RectanglesAcrossTilesLevelsAndTheImageEdge) {
    TiledBitmap& tb = Make("r.tbm", GreyLines(40, 30), PixelKey);
    const TTbmLines lines = GreyLines(40, 30);
    // Rows from the bottom, across four tiles and past the image's right edge.
    std::vector<uint8_t> bits(size_t(30 * 10));
    tb.GetRectToBits({12, 10, 42, 20}, bits.data(), -1);
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            const int32_t c = 12 + x, rowTop = 29 - (10 + y);
            const uint8_t want = c < 40 ? lines[size_t(rowTop)][size_t(c)] : tb.BGRI();
            ASSERT_EQ(bits[size_t(y * 30 + x)], want) << x << "," << y;
        }
    // The level above holds every second pixel.
    tb.LoadTile(0, {0, 0});
    // The coarser levels are made here from the finest one, below the root loaded just before;
    // without this step the next read would not have them to rely on.
    tb.Generalize(0);
    std::vector<uint8_t> coarse(20 * 15);
    tb.GetRectToBits({0, 0, 20, 15}, coarse.data(), tb.HDR().H - 1);
    EXPECT_EQ(coarse[0], lines[29][0]);
    EXPECT_EQ(coarse[size_t(14 * 20 + 19)], lines[1][38]);

    std::vector<uint8_t> patch(size_t(6 * 4), 200);
    // The patch lies over the corner (16, 16) where four tiles meet, so the write is split among
    // them. The pixel just left of it, at column 13, must stay as it was.
    tb.PutRectFromBits({14, 14, 20, 18}, patch.data());
    std::vector<uint8_t> back(patch.size());
    tb.GetRectToBits({14, 14, 20, 18}, back.data(), -1);
    EXPECT_EQ(back, patch);
    std::vector<uint8_t> beside(1);
    tb.GetRectToBits({13, 14, 14, 15}, beside.data(), -1);
    EXPECT_EQ(beside[0], lines[size_t(29 - 14)][13]);
}

TEST_F(TiledExportTest, LineStreamTopDownAndBottomUpInBlocksOfTheCache) {
    TiledBitmap& tb = Make("r.tbm", GreyLines(40, 70), PixelKey, 16);
    const TTbmLines lines = GreyLines(40, 70);
    // The third argument gives the direction: -1 starts with the top row, 1 with the bottom row of
    // the rectangle. The 70 rows cross five rows of 16-pixel tiles, and the call after the last
    // row gives null.
    tb.StartExportLines({0, 0, 40, 70}, -1, -1, false);
    for (int32_t r = 0; r < 70; ++r) {
        const uint8_t* l = tb.GetNextELine();
        ASSERT_NE(l, nullptr) << r;
        ASSERT_EQ(std::vector<uint8_t>(l, l + 40), lines[size_t(r)]) << r;
    }
    EXPECT_EQ(tb.GetNextELine(), nullptr);
    tb.StartExportLines({5, 3, 25, 40}, -1, 1, false);
    const uint8_t* first = tb.GetNextELine();
    EXPECT_EQ(std::vector<uint8_t>(first, first + 20),
              std::vector<uint8_t>(lines[66].begin() + 5, lines[66].begin() + 25));
}

TEST_F(TiledExportTest, TiffOfTheNorthUpGridKeepsPixelsSizeAndKey) {
    const TTbmLines lines = GreyLines(41, 22);
    TiledBitmap& tb = Make("g.tbm", lines, NorthUpKey);
    // The raster already lies north-up, so resampling must find the same grid and both files must
    // equal the source pixel for pixel.
    for (bool resample : {false, true}) {
        SCOPED_TRACE(resample);
        const std::string out = Path(resample ? "resampled.tif" : "plain.tif");
        tb.SaveAsTiff(out, tcLZW, resample);
        TTifObj t;
        t.OpenRas(out);
        EXPECT_EQ(t.FCompression, tcLZW) << "the compression asked for";
        EXPECT_EQ(t.Width(), 41);
        EXPECT_EQ(t.Height(), 22);
        EXPECT_EQ(test::ReadLines(t).size(), 22u);
        // ReadLines has already gone through t, so the comparison line by line starts with a fresh
        // reader.
        TTifObj again;
        again.OpenRas(out);
        std::vector<uint8_t> line(size_t(again.ScanLineSize()));
        for (int32_t r = 0; r < 22; ++r) {
            ASSERT_TRUE(again.GetNextLine(line.data()));
            ASSERT_EQ(std::vector<uint8_t>(line.begin(), line.begin() + 41), lines[size_t(r)]) << r;
        }
        T2DTransf key;
        ASSERT_TRUE(ReadWorldFileKey(platform::SideFileName(out, ".TFW"), key));
        // The arrays compare plain copies of the six values. They must come back from the world
        // file exactly, with no tolerance.
        EXPECT_EQ((std::array{key.A10, key.A11, key.A12, key.A20, key.A21, key.A22}),
                  (std::array{NorthUpKey.A10, NorthUpKey.A11, NorthUpKey.A12, NorthUpKey.A20, NorthUpKey.A21,
                              NorthUpKey.A22}));
    }
}

TEST_F(TiledExportTest, AnExportWhoseWritesFailLeavesTheFormerFile) {
    TiledBitmap& tb = Make("g.tbm", GreyLines(200, 150), NorthUpKey);
    Write("old.tif", "the former export");
    {
        // A disk that takes no more than 4 KiB of a file: the system refuses the rest of the writes.
        struct TFileSizeLimit {
            rlimit Old{};
            explicit TFileSizeLimit(rlim_t bytes) {
                getrlimit(RLIMIT_FSIZE, &Old);
                // A write past the limit raises SIGXFSZ, which by default ends the process.
                // Ignored, it lets the write fail with an error that the export can report, so
                // this comes before the limit is set.
                std::signal(SIGXFSZ, SIG_IGN);
                // Only the soft limit is lowered. The hard limit stays, as an ordinary process
                // could not raise it again in the destructor.
                const rlimit l{bytes, Old.rlim_max};
                setrlimit(RLIMIT_FSIZE, &l);
            }
            ~TFileSizeLimit() {
                // The limit holds for the whole process, so it is lifted at the end of the block
                // even if a check fails, and before the signal gets its default action back.
                setrlimit(RLIMIT_FSIZE, &Old);
                std::signal(SIGXFSZ, SIG_DFL);
            }
        } full(4096);
        for (const uint8_t compression : {uint8_t(tcNone), uint8_t(tcLZW)})
            EXPECT_THROW(tb.SaveAsTiff(Path("old.tif"), compression, false), std::exception)
                << int(compression);
    }
    EXPECT_EQ(test::ReadTestFile(Path("old.tif")), "the former export");
    EXPECT_FALSE(std::filesystem::exists(Path("old.tfw")));
    // No temporary file may stay behind either: besides old.tif the directory may hold only .tbm
    // files.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().extension(), e.path().filename() == "old.tif" ? ".tif" : ".tbm") << e.path();
}

TEST_F(TiledExportTest, CitOnlyOfALineDrawing) {
    TiledBitmap& grey = Make("g.tbm", GreyLines(20, 10), NorthUpKey);
    try {
        grey.SaveAsCit(Path("g.cit"), false);
        ADD_FAILURE();
    } catch (const ETbmError& e) {
        EXPECT_STREQ(e.what(), "Není to černobílý rastr");
    }
    EXPECT_FALSE(std::filesystem::exists(Path("g.cit")));

    TTbmLines bw(30, std::vector<uint8_t>(45));
    for (int32_t r = 0; r < 30; ++r)
        for (int32_t c = 0; c < 45; ++c)
            bw[size_t(r)][size_t(c)] = uint8_t((r * 3 + c) % 5 == 0);
    // A 1-bit header, which Make cannot write. The lines still give one byte per pixel, 0 or 1.
    TTbmFileHdr h = test::TbmHeaderOf(45, 30, 1, 2, 16);
    std::memcpy(h.Hdr.BitmapToWorld, &NorthUpKey, sizeof NorthUpKey);
    test::WriteTbmHeader(Path("bw.tbm"), h);
    // This ends the first raster, so the reference grey must not be used from here on.
    raster = std::make_unique<TiledBitmap>(&own, 2);
    own.Raster = raster.get();
    raster->OpenFile(Path("bw.tbm"), "", false);
    test::FillTiles(*raster, bw);
    raster->SaveAsCit(Path("bw.cit"), true);
    TImportCIT cit;
    cit.OpenRas(Path("bw.cit"));
    EXPECT_EQ(cit.Width(), 45);
    EXPECT_EQ(cit.Height(), 30);
    std::vector<uint8_t> line(size_t(cit.ScanLineSize()));
    for (int32_t r = 0; r < 30; ++r) {
        ASSERT_TRUE(cit.GetNextLine(line.data())) << r;
        // Eight pixels share a byte with the leftmost in the highest bit: column 10 is bit 7 - 2 =
        // 5 of byte 1.
        for (int32_t c = 0; c < 45; ++c)
            ASSERT_EQ((line[size_t(c / 8)] >> (7 - c % 8)) & 1, bw[size_t(r)][size_t(c)]) << r << "," << c;
    }
    T2DTransf key;
    ASSERT_TRUE(ReadWorldFileKey(Path("bw.tfw"), key));
    EXPECT_DOUBLE_EQ(key.A10, NorthUpKey.A10);
}

TEST_F(TiledExportTest, ResampledGridOfARotatedRasterCoversIt) {
    // Turned by 90 degrees against north-up: the grid is the raster transposed.
    TiledBitmap& tb = Make("t.tbm", GreyLines(30, 12), PixelKey);
    T2DTransf toWorld, toGrid;
    TLRect limits;
    // Fills all three arguments. The 30 x 12 raster must give a grid of 12 x 30 whose origin falls
    // on the X1, Y2 corner of the raster's box in the world.
    tb.AnalyzeTran(toWorld, toGrid, limits);
    EXPECT_EQ((std::array{limits.X1, limits.Y1, limits.X2, limits.Y2}), (std::array{0, 0, 12, 30}));
    const TDPoint corner = TransformDP(toWorld, {0, 0});
    const TDRect box = TransformDRect(tb.ToWorld(), {0, 0, 30, 12});
    EXPECT_NEAR(corner.X, box.X1, 1e-9);
    EXPECT_NEAR(corner.Y, box.Y2, 1e-9);
}

// A fence of straight sides through world points (here the raster's column and row from the top).
std::unique_ptr<TGdsComplexElem> Fence(const std::vector<TDPoint>& points) {
    auto f = std::make_unique<TGdsComplexElem>(1);
    f->InitElFence(fs_Polygon);
    for (const TDPoint& p : points)
        f->ED()->AddDVert(p, geo_Line);
    // The first point is added once more to close the outline, so the list must not be empty. The
    // complete flag is set after that and before CheckActiveFence, so the check sees a finished
    // fence.
    f->ED()->AddDVert(points.front(), geo_Line);
    f->SetStat(f->Stat() | fs_Complete);
    f->CheckActiveFence();
    return f;
}

TEST_F(TiledExportTest, FenceFillsInsideOrOutside) {
    const TTbmLines lines = GreyLines(40, 30);
    TiledBitmap& tb = Make("f.tbm", lines, PixelKey);
    auto away = Fence({{100, 100}, {120, 100}, {120, 120}});
    ASSERT_TRUE(away->ActiveFence());
    // This triangle lies wholly off the raster: filling its inside changes nothing, and filling
    // its outside at the end of the test covers all 40 x 30 pixels.
    tb.FillFence(*away, true, 250);
    EXPECT_EQ(Pixels(tb), lines);
    // Rows 5 to 14 from the top cross the square's sides at columns 10 and 20.
    auto square = Fence({{10, 5}, {20, 5}, {20, 15}, {10, 15}});
    tb.FillFence(*square, true, 250);
    TTbmLines want = lines;
    for (int32_t r = 0; r < 30; ++r)
        for (int32_t c = 0; c < 40; ++c)
            if (r >= 5 && r < 15 && c >= 10 && c < 20)
                want[size_t(r)][size_t(c)] = 250;
    EXPECT_EQ(Pixels(tb), want);
    // The previews follow.
    std::vector<uint8_t> coarse(20 * 15);
    tb.GetRectToBits({0, 0, 20, 15}, coarse.data(), tb.HDR().H - 1);
    EXPECT_EQ(coarse[size_t((15 - 1 - 10 / 2) * 20 + 6)], 250);

    tb.FillFence(*away, false, 3);
    EXPECT_EQ(Pixels(tb), TTbmLines(30, std::vector<uint8_t>(40, 3)));
}

TEST_F(TiledExportTest, PackDropsDeadSpaceKeepsPixelsAndTheFormerFile) {
    // Tiles and previews written twice, the second time larger: the first blocks stay behind.
    auto noise = [](int32_t values) {
        TTbmLines l(40, std::vector<uint8_t>(50));
        // The seed starts anew in each call, so equal arguments give equal images. The shift drops
        // the low bits, which repeat soonest in a generator of this kind.
        uint32_t seed = 1;
        for (auto& line : l)
            for (uint8_t& b : line)
                b = uint8_t(((seed = seed * 1103515245 + 12345) >> 16) % values);
        return l;
    };
    auto fill = [&](const TTbmLines& l) {
        test::FillTiles(*raster, l);
        raster->LoadTile(0, {0, 0});
        raster->Generalize(0);
        raster->Uklid();
    };
    Make("p.tbm", noise(4), PixelKey);
    fill(noise(4));
    const TTbmLines pixels = noise(256);
    fill(pixels);
    // Without the flush the size on disk could still lack buffered data, and both size checks
    // compare with it.
    raster->FlushFile();
    const auto before = std::filesystem::file_size(Path("p.tbm"));
    // Pack leaves the shorter file under the old name, the former one with a ~ in front and no _
    // file, and the raster stays open for the next reads.
    raster->Pack();
    EXPECT_LT(std::filesystem::file_size(Path("p.tbm")), before);
    EXPECT_EQ(std::filesystem::file_size(Path("~p.tbm")), before);
    EXPECT_FALSE(std::filesystem::exists(Path("_p.tbm")));
    EXPECT_EQ(Pixels(*raster), pixels);
    EXPECT_EQ(raster->HDR().bmih.biXPelsPerMeter, 0);
    TiledBitmap reopened(nullptr, 2);
    // The packed raster is closed before the second one opens the file, so the pixels come from
    // the disk. The second one has no owner and must work without it.
    raster.reset();
    reopened.OpenFile(Path("p.tbm"), "", true);
    EXPECT_EQ(Pixels(reopened), pixels);
}

TEST_F(TiledExportTest, APackedRasterWithAStoredKeyLandsWhereItWas) {
    // The header says one place, the stored key another; the user has shifted the raster on top.
    own.Name = Path("k.tbm");
    Make("k.tbm", GreyLines(40, 30), PixelKey);
    {
        // The list works through the owner, which Make has just pointed to the open raster. It
        // stores NorthUpKey, while the header still holds PixelKey.
        TRasTransfList list(&own);
        list.LoadFromFile();
        list.SetTr0(NorthUpKey, {tr_podob, trs_user});
        list.SaveStat3();
        list.SaveToFile();
    }
    raster.reset();
    raster = std::make_unique<TiledBitmap>(&own, 2);
    own.Raster = raster.get();
    raster->OpenFile(Path("k.tbm"), "", false);
    ASSERT_EQ(raster->TrInd(), 0);
    raster->SetFPosRot(T2DTransfShift(15, -25), {});
    // The placement to keep is the stored key with the shift on top, so it equals neither key
    // alone.
    const T2DTransf placed = raster->ToWorld();
    // Compares bit for bit, so a key that was only computed again to nearly the same value would
    // fail.
    auto same = [](const T2DTransf& a, const T2DTransf& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    ASSERT_FALSE(same(placed, NorthUpKey));

    raster->Pack();
    EXPECT_TRUE(same(raster->ToWorld(), placed));
    raster.reset();
    TiledBitmap reopened(&own, 2);
    own.Raster = &reopened;
    reopened.OpenFile(Path("k.tbm"), "", true);
    EXPECT_TRUE(same(reopened.ToWorld(), placed));
    // Index -1 means the placement now comes from the header: Pack has written it there, and the
    // stored key no longer applies on top.
    EXPECT_EQ(reopened.TrInd(), -1);
    // The stored key is kept, and packing again leaves the key file as it is.
    TRasTransfList list(&own);
    ASSERT_TRUE(list.LoadFromFile());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_TRUE(same(list.GetTrI(0).dh.TR, NorthUpKey));
    EXPECT_TRUE(same(list.Hdr.TR0, placed));
    const std::string keyBytes = platform::ReadWholeFile(Path("k.tmwx"));
    // Ends the read-only use, so the same object can open the file again for writing and pack it a
    // second time.
    reopened.UklidEx();
    reopened.OpenFile(Path("k.tbm"), "", false);
    reopened.Pack();
    EXPECT_TRUE(same(reopened.ToWorld(), placed));
    EXPECT_EQ(platform::ReadWholeFile(Path("k.tmwx")), keyBytes);
    // The raster reopened is local and ends with this test, while the owner lives on in the
    // fixture and must not keep its address.
    own.Raster = nullptr;
}

TEST_F(TiledExportTest, ParametersAreSetOnlyUntilComputed) {
    TiledBitmap tb(nullptr, 3);
    // Allowed here because ComputeParameters has not run yet; the same call after it must throw.
    // The ratio 3 given above becomes 4.
    tb.SetParam(1000, 300, 24, 0);
    EXPECT_EQ(tb.HDR().H, tb.DejHloubku(1000, 300));
    EXPECT_TRUE(tb.HDRModified);
    tb.ComputeParameters();
    EXPECT_EQ(tb.HDR().NRatio, 4);
    EXPECT_EQ(tb.PixBytes(), 3);
    EXPECT_EQ(tb.SizeOfBitmap(), 256 * 256 * 3);
    // The inner handler checks the message and throws again, so the outer check still sees the
    // type, and a call that throws nothing fails.
    EXPECT_THROW(
        {
            try {
                tb.SetParam(1, 1, 8, 0);
            } catch (const ETbmError& e) {
                EXPECT_STREQ(e.what(), "SetParam:neni povoleno");
                throw;
            }
        },
        ETbmError);
}

TEST_F(TiledExportTest, BitmapFileOfTheRasterReadsBackWithItsColours) {
    const TTbmLines lines = GreyLines(40, 30);
    TiledBitmap& tb = Make("b.tbm", lines, PixelKey);
    // Raster pixels onto bitmap pixels one to one, with the half-pixel shift that puts a raster pixel's
    // centre on the bitmap pixel it covers (as the drawing into tiles does).
    tb.SaveToBMP(Path("b.bmp"), -1, platform::clWhite, T2DTransf{-0.5, 1, 0, 0.5, 0, 1}, 40, 30);
    TImportBmp b;
    b.OpenRas(Path("b.bmp"));
    ASSERT_EQ(b.Width(), 40);
    ASSERT_TRUE(b.LoadFBits());
    // With the grey palette the three colour bytes are equal, so the lowest byte alone gives the
    // pixel value.
    for (int32_t r = 0; r < 30; ++r)
        for (int32_t c = 0; c < 40; ++c)
            ASSERT_EQ(b.GetRGB(c, r) & 0xFF, lines[size_t(r)][size_t(c)]) << c << "," << r;
}

TEST_F(TiledExportTest, ExportIntoAnotherTiledRasterOfTheSameGrid) {
    const TTbmLines lines = GreyLines(40, 30);
    TiledBitmap& src = Make("s.tbm", lines, PixelKey);
    TiledBitmap target(nullptr, 2);
    TTbmFileHdr h = test::TbmHeaderOf(40, 30, 8, 2, 16);
    std::memcpy(h.Hdr.BitmapToWorld, &PixelKey, sizeof PixelKey);
    // With the same palette, size and georeference on both sides, pixel values can be compared
    // directly after the export.
    h.Hdr.Palette = src.HDR().Palette;
    test::WriteTbmHeader(Path("t.tbm"), h);
    target.OpenFile(Path("t.tbm"), "", false);
    src.ExportToTiledBitmap(target, -1, platform::clWhite);
    EXPECT_EQ(Pixels(target), lines);
}

} // namespace
} // namespace tarvo
