#include "display/DgWide.h"
#include "display/DgContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {
constexpr size_t WideBlock = 2048;
constexpr double NearPoint = 0.5001; // a point closer to the last one adds nothing
constexpr double ClosedGap = 0.03;   // a last point this near the first closes the ring
constexpr double ArcStep = 2.5;      // pixels of chord per arc point
constexpr double ArcMinChord = 3;
constexpr int32_t OffsetTries = 10;

TDPoint Plus(const TDPoint& a, const TDPoint& b) {
    return {a.X + b.X, a.Y + b.Y};
}
TDPoint Minus(const TDPoint& a, const TDPoint& b) {
    return {a.X - b.X, a.Y - b.Y};
}
TDPoint Times(const TDPoint& a, double f) {
    return {a.X * f, a.Y * f};
}
double Len(const TDPoint& a) {
    return std::hypot(a.X, a.Y);
}
double Dot(const TDPoint& a, const TDPoint& b) {
    return a.X * b.X + a.Y * b.Y;
}
// The normal of the left side: u turned by +90 degrees.
TDPoint Perp(const TDPoint& u) {
    return {-u.Y, u.X};
}
// Half up, per coordinate: whole-pixel offsets keep their exact distance after this rounding.
double HalfUp(double v) {
    return std::floor(v + 0.5);
}
TDPoint HalfUp(const TDPoint& p) {
    return {HalfUp(p.X), HalfUp(p.Y)};
}
// The class library's rounding: halves to even.
double RoundEven(double v) {
    return std::nearbyint(v);
}

// Puts the outline's points through the pen moves, rounded to whole pixels; a point that is not a
// number (a failed offset) is left out.
class TOutline {
public:
    explicit TOutline(TWideOut& out) : FOut(out) {}
    void Put(const TDPoint& p) {
        if (!std::isfinite(p.X) || !std::isfinite(p.Y))
            return;
        constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        const platform::TPoint q{static_cast<int32_t>(std::clamp(HalfUp(p.X), lo, hi)),
                                 static_cast<int32_t>(std::clamp(HalfUp(p.Y), lo, hi))};
        if (FFirst)
            FOut.MoveTo(q);
        else
            FOut.LineTo(q);
        FFirst = false;
    }
    // The points strictly between X and Y: one every ArcStep pixels of the chord (pushed by Push),
    // each moved onto the circle of radius R about C when it is off by more than half a pixel.
    void Arc(const TDPoint& x, const TDPoint& y, const TDPoint& c, double r, const TDPoint& push) {
        const TDPoint chord = Minus(y, x);
        const double len = Len(chord);
        if (!(len >= ArcMinChord))
            return;
        for (double t = ArcStep; t < len; t += ArcStep) {
            TDPoint p = Plus(Plus(x, Times(chord, t / len)), push);
            const TDPoint d = Minus(p, c);
            const double dl = Len(d);
            if (dl > 0 && std::abs(dl - r) > 0.5)
                p = Plus(c, Times(d, r / dl));
            Put(p);
        }
    }

private:
    TWideOut& FOut;
    bool FFirst = true;
};
} // namespace

TWideLine::TWideLine() {
    Reset();
}

void TWideLine::Reset() {
    FPoints.assign(WideBlock, {});
    FVert.assign(WideBlock, {});
    FCount = 0;
    FMaxCount = 0;
}

void TWideLine::Grow() {
    FPoints.resize(FPoints.size() + WideBlock);
    FVert.resize(FPoints.size());
}

void TWideLine::Clear() {
    FMaxCount = std::max(FMaxCount, FCount);
    FCount = 0;
}

void TWideLine::Add(const TDPoint& P) {
    if (static_cast<size_t>(FCount) >= FPoints.size())
        Grow();
    if (FCount > 0 && Len(Minus(P, FPoints[static_cast<size_t>(FCount) - 1])) < NearPoint)
        return;
    FPoints[static_cast<size_t>(FCount++)] = P;
    if (FCount < 3)
        return;
    TDPoint& a = FPoints[static_cast<size_t>(FCount) - 3];
    TDPoint& b = FPoints[static_cast<size_t>(FCount) - 2];
    const TDPoint& c = FPoints[static_cast<size_t>(FCount) - 1];
    const TDPoint ac = Minus(c, a), ab = Minus(b, a);
    const double l = Len(ac);
    if (!(l > 0.01))
        return;
    const double t = Dot(ab, ac) / l; // B's position along the chord
    const double d = std::abs(CrossDP(ab, ac)) / l;
    if (d < 0.3 && t > 0 && t < l) {
        b = c; // B lies on the chord
        --FCount;
    } else if (d < 0.7 && d > std::abs(t - l)) {
        --FCount; // C hardly leaves B
    }
}

