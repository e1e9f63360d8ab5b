// One element of the work drawing redrawn in a mode in every view that shows the drawing.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

namespace {

// Printer views and views without parameters never count as showing a drawing.
bool Shows(const TGDView& v, const TGDSource* g) {
    if (v.CTRIsPrinter || !v.ParView())
        return false;
    for (const auto& p : v.ParView()->GDSV)
        if (p->GDS == g)
            return true;
    return false;
}

// Areas drawn with a fill get their outline drawn once more over it.
bool OutlineOverFill(int32_t typ, uint16_t kind) {
    const bool area = typ == 6 || typ == 111 || typ == 114 || typ == 123;
    return area && (kind == Fea_None || kind == Fea_Area || kind == Fea_Fill);
}

} // namespace

void TGdsPoly::RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) {
    if (Leaving() || !FObj)
        return;
    // The element stays owned by this cursor while it is drawn, so the raw pointer holds only as
    // long as nothing moves St.
    TRepStatRec& c = FObj->St;
    if (!FObj->GotoElInd(ID, c) || !c.ActObj)
        return;
    RedrawStoreElemMode(c.ActObj.get(), mode, doBMP);
}

void TGdsPoly::RedrawStoreElemMode(TElemObj* el, uint16_t mode, bool doBMP) {
    if (Leaving() || !FObj || !BRO())
        return;
    for (TGDView* v : BRO()->GDV) {
        if (!Shows(*v, this))
            continue;
        if (doBMP) {
            if (!v->BMP)
                continue;
            // The target is chosen before SetView. WCan keeps pointing at it after the redraw, so
            // later code that needs the window must set WCan itself.
            v->WCan = &v->BMP->Canvas();
        } else {
            if (!v->Can)
                continue;
            if (!FObj->UpdateMode())
                v->Paint(nullptr);
            v->WCan = v->Can;
        }
        XorMod = false;
        SetView(v);
        SetDrawParam(0);
        // DrawElement can change DhElem vertex by vertex, so the header is copied now for the
        // outline pass.
        TDispHdr kept;
        if (el) {
            FObj->ObjToMemObj(*el);
            if (FObj->LFeaM)
                FObj->SetaIDF(el->IdfEl());
            kept = FObj->DhElem;
        } else {
            MalujBod = true;
        }
        if (mode != 0)
            DelatTecky = false;
        FixDhd = false;
        DrawElement(el, mode);
        if (el && FObj->LFeaM && OutlineOverFill(el->TypEl(), FObj->aFeat().Typ)) {
            FixDhd = false;
            // With PltFill off, DrawByType leaves FFillState false, and the second pass adds the
            // outline without filling again.
            PltFill = false;
            FObj->DhElem = kept;
            DrawElement(el, mode);
        }
        // The cached lines go out first, so the deferred symbols and the dots lie on top of them.
        FlushCash();
        FixDhd = false;
        KresliOdlozeneZnacky();
        if (DelatTecky)
            KresliTecky();
    }
}

} // namespace tarvo
