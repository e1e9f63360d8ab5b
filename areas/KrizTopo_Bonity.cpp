// The soil-quality overlay of a geometric plan: the plan's new parcels cut by the soil-quality (BPEJ) lines
// of another drawing, each part coded, the parts of a parcel balanced to its registered area and summed per
// parcel and code.
#include "areas/KrizTopo.h"
#include "areas/KrizTopo_Kusy.h"
#include "areas/Plochy1.h"     // Rnd
#include "areas/TestSpTree.h"  // ZrusVolneUsecky

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Compare.h" // CompareObjOrStock
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Text.h" // TrimA
#include "platform/DataSet.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "printing/DataSetManager.h"
#include "store/DWorkObj.h"
#include "store/DWorkLyx.h" // NahCbHdr
#include "store/DWorkObj_Areal.h"
#include "display/DGBroker.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace tarvo {

namespace {

constexpr int32_t EntitaBonit = 66;
// Slivers up to this area (m²) join their neighbour across a soil-quality line; loose two-vertex stubs up to
// this length (m) go.
constexpr double MaxTriska = 1.0;
constexpr double MaxPahyl = 0.02;
constexpr uint16_t NacrtBonit12 = 9997;
constexpr int32_t NacrtBonit15 = 89997;

// The whole number a code reads as, none for another text.
std::optional<int32_t> KodCislem(const std::string& s) {
    int32_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() ? std::optional<int32_t>(v) : std::nullopt;
}

} // namespace

void TFKrizTopo::StartBonGP(const std::vector<int32_t>& xl, TArealObj& PloX, bool JePK,
                            const std::vector<TBonGpParcela>& ParX) {
    if (!FQyd || !FQyd->Repos())
        return;
    // An earlier run's auxiliary drawing is no soil-quality drawing: it is closed before this one opens.
    PojmenovatPomocny(JePK ? "_BoPk" : "_BoKn");
    TGDBroker* b = FQyd->BRO();
    if (!b)
        return;
    const TGDSource* stary = nullptr;
    if (!X_Name.empty())
        if (const int32_t i = b->FindSourceName(X_Name); i >= 0)
            stary = b->GDS_L[size_t(i)];
    // The choice pumps: the plan's drawing stays until this run ends, and one closed meanwhile ends it.
    const TPassHold<TGDSource> hold(*FQyd);
    TGdsPoly* bon = FQyd->VyberGdsPoly("Vyberte výkres s bonitami", stary);
    if (!bon || b->IndexOf(FQyd) < 0 || !FQyd->Repos())
        return;
    // From here on the plan reads this run's results or none.
    mGpBon.clear();
    Mdbt.clear();
    VybBpej.clear();
    const THourGlass kurzor;
    const TPomocnyVPameti vPameti = OtevritPomocny("Pa", 7, TOtevreni::Prazdny);
    CislovaniGP();
    ZapisHraniceGP(xl, PloX);
    if (!Topologie2(*bon, "Bonity;Bonity_Nh", "Bonity", false))
        return;
    Jadro({.Prichyt12 = true, .Prichyt21 = true, .Duplicita = 33, .Pruchody = 2, .DuplicitaPred = true});
    // The pieces are the areas the sliver pass built unless a line went since.
    std::unique_ptr<TArealObj> plochy = ZrusTrisky();
    if (ZrusVolneUsecky(*xGds, arr, MaxPahyl) > 0)
        plochy.reset();
    if (Kusy(TRozlozeni::Bonity, EntitaBonit, std::move(plochy)) == 0)
        return;
    ParcelyGP(xl, PloX, JePK, ParX);
    KodyBonit();
    VyrovnatBonity(PloX, JePK, xl, ParX);
    Popisy(TPopis::BonitaVymera, EntitaBonit);
    Popisy(TPopis::BonitaKod, EntitaBonit);
    Dokoncit({}, EntitaBonit, "gpBon");
    SoucetBonit();
}

