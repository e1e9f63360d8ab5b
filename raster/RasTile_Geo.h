// The world-file raster: an ordinary image file (PNG, JPEG, TIFF) shown without being imported into a
// tiled raster. The whole image is read into memory by the reader of its kind, placed by its stored
// key, its world file or the image's own georeference, and the part a view shows is resampled straight
// from the reader's pixel memory.
#pragma once

#include "platform/Exception.h"
#include "raster/RastrObjA_Base.h"

#include <cstdint>
#include <string>

namespace tarvo {

// An image that would take more memory whole than the budget allows (RasterCtx().MaxImageBytes); a
// tiled raster, which streams it, can show it.
class ERasterTooLarge : public platform::Exception {
public:
    using Exception::Exception;
};

class TGeoBitmap : public TBaseBitmap {
public:
    explicit TGeoBitmap(IRasterOwner* AOwn);
    ~TGeoBitmap() override;

    // Reads the image and its placement. FileName becomes the upper-cased full path, a key for "the same
    // file" only: the file itself is read under its real name. Raises "<name> - soubor neznameho typu"
    // for a kind without a reader, ERasterTooLarge "Obrázek je příliš velký pro zobrazení v paměti: <name>
    // (<w> x <h>)" before its pixels are allocated, and "<name> - nelze načíst do paměti" when they cannot
    // be had.
    // ReadOnly is not used: the image is never written.
    void OpenFile(std::string& FileName, bool ReadOnly);

    // The old image goes; a PNG, GIF or JPEG is read from Stream and loaded whole ("wms data - nelze
    // načíst do paměti"); another kind leaves the raster without an image. KeepPng: a PNG is also kept
    // as ".png" beside ExtFileName with its ".pgw" world file. BlackWhiteMap: drawn as a transparent map.
    void DoWmsRas(TRasTyp Kind, platform::TStream& Stream, const T2DTransf& Key, bool BlackWhiteMap,
                  bool KeepPng) override;
    std::string GetFileName() override;
    // Windows of pixels are served by the tiled raster only.
    bool GetData(int32_t, int32_t, int32_t, int32_t, int32_t, uint8_t*) override { return false; }
    void GetRectToBits(const TLRect&, uint8_t*, int32_t) override {}
    // The reader's colour of the pixel (column, row from the top), 0 outside; -1 without an image.
    int32_t GetPixel(const TLPoint& P, TColor& Color) override;
    // The world file of the image's kind beside it, from the current transformation.
    void WriteXXw() override;
    // The world file of the image's kind; FileName is not used.
    bool ReadXXw(const std::string& FileName, T2DTransf& Tr) override;
    // Level is not used: the image has one level.
    void DejRastr(TDibBitmap& Target, const TDibBits* Bits, TColor Background, const T2DTransf& WorldToView,
                  int32_t Level) override;
    // Only a white background is filled around the image.
    bool FillsTrueColourTarget(TColor Background) const override {
        return Loaded() && (Background & 0xFFFFFF) == 0xFFFFFF;
    }
    // The first header colour equal to the background colour, 0 when none is.
    void CalcBegrIndex();

    bool Loaded() const;
    int32_t ImageWidth() const;
    int32_t ImageHeight() const;

    uint8_t BegrIndex = 0;
    std::string ExtFileName; // where a map server's answer is kept

protected:
    // The header and palette index map from the reader, as it holds the image now.
    void CopyReaderHeader();
    void SetColor255(std::array<RGBQUAD, 256>& Colors, bool White) override;
};

} // namespace tarvo
