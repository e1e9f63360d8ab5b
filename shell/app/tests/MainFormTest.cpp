/*
 * Drives the main window through the fixture and checks menus, settings, start-up and idle work
 * from the outside. Tests of stored settings write files under Root before Create, because the
 * window reads them while it is made, and use Ini to see what reached the settings file. Start-up
 * runs in a fixed order: Create, FormShow, FirstActivation, then Drain to deliver the posted
 * messages. CmdLst, MainPom, MainSettings and ShellWindows are program-wide state that the window
 * and the tests share. The plain TEST cases feed tables of input to functions and types that need
 * no window, such as ReadCommandLine and MenuItemsState.
 */
#include "MainFormFixture.h"

#include "display/DgContext.h"
#include "jobs/LstBroDS.h"
#include "raster/qt/Olupa.h"
#include "shell/DMainPom.h"
#include "shell/OpenByExt.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/UActLst_Qt.h"
#include "shell/PartnerChannel.h"
#include "shell/MpMain_CmdLine.h"
#include "shell/app/MpMain_Menus.h"
#include "shell/MpMain_Settings.h"

#include "foundation/JxDevInf.h" // DevInfCtx
#include "foundation/qt/tests/QtTestApp.h"
#include "foundation/tests/TestWebServer.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <clocale>
#include <fstream>
#include <iterator>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Walks the menu bar in its own order and leaves out actions without a submenu. Hidden menus are
// listed too, and the titles keep their ampersand mnemonics.
std::vector<std::string> MenuTitles(const TMainForm& m) {
    std::vector<std::string> titles;
    for (QAction* a : m.TBMainMenu->actions())
        if (a->menu())
            titles.push_back(a->text().toStdString());
    return titles;
}

// Asks the action's own visible flag, which does not depend on the window being shown, so it works
// on a main window that was never put on screen.
std::vector<std::string> VisibleMenus(const TMainForm& m) {
    std::vector<std::string> titles;
    for (QAction* a : m.TBMainMenu->actions())
        if (a->menu() && a->isVisible())
            titles.push_back(a->text().toStdString());
    return titles;
}

// Everything the shell keeps program-wide goes with ResetShell, the windows it keeps one of included.
TEST_F(MainFormTest, ResetShellLeavesNoSingletonOfTheShell) {
    // Each piece of shell state is filled in first; otherwise the null and empty checks after
    // ResetShell would pass without proving anything.
    CreateCmdLst();
    CreateMainPom();
    TLupaHost host;
    // TheLupa() is a raw pointer, so the Freed hook clears it when the window goes; without the
    // hook a dangling pointer could stay behind.
    host.Freed = [] { TheLupa() = nullptr; };
    TheLupa() = new TFLupa(host);
    TGDBroker broker;
    // ZobrazZdroje is the call that makes the list window, and the assertion after it stops the
    // test if it did not.
    ZobrazZdroje(broker, TheList());
    ASSERT_NE(TheList(), nullptr);
    ProgramChannel() = {"partner", "own"};
    CopyDataWindow() = std::make_unique<TFCopyData>(TFCopyData::THooks{});
    // Replaces just Show. After the reset Show is empty while Get holds a function, so the ports
    // return to their defaults and are not simply blanked.
    VendorPorts().Show = [](const std::string&) {};
    MainSettings().KnCuzkOK = true;
    ShellWindows().Register(TWinClass::TFAbout, nullptr);
    ResetShell();
    EXPECT_EQ(CmdLstPtr(), nullptr);
    EXPECT_EQ(MainPomPtr(), nullptr);
    EXPECT_EQ(TheLupa(), nullptr);
    EXPECT_EQ(TheList(), nullptr);
    EXPECT_EQ(CopyDataWindow(), nullptr);
    EXPECT_TRUE(ProgramChannel().Partner.empty() && ProgramChannel().Own.empty());
    EXPECT_FALSE(VendorPorts().Show);
    EXPECT_TRUE(VendorPorts().Get) << "the page is asked through the web layer again";
    EXPECT_FALSE(MainSettings().KnCuzkOK);
    EXPECT_FALSE(ShellWindows().Registered(TWinClass::TFAbout));
    EXPECT_FALSE(ShellDialogsBound());
    SetShellDialogs(&Dialogs); // for the fixture's end
}

