/*
 * Turns typed text into point numbers and back through in-memory settings of freshly created
 * lists, and compares every result with a literal value. The numbering type passed when a list is
 * created decides how many digits a number has and whether it carries a version after a dot. Parts
 * missing from the typed text come from the group set by SetCb4Skup, so most parsing expectations
 * depend on the group at that moment. Parsing and field validation can move that group themselves,
 * and therefore the order of statements inside a test matters. Printing, stepping to the next or
 * previous number and key-by-key entry are checked on the same kinds of list.
 */
#include "pointlists/SezObj0.h"

#include "SezTestKit.h"
#include "foundation/DSysUtil_Errors.h"
#include "foundation/PrehledKU.h"
#include "pointlists/SkcEdit.h"
#include "platform/Sound.h"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using SezCisla = SezFixture;

// Kat is -1 in these numbers, so the comparisons rest on ku, na, bo and ver.
TCisloBoduK K(uint16_t ku, uint16_t na, uint16_t bo, uint16_t ver = 0) {
    return MakeCisloBoduM2(-1, ku, na, bo, ver);
}

// A 12-digit list of group 6930 0012.
struct TList12 {
    // Type 7 prints and reads a version after a dot; the tests pass 2 for plain 12-digit numbers,
    // and 3 or 0 for lists that cannot print or split a number.
    explicit TList12(const std::string& name, uint8_t typCis = 7) : L(name, fmCreate, "Praha", 1, typCis) {
        // The group has point 0. A typed "5" borrows 6930 and 12 from it and becomes 6930 0012
        // 0005.
        L.SetCb4Skup(K(6930, 12, 0));
    }
    TXyzObjTest L;
};

// Binds itself as the current overview for the length of its own life, so it must be created
// before the calls that look up a territory and must outlive them. It accepts 600008 alone, and
// its serial number 5 leads to the prefix 50 in the expected numbers (5 × 10).
class TOverview : public TPrehledKUPort {
public:
    TOverview() { SetPrehledKU(this); }
    ~TOverview() override { SetPrehledKU(nullptr); }
    bool SetKATUZE(int32_t Kat) override {
        // The code is stored even when the answer is false, so BlKOD returns the last code asked
        // for, not the last one accepted.
        FKat = Kat;
        return Kat == 600008;
    }
    int32_t BlKOD() const override { return FKat; }
    int32_t PorCis() const override { return 5; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t) override { return 0; }
    int32_t FKat = 0;
};

