// Checks against a real map server (Debian's cgi-mapserver) over an 8-bit copy of the outside grid, with
// GDAL's decoding of its answers beside ours. They run with TARVO_ORACLE set.
#include "raster/RasPngA.h"
#include "raster/UWmsData.h"

#include "display/DgContext.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Records.h"

#include "RasterTestDir.h"
#include "WmsHarness.h"
#include "platform/testsupport/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tarvo {
namespace {

// Each test starts a map server on grid8.tif, made anew in the test's directory, and collects in
// protocol what the library reports through Disp(). The copied grid has 241 x 152 cells of 2 km,
// and the pixel comparisons below rely on that size.
class UWmsDataOracle : public test::TRasterDirTest {
protected:
    void SetUp() override {
        test::TRasterDirTest::SetUp();
        const std::string grid = std::string(TARVO_TESTDATA) + "/proj-cz/cz_cuzk_table_-y-x_3_v1710.tif";
        // The conditions are tried from left to right, so without TARVO_ORACLE no shell command is
        // started. GTEST_SKIP leaves SetUp at once and the test body is not run, but TearDown
        // still is.
        if (!std::getenv("TARVO_ORACLE") || !test::TWmsHarness::MapServerInstalled() ||
            std::system("command -v gdal_translate >/dev/null 2>&1") != 0 || !std::filesystem::exists(grid))
            GTEST_SKIP() << "outside checks off, no cgi-mapserver, no gdal-bin or no outside grid";
        // The easting offsets scaled to 1 .. 255, with 0 where the grid has no data.
        Run("gdal_translate -q -b 1 -ot Byte -scale -0.406 0.319 1 255 -a_nodata 0 '" + grid + "' grid8.tif");
        server.StartMapServer(dir, Path("grid8.tif"));
        FilesCtx().TempDir = dir + "/";
        // The handler sits in a shared context and captures this, so TearDown has to clear it
        // before the fixture is destroyed.
        Disp().Protocol = [this](bool, const std::string& s) { protocol.push_back(s); };
    }
    void TearDown() override {
        Disp().Protocol = nullptr;
        FilesCtx().TempDir.clear();
        test::TRasterDirTest::TearDown();
    }
    // The server's layer "grid" chosen, with PNG on white in its S-JTSK system.
    TWmsLayerData& ChooseGrid(TWmsData& wms) {
        wms.SetActLayers("grid");
        TWmsActLayers& act = wms.ActLayers();
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a reference.
        EXPECT_EQ(act.Count(), 1);
        act.SetParams(0, 0, false, true, 0);
        return act.Data(0);
    }

    test::TWmsHarness server;
    std::vector<std::string> protocol;
};

TEST_F(UWmsDataOracle, Capabilities130GiveTheLayersSystemsBoxesAndFormats) {
    TWmsData wms(false);
    wms.SetHost("test", server.Url() + "/wms");
    ASSERT_EQ(wms.ErrCode, "") << wms.ErrText;
    EXPECT_EQ(wms.Version(), "1.3.0");
    ASSERT_EQ(wms.Capability().FLayers.Count(), 2);
    const TWmsLayer& root = *wms.GetLayer(0);
    const TWmsLayer& grid = *wms.GetLayer(1);
    EXPECT_EQ(root.FName, "tarvotest");
    EXPECT_EQ(grid.FName, "grid");
    EXPECT_EQ(grid.FPred, &root);
    EXPECT_EQ(grid.FLvl, 1);
    EXPECT_EQ(grid.FCRS, (std::vector<std::string>{"EPSG:5514", "EPSG:4326"}));
    EXPECT_DOUBLE_EQ(grid.FLatLonBoundingBox.X1, 11.861704);
    EXPECT_DOUBLE_EQ(grid.FLatLonBoundingBox.X2, 19.026962);
    EXPECT_DOUBLE_EQ(grid.FLatLonBoundingBox.Y1, 48.176730);
    EXPECT_DOUBLE_EQ(grid.FLatLonBoundingBox.Y2, 51.414058);
    ASSERT_EQ(grid.FBoundings.Count(), 1);
    EXPECT_EQ(grid.FBoundings.GetTyp(0), "CRS");
    EXPECT_EQ(grid.FBoundings.GetSRS(0), "EPSG:5514");
    const TDRect box = grid.FBoundings.GetBBox(0);
    EXPECT_EQ(box.X1, -909000); // the server writes "-909000", "-1.233e+06", "-427000", "-929000"
    EXPECT_EQ(box.Y1, -1233000);
    EXPECT_EQ(box.X2, -427000);
    EXPECT_EQ(box.Y2, -929000);
    EXPECT_EQ(wms.MaxPixW(), 4096);
    const TWmsRequestData& getMap = wms.Capability().FRequest.FGetMap;
    ASSERT_GE(getMap.Count(), 5);
    const char* formats[] = {"image/png", "image/jpeg", "image/png; mode=8bit", "image/vnd.jpeg-png",
                             "image/vnd.jpeg-png8"};
    // The codes stand in the order of formats: 1 for PNG, also with a parameter behind the type, 3
    // for JPEG and 0 for the two vendor types.
    const int32_t codes[] = {1, 3, 1, 0, 0};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(getMap.GetFormat(i), formats[i]);
        EXPECT_EQ(getMap.GetFileExtIndex(i), codes[i]) << formats[i];
    }
    EXPECT_EQ(getMap.FGet.xlink_href, server.Url() + "/wms?");

