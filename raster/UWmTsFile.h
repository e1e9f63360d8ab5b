// The tiles of a WMTS layer put together for one drawing: the tiles of the view's range that the disk
// cache holds are decoded and copied into one mosaic image, which is placed and drawn as a world-file
// raster; the tiles it lacks, or holds for 180 days or more, are asked of the server beside the event
// loop (three tries) and stored in the cache as they come, and each arrival asks the layer for a
// redraw. Nothing of the mosaic survives a drawing except the cache files.
#pragma once

#include "raster/RasTile_Geo.h"
#include "raster/UGetHttpData.h"
#include "raster/UWmTsData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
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

    // Fills the mosaic with the cached tiles of Par's range, white where none is held, and asks the
    // server for the tiles missing or 180 days old on behalf of Asker (a view): what Asker asked for
    // before and no longer needs stops unless another asker still needs it. Status lines to the layer;
    // false when the range makes no mosaic (no level, an empty range or one too large to hold).
    bool LoadTiles(const TWmtsDrawParam& Par, const void* Asker = nullptr);
    // LoadTiles, then the mosaic drawn at its level 0.
    void DejRastr(TDibBitmap& Bitmap, const TDibBits* Bits, const TWmtsDrawParam& Par,
                  const T2DTransf& WorldToView, TColor BegColor, const void* Asker = nullptr);
    // Stops the transfers asked for by Asker alone (none: all of them).
    void CancelTiles(const void* Asker = nullptr);
    // The tiles asked of the server and not yet come.
    size_t PendingTiles() const { return FPending.size(); }

    int32_t FDateOpen; // the day number of today: 1 January of year 1 is day 1
    // The counts of the last LoadTiles: tiles drawn from the cache, asked of the server, failed.
    int32_t Disk = 0, Web = 0, Err = 0;

private:
    using TTileId = std::tuple<int32_t, int32_t, int32_t>; // Z, Col, Row
    struct TPendingTile {
        platform::THttpTransfer Id = 0;
        int32_t Tries = 0;
        int64_t Slot = -1;
        std::vector<const void*> Askers;
    };
    bool PutTogether(const TWmtsDrawParam& Par, const void* Asker);
    // The tiles of the slots asked for Asker.
    void AskTiles(const std::vector<std::pair<TWmtsTileKey, int64_t>>& Wanted, const void* Asker);
    void Fetch(const TWmtsTileKey& Key, TPendingTile& Tile);
    // An answer of a try: stored and the layer's redraw asked for, or tried again while tries are left.
    void TileAnswered(const TWmtsTileKey& Key, std::string& Stream, const platform::THttpAnswer& Answer);
    // The tile into its cell of the mosaic, the rest of the cell white (all of it for no tile).
    void CopyTile(const TWmtsTile& Tile, int32_t CellCol, int32_t CellRow, int32_t TileWidth,
                  int32_t TileHeight);
    void Status(const std::string& Text) const;

    TWmTsData& FData;
    TGetHttpData FHTTP;
    std::unique_ptr<TWmTsBitmap> FRasM;
    std::map<TTileId, TPendingTile> FPending;
};

} // namespace tarvo
