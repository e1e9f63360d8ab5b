#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include "display/DGBroker_View.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/DMemRec.h"
#include "platform/Bitmap.h"
#include "display/DGBroker_Blizke.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Dim.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
        {"+plot", 12, 0},       {"plot", 12, 171}, {"Zrušeno", 12, 12},
        {"1.01", 12, 32},       {"1.0", 13, 32}, // found inside the list text
        {"Oměrné 6 x", 12, 32}, {"zeď", 13, 171},  {"Uživ.tx. náčrt 3", 12, 12},
        {"plot", 11, 0},        {"Budova", 12, 0},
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
    // The recorded polylines, in device pixels.
    std::vector<std::vector<platform::TPoint>> Lines(TCanvasOp op = TCanvasOp::PolyPolyline) const {
        std::vector<std::vector<platform::TPoint>> out;
        for (const auto* c : Views->CanWhite.Of(op)) {
            size_t at = 0;
            for (const int32_t n : c->Counts) {
                out.emplace_back(c->Points.begin() + long(at), c->Points.begin() + long(at + size_t(n)));
                at += size_t(n);
            }
        }
        return out;
    }
    static double Length(const std::vector<platform::TPoint>& l) {
        return std::hypot(double(l.back().X - l.front().X), double(l.back().Y - l.front().Y));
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

    auto& fills = G->Repos()->FillAtrObj = std::make_unique<TFillAtrObj>(*G->Repos());
    fills->SetSize();
    el->ElInd = G->Repos()->Count(); // drawn as the drawing's last element
    fills->SetFillAtrRec(el->ElInd, {0x80, 0, 0});
    EXPECT_EQ(Draw(*el), 0u) << "fill state 0x80";
    fills->SetFillAtrRec(el->ElInd, {0x02, 0, 0});
    EXPECT_EQ(Draw(*el), 1u) << "a line of an area that is not filled is drawn";
    fills.reset();
}

