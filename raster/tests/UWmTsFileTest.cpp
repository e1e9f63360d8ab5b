#include "raster/UWmTsFile.h"

#include "raster/RastrObjA.h"

#include "FakeRasterOwner.h"
#include "ImageBuilders.h"
#include "RasterTestDir.h"
#include "WmsHarness.h"
#include "WmtsFixtures.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tarvo {
namespace {

// The canvas of a view whose top-left pixel shows the server's point (E, N) at P metres a pixel, with
// the scale that makes a level of P metres a pixel the view's own.
TWmtsViewGeom ViewAt(double E, double N, double P, int32_t W, int32_t H) {
    return {0.00028 / P, {-N, 0, P, -E, -P, 0}, {0, 0, W, H}, 96};
}

// Four flat quadrants of red, green, blue and grey, red first.
std::vector<uint8_t> Quadrants(int size) {
    std::vector<uint8_t> rgb(size_t(size) * size * 3);
    const uint8_t colours[4][3] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}, {120, 120, 120}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            std::copy_n(colours[(y >= size / 2) * 2 + (x >= size / 2)], 3, &rgb[(size_t(y) * size + x) * 3]);
    return rgb;
}

// Blue, green, red of the pixel (x, y from the top) of a bitmap the raster made, rows from the bottom.
std::array<uint8_t, 3> PixelOf(const TDibBitmap& b, int x, int y) {
    const size_t line = (size_t(b.Width) * 3 + 3) / 4 * 4;
    const uint8_t* p = b.Bits.data() + size_t(b.Height - 1 - y) * line + size_t(x) * 3;
    return {p[0], p[1], p[2]};
}

class UWmTsFile : public test::TRasterDirTest {
protected:
    // The tests' document activated with the layer's cache in the test folder, its tiles asked of the
    // harness's "/wmts".
    std::unique_ptr<TWmTsData> Layer(const std::string& format = "image/jpeg") {
        auto wmts = std::make_unique<TWmTsData>(&owner, server.Url() + "/wmts");
        wmts->SetXmlCapabilities(test::WmtsCaps("", "", 0, format));
        EXPECT_TRUE(wmts->GetJtskCRS(dir));
        return wmts;
    }
    std::vector<std::string> TileRequests() {
        std::vector<std::string> r;
        for (const std::string& q : server.Requests())
            if (q.find("REQUEST=GetTile") != std::string::npos)
                r.push_back(q);
        return r;
    }

    test::TFakeRasterOwner owner;
    test::TWmsHarness server;
};

TEST_F(UWmTsFile, TheViewGivesItsLevelAndTheTilesOfItsCornersWithinTheLimits) {
    auto wmts = Layer();
    // Level 1: 500 m a pixel, tiles of 128 km, columns 1..4 and rows 0..4.
    struct Case {
        double E, N;
        int32_t W, H;
        TTileLim range;
    };
    const Case cases[] = {
        {-925000 + 130000, -920000 - 10000, 300, 200, {1, 0, 2, 0}},
        // The top-left corner left of the limits' first column, its row inside: both from the limits.
        {-925000 + 10000, -920000 - 200000, 300, 200, {1, 0, 1, 2}},
        // The bottom-right corner below the matrix: the limits' last column and row.
        {-925000 + 300000, -920000 - 300000, 100, 4000, {2, 2, 4, 4}},
    };
    for (const Case& k : cases) {
        TWmtsDrawParam par;
        ASSERT_TRUE(wmts->GetOptUroven(ViewAt(k.E, k.N, 500, k.W, k.H), par));
        EXPECT_EQ(par.Z, 1);
        EXPECT_EQ(par.kpix, 1);
        EXPECT_EQ(std::vector<int32_t>({par.rCR.Left, par.rCR.Top, par.rCR.Right, par.rCR.Bottom}),
                  std::vector<int32_t>({k.range.Left, k.range.Top, k.range.Right, k.range.Bottom}))
            << k.E << " " << k.N;
    }
    TWmtsDrawParam par;
    EXPECT_FALSE(wmts->GetOptUroven(static_cast<const TGDView*>(nullptr), par));
    EXPECT_EQ(par.Z, -1);
}

