// Raster layers of the map: a drawing source that owns a placed raster and, in the raster pass of a
// redraw, paints the visible part of it into the view under the vector layers.
#pragma once

#include "display/DgData.h"
#include "platform/Canvas.h" // TBgrRows
#include "raster/RasterOwner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

struct TDibBits;

// A device-independent bitmap of the layer: rows from the top, each padded to 32 bits; 24 bits per
// pixel (blue, green, red) or 1 (a mask, the leftmost pixel in the highest bit).
struct TRasDib {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Bpp = 0;
    ptrdiff_t Line = 0;
    std::vector<uint8_t> Bits;

    // W x H pixels, negative sizes counting as 0; the memory is kept from the last size, its bytes
    // are undefined until filled.
    void Create(int32_t W, int32_t H, int32_t ABpp);
    void Fill(uint8_t Byte) { std::fill(Bits.begin(), Bits.end(), Byte); }
    uint8_t* Row(int32_t R) { return Bits.data() + R * Line; }
    platform::TBgrRows Rows() const { return {Bits.data(), Line, Width, Height}; }
};

// Posted with the layer (TGDSource*) when a server's answer for its drawing came: the views that show
// it are drawn again.
constexpr uint32_t GDM_RASANSWER = 1451;

// The raster information window, modal over a layer's raster and its extents; true when the user
// changed the raster. Bound by that window; while it is not, a raster layer has no properties.
using TEditRasInfo = std::function<bool(TBaseBitmap& Ras, const TDRect& Extents)>;
TEditRasInfo& EditRasInfoHook();

class TGdsRast : public TGDSource, public IRasterOwner {
public:
    explicit TGdsRast(const std::string& aSourceType = "Bitmap Ras");
    ~TGdsRast() override;

    // The raster's owner.
    TBaseBitmap* Ras() override { return FRas.get(); }
    double XAlpha() const override { return FXAlpha; }
    void SetXAlpha(double Value) { FXAlpha = Value; }
    std::string SourceName() const override { return TGDSource::SourceName(); }
    void SetTrKlicR(const T2DTransf& Value) override;
    void SetKlicWe() override;
    void SetPosRot(const T2DTransf& Value, const TPosRotMerDataM& Def) override;
    void ResetPosRot() override;
    // Drops the local shift and the extra transformation, with a protocol line for each.
    void ResetBitmapToWorld();
    void PisProtokol(int32_t Kind) override;
    bool IsRasterFileLayer() const override { return false; }
    void TmpStatus(const std::string& Text) override;
    // Posts one redraw (GDM_RASANSWER) unless one is posted already.
    void AnswerArrived() override;
    // The posted redraw: every view that shows the layer is drawn again.
    void RedrawAnswered();

    const TDRect& LimRas() const { return FLimRas; }
    int32_t PixBytes() const { return FPixBytes; }
    const TRasDib& CBmp() const { return FCBmp; }
    const TRasDib& MBmp() const { return FMBmp; }

    // The source's operations: no elements of its own.
    TEntita* GetNextElemPrim() override { return nullptr; }
    TEntita* GetSelObj(const TObjSelect&) override { return nullptr; }
    int32_t CompSelObj(const TObjSelect&, const TObjSelect&) override { return 1; }
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    void InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) override {}
    void RedrawElemMode_ID(int32_t, uint16_t, bool) override {}

    // Whether the layer list offers the layer's properties (the raster information window).
    bool HasProperties() const;

