// Reference ellipsoids with their derived quantities and meridian-arc series, the radii of curvature at a
// latitude, and the Krovak (classic series) and Gauss-Krüger projections both ways.
#pragma once

#include <array>
#include <numbers>
#include <string>

namespace tarvo {

// Degrees, minutes and seconds in radians.
constexpr double DmsRad(double d, double m = 0, double s = 0) {
    return (d + m / 60 + s / 3600) * std::numbers::pi / 180;
}

struct TElipsoid {
    std::string Nazev; // at most 23 characters
    double frecip = 0; // 1/f, 0 for a sphere
    double a = 0, b = 0;
    double e2 = 0;  // (a² − b²)/a²
    double e_2 = 0; // (a² − b²)/b²
    double c = 0;   // a²/b
    double f = 0, n = 0;
    std::array<double, 6> ArcK{}; // X(B) = ArcK[0]·B + Σ ArcK[k]·sin 2kB
    bool ArcKOK = false;
};

// Quantities at the latitude Fi.
struct TOnFi {
    double Fi = 0, Beta = 0, Psi = 0, W = 0, V = 0, M = 0, N = 0, Rm = 0, RR = 0, RG = 0;
};

// One point of a projection; angles in radians, lengths in metres.
struct T_JTSK {
    double Fi = 0, Lambda = 0, U = 0, V = 0, u_ = 0, v_ = 0, Radius = 0, Epsilon = 0, X = 0, Y = 0, C = 0,
           m = 0;
};

constexpr int ElipsoidCount = 16;
constexpr int ElipsoidWGS1984 = 8;

// The sixteen named ellipsoids, filled on first use; entry 15 is the user's own.
TElipsoid* Elipsoidy();
void InitElipsoidy(TElipsoid* list);

// The constants of the classic Krovak series: the Gaussian sphere's latitude series (RadaU, ΔU in arc
// seconds from w = 0.36·ΔB°) and its inverse (RadaB, ΔB in arc seconds from w = 0.36·ΔU°), the cone.
struct TKrovakConst {
    double B0, U0, L0, alfa, alfak, S0, n, t0, ro0, R;
    std::array<double, 5> RadaU, RadaB; // coefficients of w¹ … w⁵
};
const TKrovakConst& KrovakConst();
TKrovakConst InitKrovakConst();

void ElipsoidFromAF(TElipsoid& E);
void ElipsoidFromAB(TElipsoid& E);
void ElipsoidArcK(TElipsoid& E);
// The meridian arc from the equator to B.
double MeridianArc(TElipsoid& E, double B);
double MeridianArcDiff(TElipsoid& E, double B1, double B2);
void OnFi(TElipsoid& E, TOnFi& P);
double RadiusAzimut(const TElipsoid& E, const TOnFi& P, double A);
// Dir true: plane (X, Y) to Fi, Lambda (east of Greenwich); false: the reverse. Both fill C and m.
void KrovakProj(bool Dir, T_JTSK& J, const TKrovakConst& k = KrovakConst());
// At scale 1 without false easting; Lambda is the difference from the central meridian.
void GaussKrugerProj(bool Dir, T_JTSK& J, TElipsoid& E);

} // namespace tarvo
