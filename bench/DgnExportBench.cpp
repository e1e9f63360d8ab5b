// The work drawing's export to DGN ("QYD -> DGN") of a generated drawing of 100,000 and 1,000,000 elements
// (per hundred: 90 lines of 4 vertices, 2 closed polygons of 250 vertices, 2 areas with a hole, 4 texts and
// 2 parcel labels) by a description that maps every feature, into a copy of the program's seed. Beside it
// in the same run, where gdal-bin is installed: ogr2ogr -f DGN of the same data, from a GeoPackage made
// untimed of the file the export of 1,000,000 elements wrote, and ogrinfo reading that file back (its
// feature count beside the features written). Goals: 1,000,000 elements within 1 × that ogr2ogr; peak
// memory at 1,000,000 within 1.3 × the peak at 100,000.
#include "bench/BenchPeak.h"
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

constexpr double X0 = 1100000, Y0 = 700000;

// The generated drawing of n elements and its description, kept for the benchmarks of one size.
class TExportDrawing : public test::WorkGdsExportTest {
public:
    explicit TExportDrawing(int64_t n) : N(n) {
        SetUp();
        OpenPlan({Feat(1, "Hranice", 7), Feat(2, "Budova", 7), Feat(3, "Plocha", 7),
                  Feat(4, "Text", 7, Fea_Text), Feat(5, "Parcela", 7, Fea_Centr)});
        Write("plan/seed.dgn", DgnSeed2D());
        Fed = Write("plan/popis.fed",
                    Utf8ToAnsi("[INIT]\nSEEDNAME=" + Path("plan/seed.dgn") +
                               "\n[OBJEKTY]\n1;Hranice;;2;10;3;1;0;0;0;0;;\n"
                               "2;Budova;;2;11;4;1;0;0;0;0;;\n3;Plocha;;2;12;5;0;-10006;0;0;0;;\n"
                               "4;Text;;1;13;6;0;0;1;0;0;;\n5;Parcela;;1;14;7;0;0;1;0;0;;\n"));
        Dialogs.SaveAs = Path("plan/out.dgn");
        for (int64_t i = 0; i < n; ++i)
            Add(i);
    }
    ~TExportDrawing() override { TearDown(); }
    void TestBody() override {}

    // One export as OK runs it; false when it did not write.
    bool Export() {
        TQydDgn q;
        q.SetGds(G.get());
        return q.NactiPopis(Fed) && q.BtnOKClick();
    }
    std::string Out() { return Path("plan/out.dgn"); }

    const int64_t N;

private:
    void Add(int64_t i) {
        const double x = X0 + double(i % 1000) * 10, y = Y0 + double(i / 1000) * 10;
        const int64_t k = i % 100;
        if (k < 2) {
            std::vector<TDPoint> p;
            for (int32_t j = 0; j < 250; ++j) {
                const double a = 2 * std::numbers::pi * (j % 249) / 249;
                p.push_back({x + 4 * std::cos(a), y + 4 * std::sin(a)});
            }
            TElemObj el(&R(), test::Full(111));
            test::MakeLine(el, p);
            el.SetIdfEl(2);
            el.SetLvlEl(5);
            el.ComputeLimits();
            R().AddObj(el);
        } else if (k < 4) {
            const auto ring = [&](double a) {
                auto r = std::make_unique<TElemObj>(&R(), test::Full(115));
                test::MakeLine(*r, {{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}});
                r->ComputeLimits();
                return r;
            };
            TElemObj area(&R(), ToTypElem(2, 114));
            area.AreaAddPl(*ring(8));
            area.AreaAddPl(*ring(2));
            area.SetIdfEl(3);
            area.SetLvlEl(5);
            area.ComputeLimits();
            R().AddObj(area);
        } else if (k < 8) {
            AddText({x, y}, "Text", 4, 5, 2);
        } else if (k < 10) {
            AddLabel({x, y}, {x + 1, y + 1}, 5, 5);
        } else {
            AddLine({{x, y}, {x + 3, y}, {x + 3, y + 3}, {x + 6, y + 3}}, 1, 5);
        }
    }
    std::string Fed;
};

