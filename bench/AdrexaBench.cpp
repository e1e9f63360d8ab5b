// The registry import of Adrexa. In the same run: the reader alone over the basic file of a municipality
// (OB_UKSH) beside libxml2's own streaming reader (xmllint --stream --noout, a child process), goal at
// most 2 x its time; the whole import of the same file into a new registry database beside GDAL's copy
// of it into SQLite (ogr2ogr -f SQLite, a child), goal at most 0.3 x its time and 30 MB added; and files
// of 100 MB and 4 GB made by the generator, whose throughput should not fall by more than a tenth and
// whose peak should grow only by the deferred soil-quality parts and protection modes. The parcels of the
// generated databases written as a DGN drawing beside the same geometry rows read and decoded without
// writing, goal at most 3 x that floor.
#include "adrexa/CtiRuian.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "bench/RuianGenerator.h"
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/DSysUtil_Startup.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard
#include "platform/Db.h"
#include "platform/testsupport/TestFiles.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

using namespace tarvo;

namespace {

// A private folder for the files of one benchmark, removed with what is in it.
struct TBenchDir {
    TBenchDir() {
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp ? tmp : "/tmp") + "/tarvo-bench-ruian-XXXXXX";
        if (::mkdtemp(name.data()))
            Path = name;
    }
    ~TBenchDir() {
        std::error_code ec;
        if (!Path.empty())
            std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

// The registry file unpacked into the folder; empty without the outside sample.
std::string Sample(const TBenchDir& dir) {
    const std::string bytes = test::ReadGzTestFile(TARVO_TESTDATA "/cuzk-ruian-vfr/OB_UKSH.xml.gz");
    if (bytes.empty() || dir.Path.empty())
        return {};
    const std::string name = dir.Path + "/OB_UKSH.xml";
    std::ofstream(name, std::ios::binary) << bytes;
    return name;
}

// An outside program run to its end: its wall time and its own peak resident size, which GNU time reports
// (a child spawned straight from this large process would count its pages until it executes).
struct TChild {
    double Ms = -1, PeakMB = -1;
};

TChild RunChild(const TBenchDir& dir, const std::vector<std::string>& argv) {
    const std::string report = dir.Path + "/time.txt";
    std::vector<std::string> all = {"/usr/bin/time", "-f", "%M", "-o", report};
    all.insert(all.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (const std::string& a : all)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double t0 = bench::WallMs();
    pid_t pid = 0;
    TChild c;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            c.Ms = bench::WallMs() - t0;
            double kb = -1;
            std::ifstream(report) >> kb;
            c.PeakMB = kb / 1024;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

class TNullSink : public adrexa::TRuSink {
public:
    void Zaznam(const adrexa::TRuZaznam&, const adrexa::TRN_GeomObj*) override { ++Records; }
    int64_t Records = 0;
};

// The templates are beside the program, where the build writes them; the settings file is the
// benchmark's own, in a folder of its own.
struct TProgramDir {
    TProgramDir() {
        StartupCtx().ProgramFileName = TARVO_PROGRAM_DIR "/adrexa";
        FilesCtx().CachedIniName = Settings.Path + "/adrexa.ini";
    }
    ~TProgramDir() {
        StartupCtx().ProgramFileName.clear();
        FilesCtx().Reset();
    }
    TBenchDir Settings;
};

int64_t Import(const std::string& xml, const std::string& db) {
    std::vector<std::string> layers;
    adrexa::TFRuianImport().Import(xml, db, 1, {}, layers);
    return int64_t(layers.size());
}

void BM_RuianParse(benchmark::State& state) {
    const TBenchDir dir;
    const std::string xml = Sample(dir);
    if (xml.empty()) {
        state.SkipWithError("the registry file is missing");
        return;
    }
    TChild xmllint;
    int64_t records = 0;
    const bench::TPeakMemory peak;
    bench::TPairedRuns::Run(state, {"xmllint", "parse"},
                            {[&] {
                                 xmllint = RunChild(dir, {"/usr/bin/xmllint", "--stream", "--noout", xml});
                             },
                             [&] {
                                 TNullSink sink;
                                 adrexa::TRU_XmlLoad().Load(xml, 1, &sink);
                                 records = sink.Records;
                             }},
                            bench::WallMs);
    if (xmllint.Ms < 0)
        state.SkipWithError("xmllint did not run");
    peak.Report(state);
    state.counters["xmllint_peak_MB"] = xmllint.PeakMB;
    state.counters["records"] = double(records);
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(xml)));
}
BENCHMARK(BM_RuianParse)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RuianImport(benchmark::State& state) {
    const TBenchDir dir;
    const std::string xml = Sample(dir);
    if (xml.empty()) {
        state.SkipWithError("the registry file is missing");
        return;
    }
    const TProgramDir program;
    const std::string gdal = dir.Path + "/gdal.sqlite";
    TChild ogr;
    int64_t layers = 0;
    const bench::TPeakMemory peak;
    bench::TPairedRuns::Run(state, {"ogr2ogr", "import"},
                            {[&] {
                                 std::remove(gdal.c_str());
                                 ogr = RunChild(dir, {"/usr/bin/ogr2ogr", "-f", "SQLite", gdal, xml});
                             },
                             [&] { layers = Import(xml, dir.Path + "/OB_UKSH.sqlite"); }},
                            bench::WallMs);
    if (ogr.Ms < 0)
        state.SkipWithError("ogr2ogr did not run");
    if (layers != 7)
        state.SkipWithError("the import did not fill its seven layers");
    peak.Report(state);
    state.counters["ogr2ogr_peak_MB"] = ogr.PeakMB;
    state.SetBytesProcessed(state.iterations() * int64_t(std::filesystem::file_size(xml)));
}
BENCHMARK(BM_RuianImport)->Unit(benchmark::kMillisecond)->Iterations(5);

// A generated file of range(0) MB imported once; its throughput and the peak the import adds, beside the
// bytes the deferred lists hold.
void BM_RuianGenerated(benchmark::State& state) {
    const TBenchDir dir;
    const TProgramDir program;
    const std::string xml = dir.Path + "/generated.xml";
    const bench::TRuianCounts n = bench::GenerateRuian(xml, state.range(0) << 20);
    if (n.Bytes == 0) {
        state.SkipWithError("the file could not be written");
        return;
    }
    const bench::TPeakMemory peak;
    for (auto _ : state)
        if (Import(xml, dir.Path + "/generated.sqlite") != 7)
            state.SkipWithError("the import did not fill its seven layers");
    peak.Report(state);
    state.counters["parcels"] = double(n.Parcels);
    state.counters["deferred_entries"] = double(n.SoilParts + n.Protections);
    state.SetBytesProcessed(state.iterations() * n.Bytes);
}
BENCHMARK(BM_RuianGenerated)->Arg(100)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor of the drawing: the parcels' geometry rows read and every position list of their first list
// walked to its coordinates, which are summed; the number of points.
int64_t CistHranice(const std::string& db) {
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement g =
        c.Prepare("SELECT ObjektId, TYPPPD_LINE, Geometrie, ID FROM TABGEOM WHERE MapID = 15");
    int64_t points = 0, sum = 0;
    auto at = [](const char* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    while (g.Step()) {
        const std::string_view b = g.ColumnBlob(2);
        if (g.ColumnInt64(1) <= 0 || b.size() < 24)
            continue;
        const size_t end = std::min(b.size(), 20 + size_t(std::max(at(b.data() + 16), 0)));
        size_t i = 24;
        for (int32_t list = at(b.data() + 20); list > 0 && i + 8 <= end; --list) {
            const int32_t n = at(b.data() + i);
            i += 8;
            for (int32_t k = 0; k < n && i + 8 <= end; ++k, i += 8, ++points)
                sum += int64_t(at(b.data() + i)) / 100 + int64_t(at(b.data() + i + 4)) / 100;
        }
    }
    benchmark::DoNotOptimize(sum);
    return points;
}

// The parcels of a generated file of range(0) MB, imported beforehand, written as PARCELY.dgn beside its
// floor; the peak the writing adds and the drawing's size.
void BM_RuianDgn(benchmark::State& state) {
    const TBenchDir dir;
    const test::TTempDirGuard temp; // the DGN model's element index lives in the temporary folder
    const TProgramDir program;
    const std::string xml = dir.Path + "/generated.xml", db = dir.Path + "/generated.sqlite";
    const bench::TRuianCounts n = bench::GenerateRuian(xml, state.range(0) << 20);
    if (n.Bytes == 0 || Import(xml, db) != 7) {
        state.SkipWithError("the database could not be made");
        return;
    }
    std::remove(xml.c_str());
    int64_t points = 0;
    // The writing's parts by the status lines it shows, in the last run: its boundaries up to the texts'
    // first line (after their first 100 rows), the texts up to their last one, and what follows (the last
    // write-back, the rename, the link file); none without a texts' line. And the processor time of the
    // writing's threads, which are two while the boundaries are read, beside the floor's one.
    double t0 = 0, texts = 0, last = 0, end = 0, cpu = 0, cpuRead = 0;
    const auto status = [&](const std::string& line, bool) {
        const double now = bench::WallMs();
        if (texts == 0 && line.find("-popis") != std::string::npos)
            texts = now;
        last = now;
    };
    const bench::TPeakMemory peak;
    bench::TPairedRuns::Run(state, {"read", "dgn"},
                            {[&] {
                                 const double c0 = bench::ProcessMs();
                                 points = CistHranice(db);
                                 cpuRead = bench::ProcessMs() - c0;
                             },
                             [&] {
                                 t0 = last = bench::WallMs();
                                 texts = 0;
                                 const double c0 = bench::ProcessMs();
                                 adrexa::TFRuianImport().ZapsatVrstvy(db, "PARCELY", status);
                                 cpu = bench::ProcessMs() - c0;
                                 end = bench::WallMs();
                             }},
                            bench::WallMs);
    peak.Report(state);
    if (texts > 0) {
        state.counters["ms_lines"] = texts - t0;
        state.counters["ms_texts"] = last - texts;
        state.counters["ms_sync"] = end - last;
    }
    state.counters["cpu_ms_read"] = cpuRead;
    state.counters["cpu_ms_dgn"] = cpu;
    state.counters["parcels"] = double(n.Parcels);
    state.counters["points"] = double(points);
    state.counters["dgn_MB"] = double(std::filesystem::file_size(dir.Path + "/PARCELY.dgn")) / (1 << 20);
}
BENCHMARK(BM_RuianDgn)->Arg(100)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
