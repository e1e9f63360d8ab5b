/*
 * Builds raw records byte by byte, wraps them in elements and checks how these read, grow, edit,
 * measure and move them. An element made with a null owner works on its own copy of the record;
 * one taken from a fence also reads and sets the status bits of that fence, which steer
 * provisional vertices and the validity of limits. Offsets count from the start of the record,
 * whose head takes 52 bytes. Plain polylines store 16 bytes a vertex and count from 1; structured
 * ones store 20 bytes and count from 0.
 */
#include "display/DgElem.h"

#include "display/tests/DgElemFixtures.h"
#include "foundation/DMath.h"
#include "foundation/JxDevInf.h"
#include "foundation/tests/PointNear.h"
#include "foundation/tests/ProgramState.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <set>

using namespace tarvo;
using test::Poly;
using test::Struct;
using test::TRec;

namespace {

using std::numbers::pi;

// The two calls act on state outside the fixture. They run before a test to drop what an earlier
// one left, and after it so that nothing reaches the next.
class DgElemSimple : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRoundState();
        FreeDescFont();
    }
    void TearDown() override {
        ResetRoundState();
        FreeDescFont();
    }
};

// Returns the message of a platform exception, or an empty text if nothing was thrown. Comparing
// with a message therefore also fails when the call succeeds. Other exception types pass through
// to the test framework.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const platform::Exception& e) {
        return e.Message();
    }
    return "";
}

uint8_t GeoOf(const TGdsSimpleElem& e, int32_t i) {
    return e.GetVertexG(i).atr.geo;
}
// The roles are bits: a vertex between two arcs is the end of one and the start of the next at
// once.
uint8_t RolesOf(const TGdsSimpleElem& e, int32_t i) {
    return e.GetVertexG(i).atr.Atr_S;
}

// A structured polyline owned by a general fence, vertices added one by one.
struct TEntry {
    // e points to a part inside this fence and is valid only as long as the fence lives. A copied
    // TEntry would still point into the fence it was copied from.
    TGdsComplexElem owner{1};
    TGdsSimpleElem* e;
    TEntry() {
        owner.InitElFence(fs_General);
        e = owner.ED();
    }
};

} // namespace

// ---- The record layout

TEST_F(DgElemSimple, TextRecordLayout) {
    // The text starts at byte 80 and a zero follows it, so a text record takes 81 bytes plus its
    // characters: 86 for "Hello". The vertex count field holds the number of characters.
    TRec r(et_Text, 81 + 5);
    r.NVert(5).Put<uint8_t>(52, 1).Put<uint16_t>(54, 250).Put<int16_t>(58, -450).Pt(60, 1000, 2000);
    r.Put<uint8_t>(76, 3).Put<uint8_t>(77, 1).Put<uint8_t>(79, 16).Text(80, "Hello");
    r.Put<uint8_t>(44, 9).Put<uint8_t>(45, 3).Put<uint16_t>(46, 13);
    TGdsSimpleElem e(nullptr, r.E());
    const TGDTextElem tx = e.E()->TX();
    // The unary plus makes a value of the field. EXPECT_EQ takes its arguments by reference, which
    // does not suit fields at unaligned offsets, and a small integer would otherwise print as a
    // character.
    EXPECT_EQ(+tx.FontDesc.iFont, 1);
    EXPECT_EQ(+tx.FontDesc.Height, 250);
    EXPECT_EQ(+tx.FontDesc.Rotace, -450);
    EXPECT_EQ(TDPoint(tx.XY), (TDPoint{1000, 2000}));
    EXPECT_EQ(+tx.Centr, 3);
    EXPECT_EQ(+tx.Transp, 1);
    EXPECT_EQ(+tx.TxAtr, 16);
    EXPECT_EQ(e.GetText(), "Hello");
    // Ten characters are asked for at byte 80, but the record ends at 86, so six come back: the
    // text and its zero. A start behind the end gives an empty view.
    EXPECT_EQ(r.E()->Chars(80, 10), std::string_view("Hello\0", 6)); // cut at the end of the record
    EXPECT_EQ(r.E()->Chars(90, 10), std::string_view());
    const TDispHdr d = e.E()->dhdr;
    EXPECT_EQ(+d.PenC, 9);
    EXPECT_EQ(+d.PenW, 3);
    EXPECT_EQ(+d.PenS, 13);
    // The owned copy is exactly the record's bytes.
    EXPECT_EQ(e.ElSize(), 86);
    EXPECT_EQ(std::memcmp(e.E(), r.Bytes().data(), 86), 0);
}

TEST_F(DgElemSimple, BodyLayouts) {
    // The two ends fill bytes 52 to 83 and the attributes follow from 84. This kind counts its
    // ends as vertices 0 and 1.
    TRec sat(et_StraightLine, 124);
    sat.Box(52, 1, 2, 3, 4).Put<uint16_t>(84, 0x1B).Put<int32_t>(88, 5).Put<int32_t>(92, 6);
    sat.Put<double>(100, 2.5).Put<double>(108, 3.5).Put<uint8_t>(116, 7).Put<uint8_t>(117, 8);
    const T_SAtr s = sat.E()->SAtr();
    EXPECT_EQ(+s.options, 0x1B);
    EXPECT_EQ(+s.s1, 5);
    EXPECT_EQ(+s.s2, 6);
    EXPECT_EQ(+s.vel1, 2.5);
    EXPECT_EQ(+s.vel2, 3.5);
    EXPECT_EQ(+s.scol1, 7);
    EXPECT_EQ(+s.scol2, 8);
    TGdsSimpleElem line(nullptr, sat.E());
    EXPECT_EQ(line.GetVertex(0), (TDPoint{1, 2}));
    EXPECT_EQ(line.GetVertex(1), (TDPoint{3, 4}));

    // The symbol, its size and its rotation stand in front of the points, which therefore begin at
    // 70 instead of 52, with 16 bytes each. Vertices count from 1.
    TRec row(et_SymbolRow, 70 + 32);
    row.NVert(2)
        .Put<uint16_t>(52, 0x0105)
        .Put<double>(54, 1.5)
        .Put<double>(62, 0.25)
        .Pt(70, 10, 11)
        .Pt(86, 12, 13);
    const T_PunktRec p = row.E()->patr();
    EXPECT_EQ(+p.Symb, 0x0105);
    EXPECT_EQ(+p.Vel, 1.5);
    EXPECT_EQ(+p.Rot, 0.25);
    TGdsSimpleElem symbols(nullptr, row.E());
    EXPECT_EQ(symbols.GetVertex(1), (TDPoint{10, 11}));
    EXPECT_EQ(symbols.GetVertex(2), (TDPoint{12, 13}));

    TRec boxed(et_TextRect, 161 + 2);
    // The centre is read from the shift of the transform, bytes 52 and 76, and not from the anchor
    // at 140.
    boxed.NVert(4).Put<double>(52, 5).Put<double>(76, 6).Box(100, 1, 2, 3, 4).Pt(140, 7, 8).Text(160, "AB");
    TGdsSimpleElem label(nullptr, boxed.E());
    EXPECT_EQ(label.GetText(), "AB");
    EXPECT_EQ(TDPoint(label.E()->TXR().XY), (TDPoint{7, 8}));
    EXPECT_EQ(+label.E()->R2().X2, 3);
    EXPECT_EQ(label.Center(), (TDPoint{5, 6}));

    // The name starts at 73 and ends with a zero, so three characters need 77 bytes.
    TRec image(et_Image, 74 + 3);
    image.NVert(3).Pt(52, 1, 2).Put<float>(68, 0.5f).Put<uint8_t>(72, 5).Text(73, "a.p");
    const TGDImageElem img = image.E()->IMG();
    EXPECT_EQ(TDPoint(img.XY), (TDPoint{1, 2}));
    EXPECT_EQ(+img.scale, 0.5f);
    EXPECT_EQ(+img.centr, 5);

    const TRec gp = Struct({{geo_Start, 0, 1, 2}, {geo_Arc, as_Middle, 3, 4}});
    // The second structured vertex begins at 52 + 20 = 72, and its first byte is the geometry.
    EXPECT_EQ(gp.Bytes()[72], geo_Arc);
    TGdsSimpleElem path(nullptr, gp.E());
    EXPECT_EQ(path.GetVertex(1), (TDPoint{3, 4}));
    EXPECT_EQ(RolesOf(path, 1), as_Middle);

    // The root record of a fence points back to the fence that holds it.
    TGdsComplexElem complex(3);
    EXPECT_EQ(complex.RootEntita()->O(), &complex);
    EXPECT_EQ(+complex.RootEntita()->eh.EntTyp, et_Complex);
}

