/*
 * Collects the points of lines and polygons with equal drawing properties and sends them to the
 * canvas in one call. SetCashProperties opens or keeps a batch, MoveTo_ and LineTo_ add rings to
 * it, FinishSegments completes the ring in progress, and FlushCash draws and closes the batch.
 * Lines about a pixel wide or more take another path: their points gather in WideLineBuf() until
 * DrawWideLine turns them into a filled polygon that runs through a batch of its own. The cache
 * and the wide state belong to the display context, and properties have to be set before lines are
 * added.
 */
#include "display/DgCash.h"
#include "display/DgContext.h"

#include "display/DFillPol.h"
#include "display/DGBroker_View.h" // WCan
#include "display/DgData.h"        // CashPolyPolyline, CashPolyPolygon, CashWide, TGDSource
#include "display/DgWide.h"
#include "platform/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tarvo {

using platform::TPoint;

namespace {
constexpr int32_t SplitReserve = 6;    // room a kept polyline needs
constexpr int32_t BatchReserve = 10;   // room a kept batch needs: closing, one-point and bridge points
constexpr double WeightUnit = 0.00004; // metres per weight unit (0.04 mm)
constexpr uint16_t HatchFlag = 0x8000;
constexpr double CollinearTolerance = 0.3; // pixels

// Compares raw bytes, so padding would count as well; a false difference costs only an extra
// flush.
bool SameHdr(const TDispHdr& a, const TDispHdr& b) {
    return std::memcmp(&a, &b, sizeof(TDispHdr)) == 0;
}

double RoundHalfAway(double v) {
    return std::round(v);
}

// Ties go to the even number in the default rounding mode, so 2.5 gives 2 and 3.5 gives 4. The
// clamp is needed because casting a value outside int32_t is undefined.
TPoint RoundPoint(const TDPoint& p) {
    auto r = [](double v) {
        constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        return std::isfinite(v) ? std::clamp(std::nearbyint(v), lo, hi) : 0.0;
    };
    return {static_cast<int32_t>(r(p.X)), static_cast<int32_t>(r(p.Y))};
}

// A device coordinate moved by a pixel or so; points at the ends of the range RoundPoint clamps to
// stay there.
int32_t Nudged(int32_t v, double by) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(int64_t(v) + int64_t(std::nearbyint(by)), lo, hi));
}

// Twice the signed area of the triangle o, a, b; divided by the length of one side it is the
// distance of the third point from that side, which Reduce relies on.
int64_t Cross(const TPoint& o, const TPoint& a, const TPoint& b) {
    return (int64_t(a.X) - o.X) * (int64_t(b.Y) - o.Y) - (int64_t(a.Y) - o.Y) * (int64_t(b.X) - o.X);
}

// Sends the wide line's polygon through the cache's pen moves.
class TCashOut : public TWideOut {
public:
    TCashOut(TDrawCash& c, TCashClient& s) : FCash(c), FSource(s) {}
    void MoveTo(const TPoint& P) override { FCash.MoveTo_(FSource, P); }
    void LineTo(const TPoint& P) override { FCash.LineTo_(FSource, P); }

private:
    TDrawCash& FCash;
    TCashClient& FSource;
};
} // namespace


// Batches

void TDrawCash::OpenBatch(TCashClient& S, const TDispHdr& Hdr, uint8_t Cerna) {
    FSlot.Hdr = Hdr;
    FSlot.Points = S.CashPointBuffer();
    FSlot.Counts = S.CashCountBuffer();
    FPointRoom = CashPoints;
    FCountRoom = CashPoints / 2;
    if (!FSlot.Points || !FSlot.Counts) {
        // A source without the broker's buffers draws into the cache's own.
        FOwnPoints.resize(std::max<size_t>(FOwnPoints.size(), CashPoints));
        FOwnCounts.resize(std::max<size_t>(FOwnCounts.size(), CashPoints / 2));
        FSlot.Points = FOwnPoints.data();
        FSlot.Counts = FOwnCounts.data();
        FPointRoom = static_cast<int32_t>(FOwnPoints.size());
        FCountRoom = static_cast<int32_t>(FOwnCounts.size());
    }
    // These limits stay at CashPoints even when the storage is larger: line batches split there,
    // while filled figures grow past them.
    FSlot.MaxPoints = CashPoints;
    FSlot.MaxCounts = CashPoints / 2;
    FSlot.NPoints = 0;
    FSlot.NCounts = 0;
    FSlot.OnePoint = false;
    FSlot.Cerna = Cerna;
    FOpen = true;
    FCurHdr = Hdr;
    FCurCerna = Cerna;
}

