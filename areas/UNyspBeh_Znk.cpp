// The land-use symbols of the database parcels placed in the drawing.
#include "areas/UNyspBeh.h"

#include "cadastre/register/LyxDm.h"
#include "foundation/DAGeom.h"           // PolarniBod
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/SIGLIB.h" // MidPointDP
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Hromad.h" // AddSymbols
#include "workdrawing/DWorkGds_Msg.h"    // GDM_REDRAWALL

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <utility>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;

// The parcel number's element as the placing reads it: its point, the middle of its number frame's
// upper side (its second and third corners; the point itself without a frame) and the direction of that
// side (a unit vector, none without a frame), its rotation and whether it is a label with an arrow (flag 32).
struct TMistoCisla {
    TDPoint P, Hrana, Podel;
    double Rot = 0;
    bool Sipka = false;
};

// The element of a parcel number; with jenCentroidy none unless it is a centroid (116, 122). The centroid
// index holds only centroids and texts, both taken otherwise.
std::optional<TMistoCisla> MistoCisla(TAbstractRepos& r, int32_t elInd, bool jenCentroidy) {
    if (!r.GotoElInd(elInd, r.wSt) || !r.wSt.ActObj || r.wSt.ActObj->ElDelete())
        return std::nullopt;
    TElemObj& el = *r.wSt.ActObj;
    const uint8_t typ = TypeCode(el.TypEl());
    const bool centroid = typ == 116 || typ == 122;
    if (jenCentroidy && !centroid)
        return std::nullopt;
    TMistoCisla c{el.XYD(), el.XYD(), {0, 0}, el.Rotat(), el.GetPC_CFlag(0x20) != 0};
    if (centroid) {
        el.CentrToMem(el.wd, 0, 0, el.wd.ATxMerKoef);
        const TRectRam& ram = el.wd.txrhm;
        if (const double d = DistDP(ram[2], ram[4]); d > 0) {
            c.Hrana = MidPointDP(ram[2], ram[4]);
            c.Podel = {(ram[4].X - ram[2].X) / d, (ram[4].Y - ram[2].Y) / d};
        }
    }
    return c;
}

// How far from the number's side a symbol of the feature goes in the direction smer: when the symbol has a
// frame, 0.8 beyond the frame's near side, the frame measured along the number frame's side (podel; the
// direction itself without it); else 2.0.
double OdstupZnacky(TAbstractRepos& r, const TFeatureRec& f, double smer, double rot, TDPoint podel) {
    TElemObj el(&r, ToTypElem(2, r.RepXY_2() <= ss_qyd ? 120 : 113));
    InitSymbol(el, r, f, {{0, 0}, rot}, false);
    TArrDP8 ram{};
    TDPoint ref;
    if (!el.GetSymbRam(ram, ref))
        return 2.0;
    const TDPoint u{std::cos(smer), std::sin(smer)};
    if (podel.X == 0 && podel.Y == 0)
        podel = u;
    else if (podel.X * u.X + podel.Y * u.Y < 0)
        podel = {-podel.X, -podel.Y}; // the side's way that leads off the number
    double blizko = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < 4; ++k)
        blizko = std::min(blizko, (ram[k].X - ref.X) * podel.X + (ram[k].Y - ref.Y) * podel.Y);
    return 0.8 - blizko;
}

// The symbols added, each of its feature at its place; every view redrawn when one was.
int32_t PridejZnacky(TAbstractRepos& r, const std::vector<std::pair<TFeatureRec, TSymbolPlace>>& znacky) {
    int32_t added = 0;
    for (const auto& [f, place] : znacky)
        added += AddSymbols(r, f, {place}, false);
    if (added > 0)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    return added;
}

std::optional<TFeatureRec> PrvekZnacky(TAbstractRepos& r, int32_t idf) {
    TFeatureRec f;
    if (idf <= 0 || !r.LFeaM || !r.LFeaM->GetFeat(uint16_t(idf), f))
        return std::nullopt;
    return f;
}

bool PodleKliceNyspa(const TNyspaRec_& a, const TNyspaRec_& b) {
    return CompNyspaKey(a, b) < 0;
}

} // namespace

TNyspaZnak NyspaOcekavany(const TGdsPoly& qyd, const TNyspaRec_& n) {
    TDmLyx& lyx = DmLyx();
    int32_t druhy = 0;
    const int32_t kod = lyx.DruPozZpVyPo_TYPPPD(n.DRUHPOZ, n.NEMVYUZ, druhy);
    if (kod < 0)
        return {0, 0, true};
    if (kod > 0)
        return {qyd.GetPOZEMEK_VYUZITI_IFD(std::to_string(kod)), kod, false};
    const char* znak = n.DRUHPOZ == 2 ? "301" : n.DRUHPOZ == 13 && n.NEMVYUZ == 0 ? "402" : nullptr;
    if (!znak)
        return {};
    const int32_t idf = qyd.GetPOZEMEK_VYUZITI_IFD(znak);
    return {idf, qyd.IDF_POZEMEK_VYUZITI_TYPPPD(idf), false};
}

