/*
 * Builds and shows the plain about box, centred over the main window. ShowAboutForm reuses the box
 * while it exists; with a delay it hides OK, starts the timer and marks Tag, and Timer1Timer later
 * hides the box and brings OK back. The show event fills in the version and the release date.
 * Because the timer hides the box instead of closing it, the box and its Tag last, and a second
 * timed showing of it is refused.
 */
#include "shell/app/AboutTv.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "foundation/DSysUtil_DateTime.h" // FormatDateTime
#include "foundation/DSysUtil_Records.h"  // RecordsCtx
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "platform/Path.h"
#include "shell/TarvoVersion.h"
#include "shell/app/MpMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo {

namespace {

QPointer<TAboutFormTarvo>& PlainBox() {
    static QPointer<TAboutFormTarvo> box;
    return box;
}

// A label that opens its target; without a target it is plain text. Hovering shows the target.
QLabel* LinkLabel(QWidget* parent, const char* name, const char* caption, const char* target) {
    // Caption and target are escaped because the label text is HTML. target must point to a
    // string, even if an empty one, as its first character is read.
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    const QString text = QString::fromUtf8(caption);
    if (*target) {
        l->setText("<a href=\"" + QString::fromUtf8(target).toHtmlEscaped() + "\">" + text.toHtmlEscaped() + "</a>");
        l->setToolTip(QString::fromUtf8(target));
        QObject::connect(l, &QLabel::linkActivated, l, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    } else {
        l->setText(text);
    }
    return l;
}

// Null until a main window exists; the box then has no parent and is not moved.
QWidget* MainWindowOf() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<TMainForm*>(w))
            return w;
    return nullptr;
}

} // namespace

std::string AboutProgramName() {
    // "tarvo.x64.exe" gives "tarvo"; a name without a dot stays whole.
    const std::string name = platform::ExtractFileName(StartupCtx().ProgramFileName);
    return name.substr(0, name.find('.'));
}

TAboutFormTarvo::TAboutFormTarvo(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
    setObjectName("AboutFormTarvo");
    setWindowTitle("O aplikaci");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(bevel);
    auto* l = new QVBoxLayout(bevel);
    auto* authors = new QLabel("Tarvo\nProgram pro zeměměřiče", bevel);
    l->addWidget(authors);
    RxLabel1 = new QLabel(bevel);
    RxLabel1->setObjectName("RxLabel1");
    RxLabel2 = new QLabel(bevel);
    RxLabel2->setObjectName("RxLabel2");
    l->addWidget(RxLabel1);
    l->addWidget(RxLabel2);
    ProUrlLabel1 = LinkLabel(bevel, "ProUrlLabel1", "Elektronická pošta", TarvoMailLink);
    ProUrlLabel2 = LinkLabel(bevel, "ProUrlLabel2", "Náš web", TarvoWebLink);
    ProUrlLabel3 = LinkLabel(bevel, "ProUrlLabel3", "Stažení nových verzí", TarvoDownloadLink);
    for (QLabel* link : {ProUrlLabel1, ProUrlLabel2, ProUrlLabel3})
        l->addWidget(link);
    Button1 = new QPushButton("OK", bevel);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    l->addWidget(Button1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    connect(Timer1, &QTimer::timeout, this, &TAboutFormTarvo::Timer1Timer);
}

void TAboutFormTarvo::Timer1Timer() {
    // The timer is not single-shot, so it would fire again if it were not stopped here.
    Timer1->stop();
    Button1->show();
    hide();
}

void TAboutFormTarvo::showEvent(QShowEvent* event) {
    RxLabel1->setText(QString::fromUtf8(TarvoFileVersion));
    std::tm release{};
    // std::tm counts years from 1900 and months from 0: March 2024 is stored as 124 and 2.
    release.tm_year = TarvoReleaseYear - 1900;
    release.tm_mon = TarvoReleaseMonth - 1;
    release.tm_mday = TarvoReleaseDay;
    RxLabel2->setText(QString::fromStdString(FormatDateTime(RecordsCtx().ProgFormatSettings.ShortDateFormat, release)));
    QDialog::showEvent(event);
}

TAboutFormTarvo* AboutFormTarvo() {
    return PlainBox().data();
}

void ShowAboutForm(int32_t delay) {
    if (!PlainBox())
        PlainBox() = new TAboutFormTarvo(MainWindowOf());
    TAboutFormTarvo* box = PlainBox();
    box->setWindowTitle(QString::fromStdString(AboutProgramName()));
    box->adjustSize();
    // Needs the size that adjustSize has just set: the box's centre is laid on the main window's.
    if (QWidget* main = MainWindowOf())
        box->move(main->geometry().center() - box->rect().center());
    if (delay == 0) {
        ExecDialog(*box);
        return;
    }
    // A modal showing is let through above whatever Tag holds; a timed one ends here on a box that
    // already had its turn.
    if (box->Tag != 0)
        return;
    box->Timer1->setInterval(delay);
    box->Button1->hide();
    box->Timer1->start();
    box->Tag = 1;
    box->show();
}

} // namespace tarvo
