// Number helpers: reading numbers typed with a decimal comma, formatting areas, angles and integers,
// Roman numerals, and the current moment as a day number.
#pragma once

#include <cstdint>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

struct TNumbersContext {
    // When set, AreaToStr writes hectares (the main window's "Plochy v hektarech").
    bool AreasInHectares = false;
};
TNumbersContext& NumbersCtx();

// Blanks are dropped and ',' read as '.'; Code is the 1-based position of the first bad character,
// 0 when the text is a valid number (an empty remainder gives 0 and Code 0).
void ValFloatComma(std::string_view s, double& x, int32_t& code);
// A number typed with a decimal point or comma, blanks dropped; none when it is empty, does not read
// or is not finite.
std::optional<double> ReadFloatComma(std::string_view s);
double ValFloatDefA(const char* p, double defaultValue);
std::string FloatToStrTrunc(int32_t n, double x);
std::string AreaToStr(double x);
std::string FloatToStrNZ(int32_t n, bool emptyZero, double x);
std::string IntToStrNZ(int32_t i, bool emptyZero);
bool IsDigitsStr(std::string_view s, bool allowSign);
bool IsPositiveIntStr(std::string_view s);
// One to nine digits and nothing else; v is their value.
bool ParseUnsigned(std::string_view s, int32_t& v);
// Degrees, minutes and seconds; n digits of the second's fraction.
std::string DegToDmsStr(int32_t n, double x);
double RoundSize002(double x);
// a * b / c from the 64-bit product, rounded to nearest with halves away from zero; -1 when c is 0 or
// the result does not fit.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);
// Degrees in a radian, and radians in a degree.
inline constexpr double StupneZRad = 180.0 / std::numbers::pi;
inline constexpr double RadZeStupne = std::numbers::pi / 180.0;
// Gon in a radian, and radians in a gon.
inline constexpr double GonyZRad = 200.0 / std::numbers::pi;
inline constexpr double RadZGonu = std::numbers::pi / 200.0;
double IntToAngle(int32_t a);
int32_t AngleToInt(double x);
double NormAngle(double x);
int32_t RomanToInt(std::string_view s);
// Local time in days since 30 December 1899 (the day numbers the files store).
double NowDT();
int32_t RomanToIntA(std::string_view s);
std::string IntToRoman(int32_t n);

} // namespace tarvo