TEST_F(DgElemSimple, CreateRefusesRecordsShorterThanTheirContents) {
    // 40 bytes do not even hold the 52-byte head.
    TRec shortHead(et_Line, 40);
    EXPECT_THROW(TGdsSimpleElem(nullptr, shortHead.E()), platform::Exception);
    TRec tooManyPoints = Poly(et_Polygon, {{0, 0}});
    // The record has room for one point, 52 + 16 = 68 bytes, while a count of three needs 100.
    tooManyPoints.NVert(3);
    EXPECT_THROW(TGdsSimpleElem(nullptr, tooManyPoints.E()), platform::Exception);
    // Ten characters need 81 + 10 = 91 bytes and the record has 85. The constructor throws, so a
    // count can't lead later reads past the end.
    TRec longText(et_Text, 85);
    longText.NVert(10);
    EXPECT_THROW(TGdsSimpleElem(nullptr, longText.E()), platform::Exception);
}

// ---- The buffer

TEST_F(DgElemSimple, SetSize) {
    TGdsSimpleElem e(nullptr, nullptr);
    // Without a record the element starts as a bare head of type 0.
    EXPECT_EQ(e.ElSize(), 52);
    EXPECT_EQ(e.Capacity(), 56); // the first allocation rounds to 8 bytes
    EXPECT_EQ(+e.E()->eh.EntTyp, 0);
    e.SetSize(100);
    EXPECT_EQ(e.Capacity(), 1024); // later ones to 1024
    e.SetSize(2000);
    EXPECT_EQ(e.Capacity(), 2048);
    // A request below the record's own size does not cut it: 52 bytes stay in use and the request
    // rounds up to one block of 1024.
    e.SetSize(10);
    EXPECT_EQ(e.Capacity(), 1024); // never below the record
    EXPECT_EQ(e.ElSize(), 52);
    EXPECT_EQ(ErrorOf([&] { e.SetSize(-1); }), "Chybná alokace paměti");
    // Size 0 gives the buffer up. From then on E() is null, and the calls below must cope with
    // that: no vertices are counted and adding one returns -1.
    e.SetSize(0);
    EXPECT_EQ(e.E(), nullptr);
    EXPECT_EQ(e.nVert(), 0);
    EXPECT_EQ(e.AddDVert({1, 1}, geo_Line), -1);
}

TEST_F(DgElemSimple, VerticesGrowTheBufferGeometrically) {
    TRec r = Poly(et_Polyline, {});
    TGdsSimpleElem e(nullptr, r.E());
    std::set<int32_t> capacities;
    for (int32_t i = 0; i < 65535; ++i) {
        // Neighbouring points are at least 1 apart, so none is turned away as a repeat of the last
        // one.
        ASSERT_EQ(e.AddDVert({double(i), double(i % 7)}, geo_Line), 0);
        capacities.insert(e.Capacity());
        ASSERT_GE(e.Capacity(), e.ElSize());
    }
    EXPECT_EQ(e.nVert(), 65535);
    EXPECT_EQ(e.ElSize(), 52 + 16 * 65535);
    // Growing by a fixed 1024 bytes would go through about 1000 capacities on the way to 1048612
    // bytes. Fewer than 40 shows that the steps grow with the buffer.
    EXPECT_LT(capacities.size(), 40u);
    for (int32_t c : capacities)
        EXPECT_TRUE(c == 56 || c % 1024 == 0) << c;
    // Vertices count from 1, so number 65535 holds the point of i = 65534, whose Y is 0 because
    // 65534 is 7 * 9362.
    EXPECT_EQ(e.GetVertex(65535), (TDPoint{65534, 65534 % 7}));
    EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {0, 0, 65534, 6}));
    // The count stops at 65535. One more vertex throws and leaves the count as it was.
    EXPECT_THROW(e.AddDVert({1e6, 0}, geo_Line), platform::Exception);
    EXPECT_EQ(e.nVert(), 65535);
}

// ---- Vertex access

TEST_F(DgElemSimple, GetVertexByKind) {
    TRec rect(et_RectTR, 132);
    // The corners of a rectangle come from the limit in the head, at byte 12. Indices 1 to 4 go
    // round it, 5 repeats the first, and 0 and 6 give (0, 0).
    rect.Box(12, 1, 2, 3, 4);
    const TRec poly = Poly(et_Polygon, {{1, 1}, {2, 2}, {3, 3}});
    // A vertex of geo_None reads as (0, 0) although the record holds (9, 9) for it.
    TRec path = Struct({{geo_Start, 0, 1, 1}, {geo_None, 0, 9, 9}, {geo_Line, 0, 3, 3}});
    TRec line(et_Line, 84);
    line.Pt(52, 5, 5);
    struct Case {
        const TRec* rec;
        int32_t index;
        TDPoint xy;
    };
    const Case cases[] = {
        {&rect, 1, {1, 2}}, {&rect, 2, {3, 2}}, {&rect, 3, {3, 4}}, {&rect, 4, {1, 4}},
        {&rect, 5, {1, 2}}, {&rect, 0, {0, 0}}, {&rect, 6, {0, 0}}, {&poly, 1, {1, 1}},
        {&poly, 3, {3, 3}}, {&poly, 0, {0, 0}}, {&poly, 4, {0, 0}}, {&path, 0, {1, 1}},
        {&path, 1, {0, 0}}, {&path, 2, {3, 3}}, {&path, 3, {0, 0}}, {&line, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        TGdsSimpleElem e(nullptr, c.rec->E());
        EXPECT_EQ(e.GetVertex(c.index), c.xy) << int(c.rec->E()->eh.EntTyp) << " " << c.index;
    }
    TGdsSimpleElem p(nullptr, poly.E());
    // A plain polygon stores no attributes. They are made up on reading: 0 for the first vertex
    // and 1 for the later ones, and 0 again for an index out of range.
    EXPECT_EQ(p.GetVertexG(1).atr.G(), 0u);
    EXPECT_EQ(p.GetVertexG(2).atr.G(), 1u);
    EXPECT_EQ(TDPoint(p.GetVertexG(2).XY), (TDPoint{2, 2}));
    EXPECT_EQ(p.GetVertexG(4).atr.G(), 0u);
    TGdsSimpleElem s(nullptr, path.E());
    EXPECT_EQ(GeoOf(s, 1), geo_None);
}

// ---- Adding vertices

TEST_F(DgElemSimple, AddDVertPolyline) {
    TGdsComplexElem owner(1);
    owner.InitElFence(fs_Polygon);
    TGdsSimpleElem& e = *owner.ED();
    // All three bits are set so that the check below sees them cleared: after an added vertex
    // es_Changed alone is left.
    owner.ElStatBit(es_Cleared | es_Provisional | es_LimValid, true);
    EXPECT_EQ(e.AddDVert({0, 0}, geo_Line), 0);
    EXPECT_EQ(owner.ElStat(), uint32_t(es_Changed));
    EXPECT_EQ(e.AddDVert({10, 0}, geo_Line), 0);
    // The new point is about 0.0007 from the last vertex. It is refused with -2, and count and
    // size stay.
    EXPECT_EQ(e.AddDVert({10.0005, 0.0005}, geo_Line), -2); // within 0.001 of the last vertex
    EXPECT_EQ(e.nVert(), 2);
    EXPECT_EQ(e.ElSize(), 52 + 32);
    EXPECT_EQ(e.AddDVert({0.0005, 0.0005}, geo_Line), 0); // back at the start, but three do not count
    EXPECT_EQ(e.nVert(), 3);
    EXPECT_EQ(e.AddDVert({10, 10}, geo_Line), 0);
    EXPECT_EQ(e.AddDVert({0, 10}, geo_Line), 0);
    // Now four vertices stand and the point is 0.0005 from the first, so the result is 1: the ring
    // is closed.
    EXPECT_EQ(e.AddDVert({0, 0.0005}, geo_Line), 1);
    EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {0, 0, 10, 10}));
    EXPECT_TRUE(test::BoxNear(owner.GetLimD(), {0, 0, 10, 10}));

    TRec line(et_Line, 84);
    TGdsSimpleElem other(nullptr, line.E());
    // A kind that has no vertex list returns -1.
    EXPECT_EQ(other.AddDVert({1, 1}, geo_Line), -1);
}

