/*
 * Draws the sketch grid with its cell numbers into the current view, and writes the same grid as
 * separate lines into a work drawing. Both paths reckon in the grid's local frame, x along the
 * rows' direction of count and y along the columns', and carry each point to the world through the
 * frame's ToWorld. Drawing hangs on the element walk: GetFirstElemPrim draws the grid and returns
 * no element. The sketch frame is borrowed through SetKlad; while it is null, nothing is drawn,
 * hit or exported.
 */
#include "printing/MalRam_Klad.h"

#include "display/DGBroker_View.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Messages.h"
#include "printing/MalRam.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarvo {

namespace {

// The cells [First, Last] along one axis that a span of local coordinates touches.
struct TCellSpan {
    int32_t First = 0, Last = -1;
};
// Clamping before the cast keeps far coordinates within int32_t. With size 100 and count 5, the
// span 250 to 1000 gives cells 2 to 4, and 600 to 900 gives First 5, Last 4, which callers read as
// empty.
TCellSpan CellsIn(double from, double to, double size, int32_t count) {
    const auto cell = [&](double v) { return std::clamp(std::floor(v / size), -1.0, double(count)); };
    return {int32_t(std::max(cell(from), 0.0)), int32_t(std::min(cell(to), count - 1.0))};
}

} // namespace

TSpecKladGds::TSpecKladGds() : TGDSourceV("Edit Klad") {
    DSFlag |= DsfNoExtent | 0x0002; // flags 1 and 2, as the broker's rubber band has them
    XorMod = true;
}

void TSpecKladGds::SetDrawParam(int32_t mode) {
    TGDView* v = CurrentView;
    // Without a frame the factor is 0, which leaves Start false.
    MerFaktor = (FKlad ? FKlad->Scale() : 0) * (v ? v->FQScale : 1.0);
    Start = MerFaktor > 0.1;
    Dhd = NaplnAtrRec(mode == 1 ? 255 : 7, 1, 0, 0, 0, 1);
}

void TSpecKladGds::DrawKlad(int32_t mode) {
    TGDView* v = CurrentView;
    if (!FKlad || !v || PixSize == 0)
        return;
    SetDrawParam(mode);
    const T2DTransf& toWorld = FKlad->TR().ToWorld;
    const auto at = [&](double x, double y) { return TransformDP(toWorld, {x, y}); };
    // The two pairs are ordered differently: CellSize().X is the cell height, measured along local
    // x, while ColRow().X counts columns, which lie along local y.
    const double h = FKlad->CellSize().X, w = FKlad->CellSize().Y;
    const int32_t cols = FKlad->ColRow().X, rows = FKlad->ColRow().Y;
    // Only the cells the view shows: a large grid would otherwise cost a line and a number per cell.
    const TDRect local = TransformDRect(FKlad->TR().FromWorld, WorkRect());
    const TCellSpan c = CellsIn(local.Y1, local.Y2, w, cols), r = CellsIn(local.X1, local.X2, h, rows);
    if (c.First > c.Last || r.First > r.Last)
        return;
    const auto line = [&](const TDPoint& a, const TDPoint& b) {
        PrStartLine_(a, Dhd, 0, 1);
        PrLineTo_(b);
        PrFinishLine_();
    };
    for (int32_t i = c.First; i <= c.Last + 1; ++i)
        line(at(r.First * h, i * w), at((r.Last + 1) * h, i * w));
    for (int32_t i = r.First; i <= r.Last + 1; ++i)
        line(at(i * h, c.First * w), at(i * h, (c.Last + 1) * w));
    FlushCash();

    TGdsTxParam t;
    t.fn = 23;
    t.fc = 128;
    t.mx = 30;
    t.my = 20;
    t.dhdr = Dhd;
    // Numbers run row by row from 1, as in TMalRamNacrt::MapList: with 10 columns, row 2 and
    // column 3 give 24.
    for (int32_t row = r.First; row <= r.Last; ++row)
        for (int32_t col = c.First; col <= c.Last; ++col)
            DrawTextQYD(t, at(row * h + 6, col * w + 6), std::to_string(row * cols + col + 1), -v->FRotation,
                        0, 0);
    FlushCash();
}

TEntita* TSpecKladGds::GetFirstElemPrim() {
    if (!Leaving())
        DrawKlad(0);
    return nullptr;
}

int32_t TSpecKladGds::FindNearest(const TDPoint& P, uint16_t, double, const TShiftState&) {
    int32_t col = 0, row = 0;
    return FKlad && FKlad->GetActColRow(P, col, row) ? 0 : -1;
}

// Covers the whole grid whatever the view shows. A grid of 10 columns and 11 rows has 11 * 11 + 12
// * 10 = 241 edges.
int32_t TSpecKladGds::ExportToQYD(TGDSource* Target) {
    auto* drawing = dynamic_cast<TGdsPoly*>(Target);
    TAbstractRepos* r = drawing ? drawing->Repos() : nullptr;
    if (!FKlad || !r || !r->LFeaM)
        return 0;
    TFeatureQYD& cat = *r->LFeaM;
    // Without either the lines take the catalogue's current feature.
    if (!cat.GotoName("Rám náčrt"))
        cat.GotoName("Krovak rám1");
    TElemObj el(r, ToTypElem(2, r->LineElTyp()));
    r->PutFeature(el, cat.aFeat());
    // Two placeholder points; edge overwrites them for each line, so a single element serves the
    // whole export.
    el.AddDPoint(TDPoint{0, 0}, 0);
    el.AddDPoint(TDPoint{0, 0}, 1);
    const T2DTransf& toWorld = FKlad->TR().ToWorld;
    const double h = FKlad->CellSize().X, w = FKlad->CellSize().Y;
    const int32_t cols = FKlad->ColRow().X, rows = FKlad->ColRow().Y;
    int32_t n = 0;
    const auto edge = [&](double x1, double y1, double x2, double y2) {
        el.SetXY(0, TransformDP(toWorld, {x1, y1}));
        el.SetXY(1, TransformDP(toWorld, {x2, y2}));
        // The end points have just moved, so the limits must be computed anew before the element
        // is added.
        el.ComputeLimits();
        el.eh().OID = 0; // each line an identity of its own
        n += r->AddObj(el) > 0;
    };
    for (int32_t c = 0; c <= cols; ++c)
        for (int32_t row = 0; row < rows; ++row)
            edge(row * h, c * w, (row + 1) * h, c * w);
    for (int32_t row = 0; row <= rows; ++row)
        for (int32_t c = 0; c < cols; ++c)
            edge(row * h, c * w, row * h, (c + 1) * w);
    if (n > 0)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    return n;
}

} // namespace tarvo
