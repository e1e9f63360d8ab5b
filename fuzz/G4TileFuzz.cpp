// Stored Group 4 codes of bilevel tiles through the decoder that rebuilds their TIFF.
#include "fuzz/FuzzTarget.h"

#include "raster/RasTiffa_G4.h"

#include <vector>

namespace tarvo::fuzz {
namespace {

// The decoder's template is made once, as a tiled raster makes it.
TG4TileDecoder& Decoder() {
    static TG4TileDecoder d(256);
    return d;
}

void DecodeG4Tile(const uint8_t* data, size_t size) {
    std::vector<uint8_t> tile(static_cast<size_t>(Decoder().BufLen));
    Decoder().UnPackTile(data, tile.data(), static_cast<int32_t>(std::min<size_t>(size, INT32_MAX)));
}

// A tile of black bars.
std::vector<std::string> G4TileSeeds() {
    TG4TileEncoder enc(256);
    std::vector<uint8_t> tile(8192, 0);
    for (size_t i = 0; i < tile.size(); i += 5)
        tile[i] = 0xF0;
    const uint8_t* code = nullptr;
    int32_t size = 0;
    enc.PackTile(tile.data(), code, size);
    return {std::string(reinterpret_cast<const char*>(code), static_cast<size_t>(size))};
}

TARVO_FUZZ_TARGET("G4Tile", DecodeG4Tile, G4TileSeeds);

} // namespace
} // namespace tarvo::fuzz
