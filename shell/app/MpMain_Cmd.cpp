// The main window's commands: one runs at a time (TMainPom::Cmd), started and ended here, with the
// command messages of the command table that carry them.
#include "shell/app/MpMain_Cmd.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/GdsPm.h" // TGDSpom::PomKurzor
#include "dgn/model/DgnObjN.h"
#include "dgn/source/DgnGds.h"
#include "dgn/source/SelDgnEl.h" // GDM_SELDEFCMD
#include "dgn/tools/qt/DbBoCre.h" // ShowDbBodCre
#include "foundation/DLibType.h" // LibTypeCtx
#include "foundation/DLibType_Records.h" // NastavGlobFlags, NastavFlag1001
#include "pointlists/SezObj0.h" // TXyzObj0
#include "pointlists/qt/SezLst.h" // TFsezLst::Provadi
#include "store/DWorkObj_Repos.h"
#include "display/DGData_S.h"
#include "export/layer/ArcInfGds.h"
#include "jobs/KoloKurz.h" // NastavOkoliKurzoru
#include "workdrawing/DWorkGds.h"
#include "tools/VlozXXX_.h"           // GDM_TOOLCLOSED
#include "workdrawing/DWorkGds_Msg.h" // GDM_EDITOPENED
#include "workdrawing/DWorkGds_Param.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Path.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/DrawingImport.h"
#include "shell/app/MpMain.h"
#include "shell/app/WmsRegistry.h" // RunWmsManager, ToggleKnWms

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QUrl>

#include <algorithm>

