/*
 * Asks what to do with a file that already exists before it is written over. DotazPrepsatEx
 * answers prNoFile without building a dialog when the name is free; otherwise the first three
 * buttons close the dialog through done() with a code of their own, and the function turns a
 * rejection into prNewName. Anglicky sets the captions twice: Czech in the constructor, then in
 * the language asked for just before the dialog runs.
 */
#include "jobs/PrepsatU.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "platform/Path.h"
#include "platform/Sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tarvo {

TPrepsatF::TPrepsatF(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      FileName(new QLabel(this)), Panel1(new QLabel(this)), Button1(new QPushButton(this)),
      BtnAppend(new QPushButton(this)), BtnNewName(new QPushButton(this)), BitBtn1(new QPushButton(this)) {
    setObjectName("PrepsatF");
    setWindowTitle(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QFont bold = font();
    bold.setBold(true);
    FileName->setFont(bold);
    FileName->setAlignment(Qt::AlignCenter);
    Panel1->setFont(bold);
    Panel1->setStyleSheet("color: red");
    auto* image2 = new QLabel(this);
    image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));

    Button1->setToolTip("Soubor bude přepsán");
    BtnAppend->setToolTip("Data budou přidána na konec souboru");
    BtnNewName->setToolTip("Zadat jiný soubor");
    BitBtn1->setToolTip("Soubor  nebude otevřen");
    // The codes start at 10001, clear of QDialog's own Rejected (0) and Accepted (1). prNoFile is
    // also 1, so nothing in this dialog may call accept().
    connect(Button1, &QPushButton::clicked, this, [this] { done(prOverwrite); });
    connect(BtnAppend, &QPushButton::clicked, this, [this] { done(prAppend); });
    connect(BtnNewName, &QPushButton::clicked, this, [this] { done(prNewName); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);

    auto* panel = new QHBoxLayout;
    panel->addWidget(image2);
    panel->addWidget(Panel1, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button1, BtnAppend, BtnNewName})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(FileName);
    all->addLayout(panel);
    all->addLayout(buttons);
    // The window follows its size hint, so it widens for a long file name and shrinks when mode 1
    // hides two buttons.
    all->setSizeConstraint(QLayout::SetFixedSize);
    Anglicky(false);
}

void TPrepsatF::Anglicky(bool english) {
    Panel1->setText(english ? "File already exists !" : "Soubor již existuje !");
    Button1->setText(english ? "Overwrite" : "&Přepsat soubor");
    BtnAppend->setText(english ? "Append" : "Přid&at na konec");
    BtnNewName->setText(english ? "New name" : "&Jiné jméno");
    BitBtn1->setText(english ? "Cancel" : "Storno");
}

void TPrepsatF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::Beep();
}

int32_t DotazPrepsatEx(const std::string& fileName, int32_t mode, bool english) {
    if (!platform::FileExists(fileName))
        return prNoFile;
    TPrepsatF dialog;
    dialog.FileName->setText(QString::fromStdString(fileName));
    if (mode == 1) {
        dialog.BtnAppend->hide();
        dialog.BtnNewName->hide();
    }
    dialog.Anglicky(english);
    const int result = ExecDialog(dialog);
    // Storno, Esc and the close box all reject. Mode 1 hides the new-name button but still reports
    // a cancel as prNewName, so its callers must expect that code too.
    return result == QDialog::Rejected ? prNewName : result;
}

int32_t DotazPrepsat(const std::string& fileName, bool english) {
    return DotazPrepsatEx(fileName, 0, english);
}

} // namespace tarvo
