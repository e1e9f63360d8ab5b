/*
 * Tests the about boxes, the vendor's web message and the account dialog's storage. The boxes are
 * driven by calling their timer slot and sending posted events by hand, so no test waits for real
 * time. The web message is fetched from a local server whose requests are recorded, with its
 * display replaced by a list. The account test works on a temporary settings file and secrets
 * folder with a scripted dialog in place of the real one.
 */
#include "shell/app/AboutTV1.h"
#include "shell/app/AboutTv.h"
#include "shell/MpMain_Settings.h"
#include "shell/ShellContext.h"
#include "shell/app/MpMain_Web.h"

#include "foundation/DContexts.h"
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Startup.h"
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestFolders.h"
#include "foundation/tests/TestWebServer.h"
#include "platform/IniFile.h"
#include "platform/Secrets.h"
#include "shell/ShellWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>

namespace tarvo::test {
namespace {

// The program's path points into a temporary folder, so a test decides whether the about page
// exists there. The previous path is put back afterwards because it is shared by the whole
// process.
class AboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        OldProgram = StartupCtx().ProgramFileName;
        StartupCtx().ProgramFileName = Root.Dir("prog") + "/tarvo";
    }
    void TearDown() override {
        // A box left open would be found by the next test as the current one, so both kinds are
        // deleted here. topLevelWidgets returns a copy of the list, so deleting while going
        // through it is possible.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TAboutFormTarvo*>(w) || dynamic_cast<TAboutFormTarvo1*>(w))
                delete w;
        StartupCtx().ProgramFileName = OldProgram;
    }
    TTestDir Root;
    std::string OldProgram;
};

TEST_F(AboutTest, TimedPlainBoxShowsOncePerBox) {
    ShowAboutForm(1200);
    TAboutFormTarvo* box = AboutFormTarvo();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->Button1->isHidden()) << "no OK while timed";
    EXPECT_EQ(box->Timer1->interval(), 1200);
    EXPECT_EQ(box->windowTitle(), "tarvo");
    EXPECT_FALSE(box->RxLabel1->text().isEmpty());

    // The slot is called directly instead of waiting 1.2 s. It hides the box and brings the OK
    // button back, but the box lives on, which is why the next timed call shows nothing.
    box->Timer1Timer();
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(box->Button1->isHidden());
    ShowAboutForm(1200);
    EXPECT_FALSE(box->isVisible()) << "one timed showing per box";

    box->close(); // closing frees it
    // No event loop runs here, so a deferred delete takes effect only when it is sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AboutFormTarvo(), nullptr);
    ShowAboutForm(1200);
    ASSERT_NE(AboutFormTarvo(), nullptr);
    EXPECT_TRUE(AboutFormTarvo()->isVisible()) << "a new box shows again";
}

// The page's size is used only when both numbers are present and fit; otherwise the box's size
// stays, for width and height separately when one is too large.
TEST_F(AboutTest, PageSizeFromTheBodyTag) {
    const TAboutSize box{400, 300}, screen{1280, 1024};
    struct Case {
        const char* head;
        TAboutSize size;
    };
    // The second row shows that case does not matter and that a 3D before the quote and a comma
    // between the attributes are tolerated. In the third, 2000 exceeds the screen's 1280, so the
    // width stays 400 while the height 500 is taken.
    const Case cases[] = {
        {"<html><body width=\"600\" height=\"500\">", {600, 500}},
        {"<BODY WIDTH=3D\"700\",HEIGHT=3D\"450\">", {700, 450}},
        {"<body width=2000 height=500>", {400, 500}}, // wider than the screen: the box keeps its width
        {"<body width=600>", {400, 300}},             // both or neither
        {"<p>no body</p>", {400, 300}},
    };
    for (const Case& c : cases) {
        const TAboutSize s = AboutPageSize(c.head, box, screen);
        EXPECT_EQ(s.W, c.size.W) << c.head;
        EXPECT_EQ(s.H, c.size.H) << c.head;
    }
    // The limit also holds for the box's own size without a page: 1300 is over 1280, so the width
    // becomes 1280 - 40 = 1240.
    const TAboutSize big = AboutPageSize("", {1300, 300}, screen);
    EXPECT_EQ(big.W, 1240) << "a box beyond the screen is the screen less 40";
}

