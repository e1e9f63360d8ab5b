/*
 * Converts dates and times between calendar fields, day numbers whose fraction is the time of day,
 * and text. EncodeDateDays and DecodeDateDays hold the calendar arithmetic for day numbers, so the
 * formatting and parsing functions built on them share one epoch and one meaning of 0. The small
 * parsing helpers take the text by reference and cut off what they have read; their callers then
 * look at what is left to choose the next step or to refuse trailing characters. Bad input is
 * reported through the return value, as 0, false, an empty string or no value.
 */
#include "foundation/DSysUtil_DateTime.h"

#include "platform/Clock.h"
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tarvo {

namespace {

// Pads with zeros to at least the given width and never shortens: 7 with width 2 gives "07", 2021
// with width 1 stays "2021".
std::string Number(int value, size_t width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", int(width), value);
    return buf;
}

} // namespace

std::string FormatDateTime(std::string_view pattern, const std::tm& t) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const size_t end = pattern.find('\'', i + 1);
            // A quote without a partner takes the rest of the pattern as literal text; i then
            // lands past the end and the loop stops.
            const size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        // The length of a run of equal letters selects the form, so "d.M.yyyy" is handled as the
        // runs d, ".", M, "." and yyyy. Case matters: M is the month and m the minute.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
        case 'd':
            out += Number(t.tm_mday, run >= 2 ? 2 : 1);
            break;
        case 'M':
            out += Number(t.tm_mon + 1, run >= 2 ? 2 : 1);
            break;
        case 'y':
            // One or two letters give the last two digits of the year, three or more give four
            // digits: 2021 becomes "21" or "2021".
            out += run >= 3 ? Number(t.tm_year + 1900, 4) : Number((t.tm_year + 1900) % 100, 2);
            break;
        case 'h':
        case 'H':
            out += Number(t.tm_hour, run >= 2 ? 2 : 1);
            break;
        case 'm':
            out += Number(t.tm_min, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += Number(t.tm_sec, run >= 2 ? 2 : 1);
            break;
        default:
            out.append(run, c);
            break;
        }
        i += run;
    }
    return out;
}

std::string DateTimeToStr(const std::tm& t, const TFormatSettings& f) {
    return FormatDateTime(f.ShortDateFormat, t) + " " + FormatDateTime(f.LongTimeFormat, t);
}

std::tm LocalNow() {
    return platform::LocalTimeNow();
}

namespace {

constexpr std::chrono::sys_days DayZero = std::chrono::sys_days(std::chrono::year(1899) / 12 / 30);

// A number of 1 to 4 digits at the start of text, which moves past it.
bool DateNumber(std::string_view& text, int32_t& v) {
    // At most four characters are offered to from_chars, so a fifth digit stays in the text and
    // fails the caller's test for a dot or the end.
    const char* end = text.data() + std::min<size_t>(text.size(), 4);
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr == text.data() || v < 0)
        return false;
    text.remove_prefix(size_t(r.ptr - text.data()));
    return true;
}

} // namespace

double EncodeDateDays(int32_t year, int32_t month, int32_t day) {
    using namespace std::chrono;
    // Checked before the chrono types are built, because their month and day hold only small
    // values and an out-of-range number could turn into a valid one.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    const year_month_day ymd{std::chrono::year(year), std::chrono::month(unsigned(month)),
                             std::chrono::day(unsigned(day))};
    // ok() refuses days the month lacks, such as 30 February. 15 March 2021 gives 44270, and dates
    // before the epoch give negative numbers. The epoch day itself gives 0, the same as no date.
    return ymd.ok() ? double((sys_days(ymd) - DayZero).count()) : 0;
}

bool DecodeDateDays(double days, int32_t& year, int32_t& month, int32_t& day) {
    // Beyond some 8000 years either way a day number is damage, not a date.
    if (days == 0 || !std::isfinite(days) || std::fabs(days) > 3e6)
        return false;
    // floor, not truncation, keeps the time of day counting forward before the epoch too: -0.25
    // belongs to day -1, 29 December 1899, at 18:00. The limit above also keeps the conversion to
    // an integer in range.
    const std::chrono::year_month_day ymd{DayZero + std::chrono::days(int64_t(std::floor(days)))};
    year = int(ymd.year());
    month = int32_t(unsigned(ymd.month()));
    day = int32_t(unsigned(ymd.day()));
    return true;
}

