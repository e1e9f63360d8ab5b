// Styled lines: clipping to the work rectangle, dash patterns laid in world units, dash ends on the
// pixels of the line, and the border path that keeps filled figures right inside the rectangle.
#include "display/DgData.h"
#include "display/DgContext.h"

#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData_Draw.h"
#include "foundation/DLibType_Styles.h"
#include "foundation/DMemRec.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvo {

using namespace drawprim;

using platform::TPoint;

namespace {
constexpr double MinPeriodPixels = 2;
constexpr double DashSnap = 0.3; // pixels a dash end may lie off its line
constexpr std::array<double, 5> DashShifts{0, 0.4, -0.4, 0.8, -0.8};

// Sides a border point lies on: left X1, right X2, bottom Y1, top Y2.
enum : uint8_t { SideX1 = 1, SideX2 = 2, SideY1 = 4, SideY2 = 8 };

uint8_t SidesOf(const TDPoint& p, const TDRect& r, double tol) {
    uint8_t s = 0;
    if (std::fabs(p.X - r.X1) <= tol)
        s |= SideX1;
    if (std::fabs(p.X - r.X2) <= tol)
        s |= SideX2;
    if (std::fabs(p.Y - r.Y1) <= tol)
        s |= SideY1;
    if (std::fabs(p.Y - r.Y2) <= tol)
        s |= SideY2;
    return s;
}

// Position along the border counterclockwise from (X1, Y1): along Y1, up X2, back along Y2, down X1.
// A point on no side counts on its nearest one.
double BorderPos(const TDPoint& p, const TDRect& r) {
    const double w = r.X2 - r.X1, h = r.Y2 - r.Y1;
    const double x = std::clamp(p.X, r.X1, r.X2), y = std::clamp(p.Y, r.Y1, r.Y2);
    const double d[4] = {std::fabs(p.Y - r.Y1), std::fabs(p.X - r.X2), std::fabs(p.Y - r.Y2),
                         std::fabs(p.X - r.X1)};
    const int side = static_cast<int>(std::min_element(d, d + 4) - d);
    switch (side) {
    case 0:
        return x - r.X1;
    case 1:
        return w + (y - r.Y1);
    case 2:
        return w + h + (r.X2 - x);
    default:
        return 2 * w + h + (r.Y2 - y);
    }
}

// Restores CorrectEndLine whatever happens while dashes are drawn.
struct TEndLineOff {
    bool& Flag;
    explicit TEndLineOff(bool& f) : Flag(f) { Flag = false; }
    ~TEndLineOff() { Flag = true; }
};
} // namespace

bool TGDSource::PrInWork(const TDPoint& P) const {
    const TDRect r = WorkRect();
    return DPointInDRectTol(P, r, RectTol(r));
}

void TGDSource::PrNewDisp_(const TDispHdr& Hdr, uint8_t Cerna, double qmul) {
    Obloucky = true;
    if (PrUnitsMM && CurrentView && CurrentView->FQScale != 0)
        PrMult = qmul * 0.001 / CurrentView->FQScale;
    else
        PrMult = qmul * 0.001 * FGdsScale;
    PrDisp = Hdr;
    if (Hdr.BruS != NoFill && !JeFillState)
        PrDisp.PenW = 0; // outlines of fills are thin
    PrDisp.PenS = 0;     // dashes come from geometry, the pen is solid
    PrCisloVzoru = JeFillState ? 0 : Hdr.PenS;
    PrCurExceeds = false;
    PrCurEndLine = false;
    PrFirstExceeds = false;
    if (FUserPenS) {
        PrCisloVzoru = static_cast<uint16_t>(GetUserVzor());
        PrPocetVeVzoru = PrCisloVzoru;
    } else if (PrCisloVzoru != 0) {
        const TStylCary* st = StylCary(PrCisloVzoru);
        const int32_t n = st ? std::min<int32_t>(st->Pocet & 0xFFFF, int32_t(st->Prvky.size())) : 0;
        PrPocetVeVzoru = static_cast<uint16_t>(n);
        if (n == 0)
            PrCisloVzoru = 0;
        else
            std::copy_n(st->Prvky.begin(), n, PrVzor.begin());
    }
    if (PrCisloVzoru != 0) {
        const int32_t n = std::min<int32_t>(PrPocetVeVzoru, int32_t(PrVzor.size()));
        PrDelka = n > 0 ? PrVzor[size_t(n - 1)] : 0;
        // A pattern that no pixel shows, or one without a period, is drawn solid.
        if (n == 0 || !(PrDelka > 0) || PrDelka * PrMult * TrViewQ() < MinPeriodPixels) {
            PrCisloVzoru = 0;
        } else {
            for (int32_t i = 0; i < n; ++i)
                PrVzor[size_t(i)] = static_cast<float>(PrVzor[size_t(i)] * PrMult);
            PrPocetVeVzoru = static_cast<uint16_t>(n);
            PrDelka = PrVzor[size_t(n - 1)];
            Obloucky = false;
        }
    }
    PrStan = 0;
    SetCashProperties(PrDisp, Cerna);
    DrawCash().ReduceCollinear = false;
    DrawCash().RemoveSpikes = false;
}

