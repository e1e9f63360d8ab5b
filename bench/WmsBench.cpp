// A WMS layer over a local map server (Debian's cgi-mapserver behind the tests' server on 127.0.0.1, over
// a generated photo of 2,048 x 2,048 pixels at 50 m): 30 pans of a 1920 x 1080 view, each frame asking
// for one PNG image of the view, and decoding and drawing it when it has come. The floor fetches the same
// GetMap requests and decodes their images without drawing. Both are timed in this thread's processor time,
// so that the map server's own work in its process is left out of both.
#include "bench/BenchPaired.h"
#include "bench/TbmFiles.h" // TempFile
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Messages.h"
#include "raster/DGdsRas_Wms.h"
#include "raster/RasTile_Geo.h"
#include "raster/UGetHttpData.h"
#include "raster/UWmsData.h"
#include "raster/tests/ImageBuilders.h"
#include "raster/tests/WmsHarness.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t ViewW = 1920, ViewH = 1080, Side = 2048, Frames = 30;
constexpr double Pixel = 50; // metres

class TWmsScene {
public:
    TWmsScene() : Dir(bench::TempFile("tarvo-bench-wms")) {
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        FilesCtx().TempDir = Dir + "/";
        test::TPngSpec s = test::PngSpec(Side, Side, PNG_COLOR_TYPE_RGB, 8);
        s.Rows.resize(size_t(Side) * Side * 3);
        for (int64_t y = 0; y < Side; ++y)
            for (int64_t x = 0; x < Side; ++x) {
                uint8_t* p = &s.Rows[size_t(3 * (y * Side + x))];
                p[0] = static_cast<uint8_t>((x >> 3) ^ (y >> 4));
                p[1] = static_cast<uint8_t>((x + y) >> 5);
                p[2] = static_cast<uint8_t>(((x * y) >> 14) + ((x ^ y) & 15));
            }
        std::ofstream(Dir + "/photo.png", std::ios::binary) << test::BuildPng(s);
        // EPSG:5514 x -800000 .. -697600, y -1102400 .. -1000000.
        std::ofstream(Dir + "/photo.pgw") << Pixel << "\n0\n0\n" << -Pixel << "\n" << -800000 + Pixel / 2 << "\n"
                                          << -1000000 - Pixel / 2 << "\n";
        Server.StartMapServer(Dir, Dir + "/photo.png");
        platform::MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        Broker = std::make_unique<TGDBroker>();
        Main = std::make_unique<test::TTestMainWindow>(*Broker);
        View = std::make_unique<TGDView>(&Control);
        Broker->AddGDV(View.get());
        TWmsServerRegRec rec(nullptr, 0);
        rec.FURL = Server.Url() + "/wms";
        rec.FTitle = "photo";
        rec.FTransparent = false;
        Layer = CreateDS<TGdsRasWms>(Broker.get(), Broker.get(), false, rec);
        Layer->WMS().SetActLayers("grid");
        Layer->SetLimRas();
        platform::MessageBus().processPendingMessages();
    }
    ~TWmsScene() {
        View.reset();
        Layer.reset();
        Main.reset();
        Broker.reset();
        ResetProgramState();
        std::filesystem::remove_all(Dir);
    }
    // Pan i: the view's centre at S-JTSK (1050000 + 30 i px, 750000 - 60 i px), 50 m a pixel.
    void PanTo(int32_t i) {
        const double x = 1050000 + 30 * Pixel * i, y = 750000 - 60 * Pixel * i;
        View->WorldToCan = {ViewW / 2.0 + y / Pixel, 0, -1 / Pixel, ViewH / 2.0 - x / Pixel, 1 / Pixel, 0};
        View->ComputeReferLimits();
    }
    // A pan's drawing, its answer and the drawing that the answer posts.
    void Pan(int32_t i) {
        PanTo(i);
        View->Invalidate();
        test::DeliverAnswers();
    }
    void Frame() {
        for (int32_t i = 0; i < Frames; ++i)
            Pan(i);
    }
    // The GetMap requests of the frames, as the layer asked them.
    void Record() {
        for (int32_t i = 0; i < Frames; ++i) {
            Pan(i);
            Requests.push_back(Layer->WMS().ActLayers().AllData().GetStr());
        }
    }
    void Floor() {
        TGetHttpData http(Server.Url() + "/wms");
        for (const std::string& q : Requests) {
            std::string data;
            http.GetData(q, data);
            TEMemoryStream stream("", fmCreate);
            stream.WriteBuffer(data.data(), static_cast<int32_t>(data.size()));
            stream.SetPosition(0);
            TGeoBitmap image(nullptr);
            image.DoWmsRas(rext_PNG, stream, {0, 0, 1, 0, 1, 0}, false, false);
            benchmark::DoNotOptimize(image.ImageWidth());
        }
    }

    std::string Dir;
    test::TWmsHarness Server;
    std::unique_ptr<TGDBroker> Broker;
    std::unique_ptr<test::TTestMainWindow> Main;
    test::TFakeControl Control{true, ViewW, ViewH};
    std::unique_ptr<TGDView> View;
    std::unique_ptr<TGdsRasWms> Layer;
    std::vector<std::string> Requests;
};

void BM_WmsFrame(benchmark::State& state) {
    if (!test::TWmsHarness::MapServerInstalled()) {
        state.SkipWithError("no cgi-mapserver");
        return;
    }
    TWmsScene s;
    s.Record();
    bench::TPairedRuns::Run(state, {"floor", "frame"}, {[&] { s.Floor(); }, [&] { s.Frame(); }});
    state.counters["frames"] = Frames;
    state.counters["requests"] = double(s.Requests.size());
}

} // namespace

BENCHMARK(BM_WmsFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