TEST_F(MainFormTest, LayoutAfterCreation) {
    TMainForm& m = Create();
    // ElementsAre fixes the number and the order of the titles. Menus that are hidden in an empty
    // program must exist already at creation.
    EXPECT_THAT(MenuTitles(m), ElementsAre("&Výkres", "&Služby", "Protokoly", "&Rastr", "&Dgn", "&Obr", "&Poznámky",
                                           "S&hp", "Pohled", "&Okna", "&Nápověda"));
    // An empty program makes its first notes from "Výkres": the notes' own menu shows only while notes are
    // under edit.
    std::vector<std::string> drawing;
    // An empty text leaves out separators, and disabled items are skipped because the check is
    // about what the user can choose now.
    for (QAction* a : m.mnVykres->actions())
        if (a->isEnabled() && !a->text().isEmpty())
            drawing.push_back(a->text().toStdString());
    // A superset check leaves room for other enabled items and for any order.
    EXPECT_THAT(drawing, ::testing::IsSupersetOf({"Otevřít poznámky", "Založit poznámky"}));
    EXPECT_EQ(m.toolBarArea(m.TBToolPoz), Qt::LeftToolBarArea);
    EXPECT_EQ(m.TBToolPoz->windowTitle().toStdString(), "Kreslení");
    std::vector<int> tags;
    // Each toolbar action carries its command number as data. Looking that number up in the
    // command table must lead back to the very same QAction, so a state set through the table
    // shows on the toolbar as well.
    for (QAction* a : m.TBToolPoz->actions()) {
        tags.push_back(a->data().toInt());
        EXPECT_EQ(a, m.Actions().Action(*CmdLst().Fn(static_cast<uint16_t>(a->data().toInt()))))
            << "the toolbar shares the command table's action";
    }
    EXPECT_THAT(tags, ElementsAreArray({203, 62, 141, 114, 65, 66, 64, 131, 67, 71, 130, 155, 85, 135, 150, 70}));
    EXPECT_TRUE(m.LabOknoWM->isHidden());
    EXPECT_EQ(m.LabOknoWM->text().toStdString(), "W0");
    for (QToolButton* b : m.TbPohled)
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_EQ(m.windowTitle().toStdString(), "TARVO");
    EXPECT_EQ(m.JeAuto, 1);
    // Pins just the two ends of the extension list: 12 characters cover the three leading
    // four-character extensions, and whatever lies between may change freely.
    EXPECT_EQ(m.RegExt.substr(0, 12), ".OBR.GRN.DGN");
    EXPECT_TRUE(m.RegExt.ends_with(".QYO5.VFK"));
    // The snap setting is held both by the display state and by MainPom, and the two must agree
    // from the start.
    EXPECT_EQ(Disp().HledGlob.HledPar, 2) << "vertex snap";
    EXPECT_EQ(MainPom().aC.HledPar, 2);
    EXPECT_TRUE(MainPom().GDB->ViewTreeEnabled());
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnKolchozGPS)->Visible()) << "no protocol template \"protogps\"";
    EXPECT_EQ(m.NumZxl, 0);
    EXPECT_TRUE(CmdLst().Fn(TCmd::fnHelpRoot)->Visible()) << "no .chm help";
    EXPECT_EQ(m.HelpFile, ProgramDir + "/tarvo.HLP");
    EXPECT_FALSE(m.mnMonitor1->isEnabled()) << "no window of that kind can be made";
    EXPECT_EQ(m.FProtokolFixH, 16) << "the docked pane is restored from the settings' default";
}

TEST_F(MainFormTest, ChmHelpHidesTheHelpContents) {
    // The help file is chosen during creation, so the .chm has to lie beside the program before
    // Create is called.
    Root.Write("prog/tarvo.chm", "x");
    TMainForm& m = Create();
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnHelpRoot)->Visible());
    EXPECT_EQ(m.HelpFile, ProgramDir + "/tarvo.chm");
}

