// The command machine of the work drawing: what starting an edit command prepares (filters, snap,
// construction state, cursor, identification restriction, active feature type, tool window) and what
// ending it takes down, one table row per command number.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "display/PixHled_Lists.h" // TIntersectObj
#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags, NastavFlag1001
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tarvo {

namespace {

// Type filters of the rows.
enum class TFilt : uint8_t { None, Lines, Polylines, Texts, Measures, BySample, All, AllBut100, ListPoints };

// Flags: a value for NastavGlobFlags; FlagsL: 50 with a coordinate list, else 18.
constexpr int16_t NoFlags = -1;
constexpr int16_t FlagsL = -2;

// Further steps of a row's window.
enum : uint16_t {
    wEditForm = 0x0001,     // the store's EditForm
    wNotShown = 0x0002,     // not shown
    wBindOnce = 0x0004,     // bound only when created
    wFormFirst = 0x0008,    // EditForm set before binding
    wOldSnap = 0x0010,      // OldSnap := aC.HledPar
    wFocusMemo = 0x0020,    // aC.CmdFocusX := Memo1
    wFeaLine = 0x0040,      // SetActTypIDF Fea_Line
    wFeaPoint = 0x0080,     // SetActTypIDF Fea_Point
    wFeaCentr = 0x0100,     // SetActTypIDF Fea_Centr
    wNoBind = 0x0200,       // bound otherwise (the row's special)
    wSnapFirst = 0x0400,    // the snap before the flags
    wIdentAfter = 0x0800,   // IdentOnlyGds after creating the window
};

struct TStartRow {
    uint16_t Cmd;
    int16_t Flags;
    int8_t Snap; // -1 none
    bool Kr;
    int8_t Cursor; // 0 none
    bool Ident;
    TFilt Typ;
    const char* Window;
    uint16_t Steps;
};

// The commands that start here.
constexpr TStartRow StartRows[] = {
    {62, FlagsL, 2, true, 2, false, TFilt::None, "TFVlozLine", wEditForm | wFeaLine},
    {63, NoFlags, -1, false, 0, false, TFilt::None, nullptr, 0},
    {64, NoFlags, 2, true, 4, true, TFilt::Lines, nullptr, 0},
    {65, NoFlags, 2, true, 4, true, TFilt::Lines, nullptr, 0},
    {66, NoFlags, 2, true, 4, true, TFilt::Lines, nullptr, 0},
    {67, 2, 0, true, 2, false, TFilt::None, "TFVlozTxt1", wOldSnap | wFeaCentr | wEditForm | wFocusMemo},
    {68, 130, 2, true, 4, true, TFilt::Polylines, nullptr, 0},
    {69, 130, 2, true, 4, true, TFilt::Polylines, nullptr, 0},
    {70, NoFlags, 1, true, 5, true, TFilt::None, nullptr, 0},
    {71, 2, 5, true, 4, true, TFilt::Texts, "TFVlozTxt1", wOldSnap | wEditForm | wNotShown},
    {85, FlagsL, 2, true, 0, false, TFilt::None, "TFVlozZnb1", wFeaPoint | wEditForm},
    {89, 50, 2, true, 2, false, TFilt::None, "TFVlozOmer", wEditForm},
    {92, NoFlags, -1, false, 0, false, TFilt::None, "TFTvorPCB", 0},
    {93, NoFlags, 5, false, 0, false, TFilt::None, "TFEditPcb", wEditForm},
    {94, NoFlags, 0, false, 0, false, TFilt::None, "TFVlozCent", wEditForm},
    {95, NoFlags, 5, false, 0, false, TFilt::None, "TFVlozCent", wEditForm},
    {96, NoFlags, 2, false, 0, false, TFilt::None, "TFVlozFill", wEditForm},
    {97, NoFlags, -1, false, 0, false, TFilt::None, "TFLstLyxEl", 0},
    {98, NoFlags, 2, false, 0, false, TFilt::None, "TFVlozPlot", wEditForm},
    {99, 50, 2, true, 2, false, TFilt::None, "TFLyxPlo1", wEditForm},
    {114, NoFlags, 1, false, 0, false, TFilt::None, "TFEditLine", wEditForm},
    {117, NoFlags, 1, false, 0, false, TFilt::None, "TFUserSel", wNoBind},
    {126, NoFlags, 2, false, 0, false, TFilt::None, "TFParLine", wEditForm},
    {130, 50, 2, true, 2, false, TFilt::None, "TFVlozDim", wEditForm},
    {131, FlagsL, 2, true, 2, false, TFilt::None, "TFVlozKruh", wSnapFirst | wFeaLine | wEditForm},
    {135, NoFlags, 5, false, 4, false, TFilt::None, "TFMovEl1", wEditForm},
    {136, 50, 2, false, 0, false, TFilt::None, "TFKmdPrZme", 0},
    {137, 50, 2, false, 0, false, TFilt::None, "TFKmdNaZme", 0},
    {141, 18, 2, false, 0, false, TFilt::None, "TFVlozShape", wSnapFirst | wEditForm},
    {143, NoFlags, 1, false, 0, false, TFilt::None, "TFLyxCastiGP", wBindOnce},
    {147, NoFlags, -1, false, 0, false, TFilt::None, "TFMerToBodVFK", 0},
    {148, NoFlags, -1, false, 0, false, TFilt::None, "TFNahrBlizke", 0},
    {150, 50, 2, false, 0, false, TFilt::None, "TFPosBod", 0},
    {153, 50, 2, true, 2, false, TFilt::None, "TFDeleniPloch", wFormFirst | wEditForm},
    {154, 50, 2, true, 2, false, TFilt::None, "TFParalely", wFormFirst | wEditForm},
    {155, 50, 2, true, 2, false, TFilt::None, "TFVlozDim", wEditForm},
    {156, 50, 2, true, 2, false, TFilt::None, "TFVlOmRetez", wEditForm},
    {162, NoFlags, -1, false, 0, false, TFilt::None, "TFTvorPVB", 0},
    {163, NoFlags, 5, false, 0, false, TFilt::None, "TFEditPvb", wFormFirst | wEditForm},
    {180, NoFlags, 5, false, 4, false, TFilt::None, nullptr, 0},
    {182, 2, 1, true, 4, true, TFilt::Polylines, nullptr, 0},
    {186, NoFlags, -1, false, 0, false, TFilt::None, nullptr, 0},
    {188, 2, 1, true, 4, true, TFilt::Polylines, nullptr, 0},
    {192, NoFlags, 2, false, 0, false, TFilt::None, "TFVlozSraf", wEditForm},
    {201, 50, 2, true, 2, false, TFilt::None, "TFUpravPlo", wEditForm | wIdentAfter},
    {203, 2, 1, true, 4, true, TFilt::BySample, nullptr, 0},
    {215, NoFlags, -1, false, 0, false, TFilt::None, "TFQydBodyRes", 0},
    {223, 66, 9, true, 4, true, TFilt::ListPoints, nullptr, 0},
    {225, 2, 1, false, 4, true, TFilt::AllBut100, nullptr, 0},
    {228, NoFlags, 5, false, 0, false, TFilt::None, "TFSelParCisEx", 0},
    {229, NoFlags, 1, false, 0, false, TFilt::None, "TFExpVfkPozem", wBindOnce},
    {232, 2, -1, false, 0, true, TFilt::None, "TFRotacePopisu", 0},
    {236, NoFlags, -1, false, 4, false, TFilt::Lines, nullptr, 0},
    {237, 50, 2, false, 2, false, TFilt::None, "TFNaznacMer", wSnapFirst | wEditForm},
    {238, 50, 2, false, 4, false, TFilt::None, "TFNaznacMer", wSnapFirst | wEditForm | wNotShown},
    {245, 2, -1, false, 0, false, TFilt::None, nullptr, 0},
    {257, NoFlags, -1, false, 0, false, TFilt::None, "TFQydAnal", 0},
    {258, 2, -1, true, 4, true, TFilt::Measures, "TFEditmerOmer", wEditForm | wNotShown},
    {261, NoFlags, -1, false, 0, false, TFilt::None, "TFTestPacCisel", wBindOnce},
    {262, NoFlags, 1, false, 0, false, TFilt::None, "TFExpVfkBonity", wBindOnce},
    {266, NoFlags, -1, false, 0, false, TFilt::None, "TFTrObrKMD", 0},
    {271, 50, 2, true, 2, false, TFilt::None, "TFQydOrtogon", wNoBind | wEditForm},
    {273, NoFlags, 2, false, 0, false, TFilt::None, nullptr, 0},
    {274, NoFlags, 2, false, 0, false, TFilt::None, nullptr, 0},
    {277, 2, 1, false, 4, true, TFilt::AllBut100, nullptr, 0},
    {280, NoFlags, -1, false, 0, false, TFilt::None, nullptr, 0},
    {281, NoFlags, -1, false, 0, false, TFilt::None, nullptr, 0},
    {282, NoFlags, -1, false, 0, false, TFilt::None, "TFVlozAsoc", 0},
    {285, NoFlags, -1, false, 0, false, TFilt::None, "TFVlozIdOpu", 0},
};

const TStartRow* FindStartRow(uint16_t cmd) {
    for (const TStartRow& r : StartRows)
        if (r.Cmd == cmd)
            return &r;
    return nullptr;
}

// The ends: what the row cancels and whether it hides or closes its window.
enum class TEndKind : uint8_t { Nothing, Hide, Close };
constexpr uint8_t eCancelPicked = 0x01, eCancelBusy = 0x02, eNoRecord = 0x04, eDrain = 0x08, eDrainTwice = 0x10,
                  eWaitDrain = 0x20, eOldSnap = 0x40, eSnap2 = 0x80;

struct TEndRow {
    uint16_t Cmd;
    uint8_t Steps;
    TEndKind Kind;
    const char* Window;
};

constexpr TEndRow EndRows[] = {
    {62, eCancelPicked, TEndKind::Hide, "TFVlozLine"},
    {63, eCancelPicked, TEndKind::Hide, "TFVlozLine"},
    {64, eCancelPicked, TEndKind::Nothing, nullptr},
    {65, eCancelPicked, TEndKind::Nothing, nullptr},
    {66, eCancelPicked, TEndKind::Nothing, nullptr},
    {67, eCancelBusy | eOldSnap, TEndKind::Hide, "TFVlozTxt1"},
    {68, eCancelPicked, TEndKind::Nothing, nullptr},
    {69, eCancelPicked, TEndKind::Nothing, nullptr},
    {70, eCancelPicked, TEndKind::Nothing, nullptr},
    {71, eCancelBusy | eOldSnap, TEndKind::Hide, "TFVlozTxt1"},
    {85, eCancelBusy, TEndKind::Hide, "TFVlozZnb1"},
    {89, eCancelBusy, TEndKind::Hide, "TFVlozOmer"},
    {92, 0, TEndKind::Close, "TFTvorPCB"},
    {93, eCancelBusy, TEndKind::Hide, "TFEditPcb"},
    {94, eCancelBusy, TEndKind::Hide, "TFVlozCent"},
    {95, eCancelBusy, TEndKind::Hide, "TFVlozCent"},
    {96, eCancelPicked, TEndKind::Hide, "TFVlozFill"},
    {97, 0, TEndKind::Close, "TFLstLyxEl"},
    {98, eCancelPicked, TEndKind::Hide, "TFVlozPlot"},
    {99, eCancelBusy, TEndKind::Hide, "TFLyxPlo1"},
    {114, eCancelBusy, TEndKind::Hide, "TFEditLine"},
    {117, 0, TEndKind::Hide, "TFUserSel"},
    {126, eCancelPicked, TEndKind::Hide, "TFParLine"},
    {130, eCancelBusy, TEndKind::Hide, "TFVlozDim"},
    {131, eCancelPicked, TEndKind::Hide, "TFVlozKruh"},
    {135, eCancelBusy, TEndKind::Hide, "TFMovEl1"},
    {136, 0, TEndKind::Close, "TFKmdPrZme"},
    {137, 0, TEndKind::Close, "TFKmdNaZme"},
    {141, eCancelPicked, TEndKind::Hide, "TFVlozShape"},
    {147, eCancelPicked, TEndKind::Close, "TFMerToBodVFK"},
    {148, 0, TEndKind::Close, "TFNahrBlizke"},
    {150, 0, TEndKind::Close, "TFPosBod"},
    {153, eCancelBusy, TEndKind::Hide, "TFDeleniPloch"},
    {154, eCancelBusy, TEndKind::Hide, "TFParalely"},
    {155, eCancelBusy, TEndKind::Hide, "TFVlozDim"},
    {156, eCancelBusy, TEndKind::Hide, "TFVlOmRetez"},
    {162, 0, TEndKind::Close, "TFTvorPVB"},
    {163, eCancelBusy, TEndKind::Hide, "TFEditPvb"},
    {180, eCancelBusy | eDrain, TEndKind::Nothing, nullptr},
    {182, eCancelBusy, TEndKind::Nothing, nullptr},
    {188, eCancelBusy, TEndKind::Nothing, nullptr},
    {192, eCancelPicked, TEndKind::Hide, "TFVlozSraf"},
    {201, eCancelBusy, TEndKind::Hide, "TFUpravPlo"},
    {203, eNoRecord, TEndKind::Nothing, nullptr},
    {215, eDrainTwice, TEndKind::Close, "TFQydBodyRes"},
    {223, eCancelPicked, TEndKind::Nothing, nullptr},
    {225, eCancelBusy, TEndKind::Nothing, nullptr},
    {226, eCancelBusy | eSnap2, TEndKind::Nothing, nullptr},
    {227, eSnap2, TEndKind::Nothing, nullptr},
    {228, eCancelBusy, TEndKind::Hide, "TFSelParCisEx"},
    {229, eWaitDrain, TEndKind::Close, "TFExpVfkPozem"},
    {232, 0, TEndKind::Close, "TFRotacePopisu"},
    {236, eCancelPicked, TEndKind::Nothing, nullptr},
    {237, eCancelPicked, TEndKind::Hide, "TFNaznacMer"},
    {245, eCancelBusy | eSnap2, TEndKind::Nothing, nullptr},
    {257, eDrainTwice, TEndKind::Close, "TFQydAnal"},
    {258, eCancelBusy | eOldSnap, TEndKind::Hide, "TFEditmerOmer"},
    {262, eWaitDrain, TEndKind::Close, "TFExpVfkBonity"},
    {266, 0, TEndKind::Close, "TFTrObrKMD"},
    {271, eCancelBusy, TEndKind::Close, "TFQydOrtogon"},
    {273, eWaitDrain, TEndKind::Close, "TFHraCentr"},
    {274, eWaitDrain, TEndKind::Close, "TFHraCentr"},
    {277, eCancelBusy, TEndKind::Nothing, nullptr},
    {282, eCancelBusy | eNoRecord, TEndKind::Hide, "TFVlozAsoc"},
    {285, eCancelBusy | eNoRecord, TEndKind::Close, "TFVlozIdOpu"},
};

const TEndRow* FindEndRow(uint16_t cmd) {
    for (const TEndRow& r : EndRows)
        if (r.Cmd == cmd)
            return &r;
    return nullptr;
}

TElem_Set FilterSet(TFilt f) {
    switch (f) {
    case TFilt::Lines:
        return ElemTypes({6, 111, 115, 121});
    case TFilt::Polylines:
        return ElemTypes({115, 121});
    case TFilt::Texts:
        return ElemTypes({17});
    case TFilt::Measures:
        return ElemTypes({33, 112});
    case TFilt::BySample:
        return ElemTypes({6, 17, 33, 110, 111, 112, 113, 115, 116, 117, 118, 120, 121, 122});
    case TFilt::All:
        return AllElemTypes();
    case TFilt::AllBut100:
        return AllElemTypes().reset(100);
    case TFilt::ListPoints:
        return ElemTypes({100});
    case TFilt::None:
        break;
    }
    return {};
}

TWorkWindow* AppWindow(std::string_view cls, bool create) {
    TWorkWindows* w = WorkGdsPorts().Windows;
    return w ? w->AppWindow(cls, create) : nullptr;
}

void Drain() {
    platform::MessageBus().processPendingMessages();
}

// The fast-function windows follow the running command when they are showing.
void NastavActFn(int32_t cmd, bool menuToo) {
    for (std::string_view cls : {"TFSelFastFn", "TFMenuFastFn"}) {
        if (cls == "TFMenuFastFn" && !menuToo)
            break;
        if (TWorkWindow* w = AppWindow(cls, false); w && w->Showing())
            w->NastavActFn(cmd);
    }
}

void StartSpecial(TGdsPoly& g, uint16_t cmd) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = g.FObj.get();
    switch (cmd) {
    case 64: case 65: case 66:
        if (!(r && r->JeFeat))
            pom.SetDigitalizace(true);
        break;
    case 147:
        pom.SetDigitalizace(false);
        break;
    case 180: {
        TWorkWindows* ws = WorkGdsPorts().Windows;
        if (!g.FVybParCis && ws)
            g.FVybParCis = ws->NewWindow("TFVybParCis");
        if (!g.FVybParCis)
            break;
        g.FVybParCis->SetGds(&g);
        if (r)
            r->EditForm = g.FVybParCis.get();
        pom.Set_Cursor(4);
        g.FVybParCis->Show();
        break;
    }
    case 182: case 188:
        g.PrusPomR = {};
        g.PrusPomR.PrvniNaJinyBod = -1;
        break;
    case 186:
        g.TestPoznamky();
        break;
    case 273: case 274:
        if (!AppWindow("TFHraCentr", false))
            if (TWorkWindow* w = AppWindow("TFHraCentr", true)) {
                w->SetGds(&g);
                w->Show();
            }
        break;
    case 280: case 281:
        g.TestArc1(cmd == 280 ? 0 : 1, 0.02);
        break;
    default:
        break;
    }
}

void StartWindow(TGdsPoly& g, const TStartRow& row) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = g.FObj.get();
    const bool existed = AppWindow(row.Window, false) != nullptr;
    TWorkWindow* w = AppWindow(row.Window, true);
    if (!w)
        return;
    const uint16_t cmd = row.Cmd;
    auto form = [&] {
        if ((row.Steps & wEditForm) && r)
            r->EditForm = w;
    };
    if (row.Steps & wOldSnap)
        w->SetOldSnap(pom.aC.HledPar);
    if (row.Steps & wFormFirst)
        form();
    if (cmd == 237 || cmd == 238)
        w->SetJeEditMod(cmd == 238);
    if (cmd == 117) {
        if (!existed)
            w->SetBroker(g.BRO());
        w->SetExtGds(&g);
    } else if (cmd == 271) {
        w->SetRepos(r);
    } else if (!(row.Steps & wBindOnce) || !existed) {
        w->SetGds(&g);
    }
    if (row.Steps & wIdentAfter)
        Disp().HledGlob.OnlyGds = &g;
    if (cmd == 130 || cmd == 155)
        w->SetTypKoty(cmd == 130 ? 10 : 11);
    if (cmd == 94 || cmd == 95)
        w->SetStartEditMod(cmd == 94 ? 0 : 1);
    const TFeaTyp fea = (row.Steps & wFeaLine) ? Fea_Line : (row.Steps & wFeaPoint) ? Fea_Point : Fea_Centr;
    if ((row.Steps & (wFeaLine | wFeaPoint | wFeaCentr)) && r && r->LFeaM)
        r->LFeaM->SetActTypIDF(fea);
    if (!(row.Steps & wFormFirst))
        form();
    if (!(row.Steps & wNotShown))
        w->Show();
    if (row.Steps & wFocusMemo)
        pom.aC.CmdFocusX = w->Memo1();
}

