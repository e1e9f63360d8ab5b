#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include "display/DGBroker_View.h"
#include "foundation/DMemRec.h"
#include "store/DWorkObj.h"

#include <algorithm>

namespace tarvo::test {
namespace {

using platform::TCanvasOp;

TEST(WorkGdsRender, AppearanceColourByFeatureName) {
    struct Case {
        const char* name;
        int32_t v;
        uint8_t c; // 0: no rule, the standard colour
    };
    const Case cases[] = {
        {"+plot", 12, 0},      {"plot", 12, 171},      {"Zrušeno", 12, 12},    {"1.01", 12, 32},
        {"1.0", 13, 32},       // found inside the list text
        {"Oměrné 6 x", 12, 32}, {"zeď", 13, 171},      {"Uživ.tx. náčrt 3", 12, 12},
        {"plot", 11, 0},       {"Budova", 12, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarvaVzhledu(c.name, c.v), c.c) << c.name << " " << c.v;
}

class WorkGdsRenderTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        BindCashOutputs();
        G = Open(Path("R.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
        G->Repos()->SetDrawScale(1000);
        Views = std::make_unique<TTwoViews>(Broker);
        G->SetView(&Views->White);
        G->SetDrawParam(0);
        Can().Clear();
    }
    void TearDown() override {
        G.reset();
        Views.reset();
        UnbindCashOutputs();
        WorkGdsTest::TearDown();
    }
    platform::TRecordingCanvas& Can() { return Views->CanWhite; }
    // Draws el in mode m with its own header; the number of figures recorded (lines, and the outlines of
    // wide lines).
    size_t Draw(TElemObj& el, uint16_t m = 0) {
        G->Repos()->DhElem = el.DHdr();
        G->FixDhd = false;
        Can().Clear();
        G->DrawElement(&el, m);
        size_t n = 0;
        for (const TCanvasOp op : {TCanvasOp::PolyPolyline, TCanvasOp::PolyPolygon})
            for (const auto* c : Can().Of(op))
                n += c->Counts.size();
        return n;
    }
    static void Colour(TElemObj& el, uint8_t c) {
        TDispHdr h = el.DHdr();
        h.PenC = c;
        el.SetDHdr(h);
    }

    TElemBuilder B;
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TTwoViews> Views;
};

TEST_F(WorkGdsRenderTest, Visibility) {
    auto el = B.Line({{1, 1}, {20, 20}});
    Colour(*el, 5);
    ASSERT_EQ(Draw(*el), 1u);

    el->SetLvlEl(100);
    G->viditelnostPodleVrstev = true;
    EXPECT_EQ(Draw(*el), 0u) << "level 100 by the layer visibility";
    G->viditelnostPodleVrstev = false;
    EXPECT_EQ(Draw(*el), 1u);

    el->eh().EFlag = 0x1000;
    EXPECT_EQ(Draw(*el), 1u) << "cancelled in VFK: drawn in appearance 0";
    G->Vlvl()->QydVzhled = 1;
    EXPECT_EQ(Draw(*el), 0u);
    G->Vlvl()->QydVzhled = 0;
    el->eh().EFlag = 0;

    G->Vlvl()->NemalujBremena = true;
    for (const uint16_t topN : {7, 8, 14, 15}) {
        G->Repos()->FAFeat.TopN = topN;
        EXPECT_EQ(Draw(*el), topN >= 8 && topN <= 14 ? 0u : 1u) << "easements, TopN " << topN;
    }
    G->Repos()->FAFeat.TopN = 0;

    struct TFill : TReposFillAtr {
        uint8_t FillState(int32_t) override { return 0x80; }
    } fill;
    G->Repos()->FillAtrObj = &fill;
    EXPECT_EQ(Draw(*el), 0u) << "fill state 0x80";
    G->Repos()->FillAtrObj = nullptr;
}

TEST_F(WorkGdsRenderTest, The2014AppearanceOnlyInNormalDrawing) {
    auto el = B.Line({{1, 1}, {20, 20}});
    Colour(*el, 5);
    G->Repos()->Hdr0.GpVzhled2014 = 1;
    G->Vlvl()->QydVzhled = 2;
    for (const uint16_t m : {0, 1, 2, 3, 4}) {
        Draw(*el, m);
        EXPECT_EQ(G->FVzhled, m == 0 ? 12 : 2) << "mode " << m;
    }
    G->Repos()->Hdr0.GpVzhled2014 = 0;
    Draw(*el, 0);
    EXPECT_EQ(G->FVzhled, 2);
}

TEST_F(WorkGdsRenderTest, SegmentHeadersSplitTheLine) {
    auto el = B.Line({{1, 1}, {10, 1}, {10, 10}, {1, 10}});
    Colour(*el, 5);
    for (int32_t i = 0; i < 4; ++i)
        el->SetLineAtrG(i, (el->GetLineAtrG(i) & 0x00FFFFFF) | (2u << 24));
    const size_t one = Draw(*el);
    EXPECT_GT(one, 0u);
    el->SetLineAtrG(2, (el->GetLineAtrG(2) & 0x00FFFFFF) | (8u << 24));
    EXPECT_GT(Draw(*el), one) << "the width changes at vertex 2: a second line";

    // In mode 2 every segment has the width code 20.
    G->ActMode = 2;
    EXPECT_EQ(G->NastavDispVrcholu(*el, el->GetLineAtrG(2)).PenW, 20);
    G->ActMode = 0;
    EXPECT_EQ(G->NastavDispVrcholu(*el, el->GetLineAtrG(2)).PenW, G->MapPenW(8));
}

TEST_F(WorkGdsRenderTest, CircleOfFourVertices) {
    // Vertices 1 and 3 with code 3: the circle through vertices 0 to 2.
    auto el = B.Line({{10, 5}, {15, 10}, {10, 15}, {5, 10}}, {0, 3, 1, 3});
    Colour(*el, 5);
    ASSERT_EQ(Draw(*el), 1u);
    const auto lines = Can().Of(TCanvasOp::PolyPolyline);
    int32_t x1 = INT32_MAX, x2 = INT32_MIN, y1 = INT32_MAX, y2 = INT32_MIN;
    for (const auto& p : lines[0]->Points) {
        x1 = std::min(x1, p.X);
        x2 = std::max(x2, p.X);
        y1 = std::min(y1, p.Y);
        y2 = std::max(y2, p.Y);
    }
    EXPECT_GT(lines[0]->Points.size(), 6u) << "a curve";
    EXPECT_NEAR(x2 - x1, 100, 2) << "radius 5 m at ten pixels per metre";
    EXPECT_NEAR(y2 - y1, 100, 2);
}

} // namespace
} // namespace tarvo::test
