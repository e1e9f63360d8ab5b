// The GML import of the registry's basic file of a municipality (3,617 points and 3,479 areas) and of a
// file of ten times its features, made by repeating its data members, each imported into a new work
// drawing through the drawing's import kind; beside it the floor, the same file read through the
// streaming reader with every element visited. The peak memory the import adds is reported: it should
// not grow with the file, which is read one geometry at a time.
#include "bench/BenchPeak.h"
#include "bench/WorkImport.h"
#include "bench/XmlFloor.h"
#include "platform/testsupport/TestFiles.h"
#include "store/FeatQyd.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace tarvo;
using tarvo::bench::TPeakMemory;

namespace {

std::string RegistryFile() {
    return test::ReadGzTestFile(TARVO_TESTDATA "/cuzk-ruian-vfr/OB_UKSH.xml.gz");
}

// The registry file with its data members repeated; kept in the temporary folder for scripts/bench.sh.
struct TGmlFile {
    explicit TGmlFile(int64_t times) {
        const char* tmp = std::getenv("TMPDIR");
        Name = std::string(tmp ? tmp : "/tmp") + "/tarvo-bench-gml-" + std::to_string(times) + ".xml";
        const std::string xml = RegistryFile();
        const size_t a = xml.find("<vf:Data>"), b = xml.find("</vf:Data>");
        if (xml.empty() || a == std::string::npos || b == std::string::npos)
            return;
        const size_t from = a + 9;
        std::ofstream o(Name, std::ios::binary);
        o << xml.substr(0, from);
        for (int64_t i = 0; i < times; ++i)
            o << xml.substr(from, b - from);
        o << xml.substr(b);
        Ok = bool(o);
    }
    std::string Name;
    bool Ok = false;
};

// The import in the work-drawing tests' environment, into a new drawing of the three features.
class TGmlImport : public bench::TWorkImport {
public:
    TGmlImport() {
        Feats = Catalogue({Usable(1, Fea_Area, "Lokalita A"), Usable(2, Fea_Line, "x_1"),
                           Usable(3, Fea_Point, "KRIZEK")});
    }
    // One import into a new drawing, which is freed; the elements it made.
    int64_t Import(const std::string& gml) {
        // From the second import on, the point list of the last one is overwritten.
        Dialogs.Answers.assign(1, TDlgAnswer::Yes);
        return ImportedElements(gml, 20);
    }
};

void BM_GmlImport(benchmark::State& state) {
    const TGmlFile f(state.range(0));
    if (!f.Ok) {
        state.SkipWithError("the registry file is missing");
        return;
    }
    TGmlImport imp;
    const TPeakMemory peak;
    int64_t elements = 0;
    for (auto _ : state)
        elements = imp.Import(f.Name);
    if (elements < 7096 * state.range(0))
        state.SkipWithError("elements were lost");
    peak.Report(state);
    state.counters["elements"] = double(elements);
    state.SetItemsProcessed(state.iterations() * 7096 * state.range(0));
}
BENCHMARK(BM_GmlImport)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The floor: every node of the file read, every element's name and namespace looked at.
void BM_GmlImportFloor(benchmark::State& state) {
    const TGmlFile f(state.range(0));
    if (!f.Ok) {
        state.SkipWithError("the registry file is missing");
        return;
    }
    const TPeakMemory peak;
    for (auto _ : state)
        benchmark::DoNotOptimize(bench::ReadXmlFloor(f.Name));
    peak.Report(state);
    state.SetItemsProcessed(state.iterations() * 7096 * state.range(0));
}
BENCHMARK(BM_GmlImportFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
