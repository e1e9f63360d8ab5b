/*
 * Pins down the sort order of the record comparators for point numbers, parcel numbers, centroids,
 * drawing features, database links and insertions. The tests build small records with the helpers
 * below and pass pairs of them to ExpectOrder, which calls the comparator through a member pointer
 * in both directions. Pairs are mostly chosen so that a lower-ranking field points the other way,
 * which makes the result show the field that decided. The last test covers the life of the shared
 * comparator and catalog instances between start-up and shutdown.
 */
#include "foundation/DSysUtil_Compare.h"

#include "foundation/DCisBod.h"
#include "foundation/DSort.h"
#include "foundation/DSysUtil_Catalog.h"
#include "foundation/DSysUtil_CompareRecs.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Select.h"
#include "foundation/DSysUtil_Startup.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvo;

namespace {

using TMethod = CompareType (TCompareObject::*)(const void*, const void*) const;

// Checks a comparator both ways round.
template <class R>
void ExpectOrder(TMethod method, const R& a, const R& b, CompareType result, const char* what) {
    // The comparators take untyped pointers, so the compiler can't check that R is the record type
    // the method reads; the caller has to pair them correctly. Results are compared exactly, as
    // -1, 0 or 1, and not just by sign. A comparator that gives the same non-zero answer both ways
    // round would fail here.
    const TCompareObject o;
    EXPECT_EQ((o.*method)(&a, &b), result) << what;
    EXPECT_EQ((o.*method)(&b, &a), -result) << what << " (reversed)";
}

TCisloBoduK RecK(int32_t kat, uint16_t ku, uint16_t na, uint16_t bo) {
    return MakeCisloBoduM2(kat, ku, na, bo, 0);
}

// The argument order is that of the tests, not of MakeNParCis: the parcel number comes right after
// the territory, so that RecParcel(600016, 5) is enough for a plain parcel.
TNParCisRec RecParcel(int32_t ku, int32_t pc, int32_t pod = 0, uint8_t zdp = 0, int32_t kuP = 0) {
    return MakeNParCis(0, ku, zdp, kuP, 0, pod, pc, 2);
}

// Both indexes get the same value in each record, so a difference can come only from the
// identifier in ccN.
TCentrIndex2 Centr(const TNParCisRec& n) {
    TCentrIndex2 c;
    c.ind = c.indA = -1;
    c.ccN = n;
    return c;
}

// Unlike in RecParcel, zdp stands before pc: Vfk(1, 4, 9) is parcel 9 in territory 1 with ZDP 4.
// Mixing up the two orders still compiles.
TParCisVFKA Vfk(int32_t ku, uint8_t zdp, int32_t pc, uint16_t pod = 0, uint8_t dil = 0, int32_t kuP = 0) {
    TParCisVFKA v;
    v.Cflag4 = cf_Default;
    v.KU = ku;
    v.ZDP = zdp;
    v.SK12 = 2;
    v.PC = pc;
    v.POD = pod;
    v.DIL = dil;
    v.KU_P = kuP;
    return v;
}

} // namespace