void TFKrizTopo::CislovaniGP() {
    // New points of the auxiliary drawing in the sketch 9997 (12-digit lists) or 89997 (15-digit lists)
    // under the territory's serial number × 10.
    TReposHdrM1& h = xGds->Repos()->Hdr0;
    const uint16_t porCis = FQyd->Repos()->Hdr0.hdrM.En_KU;
    h.hdrM.En_KU = porCis;
    h.hdrM.ZpmzD.ku = uint16_t(porCis * 10);
    if (ReposGeneration(h.TypRepository) == tre_QY5)
        h.SkcM.Zpmz = NacrtBonit15;
    else
        h.hdrM.ZpmzD.nac = NacrtBonit12;
    xGds->Repos()->DefLyxParMX.NahCbD = NahCbHdr(h);
}

void TFKrizTopo::ZapisHraniceGP(const std::vector<int32_t>& xl, TArealObj& PloX) {
    TAbstractRepos& x = *xGds->Repos();
    const TFeatureRec pa = x.FeatureByName("Pa");
    {
        const TUpdateBatch davka(x);
        for (const int32_t i : xl)
            if (PloX.NactiPlochu(i))
                xGds->CopySegmentsOf(*PloX.wObj, pa);
    }
    // The boundaries that neighbouring areas share, once.
    xGds->DuplicityKn(false, 1);
}

std::unique_ptr<TArealObj> TFKrizTopo::ZrusTrisky() {
    TAbstractRepos& r = *xGds->Repos();
    std::unique_ptr<TArealObj> plochy = r.PlochyTopologie(xGds->Topo0(), TTypPlochy(1), false);
    std::vector<int32_t> smazane;
    for (int32_t i = 0; i < plochy->Count(); ++i) {
        if (!plochy->NactiPlochu(i) || plochy->PloR.PG > MaxTriska)
            continue;
        // Per ring the first soil-quality line of its boundary, unless one of them is gone already.
        std::map<int32_t, std::vector<int32_t>> kruhy;
        EachRingEdge(*plochy->wObj, [&](int32_t kruh, int32_t n) {
            if (n != 0)
                kruhy[kruh].push_back(std::abs(n));
        });
        for (const auto& [kruh, hrany] : kruhy) {
            std::vector<int32_t> bonity;
            for (const int32_t n : hrany)
                if (r.GotoObj_(r.St, n) && r.St.ActObj->IdfEl() == arr[1])
                    bonity.push_back(n);
            const bool uzSmazana = std::any_of(bonity.begin(), bonity.end(), [&](int32_t n) {
                return std::find(smazane.begin(), smazane.end(), n) != smazane.end();
            });
            if (bonity.empty() || uzSmazana || !r.GotoObj_(r.St, bonity.front()))
                continue;
            r.DeleteElement(r.St);
            smazane.push_back(bonity.front());
        }
    }
    if (smazane.empty())
        return plochy;
    r.Pack();
    return nullptr;
}

void TFKrizTopo::ParcelyGP(const std::vector<int32_t>& xl, TArealObj& PloX, bool JePK,
                           const std::vector<TBonGpParcela>& ParX) {
    NactiParcelyDb();
    TUpravaKusu t(JmDb);
    if (!t.MaBod())
        return;
    const TSloupceParcely s(t);
    bool bezDruhu = false;
    std::unordered_map<int32_t, size_t> poradi; // area index: its place in xl
    for (size_t k = 0; k < xl.size(); ++k)
        poradi.emplace(xl[k], k);
    for (uint32_t i = 0; i < t.Pocet(); ++i) {
        t.Radek(i);
        const int32_t a = PloX.DpInAreal(t.Bod(), nullptr, true, false);
        if (a < 0 || !PloX.NactiPlochu(a))
            continue;
        const TPlochaRec2& pl = PloX.PloR;
        t.Nastav(s.PomInd, pl.PLID_);
        if (!JePK)
            t.Nastav(s.PomInd0, pl.PLID_);
        TParcelaKusu p;
        if (const TErrCentrDsc* c = PrvniCentroid(pl)) {
            // With PK parcels only those of the land register's evidence.
            if (JePK && NParCisToVfkA(c->ci.ccN).ZDP < 3)
                continue;
            p = ParcelaKusu(c->ci.ccN, true);
            p.Lv = c->LV;
            if (c->ci.ID_PAR > 0)
                t.NastavText(s.IdPar, std::to_string(c->ci.ID_PAR));
        } else if (pl.nCent > 0) {
            // The area's own number, its land kind from the plan's record of the area.
            p = ParcelaKusu(pl.Pom1_.ccN, false);
            if (const auto at = poradi.find(a); at != poradi.end() && at->second < ParX.size())
                p.DruPoz = ParX[at->second].DruPoz;
        } else {
            continue;
        }
        if (p.DruPoz >= 100) {
            bezDruhu = true;
            p.DruPoz = 0;
        }
        // The plan's parcel keeps its land kind whichever register it is of.
        ZapisParcelu(t, s, p, !JePK, JePK, true);
    }
    t.Uloz();
    if (bezDruhu)
        MainPomPort().AddPrn(1, "Některé zpracovávané parcely nemají určen druh pozemku.");
}

