// The disk cache of one WMTS layer in one tile matrix set: an index file ".wmtI" with one 8-byte slot per
// tile of every level, and a data file ".wmtT" with the tiles as the server sent them, each behind a
// header with the day it was fetched. Both start with a 4096-byte header block and the level records.
// The pair is locked while it is open, so that two program instances never share one cache.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString
#include "foundation/SIGLIB.h"         // TDPoint
#include "foundation/SIGLIB_Transf.h"  // T2DTransf
#include "platform/Color.h"
#include "raster/RasHdrA.h"            // TRasTyp

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class IRasterOwner;
class TEFileStream;
class TGDView;
class TWmTsFile;
struct TDibBitmap;
struct TDibBits;

constexpr uint32_t WmTsMag = 0x0F00BC1A;
constexpr int64_t WmTsHdrBlock = 4096;

#pragma pack(push, 1)
struct TWmTsFileHdr {
    uint32_t Mag = 0;
    int32_t Verze = 0;
    int32_t LvlCount = 0;
    double DateCreate = 0; // days since 30 December 1899
    TShortString<255> Get_Tile; // the GetTile address, in the ANSI code page
    uint8_t ActRasTyp = 0;      // rext_JPG or rext_PNG
    uint8_t FileType = 0;       // 1 index, 2 data
    int32_t Rezerva1 = 0;
    int64_t StartMat = 0; // the level records
    int64_t StartDat = 0; // the first tile slot
    TShortString<63> LayerName;
};
static_assert(sizeof(TWmTsFileHdr) == 362 && offsetof(TWmTsFileHdr, Get_Tile) == 20 &&
              offsetof(TWmTsFileHdr, ActRasTyp) == 276 && offsetof(TWmTsFileHdr, StartMat) == 282 &&
              offsetof(TWmTsFileHdr, LayerName) == 298);

struct TTileLim {
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0; // first and last column and row, inclusive
};
struct TTileDsc {
    int32_t TileWidth = 0, TileHeight = 0, MatrixWidth = 0, MatrixHeight = 0;
};
struct TWmTsPoint {
    double X = 0, Y = 0;
};

// One level (tile matrix).
struct TTileMatrixRec {
    int32_t Lvl = 0; // the matrix identifier as a number
    TTileLim TileLim;
    double sca = 0; // map units per tile pixel: scale denominator x 0.00028
    TWmTsPoint LT;  // the top-left corner as the server gives it
    TTileDsc TD;
    int64_t LvlStart = 0; // the level's first slot in the index file
};
static_assert(sizeof(TTileMatrixRec) == 68 && offsetof(TTileMatrixRec, sca) == 20 &&
              offsetof(TTileMatrixRec, TD) == 44 && offsetof(TTileMatrixRec, LvlStart) == 60);

struct TWmtsTileKey {
    int32_t Z = 0; // the position of the level record
    int32_t Col = 0;
    int32_t Row = 0;
};

struct TWmtsDataRecHdr {
    int32_t Len = 0;  // the tile's bytes that follow
    int32_t Date = 0; // the day stored: 1 January of year 1 is day 1
    TWmtsTileKey Key;
};
static_assert(sizeof(TWmtsDataRecHdr) == 20);
#pragma pack(pop)

using TTileMatrixRecs = std::vector<TTileMatrixRec>;

// The day number of a date-time (days since 30 December 1899): 1 January of year 1 is day 1.
int32_t WmTsDayNumber(double DateTime);

class TWmTsCash {
public:
    TWmTsCash();
    ~TWmTsCash();

    void ClearHdr();
    // Creates the pair Jm".wmtI" and Jm".wmtT" with the level records wTiMx when it does not exist,
    // then opens it. An existing pair keeps its own levels, address, layer and tile kind; a pair of the
    // program's whose header or levels are damaged is renamed aside (".vadny") and made anew. A link in
    // place of a file is not followed and no file is replaced: raises the file errors of creating or
    // opening (a link, a pair in use by another instance), "Soubor není vyrovnávací pamětí WMTS: <name>"
    // for a file of the name that is not a cache, and "wTiMx=nil" when a pair is to be made without
    // levels.
    void Open(const std::string& Jm, const TTileMatrixRecs* wTiMx);
    bool ReadHdr();
    void WriteHdr();
    void WriteMatrices();
    void ReadMatrices();

