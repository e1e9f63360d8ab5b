/*
 * Drives the editor of one check measurement and the tool that inserts them along selected lines,
 * in a drawing with a line feature and a dimension feature. Measurement puts an element straight
 * into the repository, and PressOn plays the search result and the mouse press that pick it. The
 * tests then read the window's fields, MainPom().aC.Stat, which is 1 while a measurement is
 * loaded, and the elements stored in the end.
 */
#include "ToolFixture.h"

#include "display/DGBroker_Blizke.h"
#include "tools/DimHdr.h"
#include "tools/EditmerOmer.h"
#include "tools/ToolWidgets.h"
#include "tools/VlozOmerD.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace tarvo::test {
namespace {

// A drawing with a dimension feature: check measurements are made in it and corrected.
class CheckMeasureTest : public ToolTest {
protected:
    // The identifier 7 is what the last test expects back from IdfEl() on the inserted
    // measurements.
    static std::vector<TFeatureRec> Feats() {
        TFeatureRec dim = Feature(7, Fea_Dim, "Oměrné");
        dim.MskK.M = 200;
        return {Feature(1, Fea_Line, "Linie"), dim};
    }
    TAbstractRepos& R() const { return *Q->Repos(); }
    // XYDpol is marked undefined, so XYD is the position the vertex brings. Straight vertices use
    // geo 1; the arc in the last test passes 2.
    static TLyxDVert_2N V(const TDPoint& p, uint8_t geo = 1) {
        TLyxDVert_2N v;
        v.XYD = p;
        v.XYDpol = UndefDPoint;
        v.Atr.geo = geo;
        return v;
    }
    // A measured check measurement from a to b; its element number.
    int32_t Measurement(const TDPoint& a, const TDPoint& b, double measured) {
        // The measured value is set apart from the geometry: points 10 m apart with 10.05 measured
        // later show as 10.05 in edOmer0 and 10.00 in edDelXY. The limits are computed last, once
        // header, points and value are in place.
        TElemObj el(&R(), ToTypElem(2, DimElTyp(R())));
        el.SetDimHdr(CheckMeasureHdr(dk::NegSide));
        EXPECT_TRUE(el.SetOmer12(V(a), V(b)));
        el.SetDim_om_1(measured);
        el.ElStat |= 0x12;
        el.ComputeLimits();
        return R().AddObj(el);
    }
    // A press that the nearest-object search found on the measurement text of the element.
    void PressOn(TFVlozXXX_& w, int32_t elem, int32_t sub) {
        // The hit list is shared, so it is cleared first; otherwise a hit from an earlier press
        // would stay in it. The event itself is given no position: the hit decides what is picked.
        TBlizkeGds& found = *Disp().BlizkeGlob;
        found.Clear();
        TBlizObj b;
        b.o.Source = Q->GdsHandle();
        b.o.Data.IDO4 = elem;
        b.o.Data.SetIVert(sub);
        THledRec h;
        found.AddBlizObj(b, h);
        TEventRec e;
        e.ev = GDM_MOUSEDOWN;
        e.evBroker = &Broker();
        e.evSender = &View();
        e.evShift.Include(platform::ssLeft);
        w.CmdEvent(e);
        Drain();
    }
    static void Type(QLineEdit& e, const char* text) {
        e.selectAll();
        QTest::keyClicks(&e, text);
    }
};

// Nothing changed, or a value within 1.1 × the rounding tolerance, leaves "Ok" disabled; 0.02 m enables
// it and "Ok" stores the value.
TEST_F(CheckMeasureTest, OkWaitsForARealChangeAndStoresIt) {
    Start(true, Feats());
    const int32_t id = Measurement({10, 10}, {20, 10}, 10.05);
    Run(TCmd::fnLyxTextOmer);
    auto* w = Win<TFEditmerOmer>(TWinClass::TFEditmerOmer);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Showing()) << "hidden until a measurement is picked";
    PressOn(*w, id, 0);
    EXPECT_EQ(MainPom().aC.Stat, 0) << "a hit on no measurement does nothing";
    PressOn(*w, id, -1);
    ASSERT_EQ(MainPom().aC.Stat, 1);
    EXPECT_TRUE(w->Showing());
    EXPECT_EQ(w->Index, 1);
    EXPECT_EQ(w->edOmer0->text().toStdString(), "10.05");
    EXPECT_EQ(w->edDelXY->text().toStdString(), "10.00");
    EXPECT_FALSE(w->BtnOk->isEnabled()) << "nothing changed";
    // 10.054 is 0.004 away from the stored 10.05, so a different text in the field is not enough
    // to enable the button.
    Type(*w->edOmer, "10.054");
    Drain();
    EXPECT_FALSE(w->BtnOk->isEnabled()) << "below 1.1 × the rounding tolerance";
    Type(*w->edOmer, "10.07");
    Drain();
    EXPECT_TRUE(w->BtnOk->isEnabled());
    w->BtnOk->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    EXPECT_FALSE(w->Showing());
    Run(TCmd::fnLyxTextOmer);
    // The check in the walk runs only for elements it finds, so the count shows that there is one,
    // and that "Ok" changed it instead of adding a second.
    int n = 0;
    ForStored(ElemTypes({33, 112}), [&](const TElemObj& el) {
        ++n;
        EXPECT_NEAR(el.GetOmerna(1), 10.07, 1e-6);
    });
    EXPECT_EQ(n, 1);
}

