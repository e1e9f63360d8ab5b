#include "webviewing/qt/WebBrow08.h"

#include "foundation/qt/QtForms.h"     // ReadWindowPlacement
#include "platform/Format.h"
#include "platform/Messages.h" // WaitEvents
#include "platform/Secrets.h"
#include "platform/browser/Browser.h"
#include "shell/DMainPom.h"
#include "shell/MpMain_Settings.h" // WSDPPasswordSecret
#include "shell/ShellContext.h"    // MainPom
#include "shell/ShellDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <random>

namespace tarvo {

namespace {

QAction* Akce(QToolBar* bar, const char* name, const char* text) {
    QAction* a = bar->addAction(QString::fromUtf8(text));
    a->setObjectName(name);
    return a;
}

} // namespace

TWebBrow08::TWebBrow08()
    : QWidget(nullptr, Qt::Window), ZakladSluzby(NahlizeniUrl), ModulProhlizece(platform::BrowserModuleFile()) {
    setObjectName("FWebBrow08");
    setWindowTitle(":");
    // A window beside the main one: the program ends with the main window even while this one shows.
    setAttribute(Qt::WA_QuitOnClose, false);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    auto* bar1 = new QToolBar(this);
    bar1->setObjectName("TBToolbar1");
    BackAction = Akce(bar1, "BackAction", "Zpět");
    ForwardAction = Akce(bar1, "ForwardAction", "Vpřed");
    StopAction = Akce(bar1, "StopAction", "Stop");
    RefreshAction = Akce(bar1, "RefreshAction", "Obnovit");
    HomeAction = Akce(bar1, "HomeAction", "Domů");
    // Nothing records the visited pages: both stay disabled.
    BackAction->setEnabled(false);
    ForwardAction->setEnabled(false);
    auto* bar2 = new QToolBar(this);
    bar2->setObjectName("TBToolbar2");
    bar2->addWidget(new QLabel(QString::fromUtf8("Adresa "), bar2));
    URLs = new QComboBox(bar2);
    URLs->setObjectName("URLs");
    URLs->setEditable(true);
    URLs->setToolTip("URL");
    URLs->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar2->addWidget(URLs);
    StatusBar1 = new QStatusBar(this);
    FLayout->addWidget(bar1);
    FLayout->addWidget(bar2);
    FLayout->addStretch(1);
    FLayout->addWidget(StatusBar1);
    FTik = new QTimer(this);
    FTik->setInterval(10);
    L.UcetNastaven = [this] { return UcetNastaven(); };

    connect(StopAction, &QAction::triggered, this, [this] { StopClick(); });
    connect(RefreshAction, &QAction::triggered, this, [this] { NactiAdresu(); });
    connect(HomeAction, &QAction::triggered, this, [this] { SetHomePg(FHomePg); });
    connect(URLs->lineEdit(), &QLineEdit::returnPressed, this, [this] { NactiAdresu(); });
    // The size of the first use, with room for a page: the browser comes into the window after it shows.
    resize(900, 700);
    ReadWindowPlacement(*this, WebBrow08Storage, {fpState, fpSize, fpLocation});
}

TWebBrow08::~TWebBrow08() {
    WriteWindowPlacement(*this, WebBrow08Storage);
}

platform::TBrowser& TWebBrow08::Prohlizec() {
    if (!FBrowser)
        NovyProhlizec();
    return *FBrowser;
}

// The browser in the place of its place holder or of a browser without the engine (which no wait uses:
// it loads nothing). Without the engine the commands that load a page are off.
void TWebBrow08::NovyProhlizec() {
    delete FLayout->takeAt(2);
    FBrowser = std::make_unique<platform::TBrowser>(this, ModulProhlizece);
    FLayout->insertWidget(2, FBrowser->Widget(), 1);
    FBrowser->OnLoadFinished = [this](bool ok) { Hotovo(ok); };
    PovolNacitani(!L.Bezi);
}

bool TWebBrow08::BezProhlizece() const {
    return FBrowser && !FBrowser->Error().empty();
}

// Every completed page: the snapshot of it to the page handler while an operation waits.
void TWebBrow08::Hotovo(bool) {
    const std::string url = Prohlizec().Url();
    StatusBar1->showMessage(QString::fromStdString(url));
    if (!L.Obsluha)
        return;
    Prohlizec().RunScript(WebStrankaSkript, [this](const std::string& json) {
        if (!L.Obsluha)
            return;
        if (const std::optional<TWebStranka> p = WebStrankaZJson(json))
            L.DokumentHotov(*p, *this);
    });
}

void TWebBrow08::SetHomePg(const std::string& url) {
    FHomePg = url;
    FStartPg = url;
    QTimer::singleShot(0, this, [this] { NactiHomePg(); }); // message 5120
}

// The newest start page set, once: inside the wait of an entry operation nothing loads (Refresh and the
// address box are off then), and the page waits until the operation ends.
void TWebBrow08::NactiHomePg() {
    if (FStartPg.empty())
        return;
    if (L.Bezi) {
        if (!L.JedeDavka) // a batch keeps the window where it is
            raise();
        return;
    }
    const std::string url = std::exchange(FStartPg, {});
    if (!LzeOtevritAdresu(url)) {
        ShellDialogs().ShowMessage(platform::Format("Adresu %s nelze otevřít", {url}));
        return;
    }
    FHomePg = url;
    URLs->setEditText(QString::fromStdString(url));
    NactiAdresu();
}

std::string TWebBrow08::URLsText() const {
    return URLs->currentText().toStdString();
}

void TWebBrow08::NactiAdresu() {
    const std::string url = URLs->currentText().trimmed().toStdString();
    if (!LzeOtevritAdresu(url)) {
        ShellDialogs().ShowMessage(platform::Format("Adresu %s nelze otevřít", {url}));
        return;
    }
    if (!isVisible())
        show();
    Navigate(url);
    CekejNaStranku();
}

// The start of every entry operation: refused while one runs, whose waits keep the commands live.
bool TWebBrow08::Zacni() {
    if (L.Bezi) {
        raise();
        return false;
    }
    if (!isVisible()) {
        show();
        platform::MessageBus().processPendingMessages();
    }
    setWindowTitle(QString::fromUtf8("Nahlížení do KN"));
    if (BezProhlizece())
        NovyProhlizec(); // the engine may have been installed meanwhile
    // Without the engine no page would ever come: the lookup fails at once, its reason shown.
    if (!Prohlizec().Error().empty()) {
        L.NahlizeniDoKnCuzk.Clear();
        L.NahlizeniDoKnCuzk.WbStat = wbChyba;
        L.NahlizeniDoKnCuzk.LabErr = FBrowser->Error();
        Zprava(FBrowser->Error());
        return false;
    }
    Prohlizec().Stop();
    L.Zaklad = ZakladSluzby ? ZakladSluzby() : std::string();
    if (!L.Zaklad.empty() && !L.Zaklad.ends_with('/'))
        L.Zaklad += '/';
    L.JedeDavka = JedeDavka;
    return true;
}

// While the operation waits, the commands that would load a page of their own are off.
std::string TWebBrow08::Proved(const std::function<std::string()>& operace) {
    PovolNacitani(false);
    const QScopeGuard zpet([this] {
        PovolNacitani(true);
        if (!FStartPg.empty())
            QTimer::singleShot(0, this, [this] { NactiHomePg(); });
    });
    return operace();
}

void TWebBrow08::PovolNacitani(bool ano) {
    ano = ano && !BezProhlizece();
    RefreshAction->setEnabled(ano);
    HomeAction->setEnabled(ano);
    URLs->setEnabled(ano);
    StopAction->setEnabled(!BezProhlizece());
}

std::string TWebBrow08::SetNahlizeniDoKnParID(int64_t ID) {
    if (!Zacni())
        return {};
    FHomePg = L.AdresaParID(ID);
    URLs->setEditText(QString::fromStdString(FHomePg));
    return Proved([&] { return L.SetNahlizeniDoKnParID(*this, ID); });
}

void TWebBrow08::SetNahlizeniDoKnCuzkXY(std::string& text, double Y, double X) {
    if (!Zacni()) {
        text.clear();
        return;
    }
    FHomePg = L.AdresaXY(X, Y);
    URLs->setEditText(QString::fromStdString(FHomePg));
    text = Proved([&] { return L.SetNahlizeniDoKnCuzkXY(*this, X, Y); });
}

std::string TWebBrow08::SetNahlizeniDoKnCuzk(int32_t KUCis, int32_t ParSkup, int32_t ParCis, int32_t ParPod,
                                             int32_t azdp, int32_t aku_p, bool JeParcN) {
    if (!Zacni())
        return {};
    FHomePg = L.AdresaHledani();
    URLs->setEditText(QString::fromStdString(FHomePg));
    return Proved(
        [&] { return L.SetNahlizeniDoKnCuzk(*this, KUCis, ParSkup, ParCis, ParPod, azdp, aku_p, JeParcN); });
}

void TWebBrow08::StopClick() {
    FStartPg.clear(); // a start page waiting for the operation goes with it
    L.Zastav();
    if (FBrowser)
        FBrowser->Stop();
}

namespace {

// The account name of the office's services; none without the program's helper.
std::string Ucet() {
    const TMainPom* pom = MainPomPtr();
    return pom ? pom->WSDPUcet : std::string();
}

} // namespace

bool TWebBrow08::UcetNastaven() const {
    const std::string ucet = Ucet();
    if (ucet.empty() || ucet == UcetNeuveden)
        return false;
    const std::optional<std::string> heslo = platform::Secrets().Get(WSDPPasswordSecret);
    return heslo && !heslo->empty() && *heslo != HesloNeuvedeno;
}

void TWebBrow08::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    L.Nahoda.seed(std::random_device{}());
    if (!L.Obsluha)
        QTimer::singleShot(0, this, [this] { // message 5122
            if (!L.Obsluha && !Prohlizec().Loading())
                Prohlizec().Navigate("about:blank");
        });
    // A changed account is tried again.
    const uint64_t zmeny = platform::SecretsCtx().Changes;
    if (Ucet() != jm || zmeny != he) {
        jm = Ucet();
        he = zmeny;
        L.NespravneHeslo = false;
    }
}

