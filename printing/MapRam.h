// The map frame window's own rules beside the sheet designations of transform/ListJTSK.h: the scales it
// offers, the field's mask per scale and the centre it stores. Plain functions without state.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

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

// The designation field's input mask at the scale: the column and row required, the quarter digits
// optional; empty at 50000, where the field is hidden.
std::string DesignationMask(int32_t scale);

// The stored centre "X;Y", each number with a decimal point or comma; none unless both read.
std::optional<TDPoint> ReadStred(std::string_view text);
std::string WriteStred(const TDPoint& p);

} // namespace tarvo