void StartRow(TGdsPoly& g, const TStartRow& row) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = g.FObj.get();
    const uint16_t cmd = row.Cmd;
    auto snap = [&] {
        if (row.Snap >= 0)
            pom.aC.HledPar = pom.SetSnap(uint16_t(row.Snap));
    };
    // Flags, with the specials that come first.
    if (cmd == 64 || cmd == 65 || cmd == 66)
        NastavFlag1001(r && r->JeFeat);
    if (cmd == 223) {
        pom.SetDigitalizace(false);
        NastavFlag1001(true);
    }
    if (row.Steps & wSnapFirst)
        snap();
    if (row.Flags == FlagsL)
        NastavGlobFlags(r && r->XSezObj ? 50 : 18);
    else if (row.Flags != NoFlags)
        NastavGlobFlags(uint16_t(row.Flags));
    if (!(row.Steps & wSnapFirst))
        snap();
    if (cmd == 203)
        pom.aC.HledPar = 2;
    if (cmd == 245)
        pom.SetSnap(0);
    if (row.Kr && g.BRO())
        g.BRO()->KrStat = TKrStat{kr_LzeStorno};
    if (row.Cursor != 0 && cmd != 180)
        pom.Set_Cursor(row.Cursor);
    if (row.Ident)
        Disp().HledGlob.OnlyGds = &g;
    if (row.Typ != TFilt::None)
        g.HledETyp = FilterSet(row.Typ);
    if (cmd == 203 || cmd == 225 || cmd == 277)
        g.HledEKat = AllElemTypes();
    StartSpecial(g, cmd);
    if (row.Window)
        StartWindow(g, row);
}

