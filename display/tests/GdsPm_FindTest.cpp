/*
 * Checks which elements and grid nodes a drawing source offers near a point, in what order, and
 * what state a search leaves behind. The tests add elements to a TGDSpom made on a fresh broker,
 * search, then read the hits from its BlObj and the settings from the global HledGlob. Both
 * outlast the call, so the checks describe the latest search only. The grid test first binds a
 * view to the source, and the boxed-text test swaps the global font library as it goes.
 */
#include "display/GdsPm.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/GdsResFont.h"
#include "display/tests/DisplayFakes.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/DLibType.h"
#include "foundation/DMath.h"
#include "platform/Exception.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using namespace platform;

void ExpectPoint(const TDPoint& p, const TDPoint& q, const std::string& what) {
    EXPECT_NEAR(p.X, q.X, 1e-9) << what;
    EXPECT_NEAR(p.Y, q.Y, 1e-9) << what;
}

// A font library whose text frames fail.
class TFailingFontLib : public test::TFakeFontLib {
public:
    TRectRam GdsTextRamMP(TGDSource*, const TGdsTxParam&, const TDPoint&, const std::string&,
                          double) override {
        // Leaves through FindNearInElem in the middle of a boxed-text search, which lets the test
        // see whether the distance is put back.
        throw Exception("no frame");
    }
};

class SpomFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        ResetRoundState();
        ResetHledGlob();
        broker = std::make_unique<TGDBroker>();
        spom = CreateDS<TGDSpom>(broker.get(), "Pom Edit");
    }
    // The font library is global and would otherwise reach the next test. The source goes before
    // the view and the broker because it was given raw pointers to both.
    void TearDown() override {
        SetGdsFontLib(nullptr);
        spom.reset();
        view.reset();
        broker.reset();
        ResetHledGlob();
        MessageBus().Reset();
    }
    // A view on the world from (0, 0), one metre a pixel, to which the source is bound.
    void BindView() {
        view = std::make_unique<TGDView>(&control);
        broker->AddGDV(view.get());
        view->WorldToCan = T2DTransf{};
        spom->SetView(view.get());
    }
    // Refers to the first entry, the nearest one, so it means something only after a search that
    // found a hit.
    const TBlizObj& Best() const { return spom->BlObj->BlizkeObj[0]; }
    const THledRec& BestHit() const { return spom->BlObj->HledBliz[0]; }

    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TGDSpom> spom;
    test::TFakeControl control{true, 100, 100};
    std::unique_ptr<TGDView> view;
};

