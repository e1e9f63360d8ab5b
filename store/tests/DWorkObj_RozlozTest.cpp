/*
 * Checks the passes that turn drawing elements into flat records for other consumers: RozlozLine
 * writes a record for each straight segment, arc or circle, and VybElemVfk a record for each
 * exchange-file element with an identity. Every test builds a small drawing with Drawing, runs a
 * pass into a record file and reads it back through Records. The generated lines are numbered from
 * 3, because the store's own record and the feature catalogue come first.
 */
#include "store/DWorkObj_Rozloz.h"

#include "store/DWorkObj.h"
#include "store/DWorkObj_Cisla.h"
#include "store/FeatQyd.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Lines of feature 1 (a boundary of topology kind 3, mask 0x12345) and of feature 2 (a centroid kind).
class RozlozTest : public ReposTest {
protected:
    // The counter gives each drawing its own file name, since some tests open several in a loop.
    // The catalogue goes in front, so lines[0] becomes element 3.
    std::unique_ptr<TLyxRepos> Drawing(const std::vector<TBuf>& lines) {
        std::vector<TBuf> recs = {CatalogueRecordOf(
            {Feature(1, Fea_Line, "Hranice", 3, 0x12345), Feature(2, Fea_Centr, "Parcela")})};
        recs.insert(recs.end(), lines.begin(), lines.end());
        return TLyxRepos::Create(Write("r" + std::to_string(++FFiles) + ".QYD2", DrawingOf(recs)), omExcl);
    }
    // Record numbers start at 1 and the vector at 0. A failed read is reported and leaves a
    // default record in its place.
    template <class T> static std::vector<T> Records(TFile_Rec& f) {
        std::vector<T> out(size_t(f.NumRec()));
        for (int32_t n = 1; n <= f.NumRec(); ++n)
            EXPECT_TRUE(f.ReadRecNum(&out[size_t(n - 1)], n));
        return out;
    }
    std::vector<TRozlozRec> Segments(TLyxRepos& r) {
        TFile_Rec f("$.$", fmCreate, 0, int32_t(sizeof(TRozlozRec)), 1);
        // Starting at -1 shows that the pass sets the count itself, also when it finds nothing.
        int32_t count = -1;
        r.RozlozLine(7, f, count);
        EXPECT_EQ(count, f.NumRec());
        return Records<TRozlozRec>(f);
    }
    int32_t FFiles = 0;
};

// A is the end with the smaller X, or the smaller Y where X is equal, so one boundary drawn in
// either direction gives the same A and B. Vymena keeps the direction: {500, 100} to {100, 200} is
// stored from 100 to 500 with Vymena 1.
TEST_F(RozlozTest, StraightSegmentsOrderTheirEnds) {
    struct TCase {
        TLPoint from, to;
        TLPoint a, b;
        uint8_t swapped;
    } cases[] = {
        {{100, 200}, {500, 100}, {100, 200}, {500, 100}, 0},
        {{500, 100}, {100, 200}, {100, 200}, {500, 100}, 1},
        {{100, 300}, {100, 200}, {100, 200}, {100, 300}, 1}, // the same X: by Y
        {{100, 200}, {100, 300}, {100, 200}, {100, 300}, 0},
    };
    for (const TCase& c : cases) {
        auto r = Drawing({Line115({{c.from.X, c.from.Y, 0, 0}, {c.to.X, c.to.Y, 0, 1}})});
        const std::vector<TRozlozRec> s = Segments(*r);
        ASSERT_EQ(s.size(), 1u) << c.from.X << "," << c.from.Y;
        EXPECT_EQ(s[0].A, c.a);
        EXPECT_EQ(s[0].B, c.b);
        EXPECT_EQ(+s[0].Vymena, +c.swapped);
        EXPECT_EQ(+s[0].nBod, 2);
        EXPECT_EQ(+s[0].Geo, 1);
    }
}