// Hidden or closed while an operation waits: it ends as stopped.
void TWebBrow08::hideEvent(QHideEvent* e) {
    StopClick();
    QWidget::hideEvent(e);
}

void TWebBrow08::closeEvent(QCloseEvent* e) {
    StopClick();
    QWidget::closeEvent(e);
}

void TWebBrow08::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Right && ForwardAction->isEnabled())
        ForwardAction->trigger();
    else if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Left && BackAction->isEnabled())
        BackAction->trigger();
    else
        QWidget::keyPressEvent(e);
}

// The browser as the page logic drives it

void TWebBrow08::Navigate(const std::string& url) {
    Prohlizec().Navigate(url);
}

void TWebBrow08::Back() {
    Prohlizec().Back();
}

void TWebBrow08::CekejDokud(const std::function<bool()>& dal) {
    FTik->start();
    platform::WaitEvents([&] { return !dal(); });
    FTik->stop();
}

void TWebBrow08::CekejNaStranku() {
    CekejDokud([this] { return Prohlizec().Loading(); });
}

// The pause ends early on the user's Stop.
void TWebBrow08::Cekej(int32_t ms) {
    const uint32_t zacatek = platform::TickCount();
    CekejDokud([this, zacatek, ms] {
        return !L.Zastaveno && platform::TickCount() - zacatek < uint32_t(std::max(ms, 0));
    });
}