TEST_F(SpomFindTest, EachKindSnapsByItsOwnRule) {
    const TDPoint poly[3] = {{0, 0}, {10, 0}, {10, 10}};
    const TDispHdr h{3, 0, 0, 0, 1, 1};
    struct Case {
        const char* what;
        TGDSpomEl* el;
        uint16_t kind;
        TDPoint P;
        int32_t count;
        TDPoint offered;
        int32_t vertex;
    };
    // The list is evaluated in order, so all the elements exist before the first search, and many
    // overlap. A count of 1 therefore also shows that the search kept to the element it was given.
    // With radii 0.19 and 0.28, the point at 0.3 is within 0.5 of both circles, yet only the
    // larger is offered. The symbol row counts its points from one: (10, 0) is poly[1] and is
    // reported as 2. The rows expecting 0 search at or on the shape, so distance is not what rules
    // them out.
    const Case cases[] = {
        {"line", spom->AddLine({0, 0}, {10, 0}, 3, 0, 0), HledPata, {7, 0.2}, 1, {7, 0}, 1},
        {"circle", spom->AddCircle({0, 0}, 5, 3, 0, 0), HledPata, {5.2, 0}, 1, {5, 0}, 0},
        {"circle through three points, all of it",
         spom->AddCirc3B({-5, 0}, {0, 5}, {5, 0}, 3, 0, 0),
         HledPata,
         {0, -5.2},
         1,
         {0, -5},
         0},
        {"two circles: the larger",
         spom->AddCircle2({0, 0}, 0.19, 0.28, 14, 0, 0),
         HledPata,
         {0.3, 0},
         1,
         {0.28, 0},
         0},
        {"rectangle", spom->AddRect({0, 0}, {10, 4}, h), HledPata, {3, 4.2}, 1, {3, 4}, 1},
        {"polyline", spom->AddPolyL(3, poly, 3, 0, 0), HledPata, {10.2, 7}, 1, {10, 7}, 1},
        {"polygon", spom->AddPolyG(3, poly, 3, 0, 0, 4, 0), HledPata, {5, -0.2}, 1, {5, 0}, 0},
        {"symbol row: the point's number",
         spom->AddPolyB(3, poly, 1, 2, 0, 3, 0, 4, 0),
         HledVrchol,
         {10.1, 0.1},
         1,
         {10, 0},
         2},
        {"text: its anchor", spom->AddText({3, 3}, "abc", h), HledPata, {3.1, 3}, 1, {3, 3}, 0},
        {"ellipse", spom->AddEllipseA({0, 0}, {10, 4}, h), HledPata, {0, 2}, 0, {}, 0},
        {"arc", spom->AddArc3B({-5, 0}, {0, 5}, {5, 0}, 3, 0, 0), HledPata, {0, 5}, 0, {}, 0},
        {"symbol", spom->AddPunkt({1, 1}, 4, 3, 0, 3, 0, 3, 0), HledPata, {1, 1}, 0, {}, 0},
        {"construction line",
         spom->AddStraightL({0, 0}, {10, 0}, 3, 0, 0, 0, 0, 0, 1, 1, 3, 3),
         HledPata,
         {5, 0},
         0,
         {},
         0},
        {"rectangle by two points", spom->AddRectA({0, 0}, {10, 4}, h), HledPata, {5, 0}, 0, {}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spom->FindNearInElem(c.P, c.kind, 0.5, c.el), c.count) << c.what;
        if (c.count == 0)
            continue;
        EXPECT_EQ(uint32_t{Best().o.Source}, spom->GdsHandle()) << c.what;
        EXPECT_EQ(int64_t{Best().o.Data.IDO4}, spom->IndexOfEl(c.el)) << c.what;
        EXPECT_EQ(Best().o.Data.iVert(), c.vertex) << c.what;
        ExpectPoint(Best().o.Data.P[0], c.offered, c.what);
    }
}

TEST_F(SpomFindTest, SearchesOverTheListAndOverOneElement) {
    spom->AddLine({0, 1}, {10, 1}, 3, 0, 0);
    TGDSpomEl* nearer = spom->AddLine({0, 0}, {10, 0}, 3, 0, 0);
    // The element is listed here beforehand, yet the search still finds it and leaves the list
    // empty.
    spom->ElFind = {nearer};
    EXPECT_EQ(spom->FindNearest({5, 0.3}, HledPata, 1.5, {}), 0);
    EXPECT_TRUE(spom->ElFind.empty());
    // The hits are counted here, not in the return value, which was 0. The lines lie 0.3 and 0.7
    // from the point, both within 1.5, so the second one added comes first.
    ASSERT_EQ(spom->BlObj->nBlizObj, 2);
    EXPECT_EQ(int64_t{spom->BlObj->BlizkeObj[0].o.Data.IDO4}, 1) << "the nearer first";
    EXPECT_EQ(int64_t{spom->BlObj->BlizkeObj[1].o.Data.IDO4}, 0);

    // Built directly, not through an Add method, so it is not in the source's list although it
    // shares an entity with a listed element.
    TGDSpomEl stranger(spom.get(), nearer->EList()->ED()->E());
    EXPECT_EQ(spom->FindNearInElem({5, 0.3}, HledVrchol, -1.5, &stranger), 0);
    EXPECT_EQ(spom->BlObj->nBlizObj, 0) << "emptied by the start of the search";
    EXPECT_EQ(uint32_t{spom->bl.o.Source}, spom->GdsHandle());
    EXPECT_EQ(HledGlob.HledPar, HledVrchol);
    EXPECT_EQ(HledGlob.HledBod, (TDPoint{5, 0.3}));
    // The negative distance is kept with its sign, while the rectangle uses its size: 5 - 1.5 =
    // 3.5 and 0.3 + 1.5 = 1.8.
    EXPECT_EQ(HledGlob.HledDist, -1.5);
    EXPECT_DOUBLE_EQ(HledGlob.HledRect.X1, 3.5);
    EXPECT_DOUBLE_EQ(HledGlob.HledRect.Y2, 1.8);
}