// Mode 1 erases: a line drawn over the background and drawn again in mode 1 leaves the background,
// colour 255 of the view, in every pixel.
TEST_F(WorkGdsRenderTest, EraseDrawsInTheBackgroundColour) {
    platform::TBitmap bmp;
    bmp.SetSize(400, 300);
    const platform::TColor background = Views->White.FVColTab[255];
    bmp.FillRect({0, 0, 400, 300}, background);
    Views->White.WCan = &bmp.Canvas();
    G->SetView(&Views->White);
    const auto before = Pixels(bmp);
    for (const uint8_t w : {1, 6}) {
        auto el = B.Line({{1, 1}, {30, 25}, {35, 2}});
        TDispHdr h = el->DHdr();
        h.PenC = 5;
        h.PenW = w;
        el->SetDHdr(h);
        Draw(*el, 0);
        G->FlushCash();
        EXPECT_NE(Pixels(bmp), before) << "width " << int(w);
        Draw(*el, 1);
        G->FlushCash();
        EXPECT_EQ(Pixels(bmp), before) << "width " << int(w);
    }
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

// After an arc through vertex 1 to vertex 2, the line goes on in the header of vertex 2: a width set on
// the arc's middle vertex changes nothing, one on its end vertex starts a second figure (a wide line's
// outline).
TEST_F(WorkGdsRenderTest, ArcEndVertexGivesTheHeaderThatFollows) {
    struct Case {
        int32_t wideAt;
        size_t lines;
    };
    for (const Case c : {Case{-1, 1}, Case{1, 1}, Case{2, 2}}) {
        auto el = B.Line({{5, 10}, {10, 15}, {15, 10}, {25, 10}}, {0, 2, 1, 1});
        Colour(*el, 5);
        for (int32_t i = 0; i < 4; ++i)
            el->SetLineAtrG(i, (el->GetLineAtrG(i) & 0x00FFFFFF) | (uint32_t(i == c.wideAt ? 8 : 2) << 24));
        ASSERT_EQ(Draw(*el), c.lines) << "wide at " << c.wideAt;
        const auto l = Lines();
        ASSERT_FALSE(l.empty());
        EXPECT_GT(l[0].size(), 4u) << "the arc is a curve";
        EXPECT_TRUE(std::any_of(l[0].begin(), l[0].end(), [](auto p) { return std::abs(p.Y - 150) <= 1; }))
            << "through its middle vertex";
    }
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

TEST_F(WorkGdsRenderTest, CircleByRadiusAndOffsetLine) {
    auto circle = B.Line({{20, 15}}, {4});
    circle->SetR_KruhL(-500); // 5 m, the sign ignored
    Colour(*circle, 5);
    ASSERT_EQ(Draw(*circle), 1u);
    const auto c = Lines()[0];
    const auto [x1, x2] = std::minmax_element(c.begin(), c.end(), [](auto a, auto b) { return a.X < b.X; });
    EXPECT_NEAR(x2->X - x1->X, 100, 2);

    // The parallel line at the offset times the text factor, to the left of the direction.
    auto line = B.Line({{5, 10}, {30, 10}});
    Colour(*line, 5);
    line->SetPlOdsaz(1);
    ASSERT_EQ(Draw(*line), 1u);
    const auto l = Lines()[0];
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NEAR(l[0].Y, (10 + G->TextFaktor) * 10, 1);
    EXPECT_NEAR(l[1].Y, l[0].Y, 1);
}

TEST_F(WorkGdsRenderTest, LineThroughThePositionPoints) {
    auto el = B.Line({{5, 5}, {20, 5}, {20, 20}});
    Colour(*el, 5);
    el->SetXyObrPol(1, {20, 5}, {21, 6});
    ASSERT_EQ(Draw(*el), 1u);
    G->Vlvl()->MalujPolohu = true;
    EXPECT_GT(Draw(*el), 1u) << "both segments meet the moved position, dashed below quality 1";
    const auto l = Lines();
    EXPECT_TRUE(std::any_of(l.begin() + 1, l.end(), [&](const auto& f) {
        return std::any_of(f.begin(), f.end(),
                           [&](auto p) { return std::abs(p.X - 210) <= 1 && std::abs(p.Y - 60) <= 1; });
    }));

    el->SetXyObrPol(1, {20, 5}, {20.004, 5});
    EXPECT_EQ(Draw(*el), 1u) << "positions within 0.005 of their vertices are not shown";
}

TEST_F(WorkGdsRenderTest, HatchStrokes) {
    // Top edge (5, 10)-(15, 10), foot line 5 m below: strokes every mez x 0.05 m at 1:1000.
    const auto hatch = [&](uint8_t mez) {
        TBuf r = Head(118, 10, 0, 1, EmptyLim, 36, 0, 0, 5);
        TBuf body(36, 0);
        const int32_t pts[8] = {500, 1000, 1500, 1000, 500, 500, 1500, 500};
        for (size_t i = 0; i < 8; ++i)
            PutI32(body, 1 + 4 * i, pts[i]);
        PutU8(body, 34, 40); // short strokes at 40 per cent
        PutU8(body, 35, mez);
        Append(r, body);
        return TElemObj::CreateFromPel(&B.Repos, r);
    };
    EXPECT_EQ(Draw(*hatch(40)), 6u) << "a stroke every 2 m, both ends included";
    const auto s = Lines();
    EXPECT_NEAR(Length(s[0]), 20, 1) << "the first stroke is the short one";
    EXPECT_NEAR(Length(s[1]), 50, 1);
    EXPECT_NEAR(Length(s[2]), 20, 1);
    EXPECT_EQ(s[0][0].X, 50);
    EXPECT_NEAR(s[0][1].Y, s[0][0].Y - 20, 1) << "towards the foot line";

    EXPECT_EQ(Draw(*hatch(255)), 0u) << "the step beyond the top edge";
    EXPECT_EQ(Draw(*hatch(200)), 0u) << "the step as long as the top edge";
    G->Vlvl()->QydVzhled = 1;
    EXPECT_EQ(Draw(*hatch(40)), 0u) << "no hatches in appearance 1";
}

TEST_F(WorkGdsRenderTest, ParcelLabels) {
    auto* lib = new TTextLog;
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    G->SetDrawParam(0);
    const auto label = [&](const TDPoint& text) {
        TBuf r = Head(116, 40, 0, 4, EmptyLim, 52, 0, 0, 5);
        r.resize(40 + 52);
        auto el = TElemObj::CreateFromPel(&B.Repos, r);
        el->SetHeight(1);
        el->SetWidth(1);
        el->SetXYD({20, 15});
        el->SetXYCTxD(text);
        el->SetCentrCisA(2, 1, false, 0, 15.002);
        el->NulPC_CFlag(0x0010);
        return el;
    };
    auto el = label({20, 15});
    ASSERT_GT(Draw(*el), 0u);
    EXPECT_EQ(lib->Texts, (std::vector<std::string>{"15@16", "2@144"}));
    const TWorkCentrRecM& m = el->wd;
    const platform::TPoint a = G->ToScr(m.pu1m), b = G->ToScr(m.pu2m);
    const auto lines = Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
        return l.size() == 2 && l.front() == a && std::abs(l.back().X - b.X) <= 1 &&
               std::abs(l.back().Y - b.Y) <= 1;
    })) << "the fraction bar";

    // The arrow to a label placed away: only with a leader of 1.7 text units or more.
    const auto figures = [&](const TDPoint& text, bool arrow) {
        auto e = label(text);
        if (arrow)
            e->SetPC_CFlag(0x20);
        return Draw(*e);
    };
    for (const TDPoint t : {TDPoint{21, 15}, TDPoint{30, 15}}) {
        const double leader = [&] {
            auto e = label(t);
            e->CentrToMem(e->wd, 0, 0, G->TextFaktor);
            double smer = 0, dist = 0;
            return e->CentrKsipkaDel(smer, dist);
        }();
        const bool drawn = leader / G->TextFaktor >= 1.7;
        EXPECT_EQ(figures(t, true) > figures(t, false), drawn) << "leader " << leader;
        EXPECT_EQ(drawn, t.X == 30);
    }
    SetGdsFontLib(nullptr);
}