// The pen weight is turned into pixels and rounded to halves: weight 10 at 0.00025 m a pixel is
// 1.6 and becomes 1.5. Weight 4 is 0.64, rounds to 0.5 and counts as thin; its PenW is set to 0,
// so thin lines of different weights can share a batch.
void TDrawCash::SetCashProperties(TCashClient& S, const TDispHdr& Hdr, uint8_t Cerna) {
    TDispHdr h = Hdr;
    const double pix = S.CashPixSize();
    const double e = pix > 0 ? h.PenW * WeightUnit / pix : 0;
    double w = RoundHalfAway(2 * e) / 2;
    if (w <= 0.5 || (S.CashXorMod() && w <= 1)) {
        h.PenW = 0;
        w = 0;
    }
    // A batch kept by EndFigure goes on only with equal properties; otherwise it is drawn now.
    if (FEnded) {
        FEnded = false;
        if (!SameHdr(h, FSlot.Hdr) || Cerna != FSlot.Cerna)
            FlushCash(S);
    }
    // A turn either accepts the batch or flushes it, and the turn after a flush opens a new one,
    // so the loop ends on the second turn at the latest.
    for (;;) {
        if (FOpen && SameHdr(h, FCurHdr) && FSlot.NPoints + SplitReserve < FSlot.MaxPoints)
            return;
        if (!FOpen) {
            OpenBatch(S, h, Cerna);
            break;
        }
        FinishSegments(S);
        if (SameHdr(h, FSlot.Hdr) && FSlot.NPoints + BatchReserve < FSlot.MaxPoints) {
            FCurHdr = h;
            FCurCerna = Cerna;
            break;
        }
        FlushCash(S);
    }
    // The new width is set last, because FinishSegments above may still have to draw a pending
    // wide line with the old one.
    FWideRaw = e;
    Disp().CashWide = {w > 0, w};
}

// The first growth copies the points out of the source's buffer; later ones resize the cache's own
// vector, which keeps its contents. Pointers into FSlot.Points taken earlier are invalid
// afterwards.
void TDrawCash::EnsurePoints(int32_t n) {
    if (n <= FPointRoom)
        return;
    const size_t room = std::max<size_t>(static_cast<size_t>(n), 2 * static_cast<size_t>(FPointRoom));
    if (FSlot.Points != FOwnPoints.data()) {
        if (FOwnPoints.size() < room)
            FOwnPoints.resize(room);
        std::copy(FSlot.Points, FSlot.Points + FSlot.NPoints, FOwnPoints.begin());
    } else {
        FOwnPoints.resize(room);
    }
    FSlot.Points = FOwnPoints.data();
    FPointRoom =
        static_cast<int32_t>(std::min<size_t>(FOwnPoints.size(), std::numeric_limits<int32_t>::max()));
}

void TDrawCash::EnsureCounts(int32_t n) {
    if (n <= FCountRoom)
        return;
    const size_t room = std::max<size_t>(static_cast<size_t>(n), 2 * static_cast<size_t>(FCountRoom));
    if (FSlot.Counts != FOwnCounts.data()) {
        if (FOwnCounts.size() < room)
            FOwnCounts.resize(room);
        std::copy(FSlot.Counts, FSlot.Counts + FSlot.NCounts, FOwnCounts.begin());
    } else {
        FOwnCounts.resize(room);
    }
    FSlot.Counts = FOwnCounts.data();
    FCountRoom =
        static_cast<int32_t>(std::min<size_t>(FOwnCounts.size(), std::numeric_limits<int32_t>::max()));
}

