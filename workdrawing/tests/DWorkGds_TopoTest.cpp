#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/ParcelMap.h"

#include "display/PixHled_Lists.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Hrana.h"
#include "store/DWorkObj_Repos.h" // sfDefined
#include "store/DWorkObj_Vert.h"  // VertPenSOfs
#include "workdrawing/DWorkGds_Okna.h"
#include "workdrawing/DWorkGds_PlHled.h"

#include <geos_c.h>

#include <cmath>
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
    int32_t AddLine(const std::vector<TDPoint>& pts, uint16_t eflag = 0, uint8_t lvl = 10, uint16_t idf = 0) {
        TElemObj el(&R(), Full(115));
        MakeLine(el, pts);
        el.eh().EFlag = eflag;
        el.SetLvlEl(lvl);
        el.eh().IDF = idf;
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
    AddLine({{5, 6}, {6, 7}}, efPotvrzenyGP); // a confirmed plan not yet carried out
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

// Which lines cancelled in VFK (and, in land-use areas, which with flag bit 1) the raster draws; the
// tree indexes every live line.
TEST_F(WorkGdsTopoTest, TheRasterDrawsCancelledLinesOnlyAsBoundaries) {
    G.reset();
    OpenNew("Z.QYD", {Feature(1, 2, "Hranice", 0, 0x200u << 16), Feature(2, 2, "Jina")});
    Block();
    AddLine({{5, 5}, {25, 25}}, EFlagVfkZrus, 10, 2);          // in neither
    AddLine({{5, 25}, {25, 5}}, EFlagVfkZrus, 10, 1);          // a boundary: in both
    AddLine({{5, 15}, {25, 15}}, 0x0002, 10, 2);               // not in land-use areas
    AddLine({{15, 5}, {15, 25}}, 0x0002, 10, 2);               // the same
    AddLine({{5, 6}, {25, 26}}, EFlagVfkZrus | 0x0002, 10, 2); // only in land-use areas
    EXPECT_EQ(Build(false), 13);
    EXPECT_EQ(Build(true), 11);
    G->Topo0().Ityp = 21;
    EXPECT_EQ(Build(true), 10);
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
            EXPECT_LE(prev, cur) << "ascending directions";
        }
        EXPECT_EQ(G->GetPixUzel({25, 25}, fan), 0) << "no end near the point";
    }
}

TEST_F(WorkGdsTopoTest, TheAreasBesideAnInnerVertexOfASharedBoundary) {
    const int32_t shared = AddLine({{10, 0}, {10, 5}, {10, 10}});
    AddLine({{10, 10}, {0, 10}, {0, 0}, {10, 0}});
    AddLine({{10, 0}, {20, 0}, {20, 10}, {10, 10}});
    TElemObj el(&R(), Full(115));
    ASSERT_TRUE(R().ReadElInd(shared, el));
    TArealObj plox(&R(), 30, 9, 0, 0);
    EXPECT_EQ(G->SousedniPlochy(el, 1, &plox), 0) << "no index";
    for (bool raster : {false, true}) {
        SCOPED_TRACE(raster ? "raster" : "tree");
        Build(raster);
        ASSERT_EQ(G->SousedniPlochy(el, 1, &plox), 2);
        std::vector<double> areas;
        for (int32_t i = 0; i < plox.Count(); ++i) {
            ASSERT_TRUE(plox.NactiPlochu(i));
            areas.push_back(std::abs(plox.wObj->ComputeArea()));
        }
        EXPECT_NEAR(areas[0], 100, 1e-6);
        EXPECT_NEAR(areas[1], 100, 1e-6);
        const TDPoint left{5, 5}, right{15, 5};
        EXPECT_GE(plox.DpInAreal(left, nullptr, false, true), 0);
        EXPECT_GE(plox.DpInAreal(right, nullptr, false, true), 0);
    }
}

