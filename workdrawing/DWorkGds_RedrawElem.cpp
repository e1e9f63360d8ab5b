// Single-element redraws of the work drawing in every view that shows it (on the window, into the back
// buffer, in a mode of the renderer), and the XOR overlay of a view: the listed parcels, the selected
// list points, the temporary elements, the neighbours of the element under edit and that element itself.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgLayerViews.h" // DrawInViews
#include "display/PixHled_Lists.h"
#include "platform/Bitmap.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Okna.h"

#include <functional>

namespace tarvo {

namespace {

using platform::TPenMode;

// Puts the canvas's pen mode back when the scope ends, also on failure.
class TPenModeGuard {
public:
    explicit TPenModeGuard(platform::TCanvas* c) : FCan(c), FMode(c ? c->Pen.Mode : platform::pmCopy) {}
    ~TPenModeGuard() {
        if (FCan)
            FCan->Pen.Mode = FMode;
    }
    TPenModeGuard(const TPenModeGuard&) = delete;
    TPenModeGuard& operator=(const TPenModeGuard&) = delete;

private:
    platform::TCanvas* FCan;
    TPenMode FMode;
};

// The program-wide fill-style word cleared for the scope and put back, also on failure.
class TBezVzoruVyplne {
public:
    TBezVzoruVyplne() : FBylo(Disp().GdsDrawGlob.FillStyle) { Disp().GdsDrawGlob.FillStyle = 0; }
    ~TBezVzoruVyplne() { Disp().GdsDrawGlob.FillStyle = FBylo; }
    TBezVzoruVyplne(const TBezVzoruVyplne&) = delete;
    TBezVzoruVyplne& operator=(const TBezVzoruVyplne&) = delete;

private:
    uint16_t FBylo;
};

// Clears a flag when the scope ends, also on failure.
struct TVypnout {
    bool& Flag;
    ~TVypnout() { Flag = false; }
};

void SetPen(platform::TCanvas* c, TPenMode m) {
    if (c)
        c->Pen.Mode = m;
}

} // namespace

bool TGdsPoly::UkazujeKresbu(const TGDView& v) const {
    return v.ParView() && v.IndexOfGds(this) >= 0;
}

TPenMode TGdsPoly::XorPero() const {
    return CurrentView && CurrentView->FCerneOkno ? platform::pmXor : platform::pmNotXor;
}

void TGdsPoly::AktivujPriznak(const TElemObj& el) {
    if (FObj->LFeaM)
        FObj->SetaIDF(el.IdfEl());
}

void TGdsPoly::VPohledech(bool doBMP, const std::function<void(TGDView&)>& kresli) {
    if (FObj)
        DrawInViews(*this, doBMP, kresli);
}

void TGdsPoly::DoPohledu(TElemObj& el, uint16_t mode, bool doBMP, bool xorFlag) {
    VPohledech(doBMP, [&](TGDView& v) {
        XorMod = xorFlag;
        SetView(&v);
        SetDrawParam(0);
        FObj->ObjToMemObj(el);
        AktivujPriznak(el);
        if (doBMP) {
            if (mode != 0)
                DelatTecky = false;
        } else
            FixDhd = false;
        DrawElement(&el, mode);
        FlushCash();
        KresliOdlozeneZnacky();
        if (DelatTecky)
            KresliTecky();
    });
}

void TGdsPoly::DrawElem_(TElemObj* el, uint16_t mode, bool xorFlag) {
    if (el)
        DoPohledu(*el, mode, false, xorFlag);
}

void TGdsPoly::DrawEdElem(TElemObj* el, uint16_t mode) {
    TVypnout vypnout{XorMod};
    DrawElem_(el, mode, true);
}

void TGdsPoly::DrawElemToBmp(TElemObj* el, uint16_t mode) {
    if (el)
        DoPohledu(*el, mode, true, false);
}

void TGdsPoly::RedrawElemMode(TElemObj* el, const TObjSelect* bod, uint16_t mode, bool doBMP,
                              bool vlastniVyplni) {
    VPohledech(doBMP, [&](TGDView& v) {
        if (!doBMP && !FObj->UpdateMode())
            v.Paint(nullptr); // the window from the back buffer: no earlier overlay stays
        XorMod = false;
        SetView(&v);
        SetDrawParam(0);
        TDispHdr vlastni{};
        if (el) {
            FObj->ObjToMemObj(*el);
            AktivujPriznak(*el);
            vlastni = FObj->DhElem;
        } else {
            if (bod)
                RedrObj = *bod;
            MalujBod = true;
        }
        if (mode != 0)
            DelatTecky = false;
        TVypnout fix{FixDhd};
        FixDhd = el && vlastniVyplni;
        if (FixDhd) {
            FObj->DhElem = el->DHdr();
            PltFill = true;
        }
        DrawElement(el, mode);
        const uint8_t druh = FObj->aFeat().Typ;
        if (el && FObj->LFeaM && JePlosnyTyp(el->TypEl()) &&
            (druh == Fea_None || druh == Fea_Area || druh == Fea_Fill)) {
            // The outline over the fill, with the element's own header.
            FixDhd = false;
            PltFill = false;
            FObj->DhElem = vlastni;
            DrawElement(el, mode);
        }
        FlushCash();
        FixDhd = false;
        KresliOdlozeneZnacky();
        if (DelatTecky)
            KresliTecky();
    });
}

void TGdsPoly::RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) {
    if (!Leaving() && FObj && FObj->GotoElInd(ID, FObj->wSt) && FObj->wSt.ActObj)
        RedrawElemMode(FObj->wSt.ActObj.get(), nullptr, mode, doBMP);
}

