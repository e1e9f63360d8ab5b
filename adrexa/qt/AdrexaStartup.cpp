#include "adrexa/qt/AdrexaStartup.h"

#include "adrexa/qt/MRuian.h"
#include "adrexa/qt/RuLoop.h"
#include "dgn/model/qt/OpenDGN.h" // OpenDgnPorts
#include "display/DgContext.h"    // Disp().Protocol
#include "foundation/DStream.h"   // SetStreamNotice
#include "foundation/DSysUtil_Startup.h"
#include "foundation/qt/QtFolders.h"
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/QtLocale.h"
#include "platform/Messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

namespace tarvo::adrexa {

int RunAdrexa(int argc, char** argv, const TAdrexaRunOptions& options) {
    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance())
        ownApp = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("Adrexa");
    QTranslator qtCzech;
    if (qtCzech.load("qtbase_cs", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtCzech);

    TQtLocaleProvider locale;
    TStartupEnv env;
    env.ProgramFileName = argc > 0 && argv[0] ? argv[0] : "adrexa";
    env.ScreenPixelsPerInch =
        QGuiApplication::primaryScreen()
            ? static_cast<int32_t>(QGuiApplication::primaryScreen()->logicalDotsPerInch())
            : 96;
    env.Locale = &locale;
    TLibraryStartup library(env);
    BindFoundationSteps(
        library, options.Folders ? options.Folders : [] { return std::make_unique<TQtFolderProvider>(); });
    library.Startup();

    // The bus's posts are delivered from the event loop.
    bool drainScheduled = false;
    QObject drainContext;
    platform::MessageBus().SetPostNotifier([&] {
        if (std::exchange(drainScheduled, true))
            return;
        QTimer::singleShot(0, &drainContext, [&] {
            drainScheduled = false;
            platform::MessageBus().processPendingMessages();
        });
    });
    BindRuLoop();
    OpenDgnPorts() = {&OpenDgnQtSeed, &OpenDgnQtPrepsat, &OpenDgnQtPotvrdit};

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
    platform::MessageBus().processPendingMessages();
    OpenDgnPorts() = {};
    UnbindRuLoop();
    platform::MessageBus().SetPostNotifier({});
    platform::MessageBus().Reset();
    library.Shutdown();
    return result;
}

} // namespace tarvo::adrexa