TEST_F(MainFormTest, FreshSettingsGetTheDefaultsAndNoPassword) {
    Create();
    // Set after creation, so that Close is what has to store them: the account in the settings
    // file, the password elsewhere.
    MainPom().WSDPUcet = "novak";
    MainPom().WSDPHeslo = "tajne-heslo";
    Close();
    EXPECT_EQ(Ini("main", "Ini_verze_2011"), "1");
    // Apart from the account, the test sets none of these keys itself, so their presence shows
    // that a fresh file is filled with the defaults.
    const std::pair<const char*, const char*> defaults[] = {
        {"ScrKoef", "1"},       {"ProtokolFixH", "16"}, {"ProtokolFloatH", "128"}, {"ProtokolFloatW", "256"},
        {"Hillite_pen", "13"},  {"Edit_pen", "11"},     {"Mouse_wheel", "1"},      {"Mouse_wheelS", "0"},
        {"CernaOkna", "0"},     {"JmSoubList", ""},     {"DataPath", ""},          {"WSDPAccount", "novak"},
        {"WSDPPassword", "<none>"},
    };
    for (const auto& [key, value] : defaults)
        EXPECT_EQ(Ini("main", key), value) << key;
    // Searches the whole file as raw bytes instead of one key, so the password cannot slip in
    // under another name or section.
    std::ifstream in(IniName, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("tajne-heslo"), std::string::npos) << "the password stays out of the settings file";

    // The second start works on the files the first one left, so the password can come back even
    // though the settings file does not hold it.
    Create();
    EXPECT_EQ(MainPom().WSDPHeslo, "tajne-heslo") << "from the per-user secret store";
    // The pens come from the keys Hillite_pen and Edit_pen listed above, which shows that the
    // stored defaults are also put into force.
    EXPECT_EQ(Disp().GdbHilitePens.Pen, 13);
    EXPECT_EQ(Disp().GdbHilitePens.New, 11);
}

TEST_F(MainFormTest, EmptyAccountAndPasswordAreStoredAsMarkers) {
    Create();
    Close();
    // The markers are read back as ordinary values and not turned into empty strings, so after a
    // restart a test for emptiness does not recognise a missing account or password.
    EXPECT_EQ(Ini("main", "WSDPAccount"), "UNeuveden");
    EXPECT_EQ(Ini("main", "WSDPPassword"), "HNeuvedeno");
    Create();
    EXPECT_EQ(MainPom().WSDPUcet, "UNeuveden");
    EXPECT_EQ(MainPom().WSDPHeslo, "HNeuvedeno");
}

TEST_F(MainFormTest, AnUnreadableSecretStoreGivesNoPassword) {
    // The account is given so that the password alone is in question. With both the store and its
    // key damaged, start-up must still finish, and the password is empty instead of the marker
    // "HNeuvedeno".
    Root.Write("settings/tarvo.ini", "[main]\nWSDPAccount=novak\n");
    Root.Write("secrets/secrets.bin", "damaged");
    Root.Write("secrets/key", "damaged");
    Create();
    EXPECT_EQ(MainPom().WSDPHeslo, "");
}

TEST_F(MainFormTest, ScreenFactorReadsCommasAndKeepsUnreadableValues) {
    struct Case {
        const char* Stored;
        double Read;
    };
    // A comma and a point both serve as decimal sign. Text that is no number, the empty one
    // included, must leave the earlier value 1.5 alone, neither zeroing it nor putting a default
    // in its place.
    const Case cases[] = {{"1,25", 1.25}, {"0.8", 0.8}, {"abc", 1.5}, {"", 1.5}};
    for (const Case& c : cases) {
        MainSettings().ScrKoef = 1.5;
        platform::TMemIniFile ini(IniName);
        ini.WriteString("main", "ScrKoef", c.Stored);
        TMainIniValues v;
        // The field has to hold the current setting before ReadMainIni runs, because for an
        // unreadable value the reader leaves the field as it finds it.
        v.ScrKoef = MainSettings().ScrKoef;
        ReadMainIni(ini, v);
        EXPECT_DOUBLE_EQ(v.ScrKoef, c.Read) << c.Stored;
    }
}

TEST_F(MainFormTest, AStoredScreenFactorIsInForceWithinTheMonitorWindowsRange) {
    struct Case {
        const char* Stored;
        double InForce;
    };
    // The range runs from 0.5 to 2 with both ends included. A value outside it falls back to 1 and
    // is not clamped: 2.5 gives 1, not 2, and 0.49 gives 1, not 0.5.
    const Case cases[] = {{"1.25", 1.25}, {"0.5", 0.5}, {"2", 2}, {"0", 1}, {"-1", 1}, {"2.5", 1}, {"0.49", 1}};
    for (const Case& c : cases) {
        Root.Write("settings/tarvo.ini", std::string("[main]\nScrKoef=") + c.Stored + "\n");
        Create();
        EXPECT_DOUBLE_EQ(MainSettings().ScrKoef, c.InForce) << c.Stored;
        EXPECT_DOUBLE_EQ(DevInfCtx().ScreenPPICorrection, c.InForce) << c.Stored;
        // An inch has 25.4 mm, so millimetres per pixel times pixels per inch must give 25.4 for
        // every factor. A correction applied to one of the two values but not to the other would
        // break this.
        EXPECT_DOUBLE_EQ(DevInfCtx().ScreenMMPerPixel * DevInfCtx().ScreenPPIX, 25.4) << c.Stored;
        Close();
    }
}