void EndSpecial(TGdsPoly& g, uint16_t cmd) {
    TMainPomPort& pom = MainPomPort();
    switch (cmd) {
    case 147:
        pom.SetSnap(2);
        pom.Set_Cursor(-2);
        if (pom.aC.Obj.Source != 0)
            g.Cancel();
        break;
    case 180:
        if (g.FVybParCis)
            g.FVybParCis->Close();
        Drain();
        break;
    case 182: case 188:
        if (TGDSpom* aux = Disp().SpomGlob; aux && aux->PomVdkEl)
            aux->DelElem_(aux->PomVdkEl);
        g.WInter.reset();
        break;
    case 223:
        if (TGDSpom* aux = Disp().SpomGlob; aux && g.SymbXY)
            aux->DelElem_(g.SymbXY);
        if (pom.aC.Obj.Source != 0)
            g.Cancel();
        break;
    case 226:
        if (TWorkWindow* menu = AppWindow("TFMenuTxt", false))
            menu->Hide();
        if (TWorkWindow* lpis = AppWindow("TLpisWork", false); lpis && lpis->Showing())
            lpis->Hide();
        pom.SetSnap(2);
        break;
    case 227:
        if (pom.aC.Stat != 0) {
            pom.aC.Stat = 0;
            g.Cancel();
        }
        pom.SetSnap(2);
        break;
    case 245:
        if (g.FLpisPCN)
            g.FLpisPCN->Hide();
        pom.SetSnap(2);
        break;
    default:
        break;
    }
}

