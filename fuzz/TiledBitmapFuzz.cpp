// Tiled raster files: the header, then the tile tree from the root down through the bounds-checked
// blocks, every tile's data decoded by its code.
#include "fuzz/FuzzTarget.h"

#include "foundation/DStream.h"
#include "raster/JpegMemA.h"
#include "raster/RasTiffa_G4.h"
#include "raster/RasTile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace tarvo::fuzz {
namespace {

// Tiles whose bitmaps are larger only cost time.
constexpr size_t MaxBitmap = 1 << 20;

// Walks the tile tree depth first from the root. The file, header and coders are held by reference
// and must outlive the walk, as the locals of ReadTiledBitmap do.
struct TWalk {
    TEMemoryStream& File;
    const TTiledBitmapHdr& Hdr;
    TTileCoders& Coders;
    // Sized once before the walk and reused for every tile. When empty it switches decoding off,
    // but the descent goes on.
    std::vector<uint8_t> Bitmap;
    // Counts over the whole tree, not per branch.
    int32_t Visits = 0;

    // The root is level 0 and nodes are read only above level H, which bounds the recursion depth.
    // Offsets come from the input and may lead back to a tile already seen, so the visit limit
    // bounds the total work.
    void Visit(const TTile& tile, int32_t level) {
        if (++Visits > 200)
            return;
        std::vector<uint8_t> data;
        // An uncompressed tile is read at the full bitmap size and its DataLen is ignored; a coded
        // one is read at its DataLen.
        const int64_t len = tile.Compress == tcdNone ? static_cast<int64_t>(Bitmap.size()) : tile.DataLen;
        if (!Bitmap.empty() && ReadTbmBlock(File, tile.DataOfset, len, data))
            DecodeTileData(tile.Compress, data.data(), data.size(), Bitmap.data(), Bitmap.size(), Coders);
        std::vector<TTile> node;
        if (level < Hdr.H && ReadTileNode(File, tile.SubTilesOfset, Hdr.NRatio, node))
            for (const TTile& child : node)
                Visit(child, level + 1);
    }
};

void ReadTiledBitmap(const uint8_t* data, size_t size) {
    TTbmFileHdr h;
    BufToHdr(data, size, h);
    TEMemoryStream file("", fmCreate);
    file.WriteBuffer(data, static_cast<int32_t>(size));
    TMemJpeg jpeg;
    std::unique_ptr<TG4TileDecoder> g4;
    // Only one-bit images get a G4 decoder; for others the coders hold a null pointer in its
    // place.
    if (h.Hdr.bmih.biBitCount == 1)
        g4 = std::make_unique<TG4TileDecoder>(h.Hdr.TileWidth);
    TTileCoders coders{&jpeg, g4.get(), nullptr, h.Hdr.Invertuj != 0};
    TWalk walk{file, h.Hdr, coders, {}};
    const size_t bitmap = static_cast<size_t>(TileBitmapSize(h.Hdr.TileWidth, h.Hdr.bmih.biBitCount));
    if (bitmap <= MaxBitmap)
        walk.Bitmap.resize(bitmap);
    std::vector<uint8_t> root;
    if (ReadTbmBlock(file, h.Hdr.TileOfset, sizeof(TTile), root)) {
        TTile tile;
        std::memcpy(&tile, root.data(), sizeof(tile));
        walk.Visit(tile, 0);
    }
}

// A 24-bit raster of 32 x 20 pixels in tiles of 16: a root with a node of four children coded raw, with
// zlib, as JPEG, and one without data.
std::vector<std::string> TiledBitmapSeeds() {
    TTbmFileHdr h = NewTbmHeader();
    h.Hdr.bmih.biWidth = 32;
    h.Hdr.bmih.biHeight = 20;
    h.Hdr.bmih.biBitCount = 24;
    h.Hdr.TileWidth = 16;
    h.Hdr.NRatio = 2;
    h.Hdr.H = static_cast<uint8_t>(DejHloubku(32, 20, 16, 2));
    // Reserves room for the header, which is written last because it needs the root's offset.
    std::vector<uint8_t> file(TbmHeaderSize);
    const size_t size = static_cast<size_t>(TileBitmapSize(16, 24));
    std::vector<uint8_t> bitmap(size);
    for (size_t i = 0; i < size; ++i)
        bitmap[i] = static_cast<uint8_t>(i / 7);
    TMemJpeg jpeg;
    jpeg.Width = jpeg.Height = 16;
    TTileCoders coders{&jpeg};
    std::vector<TTile> node = NewTileNode(2);
    const uint8_t codes[3] = {tcdNone, tcdZLib, tcdJpeg};
    for (int i = 0; i < 3; ++i) {
        std::vector<uint8_t> coded;
        // The code returned by the encoder is stored, not the one asked for, so that the tile is
        // decoded by what was really used.
        node[i].Compress = EncodeTileData(codes[i], bitmap.data(), size, -1, coders, coded);
        // Taken before the data is appended, so it is the offset of the tile's first byte; the
        // first child starts right after the header.
        node[i].DataOfset = static_cast<int32_t>(file.size());
        node[i].DataLen = static_cast<int32_t>(coded.size());
        file.insert(file.end(), coded.begin(), coded.end());
    }
    // The file's length at this point is where the node is about to be appended, so the root must
    // be built before that insert.
    TTile root{static_cast<int32_t>(file.size()), 0, 0, tcdNone, 0, {0, 0}};
    const auto* n = reinterpret_cast<const uint8_t*>(node.data());
    // Counts 16 bytes for each tile record, so it depends on the size of TTile.
    file.insert(file.end(), n, n + 16 * node.size());
    h.Hdr.TileOfset = static_cast<int32_t>(file.size());
    const auto* r = reinterpret_cast<const uint8_t*>(&root);
    file.insert(file.end(), r, r + sizeof(root));
    HdrToBuf(h, file.data());
    return {Bytes(file)};
}

TARVO_FUZZ_TARGET("TiledBitmap", ReadTiledBitmap, TiledBitmapSeeds);

} // namespace
} // namespace tarvo::fuzz
