/*
 * Runs the drawing's redraw and checks what reaches the canvas. A test fills the store through the
 * fixture, calls the full pass, the edit overlay or a single-element redraw, then reads the
 * recorded canvas calls or compares bitmap pixels. Vertex dots, fills and lines are told apart by
 * the palette colours given to them, so a test must keep those colours distinct. Texts go to a
 * font library that notes how many canvas calls came before each one. Tests that replace the font
 * library, the sort tick or the event loop put them back at the end, since these are global.
 */
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"
#include "workdrawing/tests/CombArea.h"

#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "foundation/DMemRec.h"
#include "foundation/DSort.h"
#include "platform/Bitmap.h"
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds_Okna.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace tarvo::test {
namespace {

using platform::TCanvasOp;

class WorkGdsRedrawTest : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        BindCashOutputs();
        G = Open(
            Path("D.QYD"), otNew,
            Catalogue({Feature(1, 2, "Hranice"), Feature(3, 3, "Výplň budov"), Feature(4, 3, "Budova")}));
        G->Repos()->SetDrawScale(1000);
        Views = std::make_unique<TTwoViews>(Broker);
        G->SetView(&Views->White);
        G->SetDrawParam(0);
    }
    void TearDown() override {
        // The drawing goes first because it was given a pointer to one of the views in SetView.
        G.reset();
        Views.reset();
        UnbindCashOutputs();
        WorkGdsTest::TearDown();
    }
    // A line of the drawing's store (not stored yet), of feature 1 in colour.
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, uint8_t colour = 5) {
        auto el = std::make_unique<TElemObj>(G->Repos(), Full(115));
        MakeLine(*el, pts);
        // The header comes back as h, is changed there and takes effect through SetDHdr; the
        // limits are computed last, when the vertices are in place.
        TDispHdr h = el->DHdr();
        h.PenC = colour;
        el->SetDHdr(h);
        el->SetLvlEl(10);
        el->SetIdfEl(1);
        el->ComputeLimits();
        return el;
    }
    // Without point numbers, so that the list's points do not join the pass.
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t eflag = 0) {
        auto el = Line(pts);
        el->eh().EFlag = eflag;
        el->SetBezCisel(true);
        return G->Repos()->AddObj(*el);
    }
    // A filled square area of the feature, side 10 m from the corner.
    std::unique_ptr<TElemObj> Square(const TDPoint& at, uint16_t idf) {
        // The ring closes by repeating its corner: for (1, 1) it runs (1, 1), (11, 1), (11, 11),
        // (1, 11), (1, 1).
        auto ring = Line({at, {at.X + 10, at.Y}, {at.X + 10, at.Y + 10}, {at.X, at.Y + 10}, at});
        auto el = std::make_unique<TElemObj>(G->Repos(), ToTypElem(2, 114));
        el->AreaAddPl(*ring);
        el->SetIdfEl(idf);
        el->SetLvlEl(10);
        TDispHdr h = el->DHdr();
        // Pen and brush share colour 4, different from the default 5 of Line, so an area's output
        // can be told from a line's.
        h.PenC = 4;
        h.BruC = 4;
        h.BruS = 0;
        el->SetDHdr(h);
        el->ComputeLimits();
        return el;
    }
    // A text "ABC" at P.
    std::unique_ptr<TElemObj> Text(const TDPoint& p) {
        auto el = std::make_unique<TElemObj>(G->Repos(), Full(17));
        TBuf rec = TextRecordABC();
        rec[32] = 5; // PenC
        el->LoadFromPel(rec);
        el->SetXYD(p);
        el->SetLvlEl(10);
        el->SetIdfEl(1);
        el->ComputeLimits();
        return el;
    }
    // Clearing comes last, so a bit given in both arguments ends up off.
    void SetVFlag(uint16_t set, uint16_t clear = 0) {
        for (TFakeView* v : {&Views->Black, &Views->White})
            v->VFlag = uint16_t((v->VFlag | set) & ~clear);
    }
    // Counts polylines or polygons, not calls: one call with three lines adds 3, so the result
    // does not depend on how the pass groups them.
    size_t Count(const platform::TRecordingCanvas& c, TCanvasOp op) const {
        size_t n = 0;
        for (const auto* k : c.Of(op))
            n += k->Counts.size();
        return n;
    }
    // The pass as the view's loop starts it; the polylines recorded.
    size_t Pass() {
        Views->CanWhite.Clear();
        // The whole pass runs inside this call, and null leaves the view's loop no element to go
        // on with. The canvas is cleared before it, so the count is of this pass alone.
        EXPECT_EQ(G->GetFirstElemPrim(), nullptr);
        size_t n = 0;
        for (const auto* c : Views->CanWhite.Of(TCanvasOp::PolyPolyline))
            n += c->Counts.size();
        return n;
    }
    // The canvases as the windows' images too.
    void WindowsDrawOnTheirCanvases() {
        Views->Black.Can = &Views->CanBlack;
        Views->White.Can = &Views->CanWhite;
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

TEST_F(WorkGdsRedrawTest, DeferredTextsComeAfterEveryLine) {
    // The font library takes ownership below; the raw pointer stays usable until
    // SetGdsFontLib(nullptr) at the end of the test.
    auto* lib = new TTextLog;
    lib->Can = &Views->CanWhite;
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    // Stored before the lines, so that store order and deferred order give different results.
    G->Repos()->AddObj(*Text({5, 5}));
    AddLine({{1, 1}, {20, 1}});
    AddLine({{1, 9}, {20, 9}});
    SetVFlag(0x0010);

    G->Vlvl()->TextyNakonec = false;
    Pass();
    ASSERT_EQ(lib->Before.size(), 1u);
    EXPECT_EQ(lib->Before[0], 0u) << "in store order the text comes first";

    G->Vlvl()->TextyNakonec = true;
    lib->Before.clear();
    Pass();
    ASSERT_EQ(lib->Before.size(), 1u);
    const auto& calls = Views->CanWhite.Calls;
    size_t linesBefore = 0;
    // Before[0] is the number of canvas calls made when the text was drawn, so the loop covers
    // just the calls ahead of it; lines are summed through Counts because both may share one call.
    for (auto c = calls.begin(); c != calls.begin() + long(lib->Before[0]); ++c)
        if (c->Op == TCanvasOp::PolyPolyline)
            linesBefore += c->Counts.size();
    EXPECT_EQ(linesBefore, 2u) << "after both lines";

    SetVFlag(0, 0x0010);
    lib->Texts.clear();
    EXPECT_EQ(Pass(), 2u);
    EXPECT_TRUE(lib->Texts.empty());
    EXPECT_TRUE(G->OdlozeneTexty.empty()) << "a text whose switch is off is not deferred";
    SetGdsFontLib(nullptr);
}

// Consecutive lines of one pen reach the device in one call, and the image is the one their elements
// draw one by one: crossing lines in runs of colours and widths, where the order shows at every
// crossing, in a view on white and in one on black.
TEST_F(WorkGdsRedrawTest, LinesOfOnePenShareACallAndDrawTheSameImage) {
    // Read as pairs with the widths below: entries 3 and 4 have one colour but widths 0 and 6,
    // entries 4 and 5 one width but colours 4 and 6, so a group must end at a change of either.
    const uint8_t colours[] = {5, 5, 5, 4, 4, 6, 5, 5, 4, 6, 6, 6, 5, 4};
    const uint8_t widths[] = {0, 0, 0, 0, 6, 6, 0, 0, 0, 0, 12, 0, 0, 0};
    for (size_t i = 0; i < std::size(colours); ++i) {
        const double d = 2.0 * double(i);
        // Each entry gives one nearly level line and one steep one; the level ones cross the steep
        // ones of other colours, where a wrong drawing order changes pixels.
        for (const auto& pts : {std::vector<TDPoint>{{1, 1 + d}, {38, 2 + d}, {38, 3 + d}},
                                std::vector<TDPoint>{{1 + d, 1}, {3 + d, 28}}}) {
            auto el = Line(pts, colours[i]);
            TDispHdr h = el->DHdr();
            h.PenW = widths[i];
            el->SetDHdr(h);
            el->SetBezCisel(true);
            G->Repos()->AddObj(*el);
        }
    }
    Pass();
    EXPECT_LT(Views->CanWhite.Of(TCanvasOp::PolyPolyline).size(), Count(Views->CanWhite, TCanvasOp::PolyPolyline));

    for (TFakeView* v : {&Views->White, &Views->Black}) {
        platform::TBitmap bmp;
        bmp.SetSize(400, 300);
        v->WCan = &bmp.Canvas();
        G->SetView(v);
        G->SetDrawParam(0);
        const auto clear = [&] { bmp.FillRect({0, 0, 400, 300}, platform::TColor(0x808080)); };
        clear();
        G->Prekresli(0);
        const auto pass = Pixels(bmp);
        clear();
        TAbstractRepos& r = *G->Repos();
        // The walk gets an empty rectangle and is expected to yield every line in the order of the
        // pass, each drawn by a call of its own for comparison.
        TDRect none;
        InitDRectEmpty(none);
        r.StartObjekty(none, true, r.x_St);
        while (r.NextObjektRO(r.x_St)) {
            r.ObjToMemObj(*r.x_St.ActObj);
            G->DrawElement(r.x_St.ActObj.get(), 0);
        }
        EXPECT_EQ(pass, Pixels(bmp)) << (v == &Views->Black ? "black" : "white");
        // Without this, two images left entirely grey would also compare equal.
        EXPECT_NE(pass, std::vector<platform::TColor>(pass.size(), 0x808080));
    }
}

// One pass over an area, a line, a text stored before them and a point of the list, with vertex dots:
// the stages follow one another, each kind of output recognised by its colour.
TEST_F(WorkGdsRedrawTest, ThePassDrawsItsStagesInOrder) {
    auto* lib = new TTextLog;
    lib->Can = &Views->CanWhite;
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    G->Repos()->AddObj(*Text({5, 5}));
    G->Repos()->AddObj(*Square({1, 1}, 4));
    AddLine({{1, 20}, {20, 20}});
    TXyzObj0& list = *G->Repos()->XSezObj;
    TDSezRec_2 b = Bod(1230, 5, 1, 30, 5);
    list.PutBod(b);
    TGdsPolyParLvl2& r = *G->Vlvl();
    r.TextyNakonec = true;
    r.ParN.BodyZobraz = 2;
    r.ParN.BodyMerVse = 1000000;
    r.ParN.ObrColor = r.ParN.ObrColorGpu = 12;
    // Bit 0x0001 turns on fills and 0x0010 texts; clearing 0x2000 lets the vertex dots be drawn.
    SetVFlag(0x0011, 0x2000);
    G->SetDrawParam(0);

    Pass();
    const auto& calls = Views->CanWhite.Calls;
    std::vector<std::string> stages;
    // Repeated output of one stage is kept once, while a stage that came back later would appear
    // twice and fail the comparison.
    const auto enter = [&](const std::string& s) {
        if (stages.empty() || stages.back() != s)
            stages.push_back(s);
    };
    const TFakeView& v = Views->White;
    for (size_t i = 0; i < calls.size(); ++i) {
        // The text is placed by the number of calls made before it, since it is logged by the font
        // library and not recognised by colour.
        if (!lib->Before.empty() && i == lib->Before[0])
            enter("text");
        const auto& c = calls[i];
        // Colour 4 is the square, 5 the line, 12 the list point and 9 the vertex dots; the square
        // counts as fill or lines according to the call.
        if (c.Op == TCanvasOp::PolyPolygon && c.Brush.Color == v.FVColTab[4])
            enter("fill");
        else if (c.Op == TCanvasOp::PolyPolyline &&
                 (c.Pen.Color == v.FVColTab[4] || c.Pen.Color == v.FVColTab[5]))
            enter("lines");
        else if (c.Pen.Color == v.FVColTab[12])
            enter("list point");
        else if (c.Pen.Color == v.FVColTab[9])
            enter("vertex dots");
    }
    EXPECT_EQ(stages, (std::vector<std::string>{"fill", "lines", "text", "list point", "vertex dots"}));
    SetGdsFontLib(nullptr);
}

// The program binds the sorts' tick to the event loop; a redraw still never pumps.
TEST_F(WorkGdsRedrawTest, HatchedCombAreasDrawWithoutPumping) {
    for (int32_t row = 0; row < 3; ++row)
        G->Repos()->AddObj(*HatchedComb(G->Repos(), {1, 1 + 15.0 * row}, 30, 4));
    int32_t pumps = 0;
    platform::EventLoop().Pump = [&pumps] { ++pumps; };
    // A tick from a sort would now reach the counter through PumpEvents, so a single pump during
    // the pass would be seen.
    SortNotify().Tick = platform::PumpEvents;
    Pass();
    // Both globals are reset before the checks: Pump refers to the local counter and must not
    // outlive the test.
    SortNotify() = {};
    platform::EventLoop() = {};
    EXPECT_EQ(pumps, 0);
    size_t strokes = 0;
    for (const auto* c : Views->CanWhite.Of(TCanvasOp::PolyPolyline))
        if (c->Pen.Color == Views->White.FVColTab[4])
            strokes += c->Counts.size();
    // Three combs of 30 teeth: one stroke for each tooth makes 90, and more than that are
    // required.
    EXPECT_GT(strokes, 3u * 30) << "the hatch lines cross every tooth";
}

TEST_F(WorkGdsRedrawTest, BuildingFillsAreLinesInAppearance1) {
    G->Repos()->AddObj(*Square({1, 1}, 3));  // "Výplň budov"
    G->Repos()->AddObj(*Square({15, 1}, 4)); // "Budova"
    SetVFlag(0x0001);
    const auto filled = [&] {
        Pass();
        std::vector<int32_t> left;
        // The squares start at x = 1 and x = 15; a first device x below 100 identifies the left
        // one.
        for (const auto* c : Views->CanWhite.Of(TCanvasOp::PolyPolygon))
            left.push_back(c->Points.front().X < 100 ? 1 : 15);
        return left;
    };
    EXPECT_EQ(filled(), (std::vector<int32_t>{1, 15}));
    G->Vlvl()->QydVzhled = 1;
    EXPECT_EQ(filled(), (std::vector<int32_t>{15}));
    bool outlined = false;
    for (const auto* c : Views->CanWhite.Of(TCanvasOp::PolyPolyline))
        outlined = outlined || c->Points.front().X < 100;
    EXPECT_TRUE(outlined) << "the building fill drawn as its outline";
}

// Fake ports of the tool windows whose fills the pass draws.
struct TFakeAreas : TArealObj {
    explicit TFakeAreas(TAbstractRepos* r) : TArealObj(r, 10, 5, 4, 0) {}
    // An area of the square at the corner.
    void Add(const TDPoint& at, std::function<std::unique_ptr<TElemObj>(const TDPoint&)> make,
             double pGp = 0) {
        TPlochaRec2 r = NewPlochaRec();
        // Limits this wide keep the area from being left out for its position.
        r.LimL = {-100000000, -100000000, 100000000, 100000000};
        r.P_GP = pGp;
        r.FillColor = 0x00FF00;
        r.PloStat = 1;
        // Inserted at the end, so record i and Corners[i] describe the same area.
        Plo->InsRec(&r, Count());
        Corners.push_back(at);
        Make = std::move(make);
    }
    bool NactiPlochu(int32_t i) override {
        // Counted ahead of the failure and range checks, so a zero proves that no area was even
        // asked for.
        ++Reads;
        if (i == FailAt)
            throw std::runtime_error("the area cannot be read");
        if (i < 0 || i >= Count())
            return false;
        PloR = *Rec(i);
        wObj = Make(Corners[size_t(i)]);
        return true;
    }
    std::vector<TDPoint> Corners;
    std::function<std::unique_ptr<TElemObj>(const TDPoint&)> Make;
    int32_t FailAt = -1;
    int Reads = 0;
};

// Offers a single kind of fill: CbxKnZ alone is on, with colour 6 from FillBtnKn and 7 from
// FillBtnKnLv0. Gds starts null and decides whose drawing the plan belongs to.
struct TFakePlan : TFakeAppWindow<TFTvorGP1Port> {
    TGDSource* FGds() const override { return Gds; }
    bool CbxKnZ() const override { return true; }
    bool CbxPkZ() const override { return false; }
    bool CbxKnNZ() const override { return false; }
    bool CbxDilZ() const override { return false; }
    TFillBtnSel FillBtnKn() const override { return {0, 6}; }
    TFillBtnSel FillBtnKnLv0() const override { return {0, 7}; }
    TFillBtnSel FillBtnPk() const override { return {}; }
    TFillBtnSel FillBtnKnN() const override { return {}; }
    TFillBtnSel FillBtnDil() const override { return {}; }
    std::vector<int32_t> CheckListPK() const override { return {}; }
    const TGpPlochy* GpData() const override { return &Data; }
    TGDSource* Gds = nullptr;
    TGpPlochy Data;
};

struct TFakeComparison : TFakeAppWindow<TFNyspaCompPort> {
    bool FVyplnuj() const override { return true; }
    TArealObj* FPloVypln() override { return Areas; }
    double FErrFilVyska() const override { return 2; }
    TArealObj* Areas = nullptr;
};

TEST_F(WorkGdsRedrawTest, PlanFillsOnlyForTheirDrawing) {
    TFakeAreas areas(G->Repos());
    const auto make = [&](const TDPoint& at) { return Square(at, 4); };
    areas.Add({1, 1}, make);
    areas.Add({15, 1}, make);
    auto plan = std::make_unique<TFakePlan>();
    TFakePlan& p = *plan;
    p.Data.PloKn = &areas;
    // Each pair names an area by its index and a second value: area 0 has 1 and is filled in
    // colour 6, area 1 has 0 and is filled in colour 7.
    p.Data.GplKn = {{0, 1}, {1, 0}};
    // Moving the pointer leaves the object in place, so p stays valid for the changes below.
    Windows.Put(TWinClass::TFTvorGP1, std::move(plan));

    p.Gds = nullptr; // another drawing's plan
    Pass();
    EXPECT_EQ(areas.Reads, 0);
    EXPECT_EQ(Views->CanWhite.Count(TCanvasOp::PolyPolygon), 0u);

    p.Gds = G.get();
    Pass();
    const auto fills = Views->CanWhite.Of(TCanvasOp::PolyPolygon);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0]->Brush.Color, Views->White.FVColTab[6]) << "an area with its second value";
    EXPECT_EQ(fills[1]->Brush.Color, Views->White.FVColTab[7]);

    p.Data.GpSpecial = 1;
    Pass();
    EXPECT_EQ(Views->CanWhite.Count(TCanvasOp::PolyPolygon), 0u) << "a special plan";
    p.Data.GpSpecial = 0;

    // A failing area: the pass stops, its switches and the fill-style word as after any pass.
    areas.FailAt = 1;
    Views->CanWhite.Clear();
    // Area 0 is read and area 1 throws, so the pass is left in the middle of its fills.
    EXPECT_THROW(G->GetFirstElemPrim(), std::runtime_error);
    EXPECT_FALSE(G->PltFill);
    EXPECT_FALSE(G->FixDhd);
    EXPECT_FALSE(G->AddTree);
    EXPECT_EQ(Disp().GdsDrawGlob.FillStyle, 0x8000);
}

