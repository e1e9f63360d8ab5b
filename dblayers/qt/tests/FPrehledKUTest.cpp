/*
 * Tests the window that lists cadastral territories and downloads their files. A load message
 * fills the grid from a table in the current folder, typing a name or code picks a row, and the
 * picked code then goes out as a message or into the download addresses. The plain tests cover
 * loading, picking and mouse presses in a view. The CuzkTest fixture adds a shell and a local web
 * server, and follows a download from the availability check through unpacking to the list of
 * files to open.
 */
#include "dblayers/qt/FPrehledKU.h"

#include "dblayers/CuzkSoubory.h"
#include "dblayers/KatuzeGen.h"
#include "display/DGBroker.h" // TEventRec
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestWebServer.h"
#include "platform/zip/tests/TestZip.h"
#include "shell/tests/ShellFixture.h"
#include "platform/Messages.h"
#include "shell/ShellMessages.h"
#include "workdrawing/DWorkGds_Msg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>

using namespace tarvo;
namespace fs = std::filesystem;

namespace {

// A folder with the table built from the registry file, made the current folder while it lives.
struct TKatuzeDir {
    std::string Path;
    // Taken by the member initializer, so it holds the old folder before the constructor body
    // changes it.
    fs::path Saved = fs::current_path();
    TKatuzeDir() {
        // mkdtemp overwrites the six X characters in place, hence a writable string instead of a
        // literal.
        std::string pattern = fs::temp_directory_path().string() + "/fprehledku-XXXXXX";
        Path = ::mkdtemp(pattern.data());
        KatuzeGen({std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz"}, Path + "/katuze.sqlite");
        // Changed last, after the table is built, so a relative test data path would still resolve
        // above.
        fs::current_path(Path);
    }
    // Leaves the folder before deleting it; otherwise the process would stand in a removed
    // directory and later relative paths would fail.
    ~TKatuzeDir() {
        fs::current_path(Saved);
        fs::remove_all(Path);
    }
};

} // namespace

// Follows one choice through the window: the grid is empty until the load message, then a name
// prefix and a full code each move the current row, and the button passes the code on to other
// receivers.
TEST(FPrehledKU, LoadsLocatesAndPostsTheChoice) {
    TKatuzeDir dir;
    TPrehledKU ku;
    TFPrehledKU f(ku);
    EXPECT_EQ(f.windowTitle(), "Přehled KU");
    EXPECT_EQ(f.Grid->rowCount(), 0);
    EXPECT_FALSE(f.BtnZobraz->isEnabled());
    // The load message finds the table in the current folder.
    platform::MessageBus().Send(f.Receiver(), GDM_PREHLEDKU_LOAD);
    ASSERT_TRUE(ku.Connected());
    ASSERT_EQ(f.Grid->rowCount(), 4);
    EXPECT_EQ(f.Grid->horizontalHeaderItem(0)->text(), "Katuze");
    EXPECT_EQ(f.Grid->columnWidth(1), 117);
    EXPECT_EQ(f.Grid->horizontalHeaderItem(9)->text(), "STAV DIG");

    // Two lower-case letters are enough to land on "Semeč"; the bound text shows the code of the
    // same row.
    f.Edit1->setText("se");
    EXPECT_EQ(f.DBText1->text(), "624918");
    EXPECT_EQ(f.Grid->item(f.Grid->currentRow(), 1)->text(), "Semeč");
    f.Edit2->setText("752321");
    EXPECT_EQ(f.DBText1->text(), "752321");
    EXPECT_TRUE(f.BtnZobraz->isEnabled());
    EXPECT_DOUBLE_EQ(f.Osel().Data.P[0].X, 997810.00);
    EXPECT_EQ(f.Osel().Data.KK.K_O, 8);

    std::vector<platform::TMessage> got;
    // A second receiver on the bus stands for the rest of the program and catches what the window
    // sends out.
    const platform::TReceiverId other =
        platform::MessageBus().Register([&](platform::TMessage& m) { got.push_back(m); });
    f.BitBtn1->click();
    // The click posts its message, so the queue has to run before the receiver is taken off.
    // Unregistering then matters because the lambda holds a reference to the local vector.
    platform::MessageBus().processPendingMessages();
    platform::MessageBus().Unregister(other);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].Msg, 1387u);
    EXPECT_EQ(got[0].WParam, 0);
    // any_cast needs the exact stored type, so this also fixes the payload as int32_t; another
    // integer type would throw.
    EXPECT_EQ(std::any_cast<int32_t>(got[0].LParam), 752321);
    EXPECT_EQ(ku.BlKOD(), 752321);
}

