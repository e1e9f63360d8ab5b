// The generated work drawing the drawing's export benchmarks write: n elements on a 10 m grid, by
// hundreds of a mix of closed polygons of 250 vertices, areas with a hole, texts, parcel labels and
// symbols, the rest lines of 4 vertices; one drawing of a size and mix held for the benchmarks of it.
#pragma once

#include "bench/BenchPeak.h"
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

namespace tarvo::bench {

// Elements of each kind per hundred; the rest are lines.
struct TExportMix {
    int32_t Polygons = 0, Areas = 0, Texts = 0, Labels = 0, Symbols = 0;
    bool operator==(const TExportMix&) const = default;
};

// Features 1 "Hranice" (lines), 2 "Budova" (polygons), 3 "Plocha" (areas), 4 "Text", 5 "Parcela"
// (labels), 6 "Znacka" (symbols).
class TExportDrawing : public test::WorkGdsExportTest {
public:
    TExportDrawing(int64_t n, const TExportMix& mix) : N(n), Mix(mix) {
        SetUp();
        OpenPlan({Feat(1, "Hranice", 7), Feat(2, "Budova", 7), Feat(3, "Plocha", 7),
                  Feat(4, "Text", 7, Fea_Text), Feat(5, "Parcela", 7, Fea_Centr),
                  Feat(6, "Znacka", 7, Fea_Point)});
        for (int64_t i = 0; i < n; ++i)
            Add(i);
    }
    ~TExportDrawing() override { TearDown(); }
    void TestBody() override {}

    // A file of the test's folder (a description, a seed).
    std::string Soubor(const std::string& rel, const std::string& content) { return Write(rel, content); }
    std::string Cesta(const std::string& rel) const { return Path(rel); }
    TGdsPoly* Gds() const { return G.get(); }
    test::TScriptedWorkDialogs& Dotazy() { return Dialogs; }

    const int64_t N;
    const TExportMix Mix;

private:
    void Add(int64_t i) {
        constexpr double X0 = 1100000, Y0 = 700000;
        const double x = X0 + double(i % 1000) * 10, y = Y0 + double(i / 1000) * 10;
        int32_t k = int32_t(i % 100);
        if ((k -= Mix.Polygons) < 0) {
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
        } else if ((k -= Mix.Areas) < 0) {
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
        } else if ((k -= Mix.Texts) < 0) {
            AddText({x, y}, "Text", 4, 5, 2);
        } else if ((k -= Mix.Labels) < 0) {
            AddLabel({x, y}, {x + 1, y + 1}, 5, 5);
        } else if ((k -= Mix.Symbols) < 0) {
            auto el = test::BlankElement(R(), 113, 5, 6, 40);
            el->SetXYD({x, y});
            el->SetWidth(1);
            el->SetHeight(1);
            el->ComputeLimits();
            R().AddObj(*el);
        } else {
            AddLine({{x, y}, {x + 3, y}, {x + 3, y + 3}, {x + 6, y + 3}}, 1, 5);
        }
    }
};

// The drawing of the size and mix, made when another is asked for.
inline TExportDrawing& ExportDrawing(int64_t n, const TExportMix& mix) {
    static std::unique_ptr<TExportDrawing> held;
    if (!held || held->N != n || !(held->Mix == mix)) {
        held.reset();
        held = std::make_unique<TExportDrawing>(n, mix);
        // Let go before the program's contexts that the drawing's environment made after it.
        static const bool once = std::atexit([] { held.reset(); }) == 0;
        (void)once;
    }
    return *held;
}

// The number a shell command prints; -1 when it prints none.
inline long CommandCount(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    long count = -1;
    if (p && std::fscanf(p, "%ld", &count) != 1)
        count = -1;
    if (p)
        pclose(p);
    return count;
}

// gdal-bin's converter is installed: the exports' outside anchors run.
inline bool HasGdal() {
    return std::system("command -v ogr2ogr >/dev/null 2>&1") == 0;
}

// The anchor's source: a GeoPackage that GDAL makes, untimed, of the file our export wrote, so that both
// writers take one drawing ("gpkg_features", the features GDAL took over). False, the run skipped, when
// they are not the Written features of the export.
inline bool GdalSource(benchmark::State& state, const std::string& file, int64_t Written,
                       const std::string& gpkg) {
    std::remove(gpkg.c_str());
    const long taken =
        std::system(("ogr2ogr -f GPKG '" + gpkg + "' '" + file + "' >/dev/null 2>&1").c_str()) != 0
            ? -1
            : CommandCount("ogrinfo -ro -so -al '" + gpkg +
                           "' 2>/dev/null | awk '/^Feature Count:/{s+=$3} END{print s}'");
    state.counters["gpkg_features"] = double(taken);
    if (taken == Written)
        return true;
    std::remove(gpkg.c_str());
    state.SkipWithError(
        ("GDAL took over " + std::to_string(taken) + " of " + std::to_string(Written) + " features").c_str());
    return false;
}

// The anchor's run: ogr2ogr -f Format from the GeoPackage into Out, each iteration's wall time; the files
// are removed afterwards.
inline void TimeGdalWrite(benchmark::State& state, const std::string& Format, const std::string& gpkg,
                          const std::string& out) {
    for (auto _ : state) {
        std::remove(out.c_str());
        const auto t0 = std::chrono::steady_clock::now();
        const int rc =
            std::system(("ogr2ogr -f " + Format + " '" + out + "' '" + gpkg + "' >/dev/null 2>&1").c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (rc != 0) {
            state.SkipWithError(("ogr2ogr -f " + Format + " failed").c_str());
            break;
        }
    }
    std::remove(out.c_str());
    std::remove(gpkg.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The folder of the anchors' files.
inline std::string TempDir() {
    const char* t = std::getenv("TMPDIR");
    return std::string(t ? t : "/tmp") + "/";
}

// The peak memory one export of TExport(n) adds, in a child process.
template <class TExport> void ExportPeak(benchmark::State& state) {
    TExport d(state.range(0));
    ReportPeaksInChild(state, [&] { return d.Export(); });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The outside anchor of an export: ogr2ogr -f Format of the same elements, wall time, from a GeoPackage made
// of the file TExport wrote, which holds Written(file) features.
template <class TExport>
void GdalAnchor(benchmark::State& state, const std::string& Format, int64_t (*Written)(const std::string&)) {
    if (!HasGdal()) {
        state.SkipWithError("no gdal-bin");
        return;
    }
    TExport d(state.range(0));
    if (!d.Export()) {
        state.SkipWithError("the export did not write");
        return;
    }
    const std::string gpkg = TempDir() + "tarvo-bench-export.gpkg",
                      out = TempDir() + "tarvo-bench-export-gdal." + Format;
    if (GdalSource(state, d.Out(), Written(d.Out()), gpkg))
        TimeGdalWrite(state, Format, gpkg, out);
}

} // namespace tarvo::bench
