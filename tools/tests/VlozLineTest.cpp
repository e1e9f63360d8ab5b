/*
 * Runs the line tool through the application's message path: the command shows its window, clicks
 * on the map build the line held in EdObj, and the way the input ends decides whether that line is
 * stored. State is spread over the window, the main form and the drawing, so the tests compare
 * them after each step. Send delivers at once, while posted work shows only after Drain. The tests
 * also follow what the window keeps when it is closed and started again, and how keys and wheel
 * turns over it reach the map.
 */
#include "ToolFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include "shell/ShellMessages.h"
#include "pointlists/qt/SkcEditQt.h"
#include "workdrawing/DWorkGds_Msg.h"
#include <QImage>
#include <QSpinBox>

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using platform::MessageBus;
using platform::ssCtrl;

class VlozLineTest : public ToolTest {};

TEST_F(VlozLineTest, TheLineCommandOpensTheToolAndItsClicksStoreALine) {
    TGdsPoly& q = Start();
    Run(TCmd::fnLyxPline);
    TFVlozLine* w = Tool();
    ASSERT_NE(w, nullptr) << "the start made the window";
    EXPECT_TRUE(w->Showing());
    EXPECT_EQ(w->GDS(), &q);
    const TActFeature& a = *q.Repos()->ActFeat;
    // The expected title is built from the active feature, so the check does not depend on the
    // values the drawing starts with.
    EXPECT_EQ(w->windowTitle().toStdString(),
              platform::Format("Lvl=%d Tc=%d Sc=%d Ba=%d",
                               {int(a.ELVL()), int(a.LPenS()), int(a.LPenW()), int(a.EPenC())}));
    EXPECT_TRUE(w->PanNeFeat->isVisible());
    EXPECT_FALSE(w->PanelDole->isVisible());
    EXPECT_TRUE(w->CBxVektor->isChecked());
    EXPECT_FALSE(w->CBxVektor->isEnabled());
    EXPECT_EQ(Kr(), 1u);

    std::vector<uint32_t> kr;
    for (const TDPoint& p : {TDPoint{10, 10}, TDPoint{20, 10}, TDPoint{20, 20}}) {
        Click(p);
        kr.push_back(Kr());
    }
    // Read as bits, the value starts at 1 and only gains: 3 after one point, 23 after two, where
    // bits 2 and 4 join, and 31 after three, where bit 3 joins.
    EXPECT_EQ(kr, (std::vector<uint32_t>{3, 23, 31}));
    // The pointer's vertex at (25, 25) is not part of the result: accepting keeps the three
    // clicked points, as the stored line below shows.
    At(GDM_MOUSEMOVE, {25, 25});
    Fed(GDM_ACCEPT);
    EXPECT_EQ(MainPom().aC.Stat, 0) << "the input starts again";

    MessageBus().Send(Main->Receiver(), GDM_REDRAWALL);
    const QImage shot = Map->Control().grab().toImage();
    const QRgb bg = shot.pixel(2, 2);
    for (const TDPoint& p : {TDPoint{15, 10}, TDPoint{20, 15}}) {
        const platform::TPoint c = Canvas(p);
        bool drawn = false;
        // Rounding may put the line a pixel beside the computed spot, so the neighbours in both
        // directions count too.
        for (int d = -1; d <= 1 && !drawn; ++d)
            drawn = shot.pixel(c.X + d, c.Y) != bg || shot.pixel(c.X, c.Y + d) != bg;
        EXPECT_TRUE(drawn) << "the segment at " << p.X << " " << p.Y << " is drawn";
    }

    // A second start ends the tool, so the store is read with no input running.
    Run(TCmd::fnLyxPline);
    const auto lines = StoredLines();
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    const TDPoint want[] = {{10, 10}, {20, 10}, {20, 20}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(lines[0][i].X, want[i].X, 0.01) << i;
        EXPECT_NEAR(lines[0][i].Y, want[i].Y, 0.01) << i;
    }
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST_F(VlozLineTest, TheToolFollowsTheCommandsStartsAndEnds) {
    TGdsPoly& q = Start();
    TMainPom& pom = MainPom();
    // Read before the tool first starts, so that it is the user's own snap mode that has to be
    // back after the end.
    const uint16_t userSnap = Disp().HledGlob.HledPar;
    Run(TCmd::fnLyxPline);
    TFVlozLine* w = Tool();
    ASSERT_NE(w, nullptr);
    Run(TCmd::fnLyxPline);
    EXPECT_EQ(pom.Cmd, 0) << "a second start ends it";
    EXPECT_FALSE(w->Showing());

    Run(TCmd::fnLyxPline);
    Click({10, 10});
    ASSERT_TRUE(q.Repos()->EdObj);
    // Another command takes over while the line has a single clicked point; the tool has to drop
    // the line and hide without being asked.
    MessageBus().Send(Main->Receiver(), GDM_CMD_LYXEDIT, 131);
    EXPECT_EQ(pom.Cmd, 131);
    EXPECT_FALSE(q.Repos()->EdObj) << "the line under edit is cancelled";
    EXPECT_FALSE(w->Showing());
    // Ends command 131, so that the next Run starts the line tool with no other command in force.
    MessageBus().Send(Main->Receiver(), GDM_ENDCMD, 0);

    Run(TCmd::fnLyxPline);
    w->CbxGeom->setCurrentIndex(1);
    w->move(123, 45);
    const QPoint at = w->pos();
    w->close();
    Drain();
    EXPECT_EQ(pom.Cmd, 0) << "the close box ends the command";
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnLyxPline)->Checked());
    EXPECT_EQ(Disp().HledGlob.HledPar, userSnap) << "the snap mode from before is back";
    MessageBus().Send(Main->Receiver(), GDM_ENDCMD, 0, int64_t{62}); // a second end does nothing

    Run(TCmd::fnLyxPline);
    EXPECT_EQ(Tool(), w) << "the same window";
    EXPECT_TRUE(w->Showing());
    EXPECT_EQ(w->CbxGeom->currentIndex(), 1);
    EXPECT_EQ(w->pos(), at);
    // Index 1 in the combo box is geometry 2 in the tool, one higher. The choice outlives the
    // close because the same window is shown again.
    EXPECT_EQ(w->Tool.V.Geom, 2);

    w->ProjRec.IDF = 7;
    MessageBus().SendToAllForms(GDM_EDITSTARTS);
    EXPECT_EQ(w->ProjRec.IDF, 0);
    // The drawing itself still exists here; only the notice is sent, so the test can look into q
    // afterwards and see that the click changed nothing.
    MessageBus().SendToAllForms(GDM_WORKGDSFREED);
    EXPECT_EQ(w->GDS(), nullptr);
    EXPECT_EQ(w->FObj, nullptr);
    Click({10, 10});
    EXPECT_FALSE(q.Repos()->EdObj) << "an unbound tool takes no events";
}

