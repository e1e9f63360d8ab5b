// Drawing the lines of a cadastral area through a drawing source's line calls and the drawing cache
// into the off-screen image of a view that shows the whole area.
#include "display/DgCash.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Lines = 100000;
constexpr int32_t Width = 1600, Height = 1200;

// Line i: a zigzag of 2 to 6 vertices in its own cell of a 400 x 250 grid over 3.2 x 2.4 km.
std::vector<TDPoint> AreaLine(int32_t i) {
    const double x0 = (i % 400) * 8.0, y0 = (i / 400) * 9.6;
    std::vector<TDPoint> pts;
    for (int32_t k = 0; k < 2 + i % 5; ++k)
        pts.push_back({x0 + k * 1.6, y0 + (k % 2) * 7.0});
    return pts;
}

// Half a pixel per metre, north up; the source draws in world coordinates.
struct TAreaView {
    TAreaView() {
        platform::MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        InitDrawingPalette();
        Image.SetSize(Width, Height);
        View.SetClipRect({0, 0, Width, Height});
        View.WorldToCan = {0, 0.5, 0, Height, 0, -0.5};
        View.WCan = &Image.Canvas();
        Source.SetView(&View);
        for (int32_t i = 0; i < Lines; ++i)
            Area.push_back(AreaLine(i));
    }
    ~TAreaView() {
        ResetDrawCash();
        ResetGdsGlobals();
        platform::MessageBus().Reset();
    }

    TFakeControl Control{true, Width, Height};
    TFakeView View{&Control};
    platform::TBitmap Image;
    TFakeSource Source;
    std::vector<std::vector<TDPoint>> Area;
};

// Arg: the number of pen colours the lines take in turn; with more than one every line is a batch.
void BM_DrawLines(benchmark::State& state) {
    TAreaView v;
    const auto colours = int32_t(state.range(0));
    TDispHdr hdr;
    hdr.BruS = 1; // not filled
    for (auto _ : state) {
        for (int32_t i = 0; i < Lines; ++i) {
            const std::vector<TDPoint>& pts = v.Area[size_t(i)];
            hdr.PenC = uint8_t(1 + i % colours);
            v.Source.PrStartLine_(pts[0], hdr, 0, 1);
            for (size_t k = 1; k < pts.size(); ++k)
                v.Source.PrLineTo_(pts[k]);
            v.Source.PrFinishLine_();
        }
        v.Source.FlushCash();
    }
    if (v.Image.Pixel(800, 600) == platform::clWhite) // the first vertex of line 50200
        state.SkipWithError("the lines did not reach the image");
    state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_DrawLines)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace
