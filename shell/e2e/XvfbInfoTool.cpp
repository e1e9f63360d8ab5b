// The information tool checked end to end on a real X display (run under xvfb-run): notes holding one
// known diagonal line open through a file list; Ctrl+I shows the window "Informace o objektu", and a
// click on the line's end lists the line there. The window's text, copied as the user copies it, names
// the drawing and holds the line's listing: its type, level and element number, its limits and its
// vertex table.
//
// Usage: tarvo_xvfb_infotool <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <tarvo program>\n", argv[0]);
        return 2;
    }
    const QString tarvo = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir home;
    PrepareHome(home.path());
    const std::string channel = "xvfbinfo" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-infotool-";
    QProcess program;
    const QRect box = StartOnTheKnownLine(program, tarvo, home.path(), channel, kept + "start.png");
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
    if (Failures > 0)
        std::printf("  screens kept as %s*.png\n", kept.toLocal8Bit().constData());
    std::printf("%s\n", Failures == 0 ? "passed" : "failed");
    return Failures == 0 ? 0 : 1;
}