namespace tarvo {

using platform::MessageBus;
using platform::TShiftState;


namespace {

// A number in a message's payload; -1 when it holds none.
int64_t AnyNumber(const std::any& a) {
    if (const auto* v = std::any_cast<int64_t>(&a))
        return *v;
    if (const auto* v = std::any_cast<int32_t>(&a))
        return *v;
    if (const auto* v = std::any_cast<uint16_t>(&a))
        return *v;
    return -1;
}

void SetSearchKind(uint16_t kind) {
    NastavGlobFlags(kind);
}

// The highlight of nearby objects that the tools switched on goes off.
void ResetSearchFlags() {
    NastavFlag1001(false);
}

void ShowWindow(TWinClass c) {
    if (TShellWindow* w = ShellWindows().Get(c))
        w->Show();
}

// What a command's end does with its window.
void EndWindow(const TCmdRow& row) {
    const TWinClass cls = row.Win.Class;
    if (row.End.Win == TEndWin::Close)
        ShellWindows().Close(cls);
    else if (row.End.Win == TEndWin::Hide)
        if (TShellWindow* w = ShellWindows().Find(cls))
            w->Hide();
}

} // namespace

TGdsPoly* TWorkDrawingCmds::Drawing() const {
    return FDrawing ? FDrawing : MainPom().wQyd();
}

void TWorkDrawingCmds::StartCmd(uint16_t cmd, const std::any&) {
    if (TGdsPoly* q = Drawing())
        q->StartCmd(cmd);
}

void TWorkDrawingCmds::EndCmd(uint16_t cmd) {
    if (TGdsPoly* q = Drawing())
        q->EndCmd(cmd);
}

void TWorkDrawingCmds::CmdEvent(uint16_t cmd, TEventRec& e) {
    if (TGdsPoly* q = Drawing())
        q->CmdEvent(cmd, e);
}

// A tool window's own change passed through the main window goes to the store's tool window.
void TWorkDrawingCmds::ToolMessage(platform::TMessage& m) {
    TGdsPoly* q = Drawing();
    TAbstractRepos* r = q ? q->Repos() : nullptr;
    if (r && r->EditForm)
        if (const platform::TReceiverId id = r->EditForm->Receiver())
            MessageBus().Send(id, m.Msg, m.WParam, m.LParam);
}

// The command posted by the drawing-by-sample command.
void TWorkDrawingCmds::DokonciDleElem(const std::any& cmd) {
    const int64_t* c = std::any_cast<int64_t>(&cmd);
    if (TGdsPoly* q = Drawing(); q && c && *c > 0 && *c <= 0xFFFF)
        q->DokonciDleElem(uint16_t(*c));
}

TArcInfGds* TShapeCmds::Shape() const {
    return dynamic_cast<TArcInfGds*>(FShape);
}

void TShapeCmds::StartCmd(uint16_t cmd, const std::any&) {
    if (TArcInfGds* s = Shape())
        s->StartCmd(cmd);
}

void TShapeCmds::EndCmd(uint16_t cmd) {
    if (TArcInfGds* s = Shape())
        s->EndCmd(cmd);
}

void TShapeCmds::CmdEvent(uint16_t cmd, TEventRec& e) {
    if (cmd == CmdNo(TCmd::fnLyxPosunBod))
        TWorkDrawingCmds().CmdEvent(cmd, e);
    else if (TArcInfGds* s = Shape())
        s->CmdEvent(cmd, e);
}

TCmdReceiver* TMainForm::CmdDrawing() const {
    return EditDrawing ? EditDrawing() : nullptr;
}

TCmdReceiver* TMainForm::CmdShape() const {
    return FShapeCmds->Shape() ? FShapeCmds.get() : nullptr;
}

TCmdReceiver* TMainForm::CmdObr() const {
    return dynamic_cast<TCmdReceiver*>(wObr);
}

// The receiver that a command's row names: the shapefile first for its commands, else the drawing under
// edit; the GRE/OBR drawing; the drawing that the command's message named.
TCmdReceiver* TMainForm::CmdTarget(uint16_t cmd) const {
    const TCmdRow* row = CmdRow(cmd);
    switch (row ? row->Recv : TCmdRecv::Nobody) {
    case TCmdRecv::ShapeFirst:
        if (TCmdReceiver* shp = CmdShape())
            return shp;
        return CmdDrawing();
    case TCmdRecv::Drawing:
        return CmdDrawing();
    case TCmdRecv::GreObr:
        return CmdObr();
    case TCmdRecv::NamedDrawing:
        return LyxSelC.get();
    default:
        return nullptr;
    }
}

void TMainForm::StartCmd(uint16_t cmd, const std::any& param) {
    TMainPom& pom = MainPom();
    TFCmdLst& table = CmdLst();
    TGDBroker& gdb = *pom.GDB;
    if (cmd == pom.Cmd)
        return;
    if (pom.Cmd != 0)
        EndCmd();
    else
        gdb.SetSnapEdi(false);
    if (FDestroyed)
        return;
    gdb.SnapEdiGds = nullptr;
    gdb.KrStat = {};
    SetSearchKind(2);
    pom.PisStatus("");
    pom.aC.Stat = 0;
    pom.aC.HledPar = Disp().HledGlob.HledPar; // the user's snap mode, given back at the command's end
    pom.Cmd = cmd;
    table.CurrentAction = table.LastAction;
    if (table.CurrentAction)
        table.CurrentAction->SetChecked(true);

    const TCmdRow* row = CmdRow(cmd);
    if (row && row->Recv == TCmdRecv::MainCmd) {
        StartOwnCmd(*row);
        return;
    }
    if (row && row->Recv == TCmdRecv::NamedDrawing) {
        // Only for the drawing that its message names, not for a press of its action.
        const auto* named = std::any_cast<TGDSource*>(&param);
        if (auto* drawing = named ? dynamic_cast<TGdsPoly*>(*named) : nullptr) {
            LyxSelC = std::make_unique<TWorkDrawingCmds>(drawing);
            LyxSelC->StartCmd(cmd, param);
        }
        return;
    }
    if (TCmdReceiver* target = CmdTarget(cmd))
        target->StartCmd(cmd, param);
}

// The main window's own commands: what their start sets besides showing their window.
void TMainForm::StartOwnCmd(const TCmdRow& row) {
    TMainPom& pom = MainPom();
    switch (row.No) {
    case CmdNo(TCmd::fnSelect1):
    case CmdNo(TCmd::fnInfoKnCUZK):
        pom.Set_Cursor(4);
        SetSearchKind(1024);
        break;
    case CmdNo(TCmd::fnMereni1):
        SetSearchKind(10);
        pom.Set_Cursor(3);
        pom.GDB->KrStat = TKrStat{kr_Restart};
        break;
    case CmdNo(TCmd::fnDbInfo1):
        pom.SetSnap(CmdNo(TSnapMode::fnSnapNear));
        pom.Set_Cursor(4);
        SetSearchKind(4);
        break;
    case CmdNo(TCmd::fnMerDelObj):
        StartMerDelObj();
        return;
    default:
        break;
    }
    if (row.Win.Class != TWinClass::None)
        ShowWindow(row.Win.Class);
}

// 129: with a selection the command never runs; it shows the sum of the selected lengths.
void TMainForm::StartMerDelObj() {
    TMainPom& pom = MainPom();
    TGDBroker& gdb = *pom.GDB;
    if (!gdb.IsSelection()) {
        ShowWindow(TWinClass::TFMerLenAr);
        SetSearchKind(2);
        pom.Set_Cursor(4);
        pom.SetSnap(CmdNo(TSnapMode::fnSnapNear));
        return;
    }
    pom.Cmd = 0;
    if (TFCmdLst* table = CmdLstPtr(); table && table->CurrentAction) {
        table->CurrentAction->SetChecked(false);
        table->CurrentAction = nullptr;
    }
    if (TGDView* v = gdb.GDVA(); v && v->CTR) {
        const QPoint at = QCursor::pos();
        const platform::TPoint client = v->CTR->ScreenToClient({at.x(), at.y()});
        v->CTR->SetPointerPos({client.X, client.Y + 18});
    }
    SumMerDel = platform::Format("Délka vybraných=%0.2fm", {gdb.LengthSelectObj()});
    pom.TmpStatus(SumMerDel);
}

// The ends of the main window's own commands: what they take down besides their window.
void TMainForm::EndOwnCmd(const TCmdRow& row) {
    TMainPom& pom = MainPom();
    TGDBroker& gdb = *pom.GDB;
    switch (row.No) {
    case CmdNo(TCmd::fnMereni1): {
        TEventRec save;
        save.ev = GDM_ACCEPT;
        save.evBroker = &gdb;
        pom.MerDel(save);
        gdb.KrStat = {};
        MessageBus().Send(FReceiver, GDM_MARKPOINT, 0);
        break;
    }
    case CmdNo(TCmd::fnMerDelObj):
        if (!SumMerDel.empty())
            MessageBus().Post(FReceiver, GDM_STATUSTEXT, 0, static_cast<const std::string*>(&SumMerDel));
        break;
    default:
        break;
    }
    EndWindow(row);
    if (row.No == CmdNo(TCmd::fnUserSel))
        UpdateMenuItems();
}

void TMainForm::EndCmd(bool toReceiver) {
    TMainPom& pom = MainPom();
    TFCmdLst* table = CmdLstPtr();
    const uint16_t cmd = pom.Cmd;
    pom.Cmd = 0;
    if (table && table->CurrentAction) {
        table->CurrentAction->SetChecked(false);
        table->CurrentAction = nullptr;
    }
    if (!pom.GDB)
        return;
    TGDBroker& gdb = *pom.GDB;
    const TCmdRow* row = CmdRow(cmd);
    if (row && row->Recv == TCmdRecv::MainCmd) {
        EndOwnCmd(*row);
    } else if (row && row->Recv == TCmdRecv::NamedDrawing) {
        if (LyxSelC)
            LyxSelC->EndCmd(cmd);
        LyxSelC.reset();
    } else if (TCmdReceiver* target = toReceiver ? CmdTarget(cmd) : nullptr) {
        target->EndCmd(cmd);
    }
    if (FDestroyed)
        return;
    gdb.SnapEdiGds = nullptr;
    gdb.KrStat = {};
    pom.Set_Cursor(-2);
    pom.SetSnap(pom.aC.HledPar);
    SetSearchKind(2);
    pom.PisStatus("");
    gdb.SetSnapEdi(false);
    ResetSearchFlags();
    UpdateMenuItems();
}

// The cut-out of the cadastral office's WMS toggles only with the WMS manager and the connection up.
bool TMainForm::OwnCmdMayStart(uint16_t cmd) const {
    if (cmd != CmdNo(TCmd::fnWmsVyrez) || MainPom().Cmd == cmd)
        return true;
    return ShellWindows().Find(TWinClass::TFWmsManager) && MainSettings().KnCuzkOK;
}

// File, window and service commands (1156).
void TMainForm::Soubory(uint16_t cmd) {
    TMainPom& pom = MainPom();
    if (const TCmdRow* row = CmdRow(cmd); row && row->Recv == TCmdRecv::MainCmd && OwnCmdMayStart(cmd)) {
        if (pom.Cmd == cmd)
            EndCmd();
        else
            StartCmd(cmd);
        return;
    }
    RunOwnCommand(cmd);
}

void TMainForm::RunOwnCommand(uint16_t cmd) {
    if (const auto it = OwnCommands.find(cmd); it != OwnCommands.end() && it->second)
        it->second(); // the other commands of the families have no effect here
}

// The commands of 1156 and 1162 that the window itself carries out.
void TMainForm::BindOwnCommands() {
    TFCmdLst& table = CmdLst();
    auto own = [this](TCmd c, std::function<void()> run) { OwnCommands[CmdNo(c)] = std::move(run); };
    own(TCmd::fnNoveOkno, [this] { MessageBus().Post(FReceiver, GDM_NEWMAPWIN, FMdi->subWindowList().size() + 1); });
    own(TCmd::fnKonec, [this] {
        MainPom().CloseMain = true;
        close(); // the close asks through Can_Close
    });
    own(TCmd::fnDbFind1, [&table] {
        TCmdAction* a = table.Fn(TCmd::fnDbFind1);
        a->SetChecked(!a->Checked());
        // Every source shows or hides the search window of its database link; showing one may pump.
        TGDBroker* gdb = MainPom().GDB.get();
        for (size_t i = 0; gdb && i < gdb->GDS_L.size(); ++i)
            if (TGDSource* g = gdb->GDS_L[i])
                a->Checked() ? g->ShowSearchDbf() : g->HideSearchDbf();
    });
    own(TCmd::fnWindowTileV, [this] { FMdi->tileSubWindows(); });
    own(TCmd::fnLupa1, [&table] {
        TCmdAction* a = table.Fn(TCmd::fnLupa1);
        a->SetChecked(!a->Checked());
        MainPom().SetLupa(a->Checked());
    });
    if (platform::FileExists(HelpFile))
        own(TCmd::fnHelpRoot,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(HelpFile))); });
    own(TCmd::fnUserFind, [&table] {
        if (ShellWindows().Find(TWinClass::TFUserFind)) {
            ShellWindows().Close(TWinClass::TFUserFind);
            table.Fn(TCmd::fnUserFind)->SetChecked(false);
        } else if (TShellWindow* w = ShellWindows().Get(TWinClass::TFUserFind)) {
            table.Fn(TCmd::fnUserFind)->SetChecked(true);
            w->Show();
        }
    });
    own(TCmd::fnKoloKurzor, [&table] {
        TGDSpom* spom = Disp().SpomGlob;
        table.Fn(TCmd::fnKoloKurzor)->SetChecked(NastavOkoliKurzoru(spom ? spom->PomKurzor : nullptr));
    });
    own(TCmd::fnPrehledKU, [] { ShowWindow(TWinClass::TFPrehledKU); });
    own(TCmd::fnWmsOpen, [this] { RunWmsManager(!FMdi->subWindowList().isEmpty()); });
    own(TCmd::fnKnWMS, [this] { ToggleKnWms(!FMdi->subWindowList().isEmpty()); });
    own(TCmd::fnUserUnSel, [this] { MessageBus().Send(FReceiver, GDM_CLEARSELECTION); });
    own(TCmd::fnLyxPack, [] {
        if (TGdsPoly* q = MainPom().wQyd(); q && q->Repos()) {
            const THourglass wait;
            q->Repos()->Pack();
        }
    });
    own(TCmd::fnLyxDeleteAll, [this] {
        TGdsPoly* q = MainPom().wQyd();
        if (q && q->Repos() &&
            ShellDialogs().MessageDlg(this, "Dotaz", "Zrušit celou kresbu ?", TMsgDlgType::mtConfirmation,
                                      mbYes | mbNo) == TModalResult::mrYes)
            DeleteWholeDrawing(*q);
    });
    for (const auto& [cmd, import] :
         {std::pair{TCmd::fnImportDxf, &ImportDxfDrawing}, std::pair{TCmd::fnImportDgnSp, &ImportDgnDrawing},
          std::pair{TCmd::fnImportDikat, &ImportDikatDrawing},
          std::pair{TCmd::fnImportDgnPog, &ImportDgnNotes}, std::pair{TCmd::fnImportObr, &ImportObrDrawing},
          std::pair{TCmd::fnImportFyt3, &ImportFytDrawing}, std::pair{TCmd::fnImportLyx, &ImportLyxDrawing},
          std::pair{TCmd::fnImportTopArc, &ImportTopArcLines},
          std::pair{TCmd::fnImportDmt1, &ImportDmt1Lines}, std::pair{TCmd::fnImportDMT2, &ImportDmt2Lines},
          std::pair{TCmd::fnImportAtlasVrs, &ImportVrsContours}})
        own(cmd, [this, import] {
            if (!import())
                return;
            UpdateMenuItems();
            FOpen->ShowOpenedData();
        });
    own(TCmd::fnLyxLimRecalc, [this] {
        if (TGdsPoly* q = MainPom().wQyd(); q && q->LimRecalc() > 0)
            MessageBus().Send(FReceiver, GDM_REDRAWALL);
    });
    own(TCmd::fnImortBodDb, [this] { ShowDbBodCre(false, this); });
    own(TCmd::fnImortBodDbAdo, [this] { ShowDbBodCre(true, this); });
    BindDrawingBatches();
    BindExportCommands();
}