TEST_F(WorkGdsRenderTest, PositionMarkOfAListPoint) {
    TGdsPolyParLvl2& r = *G->Vlvl();
    r.ParN.BodyZobraz = 0;
    r.ParN.ZobrazPolohu = 0x11; // position marks beside the image point only
    struct Case {
        const char* what;
        TDPoint pol;
        bool mark;
    };
    const Case cases[] = {{"0.004 from the image", {10.004, 10}, false},
                          {"0.006 from the image", {10.006, 10}, true},
                          {"undefined", UndefDPoint, false}};
    for (const Case& c : cases) {
        G->SetDrawParam(0);
        G->MalujBod = G->PolohaBodu = true;
        G->RedrObj.Data.P[0] = {10, 10};
        G->RedrObj.Data.P[1] = c.pol;
        Can().Clear();
        G->DrawElement(static_cast<TElemObj*>(nullptr), 0);
        G->FlushCash();
        EXPECT_EQ(!Can().Calls.empty(), c.mark) << c.what;
    }
}

// Point-height labels: the whole part and the decimals written around the label's point by the pair
// of its horizontal alignment, and the point marked; another separator gives one text.
TEST_F(WorkGdsRenderTest, HeightLabels) {
    auto* lib = new TTextLog;
    SetGdsFontLib(std::unique_ptr<TGdsResFont>(lib));
    Views->White.VFlag |= 0x0800;
    G->SetDrawParam(0);
    const TDPoint at{20, 15};
    struct Case {
        uint8_t cen;
        uint16_t flagv;
        std::vector<std::string> texts;
    };
    const Case cases[] = {{0, 2, {"123 @32", " 45@0"}},
                          {0x40, 2, {"123 @96", " 45@64"}},
                          {0x80, 2, {"123 @160", " 45@128"}},
                          {0xC0, 2, {"123 @32", " 45@3"}},
                          {0x40, 0x0102, {"123,45@64"}}};
    for (const Case& c : cases) {
        TBuf r = Head(119, 40, 0, 4, EmptyLim, 30, 0, 0, 5);
        r.resize(40 + 30);
        auto el = TElemObj::CreateFromPel(&B.Repos, r);
        el->SetPvb0(at, c.cen, 12345, TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 7, 0)), 1, 1, 0, 1);
        std::memcpy(el->ed() + 18, &c.flagv, 2); // flagv: two decimals, 0x100 a decimal comma
        lib->Texts.clear();
        ASSERT_GT(Draw(*el), 0u);
        EXPECT_EQ(lib->Texts, c.texts) << "alignment " << int(c.cen);
        const platform::TPoint p = G->ToScr(at);
        const auto lines = Lines();
        const bool dot = std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            return std::all_of(l.begin(), l.end(), [&](const platform::TPoint& q) {
                return std::abs(q.X - p.X) <= 2 && std::abs(q.Y - p.Y) <= 2;
            });
        });
        EXPECT_EQ(dot, c.texts.size() == 2) << "the point marked, alignment " << int(c.cen);
    }
    SetGdsFontLib(nullptr);
}

