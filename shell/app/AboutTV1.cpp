/*
 * Shows an HTML page from the program's folder in a browser dialog, modally or for a limited time.
 * ShowAboutFormHtml reuses the box that exists or makes one, gives it ForTitle and the timer's
 * interval, and shows it. The show event then runs LoadPage, which sets the caption, finds the
 * page and takes the size from AboutPageSize; the timer starts after that. Title, Tag and interval
 * must therefore be set before the box is shown.
 */
#include "shell/app/AboutTV1.h"
#include "foundation/qt/QtLoops.h"
#include "platform/Messages.h"

#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "platform/Files.h"              // FindFileNoCase
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/TarvoVersion.h"
#include "shell/app/AboutTv.h" // AboutProgramName

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <strings.h>

namespace tarvo {

namespace {

// The pointer turns null by itself when the box is deleted on closing, so the next showing makes a
// new one; a box hidden by its timer stays and is used again.
QPointer<TAboutFormTarvo1>& HtmlBox() {
    static QPointer<TAboutFormTarvo1> box;
    return box;
}

// The whole string must be a number in range: "640" gives 640, while "80%", "" and an overflowing
// value give 0, which AboutPageSize takes as no size.
int32_t ToInt(const std::string& s) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

// The page of the box: the ".htm" (a ".mht" beside it cannot be shown); "" when there is none.
std::string AboutPage(const std::string& forHelp) {
    const std::string dir = platform::ExtractFilePath(StartupCtx().ProgramFileName);
    return platform::FindFileNoCase(dir + "About" + forHelp + "/About.htm");
}

bool ModalMode(const TAboutFormTarvo1& box) {
    return box.Tag == 1;
}

} // namespace

// Works on an upper-case copy, so the tag may be written in either case. With WIDTH=3D"600",
// HEIGHT=3D"400" in the tag, "=3D" becomes "=", the quotes go, and the pieces WIDTH=600 and
// HEIGHT=400 give 600 by 400. A blank beside the "=" splits the pair, and it is not recognised.
TAboutSize AboutPageSize(const std::string& head, TAboutSize box, TAboutSize screen) {
    std::string up = head.substr(0, 4095);
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    const size_t body = up.find("<BODY");
    if (body != std::string::npos) {
        const size_t end = up.find('>', body);
        std::string tag = up.substr(body + 5, end == std::string::npos ? std::string::npos : end - body - 5);
        for (size_t p; (p = tag.find("=3D")) != std::string::npos;)
            tag.replace(p, 3, "=");
        tag.erase(std::remove(tag.begin(), tag.end(), '"'), tag.end());
        // The pairs are separated by commas or blanks.
        int32_t w = 0, h = 0;
        size_t p = 0;
        while (p < tag.size()) {
            const size_t e = tag.find_first_of(", \t\r\n", p);
            const std::string item = tag.substr(p, e == std::string::npos ? std::string::npos : e - p);
            const size_t eq = item.find('=');
            if (eq != std::string::npos) {
                if (item.compare(0, eq, "WIDTH") == 0)
                    w = ToInt(item.substr(eq + 1));
                else if (item.compare(0, eq, "HEIGHT") == 0)
                    h = ToInt(item.substr(eq + 1));
            }
            if (e == std::string::npos)
                break;
            p = e + 1;
        }
        if (w > 0 && h > 0) {
            if (w < screen.W - 12)
                box.W = w;
            if (h < screen.H - 12)
                box.H = h;
        }
    }
    // On a screen 1024 wide a page width up to 1011 is taken, and a box still wider than 1014
    // becomes 984.
    if (box.W > screen.W - 10)
        box.W = screen.W - 40;
    if (box.H > screen.H - 10)
        box.H = screen.H - 40;
    return box;
}

TAboutFormTarvo1::TAboutFormTarvo1(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutFormTarvo1");
    setWindowTitle("O aplikaci");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(200, 100);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    Browser = new QTextBrowser(this);
    Browser->setOpenLinks(false);
    l->addWidget(Browser);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &QWidget::hide);
}

bool TAboutFormTarvo1::LoadPage() {
    // The name is kept before it may be replaced below: ForHelp picks the folder, ForTitle goes to
    // the caption.
    ForHelp = ForTitle;
    if (::strcasecmp(ForTitle.c_str(), "tarvo") == 0)
        ForTitle = "T-ARVO";
    // Cutting at the first "/" drops what an earlier showing appended, so repeated showings do not
    // lengthen the caption.
    const std::string caption = windowTitle().toStdString();
    setWindowTitle(QString::fromStdString(caption.substr(0, caption.find('/')) + "/" + ForTitle + "/V" +
                                          TarvoFileVersion));
    const std::string page = AboutPage(ForHelp);
    if (page.empty())
        return false;
    std::string head(4095, '\0');
    std::ifstream in(page, std::ios::binary);
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 1024, 768);
    // The present size goes in, so a page without usable numbers leaves the box as it is, save for
    // the screen limit.
    const TAboutSize size = AboutPageSize(head, {width(), height()}, {g.width(), g.height()});
    resize(size.W, size.H);
    if (MainPomPtr() && MainPom().AboutMaxim)
        setWindowState(windowState() | Qt::WindowMaximized);
    Browser->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
    return true;
}

void TAboutFormTarvo1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!LoadPage()) {
        // Closing waits for the event loop, since the box is still being shown here; the call is
        // dropped if the box goes first.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (!ModalMode(*this) && Timer1->interval() > 0)
        Timer1->start();
}

TAboutFormTarvo1* AboutFormTarvo1() {
    return HtmlBox().data();
}

void ShowAboutFormHtml(int32_t delay) {
    try {
        if (!HtmlBox())
            HtmlBox() = new TAboutFormTarvo1();
        TAboutFormTarvo1* box = HtmlBox();
        // Set again at each showing, because LoadPage may have replaced it.
        box->ForTitle = AboutProgramName();
        if (delay != 0) {
            box->Timer1->setInterval(delay >= 1000 ? delay : 3000);
            box->show();
        } else {
            box->Tag = 1;
            box->Timer1->setInterval(0);
            ExecDialog(*box);
        }
    } catch (...) {
        // A box that cannot be shown is left out.
    }
}

} // namespace tarvo
