/*
 * Checks raster layers by what they leave on a small view: a fixture writes a raster file into the
 * test folder, a layer is made from it in the broker, a redraw runs, and canvas pixels are read
 * back with At. Derived fixtures put a test decoder behind the SID functions, a local HTTP server
 * behind the WMTS layers, and GDAL's output beside the drawn grid. Picking, printing, protocol
 * lines and refused files go through the same layers. Ports, hooks and search settings are global,
 * so tests that bind an object of their own must unbind it before that object dies.
 */
#include "raster/DGdsRas.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Export.h" // TPrnRasterPass
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Text.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "lumora/tests/TestContainer.h"
#include "raster/LumoraFns.h"
#include "raster/LumoraObj.h"
#include "raster/RasHdrA.h"
#include "raster/RasTile_Geo.h"
#include "raster/DGdsRas_WmTs.h"
#include "raster/UWmTsFile.h"
#include "raster/UWmsPom.h"
#include "platform/IniFile.h"
#include "raster/tests/FakeRasterOwner.h"
#include "raster/tests/ImageBuilders.h"
#include "raster/tests/MapViewFixture.h"
#include "raster/tests/RasterTestDir.h"
#include "raster/tests/TbmBuilder.h"
#include "raster/tests/TiffBuilder.h"
#include "raster/tests/WmsHarness.h"
#include "raster/tests/WmtsFixtures.h"
#include "platform/testsupport/TestFiles.h"
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {
namespace {

using platform::TColor;
using Rgb = std::array<uint8_t, 3>;

TColor ColorOf(Rgb c) {
    return platform::MakeColor(c[0], c[1], c[2]);
}

// A 40 x 30 raster of 24 bits whose pixel (column, row from the top) gets Paint's colour. Its key
// places it on canvas pixels 30..70 across and 10..40 down of the test view.
class RasterLayerTest : public test::TMapViewTest {
protected:
    // The header with size, key and transparency mode is written first, then the raster is opened
    // from it and its tiles are filled. The local tb is closed on return, before a layer opens the
    // same path. dx moves the raster along world X, which is down the canvas in the test view.
    std::string MakeTbm(const std::string& name, const std::function<Rgb(int32_t, int32_t)>& Paint,
                        double dx = 0, uint8_t transpMode = 0) {
        test::TTbmLines lines(30, std::vector<uint8_t>(3 * 40));
        for (int32_t r = 0; r < 30; ++r)
            for (int32_t c = 0; c < 40; ++c) {
                const Rgb p = Paint(c, r);
                uint8_t* px = &lines[size_t(r)][size_t(3 * c)];
                // Pixels are stored blue, green, red, while Paint answers red, green, blue;
                // without the swap red would come back as blue.
                px[0] = p[2], px[1] = p[1], px[2] = p[0];
            }
        TTbmFileHdr h = test::TbmHeaderOf(40, 30, 24, 2);
        // Corner (column 0, row 0) falls on X = -40, Y = 70 and corner (40, 30) on X = -10, Y =
        // 30, which gives the extent -40, 30, -10, 70 the tests expect. The view maps x = 100 - Y
        // and y = 50 + X.
        const double key[6] = {-40 + dx, 0, 1, 70, -1, 0}; // X = row - 40, Y = 70 - column
        std::memcpy(h.Hdr.BitmapToWorld, key, sizeof key);
        h.Hdr.TranspMode = transpMode;
        test::WriteTbmHeader(Path(name), h);
        test::TFakeRasterOwner own;
        // Declared after the owner it points to, so it is destroyed before it.
        TiledBitmap tb(&own, 2);
        own.Raster = &tb;
        tb.OpenFile(Path(name), "", false);
        test::FillTiles(tb, lines);
        return Path(name);
    }
    // The same placement, one byte per pixel, every pixel palette index 7 of colour (10, 20, 30).
    std::string MakePaletteTbm(const std::string& name) {
        const test::TTbmLines lines(30, std::vector<uint8_t>(40, 7));
        TTbmFileHdr h = test::TbmHeaderOf(40, 30, 8, 2);
        const double key[6] = {-40, 0, 1, 70, -1, 0};
        std::memcpy(h.Hdr.BitmapToWorld, key, sizeof key);
        // The palette entry is in blue, green, red order, so {30, 20, 10} is the colour (10, 20,
        // 30).
        h.Hdr.Palette[7] = {30, 20, 10, 0};
        test::WriteTbmHeader(Path(name), h);
        test::TFakeRasterOwner own;
        TiledBitmap tb(&own, 2);
        own.Raster = &tb;
        tb.OpenFile(Path(name), "", false);
        test::FillTiles(tb, lines);
        return Path(name);
    }
    // The same placement as a PNG with its world file.
    std::string MakePng(const std::string& name, const std::function<Rgb(int32_t, int32_t)>& Paint) {
        // The samples go in as Paint gives them, red first and the top row first, without the swap
        // MakeTbm needs.
        test::TPngSpec png = test::PngSpec(40, 30, PNG_COLOR_TYPE_RGB, 8);
        for (int32_t r = 0; r < 30; ++r)
            for (int32_t c = 0; c < 40; ++c)
                for (uint8_t v : Paint(c, r))
                    png.Rows.push_back(v);
        Write(name, test::BuildPng(png));
        // The world file carries the same six numbers as the tiled raster's key and has to share
        // the image's base name, with .pgw as its extension.
        WriteWorldFile(platform::ChangeFileExt(Path(name), ".pgw"), {-40, 0, 1, 70, -1, 0});
        return Path(name);
    }
    // The layer stays in `layers`, and the reference is to the object behind the stored pointer,
    // so opening further layers does not disturb it. It must not be used after layers.clear().
    TGdsRasR& Open(const std::string& file) {
        layers.push_back(CreateDS<TGdsRasR>(broker.get(), true, "", file));
        return static_cast<TGdsRasR&>(*layers.back());
    }
    TGdsRasX& OpenImage(const std::string& file) {
        layers.push_back(CreateDS<TGdsRasX>(broker.get(), true, "", file));
        return static_cast<TGdsRasX&>(*layers.back());
    }
};

TEST_F(RasterLayerTest, TiledRasterIsDrawnInPlaceAndTheRestClearedToTheBackground) {
    const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, grey{150, 150, 150};
    TGdsRasR& ras = Open(MakeTbm("quad.tbm", [&](int32_t c, int32_t r) {
        return r < 15 ? (c < 20 ? red : green) : (c < 20 ? blue : grey);
    }));
    EXPECT_EQ(ras.GdsType(), gds_Ras);
    EXPECT_EQ(ras.SourceType(), "Bitmap Ras");
    EXPECT_TRUE(ras.DsfNoSnap());
    EXPECT_TRUE(ras.Gds_RO());
    EXPECT_EQ(ras.PixBytes(), 3);
    EXPECT_EQ(ras.CountEnt(), 1);
    const TDRect lim = ras.LimRas();
    EXPECT_EQ((std::array{lim.X1, lim.Y1, lim.X2, lim.Y2}), (std::array{-40.0, 30.0, -10.0, 70.0}));

    view->Invalidate();
    EXPECT_EQ(At(35, 15), ColorOf(red));
    EXPECT_EQ(At(65, 15), ColorOf(green));
    EXPECT_EQ(At(35, 35), ColorOf(blue));
    EXPECT_EQ(At(65, 35), ColorOf(grey));
    // Every pixel of the raster and nothing beyond it.
    EXPECT_EQ(At(30, 10), ColorOf(red));
    EXPECT_EQ(At(69, 39), ColorOf(grey));
    // The points sit one pixel outside each edge: the raster covers columns 30 to 69 and rows 10
    // to 39, so 29, 70, 9 and 40 must still be background. The last point is far from it.
    for (auto [x, y] : {std::pair{29, 20}, {70, 20}, {40, 9}, {40, 40}, {150, 80}})
        EXPECT_EQ(At(x, y), platform::clWhite) << x << "," << y;
    EXPECT_EQ(ras.CBmp().Width, 200);
    EXPECT_EQ(ras.CBmp().Height, 100);
}

TEST_F(RasterLayerTest, LaterRastersCombineWithTheEarlierOnesByTheBackground) {
    struct Case {
        bool black;
        Rgb first, second, want;
    };
    // On a white view the layers combine by AND: (0, 255, 255) with (255, 255, 0) leaves (0, 255,
    // 0). On a black view they combine by OR: red with blue gives (255, 0, 255).
    for (const Case& k : {Case{false, {0, 255, 255}, {255, 255, 0}, {0, 255, 0}},
                          Case{true, {255, 0, 0}, {0, 0, 255}, {255, 0, 255}}}) {
        layers.clear();
        view->SetCerneOkno(k.black);
        Open(MakeTbm("a.tbm", [&](int32_t, int32_t) { return k.first; }));
        Open(MakeTbm("b.tbm", [&](int32_t, int32_t) { return k.second; }));
        view->Invalidate();
        EXPECT_EQ(At(50, 25), ColorOf(k.want)) << k.black;
        EXPECT_EQ(At(10, 80), k.black ? platform::clBlack : platform::clWhite) << k.black;
    }
}

TEST_F(RasterLayerTest, RasterOutsideTheViewMakesNoBitmap) {
    TGdsRasR& ras = Open(MakeTbm(
        "far.tbm",
        [](int32_t, int32_t) {
            return Rgb{0, 0, 0};
        },
        5000));
    view->Invalidate();
    // With dx 5000 the raster starts at X = 4960, canvas row 5010 of a view 100 high. The layer
    // leaves before sizing its bitmap, yet the view is still cleared to white.
    EXPECT_EQ(ras.CBmp().Width, 0);
    EXPECT_EQ(At(50, 25), platform::clWhite);
}

// At a billion pixels a metre the raster's extent reaches far beyond 32-bit canvas coordinates on every
// side of the view, which lies wholly inside it.
TEST_F(RasterLayerTest, RasterAroundTheWholeViewAtDeepZoomFillsIt) {
    const Rgb red{255, 0, 0};
    Open(MakeTbm("deep.tbm", [&](int32_t, int32_t) { return red; }));
    const double k = 1e9;
    view->WorldToCan = {100 + 50 * k, 0, -k, 50 + 25 * k, k, 0}; // world (-25, 50) at canvas (100, 50)
    // The view's limits are derived from WorldToCan, so these tests recompute them after each
    // change of the transformation and before the redraw.
    view->ComputeReferLimits();
    view->Invalidate();
    // The raster's edges at Y = 30 and Y = 70 lie 20 * 1e9 pixels to either side of canvas column
    // 100, about ten times the reach of a signed 32-bit number. Both corners of the view and its
    // middle must still be red.
    for (auto [x, y] : {std::pair{0, 0}, {100, 50}, {199, 99}})
        EXPECT_EQ(At(x, y), ColorOf(red)) << x << "," << y;
}

TEST_F(RasterLayerTest, TransparentTrueColourRasterShowsOnlyItsLinesOverTheRasterBelow) {
    const Rgb cyan{0, 255, 255}, light{210, 220, 230}, black{10, 10, 10}, brown{120, 60, 50},
        grey{150, 150, 150};
    Open(MakeTbm("below.tbm", [&](int32_t, int32_t) { return cyan; }));
    TGdsRasR& top = Open(MakeTbm(
        "lines.tbm",
        [&](int32_t c, int32_t) { return c < 10   ? light
                                         : c < 20 ? black
                                         : c < 30 ? brown
                                                  : grey; }, 0, 2));
    // The threshold and the line colour are set on the opened raster before the first redraw.
    // Light (210, 220, 230) has all its parts above 200 and is left out; black and brown take the
    // line colour, and grey keeps its own.
    top.Ras()->TransparenteOd = 200;
    top.Ras()->ColTmaveLine = platform::MakeColor(200, 0, 100);
    view->Invalidate();
    EXPECT_EQ(At(35, 25), ColorOf(cyan)) << "transparent";
    EXPECT_EQ(At(45, 25), platform::MakeColor(200, 0, 100)) << "dark";
    EXPECT_EQ(At(55, 25), platform::MakeColor(200, 0, 100)) << "brown";
    // Combining by AND with the cyan below would give (0, 150, 150); the plain grey shows that
    // opaque pixels replace what lies under them.
    EXPECT_EQ(At(65, 25), ColorOf(grey)) << "copied, not combined";
    // Canvas column 41 is bit 6 of byte 5 of its mask row; column 39 (transparent) stays clear.
    const uint8_t* row = top.MBmp().Bits.data() + 25 * top.MBmp().Line;
    // The mask has one bit a pixel with the highest bit leftmost: 41 = 5 * 8 + 1, hence 0x80 >> 1
    // = 0x40 in byte 5, and 39 = 4 * 8 + 7, hence 0x01 in byte 4. A set bit marks a drawn pixel.
    EXPECT_EQ(row[5] & 0x40, 0x40);
    EXPECT_EQ(row[4] & 0x01, 0);
}

TEST_F(RasterLayerTest, FileThatCannotBeOpenedMakesNoLayer) {
    const std::string damaged = Write("damaged.tbm", std::string(3000, 'x'));
    const std::string sid = Write("photo.sid", "not a SID image");
    // The size of the broker's layer list is compared after each failed opening, because a
    // constructor that throws must not leave its layer registered.
    const size_t before = broker->GDS_L.size();
    for (const std::string& file : {damaged, sid, Path("missing.tbm")}) {
        EXPECT_THROW(CreateDS<TGdsRasR>(broker.get(), true, "", file), platform::Exception) << file;
        EXPECT_EQ(broker->GDS_L.size(), before) << file;
    }
    // The loop above already showed that this file throws; here the wording is compared, which
    // names the full path.
    try {
        CreateDS<TGdsRasR>(broker.get(), true, "", sid);
    } catch (const platform::Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  sid + " - soubor SID nelze otevřít (dekodér SID není k dispozici nebo je soubor poškozen)");
    }
}

// The global helper: the protocol lines the layers write.
class TProtocolPom : public TSilentMainPom {
public:
    // Kind and text are joined, so a line of kind 1 is stored as "1 " and the text, and one
    // comparison checks both together with the order of the lines.
    void AddPrn(int32_t kind, const std::string& t) override {
        Prn.push_back(std::to_string(kind) + " " + t);
    }
    std::vector<std::string> Prn;
};

TEST_F(RasterLayerTest, DroppingTheShiftAndTheTransformationWritesBothLinesAndRestoresTheExtent) {
    TProtocolPom pom;
    BindMainPomPort(&pom);
    TGdsRasR& ras = Open(MakeTbm("placed.tbm", [](int32_t, int32_t) { return Rgb{0, 0, 0}; }));
    const TDRect opened = ras.LimRas();
    // The first number of the key goes from -40 to -30, so the extent moves by +10 along X and
    // keeps its size.
    ras.SetTrKlicR({-30, 0, 1, 70, -1, 0}); // ten metres along X
    EXPECT_EQ(ras.LimRas().X1, opened.X1 + 10);
    ras.SetPosRot({5, 1, 0, 0, 0, 1}, TPosRotMerDataM{});
    // One call drops both changes. The line for the shift comes first, the one for the
    // transformation second, and the extent returns to that of the file's own key.
    ras.ResetBitmapToWorld();
    // pom is a local, while the layers live on until the fixture is torn down. The port is unbound
    // here so that it never points to a dead object.
    BindMainPomPort(nullptr);
    EXPECT_EQ(pom.Prn,
              (std::vector<std::string>{"1 " + Path("placed.tbm") + " - zrušen lokální posun rastru",
                                        "1 " + Path("placed.tbm") + " - zrušena dotransformace rastru"}));
    const TDRect back = ras.LimRas();
    EXPECT_EQ((std::array{back.X1, back.Y1, back.X2, back.Y2}),
              (std::array{opened.X1, opened.Y1, opened.X2, opened.Y2}));
}

TEST_F(RasterLayerTest, PixelUnderThePointIsOfferedBehindEveryElement) {
    // The colour tells the pixel: red is ten times the column and green is 20 plus the row from
    // the top. Reading (20, 22, 30) therefore means column 2, row 2. Red wraps from column 26 on,
    // which does not matter at the point picked.
    TGdsRasR& ras = Open(MakeTbm("pick.tbm", [](int32_t c, int32_t r) {
        return Rgb{uint8_t(10 * c), uint8_t(20 + r), 30};
    }));
    // The search mode lives in the global search state as well as in the argument of FindNearest,
    // and the test keeps the two alike.
    Disp().HledGlob.HledPar = HledPata;
    // Raster pixel coordinates (3.0, 2.5): X = row - 40, Y = 70 - column.
    EXPECT_EQ(ras.FindNearest({-37.5, 67}, HledPata, 0.5, {}), -1);
    ASSERT_EQ(ras.BlObj->nBlizObj, 1);
    const TBlizObj& got = ras.BlObj->BlizkeObj[0];
    EXPECT_EQ(got.o.Source, ras.GdsHandle());
    // The fixed distance 99999 ranks the pixel behind an element found at any ordinary distance.
    // The second point of the found object stays undefined, and the global search distance keeps
    // its 0.5, so the pixel does not narrow the search for later layers.
    EXPECT_EQ(got.d_o, 99999);
    EXPECT_TRUE(IsUndefDPoint(got.o.Data.P[1]));
    EXPECT_EQ(Disp().HledGlob.HledDist, 0.5);
    // Column round(3 - 0.5) = 2 (halves to even), row round(2.5 + 0.5) = 3 counted from 1.
    const std::string info = ras.SelObjInfo(got.o);
    EXPECT_EQ(info, "pick.tbm : xy=2,3 RGB(20,22,30) ");
    std::vector<std::string> lines;
    ras.SelObjList(got.o, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"xy=2,3 RGB(20,22,30) "}));

    TGdsRasR& pal = Open(MakePaletteTbm("pal.tbm"));
    pal.FindNearest({-37.5, 67}, HledPata, 0.5, {});
    ASSERT_EQ(pal.BlObj->nBlizObj, 1);
    // A palette raster reports the colour looked up for the pixel and then the index itself in
    // brackets, here 7.
    EXPECT_EQ(pal.SelObjInfo(pal.BlObj->BlizkeObj[0].o), "pal.tbm : xy=2,3 RGB(10,20,30) (7)");

    struct Miss {
        TDPoint p;
        uint16_t mode;
    };
    // The first point has X = -45, which is raster row -5, outside the image. The second lies on
    // the raster, but the mode is another one. Both must also empty the result left by the earlier
    // hit.
    for (const Miss& m : {Miss{{-45, 67}, HledPata}, Miss{{-37.5, 67}, HledVrchol}}) {
        Disp().HledGlob.HledPar = m.mode;
        ras.FindNearest(m.p, m.mode, 0.5, {});
        EXPECT_EQ(ras.BlObj->nBlizObj, 0) << m.p.X << " " << m.mode;
    }
}