TEST_F(WorkGdsRedrawTest, AFailingComparisonFillStillDrawsItsLabels) {
    auto* lib = new TTextLog;
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    TFakeAreas areas(G->Repos());
    const auto make = [&](const TDPoint& at) { return Square(at, 4); };
    // The third argument becomes the label, rounded to a whole number: 12.4 gives 12 and 20.6
    // gives 21.
    areas.Add({1, 1}, make, 12.4);
    areas.Add({15, 1}, make, 20.6);
    areas.Add({1, 15}, make, 30);
    auto cmp = std::make_unique<TFakeComparison>();
    cmp->Areas = &areas;
    Windows.Put(TWinClass::TFNyspaComp, std::move(cmp));

    Pass();
    EXPECT_EQ(lib->Texts, (std::vector<std::string>{"12@0", "21@0", "30@0"}));

    // The third area throws, after the first two have left their labels; these are still written
    // although the exception goes on to the caller.
    areas.FailAt = 2;
    lib->Texts.clear();
    EXPECT_THROW(G->GetFirstElemPrim(), std::runtime_error);
    EXPECT_EQ(lib->Texts, (std::vector<std::string>{"12@0", "21@0"})) << "the labels kept so far";
    EXPECT_FALSE(G->TrueColorPen());
    SetGdsFontLib(nullptr);
}

