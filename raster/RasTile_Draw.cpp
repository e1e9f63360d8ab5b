// Drawing a tiled raster: the tiles of the chosen level that cover the view, each decoded and resampled
// into the target.
#include "raster/RasTile_Bitmap.h"

#include "foundation/DLibType_Colors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {
namespace {

constexpr TColor White = 0xFFFFFF;

bool IsWhite(TColor c) {
    return (c & 0xFFFFFF) == White;
}

RGBQUAD ColorToQuad(TColor c) {
    return {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 0};
}

int32_t LineBytes(int32_t Width, int32_t Bpp) {
    return (Width * Bpp + 31) / 32 * 4;
}

// The one walk of a raster: a drawing inside a drawing is refused.
class TDrawGuard {
public:
    explicit TDrawGuard(bool& flag) : FFlag(flag) {
        if (flag)
            throw ETbmError("TiledBitmap: kresleni uz probiha");
        flag = true;
    }
    ~TDrawGuard() { FFlag = false; }
    TDrawGuard(const TDrawGuard&) = delete;
    TDrawGuard& operator=(const TDrawGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

T2DTransf TiledBitmap::TargetToFullRes(const T2DTransf& WorldToView, int32_t TargetHeight) const {
    const T2DTransf rasterFlip{0, 1, 0, double(TbmHeight()), 0, -1};
    const T2DTransf targetFlip{0, 1, 0, double(TargetHeight), 0, -1};
    const T2DTransf chain =
        ComposeTransf(targetFlip, ComposeTransf(WorldToView, ComposeTransf(FToWorld, rasterFlip)));
    return InvertTransf2(chain);
}

void TiledBitmap::DrawTiles(uint8_t* Dst, ptrdiff_t DstLine, int32_t Width, int32_t Height,
                            const T2DTransf& R, int32_t Level, bool WhiteBg, bool& Any) {
    LoadTile(0, {0, 0}); // after Uklid the path starts again at the root
    Any = Podej({0, 0, double(Width), double(Height)}, R, Level);
    if (!Any)
        return;
    const int32_t a = (FHDR.H - Level) * LogRatio;
    const double f = 1.0 / double(int64_t{1} << a);
    const int32_t t = FHDR.TileWidth;
    const ptrdiff_t srcLine = LineBytes(t, std::max<int32_t>(8, +FHDR.bmih.biBitCount));
    do {
        TMemoryTile& m = MUrovne(Level);
        LoadTileBitmap(Level);
        if (!(m.Status & tsBitmap))
            continue; // a tile that does not decode keeps the background
        const int64_t gx = m.GlobCoord.X, gy = m.GlobCoord.Y;
        const T2DTransf toTile{f * R.A10 - double(gx >> a), f * R.A11, f * R.A12,
                               f * R.A20 - double(gy >> a), f * R.A21, f * R.A22};
        const int64_t step = int64_t{1} << a;
        const auto cols = static_cast<int32_t>(std::min<int64_t>(t, (m.LL.X2 - gx + step - 1) >> a));
        const auto rows = static_cast<int32_t>(std::min<int64_t>(t, (m.LL.Y2 - gy + step - 1) >> a));
        TransformBits(Dst, m.BitData->data(), DstLine, srcLine, InvertTransf2(toTile), toTile, Width, Height,
                      cols, rows, WhiteBg);
    } while (Dalsi(Level));
}

void TiledBitmap::DejRastr(TDibBitmap& Target, const TDibBits* Bits, TColor Background,
                           const T2DTransf& WorldToView, int32_t Level) {
    TDrawGuard guard(FDrawing);
    if (!FStream || Target.Width <= 0 || Target.Height <= 0)
        return;
    Level = std::clamp<int32_t>(Level, 0, FHDR.H);
    const bool white = IsWhite(Background);
    const int32_t bits = FHDR.bmih.biBitCount;
    uint8_t bgByte = 0;
    uint8_t* dst = nullptr;
    ptrdiff_t line = 0;
    if (Bits) {
        DstBitsPerPixel = Bits->Bpp;
        // A true-colour target of 32 bits has a white background too.
        bgByte = DstBitsPerPixel >= 24 && white ? 255 : 0;
        dst = Bits->Bottom;
        line = Bits->Stride;
        Target.Bpp = Bits->Bpp;
    } else {
        DstBitsPerPixel = bits == 8 || bits == 16 || bits == 24 || bits == 32 ? bits : 8;
        bgByte = bits > 1 && white ? 255 : 0;
        std::array<RGBQUAD, 256> colors = FHDR.Palette;
        const RGBQUAD bg = ColorToQuad(Background);
        if (bits == 1) {
            colors[0] = colors[255] = bg;
            RGBQUAD& fg = colors[1];
            if (fg.Red == bg.Red && fg.Green == bg.Green && fg.Blue == bg.Blue)
                fg = {uint8_t(~fg.Blue), uint8_t(~fg.Green), uint8_t(~fg.Red), 0};
        } else if (bits <= 8 && white) {
            if (FHDR.TranspMode == 2) {
                if ((FHDR.BegColorH & 0xFFFFFF) == 0)
                    colors[FHDR.BColInd] = {255, 255, 255, 0};
                const uint32_t used = std::min<uint32_t>(+FHDR.bmih.biClrUsed, 255);
                for (uint32_t i = 0; i < used; ++i) {
                    RGBQUAD& c = colors[i];
                    if (c.Red > 240 && c.Green > 240 && c.Blue > 240)
                        c = {0, 0, 0, 0};
                    else if (c.Red < 16 && c.Green < 16 && c.Blue < 16)
                        c = {255, 255, 255, 0};
                }
            }
            if (FMapCerna < 255)
                colors[255] = {255, 255, 255, 0};
        } else if (bits <= 8) {
            colors[255] = {0, 0, 0, 0};
        }
        Target.Header = FHDR.bmih;
        Target.Header.biBitCount = static_cast<uint16_t>(DstBitsPerPixel);
        Target.Header.biWidth = Target.Width;
        Target.Header.biHeight = Target.Height;
        Target.Header.biClrUsed = DstBitsPerPixel == 24 ? 0 : 256;
        Target.Header.biSizeImage = 0;
        Target.Colors = colors;
        Target.Bpp = DstBitsPerPixel;
        line = LineBytes(Target.Width, DstBitsPerPixel);
        Target.Bits.assign(static_cast<size_t>(line) * static_cast<size_t>(Target.Height), 0);
        dst = Target.Bits.data();
    }
    // Index targets given by the layer carry program colours: tiles are decoded to those from now on.
    const bool map256 = DstBitsPerPixel <= 8 && Bits != nullptr;
    if (map256 || map256 != Do256Map) {
        Savepath();
        for (int32_t u = 0; u <= FHDR.H; ++u)
            MUrovne(u).Status &= static_cast<uint16_t>(~tsBitmap);
        ForgetDecoded();
    }
    Do256Map = map256;
    DrawColors = Bits ? FHDR.Palette : Target.Colors;
    auto fill = [&](uint8_t b) {
        const size_t n = static_cast<size_t>(LineBytes(Target.Width, DstBitsPerPixel));
        for (int32_t s = 0; s < Target.Height; ++s)
            std::memset(dst + s * line, b, n);
    };
    if (Do256Map) {
        std::array<uint32_t, 256> pal;
        for (size_t i = 0; i < 256; ++i)
            std::memcpy(&pal[i], &FHDR.Palette[i], 4);
        PaletaNaIndexy2(pal, FMapInd);
        if (white)
            fill(15);
    } else {
        fill(bgByte);
    }
    bool any = false;
    DrawTiles(dst, line, Target.Width, Target.Height, TargetToFullRes(WorldToView, Target.Height), Level,
              white, any);
    if (!any)
        fill(bgByte);
}

void TiledBitmap::DejRastrToBits(uint8_t* Bits, int32_t Width, int32_t Height, TColor Background,
                                 const T2DTransf& WorldToView, int32_t Level) {
    TDrawGuard guard(FDrawing);
    Width = std::min(Width, 256);
    Height = std::min(Height, 256);
    if (!FStream || !Bits || Width <= 0 || Height <= 0)
        return;
    if (Level > 15)
        Level = 0;
    Level = std::clamp<int32_t>(Level, 0, FHDR.H);
    const int32_t bits = FHDR.bmih.biBitCount;
    DstBitsPerPixel = bits % 8 == 0 ? bits : 8;
    DrawColors = FHDR.Palette;
    bool any = false;
    DrawTiles(Bits, LineBytes(Width, DstBitsPerPixel), Width, Height, TargetToFullRes(WorldToView, Height),
              Level, IsWhite(Background), any);
}

} // namespace tarvo