TEST_F(RasterLayerTest, ImageWithItsWorldFileIsDrawnInPlaceAndCombinesWithTheRasterBelow) {
    const Rgb red{255, 0, 0}, blue{0, 0, 255}, cyan{0, 255, 255}, yellow{255, 255, 0};
    TGdsRasX& img = OpenImage(MakePng("quad.png", [&](int32_t c, int32_t) { return c < 20 ? red : blue; }));
    EXPECT_EQ(img.SourceType(), "Bitmap Ras");
    EXPECT_TRUE(img.DsfNoSnap());
    EXPECT_TRUE(img.IsRasterFileLayer());
    EXPECT_EQ(img.PixBytes(), 3);
    EXPECT_EQ(img.CountEnt(), 1);
    const TDRect lim = img.LimRas();
    EXPECT_EQ((std::array{lim.X1, lim.Y1, lim.X2, lim.Y2}), (std::array{-40.0, 30.0, -10.0, 70.0}));
    view->Invalidate();
    EXPECT_EQ(At(30, 10), ColorOf(red));
    EXPECT_EQ(At(69, 39), ColorOf(blue));
    for (auto [x, y] : {std::pair{29, 20}, {70, 20}, {40, 9}, {40, 40}})
        EXPECT_EQ(At(x, y), platform::clWhite) << x << "," << y;

    // A yellow image over a cyan tiled raster on a white view: AND gives green.
    layers.clear();
    Open(MakeTbm("below.tbm", [&](int32_t, int32_t) { return cyan; }));
    OpenImage(MakePng("over.png", [&](int32_t, int32_t) { return yellow; }));
    view->Invalidate();
    EXPECT_EQ(At(50, 25), ColorOf({0, 255, 0}));
}

