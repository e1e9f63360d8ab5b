// The tiles of a WMTS layer put together for one drawing: the tiles of the view's range taken from the
// disk cache while they are younger than 180 days, else fetched from the server (three tries), decoded
// and copied into one mosaic image, which is placed and drawn as a world-file raster. Nothing of the
// mosaic survives a drawing except the cache files.
#pragma once

#include "raster/RasTile_Geo.h"
#include "raster/UGetHttpData.h"
#include "raster/UWmTsData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

// The mosaic of one drawing: a placed true-colour image in memory, drawn as a world-file raster; it has
// no file, no pixel access and no world file.
class TWmTsBitmap : public TGeoBitmap {
public:
    explicit TWmTsBitmap(IRasterOwner* AOwn);

    std::string GetFileName() override { return {}; }
    int32_t GetPixel(const TLPoint&, TColor& Color) override {
        Color = 0;
        return -1;
    }
    void WriteXXw() override {}
    void GetRectToBits(const TLRect&, uint8_t*, int32_t) override {}
    // A new image of W x H pixels of 24 bits whose pixels the caller writes, every one of them; false
    // when its memory cannot be had.
    bool NewMosaic(int32_t W, int32_t H, uint16_t XDpi, uint16_t YDpi);

protected:
    // Without a background entry 255 is white while the black index is below 255; with one, black.
    void SetColor255(std::array<RGBQUAD, 256>& Colors, bool White) override;
};

// A tile decoded: Height rows of Width x Components bytes (1 grey, 3 blue, green, red), top row first.
struct TWmtsTile {
    int32_t Width = 0, Height = 0, Components = 0;
    std::vector<uint8_t> Rows;
};

// Decodes a tile of the kind (JPEG or PNG): 2 done, 3 empty stream, 4 bad data.
int32_t DecodeWmtsTile(TRasTyp Kind, const std::string& Stream, TWmtsTile& Tile);

class TWmTsFile {
public:
    // The getter of the server address AUrl; the mosaic belongs to the layer ARasOwn.
    TWmTsFile(TWmTsData& AOwn, IRasterOwner* ARasOwn, const std::string& AUrl);
    ~TWmTsFile();
    TWmTsFile(const TWmTsFile&) = delete;
    TWmTsFile& operator=(const TWmTsFile&) = delete;

    TGetHttpData& XHTTP() { return FHTTP; }
    TWmTsBitmap& RasM() { return *FRasM; }
    // The cache's index file; empty without a cache.
    std::string Filename() const;

    // Fills the mosaic with the tiles of Par's range (status lines to the layer); false when the range
    // makes no mosaic (no level, an empty range or one too large to hold).
    bool LoadTiles(const TWmtsDrawParam& Par);
    // LoadTiles, then the mosaic drawn at its level 0.
    void DejRastr(TDibBitmap& Bitmap, const TDibBits* Bits, const TWmtsDrawParam& Par,
                  const T2DTransf& WorldToView, TColor BegColor);

    int32_t FDateOpen; // the day number of today: 1 January of year 1 is day 1
    // The counts of the last LoadTiles.
    int32_t Disk = 0, Web = 0, Err = 0;

private:
    // 1 a server's exception (its start in Status), 2 decoded and stored, else the decoder's result; 0
    // when no try got an answer.
    int32_t DownloadTile(const TWmtsTileKey& Key, int64_t SlotPos, std::string& Stream, TWmtsTile& Tile,
                         std::string& Status);
    // The tile into its cell of the mosaic, the rest of the cell white (all of it for no tile).
    void CopyTile(const TWmtsTile& Tile, int32_t CellCol, int32_t CellRow, int32_t TileWidth,
                  int32_t TileHeight);
    void Status(const std::string& Text) const;

    TWmTsData& FData;
    TGetHttpData FHTTP;
    std::unique_ptr<TWmTsBitmap> FRasM;
};

} // namespace tarvo