TEST_F(WorkGdsRenderTest, IndicatedMeasurementsNotInAppearance1) {
    TBuf r = Head(117, 40, 0, 1, EmptyLim, 4 + 2 * 24, 0, 0, 5);
    TBuf body(4 + 2 * 24, 0);
    PutU16(body, 0, 2);
    PutI32(body, 4 + 8, 100); // (1, 1)
    PutI32(body, 4 + 12, 100);
    PutI32(body, 4 + 24 + 8, 3000); // (30, 1)
    PutI32(body, 4 + 24 + 12, 100);
    Append(r, body);
    auto el = TElemObj::CreateFromPel(&B.Repos, r);
    EXPECT_GT(Draw(*el), 0u);
    G->Vlvl()->QydVzhled = 1;
    EXPECT_EQ(Draw(*el), 0u);
}

// Drawn dimensions over the recorded lines, in metres rounded to a decimetre.
class WorkGdsDimTest : public WorkGdsRenderTest {
protected:
    void SetUp() override {
        WorkGdsRenderTest::SetUp();
        Lib = new TTextLog;
        SetGdsFontLib(std::unique_ptr<TGdsResFont>(Lib));
        Views->White.VFlag |= 0x8000;
        G->SetDrawParam(0);
    }
    void TearDown() override {
        SetGdsFontLib(nullptr);
        WorkGdsRenderTest::TearDown();
    }
    // From (5, 10) to (25, 10): the dimension line 2 m off, gaps and overshoots of 0.5 m, terminators
    // 1 m long and 0.5 m wide, the value at the stationing.
    std::unique_ptr<TElemObj> Dimension(uint8_t ktyp, uint16_t kflag, double stationing = 10) {
        auto el = std::make_unique<TElemObj>(&B.Repos, Full(112));
        TDimElemHdr h;
        h.ktyp = ktyp;
        h.kflag = kflag;
        h.Hmul = h.Wmul = 50;
        h.VcOdsaz = h.VcPresah = 25;
        h.TeDel = 50;
        h.TeVys = 25;
        el->SetDimHdr(h);
        for (const TDPoint& p : {TDPoint{5, 10}, TDPoint{25, 10}}) {
            TSelObjVert_2 v;
            v.XY = p;
            v.XYpol = UndefDPoint;
            EXPECT_TRUE(el->AddDimVert(v, true));
        }
        el->SetDimKolm(0, 100); // 2 m at 0.02 m a unit
        el->SetDimKolm(1, int32_t(stationing * 100));
        el->dh().PenC = 5;
        el->dh().PenW = 1;
        return el;
    }
    using TSeg = std::pair<TDPoint, TDPoint>;
    // The two-point lines drawn, in metres.
    std::vector<TSeg> Segments() const {
        std::vector<TSeg> s;
        const auto m = [](const platform::TPoint& p) { return TDPoint{p.X / 10.0, p.Y / 10.0}; };
        for (const auto& l : Lines())
            if (l.size() == 2)
                s.push_back({m(l[0]), m(l[1])});
        return s;
    }
    static bool Has(const std::vector<TSeg>& s, const TDPoint& a, const TDPoint& b) {
        const auto near = [](const TDPoint& p, const TDPoint& q) { return DistDP(p, q) < 0.15; };
        return std::any_of(s.begin(), s.end(), [&](const TSeg& x) {
            return (near(x.first, a) && near(x.second, b)) || (near(x.first, b) && near(x.second, a));
        });
    }
    TTextLog* Lib = nullptr;
};

