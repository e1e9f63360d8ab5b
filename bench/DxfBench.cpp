// The DXF reader on a generated R12 drawing of LINE, closed LWPOLYLINE, TEXT, CIRCLE and INSERT
// entities (about 73 bytes an entity), beside the floor of reading the file's lines; the peak
// resident memory of the process is reported, since the bodies live in temporary files. The feature
// table generated from the drawing and its import into a new work drawing are measured beside the
// reading alone, and the redraw of nested blocks beside that of a flat drawing.
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "bench/WorkImport.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "formats/dxf/DxfGds.h"
#include "formats/dxf/DxfObj.h"
#include "formats/dxf/tests/DxfChainFile.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"
#include "import/DataLoad.h"
#include "store/FeatObj.h"
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds_FeatMap.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

using namespace tarvo;
using tarvo::bench::TPeakMemory;
using namespace tarvo::test;

namespace {

// The drawing of n entities in a temporary folder.
struct TDxfDrawing {
    explicit TDxfDrawing(int64_t n) {
        std::ofstream o(Name, std::ios::binary);
        auto pair = [&](int code, const std::string& v) { o << code << "\n" << v << "\n"; };
        pair(0, "SECTION");
        pair(2, "BLOCKS");
        pair(0, "BLOCK");
        pair(2, "SYM");
        pair(0, "CIRCLE");
        pair(40, "0.5");
        pair(0, "ENDBLK");
        pair(0, "ENDSEC");
        pair(0, "SECTION");
        pair(2, "ENTITIES");
        for (int64_t i = 0; i < n; ++i) {
            const std::string x = std::to_string(i % 1000), y = std::to_string(i / 1000);
            switch (i % 5) {
            case 0:
                pair(0, "LINE"), pair(8, "L1"), pair(10, x), pair(20, y), pair(11, x + ".5"), pair(21, y + ".5");
                break;
            case 1:
                pair(0, "LWPOLYLINE"), pair(8, "L2"), pair(90, "3"), pair(70, "1"), pair(10, x), pair(20, y),
                    pair(10, x + ".7"), pair(20, y), pair(10, x), pair(20, y + ".7");
                break;
            case 2:
                pair(0, "TEXT"), pair(8, "T"), pair(10, x), pair(20, y), pair(40, "0.2"), pair(1, "P" + x);
                break;
            case 3:
                pair(0, "CIRCLE"), pair(8, "C"), pair(10, x), pair(20, y), pair(40, "0.3");
                break;
            default:
                pair(0, "INSERT"), pair(8, "S"), pair(2, "SYM"), pair(10, x), pair(20, y);
                break;
            }
        }
        pair(0, "ENDSEC");
        pair(0, "EOF");
    }
    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/drawing.dxf";
};

void BM_DxfAnal(benchmark::State& state) {
    const TDxfDrawing d(state.range(0));
    const TPeakMemory peak;
    for (auto _ : state) {
        TDxfObj dxf(d.Name);
        dxf.DxfAnal(false, true);
        if (dxf.ElemCount() != state.range(0))
            state.SkipWithError("elements were lost");
    }
    peak.Report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DxfAnal)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The peak memory of reading the drawing as a layer does ("peak_MB", the process; "peak_MB_added", the
// reading's own), in a child process each iteration. Goal: at 1,000,000 entities at most 1.3 x the peak
// at 100,000.
void BM_DxfOpenPeak(benchmark::State& state) {
    const TDxfDrawing d(state.range(0));
    bench::ReportPeaksInChild(state, [&] {
        TDxfObj dxf(d.Name);
        dxf.DxfAnal(false, true);
        return dxf.ElemCount() == state.range(0);
    });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DxfOpenPeak)->Arg(100000)->Arg(1000000)->Iterations(3);

// The conversion table of the drawing: its reading, then the symbology of every entity looked up among
// the rows (one row a layer here).
void BM_FeatTableFromDxf(benchmark::State& state) {
    const TDxfDrawing d(state.range(0));
    const TPeakMemory peak;
    for (auto _ : state) {
        TFeatureDxf table;
        table.LoadFromDxf(d.Name);
        if (table.Count() != 5)
            state.SkipWithError("rows were lost");
    }
    peak.Report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FeatTableFromDxf)->Arg(300000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A drawing opened as a layer in a 1024 x 768 headless view of its own, fitted to it (the layer goes
// first, as members go in reverse).
struct TDxfView {
    explicit TDxfView(const std::string& name) : Control(true, 1024, 768), View(&Control) {
        Broker.AddGDV(&View);
        Gds = TGdsDxf::CreateObj(&Broker, 64, name);
        View.FITALL();
    }
    TGDBroker Broker;
    TFakeControl Control;
    TGDView View;
    std::unique_ptr<TGdsDxf> Gds;
};

// The drawing opened as a layer and drawn whole into a 1024 x 768 headless view, then redrawn zoomed to
// a hundredth of it.
void BM_DxfOpenAndDraw(benchmark::State& state) {
    const TDxfDrawing d(state.range(0));
    StartBroker();
    InitDrawingPalette();
    const TPeakMemory peak;
    for (auto _ : state) {
        TDxfView v(d.Name);
        const TDRect e = v.Gds->GetExtents();
        const TDPoint c{(e.X1 + e.X2) / 2, (e.Y1 + e.Y2) / 2};
        v.View.SubView({c.X - (e.X2 - e.X1) / 200, c.Y - (e.Y2 - e.Y1) / 200, c.X + (e.X2 - e.X1) / 200,
                        c.Y + (e.Y2 - e.Y1) / 200});
    }
    peak.Report(state);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DxfOpenAndDraw)->Arg(300000)->Unit(benchmark::kMillisecond);

// A generated drawing in a view of its own.
struct TDxfLayer {
    explicit TDxfLayer(int64_t n) : File(n), Shown(File.Name) {}
    TDxfDrawing File;
    TDxfView Shown;
};

// Redraws of a view of 20 x 15 units at the same place of the drawing at 100,000, 300,000 and 1,000,000
// entities (about 300 of them shown at every size), paired. Goal: at 1,000,000 at most 1.5 x the redraw
// at 100,000.
void BM_DxfRedrawZoomed(benchmark::State& state) {
    StartBroker();
    InitDrawingPalette();
    std::vector<std::unique_ptr<TDxfLayer>> layers;
    std::vector<std::function<void()>> works;
    for (int64_t n : {100000, 300000, 1000000}) {
        layers.push_back(std::make_unique<TDxfLayer>(n));
        TGDView& v = layers.back()->Shown.View;
        const TDRect e = layers.back()->Shown.Gds->GetExtents();
        v.SubView({e.X1 + 40, e.Y1 + 40, e.X1 + 60, e.Y1 + 55});
        works.push_back([&v] {
            v.Invalidate();
            benchmark::DoNotOptimize(v.CBMP()->Pixel(512, 384));
        });
    }
    bench::TPairedRuns::Run(state, {"100k", "300k", "1M"}, works);
}
BENCHMARK(BM_DxfRedrawZoomed)->Unit(benchmark::kMillisecond);

// A drawing given as its text, in a temporary folder.
struct TDxfText {
    explicit TDxfText(const std::string& text) { std::ofstream(Name, std::ios::binary) << text; }
    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/drawing.dxf";
};

// n lines on a grid of 500 columns.
std::string DxfLines(int64_t n) {
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (int64_t i = 0; i < n; ++i) {
        const std::string x = std::to_string(i % 500), y = std::to_string(i / 500);
        s += "0\nLINE\n8\nL\n10\n" + x + "\n20\n" + y + "\n11\n" + x + ".5\n21\n" + y + ".5\n";
    }
    return s + "0\nENDSEC\n0\nEOF\n";
}

// One redraw of the whole drawing into a 1024 x 768 headless view fitted to it; the elements drawn
// from inside blocks are reported.
void RedrawDxf(benchmark::State& state, const std::string& text) {
    const TDxfText f(text);
    StartBroker();
    InitDrawingPalette();
    TDxfView v(f.Name);
    for (auto _ : state) {
        v.View.Invalidate();
        benchmark::DoNotOptimize(v.View.CBMP()->Pixel(512, 384));
    }
    state.counters["block_elements"] = double(v.Gds->NestBudget.Taken());
}

// The chains of nested blocks, block k inserting block k + 1 twice (depth 20 and 32: 2^20 and 2^32
// lines), drawn up to the nesting budget and the rest as frames, beside a flat drawing of as many
// lines as the budget. The copies of the chain lie on a grid as the flat lines do, each line about a
// pixel long in both. Goal: a nested redraw within 1.2 x the flat one.
void BM_DxfRedrawNested(benchmark::State& state) {
    RedrawDxf(state, test::DxfBlockChain(int(state.range(0)), true));
}
BENCHMARK(BM_DxfRedrawNested)->Arg(20)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_DxfRedrawFlat(benchmark::State& state) {
    RedrawDxf(state, DxfLines(state.range(0)));
}
BENCHMARK(BM_DxfRedrawFlat)->Arg(TNestBudget::DefaultLimit)->Unit(benchmark::kMillisecond);

// The floor: the file's lines read and counted.
void BM_DxfLinesFloor(benchmark::State& state) {
    const TDxfDrawing d(state.range(0));
    for (auto _ : state) {
        std::ifstream in(d.Name, std::ios::binary);
        std::string line;
        int64_t n = 0;
        while (std::getline(in, line))
            ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DxfLinesFloor)->Arg(300000)->Unit(benchmark::kMillisecond);

// The drawing imported into a new work drawing in the work-drawing tests' environment: its lines,
// polylines and circles to a line feature, its texts to a text feature, its inserts to a symbol feature,
// through the conversion table generated from the drawing.
class TDxfImport : public bench::TWorkImport {
public:
    explicit TDxfImport(const std::string& dxf) : Dxf(dxf) {
        WorkGdsPorts().Import.LoadMapping = LoadFeatureMapping;
        TFeatureRec symbol = Usable(3, Fea_Point, "Znacka");
        symbol.MskT.M = 42;
        Feats = Catalogue({Usable(1, Fea_Line, "Hranice"), Usable(2, Fea_Text, "Popis"), symbol});
        TFeatureDxf table;
        table.LoadFromDxf(Dxf);
        for (int32_t i = 0; i < table.Count(); ++i) {
            auto* r = static_cast<TDxfFeatureRec*>(table.GetFeat(i));
            r->Name.Assign(r->TypX == 0 ? "Znacka" : r->TypX == 1 ? "Popis" : "Hranice");
        }
        Dlp.JmFea = Path("dxf.fed");
        table.SaveToFeaTxt(Dlp.JmFea);
    }
    // One import into the new drawing, which is freed.
    void Import() { Open(Dxf, 14, Feats).reset(); }
    // The elements of one more import.
    int64_t Elements() { return ImportedElements(Dxf, 14); }

    std::string Dxf;
};

void BM_DxfImport(benchmark::State& state) {
    const TDxfDrawing d(state.range(0));
    TDxfImport imp(d.Name);
    const TPeakMemory peak;
    bench::TPairedRuns::Run(state, {"anal", "import"},
                            {[&] {
                                 TDxfObj dxf(d.Name);
                                 dxf.DxfAnal(false, true);
                             },
                             [&] { imp.Import(); }});
    const int64_t elements = imp.Elements();
    if (elements < state.range(0))
        state.SkipWithError("elements were lost");
    peak.Report(state);
    state.counters["elements"] = double(elements);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 30,000 entities beside the goal's 300,000 show how the cost grows.
BENCHMARK(BM_DxfImport)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

} // namespace
