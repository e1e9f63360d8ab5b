// The land-take overlays of a project: each take kind against the parcels, the take areas against the
// parcels with their parts balanced to the registered areas, the buildings and the soil-quality parts in the
// take areas.
#include "areas/KrizTopo.h"
#include "areas/KrizTopo_Kusy.h"
#include "areas/Plochy1.h" // Rnd
#include "areas/ProjZaborPort.h"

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
// The take areas are of the kinds 1 to 6, each of its own feature.
constexpr int32_t PosledniDruhPlochy = 6;
constexpr TTypPlochy PlochaZaboru = 11, PlochaBonity = 9;
constexpr double MinPlochaStavby = 0.1;
constexpr const char* SerazeniZaboru = "KATUZE,ZDP,SK12,PARCIS,PARPOD,PARDIL,KATUZE_PUV,POMIND";

// The parcel of a row and the cadastral parcel under it.
struct TParcelaRadku {
    std::array<int64_t, 7> Ci{};  // KATUZE, ZDP, SK12, PARCIS, PARPOD, PARDIL, KATUZE_PUV
    std::array<int64_t, 5> Ci0{}; // KATUZE0, SK120, PARCIS0, PARPOD0, PARDIL0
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

// The values shared out to the total by their sizes, halves to even; the rounding residue goes to the
// largest value (the first of equal ones), so they add up to the total. Values that are all 0 stay.
std::vector<int32_t> Rozdel(const std::vector<int32_t>& v, int32_t celkem) {
    int64_t suma = 0;
    size_t nejvetsi = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        suma += v[i];
        nejvetsi = v[i] > v[nejvetsi] ? i : nejvetsi;
    }
    if (suma <= 0)
        return v;
    const double pomer = double(celkem) / double(suma);
    std::vector<int32_t> r(v.size());
    int64_t soucet = 0;
    for (size_t i = 0; i < v.size(); ++i)
        soucet += r[i] = Rnd(v[i] * pomer);
    r[nejvetsi] += int32_t(celkem - soucet);
    return r;
}

std::array<int64_t, 7> KlicParcely(const TParCisVFKA& c) {
    return {c.KU, c.ZDP, c.SK12, c.PC, c.POD, c.DIL, c.KU_P};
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

// A slot's count and overlaid state in the project's header; the project marked changed.
void ZapisSlot(TProjZaborPort& ProjZabor, size_t Index, int32_t Pocet, bool Prekryto) {
    ProjZabor.MHdr().ZabCount[Index] = Pocet;
    if (Prekryto)
        ProjZabor.MHdr().ZabSt[Index] |= ZabStPrekryto;
    else
        ProjZabor.MHdr().ZabSt[Index] &= ~ZabStPrekryto;
    ProjZabor.SetFModify(true);
}

// The project's table of its take areas, in the project folder; empty where it has none.
std::string ZabObjDbf(const TProjZaborPort& ProjZabor) {
    return platform::FindFileNoCase(ProjZabor.FProjDir() + "ZabObj.dbf");
}

} // namespace

