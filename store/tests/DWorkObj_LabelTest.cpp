/*
 * Checks how point-number and height labels are stored, turned into text and measured, and how
 * texts, symbols and vertex numbers of the same element class are set and read back. Labels are
 * built through the fixture, then read both by their accessors and as raw bytes at fixed offsets,
 * so the stored layout is pinned along with the text. That layout follows repos.FRepXY_2, which a
 * test has to set before it builds the element. The font library is global state: the limits test
 * installs a fake one and removes it again.
 */
#include "store/DWorkObj.h"

#include "display/DgElem.h"
#include "display/tests/DgElemFixtures.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj_Atr.h"
#include "store/DWorkObj_Label.h"
#include "store/DWorkObj_VfpId.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The copy goes through memcpy because an offset such as 26 is not aligned for an int32_t, and
// reading it through a cast pointer would be undefined. The offset counts from ed() and is not
// checked against the element's length.
template <class T> T At(const TElemObj& e, size_t ofs) {
    T v;
    std::memcpy(&v, e.ed() + ofs, sizeof v);
    return v;
}

template <class T> void Put(TElemObj& e, size_t ofs, T v) {
    std::memcpy(e.ed() + ofs, &v, sizeof v);
}

// Holds one store with its origin at (0, 0) and centimetre units, so a coordinate of 100 m is
// 10000 in stored limits and a height of 3 m is 300.
class LabelTest : public ::testing::Test {
protected:
    LabelTest() {
        repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
        repos.FTxMerKoef = 1;
    }
    // The font library outlives the fixture, so it is cleared here too; a test that stops early
    // would otherwise leave its fake to the next one.
    ~LabelTest() override { SetGdsFontLib(nullptr); }

    // Builds a number label at (100, 200), 1.5 wide and 2 high. SetPcb0 takes no flags, so the
    // flag word, which picks the parts of the number to show, is written straight into the header.
    std::unique_ptr<TElemObj> Pcb(uint8_t code, const TCisloBoduKM& cb, uint16_t flagp, std::string_view pred) {
        auto el = std::make_unique<TElemObj>(&repos, Full(code));
        el->SetPcb0({100, 200}, 3, cb, 1.5, 2, 0, 7);
        Put<uint16_t>(*el, offsetof(TAbstLabelHdr, flag), flagp);
        el->SetPcbPred(pred);
        return el;
    }
    // Builds a height label with an undefined point number. The height is rounded to whole
    // centimetres here: 245.678 becomes 24568, which is why the texts end in .68.
    std::unique_ptr<TElemObj> Pvb(uint8_t code, double h, uint16_t flagv) {
        auto el = std::make_unique<TElemObj>(&repos, Full(code));
        el->SetPvb0({100, 200}, 0, repos.TrObj->ToLong(h), TCisloBoduKM::Of(UndefCisloBoduK), 1, 2, 0, 1);
        Put<uint16_t>(*el, offsetof(TAbstLabelHdr, flag), flagv);
        return el;
    }
    TTestRepos repos;
};

} // namespace

TEST_F(LabelTest, LetteredHeights) {
    // The last hex digit of the flags is the number of decimals, the next one shortens the whole
    // part (2 leaves 45 of 245) and 0x100 turns the point into a comma. With no decimals the
    // separator is still returned, but the joined text leaves it out, as in "3".
    const struct {
        double h;
        uint16_t flagv;
        const char *whole, *decimal, *sep, *text;
    } cases[] = {
        {245.678, 0x22, "45", "68", ".", "45.68"},
        {245.678, 0x122, "45", "68", ",", "45,68"},
        {245.678, 0x02, "245", "68", ".", "245.68"},
        {3.0, 0x00, "3", "", ".", "3"},
        {0.5, 0x01, "0", "5", ".", "0.5"},
        {1005.2, 0x31, "5", "2", ".", "5.2"},
    };
    for (TSezTyp kind : {ss_qyd2, ss_qy15}) {
        repos.FRepXY_2 = kind;
        for (const auto& c : cases) {
            // Type 109 goes with the 15-digit store and 119 with the other; the texts must not
            // depend on which one holds the height.
            auto el = Pvb(kind == ss_qy15 ? 109 : 119, c.h, c.flagv);
            std::string whole, decimal, sep;
            el->GetPvbTxt(whole, decimal, sep);
            EXPECT_EQ(whole, c.whole) << c.h << " " << c.flagv;
            EXPECT_EQ(decimal, c.decimal) << c.h << " " << c.flagv;
            EXPECT_EQ(sep, c.sep) << c.h << " " << c.flagv;
            EXPECT_EQ(el->GetPvbTxt(), c.text) << c.h << " " << c.flagv;
        }
    }
    // The height stands behind the number: at 26 in the short form, at 32 in the long one.
    repos.FRepXY_2 = ss_qyd2;
    EXPECT_EQ(At<int32_t>(*Pvb(119, 3, 0), 26), 300);
    repos.FRepXY_2 = ss_qy15;
    EXPECT_EQ(At<int32_t>(*Pvb(109, 3, 0), 32), 300);
}

