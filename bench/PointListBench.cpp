// Coordinate lists of 100k, 1M and 3M points: opening an .XYZ2 and an .XY15 list (the store's file, the
// number index, the opening analysis and the XY search index), lookups by number and nearest-point
// searches, each beside its floor over the same points: one read of the file, a hash map of the numbers
// and a uniform grid of the positions. Then the 1M list as a map layer, drawn into a view of 1 % of it
// and of all of it beside the same crosses drawn from a plain vector of positions, and a page of the
// list window's grid beside reading its records.
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "display/GdsHlXY.h"
#include "display/DGData_S.h"
#include "display/DgCash.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/DrawFixture.h"
#include "foundation/DSysUtil_Files.h"
#include "platform/Bitmap.h"
#include "pointlists/DGdsSez1.h"
#include "pointlists/SezXYZ0_Seznamy.h"
#include "pointlists/qt/SezLstModel.h"
#include "pointlists/tests/SezTestKit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using tarvo::bench::TPeakMemory;

namespace {

constexpr double Krok = 10;   // metres between neighbouring points
constexpr int32_t Rada = 1000; // points to a row

TDPoint Poloha(int64_t i) {
    const double jitter = double(i * 7919 % 101) / 100.0;
    return {740000 + double(i % Rada) * Krok + jitter, 1045000 + double(i / Rada) * Krok - jitter};
}

TCisloBoduKM Cislo(bool m15, int64_t i) {
    const auto na = static_cast<uint16_t>(1 + i / 1000 % 9000), bo = static_cast<uint16_t>(1 + i % 1000);
    const auto ku = static_cast<uint16_t>(1 + i / 9000000);
    return m15 ? TCisloBoduKM::Of(MakeCisloBoduM(600000 + ku, 50, na, bo))
               : TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930 + ku, na, bo, 0));
}

std::unique_ptr<TXyzObj0> Otevri(const std::string& name, uint32_t mode) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    const bool m15 = name.ends_with(".XY15");
    return CreateSezObj(name, mode, lok, orez, m15 ? 8 : 7, 0, {});
}

// The list in a temporary folder: points a little off the nodes of a 10 m grid, 1000 to a row and to a
// sketch, written through the store (the index is the opening's work).
struct TAreaList {
    TAreaList(const char* ext, int64_t points) : Points(points), Name(Tmp.Root.Path + "/area" + ext) {
        CreateCompareObj();
        ResetRoundState();
        ResetGseRootSettings();
        platform::MessageBus().Reset();
        SezObjHooks() = TSezObjHooks{};
        auto l = Otevri(Name, fmCreate);
        l->SetEnableCtrl(false);
        const bool m15 = Name.ends_with(".XY15");
        for (int64_t i = 0; i < Points; ++i) {
            TDSezRec_2 b = Bod(0, 0, 0, Poloha(i).X, Poloha(i).Y);
            b.CbN = Cislo(m15, i);
            l->XYZData()->AddBod(b);
        }
    }

    const int64_t Points;
    TTempDirGuard Tmp;
    const std::string Name;
};

// One list per kind and size for all benchmarks of the run.
const TAreaList& AreaList(const char* ext, int64_t points) {
    // The program's state is made before the lists, so that it outlives them: their temporary folders
    // are forgotten through it when the run ends.
    [[maybe_unused]] static const TFilesContext& files = FilesCtx();
    static std::map<std::pair<std::string, int64_t>, std::unique_ptr<TAreaList>> made;
    auto& l = made[{ext, points}];
    if (!l)
        l = std::make_unique<TAreaList>(ext, points);
    return *l;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
}

// A stored number's 12 bytes as a hash-map key.
struct TKey {
    uint64_t Lo = 0;
    uint32_t Hi = 0;
    static TKey Of(const void* p) {
        TKey k;
        std::memcpy(&k.Lo, p, 8);
        std::memcpy(&k.Hi, static_cast<const char*>(p) + 8, 4);
        return k;
    }
    bool operator==(const TKey&) const = default;
};
struct THashKey {
    size_t operator()(const TKey& k) const { return std::hash<uint64_t>()(k.Lo * 31 + k.Hi); }
};
static_assert(sizeof(TCisloBoduKM) == 12);

