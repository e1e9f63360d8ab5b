#include "raster/DGdsRas.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "platform/Bitmap.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "raster/tests/FakeRasterOwner.h"
#include "raster/tests/RasterTestDir.h"
#include "raster/tests/TbmBuilder.h"
#include "workdrawing/MainPomPort.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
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
class RasterLayerTest : public test::TRasterDirTest {
protected:
    void SetUp() override {
        TRasterDirTest::SetUp();
        platform::MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<test::TTestMainWindow>(*broker);
        control = std::make_unique<test::TFakeControl>(true, 200, 100);
        view = std::make_unique<TGDView>(control.get());
        broker->AddGDV(view.get());
        // One metre per pixel: canvas x = 100 - Y, canvas y = 50 + X.
        view->WorldToCan = {100, 0, -1, 50, 1, 0};
        view->ComputeReferLimits();
        platform::MessageBus().processPendingMessages();
    }
    void TearDown() override {
        view.reset();
        layers.clear();
        main.reset();
        broker.reset();
        ResetProgramState();
        TRasterDirTest::TearDown();
    }

    std::string MakeTbm(const std::string& name, const std::function<Rgb(int32_t, int32_t)>& Paint,
                        double dx = 0, uint8_t transpMode = 0) {
        test::TTbmLines lines(30, std::vector<uint8_t>(3 * 40));
        for (int32_t r = 0; r < 30; ++r)
            for (int32_t c = 0; c < 40; ++c) {
                const Rgb p = Paint(c, r);
                uint8_t* px = &lines[size_t(r)][size_t(3 * c)];
                px[0] = p[2], px[1] = p[1], px[2] = p[0];
            }
        TTbmFileHdr h = test::TbmHeaderOf(40, 30, 24, 2);
        const double key[6] = {-40 + dx, 0, 1, 70, -1, 0}; // X = row - 40, Y = 70 - column
        std::memcpy(h.Hdr.BitmapToWorld, key, sizeof key);
        h.Hdr.TranspMode = transpMode;
        test::WriteTbmHeader(Path(name), h);
        test::TFakeRasterOwner own;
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
        h.Hdr.Palette[7] = {30, 20, 10, 0};
        test::WriteTbmHeader(Path(name), h);
        test::TFakeRasterOwner own;
        TiledBitmap tb(&own, 2);
        own.Raster = &tb;
        tb.OpenFile(Path(name), "", false);
        test::FillTiles(tb, lines);
        return Path(name);
    }
    TGdsRasR& Open(const std::string& file) {
        layers.push_back(CreateDS<TGdsRasR>(broker.get(), true, "", file));
        return static_cast<TGdsRasR&>(*layers.back());
    }
    TColor At(int32_t x, int32_t y) { return view->CBMP()->Pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<test::TTestMainWindow> main;
    std::unique_ptr<test::TFakeControl> control;
    std::unique_ptr<TGDView> view;
    std::vector<std::unique_ptr<TGDSource>> layers;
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
    EXPECT_EQ(ras.CBmp().Width, 0);
    EXPECT_EQ(At(50, 25), platform::clWhite);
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
    top.Ras()->TransparenteOd = 200;
    top.Ras()->ColTmaveLine = platform::MakeColor(200, 0, 100);
    view->Invalidate();
    EXPECT_EQ(At(35, 25), ColorOf(cyan)) << "transparent";
    EXPECT_EQ(At(45, 25), platform::MakeColor(200, 0, 100)) << "dark";
    EXPECT_EQ(At(55, 25), platform::MakeColor(200, 0, 100)) << "brown";
    EXPECT_EQ(At(65, 25), ColorOf(grey)) << "copied, not combined";
    // Canvas column 41 is bit 6 of byte 5 of its mask row; column 39 (transparent) stays clear.
    const uint8_t* row = top.MBmp().Bits.data() + 25 * top.MBmp().Line;
    EXPECT_EQ(row[5] & 0x40, 0x40);
    EXPECT_EQ(row[4] & 0x01, 0);
}

TEST_F(RasterLayerTest, FileThatCannotBeOpenedMakesNoLayer) {
    const std::string damaged = Write("damaged.tbm", std::string(3000, 'x'));
    const std::string sid = Write("photo.sid", "not a SID image");
    const size_t before = broker->GDS_L.size();
    for (const std::string& file : {damaged, sid, Path("missing.tbm")}) {
        EXPECT_THROW(CreateDS<TGdsRasR>(broker.get(), true, "", file), platform::Exception) << file;
        EXPECT_EQ(broker->GDS_L.size(), before) << file;
    }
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
    ras.SetTrKlicR({-30, 0, 1, 70, -1, 0}); // ten metres along X
    EXPECT_EQ(ras.LimRas().X1, opened.X1 + 10);
    ras.SetPosRot({5, 1, 0, 0, 0, 1}, TPosRotMerDataM{});
    ras.ResetBitmapToWorld();
    BindMainPomPort(nullptr);
    EXPECT_EQ(pom.Prn,
              (std::vector<std::string>{"1 " + Path("placed.tbm") + " - zrušen lokální posun rastru",
                                        "1 " + Path("placed.tbm") + " - zrušena dotransformace rastru"}));
    const TDRect back = ras.LimRas();
    EXPECT_EQ((std::array{back.X1, back.Y1, back.X2, back.Y2}),
              (std::array{opened.X1, opened.Y1, opened.X2, opened.Y2}));
}

TEST_F(RasterLayerTest, PixelUnderThePointIsOfferedBehindEveryElement) {
    TGdsRasR& ras = Open(MakeTbm("pick.tbm", [](int32_t c, int32_t r) {
        return Rgb{uint8_t(10 * c), uint8_t(20 + r), 30};
    }));
    Disp().HledGlob.HledPar = HledPata;
    // Raster pixel coordinates (3.0, 2.5): X = row - 40, Y = 70 - column.
    EXPECT_EQ(ras.FindNearest({-37.5, 67}, HledPata, 0.5, {}), -1);
    ASSERT_EQ(ras.BlObj->nBlizObj, 1);
    const TBlizObj& got = ras.BlObj->BlizkeObj[0];
    EXPECT_EQ(got.o.Source, ras.GdsHandle());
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
    EXPECT_EQ(pal.SelObjInfo(pal.BlObj->BlizkeObj[0].o), "pal.tbm : xy=2,3 RGB(10,20,30) (7)");

    struct Miss {
        TDPoint p;
        uint16_t mode;
    };
    for (const Miss& m : {Miss{{-45, 67}, HledPata}, Miss{{-37.5, 67}, HledVrchol}}) {
        Disp().HledGlob.HledPar = m.mode;
        ras.FindNearest(m.p, m.mode, 0.5, {});
        EXPECT_EQ(ras.BlObj->nBlizObj, 0) << m.p.X << " " << m.mode;
    }
}

} // namespace
} // namespace tarvo
