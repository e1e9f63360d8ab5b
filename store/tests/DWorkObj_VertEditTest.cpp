/*
 * Checks how a line element's vertices are edited: inserted, appended, reversed, joined, split,
 * and read outside their range. A test builds a raw record as bytes, loads it with CreateFromPel,
 * edits the element and reads the result back through the getters or straight from the bytes. A
 * record is a 40-byte head, a 6-byte line header and the vertices, 49 bytes each in a 115 line and
 * 28 bytes each in the 121 lines built here. The repository holds settings that change later
 * answers, such as the drawing version, the number format and the transformation, so the order in
 * which a test sets them matters.
 */
#include "store/DWorkObj.h"

#include "display/PixHled_Lists.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Only the type byte at offset 0 differs from a plain 115 record, so the vertex layout stays that
// of a 115 line whatever type is asked for.
TBuf EditLine(uint8_t typ, const std::vector<TV>& vs) {
    TBuf r = Line115(vs);
    PutU8(r, 0, typ);
    return r;
}

// A 121 line with 28-byte vertices carrying classes.
TBuf EditShortLine(const std::vector<TV>& vs, uint8_t tp) {
    // The line header: vertex size in byte 0, vertex count in bytes 2 and 3, the rest zero. Two
    // vertices give a body of 6 + 2 * 28 = 62 bytes, and the head must state that same length.
    TBuf body(6, 0);
    PutU8(body, 0, 28);
    PutU16(body, 2, uint16_t(vs.size()));
    for (const TV& v : vs) {
        TBuf x = Vertex12(v.x, v.y, v.geo, 28);
        PutI32(x, 12, v.z);
        PutU8(x, 26, tp);
        Append(body, x);
    }
    TBuf r = Head(121, 10, 1, 0, LineLim, int32_t(body.size()), 0x0102, 0, 3);
    Append(r, body);
    return r;
}

// Number, position point and position height are set to their undefined values by hand, so an
// inserted vertex brings nothing but its coordinates.
TLyxVert_2 EditVertAt(int32_t x, int32_t y) {
    TLyxVert_2 v;
    v.PL.XYL = {x, y};
    v.cbN = UndefCisloBoduK;
    v.XYLpol = UndefLPoint;
    v.Zpol = UndefCoordL;
    return v;
}

} // namespace

TEST(DWorkObjVertEdit, InsertingAndAdding) {
    TTestRepos repos;
    // Index 0 and a negative index both insert in front of the first vertex, and both return 1.
    for (int32_t at : {0, -1}) {
        auto el = TElemObj::CreateFromPel(&repos, EditLine(115, {{0, 0, 0, 0}, {100, 0, 0, 1}}));
        EXPECT_EQ(el->InsVertN(EditVertAt(-50, 0), at), 1) << at;
        EXPECT_EQ(el->nVertex(), 3);
        EXPECT_EQ(el->GetLXY(0), (TLPoint{-50, 0})) << at;
        EXPECT_EQ(el->GetLXY(1), (TLPoint{0, 0}));
        // The stored length must follow the insertion: 6 + 3 * 49 = 153 bytes.
        EXPECT_EQ(+el->eh().DLen, 6 + 3 * 49);
    }
    auto line = TElemObj::CreateFromPel(&repos, EditLine(115, {{0, 0, 7, 0}, {100, 0, 9, 1}}));
    EXPECT_EQ(line->InsVertN(EditVertAt(50, 0), 0 + 1), 2) << "between the two";
    EXPECT_EQ(line->GetLXY(1), (TLPoint{50, 0}));
    // The return value is the given index plus one, not the place taken: index 9 returns 10
    // although the line has three vertices and the new one lands at 3. A caller can't use it as a
    // vertex index.
    EXPECT_EQ(line->InsVertN(EditVertAt(1, 1), 9), 10) << "the index as given";
    EXPECT_EQ(line->GetLXY(3), (TLPoint{1, 1})) << "beyond the end: appended";

    // At the last index the vertex before is the template: its height stays, kind 0 becomes 1.
    auto two = TElemObj::CreateFromPel(&repos, EditLine(115, {{0, 0, 7, 0}, {100, 0, 9, 1}}));
    // InsDPoint takes metres, here hundredths of which are the local units, so 0.5 becomes 50.
    // Height 7 shows that vertex 0 was copied and not vertex 1, whose height is 9.
    EXPECT_EQ(two->InsDPoint({0.5, 0}, 1), 2);
    TLyxVert_2 v;
    two->GetVertN(v, 1);
    EXPECT_EQ(TLPoint(v.PL.XYL), (TLPoint{50, 0}));
    EXPECT_EQ(+v.PL.Z, 7);
    EXPECT_EQ(GeoKind(v.PL.Atr.geo), 1);
    EXPECT_EQ(v.KK, (TKK2Rec{8, 0}));

    TElemObj empty(&repos, ToTypElem(2, 115));
    // AddDPoint returns the index of the new vertex, 0 and then 1, unlike InsVertN, which returns
    // one more. The geometry asked for the first vertex is dropped, since no segment leads to it.
    EXPECT_EQ(empty.AddDPoint(TDPoint{1, 2}, 1), 0);
    EXPECT_EQ(empty.AddDPoint(TDPoint{3, 2}, 2), 1);
    EXPECT_EQ(empty.GetGeom(0), 0) << "the first vertex keeps geometry 0";
    EXPECT_EQ(empty.GetGeom(1), 2);
    EXPECT_EQ(empty.eh().LimL.X2, 300) << "limits widened by the points";

    // An element of type 17 takes no vertices: inserting answers -1 and replacing answers false.
    TElemObj text(&repos, ToTypElem(2, 17));
    EXPECT_EQ(text.InsVertN(EditVertAt(0, 0), 0), -1);
    EXPECT_FALSE(text.PutVertN(EditVertAt(0, 0), 0));
}

