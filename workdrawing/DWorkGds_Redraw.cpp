// The redraw pass of the work drawing: the display core's first-element hook draws the whole view in
// one uninterrupted pass (fills, elements, deferred texts, deferred symbols, vertex dots) and then
// reports no element, so the core's element loop neither pumps messages nor checks its abort key.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/GdsHlXY.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>

namespace tarvo {

namespace {

bool TextLike(int32_t typ) {
    switch (typ) {
    case 17:
    case 33:
    case 112:
    case 108:
    case 125:
    case 109:
    case 119:
    case 113:
    case 120:
    case 116:
    case 122:
        return true;
    default:
        return false;
    }
}

// Clears a flag of the drawing when the scope ends, also on failure.
struct TClearOnExit {
    bool& Flag;
    ~TClearOnExit() { Flag = false; }
};

// The fill pass draws the elements of area and fill features, and those of no kind: a shape drawn with
// its own fill under a feature of no kind is drawn filled when it is stored, as the outline over the
// fill is drawn for these three kinds, and must stay so (of every feature without a catalogue).
bool FillsFeature(const TFeatureRec& f) {
    return f.Typ == Fea_None || f.Typ == Fea_Area || f.Typ == Fea_Fill;
}

// An element's feature is the catalogue's, its unknown feature, or the active one that it already has:
// when none of them fills, the pass draws nothing and need not walk.
bool MayFill(const TAbstractRepos& r) {
    if (!r.LFeaM)
        return true;
    const auto feats = r.LFeaM->Features();
    return FillsFeature(r.LFeaM->NulFeat) || FillsFeature(r.aFeat()) ||
           std::any_of(feats.begin(), feats.end(), FillsFeature);
}

} // namespace

TEntita* TGdsPoly::GetFirstElemPrim() {
    if (!Leaving() && FObj && !FObj->UpdateMode())
        Prekresli(0);
    return nullptr;
}

TEntita* TGdsPoly::GetNextElemPrim() {
    return nullptr;
}

void TGdsPoly::DrawCurrentElem(uint16_t) {}

bool TGdsPoly::TextSwitchOn(int32_t typ) const {
    switch (typ) {
    case 17:
        return PltPopis;
    case 33:
    case 112:
        return PltDim;
    case 108:
    case 125:
        return PltPcb;
    case 109:
    case 119:
        return PltVys;
    case 116:
    case 122:
        return PltCparc;
    default:
        return true; // symbols
    }
}

void TGdsPoly::StartDrawCursor(TRepStatRec& c, const TDRect& work) {
    if (FVlvl->JeTopoF)
        FObj->StartObjektyF(work, false, c, 0, FVlvl->wBits.get());
    else
        FObj->StartObjekty(work, false, c);
}

void TGdsPoly::Prekresli(uint16_t aMod) {
    AddTree = false;
    SetDrawParam(0);
    if (!FVlvl || !FObj)
        return;
    MTecky->Clear();
    MOchr->Clear();
    FIndGds = 0;
    if (BRO()) {
        const auto& l = BRO()->GDS_L;
        FIndGds = int32_t(std::find(l.begin(), l.end(), this) - l.begin());
    }
    const TDRect work = WorkRect();
    TRepStatRec& c = FObj->dSt;
    TClearOnExit fixGuard{FixDhd};
    TClearOnExit fillGuard{PltFill};
    const int32_t q = FVlvl->QydVzhled;

    if (PltFill && MayFill(*FObj)) {
        StartDrawCursor(c, work);
        if (!FVlvl->JeTopoF) {
            c.TPR.ltyp.reset();
            for (const int32_t t : {6, 111, 114, 123})
                c.TPR.ltyp.set(size_t(t));
        }
        while (FObj->NextObjektRO(c)) {
            const TFeatureRec& f = FObj->aFeat();
            if (FObj->LFeaM && !FillsFeature(f))
                continue;
            if (q == 1 && ((f.KrAtr & 0x8000) || f.Name.Str() == "V\xFDpl\xF2 budov"))
                continue;
            if ((q == 2 || q == 3) && (f.KrAtr & 0x4000))
                continue;
            FixDhd = false;
            TElemObj& el = *c.ActObj;
            FObj->ObjToMemObj(el);
            if (!(FObj->FFillAtrRec.fStat & 0x82))
                DrawElement(&el, aMod);
        }
        FlushCash();
    }
    VyplnPrehleduLV(aMod);
    VyplnPorovnani(aMod, work);
    VyplnPloch(aMod);
    VyplnPlanu(aMod);
    PltFill = false;

    StartDrawCursor(c, work);
    TClearOnExit treeGuard{AddTree};
    AddTree = CurrentView && CurrentView->ViewTree;
    OdlozeneTexty.clear();
    OdlozeneTexty.reserve(8192);
    const bool deferTexts = FVlvl->TextyNakonec;
    FLineRun = true;
    TClearOnExit runGuard{FLineRun};
    while (FObj->NextObjektRO(c)) {
        TElemObj& el = *c.ActObj;
        if (el.eh().EFlag & 0x8000)
            continue;
        const int32_t typ = el.TypEl();
        if (deferTexts && TextLike(typ)) {
            if (TextSwitchOn(typ))
                OdlozeneTexty.push_back(el.ElInd);
            continue;
        }
        DrawStoreElem(el, aMod);
    }
    FLineRun = false;
    for (const int32_t n : OdlozeneTexty)
        if (FObj->GotoObj_(c, n))
            DrawStoreElem(*c.ActObj, aMod);
    if (AddTree && FObj->EdIndex > 0 && FObj->GotoElInd(FObj->EdIndex, c)) {
        CurrentView->ViewTree->AddObj(FIndGds, FObj->EdIndex, c.ActObj->GetLimits());
        if (BRO())
            BRO()->EdElViewTree(FIndGds, FObj->EdIndex);
    }
    AddTree = false;
    FlushCash();
    KresliOdlozeneZnacky();
    MalujBod = true;
    KresliBodySeznamu(aMod, work);
    if (!FVlvl->LomBody && DelatTecky)
        KresliTecky();
}

void TGdsPoly::KresliBodySeznamu(uint16_t aMod, const TDRect& work) {
    TXyzObj0* sez = FObj->XSezObj.get();
    TGdsHledXY* ind = sez ? sez->HledInd() : nullptr;
    if (!ind)
        return;
    ind->StartInRect(work);
    while (ind->NextFromRect(RedrObj.Data))
        DrawElement(static_cast<TElemObj*>(nullptr), aMod);
}

void TGdsPoly::RedrawSource() {
    TGDBroker* b = BRO();
    if (!b || b->Destroying())
        return;
    TPassHold<TGDSource> hold(*this);
    b->ForEachView([&](TGDView* v) {
        if (Leaving() || b->IndexOf(this) < 0)
            return false;
        TPassHold<TGDView> view(*v);
        v->WCan = v->Can;
        SetView(v);
        v->Paint(nullptr);
        KresliBody();
        return true;
    });
}

void TGdsPoly::DrawStoreElem(TElemObj& el, uint16_t aMod) {
    FixDhd = false;
    if (FObj->ObjToMemObj(el))
        DrawElement(&el, aMod);
}

} // namespace tarvo
