// The target of a drawing: the caller's view memory or a bitmap the raster makes with its colours.
#include "raster/RastrObjA_Base.h"

#include <algorithm>
#include <cstring>

namespace tarvo {
namespace {

int32_t LineBytes(int32_t Width, int32_t Bpp) {
    // Rounds a row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 =
    // 8 units, so 32 bytes.
    return (Width * Bpp + 31) / 32 * 4;
}

// TColor carries red in its low byte while the quad is filled blue first, so 0x0000FF becomes Red
// 255 with Blue and Green 0.
RGBQUAD ColorToQuad(TColor c) {
    return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0};
}

} // namespace

TBaseBitmap::TDrawTarget TBaseBitmap::PrepareTarget(TDibBitmap& Target, const TDibBits* Bits,
                                                    TColor Background) {
    TDrawTarget t;
    t.White = (Background & 0xFFFFFF) == 0xFFFFFF;
    const int32_t bits = FHDR.bmih.biBitCount;
    if (Bits) {
        DstBitsPerPixel = Bits->Bpp;
        // A true-colour target of 32 bits has a white background too.
        t.BgByte = DstBitsPerPixel >= 24 && t.White ? 255 : 0;
        // The caller keeps ownership of this memory, and its stride is used as given. Target
        // receives only the depth here; its header, colours and bits stay untouched, and drawing
        // uses the raster's palette without the substitutions made below.
        t.Dst = Bits->Bottom;
        t.Line = Bits->Stride;
        Target.Bpp = Bits->Bpp;
        DrawColors = FHDR.Palette;
        return t;
    }
    // Depths without a target of their own, such as 1 and 4 bits, are drawn into 8 bits.
    DstBitsPerPixel = bits == 8 || bits == 16 || bits == 24 || bits == 32 ? bits : 8;
    t.BgByte = bits > 1 && t.White ? 255 : 0;
    std::array<RGBQUAD, 256> colors = FHDR.Palette;
    const RGBQUAD bg = ColorToQuad(Background);
    if (bits == 1) {
        // Both 0 and 255 show the background, which is why a one-bit raster keeps the fill byte 0
        // even on white. A foreground equal to the background is complemented to stay visible:
        // white on white turns black.
        colors[0] = colors[255] = bg;
        RGBQUAD& fg = colors[1];
        if (fg.Red == bg.Red && fg.Green == bg.Green && fg.Blue == bg.Blue)
            fg = {uint8_t(~fg.Blue), uint8_t(~fg.Green), uint8_t(~fg.Red), 0};
    } else if (bits <= 8) {
        if (t.White && FHDR.TranspMode == 2) {
            // A black-and-white map: near-white colours draw black and near-black ones white.
            if ((FHDR.BegColorH & 0xFFFFFF) == 0)
                colors[FHDR.BColInd] = {255, 255, 255, 0};
            // Stopping at 255 keeps the last entry out of the swap; SetColor255 is called for it
            // afterwards.
            const uint32_t used = std::min<uint32_t>(+FHDR.bmih.biClrUsed, 255);
            for (uint32_t i = 0; i < used; ++i) {
                RGBQUAD& c = colors[i];
                if (c.Red > 240 && c.Green > 240 && c.Blue > 240)
                    c = {0, 0, 0, 0};
                else if (c.Red < 16 && c.Green < 16 && c.Blue < 16)
                    c = {255, 255, 255, 0};
            }
        }
        SetColor255(colors, t.White);
    }
    Target.Header = FHDR.bmih;
    Target.Header.biBitCount = static_cast<uint16_t>(DstBitsPerPixel);
    Target.Header.biWidth = Target.Width;
    Target.Header.biHeight = Target.Height;
    Target.Header.biClrUsed = DstBitsPerPixel == 24 ? 0 : 256;
    Target.Header.biSizeImage = 0;
    Target.Colors = colors;
    Target.Bpp = DstBitsPerPixel;
    t.Line = LineBytes(Target.Width, DstBitsPerPixel);
    Target.Bits.assign(static_cast<size_t>(t.Line) * static_cast<size_t>(Target.Height), 0);
    // Dst points into Target.Bits, so the result is usable only while that vector lives and is not
    // resized.
    t.Dst = Target.Bits.data();
    DrawColors = Target.Colors;
    return t;
}

void TBaseBitmap::FillTarget(const TDrawTarget& T, int32_t Width, int32_t Height, uint8_t Byte) const {
    // Uses the depth PrepareTarget stored, so that call comes first. Bytes of a wider caller
    // stride beyond the row are left alone.
    const size_t n = static_cast<size_t>(LineBytes(Width, DstBitsPerPixel));
    for (int32_t s = 0; s < Height; ++s)
        std::memset(T.Dst + s * T.Line, Byte, n);
}

T2DTransf TBaseBitmap::TargetToRaster(const T2DTransf& WorldToView, int32_t TargetHeight) const {
    // Each flip maps y to height - y, so row 0 of a target 100 high becomes 100. The chain runs
    // raster, world, view, target, and its inverse leads from a target pixel back to the raster.
    const T2DTransf rasterFlip{0, 1, 0, double(TbmHeight()), 0, -1};
    const T2DTransf targetFlip{0, 1, 0, double(TargetHeight), 0, -1};
    return InvertTransf2(
        ComposeTransf(targetFlip, ComposeTransf(WorldToView, ComposeTransf(FToWorld, rasterFlip))));
}

} // namespace tarvo