    // -1 for a level that does not exist, -2 for a tile outside the level's limits, else 0.
    int32_t TestTileColRow(const TWmtsTileKey& Key) const;
    // As TestTileColRow; SlotPos is the tile's slot in the index file, -1 unless the result is 0.
    int32_t TileColRowToTransf(const TWmtsTileKey& Key, int64_t& SlotPos) const;
    // The tile under P (the server's coordinates) at level Z; -2 left of or above the level's corner,
    // Row and Col then untouched.
    int32_t DpToTileColRow(const TDPoint& P, int32_t Z, int64_t& SlotPos, int32_t& Row, int32_t& Col) const;
    bool ReadDsc(int64_t& Offset, int64_t SlotPos);
    bool WriteDsc(int64_t Offset, int64_t SlotPos);
    // The stored tile of the slot; false for a tile never stored or a record the data file cannot hold.
    bool LoadTileData(TWmtsDataRecHdr& Hdr, std::string& Stream, int64_t SlotPos);
    // Stores the tile's bytes: over its old record when the size is equal, else appended.
    bool SaveTileData(const TWmtsTileKey& Key, const std::string& Stream, int64_t SlotPos);

    const TTileMatrixRecs& TiMx() const { return FTiMx; }
    TRasTyp ActRasTyp() const { return static_cast<TRasTyp>(FHdrT.ActRasTyp); }
    void SetActRasTyp(TRasTyp Value) { FHdrT.ActRasTyp = static_cast<uint8_t>(Value); }
    std::string Get_Tile() const;
    void SetGet_Tile(const std::string& Value);
    std::string LayerName() const;
    void SetLayerName(const std::string& Value);
    int32_t LvlCount() const { return FHdrT.LvlCount; }
    void SetLvlCount(int32_t Value);
    const std::string& FileName() const { return FFilename; }
    const TWmTsFileHdr& HdrI() const { return FHdrI; }
    const TWmTsFileHdr& HdrT() const { return FHdrT; }

    int32_t Today; // the day number stored with a tile, today's from the start

private:
    void CreatePair(const std::string& index, const std::string& data, const TTileMatrixRecs& levels);
    void OpenPair(const std::string& index, const std::string& data);
    // The header and levels read agree with each other and with the files' sizes.
    bool Sound() const;
    void Close();

    TTileMatrixRecs FTiMx;
    std::unique_ptr<TEFileStream> FStI, FStT;
    TWmTsFileHdr FHdrI, FHdrT;
    std::string FFilename;
};

// --- the capabilities of a WMTS server ---

struct TTileMatrix {
    int32_t Lvl = 0; // the matrix identifier as a whole number
    double ScaleDenominator = 0;
    TDPoint TopLeftCorner; // the two numbers in the order written
    TTileDsc TD;
};

struct TTileMatrixLimits {
    int32_t lvl = 0;
    TTileLim TileLim; // MinTileCol, MinTileRow, MaxTileCol, MaxTileRow
};

struct TTileMatrixSet {
    std::string Identifier;
    std::string SupportedCRS;
    std::vector<TTileMatrix> TileMatrixS;
};

struct TTileMatrixSetLink {
    std::string TileMatrixSet;
    std::vector<TTileMatrixLimits> TileMatrixSetLimits;
};

// Searched from the last to the first, the identifier without regard to case; -1 when none.
int32_t IndexOfMatrixSet(const std::vector<TTileMatrixSet>& Sets, const std::string& Identifier);
int32_t IndexOfMatrixLink(const std::vector<TTileMatrixSetLink>& Links, const std::string& Identifier);

struct TWmstStyle {
    bool IsDefault = false;
    std::string Identifier;
};

// The layer as read: the last layer's identifier, title and style, the formats and links of all.
struct TWmTsLayer {
    std::string FIdentifier, FTitle, FAbstract;
    TWmstStyle FStyle;
    TListRastrFormat FFormat;
    std::vector<TTileMatrixSetLink> TileMatrixLink;

    const std::string& Name() const { return FIdentifier; }
    // The formats and links go; identifier, title and style stay.
    void Clear();
};

