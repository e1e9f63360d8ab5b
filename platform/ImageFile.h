// Picture files for the display: read through the maintained image decoders, refused by size before
// anything is decoded, and scaled copies of bitmaps.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>

namespace tarvo::platform {

// A file that is not the picture it should be.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

class TBitmap;

// Reads the picture into Bmp. False, Bmp unchanged, when the file is missing, larger than MaxBytes,
// its image holds more than MaxPixels pixels, or it cannot be decoded.
bool LoadImageFile(const std::string& FileName, TBitmap& Bmp, int64_t MaxBytes, int64_t MaxPixels);
// The picture file's bytes for a document that takes PNG and JPEG only: a JPEG file as it is, any
// other picture decoded and encoded as PNG; empty on the failures of LoadImageFile. Width and Height,
// when given, receive its size in pixels.
std::string PictureFileBytes(const std::string& FileName, int64_t MaxBytes, int64_t MaxPixels,
                             int32_t* Width = nullptr, int32_t* Height = nullptr);
// Writes the bitmap as a PNG file (a whole-file atomic write); false when it cannot be encoded or
// written.
bool SavePngFile(const TBitmap& Bmp, const std::string& FileName);

// Size and modification time of a file, to tell when a decoded copy of it is out of date.
struct TFileStamp {
    int64_t Size = -1;
    int64_t TimeNs = 0;
    bool operator==(const TFileStamp&) const = default;
};
// False, Stamp unchanged, when there is no such file.
bool GetFileStamp(const std::string& FileName, TFileStamp& Stamp);

// Dst becomes Src scaled to W x H pixels (at least 1 x 1), nearest pixel.
void StretchBitmap(const TBitmap& Src, int32_t W, int32_t H, TBitmap& Dst);
// Dst becomes the Width x Height pixels from (Left, Top) of Src scaled to W x H, with the pixels the
// whole scaled picture has there; nothing else is computed. A part not inside 0, 0, W, H gives an
// empty Dst.
void StretchBitmapPart(const TBitmap& Src, int64_t W, int64_t H, int64_t Left, int64_t Top, int32_t Width,
                       int32_t Height, TBitmap& Dst);

} // namespace tarvo::platform
