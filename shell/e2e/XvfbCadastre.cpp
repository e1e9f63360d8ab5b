// The cadastral data of a new user checked end to end on a real X display (run under xvfb-run): the
// sample export Export_vse.vfk named on the command line is imported in the cadastral window ("VFK
// nepřevádět"); "Výkres QYD ze všech KU (GP)" and the new drawing's dialog make the drawing of the area,
// which the map shows; "Hledání v databázi" opens the database of the drawing on area 693936 (Jáma), finds
// parcel 1420 and shows its ownership sheet 42; "Přehled LV" opens. Then a RUIAN exchange file of
// OB_UKSH, opened as a GML file, is imported into a drawing beside it, which the map shows.
//
// Usage: tarvo_xvfb_cadastre <path of the tarvo program>
#include "cadastre/vfk/tests/VfkTestData.h"
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The coloured pixels (the drawings' lines; the windows' own greys do not count) in the map part of the
// main window, below its toolbars and above the protocol, once the map shows there (mostly white); 0
// before.
int MapInk(const QImage& s) {
    int coloured = 0, white = 0;
    for (int y = 90; y < 440; ++y)
        for (int x = 10; x < 1000; ++x) {
            const QRgb c = s.pixel(x, y);
            const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}),
                      lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            coloured += hi - lo > 60;
            white += lo > 245;
        }
    return white > 100000 ? coloured : 0;
}

// Waits while the program runs until the file exists and the map shows more than min coloured pixels
// (WaitForScreen); their number.
int WaitForTheDrawing(QProcess& program, const QString& file, int min) {
    int ink = 0;
    WaitForScreen(
        program, [&](const QImage& now) { return QFile::exists(file) && (ink = MapInk(now)) > min; }, 120000);
    return ink;
}

// The new drawing's dialog confirmed with its defaults.
void ConfirmNewDrawing(const QString& pid) {
    const QString dialog = WaitForWindowNamed(pid, QString::fromUtf8("Založení výkresu"), 60000);
    Check(!dialog.isEmpty(), "the new drawing's dialog shows");
    Settle(500);
    FocusWindow(dialog);
    Xdotool({"key", "Return"});
}

