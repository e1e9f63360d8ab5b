// The canvas of an image, inside the platform layer only (it includes Qt): one-pixel lines by the
// canvas's own rasteriser, fills, wide pens and text by QPainter without antialiasing, copies pixel
// by pixel.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QPainterPath>

namespace tarvo::platform {

// The image of a bitmap; null while the bitmap is empty.
QImage& BitmapImage(TBitmap& Bitmap);
const QImage& BitmapImage(const TBitmap& Bitmap);

class TImageCanvas final : public TCanvas {
public:
    // The image must outlive the canvas; it may be replaced (resized) between calls.
    explicit TImageCanvas(QImage& Image) : FImage(Image) {}

    bool PolyPolyline(const TPoint* Points, const int32_t* Counts, int32_t NCounts) override;
    bool PolyPolygon(const TPoint* Points, const int32_t* Counts, int32_t NCounts) override;
    void FillRect(const TRect& R) override;
    void Arc(const TRect& Box, TPoint Start, TPoint End) override;
    void SetPixel(int32_t X, int32_t Y) override;
    void BitBlt(int32_t X, int32_t Y, int32_t W, int32_t H, const TBitmap& Source, int32_t SX, int32_t SY,
                TCopyMode Rop) override;
    void DrawTransparent(int32_t X, int32_t Y, const TBitmap& Source, TColor Transparent) override;
    void BitBltBgr(int32_t X, int32_t Y, const TBgrRows& Source, TCopyMode Rop) override;
    void MaskBlt(int32_t X, int32_t Y, const TBgrRows& Source, const uint8_t* Mask, ptrdiff_t MaskLine) override;
    void AlphaBlendBgr(int32_t X, int32_t Y, const TBgrRows& Source, uint8_t Alpha) override;
    void TransparentBgr(int32_t X, int32_t Y, const TBgrRows& Source, TColor Transparent) override;
    bool TextOut(int32_t X, int32_t Y, std::string_view Text) override;
    TPoint TextExtent(std::string_view Text) override;
    TTextMetric GetTextMetrics() override;

private:
    // The clip rectangle within the image.
    TRect DrawArea() const;
    bool ThinPen() const;
    void StrokeWide(const TPoint* Points, const int32_t* Counts, int32_t NCounts, bool Closed);
    void ThinOutline(const TPoint* Points, const int32_t* Counts, int32_t NCounts, bool Closed);
    // Fill (closed figures) and pen through a coverage mask, so that each pixel gets the pen mode
    // once; the pen wins over the brush.
    void CoverOnce(const TPoint* Points, const int32_t* Counts, int32_t NCounts, const TRect& Area,
                   bool Closed);
    // The coverage scratch cleared over R's size; false for an empty R.
    bool ClearMask(const TRect& R);
    // The pixels of R that the scratch covers, each combined once by the pen mode.
    void ApplyMask(const TRect& R);
    void FillPolygons(QImage& Target, const TPoint* Points, const int32_t* Counts, int32_t NCounts,
                      const TRect& Area, QPoint Offset, bool Mask);

    QImage& FImage;
    QImage FMask;       // coverage scratch, kept and reused
    QPainterPath FPath; // likewise the outline of a batch
};

} // namespace tarvo::platform