void TGDSource::PrStartLine_(const TDPoint& P, const TDispHdr& Hdr, uint8_t Cerna, double qmul) {
    PrCurPoint = P;
    PrNewDisp_(Hdr, Cerna, qmul);
    if (PrInWork(P))
        WMoveTo_(ToScrD(P));
    else
        PrCurExceeds = true;
}

void TGDSource::PrMoveTo_(const TDPoint& P, double Dist) {
    PrStan += Dist;
    PrCurEndLine = false;
    PrCurExceeds = false;
    if (!PrInWork(P))
        PrCurExceeds = true;
    else
        WMoveTo_(ToScrD(P));
    PrCurPoint = P;
}

void TGDSource::PrLineTo_(const TDPoint& P) {
    if (PrCisloVzoru != 0)
        PrPatternTo(P);
    else
        PrSolidTo(P);
}

namespace {

// The part t0 <= t <= t1 of P + t D that lies in the rectangle (a parametric clip); false when none does.
bool ClipSegment(const TDPoint& P, const TDPoint& D, const TDRect& r, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    // One side: the part with p t <= q.
    auto side = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    return side(-D.X, P.X - r.X1) && side(D.X, r.X2 - P.X) && side(-D.Y, P.Y - r.Y1) && side(D.Y, r.Y2 - P.Y);
}

} // namespace

// The crossings follow from the segment's parameters, so that a far segment cannot miss the rectangle
// by the rounding of its crossing points; a segment that only grazes it within the tolerance is clipped
// to the rectangle grown by the tolerance. Crossings are clamped onto the border.
int32_t TGDSource::HledamPruseciky(const TDPoint& P1, const TDPoint& P2, TDPoint& Exit, TDPoint& Entry) {
    const TDRect r = WorkRect();
    const double tol = RectTol(r);
    const TDPoint d = SubDP(P2, P1);
    Entry = P1;
    Exit = P2;
    double t0 = 0, t1 = 1;
    if (!ClipSegment(P1, d, r, t0, t1) && !ClipSegment(P1, d, InflateDRect(r, tol), t0, t1))
        return 0;
    auto onBorder = [&](double t) {
        const TDPoint p = Along(P1, d, t);
        return TDPoint{std::clamp(p.X, r.X1, r.X2), std::clamp(p.Y, r.Y1, r.Y2)};
    };
    int32_t n = 0;
    if (!DPointInDRectTol(P1, r, tol)) {
        Entry = onBorder(t0);
        ++n;
    }
    if (!DPointInDRectTol(P2, r, tol)) {
        Exit = onBorder(t1);
        ++n;
    }
    return n;
}

// Solid lines

