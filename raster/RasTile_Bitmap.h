// The tiled raster: a placed raster whose pixels live in a TBM file. Only one path of tiles from the
// root to the finest level is in memory, one current tile per level with its children's node and its
// decoded bitmap; reading a tile anywhere moves the path, and what changed is written back when the path
// moves away from it or when the raster is tidied up. One raster is used by one thread.
#pragma once

#include "raster/RastrObjA_Base.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

class TEFileStream;
class TMemJpeg;
class TG4TileDecoder;
class TG4TileEncoder;
class TGdsComplexElem;

// Status flags of a level's current tile.
enum TTileStatus : uint16_t {
    tsLoaded = 0x01,      // the record
    tsNode = 0x02,        // the children's node
    tsBitmap = 0x04,      // the decoded bitmap
    tsRecChanged = 0x10,  // the record must be written into the parent's node
    tsNodeChanged = 0x20, // the node must be written
    tsBitChanged = 0x40,  // the bitmap must be coded and written
};

struct TBRect {
    uint8_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// The current tile of one level.
struct TMemoryTile {
    TTile Rec{0, 0, 0, 0, 0, {0, 0}}; // as in the file
    alignas(4) TLPoint GlobCoord;     // origin in full-resolution pixels (column, row from the bottom)
    std::vector<TTile> SubTilesPtr;   // the children's node
    // The decoded bitmap, shared with the raster's lately decoded tiles: a writer takes a buffer of its own.
    std::shared_ptr<std::vector<uint8_t>> BitData;
    alignas(4) TLRect LL; // the part of the tile inside the area being visited
    TBRect LB;            // the children that cover LL
    uint16_t Status = 0;
};

class TiledBitmap : public TBaseBitmap {
public:
    // Ratio: children along a tile's side, rounded up to a power of two; 8 below 2, at most 16.
    TiledBitmap(IRasterOwner* AOwn, int32_t Ratio);
    ~TiledBitmap() override;

    // A TBM file, shared for reading when ReadOnly, else exclusive for reading and writing. A foreign
    // image with a reader (ForeignReaderOf) is imported into a new TBM file named after OutName (InName
    // when empty) and stays open in it; other kinds are refused with "OpenFile:soubor neznameho typu".
    void OpenFile(const std::string& InName, const std::string& OutName, bool ReadOnly);
    // A map server's PNG, GIF or JPEG imported into a new file named ExtFileName; another kind is
    // refused with "OpenFile:soubor neznameho typu". KeepPng: a PNG is also kept as ".png" beside it
    // with its ".pgw" world file. BlackWhiteMap is not used.
    void DoWmsRas(TRasTyp Kind, platform::TStream& Stream, const T2DTransf& Key, bool BlackWhiteMap,
                  bool KeepPng) override;
    // The image of the reader ImpTif into the open, empty file: its finest tiles one strip of tile rows
    // at a time, then the previews. The reader is freed however it ends; a failure leaves the header and
    // the tiles written so far.
    void ImportRaster();
    // The previews of Level and of the levels below it from the finer tiles changed since they were
    // built; the level's tile must be loaded ("Generalize: not loaded").
    void Generalize(int32_t Level);
    // The tiled rasters of Files joined into this raster's open file, or into a new one named after
    // OutName over all of them; "MergeTBM Nil !!!" without a list, "MergeTBM - Není co slučovat !!!"
    // with nothing to join, "MergeTBM - slučovat lze pouze rastry stejného typu!!!" for rasters of other
    // depths, all before anything is written.
    void MergeTBM(const std::string& OutName, const std::vector<std::string>* Files);
    // Files merged into OutName: into the existing file, else into a new one.
    static void MergeTbmFiles(const std::string& OutName, const std::vector<std::string>& Files);
    // Source (number K of N) drawn into this raster's finest tiles at Level (-1: the level of the scale
    // between them) over the background colour C.
    void ImportFromTiledBitmap(TiledBitmap& Source, int32_t K, int32_t N, int32_t Level, TColor C);
    // The distinct colours of a 24-bit raster into Colors (made when there is none, else emptied); 0 for
    // other depths, -1 without a file.
    int32_t GetColors(std::unique_ptr<TMemColors>& Colors);
    void LoadFromFile(const std::string& FileName, uint32_t Mode);
    std::string GetFileName() override;
    int64_t FileSize();
    void FlushFile();
    // The 2048-byte header at offset 0, after what it points to is on the disk.
    void SaveHDR();
    void SetHDR(const TTiledBitmapHdr& Hdr);
    // Saves and frees the path; the file stays open.
    void Uklid();
    // Uklid, then closes the file.
    void UklidEx();
    void Savepath();
    void WriteXXw() override;
    int32_t DejHloubku(int32_t Width, int32_t Height) const;

