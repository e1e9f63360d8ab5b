/*
 * Tests the shell's main helper together with what hangs on it: the command actions, the snap
 * modes, the font library, the stored settings and the window registry. Most tests build the shell
 * with CreateShell from the ShellTest fixture and reach its parts through globals such as
 * MainPom(), CmdLst() and Disp(), so a value set through one is often checked through another.
 * Posted messages take effect when Drain runs, while the Dialogs fake gives the answers to
 * questions and records the texts shown. A test that starts the shell twice takes the first one
 * down in between, so that the second start shows what was really kept.
 */
#include "ShellFixture.h"

#include "display/DGBroker_View.h" // GDM_STATUSTEXT
#include "display/DgContext.h"      // Disp()
#include "display/DgElem.h"
#include "display/tests/DisplayFakes.h" // TFakeSource
#include "display/GdsPm.h"
#include "formats/GdsResF_Lib.h"
#include "foundation/DSysUtil_Forms.h" // FormsCtx
#include "platform/Bitmap.h"
#include "platform/Print.h" // TPrinterChoice
#include "shell/DMainPom_Cursors.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "store/DWorkObj_Hooks.h"
#include "workdrawing/MainPomPort.h"

#include <gmock/gmock.h>

#include <cstring>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The values a fresh helper starts from. Other tests lean on them: the first SetSnap returns 2 as
// the previous mode, and the nested function test expects HledPar to be 2 without setting it.
TEST_F(ShellTest, HelperAfterCreation) {
    CreateShell();
    TMainPom& p = MainPom();
    EXPECT_EQ(p.DynSnap, 32769);
    EXPECT_EQ(p.FTypPisSour, 1);
    EXPECT_EQ(Disp().HledGlob.HledPar, 2);
    EXPECT_EQ(p.DesMerD, 2);
    EXPECT_EQ(p.PocetGrOken(), 0);
    EXPECT_EQ(p.ShutupKec, "Konec programu ?");
    EXPECT_DOUBLE_EQ(p.VyskaBunkyKoef, 1.07);
    // std::get throws when the variant holds another type, so this checks for int64_t as well as
    // for the value 3.
    EXPECT_EQ(std::get<int64_t>(p.defPresnost), 3);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(p.defPopis));
    ASSERT_TRUE(p.GlobComplexElem);
    EXPECT_EQ(p.GlobComplexElem->ID(), 65535);
    EXPECT_FALSE(p.Version.empty());
    EXPECT_TRUE(p.OwnedByMainWindow) << "1024 found the main window";

    TGDBroker& b = *p.GDB;
    EXPECT_EQ(b.RedrawBlocked(), 0);
    EXPECT_DOUBLE_EQ(b.Fix_Smer, 0);
    // An ASSERT because GDS_L[1] is read next, which needs at least two sources.
    ASSERT_EQ(b.GDS_L.size(), 2u) << "the broker's animated source and the auxiliary one";
    auto* pom = dynamic_cast<TGDSpom*>(b.GDS_L[1]);
    ASSERT_NE(pom, nullptr);
    EXPECT_EQ(pom->SourceType(), "Pom Edit");
    EXPECT_EQ(Disp().SpomGlob, pom);
    EXPECT_TRUE(pom->DSFlag & DsfNoExtent);
    EXPECT_TRUE(pom->DsfNoSnap());
    ASSERT_NE(pom->Mer0El, nullptr);
    ASSERT_NE(pom->PomKurzor, nullptr);

    // No map window yet: the six actions that need one are off.
    for (TCmd c : {TCmd::fnTisk1, TCmd::fnUzavrit, TCmd::fnMereni1, TCmd::fnMerDelObj, TCmd::fnUserFind,
                   TCmd::fnInfoObj})
        EXPECT_FALSE(Fn(c).Enabled()) << CmdNo(c);
    EXPECT_FALSE(p.AboutInHtml);
    EXPECT_EQ(p.AboutDelay, 0) << "no site options file";
    ASSERT_NE(p.BmpSip, nullptr);
    ASSERT_NE(p.BmpGps, nullptr);
    // The numbers 7 and 8 are left out of the list. Find gives null for 7, not some default
    // cursor.
    for (platform::TCursor n : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, -23})
        EXPECT_NE(ScreenCursors().Find(n), nullptr) << n;
    EXPECT_EQ(ScreenCursors().Find(7), nullptr);
    EXPECT_EQ(ScreenCursors().Find(2)->Name, "KRIZEK");
}

