// TIFF images in the raster object model, through libtiff: the reader of strips, tiles and whole RGBA
// images with their palettes and GeoTIFF georeference, the writer with the program's own GeoTIFF
// marker, and the client procedures that let libtiff work on a stream or a growable memory block.
#pragma once

#include "platform/Stream.h"
#include "raster/RastrObjA.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct tiff; // libtiff's handle, TIFF

namespace tarvo {

// A failure of the TIFF layer: "ETiffError " and the failed operation, then what libtiff said, if anything.
class ETiffError : public platform::Exception {
public:
    explicit ETiffError(const std::string& Operation, const std::string& Details = {});
};

enum TTiffCompression : uint8_t {
    tcNone = 0,
    tcPackbits = 1,
    tcGroup3_1d = 2,
    tcGroup3_2d = 3,
    tcGroup4 = 4,
    tcZLib = 5,
    tcJPEG = 6,
    tcLZW = 7,
};

enum TTiffOpenMode : uint8_t { omRead = 0, omWrite = 1, omAppend = 2 };

// A growable block of memory that libtiff reads and writes as its file. Capacity grows in steps of
// 8,192 bytes.
class TMemTifData {
public:
    TMemTifData() = default;
    virtual ~TMemTifData();
    TMemTifData(const TMemTifData&) = delete;
    TMemTifData& operator=(const TMemTifData&) = delete;

    uint8_t* Memory() const { return FMemory.get(); }
    int32_t Position() const { return FPosition; }
    void SetPosition(int32_t Value) { FPosition = Value; }
    int32_t Size() const { return FSize; }
    void SetSize(int32_t NewSize);

    // Bytes copied; 0 when the position or Count is negative or the position is at or past the end.
    int32_t Read(void* Buffer, int32_t Count);
    // Count, or 0 when the position or Count is negative or the end would not fit; grows the block.
    int32_t Write(const void* Buffer, int32_t Count);
    // Origin 0 the beginning, 1 the position, 2 the end; the result is not clamped.
    int32_t Seek(int32_t Offset, int32_t Origin);
    // Position and size 0; the block is kept.
    void Clear();

protected:
    // A positive capacity is rounded up to 8,192 bytes; 0 frees the block. Raises EStreamError "Out of
    // memory while expanding memory stream".
    virtual uint8_t* Realloc(int32_t& NewCapacity);

private:
    struct TFree {
        void operator()(uint8_t* p) const;
    };
    void SetCapacity(int32_t NewCapacity);

    std::unique_ptr<uint8_t, TFree> FMemory;
    int32_t FSize = 0;
    int32_t FPosition = 0;
    int32_t FCapacity = 0;
};

// The GeoTIFF tags and the Intergraph matrix packet are known to libtiff from the first call on.
void RegisterGeoTiffTags();

// libtiff over a stream (modes "r", "w+", "a") or a memory block ("r", "w", "a"); null when libtiff
// refuses the data. Errors and warnings go to Owner (may be null: then they are dropped), never to stderr.
class TTifObj;
tiff* OpenStreamTiff(platform::TStream& Stream, TTiffOpenMode Mode, TTifObj* Owner);
tiff* OpenMemTiff(TMemTifData& Data, TTiffOpenMode Mode, TTifObj* Owner);

class TTifObj : public TRasObj_ {
public:
    TTifObj();
    ~TTifObj() override;

    void Clear() override;
    void NewImage(int32_t Width, int32_t Height, TImageFormat ImageFormat, TMaxLogPaletteX* Palette,
                  uint16_t XDotsPerInch, uint16_t YDotsPerInch) override;

    // Reading. OpenRas finds the georeference: the owner's stored key, the ".TFW" world file, the corner
    // list "rohy.jts", the key of the image itself.
    void OpenRas(const std::string& FileName) override;
    // The stream stays the caller's and must outlive the reading; it is described whatever its samples.
    void InitFromStream(platform::TStream& Stream);
    void InitFromStreamM(TMemTifData& Data);
    // The first image directory: size, samples, compression, palette, resolution and GeoTIFF tags.
    void ReadImageDir();
    // Buffer takes ScanLineSize bytes (Width x 3 on the whole-image path). False after the last line and
    // when a strip or tile does not decode; an image that libtiff cannot deliver as RGBA raises ETiffError.
    bool GetNextLine(uint8_t* Buffer) override;
    // False when the image could not be read whole (its pixel memory is then freed).
    bool LoadFBits() override;
    // The next line as one byte per pixel: set bits as 1 for bilevel images, else 255 where the grey of the
    // pixel's colour lies below Prah; null after the last line.
    uint8_t* GetNextLine_();
    void CopyFrom(TRasObj0&) override {}

