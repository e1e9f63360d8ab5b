// The raster object model every format reader builds on: a raster object opens a file, describes its
// image by a bitmap header, a palette, a resolution and a georeference key, and hands the pixels out
// line by line or as one block. Beside it the five default palettes and the pixel-line helpers that turn
// samples of 1 to 32 bits into the program's bitmap layout.
#pragma once

#include "platform/Exception.h"
#include "platform/ImageFile.h" // EInvalidGraphic
#include "raster/RasHdrA.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TStream;
}

using platform::EInvalidGraphic;

// EInvalidGraphic "Poškozený obrázek: <name> (<w> x <h>)": the file cannot hold the pixels its header
// promises (name: the file's, without its folder).
[[noreturn]] void RaiseDamagedImage(const std::string& FileName, int32_t W, int32_t H);

// A logical palette of up to 256 colours, each blue, green, red, 0.
struct TMaxLogPaletteX {
    uint16_t palVersion = 0;
    uint16_t palNumEntries = 0;
    std::array<RGBQUAD, 256> palPalEntry{};
};

// A 4 x 4 matrix of doubles, row by row, as image headers carry it.
using TRMatrix = std::array<double, 16>;

// The five default palettes (version 0x300), one per image format but true colour.
struct TRasterContext {
    TMaxLogPaletteX PalBlackWhite; // black, white
    TMaxLogPaletteX PalGray16;     // entry i = 17 i
    TMaxLogPaletteX PalGray256;    // entry i = i
    TMaxLogPaletteX PalColor16;    // the EGA colours, red and blue exchanged
    TMaxLogPaletteX PalColor256;   // the VGA default palette, red and blue exchanged
    // The most memory an image shown whole may take (the settings may change it).
    int64_t MaxImageBytes = int64_t(1) << 30;

    TRasterContext() { Reset(); }
    void Reset();
};
TRasterContext& RasterCtx();

// Asks the owner for a stored key of the file.
using TFBoolean = std::function<bool()>;
// Tells the owner the key that the reader found.
using TSetTrKlicSrc = std::function<void(const T2DTransf& Tr, const TDscTransf2D& DscTr)>;
// The next line for a writer; none ends the writing.
using TGetNextLineEvent = std::function<uint8_t*()>;
using TIncProgres = std::function<void()>;

class TRasObj0 {
public:
    virtual ~TRasObj0() = default;
    TRasObj0() = default;
    TRasObj0(const TRasObj0&) = delete;
    TRasObj0& operator=(const TRasObj0&) = delete;

    virtual void OpenRas(const std::string& FileName) = 0;
    virtual TImportBitmapHeader1& GetInfo() = 0;
    // False after the last line.
    virtual bool GetNextLine(uint8_t* Buffer) = 0;
    virtual bool LoadFBits() = 0;
    virtual void CopyFrom(TRasObj0& Source) = 0;
    virtual void CopyFrom1(TRasObj0&) {}
    virtual void LoadFromStream(platform::TStream&, const T2DTransf&) {}
    virtual void SaveToFile(const std::string&) {}

    const std::string& RasFileName() const { return FRasFileName; }

    TImportBitmapHeader1 BMH;
    TFBoolean FnLoadTrList;
    TSetTrKlicSrc FnSetTr0;
    TRasTyp XRasTyp = rext_None;
    TRasVar rVar;
    bool BilaJeCerna = false; // white is black

protected:
    std::string FRasFileName;
};

// A raster in memory, the base of every reader.
class TRasObjM : public TRasObj0 {
public:
    TRasObjM();

    TImportBitmapHeader1& GetInfo() override { return BMH; }
    virtual void Clear();
    // Any failure clears the object again. Palette: the default one of the format when none is given.
    virtual void NewImage(int32_t Width, int32_t Height, TImageFormat ImageFormat, TMaxLogPaletteX* Palette,
                          uint16_t XDotsPerInch, uint16_t YDotsPerInch);
    uint8_t* GetNextLine1() { return FGetNextLine ? FGetNextLine() : nullptr; }
    // Written atomically through SaveToStream1.
    virtual void SaveToFile1(const std::string& FileName);
    virtual void SaveToStream1(platform::TStream&) {}

    int32_t Width() const { return BMH.BMI1.bmiHeader.biWidth; }
    int32_t Height() const { return BMH.BMI1.bmiHeader.biHeight; }
    [[noreturn]] void SetWidth(int32_t);
    [[noreturn]] void SetHeight(int32_t);
    uint16_t XDotsPerInch() const;
    uint16_t YDotsPerInch() const;
    void SetXDotsPerInch(uint16_t Value);
    void SetYDotsPerInch(uint16_t Value);
    TImportBitmapHeader1& RBMH() { return BMH; }
    TBitmapInfo1& BitmapInfo() { return BMH.BMI1; }
    TImageFormat ImageFormat() const { return FImageFormat; }
    bool BitsLoaded() const { return FBitsLoaded; }
    int32_t ScanLineSize() const { return FScanLineSize; }
    TMaxLogPaletteX& Palette() { return FPalette; }
    std::vector<uint8_t>& RawBits() { return FBits; }
    bool UseReadRGBAImage() const { return FUseReadRGBAImage; }
    // The memory LoadFBits takes for the image: its lines, pixels of fewer bits as bytes, and the RGBA
    // block of the whole-image path.
    int64_t LoadBytes() const;

