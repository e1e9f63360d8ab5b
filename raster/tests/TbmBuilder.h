// Tiled raster files made for the tests: an empty file of a given image, and its finest tiles filled
// from lines (top row first) through the raster's own tile operations.
#pragma once

#include "raster/RasTile_Bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tarvo::test {

using TTbmLines = std::vector<std::vector<uint8_t>>;

inline TTbmFileHdr TbmHeaderOf(int32_t W, int32_t H, int32_t Bits, int32_t R, int32_t T = 256) {
    TTbmFileHdr h = NewTbmHeader();
    h.Hdr.bmih.biWidth = W;
    h.Hdr.bmih.biHeight = H;
    h.Hdr.bmih.biPlanes = 1;
    h.Hdr.bmih.biBitCount = static_cast<uint16_t>(Bits);
    h.Hdr.bmih.biClrUsed = Bits <= 8 ? 1u << Bits : 0;
    h.Hdr.NRatio = static_cast<uint8_t>(R);
    h.Hdr.TileWidth = T;
    h.Hdr.H = static_cast<uint8_t>(DejHloubku(W, H, T, R));
    h.Hdr.BegColorH = 0xFFFFFFFF;
    const double key[6] = {1000, 1, 0, 2000, 0, -1};
    std::memcpy(h.Hdr.BitmapToWorld, key, sizeof key);
    return h;
}

inline void WriteTbmHeader(const std::string& name, const TTbmFileHdr& h) {
    std::vector<uint8_t> buf(TbmHeaderSize);
    HdrToBuf(h, buf.data());
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(buf.data()), buf.size());
}

// Every finest tile from Lines: tile row r is image row (height - 1 - (gy + r)) from the top.
inline void FillTiles(TiledBitmap& tb, const TTbmLines& lines) {
    const TTiledBitmapHdr& h = tb.HDR();
    const int32_t t = h.TileWidth, bpp = tb.PixBytes(), u = h.H;
    const int32_t w = h.bmih.biWidth, ht = h.bmih.biHeight;
    std::vector<uint8_t> bits(static_cast<size_t>(tb.SizeOfBitmap()));
    for (int32_t gy = 0; gy < ht; gy += t)
        for (int32_t gx = 0; gx < w; gx += t) {
            ASSERT_TRUE(tb.LoadTileGlob(u, {gx, gy}));
            tb.LoadTileBitmap(u);
            std::fill(bits.begin(), bits.end(), 0);
            for (int32_t r = 0; r < t && gy + r < ht; ++r)
                for (int32_t c = 0; c < t && gx + c < w; ++c)
                    std::memcpy(
                        &bits[static_cast<size_t>((r * t + c) * bpp)],
                        &lines[static_cast<size_t>(ht - 1 - gy - r)][static_cast<size_t>((gx + c) * bpp)],
                        static_cast<size_t>(bpp));
            tb.StoreBitData(u, bits.data());
        }
    tb.Uklid();
}

} // namespace tarvo::test
