#include "transform/S42ToJtsk.h"

#include "transform/Elipsoid.h" // DmsRad

#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double S42Pi = std::numbers::pi;
constexpr double RoDeg = 180 / S42Pi;

// Krassovsky
constexpr double KrA = 6378245, KrA2 = 40682009280025, KrB = 6356863.019;
constexpr double KrE2 = 0.0066934216, KrE_2 = 0.00673852541468;

// Krovak on Bessel, longitudes east of Ferro
constexpr double BesE = 0.0816968303;
constexpr double Alfa = 1.000597498372, AlfaInv = 1.0005974983, AlfaE2 = 0.0408728220115509;
constexpr double KrovK = 1.003419164;
constexpr double VK = 0.7422081354324842;
constexpr double ConeAxis = 1.042168563804743;
constexpr double AlfaK = DmsRad(30, 17, 17.30311);
constexpr double S0 = 1.3700834628155487;
constexpr double InvN = 1.0204865693310534;
constexpr double S0Half45 = 1.4704398948052226;
constexpr double Ro0 = 1298039.0046, RSphere = 6380703.6105;
constexpr double U0Deg = 49.45995729166667, B0Deg = 49.5;

constexpr double Ferro = DmsRad(17.6666666667);
constexpr double FerroFirstPass = DmsRad(17, 39, 59.7354);

double ASin(double x) {
    return std::atan(x / std::sqrt(1 - x * x));
}

double KrovakN() {
    static const double n = std::sin(S0);
    return n;
}

double MeridianArcKr(double B) {
    return 111134.861084 * B * RoDeg - 16036.480269 * std::sin(2 * B) + 16.828067 * std::sin(4 * B) -
           0.021975 * std::sin(6 * B) + 0.000031 * std::sin(8 * B);
}

void GausForward(double L0, double L, double B, int zonePrefix, double& x, double& y, double& m,
                 double& gama) {
    const double l = L - L0;
    const double sB = std::sin(B), cB = std::cos(B), t = std::tan(B), t2 = t * t;
    const double h2 = KrE_2 * cB * cB;
    const double N = KrA / std::sqrt(1 - KrE2 * sB * sB);
    const double l2 = l * l, l4 = l2 * l2;
    x = MeridianArcKr(B) + l2 / 2 * N * sB * cB +
        l4 / 24 * N * sB * std::pow(cB, 3) * (5 - t2 + 9 * h2 + 4 * h2 * h2);
    y = N * cB * l + l2 * l / 6 * N * std::pow(cB, 3) * (1 - t2 + h2) +
        l4 * l / 120 * N * std::pow(cB, 5) * (5 - 18 * t2 + t2 * t2 + 14 * h2 - 58 * t2 * h2);
    y = zonePrefix * 1000000.0 + y + 500000;
    m = 1 + l2 / 2 * cB * cB * (1 + h2) + l4 / 24 * std::pow(cB, 4) * (5 - 4 * t2);
    gama = l * sB + l2 * l / 3 * sB * cB * cB * (1 + 3 * h2 + 2 * h2 * h2) +
           l4 * l / 15 * sB * std::pow(cB, 4) * (2 - t2);
}

