// A text point list of 100,000 points ("CB Y X Z KK", blanks between) read through its descriptor,
// paired with its floor, a plain split of the same file's lines into items; the list drawn once into a
// 1024 x 768 headless view fitted to it is timed apart.
#include "bench/BenchPaired.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "formats/txx/GdsTxtSez.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Points = 100000;

struct TBigList {
    TBigList() {
        std::ofstream o(Text, std::ios::binary);
        char line[96];
        for (int32_t i = 0; i < Points; ++i) {
            const int n = std::snprintf(line, sizeof line, "%d %.3f %.3f %.2f %d\r\n", 100000 + i,
                                        740000.0 + (i % 400) * 2.5, 1040000.0 + (i / 400) * 2.5, 250.0 + i % 97,
                                        i % 9);
            o.write(line, n);
        }
        TTxxSezDsc d;
        d.PolDsc = {5, 1, 3, 2, -4, -5, 0, 0};
        o.close();
        TTxtSezParLvl labels;
        labels.Txt = 1;
        WriteTxxDescriptor(Txx, "body.txt", d, labels);
        Dsc = d;
    }
    TTempDirGuard Tmp;
    const std::string Text = Tmp.Root.Path + "/body.txt";
    const std::string Txx = Tmp.Root.Path + "/body.txx";
    TTxxSezDsc Dsc;
};

// The floor: the file read whole and its lines cut at blanks into items.
int64_t SplitLines(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int64_t items = 0;
    size_t at = 0;
    while (at < s.size()) {
        size_t end = s.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = s.size();
        const std::string_view line(s.data() + at, end - at);
        for (size_t i = 0; i < line.size();) {
            while (i < line.size() && line[i] == ' ')
                ++i;
            const size_t from = i;
            while (i < line.size() && line[i] != ' ')
                ++i;
            items += i > from;
        }
        at = end + 1;
    }
    return items;
}

void BM_TxxRead(benchmark::State& state) {
    const TBigList list;
    int32_t count = 0;
    bench::TPairedRuns::Run(state, {"floor", "read"},
                            {[&] { benchmark::DoNotOptimize(SplitLines(list.Text)); },
                             [&] {
                                 const TTmpSezObj o(list.Text, list.Dsc);
                                 count = o.Count();
                             }});
    state.counters["points"] = count;
}
BENCHMARK(BM_TxxRead)->Iterations(7)->Unit(benchmark::kMillisecond);

// Opening the descriptor and drawing the layer with its labels once.
void BM_TxxOpenDraw(benchmark::State& state) {
    const TBigList list;
    StartBroker();
    InitDrawingPalette();
    TGDBroker broker;
    TFakeControl control(true, 1024, 768);
    TGDView view(&control);
    broker.AddGDV(&view);
    int32_t count = 0;
    for (auto _ : state) {
        auto gds = TGdsTxtSez::CreateObj(&broker, list.Txx, 0);
        view.FITALL();
        count = gds->CountEnt();
    }
    state.counters["points"] = count;
}
BENCHMARK(BM_TxxOpenDraw)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