// A boxed text is picked four times as far as the distance, by its box and by the frame of its label.
TEST_F(SpomFindTest, BoxedTextsSearchWithinFourTimesTheDistance) {
    TGDSpomEl* box = spom->AddRectText({0, 0}, {10, 4}, {3, 0, 0, 0, 1, 1}, "ab");
    struct Case {
        const char* what;
        bool font;
        TDPoint P;
        int32_t count;
    };
    // Four times 0.5 is 2: the point 1.5 below the box hits and the one 2.5 below does not.
    const Case cases[] = {
        {"the box within four times", false, {5, -1.5}, 1},
        {"the box beyond", false, {5, -2.5}, 0},
        {"the box and the label's frame", true, {9, 3.5}, 2},
        {"without a font library the box alone", false, {9, 3.5}, 1},
    };
    for (const auto& c : cases) {
        SetGdsFontLib(c.font ? std::make_unique<test::TFakeFontLib>() : nullptr);
        EXPECT_EQ(spom->FindNearInElem(c.P, HledPata, 0.5, box), c.count) << c.what;
        // The fourfold reach holds only during the search; afterwards the caller's distance stands
        // again.
        EXPECT_EQ(HledGlob.HledDist, 0.5) << c.what;
    }
    SetGdsFontLib(std::make_unique<test::TFakeFontLib>());
    spom->FindNearInElem({9, 3.5}, HledPata, 0.5, box);
    EXPECT_EQ(Best().o.Data.iVert(), 0) << "the label, inside its frame, comes first";
    EXPECT_EQ(BestHit().InObj, 3);

    SetGdsFontLib(std::make_unique<TFailingFontLib>());
    EXPECT_THROW(spom->FindNearInElem({9, 3.5}, HledPata, 0.5, box), Exception);
    EXPECT_EQ(HledGlob.HledDist, 0.5) << "restored on failure too";
}

TEST_F(SpomFindTest, GridNodesWithinTwiceTheDistance) {
    BindView();
    broker->IncRedrawBlocked();
    TGDSpomEl* grids[] = {spom->AddGrid({0, 0}, {10, 5}, view.get(), 0),
                          spom->AddGrid({0, 0}, {10, 5}, view.get(), 1),
                          spom->AddGrid({0, 0}, {1e-6, 1e-6}, view.get(), 1)};
    broker->DecRedrawBlocked();
    struct Case {
        const char* what;
        int grid;
        TDPoint P;
        double aDist;
        int32_t count;
        TDPoint node;
    };
    // In the first row the node is 0.6 away, past 0.5 but within the doubled 1. In the third, (20,
    // 10) and (20, 15) are each 2.5 away, within 2.6. The canvas is 100 wide and the step 10, so
    // 110 is still offered and 120 is not. The last grid would have a million steps to each side
    // within reach, and the search offers none.
    const Case cases[] = {
        {"a node within twice the distance", 1, {20.6, 10}, 0.5, 1, {20, 10}},
        {"no node within twice the distance", 1, {25, 12.5}, 0.5, 0, {}},
        {"two nodes", 0, {20, 12.5}, 1.3, 2, {}},
        {"a step beyond the work rectangle", 0, {110, 10}, 0.5, 1, {110, 10}},
        {"two steps beyond", 0, {120, 10}, 0.5, 0, {}},
        {"a grid far finer than the distance", 2, {20, 10}, 0.5, 0, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spom->FindGrid(grids[c.grid], c.P, c.aDist), c.count) << c.what;
        EXPECT_EQ(HledGlob.HledPar, HledVrchol) << c.what;
        // Unlike the boxed texts, a grid search leaves its widened distance in place.
        EXPECT_EQ(HledGlob.HledDist, 2 * c.aDist) << c.what;
        if (c.count == 0)
            continue;
        // The index serves as the type because grids 0 and 1 were added with types 0 and 1. Grid 2
        // has type 1, but its row expects no hit and never gets here.
        EXPECT_EQ(Best().o.Data.iPoz(), c.grid) << c.what << ": the grid's type";
        EXPECT_TRUE(BestHit().BlizVrch) << c.what;
        EXPECT_EQ(BestHit().aHledPar, HledVrchol) << c.what;
        // Two hits at equal distance have no nearest one, so that row names no node.
        if (c.count == 1)
            ExpectPoint(Best().o.Data.P[0], c.node, c.what);
    }
    EXPECT_EQ(spom->FindGrid(nullptr, {20, 10}, 0.5), 0);
}

} // namespace
} // namespace tarvo
