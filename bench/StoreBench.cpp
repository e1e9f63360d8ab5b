// The element store on a drawing of a cadastral area: opening it (the address table is rebuilt from
// the whole file) and a cursor's pass over every element.
#include "foundation/DMath.h"
#include "foundation/tests/StreamTestFiles.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj_Hooks.h"
#include "store/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Elements = 100000;

// Element i: a zigzag line of 2 to 6 vertices in its own 10 m cell, 300 cells to a row (centimetres).
TBuf AreaLine(int32_t i) {
    const int32_t x0 = (i % 300) * 1000, y0 = (i / 300) * 1000, n = 2 + i % 5;
    std::vector<TV> vs;
    for (int32_t k = 0; k < n; ++k)
        vs.push_back({x0 + k * 200, y0 + (k % 2) * 700, 25000, uint8_t(k == 0 ? 0 : 1)});
    TBuf r = Line115(vs, i + 1);
    const int32_t lim[4] = {x0, y0, x0 + (n - 1) * 200, y0 + 700};
    for (size_t k = 0; k < 4; ++k)
        PutI32(r, 8 + 4 * k, lim[k]);
    return r;
}

// The drawing in a temporary folder: header, catalogue, the lines, end mark.
struct TAreaDrawing {
    TAreaDrawing() {
        ResetReposPorts();
        ResetRoundState();
        std::vector<TBuf> records{CatalogueRecord()};
        for (int32_t i = 0; i < Elements; ++i)
            records.push_back(AreaLine(i));
        TBuf b = DrawingOf(records);
        PutI32(b, 32, Elements); // MaxOID
        WriteBytes(Name, std::string(b.begin(), b.end()));
    }

    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/area.QYD2";
};

void BM_OpenDrawing(benchmark::State& state) {
    const TAreaDrawing d;
    for (auto _ : state) {
        auto r = TLyxRepos::Create(d.Name, omExcl);
        benchmark::DoNotOptimize(r->Count());
    }
    state.SetItemsProcessed(state.iterations() * Elements);
}
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond);

void BM_WalkDrawing(benchmark::State& state) {
    const TAreaDrawing d;
    auto r = TLyxRepos::Create(d.Name, omRead);
    TDRect none;
    InitDRectEmpty(none);
    for (auto _ : state) {
        int32_t n = 0;
        r->StartObjekty(none, true, r->x_St);
        while (r->NextObjekt(r->x_St))
            ++n;
        if (n != Elements + 2) // with the header and the catalogue
            state.SkipWithError("the cursor missed elements");
    }
    state.SetItemsProcessed(state.iterations() * Elements);
}
BENCHMARK(BM_WalkDrawing)->Unit(benchmark::kMillisecond);

} // namespace
