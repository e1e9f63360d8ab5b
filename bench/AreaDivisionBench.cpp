// The area division of a 2 000-vertex area (a circle of 100 m radius, its vertices on whole millimetres)
// into 50 claimed parts by a straight dividing line across the direction. Floor: per part, 40 polygon areas
// (the bisection's usual step count) of the polygon that remains before that part is cut, in the same run.
#include "bench/BenchPaired.h"
#include "tools/DeleniSolver.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace tarvo;

namespace {

constexpr int Vrcholy = 2000;
constexpr int Dily = 50;

TDeleniZadani Kruh() {
    TDeleniZadani z;
    for (int i = 0; i < Vrcholy; ++i) {
        const double a = 2 * std::numbers::pi * (i + 0.5) / Vrcholy; // no vertex on the first line
        z.Plocha.push_back({std::round(100000 * std::cos(a)) / 1000, std::round(100000 * std::sin(a)) / 1000});
    }
    z.Linie = {{0, -150}, {0, 150}};
    z.Smer1 = {1, 0};
    return z;
}

std::vector<TDilRec> Naroky(double total) {
    std::vector<TDilRec> d(Dily);
    for (int i = 0; i < Dily; ++i) {
        d[size_t(i)].N = i;
        d[size_t(i)].Narok = total / Dily;
    }
    return d;
}

void BM_AreaDivision(benchmark::State& state) {
    const TDeleniZadani z = Kruh();
    const double total = PlochaPolygonu(z.Plocha);
    // The polygons that remain before each part: the circle's vertices beyond the previous cut.
    std::vector<TDilRec> dily = Naroky(total);
    const TDeleniVysledek once = RozdelPlochu(z, dily);
    std::vector<std::vector<TDPoint>> zbytky;
    for (size_t k = 0; k + 1 < once.NoveDsc.size() + 1 && k < size_t(Dily - 1); ++k) {
        const double x = k == 0 ? -1e9 : once.NoveBody[once.NoveDsc[k] - 1].X;
        std::vector<TDPoint> r;
        for (const TDPoint& p : z.Plocha)
            if (p.X >= x)
                r.push_back(p);
        zbytky.push_back(r);
    }
    double sink = 0;
    tarvo::bench::TPairedRuns::Run(
        state, {"floor", "division"},
        {[&] {
             for (const auto& r : zbytky)
                 for (int i = 0; i < 40; ++i)
                     sink += PlochaPolygonu(r);
             benchmark::DoNotOptimize(sink);
         },
         [&] {
             std::vector<TDilRec> d = Naroky(total);
             const TDeleniVysledek v = RozdelPlochu(z, d);
             benchmark::DoNotOptimize(v.NoveBody.data());
             if (v.Dily.size() != size_t(Dily))
                 state.SkipWithError("the division stopped early");
         }});
    state.counters["parts"] = double(once.Dily.size());
}
BENCHMARK(BM_AreaDivision)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
