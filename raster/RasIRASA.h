// The raster files of Intergraph systems: continuous-tone images (".COT", 8-bit grey or palette and
// 24-bit colour, untiled or tiled), bilevel run-length images (".RLE") and bilevel Group 4 images
// (".CIT"), whose code the TIFF layer decodes from a TIFF built around it in memory; and the CIT writer.
#pragma once

#include "raster/RasTiffa.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
struct TTileDirectory {
    uint16_t ATP, AST;
    uint32_t WTF;
    uint16_t PVE, PID;
    uint32_t RE1;
    uint16_t PROP;
    uint16_t DTC; // the data type of the tiles
    uint8_t RE2[100];
    uint32_t SIZE; // the tile side in pixels
    uint32_t RE3;
};
struct TTileDesc {
    uint32_t Start; // from the end of the header
    uint32_t Alloc;
    uint32_t Used;
};
struct TRleLineHdr {
    uint16_t xxxx;
    uint16_t next; // words after the first four bytes, the 32-bit line number counted
    uint32_t line;
};
#pragma pack(pop)
static_assert(sizeof(TTileDirectory) == 128 && sizeof(TTileDesc) == 12 && sizeof(TRleLineHdr) == 8);

// Dots per inch of a device resolution: micrometres per pixel above 0, minus dots per inch below, 300
// when unknown.
uint16_t DpiFromDrs(int16_t Drs);

class TImportIRAS : public TRasObj_ {
public:
    static constexpr size_t HdrBufSize = 790;
    TImportIRAS();
    void Clear() override;
    void CopyFrom(TRasObj0&) override {}
    bool LoadFBits() override;

    std::array<uint8_t, HdrBufSize> PHdr{};
    int32_t HdrSize = 0;
    int32_t nRow = 0, nCol = 0, aCol = 0, iRow = -1, iRad = 9'999'999;
    int32_t LineLen = 0, MulSl = 1, BufLen = 0;
    bool JeBGR = false, Rle29 = false;
    TTileDirectory td{};

protected:
    // The first block and as much of the second as the buffer holds; false when the file is shorter than
    // the first block.
    bool ReadHeader();
    uint16_t TypeCode() const;
    uint16_t DataType() const;
    int32_t PixelsPerLine() const;
    int32_t Lines() const;
    // Resolution, size and key of the header; the colour map into the bitmap header.
    void CommonHeaderSteps();
    // The colour map of the application packets, when one is there.
    void ReadApplicationPackets();
    // The header colours of the colour table, Count entries.
    void ReadColorTable(int32_t Count);
    // The tile directory and table; DTC as the tiles' data type.
    void ReadTiles();
    void LoadTileRow();
    bool TiledLine(uint8_t* Buffer);

    std::vector<uint8_t> LBuf, TileBuf, WTileBuf;
    std::vector<TTileDesc> TileDir;
};

class TImportCot : public TImportIRAS {
public:
    // "Není to Intergraf COT !", "Dekomprese Intergraph JPEG není podporována!".
    void OpenRas(const std::string& FileName) override;
    bool GetNextLine(uint8_t* Buffer) override;
};

class TImportRLE : public TImportIRAS {
public:
    // "Není to Intergraf RLE !".
    void OpenRas(const std::string& FileName) override;
    bool GetNextLine(uint8_t* Buffer) override;

    TRleLineHdr LHdr{};

private:
    void ReadLineHead();
    bool FTiled = false;
};

class TImportCIT : public TImportIRAS {
public:
    TImportCIT();
    // "Není to CIT !". The georeference: the owner's stored key or the header's matrix, else the world
    // files ".CTW" and ".TFW".
    void OpenRas(const std::string& FileName) override;
    // The next line, one bit per pixel, a set bit black.
    bool GetNextLine(uint8_t* Buffer) override;
    // One byte per pixel for line tracing; null after the last line.
    uint8_t* GetNextLine_();
    // The image of FGetNextLine as a Group 4 TIFF of one strip.
    void SaveToStream1(platform::TStream& Stream) override;
    // A CIT file named after FileName with ".cit", written atomically.
    void SaveToFile1(const std::string& FileName) override;

private:
    void ReadCit();
    std::unique_ptr<TTifObj> tif;
    std::unique_ptr<TMemTifData> IStream;
    std::vector<uint8_t> Fppp, mujBuf;
};

} // namespace tarvo
