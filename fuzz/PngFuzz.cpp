// PNG data through the reader, loaded whole with its short samples widened to bytes.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "raster/RasPngA.h"

#include <png.h>

namespace tarvo::fuzz {
namespace {

// Copies the input into a memory stream, rewinds it and has the reader take the header and then
// the pixels from there. The seed is built in memory by libpng, whose write callback appends each
// piece to a string.
void ReadPng(const uint8_t* data, size_t size) {
    TEMemoryStream s("", fmCreate);
    s.WriteBuffer(data, static_cast<int32_t>(size));
    s.SetPosition(0);
    TImportPng r;
    r.LoadFromStream(s, T2DTransf{});
    r.LoadFBits();
}

// A 4-bit palette image with a transparent entry, interlaced, written by libpng.
std::vector<std::string> PngSeeds() {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // An error inside libpng jumps back to this test, which then frees both structures and gives
    // no seed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    png_set_IHDR(png, info, 9, 5, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}};
    png_set_PLTE(png, info, palette, 3);
    png_byte alpha[1] = {0};
    png_set_tRNS(png, info, alpha, 1, nullptr);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    // Nine 4-bit samples need 36 bits, so 5 bytes; they hold the palette indices 0 1 2 0 1 2 0 0 1
    // and a padding nibble.
    png_byte row[5] = {0x01, 0x20, 0x12, 0x00, 0x10};
    // For Adam7 libpng wants the full image once per pass and picks the pixels of that pass
    // itself.
    for (int p = 0; p < passes; ++p)
        for (int y = 0; y < 5; ++y)
            png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {out};
}

TARVO_FUZZ_TARGET("Png", ReadPng, PngSeeds);

} // namespace
} // namespace tarvo::fuzz
