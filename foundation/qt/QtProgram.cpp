/*
 * Brings the program up in a fixed order: application, translation, start-up environment, bound
 * steps, library start. The application comes first because the translator and the screen query
 * need it.
 */
#include "foundation/qt/QtProgram.h"

#include "foundation/qt/QtFolders.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>

namespace tarvo {

TQtProgramStart::TQtProgramStart(int& argc, char** argv, const char* name, const char* program,
                                 std::function<std::unique_ptr<TFolderProvider>()> folders) {
    // An application that exists already is used and not owned, so it outlives this object.
    if (!QCoreApplication::instance())
        FApp = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(name);
    if (FCzech.load("qtbase_cs", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&FCzech);
    TStartupEnv env;
    env.ProgramFileName = argc > 0 && argv[0] ? argv[0] : program;
    env.ScreenPixelsPerInch =
        QGuiApplication::primaryScreen()
            ? static_cast<int32_t>(QGuiApplication::primaryScreen()->logicalDotsPerInch())
            : 96;
    // The library gets a pointer to the member, which therefore has to outlive FLibrary.
    env.Locale = &FLocale;
    FLibrary = std::make_unique<TLibraryStartup>(env);
    BindFoundationSteps(
        *FLibrary, folders ? std::move(folders) : [] { return std::make_unique<TQtFolderProvider>(); });
    FLibrary->Startup();
}

// The library ends before the application goes.
TQtProgramStart::~TQtProgramStart() {
    // Reset by hand so that the library ends while the translator, the locale and the application
    // still exist.
    FLibrary.reset();
}

} // namespace tarvo