bool Gunzip(const std::string& from, const QString& to) {
    gzFile in = gzopen(from.c_str(), "rb");
    QFile out(to);
    if (!in || !out.open(QIODevice::WriteOnly))
        return false;
    char buf[65536];
    int n = 0;
    while ((n = gzread(in, buf, sizeof buf)) > 0)
        out.write(buf, n);
    gzclose(in);
    return n == 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // the steps show as they pass, also when the time runs out
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const std::string vfk = UnzipExportVse(check.home.toStdString());
    const std::string vfr = TARVO_TESTDATA "/cuzk-ruian-vfr/OB_UKSH.xml.gz";
    if (vfk.empty() || !QFile::exists(QString::fromStdString(vfr))) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-cadastre-";
    const QProcessEnvironment env = ProgramEnvironment(check.home);
    const QRect screen(0, 0, 1280, 1024);

    QProcess program;
    StartProgram(program, check.tarvo, env, {QString::fromStdString(vfk)});
    Check(program.waitForStarted(10000), "the program starts with the VFK file");
    const QString pid = QString::number(program.processId());
    const QString question =
        WaitForWindowNamed(pid, QString::fromUtf8("Vstupní vfk soubor obsahuje psedonymizovaná data"), 60000);
    Check(!question.isEmpty(), "the question about the pseudonymised owners shows");
    // The dialog centres itself as it shows: it is answered once it stands still.
    QRect asked, before;
    for (QElapsedTimer t;
         (t.isValid() || (t.start(), true)) && t.elapsed() < 10000 && (asked.isNull() || asked != before);) {
        before = asked;
        Settle(300);
        asked = WindowRect(question);
    }
    // Its second choice, "VFK nepřevádět", below the question and the first one; until the dialog is
    // gone (a step may come too early on a busy machine) it is tried again.
    for (int attempt = 0; attempt < 5 && VisibleWindows(pid).contains(question); ++attempt) {
        Xdotool({"windowraise", question});
        FocusWindow(question);
        Xdotool({"mousemove", "--window", question, "15", "56", "click", "1"});
        Settle(300);
        Xdotool({"key", "Return"});
        Settle(2000);
    }
    // The import done, the window offers the drawing of all its areas.
    const QString kn = WaitForWindowNamed(pid, QString::fromStdString(vfk), 30000);
    Check(!kn.isEmpty(), "the cadastral window shows, captioned with the VFK file");
    Check(!WaitForText(QString::fromUtf8("Otevřít novou databázi"), screen, 120000).isNull(),
          "the import ends");
    ClickText(QString::fromUtf8("Výkres QYD ze všech KU (GP)"), screen);
    ConfirmNewDrawing(pid);
    const QString drawing =
        QString::fromStdString(std::filesystem::path(vfk).replace_extension(".QY15").string());
    const int ink = WaitForTheDrawing(program, drawing, 2000);
    GrabScreen().save(kept + "drawing.png");
    std::printf("  %d coloured pixels in the map\n", ink);
    Check(ink > 2000, "the drawing " + drawing.toStdString() + " shows in the map");

    // "Služby", "Hledání v databázi": the window of the drawing's database on its area.
    FocusMainWindow(program);
    const QString main = MainWindowOf(pid);
    Xdotool({"mousemove", "--window", main, "100", "8", "click", "1"});
    ClickText(QString::fromUtf8("Hledání v databázi"), QRect(0, 0, 400, 300));
    const QString search =
        WaitForWindowNamed(pid, QString::fromStdString(vfk).replace(".vfk", ".sqlite"), 30000);
    Check(!search.isEmpty(), "\"Hledání v databázi\" shows the database's window");
    Xdotool({"windowraise", search});
    FocusWindow(search);
    Settle(1000);
    const QRect window = WindowRect(search);
    Check(!WaitForText("693936", window, 10000).isNull() &&
              !WaitForText(QString::fromUtf8("Jáma"), window, 2000).isNull(),
          "it shows area 693936 Jáma");
    // The parcel number right of the parcel kind; Enter finds it.
    Xdotool({"mousemove", "--window", search, "307", "85", "click", "1"});
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "30", "1420"});
    Xdotool({"key", "Return"});
    Check(!WaitForText("LV=42", window, 10000).isNull(), "parcel 1420 is found with its ownership sheet 42");
    GrabScreen().save(kept + "parcel.png");
    Xdotool({"mousemove", "--window", search, "40", "7", "click", "1"});
    Check(!WaitForWindowNamed(pid, QString::fromUtf8("Přehled LV"), 10000).isEmpty(), "\"Přehled LV\" opens");
    GrabScreen().save(kept + "lv.png");
    Check(EndThroughTheMenuOf(program) == 0, "\"Konec\" ends the program with exit code 0");

    // The RUIAN exchange file as a GML file: imported into a new drawing beside it.
    const QString gml = check.home + "/OB_UKSH.gml";
    Check(Gunzip(vfr, gml), "the exchange file is unpacked");
    QProcess again;
    StartProgram(again, check.tarvo, env, {gml});
    Check(again.waitForStarted(10000), "the program starts with the GML file");
    ConfirmNewDrawing(QString::number(again.processId()));
    const int gmlInk = WaitForTheDrawing(again, check.home + "/OB_UKSH.qyd", 2000);
    GrabScreen().save(kept + "gml.png");
    std::printf("  %d coloured pixels in the map\n", gmlInk);
    Check(gmlInk > 2000, "the GML file's drawing shows in the map");
    Check(EndThroughTheMenu(again) == 0, "\"Konec\" ends the program with exit code 0");
    return Outcome(kept);
}