    // Writing: the lines come from FGetNextLine, one per progress step of FIncProgres.
    void SaveToStream1(platform::TStream& Stream) override;
    void WriteTiff(platform::TStream& Stream, TTiffOpenMode Mode);
    // A new TIFF with the tags of the image, for a caller that writes the strips through Tif() itself.
    void OpenNewTIFF(platform::TStream& Stream, TTiffOpenMode WriteMode);
    void OpenNewTIFFM(TMemTifData& Data, TTiffOpenMode WriteMode);
    // The image's tags on the new TIFF; WholeImage as WriteTiff writes it: the strips it writes, the
    // orientation, and the resolution even when none is set.
    void SetWriteTags(bool WholeImage);
    tiff* Tif() const { return FTif; }
    void CloseTiff();

    // What libtiff reported for the open handle, in order.
    const std::vector<std::string>& Errors() const { return FErrors; }
    const std::vector<std::string>& Warnings() const { return FWarnings; }
    void AddLibMessage(bool Error, std::string Text);

    TTiffCompression FCompression = tcNone;
    uint16_t XDpi = 0;
    uint16_t YDpi = 0;
    bool CCITTCompressed = false;
    bool Inverted = false;
    bool IsTiled = false;
    int32_t SamplePerPixel = 0;
    int32_t BitCount = 0;

    // The tag values the reader uses.
    struct TTifImageDir {
        uint32_t ImageWidth = 0, ImageLength = 0;
        uint32_t tilewidth = 0, tilelength = 0;
        uint32_t RowsPerStrip = 0;
        uint16_t BitsPerSample = 0, SamplesPerPixel = 0, Compression = 0, PhotometricInterpretation = 0;
        uint16_t PlanarConfig = 0, orientation = 0, ResolutionUnit = 0;
        uint32_t group3options = 0;
    } IFD;

    // GeoTIFF values as read.
    std::array<double, 3> GEOPIXELSCALE{};
    std::array<double, 6> GEOTIEPOINTS{};
    std::array<double, 16> GEOTRANSMATRIX{};
    std::array<std::array<uint16_t, 4>, 16> GEOKEYDIRECTORY{};
    std::array<double, 6> GEODOUBLEPARAMS{};
    std::array<char, 128> GEOASCIIPARAMS{};
    int32_t LenGEOASCIIPARAMS = 0;
    int32_t nGEOKEYDIRECTORY = 0;

    int32_t BufRowIndex = 0;
    int32_t TiledCol = 0;
    int32_t StripSize = 0;

private:
    // Raises the Czech refusal naming the file for samples that no line can be made of.
    void RefuseUndeliverable(const std::string& FileName) const;
    // Closes the open handle and opens the new one for writing; ETiffError when it does not open.
    template <class TOpen> void OpenForWriting(TOpen Open);
    void ReadTags();
    void ReadGeoTags();
    bool ReadColorMap(TMaxLogPaletteX& Palette);
    void SetImageFormat();
    // Checks the buffer sizes of the directory; EnsureBuffers makes them.
    void AllocBuffers();
    void EnsureBuffers();
    void FillHeader();
    bool LoadRGBARows();
    bool LoadTileRow();
    bool LoadStrip();
    void WriteColorMap(const TMaxLogPaletteX& Palette);
    void WriteGeoTags();
    void SetFormatTags();
    // The TIFF written by WriteTiff through Stream's own procedures.
    void WriteLines();

    tiff* FTif = nullptr;
    std::vector<std::string> FErrors;
    std::vector<std::string> FWarnings;
    std::vector<uint8_t> PStrip; // one decoded strip, or one row of tiles
    std::vector<uint8_t> PwTil;  // one decoded tile
    size_t FStripBytes = 0, FTileBytes = 0, FRgbaPixels = 0;
    // The whole-image path: one strip or one row of tiles as RGBA pixels, top row first.
    std::vector<uint32_t> FrgbMem;
    int32_t FLenLine = 0; // RGBA pixels of one buffered line
    int32_t FBufLineBytes = 0;
    bool FAssociatedAlpha = false; // the file's colours are premultiplied by its alpha
    std::vector<uint8_t> Fppp;  // GetNextLine_'s line
    std::vector<uint8_t> FpppX; // the line it converts
};

} // namespace tarvo
