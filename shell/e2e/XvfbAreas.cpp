// The area window checked end to end on a real X display (run under xvfb-run): the work database of the
// sample export is made into a drawing of all its areas with the program's own catalogue, as the
// cadastral window has the main window make it. The program starts on a file list that puts that drawing,
// as graphic notes (the same container), under edit; "&Poznámky" → "Uzavřené objekty - plochování" opens
// the area window, "&Start" builds the parcels (the window's title then reads "Nalezeno 615 ploch") and the
// fill mode "Vše" fills them: the map shows the fill colour at the parcels' number points and none outside
// the drawing's box. Where the drawing lies on the screen comes from its boundaries' pixels. The grab stays
// beside the test.
//
// Usage: tarvo_xvfb_areas <path of the tarvo program>
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "foundation/DSysUtil_Palette.h"
#include "shell/e2e/VfkDrawingMaker.h"
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QFile>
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

namespace {

// The pixels of the map's white ground that took the colour since the screen before, inside the area but
// outside the window.
int CountInk(const QImage& before, const QImage& screen, QRgb colour, const QRect& area,
             const QRect& window) {
    int n = 0;
    const QRect a = area.intersected(screen.rect());
    auto is = [colour](QRgb p) { return (p | 0xFF000000) == (colour | 0xFF000000); };
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += !window.contains(x, y) && is(screen.pixel(x, y)) &&
                 (before.pixel(x, y) | 0xFF000000) == 0xFFFFFFFF;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& home = check.home;
    if (ExportVseDb().empty()) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    std::string drawing;
    std::vector<TDPoint> numbers, vertices;
    TDRect whole;
    {
        TDrawingMaker maker;
        drawing = maker.MakeFromSample(home.toStdString(), TARVO_LYXFEAT);
        numbers = maker.Numbers;
        vertices = maker.Vertices;
        whole = maker.Box;
    }
    Check(!drawing.empty() && std::filesystem::exists(drawing),
          "the work database becomes the drawing " + drawing);

    // The drawing as graphic notes (the same container), under edit through a file list's option "/E".
    const QString notes = home + "/Export_vse.POG";
    std::filesystem::copy_file(drawing, notes.toStdString());
    const std::string channel = "xvfbareas" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartOnNotesUnderEdit(program, check.tarvo, home, notes, channel);
    const QString pid = QString::number(program.processId());

    InitDrawingPalette();
    const QRgb boundary = ParcelBoundaryColour;
    QRect box;
    WaitForTheBoundaries(program, boundary, box);

    const QString main = MainWindowOf(pid);
    const QRect bar = WindowRect(main).adjusted(0, 0, 0, -(WindowRect(main).height() - 60));
    Xdotool({"windowfocus", "--sync", main});
    Check(ClickText(QString::fromUtf8("Poznámky"), bar), "the drawing menu \"&Poznámky\" is there");
    Settle(500);
    Check(ClickText(QString::fromUtf8("Uzavřené objekty - plochování"), QRect(0, 0, 1280, 1024)),
          "its item \"Uzavřené objekty - plochování\" shows");
    const QString window = WaitForWindowNamed(pid, QString::fromUtf8("Uzavřené objekty - plochování"), 20000);
    Check(!window.isEmpty(), "the area window opens");
    // At the screen's bottom, clear of the map.
    Xdotool({"windowmove", "--sync", window, "0", QString::number(1024 - WindowRect(window).height() - 40)});
    Check(ClickTextIn(program, window, "Start"), "its \"&Start\" shows");
    const QString found = WaitForWindowNamed(pid, "Nalezeno", 180000);
    const QString title =
        found.isEmpty() ? QString() : WindowName(found).section(QString::fromUtf8(" — "), 0, 0);
    std::printf("  the area window's title: %s\n", title.toUtf8().constData());
    Check(title == "Nalezeno 615 ploch", "the run finds the 615 parcels");
    // The run's redraw raised the main window; without a window manager the area window comes up by hand.
    Xdotool({"windowraise", found});
    Settle(500);

    const QRect win = WindowRect(found).adjusted(-4, -30, 4, 4);
    const QImage before = GrabScreen();
    const TMapOnScreen onScreen(before, boundary, vertices);
    // The whole drawing's box: of every element's vertices, with 3 % for the scale read off the pixels.
    const QRect extent = QRect(onScreen({whole.X1, whole.Y2}), onScreen({whole.X2, whole.Y1})).normalized();
    const int mx = 3 + extent.width() * 3 / 100, my = 3 + extent.height() * 3 / 100;
    const QRect drawn = extent.adjusted(-mx, -my, mx, my).intersected(WindowRect(main));

    // "Vše", the fill box's second item.
    const QRect rect = WindowRect(found);
    Check(ClickText(QString::fromUtf8("Bez výplně"), rect), "the fill box shows \"Bez výplně\"");
    Settle(500);
    Xdotool({"key", "Down"});
    Xdotool({"key", "Return"});
    const QRgb fill = MapColour(234);
    QRect filled;
    const QImage screen = WaitForSteadyInk(program, fill, filled, 2000);
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-areas.png";
    QFile::remove(kept);
    screen.save(kept);
    // A number point shows the fill when a fill pixel lies within two pixels of it.
    const TInkMask fillInk(screen, fill);
    size_t shownNumbers = 0, filledNumbers = 0;
    for (const TDPoint& n : numbers) {
        const QPoint at = onScreen(n);
        if (!drawn.contains(at) || win.contains(at))
            continue;
        ++shownNumbers;
        filledNumbers += fillInk.Near(at, 2);
    }
    const int outside =
        CountInk(before, screen, fill, WindowRect(main), win) - CountInk(before, screen, fill, drawn, win);
    std::printf("  %zu of %zu number points on fill pixels; %d fill pixels outside the drawing's box\n",
                filledNumbers, shownNumbers, outside);
    Check(shownNumbers > 500 && filledNumbers * 10 >= shownNumbers * 8, "the parcels show the fill colour");
    Check(outside == 0, "no fill outside the drawing");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    return Outcome();
}
