// Adrexa's main window offscreen: the command states, the load into a new database and the listing of an
// existing one with scripted dialogs, the refusals, the DGN writing that ends the window, F12 and a drop;
// and the program's start-up with what it binds.
#include "adrexa/qt/MRuian.h"

#include "adrexa/CtiRuian.h"
#include "adrexa/qt/AdrexaStartup.h"
#include "adrexa/qt/RuLoop.h"
#include "dgn/model/qt/OpenDGN.h"
#include "display/DgContext.h"         // Disp().Protocol
#include "foundation/DStream.h"        // ShowStreamNotice
#include "foundation/DSysUtil_Files.h" // FilesCtx
#include "foundation/DSysUtil_Startup.h"
#include "jobs/PrepsatU.h"         // prAppend
#include "foundation/qt/QtForms.h" // TQtPlacementTarget
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/StreamTestFiles.h" // TTempDirGuard, TTestFolderProvider
#include "platform/Db.h"
#include "platform/IniFile.h"
#include "platform/Messages.h"
#include "platform/testsupport/TestFiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace tarvo::adrexa {
namespace {

struct TSkript : TRuianDialogs {
    std::deque<std::optional<std::string>> Slozky; // the folder dialog's answers; none left: cancelled
    std::vector<std::string> Predvolby, Zpravy;

