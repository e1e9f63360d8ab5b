// Three raster layers under one view of 1920 x 1080: a colour raster of 30,000 x 30,000 pixels in JPEG
// tiles, a PNG image of 4,000 x 3,000 with its world file, and a transparent line-work raster of 8,000 x
// 8,000 in zlib tiles, redrawn over 30 pans. The floor draws the same rasters into memory, each through
// its DejRastr, without combining them with the view.
#include "bench/BenchPaired.h"
#include "bench/TbmFiles.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "raster/DGdsRas.h"
#include "raster/RasHdrA.h"
#include "raster/tests/ImageBuilders.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t ViewW = 1920, ViewH = 1080;

void Photo(int64_t x, int64_t y, uint8_t* bgr) {
    bgr[0] = static_cast<uint8_t>((x >> 3) ^ (y >> 4));
    bgr[1] = static_cast<uint8_t>((x + y) >> 5);
    bgr[2] = static_cast<uint8_t>(((x * y) >> 14) + ((x ^ y) & 15));
}

// Black and brown lines on white: a scanned map sheet.
void LineWork(int64_t x, int64_t y, uint8_t* bgr) {
    const bool line = x % 50 < 2 || y % 70 < 2;
    const bool brown = (x + y) % 300 < 3;
    bgr[0] = line ? 10 : brown ? 50 : 255;
    bgr[1] = line ? 10 : brown ? 60 : 255;
    bgr[2] = line ? 10 : brown ? 120 : 255;
}

std::string MakePng(const std::string& name) {
    if (!std::filesystem::exists(name)) {
        test::TPngSpec s = test::PngSpec(4000, 3000, PNG_COLOR_TYPE_RGB, 8);
        s.Rows.resize(size_t(4000) * 3000 * 3);
        for (int64_t y = 0; y < 3000; ++y)
            for (int64_t x = 0; x < 4000; ++x) {
                uint8_t bgr[3];
                Photo(x * 7, y * 5, bgr);
                uint8_t* p = &s.Rows[size_t(3 * (y * 4000 + x))];
                p[0] = bgr[2], p[1] = bgr[1], p[2] = bgr[0];
            }
        std::ofstream(name, std::ios::binary) << test::BuildPng(s);
    }
    // Column 2000 + c, row 2000 + r of the tiled rasters.
    WriteWorldFile(platform::ChangeFileExt(name, ".pgw"), {2000, 1, 0, -2000, 0, -1});
    return name;
}

class TLayersView {
public:
    TLayersView() {
        platform::MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        const std::string photo = bench::TempFile("tarvo-bench-tbm-30000.tbm");
        bench::MakeTbm(photo, 30000, tcdJpeg, Photo);
        const std::string lines = bench::TempFile("tarvo-bench-lines-8000.tbm");
        bench::MakeTbm(lines, 8000, tcdZLib, LineWork, 2);
        const std::string png = MakePng(bench::TempFile("tarvo-bench-photo-4000.png"));
        Broker = std::make_unique<TGDBroker>();
        Main = std::make_unique<test::TTestMainWindow>(*Broker);
        View = std::make_unique<TGDView>(&Control);
        Broker->AddGDV(View.get());
        Layers.push_back(CreateDS<TGdsRasR>(Broker.get(), true, "", photo));
        Layers.push_back(CreateDS<TGdsRasX>(Broker.get(), true, "", png));
        Layers.push_back(CreateDS<TGdsRasR>(Broker.get(), true, "", lines));
        platform::MessageBus().processPendingMessages();
    }
    ~TLayersView() {
        View.reset();
        Layers.clear();
        Main.reset();
        Broker.reset();
        ResetProgramState();
    }
    // The view's corner at world (x, -y): one metre per pixel.
    void PanTo(double x, double y) {
        View->WorldToCan = {-x, 1, 0, -y, 0, -1};
        View->ComputeReferLimits();
    }
    void Redraw() { View->Invalidate(); }
    // Each raster into memory of the view's size, as a layer renders it, without the copy.
    void DrawIntoMemory() {
        for (auto& l : Layers) {
            auto& ras = static_cast<TGdsRast&>(*l);
            TBaseBitmap& r = *ras.Ras();
            Memory.assign(size_t(ViewW) * ViewH * 3, 255);
            TDibBitmap target;
            target.Width = ViewW;
            target.Height = ViewH;
            const TDibBits bits{Memory.data() + size_t(ViewH - 1) * ViewW * 3, -ptrdiff_t(ViewW) * 3, 24};
            r.DejRastr(target, &bits, 0xFFFFFF, View->WorldToCan, r.GetOptUroven(1));
        }
    }
    void Forget() {
        for (auto& l : Layers)
            if (auto* tb = dynamic_cast<TiledBitmap*>(static_cast<TGdsRast&>(*l).Ras()))
                tb->Uklid();
    }

    std::unique_ptr<TGDBroker> Broker;
    std::unique_ptr<test::TTestMainWindow> Main;
    test::TFakeControl Control{true, ViewW, ViewH};
    std::unique_ptr<TGDView> View;
    std::vector<std::unique_ptr<TGDSource>> Layers;
    std::vector<uint8_t> Memory;
};

// 30 pans of 60 by 30 pixels, the first from cold tiles, each frame drawn once.
void Frames(TLayersView& v, const std::function<void()>& draw) {
    v.Forget();
    for (int i = 0; i < 30; ++i) {
        v.PanTo(2000 + 60 * i, 2000 + 30 * i);
        draw();
    }
}

void BM_RasterLayersFrame(benchmark::State& state) {
    TLayersView v;
    bench::TPairedRuns::Run(state, {"floor", "frame"},
                            {[&] { Frames(v, [&] { v.DrawIntoMemory(); }); }, [&] { Frames(v, [&] { v.Redraw(); }); }});
    state.counters["frames"] = 30;
}

} // namespace

BENCHMARK(BM_RasterLayersFrame)->Unit(benchmark::kMillisecond)->Iterations(7);
