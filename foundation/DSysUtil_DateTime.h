// Date and time as text by a pattern of the format settings ("d.M.yyyy", "h:mm:ss").
#pragma once

#include "foundation/DSysUtil_Records.h" // TFormatSettings

#include <ctime>
#include <string>
#include <string_view>

namespace tarvo {

// Pattern letters: d dd day, M MM month, yy yyyy year, h hh H HH hour (0-23), m mm minute, s ss second;
// text in single quotes and every other character stand as they are.
std::string FormatDateTime(std::string_view pattern, const std::tm& t);
// The short date and the long time of the settings, with one space between.
std::string DateTimeToStr(const std::tm& t, const TFormatSettings& f);
// The local time now.
std::tm LocalNow();

} // namespace tarvo