TEST_F(AboutTest, HtmlBoxWithAndWithoutItsPage) {
    ShowAboutFormHtml(500);
    // The first call delivers the box's ordinary posted events, the second its deferred delete,
    // which the first does not cover.
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(AboutFormTarvo1(), nullptr) << "a missing page closes the box silently";

    // The folder is created under the program's folder set in SetUp, which is where the box looks
    // for its page.
    Root.Write("prog/Abouttarvo/About.htm", "<html><body width=\"320\" height=\"240\">Tarvo</body></html>");
    ShowAboutFormHtml(500);
    TAboutFormTarvo1* box = AboutFormTarvo1();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->ForTitle, "T-ARVO");
    EXPECT_EQ(box->ForHelp, "tarvo");
    EXPECT_TRUE(box->windowTitle().startsWith("O aplikaci/T-ARVO/V")) << box->windowTitle().toStdString();
    EXPECT_EQ(box->width(), 320);
    EXPECT_EQ(box->Timer1->interval(), 3000) << "below 1000 ms the box stays 3 s";
    EXPECT_TRUE(box->Timer1->isActive());
    EXPECT_TRUE(box->Browser->toPlainText().contains("Tarvo"));
}

TEST(VendorPage, QueryAndAnswer) {
    // An empty message id is left out of the query, and an empty version id is replaced by the
    // program's version.
    EXPECT_EQ(VendorQuery("", "", "1.0.0.0"), "?Product=Tarvo&VersionId=1.0.0.0");
    EXPECT_EQ(VendorQuery("m 7", "v&2", "1.0.0.0"), "?Product=Tarvo&MessageId=m%207&VersionId=v%262");
    // A bare host gets https and a slash before the page; an address with its own scheme and
    // closing slash keeps both.
    EXPECT_EQ(VendorPageUrl("web.example", "?a"), "https://web.example/MyMessages.php?a");
    EXPECT_EQ(VendorPageUrl("http://127.0.0.1:8/", "?a"), "http://127.0.0.1:8/MyMessages.php?a");

    // Old values show that an answer without the Response class leaves both outputs untouched,
    // although it contains a MessId.
    std::string m = "old", v = "old";
    EXPECT_FALSE(ReadVendorAnswer("<div class='Other' id='MessId:9'>", m, v));
    EXPECT_EQ(m, "old");
    EXPECT_TRUE(ReadVendorAnswer("<p><div class='Response' id='MessId:42;Version:2.1;X:y'>news</div>", m, v));
    EXPECT_EQ(m, "42");
    EXPECT_EQ(v, "2.1");
}

// The ports are global, so they are saved and restored around each test. Pages and protocol lines
// are collected in lists instead of being shown.
class VendorPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = VendorPorts();
        VendorPorts().Show = [this](const std::string& html) { Shown.push_back(html); };
        St.Version = "1.0.0.0";
        St.Protocol = [this](const std::string& t) { Protocol.push_back(t); };
    }
    void TearDown() override { VendorPorts() = Saved; }
    TVendorPorts Saved;
    TVendorState St;
    std::vector<std::string> Shown, Protocol;
};

