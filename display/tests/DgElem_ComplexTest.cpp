/*
 * Tests complex elements, which hold a list of entity parts and also serve as fences made of an
 * outer boundary and holes. Parts enter through AddElData or InitElFence, the last one added
 * becomes the active part, and vertex calls go to that part. A fence answers point and line
 * queries only once it is complete and has a limit, so the tests add the parts first and set
 * fs_Complete last. A change to a part invalidates the limit of the whole element, which GetLimD
 * then computes anew.
 */
#include "display/DgElem.h"

#include "display/tests/DgElemFixtures.h"
#include "foundation/DMath.h"
#include "foundation/tests/PointNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarvo;
using test::Poly;
using test::Struct;
using test::TRec;

namespace {

// The rounding state is shared between tests, so it is reset on both sides: nothing set earlier
// reaches a test and nothing set in it leaks out.
class DgElemComplex : public ::testing::Test {
protected:
    void SetUp() override { ResetRoundState(); }
    void TearDown() override { ResetRoundState(); }
};

// An outer rectangle X 0..100, Y 0..50 with a hole X 40..60, Y 20..30.
void MakeFenceWithHole(TGdsComplexElem& f) {
    test::AddSquare(f, 0, 0, 100, 50);
    test::AddSquare(f, 40, 20, 60, 30);
    // Has to come after the last part, because InitElFence, called for each square, reduces the
    // status to the bare fence type.
    f.SetStat(f.Stat() | fs_Complete);
}

} // namespace

TEST_F(DgElemComplex, CreateAndClear) {
    TGdsComplexElem f(65535);
    EXPECT_EQ(f.ID(), 65535);
    // The unary plus turns each header field into a value. EXPECT_EQ binds references, which
    // cannot be taken to packed fields such as the size at byte 2.
    EXPECT_EQ(+f.Root().eh.EntTyp, et_Complex);
    EXPECT_EQ(+f.Root().eh.EntSize, 60);
    EXPECT_EQ(+f.Root().O, &f);
    EXPECT_EQ(f.ElStat(), uint32_t(es_Cleared));
    EXPECT_EQ(f.ElCount(), 0);
    EXPECT_EQ(f.ItemIndex(), -1);
    EXPECT_EQ(f.ED(), nullptr);
    EXPECT_TRUE(test::IsEmptyBox(f.LimFence()));

    MakeFenceWithHole(f);
    f.SetStat(f.Stat() | fs_Active);
    f.Clear();
    EXPECT_EQ(f.Stat(), uint32_t(fs_General)); // only the type stays
    EXPECT_EQ(f.ElStat(), uint32_t(es_Cleared));
    EXPECT_EQ(f.ElCount(), 0);
    EXPECT_EQ(f.ItemIndex(), -1);
    EXPECT_TRUE(test::IsEmptyBox(f.LimFence()));
}

