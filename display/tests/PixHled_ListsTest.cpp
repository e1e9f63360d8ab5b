/*
 * Exercises the record lists behind hits, crossings and check findings: where fields sit in a
 * record, how the comparers rank two records, what a sorted list refuses, and how a finished set
 * of lists is put in order. Small builders make records with just the fields a test cares about,
 * push them through a list, and read the table back. Expectations therefore see the order the list
 * itself produced, not the order of insertion. Most tests are tables in which one field is varied,
 * so a failing row points at one key of one comparer.
 */
#include "display/PixHled_Lists.h"

#include "foundation/tests/RecordBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace tarvo;
using tarvo::test::TBytes;

namespace {

// Fills just the first position. S shares its four bytes with the vertex number, so the default s
// = 0 leaves the vertex at 0 as well.
TObjSelect Sel(int64_t ido, double x = 0, double y = 0, int32_t part = 0, float s = 0) {
    TObjSelect o;
    o.Data.IDO4 = ido;
    o.Data.P[0] = {x, y};
    SetSelPart(o, part);
    SetSelS(o, s);
    return o;
}

// The vertex has to be written after Sel, which stores S in the same bytes and would wipe it out.
// A record built here has no meaningful S.
TObjSelect SelV(int64_t ido, double x, double y, int32_t part, int32_t vert) {
    TObjSelect o = Sel(ido, x, y, part);
    SetSelVert(o, vert);
    return o;
}

TIntersectRecX Pair(const TObjSelect& a, const TObjSelect& b, int32_t idBod = -1) {
    TIntersectRecX r;
    r.e1 = a;
    r.e2 = b;
    r.IdBod = idBod;
    return r;
}

// On a list with a comparer the record goes to its sorted place or is refused as a duplicate, so
// Count may be unchanged after this call. R must be the record type the list was made for, because
// AppendRecord receives a bare address.
template <class R> void Add(TMemRec& list, const R& r) {
    list.AppendRecord(&r);
    list.Post();
}

template <class R> R At(TMemRec& list, int32_t i) {
    R r;
    list.ReadRec(&r, i);
    return r;
}

// The unary plus copies a field into a temporary, so no reference is bound to a member of the
// record. The variant fields at offsets 46 and 50 show that such members need not be aligned.
std::vector<int64_t> Objects(TMemRec& list) {
    std::vector<int64_t> ids;
    for (int32_t i = 0; i < list.Count(); ++i)
        ids.push_back(+At<TObjSelect>(list, i).Data.IDO4);
    return ids;
}

// (e1 object, e2 object) of every crossing in table order.
std::vector<std::pair<int64_t, int64_t>> Pairs(TMemRec& list) {
    std::vector<std::pair<int64_t, int64_t>> p;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const auto r = At<TIntersectRecX>(list, i);
        p.push_back({+r.e1.Data.IDO4, +r.e2.Data.IDO4});
    }
    return p;
}

} // namespace

TEST(PixHledLists, VariantFieldsLieAtTheirBytes) {
    TObjSelect o;
    SetSelPart(o, 0x04030201);
    SetSelS(o, 1.5f);
    // Reading the raw bytes pins the layout itself; going through the getters alone would not
    // notice both a setter and a getter moving to another offset.
    std::vector<uint8_t> bytes(sizeof o);
    std::memcpy(bytes.data(), &o, sizeof o);
    const auto part = TBytes().I32(0x04030201).Bytes();
    const auto s = TBytes().I32(0x3FC00000).Bytes(); // 1.5 as a Single
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 46, bytes.begin() + 50), part);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 50, bytes.begin() + 54), s);
    // S and the vertex are two views of bytes 50 to 53. Storing 1.5 as S therefore reads back as
    // the vertex 0x3FC00000, which is why a record can carry one or the other but not both.
    EXPECT_EQ(SelVert(o), 0x3FC00000);
}

