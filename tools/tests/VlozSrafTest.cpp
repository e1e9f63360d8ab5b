/*
 * Exercises the hatch tool from picking its four points to the strokes it draws and the element it
 * stores. The fixture opens a drawing with a hatch feature, sets the scale and runs the command;
 * tests then click through the broker or straight at the window. The element under edit exists
 * from the first point on, so its packed body can be read after each step. Step and share are held
 * in single bytes, which sets the limits of the fields.
 */
#include "ToolFixture.h"

#include "display/GdsPm.h"
#include "platform/Sound.h"
#include "store/FeatQyd.h"
#include "tools/ToolWidgets.h" // TNumEdit
#include "tools/VlozSraf.h"
#include "workdrawing/DWorkGds_Srafa.h"
#include "workdrawing/DWorkGds_DleElem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <cstring>

namespace tarvo::test {
namespace {

// A hatch feature with "Krok" 1.00 and "Poměr" 0.50 as its defaults, the drawing at 1:1000 (1 m steps).
class VlozSrafTest : public ToolTest {
protected:
    // The handler captures this fixture, so TearDown has to remove it before the object goes.
    void SetUp() override {
        ToolTest::SetUp();
        platform::SetBeepHandler([this] { ++Beeps; });
    }
    void TearDown() override {
        platform::SetBeepHandler(nullptr);
        ToolTest::TearDown();
    }
    TFVlozSraf& Started() {
        TFeatureRec hatch = Feature(5, Fea_Sraf, "Svah");
        // Step 20 in the low half shows as 1.00 and share 50 in the high half as 0.50: the step
        // counts twentieths, the share hundredths.
        hatch.MskK.M = 20u | 50u << 16;
        Start(true, {Feature(1, Fea_Line, "Hranice"), hatch});
        Q->Repos()->SetDrawScale(1000);
        Run(TCmd::fnLyxSraf);
        TFVlozSraf* w = Win<TFVlozSraf>(TWinClass::TFVlozSraf);
        EXPECT_NE(w, nullptr);
        Other = w;
        return *w;
    }
    // The four points picked in order.
    void Pick(const TDPoint& a, const TDPoint& b, const TDPoint& c, const TDPoint& d) {
        for (const TDPoint& p : {a, b, c, d})
            DirectClick(p);
    }
    const TElemObj* Ed() const { return Q->Repos()->EdObj.get(); }
    // Copies the bytes, so the result does not follow later changes; call it again after each
    // event.
    TSrafaRec Body(const TElemObj& el) const {
        TSrafaRec h;
        std::memcpy(&h, el.ed(), sizeof h);
        return h;
    }
    // The scale must match the one set in Started. An empty result means either no strokes or a
    // body that could not be read.
    static std::vector<TSrafaTah> Strokes(const TElemObj& el) {
        TSrafaGeo g;
        if (!CtiSrafu(el, 1000, g))
            return {};
        return SrafaTahy(g);
    }
    size_t AuxLines() const { return Disp().SpomGlob->ElColl().size(); }

