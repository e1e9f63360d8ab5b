// The BMP, GIF, PCX, RAS and Intergraph readers on a file of their kind, loaded whole.
#include "fuzz/FuzzTarget.h"

#include "raster/RasBmpA.h"
#include "raster/RasGifA.h"
#include "raster/RasIRASA.h"
#include "raster/RasPcxA.h"
#include "raster/RasRasA.h"

#include <cstring>
#include <memory>

namespace tarvo::fuzz {
namespace {

template <class TReader> void Read(const char* name, const uint8_t* data, size_t size) {
    TReader r;
    r.OpenRas(WriteFuzzFile(name, data, size));
    r.LoadFBits();
}

template <class T> void Put(std::string& s, size_t at, T v) {
    if (s.size() < at + sizeof v)
        s.resize(at + sizeof v, '\0');
    std::memcpy(&s[at], &v, sizeof v);
}

// A BMP of 2 x 2 pixels of 8 bits with two colours.
std::vector<std::string> BmpSeeds() {
    std::string f = "BM";
    Put<uint32_t>(f, 10, 14 + 40 + 8);
    Put<uint32_t>(f, 14, 40);
    Put<int32_t>(f, 18, 2);
    Put<int32_t>(f, 22, 2);
    Put<uint16_t>(f, 26, 1);
    Put<uint16_t>(f, 28, 8);
    Put<uint32_t>(f, 46, 2);
    Put<uint32_t>(f, 54, 0x00FF00);
    Put<uint32_t>(f, 58, 0x0000FF);
    Put<uint32_t>(f, 62, 0x0100);
    Put<uint32_t>(f, 66, 0x0001);
    return {f};
}

// A GIF89a of 2 x 1 pixels: clear, 0, 1, end in codes of 3 bits.
std::vector<std::string> GifSeeds() {
    std::string f = "GIF89a";
    f += std::string("\x02\x00\x01\x00\x80\x00\x00", 7);
    f += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    f += std::string("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    f += std::string(",\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
    f += std::string("\x02\x02\x44\x0A\x00;", 6);
    return {f};
}

// A PCX of 4 x 2 pixels of 8 bits with its palette.
std::vector<std::string> PcxSeeds() {
    std::string f(128, '\0');
    f[1] = 5, f[2] = 1, f[3] = 8, f[65] = 1;
    Put<int16_t>(f, 8, 3);
    Put<int16_t>(f, 10, 1);
    Put<uint16_t>(f, 66, 4);
    f += std::string("\xC4\x07\x01\x02\xC2\x03", 6);
    f += '\x0C';
    f += std::string(768, '\x40');
    return {f};
}

// A RAS of 2 lines of 3 pixels of 8 bits between two corners.
std::vector<std::string> RasSeeds() {
    std::string f(512, '\0');
    Put<int16_t>(f, 40, 2);
    Put<int16_t>(f, 42, 3);
    Put<int16_t>(f, 44, 8);
    Put<double>(f, 72, 10.0);
    Put<double>(f, 80, 20.0);
    return {f + "abcdef"};
}

std::string IntergraphHeader(uint16_t DataType, int32_t W, int32_t H) {
    std::string h(1024, '\0');
    Put<uint16_t>(h, 0, 2312);
    Put<uint16_t>(h, 2, 510);
    Put<uint16_t>(h, 4, DataType);
    Put<int32_t>(h, 184, W);
    Put<int32_t>(h, 188, H);
    h[194] = 4;
    return h;
}

// A tiled COT of 20 x 10 pixels in two run-length tiles of 16.
std::vector<std::string> CotSeeds() {
    std::string f = IntergraphHeader(65, 20, 10);
    std::string dir(128, '\0');
    Put<uint16_t>(dir, 18, 29);
    Put<uint32_t>(dir, 120, 16);
    const std::string tile("\x81\x05\x7F", 3);
    for (uint32_t k = 0; k < 2; ++k) {
        Put<uint32_t>(dir, 128 + 12 * k, 128 + 24 + 3 * k);
        Put<uint32_t>(dir, 136 + 12 * k, 3);
    }
    return {f + dir + tile + tile, IntergraphHeader(2, 3, 1) + "xyz"};
}

// An RLE of two lines of 20 pixels.
std::vector<std::string> RleSeeds() {
    std::string f = IntergraphHeader(9, 20, 2);
    std::string line(8, '\0');
    Put<uint16_t>(line, 2, 5);
    Put<uint16_t>(line, 8, 3);
    Put<uint16_t>(line, 10, 6);
    Put<uint16_t>(line, 12, 11);
    return {f + line + line};
}

// A CIT of a 9 x 5 pattern from our writer.
std::vector<std::string> CitSeeds() {
    TImportCIT w;
    w.NewImage(9, 5, ifBlackWhite, nullptr, 300, 300);
    std::vector<uint8_t> line(9);
    int32_t y = 0;
    w.FGetNextLine = [&]() -> uint8_t* {
        for (int32_t x = 0; x < 9; ++x)
            line[size_t(x)] = uint8_t((x + y) % 3 == 0);
        return y++ < 5 ? line.data() : nullptr;
    };
    const std::string name = FuzzFolder() + "/seed.cit";
    w.SaveToFile1(name);
    return {ReadFuzzFile(name)};
}

void ReadBmp(const uint8_t* d, size_t n) { Read<TImportBmp>("in.bmp", d, n); }
void ReadGif(const uint8_t* d, size_t n) { Read<TImportGif>("in.gif", d, n); }
void ReadPcx(const uint8_t* d, size_t n) { Read<TImportPcx>("in.pcx", d, n); }
void ReadRas(const uint8_t* d, size_t n) { Read<TImportRas>("in.ras", d, n); }
void ReadCot(const uint8_t* d, size_t n) { Read<TImportCot>("in.cot", d, n); }
void ReadRle(const uint8_t* d, size_t n) { Read<TImportRLE>("in.rle", d, n); }
void ReadCit(const uint8_t* d, size_t n) { Read<TImportCIT>("in.cit", d, n); }

TARVO_FUZZ_TARGET("Bmp", ReadBmp, BmpSeeds);
TARVO_FUZZ_TARGET("Gif", ReadGif, GifSeeds);
TARVO_FUZZ_TARGET("Pcx", ReadPcx, PcxSeeds);
TARVO_FUZZ_TARGET("Ras", ReadRas, RasSeeds);
TARVO_FUZZ_TARGET("Cot", ReadCot, CotSeeds);
TARVO_FUZZ_TARGET("Rle", ReadRle, RleSeeds);
TARVO_FUZZ_TARGET("Cit", ReadCit, CitSeeds);

} // namespace
} // namespace tarvo::fuzz