TEST_F(SezCisla, ParsingTwelveDigits) {
    TList12 t(Path("a.XYZ2"));
    TXyzObj0& l = t.L;
    struct Case {
        const char* text;
        int32_t result;
        TCisloBoduK cb;
    };
    // Digits are split from the right: four for bo, four for na, the rest for ku. "130005" is
    // therefore na 13, bo 5 with ku 6930 from the group, and the eight digits of " 69300012 " are
    // na 6930, bo 12, not a group. Result 0 means accepted, a positive value refuses the text, and
    // -3 stands for empty text, which still yields the group with point 0. The thirteen-digit text
    // returns its own length, 13.
    const Case cases[] = {
        {"5", 0, K(6930, 12, 5)},
        {"130005", 0, K(6930, 13, 5)},
        {" 69300012 ", 0, K(6930, 6930, 12)},
        {"693100120005", 4, K(6931, 12, 5)},
        {"800120005", 1, K(8, 12, 5)},
        {"0000001200000", 13, UndefCisloBoduK},
        {"", -3, K(6930, 12, 0)},
        {"6930001a0005", 4, UndefCisloBoduK},
        {"12.x", 1, UndefCisloBoduK},
    };
    for (const auto& c : cases) {
        TCisloBoduK cb;
        EXPECT_EQ(l.StrToCbK(cb, c.text, false), c.result) << c.text;
        // A refused text may still deliver its parsed parts, as 6931 and 8 do here, so the number
        // is compared even when the result is not 0.
        EXPECT_EQ(cb.c3, c.cb.c3) << c.text;
        EXPECT_EQ(+cb.Kat, -1) << c.text;
    }

    // The same text gave 4 above. This switch alone makes group 6931 acceptable in a list whose
    // group is 6930.
    l.XYZData()->CB_JinyOkres = true;
    TCisloBoduK cb;
    EXPECT_EQ(l.StrToCbK(cb, "693100120005", false), 0);
    l.XYZData()->CB_JinyOkres = false;

    // Only a group typed.
    EXPECT_EQ(l.StrToCbK(cb, "693000120000", true), 0);
    // The group is moved away first so that a change can be seen. A text with point 0 then returns
    // -1 and makes 6930 0012 the new group.
    l.SetCb4Skup(K(7000, 1, 0));
    EXPECT_EQ(l.StrToCbK(cb, "693000120000", false), -1);
    EXPECT_EQ(l.Cb4Skup(), K(6930, 12, 0));
    // The previous call replaced the group, so it has to be set again. With Cb4ZmSk off the same
    // text returns -2 and the group stays 7000 0001.
    l.SetCb4Skup(K(7000, 1, 0));
    l.Cb4ZmSk = false;
    EXPECT_EQ(l.StrToCbK(cb, "693000120000", false), -2);
    EXPECT_EQ(l.Cb4Skup(), K(7000, 1, 0));

    TCisloBoduKM km;
    // The group is still 7000 0001 here, but a full twelve-digit text needs nothing from it.
    EXPECT_EQ(l.StrToCb(km, "693000120005", false), 0);
    EXPECT_EQ(km.c12(), K(6930, 12, 5));
}

TEST_F(SezCisla, ParsingTenAndFifteenDigits) {
    // Type 6 splits ten digits into 2 + 4 + 4, so "1200050007" is ku 12, na 5, bo 7.
    TXyzObjTest ten(Path("b.XYZ2"), fmCreate, "Praha", 1, 6);
    ten.SetCb4Skup(K(12, 5, 0));
    TCisloBoduK k;
    // The six digits before the dot are na 00 and bo 0123. The zero na is filled with 5 from the
    // group, and ".004" becomes version 4.
    EXPECT_EQ(ten.StrToCbK(k, "000123.004", false), 0);
    EXPECT_EQ(k, K(12, 5, 123, 4));
    EXPECT_EQ(ten.StrToCbK(k, "1200050007", false), 0);
    EXPECT_EQ(k, K(12, 5, 7));

    TOverview ov;
    TXyzObjTest l(Path("c.XY15"), fmCreate, "Praha", 1, 8);
    l.SetCb4Skup(CisloBoduMNaK(MakeCisloBoduM(600100, 50, 7, 0)));
    struct Case {
        const char* text;
        int32_t result;
        TCisloBoduM cb;
    };
    // Fifteen digits split into 6 + 5 + 4. In "000000900120045" the middle 90012 starts with 9,
    // which gives Kat 9, ku 9 and na 12. Kat 1 is replaced by the group's 600100, and "45" takes
    // both Kat 600100 and na 7. The prefix ku is 50 for 600008 and 0 for 600100, which the
    // overview does not know. Point 0 returns -2, and sixteen digits return their length.
    const Case cases[] = {
        {"600008000120045", 0, MakeCisloBoduM(600008, 50, 12, 45)},
        {"000000900120045", 0, MakeCisloBoduM(9, 9, 12, 45)},
        {"000000900120000", -2, MakeCisloBoduM(9, 9, 12, 0)},
        {"45", 0, MakeCisloBoduM(600100, 0, 7, 45)},
        {"000001000120045", 0, MakeCisloBoduM(600100, 0, 12, 45)},
        {"", -3, MakeCisloBoduM(0, 0, 0, 0)},
        {"6000080001200451", 16, UndefCisloBoduM},
    };
    for (const auto& c : cases) {
        TCisloBoduM m;
        EXPECT_EQ(l.StrToCbM(m, c.text, false), c.result) << c.text;
        EXPECT_EQ(m, c.cb) << c.text;
    }
    // A leading "-" is the territory code -1, which a number takes from the group.
    TCisloBoduM m;
    EXPECT_EQ(l.StrToCbM(m, "-00001000120045", false), 0);
    EXPECT_EQ(+m.Kat, 600100) << "a territory below 600008 takes the group's";
    // The sign takes the place of one of the six territory digits, so the next five still read
    // 00012.
    EXPECT_EQ(m.Zpmz(), 12);
}

