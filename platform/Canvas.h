// The GDI-shaped drawing surface: pens, brushes, polygon fill modes, batches of polylines and
// polygons, image copies, text and clipping. Two kinds exist: the canvas of an image (TBitmap's) and
// a recording canvas for tests (testsupport/CanvasRecording.h).
#pragma once

#include "platform/Color.h"
#include "platform/Font.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvo::platform {

class TBitmap;

// How the pen (and, for fills, the brush) combines with the pixels under it.
enum TPenMode : uint8_t {
    pmBlack,
    pmWhite,
    pmNop,
    pmNot,
    pmCopy,
    pmNotCopy,
    pmMergePenNot,
    pmMaskPenNot,
    pmMergeNotPen,
    pmMaskNotPen,
    pmMerge,
    pmNotMerge,
    pmMask,
    pmNotMask,
    pmXor,
    pmNotXor
};

// The pen's result on one 24-bit colour (red in the low byte, as TColor).
uint32_t ApplyPenMode(TPenMode Mode, uint32_t Pen, uint32_t Dest);

// Styles arrive as bytes of stored display headers, so a style may hold a value beyond the names;
// the drawing treats such a value as solid.
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};

// Polygon fill modes.
constexpr int32_t ALTERNATE = 1; // odd-even
constexpr int32_t WINDING = 2;

// Raster operations of image copies.
enum TCopyMode : uint32_t {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086, // source OR destination
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046 // source XOR destination
};

// Text alignment: one horizontal and one vertical flag combined.
constexpr uint32_t TA_LEFT = 0;
constexpr uint32_t TA_RIGHT = 2;
constexpr uint32_t TA_CENTER = 6;
constexpr uint32_t TA_TOP = 0;
constexpr uint32_t TA_BOTTOM = 8;
constexpr uint32_t TA_BASELINE = 24;

// Background of text and hatched brushes.
constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;

struct TPen {
    TColor Color = clBlack;
    int32_t Width = 1; // pixels; 0 and 1 are the one-pixel pen
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    friend bool operator==(const TPen&, const TPen&) = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    friend bool operator==(const TBrush&, const TBrush&) = default;
};

struct TTextMetric {
    int32_t Height = 0;
    int32_t Ascent = 0;
    int32_t Descent = 0;
    int32_t AveCharWidth = 0;
};

// Colours ignore their top byte (palette-relative colours are taken as the plain colour). Drawing
// is not antialiased. Thin pens (solid, one pixel wide) paint every pixel of a polyline exactly
// once and leave out its last pixel, so that drawing it twice in XOR restores the picture.
// Rows of 24-bit pixels (blue, green, red) from the top, Line bytes apart.
struct TBgrRows {
    const uint8_t* Top = nullptr;
    ptrdiff_t Line = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    TColor TextColor = clBlack;
    TColor BkColor = clWhite;
    int32_t BkMode = OPAQUE;
    uint32_t TextAlign = TA_LEFT | TA_TOP;

    // Returns the mode that was set before; a value other than ALTERNATE and WINDING is refused (0).
    int32_t SetPolyFillMode(int32_t Mode);
    int32_t GetPolyFillMode() const { return FPolyFillMode; }
    // Drawing is limited to the rectangle; none: the whole surface.
    void SetClipRect(const std::optional<TRect>& Clip) { FClip = Clip; }
    const std::optional<TRect>& ClipRect() const { return FClip; }
    TPoint PenPos() const { return FPenPos; }

    // NCounts polylines (or polygons) whose point counts follow each other in Counts, their points
    // in Points. Polygons are closed, filled with the brush under the fill mode and outlined with the
    // pen. False for a negative count.
    virtual bool PolyPolyline(const TPoint* Points, const int32_t* Counts, int32_t NCounts) = 0;
    virtual bool PolyPolygon(const TPoint* Points, const int32_t* Counts, int32_t NCounts) = 0;
    bool Polyline(const TPoint* Points, int32_t Count) { return PolyPolyline(Points, &Count, 1); }
    bool Polygon(const TPoint* Points, int32_t Count) { return PolyPolygon(Points, &Count, 1); }
    void MoveTo(int32_t X, int32_t Y) { FPenPos = {X, Y}; }
    // A line from the pen position to (X, Y) without its last pixel.
    void LineTo(int32_t X, int32_t Y);
    // The brush's colour over R (right and bottom excluded), whatever the pen mode.
    virtual void FillRect(const TRect& R) = 0;
    // The part of the ellipse inscribed in Box (right and bottom excluded) from the ray towards Start
    // counter-clockwise to the ray towards End, in the pen; Start equal to End draws the whole ellipse.
    // The pen position stays.
    virtual void Arc(const TRect& Box, TPoint Start, TPoint End) = 0;
    // One pixel in the pen's colour and mode.
    virtual void SetPixel(int32_t X, int32_t Y) = 0;
    // Copies W x H pixels of Source from (SX, SY) to (X, Y).
    virtual void BitBlt(int32_t X, int32_t Y, int32_t W, int32_t H, const TBitmap& Source, int32_t SX,
                        int32_t SY, TCopyMode Rop) = 0;
    void Draw(int32_t X, int32_t Y, const TBitmap& Source);
    // Copies the 24-bit rows to (X, Y) with Rop; an image canvas does it in one pass, without an image
    // in between.
    virtual void BitBltBgr(int32_t X, int32_t Y, const TBgrRows& Source, TCopyMode Rop);
    // Source's pixels where the one-bit Mask (rows from the top, MaskLine bytes apart, the leftmost
    // pixel in the highest bit) has a 1; the canvas stays where it has a 0.
    virtual void MaskBlt(int32_t X, int32_t Y, const TBgrRows& Source, const uint8_t* Mask,
                         ptrdiff_t MaskLine) = 0;
    // Source's pixels except those of the transparent colour.
    virtual void DrawTransparent(int32_t X, int32_t Y, const TBitmap& Source, TColor Transparent) = 0;
    // The 24-bit rows over the canvas at one opacity (0 leaves the canvas, 255 copies): each colour
    // component becomes (source × Alpha + canvas × (255 − Alpha)) / 255, rounded.
    virtual void AlphaBlendBgr(int32_t X, int32_t Y, const TBgrRows& Source, uint8_t Alpha) = 0;
    // The 24-bit rows copied except their pixels of the transparent colour.
    virtual void TransparentBgr(int32_t X, int32_t Y, const TBgrRows& Source, TColor Transparent) = 0;
    // UTF-8 text at (X, Y) by TextAlign, in TextColor, on BkColor when BkMode is OPAQUE. False when
    // no font can be made (no windowing system).
    virtual bool TextOut(int32_t X, int32_t Y, std::string_view Text) = 0;
    // Width and height of the text in the canvas's font; (0, 0) without fonts.
    virtual TPoint TextExtent(std::string_view Text) = 0;
    virtual TTextMetric GetTextMetrics() = 0;
    // Drawing is synchronous here; kept for the callers that flush the device.
    virtual void GdiFlush() {}

private:
    int32_t FPolyFillMode = ALTERNATE;
    std::optional<TRect> FClip;
    TPoint FPenPos;
};

} // namespace tarvo::platform
