// "Nahlížení do KN" with the browser against a mock of the office's viewing on 127.0.0.1: the search
// through the area choice and the form to the parcel's page, the check code typed by the user, Stop in
// every wait, the account only on the service's own log-in page, and the browser's end.
#include "webviewing/qt/WebBrow08.h"

#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "foundation/tests/TestWebServer.h"
#include "platform/Messages.h" // SetTickSource
#include "platform/Secrets.h"
#include "platform/browser/Browser.h"
#include "shell/DMainPom.h"
#include "shell/MpMain_Settings.h" // WSDPPasswordSecret
#include "shell/ShellContext.h"    // CreateMainPom
#include "shell/ShellDialogs.h"    // SetShellDialogs
#include "shell/ShellLoop.h"       // BindShellLoop
#include "shell/tests/ScriptedDialogs.h"
#include "webviewing/qt/tests/NahlizeniPages.h"

#include <httplib.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>

namespace tarvo::test {
namespace {

// The office's viewing, and a page of the user's own.
class TMockNahlizeni {
public:
    std::string Url() const { return S.Url() + "/"; }
    std::string Hledano() { return Stranky.Hledano(); }

    TNahlizeniPages Stranky;
    std::atomic<int> Jinam{0}; // the loads of the page of the user's own
    TTestWebServer S{TTestWebServer::THandler([this](const httplib::Request& rq, httplib::Response& rs) {
        if (rq.path == "/jinam") {
            ++Jinam;
            rs.set_content(TNahlizeniPages::Html("Jinam", "<p>Jinam</p>"), "text/html; charset=utf-8");
        } else if (!Stranky.Answer(rq, rs)) {
            rs.status = 404;
        }
    })};
};

// Runs then from the event loop once the window's operation waits for the check code; gives up after ten
// seconds.
void PriKodu(TWebBrow08& w, const std::function<void()>& then, int pokusy = 500) {
    QTimer::singleShot(pokusy == 500 ? 0 : 20, &w, [&w, then, pokusy] {
        if (w.L.NahlizeniDoKnCuzk.WbStat == wbKod)
            then();
        else if (pokusy > 0)
            PriKodu(w, then, pokusy - 1);
    });
}

class WebBrow08 : public ::testing::Test {
protected:
    void SetUp() override {
        BindShellLoop();
        FilesCtx().DefaultInstallDirs = TARVO_PROGRAM_DIR; // the browser's engine
        W.ZakladSluzby = [this] { return Mock.Url(); };
    }
    TMockNahlizeni Mock;
    TWebBrow08 W;
};

} // namespace

TEST_F(WebBrow08, TheSearchConfirmsTheAreaFillsTheFormAndReadsTheParcelPage) {
    const std::string res = W.SetNahlizeniDoKnCuzk(600001, 2, 123, 4, 0, 0, false);
    const TNahlizeniDoKnCuzk& n = W.L.NahlizeniDoKnCuzk;
    EXPECT_EQ(n.WbStat, wbPrecteno) << n.LabErr;
    EXPECT_EQ(W.LabErr(), "");
    EXPECT_EQ(Mock.Hledano(), "123/4") << "the form as the service got it";
    EXPECT_EQ(n.Vymera, 1520);
    EXPECT_EQ(n.CisLV, "77");
    EXPECT_EQ(n.Vlast, "Firma, s.r.o.");
    EXPECT_EQ(n.Podil, "1/1");
    EXPECT_TRUE(res.starts_with("Parcelní číslo:=123/4\r\n")) << res;
    EXPECT_EQ(W.windowTitle().toStdString(), "Nahlížení do KN");
}

// The check code keeps the caller waiting until the user types it and sends the page; Stop ends a wait
// without a result.
TEST_F(WebBrow08, TheCheckCodeWaitsForTheUserAndStopEndsTheWait) {
    PriKodu(W, [&] {
        W.Prohlizec().RunScript("document.getElementById('ctl00_bodyPlaceHolder_captcha_radCaptcha_"
                                "CaptchaTextBox').value='x7';document.getElementById('odeslat').click();");
    });
    EXPECT_NE(W.SetNahlizeniDoKnParID(5), "");
    EXPECT_EQ(W.L.NahlizeniDoKnCuzk.WbStat, wbPrecteno);

    PriKodu(W, [&] { W.StopClick(); });
    EXPECT_EQ(W.SetNahlizeniDoKnParID(6), "");
    EXPECT_EQ(W.L.NahlizeniDoKnCuzk.WbStat, wbChyba);
}

// Refresh, Enter in the address box and Home (also a start page set meanwhile) load nothing inside the
// wait of an entry operation; once it ends they work again, and the start page set last loads.
TEST_F(WebBrow08, TheAddressCommandsLoadNothingWhileAnOperationWaits) {
    const std::string jinam = Mock.Url() + "jinam";
    std::vector<bool> povoleno;
    PriKodu(W, [&] {
        povoleno = {W.RefreshAction->isEnabled(), W.HomeAction->isEnabled(), W.URLs->isEnabled()};
        W.URLs->setEditText(QString::fromStdString(jinam));
        W.RefreshAction->trigger();
        QTest::keyClick(W.URLs->lineEdit(), Qt::Key_Return);
        W.HomeAction->trigger();
        W.SetHomePg(Mock.Url() + "stara");
        W.SetHomePg(jinam);
        // The user types the check code and sends it: the operation ends with the parcel read.
        QTimer::singleShot(300, &W, [&] {
            EXPECT_EQ(Mock.Jinam, 0) << "nothing loaded inside the wait";
            W.Prohlizec().RunScript(
                "document.getElementById('ctl00_bodyPlaceHolder_captcha_radCaptcha_"
                "CaptchaTextBox').value='x7';document.getElementById('odeslat').click();");
        });
    });
    EXPECT_NE(W.SetNahlizeniDoKnParID(8), "");
    EXPECT_EQ(povoleno, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(W.RefreshAction->isEnabled() && W.HomeAction->isEnabled() && W.URLs->isEnabled());
    QApplication::processEvents(); // message 5120 of the start page set meanwhile
    EXPECT_EQ(Mock.Jinam, 1) << "the start page set last loads once the operation ended";
    EXPECT_EQ(W.URLsText(), jinam);
    EXPECT_EQ(W.HomePg(), jinam);
    for (const std::string& r : Mock.S.Requests())
        EXPECT_FALSE(r.starts_with("/stara")) << "an older start page set meanwhile is not loaded";
}

// A close (a Stop) during the wait takes the start page set meanwhile with it: the window stays closed.
TEST_F(WebBrow08, AStartPageSetDuringTheWaitGoesWithAClose) {
    PriKodu(W, [&] {
        W.SetHomePg(Mock.Url() + "jinam");
        W.close();
    });
    EXPECT_EQ(W.SetNahlizeniDoKnParID(9), "");
    QApplication::processEvents();
    EXPECT_FALSE(W.isVisible());
    EXPECT_EQ(Mock.Jinam, 0);
}

// A close during the first load stops the search there, and a call meanwhile is refused.
TEST_F(WebBrow08, ACloseDuringTheFirstLoadEndsTheSearchAndACallMeanwhileIsRefused) {
    std::vector<std::string> druhe;
    QTimer::singleShot(0, &W, [&] {
        druhe.push_back(W.SetNahlizeniDoKnParID(7));
        W.close();
    });
    EXPECT_EQ(W.SetNahlizeniDoKnCuzk(600001, 2, 123, 4, 0, 0, false), "");
    EXPECT_EQ(W.L.NahlizeniDoKnCuzk.WbStat, wbChyba);
    EXPECT_EQ(druhe, std::vector<std::string>{""});
    EXPECT_EQ(Mock.Hledano(), "") << "nothing went on in the hidden window";
}

// The pause between pages counts the program's ticks and ends on Stop.
TEST_F(WebBrow08, APauseBetweenPagesEndsOnStop) {
    platform::SetTickSource([] { return 1000u; }); // the pause never runs out
    QTimer::singleShot(800, &W, [&] { W.StopClick(); });
    EXPECT_EQ(W.SetNahlizeniDoKnCuzk(600001, 2, 123, 4, 0, 0, false), "");
    platform::SetTickSource(nullptr);
    EXPECT_EQ(W.L.NahlizeniDoKnCuzk.WbStat, wbChyba);
    EXPECT_EQ(Mock.Hledano(), "") << "stopped in the pause after the first page";
}

namespace {

// A log-in form that records every account sent to it; as the service, its parcel page leads to the
// log-in page set in Dale.
class TMockPrihlaseni {
public:
    std::vector<std::string> Prijate() {
        std::lock_guard<std::mutex> l(M);
        return Ucty;
    }
    std::string Url() const { return S.Url() + "/"; }
    void SetDale(const std::string& url) {
        std::lock_guard<std::mutex> l(M);
        Dale = url;
    }

private:
    void Answer(const httplib::Request& rq, httplib::Response& rs) {
        std::lock_guard<std::mutex> l(M);
        if (rq.path == "/ZobrazObjekt.aspx") {
            rs.set_redirect(Dale);
        } else if (rq.path == "/login" && rq.method == "GET") {
            rs.set_content(TNahlizeniPages::Html(
                               "Přihlášení", "<form method=\"post\" action=\"/login\">"
                                             "<input type=\"text\" id=\"j_username\" name=\"j_username\">"
                                             "<input type=\"password\" id=\"j_password\" name=\"j_password\">"
                                             "<input type=\"submit\" id=\"buttonLogIn\" value=\"Přihlásit\">"
                                             "</form>"),
                           "text/html; charset=utf-8");
        } else if (rq.path == "/login") {
            Ucty.push_back(rq.get_param_value("j_username") + ":" + rq.get_param_value("j_password"));
            rs.set_content(TNahlizeniPages::Parcela(), "text/html; charset=utf-8");
        } else {
            rs.status = 404;
        }
    }

    std::mutex M;
    std::string Dale;
    std::vector<std::string> Ucty;
    // Last: it answers only once the rest stands, and stops first.
    TTestWebServer S{TTestWebServer::THandler(
        [this](const httplib::Request& rq, httplib::Response& rs) { Answer(rq, rs); })};
};

} // namespace

// The account goes to the service's own log-in page once, its password intact through the script's
// quoting, and never to a log-in form of another origin the service's page leads to.
TEST(WebBrow08Ucet, ThePasswordReachesOnlyTheServicesLogInPageOnce) {
    BindShellLoop();
    FilesCtx().DefaultInstallDirs = TARVO_PROGRAM_DIR;
    TTestDir root;
    platform::SetSecretsFolder(root.Path + "/secrets");
    const std::string heslo = "he\"s\\lo-ž";
    platform::Secrets().Put(WSDPPasswordSecret, heslo);
    CreateCmdLst();
    CreateMainPom().WSDPUcet = "novak";
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);

    TMockPrihlaseni sluzba, cizi;
    const std::string zaklad = sluzba.Url();
    struct TPripad {
        const char* Nazev;
        std::string Prihlaseni;
        std::vector<std::string> Prijate;
        int32_t WbStat;
    } const pripady[] = {
        {"another origin", cizi.Url() + "login", {}, wbChyba},
        {"the service", zaklad + "login", {"novak:" + heslo}, wbPrecteno},
    };
    for (const TPripad& c : pripady) {
        SCOPED_TRACE(c.Nazev);
        sluzba.SetDale(c.Prihlaseni);
        TWebBrow08 w;
        w.ZakladSluzby = [&] { return zaklad; };
        w.SetNahlizeniDoKnParID(5);
        EXPECT_EQ(w.L.NahlizeniDoKnCuzk.WbStat, c.WbStat) << w.L.NahlizeniDoKnCuzk.LabErr;
        EXPECT_EQ(sluzba.Prijate(), c.Prijate);
        EXPECT_EQ(cizi.Prijate(), std::vector<std::string>{});
    }
    SetShellDialogs(nullptr);
    FreeShellObjects();
    platform::SecretsCtx().Reset();
}

// The view goes with the browser, and an answer of a script still running reaches no one.
TEST(Browser, TheViewGoesWithTheBrowser) {
    BindShellLoop();
    QWidget okno;
    bool odpoved = false;
    QPointer<QWidget> view;
    {
        platform::TBrowser b(&okno, TARVO_PROGRAM_DIR "/tarvo_browser.so");
        ASSERT_EQ(b.Error(), "");
        view = b.Widget();
        b.RunScript("1+1", [&](const std::string&) { odpoved = true; });
    }
    EXPECT_TRUE(view.isNull());
    QApplication::processEvents();
    EXPECT_FALSE(odpoved);
}

// Without its engine the browser's place in the window says why, and the browser does nothing.
TEST(Browser, WithoutTheEngineTheWindowSaysWhy) {
    BindShellLoop();
    TTestDir dir;
    std::ofstream(dir.Path + "/tarvo_browser.so") << "not a library";
    const struct {
        const char* Nazev;
        std::string Modul;
    } pripady[] = {{"not found", ""},
                   {"missing", dir.Path + "/none.so"},
                   {"not a library", dir.Path + "/tarvo_browser.so"},
                   {"another version", TARVO_OTHER_BROWSER_MODULE}};
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.Nazev);
        QWidget okno;
        platform::TBrowser b(&okno, c.Modul);
        EXPECT_TRUE(b.Error().starts_with("Prohlížeč nelze spustit: ")) << b.Error();
        auto* label = qobject_cast<QLabel*>(b.Widget());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), b.Error());
        bool odpoved = false;
        b.Navigate("about:blank");
        b.RunScript("1+1", [&](const std::string&) { odpoved = true; });
        QApplication::processEvents();
        EXPECT_FALSE(b.Loading());
        EXPECT_EQ(b.Url(), "");
        EXPECT_FALSE(odpoved);
    }

    EXPECT_EQ(TWebBrow08().ModulProhlizece, QApplication::applicationDirPath().toStdString() + "/tarvo_browser.so")
        << "the module beside the program only";
}