TEST_F(LabelTest, LetteredPointNumbers) {
    const TCisloBoduKM cb = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 5, 0));
    // Flag 1 shows the last two parts of the number, 2 shows all three, and 0 and 3 show the last
    // part alone. Of the prefix two characters are kept, so "ABC" gives "AB5".
    const struct {
        uint16_t flagp;
        const char *pred, *text;
    } cases[] = {{1, "P", "P12-5"}, {2, "P", "P6930-12-5"}, {0, "P", "P5"}, {3, "P", "P5"}, {0, "", "5"},
                 {0, "ABC", "AB5"}};
    for (const auto& c : cases) {
        auto el = Pcb(125, cb, c.flagp, c.pred);
        std::string pred, text;
        el->GetPcbTxt(pred, text);
        EXPECT_EQ(pred, std::string(c.pred).substr(0, 2)) << c.flagp << c.pred;
        EXPECT_EQ(text, c.text) << c.flagp << c.pred;
    }
    // In UTF-8 this letter takes two bytes, in the stored ANSI text one. The second prefix byte at
    // 27 must therefore be zero, which shows the text was converted before it was cut.
    auto el = Pcb(125, cb, 0, "Ž");
    EXPECT_EQ(el->PcbPred(), "Ž") << "one ANSI character";
    EXPECT_EQ(+At<uint8_t>(*el, 27), 0);
}

TEST_F(LabelTest, NumbersInTheStoresLayout) {
    // A 12-digit store keeps ku, na and bo at 20, the prefix at 26.
    const TCisloBoduKM k = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 5, 0));
    auto s = Pcb(125, k, 2, "P");
    // 20 bytes of common header, 6 of number and 2 of prefix make 28.
    EXPECT_EQ(s->eh().DLen, 28);
    EXPECT_EQ(At<GseTklc>(*s, 20), (GseTklc{6930, 12, 5}));
    EXPECT_EQ(At<char>(*s, 26), 'P');
    EXPECT_EQ(s->ToPcbCb(), k);
    EXPECT_EQ(s->ToPvbCb(), k);
    EXPECT_EQ(s->XYD().X, 100);
    EXPECT_NEAR(s->Height(), 2, 1e-12);
    EXPECT_NEAR(s->Width(), 1.5, 1e-12);
    EXPECT_EQ(s->ElFont(), 7);
    EXPECT_EQ(s->ElTxCentr(), 3);

    // A 15-digit store writes the 12-byte number at 20 and the prefix at 32, even into a short type.
    repos.FRepXY_2 = ss_qy15;
    const TCisloBoduKM m = TCisloBoduKM::Of(MakeCisloBoduM(727181, 0, 12, 5));
    // Type 125 is the short form, yet it gets the same offsets as 108: the kind of store decides
    // the layout, not the type code.
    for (uint8_t code : {uint8_t(108), uint8_t(125)}) {
        auto l = Pcb(code, m, 0, "Q");
        EXPECT_EQ(At<TCisloBoduK>(*l, 20), repos.ToCisloK(m)) << +code;
        EXPECT_EQ(l->ToPcbCb(), m) << +code;
        EXPECT_EQ(At<char>(*l, 32), 'Q') << +code;
    }

    // Setting the label keeps its flags and prefix, marks body and limits, and clips sizes.
    auto l = Pcb(108, m, 2, "Q");
    // Clearing the status first makes the next check see just the bits that this one call sets.
    l->ElStat = 0;
    l->SetPcb0({1, 2}, 0, m, 2000, 2000, 0, 1);
    EXPECT_EQ(+l->ElStat, +esSize);
    // A size of 2000 does not fit the 16-bit field, so it stops at the highest value instead of
    // wrapping round to a small one.
    EXPECT_EQ(At<uint16_t>(*l, 8), 65535);
    EXPECT_EQ(At<uint16_t>(*l, 18), 2);
    EXPECT_EQ(l->PcbPred(), "Q");
    l->ElStat = 0;
    l->SetPcbPred("R");
    EXPECT_EQ(+l->ElStat, 0) << "the prefix marks nothing";
}

