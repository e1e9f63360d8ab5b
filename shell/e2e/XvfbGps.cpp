// The GPS window checked end to end on a real X display (run under xvfb-run): the program starts empty in
// a fresh home; "Výkres" → "Nastavení" → "GPS" shows the window "GPS" with its port set-up "Nastavení
// portu" (modal: the main window takes no click until it is answered). The set-up is given one end of a
// pseudo-terminal pair (socat); NMEA sentences written to the other end reach the window, whose caption
// counts the satellites. The program then ends through its menu with the GPS window showing. Without
// socat the set-up is cancelled, which closes the GPS window, and the program ends the same way.
//
// Usage: tarvo_xvfb_gps <path of the tarvo program>
#include "shell/e2e/XvfbSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QThread>

#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

QByteArray Sentence(const QByteArray& body) {
    uint8_t x = 0;
    for (const char c : body)
        x ^= uint8_t(c);
    return "$" + body + "*" + QByteArray::number(x, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// A pseudo-terminal pair whose two ends are links in the folder; false when socat is missing or the
// links do not show within five seconds.
bool StartPtyPair(QProcess& socat, const QString& a, const QString& b) {
    const QString exe = QStandardPaths::findExecutable("socat");
    if (exe.isEmpty())
        return false;
    socat.start(exe, {"pty,raw,echo=0,link=" + a, "pty,raw,echo=0,link=" + b});
    if (!socat.waitForStarted(5000))
        return false;
    for (int i = 0; i < 50 && !(QFileInfo::exists(a) && QFileInfo::exists(b)); ++i)
        QThread::msleep(100);
    return QFileInfo::exists(a) && QFileInfo::exists(b);
}

} // namespace

int main(int argc, char** argv) {
    TXvfbRun check(argc, argv);
    if (check.tarvo.isEmpty())
        return 2;
    const QString kept = QDir::currentPath() + "/tarvo-xvfb-gps-";
    QProcess socat;
    const QString receiver = check.home + "/gps-receiver", device = check.home + "/gps-device";
    const bool pty = StartPtyPair(socat, receiver, device);
    if (!pty)
        std::printf("  socat is not installed: the live port is not checked\n");
    QProcess program;
    StartProgram(program, check.tarvo, ProgramEnvironment(check.home), {});
    Check(program.waitForStarted(10000), "the program starts empty");
    const QString pid = QString::number(program.processId());
    const QStringList shown = WaitForTheMainWindowAlone(program);
    Check(shown.size() == 1, "the main window shows alone");
    Xdotool({"windowfocus", "--sync", shown.value(0)});
    Xdotool({"mousemove", "--window", shown.value(0), "25", "12", "click", "1"});
    WaitForNewWindow(program, shown, shown);
    Check(ClickText(QString::fromUtf8("Nastavení"), QRect(0, 0, 500, 900), 10000),
          "\"Výkres\" lists \"Nastavení\"");
    Settle();
    Check(ClickText("GPS", QRect(0, 0, 900, 1000), 10000), "\"Nastavení\" lists \"GPS\"");
    const QString gps = WaitForWindowNamed(pid, "GPS");
    Check(!gps.isEmpty(), "the item shows the window \"GPS\"");
    const QString setup = WaitForWindowNamed(pid, QString::fromUtf8("Nastavení portu"));
    Check(!setup.isEmpty(), "the window asks for its port in \"Nastavení portu\"");
    Xdotool({"windowfocus", "--sync", setup});
    if (pty) {
        // The port field has the focus: the device typed over its text, then OK.
        Xdotool({"key", "ctrl+a"});
        Xdotool({"type", "--delay", "20", device});
        Check(ClickTextIn(program, setup, "OK", 5000), "the set-up's OK is clicked");
        Settle();
        QFile end(receiver);
        Check(end.open(QIODevice::WriteOnly | QIODevice::Unbuffered), "the receiver's end of the pair opens");
        for (int i = 0; i < 3; ++i) {
            end.write(Sentence("GPGSV,1,1,02,07,87,000,46,08,00,090,"));
            end.write(Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
            end.flush();
            Settle(300);
        }
        const bool counted = !WaitForWindowNamed(pid, "GPS  satelity:", 10000).isEmpty();
        Check(counted, "the sentences from the port show in the caption \"GPS  satelity:\"");
        if (!counted)
            GrabScreen().save(kept + "port.png");

        end.close();
    } else {
        Xdotool({"key", "Escape"});
        Settle();
    }
    Check(EndThroughTheMenuOf(program) == 0, "\"Konec\" ends the program with exit code 0");
    if (socat.state() != QProcess::NotRunning) {
        socat.terminate();
        if (!socat.waitForFinished(5000)) {
            socat.kill();
            socat.waitForFinished(5000);
        }
    }
    return Outcome(kept);
}
