#include "display/DGBroker_View.h"

#include <algorithm>

namespace tarvo {

TGDView::~TGDView() {
    if (!FBRO)
        return;
    std::erase(FBRO->GDV, this);
    if (FBRO->GDVA() == this)
        FBRO->SetGDVA(nullptr);
    if (FBRO->GDV.empty()) {
        FBRO->CanAcceptEvent = 0;
        FBRO->ClearRedrawBlocked();
    }
}

} // namespace tarvo
