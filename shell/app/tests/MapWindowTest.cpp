/*
 * Tests how map windows are opened, named, tiled and closed, what they draw, and the commands that
 * move or style their views. Windows are made by posting to the main window; commands arrive over
 * the message bus, through menu items or by direct calls, and posted ones take effect only after
 * Drain. Drawing is checked with a source that paints a red line into the canvas of CurrentView
 * and a variant that also notes the view's size. The broker owns these sources once inserted, and
 * each test that adds one removes it with DelGDS before it ends.
 */
#include "MapWindowFixture.h"

#include "cadastre/db/DmKnA.h" // GDM_SHOWPLACE, TShowPlace
#include "display/DGBroker_View.h"
#include "display/DgElem.h" // GDM_FENCESET
#include "display/DgContext.h"
#include "display/DgData.h"
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "foundation/SIGLIB_Transf.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "shell/MapWinDialogs.h"
#include "shell/DMainPom.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/MpChild.h"
#include "store/FeatQyd.h"
#include "store/tests/QydBuilder.h"
#include "workdrawing/DWorkGds.h"

#include "foundation/qt/tests/QtTestApp.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tarvo::test {
namespace {

using platform::MessageBus;

// A vector source that draws one red line between two world points.
class TLineSource : public TGDSource {
public:
    TLineSource(TDPoint a, TDPoint b) : TGDSource("Qyd"), A(a), B(b) {}
    // The corners are passed on unsorted, so A has to be the lower one in both axes, as with 0, 0
    // and 100, 100.
    TDRect GetExtents() override { return {A.X, A.Y, B.X, B.Y}; }
    void ReDraw(bool) override {
        TGDView* v = CurrentView;
        // Without a current view or a canvas there is nothing to paint on, and the redraw does
        // nothing.
        if (!v || !v->WCan)
            return;
        const TDPoint a = TransformDP(v->WorldToCan, A), b = TransformDP(v->WorldToCan, B);
        v->WCan->Pen.Color = platform::MakeColor(255, 0, 0);
        // At three pixels wide, the line still covers a point of it that was rounded to the
        // nearest pixel.
        v->WCan->Pen.Width = 3;
        v->WCan->MoveTo(int32_t(std::lround(a.X)), int32_t(std::lround(a.Y)));
        v->WCan->LineTo(int32_t(std::lround(b.X)), int32_t(std::lround(b.Y)));
    }
    TDPoint A, B;
};

class MapWindowTest : public MapWindowFixture {};

TEST_F(MapWindowTest, FirstWindowIsW1MaximisedAndItsCaptionFollowsTheView) {
    TMainForm& m = Shown();
    TMpChildF& w = NewWindow();
    EXPECT_EQ(w.objectName().toStdString(), "W1");
    EXPECT_TRUE(w.isMaximized());
    EXPECT_EQ(MainPom().PocetGrOken(), 1);
    // Redraws are blocked by a count while a window is being made; any value but 0 here would
    // leave the map undrawn.
    EXPECT_EQ(Broker().RedrawBlocked(), 0);
    EXPECT_FALSE(m.LabOknoWM->isHidden());
    for (QToolButton* b : m.TbPohled)
        EXPECT_FALSE(b->isHidden());
    ASSERT_NE(w.GDV(), nullptr);
    EXPECT_EQ(w.GDV()->ViewName, "W1");
    EXPECT_TRUE(w.GDV()->ForceScale);
    EXPECT_EQ(TMpChildF_::Of(*w.GDV()), &w);

    // The window title takes up the new scale, while the toolbar label keeps the text from the
    // moment of activation, before the scale was set.
    w.GDV()->SetScale(1.0 / 1000);
    Drain();
    EXPECT_EQ(w.windowTitle().toStdString(), "W1 1:1000 0.00g");
    EXPECT_EQ(m.TBLabOkno->text().toStdString(), "W1") << "the caption when the view became active";
    EXPECT_EQ(m.TBToolPohledy->property("Tag").toInt(), 1);
}

TEST_F(MapWindowTest, RedrawBlockIsReleasedWhenTheViewCannotBeMade) {
    TMainForm& m = Shown();
    // Replacing the hook that makes the view lets the opening fail half way. The block must be
    // released, no window may stay in the list or the count, and the exception's text must reach a
    // dialog.
    m.CreateMapView = [](TMpChildF_&) { throw std::runtime_error("no view"); };
    MessageBus().Post(m.Receiver(), GDM_NEWMAPWIN);
    Drain();
    EXPECT_EQ(Broker().RedrawBlocked(), 0);
    EXPECT_TRUE(m.MapWindows().empty());
    EXPECT_EQ(MainPom().PocetGrOken(), 0);
    EXPECT_THAT(Dialogs.Shown, ::testing::Contains("no view"));
}

TEST_F(MapWindowTest, ClosingOneOfTwoMaximisesTheOtherAndTheLastStays) {
    TMainForm& m = Shown();
    TMpChildF& w1 = NewWindow();
    TMpChildF& w2 = NewWindow();
    EXPECT_EQ(w2.objectName().toStdString(), "W2");
    EXPECT_EQ(MainPom().PocetGrOken(), 2);
    EXPECT_FALSE(w1.isMaximized()) << "two windows are tiled";

    // CloseWindow also runs the deferred deletes, so w1 is gone afterwards and must not be
    // touched.
    CloseWindow(w1);
    ASSERT_EQ(m.MapWindows().size(), 1u);
    EXPECT_TRUE(w2.isMaximized());
    EXPECT_EQ(MainPom().PocetGrOken(), 1);
    EXPECT_EQ(Broker().RedrawBlocked(), 0);
    EXPECT_EQ(Broker().CanAcceptEvent, 0);

    // The last window refuses to close, so w2 stays valid and keeps the name W2. W1 became free
    // with the first close, and the next window takes it.
    CloseWindow(w2);
    EXPECT_EQ(m.MapWindows().size(), 1u) << "the last map window stays while the program runs";
    EXPECT_EQ(NewWindow().objectName().toStdString(), "W1") << "the lowest free name";
}

TEST_F(MapWindowTest, TheMapWidgetShowsTheDrawnLine) {
    Shown();
    TMpChildF& w = NewWindow();
    // InsertComponent takes over the unique_ptr and gives back a plain pointer, which is valid
    // until DelGDS.
    auto* line = static_cast<TLineSource*>(
        Broker().InsertComponent(std::make_unique<TLineSource>(TDPoint{0, 0}, TDPoint{100, 100})));
    Broker().AddGDS(line);
    TGDView& v = *w.GDV();
    // The square leaves 50 units around the line on each side, so the corner pixels lie off it.
    v.SubView({-50, -50, 150, 150});
    // Sent and not posted, so the redraw is done before the widget is grabbed.
    MessageBus().Send(Main->Receiver(), GDM_REDRAWALL);
    const QImage shot = w.Control().grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const TDPoint mid = TransformDP(v.WorldToCan, {50, 50});
    EXPECT_EQ(shot.pixelColor(int(std::lround(mid.X)), int(std::lround(mid.Y))), QColor(Qt::red));
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::white));
    // This corner of the line's bounding box is about 70.7 units from the line but inside the
    // view, so it must show the background.
    const TDPoint off = TransformDP(v.WorldToCan, {100, 0});
    EXPECT_EQ(shot.pixelColor(int(std::lround(off.X)), int(std::lround(off.Y))), QColor(Qt::white));
    Broker().DelGDS(line, true);
}

