#include "foundation/qt/QtHyperlink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace tarvo {

std::function<bool(const QUrl&)>& HyperlinkOpener() {
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

int OpenHyperlink(const std::string& link, const std::string& exPath) {
    const QString text = QString::fromStdString(link).trimmed();
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    QUrl target;
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        target = url;
    } else {
        // A drive letter reads as a one-letter scheme: such names are files as well.
        if (!scheme.isEmpty() && scheme != "file" && scheme.size() > 1)
            return EACCES;
        QString name = scheme == "file" ? url.toLocalFile() : QDir::fromNativeSeparators(text);
        if (QFileInfo(name).isRelative() && !exPath.empty())
            name = QDir(QString::fromStdString(exPath)).filePath(name);
        const QFileInfo file(name);
        if (!file.exists())
            return ENOENT;
        if (file.isExecutable() && !file.isDir())
            return EACCES;
        target = QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return HyperlinkOpener()(target) ? 0 : EIO;
}

} // namespace tarvo