TEST_F(RozlozTest, ArcsAndCirclesAsTheirOwnRecords) {
    // 0 - 1 straight, 1 - 2 - 3 an arc, 3 - 4 straight; a circle by centre; a circle through three points
    // that ends its line.
    TBuf arc = Line115({{0, 0, 0, 0}, {100, 0, 0, 1}, {150, 50, 0, 0x12}, {200, 0, 0, 1}, {300, 0, 0, 1}});
    TBuf circle = Line115({{1000, 1000, 500, 4}, {1500, 1000, 0, 1}});
    TBuf circle3 = Line115({{0, 0, 0, 0}, {50, 50, 0, 3}, {100, 0, 0, 1}, {200, 0, 0, 1}});
    auto r = Drawing({arc, circle, circle3});
    const std::vector<TRozlozRec> s = Segments(*r);
    ASSERT_EQ(s.size(), 5u);
    // iVert is the vertex a record starts from. The arc uses vertices 1 to 3, so the straight part
    // after it starts at 3. For the circle by centre, A is the centre and B holds the radius 500
    // in X, not a second point.
    struct TWant {
        int32_t el, iv;
        uint8_t n, geo;
        TLPoint a, b, c;
    } want[] = {
        {3, 0, 2, 1, {0, 0}, {100, 0}, {}},
        {3, 1, 3, 2, {100, 0}, {150, 50}, {200, 0}},
        {3, 3, 2, 1, {200, 0}, {300, 0}, {}},
        {4, 0, 1, 4, {1000, 1000}, {500, 0}, {}},
        {5, 0, 3, 3, {0, 0}, {50, 50}, {100, 0}},
    };
    for (size_t k = 0; k < s.size(); ++k) {
        EXPECT_EQ(s[k].ElInd, want[k].el) << k;
        EXPECT_EQ(s[k].iVert, want[k].iv) << k;
        EXPECT_EQ(+s[k].nBod, +want[k].n) << k;
        EXPECT_EQ(+s[k].Geo, +want[k].geo) << k;
        EXPECT_EQ(s[k].A, want[k].a) << k;
        EXPECT_EQ(s[k].B, want[k].b) << k;
        // C has a meaning just for records of three points; for the others it is left unchecked.
        if (s[k].nBod == 3) {
            EXPECT_EQ(s[k].C, want[k].c) << k;
        }
    }

    // The bytes of the arc record as the reader of the file sees them.
    uint8_t b[68];
    // Fixed offsets are checked because the record is a file format: A starts at 20, B at 28 and C
    // at 36. A field moved or padded in the struct would still pass the checks by name above, but
    // not these.
    std::memcpy(b, &s[1], sizeof b);
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, b + at, 4);
        return v;
    };
    EXPECT_EQ(i32(0), 3);
    EXPECT_EQ(i32(4), 1);
    EXPECT_EQ(b[8], 7) << "the drawing number";
    EXPECT_EQ(b[9], 3);
    EXPECT_EQ(b[10], 2);
    EXPECT_EQ(b[11], 0);
    EXPECT_EQ(b[12] | b[13] << 8, 1);
    EXPECT_EQ(b[14] | b[15] << 8, 3) << "TopN";
    EXPECT_EQ(uint32_t(i32(16)), 0x12345u) << "MskT";
    EXPECT_EQ(i32(20), 100);
    EXPECT_EQ(i32(28), 150);
    EXPECT_EQ(i32(32), 50);
    EXPECT_EQ(i32(36), 200);
}

// The test wants more than three vertices and a geometry of exactly 2 on a vertex after the first.
// The value 0x12, which the segment pass above takes as an arc, does not count here.
TEST_F(RozlozTest, ArcTestOfTheCadastralExport) {
    struct TCase {
        std::vector<TV> vs;
        bool arc;
    } cases[] = {
        {{{0, 0, 0, 0}, {50, 50, 0, 2}, {100, 0, 0, 1}}, false},                 // three vertices
        {{{0, 0, 0, 0}, {50, 50, 0, 2}, {100, 0, 0, 1}, {200, 0, 0, 1}}, true},  // four
        {{{0, 0, 0, 0}, {50, 50, 0, 0x12}, {100, 0, 0, 1}, {200, 0, 0, 1}}, false}, // not exactly 2
        {{{0, 0, 0, 2}, {50, 50, 0, 1}, {100, 0, 0, 1}, {200, 0, 0, 1}}, false}, // index 0 does not count
    };
    for (const TCase& c : cases) {
        auto r = Drawing({Line115(c.vs)});
        EXPECT_EQ(r->IsknTestArc(Load(*r, 3)), c.arc) << c.vs.size() << " " << +c.vs[1].geo;
    }
}

