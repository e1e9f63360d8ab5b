/*
 * Support for checks that drive the program as a user would: it starts the program under a private
 * home folder, sends mouse and keys through xdotool, and judges the result from grabs of the whole
 * screen. The waits poll up to a limit stretched by Patience, and those built on WaitForScreen
 * accept a state after it has held in two successive grabs. Results go through Check into the
 * shared counter Failures, which Outcome turns into the exit code. The later part places world
 * points on the screen: TInkMask marks the pixels of one colour, FitOf counts the points that land
 * on them, and TMapOnScreen and ZoomedMap search for the TScreenMap with the best fit.
 */
#include "shell/e2e/XvfbSupport.h"

#include "foundation/DSysUtil_Palette.h"
#include "platform/channel/Channel.h"
#include "store/DWorkLyx_Repos.h"
#include "store/tests/QydBuilder.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <sys/prctl.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>

namespace tarvo::test {

// Shared by all checks of the process: Check adds to it and Outcome reads it at the end.
int Failures = 0;

namespace {

// How often the waits look again.
constexpr int PollMs = 150;

} // namespace

// A failed check is counted and the run goes on, so a caller must itself guard the steps that
// depend on the result.
void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    Failures += ok ? 0 : 1;
}

namespace {

// An empty result stands for a missing argument; the main functions test it and leave with exit
// code 2, apart from Outcome's 0 and 1.
QString ProgramArgument(int argc, char** argv) {
    if (argc >= 2)
        return QString::fromLocal8Bit(argv[1]);
    std::fprintf(stderr, "usage: %s <tarvo program>\n", argv[0]);
    return {};
}

} // namespace

// home is taken from dir, and docs from home, so the members must be declared in that order.
// PrepareHome makes the folders here, before a program is started in them.
TXvfbRun::TXvfbRun(int& argc, char** argv)
    : app(argc, argv), tarvo(ProgramArgument(argc, argv)), home(dir.path()), docs(PrepareHome(home)) {}

int Outcome(const QString& kept) {
    if (Failures > 0 && !kept.isEmpty())
        std::printf("  screens kept as %s*.png\n", kept.toLocal8Bit().constData());
    std::printf("%s\n", Failures == 0 ? "passed" : "failed");
    return Failures == 0 ? 0 : 1;
}

// Triples a wait, but stretches none past a minute unless it was longer to begin with: 8000 gives
// 24000, 30000 gives 60000, and 100000 stays 100000.
int Patience(int ms) {
    return std::min(ms * 3, std::max(ms, 60000));
}

// Besides the pause, this lets Qt handle the window system's events of this process, which the
// clipboard exchange in CopiedText relies on.
void Settle(int ms) {
    QThread::msleep(ms);
    QCoreApplication::processEvents();
}

// Gives the first visible window whose title begins with the name, or an empty string when the
// time is up.
QString WaitForWindowNamed(const QString& pid, const QString& name, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < Patience(ms)) {
        for (const QString& w : VisibleWindows(pid))
            if (WindowName(w).startsWith(name))
                return w;
        Settle(PollMs);
    }
    return {};
}

// The window is looked for before the clock, so one that is already gone gives true at once. A
// program that has ended shows no windows and counts as gone too.
bool WaitForWindowGone(const QString& pid, const QString& window, int ms) {
    QElapsedTimer t;
    t.start();
    while (VisibleWindows(pid).contains(window)) {
        if (t.elapsed() >= Patience(ms))
            return false;
        Settle(PollMs);
    }
    return true;
}

// The end of the program also ends the wait, but a file it left behind still counts, hence the
// second look after the loop.
bool WaitForFile(QProcess& program, const QString& file, int ms) {
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(file) && t.elapsed() < Patience(ms) && program.state() == QProcess::Running)
        Settle(PollMs);
    if (!QFile::exists(file))
        return false;
    // The file exists from the moment it is opened; the pause gives the writer time to fill it.
    Settle(500);
    return true;
}

// Window 0 is the root window, so the grab holds whatever lies on top at each place; a covered
// window has to be raised first. The one fixed format lets grabs be compared with each other and
// with colours.
QImage GrabScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