TEST_F(RasterLayerTest, ImageLayerFirstInTheRedrawClearsTheViewEvenWhenOutside) {
    TGdsRasX& img = OpenImage(MakePng("far.png", [](int32_t, int32_t) { return Rgb{0, 0, 0}; }));
    // The shifted raster lies at X = 4960 to 4990, some 4900 rows below the view. As first layer
    // of the redraw it still has to clear the canvas, which is why its bitmap is made at the
    // view's full width.
    img.SetTrKlicR({4960, 0, 1, 70, -1, 0}); // five kilometres away
    view->Invalidate();
    EXPECT_EQ(img.CBmp().Width, 200) << "its bitmaps are made, unlike a tiled raster's";
    EXPECT_EQ(At(50, 25), platform::clWhite);
}

// The layers keep their bitmaps from one redraw to the next: nothing of the last one shows after a pan,
// neither from a raster drawn straight into the view nor from one combined with it.
TEST_F(RasterLayerTest, PanShowsNothingOfTheLastRedraw) {
    const Rgb red{255, 0, 0};
    // Eight combinations run: black or white view, image or tiled raster, alone or over an earlier
    // layer. The three flags are printed with a failure to tell which one it was.
    for (const bool black : {false, true})
        for (const bool image : {false, true})
            for (const bool combined : {false, true}) {
                layers.clear();
                view->SetCerneOkno(black);
                // The previous combination ended with the view moved by 60 pixels, so the starting
                // transformation is set again each time.
                view->WorldToCan = {100, 0, -1, 50, 1, 0};
                view->ComputeReferLimits();
                // Combined: over an image layer far away, which clears the view as the first of the redraw.
                if (combined)
                    OpenImage(MakePng("far.png", [](int32_t, int32_t) {
                        return Rgb{0, 0, 0};
                    })).SetTrKlicR({4960, 0, 1, 70, -1, 0});
                if (image)
                    OpenImage(MakePng("red.png", [&](int32_t, int32_t) { return red; }));
                else
                    Open(MakeTbm("red.tbm", [&](int32_t, int32_t) { return red; }));
                view->Invalidate();
                ASSERT_EQ(At(35, 15), ColorOf(red)) << black << image << combined;
                view->WorldToCan.A10 += 60; // the raster now on canvas pixels 90..130 across
                view->ComputeReferLimits();
                view->Invalidate();
                const TColor paper = black ? platform::clBlack : platform::clWhite;
                // Columns 35 and 69 showed raster columns 5 and 39 before the pan and lie left of
                // column 90 after it. Red here would be a leftover of the kept bitmap. Column 95
                // shows raster column 5 in its new place.
                EXPECT_EQ(At(35, 15), paper) << black << image << combined;
                EXPECT_EQ(At(69, 39), paper) << black << image << combined;
                EXPECT_EQ(At(95, 15), ColorOf(red)) << black << image << combined;
            }
}