    int Beeps = 0;
    // A and B are the ends of the top edge, C and D those of the bottom one: 20 m wide and 10 m
    // high.
    const TDPoint A{5, 20}, B{25, 20}, C{5, 10}, D{25, 10};
};

TEST_F(VlozSrafTest, TheCommandStoresAHatchThatTheMapDraws) {
    TFVlozSraf& w = Started();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.CombTyp->count(), 1);
    EXPECT_EQ(w.CombTyp->toolTip().toStdString(), "Typ centroidu");
    EXPECT_EQ(w.edKrok->text().toStdString(), "1.00") << "the feature's step";
    EXPECT_EQ(w.edPomer->text().toStdString(), "0.50");
    EXPECT_FALSE(DrawnAt(Painted(), {6, 15}));
    Other = nullptr; // from here through the broker, as the map reports the clicks
    const std::pair<TDPoint, uint32_t> steps[] = {{A, 1}, {B, 1}, {C, 1}, {D, 17}};
    for (const auto& [p, kr] : steps) {
        Click(p);
        EXPECT_EQ(Kr(), kr);
    }
    EXPECT_EQ(MainPom().aC.Stat, 4);
    EXPECT_TRUE(w.PanPos->isEnabled());
    // With four points in, a fifth click adds no point; it stores the hatch.
    Click({15, 15});
    EXPECT_EQ(MainPom().aC.Stat, 0) << "a click confirms";
    EXPECT_EQ(Ed(), nullptr);
    const QImage shot = Painted();
    // Strokes run down from y = 20. The one at x = 6 reaches y = 10 and so crosses 15; the one at
    // x = 5 stops at 15, so 17 is drawn and 12 is not.
    EXPECT_TRUE(DrawnAt(shot, {6, 15})) << "a full stroke 1 m from point 1";
    EXPECT_TRUE(DrawnAt(shot, {5, 17})) << "the short first stroke";
    EXPECT_FALSE(DrawnAt(shot, {5, 12})) << "it ends halfway";
    EXPECT_FALSE(DrawnAt(shot, {5.5, 15})) << "between two strokes";

    int hatches = 0;
    ForStored(ElemTypes({118}), [&](const TElemObj& el) {
        ++hatches;
        ASSERT_EQ(el.eh().DLen, 36) << "the body is the packed record";
        EXPECT_EQ(el.ed()[34], 50) << "dil";
        EXPECT_EQ(el.ed()[35], 20) << "mez";
        EXPECT_EQ(el.eh().IDF, 5);
        const std::vector<TSrafaTah> s = Strokes(el);
        // 20 m in steps of 1 m are 20 gaps, hence 21 strokes with both ends. The ASSERT_ leaves
        // just the callback.
        ASSERT_EQ(s.size(), 21u);
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_NEAR(s[i].A.X, 5 + double(i), 1e-6);
            EXPECT_NEAR(s[i].A.Y, 20, 1e-6);
            // Even strokes have half the height, 0.50 * 10 = 5 m, and odd ones the full 10 m.
            EXPECT_NEAR(s[i].A.Y - s[i].B.Y, i % 2 ? 10 : 5, 1e-6) << "stroke " << i;
        }
    });
    EXPECT_EQ(hatches, 1) << "stored and in the reopened file";
}

// The top edge is 0.5 m long, shorter than the 1 m step.
TEST_F(VlozSrafTest, AShortTopEdgeDrawsNothingButIsStored) {
    Started();
    Pick(A, {5.5, 20}, C, D);
    ASSERT_NE(Ed(), nullptr);
    EXPECT_TRUE(Strokes(*Ed()).empty());
    DirectFed(GDM_ACCEPT);
    int hatches = 0;
    ForStored(ElemTypes({118}), [&](const TElemObj&) { ++hatches; });
    EXPECT_EQ(hatches, 1);
}

// The largest step is 255 / 20 = 12.75. Typing 13 would need 260, which cut to a byte would be 4,
// a step of 0.20; instead it is refused with a beep and the old value returns.
TEST_F(VlozSrafTest, TheStepKeepsToWhatItsByteHolds) {
    TFVlozSraf& w = Started();
    DirectClick(A);
    ASSERT_NE(Ed(), nullptr);
    EXPECT_EQ(Body(*Ed()).mez, 20);
    w.edKrok->selectAll();
    QTest::keyClicks(w.edKrok, "13");
    QTest::keyClick(w.edKrok, Qt::Key_Return);
    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Body(*Ed()).mez, 20) << "13 does not wrap to another step";
    EXPECT_EQ(w.edKrok->text().toStdString(), "1.00");
    w.edKrok->selectAll();
    // A decimal comma is taken like a point, and the upper bound itself is still valid.
    QTest::keyClicks(w.edKrok, "12,75");
    QTest::keyClick(w.edKrok, Qt::Key_Return);
    EXPECT_EQ(Body(*Ed()).mez, 255);
    w.edPomer->selectAll();
    // No Return here: the share reaches the element while it is being typed, and the unfinished
    // "0" on the way does not beep.
    QTest::keyClicks(w.edPomer, "0.3");
    EXPECT_EQ(Body(*Ed()).dil, 30);
    EXPECT_EQ(Beeps, 1);
}