// P must not refer into FSlot.Points, as growing may move that storage before P is read.
void TDrawCash::Append(const TPoint& P) {
    EnsurePoints(FSlot.NPoints + 1);
    FSlot.Points[FSlot.NPoints++] = P;
    ++OpenCount();
}

// Completes the ring in progress and opens an empty count for the next, so a repeated call finds
// no ring to complete. While wide drawing is active DrawWideLine takes over; it switches that
// state off before it calls back here.
void TDrawCash::FinishSegments(TCashClient& S) {
    if (Disp().CashWide.Active) {
        DrawWideLine(S);
        return;
    }
    if (!FOpen || FSlot.NCounts == 0)
        return;
    FSlot.OnePoint = false;
    const int32_t n = OpenCount();
    TPoint* ring = FSlot.Points + (FSlot.NPoints - n);
    if (n > 1 && !(ring[n - 1] == ring[0])) {
        if (OpenLineBatch()) {
            // The device leaves out the last pixel of a line; this paints it.
            if (S.CashCorrectEndLine() && FSlot.Hdr.PenW <= 1 && !S.CashXorMod()) {
                // The end moves by the rounded direction: a line from (0,0) to (10,4) has the
                // direction (0.93, 0.37) and then ends at (11,4).
                TPoint& last = ring[n - 1];
                const double dx = double(last.X) - ring[n - 2].X, dy = double(last.Y) - ring[n - 2].Y;
                const double len = std::hypot(dx, dy);
                if (len > 0) {
                    last.X = Nudged(last.X, dx / len);
                    last.Y = Nudged(last.Y, dy / len);
                }
            }
        } else if (S.CashFillObjectState() != 0) {
            // MakeHole bridges from the last point of the ring before, so a figure's ring has to
            // end where it began.
            const TPoint first = ring[0]; // the storage may move while growing
            Append(first);
        }
    }
    if (n == 1) {
        // One point makes no line, so a lone point at (5,5) becomes a line to (6,6).
        const TPoint p = FSlot.Points[FSlot.NPoints - 1];
        Append({Nudged(p.X, 1), Nudged(p.Y, 1)});
        FSlot.OnePoint = true;
    }
    // State 1 means the outer ring is still to come, 2 that it is there; later rings become holes
    // until PrEndFillObject.
    uint8_t& state = S.CashFillObjectState();
    if (n > 0 && state == 1)
        state = 2;
    else if (n > 0 && state == 2 && FSlot.NCounts > 1)
        MakeHole();
    if (OpenCount() > 0) {
        EnsureCounts(FSlot.NCounts + 1);
        FSlot.Counts[FSlot.NCounts++] = 0;
    }
}

// The ring just closed becomes a hole of the ring before it: outer ring, a bridge, the hole
// reversed, and a bridge back, as one polygon.
void TDrawCash::MakeHole() {
    const int32_t n = OpenCount();
    TPoint* hole = FSlot.Points + (FSlot.NPoints - n);
    // Outer ring A B C A and hole p q r p end up as A B C A p r q p A. The reversal leaves the
    // hole's first and last points in place, so both bridges run between A and p.
    if (n > 2)
        std::reverse(hole + 1, hole + n - 1);
    const TPoint back = hole[-1]; // the last point of the previous ring
    Append(back);
    const int32_t merged = OpenCount();
    // With the hole's own count gone, OpenCount() means the ring before it, which takes over the
    // hole's points.
    --FSlot.NCounts;
    OpenCount() += merged;
}

// The new position is only remembered; LineTo_ stores it when a line leaves it, so a move without
// a line adds no point.
void TDrawCash::MoveTo_(TCashClient& S, const TPoint& P) {
    FinishSegments(S);
    FPenPos = P;
}