void TFKrizTopo::StartZabor(TProjZaborPort& ProjZabor, int32_t Index, std::string& wDir, bool Prvni) {
    // The working copy of a run is only the one its first slot saves.
    if (Prvni) {
        FBylPrvni = false;
        wDir.clear();
    }
    if (Index < 0 || Index >= 16 || !FQyd)
        return;
    TZabSlot& slot = ProjZabor.ZabA()[size_t(Index)];
    const int32_t k = slot.Druh;
    const TDruhZaboru druh = ProjZabor.DruhZaboru(k);
    TGdsPoly* zab = ProjZabor.FvZab();
    if (k < 1 || druh.Fea.empty() || !zab || !zab->Repos())
        return;
    const THourGlass kurzor;
    // What an earlier overlay of the slot found goes; a slot without pieces ends with none.
    slot = {.Druh = k};
    ZapisSlot(ProjZabor, size_t(Index), 0, false);
    PojmenovatPomocny(ProjZabor.FProjDir(), druh.Kmen);
    // A later slot without this run's working copy opens, copies and saves as the first one does.
    const bool zeZalohy = !Prvni && FBylPrvni && !wDir.empty();
    const TPomocnyVPameti vPameti =
        zeZalohy ? OtevritPomocny("x_1", 7, TOtevreni::ZeZalohy, wDir) : OtevritPomocny("x_1", 7);
    if (!zeZalohy) {
        FBylPrvni = xGds->SaveAsWork(wDir);
        if (!FBylPrvni)
            wDir.clear();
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
    Dokoncit(SerazeniZaboru, k, "xPlo");
    ZapisSlot(ProjZabor, size_t(Index), p.Pocet, true);
}

void TFKrizTopo::StartZabInVla(TProjZaborPort& ProjZabor) {
    TGdsPoly* z = ProjZabor.zGds();
    if (!z || !z->Repos() || !FQyd)
        return;
    const THourGlass kurzor;
    PojmenovatPomocny(ProjZabor.FProjDir(), "ZabVlast");
    const TPomocnyVPameti vPameti = OtevritPomocny("x_1", 7);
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
    DoplnVlastZObj(ProjZabor);
    Dokoncit({}, EntitaZbytku, "xEN");
}

void TFKrizTopo::StartZabStavby(TProjZaborPort& ProjZabor) {
    TZabSlot& slot = ProjZabor.ZabA()[SlotStaveb];
    const TDruhZaboru druh = ProjZabor.DruhZaboru(slot.Druh);
    TGdsPoly* zab = ProjZabor.FvZab();
    if (druh.Fea.empty() || !zab || !zab->Repos() || !FQyd)
        return;
    const THourGlass kurzor;
    slot = {.Druh = slot.Druh};
    ZapisSlot(ProjZabor, SlotStaveb, 0, false);
    PojmenovatPomocny(ProjZabor.FProjDir(), druh.Kmen);
    const TPomocnyVPameti vPameti = OtevritPomocny("x_1", 7, TOtevreni::Zabor);
    if (!Topologie2(*zab, druh.Fea, "x_2", true))
        return;
    Jadro({});
    if (Kusy(TRozlozeni::Stavby, EntitaStavby) == 0)
        return;
    std::vector<TZaborPlocha> znacky;
    const std::unique_ptr<TArealObj> zabory = PlochyZaboru(ProjZabor, znacky);
    StavbyDoRadku(PlochyStaveb(*zab, Topo2), zabory.get(), &znacky);
    // Unlike the other overlays, the building labels follow the finish: they are laid out over the table as
    // sorted by STAVBA, and go into the layer already connected to it.
    Dokoncit("STAVBA,CISPOR,AREA", slot.Druh, "xPlo");
    const TPopisy p = Popisy(TPopis::Stavba, slot.Druh);
    slot.Pocet = p.Pocet;
    ZapisSlot(ProjZabor, SlotStaveb, p.Pocet, true);
}

void TFKrizTopo::StartZabBonDily(TProjZaborPort& ProjZabor) {
    TGdsPoly* bon = ProjZabor.FvBon();
    if (!bon || !bon->Repos() || !FQyd)
        return;
    const THourGlass kurzor;
    PojmenovatPomocny(ProjZabor.FProjDir(), "BonDily");
    const TPomocnyVPameti vPameti = OtevritPomocny("x_1", 7, TOtevreni::Zabor);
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
    // As with the buildings, the labels go into the finished, connected layer.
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
    const std::string jm = ZabObjDbf(ProjZabor);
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
            // A piece whose point lies on an area's outline is beside it.
            bool naHrane = false;
            if (s.Jmeno.empty() || !s.Areal->DpInAreal(p, naHrane, true) || naHrane)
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
                // A take area of no take kind would be balanced as the parcel's rest: nothing is written.
                const int32_t druh = znacky[size_t(a)].Druh;
                if (druh < 1 || druh > PosledniDruhPlochy)
                    throw platform::Exception(platform::Format(
                        "Plocha záboru %d nemá v tabulce ZabObj.dbf platný druh záboru (ENTITY 1 až 6).",
                        {znacky[size_t(a)].CisloObj}));
                t.Nastav(iEntita, druh);
                t.Nastav(iCislo, znacky[size_t(a)].CisloObj);
            }
            t.Uloz();
        }
    }
    DbfDoMdb(JmDb, "KATUZE,ZDP,SK12,PARCIS,PARPOD,PARDIL,KATUZE_PUV,PARPOD0,DRUHPOZ,ENTITY,PLOCHA");

    // The rows, each with its parcel and the cadastral parcel under it; buildings count for nothing.
    struct TRadek {
        uint32_t RecNo = 0;
        TParcelaRadku Klic;
        int32_t Entita = 0, Plocha = 0, CisloObj = 0, ParVym = 0, DruPoz = 0, Vyrovnana = 0;
    };
    std::vector<TRadek> radky;
    TUpravaKusu t(JmDb);
    {
        const platform::TDbfTable& d = t.Tabulka();
        static constexpr const char* Ci[] = {"KATUZE", "ZDP", "SK12", "PARCIS", "PARPOD", "PARDIL", "KATUZE_PUV"};
        static constexpr const char* Ci0[] = {"KATUZE0", "SK120", "PARCIS0", "PARPOD0", "PARDIL0"};
        std::array<int32_t, 7> iCi{};
        std::array<int32_t, 5> iCi0{};
        for (size_t c = 0; c < iCi.size(); ++c)
            iCi[c] = d.FieldIndex(Ci[c]);
        for (size_t c = 0; c < iCi0.size(); ++c)
            iCi0[c] = d.FieldIndex(Ci0[c]);
        const int32_t iEntita = d.FieldIndex("ENTITY"), iPlocha = d.FieldIndex("PLOCHA"),
                      iPlochaEn = d.FieldIndex("PLOCHAEN"), iCislo = d.FieldIndex("CISLO_OBJ"),
                      iParVym = d.FieldIndex("PARVYM"), iDruPoz = d.FieldIndex("DRUHPOZ");
        const auto cislo = [&d](uint32_t i, int32_t f) { return f < 0 ? int64_t(0) : d.AsInteger(i, f); };
        const bool naSpi = ProjZabor.MHdr().VyrovNaSpi;
        for (uint32_t i = 0; i < d.RecordCount(); ++i) {
            TRadek r;
            r.RecNo = i;
            for (size_t c = 0; c < iCi.size(); ++c)
                r.Klic.Ci[c] = cislo(i, iCi[c]);
            for (size_t c = 0; c < iCi0.size(); ++c)
                r.Klic.Ci0[c] = cislo(i, iCi0[c]);
            r.Entita = int32_t(cislo(i, iEntita));
            const int64_t en = cislo(i, iPlochaEn);
            r.Plocha = int32_t(naSpi && en > 0 ? en : cislo(i, iPlocha));
            r.Vyrovnana = r.Plocha;
            r.CisloObj = int32_t(cislo(i, iCislo));
            r.ParVym = int32_t(cislo(i, iParVym));
            r.DruPoz = int32_t(cislo(i, iDruPoz));
            if (!d.Deleted(i))
                radky.push_back(r);
        }
    }
    // The rows of one parcel and of one cadastral parcel under it together, also where the table has them
    // apart; each group in table order.
    std::stable_sort(radky.begin(), radky.end(), [](const TRadek& a, const TRadek& b) {
        return std::tie(a.Klic.Ci, a.Klic.Ci0) < std::tie(b.Klic.Ci, b.Klic.Ci0);
    });
    std::map<std::array<int64_t, 7>, int32_t> ploGP;
    if (ProjZabor.CBxPloGP())
        for (const TZabPloGP& g : ProjZabor.PloGP())
            if (g.Vymera > 0)
                ploGP[KlicParcely(g.Ci)] = g.Vymera;

    std::vector<TVysledekZaboru> vysledky;
    std::map<int32_t, std::pair<int32_t, bool>> objekty; // CISLO_OBJ: balanced area, changed
    for (size_t b = 0; b < radky.size();) {
        // A run: the records of one parcel, one for each cadastral parcel under it.
        size_t e = b;
        while (e < radky.size() && radky[e].Klic.Ci == radky[b].Klic.Ci)
            ++e;
        const size_t prvni = vysledky.size();
        std::vector<std::pair<size_t, size_t>> skupiny;
        int32_t parVym = 0;
        for (size_t g = b; g < e;) {
            size_t h = g;
            while (h < e && radky[h].Klic.Ci0 == radky[g].Klic.Ci0)
                ++h;
            TVysledekZaboru v;
            v.Ci = Parcela(radky[g].Klic.Ci);
            v.Ci0 = Parcela0(radky[g].Klic.Ci0);
            v.DruPoz = radky[g].DruPoz;
            for (size_t r = g; r < h; ++r) {
                const TRadek& x = radky[r];
                parVym = std::max(parVym, x.ParVym);
                if (x.Entita == EntitaZbytku) {
                    v.ZbytekSur += x.Plocha;
                    v.MaZbytek = true;
                } else if (x.Entita >= 1 && x.Entita <= PosledniDruhPlochy) {
                    v.DruhySur[size_t(x.Entita)] += x.Plocha;
                    v.ZaborySur += x.Plocha;
                    v.MaZabory = true;
                }
            }
            vysledky.push_back(v);
            skupiny.emplace_back(g, h);
            g = h;
        }
        b = e;
        // The registered area: from the plan's exchange data, else the parcel's own; -1 none.
        const auto gp = ploGP.find(KlicParcely(vysledky[prvni].Ci));
        const int32_t RA = gp != ploGP.end() ? gp->second : parVym > 0 ? parVym : -1;
        // The takes and the rest of each of the run's records share the registered area; then each record's
        // kinds share its takes.
        std::vector<int32_t> dily;
        for (size_t v = prvni; v < vysledky.size(); ++v)
            dily.insert(dily.end(), {vysledky[v].ZaborySur, vysledky[v].ZbytekSur});
        const std::vector<int32_t> vyr = RA >= 0 ? Rozdel(dily, RA) : dily;
        for (size_t v = prvni, k = 0; v < vysledky.size(); ++v) {
            TVysledekZaboru& x = vysledky[v];
            x.RA = RA;
            x.ZaboryVyr = vyr[k++];
            x.ZbytekVyr = vyr[k++];
            const std::vector<int32_t> druhy =
                Rozdel(std::vector<int32_t>(x.DruhySur.begin() + 1, x.DruhySur.end()), x.ZaboryVyr);
            std::copy(druhy.begin(), druhy.end(), x.DruhyVyr.begin() + 1);
            x.PloGr = x.ZaborySur + x.ZbytekSur;
            x.PloVyr = x.ZaboryVyr + x.ZbytekVyr;
            // The rows of each kind and of the rest share what their kind got.
            const auto [g, h] = skupiny[v - prvni];
            for (int32_t druh = 1; druh <= EntitaZbytku; ++druh) {
                const bool zbytek = druh == EntitaZbytku;
                if (!zbytek && druh > PosledniDruhPlochy)
                    continue;
                std::vector<size_t> jeho;
                std::vector<int32_t> plochy;
                for (size_t r = g; r < h; ++r)
                    if (radky[r].Entita == druh)
                        jeho.push_back(r), plochy.push_back(radky[r].Plocha);
                if (jeho.empty())
                    continue;
                const std::vector<int32_t> p = Rozdel(plochy, zbytek ? x.ZbytekVyr : x.DruhyVyr[size_t(druh)]);
                for (size_t j = 0; j < jeho.size(); ++j) {
                    radky[jeho[j]].Vyrovnana = p[j];
                    if (!zbytek) {
                        auto& o = objekty[radky[jeho[j]].CisloObj];
                        o.first += p[j];
                        o.second = o.second || p[j] != plochy[j];
                    }
                }
            }
        }
    }
    if (vysledky.empty()) {
        MainPomPort().AddPrn(1, "Problém v proceduře: KrizTopo.DoplnVlastZObj.");
        throw platform::Exception("Problém v proceduře: KrizTopo.DoplnVlastZObj.");
    }
    // Each piece's balanced area.
    {
        std::vector<int32_t> plochaEn(t.Pocet(), -1);
        for (const TRadek& r : radky)
            plochaEn[r.RecNo] = r.Vyrovnana;
        const int32_t iPlochaEn = t.Sloupec("PLOCHAEN"), iPlocha = t.Sloupec("PLOCHA");
        for (uint32_t i = 0; i < t.Pocet(); ++i) {
            t.Radek(i);
            t.Nastav(iPlochaEn, plochaEn[i] >= 0 ? plochaEn[i] : t.Cislo(iPlocha));
        }
        t.Uloz();
    }
    TGdsPoly* par = ProjZabor.FvPar();
    ZapisZabEN(ProjZabor, vysledky, par && par->POZEM_2_13);

    // The take objects' adjusted areas.
    if (const std::string jm = ZabObjDbf(ProjZabor); !jm.empty()) {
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

    if (!ProjZabor.MHdr().VyrovNaSpi)
        return;
    std::map<std::pair<std::array<int64_t, 7>, std::array<int64_t, 7>>, const TVysledekZaboru*> podle;
    for (const TVysledekZaboru& v : vysledky)
        podle[{KlicParcely(v.Ci), KlicParcely(v.Ci0)}] = &v;
    for (TZabSumPC& p : ProjZabor.mSumPC()) {
        const auto it = podle.find({KlicParcely(p.Ci), KlicParcely(p.Ci0)});
        if (it == podle.end())
            continue;
        const TVysledekZaboru& v = *it->second;
        // Without a registered area, or with a rest outside the takes that the record's share of the area
        // covers, the raw takes; else (the takes larger than the share, or no rest) the balanced ones.
        const bool surove = v.RA < 0 || (v.MaZbytek && (v.ZaborySur < v.ZaboryVyr || v.PloVyr >= v.ZaborySur));
        p.Druhy = surove ? v.DruhySur : v.DruhyVyr;
        p.Celkem = surove ? v.ZaborySur : v.ZaboryVyr;
    }
}