TEST(CompareRecords, PointNumbers) {
    struct Case {
        TMethod method;
        TCisloBoduK a, b;
        CompareType result;
        const char* what;
    };
    // CompCisloBoduK looks at Kat only if both values are above 600008. With Kat -1 and 700000 it
    // is skipped, and bo 5 against 4 gives 1, where Kat would have given -1. CompCisloBoduMD has
    // no such condition: Kat -1 sorts before 5 although its bo is 9 against 1. Both reduce ku
    // modulo 10000, so 10001 equals 1 and 20003 equals 3.
    const Case cases[] = {
        {&TCompareObject::CompCisloBoduK, RecK(600010, 1, 2, 3), RecK(600009, 1, 2, 4), 1,
         "both above 600008: Kat"},
        {&TCompareObject::CompCisloBoduK, RecK(600008, 1, 2, 3), RecK(600009, 1, 2, 4), -1,
         "one at 600008: no Kat"},
        {&TCompareObject::CompCisloBoduK, RecK(-1, 1, 2, 5), RecK(700000, 1, 2, 4), 1, "none: no Kat"},
        {&TCompareObject::CompCisloBoduK, RecK(-1, 10001, 5, 5), RecK(-1, 1, 5, 5), 0, "ku modulo 10000"},
        {&TCompareObject::CompCisloBoduK, RecK(600010, 2, 1, 9), RecK(600010, 1, 9, 9), 1, "ku before na"},
        {&TCompareObject::CompCisloBoduK, RecK(-1, 1, 0xFFFF, 0), RecK(-1, 1, 1, 0), 1, "na unsigned"},
        {&TCompareObject::CompCisloBoduK, RecK(-1, 1, 1, 0xFFFF), RecK(-1, 1, 1, 1), 1, "bo unsigned"},
        {&TCompareObject::CompCisloBoduMD, RecK(600008, 1, 2, 9), RecK(600009, 1, 2, 1), -1, "Kat always"},
        {&TCompareObject::CompCisloBoduMD, RecK(-1, 1, 2, 9), RecK(5, 1, 2, 1), -1, "Kat signed"},
        {&TCompareObject::CompCisloBoduMD, RecK(7, 20003, 2, 1), RecK(7, 3, 2, 1), 0, "ku modulo 10000"},
    };
    for (const auto& c : cases)
        ExpectOrder(c.method, c.a, c.b, c.result, c.what);

    struct MCase {
        TCisloBoduM a, b;
        CompareType result;
        const char* what;
    };
    // The order is Kat, Zpmz, vcb. Zpmz 12346 with vcb 1 follows 12345 with vcb 67, and Kup 9
    // against 0 makes no difference.
    const MCase mcases[] = {
        {MakeCisloBoduM(600016, 9, 12345, 67), MakeCisloBoduM(600016, 0, 12345, 67), 0, "Kup takes no part"},
        {MakeCisloBoduM(600016, 0, 12346, 1), MakeCisloBoduM(600016, 0, 12345, 67), 1, "Zpmz before vcb"},
        {MakeCisloBoduM(600015, 0, 99999, 1), MakeCisloBoduM(600016, 0, 1, 1), -1, "Kat first"},
        {MakeCisloBoduM(9, 9, 1, 2), MakeCisloBoduM(9, 9, 1, 1), 1, "vcb"},
    };
    for (const auto& c : mcases)
        ExpectOrder(&TCompareObject::CompCisloBoduM, c.a, c.b, c.result, c.what);
}

TEST(CompareRecords, MixedTerritoryKindsSortReproducibly) {
    // Territories above 600008 compare by Kat only among themselves, so this table has no consistent
    // order; QuickSortRec still gives this one, every time.
    const std::vector<TCisloBoduK> input = {RecK(600010, 1, 0, 5), RecK(-1, 1, 0, 3), RecK(600009, 1, 0, 4),
                                            RecK(600010, 1, 0, 1)};
    const TCompareObject o;
    for (int run = 0; run < 2; ++run) {
        // The sort works in place, so each run needs a fresh copy of the unsorted input.
        auto t = input;
        // The cycle, written as Kat/bo: 600010/1 is before -1/3 by bo, -1/3 is before 600009/4 by
        // bo, yet 600009/4 is before 600010/1 by Kat. Passing such a comparator to std::sort would
        // be undefined behaviour. The expected order depends on which pairs QuickSortRec compares,
        // so a change to its choice of pivot or its loops can change it.
        QuickSortRec(t.data(), sizeof(TCisloBoduK), 4, BindComp(o, &TCompareObject::CompCisloBoduK));
        EXPECT_EQ(t, (std::vector<TCisloBoduK>{RecK(600010, 1, 0, 1), RecK(-1, 1, 0, 3),
                                               RecK(600009, 1, 0, 4), RecK(600010, 1, 0, 5)}));
    }
}

