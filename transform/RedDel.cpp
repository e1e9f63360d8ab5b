#include "transform/RedDel.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace tarvo {

namespace {

// The distortion in units of 1e-8 at the polar radius 1150000 + 10000 i m; the last entry repeats
// the one before it, so that interpolation up to 30.9 steps has a right neighbour.
constexpr std::array<int16_t, 32> Zkresleni{
    18038, 14306, 10851, 7670,  4761,  2121,  -253,  -2363, -4211, -5799, -7130,
    -8205, -9027, -9598, -9920, -9995, -9825, -9411, -8755, -7860, -6727, -5357,
    -3753, -1915, 154,   2453,  4981,  7735,  10715, 13919, 17345, 17345};
constexpr double R0 = 1150000;
constexpr double Krok = 1e-4; // table steps per metre
constexpr double PosledniKrok = 30.9;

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
    FNulH = Redukce_Krovak(FXY0) + Nulovy_horizont(FZ0);
    FOprZobr1 = FRedNulHor ? 1 + FNulH : 1;
    FOprZobr2 = FRedNulHor ? 1 - FNulH : 1;
}

} // namespace tarvo
