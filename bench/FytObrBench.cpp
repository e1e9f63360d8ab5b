// The readers of the object drawings on generated files: a Fyt drawing of 65,535 objects (its object
// count is 16-bit) with about 393,000 points taken from a coordinate list that computes them, and an
// OBR drawing of 100,000 objects with 400,000 nodes, each read and walked whole beside the floor of
// reading the same records in 4 MiB blocks by their counts.
#include "bench/BenchFiles.h"
#include "bench/BenchPaired.h"
#include "formats/gre/FytObj.h"
#include "formats/gre/dKdObj.h"
#include "formats/gre/tests/FytWriter.h"
#include "formats/gre/tests/ObrWriter.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t FytObjekty = 65535;
// 65,535 objects of six points use 393,210 point numbers.
constexpr int32_t FytBodyObjektu = 6;

// Every point's coordinates from its number, so that the list costs no lookup.
class TVypocetGsez final : public IGsezPort {
public:
    // Every number counts as found. Xs gives back bo and Ys then gives na, so two different
    // numbers never share coordinates.
    bool GseCti(const GseTklc& cb, GseRec& rec) override {
        rec.Ys = cb.na * 100000 + cb.bo * 7;
        rec.Xs = cb.bo * 13;
        return true;
    }
    bool JeDvanact() const override { return false; }
};

// Writes the drawing and installs the computing list, so it has to live as long as anything reads
// the file. Tmp is declared before Name because Name takes its path from it; both are ready before
// the constructor's body runs.
struct TFytDrawing {
    TFytDrawing() {
        TFytWriter w;
        // The last point, 393,209, falls into group 393,209 / 60,000 + 1 = 7, so seven groups
        // cover them all.
        for (int32_t g = 0; g < 7; ++g)
            w.Skupina(12, static_cast<uint16_t>(g + 1));
        int32_t bod = 0;
        for (int32_t i = 0; i < FytObjekty; ++i) {
            // Eight nodes for each object: its six points, the first one again to close the ring,
            // and the end mark.
            std::vector<TUzel> uz;
            const int32_t prvni = bod;
            for (int32_t k = 0; k < FytBodyObjektu; ++k, ++bod)
                uz.push_back(
                    FytBod(static_cast<uint16_t>(bod / 60000 + 1), static_cast<uint16_t>(bod % 60000 + 1)));
            // Numbers run from 1 to 60,000 within a group, which fits 16 bits: point 60,000
            // becomes group 2, number 1.
            uz.push_back(
                FytBod(static_cast<uint16_t>(prvni / 60000 + 1), static_cast<uint16_t>(prvni % 60000 + 1)));
            uz.push_back(FytKonec());
            w.Objekt(-1, (i + 1) * 10000, 2, std::move(uz));
        }
        w.Save(Name);
        GsezPort() = [](const std::string&, uint32_t) { return std::make_unique<TVypocetGsez>(); };
    }
    ~TFytDrawing() { GsezPort() = nullptr; }
    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/BENCH.GMP";
};

// Each object has three points and an end node, four in all. The object's number (i + 1) * 10000
// fits 32 bits only while n is at most 214,748.
struct TObrDrawing {
    explicit TObrDrawing(int32_t n) {
        TObrWriter w;
        for (int32_t i = 0; i < n; ++i) {
            // True already at i = 0, so a group exists before Skupiny.back() is used; 100,000
            // objects make groups 1 and 2.
            if (i % 50000 == 0)
                w.Skupina(static_cast<int16_t>(i / 50000 + 1), 0x30012);
            std::vector<TUzObr> uz;
            for (int32_t k = 0; k < 3; ++k)
                uz.push_back(ObrUzel(0x10001 + k, i * 10 + k, k * 100));
            uz.push_back(ObrUzel(0, 0, 0));
            TObrWriter::Objekt(w.Skupiny.back(), -1, (i + 1) * 10000, std::move(uz)).oid = i;
            w.Index.push_back({i, i + 1});
        }
        w.Save(Name);
    }
    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/BENCH.OBR";
};

// The floor: the file's bytes read in 4 MiB blocks, every 32-bit word touched.
void PlainRead(const std::string& name) {
    bench::TBlockReader r(name);
    int64_t sum = 0;
    for (int64_t ofs = 0;; ofs += 4 << 20) {
        const char* p = r.At(ofs, 1);
        // The loop has no bound of its own; a null block ends it.
        if (!p)
            break;
        const int64_t n = std::min<int64_t>(4 << 20, std::filesystem::file_size(name) - ofs);
        // The last block may be shorter, and one to three bytes left at its end are not summed.
        for (int64_t i = 0; i + 4 <= n; i += 4) {
            int32_t v;
            std::memcpy(&v, p + i, 4);
            sum += v;
        }
    }
    benchmark::DoNotOptimize(sum);
}

void BM_FytRead(benchmark::State& state) {
    const TFytDrawing d;
    int64_t objekty = 0;
    const auto floor = [&] { PlainRead(d.Name); };
    // Opening the file is part of the measured work. The sum is of nodes, and starts from zero in
    // each run.
    const auto read = [&] {
        TFytObj f(d.Name, platform::fmOpenRead);
        f.StartObjekty(EmptyLimita, true);
        objekty = 0;
        while (f.NextObjekt())
            objekty += static_cast<int64_t>(f.uzM().size());
        benchmark::DoNotOptimize(objekty);
    };
    bench::TPairedRuns::Run(state, {"floor", "fyt"}, {floor, read});
    // Opened once more after the runs, so that the counters add nothing to the measured time.
    TFytObj f(d.Name, platform::fmOpenRead);
    state.counters["objects"] = static_cast<double>(f.obW().size());
    state.counters["points"] = f.msez.Count() - 1;
}
BENCHMARK(BM_FytRead)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ObrRead(benchmark::State& state) {
    const TObrDrawing d(static_cast<int32_t>(state.range(0)));
    const auto floor = [&] { PlainRead(d.Name); };
    const auto read = [&] {
        TObrN o(d.Name, platform::fmOpenRead);
        // Limits far beyond the generated coordinates, whose largest is 99,999 * 10 + 2 = 999,992.
        o.StartObjekty({-1e12, -1e12, 1e12, 1e12});
        int64_t uzly = 0;
        while (o.NextObjekt())
            uzly += static_cast<int64_t>(o.UzObr.size());
        benchmark::DoNotOptimize(uzly);
    };
    bench::TPairedRuns::Run(state, {"floor", "obr"}, {floor, read});
}
BENCHMARK(BM_ObrRead)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
