// Test TIFF files written straight through libtiff, apart from the reader under test, and the outside
// tools the oracle tests run.
#pragma once

#include "platform/testsupport/TestFiles.h" // RunTool
#include "raster/RasTiffa.h"

#include <tiffio.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::test {

using TLines = std::vector<std::vector<uint8_t>>;

struct TTiffSpec {
    uint32_t Width = 0, Height = 0;
    uint16_t BitsPerSample = 8, SamplesPerPixel = 1;
    uint16_t Photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t Compression = COMPRESSION_NONE;
    uint32_t RowsPerStrip = 0; // 0: libtiff's default
    std::function<void(TIFF*)> Extra;
};

inline TTiffSpec Spec(uint32_t w, uint32_t h) {
    TTiffSpec s;
    s.Width = w;
    s.Height = h;
    return s;
}

// Writes Lines (each Width * samples * bits / 8 bytes, rounded up) as scan lines; false on failure.
inline bool WriteTiffFile(const std::string& fileName, const TTiffSpec& s, const TLines& lines) {
    TIFF* t = TIFFOpen(fileName.c_str(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, s.Width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, s.Height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, s.BitsPerSample);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, s.SamplesPerPixel);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, s.Photometric);
    TIFFSetField(t, TIFFTAG_COMPRESSION, s.Compression);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, s.RowsPerStrip ? s.RowsPerStrip : TIFFDefaultStripSize(t, 0));
    if (s.Extra)
        s.Extra(t);
    bool ok = true;
    for (uint32_t y = 0; y < s.Height && ok; ++y) {
        std::vector<uint8_t> line = lines[y];
        ok = TIFFWriteScanline(t, line.data(), y, 0) == 1;
    }
    TIFFClose(t);
    return ok;
}

// An 8-bit grey ramp of W x H pixels.
inline TLines GreyRamp(uint32_t w, uint32_t h) {
    TLines lines(h, std::vector<uint8_t>(w));
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            lines[y][x] = static_cast<uint8_t>(x * 7 + y * 13);
    return lines;
}

// The outside GeoTIFF grid: 241 x 152, two Float32 samples, LZW.
inline std::string GridFile() {
    return std::string(TARVO_TESTDATA) + "/proj-cz/cz_cuzk_table_-y-x_3_v1710.tif";
}

// Every line the reader delivers, ScanLineSize bytes each.
inline TLines ReadLines(TTifObj& t) {
    TLines lines;
    std::vector<uint8_t> line(static_cast<size_t>(t.ScanLineSize()));
    while (t.GetNextLine(line.data()))
        lines.push_back(line);
    return lines;
}

// The standard output of a shell command.
inline bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

} // namespace tarvo::test