    std::optional<std::string> Xml;    // the file dialog's answer
    std::vector<std::string> XmlStart; // where it was started
    std::optional<std::string> XmlSoubor(QWidget*, const std::string& start) override {
        XmlStart.push_back(start);
        return Xml;
    }
    std::optional<std::string> Slozka(QWidget*, const std::string& folder) override {
        Predvolby.push_back(folder);
        if (Slozky.empty())
            return std::nullopt;
        auto s = Slozky.front();
        Slozky.pop_front();
        return s;
    }
    void Zprava(QWidget*, const std::string& text) override { Zpravy.push_back(text); }
};

std::vector<std::string> Radky(const QListWidget& list) {
    std::vector<std::string> r;
    for (int i = 0; i < list.count(); ++i)
        r.push_back(list.item(i)->text().toStdString());
    return r;
}

class MainRuian : public ::testing::Test {
protected:
    MainRuian() {
        platform::MessageBus().Reset();
        StartupCtx().ProgramFileName = std::string(TARVO_PROGRAM_DIR) + "/adrexa";
        FilesCtx().CachedIniName = home.Path + "/adrexa.ini";
        xml = dir.Path + "/OB_UKSH.xml";
        std::ofstream(xml, std::ios::binary)
            << test::ReadGzTestFile(std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz");
    }
    ~MainRuian() override {
        StartupCtx().ProgramFileName.clear();
        platform::MessageBus().Reset();
    }
    // A window shown with the file name typed, its refresh delivered.
    std::unique_ptr<TMainRuian> Okno(const std::string& file) {
        auto w = std::make_unique<TMainRuian>(dialogs);
        w->show();
        w->JvFilenameEdit1->setText(QString::fromStdString(file));
        platform::MessageBus().processPendingMessages();
        return w;
    }
    void Nacist(TMainRuian& w, const std::string& folder) {
        dialogs.Slozky.push_back(folder);
        w.ButLoadXML->click();
        platform::MessageBus().processPendingMessages();
    }

    test::TTempDirGuard temp; // the DGN model's element index lives in the temporary folder
    test::TTestDir dir, home;
    TSkript dialogs;
    std::string xml;
};

TEST(MainRuianStav, CommandStates) {
    struct Case {
        bool Nacteny, Existuje;
        bool Nacist, VybratVse;
    };
    const Case cases[] = {
        {false, false, false, false},
        {false, true, true, false},
        {true, true, false, true}, // after a load the load stays off
        {true, false, false, true},
    };
    for (const Case& c : cases) {
        TMainRuianStav s;
        s.Zobrazeno(c.Existuje);
        EXPECT_EQ(s.Nacist, c.Existuje);
        EXPECT_FALSE(s.CrLf || s.VybratVse || s.Dgn);
        s.VrstvyNacteny = c.Nacteny;
        s.Obnov(c.Existuje);
        EXPECT_EQ(s.Nacist, c.Nacist) << c.Nacteny << c.Existuje;
        EXPECT_EQ(s.CrLf, c.Nacist) << "follows the load";
        EXPECT_EQ(s.VybratVse, c.VybratVse);
        EXPECT_EQ(s.Dgn, c.VybratVse);
        ++s.Bezi;
        EXPECT_FALSE(s.Zapnuto(s.Nacist) || s.Zapnuto(s.VybratVse) || s.Zapnuto(true)) << "an operation runs";
    }
}

TEST_F(MainRuian, ImportThenListingThenSelectAll) {
    auto w = Okno(dir.Path + "/none.xml");
    EXPECT_EQ(w->windowTitle(), "Import RUIAN");
    EXPECT_FALSE(w->ButLoadXML->isEnabled()) << "a file that does not exist";
    EXPECT_FALSE(w->BtnSelAll->isEnabled() || w->BtnDgn->isEnabled() || w->BtnCrLf->isEnabled());
    EXPECT_FALSE(w->BtnCrLf->isVisible());
    w->JvFilenameEdit1->setText(QString::fromStdString(xml));
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(w->ButLoadXML->isEnabled());
    EXPECT_TRUE(w->BtnCrLf->isEnabled());

    const std::string cil = dir.Path + "/db";
    std::filesystem::create_directory(cil);
    Nacist(*w, cil);
    EXPECT_EQ(dialogs.Predvolby, (std::vector<std::string>{dir.Path + "/OB_UKSH"}));
    EXPECT_TRUE(dialogs.Zpravy.empty()) << dialogs.Zpravy.front();
    EXPECT_TRUE(std::filesystem::exists(cil + "/OB_UKSH.sqlite"));
    EXPECT_EQ(Radky(*w->CheckListBox1),
              (std::vector<std::string>{"OBCE   1", "CASTOBCE   4", "KATASTRY   4", "ZSJ   4",
                                        "PARCELY   3172", "STAVBY   310", "ADRESY   221"}));
    EXPECT_FALSE(w->ButLoadXML->isEnabled());
    EXPECT_TRUE(w->BtnSelAll->isEnabled() && w->BtnDgn->isEnabled());
    w->JvFilenameEdit1->setText(QString::fromStdString(xml + " "));
    w->JvFilenameEdit1->setText(QString::fromStdString(xml));
    platform::MessageBus().processPendingMessages();
    EXPECT_FALSE(w->ButLoadXML->isEnabled()) << "once layers are loaded, until the program ends";

    // The same folder again: the layers of the database there.
    auto v = Okno(xml);
    Nacist(*v, cil);
    EXPECT_EQ(v->PanStatus->text().toStdString(), "Databáze již existuje, čtu tabulky");
    EXPECT_EQ(Radky(*v->CheckListBox1),
              (std::vector<std::string>{"OBCE  1", "CASTOBCE  4", "PARCELY  3172", "KATASTRY  4", "ZSJ  4",
                                        "STAVBY  310", "ADRESY  221"}));
    v->BtnSelAll->click();
    for (int i = 0; i < v->CheckListBox1->count(); ++i)
        EXPECT_EQ(v->CheckListBox1->item(i)->checkState(), Qt::Checked);
}

TEST_F(MainRuian, RefusedFilesCancelledFolderAndAMissingTemplate) {
    const std::string gz = std::string(TARVO_TESTDATA) + "/cuzk-ruian-vfr/OB_UKSH.xml.gz";
    const std::string jiny = dir.Path + "/jiny.xml";
    std::ofstream(jiny) << "<?xml version=\"1.0\"?>\n<a/>";
    struct Case {
        std::string File, Zprava;
    };
    for (const Case& c : {Case{gz, "Chybne XML !"}, Case{jiny, "Nepodporovane XML !"}}) {
        dialogs.Zpravy.clear();
        auto w = Okno(c.File);
        ASSERT_TRUE(w->ButLoadXML->isEnabled()) << c.File;
        w->ButLoadXML->click();
        platform::MessageBus().processPendingMessages();
        EXPECT_EQ(dialogs.Zpravy, std::vector<std::string>{c.Zprava});
        EXPECT_FALSE(w->ButLoadXML->isEnabled()) << "until the file name changes";
        EXPECT_TRUE(dialogs.Predvolby.empty()) << "no folder asked";
    }
    dialogs.Zpravy.clear();
    {
        auto w = Okno(xml);
        w->ButLoadXML->click(); // the folder dialog cancelled
        platform::MessageBus().processPendingMessages();
        EXPECT_TRUE(dialogs.Zpravy.empty());
        EXPECT_EQ(w->CheckListBox1->count(), 0);
        EXPECT_FALSE(std::filesystem::exists(dir.Path + "/OB_UKSH.sqlite"));
    }
    // No template beside the program nor in the working folder.
    StartupCtx().ProgramFileName = dir.Path + "/empty/adrexa";
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path);
    auto w = Okno(xml);
    Nacist(*w, dir.Path);
    std::filesystem::current_path(old);
    EXPECT_EQ(dialogs.Zpravy, std::vector<std::string>{"JxRuianN0.sqlite nenalezen!"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->ButLoadXML->isEnabled());
    w->JvFilenameEdit1->setText(QString::fromStdString(xml + " "));
    w->JvFilenameEdit1->setText(QString::fromStdString(xml));
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(w->ButLoadXML->isEnabled()) << "the file name changed";
}

// A copy with line breaks that cannot be written and a database that cannot be listed: the error in the box,
// the window open; after the copy its commands are back, after the listing the load waits for a new name.
TEST_F(MainRuian, AFailedCopyAndAFailedListingAreShownAndTheWindowStays) {
    {
        auto w = Okno("/proc/version"); // /proc takes no new file, also from the administrator
        w->UkazCrLf();
        ASSERT_TRUE(w->BtnCrLf->isEnabled());
        w->BtnCrLf->click();
        EXPECT_EQ(dialogs.Zpravy, std::vector<std::string>{"Soubor \"/proc/Ctu.xml\"\r nelze uložit !"});
        EXPECT_FALSE(std::filesystem::exists("/proc/Ctu.xml"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->BtnCrLf->isEnabled() && w->ButLoadXML->isEnabled() && w->JvFilenameEdit1->isEnabled());
    }
    dialogs.Zpravy.clear();
    std::ofstream(dir.Path + "/OB_UKSH.sqlite") << "not a database";
    auto w = Okno(xml);
    Nacist(*w, dir.Path);
    ASSERT_EQ(dialogs.Zpravy.size(), 1u);
    EXPECT_FALSE(dialogs.Zpravy[0].empty());
    EXPECT_EQ(test::ReadTestFile(dir.Path + "/OB_UKSH.sqlite"), "not a database") << "left as it was";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->CheckListBox1->count(), 0);
    EXPECT_FALSE(w->ButLoadXML->isEnabled() || w->BtnDgn->isEnabled());
    w->JvFilenameEdit1->setText(QString::fromStdString(xml + " "));
    w->JvFilenameEdit1->setText(QString::fromStdString(xml));
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(w->ButLoadXML->isEnabled()) << "the file name changed";
}

TEST_F(MainRuian, TheTickedLayersAsDrawingsAndTheWindowCloses) {
    {
        auto w = Okno(xml);
        Nacist(*w, dir.Path);
        w->BtnDgn->click();
        EXPECT_FALSE(w->isVisible()) << "nothing ticked: the window closes";
    }
    auto w = Okno(xml);
    Nacist(*w, dir.Path); // the listing now
    ASSERT_EQ(w->CheckListBox1->count(), 7);
    for (int i = 0; i < w->CheckListBox1->count(); ++i) {
        const std::string line = w->CheckListBox1->item(i)->text().toStdString();
        if (line.rfind("PARCELY", 0) == 0 || line.rfind("STAVBY", 0) == 0)
            w->CheckListBox1->item(i)->setCheckState(Qt::Checked);
    }
    w->BtnDgn->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(dialogs.Zpravy.empty()) << dialogs.Zpravy.front();
    std::vector<std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(dir.Path))
        files.push_back(f.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"OB_UKSH.sqlite", "OB_UKSH.xml", "PARCELY.dgn", "PARCELY.dgx",
                                               "STAVBY.dgn", "STAVBY.dgx"}));
}