TEST(PixHledLists, IntersectObjCompIDTable) {
    TIntersectObj list(0.01); // tola 0.015
    EXPECT_DOUBLE_EQ(list.tola, 0.015);
    EXPECT_EQ(+list.wint.IdBod, -1);
    // Each row below changes one field of this pair, so a non-zero result can come from that field
    // alone.
    const TIntersectRecX base = Pair(SelV(5, 100, 200, 0, 3), SelV(7, 0, 0, 0, 4));
    struct Case {
        const char* what;
        TIntersectRecX other;
        int expected; // CompID(other, base)
    };
    // The tolerance is one and a half times the constructor argument. Offsets of 0.01 stay under
    // 0.015 and count as equal, offsets of 0.02 exceed it and decide the sign. Objects and
    // vertices are compared exactly, and the position is taken from the first end only.
    const Case cases[] = {
        {"same", base, 0},
        {"e1 object lower", Pair(SelV(4, 100, 200, 0, 3), SelV(7, 0, 0, 0, 4)), -1},
        {"e2 object higher", Pair(SelV(5, 100, 200, 0, 3), SelV(8, 0, 0, 0, 4)), 1},
        {"e1 vertex lower", Pair(SelV(5, 100, 200, 0, 2), SelV(7, 0, 0, 0, 4)), -1},
        {"e2 vertex higher", Pair(SelV(5, 100, 200, 0, 3), SelV(7, 0, 0, 0, 9)), 1},
        {"X within tola", Pair(SelV(5, 100.01, 200, 0, 3), SelV(7, 0, 0, 0, 4)), 0},
        {"X beyond tola", Pair(SelV(5, 100.02, 200, 0, 3), SelV(7, 0, 0, 0, 4)), 1},
        {"Y within tola", Pair(SelV(5, 100, 199.99, 0, 3), SelV(7, 0, 0, 0, 4)), 0},
        {"Y beyond tola", Pair(SelV(5, 100, 199.98, 0, 3), SelV(7, 0, 0, 0, 4)), -1},
        {"e2 position not read", Pair(SelV(5, 100, 200, 0, 3), SelV(7, 50, 50, 0, 4)), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.CompID(&c.other, &base), c.expected) << c.what;
}

TEST(PixHledLists, IntersectObjKeepsOneRecordPerPlaceWithinTola) {
    TIntersectObj list(0.01);
    // The pair (1, 3) is added second but read back first, since insertion already sorts. The
    // third pair is 0.01 away from the first and has the same objects, so it is refused and IsDupl
    // reports it.
    Add(list, Pair(Sel(2, 10, 10), Sel(3)));
    Add(list, Pair(Sel(1, 10, 10), Sel(3)));
    Add(list, Pair(Sel(2, 10.01, 10), Sel(3))); // the first one again, within tola
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.IsDupl());
    EXPECT_EQ(Pairs(list), (std::vector<std::pair<int64_t, int64_t>>{{1, 3}, {2, 3}}));

    TIntersectObj exact(0); // atol 0: only equal positions match
    Add(exact, Pair(Sel(2, 10, 10), Sel(3)));
    Add(exact, Pair(Sel(2, 10.000001, 10), Sel(3)));
    EXPECT_EQ(exact.Count(), 2);
}

TEST(PixHledLists, CompE1XAndE1Y) {
    TIntersectObj list(0);
    // The other fields are set to mislead. For X, both the objects (9 against 1) and the second
    // ends (100 against -100) would give the opposite sign; for Y, the first end's X would.
    const TIntersectRecX a = Pair(Sel(9, 1, 5), Sel(1, 100, 100));
    const TIntersectRecX b = Pair(Sel(1, 2, 4), Sel(9, -100, -100));
    EXPECT_EQ(list.CompE1X(&a, &b), -1);
    EXPECT_EQ(list.CompE1Y(&a, &b), 1);
    EXPECT_EQ(list.CompE1X(&a, &a), 0);
}

TEST(PixHledLists, ObjSelectMemCompXYAndFindIDO) {
    TObjSelectMem list;
    EXPECT_EQ(+list.wint.IdBod, -1);
    // a and b share X 5, so Y decides (9 before 10). c has the largest Y but X 4, so it still
    // precedes a: Y counts only when X is equal.
    const TObjSelect a = Sel(1, 5, 9), b = Sel(2, 5, 10), c = Sel(3, 4, 99);
    EXPECT_EQ(list.CompXY(&a, &b), -1);
    EXPECT_EQ(list.CompXY(&c, &a), -1);
    EXPECT_EQ(list.CompXY(&a, &a), 0);

    for (const TObjSelect& o : {a, b, c, Sel(2, 7, 7)})
        Add(list, o);
    ASSERT_TRUE(list.FindIDO(2));
    EXPECT_EQ(list.CurRec(), 1); // the first of the two records of object 2
    // A failed search leaves the list at its end, so CurRec does not name a match after a false
    // result.
    EXPECT_FALSE(list.FindIDO(42));
    EXPECT_TRUE(list.Eof());
}

