// Geometry records byte for byte against a small builder of the format.
#include "adrexa/URuianDef.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::adrexa {
namespace {

// The format written apart from the code under test.
struct TBuilder {
    // Bytes collected so far. Each call appends here and returns the builder, so a whole record is
    // written as one chain.
    std::vector<uint8_t> b;
    TBuilder& I32(int32_t v) {
        // Low byte first. The cast to unsigned before the shift gives negative values their two's
        // complement bytes, and fixes the order whatever the host's byte order.
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    TBuilder& I64(int64_t v) {
        // The low half goes first, so the eight bytes together are little-endian as well.
        return I32(int32_t(uint64_t(v) & 0xFFFFFFFF)).I32(int32_t(uint64_t(v) >> 32));
    }
    // Twenty bytes: 4 + 4 + 8 + 4. The body argument counts only the bytes after them, and the
    // cases work it out by hand instead of taking it from the builder.
    TBuilder& Head(int32_t mapId, int64_t id, int32_t body) { return I32(1).I32(mapId).I64(id).I32(body); }
    // A list of position lists of the curve kind, each given as centimetre pairs.
    TBuilder& List(int32_t kind, const std::vector<std::vector<int32_t>>& lists) {
        // Takes 4 bytes for the number of lists, then for each list 8 bytes of point count and
        // kind and 8 bytes per point. One ring of 5 points is 4 + 8 + 40 = 52.
        I32(int32_t(lists.size()));
        for (const auto& l : lists) {
            I32(int32_t(l.size() / 2)).I32(kind);
            for (int32_t v : l)
                I32(v);
        }
        return *this;
    }
};

// The arguments of one AddPosList call, in the order the test passes them.
struct TPosList {
    std::string Text;
    int32_t Ring, Curve, Multi;
};

TEST(URuianDef, GeometryRecordsByteForByte) {
    const std::string ring = "0 0 10 0 10 10 0 10 0 0";
    // The same ring in centimetres with each pair swapped: the text's second point "10 0" becomes
    // 0, 1000.
    const std::vector<int32_t> ringCm = {0, 0, 0, 1000, 1000, 1000, 1000, 0, 0, 0};
    struct Case {
        const char* What;
        std::vector<TPosList> Lists;
        std::vector<uint8_t> Want;
        TLRect Box;
    };
    // An inverted box, its lower corner above its upper one, so no point can be mistaken for part
    // of it. Records without points are expected to give exactly this.
    const TLRect empty = {2147483647, 2147483647, -2147483647, -2147483647};
    // The body sizes are written as sums that follow the lists. In the multi-surface case 4 + 48 +
    // 32 is the exterior list with rings of 5 and 3 points, and 4 + 32 the interior one. In the
    // rounding case 10.125 gives 1012.5 and so 1012, while 20.375 gives 2037.5 and so 2038; both
    // inputs are exact in binary.
    const Case cases[] = {
        {"no position lists", {}, TBuilder().Head(15, 1063405506, 0).b, empty},
        {"a line without a multi kind is dropped",
         {{"1 2 3 4", 0, 2, 0}},
         TBuilder().Head(15, 1063405506, 0).b,
         empty},
        {"one exterior ring of 5 points",
         {{ring, 1, 4, 0}},
         TBuilder().Head(15, 1063405506, 56).List(4, {ringCm}).I32(0).b,
         {0, 0, 1000, 1000}},
        {"two polygons of a multi-surface: one item, both rings exterior",
         {{ring, 1, 4, 5}, {"20 20 30 20 20 20", 1, 4, 5}, {"2 2 3 3 2 2", 2, 4, 5}},
         TBuilder()
             .Head(15, 1063405506, 4 + 48 + 32 + 4 + 32)
             .List(4, {ringCm, {2000, 2000, 2000, 3000, 2000, 2000}})
             .List(4, {{200, 200, 300, 300, 200, 200}})
             .b,
         {0, 0, 2000, 3000}},
        {"two lines: two single items",
         {{"1 2 3 4", 0, 2, 3}, {"5 6", 0, 2, 3}},
         TBuilder().Head(15, 1063405506, 28 + 20).List(2, {{200, 100, 400, 300}}).List(2, {{600, 500}}).b,
         {200, 100, 600, 500}},
        {"halves to even, the second number as X",
         {{"10.125 20.375", 0, 2, 3}},
         TBuilder().Head(15, 1063405506, 20).List(2, {{2038, 1012}}).b,
         {2038, 1012, 2038, 1012}},
        {"an odd number drops the last",
         {{"1 2 3", 0, 2, 3}},
         TBuilder().Head(15, 1063405506, 20).List(2, {{200, 100}}).b,
         {200, 100, 200, 100}},
        {"two blanks end the list",
         {{"1 2  3 4", 0, 2, 3}},
         TBuilder().Head(15, 1063405506, 20).List(2, {{200, 100}}).b,
         {200, 100, 200, 100}},
    };
    TRuTransform identity;
    TRN_GeomObj g(identity);
    std::vector<uint8_t> out;
    for (const Case& c : cases) {
        // One object and one output buffer serve all cases, so leftovers from the case before
        // would show up as extra bytes.
        g.Clear();
        g.RecordKind = 15;
        g.ObjectId = 1063405506;
        for (const TPosList& l : c.Lists)
            g.AddPosList(l.Text, l.Ring, l.Curve, l.Multi);
        TLRect box;
        g.Serialize(out, box);
        EXPECT_EQ(out, c.Want) << c.What;
        // Compared as vectors so that a failure prints all four coordinates.
        EXPECT_EQ(std::vector<int32_t>({box.X1, box.Y1, box.X2, box.Y2}),
                  std::vector<int32_t>({c.Box.X1, c.Box.Y1, c.Box.X2, c.Box.Y2}))
            << c.What;
    }
    // Checks the expected bytes themselves: 20 of header and 56 of body, the body being 52 for the
    // ring list and 4 for the zero count after it.
    EXPECT_EQ(cases[2].Want.size(), 76u);
}

TEST(URuianDef, TheTransformInForceAppliesAndClearEmptiesAll) {
    TRuTransform t;
    TRN_GeomObj g(t);
    // Set after g was built, so the test passes only if g looks at the transform when positions
    // are added and not at a copy from its construction.
    t.Negate = true;
    g.AddPosList("-744000.25 -1043000.50", 0, 2, 3);
    g.RecordKind = 16;
    g.ObjectId = 7;
    g.LineType = 21700;
    std::vector<uint8_t> out;
    TLRect box;
    g.Serialize(out, box);
    // Both numbers change sign, become centimetres and swap places. The line type 21700 is set
    // above but has no place in the expected bytes.
    EXPECT_EQ(out, TBuilder().Head(16, 7, 20).List(2, {{104300050, 74400025}}).b);
    g.Clear();
    EXPECT_EQ(g.Items.Count, 0u);
    EXPECT_EQ(g.Items.Current, nullptr);
    EXPECT_EQ(g.RecordKind + g.ObjectId + g.LineType, 0);
}

} // namespace
} // namespace tarvo::adrexa