// Whether pressing the command does anything in this program: the registry can make its window, and
// whoever its row names carries it out.
bool TMainForm::CmdHasHandler(const TCmdRow& row, const TCmdAction& action) const {
    const bool ownPick = row.Recv == TCmdRecv::MainCmd && row.Start.Event == TCmdEv::Own &&
                         row.No != CmdNo(TCmd::fnSelect1); // the pick of 1 goes to its window
    if (row.Win.Class != TWinClass::None && !ShellWindows().Registered(row.Win.Class) && !ownPick)
        return false;
    switch (row.Recv) {
    case TCmdRecv::Nobody:
        return false;
    case TCmdRecv::Table:
    case TCmdRecv::Helper:
        return static_cast<bool>(action.OnExecute) && row.No != CmdNo(TCmd::fnLyxSpecParCis);
    case TCmdRecv::Main:
        switch (row.Family) {
        case TCmdFamily::Soubory:
        case TCmdFamily::LyxDavka:
            return OwnCommands.contains(row.No);
        case TCmdFamily::DgnDavka:
            return DgnDavka.Provadi && DgnDavka.Provadi(row.No);
        case TCmdFamily::SezSluzby:
        case TCmdFamily::SezDavka: // the coordinate list's window carries them out with the windows it has
            return TFsezLst::Provadi(row.No);
        case TCmdFamily::Single:
            return true;
        default:
            return static_cast<bool>(action.OnExecute);
        }
    case TCmdRecv::MainCmd:
        return true;
    default: // the drawing: through the row's window, or by its own handler of the events
        if (row.Start.Event == TCmdEv::NoEvents && (row.Start.Steps & wNoWindow))
            return false; // it would open nothing and take nothing
        return row.Win.Class != TWinClass::None || row.Start.Event != TCmdEv::Own ||
               TGdsPoly::HandlesOwnEvents(row.No);
    }
}

