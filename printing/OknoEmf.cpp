/*
 * Keeps a sketch frame on the map and renders the map under it into a picture. ShowSketch places
 * the frame, view events move it, and SketchMessage takes the posted scale and render requests.
 * PlaceFrame keeps SubView, the stored centre and the frame element in step; RenderSketch then
 * takes the centre from that element. VScale must be current before the frame is placed, as its
 * size derives from it.
 */
#include "printing/OknoEmf.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h" // HledVolny
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // SpomGlob
#include "display/GdsPm.h"
#include "platform/qtprint/PictureDevice.h"
#include "printing/PrnWizOkno.h"      // PrnWinZone
#include "workdrawing/DWorkGds_Msg.h" // GDM_VIEWEVENT
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {

constexpr TDispHdr FrameHdr{4, 1, 0, 0, 0, 1}; // colour 4, weight 1, no fill
constexpr int64_t ScaleStep = 500;
constexpr int32_t LeastScale = 500;

} // namespace

// From 700 a step down gives 500, and 500 stays there. The 64-bit type lets a step pass the
// int32_t maximum; SketchScale cuts it back.
int64_t SketchScaleStep(int64_t scale, bool up) {
    return up ? scale + ScaleStep : std::max<int64_t>(scale - ScaleStep, LeastScale);
}

// Zero means no scale at all and a negative number gives 500, but a small positive one such as 200
// is kept.
std::optional<int32_t> SketchScale(int64_t scale) {
    if (scale == 0)
        return std::nullopt;
    return scale < 0 ? LeastScale : int32_t(std::min<int64_t>(scale, std::numeric_limits<int32_t>::max()));
}

TSketchFrame::TSketchFrame() {
    // PrnWin is set only when SpomGlob exists, hence the null tests in PlaceFrame and FrameCentre.
    if (TGDSpom* s = Disp().SpomGlob) {
        PrnWin = s->AddRect({0, 0}, {100, 100}, FrameHdr);
        PrnWin->EList()->ED()->E()->eh.EntTyp = et_PrintPage;
    }
}

TSketchFrame::~TSketchFrame() {
    if (TGDSpom* s = Disp().SpomGlob)
        s->DelElem_(PrnWin);
}

void TSketchFrame::ShowSketch(const TGDBroker* Broker) {
    JeUloz = false;
    // Saved before SetSnap replaces it, because CloseSketch puts it back; the two calls belong in
    // pairs.
    OldHledPar = Disp().HledGlob.HledPar;
    MainPomPort().SetSnap(HledVolny);
    ShowFields();
    const TGDView* a = Broker ? Broker->GDVA() : nullptr;
    // When the active view is the one last rendered, the frame keeps its place and no new
    // rendering starts.
    if (!a || a->CTRIsPrinter || a == SketchView(Broker))
        return;
    VScale = JxPrintKoef / FMfR.FVScale;
    Fxy = FMfR.Centr;
    PlaceFrame(Fxy);
    Render();
}

void TSketchFrame::SetSketchScale(int64_t Scale) {
    const std::optional<int32_t> n = SketchScale(Scale);
    // A scale of 0 changes nothing, yet ShowFields still runs; frame and picture are left alone.
    if (n) {
        FMfR.FVScale = *n;
        VScale = JxPrintKoef / FMfR.FVScale;
    }
    ShowFields();
    if (!n)
        return;
    ComputeFrame();
    Render();
}

// The new scale is only posted, and SketchMessage applies it later. Until then FMfR holds the old
// one, so further steps must start from the returned value.
int64_t TSketchFrame::PostScaleStep(int64_t Scale, bool Up) {
    const int64_t next = SketchScaleStep(Scale, Up);
    platform::MessageBus().Post(Receiver(), GDM_SKETCHSCALE, 0, next);
    return next;
}

void TSketchFrame::CloseSketch(platform::TReceiverId Owner, std::any Window, platform::TCursor Cursor) {
    if (Owner != 0)
        platform::MessageBus().Send(Owner, GDM_SKETCHDONE, JeUloz ? 1 : 0, std::move(Window));
    MainPomPort().SetSnap(OldHledPar);
    MainPomPort().Set_Cursor(Cursor);
}

void TSketchFrame::PlaceFrame(const TDPoint& Centre) {
    // With VScale 0.001 k is 0.5, so a 200 mm page width scales by 100, half of its 200 m in the
    // world.
    const double k = 0.0005 / VScale; // half a millimetre of paper in metres of the world
    const TGDView* v = AxisView();
    const T2DTransf axis = v ? v->TranAxis : T2DTransf{0, 0, -1, 0, 1, 0};
    T2DTransf t = ComposeTransf(InvertTransf(ComposeTransf(axis, T2DTransfRot(VRotation))),
                                T2DTransfScale(k * FMfR.XWidth, k * FMfR.YHeight));
    // The composition supplies only turn and size; its translation is overwritten, so the frame's
    // origin is exactly Centre.
    t.A10 = Centre.X;
    t.A20 = Centre.Y;
    SubView = t;
    FMfR.Centr = Centre;
    if (!PrnWin)
        return;
    PrnWin->BeginUpdate();
    // The destructor closes BeginUpdate even if SetPageTransf throws.
    struct TShow {
        TGDSpomEl* el;
        ~TShow() { el->EndUpdate(); }
    } show{PrnWin};
    PrnWin->SetPageTransf(t);
}

