/*
 * Derives an ellipsoid's constants, its meridian arc and its radii of curvature, and converts
 * points between latitude and longitude and the plane in two projections. An ellipsoid needs its
 * axes, or one axis and the reciprocal flattening, before its derived values are computed. The arc
 * coefficients are worked out on first need and kept in the ellipsoid, which is why functions that
 * use them take it as modifiable. Both projections read their input from and write their results
 * to the same point record, so the direction decides which fields must be set beforehand.
 */
#include "transform/Elipsoid.h"

#include "foundation/DMath.h" // ArcTan2Pos

#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double ElPi = std::numbers::pi;

double Binom(int n, int k) {
    // Pascal's rule, ended at either edge; it needs 0 <= k <= n. The largest case asked for by the
    // arc series is 14 over 7, which is 3432.
    if (k == 0 || k == n)
        return 1;
    return Binom(n - 1, k) + Binom(n - 1, k - 1);
}

double Pow2(int k) {
    // The negative branch serves the arc series at j = 0, where the exponent 2j - 1 is -1 and the
    // result 0.5.
    return k >= 0 ? std::ldexp(1.0, k) : 1 / std::ldexp(1.0, -k);
}

double MinusOnePow(int k) {
    return k % 2 == 0 ? 1 : -1;
}

// (2j + 1)!! / (2j)!!
double DoubleFactRatio(int j) {
    // For j = 2 this is 3/2 * 5/4 = 1.875; for j = 0 the loop does not run and the ratio is 1.
    double r = 1;
    for (int i = 1; i <= j; ++i)
        r *= double(2 * i + 1) / (2 * i);
    return r;
}

// The convergence and scale of a Gauss-Krüger point at B = Fi, l = Lambda.
void GaussCM(T_JTSK& J, const TElipsoid& E) {
    // Both angles must be set already. In the inverse projection they are results, so this
    // function runs last.
    const double B = J.Fi, l = J.Lambda;
    const double sB = std::sin(B), cB = std::cos(B), t = std::tan(B);
    const double eta2 = E.e_2 * cB * cB;
    const double l2 = l * l;
    J.C = l * sB + l * l2 / 3 * sB * cB * cB * (1 + 3 * eta2 + 2 * eta2 * eta2) +
          l2 * l2 * l / 15 * sB * std::pow(cB, 4) * (2 - t * t);
    J.m = 1 + l2 / 2 * cB * cB * (1 + eta2) + l2 * l2 / 24 * std::pow(cB, 4) * (5 - 4 * t * t);
}

} // namespace

void ElipsoidFromAB(TElipsoid& E) {
    const double a2 = E.a * E.a, b2 = E.b * E.b;
    E.e2 = (a2 - b2) / a2;
    E.e_2 = (a2 - b2) / b2;
    E.f = (E.a - E.b) / E.a;
    // A sphere has no finite reciprocal flattening, so the field keeps its value instead of being
    // divided by zero.
    if (E.f != 0)
        E.frecip = E.a / (E.a - E.b);
    E.c = a2 / E.b;
    E.n = (E.a - E.b) / (E.a + E.b);
    // Coefficients kept from earlier axes no longer hold; the next use computes them again.
    E.ArcKOK = false;
}

void ElipsoidFromAF(TElipsoid& E) {
    E.b = (1 - 1 / E.frecip) * E.a;
    // The order matters: this call sets e2, which the arc coefficients need, and clears the flag
    // that would make their computation return at once.
    ElipsoidFromAB(E);
    ElipsoidArcK(E);
}

void ElipsoidArcK(TElipsoid& E) {
    if (E.ArcKOK)
        return;
    const double m = E.a * (1 - E.e2);
    for (int k = 0; k <= 5; ++k) {
        double s = 0;
        // The arc's integrand is expanded in powers of e2 up to the seventh, and the terms
        // belonging to the same multiple of the latitude are collected.
        for (int j = k; j <= 7; ++j)
            s += std::pow(E.e2, j) * DoubleFactRatio(j) * MinusOnePow(k) * Binom(2 * j, j - k) /
                 Pow2(2 * j - 1);
        // Integrating cos 2kB brings the divisor 2k, while the constant term is halved. On a
        // sphere e2 is 0, which leaves ArcK[0] equal to the radius and the other coefficients
        // zero.
        E.ArcK[k] = k == 0 ? m * s / 2 : m * s / (2 * k);
    }
    E.ArcKOK = true;
}