void EndRow(TGdsPoly& g, const TEndRow& row) {
    TMainPomPort& pom = MainPomPort();
    const uint16_t cmd = row.Cmd;
    if ((row.Steps & eCancelPicked) && pom.aC.Obj.Source != 0 && cmd != 147 && cmd != 223)
        g.Cancel();
    if ((row.Steps & eCancelBusy) && pom.aC.Stat != 0)
        g.Cancel();
    TWorkWindow* w = row.Window ? AppWindow(row.Window, false) : nullptr;
    if (row.Kind == TEndKind::Hide && w)
        w->Hide();
    if (row.Kind == TEndKind::Close && w) {
        w->Close();
        if (row.Steps & eWaitDrain)
            WorkGdsPorts().Wait(20);
        if (row.Steps & eDrainTwice) {
            Drain();
            Drain();
        }
    }
    if (row.Steps & eWaitDrain)
        Drain();
    if ((row.Steps & eOldSnap) && w)
        pom.SetSnap(uint16_t(w->OldSnap()));
    EndSpecial(g, cmd);
    if (!(row.Steps & eNoRecord))
        g.LastEndCmd = cmd;
    if (cmd == 114)
        pom.Set_Cursor(-2);
    if (cmd == 227)
        NastavFlag1001(false);
}

} // namespace

