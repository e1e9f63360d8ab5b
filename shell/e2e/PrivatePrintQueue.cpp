/*
 * Runs a private CUPS scheduler out of a temporary folder and reports trouble as text rather than
 * by exceptions. The constructor goes through fixed stages: find the tools, write the folder's
 * configuration, start the scheduler, wait for its socket, then add the queue over that socket.
 * The first stage to fail leaves its reason in FError and ends the construction. Clients get the
 * socket's path from Environment(), and the backend script moves each finished job to Output(),
 * which WaitForOutput() polls.
 */
#include "shell/e2e/PrivatePrintQueue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <filesystem>
#include <system_error>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace tarvo::test {

namespace {

bool WriteText(const QString& path, const QString& text) {
    QFile f(path);
    const QByteArray bytes = text.toUtf8();
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An entry may itself hold a line break, as the access rules in Configure() do; it then yields two
// lines of the file.
bool WriteLines(const QString& path, const QStringList& lines) {
    return WriteText(path, lines.join('\n') + '\n');
}

// The scheduler's job user and its group: it refuses root, so root's jobs run as lp.
struct TJobUser {
    QString user, group, system;
};
TJobUser JobUser() {
    if (geteuid() == 0)
        return {"lp", "lp", "root"};
    // An id without an account or group entry gives a null pointer, and the bare number stands in:
    // user 1000 without an entry becomes "1000".
    const passwd* u = getpwuid(geteuid());
    const group* g = getgrgid(getegid());
    const QString user = u ? QString::fromLocal8Bit(u->pw_name) : QString::number(geteuid());
    const QString grp = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(getegid());
    return {user, grp, grp};
}

// The queue's backend: listed as a direct device when asked with no arguments, else the job's file (or its
// standard input) copied to the path of the device's address.
constexpr char Backend[] = R"(#!/bin/sh
if [ $# -eq 0 ]; then
    echo 'direct pdfout "Unknown" "PDF file"'
    exit 0
fi
umask 022
out=${DEVICE_URI#pdfout:}
if [ -n "$6" ]; then cp "$6" "$out.part"; else cat >"$out.part"; fi && chmod 644 "$out.part" && mv "$out.part" "$out"
)";

} // namespace

TPrivatePrintQueue::TPrivatePrintQueue() : FDir(QDir::tempPath() + "/tarvo-cups.XXXXXX") {
    // Both in a system folder that a user's search path may lack.
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin"});
    // With folders given, findExecutable looks in those alone and not in PATH.
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    if (cupsd.isEmpty() || lpadmin.isEmpty()) {
        FError = "no CUPS scheduler (cupsd, lpadmin): install cups-daemon and cups-client "
                 "(scripts/install-deps.sh)";
        return;
    }
    if (!FDir.isValid() || !Configure()) {
        FError = "the scheduler's folder cannot be prepared in " + FDir.path();
        return;
    }
    const QString d = FDir.path();
    FScheduler.setProcessChannelMode(QProcess::ForwardedChannels);
    // "-f" keeps the scheduler in the foreground, so FScheduler stays the scheduler's own process
    // and the destructor can stop it.
    FScheduler.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(d + "/sock") && FScheduler.state() != QProcess::NotRunning &&
           t.elapsed() < 10000)
        QThread::msleep(50);
    // The socket decides, whichever condition ended the loop; lpadmin could reach nothing without
    // it.
    if (!QFileInfo::exists(d + "/sock")) {
        QFile log(d + "/log/error_log");
        log.open(QIODevice::ReadOnly);
        FError = "the scheduler did not start: " + QString::fromLocal8Bit(log.readAll());
        return;
    }
    FError = AddQueue(lpadmin);
}

TPrivatePrintQueue::~TPrivatePrintQueue() {
    if (FScheduler.state() == QProcess::NotRunning)
        return;
    // The scheduler must be gone before FDir, destroyed after this body, removes the folder it
    // works in. It gets five seconds to end by itself.
    FScheduler.terminate();
    if (!FScheduler.waitForFinished(5000)) {
        FScheduler.kill();
        FScheduler.waitForFinished();
    }
}

// Each step runs only while ok holds, so the first failure skips the rest. Must be done before the
// scheduler starts, as it reads both files then.
bool TPrivatePrintQueue::Configure() {
    const QString d = FDir.path();
    // The job user writes below the folder of the check's user.
    const auto mode = [](const QString& path, int bits) {
        // The error_code overload reports a failure as false instead of throwing.
        std::error_code ec;
        std::filesystem::permissions(path.toStdString(), std::filesystem::perms(bits), ec);
        return !ec;
    };
    bool ok = mode(d, 0755);
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out", "bin/daemon", "bin/backend"})
        ok = ok && QDir().mkpath(d + "/" + sub);
    // Set explicitly because mkpath's folders are subject to the umask.
    for (const char* sub : {"spool", "cache", "state", "tmp", "out"})
        ok = ok && mode(d + "/" + sub, 0777);
    // Anyone on the socket may do anything: only the check's own processes reach it.
    const QString all = "Order allow,deny\nAllow all";
    // The Listen path must stay the one the constructor waits for and Environment() hands out.
    ok = ok && WriteLines(d + "/cupsd.conf", {"Listen " + d + "/sock", "LogLevel warn", "WebInterface No",
                                              "DefaultAuthType None", "<Location />", all, "</Location>",
                                              "<Location /admin>", all, "</Location>", "<Policy default>",
                                              "<Limit All>", all, "</Limit>", "</Policy>"});
    const TJobUser u = JobUser();
    ok = ok &&
         WriteLines(d + "/cups-files.conf",
                    {"ServerRoot " + d, "RequestRoot " + d + "/spool", "CacheDir " + d + "/cache",
                     "StateDir " + d + "/state", "TempDir " + d + "/tmp", "ErrorLog " + d + "/log/error_log",
                     "AccessLog " + d + "/log/access_log", "PageLog " + d + "/log/page_log",
                     "ServerBin " + d + "/bin", "DataDir /usr/share/cups", "User " + u.user,
                     "Group " + u.group, "SystemGroup " + u.system});
    // ServerBin points into the private folder, so the scheduler looks for its helper program
    // there too.
    ok = ok && QFile::link("/usr/lib/cups/daemon/cups-exec", d + "/bin/daemon/cups-exec");
    // The file's name must equal the scheme of the device address in AddQueue(), "pdfout:", by
    // which the scheduler picks the backend.
    ok = ok && WriteText(d + "/bin/backend/pdfout", Backend) && mode(d + "/bin/backend/pdfout", 0755);
    return ok;
}

QString TPrivatePrintQueue::AddQueue(const QString& lpadmin) {
    QProcess admin;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Inserted over the system's variables, so a CUPS_SERVER or PRINTER already set there gives
    // way.
    env.insert(Environment());
    admin.setProcessEnvironment(env);
    admin.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The queue must exist before "-d" can make it the default. "-E" after "-p" enables the queue
    // and lets it accept jobs; "raw" passes the job's data on unfiltered.
    for (const QStringList& args : {QStringList{"-p", "PDF", "-E", "-v", "pdfout:" + Output(), "-m", "raw"},
                                    QStringList{"-d", "PDF"}}) {
        admin.start(lpadmin, args);
        // False both when lpadmin cannot start and when it runs past 20 seconds.
        if (!admin.waitForFinished(20000))
            return "the queue \"PDF\" cannot be set up: " + admin.errorString();
        if (admin.exitStatus() != QProcess::NormalExit || admin.exitCode() != 0)
            return "the queue \"PDF\" cannot be set up: lpadmin " + args.join(' ') + " ended with " +
                   QString::number(admin.exitCode());
    }
    return {};
}

// The client's own settings (client.conf, lpoptions) are looked for in the private folder too, and the
// destination variables that would win over the scheduler's default name the private queue.
QProcessEnvironment TPrivatePrintQueue::Environment() const {
    // Holds just these four variables; a caller merges them into a full environment, as AddQueue()
    // does.
    QProcessEnvironment env;
    env.insert("CUPS_SERVER", FDir.path() + "/sock");
    env.insert("CUPS_SERVERROOT", FDir.path());
    env.insert("PRINTER", "PDF");
    env.insert("LPDEST", "PDF");
    return env;
}

QString TPrivatePrintQueue::Output() const {
    return FDir.path() + "/out/statement.pdf";
}

bool TPrivatePrintQueue::WaitForOutput(int ms) const {
    QElapsedTimer t;
    t.start();
    do {
        // Opened anew on each round, since the backend renames a finished file into place. The
        // first look comes before any wait, so ms = 0 still checks once.
        QFile f(Output());
        // Looks at the last 8 bytes, leaving room for a line end after the five-character mark: of
        // 1000 bytes, it reads 992 to 999.
        if (f.open(QIODevice::ReadOnly) && f.size() > 6 && f.seek(f.size() - 8) &&
            f.read(8).contains("%%EOF"))
            return true;
        QThread::msleep(200);
    } while (t.elapsed() < ms);
    return false;
}

} // namespace tarvo::test
