// The print wizard in the running program on a real X display (run under xvfb-run): a copy of the outside
// drawing colors.dxf named on the command line (ogrinfo: 44 features, an extent of 135.0 x 62.0 m), Ctrl+P
// shows "Průvodce tiskem"; "Další >" shows the layout step and the print window's frame in the map about the
// map's centre; "Tisk" prints on the program's PDF printer (no printer under Xvfb: the file name is typed
// into its dialog) one A4 page with the drawing at 1 : 1000, 135 x 62 mm; "Konec" closes the wizard and
// leaves "Tisk_0.Bin" in the settings folder, which "Načti poslední stav" loads on the next start.
//
// Usage: tarvo_xvfb_print <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr double ExtentW = 135.0, ExtentH = 62.0; // m, ogrinfo
constexpr double Dpi = 150;

QString Run(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString LastStateFile(const QString& home) {
    QDirIterator it(home, {"Tisk_0.Bin"}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// The box of the pixels two screens differ in, inside the area and outside the hole.
QRect ChangedBox(const QImage& a, const QImage& b, const QRect& area, const QRect& hole, int* count) {
    QRect box;
    *count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!hole.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
                ++*count;
            }
    return box;
}

// Ctrl+P in the main window: the wizard, moved to the screen's right edge off the map's middle.
QString OpenTheWizard(QProcess& program) {
    const QString pid = QString::number(program.processId());
    FocusMainWindow(program);
    Xdotool({"key", "ctrl+p"});
    const QString wizard = WaitForWindowNamed(pid, QString::fromUtf8("Průvodce tiskem"));
    Check(!wizard.isEmpty(), "Ctrl+P shows \"Průvodce tiskem\"");
    if (wizard.isEmpty())
        return {};
    const QRect r = WaitForStillWindow(program, wizard);
    Xdotool({"windowmove", "--sync", wizard, QString::number(1280 - r.width() - 4), "0"});
    WaitForStillWindow(program, wizard);
    return wizard;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString source = QString::fromUtf8(TARVO_TESTDATA "/ezdxf-dxf-hpgl-shx/colors.dxf");
    if (!QFile::exists(source)) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    const QString dxf = check.home + "/colors.dxf", pdf = check.home + "/tisk.pdf";
    QFile::copy(source, dxf);
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-print-";
    const std::string channel = "xvfbprint" + std::to_string(QCoreApplication::applicationPid());

    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(check.home),
                 {dxf, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with colors.dxf");
    const QString pid = QString::number(program.processId());
    WaitForTheMainWindowAlone(program);
    Xdotool({"mousemove", "1279", "1023"}); // the pointer off the map
    const QImage map = WaitForStillScreen(program);
    const QRect main = WindowRect(MainWindowOf(pid));
    const QString wizard = OpenTheWizard(program);
    if (!wizard.isEmpty()) {
        QRect win = WindowRect(wizard);
        // The page of 1 : 1000 is larger than the fitted drawing: the map zoomed out to show its frame.
        for (int i = 0; i < 3; ++i) {
            ClickText("Zoom -", QRect(0, 40, win.left(), 60), 5000);
            Xdotool({"mousemove", "1279", "1023"});
            WaitForStillScreen(program);
        }
        const QImage tisk = WaitForStillScreen(program);
        tisk.save(kept + "tisk.png");
        Check(ClickText(QString::fromUtf8("Další >"), win), "the wizard shows \"Další >\"");
        Check(!WaitForText(QString::fromUtf8("Rozložení tiskových oken"), win).isNull(),
              "\"Další >\" shows the layout step");
        win = WaitForStillWindow(program, wizard);
        Xdotool({"mousemove", "1279", "1023"});
        const QImage okno = WaitForStillScreen(program);
        okno.save(kept + "okno.png");
        // The map's middle, away from its bars and the wizard.
        const QRect middle =
            main.adjusted(main.width() / 6, main.height() / 6, -main.width() / 6, -main.height() / 6);
        int changed = 0;
        const QRect frame = ChangedBox(tisk, okno, middle, win.adjusted(-8, -8, 8, 8), &changed);
        // The drawing, fitted at the start, stands in the map's centre: the frame goes about it.
        QRect drawing;
        for (int y = frame.top() + 3; y < frame.bottom() - 3; ++y)
            for (int x = frame.left() + 3; x < frame.right() - 3; ++x)
                if (qGray(tisk.pixel(x, y)) < 240)
                    drawing |= QRect(x, y, 1, 1);
        std::printf("  the frame: %d pixels in %d,%d %dx%d about the drawing %d,%d %dx%d\n", changed,
                    frame.left(), frame.top(), frame.width(), frame.height(), drawing.left(), drawing.top(),
                    drawing.width(), drawing.height());
        // The page's pictogram at a corner widens the box a little.
        const QPoint off = frame.center() - drawing.center();
        Check(changed > 100 && !drawing.isNull() && std::abs(off.x()) <= frame.width() / 10 &&
                  std::abs(off.y()) <= frame.height() / 10,
              "the print window's frame shows about the map's centre");

        Check(ClickText("Tisk", win), "the layout step shows \"Tisk\"");
        const QString dialog = WaitForWindowNamed(pid, "Tisk do souboru PDF", 20000);
        Check(!dialog.isEmpty(), "the PDF printer asks for its file");
        Settle(500);
        Xdotool({"type", "--delay", "10", pdf});
        Settle(200);
        Xdotool({"key", "Return"});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000 && !QFile::exists(pdf))
            Settle(200);
        Settle(1000);
        Check(QFile::exists(pdf), "the print is written");
        const QString info = Run("pdfinfo", {pdf});
        std::printf("%s", info.toStdString().c_str());
        Check(QRegularExpression("Pages:\\s+1\\n").match(info).hasMatch(), "pdfinfo: one page");
        Check(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts").match(info).hasMatch(),
              "pdfinfo: an A4 page of 595 x 842 pt");
        Run("pdftoppm", {"-r", QString::number(Dpi), "-png", "-singlefile", pdf, check.home + "/strana"});
        const QImage page(check.home + "/strana.png");
        QRect ink;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 200)
                    ink |= QRect(x, y, 1, 1);
        const double w = ink.width() * 25.4 / Dpi, h = ink.height() * 25.4 / Dpi;
        std::printf("  the drawing on paper: %.1f x %.1f mm\n", w, h);
        const auto near = [](double a, double b) { return std::fabs(a - b) <= 2; };
        Check((near(w, ExtentW) && near(h, ExtentH)) || (near(w, ExtentH) && near(h, ExtentW)),
              "the drawing prints at 1 : 1000 (135 x 62 mm)");

        Check(ClickText("Konec", win), "the layout step shows \"Konec\"");
        Check(WaitForWindowGone(pid, wizard), "\"Konec\" closes the wizard");
        Settle(500);
        Check(!LastStateFile(check.home).isEmpty(), "the last state is in the settings folder");
    }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");

    // The next start: the last state comes back into the layout step.
    QProcess again;
    StartProgram(again, check.tarvo, ProgramEnvironment(check.home),
                 {dxf, QString::fromStdString("-OC:" + channel)});
    Check(again.waitForStarted(10000), "the program starts again");
    WaitForTheMainWindowAlone(again);
    WaitForStillScreen(again);
    if (const QString w = OpenTheWizard(again); !w.isEmpty()) {
        const QRect win = WindowRect(w);
        Check(ClickText(QString::fromUtf8("Načti poslední stav"), win),
              "the wizard shows \"Načti poslední stav\"");
        Check(!WaitForText(QString::fromUtf8("Rozložení tiskových oken"), win).isNull(),
              "\"Načti poslední stav\" loads the last state into the layout step");
    }
    Check(EndThroughTheChannel(again, channel) == 0, "it ends again through its channel with exit code 0");
    return Outcome(kept);
}