// Outside the rectangle a filled figure's outline is replaced by its projection from SV onto the
// border, part by part as the figure runs, so that the fill inside stays exact.
void TGDSource::PrSolidTo(const TDPoint& P) {
    const bool filled = PrFilled();
    if (filled) {
        DrawCash().ReduceCollinear = true;
        DrawCash().RemoveSpikes = true;
    }
    TDPoint exit, entry;
    if (!PrCurExceeds) {
        if (PrInWork(P)) {
            WLineTo_(ToScrD(P));
        } else {
            HledamPruseciky(PrCurPoint, P, exit, entry);
            WLineTo_(ToScrD(exit));
            PrWorkB = exit;
            PrCurExceeds = true;
            if (filled)
                PrBorderPath(PrBorderProj(P), P, exit);
        }
        PrCurEndLine = filled;
        PrCurPoint = P;
        return;
    }
    if (HledamPruseciky(PrCurPoint, P, exit, entry) > 0) {
        if (filled && PrCurEndLine) {
            PrBorderPath(entry, P, PrCurPoint);
        } else {
            WMoveTo_(ToScrD(entry));
            PrFirstPoint = entry;
            PrFirstExceeds = true;
        }
        PrWorkB = entry;
        WLineTo_(ToScrD(exit));
        PrWorkB = exit;
        PrCurExceeds = !EqualDPoint(exit, P);
        if (filled && PrCurExceeds)
            PrBorderPath(PrBorderProj(P), P, exit);
        PrCurEndLine = filled;
    } else if (!filled) {
        PrCurEndLine = false; // the next visible span starts with a move
    } else {
        if (!PrCurEndLine) {
            const TDPoint q = PrBorderProj(PrCurPoint);
            WMoveTo_(ToScrD(q));
            PrWorkB = q;
            PrFirstPoint = q;
            PrFirstExceeds = true;
        }
        PrBorderPath(PrBorderProj(P), P, PrCurPoint);
        PrCurEndLine = true;
    }
    PrCurPoint = P;
}

TDPoint TGDSource::PrBorderProj(const TDPoint& P) const {
    const TDRect r = WorkRect();
    const TDPoint c = SV();
    const TDPoint d = SubDP(P, c);
    double t = HUGE_VAL;
    bool onX = false;
    if (d.X != 0)
        t = ((d.X > 0 ? r.X2 : r.X1) - c.X) / d.X, onX = true;
    if (d.Y != 0) {
        const double ty = ((d.Y > 0 ? r.Y2 : r.Y1) - c.Y) / d.Y;
        if (ty < t)
            t = ty, onX = false;
    }
    if (!std::isfinite(t))
        return P;
    TDPoint q = Along(c, d, t);
    if (onX)
        q.X = d.X > 0 ? r.X2 : r.X1;
    else
        q.Y = d.Y > 0 ? r.Y2 : r.Y1;
    return q;
}

// The corners passed on the way go in the order the projection sweeps them: counterclockwise when
// the hidden part From -> SegEnd turns counterclockwise about SV.
void TGDSource::PrBorderPath(const TDPoint& Q, const TDPoint& SegEnd, const TDPoint& From) {
    const TDRect r = WorkRect();
    const double tol = RectTol(r);
    if ((SidesOf(PrWorkB, r, tol) & SidesOf(Q, r, tol)) == 0) {
        const double w = r.X2 - r.X1, h = r.Y2 - r.Y1, per = 2 * (w + h);
        const double sa = BorderPos(PrWorkB, r), sq = BorderPos(Q, r);
        auto ahead = [per](double from, double to) { return std::fmod(to - from + 2 * per, per); };
        const double turn = CrossDP(SubDP(From, SV()), SubDP(SegEnd, SV()));
        const bool ccw = turn != 0 ? turn > 0 : ahead(sa, sq) <= per / 2;
        const double span = ccw ? ahead(sa, sq) : ahead(sq, sa);
        const std::array<std::pair<double, TDPoint>, 4> corners{
            {{0, {r.X1, r.Y1}}, {w, {r.X2, r.Y1}}, {w + h, {r.X2, r.Y2}}, {2 * w + h, {r.X1, r.Y2}}}};
        std::array<std::pair<double, TDPoint>, 4> pass{};
        int32_t n = 0;
        for (const auto& [pos, pt] : corners) {
            const double dc = ccw ? ahead(sa, pos) : ahead(pos, sa);
            if (dc > tol && dc < span - tol)
                pass[size_t(n++)] = {dc, pt};
        }
        // At most four corners, in the order they are passed (g++ 12 misreads std::sort on so short an
        // array at -O2).
        for (int32_t i = 1; i < n; ++i)
            for (int32_t j = i; j > 0 && pass[size_t(j)].first < pass[size_t(j - 1)].first; --j)
                std::swap(pass[size_t(j)], pass[size_t(j - 1)]);
        for (int32_t i = 0; i < n; ++i)
            WLineTo_(ToScrD(pass[size_t(i)].second));
    }
    WLineTo_(ToScrD(Q));
    PrWorkB = Q;
}

// Patterned lines

