// The 3D window: its camera, readout and pick decoding without GL, the scene of a real drawing, the
// window where no GL context exists (the offscreen platform), and, where GL is, the window drawn and
// picked (these run under Xvfb; elsewhere they skip, unless TARVO_GL_REQUIRED asks for GL).
#include "tools/tests/ToolFixture.h"

#include "foundation/DSysUtil_Forms.h"   // SendToAllForms
#include "foundation/DSysUtil_Palette.h" // PaletteCtx
#include "pointlists/SezObj0.h"
#include "pointlists/tests/SezTestKit.h" // Bod
#include "shell/app/MpChildTB3d.h"
#include "shell/app/MpMain.h"

#include <QMdiArea>
#include <QMenu>
#include <QTest>

#include <cstdlib>
#include <numbers>

namespace tarvo::test {
namespace {

// Builds the smallest scene the camera can be placed over: two points whose heights set the range
// and whose middle is (1050, 2100). Drawing has to be true, because Place ignores a scene without
// one.
T3dScene Heights(double from, double to) {
    T3dScene s;
    s.Drawing = true;
    TCisloBoduKM none{};
    s.AddPoint({1000, 2000, from}, none);
    s.AddPoint({1100, 2200, to}, none);
    s.Finish();
    return s;
}

TEST(Camera3d, PlacesReadsOutAndMoves) {
    T3dCamera c;
    const TDPoint view{500, 700};
    c.Place(Heights(200, 210), true, &view);
    // The camera's second axis is the height: (200 + 210) / 2 plus the range of 10 gives 215. posX
    // and posZ hold the position on the ground.
    EXPECT_DOUBLE_EQ(c.posY, 215) << "the middle of the heights plus their range";
    EXPECT_DOUBLE_EQ(c.posX, 500);
    EXPECT_DOUBLE_EQ(c.posZ, 700);
    // The readout uses the surveyor's names: Y shows posZ, X shows posX and Z shows posY. Heading
    // 0 reads as 270°, and a pitch of 20° downwards as -20°.
    EXPECT_EQ(c.Readout(), "3D pohled: Y = 700.0; X = 500.0; Z = 215.0m; Hz = 270.0°; V = -20.0°");
    c.Place(Heights(200, 210), true, nullptr);
    EXPECT_DOUBLE_EQ(c.posX, 1050) << "without a view over the data's centre";
    EXPECT_DOUBLE_EQ(c.posZ, 2100);
    c.Place(Heights(50, 51.2), true, nullptr);
    // The range of 1.2 m is too small to give a distance, so 4 m is used: 50.6 + 4 = 54.6, rounded
    // to 55.
    EXPECT_DOUBLE_EQ(c.posY, 55) << "a flat scene: 4 m above its middle, whole metres";
    T3dScene none;
    c.Place(none, true, &view);
    EXPECT_DOUBLE_EQ(c.posX, 1050) << "no drawing: the camera stays";

    T3dKeys up;
    up.Up = true;
    ASSERT_TRUE(c.Step(up, true));
    // One step flies 5/3 m. Step returns whether the camera moved, and the same key in an inactive
    // window gives false.
    EXPECT_NEAR(c.posZ, 2100 + 5.0 / 3, 1e-9) << "heading 0 flies along the second axis";
    EXPECT_FALSE(c.Step(up, false)) << "keys move only the active window";
    c.Wheel(true, false);
    int steps = 0;
    // A wheel notch is not applied at once but spread over three steps of 5/3 m, which makes up
    // the 5 m checked below.
    while (c.WheelPending() && c.Step({}, true))
        ++steps;
    EXPECT_EQ(steps, 3);
    EXPECT_NEAR(c.posZ, 2100 + 5.0 / 3 + 5, 1e-9) << "a notch is 5 m";
    c.Wheel(false, true);
    EXPECT_DOUBLE_EQ(c.posY, 56) << "Shift and the wheel down climb";
}

TEST(Camera3d, DragsClampThePitchAndWrapTheHeading) {
    T3dCamera c;
    c.Press(100, 100);
    c.Drag(100, 100, 100); // the first move starts the drag
    // Dragging 2100 pixels upwards would turn the camera far past the vertical, so the sum of the
    // stored pitch and the running drag is what gets limited.
    c.Drag(100, -2000, 100);
    EXPECT_DOUBLE_EQ(c.posRot2 + c.Rot2Drag, 90) << "not beyond straight down";
    c.EndDrag();
    // EndDrag adds the running part to the stored angle and clears it, so the view does not jump
    // when the button is released.
    EXPECT_DOUBLE_EQ(c.posRot2, 90);
    EXPECT_DOUBLE_EQ(c.Rot2Drag, 0);

    c.Press(400, 0);
    c.Drag(400, 0, 45);
    c.Drag(30, 0, 45); // (400 − 30) × 45 ÷ 45 = 370°
    EXPECT_DOUBLE_EQ(c.Rot1Drag, 370);
    c.EndDrag();
    // The heading may exceed a full turn during the drag and is wrapped at its end: 370 - 360 =
    // 10.
    EXPECT_DOUBLE_EQ(c.posRot1, 10);
    EXPECT_FALSE(c.Dragging());
}

TEST(Camera3d, PickModeSavesAndRestoresTheCamera) {
    T3dCamera c;
    // Values unlike those of the picked object, so that the restore at the end can be told from a
    // camera that merely stayed where it was.
    c.posX = 10, c.posY = 20, c.posZ = 30, c.posRot1 = 40;
    T3dScene s;
    s.PickMet = true;
    s.PickPos = {1, 2, 3};
    c.Picked = 7;
    // Entering the pick mode saves the camera and puts the object's place in its stead: X goes to
    // posX, Y to posZ and the height to posY.
    c.PickChanged(s);
    EXPECT_DOUBLE_EQ(c.posX, 1);
    EXPECT_DOUBLE_EQ(c.posZ, 2);
    EXPECT_DOUBLE_EQ(c.posY, 3);
    // The heading of 40 is kept and reads as 270 + 40 = 310°. The last figure is the orbit
    // distance, 50 m to begin with.
    EXPECT_EQ(c.Readout(), "3D objekt: Y = 2.0; X = 1.0; Z = 3.0m; Hz = 310.0°; V = -20.0°; s = 50.0m");
    c.Wheel(false, false);
    EXPECT_DOUBLE_EQ(c.Odstup, 51) << "picked: the wheel changes the orbit";
    // Picked is set first and PickChanged called afterwards; the method compares the new pick with
    // the mode it is in, and here it brings back the saved camera.
    c.Picked = 0;
    c.PickChanged(T3dScene{});
    EXPECT_DOUBLE_EQ(c.posX, 10);
    EXPECT_DOUBLE_EQ(c.posY, 20);
    EXPECT_DOUBLE_EQ(c.posRot1, 40);
    c.Picked = 5;
    c.PickChanged(T3dScene{});
    EXPECT_EQ(c.Picked, 0) << "an object the scene does not hold is no pick";
}

TEST(Camera3d, MarkerLinePointsAlongTheHeading) {
    T3dCamera c;
    c.posX = 100, c.posZ = 200;
    // The marker line is 10 m long: (100 + 10 × cos 90°, 200 + 10 × sin 90°) = (100, 210).
    const TDPoint e = c.MarkerEnd(); // heading 0: b = 90°
    EXPECT_NEAR(e.X, 100, 1e-9);
    EXPECT_NEAR(e.Y, 210, 1e-9);
}

TEST(Pick3d, DecodesFourOfNine) {
    // Builds a 3 × 3 block of RGBA pixels in which the centre, index 4, is always coloured and
    // further pixels are filled from the start until the wanted number is reached. With 4 these
    // are the indices 0, 1, 2 and 4; the rest stay zero.
    auto box = [](int same, std::array<uint8_t, 4> centre) {
        std::array<uint8_t, 36> b{};
        for (int i = 0; i < 9; ++i)
            if (i == 4 || (i != 4 && --same > 0))
                std::copy(centre.begin(), centre.end(), b.begin() + i * 4);
        return b;
    };
    // The colour holds the number with red as the lowest byte: 0x50 + 256 × 0xC3 = 80 + 49920 =
    // 50000. Blue counts 65536, so 2 gives 131072, and alpha adds nothing.
    struct TCase {
        int Same;
        std::array<uint8_t, 4> Rgba;
        int32_t Value;
    } cases[] = {
        {9, {0x50, 0xC3, 0x00, 0xFF}, 50000}, // a list point
        {4, {7, 1, 2, 0xFF}, 7 + 256 + 131072},
        {3, {7, 1, 2, 0xFF}, 0},              // too few: an edge between objects
        {9, {0, 0, 0, 0}, 0},                 // the background
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Decode3dPick(box(c.Same, c.Rgba)), c.Value) << c.Same;
}

TEST(Pick3d, BoxStaysInsideTheViewport) {
    using A = std::array<int32_t, 2>;
    // The box begins one pixel before the click on both axes, so that the clicked pixel is its
    // centre: (50, 40) gives (49, 39). At the origin it is held at 0 instead of going negative.
    EXPECT_EQ(Pick3dBox(50, 40, 100, 80), (A{49, 39}));
    EXPECT_EQ(Pick3dBox(0, 0, 100, 80), (A{0, 0}));
    EXPECT_EQ(Pick3dBox(99, 80, 100, 80), (A{97, 78})) << "on or past the right and top edges";
}

// The scene of the drawing under edit, and the window in the main window.
class Map3dTest : public ToolTest {
protected:
    // Reaches into the repository of the open drawing, so it can be used only after Start.
    TXyzObj0& List() { return *Q->Repos()->XSezObj; }
    // Puts a numbered point into the drawing's list. A z of 0 stands for "no height": the bsZ flag
    // is then left off, and the scene leaves the point out.
    void Put(uint16_t bo, double x, double y, double z) {
        TDSezRec_2 b = Bod(6930, 12, bo, x, y);
        b.CbN = List().ToCislo(MakeCisloBoduM2(-1, 6930, 12, bo, 0));
        b.Z = z;
        if (z != 0)
            b.BStatS |= bsZ;
        // A failed assertion leaves this helper but not the test that called it, so the test would
        // run on with the point missing.
        ASSERT_GE(List().PutBod(b), 0);
    }
    void Register3d() {
        ShellWindows().Register(TWinClass::TMpChild3dF,
                                [this] { return std::make_unique<TMpChild3dShellWindow>(*Main->MdiArea()); });
        // The class is registered after the main window was made, so the items must be refreshed,
        // or the 3D item would stay disabled.
        Main->UpdateWindowItems();
    }
};

TEST_F(Map3dTest, SceneHoldsLinesAndPointsWithHeights) {
    Start(true);
    Put(1, 10, 10, 200);
    Put(2, 20, 10, 210);
    Put(3, 25, 10, 0); // no height: left out
    const int32_t drawn = int32_t(DrawLine({5, 5}, {25, 5})); // the sample's own line keeps limits of another origin
    Drain();
    T3dScene s = Build3dScene(Q, 0);
    ASSERT_TRUE(s.Drawing);
    ASSERT_EQ(s.Lines.size(), 1u) << "the line drawn in the view";
    EXPECT_EQ(s.Lines[0].ElInd, drawn);
    EXPECT_EQ(s.Lines[0].V.size(), 2u);
    ASSERT_EQ(s.Points.size(), 2u);
    EXPECT_DOUBLE_EQ(s.MinH, 200);
    EXPECT_DOUBLE_EQ(s.MaxH, 210);
    // List points are numbered from 50000 in the order of the list, so the second one is 50001,
    // while a line is picked by its element index.
    EXPECT_EQ(s.Points[1].Pick, 50001);
    EXPECT_EQ(s.PointNumbers.size(), 2u);

    // Copied out because the next statement replaces the scene the number came from.
    const int32_t line = s.Lines[0].ElInd;
    // Given a pick number, the build also looks the object up and reports its place. The line was
    // drawn in 2D and so has height 0.
    s = Build3dScene(Q, line);
    EXPECT_TRUE(s.PickMet);
    EXPECT_DOUBLE_EQ(s.PickPos.H, 0) << "the first vertex's height";
    s = Build3dScene(Q, 50001);
    EXPECT_TRUE(s.PickMet);
    EXPECT_DOUBLE_EQ(s.PickPos.X, 20);
    EXPECT_DOUBLE_EQ(s.PickPos.H, 210);

    T3dCamera c;
    const TDPoint centre = ViewCentre3d(View());
    EXPECT_NEAR(centre.X, 15, 0.5) << "the middle of the view over (-5, -5) to (35, 35)";
    EXPECT_NEAR(centre.Y, 15, 0.5);
    c.Place(s, true, &centre);
    // The same rule as in the camera test: the middle of 200 and 210 plus their range of 10.
    EXPECT_DOUBLE_EQ(c.posY, 215);
    // A null drawing is allowed and gives an empty scene.
    EXPECT_TRUE(Build3dScene(nullptr, 0).Empty());
}

TEST_F(Map3dTest, WithoutGlTheItemSaysSoAndUnchecks) {
    // The case exists only where no GL context can be made, so it is skipped where GL works; the
    // tests of Gl3dTest do the opposite.
    if (OpenGl3dAvailable())
        GTEST_SKIP() << "this platform has GL";
    Start();
    Register3d();
    ASSERT_TRUE(Main->mnNove3dOkno->isEnabled());
    Main->mnNove3dOkno->trigger();
    Drain();
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Chybí podpora OpenGL"});
    EXPECT_FALSE(Main->mnNove3dOkno->isChecked());
    // The registry does hold the shell's window object after the attempt; what must be missing is
    // a window on show and a second subwindow in the MDI area.
    auto* w = ShellWindows().Find<TMpChild3dShellWindow>(TWinClass::TMpChild3dF);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Showing());
    EXPECT_EQ(Main->MdiArea()->subWindowList().size(), 1) << "only the map window";
}

// The window drawn through GL.
class Gl3dTest : public Map3dTest {
protected:
    // The base set-up comes first so that the fixture is complete before the test is given up.
    // Failing or skipping here keeps the test body from running.
    void SetUp() override {
        Map3dTest::SetUp();
        if (!OpenGl3dAvailable()) {
            if (std::getenv("TARVO_GL_REQUIRED"))
                FAIL() << "no GL context here";
            GTEST_SKIP() << "no GL context here";
        }
    }
    // The window from the main window's item, looking straight down from 300 m over the point, fog off.
    TMpChild3dF& Open3d(const TDPoint& over) {
        Register3d();
        Main->mnNove3dOkno->trigger();
        Drain();
        TMpChild3dF* w = ShellWindows().Find<TMpChild3dShellWindow>(TWinClass::TMpChild3dF)->Window();
        EXPECT_NE(w, nullptr);
        // A known size, so that the clicks and pixel searches below work on a frame large enough
        // to tell the objects apart.
        w->resize(400, 300);
        // GL is set up while events are handled, so the loop lets them run in slices of 10 ms and
        // gives up after 100 of them, about a second.
        for (int i = 0; i < 100 && !w->View->Ready(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(w->View->Ready());
        Drain();
        // The item toggles, and fog is on in a new window, so one trigger switches it off. The fog
        // test triggers it once more to get it back.
        w->Item("miMlha")->trigger();
        Look(*w, over, 300);
        return *w;
    }
    static void Look(TMpChild3dF& w, const TDPoint& over, double height) {
        // The ground position goes to posX and posZ and the height to posY, before the item turns
        // the camera straight down from there.
        w.Camera.posX = over.X;
        w.Camera.posZ = over.Y;
        w.Camera.posY = height;
        w.Item("miPohledShora")->trigger();
    }
    // The pixels of the frame whose colour passes the test.
    static std::vector<QPoint> Pixels(const QImage& f, const std::function<bool(QColor)>& test) {
        // Scanned row by row from the top, so the result is ordered by height in the frame and its
        // middle entry comes from the middle of what was drawn.
        std::vector<QPoint> v;
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x)
                if (test(f.pixelColor(x, y)))
                    v.emplace_back(x, y);
        return v;
    }
    // Compares green with the other two channels instead of asking for a fixed shade, so points
    // darkened by fog still count while white and grey do not.
    static bool Green(QColor c) { return c.green() > c.red() + 10 && c.green() > c.blue() + 10; }
    // The centres of the clusters of the pixels (pixels within 6 of each other).
    static std::vector<QPoint> Blobs(const std::vector<QPoint>& px) {
        // A pixel is compared with the first pixel of a group only, by Manhattan distance below
        // 12. Points have to be drawn farther apart than that, or they would merge into one
        // cluster.
        std::vector<std::vector<QPoint>> groups;
        for (const QPoint& p : px) {
            auto g = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return (g.front() - p).manhattanLength() < 12; });
            if (g == groups.end())
                groups.push_back({p});
            else
                g->push_back(p);
        }
        std::vector<QPoint> centres;
        for (const auto& g : groups) {
            QPoint sum;
            for (const QPoint& p : g)
                sum += p;
            // A group is created together with its first pixel, so the divisor is never zero.
            centres.push_back(sum / int(g.size()));
        }
        return centres;
    }
    void Close3d(TMpChild3dF& w) { CloseWindow(w); }
};

