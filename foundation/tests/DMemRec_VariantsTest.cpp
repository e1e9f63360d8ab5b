/*
 * Checks the record containers built on TMemRec: coordinates, point numbers, VFK points, colours,
 * territories and a grid of cells. Most tests add records with Add and read them back with At, so
 * the position of a record shows the order in force. The territory test fills its table first and
 * then calls NastavKus, because ToCb12 uses the numbers which that call assigns. The grid tests
 * compare the whole grid after each change and check how indexes outside it are treated.
 */
#include "foundation/DMemRec_Variants.h"

#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

// Copies from the start of record i without checking the index. R may be shorter than the record:
// the colour test reads just the first 4 of 8 bytes.
template <class R> R At(TMemRec& t, int32_t i) {
    R r;
    std::memcpy(&r, t.Memory() + i * t.LenRec(), sizeof r);
    return r;
}

// The record is passed by address alone, so R has to be as long as the container's record; it may
// be an array, as in the colour test. A container without duplicates can refuse it, and Count then
// stays the same.
template <class R> void Add(TMemRec& t, const R& r) {
    t.AppendRecord(&r);
    t.Post();
}

TCisloBoduK K(int32_t kat, uint16_t ku, uint16_t na, uint16_t bo) {
    return MakeCisloBoduM2(kat, ku, na, bo, 0);
}

} // namespace

TEST(DMemRec_Variants, RecordLengthsAndGrowthSteps) {
    struct Case {
        const char* what;
        int32_t lenRec, step;
        int32_t actual[2];
    };
    TMemXYD xy;
    TMemXYZD xyz;
    TMemSezCbKM cb(ss_qyd);
    TMemVfkSez vfk(100, ss_qyd);
    TMemColors colors;
    TMemKatuzeKu12 katuze;
    const Case cases[] = {
        {"TMemXYD", 16, 16384, {xy.LenRec(), xy.MemoryDelta()}},
        {"TMemXYZD", 24, 16384, {xyz.LenRec(), xyz.MemoryDelta()}},
        {"TMemSezCbKM", 12, 4096, {cb.LenRec(), cb.MemoryDelta()}},
        {"TMemVfkSez", 50, 65536, {vfk.LenRec(), vfk.MemoryDelta()}},
        {"TMemColors", 8, 32768, {colors.LenRec(), colors.MemoryDelta()}},
        {"TMemKatuzeKu12", 8, 4096, {katuze.LenRec(), katuze.MemoryDelta()}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual[0], c.lenRec) << c.what;
        EXPECT_EQ(c.actual[1], c.step) << c.what;
    }
    EXPECT_FALSE(vfk.Comp()) << "VFK points start unsorted";
}

TEST(DMemRec_Variants, CoordinatesByIndex) {
    TMemXYD xy;
    Add(xy, TDPoint{1, 2});
    Add(xy, TDPoint{3, 4});
    EXPECT_EQ(xy.GetXYD(1), (TDPoint{3, 4}));
    // Outside the list, access by value gives the undefined point, while access by pointer gives
    // null.
    EXPECT_TRUE(IsUndefDPoint(xy.GetXYD(2)));
    ASSERT_NE(xy.GetPXYD(0), nullptr);
    EXPECT_EQ(xy.GetPXYD(0)->Y, 2);
    EXPECT_EQ(xy.GetPXYD(-1), nullptr);

    TMemXYZD xyz;
    Add(xyz, TDPoint3D{1, 2, 3});
    EXPECT_EQ(xyz.GetXYZD(0).Z, 3);
    EXPECT_EQ(xyz.GetXYZD(5).Z, UndefHeight);
    EXPECT_EQ(xyz.GetPXYZD(0)->X, 1);
}

TEST(DMemRec_Variants, PointNumbersOfACoordinateList) {
    TMemSezCbKM k(ss_qyd);
    for (const auto& n : {K(700002, 10001, 1, 2), K(700001, 1, 1, 1), K(700003, 2, 0, 0)})
        Add(k, TCisloBoduKM::Of(n));
    // Territories above 600008 decide first.
    EXPECT_EQ(At<TCisloBoduKM>(k, 0).Kat(), 700001);
    EXPECT_EQ(At<TCisloBoduKM>(k, 2).Kat(), 700003);
    k.SortByKatuze();
    EXPECT_EQ(At<TCisloBoduKM>(k, 1).Kat(), 700002);

    TMemSezCbKM m(ss_qy15);
    EXPECT_EQ(m.SezTyp(), ss_qy15);
    for (const auto& n :
         {MakeCisloBoduM(9, 0, 5, 1), MakeCisloBoduM(9, 90, 4, 7), MakeCisloBoduM(8, 0, 9, 9)})
        Add(m, TCisloBoduKM::Of(n));
    EXPECT_EQ(At<TCisloBoduKM>(m, 0).c15().Kat, 8);
    EXPECT_EQ(At<TCisloBoduKM>(m, 1).c15().Zpmz(), 4) << "Kup takes no part";
    // Differs from a stored number in Kup alone, 30 against 90, and so counts as equal.
    // TMemIdx::CompMemCb15 does compare Kup, so the two orders are not interchangeable.
    Add(m, TCisloBoduKM::Of(MakeCisloBoduM(9, 30, 4, 7)));
    EXPECT_EQ(m.Count(), 3) << "equal numbers are refused";
}

