/*
 * Checks how the property setters of TElemObj change a stored record and its ElStat bits. Builders
 * lay records out byte by byte, CreateFromPel turns them into elements over a test store, and the
 * tests compare the getters with the raw body bytes and the bits. ElStat keeps its bits from one
 * setter to the next until something clears it, so the order of steps inside a test matters. Much
 * of the checking concerns values that must be rounded, limited, wrapped or ignored, depending on
 * the element type.
 */
#include "store/DWorkObj.h"

#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A store that counts the elements it rewrites in place.
class TPropsRepos : public TTestRepos {
public:
    // Replaces the base store's rewrite: it counts the call and clears the esAll bits, so the
    // caller is left with an element that has nothing more to write.
    void ReWriteElement_1(TElemObj& el, bool) override {
        ++Rewrites;
        el.ElStat &= ~esAll;
    }
    int32_t Rewrites = 0;
};

// A 12-digit symbol with a 36-byte body. The three words at 30, 32 and 34 are what SymbCBNK
// returns as c3, here 1230, 5, 12.
TBuf PropsSymbol120() {
    TBuf r = Head(120, 30, 0, 3, PointLim, 36, 0x0102, 0);
    TBuf body(36, 0);
    PutI32(body, 0, 100000);
    PutI32(body, 4, 200000);
    PutU16(body, 8, 100);
    PutU16(body, 10, 100);
    PutU16(body, 16, 203);
    PutU16(body, 18, 7);
    PutU16(body, 30, 1230); // cb: ku, na, bo
    PutU16(body, 32, 5);
    PutU16(body, 34, 12);
    Append(r, body);
    return r;
}

// A 15-digit centroid: flag word, ParPodDil, KuZdpSk, KuPuv at 32.
TBuf PropsCentroid116(int32_t parPodDil, int32_t kuZdpSk, int32_t kuPuv) {
    TBuf r = Head(116, 40, 0, 4, PointLim, 52, 0x0102, 0);
    TBuf body(52, 0);
    PutI32(body, 0, 100000);
    PutI32(body, 4, 200000);
    PutU16(body, 8, 85);
    PutI32(body, 24, 100000);
    PutI32(body, 28, 200000);
    PutI32(body, 32, 0x10);
    PutI32(body, 36, parPodDil);
    PutI32(body, 40, kuZdpSk);
    PutI32(body, 44, kuPuv);
    Append(r, body);
    return r;
}

// A 12-digit centroid: CflagX, PSkN, PCi_, PCi, PPo, KU_Kod at 32.
TBuf PropsCentroid122(uint16_t flags, uint8_t pskn, uint16_t ppo) {
    // The body length given to Head must equal the size of the body appended below, 44 bytes here.
    // PCi_ at 35 is left at zero.
    TBuf r = Head(122, 40, 0, 4, PointLim, 44, 0x0102, 0);
    TBuf body(44, 0);
    PutU16(body, 32, flags);
    PutU8(body, 34, pskn);
    PutU16(body, 36, 125);
    PutU16(body, 38, ppo);
    PutI32(body, 40, 727181);
    Append(r, body);
    return r;
}

// The sample line with the weight of its header on both vertices.
TBuf PropsLineOfWeight1() {
    TBuf rec = LineRecord115();
    // The body starts at byte 40 of the record; a 6-byte line head and vertices of 49 bytes
    // follow, with the weight at byte 19 of a vertex. For the second vertex that is 40 + 6 + 49 +
    // 19 = 114.
    for (int i = 0; i < 2; ++i)
        PutU8(rec, 40 + 6 + 49 * i + 19, 1);
    return rec;
}

// Offsets count from ed(), so the 40 header bytes are not included. The copy goes through memcpy
// because a field may start at an odd offset, such as 57 in a symbol. There is no bounds check;
// the caller must stay inside the body.
uint16_t BodyU16(TElemObj& el, size_t off) {
    uint16_t v;
    std::memcpy(&v, el.ed() + off, 2);
    return v;
}

int32_t BodyI32(TElemObj& el, size_t off) {
    int32_t v;
    std::memcpy(&v, el.ed() + off, 4);
    return v;
}

} // namespace