    // Line Y of the pixel memory; null when it is not loaded or Y is outside.
    uint8_t* GetScanLine(int32_t Y);
    void ClearFBits();
    // Blue in the lowest byte for true colour, else the header colour of the pixel's byte; 0 outside.
    uint32_t GetRGB(int32_t X, int32_t Y);
    void PaletteToBitmapInfo();

    // Georeference sources.
    void SetTr0(const T2DTransf& Tr, const TDscTransf2D& DscTr);
    bool LoadTrList();
    void SetStreamTr(const T2DTransf& Tr);
    // The key of the header matrix TRN; the default key of a scanned sheet when that is undefined.
    void SetDefaultTr();
    bool ReadWorldFile(const std::string& FileName);
    // The ".rjtsk" extent beside the image FileName, for images of at least 2 x 2 pixels.
    bool ReadRjtskFile(int32_t Cols, int32_t Rows, const std::string& FileName);

    TRGBMapCol RgbMp;
    TRMatrix TRN{};
    TGetNextLineEvent FGetNextLine;
    TIncProgres FIncProgres;
    int64_t FSizeFile = 0;

protected:
    // The found key becomes BMH.TR from a side file and is passed on.
    void SetExterTr(const T2DTransf& Tr);

    std::vector<uint8_t> FBits;
    int32_t FScanLineSize = 0;
    TImageFormat FImageFormat = ifColor256;
    bool FUseReadRGBAImage = false;
    bool FBitsLoaded = false;
    TMaxLogPaletteX FPalette;
};

// The reader of a foreign image of the kind (PNG, GIF, JPEG, TIFF, BMP, PCX, RAS, COT, RLE, CIT); none
// for a kind without one.
std::unique_ptr<TRasObjM> ForeignReaderOf(TRasTyp Typ);
// A map server's PNG kept beside ExtFileName as ".png" with its ".pgw" world file of Key.
void KeepWmsPng(TRasObjM& Reader, const std::string& ExtFileName, const T2DTransf& Key);

// A memory raster that the program fills itself.
class TRasObjW : public TRasObjM {
public:
    void OpenRas(const std::string&) override {}
    bool GetNextLine(uint8_t*) override { return false; }
    // Height x ScanLineSize bytes; false when they cannot be had.
    bool LoadFBits() override;
    // The same in Memory's storage: the bytes it holds are kept, those it grows by are zero.
    bool ReuseFBits(std::vector<uint8_t> Memory);
    void CopyFrom(TRasObj0&) override {}
};

// A memory raster read from a stream, its own or another's.
class TRasObj_ : public TRasObjM {
public:
    TRasObj_();
    ~TRasObj_() override;
    void Clear() override;

    platform::TStream* MyStream = nullptr;
    bool FExternalMyStream = false;
    int32_t RowIndex = 0;
    int32_t RowCount = 0;
    int32_t Prah = 128; // grey threshold of black

protected:
    // SizeOfLine bytes of the stream as the next line; false after RowCount lines or at the stream's end.
    bool ReadStreamLine(uint8_t* Buffer);
    // Height lines of GetNextLine into the pixel memory from the top; what a short file lacks stays 0.
    bool LoadLinesWhole();

    // The stream MyStream points to when the object opened it itself.
    std::unique_ptr<platform::TStream> FOwnStream;
};

// Pixel-line helpers.

// 1, 4, 8 or 24; raises EInvalidGraphic "Bad ImageFormat" for any other format.
int32_t BitsPerPixelOf(TImageFormat ImageFormat);
// Bytes of a line padded to 32 bits.
int32_t ScanLineBytes(int32_t Width, int32_t BitsPerPixel);
uint8_t RgbToGray(uint8_t R, uint8_t G, uint8_t B);
// Count source bytes to bitmap bytes: 1, 2 and 4 bits per sample to one byte each (1-bit samples 0 or
// 1, inverted first by Invert); RGB to blue, green, red; CMYK to blue, green, red; other lines copied.
void ConvertSampleLine(const uint8_t* Source, uint8_t* Target, int32_t Count, int32_t Photometric,
                       int32_t BitsPerSample, bool Invert);
// Set bits to 1 bytes, most significant first; the 8 bytes of a zero source byte are cleared, those of
// the clear bits of another byte are left as they were.
void ExpandBitsToBytes(const uint8_t* Source, uint8_t* Target, int32_t Count, bool Invert);
void SwapRedBlue(uint8_t* Line, int32_t Count);
// Writes blue, green, red.
void CmykToBgr(uint8_t C, uint8_t M, uint8_t Y, uint8_t K, uint8_t* Bgr);
void ReverseBitsCopy(const uint8_t* Source, uint8_t* Target, int32_t Count);
// Mirrors a 1-bit line of Count bytes left to right.
void MirrorBitLine(uint8_t* Line, int32_t Count);
// Run-length code: b >= 128 repeats the next byte 256 - b times, b < 128 copies the next b + 1 bytes.
// Stops at the end of the source or where a run would pass Capacity, writing the part that fits;
// Capacity returns the bytes written.
void DecodeRunLength(const uint8_t* Source, uint8_t* Target, int32_t SourceLength, int32_t& Capacity);
void InitRgbMap(TRGBMapCol& Map);

} // namespace tarvo