TEST_F(DgElemSimple, AddDVertArcRoles) {
    TEntry t;
    TGdsSimpleElem& e = *t.e;
    struct Step {
        TDPoint xy;
        uint8_t geo;
    };
    // start, straight, an arc, a second arc that continues it, straight.
    const Step steps[] = {{{0, 0}, geo_Arc},   {{10, 0}, geo_Line}, {{15, 5}, geo_Arc}, {{20, 0}, geo_Arc},
                          {{25, -5}, geo_Arc}, {{30, 0}, geo_Arc},  {{40, 0}, geo_Line}};
    for (const Step& s : steps)
        EXPECT_EQ(e.AddDVert(s.xy, s.geo), 0);
    // The first vertex is stored as geo_Start whatever was asked for; here it was geo_Arc.
    const uint8_t geos[] = {geo_Start, geo_Line, geo_Arc, geo_Arc, geo_Arc, geo_Arc, geo_Line};
    // Adding an arc middle gives as_Start to the vertex before it, and the next arc vertex becomes
    // as_End. Vertex 3 carries both, because the second arc begins where the first one ends.
    const uint8_t roles[] = {0, as_Start, as_Middle, as_End | as_Start, as_Middle, as_End, 0};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(GeoOf(e, i), geos[i]) << i;
        EXPECT_EQ(RolesOf(e, i), roles[i]) << i;
    }
    // Zero says that no arc is waiting for its end.
    EXPECT_EQ(e.N_3B, 0);
    // The arc middles add their arcs' boxes: the first arc's top and the second's bottom.
    const TDRect lim = e.E()->eh.RL;
    EXPECT_NEAR(+lim.Y2, 5, 1e-9);
    EXPECT_NEAR(+lim.Y1, -5, 1e-9);
}

TEST_F(DgElemSimple, AddDVertStraightAfterAnOpenArc) {
    TEntry t;
    TGdsSimpleElem& e = *t.e;
    e.AddDVert({0, 0}, geo_Line);
    e.AddDVert({10, 0}, geo_Line);
    e.AddDVert({15, 5}, geo_Arc); // an arc middle whose end never comes
    EXPECT_EQ(RolesOf(e, 1), as_Start);
    // N_3B stays at 2 while the arc has its start and middle but no end.
    EXPECT_EQ(e.N_3B, 2);
    e.AddDVert({20, 20}, geo_Line);
    // The straight vertex breaks the open arc off: its middle turns into a straight vertex, the
    // one before it loses as_Start, and the waiting state ends.
    EXPECT_EQ(e.GetVertexG(2).atr.G(), uint32_t(geo_Line));
    EXPECT_EQ(RolesOf(e, 1), 0);
    EXPECT_EQ(e.N_3B, 0);
}

TEST_F(DgElemSimple, AddDVertCircleByThreePoints) {
    TEntry t;
    TGdsSimpleElem& e = *t.e;
    EXPECT_EQ(e.AddDVert({0, 0}, geo_Circle), 0);
    EXPECT_EQ(e.AddDVert({5, 5}, geo_Circle), 0);
    t.owner.ElStatBit(es_Provisional, true);       // the third point follows the cursor
    EXPECT_EQ(e.AddDVert({10, 0}, geo_Circle), 0); // provisional: not closed yet
    // The third point brings a fourth vertex with it, a copy of the first, which completes the
    // circle even while the point is provisional.
    EXPECT_EQ(e.nVert(), 4);
    EXPECT_EQ(e.GetVertex(3), e.GetVertex(0));
    EXPECT_EQ(GeoOf(e, 3), geo_Circle);
    EXPECT_NE(t.owner.ElStat() & es_Provisional, 0u); // a completed circle keeps the bit
    EXPECT_FALSE(e.IsClosed());
    t.owner.ElStatBit(es_Provisional, false);
    EXPECT_TRUE(e.IsClosed());
    // The circle through (0, 0), (5, 5) and (10, 0) has its centre at (5, 0) and radius 5, so the
    // limit reaches down to -5, where no vertex lies.
    EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {0, -5, 10, 5}));
    const uint32_t stat = t.owner.ElStat();
    // The whole record is copied, so the refused point below must change neither a byte of it nor
    // the status bits.
    const std::vector<uint8_t> before(e.E()->Bytes(), e.E()->Bytes() + e.ElSize());
    EXPECT_EQ(e.AddDVert({0, 0}, geo_Circle), -2); // the repeated first point
    EXPECT_EQ(t.owner.ElStat(), stat);
    EXPECT_EQ(std::vector<uint8_t>(e.E()->Bytes(), e.E()->Bytes() + e.ElSize()), before);
}

TEST_F(DgElemSimple, AddDVertRadius) {
    TEntry t;
    TGdsSimpleElem& e = *t.e;
    EXPECT_EQ(e.AddDVert({100, 100}, geo_Line), 0);
    t.owner.ElStatBit(es_Provisional, true);
    // The point gives only the distance from the centre: (3, 4) away is 5. That is stored as (5,
    // 0), not as the point itself.
    EXPECT_EQ(e.AddDVert({103, 104}, geo_Radius), 0); // provisional: not closed yet
    EXPECT_NE(t.owner.ElStat() & es_Provisional, 0u);
    const TGDPoint r = e.GetVertexG(1);
    EXPECT_EQ(+r.atr.geo, geo_Radius);
    EXPECT_EQ(+r.atr.Atr_S, as_Radius);
    EXPECT_EQ(TDPoint(r.XY), (TDPoint{5, 0}));
    EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {95, 95, 105, 105}));
    t.owner.ElStatBit(es_Provisional, false);
    EXPECT_TRUE(e.IsClosed());
}

// Unlike circle and radius vertices, a straight one ends the provisional state, both as the first
// vertex and as a later one.
TEST_F(DgElemSimple, AddDVertClearsTheProvisionalBit) {
    TEntry t;
    t.owner.ElStatBit(es_Provisional, true);
    t.e->AddDVert({0, 0}, geo_Line);
    t.owner.ElStatBit(es_Provisional, true);
    t.e->AddDVert({10, 0}, geo_Line);
    EXPECT_EQ(t.owner.ElStat() & es_Provisional, 0u);
}

TEST_F(DgElemSimple, InsertVert) {
    TRec r = Poly(et_Polyline, {{1, 1}, {2, 2}});
    TGdsSimpleElem e(nullptr, r.E());
    // The index is the place the new vertex takes. Anything from 1 to the count plus 1 is valid,
    // and the last of these appends: 4 does so here, when three vertices stand.
    EXPECT_EQ(e.InsertVert(1, {0, 0}, geo_Line), 0);
    EXPECT_EQ(e.InsertVert(4, {3, 3}, geo_Line), 0);
    EXPECT_EQ(e.InsertVert(3, {-1, 9}, geo_Line), 0);
    const TDPoint expected[] = {{0, 0}, {1, 1}, {-1, 9}, {2, 2}, {3, 3}};
    ASSERT_EQ(e.nVert(), 5);
    EXPECT_EQ(e.ElSize(), 52 + 5 * 16);
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(e.GetVertex(i + 1), expected[i]) << i;
    EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {-1, 0, 3, 9}));
    // With five vertices the range is 1 to 6, so 0 and 7 are refused.
    EXPECT_EQ(e.InsertVert(0, {5, 5}, geo_Line), -1);
    EXPECT_EQ(e.InsertVert(7, {5, 5}, geo_Line), -1);

    // The temporary record is gone after this statement. The element goes on working because it
    // has its own copy.
    TGdsSimpleElem s(nullptr, Struct({{geo_Start, 0, 1, 1}}).E());
    // A structured polyline throws, while a kind without a vertex list just returns -1.
    EXPECT_EQ(ErrorOf([&] { s.InsertVert(1, {5, 5}, geo_Line); }), "_STRUCTPOLYLINE.InsertVert");
    TRec line(et_Line, 84);
    TGdsSimpleElem l(nullptr, line.E());
    EXPECT_EQ(l.InsertVert(1, {5, 5}, geo_Line), -1);
}

