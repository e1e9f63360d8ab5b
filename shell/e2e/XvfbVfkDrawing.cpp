// The drawing of a VFK work database checked end to end on a real X display (run under xvfb-run): the
// work database of the sample export is made into a drawing of all its areas here, as the cadastral
// window has the main window make it, with a catalogue of the sample's codes. The program
// started with that drawing on its command line shows the parcel boundaries filling the drawing's box
// in the map in the boundary feature's colour, and, zoomed in, the parcel numbers as text pixels of the
// numbers' colour; the grabs stay beside the test.
//
// Usage: tarvo_xvfb_vfkdrawing <path of the tarvo program>
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "foundation/DSysUtil_Palette.h"
#include "import/DataLoad.h"
#include "import/tests/VfkCatalogue.h"
#include "shell/e2e/XvfbSupport.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The drawing of all areas of a work database (open kind 11), made through the work drawing with the
// program's loader and data module; its parcel numbers counted.
class TDrawingMaker : public WorkGdsTest {
public:
    TDrawingMaker() { SetUp(); }
    ~TDrawingMaker() override { TearDown(); }
    void TestBody() override {}

    std::string Make(const std::string& db) {
        WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
        WorkGdsPorts().Import.NewCadastralDb = NewKnCadastralDb;
        Broker.WorkInt = -1;
        std::unique_ptr<TGdsPoly> g = Open(db, 11, Catalogue(VfkFeatures()));
        if (!g || !g->Repos())
            return {};
        TAbstractRepos& r = *g->Repos();
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt)) {
            const TElemObj& el = *r.wSt.ActObj;
            if (el.IdfEl() == 32 || el.IdfEl() == 33)
                Numbers.push_back(el.XYCTxD());
        }
        const std::string file = g->SourceName();
        g.reset();
        return file;
    }

    std::vector<TDPoint> Numbers;
};

QRgb MapColour(uint8_t index) {
    const platform::TColor c = PaletteCtx().MapColors[index];
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The box of the pixels of a colour; null when fewer than min show it.
QRect InkBox(const QImage& screen, QRgb colour, int min, int& count) {
    int x0 = screen.width(), y0 = screen.height(), x1 = -1, y1 = -1;
    count = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) | 0xFF000000) == (colour | 0xFF000000)) {
                ++count;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return count < min ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The map: the run of white rows at the screen's left edge around the box's middle row, and the run of
// white columns along the map's second row.
QRect MapArea(const QImage& screen, const QRect& box) {
    auto white = [&](int x, int y) { return (screen.pixel(x, y) | 0xFF000000) == 0xFFFFFFFF; };
    const int x = 3;
    int top = box.center().y(), bottom = top;
    while (top > 0 && white(x, top - 1))
        --top;
    while (bottom + 1 < screen.height() && white(x, bottom + 1))
        ++bottom;
    int right = x;
    while (right + 1 < screen.width() && white(right + 1, top + 1))
        ++right;
    return QRect(QPoint(0, top), QPoint(right, bottom));
}

// Grabs until the boundaries show in the same box twice in a row; that box, null when the time is up.
QRect WaitForTheBoundaries(QProcess& program, QRgb colour, QImage& screen) {
    QElapsedTimer t;
    t.start();
    QRect before;
    while (t.elapsed() < 60000 && program.state() == QProcess::Running) {
        QCoreApplication::processEvents();
        screen = GrabScreen();
        int n = 0;
        const QRect box = InkBox(screen, colour, 2000, n);
        if (!box.isNull() && box == before)
            return box;
        before = box;
        QThread::msleep(500);
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    if (ExportVseDb().empty()) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    const std::string db = home.toStdString() + "/Export_vse.sqlite";
    std::filesystem::copy_file(ExportVseDb(), db);
    TDrawingMaker maker;
    const std::string drawing = maker.Make(db);
    Check(!drawing.empty() && std::filesystem::exists(drawing),
          "the work database becomes the drawing " + drawing);
    Check(maker.Numbers.size() == 615 + 8, "the drawing holds the parcel numbers");

    const std::string channel = "xvfbvfk" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartProgram(program, tarvo, ProgramEnvironment(home),
                 {QString::fromStdString(drawing), QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the drawing");
    InitDrawingPalette();
    // Most boundaries are of code 21900, the feature of 219; the numbers are of the features of 18 and 28.
    const QRgb boundary = MapColour(12), number = MapColour(32);
    QImage screen;
    const QRect box = WaitForTheBoundaries(program, boundary, screen);
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-vfkdrawing.png";
    QFile::remove(kept);
    screen.save(kept);
    Check(!box.isNull(), "the map shows the parcel boundaries");
    // The drawing fitted into the map: the boundaries span most of the map in one direction.
    const QRect map = MapArea(screen, box);
    Check(box.width() * 4 > map.width() * 3 || box.height() * 4 > map.height() * 3,
          "the boundaries fill the drawing's box in the map (" + std::to_string(box.width()) + " x " +
              std::to_string(box.height()) + " of " + std::to_string(map.width()) + " x " +
              std::to_string(map.height()) + ")");
    // The numbers are too small to be drawn in the whole drawing: the map zoomed in three times about its
    // middle ("Zoom +" by its key) shows them as text pixels of the numbers' colour.
    FocusMainWindow(program);
    for (int i = 0; i < 3; ++i) {
        Xdotool({"key", "plus"});
        Settle(800);
    }
    QImage before;
    for (int i = 0; i < 20 && screen != before; ++i) {
        before = screen;
        Settle(500);
        screen = GrabScreen();
    }
    const QString zoomed = QDir::currentPath() + "/tarvo-xvfb-vfkdrawing-zoom.png";
    QFile::remove(zoomed);
    screen.save(zoomed);
    int inked = 0;
    InkBox(screen, number, 1, inked);
    std::printf("  boundaries %d,%d .. %d,%d in the map %d,%d .. %d,%d; zoomed: %d pixels of the numbers' "
                "colour; kept "
                "%s and %s\n",
                box.left(), box.top(), box.right(), box.bottom(), map.left(), map.top(), map.right(),
                map.bottom(), inked, kept.toUtf8().constData(), zoomed.toUtf8().constData());
    Check(inked >= 200, "the zoomed map shows the parcel numbers as text");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    return Outcome();
}
