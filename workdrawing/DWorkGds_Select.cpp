// Selection of the work drawing: the selection definition applied to the store's elements, batch
// changes bracketed for the listeners, confirmations before destructive operations, and redraws.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Param.h"
#include "workdrawing/DWorkGds_Ports.h"

#include "display/DgContext.h"
#include "display/DgData_SelDef.h"
#include "display/DgElem.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"

namespace tarvo {

namespace {

// Elements with this flag are passed over by the fence selection and by the walk through selected
// centroids.
constexpr uint16_t efNotDrawn = 0x8000;
constexpr uint32_t esSelected = 0x2; // bit of the element's state word

bool English() {
    return Disp().ShellSettings.English;
}

// Yes of a task-modal question.
bool Confirmed(const std::string& title, const std::string& text) {
    return WorkGdsPorts().Dialogs->YesNo(title, text);
}

void RedrawAllViews() {
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_REDRAWALL, 0);
}

} // namespace

// An element must pass each test that the definition switches on; without a definition everything
// is accepted.
bool TGdsPoly::SelDefPrijme(const TElemObj& el) const {
    const TSelDefParam* d = SelDef ? SelDef->DefM() : nullptr;
    if (!d)
        return true;
    // The range is tested before the table is read, so a level of 128 or more is refused rather
    // than looked up. Types are handled the same way below.
    if ((d->SelStat & ssLevels) && (el.LvlEl() >= 128 || !d->LvlM[el.LvlEl()]))
        return false;
    if ((d->SelStat & ssTypes) && (el.TypEl() >= 128 || !d->TypM[el.TypEl()]))
        return false;
    // By features, bit 0 stands for the elements without one.
    if ((d->SelStat & ssFeatures) && d->SEBits &&
        (el.IdfEl() >= d->SEBits->Size() || !d->SEBits->GetBit(el.IdfEl())))
        return false;
    const uint16_t flag = el.eh().EFlag;
    // Kinds 1 and 2 are opposites, with and without the VFK flag; 3 wants the cancelled flag.
    // Other values set no limit.
    switch (d->VfkElem) {
    case 1:
        return flag & EFlagVfk;
    case 2:
        return !(flag & EFlagVfk);
    case 3:
        return flag & EFlagVfkZrus;
    default:
        return true;
    }
}

int32_t TGdsPoly::LimRecalc() {
    return FObj ? FObj->RecalcLimits() : 0;
}

int32_t TGdsPoly::CountEnt() {
    return FObj ? FObj->Count() : 0;
}

int32_t TGdsPoly::CountSelection() {
    return FObj ? FObj->SelObjCount() : 0;
}

bool TGdsPoly::ClearSelection() {
    if (!FObj)
        return false;
    // Counted before the selection is cleared, so the result tells whether there was anything to
    // clear.
    const bool had = FObj->SelObjCount() > 0;
    FObj->DeSelectAll();
    return had;
}

bool TGdsPoly::SetSelection(TRepStatRec& c, TSelectType SelTyp) {
    return c.ActObj && c.ActObj->SetSelection(SelTyp);
}

// Uses FObj->wSt, the state that the walks in this class also run on, so it must not be called in
// the middle of one.
bool TGdsPoly::SetSelectionInd(int32_t elInd, TSelectType SelTyp) {
    return FObj && FObj->GotoObj_(FObj->wSt, elInd) && SetSelection(FObj->wSt, SelTyp);
}

bool TGdsPoly::SelectObject(const TObjSelect& oi, TSelectType SelTyp) {
    if (!FObj || !FObj->GotoObj_(FObj->wSt, oi.Data.IDO4))
        return false;
    TElemObj& el = *FObj->wSt.ActObj;
    // The definition is asked first, so an element it refuses keeps its selection state and is not
    // redrawn.
    if (!SelDefPrijme(el) || !SetSelection(FObj->wSt, SelTyp))
        return false;
    // The redraws find the element by its index, so the change is posted before them.
    el.Post();
    RedrawElemMode_ID(el.ElInd, 0, true);
    RedrawElemMode_ID(el.ElInd, 0, false);
    return true;
}

// Only narrows what the walk visits; FenceSelectObject still puts each element to SelDefPrijme.
// FObj must exist, and without a fence the walk has no limits.
void TGdsPoly::StartSelectionWalk(TGdsComplexElem* Fnc) {
    TAbstractRepos& r = *FObj;
    const bool noRect = !Fnc;
    const TDRect lim = Fnc ? Fnc->GetLimD() : NoLimits();
    const TSelDefParam* d = SelDef ? SelDef->DefM() : nullptr;
    const bool byFeatures = d && (d->SelStat & ssFeatures) && d->SEBits;
    // "Viditelnost v aktivním okně ": what the drawing's view shows, through its feature filter when on.
    if (d && d->TypVyber == 1 && FVlvl) {
        // The view's feature bits count only while its filter is on; otherwise the plain walk is
        // used. The definition's own sets do not steer this walk.
        if (FVlvl->JeTopoF && FVlvl->wBits)
            r.StartObjektyF(lim, noRect, r.wSt, 0, FVlvl->wBits.get());
        else
            r.StartObjekty(lim, noRect, r.wSt);
        return;
    }
    // The store's feature walk leaves out the elements without a feature: with bit 0 ("Bez FID") every type
    // and level is walked (features exclude levels), and the definition's bits decide.
    if (byFeatures && d->SEBits->Size() > 0 && d->SEBits->GetBit(0))
        r.StartObjInKatTyp(lim, noRect, r.wSt, TElem_Set().set(), TLvl_Set().set());
    else if (byFeatures)
        r.StartObjektyF(lim, noRect, r.wSt, 0, d->SEBits.get());
    else if (d)
        r.StartObjInKatTyp(lim, noRect, r.wSt, d->TypM, d->LvlM);
    else
        r.StartObjekty(lim, noRect, r.wSt);
}

