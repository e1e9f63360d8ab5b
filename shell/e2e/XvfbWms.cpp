// A WMS layer in the running program on a real X display (run under xvfb-run): a user definition
// (".wmsi") naming a map server on 127.0.0.1 (Debian's cgi-mapserver over a 4 x 4 cell image in
// EPSG:5514) is given on the command line; the map shows the server's image, its red cell and its blue
// cell one column apart and three rows apart, as the image has them.
//
// Usage: tarvo_xvfb_wms <path of the tarvo program>
#include "raster/tests/WmsHarness.h"
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int Cells = 4;
constexpr QRgb Red = 0xFFC83C28, Blue = 0xFF283CC8, Light = 0xFFE6E6E6;

QRgb CellColour(int c, int r) {
    return c == 1 && r == 0 ? Red : c == 2 && r == 3 ? Blue : Light;
}

// The red cell above and left of the blue one by one cell across and three down, both of one size.
bool CellsInPlace(const QRect& red, const QRect& blue) {
    if (red.isNull() || blue.isNull())
        return false;
    const double w = red.width(), h = red.height();
    const double dx = blue.center().x() - red.center().x(), dy = blue.center().y() - red.center().y();
    return std::abs(blue.width() - w) <= 2 && std::abs(blue.height() - h) <= 2 && std::abs(dx - w) <= 0.1 * w + 2 &&
           std::abs(dy - 3 * h) <= 0.1 * h + 2;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    if (!TWmsHarness::MapServerInstalled()) {
        std::printf("no cgi-mapserver: skipped\n");
        return 0;
    }
    const QString& home = check.home;
    // The image's cells of 25 km over EPSG:5514 x -700000 .. -600000, y -1100000 .. -1000000.
    QImage image(Cells, Cells, QImage::Format_RGB32);
    for (int r = 0; r < Cells; ++r)
        for (int c = 0; c < Cells; ++c)
            image.setPixel(c, r, CellColour(c, r));
    const QString png = home + "/cells.png";
    Check(image.save(png, "PNG"), "the image is written");
    WriteFile(home + "/cells.pgw", "25000\n0\n0\n-25000\n-687500\n-1012500\n");
    TWmsHarness server;
    server.StartMapServer(home.toStdString(), png.toStdString());
    const QString wmsi = home + "/cells.wmsi";
    WriteFile(wmsi, QString("[SERVER]\r\nURL=%1/wms|cells\r\n[LAYERS]\r\nMAXPIX=4096\r\nMAXPIY=4096\r\nCOUNT=1\r\n"
                            "LVL_0=grid\r\n")
                        .arg(QString::fromStdString(server.Url()))
                        .toUtf8());

    const std::string channel = "xvfbwms" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(home), {wmsi, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the user definition");
    QElapsedTimer t;
    t.start();
    QImage screen;
    QRect red, blue;
    while (t.elapsed() < 60000 && program.state() == QProcess::Running) {
        QCoreApplication::processEvents();
        QThread::msleep(400);
        screen = GrabScreen();
        red = InkBox(screen, Red);
        blue = InkBox(screen, Blue);
        if (CellsInPlace(red, blue))
            break;
    }
    const bool shown = CellsInPlace(red, blue);
    if (!shown)
        std::printf("  red %d,%d %dx%d, blue %d,%d %dx%d, %zu requests\n", red.left(), red.top(), red.width(),
                    red.height(), blue.left(), blue.top(), blue.width(), blue.height(), server.Requests().size());
    Check(shown, "the map shows the server's image with its red and blue cells in their places");
    size_t maps = 0;
    for (const std::string& q : server.Requests())
        maps += q.find("REQUEST=GetMap") != std::string::npos;
    Check(maps >= 1, "the program asked the server for the map image");
    if (Failures > 0 && !screen.isNull()) {
        const QString kept = QDir::currentPath() + "/tarvo-xvfb-wms-shot.png";
        QFile::remove(kept);
        screen.save(kept);
    }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    return Outcome();
}