// Start-up opens the font library beside the program and gives the store the number of "ZNAN";
// without a library it says so through the dialogs and binds nothing.
TEST_F(ShellTest, StartUpBindsTheFontLibraryBesideTheProgram) {
    CreateShell();
    auto* lib = dynamic_cast<TGdsFontLib*>(GdsFontLib());
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->FileName(), Root.Path + "/gdsfont.drs");
    EXPECT_THAT(Dialogs.Shown, IsEmpty());
    ASSERT_TRUE(ReposPorts().ZnanSymbolID);
    EXPECT_EQ(ReposPorts().ZnanSymbolID(), 203);

    // The whole first shell goes and the global font library is cleared, so that whatever is bound
    // further down can only come from the second start.
    Main.reset();
    FreeShellObjects();
    SetGdsFontLib(nullptr);
    std::filesystem::remove(Root.Path + "/gdsfont.drs");
    // A library in the current folder is not the program's.
    const std::filesystem::path cwd = std::filesystem::current_path();
    // A readable library in the current folder is the trap: if the start looked there, it would
    // open this one and the null check below would fail.
    std::filesystem::copy_file(TARVO_GDSFONT, Root.Dir("cwd") + "/gdsfont.drs");
    std::filesystem::current_path(Root.Path + "/cwd");
    CreateShell();
    // The current folder belongs to the whole process, so it is put back right after the start and
    // before the checks.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(GdsFontLib(), nullptr);
    EXPECT_THAT(Dialogs.Shown, ElementsAre("Nelze otevřít knihovnu fontů: gdsfont.drs"));
    EXPECT_EQ(ReposPorts().ZnanSymbolID(), 0);
}

TEST(SiteOptions, ReadFromTheOptionsFile) {
    TTestDir root;
    struct Case {
        const char* Text;
        TSiteOptions Want;
    };
    // The flags do not read alike. LongPopup is on for 1 and off for 2, while AboutInHtml is off
    // for 0 but on when nothing follows the equals sign, and AboutMaxim is on for x. AboutDelay
    // must be a number to its last character: 12x gives the default 2200, not 12. Both line
    // endings are read, and the unknown key Other changes nothing.
    const Case cases[] = {
        {"AboutDelay=abc\n", {false, false, false, 2200, ""}},
        {"LongPopup=2\nAboutDelay=500\n", {false, false, false, 500, ""}},
        {"LongPopup=1\r\nAboutInHtml=0\r\nAboutMaxim=x\r\n", {false, true, true, 2200, ""}},
        {"AboutInHtml=\nOther=1\n", {true, false, false, 2200, ""}},
        {"AboutDelay=12x\n", {false, false, false, 2200, ""}},
        {"MessageHost=zpravy.example.cz\n", {false, false, false, 2200, "zpravy.example.cz"}},
    };
    for (const Case& c : cases) {
        const TSiteOptions o = ReadSiteOptions(root.Write("tarvo.opt", c.Text));
        EXPECT_EQ(o.AboutInHtml, c.Want.AboutInHtml) << c.Text;
        EXPECT_EQ(o.AboutMaxim, c.Want.AboutMaxim) << c.Text;
        EXPECT_EQ(o.LongPopup, c.Want.LongPopup) << c.Text;
        EXPECT_EQ(o.AboutDelay, c.Want.AboutDelay) << c.Text;
        EXPECT_EQ(o.MessageHost, c.Want.MessageHost) << c.Text;
    }
    // A missing file differs from a file without a usable delay: here the delay is 0, whereas any
    // of the files above without a readable number gives 2200.
    const TSiteOptions none = ReadSiteOptions(root.Path + "/none.opt");
    EXPECT_FALSE(none.LongPopup);
    EXPECT_EQ(none.AboutDelay, 0);
}

