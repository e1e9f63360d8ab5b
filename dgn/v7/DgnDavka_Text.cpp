/*
 * Splits an angle in radians into degrees, minutes and seconds, prints it, and reads Roman sheet
 * numerals. DmsToStr builds on RadToDms, which drops the sign, and puts the sign back itself.
 */
#include "dgn/v7/DgnDavka_Text.h"

#include "foundation/DSysUtil_Numbers.h" // IntToRoman, StupneZRad
#include "foundation/DSysUtil_Text.h"    // TrimA
#include "platform/Format.h"
#include "platform/Utf8.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace tarvo {

using platform::Format;

TDms RadToDms(double Angle, int32_t Decimals) {
    const double x = std::fabs(Angle) * StupneZRad;
    TDms r;
    r.Deg = std::trunc(x);
    const double m = (x - r.Deg) * 60;
    r.Min = std::trunc(m);
    r.Sec = (m - r.Min) * 60;
    // Rounding goes through the printed form, so 59.996 with two decimals becomes 60 here and is
    // carried into the minutes below instead of being printed as 60.
    if (Decimals >= 0)
        r.Sec = platform::ParseDouble(Format("%0.*f", {Decimals, r.Sec})).value_or(r.Sec);
    if (r.Sec >= 60) {
        r.Sec = 0;
        r.Min += 1;
    }
    if (r.Min >= 60) {
        r.Min = 0;
        r.Deg += 1;
    }
    while (r.Deg >= 360)
        r.Deg -= 360;
    return r;
}

std::string DmsToStr(int32_t Decimals, double Angle) {
    if (Decimals > 17)
        Decimals = 17;
    // RadToDms would leave the seconds unrounded for a negative count.
    if (Decimals < 0)
        Decimals = 0;
    const TDms d = RadToDms(Angle, Decimals);
    // The seconds right-aligned in two places before the point; the leading blank becomes "0".
    std::string sec = Format("%0.*f", {Decimals, d.Sec});
    // Two digits, the point and the decimals: "5.20" is padded to "05.20", which puts the point at
    // index 2 for the replacement below.
    const size_t width = Decimals > 0 ? size_t(Decimals) + 3 : 2;
    if (sec.size() < width)
        sec.insert(0, width - sec.size(), '0');
    if (Decimals > 0 && sec.size() > 2)
        sec.replace(2, 1, "˝");
    else
        sec += "˝";
    const int min = static_cast<int>(d.Min);
    return std::string(Angle < 0 ? "-" : "") + std::to_string(static_cast<int>(d.Deg)) + "°" +
           (min < 10 ? "0" : "") + std::to_string(min) + "´" + sec;
}

int32_t RomanSheetNumber(std::string_view Text) {
    const std::string t = platform::UpperCaseUtf8(TrimA(Text));
    // Only the spelling that IntToRoman gives is matched.
    for (int32_t n = 36; n >= 1; --n)
        if (t == IntToRoman(n))
            return n;
    return 0;
}

} // namespace tarvo
