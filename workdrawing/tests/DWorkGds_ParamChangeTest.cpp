#include "workdrawing/tests/ParamChangeFixture.h"

#include "display/DGBroker_View.h" // GDM_VIEWCMD
#include "workdrawing/DWorkGds_Msg.h"

#include <numbers>

namespace tarvo::test {
namespace {

// A line of three vertices, the last one the moving end of the input.
const std::vector<TDPoint> LineOfThree = {{0, 0}, {10, 0}, {20, 5}};

TEST_F(ParamChangeTest, NothingUnderEditChangesNothing) {
    EXPECT_EQ(G->LineParamChange(2, Bod({1, 1})), -1);
    G->SrafParamChange(1, TDPoint{1, 1});
    G->NewPolyStat(0, {1, 1});
    EXPECT_TRUE(Broker.KrStat.Empty());
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(Main->Count(GDM_VIEWCMD), 0u) << "nothing posted";
    EXPECT_TRUE(Form.Log.empty());
}

TEST_F(ParamChangeTest, AClickedPointIsAppendedAndTheToolTold) {
    TElemObj& ed = EditLine(LineOfThree);
    Pom->FixAutoSmer = true;
    EXPECT_EQ(G->LineParamChange(2, Bod({20, 10}, 3)), 0);
    EXPECT_FALSE(Pom->FixAutoSmer) << "the automatic direction fix ends";
    ASSERT_EQ(ed.nVertex(), 4);
    EXPECT_TRUE(Near(ed.GetXY(2), {20, 10}));
    EXPECT_TRUE(Near(ed.GetXY(3), {20, 10})) << "the new moving end";
    EXPECT_EQ(Form.Log, (std::vector<std::string>{"100 0"}));
    // An unknown code only redraws; moves of the ends.
    EXPECT_EQ(G->LineParamChange(999, 0), 0);
    G->LineParamChange(3, TDPoint{30, 30});
    G->LineParamChange(4, TDPoint{25, 25});
    G->LineParamChange(8, TDPoint{-1, -1});
    EXPECT_EQ(Points(ed), (std::vector<TDPoint>{{-1, -1}, {10, 0}, {25, 25}, {30, 30}}));
    G->LineParamChange(3, 7); // a value of the wrong kind changes nothing
    EXPECT_TRUE(Near(ed.GetXY(3), {30, 30}));
}

TEST_F(ParamChangeTest, IdenticalPointsOfTheLineAreRefused) {
    TElemObj& ed = EditLine(LineOfThree);
    EXPECT_EQ(G->LineParamChange(2, Bod({10, 0})), 1);
    EXPECT_EQ(Dialogs.Messages, (std::vector<std::string>{"Totožný bod (E:2)"}));
    EXPECT_EQ(Points(ed), LineOfThree) << "unchanged";

    // Only the vertex before the moving end counts with the flag set (or while digitising).
    G->NeTestTotBod = true;
    EXPECT_EQ(G->LineParamChange(2, Bod({10, 0})), 1);
    EXPECT_EQ(G->LineParamChange(2, Bod({0, 0})), 0);
    EXPECT_EQ(ed.nVertex(), 4);
    G->NeTestTotBod = false;

    // Back to the start of a line of four vertices: close it or not.
    Dialogs.Answers = {TDlgAnswer::No, TDlgAnswer::Yes};
    EditLine({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(G->LineParamChange(2, Bod({0, 0})), 1);
    EXPECT_EQ(G->LineParamChange(2, Bod({0, 0})), 2);
    EXPECT_EQ(Dialogs.Asked, (std::vector<std::string>{"Dotaz: Uzavřít objekt", "Dotaz: Uzavřít objekt"}));
    EXPECT_EQ(R().EdObj->nVertex(), 5) << "Yes lets the point be added";
}

TEST_F(ParamChangeTest, HeightsCompareInHundredths) {
    R().TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_mm, false);
    struct {
        double vertex, clicked;
        int32_t result;
    } cases[] = {{100.004, 100.001, 1}, {100.006, 100.004, 0}, {100.0, 100.0, 1}};
    for (const auto& c : cases) {
        EditLine(LineOfThree, {}, {0, c.vertex, 0});
        EXPECT_EQ(G->LineParamChange(2, Bod({10, 0}, c.clicked)), c.result) << c.vertex << " " << c.clicked;
    }
}

TEST_F(ParamChangeTest, NeighbouringPartsDecideFirst) {
    EditLine(LineOfThree);
    R().PrecObj = Line({{-10, 0}, {-5, 0}});
    EXPECT_EQ(G->LineParamChange(2, Bod({-5, 0})), 1);
    R().SuccObj = Line({{30, 0}, {40, 0}});
    EXPECT_EQ(G->LineParamChange(2, Bod({-10, 0})), 1) << "a following part: no closing";
    R().PrecObj.reset();
    EXPECT_EQ(G->LineParamChange(2, Bod({30, 0})), 1);
    EXPECT_EQ(Dialogs.Messages,
              (std::vector<std::string>{"Totožný bod (P:2)", "Totožný bod (P:1)", "Totožný bod (S:1)"}));
    Dialogs.Answers = {TDlgAnswer::Yes};
    EXPECT_EQ(G->LineParamChange(2, Bod({40, 0})), 2) << "the far end of the following part closes";
}

TEST_F(ParamChangeTest, ACircleThroughThreePointsCompletesAtItsFourthVertex) {
    TElemObj& ed = EditLine({{0, 0}, {10, 0}, {10, 10}}, {0, 3, 3});
    R().ActFeat->SetLGeo(3);
    EXPECT_EQ(G->LineParamChange(2, Bod({10, 10})), 2);
    ASSERT_EQ(ed.nVertex(), 5);
    EXPECT_EQ(Points(ed), (std::vector<TDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 0}, {0, 0}}));
    EXPECT_EQ(ed.GetGeom(3) & 0x0F, 3);
    EXPECT_EQ(ed.GetGeom(4) & 0x0F, 3);
}

TEST_F(ParamChangeTest, SplittingACircleByItsCentre) {
    auto circle = [&] {
        TElemObj& ed = EditLine({{0, 0}}, {4});
        ed.SetR_KruhL(R().TrObj->ToLong(10));
        return &ed;
    };
    TElemObj* ed = circle();
    EXPECT_EQ(G->LineParamChange(28, Bod({10.006, 0})), 0);
    EXPECT_EQ(Dialogs.Messages, (std::vector<std::string>{"Bod neleží na kružnici"}));
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(ed->nVertex(), 1);
    EXPECT_EQ(R().SuccObj, nullptr);

    EXPECT_EQ(G->LineParamChange(28, Bod({10.004, 0})), 2);
    ed = circle();
    ASSERT_EQ(G->LineParamChange(28, Bod({10, 0})), 2);
    ASSERT_NE(R().SuccObj, nullptr);
    const std::vector<TDPoint> a = Points(*ed), b = Points(*R().SuccObj);
    const std::vector<TDPoint> wantA = {{10, 0}, {0, 10}, {-10, 0}}, wantB = {{-10, 0}, {0, -10}, {10, 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Near(a[i], wantA[i])) << i;
        EXPECT_TRUE(Near(b[i], wantB[i])) << i;
    }
    EXPECT_EQ(Codes(*ed), (std::vector<uint8_t>{0, 2, 2}));
    EXPECT_EQ(Codes(*R().SuccObj), (std::vector<uint8_t>{0, 2, 2}));
    EXPECT_EQ(ed->GetVeBatr(1), 4) << "the new points' attribute";
}

TEST_F(ParamChangeTest, SplittingACircleThroughThreePoints) {
    // Counter-clockwise through (10, 0), (0, 10), (-10, 0); P at the bottom lies between vertex 2 and 0.
    TElemObj& ed = EditLine({{10, 0}, {0, 10}, {-10, 0}}, {0, 3, 3});
    ASSERT_EQ(G->LineParamChange(27, Bod({0, -10})), 2);
    EXPECT_EQ(Points(ed), (std::vector<TDPoint>{{0, -10}, {10, 0}, {0, 10}}));
    EXPECT_EQ(Points(*R().SuccObj), (std::vector<TDPoint>{{0, 10}, {-10, 0}, {0, -10}}));
    // P between vertex 0 and 1 on a clockwise circle.
    TElemObj& cw = EditLine({{-10, 0}, {0, 10}, {10, 0}}, {0, 3, 3});
    const double h = 10 / std::numbers::sqrt2;
    ASSERT_EQ(G->LineParamChange(27, Bod({-h, h})), 2);
    EXPECT_LT(DistDP(cw.GetXY(0), {-h, h}), 0.01) << "P in stored units";
    EXPECT_TRUE(Near(cw.GetXY(1), {0, 10}));
    // Collinear points have no circle.
    TElemObj& line = EditLine({{0, 0}, {5, 0}, {10, 0}}, {0, 3, 3});
    R().SuccObj.reset();
    EXPECT_EQ(G->LineParamChange(27, Bod({5, 0})), 0);
    EXPECT_EQ(line.nVertex(), 3);
    EXPECT_EQ(R().SuccObj, nullptr);
}

TEST_F(ParamChangeTest, VertexIndexesOutsideTheLineChangeNothing) {
    TElemObj& ed = EditLine({{0, 0}, {10, 0}});
    TLineAtr moving = ed.GetLineAtr(1);
    moving.stc = 0x0305;
    ed.SetLineAtr(1, moving);
    for (int32_t bad : {-1, 2, 100})
        G->LineParamChange(5, bad);
    EXPECT_EQ(ed.nVertex(), 2);
    EXPECT_EQ(G->LineParamChange(10002, Bod({5, 5})), 1);
    EXPECT_EQ(ed.nVertex(), 2);
    G->LineParamChange(5, 1);
    ASSERT_EQ(ed.nVertex(), 1);
    EXPECT_EQ(ed.GetLineAtr(0).stc, 0x0305) << "vertex 0 takes the removed vertex's attribute";
    // 10000 + i on the last vertex also appends a moving end.
    EditLine({{0, 0}, {10, 0}});
    EXPECT_EQ(G->LineParamChange(10001, Bod({10, 5})), 0);
    EXPECT_EQ(Points(*R().EdObj), (std::vector<TDPoint>{{0, 0}, {10, 5}, {10, 5}}));
}

TEST_F(ParamChangeTest, PointsFromTheListKeepTheirNumbers) {
    ASSERT_NE(R().XSezObj, nullptr);
    ASSERT_EQ(R().XSezObj->SezTyp(), ss_qyd);
    TSelObjVert_2 p = Bod({10, 5});
    p.PID = 77;
    p.exN.KK = {5, 0};
    p.exN.batr = 2;
    TCisloBoduK cb;
    cb.Kat = 0;
    cb.c3 = {1, 2, 3};
    p.exN.cbN.SetC12(cb);
    p.xxxxx = ss_qyd;
    TElemObj& ed = EditLine({{0, 0}, {10, 0}});
    TCisloBoduK old;
    old.c3 = {7, 7, 7};
    ed.SetVeCbN(0, old);
    G->LineParamChange(11, p);
    EXPECT_EQ(ed.GetVePID(1), 77);
    EXPECT_EQ(ed.GetVeKKop(1).K_O, 5);
    EXPECT_EQ(ed.GetVeBatr(1), 2);
    EXPECT_EQ(ed.GetVeCbN(1).c3, cb.c3) << "a number of the list's kind";
    p.xxxxx = ss_qyd2;
    p.XY = {0, 5};
    EXPECT_EQ(G->LineParamChange(10, p), 0);
    EXPECT_EQ(ed.GetVePID(0), 77);
    EXPECT_EQ(ed.GetVeCbN(0).c3, old.c3) << "a number of another kind is left as it was";
    // Without a list the number is empty.
    std::unique_ptr<TXyzObj0> list = std::move(R().XSezObj);
    p.xxxxx = ss_qyd;
    EXPECT_EQ(G->LineParamChange(10, p), 0);
    EXPECT_EQ(ed.GetVeCbN(0).c3, GseTklc{});
    R().XSezObj = std::move(list);
}

TEST_F(ParamChangeTest, FlagsColoursAndTheIntersectionResult) {
    TElemObj& ed = EditLine({{0, 0}, {10, 0}, {20, 0}});
    G->LineParamChange(12, 1);
    EXPECT_TRUE(ed.eh().EFlag & 0x4000);
    G->LineParamChange(12, 0);
    EXPECT_FALSE(ed.eh().EFlag & 0x4000);
    G->LineParamChange(13, 3 + 256 * 2);
    G->LineParamChange(14, 9);
    EXPECT_EQ(ed.dh().BruC, 3);
    EXPECT_EQ(ed.dh().BruS, 2);
    EXPECT_EQ(ed.dh().PenC, 9);
    G->LineParamChange(26, 1);
    EXPECT_EQ(Codes(ed), (std::vector<uint8_t>{0x80, 0x81, 0x81}));
    G->LineParamChange(19, 1234);
    EXPECT_EQ(ed.R_KruhL(), 1234);

    TPrusPomRec pr;
    pr.Bpr = {{5, 5}, {5.5, 5.5}};
    pr.KKpr = {4, 0};
    G->LineParamChange(108, pr);
    G->LineParamChange(125, pr);
    EXPECT_TRUE(Near(ed.GetXY(0), {5, 5}));
    EXPECT_TRUE(Near(ed.GetXYpol(0), {5.5, 5.5})) << "a 15-digit line takes the position point";
    EXPECT_EQ(ed.GetVeKKop(0).K_O, 4);
    EXPECT_TRUE(Near(ed.GetXY(2), {5, 5}));
    EXPECT_NE(ed.GetVeKKop(2).K_O, 4) << "the last vertex keeps its quality code";
}

TEST_F(ParamChangeTest, TheActiveFeatureChangesTheLastSegments) {
    TElemObj& ed = EditLine({{0, 0}, {5, 5}, {10, 0}, {12, 0}}, {0, 2, 2, 2});
    TActFeature& af = *R().ActFeat;
    TLineAtr a;
    a.geo = 1;
    a.stc = 0x0207;
    af.SetLAtr(a);
    TDispHdr dh;
    dh.PenC = 12;
    af.SetDhdr(dh);
    G->LineParamChange(1, {});
    EXPECT_EQ(Codes(ed), (std::vector<uint8_t>{0, 2, 2, 1})) << "the arc's middle point being entered";
    EXPECT_EQ(ed.GetLineAtr(2).stc, 0x0207);
    EXPECT_EQ(ed.GetLineAtr(3).stc, 0x0207);
    EXPECT_EQ(ed.dh().PenC, 12);
    TElemObj& whole = EditLine({{0, 0}, {5, 0}, {8, 3}, {10, 0}}, {0, 1, 2, 2});
    G->LineParamChange(1, {});
    EXPECT_EQ(Codes(whole), (std::vector<uint8_t>{0, 1, 1, 1})) << "a whole arc was entered";
}

TEST_F(ParamChangeTest, HatchChanges) {
    TElemObj& ed = Edit(118);
    ed.SetDataMemL(int32_t(ElemHeadLen + sizeof(TSrafaRec)));
    ed.ComputeDataLen();
    const TDPoint pts[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
    for (uint16_t c = 1; c <= 4; ++c)
        G->SrafParamChange(c, pts[c - 1]);
    G->SrafParamChange(5, 40);
    G->SrafParamChange(6, 60);
    TSrafaRec h;
    std::memcpy(&h, ed.ed(), sizeof h);
    const TDataTransfObj& tr = *R().TrObj;
    EXPECT_EQ(tr.LP_DP(h.pa), pts[0]);
    EXPECT_EQ(tr.LP_DP(h.pb), pts[1]);
    EXPECT_EQ(tr.LP_DP(h.pa1), pts[2]);
    EXPECT_EQ(tr.LP_DP(h.pb1), pts[3]);
    EXPECT_EQ(h.mez, 40);
    EXPECT_EQ(h.dil, 60);
    TSrafaRec whole;
    whole.typs = 3;
    whole.mez = 9;
    G->SrafParamChange(7, whole);
    std::memcpy(&h, ed.ed(), sizeof h);
    EXPECT_EQ(std::memcmp(&h, &whole, sizeof h), 0);
}

TEST_F(ParamChangeTest, TheStateOfLineInput) {
    struct {
        int32_t n;
        TKrStat want;
    } cases[] = {{1, {kr_LzeStorno}},
                 {2, {kr_LzeStorno, kr_MaVrcholy}},
                 {3, {kr_LzeStorno, kr_MaVrcholy, kr_LzeZpet, kr_Restart}},
                 {5, {kr_LzeStorno, kr_MaVrcholy, kr_LzeZpet, kr_LzeUzavrit, kr_Restart}}};
    for (const auto& c : cases) {
        std::vector<TDPoint> pts;
        for (int32_t i = 0; i < c.n; ++i)
            pts.push_back({double(i), 0});
        EditLine(pts);
        Pom->FixSmerFlags = 0x801;
        G->NewPolyStat(0, {});
        EXPECT_EQ(Broker.KrStat.Bits(), c.want.Bits()) << c.n;
        EXPECT_EQ(Pom->FixSmerFlags, c.n > 1 ? 0x1u : 0x801u) << c.n;
    }
    platform::MessageBus().processPendingMessages();
    EXPECT_EQ(Main->Count(GDM_VIEWCMD), 4u);
    EXPECT_EQ(Main->Messages.back().WParam, 0);
    EXPECT_EQ(std::any_cast<int64_t>(Main->Messages.back().LParam), -1);

    // With the mouse in a showing magnifier the point goes to it instead.
    std::vector<platform::TMessage> lupa;
    Pom->Lupa = platform::MessageBus().Register([&](platform::TMessage& m) { lupa.push_back(m); });
    Pom->MysVLupe = true;
    Broker.Events[0].evx = 12;
    Broker.Events[0].evy = 34;
    G->NewPolyStat(0, {7, 8});
    platform::MessageBus().processPendingMessages();
    ASSERT_EQ(lupa.size(), 1u);
    EXPECT_EQ(lupa[0].Msg, GDM_MAGNIFIER);
    EXPECT_EQ(lupa[0].WParam, 12);
    EXPECT_EQ(std::any_cast<int64_t>(lupa[0].LParam), 34);
    EXPECT_EQ(Pom->LupaPoint, (TDPoint{7, 8}));
    EXPECT_EQ(Main->Count(GDM_VIEWCMD), 4u);
    platform::MessageBus().Unregister(Pom->Lupa);
}

} // namespace
} // namespace tarvo::test
