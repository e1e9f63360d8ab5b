// The symbol search of "Značka do spojnic" on a generated drawing of 50,000 lines and 20,000 symbols: a
// lattice of 250 x 200 lines of two 4 m segments at 10 m spacing; every fifth line has a symbol on its inner
// vertex and every fifth, shifted by one, one in the middle of its first segment. Paired in one run: the tool's
// search (the R-tree of the lines, each symbol's box searched in it and the found lines tested) and a floor
// that tests every symbol's box against every line's box by a plain loop and the overlapping lines as the
// tool does. Goal: the search at least 20 times faster than the floor.
#include "bench/CellDrawing.h"
#include "bench/BenchPaired.h"
#include "foundation/DClasses.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj.h"
#include "store/tests/QydBuilder.h"
#include "tools/ZnToLine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Rows = 250, Cols = 200, Spacing = 1000, Half = 400; // centimetres
constexpr uint16_t LineFeat = 1, SymbolFeat = 7;

struct TSymbolDrawing {
    TSymbolDrawing() {
        ResetReposPorts();
        ResetRoundState();
        std::vector<TBuf> records{CatalogueRecord()};
        int32_t oid = 0;
        for (int32_t i = 0; i < Rows; ++i)
            for (int32_t j = 0; j < Cols; ++j) {
                const int32_t x = j * Spacing, y = i * Spacing;
                TBuf r = Line115({{x, y, 0, 0}, {x + Half, y, 0, 1}, {x + 2 * Half, y, 0, 1}}, ++oid);
                const int32_t lim[4] = {x, y, x + 2 * Half, y};
                for (size_t c = 0; c < 4; ++c)
                    PutI32(r, 8 + 4 * c, lim[c]);
                records.push_back(r);
                const int32_t k = i * Cols + j;
                if (k % 5 > 1)
                    continue;
                const int32_t sx = k % 5 == 0 ? x + Half : x + Half / 2, sy = y; // on the vertex, on the segment
                TBuf s = SymbolRecord113();
                PutU16(s, 2, SymbolFeat);
                PutI32(s, 4, ++oid);
                const int32_t pl[4] = {sx, sy, sx, sy};
                for (size_t c = 0; c < 4; ++c)
                    PutI32(s, 8 + 4 * c, pl[c]);
                PutI32(s, ElemHeadLen, sx);
                PutI32(s, ElemHeadLen + 4, sy);
                records.push_back(s);
                ++Symbols;
            }
        Lines = Rows * Cols;
        TBuf b = DrawingOf(records);
        PutI32(b, 32, oid); // MaxOID
        WriteBytes(Name, std::string(b.begin(), b.end()));
    }

    int32_t Lines = 0, Symbols = 0;
    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/symbols.QYD2";
};

const TSymbolDrawing& Drawing() {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx();
    static const TSymbolDrawing d;
    return d;
}

bool Overlap(const TLRect& a, const TLRect& b) {
    return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2;
}

void BM_ZnToLineSearch(benchmark::State& state) {
    const TSymbolDrawing& d = Drawing();
    auto r = TLyxRepos::Create(d.Name, omExcl);
    TDefTopoRec topo;
    TEBits lines, symbols;
    lines.SetBit(LineFeat, true);
    symbols.SetBit(SymbolFeat, true);
    r->StartTopoF(topo, lines);
    TZnToLineWork work(*r);
    // The floor's inputs: every line's box and number, every symbol's number.
    std::vector<std::pair<TLRect, int32_t>> boxes;
    std::vector<int32_t> symbolIds;
    r->StartObjekty(NoLimits(), true, r->wSt);
    while (r->NextObjektRO(r->wSt)) {
        const TElemObj& el = *r->wSt.ActObj;
        if (el.TypEl() == 115)
            boxes.emplace_back(el.eh().LimL, int32_t(el.ElInd));
        else if (el.TypEl() == 113)
            symbolIds.push_back(int32_t(el.ElInd));
    }
    int64_t hits = 0, floorHits = 0;
    TElemObj symbol(r.get(), uint16_t(113)), line(r.get(), uint16_t(115));
    tarvo::bench::TPairedRuns::Run(
        state, {"search", "floor"},
        {[&] {
             work.Indexuj(topo);
             work.Hledej(symbols);
             hits = int64_t(work.ssm.size());
         },
         [&] {
             work.ssm.clear();
             for (const int32_t s : symbolIds) {
                 if (!r->ReadElInd(s, symbol))
                     continue;
                 TLRect box = symbol.eh().LimL;
                 box.X1 -= 2 * LBod_Tol;
                 box.Y1 -= 2 * LBod_Tol;
                 box.X2 += 2 * LBod_Tol;
                 box.Y2 += 2 * LBod_Tol;
                 for (const auto& [lim, id] : boxes)
                     if (Overlap(box, lim) && r->ReadElInd(id, line))
                         work.TestSpojnice(symbol, line);
             }
             floorHits = int64_t(work.ssm.size());
         }});
    state.counters["lines"] = double(d.Lines);
    state.counters["symbols"] = double(d.Symbols);
    state.counters["hits"] = double(hits);
    state.counters["floor_hits"] = double(floorHits);
}
BENCHMARK(BM_ZnToLineSearch)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
