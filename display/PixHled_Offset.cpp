/*
 * Builds the parallel polyline corner by corner: each corner gets its unit directions in and out,
 * and OffsetCorner turns them into one point or a two-point bevel. Arguments are checked first,
 * and the points collect in a local vector. Out is emptied only after the last corner, so an error
 * from the checks or from Direction leaves the table untouched.
 */
#include "display/PixHled_Offset.h"

#include "foundation/DAGeom.h"
#include "foundation/DMemRec.h"
#include "platform/Exception.h"

#include <cmath>
#include <vector>

namespace tarvo {

namespace {

TDPoint LeftNormal(const TDPoint& v) {
    return {-v.Y, v.X};
}

TDPoint Direction(const TDPoint& from, const TDPoint& to) {
    const TDPoint d = SubDP(to, from);
    if (d.X == 0 && d.Y == 0)
        throw platform::ERangeError("Rovnoběžka: dva sousední body lomené čáry splývají");
    return UnitDP(d);
}

// The point where the line through p along u meets the line through q along v.
TDPoint Meet(const TDPoint& p, const TDPoint& u, const TDPoint& q, const TDPoint& v) {
    return Prus2Primky(p, AddDP(p, u), q, AddDP(q, v));
}

void OffsetCorner(const TDPoint& P, const TDPoint& uIn, const TDPoint& uOut, double a,
                  std::vector<TDPoint>& out) {
    const TDPoint turn = MulComplexDP(ConjDP(uIn), uOut); // (cos θ, sin θ), θ > 0 turning left
    const TDPoint pIn = AddDP(P, ScaleDP(LeftNormal(uIn), a));
    const TDPoint pOut = AddDP(P, ScaleDP(LeftNormal(uOut), a));
    // With a = 1, a right turn of 90° has turn.Y = -1 and is an outer corner; the second test adds
    // turns sharper than 120° to either side.
    if (a * turn.Y < 0 || turn.X < -0.5) {
        // Bevel across the half-way direction m; cos(θ/2) >= 0 keeps m pointing forward.
        const double c = std::sqrt(std::fmax(turn.X + 1, 0) / 2);
        // A full reversal has c = 0, so s is set to 1 instead of dividing by zero. A right turn of
        // 90° gives c ≈ 0.707 and s ≈ -0.707, so m points 45° to the right.
        const double s = c == 0 ? 1 : turn.Y / (2 * c);
        const TDPoint m = MulComplexDP(uIn, {c, s});
        const TDPoint q = AddDP(P, ScaleDP(LeftNormal(m), a));
        out.push_back(Meet(pIn, uIn, q, m));
        out.push_back(Meet(pOut, uOut, q, m));
    } else if (std::fabs(turn.Y) <= 1e-6) {
        // Going nearly straight on, the two offset lines are almost parallel and have no usable
        // intersection, so the shifted point itself serves.
        out.push_back(pIn);
    } else {
        out.push_back(Meet(pIn, uIn, pOut, uOut));
    }
}

} // namespace

void RovnobeznaLinie(const TDPoint* Points, int32_t n, TMemRec& Out, bool Closed, double a) {
    if (Out.LenRec() != static_cast<int32_t>(sizeof(TDPoint)))
        throw platform::ERangeError("Rovnoběžka: tabulka výsledku nemá záznamy bodů");
    if (n < (Closed ? 3 : 2))
        throw platform::ERangeError("Rovnoběžka: lomená čára má málo bodů");
    if (Closed && (Points[0].X != Points[n - 1].X || Points[0].Y != Points[n - 1].Y))
        throw platform::ERangeError("Rovnoběžka: uzavřená lomená čára nekončí svým prvním bodem");
    const TDPoint* P = Points;
    std::vector<TDPoint> result;
    result.reserve(2 * static_cast<size_t>(n));
    // A closed polyline's last point is its first: the ring ends at the first corner's first point.
    const int32_t rohy = Closed ? n - 1 : n;
    for (int32_t i = 0; i < rohy; ++i) {
        TDPoint uIn, uOut;
        if (Closed) {
            uOut = Direction(P[i], P[i + 1]);
            uIn = i > 0 ? Direction(P[i - 1], P[i]) : Direction(P[n - 2], P[0]);
        } else {
            // An open end takes its only segment for both directions, so turn is (1, 0) and the
            // end is just shifted sideways.
            uOut = i < n - 1 ? Direction(P[i], P[i + 1]) : Direction(P[n - 2], P[n - 1]);
            uIn = i > 0 ? Direction(P[i - 1], P[i]) : Direction(P[0], P[1]);
        }
        OffsetCorner(P[i], uIn, uOut, a, result);
    }
    if (Closed)
        result.push_back(result.front());
    Out.Clear();
    for (const TDPoint& p : result) {
        Out.AppendRecord(&p);
        Out.Post();
    }
}

} // namespace tarvo
