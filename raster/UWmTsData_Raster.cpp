// A WMTS layer in S-JTSK: the tile matrix set and format chosen, the cache prepared, the level for a view
// and the tile requests.
#include "raster/UWmTsData.h"

#include "display/DGBroker_View.h"
#include "platform/Files.h" // SafeFileNameComponent
#include "platform/Format.h"
#include "platform/Http.h" // HttpEncode
#include "platform/Path.h" // IncludeTrailingPathDelimiter

#include "raster/UWmTsFile.h"

#include <cmath>

namespace tarvo {

TWmTsData::TWmTsData(IRasterOwner* AOwn, const std::string& AUrl)
    : FOwn(AOwn), WFile(std::make_unique<TWmTsFile>(*this, AOwn, AUrl)) {}

// Defined here, where TWmTsFile is a complete type, as deleting it through the unique_ptr needs.
TWmTsData::~TWmTsData() = default;

// Chooses the S-JTSK matrix set and the image format, joins the limits to the matrices as levels
// and opens the cache with them. On false the cache has not been opened, though ActCrs and
// ActRasTyp may have changed.
bool TWmTsData::GetJtskCRS(const std::string& Dir) {
    ActCrs = "jtsk:epsg:5514";
    const int32_t link = IndexOfMatrixLink(FLayer.TileMatrixLink, ActCrs);
    const int32_t set = IndexOfMatrixSet(FTileMatrix, ActCrs);
    if (link < 0 || set < 0)
        return false;
    const std::vector<TTileMatrixLimits>& limits = FLayer.TileMatrixLink[size_t(link)].TileMatrixSetLimits;
    const std::vector<TTileMatrix>& matrices = FTileMatrix[size_t(set)].TileMatrixS;
    // The two lists are joined by position below, so they must be equally long. An empty set would
    // leave no level to draw.
    if (limits.size() != matrices.size() || matrices.empty())
        return false;
    // JPEG is preferred, and PNG is taken only when the layer offers no JPEG.
    int32_t format = FLayer.FFormat.FindFormatIndex(rext_JPG);
    ActRasTyp = rext_JPG;
    if (format < 0) {
        format = FLayer.FFormat.FindFormatIndex(rext_PNG);
        ActRasTyp = rext_PNG;
    }
    if (format < 0)
        return false;
    RasFormat = FLayer.FFormat.GetFormat(format);
    RasExt = FLayer.FFormat.GetFileExt(format);
    Cash.SetGet_Tile(XGet_Tile);
    Cash.SetActRasTyp(ActRasTyp);
    // The i-th limits record goes with the i-th matrix.
    TTileMatrixRecs levels(matrices.size());
    for (size_t i = 0; i < matrices.size(); ++i) {
        TTileMatrixRec& l = levels[i];
        l.Lvl = limits[i].lvl;
        l.TileLim = limits[i].TileLim;
        // WMTS defines the scale denominator for a pixel of 0.28 mm, so sca is the ground size of
        // a pixel: a denominator of 100000 gives 28 m.
        l.sca = matrices[i].ScaleDenominator * 0.00028;
        l.LT = {matrices[i].TopLeftCorner.X, matrices[i].TopLeftCorner.Y};
        l.TD = matrices[i].TD;
        l.LvlStart = -1;
    }
    Cash.SetLvlCount(static_cast<int32_t>(levels.size()));
    // The server's identifier names the pair inside Dir, whatever it holds.
    Cash.Open((Dir.empty() ? Dir : platform::IncludeTrailingPathDelimiter(Dir)) +
                  platform::SafeFileNameComponent(FLayer.FIdentifier),
              &levels);
    // The result is true even when the cache has no tile name; the layer is then inactive and
    // GetExtents gives an empty box.
    FActive = !Cash.Get_Tile().empty();
    return true;
}

TDRect TWmTsData::GetExtents() const {
    TDRect r;
    if (!FActive || Cash.TiMx().empty()) {
        InitDRectEmpty(r);
        return r;
    }
    // The box is that of the one tile in column 0, row 0 of the first matrix. Y falls downwards:
    // 256 rows of 4 m put the lower edge 1024 m under the corner.
    const TTileMatrixRec& m = Cash.TiMx()[0];
    return {m.LT.X, m.LT.Y - m.TD.TileHeight * m.sca, m.LT.X + m.TD.TileWidth * m.sca, m.LT.Y};
}

int32_t TWmTsData::TileColRowToLeftTop(const TWmtsTileKey& Key, TDPoint& LT, TDPoint& BR) const {
    // A refused key passes on the cache's code and leaves both points untouched.
    const int32_t r = Cash.TestTileColRow(Key);
    if (r != 0)
        return r;
    const TTileMatrixRec& m = Cash.TiMx()[size_t(Key.Z)];
    const double w = m.TD.TileWidth * m.sca, h = m.TD.TileHeight * m.sca;
    // With a corner at X = -925000 and 256 pixels of 10 m a tile is 2560 m wide, so column 2 runs
    // from -919880 to -917320.
    LT = {m.LT.X + Key.Col * w, m.LT.Y - Key.Row * h};
    BR = {m.LT.X + (Key.Col + 1) * w, m.LT.Y - (Key.Row + 1) * h};
    return 0;
}

// The matrix is named by its own identifier, and the format is the one chosen for the layer.
std::string TWmTsData::GetTileStr(const TWmtsTileKey& Key) const {
    // Key.Z is an index into the levels, while the server wants the matrix's own number, Lvl. An
    // index outside the list is sent as it is.
    const int32_t lvl = Key.Z >= 0 && Key.Z < static_cast<int32_t>(Cash.TiMx().size())
                            ? Cash.TiMx()[size_t(Key.Z)].Lvl
                            : Key.Z;
    // The server's names are values of the query, whatever they hold.
    return platform::Format("SERVICE=WMTS&REQUEST=GetTile&VERSION=%s&LAYER=%s&STYLE=%s&TILEMATRIXSET=%s&"
                            "TILEMATRIX=%d&TILEROW=%d&TILECOL=%d&FORMAT=%s",
                            {SERVICETYPEVERSION, platform::HttpEncode(FLayer.FIdentifier),
                             platform::HttpEncode(FLayer.FStyle.Identifier), ActCrs, lvl, Key.Row, Key.Col,
                             RasFormat});
}

bool TWmTsData::GetOptUroven(const TGDView* View, TWmtsDrawParam& Par) const {
    if (!View) {
        Par = {};
        return false;
    }
    const platform::TRect& clip = View->VClipRect();
    // Only these four values of the view are used, so the other overload works without a view. An
    // unknown resolution counts as 96 per inch, which makes kpix 1.
    return GetOptUroven(TWmtsViewGeom{View->FQScale,
                                      View->CanToWorld,
                                      {clip.Left, clip.Top, clip.Right, clip.Bottom},
                                      View->DevPar.hPix > 0 ? double(View->DevPar.hPix) : 96},
                        Par);
}

bool TWmTsData::GetOptUroven(const TWmtsViewGeom& View, TWmtsDrawParam& Par) const {
    Par.rCR = {};
    const TTileMatrixRecs& levels = Cash.TiMx();
    if (levels.empty()) {
        // PutTogether refuses the level -1, so nothing is drawn.
        Par.Z = -1;
        Par.kpix = 1;
        return false;
    }
    Par.kpix = View.PixelsPerInch / 96;
    // The list is not empty here, so the level found is a valid index for the limits below.
    Par.Z = WmTsLevelFor(levels, View.Scale);
    const TTileLim& lim = levels[size_t(Par.Z)].TileLim;
    int64_t slot = 0;
    const TDPoint lt =
        JtskToEpsg5514(TransformDP(View.CanToWorld, {double(View.Clip.X1), double(View.Clip.Y1)}));
    // When the corner falls on no tile, the limits replace the column and the row together. A view
    // that lies partly outside thus reaches to the edge of the level, and one with both corners
    // outside gets the whole level, which PutTogether may find too large.
    if (Cash.DpToTileColRow(lt, Par.Z, slot, Par.rCR.Top, Par.rCR.Left) != 0) {
        Par.rCR.Left = lim.Left;
        Par.rCR.Top = lim.Top;
    }
    const TDPoint br =
        JtskToEpsg5514(TransformDP(View.CanToWorld, {double(View.Clip.X2), double(View.Clip.Y2)}));
    if (Cash.DpToTileColRow(br, Par.Z, slot, Par.rCR.Bottom, Par.rCR.Right) != 0) {
        Par.rCR.Right = lim.Right;
        Par.rCR.Bottom = lim.Bottom;
    }
    return true;
}

void TWmTsData::DejRastr(TDibBitmap& Bitmap, const TDibBits* Bits, const TWmtsDrawParam& Par,
                         const T2DTransf& WorldToView, platform::TColor BegColor, const void* Asker) {
    WFile->DejRastr(Bitmap, Bits, Par, WorldToView, BegColor, Asker);
}

// Levels must run from the coarsest to the finest. The ratio c is the level's denominator times
// Scale: at 1 or more the level is as coarse as the view or coarser, and the first one below 1
// ends the search. An empty list gives -1.
int32_t WmTsLevelFor(const TTileMatrixRecs& Levels, double Scale) {
    const int32_t n = static_cast<int32_t>(Levels.size());
    double best = 99999999;
    for (int32_t i = 0; i < n; ++i) {
        const double c = Levels[size_t(i)].sca / 0.00028 * Scale;
        const double a = std::fabs(c - 1);
        if (c >= 1) {
            best = a;
            continue;
        }
        // The nearer of the two neighbours wins, and a tie goes to the finer. At a Scale of 0.0001
        // the denominators 16000 and 8000 give 1.6 and 0.8, and the second is taken; 11000 and
        // 6000 give 1.1 and 0.6, and the first is.
        return i > 0 && a > best ? i - 1 : i;
    }
    // Each level is coarser than the view or equal to it, so the last and finest one is the
    // closest.
    return n - 1;
}

} // namespace tarvo