// The same event is sent twice, first to the hidden window and then to the shown one, so
// visibility is the one thing that differs. The second press picks the territory at the clicked
// point.
TEST(FPrehledKU, LeftPressInAViewWhileShown) {
    TKatuzeDir dir;
    TPrehledKU ku;
    TFPrehledKU f(ku);
    platform::MessageBus().Send(f.Receiver(), GDM_PREHLEDKU_LOAD);
    TEventRec e;
    e.ev = GDM_MOUSEDOWN;
    e.evShift = platform::TShiftState{platform::ssLeft};
    e.evP = {999644.87, 772198.68};
    // The event goes by pointer to a local variable, which works because Send delivers before it
    // returns.
    platform::MessageBus().Send(f.Receiver(), GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(ku.BlKOD(), 0); // hidden: not taken
    f.Show();
    platform::MessageBus().Send(f.Receiver(), GDM_VIEWEVENT, 0, &e);
    EXPECT_EQ(ku.BlKOD(), 624900);
    EXPECT_EQ(f.DBText1->text(), "624900");
    f.Hide();
}

namespace {

// The office's download service on 127.0.0.1: listings with two directories, the archives a test puts
// in Files (path to status and body), and the file-existence service when Exists answers.
class CuzkTest : public test::ShellTest {
protected:
    // The stavy listing holds two dates, so the addresses the tests expect under 2024-12-01 also
    // prove that the newer directory was chosen.
    void SetUp() override {
        ShellTest::SetUp();
        Files["/vfk/stavy/"] = {200,
                                "<ul><li class=\"directory\"><a href=\"2024-01-01/\">2024-01-01</a></li>"
                                "<li class=\"directory\"><a href=\"2024-12-01/\">2024-12-01</a></li></ul>"};
        Files["/LYX/ku/"] = {200,
                             "<ul><li class=\"directory\"><a href=\"2024-10-01/\">2024-10-01</a></li></ul>"};
    }
    // Order matters: the settings must be written before the shell and window exist, and the table
    // must be loaded before the code can select a row. The extra text lands in the same [KnWeb]
    // section, right after the addresses.
    void Start(const std::string& extra = {}) {
        Root.Write("tarvo.ini", "[KnWeb]\nCuzkDownloadUrl=" + Server.Url() +
                                    "\nCuzkDokumentUrl=" + Server.Url() + "\n" + extra);
        CreateShell();
        MainPom().DoAddPrn = [this](bool, const std::string& t) { Lines.push_back(t); };
        Ku = std::make_unique<TPrehledKU>();
        F = std::make_unique<TFPrehledKU>(*Ku);
        platform::MessageBus().Send(F->Receiver(), GDM_PREHLEDKU_LOAD);
        F->Edit2->setText("752321");
        F->SlozkaStazeni = Root.Dir("Downloads");
        // Replaces the choice dialog: records the question with its three items and answers with
        // Choice, where 0 is unpack and open, 1 just unpack and 2 nothing.
        F->Volba = [this](const std::string& text, const std::vector<std::string>& items) {
            Shown.push_back(text + ": " + items[0] + "/" + items[1] + "/" + items[2]);
            return Choice;
        };
        // Replaces the folder dialog; unpacked files therefore go to the vfk folder of the test's
        // root, apart from the Downloads folder that holds the archive.
        F->VyberAdresar = [this](const std::string& title, const std::string&) {
            Shown.push_back(title);
            return Root.Dir("vfk");
        };
    }
    // The window was built on a reference to *Ku, so it goes first, and both go before the shell
    // is taken down.
    void TearDown() override {
        F.reset();
        Ku.reset();
        ShellTest::TearDown();
    }
    bool Enabled(int32_t tag) const { return F->CuzkAkce(tag)->isEnabled(); }
    // Starts the menu action and delivers HTTP events until the window reports that no download is
    // running, including the steps that follow the transfer.
    void Download(int32_t tag) {
        F->Info1Click(tag);
        ASSERT_TRUE(test::DeliverHttpUntil([&] { return !F->Stahuje(); }));
    }
    // Builds a real archive on disk and returns its bytes, ready to be served as a response body.
    std::string ZipOf(const std::vector<test::TZipEntry>& entries) {
        const std::string z = Root.Path + "/made.zip";
        EXPECT_TRUE(test::WriteTestZip(z, entries));
        return test::TTestDir::Read(z);
    }
    // Narrows the recorded requests to one path, so that fetches of listings don't disturb the
    // counts.
    std::vector<std::string> Targets(const std::string& prefix) {
        std::vector<std::string> r;
        for (const std::string& t : Server.Requests())
            if (t.starts_with(prefix))
                r.push_back(t);
        return r;
    }

    // Files and Lock stand before Server because its handler uses both; they are built earlier and
    // destroyed later than the server.
    std::map<std::string, std::pair<int, std::string>> Files;
    std::mutex Lock;
    test::TTestWebServer Server{[this](const std::string& path, const httplib::Params& q) {
        std::lock_guard<std::mutex> l(Lock);
        // Existence questions have three outcomes: a dgn address gives status 500, the newest
        // stavy archive "Yes", and anything else "No". Other paths are looked up in Files, and a
        // path not entered there answers 404.
        if (path == "/f_exists.php") {
            const std::string url = q.count("Url") ? q.find("Url")->second : std::string();
            if (url.find("/dgn/") != std::string::npos)
                return std::pair<int, std::string>{500, "porucha"};
            return std::pair<int, std::string>{
                200, url.find("/vfk/stavy/2024-12-01/752321.zip") != std::string::npos ? "Yes" : "No"};
        }
        const auto it = Files.find(path);
        return it == Files.end() ? std::pair<int, std::string>{404, "nic"} : it->second;
    }};
    // Makes the folder with the table current for the fixture's whole life, so the load message
    // sent by Start finds it.
    TKatuzeDir Dir;
    std::unique_ptr<TPrehledKU> Ku;
    std::unique_ptr<TFPrehledKU> F;
    std::vector<std::string> Lines;
    // Questions asked through the two replaced dialogs; plain message boxes are recorded
    // separately in Dialogs.Shown.
    std::vector<std::string> Shown;
    int32_t Choice = 0;
};

} // namespace

// No FileExistsUrl is set here, so availability is learned from the download server itself. The
// two archives entered in Files enable their items, while the LYX and DGN ones answer 404 and stay
// disabled.
TEST_F(CuzkTest, TheMenuHasTheSixItemsAndTheDownloadServiceAnswersForItsFiles) {
    Files["/vfk/stavy/2024-12-01/752321.zip"] = {200, "PK..."};
    Files["/vfk/gmpl/aktualni/752321.zip"] = {200, "PK..."};
    Start();
    ASSERT_EQ(F->CuzkMenu->actions().size(), 6);
    EXPECT_EQ(F->CuzkAkce(2)->text(), "Stáhni DKM (VFK)");
    EXPECT_EQ(F->CuzkAkce(6)->toolTip(),
              "Stáhne kresbu katastrální mapy ve formátu DGN (aktualizováno denně)");
    EXPECT_TRUE(F->butCUZK->isEnabled());
    F->TestujDostupnost();
    // These two items need no answer from the server and are enabled at once.
    EXPECT_TRUE(Enabled(ctInfo));
    EXPECT_TRUE(Enabled(ctRuian));
    EXPECT_FALSE(Enabled(ctVfk)) << "until its answer comes";
    ASSERT_TRUE(test::DeliverHttpUntil([&] { return !F->Testuje(); }));
    EXPECT_TRUE(Enabled(ctVfk));
    EXPECT_FALSE(Enabled(ctLyx));
    EXPECT_TRUE(Enabled(ctGp));
    EXPECT_FALSE(Enabled(ctDgn));
    EXPECT_TRUE(Dialogs.Shown.empty()) << "a missing file is no error";
    EXPECT_TRUE(Targets("/f_exists.php").empty()) << "no third party asked";
    EXPECT_EQ(Targets("/vfk/stavy/2024-12-01/752321.zip").size(), 1u);
    const std::vector<httplib::Headers> headers = Server.Headers();
    // A range of bytes=0-0 asks for a single byte, so the check needn't fetch a whole archive.
    EXPECT_TRUE(std::any_of(headers.begin(), headers.end(), [](const httplib::Headers& h) {
        return h.count("Range") && h.find("Range")->second == "bytes=0-0";
    }));

    std::string opened;
    // Catches the address instead of opening a browser; the information item leads to a page, not
    // to a download.
    F->OtevriStranku = [&](const std::string& url) { opened = url; };
    F->Info1Click(ctInfo);
    EXPECT_EQ(opened, Server.Url() + "/Dokument.aspx?AKCE=META:SESTAVA:MDR002_XSLT:WEBCUZK_ID:752321");
}

TEST_F(CuzkTest, TheExistenceServiceIsAskedWithTheEncodedAddressAndOneErrorShows) {
    Start("FileExistsUrl=" + Server.Url() + "\n");
    // One answer for the one error box expected, even though the failing question is repeated.
    Dialogs.Answers = {mrOk};
    F->TestujDostupnost();
    ASSERT_TRUE(test::DeliverHttpUntil([&] { return !F->Testuje(); }));
    EXPECT_TRUE(Enabled(ctVfk));
    EXPECT_FALSE(Enabled(ctLyx)) << "answered No";
    EXPECT_FALSE(Enabled(ctGp));
    EXPECT_FALSE(Enabled(ctDgn)) << "answered 500";
    ASSERT_EQ(Dialogs.Shown.size(), 1u) << "the error shows once";
    EXPECT_EQ(Dialogs.Shown[0], "Internal Server Error");
    const std::vector<std::string> asked = Targets("/f_exists.php?Url=");
    // The sum is 3 + 3: the VFK, LYX and GP addresses once each, and the DGN one, answered with
    // 500, three times.
    ASSERT_EQ(asked.size(), 6u) << "one question for each file, the failing one three times";
    const std::string enc = platform::HttpEncode(Server.Url() + "/vfk/stavy/2024-12-01/752321.zip");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/f_exists.php?Url=" + enc), 1);
    // The question carries lyx in lower case, although the listing was read from /LYX/ku/.
    EXPECT_EQ(std::count(asked.begin(), asked.end(),
                         "/f_exists.php?Url=" +
                             platform::HttpEncode(Server.Url() + "/lyx/ku/2024-10-01/752321.zip")),
              1);
}

// Runs the whole path twice with the same file name. The first pass unpacks, opens and keeps the
// archive; the second finds that archive in the way, so it must be moved aside before the new one
// is stored.
TEST_F(CuzkTest, AGoodArchiveUnpacksAndOpensAndASecondDownloadKeepsTheFirst) {
    Files["/vfk/stavy/2024-12-01/752321.zip"] = {200, ZipOf({{"752321.VFK", "&HVERZE;\"5.1\"\n"}})};
    Start();
    // Answers the question whether to delete the archive, the one message box of a good download.
    Dialogs.Answers = {mrNo};
    Download(ctVfk);
    EXPECT_EQ(Targets("/vfk/stavy/2024-12-01/752321.zip").size(), 1u);
    EXPECT_EQ(Shown, (std::vector<std::string>{"Co se má se staženým souborem udělat?: Rozbalit a otevřít "
                                               "(importovat)/Jen rozbalit/Nic",
                                               "Výběr adresáře pro stažený soubor"}));
    ASSERT_EQ(Dialogs.Shown.size(), 1u);
    EXPECT_EQ(Dialogs.Shown[0], "Úspěšně rozbaleno do 752321.VFK. Má se ZIP smazat?");
    const std::string vfk = Root.Dir("vfk") + "/752321.VFK";
    EXPECT_EQ(test::TTestDir::Read(vfk), "&HVERZE;\"5.1\"\n");
    ASSERT_EQ(MainPom().OpenList.size(), 1u);
    EXPECT_EQ(MainPom().OpenList[0].Kind, 0);
    EXPECT_EQ(MainPom().OpenList[0].Name, vfk);
    EXPECT_TRUE(MainPom().AutoExpoVFKtoQYD);
    // The open-list message is posted, so it has to be delivered before it can be counted.
    Drain();
    EXPECT_EQ(Main->Count(GDM_OPENLIST), 1u);
    EXPECT_TRUE(fs::exists(Root.Dir("Downloads") + "/752321.zip")) << "answered No: the archive stays";

    // Again, only unpacked and the archive deleted: the first one is kept as 75232100.zip.
    Choice = 1;
    // Yes deletes the newly fetched 752321.zip, while the earlier one survives under its new name.
    Dialogs.Answers = {mrYes};
    Download(ctVfk);
    EXPECT_TRUE(fs::exists(Root.Dir("Downloads") + "/75232100.zip"));
    EXPECT_FALSE(fs::exists(Root.Dir("Downloads") + "/752321.zip"));
    EXPECT_EQ(MainPom().OpenList.size(), 1u) << "only unpacked";
}

// Choice is still 0, unpack and open, so an empty list shows that the kind of file overrides the
// user's answer.
TEST_F(CuzkTest, ExecutedPlansAreNeverOpened) {
    Files["/vfk/gmpl/aktualni/752321.zip"] = {200, ZipOf({{"752321.VFK", "gp"}})};
    Start();
    Dialogs.Answers = {mrNo};
    Download(ctGp);
    EXPECT_EQ(test::TTestDir::Read(Root.Dir("vfk") + "/752321.VFK"), "gp");
    EXPECT_TRUE(MainPom().OpenList.empty());
    // Delivers whatever is waiting first; without this, a count of zero would also pass with a
    // message still in the queue.
    Drain();
    EXPECT_EQ(Main->Count(GDM_OPENLIST), 0u);
}

// In both archives the first entry is harmless and the second reaches outside the folder. The
// target must stay empty, so even the good entry may not be left behind.
TEST_F(CuzkTest, AnArchiveThatWouldLeaveTheFolderIsRefusedWhole) {
    for (const std::vector<test::TZipEntry>& entries :
         {std::vector<test::TZipEntry>{{"752321.VFK", "a"}, {"../x.VFK", "b"}},
          std::vector<test::TZipEntry>{{"752321.VFK", "a"}, {"l", "/etc", true}}}) {
        SCOPED_TRACE(entries[1].Name);
        Files["/dgn/ku/752321.zip"] = {200, ZipOf(entries)};
        // The shell and window are created in the first pass and reused in the second.
        if (!MainPomPtr())
            Start();
        // The records are emptied so that the count of one below belongs to this pass alone.
        Shown.clear();
        Dialogs.Shown.clear();
        Dialogs.Answers = {mrOk};
        Download(ctDgn);
        ASSERT_EQ(Dialogs.Shown.size(), 1u);
        EXPECT_NE(Dialogs.Shown[0].find("nepřípustnou"), std::string::npos) << Dialogs.Shown[0];
        EXPECT_TRUE(fs::is_empty(Root.Dir("vfk")));
        EXPECT_FALSE(fs::exists(Root.Path + "/x.VFK"));
        EXPECT_TRUE(fs::exists(Root.Dir("Downloads") + "/752321.zip")) << "the archive is kept";
    }
}

// The user sees the file name in a message box, the server's status text goes to the printed
// lines, and the question of what to do with the file is never asked.
TEST_F(CuzkTest, AFailedDownloadIsReported) {
    Files["/vfk/gmpl/aktualni/752321.zip"] = {500, "porucha"};
    Start();
    Dialogs.Answers = {mrOk};
    Download(ctGp);
    EXPECT_EQ(Dialogs.Shown, std::vector<std::string>{"Soubor 752321.zip se nepodařilo stáhnout"});
    EXPECT_EQ(Lines, std::vector<std::string>{"Exception: Internal Server Error"});
    EXPECT_TRUE(Shown.empty());
}