void TGdsPoly::RedrawPrusObj(TMemRec& prus, uint16_t mode) {
    if (!FObj)
        return;
    for (int32_t i = 0; i < prus.Count(); ++i) {
        const auto& r = *static_cast<const TIntersectRecX*>(prus.GetRecPtr(i));
        if (FObj->GotoObj(FObj->dSt, r.e1.Data.IDO4))
            RedrawElemMode(FObj->dSt.ActObj.get(), nullptr, mode, false);
    }
}

void TGdsPoly::DrawSelObj(const TObjSelect& oi, uint16_t Mode) {
    if (Leaving() || !FObj)
        return;
    TVypnout fix{FixDhd};
    if ((oi.Data.IDO4 >> 32) < 0) {
        MalujBod = true;
        RedrObj = oi;
        TXyzObj0* sez = FObj->XSezObj.get();
        if (sez && sez->GetBod(oi.Data.cbN()))
            RedrawElemMode(nullptr, nullptr, Mode, false);
        return;
    }
    if (FObj->EdObj)
        return;
    if (FObj->GotoObj(FObj->dSt, oi.Data.IDO4))
        RedrawElemMode(FObj->dSt.ActObj.get(), nullptr, Mode, false);
}

void TGdsPoly::RedrawEditElem(uint16_t amode) {
    if (!FObj || !FObj->EdObj)
        return;
    // On the window image of every view that shows the drawing: a view's canvas may still be its back
    // buffer after a redraw, where the XOR image would stay for good.
    VPohledech(false, [&](TGDView& v) {
        SetView(&v);
        platform::TCanvas* c = v.WCan;
        TPenModeGuard pen(c);
        SetPen(c, XorPero());
        DrawElement(FObj->EdObj.get(), amode);
        FlushCash();
    });
}

void TGdsPoly::Zobraz1AE(const TSelObjRecN& e, bool erase) {
    if (!FObj || e.o.indA <= 0 || !FObj->GotoObj(FObj->dSt, e.o.indA))
        return;
    TElemObj& el = *FObj->dSt.ActObj;
    TVypnout fix{FixDhd};
    FixDhd = false;
    FObj->ObjToMemObj(el);
    FObj->DhElem.PenC = erase ? 0 : 13;
    FObj->DhElem.PenW = 9;
    FixDhd = true;
    DrawElement(&el, 0);
}

void TGdsPoly::ReDrawXorCurrView(bool) {
    XorMod = false;
    if (!CurrentParam || !CurrentParam->LvlD || !FObj)
        return;
    platform::TCanvas* c = CurrentView ? CurrentView->WCan : nullptr;
    {
        TPenModeGuard pen(c);
        SetPen(c, platform::pmCopy);
        ZobrazVybraneAE(false);
    }
    if (!c)
        return;
    SetDrawParam(0);
    KresliVybraneBody();
    XorDocasne();
    XorSousede();
    FlushCash();
    SetPen(c, XorPero());
    XorEditovany();
    FlushCash();
    if (DSFlag & 0x0400) {
        if (Dyn_DrawMod != 2)
            SetPen(c, platform::pmCopy);
        Prekresli(Dyn_DrawMod);
    }
}

// The temporary elements, in list order: opaque ones in mode 0 without fill patterns, the others
// highlighted in the present pen mode.
void TGdsPoly::XorDocasne() {
    platform::TCanvas* c = CurrentView->WCan;
    for (size_t i = 0; i < PomObj.size(); ++i) {
        TElemObj* el = PomObj[i].get();
        if (!el)
            continue;
        AktivujPriznak(*el);
        FObj->ObjToMemObj(*el);
        if (el->ElStat & 0x0080) {
            TPenModeGuard pen(c);
            TBezVzoruVyplne vzor;
            TVypnout fix{FixDhd};
            SetPen(c, platform::pmCopy);
            DrawElement(el, 0);
        } else
            DrawElement(el, 2);
    }
    FlushCash();
    FixDhd = false;
}

// The successor and the predecessor of the element under edit, each with its own header.
void TGdsPoly::XorSousede() {
    for (TElemObj* el : {FObj->SuccObj.get(), FObj->PrecObj.get()}) {
        if (!el)
            continue;
        FixDhd = false;
        AktivujPriznak(*el);
        FObj->DhElem = el->DHdr();
        DrawElement(el, 0);
    }
}

void TGdsPoly::XorEditovany() {
    TElemObj* ed = FObj->EdObj.get();
    if (!ed)
        return;
    AktivujPriznak(*ed);
    if (DelatTecky)
        KresliTecky();
    TVypnout xorMod{XorMod};
    TVypnout fix{FixDhd};
    FixDhd = false;
    FObj->ObjToMemObj(*ed);
    if (ed->ElStat & 0x0080) {
        platform::TCanvas* c = CurrentView->WCan;
        TPenModeGuard pen(c);
        TBezVzoruVyplne vzor;
        XorMod = true;
        // The view's XOR mode: a white view draws colours equal to its background in the colour of the
        // old background entry (15 becomes black), which plain XOR would leave invisible on white.
        SetPen(c, XorPero());
        DrawElement(ed, 0);
    } else {
        XorMod = true;
        switch (ed->TypEl()) {
        case 6:
        case 33:
        case 111:
        case 112:
        case 114:
        case 115:
        case 121:
        case 123:
            DrawElement(ed, 3);
            break;
        default:
            DrawElement(ed, 4);
        }
    }
    XorMod = false;
    if (DelatTecky)
        KresliTecky();
}

void TGdsPoly::ReDrawXor_(bool CanInterrupt) {
    DrawInViews(*this, false, [&](TGDView& v) {
        if (!UkazujeKresbu(v))
            return;
        XorMod = false;
        SetView(&v);
        ReDrawXorCurrView(CanInterrupt);
    });
}

} // namespace tarvo