TEST_F(WorkGdsRedrawTest, OverlayOfAnEdit) {
    WindowsDrawOnTheirCanvases();
    TAbstractRepos& r = *G->Repos();
    AddLine({{1, 20}, {20, 20}}); // stored: never part of the overlay
    // Closed by repeating (1, 1), which is why four points are expected for three sides.
    r.EdObj = Line({{1, 1}, {10, 1}, {10, 10}, {1, 1}}, 5);
    r.SuccObj = Line({{20, 1}, {30, 1}}, 2);
    r.PrecObj = Line({{20, 5}, {30, 5}}, 3);
    for (TFakeView* v : {&Views->Black, &Views->White})
        v->Hilite_New = 9;
    Views->CanBlack.Clear();
    Views->CanWhite.Clear();
    platform::TCanvas* const working = Views->White.WCan;
    G->ReDrawXor_(false);
    EXPECT_EQ(Views->White.WCan, working) << "the view's working canvas is given back";
    for (TFakeView* v : {&Views->Black, &Views->White}) {
        SCOPED_TRACE(v == &Views->Black ? "black" : "white");
        const auto& can = v == &Views->Black ? Views->CanBlack : Views->CanWhite;
        const auto lines = can.Of(TCanvasOp::PolyPolyline);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0]->Pen.Color, v->FVColTab[2]) << "the successor in its colour";
        EXPECT_EQ(lines[1]->Pen.Color, v->FVColTab[3]) << "then the predecessor";
        for (size_t i : {0, 1})
            EXPECT_EQ(lines[i]->Pen.Mode, platform::pmCopy);
        EXPECT_EQ(lines[2]->Pen.Color, v->FVColTab[9]) << "the edited polygon highlighted";
        // Each mode shows the pen's own colour on its background: black XOR c is c, and NOT (white
        // XOR c) is c as well. A second drawing in the same mode brings the background back.
        EXPECT_EQ(lines[2]->Pen.Mode, v == &Views->Black ? platform::pmXor : platform::pmNotXor);
        EXPECT_EQ(lines[2]->Points.size(), 4u);
    }
    EXPECT_EQ(G->ActMode, 3);
    EXPECT_FALSE(G->XorMod);

    auto* lib = new TTextLog;
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    SetVFlag(0x0010);
    r.SuccObj.reset();
    r.PrecObj.reset();
    r.EdObj = Text({5, 5});
    G->ReDrawXor_(false);
    EXPECT_EQ(lib->Texts.size(), 2u) << "the text in each view";
    EXPECT_EQ(G->ActMode, 4);
    SetGdsFontLib(nullptr);
}

