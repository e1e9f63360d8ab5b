/*
 * Pins down the command table and the way its actions reach the main window. CheckNumbering is
 * tried on made-up lists, while the other tests use the fixture, which builds the table and, where
 * routing matters, the helper and a recording main window. An executed action passes a filter on
 * the broker's Status, then either calls its target directly or posts a message that arrives when
 * the queue is processed, by Drain or by StartFn. Enabling has two layers, the enabled set and a
 * mask of lock bits for each command, and the tests check how they combine.
 */
#include "ShellFixture.h"

#include "display/DGBroker_View.h" // GDM_VIEWCMD
#include "foundation/DClasses.h"   // TEBits
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"

#include <gmock/gmock.h>

namespace tarvo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TMainList = std::vector<std::pair<std::string, int32_t>>;

// A list without a fault: the entry at position i carries tag i + 1. Tests damage it by position,
// so the difference of one matters.
TMainList GoodList() {
    TMainList l;
    for (int32_t n = 1; n <= CmdCount; ++n)
        l.push_back({"fn" + std::to_string(n), n});
    return l;
}

TCmdActionList ListOf(const TMainList& l) {
    TCmdActionList list("ActionList1");
    for (const auto& [name, tag] : l)
        list.Add(tag, name);
    return list;
}

TEST(CmdLstNumbering, FaultyTables) {
    struct Case {
        const char* What;
        std::function<void(TMainList&)> Change;
        std::vector<std::string> Lines;
    };
    // Tag faults name the zero-based position in the list, padded to four places, not the command:
    // a tag 0 inserted at begin + 5 is reported as 5. Of two equal tags the later entry is
    // reported, so the second 40 shows at position 100. Erasing begin + 149 removes tag 150, which
    // gives the gap line.
    const Case cases[] = {
        {"Tag 0", [](TMainList& l) { l.insert(l.begin() + 5, {"fnX", 0}); }, {"   5:fnX Tag=0"}},
        {"too high", [](TMainList& l) { l.insert(l.begin() + 7, {"fnY", 292}); },
         {"   7:fnY Tag=292 Nepovolený Tag"}},
        {"negative", [](TMainList& l) { l.push_back({"fnZ", -1}); }, {" 291:fnZ Tag=-1 Nepovolený Tag"}},
        {"duplicate", [](TMainList& l) { l.insert(l.begin() + 100, {"fnDup", 40}); },
         {" 100:fnDup Tag=40 duplicitní Tag"}},
        {"gap", [](TMainList& l) { l.erase(l.begin() + 149); }, {"Nesouvislá řada TAG=150"}},
        {"291 missing", [](TMainList& l) { l.pop_back(); }, {}},
        {"reordered", [](TMainList& l) { std::swap(l[0], l[290]); }, {}},
        {"two faults", [](TMainList& l) { l[0].second = 0; }, {"   0:fn1 Tag=0", "Nesouvislá řada TAG=1"}},
    };
    // A missing last number leaves no gap between the others, so it gives no line, and order alone
    // is no fault. With the first tag set to 0 both checks speak, the tag line before the gap
    // line.
    for (const Case& c : cases) {
        TMainList l = GoodList();
        c.Change(l);
        EXPECT_EQ(CheckNumbering(ListOf(l)), c.Lines) << c.What;
    }
}

TEST_F(ShellTest, FaultyNumberingShowsOneMessageAndEndsTheStart) {
    TMainList l = GoodList();
    l.insert(l.begin() + 5, {"fnX", 0});
    // The entry inserted above has moved everything behind it by one, so begin + 150 now holds tag
    // 150, not 151.
    l.erase(l.begin() + 150);
    EXPECT_THROW(TFCmdLst table(l), ECmdLstNumbering);
    EXPECT_THAT(Dialogs.Shown, ElementsAre("   5:fnX Tag=0\nNesouvislá řada TAG=150"));
}

