// The DGN menu in the running program on a real X display (run under xvfb-run): a DGN drawing opened for
// editing through "Výkres" → "Otevřít" and its dialog shows the menu "Dgn" with its nine commands
// enabled (their captions dark on light; the grab stays beside the test); "Dgn list" shows its window,
// which Escape closes.
//
// Usage: tarvo_xvfb_dgnmenu <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace tarvo::test;

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    // A copy: the drawing is opened for editing.
    const QString drawing = check.docs + "/SMALL.DGN";
    if (!QFile::copy(TARVO_TESTDATA "/gdal-dgn/smalltest.dgn", drawing)) {
        Check(false, "the sample DGN is copied");
        return Outcome();
    }
    const std::string channel = "xvfbdgn" + std::to_string(QCoreApplication::applicationPid());
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-dgnmenu-";
    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(check.home),
                 {QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts without a drawing");
    const QString pid = QString::number(program.processId());
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Check(shown.size() == 1 && Xdotool({"windowfocus", "--sync", shown.value(0)}),
          "the main window takes the focus");

    // "Výkres", "Otevřít" by its key, the drawing's path typed into the dialog.
    OpenThroughTheDialog(program, shown, drawing);

    // The menu "Dgn" shows once the drawing is under edit.
    const QRect bar(0, 0, 1280, 60);
    const QPoint title = WaitForText("Dgn", bar);
    Check(!title.isNull(), "the menu \"Dgn\" shows in the menu bar");
    const QStringList before = VisibleWindows(pid);
    if (!title.isNull())
        Xdotool({"mousemove", QString::number(title.x()), QString::number(title.y()), "click", "1"});
    const QStringList menu = WaitForNewWindow(program, before, before);
    Check(HasNewWindow(menu, before), "a click on it opens the menu");
    QRect popup;
    for (const QString& w : menu)
        if (!before.contains(w))
            popup = WindowRect(w);
    const std::vector<const char*> items{"Dgn list",       "Kopie vybraných", "Záměna bunek",
                                         "Rušení MSLINKu", "KN_Mslinky",      "Mslink",
                                         "Vlož MSLINK",    "Pline->Shape",    "Hledej text"};
    const auto at = [&](const QImage& s, const char* item) {
        return popup.isEmpty() ? QPoint() : TextOnScreen(s, QString::fromUtf8(item), popup);
    };
    // The menu once it is drawn whole (its last item shown in two grabs in a row).
    QImage screen = WaitForScreen(
        program, [&](const QImage& s) { return !at(s, items.back()).isNull(); }, 20000);
    if (screen.isNull())
        screen = GrabScreen();
    screen.save(kept + "menu.png");
    std::set<int> rows;
    for (const char* item : items) {
        const QPoint found = at(screen, item);
        Check(!found.isNull(), std::string("the menu shows \"") + item + "\" enabled");
        if (!found.isNull())
            rows.insert(found.y() / 4);
    }
    Check(rows.size() == 9, "the nine items stand on their own rows");
    // The captions are found dark on light only: the map toolbar's grey "Minulé okno" (no view before) is
    // not.
    Check(TextOnScreen(screen, QString::fromUtf8("Minulé okno"), QRect(0, 0, 1280, 90)).isNull(),
          "a disabled caption is not taken for an enabled one");

    // "Dgn list" shows the listing's window; Escape closes it.
    Check(!popup.isEmpty() && ClickText("Dgn list", popup), "\"Dgn list\" is clicked");
    const QString list = WaitForWindowNamed(pid, "Dgn list", 20000);
    Check(!list.isEmpty(), "the window \"Dgn list\" shows");
    if (!list.isEmpty()) {
        Check(!WaitForTextIn(program, list, "Level symbology", 20000).isNull(),
              "it lists the drawing's element types");
        GrabScreen().save(kept + "list.png");
        Xdotool({"windowfocus", "--sync", list});
        Xdotool({"key", "Escape"});
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && VisibleWindows(pid).contains(list))
            Settle(200);
        Check(!VisibleWindows(pid).contains(list), "Escape closes it");
    }
    Check(EndThroughTheChannel(program, channel) == 0, "it ends through its channel with exit code 0");
    return Outcome(kept);
}