void TGdsPoly::StartCmd(uint16_t aCmd) {
    TMainPomPort& pom = MainPomPort();
    pom.aC.Stat = 0;
    if (const TStartRow* row = FindStartRow(aCmd))
        StartRow(*this, *row);
    NastavActFn(aCmd, true);
}

void TGdsPoly::EndCmd(uint16_t aCmd) {
    LastEndCmd = 0;
    if (const TEndRow* row = FindEndRow(aCmd))
        EndRow(*this, *row);
    TAbstractRepos* r = FObj.get();
    if (r && r->EdObj) {
        try {
            r->EdObj.reset();
        } catch (...) {
        }
    }
    if (BRO())
        BRO()->KrStat = {};
    HledEKat = AllElemTypes();
    HledETyp = AllElemTypes();
    if (r)
        r->EditForm = nullptr;
    NastavActFn(0, false);
}

int32_t TGdsPoly::SendToEditForm(int32_t wp, int32_t lp) {
    auto* w = FObj ? dynamic_cast<TWorkWindow*>(FObj->EditForm) : nullptr;
    if (!w || !w->HandleAllocated())
        return -1;
    return w->EditFormMsg(wp, lp);
}

void TGdsPoly::StartSpecPC(int32_t AIDF) {
    TWorkWindows* ws = WorkGdsPorts().Windows;
    if (!FLpisPCN && ws)
        FLpisPCN = ws->NewWindow("TFLpisPC");
    if (!FLpisPCN)
        return;
    FLpisPCN->SetGds(this);
    FLpisPCN->SetWIDF(AIDF);
    FLpisPCN->Show();
}

void TGdsPoly::TestArc1(int32_t RozlozArc, double Vyska_Usece) {
    if (!FObj || Gds_RO())
        return;
    int32_t count = 0;
    FObj->TestArc1(RozlozArc != 0, Vyska_Usece, count);
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
}

void TGdsPoly::TestPoznamky() {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    TLvl_Set all;
    all.set();
    TElem_Set centroids;
    centroids.set(116);
    centroids.set(122);
    r.StartObjInKatTyp(NoLimits(), true, r.St, centroids, all);
    while (r.NextObjekt(r.St))
        r.St.ActObj->AddElAtrNote("ElIa=" + std::to_string(r.St.ActObj->ElInd));
    if (r.St.ActObj)
        r.St.ActObj->Post();
}

} // namespace tarvo
