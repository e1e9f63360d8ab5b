// Drawing a tiled raster: the tiles of the chosen level that cover the view, each decoded and resampled
// into the target.
#include "raster/RasTile_Bitmap.h"

#include "foundation/DLibType_Colors.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {
namespace {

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

void TiledBitmap::SetColor255(std::array<RGBQUAD, 256>& Colors, bool White) {
    if (!White)
        Colors[255] = {0, 0, 0, 0};
    else if (FMapCerna < 255)
        Colors[255] = {255, 255, 255, 0};
}

int64_t TiledBitmap::DrawTiles(uint8_t* Dst, ptrdiff_t DstLine, int32_t Width, int32_t Height,
                               const T2DTransf& R, int32_t Level, bool, bool& Any) {
    LoadTile(0, {0, 0}); // after Uklid the path starts again at the root
    Any = Podej({0, 0, double(Width), double(Height)}, R, Level);
    if (!Any)
        return 0;
    const int32_t a = (FHDR.H - Level) * LogRatio;
    const double f = 1.0 / double(int64_t{1} << a);
    const int32_t t = FHDR.TileWidth;
    const ptrdiff_t srcLine = LineBytes(t, std::max<int32_t>(8, +FHDR.bmih.biBitCount));
    int64_t drawn = 0;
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
                      cols, rows);
        ++drawn;
    } while (Dalsi(Level));
    return drawn;
}

int64_t TiledBitmap::TilesUnderTarget(const T2DTransf& R, int32_t Width, int32_t Height, int32_t Level) const {
    // Every pixel of the target is resampled from a point inside the image, a pixel of the level away
    // from its edges: then each takes a pixel of one of the level's tiles under the target.
    const TDRect box = TransformDRect(R, {0, 0, double(Width - 1), double(Height - 1)});
    const double margin = double(int64_t{1} << ((FHDR.H - Level) * LogRatio));
    if (!(box.X1 >= margin && box.Y1 >= margin && box.X2 <= TbmWidth() - margin &&
          box.Y2 <= TbmHeight() - margin))
        return -1;
    const TLRect r = DRectToLRectOut(TransformDRect(R, {0, 0, double(Width), double(Height)}));
    const int32_t k = LogTileSizeGlob(Level);
    auto span = [k](int32_t lo, int32_t hi, int32_t size) {
        return int64_t((std::min(hi, size) - 1) >> k) - int64_t(std::max(lo, 0) >> k) + 1;
    };
    return span(r.X1, r.X2, TbmWidth()) * span(r.Y1, r.Y2, TbmHeight());
}

void TiledBitmap::DejRastr(TDibBitmap& Target, const TDibBits* Bits, TColor Background,
                           const T2DTransf& WorldToView, int32_t Level) {
    TDrawGuard guard(FDrawing);
    if (!FStream || Target.Width <= 0 || Target.Height <= 0)
        return;
    Level = std::clamp<int32_t>(Level, 0, FHDR.H);
    const TDrawTarget target = PrepareTarget(Target, Bits, Background);
    // Index targets given by the layer carry program colours: tiles are decoded to those from now on.
    const bool map256 = DstBitsPerPixel <= 8 && Bits != nullptr;
    if (map256 || map256 != Do256Map) {
        Savepath();
        for (int32_t u = 0; u <= FHDR.H; ++u)
            MUrovne(u).Status &= static_cast<uint16_t>(~tsBitmap);
        ForgetDecoded();
    }
    Do256Map = map256;
    // What a target pixel shows where no tile draws; an index target on a black view keeps its pixels.
    int32_t empty = target.BgByte;
    if (Do256Map) {
        std::array<uint32_t, 256> pal;
        for (size_t i = 0; i < 256; ++i)
            std::memcpy(&pal[i], &FHDR.Palette[i], 4);
        PaletaNaIndexy2(pal, FMapInd);
        empty = target.White ? 15 : -1;
    }
    // Pixels are drawn whole, so that what a tile draws does not depend on what the target held.
    const TRestore<int32_t> whole(FEmptyByte, target.BgByte);
    const T2DTransf r = TargetToRaster(WorldToView, Target.Height);
    const int32_t w = Target.Width, h = Target.Height;
    // Only a target that the tiles do not wholly cover is filled first.
    const int64_t under = empty >= 0 ? TilesUnderTarget(r, w, h, Level) : -1;
    if (empty >= 0 && under < 0)
        FillTarget(target, w, h, uint8_t(empty));
    bool any = false;
    const int64_t drawn = DrawTiles(target.Dst, target.Line, w, h, r, Level, target.White, any);
    if (under >= 0 && drawn != under) {
        // A tile missing from the file or not decoding: its part keeps the background after all.
        FillTarget(target, w, h, uint8_t(empty));
        DrawTiles(target.Dst, target.Line, w, h, r, Level, target.White, any);
    }
    if (!any)
        FillTarget(target, w, h, target.BgByte);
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
    DrawTiles(Bits, LineBytes(Width, DstBitsPerPixel), Width, Height, TargetToRaster(WorldToView, Height), Level,
              (Background & 0xFFFFFF) == 0xFFFFFF, any);
}

} // namespace tarvo