std::string DateToShortStr(double days) {
    int32_t y = 0, m = 0, d = 0;
    if (!DecodeDateDays(days, y, m, d))
        return {};
    char buf[24];
    std::snprintf(buf, sizeof buf, "%d.%d.%d", d, m, y);
    return buf;
}

std::optional<std::tm> DaysToTm(double days) {
    int32_t y = 0, m = 0, d = 0;
    if (!DecodeDateDays(days, y, m, d))
        return std::nullopt;
    const int64_t seconds = std::llround(days * 86400.0);
    // Integer division rounds toward zero, so negative seconds are divided in a way that rounds
    // down. For -0.25 days, -21600 seconds give day -1 and inDay 64800, which is 18:00; inDay is
    // thus always 0 to 86399.
    const int64_t day = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const int64_t inDay = seconds - day * 86400;
    // Rounded to the second, the last half second of a day is the next day's midnight.
    if (day != int64_t(std::floor(days)) && !DecodeDateDays(double(day) + 0.5, y, m, d))
        return std::nullopt;
    // The weekday, the day of the year and the daylight-saving flag are not computed and stay 0.
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = int(inDay / 3600);
    t.tm_min = int(inDay / 60 % 60);
    t.tm_sec = int(inDay % 60);
    return t;
}

std::string DateTimeToIsoStr(double days) {
    const std::optional<std::tm> t = DaysToTm(days);
    if (!t)
        return {};
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1,
                  t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
    return buf;
}

double ShortStrToDate(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // Each part must be followed directly by its dot, and the year by the end of the text, so
    // blanks inside the date give 0. The year is taken as written: "1.1.21" means the year 21.
    int32_t d = 0, m = 0, y = 0;
    if (!DateNumber(text, d) || text.empty() || text.front() != '.')
        return 0;
    text.remove_prefix(1);
    if (!DateNumber(text, m) || text.empty() || text.front() != '.')
        return 0;
    text.remove_prefix(1);
    if (!DateNumber(text, y) || !text.empty())
        return 0;
    return EncodeDateDays(y, m, d);
}

