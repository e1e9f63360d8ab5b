// The area window's run ("Starý stav KN", no numbering) over generated parcel maps of 20,000 and 200,000
// parcels of differing sizes beside GEOS in the same run: the polygonizer over the same segments and an
// STRtree query per parcel centre. Reported: both times, their ratio, the peak memory of ours, and whether
// the area found at every parcel centre equals GEOS's there. And the run's areas into a DGN drawing beside
// ogr2ogr writing the same polygons.
#include "areas/Plochy1.h"
#include "areas/Plochy1_Export.h"
#include "bench/ExportDrawing.h" // HasGdal, CommandCount, TempDir
#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h" // DgnSeed2D
#include "platform/Files.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "foundation/tests/StreamTestFiles.h"
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/ParcelMap.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tarvo;

namespace {

class TAreaMap : public test::WorkGdsTest {
public:
    explicit TAreaMap(int32_t n) {
        SetUp();
        const test::TBuf b = test::ParcelMapDrawing(n, true, true);
        G = Open(WriteBytes("parcels.QYD2", b), otReadOnly);
    }
    ~TAreaMap() override {
        G.reset();
        TearDown();
    }
    void TestBody() override {}
    std::unique_ptr<TGdsPoly> G;
};

// Grid line a in metres.
double Node(int32_t a) {
    return test::ParcelNode(a, true) / 100.0;
}

// The faces GEOS builds of the map's segments (in metres), the area of the one at the centre of parcel
// (i, j) at i * n + j, found by an STRtree query.
std::vector<double> GeosAreas(int32_t n) {
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> lines;
    auto line = [&](double x1, double y1, double x2, double y2) {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, 2, 2);
        GEOSCoordSeq_setXY_r(h, cs, 0, x1, y1);
        GEOSCoordSeq_setXY_r(h, cs, 1, x2, y2);
        lines.push_back(GEOSGeom_createLineString_r(h, cs));
    };
    for (int32_t a = 0; a <= n; ++a)
        for (int32_t k = 0; k < n; ++k) {
            line(Node(k), Node(a), Node(k + 1), Node(a));
            line(Node(a), Node(k), Node(a), Node(k + 1));
        }
    GEOSGeometry* faces = GEOSPolygonize_r(h, lines.data(), unsigned(lines.size()));
    GEOSSTRtree* tree = GEOSSTRtree_create_r(h, 10);
    const int count = faces ? GEOSGetNumGeometries_r(h, faces) : 0;
    for (int i = 0; i < count; ++i) {
        const GEOSGeometry* f = GEOSGetGeometryN_r(h, faces, i);
        GEOSSTRtree_insert_r(h, tree, f, const_cast<GEOSGeometry*>(f));
    }
    std::vector<double> areas;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            GEOSGeometry* pt =
                GEOSGeom_createPointFromXY_r(h, (Node(i) + Node(i + 1)) / 2, (Node(j) + Node(j + 1)) / 2);
            struct TFound {
                GEOSContextHandle_t h;
                const GEOSGeometry* pt;
                double area = -1;
            } found{h, pt};
            GEOSSTRtree_query_r(
                h, tree, pt,
                [](void* item, void* data) {
                    auto* f = static_cast<TFound*>(data);
                    if (GEOSContains_r(f->h, static_cast<GEOSGeometry*>(item), f->pt) == 1)
                        GEOSArea_r(f->h, static_cast<GEOSGeometry*>(item), &f->area);
                },
                &found);
            areas.push_back(found.area);
            GEOSGeom_destroy_r(h, pt);
        }
    GEOSSTRtree_destroy_r(h, tree);
    if (faces)
        GEOSGeom_destroy_r(h, faces);
    for (GEOSGeometry* g : lines)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
    return areas;
}

