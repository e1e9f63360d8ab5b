// Ellipses: points, polar radius, nearest point and distance, and the intersection with a segment.
#include "foundation/DAGeom.h"

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Numbers.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

namespace {

TDPoint Rotate(const TDPoint& v, double angle) {
    return MulComplexDP(v, AngleToUnitDP(angle));
}

// ρ = Sx·Sy / sqrt(Sy²cos²θ + Sx²sin²θ), divided through by the larger semi-axis so that the
// squares cannot overflow.
bool PolarRadius(double Sx, double Sy, double theta, double& rho) {
    double c = std::cos(theta), s = std::sin(theta);
    if (std::fabs(Sx) <= std::fabs(Sy)) {
        double k = Sx / Sy;
        rho = Sx / std::sqrt(c * c + k * k * s * s);
    } else {
        double k = Sy / Sx;
        rho = Sy / std::sqrt(k * k * c * c + s * s);
    }
    return std::isfinite(rho);
}

// Foot of (px, py), both off the axes, on x²/a² + y²/b² = 1 with a <= b: the root in Y of the
// quartic of the normal condition, by false position.
TDPoint FootOnEllipse(double a, double b, double px, double py) {
    const double a2 = a * a, b2 = b * b, c = 1 / a2 - 1 / b2;
    auto quartic = [&](double y) {
        double w = py / a2 - c * y;
        return px * px * y * y - a2 * b2 * (b2 - y * y) * w * w;
    };
    // Beyond |y| = b²|py|/(b² - a²) lie the feet on the far side of the minor axis; the bracket
    // stops there so that only the nearest foot lies in it.
    double yMax = b;
    if (b > a)
        yMax = std::min(b, b2 * std::fabs(py) / (b2 - a2));
    double lo = 0, gLo = quartic(lo);
    double hi = py < 0 ? -yMax : yMax, gHi = quartic(hi);
    // Illinois variant of false position: a bracket end kept twice has its value halved, so both
    // ends close in. The search ends when the bracket is at most 1e-5 wide; the change of the
    // estimate is no measure here, since a far end with a huge value makes it tiny long before
    // the root. The cap bounds the loop on degenerate input; the last estimate stands then.
    double y = lo;
    int32_t kept = 0;
    for (int32_t i = 0; i < 200 && gHi != gLo; ++i) {
        y = hi - gHi * (hi - lo) / (gHi - gLo);
        double g = quartic(y);
        if ((g < 0) == (gHi < 0)) {
            hi = y;
            gHi = g;
            if (kept == -1)
                gLo /= 2;
            kept = -1;
        } else {
            lo = y;
            gLo = g;
            if (kept == 1)
                gHi /= 2;
            kept = 1;
        }
        if (g == 0 || std::fabs(hi - lo) <= 1e-5)
            break;
    }
    double x = a * std::sqrt(std::max(0.0, 1 - (y / b) * (y / b)));
    return {px < 0 ? -x : x, y};
}

} // namespace

TDPoint BodNaElipse(const TDPoint& C, double Sx, double Sy, double Theta, double Omega) {
    double rho;
    if (!PolarRadius(Sx, Sy, Theta, rho))
        return C;
    return AddDP(C, Rotate(PolarToXY(rho, Theta), Omega));
}

double RadiusElipsy(double Sx, double Sy, double Theta) {
    double rho;
    return PolarRadius(Sx, Sy, Theta, rho) ? rho : 0;
}

TDPoint NejblizsiBodElipsy0(const TDPoint& C, const TDPoint& P, double Sx, double Sy, double Omega) {
    TDPoint d = Rotate(SubDP(P, C), -Omega);
    // On an axis the foot is the end of the minor axis, or of the major axis when P lies beyond
    // the evolute's cusp on it; nearer the centre the feet leave the axis and the search finds them.
    const bool xMajor = Sx >= Sy;
    const double major = xMajor ? Sx : Sy, minor = xMajor ? Sy : Sx;
    const double alongMajor = xMajor ? d.X : d.Y, alongMinor = xMajor ? d.Y : d.X;
    TDPoint q;
    if (std::fabs(alongMajor) <= 1e-5) {
        q = xMajor ? TDPoint{0, d.Y < 0 ? -Sy : Sy} : TDPoint{d.X < 0 ? -Sx : Sx, 0};
    } else if (std::fabs(alongMinor) <= 1e-5 && std::fabs(alongMajor) >= major - minor * minor / major) {
        q = xMajor ? TDPoint{d.X < 0 ? -Sx : Sx, 0} : TDPoint{0, d.Y < 0 ? -Sy : Sy};
    } else if (Sx <= Sy) {
        q = FootOnEllipse(Sx, Sy, d.X, d.Y);
    } else {
        TDPoint f = FootOnEllipse(Sy, Sx, d.Y, d.X);
        q = {f.Y, f.X};
    }
    return AddDP(C, Rotate(q, Omega));
}