TEST(DWorkObjVertEdit, ExtendedAndShortForms) {
    TTestRepos repos;
    repos.Hdr0.hdrM.VykVer1 = 5;
    // A 28-byte vertex has no room for a number, a position point or a position height. The reader
    // has to fill these with undefined values, while the class comes from byte 26.
    auto sh = TElemObj::CreateFromPel(&repos, EditShortLine({{0, 0, 0, 0}, {100, 0, 0, 1}}, 5));
    TLyxDVert_2N d;
    EXPECT_EQ(sh->GetDVertN(d, 1), 1);
    EXPECT_EQ(d.cbN.Kat(), -1);
    EXPECT_TRUE(IsUndefDPoint(d.XYDpol));
    EXPECT_EQ(d.Zpol, UndefCoord);
    EXPECT_EQ(d.tp, 5);

    struct Case {
        TKK2Rec kk;
        uint8_t tp, tpPel;
    };
    // The two readers may reduce the same pair of codes to different classes: {3, 0} gives 3
    // through the element and 8 through the raw record, while {5, 4} gives 4 and {-6, -1} gives 6
    // through both.
    const Case cases[] = {{{3, 0}, 3, 8}, {{5, 4}, 4, 4}, {{-6, -1}, 6, 6}};
    for (const auto& c : cases) {
        TBuf rec = EditLine(115, {{0, 0, 0, 0}, {100, 0, 0, 1}});
        // The two codes are bytes 32 and 33 of a 49-byte vertex; 40 + 6 skips the head and the
        // line header to reach vertex 0.
        PutU8(rec, 40 + 6 + 32, uint8_t(c.kk.K_O));
        PutU8(rec, 40 + 6 + 33, uint8_t(c.kk.K_P));
        auto el = TElemObj::CreateFromPel(&repos, rec);
        el->GetDVertN(d, 0);
        EXPECT_EQ(d.tp, c.tp) << int(c.kk.K_O);
        el->GetDVertN_Pel(rec, d, 0);
        EXPECT_EQ(d.tp, c.tpPel) << int(c.kk.K_O);
    }
    // The short vertex has one byte for the pair, so the sign and the second code are lost: {-6,
    // 2} is stored as 6 and read back as {6, 0}.
    sh->SetVeKKop(0, {-6, 2});
    EXPECT_EQ(sh->ed()[6 + 26], 6);
    EXPECT_EQ(sh->GetVeKKop(0), (TKK2Rec{6, 0}));

    // Outside the vertices: the defaults, nothing written.
    sh->ElStat = 0;
    // The nearest bad indexes on either side of two vertices. ElStat was cleared just before, so a
    // setter that touched the element would show in it.
    for (int32_t i : {-1, 2}) {
        EXPECT_EQ(sh->GetVeZL(i), 0);
        EXPECT_EQ(sh->GetVeKKop(i), (TKK2Rec{3, 0}));
        EXPECT_EQ(sh->GetVeCBS(i), "Bez čísla");
        EXPECT_EQ(sh->GetVeZLpol(i), -2147483647);
        EXPECT_EQ(sh->GetDVertN(d, i), -1);
        sh->SetVeZL(i, 5);
        sh->SetGeom(i, 1);
    }
    EXPECT_EQ(+sh->ElStat, 0);

    // A line whose count exceeds its body.
    TBuf lying = EditLine(115, {{0, 0, 0, 0}, {100, 0, 0, 1}});
    // The count says 5 but the body holds two vertices. Index 3 is below the count and is still
    // refused, because the reader goes by the body's length.
    PutU16(lying, 40 + 2, 5);
    auto el = TElemObj::CreateFromPel(&repos, lying);
    EXPECT_EQ(el->GetDVertN_Pel(lying, d, 3), -1) << "the record holds two";
    EXPECT_EQ(el->GetDVertN_Pel(lying, d, 1), 1);

    // A drawing of version 3 keeps no quality codes.
    repos.Hdr0.hdrM.VykVer1 = 3;
    auto v3 = TElemObj::CreateFromPel(&repos, EditShortLine({{0, 0, 0, 0}, {100, 0, 0, 1}}, 5));
    EXPECT_EQ(v3->GetVeKKop(0), (TKK2Rec{3, 0}));
    // With version 3 the setter must leave the vertex alone: byte 26 keeps the 5 it was built
    // with.
    v3->SetVeKKop(0, {7, 0});
    EXPECT_EQ(v3->ed()[6 + 26], 5);

    // Numbers as text.
    repos.SetTypCis(7);
    // Kind 7 writes twelve digits with leading zeros; kind 8 gives the same digits without the two
    // in front. A number with zero first and last parts prints as having none, even though its
    // middle part is 7.
    EXPECT_EQ(sh->TiskCb(GseTklc{12, 345, 6}), "001203450006");
    repos.SetTypCis(8);
    EXPECT_EQ(sh->TiskCb(GseTklc{12, 345, 6}), "1203450006");
    EXPECT_EQ(sh->TiskCb(GseTklc{0, 7, 0}), "Bez čísla");
}

