// The statement of areas of a geometric plan checked end to end on a real X display (run under xvfb-run):
// the sample's drawing made with the program's own catalogue, parcel 1444 divided on it by a new boundary
// into 1444/1 and 1444/2, as graphic notes (the same container) under edit and linked to the sample's work
// database. "&Poznámky" → "Plochy GP" opens the window "Plochování geometrického plánu" titled with the
// drawing's area and its name; the graphic map is chosen, 1444 picked in the map and ticked, and the steps
// lead to the statement: its grid under the layout's heading carries the areas in its rows, and "Náhled"
// shows the page on its sheet. "&Tisk" without a printer says so. The program ends through its channel and
// the plan file it leaves beside the drawing reads back with the statement's rows. The grabs stay beside
// the test.
//
// Usage: tarvo_xvfb_geomplan <path of the tarvo program>
#include "cadastre/db/tests/KnTestDb.h"  // ExportVseDb
#include "foundation/DSysUtil_Files.h"   // FilesCtx
#include "foundation/DSysUtil_Palette.h" // InitDrawingPalette
#include "foundation/DSysUtil_Text.h"    // TAnsiCodePageCodec
#include "geomplan/DBgrType.h"
#include "geomplan/DGridAtr.h"
#include "geomplan/tests/GpSample1444.h"
#include "platform/AnsiCodec.h"
#include "shell/e2e/VfkDrawingMaker.h"
#include "shell/e2e/XvfbSupport.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <algorithm>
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