TEST_F(RasterLayerTest, PixelOfAnImageCountsItsRowsFromTheTop) {
    TGdsRasX& img = OpenImage(MakePng("pick.png", [](int32_t c, int32_t r) {
        return Rgb{uint8_t(10 * c), uint8_t(20 + r), 30};
    }));
    Disp().HledGlob.HledPar = HledPata;
    img.FindNearest({-37.5, 67}, HledPata, 0.5, {}); // raster pixel coordinates (3.0, 2.5)
    ASSERT_EQ(img.BlObj->nBlizObj, 1);
    EXPECT_EQ(img.BlObj->BlizkeObj[0].d_o, 99999);
    // Column round(3 - 0.5) = 2, row round(2.5 - 0.5) = 2.
    EXPECT_EQ(img.SelObjInfo(img.BlObj->BlizkeObj[0].o), "pick.png : xy=2,2 RGB(20,22,30) ");
    img.FindNearest({-45, 67}, HledPata, 0.5, {});
    EXPECT_EQ(img.BlObj->nBlizObj, 0);
}

TEST_F(RasterLayerTest, ImageOfAKindWithoutReaderMakesNoLayer) {
    const size_t before = broker->GDS_L.size();
    struct Case {
        std::string file, message;
    };
    // The expected messages for unknown kinds carry the bare file name without its folder. The cut
    // PNG is no more than the eight-byte signature; its empty message means that the text of the
    // error is not compared.
    std::vector<Case> cases{Case{Write("scan.pcx", "PCX"), "scan.pcx - soubor neznameho typu"},
                            Case{Write("scan.ras", "RAS"), "scan.ras - soubor neznameho typu"},
                            Case{Write("cut.png", "\x89PNG\r\n\x1a\n"), ""}};
    // The case of 32-bit floating values joins in where the outside grid file is present.
    if (std::filesystem::exists(test::GridFile()))
        cases.push_back({test::GridFile(),
                         "cz_cuzk_table_-y-x_3_v1710.tif - TIFF s hodnotami v plovoucí čárce "
                         "(32 bitů) nelze zobrazit jako obrázek"});
    for (const Case& k : cases) {
        try {
            CreateDS<TGdsRasX>(broker.get(), true, "", k.file);
            ADD_FAILURE() << k.file;
        } catch (const std::exception& e) {
            if (!k.message.empty()) {
                EXPECT_EQ(std::string(e.what()), k.message);
            }
        }
        EXPECT_EQ(broker->GDS_L.size(), before) << k.file;
    }
}

TEST_F(RasterLayerTest, ImageFileNameIsTheUpperCasedFullPathAndTheRealFileIsRead) {
    MakePng("grid.png", [](int32_t, int32_t) { return Rgb{1, 2, 3}; });
    test::TFakeRasterOwner own;
    for (const std::string& given : {Path("GRID.PNG"), Path("grid.png")}) {
        TGeoBitmap g(&own);
        own.Raster = &g;
        own.Name = Path("grid.png");
        // OpenFile takes the name by reference and rewrites it to upper case, so each round hands
        // over a fresh copy and then compares what came back. The owner keeps the path in its real
        // case.
        std::string name = given;
        g.OpenFile(name, true);
        EXPECT_EQ(name, UpperAsciiA(Path("grid.png")));
        EXPECT_EQ(g.ImageWidth(), 40);
        TColor c = 0;
        // For a true colour image the call returns 0 and hands the colour over through its second
        // argument.
        EXPECT_EQ(g.GetPixel({0, 0}, c), 0);
        EXPECT_EQ(c, platform::MakeColor(1, 2, 3));
    }
}

// The SID library with its test decoder: a grey image of three levels, level 0 in four quadrants, the
// coarser levels of one grey each.
class SidLayerTest : public RasterLayerTest {
protected:
    void SetUp() override {
        RasterLayerTest::SetUp();
        // The decoder is reached through a table of functions, filled here with the seven of the
        // test library. It has to be in place before a .sid is opened, otherwise the raster gets
        // no handle.
        LumoraFns() = {Lumora_OpenFile,    Lumora_GetNumLevels, Lumora_GetColorSpace, Lumora_GetDimensionsAtLevel,
                       Lumora_GetTagValue, Lumora_GetData,      Lumora_DestroyHandle};
    }
    void TearDown() override {
        // The layers go first, while Lumora_DestroyHandle and the other functions are still bound;
        // only then is the table reset.
        layers.clear();
        ResetLumoraFns();
        RasterLayerTest::TearDown();
    }
    static uint8_t Quadrant(int32_t c, int32_t r) { return r < 15 ? (c < 20 ? 10 : 60) : (c < 20 ? 110 : 160); }
    // Level 0 is 40 x 30, level 1 is 20 x 15 (300 pixels of grey 200) and level 2 is 10 x 8 (80
    // pixels of grey 230), so a drawn grey tells its level. corrupt0 spoils level 0 alone. The
    // world file's key counts rows from the bottom: row 0 is at X = -10 and row 30 at X = -40, the
    // same extent as the tiled rasters.
    std::string MakeSid(const std::string& name, bool corrupt0 = false) {
        lumora::test::TestContainer t;
        t.Code = 3;
        t.Background = {255, 255, 255};
        lumora::test::ContainerLevel l0{40, 30, {}, true, corrupt0};
        for (int32_t r = 0; r < 30; ++r)
            for (int32_t c = 0; c < 40; ++c)
                l0.Pixels.push_back(Quadrant(c, r));
        t.Levels = {l0, {20, 15, std::vector<uint8_t>(300, 200)}, {10, 8, std::vector<uint8_t>(80, 230)}};
        Write(name, t.Bytes());
        // Placed as the tiled rasters above; its rows count from the bottom.
        WriteSidWorldFile(platform::ChangeFileExt(Path(name), ".sdw"), 30, {-10, 0, -1, 70, -1, 0});
        return Path(name);
    }
    TColor Grey(uint8_t v) { return platform::MakeColor(v, v, v); }
};

TEST_F(SidLayerTest, SidImageIsDrawnFromTheLevelOfTheViewsScale) {
    TGdsRasR& sid = Open(MakeSid("photo.sid"));
    // The same layer class serves both formats, and the cast shows that a .sid file got the
    // library's raster object in place of a tiled one.
    auto* l = dynamic_cast<TLumoraObj*>(sid.Ras());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->NumLevels(), 3);
    EXPECT_EQ(l->PixBytes(), 1);
    EXPECT_EQ(l->DscTr().src, trs_exter);
    const TDRect lim = sid.LimRas();
    EXPECT_EQ((std::array{lim.X1, lim.Y1, lim.X2, lim.Y2}), (std::array{-40.0, 30.0, -10.0, 70.0}));
    // One raster pixel per view pixel: library level 0. A quarter of a pixel off the raster's edges, so
    // that no pixel is sampled on a boundary, where ties go to the even row.
    view->WorldToCan = {99.75, 0, -1, 50.25, 1, 0};
    view->ComputeReferLimits();
    view->Invalidate();
    // The four points are the corner pixels of the raster, one in each quadrant, so both a
    // mirrored and a turned image would show the wrong grey.
    EXPECT_EQ(At(30, 10), Grey(10));
    EXPECT_EQ(At(69, 10), Grey(60));
    EXPECT_EQ(At(30, 39), Grey(110));
    EXPECT_EQ(At(69, 39), Grey(160));
    EXPECT_EQ(At(29, 20), platform::clWhite);

    // Half a view pixel per metre: two raster pixels per view pixel, library level 1.
    view->WorldToCan = {100, 0, -0.5, 50, 0.5, 0};
    view->ComputeReferLimits();
    view->Invalidate();
    // At this scale the raster covers columns 65 to 85 and rows 30 to 45: x = 100 - 0.5 * 70 = 65
    // and y = 50 - 0.5 * 40 = 30. Grey 200 exists in level 1 alone, so it proves the choice of
    // level; column 60 is outside.
    EXPECT_EQ(At(75, 37), Grey(200));
    EXPECT_EQ(At(60, 37), platform::clWhite);
}

