// The plan-part flags of a drawing's elements: the automatic marking by the map kind and by the VFK state,
// the selection made from the flags, and the picks, over a code list that accepts every feature but one.
#include "geomplan/LyxCastiGP.h"

#include "geomplan/tests/UzlyDrawing.h" // UzlyLine
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

namespace tarvo::test {

namespace {

// New-state lines (0x20), lines of a feature the code list rejects, the parcels' symbols (a point feature)
// and "Zrušená vnitřní".
constexpr uint16_t FNova = 1, FOdmitnuta = 2, FBod = 3, FZrusena = 4;

// Taking the feature by value lets a catalogue entry get its code inline in OpenNew; that code is
// what the filter in Casti tests.
TFeatureRec S(TFeatureRec f, uint16_t lyx) {
    f.LyxFea = lyx;
    return f;
}

// Writes go through the repository's St and the read-backs through wSt. Marked and Selected fetch
// the element anew each time, so they report what is stored in the drawing and not what a
// TLyxCastiGP remembers.
class LyxCastiGPTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        // "Jina" has the same type and flags as "Nova", so its rejection rests on code 999. The
        // new-state 0x20 is in the high word of 0x200001; the cancelled feature has only the low
        // word's 1.
        OpenNew("casti.qyd", {S(Feature(FNova, Fea_Line, "Nova", 1, 0x200001), 201),
                              S(Feature(FOdmitnuta, Fea_Line, "Jina", 1, 0x200001), 999),
                              S(Feature(FBod, Fea_Point, "Bod"), 101),
                              S(Feature(FZrusena, Fea_Line, "Zrušená vnitřní", 1, 0x1), 202)});
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the helpers may
        // use G and R() unchecked.
        ASSERT_TRUE(G && G->Repos());
    }
    // The part flags are in the elements, so a second object made here on the same drawing starts
    // from the flags the first one left.
    TLyxCastiGP Casti(int32_t typ) {
        return TLyxCastiGP(*G, typ, [](int32_t lyx, int32_t, bool) { return lyx != 999; });
    }
    // Each call moves 10 further in y (10, 20, 30...), so no two lines touch. The default weight 3
    // counts as thick, 1 as thin; eflag is added only after the element is stored.
    int32_t Line(uint16_t idf, uint8_t sila = 3, uint16_t eflag = 0) {
        const double y = 10.0 * ++Pocet;
        const int32_t n = UzlyLine(R(), idf, {{0, y}, {10, y}}, sila);
        if (eflag)
            Flag(n, eflag);
        return n;
    }
    // It shares the counter with Line and stays at x = 50, clear of the lines' 0 to 10. No parcel
    // identifier is set, which is why the selection test expects its flag to be dropped.
    int32_t Symbol(uint16_t idf) {
        TElemObj el(&R(), ToTypElem(2, 113));
        el.SetXYL(R().TrObj->DP_LP({50, 10.0 * ++Pocet}));
        el.SetSymb(1);
        el.SetHeight(0.5);
        el.SetLvlEl(10);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // Bits are only added, never cleared. The ASSERT leaves just this helper, not the calling
    // test.
    void Flag(int32_t n, uint16_t bits) {
        ASSERT_TRUE(R().GotoElInd(n, R().St));
        R().St.ActObj->eh().EFlag |= bits;
        R().St.ActObj->ElStat |= esAll;
        R().SaveElement(*R().St.ActObj, false);
    }
    // Sets the flag past the class's own checks, so that even an element they would refuse can
    // carry it.
    void Mark(int32_t n) {
        ASSERT_TRUE(R().GotoElInd(n, R().St));
        R().St.ActObj->SetCastGP(true);
        R().St.ActObj->Post();
    }
    // EXPECT because ASSERT needs a function returning void; a failed lookup is reported and the
    // read still follows.
    bool Marked(int32_t n) {
        EXPECT_TRUE(R().GotoElInd(n, R().wSt));
        return R().wSt.ActObj->CastGP();
    }
    bool Selected(int32_t n) {
        EXPECT_TRUE(R().GotoElInd(n, R().wSt));
        return R().wSt.ActObj->ElSelected();
    }
    int32_t Pocet = 0;
};

} // namespace