// The line source, with the size of the view of each of its redraws.
class TCountedLineSource : public TLineSource {
public:
    using TLineSource::TLineSource;
    void ReDraw(bool CanInterrupt) override {
        // Noted before the base class looks for a canvas, so a redraw that ends up painting
        // nothing is counted too.
        if (CurrentView && CurrentView->CTR)
            Sizes.emplace_back(CurrentView->CTR->ClientWidth(), CurrentView->CTR->ClientHeight());
        TLineSource::ReDraw(CanInterrupt);
    }
    std::vector<std::pair<int32_t, int32_t>> Sizes;
};

// 1346 shows a place in the map: the windows' place record names its source by handle and carries the
// radius beside it (wParam 2 fits the first view around the point), an object record may name it by its
// registration number (wParam 0 pans the point to the centre); a source the broker does not hold moves
// nothing.
TEST_F(MapWindowTest, AShownPlaceMovesTheMapToItsPoint) {
    Shown();
    TMpChildF& w = NewWindow();
    auto* line = static_cast<TLineSource*>(
        Broker().InsertComponent(std::make_unique<TLineSource>(TDPoint{0, 0}, TDPoint{100, 100})));
    Broker().AddGDS(line);
    TGDView& v = *w.GDV();
    v.SubView({-50, -50, 150, 150});
    const auto centre = [&v] {
        const platform::TRect& c = v.VClipRect();
        // Dividing by 2.0 keeps the half pixel that integer division of the edges would drop.
        return TransformDP(v.CanToWorld, {(c.Left + c.Right) / 2.0, (c.Top + c.Bottom) / 2.0});
    };
    // The world length of a pixel.
    const auto pixelOf = [&v] {
        // The length of a one-pixel step, taken with hypot, so it comes out the same for a rotated
        // or mirrored view.
        const TDPoint a = TransformDP(v.CanToWorld, {0, 0}), b = TransformDP(v.CanToWorld, {1, 0});
        return std::hypot(b.X - a.X, b.Y - a.Y);
    };
    const double before = pixelOf();
    TShowPlace place;
    place.Osel.Source = line->GdsHandle();
    place.Osel.Data.P[0] = {400, -300};
    place.Osel.Data.P[1] = UndefDPoint;
    place.Radius = 30;
    // The place travels by value in the message, whereas the object record below is passed as a
    // pointer. That pointer is to a local, which works because Send handles the message before it
    // returns.
    MessageBus().Send(Main->Receiver(), GDM_SHOWPLACE, 2, place);
    const double pixel = pixelOf();
    EXPECT_NEAR(centre().X, 400, 2 * pixel);
    EXPECT_NEAR(centre().Y, -300, 2 * pixel);
    EXPECT_LT(pixel, before) << "fitted to the radius";
    // A radius of 30 makes a circle 60 across, which has to fit the shorter side of the view; two
    // pixels are allowed for rounding.
    EXPECT_GE(pixel * std::min(v.DClipWidth(), v.DClipHeight()), 60 - 2 * pixel);

    TObjSelect record;
    // The registration number stands here in the same field that held the handle above.
    record.Source = static_cast<uint32_t>(line->ID_REG());
    record.Data.P[0] = {-700, 900};
    MessageBus().Send(Main->Receiver(), GDM_SHOWPLACE, 0, &record);
    // The tolerance still uses the pixel size measured after the fit, as this message only pans.
    EXPECT_NEAR(centre().X, -700, 2 * pixel);
    EXPECT_NEAR(centre().Y, 900, 2 * pixel);

    TShowPlace gone = place;
    // A number 1000 past the line's own handle stands for a source the broker does not know; the
    // centre must stay where the record put it.
    gone.Osel.Source = line->GdsHandle() + 1000;
    MessageBus().Send(Main->Receiver(), GDM_SHOWPLACE, 2, gone);
    EXPECT_NEAR(centre().X, -700, 2 * pixel) << "an unknown source moves nothing";
    Broker().DelGDS(line, true);
}