void TDrawCash::LineTo_(TCashClient& S, const TPoint& P) {
    if (!FOpen) {
        FPenPos = P; // no header made current: nothing to draw into
        return;
    }
    if (FSlot.NPoints == 0) {
        FSlot.NCounts = 1;
        FSlot.Counts[0] = 0;
    }
    if (FSlot.OnePoint && FSlot.NPoints > 1 && FSlot.Points[FSlot.NPoints - 2] == FPenPos) {
        // The pen goes on from a one-point line: its extra point goes.
        FSlot.OnePoint = false;
        --FSlot.NPoints;
        // The empty count behind the ring goes first, so that OpenCount() means the reopened ring,
        // whose count falls from 2 to 1.
        if (FSlot.NCounts > 1)
            --FSlot.NCounts;
        --OpenCount();
    } else if (OpenCount() == 0) {
        Append(FPenPos);
    }
    // A line without length leaves just the start point stored above, which FinishSegments makes
    // visible if no other point follows.
    if (P == FPenPos)
        return;
    if (FSlot.NPoints + 1 >= FSlot.MaxPoints && OpenLineBatch()) {
        // A full line batch goes to the device; the line goes on in a fresh one from the same point.
        const TDispHdr hdr = FSlot.Hdr;
        const uint8_t cerna = FSlot.Cerna;
        // Too little room is left to keep the batch, so this flushes it and opens an empty one.
        // FPenPos is unchanged and becomes the first point there.
        SetCashProperties(S, hdr, cerna);
        LineTo_(S, P);
        return;
    }
    // A filled figure grows its storage instead: cut short, it would fill wrongly.
    Append(P);
    FPenPos = P;
    Reduce();
}

// Thins out the end of the ring after a new point. The loops repeat because removing one point can
// expose the next, and the last point stays equal to the pen position.
void TDrawCash::Reduce() {
    if (ReduceCollinear) {
        while (OpenCount() > 2) {
            TPoint* p = FSlot.Points + FSlot.NPoints;
            const TPoint &a = p[-3], &b = p[-2], &c = p[-1];
            const double l = std::hypot(double(c.X) - a.X, double(c.Y) - a.Y);
            // The cross product divided by l is the distance of b from the line through a and c.
            // For (0,0), (10,1), (40,3) it is 10 against a limit of 0.3 * 40.1 = 12, so b goes. If
            // a and c coincide there is no line to measure from.
            if (!(l > 0) || std::abs(double(Cross(a, b, c))) >= CollinearTolerance * l)
                break;
            p[-2] = c;
            --FSlot.NPoints;
            --OpenCount();
        }
    }
    if (RemoveSpikes) {
        while (OpenCount() > 3) {
            const TPoint* p = FSlot.Points + FSlot.NPoints;
            // The points p, q, r, q end in a spike to r; dropping two leaves p, q.
            if (!(p[-1] == p[-3]))
                break;
            FSlot.NPoints -= 2;
            OpenCount() -= 2;
        }
    }
}

// Lines that join up extend the current ring, while a gap starts a new one.
void TDrawCash::Line_(TCashClient& S, const TPoint& P1, const TPoint& P2) {
    if (!(FPenPos == P1))
        MoveTo_(S, P1);
    LineTo_(S, P2);
}

void TDrawCash::FlushCash(TCashClient& S) {
    FinishSegments(S);
    FEnded = false;
    if (!FOpen)
        return;
    // The batch counts as closed whether or not it can be drawn: without a canvas its points are
    // discarded, and LineTo_ only moves the pen until properties are set again.
    FOpen = false;
    if (FSlot.NCounts <= 0)
        return;
    S.CashSetCanProperties(FSlot.Hdr, FSlot.Cerna);
    // FinishSegments leaves an empty count at the end for a ring that has not come.
    while (FSlot.NCounts > 0 && FSlot.Counts[FSlot.NCounts - 1] == 0)
        --FSlot.NCounts;
    platform::TCanvas* can = S.CashCanvas();
    if (FSlot.NCounts == 0 || !can)
        return;
    if (OpenLineBatch() || (FSlot.NCounts == 1 && FSlot.OnePoint)) {
        Disp().CashPolyPolyline(*can, FSlot.Points, FSlot.Counts, FSlot.NCounts);
    } else if (FSlot.Hdr.BruS & HatchFlag) {
        TDispHdr h = FSlot.Hdr;
        h.BruS &= static_cast<uint16_t>(~HatchFlag);
        h.PenC = h.BruC;
        if (Disp().CashHatchFill)
            Disp().CashHatchFill(S.CashSource(), S.CashView(), h, FSlot.Cerna, FSlot.Points, FSlot.Counts,
                          FSlot.NCounts);
        return;
    } else {
        // The mode is read only now, so the whole batch is filled with the one requested last.
        const int32_t mode = S.CashRequestedFillMode();
        if (can->GetPolyFillMode() != mode)
            can->SetPolyFillMode(mode);
        Disp().CashPolyPolygon(*can, FSlot.Points, FSlot.Counts, FSlot.NCounts);
    }
    can->GdiFlush();
}

