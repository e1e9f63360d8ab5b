/*
 * Selects the parcels named in a partner's block and fits the view around them. CopyDataIn starts
 * the attempt, and Timer1Timer repeats it by timer while no drawing is open. Only the block's
 * address is kept, so it must outlive the waiting.
 */
#include "shell/PartnerParcels.h"

#include "shell/PartnerChannel.h"

#include <cmath>
#include <cstring>

namespace tarvo {

namespace {
constexpr uint32_t RetryMs = 500;
constexpr int32_t MaxRetries = 20;
constexpr double MinRadius = 30;
} // namespace

void TPartnerParcels::CopyDataIn(const TFCopyData& block) {
    FBlock = &block;
    FTag = 0;
    Timer1Timer();
}

void TPartnerParcels::Timer1Timer() {
    if (FPorts.StopTimer)
        FPorts.StopTimer();
    const std::vector<TGDSource*> drawings = FPorts.Drawings ? FPorts.Drawings() : std::vector<TGDSource*>();
    if (drawings.empty()) {
        if (FTag <= MaxRetries) {
            ++FTag;
            if (FPorts.StartTimer)
                FPorts.StartTimer(RetryMs);
        } else {
            FTag = 0;
        }
        return;
    }
    if (!FBlock || FBlock->LastCopy.dwData != CopyDataParcels)
        return;
    TQyoObjSelList* sel = FPorts.Selection ? FPorts.Selection() : nullptr;
    if (!sel)
        return;
    sel->NullElement();
    TDRect box;
    InitDRectEmpty(box);
    // The division drops an incomplete record at the end.
    const uint32_t n = FBlock->LastCopy.cbData / sizeof(TParcIdentRecN);
    for (uint32_t i = 0; i < n; ++i) {
        TParcIdentRecN rec;
        std::memcpy(&rec, FBlock->Memory() + size_t(i) * sizeof rec, sizeof rec);
        for (TGDSource* g : drawings) {
            TDRect ext;
            // The first drawing that finds the parcel wins, and the rest are not asked.
            if (g && FPorts.SelParcIdent && FPorts.SelParcIdent(*g, rec, *sel, ext)) {
                DRectUnion(ext, box);
                break;
            }
        }
    }
    if (sel->PocElement() < 1)
        return;
    double radius = 0.7 * std::hypot(box.X2 - box.X1, box.Y2 - box.Y1);
    // A box of 300 by 400 gives 350, one of 3 by 4 gives 3.5 and is raised to 30. The negated test
    // also catches a NaN.
    if (!(radius >= MinRadius))
        radius = MinRadius;
    if (FPorts.FitPunkt)
        FPorts.FitPunkt({(box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2}, radius);
}

} // namespace tarvo
