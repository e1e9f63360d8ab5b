/*
 * Turns the map frame window's texts into values and back. An unreadable or unlisted scale becomes
 * 1000, while an unreadable centre gives no value.
 */
#include "printing/MapRam.h"

#include "foundation/DSysUtil_Numbers.h" // ReadFloatComma
#include "foundation/DSysUtil_Text.h"    // TrimA, WholeNumberA
#include "platform/Format.h"
#include "transform/ListJTSK.h" // QuarterDigits

#include <algorithm>

namespace tarvo {

int32_t MapScaleOfText(std::string_view text) {
    const auto v = WholeNumberA(TrimA(text));
    return v && *v != 0 ? *v : 1000;
}

int32_t MapListScale(int32_t scale) {
    return std::ranges::find(MapListScales, scale) != std::end(MapListScales) ? scale : 1000;
}

std::string DesignationMask(int32_t scale) {
    const int32_t n = QuarterDigits(scale);
    // A negative digit count means the scale has no mask; 0 means a designation without quarter
    // digits.
    if (n < 0)
        return {};
    // Two quarter digits give the mask 9-9\\00;_ with both backslashes in it.
    return n == 0 ? "9-9;_" : "9-9\\\\" + std::string(size_t(n), '0') + ";_";
}

std::optional<TDPoint> ReadStred(std::string_view text) {
    const size_t semi = text.find(';');
    if (semi == std::string_view::npos)
        return std::nullopt;
    const auto x = ReadFloatComma(text.substr(0, semi));
    const auto y = ReadFloatComma(text.substr(semi + 1));
    if (!x || !y)
        return std::nullopt;
    return TDPoint{*x, *y};
}

std::string WriteStred(const TDPoint& p) {
    // Two decimals are kept, so 1.236 is stored as 1.24.
    return platform::Format("%0.2f;%0.2f", {p.X, p.Y});
}

} // namespace tarvo
