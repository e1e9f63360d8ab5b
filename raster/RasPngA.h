// PNG files and map-server answers in the raster object model, through libpng: colour images as blue,
// green, red lines without alpha; grey and palette images as indexes with their palette and their
// transparent colour.
#pragma once

#include "raster/RastrObjA.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class EPngError : public platform::Exception {
public:
    using Exception::Exception;
};

// A PNG decoded whole, as the reader holds it.
struct TPngImage {
    std::vector<uint8_t> Data; // the PNG as loaded, written back unchanged by SaveToFile
    uint32_t Width = 0;
    uint32_t Height = 0;
    int32_t ColorType = 0;
    int32_t BitDepth = 0; // per sample as delivered: 16-bit samples come as 8
    size_t RowBytes = 0;
    std::vector<uint8_t> Rows; // Height rows of RowBytes, top first; colour blue, green, red
    std::vector<std::array<uint8_t, 3>> Palette; // PLTE: red, green, blue
    bool Transparent = false;
    uint32_t TranspColor = 0; // red in the lowest byte

    // Raises EPngError with libpng's message for data it cannot decode, and for an image larger than
    // its compressed data can hold.
    void LoadFromBytes(std::vector<uint8_t> Bytes);
};

class TImportPng : public TRasObj_ {
public:
    TImportPng();
    ~TImportPng() override;

    void Clear() override;
    // The georeference: the owner's stored key, the world file ".PGW", the box file ".rjtsk", the world
    // file ".TFW", the default key.
    void OpenRas(const std::string& FileName) override;
    void LoadFromStream(platform::TStream& Stream, const T2DTransf& Key) override;
    // The loaded PNG, byte for byte, written atomically; nothing when none is loaded.
    void SaveToFile(const std::string& FileName) override;
    // ScanLineSize bytes of the next line, as the PNG holds it.
    bool GetNextLine(uint8_t* Buffer) override;
    // Lines of 1, 2 and 4 bits per pixel become one byte per pixel: the header then says 8 bits and
    // Width bytes per line.
    bool LoadFBits() override;
    void CopyFrom(TRasObj0&) override {}

    void ReadPngHeader();
    void ReadPngPalette();

    TPngImage FPng;
};

} // namespace tarvo