// The end cut short (an exit from inside the loop) asks every layer, also those after one that refuses,
// so that each writes what it can before the sources go.
TEST_F(ShellTest, TheCutShortEndAsksEveryLayer) {
    // Counts how often it is asked to close and notes when it is destroyed. The counter and the
    // flag belong to the test and are reached by pointer, because they are read after the layers
    // are gone.
    class TAsked : public TFakeSource {
    public:
        TAsked(bool refuse, int* asked, bool* gone) : TFakeSource("Shp", gone), Asked(asked) {
            RefuseClose = refuse;
        }
        bool QueryClose() override {
            ++*Asked;
            return TFakeSource::QueryClose();
        }
        int* Asked;
    };
    // Passing false leaves out the main window, so the end runs with the helper and its layers
    // alone.
    CreateShell(false);
    int asked[2] = {0, 0};
    bool gone[2] = {false, false};
    // The first layer is the one that refuses. An end that stopped at the first refusal would
    // leave the second counter at 0.
    for (int i = 0; i < 2; ++i)
        MainPom().GDB->InsertComponent(CreateDS<TAsked>(MainPom().GDB.get(), i == 0, &asked[i], &gone[i]));
    EndShellAtExit();
    // Both are global state, set by hand here so that they do not depend on what the end did to
    // them.
    SetShellDialogs(&Dialogs);
    FormsCtx().MainFormDestroying = false;
    EXPECT_EQ(MainPomPtr(), nullptr);
    EXPECT_THAT(asked, ::testing::ElementsAre(1, 1)) << "the second layer asked after the first refused";
    EXPECT_THAT(gone, ::testing::ElementsAre(true, true));
}

TEST_F(ShellTest, SiteOptionsBesideTheProgramAreRead) {
    // The options are read during the start, so the file must exist before CreateShell. The
    // unreadable delay also proves that the file was found: it gives 2200, where no file would
    // give 0.
    Root.Write("TARVO.opt", "AboutDelay=abc\nLongPopup=2\nAboutMaxim=1\n");
    CreateShell();
    EXPECT_EQ(MainPom().AboutDelay, 2200);
    EXPECT_FALSE(MainPom().LongPopup);
    EXPECT_TRUE(MainPom().AboutMaxim);
}

TEST_F(ShellTest, ProxyPasswordNeverReachesTheSettingsFile) {
    CreateShell();
    TIndyProxyRec p;
    p.UseProxy = true;
    p.Port = 3128;
    p.Server = "proxy.local";
    p.Username = "karel";
    p.CodePassword = "tajne-heslo-42";
    MainPom().SetProxyRec(p);
    // The file is read back straight after SetProxyRec, so the call itself must have written the
    // settings out.
    const std::string ini = TTestDir::Read(FilesCtx().CachedIniName);
    // The server name has to be found first. In an empty file the two searches for the password
    // and its key would succeed without proving anything.
    EXPECT_NE(ini.find("ServerName=proxy.local"), std::string::npos);
    EXPECT_EQ(ini.find("tajne-heslo-42"), std::string::npos);
    EXPECT_EQ(ini.find("ProxyPass"), std::string::npos);

    // The next start reads the settings and the password back.
    ResetShell();
    SetShellDialogs(&Dialogs);
    Main.reset();
    CreateShell();
    // The password comes back although the settings file does not hold it: it was kept under
    // ProxyPassSecret. SavePassword was left at its default for that first call.
    const TIndyProxyRec& q = MainPom().IndyProxy();
    EXPECT_TRUE(q.UseProxy);
    EXPECT_EQ(q.Port, 3128);
    EXPECT_EQ(q.Username, "karel");
    EXPECT_EQ(q.CodePassword, "tajne-heslo-42");

    // Turning SavePassword off must also remove the secret stored by the earlier call, not merely
    // skip storing a new one.
    p.SavePassword = false;
    MainPom().SetProxyRec(p);
    EXPECT_FALSE(platform::Secrets().Get(ProxyPassSecret).has_value());
}

