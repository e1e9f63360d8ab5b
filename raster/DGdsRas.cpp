/*
 * Draws raster images as layers of a view and reports the pixel under a point. A constructor opens
 * the raster and ends in Opened, which computes the extent FLimRas; drawing and picking both test
 * against it, so the placement setters compute it again. A redraw enters through GetFirstElemPrim:
 * it sizes the working bitmaps, lets FirstOfPass tell whether this layer is the first image in the
 * view, then renders either straight into the view's bitmap or into FCBmp, which is copied or
 * masked onto the canvas. Picking packs a pixel's colour into a candidate, and the text methods
 * unpack it later.
 */
#include "raster/DGdsRas.h"

#include "display/DGBroker_Export.h" // PrnRasterBitmap
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // HledGlob
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Exception.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "raster/LumoraObj.h"
#include "raster/RasTile_Bitmap.h"
#include "raster/RasTile_Geo.h"
#include "raster/RastrObjA_Base.h" // DRectToLRectOut
#include "raster/UWmsPom.h" // the receiver of the answers' redraws
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvo {

void TRasDib::Create(int32_t W, int32_t H, int32_t ABpp) {
    Width = std::max(W, 0);
    Height = std::max(H, 0);
    Bpp = ABpp;
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16
    // bytes, 5 pixels of 1 bit give 4. The cast comes before the product so that a wide row is not
    // computed in 32 bits.
    Line = ((static_cast<ptrdiff_t>(Width) * Bpp + 31) / 32) * 4;
    // Nothing is cleared here: CreateCbmp zeroes the mask itself, and RenderInto fills the colour
    // bitmap where the raster would leave gaps.
    Bits.resize(static_cast<size_t>(Line) * static_cast<size_t>(Height));
}

// One hook for the whole program, empty until it is assigned. While it is empty, HasProperties is
// false and NastavLvl does nothing.
TEditRasInfo& EditRasInfoHook() {
    static TEditRasInfo hook;
    return hook;
}

TGdsRast::TGdsRast(const std::string& aSourceType) : TGDSource(aSourceType) {
    FGdsType = gds_Ras;
    InitDRectEmpty(FLimRas);
}

TGdsRast::~TGdsRast() {
    SetFeatProc({}); // the source frees its view parameters after this layer is gone
    FRas.reset();    // before the bitmaps
    if (FRedrawPosted)
        platform::MessageBus().Withdraw([this](const platform::TMessage& m) {
            // The cast must name TGDSource*, exactly the type that AnswerArrived posts: any_cast
            // matches no base or derived pointer. A message left in the queue would carry a
            // pointer to a destroyed layer.
            const auto* g = std::any_cast<TGDSource*>(&m.LParam);
            return m.Msg == GDM_RASANSWER && g && *g == this;
        });
}

void TGdsRast::SetTrKlicR(const T2DTransf& Value) {
    if (FRas)
        FRas->SetToWorld0(Value);
    SetKlicWe();
}

void TGdsRast::SetKlicWe() {
    // GetExtents is virtual, so the layer's own class supplies the size. Any change of the
    // raster's placement has to end here, or Shows and OfferPixel go on testing the old extent.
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
    // Both questions come before the reset, so the log tells of the state that is being dropped.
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

// Many answers may arrive before the message is handled; the flag folds them into a single redraw.
void TGdsRast::AnswerArrived() {
    if (FRedrawPosted)
        return;
    FRedrawPosted = true;
    platform::MessageBus().Post(WmsPomCtx().Receiver(), GDM_RASANSWER, 0, static_cast<TGDSource*>(this));
}

void TGdsRast::RedrawAnswered() {
    // Cleared before anything else, so that an answer arriving during the redraw posts a new
    // message, and so that the early return below does not block later ones.
    FRedrawPosted = false;
    if (!BRO() || Leaving())
        return;
    const TPassHold<TGDSource> hold(*this);
    BRO()->ForEachView([this](TGDView* v) {
        if (v->DS_GetVisible(ID_REG()) == 1) {
            v->DrawState = DsMustRedraw;
            v->Invalidate();
        }
        return !Leaving();
    });
}

int32_t TGdsRast::FindNearest(const TDPoint&, uint16_t, double, const TShiftState&) {
    return -1;
}

bool TGdsRast::HasProperties() const {
    return FRas && EditRasInfoHook();
}

void TGdsRast::NastavLvl(TGdsVParam* Par, int32_t typ) {
    constexpr int32_t PropertiesRequest = 1;
    if (typ != PropertiesRequest || !Par || !HasProperties())
        return;
    // Calling a copy keeps the function alive even if the hook is assigned anew while the window
    // is open.
    const TEditRasInfo edit = EditRasInfoHook(); // the window runs a loop of its own
    if (edit(*FRas, GetExtents()))
        Par->Stat |= GdsvLevelsChanged;
}

// The last step of both constructors; FRas must already hold an opened raster. The pixel size kept
// here later decides whether a candidate carries a palette index and whether line work may be
// masked.
void TGdsRast::Opened() {
    FPixBytes = FRas->PixBytes();
    SetDsfNoSnap(true);
    SetTrKlicR(FRas->ToWorld());
    SetFeatProc([this](TGdsVParam* p, int32_t t) { NastavLvl(p, t); });
}

void TGdsRast::CreateCbmp() {
    const int32_t w = static_cast<int32_t>(std::lround(Vsirka));
    const int32_t h = static_cast<int32_t>(std::lround(Vvyska));
    FCBmp.Create(w, h, 24);
    FMBmp.Create(w, h, 1);
    // MaskTransparent only adds bits, so those of the previous drawing would stay set without
    // this.
    FMBmp.Fill(0);
}

// Tests and sets the view's mark in one step, so a drawing may ask only once and must keep the
// answer: a second call returns false.
bool TGdsRast::FirstOfPass(TGDView& V) {
    if (V.BylPodklad)
        return false;
    V.BylPodklad = true;
    return true;
}

void TGdsRast::ClearView(TGDView& V, bool Black) {
    if (!V.WCan)
        return;
    V.WCan->Brush = {Black ? platform::clBlack : platform::clWhite, platform::bsSolid};
    V.WCan->FillRect(V.VClipRect());
}

void TGdsRast::Render(TBaseBitmap& Ras, TGDView& V, bool Black, int32_t Width, int32_t Height,
                      const TDibBits& Bits) {
    const T2DTransf& a = Ras.ToWorld();
    const T2DTransf& b = TrView();
    // The root of the product of the two squared lengths is the whole scale from raster pixel to
    // canvas pixel. With 0.5 world units per raster pixel and 0.2 canvas pixels per unit, k is
    // 0.1, and the level is chosen for 1 / k = 10 raster pixels per canvas pixel. A zero scale
    // falls back to 1 instead of dividing by zero.
    const double k = std::sqrt((a.A11 * a.A11 + a.A12 * a.A12) * (b.A11 * b.A11 + b.A12 * b.A12));
    const int32_t level = Ras.GetOptUroven(k > 0 ? 1 / k : 1);
    // The clip rectangle's corner becomes the bitmap's origin.
    T2DTransf t = b;
    t.A10 -= V.VClipRect().Left;
    t.A20 -= V.VClipRect().Top;
    TDibBitmap target;
    target.Width = Width;
    target.Height = Height;
    Ras.DejRastr(target, &Bits, Black ? platform::clBlack : platform::clWhite, t, level);
}

void TGdsRast::RenderInto(TGDView& V, bool Black) {
    if (FCBmp.Width <= 0 || FCBmp.Height <= 0)
        return;
    // A raster that does not write the whole target needs the background laid first, else pixels
    // of an earlier drawing would show through in FCBmp.
    if (!FRas->FillsTrueColourTarget(Black ? platform::clBlack : platform::clWhite))
        FCBmp.Fill(Black ? 0 : 255);
    // The raster fills rows from the bottom up: the last row with a negative stride.
    Render(*FRas, V, Black, FCBmp.Width, FCBmp.Height, {FCBmp.Row(FCBmp.Height - 1), -FCBmp.Line, 24});
}

// Saves the detour over FCBmp for the first image. False comes back before anything is drawn, so
// the caller can still take the way of RenderInto and CopyToView. It must not serve later layers,
// because it overwrites the view instead of combining with it.
bool TGdsRast::RenderFirstInPlace(TGDView& V, bool Black, TBaseBitmap& Ras) {
    platform::TBitmap* back = V.CBMP();
    const platform::TRect& clip = V.VClipRect();
    // Only where the copy would have replaced exactly the clip rectangle: the bitmap is of its size
    // and the canvas draws all of it.
    if (V.CTRIsPrinter || !back || V.WCan != &back->Canvas() || FCBmp.Width != clip.Width() ||
        FCBmp.Height != clip.Height() || FCBmp.Width <= 0 || FCBmp.Height <= 0 || clip.Left < 0 ||
        clip.Top < 0 || clip.Right > back->Width() || clip.Bottom > back->Height())
        return false;
    // Writing straight to the bitmap's memory bypasses the canvas's own clipping, so a clip area
    // that cuts into the rectangle rules this way out.
    const std::optional<platform::TRect>& area = V.WCan->ClipRect();
    if (area && (area->Left > clip.Left || area->Top > clip.Top || area->Right < clip.Right ||
                 area->Bottom < clip.Bottom))
        return false;
    if (!Ras.FillsTrueColourTarget(Black ? platform::clBlack : platform::clWhite))
        ClearView(V, Black);
    // Starts at the lowest row of the clip rectangle, 4 bytes per pixel: a left edge of 10 lies 40
    // bytes in. The negative stride then leads upwards.
    uint8_t* bottom = back->ScanLine(clip.Bottom - 1) + 4 * ptrdiff_t(clip.Left);
    Render(Ras, V, Black, clip.Width(), clip.Height(), {bottom, -back->BytesPerLine(), 32});
    return true;
}

void TGdsRast::CopyToView(TGDView& V, bool Black, bool First) {
    const platform::TRect& clip = V.VClipRect();
    // A working bitmap smaller than the clip rectangle would leave a strip that the copy never
    // reaches; the first layer clears it beforehand.
    const bool covers = FCBmp.Width >= clip.Width() && FCBmp.Height >= clip.Height();
    if (First && !covers)
        ClearView(V, Black);
    if (FCBmp.Width <= 0 || FCBmp.Height <= 0)
        return;
    // The background is neutral for later layers: on black 0 | x = x, on white 255 & x = x, so
    // earlier images stay visible where this one is empty. Where two images overlap, their bytes
    // are combined bit by bit.
    const platform::TCopyMode rop = First ? platform::SRCCOPY : Black ? platform::SRCPAINT : platform::SRCAND;
    if (platform::TCanvas* target = TargetCanvas(V))
        target->BitBltBgr(clip.Left, clip.Top, FCBmp.Rows(), rop);
}

platform::TCanvas* TGdsRast::TargetCanvas(TGDView& V) {
    if (!V.CTRIsPrinter)
        return V.WCan;
    // Printing gathers the rasters in a bitmap of its own; when there is none, the copy is
    // skipped.
    platform::TBitmap* prn = PrnRasterBitmap();
    return prn ? &prn->Canvas() : nullptr;
}

namespace {

// The pixel bytes that a candidate of a raster layer carries: blue, green, red, palette index.
struct TPixelOfCandidate {
    int32_t Column, Row;
    uint8_t B, G, R, Index;
};

TPixelOfCandidate PixelOf(const TObjSelect& oi) {
    // Undoes the packing of OfferPixel, blue in the lowest byte: 0x07C86432 gives blue 50, green
    // 100, red 200 and index 7.
    const uint32_t v = static_cast<uint32_t>(oi.Data.IDO4);
    return {oi.Data.iPoz(), oi.Data.iVert(), uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

} // namespace

// Returns -1 on every path; a pixel that is found travels in BlObj, not in the result. The search
// record and the blank candidate are set up before the extent is tested, so they are renewed even
// when the point misses the raster.
int32_t TGdsRast::OfferPixel(const TDPoint& P, uint16_t aPar, double aDist, double RowShift,
                             double MinHalfSide) {
    BlObj->Clear();
    THledGlob& h = Disp().HledGlob;
    if (h.HledPar > 1)
        return -1;
    bl = TBlizObj{};
    bl.o.Source = GdsHandle();
    bl.o.Data.P[0] = P;
    bl.o.Data.P[1] = UndefDPoint;
    // The search square has at least the caller's half side: a distance of 0.3 with a minimum of 1
    // searches by 1, while HledDist keeps the 0.3.
    h.SetHled(P, std::max(std::fabs(aDist), MinHalfSide));
    h.HledDist = aDist;
    h.HledPar = aPar;
    if (!FRas || !DPointInDRectTol(P, FLimRas, 1e-8))
        return -1;
    const TDPoint xy = TransformDP(FRas->ToRas(), P);
    // Takes the pixel that contains the point: X = 12.7 becomes 12.2 and rounds to column 12. The
    // row depends on the caller's shift: Y = 7.2 gives row 7 with -0.5 and row 8 with 0.5.
    const int32_t column = static_cast<int32_t>(std::nearbyint(xy.X - 0.5));
    const int32_t row = static_cast<int32_t>(std::nearbyint(xy.Y + RowShift));
    TColor colour = 0;
    const int32_t got = FRas->GetPixel({column, row}, colour);
    if (got == -1)
        return -1;
    // For a raster of one byte per pixel the result of GetPixel is the palette index; for others
    // the index is stored as 0 and PixelText leaves it out.
    const uint8_t index = FPixBytes == 1 ? static_cast<uint8_t>(got) : 0;
    bl.o.Data.IDO4 = static_cast<int64_t>(uint32_t(platform::ColorBlue(colour)) |
                                          uint32_t(platform::ColorGreen(colour)) << 8 |
                                          uint32_t(platform::ColorRed(colour)) << 16 | uint32_t(index) << 24);
    bl.o.Data.SetIPoz(column);
    bl.o.Data.SetIVert(row);
    bl.d_o = 99999;
    bl.d_p = 99999;
    THledRec hl;
    ClearHledRec(hl);
    hl.ETyp = CandidateKind;
    hl.dist = 99999;
    BlObj->AddBlizObj(bl, hl);
    return -1;
}

std::string TGdsRast::PixelInfo(const TObjSelect& oi) {
    return TGDSource::SelObjInfo(oi) + " : " + PixelText(oi);
}

std::string TGdsRast::PixelText(const TObjSelect& oi) const {
    const TPixelOfCandidate p = PixelOf(oi);
    const std::string index = FPixBytes == 1 ? platform::Format("(%d)", {int32_t(p.Index)}) : std::string();
    return platform::Format("xy=%d,%d RGB(%d,%d,%d) %s",
                            {p.Column, p.Row, int32_t(p.R), int32_t(p.G), int32_t(p.B), index});
}

// In doubles: at deep zoom a raster's extent lies far beyond 32-bit canvas coordinates.
TDRect TGdsRast::CanvasBox(const TGDView& V, const TDRect& Box) {
    // Measured from the clip rectangle's corner, the same origin that Render gives the bitmap, so
    // the result can index FCBmp directly.
    const TDRect r = TransformDRect(V.WorldToCan, Box);
    const platform::TRect& clip = V.VClipRect();
    return {r.X1 - clip.Left, r.Y1 - clip.Top, r.X2 - clip.Left, r.Y2 - clip.Top};
}

TLRect TGdsRast::PixelBox(const TGDView& V, const TDRect& Box) {
    return DRectToLRectOut(CanvasBox(V, Box));
}

bool TGdsRast::Shows(const TGDView& V, TDRect& vis) const {
    if (!IntersectDRect(WorkRect(), FLimRas, vis))
        return false;
    const TDRect r = CanvasBox(V, FLimRas);
    const platform::TRect& clip = V.VClipRect();
    // Edges are rounded outwards, so a partly covered pixel counts. In a clip 800 wide, a raster
    // starting at 799.4 is shown and one starting at 800.1 is not; one ending at 0.2 is still
    // shown.
    return std::floor(r.X1) < clip.Right - clip.Left && std::floor(r.Y1) < clip.Bottom - clip.Top &&
           std::ceil(r.X2) > 0 && std::ceil(r.Y2) > 0;
}

void TGdsRasR::CopyMasked(TGDView& V, const TLRect& Box) {
    // Changes FCBmp as well as the mask, since dark and brown lines are recoloured there; it
    // therefore has to follow RenderInto and come before the copy.
    MaskTransparent(Box);
    if (!V.WCan || FCBmp.Width <= 0 || FCBmp.Height <= 0)
        return;
    V.WCan->MaskBlt(V.VClipRect().Left, V.VClipRect().Top, FCBmp.Rows(), FMBmp.Bits.data(), FMBmp.Line);
}

namespace {

std::string UpperExt(const std::string& Name) {
    // A dot before the last slash belongs to a folder: "a.b/map" has no extension, while "map.sid"
    // gives ".SID".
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
    // The raster is the layer's while it opens: its key file is named after the layer.
    try {
        if (UpperExt(jmi) != ".SID") {
            auto tb = std::make_unique<TiledBitmap>(this, 4);
            // The reference is taken before the move because FRas knows only the base type; the
            // object itself stays where it is.
            TiledBitmap& t = *tb;
            FRas = std::move(tb);
            t.OpenFile(jmi, jmo, ro);
            SetGds_RO(ro);
        } else {
            auto sid = std::make_unique<TLumoraObj>(this);
            TLumoraObj& l = *sid;
            FRas = std::move(sid);
            l.OpenFile(jmi);
            // A SID file never becomes an empty layer.
            if (!l.HasHandle())
                throw platform::Exception(platform::Format(
                    "%s - soubor SID nelze otevřít (dekodér SID není k dispozici nebo je soubor poškozen)", {jmi}));
        }
    } catch (...) {
        // Frees the raster while this object is still a TGdsRasR. Left to the base destructor, it
        // would go only after the derived part is gone.
        FRas.reset();
        throw;
    }
    Opened();
}

TGdsRasX::TGdsRasX(bool, const std::string&, const std::string& jmi) {
    SetSourceName(jmi);
    auto geo = std::make_unique<TGeoBitmap>(this);
    TGeoBitmap& g = *geo;
    FRas = std::move(geo);
    try {
        std::string name = jmi;
        g.OpenFile(name, true);
    } catch (...) {
        FRas.reset();
        throw;
    }
    Opened();
}

int32_t TGdsRasX::CountEnt() {
    // The cast relies on the constructor, which puts a TGeoBitmap into FRas.
    const auto* g = static_cast<const TGeoBitmap*>(FRas.get());
    return g && g->Loaded() ? 1 : 0;
}

TDRect TGdsRasX::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    const auto* g = static_cast<const TGeoBitmap*>(FRas.get());
    if (!g || !g->Loaded())
        return r;
    return TransformDRect(FRas->ToWorld(), TDRect{0, 0, double(g->ImageWidth()), double(g->ImageHeight())});
}

int32_t TGdsRasX::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState&) {
    return OfferPixel(P, aPar, aDist, -0.5, 0);
}

std::string TGdsRasX::SelObjInfo(const TObjSelect& oi) {
    return PixelInfo(oi);
}

TEntita* TGdsRasX::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    if (!v)
        return nullptr;
    const bool black = v->FCerneOkno;
    // Comes before RenderFirstInPlace, which compares the size of FCBmp with the clip rectangle
    // even though it does not draw into it.
    CreateCbmp();
    const bool first = FirstOfPass(*v);
    TDRect vis;
    if (!FRas || !Shows(*v, vis)) {
        // The first image layer of a redraw clears the view even when its image lies outside.
        if (first)
            ClearView(*v, black);
        return nullptr;
    }
    if (first && RenderFirstInPlace(*v, black))
        return nullptr;
    RenderInto(*v, black);
    CopyToView(*v, black, first);
    return nullptr;
}

TDRect TGdsRasR::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    if (!FRas)
        return r;
    return TransformDRect(FRas->ToWorld(), TDRect{0, 0, double(FRas->TbmWidth()), double(FRas->TbmHeight())});
}

namespace {

bool InRange(uint8_t v, uint8_t lo, uint8_t hi) {
    return v >= lo && v <= hi;
}

// The transparency rule of line work: which pixels are paper, which lines take the dark-line colour.
struct TLineRule {
    TLineRule(int32_t AThreshold, TColor Line)
        : Threshold(AThreshold), B(platform::ColorBlue(Line)), G(platform::ColorGreen(Line)),
          R(platform::ColorRed(Line)) {
#if defined(__SSE2__)
        Prepare();
#endif
    }

    int32_t Threshold;
    uint8_t B, G, R; // the dark-line colour

    // One pixel: its mask bit, and its colour replaced when it is dark or brown.
    bool Pixel(uint8_t* p) const {
        const uint8_t b = p[0], g = p[1], red = p[2];
        // Paper needs all three channels at the threshold or above: with 240, (240, 245, 250) is
        // paper and (239, 245, 250) is not. Paper returns before the recolouring and keeps its
        // colour.
        if (b >= Threshold && g >= Threshold && red >= Threshold)
            return false;
        const bool dark = b < 40 && g < 40 && red < 40;
        const bool brown = InRange(red, 93, 181) && InRange(g, 41, 99) && InRange(b, 25, 79);
        if (dark || brown)
            p[0] = B, p[1] = G, p[2] = R;
        return true;
    }

#if defined(__SSE2__)
    // Sixteen pixels (48 bytes) at once: the bits of their two mask bytes, the leftmost pixel in the
    // highest bit of the first.
    uint16_t Sixteen(uint8_t* p) const {
        const __m128i v[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))};
        // Sixteen pixels of paper, the common case, when no byte lies below the threshold.
        const __m128i low = _mm_min_epu8(_mm_min_epu8(v[0], v[1]), v[2]);
        // SSE2 has no unsigned "at least" for bytes, so max(low, Paper) == low stands in for it.
        // The smallest byte of three registers may speak for all because the threshold is the same
        // in each channel. NoPaper is needed since Paper stops at 255: with a threshold of 256,
        // pure white would otherwise pass as paper.
        if (!NoPaper && _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(low, Paper[0]), low)) == 0xFFFF)
            return 0;
        const uint32_t opaque = NoPaper ? 0xFFFF : ~AllThree(Within(v, Paper, Full)) & 0xFFFF;
        if (opaque == 0)
            return 0;
        // Limited to opaque pixels, as in Pixel: with a threshold of 30, the grey (35, 35, 35) is
        // both paper and dark and must keep its colour.
        uint32_t recolour = opaque & (AllThree(Within(v, Zero, Dark)) | AllThree(Within(v, BrownLo, BrownHi)));
        // Each round takes the lowest set bit and clears it: 10100 in binary recolours pixels 2
        // and 4, at bytes 6 and 12.
        for (; recolour; recolour &= recolour - 1) {
            uint8_t* q = p + 3 * __builtin_ctz(recolour);
            q[0] = B, q[1] = G, q[2] = R;
        }
        // The leftmost pixel is bit 0 here but the highest bit in the mask, so each byte is
        // mirrored: pixel 0 alone gives 0x8000, pixel 8 alone 0x0080.
        return uint16_t(Reversed[opaque & 0xFF] << 8 | Reversed[opaque >> 8]);
    }

    // Bit j: byte j of the 48 lies in Lo[j]..Hi[j].
    static uint64_t Within(const __m128i* v, const __m128i* Lo, const __m128i* Hi) {
        uint64_t m = 0;
        for (int k = 0; k < 3; ++k) {
            const __m128i ge = _mm_cmpeq_epi8(_mm_max_epu8(v[k], Lo[k]), v[k]);
            const __m128i le = _mm_cmpeq_epi8(_mm_min_epu8(v[k], Hi[k]), v[k]);
            m |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_and_si128(ge, le)))) << (16 * k);
        }
        return m;
    }

    // Bit i: the three bits of pixel i (3i, 3i + 1, 3i + 2) are all set in M.
    static uint32_t AllThree(uint64_t m) {
        // Bit 3i survives only if the two bits above it are set too. For pixel 1 alone, bits 3 to
        // 5 leave bit 3, and the packing steps bring it down to bit 1.
        uint64_t x = m & (m >> 1) & (m >> 2) & 0x249249249249;
        // Every third bit packed together.
        x = (x ^ (x >> 2)) & 0x0C30C30C30C3;
        x = (x ^ (x >> 4)) & 0x00F00F00F00F;
        x = (x ^ (x >> 8)) & 0x0000FF0000FF;
        x = (x ^ (x >> 16)) & 0x00000000FFFF;
        return uint32_t(x);
    }

    void Prepare() {
        NoPaper = Threshold > 255;
        // Byte j of the 48 is blue, green or red as j mod 3 is 0, 1 or 2.
        const uint8_t lo[3] = {25, 41, 93}, hi[3] = {79, 99, 181};
        for (int k = 0; k < 3; ++k) {
            alignas(16) uint8_t l[16], h[16];
            // The colour order runs on across the registers: the second starts at byte 16, and 16
            // % 3 = 1 makes that a green byte.
            for (int j = 0; j < 16; ++j)
                l[j] = lo[(16 * k + j) % 3], h[j] = hi[(16 * k + j) % 3];
            BrownLo[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(l));
            BrownHi[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(h));
            Paper[k] = _mm_set1_epi8(static_cast<char>(std::clamp(Threshold, 0, 255)));
            Full[k] = _mm_set1_epi8(-1);
            Zero[k] = _mm_setzero_si128();
            // The limit is inclusive, so 39 matches the "< 40" of Pixel.
            Dark[k] = _mm_set1_epi8(39);
        }
        // Mirrors the bits of every byte value: 00000110 becomes 01100000.
        for (int i = 0; i < 256; ++i)
            for (int b = 0; b < 8; ++b)
                Reversed[size_t(i)] = uint8_t(Reversed[size_t(i)] | ((i >> b) & 1) << (7 - b));
    }

    bool NoPaper = false;
    __m128i Paper[3]{}, Full[3]{}, Zero[3]{}, Dark[3]{}, BrownLo[3]{}, BrownHi[3]{};
    std::array<uint8_t, 256> Reversed{};
