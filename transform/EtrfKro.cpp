/*
 * Converts points between ETRF latitude, longitude and height and the Krovak plane, with S-JTSK/05
 * as the intermediate step. Forward, a point goes through geocentric coordinates, a
 * seven-parameter shift, the Bessel ellipsoid and the corrected conic projection, after which a
 * table of shifts leads to S-JTSK; the inverse takes these steps backwards. Heights change by the
 * quasigeoid's height. The inner steps report a point outside a table by returning false with a
 * reason, which the public wrappers turn into an exception or answer with a transformer that has
 * no tables. One instance is shared and created on demand.
 */
#include "transform/EtrfKro.h"

#include "foundation/DContexts.h" // RegisterStateReset
#include "platform/Format.h"
#include "transform/Elipsoid.h"
#include "transform/Geocentr.h"

#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double EtPi = std::numbers::pi;
// Added to both coordinates in S-JTSK/05, so a coordinate's size tells the two planes apart.
constexpr double Offset05 = 5000000;

// About 0.00001 arc second, or 0.3 mm on the ground.
constexpr double LatStep = 4.8e-11; // radians of latitude at which the geodetic iteration ends
constexpr TEllipsoidAE GRS80{6378137, 0.006694380022901};
constexpr TEllipsoidAE Bessel{6377397.155, 0.00667437223062};

// P1..P7: translations (m), scale (ppm), rotations (″); each direction its own published set.
constexpr double HelmertToBessel[7] = {-572.203,   -85.328,    -461.934,  -3.5393,
                                       5.24832714, 1.52900087, 4.97311727};
// Not the exact opposite of the set above (572.213 against -572.203), so a sign change cannot
// replace either of them.
constexpr double HelmertToEtrf[7] = {572.213, 85.334, 461.94, 3.5378, -5.24836073, -1.52899176, -4.97316164};

// The first element is a filler that is not read; it lets the indexes run from 1 as in the
// formulas below.
constexpr double A[11] = {0,
                          0.02946529277,
                          0.02515965696,
                          1.193845912e-07,
                          -4.668270147e-07,
                          9.233980362e-12,
                          1.523735715e-12,
                          1.696780024e-18,
                          4.408314235e-18,
                          -8.331083518e-24,
                          -3.689471323e-24};

double ToRad(double deg) {
    return deg * EtPi / 180;
}

} // namespace

TEtrfKro2000::TEtrfKro2000() {
    SetGridHeader();
    InitKrovak();
}

TEtrfKro2000::TEtrfKro2000(uint32_t Verze) : TEtrfKro2000(Verze, EtrfKroDefaultFiles()) {}

TEtrfKro2000::TEtrfKro2000(uint32_t Verze, const TEtrfKroFiles& files)
    : FFolders(files.Folders), FCacheDir(files.CacheDir) {
    SetGridHeader();
    LoadTables(Verze, files);
    InitKrovak();
}

TEtrfKro2000::~TEtrfKro2000() = default;

void TEtrfKro2000::SetGridHeader() {
    FP_O = {};
    FP_O.dy0 = 424000;
    FP_O.dyn = 920000;
    FP_O.dx0 = 920000;
    FP_O.dxn = 1236000;
    FP_O.dkrokY = FP_O.dkrokX = 2000;
    // Both end nodes count: 496000 / 2000 + 1 gives 249 nodes in Y, and 316000 / 2000 + 1 gives
    // 159 in X.
    FP_O.ny = static_cast<int32_t>(std::lround((FP_O.dyn - FP_O.dy0) / FP_O.dkrokY)) + 1;
    FP_O.nx = static_cast<int32_t>(std::lround((FP_O.dxn - FP_O.dx0) / FP_O.dkrokX)) + 1;
}

void TEtrfKro2000::InitKrovak() {
    const double phi0 = 0.8639379797371931;
    de = std::sqrt(Bessel.e2);
    dalf = std::sqrt(1 + Bessel.e2 * std::pow(std::cos(phi0), 4) / (1 - Bessel.e2));
    da1 = EtPi / 2 - 1.042168563804743;
    const double U0 = std::asin(std::sin(phi0) / dalf);
    const double esin = de * std::sin(phi0);
    d45 = EtPi / 4;
    // Chosen so that the latitude phi0 on the ellipsoid maps exactly to U0 on the sphere; the
    // forward formula then cancels to tan(U0/2 + 45°).
    dk = std::tan(U0 / 2 + d45) / std::pow(std::tan(phi0 / 2 + d45), dalf) *
         std::pow((1 + esin) / (1 - esin), dalf * de / 2);
    // The geometric mean of the two principal radii of curvature at phi0.
    const double R = Bessel.a * std::sqrt(1 - Bessel.e2) / (1 - Bessel.e2 * std::sin(phi0) * std::sin(phi0));
    ds0 = 1.3700834628155487;
    dn = std::sin(ds0);
    dro0 = 0.9999 * R / std::tan(ds0);
}

