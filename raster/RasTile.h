// The records of the tiled raster file (TBM): the 2048-byte file header, the 16-byte tile record and
// the nodes of a tile's children, the coding of a tile's bitmap, the arithmetic of the pyramid of
// levels, and the colour side file ".tbc". All integers little-endian, offsets from the file's start.
#pragma once

#include "platform/Exception.h"
#include "raster/RasHdrA.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

class TMemJpeg;
class TG4TileDecoder;
class TG4TileEncoder;

class ETbmError : public platform::Exception {
public:
    using Exception::Exception;
};

#pragma pack(push, 1)

// At file offset 28.
struct TTiledBitmapHdr {
    BITMAPINFOHEADER bmih;
    std::array<RGBQUAD, 256> Palette;
    // Plain arrays: a packed record leaves the doubles unaligned.
    double BMToWorld[6];     // not interpreted; carried unchanged
    double BitmapToWorld[6]; // A10, A11, A12, A20, A21, A22: pixel (column, row from the top) to world
    int32_t TileWidth;       // a power of two
    int32_t TileOfset;       // of the root tile record; 0 while there are no tiles
    int32_t FreeOfset;       // not interpreted
    uint8_t H;               // the finest level; the root is level 0
    uint8_t NRatio;          // children along each side of a tile: 2, 4, 8 or 16
    uint8_t Verze;
    uint8_t BColInd;    // palette index of the background
    uint32_t BegColorH; // background colour, red lowest; all bits set while not determined
    int32_t AtrAdr;     // not interpreted
    int32_t AtrLen;     // not interpreted
    uint8_t Invertuj;
    uint8_t TranspMode; // 2: the background is drawn transparent
    std::array<uint8_t, 62> Reserved;
};

struct TTbmFileHdr {
    std::array<char, 4> Signature;
    std::array<uint8_t, 24> Reserved;
    TTiledBitmapHdr Hdr;
    TRGBMapCol MapRGB; // red, green, blue maps applied to 24-bit tiles
};

struct TBPoint {
    uint8_t X;
    uint8_t Y;
};

struct TTile {
    int32_t SubTilesOfset; // node of the children; 0 when there is none
    int32_t DataOfset;     // 0 (or less) when the tile has no data
    int32_t DataLen;       // the length of the data block's slot
    uint8_t Compress;      // TTileCode
    uint8_t DataFmt;       // bit 0: changed since the coarser levels were rebuilt
    TBPoint Coord;         // column and row inside the parent's node
};

#pragma pack(pop)

static_assert(sizeof(TTiledBitmapHdr) == 1252 && sizeof(TTbmFileHdr) == 2048 && sizeof(TTile) == 16);
#define TARVO_TBM_AT(field, at)                                                                              \
    static_assert(offsetof(TTbmFileHdr, Hdr) + offsetof(TTiledBitmapHdr, field) == at)
static_assert(offsetof(TTbmFileHdr, Hdr) == 28 && offsetof(TTbmFileHdr, MapRGB) == 1280);
TARVO_TBM_AT(bmih.biWidth, 32);
TARVO_TBM_AT(bmih.biHeight, 36);
TARVO_TBM_AT(bmih.biPlanes, 40);
TARVO_TBM_AT(bmih.biBitCount, 42);
TARVO_TBM_AT(bmih.biCompression, 44);
TARVO_TBM_AT(bmih.biSizeImage, 48);
TARVO_TBM_AT(bmih.biXPelsPerMeter, 52);
TARVO_TBM_AT(bmih.biYPelsPerMeter, 56);
TARVO_TBM_AT(bmih.biClrUsed, 60);
TARVO_TBM_AT(bmih.biClrImportant, 64);
TARVO_TBM_AT(Palette, 68);
TARVO_TBM_AT(BMToWorld, 1092);
TARVO_TBM_AT(BitmapToWorld, 1140);
TARVO_TBM_AT(TileWidth, 1188);
TARVO_TBM_AT(TileOfset, 1192);
TARVO_TBM_AT(FreeOfset, 1196);
TARVO_TBM_AT(H, 1200);
TARVO_TBM_AT(NRatio, 1201);
TARVO_TBM_AT(Verze, 1202);
TARVO_TBM_AT(BColInd, 1203);
TARVO_TBM_AT(BegColorH, 1204);
TARVO_TBM_AT(AtrAdr, 1208);
TARVO_TBM_AT(AtrLen, 1212);
TARVO_TBM_AT(Invertuj, 1216);
TARVO_TBM_AT(TranspMode, 1217);
TARVO_TBM_AT(Reserved, 1218);
#undef TARVO_TBM_AT
static_assert(offsetof(TTile, DataOfset) == 4 && offsetof(TTile, DataLen) == 8 &&
              offsetof(TTile, Compress) == 12 && offsetof(TTile, DataFmt) == 13 &&
              offsetof(TTile, Coord) == 14);

constexpr size_t TbmHeaderSize = sizeof(TTbmFileHdr);
// BegColorH while the background colour is not determined yet.
constexpr uint32_t BegColorUndetermined = 0xFFFFFFFF;

// How a tile's data block is coded.
enum TTileCode : uint8_t {
    tcdNone = 0,      // the bitmap as it is
    tcdRunLength = 1, // read only
    tcdZLib = 2,
    tcdGroup4 = 3, // 1-bit tiles
    tcdJpeg = 4,
};

