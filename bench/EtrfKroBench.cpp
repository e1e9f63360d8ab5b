// The ETRF2000 transformer on the published grids: the full chain over 10 M generated points, the
// reverse, the cache load, and PROJ's cct on the Helmert and plain Krovak part of 1 M points in the same
// run (text in and out, when proj-bin is installed) with the ratio of the points per second. The chains
// run as the program's conversions of many points do: a point the tables refuse is counted, not raised.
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

// Boxes of the generated points (degrees, or S-JTSK metres for the reverse), by the benchmark's argument:
// 0 the territory with its surroundings, where about a third of the points lies beyond the grids and is
// refused; 1 inside the border, the chain alone.
struct TBox {
    double Lo1, Lo2, La1, La2;
};
constexpr TBox Boxes[] = {{12.2, 18.8, 48.6, 51.0}, {13.3, 17.3, 49.2, 50.2}};
constexpr TBox JtskBoxes[] = {{460000, 880000, 950000, 1220000}, {560000, 800000, 1060000, 1160000}};

// The points of the box, the same for each run.
template <class F> void ForPoints(const TBox& box, size_t n, F&& f) {
    std::mt19937_64 rnd(42);
    std::uniform_real_distribution<double> lon(box.Lo1, box.Lo2), lat(box.La1, box.La2);
    for (size_t i = 0; i < n; ++i)
        f(lat(rnd), lon(rnd));
}

double CctSeconds(const TBox& box, size_t n) {
    if (std::system("command -v cct >/dev/null 2>&1") != 0)
        return -1;
    const std::string in = std::filesystem::temp_directory_path().string() + "/tarvo-bench-cct.txt";
    if (FILE* f = std::fopen(in.c_str(), "w")) {
        ForPoints(box, n, [f](double b, double l) { std::fprintf(f, "%.9f %.9f 300 0\n", l, b); });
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
    const TBox& box = Boxes[size_t(state.range(0))];
    const size_t n = 10'000'000;
    TPeakMemory peak;
    size_t refused = 0;
    double sum = 0, seconds = 0;
    TEtrfKro2000::TRefusal why;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ForPoints(box, n, [&](double b, double l) {
            double Y, X, H;
            if (k.ETRF_KrovOk(b, l, 300, Y, X, H, false, why))
                sum += Y;
            else
                ++refused;
        });
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(sum);
    peak.Report(state);
    state.counters["points_per_s"] =
        benchmark::Counter(double(n) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["refused"] = double(refused) / state.iterations();
    const double cct = CctSeconds(box, 1'000'000);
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
    TEtrfKro2000::TRefusal why;
    for (auto _ : state) {
        std::mt19937_64 rnd(7);
        const TBox& box = JtskBoxes[size_t(state.range(0))];
        std::uniform_real_distribution<double> y(box.Lo1, box.Lo2), x(box.La1, box.La2);
        for (size_t i = 0; i < n; ++i) {
            double B, L, H;
            if (k.Krov_ETRFOk(B, L, H, y(rnd), x(rnd), 300, false, why))
                sum += B;
            else
                ++refused;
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

BENCHMARK(BM_EtrfKro_FullChain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_EtrfKro_Reverse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_EtrfKro_CacheLoad)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarvo::bench