void TFKrizTopo::KodyBonit() {
    VybBpej.clear();
    // Without soil-quality areas every part is one without a code.
    TArealObj* plochy = PlochyRefW(TTypPlochy(1)) ? WActPl_2.get() : nullptr;
    std::unique_ptr<TMemRec> strany;
    if (plochy)
        FRefW->Repos()->CislaBonit(*plochy, VybBpej, nullptr, strany);
    TUpravaKusu t(JmDb);
    const int32_t iKod = t.Sloupec("BPEJKOD"), iPc = t.Sloupec("PARCIS"), iPod = t.Sloupec("PARPOD");
    if (iKod < 0 || !t.MaBod())
        return;
    int32_t bez = 0;
    std::string seznam;
    for (uint32_t i = 0; i < t.Pocet(); ++i) {
        t.Radek(i);
        const int32_t a = plochy ? plochy->DpInAreal(t.Bod(), nullptr, true, true) : -1;
        int32_t iz = 0, ik = 0;
        std::string kod;
        TCentrIndex2 pp;
        std::optional<int32_t> cislo;
        if (a >= 0 && plochy->NactiPlochu(a) && plochy->JeCentrCislo(iz, ik, kod, pp) > 0)
            cislo = KodCislem(kod);
        if (cislo) {
            t.NastavText(iKod, platform::Format("%-5.5d", {*cislo}));
            continue;
        }
        // The first five parcels without a code are named.
        if (++bez <= 5) {
            const int64_t pod = t.Cislo(iPod);
            seznam += (bez > 1 ? ", " : "") + std::to_string(t.Cislo(iPc)) + (pod != 0 ? "/" + std::to_string(pod) : "");
        } else if (bez == 6) {
            seznam += "...";
        }
    }
    t.Uloz();
    if (bez == 0)
        return;
    TMainPomPort& pom = MainPomPort();
    pom.AddPrn(1, platform::Format("Plochování bonit - počet dílů parcel bez bonity: %d", {bez}));
    pom.AddPrn(1, seznam);
    pom.AddPrn(1, "Pokud neočekávaně chybí bonity, zkontrolujte duplicity linií obvodů bonit");
    pom.AddPrn(1, "pomocí funkce \"LYX > Topologie > Kontrola spojnic\".");
}