TEST_F(LyxCastiGPTest, TheAutomaticMarkingTakesTheMapKindsLines) {
    const int32_t nova = Line(FNova), tenka = Line(FNova, 1), odmitnuta = Line(FOdmitnuta), zrusena = Line(FZrusena),
                  potvrzena = Line(FNova, 3, 0x08);
    Mark(tenka);
    TLyxCastiGP dkm = Casti(1);
    dkm.AutoVyber();
    EXPECT_TRUE(Marked(nova));
    EXPECT_TRUE(Marked(tenka)) << "a non-graphic plan takes the new lines whatever their weight";
    EXPECT_FALSE(Marked(odmitnuta)) << "the code list rejects it";
    EXPECT_TRUE(Marked(zrusena));
    EXPECT_FALSE(Marked(potvrzena)) << "a confirmed plan's element is never marked";
    // Kind 3 starts from the flags of kind 1: the thin and the cancelled line come in marked and
    // must go out unmarked, so AutoVyber clears flags as well as setting them.
    TLyxCastiGP graficky = Casti(3);
    graficky.AutoVyber();
    EXPECT_TRUE(Marked(nova));
    EXPECT_FALSE(Marked(tenka)) << "a graphic plan takes only thick new lines";
    EXPECT_FALSE(Marked(zrusena));
    EXPECT_TRUE(graficky.SynchronizujVyber());
    EXPECT_EQ(graficky.Pocet(), 1);
    EXPECT_TRUE(Selected(nova));
}

TEST_F(LyxCastiGPTest, InVfkEditingOnlyTheCancelledOfTheChangedElementsAreMarked) {
    // All three share feature and weight, so only the element flags decide: 0x800 alone is a
    // changed element, 0x800 with 0x1000 a cancelled one, and none a plain new line.
    const int32_t zmenena = Line(FNova, 3, 0x800), zrusena = Line(FNova, 3, 0x800 | 0x1000), nova = Line(FNova);
    TLyxCastiGP c = Casti(1);
    c.AutoVyberVfk();
    EXPECT_FALSE(Marked(zmenena));
    EXPECT_TRUE(Marked(zrusena));
    EXPECT_TRUE(Marked(nova));
}

TEST_F(LyxCastiGPTest, TheSelectionFromTheFlagsDropsWhatTheChecksNoLongerAccept) {
    const int32_t bod = Symbol(FBod), odmitnuta = Line(FOdmitnuta), nova = Line(FNova);
    for (int32_t n : {bod, odmitnuta, nova})
        Mark(n);
    TLyxCastiGP c = Casti(1);
    // Three flagged elements go in and one is left: a refused element loses its stored flag too,
    // it is not merely left unselected.
    c.SynchronizujVyber();
    EXPECT_FALSE(Marked(bod)) << "a point feature's element without a parcel identifier";
    EXPECT_FALSE(Selected(bod));
    EXPECT_FALSE(Marked(odmitnuta));
    EXPECT_TRUE(Marked(nova) && Selected(nova));
    EXPECT_EQ(c.Pocet(), 1);
}

TEST_F(LyxCastiGPTest, PicksAddRemoveAndInvertAndARejectedFeatureIsAlwaysRemoved) {
    const int32_t nova = Line(FNova), odmitnuta = Line(FOdmitnuta);
    TLyxCastiGP c = Casti(1);
    EXPECT_TRUE(c.Vyber(nova, 1));
    EXPECT_TRUE(Marked(nova) && Selected(nova));
    EXPECT_FALSE(c.Vyber(nova, 1)) << "already selected";
    EXPECT_TRUE(c.Vyber(nova, 3));
    EXPECT_FALSE(Marked(nova) || Selected(nova)) << "inverting a selected element clears its flag";
    ASSERT_TRUE(R().GotoElInd(odmitnuta, R().St));
    // Selected directly, past Vyber, so the pick below meets a rejected element that is already
    // selected. It returns true there, while the same pick on the selected new line returned
    // false, since here the selection changes.
    R().St.ActObj->SetSelection(elSelect);
    R().St.ActObj->Post();
    EXPECT_TRUE(c.Vyber(odmitnuta, 1)) << "added, but the code list rejects it";
    EXPECT_FALSE(Selected(odmitnuta));
    c.Vyber(nova, 1);
    c.ZrusVyber();
    EXPECT_EQ(c.Pocet(), 0);
    EXPECT_FALSE(Marked(nova));
}

} // namespace tarvo::test
