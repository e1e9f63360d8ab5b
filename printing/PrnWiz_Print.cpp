#include "printing/PrnWiz_.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Canvas.h"
#include "platform/Format.h"
#include "platform/qtprint/PictureDevice.h"

namespace tarvo {

void TPrnWizObj::DrawMF(TLogPg* page, uint16_t printState) {
    TGDBroker* broker = spGDVA ? spGDVA->BRO() : nullptr;
    if (!page || !page->MF || !broker || !GDPrinter)
        return;
    const THourGlass wait;
    TGDExport& target = *GDPrinter;
    const TPrintViewScope scope(*broker, target, spGDVA);
    TGDView& view = scope.View();
    struct TPrintView {
        TGDView*& Kept;
        ~TPrintView() { Kept = nullptr; }
    } kept{PrintGDVA};
    PrintGDVA = &view;
    view.IsBlackAndWhite = IsBlackAndWhite;
    view.ClearAllGDS();
    page->SetMFIsFill(false);
    if (page->VParams.empty())
        return;
    view.VFlag = page->VFlags;
    view.SetScale(page->VScale);
    view.ForceScale = true;
    view.SetRotation(page->VRotation);
    const double mm = page->YHeight - (page->IsHeading() ? page->HeadingHeight : 0) -
                      (page->IsFooting() ? page->FootingHeight : 0);
    const int32_t w = target.XMMToPixels(page->XWidth), h = target.YMMToPixels(mm);
    view.SetClipRect({0, 0, w, h});
    // The window's centre in the middle of the clip.
    const TDPoint centre = TransformDP(view.WorldToCan, {page->SubView.A10, page->SubView.A20});
    view.WorldToCan.A10 += target.XMMToPixels(page->XWidth / 2) - centre.X;
    view.WorldToCan.A20 += target.YMMToPixels(mm / 2) - centre.Y;
    view.ComputeReferLimits();
    for (const auto& p : page->VParams)
        view.AddGDS(TGdsVParam::CopyFrom(*p));
    platform::TPictureDevice& mf = *page->MF;
    mf.SetPaper(page->XWidth, mm);
    view.PrnState = printState;
    const bool recorded = mf.Record([&](platform::TCanvas& canvas) {
        canvas.SetClipRect(platform::TRect{0, 0, w + 1, h + 1});
        view.Print(&canvas);
    });
    if (recorded && !mf.Empty() && mf.PageWidth() > 0 && mf.PageHeight() > 0) {
        page->SetMFIsFill(true);
        return;
    }
    const int32_t bytes = target.BitsPerPix > 7 ? target.BitsPerPix / 8 : 1;
    if (OwnForm)
        OwnForm->PrnMessage(platform::Format("Velikost stripu: %0.3f MByte", {double(w) * h * bytes / 1048576.0}));
}

} // namespace tarvo