TEST_F(WorkGdsRedrawTest, TheDynamicPassAfterTheOverlay) {
    WindowsDrawOnTheirCanvases();
    AddLine({{1, 20}, {20, 20}});
    G->DSFlag |= 0x0400;
    // No element is under edit here, so the recorded calls come from the dynamic pass. The canvas
    // must not be empty, or the check of pen modes would pass without looking at anything.
    for (const uint16_t m : {0, 1, 2}) {
        G->Dyn_DrawMod = m;
        Views->CanWhite.Clear();
        G->ReDrawXor_(false);
        ASSERT_FALSE(Views->CanWhite.Calls.empty()) << "mode " << m;
        for (const auto& c : Views->CanWhite.Calls) // in mode 2 a wide outline
            EXPECT_EQ(c.Pen.Mode, m == 2 ? platform::pmNotXor : platform::pmCopy) << "mode " << m;
    }
}

TEST_F(WorkGdsRedrawTest, AnElementDrawnTwiceInXorLeavesTheImage) {
    platform::TBitmap bmp;
    bmp.SetSize(400, 300);
    bmp.FillRect({0, 0, 400, 300}, platform::clWhite);
    // A second background colour in one quarter, so that drawing twice has to restore more than
    // plain white.
    bmp.FillRect({0, 0, 200, 150}, 0x336699);
    Views->White.Can = &bmp.Canvas();
    const auto before = Pixels(bmp);
    auto el = Line({{1, 1}, {30, 25}, {35, 2}});
    TDispHdr h = el->DHdr();
    h.PenW = 6;
    el->SetDHdr(h);
    G->DrawEdElem(el.get(), 0);
    EXPECT_NE(Pixels(bmp), before);
    EXPECT_FALSE(G->XorMod);
    G->DrawEdElem(el.get(), 0);
    EXPECT_EQ(Pixels(bmp), before);
}

