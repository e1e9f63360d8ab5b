// The land-take overlays of a project: each take kind against the parcels, the take areas against the
// parcels with their parts balanced to the registered areas, the buildings and the soil-quality parts in the
// take areas.
#include "areas/KrizTopo.h"
#include "areas/KrizTopo_Kusy.h"
#include "areas/Plochy1.h" // Rnd
#include "areas/ProjZaborPort.h"

#include "foundation/DSysUtil_Compare.h" // CompareObjOrStock
#include "foundation/DSysUtil_Files.h"   // AddPathDelim
#include "foundation/DSysUtil_HourGlass.h"
#include "foundation/DSysUtil_Text.h"   // TrimA
#include "foundation/DbfUtil.h"         // DbfDoMdb
#include "foundation/SIGLIB.h"          // DistDP
#include "foundation/SIGLIB_CodePage.h" // Utf8ToAnsi
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

namespace tarvo {

namespace {

constexpr int32_t EntitaZbytku = 66, EntitaStavby = 8, EntitaBonDilu = 33;
constexpr int32_t SlotStaveb = 8;
constexpr TTypPlochy PlochaZaboru = 11, PlochaBonity = 9;
constexpr double MinPlochaStavby = 0.1;
constexpr const char* SerazeniZaboru = "KATUZE,ZDP,SK12,PARCIS,PARPOD,PARDIL,KATUZE_PUV,POMIND";

// The parcel of a row and the cadastral parcel under it.
struct TParcelaRadku {
    std::array<int64_t, 7> Ci{};  // KATUZE, ZDP, SK12, PARCIS, PARPOD, PARDIL, KATUZE_PUV
    std::array<int64_t, 5> Ci0{}; // KATUZE0, SK120, PARCIS0, PARPOD0, PARDIL0
    bool operator==(const TParcelaRadku&) const = default;
};

TParCisVFKA Parcela(const std::array<int64_t, 7>& c) {
    TParCisVFKA p;
    p.KU = int32_t(c[0]), p.ZDP = uint8_t(c[1]), p.SK12 = uint8_t(c[2]), p.PC = int32_t(c[3]);
    p.POD = uint16_t(c[4]), p.DIL = uint8_t(c[5]), p.KU_P = int32_t(c[6]);
    return p;
}

TParCisVFKA Parcela0(const std::array<int64_t, 5>& c) {
    TParCisVFKA p;
    p.KU = int32_t(c[0]), p.SK12 = uint8_t(c[1]), p.PC = int32_t(c[2]), p.POD = uint16_t(c[3]), p.DIL = uint8_t(c[4]);
    return p;
}

bool StejnaParcela(const TParCisVFKA& a, const TParCisVFKA& b) {
    return CompareObjOrStock().CompNParCisVfk(&a, &b) == 0;
}

// The index of the largest value, the first of equal ones; -1 for none.
template <class V> int32_t Nejvetsi(const V& v, size_t od, size_t po) {
    int32_t m = -1;
    for (size_t i = od; i < po; ++i)
        if (m < 0 || v[i] > v[size_t(m)])
            m = int32_t(i);
    return m;
}

// A number of the list, empty when 0.
std::string NeNula(int64_t v) {
    return v == 0 ? std::string() : std::to_string(v);
}

// A raw area with its change ("120+2", "80-1"), empty when there is no raw area.
std::string SeZmenou(int32_t surova, int32_t vyrovnana) {
    if (surova == 0)
        return {};
    const int32_t d = vyrovnana - surova;
    return std::to_string(surova) + (d < 0 ? "-" : "+") + std::to_string(std::abs(d));
}

} // namespace

void TFKrizTopo::StartZabor(TProjZaborPort& ProjZabor, int32_t Index, std::string& wDir, bool Prvni) {
    if (Index < 0 || Index >= 16 || !FQyd)
        return;
    TZabSlot& slot = ProjZabor.ZabA()[size_t(Index)];
    const int32_t k = slot.Druh;
    const TDruhZaboru druh = ProjZabor.DruhZaboru(k);
    TGdsPoly* zab = ProjZabor.FvZab();
    if (k < 1 || druh.Fea.empty() || !zab)
        return;
    const THourGlass kurzor;
    PojmenovatPomocny(ProjZabor.FProjDir(), druh.Kmen);
    // A later slot reopens the working copy only when this run's first slot saved it.
    if (Prvni) {
        OtevritPomocny("x_1", 7);
        FBylPrvni = xGds->SaveAsWork(wDir);
        if (!FBylPrvni)
            wDir.clear();
    } else {
        OtevritPomocny("x_1", 7, wDir.empty() ? TOtevreni::Novy : TOtevreni::ZeZalohy, wDir);
    }
    if (!Topologie2(*zab, druh.Fea, "x_2", true))
        return;
    Jadro({});
    if (Kusy(TRozlozeni::Zabor, k) == 0)
        return;
    PlochyParcel(false, 0);
    PruchodParcel(TPruchod::KN);
    PlochyParcel(true, 7);
    PruchodParcel(TPruchod::PK);
    PlochyParcel(false, 7);
    PruchodParcel(TPruchod::DoplnekKN);
    PlochyTopo2(PlochaZaboru);
    if (Index > SlotStaveb)
        StavbyDoRadku(PlochyStaveb(*zab, Topo2), nullptr);
    const TPopisy p = Popisy(TPopis::Vymera, k);
    slot.Pocet = p.Pocet, slot.Plocha = p.Plocha, slot.Area = p.Area, slot.BezParcely = p.BezParcely,
    slot.BezLv = p.BezLv;
    ProjZabor.MHdr().ZabCount[size_t(Index)] = p.Pocet;
    Dokoncit(SerazeniZaboru, k, "xPlo");
    ProjZabor.MHdr().ZabSt[size_t(Index)] |= ZabStPrekryto;
    ProjZabor.SetFModify(true);
}

void TFKrizTopo::StartZabInVla(TProjZaborPort& ProjZabor) {
    TGdsPoly* z = ProjZabor.zGds();
    if (!z || !z->Repos() || !FQyd)
        return;
    const THourGlass kurzor;
    PojmenovatPomocny(ProjZabor.FProjDir(), "ZabVlast");
    OtevritPomocny("x_1", 7);
    // The take areas of zGds are its topology 2, through its first topology slot.
    TAbstractRepos& zr = *z->Repos();
    if (!zr.ObnovTopoX_1() || !zr.LFeaM->SetFBitsNamA(&zr.TopoX_1, PlochyZaboruFea)) {
        ZavritPomocny();
        return;
    }
    if (!Topologie2(*z, PlochyZaboruFea, "x_2", false))
        return;
    Jadro({.Prichyt12 = true, .Prichyt21 = false});
    if (Kusy(TRozlozeni::Zabor, EntitaZbytku) == 0)
        return;
    PlochyParcel(false, 7);
    PruchodParcel(TPruchod::KN);
    PlochyParcel(true, 7);
    PruchodParcel(TPruchod::PK);
    DbfDoMdb(JmDb, "KATUZE,ZDP,SK12,PARCIS,PARPOD,PARDIL,KATUZE_PUV,DRUHPOZ,ENTITY,PLOCHA");
    DoplnVlastZObj(ProjZabor);
    Dokoncit({}, EntitaZbytku, "xEN");
}

void TFKrizTopo::StartZabStavby(TProjZaborPort& ProjZabor) {
    TZabSlot& slot = ProjZabor.ZabA()[SlotStaveb];
    const TDruhZaboru druh = ProjZabor.DruhZaboru(slot.Druh);
    TGdsPoly* zab = ProjZabor.FvZab();
    if (druh.Fea.empty() || !zab || !FQyd)
        return;
    const THourGlass kurzor;
    PojmenovatPomocny(ProjZabor.FProjDir(), druh.Kmen);
    OtevritPomocny("x_1", 7, TOtevreni::Zabor);
    if (!Topologie2(*zab, druh.Fea, "x_2", true))
        return;
    Jadro({});
    if (Kusy(TRozlozeni::Stavby, EntitaStavby) == 0)
        return;
    std::vector<TZaborPlocha> znacky;
    const std::unique_ptr<TArealObj> zabory = PlochyZaboru(ProjZabor, znacky);
    StavbyDoRadku(PlochyStaveb(*zab, Topo2), zabory.get(), &znacky);
    Dokoncit("STAVBA,CISPOR,AREA", slot.Druh, "xPlo");
    const TPopisy p = Popisy(TPopis::Stavba, slot.Druh);
    slot.Pocet = p.Pocet;
    ProjZabor.MHdr().ZabCount[SlotStaveb] = p.Pocet;
    ProjZabor.MHdr().ZabSt[SlotStaveb] |= ZabStPrekryto;
    ProjZabor.SetFModify(true);
}

void TFKrizTopo::StartZabBonDily(TProjZaborPort& ProjZabor) {
    TGdsPoly* bon = ProjZabor.FvBon();
    if (!bon || !FQyd)
        return;
    const THourGlass kurzor;
    PojmenovatPomocny(ProjZabor.FProjDir(), "BonDily");
    OtevritPomocny("x_1", 7, TOtevreni::Zabor);
    if (!Topologie2(*bon, "Bonity", "x_2", true))
        return;
    Jadro({});
    if (Kusy(TRozlozeni::Stavby, EntitaBonDilu) == 0)
        return;
    std::vector<TZaborPlocha> znacky;
    const std::unique_ptr<TArealObj> zabory = PlochyZaboru(ProjZabor, znacky);
    // The soil-quality areas named by the codes inside them; a piece takes the nearest area holding it.
    std::vector<TStavba> bonity;
    if (PlochyRefW(PlochaBonity)) {
        TArealObj& b = *WActPl_2;
        std::unique_ptr<TMemRec> strany;
        bon->Repos()->CislaBonit(b, VybBpej, nullptr, strany);
        for (int32_t i = 0; i < b.Count(); ++i) {
            int32_t iz = 0, ik = 0;
            std::string kod;
            TCentrIndex2 pp;
            if (b.NactiPlochu(i) && b.JeCentrCislo(iz, ik, kod, pp) > 0)
                bonity.push_back({b.wObj->CopyToNew(), kod, bon->Repos()->TrObj->LP_DP(b.PloR.DefB)});
        }
    }
    StavbyDoRadku(bonity, zabory.get(), &znacky, true);
    Dokoncit({}, EntitaBonDilu, "xPlo");
    Popisy(TPopis::Stavba, EntitaBonDilu);
    ProjZabor.SetFModify(true);
}

std::unique_ptr<TArealObj> TFKrizTopo::PlochyZaboru(TProjZaborPort& ProjZabor, std::vector<TZaborPlocha>& znacky) {
    znacky.clear();
    TGdsPoly* z = ProjZabor.zGds();
    if (!z || !z->Repos())
        return nullptr;
    auto plochy = std::make_unique<TArealObj>(z->Repos(), 30, 9, 0, PlochaZaboru);
    plochy->LoadFromArealy();
    plochy->CreateObjLimIdx_T();
    znacky.assign(size_t(plochy->Count()), {});
    const std::string jm = platform::FindFileNoCase(ProjZabor.FProjDir() + "ZabObj.dbf");
    if (jm.empty())
        return plochy;
    const platform::TDbfTable t(jm);
    const auto s = [&t](const char* n) { return t.FieldIndex(n); };
    const int32_t iX = s("DEFX"), iY = s("DEFY"), iCisPor = s("CISPOR"), iCislo = s("CISLO_OBJ"),
                  iDruPoz = s("DRUHPOZ"), iEntita = s("ENTITY");
    if (iX < 0 || iY < 0 || iCislo < 0)
        return plochy;
    const auto cislo = [&t](uint32_t i, int32_t f) { return f < 0 ? 0 : int32_t(t.AsInteger(i, f)); };
    for (uint32_t i = 0; i < t.RecordCount(); ++i) {
        if (t.Deleted(i) || TrimA(t.AsString(i, iCislo)).empty())
            continue;
        std::vector<int32_t> naHranici;
        int32_t a = plochy->DpInAreal({t.AsFloat(i, iX), t.AsFloat(i, iY)}, &naHranici, true, false);
        if (a < 0 && !naHranici.empty())
            a = naHranici.front();
        if (a < 0 || a >= int32_t(znacky.size()))
            continue;
        znacky[size_t(a)] = {cislo(i, iCisPor), cislo(i, iCislo), cislo(i, iDruPoz), cislo(i, iEntita), true};
    }
    return plochy;
}

std::vector<TFKrizTopo::TStavba> TFKrizTopo::PlochyStaveb(TGdsPoly& g, TDefTopoRec& topo) {
    std::vector<TStavba> stavby;
    TAbstractRepos& r = *g.Repos();
    if (!topo.EBits)
        return stavby;
    const bool oznaceni = r.LFeaM && r.LFeaM->GotoName("Označení stavby");
    if (!oznaceni)
        MainPomPort().AddPrn(1, "Problém při plochování stavebních objektů.");
    std::vector<std::pair<std::unique_ptr<TElemObj>, uint32_t>> plochy;
    TRepStatRec& c = r.wSt;
    r.StartObjektyF(NoLimits(), true, c, topo.Ityp, topo.EBits);
    while (r.NextObjektRO(c)) {
        TElemObj& el = *c.ActObj;
        std::unique_ptr<TElemObj> areal;
        if (el.AsocID() != 0 && el.ArealFromLine(areal, MinPlochaStavby) == 0 && areal)
            plochy.emplace_back(std::move(areal), el.AsocID());
    }
    TElemObj text(&r, ToTypElem(2, 17));
    for (auto& [areal, asoc] : plochy) {
        std::string jmeno;
        if (const TAsocIndRec* a = oznaceni ? r.FindAsoc(asoc) : nullptr;
            a && a->TxtInd > 0 && r.ReadElInd(a->TxtInd, text) && !text.ElDelete())
            jmeno = TrimA(text.ElTxt());
        stavby.push_back({std::move(areal), jmeno, {}});
    }
    return stavby;
}

void TFKrizTopo::StavbyDoRadku(const std::vector<TStavba>& stavby, TArealObj* zabory,
                               const std::vector<TZaborPlocha>* znacky, bool nejblizsi) {
    TUpravaKusu t(JmDb);
    const int32_t iStavba = t.Sloupec("STAVBA"), iCisPor = t.Sloupec("CISPOR"), iCislo = t.Sloupec("CISLO_OBJ"),
                  iDruPoz = t.Sloupec("DRUHPOZ");
    if (!t.MaBod())
        return;
    for (uint32_t i = 0; i < t.Pocet(); ++i) {
        t.Radek(i);
        const TDPoint p = t.Bod();
        if (zabory && znacky) {
            const int32_t a = zabory->DpInAreal(p, nullptr, true, false);
            if (a >= 0 && a < int32_t(znacky->size()) && (*znacky)[size_t(a)].Oznacena) {
                const TZaborPlocha& z = (*znacky)[size_t(a)];
                t.Nastav(iCisPor, z.CisPor);
                t.Nastav(iCislo, z.CisloObj);
                t.Nastav(iDruPoz, z.DruPoz);
            }
        }
        // The names of the areas holding the point, each once; or the one of the nearest defining point.
        std::vector<std::string> jmena;
        double blizko = 0;
        for (const TStavba& s : stavby) {
            bool naHrane = false;
            if (s.Jmeno.empty() || !s.Areal->DpInAreal(p, naHrane, true))
                continue;
            if (nejblizsi) {
                const double d = DistDP(p, s.Bod);
                if (jmena.empty() || d < blizko)
                    jmena.assign(1, s.Jmeno), blizko = d;
            } else if (std::find(jmena.begin(), jmena.end(), s.Jmeno) == jmena.end()) {
                jmena.push_back(s.Jmeno);
            }
        }
        std::string text;
        for (const std::string& j : jmena)
            text += (text.empty() ? "" : ",") + j;
        if (!text.empty())
            t.NastavText(iStavba, text);
    }
    t.Uloz();
}

void TFKrizTopo::DoplnVlastZObj(TProjZaborPort& ProjZabor) {
    moprplo.clear();
    if (JmDb.empty() || !platform::FileExists(JmDb))
        return;
    std::vector<TZaborPlocha> znacky;
    const std::unique_ptr<TArealObj> zabory = PlochyZaboru(ProjZabor, znacky);
    {
        TUpravaKusu t(JmDb);
        const int32_t iEntita = t.Sloupec("ENTITY"), iCislo = t.Sloupec("CISLO_OBJ");
        if (zabory && t.MaBod()) {
            for (uint32_t i = 0; i < t.Pocet(); ++i) {
                t.Radek(i);
                const int32_t a = zabory->DpInAreal(t.Bod(), nullptr, true, false);
                if (a < 0 || a >= int32_t(znacky.size()) || !znacky[size_t(a)].Oznacena)
                    continue;
                t.Nastav(iEntita, znacky[size_t(a)].Druh);
                t.Nastav(iCislo, znacky[size_t(a)].CisloObj);
            }
            t.Uloz();
        }
    }
    DbfDoMdb(JmDb, "KATUZE,ZDP,SK12,PARCIS,PARPOD,PARDIL,KATUZE_PUV,PARPOD0,DRUHPOZ,ENTITY,PLOCHA");

    const platform::TDbfTable t(JmDb);
    const auto s = [&t](const char* n) { return t.FieldIndex(n); };
    static constexpr const char* Ci[] = {"KATUZE", "ZDP", "SK12", "PARCIS", "PARPOD", "PARDIL", "KATUZE_PUV"};
    static constexpr const char* Ci0[] = {"KATUZE0", "SK120", "PARCIS0", "PARPOD0", "PARDIL0"};
    const int32_t iEntita = s("ENTITY"), iPlocha = s("PLOCHA"), iPlochaEn = s("PLOCHAEN"), iCislo = s("CISLO_OBJ"), iParVym = s("PARVYM"), iDruPoz = s("DRUHPOZ");
    const auto cislo = [&t](uint32_t i, int32_t f) { return f < 0 ? int64_t(0) : t.AsInteger(i, f); };
    const bool naSpi = ProjZabor.MHdr().VyrovNaSpi;

    struct TRadek {
        int32_t Entita = 0, Plocha = 0, CisloObj = 0, Vyrovnana = 0;
    };
    std::vector<TVysledekZaboru> vysledky;
    std::map<int32_t, std::pair<int32_t, bool>> objekty; // CISLO_OBJ: balanced area, changed
    for (uint32_t i = 0; i < t.RecordCount();) {
        TParcelaRadku klic;
        const auto nacti = [&](uint32_t r) {
            TParcelaRadku k;
            for (size_t c = 0; c < k.Ci.size(); ++c)
                k.Ci[c] = cislo(r, s(Ci[c]));
            for (size_t c = 0; c < k.Ci0.size(); ++c)
                k.Ci0[c] = cislo(r, s(Ci0[c]));
            return k;
        };
        klic = nacti(i);
        TVysledekZaboru v;
        v.Ci = Parcela(klic.Ci);
        v.Ci0 = Parcela0(klic.Ci0);
        v.DruPoz = int32_t(cislo(i, iDruPoz));
        std::vector<TRadek> radky;
        int32_t parVym = 0;
        for (; i < t.RecordCount() && nacti(i) == klic; ++i) {
            if (t.Deleted(i))
                continue;
            TRadek r;
            r.Entita = int32_t(cislo(i, iEntita));
            const int64_t en = cislo(i, iPlochaEn);
            r.Plocha = int32_t(naSpi && en > 0 ? en : cislo(i, iPlocha));
            r.CisloObj = int32_t(cislo(i, iCislo));
            parVym = std::max(parVym, int32_t(cislo(i, iParVym)));
            if (r.Entita == EntitaStavby)
                continue;
            radky.push_back(r);
            if (r.Entita == EntitaZbytku) {
                v.ZbytekSur += r.Plocha;
                v.MaZbytek = true;
            } else {
                v.ZaborySur += r.Plocha;
                v.MaZabory = true;
                if (r.Entita >= 1 && r.Entita < 16)
                    v.DruhySur[size_t(r.Entita)] += r.Plocha;
            }
        }
        // The registered area: from the plan's exchange data, else the parcel's own.
        v.RA = -1;
        if (ProjZabor.CBxPloGP())
            for (const TZabPloGP& g : ProjZabor.PloGP())
                if (g.Vymera > 0 && StejnaParcela(g.Ci, v.Ci))
                    v.RA = g.Vymera;
        if (v.RA < 0 && parVym > 0)
            v.RA = parVym;
        v.PloGr = v.ZaborySur + v.ZbytekSur;
        v.DruhyVyr = v.DruhySur;
        v.ZbytekVyr = v.ZbytekSur;
        v.PloVyr = v.PloGr;
        const int32_t celek = v.ZaborySur + v.ZbytekSur;
        if (v.RA >= 0 && celek > 0) {
            const double pomer = double(v.RA) / celek;
            std::vector<int32_t> vyr;
            for (TRadek& r : radky)
                vyr.push_back(r.Vyrovnana = Rnd(r.Plocha * pomer));
            if (const int32_t m = Nejvetsi(vyr, 0, vyr.size()); m >= 0) {
                int32_t soucet = 0;
                for (const int32_t x : vyr)
                    soucet += x;
                radky[size_t(m)].Vyrovnana += v.RA - soucet;
            }
            for (const TRadek& r : radky)
                if (r.Entita != EntitaZbytku) {
                    auto& o = objekty[r.CisloObj];
                    o.first += r.Vyrovnana;
                    o.second = o.second || r.Vyrovnana != r.Plocha;
                }
            int32_t soucet = 0;
            for (int32_t k = 1; k <= 6; ++k)
                soucet += v.DruhyVyr[size_t(k)] = Rnd(v.DruhySur[size_t(k)] * pomer);
            soucet += v.ZbytekVyr = Rnd(v.ZbytekSur * pomer);
            const int32_t m = Nejvetsi(v.DruhyVyr, 1, 7);
            if (v.ZbytekVyr > v.DruhyVyr[size_t(m)])
                v.ZbytekVyr += v.RA - soucet;
            else
                v.DruhyVyr[size_t(m)] += v.RA - soucet;
            v.PloVyr = v.RA;
        } else {
            for (const TRadek& r : radky)
                if (r.Entita != EntitaZbytku)
                    objekty[r.CisloObj].first += r.Plocha;
        }
        v.ZaboryVyr = 0;
        for (int32_t k = 1; k < 16; ++k)
            v.ZaboryVyr += k == EntitaStavby ? 0 : v.DruhyVyr[size_t(k)];
        vysledky.push_back(v);
    }
    if (vysledky.empty()) {
        MainPomPort().AddPrn(1, "Problém v proceduře: KrizTopo.DoplnVlastZObj.");
        throw platform::Exception("Problém v proceduře: KrizTopo.DoplnVlastZObj.");
    }
    VyrovnejParcely(vysledky);
    ZapisZabEN(ProjZabor, vysledky);

    // The take objects' adjusted areas.
    if (const std::string jm = platform::FindFileNoCase(platform::ExtractFilePath(JmDb) + "ZabObj.dbf"); !jm.empty()) {
        TUpravaKusu o(jm);
        const int32_t oCislo = o.Sloupec("CISLO_OBJ"), oPlocha = o.Sloupec("PLOCHA"), oEn = o.Sloupec("PLOCHAEN");
        if (oCislo >= 0 && oEn >= 0) {
            for (uint32_t i = 0; i < o.Pocet(); ++i) {
                o.Radek(i);
                const auto it = objekty.find(int32_t(o.Cislo(oCislo)));
                o.Nastav(oEn, it != objekty.end() && it->second.second ? it->second.first : o.Cislo(oPlocha));
            }
            o.Uloz();
        }
    }
    for (const auto& [c, o] : objekty)
        if (o.second)
            moprplo.push_back({c, o.first});

    if (!naSpi)
        return;
    for (TZabSumPC& p : ProjZabor.mSumPC())
        for (const TVysledekZaboru& v : vysledky) {
            if (!StejnaParcela(p.Ci, v.Ci) || !StejnaParcela(p.Ci0, v.Ci0))
                continue;
            std::array<int32_t, 16> druhy = v.DruhyVyr;
            int32_t celkem = v.ZaboryVyr;
            if (v.MaZbytek) {
                if (v.ZaborySur < v.ZaboryVyr || v.RA >= v.ZaborySur) {
                    druhy = v.DruhySur;
                    celkem = v.ZaborySur;
                } else if (v.ZaborySur > 0) {
                    // The takes larger than the parcel: scaled down to it.
                    int32_t soucet = 0;
                    for (int32_t k = 1; k <= 6; ++k)
                        soucet += druhy[size_t(k)] = Rnd(double(v.DruhySur[size_t(k)]) * v.RA / v.ZaborySur);
                    druhy[size_t(Nejvetsi(druhy, 1, 7))] += v.RA - soucet;
                    celkem = v.ZaboryVyr;
                }
            }
            p.Celkem = celkem;
            p.Druhy = druhy;
        }
}

void TFKrizTopo::VyrovnejParcely(std::vector<TVysledekZaboru>& v) {
    for (size_t i = 0; i < v.size();) {
        if (!v[i].MaZabory) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < v.size() && StejnaParcela(v[j].Ci, v[i].Ci))
            ++j;
        const size_t od = i;
        i = j;
        int32_t zbytek = 0, zabory = 0, sZabory = 0;
        for (size_t r = od; r < j; ++r) {
            zbytek += v[r].ZbytekSur;
            if (v[r].MaZabory)
                zabory += v[r].ZaborySur, ++sZabory;
        }
        const int32_t d = zbytek + zabory;
        if (sZabory > 1 && d > 0 && v[od].RA > 0) {
            const double pomer = double(v[od].RA - d) / d;
            std::vector<int32_t> oZbytku(j - od, 0), oZaboru(j - od, 0);
            int32_t soucet = 0;
            for (size_t r = od; r < j; ++r) {
                soucet += oZbytku[r - od] = Rnd(v[r].ZbytekSur * pomer);
                v[r].ZbytekVyr = v[r].ZbytekSur + oZbytku[r - od];
                if (v[r].ZaborySur > 0) {
                    soucet += oZaboru[r - od] = Rnd(v[r].ZaborySur * pomer);
                    v[r].ZaboryVyr = v[r].ZaborySur + oZaboru[r - od];
                }
            }
            if (const int32_t zbyva = v[od].RA - d - soucet; zbyva != 0) {
                const int32_t mz = Nejvetsi(oZaboru, 0, oZaboru.size()), mr = Nejvetsi(oZbytku, 0, oZbytku.size());
                if (oZaboru[size_t(mz)] > oZbytku[size_t(mr)])
                    v[od + size_t(mz)].ZaboryVyr += zbyva;
                else
                    v[od + size_t(mr)].ZbytekVyr += zbyva;
            }
        }
        // The kinds of a record whose takes grew share the growth.
        for (size_t r = od; r < j; ++r) {
            TVysledekZaboru& x = v[r];
            if (!x.MaZabory || x.ZaborySur <= 0 || x.ZaboryVyr <= x.ZaborySur)
                continue;
            const double pomer = double(x.ZaboryVyr - x.ZaborySur) / x.ZaborySur;
            std::array<int32_t, 16> opravy{};
            int32_t soucet = 0;
            for (int32_t k = 1; k <= 6; ++k)
                if (x.DruhySur[size_t(k)] > 0) {
                    opravy[size_t(k)] = Rnd(x.DruhySur[size_t(k)] * pomer);
                    soucet += x.DruhyVyr[size_t(k)] = x.DruhySur[size_t(k)] + opravy[size_t(k)];
                }
            x.DruhyVyr[size_t(Nejvetsi(opravy, 1, 7))] += x.ZaboryVyr - soucet;
        }
    }
}

