// The association of land-use symbols with the boundary lines beside them, which the exports of the
// drawing run before they write: one record of the store's mAsocEl for every line the hit test finds
// within 0.3 m of a symbol, and status bit 8 on each associated line and symbol.
#include "workdrawing/DWorkGds.h"

#include "display/DgContext.h"
#include "foundation/DLibType.h"
#include "foundation/DMemRec.h"
#include "foundation/DPomUtil.h" // ProgressList
#include "store/DWorkObj.h"
#include "store/DWorkObj_LimIdx.h"

#include <algorithm>
#include <vector>

namespace tarvo {

namespace {

constexpr double AsocRadius = 0.3;
constexpr uint16_t AsocSymbols[] = {201, 203, 204, 205, 206, 209, 218, 228, 290};

bool IsAsocSymbol(uint16_t symbol) {
    return std::find(std::begin(AsocSymbols), std::end(AsocSymbols), symbol) != std::end(AsocSymbols);
}

TElem_Set UpTo125() {
    TElem_Set t;
    for (size_t i = 0; i <= 125; ++i)
        t.set(i);
    return t;
}

// What the run changes of the program and the drawing, put back when it ends, also after a failure:
// the search kind, the search-mode word and the shared pick radius, the progress entry, the fixed
// display header and the search sets.
class TAsocRun {
public:
    TAsocRun(TGdsPoly& g, int32_t symbols)
        : G(g), FHledPar(Disp().HledGlob.HledPar), FFlags(LibTypeCtx().HledTypAkt),
          FRadius(Disp().ShellSettings.PickRadius) {
        Disp().HledGlob.HledPar = HledPata;
        LibTypeCtx().HledTypAkt = uint16_t(FFlags & ~1u);
        ProgressList().Start("Asociace značek", symbols, "");
        G.FixDhd = true;
        Disp().ShellSettings.PickRadius = AsocRadius;
    }
    ~TAsocRun() {
        Disp().HledGlob.HledPar = FHledPar;
        NastavGlobFlags(uint16_t(FFlags & ~1u));
        Disp().ShellSettings.PickRadius = FRadius;
        ProgressList().Stop(-1);
        G.FixDhd = false;
        G.HledETyp.set();
        G.HledEKat.set().reset(0);
    }
    TAsocRun(const TAsocRun&) = delete;
    TAsocRun& operator=(const TAsocRun&) = delete;

private:
    TGdsPoly& G;
    uint16_t FHledPar;
    uint16_t FFlags;
    double FRadius;
};

// Status bit 8 on the element of that number.
void MarkAsoc(TAbstractRepos& r, int32_t elInd) {
    if (!r.GotoElInd(elInd, r.wSt))
        return;
    r.wSt.ActObj->SetEStat(eStatAsoc);
    r.wSt.ActObj->Post();
}

} // namespace

void TGdsPoly::ClearAsocZnacek() {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    TLvl_Set all;
    all.set();
    r.ClearStat(eStatAsoc, all, UpTo125());
    r.mAsocEl->SetComp(nullptr);
    r.mAsocEl->Clear();
}

void TGdsPoly::AsociaceZnacek() {
    if (!FObj)
        return;
    ClearAsocZnacek();
    TAbstractRepos& r = *FObj;
    HledETyp = ElemTypes({113, 120});
    std::vector<TZnacka> znacky;
    r.StartObjInKatTyp(NoLimits(), true, r.St, HledETyp, HledEKat);
    while (r.NextObjektRO(r.St)) {
        const TElemObj& el = *r.St.ActObj;
        if (IsAsocSymbol(el.Symb()))
            znacky.push_back({el.Symb(), int32_t(el.ElInd), el.XYD()});
    }
    const TElem_Set hranice = ElemTypes({6, 111, 115, 121});
    std::vector<int32_t> lines;
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, hranice, Levels1To127());
    while (r.NextObjektRO(r.wSt))
        lines.push_back(r.wSt.ActObj->ElInd);
    TLRect lim{};
    try {
        lim = r.ToLimL(r.Limits());
    } catch (const std::exception&) {
        lim = TLRect{}; // an empty box: every line then lies in the index's one cell
    }
    TObjLimIdx_4 idx(this, lines, lim, [&r](int32_t i) { return r.GetObjLim(i); });

    {
        const TAsocRun run(*this, int32_t(znacky.size()));
        HledETyp = hranice;
        AssociateSymbols(znacky, idx);
    }
    for (int32_t i = 0, n = r.mAsocEl->Count(); i < n; ++i)
        MarkAsoc(r, static_cast<const int32_t*>(r.mAsocEl->GetRecPtr(i))[2]);
}

void TGdsPoly::AssociateSymbols(const std::vector<TZnacka>& znacky, TObjLimIdx_4& idx) {
    TAbstractRepos& r = *FObj;
    std::vector<int32_t> kandidati;
    for (const TZnacka& z : znacky) {
        ProgressList().IncHotovo();
        PrepareNearSearch(z.P, HledPata, AsocRadius);
        const TDRect box = MakeDRect(z.P.X - AsocRadius, z.P.Y - AsocRadius, z.P.X + AsocRadius,
                                     z.P.Y + AsocRadius);
        idx.ListObjInLRect(r.ToLimL(box), kandidati, true);
        for (const int32_t line : kandidati) {
            if (!r.GotoElInd(line, r.sSt))
                continue;
            TElemObj& el = *r.sSt.ActObj;
            r.ObjToMemObj(el);
            BlizkyObj(el, {});
        }
        for (int32_t k = 0; k < BlObj->nBlizObj; ++k) {
            const int32_t rec[4] = {int32_t(BlObj->BlizkeObj[size_t(k)].o.Data.IDO4), BlObj->HledBliz[size_t(k)].iHrany,
                                    z.ElInd, z.Cislo};
            r.mAsocEl->AppendRecord(rec);
            MarkAsoc(r, rec[0]);
        }
    }
}

} // namespace tarvo