TEST_F(SezCisla, Printing) {
    TList12 t(Path("p.XYZ2"), 2);
    TXyzObj0& l = t.L;
    EXPECT_EQ(l.TiskCisBodK(K(6930, 12, 5)), "693000120005");
    EXPECT_EQ(l.TiskCisBodK(K(6930, 12, 5), '-'), "6930-0012-0005");
    EXPECT_EQ(l.TiskCisBod(TCisloBoduKM::Of(K(6930, 12, 5)), " x"), "693000120005 x");
    // The form with the trailing underscore pads the parts to fixed widths, while the one without
    // it prints the bare values, 6930-12-5.
    EXPECT_EQ(l.TiskKU_Zpmz_Vcb_(TCisloBoduKM::Of(K(6930, 12, 5))), "6930-0012-0005");
    EXPECT_EQ(l.TiskKU_Zpmz_Vcb(TCisloBoduKM::Of(K(6930, 12, 5))), "6930-12-5");
    EXPECT_EQ(l.TiskZpmzVcb(TCisloBoduKM::Of(K(6930, 12, 5))), "120005");
    // A zero na disappears together with the padding of bo, so 5 is printed and not 00000005.
    EXPECT_EQ(l.TiskZpmzVcb(TCisloBoduKM::Of(K(6930, 0, 5))), "5");
    // In ku 9 the last digit of bo goes behind a dot: 441 is 44.1, and 440 is plain 44 because a
    // zero is left off. In ku 6930 the same 441 is printed whole.
    EXPECT_EQ(l.TiskZpmz_Vcb(TCisloBoduKM::Of(K(9, 12, 441))), "12-44.1");
    EXPECT_EQ(l.Tisk_Vcb(TCisloBoduKM::Of(K(9, 12, 440))), "44");
    EXPECT_EQ(l.Tisk_Vcb(TCisloBoduKM::Of(K(6930, 12, 441))), "441");
    // Four digits are kept for ku, so 16930 prints as 6930.
    EXPECT_EQ(TXyzObj0::TiskCisBod12(K(16930, 12, 5)), "693000120005");
    EXPECT_EQ(l.TiskCbSkup(), "69300012");
    EXPECT_EQ(l.TiskCbZpmz(), "0012");

    TList12 v(Path("v.XYZ2"), 7);
    EXPECT_EQ(v.L.TiskCisBodK(K(6930, 12, 5, 4)), "693000120005.004");
    // The switch removes the version from the text although the number still holds version 4.
    v.L.SetJenIdx_0(true);
    EXPECT_EQ(v.L.TiskCisBodK(K(6930, 12, 5, 4)), "693000120005");
    TList12 x(Path("x.XYZ2"), 3);
    EXPECT_EQ(x.L.TiskCisBodK(K(6930, 12, 5)), "??cb??");

    TXyzObjTest m(Path("m.XY15"), fmCreate, "Praha", 1, 8);
    const TCisloBoduM pole = MakeCisloBoduM(9, 9, 12, 45);
    // Kat 9 is written as six zeros and a 9 at the head of the five-digit middle, 90012, which is
    // the form the fifteen-digit parser reads back to the same number.
    EXPECT_EQ(m.TiskCisBodM(pole), "000000900120045");
    EXPECT_EQ(m.TiskCisBodM(MakeCisloBoduM(600008, 50, 12, 45)), "600008000120045");
    EXPECT_EQ(m.TiskCisBod(TCisloBoduKM::Of(pole)), "000000900120045");
    EXPECT_EQ(m.TiskKU_Zpmz_Vcb_(TCisloBoduKM::Of(MakeCisloBoduM(600008, 50, 12, 45))), "600008-00012-0045");
    // The number passes through its K form here and must come back with territory 600008 intact.
    EXPECT_EQ(m.TiskCisBodK(CisloBoduMNaK(MakeCisloBoduM(600008, 50, 12, 45))), "600008000120045");
}

