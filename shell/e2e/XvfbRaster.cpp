// Rasters in the running program on a real X display (run under xvfb-run): a PNG image with its world
// file and a drawing of one diagonal line over it are named on the command line; the screen shows the
// line over the image's cells, in their colours at two known cells. Then a SID image of one colour is
// attached through the open dialog ("Výkres", "Připojit referenční", the filter "Rastr (TBM,SID)") and
// combines with the image by AND on the white map. Between the two, the image's information window opens
// from the map window's "Pohled" menu "Rastry" and closes with Escape.
//
// Usage: tarvo_xvfb_raster <path of the tarvo program>
#include "lumora/tests/TestContainer.h"
#include "shell/e2e/XvfbSupport.h"
#include "store/tests/QydBuilder.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The image: 4 x 4 cells over the line's box, two of them coloured and off both diagonals.
constexpr int Cells = 4;
constexpr QRgb Red = 0xFFC83C28, Blue = 0xFF283CC8, Light = 0xFFE6E6E6;
// The SID image's one colour, and what AND makes of the cells with it.
constexpr QRgb Cyan = 0xFF00FFFF;

QRgb CellColour(int c, int r) {
    return c == 1 && r == 0 ? Red : c == 2 && r == 3 ? Blue : Light;
}

// World file lines of a north-up raster of Cells x Cells pixels over the box, one line each of A12, A11,
// A22, A21, -A20, -A10: rows go down along X, columns to the right against Y. The SID world file of a
// square image has the same six lines.
QByteArray WorldFile(double xmin, double ymax, double cell) {
    return QString::asprintf("%.6f\n0\n0\n%.6f\n%.6f\n%.6f\n", cell, -cell, -ymax, -xmin).toUtf8();
}

QRgb CellOnScreen(const QImage& screen, const QRect& box, int c, int r) {
    return screen.pixel(box.left() + int((c + 0.5) * box.width() / Cells),
                        box.top() + int((r + 0.5) * box.height() / Cells)) |
           0xFF000000;
}

// Grabs the screen until the line shows and the two cells have the colours (WaitForScreen), or the time
// is up.
bool WaitForCells(QProcess& program, QRgb red, QRgb blue, const QString& shot, const char* what) {
    QImage screen;
    QRect box;
    const bool ok = !WaitForScreen(
                         program,
                         [&](const QImage& now) {
                             screen = now;
                             box = LineInkBox(now);
                             return !box.isNull() && CellOnScreen(now, box, 1, 0) == red &&
                                    CellOnScreen(now, box, 2, 3) == blue;
                         },
                         30000)
                         .isNull();
    if (!screen.isNull())
        screen.save(shot);
    if (!ok && !box.isNull())
        std::printf("  %s: line box %d,%d %dx%d, cells %08X and %08X\n", what, box.left(), box.top(), box.width(),
                    box.height(), CellOnScreen(screen, box, 1, 0), CellOnScreen(screen, box, 2, 3));
    return ok;
}