// ---- Removing and changing vertices

TEST_F(DgElemSimple, DelVertPolyline) {
    TRec r = Poly(et_Polygon, {{0, 0}, {5, 9}, {10, 0}});
    TGdsSimpleElem e(nullptr, r.E());
    // 4000 rounds up to 4096. Deleting a vertex shortens the record to 84 bytes but keeps this
    // buffer.
    e.SetSize(4000);
    e.DelVert(2);
    EXPECT_EQ(e.nVert(), 2);
    EXPECT_EQ(e.ElSize(), 52 + 32);
    EXPECT_EQ(e.Capacity(), 4096);
    EXPECT_EQ(e.GetVertex(2), (TDPoint{10, 0}));
    // The limit is worked out anew: without (5, 9) its top falls from 9 to 0.
    EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {0, 0, 10, 0}));
    // Indices outside 1 to 2 are ignored without an error.
    e.DelVert(0);
    e.DelVert(3);
    EXPECT_EQ(e.nVert(), 2);
}

TEST_F(DgElemSimple, DelVertStructRepairsArcs) {
    const TRec arcs = Struct({{geo_Start, as_Start, 0, 0},
                              {geo_Arc, as_Middle, 5, 5},
                              {geo_Arc, as_End | as_Start, 10, 0},
                              {geo_Arc, as_Middle, 15, -5}});
    {
        // Removing the start: the next vertex starts, the one after it is reached straight.
        TGdsSimpleElem e(nullptr, arcs.E());
        e.DelVert(0);
        EXPECT_EQ(e.nVert(), 3);
        EXPECT_EQ(e.ElSize(), 52 + 60);
        EXPECT_EQ(GeoOf(e, 0), geo_Start);
        EXPECT_EQ(GeoOf(e, 1), geo_Line);
        // The vertex was end and start at once. Its first arc is gone, so only as_Start is left,
        // for the arc that still follows.
        EXPECT_EQ(RolesOf(e, 1), as_Start);
    }
    {
        // Removing a last arc middle: the arc that it began is not started any more.
        TGdsSimpleElem e(nullptr, arcs.E());
        // A value that would not come up by itself shows that DelVert sets N_3B to 0.
        e.N_3B = 5;
        e.DelVert(3);
        EXPECT_EQ(RolesOf(e, 2), as_End);
        EXPECT_EQ(e.N_3B, 0);
        // Removing a last arc end leaves its middle waiting for a new end.
        e.DelVert(2);
        EXPECT_EQ(e.N_3B, 2);
    }
}

TEST_F(DgElemSimple, ChangeVert) {
    TEntry t;
    TGdsSimpleElem& e = *t.e;
    e.AddDVert({0, 0}, geo_Line);
    e.AddDVert({3, 4}, geo_Radius);
    t.owner.ElStatBit(es_LimValid, true);
    t.owner.ElStatBit(es_Provisional, true);
    // (0, 10) is 10 away from the centre, so the radius vertex becomes (10, 0).
    e.ChangeVert(1, {0, 10}); // the cursor sets the radius
    EXPECT_EQ(e.GetVertex(1), (TDPoint{10, 0}));
    EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {-10, -10, 10, 10}));
    // Moving a vertex makes the fence's limit invalid and marks the fence as changed.
    EXPECT_EQ(t.owner.ElStat() & (es_LimValid | es_Changed), uint32_t(es_Changed));

    TEntry c;
    c.e->AddDVert({0, 0}, geo_Circle);
    c.e->AddDVert({5, 5}, geo_Circle);
    c.e->AddDVert({10, 0}, geo_Circle);
    c.owner.ElStatBit(es_Provisional, true);
    c.e->ChangeVert(3, {12, 0}); // moves the third point, not the repeated first
    EXPECT_EQ(c.e->GetVertex(2), (TDPoint{12, 0}));
    EXPECT_EQ(c.e->GetVertex(3), (TDPoint{0, 0}));
    c.owner.ElStatBit(es_Provisional, false);
    // Without the provisional bit the index is taken as it is, so the repeated first point itself
    // moves.
    c.e->ChangeVert(3, {1, 1});
    EXPECT_EQ(c.e->GetVertex(3), (TDPoint{1, 1}));

    TRec r = Poly(et_Polyline, {{0, 0}, {1, 1}});
    TGdsSimpleElem p(nullptr, r.E());
    p.ChangeVert(2, {5, 6});
    // Vertex 3 does not exist in a polyline of two, and the call changes nothing.
    p.ChangeVert(3, {9, 9});
    EXPECT_EQ(p.GetVertex(2), (TDPoint{5, 6}));
    EXPECT_TRUE(test::BoxNear(p.E()->eh.RL, {0, 0, 5, 6}));

    TRec sat(et_StraightLine, 124);
    TGdsSimpleElem s(nullptr, sat.E());
    // On this kind index 0 sets the first end, and 7 sets the second.
    s.ChangeVert(0, {1, 2});
    s.ChangeVert(7, {3, 4});
    EXPECT_EQ(s.GetVertex(0), (TDPoint{1, 2}));
    EXPECT_EQ(s.GetVertex(1), (TDPoint{3, 4}));
}

TEST_F(DgElemSimple, Change2Vert) {
    TRec rect(et_RectTR, 132);
    TGdsSimpleElem r(nullptr, rect.E());
    // A rectangle is kept as a centre and half sizes: X (10 + 20) / 2 = 15, Y (30 + 20) / 2 = 25,
    // both halves 5. The halves come out positive although the second corner lies below the first.
    r.Change2Vert(0, {10, 30}, {20, 20});
    const T2DTransf t = r.E()->TR();
    EXPECT_EQ(+t.A10, 15);
    EXPECT_EQ(+t.A20, 25);
    EXPECT_EQ(+t.A11, 5);
    EXPECT_EQ(+t.A22, 5);
    EXPECT_TRUE(test::BoxNear(r.E()->eh.RL, {10, 20, 20, 30}));

    TRec line(et_Line, 84);
    TGdsSimpleElem l(nullptr, line.E());
    l.Change2Vert(0, {1, 2}, {3, 5});
    EXPECT_TRUE(test::BoxNear(l.E()->eh.RL, {1, 2, 3, 5}));

    TRec poly = Poly(et_Polyline, {{0, 0}, {1, 1}, {2, 2}});
    TGdsSimpleElem p(nullptr, poly.E());
    // On a polyline the pair goes to the given vertex and the one after it, here 2 and 3.
    p.Change2Vert(2, {7, 7}, {8, 8});
    EXPECT_EQ(p.GetVertex(1), (TDPoint{0, 0}));
    EXPECT_EQ(p.GetVertex(2), (TDPoint{7, 7}));
    EXPECT_EQ(p.GetVertex(3), (TDPoint{8, 8}));

    TGdsSimpleElem s(nullptr, Struct({{geo_Start, 0, 0, 0}, {geo_Line, 0, 1, 1}}).E());
    s.Change2Vert(0, {4, 4}, {5, 5});
    EXPECT_EQ(s.GetVertex(0), (TDPoint{4, 4}));
    EXPECT_EQ(s.GetVertex(1), (TDPoint{5, 5}));
}

TEST_F(DgElemSimple, ClearPoly) {
    TGdsComplexElem owner(1);
    owner.InitElFence(fs_Polygon);
    TGdsSimpleElem& e = *owner.ED();
    for (int i = 0; i < 100; ++i)
        e.AddDVert({double(i), 0}, geo_Line);
    owner.ElStatBit(es_Provisional | es_LimValid, true);
    e.ClearPoly();
    EXPECT_EQ(e.nVert(), 0);
    EXPECT_EQ(e.ElSize(), 52);
    // A hundred vertices took 1652 bytes, more than one block. Clearing gives the surplus back.
    EXPECT_EQ(e.Capacity(), 1024);
    // The provisional and valid-limit bits are dropped together with the vertices they spoke of.
    EXPECT_EQ(owner.ElStat(), uint32_t(es_Cleared | es_Changed));
    EXPECT_TRUE(test::IsEmptyBox(e.E()->eh.RL));
}

