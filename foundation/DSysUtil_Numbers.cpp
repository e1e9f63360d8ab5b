/*
 * Turns typed text into numbers and numbers into display text, and brings angles, sizes and the
 * clock into the units used elsewhere. The readers that take a comma rewrite it as a point and
 * then share one strict parser, which reports success as code 0 and a failure as a position. Apart
 * from the area unit in NumbersCtx and the time zone offset kept per thread by NowDT, the
 * functions keep no state of their own and can be called in any order.
 */
#include "foundation/DSysUtil_Numbers.h"

#include "foundation/DMath.h"
#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace tarvo {

using platform::Format;

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The standard text-to-float conversion: optional sign, digits with an optional '.', an optional
// exponent. Leading blanks are skipped. Code is the 1-based position of the first bad character,
// or one past the end when the text stops too early.
void ValFloat(std::string_view s, double& x, int32_t& code) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Digits before and after the point count together, so "5." and ".5" pass while "." alone
    // fails with code 2.
    size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) {
        x = 0;
        code = static_cast<int32_t>(i + 1);
        return;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        size_t expDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++expDigits;
        // An exponent mark needs digits after it: "1e" ends too early and gives code 3.
        if (expDigits == 0) {
            x = 0;
            code = static_cast<int32_t>(i + 1);
            return;
        }
    }
    // Whatever is left over is an error, a trailing blank included: "12 " gives code 3.
    if (i < s.size()) {
        x = 0;
        code = static_cast<int32_t>(i + 1);
        return;
    }
    // The syntax is checked above; the value is read whatever the C locale says.
    x = platform::LeadingDouble(s.substr(start));
    code = 0;
}

} // namespace

// Code counts positions after the blanks are dropped, so for "1 2x" it is 3.
void ValFloatComma(std::string_view s, double& x, int32_t& code) {
    std::string t;
    for (char c : s)
        if (c != ' ')
            t += c == ',' ? '.' : c;
    if (t.empty()) {
        x = 0;
        code = 0;
        return;
    }
    ValFloat(t, x, code);
}

std::optional<double> ReadFloatComma(std::string_view s) {
    double x = 0;
    int32_t code = 0;
    ValFloatComma(s, x, code);
    // ValFloatComma reports blank text as a valid 0, so blank input has to be told apart here.
    if (code != 0 || s.find_first_not_of(' ') == std::string_view::npos || !std::isfinite(x))
        return std::nullopt;
    return x;
}

// Only leading blanks are tolerated here, unlike in ValFloatComma: "1 2" and "12 " give the
// default, as does empty text.
double ValFloatDefA(const char* p, double defaultValue) {
    if (!p)
        return defaultValue;
    std::string t(p);
    for (char& c : t)
        if (c == ',')
            c = '.';
    double x;
    int32_t code;
    ValFloat(t, x, code);
    return code == 0 ? x : defaultValue;
}

std::string FloatToStrTrunc(int32_t n, double x) {
    // A value below a decimal only by its binary form (0.29 is 0.28999...) keeps that decimal.
    const double step = std::pow(10.0, -n), q = x / step, whole = std::round(q);
    // The tolerance grows with q, as its rounding error does. At n = 2, 0.29 gives a q within it
    // of 29 and prints 0.29, while 0.299 gives 29.9 and goes on to the truncation.
    if (std::fabs(q - whole) <= 1e-12 * std::max(1.0, std::fabs(q)))
        return Format("%0.*f", {n, whole * step});
    return Format("%0.*f", {n, TruncToPow10(static_cast<int8_t>(-n), x)});
}

std::string AreaToStr(double x) {
    // Hectares are rounded to four decimals and lose their sign, so 12345 gives 1.2345ha; square
    // metres keep the sign and are cut to two decimals.
    if (NumbersCtx().AreasInHectares)
        return Format("%0.4fha", {std::fabs(x * 0.0001)});
    return FloatToStrTrunc(2, x) + "m2";
}

