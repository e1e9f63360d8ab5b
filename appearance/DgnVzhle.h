// The appearance list of a DGN drawing: one row per user-appearance entry (an element kind found in the
// drawing) with what the drawing gives it and the user's switch and name; the texts of its cells and the
// help of its columns.
#pragma once

#include "dgn/v7/DgnObjN_Element.h" // TUserFeatRec

#include <string>

namespace tarvo {

class TMemRec;

constexpr int DgnVzhledSloupce = 11;
// The header of a column: "N", "Zap", "Typ", ... "Název elementu".
const char* DgnVzhledHlavicka(int col);
// The help of a column for the panel below the grid; column 0 has none.
const char* DgnVzhledNapoveda(int col);
// The text of the entry's cell (UTF-8); the row number in column 0, "x" in "Zap" for a shown entry.
std::string DgnVzhledText(const TUserFeatRec& r, int row, int col);

// "Zapni vše" / "Vypni vše": bit 0 of every entry's Stat.
void DgnVzhledVse(TMemRec& table, bool zap);

} // namespace tarvo
