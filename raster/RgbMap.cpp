/*
 * Takes a snapshot of a raster's display settings for editing and later writes the edited choices
 * back. The snapshot holds shown and edited values side by side, and the write-back compares them,
 * or the raster's present values, to tell whether a redraw is needed. RgbMapOK picks the branch by
 * the raster's class, and the bit depth then decides which fields count. Tiled and TGeoBitmap
 * rasters can be changed; other kinds are left as they are.
 */
#include "raster/RgbMap.h"

#include "raster/LumoraObj.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/RasTile_Geo.h"

#include <algorithm>

namespace tarvo {

namespace {

TColor PaletteColour(const TBaseBitmap& Ras, int32_t Index) {
    const RGBQUAD q = Ras.HDR().Palette[size_t(Index)];
    return platform::MakeColor(q.Red, q.Green, q.Blue);
}

int32_t Bits(const TBaseBitmap& Ras) {
    return Ras.HDR().bmih.biBitCount;
}

bool OkTiled(TiledBitmap& Ras, const TRgbMapStav& S) {
    switch (Bits(Ras)) {
    case 1:
        // The colour is compared with the raster's palette as it stands now, so an entry 1
        // replaced since the snapshot asks for a redraw.
        Ras.SetInvertuj(S.Invert1);
        return PaletteColour(Ras, 1) != S.OrigColor || S.Invert1 != S.Invertuj0;
    case 4:
    case 8:
        return S.maluj;
    case 24: {
        // Any of the stored choices changes what the layer shows, so each of them asks for a redraw.
        bool changed = Ras.DoRgbMap != S.JeRgbMap || Ras.KorJas != S.Jas;
        Ras.KorJas = S.Jas;
        changed = changed || S.Invert24 != (Ras.HDR().Invertuj != 0) || S.Transp != S.Transp0 ||
                  S.LineChanged || S.Od != S.Od0;
        Ras.SetInvertuj(S.Invert24);
        const uint8_t mode = S.Transp ? 2 : 1;
        // The mode is written only when the tick was changed: a header with mode 0 shown unticked
        // keeps 0 instead of becoming 1.
        if (Ras.HDR().TranspMode != mode && S.Transp != S.Transp0) {
            Ras.HDR().TranspMode = mode;
            Ras.HDRModified = true;
        }
        if (S.LineChanged)
            Ras.ColTmaveLine = S.LineColor;
        Ras.TransparenteOd = S.Od;
        return changed;
    }
    default:
        return false;
    }
}

bool OkGeo(TGeoBitmap& Ras, const TRgbMapStav& S) {
    switch (Bits(Ras)) {
    case 1:
        return PaletteColour(Ras, 1) != S.OrigColor;
    case 4:
    case 8:
        // Only a changed tick changes the mode: OK with nothing touched leaves the raster as it was.
        if (S.Transp != S.Transp0) {
            // An unticked box stores 9 here, unlike the 1 of a tiled raster.
            const int32_t mode = S.Transp ? 2 : 9;
            Ras.HDR().TranspMode = uint8_t(mode);
            Ras.SetHdrTranspMode(mode);
            return true;
        }
        return S.maluj;
    default:
        return false;
    }
}

} // namespace

TRasDruh RasDruh(const TBaseBitmap& Ras) {
    if (dynamic_cast<const TiledBitmap*>(&Ras))
        return TRasDruh::Tiled;
    if (dynamic_cast<const TGeoBitmap*>(&Ras))
        return TRasDruh::Geo;
    if (dynamic_cast<const TLumoraObj*>(&Ras))
        return TRasDruh::Sid;
    return TRasDruh::Other;
}

int32_t PaletteCount(const TBaseBitmap& Ras) {
    const int32_t bits = Bits(Ras);
    // The minimum is taken unsigned, before the cast, so a huge count gives 256 and not a negative
    // number.
    int32_t n = int32_t(std::min<uint32_t>(Ras.HDR().bmih.biClrUsed, 256));
    if (n == 0)
        n = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    // A one-bit raster without a count gets 2 above and therefore returns 0; a 4-bit one gets 16.
    return n < 3 ? 0 : n;
}

TRgbMapStav RgbMapStav(TBaseBitmap& Ras) {
    TRgbMapStav s;
    const TTiledBitmapHdr& h = Ras.HDR();
    // Shown and edited values start equal, so pressing OK untouched finds no difference between
    // them.
    s.Invertuj0 = s.Invert1 = s.Invert24 = h.Invertuj != 0;
    s.OrigColor = PaletteColour(Ras, 1);
    s.Jas = std::clamp(Ras.KorJas, -255, 255);
    s.Transp0 = s.Transp = h.TranspMode == 2;
    // The raster's own threshold where the field can show it.
    s.Od0 = s.Od = Ras.TransparenteOd >= 180 && Ras.TransparenteOd <= 255 ? Ras.TransparenteOd : 200;
    s.LineColor = Ras.ColTmaveLine;
    if (const auto* t = dynamic_cast<const TiledBitmap*>(&Ras))
        s.JeRgbMap = t->DoRgbMap;
    if (RasDruh(Ras) == TRasDruh::Geo)
        s.FOrigTranspMode = h.TranspMode;
    return s;
}

bool RgbMapOK(TBaseBitmap& Ras, const TRgbMapStav& S) {
    if (auto* t = dynamic_cast<TiledBitmap*>(&Ras))
        return OkTiled(*t, S);
    if (auto* g = dynamic_cast<TGeoBitmap*>(&Ras))
        return OkGeo(*g, S);
    return false; // the SID raster and any other kind
}

} // namespace tarvo
