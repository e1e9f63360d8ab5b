// The S-JTSK map sheets of the large-scale maps: the levels of the sheet system, from the 25 x 20 km
// base sheet down to 1:50, each with its scale and sheet extent; the named base sheets, the sheet of a
// point and its designation. Plain data without state.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString
#include "foundation/SIGLIB.h"         // TDPoint

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tarvo {

// One level: its scale denominator and the sheet extent (X along the south, Y along the west).
struct TListJTSKLevel {
    int32_t Mer = 0;
    int32_t Reserved = 0;
    TDPoint Rozmer;
};

constexpr int32_t ListJTSKLevelCount = 8;

// Level 0 (1:50000, the base sheet) to 7 (1:50); an index outside gives the nearest end.
const TListJTSKLevel& ListJTSKLevel(int32_t level);
// The scale of the level whose scale is nearest; an exact match wins at once, and of two levels as
// near the one with the smaller denominator.
int32_t ListJTSKTyp(int32_t scale);
// The sheet extent (X, Y) of that nearest level.
TDPoint ListJTSKRozmer(int32_t scale);

#pragma pack(push, 1)

// The designation of a sheet. The base sheet's north-east corner is X = 920000 + ix50 * 20000,
// Y = (36 - iy50) * 25000; sl5 and vr5 (0 to 9, from the east and from the north) the 1:5000 sheet in it;
// l2, l1 and l5 the quarters (1 north-west, 2 north-east, 3 south-west, 4 south-east) that make the
// 1:2000, 1:1000 and 1:500 sheets.
struct TListKrovak1 {
    uint16_t iy50 = 0;
    uint16_t ix50 = 0;
    uint16_t sl5 = 0;
    uint16_t vr5 = 0;
    uint16_t l2 = 0;
    uint16_t l1 = 0;
    uint16_t l5 = 0;
    uint16_t Spare = 0;
    friend bool operator==(const TListKrovak1&, const TListKrovak1&) = default;

    // The record read as a cell of a sketch index: column, row and number, 32 bits each.
    int32_t aCol() const { return Word32(0); }
    int32_t aRow() const { return Word32(4); }
    int32_t Cis() const { return Word32(8); }
    void SetCell(int32_t col, int32_t row, int32_t cis) {
        const int32_t v[3] = {col, row, cis};
        std::memcpy(this, v, sizeof v);
    }

private:
    int32_t Word32(size_t offset) const {
        int32_t v;
        std::memcpy(&v, reinterpret_cast<const char*>(this) + offset, sizeof v);
        return v;
    }
};

// A named base sheet: its column and row, its abbreviation and its name (both Windows-1250).
struct TListSM5Rec {
    uint8_t iy50 = 0;
    uint8_t ix50 = 0;
    TShortString<4> Zkratka;
    TShortString<24> Jmeno;
};

#pragma pack(pop)

static_assert(sizeof(TListKrovak1) == 16 && offsetof(TListKrovak1, l5) == 12);
static_assert(sizeof(TListSM5Rec) == 32 && offsetof(TListSM5Rec, Jmeno) == 7);

// The named base sheets, ordered by ix50 * 256 + iy50.
constexpr int32_t ListSM5Count = 203;

// The sheets that contain the point, down to the 1:500 quarter; computed for any point, also outside
// the named base sheets.
TListKrovak1 XYToListJTSK(const TDPoint& p);
// The indices of the point's sheets inside its base sheet written one after the other, as many as the
// sheet of the scale needs: the 1:5000 column and row (meritko 0), then the quarters of 1:2000 (1), 1:1000
// (2) and 1:500 (3); a scale outside takes the nearer end.
std::string ListJTSKIndexy(const TDPoint& p, int32_t meritko);
// Row 0 to 202 of the base-sheet table; a row of zeros outside.
TListSM5Rec ListJTSKParam(int32_t row);
// The row of the base sheet, a row of zeros when there is none.
TListSM5Rec NajdiListSM5(uint16_t iy50, uint16_t ix50);
// The name of the base sheet (UTF-8), empty when there is none.
std::string JmenoListuSM5(uint16_t iy50, uint16_t ix50);

// A base sheet's name with its row in the table.
struct TListSM5Item {
    std::string Jmeno; // UTF-8
    int32_t Row = 0;
};
// The 203 names in table order.
std::vector<TListSM5Item> SeznamListuSM5();
// The same by name, as the windows' lists of base sheets show them.
std::vector<TListSM5Item> SeznamListuSM5PodleJmena();
// The designation of the 1:1000 sheet that contains the point ("PRAHA 5-3/24"); empty outside the named
// base sheets.
std::string NazevListuBodu(const TDPoint& p);
// The names a sheet index of the cadastre gives the point's S-JTSK sheet, its base sheet's abbreviation
// and indexes: the 1:1000 sheet ("PRAH,5-3/24"), then the 1:2000 one ("PRAH,5-3/2"); none outside the
// named base sheets.
std::vector<std::string> KodyListuBodu(const TDPoint& p);
// The north-east corner of the sheet's base sheet.
TDPoint RohListu50(const TListKrovak1& l);
// The corners of the sheet at the scale (compared as it is: below 49999 the 1:5000 sheet, below 4999
// its quarter l2, and so on down to l5 below 999), in the order north-west, north-east, south-east,
// south-west.
std::array<TDPoint, 4> RohyListuSM5(const TListKrovak1& l, int32_t scale);
// The designation of the sheet at the level scale nearest to the scale ("PRAHA 5-3/241"; the base
// sheet by its name alone); empty outside the named base sheets.
std::string NazevListuSM5(const TListKrovak1& l, int32_t scale);

// ---- Designations of the sheets within a base sheet, "column-row\quarters" ("3-5\21"), as the sheet
// windows take them in a field masked "c-r\qqq".

// The quarter digits of a designation at the scale: 3 at 500 down to 0 at 5000; -1 at any other scale,
// where the base sheet alone is meant.
int32_t QuarterDigits(int32_t scale);

// The parts of a designation, blanks and the mask's '_' dropped.
struct TSheetDesignation {
    std::string Col, Row, Quarters;
};
TSheetDesignation SplitDesignation(std::string_view text);

// The sheet a designation names.
struct TMapSheet {
    TListKrovak1 List; // base sheet, column, row and quarters
    int32_t Scale = 50000;
    double X5000 = 0, Y5000 = 0;     // right-top (north-east) corner of the 1:5000 sheet
    double LHX = 0, LHY = 0;         // right-top corner of the sheet
    double dXl = 20000, dYl = 25000; // the sheet's extent along X and Y (metres)
    TDPoint Center() const { return {LHX + dXl / 2, LHY + dYl / 2}; }
};

// The designation in the base sheet iy50, ix50: the number of quarter digits (at most three count)
// gives the scale; a column or row that is not all digits, or above 65535, gives the whole base sheet at
// 50000.
TMapSheet EvalDesignation(std::string_view text, uint16_t iy50, uint16_t ix50);
// The designation of sheet l at the scale, "%d-%d\%s" with the scale's quarter digits; empty at a
// scale that has none (the base sheet).
std::string DesignationText(const TListKrovak1& l, int32_t scale);
// "625 x 500 mm : 625 x 500 m": the sheet on paper at its scale and in the terrain, one decimal below 1000.
std::string SheetSizeText(const TMapSheet& s);

// The position of the first quarter digit in the masked field.
inline constexpr int32_t FirstQuarterPos = 4;
// Whether a character typed at pos of the field as it is shown (its displayText, with the mask's blanks)
// is taken: at a quarter position only 1 to 4, and only when the quarter digits before it are 1 to 4 too.
// A pos on the mask's "-" or "\" counts as the input position after it, where the character goes.
bool QuarterKeyAccepted(std::string_view shown, int32_t pos, char key);
// Whether a field as shown, however its text came in (typed, pasted, set), holds only quarter digits
// QuarterKeyAccepted would have taken, and no more than three of them; blanks ('_' or ' ') are free.
bool QuartersShownAccepted(std::string_view shown);

} // namespace tarvo
