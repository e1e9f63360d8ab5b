/*
 * Plays scripted mouse and key input into the interactive fence operations and checks the fence,
 * the broker status and the messages they leave. Steps are queued first; Run then starts an
 * operation whose waits pull them one by one through the event pump. The mouse and key steps enter
 * through the broker, so an operation receives them as it would from a view, while other steps
 * look at its state from inside or act on its window. Results are read from the global fence
 * element, the broker and the messages recorded by the main window and by one extra receiver. The
 * later tests call the file, dialog and centring operations directly and take their file names
 * from prepared dialog answers.
 */
#include "display/DgElem.h"
#include "display/GdsPm.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DAGeom.h"
#include "platform/Sound.h"
#include "shell/DMainPom_Fence.h"
#include "shell/app/FenceFrm.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/tests/ShellFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>

#include <gmock/gmock.h>

#include <deque>
#include <functional>
#include <stdexcept>

namespace tarvo::test {
namespace {

using platform::TShiftState;
using ::testing::ElementsAre;

// The fence window over the helper. Input events are scripted steps; while an input waits, the
// bus's event pump plays the event loop and delivers one step per turn, so that the input sees the
// status each step leaves. A wait with no step left fails the test.
class FenceTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ShellWindows().Register(TWinClass::TFFenceEX, CreateFenceWindow);
        platform::SetBeepHandler([this] { ++Beeps; });
        CreateShell();
        FRects = platform::MessageBus().Register([this](platform::TMessage& m) {
            // The message carries just a pointer to the limits, so they are copied here while the
            // message is being handled.
            if (m.Msg == GDM_FENCESET)
                Rects.push_back(*std::any_cast<const TDRect*>(m.LParam));
        });
    }
    // The receiver and the beep handler both capture this fixture. They are taken off before the
    // base tears down, or they would refer to a destroyed object in the next test.
    void TearDown() override {
        platform::MessageBus().Unregister(FRects);
        platform::SetBeepHandler({});
        ShellTest::TearDown();
    }

    // Runs the operation with the scripted steps as its input.
    void Run(const std::function<void()>& op) {
        // The loop hooks are shared by the whole process. They are saved whole and replaced by an
        // empty set, so Pump is the one hook at work during the operation.
        const platform::TEventLoopHooks saved = platform::EventLoop();
        platform::EventLoop() = {};
        platform::EventLoop().Pump = [this] {
            // Returning without a step would let the input ask again without end, so the exception
            // breaks out of its wait.
            if (FSteps.empty())
                throw std::runtime_error("the input waits for more than the script gives");
            // The step leaves the queue before it runs. If it starts another input whose waits
            // pump again, that one finds the next step and not this moved-out one.
            std::function<void()> step = std::move(FSteps.front());
            FSteps.pop_front();
            step();
        };
        try {
            op();
        } catch (...) {
            // The pump captures this fixture, so the old hooks go back on the failing path too,
            // and the exception goes on to fail the test.
            platform::EventLoop() = saved;
            throw;
        }
        platform::EventLoop() = saved;
        // Steps left over mean that the input ended earlier than the script expects.
        EXPECT_TRUE(FSteps.empty()) << "steps left over";
    }