TEST_F(DgElemComplex, AddElDataAndIteration) {
    TGdsComplexElem f(1);
    EXPECT_EQ(f.AddElData(nullptr), nullptr);
    TRec a = Poly(et_Polyline, {{0, 0}, {1, 1}});
    a.Put<uint8_t>(44, 5).Box(12, 0, 0, 1, 1);
    TRec b = Poly(et_Polygon, {{5, 5}, {6, 7}, {8, 5}});
    b.Put<uint8_t>(44, 9).Box(12, 5, 5, 8, 7);
    // Sets both bits by hand, so the next check proves that AddElData clears them and leaves
    // es_Changed alone.
    f.ElStatBit(es_Cleared | es_LimValid, true);
    TGdsSimpleElem* pa = f.AddElData(a.E());
    EXPECT_EQ(f.ElStat(), uint32_t(es_Changed));
    TGdsSimpleElem* pb = f.AddElData(b.E());
    EXPECT_EQ(f.ElCount(), 2);
    EXPECT_EQ(f.ED(), pb);
    EXPECT_EQ(f.ItemIndex(), 1);
    EXPECT_EQ(+f.Root().dhdr.PenC, 5);   // the first part's display header
    EXPECT_NE(f.GetElDataPel(0), a.E()); // a copy
    EXPECT_EQ(+f.GetElDataPel(0)->eh.EntTyp, et_Polyline);
    EXPECT_EQ(f.GetElDataPel(2), nullptr);
    EXPECT_EQ(f.GetElItem(-1), nullptr);
    EXPECT_EQ(f.VertCount(), 5);
    // The number counts from 1 within the active part, which is the polygon added last. After
    // SetActEntity(0) the same number 2 reads the polyline's second vertex.
    EXPECT_EQ(f.GetVertexXY(2), (TDPoint{6, 7}));
    EXPECT_EQ(f.SetActEntity(0), pa);
    EXPECT_EQ(f.GetVertexXY(2), (TDPoint{1, 1}));
    // An index past the end returns null and keeps the previous active part, so a failed call does
    // not lose the selection.
    EXPECT_EQ(f.SetActEntity(5), nullptr);
    EXPECT_EQ(f.ED(), pa);
    EXPECT_EQ(f.ItemIndex(), 0);

    std::vector<uint8_t> kinds;
    TEntita* pe = nullptr;
    ASSERT_TRUE(f.StartWElem());
    while (f.NextWElem(pe))
        kinds.push_back(pe->eh.EntTyp);
    EXPECT_EQ(kinds, (std::vector<uint8_t>{et_Polyline, et_Polygon}));
    EXPECT_EQ(pe, nullptr);
    TGdsComplexElem empty(2);
    EXPECT_FALSE(empty.StartWElem());
    EXPECT_FALSE(empty.NextWElem(pe));

    // The limit of the whole element is recomputed once a part changed.
    EXPECT_TRUE(test::BoxNear(f.GetLimD(), {0, 0, 8, 7}));
    EXPECT_NE(f.ElStat() & es_LimValid, 0u);
    // The vertex is changed through the part, yet the whole element loses its valid limit. The new
    // box joins X -3..0 of the polyline with X 5..8 of the polygon.
    pa->ChangeVert(2, {-3, 1});
    EXPECT_EQ(f.ElStat() & es_LimValid, 0u);
    EXPECT_TRUE(test::BoxNear(f.GetLimD(), {-3, 0, 8, 7}));
}

TEST_F(DgElemComplex, CenterD) {
    TGdsComplexElem f(1);
    const TDPoint none = f.CenterD();
    EXPECT_TRUE(std::isnan(none.X));
    EXPECT_TRUE(std::isnan(none.Y));
    f.AddElData(Poly(et_Polygon, {{0, 0}, {4, 0}, {4, 2}, {0, 2}}).E());
    // A second part far away must not pull the centre: it stays at (2, 1), the middle of the first
    // rectangle.
    f.AddElData(Poly(et_Polygon, {{100, 100}}).E());
    EXPECT_EQ(f.CenterD(), (TDPoint{2, 1}));
}

TEST_F(DgElemComplex, LoadFromEntList) {
    TGdsComplexElem src(1);
    MakeFenceWithHole(src);
    src.FinishElem();
    TGdsComplexElem dst(2);
    // Gives the target another type, an active state and a part of its own, all of which the load
    // must replace, while its ID stays.
    dst.SetStat(fs_Rect | fs_Active);
    dst.AddElData(Poly(et_Polyline, {{0, 0}}).E());
    EXPECT_FALSE(dst.LoadFromEntList(&src));
    EXPECT_EQ(dst.ID(), 2);
    EXPECT_EQ(dst.Stat(), uint32_t(fs_General)); // the type, not the state
    EXPECT_EQ(dst.ElCount(), 2);
    EXPECT_EQ(dst.VertCount(), src.VertCount());
    // The root's back pointer must lead to the copy itself. Taken over from the source along with
    // the rest, it would lead to the wrong element.
    EXPECT_EQ(+dst.Root().O, &dst);
    EXPECT_EQ(dst.Root().dhdr, src.Root().dhdr);
    EXPECT_TRUE(test::BoxNear(dst.LimFence(), {0, 0, 100, 50}));
    EXPECT_NE(dst.ElStat() & es_LimValid, 0u);
    EXPECT_NE(dst.GetElDataPel(1), src.GetElDataPel(1));

    EXPECT_FALSE(dst.LoadFromEntList(nullptr));
    EXPECT_EQ(dst.ElCount(), 0);
}