TEST_F(ShellTest, ShippedTableHasItsNumberingAndInitialStates) {
    CreateCmdLst();
    EXPECT_THAT(Dialogs.Shown, IsEmpty());
    TFCmdLst& t = CmdLst();
    ASSERT_EQ(t.ActionList1.Count(), 291u);
    EXPECT_THAT(CheckNumbering(t.ActionList1), IsEmpty());
    EXPECT_EQ(t.Fn(TCmd::fnSezMerPoDoVFK)->Tag(), 147);
    EXPECT_EQ(t.Fn(257)->Name(), "fnLyxAnal");
    EXPECT_EQ(t.Fn(0), nullptr);
    EXPECT_EQ(t.Fn(292), nullptr);

    EXPECT_FALSE(Fn(TCmd::fnInfoObj).Enabled());
    EXPECT_FALSE(Fn(TCmd::fnWmsVyrez).Enabled());
    EXPECT_TRUE(Fn(TCmd::fnSelect1).Enabled());
    EXPECT_FALSE(Fn(TCmd::fn_F9).Visible());
    EXPECT_FALSE(Fn(TCmd::fnLyxVylBodPr).Visible());
    EXPECT_TRUE(Fn(TCmd::fnOtevrit).Visible());
    EXPECT_EQ(Fn(TCmd::fnOtevrit).Caption, "&Otevřít");
    EXPECT_EQ(Fn(TCmd::fnDigitalizace).ShortCuts, std::vector<std::string>{"F8"});
    EXPECT_EQ(Fn(TCmd::fnLindNova).Category, "Linde");
    EXPECT_EQ(Fn(TCmd::fnImportDxf).Category, "Import");

    EXPECT_EQ(t.ActionUchyt.Count(), 10u);
    for (size_t i = 0; i < t.ActionUchyt.Count(); ++i) {
        const TCmdAction& s = t.ActionUchyt[i];
        EXPECT_EQ(s.Checked(), s.Tag() == 0) << s.Name();
        EXPECT_EQ(s.Visible(), s.Tag() != 6 && s.Tag() != 7) << s.Name();
    }
    EXPECT_EQ(t.Snap(1)->Caption, "Nejbližší ");
    EXPECT_EQ(t.ActionListOkna.FindTag(4)->ShortCuts, (std::vector<std::string>{"Ctrl+-", "-"}));
    for (size_t i = 0; i < t.ActionListFix.Count(); ++i) {
        const TCmdAction& f = t.ActionListFix[i];
        EXPECT_EQ(f.AutoCheck, f.Tag() != 12) << f.Name();
        EXPECT_EQ(f.ImageIndex(), f.Tag() >= 138 ? f.Tag() : -1) << f.Name();
    }
    EXPECT_EQ(t.ActionLpis.Count(), 21u);
    EXPECT_EQ(t.ActionLpis.FindName("fnLpSc3")->Tag(), 5000);
    EXPECT_EQ(t.ActionLpis.FindName("fnPC_9")->Tag(), -1);
}

// A lock wins over the enabled set. SetFnLock names the commands that stay free and puts the bit
// on all others, so fnOtevrit is off after the set is applied. Clearing bit 8 and applying the
// locks again brings it back without a new set.
TEST_F(ShellTest, LockedCommandStaysDisabledUntilUnlocked) {
    CreateCmdLst();
    TFCmdLst& t = CmdLst();
    int refreshes = 0;
    t.OnActiveFormChange = [&] { ++refreshes; };
    std::unique_ptr<TEBits> set = t.GetEnabledFn();
    EXPECT_EQ(set->Size(), 292);
    ASSERT_TRUE(set->GetBit(4)); // command 5
    t.SetFnLock({1}, 8);         // every command but 1 carries bit 8
    t.SetEnabledFn(set.get());
    EXPECT_FALSE(Fn(TCmd::fnOtevrit).Enabled());
    EXPECT_TRUE(Fn(TCmd::fnSelect1).Enabled());
    EXPECT_FALSE(t.AllFnDisabled);
    EXPECT_EQ(refreshes, 1);

    t.FnLockEnabled(8);
    t.SetEnabledFnLock();
    EXPECT_TRUE(Fn(TCmd::fnOtevrit).Enabled());
    EXPECT_FALSE(t.AllFnDisabled);
    EXPECT_EQ(refreshes, 2) << "the menus refresh after an unlock too";
    t.SetEnabledFn(nullptr);
    EXPECT_EQ(refreshes, 2) << "no set: nothing";
}