TEST_F(MainFormTest, ScreenFactorIsWrittenWithAPointUnderADecimalCommaLocale) {
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // Where the Czech locale is not installed, setlocale returns null and changes nothing. The
    // test then still runs, but under the old locale, and the failure message says which case it
    // was.
    const bool czech = std::setlocale(LC_ALL, "cs_CZ.UTF-8") != nullptr;
    Create();
    MainSettings().ScrKoef = 1.5;
    Close();
    // Restored after Close, since the file has to be written while the comma locale is in force.
    // The locale belongs to the whole process and would otherwise leak into later tests.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(Ini("main", "ScrKoef"), "1.5") << (czech ? "under cs_CZ" : "cs_CZ not installed");
}

TEST_F(MainFormTest, OldLayoutIsConvertedOnceAndNotAgain) {
    // The old layout keeps the recent files in top-level sections under arbitrary key names; the
    // values are taken in file order. The new layout is a section below main with Count and Item0,
    // Item1 and so on.
    Root.Write("settings/tarvo.ini", "[MruOpen]\nF0=/d/a.pog\nF1=/d/b.pog\n[MruPripoj]\nx=/d/c.qyd\n");
    TMainForm& m = Create();
    EXPECT_THAT(m.MruOpen.Items, ElementsAre("/d/a.pog", "/d/b.pog"));
    EXPECT_THAT(m.MruPripoj.Items, ElementsAre("/d/c.qyd"));
    // Read before Close, so the conversion must have reached the settings file during creation.
    EXPECT_EQ(Ini("main\\MruOpen_Items", "Count"), "2");
    EXPECT_EQ(Ini("main\\MruOpen_Items", "Item1"), "/d/b.pog");
    // A list that differs from the old section makes a second conversion visible: it would bring
    // a.pog and b.pog back.
    m.MruOpen.Items = {"/d/new.pog"};
    Close();
    EXPECT_EQ(Ini("main", "Ini_verze_2011"), "1");

    // Close ends the first window, so its reference must not be used from here on; the new window
    // gets a name of its own.
    TMainForm& again = Create();
    EXPECT_THAT(again.MruOpen.Items, ElementsAre("/d/new.pog")) << "the old section is not read again";
}

TEST_F(MainFormTest, TemplateBesideTheProgramSeedsAMissingSettingsFile) {
    // The template's name is the program's name with an underscore, and it is found in this
    // upper-case spelling as well.
    Root.Write("prog/TARVO_.ini", "[main]\nHillite_pen=5\n");
    Create();
    EXPECT_EQ(Disp().GdbHilitePens.Pen, 5);
    // The window is still open here, so the value was in the settings file from the start and did
    // not wait for the closing write.
    EXPECT_EQ(Ini("main", "Hillite_pen"), "5");
}

TEST_F(MainFormTest, AnExistingSettingsFileIsNotReplacedByTheTemplate) {
    Root.Write("prog/tarvo_.ini", "[main]\nHillite_pen=5\n");
    // With both files present the settings file wins: pen 6 is in force, and 5 would mean that the
    // template had overwritten it.
    Root.Write("settings/tarvo.ini", "[main]\nHillite_pen=6\n");
    Create();
    EXPECT_EQ(Disp().GdbHilitePens.Pen, 6);
}

TEST_F(MainFormTest, StoredPropertiesAndRecentFilesComeBack) {
    TMainForm& m = Create();
    m.TBplochyHa->setChecked(true);
    m.TbAutoSave->setChecked(true);
    m.mnCernaOkna->setChecked(true);
    m.MruPripoj.Add("/d/a.qyd");
    m.MruPripoj.Add("/d/b.qyd");
    // Names are compared without regard to case. After a and b the list is b, a; adding "/D/A.QYD"
    // replaces the old entry, moves it to the front and keeps the new spelling, so two items
    // remain.
    m.MruPripoj.Add("/D/A.QYD");
    Close();
    EXPECT_EQ(Ini("main\\MruPripoj_Items", "Count"), "2");
    TMainForm& again = Create();
    EXPECT_TRUE(again.TBplochyHa->isChecked());
    EXPECT_TRUE(MainSettings().PlochyHa);
    EXPECT_TRUE(again.TbAutoSave->isChecked());
    // This switch was never checked and serves as the counterexample: the stored states come back
    // one by one, not as a single flag.
    EXPECT_FALSE(again.TbAutoRestore->isChecked());
    EXPECT_TRUE(again.mnCernaOkna->isChecked());
    EXPECT_THAT(again.MruPripoj.Items, ElementsAre("/D/A.QYD", "/d/b.qyd"));
}

