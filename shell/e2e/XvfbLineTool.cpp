// The line tool checked end to end on a real X display (run under xvfb-run): notes holding one known
// diagonal line go under edit through a file list; "Vlož linii" is clicked on the "Kreslení" toolbar,
// the tool window appears, three clicks in the map and F2 store a line and the screen shows it. The
// program is ended through its channel and started again on the same list: the screen shows both
// lines, and the notes read with the store hold the new line, its three vertices within two pixels'
// worth of the clicked points (mapped through the known line's end points and their pixels).
//
// Usage: tarvo_xvfb_linetool <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The map's background.
constexpr QRgb Background = 0xFFFFFFFF;

// The map at the known line, which runs from the world origin at its box's top right to (span, span) at its
// bottom left.
TScreenMap KnownLineMap(const QRect& box, const TDPoint& origin, double span) {
    return TScreenMap::Program(origin, box.topRight(), (box.width() + box.height() - 2) / (2 * span));
}

// Every step along the segment has a pixel other than the background within two pixels across.
bool Drawn(const QImage& screen, QPoint a, QPoint b) {
    const int n = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    int drawn = 0, tried = 0;
    for (int i = 3; i <= n - 3; ++i) {
        const QPoint p(a.x() + (b.x() - a.x()) * i / n, a.y() + (b.y() - a.y()) * i / n);
        ++tried;
        bool found = false;
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx)
                found = (screen.pixel(p + QPoint(dx, dy)) | 0xFF000000) != Background;
        drawn += found ? 1 : 0;
    }
    return tried > 0 && drawn >= tried * 95 / 100;
}

