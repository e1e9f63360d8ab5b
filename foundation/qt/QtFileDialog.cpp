/*
 * Each of the three functions builds a TCzechFileDialog on the stack, sets its mode and hands it
 * to FirstChosen, which runs it and takes the first selected path. The Czech look comes from the
 * dialog's locale and from a proxy laid over Qt's file system model. The proxy rewrites only the
 * displayed text of three columns and passes everything else through.
 */
#include "foundation/qt/QtFileDialog.h"

#include "foundation/qt/QtLoops.h"

#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace tarvo {

namespace {

const QLocale& Czech() {
    static const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    return czech;
}

// The size, type and date columns of Qt's file list in Czech.
class TCzechFileList : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Other roles, such as icons and alignment, and the name column keep the base answer, as does
    // everything when the source is not a QFileSystemModel.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The file model understands only its own indexes, so the proxy's index is mapped before
        // any question about the file.
        const QModelIndex at = mapToSource(index);
        switch (index.column()) {
        case 1:
            return files->isDir(at) ? QString() : Czech().formattedDataSize(files->size(at));
        case 2: {
            if (files->isDir(at))
                return QStringLiteral("Složka");
            // Only the part after the last dot counts: "a.tar.gz" shows as "Soubor GZ".
            const QString suffix = files->fileInfo(at).suffix().toUpper();
            return suffix.isEmpty() ? QStringLiteral("Soubor") : QStringLiteral("Soubor ") + suffix;
        }
        case 3:
            return Czech().toString(files->lastModified(at), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// An accepted dialog with an empty selection gives the same empty string as a cancelled one.
QString FirstChosen(QFileDialog& dialog) {
    return ExecDialog(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}

} // namespace

TCzechFileDialog::TCzechFileDialog(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter)
    : QFileDialog(parent, caption, dir, filter) {
    // The columns can be replaced only in Qt's own dialog.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setLocale(Czech());
    // The dialog is the proxy's parent and so deletes it; setProxyModel puts the dialog's file
    // model under it.
    setProxyModel(new TCzechFileList(this));
}

QString OpenFileNameCz(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    TCzechFileDialog dialog(parent, caption, dir, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return FirstChosen(dialog);
}

QString SaveFileNameCz(QWidget* parent, const QString& caption, const QString& dir, const QString& filter) {
    TCzechFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return FirstChosen(dialog);
}

QString ExistingDirectoryCz(QWidget* parent, const QString& caption, const QString& dir) {
    TCzechFileDialog dialog(parent, caption, dir);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return FirstChosen(dialog);
}

} // namespace tarvo
