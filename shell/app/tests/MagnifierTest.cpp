/*
 * Follows the magnifier window through its life: switched on over a map view, moved by presses in
 * map windows, and ended by the command, the status panel, its own close or the close of the map
 * window it follows. After these changes the window pointer, the command's checked state and the
 * broker's list of views must agree. Part of the work runs through posted messages, so the helpers
 * drain the queue before a test looks at the result. Presses enter through the broker with a pixel
 * and a world point, as a view's control sends them.
 */
#include "MapWindowFixture.h"

#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "foundation/SIGLIB_Transf.h"
#include "raster/qt/Olupa.h"
#include "shell/ShellContext.h"
#include "shell/DMainPom.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain_StatBar.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace tarvo::test {
namespace {

using platform::MessageBus;
using platform::TShiftState;

class MagnifierTest : public MapWindowFixture {
protected:
    // Hides the fixture's function of the same name, so that map windows here start at 1:1000, far
    // from the magnifier's own scale.
    TMpChildF& NewWindow() {
        TMpChildF& w = MapWindowFixture::NewWindow();
        w.GDV()->SetScale(1.0 / 1000);
        return w;
    }
    TFLupa& On() {
        MainPom().SetLupa(true);
        // The window is looked up only once the waiting messages have been handled.
        Drain();
        TFLupa* l = TheLupa();
        EXPECT_NE(l, nullptr);
        return *l;
    }
    bool Checked() { return CmdLst().Fn(TCmd::fnLupa1)->Checked(); }
    void ClickPanel3() {
        QLabel* panel = Main->StatBar()->Panel(3);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), panel->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The event is on the stack, so it is sent and not posted; a posted event would be deleted
        // by Qt.
        QCoreApplication::sendEvent(panel, &press);
        Drain();
    }
    // A left press at the world point p of view v, as its control reports one.
    void Press(TGDView& v, const TDPoint& p, TShiftState shift = {platform::ssLeft}) {
        // The pixel is computed from the world point with the view's own transformation, so the
        // two agree to within rounding.
        const TDPoint c = TransformDP(v.WorldToCan, p);
        Broker().RegisterMessage(GDM_MOUSEDOWN, int32_t(std::lround(c.X)), int32_t(std::lround(c.Y)), shift,
                                 platform::mbLeft, p, &v, 0);
        Drain();
    }
    // The world point shown at the middle of the view's clip.
    static TDPoint Centre(const TGDView& v) {
        // The middle is taken in canvas pixels and turned back into world coordinates, so it
        // follows pans and changes of scale.
        const TDRect c = v.DClipRect();
        return TransformDP(v.CanToWorld, {(c.X1 + c.X2) / 2, (c.Y1 + c.Y2) / 2});
    }
};

void ExpectNear(const TDPoint& a, const TDPoint& b, double tol) {
    EXPECT_NEAR(a.X, b.X, tol);
    EXPECT_NEAR(a.Y, b.Y, tol);
}

TEST_F(MagnifierTest, OnFollowsTheActiveViewAtOneToFiftyAndOffFreesIt) {
    Shown();
    TMpChildF& w = NewWindow();
    TFLupa& l = On();
    EXPECT_EQ(l.windowTitle().toStdString(), "Lupa");
    ASSERT_NE(l.GDV(), nullptr);
    EXPECT_EQ(l.GDV()->ViewName, "Lupa");
    EXPECT_EQ(l.GDV()->ParView(), w.GDV());
    EXPECT_EQ(l.ParentGDV, w.GDV());
    EXPECT_TRUE(l.GDV()->FRoundScale);
    EXPECT_TRUE(l.GDV()->ForceScale);
    // FQScale is the ratio itself, so 1:50 is stored as 0.02.
    EXPECT_NEAR(1 / l.GDV()->FQScale, 50, 1e-6);
    EXPECT_EQ(Broker().GDVA(), w.GDV()) << "the base view is active again";
    EXPECT_TRUE(l.isVisible());
    EXPECT_TRUE(Checked());
    EXPECT_EQ(CmdLst().Fn(TCmd::fnLupa1)->ImageIndex(), 134);
    EXPECT_TRUE(Main->StatBar()->Panel(3)->frameShadow() == QFrame::Sunken);

    MainPom().SetLupa(false);
    Drain();
    EXPECT_EQ(TheLupa(), nullptr);
    EXPECT_FALSE(Checked());
    EXPECT_EQ(CmdLst().Fn(TCmd::fnLupa1)->ImageIndex(), 133);
    EXPECT_TRUE(Main->StatBar()->Panel(3)->frameShadow() == QFrame::Raised);
    EXPECT_EQ(std::find(Broker().GDV.begin(), Broker().GDV.end(), nullptr), Broker().GDV.end());
    // The view's slot must leave the list and not just become null. The one entry left is the map
    // window's view.
    EXPECT_EQ(Broker().GDV.size(), 1u) << "its view left the broker";
}