// The block split at every node into 10 m boundary segments, a dangling line from the middle parcel's
// west side into it and an island (a closed line) inside it.
class WorkGdsPlochaTest : public WorkGdsTopoTest {
protected:
    void Parcels(uint16_t idf = 0) {
        for (double a : {0.0, 10.0, 20.0, 30.0})
            for (double b : {0.0, 10.0, 20.0}) {
                Seg.push_back({{b, a}, {b + 10, a}});
                if (a == 10 && b == 10) { // the dangling line's node
                    Seg.push_back({{a, b}, {a, 12}});
                    Seg.push_back({{a, 12}, {a, b + 10}});
                } else {
                    Seg.push_back({{a, b}, {a, b + 10}});
                }
            }
        Seg.push_back({{10, 12}, {13, 12}});
        for (const auto& s : Seg)
            AddLine(s, 0, 10, idf);
        Seg.push_back({{16, 16}, {18, 16}, {18, 18}, {16, 18}, {16, 16}});
        Island = AddLine(Seg.back(), 0, 10, idf);
    }
    // The outer area of the polygonizer's face holding P (no face: -1).
    double OracleArea(const TDPoint& P) const {
        GEOSContextHandle_t h = GEOS_init_r();
        std::vector<GEOSGeometry*> lines;
        for (const auto& s : Seg) {
            GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, unsigned(s.size()), 2);
            for (size_t i = 0; i < s.size(); ++i)
                GEOSCoordSeq_setXY_r(h, cs, unsigned(i), s[i].X, s[i].Y);
            lines.push_back(GEOSGeom_createLineString_r(h, cs));
        }
        GEOSGeometry* faces = GEOSPolygonize_r(h, lines.data(), unsigned(lines.size()));
        GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(h, P.X, P.Y);
        double area = -1;
        for (int i = 0; faces && i < GEOSGetNumGeometries_r(h, faces); ++i) {
            const GEOSGeometry* f = GEOSGetGeometryN_r(h, faces, i);
            if (GEOSContains_r(h, f, pt) != 1)
                continue;
            GEOSGeometry* shell =
                GEOSGeom_createPolygon_r(h, GEOSGeom_clone_r(h, GEOSGetExteriorRing_r(h, f)), nullptr, 0);
            GEOSArea_r(h, shell, &area);
            GEOSGeom_destroy_r(h, shell);
        }
        GEOSGeom_destroy_r(h, pt);
        if (faces)
            GEOSGeom_destroy_r(h, faces);
        for (GEOSGeometry* g : lines)
            GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
        return area;
    }
    // Whether the store's index list of the last areal holds the element.
    bool Listed(int32_t id) const {
        TMemRec& mm = *G->Repos()->mObjIndX;
        for (int32_t k = 0; k < mm.Count(); ++k) {
            int32_t n = 0;
            mm.ReadRec(&n, k);
            if (n == id)
                return true;
        }
        return false;
    }
    std::vector<std::vector<TDPoint>> Seg;
    int32_t Island = 0;
};

TEST_F(WorkGdsPlochaTest, TheMiddleParcelIsFoundByBothIndexes) {
    Parcels();
    const double want = OracleArea({15, 15});
    ASSERT_NEAR(want, 100, 1e-9);
    for (bool raster : {false, true}) {
        SCOPED_TRACE(raster ? "raster" : "tree");
        Build(raster);
        TDPoint p{15, 15};
        double pl = 0;
        ASSERT_TRUE(G->HledejPlochu(p, false, pl));
        EXPECT_NEAR(std::abs(pl), want, 1e-6);
        EXPECT_TRUE(G->Hl_PlochuRec.JePlocha);
        EXPECT_EQ(G->SelPl->Count(), 7) << "five sides and the dangling line there and back";
        ASSERT_NE(R().PloA, nullptr);
        EXPECT_GE(G->Hl_PlochuRec.ipl, 0) << "the areal's part holding the point";
        EXPECT_FALSE(Listed(Island)) << "no enclaves unless asked for";
        ASSERT_TRUE(G->HledejPlochu(p, true, pl));
        EXPECT_TRUE(Listed(Island)) << "the island becomes an enclave";
        EXPECT_NEAR(std::abs(pl), want, 1e-6);
    }
}

TEST_F(WorkGdsPlochaTest, AMissingIndexOrAPointOutsideFindsNothing) {
    Parcels();
    TDPoint p{15, 15};
    double pl = 5;
    EXPECT_FALSE(G->HledejPlochu(p, false, pl)) << "no index";
    Build(false);
    TDPoint out{-500, 15};
    const TArealObj* before = R().PloA.get();
    EXPECT_FALSE(G->HledejPlochu(out, false, pl));
    EXPECT_EQ(pl, 0);
    EXPECT_EQ(R().PloA.get(), before) << "the areal is left as it was";
}