protected:
    // The properties callback of the file layers: request 1 opens the raster information window, and a
    // change redraws the view.
    void NastavLvl(TGdsVParam* Par, int32_t typ);
    // What both file layers do once their raster is open: no snapping, the raster's placement as the
    // key, the properties callback.
    void Opened();
    // The candidate kind of a raster pixel in the nearest-object search.
    static constexpr uint8_t CandidateKind = 8;
    // Offers the pixel under P to the source's finder behind every element (distance 99999); the row
    // is rounded from the raster row plus RowShift, the search box has at least MinHalfSide.
    int32_t OfferPixel(const TDPoint& P, uint16_t aPar, double aDist, double RowShift, double MinHalfSide);
    // "xy=column,row RGB(r,g,b) " and the palette index of a one-byte raster in brackets.
    std::string PixelText(const TObjSelect& oi) const;
    // The source's own information followed by the pixel's.
    std::string PixelInfo(const TObjSelect& oi);
    // Both bitmaps in the view's clip size, kept from the last redraw: the mask cleared, the drawing
    // one cleared by RenderInto where the raster does not set all its pixels.
    void CreateCbmp();
    // A world box on the drawing bitmap (the view's clip from its corner), in doubles.
    static TDRect CanvasBox(const TGDView& V, const TDRect& Box);
    // The bitmap's pixels the box covers, rounded outward and held to 32 bits.
    static TLRect PixelBox(const TGDView& V, const TDRect& Box);
    // The raster's extent shows in the view: it meets the working rectangle (vis, the part it covers) and
    // its pixels meet the clip (the working rectangle of a turned view is larger, and grown by a margin).
    bool Shows(const TGDView& V, TDRect& vis) const;
    // True for the first raster of a redraw, which then owns the view's clip rectangle: it is cleared
    // to the background (ClearView) or wholly replaced (CopyToView with First).
    static bool FirstOfPass(TGDView& V);
    static void ClearView(TGDView& V, bool Black);
    // The raster resampled into the drawing bitmap at the level of the view's scale.
    void RenderInto(TGDView& V, bool Black);
    // The first raster of a screen redraw whose drawing bitmap would replace the whole clip rectangle
    // is resampled straight into the view's back buffer instead; false where it cannot be.
    bool RenderFirstInPlace(TGDView& V, bool Black) { return RenderFirstInPlace(V, Black, *FRas); }
    bool RenderFirstInPlace(TGDView& V, bool Black, TBaseBitmap& Ras);
    // The raster at the level of the view's scale into Width x Height pixels at Bits.
    void Render(TBaseBitmap& Ras, TGDView& V, bool Black, int32_t Width, int32_t Height, const TDibBits& Bits);
    // The drawing bitmap combined with the view (or, when it prints, the printer raster bitmap). The
    // first raster of a redraw over a background that AND (white) or OR (black) leaves as it is: its
    // bitmap is copied where it covers the clip rectangle, which is not cleared first.
    void CopyToView(TGDView& V, bool Black, bool First);
    // The view's canvas, or the printer raster bitmap's when the view prints; none without either.
    static platform::TCanvas* TargetCanvas(TGDView& V);

    std::unique_ptr<TBaseBitmap> FRas;
    int32_t FPixBytes = 0;
    TRasDib FCBmp;
    TRasDib FMBmp;
    TDRect FLimRas;
    double FXAlpha = 1;

private:
    bool FRedrawPosted = false;
};

// A layer of an image file with its world file (".PNG", ".JPG", ".TIF", ...), read whole into memory.
class TGdsRasX : public TGdsRast {
public:
    // jmi: the image file; jmo is not used. An image that cannot be read raises, and no layer is made.
    TGdsRasX(bool ro, const std::string& jmo, const std::string& jmi);

    TEntita* GetFirstElemPrim() override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    std::string SelObjInfo(const TObjSelect& oi) override;
    int32_t CountEnt() override;
    TDRect GetExtents() override;
    bool IsRasterFileLayer() const override { return true; }
};

// A layer of a tiled raster file (".TBM") or a SID image (".SID").
class TGdsRasR : public TGdsRast {
public:
    // jmi: the raster file, jmo: the name it is written to, ro: opened for reading only. A file that
    // cannot be opened raises, and no layer is made.
    TGdsRasR(bool ro, const std::string& jmo, const std::string& jmi);

    TEntita* GetFirstElemPrim() override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    std::string SelObjInfo(const TObjSelect& oi) override;
    void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) override;
    int32_t CountEnt() override { return FRas ? 1 : 0; }
    TDRect GetExtents() override;

private:
    // Pixels of Box (bitmap pixels, bounds included) that reach the raster's threshold in all three
    // bytes stay transparent; dark and brown line pixels take the dark-line colour; every other pixel
    // is marked in the mask.
    void MaskTransparent(const TLRect& Box);
    // The transparency step, then the bitmap copied onto the view through the mask.
    void CopyMasked(TGDView& V, const TLRect& Box);
};

} // namespace tarvo