void TEtrfKro2000::KrovakModCorr(double X, double Y, double& dX, double& dY) {
    // Takes coordinates without the offset and reduces them to a central point, which keeps the
    // fourth powers moderate. At that point the corrections are just A[1] and A[2], about 3 cm
    // each.
    const double xr = X - 1089000, yr = Y - 654000;
    const double x2 = xr * xr, y2 = yr * yr;
    dX = A[1] + A[3] * xr - A[4] * yr + A[5] * (x2 - y2) - 2 * A[6] * xr * yr + A[7] * xr * (x2 - 3 * y2) -
         A[8] * yr * (3 * x2 - y2) + 4 * A[9] * xr * yr * (x2 - y2) +
         A[10] * (x2 * x2 + y2 * y2 - 6 * x2 * y2);
    dY = A[2] + A[3] * yr + A[4] * xr + 2 * A[5] * xr * yr + A[6] * (x2 - y2) + A[7] * yr * (3 * x2 - y2) +
         A[8] * xr * (x2 - 3 * y2) + A[9] * (x2 * x2 + y2 * y2 - 6 * x2 * y2) -
         4 * A[10] * xr * yr * (x2 - y2);
}

void TEtrfKro2000::KrovakPlain(bool forward, double& B, double& L, double& Y, double& X) const {
    // The direction decides which pair of references is read and which is written; angles are in
    // radians.
    const double tS0 = std::tan(ds0 / 2 + d45);
    if (forward) {
        const double esB = de * std::sin(B);
        const double U = 2 * std::atan(dk * std::pow(std::tan(B / 2 + d45), dalf) /
                                       std::pow((1 + esB) / (1 - esB), dalf * de / 2)) -
                         EtPi / 2;
        // Longitude is counted here from a meridian 17°40' west of Greenwich: 42°30' less 17°40'
        // is 24°50', the value the inverse uses directly.
        const double V = dalf * (ToRad(42.5) - (L + ToRad(17 + 40.0 / 60)));
        // S itself is not needed: cos S and tan(S/2 + 45°) follow from sin S.
        const double sS = std::cos(da1) * std::sin(U) + std::sin(da1) * std::cos(U) * std::cos(V);
        const double cS = std::sqrt(1 - sS * sS);
        const double D = std::asin(std::cos(U) * std::sin(V) / cS);
        const double eps = dn * D;
        // The quotient cS / (1 + sS) is the reciprocal of tan(S/2 + 45°), so at S = ds0 the
        // bracket is 1 and the radius is dro0.
        const double ro = dro0 * std::pow(tS0 * cS / (1 + sS), dn);
        Y = ro * std::sin(eps);
        X = ro * std::cos(eps);
        return;
    }
    const double ro = std::hypot(X, Y);
    const double eps = std::atan2(Y, X);
    const double D = eps / std::sin(ds0);
    const double S = 2 * std::atan(std::pow(dro0 / ro, 1 / dn) * tS0) - EtPi / 2;
    const double U = std::asin(std::cos(da1) * std::sin(S) - std::sin(da1) * std::cos(S) * std::cos(D));
    const double dV = std::asin(std::cos(S) * std::sin(D) / std::cos(U));
    L = ToRad(24 + 50.0 / 60) - dV / dalf;
    // The part of the equation that does not depend on B. The latitude stands on both sides of
    // what remains, so it is found by repeated substitution starting from the sphere's latitude.
    const double t = std::pow(std::tan(U / 2 + d45) / dk, 1 / dalf);
    B = U;
    for (int i = 0; i < 50; ++i) {
        const double esB = de * std::sin(B);
        const double next = 2 * std::atan(t * std::pow((1 + esB) / (1 - esB), de / 2)) - EtPi / 2;
        // Compared before B is overwritten; the newer value is kept in either case.
        const bool done = std::fabs(next - B) < 4.852842406854543e-11;
        B = next;
        if (done)
            break;
    }
}