std::string FloatToStrNZ(int32_t n, bool emptyZero, double x) {
    // The test is on the value and not on the printed text: 0.001 with n = 2 still gives "0.00".
    if (emptyZero && x == 0)
        return "";
    return Format("%0.*f", {n, x});
}

std::string IntToStrNZ(int32_t i, bool emptyZero) {
    if (emptyZero && i == 0)
        return "";
    return std::to_string(i);
}

// Empty text passes, and so does a lone sign when signs are allowed, so true does not promise that
// there is a number.
bool IsDigitsStr(std::string_view s, bool allowSign) {
    size_t i = 0;
    if (allowSign && !s.empty() && s[0] >= '+' && s[0] <= '-') // '+', ',' or '-'
        i = 1;
    for (; i < s.size(); ++i)
        if (!IsDigit(s[i]))
            return false;
    return true;
}

bool ParseUnsigned(std::string_view s, int32_t& v) {
    // Nine digits reach at most 999999999, so the sum below cannot overflow. After a false result
    // v may hold a partial value.
    if (s.empty() || s.size() > 9)
        return false;
    v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    return true;
}

bool IsPositiveIntStr(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$')
        base = 16, ++i;
    else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
        base = 16, i += 2;
    if (i >= s.size())
        return false;
    std::string digits(s.substr(i));
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(digits.c_str(), &end, base);
    // strtoull would itself accept a blank or a sign, so "$-5" has to be refused by its first
    // character after the prefix.
    if (errno != 0 || *end != '\0' || digits[0] == '-' || digits[0] == '+' || digits[0] == ' ')
        return false;
    if (v > static_cast<unsigned long long>(INT64_MAX))
        return false;
    return !negative && v > 0;
}

std::string DegToDmsStr(int32_t n, double x) {
    double d = std::trunc(x);
    double fx = x - d;
    double m = std::trunc(fx * 60);
    double sm = fx * 60;
    // The added millionth of a second lifts values that binary rounding left just short of a whole
    // second. The carries then run from fraction to seconds to minutes to degrees, and need that
    // order: 10.99999999999 first gives 59 minutes and 60 seconds, then 60 minutes, and ends as 11
    // degrees, 0 minutes, 0 seconds.
    double s = (sm - std::trunc(sm)) * 60 + 0.000001;
    double f = std::nearbyint((s - std::trunc(s)) * 100000);
    if (f >= 100000) {
        f = 0;
        s += 1;
    }
    if (std::trunc(s) == 60) {
        s = 0;
        m += 1;
    }
    if (m >= 60) {
        m -= 60;
        d += 1;
    }
    while (d >= 360)
        d -= 360;
    return Format("%d\u00B0 %2.2d\u00B4 %2.2d\u02DD %-*.*d",
                  {static_cast<int64_t>(d), static_cast<int64_t>(m), static_cast<int64_t>(std::trunc(s)), n,
                   n, static_cast<int64_t>(f)});
}

double RoundSize002(double x) {
    if (x < 0.1)
        return 0.1;
    if (x > 1310.7)
        return 1310.7;
    // Rounds to a whole number of 0.02 steps: 0.333 is 16.65 steps, becomes 17 and gives 0.34.
    return RoundToPow10(-2, std::nearbyint(x * 50) * 0.02);
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    const int64_t p = int64_t(a) * b;
    int64_t q = p / c;
    const int64_t r = p % c;
    // The division cuts towards zero, so a remainder of at least half of c moves q one away from
    // it: 7 / 2 gives 3, remainder 1, and becomes 4; -7 / 2 becomes -4. c is widened before it is
    // negated because INT32_MIN has no positive int32_t counterpart.
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -int64_t(c) : int64_t(c)))
        q += (p < 0) != (c < 0) ? -1 : 1;
    return q < INT32_MIN || q > INT32_MAX ? -1 : int32_t(q);
}

double IntToAngle(int32_t a) {
    return a * 1e-8;
}