std::unique_ptr<TExportDrawing>& Held() {
    static std::unique_ptr<TExportDrawing> d;
    return d;
}

TExportDrawing& Drawing(int64_t n) {
    std::unique_ptr<TExportDrawing>& d = Held();
    if (!d || d->N != n) {
        d.reset();
        d = std::make_unique<TExportDrawing>(n);
        // Let go before the program's contexts that the drawing's environment made after it.
        static const bool once = std::atexit([] { Held().reset(); }) == 0;
        (void)once;
    }
    return *d;
}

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

// The number a shell command prints; -1 when it prints none.
long CommandCount(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    long count = -1;
    if (p && std::fscanf(p, "%ld", &count) != 1)
        count = -1;
    if (p)
        pclose(p);
    return count;
}

bool HasGdal() {
    return std::system("command -v ogr2ogr >/dev/null 2>&1") == 0;
}

void BM_DgnExport(benchmark::State& state) {
    TExportDrawing& d = Drawing(state.range(0));
    for (auto _ : state)
        if (!d.Export()) {
            state.SkipWithError("the export did not write");
            return;
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    if (state.range(0) == 1000000 && std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        // ogrinfo's features as it lists them (its summary count leaves out a cell's shapes) beside ours.
        state.counters["ogrinfo_features"] =
            double(CommandCount("ogrinfo -ro -al -q '" + d.Out() + "' 2>/dev/null | grep -c '^OGRFeature('"));
        state.counters["features_written"] = double(FeaturesWritten(d.Out()));
    }
}

// The peak memory the export adds, in a child process.
void BM_DgnExportPeak(benchmark::State& state) {
    TExportDrawing& d = Drawing(state.range(0));
    bench::ReportPeaksInChild(state, [&] { return d.Export(); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The outside anchor: ogr2ogr -f DGN of the same elements, wall time. Its source is a GeoPackage that GDAL
// makes, untimed, of the design file our export wrote, so that both writers take one drawing.
void BM_OgrDgnExport(benchmark::State& state) {
    if (!HasGdal()) {
        state.SkipWithError("no gdal-bin");
        return;
    }
    TExportDrawing& d = Drawing(state.range(0));
    if (!d.Export()) {
        state.SkipWithError("the export did not write");
        return;
    }
    const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/";
    const std::string gpkg = dir + "tarvo-bench-dgnexport.gpkg", out = dir + "tarvo-bench-dgnexport-gdal.dgn";
    std::remove(gpkg.c_str());
    if (std::system(("ogr2ogr -f GPKG '" + gpkg + "' '" + d.Out() + "' >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("ogr2ogr -f GPKG failed");
        return;
    }
    // The same data only when GDAL took over every feature the export wrote.
    const long taken = CommandCount("ogrinfo -ro -so -al '" + gpkg +
                                    "' 2>/dev/null | awk '/^Feature Count:/{s+=$3} END{print s}'");
    const int64_t written = FeaturesWritten(d.Out());
    state.counters["gpkg_features"] = double(taken);
    if (taken != written) {
        std::remove(gpkg.c_str());
        state.SkipWithError(
            ("GDAL took over " + std::to_string(taken) + " of " + std::to_string(written) + " features")
                .c_str());
        return;
    }
    for (auto _ : state) {
        std::remove(out.c_str());
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = std::system(("ogr2ogr -f DGN '" + out + "' '" + gpkg + "' >/dev/null 2>&1").c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (rc != 0) {
            state.SkipWithError("ogr2ogr -f DGN failed");
            break;
        }
    }
    std::remove(out.c_str());
    std::remove(gpkg.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_DgnExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OgrDgnExport)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DgnExportPeak)->Arg(100000)->Arg(1000000)->Iterations(2);
