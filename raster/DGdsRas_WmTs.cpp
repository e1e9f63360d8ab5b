/*
 * Draws a map layer from a server's tile set. The constructor reads the server's capabilities,
 * settles the folder of the tile cache and ends with an exception when the matrix set it needs is
 * not there. A redraw picks a tile level for the view, has FWmts put the tiles together in the
 * drawing bitmap and copies that onto the view. A redraw that can show nothing cancels the tiles
 * still asked for the view.
 */
#include "raster/DGdsRas_WmTs.h"

#include "display/DGBroker_View.h"
#include "platform/Exception.h"
#include "platform/Path.h"
#include "raster/RastrObjA_Base.h"
#include "raster/UWmTsFile.h"
#include "raster/UWmsPom.h"

namespace tarvo {

TZalozDir& ZalozDirHook() {
    static TZalozDir hook;
    return hook;
}

TEditWmTsMap& EditWmTsMapHook() {
    static TEditWmTsMap hook;
    return hook;
}

TGdsRasWmTs::TGdsRasWmTs(TWmTsServerRegRec& Par)
    : TGdsRast("Bitmap WmTs"), FWmts(std::make_unique<TWmTsData>(this, Par.FURL)) {
    FWmts->Clear();
    std::string capa, err;
    if (FWmts->WFile->XHTTP().WmTsCapabilities(capa, err) != 200)
        throw platform::Exception(Par.FURL + "\r" + err);
    FWmts->SetXmlCapabilities(capa);
    std::string& Dir = Par.FDir;
    if (Dir.empty() || Dir == "<UNDEF>" || !platform::DirectoryExists(Dir)) {
        std::string chosen = Dir == "<UNDEF>" ? std::string() : Dir;
        const TZalozDir ask = ZalozDirHook(); // the dialog runs a loop of its own
        if (!ask || !ask("Vyberte/Založte adresář pracovních souborů pro " + Par.FLayer +
                             "\rVelikost cca 2 GB, sdílený přístup pro všechny uživatele",
                         chosen))
            throw platform::Exception(Par.FLayer + " pracovní soubor nezaložen !");
        // Dir refers to the record's own field, so the chosen folder is already in Par when
        // SaveToIni runs.
        Dir = chosen;
        Par.SaveToIni();
    }
    FWmts->GetJtskCRS(Dir);
    if (!FWmts->Active())
        throw platform::Exception("WMTS nepodporuje SJTSK");
    SetSourceName(Par.FURL);
    FLimRas = GetExtents();
    SetDsfNoSnap(true);
    SetFeatProc([this](TGdsVParam* p, int32_t t) { NastavLvl(p, t); });
}

TGdsRasWmTs::~TGdsRasWmTs() {
    SetFeatProc({}); // the views' parameters are made anew without this layer's callback
}

void TGdsRasWmTs::NastavLvl(TGdsVParam* Par, int32_t typ) {
    constexpr int32_t PropertiesRequest = 1;
    if (typ != PropertiesRequest || !Par || !EditWmTsMapHook() || !FWmts->WFile)
        return;
    const TEditWmTsMap edit = EditWmTsMapHook(); // the window runs a loop of its own
    if (edit(&FWmts->WFile->RasM(), FLimRas))
        Par->Stat |= GdsvLevelsChanged;
}

TDRect TGdsRasWmTs::GetExtents() {
    const TDRect e = FWmts->GetExtents();
    TDRect r;
    InitDRectEmpty(r);
    // A left bound above the right one marks an empty box. Otherwise the axes swap and change
    // sign: (1, 2, 3, 4) becomes (-4, -3, -2, -1), still with the smaller values first.
    if (e.X1 > e.X2)
        return r;
    // (-Y1, -X1) and (-Y2, -X2).
    return {-e.Y2, -e.X2, -e.Y1, -e.X1};
}

void TGdsRasWmTs::DelGdv(TGDView* Gdv) {
    FWmts->WFile->CancelTiles(Gdv);
}

void TGdsRasWmTs::AbortRequests() {
    FWmts->WFile->CancelTiles();
}

TEntita* TGdsRasWmTs::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    TDRect vis;
    if (!v || !v->WCan || !Shows(*v, vis)) {
        FWmts->WFile->CancelTiles(v); // the view shows none of the layer now
        return nullptr;
    }
    const bool black = v->FCerneOkno;
    v->SetMapColor(nullptr);
    CreateCbmp();
    // Done before the level is chosen, so that leaving early below still hands a cleared
    // background to the later layers.
    if (FirstOfPass(*v))
        ClearView(*v, black);
    if (!FWmts->GetOptUroven(v, FWmts->xPar) || FCBmp.Width <= 0 || FCBmp.Height <= 0) {
        FWmts->WFile->CancelTiles(v);
        return nullptr;
    }
    FCBmp.Fill(black ? 0 : 255);
    // The clip rectangle's corner becomes the bitmap's origin.
    T2DTransf t = TrView();
    // With the clip's left edge at 100, a point at canvas column 130 lands in bitmap column 30.
    t.A10 -= v->VClipRect().Left;
    t.A20 -= v->VClipRect().Top;
    TDibBitmap target;
    target.Width = FCBmp.Width;
    target.Height = FCBmp.Height;
    // The last row with a negative line step describes the top-down bitmap as a bottom-up one.
    const TDibBits bits{FCBmp.Row(FCBmp.Height - 1), -FCBmp.Line, 24};
    FWmts->DejRastr(target, &bits, FWmts->xPar, t, black ? platform::clBlack : platform::clWhite, v);
    // First is false because the clip rectangle has already been cleared above.
    CopyToView(*v, black, false);
    return nullptr;
}

} // namespace tarvo