TEST_F(DgElemSimple, ClosePolyg) {
    TRec open = Poly(et_Polygon, {{0, 0}, {10, 0}, {10, 10}});
    TGdsSimpleElem a(nullptr, open.E());
    a.ClosePolyg();
    EXPECT_EQ(a.nVert(), 4);
    EXPECT_EQ(a.GetVertex(4), (TDPoint{0, 0}));
    // A second call finds the ring closed and adds nothing, so closing may be repeated.
    a.ClosePolyg();
    EXPECT_EQ(a.nVert(), 4);

    // The last vertex is 0.0004 from the first, which counts as closed already.
    TRec nearly = Poly(et_Polygon, {{0, 0}, {10, 0}, {10, 10}, {0.0004, 0}});
    TGdsSimpleElem b(nullptr, nearly.E());
    b.ClosePolyg();
    EXPECT_EQ(b.nVert(), 4);

    // Two vertices do not make a ring and stay as they are.
    TRec two = Poly(et_Polyline, {{0, 0}, {10, 0}});
    TGdsSimpleElem c(nullptr, two.E());
    c.ClosePolyg();
    EXPECT_EQ(c.nVert(), 2);

    // The vertex that follows the cursor is moved onto the first one.
    TGdsComplexElem owner(1);
    owner.InitElFence(fs_General);
    TGdsSimpleElem& s = *owner.ED();
    s.AddDVert({0, 0}, geo_Line);
    s.AddDVert({10, 0}, geo_Line);
    s.AddDVert({10, 10}, geo_Arc);
    owner.ElStatBit(es_Provisional, true);
    s.ClosePolyg();
    EXPECT_EQ(s.nVert(), 3);
    EXPECT_EQ(s.GetVertex(2), (TDPoint{0, 0}));
    // The moved vertex goes back to its place, so that the next call, without the provisional bit,
    // has to append a vertex instead of moving one.
    s.ChangeVert(2, {0, 10});
    owner.ElStatBit(es_Provisional, false);
    s.ClosePolyg();
    EXPECT_EQ(s.nVert(), 4);
    EXPECT_EQ(s.GetVertex(3), (TDPoint{0, 0}));
    EXPECT_EQ(GeoOf(s, 3), geo_Arc); // repeats the last vertex's geo
    EXPECT_TRUE(s.IsClosed());
}

TEST_F(DgElemSimple, IsClosed) {
    struct Case {
        TRec rec;
        bool closed;
    };
    // The tolerance lies between 0.004 and 0.006, wider than the one for repeated points. A
    // polyline of two near points stays open, a centre with a radius is closed, and a circle by
    // three points needs its repeated first vertex to count as closed.
    const Case cases[] = {
        {Poly(et_Polygon, {{0, 0}, {10, 0}, {0.004, 0}}), true},
        {Poly(et_Polygon, {{0, 0}, {10, 0}, {0.006, 0}}), false},
        {Poly(et_Polyline, {{0, 0}, {0.001, 0}}), false},
        {Struct({{geo_Start, 0, 0, 0}, {geo_Line, 0, 10, 0}, {geo_Line, 0, 0.004, 0}}), true},
        {Struct({{geo_Start, 0, 0, 0}, {geo_Line, 0, 10, 0}, {geo_Line, 0, 0.006, 0}}), false},
        {Struct({{geo_Start, 0, 0, 0}, {geo_Radius, as_Radius, 5, 0}}), true},
        {Struct({{geo_Start, 0, 0, 0}, {geo_Circle, 2, 5, 5}, {geo_Circle, 4, 10, 0}}), false},
        {Struct({{geo_Start, 0, 0, 0}}), false},
        {TRec(et_Line, 84), false},
    };
    for (const Case& c : cases) {
        TGdsSimpleElem e(nullptr, c.rec.E());
        EXPECT_EQ(e.IsClosed(), c.closed) << int(c.rec.E()->eh.EntTyp) << " " << e.nVert();
    }
}

TEST_F(DgElemSimple, ChangeGeomOfACircle) {
    const TRec circle = Struct({{geo_Start, as_Start, 0, 0},
                                {geo_Circle, as_Middle, 5, 5},
                                {geo_Circle, as_End, 10, 0},
                                {geo_Circle, as_End, 0, 0}});
    {
        TGdsSimpleElem e(nullptr, circle.E());
        EXPECT_TRUE(e.ChangeGeom(geo_Line));
        for (int32_t i = 1; i < 4; ++i)
            EXPECT_EQ(e.GetVertexG(i).atr.G(), uint32_t(geo_Line)) << i;
    }
    {
        TGdsSimpleElem e(nullptr, circle.E());
        EXPECT_TRUE(e.ChangeGeom(geo_Arc));
        // Four vertices read as arcs: 0 to 2 make a whole arc, and vertex 3 is the middle of a
        // second one that starts at 2 and has no end yet.
        const uint8_t roles[] = {as_Start, as_Middle, as_End | as_Start, as_Middle};
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(GeoOf(e, i), i == 0 ? geo_Start : geo_Arc) << i;
            EXPECT_EQ(RolesOf(e, i), roles[i]) << i;
        }
        EXPECT_EQ(e.N_3B, 4);
    }
    {
        TGdsSimpleElem e(nullptr, circle.E());
        // Four vertices become two, 52 + 2 * 20 = 92 bytes: the centre (5, 0) worked out from the
        // three points, and the radius 5. The limit stays the same.
        EXPECT_TRUE(e.ChangeGeom(geo_Radius));
        EXPECT_EQ(e.nVert(), 2);
        EXPECT_EQ(e.ElSize(), 92);
        EXPECT_TRUE(PointNear(e.GetVertex(0), {5, 0}));
        EXPECT_EQ(GeoOf(e, 1), geo_Radius);
        EXPECT_NEAR(+e.GetVertex(1).X, 5, 1e-12);
        EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {0, -5, 10, 5}));
    }
    {
        TGdsSimpleElem e(nullptr, circle.E());
        // 7 is no geometry that a circle can change to, so the call returns false.
        EXPECT_FALSE(e.ChangeGeom(7));
    }
}

TEST_F(DgElemSimple, ChangeGeomOfTheLastVertex) {
    TEntry t;
    TGdsSimpleElem& e = *t.e;
    e.AddDVert({100, 100}, geo_Line);
    e.AddDVert({105, 100}, geo_Radius);
    t.owner.ElStatBit(es_Provisional, true);
    EXPECT_TRUE(e.ChangeGeom(geo_Line)); // a radius vertex goes: back to the centre
    // A radius alone can't become a straight vertex, so it is removed and true is returned.
    EXPECT_EQ(e.nVert(), 1);
    EXPECT_EQ(e.N_3B, 0);
    EXPECT_EQ(t.owner.ElStat() & es_Provisional, 0u);

    e.AddDVert({110, 100}, geo_Line);
    // The last vertex is straight already. False means that nothing had to change.
    EXPECT_FALSE(e.ChangeGeom(geo_Line));
    EXPECT_TRUE(e.ChangeGeom(geo_Arc)); // straight to arc middle
    EXPECT_EQ(GeoOf(e, 1), geo_Arc);
    EXPECT_EQ(RolesOf(e, 1), as_Middle);
    // The vertex before the changed one has to take as_Start with it, and loses it again on the
    // way back.
    EXPECT_EQ(RolesOf(e, 0), as_Start);
    EXPECT_EQ(e.N_3B, 2);
    EXPECT_TRUE(e.ChangeGeom(geo_Line)); // and back
    EXPECT_EQ(e.GetVertexG(1).atr.G(), uint32_t(geo_Line));
    EXPECT_EQ(RolesOf(e, 0), 0);

    // The end of an arc turned straight makes its middle straight too.
    e.AddDVert({115, 105}, geo_Arc);
    e.AddDVert({120, 100}, geo_Arc);
    EXPECT_TRUE(e.ChangeGeom(geo_Line));
    // The arc ran from vertex 1 over 2 to 3. Without its end the middle has no meaning, so 2 and 3
    // both turn straight and 1 loses as_Start.
    EXPECT_EQ(e.GetVertexG(2).atr.G(), uint32_t(geo_Line));
    EXPECT_EQ(e.GetVertexG(3).atr.G(), uint32_t(geo_Line));
    EXPECT_EQ(RolesOf(e, 1), 0);

    TRec poly = Poly(et_Polyline, {{0, 0}, {1, 1}});
    TGdsSimpleElem p(nullptr, poly.E());
    // A plain polyline has no geometry for single vertices to change.
    EXPECT_FALSE(p.ChangeGeom(geo_Arc));
}