    // Tiles and levels.
    void LoadTile(int32_t Level, TBPoint Coord);
    void SaveTile(int32_t Level);
    bool LoadTileBitmap(int32_t Level);
    void SaveTileBitmap(int32_t Level);
    void WriteData(int32_t Level, uint8_t Code, const std::vector<uint8_t>& Data);
    void SetBitmapModified(int32_t Level);
    bool TileExists(int32_t Level, TBPoint Coord);
    // False outside 0..biWidth, 0..biHeight (full-resolution column, row from the bottom).
    bool LoadTileGlob(int32_t Level, TLPoint P);
    int64_t TileSizeGlob(int32_t Level) const;
    int32_t LogTileSizeGlob(int32_t Level) const;
    // The full-resolution origin of the child at Coord of Level's parent node; the parent must be loaded.
    TLPoint TileToGlob(int32_t Level, TBPoint Coord) const;
    // The child of Level's parent node that holds P; "GlobToTile: Glob.sour.mimo vetev" outside the node.
    TBPoint GlobToTile(int32_t Level, TLPoint P) const;
    // The intersection of the two rectangles copied from Source into Target, one byte per pixel, each
    // buffer in lines of its own rectangle's width; "CopyPrunik: prunik je prazdny" when they are apart.
    static void CopyPrunik(const uint8_t* Source, const TLRect& SourceRect, uint8_t* Target,
                           const TLRect& TargetRect);
    // Loads every tile below Level's current tile whose record stands at its own place in its node.
    void Verify(int32_t Level);
    // The walk over the tiles of Level that cover Box (taken through Tr into full-resolution pixels).
    bool Podej(const TDRect& Box, const T2DTransf& Tr, int32_t Level);
    bool Dalsi(int32_t Level);
    void ComputeLimits(int32_t Level);
    void ComputeSubLimits(int32_t Level);
    bool PosunSe(int32_t Level);
    // P: column from the left, row from the top counted from 1.
    int32_t GetPixel(const TLPoint& P, TColor& Color) override;
    void StoreBitData(int32_t Level, const uint8_t* Bits);

    // Palette.
    RGBQUAD GetPalItem(int32_t Index) const;
    void SetPalItem(int32_t Index, RGBQUAD Color);
    // The palette's colours that the raster uses (the header's count, or 2 to the bit count without one)
    // and one more.
    void NastavPaletu(const std::array<RGBQUAD, 256>& Colors);
    // The header's inversion; the tiles decoded under the other one are forgotten.
    void SetInvertuj(bool On);
    void MapBlackWhite();
    void CalcBegrColor();
    void CalcBegrIndex();

    // Drawing.
    void DejRastr(TDibBitmap& Target, const TDibBits* Bits, TColor Background, const T2DTransf& WorldToView,
                  int32_t Level) override;
    // A tile that does not cover the target fills it first, one missing from the file too.
    bool FillsTrueColourTarget(TColor) const override { return FStream != nullptr; }
    // Width x Height pixels (each at most 256) at Bits, rows from the bottom up.
    void DejRastrToBits(uint8_t* Bits, int32_t Width, int32_t Height, TColor Background,
                        const T2DTransf& WorldToView, int32_t Level);
    bool GetData(int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t*) override { return false; }

    // Whole-raster work (RasTile_Export.cpp). Rectangles are in a level's pixels, rows from the bottom.
    // The pixels of R at Level (-1 the finest) into (X2 - X1) x (Y2 - Y1) pixels at Bits, rows from the
    // bottom; what no tile holds keeps the filling: BegrIndex for one byte per pixel, else bytes 255.
    void GetRectToBits(const TLRect& R, uint8_t* Bits, int32_t Level) override;
    // The inverse at the finest level; each tile touched is marked changed.
    void PutRectFromBits(const TLRect& R, const uint8_t* Bits);
    // The lines of R, from the bottom (Direction +1) or the top (-1), at Level; Resample: R is in the
    // north-up grid of AnalyzeTran (rows from the top there) and the finest pixels are resampled into it.
    void StartExportLines(const TLRect& R, int32_t Level, int32_t Direction, bool Resample);
    // The next line; none once the stream has left the rectangle.
    uint8_t* GetNextELine();
    // The north-up grid of the raster's pixel size that covers it, its key and the raster's pixels in it.
    void AnalyzeTran(T2DTransf& NewToWorld, T2DTransf& RasToNew, TLRect& NewLimits);
    // The raster as a TIFF (Compression a TTiffCompression) or a CIT file with a ".TFW" world file;
    // "Není to černobílý rastr" for a CIT of a raster that is not 1-bit.
    void SaveAsTiff(const std::string& FileName, uint8_t Compression, bool Resample);
    void SaveAsCit(const std::string& FileName, bool Resample);
    // The raster drawn at Level (-1: the level of the scale) through RasToBitmap into a BMP file of
    // Width x Height.
    void SaveToBMP(const std::string& FileName, int32_t Level, TColor Background,
                   const T2DTransf& RasToBitmap, int32_t Width, int32_t Height);
    // This raster drawn into every finest tile of Target.
    void ExportToTiledBitmap(TiledBitmap& Target, int32_t Level, TColor Background);
    // The inside or the outside of an active fence filled with Color (an index, a 15-bit colour or red
    // lowest by depth), in blocks of at most 16,000,000 bytes; then the previews.
    void FillFence(TGdsComplexElem& Fence, bool Inside, TColor Color);
    // The file rewritten without dead space; the former file stays under the name prefixed "~".
    void Pack();
    // A new empty file of this header's kind, Width x Height, named after FileName with ".TBM".
    void PrepareRas(const std::string& FileName, int32_t Dpi, int32_t Width, int32_t Height);
    // Header fields of a raster being set up; "SetParam:neni povoleno" once ComputeParameters ran.
    void SetParam(int32_t Width, int32_t Height, int32_t BitsPerPixel, int32_t ColorsUsed);
    void ComputeParameters();