// Lines with pen width and style 0 stay in the open batch, so that following figures with the same
// properties share one device call. Other batches are drawn at once.
void TDrawCash::EndFigure(TCashClient& S) {
    FinishSegments(S);
    if (FOpen && OpenLineBatch() && FSlot.Hdr.PenW == 0 && FSlot.Hdr.PenS == 0 && !Disp().CashWide.Active) {
        FEnded = true;
        FSlot.OnePoint = false; // the next figure starts with a move of its own
    } else {
        FlushCash(S);
    }
}

void TDrawCash::PrStartFillObject(TCashClient& S) {
    S.CashFillObjectState() = 1;
}

void TDrawCash::PrEndFillObject(TCashClient& S) {
    // The last ring has to be finished while the state still stands; after the reset it would stay
    // a separate ring instead of becoming a hole.
    FinishSegments(S);
    S.CashFillObjectState() = 0;
}

// Wide lines

void TDrawCash::WMoveTo_(TCashClient& S, const TDPoint& P) {
    if (!Disp().CashWide.Active) {
        MoveTo_(S, RoundPoint(P));
        return;
    }
    // Draws the wide line collected so far before a new one begins. Points are kept unrounded
    // here, so the outline is worked out from exact positions.
    FinishSegments(S);
    WideLineBuf().Add(P);
}

void TDrawCash::WLineTo_(TCashClient& S, const TDPoint& P) {
    if (Disp().CashWide.Active)
        WideLineBuf().Add(P);
    else
        LineTo_(S, RoundPoint(P));
}