TEST(CompareRecords, PackedParcelNumbers) {
    // Text forms carry a territory too. 999999 is higher than the territories of the numeric
    // records, so a text that still sorts first can't owe its place to the territory.
    const TNParCisRec text = TextToNParCis("12a", 999999);
    const TNParCisRec textB = TextToNParCis("12b", 999999);
    const TNParCisRec textLowKu = TextToNParCis("zz", 5);
    struct Case {
        TMethod method;
        TNParCisRec a, b;
        CompareType result;
        const char* what;
    };
    // CompNParCisEx puts text forms before numbers and orders two texts by territory, then by
    // text: "zz" in territory 5 comes before "12a" in 999999. Two numeric records go by territory,
    // number and KuPuv, as in CompNParCis.
    const Case cases[] = {
        {&TCompareObject::CompNParCisEx, text, RecParcel(1, 5), -1, "text first, whatever the territory"},
        {&TCompareObject::CompNParCisEx, textLowKu, text, -1, "two texts: territory first"},
        {&TCompareObject::CompNParCisEx, text, textB, -1, "then the text"},
        {&TCompareObject::CompNParCisEx, text, TextToNParCis("12a", 999999), 0, "equal texts"},
        {&TCompareObject::CompNParCisEx, RecParcel(600016, 5), RecParcel(600017, 1), -1, "territory first"},
        {&TCompareObject::CompNParCisEx, RecParcel(600016, 5, 1), RecParcel(600016, 5), 1, "then the number"},
        {&TCompareObject::CompNParCisEx, RecParcel(600016, 5, 0, 4, 7), RecParcel(600016, 5, 0, 4, 3), 1,
         "then KuPuv"},
        {&TCompareObject::CompNParCis, RecParcel(600016, 5), RecParcel(600017, 1), -1, "territory first"},
        {&TCompareObject::CompNParCis, RecParcel(600016, 5, 0, 4, 7), RecParcel(600016, 5, 0, 4, 3), 1,
         "then KuPuv"},
        {&TCompareObject::CompNParCis, RecParcel(600016, 7), RecParcel(600016, 7), 0, "equal"},
    };
    for (const auto& c : cases)
        ExpectOrder(c.method, c.a, c.b, c.result, c.what);

    // A selection compares by the parcel identifier in its identification.
    TObjSelect s1, s2;
    // Set on s1 alone and left in place, so that the equal result further down shows that Source
    // is not compared.
    s1.Source = 7;
    s1.Data.SetCcN(RecParcel(600016, 5));
    s2.Data.SetCcN(RecParcel(600017, 1));
    ExpectOrder(&TCompareObject::CompSelNParCis, s1, s2, -1, "selection: territory first");
    s2.Data.SetCcN(RecParcel(600016, 5));
    ExpectOrder(&TCompareObject::CompSelNParCis, s1, s2, 0, "selection: the source does not count");

    // The number half of the key compares unsigned; text forms compare as the numbers their bytes make.
    TNParCisRec high = RecParcel(600016, 1);
    // Read as unsigned, -5 is a huge number and sorts after parcel 200000 of the same territory; a
    // signed comparison would put it first.
    high.ParPodDil = -5;
    ExpectOrder(&TCompareObject::CompNParCis, high, RecParcel(600016, 200000), 1, "ParPodDil unsigned");
    const TCompareObject o;
    const TNParCisRec num = RecParcel(1, 5);
    // The expected sign is worked out from Par64, because CompNParCis has no rule for text forms
    // and the result depends on how the text fills the bytes.
    EXPECT_EQ(o.CompNParCis(&text, &num), text.Par64() < num.Par64() ? -1 : 1);
}