TEST_F(MapWindowTest, ANewWindowIsDrawnOnceAfterTheFitAtItsFinalSize) {
    Shown();
    // Added before the window exists, so the first fit already has extents to work with and no
    // redraw goes unrecorded.
    auto* line = static_cast<TCountedLineSource*>(
        Broker().InsertComponent(std::make_unique<TCountedLineSource>(TDPoint{0, 0}, TDPoint{100, 100})));
    Broker().AddGDS(line);
    TMpChildF& w = NewWindow();
    // What the event loop does next: the layouts asked for meanwhile.
    QCoreApplication::sendPostedEvents();
    Drain();
    ASSERT_NE(w.GDV(), nullptr);
    EXPECT_TRUE(w.GDV()->FFitAll);
    const std::pair<int32_t, int32_t> size{w.Control().width(), w.Control().height()};
    // One entry is expected. A redraw before the layout settled would add a second pair or show a
    // size other than the control's final one.
    EXPECT_EQ(line->Sizes, (std::vector<std::pair<int32_t, int32_t>>{size}));
    Broker().DelGDS(line, true);
}

TEST_F(MapWindowTest, WheelZoomsAndPansAroundThePointer) {
    Shown();
    TMpChildF& w = NewWindow();
    TGDView& v = *w.GDV();
    v.SetScale(1.0 / 1000);
    const platform::TPoint centre =
        w.Control().ClientToScreen({w.Control().ClientWidth() / 2, w.Control().ClientHeight() / 2});
    bool handled = false;
    // One wheel notch is 120, and the negative sign turns it towards the user. The scale goes from
    // 1:1000 to 1:500.
    w.MouseWheel_({}, -120, centre, handled);
    EXPECT_TRUE(handled);
    EXPECT_NEAR(1 / v.FQScale, 500, 1e-6) << "a turn towards the user zooms in by 2";
    // Reset by hand, otherwise the true left by the turn before would hide that Shift leaves the
    // event unhandled.
    handled = false;
    w.MouseWheel_(TShiftState{platform::ssShift}, -120, centre, handled);
    EXPECT_FALSE(handled);
    EXPECT_NEAR(1 / v.FQScale, 500, 1e-6);

    // A copy, since the next turn changes the view's transformation in place.
    const T2DTransf before = v.WorldToCan;
    const platform::TPoint right = w.Control().ClientToScreen(
        {w.Control().ClientWidth() / 2 + 40, w.Control().ClientHeight() / 2});
    // With Ctrl the wheel pans. The pointer is 40 pixels right of the middle, so the picture
    // shifts 40 pixels left: kx is -40, A10 drops by 40 and the scale stays.
    w.MouseWheel_(TShiftState{platform::ssCtrl}, -120, right, handled);
    EXPECT_EQ(w.kx, -40);
    EXPECT_DOUBLE_EQ(v.WorldToCan.A10, before.A10 - 40);
    EXPECT_NEAR(1 / v.FQScale, 500, 1e-6);
}

