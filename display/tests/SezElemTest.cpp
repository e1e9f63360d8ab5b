/*
 * Checks the list of marked elements: how its lines are built from a drawing, and what a click on
 * a line does to the view, the main window and the highlighting. The fixture joins a real broker
 * and view to fakes: the drawing supplies elements and positions, the source logs draw calls, and
 * the main window records messages. Tests fill the list with ZobrazSezElem, click lines and read
 * those records. The list, display context and message bus are reached through global accessors,
 * so TearDown must undo what a test left there.
 */
#include "display/SezElem.h"

#include "DisplayFakes.h"
#include "TestShell.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DisplayMsg.h"
#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using namespace tarvo::platform;

namespace {

constexpr double MetresPerPixel = 0.0254 / 96;

// A real view whose redraw requests are dropped.
class TListView : public TGDView {
public:
    using TGDView::TGDView;
    void Invalidate() override {}
};

// A drawing source that records how its objects are drawn.
class TListedSource : public TFakeSource {
public:
    TListedSource() : TFakeSource("Qyd") { Extent = {0, 0, 1000, 1000}; }
    void DrawSelObj(const TObjSelect& oi, uint16_t Mode) override {
        const int64_t id = oi.Data.IDO4; // a packed field, copied
        Drawn.push_back({id, Mode});
    }
    std::vector<std::pair<int64_t, uint16_t>> Drawn;
};

// A drawing of listed elements: what it marks and where they lie.
class TFakeListed : public TSezElemGds {
public:
    explicit TFakeListed(TGDSource& s) : Src(s) {}
    void ForEachMarked(const std::function<void(const TSezElemItem&)>& Fn) override {
        for (const TSezElemItem& it : Marked)
            Fn(it);
    }
    // Fails for an element missing from Where, which is how a test plays a lost one; Pos is then
    // left untouched.
    bool PositionElem(int32_t ElInd, TSezElemPos& Pos) override {
        const auto p = Where.find(ElInd);
        if (p == Where.end())
            return false;
        Pos = p->second;
        return true;
    }
    TGDSource& SezSource() override { return Src; }
    std::vector<TSezElemItem> Marked;
    std::map<int32_t, TSezElemPos> Where;
    TGDSource& Src;
};

class SezElemTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartBroker();
        broker = std::make_unique<TGDBroker>();
        main = std::make_unique<TTestMainWindow>(*broker);
        control = std::make_unique<TFakeControl>(true, 200, 100);
        view = std::make_unique<TListView>(control.get());
        broker->AddGDV(view.get());
        view->DelGDS(broker->GDSAnim.get());
        view->GrowBorder = false;
        broker->AddGDS(&source);
        view->FITALL();
        // The context holds a pointer to the test's radius, so a later assignment to radius takes
        // effect at the next click. TearDown clears it before the fixture dies.
        Disp().RadiusOkoli = &radius;
        // Text has its flag set like Hranice but is not of kind 's', so it tells a choice by flag
        // from a choice by kind.
        drawing.Marked = {{"Hranice", 3, 's', true, 11, 12},
                          {"Budova", 5, 'y', false, 0, 0},
                          {"Text", 8, char(17), true, 1, 2}};
    }
    void TearDown() override {
        SezElemList().Clear();
        Disp().RadiusOkoli = nullptr;
        // The view goes first, then the source, then the broker that both were added to. The main
        // window unregisters itself before the bus is reset.
        view.reset();
        owned.reset();
        main.reset();
        broker.reset();
        MessageBus().Reset();
    }
    // The radius the first view was last fitted to, from its scale (the clip is 100 pixels high).
    double FittedRadius() const { return 100 * MetresPerPixel / (2 * view->FQScale); }
    TSezElemList& L() { return SezElemList(); }

    std::unique_ptr<TGDBroker> broker;
    std::unique_ptr<TTestMainWindow> main;
    std::unique_ptr<TFakeControl> control;
    std::unique_ptr<TListView> view;
    std::unique_ptr<TListedSource> owned = std::make_unique<TListedSource>();
    // Bound to *owned, and drawing is bound to source, so the three must stay declared in this
    // order. Once TearDown resets owned, the reference dangles.
    TListedSource& source = *owned;
    TFakeListed drawing{source};
    int32_t radius = 5;
};

TEST_F(SezElemTest, TheLinesNameTheMarkedElementsAndTheAttributeOnlyOfPointKinds) {
    TFakeListed none(source);
    EXPECT_EQ(ZobrazSezElem(none), 0u) << "no window bound";
    EXPECT_TRUE(L().Lines.empty());
    EXPECT_EQ(L().Caption(), "Elementy (0)");
    ZobrazSezElem(drawing);
    EXPECT_EQ(L().Lines, (std::vector<std::string>{"Hranice 3", "Budova 5", "Text 8"}));
    EXPECT_EQ(L().ElInds, (std::vector<int32_t>{3, 5, 8}));
    EXPECT_EQ(L().Caption(), "Elementy (3)");
    ZobrazSezElemAtr(drawing);
    EXPECT_EQ(L().Lines, (std::vector<std::string>{"Hranice 3 B1=11 B2=12", "Budova 5", "Text 8"}));
}