// What a drawing of the layer shows: the level and its range of tiles.
struct TWmtsDrawParam {
    int32_t Z = -1;  // the level's position
    TTileLim rCR{};  // the first and last column and row, inclusive
    double kpix = 1; // the view device's pixels per inch / 96
};

// What the level and range are chosen from: the view's scale, its canvas-to-map transformation, its clip
// rectangle in canvas pixels and its horizontal pixels per inch.
struct TWmtsViewGeom {
    double Scale = 0;
    T2DTransf CanToWorld{0, 0, 0, 0, 0, 0};
    TLRect Clip{};
    double PixelsPerInch = 96;
};

// A point between the map's S-JTSK (X southward, Y westward) and the server's EPSG:5514 (eastward,
// northward): the axes swapped and both signs changed, the same both ways.
inline TDPoint JtskToEpsg5514(const TDPoint& P) {
    return {-P.Y, -P.X};
}

class TWmTsData {
public:
    // AUrl: the server address of the tile requests; AOwn: the layer that shows the mosaic and its
    // status lines.
    explicit TWmTsData(IRasterOwner* AOwn = nullptr, const std::string& AUrl = {});
    ~TWmTsData();
    TWmTsData(const TWmTsData&) = delete;
    TWmTsData& operator=(const TWmTsData&) = delete;

    // Reads the document (after Clear, else it adds to what was read): the GetTile address, the layer,
    // the matrix sets and the service's title and type. Raises the conversion error for a matrix
    // identifier, limit or size that is not a whole number; a document that is not XML leaves the
    // lists as they were.
    void SetXmlCapabilities(const std::string& Value);
    void Clear();

    // Chooses the S-JTSK tile matrix set and the tile format (JPEG, else PNG), and opens the cache in
    // Dir named after the layer; false when the layer cannot be shown so. Active tells whether the
    // cache has a GetTile address.
    bool GetJtskCRS(const std::string& Dir);
    bool Active() const { return FActive; }
    // One tile of the first level at its matrix's corner, in the server's coordinates; empty when not
    // active.
    TDRect GetExtents() const;
    // The tile's corners in the server's coordinates; the result of TestTileColRow, the corners set
    // only for 0.
    int32_t TileColRowToLeftTop(const TWmtsTileKey& Key, TDPoint& LT, TDPoint& BR) const;
    // The GetTile command of the tile in the chosen format.
    std::string GetTileStr(const TWmtsTileKey& Key) const;
    // The level for the view's scale and the tiles from its clip rectangle's top-left to its bottom-right
    // corner; a corner outside the level's limits takes the limits' first (last) column and row. False
    // without a view (Par.Z -1) or without levels.
    bool GetOptUroven(const TGDView* View, TWmtsDrawParam& Par) const;
    bool GetOptUroven(const TWmtsViewGeom& View, TWmtsDrawParam& Par) const;
    // The mosaic of Par's tiles that the cache holds drawn into Bitmap, the missing ones asked for Asker.
    void DejRastr(TDibBitmap& Bitmap, const TDibBits* Bits, const TWmtsDrawParam& Par,
                  const T2DTransf& WorldToView, platform::TColor BegColor, const void* Asker = nullptr);

    std::vector<TTileMatrixSet> FTileMatrix;
    std::string XGet_Tile;
    TWmTsLayer FLayer;
    std::string Title, SERVICETYPE, SERVICETYPEVERSION;
    TWmTsCash Cash; // its header takes the layer identifier
    std::string ActCrs;        // the tile matrix set in use
    TRasTyp ActRasTyp = rext_None;
    std::string RasFormat, RasExt;
    IRasterOwner* FOwn = nullptr;
    TWmtsDrawParam xPar; // kept for the owning layer
    std::unique_ptr<TWmTsFile> WFile;

private:
    bool FActive = false;
};

// The level for a view of the scale (the view's scale times a level's scale denominator gives c): the
// last level with c >= 1 or the first finer one, whichever has c nearer to 1 (the finer on a tie); the
// finest when no level is finer than the view.
int32_t WmTsLevelFor(const TTileMatrixRecs& Levels, double Scale);

} // namespace tarvo
