// The saved state of a view (the workspace file's record of rotation, scale, centre and transformation)
// taken back by a headless view over a layer, redrawn, panned and zoomed, taken back from the history, fitted and saved again.
#include "fuzz/FuzzTarget.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Save.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace tarvo::fuzz {
namespace {

using namespace tarvo::test;

void RestoreView(const uint8_t* data, size_t size) {
    TViewSaveRecEx r;
    std::memcpy(&r, data, std::min(size, sizeof r));
    platform::MessageBus().Reset();
    InitDrawingPalette();
    DGBrokerStartup();
    auto broker = std::make_unique<TGDBroker>();
    auto main = std::make_unique<TTestMainWindow>(*broker);
    auto control = std::make_unique<TFakeControl>(true, 256, 256);
    auto view = std::make_unique<TGDView>(control.get());
    broker->AddGDV(view.get());
    auto layer = std::make_unique<TFakeSource>();
    layer->Extent = {-740000, -1050000, -739000, -1049000};
    broker->AddGDS(layer.get());
    platform::MessageBus().processPendingMessages();
    view->RestoreFromSaveEx(r);
    platform::MessageBus().processPendingMessages();
    ViewSaveRec(*view);
    view->PanZoom(10, -20, 2);
    view->RestoreOldView();
    view->FITALL();
    ViewSaveRec(*view);
    view.reset();
    layer.reset();
    control.reset();
    main.reset();
    broker.reset();
    platform::MessageBus().Reset();
}

std::vector<std::string> ViewStateSeeds() {
    TViewSaveRecEx r;
    r.FRotation = 0.25;
    r.FQScale = 0.002;
    r.PresentPoint = {-739500, -1049500};
    r.WorldToCan = {100, 0, -0.25, 50, 0.25, 0};
    r.VFlag = 0x00FF;
    r.IsBlackAndWhite = 1;
    r.CerneOkno = 1;
    std::string seed(sizeof r, '\0');
    std::memcpy(seed.data(), &r, sizeof r);
    return {seed};
}

TARVO_FUZZ_TARGET("ViewState", RestoreView, ViewStateSeeds);

} // namespace
} // namespace tarvo::fuzz
