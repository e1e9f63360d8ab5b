/*
 * Pins down the text formatting and number reading that the program relies on for stable output.
 * Format is checked against a table of patterns, then with malformed ones that must raise
 * EConvertError. ParseDouble accepts a text only as a whole, while LeadingDouble reads as far as
 * it can and reports how much it used. Both directions are repeated under a decimal-comma locale,
 * where they must still use the point.
 */
#include "platform/Format.h"

#include "platform/Exception.h"
#include "platform/testsupport/NumericLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using namespace tarvo::platform;
using tarvo::test::TNumericLocaleGuard;

TEST(Format, Patterns) {
    struct Case {
        std::string got, want;
    };
    // Halves round away from zero: 0.125 is exact in binary and gives 0.13, where rounding to even
    // would give 0.12. A result that rounds to zero loses its minus sign. Widths and precisions of
    // strings count characters, not bytes, so the two-byte "č" in "%-4s" gets three spaces. A
    // precision on an integer pads with zeros, and -1 prints as an unsigned 32-bit value.
    const Case cases[] = {
        {Format("%0.*f", {2, 0.125}), "0.13"},
        {Format("%0.*f", {2, -0.125}), "-0.13"},
        {Format("%0.2f", {2.675}), "2.67"}, // binary value lies below the half
        {Format("%f", {1.0}), "1.00"},
        {Format("%0.4fha", {1.2345678}), "1.2346ha"},
        {Format("%0.2f", {-0.001}), "0.00"},
        {Format("%0.0f", {9.5}), "10"},
        {Format("%0.3f", {999.9996}), "1000.000"},
        {Format("%-5.5d", {42}), "00042"},
        {Format("%-6d|", {42}), "42    |"},
        {Format("%6d", {-42}), "   -42"},
        {Format("%2.2d", {7}), "07"},
        {Format("%-*.*d", {5, 5, 12}), "00012"},
        {Format("%*d|", {5, 42}), "   42|"},
        {Format("%*.*d", {6, 4, 42}), "  0042"},
        {Format("%*s|%d", {3, "a", 7}), "  a|7"},
        {Format("%-8.8x", {255}), "000000FF"},
        {Format("%x", {-1}), "FFFFFFFF"},
        {Format("%u", {-1}), "4294967295"},
        {Format("%s-%s", {"a", std::string("b")}), "a-b"},
        {Format("%-4s|", {"č"}), "č   |"},
        {Format("%.2s", {"čřž"}), "čř"},
        {Format("%1:s %0:s", {"a", "b"}), "b a"},
        {Format("100%%", {}), "100%"},
        {Format("%e", {1234.5}), "1.23450000000000E+003"},
        {Format("%g", {1234.5}), "1234.5"},
        {Format("%d° %2.2d´", {12, 5}), "12° 05´"},
    };
    // The table is built in full before this loop, so a pattern that raises ends the test before
    // anything is compared.
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

// scripts/install-deps.sh generates the Czech locale.
TEST(Format, IgnoresTheLocale) {
    const TNumericLocaleGuard guard;
    // Without a comma locale the check would pass and prove nothing, so it is reported as skipped.
    if (!TNumericLocaleGuard::DesetinnaCarka())
        GTEST_SKIP() << "no decimal-comma locale installed";
    EXPECT_EQ(Format("%0.2f %e", {1.5, 2.0}), "1.50 2.00000000000000E+000");
}

// Numbers in the C form, decimal only.
TEST(Format, NumbersAreReadInTheCForm) {
    EXPECT_EQ(ParseDouble("1267942.489"), 1267942.489);
    EXPECT_EQ(ParseDouble("+1.5e3"), 1500);
    EXPECT_EQ(ParseDouble("-.5"), -0.5);
    // Nothing is trimmed or forgiven: spaces, a comma, a second sign, an unfinished exponent and
    // trailing text all give no value, and so does a number too large for a double.
    for (const char* zle :
         {"", " 1", "1 ", "1,5", "--1", "+-1", "1e", "abc", "12abc", "1e999", "inf", "nan", "0x1A"})
        EXPECT_FALSE(ParseDouble(zle).has_value()) << zle;
    size_t n = 0;
    // Two spaces and the four characters of "12.5" make the 6 used; leading spaces count here,
    // though ParseDouble refuses them.
    EXPECT_EQ(LeadingDouble("  12.5abc", &n), 12.5);
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(LeadingDouble("x", &n), 0);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(LeadingDouble("0x1A", &n), 0) << "no hexadecimal";
    // Only the leading zero is a number; reading stops at the x.
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(LeadingDouble("+7"), 7);
    EXPECT_EQ(LeadingDouble("-1e-999"), 0);
    EXPECT_EQ(LeadingDouble("1e999"), HUGE_VAL);
    // Out of range by their digits, not by the form of the text.
    EXPECT_EQ(LeadingDouble("1" + std::string(400, '0') + "e-5"), HUGE_VAL);
    // A leading zero must not be taken for a tiny number: the 400 nines after it overflow. In the
    // next line the 400 zeros after the point make the value too small, and it becomes 0.
    EXPECT_EQ(LeadingDouble("0" + std::string(400, '9')), HUGE_VAL);
    EXPECT_EQ(LeadingDouble("0." + std::string(400, '0') + "1"), 0);
    // The value is 1e395, beyond a double despite the negative exponent. LeadingDouble answers
    // infinity, ParseDouble no value.
    EXPECT_FALSE(ParseDouble("1" + std::string(400, '0') + "e-5").has_value());
}

// The same under a decimal-comma locale.
TEST(Format, NumbersAreReadWhateverTheLocale) {
    const TNumericLocaleGuard guard;
    if (!TNumericLocaleGuard::DesetinnaCarka())
        GTEST_SKIP() << "no decimal-comma locale installed";
    // A reader that follows the locale would stop at the point and return 1267942.
    EXPECT_EQ(ParseDouble("1267942.489"), 1267942.489);
    EXPECT_EQ(LeadingDouble("1.5"), 1.5);
}

// The rows stand for a missing argument, a text given for a number, a number given for a text, an
// unknown letter and a percent sign with nothing after it.
TEST(Format, BadPatternsRaise) {
    EXPECT_THROW(Format("%d", {}), EConvertError);
    EXPECT_THROW(Format("%d", {"x"}), EConvertError);
    EXPECT_THROW(Format("%s", {1}), EConvertError);
    EXPECT_THROW(Format("%q", {1}), EConvertError);
    EXPECT_THROW(Format("abc%", {}), EConvertError);
}
