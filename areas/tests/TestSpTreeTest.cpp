// The line check on small drawings built in code: each fault kind, and the cases next to it that are none.
#include "areas/TestSpTree.h"

#include "display/tests/FakeFontLib.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Hooks.h"
#include "foundation/DCisBod.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>

#include <geos_c.h>

namespace tarvo::test {
namespace {

class TestSpTreeTest : public WorkGdsQy15Test {
protected:
    void SetUp() override {
        WorkGdsQy15Test::SetUp();
        OpenQy15("a.QY15", {Hranice()});
    }
    int32_t Line(const std::vector<TDPoint>& pts) { return AddLine(pts, 1); }
    // The drawing anew, its coordinates kept in millimetres.
    void OpenMm() {
        G.reset();
        std::unique_ptr<TGdsPoly> made = Open(Path("mm.QY15"), otNew, Catalogue({Hranice()}, "cat.bin"), ss_qy15);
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

// A "Volný konec" symbol on a line end keeps that end out of the findings; the other end is still loose. Only the
// lines' feature is chosen: the marks come in through their own.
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
        bool LineFirst; // the line has the lower number: it is A of the pair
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

// Two crossings on one segment of a millimetre drawing: apart by less than 0.0075 m they are one vertex of the
// crossed line, from there on two (5.0075 is kept as 5.008).
TEST_F(KrizeniHranTest, TheToleranceBandOfTheRepair) {
    for (const auto& [gap, points] : {std::pair{0.005, 1u}, std::pair{0.0075, 2u}, std::pair{0.01, 2u}}) {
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

// The same crossings in a first-generation drawing (lines of code 121) and in a 15-digit one (115) give the same
// parts; in the first, a line of code 115 is split where the drawing's own lines cross it.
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
    EXPECT_EQ(lines.size(), 5u) << "the numbered line and the crossing one split in two, the starting one kept";
    EXPECT_EQ(withNumber, 4) << "both parts of both lines through it";
    EXPECT_EQ(starting, 1);
}

// A line end stopping the gap short of another line's inside (a millimetre drawing): within the intersection tolerance (1.5 x 0.005 m,
// exclusive) it touches, a crossing (codes 3 and 7) and a joined end that meets no other end, so still reported;
// from there on it is loose and only a close point.
TEST_F(TestSpTreeTest, TheToleranceBandOfATouch) {
    struct TCase {
        double Gap;
        int32_t Crossings;
        uint16_t Joined;
    };
    for (const TCase c : {TCase{0.005, 1, SpojenZacatek}, TCase{0.0075, 0, 0}, TCase{0.01, 0, 0}}) {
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

// Random two-vertex lines, none of whose ends lies within 0.06 m of another line: the crossing pairs are
// those GEOS finds intersecting without touching.
TEST_F(TestSpTreeTest, TheCrossingsAreThoseGeosFinds) {
    GEOSContextHandle_t h = GEOS_init_r();
    auto point = [&](const TDPoint& p) { return GEOSGeom_createPointFromXY_r(h, p.X, p.Y); };
    auto segment = [&](const TDPoint& a, const TDPoint& b) {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, 2, 2);
        GEOSCoordSeq_setXY_r(h, cs, 0, a.X, a.Y);
        GEOSCoordSeq_setXY_r(h, cs, 1, b.X, b.Y);
        return GEOSGeom_createLineString_r(h, cs);
    };
    uint32_t seed = 12345;
    auto cm = [&](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return double((seed >> 8) % uint32_t(range)) / 100;
    };
    std::vector<GEOSGeometry*> geoms;
    std::vector<int32_t> ids;
    while (geoms.size() < 150) {
        const TDPoint a{cm(6000), cm(6000)};
        const TDPoint b{a.X + cm(1500) - 7.5, a.Y + cm(1500) - 7.5};
        GEOSGeometry* g = segment(a, b);
        bool clear = true;
        for (GEOSGeometry* o : geoms) {
            GEOSGeometry *pa = point(a), *pb = point(b);
            double da = 0, db = 0, dc = 0, dd = 0;
            GEOSDistance_r(h, pa, o, &da);
            GEOSDistance_r(h, pb, o, &db);
            GEOSCoordSequence const* cs = GEOSGeom_getCoordSeq_r(h, o);
            double x = 0, y = 0;
            GEOSCoordSeq_getXY_r(h, cs, 0, &x, &y);
            GEOSGeometry* oa = point({x, y});
            GEOSCoordSeq_getXY_r(h, cs, 1, &x, &y);
            GEOSGeometry* ob = point({x, y});
            GEOSDistance_r(h, oa, g, &dc);
            GEOSDistance_r(h, ob, g, &dd);
            for (GEOSGeometry* p : {pa, pb, oa, ob})
                GEOSGeom_destroy_r(h, p);
            clear &= std::min({da, db, dc, dd}) > 0.06;
        }
        if (!clear || DistDP(a, b) < 0.1) {
            GEOSGeom_destroy_r(h, g);
            continue;
        }
        geoms.push_back(g);
        ids.push_back(Line({a, b}));
    }
    std::set<std::pair<int64_t, int64_t>> want, got;
    for (size_t i = 0; i < geoms.size(); ++i)
        for (size_t j = i + 1; j < geoms.size(); ++j)
            if (GEOSIntersects_r(h, geoms[i], geoms[j]) == 1 && GEOSTouches_r(h, geoms[i], geoms[j]) == 0)
                want.insert({ids[i], ids[j]});
    for (GEOSGeometry* g : geoms)
        GEOSGeom_destroy_r(h, g);
    GEOS_finish_r(h);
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

} // namespace
} // namespace tarvo::test