// NormAngle brings the angle into one turn first, so the result stays below about 628318531 and
// fits; a negative angle comes back as its positive equivalent.
int32_t AngleToInt(double x) {
    return static_cast<int32_t>(std::nearbyint(NormAngle(x) * 1e8));
}

double NormAngle(double x) {
    if (std::isnan(x))
        return 0;
    // Takes whole turns off a large angle in one step, so the loops below run only a few times.
    if (x < -20 || x > 20)
        x -= std::trunc(x / Pi2) * Pi2;
    while (x < 0)
        x += Pi2;
    while (x >= Pi2)
        x -= Pi2;
    // Values within 1e-9 of either end of the turn become 0, so a zero direction with a tiny
    // negative error does not end up as almost a full turn.
    if (std::fabs(x - Pi2) < 1e-9 || std::fabs(x) < 1e-9)
        return 0;
    return x;
}

namespace {
int32_t RomanValue(char c) {
    switch (c) {
    case 'M':
    case 'm':
        return 1000;
    case 'D':
    case 'd':
        return 500;
    case 'C':
    case 'c':
        return 100;
    case 'L':
    case 'l':
        return 50;
    case 'X':
    case 'x':
        return 10;
    case 'V':
    case 'v':
        return 5;
    case 'I':
    case 'i':
        return 1;
    default:
        return 0;
    }
}
} // namespace

// Any character outside the Roman letters, a non-ASCII one included, makes the result 0, so the
// UTF-8 text needs no recoding to the 8-bit code page first.
int32_t RomanToInt(std::string_view s) {
    return RomanToIntA(s);
}

int32_t RomanToIntA(std::string_view s) {
    size_t i = 0;
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        i = 1;
    int32_t sum = 0;
    while (i < s.size()) {
        int32_t v = RomanValue(s[i]);
        if (v == 0)
            return 0;
        // A smaller letter before a larger one is subtracted from it as a pair: MCMXC is 1000 +
        // 900 + 90. The order of letters is not checked, so IIII gives 4 and IC gives 99.
        int32_t next = i + 1 < s.size() ? RomanValue(s[i + 1]) : 0;
        if (next > v) {
            sum += next - v;
            i += 2;
        } else {
            sum += v;
            i += 1;
        }
    }
    return negative ? -sum : sum;
}

std::string IntToRoman(int32_t n) {
    if (n < 1)
        return "";
    // Thousands have no letter above M, so 4000 becomes MMMM.
    std::string s(n / 1000, 'M');
    // Writes one decimal place with its own three letters; for 1994 the calls after the M add CM,
    // XC and IV.
    auto digit = [&s](int d, char one, char five, char ten) {
        if (d == 9) {
            s += one;
            s += ten;
        } else if (d >= 5) {
            s += five;
            s.append(d - 5, one);
        } else if (d == 4) {
            s += one;
            s += five;
        } else {
            s.append(d, one);
        }
    };
    digit(n / 100 % 10, 'C', 'D', 'M');
    digit(n / 10 % 10, 'X', 'L', 'C');
    digit(n % 10, 'I', 'V', 'X');
    return s;
}

double NowDT() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The zone's offset of the second asked for last: a list's building stamps every new point, and
    // the time zone's conversion costs more than the rest of the stamp.
    thread_local time_t lastSec = -1;
    thread_local long lastOffset = 0;
    if (ts.tv_sec != lastSec) {
        tm lt{};
        localtime_r(&ts.tv_sec, &lt);
        lastSec = ts.tv_sec;
        lastOffset = lt.tm_gmtoff;
    }
    // 25569 is the day number of the Unix epoch. Half a day after it, in a zone one hour ahead,
    // the result is 25569 + (43200 + 3600) / 86400, about 25569.5417.
    return 25569.0 +
           (static_cast<double>(ts.tv_sec) + static_cast<double>(lastOffset) + ts.tv_nsec * 1e-9) / 86400.0;
}

} // namespace tarvo
