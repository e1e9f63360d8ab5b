// The work drawing's map symbols drawn with the shipped library on a bitmap view: the boundary mark of
// a line and a symbol element named by its code.
#include "GdsFontFixtures.h"
#include "display/DGBroker_View.h"
#include "formats/GdsResF_Lib.h"
#include "platform/Bitmap.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvo::test {
namespace {

class ShippedWorkDrawingTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        BindCashOutputs();
        InitDrawingPalette();
        SetGdsFontLib(std::make_unique<TGdsFontLib>(TARVO_GDSFONT, GdsSigFn));
        G = Open(Path("Z.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
        G->Repos()->SetDrawScale(1000);
        image.SetSize(400, 300);
        view.SetClipRect({0, 0, 400, 300});
        view.WorldToCan = {0, 10, 0, 0, 0, 10}; // ten pixels a metre
        SetMillimetrePixels(view);
        view.TextPixelKoef = 72.0 / 25.4; // a pixel a millimetre of paper
        view.WCan = &image.Canvas();
        Broker.AddGDV(&view);
        G->SetView(&view);
        G->SetDrawParam(0);
    }
    void TearDown() override {
        G.reset();
        SetGdsFontLib(nullptr);
        UnbindCashOutputs();
        WorkGdsTest::TearDown();
    }
    // The pixels inked by draw on a white bitmap.
    std::set<std::pair<int, int>> InkOf(const std::function<void()>& draw) {
        image.FillRect({0, 0, 400, 300}, platform::clWhite);
        draw();
        G->FlushCash();
        return InkedPixels(image);
    }
    // Some ink, all of it within r pixels of (x, y).
    static void ExpectInkNear(const std::set<std::pair<int, int>>& ink, int x, int y, int r) {
        int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
        for (const auto& [px, py] : ink)
            x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        EXPECT_GT(ink.size(), 10u);
        EXPECT_TRUE(x0 >= x - r && x1 <= x + r && y0 >= y - r && y1 <= y + r)
            << "ink in x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
    }

    TFakeControl control{true, 400, 300};
    TFakeView view{&control};
    platform::TBitmap image;
    TElemBuilder B;
    std::unique_ptr<TGdsPoly> G;
};

TEST_F(ShippedWorkDrawingTest, ABoundaryMarkInksTheMiddleOfItsSegment) {
    ASSERT_GT(WorkGdsCtx().Zn201, 0) << "2.01 found at the opening";
    TFeatureRec& f = G->Repos()->FAFeat;
    f.TopN = 1;
    f.MskT.M = 1; // marked by 2.01
    G->Repos()->DhElem.PenC = 3;
    const auto ink = InkOf([&] {
        G->ZnackaHraniceUsek({10, 15}, {30, 15}, 2);
        G->VyprazdniZnacky();
    });
    ExpectInkNear(ink, 200, 150, 40);
}

TEST_F(ShippedWorkDrawingTest, ASymbolElementOfCode101Inks) {
    ASSERT_EQ(JmenoZnackyDleKodu(WorkGdsCtx().FnZnan, 101, 0, 15).Name, "1.01");
    TBuf rec = SymbolRecord113();
    PutU8(rec, 32, 3);           // colour
    constexpr size_t body = 40;  // after the element head
    PutI32(rec, body + 0, 2000); // at (20 m, 15 m)
    PutI32(rec, body + 4, 1500);
    PutU16(rec, body + 8, 50);   // 1 mm high
    PutU16(rec, body + 18, 101); // the symbol's code
    auto el = std::make_unique<TElemObj>(&B.Repos, Full(113));
    el->LoadFromPel(rec);
    el->ComputeLimits();
    G->Repos()->DhElem = el->DHdr();
    const auto ink = InkOf([&] {
        G->DrawElement(el.get(), 0);
        G->KresliOdlozeneZnacky(); // kept for after the pass: it has a clearance
    });
    ExpectInkNear(ink, 200, 150, 50);
}

} // namespace
} // namespace tarvo::test
