// The real-estate register of the land consolidation checked end to end on a real X display (run under
// xvfb-run): the outside sample's work database (its owners given short identifiers) made into notes
// linked to it and opened for edit. "&Poznámky" → "Pozemkové úpravy" → "Soupis nemovitostí" shows the
// register's window and the drawing's parcel selection (the screen kept beside the check); the parcels of
// LV 226 are loaded from a file through the selection's "Načíst", an output file and sketch 5 are given, and
// "Uložit" writes the workbook in which an outside reader (openpyxl) finds the 43 parcel numbers that GDAL
// lists for LV 226.
//
// Usage: tarvo_xvfb_pozupr <path of the tarvo program>
#include "consolidation/qt/tests/RegisterSample.h"
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& home = check.home;
    const std::string db = RegisterSampleDb(home.toStdString());
    if (db.empty()) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    const std::string drawing = RegisterSampleDrawing(db, TARVO_LYXFEAT);
    // The drawing as graphic notes (the same container) linked to the database, under edit through a file
    // list's option "/E".
    const QString notes = home + "/Export_vse.POG";
    Check(!drawing.empty() && std::filesystem::copy_file(drawing, notes.toStdString()) &&
              TDrawingMaker().LinkCopy(drawing, notes.toStdString(), db),
          "the work database becomes notes linked to it");
    if (drawing.empty())
        return Outcome();
    const std::vector<TGdalParcel> lv226 = GdalParcelsOfLv(UnzipExportVse(home.toStdString()), 226);
    Check(lv226.size() == 43, "GDAL lists the 43 parcels of LV 226");
    std::string csv;
    for (const TGdalParcel& p : lv226)
        csv += p.Csv();
    const std::vector<std::string> expected = SortedTexts(lv226);
    const QString list = home + "/lv226.csv", output = home + "/soupis.xlsx";
    WriteFile(list, QByteArray::fromStdString(csv));

    const std::string channel = "xvfbpozupr" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartOnNotesUnderEdit(program, check.tarvo, home, notes, channel);
    const QString pid = QString::number(program.processId());
    WaitForTheMainWindowAlone(program);
    const QImage started = WaitForStillScreen(program, 120000);
    Check(!started.isNull(), "the drawing shows");
    const QString main = MainWindowOf(pid);
    const QRect bar = WindowRect(main).adjusted(0, 0, 0, -(WindowRect(main).height() - 60));
    const QRect screen(0, 0, 1280, 1024);
    FocusMainWindow(program);
    Check(ClickText(QString::fromUtf8("Poznámky"), bar), "the drawing menu \"&Poznámky\" is there");
    Check(ClickText(QString::fromUtf8("Pozemkové úpravy"), screen), "its submenu \"Pozemkové úpravy\" shows");
    Check(ClickText(QString::fromUtf8("Soupis nemovitostí"), screen),
          "its item \"Soupis nemovitostí\" shows");
    const QString window = WaitForWindowNamed(pid, QString::fromUtf8("Soupis nemovitostí"), 60000);
    // The selection is captioned "Výběr centroidů" until its list first changes, then by the drawing and
    // the count.
    const QString stem = "Export_vse";
    QString selection = WaitForWindowNamed(pid, QString::fromUtf8("Výběr centroidů"), 5000);
    if (selection.isEmpty())
        selection = WaitForWindowNamed(pid, stem + " (", 20000);
    Check(!window.isEmpty(), "the window \"Soupis nemovitostí\" shows");
    Check(!selection.isEmpty(), "the drawing's parcel selection shows");
    if (window.isEmpty() || selection.isEmpty())
        return Outcome();
    // Side by side: the register at the left, the selection at the right.
    Xdotool({"windowmove", "--sync", window, "0", "80"});
    Xdotool({"windowmove", "--sync", selection, "760", "80"});
    Settle(800);
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-pozupr.png";
    QFile::remove(kept);
    GrabScreen().save(kept);

    // The parcels of the file replace the selection.
    const QStringList before = VisibleWindows(pid);
    Check(ClickTextIn(program, selection, QString::fromUtf8("Načíst")), "the selection's \"Načíst\" shows");
    const QStringList open = WaitForNewWindow(program, before, before);
    const QString fileDialog = NewWindowIn(open, before);
    Check(!fileDialog.isEmpty() && TypeIntoDialog(pid, fileDialog, list), "the parcel list file is chosen");
    const QString kind = WaitForWindowNamed(pid, QString::fromUtf8("Zvolte typ vložení"), 20000);
    Check(!kind.isEmpty(), "the selection asks how to take the file");
    FocusWindow(kind);
    Xdotool({"key", "Return"});
    Check(!WaitForWindowNamed(pid, stem + " (43)", 60000).isEmpty(), "the selection holds the 43 parcels");

    // The output file, the sketch number, "Uložit".
    FocusWindow(window);
    const QStringList shown = VisibleWindows(pid);
    Check(ClickTextIn(program, window, "..."), "the output file's button shows");
    const QString saveDialog = NewWindowIn(WaitForNewWindow(program, shown, shown), shown);
    Check(!saveDialog.isEmpty() && TypeIntoDialog(pid, saveDialog, output), "the output file is named");
    const QPoint nacrt = WaitForTextIn(program, window, QString::fromUtf8("Náčrt"));
    Check(!nacrt.isNull(), "the sketch number's field shows");
    Xdotool({"mousemove", QString::number(nacrt.x()), QString::number(nacrt.y() + 22), "click", "--repeat",
             "3", "1"});
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "5"});
    Settle(500);
    const QRect below(nacrt.x() - 80, nacrt.y() + 30, 220, 90);
    Check(ClickText(QString::fromUtf8("Uložit"), below), "\"Uložit\" of the register is available");
    Check(WaitForFile(program, output), "the register's workbook is written");
    std::vector<std::string> numbers = ParcelTexts(ReadBack(PU_ROWS, output.toStdString()).Of("N_5"));
    std::sort(numbers.begin(), numbers.end());
    std::printf("  %zu parcel numbers read back\n", numbers.size());
    Check(numbers == expected, "openpyxl reads the 43 parcel numbers of LV 226 in the sketch's sheet");
    Check(!WaitForWindowNamed(pid, stem + " (0)", 20000).isEmpty(), "the selection is emptied after");
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    return Outcome(kept);
}
