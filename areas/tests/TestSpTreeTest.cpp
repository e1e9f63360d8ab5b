// The line check on small drawings built in code: each fault kind, and the cases next to it that are none.
#include "areas/TestSpTree.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h" // DgnSeed2D
#include "display/tests/FakeFontLib.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Hooks.h"
#include "foundation/DCisBod.h"
#include "store/tests/QydBuilder.h" // TextRecordABC
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include <geos_c.h>

namespace tarvo::test {
namespace {

class TestSpTreeTest : public WorkGdsQy15Test {
public:
    int32_t Line(const std::vector<TDPoint>& pts) { return AddLine(pts, 1); }

protected:
    void SetUp() override {
        WorkGdsQy15Test::SetUp();
        OpenQy15("a.QY15", {Hranice()});
    }
    // The drawing anew, its coordinates kept in millimetres.
    void OpenMm() {
        G.reset();
        std::unique_ptr<TGdsPoly> made =
            Open(Path("mm.QY15"), otNew, Catalogue({Hranice()}, "cat.bin"), ss_qy15);
        made->Repos()->SetRoundType(rt_mm);
        made.reset();
        G = Open(Path("mm.QY15"), otEdit, {}, ss_qy15);
    }
    static TFeatureRec Hranice() { return Feature(1, Fea_Line, "Hranice", 1, 0x0001); }
    // The check with all tests, MinLen 0.05 and MaxLen 10, close distance 0.05.
    TestSpRObj& Run() {
        T.SetGds(G.get());
        T.SetTestPar(0.05, 10, 0.05, true, true, true, true, true, true);
        T.NulujTest();
        uint32_t t = 0, t1 = 0;
        int32_t n = 0;
        T.TestujObj(t, t1, n, {});
        return T;
    }
    // The same over the elements of feature 1 chosen in the chooser, as the window runs it.
    TestSpRObj& RunChosen() {
        ReposPorts().VybFeat = [](TFeatureQYD&, TDefTopoRec& topo, TFeatChooserAnswer&) {
            topo.EBits->SetBit(1, true);
            return true;
        };
        T.SetGds(G.get());
        EXPECT_TRUE(T.VyberTopo());
        return Run();
    }
    static std::vector<const TObjSelect*> Sels(TObjSelectMem& l) {
        std::vector<const TObjSelect*> v;
        for (int32_t i = 0; i < l.Count(); ++i)
            v.push_back(static_cast<const TObjSelect*>(l.GetRecPtr(i)));
        return v;
    }
    static std::vector<TIntersectRecX> Crossings(TIntersectObj& l) {
        std::vector<TIntersectRecX> v;
        for (int32_t i = 0; i < l.Count(); ++i)
            v.push_back(*static_cast<const TIntersectRecX*>(l.GetRecPtr(i)));
        return v;
    }
    static uint16_t Code(const TObjSelect& s) {
        uint16_t c = 0;
        std::memcpy(&c, s.Data.Variant + 8, sizeof c);
        return c;
    }
    TestSpRObj T;
};

TEST_F(TestSpTreeTest, ASharedEndVertexIsAJoinedNode) {
    const int32_t a = Line({{0, 0}, {10, 0}}), b = Line({{10, 0}, {10, 5}});
    TestSpRObj& t = Run();
    EXPECT_EQ(t.ErrO.Pruser->Count(), 0);
    EXPECT_EQ(t.ErrO.Dupl->Count(), 0);
    EXPECT_EQ(t.ErrO.BlBo->Count(), 0);
    EXPECT_EQ(t.Spojeni(a), SpojenKonec);
    EXPECT_EQ(t.Spojeni(b), SpojenZacatek);
    const auto loose = Sels(*t.ErrO.VolKon);
    ASSERT_EQ(loose.size(), 2u) << "the two outer ends";
    for (const TObjSelect* s : loose)
        EXPECT_NE(double(s->Data.P[0].X + s->Data.P[0].Y), 10.0) << "not the node";
}

TEST_F(TestSpTreeTest, AProperCrossing) {
    Line({{0, 0}, {10, 10}});
    Line({{0, 10}, {10, 0}});
    const auto x = Crossings(*Run().ErrO.Pruser);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(Code(x[0].e1), 7);
    EXPECT_EQ(Code(x[0].e2), 7);
    EXPECT_NEAR(double(x[0].e1.Data.P[0].X), 5, 1e-9);
}

// A T without a vertex: a crossing with codes 3 and 7 and a close point at distance 0; the end is joined
// but meets no other line end, so the grouping still reports it (code 8).
TEST_F(TestSpTreeTest, ATJointInsideASegment) {
    const int32_t a = Line({{0, 0}, {10, 0}}), b = Line({{5, 0}, {5, 5}});
    TestSpRObj& t = Run();
    const auto x = Crossings(*t.ErrO.Pruser);
    ASSERT_EQ(x.size(), 1u);
    const TObjSelect& onA = x[0].e1.Data.IDO4 == a ? x[0].e1 : x[0].e2;
    const TObjSelect& onB = x[0].e1.Data.IDO4 == b ? x[0].e1 : x[0].e2;
    EXPECT_EQ(Code(onA), 7);
    EXPECT_EQ(Code(onB), 3);
    const auto close = Sels(*t.ErrO.BlBo);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(int64_t(close[0]->Data.IDO4), b);
    EXPECT_EQ(double(close[0]->Data.P[0].X), 5);
    EXPECT_EQ(t.Spojeni(b), SpojenZacatek);
    bool grouped = false;
    for (const TObjSelect* s : Sels(*t.ErrO.VolKon))
        grouped |= s->Data.IDO4 == b && s->Data.P[0].X == 5 && s->Data.P[0].Y == 0 && s->Data.KK.TpObr() == 8;
    EXPECT_TRUE(grouped);
}

TEST_F(TestSpTreeTest, ALineEndingOnAnInnerVertex) {
    Line({{0, 0}, {5, 0}, {10, 0}});
    const int32_t b = Line({{5, 0}, {5, 5}});
    TestSpRObj& t = Run();
    EXPECT_GE(t.ErrO.Pruser->Count(), 1);
    EXPECT_EQ(t.Spojeni(b), SpojenZacatek);
    EXPECT_EQ(t.ErrO.BlBo->Count(), 0) << "vertices shared exactly are not close points";
}

TEST_F(TestSpTreeTest, OneLineAgainstItself) {
    Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(Run().ErrO.Pruser->Count(), 0) << "consecutive segments never cross";
    EXPECT_EQ(T.ErrO.Dupl->Count(), 0);
    G.reset();
    SetUp();
    Line({{0, 0}, {10, 0}, {5, 0}});
    EXPECT_EQ(Run().ErrO.Dupl->Count(), 1) << "a line running back over itself";
}

TEST_F(TestSpTreeTest, AClosedPolylineHasNoLooseEnd) {
    const int32_t a = Line({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    TestSpRObj& t = Run();
    EXPECT_EQ(t.ErrO.VolKon->Count(), 0);
    EXPECT_EQ(t.Spojeni(a), SpojenZacatek | SpojenKonec);
    EXPECT_EQ(t.ErrO.Pruser->Count(), 0);
}

// A "Volný konec" symbol on a line end keeps that end out of the findings; the other end is still loose. Only
// the lines' feature is chosen: the marks come in through their own.
TEST_F(TestSpTreeTest, AMarkedLooseEndIsNotReported) {
    OpenQy15("m.QY15", {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Point, "Volný konec")});
    Line({{0, 0}, {10, 0}});
    TElemObj mark(&R(), ToTypElem(2, 113));
    mark.SetXYL(R().TrObj->DP_LP({10, 0}));
    mark.SetSymb(1);
    mark.SetHeight(0.5);
    mark.SetLvlEl(10);
    mark.SetIdfEl(2);
    mark.ComputeLimits();
    R().AddObj(mark);
    TestSpRObj& t = RunChosen();
    EXPECT_EQ(t.nFVOLKON, 1);
    const auto loose = Sels(*t.ErrO.VolKon);
    ASSERT_EQ(loose.size(), 1u);
    EXPECT_EQ(double(loose[0]->Data.P[0].X), 0);
}

TEST_F(TestSpTreeTest, TheLengthLimitsAreStrict) {
    Line({{0, 0}, {0.05, 0}, {10.05, 0}, {20.06, 0}, {20.1, 0}});
    TestSpRObj& t = Run();
    const auto shorts = Sels(*t.ErrO.MMin), longs = Sels(*t.ErrO.MMax);
    ASSERT_EQ(shorts.size(), 1u) << "0.05 is not short, 0.04 is";
    EXPECT_EQ(SelPart(*shorts[0]), 3);
    ASSERT_EQ(longs.size(), 1u) << "10 is not long, 10.01 is";
    EXPECT_EQ(SelPart(*longs[0]), 2);
}

TEST_F(TestSpTreeTest, ALooseShortLineCountsInItsClass) {
    Line({{0, 0}, {0.05, 0}});
    TestSpRObj& t = Run();
    EXPECT_EQ(t.nVolA[0].Pocet, 0);
    EXPECT_EQ(t.nVolA[1].Pocet, 2) << "both loose ends of the 0.05 m line, in the class up to 0.05";
    EXPECT_EQ(t.nVolUsecka, 2);
}

// Centroids are checked against lines and against each other by their labels' frames.
class TestSpTreeCentroidTest : public TestSpTreeTest {
protected:
    void SetUp() override {
        TestSpTreeTest::SetUp();
        SetGdsFontLib(std::make_unique<TFakeFontLib>());
    }
    void TearDown() override {
        SetGdsFontLib(nullptr);
        TestSpTreeTest::TearDown();
    }
    // A centroid whose label "A12" stands at its point; its frame's box in box.
    std::unique_ptr<TElemObj> Label(const TDPoint& at, TDRect& box) {
        TBuf r = Head(122, 10, 1, 0, EmptyLim, 44, 0, 0, 7);
        r.resize(40 + 44);
        auto c = TElemObj::CreateFromPel(&R(), r);
        c->SetHeight(2);
        c->SetWidth(2);
        c->SetXYD(at);
        c->SetXYCTxD(at);
        c->SetCentrCisA("A12", 1);
        c->ComputeLimits();
        box = c->GetLimits();
        return c;
    }
    int32_t Centroid(const TDPoint& at, TDRect& box) { return R().AddObj(*Label(at, box)); }
    // A text of the height at the point; its box in box.
    int32_t Text(const TDPoint& at, const std::string& text, double h, TDRect& box) {
        TElemObj el(&R(), Full(17));
        el.LoadFromPel(TextRecordABC());
        el.SetElTxt(text);
        el.SetHeight(h);
        el.SetWidth(h);
        el.SetIdfEl(1);
        el.SetLvlEl(10);
        el.SetXYD(at);
        el.ComputeLimits();
        box = el.GetLimits();
        return R().AddObj(el);
    }
    // The label test over the elements of feature 1, the chooser giving the margin.
    TestSpRObj& RunLabels(double margin) {
        ReposPorts().VybAktFeat = [margin](TAbstractRepos&, uint16_t kinds, TDefTopoRec& topo, double& m) {
            EXPECT_EQ(kinds, 182);
            topo.EBits->SetBit(1, true);
            m = margin;
            return true;
        };
        T.SetGds(G.get());
        EXPECT_TRUE(T.VyberTopoTxt());
        EXPECT_DOUBLE_EQ(T.PosRamu, margin);
        T.NulujTest();
        uint32_t t = 0, t1 = 0;
        int32_t n = 0;
        T.TestujTxtObj(t, t1, n, {});
        EXPECT_TRUE(T.JeTestTxt);
        return T;
    }
    // The crossing findings of the pair.
    int32_t Findings(int32_t a, int32_t b) {
        int32_t n = 0;
        for (const TIntersectRecX& x : Crossings(*T.ErrO.Pruser))
            n += std::minmax(int32_t(x.e1.Data.IDO4), int32_t(x.e2.Data.IDO4)) == std::minmax(a, b);
        return n;
    }
};

TEST_F(TestSpTreeCentroidTest, ALineAgainstALabelFrame) {
    struct TCase {
        const char* What;
        bool LineFirst;        // the line has the lower number: it is A of the pair
        double X1, X2, Y1, Y2; // the line in shares of the frame's box
        int32_t Want;
    };
    const TCase cases[] = {
        {"through the frame: its two edges", false, 0.5, 0.5, -1, 2, 2},
        {"through the frame, the line tested first", true, 0.5, 0.5, -1, 2, 2},
        {"wholly inside: its two vertices", false, 0.25, 0.75, 0.5, 0.5, 2},
        {"beside the frame", false, 2, 2, -1, 2, 0},
    };
    // Each case at its own place in one drawing.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    double at = 0;
    for (const TCase& c : cases) {
        TDRect box{};
        auto label = Label({at += 100, 50}, box);
        auto share = [&](double x, double y) {
            return TDPoint{box.X1 + x * (box.X2 - box.X1), box.Y1 + y * (box.Y2 - box.Y1)};
        };
        ASSERT_GT(box.X2 - box.X1, 1) << c.What;
        const int32_t line = c.LineFirst ? Line({share(c.X1, c.Y1), share(c.X2, c.Y2)}) : 0;
        const int32_t centroid = R().AddObj(*label);
        pairs.push_back({centroid, c.LineFirst ? line : Line({share(c.X1, c.Y1), share(c.X2, c.Y2)})});
    }
    RunChosen();
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(Findings(pairs[i].first, pairs[i].second), cases[i].Want) << cases[i].What;
}

TEST_F(TestSpTreeCentroidTest, TwoOverlappingLabelsCollide) {
    TDRect a{}, b{}, c{};
    const int32_t first = Centroid({50, 50}, a);
    const int32_t second = Centroid({50 + (a.X2 - a.X1) / 2, 50 + (a.Y2 - a.Y1) / 2}, b);
    const int32_t far = Centroid({80, 80}, c);
    RunChosen();
    EXPECT_EQ(Findings(first, second), 2) << "two edges crossing";
    EXPECT_EQ(Findings(first, far), 0);
    EXPECT_EQ(Findings(second, far), 0);
}

// A text wholly inside a centroid's frame: no edges cross, its four corners lie inside, in the exact and in
// the grown frames alike.
TEST_F(TestSpTreeCentroidTest, ATextWhollyInsideACentroidFrame) {
    TDRect box{}, tb{};
    const int32_t c = Centroid({50, 50}, box);
    const int32_t t = Text({(box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2}, "x", 0.2, tb);
    ASSERT_TRUE(tb.X1 > box.X1 + 0.1 && tb.X2 < box.X2 - 0.1 && tb.Y1 > box.Y1 + 0.1 && tb.Y2 < box.Y2 - 0.1);
    TestSpRObj& r = RunLabels(0.05);
    ASSERT_EQ(r.ErrO.PrusTx->Count(), 4);
    std::set<std::pair<double, double>> corners;
    for (int32_t i = 0; i < r.ErrO.PrusTx->Count(); ++i) {
        const auto& x = *static_cast<const TIntersectRecX*>(r.ErrO.PrusTx->GetRecPtr(i));
        EXPECT_EQ(std::minmax(int32_t(x.e1.Data.IDO4), int32_t(x.e2.Data.IDO4)), std::minmax(c, t));
        const TDPoint p = x.e1.Data.P[0];
        EXPECT_TRUE(p.X >= tb.X1 - 1e-6 && p.X <= tb.X2 + 1e-6 && p.Y >= tb.Y1 - 1e-6 && p.Y <= tb.Y2 + 1e-6);
        corners.insert({p.X, p.Y});
    }
    EXPECT_EQ(corners.size(), 4u) << "each corner of the text";
    EXPECT_EQ(Findings(c, t), 4) << "the grown frames too";
    EXPECT_EQ(r.NumErr, 8);
}

// A line 0.03 m below a text: clear of the exact frame, through the frame grown by 0.05 m, whose two sides it
// crosses; with a margin of 0.02 m clear of both.
TEST_F(TestSpTreeCentroidTest, ALineNearATextMeetsOnlyItsGrownFrame) {
    for (const auto& [margin, grown] : {std::pair{0.05, 2}, std::pair{0.02, 0}}) {
        SCOPED_TRACE(margin);
        OpenMm();
        TDRect tb{};
        const int32_t t = Text({50, 50}, "ABC", 1, tb);
        const int32_t l = Line({{tb.X1 - 5, tb.Y1 - 0.03}, {tb.X2 + 5, tb.Y1 - 0.03}});
        TestSpRObj& r = RunLabels(margin);
        EXPECT_EQ(r.ErrO.PrusTx->Count(), 0);
        EXPECT_EQ(Findings(t, l), grown);
    }
}

// A symbol's frame against a line through it; two symbols whose stored boxes lie 0.04 m apart do not collide,
// not even in the frames grown by 0.05 m, since their boxes must meet first.
TEST_F(TestSpTreeCentroidTest, SymbolFrames) {
    static_cast<TFakeFontLib*>(GdsFontLib())->Symbols = {"", "ZN"};
    ReposPorts().JmenoZnackyDleKodu = [](uint16_t) { return std::string("ZN"); };
    auto symbol = [&](const TDPoint& at, TDRect& box) {
        TElemObj el(&R(), ToTypElem(2, 113));
        el.SetXYL(R().TrObj->DP_LP(at));
        el.SetSymb(1);
        el.SetHeight(0.5);
        el.SetLvlEl(10);
        el.SetIdfEl(1);
        el.ComputeLimits();
        box = el.GetLimits();
        return R().AddObj(el);
    };
    TDRect a{}, b{};
    const int32_t first = symbol({50, 50}, a);
    const double side = a.X2 - a.X1;
    ASSERT_GT(side, 0.5);
    const int32_t second = symbol({50 + side + 0.04, 50}, b);
    ASSERT_NEAR(b.X1 - a.X2, 0.04, 0.011);
    const int32_t line = Line({{50, a.Y1 - 5}, {50, a.Y2 + 5}});
    TestSpRObj& r = RunLabels(0.05);
    EXPECT_EQ(Findings(first, line), 2) << "the grown frame's two sides";
    EXPECT_EQ(Findings(first, second), 0);
    int32_t exact = 0;
    for (int32_t i = 0; i < r.ErrO.PrusTx->Count(); ++i) {
        const auto& x = *static_cast<const TIntersectRecX*>(r.ErrO.PrusTx->GetRecPtr(i));
        exact += std::minmax(int32_t(x.e1.Data.IDO4), int32_t(x.e2.Data.IDO4)) == std::minmax(first, line);
    }
    EXPECT_EQ(exact, 2) << "the exact frame's two sides";
}

// A point-number label's frame, as the drawing frames its number, against a line through it.
TEST_F(TestSpTreeCentroidTest, APointLabelFrame) {
    TElemObj el(&R(), Full(125));
    el.SetLvlEl(10);
    el.SetIdfEl(1);
    el.SetBezCisel(false);
    el.SetPcb0({50, 50}, 0, TCisloBoduKM::Of(MakeCisloBoduM2(-1, 1230, 5, 9, 0)), 1, 1, 0, 1);
    el.ComputeLimits();
    const TDRect box = el.GetLimits();
    ASSERT_GT(box.X2 - box.X1, 0.1);
    const int32_t label = R().AddObj(el);
    const double x = (box.X1 + box.X2) / 2;
    const int32_t line = Line({{x, box.Y1 - 5}, {x, box.Y2 + 5}});
    std::array<TDPoint, 10> ram{};
    ASSERT_TRUE(G->RamecPcb(el, ram)) << "the drawing's frame of the label";
    TestSpRObj& r = RunLabels(0.05);
    EXPECT_EQ(Findings(label, line), 2);
    EXPECT_GT(r.ErrO.PrusTx->Count(), 0);
}

// The label test's findings in the design file, read back: "x" on level 57 in colour 192 (symbology 0xC000)
// for the grown frames, "L" on level 58 for the exact ones.
TEST_F(TestSpTreeCentroidTest, TheLabelTestsDesignFile) {
    TDRect box{}, tb{};
    Centroid({50, 50}, box);
    Text({(box.X1 + box.X2) / 2, (box.Y1 + box.Y2) / 2}, "x", 0.2, tb);
    TestSpRObj& r = RunLabels(0.05);
    const std::string dgn = Write("labels.dgn", DgnSeed2D());
    int32_t written = 0;
    ChybyDoDgn(r, dgn, 1.5, written);
    EXPECT_EQ(written, 8);
    TDgnObj d(dgn, fmOpenRead | fmShareDenyNone, nullptr);
    std::multiset<std::string> texts;
    for (int32_t i = 1; i <= d.CountRec(); ++i)
        if (d.GetElement(i, d.Elem) && d.Elem.ElTyp == 17)
            texts.insert(d.GetTxtText(d.Elem) + " " + std::to_string(d.Elem.ElLev) + " " +
                         std::to_string(d.GetElColor()));
    EXPECT_EQ(texts, (std::multiset<std::string>{"L 58 1", "L 58 1", "L 58 1", "L 58 1", "x 57 192",
                                                 "x 57 192", "x 57 192", "x 57 192"}));
}

// Ends closer than 0.0005 m but not equal meet, also with another end between them in X; a far one not.
TEST(TestSpTreeEnds, NearlyEqualEndsMeet) {
    const std::vector<TDPoint> ends = {{100, 50}, {100.0001, 80}, {100.0003, 50}, {100.0006, 50}, {90, 0}};
    EXPECT_EQ(KonceSeSetkaji(ends), (std::vector<bool>{true, false, true, true, false}))
        << "100.0003 meets both 100 and 100.0006";
}

TEST_F(TestSpTreeTest, ZrusVolneUseckyDeletesOnlyLinesUpToTheLength) {
    const int32_t a = Line({{0, 0}, {0.02, 0}}), b = Line({{5, 5}, {5.021, 5}});
    ZrusVolneUsecky(*G, {1}, 0.02);
    EXPECT_FALSE(R().GotoObj_(R().i_St, a));
    EXPECT_TRUE(R().GotoObj_(R().i_St, b));
}

// The repair's lines of the drawing, each as its vertices, with the numbers of the vertices.
struct TRepaired {
    std::vector<TDPoint> Pts;
    std::vector<TCisloBoduK> Cbs;
};

class KrizeniHranTest : public TestSpTreeTest {
protected:
    void SetUp() override {
        TestSpTreeTest::SetUp();
        ReposPorts().VybFeat = [](TFeatureQYD&, TDefTopoRec& topo, TFeatChooserAnswer&) {
            topo.EBits->SetBit(1, true);
            return true;
        };
    }
    int32_t Numbered(const std::vector<TDPoint>& pts, const std::vector<TCisloBoduK>& cbs) {
        TElemObj el(&R(), ToTypElem(2, 115));
        MakeLine(el, pts);
        for (size_t i = 0; i < cbs.size(); ++i)
            el.SetVeCbN(int32_t(i), cbs[i]);
        el.SetTypEl(115);
        el.SetLvlEl(10);
        el.SetIdfEl(1);
        el.SetBezCisel(false);
        el.ComputeLimits();
        const TStatBits noSez(R().FStat, rsNoSez); // the drawing has no coordinate list
        return R().AddObj(el);
    }
    std::vector<TRepaired> Lines() {
        std::vector<TRepaired> out;
        R().StartObjekty(NoLimits(), true, R().i_St);
        while (R().NextObjektRO(R().i_St)) {
            const TElemObj& el = *R().i_St.ActObj;
            if (!TestSpRObj::IsLine(el))
                continue;
            TRepaired l;
            for (int32_t i = 0; i < el.nVertex(); ++i) {
                l.Pts.push_back(el.GetXY(i));
                l.Cbs.push_back(el.GetVeCbN(i));
            }
            out.push_back(l);
        }
        return out;
    }
    static int32_t At(const TRepaired& l, const TDPoint& p) {
        for (size_t i = 0; i < l.Pts.size(); ++i)
            if (DistDP(l.Pts[i], p) < 1e-6)
                return int32_t(i);
        return -1;
    }
};

TEST_F(KrizeniHranTest, TwoCrossingLinesBecomeFourMeetingInOneVertex) {
    Line({{0, 0}, {10, 10}});
    Line({{0, 10}, {10, 0}});
    T.SetGds(G.get());
    EXPECT_EQ(T.KrizeniHranX(), 0);
    const std::vector<TRepaired> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (const TRepaired& l : lines) {
        ASSERT_EQ(l.Pts.size(), 2u);
        EXPECT_GE(At(l, {5, 5}), 0) << "every part ends in the crossing";
    }
}

// Two crossings within 0.0075 m on one segment give that line one vertex, and both other lines theirs at the
// same point.
TEST_F(KrizeniHranTest, CrossingsWithinTheToleranceAreOnePoint) {
    Line({{0, 0}, {10, 0}});
    Line({{5, -5}, {5, 5}});
    Line({{5.004, -5}, {5.004, 5}});
    T.SetGds(G.get());
    T.KrizeniHranX();
    const std::vector<TRepaired> lines = Lines();
    EXPECT_EQ(lines.size(), 6u) << "each line in two";
    std::vector<TDPoint> split;
    for (const TRepaired& l : lines)
        for (const TDPoint& p : l.Pts)
            if (std::fabs(p.Y) < 0.01 && p.X > 4 && p.X < 6)
                split.push_back(p);
    ASSERT_FALSE(split.empty());
    for (const TDPoint& p : split)
        EXPECT_LT(DistDP(p, split.front()), 1e-9) << "one common point";
}

// Two crossings on one segment of a millimetre drawing: apart by less than 0.0075 m they are one vertex of
// the crossed line, from there on two (5.0075 is kept as 5.008).
TEST_F(KrizeniHranTest, TheToleranceBandOfTheRepair) {
    for (const auto& [gap, points] : {std::pair{0.005, 1u}, std::pair{0.007, 1u}, std::pair{0.0075, 2u},
                                      std::pair{0.008, 2u}, std::pair{0.01, 2u}}) {
        SCOPED_TRACE(gap);
        OpenMm();
        Line({{0, 0}, {10, 0}});
        Line({{5, -5}, {5, 5}});
        Line({{5 + gap, -5}, {5 + gap, 5}});
        T.SetGds(G.get());
        T.KrizeniHranX();
        std::set<std::pair<double, double>> onAxis;
        for (const TRepaired& l : Lines())
            for (const TDPoint& p : l.Pts)
                if (std::fabs(p.Y) < 0.01 && p.X > 4 && p.X < 6)
                    onAxis.insert({p.X, p.Y});
        EXPECT_EQ(onAxis.size(), points);
    }
}

// The same crossings in a first-generation drawing (lines of code 121) and in a 15-digit one (115) give the
// same parts; in the first, a line of code 115 is split where the drawing's own lines cross it.
TEST_F(KrizeniHranTest, AFirstGenerationDrawingIsSplitAsA15DigitOne) {
    std::vector<std::set<std::vector<std::pair<double, double>>>> parts;
    for (const TSezTyp family : {ss_qyd, ss_qy15}) {
        G.reset();
        const std::string file = Path(family == ss_qyd ? "old.qyd" : "new.QY15");
        Open(file, otNew, Catalogue({Hranice()}, "cat.bin"), family).reset();
        G = Open(file, otEdit, {}, family);
        ASSERT_TRUE(G && G->Repos());
        const uint8_t own = R().LineElTyp();
        EXPECT_EQ(own, family == ss_qyd ? 121 : 115);
        auto line = [&](const std::vector<TDPoint>& pts, uint8_t code) {
            TElemObj el(&R(), ToTypElem(2, code));
            el.SetBezCisel(true);
            for (size_t i = 0; i < pts.size(); ++i)
                el.AddDPoint(pts[i], i == 0 ? 0 : 1);
            el.SetLvlEl(10);
            el.SetIdfEl(1);
            el.ComputeLimits();
            ASSERT_GT(R().AddObj(el), 0);
        };
        line({{0, 0}, {10, 10}}, own);
        line({{0, 10}, {10, 0}}, own);
        line({{2, 0}, {2, 10}}, 115);
        T.SetGds(G.get());
        T.KrizeniHranX();
        std::set<std::vector<std::pair<double, double>>> these;
        for (const TRepaired& l : Lines()) {
            std::vector<std::pair<double, double>> pts;
            for (const TDPoint& p : l.Pts)
                pts.push_back({std::round(p.X * 100) / 100, std::round(p.Y * 100) / 100});
            these.insert(pts);
        }
        parts.push_back(these);
    }
    EXPECT_EQ(parts[0].size(), 9u) << "each line in three";
    EXPECT_EQ(parts[0], parts[1]);
}

// Lines crossing an arc inside, in either half: the arc becomes arcs meeting in the crossings, each through a
// middle of its own on the same circle; the lines are split there too.
TEST_F(KrizeniHranTest, AnArcCrossedInsideBecomesArcsOfItsCircle) {
    for (const std::vector<double>& xs : {std::vector<double>{1}, std::vector<double>{1, -2}}) {
        SCOPED_TRACE(xs.size());
        OpenQy15("arc.QY15", {Hranice()});
        AddLine({{-5, 0}, {0, 5}, {5, 0}}, 1, {0, 2, 2});
        for (const double x : xs)
            Line({{x, -1}, {x, 10}});
        T.SetGds(G.get());
        T.KrizeniHranX();
        size_t arcs = 0, straight = 0;
        for (const TRepaired& l : Lines()) {
            if (l.Pts.size() != 3) {
                ++straight;
                continue;
            }
            ++arcs;
            for (const TDPoint& p : l.Pts)
                EXPECT_NEAR(std::hypot(p.X, p.Y), 5, 0.01) << "on the arc's circle";
            EXPECT_GT(std::min(DistDP(l.Pts[1], l.Pts[0]), DistDP(l.Pts[1], l.Pts[2])), 0.3)
                << "a middle of its own";
            bool atCrossing = false;
            for (const double x : xs)
                for (const TDPoint& end : {l.Pts.front(), l.Pts.back()})
                    atCrossing |= DistDP(end, {x, std::sqrt(25 - x * x)}) < 0.01;
            EXPECT_TRUE(atCrossing);
        }
        EXPECT_EQ(arcs, xs.size() + 1);
        EXPECT_EQ(straight, 2 * xs.size());
    }
}

// A crossing on a numbered vertex of one line gives the other line a vertex with that number there; a
// crossing at a line's own start vertex adds nothing to it.
TEST_F(KrizeniHranTest, ACrossingOnAVertexTakesItsNumber) {
    const TCisloBoduK k = MakeCisloBoduM2(-1, 6930, 12, 5, 0);
    Numbered({{0, 0}, {5, 5}, {10, 10}}, {TCisloBoduK{}, k, TCisloBoduK{}});
    Numbered({{0, 10}, {10, 0}}, {});
    Numbered({{5, 5}, {5, 20}}, {}); // starts on the numbered vertex
    T.SetGds(G.get());
    T.KrizeniHranX();
    const std::vector<TRepaired> lines = Lines();
    int32_t withNumber = 0, starting = 0;
    for (const TRepaired& l : lines) {
        const int32_t i = At(l, {5, 5});
        ASSERT_GE(i, 0);
        withNumber += l.Cbs[size_t(i)] == k;
        starting += l.Pts.size() == 2 && l.Pts.back().Y == 20;
    }
    EXPECT_EQ(lines.size(), 5u)
        << "the numbered line and the crossing one split in two, the starting one kept";
    EXPECT_EQ(withNumber, 4) << "both parts of both lines through it";
    EXPECT_EQ(starting, 1);
}

// A line end stopping the gap short of another line's inside (a millimetre drawing): within the intersection
// tolerance (1.5 x 0.005 m, exclusive) it touches, a crossing (codes 3 and 7) and a joined end that meets no
// other end, so still reported; from there on it is loose and only a close point.
TEST_F(TestSpTreeTest, TheToleranceBandOfATouch) {
    struct TCase {
        double Gap;
        int32_t Crossings;
        uint16_t Joined;
    };
    for (const TCase c : {TCase{0.005, 1, SpojenZacatek}, TCase{0.007, 1, SpojenZacatek}, TCase{0.0075, 0, 0},
                          TCase{0.008, 0, 0}, TCase{0.01, 0, 0}}) {
        SCOPED_TRACE(c.Gap);
        OpenMm();
        Line({{0, 0}, {10, 0}});
        const int32_t b = Line({{5, c.Gap}, {5, 5}});
        TestSpRObj& t = Run();
        const auto x = Crossings(*t.ErrO.Pruser);
        ASSERT_EQ(int32_t(x.size()), c.Crossings);
        if (!x.empty()) {
            EXPECT_EQ(Code(x[0].e1.Data.IDO4 == b ? x[0].e1 : x[0].e2), 3);
        }
        EXPECT_EQ(t.Spojeni(b), c.Joined);
        const auto close = Sels(*t.ErrO.BlBo);
        ASSERT_EQ(close.size(), 1u);
        EXPECT_EQ(int64_t(close[0]->Data.IDO4), b);
        int32_t looseAtGap = 0;
        for (const TObjSelect* s : Sels(*t.ErrO.VolKon))
            looseAtGap += s->Data.IDO4 == b && s->Data.P[0].Y < 1;
        EXPECT_EQ(looseAtGap, 1);
    }
}

// Close points at an arc: a line end 0.03 m off the arc's circle where the circle's nearest point lies on the
// arc, and the arc's middle vertex 0.03 m from that line's end; the same end below the arc's circle, off the
// arc, none.
TEST_F(TestSpTreeTest, ClosePointsAtAnArc) {
    const int32_t arc = AddLine({{-5, 0}, {0, 5}, {5, 0}}, 1, {0, 2, 2});
    const int32_t above = Line({{0, 5.03}, {0, 10}});
    Line({{0, -5.03}, {0, -10}});
    std::set<std::pair<int64_t, std::pair<double, double>>> got;
    for (const TObjSelect* s : Sels(*Run().ErrO.BlBo)) {
        const int64_t owner = s->Data.IDO4;
        got.insert({owner, {std::round(s->Data.P[0].X * 100) / 100, std::round(s->Data.P[0].Y * 100) / 100}});
    }
    const std::set<std::pair<int64_t, std::pair<double, double>>> want = {{above, {0.0, 5.03}},
                                                                          {arc, {0.0, 5.0}}};
    EXPECT_EQ(got, want);
}

// A full circle: a line through it crosses it twice inside both (codes 7); a line ending 0.03 m outside it is
// a close point at the circle line; the circle has no ends to be loose.
TEST_F(TestSpTreeTest, AFullCircle) {
    TElemObj el(&R(), ToTypElem(2, 115));
    MakeLine(el, {{50, 50}}, {4});
    el.SetGeom(0, 4); // the store starts every line with kind 0
    el.SetTypEl(115);
    el.SetLvlEl(10);
    el.SetIdfEl(1);
    el.SetR_KruhL(R().TrObj->ToLong(5));
    el.ComputeLimits();
    const int32_t circle = R().AddObj(el);
    ASSERT_GT(circle, 0);
    const int32_t through = Line({{40, 50}, {60, 50}});
    const int32_t near = Line({{50, 55.03}, {50, 60}});
    TestSpRObj& t = Run();
    int32_t crossings = 0;
    for (const TIntersectRecX& x : Crossings(*t.ErrO.Pruser)) {
        ASSERT_EQ(std::minmax(int64_t(x.e1.Data.IDO4), int64_t(x.e2.Data.IDO4)),
                  std::minmax<int64_t>(circle, through));
        EXPECT_EQ(Code(x.e1), 7);
        EXPECT_EQ(Code(x.e2), 7);
        ++crossings;
    }
    EXPECT_EQ(crossings, 2);
    const auto close = Sels(*t.ErrO.BlBo);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(int64_t(close[0]->Data.IDO4), near);
    for (const TObjSelect* s : Sels(*t.ErrO.VolKon))
        EXPECT_NE(int64_t(s->Data.IDO4), circle);
}

// Random two-vertex lines in a 60 m square, as GEOS line strings beside the drawing's lines. Every line end
// lies further than 0.06 m from every other line, or, for the lines started near another one (every near-th
// line), 0.015 to 0.04 m from it: no case falls in a tolerance band, also with the drawing's millimetres.
class TGeosNet {
public:
    explicit TGeosNet(TestSpTreeTest& t) : T(t), H(GEOS_init_r()) {}
    ~TGeosNet() {
        for (GEOSGeometry* g : Geoms)
            GEOSGeom_destroy_r(H, g);
        GEOS_finish_r(H);
    }
    TGeosNet(const TGeosNet&) = delete;
    TGeosNet& operator=(const TGeosNet&) = delete;

    void Make(size_t count, int32_t near) {
        while (Geoms.size() < count) {
            TDPoint a{Cm(6000), Cm(6000)};
            if (near > 0 && !Geoms.empty() && Geoms.size() % size_t(near) == 0) {
                // Started beside the middle part of a line, off it by 1 to 4 cm.
                const auto& [p, q] = Ends[size_t(Cm(100000)) % Ends.size()];
                const double len = DistDP(p, q), t = 0.3 + Cm(40) / 100, off = 0.015 + Cm(200) / 10000;
                const double nx = -(q.Y - p.Y) / len, ny = (q.X - p.X) / len;
                a = {p.X + t * (q.X - p.X) + off * nx, p.Y + t * (q.Y - p.Y) + off * ny};
            }
            const TDPoint b{a.X + Cm(1500) - 7.5, a.Y + Cm(1500) - 7.5};
            if (DistDP(a, b) < 0.1)
                continue;
            GEOSGeometry* g = Segment(a, b);
            bool clear = true;
            for (size_t i = 0; i < Geoms.size() && clear; ++i)
                for (const double d :
                     {Dist(a, Geoms[i]), Dist(b, Geoms[i]), Dist(Ends[i].first, g), Dist(Ends[i].second, g)})
                    clear &= d > 0.06 || (near > 0 && d > 0.015 && d < 0.04);
            if (!clear) {
                GEOSGeom_destroy_r(H, g);
                continue;
            }
            Geoms.push_back(g);
            Ends.push_back({a, b});
            Ids.push_back(T.Line({a, b}));
        }
    }
    double Dist(const TDPoint& p, const GEOSGeometry* g) {
        GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(H, p.X, p.Y);
        double d = 0;
        GEOSDistance_r(H, pt, g, &d);
        GEOSGeom_destroy_r(H, pt);
        return d;
    }

    TestSpTreeTest& T;
    GEOSContextHandle_t H;
    std::vector<GEOSGeometry*> Geoms;
    std::vector<std::pair<TDPoint, TDPoint>> Ends;
    std::vector<int32_t> Ids;

private:
    GEOSGeometry* Segment(const TDPoint& a, const TDPoint& b) {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(H, 2, 2);
        GEOSCoordSeq_setXY_r(H, cs, 0, a.X, a.Y);
        GEOSCoordSeq_setXY_r(H, cs, 1, b.X, b.Y);
        return GEOSGeom_createLineString_r(H, cs);
    }
    double Cm(int32_t range) {
        Seed = Seed * 1103515245u + 12345u;
        return double((Seed >> 8) % uint32_t(range)) / 100;
    }
    uint32_t Seed = 12345;
};

// The crossing pairs are those GEOS finds intersecting without touching.
TEST_F(TestSpTreeTest, TheCrossingsAreThoseGeosFinds) {
    TGeosNet net(*this);
    net.Make(150, 0);
    std::set<std::pair<int64_t, int64_t>> want, got;
    for (size_t i = 0; i < net.Geoms.size(); ++i)
        for (size_t j = i + 1; j < net.Geoms.size(); ++j)
            if (GEOSIntersects_r(net.H, net.Geoms[i], net.Geoms[j]) == 1 &&
                GEOSTouches_r(net.H, net.Geoms[i], net.Geoms[j]) == 0)
                want.insert({net.Ids[i], net.Ids[j]});
    ASSERT_GT(want.size(), 20u) << "a network with crossings";
    TestSpRObj& t = Run();
    for (const TIntersectRecX& x : Crossings(*t.ErrO.Pruser)) {
        const int64_t a = x.e1.Data.IDO4, b = x.e2.Data.IDO4;
        got.insert({std::min(a, b), std::max(a, b)});
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(t.ErrO.BlBo->Count(), 0) << "no end lies near another line";
    EXPECT_EQ(t.ErrO.Dupl->Count(), 0);
}

// The close points, as line ends with the lines they lie near, are those GEOS finds nearer than 0.05 m; the
// crossings stay those of GEOS.
TEST_F(TestSpTreeTest, TheClosePointsAreThoseGeosFinds) {
    OpenMm(); // the started lines keep their offsets
    TGeosNet net(*this);
    net.Make(200, 5);
    std::set<std::pair<int64_t, int64_t>> want, got, crossWant, crossGot;
    for (size_t i = 0; i < net.Geoms.size(); ++i)
        for (size_t j = 0; j < net.Geoms.size(); ++j) {
            if (i == j)
                continue;
            if (net.Dist(net.Ends[i].first, net.Geoms[j]) < 0.05 ||
                net.Dist(net.Ends[i].second, net.Geoms[j]) < 0.05)
                want.insert({net.Ids[i], net.Ids[j]});
            if (i < j && GEOSIntersects_r(net.H, net.Geoms[i], net.Geoms[j]) == 1 &&
                GEOSTouches_r(net.H, net.Geoms[i], net.Geoms[j]) == 0)
                crossWant.insert({net.Ids[i], net.Ids[j]});
        }
    ASSERT_GT(want.size(), 20u) << "a network with close points";
    TestSpRObj& t = Run();
    // The partner of a finding: the line its nearest point lies on.
    for (const TObjSelect* s : Sels(*t.ErrO.BlBo)) {
        int32_t at[2] = {};
        std::memcpy(at, s->Data.Variant, sizeof at);
        const TDRect nearest = R().ToLimD({at[0], at[1], at[0], at[1]});
        const int64_t owner = s->Data.IDO4;
        for (size_t j = 0; j < net.Geoms.size(); ++j)
            if (net.Ids[j] != owner && net.Dist(nearest.P1(), net.Geoms[j]) < 0.006)
                got.insert({owner, net.Ids[j]});
    }
    EXPECT_EQ(got, want);
    for (const TIntersectRecX& x : Crossings(*t.ErrO.Pruser)) {
        const int64_t a = x.e1.Data.IDO4, b = x.e2.Data.IDO4;
        crossGot.insert({std::min(a, b), std::max(a, b)});
    }
    EXPECT_EQ(crossGot, crossWant);
}

} // namespace
} // namespace tarvo::test
