// The information tool checked end to end on a real X display (run under xvfb-run): notes holding one
// known diagonal line open through a file list; Ctrl+I shows the window "Informace o objektu", and a
// click on the line's end lists the line there. The window's text, copied as the user copies it, names
// the drawing and holds the line's listing: its type, level and element number, its limits and its
// vertex table.
//
// Usage: tarvo_xvfb_infotool <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QThread>

#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    const std::string channel = "xvfbinfo" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-infotool-";
    QProcess program;
    const QRect box = StartOnTheKnownLine(program, tarvo, home, channel, kept + "start.png");
    // The line's end at the world origin: the top right of its box.
    const QString text = InfoTextAt(program, {box.right() - 1, box.top() + 1}, kept + "info.png");
    Check(text.startsWith("1 - ") && text.contains("line.POG"), "the window names the drawing of the object");
    Check(text.contains(QString::fromUtf8("\n 115     : Hladina=10 Ind.elem=")),
          "it lists the line's type, level and element number");
    Check(text.contains("  Y.min=") && text.contains("  Y.max="), "it lists the line's limits");
    Check(text.contains(QString::fromUtf8("N   PID     Y.obr      X.obr")) && text.contains("/2 L=1414.21m") &&
              text.count(QString::fromUtf8("poloha nezadána")) == 2,
          "it lists the line's vertex table with its length and its two vertices");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
    return Outcome(kept);
}
