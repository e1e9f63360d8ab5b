/*
 * Selects points of small lists by criteria and reads back which ones were chosen. Setters on the
 * list's BodSel collect criteria, then VyberBody runs them over the list, or BodInSel tests a
 * single record without a run. VyberBody clears the criteria at its end, also after an exception,
 * but leaves the selection, so tests that repeat runs deselect in between. BodInSel clears
 * nothing, and there the tests call ClearBodSel themselves.
 */
#include "pointlists/SezObj0_Filtr.h"

#include "SezTestKit.h"
#include "display/DGData_S.h"
#include "foundation/DPomUtil.h"
#include "pointlists/SezObj0_Kresba.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarvo::test {
namespace {

using SezFiltr = SezFixture;

// Points 1..n of sketch 12 with heights i × 50 and notes where given.
struct TPoints {
    // Point i lies at i × 10, i × 10, so the six heights run from 50 to 300. The note list may be
    // shorter than six, and an empty string gives a point no note.
    TPoints(const std::string& name, const std::vector<std::string>& notes = {}) : L(name, fmCreate) {
        for (uint16_t i = 1; i <= 6; ++i) {
            TDSezRec_2 b = Bod(6930, 12, i, i * 10, i * 10);
            b.Z = i * 50.0;
            if (size_t{i} <= notes.size() && !notes[i - 1].empty())
                b.RefPoz = L.XYZData()->SezPozn->AppendP(b.CbN, notes[i - 1]);
            // The note reference has to be in the record before it is added.
            L.Pridej(b);
        }
    }
    // The selected point numbers in cursor order.
    std::vector<int> Selected() {
        std::vector<int> r;
        for (int32_t i = 0; i < L.Count(); ++i)
            if (L.GetSelectRow(i)) {
                // The selection is kept by row, but the point number is read from the current
                // record, so this moves the cursor of the list.
                L.SetCurRec(i);
                r.push_back(L.XYZData()->ActBod->FBod().CbN.c12().c3.bo);
            }
        return r;
    }
    TXyzObjTest L;
};

TEST_F(SezFiltr, CriteriaSelect) {
    TPoints p(Path("a.XYZ2"), {"pařez", "", "strom", "", "PAŘEZ u cesty"});
    TXyzObjTest& l = p.L;
    TXyzSelFiltr& f = *l.BodSel;
    EXPECT_FALSE(f.JeFiltr);
    // Without a filter the run takes all points.
    EXPECT_EQ(l.VyberBody(true), 6);
    l.DeSelectAll();

    struct Case {
        std::function<void()> set;
        std::vector<int> selected;
    };
    // lo and hi are in reverse order on purpose; such a range selects nothing and is not swapped.
    const TCisloBoduKM lo = KM(6930, 12, 4), hi = KM(6930, 12, 2), a = KM(6930, 12, 2), b = KM(6930, 12, 4);
    const Case cases[] = {
        {[&] { f.SetKeySel(&lo, &hi); }, {}},
        {[&] { f.SetKeySel(&a, &b); }, {2, 3, 4}},
        {[&] {
             // Both ends belong to the interval: heights 100, 150 and 200 are points 2, 3 and 4.
             // With SetVysSel(false) the same interval selects none of the six.
             f.SetIntVysek(true, 100, 200);
             f.SetVysSel(true);
         },
         {2, 3, 4}},
        {[&] {
             f.SetIntVysek(true, 100, 200);
             f.SetVysSel(false);
         },
         {}},
        {[&] { f.SetPoznSel(1, "*"); }, {1, 3, 5}},
        {[&] { f.SetPoznSel(2, ""); }, {2, 4, 6}},
        {[&] { f.SetPoznSel(1, "ŘEZ"); }, {1, 5}},
        {[&] { f.SetPoznSel(1, "^strom$"); }, {3}},
        {[&] { f.SetLimSel({15, 15, 40, 40}); }, {2, 3, 4}},
        {[&] { f.SetUserSel([](TXyzSelFiltr&, TDSezRec_2& b) { return b.CbN.c12().c3.bo % 2 == 0; }); },
         {2, 4, 6}},
        {[&] { f.SetJeKresba(true); }, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The setters run here and not when the table is built, so each run sees one case's
        // criteria.
        cases[i].set();
        l.VyberBody(true);
        EXPECT_EQ(p.Selected(), cases[i].selected) << i;
        EXPECT_TRUE(f.ActSel.Empty()) << "the run ends with ClearBodSel " << i;
        l.DeSelectAll();
    }
    TDSezRec_2 z = Bod(6930, 12, 1, 0, 0);
    // Just above the upper end is out, while exactly 100, the lower end, is in.
    z.Z = 200.01;
    f.SetIntVysek(true, 100, 200);
    f.SetVysSel(true);
    EXPECT_FALSE(f.BodInSel(z, ""));
    z.Z = 100;
    EXPECT_TRUE(f.BodInSel(z, ""));
}

TEST_F(SezFiltr, QualityCodesAndPositions) {
    TXyzObjTest l(Path("q.XYZ2"), fmCreate);
    TXyzSelFiltr& f = *l.BodSel;
    // The set is a bit mask in which bit n stands for quality code n.
    f.SetTPSel(1 << 3 | 1 << 4);
    struct Case {
        int8_t ko, kp;
        bool ok;
    };
    // One matching code is enough: 5 with 3 passes by K_P, 4 with -2 by K_O. Negative codes do not
    // count by their magnitude, so -3 fails although 3 is in the set.
    const Case cases[] = {{5, 3, true}, {3, 0, true}, {-3, -1, false}, {4, -2, true}, {5, 0, false}};
    for (const auto& c : cases) {
        TDSezRec_2 b = Bod(6930, 12, 1, 0, 0, c.ko);
        b.KK.K_P = c.kp;
        EXPECT_EQ(f.BodInSel(b, ""), c.ok) << int{c.ko} << " " << int{c.kp};
    }
    f.SetTPSel(0);
    TDSezRec_2 b = Bod(6930, 12, 1, 0, 0, 9);
    EXPECT_FALSE(f.BodInSel(b, "")) << "an empty set passes nothing with positions";
    TXyzObjTest x(Path("q.XYZ"), fmCreate);
    // In a list without second positions an empty set behaves differently: code 9 passes and code
    // 3 does not, until bit 3 is set.
    x.BodSel->SetTPSel(0);
    EXPECT_TRUE(x.BodSel->BodInSel(b, ""));
    b.KK.K_O = 3;
    EXPECT_FALSE(x.BodSel->BodInSel(b, ""));
    x.BodSel->SetTPSel(1 << 3);
    EXPECT_TRUE(x.BodSel->BodInSel(b, ""));

    f.ClearBodSel();
    f.SetXY2(3, 0, 0, 0);
    EXPECT_FALSE(f.JeFiltr) << "SetXY2 leaves JeFiltr";
    f.SetVfkTyp(3);
    EXPECT_FALSE(f.JeFiltr);
    f.SetIntVysek(false, 0, 1);
    EXPECT_FALSE(f.JeFiltr);
    f.SetVysSel(true);
    // Switching the interval off does not end the height criterion; EndVysSel does that.
    f.SetIntVysek(false, 0, 1);
    EXPECT_TRUE(f.ActSel.Contains(gsVysSel));
    f.EndVysSel();
    EXPECT_TRUE(f.JeFiltr) << "XY2 and VfkTyp are still set";
    f.SetAtrSel(0);
    EXPECT_TRUE(f.JeFiltr);
    f.ClearBodSel();

    struct XCase {
        int32_t kind;
        TDPoint pol;
        uint16_t stat1;
        bool ok;
    };
    // The first position is 0, 0, so pol.X is the distance between the two positions. Kind 1
    // refuses and kind 2 accepts a point without a second position. Kind 3 takes 4 mm as equal but
    // not 6 mm. Kind 4 refuses 0.1, the first limit itself, and kind 7 goes by a bit of BStatS1,
    // with no position needed.
    const XCase xs[] = {
        {1, UndefDPoint, 0, false}, {2, UndefDPoint, 0, true}, {3, {0.004, 0}, 0, true},
        {3, {0.006, 0}, 0, false},  {4, {0.2, 0}, 0, true},    {4, {0.1, 0}, 0, false},
        {5, {0.1, 0}, 0, true},     {6, {0.3, 0}, 0, false},   {7, UndefDPoint, 0x4000, true},
    };
    for (const auto& c : xs) {
        f.SetXY2(c.kind, 0.1, 0.2, 0.25);
        f.SetAtrSel(1);
        TDSezRec_2 p = Bod(6930, 12, 1, 0, 0);
        p.XYpol = c.pol;
        p.BStatS1 = c.stat1;
        EXPECT_EQ(f.BodInSel(p, ""), c.ok) << c.kind << " " << c.pol.X;
        f.ClearBodSel();
    }
    TDSezRec_2 v = Bod(6930, 12, 1, 0, 0);
    v.BStatS |= bsVfk | bsBudoucnost;
    // The record carries both flags; type 2 accepts it and type 1 does not.
    f.SetVfkTyp(2);
    f.SetAtrSel(1);
    EXPECT_TRUE(f.BodInSel(v, ""));
    f.SetVfkTyp(1);
    EXPECT_FALSE(f.BodInSel(v, ""));
}

TEST_F(SezFiltr, WorkDrawing) {
    TPoints p(Path("w.XYZ2"));
    TXyzSelFiltr& f = *p.L.BodSel;
    EXPECT_FALSE(f.JeQYD());
    TKresba k;
    // It is the kind of source that counts: the plain source attached further down gives false
    // again.
    p.L.SetSezGds(&k);
    EXPECT_TRUE(f.JeQYD());
    f.SetQydSelObj(true);
    f.SetJednoLvObj(true);
    p.L.VyberBody(true);
    EXPECT_EQ(p.Selected(), (std::vector<int>{2}));
    // The run itself opens both helper sets of the drawing and clears them in the same order when
    // it is done.
    EXPECT_EQ(k.Log, (std::vector<std::string>{"init", "initLV", "clear", "clearLV"}));
    TGDSourceS plain("Sez");
    p.L.SetSezGds(&plain);
    EXPECT_FALSE(f.JeQYD());
    // The list was declared before the sources and outlives them, so it must let go of them here.
    p.L.SetSezGds(nullptr);
}

TEST_F(SezFiltr, FailuresAndLimits) {
    TPoints p(Path("f.XYZ2"));
    TXyzObjTest& l = p.L;
    TXyzSelFiltr& f = *l.BodSel;
    // Nested repetition makes this pattern extremely costly on a long text that fails at its end.
    // The test asks for a plain false in that case, and for the same filter to work on the next
    // text.
    f.SetPoznSel(1, "(a+)+$");
    TDSezRec_2 b = Bod(6930, 12, 1, 0, 0);
    EXPECT_FALSE(f.BodInSel(b, std::string(5000, 'a') + "b"));
    EXPECT_TRUE(f.BodInSel(b, "aaa"));
    f.ClearBodSel();
    EXPECT_THROW(f.SetPoznSel(1, "(a"), platform::Exception);
    // The criterion is already registered when the pattern is rejected, so the caller has to clear
    // the filter after the exception.
    EXPECT_TRUE(f.ActSel.Contains(gsPoznSel));
    f.ClearBodSel();

    int32_t counts = 0;
    // The handler refers to the local counter and is unregistered at the end of the test.
    const auto id = platform::MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_SEZSELCOUNT)
            ++counts;
    });
    EXPECT_EQ(l.VyberBody(false), 0) << "nothing selected: at once";
    EXPECT_EQ(counts, 0);
    // Points 1 and 2 are selected before point 3 throws. They stay selected, which is why SelCount
    // is 2 afterwards.
    f.SetUserSel([](TXyzSelFiltr&, TDSezRec_2& b) -> bool {
        if (b.CbN.c12().c3.bo == 3)
            throw std::runtime_error("user test");
        return true;
    });
    EXPECT_THROW(l.VyberBody(true), std::runtime_error);
    // After the exception, counting is enabled again, the progress display has ended, one count
    // message has been sent and the criteria are gone.
    EXPECT_FALSE(l.SelCountDisable());
    EXPECT_FALSE(ProgressList().Aktivni);
    EXPECT_EQ(counts, 1);
    EXPECT_TRUE(f.ActSel.Empty());
    EXPECT_EQ(l.SelCount(), 2);
    platform::MessageBus().Unregister(id);
}

} // namespace
} // namespace tarvo::test