TEST(CompareRecords, Centroids) {
    // Differs from the plain record for parcel 5 in this flag alone, so the flag has to settle the
    // order once all else is equal.
    TCentrIndex2 flagged = Centr(RecParcel(600016, 5));
    flagged.ccN.Cflag4 |= cf_TieBreak;
    struct Case {
        TMethod method;
        TCentrIndex2 a, b;
        CompareType result;
        const char* what;
    };
    // Texts are told apart by case here: "b" follows "B", while the Czech collator treats the two
    // as equal. Parcel 5 without a subdivision follows parcel 4 with subdivision 3, so the parcel
    // number outweighs the subdivision within ParPodDil.
    const Case cases[] = {
        {&TCompareObject::CompCentrIndex2_PCEx, Centr(TextToNParCis("A", 999999)), Centr(RecParcel(1, 1)), -1,
         "text first"},
        {&TCompareObject::CompCentrIndex2_PCEx, Centr(TextToNParCis("B", 7)), Centr(TextToNParCis("A", 8)),
         -1, "texts by territory"},
        {&TCompareObject::CompCentrIndex2_PCEx, Centr(TextToNParCis("b", 7)), Centr(TextToNParCis("B", 7)), 1,
         "then by the text, case-sensitive"},
        {&TCompareObject::CompCentrIndex2_PCEx, Centr(RecParcel(600016, 5)), Centr(RecParcel(600016, 4, 3)),
         1, "ParPodDil"},
        {&TCompareObject::CompCentrIndex2_PCEx, Centr(RecParcel(600016, 5, 0, 4, 1)),
         Centr(RecParcel(600016, 5, 0, 4, 2)), -1, "KuPuv"},
        {&TCompareObject::CompCentrIndex2_PCEx, Centr(RecParcel(600016, 5)), flagged, -1,
         "flag 0x4000 clear first"},
        {&TCompareObject::CompCentrIndex2_PC, Centr(RecParcel(600016, 5)), flagged, -1,
         "flag 0x4000 clear first"},
        {&TCompareObject::CompCentrIndex2_PC, Centr(RecParcel(600015, 9)), Centr(RecParcel(600016, 1)), -1,
         "KuZdpSk"},
    };
    for (const auto& c : cases)
        ExpectOrder(c.method, c.a, c.b, c.result, c.what);

    // Without the text-form rule a text form is ordered by its bytes as numbers.
    const TCentrIndex2 t = Centr(TextToNParCis("A", 999999)), n = Centr(RecParcel(1, 1));
    const TCompareObject o;
    EXPECT_EQ(o.CompCentrIndex2_PC(&t, &n), t.ccN.KuZdpSk < n.ccN.KuZdpSk ? -1 : 1);

    TCentrCisloX x1, x2;
    // From here each step changes one higher-ranking field against the result so far, and the sign
    // flips each time: PPo 6 over 5 gives -1, PCi 8 under 9 gives 1, PCi_ 1 over 0 gives -1, PSkN
    // 1 under 2 gives 1. The changes add up, so the steps can't be reordered.
    x1.PSkN = 2, x1.PCi_ = 0, x1.PCi = 9, x1.PPo = 5;
    x2 = x1;
    ExpectOrder(&TCompareObject::CompPacis1, x1, x2, 0, "equal");
    x2.PPo = 6;
    ExpectOrder(&TCompareObject::CompPacis1, x1, x2, -1, "PPo");
    x2.PCi = 8;
    ExpectOrder(&TCompareObject::CompPacis1, x1, x2, 1, "PCi before PPo");
    x2.PCi_ = 1;
    ExpectOrder(&TCompareObject::CompPacis1, x1, x2, -1, "PCi_ before PCi");
    x2.PSkN = 1;
    ExpectOrder(&TCompareObject::CompPacis1, x1, x2, 1, "PSkN first");
}