void GausInverse(int zone, double y, double x, double& B, double& L, double& m, double& gama) {
    const double L0 = zone * 6.0 - 3;
    const double dy = y - zone * 1000000.0 - 500000;
    const double B1 = x / 111134.861084;
    const double b1 = B1 / RoDeg;
    const double dX = 16036.480269 * std::sin(2 * b1) - 16.828067 * std::sin(4 * b1) +
                      0.021975 * std::sin(6 * b1) - 0.000031 * std::sin(8 * b1);
    const double t1 = std::tan(b1), h1 = KrE_2 * std::cos(b1) * std::cos(b1);
    const double N1 = KrA2 / (KrB * std::sqrt(1 + h1));
    const double Bf =
        B1 + (1 + h1) * RoDeg * dX / N1 - (1 + h1) * 3 * RoDeg * t1 * dX * dX * h1 / (2 * N1 * N1) -
        RoDeg * dX * dX * dX * h1 * (1 - t1 * t1 + 2 * h1 - 6 * t1 * t1 * h1) / (2 * N1 * N1 * N1);
    const double bf = Bf / RoDeg;
    const double tf = std::tan(bf), tf2 = tf * tf, cf = std::cos(bf), hf = KrE_2 * cf * cf;
    const double Nf = KrA2 / (KrB * std::sqrt(1 + hf));
    const double dy2 = dy * dy;
    const double Ldeg = L0 + RoDeg * dy / (Nf * cf) -
                        RoDeg * dy2 * dy * (1 + 2 * tf2 + hf) / (6 * std::pow(Nf, 3) * cf) +
                        RoDeg * dy2 * dy2 * dy * (5 + 28 * tf2 + 24 * tf2 * tf2 + 6 * hf + 8 * tf2 * hf) /
                            (120 * std::pow(Nf, 5) * cf);
    const double Bdeg = Bf - (1 + hf) * RoDeg * tf * dy2 / (2 * Nf * Nf) +
                        RoDeg * tf * dy2 * dy2 *
                            (5 + 3 * tf2 + 6 * hf - 6 * tf2 * hf - 3 * hf * hf - 9 * tf2 * hf * hf) /
                            (24 * std::pow(Nf, 4));
    B = Bdeg / RoDeg;
    L = Ldeg / RoDeg;
    const double l = L - L0 / RoDeg, l2 = l * l;
    const double sB = std::sin(B), cB = std::cos(B);
    m = 1 + (1 + hf) * cB * cB * l2 / 2 + (5 - 4 * tf2) * std::pow(cB, 4) * l2 * l2 / 24;
    gama = l * sB + l2 * l / 3 * sB * cB * cB * (1 + 3 * hf + 2 * hf * hf) +
           (2 - tf2) * sB * std::pow(cB, 4) * l2 * l2 * l / 15;
}

// (B, L) of S-42 to S-JTSK: the corrections at a first Krovak position, then Krovak of the corrected
// latitude and longitude.
void S42BLToJtsk(double B, double L, double firstFerro, double& X, double& Y, double& m, double& gama,
                 double& Bc, double& Lc) {
    double X0, Y0, m0, g0;
    BLToKrovak(B, L + firstFerro, X0, Y0, m0, g0);
    double dB, dL;
    S42JTSKCorr(Y0, X0, dB, dL);
    Bc = B - dB;
    Lc = L - dL + Ferro;
    BLToKrovak(Bc, Lc, X, Y, m, gama);
}

void JtskToS42BL(double Y, double X, double& B, double& L, double& m, double& gama, double& Bc, double& Lc) {
    KrovakToBL(Y, X, B, L, m, gama);
    double dB, dL;
    S42JTSKCorr(Y, X, dB, dL);
    Bc = B + dB;
    Lc = L - Ferro + dL;
}

} // namespace

TS42ToJtsk& S42ToJtskHook() {
    static TS42ToJtsk hook;
    return hook;
}

void BLToKrovak(double B, double L, double& X, double& Y, double& m, double& gama) {
    const double n = KrovakN();
    const double esB = BesE * std::sin(B);
    const double U = 2 * (std::atan(KrovK * std::pow(std::tan(B / 2 + S42Pi / 4), Alfa) *
                                    std::pow((1 - esB) / (1 + esB), AlfaE2)) -
                          S42Pi / 4);
    const double dV = VK - Alfa * L;
    const double S = ASin(std::sin(ConeAxis) * std::sin(U) + std::cos(ConeAxis) * std::cos(U) * std::cos(dV));
    const double D = ASin(std::cos(U) * std::sin(dV) / std::cos(S));
    const double ro = Ro0 * std::pow(std::tan(S0Half45), n) / std::pow(std::tan(S / 2 + S42Pi / 4), n);
    const double eps = n * D;
    X = ro * std::cos(eps);
    Y = ro * std::sin(eps);
    m = n * ro / (RSphere * std::cos(S));
    gama = -(eps - ASin(std::sin(AlfaK) * std::sin(D) / std::cos(U)));
}