TEST_F(SezElemTest, TheRadiusIsSevenTenthsOfTheDiagonalRaisedToTheProgramsOne) {
    // 0.7 * 50 = 35 beats 5, while 100 beats 35. A program radius of 0 is no minimum: it makes the
    // result 0.
    const TDRect box{0, 0, 30, 40}; // diagonal 50
    EXPECT_DOUBLE_EQ(SezElemRadius(box, 5), 35);
    EXPECT_DOUBLE_EQ(SezElemRadius(box, 100), 100);
    EXPECT_DOUBLE_EQ(SezElemRadius(box, 0), 0) << "0 keeps the scale";
}

TEST_F(SezElemTest, AClickOnALiveElementFitsTheViewPointsAtItAndHighlightsIt) {
    drawing.Where[3] = {false, {100, 200, 130, 240}, 's', {101, 201}, {102, 202}, {3, 4}};
    drawing.Where[5] = {false, {500, 500, 510, 510}, 'y', {505, 506}, {1, 1}, {5, 6}};
    drawing.Where[8] = {false, {700, 700, 720, 700}, char(17), {0, 0}, {0, 0}, {1, 1}};
    ZobrazSezElem(drawing);
    L().Click(0);
    EXPECT_NEAR(FittedRadius(), 35, 1e-6);
    const auto& m = main->Last(GDM_POINTAT);
    EXPECT_EQ(m.WParam, 0);
    const auto* o = std::any_cast<TObjSelect>(&m.LParam);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Source, source.GdsHandle());
    EXPECT_EQ(int64_t(o->Data.IDO4), 3);
    EXPECT_EQ(TDPoint(o->Data.P[0]), (TDPoint{101, 201}));
    EXPECT_EQ(TDPoint(o->Data.P[1]), (TDPoint{102, 202}));
    EXPECT_EQ(o->Data.KK.K_O, 3);
    // Mode 2 is the highlight, mode 0 the normal drawing.
    EXPECT_EQ(source.Drawn, (std::vector<std::pair<int64_t, uint16_t>>{{3, 2}}));
    ASSERT_EQ(Disp().BlizkeGlob->nBlizObj, 1) << "the nearby object";
    EXPECT_EQ(int64_t(Disp().BlizkeGlob->BlizkeObj[0].o.Data.IDO4), 3);

    L().Click(1);
    EXPECT_EQ(source.Drawn, (std::vector<std::pair<int64_t, uint16_t>>{{3, 2}, {3, 0}, {5, 2}}))
        << "the one before goes back to normal";
    o = std::any_cast<TObjSelect>(&main->Last(GDM_POINTAT).LParam);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(TDPoint(o->Data.P[0]), (TDPoint{505, 506}));
    // Kind 'y' has one point: the second position {1, 1} in the record is ignored and P[1] stays
    // undefined.
    EXPECT_TRUE(IsUndefDPoint(TDPoint(o->Data.P[1])));
    EXPECT_NEAR(FittedRadius(), 0.7 * std::hypot(10.0, 10.0), 1e-6);

    // The third box is 20 wide and flat, which alone would give 14, so the 100 set here wins.
    radius = 100;
    L().Click(2);
    o = std::any_cast<TObjSelect>(&main->Last(GDM_POINTAT).LParam);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(TDPoint(o->Data.P[0]), (TDPoint{710, 700})) << "the box's centre";
    EXPECT_EQ(o->Data.KK.K_O, 8);
    EXPECT_NEAR(FittedRadius(), 100, 1e-6) << "the program's radius when larger";

    radius = 0;
    const double scale = view->FQScale;
    L().Click(0);
    EXPECT_DOUBLE_EQ(view->FQScale, scale) << "radius 0 keeps the scale";
}

TEST_F(SezElemTest, ADeletedOrLostElementOnlyTakesTheArrowAway) {
    drawing.Where[3] = {true, {100, 200, 130, 240}, 's', {101, 201}, {102, 202}, {3, 4}};
    ZobrazSezElem(drawing);
    // The deleted flag in the position makes the click rename the line and send a point message
    // with an empty LParam, instead of drawing the element.
    L().Click(0);
    EXPECT_EQ(L().Lines[0], "Hranice 3-zrušený");
    ASSERT_EQ(main->Count(GDM_POINTAT), 1u);
    EXPECT_EQ(main->Last(GDM_POINTAT).WParam, 0);
    EXPECT_FALSE(main->Last(GDM_POINTAT).LParam.has_value()) << "(0, 0)";
    L().Click(0);
    EXPECT_EQ(main->Count(GDM_POINTAT), 2u) << "a line marked deleted hides the arrow again";
    EXPECT_EQ(L().Lines[0], "Hranice 3-zrušený");
    L().Click(1); // element 5 cannot be positioned
    EXPECT_EQ(main->Count(GDM_POINTAT), 2u);
    EXPECT_TRUE(source.Drawn.empty());
    // The list keeps a pointer to the drawing in Gds, so it must drop that and the lines when the
    // drawing goes away.
    SezElemGdsFreed(drawing);
    EXPECT_TRUE(L().Lines.empty());
    EXPECT_EQ(L().Gds, nullptr);
}

} // namespace
