/*
 * Checks the vertex side of elements: areals made of rings, deletion of vertices, line offsets,
 * position points, radii and lengths, and a reader that must agree with the getters. Records are
 * put together byte by byte, loaded, changed and then compared with the expected bytes or values.
 * An areal's body is a header, a table of ring offsets and the rings, each a complete line record,
 * and its vertex index runs on from one ring to the next. Without a transformation a local unit is
 * a hundredth of a metre, so a side of 1000 gives 100 square metres.
 */
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"

#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A 115 line (or another line type) of the vertices, with the 6-byte header.
TBuf VertLine(uint8_t typ, const std::vector<TV>& vs) {
    TBuf r = Line115(vs);
    PutU8(r, 0, typ);
    return r;
}

// A closed square of side s (local units) at (x, y), counter-clockwise unless cw.
std::vector<TV> VertSquare(int32_t x, int32_t y, int32_t s, bool cw = false) {
    std::vector<TV> v = {{x, y, 0, 0}, {x + s, y, 0, 1}, {x + s, y + s, 0, 1}, {x, y + s, 0, 1}, {x, y, 0, 1}};
    // Swapping vertices 1 and 3 turns the direction while the start and the closing vertex stay: a
    // clockwise square of side 200 at the origin goes to {0, 200} first.
    if (cw)
        std::swap(v[1], v[3]);
    return v;
}

// A 121 line with 26-byte vertices.
TBuf VertLine121(const std::vector<TV>& vs) {
    TBuf body(6, 0);
    PutU8(body, 0, 26);
    PutU16(body, 2, uint16_t(vs.size()));
    for (const TV& v : vs)
        Append(body, Vertex12(v.x, v.y, v.geo, 26));
    TBuf r = Head(121, 10, 1, 0, LineLim, int32_t(body.size()), 0x0102, 0, 3);
    Append(r, body);
    return r;
}

// An areal body: the header of hdr bytes (vertex size, counts at the layout's offsets), the ring table
// and the rings.
TBuf VertArealBody(size_t hdr, size_t lenVOfs, size_t countVertOfs, uint8_t lenV, const std::vector<TBuf>& rings,
                   int32_t countVert, double area) {
    TBuf b(hdr, 0);
    // The area is a double in the eight bytes just before the vertex size, in every layout used
    // here: byte 24 for a 114, 20 for the long form of a 123 and 8 for its short form.
    PutF64(b, lenVOfs - 8, area);
    PutU8(b, lenVOfs, lenV);
    PutI32(b, countVertOfs, countVert);
    PutI32(b, countVertOfs + 4, int32_t(rings.size()));
    int32_t len = 0;
    for (const TBuf& r : rings) {
        // Writing at the current end grows the buffer by one table entry. An entry is the ring's
        // start counted from the end of the table, so two 115 squares of 40 + 6 + 5 * 49 = 291
        // bytes get 0 and 291.
        PutI32(b, b.size(), len);
        len += int32_t(r.size());
    }
    // The total length of the rings, without the table, is known only after the loop; for the two
    // squares it is 582.
    PutI32(b, countVertOfs + 8, len);
    for (const TBuf& r : rings)
        Append(b, r);
    return b;
}

TBuf VertRecord(uint8_t typ, const TBuf& body) {
    TBuf r = Head(typ, 10, 0, 0, LineLim, int32_t(body.size()), 0x0102, 0);
    Append(r, body);
    return r;
}

// Gives the whole geometry byte, flag bits included, so a leftover such as 0x40 shows up in a
// comparison with 0 or 1.
uint8_t VertGeo(const TElemObj& el, int32_t i) {
    TLyxVert_2 v;
    el.GetVertN(v, i);
    return v.PL.Atr.geo;
}

} // namespace