TEST_F(ShellTest, TemporaryTransformationLocksEveryOtherCommand) {
    CreateCmdLst();
    TFCmdLst& t = CmdLst();
    const std::vector<uint16_t> keep = {118, 36, 76, 3, 283, 24, 138};
    t.SetFnLock({118, 36, 76, 3, 283, 24, 138, 999}, 2);
    t.SetEnabledFnLock();
    for (uint16_t n = 1; n <= 291; ++n) {
        const bool kept = std::find(keep.begin(), keep.end(), n) != keep.end();
        EXPECT_EQ(t.FnLock(n), kept ? 0 : 2) << n;
        EXPECT_EQ(t.Fn(n)->Enabled(), kept) << n;
    }
    t.FnLockEnabled(2);
    // With the masks back at 0 every command comes out enabled, even those the shipped table
    // starts disabled, such as fnInfoObj. A caller that needs the earlier states must save them
    // with GetEnabledFn and put them back with SetEnabledFn.
    t.SetEnabledFnLock();
    for (uint16_t n = 1; n <= 291; ++n)
        EXPECT_TRUE(t.Fn(n)->Enabled()) << n;
}

TEST_F(ShellTest, EnabledSetsRoundTripAndCommandsBeyondTheSet) {
    CreateCmdLst();
    TFCmdLst& t = CmdLst();
    std::unique_ptr<TEBits> saved = t.GetEnabledFn();
    // Enables exactly the listed commands and disables the rest, with 999 ignored, so the state
    // differs from the saved one before that is put back.
    t.SetFnEnabled({1, 62, 999});
    for (uint16_t n = 1; n <= 291; ++n)
        EXPECT_EQ(t.Fn(n)->Enabled(), n == 1 || n == 62) << n;
    t.SetEnabledFn(saved.get());
    std::unique_ptr<TEBits> again = t.GetEnabledFn();
    EXPECT_EQ(again->ToString(), saved->ToString());

    // The ten bits are clear, so command 5 goes off, while a command that has no bit in the set
    // comes out enabled.
    TEBits small;
    small.SetSize(10); // commands 11 and up lie beyond it
    t.SetEnabledFn(&small);
    EXPECT_FALSE(t.Fn(5)->Enabled());
    EXPECT_TRUE(t.Fn(11)->Enabled());
    EXPECT_TRUE(t.Fn(291)->Enabled());
}

TEST_F(ShellTest, DisabledAllFnKeepsTheFunctionKeys) {
    CreateCmdLst();
    TFCmdLst& t = CmdLst();
    t.DisabledAllFn();
    EXPECT_TRUE(t.AllFnDisabled);
    for (uint16_t n = 1; n <= 291; ++n) {
        const bool kept = n == 248 || n == 252 || n == 259 || n == 265;
        EXPECT_EQ(t.Fn(n)->Enabled(), kept) << n;
    }
    // Sets the lock bit that FnLockEnabled would clear; SetEnabledFnLock then applies the masks to
    // the actions and the four kept keys go off too.
    t.FnLockDisabled(1);
    t.SetEnabledFnLock();
    EXPECT_TRUE(t.AllFnDisabled) << "nothing ended up enabled";
}

// ---------------------------------------------------------------------------------------------
// Filters and routing

TEST_F(ShellTest, PressDuringAnInputEndsItAndASecondPressOnlyEndsIt) {
    CreateShell();
    TGDBroker& b = *MainPom().GDB;
    // Status 3 stands for a running input. GDM_FINISH is recorded during Execute, before the queue
    // is drained, while the command itself arrives as a posted message, so the old input has ended
    // before the new command reaches the main window.
    b.Status = 3;
    Fn(TCmd::fnLyxPline).Execute();
    EXPECT_EQ(b.Status, 0);
    ASSERT_EQ(Main->Events.size(), 1u);
    EXPECT_EQ(Main->Events[0].ev, GDM_FINISH);
    Drain();
    EXPECT_THAT(Main->WParams(GDM_CMD_LYXEDIT), ElementsAre(62));
    EXPECT_EQ(CmdLst().LastAction, &Fn(TCmd::fnLyxPline));

    b.Status = 3; // the command's own input runs
    Fn(TCmd::fnLyxPline).Execute();
    Drain();
    EXPECT_EQ(b.Status, 0);
    EXPECT_EQ(Main->Events.size(), 2u);
    EXPECT_THAT(Main->WParams(GDM_CMD_LYXEDIT), ElementsAre(62)) << "the second press only ends the input";
    // The press that only ends the input also clears LastAction. That is why the third press, with
    // Status 3 again, no longer counts as a repeat and posts 62 a second time.
    EXPECT_EQ(CmdLst().LastAction, nullptr);

    b.Status = 3;
    Fn(TCmd::fnLyxPline).Execute();
    Drain();
    EXPECT_THAT(Main->WParams(GDM_CMD_LYXEDIT), ElementsAre(62, 62)) << "a third press starts it again";
}