TEST(DMemRec_Variants, VfkPointsByIdentifierOrNumber) {
    TMemVfkSez v(0, ss_qy15);
    // The first identifier needs more than 32 bits: cut to 32 it would be 0 and sort before 17,
    // not last.
    const int64_t ids[] = {int64_t{1} << 40, -3, 17};
    const int32_t records[] = {5, 2, 9};
    for (int i = 0; i < 3; ++i) {
        TVfkSezRec r;
        r.ID = ids[i];
        r.CbN = TCisloBoduKM::Of(MakeCisloBoduM(700001, 0, records[i], 1));
        // Remembers the order of insertion, which proves below that the list is unsorted until one
        // of the sort calls.
        r.Data[0] = static_cast<uint8_t>(i);
        Add(v, r);
    }
    EXPECT_EQ(At<TVfkSezRec>(v, 0).Data[0], 0) << "unsorted";
    v.SortByID();
    EXPECT_EQ(At<TVfkSezRec>(v, 0).ID, -3);
    EXPECT_EQ(At<TVfkSezRec>(v, 2).ID, int64_t{1} << 40);
    v.SortByCB();
    EXPECT_EQ(At<TVfkSezRec>(v, 0).CbN.c15().Zpmz(), 2);
    EXPECT_EQ(At<TVfkSezRec>(v, 2).CbN.c15().Zpmz(), 9);
}

TEST(DMemRec_Variants, Colours) {
    TMemColors c;
    for (const int32_t colour : {0x00FF0000, -1, 0x000000FF}) {
        const int32_t rec[2] = {colour, 0};
        Add(c, rec);
    }
    // As an unsigned value -1 would be the largest and come last.
    EXPECT_EQ(At<int32_t>(c, 0), -1) << "signed order";
    EXPECT_EQ(At<int32_t>(c, 2), 0x00FF0000);

    struct Case {
        uint8_t a[4], b[4];
        CompareType expected;
    };
    // The first three bytes decide in their order and compare unsigned, so 0xFF is above 1. The
    // fourth takes no part: 7 against 0 there is still equal.
    const Case cases[] = {
        {{1, 9, 9, 0}, {2, 0, 0, 0}, -1}, {{1, 2, 9, 0}, {1, 3, 0, 0}, -1},   {{1, 2, 4, 0}, {1, 2, 3, 0}, 1},
        {{1, 2, 3, 7}, {1, 2, 3, 0}, 0},  {{0xFF, 0, 0, 0}, {1, 0, 0, 0}, 1},
    };
    for (const auto& k : cases)
        EXPECT_EQ(TMemColors::CompBGR(k.a, k.b), k.expected) << int(k.a[0]) << int(k.a[1]) << int(k.a[2]);
}

TEST(DMemRec_Variants, TerritoriesSpreadEqualBasesAndMapPointNumbers) {
    TMemKatuzeKu12 t;
    for (const auto& [katuze, base] :
         std::vector<std::pair<int32_t, uint16_t>>{{700100, 10}, {700200, 20}, {700050, 10}}) {
        TKatuzeKu12 r{katuze, base, base};
        Add(t, r);
    }
    // Territories with the same base get consecutive numbers in the order of their codes: 700050
    // keeps 10 and 700100 gets 11. Base 20 is used once and stays.
    t.NastavKus();
    struct Expected {
        int32_t katuze;
        uint16_t kus;
    };
    const Expected expected[] = {{700050, 10}, {700100, 11}, {700200, 20}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.pm(i).Katuze, expected[i].katuze) << i;
        EXPECT_EQ(t.pm(i).kus, expected[i].kus) << i;
    }

    struct Case {
        int32_t kat;
        uint16_t ku, result;
        int32_t remembered;
    };
    // All cases run on one table, so the remembered territory carries over from one to the next.
    // The number already in ku has no effect for a known territory: 3 and 4 both become 11. The
    // unknown 123456 turns 12345 into 2345 and resets the remembered territory to -1, after which
    // 700050 is still found.
    const Case cases[] = {
        {700100, 3, 11, 700100},   {700100, 4, 11, 700100}, {700200, 5, 20, 700200},
        {123456, 12345, 2345, -1}, {700050, 0, 10, 700050},
    };
    for (const auto& c : cases) {
        TCisloBoduK k = K(c.kat, c.ku, 7, 8);
        t.ToCb12(k);
        EXPECT_EQ(k.c3.ku, c.result) << c.kat;
        EXPECT_EQ(k.c3.na, 7);
        EXPECT_EQ(t.Katuze(), c.remembered) << c.kat;
    }

    TMemKatuzeKu12 one;
    Add(one, TKatuzeKu12{700001, 10, 10});
    one.NastavKus();
    EXPECT_EQ(one.Ind(), -1);
    EXPECT_EQ(one.pm(0).kus, 10);
    // An index outside the table gives a record of zeros here.
    EXPECT_EQ(one.pm(3).Katuze, 0) << "outside the table";
}

