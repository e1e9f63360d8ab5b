/*
 * Takes an angle from an existing element in two steps held in StatSmer. In step 0 a click on a
 * found element fixes the base direction; in step 1 pointer moves choose a candidate angle and
 * show it as a mark, until a click or GDM_ACCEPT confirms it. Stop ends either step and sets the
 * search type, filter and cursor for the time after the pick.
 */
#include "tools/SmerPick.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/GdsPm.h"
#include "foundation/DAGeom.h"           // LokalniSouradnice, PolarniBod
#include "display/DgData_V.h"            // TGDSourceV::HledETyp
#include "foundation/DLibType.h"         // LibTypeCtx
#include "foundation/DLibType_Records.h" // NastavGlobFlags
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/commands/UActLst_Rows.h" // TSnapMode

namespace tarvo {

namespace {

TElem_Set TypesOf(const std::vector<uint8_t>& types) {
    TElem_Set s;
    for (uint8_t t : types)
        s.set(t);
    return s;
}

// The pick filter of a source that has one.
void SetFilter(TGDSource& g, const std::vector<uint8_t>& types) {
    // An empty list leaves the current filter in place.
    if (auto* v = dynamic_cast<TGDSourceV*>(&g); v && !types.empty())
        v->HledETyp = TypesOf(types);
}

} // namespace

// Returns true only with a result in rotation. GDM_FINISH sets ended but returns false, so callers
// have to look at both.
bool TSmerPick::Event(TGDSource& g, TEventRec& e, double& rotation, bool& ended) {
    TMainPom& pom = MainPom();
    TGDBroker* b = g.BRO();
    ended = false;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        if (StatSmer == 0) {
            // Cursor 4 marks the setup as done, so later moves skip it.
            if (b && b->GDBCursor == 4)
                break;
            if (b)
                b->KrStat = FRule.PickCancel ? KrCancel : TKrStat{};
            SetFilter(g, FRule.Types);
            NastavGlobFlags(2);
            pom.SetSnap(CmdNo(TSnapMode::fnSnapNear));
            pom.Set_Cursor(4);
            pom.PisStatus("Vyberte element určující stočení");
        } else {
            Mark(g, e.evP);
        }
        break;
    case GDM_MOUSEDOWN:
        // Exact match: a click with a modifier key held is ignored.
        if (!(e.evShift == platform::TShiftState{platform::ssLeft}))
            break;
        if (StatSmer == 1) {
            Stop(&g);
            rotation = FRule.Result(smx);
            ended = true;
            return true;
        }
        if (const TBlizkeGds& found = *Disp().BlizkeGlob; found.nBlizObj > 0) {
            const TObjSelect& o = found.BlizkeObj[0].o;
            TGDSource* src = o.Source ? GdsFromHandle(o.Source) : nullptr;
            TDPoint foot;
            double dir = 0;
            if (src && src->SmerBlizkyBod(o, foot, dir)) {
                StatSmer = 1;
                sm = dir;
                pb = FRule.AtSymbol ? Symbol : foot;
                // pb and pp span the base line against which Mark locates the pointer.
                pp = PolarniBod(pb, {100, sm});
                if (FRule.BaseBit0)
                    LibTypeCtx().HledTypZakl &= uint16_t(~1u);
                // Sets smx at once, so confirming without another move still has an angle.
                Mark(g, e.evP);
                pom.SetSnap(CmdNo(TSnapMode::fnSnapNone));
                pom.Set_Cursor(9);
                if (b)
                    b->KrStat = KrCancelRestart;
            }
        }
        break;
    case GDM_ACCEPT:
        if (StatSmer == 1) {
            Stop(&g);
            rotation = FRule.Result(smx);
            ended = true;
            return true;
        }
        break;
    case GDM_FINISH:
        Stop(&g);
        ended = true;
        break;
    default:
        break;
    }
    return false;
}

void TSmerPick::Mark(TGDSource& g, const TDPoint& pointer) {
    smx = FRule.Candidate(sm, LokalniSouradnice(pb, pp, pointer), JedeSmer);
    RemoveMark();
    if (TGDSpom* s = Disp().SpomGlob)
        FMark = s->AddPunkt(pb, 15, 3.0, smx, g.BRO() && g.BRO()->CerneOkno ? 9 : 14, 1, 0, 0);
}

void TSmerPick::RemoveMark() {
    if (TGDSpom* s = Disp().SpomGlob; s && FMark)
        s->DelElem_(FMark);
    // Cleared even when SpomGlob is gone, so no stale pointer remains.
    FMark = nullptr;
}

// The old state is read before the reset. A repeated Stop therefore leaves bit 0, the filter and
// the cursor alone.
void TSmerPick::Stop(TGDSource* g) {
    const bool was = JedeSmer != 0 || StatSmer != 0;
    JedeSmer = StatSmer = 0;
    RemoveMark();
    if (!was)
        return;
    if (FRule.BaseBit0)
        LibTypeCtx().HledTypZakl |= 1;
    if (g)
        SetFilter(*g, FRule.AfterEnd);
    if (TMainPom* pom = MainPomPtr())
        pom->Set_Cursor(platform::TCursor(FRule.EndCursor));
}

} // namespace tarvo