TEST(DWorkObjVert, RingsOfAreals) {
    TTestRepos repos;
    const TBuf outer = VertLine(115, VertSquare(0, 0, 1000));  // 100 m²
    const TBuf hole = VertLine(115, VertSquare(100, 100, 200)); // 4 m², inside
    TElemObj areal(&repos, ToTypElem(2, 114));
    for (const TBuf& ring : {outer, hole}) {
        auto line = TElemObj::CreateFromPel(&repos, ring);
        areal.AreaAddPl(*line);
    }
    const TBuf expected = VertArealBody(54, 32, 34, 49, {outer, hole}, 10, 100 - 4);
    // The body is compared byte for byte, so header bytes that the layout leaves unset must be
    // zero too.
    EXPECT_EQ(TBuf(areal.ed(), areal.ed() + areal.eh().DLen), expected);
    EXPECT_EQ(+areal.ElStat & esGeom, esGeom);
    EXPECT_EQ(areal.AreaLines(), 2);
    EXPECT_EQ(areal.nVertex(), 10);
    EXPECT_EQ(areal.VertSize(), 49);
    uint8_t* rec = nullptr;
    EXPECT_EQ(areal.GetAreaVertPtr(rec, 5), 1) << "the first vertex of ring 1";
    EXPECT_EQ(areal.GetLXY(5), (TLPoint{100, 100}));
    // Index 7 less the five vertices of ring 0 is vertex 2 of the hole, the corner opposite its
    // start.
    EXPECT_EQ(areal.GetLXY(7), (TLPoint{300, 300}));
    EXPECT_EQ(areal.GetAreaVertPtr(rec, 10), -1);
    // A failed lookup clears the pointer, so the address from the successful call above can't be
    // used by mistake.
    EXPECT_EQ(rec, nullptr);
    EXPECT_EQ(areal.GetAreaAtr(0), nullptr);
    EXPECT_NEAR(areal.ComputeArea(), 96, 1e-9);

    // On a 123 a ring adds its signed area: a clockwise ring takes it away.
    TElemObj areal12(&repos, ToTypElem(2, 123));
    const TBuf outer12 = VertLine121(VertSquare(0, 0, 1000)), hole12 = VertLine121(VertSquare(0, 0, 200, true));
    for (const TBuf& ring : {outer12, hole12}) {
        auto line = TElemObj::CreateFromPel(&repos, ring);
        areal12.AreaAddPl(*line);
    }
    double area = 0;
    // The double lies at an offset that need not suit its alignment, so it is copied out and not
    // read through a cast pointer.
    std::memcpy(&area, areal12.ed() + 20, 8);
    EXPECT_NEAR(area, 100 - 4, 1e-9);
    // Vertex 1 of the second ring. It is {0, 200} and not {200, 0}, which shows that the clockwise
    // order was kept.
    EXPECT_EQ(areal12.GetLXY(6), (TLPoint{0, 200}));

    // A third 114 ring of 1 m² lowers the area by its absolute value.
    auto line = TElemObj::CreateFromPel(&repos, VertLine(115, VertSquare(500, 500, 100, true)));
    // This ring is clockwise, with a signed area of -1. Subtracting the signed value would give
    // 97; the absolute one gives 96 - 1 = 95.
    areal.AreaAddPl(*line);
    std::memcpy(&area, areal.ed() + 24, 8);
    EXPECT_NEAR(area, 95, 1e-9);
}

