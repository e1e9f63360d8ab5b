// A DGN V7 file opened as a map layer and drawn whole into a headless view: the file model's reading,
// the element decoders and the drawing of every element, cells and shared cells included.
#include "fuzz/FuzzTarget.h"

#include "dgn/source/DgnGds.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/TestShell.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarvo::fuzz {
namespace {

using namespace tarvo::test;

void DrawDgn(const uint8_t* data, size_t size) {
    const std::string name = WriteFuzzFile("fuzz.dgn", data, size);
    platform::MessageBus().Reset();
    InitDrawingPalette();
    DGBrokerStartup();
    BindDgnSourceHooks();
    auto broker = std::make_unique<TGDBroker>();
    auto main = std::make_unique<TTestMainWindow>(*broker);
    auto control = std::make_unique<TFakeControl>(true, 256, 256);
    auto view = std::make_unique<TGDView>(control.get());
    broker->AddGDV(view.get());
    platform::MessageBus().processPendingMessages();
    std::unique_ptr<TGdsDgn> src = TGdsDgn::CreateObj(broker.get(), name, 64, 0);
    // The drawing's extents fitted into the view, when they are a rectangle at all.
    const TDRect e = src->GetExtents();
    const double w = std::max(e.X2 - e.X1, e.Y2 - e.Y1);
    if (std::isfinite(w) && w > 0) {
        const double s = 240 / w;
        const TDPoint c = DRectCenter(e);
        view->WorldToCan = {128 + s * c.Y, 0, -s, 128 - s * c.X, s, 0};
        view->ComputeReferLimits();
    }
    view->Invalidate();
    // Torn down as the program closes a window: the view, the layer, then the rest.
    view.reset();
    src.reset();
    control.reset();
    main.reset();
    broker.reset();
    platform::MessageBus().Reset();
}

std::vector<std::string> DgnDrawSeeds() {
    return {}; // the outside DGN files seed this target (scripts/fuzz.sh)
}

TARVO_FUZZ_TARGET("DgnDraw", DrawDgn, DgnDrawSeeds);

} // namespace
} // namespace tarvo::fuzz
