// A WMTS layer in the running program on a real X display (run under xvfb-run), its server on 127.0.0.1
// giving its capabilities and never answering a tile: the layer is connected in "Správce WMS" (the WMTS
// tab, "Připojit grid", "OK") and a map window shows it. Its tiles are asked for and do not come,
// yet the program stays free: its menu opens, and "Konec" ends it with exit code 0 while they are still
// asked for.
//
// Usage: tarvo_xvfb_wmts <path of the tarvo program>
#include "raster/tests/WmsHarness.h"
#include "raster/tests/WmtsFixtures.h"
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    TWmsHarness server;
    TAnswerGate gate;
    gate.Hold();
    auto tiles = std::make_shared<std::atomic<int>>(0);
    server.SetQueryAnswer(
        "/wmts", [pass = gate.Passer(), tiles](const std::string& query) -> TWmsHarness::TAnswer {
            if (QString::fromStdString(query).contains("request=GetCapabilities", Qt::CaseInsensitive))
                return {200, WmtsCaps(), "text/xml"};
            ++*tiles;
            pass();
            return {404, "late", "text/plain"};
        });
    const QString cache = check.home + "/cache";
    QDir().mkpath(cache);
    // The server register of the data folder, "OrvanCz" of the documents.
    WriteFile(check.home + "/Documents/OrvanCz/WmTs6.def",
              QString("[WMTS]\r\ncount=1\r\nURL_0=%1/wmts|grid\r\n[grid]\r\nLayer=grid\r\nDataDir=%2\r\n")
                  .arg(QString::fromStdString(server.Url()), cache)
                  .toUtf8());

    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(check.home), {});
    Check(program.waitForStarted(10000), "the program starts");
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Check(shown.size() == 1, "the main window shows alone");
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-wmts";
    // Its toolbar's "Správce WMS", the dialog's tab "WMTS", "Připojit grid", then "OK".
    const QRect toolbar(0, 0, 1280, 80);
    if (ClickText(QString::fromUtf8("Správce WMS"), toolbar)) {
        const QStringList now = WaitForNewWindow(program, shown, shown);
        Check(HasNewWindow(now, shown), "the map-service dialog shows");
        QRect dialog;
        for (const QString& w : now)
            if (!shown.contains(w))
                dialog = WindowRect(w);
        if (ClickText("WMTS", dialog) && ClickText(QString::fromUtf8("Připojit grid"), dialog)) {
            // Connected, the button offers to disconnect.
            Check(!WaitForText(QString::fromUtf8("Odpojit grid"), dialog).isNull(), "the layer is connected");
            ClickText("OK", dialog);
        }
    }
    // The layer's map window asks for its tiles, which do not come.
    QElapsedTimer t;
    t.start();
    while (*tiles == 0 && t.elapsed() < Patience(30000) && program.state() == QProcess::Running)
        Settle(300);
    Check(*tiles > 0, "the map window asks the server for its tiles");
    if (Failures > 0)
        GrabScreen().save(kept + "-map.png");

    const int rc = EndThroughTheMenu(program);
    Check(rc == 0, "\"Konec\" ends it with exit code 0 while the tiles are asked for");
    return Outcome(kept);
}
