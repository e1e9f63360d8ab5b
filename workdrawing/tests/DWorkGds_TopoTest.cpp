#include "workdrawing/tests/QydBuilder.h"

#include "display/PixHled_Lists.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Hrana.h"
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
    void Parcels() {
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
            AddLine(s);
        Seg.push_back({{16, 16}, {18, 16}, {18, 18}, {16, 18}, {16, 16}});
        Island = AddLine(Seg.back());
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

} // namespace
} // namespace tarvo::test
