// The global helper: creation and destruction, the status-line and protocol services, the nested
// input function, the close question, the properties with side effects and the helper's messages.
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"     // Disp()
#include "display/DGBroker_View.h" // CursorImage, GDM_VIEWCMD
#include "display/DgElem.h"
#include "display/GdsPm.h"
#include "foundation/DSysUtil_Files.h" // IniFileName, AppDir, AppNameUpper
#include "foundation/JxDevInf.h"       // InitScreenPPI
#include "formats/GdsResF_Lib.h"       // InitGdsFontLib, ZnanFontID
#include "platform/Bitmap.h"
#include "platform/Screen.h"
#include "pointlists/SezObj0.h" // TDSezMsg
#include "shell/DMainPom_Cursors.h"
#include "shell/DMainPom_Fence.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "workdrawing/DWorkGds_ToolPorts.h" // TKrovKladWindow
#include "shell/TarvoVersion.h"
#include "shell/UActLst.h"
#include "store/DWorkObj_Hooks.h" // ReposPorts
#include "transform/EtrfKro.h"    // the converter the helper may own
#include "workdrawing/DWorkGds.h" // the second work drawing the helper owns

namespace tarvo {

using platform::MessageBus;
using platform::TMessageBus;

// ---------------------------------------------------------------------------------------------
// Creation and destruction

TMainPom::TMainPom() : FDragBod(std::make_unique<TDSezMsg>()) {
    FReceiver = MessageBus().Register([this](platform::TMessage& m) { HandleMessage(m); });

    // 1. Technical-map defaults.
    defPresnost = int64_t{3};
    defPresVyska = int64_t{3};
    defLevel = int64_t{0};
    ReposPorts().beziZpracZaboru = false;

    // 2. Proxy and printer from beside the settings file.
    const std::string iniName = IniFileName();
    if (!iniName.empty()) {
        ReadProxySettings(iniName);
        ReadPrinterSetup(iniName);
    }
    PrinterSetup.Copies = 1;

    // 3. Program-wide start values.
    Disp().HledGlob.HledPar = 2;
    InitScreenPPI(platform::Screen().PixelsPerInch());

    // 4. Cursors.
    LoadShellCursors(ScreenCursors());

    // 5. The broker; the fixed direction starts at 0.
    GlobComplexElem = std::make_unique<TGdsComplexElem>(65535);
    GDB = std::make_unique<TGDBroker>();
    SetFix_Smer(0);

    // 6. The auxiliary source and the font library, while redrawing is blocked. The library's
    // message goes to the dialogs; the element store takes the number of "ZNAN" from it.
    GDB->IncRedrawBlocked();
    CreateAuxiliarySource();
    SetFontLibMessageProc([](const std::string& m) {
        if (ShellDialogsBound())
            ShellDialogs().ShowMessage(m);
    });
    InitGdsFontLib();
    ReposPorts().ZnanSymbolID = ZnanFontID;

    // 7. Bitmaps of the views; no map window yet.
    BmpSip = CursorImage("SIPKAV");
    BmpGps = MakeGpsBitmap();
    SetPocetGrOken(0);

    // 8. The clipboard coordinate format loads its stored settings when its window is made.
    ShellWindows().Get(TWinClass::TFXY_ClipFormat);
    ShellWindows().Close(TWinClass::TFXY_ClipFormat);

    // 9. Site options.
    const TSiteOptions site = ReadSiteOptions(SiteOptionsFileName());
    AboutInHtml = site.AboutInHtml;
    AboutMaxim = site.AboutMaxim;
    AboutDelay = site.AboutDelay;
    LongPopup = site.LongPopup;
    MessageHost = site.MessageHost;

    // 10. The fence window and the fence operations.
    ShellWindows().Get(TWinClass::TFFenceEX);
    BindFenceOps(*this);

    // 11. The program's file version.
    Version = TarvoFileVersion;

    // 12.
    GDB->DecRedrawBlocked();
    MessageBus().Post(FReceiver, WM_USER);
}

TMainPom::~TMainPom() {
    MessageBus().Unregister(FReceiver);
    xQyd = nullptr;
    FxQyd.reset();
    // The broker frees its own sources; views belong to the map windows.
    if (Disp().SpomGlob == PomEdit)
        Disp().SpomGlob = nullptr;
    PomEdit = nullptr;
    GDB.reset();
    GlobComplexElem.reset();
}

// The auxiliary source, made as the display core makes the program's one.
void TMainPom::CreateAuxiliarySource() {
    PomEdit = CreateSpomGlob(*GDB);
}

// ---------------------------------------------------------------------------------------------
// Status line and protocol

void TMainPom::PisStatus(const std::string& text) {
    FMujHint = text;
    TMessageBus& bus = MessageBus();
    if (bus.IsRegistered(bus.MainWindow()))
        bus.Send(bus.MainWindow(), GDM_STATUSTEXT, 0, static_cast<const std::string*>(&FMujHint));
}

void TMainPom::TmpStatus(const std::string& text) {
    TMessageBus& bus = MessageBus();
    if (bus.IsRegistered(bus.MainWindow()))
        bus.Send(bus.MainWindow(), GDM_STATUSTEXT, 0, &text);
}

namespace {
template <typename F, typename... A> void CallIfBound(const F& f, A&&... args) {
    if (f)
        f(std::forward<A>(args)...);
}
} // namespace

void TMainPom::AddPrn(int32_t crlf, const std::string& text) {
    CallIfBound(DoAddPrn, crlf != 0, text);
}
void TMainPom::AddToPrnLine(int32_t index, const std::string& text) {
    CallIfBound(DoPrnAddToLine, index, text);
}
void TMainPom::PrnStart(const std::string& title) {
    CallIfBound(DoPrnStart, title);
}
void TMainPom::PrnPost() {
    CallIfBound(DoPrnPost);
}
void TMainPom::PrnEnd() {
    CallIfBound(DoPrnEnd);
}
void TMainPom::PrnCancel() {
    CallIfBound(DoPrnCancel);
}
void TMainPom::PrnLastDel() {
    CallIfBound(DoPrnLastDel);
}
void TMainPom::PrnEditDisable() {
    CallIfBound(DoPrnEditDisable);
}
void TMainPom::PrnEditEnable() {
    CallIfBound(DoPrnEditEnable);
}
void TMainPom::PrnBeginUpdate() {
    CallIfBound(DoPrnBeginUpdate);
}
void TMainPom::PrnEndUpdate() {
    CallIfBound(DoPrnEndUpdate);
}

void TMainPom::Set_Cursor(platform::TCursor cursor) {
    if (!GDB)
        return;
    GDB->GDBCursor = cursor;
    GDB->ModifyCursor();
}

TModalResult TMainPom::mujDialog(QWidget* owner, const std::string& title, TMsgDlgButtons buttons,
                                 TMsgDlgType type, const std::string& message) {
    return ShellDialogs().MessageDlg(owner, title, message, type, buttons);
}

// ---------------------------------------------------------------------------------------------
// Nested input and the close question

void TMainPom::SetVnorena_Fn(TVnorenaFn fn) {
    EndAreaPick();
    TOldFnStatRec& o = FOldFnStat;
    if (fn) {
        o.aC = aC;
        o.Digitalizace = GDB->Digitalizace;
        o.oCur = GDB->GDBCursor;
        o.oHint = FMujHint;
        o.DynSnap = DynSnap;
        o.HledPar = Disp().HledGlob.HledPar;
        o.HledTypN = LibTypeCtx().HledTypAkt;
        o.HledDyna = LibTypeCtx().HledTypZakl;
        o.KrStat = GDB->KrStat;
        o.SnapEdi = GDB->SnapEdi();
        FVnorena_Fn = std::move(fn);
        ++FVnorenaCislo;
        return;
    }
    FVnorena_Fn = nullptr;
    aC = o.aC;
    GDB->Digitalizace = o.Digitalizace;
    DynSnap = o.DynSnap;
    Disp().HledGlob.HledPar = o.HledPar;
    LibTypeCtx().HledTypAkt = o.HledTypN;
    LibTypeCtx().HledTypZakl = o.HledDyna;
    GDB->KrStat = o.KrStat;
    GDB->SetSnapEdi(o.SnapEdi);
    Set_Cursor(o.oCur);
    PisStatus(o.oHint);
}

bool TMainPom::CallVnorena_Fn(TEventRec& e) {
    if (!FVnorena_Fn)
        return true;
    TVnorenaFn fn = FVnorena_Fn; // the function may remove itself
    return fn(e);
}

bool TMainPom::Can_Close() {
    if (CloseMain) {
        CloseMain = false;
        const bool yes = ShellDialogs().MessageDlg(nullptr, AppTitle(), ShutupKec,
                                                   TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
        // The partner may have ended the program while the question was shown: its end stands.
        Koncim = Koncim || yes;
        return Koncim;
    }
    // The last map window stays open while the program runs.
    return Koncim || FPocetGrOken >= 2;
}

// ---------------------------------------------------------------------------------------------
// Properties

void TMainPom::SetPocetGrOken(int32_t value) {
    if (value == FPocetGrOken)
        return;
    FPocetGrOken = value;
    TFCmdLst* table = CmdLstPtr();
    if (!table)
        return;
    for (TCmd c : {TCmd::fnTisk1, TCmd::fnUzavrit, TCmd::fnMereni1, TCmd::fnMerDelObj, TCmd::fnUserFind,
                   TCmd::fnInfoObj})
        if (TCmdAction* a = table->Fn(c))
            a->SetEnabled(value != 0);
}

void TMainPom::SetDigitalizace(bool value) {
    FDigitalizace = value;
    TCmdAction* dig = CmdLstPtr() ? CmdLstPtr()->Fn(TCmd::fnDigitalizace) : nullptr;
    if (dig) {
        dig->SetChecked(value);
        dig->SetImageIndex(131 + (value ? 1 : 0));
    }
    GDB->Digitalizace = value;
    constexpr uint8_t fixFlags = 1 | 2 | 16;
    if (!value && (GDB->FixEdLineStat_() & fixFlags)) {
        SetFixEdLineStat(GDB->FixEdLineStat_() & static_cast<uint8_t>(~fixFlags));
        SetFixAutoSmer(false);
    }
    MessageBus().Post(MessageBus().MainWindow(), GDM_CMD_SOUBORY, CmdNo(TCmd::fnDigitalizace), dig);
}

void TMainPom::SetMalujTecky(bool value) {
    if (auto* wizard = ShellWindows().Find<TPrintWizardWindow>(TWinClass::TFSetPrn))
        wizard->SetMalujTecky(value);
}

void TMainPom::SetJeQYDMain(bool value) {
    FJeQYDMain = value;
    FDigitalizace = !value;
}

void TMainPom::SetwQyd(TGdsPoly* drawing) {
    TMainPomPort::SetwQyd(drawing);
    FJeQYDMain = drawing != nullptr;
    // The sheet window inserts its sheet into the drawing under edit.
    if (auto* w = dynamic_cast<TKrovKladWindow*>(ShellWindows().Find(TWinClass::TFKrovKlad)))
        w->SetJeQYD(drawing != nullptr);
}

// ---------------------------------------------------------------------------------------------
// Messages

void TMainPom::SetFenceActions() {
    TFCmdLst* table = CmdLstPtr();
    if (!table)
        return;
    const bool active = GlobComplexElem && GlobComplexElem->ActiveFence();
    for (TCmd c : {TCmd::fnSelClearFence, TCmd::fnSelPisFence, TCmd::fnSelPisISKN, TCmd::fnSelSetFocus})
        if (TCmdAction* a = table->Fn(c))
            a->SetEnabled(active);
}

void TMainPom::HandleMessage(platform::TMessage& m) {
    switch (m.Msg) {
    case WM_USER:
        OwnedByMainWindow = MessageBus().IsRegistered(MessageBus().MainWindow());
        break;
    case GDM_CMD_SOUBORY:
        if (m.WParam == CmdNo(TCmd::fnDigitalizace))
            SetDigitalizace(!FDigitalizace);
        break;
    case GDM_FIXCMD: {
        const auto* a = std::any_cast<TCmdAction*>(&m.LParam);
        FixSmerCmd(static_cast<uint16_t>(m.WParam), a ? *a : nullptr);
        break;
    }
    case GDM_VIEWCMD:
        if (OnViewCmd)
            if (const auto* cmd = std::any_cast<int64_t>(&m.LParam))
                OnViewCmd(static_cast<uint16_t>(*cmd));
        break;
    case GDM_FIXKEY:
        FixKey(m.WParam);
        break;
    case GDM_PROJFEAT:
        if (wQyd() && ChangeQydFeaFromProj)
            if (const auto* name = std::any_cast<std::string>(&m.LParam))
                ChangeQydFeaFromProj(*wQyd(), *name);
        break;
    case GDM_FENCESET:
    case GDM_FENCECHANGED:
        SetFenceActions();
        break;
    case GDM_FIXSMEREND:
        if (TFCmdLst* table = CmdLstPtr())
            for (const char* name : {"fx_SmerDle2B", "fx_SmerDleLine"})
                if (TCmdAction* a = table->ActionListFix.FindName(name))
                    a->SetChecked(false);
        break;
    default:
        break;
    }
}

} // namespace tarvo
