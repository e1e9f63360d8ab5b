// The GPS window checked end to end on a real X display (run under xvfb-run): the program starts empty in
// a fresh home; "Výkres" → "Nastavení" → "GPS" shows the window "GPS" beside the main window, and the
// program ends with it showing.
//
// Usage: tarvo_xvfb_gps <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QProcess>
#include <QRect>

#include <string>

using namespace tarvo;
using namespace tarvo::test;

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const std::string channel = "xvfbgps" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-gps-";
    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(check.home),
                 {QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts empty");
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Check(shown.size() == 1, "the main window shows alone");
    Xdotool({"windowfocus", "--sync", shown.value(0)});
    Xdotool({"mousemove", "--window", shown.value(0), "25", "12", "click", "1"});
    WaitForNewWindow(program, shown, shown);
    Check(ClickText(QString::fromUtf8("Nastavení"), QRect(0, 0, 500, 900), 10000),
          "\"Výkres\" lists \"Nastavení\"");
    Settle();
    Check(ClickText("GPS", QRect(0, 0, 900, 1000), 10000), "\"Nastavení\" lists \"GPS\"");
    const QString gps = WaitForWindowNamed(QString::number(program.processId()), "GPS");
    Check(!gps.isEmpty(), "the item shows the window \"GPS\"");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
    return Outcome(kept);
}