void TWideLine::Offsets(int32_t n, double a, int32_t rw) {
    TDPoint u{1, 0};
    for (int32_t i = 0; i < n; ++i) {
        TWideVertex& v = FVert[static_cast<size_t>(i)];
        v = TWideVertex();
        v.S = FPoints[static_cast<size_t>(i == 0 ? n - 1 : i - 1)];
        v.E = FPoints[static_cast<size_t>(i)];
        const TDPoint d = Minus(v.E, v.S);
        v.Len = Len(d);
        // A segment without a direction keeps the one before it.
        if (v.Len > 0 && std::isfinite(v.Len))
            u = Times(d, 1 / v.Len);
        v.U = u;
        v.M = u;
        const TDPoint perp = Perp(u);
        const TDPoint na = HalfUp(Times(perp, a));
        const double la = Len(na);
        TDPoint nb = HalfUp(Times(perp, la - rw));
        // Shift nb along the segment until the two sides lie exactly rw pixels apart.
        for (int32_t k = 1; k <= OffsetTries && std::abs(Len(Minus(na, nb)) - rw) > 0.5; ++k) {
            const double shift = (k % 2 ? -1.0 : 1.0) * ((k + 1) / 2);
            nb = HalfUp(Plus(Times(perp, la - rw), Times(u, shift)));
        }
        v.SL = Plus(v.S, na);
        v.SR = Plus(v.S, nb);
        v.EL = Plus(v.E, na);
        v.ER = Plus(v.E, nb);
    }
}

void TWideLine::Joins(int32_t n, bool closed, double a, double b) {
    const int32_t first = closed ? 0 : 1;
    const int32_t last = closed ? n - 1 : n - 2; // records whose end vertex is interior
    for (int32_t i = first; i <= last; ++i) {
        TWideVertex& v = FVert[static_cast<size_t>(i)];
        const TDPoint& next = FVert[static_cast<size_t>((i + 1) % n)].U;
        v.TurnCos = Dot(v.U, next);
        v.TurnSin = CrossDP(v.U, next);
        TDPoint m = Plus(v.U, next);
        const double ml = Len(m);
        // A full reversal has no half-way direction: the join then points straight ahead.
        m = ml > 1e-9 ? Times(m, 1 / ml) : TDPoint{v.U.Y, -v.U.X};
        if (Dot(m, v.U) < 0)
            m = Times(m, -1);
        v.M = m;
        const TDPoint mp = Perp(m);
        if (v.TurnSin < 0 || (v.TurnSin == 0 && v.TurnCos < 0)) {
            v.HasJL = true; // a right turn: the left side is convex
            v.JL = Plus(v.E, Times(mp, a));
        } else if (v.TurnSin > 0) {
            v.HasJR = true;
            v.JR = Plus(v.E, Times(mp, b));
        }
    }
}

void TWideLine::EmitOutline(int32_t n, bool closed, bool round, double a, double b, int32_t rw,
                            TWideOut& Out) {
    TOutline o(Out);
    const double r = rw / 2.0, mid = (a + b) / 2;
    const int32_t first = closed ? 0 : 1;
    auto rec = [this](int32_t i) -> const TWideVertex& { return FVert[static_cast<size_t>(i)]; };
    auto next = [&](int32_t i) -> const TWideVertex& { return rec((i + 1) % n); };
    auto joinCentre = [&](const TWideVertex& v) { return Plus(v.E, Times(Perp(v.M), mid)); };
    const TDPoint none{0, 0};

    for (int32_t i = first; i < n; ++i) {
        const TWideVertex& v = rec(i);
        o.Put(v.SL);
        o.Put(v.EL);
        if (!v.HasJL)
            continue;
        if (round)
            o.Arc(v.EL, v.JL, joinCentre(v), r, none);
        o.Put(v.JL);
        if (round)
            o.Arc(v.JL, next(i).SL, joinCentre(v), r, none);
    }
    if (!closed && round) {
        const TWideVertex& v = rec(n - 1);
        o.Arc(v.EL, v.ER, Plus(v.E, Times(Perp(v.U), mid)), r, Times(v.U, r));
    }
    for (int32_t i = n - 1; i >= first; --i) {
        const TWideVertex& v = rec(i);
        if (v.HasJR) {
            if (round)
                o.Arc(next(i).SR, v.JR, joinCentre(v), r, none);
            o.Put(v.JR);
            if (round)
                o.Arc(v.JR, v.ER, joinCentre(v), r, none);
        }
        o.Put(v.ER);
        o.Put(v.SR);
    }
    if (!closed && round) {
        const TWideVertex& v = rec(first);
        o.Arc(v.SR, v.SL, Plus(v.S, Times(Perp(v.U), mid)), r, Times(v.U, -r));
    }
}

bool TWideLine::Emit(double W, bool RoundEnds, TWideOut& Out) {
    int32_t n = FCount;
    if (n < 2)
        return false;
    const double a = RoundEven(W * 0.5);
    const int32_t rw = static_cast<int32_t>(RoundEven(W));
    const double b = a - rw;
    const bool closed = n > 2 && Len(Minus(FPoints[static_cast<size_t>(n) - 1], FPoints[0])) < ClosedGap;
    if (closed)
        --n;
    Offsets(n, a, rw);
    Joins(n, closed, a, b);
    EmitOutline(n, closed, RoundEnds && rw > 3, a, b, rw, Out);
    return true;
}

TWideLine& WideLineBuf() {
    return Disp().WideLine;
}

} // namespace tarvo