void NejblizsiBodElipsy(const TDPoint& C, const TDPoint& P, double& Dist, TDPoint& Q, double Sx, double Sy,
                        double Omega) {
    Q = NejblizsiBodElipsy0(C, P, Sx, Sy, Omega);
    if (!std::isfinite(Q.X) || !std::isfinite(Q.Y))
        Q = C;
    Dist = DistDP(P, Q);
}

void ZnamVzdalOdElipsy(const TDPoint& C, const TDPoint& P, double& Dist, TDPoint& Q, double Sx, double Sy,
                       double Omega) {
    NejblizsiBodElipsy(C, P, Dist, Q, Sx, Sy, Omega);
    TDPoint d = Rotate(SubDP(P, C), -Omega);
    if (LengthDP(d) > RadiusElipsy(Sx, Sy, std::atan2(d.Y, d.X)))
        Dist = -Dist;
}

double VzdalOdElipsy(const TDPoint& C, const TDPoint& P, double Sx, double Sy, double Omega) {
    double dist;
    TDPoint q;
    NejblizsiBodElipsy(C, P, dist, q, Sx, Sy, Omega);
    return dist;
}

double OdchylkaOdElipsy(const TDPoint& C, const TDPoint& P, double Sx, double Sy) {
    // The normal through P is estimated as the direction from the centre of curvature (on the
    // evolute) of the point with the parameter of P; the distance is then read along it.
    const TDPoint d = SubDP(P, C);
    const double e = d.X * Sy, f = d.Y * Sx, l = std::hypot(e, f);
    const double g = (Sy / Sx) * (Sy / Sx) - 1, h = 1 - (Sx / Sy) * (Sx / Sy);
    if (l == 0) // the centre
        return -std::min(std::fabs(Sx), std::fabs(Sy));
    const double ce = e / l, sf = f / l;
    const TDPoint n{d.X + Sx * g * ce * ce * ce, d.Y - Sy * h * sf * sf * sf};
    const double ln = LengthDP(n);
    if (ln == 0) // P is that centre of curvature: read the distance along its own direction
        return LengthDP(d) - RadiusElipsy(Sx, Sy, std::atan2(d.Y, d.X));
    const double cn = n.X / ln, sn = n.Y / ln;
    // Divide by the larger component of the normal.
    if (std::fabs(cn) >= std::fabs(sn))
        return d.X / cn - Sx / std::sqrt(1 + g * sn * sn);
    return d.Y / sn - Sy / std::sqrt(1 - h * cn * cn);
}

void PrusPrimkyElipsy(const TDPoint& C, const TDPoint& A1, const TDPoint& A2, double Omega, double Sx,
                      double Sy, double Start, double Sweep, TPrusElemRec& Rec) {
    const double tol = MathCtx().CurRTol;
    Rec.ClearResult();
    Rec.A1 = A1;
    Rec.A2 = A2;
    // In the frame where the ellipse is the unit circle.
    const T2DTransf T = MakeTransfRS(C.X, C.Y, Sx, Sy, Omega), Ti = InvertTransf(T);
    const TDPoint p = TransformDP(Ti, A1), dv = SubDP(TransformDP(Ti, A2), p);
    const double lv = LengthDP(dv);
    if (lv == 0)
        return;
    const TDPoint D = ScaleDP(dv, 1 / lv);
    const double g = -(D.X * p.X + D.Y * p.Y), e = std::fabs(D.X * p.Y - D.Y * p.X);
    const double from = Sweep < 0 ? Start + Sweep : Start, sweep = std::fabs(Sweep);
    auto onArc = [&](const TDPoint& q) { return NormAngle(AzimuthDP({0, 0}, q) - from) <= sweep; };

    TDPoint found[2];
    int32_t n = 0;
    auto keep = [&](const TDPoint& q) {
        if (onArc(q))
            found[n++] = TransformDP(T, q);
    };
    if (e <= 1) {
        const double h = std::sqrt(1 - e * e);
        keep(AddDP(p, ScaleDP(D, g - h)));
        if (h > 0)
            keep(AddDP(p, ScaleDP(D, g + h)));
    } else {
        // A near miss within 4·RTol in the world counts as one touching point.
        const TDPoint lineNear = AddDP(p, ScaleDP(D, g)), circleNear = UnitDP(lineNear);
        if (DistDP(TransformDP(T, lineNear), TransformDP(T, circleNear)) < 4 * tol)
            keep(circleNear);
    }

    Rec.Count = n;
    if (n == 0)
        return;
    Rec.Flags = pe_Found;
    Rec.P = found[0];
    if (n == 2)
        Rec.P2 = found[1];
    const double L = DistDP(A1, A2);
    for (int32_t i = 0; i < n; ++i) {
        const TDPoint& q = found[i];
        double s = L > 0 ? LokalniSouradnice(A1, A2, q).X : 0;
        if (s >= -tol && s <= L + tol)
            Rec.Kind |= 1 << i;
        // P: 0x0001 / 0x0004 at A1 / A2; P2 one bit higher.
        Rec.Flags |= ((DistDP(q, A1) < tol ? 0x0001u : 0) | (DistDP(q, A2) < tol ? 0x0004u : 0)) << i;
    }
}

} // namespace tarvo