// Texts a drawing refuses (longer than an element holds) are counted by layer and named in one box, with
// the layers whose points ended for want of their cell; the drawings that hold the rest are written and the
// window still closes.
TEST_F(MainRuian, ElementsTheDrawingRefusesAreCountedInOneBox) {
    auto w = Okno(xml);
    Nacist(*w, dir.Path);
    platform::TDbConnection(dir.Path + "/OB_UKSH.sqlite", platform::TDbConnection::TOpen::ReadWrite)
        .Exec("UPDATE PARCELY SET Nazev = replace(hex(zeroblob(150)), '0', 'x') WHERE rowid IN "
              "(SELECT rowid FROM PARCELY WHERE Nazev <> '' AND abs(DefX) > 0.01 LIMIT 3);"
              "UPDATE TYPPPD SET PRITOMNY_STAV = '7 5 0 0 NEZNAMA' WHERE KOD = 100999");
    w->BtnSelAll->click();
    w->BtnDgn->click();
    EXPECT_EQ(dialogs.Zpravy,
              std::vector<std::string>{"Nezapsané prvky (vrstva: počet):\nPARCELY: 3\nADRESY: "
                                       "body nezapsány, buňka NEZNAMA v knihovně buněk " +
                                       TFRuianImport().CellName + " není"});
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/PARCELY.dgx"));
}

