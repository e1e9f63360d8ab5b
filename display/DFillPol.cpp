#include "display/DFillPol.h"

#include "display/DGBroker_View.h" // WorldToCan, PixMM
#include "display/DgData.h"
#include "foundation/DLibType_Styles.h"
#include "foundation/FlagScope.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/DSysUtil_Numbers.h" // GonyZRad, RadZGonu

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tarvo {

using platform::TPoint;

namespace {

int32_t ToPixel(double v) {
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::nearbyint(v), lo, hi));
}

// The lines of one family: every Spacing millimetres of presentation, in the direction Gon on the
// device (counterclockwise from horizontal). The rings are turned so that the lines are x = const.
void DrawFamily(TGDSource& S, const TGDView& V, THatchRings& rings, double Spacing, double Gon) {
    const double pixels = Spacing / V.PixMM;
    if (!(pixels > 0) || !std::isfinite(pixels))
        return;
    // Below one pixel the lines would run into each other.
    const int64_t step = static_cast<int64_t>(std::clamp(std::nearbyint(pixels), 1.0, 1e9));
    const double angle = Gon * RadZGonu - std::numbers::pi / 2;
    rings.Rotate(angle);
    const TDPoint origin = TransformDP(T2DTransfRot(angle), TransformDP(V.WorldToCan, {0, 0}));
    const int64_t anchor = static_cast<int64_t>(std::clamp(std::trunc(origin.X), -4e18, 4e18));
    // Turned device points back to the source's coordinates, which the line calls take.
    const T2DTransf back = ComposeTransf(S.TrViewInv(), T2DTransfRot(-angle));
    for (int64_t h = FirstHatchLine(anchor, step, rings.XMin()); h <= rings.XMax(); h += step) {
        const std::vector<TPrusecik>& x = rings.Crossings(h);
        for (size_t i = 0; i + 1 < x.size(); i += 2) {
            if (x[i].Y == x[i + 1].Y)
                continue; // nothing lies between them
            S.PrMoveTo_(TransformDP(back, {x[i].X, x[i].Y}), 0);
            S.PrLineTo_(TransformDP(back, {x[i + 1].X, x[i + 1].Y}));
        }
    }
}

} // namespace

void HatchFill(TGDSource* Source, TGDView* View, const TDispHdr& Hdr, uint8_t Cerna, const TPoint* Points,
               const int32_t* Counts, int32_t NCounts) {
    if (!Source || !View || !Points || !Counts || NCounts <= 0)
        return;
    int32_t number = int32_t(Hdr.BruS) + 1;
    if (number > MaxSrafa)
        number = 1;
    // Patterns 1 and 2 are never registered: they draw nothing.
    const TSrafa* srafa = number > 2 ? Srafa(number) : nullptr;
    const int32_t families = srafa ? std::min<int32_t>(srafa->Pocet & 0xFFFF, 3) : 0;
    if (families == 0)
        return;
    THatchRings rings;
    rings.Load(Points, Counts, NCounts);
    if (rings.Empty())
        return;
    // Set while the families are drawn: styled lines keep their weight and draw solid.
    const TFlagScope state(Source->JeFillState);
    TDispHdr hdr = Hdr;
    hdr.PenW = 2;
    hdr.BruS = 1; // lines
    for (int32_t f = 0; f < families; ++f) {
        // Carried into the header; with the fill state on the lines stay solid.
        hdr.PenS = static_cast<uint16_t>(srafa->Styl[size_t(f)]);
        Source->PrStartLine_({0, 0}, hdr, Cerna, 1);
        DrawFamily(*Source, *View, rings, srafa->Rozestup[size_t(f)], srafa->Smer[size_t(f)]);
        Source->FlushCash();
    }
}

CompareType TCompObj::SortCompY(const void* p1, const void* p2) {
    const double y1 = static_cast<const TPrusecik*>(p1)->Y, y2 = static_cast<const TPrusecik*>(p2)->Y;
    return y1 < y2 ? -1 : (y1 > y2 ? 1 : 0);
}

void THatchRings::Load(const TPoint* Points, const int32_t* Counts, int32_t NCounts) {
    FPoints.clear();
    FCounts.clear();
    int64_t at = 0;
    for (int32_t r = 0; r < NCounts; ++r) {
        const int32_t n = Counts[r];
        if (n >= 3) {
            FPoints.insert(FPoints.end(), Points + at, Points + at + n);
            FCounts.push_back(n);
        }
        at += std::max(n, 0);
    }
    FRot.clear();
    FEdges.clear();
}