TEST_F(MainFormTest, PlacementComesBackAtTheNextStart) {
    TMainForm& m = Create();
    m.show();
    Drain();
    // Set after the window is shown and the pending work is drained, so this geometry is the last
    // one before Close stores it.
    m.setGeometry(40, 60, 640, 480);
    Close();
    TMainForm& again = Create();
    EXPECT_EQ(again.geometry(), QRect(40, 60, 640, 480));
}

TEST(MruList, KeepsTheNewestWithinItsLimit) {
    TMruList l("MruOpen", 8);
    // Ten names go into a list limited to 8. The newest stands first, so /d/9 leads, /d/2 ends the
    // list, and /d/0 and /d/1 have dropped out.
    for (int i = 0; i < 10; ++i)
        l.Add("/d/" + std::to_string(i));
    ASSERT_EQ(l.Items.size(), 8u);
    EXPECT_EQ(l.Items.front(), "/d/9");
    EXPECT_EQ(l.Items.back(), "/d/2");
    platform::TMemIniFile ini("");
    // Load must not trust the count: with one item written it yields one entry, without blank ones
    // for the rest. It also replaces the eight entries already held.
    ini.WriteInteger(l.Section(), "Count", 1000000); // a count beyond the items written
    ini.WriteString(l.Section(), "Item0", "/x");
    l.Load(ini);
    EXPECT_THAT(l.Items, ElementsAre("/x"));
}

TEST(CommandLine, EntriesSwitchesAndFileLists) {
    struct Case {
        std::vector<std::string> Params;
        std::vector<std::string> Names; // kind 0 each
        bool Restart;
        std::vector<std::string> Lists;
    };
    const std::string longName(300, 'a');
    // The -r switch works in either case and discards the names before it, so "a.qyd", "-R",
    // "b.qyd" leaves b.qyd. A leading slash alone does not make a switch: "/OC:x" is dropped,
    // while "/data/x" is a file. A .kuk name goes to the list callback with or without the @,
    // trimmed and whatever its case. Blank pieces between semicolons vanish.
    const Case cases[] = {
        {{"a.qyd;b.qyd"}, {"a.qyd", "b.qyd"}, false, {}},
        {{"-r"}, {}, true, {}},
        {{"a.qyd", "-R", "b.qyd"}, {"b.qyd"}, true, {}},
        {{"@list.kuk"}, {}, false, {"list.kuk"}},
        {{" /d/files.KUK "}, {}, false, {"/d/files.KUK"}},
        {{"/home/u/a.qyd"}, {"/home/u/a.qyd"}, false, {}},
        {{"/OC:x", "-e", "-IC:partner"}, {}, false, {}},
        {{"/data/x"}, {"/data/x"}, false, {}},
        {{"a.qyd;;  ;b.qyd"}, {"a.qyd", "b.qyd"}, false, {}},
        {{longName}, {longName.substr(0, 255)}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<TOpenListRec> list;
        bool restart = false;
        std::vector<std::string> lists;
        // Names of file lists come out through the callback and never enter the open list, which
        // is why the two are collected separately.
        ReadCommandLine(c.Params, list, restart, [&](const std::string& f) { lists.push_back(f); });
        std::vector<std::string> names;
        for (const TOpenListRec& r : list) {
            EXPECT_EQ(r.Kind, 0);
            names.push_back(r.Name);
        }
        // Shortened so that the 300-character name does not flood a failure message.
        const std::string what = c.Params.front().substr(0, 20);
        EXPECT_EQ(names, c.Names) << what;
        EXPECT_EQ(restart, c.Restart) << what;
        EXPECT_EQ(lists, c.Lists) << what;
    }
}

TEST(CommandLine, NamesAreCutTo255Characters) {
    std::string name;
    // The cut counts characters, not bytes: 600 bytes go in and 255 letters of two bytes, 510
    // bytes, come out. Cutting at byte 255 would split a letter in half.
    for (int i = 0; i < 300; ++i)
        name += "ř"; // two bytes each
    std::vector<TOpenListRec> list;
    bool restart = false;
    // An empty callback will do here because the parameter names no file list.
    ReadCommandLine({name}, list, restart, {});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name.size(), 510u);
}

