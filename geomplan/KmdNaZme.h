// The connection of a map change to the existing map: a new point against an existing one and its surveyed
// position ("Přímé napojení"), and a new point placed onto the line of two existing points at the crossing
// with the line of the new points or at the foot of the perpendicular ("Nový bod do přímky"), each length
// and shift beside its limit deviation.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// The points of one computation; the bit of field number n (1 .. 7) in Stat is 2^(n - 1).
struct TKmdNapRec {
    int32_t Stat = 0;
    std::string CbS1;
    TDPoint BoS1{};
    std::string CbS2;
    TDPoint BoS2{};
    std::string CbN1;
    TDPoint BoN1{};
    std::string CbN2;
    TDPoint BoN2{};
};
inline int32_t KmdNapBit(int32_t field) {
    return field >= 1 && field <= 7 ? 1 << (field - 1) : 0;
}

// The limit of a length d (metres) for the quality code: 2 × (d + 12) × √2·mxy / (d + 20).
double MezniDelkyNapojeni(int32_t kod, double d);

// "Přímé napojení" (fields 5, 6, 7): the shown and the measured length to the new point, their difference
// against the limit of the longer, and the shift of the existing point against twice its mean error.
struct TNapojeniPrime {
    double DelS = 0, DelN1 = 0, mezd = 0, oo1 = 0, oo2 = 0, mezp = 0;
    bool PresDelka() const { return std::abs(oo1) > mezd; }
    bool PresBod() const { return std::abs(oo2) > mezp; }
};
TNapojeniPrime Pocitej0(const TKmdNapRec& r, int32_t kod);

// "Nový bod do přímky" (fields 1 .. 4): the measured length of the new points, the crossing of the two lines
// when it meets at more than 50 gon, and the foot of the perpendicular from the new point.
struct TNapojeniPrimka {
    bool Platne = false; // the existing points make a line; nothing else is computed otherwise
    double DelS = 0, mezd = 0;
    bool Prusecik = false; // the crossing may be used
    bool JeUhel = false;   // the lines cross: the angle is known
    double Alfa = 0;       // gon
    TDPoint PruA{};
    double DelN1 = 0, oo1 = 0;
    TDPoint PruB{};
    double DelN2 = 0, DelK = 0, oo2 = 0;
};
TNapojeniPrimka Pocitej1(const TKmdNapRec& r, int32_t kod);

// The short form of a point number in the protocol: the last four digits without leading zeros ("0078"
// gives "78", "0000" nothing); three characters or fewer stay.
std::string KratkeCislo(const std::string& cislo);

class TXyzObj0;

// The fields of the two pages in their order of entry.
inline constexpr int32_t KmdPolePrime[3] = {5, 6, 7};
inline constexpr int32_t KmdPolePrimky[4] = {1, 2, 3, 4};
// A point stored for field n (1 .. 7): its number text (whole; printed in 15 characters) and image position
// into the field's slot, the field's bit set.
void UlozBodNapojeni(TKmdNapRec& r, int32_t field, const std::string& cislo, const TDPoint& xy);
// The first field of the page whose point is missing; 0 when all are there.
int32_t ChybejiciPole(const TKmdNapRec& r, bool prime);

// The protocol of "&Uložit": "Přímé napojení", or "Nový bod do přímky" by the foot (pata) or the crossing.
std::vector<std::string> ProtokolPrime(const TKmdNapRec& r, const TNapojeniPrime& n);
std::vector<std::string> ProtokolPrimky(const TKmdNapRec& r, const TNapojeniPrimka& n, bool pata);
// The list's protocol of a new point on the line: the four points, the new point again by the foot.
std::vector<std::string> ProtokolSeznamuPrimky(const TKmdNapRec& r, bool pata);
// The new point's image moved to the placed position: its record dated now, the low four bits of its
// attribute 4, saved with the flags 0x8021. False when the list has no such point or did not save it.
bool NovyObrazBodu(TXyzObj0& sez, const std::string& cislo, const TDPoint& xy);

} // namespace tarvo