    // LimJtsk swaps the axes and changes the signs, so the ends of each range change places too.
    // Northing -1233000 .. -929000 becomes X 929000 .. 1233000, and easting -909000 .. -427000
    // becomes Y 427000 .. 909000.
    const TDRect lim = ChooseGrid(wms).LimJtsk();
    EXPECT_EQ(lim.X1, 929000);
    EXPECT_EQ(lim.X2, 1233000);
    EXPECT_EQ(lim.Y1, 427000);
    EXPECT_EQ(lim.Y2, 909000);
    EXPECT_NE(ChooseGrid(wms).ParamStr().find("&CRS=EPSG:5514&"), std::string::npos);
}

TEST_F(UWmsDataOracle, Capabilities111ReadTheSameWithoutFetchingTheirDocumentType) {
    // The document type names a DTD on this server: a request for it would be recorded.
    const std::string dtd = server.Url() + "/dtd/WMS_MS_Capabilities.dtd";
    // Only a body that contains the official address is changed, so the image answer passes
    // through as it is.
    server.SetRewrite([&](const std::string&, std::string body) {
        const std::string official = "http://schemas.opengis.net/wms/1.1.1/WMS_MS_Capabilities.dtd";
        if (const size_t at = body.find(official); at != std::string::npos)
            body.replace(at, official.size(), dtd);
        return body;
    });
    TWmsData wms(false);
    wms.SetHost("test", server.Url() + "/wms?VERSION=1.1.1&");
    ASSERT_EQ(wms.ErrCode, "") << wms.ErrText;
    // The rewritten address must really be in the text that was read, internal subset included.
    // Otherwise the search for "/dtd" requests at the end would pass without testing anything.
    EXPECT_NE(wms.XmlCapabilities().find("<!DOCTYPE WMT_MS_Capabilities SYSTEM \"" + dtd + "\"\n [\n <!ELEMENT"),
              std::string::npos);
    EXPECT_EQ(wms.Version(), "1.1.1");
    EXPECT_EQ(wms.SubVer(), 1);
    EXPECT_NE(wms.Comment().find("MapServer version"), std::string::npos);
    ASSERT_EQ(wms.Capability().FLayers.Count(), 2);
    const TWmsLayer& grid = *wms.GetLayer(1);
    EXPECT_EQ(wms.GetLayer(0)->FName, "tarvotest");
    EXPECT_EQ(grid.FName, "grid");
    EXPECT_EQ(grid.FSRS, (std::vector<std::string>{"EPSG:5514", "EPSG:4326"}));
    EXPECT_DOUBLE_EQ(grid.FLatLonBoundingBox.X1, 11.861704);
    EXPECT_DOUBLE_EQ(grid.FLatLonBoundingBox.Y2, 51.414058);
    ASSERT_EQ(grid.FBoundings.Count(), 1);
    EXPECT_EQ(grid.FBoundings.GetTyp(0), "SRS");
    EXPECT_EQ(grid.FBoundings.GetBBox(0).Y1, -1233000);

    TWmsLayerData& data = ChooseGrid(wms);
    EXPECT_EQ(data.LimJtsk().X2, 1233000);
    EXPECT_NE(data.ParamStr().find("&SRS=EPSG:5514&"), std::string::npos);
    // One pixel for each cell: 482 km / 2 km = 241 across, 304 km / 2 km = 152 down. This call
    // prepares the request, GetData sends it.
    data.TestGetData(241, 152, data.LimJtsk());
    std::string png;
    EXPECT_TRUE(data.GetData(png));
    // Stat is 1 for a prepared request, 2 once an image has come and 3 when the server answered
    // with an error document.
    EXPECT_EQ(data.Stat(), 2);
    for (const std::string& r : server.Requests())
        EXPECT_EQ(r.find("/dtd"), std::string::npos) << r;
    // The capabilities and the map, so the loop above had requests to look at.
    EXPECT_GE(server.Requests().size(), 2u);
}