// ---- Limits

TEST_F(DgElemSimple, ComputeLimByKind) {
    TRec line(et_Line, 84);
    line.Pt(52, 5, 1).Pt(68, 2, 8);
    TRec circle(et_Circle, 84);
    // The sign of the radius does not matter: -3 gives 7 to 13 around 10.
    circle.Pt(52, 10, 20).Put<double>(68, -3);
    TRec twoCircles(et_TwoCircles, 84);
    // The larger of the two radii sets the limit.
    twoCircles.Pt(52, 10, 20).Put<double>(68, 2).Put<double>(76, 4);
    TRec through3(et_Circle3B, 100);
    through3.Pt(52, 0, 0).Pt(68, 5, 5).Pt(84, 10, 0);
    TRec rectTR(et_RectTR, 132);
    // The centre is (100, 200) and the rows are (2, 1) and (-1, 2), so the corners reach 2 + 1 = 3
    // away in X and 1 + 2 = 3 in Y.
    rectTR.Put<double>(52, 100).Put<double>(60, 2).Put<double>(68, 1).Put<double>(76, 200).Put<double>(84,
                                                                                                       -1);
    rectTR.Put<double>(92, 2);
    TRec symbol(et_Symbol, 70);
    // A symbol has only a position, the first corner of its limit. The second corner, 99, is
    // pulled back onto it.
    symbol.Box(12, 7, 8, 99, 99);
    TRec row(et_SymbolRow, 70 + 32);
    row.NVert(2).Pt(70, 1, 9).Pt(86, 4, 2);
    TRec page(et_PrintPage, 100);
    page.Box(12, 0, 0, 1, 1);
    const TRec arcs = Struct({{geo_Start, as_Start, -5, 0},
                              {geo_Arc, as_Middle, 0, 5},
                              {geo_Arc, as_End, 5, 0},
                              {geo_Line, 0, 5, -1}});
    const TRec circle3 = Struct({{geo_Start, as_Start, 0, 0},
                                 {geo_Circle, as_Middle, 5, 5},
                                 {geo_Circle, as_End, 10, 0},
                                 {geo_Circle, as_End, 0, 0}});
    const TRec radius = Struct({{geo_Start, 0, 10, 10}, {geo_Radius, as_Radius, 2, 0}});
    struct Case {
        const TRec* rec;
        TDRect lim;
    };
    const Case cases[] = {
        {&line, {2, 1, 5, 8}},          {&circle, {7, 17, 13, 23}}, {&twoCircles, {6, 16, 14, 24}},
        {&rectTR, {97, 197, 103, 203}}, // the corners of the square ±1 mapped
        {&symbol, {7, 8, 7, 8}},        {&row, {1, 2, 4, 9}},       {&arcs, {-5, -1, 5, 5}},
        {&circle3, {0, -5, 10, 5}},     {&radius, {8, 8, 12, 12}},
    };
    for (const Case& c : cases) {
        TGdsSimpleElem e(nullptr, c.rec->E());
        e.ComputeLim();
        EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, c.lim)) << int(c.rec->E()->eh.EntTyp);
    }
    // For these kinds the limit ends up empty, even for the page, whose record came with a filled
    // one.
    const TRec* noLimit[] = {&through3, &page};
    for (const TRec* r : noLimit) {
        TGdsSimpleElem e(nullptr, r->E());
        e.ComputeLim();
        EXPECT_TRUE(test::IsEmptyBox(e.E()->eh.RL)) << int(r->E()->eh.EntTyp);
    }
}

namespace {

// A text of kind 21 at the anchor (1000, 2000).
TRec TextAt(uint8_t centr, int16_t rotace, uint16_t height = 250) {
    // The rotation is in tenths of a degree, and the record has 81 bytes plus one for each of the
    // four characters.
    TRec r(et_Text, 81 + 4);
    r.NVert(4).Put<uint16_t>(54, height).Put<int16_t>(58, rotace).Pt(60, 1000, 2000).Put<uint8_t>(76, centr);
    r.Text(80, "Text");
    return r;
}

} // namespace

TEST_F(DgElemSimple, ComputeLimOfATextByJustification) {
    const test::TFreshProgramState fresh;
    // 25.4 mm divided by 0.25 mm makes 101.6 pixels to the inch, so one pixel is 0.25 mm and the
    // font height checked at the end is a whole number.
    InitScreenPPI(25.4 / 0.25);
    test::TFixedMetrics metrics;
    // The binding is declared after the metrics and so ends before them; the pointer it was given
    // never outlives its object.
    test::TBindMetrics bind(&metrics);
    // The width w is about 35.28, and the two parts of the height, a and d, are about 2.82 and
    // 0.71.
    const double k = 0.3527777777777778, w = 100 * k, a = 8 * k, d = 2 * k, X = 1000, Y = 2000;
    struct Case {
        uint8_t centr;
        TDPoint c1, c2;
    };
    // An unturned text runs along Y, and its height lies along X. Codes 1 to 3 put the height on
    // the lower side of the anchor, 7 to 9 on the upper side, and 0, 4, 5 and 6 on both. Code 1
    // covers X from about 996.47 to 1000 and Y from about 1964.72 to 2000.
    const Case cases[] = {
        {1, {X - a - d, Y}, {X, Y - w}},
        {2, {X - a - d, Y + w / 2}, {X, Y - w / 2}},
        {3, {X - a - d, Y + w}, {X, Y}},
        {5, {X - a, Y + w / 2}, {X + d, Y - w / 2}},
        {6, {X - a, Y + w}, {X + d, Y}},
        {7, {X, Y}, {X + a + d, Y - w}},
        {8, {X, Y + w / 2}, {X + a + d, Y - w / 2}},
        {9, {X, Y + w}, {X + a + d, Y}},
        {0, {X - a, Y}, {X + d, Y - w}},
        {4, {X - a, Y}, {X + d, Y - w}},
    };
    for (const Case& c : cases) {
        // The turns are 0, 90 and -30 degrees. The last one is not square to the axes, so mixed-up
        // sines or signs show.
        for (int16_t rot : {int16_t(0), int16_t(900), int16_t(-300)}) {
            TGdsSimpleElem e(nullptr, TextAt(c.centr, rot).E());
            e.ComputeLim();
            // Turned about the anchor by the font's angle and a half turn.
            const double phi = rot * pi / 1800 + pi;
            TDRect expected;
            InitDRectEmpty(expected);
            // All four corners are turned, because the box around two opposite ones would be too
            // small for a slanted text.
            for (const TDPoint& corner : {c.c1, c.c2, TDPoint{c.c1.X, c.c2.Y}, TDPoint{c.c2.X, c.c1.Y}}) {
                const double dx = corner.X - X, dy = corner.Y - Y;
                // A text with no rotation is taken as it stands, without the half turn. The
                // expected box has to follow this special case.
                DRectIncludePt(rot == 0 ? corner
                                        : TDPoint{X + dx * std::cos(phi) - dy * std::sin(phi),
                                                  Y + dx * std::sin(phi) + dy * std::cos(phi)},
                               expected);
            }
            EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, expected)) << int(c.centr) << " " << rot;
        }
    }
    EXPECT_EQ(metrics.Texts.back(), "Text");
    EXPECT_EQ(metrics.Fonts.back().Height, -10); // 2.5 mm at 0.25 mm per pixel
}

TEST_F(DgElemSimple, ComputeLimOfATextWithoutAFont) {
    const TDRect anchor{1000, 2000, 1000, 2000};
    {
        // This block has to come before the binding below, as it needs a state without metrics.
        // The limit then shrinks to the anchor point.
        TGdsSimpleElem e(nullptr, TextAt(1, 0).E()); // nothing measures texts
        e.ComputeLim();
        EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, anchor));
    }
    test::TFixedMetrics metrics;
    test::TBindMetrics bind(&metrics);
    {
        TGdsSimpleElem e(nullptr, TextAt(1, 0, 0).E()); // a font of height 0 cannot be made
        e.ComputeLim();
        EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, anchor));
        // The height is checked before any measuring: the metrics were never asked.
        EXPECT_TRUE(metrics.Texts.empty());
    }
    metrics.Usable = false;
    TGdsSimpleElem e(nullptr, TextAt(1, 0).E());
    e.ComputeLim();
    EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, anchor));
}

