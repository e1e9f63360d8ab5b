/*
 * Turns numbers and texts into strings by a percent pattern and reads numbers back, leaving the
 * digits to std::to_chars and std::from_chars so that the C locale has no say. Format walks the
 * pattern once, takes its arguments through one running position and sends every converted value
 * through Pad. The helpers before it work on plain digit strings, and FloatToFixed does its own
 * decimal rounding on them. In the other direction, ParseDouble is LeadingDouble plus the demand
 * that the whole text was used.
 */
#include "platform/Format.h"

#include "platform/Exception.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <vector>

namespace tarvo::platform {

// Strict on purpose of the type: a Float argument is not truncated but throws, so a double passed
// for %d, or for a '*' width, is an error.
int64_t TVarRec::AsInt() const {
    if (FKind != TKind::Int)
        throw EConvertError("Format: an integer argument was expected");
    return FInt;
}

// An Int argument is widened, so %f accepts 3 as well as 3.0. Integers beyond 2^53 may lose their
// last digits here.
double TVarRec::AsFloat() const {
    if (FKind == TKind::Int)
        return static_cast<double>(FInt);
    if (FKind != TKind::Float)
        throw EConvertError("Format: a number argument was expected");
    return FFloat;
}

namespace {

// Significant decimal digits of |x| (17 of them) and the decimal exponent of the first one.
struct TDecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The sign is dropped and the point removed: 1234.5 is written as 1.2345000000000000e+03 and gives
// the digits 12345000000000000 with exponent 3. The value must be finite, as the search for 'e'
// relies on an exponent being there.
TDecimalDigits DecimalDigits(double x) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 16);
    std::string_view text(buf, res.ptr - buf);
    TDecimalDigits d;
    size_t ePos = text.find('e');
    for (char c : text.substr(0, ePos))
        if (c != '.')
            d.digits += c;
    // from_chars accepts a minus but no plus, so a '+' before the exponent has to be stepped over.
    std::from_chars(text.data() + ePos + 1 + (text[ePos + 1] == '+'), text.data() + text.size(), d.exponent);
    return d;
}

std::string NonFinite(double x) {
    if (std::isnan(x))
        return "NAN";
    return x < 0 ? "-INF" : "INF";
}

// UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts the code
// points.
size_t CodePointCount(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

// Byte length of the first n code points of s.
size_t CodePointPrefix(std::string_view s, size_t n) {
    size_t i = 0;
    for (; i < s.size(); ++i) {
        // The cut falls on the lead byte of the code point after the last wanted one, so
        // continuation bytes stay with their character. A text shorter than n is taken whole.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == 0)
                break;
            --n;
        }
    }
    return i;
}

// Precision counts significant digits, hence one less after the point. The exponent is brought to
// at least three digits: 1234.5 with precision 5 becomes 1.2345e+03 and then 1.2345E+003.
std::string ScientificText(double x, int precision) {
    if (!std::isfinite(x))
        return NonFinite(x);
    precision = std::clamp(precision, 1, 18);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, precision - 1);
    std::string text(buf, res.ptr - buf);
    size_t ePos = text.find('e');
    std::string expDigits = text.substr(ePos + 2);
    while (expDigits.size() < 3)
        expDigits.insert(0, "0");
    return text.substr(0, ePos) + "E" + text[ePos + 1] + expDigits;
}

// Plain notation is used unless the exponent is below -4 or not below the precision. An exponent
// loses its plus and leading zeros: 1e+20 becomes 1E20 and 1e-05 becomes 1E-5.
std::string GeneralText(double x, int precision) {
    if (!std::isfinite(x))
        return NonFinite(x);
    precision = std::clamp(precision, 1, 18);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, precision);
    std::string text(buf, res.ptr - buf);
    size_t ePos = text.find('e');
    if (ePos == std::string::npos)
        return text;
    std::string mant = text.substr(0, ePos);
    std::string exp = text.substr(ePos + 1);
    bool negExp = exp[0] == '-';
    exp = exp.substr(exp[0] == '-' || exp[0] == '+');
    // The bound of size - 1 keeps the last digit even if the exponent were all zeros.
    exp.erase(0, std::min(exp.find_first_not_of('0'), exp.size() - 1));
    return mant + "E" + (negExp ? "-" : "") + exp;
}

