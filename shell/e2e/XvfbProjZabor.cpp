// A land-take project in the running program on a real X display (run under xvfb-run): a new project file
// named on the command line opens the window "Projekt zábor", its page "Soubory" with "Vytvoř zábory" on the
// screen; the program ends through its menu with the window showing.
//
// Usage: tarvo_xvfb_projzabor <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QProcess>

#include <cstdio>

using namespace tarvo::test;

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString project = check.docs + "/stavba/stavba.PRJZ";
    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(check.home), {project});
    Check(program.waitForStarted(10000), "the program starts with the project");
    const QString pid = QString::number(program.processId());
    const QString window = WaitForWindowNamed(pid, QString::fromUtf8("Projekt zábor"), 30000);
    Check(!window.isEmpty(), "the window \"Projekt zábor\" shows");
    if (!window.isEmpty()) {
        // At the screen's bottom right, clear of the main window's menu.
        const QRect at = WindowRect(window);
        Xdotool({"windowmove", "--sync", window, QString::number(1280 - at.width() - 10),
                 QString::number(1024 - at.height() - 40)});
        Xdotool({"windowraise", window});
        Settle(800);
        const QRect rect = WindowRect(window);
        Check(!WaitForText(QString::fromUtf8("Soubory"), rect, 10000).isNull(), "its page \"Soubory\" shows");
        Check(!WaitForText(QString::fromUtf8("Vytvoř zábory"), rect, 10000, TCaption::Disabled).isNull(),
              "\"Vytvoř zábory\" shows, unavailable before the tests");
        Check(QDir(check.docs + "/stavba").exists(), "the project folder is made");
    }
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-projzabor.png";
    GrabScreen().save(kept);
    Check(EndThroughTheMenuOf(program) == 0, "it ends through its menu with exit code 0");
    return Outcome(kept);
}
