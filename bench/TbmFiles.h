// Tiled rasters for the benchmarks: every level of the pyramid generated from a pixel function and stored
// through the raster's own tile operations, kept in the temporary folder between runs.
#pragma once

#include "raster/RasTile_Bitmap.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::bench {

// Blue, green, red of the pixel (column, row from the top).
using TBgrAt = std::function<void(int64_t x, int64_t y, uint8_t* bgr)>;

inline std::string TempFile(const std::string& name) {
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

// A square colour raster of Side pixels placed at one metre per pixel (X the column, Y minus the row),
// made once under Name.
inline void MakeTbm(const std::string& Name, int32_t Side, uint8_t Compress, const TBgrAt& Pixel,
                    uint8_t TranspMode = 0) {
    if (std::filesystem::exists(Name))
        return;
    TTbmFileHdr h = NewTbmHeader();
    h.Hdr.bmih.biSize = 40;
    h.Hdr.bmih.biWidth = h.Hdr.bmih.biHeight = Side;
    h.Hdr.bmih.biPlanes = 1;
    h.Hdr.bmih.biBitCount = 24;
    h.Hdr.NRatio = 2;
    h.Hdr.H = static_cast<uint8_t>(DejHloubku(Side, Side, 256, 2));
    h.Hdr.TranspMode = TranspMode;
    const double key[6] = {0, 1, 0, 0, 0, -1};
    std::memcpy(h.Hdr.BitmapToWorld, key, sizeof key);
    std::vector<uint8_t> buf(TbmHeaderSize);
    HdrToBuf(h, buf.data());
    const std::string part = Name.substr(0, Name.size() - 4) + "-part.tbm";
    std::ofstream(part, std::ios::binary).write(reinterpret_cast<const char*>(buf.data()), buf.size());
    {
        TSilentRasterOwner own;
        own.Name = part;
        TiledBitmap tb(&own, 2);
        own.Raster = &tb;
        tb.OpenFile(part, "", false);
        tb.WriteCompress = Compress;
        std::vector<uint8_t> bits(static_cast<size_t>(tb.SizeOfBitmap()));
        for (int32_t u = tb.HDR().H; u >= 0; --u) {
            const int64_t side = tb.TileSizeGlob(u), step = side / 256;
            for (int64_t gy = 0; gy < Side; gy += side)
                for (int64_t gx = 0; gx < Side; gx += side) {
                    tb.LoadTileGlob(u, {int32_t(gx), int32_t(gy)});
                    tb.LoadTileBitmap(u);
                    for (int32_t r = 0; r < 256; ++r)
                        for (int32_t c = 0; c < 256; ++c)
                            Pixel(gx + c * step, Side - 1 - (gy + r * step), &bits[size_t(3 * (r * 256 + c))]);
                    tb.StoreBitData(u, bits.data());
                }
        }
        tb.Uklid();
    }
    std::filesystem::rename(part, Name);
}

} // namespace tarvo::bench