void THatchRings::Rotate(double Angle) {
    const double c = std::cos(Angle), s = std::sin(Angle);
    FRot.resize(FPoints.size());
    FXMin = std::numeric_limits<int32_t>::max();
    FXMax = std::numeric_limits<int32_t>::min();
    for (size_t i = 0; i < FPoints.size(); ++i) {
        const double x = FPoints[i].X, y = FPoints[i].Y;
        FRot[i] = {ToPixel(x * c - y * s), ToPixel(x * s + y * c)};
        FXMin = std::min(FXMin, FRot[i].X);
        FXMax = std::max(FXMax, FRot[i].X);
    }
    FEdges.clear();
    int32_t first = 0;
    for (int32_t n : FCounts) {
        AddRing(first, n);
        first += n;
    }
    FOrder.resize(FEdges.size());
    for (size_t i = 0; i < FOrder.size(); ++i)
        FOrder[i] = static_cast<int32_t>(i);
    std::sort(FOrder.begin(), FOrder.end(), [this](int32_t a, int32_t b) {
        return EdgeMin(FEdges[size_t(a)]) < EdgeMin(FEdges[size_t(b)]);
    });
    FActive.clear();
    FNext = 0;
}

// The edges of one ring, the last closing it, with the runs on which a line meets the ring in a
// vertex (or along an edge) marked at their first point when the outline passes through.
void THatchRings::AddRing(int32_t first, int32_t n) {
    const TPoint* p = FRot.data() + first;
    auto next = [n](int32_t i) { return i + 1 < n ? i + 1 : 0; };
    auto prev = [n](int32_t i) { return i > 0 ? i - 1 : n - 1; };
    const size_t base = FEdges.size();
    for (int32_t i = 0; i < n; ++i) {
        const TPoint a = p[i], b = p[next(i)];
        TEdge e;
        e.A = first + i;
        e.B = first + next(i);
        if (b.X != a.X)
            e.Slope = double(b.Y - a.Y) / (double(b.X) - a.X);
        FEdges.push_back(e);
    }
    int32_t start = 0;
    while (start < n && p[prev(start)].X == p[start].X)
        ++start;
    if (start == n)
        return; // the whole ring lies on one line
    int32_t i = start;
    do {
        int32_t j = i;
        while (p[next(j)].X == p[i].X)
            j = next(j);
        const bool before = p[prev(i)].X < p[i].X, after = p[next(j)].X < p[i].X;
        FEdges[base + size_t(i)].Pass = before != after;
        i = next(j);
    } while (i != start);
}

int32_t THatchRings::EdgeMin(const TEdge& e) const {
    return std::min(FRot[size_t(e.A)].X, FRot[size_t(e.B)].X);
}

int32_t THatchRings::EdgeMax(const TEdge& e) const {
    return std::max(FRot[size_t(e.A)].X, FRot[size_t(e.B)].X);
}

const std::vector<TPrusecik>& THatchRings::Crossings(int64_t H) {
    while (FNext < FOrder.size() && EdgeMin(FEdges[size_t(FOrder[FNext])]) <= H)
        FActive.push_back(FOrder[FNext++]);
    FCrossings.clear();
    for (size_t k = 0; k < FActive.size();) {
        const TEdge& e = FEdges[size_t(FActive[k])];
        if (EdgeMax(e) < H) {
            FActive[k] = FActive.back();
            FActive.pop_back();
            continue;
        }
        ++k;
        const TPoint a = FRot[size_t(e.A)], b = FRot[size_t(e.B)];
        if (a.X == H) {
            if (e.Pass)
                FCrossings.push_back({double(H), double(a.Y)});
        } else if (b.X != H && (a.X < H) != (b.X < H)) {
            // From the edge's lower end, so that two rings sharing the edge cross it in one point.
            const TPoint& lo = a.X < b.X ? a : b;
            FCrossings.push_back({double(H), lo.Y + (double(H) - lo.X) * e.Slope});
        }
    }
    if (FCrossings.size() == 2) {
        // Two are ordered directly; two equal ones enclose nothing.
        if (FCrossings[0].Y == FCrossings[1].Y)
            FCrossings.clear();
        else if (FCrossings[0].Y > FCrossings[1].Y)
            std::swap(FCrossings[0], FCrossings[1]);
    } else if (FCrossings.size() > 2) {
        // Not through the record sort: its progress tick pumps, and a redraw runs uninterrupted.
        std::sort(FCrossings.begin(), FCrossings.end(),
                  [](const TPrusecik& a, const TPrusecik& b) { return TCompObj::SortCompY(&a, &b) < 0; });
    }
    return FCrossings;
}

int64_t FirstHatchLine(int64_t Anchor, int64_t Spacing, int32_t XMin) {
    const int64_t d = XMin - Anchor;
    int64_t k = d / Spacing;
    if (k * Spacing > d)
        --k; // floor for negative distances
    int64_t h = Anchor + k * Spacing;
    if (h < XMin)
        h += Spacing;
    return h;
}

} // namespace tarvo
