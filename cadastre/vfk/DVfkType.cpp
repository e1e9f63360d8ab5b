/*
 * Translates the names of VFK data groups and blocks to indexes and back, and calendar dates to
 * day numbers and back. The two name tables fix the indexes by position, and other code stores and
 * compares these indexes. Dates pass through a count of days since 1 January 1970, shifted by
 * DelphiEpoch to the scale that starts on 30 December 1899. Encoding does not check its input, so
 * VfkValidDate has to be asked first, while decoding checks its range itself.
 */
#include "cadastre/vfk/DVfkType.h"

#include "platform/Exception.h"
#include "platform/Format.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr std::string_view SkupinyVfk[VfkSkupinCount] = {"NEMO", "JEDN", "BDPA", "VLST", "JPVZ", "RIZE", "PKMP",
                                                         "BPEJ", "GMPL", "DEBO", "ADRM", "REZE", "KPU"};

// The position is the block id used in TVfkPolDsc::Kod_ID and as the index of the reader's block
// array. The reader of the new state counts on PAR being 0, so entries must not be moved.
constexpr std::string_view BlokyVfk[VfkBlokuCount] = {
    "PAR",    "BUD",    "ZPOCHN", "DRUPOZ", "ZPVYPO", "ZDPAZE", "ZPURVY", "TYPBUD",  "MAPLIS", "KATUZE", "OBCE",
    "CASOBC", "OKRESY", "RZO",    "ZPVYBU", "JED",    "TYPJED", "ZPVYJE", "BDP",     "OPSUB",  "VLA",    "CHAROS",
    "TEL",    "JPV",    "TYPRAV", "RIZENI", "RIZKU",  "OBJRIZ", "PRERIZ", "UCAST",   "ADRUC",  "LISTIN", "DUL",
    "LDU",    "TYPLIS", "TYPPRE", "TYPRIZ", "TYPUCA", "UCTYP",  "RL",     "SOBR",    "SBP",    "SBM",    "KODCHB",
    "TYPSOS", "HP",     "OP",     "OB",     "DPM",    "OBBP",   "TYPPPD", "HBPEJ",   "OBPEJ",  "NZ",     "ZPMZ",
    "NZZP",   "SPOL",   "KRAJE",  "CABU",   "OBESMF", "ZVB",    "OBDEBO", "BUDOBJ",  "ADROBJ", "NKRAJE", "POM",
    "SPOM",   "RECI",   "DOCI",   "REZBP",  "DOHICI", "PUPIN",  "PUPOUT", "PURZO",   "PS",     "RU",     "UCEL",
    "RJPV",   "DDUL",   "DOBESMF", "PARG",  "BUDG",   "BDPG",   "HPG",    "OPG",     "OBG",    "ZVBG",   "DPMG",
    "SBPG",   "OBPEJG", "SBMG",   "HBPEJG", "OBDEBOG"};

template <size_t N> int32_t IndexIn(const std::string_view (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return static_cast<int32_t>(i);
    return -1;
}

// Days from 1 March of year 0 of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the previous year, which puts the leap day last.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years too.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // The day within a year that starts on 1 March. For 30 December it is (153 * 9 + 2) / 5 + 30 -
    // 1 = 304.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 1 March of year 0 to 1 January 1970.
    return era * 146097 + doe - 719468;
}

// Day number of 30 December 1899 on the scale of DaysFromCivil (days since 1 January 1970).
const int64_t DelphiEpoch = DaysFromCivil(1899, 12, 30);

} // namespace

std::string_view VfkSkupinaName(int32_t i) {
    return i >= 0 && i < VfkSkupinCount ? SkupinyVfk[i] : std::string_view();
}

std::string_view VfkBlokName(int32_t i) {
    return i >= 0 && i < VfkBlokuCount ? BlokyVfk[i] : std::string_view();
}

int32_t IndexSkupinyVfk(std::string_view name) {
    return IndexIn(SkupinyVfk, name);
}

int32_t IndexBlokuVfk(std::string_view name) {
    return IndexIn(BlokyVfk, name);
}

bool VfkValidDate(int32_t year, int32_t month, int32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // The month must already be checked here, because it indexes the table. 29 February passes for
    // 2000 and fails for 1900.
    static constexpr int32_t days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The date must be valid. 1 January 1900 gives 2.
double VfkEncodeDate(int32_t year, int32_t month, int32_t day) {
    return static_cast<double>(DaysFromCivil(year, month, day) - DelphiEpoch);
}

TVfkDateParts VfkDecodeDateTime(double dt) {
    // Checked before any conversion: a day number of a file may be anything a double holds.
    static const double first = VfkEncodeDate(1, 1, 1), last = VfkEncodeDate(9999, 12, 31);
    // The negated form also refuses NaN, for which every comparison is false. The margin below the
    // first day is needed because times there are subtracted: noon of that day is first - 0.5.
    if (!(dt > first - 1 && dt < last + 1))
        throw platform::EConvertError(platform::Format("Den %g je mimo roky 1 až 9999", {dt}));
    // Negative day numbers count whole days backwards and the time forwards from that day.
    double whole = std::floor(dt);
    double frac = dt - whole;
    // For -1.25 the day is -1 and the time 0.25, that is 29 December 1899, 06:00.
    if (dt < 0) {
        whole = std::ceil(dt);
        frac = whole - dt;
    }
    int64_t secs = std::llround(frac * 86400.0);
    int64_t days = static_cast<int64_t>(whole);
    if (secs >= 86400) {
        secs -= 86400;
        days += dt < 0 ? -1 : 1;
    }
    // Civil date from days since 1970-01-01.
    const int64_t z = days + DelphiEpoch + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 9 is December and 10 is January, which belongs to the next
    // calendar year. Day 304 gives month 9 and day 304 - 275 + 1 = 30, the 30 December encoded
    // above.
    const int64_t mp = (5 * doy + 2) / 153;
    TVfkDateParts p;
    p.Day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    p.Month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    p.Year = static_cast<int32_t>(yoe + era * 400 + (p.Month <= 2));
    p.Hour = static_cast<int32_t>(secs / 3600);
    p.Min = static_cast<int32_t>(secs / 60 % 60);
    p.Sec = static_cast<int32_t>(secs % 60);
    return p;
}

} // namespace tarvo