int32_t TFKrizTopo::VyrovnejBonity(std::vector<TKrizBondilR>& rows, bool JePK,
                                   const std::function<std::optional<TBonPlocha>(int32_t id)>& plocha) {
    // The parcel area of a row that takes part (0 none): PK rows with JePK, KN rows without.
    const auto klic = [JePK](const TKrizBondilR& r) {
        if ((r.ZDP != 0) != JePK)
            return 0;
        const int32_t id = JePK ? r.PLID_Pk : r.PLID_Kn;
        return id < 1 ? 0 : id;
    };
    // The rows of one parcel together also where the table has them apart; each group keeps table order.
    std::vector<size_t> poradi;
    for (size_t i = 0; i < rows.size(); ++i)
        if (klic(rows[i]) > 0)
            poradi.push_back(i);
    std::stable_sort(poradi.begin(), poradi.end(),
                     [&](size_t a, size_t b) { return klic(rows[a]) < klic(rows[b]); });
    int32_t opraveno = 0;
    for (size_t b = 0; b < poradi.size();) {
        const int32_t id = klic(rows[poradi[b]]);
        size_t e = b;
        while (e < poradi.size() && klic(rows[poradi[e]]) == id)
            ++e;
        const std::vector<size_t> skupina(poradi.begin() + std::ptrdiff_t(b), poradi.begin() + std::ptrdiff_t(e));
        b = e;
        const std::optional<TBonPlocha> p = plocha(id);
        if (!p)
            continue;
        const int32_t n = int32_t(skupina.size());
        int32_t S = 0, B = 0;
        for (const size_t i : skupina) {
            S += rows[i].BpejVym;
            B += rows[i].BpejKod.empty() ? 0 : rows[i].BpejVym;
        }
        // Parts that do not cover the parcel stay as they are.
        if ((p->RA == p->G && p->G == S) || std::abs(p->G - S) > n + (3 * n) / 10)
            continue;
        const int32_t jmenovatel = p->D != p->G && p->D != 0 ? p->D : S;
        if (jmenovatel == 0)
            continue;
        const double h = double(p->RA) / jmenovatel - 1;
        // The largest coded part (the first of equal ones) takes the residues.
        int32_t velky = -1, soucet = 0;
        for (const size_t i : skupina) {
            TKrizBondilR& r = rows[i];
            r.Oprava = r.BpejKod.empty() ? 0 : Rnd(r.BpejVym * h);
            soucet += r.Oprava;
            if (!r.BpejKod.empty() && (velky < 0 || r.BpejVym > rows[size_t(velky)].BpejVym))
                velky = int32_t(i);
        }
        if (velky >= 0) {
            TKrizBondilR& v = rows[size_t(velky)];
            if (n > 1)
                v.Oprava += Rnd(B * h) - soucet;
            int32_t vse = 0;
            for (const size_t i : skupina)
                vse += rows[i].BpejVym + rows[i].Oprava;
            const int32_t d = p->RA - vse;
            if (std::abs(d) == std::min(n - 1, 2) || (n == 1 && std::abs(d) == 1))
                v.Oprava += d;
        }
        for (const size_t i : skupina)
            opraveno += rows[i].Oprava != 0 ? 1 : 0;
    }
    return opraveno;
}

void TFKrizTopo::VyrovnatBonity(TArealObj& PloX, bool JePK, const std::vector<int32_t>& xl,
                                const std::vector<TBonGpParcela>& ParX) {
    Mdbt.clear();
    TUpravaKusu t(JmDb);
    const TSloupceParcely s(t);
    const int32_t iVym = t.Sloupec("BPEJVYM"), iKod = t.Sloupec("BPEJKOD");
    if (iVym < 0 || iKod < 0)
        return;
    {
        const platform::TDbfTable& cteni = t.Tabulka();
        for (uint32_t i = 0; i < cteni.RecordCount(); ++i) {
            const auto c = [&](int32_t f) { return f < 0 ? 0 : int32_t(cteni.AsInteger(i, f)); };
            TKrizBondilR r;
            r.RecNo = int32_t(i);
            r.Katuze = c(s.Ku), r.ZDP = c(s.Zdp), r.sk12 = c(s.Sk), r.parcis = c(s.Pc), r.parpod = c(s.Pod);
            r.pardil = c(s.Dil), r.katuze_puv = c(s.KuP), r.druhpoz = c(s.DruPoz);
            r.PLID_Kn = c(s.PomInd0), r.PLID_Pk = c(s.PomInd), r.BpejVym = c(iVym);
            r.BpejKod = TrimA(cteni.AsString(i, iKod));
            Mdbt.push_back(r);
        }
    }
    // The plan's parcel areas by their identifiers, with the registered area of each listed one.
    std::unordered_map<int32_t, int32_t> indexy, vymery;
    for (int32_t i = 0; i < PloX.Count(); ++i)
        indexy.emplace(int32_t(PloX.Rec(i)->PLID_), i);
    for (size_t k = 0; k < xl.size() && k < ParX.size(); ++k)
        if (const TPlochaRec2* r = xl[k] >= 0 && xl[k] < PloX.Count() ? PloX.Rec(xl[k]) : nullptr)
            vymery.emplace(int32_t(r->PLID_), ParX[k].Vymera);
    const auto plocha = [&](int32_t id) -> std::optional<TBonPlocha> {
        const auto it = indexy.find(id);
        if (it == indexy.end() || !PloX.NactiPlochu(it->second))
            return std::nullopt;
        const int32_t G = Rnd(PloX.PloR.PG);
        const auto ra = vymery.find(id);
        return TBonPlocha{G, Rnd(PloX.PloR.P_Dulp), ra != vymery.end() && ra->second > 0 ? ra->second : G};
    };
    if (VyrovnejBonity(Mdbt, JePK, plocha) == 0)
        return;
    for (const TKrizBondilR& r : Mdbt) {
        t.Radek(uint32_t(r.RecNo));
        if (r.Oprava != 0)
            t.Nastav(iVym, r.BpejVym + r.Oprava);
    }
    t.Uloz();
}