void TMainForm::MarkUnbuiltCmds() {
    TFCmdLst& table = CmdLst();
    for (const TCmdRow& row : cmdrow::Rows)
        if (TCmdAction* a = table.Fn(row.No))
            a->SetBuilt(CmdHasHandler(row, *a));
}

THourglass::THourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

THourglass::~THourglass() {
    QApplication::restoreOverrideCursor();
}

// Every element of the drawing that may go, on every level but 0 and of every type but 0, 126 and 127.
void TMainForm::DeleteWholeDrawing(TGdsPoly& q) {
    TElem_Set types;
    types.set().reset(0).reset(126).reset(127);
    TLvl_Set levels;
    levels.set().reset(0);
    int32_t n = 0;
    {
        const THourglass wait; // the drawing's wait cursor is not bound to the window's
        n = q.DeleteElem1(levels, types);
    }
    MainPom().PisStatus(platform::Format("Zrušeno %d elementů", {n}));
    if (n <= 0)
        return;
    MainPom().GDB->ClearFitAll();
    MessageBus().Send(FReceiver, GDM_REDRAWALL);
}

// Drawing batches (1162).
void TMainForm::LyxDavka(uint16_t cmd) {
    if (const TCmdRow* row = CmdRow(cmd); row && RunsUntilEnded(row->Recv)) {
        if (MainPom().Cmd == cmd)
            EndCmd();
        else
            StartCmd(cmd);
        return;
    }
    RunOwnCommand(cmd);
}