    TMainPom& Pom() { return MainPom(); }
    TGDBroker& Gdb() { return *MainPom().GDB; }
    TGdsComplexElem& Fence() { return *MainPom().GlobComplexElem; }
    // The window is looked up by object name at each use, so a step gets the one that exists at
    // that moment.
    static TFFenceEX& Window() {
        TFFenceEX* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FFenceEX")
                found = dynamic_cast<TFFenceEX*>(w);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    void Step(std::function<void()> f) { FSteps.push_back(std::move(f)); }
    void Event(uint16_t code, TDPoint p, int32_t x = 0, int32_t y = 0,
               TShiftState shift = {platform::ssLeft}) {
        // The arguments are captured by value because the step runs long after this call has
        // returned. The pixel (x, y) and the world point p are independent, so a test gives pixels
        // just where the pixel distance matters.
        Step([=, this] { Gdb().RegisterMessage(code, x, y, shift, platform::mbLeft, p, nullptr, 0); });
    }
    void Press(TDPoint p, int32_t x = 0, int32_t y = 0) { Event(GDM_MOUSEDOWN, p, x, y); }
    void Move(TDPoint p) { Event(GDM_MOUSEMOVE, p, 0, 0, {}); }
    void Key(int32_t key) {
        // In a key message the x argument carries the key code; there is no view and no world
        // point.
        Step([=, this] { Gdb().RegisterMessage(GDM_KEYDOWN, key, 0, {}, platform::mbLeft, {}, nullptr, 0); });
    }
    void Click(TDPoint p) {
        Move(p);
        Press(p);
    }
    // The element being drawn, seen from a step.
    static TGDSpomEl* Drawn() {
        // The finished fence's element is skipped, and the element in progress is told by its list
        // number 65535. The result is null when no input is drawing.
        for (const auto& el : MainPom().PomEdit->ElColl())
            if (el.get() != MainPom().PomEdit->Fence0El && el->EList()->ID() == 65535)
                return el.get();
        return nullptr;
    }

    int Beeps = 0;
    std::vector<TDRect> Rects; // the limits of every 1340
    std::deque<std::function<void()>> FSteps;
    platform::TReceiverId FRects = 0;
};

// Commands that depend on an active fence: expected enabled after a fence is set and disabled
// after a cancelled input.
const TCmd FourFenceActions[] = {TCmd::fnSelClearFence, TCmd::fnSelPisFence, TCmd::fnSelPisISKN,
                                 TCmd::fnSelSetFocus};

TEST_F(FenceTest, RectangleByAPressAndAReleaseFarEnough) {
    uint16_t cmdDuring = 0;
    // The running command's number can be read just from inside the input, since it is 0 again
    // once the input has ended.
    Step([&] { cmdDuring = Pom().Cmd; });
    Press({100, 200}, 10, 10);
    Move({130, 260});
    // The press was at pixel (10, 10). This release is 3 and 4 pixels off, a distance of 5, and
    // does not count; the next one at (40, 10) is 30 pixels off and ends the rectangle.
    Event(GDM_MOUSEUP, {105, 205}, 13, 14); // within 5 pixels: the rectangle goes on
    Event(GDM_MOUSEUP, {150, 250}, 40, 10);
    Run([&] { Pom().Fence.ZadejRectFence(); });

    EXPECT_EQ(cmdDuring, 31);
    EXPECT_EQ(Pom().Cmd, 0);
    EXPECT_EQ(Gdb().StatLevel, 0);
    ASSERT_EQ(Main->Count(GDM_FENCESET), 1u);
    const auto& set = Main->Last(GDM_FENCESET);
    EXPECT_EQ(set.WParam, 65535);
    // The corners are the world points of the press and of the accepted release. Neither the move
    // to (130, 260) nor the near release at (105, 205) leaves a trace.
    ASSERT_EQ(Rects.size(), 1u);
    EXPECT_DOUBLE_EQ(Rects[0].X1, 100);
    EXPECT_DOUBLE_EQ(Rects[0].Y1, 200);
    EXPECT_DOUBLE_EQ(Rects[0].X2, 150);
    EXPECT_DOUBLE_EQ(Rects[0].Y2, 250);
    EXPECT_TRUE(Fence().ActiveFence());
    EXPECT_EQ(Fence().Stat() & fs_TypeMask, uint32_t(fs_Rect));
    ASSERT_NE(Pom().PomEdit->Fence0El, nullptr);
    EXPECT_EQ(Drawn(), nullptr) << "the drawn element is gone";
    // Messages still waiting are handled before the commands' enabled state is read.
    Drain();
    for (TCmd c : FourFenceActions)
        EXPECT_TRUE(Fn(c).Enabled()) << CmdNo(c);
}

TEST_F(FenceTest, PolygonTakesBackAVertexAndIgnoresDigits) {
    const uint16_t search = LibTypeCtx().HledTypAkt;
    std::vector<int32_t> counts;
    // Counting is itself a step, because the drawn element exists only while the input runs.
    auto count = [&] { Step([&] { counts.push_back(Drawn()->nVertex()); }); };
    Click({0, 0});
    Click({10, 0});
    Click({99, 99});
    count(); // three placed
    // The move adds a fourth, moving vertex. Backspace then takes two away, so the count goes from
    // 3 to 2 and (99, 99) is gone.
    Move({50, 50});
    Key(8); // Backspace: the moving vertex and the last one
    count();
    Key('2'); // not a geometry key in a plain polygon
    Click({10, 10});
    Click({0, 10});
    Click({0, 0}); // on the first vertex: closed
    Run([&] { Pom().Fence.ZadejPolyFence(); });

    EXPECT_THAT(counts, ElementsAre(3, 2));
    ASSERT_EQ(Main->Count(GDM_FENCECHANGED), 2u) << "cleared at the start, set at the end";
    const auto& changed = Main->Last(GDM_FENCECHANGED);
    EXPECT_EQ(changed.WParam, 65535);
    EXPECT_EQ(std::any_cast<TGdsComplexElem*>(changed.LParam), &Fence());
    EXPECT_TRUE(Fence().ActiveFence());
    // Four corners and the closing repeat of the first make 5. Vertices are numbered from 1, so
    // number 4 is the corner (0, 10).
    EXPECT_EQ(Fence().ED()->nVert(), 5);
    EXPECT_EQ(Fence().ED()->GetVertex(4).X, 0);
    EXPECT_EQ(Fence().ED()->GetVertex(4).Y, 10);
    EXPECT_EQ(Window().Input().Geometry(), 1);
    EXPECT_EQ(LibTypeCtx().HledTypAkt, search & ~1) << "the search word comes back without its lowest bit";
}

TEST_F(FenceTest, CancelledInputLeavesNoFenceAndASecondInputBeeps) {
    // A fence is active beforehand, so the checks below also show that a cancelled input does not
    // bring the earlier fence back.
    Fence().InitFenceKrSR({5, 5}, 1);
    UlozFence(Pom());
    Click({0, 0});
    // Called from inside the polygon input. It must beep and return at once, or its own wait would
    // take the Escape meant for the polygon.
    Step([&] { Pom().Fence.ZadejRectFence(); }); // refused: one runs
    Key(27);
    Run([&] { Pom().Fence.ZadejPolyFence(); });

    EXPECT_EQ(Beeps, 1);
    EXPECT_EQ(Gdb().StatLevel, 0);
    EXPECT_EQ(Gdb().Status, 0);
    EXPECT_FALSE(Fence().ActiveFence());
    EXPECT_EQ(Pom().PomEdit->Fence0El, nullptr);
    EXPECT_EQ(Drawn(), nullptr);
    const auto& last = Main->Last(GDM_FENCECHANGED);
    EXPECT_EQ(last.WParam, 0);
    EXPECT_EQ(std::any_cast<TGdsComplexElem*>(last.LParam), nullptr);
    Drain();
    for (TCmd c : FourFenceActions)
        EXPECT_FALSE(Fn(c).Enabled()) << CmdNo(c);

    // Nothing starts while the broker's redraw is blocked.
    Gdb().IncRedrawBlocked();
    // No script is set up here, so the call has to return without waiting. Its beep is the second
    // one.
    Pom().Fence.ZadejRectFence();
    Gdb().DecRedrawBlocked();
    EXPECT_EQ(Beeps, 2);
}

TEST_F(FenceTest, PolygonWithAHoleAndGeometryKeys) {
    // The first answer leads on to the hole after the outer ring is closed, the second ends the
    // input after the hole.
    Dialogs.Answers = {mrYes, mrNo};
    std::vector<int32_t> geoms;
    bool shown = false;
    Step([&] { shown = Window().isVisible(); });
    Key('2'); // digits choose the geometry here
    Step([&] { geoms.push_back(Window().Input().Geometry()); });
    // The geometry goes back to 1 before the first corner is placed.
    Key('1');
    for (TDPoint p : {TDPoint{0, 0}, TDPoint{100, 0}, TDPoint{100, 100}, TDPoint{0, 100}})
        Click(p);
    // The first corner is not clicked again, so the ring is closed by the key; the hole below is
    // closed by the message instead.
    Key('C');
    for (TDPoint p : {TDPoint{10, 10}, TDPoint{20, 10}, TDPoint{20, 20}})
        Click(p);
    Event(GDM_CLOSEPOLY, {});
    Run([&] { Pom().Fence.ZadejPolyFenceG(); });

    EXPECT_THAT(geoms, ElementsAre(2));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_THAT(Dialogs.Shown, ElementsAre("Vytvořit v ohradě otvor?", "Vytvořit v ohradě otvor?"));
    ASSERT_EQ(Fence().ElCount(), 2);
    EXPECT_EQ(Fence().Stat() & fs_TypeMask, uint32_t(fs_General));
    int32_t typ = 0;
    EXPECT_TRUE(Fence().In_Fence({50, 50}, typ));
    // The hole is the triangle (10, 10), (20, 10), (20, 20). The point (15, 12) is inside it, as
    // its Y lies between 10 and its X.
    EXPECT_FALSE(Fence().In_Fence({15, 12}, typ)) << "inside the hole";

    const std::string ohr = Root.Path + "/hole.ohr";
    Fence().SaveToTxt(ohr);
    const std::string text = TTestDir::Read(ohr);
    EXPECT_NE(text.find("$E0\r\n"), std::string::npos);
    EXPECT_NE(text.find("$E1\r\n"), std::string::npos);
}

TEST_F(FenceTest, CircleAboutACentreTakesTheRadiusField) {
    Dialogs.Answers = {mrNo};
    TFFenceEX& w = Window();
    // The field is checked and filled before the input starts, so it already holds when the radius
    // point is pressed.
    w.CbxRadius->setChecked(true);
    w.edRadius->setValue(25);
    Step([&] { w.RgrGeom->button(4)->click(); }); // posts the geometry to the window
    Click({500, 600});
    Move({510, 600});
    // The press is 30 and 40 away from the centre, a distance of 50, but the field's 25 wins.
    Press({530, 640}); // the radius point is put at the field's radius
    Run([&] { Pom().Fence.ZadejPolyFenceG(); });

    ASSERT_TRUE(Fence().ActiveFence());
    const TGDPoint* g = Fence().ED()->E()->GPoint();
    // The second point of a circle holds the radius in its X and not a coordinate.
    EXPECT_EQ(g[1].atr.geo, geo_Radius);
    EXPECT_NEAR(g[1].XY.X, 25, 1e-9);
    const TDRect lim = Fence().GetLimD();
    // Centre less radius gives 500 - 25 = 475, and centre plus radius 600 + 25 = 625.
    EXPECT_NEAR(lim.X1, 475, 1e-6);
    EXPECT_NEAR(lim.Y2, 625, 1e-6);
}

TEST_F(FenceTest, ClosingTheWindowCancelsTheInput) {
    Key('1');
    Click({0, 0});
    // No step follows, so the input must end by the close itself; another wait would throw from
    // the pump.
    Step([&] { Window().close(); });
    Run([&] { Pom().Fence.ZadejPolyFenceG(); });
    EXPECT_FALSE(Fence().ActiveFence());
    EXPECT_EQ(Gdb().StatLevel, 0);
    EXPECT_EQ(Main->Last(GDM_FENCECHANGED).WParam, 0);
}

// ---------------------------------------------------------------------------------------------
// Fence files

TEST_F(FenceTest, FilesOfTheFence) {
    Fence().InitFenceKrSR({0, 0}, 1); // made active, then replaced by a polygon
    Fence().Clear();
    Fence().InitElFence(fs_Polygon);
    for (TDPoint p : {TDPoint{-700000.5, -1000000}, TDPoint{-700100, -1000000}, TDPoint{-700100, -1000100}})
        Fence().ED()->AddDVert(p, geo_Line);
    Fence().ED()->ClosePolyg();
    // Built by hand and not by an input, the fence gets its type and its complete flag here.
    Fence().SetStat(fs_Polygon | fs_Complete);
    ASSERT_TRUE(Fence().ActiveFence());

    const std::string ohr = Root.Path + "/a.OHR";
    // The answers are used in order: the first save takes the text fence's name, the second the
    // VFK name.
    Dialogs.SaveNames = {ohr, Root.Path + "/a.VFK"};
    Pom().Fence.UlozOhradu("");
    Pom().Fence.UlozOhraduISKN();
    EXPECT_EQ(Pom().LastFence, ohr);
    EXPECT_TRUE(std::filesystem::exists(Root.Path + "/a.WKT"));
    EXPECT_EQ(TTestDir::Read(Root.Path + "/a.VFK").substr(0, 11), "&HPOLYG;1\r\n");

    // The VFK polygon reads back; the last fence file stays the text one.
    Fence().Clear();
    // The fence was cleared above, so an active one can only have come from this file.
    Dialogs.OpenNames = {Root.Path + "/a.VFK"};
    Pom().Fence.NactiOhradu();
    ASSERT_TRUE(Fence().ActiveFence());
    EXPECT_EQ(Fence().Stat() & fs_TypeMask, uint32_t(fs_Polygon));
    EXPECT_NEAR(Fence().ED()->GetVertex(2).X, -700100, 0.01);
    EXPECT_EQ(Pom().LastFence, ohr);
    EXPECT_NE(Pom().PomEdit->Fence0El, nullptr);

    // A file that gives no fence changes nothing.
    const std::string bad = Root.Write("bad.txt", "&X nothing\r\n");
    Dialogs.OpenNames = {bad};
    Pom().Fence.NactiOhradu();
    EXPECT_TRUE(Fence().ActiveFence());
    EXPECT_EQ(Pom().LastFence, ohr);
}

TEST_F(FenceTest, SaveDialogOfOneExtension) {
    // An empty answer is a cancelled dialog, which gives an empty path. The dialog's settings are
    // recorded all the same.
    Dialogs.SaveNames = {std::nullopt};
    EXPECT_EQ(JmOutFile("Výstup", ".DXF", "/data/a/b.txt"), "");
    const TFileDialogSpec& s = Dialogs.SaveSpecs.back();
    EXPECT_EQ(s.Title, "Výstup");
    EXPECT_EQ(s.Filter, "DXF (*.DXF)");
    // The proposed path is split into folder and name, and the name takes the asked extension:
    // "/data/a/b.txt" gives "/data/a/" and "b.DXF".
    EXPECT_EQ(s.InitialDir, "/data/a/");
    EXPECT_EQ(s.FileName, "b.DXF");
}

TEST_F(FenceTest, CentringOnTheFenceNeedsAnActiveFence) {
    TFakeControl control;
    TFakeView view(&control);
    Gdb().AddGDV(&view);
    const TDRect before = view.ReferLimitsIn;
    // Without an active fence the call must leave the view's limits alone and pan nothing.
    Pom().Fence.NajednaOhradu();
    EXPECT_EQ(view.ReferLimitsIn.X1, before.X1);
    EXPECT_EQ(view.ReferLimitsIn.X2, before.X2);
    EXPECT_TRUE(view.Pans.empty());
    Fence().InitFenceKrSR({5000, 7000}, 10);
    Pom().Fence.NajednaOhradu();
    // The middle of the view's new limits falls on the centre of the circle, (5000, 7000).
    EXPECT_NEAR((view.ReferLimitsIn.X1 + view.ReferLimitsIn.X2) / 2, 5000, 1e-6);
    EXPECT_NEAR((view.ReferLimitsIn.Y1 + view.ReferLimitsIn.Y2) / 2, 7000, 1e-6);
}

} // namespace
} // namespace tarvo::test