// A line with the exchange-file flags and, when kind is not 0, one identity of the kind.
TBuf VfkLine(uint16_t idf, uint16_t eflag, uint16_t kind, int64_t id) {
    TBuf rec = Line115({{0, 0, 0, 0}, {100, 0, 0, 1}});
    PutU16(rec, 2, idf);
    PutU16(rec, 28, eflag);
    if (kind != 0) {
        // The block is 12 bytes: length, kind and the identity in 8 bytes, lowest byte first. Its
        // size also goes into the head at 30. With kind 0 neither is written, and the element has
        // no identity.
        TBuf atr;
        PutU16(atr, 0, 12);
        PutU16(atr, 2, kind);
        for (int k = 0; k < 8; ++k)
            PutU8(atr, size_t(4 + k), uint8_t(uint64_t(id) >> (8 * k)));
        PutU16(rec, 30, uint16_t(atr.size()));
        Append(rec, atr);
    }
    return rec;
}

// The answers are computed from the arguments, so the results show which identity was passed on:
// 77 has to come back as 1077 and 770.
struct TFakeParcels : TReposParcelDb {
    int64_t Par_IDtoOP_ID(int64_t parId) override { return parId + 1000; }
    void GetRIZENI_ID_VZNIKU(TElVfkIdent& rec) override {
        rec.RIZENI_ID_VZNIKU = rec.e.value * 10;
        rec.RIZENI_ID_VZNIKU2 = 5;
    }
};

TEST_F(RozlozTest, ExchangeFileElementsWithTheirIdentities) {
    // These become elements 3 to 7, of which 3, 5 and 7 are expected. Element 4 has no identity,
    // and element 6 lacks the flag 0x0800. The bit 0x1000 of element 5 does not exclude it but
    // shows as Stat 1.
    auto r = Drawing({
        VfkLine(2, 0x0902, 4104, 77),          // a parcel centroid
        VfkLine(1, 0x0902, 0, 0),              // from the exchange file, without an identity
        VfkLine(1, 0x1902, 4101, 88),          // marked to be cancelled
        VfkLine(1, 0x0102, 4101, 99),          // an identity, but not from the exchange file
        VfkLine(1, 0x0902, 4104, 66),          // a parcel identity of a feature that is no centroid
    });
    auto list = [&] {
        TFile_Rec f("$.$", fmCreate, 0, int32_t(sizeof(TElVfkIdent)), 1);
        int32_t count = -1;
        r->VybElemVfk(3, f, count);
        EXPECT_EQ(count, f.NumRec());
        return Records<TElVfkIdent>(f);
    };
    std::vector<TElVfkIdent> v = list();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(+v[0].ElInd, 3);
    EXPECT_EQ(+v[0].e.kind, 4104u);
    EXPECT_EQ(+v[0].e.value, 77);
    EXPECT_EQ(+v[0].OP_ID, 0) << "no database link";
    EXPECT_EQ(+v[0].RIZENI_ID_VZNIKU, -1);
    EXPECT_EQ(+v[0].RIZENI_ID_VZNIKU2, -1);
    EXPECT_EQ(+v[0].etyp, 115);
    EXPECT_EQ(+v[0].VykN, 3);
    EXPECT_EQ(+v[0].IDF, 2);
    EXPECT_EQ(+v[0].Stat, 0);
    EXPECT_EQ(+v[1].ElInd, 5);
    EXPECT_EQ(+v[1].Stat, 1);
    EXPECT_EQ(+v[2].ElInd, 7);

    TFakeParcels db;
    r->AdoLnk = &db;
    v = list();
    // The store holds a plain pointer, and db is destroyed before r. Detaching comes ahead of the
    // ASSERT, because a failed ASSERT leaves the test at once.
    r->AdoLnk = nullptr;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(+v[0].OP_ID, 1077);
    EXPECT_EQ(+v[0].RIZENI_ID_VZNIKU, 770);
    EXPECT_EQ(+v[0].RIZENI_ID_VZNIKU2, 5);
    // The database is asked for OP_ID when both conditions hold: the kind is 4104 and the feature
    // is a centroid. Kind 4101 fails the first, element 7 with feature 1 the second.
    EXPECT_EQ(+v[1].OP_ID, 0) << "not a parcel";
    EXPECT_EQ(+v[2].OP_ID, 0) << "a parcel, but not a centroid";
}

} // namespace