TEST_F(VlozSrafTest, AnUncheckedBoxPicksItsPointAgain) {
    TFVlozSraf& w = Started();
    Pick(A, B, C, D);
    ASSERT_EQ(MainPom().aC.Stat, 4);
    // The body holds coordinates in the drawing's own form; LP_DP turns them back for comparison
    // with the clicks.
    const TDataTransfObj& tr = *Q->Repos()->TrObj;
    // Index 2 is point 3, and state 2 means two points precede the one now awaited.
    w.Box[2]->click();
    EXPECT_EQ(MainPom().aC.Stat, 2);
    EXPECT_FALSE(w.Box[2]->isChecked());
    Send(GDM_MOUSEMOVE, {8, 12});
    EXPECT_EQ(tr.LP_DP(Body(*Ed()).pa1), (TDPoint{8, 12})) << "point 3 follows the pointer";
    EXPECT_EQ(tr.LP_DP(Body(*Ed()).pa), A);
    // One click leads from state 2 straight to 4, since point 4 was kept.
    DirectClick({6, 11});
    EXPECT_EQ(MainPom().aC.Stat, 4) << "back to the confirmation";
    EXPECT_TRUE(w.Box[2]->isChecked());
    EXPECT_EQ(tr.LP_DP(Body(*Ed()).pa1), (TDPoint{6, 11}));
    // The tool's own record must move along with the element, or the two would describe different
    // hatches.
    EXPECT_EQ(tr.LP_DP(w.Tool.srf0.pa1), (TDPoint{6, 11}));
    EXPECT_EQ(Kr(), 17u);
}

TEST_F(VlozSrafTest, CancellingInAnyStateRemovesTheHatchAndItsLines) {
    Started();
    // Measured with the window already open, so the difference is what the picking adds.
    const size_t before = AuxLines();
    // All rounds use the same window, so anything left by one cancel would show in the next.
    for (int points = 1; points <= 4; ++points) {
        SCOPED_TRACE(points);
        const TDPoint all[] = {A, B, C, D};
        for (int k = 0; k < points; ++k)
            DirectClick(all[k]);
        ASSERT_NE(Ed(), nullptr);
        EXPECT_GT(AuxLines(), before);
        DirectFed(GDM_FINISH);
        EXPECT_EQ(Ed(), nullptr);
        EXPECT_EQ(AuxLines(), before);
        EXPECT_EQ(MainPom().aC.Stat, 0);
        EXPECT_EQ(Kr(), 0u);
    }
    EXPECT_EQ(LastOf(118), 0);
}


// A sample hatch gives its step and share; values outside the fields' ranges are not taken.
TEST_F(VlozSrafTest, ASampleHatchGivesItsStepAndShare) {
    TFVlozSraf& w = Started();
    TDleElemValues v;
    v.Cmd = 192;
    // 2.5 * 20 = 50 and 0.3 * 100 = 30, both different from the feature's 20 and 50, so the
    // sample's values were really taken.
    v.Mez = 2.5;
    v.Pomer = 0.3;
    w.FillFromSample(v);
    EXPECT_EQ(w.Mez(), 50);
    EXPECT_EQ(w.Dil(), 30);
    // A zero step and a share of 2 are both out of range; the earlier 50 and 30 must stay, not
    // fall back to the defaults.
    v.Mez = 0;
    v.Pomer = 2;
    w.FillFromSample(v);
    EXPECT_EQ(w.Mez(), 50);
    EXPECT_EQ(w.Dil(), 30);
}

} // namespace
} // namespace tarvo::test