TEST_F(MapWindowTest, ViewCommandsZoomByNiceNumbers) {
    Shown();
    TMpChildF& w = NewWindow();
    TGDView& v = *w.GDV();
    // Posts the command to the receiver of MainPom, drains so that it has run, and returns the
    // scale's denominator rounded to a whole number.
    auto run = [&](TViewCmd c) {
        MessageBus().Post(MainPom().Receiver(), GDM_VIEWCMD, 0, int64_t{CmdNo(c)});
        Drain();
        return std::round(1 / v.FQScale);
    };
    // From 1:1000 the steps reach 2000 and 500 with scale rounding on or off. The scale is set
    // again before each command, because each starts from what the view shows.
    for (bool rounded : {false, true}) {
        v.SetRoundScale(rounded);
        v.SetScale(1.0 / 1000);
        EXPECT_EQ(run(TViewCmd::fnOknoMinus), 2000) << rounded;
        v.SetScale(1.0 / 1000);
        EXPECT_EQ(run(TViewCmd::fnOknoPlus), 500) << rounded;
    }
    // The last pass went from 1:1000 to 1:500, so stepping back gives 1000.
    EXPECT_EQ(run(TViewCmd::fnOknoMinule), 1000) << "the previous view";

    v.SetScale(1.0 / 1000);
    Main->ViewToolbarClick(CmdNo(TViewCmd::fnOknoPlus));
    Drain();
    EXPECT_EQ(std::round(1 / v.FQScale), 500) << "the view toolbar's buttons are view commands";
}

TEST_F(MapWindowTest, ZoomRectangleGoesToEveryFormFirst) {
    Shown();
    NewWindow();
    std::vector<TDRect> fences;
    // A receiver registered on the bus stands in for an open form; it gets the fence message
    // although it was not addressed.
    const platform::TReceiverId form = MessageBus().Register([&](platform::TMessage& m) {
        if (m.Msg == GDM_FENCESET)
            fences.push_back(std::any_cast<TDRect>(m.LParam));
    });
    MessageBus().Send(Main->Receiver(), GDM_ZOOMRECT, 0, TDRect{0, 0, 30, 40});
    MessageBus().Unregister(form);
    ASSERT_EQ(fences.size(), 1u);
    // The forms get the rectangle as it was sent, while the view shows a widened one: in y it must
    // reach at least from -0.25 to 40.25 for the sent 0 to 40.
    EXPECT_DOUBLE_EQ(fences[0].X2, 30);
    const TGDView& v = *Main->MapWindows().front()->GDV();
    const TDRect shown = v.DClipRect();
    const TDPoint a = TransformDP(v.CanToWorld, {shown.X1, shown.Y1});
    const TDPoint b = TransformDP(v.CanToWorld, {shown.X2, shown.Y2});
    // Canvas y may run against world y, so the two mapped corners are compared through min and
    // max.
    EXPECT_LE(std::min(a.Y, b.Y), -0.25 + 1e-6) << "the widened rectangle is shown";
    EXPECT_GE(std::max(a.Y, b.Y), 40.25 - 1e-6);
}

