/*
 * Asks Qt for the documents and temporary folders on each call and returns them as UTF-8 strings;
 * nothing is cached or created here.
 */
#include "foundation/qt/QtFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace tarvo {

namespace {
std::string Location(QStandardPaths::StandardLocation l) {
    return QStandardPaths::writableLocation(l).toStdString();
}
} // namespace

std::string TQtFolderProvider::DocumentsDir() const {
    return Location(QStandardPaths::DocumentsLocation);
}
std::string TQtFolderProvider::TempRoot() const {
    return QDir::tempPath().toStdString();
}

} // namespace tarvo
