// The rules of the object dialog, which puts a picture onto a print page: which files are pictures,
// a picture's natural size, the scale texts and the view's pan and zoom.
#pragma once

#include "platform/Types.h" // TPoint

#include <optional>
#include <string>

namespace tarvo {

// The picture-open dialog's filter, in the program's "text|pattern" form.
extern const char* const OlePictureFilter;

// A picture by its extension: the upper-cased extension occurs in the filter past its catch-all entry
// ("plan.p" is one, for ".PNG"); anything else would be an object.
bool IsPictureFile(const std::string& fileName);
// The program's own metafile file, read as a picture too.
bool IsSvgFile(const std::string& fileName);

// The natural size in hundredths of a millimetre of a bitmap of px pixels: one pixel a printer dot.
platform::TPoint BitmapViewSize(platform::TPoint px, int32_t dpiX, int32_t dpiY);
// The same of a metafile with its header's frame edges (0.01 mm): the frame, unless it is more than ten
// times the pixel width (or no number): then the picture counts as taken at 95.85 pixels per inch.
platform::TPoint MetafileViewSize(platform::TPoint frame, platform::TPoint px);
// A natural size in screen pixels.
platform::TPoint ScreenSize(platform::TPoint viewSize, int32_t ppiX, int32_t ppiY);

// A scale box's number (a comma counts as a decimal point); none when it reads as no number.
std::optional<double> ReadScale(const std::string& text);
// The print scale shown: five decimals, trailing zeros and then the point dropped ("1.5", "2").
std::string PrintScaleText(double scale);
// A size box cleaned for reading: comma to point, every other character but digits and the point to a
// space, trimmed.
std::string CleanSizeText(const std::string& text);
// "%0.2f mm" with the user's decimal separator.
std::string SizeBoxText(double mm);
// The view scale after a key: "%0.4f" with the user's separator, trailing zeros and then the separator
// dropped, at least one character kept.
std::string KeyScaleText(double scale);
// The view scale after a right drag: "%0.4f" cut to ten characters, trailing zeros dropped but the
// digit right after the separator.
std::string DragScaleText(double scale);
// A right drag of dx + dy pixels: the scale ÷ or × 1.04, taken only strictly between 0.01 and 100.
std::optional<double> DragZoom(double scale, int32_t moved);
// A left drag's new offset along one axis: at most 0, and an object already moved in has its far edge
// kept at the view's.
int32_t PanOffset(int32_t offset, int32_t moved, int32_t objectSize, int32_t viewSize);

} // namespace tarvo