// Width is measured in code points, not bytes, so accented text lines up. A longer text is left
// uncut, and a width of zero or less, such as the -1 for none given, adds nothing.
std::string Pad(std::string s, int width, bool left) {
    size_t len = CodePointCount(s);
    if (width > 0 && len < static_cast<size_t>(width)) {
        std::string fill(width - len, ' ');
        s = left ? s + fill : fill + s;
    }
    return s;
}

std::string IntegerText(int64_t v, int precision, bool isUnsigned, bool hex) {
    bool negative = false;
    uint64_t mag;
    // For example, -1 gives 4294967295 as unsigned and FFFFFFFF in hex, while -3000000000 lies
    // below INT32_MIN and keeps its full 64-bit complement.
    if (isUnsigned || hex) {
        // Negative 32-bit values print as their two's complement, as the class library does.
        mag = (v < 0 && v >= INT32_MIN) ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
    } else {
        negative = v < 0;
        // Subtracting in unsigned arithmetic also works for the lowest int64_t, whose negation
        // would overflow.
        mag = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    }
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, mag, hex ? 16 : 10);
    std::string digits(buf, res.ptr - buf);
    if (hex)
        for (char& c : digits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Precision is a minimum number of digits and the sign is not counted: -5 with precision 3
    // gives -005.
    if (precision > 0 && digits.size() < static_cast<size_t>(precision))
        digits.insert(0, precision - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

} // namespace

// Works on the 17 digits of DecimalDigits. For 0.125 with 2 decimals the exponent is -1, so keep
// is 2: "12" is kept, the next digit 5 rounds it to "13", and padding to "013" splits into 0 and
// 13, giving 0.13.
std::string FloatToFixed(double x, int decimals) {
    if (!std::isfinite(x))
        return NonFinite(x);
    decimals = std::clamp(decimals, 0, 30);
    std::string intPart = "0";
    std::string fracPart(decimals, '0');
    bool nonZero = false;
    if (x != 0) {
        TDecimalDigits d = DecimalDigits(x);
        // Keep the digits down to the last wanted decimal and round half away from zero.
        int keep = d.exponent + 1 + decimals;
        std::string kept;
        // A negative keep means that even the first digit lies more than one place below the last
        // decimal, so the result is zero. At keep 0 nothing is kept, but that first digit can
        // still round up: 0.5 without decimals gives 1.
        if (keep >= 0) {
            kept = d.digits.substr(0, std::min<size_t>(keep, d.digits.size()));
            bool roundUp = static_cast<size_t>(keep) < d.digits.size() && d.digits[keep] >= '5';
            // Places beyond the 17 known digits are filled with zeros.
            kept.append(keep - kept.size(), '0');
            if (roundUp) {
                int i = static_cast<int>(kept.size()) - 1;
                // The carry runs through nines: 9.99 with 1 decimal keeps "99", turns it to "00"
                // and gets a 1 in front, which reads as 10.0.
                for (; i >= 0 && kept[i] == '9'; --i)
                    kept[i] = '0';
                if (i >= 0)
                    ++kept[i];
                else
                    kept.insert(0, "1");
            }
        }
        // kept now holds the value times 10^decimals as a digit string.
        if (kept.size() < static_cast<size_t>(decimals) + 1)
            kept.insert(0, decimals + 1 - kept.size(), '0');
        intPart = kept.substr(0, kept.size() - decimals);
        fracPart = kept.substr(kept.size() - decimals);
        intPart.erase(0, std::min(intPart.find_first_not_of('0'), intPart.size() - 1));
        nonZero = kept.find_first_not_of('0') != std::string::npos;
    }
    // The minus depends on the rounded digits, so -0.001 with 2 decimals prints 0.00 without a
    // sign.
    std::string text = (x < 0 && nonZero) ? "-" + intPart : intPart;
    if (decimals > 0)
        text += "." + fracPart;
    return text;
}

std::string Format(std::string_view pattern, std::initializer_list<TVarRec> args) {
    // Pointers suffice, since the array behind the initializer list lives until the call ends.
    std::vector<const TVarRec*> list;
    for (const TVarRec& a : args)
        list.push_back(&a);
    size_t next = 0;
    auto nextArg = [&]() -> const TVarRec& {
        if (next >= list.size())
            throw EConvertError("Format '" + std::string(pattern) + "': too few arguments");
        return *list[next++];
    };
    // Gives -1 when no number stands at i, which keeps "absent" apart from 0. A '*' consumes an
    // argument, which must be an integer.
    auto readNumber = [&](size_t& i) -> int {
        if (i < pattern.size() && pattern[i] == '*') {
            ++i;
            return static_cast<int>(nextArg().AsInt());
        }
        int n = -1;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9')
            n = (n < 0 ? 0 : n * 10) + (pattern[i++] - '0');
        return n;
    };

    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i >= pattern.size())
            throw EConvertError("Format '" + std::string(pattern) + "': incomplete specifier");
        if (pattern[i] == '%') {
            out += '%';
            continue;
        }
        // Optional argument index "n:" ("*:" takes it from the arguments); without the colon the
        // probe is undone, argument included, so that "%*d" reads its width once.
        const size_t save = i;
        const size_t saveNext = next;
        int index = readNumber(i);
        if (i < pattern.size() && pattern[i] == ':' && index >= 0) {
            // The index counts from 0 and moves the running position, so later specifiers go on
            // after it: "%1:s %0:s %s" prints arguments 1, 0 and 1.
            next = index;
            ++i;
        } else {
            i = save;
            next = saveNext;
        }
        bool left = false;
        if (i < pattern.size() && pattern[i] == '-') {
            left = true;
            ++i;
        }
        int width = readNumber(i);
        int precision = -1;
        if (i < pattern.size() && pattern[i] == '.') {
            ++i;
            // A point without digits means precision 0, whereas no point leaves -1 and lets the
            // type choose its default.
            precision = std::max(readNumber(i), 0);
        }
        if (i >= pattern.size())
            throw EConvertError("Format '" + std::string(pattern) + "': incomplete specifier");
        char type = static_cast<char>(std::tolower(static_cast<unsigned char>(pattern[i])));
        // The value is taken after width and precision, so "%*.*f" expects width, precision and
        // value in that order.
        const TVarRec& arg = nextArg();
        std::string text;
        switch (type) {
        case 'd':
            text = IntegerText(arg.AsInt(), precision, false, false);
            break;
        case 'u':
            text = IntegerText(arg.AsInt(), precision, true, false);
            break;
        case 'x':
            text = IntegerText(arg.AsInt(), precision, true, true);
            break;
        case 'f':
            text = FloatToFixed(arg.AsFloat(), precision < 0 ? 2 : precision);
            break;
        case 'e':
            text = ScientificText(arg.AsFloat(), precision < 0 ? 15 : precision);
            break;
        case 'g':
            text = GeneralText(arg.AsFloat(), precision < 0 ? 15 : precision);
            break;
        case 's': {
            if (arg.Kind() != TVarRec::TKind::Text)
                throw EConvertError("Format '" + std::string(pattern) + "': a text argument was expected");
            std::string_view s = arg.AsText();
            // For a text the precision is the greatest number of code points shown.
            text = precision >= 0 ? std::string(s.substr(0, CodePointPrefix(s, precision))) : std::string(s);
            break;
        }
        default:
            throw EConvertError("Format '" + std::string(pattern) + "': unknown type " + pattern[i]);
        }
        out += Pad(std::move(text), width, left);
    }
    return out;
}

