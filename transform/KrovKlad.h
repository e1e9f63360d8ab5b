// What the sheet-corners window "Rohy listů  Křovák" shows: the S-JTSK sheet under a point at a scale
// of 1:5000 to 1:500 (the base sheet, the 1:5000 sheet and its quarters), its designation "c-r\qqq",
// its corners, extent and area, and the picture of the 1:5000 sheet with the sheet picked in it.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TDRect
#include "transform/ListJTSK.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tarvo {

namespace platform {
class TCanvas;
}

class TKrovKlad {
public:
    // The base sheet of the first of the names in their order, then the sheet at X 1160000, Y 575000 at
    // 1:500.
    TKrovKlad();

    // The sheet at the scale that holds the point (1:5000, 1:2000, 1:1000, any other 1:500); false, nothing
    // changed, for the point and scale of the last call or the sheet and scale shown.
    bool ListMapy(const TDPoint& p, uint16_t aMer);
    // The designation read in: the scale by its quarter digits, the sheet, its corners and extent.
    void ZeTextu(const std::string& text);
    // The base sheet of the row of the names' table, the designation read in again.
    void ZvolList50(int32_t row);

    // The picture of w x h pixels: the cells per side (1, 2, 4 or 8; 0 at any other scale), the cell of
    // the sheet (column from the west, row from the north).
    int32_t Bunek() const;
    std::pair<int32_t, int32_t> Bunka() const;
    // The point a press at pixel (x, y) picks; none at 1:5000.
    std::optional<TDPoint> BodObrazku(int32_t x, int32_t y, int32_t w, int32_t h) const;
    // The picture: the sheet's cell, the grid, the corners ("%9.1f"), extent and area.
    void Kresli(platform::TCanvas& c, int32_t w, int32_t h) const;
    // "1 : %d".
    std::string TextMeritka() const;

    std::string Text;   // the designation as the field shows it
    int32_t Row50 = -1; // the base sheet's row in the names' table, -1 for none
    TListKrovak1 list;
    int32_t FMer = 0;
    TDPoint Op{-1, -1};
    TDPoint XY50;                  // north-east corner of the base sheet
    double X5000 = 0, Y5000 = 0;   // of the 1:5000 sheet
    double LHX = 0, LHY = 0;       // of the sheet
    double dXl = 2000, dYl = 2500; // the sheet's extent along X and Y
    TDRect LimList, LimList50;     // the sheet and its base sheet
};

} // namespace tarvo