TEST_F(MagnifierTest, LineInputFindsTheShowingMagnifier) {
    Shown();
    NewWindow();
    EXPECT_FALSE(MainPom().LupaShowing());
    // Receiver 0 stands for no magnifier to send to.
    EXPECT_EQ(MainPom().LupaReceiver(), 0u);
    TFLupa& l = On();
    EXPECT_TRUE(MainPom().LupaShowing());
    EXPECT_EQ(MainPom().LupaReceiver(), l.Receiver());
    MainPom().SetLupaPoint({3, 4});
    EXPECT_EQ(Disp().PointerTarget, (TDPoint{3, 4}));
    // A hidden magnifier still exists, but it no longer counts as showing.
    l.hide();
    EXPECT_FALSE(MainPom().LupaShowing());
    MainPom().SetLupa(false);
    Drain();
}

TEST_F(MagnifierTest, WithoutAMapWindowNothingIsMade) {
    Shown();
    // The command is checked by hand first, so the unchecked state below shows that the refused
    // start took the mark back.
    CmdLst().Fn(TCmd::fnLupa1)->SetChecked(true);
    MainPom().SetLupa(true);
    Drain();
    EXPECT_EQ(TheLupa(), nullptr);
    EXPECT_FALSE(Checked());
}

TEST_F(MagnifierTest, ALeftPressInAMapWindowOnlyMovesIt) {
    Shown();
    TMpChildF& w = NewWindow();
    TFLupa& l = On();
    int viewEvents = 0;
    // The spy counts the view events that reach the other receivers; a press taken by the
    // magnifier must not raise the count.
    const platform::TReceiverId spy = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_VIEWEVENT)
            ++viewEvents;
    });
    const TDPoint p = Centre(*w.GDV());
    const TDPoint target{p.X + 20, p.Y - 15};
    // Hidden first, to show that a press in the map brings the window back.
    l.hide();
    Press(*w.GDV(), target);
    EXPECT_EQ(viewEvents, 0) << "the press is not passed on";
    EXPECT_TRUE(l.isVisible());
    ExpectNear(Centre(*l.GDV()), target, 0.05);
    EXPECT_FALSE(l.Control().LastPointerTarget()) << "without a running command the pointer stays";

    // Any running command makes the difference here: the pointer is then sent to the pressed point
    // inside the magnifier.
    MainPom().Cmd = 5;
    const TDPoint second{p.X - 10, p.Y + 5};
    Press(*w.GDV(), second);
    MainPom().Cmd = 0;
    ASSERT_TRUE(l.Control().LastPointerTarget());
    // The pointer target is a pixel of the magnifier's control, so it is turned into a world point
    // before it is compared.
    const TDPoint on = TransformDP(l.GDV()->CanToWorld, {double(l.Control().LastPointerTarget()->X),
                                                          double(l.Control().LastPointerTarget()->Y)});
    ExpectNear(on, second, 0.05);

    Press(*w.GDV(), p, TShiftState{platform::ssLeft, platform::ssCtrl});
    EXPECT_EQ(viewEvents, 1) << "a press with Ctrl is not the magnifier's";
    l.Blocked = true;
    Press(*w.GDV(), p);
    EXPECT_EQ(viewEvents, 2) << "a blocked magnifier lets the press through";
    Press(*l.GDV(), p);
    EXPECT_EQ(viewEvents, 3);
    EXPECT_TRUE(MainPom().MysVLupe) << "the event came from the magnifier";
    MessageBus().Unregister(spy);
}

TEST_F(MagnifierTest, ScaleItemIsKeptForTheNextStart) {
    Shown();
    NewWindow();
    TFLupa& l = On();
    l.Item("pm250")->trigger();
    // Item 250 sets 1:250, which is 1 / 250 = 0.004.
    EXPECT_DOUBLE_EQ(l.GDV()->FQScale, 0.004);
    CloseWindow(l);
    EXPECT_EQ(TheLupa(), nullptr);
    EXPECT_FALSE(Checked()) << "the closed magnifier switched the command off";
    // The file is read afresh. It keeps the denominator 250, from which the next start gets 0.004
    // again.
    EXPECT_EQ(platform::TMemIniFile(IniName).ReadInteger("Lupa", "MER_LUPY", 0), 250);

    TFLupa& again = On();
    EXPECT_NEAR(again.GDV()->FQScale, 0.004, 1e-12) << "the stored scale is restored";
}

