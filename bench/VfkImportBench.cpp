// The VFK import on the sample export and on a generated file of about 500 MB, beside the reader
// alone. The import runs in a child process; its peak memory is what it adds to the child's resident
// size at the start (which holds the pages shared with the benchmark program).
#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "cadastre/vfk/VfkPorts.h"
#include "bench/BenchPeak.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "VfkGenerator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace tarvo;

namespace {

struct TBenchDir {
    std::string Path;
    TBenchDir() {
        char name[] = "/tmp/tarvo-bench-XXXXXX";
        Path = ::mkdtemp(name);
    }
    ~TBenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

struct TChildResult {
    bool Ok = false;
    double Seconds = 0;
    double CpuSeconds = 0; // the import's own processor time, less bound to the machine's load
    double PeakMB = 0;
    std::string Messages; // the message boxes and the last error lines of a failed import
};

// The user's answers: the sample export holds pseudonymised data, and the import goes on without the
// conversion. The message boxes are kept for the report of a failure.
struct TBenchUi : IVfkUi {
    std::string boxes;
    void MessageBox(const std::string& caption, const std::string& text) override {
        boxes += caption + ": " + text + "\n";
    }
    bool Confirm(const std::string&, const std::string&) override { return false; }
    int32_t ZobrazVolbu(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&,
                        int32_t, bool) override {
        return 1; // "VFK nepřevádět"
    }
    int32_t OdpseudonymizujVFK(const std::string&) override { return -1; }
};

struct TChildHead {
    bool Ok;
    double Seconds;
    double CpuSeconds;
    double PeakMB;
};

double CpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// Imports in a child: its time, peak resident size and, when it failed, what it said.
TChildResult ImportInChild(const std::string& vfk) {
    return bench::InChildProcess<TChildResult>(
        [&](int fd) {
            TBenchUi ui;
            VfkPorts().Ui = &ui;
            std::vector<std::string> err;
            const bench::TPeakMemory peak;
            const auto t0 = std::chrono::steady_clock::now();
            const double cpu0 = CpuSeconds();
            TChildHead h{};
            h.Ok = CtiVfk(vfk, {}, nullptr, 0, VfkNovaDb, &err, nullptr);
            h.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            h.CpuSeconds = CpuSeconds() - cpu0;
            h.PeakMB = peak.AddedMegabytes();
            std::string text = ui.boxes;
            for (size_t i = err.size() > 5 ? err.size() - 5 : 0; i < err.size(); ++i)
                text += err[i] + "\n";
            const bool written = ::write(fd, &h, sizeof h) == sizeof h;
            return written && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
        },
        [](int fd) {
            TChildResult r;
            TChildHead h{};
            if (::read(fd, &h, sizeof h) == static_cast<ssize_t>(sizeof h)) {
                r.Ok = h.Ok, r.Seconds = h.Seconds, r.CpuSeconds = h.CpuSeconds, r.PeakMB = h.PeakMB;
                char buf[4096];
                for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
                    r.Messages.append(buf, size_t(n));
            } else {
                r.Messages = "the import process ended without a result";
            }
            return r;
        });
}

int64_t CountRows(const std::string& vfk) {
    TVFKObj v;
    v.InitOpenOld(vfk);
    int64_t rows = 0;
    int32_t r;
    while ((r = v.OpenOld()) == -2 || r == 8)
        if (r == -2)
            v.StartBlok();
    while (v.StartBlok())
        while (v.GetBlokLine()) {
            ++rows;
            while (v.NextBinPol()) {
            }
        }
    return rows;
}

void ReportImport(benchmark::State& state, const std::string& vfk, int64_t rows) {
    double seconds = 0, cpu = 0, peak = -1;
    for (auto _ : state) {
        const TChildResult r = ImportInChild(vfk);
        if (!r.Ok) {
            state.SkipWithError(("import failed: " + r.Messages).c_str());
            return;
        }
        seconds += r.Seconds;
        cpu += r.CpuSeconds;
        peak = std::max(peak, r.PeakMB);
        state.SetIterationTime(r.Seconds);
        std::filesystem::remove(std::filesystem::path(vfk).replace_extension(".sqlite"));
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * state.iterations() / seconds);
    state.counters["cpu_ms"] = benchmark::Counter(1000 * cpu / static_cast<double>(state.iterations()));
    if (peak >= 0)
        state.counters["peak_MB_added"] = peak;
}

void BM_VfkImport_ExportVse(benchmark::State& state) {
    TBenchDir dir;
    const std::string vfk = test::UnzipExportVse(dir.Path);
    if (vfk.empty()) {
        state.SkipWithError("no outside test data");
        return;
    }
    ReportImport(state, vfk, 101706);
}
BENCHMARK(BM_VfkImport_ExportVse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_VfkRead_ExportVse(benchmark::State& state) {
    TBenchDir dir;
    const std::string vfk = test::UnzipExportVse(dir.Path);
    if (vfk.empty()) {
        state.SkipWithError("no outside test data");
        return;
    }
    int64_t rows = 0;
    for (auto _ : state)
        rows += CountRows(vfk);
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VfkRead_ExportVse)->Unit(benchmark::kMillisecond);

void BM_VfkImport_500MB(benchmark::State& state) {
    TBenchDir dir;
    const std::string sample = test::UnzipExportVse(dir.Path);
    if (sample.empty()) {
        state.SkipWithError("no outside test data");
        return;
    }
    const std::string vfk = dir.Path + "/big.vfk";
    const int64_t rows = bench::GenerateVfk(sample, vfk, 500LL << 20);
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(vfk)) / (1 << 20);
    ReportImport(state, vfk, rows);
}
BENCHMARK(BM_VfkImport_500MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A file of 100,000 parcels spread over Codes distinct area codes, none of them in a KATUZE block: the
// import generates a row of KATUZE for each code.
std::string AreaCodesFile(const std::string& dir, int32_t codes) {
    const std::string name = dir + "/areas" + std::to_string(codes) + ".vfk";
    std::ofstream o(name, std::ios::binary);
    o << test::VfkHeader()
      << "&BPAR;ID N30;STAV_DAT N2;PRIZNAK_KONTEXTU N1;KATUZE_KOD N6;KMENOVE_CISLO_PAR N5;VYMERA_PARCELY "
         "N9\r\n";
    for (int32_t i = 0; i < 100000; ++i)
        o << "&DPAR;" << 1000000 + i << ";0;2;" << 600000 + i % codes << ';' << 1 + i % 90000 << ";1250\r\n";
    o << "&K\r\n";
    return name;
}

// BM_VfkImport_AreaCodes/N: N distinct codes; its floor BM_VfkImport_OneAreaCode/N: the same rows with
// one code. Goal: within 2 × the floor at 20,000 codes.
void ImportAreaCodes(benchmark::State& state, int32_t codes) {
    TBenchDir dir;
    ReportImport(state, AreaCodesFile(dir.Path, codes), 100000);
}
void BM_VfkImport_AreaCodes(benchmark::State& state) {
    ImportAreaCodes(state, static_cast<int32_t>(state.range(0)));
}
void BM_VfkImport_OneAreaCode(benchmark::State& state) {
    ImportAreaCodes(state, 1);
}
void AreaCodeSizes(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(10000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_VfkImport_OneAreaCode)->Apply(AreaCodeSizes);
BENCHMARK(BM_VfkImport_AreaCodes)->Apply(AreaCodeSizes);

} // namespace
