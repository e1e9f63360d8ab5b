#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "store/DWorkObj.h"

namespace tarvo::test {
namespace {

using platform::TCanvasOp;

class WorkGdsRedrawTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        BindCashOutputs();
        G = Open(Path("D.QYD"), otNew, Catalogue({Feature(1, 2, "Hranice")}));
        G->Repos()->SetDrawScale(1000);
        Views = std::make_unique<TTwoViews>(Broker);
        G->SetView(&Views->White);
    }
    void TearDown() override {
        G.reset();
        Views.reset();
        UnbindCashOutputs();
        WorkGdsTest::TearDown();
    }
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t eflag = 0) {
        TAbstractRepos& r = *G->Repos();
        TElemObj el(&r, Full(115));
        el.LoadFromPel(Line115({{0, 0, 0, 0}}));
        el.SetnVertex(0);
        for (const TDPoint& p : pts)
            el.AddDPoint(p, 1);
        TDispHdr h = el.DHdr();
        h.PenC = 5;
        el.SetDHdr(h);
        el.eh().EFlag = eflag;
        el.SetLvlEl(10);
        el.ComputeLimits();
        return r.AddObj(el);
    }
    // The pass as the view's loop starts it; the polylines recorded.
    size_t Pass() {
        Views->CanWhite.Clear();
        EXPECT_EQ(G->GetFirstElemPrim(), nullptr);
        size_t n = 0;
        for (const auto* c : Views->CanWhite.Of(TCanvasOp::PolyPolyline))
            n += c->Counts.size();
        return n;
    }

    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TTwoViews> Views;
};

TEST_F(WorkGdsRedrawTest, ThePassDrawsTheStoreAndLeavesItsSwitchesClear) {
    AddLine({{1, 1}, {20, 1}});
    AddLine({{1, 5}, {20, 5}}, 0x8000);
    AddLine({{1, 9}, {20, 9}});
    EXPECT_EQ(Pass(), 2u) << "an element excluded from drawing is never drawn";
    EXPECT_FALSE(G->PltFill);
    EXPECT_FALSE(G->FixDhd);
    EXPECT_FALSE(G->AddTree);
    EXPECT_EQ(Disp().GdsDrawGlob.FillStyle, 0x8000);
    EXPECT_EQ(G->GetNextElemPrim(), nullptr);

    G->Repos()->BeginUpdate();
    EXPECT_EQ(Pass(), 0u) << "nothing while the store changes in a batch";
    G->Repos()->EndUpdate();

    // Without a level record of the view.
    G->CurrentParam = nullptr;
    G->SetDrawParam(0);
    Views->CanWhite.Clear();
    G->Prekresli(0);
    EXPECT_TRUE(Views->CanWhite.Calls.empty());
}

} // namespace
} // namespace tarvo::test
