// Map symbols of the cadastral map: the names of symbol numbers in the map-symbol font and their
// clearances (the area under a symbol that is blanked before it is drawn).
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

// The font number whose symbols are named by number, and the font addressed by index.
constexpr int32_t FnZnanCisla = 203;
constexpr int32_t FnZnanIndex = 204;

// Symbol groups: 1 all, 2 point symbols, 4 line symbols and boundary marks, 8 land-use symbols.
struct TZnackaJmeno {
    std::string Name; // empty: none
    float OchX = 0;   // clearance: 0 none; with OchY 0 a circle, else a rectangle
    float OchY = 0;
};

// The name of symbol code in font fn for the appearance a and the symbol groups g.
TZnackaJmeno JmenoZnackyDleKodu(int32_t fn, int32_t code, int32_t a, int32_t g);
// The name of the symbol whose identifier in font 203 is code - 32768; empty for other fonts.
std::string JmenoZnackyDleId(int32_t fn, int32_t code);
// The symbol name of a three-digit code: "3.02" of 302, "3.1" of 310.
std::string DigitName(int32_t code);

} // namespace tarvo