    TMemoryTile& MUrovne(int32_t Level) { return Urovne.at(static_cast<size_t>(Level)); }
    bool IsOpen() const { return FStream != nullptr; }
    int32_t SizeOfBitmap() const { return FSizeOfBitmap; }
    uint8_t BGRI() const { return BegrIndex; }
    const TTbmFileHdr& FileHdr() const { return FFile; }

    bool SetParamEnabled = true;
    bool bilajecerna = false;
    uint8_t WriteCompress = tcdZLib;
    uint8_t BegrIndex = 0;
    int32_t RecomendedCompression = -1;
    bool DoTestEmpty = false;
    bool DoRgbMap = false;
    bool DoCompletteGeneralization = false;
    bool DoCompress = true;
    int64_t InputSize = 0;   // of the foreign file imported last
    std::string ExtFileName; // the file of a map server's answer, deleted with the raster

private:
    // A new file of Hdr opened for reading and writing, exclusive.
    void CreateTbm(const std::string& FileName, const TTbmFileHdr& Hdr);
    void CreateEmptyTbm(const std::string& FileName);
    // The world to the pixels of the finest tile at (GX, GY) (rows from the tile's top), as a drawing
    // into that tile takes it.
    T2DTransf WorldToTile(int32_t GX, int32_t GY) const;
    // The column and row of the child of Level's parent node that holds P, unclamped.
    std::pair<int64_t, int64_t> ChildOfParent(int32_t Level, TLPoint P) const;
    // The previews of every level from the root, counted under Title, however it ends.
    void BuildPreviews(const std::string& Title);
    void FillResampled(int32_t Lo, int32_t Hi);
    void OpenForeign(const std::string& InName, const std::string& OutName, TRasTyp Typ);
    // The level's bitmap decoded, in memory that no decoded tile shares, so that it can change.
    std::vector<uint8_t>& WritableBitmap(int32_t Level);
    void SetCoders();
    void ReadRoot();
    bool TryChild(int32_t Level, int32_t X, int32_t Y);
    void ForgetLevelsFrom(int32_t Level);
    // The tiles drawn, each resampled with R (target to full-resolution raster pixels).
    int64_t DrawTiles(uint8_t* Dst, ptrdiff_t DstLine, int32_t Width, int32_t Height, const T2DTransf& R,
                      int32_t Level, bool WhiteBg, bool& Any);
    // The level's tiles under a target whose every pixel they draw; -1 when the target reaches past the
    // image.
    int64_t TilesUnderTarget(const T2DTransf& R, int32_t Width, int32_t Height, int32_t Level) const;
    void SetColor255(std::array<RGBQUAD, 256>& Colors, bool White) override;

    std::string fFileName;
    std::unique_ptr<TEFileStream> FStream;
    std::array<TMemoryTile, 16> Urovne;
    TTbmFileHdr FFile; // signature, reserved bytes and the colour map; its Hdr is FHDR
    int32_t SizeOfTiles = 0;
    int32_t FSizeOfBitmap = 0;
    int32_t LogRowSize = 8;
    std::unique_ptr<TG4TileEncoder> itif;
    std::unique_ptr<TG4TileDecoder> otif;
    std::unique_ptr<TMemJpeg> mjpg;
    bool FDrawing = false;              // the one walk of this raster is in use
    std::function<void()> FPreviewStep; // counts a preview tile while an import builds them
    // Bitmaps decoded lately, for the next redraw of the same view; emptied by every write and by Uklid.
    struct TDecodedTile {
        int32_t Ofset = 0;
        int32_t Len = 0;
        uint8_t Code = 0;
        bool RgbMap = false;
        uint64_t Used = 0;
        std::shared_ptr<std::vector<uint8_t>> Bits; // the same buffer as the tile that decoded it
    };
    void ForgetDecoded();
    std::vector<uint8_t>& OwnBitmap(TMemoryTile& m);
    size_t MostDecoded() const;
    bool FindDecoded(TMemoryTile& m);
    void KeepDecoded(const TMemoryTile& m);
    std::vector<TDecodedTile> FDecoded;
    // The line stream of StartExportLines: a block of cached lines of the rectangle.
    struct TExportLines {
        TLRect Rect{};
        int32_t Level = 0, Direction = -1, Line = 0;
        bool Resample = false;
        T2DTransf NewToRas;
        int32_t Lines = 0, Lo = 0, Hi = -1; // cache height, the lines it holds (Lo..Hi from the bottom)
        int32_t PartWidth = 0;
        std::vector<uint8_t> Cache, Source;
    } FExp;
    uint64_t FDecodedClock = 0;
};

} // namespace tarvo
