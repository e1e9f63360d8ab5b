// The active direction of line input: a fixed direction set from two points or picked from an element
// (along it or perpendicular to it), the locks of direction and length, and their commands.
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/DgData_V.h" // TGDSourceV::HledETyp
#include "display/GdsPm.h"
#include "foundation/DAGeom.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "platform/Messages.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/UActLst.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_FIXSMER

#include <algorithm>
#include <bitset>
#include <numbers>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr double Pi = std::numbers::pi;
// These are bits of the value FixEdLineStat returns. Direction and automatic lock fill its two
// lowest bits, so FixSmerCmd can read the pair as fix & 3.
constexpr uint8_t FixDirection = 1, FixAuto = 2, FixLength = 16;
constexpr uint16_t AutoLockBit = 0x4000;
constexpr uint32_t GDM_FIXAUTO = 1281;

// The element types a direction can be picked from, as the four 32-bit words of the set.
TElem_Set StocElemTypes() {
    // Bit b of word w stands for type w * 32 + b: 0x20040 in word 0 has bits 6 and 17 set, which
    // puts types 6 and 17 in the set.
    TElem_Set set;
    const uint32_t words[] = {0x20040, 0, 0, 0x0B4A8000};
    for (size_t w = 0; w < 4; ++w)
        for (size_t b = 0; b < 32; ++b)
            if (words[w] >> b & 1)
                set.set(w * 32 + b);
    return set;
}

} // namespace

void TMainPom::SetFix_Smer(double d) {
    const double n = NormAngle(d);
    TFixSmerStav& f = FixSmerStav;
    // Compared before the broker's value is overwritten; afterwards the two would be equal and the
    // change would go unnoticed.
    if (n != GDB->Fix_Smer)
        f.Flags |= FixSmerChanged;
    GDB->Fix_Smer = n;
    f.Smer = n;
    f.Flags |= FixSetBySmer;
    // Entry i is the direction turned by i quarter turns. Normalising can wrap a later entry below
    // an earlier one, hence the sort.
    for (size_t i = 0; i < f.Hlavni.size(); ++i)
        f.Hlavni[i] = NormAngle(n + double(i) * Pi / 2);
    std::sort(f.Hlavni.begin(), f.Hlavni.end());
}

// GetFixSmer calls this on every mouse move until an element is picked. Running lets only the
// first call save the state; a second save would record the pick's own settings, and StopStoc
// would put those back.
void TMainPom::StartStoc(TGDSource* src) {
    TStocSaved& s = FStoc;
    if (s.Running)
        return;
    TGDBroker& b = *GDB;
    THledGlob& h = Disp().HledGlob;
    TLibTypeContext& words = LibTypeCtx();
    s = {};
    s.Running = true;
    s.Cmd = Cmd;
    s.Bit12 = words.HledTypAkt & 0x1000;
    s.SnapEdi = b.SnapEdi();
    s.Digitalizace = b.Digitalizace;
    b.SetSnapEdi(false);
    b.Digitalizace = false;
    s.KrStat = b.KrStat;
    if (auto* v = dynamic_cast<TGDSourceV*>(src)) {
        s.HledETyp = v->HledETyp;
        v->HledETyp = StocElemTypes();
    }
    s.HledPar = h.HledPar;
    s.HledTypN = words.HledTypAkt;
    s.OnlyGds = h.OnlyGds;
    h.OnlyGds = nullptr;
    b.KrStat = KrCancel;
    // Sets bits 1 and 11 and clears bits 0 and 12: a base word of 0x1001 gives 0x802. Without bit
    // 1, Identifikace0 would search with kind 1 instead of the snap mode chosen below.
    words.HledTypAkt = static_cast<uint16_t>((2050 | words.HledTypZakl) & ~0x1001);
    SetSnap(CmdNo(TSnapMode::fnSnapNear));
    Set_Cursor(4);
    // Assigned, not added, so that FixPicked and FixPickEnded of an earlier pick are dropped.
    FixSmerStav.Flags = FixPickStarted;
}