TEST_F(DgElemComplex, InitElFence) {
    struct Case {
        uint32_t type;
        uint8_t kind;
        int32_t size, nvert;
    };
    const Case cases[] = {
        {fs_Rect, et_RectTR, 132, 2}, {fs_Polygon, et_Polyline, 52, 0}, {fs_General, et_StructLine, 52, 0}};
    for (const Case& c : cases) {
        TGdsComplexElem f(1);
        // Puts state bits in place beforehand, so that equality with the plain type shows
        // InitElFence has dropped them.
        f.SetStat(fs_Complete | fs_Active);
        f.InitElFence(c.type);
        EXPECT_EQ(f.Stat(), c.type);
        ASSERT_EQ(f.ElCount(), 1);
        const TEntita* e = f.ED()->E();
        EXPECT_EQ(+e->eh.EntTyp, c.kind);
        EXPECT_EQ(+e->eh.EntSize, c.size);
        EXPECT_EQ(+e->eh.NVert, c.nvert);
        EXPECT_EQ(+e->dhdr.PenC, 7);
        EXPECT_EQ(+e->dhdr.BruS, 1);
        EXPECT_TRUE(test::IsEmptyBox(e->eh.RL));
        if (c.kind == et_RectTR) {
            const T2DTransf t = e->TR();
            EXPECT_EQ(+t.A11, 0);
            EXPECT_EQ(+t.A22, 0);
        }
    }
}

TEST_F(DgElemComplex, ActiveFence) {
    TGdsComplexElem f(1);
    EXPECT_FALSE(f.ActiveFence()); // not complete
    test::AddSquare(f, 0, 0, 10, 10);
    EXPECT_FALSE(f.ActiveFence());
    f.SetStat(f.Stat() | fs_Complete);
    EXPECT_TRUE(f.ActiveFence());
    EXPECT_EQ(f.Stat(), uint32_t(fs_General | fs_Complete | fs_Active));

    TGdsComplexElem bare(2);
    // No vertex was added, so the box is still empty. ActiveFence then refuses and also strips
    // both the complete and the active bit.
    bare.InitElFence(fs_General); // complete, but without a limit
    bare.SetStat(bare.Stat() | fs_Complete | fs_Active);
    EXPECT_FALSE(bare.ActiveFence());
    EXPECT_EQ(bare.Stat(), uint32_t(fs_General));
}

TEST_F(DgElemComplex, InitFenceKrSR) {
    TGdsComplexElem f(1);
    EXPECT_TRUE(f.InitFenceKrSR({100, 200}, 10));
    EXPECT_EQ(f.ElCount(), 1);
    EXPECT_EQ(f.ED()->nVert(), 2);
    EXPECT_EQ(f.ED()->GetVertexG(1).atr.geo, geo_Radius);
    // Vertex 1 is not a position: it carries the radius in X, marked by geo_Radius.
    EXPECT_EQ(f.ED()->GetVertex(1), (TDPoint{10, 0}));
    EXPECT_TRUE(test::BoxNear(f.GetLimD(), {90, 190, 110, 210}));
    int32_t typ = -1;
    struct Case {
        TDPoint p;
        bool in;
        int32_t typ;
    };
    // (107, 207) is about 9.9 from the centre and so inside, while (108, 208) is about 11.3 away:
    // within the bounding box but outside the circle.
    const Case cases[] = {
        {{100, 200}, true, 0},  {{107, 207}, true, 0}, {{108, 208}, false, 0},
        {{110, 200}, false, 2}, {{85, 200}, false, 0},
    };
    for (const Case& c : cases) {
        const bool in = f.In_Fence(c.p, typ);
        // For a point exactly on the circle only the boundary flag is compared; the returned value
        // is left open there.
        if (c.typ == 0) {
            EXPECT_EQ(in, c.in) << PointText(c.p);
        }
        EXPECT_EQ(typ, c.typ) << PointText(c.p);
    }
}