TEST_F(LabelTest, CopiedIntoTheLongForm) {
    const TCisloBoduKM k = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 5, 0));
    auto pcb = Pcb(125, k, 0x11, "P");
    // A rotation other than zero gives the byte comparison of the first 20 bytes something to
    // catch.
    pcb->SetRotat(1.25);
    auto pvb = Pvb(119, 245.678, 0x22);
    // The target store is declared before its elements because they keep a pointer to it, and it
    // must be destroyed after them. It has the same origin and units as the source, so positions
    // can be compared byte for byte.
    TTestRepos wide;
    wide.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
    wide.FRepXY_2 = ss_qy15;
    TElemObj n108(&wide, Full(108)), n109(&wide, Full(109));
    n108.AssignElem(*pcb);
    n109.AssignElem(*pvb);
    // The 12-byte number moves the rest back by 6: 20 + 12 + 2 of prefix is 34, and 20 + 12 + 4 of
    // height is 36.
    EXPECT_EQ(n108.eh().DLen, 34);
    EXPECT_EQ(n109.eh().DLen, 36);
    EXPECT_EQ(std::memcmp(n108.ed(), pcb->ed(), 20), 0) << "position, size, rotation, font, justification, flags";
    EXPECT_EQ(At<TCisloBoduK>(n108, 20), MakeCisloBoduM2(-1, 6930, 12, 5, 0));
    EXPECT_EQ(n108.PcbPred(), "P");
    EXPECT_EQ(n109.GetPvbTxt(), "45.68");
    EXPECT_TRUE(n108.ElStat & esSize);
}

TEST_F(LabelTest, TextsAndSymbolsFromParameters) {
    TElemObj text(&repos, Full(17));
    TGdsTxParam p;
    p.fn = 4;
    // Just the low byte, 0x12, comes back as the justification.
    p.fc = 0x0312;
    p.mx = 1.5; // the width
    p.my = 2.5; // the height
    p.TypRam = 16;
    text.SetText({10, 20}, p, std::string(9000, 'x'), 0.5, true);
    EXPECT_EQ(text.eh().EFlag, 0x4102) << "a cleared element's flags stay, the Kt2 form is added";
    // The text of 9000 characters is cut to 8181, the longest the element takes.
    EXPECT_EQ(text.ElTxt().size(), 8181u);
    EXPECT_NEAR(text.Height(), 2.5, 1e-12);
    EXPECT_NEAR(text.Width(), 1.5, 1e-12);
    EXPECT_EQ(text.ElFont(), 4);
    EXPECT_EQ(text.ElTxCentr(), 0x12);
    EXPECT_EQ(text.ElTxRam(), 16);
    EXPECT_NEAR(text.Rotat(), 0.5, 1e-8);
    EXPECT_TRUE(text.ElStat & esSize);
    EXPECT_GE(text.FDatLen(), ElemHeadLen + 8181 + 64);

    text.SetText1({1, 2}, 5, "Dům", 1, 2, 0, false, 9);
    EXPECT_EQ(text.eh().EFlag, 0x0102) << "the Kt2 form goes";
    EXPECT_EQ(text.ElTxt(), "Dům");
    // SetText1 has no parameter for the frame, so the 16 from the call before must survive.
    EXPECT_EQ(text.ElTxRam(), 16) << "the frame kind stays";
    EXPECT_EQ(text.ElFont(), 9);
    // Flags a caller set before (taken from the exchange file, of a geometric plan) stay.
    text.eh().EFlag = 0x4808;
    text.SetText({1, 2}, p, "Dům", 0, false);
    // 0x4808 loses the 0x4000 of the Kt2 form and gains 0x0002, while 0x0808 is left alone; the
    // next call puts 0x4000 back.
    EXPECT_EQ(text.eh().EFlag, 0x080A);
    text.SetText({1, 2}, p, "Dům", 0, true);
    EXPECT_EQ(text.eh().EFlag, 0x480A);

    TElemObj sym(&repos, Full(113));
    TGdsSymParam1 s;
    s.fn = 203;
    s.symb = 7;
    s.mx = 0.5;
    s.my = 0.25;
    sym.SetSymPar(s);
    EXPECT_EQ(sym.SymbFont(), 203);
    EXPECT_EQ(sym.Symb(), 7);
    // Scales are stored in fiftieths: 0.5 gives 25, and 0.25 gives 12.5, which is rounded to 12.
    EXPECT_EQ(At<uint16_t>(sym, 8), 25);
    EXPECT_EQ(At<uint16_t>(sym, 10), 12) << "halves to even";
    EXPECT_EQ(+sym.ElStat, 0);

    // Only texts carry identifiers.
    TVfpIdRec r;
    // Both fields start with plausible values, so the -1 afterwards proves that a refused call
    // resets the record.
    r.id = 5;
    r.ElInd = 3;
    EXPECT_FALSE(sym.GetOpuIdRec(r));
    EXPECT_EQ(r.id, -1);
    EXPECT_EQ(r.ElInd, -1);
}

