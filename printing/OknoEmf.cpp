#include "printing/OknoEmf.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // SpomGlob
#include "display/GdsPm.h"
#include "platform/qtprint/PictureDevice.h"
#include "printing/PrnWizOkno.h" // PrnWinZone

#include <algorithm>
#include <limits>

namespace tarvo {

namespace {

constexpr TDispHdr FrameHdr{4, 1, 0, 0, 0, 1}; // colour 4, weight 1, no fill
constexpr int64_t ScaleStep = 500;
constexpr int32_t LeastScale = 500;

} // namespace

int64_t SketchScaleStep(int64_t scale, bool up) {
    return up ? scale + ScaleStep : std::max<int64_t>(scale - ScaleStep, LeastScale);
}

std::optional<int32_t> SketchScale(int64_t scale) {
    if (scale == 0)
        return std::nullopt;
    return scale < 0 ? LeastScale : int32_t(std::min<int64_t>(scale, std::numeric_limits<int32_t>::max()));
}

TSketchFrame::TSketchFrame() {
    if (TGDSpom* s = Disp().SpomGlob) {
        PrnWin = s->AddRect({0, 0}, {100, 100}, FrameHdr);
        PrnWin->EList()->ED()->E()->eh.EntTyp = et_PrintPage;
    }
}

TSketchFrame::~TSketchFrame() {
    if (TGDSpom* s = Disp().SpomGlob)
        s->DelElem_(PrnWin);
}

void TSketchFrame::PlaceFrame(const TDPoint& Centre, const T2DTransf& Axis, double Width, double Height) {
    const double k = 0.0005 / VScale; // half a millimetre of paper in metres of the world
    T2DTransf t = ComposeTransf(InvertTransf(ComposeTransf(Axis, T2DTransfRot(VRotation))),
                                T2DTransfScale(k * Width, k * Height));
    t.A10 = Centre.X;
    t.A20 = Centre.Y;
    SubView = t;
    if (!PrnWin)
        return;
    PrnWin->BeginUpdate();
    struct TShow {
        TGDSpomEl* el;
        ~TShow() { el->EndUpdate(); }
    } show{PrnWin};
    PrnWin->SetPageTransf(t);
}

TDPoint TSketchFrame::FrameCentre() const {
    const T2DTransf t = PrnWin ? PrnWin->PageTransf() : SubView;
    return {t.A10, t.A20};
}

int32_t TSketchFrame::FrameGripAt(const TGDView& v, int32_t x, int32_t y, bool Sizing) const {
    const TDRect r = TransformDRect(ComposeTransf(v.WorldToCan, SubView), {-1, -1, 1, 1});
    return PrnWinZone(r, {double(x), double(y)}, Sizing);
}

bool TSketchFrame::RenderSketch(TGDBroker& Broker, TGDExport& Target, platform::TPictureDevice& Picture,
                                const TMfBodMistopRec& Rec, bool Rasters, int32_t ClipLeft, bool NoXor) {
    TGDView* map = Broker.GDVA();
    if (!map || map->CTRIsPrinter || matlam)
        return false;
    matlam = true;
    spGDVA = map;
    VRotation = map->FRotation;
    VFlags = map->VFlag;
    Picture.SetPaper(Rec.XWidth, Rec.YHeight);
    Target.GetPrinterParameters();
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
    print->IsBlackAndWhite = Rec.IsBlackAndWhite;
    // The map view's own settings of its sources, so the sketch shows what the map shows.
    for (auto& p : print->GDSV)
        for (const auto& own : map->ParView()->GDSV)
            if (own->GDS == p->GDS) {
                p = TGdsVParam::CopyFrom(*own);
                break;
            }
    print->VFlag = VFlags;
    // Centred on the whole page, then clipped from ClipLeft on.
    const platform::TRect page{0, 0, Target.XMMToPixels(Rec.XWidth), Target.YMMToPixels(Rec.YHeight)};
    print->SetClipRect(page);
    print->ShowAt(FrameCentre(), VRotation, VScale);
    print->SetClipRect({ClipLeft, 0, page.Right, page.Bottom});
    print->ComputeReferLimits();
    print->PrnState = Rasters ? 3 : 2;
    Broker.NotPrintXor = NoXor;
    return Picture.Record([&](platform::TCanvas& canvas) {
        canvas.SetClipRect(platform::TRect{ClipLeft, 0, Picture.PageWidth(), Picture.PageHeight()});
        print->Print(&canvas);
    });
}

} // namespace tarvo