// Map keys typed into a field of the tool reach the running tool, and the field still gets the character;
// the wheel over the tool zooms the map.
TEST_F(VlozLineTest, KeysAndTheWheelGoToTheMapFirst) {
    Start();
    Run(TCmd::fnLyxPline);
    TFVlozLine* w = Tool();
    ASSERT_NE(w, nullptr);
    std::vector<std::pair<uint16_t, int32_t>> events;
    const platform::TReceiverId form = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_VIEWEVENT)
            if (const auto* e = std::any_cast<TEventRec*>(&m.LParam))
                events.emplace_back((*e)->ev, (*e)->Key);
    });
    w->oeCisBod->setEnabled(true);
    w->oeCisBod->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(w->oeCisBod, &press);
    EXPECT_EQ(w->oeCisBod->text().toStdString(), "5");
    // sendEvent has already returned, yet the message still waits: it was posted, so the listener
    // sees it only after Drain. Its 53 is the code of the character 5.
    EXPECT_GT(MessageBus().PendingCount(), 0u) << "the key went to the map before the field";
    Drain();
    EXPECT_THAT(events, ::testing::Contains(std::pair<uint16_t, int32_t>{GDM_KEYDOWN, 53}));

    // The event is sent to a field of the tool, but its screen position lies over the map, 100
    // pixels into the view.
    const platform::TPoint inView = View().CTR->ClientToScreen({100, 100});
    QWheelEvent wheel(QPointF(5, 5), QPointF(inView.X, inView.Y), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Cleared first, so that an accepted event afterwards proves that a handler marked it.
    wheel.setAccepted(false);
    QApplication::sendEvent(w->edTc, &wheel);
    EXPECT_TRUE(wheel.isAccepted()) << "marked handled";
    Drain();
    EXPECT_THAT(events, ::testing::Contains(::testing::Pair(GDM_WHEEL, ::testing::_)));
    MessageBus().Unregister(form);
}

} // namespace
} // namespace tarvo::test
