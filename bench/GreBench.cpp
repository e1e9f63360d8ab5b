// Redrawing a generated GRE drawing of 200,000 polylines (the squares of the DGN benchmark, 10 x 10 m
// on a 15 m grid) into the off-screen image of a view that shows all of it, paired with the redraw of
// the DGN drawing of the same shapes. The GRE drawing stays in the temporary folder
// (tarvo-bench-gre-<n>.GRN with its .GRA).
#include "bench/BenchFiles.h"
#include "bench/BenchPaired.h"
#include "bench/DgnFiles.h"
#include "dgn/source/DgnGds.h"
#include "display/DgCash.h"
#include "display/DgLvlColor.h"
#include "display/tests/DisplayFakes.h"
#include "formats/gre/GreGds.h"
#include "formats/gre/tests/GreWriter.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "platform/Bitmap.h"
#include "platform/Messages.h"
#include "platform/Path.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Side = 1024;

std::string MakeGre(int32_t n) {
    const std::string f =
        (std::filesystem::temp_directory_path() / ("tarvo-bench-gre-" + std::to_string(n) + ".GRN")).string();
    if (std::filesystem::exists(f) && std::filesystem::exists(platform::ChangeFileExt(f, ".GRA")))
        return f;
    TGre_Obj g(f, GreZapis, true, false, false);
    TGreWriter w(g);
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(double(n))));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = (i % side) * 15000, y = (i / side) * 15000;
        GtPolyl pl{};
        pl.vrch = 5;
        const int32_t v[5][2] = {{x, y}, {x + 10000, y}, {x + 10000, y + 10000}, {x, y + 10000}, {x, y}};
        for (int32_t k = 0; k < 5; ++k) {
            pl.v[k].yx = {v[k][1], v[k][0]};
            pl.v[k].AtrS.geo = 1;
        }
        w.Add(int8_t(-1 - i % 60), epline, &pl, 2 + 5 * 22, {}, ReducedLim({{y, x}, {y + 10000, x + 10000}}));
    }
    return f;
}

// A layer in a square headless view of its own fitted to the layer's extent.
struct TLayer {
    explicit TLayer(const std::function<std::unique_ptr<TGDSource>(TGDBroker*)>& Make)
        : Control(true, Side, Side), View(&Control) {
        Broker.AddGDV(&View);
        Src = Make(&Broker);
        const TDRect e = Src->GetExtents();
        const double s = (Side - 32) / std::max(e.X2 - e.X1, e.Y2 - e.Y1);
        const TDPoint c = DRectCenter(e);
        View.WorldToCan = {Side / 2 + s * c.Y, 0, -s, Side / 2 - s * c.X, s, 0};
        View.ComputeReferLimits();
    }
    ~TLayer() { Src.reset(); }
    void Redraw() {
        View.Invalidate();
        benchmark::DoNotOptimize(View.CBMP()->Pixel(Side / 2, Side / 2));
    }
    TGDBroker Broker;
    TFakeControl Control;
    TGDView View;
    std::unique_ptr<TGDSource> Src;
};

// Paired: the GRE layer's redraw, then the DGN layer's; ratio_dgn_gre is the DGN time over the GRE time.
void BM_GreRedrawVsDgn(benchmark::State& state) {
    const int32_t n = int32_t(state.range(0));
    const std::string gre = MakeGre(n), dgn = bench::MakeDgn(n);
    TTempDirGuard temp;
    platform::MessageBus().Reset();
    ResetDLibType();
    DGBrokerStartup();
    InitDrawingPalette();
    for (size_t i = 0; i < LvlColorGlob().Default.size(); ++i)
        LvlColorGlob().Default[i] = uint8_t(1 + i % 15);
    {
        TLayer g([&](TGDBroker* b) { return TGreGds::CreateObj(b, gre, 64); });
        TLayer d([&](TGDBroker* b) { return TGdsDgn::CreateObj(b, dgn, 64, 3); });
        bench::TPairedRuns::Run(state, {"gre", "dgn"}, {[&] { g.Redraw(); }, [&] { d.Redraw(); }});
    }
    state.SetItemsProcessed(state.iterations() * n);
    ResetDrawCash();
    ResetGdsGlobals();
    ResetLvlColorGlob();
    platform::MessageBus().Reset();
}

} // namespace

BENCHMARK(BM_GreRedrawVsDgn)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(5);
