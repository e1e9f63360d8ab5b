// The SID raster: a multiresolution SID image drawn straight from its file through the SID library, one
// library handle per object for its whole life. Each drawing asks the library for the window a view
// needs at the coarsest level that serves the view's scale; no pixels are kept between drawings.
#pragma once

#include "raster/RastrObjA_Base.h"

#include <cstdint>
#include <string>
#include <vector>

struct LumoraNavigator;

namespace tarvo {

struct TLumoraLvlRec {
    int32_t Width = 0;
    int32_t Height = 0;
};
using TLumoraLvlRecA = std::vector<TLumoraLvlRec>;

class TLumoraObj : public TBaseBitmap {
public:
    explicit TLumoraObj(IRasterOwner* AOwn);
    ~TLumoraObj() override;

    // Opens the image and finds its placement: the layer's stored key, the ".SDW" world file, the
    // image's georeference tags, or the default key of a scanned sheet. A missing file, or one the
    // library refuses, leaves the object without a handle and raises nothing.
    void OpenFile(const std::string& FileName);
    bool HasHandle() const { return FHandle != nullptr; }

    std::string GetFileName() override { return FFilename; }
    // The window whose upper-left pixel is (x, y) at Level (pixels of that level, rows from the top).
    bool GetData(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t Level, uint8_t* Buffer) override;
    // Level -1 is level 0.
    void GetRectToBits(const TLRect& R, uint8_t* Bits, int32_t Level) override;
    int32_t GetBufSize(int32_t Width, int32_t Height) const;
    // The window as a bitmap of 8 (grey) or 24 bits, its top row at the top; false without a handle or
    // when the library fails.
    bool GetBitmap(int32_t x, int32_t y, int32_t Width, int32_t Height, int32_t Level, TDibBitmap& Bitmap);
    // The whole coarsest level.
    bool GetMaxLvlBitmap(TDibBitmap& Bitmap);
    // The pixel of level 0 (rows from the top): its colour and 24-bit value, or for grey its byte; -1
    // outside the image and for the background colour.
    int32_t GetPixel(const TLPoint& P, TColor& Color) override;
    void WriteXXw() override;
    bool ReadXXw(const std::string& FileName, T2DTransf& Tr) override;
    // Level 0 draws as level 1; library level H - Level. A window the library cannot decode shows
    // "Error decompressing image" in the status line, once for the drawing.
    void DejRastr(TDibBitmap& Target, const TDibBits* Bits, TColor Background, const T2DTransf& WorldToView,
                  int32_t Level) override;
    // The key of the origin and resolution tags.
    bool ReadGeoTags(T2DTransf& Key);

    int32_t ColorSpace() const { return FColorSpace; }
    const TLumoraLvlRecA& SidLvl() const { return FSidLvl; }
    int32_t NumLevels() const { return FNumLevels; }
    int32_t Width0() const { return FSidLvl.empty() ? 0 : FSidLvl[0].Width; }
    int32_t Height0() const { return FSidLvl.empty() ? 0 : FSidLvl[0].Height; }

private:
    LumoraNavigator* FHandle = nullptr;
    int32_t FColorSpace = -1;
    int32_t FNumLevels = 0;
    TLumoraLvlRecA FSidLvl;
    T2DTransf Fklc{0, 0, 0, 0, 0, 0};
    std::string FFilename;
};

} // namespace tarvo
