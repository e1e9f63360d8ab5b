// A canvas that draws nothing and logs every call with the state it was made in, so that drawing
// code can be checked call by call (tests of the display core and of the layers above it).
#pragma once

#include "platform/Canvas.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::platform {

enum class TCanvasOp : uint8_t {
    PolyPolyline,
    PolyPolygon,
    FillRect,
    BitBlt,
    DrawTransparent,
    TextOut,
    GdiFlush,
    MaskBlt,
    Arc,
    SetPixel
};

struct TCanvasCall {
    TCanvasOp Op = TCanvasOp::GdiFlush;
    std::vector<TPoint> Points; // all points of a batch; Arc's start and end, SetPixel's pixel
    std::vector<int32_t> Counts;
    TPen Pen;
    TBrush Brush;
    int32_t FillMode = ALTERNATE;
    std::optional<TRect> Clip;
    TRect Rect; // FillRect and Arc's box; the target of copies and the text's origin (Left, Top)
    const TBitmap* Source = nullptr; // copies
    TPoint SourcePos;
    uint32_t Rop = 0;
    TColor Transparent = 0;
    std::string Text;
    TFont Font;
    TColor TextColor = 0;
};

class TRecordingCanvas : public TCanvas {
public:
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
    // Logged as BitBlt with the opacity in Rop, and as DrawTransparent.
    void AlphaBlendBgr(int32_t X, int32_t Y, const TBgrRows& Source, uint8_t Alpha) override;
    void TransparentBgr(int32_t X, int32_t Y, const TBgrRows& Source, TColor Transparent) override;
    bool TextOut(int32_t X, int32_t Y, std::string_view Text) override;
    // CharWidth per code point by CharHeight.
    TPoint TextExtent(std::string_view Text) override;
    TTextMetric GetTextMetrics() override;
    void GdiFlush() override;

    // The calls of one kind, in order.
    std::vector<const TCanvasCall*> Of(TCanvasOp Op) const;
    size_t Count(TCanvasOp Op) const;
    void Clear() { Calls.clear(); }

    std::vector<TCanvasCall> Calls;
    bool Refuse = false; // the batch calls fail (and are still logged)
    int32_t CharWidth = 8;
    int32_t CharHeight = 16;

private:
    TCanvasCall& Log(TCanvasOp Op);
    bool LogBatch(TCanvasOp Op, const TPoint* Points, const int32_t* Counts, int32_t NCounts);
};

} // namespace tarvo::platform
