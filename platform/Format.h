// Text formatting with the pattern language of the program's stored texts ("%0.*f", "%-5.5d", "%s"),
// independent of the user's locale: numbers always use '.'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo::platform {

// One argument of Format: an integer, a floating-point value or a UTF-8 text.
class TVarRec {
public:
    enum class TKind : uint8_t { Int, Float, Text };

    TVarRec(int v) : FKind(TKind::Int), FInt(v) {}
    TVarRec(long v) : FKind(TKind::Int), FInt(v) {}
    TVarRec(long long v) : FKind(TKind::Int), FInt(v) {}
    TVarRec(unsigned v) : FKind(TKind::Int), FInt(v) {}
    TVarRec(unsigned long v) : FKind(TKind::Int), FInt(static_cast<int64_t>(v)) {}
    TVarRec(unsigned long long v) : FKind(TKind::Int), FInt(static_cast<int64_t>(v)) {}
    TVarRec(double v) : FKind(TKind::Float), FFloat(v) {}
    TVarRec(const char* v) : FKind(TKind::Text), FText(v) {}
    TVarRec(const std::string& v) : FKind(TKind::Text), FText(v) {}
    TVarRec(std::string_view v) : FKind(TKind::Text), FText(v) {}

    TKind Kind() const { return FKind; }
    int64_t AsInt() const;
    double AsFloat() const;
    std::string_view AsText() const { return FText; }

private:
    TKind FKind;
    int64_t FInt = 0;
    double FFloat = 0;
    std::string_view FText;
};

// Formats like the class library's Format: %[index:][-][width][.prec]type with the types
// d, u, x (upper-case hex), f, e, g, s and "%%"; '*' takes a width or precision from the arguments.
// %f rounds the decimal digits half away from zero and defaults to 2 decimals. Throws EConvertError
// for a pattern that does not fit its arguments.
std::string Format(std::string_view pattern, std::initializer_list<TVarRec> args);

// Fixed-point text of X with Decimals places, rounded like Format's %f.
std::string FloatToFixed(double x, int decimals);

// Numbers read whatever the C locale says ("." before the decimals, as files and typed keys hold them;
// decimal forms only, no hexadecimal):
// the whole text in the C form (sign, digits, ".", exponent; no blanks), none for anything else or a value
// that is not finite;
std::optional<double> ParseDouble(std::string_view s);
// the longest number at the text's start after blanks and control characters, as strtod reads it, 0 when
// there is none; Used, when given, is the count of characters read (0 for none).
double LeadingDouble(std::string_view s, size_t* Used = nullptr);

} // namespace tarvo::platform