TEST(CompareRecords, UnpackedParcelNumbers) {
    const TParCisVFKA text = NParCisToVfkA(TextToNParCis("7x", 600016));
    struct Case {
        TMethod method;
        TParCisVFKA a, b;
        CompareType result;
        const char* what;
    };
    // The three comparators differ in the place of ZDP. For parcel 9 with ZDP 0 against parcel 1
    // with ZDP 4, CompNParCisVfk gives -1 by ZDP, while CompNParCisVfk_PC0 ignores ZDP and gives 1
    // by PC. CompNParCisVfk_PC keeps the order of the latter and uses ZDP, then KU_P, only to
    // break ties: records that are equal for _PC0 come out as -1 through ZDP 0 against 4, although
    // KU_P is 3 against 2.
    const Case cases[] = {
        {&TCompareObject::CompNParCisVfk, text, Vfk(1, 0, 1), -1, "text first"},
        {&TCompareObject::CompNParCisVfk, Vfk(1, 0, 9), Vfk(1, 4, 1), -1, "ZDP before PC"},
        {&TCompareObject::CompNParCisVfk, Vfk(1, 0, 9, 1), Vfk(1, 0, 9, 0, 5), 1, "POD before DIL"},
        {&TCompareObject::CompNParCisVfk, Vfk(1, 0, 9, 0, 0, 3), Vfk(1, 0, 9, 0, 0, 2), 1, "KU_P last"},
        {&TCompareObject::CompNParCisVfk_PC0, Vfk(1, 0, 9), Vfk(1, 4, 1), 1, "no ZDP"},
        {&TCompareObject::CompNParCisVfk_PC0, Vfk(1, 0, 9, 0, 0, 3), Vfk(1, 4, 9, 0, 0, 2), 0,
         "KU, PC, POD, DIL only"},
        {&TCompareObject::CompNParCisVfk_PC0, text, Vfk(1, 0, 1), -1, "text first"},
        {&TCompareObject::CompNParCisVfk_PC, Vfk(1, 0, 9, 0, 0, 3), Vfk(1, 4, 9, 0, 0, 2), -1, "then ZDP"},
        {&TCompareObject::CompNParCisVfk_PC, Vfk(1, 4, 9, 0, 0, 3), Vfk(1, 4, 9, 0, 0, 2), 1, "then KU_P"},
        {&TCompareObject::CompNParCisVfk_PC, Vfk(2, 0, 1), Vfk(1, 0, 9), 1, "KU first"},
    };
    for (const auto& c : cases)
        ExpectOrder(c.method, c.a, c.b, c.result, c.what);

    TCentrIndexVfk a, b;
    // These two records are equal for CompNParCisVfk_PC0, so a result of -1 shows that the
    // tie-breakers are applied.
    a.ccN = Vfk(1, 0, 9, 0, 0, 3);
    b.ccN = Vfk(1, 4, 9, 0, 0, 2);
    ExpectOrder(&TCompareObject::CentrIndexVfk_PC, a, b, -1, "CompNParCisVfk_PC of ccN");
}