TEST_F(UWmTsFile, TilesAreDrawnInPlaceAndReusedFromTheCacheFor179Days) {
    const std::string jpeg = test::BuildJpeg(256, 256, 3, JCS_RGB, Quadrants(256));
    server.SetAnswer("/wmts", {200, jpeg, "image/jpeg"});
    auto wmts = Layer();
    // Tile (1, 1, 0): the view's right and bottom edges touch the next tiles.
    const TWmtsViewGeom view = ViewAt(-925000 + 128000, -920000, 500, 256, 256);
    TWmtsDrawParam par;
    ASSERT_TRUE(wmts->GetOptUroven(view, par));
    ASSERT_EQ(par.rCR.Right - par.rCR.Left + 1, 2);
    ASSERT_EQ(par.rCR.Bottom - par.rCR.Top + 1, 2);
    TDibBitmap target;
    target.Width = target.Height = 256;
    wmts->DejRastr(target, nullptr, par, InvertTransf(view.CanToWorld), platform::clWhite);
    ASSERT_EQ(target.Bpp, 24);
    // The first drawing is white: it asked for the four tiles, which come afterwards, each stored and
    // asking the layer for a redraw.
    EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=4 Disk=0  Web=4 Err=0");
    EXPECT_EQ(PixelOf(target, 10, 10), (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(wmts->WFile->PendingTiles(), 4u);
    ASSERT_TRUE(test::DeliverAnswers());
    EXPECT_EQ(wmts->WFile->PendingTiles(), 0u);
    EXPECT_EQ(owner.Answers, 4);
    ASSERT_EQ(TileRequests().size(), 4u);
    EXPECT_NE(std::find(owner.Status.begin(), owner.Status.end(), "OK web"), owner.Status.end());
    wmts->DejRastr(target, nullptr, par, InvertTransf(view.CanToWorld), platform::clWhite);
    const std::vector<std::string> asked = TileRequests(); // in the order the transfers reached the server
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const std::string& q) {
        return q.find("TILEMATRIXSET=jtsk:epsg:5514&TILEMATRIX=1&TILEROW=0&TILECOL=1&FORMAT=image/jpeg") !=
               std::string::npos;
    }));
    EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=4 Disk=4  Web=0 Err=0");
    EXPECT_EQ(TileRequests().size(), 4u);
    // The view shows the tile's decoded pixels where the server's picture has them, pixel for pixel.
    TWmtsTile tile;
    ASSERT_EQ(DecodeWmtsTile(rext_JPG, jpeg, tile), 2);
    ASSERT_EQ(tile.Components, 3);
    EXPECT_EQ(
        test::MisplacedPixels([&](int32_t x, int32_t y) { return PixelOf(target, x, y); }, tile, 256, 256, 0),
        0);
    EXPECT_GT(
        test::MisplacedPixels([&](int32_t x, int32_t y) { return PixelOf(target, x, y); }, tile, 256, 248, 8),
        1000)
        << "a shift shows";

    // Again, and with today 179 days on: all from the disk.
    for (const int32_t days : {0, 179}) {
        wmts->WFile->FDateOpen += days;
        ASSERT_TRUE(wmts->WFile->LoadTiles(par));
        EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=4 Disk=4  Web=0 Err=0") << days;
        EXPECT_EQ(TileRequests().size(), 4u);
        wmts->WFile->FDateOpen -= days;
    }
    // Taken from the disk, the tile is decoded into its cell pixel for pixel as the server's answer.
    TRasObjM& mosaic = *wmts->WFile->RasM().ImpTif;
    for (int y = 0; y < 256; ++y)
        ASSERT_TRUE(std::equal(tile.Rows.begin() + y * 768, tile.Rows.begin() + (y + 1) * 768,
                               mosaic.GetScanLine(256 + y) + 256 * 3))
            << y;
    // 180 days on every tile is drawn as it is held, fetched again and stored with the new day in its
    // old place.
    const auto dataSize = std::filesystem::file_size(Path("grid.wmtT"));
    wmts->WFile->FDateOpen += 180;
    ASSERT_TRUE(wmts->WFile->LoadTiles(par));
    EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=4 Disk=4  Web=4 Err=0");
    ASSERT_TRUE(test::DeliverAnswers());
    EXPECT_EQ(TileRequests().size(), 8u);
    EXPECT_EQ(std::filesystem::file_size(Path("grid.wmtT")), dataSize);
    int64_t slot = 0;
    ASSERT_EQ(wmts->Cash.TileColRowToTransf({1, 1, 0}, slot), 0);
    TWmtsDataRecHdr hdr;
    std::string bytes;
    ASSERT_TRUE(wmts->Cash.LoadTileData(hdr, bytes, slot));
    EXPECT_EQ(hdr.Date, wmts->WFile->FDateOpen);
    EXPECT_EQ(bytes, jpeg);

    // A stored tile that is no picture shows white and counts as an error.
    ASSERT_EQ(wmts->Cash.TileColRowToTransf({1, 2, 1}, slot), 0);
    wmts->Cash.SaveTileData({1, 2, 1}, std::string("\xFF\xD8 no picture"), slot);
    ASSERT_TRUE(wmts->WFile->LoadTiles(par));
    EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=4 Disk=3  Web=0 Err=1");
    EXPECT_EQ(owner.Status[owner.Status.size() - 2], "Vadny JPEG");
    const uint8_t* cell = wmts->WFile->RasM().ImpTif->GetScanLine(256 + 100) + 256 * 3;
    EXPECT_EQ(std::count(cell, cell + 256 * 3, 255), 256 * 3);
}