// Draws the text into a small picture, sorts its pixels into ink and paper, and slides that
// pattern over the area. The result is the middle of the best place, ready for a click, or a null
// point when no place is close enough.
QPoint TextOnScreen(const QImage& screen, const QString& text, const QRect& area, TCaption caption) {
    // The text as the program draws it (the same font and its rendering): its ink and the paper between.
    const QFont font = QGuiApplication::font();
    // One pixel more on each side gives a rim of paper, so a caption inside longer strokes does
    // not match as easily. It also makes the box at least two pixels wide and high, so the middle
    // of a found place cannot be the null point.
    const QRect box = QFontMetrics(font).boundingRect(text).adjusted(-1, -1, 1, 1);
    QImage glyphs(box.size(), QImage::Format_Grayscale8);
    glyphs.fill(255);
    {
        QPainter p(&glyphs);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(-box.left(), -box.top(), text);
    }
    std::vector<QPoint> ink, paper;
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x) {
            // The smoothed edges between 60 and 250 go into neither list, as their grey may differ
            // with the position and the background.
            const int v = glyphs.pixelColor(x, y).value();
            if (v < 60)
                ink.push_back({x, y});
            else if (v > 250)
                paper.push_back({x, y});
        }
    // The place with the fewest wrong pixels, the first from the top of those: captions that share
    // most of their letters ("Vlož linii", "Vlož kótu ->") differ in few pixels.
    const QRect where = area.intersected(screen.rect());
    // The ink's greys and the paper's lightest: an unavailable caption's grey is neither dark nor paper.
    const bool grey = caption == TCaption::Disabled;
    // For a normal caption ink must be darker than 150 and paper lighter than 150. For a disabled
    // one ink must lie from 150 to 214 and paper above 225, so black text does not pass as
    // disabled.
    const int inkFrom = grey ? 150 : 0, inkTo = grey ? 215 : 150, paperFrom = grey ? 225 : 150;
    const size_t all = ink.size() + paper.size();
    // Up to 5 % of the tested pixels may be wrong: with 400 pixels a place with 20 wrong ones
    // still counts.
    size_t allowed = all / 20;
    QPoint best;
    for (int y = where.top(); y + box.height() <= where.bottom() + 1; ++y)
        for (int x = where.left(); x + box.width() <= where.right() + 1; ++x) {
            size_t wrong = 0;
            // Counting stops as soon as the place is worse than allowed; this keeps the search
            // over the whole area affordable.
            for (const QPoint& q : ink)
                if (const int g = qGray(screen.pixel(x + q.x(), y + q.y()));
                    (g < inkFrom || g >= inkTo) && ++wrong > allowed)
                    break;
            for (size_t i = 0; i < paper.size() && wrong <= allowed; ++i)
                wrong += qGray(screen.pixel(x + paper[i].x(), y + paper[i].y())) <= paperFrom;
            if (!ink.empty() && wrong <= allowed) {
                best = {x + box.width() / 2, y + box.height() / 2};
                if (wrong == 0)
                    return best;
                // The next place must be strictly better: after one with 7 wrong pixels the limit
                // is 6. A perfect place has returned above, so the unsigned count cannot wrap
                // below zero.
                allowed = wrong - 1;
            }
        }
    return best;
}

QPoint WaitForText(const QString& text, const QRect& area, int ms, TCaption caption) {
    // A menu or window still being placed or drawn shows its text somewhere else a moment later.
    QElapsedTimer t;
    t.start();
    // Two successive looks must find the text at the same point. A look without the text resets
    // before to null, so the count starts again.
    for (QPoint before; t.elapsed() < Patience(ms); Settle(PollMs)) {
        const QPoint at = TextOnScreen(GrabScreen(), text, area, caption);
        if (!at.isNull() && at == before)
            return at;
        before = at;
    }
    return {};
}

namespace {

// A missing text is reported as a failed check and nothing is clicked, so a stray click cannot
// change the program's state.
bool ClickAt(const QString& text, const QPoint& at) {
    Check(!at.isNull(), ("\"" + text + "\" shows").toUtf8().toStdString());
    if (!at.isNull())
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    return !at.isNull();
}

} // namespace

bool ClickText(const QString& text, const QRect& area, int ms) {
    return ClickAt(text, WaitForText(text, area, ms));
}

// Like WaitForText, but the window is raised before each grab and its place is read anew, so it
// may move or be covered meanwhile.
QPoint WaitForTextIn(QProcess& program, const QString& window, const QString& text, int ms,
                     TCaption caption) {
    Xdotool({"windowraise", window});
    QPoint at;
    const QImage shown = WaitForScreen(
        program,
        [&](const QImage& screen) {
            const QRect place = WindowRect(window);
            const QPoint now = place.isEmpty() ? QPoint() : TextOnScreen(screen, text, place, caption);
            // The first sighting counts as the same place. As WaitForScreen wants two in a row, a
            // text that stays put is accepted at the second grab, and one that moved needs two
            // more after the first grab at its new place.
            const bool same = !now.isNull() && (at.isNull() || now == at);
            at = now;
            Xdotool({"windowraise", window}); // for the next grab
            return same;
        },
        ms);
    // After a timeout at may still hold a single sighting, so the grab decides.
    return shown.isNull() ? QPoint() : at;
}

bool ClickTextIn(QProcess& program, const QString& window, const QString& text, int ms) {
    const QPoint at = WaitForTextIn(program, window, text, ms);
    if (!at.isNull())
        Xdotool({"windowraise", window}); // the main window may have raised itself since the last grab
    return ClickAt(text, at);
}

