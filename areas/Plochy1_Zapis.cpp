#include "areas/Plochy1_Zapis.h"

#include "areas/Plochy1.h"
#include "foundation/SIGLIB_CodePage.h" // AnsiToUtf8
#include "platform/Format.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Plochy.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds_Hromad.h" // AddSymbols

#include <algorithm>
#include <functional>

namespace tarvo {

namespace {

constexpr uint8_t ElText = 17;

// A text at the definition point of every area for which text gives one, in the feature aidf (the
// drawing's default lettering without it).
int32_t TextyVDefBodech(TPlochy1& p, uint16_t aidf, const std::function<std::string(const TPlochaRec2&)>& text) {
    TArealObj* P = p.WActPl();
    if (!P)
        return 0;
    TAbstractRepos& r = p.Repos();
    TFeatureRec f;
    if (!r.LFeaM || !r.LFeaM->GetFeat(aidf, f))
        f = {};
    r.SetaIDF(f.IDF);
    TElemObj el(&r, ToTypElem(2, ElText));
    r.InitFeatText(el, f);
    el.SetFeatFlags(f);
    int32_t added = 0;
    for (int32_t i = 0; i < P->Count(); ++i) {
        const TPlochaRec2& rec = *P->Rec(i);
        const std::string s = text(rec);
        if (s.empty())
            continue;
        el.SetXYD(P->DefPoint(rec));
        el.SetElTxt(s);
        el.eh().OID = 0;
        el.ElStat |= esAll;
        if (r.AddObj(el) > 0)
            ++added;
    }
    return added;
}

// Whether the number's centroid of the area exists and is selected.
bool VybranyCentroid(TAbstractRepos& r, const TPlochaRec2& rec, TElemObj& centroid) {
    return rec.CentrElInd > 0 && r.ReadElInd(rec.CentrElInd, centroid) && !centroid.ElDelete() &&
           (centroid.ElIdx.eStat & 0x02);
}

} // namespace

std::vector<std::pair<std::string, uint16_t>> TextoveFeatury(TAbstractRepos& r) {
    std::vector<std::pair<std::string, uint16_t>> out;
    if (!r.LFeaM)
        return out;
    for (const TFeatureRec& f : r.LFeaM->Features())
        if (f.Typ == Fea_Text && (f.TopN == 11 || f.TopN == 10 || f.TopN == 25))
            out.emplace_back(AnsiToUtf8(f.Name.Str()), f.IDF);
    std::stable_sort(out.begin(), out.end());
    return out;
}

int32_t VymeraJakoText(TPlochy1& p, uint16_t aidf, int32_t desetin) {
    return TextyVDefBodech(p, aidf, [desetin](const TPlochaRec2& rec) {
        return platform::Format("%0.*f", {std::clamp(desetin, 0, 9), rec.PG});
    });
}

int32_t TextDoDefBodu(TPlochy1& p, uint16_t aidf, const std::string& text, bool bezLV) {
    if (text.empty())
        return 0;
    return TextyVDefBodech(p, aidf, [&](const TPlochaRec2& rec) {
        return bezLV && rec.LvCis > 0 ? std::string() : text;
    });
}

int32_t ZnackaDoDefBodu(TPlochy1& p) {
    TArealObj* P = p.WActPl();
    TAbstractRepos& r = p.Repos();
    const TFeatureRec f = r.FeatureByName("4.02");
    if (!P || f.IDF == 0)
        return 0;
    std::vector<bool> ma(size_t(P->Count()), false);
    {
        TFeatureCursor c(r, {f.IDF});
        while (const TElemObj* el = c.Next())
            if (const int32_t a = P->DpInAreal(el->XYD(), nullptr, true, false); a >= 0 && a < P->Count())
                ma[size_t(a)] = true;
    }
    std::vector<TSymbolPlace> mista;
    for (int32_t i = 0; i < P->Count(); ++i)
        if (!ma[size_t(i)])
            mista.push_back({P->DefPoint(*P->Rec(i)), 0});
    return AddSymbols(r, f, mista, false);
}

int32_t OznacPlochy(TPlochy1& p, bool vse, TSelectType mode, bool dalsi) {
    TArealObj* P = p.WActPl();
    if (!P)
        return 0;
    TAbstractRepos& r = p.Repos();
    TElemObj centroid(&r, ToTypElem(2, 116));
    std::vector<bool> vybrana(size_t(P->Count()), false);
    for (int32_t i = 0; i < P->Count(); ++i)
        vybrana[size_t(i)] = VybranyCentroid(r, *P->Rec(i), centroid);
    int32_t changed = 0;
    for (int32_t i = 0; i < P->Count(); ++i)
        if (vse || vybrana[size_t(i)])
            changed += p.VyberElementy(*P, i, mode);
    if (!dalsi)
        return changed;
    // The further elements are found first: changing one moves the cursor of the walk.
    std::vector<int32_t> dalsiEl;
    TLvl_Set lvls = Levels1To127();
    lvls.reset(1), lvls.reset(2);
    r.StartObjInKat(NoLimits(), true, r.wSt, lvls);
    while (r.NextObjektRO(r.wSt)) {
        TElemObj& el = *r.wSt.ActObj;
        if (el.eh().EFlag & 0x8028)
            continue;
        TDPoint d;
        el.DeFBod0(d);
        if (const int32_t a = P->DpInAreal(d, nullptr, true, false); a >= 0 && a < P->Count() && vybrana[size_t(a)])
            dalsiEl.push_back(el.ElInd);
    }
    changed += OznacElementy(r, dalsiEl, mode);
    return changed;
}

} // namespace tarvo
