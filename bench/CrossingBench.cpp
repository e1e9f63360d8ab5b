// The crossing pass of a drawing's lines against the number of crossings it finds: a lattice of crosses
// of 10 m spacing, a horizontal and a vertical line at every lattice point, 8 m long (each line crosses
// its partner) or 28 m (each crosses nine of the other direction); the lines of a row lie up to 2 m
// apart, so that none overlaps another. Timed as a test run of the pass (the grid of the lines, every
// crossing found and sorted, nothing split). Floor: the same segments in memory in
// world coordinates, bucketed by the pass's 100 m cells, every pair in a cell tested by a bare segment
// intersection and a crossing counted in the cell of its point.
#include "bench/CellDrawing.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj_Prus.h"
#include "store/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Spacing = 1000; // centimetres

struct TCrossLine {
    int32_t x1, y1, x2, y2;
};

// The lines of a lattice of side points to a row, each half long (centimetres) to both sides of its point
// and moved off it by 0, 1 or 2 m across.
std::vector<TCrossLine> Crosses(int32_t side, int32_t half) {
    std::vector<TCrossLine> out;
    for (int32_t i = 0; i < side; ++i)
        for (int32_t j = 0; j < side; ++j) {
            const int32_t x = i * Spacing, y = j * Spacing, dy = (i % 3) * 100, dx = (j % 3) * 100;
            out.push_back({x - half, y + dy, x + half, y + dy});
            out.push_back({x + dx, y - half, x + dx, y + half});
        }
    return out;
}

struct TCrossDrawing {
    TCrossDrawing(int32_t side, int32_t half) : Lines(Crosses(side, half)) {
        ResetReposPorts();
        ResetRoundState();
        std::vector<TBuf> records{CatalogueRecord()};
        for (size_t k = 0; k < Lines.size(); ++k) {
            const TCrossLine& l = Lines[k];
            TBuf r = Line115({{l.x1, l.y1, 0, 0}, {l.x2, l.y2, 0, 1}}, int32_t(k + 1));
            const int32_t lim[4] = {std::min(l.x1, l.x2), std::min(l.y1, l.y2), std::max(l.x1, l.x2),
                                    std::max(l.y1, l.y2)};
            for (size_t c = 0; c < 4; ++c)
                PutI32(r, 8 + 4 * c, lim[c]);
            records.push_back(r);
        }
        TBuf b = DrawingOf(records);
        PutI32(b, 32, int32_t(Lines.size())); // MaxOID
        WriteBytes(Name, std::string(b.begin(), b.end()));
    }

    const std::vector<TCrossLine> Lines;
    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/crosses.QYD2";
};

const TCrossDrawing& Drawing(int32_t side, int32_t half) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx();
    static std::map<std::pair<int32_t, int32_t>, std::unique_ptr<TCrossDrawing>> made;
    auto& d = made[{side, half}];
    if (!d)
        d = std::make_unique<TCrossDrawing>(side, half);
    return *d;
}

// Lattices of 100 and 300 points to a row.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);
}

// The half lengths of the lines: 8 m and 28 m long.
constexpr int32_t Sparse = 400, Dense = 1400;

void CrossingPass(benchmark::State& state, int32_t half) {
    const TCrossDrawing& d = Drawing(int32_t(state.range(0)), half);
    auto r = TLyxRepos::Create(d.Name, omExcl);
    TLvl_Set level;
    level.set(10);
    int64_t crossings = 0, tests = 0;
    for (auto _ : state) {
        // As the test run of the crossing command, without its list of the points found.
        TAbstractReposProtni pass(*r);
        pass.FJenTest = true;
        r->OciKatIDF(level, ElemTypes({115}));
        pass.KrizeniHran();
        crossings = pass.npr / 2; // once on each line
        tests = pass.nTests;
    }
    state.counters["lines"] = double(d.Lines.size());
    state.counters["crossings"] = double(crossings);
    state.counters["segment_tests"] = double(tests);
    state.SetItemsProcessed(state.iterations() * crossings);
}

// In metres: the pass's cells of 100 m.
void CrossingFloor(benchmark::State& state, int32_t half) {
    const TCrossDrawing& d = Drawing(int32_t(state.range(0)), half);
    constexpr double cell = 100;
    struct TSeg {
        double x1, y1, x2, y2;
    };
    std::vector<TSeg> segs;
    for (const TCrossLine& l : d.Lines)
        segs.push_back({l.x1 / 100.0, l.y1 / 100.0, l.x2 / 100.0, l.y2 / 100.0});
    auto key = [](double x, double y) {
        return uint64_t(uint32_t(int32_t(std::floor(x / cell)))) << 32 |
               uint32_t(int32_t(std::floor(y / cell)));
    };
    int64_t crossings = 0;
    for (auto _ : state) {
        std::unordered_map<uint64_t, std::vector<int32_t>> cells;
        for (size_t k = 0; k < segs.size(); ++k) {
            const TSeg& s = segs[k];
            for (double x = std::floor(std::min(s.x1, s.x2) / cell);
                 x <= std::floor(std::max(s.x1, s.x2) / cell); ++x)
                for (double y = std::floor(std::min(s.y1, s.y2) / cell);
                     y <= std::floor(std::max(s.y1, s.y2) / cell); ++y)
                    cells[key(x * cell, y * cell)].push_back(int32_t(k));
        }
        crossings = 0;
        for (const auto& [at, in] : cells)
            for (size_t a = 0; a < in.size(); ++a)
                for (size_t b = a + 1; b < in.size(); ++b) {
                    const TSeg &p = segs[size_t(in[a])], &q = segs[size_t(in[b])];
                    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, ex = q.x2 - q.x1, ey = q.y2 - q.y1;
                    const double det = dx * ey - dy * ex;
                    if (det == 0)
                        continue;
                    const double t = ((q.x1 - p.x1) * ey - (q.y1 - p.y1) * ex) / det;
                    const double u = ((q.x1 - p.x1) * dy - (q.y1 - p.y1) * dx) / det;
                    if (t < 0 || t > 1 || u < 0 || u > 1)
                        continue;
                    crossings += key(p.x1 + t * dx, p.y1 + t * dy) == at;
                }
        benchmark::DoNotOptimize(crossings);
    }
    state.counters["crossings"] = double(crossings);
    state.SetItemsProcessed(state.iterations() * crossings);
}

void BM_CrossingPass(benchmark::State& state) {
    CrossingPass(state, Sparse);
}
void BM_CrossingPassFloor(benchmark::State& state) {
    CrossingFloor(state, Sparse);
}
void BM_CrossingPassDense(benchmark::State& state) {
    CrossingPass(state, Dense);
}
void BM_CrossingPassDenseFloor(benchmark::State& state) {
    CrossingFloor(state, Dense);
}
BENCHMARK(BM_CrossingPass)->Apply(Sizes);
BENCHMARK(BM_CrossingPassFloor)->Apply(Sizes);
BENCHMARK(BM_CrossingPassDense)->Apply(Sizes);
BENCHMARK(BM_CrossingPassDenseFloor)->Apply(Sizes);

} // namespace