TEST_F(UWmTsFile, AnswersThatAreNoTileAreTriedThreeTimesAndCountAsErrors) {
    const std::string exception = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ExceptionReport><Exception "
                                  "exceptionCode=\"TileOutOfRange\">"
                                  "no such tile here, and a text long enough to pass the first 127 "
                                  "characters</Exception></ExceptionReport>";
    struct Case {
        std::string body;
        std::string status;
    };
    const Case cases[] = {{exception, exception.substr(0, 127)}, {"not a picture", "Vadny JPEG"}};
    for (const Case& k : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        owner.Status.clear();
        const size_t before = TileRequests().size();
        server.SetAnswer("/wmts", {200, k.body, "text/plain"});
        auto wmts = Layer();
        const TWmtsDrawParam par{1, {2, 3, 2, 3}, 1};
        ASSERT_TRUE(wmts->WFile->LoadTiles(par));
        EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=1 Disk=0  Web=1 Err=0");
        ASSERT_TRUE(test::DeliverAnswers());
        EXPECT_EQ(TileRequests().size() - before, 3u);
        EXPECT_EQ(owner.Status.back(), k.status);
        EXPECT_EQ(std::count(owner.Status.begin(), owner.Status.end(), k.status), 3);
        EXPECT_EQ(owner.Answers, 0);
        int64_t slot = 0, at = -1;
        ASSERT_EQ(wmts->Cash.TileColRowToTransf({1, 2, 3}, slot), 0);
        ASSERT_TRUE(wmts->Cash.ReadDsc(at, slot));
        EXPECT_EQ(at, 0) << "nothing stored";
        // The cell shows white.
        const uint8_t* cell = wmts->WFile->RasM().ImpTif->GetScanLine(100);
        EXPECT_EQ(std::count(cell, cell + 256 * 3, 255), 256 * 3);
    }
}