TEST_F(SidLayerTest, UndecodableWindowShowsItsStatusLineOncePerRedraw) {
    struct TStatusPom : TSilentMainPom {
        void TmpStatus(const std::string& t) override { Lines.push_back(t); }
        std::vector<std::string> Lines;
    } pom;
    BindMainPomPort(&pom);
    Open(MakeSid("bad.sid", true));
    view->Invalidate();
    view->Invalidate();
    BindMainPomPort(nullptr);
    // Two redraws leave two lines, one each, and the view stays white where the window could not
    // be decoded.
    EXPECT_EQ(pom.Lines, (std::vector<std::string>{"Error decompressing image", "Error decompressing image"}));
    EXPECT_EQ(At(50, 25), platform::clWhite);
}

TEST_F(SidLayerTest, SidFileTheLibraryRefusesMakesNoLayerWhateverTheCaseOfItsExtension) {
    const size_t before = broker->GDS_L.size();
    // The contents are refused by the library, and the SID message appears for ".SID" as for
    // ".sid"; the upper-case name would otherwise end in the error of another reader.
    for (const std::string& file : {Write("other.sid", "not a SID image"), Write("other2.SID", "neither")}) {
        try {
            CreateDS<TGdsRasR>(broker.get(), true, "", file);
            ADD_FAILURE() << file;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      file + " - soubor SID nelze otevřít (dekodér SID není k dispozici nebo je soubor poškozen)");
        }
        EXPECT_EQ(broker->GDS_L.size(), before);
    }
    // A lower-case ".sid" of a test container opens through the library.
    EXPECT_NE(dynamic_cast<TLumoraObj*>(Open(MakeSid("lower.sid")).Ras()), nullptr);
}

TEST_F(SidLayerTest, PlacementComesFromTheTagsWithoutAWorldFileAndFromTheWorldFileWithIt) {
    lumora::test::TestContainer t;
    t.Code = 2;
    t.Levels = {{4, 2, std::vector<uint8_t>(24, 0)}};
    t.Levels[0].Pixels[3] = 9; // pixel (1, 0): red 9, green 0, blue 0
    // Makes a tag that holds a single double. The origin tag starts from it too and is then
    // widened to two columns, for its two coordinates.
    auto real = [](const char* name, double v) {
        lumora::test::ContainerTag g;
        g.Name = name;
        g.Kind = lumora::test::KindDouble;
        g.Cols = 1;
        g.Rows = 1;
        g.Reals = {v};
        return g;
    };
    lumora::test::ContainerTag origin = real("IMAGE::XY_ORIGIN", -600000);
    origin.Cols = 2;
    origin.Reals.push_back(-1100000);
    lumora::test::ContainerTag height;
    height.Name = "IMAGE::HEIGHT";
    height.Cols = height.Rows = 1;
    height.Integers = {2};
    t.Tags = {origin, real("IMAGE::X_RESOLUTION", 0.5), real("IMAGE::Y_RESOLUTION", 0.25), height};
    const std::string file = Write("tagged.sid", t.Bytes());
    test::TFakeRasterOwner own;
    {
        // This raster is destroyed at the end of the block, before the file is opened a second
        // time, and the owner is then pointed at the new one.
        TLumoraObj l(&own);
        own.Raster = &l;
        own.Name = file;
        l.OpenFile(file);
        ASSERT_TRUE(l.HasHandle());
        EXPECT_EQ(l.PixBytes(), 3);
        EXPECT_EQ(l.DscTr().src, trs_inter);
        const T2DTransf k = l.BitmapToWorld();
        // The key comes from the tags alone. Its X start is 1100000 plus two rows of 0.5 less half
        // a step, 1100000.75, and its Y start is 600000 plus half of 0.25, 600000.125. Both origin
        // values change sign, and the second one serves X.
        EXPECT_EQ((std::array{k.A10, k.A11, k.A12, k.A20, k.A21, k.A22}),
                  (std::array{2 * 0.5 + 1100000 - 0.25, 0.0, -0.5, 0.125 + 600000, -0.25, 0.0}));
        TColor c = 0;
        EXPECT_EQ(l.GetPixel({1, 0}, c), 9);
        EXPECT_EQ(c, platform::MakeColor(9, 0, 0));
        EXPECT_EQ(l.GetPixel({0, 0}, c), -1) << "the background colour";
        // Column 4 is the first beyond an image four pixels wide, and it answers -1 just as a
        // background pixel does.
        EXPECT_EQ(l.GetPixel({4, 0}, c), -1);
        TDibBitmap top;
        ASSERT_TRUE(l.GetMaxLvlBitmap(top));
        // A row takes 4 * 3 = 12 bytes and the bitmap 24, so the top row starts at byte 12. Pixel
        // 1 begins at 15 in blue, green, red order, which puts its red 9 at 17 = 12 + 5.
        EXPECT_EQ(top.Bits[size_t(top.Bits.size() / 2 + 5)], 9) << "the top row is the bitmap's last";
    }
    std::filesystem::remove(platform::SideFileName(file, ".SDWX")); // the key stored at the first opening
    WriteSidWorldFile(platform::ChangeFileExt(file, ".sdw"), 2, {1, 0, 2, 3, 4, 0});
    TLumoraObj l(&own);
    own.Raster = &l;
    l.OpenFile(file);
    EXPECT_EQ(l.DscTr().src, trs_exter);
    EXPECT_EQ(l.BitmapToWorld().A12, 2);
}

TEST_F(SidLayerTest, WithoutTheLibraryEverySidOpensWithNoHandle) {
    // Undoes the binding made by SetUp. At this level a missing library is no exception: OpenFile
    // returns normally, HasHandle is false and a later request for the bitmap answers false.
    ResetLumoraFns();
    test::TFakeRasterOwner own;
    TLumoraObj l(&own);
    own.Raster = &l;
    l.OpenFile(MakeSid("any.sid"));
    EXPECT_FALSE(l.HasHandle());
    TDibBitmap b;
    EXPECT_FALSE(l.GetMaxLvlBitmap(b));
}

TEST_F(RasterLayerTest, PropertiesOpenTheRasterInformationWindowOnceItIsBound) {
    TGdsRasR& ras = Open(MakeTbm("prop.tbm", [](int32_t, int32_t) { return Rgb{0, 0, 0}; }));
    TGdsVParam* par = view->ParView()->GDSV.back().get();
    ASSERT_EQ(par->GDS, &ras);
    EXPECT_FALSE(ras.HasProperties());
    // The flags are cleared first, so that a set GdsvLevelsChanged can come from nothing but the
    // calls that follow. Without a hook, request 1 leaves it unset.
    par->Stat = 0;
    ras.FeatProc1()(par, 1);
    EXPECT_EQ(par->Stat & GdsvLevelsChanged, 0);
    std::vector<TDRect> asked;
    // The hook stands for the information window: it notes the extent it was given, and its true
    // tells the layer that something changed. It refers to locals of this test, so it is set back
    // to null before they go.
    EditRasInfoHook() = [&](TBaseBitmap& r, const TDRect& e) {
        EXPECT_EQ(&r, ras.Ras());
        asked.push_back(e);
        return true;
    };
    EXPECT_TRUE(ras.HasProperties());
    ras.FeatProc1()(par, 2);
    EXPECT_TRUE(asked.empty()) << "only request 1";
    ras.FeatProc1()(par, 1);
    EditRasInfoHook() = nullptr;
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].X1, -40);
    EXPECT_EQ(par->Stat & GdsvLevelsChanged, GdsvLevelsChanged);
}

