// A broker with one map view of 200 x 100 pixels at one metre a pixel in a fresh folder, for the tests
// of the raster layers: canvas x = 100 - Y, canvas y = 50 + X.
#pragma once

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DContexts.h"
#include "foundation/DLibType.h"
#include "platform/Bitmap.h"
#include "platform/Messages.h"
#include "raster/tests/RasterTestDir.h"

#include <memory>
#include <vector>

namespace tarvo::test {

class TMapViewTest : public TRasterDirTest {
protected:
    void SetUp() override {
        TRasterDirTest::SetUp();
        platform::MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<TTestMainWindow>(*broker);
        control = std::make_unique<TFakeControl>(true, 200, 100);
        view = std::make_unique<TGDView>(control.get());
        broker->AddGDV(view.get());
        view->WorldToCan = {100, 0, -1, 50, 1, 0};
        view->ComputeReferLimits();
        platform::MessageBus().processPendingMessages();
    }
    void TearDown() override {
        view.reset();
        layers.clear();
        main.reset();
        broker.reset();
        ResetProgramState();
        TRasterDirTest::TearDown();
    }
    platform::TColor At(int32_t x, int32_t y) { return view->CBMP()->Pixel(x, y) & 0xFFFFFF; }

    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    std::unique_ptr<TFakeControl> control;
    std::unique_ptr<TGDView> view;
    std::vector<std::unique_ptr<TGDSource>> layers;
};

} // namespace tarvo::test
