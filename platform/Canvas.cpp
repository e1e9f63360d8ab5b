#include "platform/Canvas.h"

#include "platform/Bitmap.h"

namespace tarvo::platform {

uint32_t ApplyPenMode(TPenMode Mode, uint32_t Pen, uint32_t Dest) {
    uint32_t r = Dest;
    switch (Mode) {
    case pmBlack:
        r = 0;
        break;
    case pmWhite:
        r = 0xFFFFFF;
        break;
    case pmNop:
        break;
    case pmNot:
        r = ~Dest;
        break;
    case pmCopy:
        r = Pen;
        break;
    case pmNotCopy:
        r = ~Pen;
        break;
    case pmMergePenNot:
        r = Pen | ~Dest;
        break;
    case pmMaskPenNot:
        r = Pen & ~Dest;
        break;
    case pmMergeNotPen:
        r = ~Pen | Dest;
        break;
    case pmMaskNotPen:
        r = ~Pen & Dest;
        break;
    case pmMerge:
        r = Pen | Dest;
        break;
    case pmNotMerge:
        r = ~(Pen | Dest);
        break;
    case pmMask:
        r = Pen & Dest;
        break;
    case pmNotMask:
        r = ~(Pen & Dest);
        break;
    case pmXor:
        r = Pen ^ Dest;
        break;
    case pmNotXor:
        r = ~(Pen ^ Dest);
        break;
    }
    return r & 0xFFFFFF;
}

int32_t TCanvas::SetPolyFillMode(int32_t Mode) {
    if (Mode != ALTERNATE && Mode != WINDING)
        return 0;
    const int32_t old = FPolyFillMode;
    FPolyFillMode = Mode;
    return old;
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
    const TPoint points[2] = {FPenPos, {X, Y}};
    Polyline(points, 2);
    FPenPos = {X, Y};
}

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Source) {
    BitBlt(X, Y, Source.Width(), Source.Height(), Source, 0, 0, SRCCOPY);
}

void TCanvas::BitBltBgr(int32_t X, int32_t Y, const TBgrRows& Source, TCopyMode Rop) {
    TBitmap image;
    image.AssignBgr24(Source.Width, Source.Height, Source.Top, Source.Line);
    BitBlt(X, Y, Source.Width, Source.Height, image, 0, 0, Rop);
}

} // namespace tarvo::platform
