// Test support of the work drawing's rendering: the drawing cache's batch outputs onto the view's
// canvas, as the display core's start-up binds them (the broker of WorkGdsTest already exists, so
// the whole start-up cannot run again), and a clean cache afterwards.
#pragma once

#include "display/DgCash.h"
#include "display/DgContext.h"
#include "platform/Canvas.h"

namespace tarvo::test {

inline void BindCashOutputs() {
    TDisplayContext& d = Disp();
    d.CashPolyPolyline = [](platform::TCanvas& Can, const platform::TPoint* Points, const int32_t* Counts,
                            int32_t NCounts) { return Can.PolyPolyline(Points, Counts, NCounts); };
    d.CashPolyPolygon = [](platform::TCanvas& Can, const platform::TPoint* Points, const int32_t* Counts,
                           int32_t NCounts) { return Can.PolyPolygon(Points, Counts, NCounts); };
}

inline void UnbindCashOutputs() {
    ResetDrawCash();
    ResetGdsGlobals();
    Disp().CashPolyPolyline = nullptr;
    Disp().CashPolyPolygon = nullptr;
}

} // namespace tarvo::test
