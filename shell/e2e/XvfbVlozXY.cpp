// The coordinate entry checked end to end on a real X display (run under xvfb-run): notes holding one
// known diagonal line open through a file list; the view command "Souřadnice středu okna" of the view
// toolbar above the map shows the dialog "Vložte souřadnice - JTSK", the point
// 745321.20, 1045123.10 is typed and OK pressed: the map is centred on the point, which carries the
// point mark, and the line has left the view.
//
// Usage: tarvo_xvfb_vlozxy <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

bool White(const QImage& s, int x, int y) {
    return qGray(s.pixel(x, y)) > 245;
}

// The map's client area: the white (and the line) around the line's centre.
QRect MapArea(const QImage& s, const QRect& line) {
    auto free = [&](int x, int y) { return White(s, x, y) || (s.pixel(x, y) | 0xFF000000) == LineColour; };
    const QPoint c = line.center();
    int l = c.x(), r = c.x(), t = c.y(), b = c.y();
    while (l > 0 && free(l - 1, c.y()))
        --l;
    while (r < s.width() - 1 && free(r + 1, c.y()))
        ++r;
    while (t > 0 && free(c.x(), t - 1))
        --t;
    while (b < s.height() - 1 && free(c.x(), b + 1))
        ++b;
    return QRect(QPoint(l, t), QPoint(r, b));
}

// The centre of the non-white pixels within the radius of the point; null when there are none.
QPointF InkCentre(const QImage& s, const QPoint& at, int radius, int& count) {
    double x = 0, y = 0;
    count = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (!White(s, at.x() + dx, at.y() + dy)) {
                x += at.x() + dx;
                y += at.y() + dy;
                ++count;
            }
    return count ? QPointF(x / count, y / count) : QPointF();
}

// The centre of the widest dark label in the band right above the map: "Souřadnice středu okna" of the
// view toolbar; null when the band shows none.
QPoint CentreButton(const QImage& s, const QRect& map) {
    const int top = std::max(0, map.top() - 24), bottom = map.top() - 4;
    int bestFrom = -1, bestTo = -1, from = -1, last = -100;
    auto close = [&] {
        if (from >= 0 && last - from > bestTo - bestFrom)
            bestFrom = from, bestTo = last;
    };
    for (int x = map.left(); x <= map.right(); ++x) {
        bool ink = false;
        for (int y = top; y <= bottom && !ink; ++y)
            ink = qGray(s.pixel(x, y)) < 100;
        if (!ink)
            continue;
        if (x - last > 10) { // a gap wider than a word's space: the next label
            close();
            from = x;
        }
        last = x;
    }
    close();
    return bestFrom < 0 ? QPoint() : QPoint((bestFrom + bestTo) / 2, (top + bottom) / 2);
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    const std::string channel = "xvfbvlozxy" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-vlozxy-";
    QProcess program;
    const QRect box = StartOnTheKnownLine(program, tarvo, home, channel, kept + "start.png");
    if (box.isNull())
        return 1;
    const QImage start = GrabScreen();
    const QRect map = MapArea(start, box);
    std::printf("  map area %d,%d %dx%d\n", map.x(), map.y(), map.width(), map.height());
    const QString pid = QString::number(program.processId());
    FocusMainWindow(program);
    const QPoint button = CentreButton(start, map);
    Check(!button.isNull(), "the view toolbar shows above the map");
    std::printf("  its button \"Souřadnice středu okna\" at %d,%d\n", button.x(), button.y());
    Xdotool({"mousemove", QString::number(button.x()), QString::number(button.y()), "click", "1"});
    Check(!WaitForWindowNamed(pid, QString::fromUtf8("Vložte souřadnice"), 5000).isEmpty(),
          "\"Souřadnice středu okna\" of the view toolbar shows the dialog");
    const QString dialog = WaitForWindowNamed(pid, QString::fromUtf8("Vložte souřadnice"));
    Check(WindowName(dialog).startsWith(QString::fromUtf8("Vložte souřadnice - JTSK")),
          "its caption names the displayed system: " + WindowName(dialog).toStdString());
    // Off the map, so that the grab sees the map alone.
    Xdotool({"windowmove", "--sync", dialog, "0", "800"});
    Xdotool({"windowfocus", "--sync", dialog});
    Settle(300);
    Xdotool({"type", "745321.20"});
    Xdotool({"key", "Return"});
    Xdotool({"type", "1045123.10"});
    Xdotool({"key", "Return", "Return"});
    Settle(1500);
    Check(WaitForWindowGone(pid, dialog), "OK closes the dialog");
    const QImage after = GrabScreen();
    after.save(kept + "centred.png");
    Check(LineInkBox(after).isNull(), "the view has left the known line");
    int count = 0;
    const QPoint centre = map.center();
    const QPointF ink = InkCentre(after, centre, 12, count);
    std::printf("  map centre %d,%d, mark %.1f,%.1f of %d pixels\n", centre.x(), centre.y(), ink.x(), ink.y(),
                count);
    Check(count >= 4, "the point mark is drawn at the map's centre");
    Check(count > 0 && std::abs(ink.x() - centre.x()) <= 1.5 && std::abs(ink.y() - centre.y()) <= 1.5,
          "the mark is centred on the map within one pixel");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
    return Outcome(kept);
}
