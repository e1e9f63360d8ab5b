// The window filter of the cadastral window's queries, following the fence of the drawing.
#include "cadastre/window/EnHledAdo.h"

#include "display/DgElem.h"
#include "platform/Messages.h"

namespace tarvo {

void TKnWindowFilter::FenceSet(int64_t wParam, const TDRect* rect, TGdsComplexElem* global) {
    // With 0xFFFF the rectangle is ignored and the fence element passed in global is taken over
    // instead.
    if (wParam == 0xFFFF) {
        FenceChanged(global);
        return;
    }
    OknoTyp = rect ? 1 : 0;
    Fenc = nullptr;
    // Without a rectangle Lim keeps its old value, so OknoTyp decides whether it counts: 0 none, 1
    // rectangle, 2 fence.
    if (rect)
        Lim = *rect;
}

void TKnWindowFilter::FenceChanged(TGdsComplexElem* fence) {
    OknoTyp = fence ? 2 : 0;
    Fenc = fence;
    if (fence)
        Lim = fence->GetLimD();
}

bool TKnWindowFilter::FenceMessage(const platform::TMessage& m, TGdsComplexElem* global) {
    if (m.Msg == GDM_FENCESET) {
        FenceSet(m.WParam, FenceSetRect(m), global);
        return true;
    }
    if (m.Msg == GDM_FENCECHANGED) {
        // A payload of another type counts as no fence and sets OknoTyp to 0.
        const auto* p = std::any_cast<TGdsComplexElem*>(&m.LParam);
        FenceChanged(p ? *p : nullptr);
        return true;
    }
    return false;
}

} // namespace tarvo
