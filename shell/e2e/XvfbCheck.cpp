// The program checked end to end on a real X display (run under xvfb-run): a drawing built here is
// named on the command line of the built program, the screen is grabbed until the map shows its line,
// the program is ended through its channel, and the workspace it saved brings the same picture back
// when it is started again with "-r". Then the program is started with that drawing, a DXF and a DGN
// of the outside test files and ended through its menu ("Výkres", "Konec", "Ano"), as many times as
// asked (3 by default), each ending with exit code 0.
//
// A VFK file of the outside test files, named on the command line, is imported in the cadastral window:
// the question about its pseudonymised owners is answered "VFK nepřevádět", the work database beside the
// file is checked, and the window opens it and shows its parcels. Then the same file is chosen in the
// attach dialog while that database exists: the overwrite question is answered "Ano", the window imports
// again, and the partner's end while it shows leaves the new database whole.
//
// A DXF, a text file of no kind the program opens and a DGN of version 8 named on the command line: the
// refusal and a protocol line for each file, then the DXF's layer window from the menu "Pohled" switches
// a layer off and the map is drawn without it.
//
// New notes opened for edit through a file list: the line command "Spec. line" from the menu
// "Poznámky", four clicks and "Uzavři" from the map's popup draw a closed line, which the screen shows
// and the notes keep once the program has ended.
//
// A coordinate list of five points in two survey sketches named on the command line: its crosses show
// in the map in the two sketch colours along the line the points lie on, and its list window, found by
// xwininfo, has the caption of the list; the grab stays beside the test. A 15-digit list opens the same.
//
// Usage: tarvo_xvfb_check <path of the tarvo program> [number of ends through the menu]
#include "cadastre/vfk/tests/VfkTestData.h"
#include "foundation/DMath.h"
#include "foundation/DStream.h" // fmCreate
#include "foundation/DSysUtil_Compare.h"
#include "foundation/DSysUtil_Files.h" // InitFolders
#include "foundation/DSysUtil_Palette.h"
#include "pointlists/DGseRoot.h"
#include "pointlists/SezObj0.h"
#include "platform/Db.h"
#include "shell/e2e/XvfbSupport.h"
#include "store/tests/QydBuilder.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The box of the line's pixels on the last screen that showed it.
QRect LineBox;

// The pixels of the line's colour form one band along the diagonal of their box, the box spans most
// of the screen's map area and holds nothing else but the background.
bool ShowsTheLine(const QImage& screen, std::string& why) {
    int x0 = screen.width(), y0 = screen.height(), x1 = -1, y1 = -1;
    std::vector<QPoint> ink;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) | 0xFF000000) == LineColour) {
                ink.push_back({x, y});
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (ink.size() < 100) {
        why = "no line yet";
        return false;
    }
    const int w = x1 - x0, h = y1 - y0;
    // The map area: the run of background and line pixels through the box's centre, across and down.
    const QRgb bg = 0xFFFFFFFF;
    auto mapPixel = [&](int x, int y) {
        const QRgb c = screen.pixel(x, y) | 0xFF000000;
        return c == bg || c == LineColour;
    };
    const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    int left = cx, right = cx, top = cy, bottom = cy;
    while (left > 0 && mapPixel(left - 1, cy))
        --left;
    while (right + 1 < screen.width() && mapPixel(right + 1, cy))
        ++right;
    while (top > 0 && mapPixel(cx, top - 1))
        --top;
    while (bottom + 1 < screen.height() && mapPixel(cx, bottom + 1))
        ++bottom;
    // Fitted: the line spans most of the map in one direction at least.
    if (std::max(double(w) / (right - left + 1), double(h) / (bottom - top + 1)) < 0.75) {
        why = "the line's box " + std::to_string(w) + " x " + std::to_string(h) + " is small in the map of " +
              std::to_string(right - left + 1) + " x " + std::to_string(bottom - top + 1);
        return false;
    }
    // Which diagonal: the line's pixels at the box's left edge lie at its top or at its bottom.
    bool down = false;
    for (const QPoint& p : ink)
        if (p.x() == x0) {
            down = p.y() - y0 < y1 - p.y();
            break;
        }
    auto onDiagonal = [&](int x, int y) {
        const double t = double(x - x0) / w;
        const double yd = down ? y0 + t * h : y1 - t * h;
        return std::abs(y - yd) <= 2 + double(h) / w;
    };
    size_t near = 0;
    for (const QPoint& p : ink)
        near += onDiagonal(p.x(), p.y()) ? 1 : 0;
    if (near < ink.size() * 98 / 100) {
        why = "the line's pixels do not follow one diagonal";
        return false;
    }
    size_t other = 0, all = 0;
    for (int y = y0; y <= y1; y += 2)
        for (int x = x0; x <= x1; x += 2) {
            if (onDiagonal(x, y))
                continue;
            ++all;
            const QRgb c = screen.pixel(x, y) | 0xFF000000;
            other += c != bg && c != LineColour ? 1 : 0;
        }
    if (other > all / 1000) {
        why = "the line's box holds other pixels than the background";
        return false;
    }
    LineBox = QRect(QPoint(x0, y0), QPoint(x1, y1));
    return true;
}