TEST(PixHledLists, PrusRovOsXCompXSTable) {
    TPrusRovOsXObj list;
    const TObjSelect base = Sel(5, 0, 0, 3, 10.0f);
    struct Case {
        const char* what;
        TObjSelect other;
        int expected;
    };
    // The rows also fix the rank of the keys. S 9.5 wins although object 9 is above 5, and object
    // 6 wins although its part 0 is below 3. Part 0x10003 equals part 3 because its low 16 bits
    // are 3. The second row is used again by index after the loop, so keep its position.
    const Case cases[] = {
        {"same", base, 0},
        {"S lower wins over object", Sel(9, 0, 0, 3, 9.5f), -1},
        {"object higher", Sel(6, 0, 0, 0, 10.0f), 1},
        {"part lower", Sel(5, 0, 0, 2, 10.0f), -1},
        {"only the low 16 bits of the part", Sel(5, 0, 0, 0x10003, 10.0f), 0},
        {"position not read", Sel(5, 99, 99, 3, 10.0f), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.CompXS(&c.other, &base), c.expected) << c.what;
    EXPECT_EQ(list.CompIDO(&cases[1].other, &base), 1);
}

TEST(PixHledLists, PrusRovOsXIsSortedFromCreation) {
    // No comparer is set here: the list already has one when constructed, so records are ordered
    // and repeats refused from the first Add.
    TPrusRovOsXObj list;
    for (float s : {3.0f, -1.0f, 2.0f, 3.0f})
        Add(list, Sel(1, 0, 0, 0, s));
    ASSERT_EQ(list.Count(), 3); // the second (S 3, object 1, part 0) is refused
    EXPECT_EQ(SelS(At<TObjSelect>(list, 0)), -1.0f);
    EXPECT_EQ(SelS(At<TObjSelect>(list, 2)), 3.0f);
}

TEST(PixHledLists, PrvniKladnyTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<float> keys; // in table order
        int32_t expected;
    };
    // The result is the first index whose key is not below zero, so 0 itself qualifies: {-3, 0, 2}
    // gives 1. With only negative keys it falls back to the last index, and -1 is returned for an
    // empty list alone.
    const Case cases[] = {
        {{}, -1},        {{-3, -2, -1}, 2},                    // none: the last index
        {{-3, 0, 2}, 1}, {{1, 2}, 0},       {{-3, nan, 5}, 1}, // not a number counts as not negative
    };
    for (const Case& c : cases) {
        TPrusRovOsXObj list;
        // Without a comparer the keys stay in the order given. This is needed for the NaN row, as
        // NaN has no place in an order by S.
        list.SetComp(nullptr);
        int64_t ido = 1;
        for (float s : c.keys)
            Add(list, Sel(ido++, 0, 0, 0, s));
        EXPECT_EQ(list.PrvniKladny(), c.expected) << c.keys.size();
    }
}

TEST(PixHledLists, FindIDOMaxSTakesTheLaterOnATie) {
    // The table sorts to S 1, 4, 4, 9. Object 7 holds the first three places, so its last record,
    // S 4 with part 2, is the answer; the 9 belongs to object 8 and must not be taken.
    TPrusRovOsXObj list;
    Add(list, Sel(7, 0, 0, 1, 4.0f));
    Add(list, Sel(8, 0, 0, 0, 9.0f));
    Add(list, Sel(7, 0, 0, 2, 4.0f));
    Add(list, Sel(7, 0, 0, 0, 1.0f));
    ASSERT_TRUE(list.FindIDOMaxS(7));
    const auto cur = At<TObjSelect>(list, list.CurRec());
    EXPECT_EQ(+cur.Data.IDO4, 7);
    EXPECT_EQ(SelS(cur), 4.0f);
    EXPECT_EQ(SelPart(cur), 2); // sorted after part 1, so the later record
    EXPECT_FALSE(list.FindIDOMaxS(99));
}