TEST(DWorkObjVert, ShortFormAndDamagedRingTables) {
    TTestRepos repos;
    const TBuf ring0 = VertLine121(VertSquare(0, 0, 1000)), ring1 = VertLine121(VertSquare(100, 100, 200));
    // The short form: vertex size at 16, counts at 18, 22 and 26, the table at 30.
    const TBuf body = VertArealBody(30, 16, 18, 26, {ring0, ring1}, 10, 96);
    auto areal = TElemObj::CreateFromPel(&repos, VertRecord(123, body));
    // In the long form byte 28 holds the vertex size, which isn't zero. In the short form it is
    // the third byte of the ring length at 26, zero as long as the rings stay below 65536 bytes;
    // here they have 2 * 176 = 352.
    ASSERT_EQ(areal->ed()[28], 0) << "the short form";
    EXPECT_EQ(+areal->eh().DLen, int32_t(body.size()));
    EXPECT_EQ(areal->VertSize(), 26);
    EXPECT_EQ(areal->nVertex(), 10);
    EXPECT_EQ(areal->AreaLines(), 2);
    EXPECT_EQ(areal->GetLXY(2), (TLPoint{1000, 1000}));
    EXPECT_EQ(areal->GetLXY(6), (TLPoint{300, 100}));

    // A ring offset beyond the body ends the walk.
    TBuf bad = body;
    // The table starts at 30 with four bytes a ring, so 34 is the entry of ring 1. Ring 0 stays
    // reachable, while index 6 belongs to ring 1 and reads as the zero point.
    PutI32(bad, 34, 100000);
    auto damaged = TElemObj::CreateFromPel(&repos, VertRecord(123, bad));
    uint8_t* rec = nullptr;
    EXPECT_EQ(damaged->GetAreaVertPtr(rec, 6), -1);
    EXPECT_EQ(damaged->GetAreaPl(1), nullptr);
    EXPECT_EQ(damaged->GetAreaVertPtr(rec, 2), 0) << "ring 0 is still there";
    EXPECT_EQ(damaged->GetLXY(6), (TLPoint{0, 0}));
}

TEST(DWorkObjVert, DeletingVertices) {
    TTestRepos repos;
    const std::vector<TV> square = {{0, 0, 0, 0}, {100, 0, 0, 1}, {100, 100, 0, 1}, {0, 100, 0, 1}, {0, 0, 0, 1}};
    auto first = TElemObj::CreateFromPel(&repos, VertLine(111, square));
    // A 111 line has to stay closed. Removing its start makes {100, 0} the first point, and the
    // closing vertex is moved there; the length becomes 6 + 4 * 49 = 202.
    first->DelVert(0);
    EXPECT_EQ(first->nVertex(), 4);
    EXPECT_EQ(first->GetLXY(0), (TLPoint{100, 0}));
    EXPECT_EQ(first->GetLXY(3), (TLPoint{100, 0})) << "the closing vertex follows the new first point";
    EXPECT_EQ(VertGeo(*first, 0), 0);
    EXPECT_EQ(+first->eh().DLen, 6 + 4 * 49);

    auto last = TElemObj::CreateFromPel(&repos, VertLine(111, square));
    last->DelVert(4);
    EXPECT_EQ(last->GetLXY(0), (TLPoint{0, 100})) << "the first point follows the new last one";

    // An arc middle: its neighbours become straight.
    auto arc = TElemObj::CreateFromPel(
        &repos, VertLine(115, {{0, 0, 0, 0}, {100, 100, 0, 2}, {200, 0, 0, 2}, {300, 0, 0, 1}}));
    arc->DelVert(1);
    EXPECT_EQ(arc->nVertex(), 3);
    // What is left of the arc can't stay curved: the vertex of kind 2 that followed the middle
    // moves to index 1 and becomes kind 1.
    EXPECT_EQ(VertGeo(*arc, 0), 0);
    EXPECT_EQ(VertGeo(*arc, 1), 1);
    EXPECT_EQ(arc->GetLXY(1), (TLPoint{200, 0}));

    // A circle through three points: vertices 0 to 2 become a start point and two segments.
    auto circle = TElemObj::CreateFromPel(
        &repos, VertLine(115, {{0, 0, 0, 0}, {100, 100, 0, 3}, {200, 0, 0, 0x41}, {300, 0, 0, 1}}));
    circle->DelVert(1);
    EXPECT_EQ(VertGeo(*circle, 0), 0);
    EXPECT_EQ(VertGeo(*circle, 1), 1) << "the whole geometry byte";
    EXPECT_EQ(VertGeo(*circle, 2), 1);

    auto run = TElemObj::CreateFromPel(&repos, VertLine(115, square));
    run->ElStat = 0;
    // The second argument is a number of vertices: two are removed from index 1, so the former
    // vertex 3 follows vertex 0.
    run->DelVert(1, 2);
    EXPECT_EQ(run->nVertex(), 3);
    EXPECT_EQ(run->GetLXY(1), (TLPoint{0, 100}));
    EXPECT_EQ(+run->ElStat, esGeom);
    // Two vertices from index 2 would reach past the last of three. Such a range is refused as a
    // whole and not shortened to what is there.
    run->DelVert(2, 2);
    run->DelVert(-1);
    run->DelVert(3);
    EXPECT_EQ(run->nVertex(), 3) << "bad indexes change nothing";
}