TEST_F(WorkGdsDimTest, LinearDimension) {
    // Dimension line 0x0001, both extension lines 0x0300, both terminators 0x000C.
    Draw(*Dimension(10, 0x030D));
    auto s = Segments();
    EXPECT_TRUE(Has(s, {5, 9.5}, {5, 7.5})) << "the first extension line from the gap past the line";
    EXPECT_TRUE(Has(s, {25, 9.5}, {25, 7.5}));
    EXPECT_TRUE(Has(s, {5, 8}, {25, 8})) << "the dimension line";
    for (const double y : {7.75, 8.25}) {
        EXPECT_TRUE(Has(s, {5, 8}, {6, y})) << "the arrowheads point outwards";
        EXPECT_TRUE(Has(s, {25, 8}, {24, y}));
    }
    EXPECT_EQ(Lib->Texts.size(), 1u) << "the value";

    // Oblique strokes; without the dimension line each terminator gets its stroke along the line.
    Draw(*Dimension(11, 0x000C));
    s = Segments();
    EXPECT_TRUE(Has(s, {6, 7.5}, {4, 8.5}));
    EXPECT_TRUE(Has(s, {26, 7.5}, {24, 8.5}));
    EXPECT_TRUE(Has(s, {5, 8}, {6.5, 8}));
    EXPECT_TRUE(Has(s, {25, 8}, {23.5, 8}));
    EXPECT_FALSE(Has(s, {5, 8}, {25, 8}));
    EXPECT_FALSE(Has(s, {5, 9.5}, {5, 7.5})) << "no extension lines asked for";
}

TEST_F(WorkGdsDimTest, ValueBeyondTheEnd) {
    // The value 10 m past the second end: a leader to its frame, the second arrowhead turned inwards.
    Draw(*Dimension(10, 0x000D, 30));
    const auto s = Segments();
    EXPECT_TRUE(Has(s, {5, 8}, {25, 8}));
    EXPECT_TRUE(std::any_of(s.begin(), s.end(), [](const TSeg& x) {
        const double y = 8, lo = std::min(x.first.X, x.second.X), hi = std::max(x.first.X, x.second.X);
        return std::abs(x.first.Y - y) < 0.1 && std::abs(x.second.Y - y) < 0.1 && std::abs(lo - 25) < 0.1 &&
               hi > 26;
    })) << "the leader";
    for (const double y : {7.75, 8.25}) {
        EXPECT_TRUE(Has(s, {5, 8}, {6, y}));
        EXPECT_TRUE(Has(s, {25, 8}, {26, y}));
    }
}

} // namespace
} // namespace tarvo::test