// The header of a new file: signature "TBM1", version 1, tiles of 256 pixels, the program's colour table,
// the identity colour map, no tiles yet; everything else zero.
TTbmFileHdr NewTbmHeader();
// The 2048 bytes of the header, reserved bytes as they are in Hdr.
void HdrToBuf(const TTbmFileHdr& Hdr, uint8_t* Buf);
// Raises "LFF:neodpovida signatura souboru *.TBM" unless the signature is "TBM1" or "TBM ", and
// "LFF:chybna hlavicka souboru *.TBM" for a header whose image and tile sizes, bit count, ratio or depth
// no tiled raster can have.
void BufToHdr(const uint8_t* Buf, size_t Len, TTbmFileHdr& Hdr);

// The pyramid (T the tile side, R the children per side, both powers of two).
// log2 rounded up, 0 for values of 1 or less.
int32_t CeilLog2(uint64_t n);
// The finest level of an image of Width x Height: ceil(ceil(log2 n) / log2 R) with n the tiles along the
// longer side; 0 for an image of one tile.
int32_t DejHloubku(int32_t Width, int32_t Height, int32_t T, int32_t R);
// Side, in full-resolution pixels, of a tile of Level in a pyramid whose finest level is H.
int64_t TileSizeGlob(int32_t H, int32_t Level, int32_t T, int32_t R);
// Tiles of the levels above the finest one (Levels) that cover an image of W x H pixels.
int64_t PreviewTiles(int64_t W, int64_t H, int32_t T, int32_t R, int32_t Levels);
// Where child (X, Y) of a tile of Level begins, from the parent's origin in full-resolution pixels, and in
// the parent's bitmap.
int64_t ChildGlobOffset(int32_t H, int32_t Level, int32_t T, int32_t R, int32_t XorY);
int32_t ChildBitmapOffset(int32_t T, int32_t R, int32_t XorY);
// Whether a square of Side pixels at (X, Y) (from the left and the bottom row) touches the image.
bool SquareInImage(int64_t X, int64_t Y, int64_t Side, int32_t Width, int32_t Height);

// Nodes.
constexpr int32_t TileIndex(int32_t X, int32_t Y, int32_t NRatio) {
    return Y * NRatio + X;
}
// NRatio x NRatio records, zero but their coordinates.
std::vector<TTile> NewTileNode(int32_t NRatio);

// Reading blocks of a TBM file: a block that is not wholly inside the file, or that starts at 0 or
// before, is no data (false); a read that fails raises.
bool ReadTbmBlock(platform::TStream& File, int64_t Offset, int64_t Len, std::vector<uint8_t>& Out);
// The node at Offset; false (no node) when it is not wholly inside the file.
bool ReadTileNode(platform::TStream& File, int64_t Offset, int32_t NRatio, std::vector<TTile>& Node);

// Writing. Nothing in a file is freed: a block is appended at its end and rewritten in place while its
// new content fits. Offsets are 32-bit: a file that would grow past them raises ETbmError.
int32_t AppendTbmBlock(platform::TStream& File, const void* Data, size_t Len);
// Coded data go into the tile's slot when they fit, DataLen keeping the slot's length; else into a new
// block at the end, whose place and length the record takes. True when Compress, DataOfset or DataLen
// changed: the record must then be rewritten where it stands.
bool WriteTileData(platform::TStream& File, TTile& Tile, uint8_t Compress, const std::vector<uint8_t>& Data);
// The node of Owner's children: appended the first time, its offset then stored in Owner (true: Owner
// changed), rewritten in place afterwards.
bool WriteTileNode(platform::TStream& File, TTile& Owner, const std::vector<TTile>& Node);
// The root record: appended the first time, its offset then TileOfset (true: the header changed and must
// be written again), rewritten in place afterwards.
bool WriteRootTile(platform::TStream& File, TTiledBitmapHdr& Hdr, const TTile& Root);

// Tile bitmaps: T rows from the bottom up of T pixels, (bits + 7) / 8 bytes each, 1-bit pixels as bytes
// of 0 or 1.
int32_t TileBitmapSize(int32_t T, int32_t BitCount);

// The coders of one tiled raster, and whether its 1-bit tiles are inverted in their code.
struct TTileCoders {
    TMemJpeg* Jpeg = nullptr;            // code 4; the caller sets its size, quality and density for coding
    TG4TileDecoder* G4Decoder = nullptr; // code 3
    TG4TileEncoder* G4Encoder = nullptr;
    bool Invertuj = false;
};

// Decodes a data block into Bitmap of BitmapSize bytes; false when it does not decode (the tile then has
// no bitmap).
bool DecodeTileData(uint8_t Compress, const uint8_t* Data, size_t Len, uint8_t* Bitmap, size_t BitmapSize,
                    TTileCoders& Coders);
// Codes a bitmap as Compress asks: zlib at Level (-1 the default; 0 stores code 0), Group 4 from the
// bytes that are not 0, JPEG. Returns the code used: a deflated form that would not be shorter than the
// bitmap is stored as code 0, and so is every code that is only read.
uint8_t EncodeTileData(uint8_t Compress, const uint8_t* Bitmap, size_t BitmapSize, int32_t Level,
                       TTileCoders& Coders, std::vector<uint8_t>& Out);

// The ".tbc" file beside a TBM file: exactly 768 bytes of blue, green, red; triplet 0 is entry 255,
// triplet k entry k - 1. False, and Palette unchanged, when there is none of that length.
bool ReadTbcFile(const std::string& TbmFileName, std::array<RGBQUAD, 256>& Palette);

} // namespace tarvo
