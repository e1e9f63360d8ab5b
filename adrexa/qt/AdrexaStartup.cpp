/*
 * Runs the program's whole life in one function: process-wide hooks are set, the window lives in
 * an inner scope around the event loop, and the hooks that capture it are cleared before that
 * scope ends. Posts on the message bus reach their receivers through a zero timer, with at most
 * one drain waiting at a time.
 */
#include "adrexa/qt/AdrexaStartup.h"

#include "adrexa/qt/MRuian.h"
#include "adrexa/qt/RuLoop.h"
#include "dgn/model/qt/OpenDGN.h" // OpenDgnPorts
#include "display/DgContext.h"    // Disp().Protocol
#include "foundation/DStream.h"   // SetStreamNotice
#include "foundation/DSysUtil_Startup.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtProgram.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QTimer>

namespace tarvo::adrexa {

int RunAdrexa(int argc, char** argv, const TAdrexaRunOptions& options) {
    TQtProgramStart start(argc, argv, "Adrexa", "adrexa", options.Folders);

    // The bus's posts are delivered from the event loop.
    bool drainScheduled = false;
    // A timer still waiting when the function returns is dropped with this object, before the flag
    // it would touch.
    QObject drainContext;
    platform::MessageBus().SetPostNotifier([&] {
        if (std::exchange(drainScheduled, true))
            return;
        QTimer::singleShot(0, &drainContext, [&] {
            // Cleared before the processing, so that a post made by a receiver schedules a drain
            // of its own.
            drainScheduled = false;
            platform::MessageBus().processPendingMessages();
        });
    });
    BindRuLoop();
    OpenDgnPorts() = {&OpenDgnQtSeed, &OpenDgnQtPrepsat, &OpenDgnQtPotvrdit};

    // Declared outside the window's scope because the window keeps a reference to it.
    TQtRuianDialogs qtDialogs;
    int result = 0;
    {
        TMainRuian main(options.Dialogs ? *options.Dialogs : qtDialogs);
        TQtPlacementTarget::SetMainForm(&main);
        SetStreamNotice([&main](const std::string& text) { main.Oznameni(text); });
        Disp().Protocol = [&main](bool, const std::string& text) { main.Protokol(text); };
        main.show();
        main.activateWindow();
        if (options.OnStarted)
            QTimer::singleShot(0, &main, [&] { options.OnStarted(main); });
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, qApp, &QCoreApplication::quit);
        result = QApplication::exec();
        Disp().Protocol = nullptr;
        SetStreamNotice({});
        TQtPlacementTarget::SetMainForm(nullptr);
    }
    // Posts the ended loop did not deliver go out now, with the window's receiver already
    // unregistered and the loop's hooks still bound.
    platform::MessageBus().processPendingMessages();
    OpenDgnPorts() = {};
    UnbindRuLoop();
    platform::MessageBus().SetPostNotifier({});
    platform::MessageBus().Reset();
    start.Library().Shutdown();
    return result;
}

} // namespace tarvo::adrexa