TEST_F(ShellTest, ViewAndLpisCommandsDuringAnInputOnlyEndIt) {
    CreateShell();
    std::vector<uint16_t> viewCmds;
    MainPom().OnViewCmd = [&](uint16_t c) { viewCmds.push_back(c); };
    TGDBroker& b = *MainPom().GDB;
    Fn(TCmd::fnSelect1).Execute();
    // Unlike the numbered command in the test above, a view action does not run after ending
    // another command's input. The first press is used up by setting Status to 0, so the second
    // action finds the broker idle and posts.
    b.Status = 4;
    CmdLst().ActionListOkna.FindTag(2)->Execute();
    CmdLst().ActionLpis.FindName("fnLpSc1")->Execute(); // the broker is idle again: this one runs
    Drain();
    EXPECT_EQ(b.Status, 0);
    EXPECT_THAT(viewCmds, IsEmpty());
    EXPECT_THAT(Main->WParams(GDM_LPIS), ElementsAre(1000));
    EXPECT_EQ(CmdLst().LastAction, nullptr);
    CmdLst().ActionListOkna.FindTag(2)->Execute();
    Drain();
    EXPECT_THAT(viewCmds, ElementsAre(2));
}

TEST_F(ShellTest, StatusEightLetsEveryPressThrough) {
    CreateShell();
    TGDBroker& b = *MainPom().GDB;
    // With Status 8 the filter stands aside: no GDM_FINISH is sent, Status is kept, and even a
    // repeated press posts again, where with Status 3 it would only end the input.
    b.Status = 8;
    Fn(TCmd::fnLyxPline).Execute();
    Fn(TCmd::fnLyxPline).Execute();
    Drain();
    EXPECT_EQ(b.Status, 8);
    EXPECT_THAT(Main->Events, IsEmpty());
    EXPECT_THAT(Main->WParams(GDM_CMD_LYXEDIT), ElementsAre(62, 62));
}

TEST_F(ShellTest, EveryPostingCommandReachesTheMainWindowWithItsFamilyMessage) {
    CreateShell();
    const std::map<TCmdFamily, uint32_t> messages = {
        {TCmdFamily::Soubory, GDM_CMD_SOUBORY},       {TCmdFamily::SezDopocet, GDM_CMD_SEZDOPOCET},
        {TCmdFamily::SezSluzby, GDM_CMD_SEZSLUZBY},   {TCmdFamily::SezDavka, GDM_CMD_SEZDAVKA},
        {TCmdFamily::DgnDavka, GDM_CMD_DGNDAVKA},     {TCmdFamily::LyxEdit, GDM_CMD_LYXEDIT},
        {TCmdFamily::LyxDavka, GDM_CMD_LYXDAVKA},     {TCmdFamily::WLind, GDM_WLIND},
    };
    TFCmdLst& t = CmdLst();
    size_t posted = 0;
    for (uint16_t n = 1; n <= 291; ++n) {
        const auto it = messages.find(CmdFamilyOf(n));
        if (it == messages.end())
            continue;
        TCmdAction& a = *t.Fn(n);
        // Some commands start disabled, and a disabled action would post nothing.
        a.SetEnabled(true);
        Main->Messages.clear();
        a.Execute();
        Drain();
        ASSERT_EQ(Main->Messages.size(), 1u) << n;
        EXPECT_EQ(Main->Messages[0].Msg, it->second) << n;
        EXPECT_EQ(Main->Messages[0].WParam, n);
        EXPECT_EQ(std::any_cast<TCmdAction*>(Main->Messages[0].LParam), &a) << n;
        ++posted;
    }
    // Guards against commands silently dropping out of the loop: 265 of the 291 post here, and
    // adding a command to one of these families, or moving one out, changes the number.
    EXPECT_EQ(posted, 265u);
}