QRect LineInkBox(const QImage& screen) {
    return InkBox(screen, LineColour);
}

// The box includes its outermost pixels. Fewer than min pixels give a null box, which keeps stray
// specks from passing as a drawing; count gets the number found even then.
QRect InkBox(const QImage& screen, QRgb colour, int min, int* count) {
    int x0 = screen.width(), y0 = screen.height(), x1 = -1, y1 = -1, n = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if ((screen.pixel(x, y) | 0xFF000000) == colour) {
                ++n;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (count)
        *count = n;
    return n < min ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The box must equal the one of the grab before, and WaitForScreen asks for that twice, so three
// grabs agree. On a timeout box is null but the last grab is still returned, so that the caller
// can save it.
QImage WaitForSteadyInk(QProcess& program, QRgb colour, QRect& box, int min) {
    QRect before;
    QImage last;
    const QImage screen = WaitForScreen(program, [&](const QImage& now) {
        last = now;
        box = InkBox(now, colour, min);
        const bool steady = !box.isNull() && box == before;
        before = box;
        return steady;
    });
    if (screen.isNull())
        box = QRect();
    return screen.isNull() ? last : screen;
}

// Calls holds once for each grab, in order, so the condition may keep state between calls. A null
// image means that the time ran out or the program ended.
QImage WaitForScreen(QProcess& program, const std::function<bool(const QImage&)>& holds, int ms) {
    QElapsedTimer t;
    t.start();
    bool held = false;
    while (t.elapsed() < Patience(ms) && program.state() == QProcess::Running) {
        QCoreApplication::processEvents();
        QImage screen = GrabScreen();
        const bool now = holds(screen);
        if (now && held)
            return screen;
        held = now;
        QThread::msleep(PollMs);
    }
    return {};
}

// The corner and the middle must differ in colour, so an evenly blank screen, as before the first
// window is drawn, does not count as still.
QImage WaitForStillScreen(QProcess& program, int ms) {
    QImage previous;
    return WaitForScreen(
        program,
        [&previous](const QImage& now) {
            const bool still =
                now == previous && now.pixel(0, 0) != now.pixel(now.width() / 2, now.height() / 2);
            previous = now;
            return still;
        },
        ms);
}

// Both the window's place and its picture must stand still. The last place read is returned even
// after a timeout, and it is empty when the window could not be found.
QRect WaitForStillWindow(QProcess& program, const QString& window, int ms) {
    QRect place = WindowRect(window), before;
    QImage previous;
    WaitForScreen(
        program,
        [&](const QImage& screen) {
            place = WindowRect(window);
            QImage shown = screen.copy(place);
            // An empty place must not count: copy would then take the whole screen, which may well
            // stand still.
            const bool still = !place.isEmpty() && place == before && shown == previous;
            before = place;
            previous = std::move(shown);
            return still;
        },
        ms);
    return place;
}

QRect WaitForTheLineBox(QProcess& program, const QString& shot) {
    QRect box, before;
    QImage last, previous;
    const QImage screen = WaitForScreen(
        program,
        [&](const QImage& now) {
            last = now;
            box = LineInkBox(now);
            // The whole screen must be unchanged too, and a line of 200 pixels or less is taken as
            // not yet fitted to the map.
            const bool still = !box.isNull() && box == before && now == previous && box.width() > 200;
            before = box;
            previous = now;
            return still;
        },
        30000);
    // Saved on failure as well, so the picture shows what was there instead of the line. It is
    // null when the program was gone before the first grab.
    if (!last.isNull())
        last.save(shot);
    return screen.isNull() ? QRect() : box;
}

// Waits for xdotool to finish; false also covers the case that it cannot be started.
bool Xdotool(const QStringList& args) {
    return QProcess::execute("xdotool", args) == 0;
}

QStringList VisibleWindows(const QString& pid) {
    QProcess p;
    // The name pattern "." matches a title of at least one character, so windows without a title
    // are left out.
    p.start("xdotool", {"search", "--onlyvisible", "--pid", pid, "--name", "."});
    p.waitForFinished();
    return QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QRect WindowRect(const QString& window) {
    QProcess p;
    p.start("xdotool", {"getwindowgeometry", "--shell", window});
    p.waitForFinished();
    // The output has lines such as X=12 and WIDTH=640. Moving keeps the size and setting the size
    // keeps the corner, so their order does not matter; for a window that is gone no line comes
    // and the rectangle stays null.
    QRect r;
    for (const QString& line : QString::fromLatin1(p.readAllStandardOutput()).split('\n')) {
        const int v = line.section('=', 1).toInt();
        if (line.startsWith("X="))
            r.moveLeft(v);
        else if (line.startsWith("Y="))
            r.moveTop(v);
        else if (line.startsWith("WIDTH="))
            r.setWidth(v);
        else if (line.startsWith("HEIGHT="))
            r.setHeight(v);
    }
    return r;
}

QString WindowName(const QString& window) {
    QProcess p;
    p.start("xdotool", {"getwindowname", window});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Written without the text flag, so the \r\n in the callers' texts reaches the file unchanged.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

QString CopiedText(const QString& window) {
    // Emptied first, so a copy that did not happen gives an empty text and not the text of an
    // earlier one.
    QGuiApplication::clipboard()->clear();
    Xdotool({"mousemove", "--window", window, "60", "60", "click", "1"});
    Settle(300);
    Xdotool({"key", "ctrl+a", "ctrl+c"});
    Settle(300);
    return QGuiApplication::clipboard()->text();
}

// Opens the information window, clicks the map at the screen point and returns the text then
// shown; empty when the window does not come up.
QString InfoTextAt(const QProcess& program, const QPoint& at, const QString& shot) {
    FocusMainWindow(program);
    Xdotool({"key", "ctrl+i"});
    const QString info =
        WaitForWindowNamed(QString::number(program.processId()), QString::fromUtf8("Informace o objektu"));
    Check(!info.isEmpty(), "Ctrl+I shows the window \"Informace o objektu\"");
    if (info.isEmpty())
        return {};
    // The window below the main window, off the map.
    Xdotool({"windowmove", "--sync", info, "0", "760"});
    Settle();
    Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    Settle(1000);
    // Taken before CopiedText, whose click and selection would show in the picture.
    GrabScreen().save(shot);
    const QString text = CopiedText(info);
    std::printf("  the window's text:\n%s\n", text.toUtf8().constData());
    return text;
}

QString PrepareHome(const QString& home) {
    const QString docs = home + "/Documents/OrvanCz/tarvo";
    QDir().mkpath(docs);
    QDir().mkpath(home + "/tmp");
    QDir().mkpath(home + "/run");
    // A runtime folder is expected to be open to its owner alone; Qt complains about wider
    // permissions.
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return docs;
}

// Starts from the check's own environment, so the display of xvfb-run is passed on, and points the
// folders for settings, data, runtime and temporary files into the test home.
QProcessEnvironment ProgramEnvironment(const QString& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", home + "/run");
    env.insert("TMPDIR", home + "/tmp");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // The check itself gets the same runtime folder, so both processes resolve it alike. This
    // stays in force for the rest of the check.
    qputenv("XDG_RUNTIME_DIR", (home + "/run").toLocal8Bit());
    return env;
}

// Writes one diagonal from 0,0 to span,span. For sjtsk the values are patched into the finished
// bytes, so the offsets must agree with the layout that OneLineDrawing writes.
QString WriteKnownLineNotes(const QString& folder, int32_t span, bool sjtsk) {
    const QString notes = folder + "/line.POG";
    TBuf drawing = OneLineDrawing(0, 0, span, span);
    if (sjtsk) {
        PutU16(drawing, 50, 0);         // VFlagV without the orientation of the axes
        PutF64(drawing, 56, 1000000.0); // the reduction point X, Y
        PutF64(drawing, 64, 700000.0);
    }
    WriteFile(notes, QByteArray(reinterpret_cast<const char*>(drawing.data()), qsizetype(drawing.size())));
    return notes;
}

void StartProgram(QProcess& program, const QString& tarvo, const QProcessEnvironment& env,
                  const QStringList& args, QProcess::ProcessChannelMode channels) {
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(channels);
    // A check that dies takes the program with it: nothing stays to hold the test run's output open.
    program.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Environment, channels and modifier must be set by now, as the modifier runs in the child
    // before the program is loaded. The kernel ties the death signal to the thread that starts the
    // child, so that thread must outlive the program.
    program.start(tarvo, args);
}

// The notes are passed through a list file with one path on its line, and the channel name given
// here is the one EndThroughTheChannel needs later.
QRect StartOnTheKnownLine(QProcess& program, const QString& tarvo, const QString& home,
                          const std::string& channel, const QString& shot, bool sjtsk) {
    const QString notes = WriteKnownLineNotes(home, 100000, sjtsk);
    const QString list = home + "/open.KUK";
    WriteFile(list, (notes + "\r\n").toUtf8());
    StartProgram(program, tarvo, ProgramEnvironment(home), {list, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts with the notes");
    const QRect box = WaitForTheLineBox(program, shot);
    Check(!box.isNull(), "the map shows the known line");
    return box;
}

void StartOnNotesUnderEdit(QProcess& program, const QString& tarvo, const QString& home, const QString& notes,
                           const std::string& channel, const QProcessEnvironment& further) {
    const QString list = home + "/open.KUK";
    WriteFile(list, (notes + " /E\r\n").toUtf8());
    QProcessEnvironment env = ProgramEnvironment(home);
    // Inserted last, so the caller's values replace those of ProgramEnvironment.
    env.insert(further);
    StartProgram(program, tarvo, env, {list, QString::fromStdString("-OC:" + channel)});
    Check(program.waitForStarted(10000), "the program starts");
}

// With several matching titles the last one listed wins; empty when there is none.
QString MainWindowOf(const QString& pid) {
    QString main;
    for (const QString& w : VisibleWindows(pid))
        if (WindowName(w).startsWith("TARVO"))
            main = w;
    return main;
}

// Focusing fails while the window is not yet mapped, so it is tried again until the time is up. An
// empty name fails at once without waiting.
bool FocusWindow(const QString& window, int ms) {
    if (window.isEmpty())
        return false;
    QElapsedTimer t;
    t.start();
    while (!Xdotool({"windowfocus", "--sync", window})) {
        if (t.elapsed() >= Patience(ms))
            return false;
        Settle(PollMs);
    }
    return true;
}

bool FocusMainWindow(const QProcess& program, int ms) {
    // Under load the main window may not be mapped yet.
    const QString pid = QString::number(program.processId());
    QElapsedTimer t;
    t.start();
    QString main = MainWindowOf(pid);
    while (main.isEmpty() && t.elapsed() < Patience(ms) && program.state() == QProcess::Running) {
        Settle(PollMs);
        main = MainWindowOf(pid);
    }
    // The time starts afresh here, so the whole call may take twice Patience(ms).
    return FocusWindow(main, ms);
}

// The palette keeps red in the lowest byte and QRgb in the third, so the bytes change places:
// 0x000000FF becomes 0xFFFF0000.
QRgb MapColour(uint8_t index) {
    const platform::TColor c = PaletteCtx().MapColors[index];
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Compares each pixel once and keeps the answers row by row, as the searches below ask for the
// same pixels many thousands of times.
TInkMask::TInkMask(const QImage& screen, QRgb colour)
    : W(screen.width()), H(screen.height()), Ink(size_t(W) * size_t(H)) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            Ink[size_t(y) * size_t(W) + size_t(x)] =
                (screen.pixel(x, y) | 0xFF000000) == (colour | 0xFF000000);
}

// Looks in a square of 2r+1 pixels a side, cut at the picture's edges; r = 0 tests the one pixel.
// A point far outside leaves an empty range and gives false.
bool TInkMask::Near(QPointF at, int r) const {
    const int cx = int(std::lround(at.x())), cy = int(std::lround(at.y()));
    for (int y = std::max(0, cy - r); y <= std::min(H - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(W - 1, cx + r); ++x)
            if (Ink[size_t(y) * size_t(W) + size_t(x)])
                return true;
    return false;
}

std::vector<QPoint> TInkMask::Inside(const QRect& area) const {
    std::vector<QPoint> v;
    for (int y = std::max(0, area.top()); y <= std::min(H - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(W - 1, area.right()); ++x)
            if (Ink[size_t(y) * size_t(W) + size_t(x)])
                v.emplace_back(x, y);
    return v;
}

// The share of places in the area that have ink within r, tested at every second pixel each way:
// what a point dropped at random would score. The limits 0.01 and 0.99 keep the divisor in
// Surprise above zero, also for an empty area.
double TInkMask::Chance(const QRect& area, int r) const {
    size_t near = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2, ++all)
            near += Near(QPointF(x, y), r);
    return std::clamp(double(near) / double(std::max<size_t>(all, 1)), 0.01, 0.99);
}

// Solves x = Ox + Sx * a and y = Oy + Sy * b for a and b, so neither scale may be zero. With Swap
// a is world Y and b is world X.
TDPoint TScreenMap::World(QPointF p) const {
    const double a = (p.x() - Ox) / Sx, b = (p.y() - Oy) / Sy;
    return Swap ? TDPoint{b, a} : TDPoint{a, b};
}

// A point p of the old picture moves to c + k * (p - c) + d. With Ox 100, c 400, k 2 and d 8 the
// new Ox is 400 - 600 + 8 = -192.
TScreenMap TScreenMap::Zoomed(double k, QPointF c, QPointF d) const {
    return {Swap, Sx * k, Sy * k, c.x() + k * (Ox - c.x()) + d.x(), c.y() + k * (Oy - c.y()) + d.y()};
}

// The map that shows w exactly at p, with world X downwards and world Y to the left. For w = (10,
// 20), p = (300, 200) and scale 2, Ox is 340 and Oy 180, and 340 - 2 * 20 gives 300 again.
TScreenMap TScreenMap::Program(const TDPoint& w, QPointF p, double scale) {
    return {true, -scale, scale, p.x() + scale * w.Y, p.y() - scale * w.X};
}

// How many standard deviations the hits lie above what chance would give. With 60 of 100 points on
// the ink and a chance of 0.2 it is (60 - 20) / 4 = 10, while 3 of 3 give about 3.5, so a few
// lucky points do not win.
double TFit::Surprise(double chance) const {
    const double n = double(Shown);
    return n > 0 ? (double(On) - chance * n) / std::sqrt(n * chance * (1 - chance)) : 0;
}

// Points outside the area count neither as shown nor as missed, so a zoomed map is judged by its
// visible part.
TFit FitOf(const TScreenMap& m, const std::vector<TDPoint>& points, const TInkMask& ink, const QRect& area,
           int r) {
    TFit f;
    for (const TDPoint& w : points) {
        const QPointF p = m(w);
        if (!area.contains(p.toPoint()))
            continue;
        ++f.Shown;
        f.On += ink.Near(p, r);
    }
    return f;
}

namespace {

// The vertices' box onto the ink's box, for the exchange and the signs of the axes that put most vertices on
// the ink.
TScreenMap BoxMap(const std::vector<TDPoint>& vertices, const QRect& box, const TInkMask& ink) {
    TScreenMap best;
    double most = -1;
    for (const bool swap : {false, true})
        for (const double gx : {1.0, -1.0})
            for (const double gy : {1.0, -1.0}) {
                double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
                for (const TDPoint& p : vertices) {
                    const double a = swap ? p.Y : p.X, b = swap ? p.X : p.Y;
                    a0 = std::min(a0, a), a1 = std::max(a1, a), b0 = std::min(b0, b), b1 = std::max(b1, b);
                }
                // The mean of the scales that the two sides ask for. A box of 401 by 201 pixels
                // over 1000 by 500 units gives 0.4 from both; with the axes exchanged it would be
                // 0.8 and 0.2, and the mean 0.5 puts the vertices off the ink.
                const double s = ((box.width() - 1) / (a1 - a0) + (box.height() - 1) / (b1 - b0)) / 2;
                TScreenMap m{swap, gx * s, gy * s, 0, 0};
                // The two middles are laid on each other, which holds for either sign of the
                // scale.
                m.Ox = (box.left() + box.right()) / 2.0 - m.Sx * (a0 + a1) / 2;
                m.Oy = (box.top() + box.bottom()) / 2.0 - m.Sy * (b0 + b1) / 2;
                if (const double on = FitOf(m, vertices, ink, box.adjusted(-2, -2, 2, 2), 2).OnInk();
                    on > most)
                    most = on, best = m;
            }
    return best;
}

} // namespace

// Works in two steps: BoxMap gives the axes and a rough scale from the ink's box, then a search
// around that map settles scale and place. On failure FMap keeps its default.
TMapOnScreen::TMapOnScreen(const QImage& screen, QRgb ink, const std::vector<TDPoint>& vertices) {
    // Starts inside out, so the first vertex sets all four sides; without vertices it stays so and
    // is caught by the test below.
    TDRect world{1e300, 1e300, -1e300, -1e300};
    for (const TDPoint& v : vertices)
        world = {std::min(world.X1, v.X), std::min(world.Y1, v.Y), std::max(world.X2, v.X),
                 std::max(world.Y2, v.Y)};
    const QRect box = InkBox(screen, ink, 2000);
    // No scale without a box on either side.
    if (box.isNull() || world.X2 <= world.X1 || world.Y2 <= world.Y1) {
        Check(false, "the world is placed on the screen by the ink of its vertices");
        return;
    }
    const TInkMask mask(screen, ink);
    FMap = BoxMap(vertices, box, mask);
    // Every third vertex, on the ink itself: up to 5 % in the scale (about the box's corner) and 12 pixels in
    // the place.
    std::vector<TDPoint> some;
    for (size_t i = 0; i < vertices.size(); i += 3)
        some.push_back(vertices[i]);
    // Each trial starts from this map and not from the best so far, which keeps the search within
    // its 5 % and 12 pixels.
    const TScreenMap start = FMap;
    size_t most = FitOf(start, some, mask, screen.rect(), 0).On;
    for (int f = -20; f <= 20; ++f)
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -12; dx <= 12; ++dx) {
                const TScreenMap m = start.Zoomed(1 + f * 0.0025, box.topLeft(), QPointF(dx, dy));
                // A tie keeps the earlier map, so the start remains unless a trial puts more
                // vertices on the ink.
                if (const size_t n = FitOf(m, some, mask, screen.rect(), 0).On; n > most)
                    most = n, FMap = m;
            }
    // A vertex drawn a pixel aside still lies on its boundary; one off the screen misses.
    FOnInk = double(FitOf(FMap, some, mask, screen.rect(), 1).On) / double(some.size());
    Check(FMap.ProgramsAxes(), "the map shows world X downwards and world Y to the left");
}

// Asks for the same 2000 pixels as TMapOnScreen, so a screen accepted here has enough of that
// colour to be placed there.
QImage WaitForTheBoundaries(QProcess& program, QRgb colour, QRect& box) {
    const QImage screen = WaitForSteadyInk(program, colour, box, 2000);
    Check(!box.isNull(), "the map shows the parcel boundaries");
    return screen;
}

// Gives the program's exit code, or -1 when it crashed or had to be killed, so a comparison with 0
// covers all of these.
int EndThroughTheChannel(QProcess& program, const std::string& channel) {
    // The partner's close request: a data frame of the block number -1.
    const bool sent = platform::ChannelSend(channel, {platform::ChannelData, -1, {}});
    Check(sent, "the close frame is taken");
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

// Reads the vertices of each line straight from the file, for comparison with the screen. A read
// error is printed and the lines read until then are returned, so an empty result may also mean a
// file that did not open.
std::vector<std::vector<TDPoint>> LinesOf(const std::string& file) {
    std::vector<std::vector<TDPoint>> lines;
    try {
        std::unique_ptr<TLyxRepos> r = TLyxRepos::Create(file, omRead);
        TElem_Set types, levels;
        types.set(115);
        types.set(121);
        // Level 0 is left out of the selection.
        for (size_t l = 1; l < 128; ++l)
            levels.set(l);
        r->StartObjInKatTyp({}, true, r->i_St, types, levels);
        while (r->NextObjektRO(r->i_St)) {
            const TElemObj& el = *r->i_St.ActObj;
            std::vector<TDPoint>& v = lines.emplace_back();
            for (int32_t i = 0; i < el.nVertex(); ++i)
                v.push_back(el.GetXY(i));
        }
    } catch (const std::exception& e) {
        std::printf("  %s: %s\n", file.c_str(), e.what());
    }
    return lines;
}

// The last of several new windows, or an empty string when there is none.
QString NewWindowIn(const QStringList& now, const QStringList& before) {
    QString found;
    for (const QString& w : now)
        if (!before.contains(w))
            found = w;
    return found;
}

bool HasNewWindow(const QStringList& now, const QStringList& before) {
    return !NewWindowIn(now, before).isEmpty();
}

// Waits for a window that is not in before, while other names a state to be passed over. With the
// menu's list as other, the still open menu does not count as the question that follows it. The
// last list is returned on a timeout too, so the caller must test it.
QStringList WaitForNewWindow(QProcess& program, const QStringList& before, const QStringList& other, int ms) {
    QElapsedTimer t;
    t.start();
    QStringList now;
    while (t.elapsed() < Patience(ms) && program.state() == QProcess::Running) {
        now = VisibleWindows(QString::number(program.processId()));
        if (HasNewWindow(now, before) && now != other)
            break;
        QThread::msleep(PollMs);
    }
    return now;
}

// Goes by the number of windows and not by the title. After a timeout the list may have another
// size, so callers check it.
QStringList WaitForTheMainWindowAlone(QProcess& program) {
    const QString pid = QString::number(program.processId());
    QElapsedTimer t;
    t.start();
    QStringList shown = VisibleWindows(pid);
    while (shown.size() != 1 && t.elapsed() < Patience(30000) && program.state() == QProcess::Running) {
        QThread::msleep(PollMs);
        shown = VisibleWindows(pid);
    }
    return shown;
}

void OpenThroughTheDialog(QProcess& program, const QStringList& shown, const QString& file) {
    // The point is counted from the window's corner, so the menu is hit wherever the window
    // stands.
    Xdotool({"mousemove", "--window", shown.value(0), "25", "12", "click", "1"});
    WaitForNewWindow(program, shown, shown);
    Xdotool({"key", "o"});
    const QStringList dialog = WaitForNewWindow(program, shown, shown);
    const QString box = NewWindowIn(dialog, shown);
    Check(!box.isEmpty(), "the open dialog shows");
    if (!box.isEmpty())
        TypeIntoDialog(QString::number(program.processId()), box, file);
}

// True once the dialog has closed, which is taken as the sign that it accepted the text. Each of
// the three attempts waits up to 30 seconds for that, as Patience triples the 10.
bool TypeIntoDialog(const QString& pid, const QString& dialog, const QString& text) {
    // Under load the dialog may still be coming up when the typing starts and take none of it: the text is
    // typed again, over whatever arrived, while the dialog stays.
    for (int attempt = 0; attempt < 3; ++attempt) {
        FocusWindow(dialog);
        Settle(500);
        // Selects what an earlier attempt may have left, so that the typing replaces it.
        Xdotool({"key", "ctrl+a"});
        Xdotool({"type", "--delay", "10", text});
        Settle(200);
        Xdotool({"key", "Return"});
        if (WaitForWindowGone(pid, dialog, 10000))
            return true;
    }
    return false;
}

int EndThroughTheMenu(QProcess& program) {
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Check(shown.size() == 1, "the main window is the one shown");
    return EndThroughTheMenuOf(program);
}

// Ends the program by its own menu and the answer to the closing question; other windows may be
// open, as new ones are told apart from those in shown. The result follows the same rule as
// EndThroughTheChannel.
int EndThroughTheMenuOf(QProcess& program) {
    const QString pid = QString::number(program.processId());
    const QStringList shown = VisibleWindows(pid);
    Check(FocusMainWindow(program), "the main window takes the focus");
    const QString main = MainWindowOf(pid);
    Xdotool({"mousemove", "--window", main, "25", "12", "click", "1"});
    const QStringList menu = WaitForNewWindow(program, shown, shown);
    Check(HasNewWindow(menu, shown), "the menu \"Výkres\" opens");
    Xdotool({"key", "k"});
    const QStringList question = WaitForNewWindow(program, shown, menu);
    // The wait returns its last list on a timeout as well, so the difference from the menu's list
    // is tested again.
    Check(HasNewWindow(question, shown) && question != menu, "the closing question shows");
    FocusWindow(NewWindowIn(question, shown));
    Xdotool({"key", "Return"});
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return -1;
    }
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

// Finds the white map window by walking from its left edge: up and down in column 3 from the
// height of the box's middle, then to the right. The map must reach the left edge of the screen,
// and that column must be free of ink.
QRect MapAreaFromLeft(const QImage& screen, const QRect& box) {
    auto white = [&](int x, int y) { return (screen.pixel(x, y) | 0xFF000000) == 0xFFFFFFFF; };
    const int x = 3;
    int top = box.center().y(), bottom = top;
    while (top > 0 && white(x, top - 1))
        --top;
    while (bottom + 1 < screen.height() && white(x, bottom + 1))
        ++bottom;
    int right = x;
    // The row just under the top edge is followed, since the row through the box's middle could
    // stop at the drawing's ink.
    while (right + 1 < screen.width() && white(right + 1, top + 1))
        ++right;
    return QRect(QPoint(0, top), QPoint(right, bottom));
}

// Finds the zoom and shift that turn the whole map into the one now on the screen, first coarsely
// with some of the vertices and then finely with all near ones. Trials are ranked by Surprise, as
// a high zoom leaves few vertices in view and their bare share would mislead.
TZoomed ZoomedMap(const TScreenMap& whole, const QRect& map, const std::vector<TDPoint>& vertices,
                  const TInkMask& ink) {
    const QPointF c = QRectF(map).center();
    // From zoom 2 on at most half of each side stays in view. The box keeps 1/1.75 of it: of 800
    // pixels 457 instead of 400, which leaves 28 on either side for a shift of 32 zoomed pixels,
    // or 16 here.
    const QRectF near(c - QPointF(map.width(), map.height()) / 3.5, QSizeF(map.size()) / 1.75);
    std::vector<TDPoint> shown, some;
    for (const TDPoint& v : vertices)
        if (near.contains(whole(v)))
            shown.push_back(v);
    for (size_t i = 0; i < shown.size(); i += 4)
        some.push_back(shown[i]);
    TZoomed best;
    QPointF bestD;
    double bestZ = -1e300;
    auto tryAt = [&](const std::vector<TDPoint>& points, double k, QPointF d, int r, double chance) {
        const TFit f = FitOf(whole.Zoomed(k, c, d), points, ink, map, r);
        if (const double z = f.Surprise(chance); z > bestZ)
            bestZ = z, best = {whole.Zoomed(k, c, d), k, chance, f}, bestD = d;
    };
    const double chance2 = ink.Chance(map, 2);
    // About 200 zooms in steps of 1.5 %, each with 289 shifts, hence every fourth vertex. The
    // reach of 2 pixels bridges the 4 pixels between two shifts.
    for (double k = 2; k < 40; k *= 1.015)
        for (int dy = -32; dy <= 32; dy += 4)
            for (int dx = -32; dx <= 32; dx += 4)
                tryAt(some, k, QPointF(dx, dy), 2, chance2);
    // Copied because tryAt overwrites best and bestD while the fine search runs around these
    // values.
    const double coarseK = best.Zoom;
    const QPointF coarseD = bestD;
    const double chance1 = ink.Chance(map, 1);
    // The fine search uses other points, reach and chance, so its scores cannot be compared with
    // the coarse ones and start afresh.
    bestZ = -1e300;
    for (double k = coarseK * 0.98; k < coarseK * 1.02; k *= 1.001)
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx)
                tryAt(shown, k, coarseD + QPointF(dx, dy), 1, chance1);
    return best;
}

} // namespace tarvo::test