void TFKrizTopo::ZapisZabEN(TProjZaborPort& ProjZabor, const std::vector<TVysledekZaboru>& v, bool pozem213) const {
    std::string csv = "KATUZE;SK12;PARCIS;PARPOD;PARDIL;ZDP;KATUZEPUV;PLODB;PLOGR;ROZDIL;PLOVYR;TRV;TRVJIN;TRVBEZ;"
                      "DOCA;DOCADO1;DOCANAD1;ZBYTEK\r\n";
    for (const TVysledekZaboru& r : v) {
        if (!r.MaZabory)
            continue;
        std::vector<std::string> a = {std::to_string(r.Ci.KU), std::to_string(Sk12PodleDruhu(r.Ci.SK12, r.DruPoz, pozem213)),
                                      std::to_string(r.Ci.PC), NeNula(r.Ci.POD), NeNula(r.Ci.DIL), NeNula(r.Ci.ZDP),
                                      NeNula(r.Ci.KU_P), std::to_string(r.RA), std::to_string(r.PloGr),
                                      NeNula(r.PloVyr - r.PloGr), std::to_string(r.PloVyr)};
        for (int32_t k = 1; k <= PosledniDruhPlochy; ++k)
            a.push_back(SeZmenou(r.DruhySur[size_t(k)], r.DruhyVyr[size_t(k)]));
        a.push_back(SeZmenou(r.ZbytekSur, r.ZbytekVyr));
        for (size_t i = 0; i < a.size(); ++i)
            csv += (i > 0 ? ";" : "") + a[i];
        csv += "\r\n";
    }
    // Beside the take areas' drawing; a project without one keeps it in its folder.
    TGdsPoly* z = ProjZabor.zGds();
    const std::string slozka = z ? platform::ExtractFilePath(z->SourceName()) : ProjZabor.FProjDir();
    platform::WriteFileAtomic(AddPathDelim(slozka) + "ZabEN.csv", Utf8ToAnsi(csv));
}

} // namespace tarvo
