// A tiled raster file opened as the map opens it: the header checked, the root loaded, the walk over
// the tiles of every level that cover the image, pixels read and a block drawn.
#include "fuzz/FuzzTarget.h"

#include "raster/RasTile_Bitmap.h"

#include <cstring>
#include <fstream>

namespace tarvo::fuzz {
namespace {

void WalkTbm(const uint8_t* data, size_t size) {
    // Tiles larger than 256 pixels only cost time.
    TTbmFileHdr h;
    BufToHdr(data, size, h);
    if (h.Hdr.TileWidth > 256)
        return;
    TSilentRasterOwner own;
    own.Name = WriteFuzzFile("walk.tbm", data, size);
    TiledBitmap tb(&own, 2);
    own.Raster = &tb;
    tb.OpenFile(own.Name, "", true);
    const T2DTransf id;
    const TDRect all{0, 0, double(tb.TbmWidth()), double(tb.TbmHeight())};
    int32_t visits = 0;
    for (int32_t u = 0; u <= tb.HDR().H; ++u)
        for (bool more = tb.Podej(all, id, u); more && ++visits < 300; more = tb.Dalsi(u))
            tb.LoadTileBitmap(u);
    TColor c;
    for (const TLPoint p :
         {TLPoint{0, 1}, TLPoint{tb.TbmWidth() - 1, tb.TbmHeight()}, TLPoint{tb.TbmWidth() / 2, 1}})
        tb.GetPixel(p, c);
    std::vector<uint8_t> bits(64 * 64 * 3);
    const T2DTransf view{-1000, 1, 0, 2000 + 64, 0, -1};
    tb.DejRastrToBits(bits.data(), 64, 64, 0xFFFFFF, view, tb.HDR().H);
}

// An 8-bit raster of 40 x 30 pixels in tiles of 16 with four children a tile, tiled through the raster.
std::vector<std::string> WalkSeeds() {
    TTbmFileHdr h = NewTbmHeader();
    h.Hdr.bmih.biWidth = 40;
    h.Hdr.bmih.biHeight = 30;
    h.Hdr.bmih.biBitCount = 8;
    h.Hdr.bmih.biClrUsed = 256;
    h.Hdr.TileWidth = 16;
    h.Hdr.NRatio = 2;
    h.Hdr.H = static_cast<uint8_t>(DejHloubku(40, 30, 16, 2));
    const double key[6] = {1000, 1, 0, 2000, 0, -1};
    std::memcpy(h.Hdr.BitmapToWorld, key, sizeof key);
    std::vector<uint8_t> buf(TbmHeaderSize);
    HdrToBuf(h, buf.data());
    TSilentRasterOwner own;
    own.Name = WriteFuzzFile("seed.tbm", buf.data(), buf.size());
    {
        TiledBitmap tb(&own, 2);
        own.Raster = &tb;
        tb.OpenFile(own.Name, "", false);
        std::vector<uint8_t> bits(16 * 16);
        for (int32_t y = 0; y < 30; y += 16)
            for (int32_t x = 0; x < 40; x += 16) {
                tb.LoadTileGlob(tb.HDR().H, {x, y});
                tb.LoadTileBitmap(tb.HDR().H);
                for (size_t i = 0; i < bits.size(); ++i)
                    bits[i] = static_cast<uint8_t>(x + y + i);
                tb.StoreBitData(tb.HDR().H, bits.data());
            }
        tb.Uklid();
    }
    return {ReadFuzzFile(own.Name)};
}

TARVO_FUZZ_TARGET("TbmWalk", WalkTbm, WalkSeeds);

} // namespace
} // namespace tarvo::fuzz