void TFKrizTopo::ZapisZabEN(TProjZaborPort& ProjZabor, const std::vector<TVysledekZaboru>& v) const {
    TGdsPoly* z = ProjZabor.zGds();
    const std::string slozka = z ? platform::ExtractFilePath(z->SourceName()) : ProjZabor.FProjDir();
    std::string csv = "KATUZE;SK12;PARCIS;PARPOD;PARDIL;ZDP;KATUZEPUV;PLODB;PLOGR;ROZDIL;PLOVYR;TRV;TRVJIN;TRVBEZ;"
                      "DOCA;DOCADO1;DOCANAD1;ZBYTEK\r\n";
    for (const TVysledekZaboru& r : v) {
        if (!r.MaZabory)
            continue;
        const int32_t sk = r.Ci.SK12 == 2 && r.DruPoz == 13 ? 1 : r.Ci.SK12;
        std::vector<std::string> a = {std::to_string(r.Ci.KU), std::to_string(sk), std::to_string(r.Ci.PC),
                                      NeNula(r.Ci.POD), NeNula(r.Ci.DIL), NeNula(r.Ci.ZDP), NeNula(r.Ci.KU_P),
                                      std::to_string(r.RA), std::to_string(r.PloGr), NeNula(r.PloVyr - r.PloGr),
                                      std::to_string(r.PloVyr)};
        for (int32_t k = 1; k <= 6; ++k)
            a.push_back(SeZmenou(r.DruhySur[size_t(k)], r.DruhyVyr[size_t(k)]));
        a.push_back(SeZmenou(r.ZbytekSur, r.ZbytekVyr));
        for (size_t i = 0; i < a.size(); ++i)
            csv += (i > 0 ? ";" : "") + a[i];
        csv += "\r\n";
    }
    platform::WriteFileAtomic(AddPathDelim(slozka) + "ZabEN.csv", Utf8ToAnsi(csv));
}

} // namespace tarvo