TEST_F(UWmsDataOracle, AGetMapOfTheGridIsItsPixelsDoubledAndAnUnknownLayerTheServersError) {
    TWmsData wms(false);
    wms.SetHost("test", server.Url() + "/wms");
    ASSERT_EQ(wms.ErrCode, "") << wms.ErrText;
    TWmsLayerData& data = ChooseGrid(wms);
    // Twice the grid's size both ways: each cell fills exactly 2 x 2 pixels, so no pixel centre
    // falls on a cell's edge and every pixel can be compared.
    ASSERT_TRUE(data.TestGetData(482, 304, data.LimJtsk()));
    std::string answer;
    ASSERT_TRUE(data.GetData(answer));
    EXPECT_EQ(data.Stat(), 2);
    EXPECT_TRUE(protocol.empty());

    TPngImage png;
    png.LoadFromBytes(std::vector<uint8_t>(answer.begin(), answer.end()));
    ASSERT_EQ(png.Width, 482u);
    ASSERT_EQ(png.Height, 304u);
    ASSERT_EQ(png.RowBytes, 482u * 3);
    Write("answer.png", answer);
    Run("gdal_translate -q -of PNM answer.png answer.ppm");
    Run("gdal_translate -q -of PNM grid8.tif grid8.pgm");
    int w = 0, h = 0, channels = 0, gw = 0, gh = 0, gc = 0;
    const std::vector<uint8_t> gdal = Pnm("answer.ppm", w, h, channels);
    const std::vector<uint8_t> grid = Pnm("grid8.pgm", gw, gh, gc);
    // The loops below index the buffers by these sizes, so a wrong size has to stop the test here.
    ASSERT_EQ(w * h * channels, 482 * 304 * 3);
    ASSERT_EQ(gw * gh, 241 * 152);
    int mismatches = 0, nodata = 0;
    for (int y = 0; y < 304; ++y)
        for (int x = 0; x < 482; ++x) {
            // Integer division finds the cell of a pixel: x = 480 and x = 481 both give column
            // 240, the last one.
            const uint8_t v = grid[size_t((y / 2) * gw + x / 2)];
            // Data start at 1, so 0 means no data. The request is opaque on white, and such cells
            // come back as 255.
            const uint8_t grey = v == 0 ? 255 : v;
            nodata += v == 0;
            const uint8_t* ours = &png.Rows[size_t(y) * png.RowBytes + size_t(x) * 3];
            const uint8_t* theirs = &gdal[(size_t(y) * 482 + size_t(x)) * 3];
            // Channels are counted, not pixels: one wrong pixel can add up to 3.
            for (int c = 0; c < 3; ++c)
                mismatches += ours[c] != grey || theirs[c] != grey;
        }
    EXPECT_EQ(mismatches, 0);
    // Without a cell lacking data the white background would not have been tested.
    EXPECT_GT(nodata, 0);

    // The same request for a layer the server does not have.
    data.Layer()->FName = "nope";
    // SetParams builds the parameter string again with the changed name. That makes the next
    // TestGetData prepare a new request, and GetData sends nothing for one already fetched.
    data.SetParams(0, 0, false, true, 0);
    data.TestGetData(482, 304, data.LimJtsk());
    // GetData returns true for an error document too, so the state has to be looked at to tell it
    // from an image.
    ASSERT_TRUE(data.GetData(answer));
    EXPECT_EQ(data.Stat(), 3);
    EXPECT_NE(answer.find("LayerNotDefined"), std::string::npos);
    ASSERT_EQ(protocol.size(), 2u);
    EXPECT_EQ(protocol[0], "WMS problem");
    EXPECT_EQ(protocol[1], answer);
}

