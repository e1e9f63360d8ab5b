#include "transform/RedDel.h"

#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "pointlists/SezXYZ0.h"          // TObsPolar

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tarvo {

namespace {

// The distortion in units of 1e-8 at the polar radius 1150000 + 10000 i m; the last entry repeats
// the one before it, so that interpolation up to 30.9 steps has a right neighbour.
constexpr std::array<int16_t, 32> Zkresleni{18038, 14306, 10851, 7670,  4761,  2121,  -253,  -2363,
                                            -4211, -5799, -7130, -8205, -9027, -9598, -9920, -9995,
                                            -9825, -9411, -8755, -7860, -6727, -5357, -3753, -1915,
                                            154,   2453,  4981,  7735,  10715, 13919, 17345, 17345};
constexpr double R0 = 1150000;
constexpr double Krok = 1e-4; // table steps per metre
constexpr double PosledniKrok = 30.9;
constexpr double Pi = std::numbers::pi;

// A reading of the observation in radians by the unit in the high half of TypU: gon, degree, else radians.
double Uhel(const TObsPolar& Obs, double v) {
    switch (Obs.TypU >> 4) {
    case 0:
        return v * RadZGonu;
    case 1:
        return v * RadZeStupne;
    default:
        return v;
    }
}

// The reduction through the ends' heights: the chord of the height difference on the sphere of radius rm.
double Tetiva(double D, double z, double rm, double& dH) {
    const double p = D * std::sin(z) / (2 * rm);
    dH = D * std::cos(z - p) / std::cos(p);
    const double s = std::sqrt(std::max(0.0, D * D - dH * dH));
    return 2 * rm * std::asin(s / (2 * rm));
}

} // namespace

double TRedDel::Redukce_Krovak(const TDPoint& P) {
    if (P.X == 0 || P.Y == 0)
        return 0;
    const double a = (std::hypot(P.X, P.Y) - R0) * Krok;
    if (!(a >= 0 && a <= PosledniKrok))
        return 0;
    const auto i = static_cast<size_t>(a);
    const double f = a - static_cast<double>(i);
    return (Zkresleni[i] + (Zkresleni[i + 1] - Zkresleni[i]) * f) * 1e-8;
}

double TRedDel::Redukce_Krovak1(const TDPoint& P) {
    const double c = (std::hypot(P.X, P.Y) - 1298039.005) * 1e-5;
    return (12282 * c * c - 315 * c * c * c) * 1e-8 - 1e-4;
}

void TRedDel::SetDtach(double Value) {
    if (Value == FDtach)
        return;
    FDtach = Value;
    Prepocet();
}

void TRedDel::SetDrefl(double Value) {
    if (Value == FDrefl)
        return;
    FDrefl = Value;
    Prepocet();
}

void TRedDel::SetRM(double Value) {
    if (Value == FRM)
        return;
    FRM = Value;
    Prepocet();
}

double TRedDel::Zenitka(const TObsPolar& Obs, int32_t& OStat) const {
    OStat &= ~obs::MaZenit;
    if (!(OStat & (obs::ZenitPrimo | obs::ZenitCteni)))
        return Pi / 2;
    if ((Obs.TypD & 15) == 6)
        return Obs.Del == 0 ? Pi / 2 : Pi / 2 - std::atan(Obs.VU / Obs.Del);
    const bool primo = OStat & obs::ZenitPrimo;
    const double v = Uhel(Obs, Obs.VU);
    double z = 0;
    switch (Obs.TypU & 15) {
    case 0:
        z = primo ? v : 2 * Pi - v;
        break;
    case 1:
        z = primo ? Pi / 2 + v : v >= 0 ? Pi - v : -v;
        break;
    default:
        return Pi / 2;
    }
    if (FStat & 2)
        z += RefrK * Obs.Del / (2 * FRM);
    OStat |= obs::MaZenit;
    return z;
}

double TRedDel::HorDel(const TObsPolar& Obs, int32_t& OStat, double& Smer, double& Zen, double& dH) const {
    double D = Obs.Del;
    dH = 0;
    Smer = Uhel(Obs, Obs.HU);
    OStat &= ~(obs::Redukovano | obs::MaPrevyseni);
    Zen = Zenitka(Obs, OStat);
    const double z = Zen;
    const int32_t druh = Obs.TypD & 15;
    if (!(OStat & (obs::Redukovat | obs::ZenitPrimo | obs::ZenitCteni)))
        return D;
    if (!(OStat & obs::Redukovat)) {
        if (druh == 6) {
            dH = Obs.VU;
            OStat |= obs::MaPrevyseni;
        }
        return D;
    }
    if (FStat & 1)
        D = D * Kmul + Kadd;
    if ((FStat & 4) && (druh == 7 || druh == 8)) {
        // Both steps or neither: only where the arc sine has a value (the default constants, FK1 0,
        // never give one).
        const double d = druh == 8 ? D - FDtach * std::cos(z) : D;
        const double q = FFK1 != 0 ? d * std::sin(z) / FFK1 : 2;
        if (std::abs(q) <= 1 && std::sin(z) != 0)
            D = d * (Pi - z - std::asin(q)) / std::sin(z);
    }
    if (OStat & obs::MaZenit)
        OStat |= obs::MaPrevyseni;
    // A vertical line of sight has no height difference of these kinds (their cotangent has no value).
    const bool svisla = std::abs(std::sin(z)) < 1e-12;
    const auto prevyseni = [&] {
        if (svisla) {
            dH = 0;
            OStat &= ~obs::MaPrevyseni;
        } else {
            dH = D / std::tan(z);
        }
    };
    const auto sikma = [&](double uhel) {
        D *= std::sin(uhel) * std::sin(uhel);
        prevyseni();
    };
    switch (druh) {
    case 1:
        sikma(z);
        break;
    case 3:
        D = D * std::sin(z) * std::sin(z) - 0.3;
        prevyseni();
        break;
    case 4:
        sikma(z - Delta / 2);
        break;
    case 5:
        sikma(z + Delta / 2);
        break;
    case 6:
        dH = Obs.VU;
        OStat |= obs::MaPrevyseni;
        break;
    case 2:
    case 7:
    case 8:
        D = Tetiva(D, z, FRM, dH);
        break;
    default: // 0 and 9 to 15: horizontal already
        break;
    }
    OStat |= obs::Redukovano;
    if (OStat & obs::PridatX)
        D += Obs.PolKol.X;
    if (OStat & obs::Vyoseni) {
        D = std::sqrt(Obs.PolKol.Y * Obs.PolKol.Y + D * D);
        if (D > 0)
            Smer = NormAngle(Smer + std::atan(Obs.PolKol.Y / D));
    }
    return FOprZobr1 * D;
}

void TRedDel::SetXYZ(double X, double Y, double Z) {
    FXY0 = {X, Y};
    FZ0 = Z;
    Prepocet();
}

void TRedDel::SetXY0(const TDPoint& Value) {
    FXY0 = Value;
    Prepocet();
}

void TRedDel::SetZ0(double Value) {
    if (Value == FZ0)
        return;
    FZ0 = Value;
    Prepocet();
}

void TRedDel::SetRedNulHor(bool Value) {
    FRedNulHor = Value;
    Prepocet();
}

void TRedDel::Prepocet() {
    FRM1 = 1 / FRM;
    FFK1 = FDtach - FDrefl;
    FNulH = Redukce_Krovak(FXY0) + Nulovy_horizont(FZ0);
    FOprZobr1 = FRedNulHor ? 1 + FNulH : 1;
    FOprZobr2 = FRedNulHor ? 1 - FNulH : 1;
}

} // namespace tarvo
