// The work drawing's export to DGN ("QYD -> DGN") of a generated drawing of 100,000 and 1,000,000 elements
// (per hundred: 90 lines of 4 vertices, 2 closed polygons of 250 vertices, 2 areas with a hole, 4 texts and
// 2 parcel labels) by a description that maps every feature, into a copy of the program's seed. Beside it
// in the same run, where gdal-bin is installed: ogr2ogr -f DGN of the same data, from a GeoPackage made
// untimed of the file the export of 1,000,000 elements wrote, and ogrinfo reading that file back (its
// feature count beside the features written). Goals: 1,000,000 elements within 1 × that ogr2ogr; peak
// memory at 1,000,000 within 1.3 × the peak at 100,000.
#include "bench/BenchPeak.h"
#include "bench/ExportDrawing.h"
#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "export/drawing/LyxDgn.h"
#include "foundation/SIGLIB_CodePage.h"
#include "platform/Files.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/tests/ExportFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

using namespace tarvo;

namespace {

constexpr bench::TExportMix DgnMix{2, 2, 4, 2, 0};

// The drawing of n elements with its description and the program's seed: one export as OK runs it.
struct TDgnExport {
    explicit TDgnExport(int64_t n) : D(bench::ExportDrawing(n, DgnMix)) {
        D.Soubor("plan/seed.dgn", DgnSeed2D());
        Fed = D.Soubor("plan/popis.fed",
                       Utf8ToAnsi("[INIT]\nSEEDNAME=" + D.Cesta("plan/seed.dgn") +
                                  "\n[OBJEKTY]\n1;Hranice;;2;10;3;1;0;0;0;0;;\n"
                                  "2;Budova;;2;11;4;1;0;0;0;0;;\n3;Plocha;;2;12;5;0;-10006;0;0;0;;\n"
                                  "4;Text;;1;13;6;0;0;1;0;0;;\n5;Parcela;;1;14;7;0;0;1;0;0;;\n"));
        D.Dotazy().SaveAs = Out();
    }
    // False when it did not write.
    bool Export() {
        TQydDgn q;
        q.SetGds(D.Gds());
        return q.NactiPopis(Fed) && q.BtnOKClick();
    }
    std::string Out() const { return D.Cesta("plan/out.dgn"); }

    bench::TExportDrawing& D;
    std::string Fed;
};

// The features an outside reader lists of the design file: every graphic element that is no component,
// an orphan cell by its shapes.
int64_t FeaturesWritten(const std::string& file) {
    TDgnObj d(file, fmOpenRead | fmShareDenyNone, nullptr);
    int64_t n = 0;
    TDgnElement el;
    for (int32_t i = 1; i <= d.CountRec(); ++i)
        if (d.GetElement(i, el) && !el.ElNoGraf && el.ElTyp != 9 && el.ElTyp != 10)
            n += el.ElTyp == 2 ? 0 : (!el.ElKom || el.ElTyp == 6 ? 1 : 0);
    return n;
}

void BM_DgnExport(benchmark::State& state) {
    TDgnExport d(state.range(0));
    for (auto _ : state)
        if (!d.Export()) {
            state.SkipWithError("the export did not write");
            return;
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (state.range(0) == 1000000 && std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        // ogrinfo's features as it lists them (its summary count leaves out a cell's shapes) beside ours.
        state.counters["ogrinfo_features"] = double(
            bench::CommandCount("ogrinfo -ro -al -q '" + d.Out() + "' 2>/dev/null | grep -c '^OGRFeature('"));
        state.counters["features_written"] = double(FeaturesWritten(d.Out()));
    }
}

// The peak memory the export adds, in a child process.
void BM_DgnExportPeak(benchmark::State& state) {
    bench::ExportPeak<TDgnExport>(state);
}

// The outside anchor: ogr2ogr -f DGN of the same elements, wall time, from the file our export wrote.
void BM_OgrDgnExport(benchmark::State& state) {
    bench::GdalAnchor<TDgnExport>(state, "DGN", FeaturesWritten);
}

} // namespace

BENCHMARK(BM_DgnExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OgrDgnExport)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DgnExportPeak)->Arg(100000)->Arg(1000000)->Iterations(2);
