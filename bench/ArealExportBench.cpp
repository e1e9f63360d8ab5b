// The area export ("Export plochy") of generated work drawings of about 100,000 and 1,000,000 elements: a
// grid of parcels with a numbered centroid each, a building with its culture symbol in every tenth parcel
// and a coarser grid of soil-quality lines, exported with the buildings and the soil units; beside it in the
// same run its floor, the element store's area building (TvorShape) over the parcel boundaries of the same
// drawing. Reported: both times, their ratio and the peak memory the export adds. Goal: the export within
// 3 × the floor, growing no faster than n log n from size to size, in flat memory.
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "areas/tests/AreaDrawing.h" // NumberAt
#include "bench/ExportDrawing.h" // TempDir
#include "export/drawing/LyxAreal.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/tests/StreamTestFiles.h"
#include "store/DWorkObj_Areal.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarvo;

namespace {

constexpr int32_t Strana = 2000; // a parcel's side in centimetres
constexpr uint16_t IdfHranice = 1, IdfBudova = 2, IdfKultura = 3, IdfBonita = 4;

class TArealMap : public test::WorkGdsTest {
public:
    explicit TArealMap(int32_t n) {
        SetUp();
        const std::vector<TFeatureRec> feats = {test::Feature(IdfHranice, Fea_Line, "Hranice", 1, 0x0001),
                                                test::Feature(IdfBudova, Fea_Line, "Budova", 1, 0x0080),
                                                test::Feature(IdfKultura, Fea_Point, "4.02", 0, 0, 6),
                                                test::Feature(IdfBonita, Fea_Line, "Hranice BPEJ", 3)};
        Catalogue(feats);
        G = Open(WriteBytes("areal.QYD2", Kresba(n, feats)), otEdit, {}, ss_qyd2);
        if (G && G->Repos())
            Doplnky(*G->Repos(), n);
    }
    ~TArealMap() override {
        G.reset();
        TearDown();
    }
    void TestBody() override {}
    std::unique_ptr<TGdsPoly> G;

private:
    // The lines: the parcel grid, a building square in every tenth parcel, soil lines every ten parcels
    // halfway across.
    static test::TBuf Kresba(int32_t n, const std::vector<TFeatureRec>& feats) {
        test::TQydSample s;
        s.TypRepository = 2;
        test::TBuf b = test::BuildHeader(s);
        test::Append(b, test::CatalogueRecordOf(feats));
        int32_t oid = 0;
        const auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t idf) {
            test::TBuf r = test::Line115({{x1, y1, 0, 0}, {x2, y2, 0, 1}}, ++oid);
            test::PutU16(r, 2, idf);
            const int32_t lim[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            for (size_t k = 0; k < 4; ++k)
                test::PutI32(r, 8 + 4 * k, lim[k]);
            test::Append(b, r);
        };
        for (int32_t a = 0; a <= n; ++a)
            for (int32_t k = 0; k < n; ++k) {
                line(k * Strana, a * Strana, (k + 1) * Strana, a * Strana, IdfHranice);
                line(a * Strana, k * Strana, a * Strana, (k + 1) * Strana, IdfHranice);
            }
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                if ((i * n + j) % 10 == 0) {
                    const int32_t x = i * Strana + 500, y = j * Strana + 500, d = 800;
                    line(x, y, x + d, y, IdfBudova);
                    line(x + d, y, x + d, y + d, IdfBudova);
                    line(x + d, y + d, x, y + d, IdfBudova);
                    line(x, y + d, x, y, IdfBudova);
                }
        for (int32_t a = 0; a * 10 <= n; ++a) {
            const int32_t c = a * 10 * Strana + Strana / 2;
            line(0, c, n * Strana, c, IdfBonita);
            line(c, 0, c, n * Strana, IdfBonita);
        }
        test::Append(b, test::EndMark());
        const int32_t lim[4] = {0, 0, n * Strana, n * Strana};
        for (size_t k = 0; k < 4; ++k)
            test::PutI32(b, 8 + 4 * k, lim[k]);
        test::PutI32(b, 32, oid);
        return b;
    }
    // A parcel number near the corner of every parcel and the culture symbol in every building.
    static void Doplnky(TAbstractRepos& r, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) {
                const TDPoint roh{i * Strana / 100.0 + 2, j * Strana / 100.0 + 2};
                test::NumberAt(r, MakeNParCis(0, 693936, 0, 0, 0, 0, i * n + j + 1, 2), roh);
                if ((i * n + j) % 10 == 0) {
                    auto z = TElemObj::CreateFromPel(&r, test::SymbolRecord113());
                    z->SetIdfEl(IdfKultura);
                    z->SetXYD({i * Strana / 100.0 + 9, j * Strana / 100.0 + 9});
                    z->ComputeLimits();
                    r.AddObj(*z);
                }
            }
        r.Post();
    }
};

void BM_ArealExport(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    // About 3.7 elements a parcel: two lines, the number, half a building, a fifth of a soil line.
    const auto n = int32_t(std::lround(std::sqrt(double(state.range(0)) / 3.7)));
    TArealMap map(n);
    if (!map.G || !map.G->Repos()) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    TAbstractRepos& r = *map.G->Repos();
    const std::string out = bench::TempDir() + "tarvo-bench-areal.Qyo2";
    TExpArealVolby v;
    v.Budovy = true;
    v.Bonity = true;
    std::unique_ptr<TEBits> bits = r.LFeaM->CreateFBits();
    double peak = -1;
    int32_t areas = 0;
    std::vector<std::string> radky;
    bench::TPairedRuns::Run(state, {"tvorshape", "export"},
                            {[&] {
                                 TDefTopoRec topo{};
                                 topo.EBits = bits.get();
                                 r.LFeaM->SetFBitsLine(2, 63, 0, &topo, 0);
                                 areas = r.PlochyTopologie(topo, 2, false)->Count();
                             },
                             [&] {
                                 const bench::TPeakMemory m;
                                 radky.clear();
                                 TExpLyxAreal(*map.G).Export(out, v, radky);
                                 peak = std::max(peak, m.AddedMegabytes());
                             }});
    std::remove(out.c_str());
    // The export's own counts: its parcels are the floor's areas, and it found the buildings.
    const auto pocet = [&](const std::string& prefix) {
        for (const std::string& s : radky)
            if (s.starts_with(prefix))
                return std::atoi(s.c_str() + prefix.size());
        return -1;
    };
    const int32_t parcely = pocet("Parcely: "), budovy = pocet("Budovy: ");
    state.counters["elements"] = double(r.Count());
    state.counters["parcels"] = double(areas);
    state.counters["parcels_export"] = double(parcely);
    state.counters["buildings"] = double(budovy);
    state.counters["peak_MB_added"] = peak;
    if (parcely != areas || budovy <= 0)
        state.SkipWithError("the export's counts differ from the floor's");
}
BENCHMARK(BM_ArealExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
