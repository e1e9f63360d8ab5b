// The event entries of the edit commands that the drawing handles itself, one table from command
// number to entry; the other commands' events go to their row's window. Beside them the small services
// of the tool windows: the VFK parcel export, the kind of a feature's action and the centroid start.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Cmd.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_CMD_LYXEDIT
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "shell/commands/UActLst_Rows.h"

#include "platform/Exception.h"
#include "platform/Messages.h"

namespace tarvo {

namespace {

struct TOwnEvents {
    uint16_t Cmd;
    void (TGdsPoly::*Run)(TEventRec*);
};
constexpr TOwnEvents OwnEvents[] = {
    {64, &TGdsPoly::MoveVertex},
    {65, &TGdsPoly::InsertVert},
    {66, &TGdsPoly::DeleteVert},
    {68, &TGdsPoly::PlJoin},
    {69, &TGdsPoly::PlUnJoin},
    {70, &TGdsPoly::DeleteEnt},
    {143, &TGdsPoly::CastiGP},
    {182, &TGdsPoly::ProdluzDo},
    {188, &TGdsPoly::Prus2line},
    {203, &TGdsPoly::MalDleElem},
    {223, &TGdsPoly::NaJinyBod},
    {225, &TGdsPoly::LyxUndelVFK},
    {227, &TGdsPoly::LyxSpecLine},
    {236, &TGdsPoly::LyxOtocLine},
    {277, &TGdsPoly::LyxUndel_ID},
};

const TOwnEvents* OwnEventsOf(uint16_t aCmd) {
    for (const TOwnEvents& o : OwnEvents)
        if (o.Cmd == aCmd)
            return &o;
    return nullptr;
}

constexpr uint16_t CmdCastiGP = 143;

} // namespace

bool TGdsPoly::HandlesOwnEvents(uint16_t aCmd) {
    return OwnEventsOf(aCmd) != nullptr;
}

void TGdsPoly::CmdEvent(uint16_t aCmd, TEventRec& e) {
    const TCmdRow* row = CmdRow(aCmd);
    if (!row)
        return;
    if (row->Start.Event != TCmdEv::Own) {
        if (TCmdEventWindow* w = RowEventWindow(*this, *row))
            w->CmdEvent(e);
        return;
    }
    if (const TOwnEvents* o = OwnEventsOf(aCmd))
        (this->*o->Run)(&e);
}

void TGdsPoly::CastiGP(TEventRec* TER) {
    if (MainPomPort().Cmd != CmdCastiGP) {
        // Starting the command opens its window.
        platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_CMD_LYXEDIT, CmdCastiGP);
        platform::MessageBus().processPendingMessages();
    }
    if (auto* w = AppWindowAs<TCmdEventWindow>(TWinClass::TFLyxCastiGP))
        w->CmdEvent(*TER);
}

void TGdsPoly::ExportVfkBDP() {
    TAppWindow* w = WorkAppWindow(TWinClass::TFExpVfkPozem, true);
    if (!w)
        return;
    auto close = [w] {
        w->Close();
        if (WorkGdsPorts().Wait)
            WorkGdsPorts().Wait(20);
    };
    try {
        if (auto* exp = dynamic_cast<TExpVfkPozemWindow*>(w))
            exp->SetCaption("Elementy pro export");
        if (auto* bound = dynamic_cast<TGdsBoundWindow*>(w))
            bound->SetGDS(this);
        if (auto* exp = dynamic_cast<TExpVfkPozemWindow*>(w))
            exp->ExportVfkBDP();
    } catch (...) {
        close();
        throw;
    }
    close();
}

int32_t TGdsPoly::GetIdfType(int32_t idf) {
    const auto& table = WorkGdsPorts().FeaActions;
    const std::vector<TFeaAction>* entries = table ? table() : nullptr;
    if (!entries)
        return 1;
    for (const TFeaAction& a : *entries)
        if (a.Kind != 0xFFFF && a.Idf == idf)
            return a.Kind;
    return 0;
}

void TGdsPoly::StartCentroid(const TCentrIndex2& pp2, bool StartKnCuzk) {
    auto* w = AppWindowAs<TCentrToolWindow>(TWinClass::TFVlozCent);
    if (!w)
        throw platform::Exception("FVlozCent=nil");
    w->StartCentroid(pp2, StartKnCuzk);
}

} // namespace tarvo