TEST_F(LabelTest, LabelledVertex) {
    const TCisloBoduK k = MakeCisloBoduM2(-1, 6930, 12, 5, 0);
    for (uint8_t code : {uint8_t(121), uint8_t(111)}) {
        TElemObj line(&repos, Full(code));
        for (double x : {0.0, 1.0, 2.0})
            line.AddDPoint(TDPoint{x, 0}, 1);
        line.SetVeCbN(2, k);
        // Type 121 finds the number at the vertex index it was set on. Type 111 reports -1 for the
        // same calls, so a number given to its vertex cannot be found again.
        EXPECT_EQ(line.FindCbVertex(TCisloBoduKM::Of(k)), code == 121 ? 2 : -1) << +code;
        EXPECT_EQ(line.FindCbVertex(TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 6, 0))), -1);
    }
}

TEST_F(LabelTest, LimitsAndFenceByTheText) {
    const TCisloBoduKM k = TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, 12, 5, 0));
    const TCisloBoduKM m = TCisloBoduKM::Of(MakeCisloBoduM(727181, 0, 12, 5));
    const struct {
        TSezTyp kind;
        uint8_t code;
    } cases[] = {{ss_qyd2, 125}, {ss_qyd2, 119}, {ss_qy15, 108}, {ss_qy15, 109}};
    for (const auto& c : cases) {
        repos.FRepXY_2 = c.kind;
        const bool pcb = c.code == 108 || c.code == 125;
        auto el = pcb ? Pcb(c.code, c.kind == ss_qy15 ? m : k, 0, "") : Pvb(c.code, 245.678, 0x02);
        // The fake lays "5" or "245.68" from (100, 200) along X, 2 m per character, as high as the width
        // towards -Y; a fence around the far lower corner covers the text but not the position.
        const double len = 2.0 * (pcb ? 1 : 6), high = pcb ? 1.5 : 1;
        TGdsComplexElem corner(1), away(2);
        // For the height label this fence spans 111.5 to 112.5 along X and 198.5 to 199.2 along Y,
        // well away from the position (100, 200).
        test::SquareFence(corner, 99.5 + len, 199.5 - high, 100.5 + len, 200.2 - high);
        test::SquareFence(away, 150, 150, 160, 160);
        EXPECT_FALSE(el->FencePresah(corner)) << "no font library, no fence " << +c.code;
        EXPECT_TRUE(el->ComputeLimits()) << +c.code;
        EXPECT_TRUE(EqualLRect(el->eh().LimL, SetLRect(10000, 20000, 10000, 20000))) << "the position alone";

        SetGdsFontLib(std::make_unique<TFakeFontLib>());
        EXPECT_TRUE(el->ComputeLimits()) << +c.code;
        const TDRect lim = el->GetLimits();
        EXPECT_NEAR(lim.X1, 100, 1e-9) << +c.code;
        EXPECT_NEAR(lim.Y1, 200 - high, 1e-9) << +c.code;
        EXPECT_NEAR(lim.X2, 100 + len, 1e-9) << +c.code;
        EXPECT_NEAR(lim.Y2, 200, 1e-9) << +c.code;
        EXPECT_TRUE(el->FencePresah(corner)) << +c.code;
        EXPECT_FALSE(el->FencePresah(away)) << +c.code;
        // The next round begins with the checks that need no library to be present.
        SetGdsFontLib(nullptr);
    }
}