std::optional<double> ParseDouble(std::string_view s) {
    size_t used = 0;
    const double v = LeadingDouble(s, &used);
    // The test for used == 0 comes first, so s[0] is not read from an empty text. LeadingDouble
    // skips blanks at the front and counts them, so they need their own test here; blanks at the
    // end leave used too short.
    if (used == 0 || used != s.size() || !std::isfinite(v) || std::isspace(static_cast<unsigned char>(s[0])))
        return std::nullopt;
    return v;
}

double LeadingDouble(std::string_view s, size_t* Used) {
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    const bool minus = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Set before the early returns, so that they report that nothing was read.
    if (Used)
        *Used = 0;
    // from_chars takes no sign; a second one is no number.
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        return 0;
    double v = 0;
    const char* const from = s.data() + i;
    const auto [end, ec] = std::from_chars(from, s.data() + s.size(), v, std::chars_format::general);
    if (end == from)
        return 0;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the doubles: only the value tells a large number (infinite) from a small one (0), as
        // strtod has them; it reads the same digits in the C locale.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        // from_chars leaves v untouched when out of range but still tells where the number ends.
        // The copy gives strtod_l a terminated text of just those characters.
        v = strtod_l(std::string(from, end).c_str(), nullptr, c);
    }
    // Skipped blanks and the sign are included: for " -1.5x" the count is 5.
    if (Used)
        *Used = static_cast<size_t>(end - s.data());
    return minus ? -v : v;
}

} // namespace tarvo::platform
