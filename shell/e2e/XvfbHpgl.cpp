// A plot file in the running program on a real X display (run under xvfb-run): the sample BF_ISO.plt is
// named on the command line and "Zobraz Vše" (F6) fits the map window to it. The screen shows the plot in
// pure red (pen 3) and black (pen 1), the red drawing at the place and aspect the plot gives it, the
// plot's frame filling the middle of the map window, and no ink in the map window outside the frame.
//
// Usage: tarvo_xvfb_hpgl <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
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

constexpr QRgb Red = 0xFFFF0000, Black = 0xFF000000, White = 0xFFFFFFFF;
// The plot's extent and the box of its red drawing, in plotter units.
constexpr double ExtentW = 33633, ExtentH = 23754;
constexpr double RedX1 = 3585, RedY1 = 1893, RedX2 = 29965, RedY2 = 20416;

QRgb At(const QImage& s, int x, int y) {
    return s.pixel(x, y) | 0xFF000000;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    const QString plot = QString::fromUtf8(TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/BF_ISO.plt");
    if (!QFile::exists(plot)) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    const std::string channel = "xvfbhpgl" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-hpgl-";
    QProcess program;
    StartProgram(program, tarvo, ProgramEnvironment(home), {plot, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the plot");
    QRect red;
    WaitForSteadyInk(program, Red, red);
    Check(!red.isNull(), "the map shows the plot's red drawing");
    FocusMainWindow(program);
    Xdotool({"key", "F6"});
    Settle(1500);
    const QImage screen = WaitForSteadyInk(program, Red, red);
    screen.save(kept + "shot.png");
    Check(!red.isNull(), "after \"Zobraz Vše\" the plot's red drawing shows");
    if (!red.isNull()) {
        // The frame of the plot on the screen, from the red drawing's place in the plot.
        const double s = (red.width() - 1) / (RedX2 - RedX1);
        const double t = (red.height() - 1) / (RedY2 - RedY1);
        std::printf("  red box %d,%d %dx%d, %.5f and %.5f pixels a unit\n", red.left(), red.top(), red.width(),
                    red.height(), s, t);
        Check(std::fabs(s / t - 1) < 0.03, "the plot keeps its aspect ratio");
        const QRect frame(QPoint(int(std::lround(red.left() - RedX1 * s)), int(std::lround(red.top() - (ExtentH - RedY2) * s))),
                          QPoint(int(std::lround(red.left() + (ExtentW - RedX1) * s)),
                                 int(std::lround(red.top() + RedY2 * s))));
        int black = 0;
        for (int x = frame.left() + 2; x < frame.right() - 2; ++x)
            for (int y : {frame.top(), frame.bottom()})
                for (int d = -2; d <= 2; ++d)
                    black += At(screen, x, y + d) == Black;
        std::printf("  frame %d,%d %dx%d, %d black pixels on its long sides\n", frame.left(), frame.top(),
                    frame.width(), frame.height(), black);
        Check(black > frame.width(), "pen 1 draws the plot's frame in black");
        // The map window: the white reaching out of the frame's middle on every side.
        const QPoint c = frame.center();
        int left = frame.left() - 3, right = frame.right() + 3, top = frame.top() - 3, bottom = frame.bottom() + 3;
        while (left > 0 && At(screen, left - 1, c.y()) == White)
            --left;
        while (right < screen.width() - 1 && At(screen, right + 1, c.y()) == White)
            ++right;
        while (top > 0 && At(screen, c.x(), top - 1) == White)
            --top;
        while (bottom < screen.height() - 1 && At(screen, c.x(), bottom + 1) == White)
            ++bottom;
        const QRect map(QPoint(left, top), QPoint(right, bottom));
        std::printf("  map window %d,%d %dx%d\n", map.left(), map.top(), map.width(), map.height());
        // The fit rounds the scale to a round number, which leaves a margin.
        const QPoint d = frame.center() - map.center();
        Check(std::abs(d.x()) <= 3 && std::abs(d.y()) <= 3 &&
                  (frame.width() >= 0.6 * map.width() || frame.height() >= 0.6 * map.height()),
              "the plot fills the middle of the map window");
        int outside = 0;
        const QRect grown = frame.adjusted(-3, -3, 3, 3);
        for (int y = map.top(); y <= map.bottom(); ++y)
            for (int x = map.left(); x <= map.right(); ++x)
                outside += !grown.contains(x, y) && At(screen, x, y) != White;
        Check(outside == 0, "no ink in the map window outside the plot's frame (" + std::to_string(outside) + ")");
    }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
    return Outcome(kept);
}
