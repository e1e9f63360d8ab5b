/*
 * Decodes and codes JPEG data through libjpeg, with one byte vector, MemStream, as the input of
 * both decodings and the output of coding. A decoding opens a decompressor over MemStream, copies
 * the header values into the object, picks the output colours, starts, and pulls the rows in order
 * from the top. Coding takes its size and density from the same fields, so they must be set
 * beforehand, by a decoding or by the caller.
 */
#include "raster/JpegMemA.h"

#include "raster/JpegMemA_Glue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {
namespace {

// Header values that both decodings keep; the densities as stored.
void TakeJpegHeader(TMemJpeg& j, const jpeg_decompress_struct& c) {
    j.Width = c.image_width;
    j.Height = c.image_height;
    j.ResUnit = c.density_unit;
    // The stored density is unsigned 16-bit; without the cap 40000 would turn negative, with it
    // 32767 is kept.
    j.XRes = static_cast<int16_t>(std::min<int32_t>(c.X_density, INT16_MAX));
    j.YRes = static_cast<int16_t>(std::min<int32_t>(c.Y_density, INT16_MAX));
    j.FileColorSpace = c.jpeg_color_space;
}

size_t JpegRowBytes(const jpeg_decompress_struct& c) {
    return static_cast<size_t>(c.output_width) * static_cast<size_t>(c.output_components);
}

} // namespace

int16_t JpegDensityToDpi(uint8_t Unit, int32_t Density) {
    switch (Unit) {
    case 1:
        return static_cast<int16_t>(std::clamp<int32_t>(Density, 0, INT16_MAX));
    case 2:
        // For example, 118 per centimetre gives 299.72, stored as 300.
        return static_cast<int16_t>(std::clamp<long>(std::lround(Density * 2.54), 0, INT16_MAX));
    default:
        return 72;
    }
}

void TMemJpeg::SetDecodeData(const void* P, size_t Len) {
    const auto* p = static_cast<const uint8_t*>(P);
    MemStream.assign(p, p + Len);
}

void TMemJpeg::DecodeMem() {
    TJpegDecompressor d(MemStream.data(), MemStream.size());
    d.ReadHeader();
    jpeg_decompress_struct& c = d.Info();
    TakeJpegHeader(*this, c);
    XRes = JpegDensityToDpi(ResUnit, XRes);
    YRes = JpegDensityToDpi(ResUnit, YRes);
    // Colour comes out blue, green, red straight away.
    c.out_color_space = c.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // The colour choice must precede this call, which fixes the output width and component count
    // that the row size needs.
    d.Start();
    Components = c.output_components;
    const size_t row = JpegRowBytes(c);
    if (row * c.output_height > static_cast<size_t>(JpegMemoryLimit))
        RaiseLibJpegError();
    scanlines.assign(row * c.output_height, 0);
    for (uint32_t y = 0; y < c.output_height; ++y)
        d.ReadLine(scanlines.data() + y * row);
    d.Finish();
}

void TMemJpeg::DecodeMem1(uint8_t* Data, size_t DataLen) {
    TJpegDecompressor d(MemStream.data(), MemStream.size());
    d.ReadHeader();
    jpeg_decompress_struct& c = d.Info();
    TakeJpegHeader(*this, c);
    // libjpeg's default colours, with RGB delivered blue, green, red.
    if (c.out_color_space == JCS_RGB)
        c.out_color_space = JCS_EXT_BGR;
    d.Start();
    Components = c.output_components;
    const size_t row = JpegRowBytes(c);
    // Dividing avoids an overflowing product: 100 rows of 300 bytes against a 29999-byte block
    // give 300 > 299 and are refused.
    if (c.output_height > 0 && row > DataLen / c.output_height)
        RaiseLibJpegError();
    for (uint32_t y = 0; y < c.output_height; ++y)
        d.ReadLine(Data + y * row);
    d.Finish();
}

void TMemJpeg::EncodeMem(const uint8_t* Data) {
    Components = 3;
    FileColorSpace = JCS_RGB;
    // A failed coding raises EJpegError and leaves MemStream empty.
    JpegEncodeBgr(Data, Width, Height, FQuality, ResUnit, static_cast<uint16_t>(XRes),
                  static_cast<uint16_t>(YRes), MemStream);
}

} // namespace tarvo