void BM_Plochuj(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    const auto n = int32_t(std::lround(std::sqrt(double(state.range(0)))));
    TAreaMap map(n);
    if (!map.G || !map.G->Repos()) {
        state.SkipWithError("the map did not open");
        return;
    }
    TPlochy1 p(*map.G->Repos());
    if (p.NastavTyp(0) != 0) {
        state.SkipWithError("no boundary kind");
        return;
    }
    std::vector<double> theirs;
    double peak = -1;
    bench::TPairedRuns::Run(state, {"geos", "plochuj"},
                            {[&] { theirs = GeosAreas(n); },
                             [&] {
                                 const bench::TPeakMemory m;
                                 p.Plochuj(true);
                                 peak = m.AddedMegabytes();
                             }});
    // Each of our areas goes to the parcel whose cell holds the centre of its limits.
    TArealObj* a = p.WActPl();
    std::vector<int32_t> nodes;
    for (int32_t k = 0; k <= n; ++k)
        nodes.push_back(test::ParcelNode(k, true));
    auto cell = [&](int32_t v) {
        return int32_t(std::upper_bound(nodes.begin(), nodes.end(), v) - nodes.begin()) - 1;
    };
    std::vector<double> ours(theirs.size(), -1);
    const int32_t count = a ? a->Count() : 0;
    bool equal = size_t(count) == theirs.size();
    for (int32_t r = 0; equal && r < count; ++r) {
        const TLRect lim = a->Rec(r)->LimL;
        const double pg = a->Rec(r)->PG; // a packed field, read by value
        const int32_t i = cell(int32_t((int64_t(lim.X1) + lim.X2) / 2));
        const int32_t j = cell(int32_t((int64_t(lim.Y1) + lim.Y2) / 2));
        equal = i >= 0 && i < n && j >= 0 && j < n && ours[size_t(i * n + j)] < 0;
        if (equal)
            ours[size_t(i * n + j)] = pg;
    }
    for (size_t k = 0; equal && k < ours.size(); ++k)
        equal = std::fabs(ours[k] - theirs[k]) <= 0.01;
    state.counters["parcels"] = double(count);
    state.counters["equal_to_geos"] = equal ? 1 : 0;
    state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_Plochuj)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Plochy  do DGN" with "Všechny plochy" of generated parcel maps of 20,000 and 80,000 areas (the run made
// once, untimed) beside ogr2ogr -f DGN writing the same polygons in the same run, from a GeoPackage GDAL
// made of our first file: both wall times (the writers wait on the disk), their ratio, the peak memory ours
// adds and the shapes ogrinfo reads back of each. Goal: at or below ogr2ogr's time, linear in the areas.
void BM_PlochyDoDgn(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    if (!bench::HasGdal()) {
        state.SkipWithError("no gdal-bin");
        return;
    }
    const auto n = int32_t(std::lround(std::sqrt(double(state.range(0)))));
    TAreaMap map(n);
    TPlochy1 p(*map.G->Repos());
    if (p.NastavTyp(0) != 0) {
        state.SkipWithError("no boundary kind");
        return;
    }
    p.Plochuj(true);
    const std::string dir = bench::TempDir(), ours = dir + "tarvo-bench-plochy.dgn",
                      gpkg = dir + "tarvo-bench-plochy.gpkg", theirs = dir + "tarvo-bench-plochy-gdal.dgn";
    const std::vector<TCentrKutlRec0> radky = RadkyExportu(expDgnVse, {}, {});
    int32_t written = 0;
    double peak = -1;
    const auto zapis = [&] {
        platform::WriteFileAtomic(ours, DgnSeed2D());
        const bench::TPeakMemory m;
        {
            TDgnObj dgn(ours, fmOpenReadWrite | fmShareExclusive, nullptr);
            written = p.PlochyDoDgn(dgn, expDgnVse, radky, 0, 0);
        }
        peak = std::max(peak, m.AddedMegabytes());
    };
    zapis();
    std::remove(gpkg.c_str());
    if (std::system(("ogr2ogr -f GPKG '" + gpkg + "' '" + ours + "' >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("GDAL did not read our file");
        return;
    }
    bool ogr = true;
    bench::TPairedRuns::Run(
        state, {"ogr2ogr", "plochy_do_dgn"},
        {[&] {
             std::remove(theirs.c_str());
             ogr =
                 ogr &&
                 std::system(("ogr2ogr -f DGN '" + theirs + "' '" + gpkg + "' >/dev/null 2>&1").c_str()) == 0;
         },
         zapis},
        bench::WallMs);
    if (!ogr)
        state.SkipWithError("ogr2ogr -f DGN failed");
    const auto shapes = [](const std::string& f) {
        return double(bench::CommandCount("ogrinfo -ro -al -q '" + f + "' 2>/dev/null | grep -c POLYGON"));
    };
    state.counters["areas_written"] = written;
    state.counters["shapes_ours"] = shapes(ours);
    state.counters["shapes_gdal"] = shapes(theirs);
    state.counters["peak_mb"] = peak;
    for (const std::string& f : {ours, gpkg, theirs})
        std::remove(f.c_str());
}
BENCHMARK(BM_PlochyDoDgn)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