// The floors: the numbers in a hash map, the positions in a uniform grid of 10 m cells.
struct TFloor {
    explicit TFloor(const std::string& bytes, int32_t recLen) {
        const size_t n = (bytes.size() - TXyzDataXYZ_0::HdrLen) / size_t(recLen);
        Numbers.reserve(n);
        Pos.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const char* r = bytes.data() + TXyzDataXYZ_0::HdrLen + i * size_t(recLen);
            Numbers.emplace(TKey::Of(r + offsetof(TLSezRec_2, CbN)), int32_t(i));
            TLPoint p;
            std::memcpy(&p, r + offsetof(TLSezRec_2, XY), sizeof p);
            Pos.push_back({double(p.X), double(p.Y)});
        }
        for (size_t i = 0; i < Pos.size(); ++i)
            Grid[CellKey(Pos[i])].push_back(int32_t(i));
    }
    static int64_t CellKey(TDPoint p) {
        return (int64_t(std::floor(p.X / CellUnits)) << 32) ^ int64_t(std::floor(p.Y / CellUnits));
    }
    // The nearest point within tol of p (list units), -1 when none.
    int32_t Nearest(TDPoint p, double tol) const {
        int32_t best = -1;
        double bestD = tol * tol;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto it = Grid.find(CellKey({p.X + dx * CellUnits, p.Y + dy * CellUnits}));
                if (it == Grid.end())
                    continue;
                for (int32_t i : it->second) {
                    const double ex = Pos[size_t(i)].X - p.X, ey = Pos[size_t(i)].Y - p.Y, d = ex * ex + ey * ey;
                    if (d <= bestD) {
                        bestD = d;
                        best = i;
                    }
                }
            }
        return best;
    }

    static constexpr double CellUnits = Krok * 1000; // millimetres
    std::unordered_map<TKey, int32_t, THashKey> Numbers;
    std::vector<TDPoint> Pos;
    std::unordered_map<int64_t, std::vector<int32_t>> Grid;
};

void BM_OpenPointList(benchmark::State& state, const char* ext) {
    const TAreaList& a = AreaList(ext, state.range(0));
    const TPeakMemory peak;
    for (auto _ : state) {
        auto l = Otevri(a.Name, OpenRW);
        if (l->Count() != a.Points || !l->HledInd())
            state.SkipWithError("the list did not open whole");
        bench::FreeUntimed(state, l);
    }
    state.SetItemsProcessed(state.iterations() * a.Points);
    peak.Report(state);
}
BENCHMARK_CAPTURE(BM_OpenPointList, XYZ2, ".XYZ2")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenPointList, XY15, ".XY15")->Apply(Sizes);

// The opening's floor: the file read once, its numbers into a hash map and its points into a grid.
void BM_OpenPointListFloor(benchmark::State& state) {
    const TAreaList& a = AreaList(".XYZ2", state.range(0));
    for (auto _ : state) {
        auto f = std::make_unique<const TFloor>(TTestDir::Read(a.Name), int32_t(sizeof(TLSezRec_2)));
        if (int64_t(f->Numbers.size()) != a.Points)
            state.SkipWithError("the floor missed records");
        bench::FreeUntimed(state, f);
    }
    state.SetItemsProcessed(state.iterations() * a.Points);
}
BENCHMARK(BM_OpenPointListFloor)->Apply(Sizes);

void BM_FindByNumber(benchmark::State& state, const char* ext) {
    const TAreaList& a = AreaList(ext, state.range(0));
    auto l = Otevri(a.Name, OpenRW);
    const bool m15 = a.Name.ends_with(".XY15");
    int64_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l->GetBod(Cislo(m15, i)));
        i = (i + 7919) % a.Points;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FindByNumber, XYZ2, ".XYZ2")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_FindByNumber, XY15, ".XY15")->Apply(Sizes);