TEST(DWorkObjVert, OffsetsPositionsAndRadius) {
    TTestRepos repos;
    auto line = TElemObj::CreateFromPel(&repos, LineRecord115());
    // The offset is a signed 16-bit value in bytes 4 and 5 of the line header, low byte first. A
    // value that doesn't fit is held at 32767 or -32767 and doesn't wrap round to the other side
    // of the line.
    line->SetPlOdsaz(400);
    EXPECT_EQ(line->ed()[4] | line->ed()[5] << 8, 32767);
    line->SetPlOdsaz(-400);
    EXPECT_EQ(int16_t(line->ed()[4] | line->ed()[5] << 8), -32767);
    line->SetPlOdsaz(2.5);
    EXPECT_DOUBLE_EQ(line->PlOdsaz(), 2.5);

    // The header length belongs to the repository and not to the element, so it must go back to 6
    // before the 115 line is used again below.
    repos.FPlHdrLen = 4;
    auto old = TElemObj::CreateFromPel(&repos, LineRecord121(true));
    EXPECT_EQ(old->PlOdsaz(), 0);
    old->SetPlOdsaz(1);
    EXPECT_EQ(+old->ElStat, 0) << "a 4-byte line header has no offset";
    repos.FPlHdrLen = 6;

    // Position points and their status bits.
    StoreBytes<uint16_t>(line->ed() + 6 + 47, 0x7ABC);
    line->ElStat = 0;
    line->SetLXYpol(0, {5, 6});
    EXPECT_EQ(LoadBytes<uint16_t>(line->ed() + 6 + 47), 0xFABC);
    EXPECT_EQ(+line->ElStat, esGeom);
    line->SetLXYpol(0, UndefLPoint);
    EXPECT_EQ(LoadBytes<uint16_t>(line->ed() + 6 + 47), 0x3ABC) << "bits 0 to 13 stay";
    // The point is set again so that the next call has both a point and status bits to clear.
    line->SetLXYpol(0, {5, 6});
    line->SetXyObrPol(0, line->GetXY(0), UndefDPoint);
    EXPECT_EQ(LoadBytes<uint16_t>(line->ed() + 6 + 47), 0) << "the whole word is replaced";
    TDPoint obr, pol;
    line->GetXyObrPol(0, obr, pol);
    EXPECT_TRUE(IsUndefDPoint(pol));
    // An index outside the vertices must overwrite both results, the first with zeros and the
    // second with the undefined point, so that nothing from the call before is left.
    line->GetXyObrPol(7, obr, pol);
    EXPECT_EQ(obr.X, 0);
    EXPECT_TRUE(IsUndefDPoint(pol));

    // The radius attribute, and the height of vertex 0 in its place.
    auto circle = TElemObj::CreateFromPel(&repos, VertLine(115, {{0, 0, 500, 4}, {100, 0, 0, 1}}));
    circle->SetR_KruhL(1000);
    EXPECT_EQ(circle->RadiusKL(), 1000);
    EXPECT_DOUBLE_EQ(circle->RadiusK(), 10);
    circle->ElStat = 0;
    // The undefined value deletes the radius by setting bit 0x8000 in the attribute's code.
    // RadiusKL then falls back on the height slot of vertex 0, 500 units or 5 m, and the length is
    // 2 * pi * 5.
    circle->SetR_KruhL(-2147483647);
    EXPECT_EQ(LoadBytes<uint16_t>(circle->PAtrD() + 2), 4199 | 0x8000) << "the record stays, deleted";
    EXPECT_EQ(circle->RadiusKL(), 500);
    EXPECT_EQ(+circle->ElStat, esAtr);
    EXPECT_NEAR(circle->GetLengthI(0), 2 * std::numbers::pi * 5, 1e-9);
    EXPECT_EQ(circle->GetLengthI(1), 0);

    auto straight = TElemObj::CreateFromPel(&repos, VertLine(115, {{0, 0, 0, 0}, {300, 400, 0, 1}}));
    EXPECT_DOUBLE_EQ(straight->GetLengthI(0), 5);
    // On an arc each index gives the part up to the next vertex along the curve: radius 1 and a
    // quarter turn make pi / 2.
    auto arc = TElemObj::CreateFromPel(
        &repos, VertLine(115, {{100, 0, 0, 0}, {0, 100, 0, 2}, {-100, 0, 0, 2}}));
    EXPECT_NEAR(arc->GetLengthI(0), std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(arc->GetLengthI(1), std::numbers::pi / 2, 1e-9);

    TDPoint p{1.23456, -7.891};
    line->OrizniDP(p);
    EXPECT_DOUBLE_EQ(p.X, 1.23);
    EXPECT_DOUBLE_EQ(p.Y, -7.89);
}

// The reader of a line's vertices answers what the element's own getters answer, for every kind of
// body and for indexes outside the vertices.
TEST(DWorkObjVert, VertexReaderAgreesWithTheGetters) {
    TTestRepos repos;
    const std::vector<TV> line = {{0, 0, 0, 0}, {500, 0, 0, 2}, {700, 300, 0, 1}, {900, 300, 0, 5}};
    TBuf truncated = VertLine(115, line);
    // The body length at byte 24 is cut by 30 bytes while the count still says four. Of 202 bytes
    // 172 remain, enough for three vertices (153) and 19 bytes of the fourth.
    PutI32(truncated, 24, int32_t(truncated.size()) - ElemHeadLen - 30); // the last vertex cut off
    TBuf shortVerts = VertLine(115, line);
    PutU8(shortVerts, ElemHeadLen, 8); // "short": vertices too short for their point
    TElemObj areal(&repos, ToTypElem(2, 114));
    auto ring = TElemObj::CreateFromPel(&repos, VertLine(115, VertSquare(0, 0, 1000)));
    areal.AreaAddPl(*ring);
    struct Case {
        const char* name;
        const TElemObj* el;
    };
    // Owns the loaded elements, because the cases hold bare pointers to them and need them until
    // the loop ends.
    std::vector<std::unique_ptr<TElemObj>> made;
    for (const TBuf& b : {VertLine(115, line), VertLine(6, line), VertLine121(line), truncated, shortVerts})
        made.push_back(TElemObj::CreateFromPel(&repos, b));
    const Case cases[] = {{"115", made[0].get()},     {"6", made[1].get()},       {"121", made[2].get()},
                          {"cut off", made[3].get()}, {"short", made[4].get()}, {"areal", &areal}};
    for (const Case& c : cases) {
        const TVertReader r(*c.el);
        // Runs from one before the first vertex to one past the count, so both ways of leaving the
        // range are compared as well.
        for (int32_t i = -1; i <= c.el->nVertex() + 1; ++i) {
            EXPECT_EQ(r.XY(i), c.el->GetXY(i)) << c.name << " " << i;
            EXPECT_EQ(+r.Geom(i), +c.el->GetGeom(i)) << c.name << " " << i;
            EXPECT_EQ(r.LineAtrG(i), c.el->GetLineAtrG(i)) << c.name << " " << i;
        }
    }
}
