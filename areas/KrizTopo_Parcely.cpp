// The overlay engine's parcel attribution: the parcels of the work drawing in which the pieces lie, with
// what the cadastral database knows of them, and the pieces numbered by the areas of topology 2.
#include "areas/KrizTopo.h"
#include "areas/KrizTopo_Kusy.h"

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

// The parcels of a source of the database's parcel list (the work database's link or the register's table).
template <class TZdroj> void NactiParcely(TZdroj& db, std::vector<TFKrizTopo::TParcelaDb>& mmQ) {
    if (!db.SelWorkPar(false))
        return;
    TMemParQydRec r;
    for (bool je = db.GetSelWorkPar(r); je; je = db.NextWorkPar() && db.GetSelWorkPar(r)) {
        TFKrizTopo::TParcelaDb p;
        p.Ci = r.ccV;
        p.Ci.Cflag4 = 0;
        p.DruPoz = uint8_t(r.DRUPOZ_KOD);
        p.ZpVyuz = uint8_t(r.ZPVYPA_KOD);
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
        NactiParcely(*w->AdoLnk, mmQ);
    } else if (TGdsDbLink* registr = FQyd->DbLink()) {
        NactiParcely(*registr, mmQ);
    }
    std::stable_sort(mmQ.begin(), mmQ.end(), [](const TParcelaDb& a, const TParcelaDb& b) { return Pred(a.Ci, b.Ci); });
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
    const auto s = [&t](const char* jmeno) { return t.Sloupec(jmeno); };
    const int32_t iKu = s("KATUZE"), iZdp = s("ZDP"), iSk = s("SK12"), iPc = s("PARCIS"), iPod = s("PARPOD"),
                  iDil = s("PARDIL"), iKuP = s("KATUZE_PUV"), iDruPoz = s("DRUHPOZ"), iZpVyuz = s("NEMVYUZ"),
                  iLv = s("LVCIS"), iPomInd = s("POMIND"), iKu0 = s("KATUZE0"), iSk0 = s("SK120"),
                  iPc0 = s("PARCIS0"), iPod0 = s("PARPOD0"), iDil0 = s("PARDIL0"), iDruPoz0 = s("DRUHPOZ0"),
                  iPomInd0 = s("POMIND0"), iLv0 = s("LV0"), iJeKnLv = s("JEKNLV"), iIdPar = s("IDPAR"),
                  iParVym = s("PARVYM");
    const bool druha = pruchod == TPruchod::KN && iDil0 >= 0;
    for (uint32_t i = 0; i < t.Pocet(); ++i) {
        t.Radek(i);
        const int32_t a = plochy->DpInAreal(t.Bod(), nullptr, true, false);
        if (a < 0 || !plochy->NactiPlochu(a))
            continue;
        const TPlochaRec2& pl = plochy->PloR;
        // The first centroid of the area's own kind: a PK number met in a KN area is not its parcel.
        const TErrCentrDsc* c = nullptr;
        if (pl.CO)
            for (const TErrCentrDsc& e : pl.CO->Cia)
                if (!e.JinCentr && !IsMarkerInd(e.ci.ind)) {
                    c = &e;
                    break;
                }
        TParCisVFKA ci = c ? NParCisToVfkA(c->ci.ccN) : TParCisVFKA{};
        const bool cislo = c && !(c->ci.ccN.Cflag4 & cf_Text) && ci.KU >= 1 && ci.PC >= 1;
        const bool knParcela = ci.ZDP == 0;
        const bool cte = druha || !knParcela;
        const int32_t lv = c && cte ? c->LV : -1;
        uint8_t druPoz = 0, zpVyuz = 0;
        if (ci.SK12 == 1 && knParcela) {
            druPoz = ZastavenaPlocha;
            if (ci.Cflag4 & StavebniJakoPozemkova)
                ci.SK12 = 2;
        }
        ci.Cflag4 = 0;
        const TParcelaDb* db = nullptr;
        if (cislo && (cte || pruchod == TPruchod::DoplnekKN)) {
            const auto it = std::lower_bound(mmQ.begin(), mmQ.end(), ci,
                                             [](const TParcelaDb& p, const TParCisVFKA& k) { return Pred(p.Ci, k); });
            if (it != mmQ.end() && !Pred(ci, it->Ci))
                db = &*it;
        }
        if (db) {
            druPoz = db->DruPoz != 0 ? db->DruPoz : druPoz;
            zpVyuz = db->ZpVyuz;
        }

        if (pruchod == TPruchod::DoplnekKN) {
            if (!cislo || !knParcela || db)
                continue;
            t.Nastav(iPomInd0, pl.PLID_);
            t.Nastav(iLv0, -5);
            t.Nastav(iKu0, ci.KU);
            t.Nastav(iSk0, ci.SK12);
            t.Nastav(iPc0, ci.PC);
            t.Nastav(iPod0, ci.POD);
            t.Nastav(iDil0, ci.DIL);
            if (druPoz > 0)
                t.Nastav(iDruPoz0, druPoz);
            continue;
        }

        if (c && c->ci.ID_PAR > 0)
            t.NastavText(iIdPar, std::to_string(c->ci.ID_PAR));
        if (c && cte && c->PlDb > 0)
            t.Nastav(iParVym, c->PlDb);
        if (druha || (pk && !knParcela))
            t.Nastav(iPomInd, pl.PLID_);
        if (druha)
            t.Nastav(iPomInd0, pl.PLID_);
        if (cislo) {
            t.Nastav(iKu, ci.KU);
            if (ci.ZDP != 0)
                t.Nastav(iZdp, ci.ZDP);
            t.Nastav(iSk, ci.SK12);
            t.Nastav(iPc, ci.PC);
            // The PK parcel over a KN parcel leaves none of the KN parcel's parts behind.
            if (ci.POD != 0 || pk)
                t.Nastav(iPod, ci.POD);
            t.Nastav(iLv, lv);
            if (ci.DIL != 0 || pk)
                t.Nastav(iDil, ci.DIL);
            if (ci.KU_P > 0 || pk)
                t.Nastav(iKuP, ci.KU_P > 0 ? ci.KU_P : 0);
            if (knParcela && druPoz > 0) {
                t.Nastav(iDruPoz, druPoz);
                t.Nastav(iZpVyuz, zpVyuz);
            }
            if (druha) {
                t.Nastav(iKu0, ci.KU);
                t.Nastav(iSk0, ci.SK12);
                t.Nastav(iPc0, ci.PC);
                if (ci.POD != 0)
                    t.Nastav(iPod0, ci.POD);
                if (ci.DIL != 0)
                    t.Nastav(iDil0, ci.DIL);
                if (druPoz > 0)
                    t.Nastav(iDruPoz0, druPoz);
                t.Nastav(iLv0, lv);
            }
        }
        if (db && !pk && knParcela)
            t.Nastav(iJeKnLv, db->JeLv);
        else if (!db && druha && knParcela)
            t.Nastav(iJeKnLv, -1);
        else if (!db && pk && !knParcela)
            t.Nastav(iJeKnLv, t.Cislo(iJeKnLv) - 2);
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