TEST_F(MagnifierTest, ClosingItWhileItsViewIsActiveMakesTheParentActive) {
    Shown();
    TMpChildF& w = NewWindow();
    TFLupa& l = On();
    // The start leaves the map view active, so the magnifier's view has to be made active by hand.
    Broker().SetGDVA(l.GDV());
    Drain();
    CloseWindow(l);
    EXPECT_EQ(Broker().GDVA(), w.GDV());
}

TEST_F(MagnifierTest, ClosedByAMessageWhileItCentresItLeavesQuietly) {
    Shown();
    NewWindow();
    TFLupa& l = On();
    constexpr uint16_t CloseIt = 0x7F31;
    const platform::TReceiverId closer = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == CloseIt)
            MainPom().SetLupa(false);
    });
    // Posted and not sent, so it waits until FitPunkt pumps the queue and the window is freed in
    // the middle of its own method.
    MessageBus().Post(closer, CloseIt, 0);
    TEventRec e;
    e.evP = Centre(*l.GDV()); // already in the middle: nothing to pan or paint
    l.FitPunkt(e);            // pumps the messages, which free it
    // From here on l refers to a freed window, so only the global pointer is looked at.
    EXPECT_EQ(TheLupa(), nullptr);
    MessageBus().Unregister(closer);
}

// Switched off while a pass holds its view (a paint that runs): the view leaves its broker at once
// and is freed when the pass ends.
TEST_F(MagnifierTest, SwitchedOffWhileItsViewIsHeldTheViewOutlivesTheHold) {
    Shown();
    NewWindow();
    TFLupa& l = On();
    TGDView& v = *l.GDV();
    {
        // The hold keeps v alive after its window has gone. The view is freed at the end of this
        // block, so v must not be used below it.
        const TPassHold<TGDView> hold(v);
        MainPom().SetLupa(false);
        EXPECT_EQ(TheLupa(), nullptr);
        EXPECT_TRUE(v.Leaving());
        EXPECT_EQ(v.CTR, nullptr) << "its control went with the window";
        EXPECT_EQ(std::count(Broker().GDV.begin(), Broker().GDV.end(), &v), 0) << "it left the broker";
        v.Paint(nullptr); // a paint asked meanwhile does nothing
    }
}

TEST_F(MagnifierTest, WheelLeavesShiftToTheWindowAndPansWithCtrl) {
    Shown();
    NewWindow();
    TFLupa& l = On();
    const platform::TPoint centre = l.Control().ClientToScreen({l.Control().ClientWidth() / 2,
                                                               l.Control().ClientHeight() / 2});
    bool handled = false;
    // With Shift the flag stays false, which leaves the wheel to the window.
    l.MouseWheel_(TShiftState{platform::ssShift}, 120, centre, handled);
    EXPECT_FALSE(handled);

    const T2DTransf before = l.GDV()->WorldToCan;
    // The pointer is 30 pixels right of the middle, so the pan is 30 pixels and the canvas offset
    // A10 grows by 30.
    const platform::TPoint right = {centre.X + 30, centre.Y};
    l.MouseWheel_(TShiftState{platform::ssCtrl}, 120, right, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(l.kx, 30);
    EXPECT_DOUBLE_EQ(l.GDV()->WorldToCan.A10, before.A10 + 30);
}

TEST_F(MagnifierTest, ClosingTheFollowedMapWindowSwitchesItOff) {
    Shown();
    TMpChildF& w1 = NewWindow();
    TMpChildF& w2 = NewWindow();
    NewWindow();
    TFLupa& l = On();
    // The press makes the magnifier follow the second window, so closing the first one must not
    // touch it.
    Press(*w2.GDV(), Centre(*w2.GDV()));
    ASSERT_EQ(l.ParentGDV, w2.GDV());
    CloseWindow(w1);
    EXPECT_NE(TheLupa(), nullptr) << "another map window closed";
    EXPECT_TRUE(Checked());

    CloseWindow(w2);
    EXPECT_EQ(TheLupa(), nullptr);
    EXPECT_FALSE(Checked());
}

TEST_F(MagnifierTest, CommandAndStatusPanelToggleIt) {
    Shown();
    NewWindow();
    // The command toggles, and so does the panel: the magnifier goes on here, off with the first
    // panel press and on with the second.
    MessageBus().Post(Main->Receiver(), GDM_CMD_SOUBORY, CmdNo(TCmd::fnLupa1));
    Drain();
    EXPECT_NE(TheLupa(), nullptr);
    ClickPanel3();
    EXPECT_EQ(TheLupa(), nullptr);
    ClickPanel3();
    EXPECT_NE(TheLupa(), nullptr);
}

} // namespace
} // namespace tarvo::test