void TWebBrow08::Klik(const std::string& tag, const std::string& id) {
    Prohlizec().RunScript(SkriptKlik(tag, id));
}

void TWebBrow08::KlikInput(const std::string& name) {
    Prohlizec().RunScript(SkriptKlikInput(name));
}

void TWebBrow08::Pole(const std::string& name, const std::string& value) {
    Prohlizec().RunScript(SkriptPole(name, value));
}

void TWebBrow08::Hodnota(const std::string& tag, const std::string& id, const std::string& value) {
    Prohlizec().RunScript(SkriptHodnota(tag, id, value));
}

std::string TWebBrow08::Adresa() const {
    return FBrowser ? FBrowser->Url() : std::string();
}

// The account, read from the secret store now; the script fills it in only on the service's own page.
void TWebBrow08::Prihlas() {
    const std::optional<std::string> heslo = platform::Secrets().Get(WSDPPasswordSecret);
    if (heslo)
        Prohlizec().RunScript(SkriptPrihlaseni(L.PuvodSluzby(), Ucet(), *heslo));
}

void TWebBrow08::KlikKod() {
    QTimer::singleShot(0, this, [this] { Klik("INPUT", IdKontrolnihoKodu); }); // message 5124
}

void TWebBrow08::Zprava(const std::string& text) {
    ShellDialogs().ShowMessage(text);
}

} // namespace tarvo