// The fitting of one line selection (level 20) to the points of another (level 10), in stored units
// (centimetres).
class WorkGdsDolnTest : public WorkGdsTopoTest {
protected:
    void SetUp() override {
        WorkGdsTopoTest::SetUp();
        ASSERT_NEAR(R().TrObj->ToDouble(1), 0.01, 1e-12) << "the cases are laid out in centimetres";
    }
    TDPoint M(const TLPoint& p) { return R().TrObj->LP_DP(p); }
    int32_t Line(const std::vector<TLPoint>& pts, uint8_t lvl) {
        std::vector<TDPoint> m;
        for (const TLPoint& p : pts)
            m.push_back(M(p));
        return AddLine(m, 0, lvl);
    }
    static TDefTopoRec Level(uint8_t lvl) {
        TDefTopoRec t;
        t.StatF = sfDefined;
        t.lkat.set(lvl);
        t.ltyp.set(115).set(121);
        return t;
    }
    // The fitting run; the number of lines it split.
    int32_t Fit() {
        TDefTopoRec s = Level(10), d = Level(20);
        int32_t n = 0;
        uint32_t t = 0;
        G->DolnBlizkeTopo(&s, &d, n, t, false);
        return n;
    }
    // The vertices of the live lines of the fitted level, by element number.
    std::vector<std::vector<TLPoint>> Fitted() {
        std::vector<std::vector<TLPoint>> lines;
        TLvl_Set lvl;
        lvl.set(20);
        TElem_Set typ;
        typ.set(115).set(121);
        R().StartObjInKatTyp(NoLimits(), true, R().wSt, typ, lvl);
        while (R().NextObjektRO(R().wSt)) {
            std::vector<TLPoint> v;
            for (int32_t i = 0; i < R().wSt.ActObj->nVertex(); ++i)
                v.push_back(R().wSt.ActObj->GetLXY(i));
            lines.push_back(v);
        }
        return lines;
    }
    void ClearAll() {
        TElem_Set all;
        all.set().reset(0);
        TLvl_Set lvls;
        lvls.set().reset(0);
        G->DeleteElem1(lvls, all);
    }
};