TEST(StartOpen, OpensTheListOrRestoresTheWorkspace) {
    struct Case {
        std::vector<std::string> Params;
        bool AutoRestore;
        uint32_t Next;
    };
    // Files win over both ways of asking for the workspace. Without files, either -r or the
    // automatic restore is enough. With neither, the open-list message is still chosen, although
    // the list is empty.
    const Case cases[] = {
        {{"a.qyd;b.qyd"}, false, GDM_OPENLIST},
        {{"-r"}, false, GDM_RESTOREWORKSPACE},
        {{"-r", "a.qyd"}, false, GDM_OPENLIST},
        {{}, true, GDM_RESTOREWORKSPACE},
        {{"a.qyd"}, true, GDM_OPENLIST}, // files given: the workspace is not restored
        {{}, false, GDM_OPENLIST},
    };
    for (const Case& c : cases) {
        std::vector<TOpenListRec> list;
        bool restart = false;
        ReadCommandLine(c.Params, list, restart, {});
        EXPECT_EQ(StartOpenMessage(c.AutoRestore, restart, list.empty()), c.Next)
            << (c.Params.empty() ? "(none)" : c.Params.front()) << " " << c.AutoRestore;
    }
}

// The files of the open list as the opener gets them ("name ro" for a reference layer); it opens none.
std::vector<std::string>& RecordOpened() {
    // Static because the opener registered below refers to it and stays in the program-wide table
    // after this function returns. It is emptied on each call so that one test does not see
    // another's files.
    static std::vector<std::string> opened;
    opened.clear();
    OpenTable().Register(".qyd", [](TGDBroker&, const std::string& file, bool readOnly) -> TGDSource* {
        opened.push_back(file + (readOnly ? " ro" : " rw"));
        return nullptr;
    });
    return opened;
}

TEST_F(MainFormTest, StartUpReadsTheCommandLineAndArmsTheIdleTasks) {
    TMainForm& m = Create({"a.qyd;b.qyd", "/OC:x"});
    // The recording opener must be in place before Drain, since that is when the posted open
    // message is worked off.
    const std::vector<std::string>& opened = RecordOpened();
    m.FormShow();
    m.FirstActivation();
    // JeAuto goes from 1 at creation to -1 at the first activation, and to 0 once the posted
    // messages have been handled.
    EXPECT_EQ(m.JeAuto, -1);
    Drain();
    EXPECT_EQ(m.JeAuto, 0);
    EXPECT_THAT(opened, ElementsAre("a.qyd ro", "b.qyd ro")) << "the open list, worked through in order";
    EXPECT_TRUE(MainPom().OpenList.empty());
    EXPECT_EQ(m.FIdleStat, -1) << "1280 arms the idle tasks";
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnPripojList)->Enabled()) << "no favourite drawings";
}

TEST_F(MainFormTest, FileListParametersReachTheFileListReader) {
    TMainForm& m = Create({"@/d/list.kuk", "x.qyd"});
    const std::vector<std::string>& opened = RecordOpened();
    std::vector<std::string> lists;
    // Set after Create and before the window is shown and activated, which is early enough for the
    // command line's lists to reach it.
    m.ReadFileList = [&](const std::string& f) { lists.push_back(f); };
    m.FormShow();
    m.FirstActivation();
    Drain();
    EXPECT_THAT(lists, ElementsAre("/d/list.kuk"));
    EXPECT_THAT(opened, ElementsAre("x.qyd ro"));
}

// With "Auto test připojení KN" checked the first showing asks each address of the test once, and the
// test's own items call it.
TEST_F(MainFormTest, FirstShowingTestsTheConnectionWhenAsked) {
    // Answers every request with status 200 and an empty body and records the path, so the test
    // can count the calls without leaving the machine.
    TTestWebServer server([](const std::string&, const httplib::Params&) { return std::pair{200, std::string()}; });
    Root.Write("settings/tarvo.ini", "[main]\nTBTestCUZK.Checked=1\n[KnWeb]\nWmsUrl=" + server.Url() + "\n");
    TMainForm& m = Create();
    ASSERT_TRUE(m.TBTestCUZK->isChecked());
    m.FormShow();
    // One test makes two calls, first the plain address and then its capabilities; the counts of 4
    // further down rest on this.
    EXPECT_THAT(server.Requests(), ElementsAre("/wms/wms.asp", "/wms/wms.asp?service=WMS&request=GetCapabilities"));
    EXPECT_TRUE(MainSettings().KnCuzkOK);
    EXPECT_TRUE(MainSettings().WmsAllowed) << "the capabilities came";
    // Takes away the result of the general test while WmsAllowed stays true, to show that the WMS
    // command depends on the latter.
    MainSettings().KnCuzkOK = false;
    m.UpdateMenuItems();
    EXPECT_TRUE(CmdLst().Fn(TCmd::fnKnWMS)->Enabled()) << "the office's WMS stays allowed";
    MainSettings().KnCuzkOK = true;
    EXPECT_TRUE(m.TBTestujKnCuzak->isEnabled()) << "an item of its own, not a window of the registry";
    m.TBTestujKnCuzak->trigger();
    EXPECT_EQ(server.Requests().size(), 4u);
    // The trigger toggles the checked item off. That must disable the command without another
    // call, hence still 4 requests.
    m.TBTestCUZK->trigger(); // switched off
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnInfoKnCUZK)->Enabled());
    EXPECT_EQ(server.Requests().size(), 4u);
}