#endif
};

} // namespace

void TGdsRasR::MaskTransparent(const TLRect& Box) {
    const TLineRule rule(FRas->TransparenteOd, FRas->ColTmaveLine);
    // The box includes its last column and row, hence the limit of Width - 1. A box wholly outside
    // the bitmap leaves the loops nothing to do.
    const int32_t c1 = std::max(Box.X1, 0), c2 = std::min(Box.X2, FCBmp.Width - 1);
    const int32_t r1 = std::max(Box.Y1, 0), r2 = std::min(Box.Y2, FCBmp.Height - 1);
    for (int32_t r = r1; r <= r2; ++r) {
        uint8_t* px = FCBmp.Row(r);
        uint8_t* mask = FMBmp.Row(r);
        for (int32_t c = c1; c <= c2; ++c) {
#if defined(__SSE2__)
            // Line work is mostly paper: whole groups on the vector unit, the ends pixel by pixel.
            if (c % 16 == 0 && c + 15 <= c2) {
                // Groups start at multiples of 16 so that they fill two whole mask bytes. From
                // column 5 to 40, pixels 5 to 15 go singly, 16 to 31 as a group into bytes 2 and
                // 3, and 32 to 40 singly again.
                const uint16_t bits = rule.Sixteen(px + 3 * c);
                mask[c / 8] |= uint8_t(bits >> 8);
                mask[c / 8 + 1] |= uint8_t(bits);
                // With the loop's own step this makes 16.
                c += 15;
                continue;
            }
#endif
            // The leftmost pixel has the highest bit: column 10 sets 0x80 >> 2 = 0x20 in byte 1.
            if (rule.Pixel(px + 3 * c))
                mask[c / 8] |= static_cast<uint8_t>(0x80 >> (c % 8));
        }
    }
}

