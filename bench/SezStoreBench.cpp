// A .SEZ list of 200,000 points in 2,000 groups: random reads of points by number and a walk of all
// points in number order, beside their floors: the same 512-byte reads at the offsets the lookups need,
// and one sequential read of the file. A nearest-point search over the list (it has no spatial index)
// walks every point; the .XYZ2 list's indexed search is BM_NearestPoint.
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/tests/StreamTestFiles.h"
#include "pointlists/DGse.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t Skupin = 2000, Bodu = 100;

GseTklc Cislo(int32_t i) {
    const int32_t g = i / Bodu;
    return {uint16_t(10 + g / 100), uint16_t(1 + g % 100), uint16_t(1 + i % Bodu)};
}

struct TSezSoubor {
    test::TTempDirGuard Temp;
    std::string Name = Temp.Root.Path + "/body.SEZ";
    TSezSoubor() {
        CreateCompareObj();
        std::string lok = "BENCH";
        uint8_t pres = 0;
        TGsez g(Name, fmCreate, lok, pres, 1, {});
        for (int32_t i = 0; i < Skupin * Bodu; ++i) {
            GseRec r;
            r.tp = 3;
            r.Ys = 740000000 + (i % 1000) * 10000;
            r.Xs = 1045000000 + (i / 1000) * 10000;
            g.GsePis(Cislo(i), r);
        }
    }
};

TSezSoubor& Soubor() {
    static TSezSoubor s;
    return s;
}

std::unique_ptr<TGsez> Otevri() {
    std::string lok;
    uint8_t pres = 0;
    return std::make_unique<TGsez>(Soubor().Name, fmOpenRead | fmShareDenyNone, lok, pres, 0, TDPoint{});
}

std::vector<GseTklc> Nahodna(size_t n) {
    std::mt19937 rnd(7);
    std::vector<GseTklc> v(n);
    for (auto& k : v)
        k = Cislo(int32_t(rnd() % (Skupin * Bodu)));
    return v;
}

constexpr size_t Hledani = 20000;

void BM_SezStore_GseCti(benchmark::State& state) {
    auto g = Otevri();
    const auto klice = Nahodna(Hledani);
    for (auto _ : state) {
        const int64_t pred = g->CteniBloku;
        for (const GseTklc& k : klice) {
            GseRec r;
            bool nasel = false;
            g->GseCti(k, r, nasel);
            benchmark::DoNotOptimize(r);
        }
        state.counters["reads/lookup"] = double(g->CteniBloku - pred) / double(klice.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Hledani));
}
BENCHMARK(BM_SezStore_GseCti)->Unit(benchmark::kMillisecond);

// The blocks the same lookups read, read by offset.
void BM_SezStore_GseCtiFloor(benchmark::State& state) {
    std::vector<uint16_t> bloky;
    {
        auto g = Otevri();
        g->CteneBloky = &bloky;
        for (const GseTklc& k : Nahodna(Hledani)) {
            GseRec r;
            bool nasel = false;
            g->GseCti(k, r, nasel);
        }
    }
    const int fd = ::open(Soubor().Name.c_str(), O_RDONLY);
    char buf[GseBlokLen];
    for (auto _ : state)
        for (uint16_t n : bloky)
            benchmark::DoNotOptimize(::pread(fd, buf, GseBlokLen, off_t(n - 1) * GseBlokLen));
    ::close(fd);
    state.counters["reads"] = double(bloky.size());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Hledani));
}
BENCHMARK(BM_SezStore_GseCtiFloor)->Unit(benchmark::kMillisecond);

void BM_SezStore_Walk(benchmark::State& state) {
    auto g = Otevri();
    for (auto _ : state) {
        int64_t n = 0;
        for (g->First(); !g->eof; g->Next())
            n += g->BodRec.Ys & 1;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Skupin * Bodu);
}
BENCHMARK(BM_SezStore_Walk)->Unit(benchmark::kMillisecond);

void BM_SezStore_WalkFloor(benchmark::State& state) {
    const int fd = ::open(Soubor().Name.c_str(), O_RDONLY);
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        off_t at = 0;
        for (ssize_t r; (r = ::pread(fd, buf.data(), buf.size(), at)) > 0;)
            at += r;
        benchmark::DoNotOptimize(at);
    }
    ::close(fd);
}
BENCHMARK(BM_SezStore_WalkFloor)->Unit(benchmark::kMillisecond);

// The nearest point to a place, over every point of the list.
void BM_SezStore_Nearest(benchmark::State& state) {
    auto g = Otevri();
    for (auto _ : state) {
        double best = 1e300;
        for (g->First(); !g->eof; g->Next()) {
            const double dy = g->BodRec.Ys - 745000000.0, dx = g->BodRec.Xs - 1045500000.0;
            best = std::min(best, dy * dy + dx * dx);
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_SezStore_Nearest)->Unit(benchmark::kMillisecond);

} // namespace