TEST_F(MainFormTest, FirstActivationRunsOnce) {
    TMainForm& m = Create();
    EXPECT_EQ(m.JeAuto, 1);
    m.FormShow();
    // Startuj marks the time between the first showing and the first activation, and
    // FirstActivation clears it.
    EXPECT_TRUE(m.Startuj);
    EXPECT_EQ(CmdLst().UserDefSnap, 2);
    m.FirstActivation();
    EXPECT_FALSE(m.Startuj);
    EXPECT_EQ(m.JeAuto, -1);
    Drain();
    EXPECT_EQ(m.JeAuto, 0);
    const size_t entries = MainPom().OpenList.size();
    m.FirstActivation(); // a second activation does nothing
    // Nothing may be waiting on the bus: a second activation that posted the start-up messages
    // again would open the files twice.
    EXPECT_EQ(platform::MessageBus().PendingCount(), 0u);
    EXPECT_EQ(m.JeAuto, 0);
    EXPECT_EQ(MainPom().OpenList.size(), entries);
}

TEST_F(MainFormTest, IdleTasksRunOnePerRoundAndStop) {
    // An overview that records its load request and a WMS manager with two servers.
    struct TOverview : TShellWindow {
        void Show() override {}
        void Hide() override {}
        bool Showing() const override { return false; }
        platform::TReceiverId Receiver() const override { return Id; }
        platform::TReceiverId Id = 0;
    };
    struct TWms : TWmsManagerWindow {
        void Show() override {}
        void Hide() override {}
        bool Showing() const override { return false; }
        std::vector<std::string> ReloadServerItems() override { return {"ČÚZK", "Ortofoto"}; }
        void OpenServer(size_t i) override { Opened = static_cast<int>(i); }
        int Opened = -1;
    };
    int loads = 0;
    // Stands in for the overview's message handler. The comparison counts as 0 or 1, so messages
    // of other kinds add nothing.
    const platform::TReceiverId overviewId = platform::MessageBus().Register([&](platform::TMessage& msg) {
        loads += msg.Msg == GDM_PREHLEDKU_LOAD;
    });
    ShellWindows().Register(TWinClass::TFPrehledKU, [&] {
        auto w = std::make_unique<TOverview>();
        w->Id = overviewId;
        return w;
    });
    // Makes the overview beforehand, so that the idle task finds a window to send its load request
    // to. The WMS manager below is just registered, because making it is part of what is tested.
    ShellWindows().Get(TWinClass::TFPrehledKU);
    int created = 0;
    ShellWindows().Register(TWinClass::TFWmsManager, [&] {
        ++created;
        return std::make_unique<TWms>();
    });

    TMainForm& m = Create();
    m.StartIdleTasks(0);
    EXPECT_EQ(m.FIdleStat, -1);
    // Starts at 1 to count the call that ends the loop by returning false: three calls return true
    // and the fourth ends it.
    int rounds = 1;
    while (m.IdleRound())
        ++rounds;
    EXPECT_EQ(rounds, 4) << "arming, then the three tasks";
    // The load request travels as a posted message, so it can be counted only after the queue is
    // drained.
    Drain();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(created, 1);
    // The popup gets an entry for each name that ReloadServerItems returned, and an entry's
    // position is the index handed to OpenServer: the second one opens server 1.
    ASSERT_EQ(m.PopWms->actions().size(), 2);
    EXPECT_EQ(m.PopWms->actions()[1]->text().toStdString(), "Ortofoto");
    m.PopWms->actions()[1]->trigger();
    EXPECT_EQ(dynamic_cast<TWms*>(ShellWindows().Find(TWinClass::TFWmsManager))->Opened, 1);
    EXPECT_EQ(m.FIdleStat, 0);
}

