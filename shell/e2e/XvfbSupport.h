// What the end-to-end checks on a virtual X display share: the tally of checks, the screen grab, the
// windows of the program through xdotool, its home and environment, its end through the channel and
// the lines of a drawing file it wrote.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo::test {

// The checks that failed so far.
extern int Failures;

// Prints the check's outcome and counts it when it failed.
void Check(bool ok, const std::string& what);

// What each check's main starts with: the Qt application, the program to check (the first argument) and a
// prepared home for it in a temporary folder that goes when the check ends.
struct TXvfbRun {
    TXvfbRun(int& argc, char** argv);
    QApplication app;
    QTemporaryDir dir;
    QString tarvo; // empty, with the usage printed, when no program was given
    QString home;  // the temporary folder's path
    QString docs;  // the program's documents folder below it
};

// The end of a check: where the screens are kept (when named) if checks failed, then "passed" or "failed";
// the exit code.
int Outcome(const QString& kept = {});

// The time a wait gives the program for what it waits for: three times the time asked, up to a minute (a
// longer time stays as asked), so that a machine under load passes while a fault still fails with the check's
// own message within the test's time. Every wait below stretches its time so.
int Patience(int ms);

// How a caption shows: dark on light when its command is available, light grey when not.
enum class TCaption { Enabled, Disabled };

// The centre of the place in the area of the screen that shows the text best as the program draws it in
// its font, dark on light (a button's caption, a tab's title) or, asked so, in the grey of an unavailable
// one, the first from the top of equals; null when none does.
QPoint TextOnScreen(const QImage& screen, const QString& text, const QRect& area,
                    TCaption caption = TCaption::Enabled);

// Waits up to ms for the text to show in the area of the screen (TextOnScreen) at the same place in two grabs
// in a row; its centre, null when the time is up.
QPoint WaitForText(const QString& text, const QRect& area, int ms = 20000,
                   TCaption caption = TCaption::Enabled);

// Clicks the text once it shows in the area; false, and the check failed, when it did not show in time.
bool ClickText(const QString& text, const QRect& area, int ms = 20000);

// Waits up to ms, while the program runs, for the text to show in the program's window (TextOnScreen) at the
// same place in two grabs in a row (WaitForScreen), the window raised before each grab: no window manager
// runs here to keep a tool window above the main window, which raises itself when a busy state ends, and a
// window still being placed or drawn moves its text. Its centre, null when the time is up.
QPoint WaitForTextIn(QProcess& program, const QString& window, const QString& text, int ms = 20000,
                     TCaption caption = TCaption::Enabled);

// Clicks the text once it shows in the window (WaitForTextIn), the window raised once more right before the
// click; false, and the check failed, when it did not show in time.
bool ClickTextIn(QProcess& program, const QString& window, const QString& text, int ms = 20000);

// The drawn line's colour in the map: colour 3 of the drawing palette.
constexpr QRgb LineColour = 0xFF008080;

QImage GrabScreen();

// The box of the known line's colour on the screen; null when too few pixels show it.
QRect LineInkBox(const QImage& screen);
// The box of the pixels of one colour; null when fewer than min show it. Count gets their number.
QRect InkBox(const QImage& screen, QRgb colour, int min = 100, int* count = nullptr);
// Grabs until the colour's box (InkBox) stands in the same place (WaitForScreen), for a minute at most and
// while the program runs; the last screen, and the box (null when the time is up).
QImage WaitForSteadyInk(QProcess& program, QRgb colour, QRect& box, int min = 100);

// Grabs until the condition holds for the screen in two grabs in a row, for ms at most and while the program
// runs; the last of those screens, null when the time is up.
QImage WaitForScreen(QProcess& program, const std::function<bool(const QImage&)>& holds, int ms = 60000);

// Grabs until the screen is the same as the grab before, in two grabs in a row (WaitForScreen), and shows
// more than one colour, for ms at most and while the program runs; that screen, null when the time is up.
QImage WaitForStillScreen(QProcess& program, int ms = 30000);

// Grabs until the window stands in the same place with the same pixels as in the grab before, in two grabs in
// a row (WaitForScreen), for ms at most and while the program runs; its place then, or the last one seen.
QRect WaitForStillWindow(QProcess& program, const QString& window, int ms = 10000);

// Grabs until the known line shows in the same place and the screen stands still (WaitForScreen); the box
// of its pixels, null when the time is up. The last screen is saved as shot.
QRect WaitForTheLineBox(QProcess& program, const QString& shot);

bool Xdotool(const QStringList& args);

// The visible windows of the process, by id.
QStringList VisibleWindows(const QString& pid);

QString WindowName(const QString& window);