int32_t TGdsRasR::FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState&) {
    return OfferPixel(P, aPar, aDist, 0.5, 1);
}

std::string TGdsRasR::SelObjInfo(const TObjSelect& oi) {
    return PixelInfo(oi);
}

void TGdsRasR::SelObjList(const TObjSelect& oi, std::vector<std::string>& ss) {
    ss.push_back(PixelText(oi));
}

TEntita* TGdsRasR::GetFirstElemPrim() {
    TGDView* v = CurrentView;
    TDRect vis;
    // An invisible tiled layer neither makes bitmaps nor clears the view.
    if (!v || !FRas || !Shows(*v, vis))
        return nullptr;
    const bool black = v->FCerneOkno;
    v->SetMapColor(nullptr);
    CreateCbmp();
    // Settled outside the try, because the handler needs the answer too.
    const bool first = FirstOfPass(*v);
    try {
        // Masking draws onto what the view already holds, so the first layer has to clear the view
        // beforehand. Only the visible part of the raster is masked, which spares the rest of the
        // bitmap the pixel tests.
        if (!v->CTRIsPrinter && FPixBytes == 3 && FRas->HDR().TranspMode == 2) {
            if (first)
                ClearView(*v, black);
            RenderInto(*v, black);
            CopyMasked(*v, PixelBox(*v, vis));
        } else if (!first || !RenderFirstInPlace(*v, black)) {
            RenderInto(*v, black);
            CopyToView(*v, black, first);
        }
    } catch (...) {
        // A raster that fails to draw leaves the view as drawn so far: cleared when it was the first.
        if (first)
            ClearView(*v, black);
    }
    return nullptr;
}

} // namespace tarvo