TNyspaRec_ NyspaKlic(const TNParCisRec& c) {
    const TParCisVFKA p = NParCisToVfkA(c);
    TNyspaRec_ r;
    r.Katuze_Kod = p.KU;
    r.zdp = p.ZDP;
    r.sk12 = p.SK12;
    r.ParCis = p.PC;
    r.ParPod = p.POD;
    r.ParDil = p.DIL;
    r.Katuze_Kod_PUV = p.KU_P;
    return r;
}

void TNyspaBeh::Centroidy() {
    FRepos.CreateCentrIdx();
    Uzemi();
}

void TNyspaBeh::Uzemi() {
    KuList.clear();
    TCentrIndex& idx = *FRepos.CentrId;
    for (int32_t i = 0; i < idx.Count(); ++i)
        if (const int32_t k = idx.GetRecPtr(i)->ccN.KuZdpSk / 100; k > 0)
            KuList.push_back(k);
    std::sort(KuList.begin(), KuList.end());
    KuList.erase(std::unique(KuList.begin(), KuList.end()), KuList.end());
    // One territory is the one the numbers name (the sample's drawing keeps a serial number of its own).
    if (KuList.empty() && FKu > 0)
        KuList = {FKu};
}

int32_t TNyspaBeh::ZnackyNaCentroidy(TGdsPoly& qyd, int32_t role) {
    TAbstractRepos& r = FRepos;
    // The numbers of the centroid index (made by Centroidy), as records of the comparison key.
    std::vector<TNyspaRec_> centroidy;
    TCentrIndex& idx = *r.CentrId;
    for (int32_t i = 0; i < idx.Count(); ++i) {
        const TCentrIndex2& e = *idx.GetRecPtr(i);
        const TNParCisRec& c = e.ccN;
        if (c.Cflag4 & (cf_Text | cf_Minus))
            continue;
        TNyspaRec_ k = NyspaKlic(c);
        if (c.Cflag4 & cf_Sk1To2) // a building parcel noted as a land parcel is placed as one
            ++k.sk12;
        k.ElInd = e.ind;
        centroidy.push_back(k);
    }
    std::stable_sort(centroidy.begin(), centroidy.end(), PodleKliceNyspa);
    std::vector<std::pair<TFeatureRec, TSymbolPlace>> znacky;
    for (const TNyspaRec_& c : centroidy) {
        const auto n = std::lower_bound(N.begin(), N.end(), c, PodleKliceNyspa);
        if (n == N.end() || CompNyspaKey(*n, c) != 0 || n->ParSkup0 > 2)
            continue;
        const TNyspaZnak z = NyspaOcekavany(qyd, *n);
        const std::optional<TFeatureRec> f = NyspaRoleZnaku(role, z.Kod) ? PrvekZnacky(r, z.Idf) : std::nullopt;
        const std::optional<TMistoCisla> cislo = f ? MistoCisla(r, c.ElInd, false) : std::nullopt;
        if (!cislo)
            continue;
        // An arrow label: just before its point; else left of the number, at its upper side.
        const TDPoint at = cislo->Sipka ? TDPoint{cislo->P.X - 0.5, cislo->P.Y} : TDPoint{cislo->P.X - 2.0, cislo->Hrana.Y};
        znacky.emplace_back(*f, TSymbolPlace{at, 0});
    }
    return PridejZnacky(r, znacky);
}

int32_t TNyspaBeh::ZnackyDoPloch(TGdsPoly& qyd, int32_t role) {
    TAbstractRepos& r = FRepos;
    std::vector<std::pair<TFeatureRec, TSymbolPlace>> znacky;
    for (const TNyspaZnkPar& p : NyspaZnkPary(G, N)) {
        if (!p.G || !p.N)
            continue;
        const TNyspaZnak z = NyspaOcekavany(qyd, *p.N);
        const int32_t idfG = p.G->NEMVYUZ;
        const int32_t kodG = idfG > 0 ? qyd.IDF_POZEMEK_VYUZITI_TYPPPD(idfG) : 0;
        if (!NyspaZnakJiny(z, idfG, kodG, role) || (role == 6 && !NyspaRoleZnaku(5, z.Kod)))
            continue;
        const std::optional<TFeatureRec> f = PrvekZnacky(r, z.Idf);
        const std::optional<TMistoCisla> cislo = f ? MistoCisla(r, p.G->ElInd, true) : std::nullopt;
        if (!cislo)
            continue;
        TSymbolPlace at{{cislo->P.X - 0.5, cislo->P.Y}, cislo->Rot};
        if (!cislo->Sipka) {
            // Beside the number against its lettering, else half way there, else on the number's point.
            const double smer = NormAngle(Pi - (cislo->Rot == 0 ? 2 * Pi : cislo->Rot));
            const TDPoint prvni =
                PolarniBod(cislo->Hrana, {OdstupZnacky(r, *f, smer, cislo->Rot, cislo->Podel), smer});
            const TDPoint pulka = MidPointDP(cislo->Hrana, prvni);
            const int32_t area = p.G->VyplnInd;
            const auto inside = [&](const TDPoint& q) {
                return PloVypln && area >= 0 && PloVypln->DpInAreal(q, nullptr, true, false) == area;
            };
            at.P = inside(prvni) ? prvni : inside(pulka) ? pulka : cislo->P;
        }
        znacky.emplace_back(*f, at);
    }
    return PridejZnacky(r, znacky);
}

} // namespace tarvo