void KrovakToBL(double Y, double X, double& B, double& L, double& m, double& gama) {
    const double n = KrovakN();
    const double ro = std::sqrt(X * X + Y * Y);
    const double eps = std::atan(Y / X);
    const double D = eps / n;
    const double S = 2 * std::atan(std::tan(S0Half45) * std::pow(Ro0 / ro, InvN)) - S42Pi / 2;
    const double U = ASin(std::cos(AlfaK) * std::sin(S) - std::sin(AlfaK) * std::cos(S) * std::cos(D));
    const double dV = ASin(std::cos(S) * std::sin(D) / std::cos(U));
    const double w = (U * RoDeg - U0Deg) * 0.36;
    const double Bdeg = (10014.16023 * w - 2.4130973 * w * w + 0.0128873 * std::pow(w, 3) +
                         0.0025186 * std::pow(w, 4) - 0.0000025 * std::pow(w, 5)) /
                            3600 +
                        B0Deg;
    B = Bdeg / RoDeg;
    L = (VK - dV) / AlfaInv;
    m = n * ro / (RSphere * std::cos(S));
    gama = -(eps - ASin(std::sin(AlfaK) * std::sin(D) / std::cos(U)));
}

void BLToGaus(int zone, double L, double B, double& x, double& y, double& m, double& gama) {
    double L0 = DmsRad(zone * 6.0 - 3);
    if (std::fabs(L - L0) >= S42Pi)
        L0 -= 2 * S42Pi;
    GausForward(L0, L, B, zone, x, y, m, gama);
}

void BLToGaus3(double L, double B, double& x, double& y, double& m, double& gama) {
    GausForward(DmsRad(15), L, B, 3, x, y, m, gama);
}

void GausToBL(double y, double x, int& zone, double& B, double& L, double& gama, double& m) {
    zone = ZoneOfY(y);
    GausInverse(zone, y, x, B, L, m, gama);
}

void GausToBL3(double y, double x, double& B, double& L, double& m, double& gama) {
    GausInverse(3, y, x, B, L, m, gama);
}

void GausZona(int zoneSystem, double Ldeg, int& zone, double& L0deg) {
    zone = 0;
    if (zoneSystem == 3) {
        for (int z = 1; z <= 8; ++z)
            if (Ldeg >= z * 3 - 1.5 && Ldeg < z * 3 + 1.5)
                zone = z;
        L0deg = zone * 3.0;
    } else {
        for (int z = 1; z <= 6; ++z)
            if (Ldeg >= (z - 1) * 6 && Ldeg < z * 6)
                zone = z;
        L0deg = zone * 6.0 - 3;
    }
}

int ZoneOfL(double L) {
    return static_cast<int>(std::trunc(L * RoDeg / 6)) + 1;
}

int ZoneOfY(double y) {
    return static_cast<int>(std::trunc(y / 1000000));
}

void S42JTSKCorr(double Y, double X, double& dB, double& dL) {
    const double x = X / 1000000, y = Y / 1000000;
    const double terms[10] = {1, x, y, x * x, x * y, y * y, x * x * x, x * x * y, x * y * y, y * y * y};
    static constexpr double cB[10] = {6.4581309976,     -25.2396636867, -6.31688387734, 25.3931214924,
                                      6.479497342,      2.8729496693,   -7.3246633461,  -2.42395424509,
                                      -1.1948940070888, -0.1977771878};
    static constexpr double cL[10] = {2.763002544688,  -21.17728368056, 9.7515238404,    20.98226652614,
                                      0.929265490037,  -1.52922105939,  -5.861019136333, -2.860928322308,
                                      0.8723432775432, 0.438453018241};
    dB = dL = 0;
    for (int i = 0; i < 10; ++i) {
        dB += cB[i] * terms[i];
        dL += cL[i] * terms[i];
    }
    dB = dB / 3600 / RoDeg;
    dL = dL / 3600 / RoDeg;
}