TEST(CompareRecords, FeatureRowsLinksAndInsertions) {
    TDgnFeatureRec d1, d2;
    // The kind selects what is compared last: cells for 0, fonts for 1, nothing after the style
    // for 2. The records keep their differing cells and fonts while the kind changes, so each
    // result shows what that kind leaves out.
    d1.Typ = d2.Typ = 0;
    d1.Cell.Assign("ABC");
    d2.Cell.Assign("ABD");
    d1.Name.Assign("zzz"); // the name takes no part
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, -1, "cells");
    d2.Cell.Assign("ABC");
    d2.font = 9;
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, 0, "the font counts only for texts");
    d1.Typ = d2.Typ = 1;
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, -1, "fonts of texts");
    d1.Typ = d2.Typ = 2;
    d2.Cell.Assign("X");
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, 0, "lines: nothing after the style");
    // Climbs from the lowest rank to the highest: each line favours the other record in the next
    // higher field, and the sign alternates. The full order is Typ, LVL, COL, SIL, STY, then the
    // part that depends on the kind.
    d1.STY = -1;
    d2.STY = 1;
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, -1, "style signed");
    d1.SIL = 5;
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, 1, "weight before style");
    d2.COL = 7;
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, -1, "colour before weight");
    d1.LVL = 3;
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, 1, "level before colour");
    d2.Typ = 3;
    ExpectOrder(&TCompareObject::CompDgnFeat, d1, d2, -1, "kind first");

    TDxfFeatureRec x1, x2;
    x1.Znb.Assign("BLOK");
    x2.Znb.Assign("BLOKA");
    ExpectOrder(&TCompareObject::CompDxfFeat, x1, x2, -1, "block names");
    // The block names still differ, BLOK before BLOKA, yet the result turns to 1: for this kind
    // the font decides.
    x1.TypX = x2.TypX = 1;
    x1.font = 2;
    ExpectOrder(&TCompareObject::CompDxfFeat, x1, x2, 1, "fonts of texts");
    x1.TypX = x2.TypX = 5;
    ExpectOrder(&TCompareObject::CompDxfFeat, x1, x2, 0, "linear: nothing after the line type");
    // From here x1 gets the larger value in a lower-ranking field and x2 in the next higher one,
    // so -1 is right only if the higher field is looked at first. The values are reset in between,
    // since leftovers of a higher rank would hide the next pair.
    x1.SIL = 1;
    x2.Col = 1;
    ExpectOrder(&TCompareObject::CompDxfFeat, x1, x2, -1, "colour before weight");
    x1.Col = x2.Col = 0;
    x1.SIL = 0;
    x2.SIL = 1;
    x1.STY = 9;
    ExpectOrder(&TCompareObject::CompDxfFeat, x1, x2, -1, "weight before line type");
    x2.LVL = 1;
    x1.Col = 5;
    ExpectOrder(&TCompareObject::CompDxfFeat, x1, x2, -1, "level before colour");

    TDgnDbLnk0 l1, l2;
    l1.DbID = l2.DbID = 6513;
    l1.SecID = 9;
    l1.EID = 1;
    l2.EID = 2;
    ExpectOrder(&TCompareObject::CmpDbLnk0, l1, l2, -1, "EID; SecID takes no part");
    // Taken as a signed 16-bit number, 65299 would be -237, below 6513, and the result would be 1.
    l2.DbID = 65299;
    ExpectOrder(&TCompareObject::CmpDbLnk0, l1, l2, -1, "DbID first, unsigned");

    // Initialised by position, with iZa first and the stationing second, so a change to the member
    // order of TPoradiVlozeni has to be followed here.
    TPoradiVlozeni p1{3, 10.5, 1.0, 0}, p2{3, 2.0, -1.0, 1};
    ExpectOrder(&TCompareObject::CompPoradiVlozeni, p1, p2, 1, "stationing");
    p2.iZa = 4;
    ExpectOrder(&TCompareObject::CompPoradiVlozeni, p1, p2, -1, "segment first");
}

TEST(CompareRecords, StartUpMakesAndFreesTheInstances) {
    // Cleared first, so that an instance left behind by another test can't satisfy the checks
    // after Startup.
    FreeCompareObj();
    FreeCatalogHash();
    TLibraryStartup s({"tarvo", 96, nullptr});
    // Both steps have to be bound before Startup runs, and Shutdown must leave both pointers null
    // again.
    BindCompareObjStep(s);
    BindCatalogHashStep(s);
    s.Startup();
    EXPECT_NE(CompareCtx().CompareObj, nullptr);
    ASSERT_NE(CatalogCtx().CatalogHash, nullptr);
    EXPECT_EQ(CatalogCtx().CatalogHash->ValueOf("PARCIS"), 42);
    s.Shutdown();
    EXPECT_EQ(CompareCtx().CompareObj, nullptr);
    EXPECT_EQ(CatalogCtx().CatalogHash, nullptr);
}