TDPoint TSketchFrame::FrameCentre() const {
    if (!PrnWin)
        return FMfR.Centr;
    const T2DTransf t = PrnWin->PageTransf();
    return {t.A10, t.A20};
}

// Called without a broker it forgets the view too, since nothing can then vouch for it.
TGDView* TSketchFrame::SketchView(const TGDBroker* Broker) {
    // Forgotten at once, so that a view made later at the same address is never taken for it.
    if (spGDVA && !(Broker && Broker->HasView(spGDVA)))
        spGDVA = nullptr;
    return spGDVA;
}

// Measured in the frame's own axes as they lie on the view's screen: the sketch frame's width runs across
// its own view, so its axes on another view come from the frame itself.
int32_t TSketchFrame::FrameGripAt(const TGDView& v, const TDPoint& p, bool Sizing) const {
    // t leads from the frame's axes to the view's screen. The flag passed below is true when the
    // frame's first axis runs more along the screen's second axis than its first, as after a
    // quarter turn.
    const T2DTransf t = ComposeTransf(v.WorldToCan, SubView);
    const TPrnWinScreen w =
        FrameOnScreen(t, t, std::abs(t.A21) > std::abs(t.A11), TransformDP(InvertTransf(SubView), p));
    return PrnWinZone(w.Rect, w.Pointer, Sizing);
}

void TSketchFrame::SketchViewEvent(const TEventRec& e) {
    if (!e.evSender)
        return;
    FrameViewEvent(
        e, CurT, jedu, Fxy,
        [&] { return FrameGripAt(*e.evSender, e.evP, e.evSender == SketchView(e.evBroker)); },
        [&] { PlaceFrame(e.evP); },
        [&] {
            // The frame moves by the pointer's distance from Fxy, so the grabbed spot follows the
            // pointer and not the centre: centre (500, 500), Fxy (510, 505) and pointer (530, 505)
            // give (520, 500). Other grips leave it in place.
            if (CurT == 0 || CurT == GripInside)
                PlaceFrame(AddDP(FrameCentre(), SubDP(e.evP, Fxy)));
        },
        [&] {
            // While the broker blocks redrawing, neither the frame is computed nor a rendering
            // requested.
            if (!e.evBroker || e.evBroker->RedrawBlocked() == 0) {
                ComputeFrame();
                platform::MessageBus().Post(Receiver(), GDM_SKETCHRENDER);
            }
        });
}

void TSketchFrame::SketchMessage(platform::TMessage& m, const TGDBroker* Broker) {
    switch (m.Msg) {
    case GDM_VIEWEVENT:
        // The pointer form of any_cast yields null for any other content instead of throwing, and
        // the stored pointer is tested as well.
        if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e)
            ViewEvent(**e);
        break;
    case GDM_ACTIVEVIEW: // its view is forgotten at once when its map window went
        SketchView(Broker);
        break;
    case GDM_SKETCHRENDER:
        // Tested again on arrival, as a block may have begun since the message was posted.
        if (!Broker || Broker->RedrawBlocked() == 0)
            Render();
        break;
    case GDM_SKETCHSCALE:
        if (const auto* v = std::any_cast<int64_t>(&m.LParam))
            SetSketchScale(*v);
        break;
    default:
        break;
    }
}

bool TSketchFrame::RenderSketch(TGDBroker& Broker, TGDExport& Target, platform::TPictureDevice& Picture,
                                bool Rasters, int32_t ClipLeft) {
    TGDView* map = Broker.GDVA();
    // matlam marks a rendering in progress, so a nested call returns false at once.
    if (!map || map->CTRIsPrinter || matlam)
        return false;
    matlam = true;
    spGDVA = map;
    VRotation = map->FRotation;
    VFlags = map->VFlag;
    Picture.SetPaper(FMfR.XWidth, FMfR.YHeight);
    Target.GetPrinterParameters();
    // Declared before scope and so destroyed after it: on every way out the print view goes first,
    // then the document ends and matlam is released.
    struct TEnd {
        TSketchFrame& f;
        platform::TPictureDevice& p;
        ~TEnd() {
            p.EndDoc();
            f.matlam = false;
        }
    } end{*this, Picture};
    const TPrintViewScope scope(Broker, Target, map);
    TGDView* const print = &scope.View();
    print->IsBlackAndWhite = FMfR.IsBlackAndWhite;
    // The map view's own settings of its sources, so the sketch shows what the map shows.
    for (auto& p : print->GDSV)
        for (const auto& own : map->ParView()->GDSV)
            if (own->GDS == p->GDS) {
                p = TGdsVParam::CopyFrom(*own);
                break;
            }
    print->VFlag = VFlags;
    // Centred on the whole page, then clipped from ClipLeft on.
    const platform::TRect page{0, 0, Target.XMMToPixels(FMfR.XWidth), Target.YMMToPixels(FMfR.YHeight)};
    print->SetClipRect(page);
    print->ShowAt(FrameCentre(), VRotation, VScale);
    // Narrowed only after ShowAt: on a page 1000 pixels wide with ClipLeft 100, centring on the
    // clip would put the middle at 550 instead of 500.
    print->SetClipRect({ClipLeft, 0, page.Right, page.Bottom});
    print->ComputeReferLimits();
    print->PrnState = Rasters ? 3 : 2;
    Broker.NotPrintXor = NeXor;
    return Picture.Record([&](platform::TCanvas& canvas) {
        canvas.SetClipRect(platform::TRect{ClipLeft, 0, Picture.PageWidth(), Picture.PageHeight()});
        print->Print(&canvas);
    });
}

} // namespace tarvo