TEST(MenuItems, StateOverTheWindowsState) {
    TMenuItemsInput none;
    TMenuItemsState s = MenuItemsState(none);
    // Joined with "or", so a single menu switched on would already fail the check.
    EXPECT_FALSE(s.Sluzby || s.Okna || s.Poznamky || s.Protokoly || s.Dgn || s.Obr || s.Shp || s.Rastr);
    EXPECT_FALSE(s.DrawToolbar);
    EXPECT_TRUE(s.Cmd77Enabled);
    EXPECT_EQ(s.PomColor, 15);

    TMenuItemsInput edit;
    edit.Windows = true;
    edit.DrawingUnderEdit = true;
    s = MenuItemsState(edit);
    EXPECT_TRUE(s.Sluzby && s.Okna && s.Poznamky && s.DrawToolbar);
    EXPECT_FALSE(s.Cmd128Enabled) << "no selection";
    // The input is built up step by step. Cmd128 needs a selection on top of the earlier
    // conditions, and Cmd241 waits for a second drawing.
    edit.Selection = true;
    edit.CernaOkna = true;
    s = MenuItemsState(edit);
    EXPECT_TRUE(s.Cmd128Enabled);
    EXPECT_FALSE(s.Cmd241Enabled) << "no second drawing";
    edit.WorkDrawings = 2;
    EXPECT_TRUE(MenuItemsState(edit).Cmd241Enabled);
    // Still the state computed before WorkDrawings was raised: the colour 14 and the black
    // background come from CernaOkna, against 15 for ordinary windows.
    EXPECT_EQ(s.PomColor, 14);
    EXPECT_EQ(s.PomBackground, 0x000000u);

    TMenuItemsInput shp;
    shp.ShpUnderEdit = true;
    EXPECT_TRUE(MenuItemsState(shp).DrawToolbar) << "a shapefile under edit draws too";
    EXPECT_FALSE(MenuItemsState(shp).Shp) << "its menu needs a window";
    TMenuItemsInput open;
    open.WorkDrawings = 2;
    EXPECT_FALSE(MenuItemsState(open).Cmd241Enabled) << "two drawings, none under edit";
    TMenuItemsInput sel;
    sel.Selection = true;
    EXPECT_FALSE(MenuItemsState(sel).Cmd128Enabled) << "a selection without windows";
    TMenuItemsInput destroying;
    destroying.Destroying = true;
    EXPECT_FALSE(MenuItemsState(destroying).Cmd77Enabled);
}

TEST_F(MainFormTest, UpdateMenuItemsOverTheWindow) {
    TMainForm& m = Create();
    m.UpdateMenuItems();
    EXPECT_THAT(VisibleMenus(m), ElementsAre("&Výkres", "&Nápověda"));
    EXPECT_TRUE(m.TBToolPoz->isHidden());

    // A plain widget is enough, since the menus ask whether the MDI area has a window and not what
    // kind it is.
    auto* child = m.MdiArea()->addSubWindow(new QWidget);
    child->show();
    TMainPomPort& port = MainPom();
    port.SetwQyd(reinterpret_cast<TGdsPoly*>(&m)); // stands for a drawing under edit; never used as one
    m.UpdateMenuItems();
    // Taken back at once, before anything can treat the main window as a drawing; the checks below
    // read states that are already set.
    port.SetwQyd(nullptr);
    EXPECT_THAT(VisibleMenus(m), ElementsAre("&Výkres", "&Služby", "&Poznámky", "&Okna", "&Nápověda"));
    EXPECT_FALSE(m.TBToolPoz->isHidden());
    EXPECT_FALSE(CmdLst().Fn(TCmd::fnUserUnSel)->Enabled());
    EXPECT_TRUE(CmdLst().Fn(TCmd::fn_F9)->Visible());
}

TEST_F(MainFormTest, WindowItemsFollowWindowsRegisteredAfterCreation) {
    TMainForm& m = Create();
    EXPECT_FALSE(m.TBItem12->isEnabled());
    // An empty factory still counts as registered. The menu item follows when UpdateMenuItems
    // runs, not at the registration itself.
    ShellWindows().Register(TWinClass::TFAbout, {});
    m.UpdateMenuItems();
    EXPECT_TRUE(m.TBItem12->isEnabled());
}

TEST_F(MainFormTest, BlackWindowsReachTheBrokerAndTheMenus) {
    TMainForm& m = Create();
    // trigger acts like a click and emits triggered, which setChecked would not do, so the handler
    // behind the item is run as well.
    m.mnCernaOkna->trigger();
    EXPECT_TRUE(MainSettings().CernaOkna);
    EXPECT_TRUE(MainPom().GDB->CerneOkno);
    m.UpdateMenuItems();
    EXPECT_EQ(MainSettings().PomColor, 14);
}

} // namespace
} // namespace tarvo::test
