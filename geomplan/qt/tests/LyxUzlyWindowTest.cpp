// "Uzly kresby" over small drawings of boundary lines: the walk through the nodes, the plan's kind with its
// question and the list whose check boxes write the vertex bit, and a drawing without nodes.
#include "geomplan/qt/LyxUzly.h"

#include "display/DisplayMsg.h" // GDM_POINTAT
#include "foundation/DSysUtil_Select.h"
#include "geomplan/LyxUzly.h"
#include "platform/Messages.h"
#include "shell/ShellContext.h" // ResetShell
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "geomplan/tests/UzlyDrawing.h"
#include "workdrawing/tests/QydBuilder.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace tarvo::test {

namespace {

// Runs the node window over a fresh in-memory setup: a new drawing with three line features, a
// message receiver standing in for the main window, and the window itself. Tests first draw lines,
// then hand the drawing over with SetGDS, choose the node kind and call Show. The points the
// window asks the map to show collect in Ukazane, so a test can check them without a map.
class LyxUzlyWindow : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("uzly.qyd", {Feature(1, Fea_Line, "Hranice", 1, 0x1), Feature(2, Fea_Line, "Nova", 1, 0x200001),
                             Feature(3, Fea_Line, "Vnitrni", 1, 0x400001)});
        ASSERT_TRUE(G && G->Repos());
        Hlavni = platform::MessageBus().Register([this](platform::TMessage& m) {
            // The pointer form of any_cast yields null for any other payload, so unrelated
            // messages pass through without throwing.
            if (const auto* o = std::any_cast<TObjSelect>(&m.LParam); m.Msg == GDM_POINTAT && o)
                Ukazane.push_back(o->Data.P[0]);
        });
        platform::MessageBus().SetMainWindow(Hlavni);
        W = std::make_unique<TFLyxUzly>();
    }
    void TearDown() override {
        // The window goes first, while the drawing and the receiver it may use still exist; the
        // receiver's lambda holds this, so it is unregistered before the fixture ends.
        W.reset();
        platform::MessageBus().SetMainWindow(0);
        platform::MessageBus().Unregister(Hlavni);
        ResetShell();
        WorkGdsDrawingTest::TearDown();
    }
    int32_t Line(uint16_t idf, const std::vector<TDPoint>& pts) { return UzlyLine(R(), idf, pts); }
    // Three lines leave c in different directions, which makes c a node; their free outer ends do
    // not count, as two stars give exactly two nodes.
    void Star(uint16_t idf, const TDPoint& c) {
        Line(idf, {c, {c.X + 10, c.Y}});
        Line(idf, {c, {c.X, c.Y + 10}});
        Line(idf, {c, {c.X - 10, c.Y}});
    }

    platform::TReceiverId Hlavni = 0;
    std::vector<TDPoint> Ukazane;
    std::unique_ptr<TFLyxUzly> W;
};

} // namespace

TEST_F(LyxUzlyWindow, TheNodesAreWalkedAndShownInTheMap) {
    Star(1, {0, 0});
    Star(1, {100, 0});
    W->SetGDS(G.get());
    W->SetTypUzlu(0);
    W->Show();
    EXPECT_EQ(W->windowTitle().toStdString(), "Uzly kresby");
    EXPECT_FALSE(W->ChList->isVisibleTo(W.get()));
    EXPECT_TRUE(W->btDgn->isVisibleTo(W.get()));
    EXPECT_EQ(W->stPozErr->text().toStdString(), " 1/2");
    EXPECT_FALSE(W->btPred->isEnabled());
    EXPECT_TRUE(W->btDalsi->isEnabled());
    W->btPosl->click();
    EXPECT_EQ(W->stPozErr->text().toStdString(), " 2/2");
    EXPECT_EQ(W->edAerrInd->value(), 2);
    EXPECT_FALSE(W->btDalsi->isEnabled());
    // One message for the node shown at the start and one for the jump to the last.
    ASSERT_EQ(Ukazane.size(), 2u);
    EXPECT_NEAR(Ukazane.back().X, 100, 1e-6);
    // "Uložit" wants a library and a cell name.
    EXPECT_FALSE(W->btUlozit->isEnabled());
    W->edKnihovna->setText("a.cel");
    W->edBunka->setText("PT1");
    EXPECT_TRUE(W->btUlozit->isEnabled());
    EXPECT_EQ(W->edBunka->maxLength(), 6);
}

// Two lines meeting end to end at (10, 0) form no node of kind 0, nor do their free ends.
TEST_F(LyxUzlyWindow, WithoutNodesEveryNavigationControlIsDisabled) {
    Line(1, {{0, 0}, {10, 0}});
    Line(1, {{10, 0}, {20, 0}});
    W->SetGDS(G.get());
    W->SetTypUzlu(0);
    W->Show();
    EXPECT_EQ(W->stPozErr->text().toStdString(), " 0/0");
    for (QPushButton* b : {W->btPrvni, W->btPred, W->btDalsi, W->btPosl, W->btJdi, W->btDgn})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(W->edAerrInd->value(), 0);
}

TEST_F(LyxUzlyWindow, ThePlanKindAsksListsTheLinesAndTheirChecksWriteTheBit) {
    const int32_t a = Line(2, {{-10, 0}, {0, 0}});
    Line(2, {{0, 0}, {10, 0}});
    Line(3, {{0, 0}, {0, 10}});
    ASSERT_TRUE(R().GotoElInd(a, R().St));
    // Line a ends at the origin, so its vertex 1 lies on the node. The OR keeps the vertex's other
    // bits, and Post stores the change.
    R().St.ActObj->SetGeom(1, uint8_t(R().St.ActObj->GetGeom(1) | 64));
    R().St.ActObj->Post();
    // Queued before the window is set up, because the question comes up before Show returns.
    Dialogs.Answers = {TDlgAnswer::Yes};
    W->SetGDS(G.get());
    W->SetTypUzlu(1);
    W->Show();
    ASSERT_EQ(Dialogs.Asked.size(), 1u);
    EXPECT_EQ(Dialogs.Asked[0], "Dotaz: Zrušit současné nastavení\rbodů pro dily GP?");
    EXPECT_EQ(W->LabKec->text().toStdString(), "* = neexportuj do VFK");
    ASSERT_EQ(W->ChList->count(), 3);
    EXPECT_EQ(W->windowTitle().toStdString(), "cb=?????");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(W->ChList->item(i)->checkState(), Qt::Unchecked) << "the answer cleared the bit";
    W->ChList->item(0)->setCheckState(Qt::Checked);
    // The item's text begins with the element's index, so the test need not assume the order of
    // the list.
    const int32_t el = W->ChList->item(0)->text().split(' ', Qt::SkipEmptyParts).value(0).toInt();
    ASSERT_TRUE(R().GotoElInd(el, R().wSt));
    const TElemObj& e = *R().wSt.ActObj;
    // The bit belongs to the end lying on the node: vertex 0 for the two lines starting at the
    // origin, the last vertex (2 - 1 = 1) for line a.
    const int32_t v = DistDP(e.GetXY(0), {0, 0}) < 0.01 ? 0 : e.nVertex() - 1;
    EXPECT_EQ(e.GetGeom(v) & 64, 64);
}

} // namespace tarvo::test