void TDrawCash::DrawWideLine(TCashClient& S) {
    TWideLine& line = WideLineBuf();
    if (line.Count() < 2) {
        line.Clear();
        return;
    }
    // This header still carries the pen weight, from which the closing SetCashProperties works out
    // the width again.
    const TDispHdr before = FCurHdr;
    const uint8_t cerna = FCurCerna;
    const double w = Disp().CashWide.Width;
    const TDispHdr poly = WidePolygonHdr(before, w);
    // Whatever happens, the line is emptied, its batch drawn and the wide header made current again.
    auto restore = [&] {
        line.Clear();
        FinishSegments(S);
        FlushCash(S);
        SetCashProperties(S, before, cerna);
    };
    // Switched off first, because SetCashProperties and the pen moves call FinishSegments, which
    // would otherwise lead straight back here.
    Disp().CashWide.Active = false;
    try {
        SetCashProperties(S, poly, cerna);
        // Under the winding rule, places where an outline overlaps itself in the same direction
        // stay filled.
        S.CashRequestedFillMode() = platform::WINDING;
        TCashOut out(*this, S);
        line.Emit(w, S.CashRoundEnds(), out);
        FinishSegments(S);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// The width now lies in the polygon's shape, so the pen drops to width and style 0 and its colour
// serves for the fill as well.
TDispHdr WidePolygonHdr(const TDispHdr& Hdr, double W) {
    TDispHdr h = Hdr;
    h.PenW = 0;
    h.PenS = 0;
    h.BruC = h.PenC;
    h.BruS = W < 1 ? 1 : 0;
    return h;
}

// Discards pending points without drawing them. FSlot may point into FOwnPoints and FOwnCounts, so
// it is cleared together with them.
void TDrawCash::Reset() {
    FSlot = TCashSlot();
    FOpen = false;
    FEnded = false;
    FPenPos = {};
    FCurHdr = {};
    FCurCerna = 0;
    Disp().CashWide = TCashWide();
    FWideRaw = 0;
    FPointRoom = 0;
    FCountRoom = 0;
    ReduceCollinear = false;
    RemoveSpikes = false;
    FOwnPoints = {};
    FOwnCounts = {};
}

bool TDrawCash::Wide() const {
    return Disp().CashWide.Active;
}

double TDrawCash::WideWidth() const {
    return Disp().CashWide.Width;
}

TDrawCash& DrawCash() {
    return Disp().Cash;
}

void ResetDrawCash() {
    DrawCash().Reset();
    WideLineBuf().Reset();
    // FlushCash skips hatched figures while this hook is unset.
    Disp().CashHatchFill = HatchFill;
}

// The drawing source's side of the cache

// What the cache reads and sets of a drawing source.
class TSourceCash final : public TCashClient {
public:
    // Holds just a reference, so the methods below can make a new one for each call; what has to
    // outlast the call lies in the source or in the cache.
    explicit TSourceCash(TGDSource& s) : G(s) {}
    TPoint* CashPointBuffer() override { return G.AP; }
    int32_t* CashCountBuffer() override { return G.ADesc; }
    double CashPixSize() override { return G.PixSize; }
    bool CashXorMod() override { return G.XorMod; }
    bool CashCorrectEndLine() override { return G.CorrectEndLine; }
    bool CashRoundEnds() override { return G.Obloucky; }
    // Returned by reference, so that the cache's state changes land in the source itself.
    uint8_t& CashFillObjectState() override { return G.PrFillObjectState; }
    int32_t& CashRequestedFillMode() override { return G.RequestedFillMode; }
    TGDView* CashView() override { return G.CurrentView; }
    platform::TCanvas* CashCanvas() override { return G.CurrentView ? G.CurrentView->WCan : nullptr; }
    void CashSetCanProperties(const TDispHdr& Hdr, uint8_t Cerna) override { G.SetCanProperties(Hdr, Cerna); }
    TGDSource* CashSource() override { return &G; }

private:
    TGDSource& G;
};

void TGDSource::SetCashProperties(const TDispHdr& Hdr, uint8_t Cerna) {
    TSourceCash c(*this);
    DrawCash().SetCashProperties(c, Hdr, Cerna);
}

// Draws on the canvas of the calling source, so a batch begun by another source has to be flushed
// through that one to appear there.
void TGDSource::FlushCash() {
    TSourceCash c(*this);
    DrawCash().FlushCash(c);
}

void TGDSource::EndFigure() {
    TSourceCash c(*this);
    DrawCash().EndFigure(c);
}

void TGDSource::FinishSegments() {
    TSourceCash c(*this);
    DrawCash().FinishSegments(c);
}

void TGDSource::MoveTo_(const TPoint& P) {
    TSourceCash c(*this);
    DrawCash().MoveTo_(c, P);
}

void TGDSource::LineTo_(const TPoint& P) {
    TSourceCash c(*this);
    DrawCash().LineTo_(c, P);
}

void TGDSource::Line_(const TPoint& P1, const TPoint& P2) {
    TSourceCash c(*this);
    DrawCash().Line_(c, P1, P2);
}

void TGDSource::PrStartFillObject() {
    TSourceCash c(*this);
    DrawCash().PrStartFillObject(c);
}

void TGDSource::PrEndFillObject() {
    TSourceCash c(*this);
    DrawCash().PrEndFillObject(c);
}

void TGDSource::WMoveTo_(const TDPoint& P) {
    TSourceCash c(*this);
    DrawCash().WMoveTo_(c, P);
}

void TGDSource::WLineTo_(const TDPoint& P) {
    TSourceCash c(*this);
    DrawCash().WLineTo_(c, P);
}

// FinishSegments reaches the same method by itself while wide drawing is active. With fewer than
// two points collected, the call only empties the buffer.
void TGDSource::DrawWideLine() {
    TSourceCash c(*this);
    DrawCash().DrawWideLine(c);
}

} // namespace tarvo
