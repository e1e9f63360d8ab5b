// The handlers of the command table: the families that post a command message, and the commands that
// act at once.
#include "shell/UActLst.h"

#include "display/DGBroker.h"
#include "display/DgContext.h" // Disp()
#include "display/DGBroker_View.h"   // GDM_VIEWCMD
#include "platform/Messages.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"

namespace tarvo {

using platform::MessageBus;

namespace {

// Every command message is posted with the Tag and the action.
void PostToMain(uint32_t msg, TCmdAction& a) {
    // The message carries a pointer to the action, not a copy, so the action must still exist when
    // the receiver uses it. The action lists own their actions.
    MessageBus().Post(MessageBus().MainWindow(), msg, a.Tag(), &a);
}

void PostToHelper(uint32_t msg, int64_t wParam, std::any lParam) {
    // Without a helper the command is dropped silently.
    if (TMainPom* pom = MainPomPtr())
        MessageBus().Post(pom->Receiver(), msg, wParam, std::move(lParam));
}

TCmdAction::THandler Poster(uint32_t msg) {
    return [msg](TCmdAction& a) { PostToMain(msg, a); };
}

// A result of 0 means that the family has no message; BindHandlers relies on this to skip Single
// and None.
uint32_t FamilyMessage(TCmdFamily f) {
    switch (f) {
    case TCmdFamily::Soubory:
        return GDM_CMD_SOUBORY;
    case TCmdFamily::SezDopocet:
        return GDM_CMD_SEZDOPOCET;
    case TCmdFamily::SezSluzby:
        return GDM_CMD_SEZSLUZBY;
    case TCmdFamily::SezDavka:
        return GDM_CMD_SEZDAVKA;
    case TCmdFamily::DgnDavka:
        return GDM_CMD_DGNDAVKA;
    case TCmdFamily::LyxEdit:
        return GDM_CMD_LYXEDIT;
    case TCmdFamily::LyxDavka:
        return GDM_CMD_LYXDAVKA;
    case TCmdFamily::WLind:
        return GDM_WLIND;
    default:
        return 0;
    }
}

// A fence operation of the helper, when the fence module has bound it.
TCmdAction::THandler FenceOp(std::function<void()> TFenceOps::*op) {
    // The member pointer is resolved at the click, so an operation bound after the table was built
    // still works. Calling an unbound, empty std::function would throw, hence the test.
    return [op](TCmdAction&) {
        if (TMainPom* pom = MainPomPtr())
            if (const auto& f = pom->Fence.*op)
                f();
    };
}

void fnInfoObjExecute(TCmdAction& a) {
    TShellWindows& windows = ShellWindows();
    if (a.Checked()) {
        if (TShellWindow* w = windows.Find(TWinClass::TFInfObj))
            w->Hide();
        a.SetChecked(false);
        return;
    }
    TMainPom* pom = MainPomPtr();
    // HledPar becomes 2 in both places just when it was 0 and no Cmd is set; a value already
    // chosen is kept.
    if (Disp().HledGlob.HledPar == 0 && pom && pom->Cmd == 0) {
        Disp().HledGlob.HledPar = 2;
        pom->aC.HledPar = 2;
    }
    if (TShellWindow* w = windows.Get(TWinClass::TFInfObj))
        w->Show();
    a.SetChecked(true);
}

void ShowWindow(TWinClass c) {
    if (TShellWindow* w = ShellWindows().Get(c))
        w->Show();
}

void fnKrovPrehledExecute(TCmdAction& a, TFCmdLst& table) {
    // The check is toggled first, so the code below reads the new state: unchecked means hide.
    a.SetChecked(!a.Checked());
    TShellWindows& windows = ShellWindows();
    if (!a.Checked()) {
        if (TShellWindow* w = windows.Find(TWinClass::TFKrovKlad))
            w->Hide();
        return;
    }
    TShellWindow* w = windows.Get(TWinClass::TFKrovKlad);
    if (!w)
        return;
    // Clears the check when the window is hidden by other means than this command. Resetting
    // OnHide must stay last, since it destroys the running lambda with its captures.
    w->OnHide = [&a, w] {
        a.SetChecked(false);
        w->OnHide = nullptr;
    };
    w->Show();
    // Fallback centre, replaced by the middle of the clip rectangle when a view exists.
    TDPoint centre{1160000.0, 575000.0};
    TMainPom* pom = MainPomPtr();
    if (pom && pom->GDB && pom->GDB->GDVA())
        centre = DRectCenter(pom->GDB->GDVA()->DClipRect());
    if (auto* sheets = dynamic_cast<TMapSheetWindow*>(w))
        sheets->ListMapy(centre, table.KladMer);
}

void CloseWmsInfo() {
    ShellWindows().Close(TWinClass::TFWmsInfo);
}

} // namespace

// Families come first, then the Single commands by name. Command 62 is LyxEdit and so gets a
// poster of GDM_CMD_LYXEDIT in the loop.
void TFCmdLst::BindHandlers() {
    for (size_t i = 0; i < ActionList1.Count(); ++i) {
        TCmdAction& a = ActionList1[i];
        if (const uint32_t msg = FamilyMessage(CmdFamilyOf(a.Tag())))
            a.OnExecute = Poster(msg);
    }
    // A main list built from given pairs may lack a command; its binding is then skipped.
    auto bind = [this](TCmd c, TCmdAction::THandler h) {
        if (TCmdAction* a = Fn(c))
            a->OnExecute = std::move(h);
    };
    bind(TCmd::fnInfoObj, fnInfoObjExecute);
    bind(TCmd::fnSelClearFence, FenceOp(&TFenceOps::ClearFence));
    bind(TCmd::fnSetprinter, [](TCmdAction&) {
        if (TMainPom* pom = MainPomPtr())
            pom->PrinterSetupDialog();
    });
    bind(TCmd::fnTiskSoubor, [](TCmdAction&) { ShowWindow(TWinClass::TFTiskSoubor); });
    bind(TCmd::fnDatEditor, [this](TCmdAction&) {
        Edit1 = ShellWindows().Get(TWinClass::TFEditLyx);
        if (Edit1)
            Edit1->Show();
    });
    bind(TCmd::fnKrovPrehled, [this](TCmdAction& a) { fnKrovPrehledExecute(a, *this); });
    bind(TCmd::fnKrovRedukce, [](TCmdAction&) { ShowWindow(TWinClass::TFRedukce); });
    bind(TCmd::fnSelRect, FenceOp(&TFenceOps::ZadejRectFence));
    bind(TCmd::fnSelFence, FenceOp(&TFenceOps::ZadejPolyFence));
    bind(TCmd::fnSelFenEx, FenceOp(&TFenceOps::ZadejPolyFenceG));
    bind(TCmd::fnSelSetFocus, FenceOp(&TFenceOps::NajednaOhradu));
    bind(TCmd::fnSelCtiFence, FenceOp(&TFenceOps::NactiOhradu));
    // Written out because UlozOhradu takes an argument, while FenceOp accepts operations without
    // one.
    bind(TCmd::fnSelPisFence, [](TCmdAction&) {
        if (TMainPom* pom = MainPomPtr())
            if (pom->Fence.UlozOhradu)
                pom->Fence.UlozOhradu("");
    });
    bind(TCmd::fnSelPisISKN, FenceOp(&TFenceOps::UlozOhraduISKN));
    bind(TCmd::fnGreEdTxt, Poster(GDM_GREEDTXT));
    // Uses the message of the Soubory family, but sends it to the helper and not to the main
    // window.
    bind(TCmd::fnDigitalizace, [](TCmdAction& a) { PostToHelper(GDM_CMD_SOUBORY, a.Tag(), &a); });
    bind(TCmd::fnLyxSpecParCis, [](TCmdAction&) {});
    for (TCmd f : {TCmd::fn_F9, TCmd::fn_F10, TCmd::fn_F12})
        bind(f, [](TCmdAction& a) {
            // Toggled before posting, so the receiver finds the new state in the action.
            a.SetChecked(!a.Checked());
            PostToMain(GDM_FKEY, a);
        });
    bind(TCmd::fnWmsInfo, [this](TCmdAction& a) {
        a.SetChecked(!a.Checked());
        WmsFeatureInfo = a.Checked();
        if (!WmsFeatureInfo)
            CloseWmsInfo();
    });
    if (TCmdAction* a = Fn(TCmd::fnWmsInfo))
        a->OnUpdate = [this](TCmdAction& wms) {
            // A disabled action ignores clicks, so the user could not switch it off; the idle
            // update does it and closes the window.
            if (wms.Checked() && !wms.Enabled()) {
                wms.SetChecked(false);
                WmsFeatureInfo = false;
                CloseWmsInfo();
            }
        };
    bind(TCmd::fnLyxShowQyd2, Poster(GDM_SHOWQYD2));
    bind(TCmd::fnWSGP, Poster(GDM_WSGP));

    for (size_t i = 0; i < ActionUchyt.Count(); ++i)
        ActionUchyt[i].OnExecute = [this](TCmdAction& a) {
            // Recorded at once, before the posted message is handled.
            UserDefSnap = static_cast<uint16_t>(a.Tag());
            PostToMain(GDM_CMD_SNAP, a);
        };
    // The Tag travels inside a std::any as int64_t, and the receiver must extract exactly that
    // type.
    for (size_t i = 0; i < ActionListOkna.Count(); ++i)
        ActionListOkna[i].OnExecute = [](TCmdAction& a) { PostToHelper(GDM_VIEWCMD, 0, int64_t{a.Tag()}); };
    for (size_t i = 0; i < ActionListFix.Count(); ++i) {
        TCmdAction& fix = ActionListFix[i];
        fix.OnExecute = [this](TCmdAction& a) {
            // Looked up at each click, so fix commands go out just while fnDigitalizace is
            // checked.
            const TCmdAction* dig = Fn(TCmd::fnDigitalizace);
            if (dig && dig->Checked())
                PostToHelper(GDM_FIXCMD, a.Tag(), &a);
        };
        // The direction and length locks show their second picture while checked.
        if (fix.Tag() >= 138)
            fix.OnUpdate = [](TCmdAction& a) { a.SetImageIndex(a.Tag() + (a.Checked() ? 1 : 0)); };
    }
    for (size_t i = 0; i < ActionLpis.Count(); ++i)
        ActionLpis[i].OnExecute = Poster(GDM_LPIS);
}

} // namespace tarvo
