// The area window checked end to end on a real X display (run under xvfb-run): the work database of the
// sample export is made into a drawing of all its areas with the program's own catalogue, as the
// cadastral window has the main window make it. The program starts empty; "Výkres" → "Otevřít" makes that
// drawing the drawing under edit; "&Poznámky" → "Uzavřené objekty - plochování" opens the area window,
// "&Start" builds the parcels (the window's title then reads "Nalezeno 615 ploch") and the fill mode "Vše"
// fills them: the map takes the fill colour inside the parcel boundaries' box and nowhere outside the
// drawing. The grab stays beside the test.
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

#include <cstdio>
#include <filesystem>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

QRgb MapColour(uint8_t index) {
    const platform::TColor c = PaletteCtx().MapColors[index];
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The pixels that took the colour since the screen before, inside the area but outside the window.
int CountInk(const QImage& before, const QImage& screen, QRgb colour, const QRect& area,
             const QRect& window) {
    int n = 0;
    const QRect a = area.intersected(screen.rect());
    auto is = [colour](QRgb p) { return (p | 0xFF000000) == (colour | 0xFF000000); };
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += !window.contains(x, y) && is(screen.pixel(x, y)) && !is(before.pixel(x, y));
    return n;
}

QString MainWindowOf(const QString& pid) {
    for (const QString& w : VisibleWindows(pid))
        if (WindowName(w).startsWith("TARVO"))
            return w;
    return {};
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
    const std::string db = home.toStdString() + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    std::string drawing;
    {
        TDrawingMaker maker;
        drawing = maker.Make(db, TARVO_LYXFEAT);
    }
    Check(!drawing.empty() && std::filesystem::exists(drawing),
          "the work database becomes the drawing " + drawing);

    const std::string channel = "xvfbareas" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(home), {QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts");
    const QString pid = QString::number(program.processId());
    const QStringList shown = WaitForTheMainWindowAlone(program);
    OpenThroughTheDialog(program, shown, QString::fromStdString(drawing));

    InitDrawingPalette();
    const QRgb boundary = 0xFF008000; // the parcel boundaries as the program's catalogue draws them
    QRect box;
    WaitForSteadyInk(program, boundary, box, 2000);
    Check(!box.isNull(), "the drawing under edit shows its parcel boundaries");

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
    Settle(800);
    Check(ClickText("Start", WindowRect(window)), "its \"&Start\" shows");
    const QString found = WaitForWindowNamed(pid, "Nalezeno", 180000);
    const QString title =
        found.isEmpty() ? QString() : WindowName(found).section(QString::fromUtf8(" — "), 0, 0);
    std::printf("  the area window's title: %s\n", title.toUtf8().constData());
    Check(title == "Nalezeno 615 ploch", "the run finds the 615 parcels");
    // The run's redraw raised the main window; without a window manager the area window comes up by hand.
    Xdotool({"windowraise", found});
    Settle(500);

    // The drawing's box: the parcel boundaries' box, widened for the parcels in the east whose boundaries the
    // map leaves undrawn.
    const QRect win = WindowRect(found).adjusted(-4, -30, 4, 4);
    const QImage before = GrabScreen();
    const QRect green = InkBox(before, boundary, 2000);
    const QRect drawn = green.adjusted(-250, -15, 250, 15).intersected(WindowRect(main));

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
    const int inside = CountInk(before, screen, fill, green, win);
    const int outside =
        CountInk(before, screen, fill, WindowRect(main), win) - CountInk(before, screen, fill, drawn, win);
    const int parcels = green.width() * green.height();
    std::printf(
        "  fill pixels: %d inside the parcel boundaries' box (%d pixels), %d outside the drawing's box\n",
        inside, parcels, outside);
    Check(!green.isNull() && inside * 4 > parcels, "the parcels show the fill colour");
    Check(outside == 0, "no fill outside the drawing");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    return Outcome();
}