// A check box alone enables "Ok"; "Storno" leaves the element as it was.
TEST_F(CheckMeasureTest, ABracketEnablesOkAndStornoKeepsTheElement) {
    Start(true, Feats());
    const int32_t id = Measurement({10, 10}, {20, 10}, 10.05);
    Run(TCmd::fnLyxTextOmer);
    auto* w = Win<TFEditmerOmer>(TWinClass::TFEditmerOmer);
    ASSERT_NE(w, nullptr);
    PressOn(*w, id, -1);
    w->CbxZavorka->click();
    Drain();
    EXPECT_TRUE(w->BtnOk->isEnabled());
    // The bracket reaches the element under edit at once, before "Ok", so "Storno" has a real
    // change to drop.
    EXPECT_EQ(Q->Repos()->EdObj->GetDimTxt(1), "(10.05)");
    w->BtnStorno->click();
    Drain();
    EXPECT_EQ(MainPom().aC.Stat, 0);
    Run(TCmd::fnLyxTextOmer);
    ForStored(ElemTypes({33, 112}), [&](const TElemObj& el) { EXPECT_EQ(el.GetDimTxt(1), "10.05"); });
}

// On the selected lines: five straight segments give five measurements, an arc none.
TEST_F(CheckMeasureTest, EveryStraightSegmentOfTheSelectedLinesGetsAMeasurement) {
    Start(true, Feats());
    auto line = [&](const std::vector<TLyxDVert_2N>& vs) {
        TElemObj el(&R(), ToTypElem(2, 115));
        el.eh().Lvl = 11; // the walks take the drawing's levels
        el.eh().IDF = 1;
        for (const TLyxDVert_2N& v : vs)
            el.AddVertN(v);
        el.ElStat |= 0x12;
        el.ComputeLimits();
        return R().AddObj(el);
    };
    // Six vertices in steps of 4 m, by turns along X and Y, so one length check of 4 fits all five
    // segments.
    const int32_t five = line({V({1, 1}), V({5, 1}), V({5, 5}), V({9, 5}), V({9, 9}), V({13, 9})});
    // If the arc were measured too, the count would exceed 5, and its first chord of about 5.66
    // would fail the length check.
    const int32_t arc = line({V({1, 20}), V({5, 24}, 2), V({9, 20}, 2)});
    ASSERT_TRUE(Q->SetSelectionInd(five, elSelect));
    ASSERT_TRUE(Q->SetSelectionInd(arc, elSelect));
    TFVlozOmerD d;
    d.SetGDS(Q);
    EXPECT_EQ(d.CombTyp->currentText().toStdString(), "Oměrné");
    // The box is checked from the start, which is why the stored header has '(' as its prefix.
    EXPECT_TRUE(d.CbxZavorky->isChecked());
    d.VytvorClick();
    Drain();
    EXPECT_EQ(MainPom().MujHint(), "Vloženo 5 oměrek");
    int n = 0;
    ForStored(ElemTypes({33, 112}), [&](const TElemObj& el) {
        ++n;
        const TDimElemHdr h = el.DimHdr();
        EXPECT_EQ(h.ktyp, 1);
        EXPECT_EQ(h.OdchTyp, 30008);
        EXPECT_EQ(h.Zn.Pre[0], '(');
        EXPECT_EQ(el.IdfEl(), 7);
        EXPECT_NEAR(el.GetOmerXY(1), 4, 1e-6);
    });
    EXPECT_EQ(n, 5);
}

} // namespace
} // namespace tarvo::test