TEST_F(MapWindowTest, PopupItemsFollowTheAllowedMapCommands) {
    Shown();
    TMpChildF& w = NewWindow();
    auto visible = [&](const char* name) {
        QAction* a = w.Item(name);
        // EXPECT_NE does not stop the lambda, so a missing item is checked again below and counts
        // as not visible.
        EXPECT_NE(a, nullptr) << name;
        return a && a->isVisible();
    };
    const char* input[] = {"pmStorno", "pmZpet", "pmUzavri", "pmRestart1"};
    Broker().KrStat = TKrStat::FromBits(31);
    // The states are worked out at the moment of the call, so PopupStates is called again after
    // each change of what they depend on.
    w.PopupStates();
    for (const char* n : input)
        EXPECT_TRUE(visible(n)) << n;
    EXPECT_FALSE(visible("pmClose1"));
    EXPECT_FALSE(visible("pmDalsiBodKlice"));
    Broker().KrStat = {};
    MainPom().SetDigitalizace(false);
    w.PopupStates();
    for (const char* n : input)
        EXPECT_FALSE(visible(n)) << n;
    EXPECT_FALSE(visible("N1")) << "no separator without map commands";
    EXPECT_TRUE(visible("pmOkno"));
    EXPECT_TRUE(visible("pmViewFit"));
    EXPECT_FALSE(visible("pmMinule")) << "no previous view yet";
    EXPECT_FALSE(visible("pmFixsmer")) << "the direction items only while digitizing";
    // The binding is shared by the whole program, so it is saved here and put back at the end. The
    // check between uses EXPECT, which does not return early and skip that.
    const auto bound = MapWinDialogs().ZobrazZdrojeOkna;
    MapWinDialogs().ZobrazZdrojeOkna = nullptr;
    w.PopupStates();
    EXPECT_FALSE(w.Item("pmVykresy")->isEnabled()) << "no data-sources window bound";
    MapWinDialogs().ZobrazZdrojeOkna = bound;
}

TEST_F(MapWindowTest, RotationItemAndTheViewSubmenu) {
    TMainForm& m = Shown();
    TMpChildF& w = NewWindow();
    // The input dialogs take these answers in turn: the first call of RotationClick gets -50, the
    // second abc.
    Dialogs.Inputs = {"-50", "abc"};
    w.RotationClick();
    // FRotation is in radians, and multiplying by 200 over pi gives gons. On a circle of 400, -50
    // becomes 350.
    EXPECT_NEAR(w.GDV()->FRotation * 200 / 3.14159265358979323846, 350, 1e-9);
    EXPECT_TRUE(w.Item("pmRotation")->isChecked());
    w.RotationClick();
    EXPECT_NEAR(w.GDV()->FRotation * 200 / 3.14159265358979323846, 350, 1e-9) << "not a number";

    w.Activated();
    // The title starts with the window's name followed by a space, so its first section is W1 and
    // the item reads Pohled W1.
    EXPECT_EQ(w.Item("mnCisloPohledu")->text().toStdString(), "Pohled " + w.windowTitle().section(' ', 0, 0).toStdString());
    EXPECT_TRUE(m.mnPohled->menuAction()->isVisible());
    EXPECT_EQ(m.mnPohled->actions().front(), w.Item("mnCisloPohledu")) << "the window's items, linked";

    w.MalujtectkyClick();
    // The item says that dots are drawn and the flag that they are not, so the two must be
    // opposite.
    EXPECT_EQ(w.Item("TbMalujtecky")->isChecked(), !(w.GDV()->VFlag & VfNoVertexDots));
    w.CerneOknoClick();
    EXPECT_TRUE(w.GDV()->FCerneOkno);
    EXPECT_TRUE(w.Item("mnCerneOkno")->isChecked());
}

