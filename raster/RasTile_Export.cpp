// Work on a whole tiled raster: rectangles of pixels out of and into its tiles, the line stream that
// feeds the TIFF and CIT writers (optionally resampled into a north-up grid), drawing it into a bitmap
// file or into another tiled raster, filling a fence, and packing the file.
#include "raster/RasTile_Bitmap.h"

#include "display/DgElem.h"
#include "foundation/DPomUtil.h"
#include "foundation/DStream.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Files.h"
#include "platform/Path.h"
#include "raster/RasIRASA.h"
#include "raster/RasTiffa.h"
#include "raster/TraRast.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <filesystem>
#include <new>
#include <tuple>

namespace tarvo {
namespace {

// Byte limit for the pixels that FillFence holds at once. Above it the area is cut into squares of
// whole tiles: with 3-byte pixels and 256-pixel tiles the side comes to 2309 and is rounded down
// to 2304, which takes about 15.9 million bytes.
constexpr int64_t FenceBlockBytes = 16'000'000;

// Gives 2, 4, 8 or 16: a ratio of 5 becomes 8, zero or less becomes 2, and anything above 16 stops
// at 16.
int32_t RoundUpPow2(int32_t r) {
    int32_t p = 2;
    while (p < r && p < 16)
        p *= 2;
    return p;
}

// The header matrix of an image whose key is Tr (the inverse of SetDefaultTr).
void SetTrnFrom(TRMatrix& Trn, const T2DTransf& Tr) {
    // Cells not set below stay zero. Coefficients are scaled by 1000, with the sign turned for
    // both shifts and for the second coordinate: A11 = 0.5 gives 500 in Trn[1], A22 = 0.5 gives
    // -500 in Trn[4].
    Trn = {};
    Trn[7] = -1000 * Tr.A10;
    Trn[3] = -1000 * Tr.A20;
    Trn[1] = 1000 * Tr.A11;
    Trn[0] = 1000 * Tr.A12;
    Trn[5] = -1000 * Tr.A21;
    Trn[4] = -1000 * Tr.A22;
}

} // namespace

// ---- rectangles of pixels

void TiledBitmap::CopyPrunik(const uint8_t* Source, const TLRect& S, uint8_t* Target, const TLRect& T) {
    // Both buffers hold one byte per pixel in rows without padding, and both rectangles use the
    // same coordinates. For S columns 0..4 and T columns 2..6 the overlap is 2..4, so two bytes
    // per row go from source column 2 to target column 0.
    const int32_t x1 = std::max(S.X1, T.X1), y1 = std::max(S.Y1, T.Y1);
    const int32_t x2 = std::min(S.X2, T.X2), y2 = std::min(S.Y2, T.Y2);
    // Rectangles that merely touch count as empty too, so the caller must know beforehand that the
    // two overlap.
    if (x1 >= x2 || y1 >= y2)
        throw ETbmError("CopyPrunik: prunik je prazdny");
    const int64_t sw = int64_t(S.X2) - S.X1, tw = int64_t(T.X2) - T.X1;
    for (int32_t y = y1; y < y2; ++y)
        std::memcpy(Target + (y - T.Y1) * tw + (x1 - T.X1), Source + (y - S.Y1) * sw + (x1 - S.X1),
                    size_t(x2 - x1));
}

// R is in pixels of the chosen level; a negative or too large Level means the finest one, FHDR.H.
// Bits must have room for w * h * fPixBytes bytes, rows packed without padding.
void TiledBitmap::GetRectToBits(const TLRect& R, uint8_t* Bits, int32_t Level) {
    const int32_t u = Level < 0 || Level > FHDR.H ? FHDR.H : Level;
    const int64_t w = int64_t(R.X2) - R.X1, h = int64_t(R.Y2) - R.Y1;
    if (w <= 0 || h <= 0)
        return;
    const int32_t pb = fPixBytes, t = FHDR.TileWidth;
    if (FHDR.BegColorH == BegColorUndetermined)
        CalcBegrColor();
    // The whole output starts as background, the index for one-byte pixels and 255 otherwise.
    // Parts outside the raster, tiles that cannot be loaded and a raster without a stream then
    // need no further handling.
    std::memset(Bits, pb == 1 ? BegrIndex : 255, size_t(w * h * pb));
    if (!FStream)
        return;
    // The level's pixels: full-resolution ones reduced by 2^a.
    const int32_t a = (FHDR.H - u) * LogRatio;
    // Sizes round up so that a partly covered last pixel counts: with a = 3 a width of 1000 gives
    // 125 level pixels, and 1001 gives 126.
    const int64_t lw = (int64_t(TbmWidth()) + (int64_t{1} << a) - 1) >> a;
    const int64_t lh = (int64_t(TbmHeight()) + (int64_t{1} << a) - 1) >> a;
    const int64_t x1 = std::max<int64_t>(R.X1, 0), y1 = std::max<int64_t>(R.Y1, 0);
    const int64_t x2 = std::min<int64_t>(R.X2, lw), y2 = std::min<int64_t>(R.Y2, lh);
    for (int64_t ty = y1 / t; ty * t < y2; ++ty)
        for (int64_t tx = x1 / t; tx * t < x2; ++tx) {
            // LoadTileGlob is given full-resolution coordinates, hence the shift by a: with t =
            // 256 and a = 2, tile column 3 starts at 768 in the level and at 3072 in the raster.
            if (!LoadTileGlob(u, {int32_t((tx * t) << a), int32_t((ty * t) << a)}))
                continue;
            TMemoryTile& m = Urovne[size_t(u)];
            // A tile without a data block, or one whose pixels do not load, leaves the background
            // in place.
            if (m.Rec.DataOfset <= 0 || !LoadTileBitmap(u))
                continue;
            const uint8_t* src = m.BitData->data();
            // The part of the tile inside R. For X from 300 to 600 and 256-pixel tiles, tile 1
            // gives 212 pixels from its column 44 to output column 0, and tile 2 gives 88 pixels
            // from its column 0 to output column 212.
            const int64_t cx1 = std::max(x1, tx * t), cx2 = std::min(x2, tx * t + t);
            const int64_t cy1 = std::max(y1, ty * t), cy2 = std::min(y2, ty * t + t);
            for (int64_t y = cy1; y < cy2; ++y)
                std::memcpy(Bits + size_t(((y - R.Y1) * w + (cx1 - R.X1)) * pb),
                            src + size_t(((y - ty * t) * t + (cx1 - tx * t)) * pb), size_t((cx2 - cx1) * pb));
        }
}

// Counterpart of GetRectToBits for the finest level, with the same layout of Bits; pixels outside
// the raster are dropped. Coarser levels are not touched here, which is why FillFence calls
// BuildPreviews afterwards.
void TiledBitmap::PutRectFromBits(const TLRect& R, const uint8_t* Bits) {
    const int64_t w = int64_t(R.X2) - R.X1;
    if (!FStream || w <= 0 || R.Y2 <= R.Y1)
        return;
    const int32_t u = FHDR.H, pb = fPixBytes, t = FHDR.TileWidth;
    const int64_t x1 = std::max<int64_t>(R.X1, 0), y1 = std::max<int64_t>(R.Y1, 0);
    const int64_t x2 = std::min<int64_t>(R.X2, TbmWidth()), y2 = std::min<int64_t>(R.Y2, TbmHeight());
    for (int64_t ty = y1 / t; ty * t < y2; ++ty)
        for (int64_t tx = x1 / t; tx * t < x2; ++tx) {
            if (!LoadTileGlob(u, {int32_t(tx * t), int32_t(ty * t)}))
                continue;
            std::vector<uint8_t>& tile = WritableBitmap(u);
            const int64_t cx1 = std::max(x1, tx * t), cx2 = std::min(x2, tx * t + t);
            const int64_t cy1 = std::max(y1, ty * t), cy2 = std::min(y2, ty * t + t);
            for (int64_t y = cy1; y < cy2; ++y)
                std::memcpy(tile.data() + size_t(((y - ty * t) * t + (cx1 - tx * t)) * pb),
                            Bits + size_t(((y - R.Y1) * w + (cx1 - R.X1)) * pb), size_t((cx2 - cx1) * pb));
            // Urovne has one entry per level, so the change is marked before the next pass asks
            // for another tile of the same level.
            SetBitmapModified(u);
        }
}

// ---- the line stream

void TiledBitmap::AnalyzeTran(T2DTransf& NewToWorld, T2DTransf& RasToNew, TLRect& NewLimits) {
    const T2DTransf& f = FToWorld;
    // Cell size of the new grid: the length in the world of one step along a raster row. A11 = 0.3
    // and A21 = 0.4 give 0.5.
    const double s = std::hypot(f.A11, f.A21);
    // Without any shift yet, the first world coordinate is s times the grid row and the second is
    // -s times the grid column, so the grid lies along the world axes however the raster is
    // rotated.
    T2DTransf n{0, 0, s, 0, -s, 0};
    const double detF = f.A11 * f.A22 - f.A12 * f.A21, detN = n.A11 * n.A22 - n.A12 * n.A21;
    // The determinant of n is s * s, thus positive. When the raster's is negative, A12 becomes -s,
    // so that resampling rotates the image without mirroring it.
    if ((detF < 0) != (detN < 0))
        n.A11 = -n.A11, n.A12 = -n.A12;
    // The box of the pixel centres in the new grid, its lower corner moved to whole (0, 0).
    const TDRect box =
        TransformDRect(ComposeTransf(InvertTransf2(n), f), {0.5, 0.5, TbmWidth() - 0.5, TbmHeight() - 0.5});
    // The shift is in whole cells: a box from -3.2 to 96.4 has sx = -4, becomes 0.8 to 100.4 and
    // gives the limits 0 and 101.
    const double sx = std::floor(box.X1), sy = std::floor(box.Y1);
    // The shift applies before n, so cell (0, 0) of the new grid is cell (sx, sy) of the unshifted
    // one.
    NewToWorld = ComposeTransf(n, T2DTransfShift(sx, sy));
    RasToNew = ComposeTransf(InvertTransf2(NewToWorld), f);
    NewLimits = {int32_t(std::floor(box.X1 - sx)), int32_t(std::floor(box.Y1 - sy)),
                 int32_t(std::ceil(box.X2 - sx)), int32_t(std::ceil(box.Y2 - sy))};
}

// Prepares the state that GetNextELine consumes and drops that of an earlier pass. R is in pixels
// of the level, or in grid cells with Resample; Level then has no effect, because FillResampled
// reads the finest level.
void TiledBitmap::StartExportLines(const TLRect& R, int32_t Level, int32_t Direction, bool Resample) {
    TExportLines& e = FExp;
    e = {};
    e.Rect = R;
    e.Level = Level;
    e.Direction = Direction >= 0 ? 1 : -1;
    e.Line = e.Direction > 0 ? R.Y1 - 1 : R.Y2;
    e.Resample = Resample;
    if (Resample) {
        T2DTransf newToWorld, rasToNew;
        TLRect limits;
        AnalyzeTran(newToWorld, rasToNew, limits);
        e.NewToRas = InvertTransf2(rasToNew);
    }
    if (FHDR.BegColorH == BegColorUndetermined)
        CalcBegrColor();
    // An empty width gives zero bytes and so an empty Cache, which GetNextELine answers with null.
    const size_t lineBytes = size_t(std::max(R.X2 - R.X1, 0)) * size_t(fPixBytes);
    // A cache as high as a tile lets an aligned block take one row of tiles at a time. When memory
    // runs out the height is halved, 256 to 128 to 64 to 32, and a failure at 32 lines or fewer is
    // passed to the caller.
    for (e.Lines = FHDR.TileWidth;; e.Lines /= 2) {
        try {
            e.Cache.assign(size_t(e.Lines) * lineBytes, fPixBytes == 1 ? BegrIndex : 255);
            break;
        } catch (const std::bad_alloc&) {
            if (e.Lines <= 32)
                throw;
        }
    }
    if (Resample) {
        // The raster pixels behind a part of the cache: the part narrowed while they would take more
        // than 1.2 times the cache.
        for (e.PartWidth = std::max(R.X2 - R.X1, 1);; e.PartWidth /= 2) {
            const TDRect behind =
                TransformDRect(e.NewToRas, {0, 0, double(e.PartWidth) + 2, double(e.Lines) + 2});
            // A rotated strip has a large bounding box. At 45 degrees, with the same pixel size,
            // one-byte pixels and a cache of 5000 x 256 (1.28 million bytes), the full width needs
            // about 13.8 million bytes and 2500 columns 3.8 million; 1250 columns need 1.14
            // million, below the limit of 1.54 million, so the part stays at 1250.
            const double bytes = (behind.X2 - behind.X1 + 2) * (behind.Y2 - behind.Y1 + 2) * fPixBytes;
            if (bytes <= 1.2 * double(e.Cache.size()) || e.PartWidth < 32) {
                // The size is an estimate; FillResampled enlarges the buffer when a part needs
                // more.
                e.Source.resize(size_t(std::max(bytes, 1.0)));
                break;
            }
        }
    }
}

// Lines Lo..Hi (from the bottom) of the north-up grid, whose rows run from the top.
void TiledBitmap::FillResampled(int32_t Lo, int32_t Hi) {
    TExportLines& e = FExp;
    const int32_t pb = fPixBytes, w = e.Rect.X2 - e.Rect.X1, H = TbmHeight();
    const size_t lineBytes = size_t(w) * size_t(pb);
    // Grid cells with no raster pixel behind them keep this background, which is why the loops
    // below can simply skip them.
    std::fill(e.Cache.begin(), e.Cache.end(), pb == 1 ? BegrIndex : 255);
    const int32_t top = e.Rect.Y1 + e.Rect.Y2 - 1 - Hi, bottom = e.Rect.Y1 + e.Rect.Y2 - 1 - Lo;
    for (int32_t p1 = e.Rect.X1; p1 < e.Rect.X2; p1 += e.PartWidth) {
        const int32_t p2 = std::min(p1 + e.PartWidth, e.Rect.X2);
        // The raster rectangle behind the part (rows from the bottom), one pixel around.
        const TDRect b =
            TransformDRect(e.NewToRas, {double(p1), double(top), double(p2), double(bottom) + 1});
        // NewToRas yields rows from the top and GetRectToBits wants them from the bottom, so the
        // larger Y gives the lower bound. The extra pixel on each side covers rounding at the
        // edges.
        TLRect src{int32_t(std::floor(b.X1)) - 1, H - int32_t(std::ceil(b.Y2)) - 1,
                   int32_t(std::ceil(b.X2)) + 1, H - int32_t(std::floor(b.Y1)) + 1};
        src = {std::max(src.X1, 0), std::max(src.Y1, 0), std::min(src.X2, TbmWidth()), std::min(src.Y2, H)};
        if (src.X2 <= src.X1 || src.Y2 <= src.Y1)
            continue;
        const size_t need = size_t(src.X2 - src.X1) * size_t(src.Y2 - src.Y1) * size_t(pb);
        // The buffer only grows here, so later parts and blocks of the same pass reuse it.
        if (e.Source.size() < need)
            e.Source.resize(need);
        GetRectToBits(src, e.Source.data(), FHDR.H);
        const int32_t sw = src.X2 - src.X1;
        for (int32_t j = top; j <= bottom; ++j) {
            uint8_t* line = e.Cache.data() + size_t(e.Rect.Y1 + e.Rect.Y2 - 1 - j - Lo) * lineBytes;
            for (int32_t i = p1; i < p2; ++i) {
                // The raster pixel under the centre of grid pixel (i, j).
                const TDPoint r = TransformDP(e.NewToRas, {i + 0.5, j + 0.5});
                // Takes the nearest pixel without blending, so palette indexes stay valid. With H
                // = 100, r.Y = 2.7 lies in row 2 from the top, which is row 97 from the bottom.
                const int32_t x = int32_t(std::floor(r.X)), y = H - 1 - int32_t(std::floor(r.Y));
                if (x < src.X1 || x >= src.X2 || y < src.Y1 || y >= src.Y2)
                    continue;
                std::memcpy(line + size_t(i - e.Rect.X1) * size_t(pb),
                            e.Source.data() +
                                (size_t(y - src.Y1) * size_t(sw) + size_t(x - src.X1)) * size_t(pb),
                            size_t(pb));
            }
        }
    }
}

// Gives the next line as a pointer into the cache, or null at the end. The pointer holds until a
// later call refills or drops the cache, so the caller must use or copy the line before asking for
// the next one.
uint8_t* TiledBitmap::GetNextELine() {
    TExportLines& e = FExp;
    if (e.Cache.empty())
        return nullptr;
    e.Line += e.Direction;
    if (e.Line < e.Rect.Y1 || e.Line >= e.Rect.Y2) {
        // Frees the cache after the last line; further calls give null until StartExportLines runs
        // again.
        e = {};
        return nullptr;
    }
    if (e.Line < e.Lo || e.Line > e.Hi) {
        // The block of cache lines aligned to multiples of its height that holds the line.
        const int32_t start = e.Line - ((e.Line % e.Lines) + e.Lines) % e.Lines;
        e.Lo = std::max(start, e.Rect.Y1);
        e.Hi = std::min(start + e.Lines, e.Rect.Y2) - 1;
        if (e.Resample)
            FillResampled(e.Lo, e.Hi);
        else
            GetRectToBits({e.Rect.X1, e.Lo, e.Rect.X2, e.Hi + 1}, e.Cache.data(), e.Level);
    }
    return e.Cache.data() + size_t(e.Line - e.Lo) * size_t(e.Rect.X2 - e.Rect.X1) * size_t(fPixBytes);
}

// ---- writing TIFF and CIT

namespace {

// Writer takes its image from the raster's line stream, top-down at the finest level, with the key of
// the grid in its header matrix and in the world file beside it. Configure sets what the new image does
// not take from the raster (a compression), after the writer has made the image.
void ExportThrough(TiledBitmap& Raster, TRasObjM& Writer, const std::string& FileName, TImageFormat Format,
                   bool Resample, const std::function<void()>& Configure = {}) {
    // Pixels per metre to dots per inch: 11811 * 0.0254 is 299.999, which rounds to 300.
    // Truncation would give 299.
    const int32_t res = int32_t(std::lround(Raster.HDR().bmih.biXPelsPerMeter * 0.0254));
    T2DTransf gridToWorld = Raster.ToWorld(), rasToGrid;
    TLRect grid{0, 0, Raster.TbmWidth(), Raster.TbmHeight()};
    // Replaces both the key and the size. The limits from AnalyzeTran begin at 0, so X2 and Y2
    // serve as width and height below.
    if (Resample)
        Raster.AnalyzeTran(gridToWorld, rasToGrid, grid);
    TMaxLogPaletteX palette;
    palette.palVersion = 0x300;
    const uint32_t used = Raster.HDR().bmih.biClrUsed;
    // Zero or more than 256 used colours means a full palette of 256 entries.
    palette.palNumEntries = uint16_t(used == 0 || used > 256 ? 256 : used);
    palette.palPalEntry = Raster.HDR().Palette;
    Writer.NewImage(grid.X2, grid.Y2, Format, Format == ifColor256 ? &palette : nullptr, uint16_t(res),
                    uint16_t(res));
    if (Configure)
        Configure();
    SetTrnFrom(Writer.TRN, gridToWorld);
    TProgressRun progress("Export " + FileName, grid.Y2);
    // Level -1 selects the finest level and direction -1 starts at the highest line, the top of
    // the image. The stream has to be ready before SaveToFile1, as the writer draws its lines from
    // it.
    Raster.StartExportLines({0, 0, grid.X2, grid.Y2}, -1, -1, Resample);
    Writer.FGetNextLine = [&Raster] { return Raster.GetNextELine(); };
    Writer.FIncProgres = [&progress] { progress.Step(); };
    Writer.SaveToFile1(FileName);
    // The callbacks hold references, one of them to the local progress, while Writer outlives this
    // function; they are detached before those references end.
    Writer.FGetNextLine = nullptr;
    Writer.FIncProgres = nullptr;
    WriteWorldFile(platform::SideFileName(FileName, ".TFW"), gridToWorld);
}

} // namespace

void TiledBitmap::SaveAsTiff(const std::string& FileName, uint8_t Compression, bool Resample) {
    TTifObj tif;
    const int32_t bits = FHDR.bmih.biBitCount;
    // One bit is black and white, 2 to 8 bits use the palette, and deeper pixels are written as
    // true colour.
    const TImageFormat format = bits == 1 ? ifBlackWhite : bits <= 8 ? ifColor256 : ifTrueColor;
    // The compression asked for, not the one the new image starts with.
    ExportThrough(*this, tif, FileName, format, Resample,
                  [&] { tif.FCompression = static_cast<TTiffCompression>(Compression); });
}

void TiledBitmap::SaveAsCit(const std::string& FileName, bool Resample) {
    // Tested before a writer exists, so a raster of another depth leaves no file behind.
    if (FHDR.bmih.biBitCount != 1)
        throw ETbmError("Není to černobílý rastr");
    TImportCIT cit;
    ExportThrough(*this, cit, FileName, ifBlackWhite, Resample);
}

// ---- drawing into a bitmap file and into another tiled raster

namespace {

// An explicit level within 0..H wins. Otherwise the level follows from the raster pixels per
// target pixel, taken from the mean length of the two rows of Tr: a reduction to 0.25 gives 2 /
// (0.25 + 0.25) = 4.
int32_t LevelOfScale(TBaseBitmap& Raster, int32_t Level, int32_t H, const T2DTransf& Tr) {
    if (Level >= 0 && Level <= H)
        return Level;
    return Raster.GetOptUroven(2 / (std::hypot(Tr.A11, Tr.A12) + std::hypot(Tr.A21, Tr.A22)));
}

// Lowest byte first whatever the machine's own order: 0x0102 in two bytes is written as 02 01.
void PutLE(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s.push_back(char(v >> (8 * i)));
}

} // namespace

void TiledBitmap::SaveToBMP(const std::string& FileName, int32_t Level, TColor Background,
                            const T2DTransf& RasToBitmap, int32_t Width, int32_t Height) {
    TDibBitmap bmp;
    bmp.Width = Width;
    bmp.Height = Height;
    // DejRastr expects a transformation from the world, so the world is first taken back to raster
    // pixels and then into the bitmap.
    const T2DTransf view = ComposeTransf(RasToBitmap, InvertTransf2(FToWorld));
    DejRastr(bmp, nullptr, Background, view, LevelOfScale(*this, Level, FHDR.H, RasToBitmap));
    const int32_t bpp = bmp.Bpp, colours = bpp <= 8 ? 1 << bpp : 0;
    // BMP rows are padded to 4 bytes: a width of 10 takes 4 bytes at 1 bit per pixel, and 32 bytes
    // at 24 bits.
    const uint32_t line = uint32_t((Width * bpp + 31) / 32 * 4);
    // Pixels follow the 14-byte and 40-byte headers and the palette: at 8 bits they start at 54 +
    // 1024 = 1078, at 24 bits at 54.
    const uint32_t offset = 14 + 40 + 4 * uint32_t(colours), size = line * uint32_t(Height);
    std::string out;
    out += "BM";
    PutLE(out, offset + size, 4);
    PutLE(out, 0, 4);
    PutLE(out, offset, 4);
    for (uint32_t v : {40u, uint32_t(Width), uint32_t(Height)})
        PutLE(out, v, 4);
    PutLE(out, 1, 2);
    PutLE(out, uint32_t(bpp), 2);
    for (uint32_t v : {0u, size, 0u, 0u, uint32_t(colours), 0u})
        PutLE(out, v, 4);
    for (int32_t i = 0; i < colours; ++i) {
        const RGBQUAD& q = bmp.Colors[size_t(i)];
        out.append({char(q.Blue), char(q.Green), char(q.Red), 0});
    }
    out.append(reinterpret_cast<const char*>(bmp.Bits.data()), std::min<size_t>(bmp.Bits.size(), size));
    // Missing pixel bytes are filled with zeros, so the file length agrees with the sizes already
    // written in the headers.
    out.resize(offset + size);
    platform::WriteFileAtomic(FileName, std::string_view(out));
}

void TiledBitmap::ExportToTiledBitmap(TiledBitmap& Target, int32_t Level, TColor Background) {
    // Target pixels (column, row from the top) to this raster's.
    const T2DTransf toHere = ComposeTransf(InvertTransf2(FToWorld), Target.ToWorld());
    const int32_t u = Target.FHDR.H, t = Target.FHDR.TileWidth, h = Target.TbmHeight();
    // The scale is wanted from this raster to the target, the inverse of toHere.
    Level = LevelOfScale(*this, Level, FHDR.H, InvertTransf2(toHere));
    std::vector<uint8_t> work(size_t(Target.FSizeOfBitmap)), before;
    for (int32_t gy = 0; gy < h; gy += t)
        for (int32_t gx = 0; gx < Target.TbmWidth(); gx += t) {
            if (!Target.LoadTileGlob(u, {gx, gy}))
                continue;
            std::fill(work.begin(), work.end(), uint8_t(255));
            before = work;
            DejRastrToBits(work.data(), t, t, Background, Target.WorldToTile(gx, gy), Level);
            // A tile still equal to its initial fill of 255 got nothing visible from the drawing
            // and is not stored, so the target's existing content there stays.
            if (work != before) {
                Target.LoadTileBitmap(u);
                Target.StoreBitData(u, work.data());
            }
        }
    Target.SaveTile(0);
}

// ---- the fence

namespace {

// An edge of the fence in tile space that is not horizontal: its lower end, its upper y and dx / dy.
struct TFenceEdge {
    double X = 0, Y = 0, Y2 = 0, Slope = 0;
};

// A row y crosses the edges with lower y <= y < upper y, so that a vertex on the row counts once.
std::vector<int32_t> RowCrossings(const std::vector<TFenceEdge>& Edges, int32_t Y, int32_t X1, int32_t X2) {
    std::vector<int32_t> x;
    for (const TFenceEdge& e : Edges) {
        if (e.Y > Y)
            break; // sorted by lower y
        // Crossings outside the block are clamped, not dropped, because the spans depend on their
        // count. For a block 100..200, crossings at 50 and 150 become 100 and 150, and the inside
        // span is 100..150. An edge from (10, 2) with slope 2 crosses row 4 at 14.
        if (Y < e.Y2)
            x.push_back(std::clamp(int32_t(std::lround(e.X + (Y - e.Y) * e.Slope)), X1, X2));
    }
    std::sort(x.begin(), x.end());
    return x;
}

} // namespace

void TiledBitmap::FillFence(TGdsComplexElem& Fence, bool Inside, TColor Color) {
    if (!FStream || !Fence.ActiveFence())
        return;
    // A rectangular fence is read as 5 vertices, whatever VertCount says.
    const int32_t n = (Fence.Stat() & fs_Rect) ? 5 : Fence.VertCount();
    const int32_t W = TbmWidth(), H = TbmHeight(), pb = fPixBytes, t = FHDR.TileWidth;
    // The outline in tile space (rows from the bottom).
    std::vector<TDPoint> v;
    TDRect box;
    InitDRectEmpty(box);
    for (int32_t i = 1; i <= n; ++i) {
        const TDPoint p = TransformDP(FToRas, Fence.GetVertexXY(i));
        v.push_back({p.X, H - p.Y});
        DRectUnion({v.back().X, v.back().Y, v.back().X, v.back().Y}, box);
    }
    std::vector<TFenceEdge> edges;
    for (size_t i = 0; i < v.size(); ++i) {
        // The last vertex is joined to the first. If the outline already repeats its first point,
        // that edge has no height and is skipped below.
        TDPoint a = v[i], b = v[(i + 1) % v.size()];
        // A horizontal edge would divide by zero in the slope; the edges next to it supply the
        // crossings.
        if (a.Y == b.Y)
            continue;
        if (a.Y > b.Y)
            std::swap(a, b);
        edges.push_back({a.X, a.Y, b.Y, (b.X - a.X) / (b.Y - a.Y)});
    }
    std::sort(edges.begin(), edges.end(), [](const TFenceEdge& a, const TFenceEdge& b) {
        return std::tie(a.Y, a.X, a.Slope) < std::tie(b.Y, b.X, b.Slope);
    });
    TLRect area{0, 0, W, H};
    // Inside the fence its box, rounded outwards and cut to the raster, is enough; a fill outside
    // has to visit the whole raster.
    if (Inside && !IntersectLRect(DRectToLRectOut(box), {0, 0, W, H}, area))
        return;
    if (area.X2 <= area.X1 || area.Y2 <= area.Y1)
        return;
    // One block when the area fits, else squares of whole tiles.
    int64_t side = int64_t(area.X2 - area.X1) + (area.Y2 - area.Y1);
    if (int64_t(area.X2 - area.X1) * (area.Y2 - area.Y1) * pb > FenceBlockBytes) {
        side = std::llround(std::sqrt(double(FenceBlockBytes) / (double(pb) * t * t)) * t);
        side = std::max<int64_t>(side / t * t, t);
    }
    const uint8_t colour[3] = {uint8_t(Color), uint8_t(Color >> 8), uint8_t(Color >> 16)};
    // Color has red in its lowest byte while three-byte pixels are stored blue first. For one-byte
    // pixels the lowest byte of Color is written as the palette index.
    const uint8_t bgr[3] = {uint8_t(Color >> 16), uint8_t(Color >> 8), uint8_t(Color)};
    const uint8_t* value = pb == 3 ? bgr : colour;
    std::vector<uint8_t> block;
    for (int64_t by = area.Y1; by < area.Y2; by += side)
        for (int64_t bx = area.X1; bx < area.X2; bx += side) {
            const TLRect b{int32_t(bx), int32_t(by), int32_t(std::min<int64_t>(bx + side, area.X2)),
                           int32_t(std::min<int64_t>(by + side, area.Y2))};
            const int32_t bw = b.X2 - b.X1;
            block.resize(size_t(bw) * size_t(b.Y2 - b.Y1) * size_t(pb));
            // The block is read first because PutRectFromBits writes it back whole, and pixels
            // outside the filled spans must return unchanged.
            GetRectToBits(b, block.data(), FHDR.H);
            for (int32_t y = b.Y1; y < b.Y2; ++y) {
                std::vector<int32_t> cuts = RowCrossings(edges, y, b.X1, b.X2);
                // The block edges close the row. A row without crossings has the cuts X1 and X2: a
                // fill outside takes the whole row, a fill inside finds no span.
                cuts.insert(cuts.begin(), b.X1);
                cuts.push_back(b.X2);
                uint8_t* row = block.data() + size_t(y - b.Y1) * size_t(bw) * size_t(pb);
                // The spans alternate, the first one outside the fence.
                for (size_t k = Inside ? 1 : 0; k + 1 < cuts.size(); k += 2)
                    for (int32_t x = cuts[k]; x < cuts[k + 1]; ++x)
                        std::memcpy(row + size_t(x - b.X1) * size_t(pb), value, size_t(pb));
            }
            PutRectFromBits(b, block.data());
        }
    Savepath();
    // The finest tiles have changed, so the coarser levels are built again before the root tile
    // and the header are saved.
    BuildPreviews("Tvorba náhledu");
    SaveTile(0);
    SaveHDR();
    FlushFile();
}

// ---- a new file, its parameters, packing

void TiledBitmap::CreateTbm(const std::string& FileName, const TTbmFileHdr& Hdr) {
    std::vector<uint8_t> buf(TbmHeaderSize);
    HdrToBuf(Hdr, buf.data());
    {
        // The file starts as a bare header. The inner scope closes this stream before the file is
        // opened again in exclusive mode.
        TEFileStream created(FileName, platform::fmCreate);
        created.WriteBuffer(buf.data(), static_cast<int32_t>(buf.size()));
    }
    LoadFromFile(FileName, platform::fmOpenReadWrite | platform::fmShareExclusive);
    FReadOnly = false;
}

void TiledBitmap::PrepareRas(const std::string& FileName, int32_t Dpi, int32_t Width, int32_t Height) {
    TTbmFileHdr f = FFile;
    TTiledBitmapHdr& h = f.Hdr;
    h = FHDR;
    h.NRatio = uint8_t(RoundUpPow2(h.NRatio));
    h.bmih.biWidth = Width;
    h.bmih.biHeight = Height;
    h.bmih.biXPelsPerMeter = h.bmih.biYPelsPerMeter = int32_t(std::lround(Dpi / 0.0254));
    // The new file has no tiles yet, so the offset copied from the old header must not remain.
    h.TileOfset = 0;
    // The qualified name is needed because the member DejHloubku hides the free function, which
    // takes the tile width and ratio of the new header.
    h.H = uint8_t(::tarvo::DejHloubku(Width, Height, h.TileWidth, h.NRatio));
    CreateTbm(platform::SideFileName(platform::ExpandFileName(FileName), ".TBM"), f);
    RecomendedCompression = -1;
    // Chosen after CreateTbm has loaded the new header: JPEG for three-byte pixels, Group 4 for
    // one bit, ZLib for the rest.
    WriteCompress = fPixBytes == 3 ? tcdJpeg : FHDR.bmih.biBitCount == 1 ? tcdGroup4 : tcdZLib;
    SaveHDR();
    FOrigTR = BitmapToWorld();
}

void TiledBitmap::SetParam(int32_t Width, int32_t Height, int32_t BitsPerPixel, int32_t ColorsUsed) {
    // Allowed only while SetParamEnabled is set; ComputeParameters clears it.
    if (!SetParamEnabled)
        throw ETbmError("SetParam:neni povoleno");
    FHDR.bmih.biWidth = Width;
    FHDR.bmih.biHeight = Height;
    FHDR.bmih.biBitCount = uint16_t(BitsPerPixel);
    FHDR.bmih.biClrUsed = uint32_t(ColorsUsed);
    FHDR.H = uint8_t(DejHloubku(Width, Height));
    HDRModified = true;
}

void TiledBitmap::ComputeParameters() {
    // The ratio is rounded first because the values below build on it: 3 becomes 4, LogRatio is
    // then 2 and SizeOfTiles 16 * 4 * 4 = 256.
    FHDR.NRatio = uint8_t(RoundUpPow2(FHDR.NRatio));
    LogRatio = CeilLog2(FHDR.NRatio);
    LogRowSize = CeilLog2(uint64_t(std::max(FHDR.TileWidth, 1)));
    // Whole bytes per pixel in memory: 1 to 8 bits take one byte, 24 bits take three.
    fPixBytes = (FHDR.bmih.biBitCount + 7) / 8;
    FSizeOfBitmap = TileBitmapSize(FHDR.TileWidth, FHDR.bmih.biBitCount);
    SizeOfTiles = 16 * FHDR.NRatio * FHDR.NRatio;
    SetParamEnabled = false;
    DoCompress = true;
    RecomendedCompression = -1;
}

// Copies the coded blocks of the finest level into a new file beside this one, builds the coarser
// levels there, then exchanges the files and opens the result. For a.tbm the new file is _a.tbm,
// and the old one stays as ~a.tbm.
void TiledBitmap::Pack() {
    if (!FStream)
        return;
    const std::string name = fFileName;
    const std::filesystem::path path(name);
    const std::string base = path.filename().string();
    const std::string packed = (path.parent_path() / ("_" + base)).string();
    const std::string former = (path.parent_path() / ("~" + base)).string();
    // Mode and placement are kept in locals because closing and reloading replace the members.
    const bool readOnly = FReadOnly;
    const T2DTransf placed = FToWorld;
    {
        TiledBitmap nb(nullptr, 4);
        nb.FFile = FFile;
        nb.FHDR = FHDR;
        nb.SetBitmapToWorld(placed); // the local shift and rotation become the key
        nb.FHDR.TranspMode = FHDR.TranspMode;
        nb.PrepareRas(packed, 0, TbmWidth(), TbmHeight());
        // Set after PrepareRas, which resets it to -1.
        nb.RecomendedCompression = RecomendedCompression;
        nb.DoTestEmpty = DoTestEmpty;
        const int32_t u = FHDR.H, t = FHDR.TileWidth;
        TProgressRun progress("Komprese rastru",
                              int64_t((TbmWidth() + t - 1) / t) * ((TbmHeight() + t - 1) / t));
        std::vector<uint8_t> data;
        for (int32_t gy = 0; gy < TbmHeight(); gy += t)
            for (int32_t gx = 0; gx < TbmWidth(); gx += t) {
                progress.Step();
                if (!LoadTileGlob(u, {gx, gy}))
                    continue;
                const TTile& rec = Urovne[size_t(u)].Rec;
                // The coded block as it is: coding a decoded JPEG tile again would lose more of it.
                if (rec.DataOfset <= 0 || !ReadTbmBlock(*FStream, rec.DataOfset, rec.DataLen, data))
                    continue;
                nb.LoadTileGlob(u, {gx, gy});
                // The block keeps its own compression code, since its bytes are copied without
                // decoding.
                nb.WriteData(u, rec.Compress, data);
                nb.SetBitmapModified(u);
            }
        nb.DoCompletteGeneralization = true;
        nb.BuildPreviews("Tvorba náhledu");
        nb.SaveTile(0);
        nb.SaveHDR();
        nb.FlushFile();
        nb.UklidEx();
    }
    // This raster's file is closed before the renames, as nb's was at the end of its scope; an
    // open file may refuse to be renamed.
    UklidEx();
    std::error_code ec;
    // An earlier backup may not exist, so the error code is ignored. The renames below throw on
    // failure, and the packed file takes the name once the old one has moved away.
    std::filesystem::remove(former, ec);
    std::filesystem::rename(name, former);
    std::filesystem::rename(packed, name);
    // The packed header holds where the raster lies; a stored key would be applied over it on opening.
    SetTrFileOwnGeoref(FOwn, placed);
    // The shift and rotation are already part of the placement in the packed header; left set,
    // they would be applied twice.
    ClearPosRot();
    LoadFromFile(name, readOnly ? platform::fmOpenRead | platform::fmShareDenyWrite
                                : platform::fmOpenReadWrite | platform::fmShareExclusive);
    FReadOnly = readOnly;
    FSizeFile = FileSize();
}

} // namespace tarvo
