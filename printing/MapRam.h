// The rules of choosing a map sheet of the S-JTSK layout by its designation in the map frame window:
// the scales offered, the designation's quarter digits and the keys they take, the sheet a designation
// names and the texts the window shows and stores. Plain functions without state.
#pragma once

#include "foundation/SIGLIB.h"  // TDPoint
#include "transform/ListJTSK.h" // TListKrovak1

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// The scales of the window's list, in its order.
inline constexpr int32_t MapListScales[5] = {500, 1000, 2000, 5000, 50000};

// The list's text read as an integer; 0 or an unreadable text gives 1000.
int32_t MapScaleOfText(std::string_view text);
// A stored scale that is not one of the list's counts as 1000.
int32_t MapListScale(int32_t scale);

// The quarter digits of a designation at the scale: 3 at 500 down to 0 at 5000; -1 at 50000, where
// the base sheet alone is chosen and the field is hidden.
int32_t QuarterDigits(int32_t scale);
// The field's edit mask at the scale (column, "-", row, "\", the quarter digits); empty at 50000.
std::string DesignationMask(int32_t scale);
// The position of the first quarter digit in the masked text.
inline constexpr int32_t FirstQuarterPos = 4;
// Whether a character typed with the caret at pos of the field's text is taken: at a quarter position
// only 1 to 4, and only when the quarter digits before it are 1 to 4 too.
bool QuarterKeyAccepted(std::string_view text, int32_t pos, char key);

// The sheet a designation names.
struct TMapSheet {
    TListKrovak1 List; // base sheet, column, row and quarters
    int32_t Scale = 50000;
    double X5000 = 0, Y5000 = 0;     // right-top corner of the 1:5000 sheet (world metres)
    double LHX = 0, LHY = 0;         // right-top corner of the sheet
    double dXl = 20000, dYl = 25000; // the sheet's extent along X and Y (metres)
    TDPoint Center() const { return {LHX + dXl / 2, LHY + dYl / 2}; }
};

// The designation "column-row\quarters" (trimmed) in the base sheet iy50, ix50: the number of quarter
// digits gives the scale; a column or row that does not read gives the whole base sheet at 50000.
TMapSheet EvalDesignation(std::string_view text, uint16_t iy50, uint16_t ix50);
// The designation of sheet l at the scale as the field shows it; empty at 50000.
std::string DesignationText(const TListKrovak1& l, int32_t scale);
// "(625 x 500 mm : 625 x 500 m)": the sheet on paper and in the terrain, one decimal below 1000.
std::string SheetSizeText(const TMapSheet& s);

// The stored centre "X;Y", each number with a decimal point or comma; none unless both read.
std::optional<TDPoint> ReadStred(std::string_view text);
std::string WriteStred(const TDPoint& p);

} // namespace tarvo
