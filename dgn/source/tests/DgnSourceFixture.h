// The DGN source tests' environment: the message bus, the library types, the drawing palette, the display
// core and the DGN source's hooks, a broker with its main window, headless views, and the source.
#pragma once

#include "dgn/source/DgnGds.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvo::test {

class DgnSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MessageBus().Reset();
        ResetDLibType();
        InitDrawingPalette();
        DGBrokerStartup();
        BindDgnSourceHooks();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<TTestMainWindow>(*broker);
    }
    void TearDown() override {
        views.clear();
        src.reset();
        controls.clear();
        main.reset();
        broker.reset();
        platform::MessageBus().Reset();
    }
    // A headless view of side x side pixels on the broker.
    TGDView& AddView(int32_t side) {
        controls.push_back(std::make_unique<TFakeControl>(true, side, side));
        views.push_back(std::make_unique<TGDView>(controls.back().get()));
        broker->AddGDV(views.back().get());
        platform::MessageBus().processPendingMessages();
        return *views.back();
    }

    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    std::vector<std::unique_ptr<TFakeControl>> controls;
    std::vector<std::unique_ptr<TGDView>> views;
    std::unique_ptr<TGdsDgn> src;
};

} // namespace tarvo::test
