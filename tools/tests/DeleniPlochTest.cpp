/*
 * Tests the division of an area: first the arithmetic of equal parts and claims without a window,
 * then the wizard on a fixture drawing. Started() adds a rectangle of 100 m² and opens the wizard
 * by its command; the tests then drive it through its public fields, buttons and SetPage. The
 * longest test goes from a click in the area to the stored cuts, which it reads back from the
 * drawing. The others cover a cancelled choice of type and the visibility of controls.
 */
#include "ToolFixture.h"

#include "store/DWorkObj_Hooks.h"
#include "store/FeatQyd.h"
#include "tools/DeleniPloch.h"
#include "tools/LyxPlo1.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>

namespace tarvo::test {
namespace {

TEST(DeleniPlochParts, EqualPartsWithTheRoundingCorrection) {
    // Three parts of 33.3333 round to 33 each, 99 in total, one short of 100. The correction moves
    // 0.1867 from the second part to the first: 33.52 now rounds to 34, 33.1467 and 33.3333 to 33,
    // and the sum is 100 again.
    const TRovnomerne a = RovnomerneDily(100, 3, true);
    ASSERT_EQ(a.Dily.size(), 3u);
    EXPECT_NEAR(a.Dily[0], 33.52, 1e-9);
    EXPECT_NEAR(a.Dily[1], 33.1467, 1e-4);
    EXPECT_NEAR(a.Dily[2], 33.3333, 1e-4);
    EXPECT_EQ(a.Souhrn, (std::vector<std::string>{"Díl    =33.33", "Díl(m) =33   (99)", "Korekce=2 x 0.19",
                                                 "Plocha =100.00 (100)"}));
    // Both halves are 33.5, exactly on the rounding limit. Moving 0.02 gives 33.48 and 33.52,
    // which round to 33 and 34 and add up to 67.
    const TRovnomerne b = RovnomerneDily(67, 2, true);
    ASSERT_EQ(b.Dily.size(), 2u);
    EXPECT_NEAR(b.Dily[0], 33.48, 1e-9);
    EXPECT_NEAR(b.Dily[1], 33.52, 1e-9);
    EXPECT_EQ(RovnomerneDily(67, 2, false).Dily, (std::vector<double>{33.5, 33.5}));
    EXPECT_TRUE(RovnomerneDily(100, 1, true).Souhrn.empty()) << "fewer than two parts clear the summary";
}

TEST(DeleniPlochParts, ClaimsKeepTheirRemainder) {
    TNaroky n;
    n.Nuluj(100);
    n.Oddelit(40);
    n.Oddelit(59.7);
    EXPECT_TRUE(n.Pokracuj()) << "0.3 m² left joins the last claim";
    EXPECT_NEAR(n.Dily.back().Narok, 60, 1e-9);
    EXPECT_NEAR(n.Zbytek(), 0, 1e-9);

    // Nuluj starts a new set of claims. 30 and 68 leave 2 of the 100.
    n.Nuluj(100);
    n.Oddelit(30);
    n.Oddelit(68);
    EXPECT_FALSE(n.Pokracuj()) << "2 m² left opens the remainder menu";
    // The raise by 3 exceeds the 2 that are left, so the claim stays at 30. The raise to 31.5
    // takes 1.5 and leaves 0.5.
    EXPECT_FALSE(n.Oprav(0, 33)) << "raised by more than the remainder";
    EXPECT_EQ(n.Dily[0].Narok, 30);
    EXPECT_TRUE(n.Oprav(0, 31.5));
    EXPECT_NEAR(n.Zbytek(), 0.5, 1e-9);
    // The remainder is shared equally by count: 0.5 / 2 = 0.25 for each claim, so 31.5 becomes
    // 31.75.
    n.UmernePoctu();
    EXPECT_NEAR(n.Dily[0].Narok, 31.75, 1e-9);
    EXPECT_NEAR(n.Zbytek(), 0, 1e-9);

    n.Nuluj(100);
    n.Oddelit(20);
    n.Oddelit(60);
    // Here the remainder is shared in proportion to the claims: 20 and 60 are scaled by 100 / 80
    // to 25 and 75.
    n.UmernePlose();
    EXPECT_NEAR(n.Dily[0].Narok, 25, 1e-9);
    EXPECT_NEAR(n.Dily[1].Narok, 75, 1e-9);
    // A removed claim returns its 25 to the remainder, and PridejDalsi turns that remainder into a
    // new claim.
    n.Zrus(0);
    EXPECT_NEAR(n.Zbytek(), 25, 1e-9);
    n.PridejDalsi();
    EXPECT_EQ(n.Dily.size(), 2u);
    EXPECT_NEAR(n.Zbytek(), 0, 1e-9);
}

// The wizard on the tools' fixture drawing with a rectangle of 20 m × 5 m below its diagonal.
class DeleniPlochTest : public AreaToolTest {
protected:
    TFDeleniPloch& Started() {
        Start(true);
        TAbstractRepos& r = *Q->Repos();
        const TDPoint c[4] = {{10, 0}, {30, 0}, {30, 5}, {10, 5}};
        // Four separate lines of two vertices form the outline; the modulo leads the last one back
        // to the first corner.
        for (int i = 0; i < 4; ++i) {
            TElemObj el(&r, ToTypElem(r.TypVykr(), 121));
            el.AddDPoint(c[i], 0);
            el.AddDPoint(c[(i + 1) % 4], 1);
            el.SetLvlEl(10);
            el.eh().IDF = 1;
            // The limits depend on the vertices, so they are computed once both are set and before
            // the object is stored.
            el.ComputeLimits();
            r.AddObj(el);
        }
        Run(TCmd::fnLyxDelPlochu);
        auto* w = Win<TFDeleniPloch>(TWinClass::TFDeleniPloch);
        EXPECT_NE(w, nullptr);
        return *w;
    }
};

// The road through the pages: the area by a click, the line and the direction, three equal parts, the
// division and the two cuts stored with their vertex codes.
TEST_F(DeleniPlochTest, ThreePartsOfARectangleStoreTwoCuts) {
    TFDeleniPloch& w = Started();
    EXPECT_TRUE(w.Showing());
    EXPECT_EQ(w.HelpContext(), 782);
    EXPECT_EQ(w.TypPloch, 3);
    Click({20, 2.5});
    EXPECT_EQ(w.windowTitle().toStdString(), "Plocha=100.00 m2 (100)");
    EXPECT_TRUE(w.BtnDalsi->isEnabled());
    EXPECT_EQ(w.TblDelena1->rowCount(), 4);
    w.Dalsi();
    EXPECT_EQ(w.Header->text().toStdString(), "Zadejte dělící línii");
    EXPECT_FALSE(w.BtnDalsi->isEnabled());
    // The dividing line and the direction as the page takes them.
    w.Linie = {{17, -1}, {17, 6}};
    // The direction runs along the 20 m side, so the cuts lie across it.
    w.SmerDel[0] = {10, 2.5};
    w.SmerDel[1] = {30, 2.5};
    w.MaSmer = true;
    w.SetPage(2);
    // With the correction the first claim would be 33.52, about 0.19 off a third and outside the
    // tolerance of 0.05 used below.
    w.CbxKorekce->setChecked(false);
    w.edPocet->setValue(3);
    ASSERT_EQ(w.NarokyF.size(), 3u);
    w.Dalsi();
    ASSERT_EQ(w.Page, 3);
    ASSERT_EQ(w.Vysledek.Dily.size(), 3u);
    EXPECT_EQ(w.TabVysl1->rowCount(), 3);
    for (const TDilRec& d : w.NarokyF)
        EXPECT_NEAR(d.Plocha, 100.0 / 3, 0.05);
    w.Dalsi();
    ASSERT_TRUE(w.BtnUlozit->isEnabled());
    w.BtnUlozit->click();
    Drain();
    struct TCut {
        int32_t n;
        std::vector<int> geo, ko, kind;
    };
    std::vector<TCut> cuts;
    ForStored(ElemTypes({115, 121}), [&](const TElemObj& el) {
        // Parts of 33.33 m² in a strip 5 m high are 6.67 m wide, so the cuts lie near X 16.67 and
        // 23.33. The range leaves out the rectangle's own lines, which start at X 10 or 30.
        if (el.nVertex() == 2 && el.GetXY(0).X > 10.5 && el.GetXY(0).X < 29.5) {
            TCut c{el.nVertex(), {}, {}, {}};
            for (int32_t i = 0; i < el.nVertex(); ++i) {
                TLyxDVert_2N v;
                el.GetDVertN(v, i);
                // Only the low four bits of geo, and below the low three of batr, are compared;
                // other bits may differ.
                c.geo.push_back(v.Atr.geo & 0x0F);
                c.ko.push_back(v.KK.K_O);
                c.kind.push_back(v.batr & 7);
            }
            cuts.push_back(c);
        }
    });
    ASSERT_EQ(cuts.size(), 2u);
    for (const TCut& c : cuts) {
        EXPECT_EQ(c.geo, (std::vector<int>{0, 1}));
        EXPECT_EQ(c.ko, (std::vector<int>{3, 3}));
        EXPECT_EQ(c.kind, (std::vector<int>{4, 4}));
    }
}

TEST_F(DeleniPlochTest, ACancelledAreaTypeKeepsTheTypeAndItsHint) {
    TFDeleniPloch& w = Started();
    // The hint is set to a known text, so that an overwrite by the cancelled choice would show.
    w.BtnTypPloch->setToolTip("Hranice;");
    Answer = false;
    w.TypPlochClick();
    EXPECT_EQ(w.TypPloch, 3);
    EXPECT_EQ(w.BtnTypPloch->toolTip().toStdString(), "Hranice;");
}

// Every page and every tab shows its controls offscreen.
TEST_F(DeleniPlochTest, PagesAndTabsAreGrabbedWithTheirControls) {
    TFDeleniPloch& w = Started();
    // SetPage opens a page directly, so no area, line or claims are needed.
    for (int32_t p = 0; p < 5; ++p) {
        w.SetPage(p);
        Drain();
        const QImage shot = w.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_EQ(w.Pages->currentIndex(), p);
        EXPECT_TRUE(w.BtnDalsi->isVisible() && w.BtnZpet->isVisible());
    }
    w.SetPage(0);
    EXPECT_EQ(w.Header->text().toStdString(), "Zadání rozdělované plochy");
    EXPECT_TRUE(w.TblDelena1->isVisible());
    w.SetPage(2);
    EXPECT_EQ(w.Header->text().toStdString(), "Parametry pro rozdělení plochy");
    EXPECT_TRUE(w.edPocet->isVisible());
    // edPocet belongs to the first tab and BtnOddelit to the second, so switching must swap them.
    w.TabDeleni->setCurrentIndex(1);
    EXPECT_TRUE(w.BtnOddelit->isVisible());
    EXPECT_FALSE(w.edPocet->isVisible());
    w.SetPage(4);
    EXPECT_TRUE(w.BtnUlozit->isVisible() && w.BtnTypCary->isVisible());

    auto* m = ShellWindows().Get<TFLyxPlo1>(TWinClass::TFLyxPlo1);
    ASSERT_NE(m, nullptr);
    m->SetGDS(Q);
    m->show();
    for (int32_t t = 0; t < 3; ++t) {
        m->Tabs->setCurrentIndex(t);
        Drain();
        EXPECT_FALSE(m->grab().toImage().isNull());
        // CbxUchyt shows only on the second tab and CBxVnitro only on the first, while Lst1 serves
        // both and is hidden on the third.
        EXPECT_EQ(m->CbxUchyt->isVisible(), t == 1);
        EXPECT_EQ(m->CBxVnitro->isVisible(), t == 0);
        EXPECT_EQ(m->Lst1->isVisible(), t != 2);
    }
    // The window came from the shell's registry, so the test hides it and does not delete it.
    m->hide();
}

} // namespace
} // namespace tarvo::test