TEST_F(SezCisla, PointLines) {
    TList12 t(Path("l.XYZ"), 2);
    t.L.DesMist = 2;
    // Bod takes X before Y, while the printed line shows Y first.
    TDSezRec_2 b = Bod(6930, 12, 5, 1043567.12, 745123.45);
    b.Z = 312.5;
    // Each bit lets a part of the line be printed. When 4 alone remains below, the coordinates and
    // quality are printed, and number and height become blanks of the same width, so the columns
    // stay aligned.
    b.BStatS = 2 | 4 | 8;
    EXPECT_EQ(t.L.TiskBodu(b), "693000120005  745123.45  1043567.12   312.50 3");
    // The second argument leaves out the height column altogether, where a missing height would
    // leave it blank.
    EXPECT_EQ(t.L.TiskBodu(b, true), "693000120005  745123.45  1043567.12 3");
    b.BStatS = 4;
    EXPECT_EQ(t.L.TiskBodu(b), std::string(12, ' ') + "  745123.45  1043567.12          3");
    EXPECT_EQ(t.L.TiskBoduErrPozem(b), std::string(12, '?') + "  745123.45  1043567.12 3");

    // The .XYZ2 list prints a second position after the first, or a note in its place while XYpol
    // is undefined.
    TList12 p(Path("l.XYZ2"), 2);
    p.L.DesMist = 2;
    b.BStatS = 2 | 4 | 8;
    const std::string head = "693000120005  745123.45  1043567.12   312.50";
    EXPECT_EQ(p.L.TiskBodu(b), head + " 3  bod nemá polohu");
    b.XYpol = {1043567.10, 745123.40};
    // With K_P set, the first quality column shows "-" and the code 4 closes the line. With K_P 0
    // it is the other way round: 3 in the first column and "-" at the end. Zpol is not set yet, so
    // its column is blank.
    b.KK.K_P = 4;
    EXPECT_EQ(p.L.TiskBodu(b), head + " -  745123.40  1043567.10          4");
    b.Zpol = 312.0;
    b.KK.K_P = 0;
    EXPECT_EQ(p.L.TiskBodu(b), head + " 3  745123.40  1043567.10   312.00 -");
    // This form prints both codes as they are, 3 and 0, and no heights.
    EXPECT_EQ(p.L.TiskBoduErrPozem(b), "693000120005  745123.45  1043567.12 3  745123.40  1043567.10 0");
}