// Applies SelTyp to the elements that pass the definition and the fence; a null fence means the
// whole drawing. The result tells whether any element changed.
bool TGdsPoly::FenceSelectObject(TGdsComplexElem* Fnc, TSelectType SelTyp) {
    if (!FObj)
        return false;
    TAbstractRepos& r = *FObj;
    const TSelDefParam* d = SelDef ? SelDef->DefM() : nullptr;
    const bool withPoints = d && (d->SelStat & ssListPoints);
    bool changed = false;
    // Must be a named object declared before the walk: it then lasts until the return and encloses
    // all the changes, where a temporary would end at once.
    const TSelObjUpdate batch(r);
    StartSelectionWalk(Fnc);
    while (r.NextObjekt(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        if ((el.eh().EFlag & efNotDrawn) || !SelDefPrijme(el))
            continue;
        if (withPoints && el.SelBodSezCount() < 1)
            continue;
        if (Fnc && !el.FencePresah(*Fnc))
            continue;
        // SetSelection stands first in the condition so that it runs for each element. With the
        // operands swapped, the walk would stop selecting after the first change.
        changed = SetSelection(r.wSt, SelTyp) || changed;
    }
    // The loop leaves wSt behind, so an element still current there is posted before the batch
    // ends.
    if (r.wSt.ActObj)
        r.wSt.ActObj->Post();
    return changed;
}

double TGdsPoly::LengthSelectObj() {
    if (!FObj || FObj->SelObjCount() == 0)
        return 0;
    TAbstractRepos& r = *FObj;
    double sum = 0;
    r.StartObjekty(NoLimits(), true, r.wSt);
    // Adds up GetLengthL of the selected elements in a read-only walk, in whatever order the store
    // gives them.
    while (r.NextObjektRO(r.wSt))
        if (r.wSt.ActObj->ElIdx.eStat & esSelected)
            sum += r.wSt.ActObj->GetLengthL();
    return sum;
}

// Starts the walk and returns its first hit through NextSelectCentr. Both go on from FObj->wSt, so
// no other walk on it may come between the calls.
bool TGdsPoly::FirstSelectCentr(void*& elem) {
    if (!FObj)
        return false;
    TElem_Set centroids;
    centroids.set(116);
    centroids.set(122);
    FObj->StartObjInKatTyp(NoLimits(), true, FObj->wSt, centroids, Levels1To127());
    return NextSelectCentr(elem);
}

bool TGdsPoly::NextSelectCentr(void*& elem) {
    // elem is not allocated here: it must already point to the caller's record, and null ends the
    // search with false.
    if (!FObj || !elem)
        return false;
    TAbstractRepos& r = *FObj;
    while (r.NextObjektRO(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        if ((el.eh().EFlag & efNotDrawn) || !(el.ElIdx.eStat & esSelected))
            continue;
        if (el.TypEl() != 116 && el.TypEl() != 122)
            continue;
        // The record behind elem has to be a THlParCisRec_2, since the cast cannot check it. It is
        // overwritten by each hit and left as it was when none remains.
        el.ToHlParCisRec(*static_cast<THlParCisRec_2*>(elem));
        return true;
    }
    return false;
}

int32_t TGdsPoly::DeleteSelection() {
    // A count of zero also covers a missing FObj, so the pointer can be used below without another
    // test.
    if (CountSelection() == 0)
        return 0;
    std::string title = "Dotaz", text = "Zrušit vybrané objekty ?";
    if (English()) {
        title = "Confirmation";
        text = "Delete all selected ?";
    } else if (FObj->ModEditVFK()) {
        text = "DKM mód!\rNěkteré elementy z VFK nebudou zrušeny\rZrušit vybrané objekty ?";
    }
    // A drawing closed while the question was up is left as it was.
    if (!Confirmed(title, text) || Leaving())
        return 0;
    const int32_t n = FObj->DelSelected();
    // The views are redrawn only when the store reports a change.
    if (n != 0)
        RedrawAllViews();
    return n;
}

int32_t TGdsPoly::UnDeleteVfkSelection() {
    if (CountSelection() == 0)
        return 0;
    // The second question is asked only after a yes to the first, and Leaving is tested last
    // because the drawing may close while either is up.
    if (!Confirmed("Dotaz", "Odstranit u vybraných objektů\rpříznak zrušit ve VFK ?") ||
        !Confirmed("Potvrzení", "Opravdu chcete zrušit příznak zrušit ve VFK ?") || Leaving())
        return 0;
    const int32_t n = FObj->UnDelVeVFKSelected();
    if (n != 0)
        RedrawAllViews();
    return n;
}

} // namespace tarvo
