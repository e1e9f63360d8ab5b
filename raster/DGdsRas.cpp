#include "raster/DGdsRas.h"

#include "display/DGBroker_Export.h" // PrnRasterBitmap
#include "display/DGBroker_View.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "raster/RasTile_Bitmap.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarvo {

void TRasDib::Create(int32_t W, int32_t H, int32_t ABpp, uint8_t Fill) {
    Width = std::max(W, 0);
    Height = std::max(H, 0);
    Bpp = ABpp;
    Line = ((static_cast<ptrdiff_t>(Width) * Bpp + 31) / 32) * 4;
    Bits.assign(static_cast<size_t>(Line) * static_cast<size_t>(Height), Fill);
}

TGdsRast::TGdsRast(const std::string& aSourceType) : TGDSource(aSourceType) {
    FGdsType = gds_Ras;
    InitDRectEmpty(FLimRas);
}

TGdsRast::~TGdsRast() = default;

void TGdsRast::SetTrKlicR(const T2DTransf& Value) {
    if (FRas)
        FRas->SetToWorld0(Value);
    SetKlicWe();
}

void TGdsRast::SetKlicWe() {
    FLimRas = GetExtents();
}

void TGdsRast::SetPosRot(const T2DTransf& Value, const TPosRotMerDataM& Def) {
    if (FRas)
        FRas->SetFPosRot(Value, Def);
    SetKlicWe();
}

void TGdsRast::ResetPosRot() {
    if (!FRas)
        return;
    FRas->ClearPosRot();
    SetTrKlicR(FRas->BitmapToWorld());
}

void TGdsRast::ResetBitmapToWorld() {
    if (!FRas)
        return;
    if (FRas->JePosun())
        PisProtokol(2);
    if (FRas->JeTransformace())
        PisProtokol(1);
    FRas->ResetBitmapToWorld();
    SetTrKlicR(FRas->BitmapToWorld());
}

void TGdsRast::PisProtokol(int32_t Kind) {
    if (!MainPomPortBound())
        return;
    const char* text = Kind == 1   ? "%s - zrušena dotransformace rastru"
                       : Kind == 2 ? "%s - zrušen lokální posun rastru"
                                   : nullptr;
    if (text)
        MainPomPort().AddPrn(1, platform::Format(text, {SourceName()}));
}

void TGdsRast::TmpStatus(const std::string& Text) {
    MainPomPort().TmpStatus(Text);
}

int32_t TGdsRast::FindNearest(const TDPoint&, uint16_t, double, const TShiftState&) {
    return -1;
}

void TGdsRast::CreateCbmp(bool White) {
    const int32_t w = static_cast<int32_t>(std::lround(Vsirka));
    const int32_t h = static_cast<int32_t>(std::lround(Vvyska));
    FCBmp.Create(w, h, 24, White ? 255 : 0);
    FMBmp.Create(w, h, 1, 0);
}

void TGdsRast::ClearViewOnce(TGDView& V, bool Black) {
    if (V.BylPodklad)
        return;
    V.BylPodklad = true;
    if (!V.WCan)
        return;
    V.WCan->Brush = {Black ? platform::clBlack : platform::clWhite, platform::bsSolid};
    V.WCan->FillRect(V.VClipRect());
}

void TGdsRast::RenderInto(TGDView& V, bool Black) {
    if (FCBmp.Width <= 0 || FCBmp.Height <= 0)
        return;
    const T2DTransf& a = FRas->ToWorld();
    const T2DTransf& b = TrView();
    const double k = std::sqrt((a.A11 * a.A11 + a.A12 * a.A12) * (b.A11 * b.A11 + b.A12 * b.A12));
    const int32_t level = FRas->GetOptUroven(k > 0 ? 1 / k : 1);
    // The clip rectangle's corner becomes the bitmap's origin.
    T2DTransf t = b;
    t.A10 -= V.VClipRect().Left;
    t.A20 -= V.VClipRect().Top;
    TDibBitmap target;
    target.Width = FCBmp.Width;
    target.Height = FCBmp.Height;
    // The raster fills rows from the bottom up: the last row with a negative stride.
    const TDibBits bits{FCBmp.Row(FCBmp.Height - 1), -FCBmp.Line, 24};
    FRas->DejRastr(target, &bits, Black ? platform::clBlack : platform::clWhite, t, level);
}

void TGdsRast::CopyToView(TGDView& V, bool Black) {
    if (FCBmp.Width <= 0 || FCBmp.Height <= 0)
        return;
    const platform::TCopyMode rop = Black ? platform::SRCPAINT : platform::SRCAND;
    platform::TBitmap image;
    image.AssignBgr24(FCBmp.Width, FCBmp.Height, FCBmp.Bits.data(), FCBmp.Line);
    const platform::TRect& clip = V.VClipRect();
    if (V.CTRIsPrinter) {
        if (platform::TBitmap* prn = PrnRasterBitmap())
            prn->Canvas().BitBlt(clip.Left, clip.Top, FCBmp.Width, FCBmp.Height, image, 0, 0, rop);
        return;
    }
    if (V.WCan)
        V.WCan->BitBlt(clip.Left, clip.Top, FCBmp.Width, FCBmp.Height, image, 0, 0, rop);
}

namespace {

std::string UpperExt(const std::string& Name) {
    const size_t dot = Name.find_last_of('.');
    const size_t slash = Name.find_last_of("/\\");
    std::string ext =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : Name.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

TGdsRasR::TGdsRasR(bool ro, const std::string& jmo, const std::string& jmi) {
    SetSourceName(jmi);
    if (UpperExt(jmi) == ".SID")
        throw platform::Exception(platform::Format(
            "%s - soubor SID nelze otevřít (dekodér SID není k dispozici nebo je soubor poškozen)", {jmi}));
    auto tb = std::make_unique<TiledBitmap>(this, 4);
    tb->OpenFile(jmi, jmo, ro); // a failure frees the half-made raster
    FRas = std::move(tb);
    SetGds_RO(ro);
    FPixBytes = FRas->PixBytes();
    SetDsfNoSnap(true);
    SetTrKlicR(FRas->ToWorld());
}

TGdsRasR::~TGdsRasR() {
    FRas.reset(); // before the bitmaps of the base
}

TDRect TGdsRasR::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    if (!FRas)
        return r;
    return TransformDRect(FRas->ToWorld(), TDRect{0, 0, double(FRas->TbmWidth()), double(FRas->TbmHeight())});
}

TEntita* TGdsRasR::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    TDRect vis;
    // An invisible tiled layer neither makes bitmaps nor clears the view.
    if (!v || !FRas || !IntersectDRect(WorkRect(), FLimRas, vis))
        return nullptr;
    const bool black = v->FCerneOkno;
    v->SetMapColor(nullptr);
    CreateCbmp(!black);
    ClearViewOnce(*v, black);
    try {
        RenderInto(*v, black);
        CopyToView(*v, black);
    } catch (...) {
        // A raster that fails to draw leaves the view as drawn so far.
    }
    return nullptr;
}

} // namespace tarvo