namespace {

// Exactly n digits at the start of text, which moves past them.
bool IsoDigits(std::string_view& text, size_t n, int& v) {
    // The digits are tested first because from_chars alone would accept a minus sign or stop early
    // at fewer than n digits.
    if (text.size() < n || !std::all_of(text.begin(), text.begin() + std::ptrdiff_t(n),
                                        [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + n, v);
    if (ec != std::errc() || p != text.data() + n)
        return false;
    text.remove_prefix(n);
    return true;
}

// Leaves the text untouched when the character differs, so callers can try alternatives one after
// another with ||.
bool IsoSeparator(std::string_view& text, char c) {
    if (text.empty() || text.front() != c)
        return false;
    text.remove_prefix(1);
    return true;
}

// The fields of an ISO 8601 date ("2021-03-15") or date and time ("2021-03-15T10:30:00", seconds and
// their fraction optional); text keeps what follows them (a zone, or anything else).
struct TIsoCasti {
    std::chrono::year_month_day Den;
    // Tells whether a time followed the date; when false, the time fields keep their zeros and the
    // value stands for midnight.
    bool Cas = false;
    int H = 0, Mi = 0, S = 0;
    double Zlomek = 0; // of the second
};

// On failure the text may already be partly consumed, so a caller has to give up rather than try
// another form on it.
bool IsoCasti(std::string_view& text, TIsoCasti& c) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0;
    if (!IsoDigits(text, 4, y) || !IsoSeparator(text, '-') || !IsoDigits(text, 2, mo) ||
        !IsoSeparator(text, '-') || !IsoDigits(text, 2, d))
        return false;
    c.Den = year_month_day{year(y), month(unsigned(mo)), day(unsigned(d))};
    if (!c.Den.ok())
        return false;
    c.Cas = IsoSeparator(text, 'T') || IsoSeparator(text, ' ');
    if (!c.Cas)
        return true;
    if (!IsoDigits(text, 2, c.H) || !IsoSeparator(text, ':') || !IsoDigits(text, 2, c.Mi))
        return false;
    if (IsoSeparator(text, ':') && !IsoDigits(text, 2, c.S))
        return false;
    if (IsoSeparator(text, '.') || IsoSeparator(text, ',')) {
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return false; // a separator without digits
        // Each further digit weighs a tenth of the one before: "25" adds 0.2 and 0.05. The number
        // of digits is not limited.
        for (double rad = 0.1; !text.empty() && text.front() >= '0' && text.front() <= '9'; rad /= 10) {
            c.Zlomek += (text.front() - '0') * rad;
            text.remove_prefix(1);
        }
    }
    // Hour 24 and a leap second written as 60 are refused.
    return c.H <= 23 && c.Mi <= 59 && c.S <= 59;
}

} // namespace

std::optional<std::string> IsoNaMistniCas(std::string_view text) {
    using namespace std::chrono;
    TIsoCasti c;
    if (!IsoCasti(text, c))
        return std::nullopt;
    const int y = int(c.Den.year()), mo = int(unsigned(c.Den.month())), d = int(unsigned(c.Den.day()));
    // Without a zone the fields are taken as local time already and are only reformatted; a
    // fraction of a second is dropped.
    if (text.empty()) {
        if (!c.Cas)
            return platform::Format("%.4d-%.2d-%.2d", {y, mo, d});
        std::tm t{};
        t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = c.H, t.tm_min = c.Mi,
        t.tm_sec = c.S;
        return FormatDateTime("yyyy-MM-dd HH:mm:ss", t);
    }
    int posun = 0;
    if (!IsoSeparator(text, 'Z')) {
        // The sign is read before IsoSeparator removes it; front() is valid because empty text has
        // returned above.
        const bool minus = text.front() == '-';
        int oh = 0, om = 0;
        if (!(IsoSeparator(text, '+') || IsoSeparator(text, '-')) || !IsoDigits(text, 2, oh))
            return std::nullopt;
        // The colon and the offset's minutes are both optional, so "+02:00", "+0200" and "+02" all
        // give 7200 seconds, and "-0130" gives -5400.
        IsoSeparator(text, ':');
        if (!text.empty() && !IsoDigits(text, 2, om))
            return std::nullopt;
        posun = (minus ? -1 : 1) * (oh * 60 + om) * 60;
    }
    if (!text.empty())
        return std::nullopt;
    // The offset is how far the written time runs ahead of UTC, so it is subtracted: 10:30 with
    // "+02:00" is 08:30 UTC. A date with a zone but no time counts as midnight in that zone.
    const std::time_t utc =
        std::time_t((sys_days(c.Den).time_since_epoch() / seconds(1)) + c.H * 3600 + c.Mi * 60 + c.S - posun);
    std::tm mistni{};
    localtime_r(&utc, &mistni);
    return FormatDateTime("yyyy-MM-dd HH:mm:ss", mistni);
}

double IsoNaDny(std::string_view text) {
    TIsoCasti c;
    if (!IsoCasti(text, c))
        return 0;
    // "Z" is skipped without any shift, so the result holds the clock time as written, unlike
    // IsoNaMistniCas. A numeric offset stays in the text and gives 0.
    IsoSeparator(text, 'Z');
    if (!text.empty())
        return 0;
    const int32_t y = int32_t(c.Den.year());
    const double den = EncodeDateDays(y, int32_t(unsigned(c.Den.month())), int32_t(unsigned(c.Den.day())));
    // The time is added even to negative days, matching the floor in DecodeDateDays. Noon on 15
    // March 2021 gives 44270.5. A day number of 0 is returned as 0 whatever the time, so it still
    // reads as no date.
    return den == 0 ? 0 : den + (c.H * 3600.0 + c.Mi * 60.0 + c.S + c.Zlomek) / 86400.0;
}

} // namespace tarvo
