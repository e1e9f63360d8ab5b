// Date and time as text by a pattern of the format settings ("d.M.yyyy", "h:mm:ss"), and the day numbers
// of stored dates (days since 30 December 1899) in the program's short date form.
#pragma once

#include "foundation/DSysUtil_Records.h" // TFormatSettings

#include <cstdint>
#include <ctime>
#include <optional>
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

// Days since 30 December 1899 of a calendar date; 0 when there is no such date.
double EncodeDateDays(int32_t year, int32_t month, int32_t day);
// The calendar date of a day number, its time of day dropped; false for 0 (no date), a non-finite number
// or one more than 3e6 days either way.
bool DecodeDateDays(double days, int32_t& year, int32_t& month, int32_t& day);
// The program's short date form "d.M.yyyy" of the day; empty for 0 (no date).
std::string DateToShortStr(double days);
// The calendar day and time of day (to the nearest second) of a day number; none as DecodeDateDays.
std::optional<std::tm> DaysToTm(double days);
// The day with its time as ISO 8601 text "yyyy-MM-dd HH:mm:ss" (to the nearest second); empty for 0.
std::string DateTimeToIsoStr(double days);
// The day of a short date "d.M.yyyy" (blanks around it allowed); 0 when empty or no date.
double ShortStrToDate(std::string_view text);

// An ISO 8601 date ("2021-03-15") or date and time ("2021-03-15T10:30:00", seconds and their fraction
// optional), with "Z" or a zone offset ("+02:00", "-0130") converted to local time: "yyyy-MM-dd" for a date
// alone, "yyyy-MM-dd HH:mm:ss" otherwise; none for any other text.
std::optional<std::string> IsoNaMistniCas(std::string_view text);
// The same date or date and time, "Z" after it allowed, as days since 30 December 1899 with the time as
// their fraction; 0 for any other text.
double IsoNaDny(std::string_view text);

} // namespace tarvo
