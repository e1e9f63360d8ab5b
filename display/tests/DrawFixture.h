// The set-up shared by the tests that draw a source through one headless view into a recording
// canvas.
#pragma once

#include "DisplayFakes.h"
#include "display/DGBroker.h"
#include "display/DgCash.h"
#include "display/DgData.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/testsupport/CanvasRecording.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo::test {

// The global state a drawing test starts from.
inline void StartDrawing() {
    StartBroker();
    InitDrawingPalette();
}

// Leaves no cached figure, drawing global or queued message to the next test.
inline void StopDrawing() {
    ResetDrawCash();
    ResetGdsGlobals();
    platform::MessageBus().Reset();
}

// Ten pixels per metre with world and canvas axes alike in a clip of 400 x 300 pixels, so the work
// rectangle is (-0.2, -0.2)..(40.2, 30.2); the view draws into canvas.
inline void SetTenPixelsPerMetre(TFakeView& view, platform::TRecordingCanvas& canvas) {
    view.SetClipRect({0, 0, 400, 300});
    view.WorldToCan = {0, 10, 0, 0, 0, 10};
    view.WCan = &canvas;
}

// At 1:1000 on ten pixels per metre a millimetre of presentation is a pixel.
inline void SetMillimetrePixels(TFakeView& view) {
    view.PresentToCan = {0, 1000, 0, 0, 0, 1000};
    view.FQScale = 0.001;
}

// A source bound to a view of ten pixels per metre; a fixture changes the view in SetUpView, before
// the source binds to it.
template <class TSource> class TDrawTest : public ::testing::Test {
protected:
    using TPts = std::vector<platform::TPoint>;

    void SetUp() override {
        StartDrawing();
        SetTenPixelsPerMetre(view, canvas);
        SetUpView();
        src.SetView(&view);
    }
    void TearDown() override { StopDrawing(); }
    virtual void SetUpView() {}

    // A plain line of colour 3 in the given style.
    static TDispHdr Line(uint16_t style = 0) {
        TDispHdr h;
        h.PenC = 3;
        h.PenS = style;
        h.BruS = 1;
        return h;
    }
    // The polylines of the recorded line batches, from batch number from on.
    std::vector<TPts> Polylines(size_t from = 0) const {
        std::vector<TPts> out;
        const auto calls = canvas.Of(platform::TCanvasOp::PolyPolyline);
        for (size_t k = from; k < calls.size(); ++k) {
            size_t at = 0;
            for (int32_t n : calls[k]->Counts) {
                out.emplace_back(calls[k]->Points.begin() + long(at),
                                 calls[k]->Points.begin() + long(at) + n);
                at += size_t(n);
            }
        }
        return out;
    }
    // The points of all polylines in drawing order.
    TPts AllPoints() const {
        TPts all;
        for (const TPts& p : Polylines())
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    TFakeControl control;
    TFakeView view{&control};
    platform::TRecordingCanvas canvas;
    TSource src;
};

} // namespace tarvo::test
