// The shapefile import of generated parcels (30k, 100k and 300k polygons of eight vertices each, every
// vertex shared with the neighbouring parcels, as a cadastral map has them) into a new work drawing,
// with the peak memory it adds. The files stay in the temporary folder: scripts/bench.sh times
// ogr2ogr -f GPKG on the same files beside it, with its peak memory.
#include "bench/BenchPeak.h"
#include "bench/WorkImport.h"
#include "import/ShpEsriLayer.h"
#include "store/FeatQyd.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace tarvo;
using tarvo::bench::TPeakMemory;

namespace {

void PutBE(std::string& s, int32_t v) {
    for (int k = 3; k >= 0; --k)
        s += char(uint32_t(v) >> (8 * k) & 0xFF);
}
template <class T> void PutLE(std::string& s, T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    s.append(b, sizeof v);
}

// The 100 bytes that open the .shp and the .shx: a polygon layer of that length (16-bit words) and box.
std::string ShpHeader(int32_t words, double x1, double y1, double x2, double y2) {
    std::string h;
    PutBE(h, 9994);
    for (int i = 0; i < 5; ++i)
        PutBE(h, 0);
    PutBE(h, words);
    PutLE<int32_t>(h, 1000);
    PutLE<int32_t>(h, 5);
    for (const double d : {x1, y1, x2, y2, 0.0, 0.0, 0.0, 0.0})
        PutLE(h, d);
    return h;
}

// Square parcels of 20 m on a grid in the ESRI form of the national grid, each ring through the corners
// and the middles of the sides, with a table of one number column; .shp, .shx and .dbf.
struct TShpParcels {
    static constexpr double Step = 20;
    static constexpr int32_t Ring = 9; // eight vertices, closed
    static constexpr int32_t Content = 4 + 32 + 4 + 4 + 4 + 16 * Ring;

    explicit TShpParcels(int32_t n) {
        const char* tmp = std::getenv("TMPDIR");
        Name = std::string(tmp ? tmp : "/tmp") + "/tarvo-bench-shp-" + std::to_string(n) + ".shp";
        const auto side = int32_t(std::ceil(std::sqrt(double(n))));
        const double x0 = -700000, y0 = -1100000;
        const double x2 = x0 + side * Step, y2 = y0 + side * Step;
        std::string shp = ShpHeader(50 + n * (4 + Content / 2), x0, y0, x2, y2);
        std::string shx = ShpHeader(50 + n * 4, x0, y0, x2, y2);
        const double ring[Ring][2] = {{0, 0}, {0, 0.5}, {0, 1}, {0.5, 1}, {1, 1}, {1, 0.5}, {1, 0}, {0.5, 0}, {0, 0}};
        for (int32_t i = 0; i < n; ++i) {
            const double x = x0 + (i % side) * Step, y = y0 + double(i / side) * Step;
            PutBE(shx, int32_t(shp.size() / 2));
            PutBE(shx, Content / 2);
            PutBE(shp, i + 1);
            PutBE(shp, Content / 2);
            PutLE<int32_t>(shp, 5);
            for (const double d : {x, y, x + Step, y + Step})
                PutLE(shp, d);
            PutLE<int32_t>(shp, 1);
            PutLE<int32_t>(shp, Ring);
            PutLE<int32_t>(shp, 0);
            for (const auto& p : ring) {
                PutLE(shp, x + p[0] * Step);
                PutLE(shp, y + p[1] * Step);
            }
        }
        std::string dbf;
        dbf += char(3);
        dbf += std::string("\x7E\x01\x01", 3); // 2026-01-01
        PutLE<int32_t>(dbf, n);
        PutLE<int16_t>(dbf, 32 + 32 + 1);
        PutLE<int16_t>(dbf, 1 + 10);
        dbf += std::string(20, '\0');
        std::string field = "ID";
        field.resize(11, '\0');
        dbf += field + "N" + std::string(4, '\0') + char(10) + char(0) + std::string(14, '\0');
        dbf += char(0x0D);
        char rec[16];
        for (int32_t i = 0; i < n; ++i) {
            std::snprintf(rec, sizeof rec, " %10d", i + 1);
            dbf.append(rec, 11);
        }
        dbf += char(0x1A);
        const std::string stem = Name.substr(0, Name.size() - 4);
        Ok = Write(Name, shp) && Write(stem + ".shx", shx) && Write(stem + ".dbf", dbf);
    }
    static bool Write(const std::string& file, const std::string& bytes) {
        std::ofstream o(file, std::ios::binary);
        o << bytes;
        return bool(o);
    }
    std::string Name;
    bool Ok = false;
};

// The import in the work-drawing tests' environment, into a new drawing, its lines without a feature.
class TShpImport : public bench::TWorkImport {
public:
    TShpImport() {
        ShpImportPorts().OpenLayer = OpenShpEsriLayer;
        Feats = Catalogue({Usable(1, Fea_Line, "Hranice")});
    }
    ~TShpImport() override { ShpImportPorts() = {}; }
    int64_t Import(const std::string& shp) {
        Dialogs.Answers.assign(1, TDlgAnswer::Yes);
        return ImportedElements(shp, 13);
    }
};

void BM_ShpImport(benchmark::State& state) {
    const auto n = int32_t(state.range(0));
    const TShpParcels f(n);
    if (!f.Ok) {
        state.SkipWithError("the shapefile could not be written");
        return;
    }
    TShpImport imp;
    const TPeakMemory peak;
    int64_t elements = 0;
    for (auto _ : state)
        elements = imp.Import(f.Name);
    if (elements < n)
        state.SkipWithError("elements were lost");
    peak.Report(state);
    state.counters["elements"] = double(elements);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ShpImport)->Arg(30000)->Arg(100000)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