TEST_F(Gl3dTest, PicksALineOrbitsItAndLeavesOnTheBackground) {
    Start(true);
    DrawLine({5, 5}, {25, 25}); // the sample's own line keeps limits of another origin
    TMpChild3dF& w = Open3d({15, 15});
    // Rebuilds the scene several times to show that the number of GL lists stays at 3 and does not
    // grow with each call.
    for (int i = 0; i < 3; ++i)
        w.InitData(false);
    EXPECT_EQ(w.View->LiveLists(), 3) << "rebuilds replace the lists";

    ASSERT_EQ(w.Scene.Lines.size(), 1u);
    // A copy, not a reference, so that its number and colour stay valid when later steps rebuild
    // the scene.
    const T3dScene::TLine line = w.Scene.Lines[0];
    const QColor colour(platform::ColorRed(line.Rgb), platform::ColorGreen(line.Rgb), platform::ColorBlue(line.Rgb));
    // Allows a difference of 2 per channel for rounding in the frame buffer.
    auto isLine = [&](QColor c) {
        return std::abs(c.red() - colour.red()) < 3 && std::abs(c.green() - colour.green()) < 3 &&
               std::abs(c.blue() - colour.blue()) < 3;
    };
    const std::vector<QPoint> drawn = Pixels(w.View->grabFramebuffer(), isLine);
    ASSERT_GT(drawn.size(), 20u) << "the line is drawn";
    // Taken from the pixels actually drawn, so the click is sure to hit the line wherever the
    // projection puts it.
    const QPoint on = drawn[drawn.size() / 2];
    QTest::mouseClick(w.View, Qt::LeftButton, {}, on);
    EXPECT_EQ(w.Camera.Picked, line.ElInd);
    EXPECT_TRUE(w.windowTitle().startsWith("3D objekt: "));
    EXPECT_TRUE(w.windowTitle().endsWith("s = 50.0m")) << w.windowTitle().toStdString();
    EXPECT_GT(Pixels(w.View->grabFramebuffer(), [](QColor c) { return c == Qt::white; }).size(), 20u)
        << "the picked line is white";

    // A corner far from the diagonal line, where the pick box sees nothing but background.
    QTest::mouseClick(w.View, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w.Camera.Picked, 0) << "the background leaves the pick mode";
    EXPECT_DOUBLE_EQ(w.Camera.posY, 300) << "the saved camera is back";
    EXPECT_DOUBLE_EQ(w.Camera.posX, 15);

    // The broadcast carries the element index, so an object found in the map is picked here just
    // as by a click; index 0 ends the pick.
    SendToAllForms(GDM_NAJEZDIDX, 0, int64_t(line.ElInd));
    EXPECT_EQ(w.Camera.Picked, line.ElInd) << "the object found in 2D";
    SendToAllForms(GDM_NAJEZDIDX, 0, int64_t(0));
    EXPECT_EQ(w.Camera.Picked, 0);

    // The camera's marker in the map: a circle of 10 m about it in colour 11 (drawn inverted over the white
    // map, which leaves the pen's own colour).
    View().SubView({-5, -5, 35, 35}); // the 3D window took room of the map window
    Drain();
    const QImage map = Painted();
    const platform::TColor c11 = PaletteCtx().MapColors[11];
    const QRgb marker = qRgb(platform::ColorRed(c11), platform::ColorGreen(c11), platform::ColorBlue(c11));
    ASSERT_EQ(map.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu) << "a white map";
    // Looks at the 3 × 3 pixels around the place, because converting to canvas pixels may be off
    // by one; valid keeps the search inside the image. The masks drop alpha from the comparison.
    auto markerAt = [&](const TDPoint& p) {
        const platform::TPoint c = Canvas(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (map.valid(c.X + dx, c.Y + dy) && (map.pixel(c.X + dx, c.Y + dy) & 0xFFFFFF) == (marker & 0xFFFFFF))
                    return true;
        return false;
    };
    // Both places lie 10 m from the camera at (15, 15), one along each axis, and so on the circle.
    EXPECT_TRUE(markerAt({5, 15})) << "the marker's colour 11";
    EXPECT_TRUE(markerAt({15, 5}));
    Close3d(w);
    EXPECT_FALSE(Main->mnNove3dOkno->isChecked()) << "closing unchecks the item";
}

TEST_F(Gl3dTest, FogDarkensDistantPoints) {
    Start(true);
    // The camera stands at 300, so the heights 250 and -100 give depths of 50 and 400 m. The
    // second point is also moved 30 m aside, or the first would cover it.
    Put(1, 15, 15, 250); // 50 m below the camera
    Put(2, 45, 15, -100); // 400 m away
    TMpChild3dF& w = Open3d({15, 15});
    w.InitData(false);
    w.Item("miMlha")->trigger(); // fog on again
    Look(w, {15, 15}, 300);
    const QImage f = w.View->grabFramebuffer();
    const std::vector<QPoint> blobs = Blobs(Pixels(f, Green));
    ASSERT_EQ(blobs.size(), 2u) << "both list points are shown";
    const QPoint centre(f.width() / 2, f.height() / 2);
    // Takes the strongest green in a 7 × 7 square, since the averaged centre of a cluster need not
    // fall on a fully coloured pixel.
    auto brightest = [&](const QPoint& at) {
        int g = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (f.rect().contains(at + QPoint(dx, dy)))
                    g = std::max(g, f.pixelColor(at + QPoint(dx, dy)).green());
        return g;
    };
    // The order of the clusters says nothing about distance. The near point lies straight under
    // the camera and so is the one closest to the middle of the frame.
    const bool firstNear = (blobs[0] - centre).manhattanLength() < (blobs[1] - centre).manhattanLength();
    const int nearG = brightest(firstNear ? blobs[0] : blobs[1]), farG = brightest(firstNear ? blobs[1] : blobs[0]);
    EXPECT_GT(nearG, 150);
    EXPECT_LT(farG, 90);
    // The far point must be darkened by the fog but not swallowed by it.
    EXPECT_GT(farG, 0);
    Close3d(w);
}

TEST_F(Gl3dTest, DigitisesALineOnListPoints) {
    Start(true);
    Put(1, 10, 10, 200);
    Put(2, 20, 10, 205);
    Put(3, 15, 10, 0); // no height, straight under the camera
    // The line command has to be running before the points are clicked; Digitising reports this,
    // and the clicks then add vertices.
    Run(TCmd::fnLyxPline);
    TMpChild3dF& w = Open3d({15, 10});
    w.InitData(false);
    Look(w, {15, 10}, 300);
    const std::vector<QPoint> blobs = Blobs(Pixels(w.View->grabFramebuffer(), Green));
    // Three points were put, but the one without height is not drawn, so two clusters remain.
    ASSERT_EQ(blobs.size(), 2u);
    ASSERT_TRUE(TMpChild3dF::Digitising());

    // A point straight under a camera that looks straight down lies in the middle of the frame.
    for (const QPoint& at : {QPoint(w.View->width() / 2, w.View->height() / 2), QPoint(2, 2)}) {
        QTest::mouseClick(w.View, Qt::LeftButton, {}, at);
        Drain();
        EXPECT_FALSE(Broker().KrStat.Contains(kr_MaVrcholy))
            << "a click on a point without height, or on nothing, sends nothing: " << at.x() << "," << at.y();
    }
    // The clusters come in the order of the scan, so which end is clicked first is left open.
    for (const QPoint& p : blobs) {
        QTest::mouseClick(w.View, Qt::LeftButton, {}, p);
        Drain();
    }
    EXPECT_TRUE(Broker().mod3d);
    // Brings the popup's items up to date by hand, since the menu is never opened here; the
    // visibility of the save item is checked right after.
    w.PopupStates();
    ASSERT_TRUE(w.Item("miEditUlozit")->isVisible());
    w.Item("miEditUlozit")->trigger();
    Drain();
    TElemObj el(Q->Repos(), 115);
    ASSERT_TRUE(Q->Repos()->ReadElInd(int32_t(LastOf(115)), el));
    ASSERT_EQ(el.nVertex(), 2) << "a line of the two points";
    std::vector<TPDVert> v{el.GetPDVert(0), el.GetPDVert(1)};
    // Sorted by X because the direction of the line depends on the order of the clicks.
    std::sort(v.begin(), v.end(), [](const TPDVert& a, const TPDVert& b) { return a.XYD.X < b.XYD.X; });
    EXPECT_NEAR(v[0].XYD.X, 10, 0.01);
    EXPECT_NEAR(v[0].XYD.Y, 10, 0.01);
    EXPECT_NEAR(v[1].XYD.X, 20, 0.01);
    EXPECT_NEAR(v[0].ZD, 200, 0.01) << "the vertices keep the points' heights";
    EXPECT_NEAR(v[1].ZD, 205, 0.01);
    Run(TCmd::fnLyxPline);
    Close3d(w);
}

} // namespace
} // namespace tarvo::test
