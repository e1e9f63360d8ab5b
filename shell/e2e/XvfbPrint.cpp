// The print wizard in the running program on a real X display (run under xvfb-run): a copy of the outside
// drawing colors.dxf named on the command line (ogrinfo: 44 features, an extent of 135.0 x 62.0 m), Ctrl+P
// shows "Průvodce tiskem"; "Další >" shows the layout step and the print window's frame in the map about the
// map's centre; "Tisk" prints on the program's PDF printer (no printer under Xvfb: the file name is typed
// into its dialog) one A4 page with the drawing at 1 : 1000, 135 x 62 mm; the scale 2000 typed into the
// layout step doubles the frame; "Konec" closes the wizard and leaves "Tisk_0.Bin" in the settings folder,
// which "Načti poslední stav" loads on the next start: the frame at 1 : 2000 again.
//
// Usage: tarvo_xvfb_print <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include "foundation/DSysUtil_Palette.h"    // InitDrawingPalette
#include "platform/testsupport/TestFiles.h" // RunTool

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

QString LastStateFile(const QString& home) {
    QDirIterator it(home, {"Tisk_0.Bin"}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// The box of the pixels that turn to the colour from one screen to the other, inside the area and outside
// the hole.
QRect TurnedBox(const QImage& a, const QImage& b, QRgb colour, const QRect& area, const QRect& hole,
                int* count) {
    QRect box;
    *count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!hole.contains(x, y) && a.pixel(x, y) != b.pixel(x, y) &&
                (b.pixel(x, y) | 0xFF000000) == colour) {
                box |= QRect(x, y, 1, 1);
                ++*count;
            }
    return box;
}

// The map's middle in the main window, away from its bars and panes.
QRect MapMiddle(const QRect& main) {
    return main.adjusted(main.width() / 6, main.height() / 6, -main.width() / 6, -main.height() / 6);
}

// "Zoom -" three times: the page of 1 : 1000 is larger than the fitted drawing.
void ZoomOut(QProcess& program, const QRect& wizard) {
    for (int i = 0; i < 3; ++i) {
        ClickText("Zoom -", QRect(0, 40, wizard.left(), 60), 5000);
        Xdotool({"mousemove", "1279", "1023"});
        WaitForStillScreen(program);
    }
}

// The print window's frame, in its colour on the white map, between the two screens, and the drawing inside
// it.
struct TFrame {
    QRect Frame, Drawing;
    int Count = 0;
    // The frame's width over the drawing's.
    double Ratio() const { return Drawing.width() > 0 ? double(Frame.width()) / Drawing.width() : 0; }
};

TFrame FrameOf(const QImage& before, const QImage& after, const QRect& main, const QRect& wizard) {
    TFrame f;
    f.Frame = TurnedBox(before, after, MapColour(4), MapMiddle(main), wizard.adjusted(-8, -8, 8, 8), &f.Count);
    for (int y = f.Frame.top() + 3; y < f.Frame.bottom() - 3; ++y)
        for (int x = f.Frame.left() + 3; x < f.Frame.right() - 3; ++x)
            if (qGray(before.pixel(x, y)) < 240)
                f.Drawing |= QRect(x, y, 1, 1);
    return f;
}

// The frame about the drawing (the map's centre, where it was fitted), wider than it by the page's 202.8 mm
// at the scale over the drawing's 135 m.
void CheckTheFrame(const QImage& before, const QImage& after, const QRect& main, const QRect& wizard,
                   const std::string& what, int scale = 1000) {
    const TFrame f = FrameOf(before, after, main, wizard);
    const QRect &frame = f.Frame, &drawing = f.Drawing;
    std::printf("  %s: %d pixels of the frame's colour in %d,%d %dx%d about the drawing %d,%d %dx%d (%.2f)\n",
                what.c_str(), f.Count, frame.left(), frame.top(), frame.width(), frame.height(), drawing.left(),
                drawing.top(), drawing.width(), drawing.height(), f.Ratio());
    Check(f.Count > 100 && !drawing.isNull() && frame.adjusted(2, 2, -2, -2).contains(drawing) &&
              std::fabs(f.Ratio() / (202.8 * scale / 1000 / ExtentW) - 1) < 0.15,
          what + ": the print window's frame shows about the drawing in the map's centre");
}

// The scale typed into the layout step's scale box, the frame in the map drawn anew at it.
QImage TypeTheScale(QProcess& program, const QImage& before, const QRect& main, const QRect& wizard,
                    const QString& from, int scale) {
    Check(ClickText(from, wizard), "the layout step shows the scale " + from.toStdString());
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", QString::number(scale)});
    Xdotool({"key", "Return"});
    Xdotool({"mousemove", "1279", "1023"});
    const double wanted = 202.8 * scale / 1000 / ExtentW;
    return WaitForScreen(program, [&](const QImage& s) {
        const TFrame f = FrameOf(before, s, main, wizard);
        return f.Count > 100 && std::fabs(f.Ratio() / wanted - 1) < 0.15;
    });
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
    InitDrawingPalette();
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
        ZoomOut(program, win);
        const QImage tisk = WaitForStillScreen(program);
        tisk.save(kept + "tisk.png");
        Check(ClickText(QString::fromUtf8("Další >"), win), "the wizard shows \"Další >\"");
        Check(!WaitForText(QString::fromUtf8("Rozložení tiskových oken"), win).isNull(),
              "\"Další >\" shows the layout step");
        win = WaitForStillWindow(program, wizard);
        Xdotool({"mousemove", "1279", "1023"});
        const QImage okno = WaitForStillScreen(program);
        okno.save(kept + "okno.png");
        CheckTheFrame(tisk, okno, main, win, "the layout step");

        Check(ClickText("Tisk", win), "the layout step shows \"Tisk\"");
        const QString dialog = WaitForWindowNamed(pid, "Tisk do souboru PDF", 20000);
        Check(!dialog.isEmpty(), "the PDF printer asks for its file");
        Check(!dialog.isEmpty() && TypeIntoDialog(pid, dialog, pdf), "the file's name is taken");
        // The file stands from the job's start; it is whole once its pages are listed.
        QElapsedTimer t;
        t.start();
        QString info;
        while (t.elapsed() < 60000 && !info.contains("Pages:")) {
            Settle(500);
            info = QString::fromStdString(RunTool("pdfinfo '" + pdf.toStdString() + "' 2>/dev/null"));
        }
        std::printf("%s", info.toStdString().c_str());
        Check(QRegularExpression("Pages:\\s+1\\n").match(info).hasMatch(), "pdfinfo: one page");
        Check(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts").match(info).hasMatch(),
              "pdfinfo: an A4 page of 595 x 842 pt");
        RunTool("pdftoppm -r " + std::to_string(int(Dpi)) + " -png -singlefile '" + pdf.toStdString() +
                "' '" + check.home.toStdString() + "/strana'");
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

        // A last state other than the one a start makes: the window at 1 : 2000 (the file dialog gave the
        // main window the focus: the wizard is raised over it).
        Xdotool({"windowraise", wizard});
        Xdotool({"windowfocus", "--sync", wizard});
        WaitForStillWindow(program, wizard);
        const QImage scaled = TypeTheScale(program, tisk, main, win, "1000", 2000);
        scaled.save(kept + "meritko.png");
        CheckTheFrame(tisk, scaled, main, win, "the scale 1 : 2000", 2000);

        Check(ClickText("Konec", win), "the layout step shows \"Konec\"");
        Check(WaitForWindowGone(pid, wizard), "\"Konec\" closes the wizard");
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
        const QRect main = WindowRect(MainWindowOf(QString::number(again.processId())));
        ZoomOut(again, win);
        const QImage tisk = WaitForStillScreen(again);
        Check(ClickText(QString::fromUtf8("Načti poslední stav"), win),
              "the wizard shows \"Načti poslední stav\"");
        Check(!WaitForText(QString::fromUtf8("Rozložení tiskových oken"), win).isNull(),
              "\"Načti poslední stav\" loads the last state into the layout step");
        Xdotool({"mousemove", "1279", "1023"});
        // The frame drawn (a field of the layout step may have the caret blinking: the screen as a whole
        // need not stand still).
        const QRect hole = WindowRect(w).adjusted(-8, -8, 8, 8);
        const QImage loaded = WaitForScreen(again, [&](const QImage& s) {
            int count = 0;
            TurnedBox(tisk, s, MapColour(4), MapMiddle(main), hole, &count);
            return count > 100;
        });
        loaded.save(kept + "nacteno.png");
        CheckTheFrame(tisk, loaded, main, WindowRect(w), "the last state at 1 : 2000", 2000);
    }
    Check(EndThroughTheChannel(again, channel) == 0, "it ends again through its channel with exit code 0");
    return Outcome(kept);
}
