// Rounding types of stored coordinates, the program's current rounding state, rounding to powers of
// ten, round scale steps, and sign and bearing helpers.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// Stored as a byte in drawing and list headers; bit 7 of the stored byte is ignored where only the
// type is named.
enum TRoundType : uint8_t { rt_none = 0, rt_tmm, rt_smm, rt_dmm, rt_mm, rt_cm, rt_dm, rt_m };

struct TRoundRec {
    double Rmul;  // stored integer units per metre
    double Rdiv;  // one stored unit in metres
    double RTol;  // tolerance: half a stored unit
    int32_t Rdec; // decimals shown for coordinates
};

// Indexed by TRoundType from rt_tmm to rt_m (entry 0 is unused: rt_none has none).
extern const TRoundRec RoundTable[8];
extern const char* const RoundTypeTexts[8];

// The current rounding state: one set for the whole program, centimetres at start.
struct TMathContext {
    TRoundType CurRoundType = rt_cm;
    double CurRmul = 100;
    double CurRdiv = 0.01;
    double CurRTol = 0.005;      // the program-wide geometric tolerance in metres
    double CurRTolDiag = 0.0071; // the start value is this literal, not RTol * sqrt(2)
    int32_t CurRdec = 2;

    void Reset() { *this = {}; }
};
TMathContext& MathCtx();

void RoundTypeName(uint8_t t, std::string& s);
// rt_none leaves the state unchanged.
void SetRoundType(TRoundType t);
// Restores the start values of the rounding state (centimetres, CurRTolDiag 0.0071).
void ResetRoundState();

double RoundToPow10(int8_t e, double x);
int32_t RoundInt(double x);
double TruncToPow10(int8_t e, double x);
// X outside 1e-10 .. 2147483647 in magnitude is first clamped into that range.
void NiceStep(double& x, uint8_t& dec);
double SignZ(double x);
double Sign1(double x);
double ArcTan2Pos(double y, double x);
double SqrSum(double a, double b);

constexpr double Pi2 = 6.283185307179586;

} // namespace tarvo