TEST_F(ShellTest, PrinterSetupIsKeptBesideTheSettings) {
    CreateShell();
    EXPECT_EQ(MainPom().PrinterSetup.Copies, 1);
    EXPECT_EQ(MainPom().PrinterSetup.PrinterName, "") << "the default printer";
    int applied = 0;
    // Counts the calls that hand a setup on, so that a confirmed dialog can be told from a
    // cancelled one.
    MainPom().PrinterSetupChanged = [&] { ++applied; };
    Dialogs.PrinterAnswers = {true};
    Dialogs.PrinterChoice = {"Laser", 3, true, "A3"};
    Fn(TCmd::fnSetprinter).Execute();
    EXPECT_EQ(MainPom().PrinterSetup.PrinterName, "Laser");
    EXPECT_EQ(applied, 1) << "a confirmed choice goes to the program's printer";
    // The dialog is cancelled this time: the setup keeps its 3 copies and the counter stays at 1.
    Dialogs.PrinterAnswers = {false};
    Fn(TCmd::fnSetprinter).Execute();
    EXPECT_EQ(MainPom().PrinterSetup.Copies, 3);
    EXPECT_EQ(applied, 1);
    const platform::TPrinterChoice c = PrinterChoice(MainPom().PrinterSetup);
    EXPECT_EQ(std::tuple(c.Name, c.Copies, c.Landscape, c.PaperKey), std::tuple("Laser", 3, true, "A3"));

    // A second start, to see what was stored: the printer's name and the orientation return, but
    // the 3 copies do not.
    ResetShell();
    SetShellDialogs(&Dialogs);
    Main.reset();
    CreateShell();
    EXPECT_EQ(MainPom().PrinterSetup.PrinterName, "Laser");
    EXPECT_TRUE(MainPom().PrinterSetup.Landscape);
    EXPECT_EQ(MainPom().PrinterSetup.Copies, 1) << "every start begins with one copy";
}

// ---------------------------------------------------------------------------------------------
// Services

TEST_F(ShellTest, StatusTextGoesToTheMainWindowWhenThereIsOne) {
    CreateShell(false);
    // With no window to send to, the text is only kept as the hint.
    MainPom().PisStatus("před oknem");
    EXPECT_EQ(MainPom().MujHint(), "před oknem");
    Main = std::make_unique<TTestMainWindow>(*MainPom().GDB);
    MainPom().SetMujHint("Zadej bod");
    // Exactly one message: the hint set before the window existed is not sent to it afterwards.
    ASSERT_EQ(Main->Count(GDM_STATUSTEXT), 1u);
    EXPECT_EQ(*std::any_cast<const std::string*>(Main->Last(GDM_STATUSTEXT).LParam), "Zadej bod");
    // A named string, so that its address can be compared. The message carries a pointer to the
    // caller's own string, not to a copy, so it is good only while that string lives. The
    // temporary text also leaves the kept hint as it was.
    const std::string tmp = "chvilku";
    MainPom().TmpStatus(tmp);
    EXPECT_EQ(std::any_cast<const std::string*>(Main->Last(GDM_STATUSTEXT).LParam), &tmp);
    EXPECT_EQ(MainPom().MujHint(), "Zadej bod");
}

TEST_F(ShellTest, ProtocolServicesCallTheirCallbacksAndAreSilentUnbound) {
    CreateShell();
    TMainPom& p = MainPom();
    // Nothing is bound yet, and these calls must simply return. The log below therefore starts
    // with the second PrnStart.
    p.AddPrn(1, "ticho");
    p.PrnStart("x");
    p.PrnEnd();
    std::vector<std::string> log;
    p.DoAddPrn = [&](bool crlf, const std::string& t) { log.push_back((crlf ? "L:" : "P:") + t); };
    p.DoPrnStart = [&](const std::string& t) { log.push_back("S:" + t); };
    p.DoPrnAddToLine = [&](int32_t i, const std::string& t) { log.push_back(std::to_string(i) + ":" + t); };
    p.DoPrnCancel = [&] { log.push_back("cancel"); };
    p.PrnStart("Protokol");
    p.AddPrn(0, "a");
    p.AddToPrnLine(-1, "b");
    p.PrnCancel();
    // No callback is bound for this one, so five calls leave four entries in the log.
    p.PrnPost();
    EXPECT_THAT(log, ElementsAre("S:Protokol", "P:a", "-1:b", "cancel"));
}

