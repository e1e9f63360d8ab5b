// The work drawing's export to DXF ("Export AutoCAD DXF") of a generated drawing of 100,000 and 1,000,000
// elements (per hundred: 90 lines of 4 vertices, 5 texts and 5 symbols written as inserts of a block of the
// installed library) by a description that maps every feature, from the installed header template. Beside
// it in the same run, where gdal-bin is installed: ogr2ogr -f DXF of the same data, from a GeoPackage made
// untimed of the file the export of 1,000,000 elements wrote, and ogrinfo reading that file back (its
// feature count beside the entities written). Goals: 1,000,000 elements within 0.5 × that ogr2ogr; peak
// memory at 1,000,000 within 1.3 × the peak at 100,000.
#include "bench/BenchPeak.h"
#include "bench/ExportDrawing.h"
#include "export/drawing/LyxDxf.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

using namespace tarvo;

namespace {

constexpr bench::TExportMix DxfMix{0, 0, 5, 0, 5};

// The drawing of n elements with its description: one export as "Start" runs it.
struct TDxfExport {
    explicit TDxfExport(int64_t n) : D(bench::ExportDrawing(n, DxfMix)) {
        Fex = D.Soubor("plan/popis.fex",
                       Utf8ToAnsi("[INIT]\nCELLIBNAME=" TARVO_PROGRAM_DIR "/qydbloky.dxf\n"
                                  "[LAYERS]\nCOUNT=3\nLvl_0=7;0;HRANICE\nLvl_1=3;0;TEXTY\nLvl_2=2;0;ZNACKY\n"
                                  "[STYLES]\nCOUNT=1\nFnt_0=STANDARD\n"
                                  "[LTYPES]\nCOUNT=1\nSty_0=CONTINUOUS\n"
                                  "[OBJEKTY]\n1;Hranice;;2;0;7;2;0;0;0;0;;0;1\n"
                                  "4;Text;;1;1;3;0;0;0;0;0;;0;1\n6;Znacka;;0;2;2;0;0;0;0;0;BOD;0;1\n"));
        // The installed template in the drawing's program folder, where the export looks for it.
        D.Soubor("app/ACADQYD.HDR", platform::ReadWholeFile(TARVO_PROGRAM_DIR "/ACADQYD.HDR"));
    }
    // False when it did not write.
    bool Export() {
        TExpLyxDxf x;
        x.SetGds(D.Gds());
        return x.NactiPopis(Fex) && x.Export(Out());
    }
    std::string Out() const { return D.Cesta("plan/out.dxf"); }

    bench::TExportDrawing& D;
    std::string Fex;
};

// The entities an outside reader lists of the file: its lines, circles, texts, inserts and polylines.
int64_t EntitiesWritten(const std::string& file) {
    const auto bare = [](std::string& s) {
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        s.erase(0, s.find_first_not_of(' '));
    };
    std::ifstream in(file);
    int64_t n = 0;
    bool entities = false;
    for (std::string code, value; std::getline(in, code) && std::getline(in, value);) {
        bare(code);
        bare(value);
        if (code == "2" && value == "ENTITIES")
            entities = true;
        else if (code == "0" && entities)
            n += value == "LINE" || value == "CIRCLE" || value == "TEXT" || value == "INSERT" ||
                 value == "POLYLINE";
    }
    return n;
}

void BM_DxfExport(benchmark::State& state) {
    TDxfExport d(state.range(0));
    for (auto _ : state)
        if (!d.Export()) {
            state.SkipWithError("the export did not write");
            return;
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (state.range(0) == 1000000 && std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        state.counters["ogrinfo_features"] =
            double(bench::CommandCount("ogrinfo -ro -so -al '" + d.Out() +
                                       "' 2>/dev/null | awk '/^Feature Count:/{s+=$3} END{print s}'"));
        state.counters["entities_written"] = double(EntitiesWritten(d.Out()));
    }
}

// The peak memory the export adds, in a child process.
void BM_DxfExportPeak(benchmark::State& state) {
    bench::ExportPeak<TDxfExport>(state);
}

// The outside anchor: ogr2ogr -f DXF of the same elements, wall time, from the file our export wrote.
void BM_OgrDxfExport(benchmark::State& state) {
    bench::GdalAnchor<TDxfExport>(state, "DXF", EntitiesWritten);
}

} // namespace

BENCHMARK(BM_DxfExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OgrDxfExport)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfExportPeak)->Arg(100000)->Arg(1000000)->Iterations(2);