TEST_F(DgElemComplex, InFenceWithAHole) {
    TGdsComplexElem f(1);
    MakeFenceWithHole(f);
    struct Case {
        TDPoint p;
        bool in;
        int32_t typ;
    };
    const Case cases[] = {
        {{20, 10}, true, 0},  // in the ring
        {{50, 25}, false, 0}, // in the hole
        {{50, 20}, false, 2}, // on the hole's edge: outside with the hole's boundary flags
        {{150, 25}, false, 0}, {{50, 60}, false, 0},
    };
    for (const Case& c : cases) {
        int32_t typ = -1;
        EXPECT_EQ(f.In_Fence(c.p, typ), c.in) << PointText(c.p);
        EXPECT_EQ(typ, c.typ) << PointText(c.p);
    }
    // Millimetres, Y first.
    int32_t typ = -1;
    // This is X = 80, Y = 10 in metres, inside the ring. With the numbers swapped Y would be 80,
    // above the top edge at 50, and the last call hits the hole at X = 50, Y = 25.
    EXPECT_TRUE(f.In_fenceKt2(10000, 80000, typ));
    EXPECT_FALSE(f.In_fenceKt2(80000, 10000, typ));
    EXPECT_FALSE(f.In_fenceKt2(25000, 50000, typ));
}

TEST_F(DgElemComplex, InactiveFenceHoldsNothing) {
    TGdsComplexElem f(1);
    test::AddSquare(f, 0, 0, 10, 10); // never completed
    int32_t typ = -1;
    EXPECT_FALSE(f.In_Fence({5, 5}, typ));
    // typ started at -1, so the 0 shows that it is written even when the fence is not active.
    EXPECT_EQ(typ, 0);
    EXPECT_EQ(f.TestLine({2, 2}, {8, 8}), 0);
    TGdsComplexElem none(2);
    none.SetStat(fs_Active); // said to be active, but without parts
    EXPECT_FALSE(none.In_Fence({5, 5}, typ));
    EXPECT_EQ(none.TestLine({2, 2}, {8, 8}), 0);
}

TEST_F(DgElemComplex, TestLine) {
    TGdsComplexElem f(1);
    MakeFenceWithHole(f);
    struct Case {
        TDPoint a, b;
        int32_t result;
    };
    // The result is 2 for a line held by the fence, 1 when one end leaves it, 3 when both ends lie
    // outside but the line passes through, and 0 when nothing of it counts. A hole takes a line
    // out only if it holds both ends, its edge included.
    const Case cases[] = {
        {{10, 10}, {20, 40}, 2},  // in the ring
        {{45, 22}, {55, 28}, 0},  // within the hole
        {{40, 25}, {60, 25}, 0},  // from edge to edge of the hole
        {{10, 25}, {50, 25}, 2},  // into the hole: the hole does not hold both ends
        {{10, 10}, {150, 10}, 1}, // out of the fence
        {{-10, 10}, {150, 10}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.TestLine(c.a, c.b), c.result) << PointText(c.a) << PointText(c.b);
}

TEST_F(DgElemComplex, PlatnaEntita) {
    TRec line(et_Line, 84);
    TRec noKind(0, 84);
    TRec noSize(et_Line, 84);
    // Overwrites only the size field at byte 2. The kind stays valid, so the rejection below is
    // due to the zero size alone.
    noSize.Put<int32_t>(2, 0);
    EXPECT_TRUE(PlatnaEntita(line.E()));
    EXPECT_FALSE(PlatnaEntita(noKind.E()));
    EXPECT_FALSE(PlatnaEntita(noSize.E()));
    EXPECT_FALSE(PlatnaEntita(nullptr));
}