// Each case writes back what the getter returns. A setter must notice that the stored value is the
// same, since a status bit left behind would mark an unchanged element as changed. A new setter
// belongs in this table, with a record whose type really stores the property.
TEST(DWorkObjProps, WritingTheStoredValueMarksNothing) {
    TTestRepos repos;
    using TSet = std::function<void(TElemObj&)>;
    struct Case {
        const char* name;
        TBuf rec;
        TSet set;
    };
    const Case cases[] = {
        {"ElOID", TextRecordABC(), [](TElemObj& e) { e.SetElOID(e.ElOID()); }},
        {"LvlEl", TextRecordABC(), [](TElemObj& e) { e.SetLvlEl(e.LvlEl()); }},
        {"IdfEl", TextRecordABC(), [](TElemObj& e) { e.SetIdfEl(e.IdfEl()); }},
        {"ElDelete", TextRecordABC(), [](TElemObj& e) { e.SetElDelete(e.ElDelete()); }},
        {"ElKomp", TextRecordABC(), [](TElemObj& e) { e.SetElKomp(e.ElKomp()); }},
        {"flags", TextRecordABC(),
         [](TElemObj& e) {
             e.SetElHole(e.ElHole());
             e.SetElDepend(e.ElDepend());
             e.SetBezCisel(e.BezCisel());
             e.SetJenNacrt(e.JenNacrt());
             e.SetElZrusVFK(e.ElZrusVFK());
             e.SetCastGP(e.CastGP());
         }},
        {"colours", TextRecordABC(),
         [](TElemObj& e) {
             e.SetColEl(e.ColEl());
             e.SetFColEl(e.FColEl());
             e.SetFillEl(e.FillEl());
         }},
        {"DHdr of a line", PropsLineOfWeight1(), [](TElemObj& e) { e.SetDHdr(e.DHdr()); }},
        {"position", TextRecordABC(),
         [](TElemObj& e) {
             e.SetXYL(e.XYL());
             e.SetXYD(e.XYD());
             e.SetHeight(e.Height());
             e.SetWidth(e.Width());
             e.SetRotS(e.RotS());
             e.SetRotat(e.Rotat());
         }},
        {"text", TextRecordABC(),
         [](TElemObj& e) {
             e.SetElTxt(e.ElTxt());
             e.SetElFont(e.ElFont());
             e.SetElTxCentr(e.ElTxCentr());
             e.SetElTxRam(e.ElTxRam());
             e.SetElTxSpace(e.ElTxSpace());
         }},
        {"symbol", SymbolRecord113(),
         [](TElemObj& e) {
             e.SetSymbFont(e.SymbFont());
             e.SetSymb(e.Symb());
             e.SetSymbAts(e.SymbAts());
             e.SetSymbPID(e.SymbPID());
             e.SetSymbZ(e.SymbZ());
             e.SetSymbKK(e.SymbKK());
             e.SetSymbBatr(e.SymbBatr());
             e.SetSymbZpol(e.SymbZpol());
             e.SetXYLpol(e.XYLpol());
             e.SetXYDpol(e.XYDpol());
             // SetSymbVel has no getter of its own name here; the symbol's size is read back
             // through Height.
             e.SetSymbVel(e.Height());
         }},
        {"centroid", PropsCentroid116(120050, 72718102, 0),
         [](TElemObj& e) {
             e.SetXYCTxD(e.XYCTxD());
             e.SetParcSkup(e.GetParcSkup());
             e.SetKu_Puvod(e.GetKu_Puvod());
             // The record holds 120050, whose last digit is the part that SetCentrDil writes, so 0
             // is already the stored value.
             e.SetCentrDil(0);
         }},
    };
    for (const auto& c : cases) {
        auto el = TElemObj::CreateFromPel(&repos, c.rec);
        // A copy of the bytes, because the setter works on the element's own record. The
        // comparison below takes ElLen_ afresh, so a changed length fails too.
        const TBuf before(el->PEL(), el->PEL() + el->ElLen_);
        c.set(*el);
        EXPECT_EQ(+el->ElStat, 0) << c.name;
        EXPECT_EQ(TBuf(el->PEL(), el->PEL() + el->ElLen_), before) << c.name;
    }
}

