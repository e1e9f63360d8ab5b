/*
 * Holds the arithmetic and text rules of the object dialog as functions without state of their
 * own. Natural sizes are in hundredths of a millimetre, 2540 to the inch, and ScreenSize turns
 * them into pixels. Texts made with UserFixed carry the user's decimal separator, whereas
 * PrintScaleText and CleanSizeText work with a point.
 */
#include "printing/OLEEd.h"

#include "foundation/DSysUtil_Numbers.h" // MulDiv
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "platform/Format.h"
#include "platform/Path.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tarvo {

// The picture filter of the file dialog, word for word.
const char* const OlePictureFilter =
    "All "
    "(*.png;*.gif;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.png;*.gif;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*."
    "emf;"
    "*.wmf;*.*|PNG graphics from DevExpress (*.png)|*.png|CompuServe GIF Image (*.gif)|*.gif|GIF Image "
    "(*.gif)|"
    "*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|"
    "*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

namespace {

// The unsigned char parameter matters: toupper is undefined for negative char values.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Round with halves to the even neighbour.
int32_t RoundEven(double x) {
    // nearbyint follows the current rounding mode; under the default one 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int32_t>(std::nearbyint(x));
}

std::string UserFixed(double x, int decimals) {
    return WithUserDecimalSep(platform::FloatToFixed(x, decimals));
}

// Trailing zeros of a fixed-point text dropped, down to keep digits after the separator.
void DropZeros(std::string& s, char separator, size_t keep) {
    // Without a separator the text stays whole, so the zeros of "100" survive.
    const size_t at = s.find(separator);
    if (at == std::string::npos)
        return;
    // With keep 0, "2.0000" ends as "2." and the caller removes the separator; with keep 1 it ends
    // as "2.0".
    while (s.size() > at + 1 + keep && s.back() == '0')
        s.pop_back();
}

} // namespace

bool IsSvgFile(const std::string& fileName) {
    return Upper(platform::ExtractFileExt(fileName)) == ".SVG";
}

bool IsPictureFile(const std::string& fileName) {
    const std::string ext = Upper(platform::ExtractFileExt(fileName));
    // An empty string is found in any text, so a name without extension would otherwise pass as a
    // picture.
    if (ext.empty())
        return false;
    std::string filter = Upper(OlePictureFilter);
    // Each pass cuts up to and including one bar: first the catch-all entry's text, then its
    // pattern.
    for (int bars = 0; bars < 2; ++bars)
        filter.erase(0, filter.find('|') + 1);
    return filter.find(ext) != std::string::npos;
}

platform::TPoint BitmapViewSize(platform::TPoint px, int32_t dpiX, int32_t dpiY) {
    // 600 pixels at 300 dpi give 5080, that is 50.8 mm.
    return {MulDiv(px.X, 2540, dpiX), MulDiv(px.Y, 2540, dpiY)};
}

platform::TPoint MetafileViewSize(platform::TPoint frame, platform::TPoint px) {
    // Only the width decides. A frame 20000 wide over 1000 pixels has ratio 20, so the width
    // becomes 26499. The division is in double, so a zero pixel width gives infinity or NaN
    // instead of trapping.
    const double ratio = double(frame.X) / px.X;
    if (ratio > 10 || std::isnan(ratio))
        return {RoundEven(px.X * 26.4988652), RoundEven(px.Y * 26.4988652)};
    return frame;
}

platform::TPoint ScreenSize(platform::TPoint viewSize, int32_t ppiX, int32_t ppiY) {
    return {MulDiv(viewSize.X, ppiX, 2540), MulDiv(viewSize.Y, ppiY, 2540)};
}

std::optional<double> ReadScale(const std::string& text) {
    std::string s = text;
    std::replace(s.begin(), s.end(), ',', '.');
    const size_t first = s.find_first_not_of(' ');
    const size_t last = s.find_last_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    s = s.substr(first, last - first + 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be consumed, so "1.5x" gives none; from_chars also accepts "inf" and
    // "nan", which the finite test refuses.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string PrintScaleText(double scale) {
    std::string s = platform::FloatToFixed(scale, 5);
    DropZeros(s, '.', 0);
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// "1,5 mm" becomes "1.5". Only the ends are trimmed: characters replaced between digits remain as
// spaces.
std::string CleanSizeText(const std::string& text) {
    std::string s = text;
    for (char& c : s)
        if (c == ',')
            c = '.';
        else if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.')
            c = ' ';
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string SizeBoxText(double mm) {
    return UserFixed(mm, 2) + " mm";
}

std::string KeyScaleText(double scale) {
    std::string s = UserFixed(scale, 4);
    const char separator = RecordsCtx().DecimalSepA;
    DropZeros(s, separator, 0);
    if (s.size() > 1 && s.back() == separator)
        s.pop_back();
    return s;
}

std::string DragScaleText(double scale) {
    // The cut comes before the zeros are dropped: 123456.7891 shows as "123456.789".
    std::string s = UserFixed(scale, 4).substr(0, 10);
    DropZeros(s, RecordsCtx().DecimalSepA, 1);
    return s;
}

std::optional<double> DragZoom(double scale, int32_t moved) {
    // No movement counts as zooming out. From 99, a positive move would give 102.96 and so returns
    // none.
    const double next = moved <= 0 ? scale / 1.04 : scale * 1.04;
    if (next > 0.01 && next < 100 && next != scale)
        return next;
    return std::nullopt;
}

int32_t PanOffset(int32_t offset, int32_t moved, int32_t objectSize, int32_t viewSize) {
    int32_t next = std::min(0, offset + moved);
    // Object 500, view 300, offset -100, moved -150: next is -250, the far edge would lie at 250,
    // so the offset becomes -200. For an object smaller than the view this value is positive, and
    // the last min brings it back to 0.
    if (offset < 0 && next + objectSize < viewSize)
        next = viewSize - objectSize;
    return std::min(0, next);
}

} // namespace tarvo