// The import lets the event loop run through Adrexa's pump: a change of the file name delivered meanwhile
// turns no command on, and a close that comes meanwhile waits for the import.
TEST_F(MainRuian, WhileTheImportRunsNothingStartsAndACloseWaits) {
    BindRuLoop();
    auto w = Okno(xml);
    const std::string druhy = dir.Path + "/druhy.xml";
    std::filesystem::copy_file(xml, druhy);
    bool closed = false, vypnuto = false;
    QTimer::singleShot(0, w.get(), [&] {
        w->JvFilenameEdit1->setText(QString::fromStdString(druhy));
        platform::MessageBus().processPendingMessages(); // the refresh, message 3690
        vypnuto = !w->ButLoadXML->isEnabled() && !w->BtnCrLf->isEnabled() && !w->BtnSelAll->isEnabled() &&
                  !w->BtnDgn->isEnabled() && !w->JvFilenameEdit1->isEnabled() && !w->BtnVyber->isEnabled();
        w->close();
        closed = !w->isVisible();
    });
    Nacist(*w, dir.Path);
    UnbindRuLoop();
    EXPECT_TRUE(vypnuto) << "every command off while the import runs";
    EXPECT_FALSE(closed) << "not under the running import";
    EXPECT_EQ(w->CheckListBox1->count(), 7) << "the import ran to its end";
    EXPECT_FALSE(w->isVisible()) << "closed once it returned";
}

// A modal window's event loop counts as a frame of Adrexa's loop: a close that comes under it waits until it
// has ended.
TEST_F(MainRuian, ACloseUnderAModalWindowWaitsForIt) {
    BindRuLoop();
    auto w = Okno(xml);
    {
        const platform::TLoopFrame outer;
        {
            const platform::TLoopFrame inner;
            w->close();
        }
        EXPECT_TRUE(w->isVisible()) << "the outer modal loop still runs";
    }
    EXPECT_EQ(RuFrames(), 0);
    EXPECT_FALSE(w->isVisible());
    UnbindRuLoop();
}

// A drawing that the DGN file dialog keeps (the file-exists prompt's "append") is not replaced by the layer:
// the error is shown and the window stays.
TEST_F(MainRuian, ADrawingKeptInTheDgnDialogIsNotReplaced) {
    auto w = Okno(xml);
    Nacist(*w, dir.Path);
    std::ofstream(dir.Path + "/PARCELY.dgn") << "old";
    {
        platform::TMemIniFile f(home.Path + "/adrexa.ini");
        f.WriteString("FRuianImport", "SeedName", dir.Path + "/none.dgn");
        f.UpdateFile();
    }
    std::vector<std::string> prompted;
    OpenDgnPorts() = {[](QWidget*, const std::string&, const std::string&, const std::string&) {
                          return std::optional<std::string>();
                      },
                      [&](const std::string& file) {
                          prompted.push_back(file);
                          return prAppend;
                      },
                      [](QWidget*, const std::string&, const std::string&) { return true; }};
    QTimer ok;
    QObject::connect(&ok, &QTimer::timeout, [] {
        if (auto* d = dynamic_cast<TOpenDGN*>(QApplication::activeModalWidget()))
            d->OkClick();
    });
    ok.start(10);
    for (int i = 0; i < w->CheckListBox1->count(); ++i)
        if (w->CheckListBox1->item(i)->text().startsWith("PARCELY"))
            w->CheckListBox1->item(i)->setCheckState(Qt::Checked);
    w->BtnDgn->click();
    ok.stop();
    OpenDgnPorts() = {};
    EXPECT_EQ(prompted, std::vector<std::string>{dir.Path + "/PARCELY.dgn"});
    EXPECT_EQ(test::ReadTestFile(dir.Path + "/PARCELY.dgn"), "old");
    ASSERT_EQ(dialogs.Zpravy.size(), 1u);
    EXPECT_NE(dialogs.Zpravy[0].find("zůstává, jak byl"), std::string::npos) << dialogs.Zpravy[0];
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainRuian, F12ShowsTheCopyWithLineBreaksAndADropSetsTheName) {
    auto w = Okno(dir.Path + "/none.xml");
    QApplication::setActiveWindow(w.get());
    w->JvFilenameEdit1->setFocus();
    QTest::keyClick(w->JvFilenameEdit1, Qt::Key_F12); // through the window, whichever control has the key
    EXPECT_TRUE(w->BtnCrLf->isVisible());
    // The browse button: the file dialog started at the name typed, its answer taken and refreshed.
    dialogs.Xml = xml;
    w->BtnVyber->click();
    EXPECT_EQ(dialogs.XmlStart, std::vector<std::string>{dir.Path + "/none.xml"});
    EXPECT_EQ(w->JvFilenameEdit1->text().toStdString(), xml);
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(w->ButLoadXML->isEnabled());
    w->JvFilenameEdit1->setText(QString::fromStdString(dir.Path + "/none.xml"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(xml))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->JvFilenameEdit1, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "a file is taken";
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->JvFilenameEdit1, &drop);
    EXPECT_EQ(w->JvFilenameEdit1->text().toStdString(), xml);
    platform::MessageBus().processPendingMessages();
    EXPECT_TRUE(w->ButLoadXML->isEnabled() && w->BtnCrLf->isEnabled());
    w->BtnCrLf->click();
    EXPECT_TRUE(dialogs.Zpravy.empty());
    EXPECT_TRUE(std::filesystem::exists(dir.Path + "/Ctu.xml"));
}

