// The drawing of a VFK work database checked end to end on a real X display (run under xvfb-run): the
// work database of the sample export is made into a drawing of all its areas here, as the cadastral
// window has the main window make it, with a catalogue of the sample's codes. The program
// started with that drawing on its command line shows the parcel boundaries filling the drawing's box
// in the map in the boundary feature's colour, and, zoomed in, the parcel numbers as text pixels of the
// numbers' colour at their text points; the grabs stay beside the test. Where the drawing lies on the
// screen is found from the boundaries' own pixels: the whole drawing's box first, then the zoom that
// puts the boundaries' vertices on boundary pixels again. Then the drawing's coordinate list alone on the
// command line: once its window shows, the menus open and Alt+F4 with "Ano" ends the program.
//
// Usage: tarvo_xvfb_vfkdrawing <path of the tarvo program>
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "foundation/DSysUtil_Palette.h"
#include "import/DataLoad.h"
#include "import/tests/VfkCatalogue.h"
#include "shell/e2e/VfkDrawingMaker.h"
#include "shell/e2e/XvfbSupport.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    if (ExportVseDb().empty()) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    TDrawingMaker maker;
    const std::string drawing = maker.MakeFromSample(home.toStdString(), maker.Catalogue(VfkFeatures()));
    Check(!drawing.empty() && std::filesystem::exists(drawing),
          "the work database becomes the drawing " + drawing);
    Check(maker.Numbers.size() == 615 + 8, "the drawing holds the parcel numbers");

    const std::string channel = "xvfbvfk" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartProgram(program, tarvo, ProgramEnvironment(home),
                 {QString::fromStdString(drawing), QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the drawing");
    InitDrawingPalette();
    // Most boundaries are of code 21900, the feature of 219; the numbers are of the features of 18 and 28.
    const QRgb boundary = MapColour(12), number = MapColour(32);
    QRect box;
    QImage screen = WaitForTheBoundaries(program, boundary, box);
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-vfkdrawing.png";
    QFile::remove(kept);
    screen.save(kept);
    // The drawing fitted into the map: the boundaries span most of the map in one direction.
    const QRect map = MapAreaFromLeft(screen, box);
    const TScreenMap whole = TMapOnScreen(screen, boundary, maker.Vertices).Map();
    const TFit wholeFit = FitOf(whole, maker.Vertices, TInkMask(screen, boundary), map, 2);
    Check(wholeFit.OnInk() >= 0.75, "the boundaries are drawn through the drawing's vertices (" +
                                        std::to_string(int(wholeFit.OnInk() * 100)) + " % of them on them)");
    Check(box.width() * 4 > map.width() * 3 || box.height() * 4 > map.height() * 3,
          "the boundaries fill the drawing's box in the map (" + std::to_string(box.width()) + " x " +
              std::to_string(box.height()) + " of " + std::to_string(map.width()) + " x " +
              std::to_string(map.height()) + ")");
    // The numbers are too small to be drawn in the whole drawing: the map zoomed in three times about its
    // middle ("Zoom +" by its key) shows them as text pixels of the numbers' colour.
    FocusMainWindow(program);
    for (int i = 0; i < 3; ++i) {
        Xdotool({"key", "plus"});
        Settle(800);
    }
    screen = WaitForStillScreen(program, 60000);
    Check(!screen.isNull(), "the zoomed map stands still");
    if (screen.isNull())
        screen = GrabScreen();
    const QString zoomed = QDir::currentPath() + "/tarvo-xvfb-vfkdrawing-zoom.png";
    QFile::remove(zoomed);
    screen.save(zoomed);
    int inked = 0;
    InkBox(screen, number, 1, &inked);
    // Where the zoom put the drawing, from the boundaries; then the numbers' pixels at their text points:
    // most numbers shown have them within 6 pixels, nearly all of them lie so near a number, and the
    // same points moved by 40 pixels mostly miss them.
    const TZoomed view = ZoomedMap(whole, map, maker.Vertices, TInkMask(screen, boundary));
    const QRect inner = map.adjusted(20, 20, -20, -20);
    const TInkMask numberInk(screen, number);
    const TFit numbersFit = FitOf(view.Map, maker.Numbers, numberInk, inner, 6);
    std::vector<TDPoint> moved = maker.Numbers;
    for (TDPoint& p : moved)
        p.X += 40 / std::abs(view.Map.Sx), p.Y += 40 / std::abs(view.Map.Sy);
    const TFit movedFit = FitOf(view.Map, moved, numberInk, inner, 6);
    const std::vector<QPoint> pixels = numberInk.Inside(map);
    size_t nearNumber = 0;
    for (const QPoint& q : pixels)
        nearNumber += std::any_of(maker.Numbers.begin(), maker.Numbers.end(), [&](const TDPoint& p) {
            const QPointF at = view.Map(p);
            return std::abs(at.x() - q.x()) <= 6 && std::abs(at.y() - q.y()) <= 6;
        });
    const double pixelsNear = pixels.empty() ? 0 : double(nearNumber) / double(pixels.size());
    std::printf(
        "  zoom %.2f: %zu vertices shown, %.0f %% on boundary pixels (chance %.0f %%); %zu numbers shown, "
        "%.0f %% with ink within 6 px (moved: %.0f %%), %.0f %% of the number pixels near a number\n",
        view.Zoom, view.Fit.Shown, view.Fit.OnInk() * 100, view.Chance * 100, numbersFit.Shown,
        numbersFit.OnInk() * 100, movedFit.OnInk() * 100, pixelsNear * 100);
    Check(view.Fit.Shown >= 200 && view.Fit.OnInk() >= 0.5,
          "zoomed, the boundaries still go through the drawing's vertices");
    Check(inked >= 200, "the zoomed map shows the parcel numbers as text");
    Check(numbersFit.Shown >= 20 && numbersFit.OnInk() >= 0.7 && movedFit.OnInk() < 0.3 && pixelsNear >= 0.9,
          "the numbers' text pixels stand at the numbers' text points");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");

    // The drawing's coordinate list opened alone: once it shows, the menus open, and Alt+F4 asks the
    // closing question whose "Ano" ends the program.
    const QString list =
        QString::fromStdString(std::filesystem::path(drawing).replace_extension(".XY15").string());
    Check(QFile::exists(list), "the drawing's coordinate list is " + list.toStdString());
    QProcess lists;
    StartProgram(lists, tarvo, ProgramEnvironment(home), {list});
    Check(lists.waitForStarted(10000), "the program starts with the list");
    const QString pid = QString::number(lists.processId());
    const QString listWindow = WaitForWindowNamed(pid, QFileInfo(list).completeBaseName(), 60000);
    Check(!listWindow.isEmpty(), "the list window shows");
    const QString mainWindow = MainWindowOf(pid);
    const QStringList shown = VisibleWindows(pid);
    FocusWindow(mainWindow);
    Xdotool({"mousemove", "--window", mainWindow, "25", "12", "click", "1"});
    const QStringList menu = WaitForNewWindow(lists, shown, shown);
    Check(HasNewWindow(menu, shown), "the menu \"Výkres\" opens after the list");
    Xdotool({"key", "Escape"});
    for (QElapsedTimer t;
         (t.isValid() || (t.start(), true)) && t.elapsed() < 10000 && VisibleWindows(pid) != shown;)
        Settle(200);
    FocusWindow(mainWindow);
    Xdotool({"key", "alt+F4"});
    const QStringList asked = WaitForNewWindow(lists, shown, shown);
    Check(HasNewWindow(asked, shown), "Alt+F4 asks the closing question");
    Settle(300);
    // "Ano" is the question's first button, which has the focus.
    Xdotool({"key", "Return"});
    const bool ended = lists.waitForFinished(30000);
    if (!ended)
        lists.kill();
    Check(ended && lists.exitStatus() == QProcess::NormalExit && lists.exitCode() == 0,
          "\"Ano\" ends the program with exit code 0");
    return Outcome();
}