TEST_F(VendorPageTest, AnswersFromTheLocalServer) {
    std::string body = "<html><div class='Response' id='MessId:5;Version:1.2'>Nová verze</div></html>";
    // The handler captures the body by reference, so later assignments change what the same
    // running server answers.
    TTestWebServer web([&](const std::string& path, const httplib::Params&) -> std::pair<int, std::string> {
        return {path == "/MyMessages.php" ? 200 : 404, body};
    });
    St.Host = web.Url();
    ZjistiWeb(St);
    ASSERT_EQ(web.Requests().size(), 1u);
    EXPECT_EQ(web.Requests()[0], "/MyMessages.php?Product=Tarvo&VersionId=1.0.0.0");
    EXPECT_EQ(St.MessageId, "5");
    EXPECT_EQ(St.VersionId, "1.2");
    ASSERT_EQ(Shown.size(), 1u);
    EXPECT_EQ(Shown[0], body);

    // The state remembers the first answer, so the second request carries message 5 and version
    // 1.2 instead of the program's version.
    body = "<html>nothing new</html>";
    ZjistiWeb(St);
    EXPECT_EQ(web.Requests().back(), "/MyMessages.php?Product=Tarvo&MessageId=5&VersionId=1.2");
    EXPECT_EQ(Shown.size(), 1u) << "an answer without the marker shows nothing";

    // An exception from the display must end in the protocol and not reach the caller.
    VendorPorts().Show = [](const std::string&) { throw std::runtime_error("no page"); };
    body = "<div class='Response' id='MessId:6'>";
    ZjistiWeb(St);
    EXPECT_EQ(Protocol, (std::vector<std::string>{"Exception no page"}));

    St.Host.clear();
    ZjistiWeb(St);
    // Three calls reached the server: the first answer, the one without a marker and the one whose
    // display failed.
    EXPECT_EQ(web.Requests().size(), 3u) << "no host, no request";
}

// A dialog that answers as scripted.
struct TScriptedUserPassword : TUserPasswordWindow {
    void Show() override {}
    void Hide() override {}
    bool Showing() const override { return false; }
    // Records what the caller offered before replacing it, so a test can check both directions.
    // When refusing, it leaves the arguments as they came.
    bool Zadej(const std::string& suffix, std::string& user, std::string& password) override {
        Suffix = suffix;
        SeenUser = user;
        SeenPassword = password;
        if (!Ok)
            return false;
        user = NewUser;
        password = NewPassword;
        return true;
    }
    bool Ok = true;
    std::string Suffix, SeenUser, SeenPassword, NewUser = "novak", NewPassword = "tajne";
};

TEST(HesloWSDP, AccountFileAndSecretStore) {
    TTestDir root;
    const std::string oldData = FilesCtx().DataDir;
    FilesCtx().DataDir = root.Dir("OrvanCz") + "/";
    platform::SetSecretsFolder(root.Path + "/secrets");
    // The second key is there to prove that saving the account rewrites one value and not the
    // whole section.
    root.Write("OrvanCz/TARVO/TARVO.INI", "[MainForm]\r\nWSDPAccount=stary\r\nJine=1\r\n");
    platform::Secrets().Put(WSDPPasswordSecret, "predtim");
    std::string account, password;
    TScriptedUserPassword dlg;
    ASSERT_TRUE(HesloWSDP(account, password, &dlg));
    EXPECT_EQ(dlg.Suffix, "pro WSDP");
    EXPECT_EQ(dlg.SeenUser, "stary");
    EXPECT_EQ(dlg.SeenPassword, "predtim");
    EXPECT_EQ(account, "novak");
    EXPECT_EQ(password, "tajne");
    const platform::TMemIniFile ini(root.Path + "/OrvanCz/TARVO/TARVO.INI");
    EXPECT_EQ(ini.ReadString("MainForm", "WSDPAccount", ""), "novak");
    EXPECT_EQ(ini.ReadString("MainForm", "Jine", ""), "1") << "other keys stay";
    EXPECT_FALSE(ini.ValueExists("MainForm", "WSDPPassword")) << "never in the clear";
    EXPECT_EQ(platform::Secrets().Get(WSDPPasswordSecret).value_or(""), "tajne");

    // The scripted name is changed as well, so a result taken over despite the refusal would be
    // noticed.
    dlg.Ok = false;
    dlg.NewUser = "jiny";
    EXPECT_FALSE(HesloWSDP(account, password, &dlg));
    EXPECT_EQ(account, "novak") << "Storno changes nothing";
    FilesCtx().DataDir = oldData;
}

} // namespace
} // namespace tarvo::test