TEST_F(SezCisla, PartsAndKinds) {
    TList12 t(Path("k.XYZ2"), 2);
    TXyzObj0& l = t.L;
    EXPECT_EQ(l.CbMaxLength(), 12);
    EXPECT_EQ(l.SkcMaxLength(), 8);
    TList12 v(Path("k2.XYZ2"), 7);
    EXPECT_EQ(v.L.CbPictureMask(), "999999999999.999");
    v.L.SetJenIdx_0(true);
    EXPECT_EQ(v.L.CbPictureMask(), "999999999999");
    TXyzObjTest ten(Path("k3.XYZ2"), fmCreate, "Praha", 1, 6);
    // 14 is ten digits plus the four characters of ".999"; the prefix is 2 + 4 digits.
    EXPECT_EQ(ten.CbMaxLength(), 14);
    EXPECT_EQ(ten.SkcMaxLength(), 6);

    TCisloBoduKM cb = l.ToCislo(-1, 6930, 12, 5);
    EXPECT_EQ(l.GetKat(cb), 6930);
    EXPECT_EQ(l.GetZpmz(cb), 12);
    // Point 0 counts as a number without a point; the setter below makes it nonzero again, and the
    // following checks use that number.
    l.SetVcb(cb, 0);
    EXPECT_TRUE(l.JeBezCb(cb));
    l.SetVcbKM_1(cb);
    EXPECT_TRUE(l.TestVcbNotNul(cb));
    EXPECT_EQ(l.TestCisla(cb), 7);
    EXPECT_EQ(l.GseTypb(cb), 3);
    // The kind follows ku and na: ku 9 gives 1, while an ordinary sketch number gives 3. For two
    // numbers, one with na 0 and one with na 4, the result is 3.
    EXPECT_EQ(l.GseTypb(l.ToCislo(-1, 9, 0, 5)), 1);
    EXPECT_EQ(TXyzObj0::GseTypb2B(K(6930, 0, 1), K(6930, 4, 1)), 3);
    // 6930 × 10000 + 12.
    EXPECT_EQ(l.Predcisli(cb), 69300012);
    // For Kat -1 the sign covers the whole value, -(1 × 100000 + 12), not -100000 + 12. Kat 9
    // gives 9 × 10000 + 12, and 600008 × 100000 + 12 no longer fits in 32 bits.
    EXPECT_EQ(TXyzObj0::PredcisliM(MakeCisloBoduM(-1, 0, 12, 1)), -100012);
    EXPECT_EQ(TXyzObj0::PredcisliM(MakeCisloBoduM(9, 9, 12, 1)), 90012);
    EXPECT_EQ(TXyzObj0::PredcisliM(MakeCisloBoduM(600008, 50, 12, 1)), 60000800012);

    // K_O is -4 and the result is 4, so the sign is dropped. Next K_P 2 takes precedence over it,
    // then na 0 gives 3 and ku 9 gives 1 even though K_P is still 2.
    TDSezRec_2 b = Bod(6930, 12, 5, 0, 0, -4);
    EXPECT_EQ(l.GetTpVypocty(b), 4);
    b.KK.K_P = 2;
    EXPECT_EQ(l.GetTpVypocty(b), 2);
    b.CbN = l.ToCislo(-1, 6930, 0, 5);
    EXPECT_EQ(l.GetTpVypocty(b), 3);
    b.CbN = l.ToCislo(-1, 9, 12, 5);
    EXPECT_EQ(l.GetTpVypocty(b), 1);

    const TCisloBoduK k = K(6930, 12, 5);
    EXPECT_EQ(l.VlastniCislo(&k), 5);
    TList12 none(Path("k4.XYZ2"), 0);
    // The inner handler checks the text and throws again, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                none.L.VlastniCislo(&k);
            } catch (const ErrNemaSkup& e) {
                EXPECT_STREQ(e.what(), "Číslovaní je bez předčíslí");
                throw;
            }
        },
        ErrNemaSkup);
}