TEST_F(ShellTest, SingleHandlersRouteToTheirTargets) {
    CreateShell();
    struct Case {
        TCmd Cmd;
        uint32_t Msg;
    };
    const Case cases[] = {
        {TCmd::fnGreEdTxt, GDM_GREEDTXT}, {TCmd::fnLyxShowQyd2, GDM_SHOWQYD2}, {TCmd::fnWSGP, GDM_WSGP},
        {TCmd::fn_F9, GDM_FKEY},          {TCmd::fn_F10, GDM_FKEY},           {TCmd::fn_F12, GDM_FKEY},
    };
    for (const Case& c : cases) {
        TCmdAction& a = Fn(c.Cmd);
        Main->Messages.clear();
        a.Execute();
        Drain();
        ASSERT_EQ(Main->Messages.size(), 1u) << a.Name();
        EXPECT_EQ(Main->Messages[0].Msg, c.Msg) << a.Name();
        EXPECT_EQ(Main->Messages[0].WParam, a.Tag());
    }
    // F9 is hidden in the shipped table, yet Execute runs it: visibility does not stop an action.
    EXPECT_TRUE(Fn(TCmd::fn_F9).Checked()) << "the function keys toggle their check first";
    Fn(TCmd::fn_F9).Execute();
    EXPECT_FALSE(Fn(TCmd::fn_F9).Checked());
    // Delivers the message of the second F9 press, so that the clear below removes it and it is
    // not counted against the three commands that must post nothing.
    Drain();

    Main->Messages.clear();
    Fn(TCmd::fnLyxSpecParCis).Execute();
    Fn(TCmd::fnAscToWSez).Execute();
    Fn(TCmd::fnWindowArrange1).Execute();
    Drain();
    EXPECT_THAT(Main->Messages, IsEmpty());
}

TEST_F(ShellTest, SnapAndFixActionsRoute) {
    CreateShell();
    TFCmdLst& t = CmdLst();
    t.Snap(3)->Execute();
    Drain();
    EXPECT_EQ(t.UserDefSnap, 3);
    EXPECT_THAT(Main->WParams(GDM_CMD_SNAP), ElementsAre(3));

    TCmdAction& smer = *t.ActionListFix.FindName("fx_Smer");
    smer.Execute();
    Drain();
    EXPECT_EQ(MainPom().FixEdLineStat(), 0) << "only while digitizing is checked";
    EXPECT_TRUE(smer.Checked()) << "the check is automatic";
    t.UpdateActions();
    EXPECT_EQ(smer.ImageIndex(), 141);

    Fn(TCmd::fnDigitalizace).SetChecked(true);
    // The check is already on from the first press, so a plain toggle would now turn it off. It is
    // expected on, since with digitizing checked the direction lock decides it.
    smer.Execute();
    t.ActionListFix.FindName("fx_SmerKolmo")->Execute();
    Drain();
    EXPECT_EQ(MainPom().FixEdLineStat(), 1) << "the direction lock";
    EXPECT_EQ(MainPom().FixSmerStav.Mode, 2) << "perpendicular to an element";
    EXPECT_TRUE(smer.Checked()) << "the check follows the lock";
    EXPECT_FALSE(t.ActionListFix.FindName("fx_SmerKolmo")->Checked());
}

TEST_F(ShellTest, StartFnRunsTheCommandOfThatNumber) {
    CreateShell();
    CmdLst().StartFn(147);
    EXPECT_THAT(Main->WParams(GDM_CMD_LYXEDIT), ElementsAre(147)) << "the queue is processed once";
    CmdLst().StartFn(257);
    CmdLst().StartFn(0); // no such action
    EXPECT_THAT(Main->WParams(GDM_CMD_LYXEDIT), ElementsAre(147, 257));
    CmdLst().StartFn(10); // disabled: nothing
    EXPECT_EQ(Main->Count(GDM_CMD_SOUBORY), 0u);
}

TEST_F(ShellTest, LpisRadioGroupKeepsOneChecked) {
    CreateShell();
    TCmdActionList& l = CmdLst().ActionLpis;
    l.FindName("fnCZPa")->Execute();
    l.FindName("fnCZKa")->Execute();
    l.FindName("fnCZKa")->Execute();
    EXPECT_FALSE(l.FindName("fnCZPa")->Checked());
    EXPECT_TRUE(l.FindName("fnCZKa")->Checked()) << "a checked radio action stays checked";
    Drain();
    // The third press changes no check but still posts, hence three messages.
    EXPECT_EQ(Main->Count(GDM_LPIS), 3u);
}

