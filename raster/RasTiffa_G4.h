// Bilevel tiles coded with CCITT Group 4 through libtiff's own fax codec: the encoder lets the TIFF layer
// write a one-strip TIFF of the tile into memory and keeps only the strip; the decoder rebuilds a whole
// TIFF around a stored strip from a template made once and lets the TIFF layer decode it.
#pragma once

#include "raster/RasTiffa.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tarvo {

// A tile is FTileWidth lines from the top of FTileWidth / 8 bytes, the most significant bit first, a set
// bit black (WhiteIsZero). Neither coder may be used by two callers at once.
class TG4Tile_ {
public:
    // Builds the template from an all-white tile; errors of the TIFF layer pass on.
    explicit TG4Tile_(int32_t TileWidth);
    virtual ~TG4Tile_() = default;
    TG4Tile_(const TG4Tile_&) = delete;
    TG4Tile_& operator=(const TG4Tile_&) = delete;

    int32_t BufLen = 0; // bytes of one uncoded tile
    // The TIFF written or rebuilt last.
    const TMemTifData& Data() const { return m; }

protected:
    // The directory the last TIFF in m says, checked to lie inside m; its entry count.
    int32_t DirectoryAt(uint32_t Offset) const;

    TMemTifData m;
    TTifObj t;
    int32_t FTileWidth = 0;
    int32_t DirLen = 0; // the template's directory and the values after it
    int32_t STRIPBYTECOUNTS = -1;
    int32_t XRES = -1;
    int32_t YRES = -1;
    int32_t xadr = 0; // where the resolutions lie, from the start of the directory
    int32_t yadr = 0;
    std::array<uint8_t, 8> th{}; // the template's header
    uint8_t* ph = nullptr;       // the start of the last TIFF written into m
    std::vector<uint8_t> pd;     // the template's directory part, DirLen bytes
    std::vector<uint8_t> FWork;  // the tile handed to libtiff, which wants it writable
};

class TG4TileEncoder : public TG4Tile_ {
public:
    explicit TG4TileEncoder(int32_t TileWidth);
    // Codes the tile InBuf of BufLen bytes; OutBuf points to the code inside the encoder, valid until the
    // next call, and OutSize is its length. Raises ETiffError when libtiff cannot code it.
    void PackTile(const uint8_t* InBuf, const uint8_t*& OutBuf, int32_t& OutSize);
};

class TG4TileDecoder : public TG4Tile_ {
public:
    using TG4Tile_::TG4Tile_;
    // Decodes InSize bytes of code into OutBuf of BufLen bytes; false (OutBuf perhaps partly written) when
    // the code does not decode.
    bool UnPackTile(const uint8_t* InBuf, uint8_t* OutBuf, int32_t InSize);
};

} // namespace tarvo