TEST_F(RasterLayerTest, PrintingCombinesIntoThePrintBitmapWithoutTheTransparencyStep) {
    const Rgb cyan{0, 255, 255}, light{210, 220, 230}, dark{10, 10, 10};
    Open(MakeTbm("below.tbm", [&](int32_t, int32_t) { return cyan; }));
    TGdsRasR& top = Open(MakeTbm("lines.tbm", [&](int32_t c, int32_t) { return c < 20 ? light : dark; }, 0, 2));
    top.Ras()->TransparenteOd = 200;
    top.Ras()->ColTmaveLine = platform::MakeColor(200, 0, 100);
    // In printer mode the test fills the paper white itself and calls DataRePaint straight on the
    // bitmap's canvas, not through Invalidate.
    view->CTRIsPrinter = true;
    view->CBMP()->FillRect({0, 0, 200, 100}, platform::clWhite);
    view->WCan = &view->CBMP()->Canvas();
    view->DataRePaint();
    // The light pixel (210, 220, 230) AND cyan is (0, 220, 230), and the dark one is (0, 10, 10).
    // On the screen the same settings would leave out the first and draw the second in the line
    // colour.
    EXPECT_EQ(At(35, 25), ColorOf({0, 220, 230})) << "a light pixel is combined, not left out";
    EXPECT_EQ(At(65, 25), ColorOf({0, 10, 10})) << "a dark pixel keeps its colour";
    EXPECT_EQ(At(10, 80), platform::clWhite);
    EXPECT_EQ(top.MBmp().Bits, std::vector<uint8_t>(top.MBmp().Bits.size(), 0)) << "no mask is made";
}

// A print band asks for the printer raster bitmap only when the raster's pixels meet it: not for a raster
// whose edge touches the band's (inside the working rectangle's margin), nor for one inside the turned
// band's bounding box but off the band itself.
TEST_F(RasterLayerTest, APrintBandAsksForTheRasterBitmapOnlyWhereTheRasterMeetsIt) {
    struct Case {
        const char* what;
        double dx;
        bool turned;
        bool drawn;
    };
    const double s = std::sqrt(0.5);
    // Shifted by 90, the raster lies at X = 50 to 80, so its first row is canvas row 50 + 50 =
    // 100, just past the last row 99. In the turned view its smallest y is 50 + 0.707 * (50 + 30),
    // about 107, also below the band.
    for (const Case& c : {Case{"on the band", 0, false, true}, Case{"below the band's edge", 90, false, false},
                          Case{"on the band turned", 0, true, true}, Case{"off the turned band", 90, true, false}}) {
        layers.clear();
        Open(MakeTbm(std::string(c.what) + ".tbm", [](int32_t, int32_t) { return Rgb{0, 0, 255}; }, c.dx));
        view->WorldToCan = c.turned ? T2DTransf{100, s, -s, 50, s, s} : T2DTransf{100, 0, -1, 50, 1, 0};
        view->ComputeReferLimits();
        view->CTRIsPrinter = true;
        view->WCan = &view->CBMP()->Canvas();
        TPrnRasterPass& pass = Disp().PrnRaster;
        pass.KeepBitmap(true);
        view->DataRePaint();
        pass.KeepBitmap(false);
        // The pass hands out a bitmap if the redraw asked for one while KeepBitmap was on, and
        // null otherwise, which is what tells the cases apart.
        EXPECT_EQ(pass.TakeBitmap() != nullptr, c.drawn) << c.what;
    }
}

// The 8-bit copy of the outside grid as a PNG with its world file and as the tiled raster its import
// makes: the layers' extents are GDAL's corners in S-JTSK axes (moved by the world file's
// half pixel), and the pixel under each point
// is GDAL's grey value there.
class RasterLayerOracle : public RasterLayerTest {
protected:
    void SetUp() override {
        // The variable has to be set; its value does not matter. The skips come before the
        // fixture's own SetUp, so nothing is prepared for a test that will not run.
        if (!std::getenv("TARVO_ORACLE"))
            GTEST_SKIP() << "outside checks run under the label oracle";
        if (!test::HaveTool("gdal_translate") || !std::filesystem::exists(test::GridFile()))
            GTEST_SKIP() << "no gdal-bin or no outside grid";
        RasterLayerTest::SetUp();
    }
    // Runs a GDAL tool in the test folder; its output goes to `out` there, else nowhere.
    void Tool(const std::string& args, const std::string& out = "/dev/null") {
        // The command runs in a shell inside the test folder, with its error output thrown away. A
        // failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(std::system(("cd '" + dir + "' && " + args + " >" + out + " 2>/dev/null").c_str()), 0) << args;
    }
};