TEST(PixHledLists, TestSpojErrDefaultsAndSwitches) {
    TTestSpojErr e;
    EXPECT_DOUBLE_EQ(e.FPar.MinLen, 0.14);
    EXPECT_DOUBLE_EQ(e.FPar.MaxLen, 200);
    EXPECT_DOUBLE_EQ(e.FPar.BlBoDist, 0.14);
    EXPECT_DOUBLE_EQ(e.FPar.BlBoD, 0.14);
    EXPECT_TRUE(e.FPar.JeDupl && e.FPar.JeMMin && e.FPar.JeMMax && e.FPar.JeVolKon && e.FPar.JePruse &&
                e.FPar.JeBlBo);
    // AErr is a plain pointer to one of the lists the object owns, and starts at the list of short
    // lengths.
    EXPECT_EQ(e.AErr, e.MMin.get());
    EXPECT_DOUBLE_EQ(e.Pruser->tola, 0);
    EXPECT_DOUBLE_EQ(e.PrusTx->tola, 0);

    struct Case {
        bool dupl, mmin, mmax, volKon, pruse, blBo;
        bool tree, nakresli, minMax;
    };
    // Each switch is turned on alone. Duplicates, free ends and crossings need both the tree and
    // the drawing pass, points near lines need drawing without the tree, and the two length limits
    // need neither.
    const Case cases[] = {
        {false, false, false, false, false, false, false, false, false},
        {true, false, false, false, false, false, true, true, false},
        {false, false, false, true, false, false, true, true, false},
        {false, false, false, false, true, false, true, true, false},
        {false, false, false, false, false, true, false, true, false},
        {false, true, false, false, false, false, false, false, true},
        {false, false, true, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        // One object serves every row, so all six switches are written each time; otherwise a
        // switch from the row before would stay on.
        e.SetJeDupl(c.dupl);
        e.FPar.JeMMin = c.mmin;
        e.FPar.JeMMax = c.mmax;
        e.SetJeVolKon(c.volKon);
        e.SetJePruse(c.pruse);
        e.SetJeBlBo(c.blBo);
        EXPECT_EQ(e.JeTree(), c.tree);
        EXPECT_EQ(e.JeNakresli(), c.nakresli);
        EXPECT_EQ(e.JeMinMax(), c.minMax);
    }
}

TEST(PixHledLists, SetFGdsBindsTheSourceRoundsAndClears) {
    struct Case {
        double blBoD;
        int32_t limInc;
    };
    // Lim_Inc is BlBoD in hundredths, rounded with halves going to the even number: 0.125 gives
    // 12.5 and then 12, 0.375 gives 37.5 and then 38. Both values are exact in binary, so they are
    // true ties.
    const Case cases[] = {{0.14, 14}, {0.125, 12}, {0.375, 38}, {0.5, 50}};
    for (const Case& c : cases) {
        TTestSpojErr e;
        // A record in VolKon and a moved AErr make the clearing and the reset visible. BlBoD must
        // be set before SetFGds, which derives Lim_Inc from it.
        Add(*e.VolKon, Sel(1));
        e.AErr = e.VolKon.get();
        e.FPar.BlBoD = c.blBoD;
        e.SetFGds(77);
        EXPECT_EQ(e.Lim_Inc, c.limInc) << c.blBoD;
        EXPECT_EQ(e.VolKon->Count(), 0);
        EXPECT_EQ(e.AErr, e.MMin.get());
        for (TObjSelectMem* l : {e.Dupl.get(), e.MMin.get(), e.MMax.get(), e.VolKon.get(), e.BlBo.get()})
            EXPECT_EQ(+l->wint.e1.Source, 77u);
        EXPECT_EQ(+e.Pruser->wint.e1.Source, 77u);
        EXPECT_EQ(+e.Pruser->wint.e2.Source, 77u);
        // The text crossings are the exception: their template record keeps source 0.
        EXPECT_EQ(+e.PrusTx->wint.e1.Source, 0u);
    }
}

TEST(PixHledLists, SeradErrOrdersEachList) {
    TTestSpojErr e;
    // Lengths: sorted by place, duplicates stay.
    for (const TObjSelect& o : {Sel(2, 5, 5), Sel(1, 5, 5), Sel(3, 1, 9), Sel(1, 5, 5)})
        Add(*e.MMin, o);
    // Free ends: two objects at one place both stay, one object twice at one place once.
    for (const TObjSelect& o : {Sel(4, 3, 3), Sel(9, 3, 3), Sel(4, 3, 3), Sel(1, 2, 8)})
        Add(*e.VolKon, o);
    // Points near lines: by place and parts, so another part at one place stays.
    for (const TObjSelect& o : {SelV(1, 1, 1, 2, 0), SelV(1, 1, 1, 1, 5), SelV(1, 1, 1, 1, 5)})
        Add(*e.BlBo, o);
    e.SeradErr();
    // Place (1, 9) comes first by X. The three records at (5, 5) then follow by object, with
    // object 1 still there twice.
    EXPECT_EQ(Objects(*e.MMin), (std::vector<int64_t>{3, 1, 1, 2}));
    EXPECT_EQ(Objects(*e.VolKon), (std::vector<int64_t>{1, 4, 9}));
    ASSERT_EQ(e.BlBo->Count(), 2);
    EXPECT_EQ(SelPart(At<TObjSelect>(*e.BlBo, 0)), 1);
    EXPECT_EQ(SelPart(At<TObjSelect>(*e.BlBo, 1)), 2);
}

TEST(PixHledLists, SeradPruseRTable) {
    using P = std::vector<std::pair<int64_t, int64_t>>;
    // A and B meet at (10, 10). Each record carries its own object's S, so the two ends of a
    // crossing differ in S although they share the place.
    const TObjSelect A = Sel(1, 10, 10, 0, 2.5f), B = Sel(2, 10, 10, 0, 7.0f), C = Sel(3, 20, 20, 0, 1.0f);
    const TObjSelect B2 = Sel(2, 20, 20, 0, 8.0f); // object B further along, where it meets C
    struct Case {
        const char* what;
        std::vector<TIntersectRecX> in;
        bool kriz;
        P expected;
    };
    // Without mirroring, a crossing is turned so that the lower object comes first, and the two
    // turned copies merge. A single record skips this and keeps (2, 1). With mirroring, each
    // crossing appears once under either object, even when there was one record to begin with.
    const Case cases[] = {
        {"(A, B) and (B, A) of one place", {Pair(A, B), Pair(B, A)}, false, {{1, 2}}},
        {"mirrored: once under each object", {Pair(A, B), Pair(B, A)}, true, {{1, 2}, {2, 1}}},
        {"two crossings, mirrored", {Pair(B2, C), Pair(A, B)}, true, {{1, 2}, {2, 1}, {2, 3}, {3, 2}}},
        {"one record stays as it is", {Pair(B, A)}, false, {{2, 1}}},
        {"one record mirrored", {Pair(B, A)}, true, {{1, 2}, {2, 1}}},
    };
    for (const Case& c : cases) {
        // The list itself admits both (A, B) and (B, A), as their first objects differ. Merging
        // them is left to SeradPruseR.
        TIntersectObj list(0);
        for (const TIntersectRecX& r : c.in)
            Add(list, r);
        TTestSpojErr::SeradPruseR(list, c.kriz);
        EXPECT_EQ(Pairs(list), c.expected) << c.what;
    }
}

TEST(PixHledLists, SeradErrNormalisesCrossingsWithoutMirroring) {
    TTestSpojErr e;
    Add(*e.Pruser, Pair(Sel(2, 4, 4), Sel(1, 4, 4), 12));
    Add(*e.Pruser, Pair(Sel(1, 4, 4), Sel(2, 4, 4), 12));
    Add(*e.PrusTx, Pair(Sel(5, 1, 1), Sel(3, 1, 1)));
    e.SeradErr();
    // (2, 1) and (1, 2) at one place become one crossing, and IdBod 12 survives the turning of the
    // ends.
    ASSERT_EQ(e.Pruser->Count(), 1);
    EXPECT_EQ(+At<TIntersectRecX>(*e.Pruser, 0).IdBod, 12);
    EXPECT_EQ(Pairs(*e.Pruser), (std::vector<std::pair<int64_t, int64_t>>{{1, 2}}));
    EXPECT_EQ(Pairs(*e.PrusTx), (std::vector<std::pair<int64_t, int64_t>>{{5, 3}})); // fewer than two
}

TEST(PixHledLists, SeradPruseRKeepsOneCrossingPerFirstEnd) {
    // B meets C and D at the same S of B: the first ends are equal, so one of the two stays.
    TIntersectObj list(0);
    // Both pairs enter the list because their second objects, 3 and 4, differ; the reduction to
    // one happens in the call below.
    Add(list, Pair(Sel(2, 5, 5, 0, 1.0f), Sel(3, 5, 5, 0, 4.0f)));
    Add(list, Pair(Sel(2, 5, 5, 0, 1.0f), Sel(4, 5, 5, 0, 6.0f)));
    TTestSpojErr::SeradPruseR(list, false);
    ASSERT_EQ(list.Count(), 1);
    // Only the first end is checked, since the rule does not say which partner remains.
    EXPECT_EQ(+At<TIntersectRecX>(list, 0).e1.Data.IDO4, 2);
}
