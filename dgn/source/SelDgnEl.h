// What the DGN element filter decides without its widgets: the level grid under the mouse, the element
// type entries, what a drawing uses, and the selection definition that its choice becomes.
#pragma once

#include "display/DgData_SelDef.h" // TDgnLvl, TSelDefParam

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;

// Posted to the main form with the filter's Cmd when the filter is confirmed.
constexpr uint32_t GDM_SELDEFCMD = 1364;

// An entry of the element type list and the DGN types it stands for (0: none).
struct TSelDgnTyp {
    const char* Name;
    std::array<uint8_t, 2> Typy;
};
inline constexpr std::array<TSelDgnTyp, 20> SelTyp{{
    {"arc", {16, 116}},           {"B-spline", {21, 0}},        {"B-spline Surface", {24, 0}},
    {"Cell", {2, 0}},             {"Complex Shape", {14, 114}}, {"Complex String", {12, 112}},
    {"Cone", {13, 0}},            {"Curve", {11, 0}},           {"Dimension", {33, 0}},
    {"Ellipse", {15, 0}},         {"Line", {3, 103}},           {"Line String", {4, 104}},
    {"Multiline", {36, 0}},       {"Raster", {87, 0}},          {"Shape", {6, 106}},
    {"Shared Cell", {35, 0}},     {"Solid", {19, 0}},           {"Surface", {18, 0}},
    {"Text", {17, 117}},          {"Text Node", {7, 0}},
}};
using TSelTypSet = std::bitset<SelTyp.size()>;

// The 8 x 8 level grid: cell (row, column) is level row * 8 + column + 1; the 64th cell is inert.
class TDgnLvlGrid {
public:
    static constexpr int32_t Rozmer = 8;
    // The level of a cell, 0 for the inert one and for a cell outside the grid.
    static int32_t Vrstva(int32_t Row, int32_t Col);

    // A left press: the cell's state decides whether the drag sets or clears; with Shift the drag
    // applies to the rectangle between the pressed and the current cell.
    void Stisk(int32_t Row, int32_t Col, bool Shift);
    // The mouse moved with the button held, over the cell (row, column).
    void Tah(int32_t Row, int32_t Col);
    void Uvolni() { FTahne = false; }
    // Space on the focused cell.
    void Prepni(int32_t Row, int32_t Col);

    TDgnLvl FLvl; // bit L - 1 for level L

private:
    void Pouzij(int32_t Row, int32_t Col);
    bool FTahne = false;
    bool nastav = false; // the drag sets (else clears)
    bool okno = false;   // rectangle mode
    int32_t RowNum1 = 0, ColNum1 = 0; // the pressed cell
    int32_t xRow = -1, xCol = -1;     // the cell the drag is over
};

// The levels 1-63 that hold graphic elements.
TDgnLvl PouziteVrstvy(const TDgnObj& Dgn);
// The type entries of the types the drawing holds, a type above 100 counted as the type - 100.
TSelTypSet PouziteTypy(const TDgnObj& Dgn);
// The distinct names of the drawing's cells, sorted, an empty name as "NONAME".
std::vector<std::string> NazvyCell(TDgnObj& Dgn);

// What the filter's groups hold at OK; a group left unchecked is not used.
struct TSelDgnVolba {
    std::optional<TDgnLvl> Vrstvy;
    std::optional<TSelTypSet> Typy;
    bool Vlastnosti = false;
    std::optional<int32_t> Barva, Styl, Sila;
    std::optional<std::vector<std::string>> Cell;
};
// The definition cleared, then the choice added: SelStat holds the bits of the groups used only.
void SestavSelDef(const TSelDgnVolba& V, TSelDefParam& Def);

} // namespace tarvo
