#include "workdrawing/tests/QydBuilder.h"

#include "display/PixHled_Lists.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hrana.h"
#include "workdrawing/DWorkGds_PlHled.h"

#include <cstdint>
#include <limits>

namespace tarvo::test {
namespace {

// A new drawing with a 3 x 3 block of 10 m square parcels (four horizontal and four vertical lines
// over 0..30).
class WorkGdsTopoTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("T.QYD", {Feature(1, 2, "Hranice")});
    }
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t eflag = 0, uint8_t lvl = 10) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts);
        el.eh().EFlag = eflag;
        el.SetLvlEl(lvl);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    void Block() {
        for (double v : {0.0, 10.0, 20.0, 30.0}) {
            AddLine({{0, v}, {30, v}});
            AddLine({{v, 0}, {v, 30}});
        }
    }
    // The ray's crossings beyond x, in order.
    std::vector<double> Beyond(double x) {
        std::vector<double> xs;
        TPrusRovOsXObj& pr = *G->RaH->prus0;
        TObjSelect o;
        for (int32_t i = 0; i < pr.Count(); ++i) {
            pr.ReadRec(&o, i);
            const double px = o.Data.P[0].X; // the record is packed
            if (px > x)
                xs.push_back(px);
        }
        return xs;
    }
    // The index built by the tree (false) or the raster (true); its element count.
    int32_t Build(bool raster) {
        int32_t n = -1;
        uint32_t t = 0;
        if (raster)
            G->TestPixHled(n, t, false);
        else
            G->TestTrHled(n, t, false);
        return n;
    }
};

TEST_F(WorkGdsTopoTest, BothIndexesTakeTheLiveLinesAndCrossTheRayToTheRight) {
    Block();
    AddLine({{5, 5}, {6, 6}}, 0x8000); // excluded from drawing
    AddLine({{5, 6}, {6, 7}}, 0x0008); // unexecuted geometric plan
    AddLine({{5, 7}, {6, 8}}, 0x0020); // orientation map
    for (bool raster : {false, true}) {
        SCOPED_TRACE(raster ? "raster" : "tree");
        EXPECT_EQ(Build(raster), 8);
        ASSERT_NE(G->RaH, nullptr);
        EXPECT_TRUE(G->RaH->HlStat & hs_Filled);
        EXPECT_TRUE(G->RaH->PointInExtrems({15, 15}));
        EXPECT_FALSE(G->RaH->BlizObjPixStart({-1000, 15})) << "outside the extent";
        ASSERT_TRUE(G->RaH->BlizObjPixStart({15, 15}));
        EXPECT_EQ(Beyond(15), (std::vector<double>{20, 30})) << "the crossings right of the point";
        G->RaH->BlizObjPix({10, 10}, 1.0);
        EXPECT_EQ(G->RaH->prus1->Count(), 0) << "no line ends at an inner crossing";
        G->RaH->BlizObjPix({30, 0}, 1.0);
        EXPECT_EQ(G->RaH->prus1->Count(), 2) << "the two lines ending at the corner";
    }
}

TEST_F(WorkGdsTopoTest, TheRasterLeavesOutLinesCancelledInVfk) {
    Block();
    AddLine({{5, 5}, {25, 25}}, EFlagVfkZrus);
    EXPECT_EQ(Build(false), 9) << "the tree indexes every live line";
    EXPECT_EQ(Build(true), 8);
}

TEST_F(WorkGdsTopoTest, DeleteElem1DeletesOnlyTheGivenLevelsAndTypes) {
    AddLine({{0, 0}, {1, 1}}, 0, 10);
    AddLine({{0, 1}, {1, 2}}, 0, 10);
    AddLine({{0, 2}, {1, 3}}, 0, 20);
    TElem_Set types;
    types.set().reset(0);
    TLvl_Set lvls;
    lvls.set(10);
    EXPECT_EQ(G->DeleteElem1(lvls, types), 2);
    EXPECT_EQ(G->DeleteElem1(lvls, types), 0);
    TElem_Set noLines;
    noLines.set().reset(0).reset(115);
    lvls.set();
    EXPECT_EQ(G->DeleteElem1(lvls, noLines), 0) << "a type outside the set stays";
    EXPECT_EQ(G->DeleteElem1(lvls, types), 1) << "the line of level 20 was kept";
}

TEST_F(WorkGdsTopoTest, SelectionOrderIsBySignedObjectNumber) {
    struct Case {
        int64_t a, b;
        int32_t want;
    };
    const Case cases[] = {{-1, 5, -1},
                          {5, -1, 1},
                          {7, 7, 0},
                          {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), -1},
                          {int64_t{1} << 40, 1, 1}};
    for (const Case& c : cases) {
        TObjSelect a, b;
        a.Data.IDO4 = c.a;
        b.Data.IDO4 = c.b;
        EXPECT_EQ(G->CompSelObj(a, b), c.want) << c.a << " vs " << c.b;
    }
}

TEST_F(WorkGdsTopoTest, TemporaryElementsAreAddedOnceAndFreedOnlyFromTheList) {
    G->PomObj.clear();
    auto* a = new TElemObj(&R(), Full(115));
    auto* b = new TElemObj(&R(), Full(115));
    EXPECT_EQ(G->AddPomObj(a), 0);
    EXPECT_EQ(G->AddPomObj(b), 1);
    EXPECT_EQ(G->AddPomObj(a), 0) << "already in the list";
    EXPECT_EQ(G->PomObj.size(), 2u);
    EXPECT_EQ(G->DelPomObj(a), nullptr);
    EXPECT_EQ(G->PomObj.size(), 1u);
    TElemObj outside(&R(), Full(115));
    EXPECT_EQ(G->DelPomObj(&outside), &outside) << "not in the list: returned untouched";
    EXPECT_EQ(G->PomObj.size(), 1u);
}

TEST_F(WorkGdsTopoTest, TheFanAtANodeLeavesItSortedByDirection) {
    AddLine({{10, 10}, {20, 10}});  // east, leaves the node
    AddLine({{10, 20}, {10, 10}});  // north, arrives at the node
    AddLine({{0, 10}, {10, 10}});   // west, arrives
    AddLine({{30, 30}, {40, 40}});  // elsewhere
    THranaTopA fan;
    EXPECT_EQ(G->GetPixUzel({10, 10}, fan), 0) << "no index yet";
    for (bool raster : {false, true}) {
        SCOPED_TRACE(raster ? "raster" : "tree");
        Build(raster);
        ASSERT_EQ(G->GetPixUzel({10, 10}, fan), 3);
        for (const THranaTop& h : fan) {
            const TDPoint start = h.Dsc.P1.xy;
            EXPECT_LT(DistDP(start, {10, 10}), 1e-9) << "every edge starts at the node";
        }
        for (size_t i = 1; i < fan.size(); ++i) {
            const double prev = fan[i - 1].Dsc.P1.sme, cur = fan[i].Dsc.P1.sme; // packed records
            EXPECT_GE(prev, cur) << "descending directions";
        }
        EXPECT_EQ(G->GetPixUzel({25, 25}, fan), 0) << "no end near the point";
    }
}

} // namespace
} // namespace tarvo::test