bool SameCmdRec(const TCmdDataRec& a, const TCmdDataRec& b) {
    // Obj is compared by its raw bytes, so all of it has to come back, not just the IDO4 that the
    // test changes.
    return a.Stat == b.Stat && a.HledPar == b.HledPar && a.CmdFocusX == b.CmdFocusX &&
           std::memcmp(&a.Obj, &b.Obj, sizeof(a.Obj)) == 0 && a.D1 == b.D1 && a.D2 == b.D2 && a.P1.X == b.P1.X &&
           a.P1.Y == b.P1.Y && a.L1 == b.L1;
}

TEST_F(ShellTest, NestedFunctionRestoresTheCommandState) {
    CreateShell();
    TMainPom& p = MainPom();
    TGDBroker& b = *p.GDB;
    // The outer command's state. It has to differ from a fresh helper's, as DynSnap 3 does from
    // 32769, or a reset to the defaults would pass for a restore.
    p.aC.Stat = 1;
    p.aC.P1 = {10, 20};
    p.aC.L1 = 7;
    p.aC.Obj.Data.IDO4 = 1234;
    p.DynSnap = 3;
    p.Set_Cursor(13);
    p.PisStatus("Zadej první bod");
    LibTypeCtx().HledTypAkt = 0x21;
    LibTypeCtx().HledTypZakl = 0x11;
    b.KrStat = TKrStat{kr_LzeStorno};
    b.SetSnapEdi(true);
    b.Digitalizace = true;
    const TCmdDataRec before = p.aC;

    int calls = 0;
    // Installing the function is what saves the state, so it must come after the values above and
    // before the changes below.
    p.SetVnorena_Fn([&](TEventRec&) {
        ++calls;
        return false;
    });
    // From here the nested function's own work is played: what was set above is overwritten, and
    // HledPar as well, which still had its starting value 2.
    p.aC.Stat = 5;
    p.aC.D1 = 99;
    p.aC.Obj.Data.IDO4 = 0;
    p.DynSnap = 32769;
    p.Set_Cursor(2);
    p.PisStatus("vnořený");
    Disp().HledGlob.HledPar = 9;
    LibTypeCtx().HledTypAkt = 0;
    LibTypeCtx().HledTypZakl = 0;
    b.KrStat = TKrStat{};
    b.SetSnapEdi(false);
    b.Digitalizace = false;
    TEventRec e;
    // The function's own result is passed through, here false. With none installed the same call
    // gives true, as the last check shows.
    EXPECT_FALSE(p.CallVnorena_Fn(e));
    EXPECT_EQ(calls, 1);

    // Passing null removes the function and puts the saved state back, including the hint text and
    // the cursor.
    p.SetVnorena_Fn(nullptr);
    EXPECT_TRUE(SameCmdRec(p.aC, before));
    EXPECT_EQ(p.DynSnap, 3);
    EXPECT_EQ(b.GDBCursor, 13);
    EXPECT_EQ(p.MujHint(), "Zadej první bod");
    EXPECT_EQ(Disp().HledGlob.HledPar, 2);
    EXPECT_EQ(LibTypeCtx().HledTypAkt, 0x21);
    EXPECT_EQ(LibTypeCtx().HledTypZakl, 0x11);
    EXPECT_EQ(b.KrStat, TKrStat{kr_LzeStorno});
    EXPECT_TRUE(b.SnapEdi());
    EXPECT_TRUE(b.Digitalizace);
    EXPECT_TRUE(p.CallVnorena_Fn(e)) << "none installed";
}

TEST_F(ShellTest, CanCloseKeepsTheLastMapWindowUntilTheProgramEnds) {
    CreateShell();
    TMainPom& p = MainPom();
    // While the program is not ending, the count decides: with 1 window the close is refused, with
    // 2 it is allowed.
    p.SetPocetGrOken(1);
    EXPECT_FALSE(p.Can_Close());
    p.SetPocetGrOken(2);
    EXPECT_TRUE(p.Can_Close());
    p.SetPocetGrOken(1);

    // CloseMain marks that the program is to end, and now the question is asked. "No" clears the
    // mark again, so the next call refuses without asking.
    p.CloseMain = true;
    Dialogs.Answers = {mrNo};
    EXPECT_FALSE(p.Can_Close());
    EXPECT_FALSE(p.CloseMain);
    EXPECT_FALSE(p.Can_Close());
    p.CloseMain = true;
    Dialogs.Answers = {mrYes};
    EXPECT_TRUE(p.Can_Close());
    // Two questions for six calls: only the calls with CloseMain set and the end not yet confirmed
    // ask.
    EXPECT_THAT(Dialogs.Shown, ElementsAre("Konec programu ?", "Konec programu ?"));
    EXPECT_TRUE(p.Koncim);
    EXPECT_TRUE(p.Can_Close()) << "after the close was answered every map window may close";
}