TEST_F(SezCisla, Numbering) {
    TList12 t(Path("n.XYZ2"), 2);
    TXyzObj0& l = t.L;
    // The number offered first does not come from the group: the group is 6930 0012, the offer
    // 7000 0001 0001.
    EXPECT_EQ(TCisloBoduK{l.NovCbD}, (TCisloBoduK{700, {7000, 1, 1}, 0}));
    TXyzObjTest ten(Path("n10.XYZ2"), fmCreate, "Praha", 1, 1);
    EXPECT_EQ(+ten.NovCbD.Kat, 99);
    TXyzObjTest m(Path("n15.XY15"), fmCreate, "Praha", 1, 8);
    EXPECT_EQ(+m.NovCbD.c3.ku, 17000);

    struct Step {
        TCisloBoduK in, out;
        bool ok;
    };
    // 4000 is the first point number not used, so 3999 carries into na. When na passes 9999 it
    // restarts at 0 and ku moves on by ten, 6930 to 6940, while 9 goes to 10. Reaching 10000
    // returns false, yet the number has been changed. 65535 must carry like the others and not
    // wrap to 0.
    const Step steps[] = {
        {K(6930, 12, 3999), K(6930, 13, 1), true},
        {K(6930, 12, 5), K(6930, 12, 6), true},
        {K(6930, 9999, 3999), K(6940, 0, 1), true},
        {K(9, 9999, 3999), K(10, 0, 1), true},
        {K(9990, 9999, 3999), K(10000, 0, 1), false},
        {K(6930, 12, 65535), K(6930, 13, 1), true},
    };
    for (const auto& s : steps) {
        TCisloBoduK c = s.in;
        EXPECT_EQ(l.GseIklK(c, 4000), s.ok) << s.in.c3.na;
        EXPECT_EQ(c, s.out) << s.in.c3.na;
    }
    // Ten-digit numbers step ku by one and have two digits for it, so 99 is the last.
    TCisloBoduK c = K(99, 9999, 3999);
    EXPECT_FALSE(ten.GseIklK(c, 4000));
    EXPECT_EQ(c, K(100, 0, 1));
    TCisloBoduM cm = MakeCisloBoduM(9, 9, 9999, 3999);
    EXPECT_FALSE(TXyzObj0::GseIklM(cm, 4000));
    cm = MakeCisloBoduM(600008, 50, 899999, 3999);
    EXPECT_FALSE(TXyzObj0::GseIklM(cm, 4000));
    EXPECT_EQ(cm, MakeCisloBoduM(600008, 50, 0, 1));

    // Going down, bo 1 borrows from na and continues at 9999, not at 3999, so this does not undo
    // the step up. The version is cleared. From ku 10 or 9 there is nothing below, and the result
    // is all zeros.
    const Step decs[] = {
        {K(6930, 12, 1, 3), K(6930, 11, 9999), true},
        {K(6930, 0, 1), K(6920, 9999, 9999), true},
        {K(10, 0, 1), K(0, 0, 0), true},
        {K(9, 0, 1), K(0, 0, 0), true},
        {K(6930, 12, 7), K(6930, 12, 6), true},
    };
    for (const auto& s : decs) {
        TCisloBoduK d = s.in;
        EXPECT_EQ(l.DecCbK(d), s.out);
        EXPECT_EQ(d, s.out);
    }
    TCisloBoduK d10 = K(12, 0, 1);
    EXPECT_EQ(ten.DecCbK(d10), K(11, 9999, 9999));
    // The M form does not borrow from the territory: at na 0 and bo 1 it gives the undefined
    // number.
    TCisloBoduM dm = MakeCisloBoduM(600008, 50, 0, 1);
    EXPECT_EQ(m.DecCbM(dm), UndefCisloBoduM);

    for (uint16_t i = 1; i <= 3; ++i)
        t.L.Pridej(Bod(6930, 12, i, i, i));
    // Points 2 and 3 exist, so the number offered after 1 is 4.
    l.DalsiCisloK(K(6930, 12, 1));
    EXPECT_EQ(TCisloBoduK{l.NovCbD}, K(6930, 12, 4));
    TCisloBoduK next;
    l.GetNovCb(next);
    EXPECT_EQ(next, K(6930, 12, 4));
    // An all-zero number brings back the starting offer.
    l.DalsiCislo(TCisloBoduKM::Of(K(0, 0, 0)));
    EXPECT_EQ(TCisloBoduK{l.NovCbD}, (TCisloBoduK{700, {7000, 1, 1}, 0}));
}

// A field that remembers its colour.
struct TField : TCisBodField {
    std::string T;
    int32_t Colours = 0;
    bool White = false;
    std::string Text() const override { return T; }
    void SetValid(bool Valid) override {
        White = Valid;
        ++Colours;
    }
};