// Grabs the screen until the map shows the line in the same place on two grabs in a row (the windows
// have settled) or the time is up.
bool WaitForTheLine(QProcess& program, const QString& shot) {
    QElapsedTimer t;
    t.start();
    std::string why = "nothing grabbed";
    QImage last;
    QRect before;
    while (t.elapsed() < 30000 && program.state() == QProcess::Running) {
        QCoreApplication::processEvents();
        last = GrabScreen();
        if (ShowsTheLine(last, why)) {
            if (LineBox == before) {
                last.save(shot);
                return true;
            }
            before = LineBox;
            why = "the line still moves";
        } else {
            before = QRect();
        }
        LineBox = QRect();
        QThread::msleep(250);
    }
    if (!last.isNull())
        last.save(shot);
    std::printf("  %s\n", why.c_str());
    return false;
}

// The program's visible window whose title starts with the text (xdotool's own search by name also
// finds windows of other titles); "" when there is none.
QString WindowTitled(QProcess& program, const QString& title) {
    for (const QString& w : VisibleWindows(QString::number(program.processId())))
        if (WindowName(w).startsWith(title))
            return w;
    return {};
}

// Waits up to ms for the program's visible window whose title starts with the text; "" when none came.
QString WaitForWindowTitled(QProcess& program, const QString& title, int ms) {
    QElapsedTimer t;
    t.start();
    QString w;
    while (w.isEmpty() && t.elapsed() < ms && program.state() == QProcess::Running) {
        QThread::msleep(250);
        w = WindowTitled(program, title);
    }
    return w;
}

// The window's position and size as xdotool reports them.
QString WindowGeometry(const QString& window) {
    QProcess p;
    p.start("xdotool", {"getwindowgeometry", window});
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput());
}

// The text of the protocol pane, as the user copies it: a click into the pane at the bottom of the
// main window, select all, copy; read from the clipboard.
QString ProtocolText(const QString& mainWindow) {
    Xdotool({"mousemove", "--window", mainWindow, "400", "540", "click", "1"});
    QThread::msleep(300);
    Xdotool({"key", "ctrl+a", "ctrl+c"});
    QThread::msleep(300);
    QCoreApplication::processEvents();
    return QGuiApplication::clipboard()->text();
}