double MeridianArc(TElipsoid& E, double B) {
    ElipsoidArcK(E);
    double x = E.ArcK[0] * B;
    for (int k = 1; k <= 5; ++k)
        x += E.ArcK[k] * std::sin(2 * k * B);
    return x;
}

double MeridianArcDiff(TElipsoid& E, double B1, double B2) {
    // Positive when B1 lies north of B2.
    return MeridianArc(E, B1) - MeridianArc(E, B2);
}

void InitElipsoidy(TElipsoid* list) {
    struct Def {
        const char* name;
        double a, frecip, b;
    };
    static constexpr Def defs[ElipsoidCount] = {
        {"Koule (R=6378000)", 6378000, 0, 6378000},
        {"AIRY", 6377563.396, 299.3249646, 0},
        {"ANSA1969", 6378160, 298.25, 0},
        {"Bessel1841", 6377397.15508, 299.152812853, 0},
        {"Clarke1866", 6378206.4, 294.9786982, 0},
        {"Clarke1880", 6378249.145, 293.465, 0},
        {"Everest", 6377276.34518, 300.8017, 0},
        {"WGS1972", 6378135.005, 0, 6356750.5},
        {"WGS1984", 6378137, 298.257223563, 0},
        {"GRS1980", 6378137, 298.257222101, 0},
        {"Hayford", 6378388, 297, 0},
        {"Krasovsky", 6378245, 298.3, 0},
        {"IAG1967 (Lucern)", 6378160, 298.247167, 0},
        {"Modified AIRY", 6377340.189, 299.3249646, 0},
        {"Modified Everest", 6377304.063, 300.8017, 0},
        {"Muj elipsoid", 6378137, 298.257223563, 0},
    };
    // The list must have room for ElipsoidCount entries. A positive reciprocal flattening gives b;
    // the rows with 0 there (the sphere and WGS1972) state b themselves, and their arc
    // coefficients wait for the first use.
    for (int i = 0; i < ElipsoidCount; ++i) {
        TElipsoid& e = list[i];
        e = TElipsoid{};
        e.Nazev = defs[i].name;
        e.a = defs[i].a;
        e.frecip = defs[i].frecip;
        e.b = defs[i].b;
        if (e.frecip > 0)
            ElipsoidFromAF(e);
        else if (e.a > 0)
            ElipsoidFromAB(e);
    }
}

TElipsoid* Elipsoidy() {
    // One list is shared by all callers and can be modified through the pointer. Whoever changes
    // an entry's axes has to derive its other values again.
    static std::array<TElipsoid, ElipsoidCount> list = [] {
        std::array<TElipsoid, ElipsoidCount> l;
        InitElipsoidy(l.data());
        return l;
    }();
    return list.data();
}

TKrovakConst InitKrovakConst() {
    TKrovakConst k{};
    k.B0 = DmsRad(49, 30, 0);
    k.U0 = DmsRad(49, 27, 35.84625);
    k.L0 = DmsRad(24, 50, 0);
    k.alfa = 1.0005974983;
    k.alfak = DmsRad(30, 17, 17.30311);
    k.S0 = DmsRad(78, 30, 0);
    // The sine and the tangent below are taken from S0, which therefore has to be set first.
    k.n = std::sin(k.S0);
    k.t0 = std::tan(k.S0 / 2 + ElPi / 4);
    k.ro0 = 1298039.0046;
    k.R = 6380703.6105;
    k.RadaU = {9985.8597949, 2.4028753, -0.0116582, -0.0025156, -0.0000011};
    k.RadaB = {10014.1602279, -2.4130973, 0.0128873, 0.0025186, -0.0000025};
    return k;
}

const TKrovakConst& KrovakConst() {
    static const TKrovakConst k = InitKrovakConst();
    return k;
}

