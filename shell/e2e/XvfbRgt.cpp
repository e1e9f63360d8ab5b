// A drawing register in the running program on a real X display (run under xvfb-run): the register names
// one overview sheet (a line across one diagonal of a square) for scale numbers below 1,000,000 and two
// detail sheets (the halves of the other diagonal) below 2,000, all own drawings.
// Opened from the command line, the map fits the register at a small scale and shows the overview sheet;
// zoomed in with the wheel at the crossing of the diagonals, it shows the detail sheets instead.
//
// Usage: tarvo_xvfb_rgt <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"
#include "store/tests/QydBuilder.h"

#include <QDir>
#include <QProcess>
#include <QRect>

#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Span = 100000; // stored units of the square's side

void WriteLine(const QString& file, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const TBuf b = OneLineDrawing(x1, y1, x2, y2);
    WriteFile(file, QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())));
}

QString WriteRegister(const QString& folder) {
    QDir().mkpath(folder + "/prehled");
    WriteLine(folder + "/prehled/PREHLED.QYD", 0, 0, Span, Span);
    WriteLine(folder + "/d1.qyd", 0, Span, Span / 2, Span / 2);
    WriteLine(folder + "/d2.qyd", Span / 2, Span / 2, Span, 0);
    const QString reg = folder + "/MAPA.RGT";
    WriteFile(reg, "[INIT]\r\nVYKLVL=2\r\n"
                   "[VYKRESY_0]\r\nNAME=Detail\r\nMAXMER=2000\r\nCOUNT=2\r\nVYK_0=D1.QYD\r\nVYK_1=d2.qyd\r\n"
                   "[VYKRESY_1]\r\nNAME=Prehled\r\nVYK_DIR=prehled\r\nMAXMER=1000000\r\nCOUNT=1\r\nVYK_0="
                   "prehled.qyd\r\n");
    return reg;
}

// The direction of the line's pixels on the screen: +1 when they fall to the right, -1 when they rise, 0
// for no clear line.
int Slope(const QImage& screen) {
    double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) | 0xFF000000) == LineColour) {
                n += 1, sx += x, sy += y, sxy += double(x) * y, sxx += double(x) * x;
            }
    if (n < 100)
        return 0;
    const double cov = sxy / n - (sx / n) * (sy / n), var = sxx / n - (sx / n) * (sx / n);
    const double slope = var > 0 ? cov / var : 0;
    return slope > 0.5 ? 1 : (slope < -0.5 ? -1 : 0);
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString reg = WriteRegister(check.docs);
    const std::string channel = "xvfbrgt" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-rgt-";
    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(check.home),
                 {reg, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the register");
    const QRect box = WaitForTheLineBox(program, kept + "overview.png");
    Check(!box.isNull(), "the map shows the overview sheet at the fitted scale");
    const int overview = Slope(GrabScreen());
    Check(overview != 0, "the overview sheet is one diagonal line");
    std::printf("  overview box %d,%d %dx%d, slope %d\n", box.left(), box.top(), box.width(), box.height(),
                overview);
    if (!box.isNull() && overview != 0) {
        FocusMainWindow(program);
        const QPoint centre = box.center();
        int detail = overview;
        QImage screen;
        // A wheel step at a time, until its redraw stands still or shows them; the detail sheets open after
        // the redraw that meets them and draw in the next.
        for (int step = 0; step < 8 && detail != -overview; ++step) {
            const QImage before = GrabScreen();
            QImage previous;
            Xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "5"});
            WaitForScreen(
                program,
                [&](const QImage& now) {
                    const bool redrawn = now != before && now == previous;
                    previous = screen = now;
                    return (detail = Slope(now)) == -overview || redrawn;
                },
                8000);
        }
        screen.save(kept + "detail.png");
        Check(detail == -overview, "zoomed in, the map shows the detail sheets across the other diagonal");
        const QRect d = LineInkBox(screen);
        std::printf("  detail box %d,%d %dx%d, slope %d\n", d.left(), d.top(), d.width(), d.height(), detail);
    }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
    return Outcome(kept);
}
