// The fills that open tool windows ask of the redraw pass: the parcels of the shown ownership sheets,
// the areas of a database comparison with their labels, the closed areas by the area window's fill
// mode and the areas of a geometric plan.
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "foundation/DLibType_Colors.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Okna.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

namespace tarvo {

namespace {

// Restores a value when the scope ends, also on failure.
template <class T> struct TVratit {
    T& Kde;
    // The old value is taken in the constructor, so the guard has to be declared before the first
    // change to the variable. It holds a reference, which means the variable must outlive the
    // scope.
    T Bylo;
    explicit TVratit(T& kde) : Kde(kde), Bylo(kde) {}
    ~TVratit() { Kde = Bylo; }
    TVratit(const TVratit&) = delete;
    TVratit& operator=(const TVratit&) = delete;
};

// The two numbers of the ownership-sheet box: the cadastral-area code and the sheet number.
bool DvaCisla(const std::string& text, int64_t& prvni, int64_t& druhe) {
    // Extraction stops at the first thing that is no number: "690123 45 x" gives 690123 and 45. An
    // empty text or a single number returns false, and the outputs must not be used then.
    std::istringstream s(text);
    return static_cast<bool>(s >> prvni >> druhe);
}

} // namespace

// Draws the area last loaded by NactiPlochu in a given fill and colour. The header goes into the
// store's shared DhElem and stays there afterwards, so later drawing must set its own. FixDhd
// keeps NastavDispVrcholu from replacing it with the widths and styles of the vertices.
void TGdsPoly::KresliPlochuVyplni(TPlochyObj0& plochy, uint16_t fill, uint8_t color, uint16_t aMod) {
    if (!plochy.wObj)
        return;
    TDispHdr& dh = FObj->DhElem;
    dh = plochy.PloR.dh;
    dh.BruS = fill;
    dh.BruC = color;
    dh.PenC = color;
    TVratit<bool> fix(FixDhd);
    FixDhd = true;
    DrawElement(plochy.wObj.get(), aMod);
    FixDhd = false;
}

// Highlights one area (mode 2) on the window of every view that shows the drawing, with the fill
// of the element's own header.
void TGdsPoly::ZvyrazniPlochu(TPlochyObj0& plochy) {
    if (!FObj || !plochy.wObj)
        return;
    TVratit<uint16_t> styl(Disp().GdsDrawGlob.FillStyle);
    Disp().GdsDrawGlob.FillStyle = 0;
    // RedrawElemMode switches PltFill and FixDhd for its own passes and leaves them changed, so
    // the caller's values are put back here.
    TVratit<bool> fill(PltFill), fix(FixDhd);
    RedrawElemMode(plochy.wObj.get(), nullptr, 2, false, true);
}

void TGdsPoly::VyplnPrehleduLV(uint16_t aMod) {
    auto* okno = dynamic_cast<TFPrehledLVPort*>(FPrehledLV.get());
    if (!JeQYO || !okno || !okno->CbxVypln() || okno->GrCount() <= 0)
        return;
    const TFillBtnSel sel = okno->FillBtnSel();
    TRepStatRec& c = FObj->wSt;
    for (int32_t g = 0; g < okno->GrCount(); ++g)
        for (const int32_t n : okno->GrElements(g)) {
            // Each successful GotoObj replaces the element held in wSt. A number that is not found
            // is skipped and the rest of the group still gets its fill.
            if (!FObj->GotoObj(c, n))
                continue;
            // The header is replaced as a whole with the colour and fill of the window's button,
            // so nothing of the parcel's own header shows through.
            FObj->DhElem = TDispHdr{sel.Color, 0, 0, 0, sel.Color, sel.Fill};
            TVratit<bool> fix(FixDhd);
            FixDhd = true;
            DrawElement(c.ActObj.get(), aMod);
        }
}

void TGdsPoly::VyplnPorovnani(uint16_t aMod, const TDRect& work) {
    TFNyspaCompPort* okno = AppWindowAs<TFNyspaCompPort>(TWinClass::TFNyspaComp);
    TArealObj* plochy = okno && okno->FVyplnuj() ? okno->FPloVypln() : nullptr;
    if (!plochy)
        return;
    TGdsTxParam t;
    t.fn = 1;
    t.CernaT = 0;
    t.fc = 0;
    t.TypRam = 2;
    t.ColRam = 11;
    t.ExtMez = 0;
    t.my = okno->FErrFilVyska();
    // The character width is three quarters of the height: a height of 2.0 gives 1.5.
    t.mx = 0.75 * t.my;
    t.dhdr = DefaultDispHdr;
    // Must be declared before nakonec, whose destructor still reads it: locals are destroyed in
    // reverse order.
    std::vector<std::unique_ptr<TDrawTextObj>> popisy;
    // The labels kept so far are drawn after the fills, also when a fill fails.
    struct TPopisyNakonec {
        TGdsPoly& G;
        std::vector<std::unique_ptr<TDrawTextObj>>& Popisy;
        ~TPopisyNakonec() {
            G.SetTrueColorPen(false);
            for (const auto& p : Popisy)
                G.DrawTextQYD(p->Txx, p->P, p->Tx, p->Rot, G.FVzhled, p->Nerus_Znaku);
        }
    } nakonec{*this, popisy};
    // Switched on only after nakonec exists, so its destructor turns the mode off again on every
    // way out.
    SetTrueColorPen(true);
    const TDataTransfObj* tr = FObj->TrObj.get();
    for (int32_t i = 0; i < plochy->Count(); ++i) {
        if (!plochy->NactiPlochu(i))
            continue;
        const TPlochaRec2& r = plochy->PloR;
        // The limits are converted by ToLimD before they are compared with the redrawn rectangle.
        // An area whose own header has BruS 1 gets neither fill nor label.
        if (!DRectsOverlap(FObj->ToLimD(r.LimL), work) || r.dh.BruS == 1)
            continue;
        SetPenTrueColor(platform::TColor(r.FillColor));
        SetBrushTrueColor(platform::TColor(r.FillColor));
        // Fill 0 sets BruS to 0, the value DrawByType requires for an area fill when PltFill is
        // on.
        KresliPlochuVyplni(*plochy, 0, 1, aMod);
        // The label's pen follows the fill beneath it: 14 where the contrasting colour is white,
        // otherwise 1.
        t.dhdr.PenC = KontrastniBarva(platform::TColor(r.FillColor)) == platform::clWhite ? 14 : 1;
        // Without a transformation object the stored coordinates serve unchanged as the label's
        // place.
        const TDPoint at = tr ? tr->LP_DP(r.DefB) : TDPoint{double(r.DefB.X), double(r.DefB.Y)};
        popisy.push_back(std::make_unique<TDrawTextObj>(
            t, at, platform::Format("%d", {int32_t(std::nearbyint(r.P_GP))}), 0, 0));
    }
}

// Fill modes of the area window that take the parcel-number lookup of an area.
bool TGdsPoly::PlochaDleVyplne(TArealObj& plochy, int32_t mode, const std::string& lv) {
    // JeCentrCislo fills the range iz to ik and pp. Its result is tested in three ways below:
    // negative means no number, zero or more a number, and exactly zero is what the sheet modes
    // ask for.
    int32_t iz = 0, ik = 0;
    std::string s;
    TCentrIndex2 pp;
    const int32_t cislo = plochy.JeCentrCislo(iz, ik, s, pp);
    // KuZdpSk packs two values: 69012302 gives the series 2 here and the area code 690123 in the
    // sheet test below.
    const int32_t rada = pp.ccN.KuZdpSk % 100;
    switch (mode) {
    case TFPlochy1Port::Vse:
        return true;
    case TFPlochy1Port::VybranaCisla:
        if (cislo < 0)
            return false;
        // One selected element anywhere in the range, both ends included, is enough. The index
        // goes through CentrId unless CentrTyp is set or there is no such table, and results of
        // zero or less are passed over. The search moves wSt.
        for (int32_t i = iz; i <= ik; ++i) {
            const int32_t n = plochy.CentrTyp != 0 || !FObj->CentrId ? i : FObj->CentrId->GetInd(i);
            if (n > 0 && FObj->GotoObj(FObj->wSt, n) && FObj->wSt.ActObj->ElSelected())
                return true;
        }
        return false;
    case TFPlochy1Port::SCislem:
        return cislo >= 0;
    case TFPlochy1Port::SKnCislem:
        return cislo >= 0 && rada <= 2;
    case TFPlochy1Port::SPkCislem:
        return cislo >= 0 && rada > 2;
    case TFPlochy1Port::BezCisla:
        return cislo < 0;
    case TFPlochy1Port::ZvoleneLV: {
        int64_t ku = 0, list = 0;
        // The box text is parsed only when cislo is 0, and list and ku are compared only after
        // both numbers were read.
        return cislo == 0 && DvaCisla(lv, ku, list) && plochy.PloR.LvCis == list &&
               pp.ccN.KuZdpSk / 100 == ku;
    }
    case TFPlochy1Port::BezLV:
        return cislo == 0 && plochy.PloR.LvCis == 0;
    default:
        return false;
    }
}

void TGdsPoly::VyplnPloch(uint16_t aMod) {
    TFPlochy1Port* okno = AppWindowAs<TFPlochy1Port>(TWinClass::TFPlochy1);
    TArealObj* plochy = FObj->PloA.get();
    if (!okno || !plochy || okno->CbxVypln() <= TFPlochy1Port::BezVyplne)
        return;
    const int32_t mode = okno->CbxVypln();
    const TFillBtnSel sel = okno->FillBtnSel();
    const std::string lv = okno->CBoxLV();
    // NactiPlochu has to succeed first, because both the test and the drawing read the area it
    // loads into the list.
    for (int32_t i = 0; i < plochy->Count(); ++i)
        if (plochy->NactiPlochu(i) && PlochaDleVyplne(*plochy, mode, lv))
            KresliPlochuVyplni(*plochy, sel.Fill, sel.Color, aMod);
}

void TGdsPoly::VyplnPlanu(uint16_t aMod) {
    TFTvorGP1Port* okno = AppWindowAs<TFTvorGP1Port>(TWinClass::TFTvorGP1);
    const TGpPlochy* gp = okno ? okno->GpData() : nullptr;
    // The plan's fills belong to the drawing its window works on; other drawings leave here.
    if (!gp || okno->FGds() != this || gp->GpSpecial == 1)
        return;
    PltFill = true;
    // A reference to the program-wide word, so the assignment below takes effect for all the
    // drawing that follows.
    uint16_t& slovo = Disp().GdsDrawGlob.FillStyle;
    TVratit<uint16_t> vratit(slovo);
    slovo = 0;
    const auto vypln = [&](TPlochyObj0* plochy, int32_t i, const TFillBtnSel& sel) {
        if (plochy && plochy->NactiPlochu(i))
            KresliPlochuVyplni(*plochy, sel.Fill, sel.Color, aMod);
    };
    if (okno->CbxKnZ() && gp->PloKn) {
        // The pair's second number only chooses the button: nonzero takes FillBtnKn, zero takes
        // FillBtnKnLv0. Areas whose PloStat is not 1 stay without a fill.
        for (const auto& [plocha, druhe] : gp->GplKn)
            if (gp->PloKn->NactiPlochu(plocha) && gp->PloKn->PloR.PloStat == 1) {
                const TFillBtnSel sel = druhe != 0 ? okno->FillBtnKn() : okno->FillBtnKnLv0();
                KresliPlochuVyplni(*gp->PloKn, sel.Fill, sel.Color, aMod);
            }
        // Each group is flushed before the next begins, so a later group lies over an earlier one
        // where they overlap.
        FlushCash();
    }
    if (okno->CbxPkZ()) {
        // The indices come from the window's check list. The vypln helper drops those that cannot
        // be loaded and also copes with a null PloPk.
        for (const int32_t i : okno->CheckListPK())
            vypln(gp->PloPk, i, okno->FillBtnPk());
        FlushCash();
    }
    if (okno->CbxKnNZ() && gp->PloKnN) {
        for (int32_t i = 0; i < gp->PloKnN->Count(); ++i)
            vypln(gp->PloKnN, i, okno->FillBtnKnN());
        FlushCash();
    }
    if (okno->CbxDilZ() && gp->PloDil)
        for (int32_t i = 0; i < gp->PloDil->Count(); ++i)
            vypln(gp->PloDil, i, okno->FillBtnDil());
    // Put back by hand so that the last flush already runs with the earlier word. The guard then
    // writes the same value again and still covers an exit by failure.
    slovo = vratit.Bylo;
    FlushCash();
}

} // namespace tarvo