namespace {

// A grid of 4-byte cells holding 10 × column + row of the original grid.
std::vector<std::vector<int32_t>> Cells(TMemCell& g) {
    std::vector<std::vector<int32_t>> rows;
    for (int32_t r = 0; r < g.RowCount(); ++r) {
        rows.emplace_back();
        for (int32_t c = 0; c < g.ColCount(); ++c) {
            // A value that Fill3x2 doesn't produce, so a cell left unread would show up in the
            // comparison.
            int32_t v = -99;
            EXPECT_TRUE(g.GetCell(c, r, &v));
            rows.back().push_back(v);
        }
    }
    return rows;
}

void Fill3x2(TMemCell& g) {
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            // The value names the original place: 21 is column 2, row 1. A cell that moved can
            // thus be told from one that was overwritten.
            const int32_t v = 10 * c + r;
            g.PutCell(c, r, &v);
        }
    g.Post();
}

} // namespace

TEST(DMemRec_Variants, GridColumnsAndRows) {
    using TRows = std::vector<std::vector<int32_t>>;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(TMemCell&);
        TRows expected;
    };
    // Inserted cells are zero. An insert position outside the grid is brought to the nearest edge,
    // 9 to the end and -4 to the start, whereas deleting a column outside the grid changes
    // nothing.
    const Case cases[] = {
        {"InsetCol(1)", [](TMemCell& g) { g.InsetCol(1); }, {{0, 0, 10, 20}, {1, 0, 11, 21}}},
        {"InsetCol beyond", [](TMemCell& g) { g.InsetCol(9); }, {{0, 10, 20, 0}, {1, 11, 21, 0}}},
        {"InsetCol before", [](TMemCell& g) { g.InsetCol(-4); }, {{0, 0, 10, 20}, {0, 1, 11, 21}}},
        {"DeleteCol(0)", [](TMemCell& g) { g.DeleteCol(0); }, {{10, 20}, {11, 21}}},
        {"DeleteCol(2)", [](TMemCell& g) { g.DeleteCol(2); }, {{0, 10}, {1, 11}}},
        {"DeleteCol outside", [](TMemCell& g) { g.DeleteCol(3); }, {{0, 10, 20}, {1, 11, 21}}},
        {"InsetRow(1)", [](TMemCell& g) { g.InsetRow(1); }, {{0, 10, 20}, {0, 0, 0}, {1, 11, 21}}},
        {"InsetRow(0)", [](TMemCell& g) { g.InsetRow(0); }, {{0, 0, 0}, {0, 10, 20}, {1, 11, 21}}},
        {"SetCol(1)",
         [](TMemCell& g) {
             const int32_t v = 7;
             g.SetCol(1, &v);
         },
         {{0, 7, 20}, {1, 7, 21}}},
        {"SetRow(0)",
         [](TMemCell& g) {
             const int32_t v = 5;
             g.SetRow(0, &v);
         },
         {{5, 5, 5}, {1, 11, 21}}},
    };
    for (const auto& c : cases) {
        // A new grid for each case, since the change alters its size and content.
        TMemCell g(4, 3, 2, 16);
        Fill3x2(g);
        c.change(g);
        EXPECT_EQ(Cells(g), c.expected) << c.what;
        EXPECT_EQ(g.Count(), g.ColCount() * g.RowCount()) << c.what;
    }
}

TEST(DMemRec_Variants, GridIndexesOutsideTheGrid) {
    TMemCell g(4, 3, 2, 16);
    Fill3x2(g);
    const int32_t v = 1;
    for (const auto& [c, r] : std::vector<std::pair<int32_t, int32_t>>{{3, 0}, {-1, 0}, {0, 2}, {0, -1}}) {
        try {
            g.PutCell(c, r, &v);
            // Reached if PutCell doesn't throw. The exception is caught by hand so that its
            // message can be compared too.
            ADD_FAILURE() << c << " " << r;
        } catch (const platform::EStreamError& e) {
            EXPECT_STREQ(e.what(), "Grid index out of range");
        }
        int32_t read = 42;
        // Counted row by row in a grid three wide, column 3 of row 0 would be cell 3, the same as
        // column 0 of row 1. The test demands a refusal instead, with the output left at 42.
        EXPECT_FALSE(g.GetCell(c, r, &read)) << "not another cell";
        EXPECT_EQ(read, 42);
    }
    EXPECT_THROW(g.SetCol(3, &v), platform::EStreamError);
    EXPECT_THROW(g.SetRow(2, &v), platform::EStreamError);

    TMemCell one(4, 1, 3, 16);
    // Removing the last column empties the grid altogether, so the row count falls from 3 to 0.
    // Deleting again from the empty grid has no effect.
    one.DeleteCol(0);
    EXPECT_EQ(one.ColCount(), 0);
    EXPECT_EQ(one.RowCount(), 0);
    EXPECT_EQ(one.Count(), 0);
    one.DeleteCol(0);
    EXPECT_EQ(one.ColCount(), 0);
}
