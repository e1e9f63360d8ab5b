// What each program's start-up begins with: its Qt application (unless one exists, as in tests) under its
// name, Qt's own dialogs and buttons in Czech whatever the user's locale, and the library's start-up from
// the program's file name, the screen and the user's locale; all of it ends in reverse when it goes.
#pragma once

#include "foundation/DSysUtil_Startup.h"
#include "foundation/qt/QtLocale.h"

#include <QTranslator>

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace tarvo {

class TFolderProvider;

class TQtProgramStart {
public:
    // folders: the library's folders, none the user's; program: the file name when argv has none.
    TQtProgramStart(int& argc, char** argv, const char* name, const char* program,
                    std::function<std::unique_ptr<TFolderProvider>()> folders);
    ~TQtProgramStart();
    TQtProgramStart(const TQtProgramStart&) = delete;
    TQtProgramStart& operator=(const TQtProgramStart&) = delete;

    TLibraryStartup& Library() { return *FLibrary; }

private:
    std::unique_ptr<QApplication> FApp;
    QTranslator FCzech;
    TQtLocaleProvider FLocale;
    std::unique_ptr<TLibraryStartup> FLibrary;
};

} // namespace tarvo