TEST(DWorkObjVertEdit, ReversingAndTests) {
    TTestRepos repos;
    // A circle is one vertex of kind 4 with the radius in the height slot, so reversing it has no
    // vertices to swap and turns the sign of the radius: 500 becomes -500.
    auto circle = TElemObj::CreateFromPel(&repos, EditLine(115, {{0, 0, 500, 4}}));
    circle->Reverse();
    EXPECT_EQ(circle->GetVeZL(0), -500);

    // The low bits of the geometry byte describe the segment that ends at a vertex, the high bits
    // the point itself. On reversal the high bits move with the point and the kind stays in place:
    // 0 with 0x20 and 1 with 0x40 become 0x40 and 0x21.
    TBuf rec = EditLine(115, {{0, 0, 0, 0x20}, {100, 0, 0, 0x41}});
    PutU8(rec, 40 + 6 + 18, 3); // the pen bytes of vertex 0
    TBuf atr;
    PutU16(atr, 0, 16);
    PutU16(atr, 2, 4201);
    PutI32(atr, 4, 11);
    PutU16(atr, 8, 1);
    PutI32(atr, 10, 22);
    PutU16(atr, 14, 2);
    // The head holds the length of the attribute block at byte 30. It must match the record built
    // above: 2 + 2 + 4 + 2 + 4 + 2 = 16 bytes.
    PutU16(rec, 30, 16);
    auto line = TElemObj::CreateFromPel(&repos, atr, rec);
    line->Reverse();
    EXPECT_EQ(line->GetLXY(0), (TLPoint{100, 0}));
    EXPECT_EQ(line->GetGeom(0), 0x40) << "the point keeps its part-point bit";
    EXPECT_EQ(line->GetGeom(1), 0x21) << "the segment kind on the new last vertex";
    EXPECT_EQ(line->GetTypCary(1), 3) << "the pen bytes travel with the record";
    const uint8_t* a = line->PAtrD();
    EXPECT_EQ(LoadBytes<int32_t>(a + 4), 22);
    EXPECT_EQ(LoadBytes<uint16_t>(a + 8), 1) << "the state words stay";
    EXPECT_EQ(LoadBytes<int32_t>(a + 10), 11);

    // Three vertices that run out and back enclose nothing, so the line isn't closed although its
    // ends meet. The square-cornered line of four is closed even though its end heights, 1 and 4,
    // differ: heights play no part.
    auto three = TElemObj::CreateFromPel(&repos, EditLine(115, {{0, 0, 0, 0}, {1, 0, 0, 1}, {0, 0, 0, 1}}));
    EXPECT_FALSE(three->UzavrenaPline());
    auto four = TElemObj::CreateFromPel(
        &repos, EditLine(115, {{0, 0, 1, 0}, {1, 0, 2, 1}, {1, 1, 3, 1}, {0, 0, 4, 1}}));
    EXPECT_TRUE(four->UzavrenaPline());
    EXPECT_EQ(four->BodyMajiVysku(0), 0);
    EXPECT_EQ(three->BodyMajiVysku(0), -1);

    // The nearer end within the tolerance.
    TPrusRovOsXObj prus;
    auto seg = TElemObj::CreateFromPel(&repos, EditLine(115, {{0, 0, 0, 0}, {1000, 0, 0, 1}}));
    // Points and tolerance are in metres. The segment runs from 0 to 10, so from {5, 5} both ends
    // are about 7.07 away; from {9, 0} they are 9 and 1 away and the tolerance of 6 admits just
    // the last vertex.
    EXPECT_EQ(seg->BlizKonec({5, 5}, &prus, 1), 0) << "both ends farther";
    EXPECT_EQ(seg->BlizKonec({5, 0}, &prus, 6), 1) << "equal distances keep vertex 0";
    EXPECT_EQ(seg->BlizKonec({9, 0}, &prus, 6), 2);
    std::vector<uint16_t> ends;
    for (int32_t k = 0; k < 2; ++k) {
        TObjSelect r;
        // The hit list is raw memory filled by the two successful calls, so each entry is copied
        // out before it is read. The vertex indexes are sorted below so that the check doesn't
        // depend on the order of the list.
        std::memcpy(&r, prus.Memory() + k * sizeof r, sizeof r);
        ends.push_back(LoadBytes<uint16_t>(r.Data.Variant));
        EXPECT_EQ(int64_t(r.Data.IDO4), seg->ElInd);
    }
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<uint16_t>{0, 1})) << "vertex 0, then the nearer last vertex";
    EXPECT_EQ(seg->BlizKonec({9, 0}, nullptr, 6), -1);
}

