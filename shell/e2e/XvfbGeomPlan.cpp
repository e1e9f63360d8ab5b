// The statement of areas of a geometric plan checked end to end on a real X display (run under xvfb-run):
// the sample's drawing made with the program's own catalogue, parcel 1444 divided on it by a new boundary
// into 1444/1 and 1444/2, as graphic notes (the same container) under edit and linked to the sample's work
// database. "&Poznámky" → "Plochy GP" opens the window "Plochování geometrického plánu" titled with the
// drawing's area and its name; the graphic map is chosen, 1444 picked in the map and ticked, and the steps
// lead to the statement: its grid under the layout's heading carries the areas in its rows, and "Náhled"
// shows the page on its sheet. "&Tisk" prints it to the default printer, a print queue of the check's own
// whose file holds the page. The program ends through its channel and the plan file it leaves beside the
// drawing reads back with the statement's rows. The grabs stay beside the test.
//
// Usage: tarvo_xvfb_geomplan <path of the tarvo program>
#include "cadastre/db/tests/KnTestDb.h"  // ExportVseDb
#include "foundation/DSysUtil_Files.h"   // FilesCtx
#include "foundation/DSysUtil_Palette.h" // InitDrawingPalette
#include "foundation/DSysUtil_Text.h"    // TAnsiCodePageCodec
#include "geomplan/DBgrType.h"
#include "geomplan/DGridAtr.h"
#include "geomplan/tests/GpPrintedRows.h"
#include "geomplan/tests/GpSample1444.h"
#include "platform/AnsiCodec.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "shell/DMainPom.h"                 // DefaultVyskaBunkyKoef
#include "shell/e2e/PrivatePrintQueue.h"
#include "shell/e2e/VfkDrawingMaker.h"
#include "shell/e2e/XvfbSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The longest run of dark pixels along a row of the area: the statement heading's top line, its left end and
// length; the first from the top of the longest.
QRect LongestDarkRun(const QImage& screen, const QRect& area) {
    QRect best;
    const QRect a = area.intersected(screen.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(), run = 0; x <= a.right() + 1; ++x) {
            if (x <= a.right() && qGray(screen.pixel(x, y)) < 80) {
                ++run;
                continue;
            }
            if (run > best.width())
                best = QRect(x - run, y, run, 1);
            run = 0;
        }
    return best;
}

// The box of the strongly coloured pixels of the area (a list's selected item); null when none or when they
// fill less than half of it, as the coloured lines of a map covering the area do.
QRect ColouredBox(const QImage& screen, const QRect& area) {
    QRect box;
    int n = 0;
    const QRect a = area.intersected(screen.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QColor c(screen.pixel(x, y));
            if (c.hsvSaturation() > 150 && c.value() > 100) {
                box |= QRect(x, y, 1, 1);
                ++n;
            }
        }
    return 2 * n < box.width() * box.height() ? QRect() : box;
}