// The window's place and size on the screen; empty when xdotool does not know it.
QRect WindowRect(const QString& window);

// Waits the milliseconds, then lets this process's events in.
void Settle(int ms = 600);

// The first visible window of the process whose caption starts so; empty when none shows within the time.
QString WaitForWindowNamed(const QString& pid, const QString& name, int ms = 10000);
// Waits until the window is no longer among the process's visible ones; false when it still is after ms.
bool WaitForWindowGone(const QString& pid, const QString& window, int ms = 20000);
// Waits until the program has written the file (then a little more, for it to be closed); false when it has
// not within ms or the program ended.
bool WaitForFile(QProcess& program, const QString& file, int ms = 120000);

// Ctrl+I in the main window, the window "Informace o objektu" moved below it, and a click at the screen
// point; the window's text (empty, the check failed, when the window does not show). The screen after the
// click is saved as shot.
QString InfoTextAt(const QProcess& program, const QPoint& at, const QString& shot);

// A window's text as the user copies it: a click into it, select all, copy; read from the clipboard.
QString CopiedText(const QString& window);

// Whether now holds a window that before does not (a passing window such as the about box may have gone
// meanwhile, so counting them is not enough).
bool HasNewWindow(const QStringList& now, const QStringList& before);
// The last window of now that before does not hold; empty when none.
QString NewWindowIn(const QStringList& now, const QStringList& before);
// Waits up to ms until the visible windows of the process hold one that before does not and differ from
// other; the visible windows then.
QStringList WaitForNewWindow(QProcess& program, const QStringList& before, const QStringList& other,
                             int ms = 10000);

// The visible windows of the program once the start's passing windows (the about box) are gone and the
// main window shows alone, or after the time.
QStringList WaitForTheMainWindowAlone(QProcess& program);
// "Výkres" (a click at the main window's top left), "Otevřít" by its key, the file's path typed into the open
// dialog and Return. The check "the open dialog shows" counts.
void OpenThroughTheDialog(QProcess& program, const QStringList& shown, const QString& file);

// The text typed into the process's dialog (focused, its field's text replaced) and Return, again while the
// dialog stays; false when it still shows after three tries.
bool TypeIntoDialog(const QString& pid, const QString& dialog, const QString& text);

// Ends the program as a user does: a click on "Výkres", the menu's first item at the window's top
// left, "Konec" by its key, then "Ano", the question's first button. The keys go to the menu and the
// question only: the map's own key handling plays no part. Its exit code, -1 when it did not end.
int EndThroughTheMenu(QProcess& program);
// The same with other windows of the program showing beside the main window.
int EndThroughTheMenuOf(QProcess& program);

// Writes the bytes as the whole file.
void WriteFile(const QString& path, const QByteArray& bytes);

// The program's folders below the home: its documents, "tmp" and a private "run"; the documents folder.
QString PrepareHome(const QString& home);

// The program's environment in that home on the X display. This process takes its runtime folder too,
// so that the channel finds the program's socket.
QProcessEnvironment ProgramEnvironment(const QString& home);

// Notes holding one known diagonal line from their reduction point to (span, span) stored units, written
// as "line.POG" in the folder; their path. The sample's header puts them at negated coordinates about
// X -1000000, Y -700000 (clockwise axes); in S-JTSK they lie about X 1000000, Y 700000 instead, where
// the cadastral office's services answer.
QString WriteKnownLineNotes(const QString& folder, int32_t span, bool sjtsk = false);

// Starts the program in the environment, its output forwarded to ours (or kept to be read, as asked).
void StartProgram(QProcess& program, const QString& tarvo, const QProcessEnvironment& env,
                  const QStringList& args,
                  QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels);

// Starts the program on a prepared home that opens the known line's notes, with its command channel,
// and waits until the map shows the line (the first screen kept as the shot); the line's box, null when
// the program does not start or the line never shows.
QRect StartOnTheKnownLine(QProcess& program, const QString& tarvo, const QString& home,
                          const std::string& channel, const QString& shot, bool sjtsk = false);

// Starts the program on a prepared home with the notes under edit (a file list's option "/E") and its command
// channel, the further variables added to its environment; fails the check when it does not start.
void StartOnNotesUnderEdit(QProcess& program, const QString& tarvo, const QString& home, const QString& notes,
                           const std::string& channel, const QProcessEnvironment& further = {});

// The program's main window among the process's visible windows (its name starts with "TARVO"); empty when
// none shows.
QString MainWindowOf(const QString& pid);

// Gives the window the keyboard, again until xdotool reports it has it; false when it has not within ms.
bool FocusWindow(const QString& window, int ms = 20000);
// The same for the program's main window, once it shows and while the program runs.
bool FocusMainWindow(const QProcess& program, int ms = 20000);

