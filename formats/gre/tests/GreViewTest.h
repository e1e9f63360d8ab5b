// The view the layer tests draw in: a 400 x 400 fake view at 10 pixels a metre and 1:1000 on its own
// broker, its canvas recorded, and the shared display state the layers leave behind reset afterwards.
#pragma once

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData.h"
#include "display/DgLvlColor.h"
#include "display/GdsResFont.h"
#include "display/tests/DisplayFakes.h"
#include "formats/shx/Dshx.h"
#include "platform/Messages.h"
#include "platform/testsupport/CanvasRecording.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvo::test {

class TGreViewTest : public ::testing::Test {
protected:
    void StartView() {
        broker = std::make_unique<TGDBroker>();
        view = std::make_unique<TFakeView>(&control);
        broker->AddGDV(view.get());
        view->SetClipRect({0, 0, 400, 400});
        view->WorldToCan = {0, 10, 0, 0, 0, 10};
        view->FQScale = 0.001;
        view->ComputeReferLimits();
        view->WCan = &canvas;
    }
    // After the layer is gone.
    void StopView() {
        view.reset();
        broker.reset();
        ShxZnxCtx().Reset();
        SetGdsFontLib(nullptr);
        ResetDrawCash();
        ResetGdsGlobals();
        ResetLvlColorGlob();
        platform::MessageBus().Reset();
    }

    TFakeControl control{true, 400, 400};
    platform::TRecordingCanvas canvas;
    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TFakeView> view;
};

} // namespace tarvo::test
