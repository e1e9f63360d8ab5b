#include "raster/DGdsRas.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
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
                        double dx = 0) {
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

} // namespace
} // namespace tarvo
