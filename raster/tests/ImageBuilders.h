// JPEG and PNG fixtures written by the tests themselves, straight through libjpeg and libpng, so that
// the readers are checked against bytes they did not make.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace tarvo::test {

// Height rows of Width x Components samples in the given colour space (RGB samples red first).
inline std::string BuildJpeg(int Width, int Height, int Components, J_COLOR_SPACE Space,
                             const std::vector<uint8_t>& Samples, int Quality = 95,
                             bool Progressive = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr e{};
    // The error manager must be in place before jpeg_create_compress, which already reports its
    // failures through it.
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the output itself and enlarges it as needed. The
    // pointer and size are final only after jpeg_finish_compress, and the block belongs to the
    // caller.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = static_cast<JDIMENSION>(Width);
    c.image_height = static_cast<JDIMENSION>(Height);
    c.input_components = Components;
    c.in_color_space = Space;
    // Reads in_color_space to choose the colour space of the file, so that must be set first. It
    // also resets the quality tables and the scan layout, so the quality and progressive calls
    // have to follow it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, Quality, TRUE);
    if (Progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < Height; ++y) {
        // libjpeg takes non-const rows but only reads them here. Samples must hold Width * Height
        // * Components bytes without padding: with 8 RGB pixels a row, row 2 starts at byte 48.
        JSAMPROW row = const_cast<JSAMPROW>(Samples.data() + static_cast<size_t>(y) * Width * Components);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // jpeg_destroy_compress leaves the output block alone, so it is copied first and then released
    // with free.
    std::string out(reinterpret_cast<char*>(buf), size);
    std::free(buf);
    return out;
}

// The JFIF density of a JPEG whose APP0 segment follows its start mark, as libjpeg writes it.
inline std::string WithJfifDensity(std::string Jpeg, uint8_t Unit, uint16_t X, uint16_t Y) {
    // The start mark, the APP0 mark and the segment length take two bytes each, which puts the
    // identifier at offset 6. The explicit length 5 brings its closing zero into the comparison.
    if (Jpeg.compare(6, 5, std::string("JFIF\0", 5)) != 0)
        throw std::runtime_error("no JFIF segment");
    Jpeg[13] = static_cast<char>(Unit);
    // JPEG stores numbers high byte first: a density of 300 becomes the bytes 0x01 and 0x2C.
    Jpeg[14] = static_cast<char>(X >> 8);
    Jpeg[15] = static_cast<char>(X & 0xFF);
    Jpeg[16] = static_cast<char>(Y >> 8);
    Jpeg[17] = static_cast<char>(Y & 0xFF);
    return Jpeg;
}

// The same JPEG with a frame header that claims another size.
inline std::string WithFrameSize(std::string Jpeg, uint16_t Width, uint16_t Height) {
    // Walks the segments after the two-byte start mark. The stored length counts its own two bytes
    // but not the mark, so an APP0 of length 16 leads from offset 2 to 20.
    for (size_t i = 2; i + 9 < Jpeg.size();) {
        const auto marker = static_cast<uint8_t>(Jpeg[i + 1]);
        const size_t len = static_cast<uint8_t>(Jpeg[i + 2]) << 8 | static_cast<uint8_t>(Jpeg[i + 3]);
        // These marks open baseline, extended and progressive frames. Their height comes before
        // the width, after the length and one byte of sample precision. Only the header changes;
        // the compressed data still hold the old size.
        if (marker >= 0xC0 && marker <= 0xC2) {
            Jpeg[i + 5] = static_cast<char>(Height >> 8);
            Jpeg[i + 6] = static_cast<char>(Height & 0xFF);
            Jpeg[i + 7] = static_cast<char>(Width >> 8);
            Jpeg[i + 8] = static_cast<char>(Width & 0xFF);
            return Jpeg;
        }
        i += 2 + len;
    }
    throw std::runtime_error("no frame header");
}

struct TPngSpec {
    int Width = 0;
    int Height = 0;
    int ColorType = PNG_COLOR_TYPE_RGB;
    int BitDepth = 8;
    std::vector<uint8_t> Rows; // packed as PNG stores them, Height rows
    std::vector<png_color> Palette;
    std::vector<uint8_t> TransAlpha; // palette images
    png_color_16 TransColor{};       // grey and RGB images
    bool HasTransColor = false;
};

inline TPngSpec PngSpec(int Width, int Height, int ColorType, int BitDepth) {
    TPngSpec s;
    s.Width = Width;
    s.Height = Height;
    s.ColorType = ColorType;
    s.BitDepth = BitDepth;
    return s;
}

inline std::string BuildPng(const TPngSpec& s) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::string out;
    // libpng reports an error by jumping back here with a non-zero result, so this point must be
    // set before the calls that write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed to write the fixture");
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.Width), static_cast<png_uint_32>(s.Height), s.BitDepth,
                 s.ColorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!s.Palette.empty())
        png_set_PLTE(png, info, s.Palette.data(), static_cast<int>(s.Palette.size()));
    // Palette images pass a list of alpha values, grey and RGB images one transparent colour; the
    // part not in use goes in as null.
    if (!s.TransAlpha.empty() || s.HasTransColor)
        png_set_tRNS(png, info, s.TransAlpha.empty() ? nullptr : s.TransAlpha.data(),
                     static_cast<int>(s.TransAlpha.size()), s.HasTransColor ? &s.TransColor : nullptr);
    // Writes the chunks that precede the pixels, so the palette and transparency have to be set by
    // now.
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Rows must hold Height times rowBytes bytes, each row starting on a whole byte: 10 pixels of
    // 1 bit take 2 bytes.
    for (int y = 0; y < s.Height; ++y)
        png_write_row(png, s.Rows.data() + y * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace tarvo::test
