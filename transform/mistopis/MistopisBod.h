// A point taken onto a description sheet from its coordinate list.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM

#include <cstdint>

namespace tarvo {

class TXyzObj0;
struct TBodMistopRec;

// What entering a number gave.
enum class TVstupBodu : uint8_t {
    Odmitnut, // another work number, or in PPBP mode a number with a sketch part: refused with a beep
    Chybi,    // not in the list
    Nalezen,  // the point is in Bod
};

// The number of work number Ku0 (in PPBP mode with no sketch part) looked up in the list: found, Bod gets
// its number, coordinates, height, quality code and 1:5000 sheet; the height flag is set exactly for a
// height other than 0. The other fields of Bod stay.
TVstupBodu VezmiBodMistopisu(TXyzObj0& List, const TCisloBoduKM& Cb, int32_t Ku0, bool Ppbp,
                             TBodMistopRec& Bod);

} // namespace tarvo
