// A canvas over any painter (a picture, an SVG or PDF page): lines, areas and texts stay vectors, images
// are placed as images. A painter on such a device knows no raster operations, so each pen mode draws
// what it would leave on white paper and image copies are plain copies.
#pragma once

#include "platform/Canvas.h"

#include <QRgb>

class QImage;
class QPainter;

namespace tarvo::platform {

// The image in place as ARGB32 with the pixels of the colour key see-through (a shared or read-only image
// is copied first); EPrintError when there is no memory for it.
void KeyOut(QImage& Image, QRgb Key);

class TPainterCanvas final : public TCanvas {
public:
    // The painter must be active while the canvas draws and outlive it.
    explicit TPainterCanvas(QPainter& Painter) : FPainter(Painter) {}

    bool PolyPolyline(const TPoint* Points, const int32_t* Counts, int32_t NCounts) override;
    bool PolyPolygon(const TPoint* Points, const int32_t* Counts, int32_t NCounts) override;
    void FillRect(const TRect& R) override;
    void Arc(const TRect& Box, TPoint Start, TPoint End) override;
    void SetPixel(int32_t X, int32_t Y) override;
    void BitBlt(int32_t X, int32_t Y, int32_t W, int32_t H, const TBitmap& Source, int32_t SX, int32_t SY,
                TCopyMode Rop) override;
    void BitBltBgr(int32_t X, int32_t Y, const TBgrRows& Source, TCopyMode Rop) override;
    void MaskBlt(int32_t X, int32_t Y, const TBgrRows& Source, const uint8_t* Mask, ptrdiff_t MaskLine) override;
    void DrawTransparent(int32_t X, int32_t Y, const TBitmap& Source, TColor Transparent) override;
    void AlphaBlendBgr(int32_t X, int32_t Y, const TBgrRows& Source, uint8_t Alpha) override;
    void TransparentBgr(int32_t X, int32_t Y, const TBgrRows& Source, TColor Transparent) override;
    bool TextOut(int32_t X, int32_t Y, std::string_view Text) override;
    TPoint TextExtent(std::string_view Text) override;
    TTextMetric GetTextMetrics() override;

private:
    // The canvas's clip onto the painter, and its pen (none when the pen draws nothing) and brush.
    void Prepare(bool Outline, bool Fill);

    QPainter& FPainter;
};

} // namespace tarvo::platform
