// A work drawing opened read-only in the work-drawing tests' environment (the program's folders, a broker
// with a main window, the fake ports), with a view onto an image at the drawing scale 1:1000.
#pragma once

#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include <memory>
#include <string>

namespace tarvo::bench {

class TDrawingImage : public test::WorkGdsTest {
public:
    TDrawingImage(const std::string& drawing, int32_t width, int32_t height) : Control{true, width, height} {
        InitDrawingPalette();
        SetUp();
        test::BindCashOutputs();
        G = Open(drawing, otReadOnly);
        Broker.AddGDV(&View);
        Image.SetSize(width, height);
        View.SetClipRect({0, 0, width, height});
        View.PresentToCan = {0, 1000, 0, 0, 0, 1000};
        View.FQScale = 0.001;
        View.WCan = &Image.Canvas();
        if (G)
            G->Repos()->SetDrawScale(1000);
    }
    ~TDrawingImage() override {
        G.reset();
        test::UnbindCashOutputs();
        TearDown();
    }
    void TestBody() override {}

    test::TFakeControl Control;
    test::TFakeView View{&Control};
    platform::TBitmap Image;
    std::unique_ptr<TGdsPoly> G;
};

} // namespace tarvo::bench