void TEtrfKro2000::KrovakMod(bool forward, double& B, double& L, double& Y, double& X) const {
    double dX, dY;
    if (forward) {
        KrovakPlain(true, B, L, Y, X);
        KrovakModCorr(X, Y, dX, dY);
        Y = Y - dY + Offset05;
        X = X - dX + Offset05;
        return;
    }
    // The corrections are read at the already corrected position. The two places are centimetres
    // apart and the linear coefficients are below 5e-7, so this changes the result by only about
    // 1e-8 m. Working on copies leaves the caller's Y and X alone.
    double y = Y - Offset05, x = X - Offset05;
    KrovakModCorr(x, y, dX, dY);
    y += dY;
    x += dX;
    KrovakPlain(false, B, L, y, x);
}

namespace {

// Gauss forward over six nodes is linear in the six values: their weights at arg, found once for every
// table read over the same nodes.
void Weights6(const double x[6], double arg, double w[6]) {
    // Finds the interval with x[k] <= arg < x[k + 1] among ascending nodes. An argument equal to
    // the last node counts as outside.
    int i = -1;
    for (int k = 0; k < 5; ++k)
        if (x[k] <= arg && arg < x[k + 1]) {
            i = k;
            break;
        }
    if (i < 0)
        throw ETransfError("Chyba v interpolaci: Argument mimo tabulku!");
    const double u = (arg - x[i]) / (x[i + 1] - x[i]);
    // Term k adds coef[k] times the k-th forward difference at node i + shift[k], which is the sum over t
    // of Row[k][t] y[m + t]; the series stops at the first difference the six nodes do not define.
    const double coef[6] = {1,
                            u,
                            u * (u - 1) / 2,
                            (u + 1) * u * (u - 1) / 6,
                            (u + 1) * u * (u - 1) * (u - 2) / 24,
                            (u + 2) * (u + 1) * u * (u - 1) * (u - 2) / 120};
    static constexpr int Shift[6] = {0, 0, -1, -1, -2, -2};
    static constexpr double Row[6][6] = {
        {1}, {-1, 1}, {1, -2, 1}, {-1, 3, -3, 1}, {1, -4, 6, -4, 1}, {-1, 5, -10, 10, -5, 1}};
    for (int k = 0; k < 6; ++k)
        w[k] = 0;
    // The zeroth term. The coefficients of the later differences in each row sum to zero, so the
    // weights keep adding up to 1 and a constant table gives back its constant. With u = 0 the
    // other terms vanish and the node's own value is returned.
    w[i] = 1;
    for (int k = 1; k < 6; ++k) {
        const int m = i + Shift[k];
        // With arg in the second interval (i = 1) the fourth difference would begin at node -1, so
        // the series ends at the third; with i = 2 all five differences fit.
        if (m < 0 || m > 5 - k)
            break;
        for (int t = 0; t <= k; ++t)
            w[m + t] += coef[k] * Row[k][t];
    }
}

// The six-by-six read with the weights of both directions: value(ra, cb) is the node of row a, column b.
template <class F> double Weighted6x6(const double wa[6], const double wb[6], F&& value) {
    double r = 0;
    // Interpolates down each of the six columns first, then across the six results.
    for (int c = 0; c < 6; ++c) {
        double v = 0;
        for (int k = 0; k < 6; ++k)
            v += wa[k] * value(k, c);
        r += wb[c] * v;
    }
    return r;
}

} // namespace

double TEtrfKro2000::Interpol6(const double x[6], const double y[6], double arg) {
    double w[6];
    Weights6(x, arg, w);
    double r = 0;
    for (int k = 0; k < 6; ++k)
        r += w[k] * y[k];
    return r;
}