// ---- Centre, move, area and length

TEST_F(DgElemSimple, Center) {
    TRec line(et_Line, 84);
    line.Box(12, 0, 0, 4, 6);
    TRec circle(et_Circle, 84);
    circle.Pt(52, 3, 4);
    TRec arc(et_Arc3B, 100);
    // The centre is that of the circle through the three points, not their mean.
    arc.Pt(52, 0, 0).Pt(68, 5, 5).Pt(84, 10, 0);
    TRec flat(et_Arc3B, 100);
    // Points on one line define no circle. The result (5, 0) is here both the second point and the
    // middle between the ends.
    flat.Pt(52, 0, 0).Pt(68, 5, 0).Pt(84, 10, 0);
    TRec rect(et_RectTR, 132);
    rect.Put<double>(52, 7).Put<double>(76, 8);
    TRec dot(et_Dot, 52);
    dot.Box(12, 1, 2, 3, 4);
    const TRec poly = Poly(et_Polygon, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    // The vertex without coordinates adds (0, 0) but is still counted: (0 + 0 + 6) / 3 = 2 and (0
    // + 0 + 3) / 3 = 1.
    const TRec path = Struct({{geo_Start, 0, 0, 0}, {geo_None, 0, 99, 99}, {geo_Line, 0, 6, 3}});
    TRec image(et_Image, 74);
    struct Case {
        const TRec* rec;
        TDPoint c;
    };
    const Case cases[] = {
        {&line, {2, 3}}, {&circle, {3, 4}}, {&arc, {5, 0}},  {&flat, {5, 0}},  {&rect, {7, 8}},
        {&dot, {1, 2}},  {&poly, {2, 2}},   {&path, {2, 1}}, {&image, {0, 0}},
    };
    for (const Case& c : cases) {
        TGdsSimpleElem e(nullptr, c.rec->E());
        EXPECT_TRUE(PointNear(e.Center(), c.c)) << int(c.rec->E()->eh.EntTyp);
    }
}

TEST_F(DgElemSimple, MoveDXY) {
    const TDPoint d{10, 20};
    {
        TRec r(et_Line, 84);
        r.Pt(52, 1, 1).Pt(68, 2, 3);
        TGdsSimpleElem e(nullptr, r.E());
        e.MoveDXY(d);
        EXPECT_EQ(e.E()->A1(), (TDPoint{11, 21}));
        EXPECT_EQ(e.E()->A2(), (TDPoint{12, 23}));
        // Both the ends and the limit have to follow, although the record came with no limit.
        EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {11, 21, 12, 23}));
    }
    {
        TRec r(et_Circle, 84);
        r.Pt(52, 1, 1).Put<double>(68, 5);
        TGdsSimpleElem e(nullptr, r.E());
        e.MoveDXY(d);
        EXPECT_EQ(e.E()->A1(), (TDPoint{11, 21}));
        EXPECT_EQ(e.E()->Radius(), 5);
    }
    {
        TRec r(et_RectTR, 132);
        // Bytes 52 and 76 hold the shift of the transform and 60 holds a scale. Only the shift may
        // take the move.
        r.Put<double>(52, 1).Put<double>(60, 2).Put<double>(76, 3);
        TGdsSimpleElem e(nullptr, r.E());
        e.MoveDXY(d);
        const T2DTransf t = e.E()->TR();
        EXPECT_EQ(+t.A10, 11);
        EXPECT_EQ(+t.A11, 2);
        EXPECT_EQ(+t.A20, 23);
    }
    {
        TRec r(et_Symbol, 70);
        // A symbol's body holds no point. Its position is the limit itself, so that is what has to
        // move.
        r.Box(12, 1, 2, 1, 2).Put<uint16_t>(52, 4);
        TGdsSimpleElem e(nullptr, r.E());
        e.MoveDXY(d);
        EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {11, 22, 11, 22}));
        EXPECT_EQ(+e.E()->patr().Symb, 4);
    }
    {
        // A radius vertex keeps its radius.
        TGdsSimpleElem e(nullptr, Struct({{geo_Start, 0, 1, 1}, {geo_Radius, as_Radius, 5, 0}}).E());
        e.MoveDXY(d);
        EXPECT_EQ(e.GetVertex(0), (TDPoint{11, 21}));
        EXPECT_EQ(e.GetVertex(1), (TDPoint{5, 0}));
    }
    {
        // A text moves its anchor; the font in front of it stays.
        TGdsSimpleElem e(nullptr, TextAt(1, 0).E());
        e.MoveDXY(d);
        const TGDTextElem tx = e.E()->TX();
        EXPECT_EQ(TDPoint(tx.XY), (TDPoint{1010, 2020}));
        EXPECT_EQ(+tx.FontDesc.Height, 250);
        EXPECT_EQ(+tx.FontDesc.iFont, 0);
        EXPECT_EQ(e.GetText(), "Text");
    }
    {
        TRec r = Poly(et_Polyline, {{0, 0}, {1, 1}});
        TGdsSimpleElem e(nullptr, r.E());
        e.MoveDXY(d);
        EXPECT_EQ(e.GetVertex(2), (TDPoint{11, 21}));
    }
}

TEST_F(DgElemSimple, MoveDXYShiftsEveryPointOfTheBody) {
    // Each kind keeps its points at these offsets; moving shifts all of them, nothing else.
    struct Case {
        TRec rec;
        // Byte offsets of the X values; each Y follows 8 bytes later.
        std::vector<size_t> points;
    };
    TRec image(et_Image, 74);
    // The scale directly behind the point must stay, as must the two radii in the next record.
    image.Pt(52, 1, 2).Put<float>(68, 0.5f);
    TRec two(et_TwoCircles, 84);
    two.Pt(52, 1, 2).Put<double>(68, 3).Put<double>(76, 4);
    TRec ellipse(et_EllipseTR, 132);
    ellipse.Put<double>(52, 1).Put<double>(60, 2).Put<double>(68, 3).Put<double>(76, 4);
    ellipse.Put<double>(84, 5).Put<double>(92, 6);
    const Case cases[] = {
        {TRec(et_StraightLine, 124).Pt(52, 1, 2).Pt(68, 3, 4), {52, 68}},
        {TRec(et_Circle3B, 100).Pt(52, 0, 0).Pt(68, 5, 5).Pt(84, 10, 0), {52, 68, 84}},
        {TRec(et_Arc3B, 100).Pt(52, 0, 0).Pt(68, 5, 5).Pt(84, 10, 0), {52, 68, 84}},
        {TRec(et_EllipseArc, 116).Pt(52, 0, 0).Pt(68, 4, 2).Pt(84, 4, 1).Pt(100, 0, 1), {52, 68, 84, 100}},
        {TRec(et_Ellipse, 84).Pt(52, 1, 2).Pt(68, 3, 4), {52, 68}},
        {TRec(et_Rect2P, 84).Pt(52, 1, 2).Pt(68, 3, 4), {52, 68}},
        {TRec(et_Rect2C, 84).Pt(52, 1, 2).Pt(68, 3, 4), {52, 68}},
        {TRec(et_RectR1, 84).Pt(52, 1, 2).Pt(68, 3, 4), {52, 68}},
        {TRec(et_SymbolRow, 70 + 32).NVert(2).Pt(70, 1, 2).Pt(86, 3, 4), {70, 86}},
        {two, {52}},
        {image, {52}},
    };
    const TDPoint d{10, 20};
    for (const Case& c : cases) {
        const uint8_t kind = c.rec.E()->eh.EntTyp;
        TGdsSimpleElem e(nullptr, c.rec.E());
        e.MoveDXY(d);
        // The expected bytes start as the record itself, and only the listed points are shifted,
        // so a stray change anywhere else in the body shows.
        std::vector<uint8_t> expected = c.rec.Bytes();
        for (size_t ofs : c.points) {
            for (size_t k = 0; k < 2; ++k) {
                double v;
                // memcpy is used because the points of a symbol row begin at byte 70, where a
                // double is not aligned.
                std::memcpy(&v, expected.data() + ofs + 8 * k, 8);
                v += k == 0 ? d.X : d.Y;
                std::memcpy(expected.data() + ofs + 8 * k, &v, 8);
            }
        }
        // The limit is recomputed; everything behind the head must be as expected.
        EXPECT_TRUE(std::memcmp(e.E()->Bytes() + 44, expected.data() + 44, expected.size() - 44) == 0)
            << int(kind);
    }
    {
        // A transform moves by its shift alone.
        TGdsSimpleElem e(nullptr, ellipse.E());
        e.MoveDXY(d);
        const T2DTransf t = e.E()->TR();
        // The two shifts grow, 1 + 10 = 11 and 4 + 20 = 24, and the other four numbers stay.
        const double got[6] = {t.A10, t.A11, t.A12, t.A20, t.A21, t.A22}, want[6] = {11, 2, 3, 24, 5, 6};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], want[i]) << i;
    }
    for (uint8_t kind : {et_Dot, et_Dot2}) {
        TRec r(kind, 52);
        r.Box(12, 1, 2, 3, 4);
        TGdsSimpleElem e(nullptr, r.E());
        e.MoveDXY(d);
        // A dot keeps its position in the first corner of the limit. That corner moves, and the
        // second one falls onto it.
        EXPECT_TRUE(test::BoxNear(e.E()->eh.RL, {11, 22, 11, 22})) << int(kind);
    }
    {
        // A vertex without coordinates stays as it is.
        TGdsSimpleElem e(nullptr,
                         Struct({{geo_Start, 0, 1, 1}, {geo_None, 0, 7, 7}, {geo_Line, 0, 2, 2}}).E());
        e.MoveDXY(d);
        // GetVertexG is used since GetVertex would give (0, 0) for this vertex whatever is stored.
        EXPECT_EQ(TDPoint(e.GetVertexG(1).XY), (TDPoint{7, 7}));
        EXPECT_EQ(e.GetVertex(2), (TDPoint{12, 22}));
    }
}

