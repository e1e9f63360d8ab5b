// What a description sheet page shows of its points: the work numbers a list offers, the 1:5000 sheet of
// a point, and the texts of the macro cells of a slot and of the page's header.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TXyzObj0;
struct TBodMistopRec;

// The list's work numbers (territory parts) as texts, without a first "9" and, in a list of 15-digit
// numbers, without those below 600010.
std::vector<std::string> PracovniCisla(TXyzObj0& List);
// The base sheet's name (cut to 19 characters) with the 1:5000 sheet's column and row, cut to 25; 8-bit
// text in the program's code page.
std::string ListBodu5000(const TDPoint& P);
// A number with Des decimals, "." before them and its thousands apart by blanks.
std::string CisloMistopisu(double v, int32_t Des);

using TMakra = std::vector<std::pair<std::string, std::string>>;
// The text macros of slot Slot (0 to 2, the suffix "_1" to "_3") of a saved point, or all empty for none
// (Bod null); "$VER" and "$VEROD" only in PPBP mode. The pictures and the north arrow are not among them.
TMakra MakraSlotu(const TBodMistopRec* Bod, int32_t Slot, bool Ppbp, int32_t Des);
// The header's macros with the suffix "_H": area, municipality and, for a page above 0, its number.
TMakra MakraHlavicky(int32_t KatuzeKod, const std::string& KatUz, int32_t ObecKod, const std::string& Obec,
                     int32_t Strana);

} // namespace tarvo
