// The sheet layout of the text-file print: how many header lines fit, how many text lines a sheet takes,
// the page count, and which lines and header lines go on each printed sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Header lines used: at most 15 of the memo's lines, always fewer than the text lines per page less one.
int32_t PocetRadkuZahlavi(int32_t memoLines, int32_t seRadku);

// Sheets of r text lines that `lines` lines fill: (r + lines - 1) div r, 0 for no lines (the page-count
// labels); r below 1 counts as 1, so a page count never divides by zero.
int32_t PocetStranek(int32_t r, int32_t lines);
// The last page the print dialog offers: never below 1, as a file of no lines still prints one sheet.
int32_t PosledniStranka(int32_t r, int32_t lines);

// The most text lines a page takes: the printable height less the top and bottom margins (mm, over
// millimetres per pixel), in line pitches, less one and the header lines; never below 1.
int32_t SpocitejMaxRad(int32_t prnRy, double seHor, double seDol, double pixSizeY, int32_t vyskaRad,
                       int32_t zahlavi);

// A header line as printed: its first "#" becomes the page number; an empty line prints as one blank.
std::string RadekZahlavi(std::string_view line, int32_t pgNum);

struct TTxtRozsah {
    int32_t Od = 1;
    int32_t Do = 1;
};

struct TTxtTiskVolby {
    int32_t PocetRadku = 0;                    // lines of the file
    std::function<bool(int32_t line)> Vybrano; // the selection (line 1-based); empty: every line
    std::vector<std::string> Zahlavi;          // the memo's lines while the header is on, else none
    int32_t PocCis = 0;                        // the first page number
    int32_t Radku = 1;                         // text lines per sheet (r)
    std::optional<TTxtRozsah> Rozsah;          // the requested pages; none: all
};

// One printed sheet: its header lines, numbered, and the file's lines (1-based) in order.
struct TTxtList {
    std::vector<std::string> Zahlavi;
    std::vector<int32_t> Radky;
};

// The printed sheets only. Sheets outside the range are counted (with their header lines) but not
// printed and take no page number; the walk stops at the first sheet past the range.
std::vector<TTxtList> RozvrhTisku(const TTxtTiskVolby& v);

} // namespace tarvo
