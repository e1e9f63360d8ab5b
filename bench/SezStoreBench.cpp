// A .SEZ list of 200,000 points in 2,000 groups: random reads of points by number and a walk of all
// points in number order, each paired with its floor in the same run: the same 512-byte reads at the
// offsets the lookups need, and one sequential read of the file. The nearest-point search of the list
// model over the .SEZ list (its position index made at its first search, timed apart) beside the same
// search over an .XYZ2 list of the same points.
#include "bench/BenchPaired.h"
#include "display/DGData_S.h"
#include "foundation/DStream.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Messages.h"
#include "pointlists/DGse.h"
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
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

// Random lookups by number beside the floor of reading the blocks they read, by offset.
void BM_SezStore_GseCti(benchmark::State& state) {
    auto g = Otevri();
    const auto klice = Nahodna(Hledani);
    std::vector<uint16_t> bloky;
    g->CteneBloky = &bloky;
    for (const GseTklc& k : klice) {
        GseRec r;
        bool nasel = false;
        g->GseCti(k, r, nasel);
    }
    g->CteneBloky = nullptr;
    const int fd = ::open(Soubor().Name.c_str(), O_RDONLY);
    char buf[GseBlokLen];
    const int64_t pred = g->CteniBloku;
    bench::TPairedRuns::Run(state, {"floor", "lookups"},
                            {[&] {
                                 for (uint16_t n : bloky)
                                     benchmark::DoNotOptimize(
                                         ::pread(fd, buf, GseBlokLen, off_t(n - 1) * GseBlokLen));
                             },
                             [&] {
                                 for (const GseTklc& k : klice) {
                                     GseRec r;
                                     bool nasel = false;
                                     g->GseCti(k, r, nasel);
                                     benchmark::DoNotOptimize(r);
                                 }
                             }});
    ::close(fd);
    state.counters["reads/lookup"] =
        double(g->CteniBloku - pred) / double(klice.size()) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Hledani));
}
BENCHMARK(BM_SezStore_GseCti)->Unit(benchmark::kMillisecond)->Iterations(30);

// The walk of every point in number order beside one sequential read of the file in reads of the size the
// walk's read-ahead takes, interleaved walk by walk so that both share the same seconds of the machine.
void BM_SezStore_Walk(benchmark::State& state) {
    auto g = Otevri();
    const int fd = ::open(Soubor().Name.c_str(), O_RDONLY);
    std::vector<char> buf(size_t(TGsez::OknoBloku) * GseBlokLen);
    bench::TPairedRuns::RunInSteps(state, {"read", "walk"}, 10, [&](size_t work, int32_t) {
        if (work == 0) {
            off_t at = 0;
            for (ssize_t r; (r = ::pread(fd, buf.data(), buf.size(), at)) > 0;)
                at += r;
            benchmark::DoNotOptimize(at);
            return;
        }
        int64_t n = 0;
        TGsez& w = *g;
        for (w.First(); !w.eof; w.Next())
            n += w.BodRec().Ys & 1;
        benchmark::DoNotOptimize(n);
    });
    ::close(fd);
    state.SetItemsProcessed(int64_t(state.iterations()) * 10 * Skupin * Bodu);
}
BENCHMARK(BM_SezStore_Walk)->Unit(benchmark::kMillisecond)->Iterations(60);

std::unique_ptr<TXyzObj0> Seznam(const std::string& name, uint32_t mode) {
    std::string lok = "BENCH";
    uint8_t orez = 0;
    return CreateSezObj(name, mode, lok, orez, 7, 0, {});
}

// NejBlizsiBl of the list model at a hundred points of the list, over the .SEZ list and over an .XYZ2
// list written with its points, paired. Goal: the .SEZ list within 1.5 x the .XYZ2 list.
void BM_SezStore_Nearest(benchmark::State& state) {
    platform::MessageBus().Reset();
    SezObjHooks() = TSezObjHooks{};
    auto sez = Seznam(Soubor().Name, test::OpenRO);
    const std::string xyz2 = Soubor().Temp.Root.Path + "/body.XYZ2";
    std::vector<TDPoint> mista;
    {
        auto l = Seznam(xyz2, fmCreate);
        l->SetEnableCtrl(false);
        int64_t i = 0;
        for (sez->First(); !sez->Eof(); sez->Next(), ++i) {
            TDSezRec_2 b = sez->XYZData()->ActBod->FBod();
            l->XYZData()->AddBod(b);
            if (i % 1999 == 0)
                mista.push_back(TDPoint{b.XY});
        }
    }
    auto x = Seznam(xyz2, test::OpenRW);
    TGDSourceS gds("Sez");
    sez->SetSezGds(&gds);
    x->SetSezGds(&gds);
    int64_t found = 0;
    const auto t0 = std::chrono::steady_clock::now();
    found += sez->NejBlizsiBl(mista.front(), 3);
    state.counters["ms_sez_first"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    bench::TPairedRuns::Run(state, {"xyz2", "sez"},
                            {[&] {
                                 for (const TDPoint& p : mista)
                                     found += x->NejBlizsiBl(p, 3);
                             },
                             [&] {
                                 for (const TDPoint& p : mista)
                                     found += sez->NejBlizsiBl(p, 3);
                             }});
    sez->SetSezGds(nullptr);
    x->SetSezGds(nullptr);
    state.counters["searches"] = double(mista.size());
    benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_SezStore_Nearest)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
