/*
 * Decides which drawing elements belong to the parts of the plan and keeps the CastGP mark in step
 * with the selection. AutoVyber and AutoVyberVfk go through the elements and set or clear the
 * mark; SynchronizujVyber then rebuilds the selection from the marks and drops those that no
 * longer qualify. Vyber changes a single element, mark and selection together. A candidate must
 * normally also pass the feature test handed to the constructor.
 */
#include "geomplan/LyxCastiGP.h"

#include "cadastre/register/LyxDm.h" // DmLyx, TTYPPPDMem
#include "display/DGBroker.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

namespace tarvo {

namespace {

// Either bit of CentrMimo rules a centroid out, whatever else is set: 0x41 is refused although it
// has the CentrNova bit.
constexpr uint32_t CentrNova = 0x40, CentrRusena = 0x80, CentrMimo = 0x001 | 0x100;

bool Symbol(uint8_t c) {
    return c == 113 || c == 120;
}
bool Linie(uint8_t c) {
    return c == 115 || c == 121;
}
bool Centroid(uint8_t c) {
    return c == 116 || c == 122;
}
bool Popis(uint8_t c) {
    return c == 108 || c == 125;
}

bool PlatnyTyp(int32_t kod) {
    TVfkTYPPPDrecN key;
    key.kod = kod;
    return DmLyx().VfkTYPPPD().FindTypPPD(key, true);
}

} // namespace

TTestPrvku TestPrvkuCiselniku() {
    return [](int32_t lyxFea, int32_t typ, bool zruseny) { return DmLyx().Test_T_PRV_DOTAZ(lyxFea, typ, zruseny); };
}

// With a broker the selection is cleared through it; a source without one clears only its own
// repository.
void ZrusVyberZdroju(TGdsPoly& g) {
    if (TGDBroker* b = g.BRO())
        b->ClearSelection();
    else
        g.Repos()->DeSelectAll();
}

void ZrusVyberACasti(TGdsPoly& g) {
    TAbstractRepos& r = *g.Repos();
    {
        // The inner block ends this guard before the marks are cleared.
        const TSelObjUpdate vyber(r);
        ZrusVyberZdroju(g);
    }
    r.ClearCastiGP();
}

TLyxCastiGP::TLyxCastiGP(TGdsPoly& g, int32_t typGP, TTestPrvku test) : G(g), FTypGP(typGP), FTest(std::move(test)) {}

// FTest is called unchecked, so the constructor must be given a real function.
bool TLyxCastiGP::Prvek(const TFeatureRec& f, bool zruseny) const {
    return FTest(f.LyxFea, f.Typ, zruseny);
}

int32_t TLyxCastiGP::Pocet() const {
    return G.Repos()->SelObjCount();
}

void TLyxCastiGP::AutoVyber() {
    TAbstractRepos& r = *G.Repos();
    const bool graficky = FTypGP == 2 || FTypGP == 3;
    const int32_t zrusenaVnitrni = r.LFeaM && r.LFeaM->GotoName("Zrušená vnitřní") ? r.LFeaM->aFeat().IDF : -1;
    r.ModifyAllElem(NoLimits(), true, [&](TAbstractRepos& rr, TRepStatRec& c) {
        TElemObj& el = *c.ActObj;
        TFeatureRec f;
        // Elements left here keep the mark they had; it is not cleared.
        if (el.IdfEl() == 0 || (el.eh().EFlag & efNeexport) || !rr.LFeaM->GetFeat(el.IdfEl(), f))
            return;
        const uint8_t kod = el.TypEl();
        const uint16_t w2 = f.MskT.w2();
        bool kandidat = false;
        if (Symbol(kod)) {
            kandidat = el.Symb() == 105 && el.DHdr().PenW > 2;
        } else if (Linie(kod) && graficky) {
            kandidat = (w2 & 0x20) && el.GetLinePenW0() > 2;
        } else if (Linie(kod)) {
            // The mask 0x260 joins 0x200, 0x40 and 0x20. A line with 0x40 is taken only if it has
            // no part points: 0x60 with such points is refused, 0x20 with them is accepted.
            kandidat = el.IdfEl() == zrusenaVnitrni || (w2 & 0x260);
            if (kandidat && (w2 & 0x40))
                kandidat = !el.JsouBodyDilu();
        } else if (Centroid(kod)) {
            const uint32_t fl = el.GetPCFlag();
            // A centroid with CentrNova counts for all plan types, one with only CentrRusena not
            // for types 2 and 3.
            kandidat = !(fl & CentrMimo) && ((fl & CentrNova) || ((fl & CentrRusena) && !graficky));
        }
        // The test is asked only about candidates; the rest lose their mark. Writing just on a
        // difference leaves unchanged elements alone.
        const bool oznac = kandidat && Prvek(f, false);
        if (el.CastGP() != oznac)
            el.SetCastGP(oznac);
    }, ElemTypes({113, 120, 115, 121, 116, 122}), Levels1To127());
}

void TLyxCastiGP::AutoVyberVfk() {
    TAbstractRepos& r = *G.Repos();
    r.ModifyAllElem(NoLimits(), true, [&](TAbstractRepos& rr, TRepStatRec& c) {
        TElemObj& el = *c.ActObj;
        TFeatureRec f;
        const uint16_t flag = el.eh().EFlag;
        if (el.IdfEl() == 0 || (flag & efNeexport) || !rr.LFeaM->GetFeat(el.IdfEl(), f))
            return;
        const uint8_t kod = el.TypEl();
        bool kandidat = false, zruseny = false;
        if (flag & EFlagVfk) {
            // Elements with EFlagVfk count only when cancelled as well, and the feature test is
            // then asked about the cancelled state.
            kandidat = zruseny = (flag & EFlagVfkZrus) != 0;
        } else if (f.LyxFea == 0) {
            kandidat = false;
        } else if (Popis(kod)) {
            kandidat = el.LvlEl() == 70;
        } else if (Symbol(kod)) {
            kandidat = FTypGP == 4 ? el.DHdr().PenW > 2 : PlatnyTyp(f.LyxFea);
        } else if (Linie(kod)) {
            kandidat = f.MskT.w2() & 0x20;
        } else if (Centroid(kod)) {
            const uint32_t fl = el.GetPCFlag();
            // Without CentrNova a centroid needs a parcel id and no CentrRusena, and never counts
            // for type 4. So flags 0 with id 12 pass for type 2, flags 0x80 with the same id do
            // not.
            if (!(fl & CentrMimo))
                kandidat = (fl & CentrNova) || (FTypGP != 4 && !(fl & CentrRusena) && el.GetFPar_ID() > 0);
        } else {
            // Of the codes let through below, only 17 gets here.
            kandidat = FTypGP != 4;
        }
        const bool oznac = kandidat && Prvek(f, zruseny);
        if (el.CastGP() != oznac)
            el.SetCastGP(oznac);
    }, ElemTypes({17, 108, 125, 113, 120, 115, 121, 116, 122}), Levels1To127());
}

bool TLyxCastiGP::SynchronizujVyber() {
    TAbstractRepos& r = *G.Repos();
    // An existing selection is about to be cleared, which needs a redraw even if nothing is
    // selected afterwards.
    bool prekreslit = r.SelObjCount() > 0;
    const TSelObjUpdate vyber(r);
    // Only the selection is cleared; the marks are the input of the pass below and must survive.
    ZrusVyberZdroju(G);
    r.ModifyAllElem(NoLimits(), true, [&](TAbstractRepos& rr, TRepStatRec& c) {
        TElemObj& el = *c.ActObj;
        if (!el.CastGP())
            return;
        TFeatureRec f;
        const bool zruseny = el.eh().EFlag & EFlagVfkZrus;
        const bool mame = rr.LFeaM && rr.LFeaM->GetFeat(el.IdfEl(), f);
        bool vybrat = false;
        // A thin point that is not cancelled is judged by its parcel id alone, without the feature
        // test.
        if (mame && !zruseny && f.Typ == Fea_Point && el.DHdr().PenW <= 2)
            vybrat = el.GetFPar_ID() != 0;
        else
            vybrat = mame && Prvek(f, zruseny);
        if (!vybrat)
            el.SetCastGP(false);
        else if (el.SetSelection(elSelect))
            prekreslit = true;
    }, TElem_Set().set(), Levels1To127());
    return prekreslit;
}

bool TLyxCastiGP::Vyber(int32_t elInd, int32_t mod) {
    TAbstractRepos& r = *G.Repos();
    TFeatureRec f;
    if (!r.GotoElInd(elInd, r.St) || !r.LFeaM || !r.LFeaM->GetFeat(r.St.ActObj->IdfEl(), f))
        return false;
    TElemObj& el = *r.St.ActObj;
    const bool zruseny = el.eh().EFlag & EFlagVfkZrus;
    // mod 1 selects, 2 unselects, other values swap. An element failing the test can only be
    // unselected, so an unsuitable one can still be taken out.
    const int32_t m = Prvek(f, zruseny) ? mod - 1 : 1;
    if (!el.SetSelection(m == 0 ? elSelect : m == 1 ? elUnSelect : elSwapSelect))
        return false;
    // The mark is read back from the element because after a swap only the element knows its
    // state. When SetSelection fails, neither the mark nor the stored element is touched.
    el.SetCastGP(el.ElSelected());
    el.Post();
    return true;
}

void TLyxCastiGP::ZrusVyber() {
    ZrusVyberACasti(G);
}

} // namespace tarvo
