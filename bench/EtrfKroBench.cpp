// The ETRF2000 transformer on the published grids: the full chain over 10 M generated points, the
// reverse, the cache load, and PROJ's cct on the Helmert and plain Krovak part of 1 M points in the same
// run (text in and out, when proj-bin is installed) with the ratio of the points per second.
#include "BenchPeak.h"

#include "platform/testsupport/TestFiles.h" // RunTool
#include "transform/EtrfKro.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace tarvo::bench {
namespace {

const std::string Grids = TARVO_TESTDATA "/proj-cz";

struct TGridsHere {
    std::string Cache = std::filesystem::temp_directory_path().string() + "/tarvo-bench-etrf";
    TEtrfKroFiles Files() const { return {{Grids}, Cache, {}}; }
};

// Points over the territory, the same for each run: a box inside the border, so that the chain is timed
// and not the refusal of points abroad (each one an exception).
template <class F> void ForPoints(size_t n, F&& f) {
    std::mt19937_64 rnd(42);
    std::uniform_real_distribution<double> lon(13.3, 17.3), lat(49.2, 50.2);
    for (size_t i = 0; i < n; ++i)
        f(lat(rnd), lon(rnd));
}

double CctSeconds(size_t n) {
    if (std::system("command -v cct >/dev/null 2>&1") != 0)
        return -1;
    const std::string in = std::filesystem::temp_directory_path().string() + "/tarvo-bench-cct.txt";
    if (FILE* f = std::fopen(in.c_str(), "w")) {
        ForPoints(n, [f](double b, double l) { std::fprintf(f, "%.9f %.9f 300 0\n", l, b); });
        std::fclose(f);
    }
    const auto start = std::chrono::steady_clock::now();
    test::RunTool(
        "cct -d 4 +proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart "
        "+ellps=GRS80 +step +proj=helmert +x=-572.203 +y=-85.328 +z=-461.934 +rx=4.97311727 "
        "+ry=1.52900087 +rz=5.24832714 +s=-3.5393 +convention=coordinate_frame +step +inv +proj=cart "
        "+ellps=bessel +step +proj=krovak +czech +ellps=bessel " +
        in + " >/dev/null");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove(in);
    return s;
}

void BM_EtrfKro_FullChain(benchmark::State& state) {
    TGridsHere here;
    TEtrfKro2000 k(1, here.Files());
    if (!k.JeXY || !k.JeHG) {
        state.SkipWithError("no grids in the outside test data");
        return;
    }
    const size_t n = 10'000'000;
    TPeakMemory peak;
    size_t refused = 0;
    double sum = 0, seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ForPoints(n, [&](double b, double l) {
            double Y, X, H;
            try {
                k.ETRF_Krov(b, l, 300, Y, X, H, false);
                sum += Y;
            } catch (const ETransfError&) {
                ++refused;
            }
        });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(sum);
    peak.Report(state);
    state.counters["points_per_s"] =
        benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["refused"] = double(refused) / state.iterations();
    const double cct = CctSeconds(1'000'000);
    if (cct > 0) {
        state.counters["cct_points_per_s"] = 1e6 / cct;
        state.counters["ratio_to_cct"] = (double(n) * double(state.iterations()) / seconds) / (1e6 / cct);
    }
}

void BM_EtrfKro_Reverse(benchmark::State& state) {
    TGridsHere here;
    TEtrfKro2000 k(1, here.Files());
    const size_t n = 1'000'000;
    double sum = 0;
    size_t refused = 0;
    for (auto _ : state) {
        std::mt19937_64 rnd(7);
        std::uniform_real_distribution<double> y(560000, 800000), x(1060000, 1160000);
        for (size_t i = 0; i < n; ++i) {
            double B, L, H;
            try {
                k.Krov_ETRF(B, L, H, y(rnd), x(rnd), 300, false);
                sum += B;
            } catch (const ETransfError&) {
                ++refused;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["refused"] = double(refused) / state.iterations();
    state.counters["points_per_s"] =
        benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_EtrfKro_CacheLoad(benchmark::State& state) {
    TGridsHere here;
    { TEtrfKro2000 first(1, here.Files()); } // writes the cache
    for (auto _ : state) {
        TEtrfKro2000 k(1, here.Files());
        benchmark::DoNotOptimize(k.JeXY);
    }
}

BENCHMARK(BM_EtrfKro_FullChain)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_EtrfKro_Reverse)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_EtrfKro_CacheLoad)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvo::bench
