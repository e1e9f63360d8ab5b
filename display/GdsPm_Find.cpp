// Searches of the auxiliary source: the snap operation of each element's active part, and snapping
// onto the nodes of a grid.
#include "display/GdsPm.h"
#include "display/DgContext.h"

#include "display/DgData_Draw.h" // UnitSquare, RectTextLabel
#include "display/GdsResFont.h"
#include "foundation/SIGLIB_Transf.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo {

using namespace drawprim;

namespace {
constexpr double TextRectDistFactor = 4; // a boxed text is picked from farther away
constexpr double MaxGridNodes = 65536;   // nodes one grid search offers at most

// The closed outline of a rectangle given by its TR.
std::array<TDPoint, 5> RectOutline(const TEntita& e) {
    const T2DTransf tr = e.TR();
    std::array<TDPoint, 5> r;
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = Apply(tr, UnitSquare[i]);
    return r;
}
} // namespace

void TGDSpom0::StartHled(const TDPoint& P, uint16_t aPar, double aDist) {
    BlObj->Clear();
    bl = TBlizObj{};
    bl.o.Source = GdsHandle();
    Disp().HledGlob.HledPar = aPar;
    Disp().HledGlob.SetHled(P, aDist);
}

int32_t TGDSpom0::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState&) {
    StartHled(P, aPar, aDist);
    ElFind.clear();
    for (int32_t i = 0; i < int32_t(FElColl.size()); ++i)
        FindInElem(i);
    return 0;
}

int32_t TGDSpom0::FindNearInElem(const TDPoint& P, uint16_t aPar, double aDist, const TGDSpomEl* el) {
    StartHled(P, aPar, aDist);
    const int32_t i = IndexOfEl(el);
    if (i < 0)
        return 0;
    FindInElem(i);
    return BlObj->nBlizObj;
}

void TGDSpom0::FindInElem(int32_t Index) {
    const TGdsSimpleElem* part = FElColl[size_t(Index)]->EList()->ED();
    const TEntita* e = part ? part->E() : nullptr;
    if (!e || !EntitaHolds(*e))
        return;
    bl.o.Data.IDO4 = Index;
    THledRec& X = Disp().HledGlob.HledRecG;
    auto take = [&](int32_t vertex) {
        bl.o.Data.SetIVert(vertex);
        BlObj->AddBlizObj(bl, X);
    };
    switch (e->eh.EntTyp) {
    case et_Line:
        if (SnapLine(0, e->A1(), e->A2(), X, bl, {}))
            take(X.iv);
        break;
    case et_Circle:
        if (SnapKrSR(0, e->A1(), e->Radius(), X, bl))
            take(X.iv);
        break;
    case et_Circle3B:
        if (SnapKr3B(0, e->A1(), e->A2(), e->A3(), X, bl, false))
            take(X.iv);
        break;
    case et_TwoCircles:
        if (SnapKrSR(0, e->A1(), std::max(e->Radius(), e->Radius2()), X, bl))
            take(X.iv);
        break;
    case et_RectTR:
    case et_PrintPage: {
        const auto outline = RectOutline(*e);
        if (SnapLineString(0, outline.data(), int32_t(outline.size()), X, bl))
            take(X.iv);
        break;
    }
    case et_TextRect: {
        struct TKeepDist {
            double d;
            ~TKeepDist() { Disp().HledGlob.HledDist = d; }
        } keep{Disp().HledGlob.HledDist};
        Disp().HledGlob.HledDist *= TextRectDistFactor;
        const auto outline = RectOutline(*e);
        if (SnapLineString(0, outline.data(), int32_t(outline.size()), X, bl))
            take(X.iv);
        TGdsResFont* lib = GdsFontLib();
        if (!lib)
            break;
        const TRectLabel label = RectTextLabel(e);
        TGdsTxParam tx;
        tx.fn = 1;
        tx.fc = 80;
        tx.mx = 20;
        tx.my = 20;
        if (SnapText(0, lib->GdsTextRamMP(this, tx, label.At, label.Text, label.Rot), 80, X, bl))
            take(0);
        break;
    }
    case et_SymbolRow: {
        for (int32_t i = 1; i <= e->eh.NVert; ++i)
            if (SnapPoint(0, e->ABod()[i - 1], X, bl))
                take(i);
        break;
    }
    case et_Polyline:
    case et_Polygon:
        if (SnapLineString(0, e->PAPoint(), e->eh.NVert, X, bl))
            take(X.iv);
        break;
    case et_Text:
        if (SnapPoint(0, e->TX().XY, X, bl))
            take(0);
        break;
    default:
        break; // ellipses, arcs, other rectangles, symbols, grids and images offer nothing
    }
}

int32_t TGDSpom::FindGrid(const TGDSpomEl* Gr, const TDPoint& P, double aDist) {
    StartHled(P, HledVrchol, 2 * aDist);
    const TGdsSimpleElem* part = Gr ? Gr->EList()->ED() : nullptr;
    const TEntita* e = part ? part->E() : nullptr;
    if (!e)
        return 0;
    const double typ = e->R2().X1;
    bl.o.Data.SetIPoz(std::isfinite(typ) ? int32_t(std::nearbyint(std::clamp(typ, -1e9, 1e9))) : 0);
    const T2DTransf tr = e->TR();
    const double dx = tr.A11, dy = tr.A22;
    if (!(dx > 0 && dy > 0))
        return 0;
    // The nodes of the work rectangle, cut to those around the search square mapped back into the
    // source (one node more on each side, so that rounding loses none at the distance).
    const TDRect W = WorkRect();
    const TDRect N = TransformDRect(TrKlicInv, DRectAroundPtR(DPToRef(P), Disp().HledGlob.HledDist));
    const double x1 = std::max(std::trunc(W.X1 / dx), std::floor(N.X1 / dx));
    const double x2 = std::min(std::trunc(W.X2 / dx) + 1, std::ceil(N.X2 / dx));
    const double y1 = std::max(std::trunc(W.Y1 / dy), std::floor(N.Y1 / dy));
    const double y2 = std::min(std::trunc(W.Y2 / dy) + 1, std::ceil(N.Y2 / dy));
    // A search square with more nodes than that gives nothing: the grid is far finer than the
    // distance.
    if (x2 < x1 || y2 < y1 || !((x2 - x1 + 1) * (y2 - y1 + 1) <= MaxGridNodes))
        return 0;
    THledRec& X = Disp().HledGlob.HledRecG;
    for (double y = y1; y <= y2; ++y)
        for (double x = x1; x <= x2; ++x)
            if (SnapPoint(0, {x * dx, y * dy}, X, bl)) {
                X.BlizVrch = true;
                BlObj->AddBlizObj(bl, X);
            }
    return BlObj->nBlizObj;
}

} // namespace tarvo