TEST(DWorkObjProps, SizesRotationsAndTexts) {
    TTestRepos repos;
    auto el = TElemObj::CreateFromPel(&repos, TextRecordABC());
    // Sizes are stored as 50 units to one: 0.25 gives 12.5, and 2000 would give 100000, which is
    // held at the 16-bit limit 65535. A negative width ends at 65535 too, not at zero.
    el->SetHeight(0.25);
    EXPECT_EQ(BodyU16(*el, 8), 12) << "12.5 rounds to the even 12";
    EXPECT_EQ(+el->ElStat, esBody | esLim);
    el->SetHeight(2000);
    EXPECT_EQ(BodyU16(*el, 8), 65535);
    el->SetWidth(-1);
    EXPECT_EQ(BodyU16(*el, 10), 65535);

    el->ElStat = 0;
    // Angles are brought into one turn before they are stored in units of 1e-8 radian, so -pi/2
    // becomes 471238898.
    el->SetRotat(-std::numbers::pi / 2);
    EXPECT_EQ(el->RotS(), int32_t(std::nearbyint(3 * std::numbers::pi / 2 * 1e8)));
    EXPECT_EQ(+el->ElStat, esBody | esLim | esLen | esArea);
    // Scaled by 1e8 this is about 628318530.71, which rounds up to 628318531, the full turn. The
    // result has to wrap to 0 after rounding as well.
    el->SetRotat(2 * std::numbers::pi - 1e-10);
    EXPECT_EQ(el->RotS(), 0);

    // The text is cut to 8191 bytes. The body is 22 bytes plus the text, rounded up to a multiple
    // of four: 8213 becomes 8216, and for the four-byte text below 26 becomes 28.
    el->SetElTxt(std::string(9000, 'x'));
    EXPECT_EQ(BodyU16(*el, 20), 8191);
    EXPECT_EQ(el->ElTxt(), std::string(8191, 'x'));
    EXPECT_EQ(+el->eh().DLen, (8191 + 25) & ~3);
    // In UTF-8 this text takes six bytes, so the stored length shows that it was converted; the
    // getter must convert it back.
    el->SetElTxt("Žluť");
    EXPECT_EQ(el->ElTxt(), "Žluť");
    EXPECT_EQ(BodyU16(*el, 20), 4) << "four ANSI bytes";
    EXPECT_EQ(+el->eh().DLen, 28);
    el->SetElTxSpace(-3);
    EXPECT_EQ(el->ElTxSpace(), -3);
}

TEST(DWorkObjProps, Symbols) {
    TTestRepos repos;
    auto s120 = TElemObj::CreateFromPel(&repos, PropsSymbol120());
    EXPECT_EQ(s120->SymbKK().TpObr(), 8);
    s120->SetSymbKK({3, 0});
    s120->SetSymbBatr(5);
    s120->SetXYLpol({1, 2});
    EXPECT_EQ(s120->SymbKK().TpObr(), 8) << "a 12-digit symbol ignores writes";
    EXPECT_EQ(+s120->ElStat, 0);
    EXPECT_TRUE(IsUndefLPoint(s120->XYLpol()));
    const TCisloBoduK k = s120->SymbCBNK();
    EXPECT_EQ(k.Kat, -1);
    EXPECT_EQ(k.c3, (GseTklc{1230, 5, 12}));
    s120->SetSymbCBNK(MakeCisloBoduM2(727181, 1231, 6, 13, 0));
    EXPECT_EQ(s120->SymbCBNK().c3, (GseTklc{1231, 6, 13}));
    EXPECT_EQ(+s120->ElStat, esBody);

    // Position points of a 15-digit symbol and their status bits.
    auto s113 = TElemObj::CreateFromPel(&repos, SymbolRecord113());
    s113->SetXYLpol({500, 600});
    EXPECT_EQ(BodyU16(*s113, 57), 0x8000);
    // With all bits set beforehand, the result shows which ones an undefined point clears: the top
    // two go and the other 14 stay, 0xFFFF to 0x3FFF.
    std::memset(s113->ed() + 57, 0xFF, 2);
    s113->SetXYLpol(UndefLPoint);
    EXPECT_EQ(BodyU16(*s113, 57), 0x3FFF);

    // In a 15-digit drawing the territory part carries its 10000.
    repos.FRepXY_2 = ss_qy15;
    s113->ElStat = 0;
    s113->SetSymbCBNK(MakeCisloBoduM2(727181, 16, 5, 1, 0));
    EXPECT_EQ(BodyU16(*s113, 34), 10016);
    // A part that already carries the 10000 must not get it a second time.
    s113->SetSymbCBNK(MakeCisloBoduM2(727181, 10016, 5, 1, 0));
    EXPECT_EQ(BodyU16(*s113, 34), 10016);
    EXPECT_EQ(+s113->ElStat, esBody);
    // Without its 10000 the part 10016 is 16, which splits into 10 and 6. The 6 goes before survey
    // record 5: 6 * 10000 + 5 = 60005.
    const TCisloBoduM m = s113->SymbCBN().c15();
    EXPECT_EQ(m.Kat, 727181);
    EXPECT_EQ(m.Kup, 10);
    EXPECT_EQ(m.Zpmz(), 60005) << "the last digit of the territory part leads the survey record";
    EXPECT_EQ(m.vcb, 1);
    // The way back: part 0 is stored as 10000, and record 12 has no leading digit to hand over.
    s113->SetSymbCBN(TCisloBoduKM::Of(MakeCisloBoduM(727181, 0, 12, 3)));
    EXPECT_EQ(s113->SymbCBNK(), MakeCisloBoduM2(727181, 10000, 12, 3, 0));

    const TAbstSymbRecM sm = s113->SymbolM();
    EXPECT_EQ(sm.fn, 203);
    EXPECT_EQ(sm.Znb, 7);
    EXPECT_EQ(sm.typv, ss_qy15);
    EXPECT_DOUBLE_EQ(sm.Zpol, UndefCoord);
}

