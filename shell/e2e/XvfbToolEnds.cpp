// The end of the program with each tool of the drawing toolbar running, checked end to end on a real X
// display (run under xvfb-run): notes holding the known line go under edit through a file list; a button
// of the "Kreslení" toolbar is clicked (its tool window shows, where it has one) and "Výkres", "Konec",
// "Ano" end the program: with exit code 0 and no report of the sanitizers, for every button in turn.
//
// Usage: tarvo_xvfb_toolends <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>

#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString notes = WriteKnownLineNotes(check.home, 100000);
    const QString list = check.home + "/open.KUK";
    WriteFile(list, (notes + " /E\r\n").toUtf8());
    const QProcessEnvironment env = ProgramEnvironment(check.home);
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-toolends-";
    const char* const tools[] = {
        "Kresli dle elementu", "Vlož linii",  "Vlož útvar", "Vlož vrchol", "Zruš vrchol",
        "Přesun vrchol",       "Vlož kruh",   "Vlož text",  "Edituj text", "Vlož kótu ->",
        "Vlož kótu -/",        "Vlož značku", "Posunout",   "Zruš element"};
    int clean = 0, windows = 0;
    for (const char* tool : tools) {
        const QString caption = QString::fromUtf8(tool);
        QProcess program;
        StartProgram(program, check.tarvo, env, {list}, QProcess::ForwardedOutputChannel);
        program.waitForStarted(10000);
        const QRect box = WaitForTheLineBox(program, kept + "start.png");
        Check(!box.isNull(), "the notes show, for \"" + std::string(tool) + "\"");
        const QString pid = QString::number(program.processId());
        const QStringList before = VisibleWindows(pid);
        FocusMainWindow(program);
        // The drawing toolbar lies left of the map.
        const QPoint at = TextOnScreen(GrabScreen(), caption, QRect(0, 40, 160, 420));
        Check(!at.isNull(), "the toolbar shows \"" + std::string(tool) + "\"");
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        // The tool's window, where it has one, and then the windows standing still: the menu and the
        // question that the end waits for must be the only windows that come after.
        QStringList now = before;
        for (QElapsedTimer t; now == before && (t.isValid() || (t.start(), true)) && t.elapsed() < 5000;) {
            Settle(200);
            now = VisibleWindows(pid);
        }
        for (QStringList last; last != now;) {
            last = now;
            Settle(700);
            now = VisibleWindows(pid);
        }
        windows += now != before;
        const int rc = EndThroughTheMenuOf(program);
        const QByteArray errors = program.readAllStandardError();
        std::fputs(errors.constData(), stderr);
        const bool sanitizer = errors.contains("Sanitizer") || errors.contains("runtime error");
        Check(rc == 0 && !sanitizer,
              "with \"" + std::string(tool) + "\" running " + (now != before ? "and its window open " : "") +
                  "\"Konec\" ends with exit code 0 and no sanitizer report (" + std::to_string(rc) + ")");
        clean += rc == 0 && !sanitizer;
    }
    std::printf("  %d of %zu ends clean, %d with a tool window open\n", clean, std::size(tools), windows);
    Check(windows >= 5, "the tools with windows showed them");
    return Outcome(kept);
}