TEST_F(RasterLayerOracle, GridImageAndTiledGridShowGdalsExtentsAndGreyValues) {
    Tool("gdal_translate -q -of PNG -ot Byte -scale -b 1 -co WORLDFILE=YES '" + test::GridFile() + "' grid.png");
    // GDAL names its world file .wld, while the PNG layer is placed from a .pgw, as in MakePng.
    std::filesystem::copy_file(Path("grid.wld"), Path("grid.pgw"));
    Tool("gdal_translate -q -of PNM grid.png grid.pgm");
    Tool("gdalinfo grid.png", "grid.txt");
    // Upper left and lower right in EPSG:5514 (x, y); S-JTSK (X, Y) = (-y, -x).
    const std::string info = test::ReadTestFile(Path("grid.txt"));
    // Finds the label, then the first bracket after it, and reads "(x, y)". It serves the corners
    // and "Pixel Size" alike. A missing label fails the check and yields (0, 0) from an empty
    // stream, without cutting the text at an invalid place.
    auto corner = [&](const std::string& name) {
        const size_t at = info.find('(', info.find(name));
        EXPECT_NE(at, std::string::npos) << name << " missing from gdalinfo's report";
        std::istringstream in(at == std::string::npos ? std::string() : info.substr(at));
        char c = 0;
        double x = 0, y = 0;
        in >> c >> x >> c >> y;
        return TDPoint{x, y};
    };
    // A world file's origin is read as the corner of the first pixel, where GDAL takes it as that
    // pixel's centre: the layers lie half a pixel right of and below GDAL's corners.
    const TDPoint px = corner("Pixel Size");
    auto placed = [&](const std::string& name) {
        const TDPoint p = corner(name);
        return TDPoint{-(p.Y + px.Y / 2), -(p.X + px.X / 2)};
    };
    const TDPoint ul = placed("Upper Left"), lr = placed("Lower Right");
    // Swapping and negating the axes may turn upper left into the larger coordinate, so minimum
    // and maximum are taken anew.
    const TDRect gdal{std::min(ul.X, lr.X), std::min(ul.Y, lr.Y), std::max(ul.X, lr.X), std::max(ul.Y, lr.Y)};
    const std::string pgm = test::ReadTestFile(Path("grid.pgm"));
    // The grey values are the last 241 * 152 = 36632 bytes. Counting from the end avoids parsing
    // the PNM header, whose length is not fixed.
    const std::string grey = pgm.substr(pgm.size() - 241 * 152);

    TGdsRasX& img = OpenImage(Path("grid.png"));
    const T2DTransf key = img.Ras()->BitmapToWorld();
    {
        // The tiled raster made by the import of the same image.
        test::TFakeRasterOwner own;
        TiledBitmap tb(&own, 4);
        own.Raster = &tb;
        // Given an image and a second path, OpenFile imports the image into that tiled file. The
        // raster is closed at the end of the block, before the layer below opens the result.
        tb.OpenFile(Path("grid.png"), Path("grid.tbm"), false);
    }
    TGdsRasR& tbm = Open(Path("grid.tbm"));
    for (TGdsRast* l : {static_cast<TGdsRast*>(&img), static_cast<TGdsRast*>(&tbm)}) {
        const TDRect e = l->GetExtents();
        EXPECT_NEAR(e.X1, gdal.X1, 1e-6);
        EXPECT_NEAR(e.Y1, gdal.Y1, 1e-6);
        EXPECT_NEAR(e.X2, gdal.X2, 1e-6);
        EXPECT_NEAR(e.Y2, gdal.Y2, 1e-6);
    }
    Disp().HledGlob.HledPar = HledPata;
    int checked = 0;
    for (int32_t r = 0; r < 152; r += 7)
        for (int32_t c = 0; c < 241; c += 5)
            for (TGdsRast* l : {static_cast<TGdsRast*>(&img), static_cast<TGdsRast*>(&tbm)}) {
                // The centre of the pixel is used, as a point on its border could be rounded to a
                // neighbour.
                const TDPoint p = TransformDP(key, {c + 0.5, r + 0.5}); // the pixel's centre
                l->FindNearest(p, HledPata, 1, {});
                const uint8_t want = uint8_t(grey[size_t(r * 241 + c)]);
                if (l == &tbm && want == 0) {
                    // GDAL's nodata is the PNG's transparent colour, the imported raster's background.
                    ASSERT_EQ(l->BlObj->nBlizObj, 0) << c << "," << r;
                    continue;
                }
                ASSERT_EQ(l->BlObj->nBlizObj, 1) << l->SourceName() << " " << c << "," << r;
                // IDO4 carries the colour of the picked pixel. In a grey image the three parts are
                // equal, so its lowest byte is enough for the comparison.
                const uint32_t bgr = static_cast<uint32_t>(l->BlObj->BlizkeObj[0].o.Data.IDO4);
                ASSERT_EQ(bgr & 0xFF, want) << l->SourceName() << " " << c << "," << r;
                ++checked;
            }
    // Steps of 7 and 5 visit 22 * 49 = 1078 pixels, and each one counts for the image layer. The
    // limit guards against a loop that compared nothing.
    EXPECT_GT(checked, 1000);
}

// A WMTS server of the tests' document whose every tile is one JPEG of four quadrants.
class WmtsLayerTest : public RasterLayerTest {
protected:
    void SetUp() override {
        RasterLayerTest::SetUp();
        std::vector<uint8_t> rgb(size_t(256) * 256 * 3);
        for (size_t i = 0; i < rgb.size(); ++i) {
            const size_t x = i / 3 % 256, y = i / 768;
            // The channel with 220 is the number of halves passed: 0 (red) in the upper left, 1
            // (green) in the upper right and the lower left, 2 (blue) in the lower right. A row
            // takes 256 * 3 = 768 bytes, hence the division.
            rgb[i] = static_cast<uint8_t>(i % 3 == size_t(x >= 128) + size_t(y >= 128) ? 220 : 40);
        }
        tile = test::BuildJpeg(256, 256, 3, JCS_RGB, rgb);
        // One address serves both kinds of request: a waiting text in `served` is handed out once
        // and emptied by the exchange, and from then on the answer is the tile.
        server.SetCountedAnswer("/wmts", [this](int) -> test::TWmsHarness::TAnswer {
            return served.empty() ? test::TWmsHarness::TAnswer{200, tile, "image/jpeg"}
                                  : test::TWmsHarness::TAnswer{200, std::exchange(served, {}), "text/xml"};
        });
    }
    void TearDown() override {
        ZalozDirHook() = nullptr;
        RasterLayerTest::TearDown();
    }
    // The server's record "grid" in the test's WmTs6.def, with the cache folder given and as the layer
    // left it.
    TGdsRasWmTs& OpenWmts(std::string& folder, const std::string& url,
                          const std::string& caps = test::WmtsCaps()) {
        // Set before the layer is made, because its making asks the server for the capabilities
        // first.
        served = caps;
        TWmxObjectList servers(Path("WmTs6.def"));
        TWmTsServerRegRec rec(&servers, 0);
        rec.FURL = url;
        rec.FTitle = rec.FLayer = "grid";
        rec.FDir = folder;
        // The folder is written back on failure too, and the exception goes on to the test, which
        // checks its message.
        try {
            layers.push_back(CreateDS<TGdsRasWmTs>(broker.get(), rec));
        } catch (...) {
            folder = rec.FDir;
            throw;
        }
        folder = rec.FDir;
        return static_cast<TGdsRasWmTs&>(*layers.back());
    }
    // The folder the record's file keeps, empty without one.
    std::string SavedDir() {
        return platform::TMemIniFile(Path("WmTs6.def")).ReadString("grid", "DataDir", "");
    }

    test::TWmsHarness server;
    // tile holds the JPEG bytes given for any tile; served holds the next capabilities text, empty
    // once it has been sent.
    std::string tile, served;
};

TEST_F(WmtsLayerTest, ALayerIsMadeOnlyWithItsServerItsFolderAndTheSJtskSet) {
    std::string folder = Path("missing");
    ZalozDirHook() = [&](const std::string& prompt, std::string& d) {
        EXPECT_EQ(prompt, "Vyberte/Založte adresář pracovních souborů pro grid\rVelikost cca 2 GB, sdílený "
                          "přístup pro všechny uživatele");
        EXPECT_EQ(d, Path("missing"));
        return false;
    };
    // Tries to make a layer and gives back the message of the refusal, or "made". A layer that
    // does come about stays in `layers`, which is why the tests look there as well.
    const auto refusal = [&](const std::string& url,
                             const std::string& caps = test::WmtsCaps()) -> std::string {
        try {
            OpenWmts(folder, url, caps);
        } catch (const platform::Exception& e) {
            return e.what();
        }
        return "made";
    };
    EXPECT_EQ(refusal(server.Url() + "/wmts"), "grid pracovní soubor nezaložen !");
    // A refused folder must leave no trace: the record's file is not written and no layer is kept.
    EXPECT_FALSE(std::filesystem::exists(Path("WmTs6.def")));
    EXPECT_TRUE(layers.empty());
    // A server that answers 404: its address and the error.
    const std::string none = server.Url() + "/none";
    // The message begins with the address and a carriage return, and some error text follows. The
    // folder is still missing and its question still refused, yet the server's error is what comes
    // back, so the server is asked before the folder.
    EXPECT_EQ(refusal(none).rfind(none + "\r", 0), 0u) << refusal(none);
    EXPECT_GT(refusal(none).size(), none.size() + 1);
    EXPECT_TRUE(layers.empty());
    ZalozDirHook() = [&](const std::string&, std::string& d) {
        d = dir;
        return true;
    };
    TGdsRasWmTs& wmts = OpenWmts(folder, server.Url() + "/wmts");
    // The folder accepted in the hook comes back in the record and is also saved in WmTs6.def
    // under the server's title.
    EXPECT_EQ(folder, dir);
    EXPECT_EQ(SavedDir(), dir);
    EXPECT_EQ(wmts.SourceType(), "Bitmap WmTs");
    EXPECT_EQ(wmts.GdsType(), gds_Ras);
    EXPECT_EQ(wmts.SourceName(), server.Url() + "/wmts");
    // One tile of level 0 at (-925000, -920000), 256 km: S-JTSK X 920000..1176000, Y 669000..925000.
    const TDRect lim = wmts.LimRas();
    const std::array<double, 4> box{920000, 669000, 1176000, 925000};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR((std::array{lim.X1, lim.Y1, lim.X2, lim.Y2})[i], box[i], 1e-6) << i;
    // A server without the S-JTSK set.
    EXPECT_EQ(refusal(server.Url() + "/wmts",
                      "<Capabilities><Contents><Layer><ows:Identifier>x</ows:Identifier>"
                      "<Format>image/png</Format></Layer></Contents></Capabilities>"),
              "WMTS nepodporuje SJTSK");
    // An existing folder asks nothing.
    ZalozDirHook() = nullptr;
    layers.clear();
    // The files of the first layer and the saved record are removed, so the missing WmTs6.def at
    // the end shows that an existing folder is used without saving anything.
    std::filesystem::remove(Path("grid.wmtI"));
    std::filesystem::remove(Path("grid.wmtT"));
    std::filesystem::remove(Path("WmTs6.def"));
    OpenWmts(folder, server.Url() + "/wmts");
    EXPECT_FALSE(std::filesystem::exists(Path("WmTs6.def")));
}

