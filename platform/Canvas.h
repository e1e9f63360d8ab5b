// The GDI-shaped drawing surface. This header holds what the display core's batch output needs so
// far; pens, brushes, text and raster operations join it with the raster canvas.
#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace tarvo::platform {

class TBitmap;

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

class TCanvas {
public:
    virtual ~TCanvas() = default;
    // NCounts polylines (or polygons) whose point counts follow each other in Counts, their points in
    // Points. False when the device refused the call.
    virtual bool PolyPolyline(const TPoint* Points, const int32_t* Counts, int32_t NCounts) = 0;
    virtual bool PolyPolygon(const TPoint* Points, const int32_t* Counts, int32_t NCounts) = 0;
};

} // namespace tarvo::platform
