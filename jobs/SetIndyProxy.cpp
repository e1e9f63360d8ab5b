/*
 * Finds the system's proxy, parses it and lets the user edit the program's proxy settings.
 * SystemProxyList reduces the environment or the desktop setting to a text such as
 * "HTTP=host:port", and ParseProxyList splits it into server and port. The dialog starts from the
 * settings in force with the system's values laid over them; on OK, Potvrd compares the controls
 * with the settings in force and hands a changed record to the setter.
 */
#include "jobs/SetIndyProxy.h"

#include "foundation/DSysUtil_Text.h" // UpperAsciiA
#include "foundation/qt/QtLoops.h"    // ExecError

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QNetworkProxy>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>

namespace tarvo {

std::optional<std::string> SystemProxyList() {
    // A negative port means none is known. The entry then has no colon, and ParseProxyList falls
    // back to port 80.
    const auto list = [](const QString& host, int port) {
        std::string l = "HTTP=" + host.toStdString();
        if (port >= 0)
            l += ":" + std::to_string(port);
        return l;
    };
    // The first variable with a value wins, https_proxy before http_proxy, and the desktop setting
    // is asked only when both are unset or empty.
    for (const char* name : {"https_proxy", "http_proxy"}) {
        const char* v = std::getenv(name);
        if (!v || !*v)
            continue;
        // A URL ("http://host:port/") or a bare "host:port".
        const QString text = QString::fromUtf8(v);
        const QUrl url = QUrl::fromUserInput(text);
        if (!url.isValid() || url.host().isEmpty())
            return "HTTP=" + text.toStdString();
        // QUrl::port() is -1 when the URL names no port, which the lambda takes as none.
        return list(url.host(), url.port());
    }
    // The desktop's own setting, as Qt finds it for a web address.
    for (const QNetworkProxy& p : QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl("http://example.com/"))))
        if ((p.type() == QNetworkProxy::HttpProxy || p.type() == QNetworkProxy::HttpCachingProxy) &&
            !p.hostName().isEmpty())
            return list(p.hostName(), p.port() > 0 ? int(p.port()) : -1);
    return std::nullopt;
}

// Takes the HTTP entry out of a list separated by spaces: "ftp=a:21 http=b:8080" gives server "B"
// and port 8080. A list without such an entry is read whole as "host:port". The server name comes
// out in upper case, which does not matter for host names.
TSystemProxy ParseProxyList(const std::optional<std::string>& list) {
    TSystemProxy p;
    if (!list)
        return p;
    p.On = true;
    std::string kept = UpperAsciiA(*list);
    // An "HTTPS=" entry does not match, because its S stands before the equals sign.
    if (const size_t at = kept.find("HTTP="); at != std::string::npos) {
        kept = kept.substr(at + 5);
        // Without a space find gives npos, and substr then keeps the whole rest. The server below
        // relies on the same when there is no colon.
        kept = kept.substr(0, kept.find(' '));
    }
    const size_t colon = kept.find(':');
    p.Server = kept.substr(0, colon);
    p.Port = 80; // the port box's designed value when the list names none
    // Text after the colon that is not a whole number leaves the port at 80.
    if (colon != std::string::npos)
        if (const auto port = WholeNumberA(kept.substr(colon + 1)))
            p.Port = *port;
    return p;
}