TEST_F(WorkGdsDolnTest, AVertexOneUnitBesideAPointAlongAnAxisMovesOntoIt) {
    struct Case {
        int32_t dx, dy;
        bool moves;
    };
    for (const Case c : {Case{1, 0, true}, Case{0, 1, true}, Case{1, 1, false}, Case{2, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        ClearAll();
        Line({{1000, 0}, {1000, 500}}, 10);
        Line({{1000 + c.dx, c.dy}, {2000, 300}}, 20);
        EXPECT_EQ(Fit(), 0) << "nothing to split";
        const auto lines = Fitted();
        ASSERT_EQ(lines.size(), 1u);
        const TLPoint want = c.moves ? TLPoint{1000, 0} : TLPoint{1000 + c.dx, c.dy};
        EXPECT_EQ(lines[0][0], want);
        EXPECT_EQ(lines[0][1], (TLPoint{2000, 300})) << "the far vertex stays";
    }
}

// The fitted segment runs from (0, 0) to (1000, 100); a reference point (px, 50) lies
// (10000 - 100 px) / 1005 cm off it at about px cm of its stationing.
TEST_F(WorkGdsDolnTest, AReferencePointNearASegmentSplitsTheLineThere) {
    struct Case {
        std::vector<int32_t> px; // the reference points (px, 50)
        int32_t inserted;        // -1 none
    };
    const Case cases[] = {
        {{495}, 495},      // 0.0050 m off
        {{480}, -1},       // 0.0199 m off
        {{495, 496}, 496}, // 0.995 cm apart in stationing: the nearer (0.0040 m) replaces the first
        {{504, 505}, 504}, // the first is the nearer one, the second is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px.size() << " points from " << c.px[0]);
        ClearAll();
        for (int32_t px : c.px)
            Line({{px, 50}, {px, 2000}}, 10);
        Line({{0, 0}, {1000, 100}}, 20);
        const int32_t split = Fit();
        const auto lines = Fitted();
        if (c.inserted < 0) {
            EXPECT_EQ(split, 0);
            ASSERT_EQ(lines.size(), 1u);
            continue;
        }
        EXPECT_EQ(split, 1);
        ASSERT_EQ(lines.size(), 2u) << "the line replaced by two-vertex lines";
        const TLPoint p{c.inserted, 50};
        EXPECT_EQ(lines[0], (std::vector<TLPoint>{{0, 0}, p}));
        EXPECT_EQ(lines[1], (std::vector<TLPoint>{p, {1000, 100}}));
    }
}

TEST_F(WorkGdsDolnTest, TheNewLinesKeepTheOldLinesAppearance) {
    Line({{495, 50}, {495, 2000}}, 10);
    const int32_t old = Line({{0, 0}, {1000, 100}}, 20);
    TElemObj before(&R(), Full(115));
    ASSERT_TRUE(R().ReadElInd(old, before));
    ASSERT_EQ(Fit(), 1);
    TElemObj el(&R(), Full(115));
    ASSERT_TRUE(R().ReadElInd(old, el));
    EXPECT_TRUE(el.ElDelete()) << "the old line is deleted";
    for (int32_t id : {old + 1, old + 2}) {
        ASSERT_TRUE(R().ReadElInd(id, el));
        EXPECT_EQ(el.LvlEl(), before.LvlEl());
        EXPECT_EQ(el.ColEl(), before.ColEl());
        EXPECT_EQ(el.nVertex(), 2);
    }
    TLyxDVert_2N v;
    el.GetDVertN(v, 0); // the inserted point starts the second line
    EXPECT_EQ(v.KK.K_O, 8);
}

// A secondary line lying on the east side of the middle parcel, numbered before it: in topology kind 2
// the ray's first hit starts no trace when the hit at the same place after it is a boundary, and the
// secondary line drops out of the fans at the nodes. The tree casts the ray right of the point only, so
// its first candidate is that first hit; the raster's row also holds the west side, which it tries first.
TEST_F(WorkGdsPlochaTest, ASecondaryLineOnABoundaryStartsNoTraceInKindTwo) {
    G.reset();
    OpenNew("K2.QYD", {Feature(1, 2, "Hranice", 0, 0x200u << 16), Feature(2, 2, "Vedlejsi", 0, 0x40u << 16)});
    const int32_t vedlejsi = AddLine({{20, 10}, {20, 20}}, 0, 10, 2);
    Parcels(1);
    for (bool raster : {false, true}) {
        SCOPED_TRACE(raster ? "raster" : "tree");
        Build(raster);
        TDPoint p{15, 15};
        // The element the last trace started from, and its area.
        double pl = 0;
        auto started = [&](uint16_t ityp) {
            G->Topo0().Ityp = ityp;
            G->HledejPlochu(p, false, pl);
            return G->Hl_PlochuRec.hrS.IDO_;
        };
        const int32_t jinak = started(0); // the lines over each other make the kind's trace go astray
        const int32_t hranice = started(2);
        EXPECT_NEAR(std::abs(pl), OracleArea(p), 1e-6);
        TElemObj el(&R(), Full(115));
        ASSERT_TRUE(R().ReadElInd(hranice, el));
        EXPECT_EQ(el.IdfEl(), 1) << "the trace started on a boundary";
        if (!raster) {
            EXPECT_EQ(jinak, vedlejsi) << "any other kind starts at the first hit";
            EXPECT_EQ(el.GetXY(0).X, 20) << "the boundary under the secondary line";
        }
    }
}

TEST_F(WorkGdsPlochaTest, TheFoundAreaBecomesAnUnwrittenElementUnderEdit) {
    Parcels();
    Build(false);
    TDPoint p{15, 15};
    double pl = 0;
    ASSERT_TRUE(G->PlochaToEdObj(p, false, pl));
    EXPECT_NEAR(std::abs(pl), 100, 1e-6);
    ASSERT_NE(R().EdObj, nullptr);
    TElemObj& ed = *R().EdObj;
    EXPECT_TRUE(ed.TypEl() == 114 || ed.TypEl() == 123) << int(ed.TypEl());
    EXPECT_TRUE(ed.ElStat & esNoPost);
    EXPECT_TRUE(R().St.ActObj->ElStat & esNoPost);
    EXPECT_EQ(ed.ColEl(), WorkGdsCtx().BarvaPlochy);
    EXPECT_NEAR(std::abs(ed.ComputeArea()), 100, 1e-6);
    for (int32_t i = 0; i < ed.nVertex(); ++i) {
        uint8_t* v = nullptr;
        ASSERT_GE(ed.GetAreaVertPtr(v, i), 0);
        EXPECT_EQ(v[VertPenSOfs], 0);
        EXPECT_EQ(v[VertPenWOfs], 3);
    }
    const int32_t count = R().Count();
    G->Cancel();
    EXPECT_EQ(R().Count(), count) << "nothing was written";
    TDPoint out{-500, 15};
    EXPECT_FALSE(G->PlochaToEdObj(out, false, pl));
    EXPECT_EQ(R().EdObj, nullptr);
}

// The program's area window, recorded.
class TAreaWindows : public TAppWindows {
public:
    struct TWindow : TFakeAppWindow<TFPlochy1Port>, TGdsBoundWindow {
        explicit TWindow(std::vector<std::string>& log) : Log(log) {}
        void Show() override { Log.push_back("Show"); }
        void SetGDS(TGdsPoly* g) override { Log.push_back(g ? "SetGds" : "SetGds nil"); }
        int32_t CbxVypln() const override { return BezVyplne; }
        std::string CBoxLV() const override { return {}; }
        TFillBtnSel FillBtnSel() const override { return {}; }
        int32_t FTypPloch() const override { return 7; }
        void PlochyLpis(int32_t typ) override { Log.push_back("PlochyLpis " + std::to_string(typ)); }
        std::vector<std::string>& Log;
    };
    TAppWindow* AppWindow(TWinClass c, bool create) override {
        if (c != TWinClass::TFPlochy1 || (!Window && !create))
            return nullptr;
        if (!Window)
            Window = std::make_unique<TWindow>(Log);
        return Window.get();
    }
    std::unique_ptr<TAppWindow> NewWindow(TWinClass) override { return nullptr; }
    std::unique_ptr<TWindow> Window;
    std::vector<std::string> Log;
};

TEST_F(WorkGdsTopoTest, TheAreaWindowOpensOnceForTheDrawing) {
    TAreaWindows areas;
    WorkGdsPorts().Windows = &areas;
    int32_t n = 0;
    uint32_t t = 0;
    G->TvorShapeF(&G->Topo0(), 0, n, t, false);
    EXPECT_EQ(areas.Log, (std::vector<std::string>{"SetGds", "Show"}));
    G->TvorShapeF(&G->Topo0(), 0, n, t, false);
    G->TvorShapeLpis();
    EXPECT_EQ(areas.Log.size(), 2u) << "an open window is left as it is";
    areas.Window.reset();
    areas.Log.clear();
    G->TvorShapeLpis();
    EXPECT_EQ(areas.Log, (std::vector<std::string>{"SetGds", "Show", "PlochyLpis 7"}));
    WorkGdsPorts().Windows = &Windows;
}

// One search on a generated map reads only the elements around the point (the tree; the raster's
// cells of 64 m or more hold whole rows of parcels).
class WorkGdsMapTest : public WorkGdsTest {
protected:
    void TearDown() override {
        G.reset();
        WorkGdsTest::TearDown();
    }
    std::unique_ptr<TGdsPoly> G;
};

TEST_F(WorkGdsMapTest, OneAreaSearchReadsFewElements) {
    const int32_t n = 60; // 7320 lines
    G = Open(WriteBytes("map.QYD2", ParcelMapDrawing(n)), otReadOnly);
    ASSERT_NE(G, nullptr);
    int32_t count = 0;
    uint32_t t = 0;
    G->TestTrHled(count, t, false);
    ASSERT_EQ(count, ParcelMapLines(n));
    for (const TLPoint c : {ParcelCentre(n / 2, n / 3), ParcelCentre(0, 0), ParcelCentre(n - 1, n - 1)}) {
        TDPoint p = G->Repos()->TrObj->LP_DP(c);
        SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y);
        const int64_t before = G->Repos()->NactenoHlav;
        double pl = 0;
        ASSERT_TRUE(G->HledejPlochu(p, false, pl));
        EXPECT_NEAR(std::abs(pl), 100, 1e-6);
        EXPECT_LT(G->Repos()->NactenoHlav - before, 64);
    }
}

} // namespace
} // namespace tarvo::test