TEST_F(ShellTest, MapWindowCountSwitchesTheSixActions) {
    CreateShell();
    TMainPom& p = MainPom();
    const TCmd six[] = {TCmd::fnTisk1,     TCmd::fnUzavrit,  TCmd::fnMereni1,
                        TCmd::fnMerDelObj, TCmd::fnUserFind, TCmd::fnInfoObj};
    p.SetPocetGrOken(1);
    for (TCmd c : six)
        EXPECT_TRUE(Fn(c).Enabled()) << CmdNo(c);
    // One action is switched off by hand to serve as a probe. Setting the same count again would
    // switch it back on if the setter acted on every call and not just on a change.
    Fn(TCmd::fnTisk1).SetEnabled(false);
    p.SetPocetGrOken(1); // unchanged: nothing
    EXPECT_FALSE(Fn(TCmd::fnTisk1).Enabled());
    p.SetPocetGrOken(0);
    for (TCmd c : six)
        EXPECT_FALSE(Fn(c).Enabled()) << CmdNo(c);
}

TEST_F(ShellTest, DigitizingTogglesOnlyWithItsOwnCommand) {
    CreateShell();
    TMainPom& p = MainPom();
    // The same message with a neighbouring number, 245. Only 244, which the action itself sends,
    // may toggle digitizing.
    platform::MessageBus().Post(p.Receiver(), GDM_CMD_SOUBORY, 245);
    Drain();
    EXPECT_FALSE(p.Digitalizace());
    Fn(TCmd::fnDigitalizace).Execute();
    Drain();
    EXPECT_TRUE(p.Digitalizace());
    EXPECT_TRUE(p.GDB->Digitalizace);
    EXPECT_TRUE(Fn(TCmd::fnDigitalizace).Checked());
    EXPECT_EQ(Fn(TCmd::fnDigitalizace).ImageIndex(), 132);
    EXPECT_THAT(Main->WParams(GDM_CMD_SOUBORY), ElementsAre(244));

    // The bits add up to 21. Switching digitizing off clears 1 and 16 and leaves 4, so only some
    // of the fixes go.
    p.GDB->SetFixEdLineStat(1 | 16 | 4);
    p.FixAutoSmer = true;
    Fn(TCmd::fnDigitalizace).Execute();
    Drain();
    EXPECT_FALSE(p.Digitalizace());
    EXPECT_EQ(p.GDB->FixEdLineStat_(), 4);
    EXPECT_FALSE(p.FixAutoSmer);

    // The state is not restored here: digitizing was switched off just before, yet
    // SetJeQYDMain(false) leaves it on.
    p.SetJeQYDMain(true);
    EXPECT_FALSE(p.Digitalizace());
    p.SetJeQYDMain(false);
    EXPECT_TRUE(p.Digitalizace());
}

TEST_F(ShellTest, FenceMessagesFollowTheActiveFence) {
    CreateShell();
    TMainPom& p = MainPom();
    const TCmd four[] = {TCmd::fnSelClearFence, TCmd::fnSelPisFence, TCmd::fnSelPisISKN, TCmd::fnSelSetFocus};
    // The message carries no fence of its own. The helper looks at GlobComplexElem, so the element
    // must be set, and later cleared, before the message is posted.
    p.GlobComplexElem->InitFenceKrSR({100, 100}, 10);
    platform::MessageBus().Post(p.Receiver(), GDM_FENCESET);
    Drain();
    for (TCmd c : four)
        EXPECT_TRUE(Fn(c).Enabled()) << CmdNo(c);
    p.GlobComplexElem->Clear();
    platform::MessageBus().Post(p.Receiver(), GDM_FENCECHANGED);
    Drain();
    for (TCmd c : four)
        EXPECT_FALSE(Fn(c).Enabled()) << CmdNo(c);

    // Three direction fixes are checked, but the end of the direction may clear only the two that
    // take it from elsewhere; fx_Smer must stay.
    TFCmdLst& t = CmdLst();
    t.ActionListFix.FindName("fx_SmerDle2B")->SetChecked(true);
    t.ActionListFix.FindName("fx_SmerDleLine")->SetChecked(true);
    t.ActionListFix.FindName("fx_Smer")->SetChecked(true);
    platform::MessageBus().Post(p.Receiver(), GDM_FIXSMEREND);
    Drain();
    EXPECT_FALSE(t.ActionListFix.FindName("fx_SmerDle2B")->Checked());
    EXPECT_FALSE(t.ActionListFix.FindName("fx_SmerDleLine")->Checked());
    EXPECT_TRUE(t.ActionListFix.FindName("fx_Smer")->Checked());
}