void OnFi(TElipsoid& E, TOnFi& P) {
    ElipsoidArcK(E);
    const double B = P.Fi, sB = std::sin(B), cB = std::cos(B);
    if (cB == 0) {
        P.Beta = B;
        P.Psi = B;
    } else {
        P.Beta = std::atan((1 - E.e2) * std::tan(B));
        P.Psi = std::atan(std::sqrt(1 - E.e2) * std::tan(B));
    }
    P.W = std::sqrt(1 - E.e2 * sB * sB);
    P.V = std::sqrt(1 + E.e_2 * cB * cB);
    // M and N come from V and W by different formulas but agree at the pole, where both equal c.
    // On the equator N is a.
    P.M = E.c / (P.V * P.V * P.V);
    P.N = E.a / P.W;
    P.Rm = std::sqrt(P.M * P.N);
    P.RR = P.N * cB;
    // The radius of the sphere with the ellipsoid's volume.
    P.RG = std::cbrt(E.a * E.a * E.b);
}

double RadiusAzimut(const TElipsoid& E, const TOnFi& P, double A) {
    // Euler's formula for the section in azimuth A: A = 0 gives the meridian radius M, a right
    // angle gives N. P must have gone through OnFi for the same ellipsoid.
    const double cB = std::cos(P.Fi), cA = std::cos(A);
    return P.N / (1 + E.e_2 * cB * cB * cA * cA);
}

namespace {

// Σ c[k] wᵏ⁺¹.
double KrovakRada(const std::array<double, 5>& c, double w) {
    double s = 0;
    // Horner's scheme from the last coefficient down. Every step ends with a multiplication by w,
    // so there is no constant term: coefficients 2 and 3 with w = 2 give (3 * 2 + 2) * 2 = 16.
    for (size_t i = c.size(); i-- > 0;)
        s = (s + c[i]) * w;
    return s;
}

} // namespace

void KrovakProj(bool Dir, T_JTSK& J, const TKrovakConst& k) {
    constexpr double SecToRad = ElPi / (3600 * 180);
    double U, D, S;
    if (!Dir) {
        // The factor 0.36 turns degrees into units of 10000 arc seconds, as the series expects:
        // one degree north of B0 is w = 0.36.
        const double w = (J.Fi - k.B0) * (180 / ElPi) * 0.36;
        U = J.U = k.U0 + KrovakRada(k.RadaU, w) * SecToRad;
        J.V = k.alfa * J.Lambda;
        // Counted westward, so it is positive for points west of L0.
        const double dV = k.alfa * (k.L0 - J.Lambda);
        S = J.u_ =
            std::asin(std::cos(k.alfak) * std::sin(U) + std::sin(k.alfak) * std::cos(U) * std::cos(dV));
        D = J.v_ = std::asin(std::cos(U) * std::sin(dV) / std::cos(S));
        // A power written through exp and log. At S = S0 the quotient is 1 and the radius is ro0.
        J.Radius = k.ro0 * std::exp(k.n * std::log(k.t0 / std::tan(S / 2 + ElPi / 4)));
        J.Epsilon = k.n * D;
        J.X = J.Radius * std::cos(J.Epsilon);
        J.Y = J.Radius * std::sin(J.Epsilon);
    } else {
        const double ro = std::hypot(J.X, J.Y);
        J.Radius = ro;
        // The apex of the cone has no direction, so the angle is set to 0 there.
        J.Epsilon = ro > 0 ? ArcTan2Pos(J.Y, J.X) : 0;
        D = J.v_ = J.Epsilon / k.n;
        // The forward steps undone in reverse: cone, oblique sphere, sphere, then the ellipsoid by
        // the second series.
        S = J.u_ = 2 * (std::atan(std::exp(std::log(k.ro0 / ro) / k.n) * k.t0) - ElPi / 4);
        U = J.U = std::asin(std::cos(k.alfak) * std::sin(S) - std::sin(k.alfak) * std::cos(S) * std::cos(D));
        const double dV = std::asin(std::cos(S) * std::sin(D) / std::cos(U));
        J.Lambda = k.L0 - dV / k.alfa;
        J.V = k.alfa * J.Lambda;
        const double w = (U - k.U0) * 0.36 * (180 / ElPi);
        J.Fi = k.B0 + KrovakRada(k.RadaB, w) * SecToRad;
    }
    // Either branch leaves S, D, U and the polar coordinates set, so scale and convergence need
    // only one formula each.
    J.m = std::sin(k.S0) * J.Radius / (std::cos(S) * k.R);
    J.C = J.Epsilon - std::asin(std::sin(k.alfak) * std::sin(D) / std::cos(U));
}

