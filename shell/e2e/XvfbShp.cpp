// Shapefiles and ArcExplorer projects in the running program on a real X display (run under xvfb-run): a
// copy of the outside layer blockgroups.shp, and a project over it, each named on the command line and
// fitted with "Zobraz Vše" (F6). The map shows the layer in its theme colour (the first layer's, colour 32
// of the drawing palette) or in the project's symbol colour, in the aspect of the layer's extent, and no
// other ink in the map window outside the layer. "Otevřít" opens the shapefile for editing with its caption,
// and "Export souřadnic" writes its vertices.
//
// Usage: tarvo_xvfb_shp <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include "foundation/DSysUtil_Palette.h"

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

constexpr QRgb White = 0xFFFFFFFF, Red = 0xFFFF0000;
// The layer's extent in degrees (ogrinfo).
constexpr double ExtentW = -122.327622 + 122.515048, ExtentH = 37.863433 - 37.652916;

QRgb At(const QImage& s, int x, int y) {
    return s.pixel(x, y) | 0xFF000000;
}

// One file on the command line, fitted: the box of the layer's colour, and the map's white beside the
// layer's place (the box itself, or the place a run before found) holds no other ink.
QRect ShowsTheLayer(const QString& tarvo, const QString& home, const QString& file, QRgb colour,
                    const std::string& what, const QString& shot, const QRect& place = {}) {
    const std::string channel = "xvfbshp" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartProgram(program, tarvo, ProgramEnvironment(home), {file, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with " + what);
    QRect box;
    WaitForSteadyInk(program, colour, box, 500);
    FocusMainWindow(program);
    Xdotool({"key", "F6"});
    Xdotool({"mousemove", "1279", "1023"}); // the pointer off the map
    const QImage screen = WaitForSteadyInk(program, colour, box, 500);
    screen.save(shot);
    Check(!box.isNull(), what + " shows in its colour");
    if (!box.isNull()) {
        std::printf("  %s: box %d,%d %dx%d\n", what.c_str(), box.left(), box.top(), box.width(),
                    box.height());
        const QRect layer = place.isNull() ? box : place;
        Check(layer.adjusted(-3, -3, 3, 3).contains(box), what + " lies in the layer's place");
        // The map window: the white reaching out of the layer's middle on the left and the right.
        const QPoint c = layer.center();
        int left = layer.left() - 3, right = layer.right() + 3;
        while (left > 0 && At(screen, left - 1, c.y()) == White)
            --left;
        while (right < screen.width() - 1 && At(screen, right + 1, c.y()) == White)
            ++right;
        int outside = 0;
        const QRect grown = layer.adjusted(-4, -4, 4, 4);
        for (int y = layer.top(); y <= layer.bottom(); ++y)
            for (int x = left; x <= right; ++x)
                outside += !grown.contains(x, y) && At(screen, x, y) != White;
        std::printf("  map row span %d … %d, %d other pixels beside the layer\n", left, right, outside);
        Check(outside == 0,
              what + ": only the background beside the layer (" + std::to_string(outside) + ")");
    }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
    return box;
}

// "Výkres" → "Otevřít" on the shapefile: the caption "SHP = " and its name, then "Shp" → "Export souřadnic"
// into a text file of the layer's 10,705 vertices.
void OpensForEditingAndExports(const QString& tarvo, const QString& home, const QString& shp,
                               const QString& txt) {
    const std::string channel = "xvfbshpedit" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartProgram(program, tarvo, ProgramEnvironment(home), {QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts without a drawing");
    const QString pid = QString::number(program.processId());
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Check(shown.size() == 1 && FocusWindow(shown.value(0)), "the main window takes the focus");
    OpenThroughTheDialog(program, shown, shp);
    const QRect bar(0, 0, 1280, 60);
    const QPoint menu = WaitForText("Shp", bar, 60000);
    Check(!menu.isNull(), "the menu \"Shp\" shows in the menu bar");
    QElapsedTimer t;
    t.start();
    QString caption;
    while (t.elapsed() < 60000 && !caption.startsWith("SHP = ")) {
        caption = WindowName(shown.value(0));
        Settle(200);
    }
    // The window system's title adds the active map window and the program's name after it.
    Check(caption.startsWith("SHP = " + shp + " "),
          "the caption is \"SHP = \" and the file (" + caption.toStdString() + ")");
    if (!menu.isNull()) {
        const QStringList before = VisibleWindows(pid);
        Xdotool({"mousemove", QString::number(menu.x()), QString::number(menu.y()), "click", "1"});
        const QStringList open = WaitForNewWindow(program, before, before, 30000);
        QRect popup;
        for (const QString& w : open)
            if (!before.contains(w))
                popup = WindowRect(w);
        Check(!popup.isEmpty() && ClickText(QString::fromUtf8("Export souřadnic"), popup),
              "\"Export souřadnic\" is clicked");
        // The dialog is new beside the menu's popup, which may still show when the click is taken.
        const QStringList save = WaitForNewWindow(program, open, open, 30000);
        const QString dialog = NewWindowIn(save, open);
        Check(!dialog.isEmpty(), "the save dialog shows");
        Check(!dialog.isEmpty() && TypeIntoDialog(pid, dialog, txt), "the save dialog takes the file's name");
        // Read until the whole file is there: a slow machine may still be writing it.
        QByteArray bytes;
        for (t.restart(); t.elapsed() < 60000 && bytes.count('\n') < 10705; Settle(200)) {
            QFile f(txt);
            bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
        std::printf("  %lld lines written\n", static_cast<long long>(bytes.count('\n')));
        Check(bytes.count('\n') == 10705 && bytes.startsWith("1_1 -37.863 122.420 0.000\r\n"),
              "\"Export souřadnic\" writes the 10,705 vertices");
    }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString source = QString::fromUtf8(TARVO_TESTDATA "/pyshp-shapefiles/blockgroups");
    if (!QFile::exists(source + ".shp")) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    // Copies: closing a layer writes its theme file beside it.
    const QString folder = check.home + "/vrstvy";
    QDir().mkpath(folder);
    for (const char* ext : {".shp", ".shx", ".dbf"})
        QFile::copy(source + ext, folder + "/bg" + ext);
    InitDrawingPalette();
    const platform::TColor theme = PaletteCtx().MapColors[32]; // 0x00BBGGRR
    const QRgb themeRgb = qRgb(int(theme & 0xFF), int(theme >> 8 & 0xFF), int(theme >> 16 & 0xFF));
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-shp-";
    // The project first: its symbol, red (0x0000FF) and solid with a red outline, marks the layer's place.
    WriteFile(folder + "/mapa.aep",
              "[MAP]\r\nLAYERCOUNT=1\r\n[MAPLAYER0]\r\nWORKSPACE=\\\r\nBASE=0^bg.shp^Bloky\r\n"
              "SYMBOL=255^^0^0^0^255^1^0^0^0\r\nRENDERERTYPE=0\r\nVISIBLE=1\r\n");
    const QRect place =
        ShowsTheLayer(check.tarvo, check.home, folder + "/mapa.aep", Red, "the project", kept + "aep.png");
    if (!place.isNull()) {
        // S-JTSK maps show X downwards: the degrees of longitude run down the screen.
        const double aspect = double(place.height()) / place.width(), want = ExtentW / ExtentH;
        std::printf("  the project's aspect %.3f (extent %.3f)\n", aspect, want);
        Check(std::fabs(aspect / want - 1) < 0.05, "the project keeps the layer's aspect");
    }
    ShowsTheLayer(check.tarvo, check.home, folder + "/bg.shp", themeRgb, "the shapefile", kept + "shp.png",
                  place);
    OpensForEditingAndExports(check.tarvo, check.home, folder + "/bg.shp", folder + "/vrcholy.txt");
    return Outcome(kept);
}