TEST(DWorkObjVertEdit, JoiningAndSplitting) {
    TTestRepos repos;
    // With this transformation a local unit is a millimetre, not a hundredth of a metre as in the
    // tests without one. The 5-unit gap below is therefore 0.005 and within the tolerance of 0.01,
    // and an arc of 1000 units has radius 1.
    repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_mm, false);
    auto a = TElemObj::CreateFromPel(&repos, EditLine(115, {{-1000, 0, 0, 0}, {0, 0, 0, 1}}));
    TBuf second = EditLine(115, {{0, 5, 0, 0}, {1000, 5, 0, 1}});
    PutU8(second, 40 + 6 + 18, 7); // pen bytes of its first vertex
    PutU8(second, 40 + 6 + 19, 4);
    auto b = TElemObj::CreateFromPel(&repos, second);
    // The meeting vertices merge, so 2 + 2 gives 3. The merged vertex starts the next segment, so
    // it takes the pen bytes 7 and 4 of the second line, but keeps its own geometry because that
    // describes the segment before it.
    EXPECT_TRUE(a->Joint(b.get(), 0.01));
    EXPECT_EQ(a->nVertex(), 3) << "the first vertex of the second line is the same point";
    EXPECT_EQ(a->GetTypCary(1), 7);
    EXPECT_EQ(a->GetSilaCary(1), 4);
    EXPECT_EQ(a->GetGeom(1), 1) << "its own geometry stays";
    EXPECT_EQ(a->GetLXY(2), (TLPoint{1000, 5}));

    auto c = TElemObj::CreateFromPel(&repos, EditLine(115, {{-1000, 0, 0, 0}, {0, 0, 0, 1}}));
    auto d = TElemObj::CreateFromPel(&repos, second);
    // A negative tolerance switches off the test for a common point, so both ends stay and 2 + 2
    // gives 4 vertices.
    EXPECT_TRUE(c->Joint(d.get(), -1));
    EXPECT_EQ(c->nVertex(), 4);
    EXPECT_EQ(d->GetGeom(0), 0) << "a join without the test leaves it";
    auto far = TElemObj::CreateFromPel(&repos, second);
    auto e = TElemObj::CreateFromPel(&repos, EditLine(115, {{-1000, 0, 0, 0}, {-500, 0, 0, 1}}));
    EXPECT_TRUE(e->Joint(far.get(), 0.01));
    EXPECT_EQ(e->GetGeom(2), 1) << "a straight connecting segment";

    // Vertices of the other form are converted.
    auto sh = TElemObj::CreateFromPel(&repos, EditShortLine({{2000, 0, 0, 0}, {3000, 0, 0, 1}}, 4));
    EXPECT_TRUE(a->Joint(sh.get(), -1));
    TLyxVert_2 v;
    a->GetVertN(v, 3);
    EXPECT_EQ(TLPoint(v.PL.XYL), (TLPoint{2000, 0}));
    EXPECT_EQ(+v.cbN.Kat, -1);
    EXPECT_EQ(+v.cbN.c3.ku, 1230);
    EXPECT_EQ(+v.KK.K_O, 4);
    // Reversed, the joined line ends with its own first vertex, {2000, 0}. The reversal must work
    // on a copy, since sh is checked for its old order afterwards.
    EXPECT_EQ(a->JointReverse(sh.get(), -1), 1);
    EXPECT_EQ(a->GetLXY(a->nVertex() - 1), (TLPoint{2000, 0}));
    EXPECT_EQ(sh->GetLXY(0), (TLPoint{2000, 0})) << "the joined line stays as it was";

    const int32_t last = a->nVertex() - 1;
    TLyxVert_2 near = EditVertAt(2001, 0), away = EditVertAt(2002, 0);
    // One unit from the last vertex counts as the same point and returns its index; two units away
    // a vertex is appended and the index is one higher.
    EXPECT_EQ(a->JointVertN(near), last);
    EXPECT_EQ(a->JointVertN(away), last + 1);

    // Splitting.
    auto five = TElemObj::CreateFromPel(
        &repos, EditLine(115, {{0, 0, 0, 0}, {10, 0, 0, 1}, {20, 0, 0, 1}, {30, 0, 0, 1}, {40, 0, 0, 1}}));
    std::unique_ptr<TElemObj> tail;
    // A cut at either end would leave a part without a segment, so it is refused and tail stays
    // null.
    EXPECT_FALSE(five->UnJoint(0, tail));
    EXPECT_FALSE(five->UnJoint(4, tail));
    EXPECT_FALSE(tail);
    // The vertex at the cut goes to both parts, so five vertices become 3 + 3. It starts the tail,
    // hence kind 0 there. ASSERT is used because tail is dereferenced next.
    ASSERT_TRUE(five->UnJoint(2, tail));
    EXPECT_EQ(five->nVertex(), 3);
    EXPECT_EQ(tail->nVertex(), 3);
    EXPECT_EQ(five->GetLXY(2), tail->GetLXY(0));
    EXPECT_EQ(GeoKind(tail->GetGeom(0)), 0);
    EXPECT_EQ(+tail->eh().IDF, 1);

    auto arc = TElemObj::CreateFromPel(&repos, EditLine(115, {{1000, 0, 0, 0}, {0, 1000, 0, 2}, {-1000, 0, 0, 2}}));
    // A cut at the middle of an arc leaves each half with two vertices, too few for an arc, so a
    // middle is computed for each. On the half circle of radius 1 they lie at 45 and 135 degrees.
    // Their geometry 18 is kind 2 plus the bit 0x10.
    ASSERT_TRUE(arc->UnJoint(1, tail));
    ASSERT_EQ(arc->nVertex(), 3);
    ASSERT_EQ(tail->nVertex(), 3);
    EXPECT_EQ(arc->GetGeom(1), 18);
    EXPECT_EQ(tail->GetGeom(1), 18);
    EXPECT_NEAR(arc->GetXY(1).X, std::cos(std::numbers::pi / 4), 1e-3) << "the middle of the first half";
    EXPECT_NEAR(tail->GetXY(1).Y, std::sin(3 * std::numbers::pi / 4), 1e-3);

    auto chain = TElemObj::CreateFromPel(
        &repos, EditLine(115, {{0, 0, 0, 0}, {10, 10, 0, 2}, {20, 0, 0, 2}, {30, -10, 0, 2}, {40, 0, 0, 2}}));
    // Vertex 2 ends one arc and starts the next, so both parts already have their three vertices.
    ASSERT_TRUE(chain->UnJoint(2, tail));
    EXPECT_EQ(chain->nVertex(), 3) << "the joint of two arcs: nothing inserted";
    EXPECT_EQ(tail->nVertex(), 3);
}