// The visible windows of the process once there are more than before.
QStringList WaitForMoreWindows(QProcess& program, const QStringList& before) {
    QElapsedTimer t;
    t.start();
    QStringList now = before;
    while (now.size() <= before.size() && t.elapsed() < 10000 && program.state() == QProcess::Running) {
        QThread::msleep(200);
        now = VisibleWindows(QString::number(program.processId()));
    }
    return now;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    const TBuf b = OneLineDrawing(0, 0, 100000, 100000);
    const QString drawing = home + "/line.QYD2";
    WriteFile(drawing, QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
    // The line's box in world coordinates, as the program reads the drawing.
    const std::vector<std::vector<TDPoint>> lines = LinesOf(drawing.toStdString());
    if (lines.empty() || lines[0].size() < 2) {
        Check(false, "the drawing's line reads back");
        return 1;
    }
    const TDPoint p = lines[0].front(), q = lines[0].back();
    const double xmin = std::min(p.X, q.X), ymax = std::max(p.Y, q.Y), cell = std::abs(q.X - p.X) / Cells;

    QImage image(Cells, Cells, QImage::Format_RGB32);
    for (int r = 0; r < Cells; ++r)
        for (int c = 0; c < Cells; ++c)
            image.setPixel(c, r, CellColour(c, r));
    const QString png = home + "/cells.png";
    Check(image.save(png, "PNG"), "the image is written");
    WriteFile(home + "/cells.pgw", WorldFile(xmin, ymax, cell));

    lumora::test::TestContainer sid;
    sid.Code = 2; // colour, stored red, green, blue
    lumora::test::ContainerLevel level{Cells, Cells, {}};
    for (int i = 0; i < Cells * Cells; ++i)
        level.Pixels.insert(level.Pixels.end(), {uint8_t(qRed(Cyan)), uint8_t(qGreen(Cyan)), uint8_t(qBlue(Cyan))});
    sid.Levels = {level};
    const QString sidFile = home + "/cyan.sid";
    const std::string bytes = sid.Bytes();
    WriteFile(sidFile, QByteArray(bytes.data(), qsizetype(bytes.size())));
    WriteFile(home + "/cyan.sdw", WorldFile(xmin, ymax, cell));

    const QProcessEnvironment env = ProgramEnvironment(home);
    const std::string channel = "xvfbras" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartProgram(program, tarvo, env, {drawing, png, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the drawing and the image");
    Check(WaitForCells(program, Red, Blue, home + "/image.png", "the image"),
          "the map shows the line over the image's cells in their colours");

    // The image's information window through the map window's "Pohled" menu "Rastry", then Escape.
    {
        const QString id = QString::number(program.processId());
        FocusMainWindow(program);
        ClickText("Pohled", QRect(0, 0, 1000, 60));
        Settle(400);
        ClickText("Rastry", QRect(0, 0, 1000, 800));
        Settle(400);
        ClickText("cells.png", QRect(0, 0, 1400, 1000));
        const QString info = WaitForWindowNamed(id, png, 10000);
        Check(!info.isEmpty(),
              "\"Rastry\" opens the image's information window captioned with its file name");
        GrabScreen().save(home + "/info.png");
        Xdotool({"key", "Escape"});
        Check(WaitForCells(program, Red, Blue, home + "/afterinfo.png", "after the window"),
              "Escape closes the window and the map is as before");
    }

    // The SID image through the open dialog: the filter by its first letter, then the file's name.
    const QString pid = QString::number(program.processId());
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Check(shown.size() == 1 && Xdotool({"windowfocus", "--sync", shown.value(0)}), "the main window takes the focus");
    Xdotool({"mousemove", "--window", shown.value(0), "25", "12", "click", "1"});
    const QStringList menu = WaitForMoreWindows(program, shown);
    Xdotool({"key", "p"});
    QThread::msleep(300);
    const QStringList dialog = WaitForMoreWindows(program, shown);
    Check(HasNewWindow(dialog, shown), "the open dialog shows");
    QThread::msleep(500);
    Xdotool({"key", "Tab", "r", "shift+Tab"});
    QThread::msleep(300);
    GrabScreen().save(home + "/dialog.png");
    Xdotool({"type", "--delay", "10", sidFile});
    QThread::msleep(200);
    Xdotool({"key", "Return"});
    Check(WaitForCells(program, qRgb(0, 0x3C, 0x28), qRgb(0, 0x3C, 0xC8), home + "/and.png", "the AND"),
          "the SID image combines with the image by AND");
    if (Failures > 0)
        for (const char* shot : {"image.png", "info.png", "afterinfo.png", "dialog.png", "and.png"}) {
            const QString kept = QDir::currentPath() + "/tarvo-xvfb-raster-" + shot;
            QFile::remove(kept);
            QFile::copy(home + "/" + shot, kept);
        }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    return Outcome();
}