void TGDSource::PrDashPoint(const TDPoint& P, const TDPoint& U, bool Draw) {
    const TDPoint d = ToScrD(P);
    if (Disp().CashWide.Active) {
        if (Draw)
            WLineTo_(d);
        else
            WMoveTo_(d);
        return;
    }
    TPoint q = ToScr(P);
    if (!XorMod) {
        const T2DTransf& t = TrView();
        TDPoint dir{t.A11 * U.X + t.A12 * U.Y, t.A21 * U.X + t.A22 * U.Y};
        const double l = std::hypot(dir.X, dir.Y);
        if (l > 0) {
            dir = ScaleDP(dir, 1 / l);
            for (double f : DashShifts) {
                const double x = std::nearbyint(d.X + f * dir.X), y = std::nearbyint(d.Y + f * dir.Y);
                if (std::fabs(CrossDP({x - d.X, y - d.Y}, dir)) <= DashSnap) {
                    q = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
                    break;
                }
            }
        }
    }
    if (Draw)
        LineTo_(q);
    else
        MoveTo_(q);
}

void TGDSource::PrPatternTo(const TDPoint& P) {
    const TDPoint d = SubDP(P, PrCurPoint);
    const double L = std::hypot(d.X, d.Y);
    if (!(L > 0))
        return;
    const TDPoint u = ScaleDP(d, 1 / L);
    TDPoint start = PrCurPoint, end = P;
    if (!PrInWork(PrCurPoint) || !PrInWork(P)) {
        TDPoint exit, entry;
        const int32_t n = HledamPruseciky(PrCurPoint, P, exit, entry);
        if (n == 0 && !PrInWork(PrCurPoint) && !PrInWork(P)) {
            PrMoveTo_(P, L); // the hidden segment still runs the phase on
            return;
        }
        if (!EqualDPoint(entry, PrCurPoint))
            PrMoveTo_(entry, DistDP(entry, PrCurPoint));
        start = entry;
        end = exit;
    }
    const double span = DistDP(start, end);
    const int32_t n = PrPocetVeVzoru;
    double k = std::floor(PrStan / PrDelka);
    double phi = PrStan - k * PrDelka;
    int32_t i = 0; // from 0 here: even indexes end dashes
    while (i < n && !(PrVzor[size_t(i)] > phi))
        ++i;
    if (i == n) { // rounding put the phase on the period's end
        i = 0;
        phi = 0;
        k += 1;
    }
    double base = 0, s = 0;
    {
        TEndLineOff endLineOff(CorrectEndLine);
        const double eps = 1e-9 * (span + PrDelka); // rounding noise of the running sums
        while (s < span - eps) {
            const double J = PrVzor[size_t(i)] + base - phi;
            const double e = std::min(J, span);
            const bool dash = i % 2 == 0;
            if (dash) {
                PrDashPoint(Along(start, u, e), u, true);
            } else {
                PrDashPoint(Along(start, u, e), u, false);
                PrCurEndLine = false;
                PrCurExceeds = false;
            }
            if (i == 0 && UserDrawStyle == 1 && mUserDrawStyle && std::fmod(k, 2) == 0) {
                const double c = base - phi + PrVzor[0] / 2;
                if (c > 0 && c < e) {
                    const TDPoint m = Along(start, u, c), nrm{-u.Y, u.X};
                    DvaBody.P1 = Along(m, nrm, 0.1 * PrMult);
                    DvaBody.P2 = Along(m, nrm, 0.8 * PrMult);
                    mUserDrawStyle->AppendRecord(&DvaBody);
                }
            }
            s = std::max(s, e);
            if (++i == n) {
                i = 0;
                base += PrDelka;
                k += 1;
            }
        }
    }
    PrStan += span;
    if (!EqualDPoint(end, P))
        PrMoveTo_(P, DistDP(P, end));
    else
        PrCurPoint = P;
}

void TGDSource::PrFinishLine_() {
    if (PrFilled() && PrFirstExceeds) {
        // The first border point pushed outward: the way back to it runs along the border.
        const TDPoint c = SV();
        const uint16_t pattern = PrCisloVzoru;
        PrCisloVzoru = 0;
        PrSolidTo(Along(c, SubDP(PrFirstPoint, c), 1.1));
        PrCisloVzoru = pattern;
    }
    PrCurEndLine = false;
    FinishSegments();
}

} // namespace tarvo