TEST_F(UWmTsFile, ADrawingShowsWhatTheCacheHoldsAndNeverWaitsForTheServer) {
    // A server that takes connections and never answers, and 4 of the 16 tiles of the range in the cache.
    test::THungServer hung;
    TWmTsData wmts(&owner, hung.Url() + "/wmts");
    wmts.SetXmlCapabilities(test::WmtsCaps());
    ASSERT_TRUE(wmts.GetJtskCRS(dir));
    const std::string jpeg = test::BuildJpeg(256, 256, 3, JCS_RGB, Quadrants(256));
    for (const int32_t col : {1, 2})
        for (const int32_t row : {0, 1}) {
            int64_t slot = 0;
            ASSERT_EQ(wmts.Cash.TileColRowToTransf({1, col, row}, slot), 0);
            ASSERT_TRUE(wmts.Cash.SaveTileData({1, col, row}, jpeg, slot));
        }
    const int first = 0, second = 0; // two views that ask
    const TWmtsDrawParam par{1, {1, 0, 4, 3}, 1};
    ASSERT_TRUE(wmts.WFile->LoadTiles(par, &first));
    EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=16 Disk=4  Web=12 Err=0");
    EXPECT_EQ(wmts.WFile->PendingTiles(), 12u);
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 12u);
    // A held tile's cell shows it (its red quadrant), a missing one is white.
    TRasObjM& mosaic = *wmts.WFile->RasM().ImpTif;
    const uint8_t* held = mosaic.GetScanLine(10) + 10 * 3;
    EXPECT_LT(held[0], 100);
    EXPECT_GT(held[2], 150);
    const uint8_t* missing = mosaic.GetScanLine(3 * 256 + 10) + (3 * 256 + 10) * 3;
    EXPECT_EQ(std::vector<uint8_t>(missing, missing + 3), (std::vector<uint8_t>{255, 255, 255}));

    // A second view of the same range shares the transfers; the first view moving on to two other tiles
    // leaves the twelve to the second and asks for its two.
    ASSERT_TRUE(wmts.WFile->LoadTiles(par, &second));
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 12u);
    ASSERT_TRUE(wmts.WFile->LoadTiles({1, {3, 4, 4, 4}, 1}, &first));
    EXPECT_EQ(wmts.WFile->PendingTiles(), 14u);
    wmts.WFile->CancelTiles(&second);
    EXPECT_EQ(wmts.WFile->PendingTiles(), 2u);
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 2u);
    // Esc stops every tile; nothing came.
    wmts.WFile->CancelTiles();
    EXPECT_EQ(wmts.WFile->PendingTiles(), 0u);
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 0u);
    EXPECT_EQ(owner.Answers, 0);
}

TEST_F(UWmTsFile, AServerThatCannotBeReachedIsNamedInTheStatusLine) {
    std::string url;
    {
        test::TWmsHarness gone;
        url = gone.Url() + "/wmts";
    }
    TWmTsData wmts(&owner, url);
    wmts.SetXmlCapabilities(test::WmtsCaps());
    ASSERT_TRUE(wmts.GetJtskCRS(dir));
    ASSERT_TRUE(wmts.WFile->LoadTiles({1, {2, 3, 2, 3}, 1}));
    ASSERT_TRUE(test::DeliverAnswers());
    EXPECT_EQ(owner.Status.back(), "Server neodpovídá: 127.0.0.1");
    EXPECT_EQ(std::count(owner.Status.begin(), owner.Status.end(), owner.Status.back()), 3) << "three tries";
    EXPECT_EQ(owner.Answers, 0);
}

TEST_F(UWmTsFile, APngLayerDecodesItsPaletteTilesAndTooLargeARangeMakesNoMosaic) {
    test::TPngSpec png = test::PngSpec(256, 256, PNG_COLOR_TYPE_PALETTE, 8);
    png.Palette = {{10, 20, 30}, {250, 240, 230}};
    png.Rows.resize(256 * 256);
    for (size_t i = 0; i < png.Rows.size(); ++i)
        png.Rows[i] = (i % 256) >= 128;
    server.SetAnswer("/wmts", {200, test::BuildPng(png), "image/png"});
    auto wmts = Layer("image/png");
    ASSERT_TRUE(wmts->WFile->LoadTiles({1, {1, 0, 1, 0}, 1}));
    ASSERT_TRUE(test::DeliverAnswers());
    ASSERT_TRUE(wmts->WFile->LoadTiles({1, {1, 0, 1, 0}, 1}));
    ASSERT_EQ(TileRequests().size(), 1u);
    EXPECT_NE(TileRequests()[0].find("&FORMAT=image/png"), std::string::npos);
    const uint8_t* line = wmts->WFile->RasM().ImpTif->GetScanLine(5);
    EXPECT_EQ(std::vector<uint8_t>(line, line + 3), (std::vector<uint8_t>{30, 20, 10}));
    EXPECT_EQ(std::vector<uint8_t>(line + 200 * 3, line + 201 * 3), (std::vector<uint8_t>{230, 240, 250}));

    // Fetched again half a year on, a grey tile of 100 x 60 fills its corner of the cell; the rest of
    // the cell is white, not what the last drawing left there.
    test::TPngSpec small = test::PngSpec(100, 60, PNG_COLOR_TYPE_GRAY, 8);
    small.Rows.assign(100 * 60, 77);
    server.SetAnswer("/wmts", {200, test::BuildPng(small), "image/png"});
    wmts->WFile->FDateOpen += 180;
    ASSERT_TRUE(wmts->WFile->LoadTiles({1, {1, 0, 1, 0}, 1}));
    ASSERT_TRUE(test::DeliverAnswers());
    ASSERT_TRUE(wmts->WFile->LoadTiles({1, {1, 0, 1, 0}, 1}));
    ASSERT_EQ(TileRequests().size(), 2u);
    const TRasObjM& mosaic = *wmts->WFile->RasM().ImpTif;
    for (const int y : {5, 59, 60, 255}) {
        const uint8_t* l = wmts->WFile->RasM().ImpTif->GetScanLine(y);
        const size_t grey = y < 60 ? 300 : 0;
        EXPECT_EQ(std::count(l, l + grey, 77), ptrdiff_t(grey)) << y;
        EXPECT_EQ(std::count(l + grey, l + mosaic.ScanLineSize(), 255), ptrdiff_t(mosaic.ScanLineSize() - grey)) << y;
    }
    wmts->WFile->FDateOpen -= 180;

    // A range beyond what a mosaic may hold, and one that is empty, fetch nothing.
    EXPECT_FALSE(wmts->WFile->LoadTiles({1, {0, 0, 199, 199}, 1}));
    EXPECT_FALSE(wmts->WFile->LoadTiles({1, {3, 0, 2, 0}, 1}));
    EXPECT_FALSE(wmts->WFile->LoadTiles({7, {1, 0, 1, 0}, 1}));
    EXPECT_EQ(TileRequests().size(), 2u);
}

