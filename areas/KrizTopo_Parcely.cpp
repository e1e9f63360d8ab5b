// The overlay engine's parcel attribution: the parcels of the work drawing in which the pieces lie, with
// what the cadastral database knows of them, and the pieces numbered by the areas of topology 2.
#include "areas/KrizTopo.h"
#include "areas/KrizTopo_Kusy.h"
#include "cadastre/register/LyxDm.h" // TDmLyx::NemVyuz

#include "foundation/DPomUtil.h"          // TProgressRun
#include "foundation/DSysUtil_Compare.h"  // CompareObjOrStock
#include "platform/Exception.h"
#include "platform/Path.h"
#include "display/DgData_DbList.h" // TGdsDbLink
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Cisla.h" // TReposParcelDb
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <algorithm>

namespace tarvo {

namespace {

// A database parcel without an ownership sheet (both link families mark it so).
constexpr int32_t BezLv = 0x2000;
// A building parcel numbered as a land parcel.
constexpr int32_t StavebniJakoPozemkova = 0x1000;
// The land kind of a building parcel that the database does not give.
constexpr uint8_t ZastavenaPlocha = 13;

bool Pred(const TParCisVFKA& a, const TParCisVFKA& b) {
    return CompareObjOrStock().CompNParCisVfk(&a, &b) < 0;
}

} // namespace

int32_t TFKrizTopo::PlochyParcel(bool pk, uint16_t druhLinie) {
    PocParKn = PocParPK = 0;
    std::unique_ptr<TArealObj>& plochy = pk ? WActPl_Pk : WActPl_Kn;
    plochy.reset();
    TAbstractRepos* w = FQyd ? FQyd->Repos() : nullptr;
    if (!w || !w->LFeaM || !Topo1.EBits)
        return 0;
    // Without a boundary feature of the kind there are no such parcels.
    if (!w->LFeaM->SetFBitsLine(druhLinie, pk ? 64 : 63, 0, &Topo1, 0))
        return 0;
    Topo1.StatF = w->TopoX_1.StatF;
    w->CreateCentrIdx();
    const TTypPlochy typ = druhLinie == 7 ? (pk ? 4 : 3) : (pk ? 2 : 1);
    int32_t& pocet = pk ? PocParPK : PocParKn;
    plochy = w->CislovanePlochy(Topo1, typ, pk ? 2 : 1, pk, true, pocet);
    return pocet;
}

namespace {

// The parcels of a source of the database's parcel list (the work database's link or the register's table);
// a register table of the older form (kultura) has its land use converted from the culture pair.
template <class TZdroj> void NactiParcely(TZdroj& db, std::vector<TFKrizTopo::TParcelaDb>& mmQ, bool kultura) {
    if (!db.SelWorkPar(false))
        return;
    TMemParQydRec r;
    for (bool je = db.GetSelWorkPar(r); je; je = db.NextWorkPar() && db.GetSelWorkPar(r)) {
        TFKrizTopo::TParcelaDb p;
        p.Ci = r.ccV;
        p.Ci.Cflag4 = 0;
        p.DruPoz = uint8_t(r.DRUPOZ_KOD);
        p.ZpVyuz = uint8_t(TDmLyx::NemVyuz(kultura, r.DRUPOZ_KOD, r.ZPVYPA_KOD));
        p.JeLv = (r.ccV.Cflag4 & BezLv) ? 0 : 1;
        p.Kvalita = uint8_t(r.ZPURVY_KOD);
        mmQ.push_back(p);
    }
}

} // namespace

void TFKrizTopo::NactiParcelyDb() {
    mmQ.clear();
    TAbstractRepos* w = FDbKN > 0 && FQyd ? FQyd->Repos() : nullptr;
    if (!w)
        return;
    const TProgressRun priprava("Příprava parcelních čísel ", 0);
    if (w->AdoLnk) {
        const TParcelDbControlsOff vypnuto(w->AdoLnk);
        NactiParcely(*w->AdoLnk, mmQ, false);
    } else if (TGdsDbLink* registr = FQyd->DbLink()) {
        NactiParcely(*registr, mmQ, registr->StaraKultura());
    }
    std::stable_sort(mmQ.begin(), mmQ.end(), [](const TParcelaDb& a, const TParcelaDb& b) { return Pred(a.Ci, b.Ci); });
}

const TFKrizTopo::TParcelaDb* TFKrizTopo::NajdiDb(const TParCisVFKA& ci) const {
    const auto it = std::lower_bound(mmQ.begin(), mmQ.end(), ci,
                                     [](const TParcelaDb& p, const TParCisVFKA& k) { return Pred(p.Ci, k); });
    return it != mmQ.end() && !Pred(ci, it->Ci) ? &*it : nullptr;
}

TFKrizTopo::TParcelaKusu TFKrizTopo::ParcelaKusu(const TNParCisRec& cc, bool hledat) const {
    TParcelaKusu p;
    p.Ci = NParCisToVfkA(cc);
    p.Cislo = !(cc.Cflag4 & cf_Text) && p.Ci.KU >= 1 && p.Ci.PC >= 1;
    p.Kn = p.Ci.ZDP == 0;
    if (p.Ci.SK12 == 1 && p.Kn) {
        p.DruPoz = ZastavenaPlocha;
        if (p.Ci.Cflag4 & StavebniJakoPozemkova)
            p.Ci.SK12 = 2;
    }
    p.Ci.Cflag4 = 0;
    if (p.Cislo && hledat)
        p.Db = NajdiDb(p.Ci);
    if (p.Db) {
        p.DruPoz = p.Db->DruPoz != 0 ? p.Db->DruPoz : p.DruPoz;
        p.ZpVyuz = p.Db->ZpVyuz;
    }
    return p;
}

void TFKrizTopo::ZapisParcelu(TUpravaKusu& t, const TSloupceParcely& s, const TParcelaKusu& p, bool druha,
                              bool pk, bool druhVzdy) {
    if (p.Cislo) {
        const TParCisVFKA& ci = p.Ci;
        t.Nastav(s.Ku, ci.KU);
        if (ci.ZDP != 0)
            t.Nastav(s.Zdp, ci.ZDP);
        t.Nastav(s.Sk, ci.SK12);
        t.Nastav(s.Pc, ci.PC);
        // The PK parcel over a KN parcel leaves none of the KN parcel's parts behind.
        if (ci.POD != 0 || pk)
            t.Nastav(s.Pod, ci.POD);
        t.Nastav(s.Lv, p.Lv);
        if (ci.DIL != 0 || pk)
            t.Nastav(s.Dil, ci.DIL);
        if (ci.KU_P > 0 || pk)
            t.Nastav(s.KuP, ci.KU_P > 0 ? ci.KU_P : 0);
        if ((p.Kn || druhVzdy) && p.DruPoz > 0) {
            t.Nastav(s.DruPoz, p.DruPoz);
            t.Nastav(s.ZpVyuz, p.ZpVyuz);
        }
        if (druha) {
            t.Nastav(s.Ku0, ci.KU);
            t.Nastav(s.Sk0, ci.SK12);
            t.Nastav(s.Pc0, ci.PC);
            if (ci.POD != 0)
                t.Nastav(s.Pod0, ci.POD);
            if (ci.DIL != 0)
                t.Nastav(s.Dil0, ci.DIL);
            if (p.DruPoz > 0)
                t.Nastav(s.DruPoz0, p.DruPoz);
            t.Nastav(s.Lv0, p.Lv);
        }
    }
    if (p.Db && !pk && p.Kn)
        t.Nastav(s.JeKnLv, p.Db->JeLv);
    else if (!p.Db && druha && p.Kn)
        t.Nastav(s.JeKnLv, -1);
    else if (!p.Db && pk && !p.Kn)
        t.Nastav(s.JeKnLv, t.Cislo(s.JeKnLv) - 2);
}

const TErrCentrDsc* TFKrizTopo::PrvniCentroid(const TPlochaRec2& pl) {
    // The first centroid of the area's own kind: a PK number met in a KN area is not its parcel.
    if (pl.CO)
        for (const TErrCentrDsc& e : pl.CO->Cia)
            if (!e.JinCentr && !IsMarkerInd(e.ci.ind))
                return &e;
    return nullptr;
}

void TFKrizTopo::PruchodParcel(TPruchod pruchod) {
    const bool pk = pruchod == TPruchod::PK;
    TArealObj* plochy = pk ? WActPl_Pk.get() : WActPl_Kn.get();
    if (!plochy || plochy->Count() == 0 || JmDb.empty() || !platform::FileExists(JmDb))
        return;
    // The PK parcels only where topology 1 took their boundaries.
    if (pk && (nPkCen <= 0 || !FQyd || !FQyd->Repos() || !(FQyd->Repos()->TopoX_1.StatF & 0x80)))
        return;
    NactiParcelyDb();
    TUpravaKusu t(JmDb);
    if (!t.MaBod())
        return;
    const TSloupceParcely s(t);
    const bool druha = pruchod == TPruchod::KN && s.Dil0 >= 0;
    for (uint32_t i = 0; i < t.Pocet(); ++i) {
        t.Radek(i);
        const int32_t a = plochy->DpInAreal(t.Bod(), nullptr, true, false);
        if (a < 0 || !plochy->NactiPlochu(a))
            continue;
        const TPlochaRec2& pl = plochy->PloR;
        const TErrCentrDsc* c = PrvniCentroid(pl);
        const TParCisVFKA ci = c ? NParCisToVfkA(c->ci.ccN) : TParCisVFKA{};
        const bool cte = druha || ci.ZDP != 0;
        TParcelaKusu p = ParcelaKusu(c ? c->ci.ccN : TNParCisRec{}, cte || pruchod == TPruchod::DoplnekKN);
        p.Lv = c && cte ? c->LV : -1;

        if (pruchod == TPruchod::DoplnekKN) {
            if (!p.Cislo || !p.Kn || p.Db)
                continue;
            t.Nastav(s.PomInd0, pl.PLID_);
            t.Nastav(s.Lv0, -5);
            t.Nastav(s.Ku0, p.Ci.KU);
            t.Nastav(s.Sk0, p.Ci.SK12);
            t.Nastav(s.Pc0, p.Ci.PC);
            t.Nastav(s.Pod0, p.Ci.POD);
            t.Nastav(s.Dil0, p.Ci.DIL);
            if (p.DruPoz > 0)
                t.Nastav(s.DruPoz0, p.DruPoz);
            continue;
        }

        if (c && c->ci.ID_PAR > 0)
            t.NastavText(s.IdPar, std::to_string(c->ci.ID_PAR));
        if (c && cte && c->PlDb > 0)
            t.Nastav(s.ParVym, c->PlDb);
        if (druha || (pk && !p.Kn))
            t.Nastav(s.PomInd, pl.PLID_);
        if (druha)
            t.Nastav(s.PomInd0, pl.PLID_);
        ZapisParcelu(t, s, p, druha, pk);
    }
    t.Uloz();
}

int32_t TFKrizTopo::PlochyTopo2(TTypPlochy typ) {
    if (!PlochyRefW(typ))
        return 0;
    if (JmDb.empty() || !platform::FileExists(JmDb))
        return WActPl_2->Count();
    TUpravaKusu t(JmDb);
    const int32_t iPloInd = t.Sloupec("PLOIND");
    if (iPloInd >= 0 && t.MaBod()) {
        int32_t n = 0;
        for (uint32_t i = 0; i < t.Pocet(); ++i) {
            t.Radek(i);
            const int32_t a = WActPl_2->DpInAreal(t.Bod(), nullptr, true, false);
            if (a < 0 || !WActPl_2->NactiPlochu(a))
                continue;
            t.Nastav(iPloInd, PloInd(WActPl_2->PloR.PLID_, ++n));
        }
        t.Uloz();
    }
    return WActPl_2->Count();
}

int64_t TFKrizTopo::PloInd(int32_t plocha, int32_t n) {
    // The identifier and the count each of five digits at most; the table stays as it was.
    if (plocha < 1 || plocha >= 100000 || n < 1 || n >= 100000)
        throw platform::Exception("Číslování dílů podle ploch: příliš mnoho ploch nebo dílů.");
    return int64_t(plocha) * 100000 + n;
}

bool TFKrizTopo::PlochyRefW(TTypPlochy typ) {
    WActPl_2.reset();
    TAbstractRepos* r = FRefW ? FRefW->Repos() : nullptr;
    if (!r || !Topo2.EBits)
        return false;
    // The drawing's search slot keeps its own set (the features it uses): topology 2 is built from Topo2.
    WActPl_2 = r->PlochyTopologie(Topo2, typ, true);
    return WActPl_2->Count() > 0;
}

} // namespace tarvo