// The web-viewing requests that the waiting inputs post (1180).
void TMainForm::PickAction(int64_t kind, const std::any& data) {
    TMainPom& pom = MainPom();
    TGDBroker& gdb = *pom.GDB;
    switch (kind) {
    case 4: {
        const TBlizkeGds& found = *Disp().BlizkeGlob;
        if (found.nBlizObj > 0)
            if (TGDSource* g = GdsFromHandle(found.BlizkeObj[0].o.Source))
                g->ZobrazKnCuzak(found.BlizkeObj[0].o);
        gdb.EndInput();
        break;
    }
    case 5:
        if (TCmdReceiver* d = CmdDrawing())
            d->DokonciDleElem(data);
        break;
    case 8:
        try {
            if (!gdb.GDS_L.empty())
                gdb.GDS_L.front()->ZobrazKnCuzakXY(pom.GlobXY);
        } catch (const std::exception&) { // the web viewing's failure is not the user's
        }
        gdb.EndInput();
        break;
    default:
        break;
    }
}

// 1272: the second position of the active view's QYD2 drawings switched together.
void TMainForm::ShowQyd2() {
    TGDView* v = MainPom().GDB->GDVA();
    if (!v)
        return;
    bool found = false, value = false;
    for (const auto& p : v->FParView->GDSV) {
        auto* q = dynamic_cast<TGdsPoly*>(p->GDS);
        const bool twoPositions =
            q && q->Repos() && (q->Repos()->RepXY_2() == ss_qyd2 || q->Repos()->RepXY_2() == ss_qy15);
        TGdsPolyParLvl2* lvl = twoPositions ? q->LvlOf(p.get()) : nullptr;
        if (!lvl)
            continue;
        if (!found)
            value = !lvl->MalujPolohu;
        lvl->MalujPolohu = value;
        found = true;
    }
    if (found)
        v->Invalidate();
}