int DarkIn(const QImage& screen, const QRect& r) {
    int n = 0;
    const QRect a = r.intersected(screen.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            n += qGray(screen.pixel(x, y)) < 100;
    return n;
}

// The box of the white pixels of the area (the preview's sheet).
QRect WhiteBox(const QImage& screen, const QRect& area) {
    QRect box;
    const QRect a = area.intersected(screen.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if ((screen.pixel(x, y) | 0xFF000000) == 0xFFFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Whether the preview's page count "z N" shows in the area as this count: its text, and no longer number
// beginning so beside it.
bool PageCountShows(int pages, const QRect& area) {
    const QString count = "z " + QString::number(pages);
    const QPoint at = WaitForText(count, area);
    if (at.isNull())
        return false;
    const QImage screen = GrabScreen();
    const QRect beside(at - QPoint(60, 20), at + QPoint(60, 20));
    for (int d = 0; d <= 9; ++d)
        if (!TextOnScreen(screen, count + QString::number(d), beside).isNull())
            return false;
    return true;
}

void Keep(const QImage& screen, const char* name) {
    const QString kept = QDir::currentPath() + "/" + name;
    QFile::remove(kept);
    screen.save(kept);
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
    const QString notes = home + "/Export_vse.POG";
    std::vector<TDPoint> vertices;
    TDPoint north;
    {
        TDrawingMaker maker;
        const std::string drawing = maker.MakeFromSample(home.toStdString(), TARVO_LYXFEAT);
        Check(!drawing.empty() && std::filesystem::exists(drawing), "the work database becomes the drawing");
        if (drawing.empty())
            return Outcome();
        bool divided = false;
        const bool edited = maker.Edit(drawing, [&](TGdsPoly& g) {
            Divide1444(g); // its assertions return early from it
            north = g.Repos()->TrObj->LP_DP(GpSample1444::North);
            divided = !::testing::Test::HasFatalFailure();
        });
        Check(edited && divided, "1444 is divided on the drawing");
        std::filesystem::copy_file(drawing, notes.toStdString());
        Check(maker.LinkCopy(drawing, notes.toStdString(), home.toStdString() + "/Export_vse.sqlite"),
              "the notes are linked to the database");
        vertices = maker.Vertices;
    }

    // The program finds the private queue "PDF" as the system's default printer.
    const TPrivatePrintQueue queue;
    Check(queue.Error().isEmpty(), "the private print queue takes jobs" +
                                       (queue.Error().isEmpty() ? "" : ": " + queue.Error().toStdString()));
    if (!queue.Error().isEmpty())
        return Outcome();
    const std::string channel = "xvfbgeomplan" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartOnNotesUnderEdit(program, check.tarvo, home, notes, channel, queue.Environment());
    const QString pid = QString::number(program.processId());

    InitDrawingPalette();
    QRect box;
    const QImage map = WaitForTheBoundaries(program, ParcelBoundaryColour, box);
    const TMapOnScreen onScreen(map, ParcelBoundaryColour, vertices);
    const QPoint at1444 = onScreen(north);
    const QString main = MainWindowOf(pid);
    const QRect bar = WindowRect(main).adjusted(0, 0, 0, -(WindowRect(main).height() - 60));
    Xdotool({"windowfocus", "--sync", main});
    Check(ClickText(QString::fromUtf8("Poznámky"), bar), "the drawing menu \"&Poznámky\" is there");
    Check(ClickText("Plochy GP", QRect(0, 0, 1280, 1024)), "its item \"Plochy GP\" shows");
    const QString window =
        WaitForWindowNamed(pid, QString::fromUtf8("Plochování geometrického plánu"), 20000);
    Check(!window.isEmpty(), "the plan's window opens");
    if (window.isEmpty())
        return Outcome();
    const QString title = WindowName(window).section(QString::fromUtf8(" — "), 0, 0);
    std::printf("  the window's title: %s\n", title.toUtf8().constData());
    Check(title == QString::fromUtf8("Plochování geometrického plánu KU=693936  Jáma"),
          "its title names the drawing's area and the area's name");
    // Wide enough for the statement's columns, above or below 1444.
    const int w = 1000, y = at1444.y() < 512 ? at1444.y() + 40 : 0;
    const int h = at1444.y() < 512 ? 1024 - y - 10 : at1444.y() - 40;
    Xdotool({"windowsize", "--sync", window, QString::number(w), QString::number(h)});
    Xdotool({"windowmove", "--sync", window, QString::number(1280 - w), QString::number(y)});
    Xdotool({"windowraise", window});
    // Its place once it stands still: the pages' controls change its size.
    const auto Win = [&] { return WaitForStillWindow(program, window); };
    QRect win = Win();
    std::printf("  window at %d,%d %dx%d; 1444 at %d,%d\n", win.x(), win.y(), win.width(), win.height(),
                at1444.x(), at1444.y());

    Check(ClickText("Grafickou", win), "the map kind \"Grafickou\" shows");
    win = Win();
    Check(ClickText(QString::fromUtf8("Pokračuj >"), win), "\"Pokračuj >\" leads on");
    win = Win();
    Check(!WaitForText("Vyberte parcely KN", win).isNull(), "the parcel page asks for the KN parcels");
    // 1444 picked in the map becomes the list's current item, then ticked.
    Check(!win.adjusted(-4, -30, 4, 4).contains(at1444) && WindowRect(main).contains(at1444),
          "1444 lies in the map");
    // The current item shows highlighted (light on the selection's colour), its check box at its left; the
    // pick is tried again while the map may still have taken the click for itself. The click raises the main
    // window, so the plan's window is raised again to be seen.
    QRect current;
    const auto picked = [&](const QImage& screen) {
        current = ColouredBox(screen, win);
        Xdotool({"windowraise", window}); // for the next grab
        return current.width() > 300;
    };
    for (int i = 0; i < 5 && current.width() <= 300; ++i) {
        Xdotool({"mousemove", "--sync", QString::number(at1444.x()), QString::number(at1444.y())});
        Xdotool({"click", "1"});
        Xdotool({"windowraise", window});
        if (const QImage screen = WaitForScreen(program, picked, 3000); !screen.isNull())
            Keep(screen, "tarvo-xvfb-geomplan-picked.png");
        else
            Keep(GrabScreen(), "tarvo-xvfb-geomplan-picked.png");
    }
    Check(current.width() > 300, "the picked parcel is the list's current item");
    Xdotool(
        {"mousemove", "--sync", QString::number(current.left() + 10), QString::number(current.center().y())});
    Xdotool({"click", "1"});
    Check(!WaitForText(QString::fromUtf8("Vybráno: 1"), win).isNull(), "it is ticked");
    Check(ClickText(QString::fromUtf8("Pokračuj >"), win), "on to the tables");
    Check(!WaitForText("Funkce", win, 60000).isNull(), "the tables of the old and new state show");
    win = Win();
    Check(ClickText(QString::fromUtf8("Pokračuj >"), win), "on to the statement");
    Check(!WaitForText(QString::fromUtf8("Texty § vyhlášky"), win, 60000).isNull(),
          "the statement page shows");
    win = Win();

    // The grid under the heading: the heading's top line gives the layout's scale on the screen; the
    // rows of 1444/1 and 1444/2 carry the new and the part areas.
    FilesCtx().DefaultInstallDirs = TARVO_PROGRAM_DIR;
    TAnsiCodePageCodec cp1250;
    platform::SetAnsiCodec(&cp1250);
    TBunkyGridu layout;
    layout.LoadFromFile("GPVYKAZ");
    layout.SetVyskaBunkyKoef(DefaultVyskaBunkyKoef); // the program's rows in a fresh home
    const auto cells = [&](const QRect& top, int row, int c1, int c2) {
        const double ppi = top.width() / layout.GetWidth() * 25.4;
        layout.SetPixSize(ppi, ppi);
        TCellAtr first, a, b;
        layout.GetCellAtr(0, layout.HdrRowCount(), first);
        const int pitch = first.rect.Bottom - first.rect.Top + first.Linky.Bottom;
        layout.GetCellAtr(c1, layout.HdrRowCount(), a);
        layout.GetCellAtr(c2, layout.HdrRowCount(), b);
        const int y = top.y() + first.rect.Top + row * pitch;
        return QRect(QPoint(top.x() + a.rect.Left + 2, y + 2),
                     QPoint(top.x() + b.rect.Right - 2, y + pitch - 3));
    };
    const std::vector<std::tuple<int, int, int, std::string>> areas = {{1, 6, 8, "1444/1, new area"},
                                                                       {1, 15, 17, "1444/1, part area"},
                                                                       {2, 6, 8, "1444/2, new area"},
                                                                       {2, 15, 17, "1444/2, part area"}};
    const auto filled = [&](const QImage& screen) {
        Xdotool({"windowraise", window}); // the main window raises itself when its drawing is done
        const QRect top = LongestDarkRun(screen, win);
        return top.width() > 500 && std::all_of(areas.begin(), areas.end(), [&](const auto& a) {
                   return DarkIn(screen, cells(top, std::get<0>(a), std::get<1>(a), std::get<2>(a))) > 10;
               });
    };
    QImage data = WaitForScreen(program, filled, 20000);
    if (data.isNull())
        data = GrabScreen();
    Keep(data, "tarvo-xvfb-geomplan.png");
    const QRect top = LongestDarkRun(data, win);
    std::printf("  the heading's top line: %d pixels from (%d, %d)\n", top.width(), top.x(), top.y());
    Check(top.width() > 500, "the statement's heading shows");
    for (const auto& [row, c1, c2, what] : areas) {
        const int ink = DarkIn(data, cells(top, row, c1, c2));
        std::printf("  %s: %d dark pixels\n", what.c_str(), ink);
        Check(ink > 10, "the row of " + what + " shows");
    }

    // "Náhled": the page on its white sheet, the statement's heading and rows in its top part.
    Check(ClickText(QString::fromUtf8("Náhled"), win), "the sheet \"Náhled\" is there");
    QRect sheet;
    int ink = 0;
    const auto page = [&](const QImage& screen) {
        Xdotool({"windowraise", window});
        sheet = WhiteBox(screen, win);
        ink = DarkIn(screen, QRect(sheet.left(), sheet.top(), sheet.width(), sheet.height() / 4));
        return sheet.width() > 500 && sheet.height() > 300 && ink > 2000;
    };
    QImage preview = WaitForScreen(program, page, 20000);
    if (preview.isNull())
        preview = GrabScreen();
    Keep(preview, "tarvo-xvfb-geomplan-nahled.png");
    page(preview);
    std::printf("  the preview's sheet %d,%d %dx%d with %d dark pixels at its top\n", sheet.x(), sheet.y(),
                sheet.width(), sheet.height(), ink);
    Check(page(preview), "the preview shows the page on its sheet");

    // "&Tisk" to the default printer: the private queue's file holds the pages the preview counts, on A4, and
    // no message shows.
    const QStringList before = VisibleWindows(pid);
    Check(ClickText("Tisk", win), "\"&Tisk\" is there");
    Check(queue.WaitForOutput(), "the print job reaches the queue's file");
    const std::string pdf = queue.Output().toStdString();
    const std::string printed = RunTool("pdftotext -layout '" + pdf + "' -");
    const std::string info = RunTool("pdfinfo '" + pdf + "'");
    std::printf("  pdfinfo:\n%s  pdftotext:\n%s", info.c_str(), printed.c_str());
    Check(info.find("(A4)") != std::string::npos, "on A4");
    const size_t pagesAt = info.find("Pages:");
    const int pages = pagesAt == std::string::npos ? 0 : std::atoi(info.c_str() + pagesAt + 6);
    // Four rows and the description block fit one page.
    Check(pages == 1 && PageCountShows(pages, win),
          "one page, as the preview counts: " + std::to_string(pages));
    // A failed job's message is opened in the click's handler, after the job is handed over and the preview
    // drawn again, so by the time the queue's file shows; the window standing still lets it be drawn.
    WaitForStillWindow(program, window);
    Check(VisibleWindows(pid) == before, "the print shows no message");

    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    // The plan file beside the drawing, read back from a copy.
    const std::string plan = home.toStdString() + "/GeoPlan.gpN";
    Check(std::filesystem::exists(plan), "the plan is kept in GeoPlan.gpN beside the drawing");
    const std::string copy = home.toStdString() + "/readback.gpN";
    std::error_code ec;
    std::filesystem::copy_file(plan, copy, ec);
    TGpDataObj gp;
    Check(!ec && gp.LoadFromFile(copy, nullptr) == 0, "the plan file reads back");
    // Every cell and kind of the rows the grid showed.
    const std::vector<std::string> back = StatementRows(gp);
    for (size_t r = 0; r < back.size(); ++r)
        std::printf("  row %zu: %s\n", r, back[r].c_str());
    Check(back == Sample1444Rows, "the plan file holds the statement's rows as the grid showed them");
    Check(gp.TypGP == 3, "of the graphic map");
    // The printed page: every row of the plan (1444 ceasing, 1444/1 and 1444/2 with their part areas, the
    // totals) with all its cells on its line, each row below the one before, and the description block.
    const std::vector<int> at = PrintedRows(TextLines(printed), gp);
    for (size_t r = 0; r < at.size(); ++r)
        Check(at[r] >= 0, "row " + std::to_string(r) + " printed with all its cells");
    Check(printed.find("GEOMETRICKÝ PLÁN") != std::string::npos, "the description block printed");
    platform::SetAnsiCodec(nullptr);
    return Outcome();
}
