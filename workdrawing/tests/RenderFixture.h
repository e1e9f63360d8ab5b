// Test support of the work drawing's rendering: the drawing cache's batch outputs onto the view's
// canvas, as the display core's start-up binds them (the broker of WorkGdsTest already exists, so
// the whole start-up cannot run again), and a clean cache afterwards.
#pragma once

#include "display/DgCash.h"
#include "display/DgContext.h"
#include "display/tests/FakeFontLib.h"
#include "platform/testsupport/CanvasRecording.h"
#include "platform/Canvas.h"

#include <string>
#include <vector>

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

// The font library's texts with their justification codes ("text@code"); with a canvas, each text's
// place among the canvas's calls as well (Before: the calls recorded before it).
class TTextLog : public TFakeFontLib {
public:
    void GdsTextMP(TGDSource* gds, const TGdsTxParam& t, const TDPoint& P, const std::string& Tx,
                   double Rot) override {
        TFakeFontLib::GdsTextMP(gds, t, P, Tx, Rot);
        Texts.push_back(Tx + "@" + std::to_string(t.fc));
        if (Can)
            Before.push_back(Can->Calls.size());
    }
    std::vector<std::string> Texts;
    std::vector<size_t> Before;
    const platform::TRecordingCanvas* Can = nullptr;
};

} // namespace tarvo::test