// Against Debian's mapcache-cgi over an RGB copy of the outside grid.
class UWmTsFileOracle : public UWmTsFile {
protected:
    void SetUp() override {
        UWmTsFile::SetUp();
        const std::string grid = std::string(TARVO_TESTDATA) + "/proj-cz/cz_cuzk_table_-y-x_3_v1710.tif";
        if (!std::getenv("TARVO_ORACLE") || !test::TWmsHarness::MapCacheInstalled() ||
            std::system("command -v gdal_translate >/dev/null 2>&1") != 0 || !std::filesystem::exists(grid))
            GTEST_SKIP() << "outside checks off, no mapcache-cgi, no gdal-bin or no outside grid";
        Run("gdal_translate -q -ot Byte -b 1 -b 1 -b 1 -scale -0.406 0.319 1 255 -co PHOTOMETRIC=RGB '" +
            grid + "' grid.tif");
        std::filesystem::create_directory(Path("cache"));
        server.StartMapCache(dir, Path("grid.tif"));
    }
    // Mapcache's capabilities, with its limits named as their matrices when Rename.
    std::string Capabilities(bool rename) {
        TGetHttpData http(server.Url() + "/wmts");
        std::string capa, err;
        EXPECT_EQ(http.WmTsCapabilities(capa, err), 200) << err;
        for (size_t at; rename && (at = capa.find("<TileMatrix>jtsk:epsg:5514:")) != std::string::npos;)
            capa.erase(at + 12, 15);
        return capa;
    }
};