// Takes the place of a shell window and writes its calls to a log owned by the test, which must
// outlive those calls. ListMapy logs centre and scale as x,y/scale with the fractions cut off.
struct TFakeWindow : TMapSheetWindow {
    std::vector<std::string>& Log;
    bool Shown = false;
    explicit TFakeWindow(std::vector<std::string>& log) : Log(log) {}
    void Show() override {
        Shown = true;
        Log.push_back("show");
    }
    void Hide() override {
        Shown = false;
        Log.push_back("hide");
        if (OnHide)
            OnHide();
    }
    bool Showing() const override { return Shown; }
    void ListMapy(const TDPoint& c, uint16_t scale) override {
        Log.push_back(std::to_string(int(c.X)) + "," + std::to_string(int(c.Y)) + "/" + std::to_string(scale));
    }
};

TEST_F(ShellTest, DirectHandlersOpenTheirWindows) {
    CreateShell();
    std::vector<std::string> log;
    for (TWinClass name : {TWinClass::TFKrovKlad, TWinClass::TFEditLyx, TWinClass::TFWmsInfo})
        ShellWindows().Register(name, [&log] { return std::make_unique<TFakeWindow>(log); });
    ShellWindows().Register(TWinClass::TFRedukce, nullptr); // an empty entry does nothing
    TFCmdLst& t = CmdLst();

    t.KladMer = 2880;
    Fn(TCmd::fnKrovPrehled).Execute();
    EXPECT_THAT(log, ElementsAre("show", "1160000,575000/2880"));
    EXPECT_TRUE(Fn(TCmd::fnKrovPrehled).Checked());
    // Hide runs OnHide, which unchecks the command and then removes itself, so a later opening has
    // to bind it again.
    ShellWindows().Find(TWinClass::TFKrovKlad)->Hide(); // the user closes it
    EXPECT_FALSE(Fn(TCmd::fnKrovPrehled).Checked());
    EXPECT_FALSE(ShellWindows().Find(TWinClass::TFKrovKlad)->OnHide) << "the hide binding unbinds itself";

    log.clear();
    Fn(TCmd::fnDatEditor).Execute();
    EXPECT_EQ(t.Edit1, ShellWindows().Find(TWinClass::TFEditLyx));
    EXPECT_THAT(log, ElementsAre("show"));
    Fn(TCmd::fnKrovRedukce).Execute();

    // WMS feature info: the switch follows the check; disabled while checked switches it off.
    TCmdAction& wms = Fn(TCmd::fnWmsInfo);
    wms.SetEnabled(true);
    wms.Execute();
    EXPECT_TRUE(t.WmsFeatureInfo);
    // Get makes sure the window exists, so the null from Find below shows that switching off
    // removed it from the registry.
    ShellWindows().Get(TWinClass::TFWmsInfo);
    wms.SetEnabled(false);
    t.UpdateActions();
    EXPECT_FALSE(wms.Checked());
    EXPECT_FALSE(t.WmsFeatureInfo);
    EXPECT_EQ(ShellWindows().Find(TWinClass::TFWmsInfo), nullptr);
}

TEST_F(ShellTest, FenceCommandsCallTheFenceOperations) {
    CreateShell();
    std::vector<std::string> calls;
    TFenceOps& f = MainPom().Fence;
    f.ClearFence = [&] { calls.push_back("clear"); };
    f.ZadejRectFence = [&] { calls.push_back("rect"); };
    f.UlozOhradu = [&](const std::string& folder) { calls.push_back("save:" + folder); };
    for (TCmd c : {TCmd::fnSelClearFence, TCmd::fnSelPisFence})
        Fn(c).SetEnabled(true);
    // The fence operations are called within Execute, not posted, so the log is complete without a
    // Drain.
    Fn(TCmd::fnSelClearFence).Execute();
    Fn(TCmd::fnSelRect).Execute();
    Fn(TCmd::fnSelPisFence).Execute();
    Fn(TCmd::fnSelFence).Execute(); // not bound: nothing
    EXPECT_THAT(calls, ElementsAre("clear", "rect", "save:"));
}

} // namespace
} // namespace tarvo::test
