/*
 * Checks the forms in which a parcel number is stored and shown: the packed 16-byte record, the
 * unpacked record, the compact label record and the centroid that wraps a packed one. A record
 * holds either numbers or a short text in the same bytes, chosen by cf_Text in its flags, and a
 * record filled with -1 is unset. The tests convert between the forms, derive type codes from
 * evidence, numbering and former territory, and compare the strings built from them. The last
 * tests cover quality codes, which pack two signed parts into one word. The only shared state is
 * the prefix switch in ParcelsCtx().
 */
#include "foundation/DSysUtil_Parcels.h"

#include "foundation/tests/RecordBytes.h"

#include <gtest/gtest.h>

using namespace tarvo;
using tarvo::test::BytesOf;
using tarvo::test::TBytes;

namespace {

// A land parcel of the cadastre in territory 600016.
TNParCisRec Parcel(int32_t PC, int32_t POD = 0, uint8_t DIL = 0, uint8_t ZDP = zdp_KN, uint8_t SK12 = 2,
                   int32_t KU_P = 0, int32_t flags = 0) {
    // MakeNParCis takes DIL before POD and PC, the reverse of this helper's order, so the
    // arguments must not be passed straight through.
    return MakeNParCis(flags, 600016, ZDP, KU_P, DIL, POD, PC, SK12);
}

// With -1 in the flags every bit is set, cf_Text included, so code must test for the unset record
// before it trusts single flags.
TNParCisRec Unset() {
    TNParCisRec r;
    r.Cflag4 = r.ParPodDil = r.KuZdpSk = r.KuPuv = -1;
    return r;
}

// Splits PC in base 65535, not 65536: 70000 becomes 1 and 4465. PPo holds POD * 10 + DIL, so 52
// means POD 5 and DIL 2.
TCentrCisloX Compact(uint8_t PSkN, int32_t PC, uint16_t PPo, uint16_t flags = cf_Default) {
    TCentrCisloX x;
    x.CflagX = flags;
    x.PSkN = PSkN;
    x.PCi_ = static_cast<uint8_t>(PC / 65535);
    x.PCi = static_cast<uint16_t>(PC % 65535);
    x.PPo = PPo;
    return x;
}

// Turns the prefix off for one scope, also when a failed assertion leaves it early. The destructor
// sets false and not the former value, so guards must not be nested.
class ParcNoStPrefixGuard {
public:
    ParcNoStPrefixGuard() { ParcelsCtx().ParcNoStPrefix = true; }
    ~ParcNoStPrefixGuard() { ParcelsCtx().ParcNoStPrefix = false; }
};

} // namespace

// The numbers are packed in decimal: 1234 * 10000 + 5 * 10 + 2 = 12340052 and 600016 * 100 + 0 *
// 10 + 2 = 60001602. In the text form a length byte, five characters and the territory lie over
// the same bytes, so the territory starts in the upper half of KuZdpSk and ends in the lower half
// of KuPuv.
TEST(Parcels, PackedRecordBytes) {
    EXPECT_EQ(BytesOf(Parcel(1234, 5, 2)),
              TBytes().I32(cf_Default | cf_Pod | cf_Dil).I32(12340052).I32(60001602).I32(0).Bytes());

    const TNParCisRec t = TextToNParCis("12a", 600016);
    EXPECT_EQ(BytesOf(t), TBytes().I32(cf_Text).Short("12a", 5).I32(600016).U16(0).Bytes());
    EXPECT_EQ(t.ADil().Str(), "12a");
    EXPECT_EQ(t.KuGP(), 600016);
    EXPECT_EQ(TextToNParCis("1234567", 5).ADil().Str(), "12345");
    // The record keeps the text in the program's 8-bit code page; the text forms give it back as UTF-8.
    const TNParCisRec cz = TextToNParCis("1ač45x", 5);
    // The literal is split because a hex escape takes as many hex digits as follow, so 45 would be
    // read as part of it. The five-character limit counts bytes of the 8-bit code page, where the
    // accented letter is one byte.
    EXPECT_EQ(cz.ADil().Str(), "1a\xE8"
                               "45");
    EXPECT_EQ(NParCisToStr(cz), "1ač45");
    EXPECT_EQ(ParCisToStr(cz), " 5    1ač45");

    const TNParCisRec p = Parcel(1234, 5, 2);
    // The territory word is the high half, so ordering by this value sorts by territory, evidence
    // and numbering before the parcel number.
    EXPECT_EQ(p.Par64(), int64_t{60001602} << 32 | 12340052);
    // The unary plus hands over a plain copy of the field. EXPECT_EQ takes references, and a field
    // of a packed record need not be aligned for its type.
    EXPECT_EQ(p.KuPu(), +p.KuPuv);

    const auto v = TBytes().I32(cf_Text).Short("7b", 5).I32(-5).U16(0).U8(0).I32(0).As<TParCisVFKA>();
    EXPECT_EQ(v.ADil().Str(), "7b");
    EXPECT_EQ(v.KuGP(), -5);

    const auto x = TBytes().U16(cf_Text).Short("9c", 5).As<TCentrCisloX>();
    EXPECT_EQ(x.ACis().Str(), "9c");

    TPloPomNRec pp;
    pp.ccN = TBytes().Short("abc", 15).As<TNParCisRec>();
    EXPECT_EQ(pp.txt().Str(), "abc");
    // The same bytes read as a number: length 3 is the lowest byte, followed by a, b and c as
    // 0x61, 0x62 and 0x63.
    EXPECT_EQ(pp.Prev(), 0x63626103);
}