TEST_F(MapWindowTest, DkmGreyTakesTheDkmDrawingsGreyAndPutsTheirColoursBack) {
    Shown();
    TMpChildF& w = NewWindow();
    TGDView& v = *w.GDV();
    std::vector<TGdsPoly*> drawings;
    for (const char* name : {"a.QYD2", "b.QYD2"}) {
        const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
        const std::string file = Root.Write(name, std::string(b.begin(), b.end()));
        auto* g = static_cast<TGdsPoly*>(Broker().InsertComponent(TGdsPoly::CreateObj(
            &Broker(), file, {}, otReadOnly, ss_qyd, true, RecordsCtx().DataLoadPar, true)));
        // The greying is meant for DKM drawings, so the test would prove nothing if the built
        // files were of another type.
        ASSERT_NE(g->SourceType().find("DKM"), std::string::npos);
        drawings.push_back(g);
    }
    // The colour and mode belong to a drawing within one view, so they are looked up through that
    // view's own list of sources. The result is null when the drawing is not in it; the cast gives
    // both returns the same type.
    auto lvl = [&](TGdsPoly* g) {
        for (const auto& p : v.GDSV)
            if (p->GDS == g)
                return g->LvlOf(p.get());
        return static_cast<TGdsPolyParLvl2*>(nullptr);
    };
    // The two start colours cover both ways back: 3 returns as it was, 0 returns as 15. Both
    // drawings start with FeatMode 1, which becomes 2 while grey and must be 1 again afterwards.
    const uint8_t kept[] = {0, 3};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_NE(lvl(drawings[i]), nullptr);
        lvl(drawings[i])->OneColor = kept[i];
        lvl(drawings[i])->FeatMode = 1;
    }
    w.DKMgrayedClick(true);
    for (TGdsPoly* g : drawings) {
        EXPECT_EQ(lvl(g)->OneColor, 7);
        EXPECT_EQ(lvl(g)->FeatMode, 2);
    }
    EXPECT_TRUE(w.Item("pmDKMgrayed")->isChecked());
    w.DKMgrayedClick(false);
    EXPECT_EQ(lvl(drawings[0])->OneColor, 15) << "a kept 0 comes back as 15";
    EXPECT_EQ(lvl(drawings[1])->OneColor, 3);
    for (TGdsPoly* g : drawings)
        EXPECT_EQ(lvl(g)->FeatMode, 1);
}

TEST_F(MapWindowTest, ALoadedFeatureProfileHidesTheDrawingStyleItems) {
    Shown();
    const char* hidden[] = {"Smrdoschrnky1", "mnZmenaPohledu",  "mnKladJTSK",
                            "mnKlad2880",    "TbBlackAndWhite", "mnVlastnostiKresby"};
    TMpChildF& plain = NewWindow();
    // The profile counts when a window is made. The first window keeps its items although a
    // profile is loaded later, and the second one does not get them back when the profile is reset
    // before the checks.
    WorkGdsCtx().FeatProfile = std::make_shared<TFeatureQYD>();
    TMpChildF& profiled = NewWindow();
    WorkGdsCtx().FeatProfile.reset();
    for (const char* name : hidden) {
        EXPECT_TRUE(plain.Item(name)->isVisible()) << name;
        EXPECT_FALSE(profiled.Item(name)->isVisible()) << name;
    }
    // Of the two direction items only Smrdoschrnky1 is hidden; this one stays.
    EXPECT_TRUE(profiled.Item("pmSmerDoSchranky")->isVisible());
}

TEST_F(MapWindowTest, ThreeDItemSwitchesTheThreeDWindow) {
    TMainForm& m = Shown();
    NewWindow();
    EXPECT_FALSE(m.mnNove3dOkno->isEnabled()) << "no 3D window can be made";

    struct T3d : TShellWindow {
        void Show() override { Visible = true; }
        // The main window learns of a close through OnHide, which may be unset and is therefore
        // tested first.
        void Hide() override {
            Visible = false;
            if (OnHide)
                OnHide();
        }
        bool Showing() const override { return Visible; }
        bool Visible = false;
    };
    ShellWindows().Register(TWinClass::TMpChild3dF, [] { return std::make_unique<T3d>(); });
    // The item's state is worked out by this call, so it has to follow the registration.
    m.UpdateWindowItems();
    ASSERT_TRUE(m.mnNove3dOkno->isEnabled());
    m.mnNove3dOkno->trigger();
    // The downcast holds because the factory above makes a T3d for this class.
    auto* w = static_cast<T3d*>(ShellWindows().Find(TWinClass::TMpChild3dF));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->Visible);
    EXPECT_TRUE(m.mnNove3dOkno->isChecked());
    // The 3D window counts as a graphic window beside the one map window.
    EXPECT_EQ(MainPom().PocetGrOken(), 2);
    EXPECT_EQ(Broker().RedrawBlocked(), 0);

    // Hiding keeps the object alive, so w stays valid and the next trigger shows the same window.
    // The trigger after that switches it off and frees it, and from then on w must not be used.
    w->Hide(); // the user closes it
    EXPECT_FALSE(m.mnNove3dOkno->isChecked());
    m.mnNove3dOkno->trigger();
    EXPECT_TRUE(w->Visible);
    m.mnNove3dOkno->trigger();
    EXPECT_EQ(ShellWindows().Find(TWinClass::TMpChild3dF), nullptr) << "switched off, it is freed";
}

} // namespace
} // namespace tarvo::test
