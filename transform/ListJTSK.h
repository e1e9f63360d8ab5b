// The S-JTSK map sheets of the large-scale maps: the levels of the sheet system, from the 25 x 20 km
// base sheet down to 1:50, each with its scale and sheet extent. Plain data without state.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <array>
#include <cstdint>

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

} // namespace tarvo