TEST(Parcels, ConstructorsFillTheFlags) {
    struct Case {
        int32_t flags, POD;
        uint8_t DIL;
        int32_t out;
    };
    // cf_Default is added only when the given flags are 0. The part bits are added for nonzero
    // parts but not removed: cf_Pod passed in with POD 0 stays set.
    const Case cases[] = {
        {0, 0, 0, cf_Default},          {0, 5, 0, cf_Default | cf_Pod},
        {0, 0, 3, cf_Default | cf_Dil}, {cf_Plus, 5, 3, cf_Plus | cf_Pod | cf_Dil},
        {cf_Pod, 0, 0, cf_Pod},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(+MakeNParCis(c.flags, 1, 0, 0, c.DIL, c.POD, 10, 2).Cflag4, c.out) << c.flags;
        EXPECT_EQ(+MakeParCisVfkA(c.flags, 1, 0, 0, c.DIL, c.POD, 10, 2).Cflag4, c.out) << c.flags;
    }
    const TNParCisRec r = MakeNParCisT(0, 600016, 10, 700001, 3, 5, 1234);
    // Type code 10 is turned into evidence 6 and numbering 1, which gives the final digits 61.
    EXPECT_EQ(+r.KuZdpSk, 60001661);
    EXPECT_EQ(+r.ParPodDil, 12340053);
    EXPECT_EQ(+r.KuPuv, 700001);

    const TNParCisRec ku = MakeNParCisKu(0, 600016, 4, 700001, 1);
    EXPECT_EQ(ku, (TNParCisRec{0, 0, 60001641, 700001}));

    EXPECT_EQ(ParcPartsToNParCis(TParcIdentRecN{600016, 5, 1234, 7, 0}),
              MakeNParCis(0, 600016, 4, 0, 0, 7, 1234, 2));

    const TParCisVFKA v = MakeParCisVfkAT(0, 600016, 7, 0, 3, 5, 1234);
    EXPECT_EQ(v.P_C(), (TParCisVfk0{600016, 6, 2, 1234, 5, 3, 0}));

    int32_t pc, pod, dil;
    // 214747 is the largest PC for which every POD up to 999 and DIL up to 9 fits a signed 32-bit
    // value: the joined number is 2147479999, and one PC more would give 2147489999.
    SplitParNum(JoinParNum(214747, 999, 9), pc, pod, dil);
    EXPECT_EQ(pc, 214747);
    EXPECT_EQ(pod, 999);
    EXPECT_EQ(dil, 9);
}

TEST(Parcels, CentroidConstructors) {
    // The order here is numbering and then evidence, the opposite of MakeNParCis. With evidence 0
    // the former territory 700001 is dropped; with evidence 4 below it is kept, but only if
    // positive.
    const TCentrIndex2 kn = MakeCentrIndex2(600016, 2, 0, 700001, 0, 0, 1234);
    EXPECT_EQ(+kn.ccN.KuPuv, 0) << "the cadastre keeps no former territory";
    EXPECT_EQ(+kn.ccN.Cflag4, 0) << "centroid flags start at 0";
    // The parcel record is the last 16 bytes. Its flag word is 0, since this constructor sets only
    // the part bits and no cf_Default.
    EXPECT_EQ(
        BytesOf(kn),
        TBytes().I32(-1).I32(-1).I32(0).I32(0).I32(0).I32(0).I32(12340000).I32(60001602).I32(0).Bytes());
    EXPECT_EQ(MakeCentrIndex2(600016, 2, 4, 700001, 0, 0, 1234).ccN.KuPuv, 700001);
    EXPECT_EQ(MakeCentrIndex2(600016, 2, 4, -5, 0, 0, 1234).ccN.KuPuv, 0);
    EXPECT_EQ(MakeCentrIndex2(600016, 2, 4, 0, 3, 5, 1234).ccN.Cflag4, cf_Pod | cf_Dil);

    const TParCisVFKA v = MakeParCisVfkA(0, 600016, 0, 0, 0, 5, 1234, 2);
    const TCentrIndex2 c = VfkAToCentrIndex(v);
    EXPECT_EQ(+c.ind, -1);
    EXPECT_EQ(c.ccN, VfkAToNParCis(v));

    TCentrIndex2 fromX;
    EXPECT_EQ(ParcRecToCentrIndex(Compact(2, 1234, 52), 600016, 0, fromX), 5);
    EXPECT_EQ(+fromX.indA, -1);
    EXPECT_EQ(+fromX.ccN.ParPodDil, 12340052);
}