// Enabled button n (from 0) of the drawing toolbar, left of the map: the centre of band n of dark text
// there, from the top of the view toolbar above the map down; null when there is none.
QPoint ToolbarButton(const QImage& screen, const QRect& line, int n) {
    auto white = [&](int x, int y) { return qGray(screen.pixel(x, y)) > 245; };
    const QPoint c = line.center();
    int mapLeft = c.x(), mapTop = line.top();
    while (mapLeft > 0 && white(mapLeft - 1, c.y()))
        --mapLeft;
    while (mapTop > 0 && white(c.x(), mapTop - 1))
        --mapTop;
    int band = -1, first = -1, last = -1;
    bool inBand = false;
    for (int y = std::max(0, mapTop - 30); y < screen.height(); ++y) {
        bool dark = false;
        for (int x = 0; x < mapLeft - 4 && !dark; ++x)
            dark = qGray(screen.pixel(x, y)) < 80;
        if (dark && !inBand && ++band == n)
            first = y;
        if (dark && band == n)
            last = y;
        if (!dark && inBand && band == n)
            break;
        inBand = dark;
    }
    if (first < 0)
        return {};
    return {mapLeft / 2, (first + last) / 2};
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    const int32_t span = 100000;
    const QString notes = WriteKnownLineNotes(home, span);
    // The notes go under edit through a file list: the option "/E" of their line.
    const QString list = home + "/open.KUK";
    WriteFile(list, (notes + " /E\r\n").toUtf8());
    const std::vector<std::vector<TDPoint>> known = LinesOf(notes.toStdString());
    Check(known.size() == 1 && known[0].size() == 2, "the notes hold the known line");
    if (known.size() != 1 || known[0].size() != 2)
        return 1;

    const QProcessEnvironment env = ProgramEnvironment(home);
    const std::string channel = "xvfbline" + std::to_string(QCoreApplication::applicationPid());
    const QStringList args{list, QString::fromStdString("-OC:" + channel)};
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-linetool-";

    QProcess program;
    StartProgram(program, tarvo, env, args);
    Check(program.waitForStarted(10000), "the program starts with the notes");
    const QRect box = WaitForTheLineBox(program, home + "/start.png");
    Check(!box.isNull(), "the map shows the known line");
    const TDPoint a = known[0][0], b = known[0][1];
    std::printf("  known line %.3f, %.3f .. %.3f, %.3f\n", a.X, a.Y, b.X, b.Y);
    const TDPoint origin{std::min(a.X, b.X), std::min(a.Y, b.Y)};
    const double extent = std::abs(b.X - a.X);
    const TScreenMap map = KnownLineMap(box, origin, extent);
    const QString pid = QString::number(program.processId());
    const QStringList before = VisibleWindows(pid);
    const QString mainWindow = MainWindowOf(pid);
    Xdotool({"windowfocus", "--sync", mainWindow});
    const QImage start = GrabScreen();
    // "Kresli dle elementu" comes first on the toolbar, "Vlož linii" second.
    const QPoint button = ToolbarButton(start, box, 1);
    Check(!button.isNull(), "the drawing toolbar shows an enabled button");
    Xdotool({"mousemove", QString::number(button.x()), QString::number(button.y()), "click", "1"});
    QString tool;
    for (QElapsedTimer t; tool.isEmpty() && (t.isValid() || (t.start(), true)) && t.elapsed() < 10000;) {
        Settle(200);
        for (const QString& w : VisibleWindows(pid))
            if (!before.contains(w))
                tool = w;
    }
    Check(!tool.isEmpty(),
          "a click on \"Vlož linii\" shows the tool window \"" + WindowName(tool).toStdString() + "\"");
    // The tool below the main window, off the map.
    Xdotool({"windowmove", "--sync", tool, "0", "760"});
    Settle();
    // The new line's vertices in the known line's box above the line, which runs from the box's bottom
    // left to its top right, so that nothing of it is picked.
    const QPoint clicks[] = {{box.left() + box.width() / 10, box.top() + box.height() / 10},
                             {box.left() + box.width() * 4 / 10, box.top() + box.height() / 10},
                             {box.left() + box.width() * 4 / 10, box.top() + box.height() * 4 / 10}};
    for (const QPoint& c : clicks) {
        Xdotool({"mousemove", QString::number(c.x()), QString::number(c.y())});
        Settle(250);
        Xdotool({"click", "1"});
        Settle(300);
    }
    Xdotool({"key", "F2"});
    Settle();
    Xdotool({"mousemove", "1250", "1000"});
    WaitForTheLineBox(program, home + "/after.png");
    const QImage after = GrabScreen();
    after.save(kept + "after.png");
    Check(Drawn(after, clicks[0], clicks[1]) && Drawn(after, clicks[1], clicks[2]),
          "the screen shows the new line");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");

    QProcess again;
    StartProgram(again, tarvo, env, args);
    Check(again.waitForStarted(10000), "the program starts again with the notes");
    const QRect box2 = WaitForTheLineBox(again, home + "/again.png");
    const QImage shown = GrabScreen();
    shown.save(kept + "again.png");
    const TScreenMap map2 = KnownLineMap(box2, origin, extent);
    const TDPoint w[] = {map.World(clicks[0]), map.World(clicks[1]), map.World(clicks[2])};
    Check(!box2.isNull() && Drawn(shown, map2(w[0]).toPoint(), map2(w[1]).toPoint()) &&
              Drawn(shown, map2(w[1]).toPoint(), map2(w[2]).toPoint()) &&
              Drawn(shown, box2.bottomLeft(), box2.topRight()),
          "started again, the screen shows both lines");
    Check(EndThroughTheChannel(again, channel) == 0, "the second run ends through its channel");

    const std::vector<std::vector<TDPoint>> lines = LinesOf(notes.toStdString());
    Check(lines.size() == 2, "the notes hold two lines");
    const double tolerance = 2 / -map.Sx;
    bool found = false;
    for (const std::vector<TDPoint>& l : lines) {
        if (l.size() != 3)
            continue;
        bool near = true;
        for (size_t i = 0; i < 3; ++i) {
            std::printf("  vertex %zu: %.3f, %.3f clicked %.3f, %.3f\n", i, l[i].X, l[i].Y, w[i].X, w[i].Y);
            near = near && std::hypot(l[i].X - w[i].X, l[i].Y - w[i].Y) <= tolerance;
        }
        found = found || near;
    }
    Check(found, "the new line's three vertices lie within two pixels of the clicks");
    return Outcome(kept);
}
