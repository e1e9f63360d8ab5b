// Small text helpers of the DGN commands: angles in degrees, minutes and seconds, as the status line
// shows geographic positions, and the Roman numerals of map sheets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

struct TDms {
    double Deg = 0;
    double Min = 0;
    double Sec = 0;
};

// The absolute angle split into degrees, minutes and seconds; Decimals >= 0 rounds the seconds to that
// many places first and carries a full minute and degree (degrees below 360).
TDms RadToDms(double Angle, int32_t Decimals);
// "-28°38´52˝40": the sign, degrees, two-digit minutes, then the seconds with "˝" in place of the decimal
// point (or after them without decimals); at most 17 decimals.
std::string DmsToStr(int32_t Decimals, double Angle);
// The value 1 to 36 of a Roman sheet numeral (case and surrounding blanks aside), 0 for any other text.
int32_t RomanSheetNumber(std::string_view Text);

} // namespace tarvo
