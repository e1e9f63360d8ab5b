// A GRE drawing in the running program on a real X display (run under xvfb-run): a drawing of one
// diagonal polyline on level -1, whose ".COL" gives the level colour 3, is named on the command line.
// The map shows the polyline in that colour; Ctrl+I and a click on it list the element's lines in the
// window "Informace o objektu".
//
// Usage: tarvo_xvfb_gre <path of the tarvo program>
#include "formats/gre/dGreObj.h"
#include "formats/gre/tests/GreWriter.h"
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QProcess>
#include <QRect>

#include <cstdio>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The polyline from (10, 10) to (120, 120) m, drawn, over two cells of the drawing's grid.
QString WriteDrawing(const QString& folder) {
    const QString name = folder + "/VYKRES.GRN";
    WriteFile(folder + "/VYKRES.COL", "-1 3\r\n");
    TGre_Obj g(name.toStdString(), GreZapis, true, false, false);
    GtPolyl pl{};
    pl.vrch = 2;
    pl.v[0].yx = {10000, 10000};
    pl.v[0].AtrS.geo = 1;
    pl.v[1].yx = {120000, 120000};
    TGreWriter(g).Add(-1, epline, &pl, 2 + 2 * 22, {}, ReducedLim({{10000, 10000}, {120000, 120000}}));
    return name;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& tarvo = check.tarvo;
    const QString& home = check.home;
    const QString drawing = WriteDrawing(check.docs);
    const std::string channel = "xvfbgre" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-gre-";
    QProcess program;
    StartProgram(program, tarvo, ProgramEnvironment(home), {drawing, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the drawing");
    const QRect box = WaitForTheLineBox(program, kept + "shot.png");
    Check(!box.isNull(), "the map shows the polyline in its level colour");
    if (!box.isNull()) {
        std::printf("  polyline box %d,%d %dx%d\n", box.left(), box.top(), box.width(), box.height());
        Check(box.width() > 20 && box.height() > 20, "the polyline runs across the map");
        // The polyline's end at (120, 120) m: the top right of its box.
        const QString text = InfoTextAt(program, {box.right() - 1, box.top() + 1}, kept + "info.png");
        Check(text.startsWith("1 - ") && text.contains("VYKRES.GRN"), "the window names the drawing");
        Check(text.contains(QString::fromUtf8("Hl=-1 P_lineKT2 El_Index=2")), "it lists the element's lines");
    }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
    return Outcome(kept);
}
