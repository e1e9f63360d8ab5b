/*
 * Turns the drawing's boundary lines into lists of areas and then works out how those areas relate
 * to each other. A kind mask becomes feature bits, the topology builds a list from them, and the
 * numbering, culture, enclosure and building steps work on that list. The feature bits are one
 * shared buffer that each new mask overwrites. An area list likewise holds one loaded area and one
 * culture record at a time, so a step that loads another replaces what the previous one left.
 * Cultures have to be loaded before buildings can be recognised, and sorting has to precede any
 * use of area indexes.
 */
#include "export/drawing/LyxPlochy.h"

#include "foundation/DLibType.h" // LibTypeCtx
#include "foundation/DPomUtil.h" // TProgressRun
#include "platform/Path.h"
#include "platform/Utf8.h" // UpperCaseUtf8
#include "store/DWorkObj.h"
#include "store/DWorkObj_LimIdx.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Near.h" // AllElemTypes

#include <algorithm>
#include <cstdlib>

namespace tarvo {

namespace {

// The limits are tested first, which spares the exact test for most distant points. The tolerance
// lets a point on the edge of the limits reach that test.
bool VDire(TElemObj& dira, const TDPoint& p) {
    bool hrana = false;
    return DPointInDRectTol(p, dira.GetLimits(), 1e-8) && dira.DpInAreal(p, hrana, false);
}

} // namespace

TExportLock::TExportLock() : FAkt(LibTypeCtx().HledTypAkt), FZakl(LibTypeCtx().HledTypZakl) {}

// Restoring in the destructor covers an export left by an exception as well.
TExportLock::~TExportLock() {
    LibTypeCtx().HledTypAkt = FAkt;
    LibTypeCtx().HledTypZakl = FZakl;
}

bool JinyNezVykres(const std::string& jmeno, const std::string& vykres) {
    // Both names are expanded first, so a relative name and the full path of the same file compare
    // as equal.
    return !jmeno.empty() &&
           platform::UpperCaseUtf8(platform::ExpandFileName(jmeno)) != platform::UpperCaseUtf8(platform::ExpandFileName(vykres));
}

void KazdyPrvek(TAbstractRepos& R, const std::function<void(TElemObj&)>& f) {
    // The run keeps its place in the store's own i_St, so f must not start another run on it.
    TRepStatRec& c = R.i_St;
    TLvl_Set all;
    all.set();
    R.StartObjInKatTyp(NoLimits(), true, c, AllElemTypes(), all);
    while (R.NextObjektRO(c))
        f(*c.ActObj);
}

TPlochyVykresu::TPlochyVykresu(TAbstractRepos& r) : R(r), FBits(r.LFeaM->CreateFBits()) {}

TPlochyVykresu::~TPlochyVykresu() = default;

std::unique_ptr<TArealObj> TPlochyVykresu::Seznam(int32_t typPloch, uint16_t maska, TEBits* marks) {
    TDefTopoRec topo{};
    // Without matching lines the caller gets an empty list, not a null pointer, and may ask for
    // its count at once.
    if (!CaryDoBitu(typPloch, maska, topo))
        return std::make_unique<TArealObj>(&R, 30, 9, 0, TTypPlochy(typPloch));
    return R.PlochyTopologie(topo, TTypPlochy(typPloch), true, marks);
}

std::string TPlochyVykresu::CaryMasky(int32_t typPloch, uint16_t maska) {
    TDefTopoRec topo{};
    return CaryDoBitu(typPloch, maska, topo) ? FBits->ToString() : std::string();
}

bool TPlochyVykresu::CaryDoBitu(int32_t typPloch, uint16_t maska, TDefTopoRec& topo) {
    // topo only borrows FBits, which the next call fills again; the bits must be used before then.
    topo.EBits = FBits.get();
    return R.LFeaM->SetFBitsLine(uint16_t(typPloch), maska, 0, &topo, 0);
}

void TPlochyVykresu::Cisla(TArealObj& P, int32_t typPloch) {
    if (P.Count() == 0)
        return;
    const TProgressRun run("Čísla ploch", 0);
    R.CreateCentrIdx();
    R.CislaPloch(P, typPloch, false, typPloch == 1);
    // Sorting changes the indexes. Results of Vnejsi and BudovyParcel are indexed by area, so they
    // must be taken after this step.
    P.SortPlocha0();
}

void TPlochyVykresu::Kultury(TArealObj& P, const std::function<bool(const TFeatureRec&)>& kulturni, TEBits* marks) {
    std::vector<uint16_t> idfs;
    for (const TFeatureRec& f : R.LFeaM->Features())
        if (f.Typ == Fea_Point && kulturni(f))
            idfs.push_back(f.IDF);
    // Cleared before the early return, so that cultures of an earlier call do not remain when no
    // feature is accepted.
    P.Kultury->Clear();
    if (idfs.empty() || P.Count() == 0)
        return;
    const TProgressRun run("Kultury", 0);
    P.NactiKultury(R, idfs, [marks](const TElemObj& el, int32_t) {
        if (marks)
            marks->SetBit(int32_t(el.ElInd), true);
        return true;
    });
}

std::vector<int32_t> TPlochyVykresu::Vnejsi(TArealObj& P) {
    std::vector<int32_t> vnejsi(size_t(P.Count()), -1);
    const TProgressRun run("Vnější objekty ", P.Count());
    P.CreateObjLimIdx_T();
    std::vector<int32_t> kandidati;
    // The list must be sorted by area, smallest first, for this to run from the largest down. If B
    // lies in a hole of A and C in a hole of B, both are candidates of A's hole, but C is dropped
    // as lying deeper; B's own turn then gives C the index of B.
    for (int32_t i = P.Count() - 1; i >= 0; --i) {
        run.Step();
        for (const std::unique_ptr<TElemObj>& dira : Diry(P, i)) {
            // The areas whose limits meet the hole's; of them those whose defining point lies in it.
            P.ObjLimIdx->ListObjInLRect(InflateLRect(R.ToLimL(dira->GetLimits()), 1), kandidati, true);
            std::erase_if(kandidati, [&](int32_t j) { return j == i || !VDire(*dira, P.DefPoint(*P.Rec(j))); });
            for (const int32_t c : kandidati) {
                const TDPoint p = P.DefPoint(*P.Rec(c));
                const bool hloubeji = std::any_of(kandidati.begin(), kandidati.end(), [&](int32_t o) {
                    if (o == c)
                        return false;
                    // This loads other areas into P.wObj while the hole dira is still in use,
                    // which works because each hole is an element of its own.
                    const auto diry = Diry(P, o);
                    return std::any_of(diry.begin(), diry.end(), [&](const auto& d) { return VDire(*d, p); });
                });
                if (!hloubeji)
                    vnejsi[size_t(c)] = i;
            }
        }
    }
    return vnejsi;
}

std::vector<std::unique_ptr<TElemObj>> TPlochyVykresu::Diry(TArealObj& P, int32_t i) {
    std::vector<std::unique_ptr<TElemObj>> diry;
    if (!P.NactiPlochu(i))
        return diry;
    const auto rings = P.wObj->Rings();
    // Ring 0 is the outer outline, so the holes begin at 1. An area that cannot be loaded counts
    // as one without holes.
    for (size_t k = 1; k < rings.size(); ++k) {
        diry.push_back(TElemObj::CreateFromPel(&R, rings[k]));
        diry.back()->ComputeLimits();
    }
    return diry;
}

std::vector<int32_t> TPlochyVykresu::BudovyParcel(TArealObj& B, TArealObj& Parcely, std::span<const uint16_t> stavby,
                                                  TEBits& marks) {
    std::vector<int32_t> parcela(size_t(B.Count()), -1);
    // Without TrObj the symbols' positions cannot be converted to drawing coordinates, so no
    // building gets a parcel.
    if (Parcely.Count() == 0 || !R.TrObj)
        return parcela;
    const TProgressRun run("Vnější objekty 4", B.Count());
    for (int32_t i = B.Count() - 1; i >= 0; --i) {
        run.Step();
        if (!JeBudova(B, i))
            continue; // an outline that is not written stays drawing
        const TPlochaRec2 rec = *B.Rec(i);
        int32_t p = -1;
        // The cultures are tried in their order and the loop ends at the first one that hits a
        // parcel; a symbol outside all parcels lets the next be tried.
        for (int32_t n = 0; n < rec.nKult && p < 0; ++n) {
            B.GetPlorKult(rec, n);
            const uint16_t k = B.KRec.KIDF;
            if (k != 0 && std::find(stavby.begin(), stavby.end(), k) != stavby.end())
                p = Parcely.DpInAreal(R.TrObj->LP_DP(B.KRec.DefK), nullptr, true, false);
        }
        parcela[size_t(i)] = p;
        if (p >= 0 && B.NactiPlochu(i))
            EachRingEdge(*B.wObj, [&](int32_t ring, int32_t n) {
                // Only the outer ring is marked, so lines around a courtyard stay unmarked. Edge
                // numbers may be negative, and -17 marks element 17; 0 names no element.
                if (ring == 0 && n != 0)
                    marks.SetBit(std::abs(n), true);
            });
    }
    return parcela;
}

uint16_t TPlochyVykresu::PrvniKultura(TArealObj& P, int32_t i) {
    if (P.Rec(i)->nKult == 0)
        return 0;
    // The result passes through P.KRec, so a culture record the caller loaded there before is
    // replaced.
    P.GetPlorKult(*P.Rec(i), 0);
    return P.KRec.KIDF;
}

bool TPlochyVykresu::JeBudova(TArealObj& B, int32_t i) {
    const uint16_t k = PrvniKultura(B, i);
    const uint16_t budovy[] = {B.K402, B.K403, B.K404, B.K405};
    // The test for 0 keeps an area without cultures from matching a building number that is itself
    // 0.
    return k != 0 && std::find(std::begin(budovy), std::end(budovy), k) != std::end(budovy);
}

} // namespace tarvo
