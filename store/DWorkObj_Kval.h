// Point-quality summaries: the quality codes and position states of a few defining points condensed into
// the quality of a point constructed from them (a crossing, an easement corner).
#pragma once

#include "foundation/DCisBod.h"          // TObsBodData
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec

#include <cstdint>
#include <span>

namespace tarvo {

#pragma pack(push, 1)
struct TKvalSouhrnRec {
    TKK2Rec KK;
    int32_t Pocet = 0;
    int32_t PocetKP = 0;     // with a position code
    int32_t PocetOzn = 0;    // image and position apart
    int32_t PocetKPKlad = 0; // with a positive position code
};
#pragma pack(pop)
static_assert(sizeof(TKvalSouhrnRec) == 18);

// Bits of the position state byte obst of an observed point.
constexpr uint8_t obPoloha = 1;  // a position of its own
constexpr uint8_t obOdlisna = 2; // image and position more than 0.0005 apart
constexpr uint8_t obKpKlad = 4;  // K_P above 0

void KvalSouhrnClear(TKvalSouhrnRec& S);
// One point (ignored when its code pair is 0); S is complete after it.
void KvalSouhrnBodu(const TObsBodData& P, TKvalSouhrnRec& S);
// The points in order; a zero code pair ends the walk without the sign rule.
void KvalSouhrnElementu(std::span<const TObsBodData> L, TKvalSouhrnRec& S);
void KvalSouhrnSecti(const TKvalSouhrnRec& A, const TKvalSouhrnRec& B, TKvalSouhrnRec& C);
// 0 no position, 2 a position, 3 a position with K_P above 0.
uint8_t KvalStavZPriznaku(uint8_t obst);
// The state of two points: 0 neither, 1 one, 2 both, 3 both with K_P above 0.
uint8_t KvalSlucPriznaky(uint8_t first, uint8_t second);
uint8_t KvalMinByte(uint8_t a, uint8_t b);

} // namespace tarvo