// ---------------------------------------------------------------------------------------------
// Snap modes

size_t CheckedSnaps() {
    // Goes through the whole list, so that a mode left checked by mistake is counted too.
    size_t n = 0;
    for (size_t i = 0; i < CmdLst().ActionUchyt.Count(); ++i)
        n += CmdLst().ActionUchyt[i].Checked();
    return n;
}

TEST_F(ShellTest, SnapModesKeepExactlyOneChecked) {
    CreateShell();
    TMainPom& p = MainPom();
    TFCmdLst& t = CmdLst();
    // SetSnap returns the mode that was in force before, so the results form a chain: 2 from the
    // start, then 7, then 3.
    EXPECT_EQ(p.SetSnap(7), 2);
    EXPECT_TRUE(t.Snap(7)->Checked());
    EXPECT_EQ(CheckedSnaps(), 1u);
    EXPECT_EQ(p.SetSnap(3), 7);
    EXPECT_FALSE(t.Snap(7)->Checked());
    // The mode 12 is not taken over: it ends as mode 0, while the result is still the previous
    // mode.
    EXPECT_EQ(p.SetSnap(12), 3);
    EXPECT_TRUE(t.Snap(0)->Checked());
    EXPECT_EQ(Disp().HledGlob.HledPar, 0);
    EXPECT_EQ(CheckedSnaps(), 1u);
    // One message for each of the three calls. The last one carries the action really chosen, that
    // of mode 0, not the 12 asked for.
    ASSERT_EQ(Main->Count(GDM_SNAPCHANGED), 3u);
    EXPECT_EQ(std::any_cast<TCmdAction*>(Main->Last(GDM_SNAPCHANGED).LParam), t.Snap(0));
    EXPECT_EQ(p.GDB->PomC_ID, 0);

    // The temporary snap puts the mode in force, 0, into DynSnap and makes 5 the current one.
    EXPECT_EQ(p.SetSnap_tmp(t.Snap(5)), 0);
    EXPECT_EQ(p.DynSnap, 0);
    EXPECT_EQ(Disp().HledGlob.HledPar, 5);
    EXPECT_EQ(CheckedSnaps(), 1u);
    // A null action gives 0 and leaves mode 5 in force.
    EXPECT_EQ(p.SetSnap1(nullptr), 0);
    EXPECT_EQ(Disp().HledGlob.HledPar, 5);
}

TEST_F(ShellTest, SnapWithoutCommandTableChangesNothing) {
    // Creates the helper alone, without the command table. The result 0 is then not the previous
    // mode, which is 2 and stays so.
    CreateMainPom();
    EXPECT_EQ(MainPom().SetSnap(3), 0);
    EXPECT_EQ(Disp().HledGlob.HledPar, 2);
    EXPECT_EQ(MainPom().PocetGrOken(), 0);
}