bool TEtrfKro2000::GridAt(double& Y, double& X, TRefusal& why) const {
    // Both coordinates above the offset mean a point in S-JTSK/05 that is to lose its offset and
    // shift; otherwise the conversion goes the other way. After a refusal Y and X may already lack
    // the offset, so they must not be used further.
    const bool remove = Y > Offset05 && X > Offset05;
    if (remove) {
        Y -= Offset05;
        X -= Offset05;
    }
    double dY = 0, dX = 0;
    const TTable_yx_Dsc& g = FP_O;
    // Without a table, or beyond its rectangle, the shift stays zero and only the offset changes.
    if (JeXY && g.dy0 <= Y && Y <= g.dyn && g.dx0 <= X && X <= g.dxn) {
        // The nearest node, ties to even; its window of six nodes must lie in the table.
        const double fi = std::nearbyint((Y - g.dy0) / g.dkrokY), fj = std::nearbyint((X - g.dx0) / g.dkrokX);
        // Two nodes before and three after the nearest are needed, so points close to the
        // rectangle's edge are refused: Y = 426900 rounds to node 1 and fails, while 427100 rounds
        // to node 2 and passes.
        if (!(fi >= 2 && fj >= 2 && fi + 3 < g.ny && fj + 3 < g.nx)) {
            why = {false, Y, X};
            return false;
        }
        const long i0 = long(fi), j0 = long(fj);
        double ya[6], xa[6], wa[6], wb[6];
        for (int k = 0; k < 6; ++k) {
            ya[k] = g.dy0 + double(i0 - 2 + k) * g.dkrokY;
            xa[k] = g.dx0 + double(j0 - 2 + k) * g.dkrokX;
        }
        Weights6(ya, Y, wa);
        Weights6(xa, X, wb);
        // Index of the window's first node. Values along Y lie next to each other, ny of them for
        // each X: nodes i0 = 10 and j0 = 5 give 3 * 249 + 8 = 755.
        const size_t at = size_t(j0 - 2) * size_t(g.ny) + size_t(i0 - 2);
        const auto node = [&](const std::vector<double>& t) {
            return [&t, at, ny = size_t(g.ny)](int r, int c) { return t[at + size_t(c) * ny + size_t(r)]; };
        };
        dY = Weighted6x6(wa, wb, node(Fdyta));
        dX = Weighted6x6(wa, wb, node(Fdxta));
        // A missing node (NaN) carries into the sum whatever its weight.
        if (std::isnan(dY) || std::isnan(dX)) {
            why = {false, Y, X};
            return false;
        }
    }
    // The shift is looked up at the starting position in either direction, so a round trip closes
    // only as far as the shift is equal at both places.
    if (remove) {
        Y -= dY;
        X -= dX;
    } else {
        Y += dY + Offset05;
        X += dX + Offset05;
    }
    return true;
}

void TEtrfKro2000::GridCorrection(double& Y, double& X) const {
    TRefusal why;
    if (!GridAt(Y, X, why))
        Refuse(why);
}

bool TEtrfKro2000::GeoidAt(double B, double L, double& N, TRefusal& why) const {
    N = 0;
    // Without the model N is 0 and the point is accepted, so heights pass through unchanged.
    if (!JeHG)
        return true;
    const TCR_Geoid_Dsc& g = FG_O;
    const double b = B * 180 / EtPi, l = L * 180 / EtPi;
    // Truncation picks the node at or below the point, which puts the point between the third and
    // fourth nodes of the window, where the interpolation can use all its differences.
    const double fc = std::trunc((l - g.al1) / g.dkrokL), fr = std::trunc((b - g.af1) / g.dkrokF);
    // Filled in advance for both refusals below, in degrees because the message prints degrees.
    why = {true, b, l};
    if (!(fc >= 2 && fr >= 2 && fc + 3 < g.nlam && fr + 3 < g.nfi))
        return false;
    const long c0 = long(fc), r0 = long(fr);
    double la[6], fa[6], wl[6], wf[6];
    for (int k = 0; k < 6; ++k) {
        la[k] = g.al1 + double(c0 - 2 + k) * g.dkrokL;
        fa[k] = g.af1 + double(r0 - 2 + k) * g.dkrokF;
    }
    Weights6(la, l, wl);
    Weights6(fa, b, wf);
    // Rows of constant latitude follow one another, each with nlam values.
    const size_t at = size_t(r0 - 2) * size_t(g.nlam) + size_t(c0 - 2);
    N = Weighted6x6(wl, wf, [&](int c, int r) { return Fhg[at + size_t(r) * size_t(g.nlam) + size_t(c)]; });
    // A missing node (NaN) carries into the sum whatever its weight.
    return !std::isnan(N);
}

double TEtrfKro2000::GeoidN(double B, double L) const {
    double N;
    TRefusal why;
    if (!GeoidAt(B, L, N, why))
        Refuse(why);
    return N;
}

void TEtrfKro2000::Refuse(const TRefusal& why) {
    if (why.Geoid)
        throw ETransfError(
            platform::Format("Bod B=%0.6f L=%0.6f leží mimo model kvazigeoidu CR-2005", {why.A, why.B}));
    throw ETransfError(platform::Format("Bod Y=%0.2f X=%0.2f leží mimo tabulku oprav S-JTSK/05", {why.A, why.B}));
}