TEST_F(UWmsDataOracle, AnAddressThatLostItsQueryIsToldAndAnImageIsPlacedByItsBox) {
    // A map server that takes its map from the query: the address without "&" loses it.
    test::TWmsHarness bare;
    std::filesystem::create_directory(Path("bare"));
    bare.StartMapServer(Path("bare"), Path("grid8.tif"), "EPSG:5514 EPSG:4326", true);
    const std::string address = bare.Url() + "/wms?map=" + Path("bare/tarvotest.map");
    TWmsData lost(false);
    lost.SetHost("test", address);
    EXPECT_EQ(lost.ErrCode, "XML");
    EXPECT_EQ(lost.ErrText, "Server nevrátil popis služby WMS: msCGILoadMap(): Web application error. CGI "
                            "variable \"map\" is not set.");
    ASSERT_FALSE(protocol.empty());
    EXPECT_EQ(protocol.back(), lost.ErrText);
    TWmsData kept(false);
    kept.SetHost("test", address + "&");
    ASSERT_EQ(kept.ErrCode, "") << kept.ErrText;

    // The grid's box asked at 400 x 304 pixels, other proportions than its 482 : 304: the image's
    // georeference has no rotation and every pixel shows the grid's cell under it (those within half a
    // pixel of a cell's edge aside).
    TWmsLayerData& data = ChooseGrid(kept);
    // The pixels are not square on the ground: 482 km / 400 = 1205 m across and 304 km / 304 =
    // 1000 m down.
    ASSERT_TRUE(data.TestGetData(400, 304, data.LimJtsk()));
    EXPECT_EQ(data.ActTR().A11, 0);
    EXPECT_EQ(data.ActTR().A22, 0);
    std::string answer;
    ASSERT_TRUE(data.GetData(answer));
    ASSERT_EQ(data.Stat(), 2) << answer.substr(0, 300);
    TPngImage png;
    png.LoadFromBytes(std::vector<uint8_t>(answer.begin(), answer.end()));
    ASSERT_EQ(png.Width, 400u);
    ASSERT_EQ(png.Height, 304u);
    Run("gdal_translate -q -of PNM grid8.tif grid8.pgm");
    int gw = 0, gh = 0, gc = 0;
    const std::vector<uint8_t> grid = Pnm("grid8.pgm", gw, gh, gc);
    ASSERT_EQ(gw * gh, 241 * 152);
    // Half an image pixel in cells of the grid, across and down.
    const double edgeCol = std::abs(data.ActTR().A21) / 4000, edgeRow = std::abs(data.ActTR().A12) / 4000;
    int compared = 0, mismatches = 0;
    for (int y = 0; y < 304; ++y)
        for (int x = 0; x < 400; ++x) {
            // The grid covers easting -909000 .. -427000 and northing -1233000 .. -929000 in cells of 2 km.
            const TDPoint world = TransformDP(data.ActTR(), {x + 0.5, y + 0.5});
            // Column and row count from the north-west corner. The centre of pixel (2, 2) lies
            // 3012.5 m east and 2500 m south of it, which gives col 1.50625 and row 1.25, so cell
            // (1, 1).
            const double col = (-world.Y + 909000) / 2000, row = (-929000 + world.X) / 2000;
            if (std::abs(col - std::round(col)) < edgeCol || std::abs(row - std::round(row)) < edgeRow)
                continue;
            const uint8_t v = grid[size_t(int(row)) * size_t(gw) + size_t(int(col))];
            const uint8_t* p = &png.Rows[size_t(y) * png.RowBytes + size_t(x) * 3];
            ++compared;
            mismatches += p[0] != (v == 0 ? 255 : v);
        }
    // Guards against a skip rule that leaves out nearly everything. About 40 percent of the
    // columns stay clear of the edges, and the row centres lie at .25 and .75 of a cell, just at
    // the limit that the strict comparison lets through.
    EXPECT_GT(compared, 400 * 304 / 4);
    EXPECT_EQ(mismatches, 0);
}

} // namespace
} // namespace tarvo
