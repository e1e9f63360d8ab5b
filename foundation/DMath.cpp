#include "foundation/DMath.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

const TRoundRec RoundTable[8] = {
    {0, 0, 0, 0},                      // rt_none: no entry
    {1000000, 0.000001, 0.0000005, 6}, // rt_tmm
    {100000, 0.00001, 0.000005, 5},    // rt_smm
    {10000, 0.0001, 0.00005, 4},       // rt_dmm
    {1000, 0.001, 0.0005, 3},          // rt_mm
    {100, 0.01, 0.005, 2},             // rt_cm
    {10, 0.1, 0.05, 1},                // rt_dm
    {1, 1, 0.5, 0},                    // rt_m
};

const char* const RoundTypeTexts[8] = {"",          "0.001 mm",   "0.01 mm",   "0.1 mm",
                                       "milimetry", "centimetry", "decimetry", "metry"};

void RoundTypeName(uint8_t t, std::string& s) {
    t &= 0x7F;
    if (t >= rt_tmm && t <= rt_m)
        s = RoundTypeTexts[t];
}

void SetRoundType(TRoundType t) {
    if (t < rt_tmm || t > rt_m)
        return;
    const TRoundRec& r = RoundTable[t];
    MathCtx().CurRoundType = t;
    MathCtx().CurRmul = r.Rmul;
    MathCtx().CurRdiv = r.Rdiv;
    MathCtx().CurRTol = r.RTol;
    MathCtx().CurRdec = r.Rdec;
    MathCtx().CurRTolDiag = r.RTol * 1.4142135623731;
}

void ResetRoundState() {
    SetRoundType(rt_cm);
    MathCtx().CurRTolDiag = 0.0071;
}

namespace {
double IntPower10(int e) {
    double p = 1;
    for (int i = 0; i < std::abs(e); ++i)
        p *= 10;
    return e < 0 ? 1 / p : p;
}
} // namespace

double RoundToPow10(int8_t e, double x) {
    // The added 1e-9 makes values a hair below the half after arithmetic round as their decimal
    // form says: the program-wide rule of rounding half away from zero.
    double p = IntPower10(e);
    if (x >= 0)
        return p * std::trunc(x / p + 0.500000001);
    return p * std::trunc(x / p - 0.500000001);
}

int32_t RoundInt(double x) {
    double r = RoundToPow10(-2, x);
    int64_t t = static_cast<int64_t>(std::trunc(r * 10));
    if (t != 0)
        t = (t > 0 ? t + 5 : t - 5) / 10;
    return static_cast<int32_t>(t);
}

double TruncToPow10(int8_t e, double x) {
    double p = IntPower10(e);
    return std::trunc(x / p) * p;
}

void NiceStep(double& x, uint8_t& dec) {
    static const double pow10[11] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    dec = 0;
    if (x == 0 || std::isnan(x))
        return;
    double sign = x < 0 ? -1 : 1;
    double a = std::clamp(std::fabs(x), 1e-10, 2147483647.0);
    int e = static_cast<int>(std::floor(std::log(a) / std::log(10.0)));
    e = std::clamp(e, -10, 10);
    double m = e > 0 ? a / pow10[e] : a * pow10[-e];
    if (m > 5) {
        m = 10;
        dec = static_cast<uint8_t>(std::max(-e - 1, 0));
    } else if (m > 2.5) {
        m = 5;
        dec = static_cast<uint8_t>(std::max(-e, 0));
    } else if (m > 2) {
        m = 2.5;
        dec = static_cast<uint8_t>(std::max(1 - e, 0));
    } else if (m > 1) {
        m = 2;
        dec = static_cast<uint8_t>(std::max(-e, 0));
    } else {
        // Exactly 1; a mantissa a hair below after the logarithm counts as 1 too.
        m = 1;
        dec = static_cast<uint8_t>(std::max(-e, 0));
    }
    x = sign * (e > 0 ? m * pow10[e] : m / pow10[-e]);
}

double SignZ(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}
double Sign1(double x) {
    return std::signbit(x) ? -1 : 1;
}

double ArcTan2Pos(double y, double x) {
    double a = std::atan2(y, x);
    return a < 0 ? a + Pi2 : a;
}

double SqrSum(double a, double b) {
    return a * a + b * b;
}

} // namespace tarvo