TEST(DWorkObjProps, DisplayHeader) {
    TPropsRepos repos;
    TDispHdr v;
    v.PenC = 9;
    v.PenW = 3;
    // The vertices of a line keep just the low byte of the style, 5, while DHdr must still return
    // the whole 0x0105.
    v.PenS = 0x0105;

    auto text = TElemObj::CreateFromPel(&repos, TextRecordABC());
    text->SetDHdr(v);
    EXPECT_EQ(text->DHdr().PenC, 0) << "writing DHdr on a text changes nothing";
    EXPECT_EQ(+text->ElStat, 0);
    // ChangeDHdr, unlike SetDHdr, reaches the header of a text and has the store rewrite the
    // element at once. Its result tells whether anything changed, so the same value again causes
    // no second rewrite.
    EXPECT_TRUE(text->ChangeDHdr(v));
    EXPECT_EQ(text->DHdr(), v);
    EXPECT_EQ(repos.Rewrites, 1);
    EXPECT_FALSE(text->ChangeDHdr(v));
    EXPECT_EQ(repos.Rewrites, 1);

    auto line = TElemObj::CreateFromPel(&repos, LineRecord115());
    line->SetDHdr(v);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(line->ed()[6 + 49 * i + 18], 5) << i;
        EXPECT_EQ(line->ed()[6 + 49 * i + 19], 3) << i;
    }
    EXPECT_EQ(line->DHdr(), v);
    // SetDHdr does not rewrite the line, so the marks remain for the caller to deal with.
    EXPECT_EQ(+line->ElStat, esAll);
    EXPECT_EQ(line->GetLinePenW0(), 3);
}

TEST(DWorkObjProps, FeatureRunsOfALine) {
    TTestRepos repos;
    TBuf rec = Line115({{0, 0, 0, 0}, {100, 0, 0, 1}, {200, 0, 0, 1}});
    const uint8_t styles[3][2] = {{1, 2}, {3, 4}, {3, 4}};
    for (int i = 0; i < 3; ++i) {
        PutU8(rec, 40 + 6 + 49 * i + 18, styles[i][0]);
        PutU8(rec, 40 + 6 + 49 * i + 19, styles[i][1]);
    }
    auto el = TElemObj::CreateFromPel(&repos, rec);
    int32_t n = 0;
    TLyxFeatId id;
    // Index 0 gives the style and weight of the first vertex and index 1 those of the second; n
    // comes back through the reference.
    el->GetFeatId(0, n, id);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(id.Typ, Fea_Line);
    EXPECT_EQ(id.dh.PenS, 1);
    EXPECT_EQ(id.dh.PenW, 2);
    el->GetFeatId(1, n, id);
    EXPECT_EQ(id.dh.PenS, 3);
    EXPECT_EQ(id.dh.PenW, 4);
    EXPECT_EQ(id.Lvl, 10);

    auto text = TElemObj::CreateFromPel(&repos, TextRecordABC());
    text->GetFeatId(0, n, id);
    EXPECT_EQ(id.Typ, Fea_Text);
    EXPECT_EQ(id.fn, 1);
    TAnalFeatRecA a;
    // The name comes from ElFeat, filled by hand here, while the font and level were not set there
    // and must come from the element.
    text->ElFeat.Typ = Fea_Text;
    text->ElFeat.Name.Assign("Popis");
    text->GetFeatRec0(a);
    EXPECT_EQ(a.FeaID.Typ, Fea_Text);
    EXPECT_EQ(a.FeaID.fn, 1);
    EXPECT_EQ(a.Name.Str(), "Popis");
    EXPECT_EQ(a.FeaID.Lvl, 20);
}

