// JPEG data held in memory: decoded into rows of blue, green, red (or grey) pixels and coded from them.
// The tiled raster keeps its colour tiles so, and the map-server tile raster decodes downloaded tiles.
#pragma once

#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo {

class EJpegError : public platform::Exception {
public:
    using Exception::Exception;
};

class TMemJpeg {
public:
    TMemJpeg() = default;

    // MemStream becomes a copy of the Len bytes at P.
    void SetDecodeData(const void* P, size_t Len);
    // Decodes MemStream into scanlines: Height rows of Width x Components bytes, top row first, colour
    // pixels blue, green, red; the densities become dots per inch (72 when the data give no unit).
    void DecodeMem();
    // Decodes MemStream straight into the caller's block of DataLen bytes, in the same row layout, with
    // libjpeg's own choice of output colours and the densities as stored. Data larger than the block are
    // refused before anything is written.
    void DecodeMem1(uint8_t* Data, size_t DataLen);
    // Codes Height rows of Width x 3 bytes (blue, green, red) at Data into a new MemStream, at FQuality
    // with baseline tables and the density ResUnit, XRes, YRes.
    void EncodeMem(const uint8_t* Data);

    uint32_t Width = 0;
    uint32_t Height = 0;
    int32_t Components = 0;
    uint8_t ResUnit = 0; // JFIF density unit: 0 none, 1 dots per inch, 2 dots per centimetre
    int16_t XRes = 0;
    int16_t YRes = 0;
    int32_t FileColorSpace = 0;     // libjpeg's numbering: 1 grey, 2 RGB, 3 YCbCr, 4 CMYK, 5 YCCK
    std::vector<uint8_t> MemStream; // the data to decode, or the result of coding
    int32_t FQuality = 75;
    std::vector<uint8_t> scanlines;
};

// A JFIF density in dots per inch: unit 1 as stored, unit 2 (per centimetre) times 2.54 rounded, 72 for
// any other unit.
int16_t JpegDensityToDpi(uint8_t Unit, int32_t Density);

} // namespace tarvo