// The box of the strongly coloured pixels of the area (a list's selected item); null when none.
QRect ColouredBox(const QImage& screen, const QRect& area) {
    QRect box;
    const QRect a = area.intersected(screen.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QColor c(screen.pixel(x, y));
            if (c.hsvSaturation() > 150 && c.value() > 100)
                box |= QRect(x, y, 1, 1);
        }
    return box;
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

    const std::string channel = "xvfbgeomplan" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartOnNotesUnderEdit(program, check.tarvo, home, notes, channel);
    const QString pid = QString::number(program.processId());

    InitDrawingPalette();
    const QRgb boundary = 0xFF008000; // the parcel boundaries as the program's catalogue draws them
    QRect box;
    const QImage map = WaitForSteadyInk(program, boundary, box, 2000);
    Check(!box.isNull(), "the drawing under edit shows its parcel boundaries");
    const TMapOnScreen onScreen(map, boundary, vertices);
    const QPoint at1444 = onScreen(north);
    const QString main = MainWindowOf(pid);
    const QRect bar = WindowRect(main).adjusted(0, 0, 0, -(WindowRect(main).height() - 60));
    Xdotool({"windowfocus", "--sync", main});
    Check(ClickText(QString::fromUtf8("Poznámky"), bar), "the drawing menu \"&Poznámky\" is there");
    Settle(500);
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
    Settle(800);
    // Its place as it is now: the pages' controls change its size.
    const auto Win = [&window] { return WindowRect(window); };
    QRect win = Win();
    std::printf("  window at %d,%d %dx%d; 1444 at %d,%d\n", win.x(), win.y(), win.width(), win.height(),
                at1444.x(), at1444.y());

    Check(ClickText("Grafickou", win), "the map kind \"Grafickou\" shows");
    Settle(500);
    win = Win();
    Check(ClickText(QString::fromUtf8("Pokračuj >"), win), "\"Pokračuj >\" leads on");
    Settle(500);
    win = Win();
    Check(!WaitForText("Vyberte parcely KN", win).isNull(), "the parcel page asks for the KN parcels");
    // 1444 picked in the map becomes the list's current item, then ticked.
    Check(!win.adjusted(-4, -30, 4, 4).contains(at1444) && WindowRect(main).contains(at1444),
          "1444 lies in the map");
    // The current item shows highlighted (light on the selection's colour), its check box at its left; the
    // pick is tried again while the map may still have taken the click for itself.
    QRect current;
    for (int i = 0; i < 5 && current.width() <= 300; ++i) {
        Xdotool({"mousemove", "--sync", QString::number(at1444.x()), QString::number(at1444.y())});
        Xdotool({"click", "1"});
        Settle(1000);
        Xdotool({"windowraise", window});
        Settle(500);
        const QImage picked = GrabScreen();
        Keep(picked, "tarvo-xvfb-geomplan-picked.png");
        current = ColouredBox(picked, win);
    }
    Check(current.width() > 300, "the picked parcel is the list's current item");
    Xdotool(
        {"mousemove", "--sync", QString::number(current.left() + 10), QString::number(current.center().y())});
    Xdotool({"click", "1"});
    Check(!WaitForText(QString::fromUtf8("Vybráno: 1"), win).isNull(), "it is ticked");
    Check(ClickText(QString::fromUtf8("Pokračuj >"), win), "on to the tables");
    win = Win();
    Check(!WaitForText("Funkce", win, 60000).isNull(), "the tables of the old and new state show");
    win = Win();
    Check(ClickText(QString::fromUtf8("Pokračuj >"), win), "on to the statement");
    win = Win();
    Check(!WaitForText(QString::fromUtf8("Texty § vyhlášky"), win, 60000).isNull(),
          "the statement page shows");
    Settle(800);
    win = Win();

    // The grid under the heading: the heading's top line gives the layout's scale on the screen; the
    // rows of 1444/1 and 1444/2 carry the new and the part areas.
    const QImage data = GrabScreen();
    Keep(data, "tarvo-xvfb-geomplan.png");
    FilesCtx().DefaultInstallDirs = TARVO_PROGRAM_DIR;
    TAnsiCodePageCodec cp1250;
    platform::SetAnsiCodec(&cp1250);
    TBunkyGridu layout;
    layout.LoadFromFile("GPVYKAZ");
    const QRect top = LongestDarkRun(data, win);
    std::printf("  the heading's top line: %d pixels from (%d, %d)\n", top.width(), top.x(), top.y());
    Check(top.width() > 500, "the statement's heading shows");
    const double ppi = top.width() / layout.GetWidth() * 25.4;
    layout.SetPixSize(ppi, ppi);
    layout.SetVyskaBunkyKoef(1.07); // the rows' height factor of the program's settings in a fresh home
    TCellAtr first;
    layout.GetCellAtr(0, layout.HdrRowCount(), first);
    const int pitch = first.rect.Bottom - first.rect.Top + first.Linky.Bottom;
    const auto cells = [&](int row, int c1, int c2) {
        TCellAtr a, b;
        layout.GetCellAtr(c1, layout.HdrRowCount(), a);
        layout.GetCellAtr(c2, layout.HdrRowCount(), b);
        const int y = top.y() + first.rect.Top + row * pitch;
        return QRect(QPoint(top.x() + a.rect.Left + 2, y + 2),
                     QPoint(top.x() + b.rect.Right - 2, y + pitch - 3));
    };
    for (const auto& [row, name] : {std::pair{1, "1444/1"}, {2, "1444/2"}})
        for (const auto& [c1, c2, what] : {std::tuple{6, 8, "new area"}, {15, 17, "part area"}}) {
            const int ink = DarkIn(data, cells(row, c1, c2));
            std::printf("  %s, %s: %d dark pixels\n", name, what, ink);
            Check(ink > 10, std::string("the row of ") + name + " shows its " + what);
        }

    // "Náhled": the page on its white sheet.
    Check(ClickText(QString::fromUtf8("Náhled"), win), "the sheet \"Náhled\" is there");
    Settle(1000);
    const QImage preview = GrabScreen();
    Keep(preview, "tarvo-xvfb-geomplan-nahled.png");
    // The sheet: the white box of the window; the statement's heading and rows in its top part.
    const QRect sheet = WhiteBox(preview, win);
    const QRect sheetTop(sheet.left(), sheet.top(), sheet.width(), sheet.height() / 4);
    const int ink = DarkIn(preview, sheetTop);
    std::printf("  the preview's sheet %d,%d %dx%d with %d dark pixels at its top\n", sheet.x(), sheet.y(),
                sheet.width(), sheet.height(), ink);
    Check(sheet.width() > 500 && sheet.height() > 300 && ink > 2000,
          "the preview shows the page on its sheet");
    // No printer queue on this system: the print says so.
    const QStringList before = VisibleWindows(pid);
    Check(ClickText("Tisk", win), "\"&Tisk\" is there");
    const QStringList message = WaitForNewWindow(program, before, {});
    QRect answer;
    for (const QString& m : message)
        if (!before.contains(m))
            answer = WindowRect(m);
    Check(!WaitForText(QString::fromUtf8("Tiskárna není definována"), answer).isNull(),
          "the print says there is no printer");
    Xdotool({"key", "Return"});
    Settle(500);

    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    // The plan file beside the drawing, read back from a copy.
    const std::string plan = home.toStdString() + "/GeoPlan.gpN";
    Check(std::filesystem::exists(plan), "the plan is kept in GeoPlan.gpN beside the drawing");
    const std::string copy = home.toStdString() + "/readback.gpN";
    std::error_code ec;
    std::filesystem::copy_file(plan, copy, ec);
    TGpDataObj gp;
    Check(!ec && gp.LoadFromFile(copy, nullptr) == 0, "the plan file reads back");
    // Every cell and kind of the rows the grid showed: 1444 ceasing, 1444/1 and 1444/2 each with its part of
    // the balanced areas (888 and 658 m², above the 16-bit word of the stored row), the totals.
    const std::vector<std::string> rows = {
        "0:1444||15|45||zaniká|||||||||||||",
        "2:|||||1444/1||8|88|||2|1444||319||8|88|",
        "3:|||||1444/2||6|58|||2|1444||319||6|58|",
        "4:||15|45||||15|46||||||||||",
    };
    std::vector<std::string> back;
    for (int32_t r = 0; r < gp.Vykaz.Count(); ++r) {
        std::string row = std::to_string(gp.VykazDruh(r)) + ":";
        for (int32_t c = 0; c < 19; ++c)
            row += gp.VykazBunka(c, r) + (c < 18 ? "|" : "");
        std::printf("  row %d: %s\n", r, row.c_str());
        back.push_back(row);
    }
    Check(back == rows, "the plan file holds the statement's rows as the grid showed them");
    Check(gp.TypGP == 3, "of the graphic map");
    platform::SetAnsiCodec(nullptr);
    return Outcome();
}