bool TEtrfKro2000::Chain05(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                           bool Radiany, TRefusal& why) const {
    if (!Radiany) {
        aBP = ToRad(aBP);
        aLP = ToRad(aLP);
    }
    // The quasigeoid window first: a point beyond it costs nothing more.
    double B, L, h, N;
    if (!GeoidAt(aBP, aLP, N, why))
        return false;
    const TDPoint3D bes = Helmert7(HelmertToBessel, BLHToXYZ(GRS80, aBP, aLP, aHP));
    XYZToBLH(Bessel, bes, B, L, h, LatStep);
    KrovakMod(true, B, L, aY, aX);
    // The height h on the Bessel ellipsoid is not used. The result comes straight from the input
    // height: 300 m with N = 44.5 m gives 255.5 m.
    aZ = aHP - N;
    return true;
}

void TEtrfKro2000::ETRF_Krov05(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                               bool Radiany) {
    TRefusal why;
    if (!Chain05(aBP, aLP, aHP, aY, aX, aZ, Radiany, why))
        Refuse(why);
}

bool TEtrfKro2000::ETRF_KrovOk(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                               bool Radiany, TRefusal& why) {
    // The order is essential: the table step corrects the coordinates that the first step has just
    // written, and it is skipped when that step refuses.
    return Chain05(aBP, aLP, aHP, aY, aX, aZ, Radiany, why) && GridAt(aY, aX, why);
}

void TEtrfKro2000::ETRF_Krov(double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                             bool Radiany) {
    TRefusal why;
    if (!ETRF_KrovOk(aBP, aLP, aHP, aY, aX, aZ, Radiany, why))
        Refuse(why);
}

bool TEtrfKro2000::Krov_ETRFOk(double& aB, double& aL, double& aH, double aY, double aX, double aZ,
                               bool Radiany, TRefusal& why) {
    double Y = aY, X = aX;
    // Only a point with both coordinates below the offset is taken through the table; one given in
    // S-JTSK/05 goes straight to the projection.
    if (Y < Offset05 && X < Offset05 && !GridAt(Y, X, why))
        return false;
    double B, L, N;
    KrovakMod(false, B, L, Y, X);
    // This N, read at the Bessel position, serves only the height that enters the datum change.
    // The final height uses N read again at the ETRF position.
    if (!GeoidAt(B, L, N, why))
        return false;
    const TDPoint3D etrf = Helmert7(HelmertToEtrf, BLHToXYZ(Bessel, B, L, aZ + N));
    double h;
    XYZToBLH(GRS80, etrf, aB, aL, h, LatStep);
    if (!GeoidAt(aB, aL, N, why))
        return false;
    aH = aZ + N;
    // Done last, because the second quasigeoid lookup needs radians.
    if (!Radiany) {
        aB = aB * 180 / EtPi;
        aL = aL * 180 / EtPi;
    }
    return true;
}

void TEtrfKro2000::Krov_ETRF(double& aB, double& aL, double& aH, double aY, double aX, double aZ,
                             bool Radiany) {
    TRefusal why;
    if (!Krov_ETRFOk(aB, aL, aH, aY, aX, aZ, Radiany, why))
        Refuse(why);
}

void TEtrfKro2000::EtrfToUTM6(double Brad, double Lrad, double& X, double& Y) const {
    T_JTSK j;
    j.Fi = Brad;
    // Pi / 12 is 15 degrees, the central meridian of UTM zone 33. A point on it gets Y = 500000.
    j.Lambda = Lrad - EtPi / 12;
    GaussKrugerProj(false, j, Elipsoidy()[ElipsoidWGS1984]);
    X = 0.9996 * j.X;
    Y = 0.9996 * j.Y + 500000;
}

double TEtrfKro2000::DRAD(int32_t S, int32_t M, double V) {
    // The parts are converted to double before their absolute value is taken, so the lowest 32-bit
    // integer does not overflow.
    const double seconds = (std::abs(double(S)) * 60 + std::abs(double(M))) * 60 + std::fabs(V);
    const double r = seconds / 206264.806247;
    // One negative part makes the whole angle negative, which allows angles below one degree: 0,
    // -30, 0 is minus half a degree.
    return S < 0 || M < 0 || !(V >= 0) ? -r : r;
}

