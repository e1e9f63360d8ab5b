// Picture files for the display: read through the maintained image decoders, refused by size before
// anything is decoded, and scaled copies of bitmaps.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo::platform {

class TBitmap;

// Reads the picture into Bmp. False, Bmp unchanged, when the file is missing, larger than MaxBytes,
// its image holds more than MaxPixels pixels, or it cannot be decoded.
bool LoadImageFile(const std::string& FileName, TBitmap& Bmp, int64_t MaxBytes, int64_t MaxPixels);
// Writes the bitmap as a PNG file (a whole-file atomic write); false when it cannot be encoded or
// written.
bool SavePngFile(const TBitmap& Bmp, const std::string& FileName);
// Dst becomes Src scaled to W x H pixels (at least 1 x 1).
void StretchBitmap(const TBitmap& Src, int32_t W, int32_t H, TBitmap& Dst);

} // namespace tarvo::platform