TPasswordDlg::TPasswordDlg(const TIndyProxyRec& inForce, const TSystemProxy& system, TSetter setter,
                           QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint),
      cbxInternet(new QCheckBox("Internet PROXY", this)),
      cbxUseProxy(new QCheckBox(QString::fromUtf8("Použit PROXY"), this)), edServer(new QLineEdit(this)),
      edPort(new QLineEdit(this)), edUser(new QLineEdit(this)), edPassword(new QLineEdit(this)),
      OKBtn(new QPushButton("OK", this)), CancelBtn(new QPushButton("Storno", this)), FInForce(inForce),
      FRec(inForce), FSetter(std::move(setter)),
      FLabServer(new QLabel(QString::fromUtf8("&DNS jméno nebo IP adresa proxy servru"), this)),
      FLabPort(new QLabel(QString::fromUtf8("Číslo &portu"), this)),
      FAuth(new QGroupBox("Proxy autentifikace", this)) {
    setObjectName("PasswordDlg");
    setWindowTitle(QString::fromUtf8("Nastavení PROXY"));
    FLabUser = new QLabel(QString::fromUtf8("&Jméno:"), FAuth);
    FLabPassword = new QLabel(QString::fromUtf8("&Heslo:"), FAuth);
    FLabServer->setBuddy(edServer);
    FLabPort->setBuddy(edPort);
    FLabUser->setBuddy(edUser);
    FLabPassword->setBuddy(edPassword);
    edPassword->setEchoMode(QLineEdit::Password);

    // The disabled box only reports whether the system has a proxy; the user's own choice is
    // cbxUseProxy.
    cbxInternet->setChecked(system.On);
    cbxInternet->setEnabled(false);
    // The system decides the initial state of the use switch, even against the settings in force.
    // Without a system proxy the stored server and port still show, but switched off.
    FRec.UseProxy = system.On;
    if (system.On) {
        FRec.Server = system.Server;
        FRec.Port = system.Port;
    }
    cbxUseProxy->setChecked(FRec.UseProxy);
    edPort->setText(QString::number(FRec.Port));
    edServer->setText(QString::fromStdString(FRec.Server));
    edUser->setText(QString::fromStdString(FRec.Username));
    edPassword->setText(QString::fromStdString(FRec.CodePassword));
    FRec.CodePassword.clear(); // readable only in the edit box until OK

    // clicked comes only from the user, not from setChecked, so the constructor has to call Povol
    // itself at its end.
    connect(cbxUseProxy, &QCheckBox::clicked, this, [this] { Povol(); });
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { Potvrd(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* auth = new QGridLayout(FAuth);
    auth->addWidget(FLabUser, 0, 0);
    auth->addWidget(edUser, 0, 1);
    auth->addWidget(FLabPassword, 1, 0);
    auth->addWidget(edPassword, 1, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(cbxInternet, 0, 0);
    grid->addWidget(cbxUseProxy, 0, 1);
    grid->addWidget(FLabServer, 1, 0, 1, 2);
    grid->addWidget(edServer, 2, 0, 1, 2);
    grid->addWidget(FLabPort, 3, 0);
    grid->addWidget(edPort, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(FAuth);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
    Povol();
}

void TPasswordDlg::Povol() {
    const bool on = cbxUseProxy->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{FLabServer, FLabPort, FAuth, FLabUser, FLabPassword,
                                                      edServer, edPort, edUser, edPassword})
        w->setEnabled(on);
}

// The controls are the dialog's values; the owner's setter gets them only when one differs from the
// settings in force.
void TPasswordDlg::Potvrd() {
    // accept() hides the dialog without destroying it, so the controls can still be read below.
    accept();
    const std::string port = edPort->text().toStdString();
    const auto number = WholeNumberA(port);
    // With a port that is not a whole number, none of the edited values reach the setter.
    if (!number) {
        ExecError(this, "Chyba", QString::fromStdString("'" + port + "' is not a valid integer value"));
        return;
    }
    // The comparison is with the settings the dialog was given, not with what it first showed. If
    // the system's proxy differs from them, OK without a single edit still calls the setter.
    const TIndyProxyRec& f = FInForce;
    FRec.UseProxy = cbxUseProxy->isChecked();
    FRec.Port = *number;
    FRec.Server = edServer->text().toStdString();
    FRec.Username = edUser->text().toStdString();
    FRec.CodePassword = edPassword->text().toStdString();
    // The port is compared as typed, so "080" against 80 counts as a change.
    const bool differs = FRec.UseProxy != f.UseProxy || port != std::to_string(f.Port) ||
                         FRec.Server != f.Server || FRec.Username != f.Username ||
                         FRec.CodePassword != f.CodePassword;
    // An empty setter is allowed; the values are then simply discarded.
    if (differs && FSetter)
        FSetter(FRec);
    // The password is wiped only after the setter has run, as the setter receives it in this same
    // record.
    FRec.CodePassword.clear();
}

} // namespace tarvo