TEST_F(WorkGdsRedrawTest, SingleElementRedraws) {
    WindowsDrawOnTheirCanvases();
    SetVFlag(0x0001);
    const int32_t id = G->Repos()->AddObj(*Square({1, 1}, 4));
    ASSERT_TRUE(G->Repos()->GotoObj(G->Repos()->wSt, id));
    // A reference into wSt, so wSt must not be moved to another element while area is in use.
    TElemObj& area = *G->Repos()->wSt.ActObj;

    const int painted = Views->White.Painted;
    Views->CanWhite.Clear();
    G->RedrawElemMode(&area, nullptr, 0, false);
    EXPECT_GT(Views->White.Painted, painted) << "the window from its back buffer first";
    ASSERT_EQ(Views->CanWhite.Calls.size() >= 2, true);
    std::vector<TCanvasOp> ops;
    for (const auto& c : Views->CanWhite.Calls)
        if (c.Op == TCanvasOp::PolyPolygon || c.Op == TCanvasOp::PolyPolyline)
            ops.push_back(c.Op);
    EXPECT_EQ(ops, (std::vector<TCanvasOp>{TCanvasOp::PolyPolygon, TCanvasOp::PolyPolyline}))
        << "filled, then outlined";

    // Into the back buffer in mode 2: no vertex dots of colour 9.
    TGDView& v = Views->White;
    v.CBMP()->SetSize(400, 300);
    auto line = Line({{1, 1}, {20, 1}, {20, 20}});
    const auto dots = [&](uint16_t m) {
        // Repainted white for each call, so the dots of one mode are not counted in the other.
        v.CBMP()->FillRect({0, 0, 400, 300}, platform::clWhite);
        G->DrawElemToBmp(line.get(), m);
        int n = 0;
        // Palette colours are cut to their lower 24 bits to match the pixel values.
        for (const platform::TColor c : Pixels(*v.CBMP()))
            n += c == (v.FVColTab[9] & 0xFFFFFF);
        return n;
    };
    SetVFlag(0, 0x2000);
    // Mode 0 shows that the dots are switched on, so their absence in mode 2 is due to the mode.
    EXPECT_GT(dots(0), 0);
    EXPECT_EQ(dots(2), 0);

    // A picked element while another one is under edit: nothing.
    TObjSelect oi;
    oi.Data.IDO4 = id;
    Views->CanWhite.Clear();
    G->DrawSelObj(oi, 0);
    EXPECT_GT(Count(Views->CanWhite, TCanvasOp::PolyPolygon), 0u);
    G->Repos()->EdObj = Line({{1, 1}, {2, 2}});
    Views->CanWhite.Clear();
    G->DrawSelObj(oi, 0);
    EXPECT_TRUE(Views->CanWhite.Calls.empty());
}

} // namespace
} // namespace tarvo::test