int64_t ParRows(const std::string& db) {
    try {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
        platform::TDbStatement s = c.Prepare("SELECT COUNT(*) FROM PAR");
        return s.Step() ? s.ColumnInt64(0) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

// The cadastral window of a VFK file that the program was given: the choice about the pseudonymised
// owners shows, "VFK nepřevádět" is picked and confirmed; the window, captioned with the file, imports
// it into the work database beside it (618 parcels); "Otevřít novou databázi" opens that database and
// the window shows it in its caption with the parcel grid of its area. The screen is kept as shot.
// The window; "" when it did not show.
QString ImportInTheWindow(QProcess& program, const std::string& vfk, const std::string& db, const QString& shot) {
    const QString question = QString::fromUtf8("Vstupní vfk soubor obsahuje psedonymizovaná data");
    const QString dialog = WaitForWindowTitled(program, question, 30000);
    Check(!dialog.isEmpty(), "the question about the pseudonymised owners shows");
    // Once the dialog stands still (it centres itself as it shows) it takes the focus, its second choice
    // (below the question and the first choice) is clicked and Return confirms. On a busy machine a step can come too early:
    // until the dialog is gone, it is tried again.
    QString where, before;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && (where.isEmpty() || where != before)) {
        before = where;
        QThread::msleep(300);
        where = WindowGeometry(dialog);
    }
    for (int attempt = 0; attempt < 5 && WindowTitled(program, question) == dialog; ++attempt) {
        Xdotool({"windowraise", dialog});
        Xdotool({"windowfocus", "--sync", dialog});
        Xdotool({"mousemove", "--window", dialog, "15", "56", "click", "1"});
        QThread::msleep(300);
        Xdotool({"key", "Return"});
        QThread::msleep(2000);
        std::printf("  the choice answered, attempt %d\n", attempt + 1);
    }
    // The cadastral window shows modally, captioned with the file, and imports it with its progress.
    const QString kn = WaitForWindowTitled(program, QString::fromStdString(vfk), 30000);
    Check(!kn.isEmpty(), "the cadastral window shows, captioned with the VFK file");
    t.restart();
    while (t.elapsed() < 120000 && program.state() == QProcess::Running && ParRows(db) != 618)
        QThread::msleep(500);
    Check(ParRows(db) == 618, "the work database beside the file holds 618 parcels");
    // The import done, its status list has the focus: the button "Otevřít novou databázi" follows the
    // error list in the focus chain.
    QThread::msleep(1500);
    Xdotool({"windowfocus", "--sync", kn});
    Xdotool({"key", "Tab", "Tab", "space"});
    QString caption;
    t.restart();
    while (t.elapsed() < 30000 && !caption.contains("Export_vse.sqlite")) {
        QThread::msleep(300);
        caption = WindowName(kn);
    }
    Check(caption.contains("Export_vse.sqlite"), "the window shows the new work database in its caption");
    if (!caption.contains("Export_vse.sqlite"))
        std::printf("  caption: %s\n", caption.toUtf8().constData());
    WaitForStillScreen(program);
    // The grid fills the lower part of the window: its middle holds the rows' text, not one colour.
    const QStringList geometry = WindowGeometry(kn).split(QRegularExpression("[\\s,x]+"), Qt::SkipEmptyParts);
    const QImage screen = GrabScreen();
    screen.save(shot);
    QRect window;
    for (int i = 0; i + 1 < geometry.size(); ++i) {
        if (geometry[i] == "Position:" && i + 2 < geometry.size())
            window.moveTopLeft(QPoint(geometry[i + 1].toInt(), geometry[i + 2].toInt()));
        if (geometry[i] == "Geometry:" && i + 2 < geometry.size())
            window.setSize(QSize(geometry[i + 1].toInt(), geometry[i + 2].toInt()));
    }
    const QRect grid = QRect(window.left() + window.width() / 4, window.top() + window.height() / 3,
                             window.width() / 2, window.height() / 3).intersected(screen.rect());
    std::set<QRgb> colours;
    for (int y = grid.top(); y < grid.bottom(); y += 2)
        for (int x = grid.left(); x < grid.right(); x += 2)
            colours.insert(screen.pixel(x, y));
    Check(!grid.isEmpty() && colours.size() > 2, "the parcel grid of the area shows its rows");
    return kn;
}

// "tarvo Export_vse.vfk" imports the file in the cadastral window, which Escape closes; the program
// ends through its menu. Then the same file through the attach dialog of a program started with its
// channel: the work database exists (cut down to a few parcels here), "Chcete ji prřpsat novým
// importem VFK ?" is answered "Ano", the window imports the file again, and the partner's end, while
// the window shows, leaves the whole new database.
void CheckVfkImport(const QString& tarvo, const QProcessEnvironment& env, const QString& folder,
                    const std::string& channel) {
    QDir().mkpath(folder);
    const std::string vfk = test::UnzipExportVse(folder.toStdString());
    if (vfk.empty()) {
        std::printf("  no outside VFK sample: the import is not checked\n");
        return;
    }
    const std::string db = folder.toStdString() + "/Export_vse.sqlite";
    {
        QProcess program;
        StartProgram(program, tarvo, env, {QString::fromStdString(vfk)});
        Check(program.waitForStarted(10000), "the program starts with the VFK file");
        const QString kn = ImportInTheWindow(program, vfk, db, QDir::currentPath() + "/tarvo-xvfb-kn.png");
        Xdotool({"windowfocus", "--sync", kn});
        Xdotool({"key", "Escape"});
        Check(EndThroughTheMenu(program) == 0, "it ends through the menu after the import");
    }
    try {
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadWrite);
        c.Exec("DELETE FROM PAR WHERE rowid > 10");
    } catch (const std::exception& e) {
        std::printf("  %s\n", e.what());
    }
    Check(ParRows(db) == 10, "the work database is cut down to 10 parcels");
    QProcess program;
    StartProgram(program, tarvo, env, {QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts without a file");
    // "Výkres", then "Připojit referenční" by its key.
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Xdotool({"windowfocus", "--sync", shown.value(0)});
    Xdotool({"mousemove", "--window", shown.value(0), "25", "12", "click", "1"});
    WaitForNewWindow(program, shown, shown);
    Xdotool({"key", "p"});
    const QString attach = WaitForWindowTitled(program, QString::fromUtf8("Připojení referenčních výkresů"), 10000);
    Check(!attach.isEmpty(), "the attach dialog shows");
    // Its file name field has the focus.
    QThread::msleep(500);
    Xdotool({"windowfocus", "--sync", attach});
    Xdotool({"type", "--delay", "20", QString::fromStdString(vfk)});
    Xdotool({"key", "Return"});
    const QString warning = WaitForWindowTitled(program, QString::fromUtf8("Varování"), 10000);
    Check(!warning.isEmpty(), "the question whether to overwrite the existing database shows");
    // "Ano" is its first button, which has the focus.
    QThread::msleep(500);
    Xdotool({"windowfocus", "--sync", warning});
    Xdotool({"key", "Return"});
    ImportInTheWindow(program, vfk, db, QDir::currentPath() + "/tarvo-xvfb-kn-attach.png");
    Check(EndThroughTheChannel(program, channel) == 0, "the partner's end while the window shows gives exit code 0");
    Check(ParRows(db) == 618, "the program leaves the work database with 618 parcels");
}

// The map area: the longest run of background down a column near the window's right edge, and across
// its top row.
QRect MapArea(const QImage& screen) {
    auto bg = [&](int x, int y) { return (screen.pixel(x, y) | 0xFF000000) == 0xFFFFFFFF; };
    const int xr = 990;
    int top = 0, bottom = -1;
    for (int y = 0, start = 0; y < screen.height(); ++y) {
        if (!bg(xr, y))
            start = y + 1;
        else if (y - start > bottom - top)
            top = start, bottom = y;
    }
    int left = xr, right = xr;
    while (left > 0 && bg(left - 1, top + 1))
        --left;
    while (right + 1 < screen.width() && bg(right + 1, top + 1))
        ++right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// "tarvo drawing.dxf body.txt test_dgnv8.dgn": the refusal of the V8 DGN shows, and the protocol pane
// holds a line for each file. Then the DXF's layer window, opened from the menu "Pohled" by its keys,
// switches the first layer off, and the map is drawn again without it: the pixels that change all
// turn to the background.
void CheckDxfLayersAndProtocol(const QString& tarvo, const QProcessEnvironment& env, const QString& folder) {
    const QString dxf = TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/Leica_Disto_S910.dxf";
    const QString dgn = TARVO_TESTDATA "/gdal-dgn/test_dgnv8.dgn";
    if (!QFile::exists(dxf) || !QFile::exists(dgn)) {
        std::printf("  no outside DXF or DGN sample: the layer window is not checked\n");
        return;
    }
    QDir().mkpath(folder);
    const QString txt = folder + "/body.txt";
    WriteFile(txt, "1 100.00 200.00\n");
    QProcess program;
    StartProgram(program, tarvo, env, {dxf, txt, dgn});
    Check(program.waitForStarted(10000), "the program starts with the DXF, the text file and the V8 DGN");
    const QString refusal = WaitForWindowTitled(program, "Tarvo ", 30000);
    Check(!refusal.isEmpty(), "the refusal of the V8 DGN shows");
    Xdotool({"windowfocus", "--sync", refusal});
    Xdotool({"key", "Return"});
    QElapsedTimer t;
    t.start();
    while (!WindowTitled(program, "Tarvo ").isEmpty() && t.elapsed() < 10000)
        QThread::msleep(250);
    Check(!WaitForStillScreen(program).isNull(), "the map shows the DXF");
    const QStringList main{WindowTitled(program, "TARVO")};
    const QString protocol = ProtocolText(main.value(0));
    Check(protocol.contains("Připojen výkres: " + dxf), "the protocol names the attached DXF");
    Check(protocol.contains("Nepodporovaný typ souboru: " + txt), "the protocol names the text file as of no kind");
    Check(protocol.contains("Soubor nelze otevřít: " + dgn), "the protocol names the refused V8 DGN");
    if (!protocol.contains("Soubor nelze otevřít: " + dgn))
        std::printf("  protocol: %s\n", protocol.left(600).toUtf8().constData());

    const QImage before = GrabScreen();
    Xdotool({"windowfocus", "--sync", main.value(0)});
    Xdotool({"key", "alt"}); // the menu bar by its keys: "Pohled" is its third visible menu
    QThread::msleep(300);
    Xdotool({"key", "Right", "Right", "Down"});
    QThread::msleep(300);
    Xdotool({"key", "d", "Return"}); // "Vrstvy DXF", the drawing's item
    QString window;
    t.restart();
    while (window.isEmpty() && t.elapsed() < 10000 && program.state() == QProcess::Running) {
        QThread::msleep(250);
        window = WindowTitled(program, "DXF (");
    }
    Check(!window.isEmpty(), "the layer window of the DXF shows");
    Xdotool({"windowfocus", "--sync", window});
    // The grid: its first layer's switch off by the keys, then OK.
    Xdotool({"key", "Tab", "Down", "Right", "space", "Return"});
    t.restart();
    while (!WindowTitled(program, "DXF (").isEmpty() && t.elapsed() < 10000)
        QThread::msleep(250);
    WaitForStillScreen(program);
    const QImage after = GrabScreen();
    // The map as it was before (the menus' hints and the focus change other pixels of the window).
    const QRect map = MapArea(before);
    std::printf("  map %d,%d .. %d,%d\n", map.left(), map.top(), map.right(), map.bottom());
    int64_t changed = 0, cleared = 0;
    for (int y = map.top(); y <= map.bottom(); ++y)
        for (int x = map.left(); x <= map.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                ++changed;
                cleared += (after.pixel(x, y) | 0xFF000000) == 0xFFFFFFFF ? 1 : 0;
            }
    std::printf("  %lld pixels changed, %lld of them to the background\n", static_cast<long long>(changed),
                static_cast<long long>(cleared));
    Check(changed > 0 && cleared >= changed * 95 / 100, "the map is drawn again without the layer");
    Check(EndThroughTheMenu(program) == 0, "it ends through the menu after the layer window");
}

// Between the two screens the map changed along the four sides of the rectangle and nowhere else
// near it: each side is drawn over nine tenths of its length at least, every changed pixel lies
// within two pixels of a side.
bool ShowsTheRectangle(const QImage& before, const QImage& after, const QRect& r) {
    const QRect near = r.adjusted(-8, -8, 8, 8);
    auto onSide = [&](int x, int y) {
        const bool inX = x >= r.left() - 2 && x <= r.right() + 2, inY = y >= r.top() - 2 && y <= r.bottom() + 2;
        return (inX && (std::abs(y - r.top()) <= 2 || std::abs(y - r.bottom()) <= 2)) ||
               (inY && (std::abs(x - r.left()) <= 2 || std::abs(x - r.right()) <= 2));
    };
    int64_t off = 0;
    for (int y = near.top(); y <= near.bottom(); ++y)
        for (int x = near.left(); x <= near.right(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !onSide(x, y))
                ++off;
    // A side is drawn at a position along it when a pixel across it, within two pixels, changed.
    auto covered = [&](QPoint from, QPoint step, QPoint across, int length) {
        int drawn = 0;
        for (int i = 0; i <= length; ++i) {
            const QPoint p = from + step * i;
            for (int d = -2; d <= 2; ++d) {
                const QPoint q = p + across * d;
                if (before.pixel(q) != after.pixel(q)) {
                    ++drawn;
                    break;
                }
            }
        }
        return drawn >= length * 9 / 10;
    };
    const bool sides = covered(r.topLeft(), {1, 0}, {0, 1}, r.width() - 1) &&
                       covered(r.bottomLeft(), {1, 0}, {0, 1}, r.width() - 1) &&
                       covered(r.topLeft(), {0, 1}, {1, 0}, r.height() - 1) &&
                       covered(r.topRight(), {0, 1}, {1, 0}, r.height() - 1);
    std::printf("  rectangle %d,%d .. %d,%d: sides %s, %lld changed pixels off them\n", r.left(), r.top(), r.right(),
                r.bottom(), sides ? "drawn" : "not drawn", static_cast<long long>(off));
    return sides && off == 0;
}

// "tarvo open.KUK" listing a reference line and new notes for edit: the notes under edit, "Spec. line" from the menu "Poznámky", four
// clicks in the map at the corners of a rectangle, "Uzavři" from the map's popup menu. The screen
// then shows the closed line along the rectangle, and the notes written when the program ends through
// its menu hold that one line, its last vertex its first.
void CheckLineCommand(const QString& tarvo, const QProcessEnvironment& env, const QString& folder,
                      const QString& reference) {
    QDir().mkpath(folder);
    const QString notes = folder + "/new.POG";
    const TBuf b = DrawingOf({});
    WriteFile(notes, QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
    // The notes go under edit through a file list: the option "/E" of their line.
    const QString list = folder + "/open.KUK";
    WriteFile(list, (reference + "\r\n" + notes + " /E\r\n").toUtf8());
    QProcess program;
    StartProgram(program, tarvo, env, {list});
    Check(program.waitForStarted(10000), "the program starts with the reference line and the new notes");
    LineBox = QRect();
    Check(WaitForTheLine(program, folder + "/before.png"), "the map shows the reference line");
    const QRect map = LineBox;
    const QString main = WindowTitled(program, "TARVO");
    Xdotool({"windowfocus", "--sync", main});
    Xdotool({"key", "alt"}); // "Poznámky" is the third visible menu while notes are under edit
    QThread::msleep(300);
    Xdotool({"key", "Right", "Right", "Down"});
    QThread::msleep(300);
    Xdotool({"key", "Up", "Return"}); // its last item, "Spec. line"
    WaitForStillScreen(program);
    const QImage before = GrabScreen();
    // The rectangle's corners, clockwise from the top left, in the reference line's box above the line
    // (it runs from the box's bottom left to its top right), so that nothing of it is picked.
    const int x0 = map.left() + map.width() / 10, x1 = map.left() + map.width() * 4 / 10;
    const int y0 = map.top() + map.height() / 10, y1 = map.top() + map.height() * 4 / 10;
    const QPoint corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const QPoint& c : corners) {
        Xdotool({"mousemove", QString::number(c.x()), QString::number(c.y())});
        QThread::msleep(200);
        Xdotool({"click", "1"});
        QThread::msleep(300);
    }
    Xdotool({"mousemove", QString::number((x0 + x1) / 2), QString::number(y1 - 10)});
    QThread::msleep(300);
    Xdotool({"click", "3"});
    QThread::msleep(800);
    // "Uzavři" is the tenth item of the popup: the view's seven, "Zpět", "Uložit", then it.
    for (int i = 0; i < 10; ++i)
        Xdotool({"key", "Down"});
    QThread::msleep(200);
    Xdotool({"key", "Return"});
    // The pointer off the map, so that nothing of it shows there; then the map drawn again.
    Xdotool({"mousemove", "1250", "1000"});
    WaitForStillScreen(program);
    const QImage after = GrabScreen();
    after.save(folder + "/after.png");
    Check(ShowsTheRectangle(before, after, QRect(corners[0], corners[2])), "the map shows the closed line");
    Check(EndThroughTheMenu(program) == 0, "it ends through the menu after the line");
    const std::vector<std::vector<TDPoint>> lines = LinesOf(notes.toStdString());
    Check(lines.size() == 1, "the notes hold one line");
    Check(lines.size() == 1 && lines[0].size() == 5 && lines[0].front() == lines[0].back(),
          "the line has the four corners and ends on its start");
    if (Failures > 0) {
        QFile::remove(QDir::currentPath() + "/tarvo-xvfb-line-failed.png");
        QFile::copy(folder + "/after.png", QDir::currentPath() + "/tarvo-xvfb-line-failed.png");
    }
}

// The two sketches of a test list: 84 and 81 of territory part 6930 in 12-digit numbers; in 15-digit
// ones, whose territory part is 0 for the colours, 86 and 81, so that no colour is index 0, which a
// white map shows as its background.
std::pair<uint16_t, uint16_t> Sketches(const QString& name) {
    return name.endsWith(".XY15") ? std::pair<uint16_t, uint16_t>{86, 81} : std::pair<uint16_t, uint16_t>{84, 81};
}

// Five points along a line, three in the first sketch and two in the second.
void WriteList(const QString& file) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    const bool m15 = file.endsWith(".XY15");
    auto l = CreateSezObj(file.toStdString(), fmCreate, lok, orez, m15 ? 8 : 7, 0, {});
    const auto [first, second] = Sketches(file);
    const uint16_t sketch[] = {first, first, first, second, second};
    for (uint16_t i = 0; i < 5; ++i) {
        TDSezRec_2 b;
        InitBodrs(b);
        if (m15)
            b.CbN.SetC15(MakeCisloBoduM(693000, 0, sketch[i], uint16_t(i + 1)));
        else
            b.CbN.SetC12(MakeCisloBoduM2(-1, 6930, sketch[i], uint16_t(i + 1), 0));
        b.XY = {1000.0 + 20 * i, 2000.0 + 10 * i};
        b.KK.K_O = 3;
        b.BStatS = bsXY;
        l->PutBod(b);
    }
}

// The colour index of a sketch's crosses on a white map: the territory part (of the number in its
// 12-digit form) XOR the sketch, of six colours.
uint8_t SketchColour(const QString& name, uint16_t sketch) {
    TCisloBoduK k = MakeCisloBoduM2(-1, 6930, sketch, 1, 0);
    if (name.endsWith(".XY15")) {
        k = CisloBoduMNaK(MakeCisloBoduM(693000, 0, sketch, 1));
        k.c3.ku %= 10000;
    }
    return uint8_t((k.c3.ku ^ k.c3.na) % 6);
}

// The centres of the groups of touching pixels of a colour within the area.
std::vector<QPointF> Blobs(const QImage& screen, const QRect& area, QRgb colour) {
    std::vector<QPointF> centres;
    std::vector<char> seen(size_t(screen.width()) * size_t(screen.height()), 0);
    auto is = [&](int x, int y) {
        return area.contains(x, y) && (screen.pixel(x, y) | 0xFF000000) == (colour | 0xFF000000);
    };
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!is(x, y) || seen[size_t(y) * size_t(screen.width()) + size_t(x)])
                continue;
            std::vector<QPoint> todo{{x, y}};
            seen[size_t(y) * size_t(screen.width()) + size_t(x)] = 1;
            double sx = 0, sy = 0;
            int n = 0;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                sx += p.x(), sy += p.y(), ++n;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = p.x() + dx, qy = p.y() + dy;
                        if (is(qx, qy) && !seen[size_t(qy) * size_t(screen.width()) + size_t(qx)]) {
                            seen[size_t(qy) * size_t(screen.width()) + size_t(qx)] = 1;
                            todo.push_back({qx, qy});
                        }
                    }
            }
            if (n >= 4) // a cross, not a stray pixel
                centres.push_back({sx / n, sy / n});
        }
    return centres;
}