TEST_F(SezCisla, Entry) {
    TList12 t(Path("e.XYZ2"), 2);
    TXyzObj0& l = t.L;
    int32_t beeps = 0;
    // The handler holds a reference to the local counter, so it is removed below before the
    // counter goes away.
    platform::SetBeepHandler([&] { ++beeps; });
    const TCisBodKeyCheck cb(l, false, l.CbMaxLength());
    // The arguments after the text are the caret, the start of the selection and its length.
    auto r = cb.Key(U'1', "693000", 6, 6, 0);
    EXPECT_TRUE(r.Accepted);
    EXPECT_EQ(r.Text, "6930001");
    EXPECT_EQ(r.Caret, 7);
    EXPECT_TRUE(r.Valid);
    // The key is accepted and the text completed. Valid turns false because of group 6931, so a
    // number can be typed to its end while it is marked wrong.
    r = cb.Key(U'5', "69310012000", 11, 11, 0);
    EXPECT_EQ(r.Text, "693100120005");
    EXPECT_FALSE(r.Valid);
    // With an empty selection, backspace removes the character before the caret, here the 1 at
    // position 3.
    r = cb.Key(TCisBodKeyCheck::KeyBack, "6931x", 4, 0, 0);
    EXPECT_EQ(r.Text, "693x");
    EXPECT_EQ(r.Caret, 3);
    // The selection "23" is replaced by the 7, and the caret ends behind it at 2.
    r = cb.Key(U'7', "123456", 3, 1, 2);
    EXPECT_EQ(r.Text, "17456");
    EXPECT_EQ(r.Caret, 2);
    EXPECT_EQ(beeps, 0);
    // A refused key leaves the text as it was and beeps once.
    r = cb.Key(U'a', "12", 2, 2, 0);
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.Text, "12");
    EXPECT_EQ(beeps, 1);
    r = cb.Key(TCisBodKeyCheck::KeyEnter, "12", 2, 2, 0);
    EXPECT_TRUE(r.Accepted);
    EXPECT_EQ(r.Text, "12");
    platform::SetBeepHandler({});

    struct Case {
        int32_t len;
        const char* text;
        bool ok;
    };
    // Length 8 takes four digits for na and the rest for ku: "90001" is ku 9, na 1, while "90000"
    // fails for na 0. Length 6 allows two digits for ku, so the seven digits of "1000012" are too
    // many.
    const Case cases[] = {
        {8, "90001", true}, {8, "69300012", true}, {8, "80012", false}, {8, "69310012", false},
        {8, "90000", false}, {6, "120005", true}, {6, "1000012", false}, {8, "12a4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(l.SkcCustomValidate(c.len, c.text), c.ok) << c.text;
    l.XYZData()->CB_JinyOkres = true;
    EXPECT_TRUE(l.SkcCustomValidate(8, "69310012"));
    const TCisBodKeyCheck skc(l, true, 8);
    EXPECT_TRUE(skc.Key(U'2', "6931001", 7, 7, 0).Valid);
    l.XYZData()->CB_JinyOkres = false;

    TCisloBoduKM km;
    // No field at all gives the same result as an empty text.
    EXPECT_EQ(l.CisBodValid(nullptr, km), -3);
    TField f;
    f.T = "5";
    EXPECT_EQ(l.CisBodValid(&f, km), 0);
    EXPECT_TRUE(f.White);
    EXPECT_EQ(km.c12(), K(6930, 12, 5));
    f.T = "694000130000";
    TCisloBoduKM seen;
    // The callback gets the number with point 0 and may replace it; the caller receives the
    // replacement 6940 13 1. The result stays -1 and the field is coloured as not valid.
    EXPECT_EQ(l.CisBodValid(&f, km, [&](TXyzObj0*, TCisloBoduKM& c) {
        seen = c;
        c.SetC12(K(6940, 13, 1));
    }),
              -1);
    EXPECT_FALSE(f.White);
    EXPECT_EQ(seen.c12(), K(6940, 13, 0));
    EXPECT_EQ(km.c12(), K(6940, 13, 1));
    TCisloBoduK k;
    f.T = "7";
    // The "7" is completed with 6940 13, because the point-0 text above also moved the list's
    // group.
    EXPECT_EQ(l.CisBodValidK(&f, k), 0);
    EXPECT_EQ(k, K(6940, 13, 7));
}

} // namespace
} // namespace tarvo::test