TEST_F(ShellTest, InfoObjSetsVertexSnapWhenNoneAndNoCommand) {
    CreateShell();
    // A window that only remembers whether it is shown, which is enough to follow the action's
    // toggling.
    struct TInfo : TShellWindow {
        bool Shown = false;
        void Show() override { Shown = true; }
        void Hide() override { Shown = false; }
        bool Showing() const override { return Shown; }
    };
    ShellWindows().Register(TWinClass::TFInfObj, [] { return std::make_unique<TInfo>(); });
    // The action is off while there is no map window, so one is counted in first.
    MainPom().SetPocetGrOken(1);
    MainPom().SetSnap(0);
    Fn(TCmd::fnInfoObj).Execute();
    // Mode 0 gives way to 2, both in the display and in the command record, so that the two agree.
    EXPECT_EQ(Disp().HledGlob.HledPar, 2);
    EXPECT_EQ(MainPom().aC.HledPar, 2);
    EXPECT_TRUE(Fn(TCmd::fnInfoObj).Checked());
    EXPECT_TRUE(ShellWindows().Find(TWinClass::TFInfObj)->Showing());
    Fn(TCmd::fnInfoObj).Execute();
    EXPECT_FALSE(Fn(TCmd::fnInfoObj).Checked());
    EXPECT_FALSE(ShellWindows().Find(TWinClass::TFInfObj)->Showing());

    // The first run left mode 2, so 0 is set again. Any change after that would come from the
    // action, which must not touch the snap while Cmd is not 0.
    MainPom().SetSnap(0);
    MainPom().Cmd = 62;
    Fn(TCmd::fnInfoObj).Execute();
    EXPECT_EQ(Disp().HledGlob.HledPar, 0) << "a running command keeps its snap";
    EXPECT_TRUE(Fn(TCmd::fnInfoObj).Checked());
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

TEST_F(ShellTest, HelperIsTheWorkDrawingsShellPortWhileItLives) {
    EXPECT_FALSE(MainPomPortBound());
    CreateShell();
    ASSERT_TRUE(MainPomPortBound());
    TMainPomPort& port = MainPomPort();
    // The port is the helper itself seen through its base class, not a separate object passing
    // calls on.
    EXPECT_EQ(&port, static_cast<TMainPomPort*>(&MainPom()));
    EXPECT_EQ(port.Receiver(), MainPom().Receiver());
    port.PisStatus("přes port");
    EXPECT_EQ(MainPom().MujHint(), "přes port");
    std::vector<std::string> lines;
    MainPom().DoAddPrn = [&](bool crlf, const std::string& t) { lines.push_back((crlf ? "L:" : "P:") + t); };
    port.AddPrn(1, "řádek");
    EXPECT_THAT(lines, ElementsAre("L:řádek"));
    // Freeing the helper must also unbind the port, or it would go on referring to a destroyed
    // object.
    FreeShellObjects();
    EXPECT_FALSE(MainPomPortBound());
}

TEST_F(ShellTest, WindowRegistryIsTheWorkDrawingsWindowPort) {
    struct TWin : TShellWindow {
        bool Shown = false;
        void Show() override { Shown = true; }
        void Hide() override { Shown = false; }
        bool Showing() const override { return Shown; }
    };
    TShellWindows& reg = ShellWindows();
    // Registering only makes the factory known. No window exists until one is asked for with true,
    // as the first lookup shows.
    reg.Register(TWinClass::TFLyxFeat, [] { return std::make_unique<TWin>(); });
    TAppWindows& port = reg;
    EXPECT_EQ(port.AppWindow(TWinClass::TFLyxFeat, false), nullptr);
    TAppWindow* w = port.AppWindow(TWinClass::TFLyxFeat, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(port.AppWindow(TWinClass::TFLyxFeat, false), w) << "one window per class";
    // NewWindow builds another window, which belongs to the caller and does not replace the
    // registered one.
    std::unique_ptr<TAppWindow> own = port.NewWindow(TWinClass::TFLyxFeat);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own.get(), w);
    // No factory was registered for this class, so even asking for creation gives null; callers
    // have to allow for that.
    EXPECT_EQ(port.AppWindow(TWinClass::TFLyxFeaZb, true), nullptr);
    EXPECT_EQ(port.NewWindow(TWinClass::TFLyxFeaZb), nullptr);
    // The cast down is valid because the factory above builds a TWin, which is a TShellWindow.
    static_cast<TShellWindow*>(w)->Show();
    // TWin clears Shown only in Hide, so Close must have gone through it. The window still exists
    // afterwards and can be asked.
    w->Close();
    EXPECT_FALSE(w->Showing());
}

} // namespace
} // namespace tarvo::test
