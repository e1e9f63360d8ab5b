// The attributes of a cell's format one by one: each getter reads the format's own elements, each setter
// changes one attribute and leaves the rest as it was. The changed value is written back into the cell with
// TXlsxBook::SetCellFormat, which keeps equal formats as one style.
#pragma once

#include "platform/xlsx/Xlsx.h"

#include <cstdint>
#include <string>

namespace tarvo::platform {

// A colour of a format: a colour index of the palette (1 to 56), or an RGB value 0xRRGGBB; neither:
// automatic.
struct TXlsxColor {
    int32_t Index = -1;
    int32_t Rgb = -1;
    bool operator==(const TXlsxColor&) const = default;
};

// Border line styles and weights as the object model numbers them.
enum : int32_t {
    XlsxLineNone = -4142,
    XlsxContinuous = 1,
    XlsxDash = -4115,
    XlsxDashDot = 4,
    XlsxDashDotDot = 5,
    XlsxDot = -4118,
    XlsxDouble = -4119,
    XlsxSlantDashDot = 13,
};
enum : int32_t { XlsxHairline = 1, XlsxThin = 2, XlsxMedium = -4138, XlsxThick = 4 };

// The borders of a cell by the object model's kinds.
enum class TXlsxEdge : int32_t {
    DiagonalDown = 5,
    DiagonalUp = 6,
    Left = 7,
    Top = 8,
    Bottom = 9,
    Right = 10,
    InsideVertical = 11,   // between the cells of a range: a single cell has none
    InsideHorizontal = 12, // likewise
};

struct TXlsxBorderLine {
    int32_t LineStyle = XlsxLineNone;
    int32_t Weight = XlsxThin;
    TXlsxColor Color;
    bool operator==(const TXlsxBorderLine&) const = default;
};

// Font flags kept as elements of their own.
enum class TXlsxFontFlag { Bold, Italic, Strike, Outline, Shadow };

// The number format's code ("General" for format 0); setting a code of a built-in format uses its number.
std::string NumberFormat(const TXlsxFormat& f);
void SetNumberFormat(TXlsxFormat& f, const std::string& code);

std::string FontName(const TXlsxFormat& f);
void SetFontName(TXlsxFormat& f, const std::string& name);
double FontSize(const TXlsxFormat& f);
void SetFontSize(TXlsxFormat& f, double size);
TXlsxColor FontColor(const TXlsxFormat& f);
void SetFontColor(TXlsxFormat& f, const TXlsxColor& c);
bool FontFlag(const TXlsxFormat& f, TXlsxFontFlag flag);
void SetFontFlag(TXlsxFormat& f, TXlsxFontFlag flag, bool on);
// "single", "double", "singleAccounting", "doubleAccounting"; empty: none.
std::string FontUnderline(const TXlsxFormat& f);
void SetFontUnderline(TXlsxFormat& f, const std::string& kind);
// "superscript" or "subscript"; empty: neither.
std::string FontVertAlign(const TXlsxFormat& f);
void SetFontVertAlign(TXlsxFormat& f, const std::string& kind);
// The character set and the font family; -1 when not given.
int32_t FontCharset(const TXlsxFormat& f);
void SetFontCharset(TXlsxFormat& f, int32_t charset);
int32_t FontFamily(const TXlsxFormat& f);
void SetFontFamily(TXlsxFormat& f, int32_t family);

// The pattern ("none", "solid", "gray125", ...), its colour (the cell's interior colour) and the colour of
// the pattern's background.
std::string FillPattern(const TXlsxFormat& f);
void SetFillPattern(TXlsxFormat& f, const std::string& pattern);
TXlsxColor FillColor(const TXlsxFormat& f);
void SetFillColor(TXlsxFormat& f, const TXlsxColor& c);
TXlsxColor FillPatternColor(const TXlsxFormat& f);
void SetFillPatternColor(TXlsxFormat& f, const TXlsxColor& c);

// A border; the inside kinds read as none and are not written for a single cell.
TXlsxBorderLine BorderLine(const TXlsxFormat& f, TXlsxEdge edge);
void SetBorderLine(TXlsxFormat& f, TXlsxEdge edge, const TXlsxBorderLine& line);

// "left", "center", "right", ... and "top", "center", "bottom", ...; empty: general / bottom.
std::string HorizontalAlignment(const TXlsxFormat& f);
void SetHorizontalAlignment(TXlsxFormat& f, const std::string& a);
std::string VerticalAlignment(const TXlsxFormat& f);
void SetVerticalAlignment(TXlsxFormat& f, const std::string& a);
bool WrapText(const TXlsxFormat& f);
void SetWrapText(TXlsxFormat& f, bool on);
bool ShrinkToFit(const TXlsxFormat& f);
void SetShrinkToFit(TXlsxFormat& f, bool on);
// Degrees of the text's rotation (0 to 180 as the workbook keeps them, 255 vertical).
int32_t Orientation(const TXlsxFormat& f);
void SetOrientation(TXlsxFormat& f, int32_t degrees);

// The workbook numbers the palette's colour index 1 as 8 (0 to 7 repeat the first eight; 64 and up: system).
constexpr int32_t XlsxFirstIndexed = 8;
// The standard palette's RGB of a colour index (1 to 56); -1 outside.
int32_t DefaultPaletteRgb(int32_t index);

} // namespace tarvo::platform