// The window tree as xwininfo prints it.
QString WindowTree() {
    QProcess p;
    p.start("xwininfo", {"-root", "-tree"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "tarvo body.XYZ2": the list's crosses in the map in their sketch colours along the points' line, and
// its window by its caption; then the same for a 15-digit list.
void CheckCoordinateLists(const QString& tarvo, const QProcessEnvironment& env, const QString& folder,
                          const std::string& channel) {
    QDir().mkpath(folder);
    InitFolders(std::make_unique<TXdgFolderProvider>());
    CreateCompareObj();
    ResetRoundState();
    ResetGseRootSettings();
    InitDrawingPalette();
    for (const QString name : {"body.XYZ2", "body15.XY15"}) {
        const QString file = folder + "/" + name;
        WriteList(file);
        QProcess program;
        StartProgram(program, tarvo, env, {file, QString::fromStdString("-OC:" + channel)});
        Check(program.waitForStarted(10000), "the program starts with the list " + name.toStdString());
        const QString caption = QFileInfo(name).completeBaseName() + " [PRAHA] - 5 bodů";
        QElapsedTimer t;
        t.start();
        QString tree;
        while (!tree.contains(caption) && t.elapsed() < 30000 && program.state() == QProcess::Running) {
            QThread::msleep(250);
            tree = WindowTree();
        }
        // The window system's name is the caption followed by the program's display name.
        Check(tree.contains("\"" + caption + "\"") || tree.contains("\"" + caption + " \u2014 "),
              "xwininfo finds the list window \"" + caption.toStdString() + "\"");
        // The list window out of the way of the map.
        const QString window = WindowTitled(program, caption);
        Xdotool({"windowunmap", "--sync", window});
        WaitForStillScreen(program);
        const QImage screen = GrabScreen();
        const QString kept = QDir::currentPath() + "/tarvo-xvfb-" + QFileInfo(name).completeBaseName() + ".png";
        QFile::remove(kept);
        screen.save(kept);
        const QRect map = MapArea(screen);
        const uint8_t ca = SketchColour(name, Sketches(name).first), cb = SketchColour(name, Sketches(name).second);
        const std::vector<QPointF> a = Blobs(screen, map, MapColour(ca)), b = Blobs(screen, map, MapColour(cb));
        std::printf("  %s: map %d,%d .. %d,%d, %zu crosses of colour %d, %zu of colour %d; kept %s\n",
                    name.toUtf8().constData(), map.left(), map.top(), map.right(), map.bottom(), a.size(), int(ca),
                    b.size(), int(cb), kept.toUtf8().constData());
        if (ca == cb) {
            Check(a.size() == 5, "five crosses in the sketches' one colour");
        } else {
            Check(a.size() == 3 && b.size() == 2, "three crosses of the one sketch's colour, two of the other's");
            // Along one line, the other sketch's two at one end.
            std::vector<std::pair<QPointF, int>> all;
            for (const QPointF& p : a)
                all.push_back({p, 0});
            for (const QPointF& p : b)
                all.push_back({p, 1});
            std::sort(all.begin(), all.end(), [](const auto& p, const auto& q) { return p.first.x() < q.first.x(); });
            bool line = all.size() == 5;
            for (size_t i = 1; line && i + 1 < all.size(); ++i) {
                const QPointF u = all.back().first - all.front().first, v = all[i].first - all.front().first;
                const double off = std::abs(u.x() * v.y() - u.y() * v.x()) / std::hypot(u.x(), u.y());
                line = off < 3;
            }
            const bool ends = line && ((all[0].second == 1 && all[1].second == 1) || (all[3].second == 1 && all[4].second == 1));
            Check(line && ends, "the crosses stand on the points' line with the two of one sketch at its end");
        }
        Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0 after the list " + name.toStdString());
    }
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    const QString& docs = check.docs;
    WriteFile(docs + "/tarvo.ini", "[main]\r\nTbAutoSave.Checked=1\r\n");
    // One long diagonal line on the white map.
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const QString drawing = home + "/line.QYD2";
    WriteFile(drawing, QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));

    // The tests' runs share this environment.
    const QProcessEnvironment env = ProgramEnvironment(home);
    const std::string channel = "xvfb" + std::to_string(QCoreApplication::applicationPid());

    std::vector<QRect> boxes;
    auto run = [&](const QStringList& args, const char* what) {
        QProcess program;
        StartProgram(program, tarvo, env, args);
        Check(program.waitForStarted(10000), std::string("the program starts ") + what);
        LineBox = QRect();
        Check(WaitForTheLine(program, home + "/screen.png"), std::string("the map shows the line ") + what);
        boxes.push_back(LineBox);
        if (Failures > 0) {
            // The screen of the failure stays beside the test for a look.
            const QString kept = QDir::currentPath() + "/tarvo-xvfb-failed.png";
            QFile::remove(kept);
            QFile::copy(home + "/screen.png", kept);
        }
        Check(EndThroughTheChannel(program, channel) == 0, std::string("it ends with exit code 0 ") + what);
    };
    run({drawing, QString::fromStdString("-OC:" + channel)}, "with the drawing");

    QFile rst(docs + "/tarvo.RST");
    const bool read = rst.open(QIODevice::ReadOnly);
    const QByteArray text = read ? rst.readAll() : QByteArray();
    Check(text.contains(("Data_0=" + drawing).toUtf8()), "the workspace beside the settings lists the drawing");

    run({"-r", QString::fromStdString("-OC:" + channel)}, "again with -r");
    // The same picture: the line in the same place on the screen, to a pixel or two.
    const auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    Check(boxes.size() == 2 && !boxes[0].isNull() && close(boxes[0].left(), boxes[1].left()) &&
              close(boxes[0].top(), boxes[1].top()) && close(boxes[0].right(), boxes[1].right()) &&
              close(boxes[0].bottom(), boxes[1].bottom()),
          "the restored map shows the line where it was");
    for (const QRect& b : boxes)
        std::printf("  line box %d,%d .. %d,%d\n", b.left(), b.top(), b.right(), b.bottom());

    // Ends through the menu with three kinds of drawing open and painted.
    const int ends = argc > 2 ? std::atoi(argv[2]) : 3;
    const QStringList drawings{drawing, TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/Leica_Disto_S910.dxf",
                               TARVO_TESTDATA "/gdal-dgn/smalltest.dgn"};
    int clean = 0;
    for (int i = 0; i < ends; ++i) {
        QProcess program;
        StartProgram(program, tarvo, env, drawings);
        if (!program.waitForStarted(10000) || WaitForStillScreen(program).isNull()) {
            Check(false, "the program shows its drawings, end " + std::to_string(i + 1));
            program.kill();
            program.waitForFinished();
            continue;
        }
        const int rc = EndThroughTheMenu(program);
        Check(rc == 0, "the end through the menu gives exit code 0, end " + std::to_string(i + 1));
        clean += rc == 0 ? 1 : 0;
    }
    std::printf("  %d of %d ends through the menu clean\n", clean, ends);

    CheckLineCommand(tarvo, env, home + "/line", drawing);
    CheckVfkImport(tarvo, env, home + "/vfk", channel);
    CheckDxfLayersAndProtocol(tarvo, env, home + "/layers");
    qputenv("TMPDIR", (home + "/tmp").toLocal8Bit());
    CheckCoordinateLists(tarvo, env, home + "/lists", channel);
    return Outcome();
}
