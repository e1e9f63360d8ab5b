// "Test číslování bodů" over a drawing of its own: the error groups shown one at a time, and a point the
// list lacks added to it.
#include "areas/qt/QydTestSez.h"

#include "areas/tests/AreaDrawing.h" // TwoSquaresDrawing
#include "foundation/DPomUtil.h"     // CreateProgressList
#include "foundation/qt/tests/QtTestApp.h"
#include "pointlists/SezObj0.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace tarvo::test {
namespace {

class QydTestSezWindow : public WorkGdsTest {
protected:
    void TearDown() override {
        W.reset();
        G.reset();
        ResetShell();
        WorkGdsTest::TearDown();
    }
    void Otevri(const TBuf& drawing, const std::string& rel = "p.QYD2") {
        G = Open(WriteBytes(rel, drawing), otEdit);
        ASSERT_TRUE(G && G->Repos() && G->Repos()->XSezObj);
        W = std::make_unique<TFQydTestSez>();
        W->SetGDS(G.get());
    }
    // A line of unnumbered vertices stored as it is, without touching the list.
    void BezCisel(const std::vector<std::pair<int32_t, int32_t>>& pts) {
        TAbstractRepos& r = *G->Repos();
        const TStatBits noSez(r.FStat, rsNoSez);
        TElemObj el(&r, Full(115));
        el.LoadFromPel(BoundaryLine(pts));
        ASSERT_GT(r.AddObj(el), 0);
    }
    // The vertices at the place (stored units) lose their links, their numbers stay.
    void OdpojBod(TLPoint misto) {
        TAbstractRepos& r = *G->Repos();
        const TStatBits noSez(r.FStat, rsNoSez);
        r.StartAll(r.St);
        while (r.NextObjektSeq(r.St)) {
            TElemObj& el = *r.St.ActObj;
            for (int32_t v = 0; el.TypEl() == 115 && v < el.nVertex(); ++v)
                if (el.GetLXY(v).X == misto.X && el.GetLXY(v).Y == misto.Y)
                    el.SetVePID(v, 0);
            r.ReWriteElement_1(el, false);
        }
    }
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TFQydTestSez> W;
};

// Nothing to show: the window closes itself.
TEST_F(QydTestSezWindow, WithoutErrorsTheWindowCloses) {
    Otevri(DrawingOf({CatalogueRecord()}));
    W->SezTest2(true);
    EXPECT_FALSE(W->Showing());
}

// The six places of unnumbered vertices are six groups, walked by "Další chyba"; "Do seznamu" adds a group's
// point to the list and goes on, and after the last group the window closes.
TEST_F(QydTestSezWindow, TheGroupsAreWalkedAndTheirPointsAddedToTheList) {
    Otevri(TwoSquaresDrawing());
    BezCisel({{1000, 0}, {2000, 0}});
    BezCisel({{3000, 0}, {4000, 0}});
    BezCisel({{5000, 0}, {6000, 0}});
    W->SezTest2(true);
    ASSERT_TRUE(W->Showing());
    EXPECT_EQ(W->LabPoz->text(), "1 / 6");
    EXPECT_EQ(W->LstH->horizontalHeaderItem(4)->text(), QString::fromUtf8("Číslo bodu"));
    EXPECT_GE(W->LstH->rowCount(), 1);
    EXPECT_EQ(W->Label1->text(),
              QString::fromUtf8(" Chybí vazba na seznam Bod není v seznamu souřadnic Chybí číslo bodu"));
    EXPECT_TRUE(W->BtnDoSeznamu->isVisibleTo(W.get()));
    EXPECT_FALSE(W->LabXY->isVisibleTo(W.get()));
    W->Button1->click();
    EXPECT_EQ(W->LabPoz->text(), "2 / 6");

    TXyzObj0& list = *G->Repos()->XSezObj;
    const int32_t pred = list.GetCount();
    W->BtnDoSeznamu->click();
    EXPECT_EQ(list.GetCount(), pred + 1);
    EXPECT_EQ(W->LabPoz->text(), "3 / 6");
    for (int k = 0; k < 3; ++k)
        W->Button1->click();
    EXPECT_EQ(W->LabPoz->text(), "6 / 6");
    EXPECT_FALSE(W->Button1->isEnabled());
    W->BtnDoSeznamu->click();
    EXPECT_FALSE(W->Showing());
    EXPECT_EQ(list.GetCount(), pred + 2);
}

// The links of the numbered vertices on their list point are set with the grid off; it is on again after,
// also when the drawing goes meanwhile (closed through its broker while the progress pumps), which is
// freed only when the test has ended.
TEST_F(QydTestSezWindow, TheGridIsOffWhileTheLinksAreSet) {
    for (const bool zavrit : {false, true}) {
        Otevri(DrawingOf({CatalogueRecord(), BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 0}})}),
               zavrit ? "zavren/p.QYD2" : "p.QYD2");
        OdpojBod({100, 0});
        TGdsPoly* g = G.get();
        if (zavrit)
            Broker.InsertComponent(std::move(G));
        std::vector<bool> stavy;
        bool zije = true;
        const std::function<void(bool)> okno = W->Test()->PovolMrizku;
        W->Test()->PovolMrizku = [&, zavrit](bool on) {
            if (!on && zavrit) {
                W->ReleaseGds(g);
                Broker.DelGDS(g, true, true);
            }
            zije = zije && g->Repos() && g->Repos()->XSezObj;
            okno(on);
            stavy.push_back(W->LstH->isEnabled());
        };
        W->SezTest2(true);
        EXPECT_EQ(stavy, (std::vector<bool>{false, true})) << zavrit;
        EXPECT_TRUE(zije) << "the drawing stays while the test runs";
        EXPECT_EQ(W->Test(), nullptr) << "nothing left to show: closed";
        if (!zavrit) {
            TAbstractRepos& r = *G->Repos();
            r.StartAll(r.St);
            while (r.NextObjektSeq(r.St)) {
                if (r.St.ActObj->TypEl() == 115) {
                    EXPECT_GT(r.St.ActObj->GetVePID(0), 0) << "linked";
                }
            }
        }
        W.reset();
        G.reset();
    }
}

// The relinking failing once the grid is off (here its progress gauge) leaves the grid enabled.
TEST_F(QydTestSezWindow, AFailingRelinkingLeavesTheGridEnabled) {
    struct TChybnyUkazatel : TProgressGauge {
        int32_t Progress() const override { return 0; }
        void SetProgress(int32_t) override { Selze(); }
        bool Visible() const override { return true; }
        void SetVisible(bool) override { Selze(); }
        void Selze() const {
            if (Zapnuto)
                throw std::runtime_error("the gauge fails");
        }
        bool Zapnuto = false;
    } ukazatel;
    Otevri(DrawingOf({CatalogueRecord(), BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 0}})}));
    OdpojBod({100, 0});
    TQydTestSez& t = *W->Test();
    t.TestVazeb(false);
    ASSERT_GT(t.JenNePID, 0);
    const std::function<void(bool)> okno = t.PovolMrizku;
    bool vypnuto = false;
    t.PovolMrizku = [&](bool on) {
        okno(on);
        vypnuto = vypnuto || !W->LstH->isEnabled();
        ukazatel.Zapnuto = !on;
    };
    CreateProgressList(nullptr, &ukazatel);
    EXPECT_THROW(t.AutokorekceVazeb(), std::runtime_error);
    FreeProgressList();
    EXPECT_TRUE(vypnuto);
    EXPECT_TRUE(W->LstH->isEnabled());
}

} // namespace
} // namespace tarvo::test
