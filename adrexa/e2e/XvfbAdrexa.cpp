// Adrexa end to end on a virtual X display, with a private home: the unpacked municipality file typed into
// the file-name edit, the load started, the target folder typed into the folder dialog; the window's layer
// list shows seven rows on the screen; every layer ticked and written; the program ends by itself with 0,
// the folder holds the database and seven drawings with their link files, GDAL reads the parcels, and the
// settings file keeps the window's and the writer's sections.
#include "shell/e2e/XvfbSupport.h"

#include "platform/testsupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace tarvo::test;

namespace {

// The rows of text in a strip of the screen: runs of pixel rows with dark pixels, taller than two rows.
int TextRows(const QImage& screen, const QRect& strip) {
    int rows = 0, run = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y) {
        bool ink = false;
        for (int x = strip.left(); x <= strip.right() && !ink; ++x)
            ink = qGray(screen.pixel(x, y)) < 100;
        if (ink)
            ++run;
        else {
            rows += run > 2 ? 1 : 0;
            run = 0;
        }
    }
    return rows + (run > 2 ? 1 : 0);
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun run(argc, argv);
    if (run.tarvo.isEmpty())
        return 2;
    PrepareHome(run.home);
    const QString data = run.home + "/data", out = run.home + "/out";
    QDir().mkpath(data);
    QDir().mkpath(out);
    const QString xml = data + "/OB_UKSH.xml";
    const std::string bytes = ReadGzTestFile(TARVO_TESTDATA "/cuzk-ruian-vfr/OB_UKSH.xml.gz");
    WriteFile(xml, QByteArray(bytes.data(), qsizetype(bytes.size())));

    QProcess program;
    StartProgram(program, run.tarvo, ProgramEnvironment(run.home), {});
    const QString pid = QString::number(program.processId());
    const QString window = WaitForWindowNamed(pid, "Import RUIAN", 20000);
    Check(!window.isEmpty(), "the window \"Import RUIAN\" shows");
    if (window.isEmpty())
        return Outcome();
    WaitForStillWindow(program, window);
    // The file-name edit has the focus first; Tab leads past its browse button to the load.
    Xdotool({"windowfocus", "--sync", window});
    Settle(300);
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "--delay", "5", xml});
    Settle(500);
    Xdotool({"key", "Tab", "Tab", "space"});
    const QStringList dialog = WaitForNewWindow(program, {window}, {window});
    Check(dialog.size() == 2, "the folder dialog shows");
    if (dialog.size() == 2) {
        const QString d = dialog.front() == window ? dialog.back() : dialog.front();
        Check(TypeIntoDialog(pid, d, out), "the folder typed into the folder dialog");
    }
    const QRect area = WindowRect(window);
    QImage screen =
        WaitForScreen(program, [&](const QImage& s) { return !TextOnScreen(s, "ADRESY", area).isNull(); });
    Check(!screen.isNull(), "the layers show in the list");
    screen.save(run.home + "/adrexa.png");
    const QPoint label = TextOnScreen(screen, "Načtené vrstvy", area);
    const QPoint dgn = TextOnScreen(screen, "Vybrané vrstvy  do Dgn", area);
    Check(!label.isNull() && !dgn.isNull(), "the list's label and the DGN button show");
    if (!label.isNull() && !dgn.isNull()) {
        const int rows = TextRows(
            screen, QRect(area.left() + 8, label.y() + 12, area.width() - 16, dgn.y() - label.y() - 30));
        Check(rows == 7, "seven text rows in the layer list (" + std::to_string(rows) + ")");
    }
    Check(ClickText("Zapni všechny vrstvy", area), "select all");
    Settle(300);
    Check(ClickText("Vybrané vrstvy  do Dgn", area), "DGN");
    const bool ended = program.waitForFinished(120000);
    Check(ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
          "the program ends with exit code 0");

    Check(QFile::exists(out + "/OB_UKSH.sqlite"), "the database");
    const QStringList layers = {"OBCE", "CASTOBCE", "KATASTRY", "ZSJ", "PARCELY", "STAVBY", "ADRESY"};
    int pairs = 0;
    for (const QString& l : layers)
        pairs += QFile::exists(out + "/" + l + ".dgn") && QFile::exists(out + "/" + l + ".dgx") ? 1 : 0;
    Check(pairs == 7, "seven drawings with their link files (" + std::to_string(pairs) + ")");
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        const std::string n =
            RunTool("ogrinfo -ro -al '" + (out + "/PARCELY.dgn").toStdString() + "' | grep -c '^OGRFeature'");
        Check(n == "6344\n", "ogrinfo reads 6,344 features from PARCELY.dgn (" + n + ")");
    } else {
        std::printf("skipped: ogrinfo (gdal-bin) is not installed, PARCELY.dgn is not read by GDAL\n");
    }
    const QString ini = run.home + "/Documents/OrvanCz/adrexa/adrexa.ini";
    const std::string settings = ReadTestFile(ini.toStdString());
    Check(settings.find("[MainRuian]") != std::string::npos, "the settings' section \"MainRuian\"");
    Check(settings.find("[FRuianImport]") != std::string::npos, "the settings' section \"FRuianImport\"");
    return Outcome(run.home);
}