TEST(Parcels, TypeCodes) {
    struct Case {
        uint8_t ZDP, SK12;
        int32_t KU_P;
        bool F;
        uint8_t typ;
    };
    // Evidence 3, 4 and 6 get another code when a former territory is given, and any nonzero value
    // counts, even -1. The last argument matters for evidence 6: false gives it the codes 8 and 9
    // of evidence 4 where true gives 10 and 11. Evidence 7 has no rule and falls back to the
    // numbering.
    const Case cases[] = {
        {0, 1, 0, false, 1},  {0, 2, 0, false, 2}, {0, 2, 5, false, 2}, {3, 2, 0, false, 3},
        {3, 2, 5, false, 12}, {4, 1, 0, false, 4}, {4, 2, 0, false, 5}, {4, 1, 5, false, 8},
        {4, 2, -1, false, 9}, {6, 1, 0, true, 6},  {6, 2, 0, true, 7},  {6, 1, 5, true, 10},
        {6, 2, 5, true, 11},  {6, 1, 5, false, 8}, {6, 2, 5, false, 9}, {9, 6, 0, false, 15},
        {9, 6, 5, true, 15},  {7, 2, 5, false, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParcTypeCode(c.ZDP, c.SK12, c.KU_P, c.F), c.typ)
            << int(c.ZDP) << " " << int(c.SK12) << " " << c.KU_P;

    struct Back {
        int32_t typ;
        uint8_t ZDP, SK12;
    };
    // The way back loses the former territory, as 3 and 12 both give evidence 3 and numbering 2.
    // Codes without a meaning here, such as 0, 13 or 16, leave the outputs as they were, which the
    // 77 put in beforehand shows.
    const Back back[] = {{1, 0, 1},  {2, 0, 2},   {3, 3, 2},    {12, 3, 2},   {4, 4, 1},    {8, 4, 1},
                         {5, 4, 2},  {9, 4, 2},   {6, 6, 1},    {10, 6, 1},   {7, 6, 2},    {11, 6, 2},
                         {15, 9, 6}, {0, 77, 77}, {13, 77, 77}, {14, 77, 77}, {16, 77, 77}, {-1, 77, 77}};
    for (const auto& c : back) {
        uint8_t zdp = 77, sk = 77;
        ParcTypeToZdpSk(c.typ, zdp, sk);
        EXPECT_EQ(zdp, c.ZDP) << c.typ;
        EXPECT_EQ(sk, c.SK12) << c.typ;
        int32_t zdpI = 77, skI = 77;
        ParcTypeToZdpSkI(c.typ, zdpI, skI);
        EXPECT_EQ(zdpI, c.ZDP) << c.typ;
        EXPECT_EQ(skI, c.SK12) << c.typ;
    }

    EXPECT_EQ(NParCisTypeCode(Parcel(1, 0, 0, zdp_GP, 1, 5), true), 10);
    EXPECT_EQ(NParCisTypeCode(Parcel(1, 0, 0, zdp_GP, 1, 5), false), 8);
    EXPECT_EQ(NParCisTypeCode(TextToNParCis("1a", 5), true), 0);
    TCentrIndex2 c;
    c.ccN = Parcel(1, 0, 0, zdp_GP, 2, 5);
    EXPECT_EQ(CentrTypeCode(c), 11);

    // These are the codes that stand for numbering 1, the ones that get a building prefix in the
    // string forms.
    for (int t = 0; t <= 15; ++t)
        EXPECT_EQ(IsStParcType(t), t == 1 || t == 4 || t == 6 || t == 8 || t == 10) << t;
}

TEST(Parcels, GroupsOfCadastralRows) {
    struct Case {
        int32_t SK12, ZDP;
        bool KuP;
        int32_t group;
    };
    // Not the same rule as ParcTypeCode: evidence 9 gives 2 here and 15 there. The arguments also
    // start with the numbering.
    const Case cases[] = {{1, 0, false, 1}, {2, 0, true, 2},   {2, 3, false, 3}, {1, 3, true, 12},
                          {1, 4, false, 4}, {2, 4, true, 9},   {1, 6, false, 6}, {2, 6, true, 11},
                          {2, 9, true, 2},  {1, 7, false, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ParcSkupina(c.SK12, c.ZDP, c.KuP), c.group) << c.SK12 << " " << c.ZDP << " " << c.KuP;
}

TEST(Parcels, Tests) {
    EXPECT_FALSE(IsParCisZdp(Parcel(1, 0, 0, zdp_KN, 2)));
    EXPECT_TRUE(IsParCisZdp(Parcel(1, 0, 0, zdp_KN, 1, 0)) == false);
    EXPECT_TRUE(IsParCisZdp(Parcel(1, 0, 0, zdp_EN, 2)));
    EXPECT_FALSE(IsParCisZdp(TextToNParCis("99", 5)));

    TCentrIndex2 c;
    c.ccN = Parcel(1);
    // The centroid's territory is returned for pctyp 1 but is 0 for pctyp 2. The text record below
    // gives its own territory with pctyp 0.
    c.pctyp = 1;
    EXPECT_EQ(CentrKuCode(c), 600016);
    c.pctyp = 2;
    EXPECT_EQ(CentrKuCode(c), 0);
    c.pctyp = 0;
    c.ccN = TextToNParCis("5x", 700001);
    EXPECT_EQ(CentrKuCode(c), 700001);
    c.ccN.Cflag4 |= cf_TieBreak;
    // One matching bit is enough: only cf_TieBreak is set, yet the mask with cf_Plus added still
    // answers true.
    EXPECT_TRUE(CentrHasFlag(c, cf_TieBreak | cf_Plus));
    EXPECT_FALSE(CentrHasFlag(c, cf_Plus));
}

TEST(Parcels, CompactRecordUsesBase65535) {
    // 65534 and 65535 lie on either side of the carry. 214747 splits into 3 * 65535 + 18142, and
    // both unpacking functions must multiply by the same base to get it back.
    for (int32_t pc : {65535, 65534, 214747, 1}) {
        TPloPomNRec r;
        r.ccN = Parcel(pc, 5, 2);
        int32_t ku = 0, kuP = 0;
        TCentrCisloX x;
        PloPomToParts(r, ku, kuP, x);
        EXPECT_EQ(x.PCi_ * 65535 + +x.PCi, pc);
        EXPECT_EQ(+x.PPo, 52);
        EXPECT_EQ(ku, 600016);
        TNParCisRec back;
        EXPECT_EQ(RecToNParCis(x, ku, kuP, back), 5);
        EXPECT_EQ(back, r.ccN) << pc;
        EXPECT_EQ(+ParcRecToVfkA(x, ku, kuP).PC, pc);
    }
    TPloPomNRec r;
    r.ccN = Parcel(65535);
    int32_t ku, kuP;
    TCentrCisloX x;
    PloPomToParts(r, ku, kuP, x);
    EXPECT_EQ(x.PCi_, 1);
    EXPECT_EQ(+x.PCi, 0);
    r.ccN = Parcel(65534);
    PloPomToParts(r, ku, kuP, x);
    EXPECT_EQ(x.PCi_, 0);
    EXPECT_EQ(+x.PCi, 65534);
}

// Compared with ParcTypeCode, EN becomes 5 instead of 3, KN with a former territory 9 instead of
// 2, and ZAB 14 instead of 15. Reading 5 or 9 back with ParcTypeToZdpSk gives evidence 4, so the
// original evidence can't be recovered from the label.
TEST(Parcels, PloPomToParts) {
    struct Case {
        TNParCisRec r;
        uint8_t PSkN;
        int32_t KU_P;
    };
    // EN, KN with a former territory and ZAB get codes outside the full rule, as label points keep them.
    const Case cases[] = {
        {Parcel(1, 0, 0, zdp_KN, 1), 1, 0},   {Parcel(1, 0, 0, zdp_PK, 1), 4, 0},
        {Parcel(1, 0, 0, zdp_GP, 2), 7, 0},   {Parcel(1, 0, 0, zdp_PK, 2, 5), 9, 5},
        {Parcel(1, 0, 0, zdp_EN, 2), 5, 0},   {Parcel(1, 0, 0, zdp_KN, 2, 5), 9, 5},
        {Parcel(1, 0, 0, zdp_ZAB, 6), 14, 0},
    };
    for (const auto& c : cases) {
        TPloPomNRec r;
        r.ccN = c.r;
        int32_t ku = 0, kuP = 0;
        TCentrCisloX x;
        PloPomToParts(r, ku, kuP, x);
        EXPECT_EQ(x.PSkN, c.PSkN) << c.r.KuZdpSk;
        EXPECT_EQ(kuP, c.KU_P);
        EXPECT_EQ(+x.CflagX, cf_Default);
    }

    TPloPomNRec r;
    r.ccN = Unset();
    // The 7s show that an unset record clears both territories and doesn't just leave them.
    int32_t ku = 7, kuP = 7;
    TCentrCisloX x;
    PloPomToParts(r, ku, kuP, x);
    EXPECT_EQ(x, TCentrCisloX{});
    EXPECT_EQ(ku + kuP, 0);

    r.ccN = TextToNParCis("12a", 600016);
    // The compact record has 16 flag bits, so bit 0x10000 is lost while cf_Plus survives.
    r.ccN.Cflag4 |= 0x10000 | cf_Plus;
    PloPomToParts(r, ku, kuP, x);
    EXPECT_EQ(+x.CflagX, cf_Text | cf_Plus);
    EXPECT_EQ(x.ACis().Str(), "12a");
    EXPECT_EQ(ku, 600016);
    EXPECT_EQ(kuP, 0);

    uint8_t typ;
    int32_t pc, pod, dil;
    r.ccN = Parcel(1234, 5, 2, zdp_PK, 1);
    EXPECT_TRUE(ParcRecNumParts(r, typ, pc, pod, dil));
    EXPECT_EQ(typ, 4);
    EXPECT_EQ(pc, 1234);
    EXPECT_EQ(pod, 5);
    EXPECT_EQ(dil, 2);
    r.ccN = Parcel(0, 5);
    // Needs a nonzero PC as well as a type code. With PC 0 the answer is false, though the type
    // has already been written.
    EXPECT_FALSE(ParcRecNumParts(r, typ, pc, pod, dil));
    EXPECT_EQ(typ, 2);
    r.ccN = Parcel(12, 0, 0, zdp_KN, 0);
    EXPECT_FALSE(ParcRecNumParts(r, typ, pc, pod, dil)) << "type code 0";
    EXPECT_EQ(pc, 0);
    r.ccN = TextToNParCis("12a", 5);
    EXPECT_FALSE(ParcRecNumParts(r, typ, pc, pod, dil));
    r.ccN = Unset();
    EXPECT_FALSE(ParcRecNumParts(r, typ, pc, pod, dil));
}

TEST(Parcels, RecToNParCisAndParcRecToVfkADifferAsTheyAlwaysHave) {
    struct Case {
        uint8_t PSkN;
        int32_t KU_P;
        uint8_t ZDP, SK12;
        int32_t kuPuv; // RecToNParCis
        uint8_t vZDP, vSK12;
        int32_t vKU_P; // ParcRecToVfkA
    };
    // When codes 8, 9 and 12 come without a former territory, RecToNParCis writes 999999.
    // ParcRecToVfkA writes -1 for 8 and 9, and for 12 it leaves evidence, numbering and former
    // territory at 0. Code 15 drops the given territory in both. Aligning the two functions would
    // change stored values.
    const Case cases[] = {
        {9, 0, 4, 2, 999999, 4, 2, -1}, {8, 0, 4, 1, 999999, 4, 1, -1}, {11, 5, 6, 2, 5, 6, 2, 5},
        {12, 0, 3, 2, 999999, 0, 0, 0}, {12, 5, 3, 2, 5, 0, 0, 5},      {15, 5, 9, 6, 0, 9, 6, 0},
        {1, 5, 0, 1, 5, 0, 1, 5},       {2, 0, 0, 2, 0, 0, 2, 0},       {13, 0, 0, 2, 0, 0, 2, 0},
        {3, 0, 3, 2, 0, 3, 2, 0},
    };
    for (const auto& c : cases) {
        const TCentrCisloX x = Compact(c.PSkN, 1234, 50);
        TNParCisRec r;
        EXPECT_EQ(RecToNParCis(x, 600016, c.KU_P, r), 5);
        EXPECT_EQ(+r.KuZdpSk, 600016 * 100 + c.ZDP * 10 + c.SK12) << int(c.PSkN);
        EXPECT_EQ(+r.KuPuv, c.kuPuv) << int(c.PSkN);
        EXPECT_EQ(+r.Cflag4, cf_Default | cf_Pod);
        const TParCisVFKA v = ParcRecToVfkA(x, 600016, c.KU_P);
        EXPECT_EQ(v.P_C(), (TParCisVfk0{600016, c.vZDP, c.vSK12, 1234, 5, 0, c.vKU_P})) << int(c.PSkN);
        EXPECT_EQ(+v.Cflag4, cf_Default | cf_Pod);
    }

    // The part bits follow PPo both ways.
    TNParCisRec r;
    // PPo 3 means POD 0 and DIL 3, so the incoming cf_Pod is removed and cf_Dil set. MakeNParCis,
    // in contrast, keeps a part bit it was given.
    RecToNParCis(Compact(2, 1234, 3, cf_Default | cf_Pod), 600016, 0, r);
    EXPECT_EQ(+r.Cflag4, cf_Default | cf_Dil);
    EXPECT_EQ(ParcRecToVfkA(Compact(2, 1234, 3, cf_Default | cf_Pod), 600016, 0).Cflag4, cf_Default | cf_Dil);

    // PC 0 leaves the numbers empty.
    EXPECT_EQ(RecToNParCis(Compact(4, 0, 52), 600016, 5, r), 0);
    // The territory, the evidence and the former territory are dropped too, and PPo 52 sets no
    // part bits.
    EXPECT_EQ(r, (TNParCisRec{cf_Default, 0, 0, 0}));

    // Text form.
    TCentrCisloX t;
    t.CflagX = cf_Text | cf_Star;
    t.SetACis(TString5::Of("12a"));
    EXPECT_EQ(RecToNParCis(t, 600016, 5, r), 600016);
    EXPECT_EQ(+r.Cflag4, cf_Text | cf_Star);
    EXPECT_EQ(r.ADil().Str(), "12a");
    EXPECT_EQ(r.KuGP(), 600016);
    // In the text form the upper half of KuPuv is the two spare bytes after the territory, and
    // they must be 0 for records to compare equal.
    EXPECT_EQ(+r.KuPuv & 0xFFFF0000, 0);
    const TParCisVFKA v = ParcRecToVfkA(t, 600016, 5);
    EXPECT_EQ(v.ADil().Str(), "12a");
    EXPECT_EQ(v.KuGP(), 600016);
    EXPECT_EQ(+v.KU_P, 0);
}

TEST(Parcels, PackedAndUnpackedForms) {
    const TNParCisRec p = Parcel(1234, 5, 2, zdp_PK, 1, 700001, cf_Plus);
    const TParCisVFKA v = NParCisToVfkA(p);
    EXPECT_EQ(+v.Cflag4, +p.Cflag4);
    EXPECT_EQ(v.P_C(), (TParCisVfk0{600016, 4, 1, 1234, 5, 2, 700001}));
    EXPECT_EQ(VfkAToNParCis(v), p);

    const TNParCisRec t = TextToNParCis("12a", 600016);
    const TParCisVFKA tv = NParCisToVfkA(t);
    // The unpacked record is longer than the packed one, so the bytes behind the text form have to
    // be zero as well.
    EXPECT_EQ(BytesOf(tv), TBytes().I32(cf_Text).Short("12a", 5).I32(600016).U16(0).U8(0).I32(0).Bytes());
    EXPECT_EQ(VfkAToNParCis(tv), t);
    // An unset record turns into a text record reading "..." whose flags stay -1, so it can still
    // be recognised after the conversion.
    EXPECT_EQ(NParCisToVfkA(Unset()).ADil().Str(), "...");
    EXPECT_EQ(NParCisToVfkA(Unset()).Cflag4, -1);

    TCentrIndex2 c = MakeCentrIndex2(600016, 1, 4, 700001, 2, 5, 1234);
    c.ID_PAR = 123456789012345;
    c.DRUPOZ = 7;
    const TCentrIndexVfk cv = CentrIndexToVfk(c);
    EXPECT_EQ(+cv.ind, -1);
    EXPECT_EQ(+cv.ID_PAR, 123456789012345);
    EXPECT_EQ(cv.DRUPOZ, 7);
    EXPECT_EQ(cv.ccN, NParCisToVfkA(c.ccN));

    uint16_t flags;
    int32_t ku, pc, pod, kuP;
    uint8_t typ, dil;
    CentrIndexToParts(c, flags, ku, typ, dil, pc, pod, kuP);
    EXPECT_EQ(flags, cf_Pod | cf_Dil);
    EXPECT_EQ(ku, 600016);
    EXPECT_EQ(typ, 8);
    EXPECT_EQ(dil, 2);
    EXPECT_EQ(pc, 1234);
    EXPECT_EQ(pod, 5);
    EXPECT_EQ(kuP, 700001);
}

TEST(Parcels, NumberForms) {
    struct Case {
        TNParCisRec r;
        const char* str;
        const char* ku;
    };
    // A DIL without a POD keeps both slashes, so 1234//2 can't be mistaken for POD 2. The unset
    // record shows territory -1 because its text territory is read from bytes that are all 0xFF.
    const Case cases[] = {
        {Parcel(1234), "1234", "600016-1234"},
        {Parcel(1234, 5), "1234/5", "600016-1234/5"},
        {Parcel(1234, 5, 2), "1234/5/2", "600016-1234/5/2"},
        {Parcel(1234, 0, 2), "1234//2", "600016-1234//2"},
        {TextToNParCis("12a", 700001), "12a", "700001-12a"},
        {Unset(), "...", "-1-..."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NParCisToStr(c.r), c.str);
        EXPECT_EQ(ParCisToStrPod(c.r), c.str);
        EXPECT_EQ(NParCisToStrKu(c.r), c.ku);
    }
    // The parts come from PPo and not from the flags: DIL 2 is shown though cf_Dil is missing, and
    // the next check has no flags at all.
    EXPECT_EQ(ParcRecToStr(Compact(2, 1234, 52, cf_Pod)), "1234/5/2");
    EXPECT_EQ(ParcRecToStr(Compact(2, 1234, 2, 0)), "1234//2");
    EXPECT_EQ(ParcRecToStr(Compact(2, 70000, 0, 0)), "70000");
    TCentrCisloX unset;
    unset.CflagX = 0xFFFF;
    EXPECT_EQ(ParcRecToStr(unset), "");
}

TEST(Parcels, ListForms) {
    struct Case {
        TNParCisRec r;
        const char* shortStr;
        const char* str;
    };
    // Columns: mark, territory, evidence, numbering, number, former territory or note.
    const Case cases[] = {
        {Parcel(1234, 5),
         " 600016 KN 2 "
         "1234/5    "
         "       ",
         " 600016 KN 2 "
         "1234.005 "
         "  "
         "       "},
        {Parcel(1234, 5, 2, zdp_PK, 1, 700001, cf_Minus),
         "-600016 PK 1 "
         "1234/5/2  "
         " 700001",
         "-600016 PK 1 "
         "1234.005 "
         ".2"
         " 700001"},
        {Parcel(1234, 0, 2, zdp_ZAB, 6, 0, cf_Star),
         "*600016 ZAB2 "
         "1234//2   "
         "       ",
         "*600016 ZAB2 "
         "1234.000 "
         ".2"
         "       "},
        {Parcel(12, 0, 0, zdp_KN, 1, 0, cf_Sk1To2 | cf_Plus | cf_Minus),
         "+600016 KN 1 "
         "12        "
         " sk1>2 ",
         "+600016 KN 1 "
         "12.000   "
         "  "
         " sk1>2 "},
        {Parcel(12, 0, 0, 7, 1),
         " 600016"
         "1 "
         "12        "
         "       ",
         " 600016"
         "1 "
         "12.000   "
         "  "
         "       "},
        {MakeNParCis(0, 0, 0, 0, 0, 0, 12, 2),
         " ?????? KN 2 "
         "12        "
         "       ",
         " ?????? KN 2 "
         "12.000   "
         "  "
         "       "},
        {TextToNParCis("12a", 600016), " 600016    12a", " 600016    12a"},
        {TextToNParCis("12a", 0), " ??????    12a", " ??????    12a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParCisToShortStr(c.r), c.shortStr);
        EXPECT_EQ(ParCisToStr(c.r), c.str);
        // The centroid forms must give the same text as the plain record, whatever the centroid's
        // other fields hold.
        TCentrIndex2 ci;
        ci.ccN = c.r;
        EXPECT_EQ(ParcRecToShortStr(ci), c.shortStr);
        EXPECT_EQ(CentrIndexToStr(ci), c.str);
    }
    // The first 23 characters are the usual columns. The former territory with its blank needs 12
    // more, 35 in all, so the number loses its last four digits.
    EXPECT_EQ(ParCisToShortStr(Parcel(1234, 5, 2, zdp_PK, 1, -2147483647)), " 600016 PK 1 1234/5/2   -214748")
        << "cut to 31";
}

TEST(Parcels, FormsWithParts) {
    int32_t ku = 0;
    uint8_t dil = 0, typ = 0;
    const TNParCisRec en = Parcel(1234, 5, 2, zdp_EN, 2, 700001);
    EXPECT_EQ(NParCisToStrParts(en, ku, dil, typ), "1234/5");
    EXPECT_EQ(ku, 600016);
    EXPECT_EQ(dil, 2);
    EXPECT_EQ(typ, 3) << "the parts form gives EN 3 even with a former territory";
    EXPECT_EQ(NParCisToStrParts3(en, ku, dil, typ), "1234.005");
    EXPECT_EQ(typ, 12);
    // The number is right-aligned in four places and the rest left-aligned in four, so that
    // slashes line up in a list: 12 gives two blanks before it and four after.
    EXPECT_EQ(NParCisToStrParts2(en, ku, dil, typ), "1234/5  ");
    EXPECT_EQ(typ, 3);
    EXPECT_EQ(NParCisToStrParts2(Parcel(12), ku, dil, typ), "  12    ");
    EXPECT_EQ(VfkAToStrParts(NParCisToVfkA(en), ku, dil, typ), "1234/5");
    EXPECT_EQ(typ, 3);

    TCentrIndex2 c;
    c.ccN = Parcel(1234, 5, 0, zdp_GP, 1, 700001);
    EXPECT_EQ(CentrIndexToStrParts(c, ku, dil, typ), "1234/5");
    // Evidence 6 gets 8 here, while NParCisTypeCode with true gives 10 for the same kind of
    // record, so codes from different functions must not be compared directly.
    EXPECT_EQ(typ, 8);
    EXPECT_EQ(CentrIndexToStrParts2(c, ku, dil, typ), "1234.005");
    EXPECT_EQ(typ, 8);

    // An evidence code without a rule leaves the caller's type.
    typ = 42;
    NParCisToStrParts(Parcel(1, 0, 0, 7, 2), ku, dil, typ);
    EXPECT_EQ(typ, 42);

    for (const TNParCisRec& t : {TextToNParCis("12a", 700001), Unset()}) {
        ku = 0;
        // Nonzero start values show that text and unset records clear the part and the type, while
        // the territory is still filled from the text form.
        dil = typ = 9;
        const std::string s = NParCisToStrParts(t, ku, dil, typ);
        EXPECT_EQ(s, t.Cflag4 == -1 ? "..." : "12a");
        EXPECT_EQ(ku, t.KuGP());
        EXPECT_EQ(dil + typ, 0);
    }

    // The key leaves out DIL, so parcels that differ only in DIL share one key.
    EXPECT_EQ(NParCisToKeyStr(Parcel(1234, 5, 2)), "600016 2 1234/5");
    EXPECT_EQ(NParCisToKeyStr(TextToNParCis("12a", 700001)), "700001 0 12a");
    EXPECT_EQ(ParcRecToStrParts(Compact(4, 1234, 52, cf_Pod), typ, dil), "1234/5");
    EXPECT_EQ(typ, 4);
    EXPECT_EQ(dil, 2);
    // Territory 0 drops the first column altogether and isn't written as 0.
    EXPECT_EQ(ParcRecToKeyStr(Compact(4, 1234, 52, cf_Pod), 0), "4 1234/5");
    EXPECT_EQ(ParcRecToKeyStr(Compact(4, 1234, 52, cf_Pod), 600016), "600016 4 1234/5");
    EXPECT_EQ(ParcRecToStrDec(Compact(4, 1234, 52, cf_Pod), typ, dil), "1234.005");
    EXPECT_EQ(dil, 2);
}

TEST(Parcels, FormsWithBuildingPrefix) {
    struct Case {
        TNParCisRec r;
        int32_t mode;
        const char* out;
        const char* outNoSt;
    };
    // Mode 1 puts "st." and mode 2 a minus before the number, but only for types with numbering 1;
    // mode 0 adds nothing. DIL doesn't appear in the text and comes back through its own argument.
    const Case cases[] = {
        {Parcel(12, 0, 3, zdp_KN, 1), 1, "st.12", "12"},    {Parcel(12, 5, 3, zdp_KN, 1), 2, "-12/5", "12/5"},
        {Parcel(12, 5, 0, zdp_KN, 1), 0, "12/5", "12/5"},   {Parcel(12, 0, 3, zdp_KN, 2), 1, "12", "12"},
        {Parcel(12, 0, 0, zdp_GP, 1, 5), 1, "st.12", "12"}, // type 10
        {TextToNParCis("12a", 5), 1, "12a", "12a"},         {Unset(), 1, "", ""},
    };
    for (const auto& c : cases) {
        uint8_t typ = 9, dil = 9;
        int32_t ku = 9;
        EXPECT_EQ(NParCisToStrSt(c.r, c.mode, typ, dil, ku), c.out);
        TCentrIndex2 ci;
        ci.ccN = c.r;
        EXPECT_EQ(CentrIndexToStrSt(ci, c.mode, typ, dil, ku), c.out);
        // Created after the checks with the prefix and destroyed at the end of each round, so the
        // next case starts with the prefix on again.
        ParcNoStPrefixGuard noSt;
        EXPECT_EQ(NParCisToStrSt(c.r, c.mode, typ, dil, ku), c.outNoSt);
    }
    uint8_t typ, dil;
    int32_t ku;
    NParCisToStrSt(Parcel(12, 0, 3, zdp_GP, 1, 5), 1, typ, dil, ku);
    EXPECT_EQ(typ, 10);
    EXPECT_EQ(dil, 3);
    EXPECT_EQ(ku, 600016);
    NParCisToStrSt(Unset(), 1, typ, dil, ku);
    EXPECT_EQ(typ + dil + ku, 0);

    EXPECT_EQ(ParcRecToStrSt(Compact(4, 12, 50, cf_Pod), 1, typ, dil), "st.12/5");
    EXPECT_EQ(ParcRecToStrSt(Compact(4, 12, 50, cf_Pod), 2, typ, dil), "-12/5");
    EXPECT_EQ(ParcRecToStrSt(Compact(5, 12, 0, 0), 1, typ, dil), "12");
    TCentrCisloX unset;
    unset.CflagX = 0xFFFF;
    EXPECT_EQ(ParcRecToStrSt(unset, 1, typ, dil), "");
}

TEST(Parcels, ParcToDisplayStr) {
    struct Case {
        TNParCisRec r;
        const char* out;
        const char* outNoSt;
        uint8_t typ, dil;
    };
    // Numeric forms are 16 characters wide with the last digit of PC in column 9: four blanks and
    // "st.12" end there, and "/0/3" follows. Prefix and opening bracket grow to the left, so they
    // don't move the number. A missing POD before a DIL is written as 0 here, not left empty. Text
    // isn't padded.
    const Case cases[] = {
        {Parcel(12, 0, 3, zdp_KN, 1), "    st.12/0/3   ", "       12/0/3   ", 1, 3},
        {Parcel(1234, 5), "     1234/5     ", "     1234/5     ", 2, 0},
        {Parcel(1234, 5, 2, zdp_PK, 2), "     1234/5/2   ", "     1234/5/2   ", 5, 2},
        {Parcel(12, 0, 0, zdp_KN, 1, 0, cf_Brackets), "   st.(12)      ", "      (12)      ", 1, 0},
        {Parcel(12, 0, 0, zdp_EN, 2, 5), "       12       ", "       12       ", 12, 0},
        {TextToNParCis("12a", 5), "12a", "12a", 0, 0},
        {Unset(), "", "", 0, 0},
    };
    for (const auto& c : cases) {
        uint8_t typ = 99, dil = 99;
        EXPECT_EQ(ParcToDisplayStr(c.r, typ, dil), c.out);
        EXPECT_EQ(typ, c.typ) << c.out;
        EXPECT_EQ(dil, c.dil) << c.out;
        ParcNoStPrefixGuard noSt;
        EXPECT_EQ(ParcToDisplayStr(c.r, typ, dil), c.outNoSt);
    }
}

TEST(Parcels, IdentityAndFieldForms) {
    struct Case {
        TParCisVFKA v;
        const char* ident;
        uint8_t typ;
        const char* fields;
    };
    // The identity text leaves out DIL, as the first case shows, while the field list has POD
    // before DIL and ends with the former territory. Evidence 1 has an empty label, which leaves
    // the leading blank, and 8 and 9 appear as digits.
    const Case cases[] = {
        {MakeParCisVfkA(0, 600016, 0, 0, 2, 5, 1234, 2), "KN 2-1234/5", 2, "600016;0;2;1234;5;2;0"},
        {MakeParCisVfkA(0, 600016, 3, 7, 0, 0, 1234, 2), "EN 2-1234", 12, "600016;3;2;1234;0;0;7"},
        {MakeParCisVfkA(0, 600016, 4, 0, 0, 0, 1234, 1), "PK 1-1234", 4, "600016;4;1;1234;0;0;0"},
        {MakeParCisVfkA(0, 600016, 6, 7, 0, 0, 1234, 2), "GP 2-1234", 9, "600016;6;2;1234;0;0;7"},
        {MakeParCisVfkA(0, 600016, 1, 0, 0, 0, 1234, 2), " 2-1234", 0, "600016;1;2;1234;0;0;0"},
        {MakeParCisVfkA(0, 600016, 9, 0, 0, 3, 1234, 6), "9 6-1234/3", 15, "600016;9;6;1234;3;0;0"},
        {MakeParCisVfkA(0, 600016, 8, 0, 0, 0, 1234, 2), "8 2-1234", 0, "600016;8;2;1234;0;0;0"},
        {NParCisToVfkA(TextToNParCis("12a", 700001)), "12a", 0, "700001;12a"},
    };
    for (const auto& c : cases) {
        int32_t ku = 0;
        uint8_t dil = 0, typ = 0;
        EXPECT_EQ(ParcIdentToStr(c.v, ku, dil, typ), c.ident);
        EXPECT_EQ(typ, c.typ) << c.ident;
        EXPECT_EQ(ku, c.v.Cflag4 & cf_Text ? 700001 : 600016);
        EXPECT_EQ(VfkAToFieldsStr(c.v), c.fields);
    }
}

TEST(Parcels, QualityCodes) {
    struct Eff {
        uint16_t w;
        int32_t code;
        bool has;
    };
    // Both bytes are signed. A positive high part is in force; otherwise the size of the low part
    // counts, so 0xFD05 with high part -3 gives 5. If the low part is 0 as well, the code is 8.
    const Eff eff[] = {{0, 8, false},      {0x0305, 3, true}, {0x00FB, 5, false}, {0xFD05, 5, false},
                       {0x0005, 5, false}, {0x0300, 3, true}, {0xFDFB, 5, false}, {0xFD00, 8, false}};
    for (const auto& c : eff) {
        // Starts as the opposite of the expected answer, so the function has to write it in both
        // cases.
        bool has = !c.has;
        EXPECT_EQ(KKEffective(c.w, has), c.code) << std::hex << c.w;
        EXPECT_EQ(has, c.has) << std::hex << c.w;
    }

    struct Str {
        uint16_t w;
        bool high;
        const char* out;
    };
    // Negative parts give the fallback text. Zero is printed for the high part but counts as
    // missing for the low part.
    const Str strs[] = {{0x0005, true, "0"},  {0x0305, true, "3"}, {0x7F05, true, "127"},
                        {0x8005, true, "?"},  {0xFD05, true, "?"}, {0x0305, false, "5"},
                        {0x03FB, false, "?"}, {0x0300, false, "?"}};
    for (const auto& c : strs)
        EXPECT_EQ(KKToStr(c.w, c.high, "?"), c.out) << std::hex << c.w << " " << c.high;

    struct Make {
        uint8_t low, high;
        bool flag;
        uint16_t w;
    };
    // Only the lower four bits of the inputs are used, so 0x35 gives 5. With a high part present
    // the flag picks which part is positive and the other is negated: 5 and 3 with false give
    // 0xFD05. Low 2 is stored as 8.
    const Make makes[] = {{0x35, 0, false, 0x0005}, {0x35, 0, true, 0x0005},    {2, 3, false, 0xFD08},
                          {2, 3, true, 0x03F8},     {0x15, 0x13, true, 0x03FB}, {5, 3, false, 0xFD05}};
    for (const auto& c : makes)
        EXPECT_EQ(MakeKK2(c.low, c.high, c.flag), c.w) << int(c.low) << " " << int(c.high) << " " << c.flag;

    EXPECT_EQ(KKAbs(0x03FB), 5);
    EXPECT_EQ(KKAbs(0x0305), 5);
    // 0x80 is -128 as a signed byte, so the result needs a type wider than that byte.
    EXPECT_EQ(KKAbs(0x0080), 128);
}

TEST(Parcels, QualityCodeSummary) {
    struct Case {
        std::vector<uint16_t> words;
        int8_t s0, s1;
        int32_t total, high;
    };
    // Zero words are not counted, and the larger code wins in either order. The part in force is
    // positive. After 0x0305 the pair is -5 and 3; adding 0x0004, which has no high part, turns it
    // into 4 and -3, so the former 5 is not carried over. In 0xFD00 the missing low part counts as
    // 8 and the negative high part as 3.
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{0, 0}, 0, 0, 0, 0},
        {{0x0003}, 3, 0, 1, 0},
        {{0x0003, 0x0005}, 5, 0, 2, 0},
        {{0x0005, 0x0003}, 5, 0, 2, 0},
        {{0x0305}, -5, 3, 1, 1}, // every word has a high part: the high parts are in force
        {{0x0305, 0x02FB}, -5, 3, 2, 2},
        {{0x0305, 0x0004}, 4, -3, 2, 1}, // one word without: the low parts are in force
        {{0x00FB}, 5, 0, 1, 0},
        {{0x0000, 0xFD00}, -8, 3, 1, 1},
    };
    for (const auto& c : cases) {
        // The summary and counters start with leftover values because KKStatInit must clear them
        // before the first word is added.
        TKK2Rec s = TKK2Rec::FromWord(0x1234);
        int32_t t = 7, h = 7;
        KKStatInit(s, t, h);
        EXPECT_EQ(s.TpObr() + t + h, 0);
        for (uint16_t w : c.words)
            KKStatAdd(w, s, t, h);
        EXPECT_EQ(s.K_O, c.s0) << ::testing::PrintToString(c.words);
        EXPECT_EQ(s.K_P, c.s1) << ::testing::PrintToString(c.words);
        EXPECT_EQ(t, c.total);
        EXPECT_EQ(h, c.high);
    }
}