// The program's start-up binds the event loop to Adrexa's pump, the DGN file dialog's asks to Qt's dialogs
// and the writer's seed chooser to the DGN file dialog; the window's placement and the writer's settings
// are kept in the program's settings file.
TEST_F(MainRuian, StartUpBindsEveryHook) {
    std::vector<std::string> unbound;
    auto check = [&](bool bound, const char* name) {
        if (!bound)
            unbound.push_back(name);
    };
    static char name[] = "adrexa";
    char* argv[] = {name, nullptr};
    const std::string program = std::string(TARVO_PROGRAM_DIR) + "/adrexa";
    argv[0] = const_cast<char*>(program.c_str());
    TAdrexaRunOptions options;
    options.Dialogs = &dialogs;
    options.Folders = [this] {
        auto f = std::make_unique<test::TTestFolderProvider>();
        f->Temp = temp.Root.Path;
        f->Documents = home.Path;
        return f;
    };
    options.OnStarted = [&](TMainRuian& main) {
        const auto* pump = platform::EventLoop().Pump.target<void (*)()>();
        const auto* wait = platform::EventLoop().WaitUntil.target<void (*)(const std::function<bool()>&)>();
        const auto* frame = platform::EventLoop().Frame.target<void (*)(int32_t)>();
        check(pump && *pump == &RuPump && wait && *wait == &RuWaitUntil && frame && *frame == &RuFrame,
              "EventLoop");
        // The streams' notices in the message box, the drawings' protocol in the status panel.
        ShowStreamNotice("Soubor nelze uložit");
        check(dialogs.Zpravy == std::vector<std::string>{"Soubor nelze uložit"}, "StreamNotice");
        check(Disp().Protocol != nullptr, "Disp().Protocol");
        if (Disp().Protocol) {
            Disp().Protocol(true, "Text odmítnut");
            check(main.PanStatus->text() == "Text odmítnut", "Disp().Protocol in the status panel");
        }
        using TSeed = std::optional<std::string> (*)(QWidget*, const std::string&, const std::string&,
                                                     const std::string&);
        using TPrepsat = int32_t (*)(const std::string&);
        using TPotvrdit = bool (*)(QWidget*, const std::string&, const std::string&);
        const auto* seed = OpenDgnPorts().OpenSeed.target<TSeed>();
        const auto* prepsat = OpenDgnPorts().DotazPrepsat.target<TPrepsat>();
        const auto* potvrdit = OpenDgnPorts().Potvrdit.target<TPotvrdit>();
        check(seed && *seed == &OpenDgnQtSeed && prepsat && *prepsat == &OpenDgnQtPrepsat && potvrdit &&
                  *potvrdit == &OpenDgnQtPotvrdit,
              "OpenDgnPorts");
        using TVyber = std::string (*)(const std::string&, const std::string&, std::string&);
        const auto writer = main.Zapisovac();
        const auto* vyber = writer->VyberSeed.target<TVyber>();
        check(vyber && *vyber == &RuVyberSeedDgn, "TFRuianImport.VyberSeed");
        check(TQtPlacementTarget::MainForm() == &main, "MainForm");
        main.close();
    };
    EXPECT_EQ(RunAdrexa(1, argv, options), 0);
    EXPECT_TRUE(unbound.empty()) << unbound.front();
    EXPECT_FALSE(Disp().Protocol || StreamCtx().NoticeHandler || platform::EventLoop().Pump)
        << "unbound at the end";
    const platform::TMemIniFile ini(home.Path + "/OrvanCz/adrexa/adrexa.ini");
    EXPECT_TRUE(ini.SectionExists("MainRuian"));
    EXPECT_TRUE(ini.SectionExists("FRuianImport"));
}

} // namespace
} // namespace tarvo::adrexa