void BM_FindByNumberFloor(benchmark::State& state) {
    const TAreaList& a = AreaList(".XYZ2", state.range(0));
    const TFloor f(TTestDir::Read(a.Name), int32_t(sizeof(TLSezRec_2)));
    int64_t i = 0;
    for (auto _ : state) {
        const TCisloBoduKM cb = Cislo(false, i);
        benchmark::DoNotOptimize(f.Numbers.find(TKey::Of(&cb)));
        i = (i + 7919) % a.Points;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByNumberFloor)->Apply(Sizes);

// NejBlizsiBl and BlizkeBodyXYobr through the index over the list's drawing source.
void BM_NearestPoint(benchmark::State& state, bool obr) {
    const TAreaList& a = AreaList(".XYZ2", state.range(0));
    auto l = Otevri(a.Name, OpenRW);
    TGDSourceS gds("Sez");
    l->SetSezGds(&gds);
    int64_t i = 0;
    for (auto _ : state) {
        const TDPoint p = Poloha(i);
        benchmark::DoNotOptimize(obr ? l->BlizkeBodyXYobr(p, 3, false) : l->NejBlizsiBl(p, 3));
        i = (i + 7919) % a.Points;
    }
    l->SetSezGds(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_NearestPoint, NejBlizsiBl, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_NearestPoint, BlizkeBodyXYobr, true)->Apply(Sizes);

void BM_NearestPointFloor(benchmark::State& state) {
    const TAreaList& a = AreaList(".XYZ2", state.range(0));
    const TFloor f(TTestDir::Read(a.Name), int32_t(sizeof(TLSezRec_2)));
    const auto l = Otevri(a.Name, OpenRO); // for the stored units of a position
    int64_t i = 0;
    for (auto _ : state) {
        const TLPoint q = l->XYZData()->DP_LP(Poloha(i));
        benchmark::DoNotOptimize(f.Nearest({double(q.X), double(q.Y)}, 3000));
        i = (i + 7919) % a.Points;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NearestPointFloor)->Apply(Sizes);

// Entries put one by one into a new position index, each into a cell of its own in random order, as an
// import that puts every vertex into the drawing's list makes them: 100k, 300k and 1M, paired. Goal:
// linear growth, the exponent of the time over the three sizes (the least-squares slope of log time on
// log size) at most 1.1; the exponent of each step beside it.
void BM_PositionIndexInsert(benchmark::State& state) {
    TTempDirGuard temp;
    const int64_t sizes[] = {100000, 300000, 1000000};
    std::vector<std::function<void()>> works;
    for (const int64_t n : sizes)
        works.push_back([n] {
            {
                TGdsHledXY x(nullptr, nullptr, nullptr, "$.$", 10, 0);
                TObjIdent2 o;
                for (int64_t i = 0; i < n; ++i) {
                    const int64_t k = i * 7919 % n; // every cell once, scattered
                    o.IDO4 = k + 1;
                    o.P[0] = o.P[1] = {double(k % Rada) * 10 + 5, double(k / Rada) * 10 + 5};
                    x.AddObj_S(o, x.XYOkoID(o.P[0]));
                }
                benchmark::DoNotOptimize(x.PocetOk());
            }
            // Each size starts on a heap handed back to the system, as a program's first index does:
            // otherwise the smaller ones take the pages the 1M index freed and only it touches fresh ones.
            ::malloc_trim(0);
        });
    const char* names[] = {"100k", "300k", "1M"};
    bench::TPairedRuns::Run(state, {names[0], names[1], names[2]}, works);
    double lx[3], ly[3], mx = 0, my = 0;
    for (size_t i = 0; i < 3; ++i) {
        lx[i] = std::log(double(sizes[i]));
        ly[i] = std::log(state.counters[std::string("ms_") + names[i]]);
        mx += lx[i] / 3, my += ly[i] / 3;
    }
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < 3; ++i)
        sxy += (lx[i] - mx) * (ly[i] - my), sxx += (lx[i] - mx) * (lx[i] - mx);
    state.counters["exponent"] = sxy / sxx;
    state.counters["exponent_100k_300k"] = (ly[1] - ly[0]) / (lx[1] - lx[0]);
    state.counters["exponent_300k_1M"] = (ly[2] - ly[1]) / (lx[2] - lx[1]);
}
BENCHMARK(BM_PositionIndexInsert)->Unit(benchmark::kMillisecond)->Iterations(3);

// The 1M list open read-only as a layer of a 1600 x 1200 view at 96 pixels an inch of paper: the whole
// list (about 1:31,000, each point a dot) or its middle with 1 % of the points (about 1:2,700, crosses of
// 0.52 mm). The positions the layer draws are kept for the floor.
class TShownList {
public:
    static constexpr int32_t W = 1600, H = 1200;
    static constexpr double PxPerPaperMetre = 96 / 0.0254;

    TShownList(const std::string& name, int32_t percent) {
        std::string lok;
        uint8_t orez = 0;
        Layer = std::make_unique<TLayer>(name, OpenRO, lok, orez, 0);
        if (Layer->ErrorInfo() != 0)
            return;
        Image.SetSize(W, H);
        View.SetClipRect({0, 0, W, H});
        View.WCan = &Image.Canvas();
        TDRect e = Layer->GetExtents();
        if (percent < 100) {
            // The middle of the list, of the image's shape and percent of the list's area.
            const double a = (e.X2 - e.X1) * (e.Y2 - e.Y1) * percent / 100;
            const double w = std::sqrt(a * W / H), h = a / w, cx = (e.X1 + e.X2) / 2, cy = (e.Y1 + e.Y2) / 2;
            e = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
        }
        const double k = std::min(W / (e.X2 - e.X1), H / (e.Y2 - e.Y1)); // pixels a metre
        View.WorldToCan = {-e.X1 * k, k, 0, -e.Y1 * k, 0, k};
        View.PresentToCan = {0, PxPerPaperMetre, 0, 0, 0, PxPerPaperMetre};
        View.FQScale = k / PxPerPaperMetre;
        Layer->SetView(&View);
        Layer->SetDrawParam(0);
        Size = Layer->Size();
        const TDRect w = Layer->WorkRect();
        for (int64_t i = 0; i < Layer->XSezObj()->Count(); ++i)
            if (const TDPoint p = Poloha(i); p.X >= w.X1 && p.X <= w.X2 && p.Y >= w.Y1 && p.Y <= w.Y2)
                Shown.push_back(p);
        Floor.SetView(&View);
    }
    bool Ok() const { return Layer->ErrorInfo() == 0; }
    int64_t Drawn() const {
        int64_t n = 0;
        for (int y = 0; y < H; y += 2)
            for (int x = 0; x < W; x += 2)
                n += (Image.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    }

    // The layer with the size of its point symbol in sight.
    class TLayer : public TGdsSez0 {
    public:
        using TGdsSez0::TGdsSez0;
        double Size() const { return VelBodSez; }
    };
    TFakeControl Control{true, W, H};
    TFakeView View{&Control};
    platform::TBitmap Image;
    std::unique_ptr<TLayer> Layer;
    TFakeSource Floor;
    std::vector<TDPoint> Shown;
    double Size = 0;
};

TShownList& ShownList(int32_t percent) {
    static std::map<int32_t, std::unique_ptr<TShownList>> made;
    auto& v = made[percent];
    if (!v) {
        const std::string& name = AreaList(".XYZ2", 1000000).Name;
        static const bool started = (StartDrawing(), true);
        (void)started;
        v = std::make_unique<TShownList>(name, percent);
    }
    return *v;
}

void Clear(TShownList& v) {
    v.Image.FillRect({0, 0, TShownList::W, TShownList::H}, platform::clWhite);
}

// Arg: the share of the list in the view, percent.
void BM_SezLayerDraw(benchmark::State& state) {
    TShownList& v = ShownList(int32_t(state.range(0)));
    if (!v.Ok()) {
        state.SkipWithError("the list did not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Clear(v);
        state.ResumeTiming();
        v.Layer->SetView(&v.View);
        v.Layer->GetFirstElemPrim();
    }
    if (v.Drawn() == 0)
        state.SkipWithError("nothing reached the image");
    state.SetItemsProcessed(state.iterations() * int64_t(v.Shown.size()));
    state.counters["points_shown"] = double(v.Shown.size());
}
BENCHMARK(BM_SezLayerDraw)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// The floor: the same symbols at the same positions through the same drawing cache, from a vector of
// the positions in the view, in the six sketch colours.
void BM_SezLayerDrawFloor(benchmark::State& state) {
    TShownList& v = ShownList(int32_t(state.range(0)));
    if (!v.Ok()) {
        state.SkipWithError("the list did not open");
        return;
    }
    TDispHdr h;
    h.BruS = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Clear(v);
        state.ResumeTiming();
        v.Floor.SetView(&v.View);
        for (size_t i = 0; i < v.Shown.size(); ++i) {
            h.PenC = uint8_t(i / 1000 % 6);
            if (v.Size >= 0.2)
                v.Floor.SetPunktAttr(5, h, 0, std::numbers::pi / 4, v.Size);
            else
                v.Floor.SetPunktAttr(1, h, 0, 0, 1);
            v.Floor.DrawPunkt(v.Floor.ToScrD(v.Shown[i]));
        }
        v.Floor.FlushCash();
    }
    if (v.Drawn() == 0)
        state.SkipWithError("nothing reached the image");
    state.SetItemsProcessed(state.iterations() * int64_t(v.Shown.size()));
}
BENCHMARK(BM_SezLayerDrawFloor)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// The first row of the page of an iteration: pages spread over the whole list.
int32_t PageStart(int64_t iteration, int32_t count, int rows) {
    return int32_t(iteration * 7919 * rows % (count - rows));
}

// Arg: the rows of a page of the list window's grid; every cell's text and background as the view asks
// for them when it paints.
void BM_SezGridPage(benchmark::State& state) {
    const auto PageRows = int(state.range(0));
    TShownList& v = ShownList(100);
    TSezLstModel m;
    m.SetList(v.Layer->XSezObj(), 2);
    int64_t it = 0, chars = 0;
    for (auto _ : state) {
        const int32_t from = PageStart(it++, m.rowCount(), PageRows);
        for (int r = from; r < from + PageRows; ++r)
            for (int c = 0; c < TSezLstModel::ColCount; ++c) {
                const QModelIndex i = m.index(r, c);
                chars += m.data(i, Qt::DisplayRole).toString().size();
                benchmark::DoNotOptimize(m.data(i, Qt::BackgroundRole));
            }
    }
    if (chars == 0)
        state.SkipWithError("the grid shows nothing");
    state.SetItemsProcessed(state.iterations() * PageRows);
}
BENCHMARK(BM_SezGridPage)->Arg(40)->Unit(benchmark::kMicrosecond);

// The floor: the list positioned at each of the page's records, as a grid asks for a row, and the record
// read.
void BM_SezGridPageFloor(benchmark::State& state) {
    const auto PageRows = int(state.range(0));
    TShownList& v = ShownList(100);
    TXyzObj0& l = *v.Layer->XSezObj();
    const TXyzActPoint& a = *l.XYZData()->ActBod;
    int64_t it = 0;
    double sum = 0;
    for (auto _ : state) {
        const int32_t from = PageStart(it++, l.Count(), PageRows);
        for (int r = from; r < from + PageRows; ++r) {
            l.SetCurRec(r);
            TDSezRec_2 b = a.FBod();
            sum += b.XY.X;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * PageRows);
}
BENCHMARK(BM_SezGridPageFloor)->Arg(40)->Unit(benchmark::kMicrosecond);

// Beside it the cheapest read of the page: positioned at its first record and stepped through the
// others. What the page costs above this is formatting its 640 values.
void BM_SezGridPageStepRead(benchmark::State& state) {
    const auto PageRows = int(state.range(0));
    TShownList& v = ShownList(100);
    TXyzObj0& l = *v.Layer->XSezObj();
    const TXyzActPoint& a = *l.XYZData()->ActBod;
    int64_t it = 0;
    double sum = 0;
    for (auto _ : state) {
        const int32_t from = PageStart(it++, l.Count(), PageRows);
        l.SetCurRec(from);
        for (int r = from; r < from + PageRows; ++r, l.Next()) {
            TDSezRec_2 b = a.FBod();
            sum += b.XY.X;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * PageRows);
}
BENCHMARK(BM_SezGridPageStepRead)->Arg(40)->Unit(benchmark::kMicrosecond);

} // namespace