void S42ToJTSK(double y, double x, double& X, double& Y) {
    int zone;
    double B, L, m, g, Bc, Lc;
    GausToBL(y, x, zone, B, L, g, m);
    S42BLToJtsk(B, L, FerroFirstPass, X, Y, m, g, Bc, Lc);
}

void S42ToJTSK3(double y, double x, double& X, double& Y) {
    double B, L, m, g, Bc, Lc;
    GausToBL3(y, x, B, L, m, g);
    S42BLToJtsk(B, L, FerroFirstPass, X, Y, m, g, Bc, Lc);
}

void S42ToJTSKEx(double y, double x, TS42ToJtskEx& r) {
    GausToBL(y, x, r.zone, r.B, r.L, r.gama, r.m);
    S42BLToJtsk(r.B, r.L, Ferro, r.X, r.Y, r.mK, r.gamaK, r.Bc, r.Lc);
    r.LGreenwich = r.Lc - Ferro;
}

void JTSKToS42(double Y, double X, double& x, double& y) {
    double B, L, m, g, Bc, Lc;
    JtskToS42BL(Y, X, B, L, m, g, Bc, Lc);
    BLToGaus(ZoneOfL(Lc), Lc, Bc, x, y, m, g);
}

void JTSKToS42_3(double Y, double X, double& x, double& y) {
    double B, L, m, g, Bc, Lc;
    JtskToS42BL(Y, X, B, L, m, g, Bc, Lc);
    BLToGaus3(Lc, Bc, x, y, m, g);
}

void JTSKToS42Ex(double Y, double X, TJtskToS42Ex& r) {
    JtskToS42BL(Y, X, r.B, r.L, r.mK, r.gamaK, r.Bc, r.Lc);
    r.LUncorrected = r.L - Ferro;
    r.zone = ZoneOfL(r.Lc);
    BLToGaus(r.zone, r.Lc, r.Bc, r.x, r.y, r.m, r.gama);
}

void UTMToJTSK(double E, double N, double& X, double& Y, double& x, double& y) {
    x = N / 0.9996;
    y = (E - 500000) / 0.9996 + 3500000;
    S42ToJTSK3(y, x, X, Y);
}

void JTSKToUTM(double Y, double X, double& x, double& y, double& N, double& E) {
    JTSKToS42_3(Y, X, x, y);
    N = 0.9996 * x;
    E = 0.9996 * (y - 3500000) + 500000;
}

void JTSKToWGSApprox(double Y, double X, double& B, double& L) {
    const double j = Y - 703000, k = X - 1058000;
    const double terms[10] = {1, k, j, k * k, j * k, j * j, k * k * k, j * k * k, j * j * k, j * j * j};
    static constexpr double cB[10] = {
        50 + 0.1325132993e-2, -0.8916429099e-5, -0.1156917384e-5, -0.229875025e-13, 0.2087176527e-12,
        -0.8219794748e-12,    0.2191874854e-19, 0.5305545189e-20, 0.1760134043e-18, 0.6270628603e-20};
    static constexpr double cL[10] = {
        15 - 0.1019442857e-3, 0.1794902692e-5,  -0.1383338939e-4,  -0.3294257309e-12, 0.2506009659e-11,
        0.3291143794e-12,     0.4567560092e-19, -0.4843979237e-18, -0.1182561606e-18, 0.1641107774e-18};
    B = L = 0;
    for (int i = 0; i < 10; ++i) {
        B += cB[i] * terms[i];
        L += cL[i] * terms[i];
    }
    B /= RoDeg;
    L /= RoDeg;
}

} // namespace tarvo