void TFKrizTopo::SoucetBonit() {
    mGpBon.clear();
    if (JmDb.empty() || !platform::FileExists(JmDb))
        return;
    const platform::TDbfTable t(JmDb);
    static constexpr const char* Klic[] = {"KATUZE", "ZDP",    "SK12",    "PARCIS", "PARPOD",
                                           "PARDIL", "KATUZE_PUV", "BPEJKOD", "DRUHPOZ", "IDPAR"};
    int32_t f[std::size(Klic)];
    for (size_t i = 0; i < std::size(Klic); ++i)
        if ((f[i] = t.FieldIndex(Klic[i])) < 0)
            return;
    const int32_t iVym = t.FieldIndex("BPEJVYM");
    if (iVym < 0)
        return;
    // Per parcel, code, land kind and identifier, in that order: the parts of the land kinds 1 to 9 with a
    // code in a numbered territory.
    using TKlic = std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, std::string, int64_t,
                             std::string>;
    std::map<TKlic, int64_t> soucty;
    for (uint32_t i = 0; i < t.RecordCount(); ++i) {
        const auto c = [&](size_t k) { return t.AsInteger(i, f[k]); };
        const std::string kod = TrimA(t.AsString(i, f[7]));
        if (t.Deleted(i) || c(0) <= 0 || kod.empty() || c(8) < 1 || c(8) > 9)
            continue;
        soucty[{c(0), c(1), c(2), c(3), c(4), c(5), c(6), kod, c(8), TrimA(t.AsString(i, f[9]))}] +=
            t.AsInteger(i, iVym);
    }
    platform::TDataSet data;
    using platform::TFieldType;
    for (const char* n : Klic)
        data.FieldDefs.push_back({n, std::string_view(n) == "BPEJKOD" || std::string_view(n) == "IDPAR"
                                         ? TFieldType::ftString
                                         : TFieldType::ftInteger});
    data.FieldDefs.push_back({"BPEJVYM", TFieldType::ftInteger});
    data.CreateDataSet();
    for (const auto& [k, suma] : soucty) {
        const auto& [ku, zdp, sk, pc, pod, dil, kuP, kod, druh, idPar] = k;
        data.Append({int32_t(ku), int32_t(zdp), int32_t(sk), int32_t(pc), int32_t(pod), int32_t(dil), int32_t(kuP),
                     kod, int32_t(druh), idPar, int32_t(suma)});
        TGpBonRec r;
        r.Ci.KU = int32_t(ku), r.Ci.ZDP = uint8_t(zdp), r.Ci.SK12 = uint8_t(sk), r.Ci.PC = int32_t(pc);
        r.Ci.POD = uint16_t(pod), r.Ci.DIL = uint8_t(dil), r.Ci.KU_P = int32_t(kuP);
        r.Kod.Assign(kod);
        r.Vymera = int32_t(suma);
        r.DruPoz = int32_t(druh);
        r.IdPar.Assign(idPar);
        mGpBon.push_back(r);
    }
    DataSetManager().ExportXLS(data, platform::ChangeFileExt(JmDb, ".xlsx"), true);
    std::stable_sort(mGpBon.begin(), mGpBon.end(), [](const TGpBonRec& a, const TGpBonRec& b) {
        return CompareObjOrStock().CompNParCisVfk(&a.Ci, &b.Ci) < 0;
    });
}

} // namespace tarvo
