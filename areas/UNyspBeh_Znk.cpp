// The land-use symbols of the database parcels placed in the drawing.
#include "areas/UNyspBeh.h"

#include "cadastre/register/LyxDm.h"
#include "foundation/DAGeom.h"           // PolarniBod
#include "foundation/DSysUtil_Numbers.h" // NormAngle
#include "foundation/DSysUtil_Parcels.h"
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_CentrIdx.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h" // GDM_REDRAWALL

#include <algorithm>
#include <numbers>
#include <string>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;

// The centroid element of a parcel number, ready in the store's wSt; null for another element.
TElemObj* Centroid(TAbstractRepos& r, int32_t elInd) {
    if (!r.GotoElInd(elInd, r.wSt) || !r.wSt.ActObj)
        return nullptr;
    TElemObj& el = *r.wSt.ActObj;
    const uint8_t typ = TypeCode(el.TypEl());
    if (el.ElDelete() || (typ != 116 && typ != 122))
        return nullptr;
    el.CentrToMem(el.wd, 0, 0, el.wd.ATxMerKoef);
    return &el;
}

// The middle of the number frame's upper side (its second and third corners); the number's point
// without a frame (no fonts).
TDPoint HornaHrana(const TElemObj& el) {
    const TRectRam& ram = el.wd.txrhm;
    if (ram[2] == ram[4])
        return el.XYD();
    return {(ram[2].X + ram[4].X) / 2, (ram[2].Y + ram[4].Y) / 2};
}

TDPoint Stred(const TDPoint& a, const TDPoint& b) {
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

} // namespace

TNyspaZnak NyspaOcekavany(const TGdsPoly& qyd, const TNyspaRec_& n) {
    TDmLyx& lyx = DmLyx();
    lyx.NactiCislnikyVFK();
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

void TNyspaBeh::UzemiCentroidu(int32_t ku) {
    FRepos.CreateCentrIdx();
    KuList.clear();
    TCentrIndex& idx = *FRepos.CentrId;
    for (int32_t i = 0; i < idx.Count(); ++i)
        if (const int32_t k = idx.GetRecPtr(i)->ccN.KuZdpSk / 100; k > 0)
            KuList.push_back(k);
    if (KuList.empty())
        KuList.push_back(ku);
    std::sort(KuList.begin(), KuList.end());
    KuList.erase(std::unique(KuList.begin(), KuList.end()), KuList.end());
}

int32_t TNyspaBeh::Pridej(const std::vector<std::pair<int32_t, TSymbolPlace>>& znacky) {
    TAbstractRepos& r = FRepos;
    int32_t added = 0;
    for (const auto& [idf, place] : znacky) {
        TFeatureRec f;
        if (r.LFeaM && r.LFeaM->GetFeat(uint16_t(idf), f))
            added += AddSymbols(r, f, {place}, false);
    }
    if (added > 0)
        platform::MessageBus().Post(platform::MessageBus().MainWindow(), GDM_REDRAWALL);
    return added;
}

int32_t TNyspaBeh::ZnackyNaCentroidy(TGdsPoly& qyd, int32_t role) {
    TAbstractRepos& r = FRepos;
    r.CreateCentrIdx();
    // The numbers of the centroids, as records of the comparison key.
    std::vector<TNyspaRec_> centroidy;
    TCentrIndex& idx = *r.CentrId;
    for (int32_t i = 0; i < idx.Count(); ++i) {
        const TCentrIndex2& e = *idx.GetRecPtr(i);
        const TNParCisRec& c = e.ccN;
        if (c.Cflag4 & (cf_Text | cf_Minus))
            continue;
        TNyspaRec_ k;
        k.Katuze_Kod = c.KuZdpSk / 100;
        k.zdp = uint8_t(c.KuZdpSk % 100 / 10);
        k.sk12 = uint8_t(c.KuZdpSk % 10 + ((c.Cflag4 & cf_Sk1To2) ? 1 : 0));
        int32_t pc = 0, pod = 0, dil = 0;
        SplitParNum(c.ParPodDil, pc, pod, dil);
        k.ParCis = pc;
        k.ParPod = uint16_t(pod);
        k.Katuze_Kod_PUV = c.KuPuv;
        k.ElInd = e.ind;
        centroidy.push_back(k);
    }
    std::stable_sort(centroidy.begin(), centroidy.end(),
                     [](const TNyspaRec_& a, const TNyspaRec_& b) { return CompNyspaKey(a, b) < 0; });
    std::vector<std::pair<int32_t, TSymbolPlace>> znacky;
    const auto pred = [](const TNyspaRec_& a, const TNyspaRec_& b) { return CompNyspaKey(a, b) < 0; };
    for (const TNyspaRec_& c : centroidy) {
        const auto n = std::lower_bound(N.begin(), N.end(), c, pred);
        if (n == N.end() || CompNyspaKey(*n, c) != 0 || n->ParSkup0 > 2)
            continue;
        const TNyspaZnak z = NyspaOcekavany(qyd, *n);
        if (!NyspaRoleZnaku(role, z.Kod) || z.Idf <= 0)
            continue;
        const TElemObj* el = Centroid(r, c.ElInd);
        if (!el)
            continue;
        const TDPoint p = el->XYD();
        TSymbolPlace at{{p.X - 0.5, p.Y}, 0};
        if (!el->GetPC_CFlag(0x20)) // no arrow: left of the number, at its upper side
            at.P = {p.X - 2.0, HornaHrana(*el).Y};
        znacky.emplace_back(z.Idf, at);
    }
    return Pridej(znacky);
}

int32_t TNyspaBeh::ZnackyDoPloch(TGdsPoly& qyd, int32_t role) {
    TAbstractRepos& r = FRepos;
    std::vector<std::pair<int32_t, TSymbolPlace>> znacky;
    for (const TNyspaZnkPar& p : NyspaZnkPary(G, N)) {
        if (!p.G || !p.N)
            continue;
        const TNyspaZnak z = NyspaOcekavany(qyd, *p.N);
        const int32_t idfG = p.G->NEMVYUZ;
        const int32_t kodG = idfG > 0 ? qyd.IDF_POZEMEK_VYUZITI_TYPPPD(idfG) : 0;
        if (z.Idf <= 0 || !NyspaZnakJiny(z, idfG, kodG, role) ||
            (role == 6 && z.Kod != 319 && z.Kod != 402))
            continue;
        const TElemObj* el = Centroid(r, p.G->ElInd);
        if (!el)
            continue;
        const TDPoint c = el->XYD();
        const double rot = el->Rotat();
        TSymbolPlace at{{c.X - 0.5, c.Y}, rot};
        if (!el->GetPC_CFlag(0x20)) {
            // Beside the number against its lettering, else half way there, else on the number's point.
            const TDPoint start = HornaHrana(*el);
            const TDPoint first = PolarniBod(start, {2.0, NormAngle(Pi - (rot == 0 ? 2 * Pi : rot))});
            const int32_t area = p.G->VyplnInd;
            const auto inside = [&](const TDPoint& q) {
                return PloVypln && area >= 0 && PloVypln->DpInAreal(q, nullptr, true, false) == area;
            };
            at.P = inside(first) ? first : inside(Stred(start, first)) ? Stred(start, first) : c;
        }
        znacky.emplace_back(z.Idf, at);
    }
    return Pridej(znacky);
}

} // namespace tarvo
