#include "shell/app/TarvoStartup.h"

#include "display/DGBroker.h" // DGBrokerStartup
#include "import/NetWorkDirs.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/qt/QtProgram.h"
#include "platform/channel/Channel.h"
#include "platform/Exception.h"
#include "platform/Messages.h"
#include "shell/app/QtShellDialogs.h"
#include "shell/ShellContext.h"
#include "shell/UActLst.h"
#include "shell/app/Bindings.h"
#include "shell/PartnerSwitches.h"
#include "shell/PartnerChannel.h"
#include "shell/ShellLoop.h"
#include "shell/app/MpMain.h"
#include "shell/MpMain_Settings.h" // WsdpBaseUri
#include "techmap/Modules.h"
#include "webviewing/contracts/Contracts.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <memory>

namespace tarvo {

namespace {

// A termination signal ends the program as "Konec" does, without the question: the handler only writes
// to a pipe, whose reading end the event loop watches.
class TTermSignal {
public:
    explicit TTermSignal(TMainForm& main) {
        if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        WriteEnd() = Pipe[1];
        FNotifier = std::make_unique<QSocketNotifier>(Pipe[0], QSocketNotifier::Read);
        QObject::connect(FNotifier.get(), &QSocketNotifier::activated, &main, [this, &main] {
            char b[16];
            while (::read(Pipe[0], b, sizeof b) > 0) {
            }
            main.EndWithoutAsking();
        });
        struct sigaction sa {};
        sa.sa_handler = [](int) {
            const char b = 1;
            [[maybe_unused]] const ssize_t n = ::write(WriteEnd(), &b, 1);
        };
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &sa, &FOld);
    }
    ~TTermSignal() {
        if (!FNotifier)
            return;
        ::sigaction(SIGTERM, &FOld, nullptr);
        FNotifier.reset();
        WriteEnd() = -1;
        ::close(Pipe[0]);
        ::close(Pipe[1]);
    }
    TTermSignal(const TTermSignal&) = delete;
    TTermSignal& operator=(const TTermSignal&) = delete;

private:
    static int& WriteEnd() {
        static int fd = -1;
        return fd;
    }
    int Pipe[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> FNotifier;
    struct sigaction FOld {};
};

} // namespace

int RunTarvo(int argc, char** argv, const TTarvoRunOptions& options) {
    ProgramChannel() = ReadChannelSwitches(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    // A program running under the own channel name takes over: it comes to the front, and this start
    // ends before anything exists (its files are not passed on).
    if (!ProgramChannel().Own.empty() &&
        platform::ChannelSend(ProgramChannel().Own, {platform::ChannelActivate, 0, {}})) {
        ProgramChannel() = {};
        return 0;
    }
    TQtProgramStart start(argc, argv, "Tarvo", "tarvo", options.Folders);
    TLibraryStartup& library = start.Library();
    DGBrokerStartup();

    TQtShellDialogs qtDialogs;
    SetShellDialogs(options.Dialogs ? options.Dialogs : &qtDialogs);
    int result = 0;
    // The end of the run, once its loop has returned: the main window and what it made, the bindings, the
    // service contracts in the reverse order of their start, then the shell's objects and the library.
    const auto endShell = [&library] {
        contracts::ResetTrailingContracts();
        techmap::EndModules();
        contracts::ResetLeadingContracts();
        ResetShell();
        platform::MessageBus().Reset();
        library.Shutdown();
    };
    {
        const std::string wsdp = WsdpBaseUri();
        contracts::RegisterLeadingContracts(wsdp);
        TProgramBindings bindings;
        bindings.Bind();
        PrepareNetworkDirs();
        // The technical-map services' types, between the office's leading and trailing contracts.
        techmap::StartModules();
        contracts::RegisterTrailingContracts(wsdp);
        std::unique_ptr<TMainForm> main;
        try {
            main =
                std::make_unique<TMainForm>(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
        } catch (const ECmdLstNumbering&) {
            result = 1; // the faults were shown; nothing else is created
        }
        const auto endWindows = [&] {
            main.reset();
            CopyDataWindow().reset();
            platform::MessageBus().processPendingMessages();
            bindings.Unbind();
        };
        if (main) {
            bindings.BindMainWindow(*main);
            main->show();
            main->activateWindow();
            if (options.OnStarted)
                QTimer::singleShot(0, main.get(), [&] { options.OnStarted(*main); });
            QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
            // The program ends with its main window: a tool window left open (closed as the main window is
            // taken down) does not keep it running.
            main->OnEnded = [m = main.get()] { QTimer::singleShot(0, m, [] { QCoreApplication::exit(0); }); };
            const TTermSignal term(*main);
            // An exit() inside the loop frees the broker's sources, which write their data back as they
            // go (drawing stores, raster keys, side files).
            const TLoopExitGuard exitInLoop(EndShellAtExit);
            result = QApplication::exec();
        }
        endWindows();
    }
    endShell();
    return result;
}

} // namespace tarvo