// Expects the source StartStoc was given, as the saved element types go back into it. The saved
// state returns only after a started pick; the arrow, mode, cursor and snap are reset in either
// case.
void TMainPom::StopStoc(TGDSource* src) {
    TStocSaved& s = FStoc;
    TGDBroker& b = *GDB;
    THledGlob& h = Disp().HledGlob;
    if (s.Running) {
        Cmd = s.Cmd;
        b.Digitalizace = s.Digitalizace;
        if (auto* v = dynamic_cast<TGDSourceV*>(src))
            v->HledETyp = s.HledETyp;
        h.HledPar = s.HledPar;
        // Bit 12 comes from Bit12, read before StartStoc switched SnapEdi off; the other bits come
        // from the word saved after that.
        LibTypeCtx().HledTypAkt = static_cast<uint16_t>((s.HledTypN & ~0x1000) | (s.Bit12 ? 0x1000 : 0));
        b.KrStat = s.KrStat;
        h.OnlyGds = s.OnlyGds;
        b.SetSnapEdi(s.SnapEdi);
        s.Running = false;
    }
    if (TGDSpom* spom = Disp().SpomGlob)
        spom->DelElem_(spom->FixSmerEl);
    FixSmerStav.Mode = 0;
    Set_Cursor(2);
    SetSnap(CmdNo(TSnapMode::fnSnapVert));
    FixSmerStav.Flags |= FixPickEnded;
}

// The arrow at the picked point, along the element or against it (perpendicular in mode 2), towards
// the side where the pointer is.
void TMainPom::DrawFixArrow(const TDPoint& pointer) {
    TFixSmerStav& f = FixSmerStav;
    const TDPoint local = LokalniSouradnice(f.Bod1, f.Bod2, pointer); // (along, across)
    const double line = AzimuthDP(f.Bod1, f.Bod2);
    // With the element at 0.5 rad and the pointer behind Bod1 the arrow points to 0.5 + Pi; in
    // mode 2 a pointer on the non-negative side gives 0.5 + Pi / 2. An offset of zero counts as
    // the positive side.
    f.SmerSipky = f.Mode == 2 ? NormAngle(line + Pi / 2 + (local.Y >= 0 ? 0 : Pi))
                              : NormAngle(line + (local.X >= 0 ? 0 : Pi));
    TGDSpom* s = Disp().SpomGlob;
    if (!s)
        return;
    s->DelElem_(s->FixSmerEl);
    s->FixSmerEl = s->AddPunkt(f.Bod1, 15, 3, f.SmerSipky, GDB->CerneOkno ? 9 : 14, 1, 0, 0);
}

// Handles one event of the pick: a move starts it, a press picks the element, further moves turn
// the arrow, and a press or accept finishes. Returns true only if Fix_Smer really changed. A
// nested call returns false at once.
bool TMainPom::GetFixSmer(TEventRec& e, TGDSource* src) {
    if (Jede_smd)
        return false;
    Jede_smd = true;
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{Jede_smd};
    TFixSmerStav& f = FixSmerStav;
    TGDBroker& b = *GDB;
    // Read once, before the switch, so the press that picks the element cannot also finish the
    // pick.
    const bool picked = f.Flags & FixPicked;
    bool result = false;
    auto finish = [&] {
        // The fixed direction is opposite to the arrow. It and the mode are copied first because
        // StopStoc sets Mode to 0.
        const double dir = NormAngle(f.SmerSipky + Pi);
        const uint16_t mode = f.Mode;
        StopStoc(src);
        if (mode == 1 || mode == 2) {
            const double before = b.Fix_Smer;
            SetFix_Smer(dir);
            result = b.Fix_Smer != before;
        }
    };
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (!picked) {
            StartStoc(src);
            PisStatus(Disp().ShellSettings.English ? "Chooce element to set active angle"
                                                   : "Vyberte element určující stočení");
        } else {
            b.HidePomCur();
            DrawFixArrow(e.evP);
        }
        break;
    case GDM_MOUSEDOWN:
        if (e.evShift != TShiftState{platform::ssLeft})
            break;
        if (picked) {
            finish();
            break;
        }
        if (const TBlizkeGds& found = *Disp().BlizkeGlob; found.nBlizObj > 0) {
            const TObjSelect& o = found.BlizkeObj[0].o;
            TGDSource* g = o.Source ? GdsFromHandle(o.Source) : nullptr;
            TDPoint p;
            double sm = 0;
            if (g && g->SmerBlizkyBod(o, p, sm)) {
                f.Flags |= FixPicked;
                f.Bod1 = p;
                // Only the direction from Bod1 to Bod2 is used later, so the distance of 100 is
                // arbitrary.
                f.Bod2 = PolarniBod(p, {100, sm});
                DrawFixArrow(e.evP);
                SetSnap(CmdNo(TSnapMode::fnSnapNone));
                Set_Cursor(9);
                b.KrStat = KrCancelRestart;
            }
        }
        break;
    case GDM_ACCEPT:
        if (picked)
            finish();
        break;
    case GDM_FINISH:
        StopStoc(src);
        break;
    default:
        break;
    }
    if (f.Flags & FixPickEnded)
        MessageBus().PostToAllForms(GDM_FIXSMEREND, result ? 1 : 0, int64_t{f.Flags});
    return result;
}