TEST_F(UWmTsFileOracle, MapcacheTilesFillTheMosaicAndItsExceptionsCountAsErrors) {
    {
        TWmTsData refused;
        EXPECT_THROW(refused.SetXmlCapabilities(Capabilities(false)), platform::EConvertError);
    }
    const std::string caps = Capabilities(true);
    TWmTsData wmts(&owner, server.Url() + "/wmts");
    wmts.SetXmlCapabilities(caps);
    EXPECT_EQ(wmts.XGet_Tile, server.Url() + "/wmts?");
    ASSERT_TRUE(wmts.GetJtskCRS(Path("cache")));
    ASSERT_TRUE(wmts.Active());
    ASSERT_EQ(wmts.Cash.TiMx().size(), 3u);
    EXPECT_NEAR(wmts.Cash.TiMx()[1].sca, 500, 1e-6);
    EXPECT_EQ(wmts.Cash.TiMx()[2].TileLim.Bottom, 8);

    // A view over level 1 down past the limits' last row: the limits' whole range.
    TWmtsDrawParam par;
    ASSERT_TRUE(wmts.GetOptUroven(ViewAt(-925000 + 20000, -920000 - 20000, 500, 400, 1400), par));
    ASSERT_EQ(par.Z, 1);
    EXPECT_EQ(std::vector<int32_t>({par.rCR.Left, par.rCR.Top, par.rCR.Right, par.rCR.Bottom}),
              std::vector<int32_t>({0, 0, 4, 4}));
    ASSERT_TRUE(wmts.WFile->LoadTiles(par));
    EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=25 Disk=0  Web=25 Err=0");
    ASSERT_TRUE(test::DeliverAnswers());
    const std::vector<std::string> tiles = TileRequests();
    ASSERT_EQ(tiles.size(), 25u);
    for (const std::string& t : tiles) {
        EXPECT_NE(t.find("TILEMATRIXSET=jtsk:epsg:5514&TILEMATRIX=1&TILEROW="), std::string::npos) << t;
        EXPECT_NE(t.find("&FORMAT=image/jpeg"), std::string::npos) << t;
        EXPECT_EQ(t.find("TILEROW=5"), std::string::npos) << t;
    }
    // The second drawing asks nothing.
    ASSERT_TRUE(wmts.WFile->LoadTiles(par));
    EXPECT_EQ(owner.Status.back(), "grid Lvl=1 Celkem=25 Disk=25  Web=0 Err=0");
    EXPECT_EQ(TileRequests().size(), 25u);
    // Tile (1, 0, 1) as the server sent it, decoded, is its mosaic cell unchanged.
    int64_t slot = 0;
    ASSERT_EQ(wmts.Cash.TileColRowToTransf({1, 1, 0}, slot), 0);
    TWmtsDataRecHdr hdr;
    std::string bytes;
    ASSERT_TRUE(wmts.Cash.LoadTileData(hdr, bytes, slot));
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");
    TWmtsTile tile;
    ASSERT_EQ(DecodeWmtsTile(rext_JPG, bytes, tile), 2);
    ASSERT_EQ(tile.Width, 256);
    ASSERT_EQ(tile.Height, 256);
    ASSERT_EQ(tile.Components, 3);
    TRasObjM& mosaic = *wmts.WFile->RasM().ImpTif;
    for (int y = 0; y < 256; ++y)
        ASSERT_EQ(std::vector<uint8_t>(mosaic.GetScanLine(y) + 256 * 3, mosaic.GetScanLine(y) + 512 * 3),
                  std::vector<uint8_t>(tile.Rows.begin() + y * 768, tile.Rows.begin() + (y + 1) * 768))
            << y;

    // Row 7 of level 1, when limits let it be asked, is mapcache's exception: three tries of two attempts.
    std::string wide = caps;
    wide.replace(wide.find("<MaxTileRow>4</MaxTileRow>"), 26, "<MaxTileRow>8</MaxTileRow>");
    std::filesystem::create_directory(Path("wide"));
    TWmTsData wider(&owner, server.Url() + "/wmts");
    wider.SetXmlCapabilities(wide);
    ASSERT_TRUE(wider.GetJtskCRS(Path("wide")));
    ASSERT_TRUE(wider.WFile->LoadTiles({1, {1, 7, 1, 7}, 1}));
    ASSERT_TRUE(test::DeliverAnswers());
    EXPECT_EQ(TileRequests().size(), 31u);
    const std::string& text = owner.Status.back();
    EXPECT_EQ(text.size(), 127u);
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);

    // A copy offering only PNG asks for PNG.
    std::string png = caps;
    png.replace(png.find("<Format>image/jpeg</Format>"), 27, "<Format>image/png</Format>");
    std::filesystem::create_directory(Path("png"));
    TWmTsData pngLayer(&owner, server.Url() + "/wmts");
    pngLayer.SetXmlCapabilities(png);
    ASSERT_TRUE(pngLayer.GetJtskCRS(Path("png")));
    pngLayer.WFile->LoadTiles({1, {1, 0, 1, 0}, 1});
    ASSERT_TRUE(test::DeliverAnswers());
    EXPECT_NE(TileRequests().back().find("&FORMAT=image/png"), std::string::npos);
}

} // namespace
} // namespace tarvo
