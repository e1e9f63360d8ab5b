// The comparison with the cadastral database checked end to end on a real X display (run under xvfb-run):
// the sample's drawing made with the program's own catalogue, as graphic notes (the same container) under
// edit and linked to the sample's work database; "&Poznámky" → "Porovnání s databází" compares its parcels,
// "Vizualizace" sets the coloured range to 0 / 0 and "Zobrazit" fills the parcels of a non-zero deviation:
// 1700 (−46 m²) in the colour of the negative ones, 1420/1 (+141 m²) in that of the positive ones, and 1420/2
// (a deviation of 0) in neither, 1335/2 (+1 m², below the default range's 2) in the positive one; none of
// them in either colour before; the settings keep the range 0 / 0 afterwards (over a kept 2 / 500). A refresh
// that runs into an error (the parcel table renamed away) keeps the commands locked while its message shows:
// the drawing toolbar's "Vlož linii" shows unavailable then and is back afterwards, with the menu's "Nové
// okno". The grabs stay beside the test.
//
// Usage: tarvo_xvfb_nyspa <path of the tarvo program>
#include "areas/UNyspComp.h"            // ErrFilFromText, ErrFilToText
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "foundation/DSysUtil_Palette.h"
#include "platform/Db.h"
#include "platform/IniFile.h"
#include "shell/e2e/VfkDrawingMaker.h"
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Points inside the parcels, from the sample itself:
//   ogrinfo -ro -dialect SQLite -sql "SELECT KMENOVE_CISLO_PAR, PODDELENI_CISLA_PAR,
//     ST_AsText(ST_PointOnSurface(GEOMETRY)) FROM PAR" Export_vse.vfk
// gives (easting, northing) = (−Y, −X) of the drawing's world.
struct TParcela {
    const char* Name;
    TDPoint At;
};
const TParcela Minus{"1700", {1163590.14, 780727.945779}};
const TParcela Plus{"1420/1", {1162952.6, 781254.652443}};
const TParcela Zero{"1420/2", {1163050.88, 781227.255302}};
const TParcela One{"1335/2", {1162792.575, 782701.249507}}; // +1 m²: shown only with the range from 0