void TMainForm::ReleaseHighlight() {
    if (HiliteGds && HiliteObj.Data.IDO4 != 0)
        HiliteGds->DrawSelObj(HiliteObj, 0);
    HiliteGds = nullptr;
    HiliteObj = {};
}

void TMainForm::ClearSelection() {
    TMainPom& pom = MainPom();
    if (!pom.GDB->ClearSelection())
        return;
    pom.GDB->ClearFitAll();
    MessageBus().Post(FReceiver, GDM_REDRAWALL);
    CmdLst().Fn(TCmd::fnUserUnSel)->SetEnabled(false);
}

bool TMainForm::HandleCmdMessage(platform::TMessage& m) {
    const auto cmd = static_cast<uint16_t>(m.WParam);
    switch (m.Msg) {
    case GDM_CMD_SOUBORY:
        Soubory(cmd);
        return true;
    case GDM_CMD_LYXEDIT:
    case GDM_GREEDTXT:
        if (cmd == MainPom().Cmd)
            EndCmd();
        else
            StartCmd(cmd, m.LParam);
        return true;
    case GDM_CMD_LYXDAVKA:
        LyxDavka(cmd);
        return true;
    case GDM_EVENT:
        if (const auto* e = std::any_cast<TEventRec*>(&m.LParam); e && *e)
            ViewEvent(**e);
        return true;
    case GDM_MAPKEY:
    case GDM_CTRLUP: {
        const auto* shift = std::any_cast<TShiftState>(&m.LParam);
        if (m.Msg == GDM_MAPKEY)
            MapKey(cmd, shift ? *shift : TShiftState{});
        else
            CtrlUp(cmd, shift ? *shift : TShiftState{});
        return true;
    }
    case GDM_CMD_SEZSLUZBY:
    case GDM_CMD_SEZDAVKA:
    case GDM_SEZGRID:
        try {
            const TGDSource* list = ActXYZ ? ActXYZ->SezGds() : nullptr;
            if (const auto& grid = SezObjHooks().GridReceiver; list && grid)
                if (const platform::TReceiverId id = grid(*list))
                    MessageBus().Send(id, m.Msg, m.Msg == GDM_SEZGRID ? 0 : m.WParam, m.LParam);
        } catch (const std::exception&) { // the list's window decides what it takes
        }
        return true;
    case GDM_CMD_DGNDAVKA:
        if (wDgn && DgnDavka.Run) {
            // A tool may wait for the user, who may close the drawing meanwhile.
            const int32_t kod = DgnDavka.Run(*wDgn, cmd, wDgn->AKatuze_Kod());
            if (wDgn)
                wDgn->SetAKatuze_Kod(kod);
        }
        return true;
    case GDM_SELDEFCMD: // the DGN filter confirmed: 3 switches the drawing's definition on, 2 adds links,
                        // 1 copies the elements it selects
        if (auto* dgn = dynamic_cast<TGdsDgn*>(wDgn); dgn && cmd == 3)
            dgn->DgnF().JeSelDef = true;
        else if (dgn && cmd == 1 && DgnDavka.CopySel)
            DgnDavka.CopySel(*dgn, this);
        else if (dgn && cmd == 2 && DgnDavka.AddMsl) {
            // The linked copy replaces the drawing under edit, which is freed then: not used afterwards.
            if (const std::string name = DgnDavka.AddMsl(*dgn, this); !name.empty())
                Open().OpenDgnForEdit(name, true);
        }
        return true;
    case GDM_PICKACTION:
        PickAction(m.WParam, m.LParam);
        return true;
    case GDM_FEATUPDATE:
        if (TCmdReceiver* d = CmdDrawing())
            d->FeatUpdate();
        return true;
    case GDM_TOOLMSG:
        if (TCmdReceiver* d = CmdDrawing() ? CmdDrawing() : CmdObr())
            d->ToolMessage(m);
        return true;
    case GDM_FKEY:
        if (const auto* a = std::any_cast<TCmdAction*>(&m.LParam); a && *a)
            LayerSwitched(*a);
        return true;
    case GDM_SHOWQYD2:
        ShowQyd2();
        return true;
    case GDM_CMD_SNAP:
        if (const auto* a = std::any_cast<TCmdAction*>(&m.LParam))
            MainPom().SetSnap1(*a);
        return true;
    case GDM_ENDCMD:
        if (MainPom().Cmd != 0 && (m.WParam == 0 || AnyNumber(m.LParam) == MainPom().Cmd))
            EndCmd(m.WParam != 2);
        return true;
    case GDM_CLEARSELECTION:
        ClearSelection();
        return true;
    case GDM_EDITOPENED:
    case GDM_TOOLCLOSED:
        // The project menu marks the edited element's function, or drops the mark with the tool.
        if (const TShellWindow* menu = ShellWindows().Find(TWinClass::TFMenuFastFn); menu && menu->Showing())
            MessageBus().Send(menu->Receiver(), m.Msg, m.WParam, m.LParam);
        return true;
    case GDM_SELECTIONDONE:
        CmdLst().Fn(TCmd::fnUserUnSel)->SetEnabled(MainPom().GDB->IsSelection());
        return true;
    case GDM_SETSNAP:
        m.Result = MainPom().SetSnap(static_cast<uint16_t>(m.WParam));
        return true;
    case GDM_ACTXYZ:
        ActXYZ = nullptr;
        if (const auto* list = std::any_cast<TXyzObj0*>(&m.LParam))
            ActXYZ = *list;
        return true;
    default:
        return false;
    }
}

} // namespace tarvo
