/*
 * Asks for an existing folder and hands its name back. Typing and browsing both end in the edit's
 * textChanged, so DirChanged alone decides whether OK is enabled, and ZalozDir copies the edit's
 * text out only after OK.
 */
#include "raster/qt/UZalozDir.h"

#include "foundation/qt/QtFileDialog.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h" // TLoopFrame

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvo {

TFZalozDir::TFZalozDir(const std::string& Prompt, const std::string& Dir, QWidget* Parent) : QDialog(Parent) {
    setWindowTitle(QString::fromUtf8("Založení adresáře"));
    LabKec = new QLabel(QString::fromStdString(Prompt), this);
    LabKec->setAlignment(Qt::AlignCenter);
    LabKec->setWordWrap(true);
    JvDirectoryEdit1 = new QLineEdit(QString::fromStdString(Dir), this);
    BtnBrowse = new QPushButton("...", this);
    BtnOK = new QPushButton("OK", this);
    BtnOK->setEnabled(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(LabKec, 0, 0, 1, 2);
    grid->addWidget(JvDirectoryEdit1, 1, 0);
    grid->addWidget(BtnBrowse, 1, 1);
    grid->addWidget(BtnOK, 2, 0, 1, 2, Qt::AlignCenter);
    connect(JvDirectoryEdit1, &QLineEdit::textChanged, this, [this] { DirChanged(); });
    connect(BtnBrowse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The starting text was set before the signal was connected, so it is checked here.
    DirChanged();
}

void TFZalozDir::DirChanged() {
    const QString dir = JvDirectoryEdit1->text();
    // A relative name is judged against the program's current directory. The name of a plain file
    // leaves OK disabled.
    BtnOK->setEnabled(!dir.isEmpty() && QFileInfo(dir).isDir());
}

void TFZalozDir::Browse() {
    const platform::TLoopFrame frame; // the folder dialog runs an event loop of its own
    const QString dir = ExistingDirectoryCz(this, windowTitle(), JvDirectoryEdit1->text());
    // A cancelled choice comes back empty and keeps the edit's text; otherwise setText runs
    // DirChanged through the signal.
    if (!dir.isEmpty())
        JvDirectoryEdit1->setText(QDir::toNativeSeparators(dir));
}

bool ZalozDir(const std::string& Prompt, std::string& Dir) {
    TFZalozDir dialog(Prompt, Dir, QApplication::activeWindow());
    int result = QDialog::Rejected;
    result = ExecDialog(dialog);
    if (result != QDialog::Accepted)
        return false;
    Dir = dialog.JvDirectoryEdit1->text().toStdString();
    return true;
}

} // namespace tarvo
