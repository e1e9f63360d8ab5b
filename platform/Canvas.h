// The GDI-shaped drawing surface. This header holds what the display core uses so far: the batch
// output, the pen and brush state that the sources set, and the polygon fill mode; text and raster
// operations join it with the raster canvas.
#pragma once

#include "platform/Color.h"
#include "platform/Types.h"

#include <cstdint>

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

class TCanvas {
public:
    virtual ~TCanvas() = default;

    TPen Pen;
    TBrush Brush;

    // Returns the mode that was set before; a value other than ALTERNATE and WINDING is refused (0).
    int32_t SetPolyFillMode(int32_t Mode);
    int32_t GetPolyFillMode() const { return FPolyFillMode; }

    // NCounts polylines (or polygons) whose point counts follow each other in Counts, their points in
    // Points. False when the device refused the call.
    virtual bool PolyPolyline(const TPoint* Points, const int32_t* Counts, int32_t NCounts) = 0;
    virtual bool PolyPolygon(const TPoint* Points, const int32_t* Counts, int32_t NCounts) = 0;

private:
    int32_t FPolyFillMode = ALTERNATE;
};

} // namespace tarvo::platform