TEST_F(WmtsLayerTest, ARedrawNeverWaitsAndTheTilesThatComeLaterShowThroughOnePostedRedraw) {
    std::string folder = dir;
    TGdsRasWmTs& wmts = OpenWmts(folder, server.Url() + "/wmts");
    // The server takes the tile requests and keeps silent until released.
    test::TAnswerGate gate;
    // The gate is closed before the redraw, so the server's handler waits in pass() while the test
    // goes on. A redraw that waited for its tiles would hang here.
    gate.Hold();
    server.SetCountedAnswer("/wmts", [this, pass = gate.Passer()](int) -> test::TWmsHarness::TAnswer {
        pass();
        return {200, tile, "image/jpeg"};
    });
    // A view of 768 x 512 pixels at 250 m a pixel (level 2, tiles of 64 km) whose corner is the left edge
    // of column 1 and the middle of row 0: columns 1 .. 4 and rows 0 .. 2, twelve tiles.
    view.reset();
    // The old view is gone before the control it was built on is replaced, and the new one has to
    // be added to the broker to receive its redraws and messages.
    control = std::make_unique<test::TFakeControl>(true, 768, 512);
    view = std::make_unique<TGDView>(control.get());
    broker->AddGDV(view.get());
    const double p = 250;
    // x = 0 falls on Y = 861000, which is E = -861000 = -925000 + 64000, the left edge of column
    // 1. y = 0 falls on N = -952000, 32 km or half a tile below the top. The right edge, 768 * 250
    // = 192 km further, just meets column 4, which is why that column is asked for too.
    view->WorldToCan = {861000 / p, 0, -1 / p, -952000 / p, 1 / p, 0};
    view->ComputeReferLimits();
    // WMTS scales assume a pixel of 0.28 mm, so the view's scale is that size divided by the
    // ground size of one pixel.
    view->FQScale = 0.00028 / p;
    // Earlier messages are cleared away, or the count of posted redraws further down would include
    // them.
    platform::MessageBus().processPendingMessages();
    view->Invalidate();
    EXPECT_EQ(wmts.Wmts().WFile->PendingTiles(), 12u);
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 12u);
    EXPECT_EQ(At(10, 10), platform::clWhite) << "the cache holds nothing yet";
    // Esc stops them.
    broker->RegisterMessage(GDM_KEYDOWN, 27, 0, {}, platform::mbLeft, {}, view.get(), 0);
    // The key message goes through the broker to its layers, and after it no request is left in
    // the queue.
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 0u);

    // Asked again, the tiles come once the server answers: stored, with one redraw posted for them all.
    view->Invalidate();
    // Twelve again: tiles stopped by Esc are not remembered as failed or as still on their way.
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 12u);
    gate.Release();
    ASSERT_TRUE(test::HandOverAnswers());
    // Twelve answers end in a single message, so the view is redrawn once and not tile by tile.
    // Nothing has been drawn until that message is processed.
    EXPECT_EQ(platform::MessageBus().PendingCount(), 1u);
    platform::MessageBus().processPendingMessages();
    TWmtsTile t;
    // The drawn pixels are compared with the tile as decoded here, not with the painted values,
    // because JPEG changes them slightly.
    ASSERT_EQ(DecodeWmtsTile(rext_JPG, tile, t), 2);
    const auto at = [&](int32_t x, int32_t y) {
        const TColor c = At(x, y);
        return std::array<uint8_t, 3>{platform::ColorBlue(c), platform::ColorGreen(c), platform::ColorRed(c)};
    };
    EXPECT_EQ(test::MisplacedPixels(at, t, 256, 128, 128), 0);
    TWmTsCash& cache = wmts.Wmts().Cash;
    for (int32_t col = 1; col <= 4; ++col)
        for (int32_t row = 0; row <= 2; ++row) {
            int64_t slot = 0;
            TWmtsDataRecHdr hdr;
            std::string bytes;
            // The lookup turns level, column and row into a slot of the cache and returns 0 on
            // success. The stored bytes must be the JPEG exactly as it was sent.
            ASSERT_EQ(cache.TileColRowToTransf({2, col, row}, slot), 0);
            EXPECT_TRUE(cache.LoadTileData(hdr, bytes, slot) && bytes == tile) << col << "," << row;
        }
    // The next redraw asks nothing.
    view->Invalidate();
    // With the tiles in the cache, a redraw of the same view leaves the queue empty.
    EXPECT_EQ(platform::HttpQueue().PendingCount(), 0u);
}

TEST_F(WmtsLayerTest, TheLevelsTilesAppearInTheViewAtTheMatrixsPlaces) {
    std::string folder = dir;
    OpenWmts(folder, server.Url() + "/wmts");
    // 500 m a pixel, the canvas's corner at row 100 of tile 1 of row 0 of level 1, whose corner is
    // (-797000, -920000): canvas x = (E + 797000) / 500 with E = -Y, canvas y = (-970000 - N) / 500 with
    // N = -X.
    const double p = 500;
    // x = 0 falls on E = -797000, the left edge of the tile, and y = 0 on N = -970000, which is
    // 50000 / 500 = 100 pixels below its top.
    view->WorldToCan = {797000 / p, 0, -1 / p, -970000 / p, 1 / p, 0};
    view->ComputeReferLimits();
    view->FQScale = 0.00028 / p;
    view->Invalidate();
    // The tile comes beside the event loop and its arrival redraws the view.
    ASSERT_TRUE(test::DeliverAnswers());
    TWmtsTile t;
    ASSERT_EQ(DecodeWmtsTile(rext_JPG, tile, t), 2);
    const auto at = [&](int32_t x, int32_t y) {
        const TColor c = At(x, y);
        return std::array<uint8_t, 3>{platform::ColorBlue(c), platform::ColorGreen(c), platform::ColorRed(c)};
    };
    EXPECT_EQ(test::MisplacedPixels(at, t, 200, 100, 100), 0);
    // The view asked for the tiles of its range only.
    const std::vector<std::string> asked = server.Requests();
    // At 500 m a pixel the 200 x 100 canvas covers columns 0 to 199 and rows 100 to 199 of one
    // 256-pixel tile, so a single GetTile request is expected. The capabilities request does not
    // match the text searched for.
    EXPECT_EQ(
        std::count_if(asked.begin(), asked.end(),
                      [](const std::string& q) { return q.find("REQUEST=GetTile") != std::string::npos; }),
        1);
}

} // namespace
} // namespace tarvo