void GaussKrugerProj(bool Dir, T_JTSK& J, TElipsoid& E) {
    if (!Dir) {
        const double B = J.Fi, l = J.Lambda;
        TOnFi p;
        p.Fi = B;
        OnFi(E, p);
        const double sB = std::sin(B), cB = std::cos(B), t = std::tan(B), t2 = t * t;
        const double h2 = E.e_2 * cB * cB, h4 = h2 * h2, h6 = h4 * h2, h8 = h4 * h4;
        const double l2 = l * l, l4 = l2 * l2, l6 = l4 * l2, l8 = l4 * l4;
        const double c3 = cB * cB * cB, c5 = c3 * cB * cB, c7 = c5 * cB * cB;
        J.X = MeridianArc(E, B) +
              p.N * sB *
                  (l2 * cB / 2 + l4 * c3 / 24 * (5 - t2 + 9 * h2 + 4 * h4) +
                   l6 * c5 / 720 *
                       (61 - 58 * t2 + t2 * t2 + 270 * h2 - 330 * t2 * h2 + 445 * h4 + 324 * h6 -
                        680 * t2 * h4 + 88 * h8 - 600 * t2 * h6 - 192 * t2 * h8) +
                   l8 * c7 / 40320 * (1385 - 3111 * t2 + 543 * t2 * t2 - t2 * t2 * t2));
        J.Y = p.N * (l * cB + l2 * l * c3 / 6 * (1 - t2 + h2) +
                     l4 * l * c5 / 120 *
                         (5 - 18 * t2 + t2 * t2 + 14 * h2 - 58 * t2 * h2 + 13 * h4 + 4 * h6 - 64 * t2 * h4 -
                          24 * t2 * h6) +
                     l6 * l * c7 / 5040 * (61 - 479 * t2 + 179 * t2 * t2 - t2 * t2 * t2));
    } else {
        const double x = J.X, y = J.Y;
        ElipsoidArcK(E);
        // Newton's method for the latitude whose meridian arc is x, starting from the sphere's
        // value x / a.
        double bf = x / E.a;
        for (int i = 0; i < 100; ++i) {
            // The derivative of the arc series by latitude, term by term.
            double d = E.ArcK[0];
            for (int k = 1; k <= 5; ++k)
                d += 2 * k * E.ArcK[k] * std::cos(2 * k * bf);
            const double next = bf - (MeridianArc(E, bf) - x) / d;
            const bool done = std::fabs(next - bf) < 1e-8;
            // Stored before the loop is left, so the last correction is applied even though it is
            // below the limit.
            bf = next;
            if (done)
                break;
        }
        TOnFi p;
        p.Fi = bf;
        OnFi(E, p);
        const double t = std::tan(bf), t2 = t * t, cB = std::cos(bf);
        const double h2 = E.e_2 * cB * cB;
        const double M = p.M, N = p.N, y2 = y * y;
        // Series in y around the latitude found above: on the central meridian y is 0, so Fi is bf
        // and Lambda is 0.
        J.Fi = bf - t * y2 / (2 * M * N) +
               t * y2 * y2 / (24 * M * N * N * N) * (5 + 3 * t2 + h2 - 9 * t2 * h2) -
               t * y2 * y2 * y2 / (720 * M * std::pow(N, 5)) * (61 + 90 * t2 + 45 * t2 * t2);
        J.Lambda =
            y / (N * cB) - y2 * y / (6 * N * N * N * cB) * (1 + 2 * t2 + h2) +
            y2 * y2 * y / (120 * std::pow(N, 5) * cB) * (5 + 28 * t2 + 24 * t2 * t2 + 6 * h2 + 8 * t2 * h2);
    }
    GaussCM(J, E);
}

} // namespace tarvo