// The pixels of one colour on a screen.
class TInkMask {
public:
    TInkMask(const QImage& screen, QRgb colour);
    // Whether an inked pixel lies within r pixels of the point (across and along).
    bool Near(QPointF at, int r) const;
    // The inked pixels inside the rectangle.
    std::vector<QPoint> Inside(const QRect& area) const;
    // The share of the area's points (every second pixel) with ink within r pixels: what a point put at
    // random finds.
    double Chance(const QRect& area, int r) const;

private:
    int W, H;
    std::vector<uint8_t> Ink;
};

// Where a world point falls on the screen: a signed scale per screen axis, the world axes possibly
// exchanged, and the offset.
struct TScreenMap {
    bool Swap = false;
    double Sx = 1, Sy = 1, Ox = 0, Oy = 0;
    QPointF operator()(const TDPoint& p) const {
        return {Ox + Sx * (Swap ? p.Y : p.X), Oy + Sy * (Swap ? p.X : p.Y)};
    }
    TDPoint World(QPointF p) const;
    // This map zoomed k times about the screen point c, then moved by d.
    TScreenMap Zoomed(double k, QPointF c, QPointF d) const;
    // Whether it has the axes of the program's maps: world X downwards, world Y to the left.
    bool ProgramsAxes() const { return Swap && Sx < 0 && Sy > 0; }
    // The program's axes at scale pixels a world unit, the world point w at the pixel p.
    static TScreenMap Program(const TDPoint& w, QPointF p, double scale);
};

// How many of the points fall inside the area, and the share of those on ink within r pixels.
struct TFit {
    size_t Shown = 0, On = 0;
    double OnInk() const { return Shown ? double(On) / double(Shown) : 0; }
    // How far the fit beats chance (TInkMask::Chance), in standard deviations.
    double Surprise(double chance) const;
};
TFit FitOf(const TScreenMap& m, const std::vector<TDPoint>& points, const TInkMask& ink, const QRect& area,
           int r);

// The map of the main window on the screen: the run of white rows at the screen's left edge around the box's
// middle row, and the run of white columns along the map's second row.
QRect MapAreaFromLeft(const QImage& screen, const QRect& box);

// The zoom about the map's middle (and the few pixels the middle may be off) that puts the vertices shown on
// boundary pixels most surely: coarse over zooms of 2 to 40 with a quarter of the vertices, then fine about
// the best with all. Only the vertices that such a zoom can show take part.
struct TZoomed {
    TScreenMap Map;
    double Zoom = 1, Chance = 0;
    TFit Fit;
};
TZoomed ZoomedMap(const TScreenMap& whole, const QRect& map, const std::vector<TDPoint>& vertices,
                  const TInkMask& ink);

// Where the map shows world points, read off the boundaries drawn in the colour ink on the screen. The box of
// the ink is taken for the box of the vertices, with the exchange and the signs of the axes that put most
// vertices on the ink; then the scale and the place are fitted so that the most vertices fall on the ink, as
// boundaries drawn in another colour leave the box short. The checks fail when there is no box to fit and
// when the axes found are not the program's.
class TMapOnScreen {
public:
    TMapOnScreen(const QImage& screen, QRgb ink, const std::vector<TDPoint>& vertices);
    QPoint operator()(const TDPoint& p) const { return FMap(p).toPoint(); }
    const TScreenMap& Map() const { return FMap; }
    // The share of the vertices tried that the fit puts on the ink or a pixel beside it. Lines of other
    // colours keep it below 1; a fit a few pixels off still finds ink for a third or so in a dense map.
    double OnInk() const { return FOnInk; }

private:
    TScreenMap FMap;
    double FOnInk = 0;
};

// What the checks take for the parcel boundaries of a drawing made with the program's catalogue: its
// soil-quality boundaries (colour 2), which follow most of them and are the one colour of the map that no
// other line shares; the parcel boundaries themselves are dark blue, as most of the map.
constexpr QRgb ParcelBoundaryColour = 0xFF008000;

// Waits until the map shows the parcel boundaries of the colour in one place (WaitForSteadyInk) and checks
// that it does; the screen then, and their box.
QImage WaitForTheBoundaries(QProcess& program, QRgb colour, QRect& box);

// The pixel colour of a colour index of the map palette.
QRgb MapColour(uint8_t index);

// Ends the program through its channel and waits for it; its exit code, -1 when it did not end.
int EndThroughTheChannel(QProcess& program, const std::string& channel);

// The lines of a drawing file that the program wrote, opened read-only after it ended.
std::vector<std::vector<TDPoint>> LinesOf(const std::string& file);

} // namespace tarvo::test