TEST(DWorkObjProps, CentroidNumberParts) {
    TTestRepos repos;
    auto c116 = TElemObj::CreateFromPel(&repos, PropsCentroid116(120050, 72718102, 0));
    EXPECT_EQ(c116->GetParcSkup(), 2);
    c116->SetParcSkup(9);
    EXPECT_EQ(c116->GetKu_Puvod(), -1);
    EXPECT_EQ(c116->GetParcSkup(), 9);
    // 72718102 is 727181 * 100 + 2. Group 9 leaves the territory alone but turns the last two
    // digits from 02 into 42, so they cannot be read as the plain group code.
    EXPECT_EQ(BodyI32(*c116, 40), 72718142);
    EXPECT_EQ(+c116->ElStat, esBody);
    c116->SetParcSkup(2);
    EXPECT_EQ(c116->GetKu_Puvod(), 0);
    c116->SetCentrDil(3);
    EXPECT_EQ(BodyI32(*c116, 36), 120053);
    EXPECT_EQ(BodyI32(*c116, 32) & 0x0800, 0x0800);
    // TestCentrFlag is more than a query: it corrects the flag word, marks the body and returns
    // true if it had to. A second call therefore returns false.
    EXPECT_TRUE(c116->TestCentrFlag()) << "sub-number 5 wants flag 0x0002";
    EXPECT_EQ(+c116->ElStat, esBody);
    EXPECT_EQ(BodyI32(*c116, 32), 0x10 | 0x0802);
    EXPECT_FALSE(c116->TestCentrFlag());

    auto c122 = TElemObj::CreateFromPel(&repos, PropsCentroid122(0x0800, 2, 30));
    EXPECT_TRUE(c122->TestCentrFlag());
    // The correction works both ways: 0x0800 is removed and 0x0002 is added.
    EXPECT_EQ(BodyU16(*c122, 32), 0x0002);
    EXPECT_EQ(+c122->ElStat, esBody);
    c122->SetKu_Puvod(700001);
    EXPECT_EQ(c122->GetKu_Puvod(), 0) << "only parcels of type code 8 and above keep a former territory";
    c122->SetParcSkup(9);
    c122->SetKu_Puvod(700001);
    EXPECT_EQ(c122->GetKu_Puvod(), 700001);
    EXPECT_EQ(c122->GetElAtrI32(4197, 0), 700001);
    // Back in a KN group the former territory stays until cleared, in place (the length is kept).
    c122->SetParcSkup(2);
    c122->SetKu_Puvod(0);
    EXPECT_EQ(c122->GetKu_Puvod(), 700001);
    const int32_t len = c122->ElLen_;
    EXPECT_TRUE(c122->ClearKu_Puvod());
    EXPECT_EQ(c122->GetKu_Puvod(), 0);
    EXPECT_EQ(c122->ElLen_, len);
    EXPECT_FALSE(c122->ClearKu_Puvod()) << "nothing left to clear";

    // With flag 0x0001 the group reads as 0 although the byte at 34 holds 2, and the flag word is
    // left as it is.
    auto text = TElemObj::CreateFromPel(&repos, PropsCentroid122(0x0001, 2, 30));
    EXPECT_FALSE(text->TestCentrFlag()) << "a text-form number";
    EXPECT_EQ(text->GetParcSkup(), 0);
}
