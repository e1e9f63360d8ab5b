/*
 * Reduces a stored link to a web address, a mail address or an existing file and passes it to the
 * opener, returning 0 or an errno code. Both hooks are returned by reference to a static, so
 * assigning through them changes every later call.
 */
#include "foundation/qt/QtHyperlink.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

namespace tarvo {

std::function<bool(const QUrl&)>& HyperlinkOpener() {
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

std::function<bool(const std::string&)>& WebLinkViewer() {
    static std::function<bool(const std::string&)> viewer;
    return viewer;
}

namespace {

// The link as stored: up to the first line end, a hyperlink's "#address#" without its marks.
QString StoredLink(std::string link) {
    // Without a line end find_first_of gives npos, and min keeps the whole length.
    link.resize(std::min(link.size(), link.find_first_of("\r\n")));
    if (!link.empty() && link.front() == '#') {
        link.erase(0, 1);
        if (!link.empty() && link.back() == '#')
            link.pop_back();
    }
    QString text = QString::fromStdString(link).trimmed();
    if (text.startsWith("www.", Qt::CaseInsensitive))
        text.prepend("http://");
    return text;
}

} // namespace

int OpenHyperlink(const std::string& link, const std::string& exPath) {
    const QString text = StoredLink(link);
    if (text.isEmpty())
        return 0;
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    QUrl target;
    if (scheme == "http" || scheme == "https") {
        // The viewer is empty until one is assigned; if it returns false, the opener gets the
        // address.
        if (WebLinkViewer() && WebLinkViewer()(text.toStdString()))
            return 0;
        target = url;
    } else if (scheme == "mailto") {
        target = url;
    } else {
        // A drive letter reads as a one-letter scheme: such names are files as well.
        if (!scheme.isEmpty() && scheme != "file" && scheme.size() > 1)
            return EACCES;
        QString name = scheme == "file" ? url.toLocalFile() : QDir::fromNativeSeparators(text);
        // With an empty exPath a relative name is resolved against the current directory.
        if (QFileInfo(name).isRelative() && !exPath.empty())
            name = QDir(QString::fromStdString(exPath)).filePath(name);
        const QFileInfo file(name);
        if (!file.exists())
            return ENOENT;
        // Directories usually carry the executable bit as well, so they are exempted and can still
        // be opened.
        if (file.isExecutable() && !file.isDir())
            return EACCES;
        target = QUrl::fromLocalFile(file.absoluteFilePath());
    }
    return HyperlinkOpener()(target) ? 0 : EIO;
}

} // namespace tarvo