void TMainPom::SetFixAutoSmer(bool on) {
    FixAutoSmer = on;
    uint16_t& dyna = LibTypeCtx().HledTypZakl;
    dyna = static_cast<uint16_t>(on ? dyna | AutoLockBit : dyna & ~AutoLockBit);
    MessageBus().PostToAllForms(GDM_FIXAUTO, on ? 1 : 0);
}

// Switching the automatic lock off releases the direction lock too: 19 (1 + 2 + 16) becomes 16 on
// 'A'. 'D' and 'S' flip just their own bit.
void TMainPom::FixKey(int64_t key) {
    const uint8_t fix = FixEdLineStat();
    switch (key) {
    case 'A':
        SetFixEdLineStat(fix & FixAuto ? fix & ~(FixAuto | FixDirection) : fix | FixAuto);
        break;
    case 'D':
        SetFixEdLineStat(fix ^ FixLength);
        break;
    case 'S':
        SetFixEdLineStat(fix ^ FixDirection);
        break;
    default:
        break;
    }
}

void TMainPom::FixSmerCmd(uint16_t cmd, TCmdAction* action) {
    TFixSmerStav& f = FixSmerStav;
    TGDBroker& b = *GDB;
    switch (cmd) {
    case 10: // two points
        f.Flags = 0;
        if (GetSmer2DP()) {
            SetFix_Smer(ActSmer);
            MessageBus().SendToAllForms(GDM_FIXSMER, 0, &b.Fix_Smer);
        }
        break;
    case 11: // along an element
    case 12: { // perpendicular to one
        const uint16_t mode = cmd == 11 ? 1 : 2;
        // Repeating the active command switches the pick off, while the other one replaces it:
        // mode 1 with command 12 goes on to mode 2. Nothing is picked here; the next mouse move in
        // GetFixSmer starts the pick.
        if (f.Mode != 0) {
            const bool same = f.Mode == mode;
            b.EndInput();
            f.Mode = 0;
            if (same)
                break;
        }
        f.Flags = 0;
        f.Mode = mode;
        break;
    }
    case 138: // automatic direction lock
    case 140: // direction lock
    case 142: { // length lock
        const uint8_t bit = cmd == 138 ? FixAuto : cmd == 140 ? FixDirection : FixLength;
        TGDSpom* s = Disp().SpomGlob;
        TGDSpomEl* kolmo = s ? s->SmerKolmo : nullptr;
        if (kolmo)
            kolmo->HideEl();
        // The same rule as 'A' in FixKey: with flags 3, command 138 leaves 1 after the flip and
        // then 0.
        uint8_t fix = FixEdLineStat() ^ bit;
        if (bit == FixAuto && !(fix & FixAuto))
            fix &= ~FixDirection;
        SetFixEdLineStat(fix);
        if (action)
            action->SetChecked((fix & bit) != 0);
        if (kolmo) {
            // The length lock is masked out, so it does not affect the colour.
            const uint8_t lock = fix & 3;
            kolmo->SetElColor(lock == 3 ? 14 : lock == 2 ? 9 : 5);
            kolmo->ShowEl();
        }
        break;
    }
    default:
        break;
    }
}

} // namespace tarvo