// Without its engine a lookup fails at once, its reason shown once, and the commands that load a page
// stay off; a batch of lookups ends with the first.
TEST(Browser, WithoutTheEngineALookupFailsAtOnce) {
    BindShellLoop();
    CreateMainPom();
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    TTestDir dir;
    TWebBrow08 w;
    w.ModulProhlizece = dir.Path + "/tarvo_browser.so";
    w.ZakladSluzby = [] { return std::string("https://127.0.0.1:9/"); };
    const std::string chyba = "Prohlížeč nelze spustit: chybí soubor tarvo_browser.so";
    EXPECT_EQ(w.SetNahlizeniDoKnCuzk(700001, 2, 15, 0, 0, 0, true), "") << "the first lookup makes the browser";
    QWidget* place = w.Prohlizec().Widget();
    EXPECT_EQ(place->parent(), &w);
    EXPECT_EQ(qobject_cast<QLabel*>(place)->text().toStdString(), chyba);
    EXPECT_EQ(w.L.NahlizeniDoKnCuzk.WbStat, wbChyba);
    EXPECT_EQ(w.LabErr(), chyba);
    EXPECT_TRUE(w.Preruseno()) << "a batch ends";
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{chyba});
    for (const QAction* a : {w.RefreshAction, w.StopAction, w.BackAction, w.HomeAction})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(w.URLs->isEnabled());
    SetShellDialogs(nullptr);
    FreeShellObjects();
}

TEST_F(WebBrow08, AStartPageOtherThanHttpOrHttpsIsRefused) {
    TScriptedDialogs dialogs;
    SetShellDialogs(&dialogs);
    W.SetHomePg("file:///etc/passwd");
    QApplication::processEvents(); // message 5120
    SetShellDialogs(nullptr);
    EXPECT_EQ(dialogs.Shown, std::vector<std::string>{"Adresu file:///etc/passwd nelze otevřít"});
    EXPECT_FALSE(W.isVisible()) << "nothing loaded";
}

} // namespace tarvo::test
