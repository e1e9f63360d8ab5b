// The parcels of an object drawing (source type "DKMO") in the program's list of selected parcels
// "Výběr parcel": collected by the fence or by a parcel identification, each once, and their areas
// drawn highlighted.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Okna.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "display/DgElem.h"           // TGdsComplexElem
#include "foundation/DSysUtil_Forms.h" // SendToAllForms
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Repos.h"

namespace tarvo {

namespace {

constexpr uint16_t GDM_SELECTIONCHANGED = 1345; // to every form: the selection changed, wParam its count

bool JeObjektovy(const TGdsPoly& g) {
    return g.SourceType() == "DKMO";
}

// The entry of the centroid-index record into the list unless it holds it already.
void AddOnce(TFQyoObjSelPort& list, const TSelObjRecN& e) {
    if (list.DuplLink(e) < 0)
        list.AddElement(e);
}

} // namespace

void TGdsPoly::ObjInFence1() {
    TGdsComplexElem* fence = MainPomPort().GlobFence();
    TFQyoObjSelPort* list = AppWindowAs<TFQyoObjSelPort>(TWinClass::TFQyoObjSel);
    if (!JeObjektovy(*this) || !fence || !list || !FObj || !FObj->CentrId)
        return;
    TAbstractRepos& r = *FObj;
    r.StartObjInKatTyp(fence->GetLimD(), false, r.i_St, ElemTypes({116, 122}), TLvl_Set().set());
    while (r.NextObjekt(r.i_St)) {
        TElemObj& el = *r.i_St.ActObj;
        if (!el.FencePresah(*fence))
            continue;
        if (TSelObjRecN e; ParcelEntry(el, e))
            AddOnce(*list, e);
    }
    SendToAllForms(GDM_SELECTIONCHANGED, list->PocElement());
    ZobrazVybraneAE(false);
}

bool TGdsPoly::ParcelEntry(const TElemObj& el, TSelObjRecN& e) {
    const uint8_t typ = TypeCode(el.eh().Typ);
    const bool area = typ == 114 || typ == 123;
    if (!FObj || !FObj->CentrId || (!area && typ != 116 && typ != 122))
        return false;
    TCentrIndex& idx = *FObj->CentrId;
    e.v = this;
    el.ToCentrIndex2(e.o);
    // Of the records of the number, the one of this element.
    int32_t iz = -1, ik = -1;
    idx.GetCentrIdx_(e.o, iz, ik);
    for (int32_t i = iz; i >= 0 && i <= ik; ++i)
        if ((area ? idx.GetIndA(i) : idx.GetInd(i)) == el.ElInd) {
            e.o = *idx.GetRecPtr(i);
            return true;
        }
    return false;
}

bool TGdsPoly::SelParcIdent(const TParcIdentRecN& id, TFQyoObjSelPort& list, TDRect& ext) {
    if (!JeObjektovy(*this) || !FObj || !FObj->CentrId)
        return false;
    TAbstractRepos& r = *FObj;
    TSelObjRecN e;
    e.v = this;
    e.o.ccN = ParcPartsToNParCis(id);
    int32_t iz = -1, ik = -1;
    r.CentrId->GetCentrIdx_(e.o, iz, ik);
    if (iz < 0)
        return false;
    e.o = *r.CentrId->GetRecPtr(iz);
    // The area's extent, else the centroid's.
    const bool area = e.o.indA > 0 && r.GotoObj_(r.dSt, e.o.indA);
    if (!area && !(e.o.ind > 0 && r.GotoObj_(r.dSt, e.o.ind)))
        return false;
    ext = r.dSt.ActObj->GetLimits();
    AddOnce(list, e);
    return true;
}

void TGdsPoly::RedrawSel1AE(const TSelObjRecN& e, bool erase) {
    if (e.v != this)
        return;
    VPohledech(false, [&](TGDView& v) {
        SetView(&v);
        SetDrawParam(0);
        Zobraz1AE(e, erase);
        FlushCash();
    });
}

void TGdsPoly::ZobrazVybraneAE(bool erase) {
    TFQyoObjSelPort* list = AppWindowAs<TFQyoObjSelPort>(TWinClass::TFQyoObjSel);
    if (!list)
        return;
    TSelObjRecN e;
    for (int32_t i = 0; i < list->PocElement(); ++i)
        if (list->GetElement(i, e) && e.v == this)
            Zobraz1AE(e, erase);
}

} // namespace tarvo