TEST_F(DgElemSimple, ComputeArea) {
    struct Case {
        TRec rec;
        double area, length;
    };
    // The area is positive counterclockwise and negative clockwise, and counts the missing closing
    // side; the length does not. An open unit square thus has area 1 and length 3. Structured
    // polylines give 0 for both.
    const Case cases[] = {
        {Poly(et_Polygon, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1, 3},
        {Poly(et_Polygon, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), 1, 4},
        {Poly(et_Polygon, {{0, 0}, {0, 1}, {1, 1}, {1, 0}}), -1, 3},
        {Poly(et_Polyline, {{0, 0}, {3, 4}}), 0, 5},
        {Struct({{geo_Start, 0, 0, 0}, {geo_Line, 0, 1, 0}, {geo_Line, 0, 1, 1}}), 0, 0},
    };
    for (const Case& c : cases) {
        TGdsSimpleElem e(nullptr, c.rec.E());
        EXPECT_DOUBLE_EQ(e.ComputeArea(), c.area);
        EXPECT_DOUBLE_EQ(e.ComputeLength(), c.length);
    }
}

TEST_F(DgElemSimple, ComputeAreaErr) {
    // Each diagonal of a unit square is √2 long.
    const double m = 0.05, expected = m / 2 * std::sqrt(4 * 2 + 2 * 4 * m * m);
    // The last vertex of the second polygon is 0.00005 from the first. It counts as the closing
    // point and not as a fifth corner, so both results agree.
    for (const TRec& r : {Poly(et_Polygon, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
                          Poly(et_Polygon, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0.00005}})}) {
        TGdsSimpleElem e(nullptr, r.E());
        EXPECT_DOUBLE_EQ(e.ComputeAreaErr(m), expected);
    }
    // Fewer than three corners enclose nothing, and the error is 0.
    TGdsSimpleElem two(nullptr, Poly(et_Polygon, {{0, 0}, {1, 0}}).E());
    EXPECT_EQ(two.ComputeAreaErr(m), 0);
}

// ---- Fence-part tests and text

TEST_F(DgElemSimple, TestLineAndInPolygon) {
    TRec rect(et_RectTR, 132);
    rect.Box(12, 0, 0, 10, 10);
    const TRec poly = Poly(et_Polygon, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const TRec path = Struct({{geo_Start, 0, 0, 0},
                              {geo_Line, 0, 10, 0},
                              {geo_Line, 0, 10, 10},
                              {geo_Line, 0, 0, 10},
                              {geo_Line, 0, 0, 0}});
    TRec line(et_Line, 84);
    line.Box(12, 0, 0, 10, 10);
    const TRec* fences[] = {&rect, &poly, &path};
    for (const TRec* r : fences) {
        TGdsSimpleElem e(nullptr, r->E());
        // The limit is set by hand because the polygon and path records were built without a call
        // that computes it here.
        e.E()->eh.RL = {0, 0, 10, 10};
        // 2 means that the line lies inside, 1 that one end is inside, 3 that it crosses with both
        // ends outside, and 0 that it misses the part.
        EXPECT_EQ(e.TestLine({2, 2}, {8, 8}, false), 2);
        EXPECT_EQ(e.TestLine({5, 5}, {15, 5}, false), 1);
        EXPECT_EQ(e.TestLine({-1, 5}, {5, -1}, false), 3);
        EXPECT_EQ(e.TestLine({-5, -5}, {-1, -5}, false), 0);
    }
    TGdsSimpleElem s(nullptr, path.E());
    // With the last argument true, a line whose ends lie on two opposite sides still counts as
    // inside.
    EXPECT_EQ(s.TestLine({0, 5}, {10, 5}, true), 2);
    TGdsSimpleElem l(nullptr, line.E());
    // A plain line is no area, so it returns 0 even with a limit that would hold the tested line.
    EXPECT_EQ(l.TestLine({2, 2}, {8, 8}, false), 0);

    // Starting at -1 shows that InPolygon writes the type even when it has nothing special to
    // report.
    int32_t typ = -1;
    TGdsSimpleElem p(nullptr, poly.E());
    p.ComputeLim();
    EXPECT_TRUE(p.InPolygon({5, 5}, typ));
    EXPECT_EQ(typ, 0);
    p.InPolygon({5, 0}, typ);
    // 2 stands for a point on the boundary.
    EXPECT_EQ(typ, 2);
    EXPECT_FALSE(p.InPolygon({15, 5}, typ));
    EXPECT_EQ(typ, 0);
    s.ComputeLim();
    EXPECT_TRUE(s.InPolygon({5, 5}, typ));
    // A part of a rectangle fence holds every point of its limit.
    TGdsComplexElem fence(1);
    fence.InitElFence(fs_Rect);
    fence.ED()->Change2Vert(0, {0, 0}, {10, 10});
    // The corner belongs to the rectangle; 10.1 is just beyond it.
    EXPECT_TRUE(fence.ED()->InPolygon({10, 10}, typ));
    EXPECT_FALSE(fence.ED()->InPolygon({10.1, 10}, typ));
    TGdsSimpleElem r(nullptr, rect.E());
    EXPECT_FALSE(r.InPolygon({5, 5}, typ)); // without a rectangle fence
}

TEST_F(DgElemSimple, GetText) {
    TRec text2(et_Text2, 81 + 3);
    text2.NVert(3).Text(80, "abc");
    TRec boxed(et_TextRect, 161 + 1);
    // The record holds "x", but with a count of 2 the text is empty. In the layout test above a
    // count of 4 gave the two characters "AB".
    boxed.NVert(2).Text(160, "x");
    TRec line(et_Line, 84);
    line.NVert(3);
    struct Case {
        const TRec* rec;
        std::string text;
    };
    const Case cases[] = {{&text2, "abc"}, {&boxed, ""}, {&line, ""}};
    for (const Case& c : cases) {
        TGdsSimpleElem e(nullptr, c.rec->E());
        EXPECT_EQ(e.GetText(), c.text);
        // SetText leaves the text of these kinds alone.
        e.SetText("changed");
        EXPECT_EQ(e.GetText(), c.text);
    }
}
