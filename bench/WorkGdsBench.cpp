// The work drawing's redraw pass on generated drawings of 100k, 1M and 3M lines at one density (a
// line in every 10 m cell): the whole drawing in one 1024 x 768 view, and a view of 920 m x 520 m
// (about 20 x zoomed in at 1M), beside their floor: a bare QPainter loop over the same lines held in
// memory that skips those outside the view and draws the others.
#include "bench/BenchPeak.h"
#include "bench/CellDrawing.h"
#include "bench/DrawingImage.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "store/DWorkObj.h"
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Width = 1024, Height = 768;
constexpr double ZoomW = 920, ZoomH = 520; // the zoomed view, metres
constexpr double ZoomAt = 2000;            // its corner from the drawing's lower left corner

// A square grid of the cells.
const bench::TCellDrawing& Drawing(int64_t elements) {
    return bench::CellDrawing(elements, int32_t(std::ceil(std::sqrt(double(elements)))));
}

// World to image: the rectangle fits the image, north up.
T2DTransf ToImage(const TDRect& r) {
    const double k = std::min(Width / (r.X2 - r.X1), Height / (r.Y2 - r.Y1));
    return {-r.X1 * k, k, 0, Height + r.Y1 * k, 0, -k};
}

// The drawing opened with a view of an image.
class TRedrawSetup : public bench::TDrawingImage {
public:
    explicit TRedrawSetup(const bench::TCellDrawing& d) : TDrawingImage(d.Name, Width, Height) {
        if (G)
            Extent = G->GetExtents();
    }
    // The rectangle shown: the whole drawing, or the zoomed view.
    TDRect Shown(bool zoomed) const {
        if (!zoomed)
            return Extent;
        return {Extent.X1 + ZoomAt, Extent.Y1 + ZoomAt, Extent.X1 + ZoomAt + ZoomW,
                Extent.Y1 + ZoomAt + ZoomH};
    }
    void Show(bool zoomed) {
        View.WorldToCan = ToImage(Shown(zoomed));
        G->SetView(&View);
    }

    TDRect Extent;
};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
}

int64_t Inked(const platform::TBitmap& b) {
    int64_t n = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            n += (b.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
}

void Redraw(benchmark::State& state, bool zoomed) {
    const bench::TCellDrawing& d = Drawing(state.range(0));
    TRedrawSetup s(d);
    if (!s.G) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    s.Show(zoomed);
    const bench::TPeakMemory peak;
    s.G->Prekresli(0); // the first redraw after the opening, which builds what the later ones reuse
    for (auto _ : state) {
        s.Image.FillRect({0, 0, Width, Height}, platform::clWhite);
        s.G->Prekresli(0);
    }
    peak.Report(state);
    if (Inked(s.Image) == 0)
        state.SkipWithError("nothing reached the image");
    state.SetItemsProcessed(state.iterations() * d.Elements);
}

void BM_WorkGdsRedraw(benchmark::State& state) {
    Redraw(state, false);
}
BENCHMARK(BM_WorkGdsRedraw)->Apply(Sizes);

void BM_WorkGdsRedrawZoomed(benchmark::State& state) {
    Redraw(state, true);
}
BENCHMARK(BM_WorkGdsRedrawZoomed)->Apply(Sizes);

// The drawing's lines in world coordinates with their boxes, read once from the opened drawing.
struct TWorldLines {
    struct TLine {
        TDRect Box;
        std::vector<TDPoint> Pts;
    };
    std::vector<TLine> Lines;
    TDRect Whole, Zoomed;
};

const TWorldLines& WorldLines(int64_t elements) {
    static std::map<int64_t, std::unique_ptr<TWorldLines>> made;
    auto& w = made[elements];
    if (w)
        return *w;
    w = std::make_unique<TWorldLines>();
    TRedrawSetup s(Drawing(elements));
    w->Whole = s.Shown(false);
    w->Zoomed = s.Shown(true);
    TAbstractRepos& r = *s.G->Repos();
    TDRect none;
    InitDRectEmpty(none);
    r.StartObjekty(none, true, r.x_St);
    while (r.NextObjekt(r.x_St)) {
        TElemObj& el = *r.x_St.ActObj;
        if (el.TypEl() != 115)
            continue;
        TWorldLines::TLine l;
        l.Box = el.GetLimits();
        for (int32_t i = 0; i < el.nVertex(); ++i)
            l.Pts.push_back(el.GetXY(i));
        w->Lines.push_back(std::move(l));
    }
    return *w;
}

// The floor: every line's box tested against the view, the lines inside drawn by QPainter in one pen.
void Floor(benchmark::State& state, bool zoomed) {
    const TWorldLines& w = WorldLines(state.range(0));
    const TDRect v = zoomed ? w.Zoomed : w.Whole;
    const T2DTransf t = ToImage(v);
    QImage image(Width, Height, QImage::Format_RGB32);
    int64_t drawn = 0;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(QColor(0, 0, 255), 1));
        QPolygonF poly;
        drawn = 0;
        for (const TWorldLines::TLine& l : w.Lines) {
            if (l.Box.X2 < v.X1 || l.Box.X1 > v.X2 || l.Box.Y2 < v.Y1 || l.Box.Y1 > v.Y2)
                continue;
            poly.clear();
            for (const TDPoint& q : l.Pts)
                poly.append({t.A10 + t.A11 * q.X + t.A12 * q.Y, t.A20 + t.A21 * q.X + t.A22 * q.Y});
            p.drawPolyline(poly);
            ++drawn;
        }
    }
    state.counters["lines_drawn"] = double(drawn);
    state.SetItemsProcessed(state.iterations() * int64_t(w.Lines.size()));
}

void BM_WorkGdsRedrawFloor(benchmark::State& state) {
    Floor(state, false);
}
BENCHMARK(BM_WorkGdsRedrawFloor)->Apply(Sizes);

void BM_WorkGdsRedrawZoomedFloor(benchmark::State& state) {
    Floor(state, true);
}
BENCHMARK(BM_WorkGdsRedrawZoomedFloor)->Apply(Sizes);

} // namespace