// The share of the 7 × 7 pixels about the point that show the colour.
double Share(const QImage& screen, const QPoint& at, QRgb colour) {
    int n = 0, all = 0;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (!screen.rect().contains(p))
                continue;
            ++all;
            n += (screen.pixel(p) | 0xFF000000) == (colour | 0xFF000000);
        }
    return all == 0 ? 0 : double(n) / all;
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString& home = check.home;
    if (ExportVseDb().empty()) {
        std::printf("no outside test data: skipped\n");
        return 0;
    }
    const QString notes = home + "/Export_vse.POG";
    std::vector<TDPoint> vertices;
    {
        TDrawingMaker maker;
        const std::string drawing = maker.MakeFromSample(home.toStdString(), TARVO_LYXFEAT);
        Check(!drawing.empty() && std::filesystem::exists(drawing), "the work database becomes the drawing");
        if (drawing.empty())
            return Outcome();
        std::filesystem::copy_file(drawing, notes.toStdString());
        Check(maker.LinkCopy(drawing, notes.toStdString(), home.toStdString() + "/Export_vse.sqlite"),
              "the notes are linked to the database");
        vertices = maker.Vertices;
    }

    // A kept range of 2 / 500, so that the maximum typed is seen taken: 0 is also its default.
    const QString ini = check.docs + "/tarvo.ini";
    WriteFile(ini, QByteArray("[FNyspaComp\\]\r\nErrFil0=") +
                       QByteArray::fromStdString(ErrFilToText(TNyspaErrFill{2, 500})) + "\r\n");
    const std::string channel = "xvfbnyspa" + std::to_string(QCoreApplication::applicationPid());
    QProcess program;
    StartOnNotesUnderEdit(program, check.tarvo, home, notes, channel);
    const QString pid = QString::number(program.processId());

    InitDrawingPalette();
    const QRgb boundary = ParcelBoundaryColour;
    QRect box;
    // The world is placed on the screen while the map shows alone.
    const QImage clear = WaitForTheBoundaries(program, boundary, box);
    const TMapOnScreen onScreen(clear, boundary, vertices);
    std::printf("  %.0f %% of the vertices fall on the boundaries drawn\n", onScreen.OnInk() * 100);
    Check(onScreen.OnInk() >= 0.6, "the world is placed on the screen by the drawn boundaries");
    Check(Share(clear, onScreen(Zero.At), boundary) == 0,
          std::string(Zero.Name) + " is inside, off its boundary");
    const QString main = MainWindowOf(pid);
    const QRect bar = WindowRect(main).adjusted(0, 0, 0, -(WindowRect(main).height() - 60));
    Xdotool({"windowfocus", "--sync", main});
    // Where the drawing toolbar's "Vlož linii" (command 62) and the menu "Okna" stand.
    const QPoint linie = WaitForText(QString::fromUtf8("Vlož linii"), QRect(0, 40, 200, 400), 60000);
    const QPoint okna = WaitForText("Okna", bar, 60000);
    Check(!linie.isNull() && !okna.isNull(), "\"Vlož linii\" shows enabled, and the menu \"Okna\"");
    const QRect linieBox(linie.x() - 70, linie.y() - 12, 140, 24);
    Check(ClickText(QString::fromUtf8("Poznámky"), bar, 60000), "the drawing menu \"&Poznámky\" is there");
    Check(ClickText(QString::fromUtf8("Porovnání s databází"), QRect(0, 0, 1280, 1024), 60000),
          "its item \"Porovnání s databází\" shows");
    const QString window = WaitForWindowNamed(pid, QString::fromUtf8("Porovnání s databází"), 180000);
    Check(!window.isEmpty(), "the comparison window shows its comparison");
    if (window.isEmpty())
        return Outcome();
    // At the screen's bottom left, clear of the parcels checked.
    Xdotool({"windowmove", "--sync", window, "0", QString::number(1024 - WindowRect(window).height() - 40)});
    Check(ClickTextIn(program, window, "Vizualizace", 120000), "its \"Vizualizace\" shows");
    const QString viz = WaitForWindowNamed(pid, "Nyspa-vizualizace odchylek", 60000);
    Check(!viz.isEmpty(), "the colouring dialog opens");
    // Typed into only once it stands in its place with its text drawn: keys that come earlier are lost on a
    // slow machine. (Its field's caret blinks, so its pixels never stand still.)
    QRect vizBefore;
    WaitForScreen(
        program,
        [&](const QImage& s) {
            const QRect place = WindowRect(viz);
            const bool placed = !place.isEmpty() && place == vizBefore;
            vizBefore = place;
            return placed && !TextOnScreen(s, QString::fromUtf8("Výška popisu"), place).isNull();
        },
        60000);
    // The range 0 / 0: every non-zero deviation.
    Xdotool({"windowfocus", "--sync", viz});
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "0"});
    Xdotool({"key", "Tab"});
    Xdotool({"key", "ctrl+a"});
    Xdotool({"type", "0"});
    Xdotool({"key", "Return"});
    Check(WaitForWindowGone(pid, viz, 60000), "the colouring dialog takes the range and closes");
    Xdotool({"windowraise", window});
    const QRect win = WindowRect(window).adjusted(-4, -30, 4, 4);
    const QRgb minus = 0xFF808080, plus = 0xFFFFFF00; // the default colours: grey and yellow
    const struct {
        const TParcela& P;
        QRgb Colour; // 0: none
    } parcels[] = {{Minus, minus}, {Plus, plus}, {One, plus}, {Zero, 0}};
    // Before "Zobrazit" no parcel checked shows either colour, so what shows after comes from it.
    const QImage before = GrabScreen();
    for (const auto& [p, colour] : parcels) {
        const QPoint at = onScreen(p.At);
        Check(!win.contains(at) && WindowRect(main).contains(at), std::string(p.Name) + " is in the map");
        Check(Share(before, at, minus) == 0 && Share(before, at, plus) == 0,
              std::string(p.Name) + " shows no deviation colour before \"Zobrazit\"");
    }
    Check(ClickTextIn(program, window, "Zobrazit", 60000), "\"Zobrazit\" shows");
    // The fill itself: each coloured parcel at least half in its colour.
    const auto filled = [&](const QImage& s) {
        for (const auto& [p, colour] : parcels)
            if (colour && Share(s, onScreen(p.At), colour) < 0.5)
                return false;
        return true;
    };
    QImage screen = WaitForScreen(program, filled);
    Check(!screen.isNull(), "the map fills the parcels of a deviation");
    if (screen.isNull())
        screen = GrabScreen();
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-nyspa.png";
    QFile::remove(kept);
    screen.save(kept);
    for (const auto& [p, colour] : parcels) {
        const QPoint at = onScreen(p.At);
        for (const QRgb c : {minus, plus}) {
            const double share = Share(screen, at, c);
            std::printf("  %s at (%d, %d): %.0f %% of colour %06x\n", p.Name, at.x(), at.y(), share * 100,
                        unsigned(c & 0xFFFFFF));
            if (c == colour)
                Check(share >= 0.5, std::string(p.Name) + " shows its deviation's colour");
            else
                Check(share == 0, std::string(p.Name) + " shows no other deviation colour");
        }
    }

    // A run keeps the commands locked, but for six, until it is over, its message too: with the parcel table
    // gone, "Obnovit tabulku" runs into an error, and while its message shows "Vlož linii" (command 62) is
    // unavailable; it is back once the message is closed, and so is "Nové okno" (command 3, one of the six:
    // it stands only in the menu "Okna", which the message keeps closed).
    {
        platform::TDbConnection db(home.toStdString() + "/Export_vse.sqlite",
                                   platform::TDbConnection::TOpen::ReadWrite);
        db.Exec("ALTER TABLE PAR RENAME TO PAR_PRYC");
    }
    // The fill shows before its run unlocks the commands.
    Check(!WaitForText(QString::fromUtf8("Vlož linii"), linieBox, 60000).isNull(),
          "\"Vlož linii\" is available beside the window");
    const QStringList shown = VisibleWindows(pid);
    Check(ClickTextIn(program, window, "Obnovit tabulku", 60000), "\"Obnovit tabulku\" shows");
    QString message;
    for (QElapsedTimer t;
         message.isEmpty() && (!t.isValid() || t.elapsed() < 120000) && program.state() == QProcess::Running;
         Settle(200)) {
        if (!t.isValid())
            t.start();
        for (const QString& w : VisibleWindows(pid))
            if (!shown.contains(w))
                message = w;
    }
    Check(!message.isEmpty(), "the refresh reports its error");
    // Its place once the window system has put it there and it is drawn.
    const QRect said = WaitForStillWindow(program, message, 30000);
    Check(!said.intersects(linieBox), "the message leaves \"Vlož linii\" in sight");
    Check(!WaitForTextIn(program, message, QString::fromUtf8("Chyba při čtení databáze katastru")).isNull() &&
              !TextOnScreen(GrabScreen(), "no such table: PAR", WindowRect(message)).isNull(),
          "the message tells the database's error and names the missing table");
    const QPoint grey = WaitForText(QString::fromUtf8("Vlož linii"), linieBox, 60000, TCaption::Disabled);
    GrabScreen().save(QDir::currentPath() + "/tarvo-xvfb-nyspa-lock.png");
    Check(!grey.isNull(), "\"Vlož linii\" shows unavailable while the run's message shows");
    Check(TextOnScreen(GrabScreen(), QString::fromUtf8("Vlož linii"), linieBox).isNull(),
          "and not available");
    Xdotool({"windowfocus", "--sync", message});
    Xdotool({"key", "Return"});
    Check(WaitForWindowGone(pid, message, 60000), "the message closes");
    Check(!WaitForText(QString::fromUtf8("Vlož linii"), linieBox, 60000).isNull(),
          "the commands come back when the run is over");
    Check(ClickText("Okna", bar, 60000), "the menu \"Okna\" opens");
    Check(!WaitForText(QString::fromUtf8("Nové okno"), QRect(0, 0, 1280, 1024), 60000).isNull(),
          "its \"Nové okno\" is available");
    Xdotool({"key", "Escape"});
    Check(EndThroughTheChannel(program, channel) == 0, "it ends with exit code 0");
    // The range typed is the one kept: 0 / 0, the maximum too, which the colours alone cannot tell.
    const TNyspaErrFill kept0 =
        ErrFilFromText(platform::TMemIniFile(ini.toStdString()).ReadString("FNyspaComp\\", "ErrFil0", ""));
    std::printf("  the range kept: %d / %d\n", kept0.MinErr, kept0.MaxErr);
    Check(kept0.MinErr == 0 && kept0.MaxErr == 0, "the range 0 / 0 is kept in the settings");
    return Outcome();
}
