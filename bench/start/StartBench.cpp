// The program's start to a drawn window beside its floor, on a generated drawing of 1,000,000 lines
// (bench/CellDrawing.h), run on an X display (bench/start.sh runs it under xvfb-run). Each round first
// opens the drawing in this process and redraws all of it once into an image of the map's size (the
// floor), then starts the program with the drawing and grabs the screen until it stops changing: the
// start takes until the first grab that shows the final picture. The rounds alternate the two, and the
// medians of their wall times are printed with their ratio.
//
// Usage: tarvo_start_bench <path of the tarvo program> [rounds, 5 by default] [elements, 1000000]
//            [ms the screen stays unchanged when the program has settled, 3000]
//        tarvo_start_bench --write <drawing file> [elements]: only writes the drawing, to look at by hand
#include "bench/CellDrawing.h"
#include "bench/DrawingImage.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DSysUtil_Palette.h"
#include "platform/Bitmap.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"
#include "workdrawing/tests/RenderFixture.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The map's image: the main window maximised on the 1280 x 1024 screen leaves about this much.
constexpr int32_t Width = 1200, Height = 860;

// The drawing opened and drawn whole into an image.
class TFloor : public bench::TDrawingImage {
public:
    explicit TFloor(const std::string& drawing) : TDrawingImage(drawing, Width, Height) {
        if (!G)
            return;
        const TDRect r = G->GetExtents();
        const double k = std::min(Width / (r.X2 - r.X1), Height / (r.Y2 - r.Y1));
        View.WorldToCan = {-r.X1 * k, k, 0, Height + r.Y1 * k, 0, -k};
        G->SetView(&View);
        Image.FillRect({0, 0, Width, Height}, platform::clWhite);
        G->Prekresli(0);
    }
};

double FloorMs(const std::string& drawing) {
    QElapsedTimer t;
    t.start();
    const TFloor f(drawing);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!f.G) {
        std::printf("the drawing did not open in the process\n");
        std::exit(1);
    }
    return ms;
}

QImage Grab() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Starts the program with the drawing and grabs the screen until it has not changed for three seconds
// since it first changed; the time from the start to the grab that first showed the last picture, -1
// when the screen did not settle. The last picture is saved as Shot.
double Settle = 3000; // ms

double StartMs(const QString& tarvo, const QString& drawing, const QProcessEnvironment& env,
               const QString& shot) {
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    const QImage before = Grab();
    QElapsedTimer t;
    t.start();
    program.start(tarvo, {drawing});
    if (!program.waitForStarted(10000))
        return -1;
    QImage last = before;
    double changed = -1, result = -1;
    while (t.elapsed() < 60000 && program.state() == QProcess::Running) {
        const double at = double(t.nsecsElapsed()) / 1e6;
        QImage now = Grab();
        if (now != last) {
            last = std::move(now);
            changed = at;
        } else if (changed >= 0 && at - changed > Settle) {
            result = changed;
            break;
        }
        QThread::msleep(10);
    }
    last.save(shot);
    program.kill();
    program.waitForFinished();
    return result;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::printf("usage: tarvo_start_bench <tarvo> [rounds] [elements]\n");
        return 2;
    }
    if (std::string(argv[1]) == "--write" && argc > 2) {
        const int32_t n = argc > 3 ? std::atoi(argv[3]) : 1000000;
        return QFile::copy(QString::fromStdString(
                               bench::CellDrawing(n, int32_t(std::ceil(std::sqrt(double(n))))).Name),
                           QString::fromLocal8Bit(argv[2]))
                   ? 0
                   : 1;
    }
    const QString tarvo = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int32_t elements = argc > 3 ? std::atoi(argv[3]) : 1000000;
    if (argc > 4)
        Settle = std::atof(argv[4]);
    const bench::TCellDrawing& d =
        bench::CellDrawing(elements, int32_t(std::ceil(std::sqrt(double(elements)))));

    // The program's own folders in a private home, as a first start finds them.
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/Documents/OrvanCz/tarvo");
    QDir().mkpath(home.path() + "/tmp");
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", home.path() + "/run");
    env.insert("TMPDIR", home.path() + "/tmp");
    env.insert("QT_QPA_PLATFORM", "xcb");

    std::vector<double> floors, starts;
    for (int i = 0; i < rounds; ++i) {
        floors.push_back(FloorMs(d.Name));
        starts.push_back(
            StartMs(tarvo, QString::fromStdString(d.Name), env, QDir::currentPath() + "/tarvo-start.png"));
        std::printf("round %d: open and full redraw %.0f ms, start to drawn window %.0f ms\n", i + 1,
                    floors.back(), starts.back());
        std::fflush(stdout);
    }
    const double f = Median(floors), s = Median(starts);
    std::printf("%d elements, medians of %d rounds: open and full redraw %.0f ms, start to drawn window "
                "%.0f ms, ratio %.2f\n",
                elements, rounds, f, s, f > 0 ? s / f : 0);
    return 0;
}
