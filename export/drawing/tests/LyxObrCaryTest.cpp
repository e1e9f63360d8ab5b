// The line drawing of the OBR export: categories, symbol names, the parcel-finding point, vertex records.
#include "export/drawing/LyxObr_Cary.h"

#include "export/drawing/SkupCisla.h"
#include "formats/gre/dKdObj.h"
#include "foundation/DStream.h"
#include "store/DWorkObj_Vert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvo {
namespace {

// The pen goes into stc with penW in the high byte and penS in the low one, so 2 and 3 give
// 0x0203. Points differ only in bo: the fixed 700 and 5 put them all in one group.
TLyxDVert_2N V(double x, double y, uint8_t geo = 1, uint16_t bo = 0, uint8_t penW = 0, uint8_t penS = 0, double z = 0) {
    TLyxDVert_2N v;
    v.XYD = {x, y};
    v.ZD = z;
    v.Atr.geo = geo;
    v.Atr.stc = uint16_t(penW << 8 | penS);
    TCisloBoduK k;
    k.c3 = {700, 5, bo};
    v.cbN.SetC12(k);
    return v;
}

// Writes the vertices to a memory stream and reads the records back. The returned count includes
// the end record and sizes the buffer, and the stream must be rewound before the read. Symbols
// come from two sources: a point with bo 2 gets 17, a vertex set in marks gets 33. The caller owns
// sk, so groups carry over between calls.
std::vector<TUzObr> Zapis(const std::vector<TLyxDVert_2N>& v, const std::vector<bool>& marks, TSkupCisla& sk) {
    TEMemoryStream fu("", fmCreate);
    TObrVrcholy p;
    p.SkCis = &sk;
    p.Znacka = [](const GseTklc& c) { return uint8_t(c.bo == 2 ? 17 : 0); };
    p.Zn218 = 33;
    const int32_t n = ZapisVrcholy(v, marks, p, fu);
    std::vector<TUzObr> u(static_cast<size_t>(n));
    fu.SetPosition(0);
    fu.ReadBuffer(u.data(), int32_t(u.size() * sizeof(TUzObr)));
    EXPECT_EQ(fu.Size(), int64_t(n) * 20);
    return u;
}

// The category is the negated level, except that level 4 shares the category of level 5.
TEST(LyxObrCaryTest, CategoryOfTheLevel) {
    EXPECT_EQ(KategorieCary(1), -1);
    EXPECT_EQ(KategorieCary(4), -5);
    EXPECT_EQ(KategorieCary(5), -5);
    EXPECT_EQ(KategorieCary(7), -7);
    EXPECT_EQ(KategorieCary(128), -128);
}

// Several codes may share a name, as 101 and 107 do, and a code without a symbol gives an empty
// string.
TEST(LyxObrCaryTest, SymbolNames) {
    const std::pair<int32_t, const char*> cases[] = {
        {510, "5.1"}, {620, "6.2"}, {101, "1.01"}, {107, "1.01"}, {110, "CTVEREC"}, {411, "1.05"},
        {420, "4.20"}, {4171, "4.171"}, {6791, "6.791"}, {919, "9.19"}, {650, "6.5"},
        {109, ""}, {917, ""}, {4170, ""}, {0, ""}};
    for (const auto& [c, name] : cases)
        EXPECT_EQ(NazevZnacky(c), name) << c;
}

// A line of n vertices: n records and the end record, each segment's kind and style on the vertex that
// starts it, the last vertex with its own kind and style 9; symbols through the point and on the marked
// vertices; the points named through the group table.
TEST(LyxObrCaryTest, VertexRecordsOfALine) {
    TSkupCisla sk;
    const std::vector<TUzObr> u =
        Zapis({V(-1000, -700, 1, 1), V(-1001.5, -700, 1, 2, 2, 3, 12.3456), V(-1001.5, -702, 2, 3, 1, 5)},
              {false, true, false}, sk);
    ASSERT_EQ(u.size(), 4u);
    // The group's number sits above the low 16 bits and the point's number within them: group 1,
    // point 1 is 65537.
    EXPECT_EQ(+u[0].pbod, 1 << 16 | 1);
    // Y comes first, in whole millimetres: -700 becomes -700000.
    EXPECT_EQ(u[0].b, (TBoYX{-700000, -1000000}));
    EXPECT_EQ(+u[0].pgeo, 1) << "the kind of vertex 1";
    EXPECT_EQ(+u[0].pstc, 2 + 3 * 8) << "style 203 of vertex 1";
    EXPECT_EQ(+u[0].pznb, 0);
    EXPECT_EQ(+u[0].pzns, 0);
    EXPECT_EQ(+u[1].pznb, 17) << "point 2 carries a symbol";
    EXPECT_EQ(+u[1].pzns, 33);
    EXPECT_EQ(+u[1].pgeo, 2);
    // Heights are rounded to millimetres, not cut: 12.3456 gives 12346.
    EXPECT_EQ(+u[1].z, 12346);
    EXPECT_EQ(+u[1].pstc, 1 + 5 * 8);
    EXPECT_EQ(+u[2].pgeo, 2) << "the last vertex's own kind";
    EXPECT_EQ(+u[2].pstc, 9);
    EXPECT_EQ(+u[3].pbod, -3);
    EXPECT_EQ(sk.nSkup, 1);

    // Point 2 would bring symbol 17 on a line, but a centre gets none, and its height of -2.5 is
    // written as 0. The radius is the distance to the second vertex, 2.5. The marks may be empty.
    const std::vector<TUzObr> k = Zapis({V(-1000, -700, 4, 2, 1, 1, -2.5), V(-1002.5, -700, 1)}, {}, sk);
    ASSERT_EQ(k.size(), 3u) << "a circle by its centre: centre, radius, end";
    EXPECT_EQ(+k[0].pgeo, 4);
    EXPECT_EQ(+k[0].pstc, 9);
    EXPECT_EQ(+k[0].pznb, 0);
    EXPECT_EQ(+k[0].z, 0);
    EXPECT_EQ(+k[1].pbod, 2500) << "the radius in millimetres";
    EXPECT_EQ(+k[2].pbod, -3);
}

TEST(LyxObrCaryTest, PointThatFindsTheParcel) {
    constexpr double Pi4 = std::numbers::pi / 4;
    const auto Near = [](const TDPoint& a, const TDPoint& b) { return std::hypot(a.X - b.X, a.Y - b.Y) < 1e-9; };
    EXPECT_TRUE(Near(DefBodCary({V(5, 5, 4), V(9, 9)}), {5, 5})) << "a circle's centre";
    // Both segments measure 0.5, so the first vertex is returned.
    EXPECT_TRUE(Near(DefBodCary({V(0, 0), V(0.5, 0), V(0.5, 0.5)}), {0, 0})) << "no segment above 1";
    // The segments measure 2, 10 and 1; the middle of the second is (2, 5).
    EXPECT_TRUE(Near(DefBodCary({V(0, 0), V(2, 0), V(2, 10), V(3, 10)}), {2, 5})) << "the longest segment";
    // An arc from (-10, 0) through (0, 10) to (10, 0): the point on the arc above its longest chord.
    EXPECT_TRUE(Near(DefBodCary({V(-10, 0), V(0, 10, 2), V(10, 0, 2)}), {-10 * std::cos(Pi4), 10 * std::sin(Pi4)}));
    // Both chords are equally long, about 14.14, and the first one wins, so the reversed arc gives
    // the mirrored point.
    EXPECT_TRUE(Near(DefBodCary({V(10, 0), V(0, 10, 2), V(-10, 0, 2)}), {10 * std::cos(Pi4), 10 * std::sin(Pi4)}))
        << "whichever way the arc turns";
    // The centre is computed from the three points, as (0, 0) is none of the vertices.
    EXPECT_TRUE(Near(DefBodCary({V(-10, 0), V(0, 10, 3), V(10, 0, 3), V(-10, 0, 3)}), {0, 0})) << "a circle by three points";
}

} // namespace
} // namespace tarvo