void TEtrfKro2000::DSAPB(int32_t N, double U, int32_t& H, int32_t& M, double& S) {
    H = M = 0;
    S = 0;
    if (U == 0)
        return;
    S = std::fabs(U) * 206264.80624709;
    // Values of N below 4 give time units, with 15 arc seconds to a second of time; the others
    // give degrees.
    if (N < 4)
        S /= 15;
    // With 3 or 6 everything stays in seconds, with 2 or 5 minutes are split off, otherwise hours
    // or degrees too. One radian with N = 4 gives 3437 whole minutes, then H = 57, M = 17 and S
    // about 44.81.
    if (N != 3 && N != 6) {
        M = static_cast<int32_t>(std::trunc(S / 60));
        S -= 60.0 * M;
        if (N != 2 && N != 5) {
            H = M / 60;
            M -= 60 * H;
        }
    }
    // Only the first part that is not zero carries the sign: minus 20 minutes 15 seconds becomes
    // 0, -20, 15, which DRAD reads back correctly.
    if (U < 0) {
        if (H != 0)
            H = -H;
        else if (M != 0)
            M = -M;
        else
            S = -S;
    }
}

namespace {

// The transformer without tables: it keeps no state between calls, so one serves every fallback.
TEtrfKro2000& PlainEtrfKro() {
    static TEtrfKro2000 plain;
    return plain;
}

} // namespace

bool ETRF_KrovShown(TEtrfKro2000& k, double aBP, double aLP, double aHP, double& aY, double& aX, double& aZ,
                    bool Radiany) {
    TEtrfKro2000::TRefusal why;
    if (k.ETRF_KrovOk(aBP, aLP, aHP, aY, aX, aZ, Radiany, why))
        return true;
    // Computes everything again from the inputs, replacing what the refused attempt may have
    // written. The false result tells the caller that the table shift and the quasigeoid were left
    // out, so aZ equals aHP.
    PlainEtrfKro().ETRF_Krov(aBP, aLP, aHP, aY, aX, aZ, Radiany);
    return false;
}

std::vector<std::string> EtrfKroChybi(const TEtrfKro2000& k) {
    // Stays empty when both tables are loaded.
    std::vector<std::string> r;
    if (!k.JeXY)
        r.push_back(std::string("Chybí tabulka oprav S-JTSK/05 → S-JTSK (") + GridTiffName + ")");
    if (!k.JeHG)
        r.push_back(std::string("Chybí model kvazigeoidu CR-2005 (") + GeoidTiffName + ")");
    return r;
}

bool Krov_ETRFShown(TEtrfKro2000& k, double& aB, double& aL, double& aH, double aY, double aX, double aZ,
                    bool Radiany) {
    TEtrfKro2000::TRefusal why;
    if (k.Krov_ETRFOk(aB, aL, aH, aY, aX, aZ, Radiany, why))
        return true;
    // The refused attempt may already have changed aB and aL; the plane coordinates were passed by
    // value and are intact for this second run.
    PlainEtrfKro().Krov_ETRF(aB, aL, aH, aY, aX, aZ, Radiany);
    return false;
}

TEtrfKroContext& EtrfKroCtx() {
    // The comma expression registers the reset once, on the first call. The callback reaches the
    // context through this same function, so it must not run before the initialisation has
    // finished.
    static TEtrfKroContext context = (RegisterStateReset([] { EtrfKroCtx().Reset(); }), TEtrfKroContext{});
    return context;
}

void SetEtrfKroFactory(TEtrfKroFactory Factory) {
    TEtrfKroContext& c = EtrfKroCtx();
    // Dropping the old instance makes the next EtrfKroGlob call use the new factory. Pointers
    // obtained earlier must not be used after this.
    c.Shared.reset();
    c.Factory = std::move(Factory);
}

TEtrfKro2000* EtrfKroShared() {
    // Creates nothing: null until EtrfKroGlob has made the instance.
    return EtrfKroCtx().Shared.get();
}

TEtrfKro2000* EtrfKroGlob() {
    TEtrfKroContext& c = EtrfKroCtx();
    // Without a factory the result is null. If the factory throws, nothing is stored and the next
    // call tries again.
    if (!c.Shared && c.Factory)
        c.Shared = c.Factory(1);
    return c.Shared.get();
}

std::unique_ptr<TEtrfKro2000> NewEtrfKro2000(uint32_t Verze) {
    return std::make_unique<TEtrfKro2000>(Verze);
}

} // namespace tarvo
