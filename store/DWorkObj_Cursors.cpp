// Cursors over the address table: starts, steps with the cheap entry test before any file access,
// positioning by element number, the swap of the main cursor, and the drawing limits.
#include "store/DWorkObj.h"

#include "foundation/DStream_RecFile.h"
#include "store/DWorkObj_CellIdx.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace tarvo {

namespace {

// Boxes intersect, touching included; an empty box meets nothing.
bool BoxesMeet(const TDRect& a, const TDRect& b) {
    return a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2 && a.X1 <= a.X2 && a.Y1 <= a.Y2;
}

// The world coordinate that the conversion gives the stored coordinate s on world axis k (0 X, 1 Y),
// the other stored coordinate being zero: the sum of TDataTransfObj::LP_DP, term by term.
double WorldOf(const T2DTransf& t, int k, bool fromY, int64_t s) {
    const double x = fromY ? 0.0 : double(s), y = fromY ? double(s) : 0.0;
    return k == 0 ? t.A10 + t.A11 * x + t.A12 * y : t.A20 + t.A21 * x + t.A22 * y;
}

// The least 32-bit stored coordinate for which a test that rises with it holds; one past the range
// when it holds for none.
template <class P> int64_t FirstWhere(P holds) {
    int64_t lo = INT32_MIN, hi = int64_t(INT32_MAX) + 1;
    while (lo < hi) {
        const int64_t m = lo + (hi - lo) / 2;
        if (holds(m))
            hi = m;
        else
            lo = m + 1;
    }
    return lo;
}

bool EmptySet(const TEBits* bits) {
    return !bits || bits->Size() == 0;
}

bool HasBit(const TEBits& bits, int32_t i) {
    return i < bits.Size() && bits.GetBit(i);
}


// The post of a cursor's buffer keeps the cursor's position. Without a change mark there is nothing
// to post: a walk does not pay for the call.
void PostKeep(TElemObj& el) {
    if (!(el.ElStat & esAll))
        return;
    const int32_t pos = el.ElInd;
    el.Post();
    el.ElInd = pos;
}

bool IsSystem(const TElemObj& el) {
    return el.eh().EFlag & EFlagSystem;
}

// Moves a cursor on to the next of the entries up to last that accept takes, clearing the state of
// the element it held; past the last entry the cursor stays at the end. With only, just the entries it
// lists are tried: those whose cells may meet the cursor's, all that accept could take.
template <class F> bool StepOn(TElemObj& el, int32_t last, const std::vector<int32_t>* only, F accept) {
    el.ElStat = 0;
    el.ProjInd = -1;
    const int32_t from = std::max(el.ElInd, 0) + 1;
    if (only) {
        for (auto it = std::lower_bound(only->begin(), only->end(), from); it != only->end() && *it <= last;
             ++it) {
            el.ElInd = *it;
            if (accept(*it))
                return true;
        }
    } else {
        for (int32_t n = from; n <= last; ++n) {
            el.ElInd = n;
            if (accept(n))
                return true;
        }
    }
    el.ElInd = std::max(el.ElInd, last);
    return false;
}

// The cheap entry test of a cursor's filter, before any file access. Type codes and levels are below 128.
bool EntryPasses(const TRepStatRec& c, const TObjIndex& e) {
    const TDefTopoRec& f = c.TPR;
    const bool deleted = e.eid.Typ & TypDeleted;
    if (!(f.StatF & sfNoRect) && !CellsOverlap(e.eLimO, c.SLimO1))
        return false;
    if (f.StatF & sfFeat)
        return !EmptySet(f.EBits) && !deleted && e.eid.IDF != 0 && HasBit(*f.EBits, e.eid.IDF);
    if (f.StatF & sfProj)
        return !deleted;
    if ((e.eStat & eStatEdit) || deleted)
        return false;
    if (!f.ltyp[TypeCode(e.eid.Typ)] || !f.lkat[e.eid.Lvl & 0x7F])
        return false;
    return !(f.StatF & sfWithFeat) || e.eid.IDF != 0;
}

} // namespace

// The stored ranges of a rectangle. The conversion of one stored axis is monotone (each rounding is),
// so the elements whose converted box meets the rectangle are those whose stored box meets these
// ranges, found with the conversion's own arithmetic: the test gives the same answers. A rectangle
// with a coordinate that is not a number meets nothing, as in the converted test.
void TStoredLimTest::Make(const TDRect& lim, const TDataTransfObj* conv) {
    Conv = conv;
    Separable = false;
    if (!conv)
        return;
    const T2DTransf& w = conv->ToWorld;
    const bool straight = w.A12 == 0 && w.A21 == 0, swapped = w.A11 == 0 && w.A22 == 0;
    Separable = straight || swapped;
    Swapped = !straight && swapped;
    if (!Separable)
        return;
    const double lo[2] = {lim.X1, lim.Y1}, hi[2] = {lim.X2, lim.Y2};
    for (int k = 0; k < 2; ++k) {
        const bool fromY = (k == 0) == Swapped;
        const double factor = k == 0 ? (fromY ? w.A12 : w.A11) : (fromY ? w.A22 : w.A21);
        auto at = [&](int64_t s) { return WorldOf(w, k, fromY, s); };
        if (factor < 0) {
            Lo[k] = FirstWhere([&](int64_t s) { return at(s) <= hi[k]; });
            Hi[k] = FirstWhere([&](int64_t s) { return at(s) < lo[k]; }) - 1;
        } else {
            Lo[k] = FirstWhere([&](int64_t s) { return at(s) >= lo[k]; });
            Hi[k] = FirstWhere([&](int64_t s) { return at(s) > hi[k]; }) - 1;
        }
    }
}

TLvl_Set Levels1To127() {
    TLvl_Set s;
    s.set();
    s.reset(0);
    return s;
}

TDRect NoLimits() {
    TDRect r;
    InitDRectEmpty(r);
    return r;
}

TElem_Set ElemTypes(std::initializer_list<uint8_t> codes) {
    TElem_Set s;
    for (const uint8_t c : codes)
        s.set(c);
    return s;
}

// Starts.

void TAbstractRepos::StartFilter(const TDRect& lim, bool noRect, TRepStatRec& c, uint16_t ityp,
                                 bool noGraph) {
    TDefTopoRec& f = c.TPR;
    f.Lim = lim;
    const TOkoID a = OkoIDOfPoint(lim.P1()), b = OkoIDOfPoint(lim.P2());
    c.SLimO1.P1 = TOkoID::Of(std::min(a.x, b.x), std::min(a.y, b.y));
    c.SLimO1.P2 = TOkoID::Of(std::max(a.x, b.x), std::max(a.y, b.y));
    f.Ityp = ityp;
    f.ltyp.set();
    f.lkat = Levels1To127();
    f.StatF = (noRect ? sfNoRect : 0) | (noGraph ? sfNoGraph : 0);
    if (!noRect)
        c.LimTest.Make(lim, TrObj.get());
}

void TAbstractRepos::StartAll(TRepStatRec& c) {
    c.ActObj->Post();
    c.ActObj->ElInd = 0;
}

void TAbstractRepos::StartObjekty(const TDRect& lim, bool noRect, TRepStatRec& c, uint16_t ityp,
                                  bool noGraph) {
    StartAll(c);
    StartFilter(lim, noRect, c, ityp, noGraph);
}

void TAbstractRepos::StartObjInKat(const TDRect& lim, bool noRect, TRepStatRec& c, const TLvl_Set& lvls,
                                   uint16_t ityp) {
    StartObjekty(lim, noRect, c, ityp);
    c.TPR.lkat = lvls;
}

void TAbstractRepos::StartObjInKatTyp(const TDRect& lim, bool noRect, TRepStatRec& c, const TElem_Set& typs,
                                      const TLvl_Set& lvls, uint16_t ityp) {
    StartObjekty(lim, noRect, c, ityp);
    c.TPR.lkat = lvls;
    c.TPR.ltyp = typs;
}

void TAbstractRepos::StartObjektyF(const TDRect& lim, bool noRect, TRepStatRec& c, uint16_t ityp,
                                   TEBits* bits) {
    StartAll(c);
    const TElem_Set typs = c.TPR.ltyp;
    const TLvl_Set lvls = c.TPR.lkat;
    StartFilter(lim, noRect, c, ityp, false);
    c.TPR.ltyp = typs;
    c.TPR.lkat = lvls;
    c.TPR.EBits = bits;
    c.TPR.StatF |= sfFeat;
}

void TAbstractRepos::StartObjektyP(const TDRect& lim, bool noRect, TRepStatRec& c, TMProjSelObj* proj) {
    StartAll(c);
    const TElem_Set typs = c.TPR.ltyp;
    const TLvl_Set lvls = c.TPR.lkat;
    StartFilter(lim, noRect, c, 0, false);
    c.TPR.ltyp = typs;
    c.TPR.lkat = lvls;
    c.TPR.EProj = proj;
    c.TPR.StatF |= sfProj;
}

// Steps.

const std::vector<int32_t>* TAbstractRepos::CellEntries(const TRepStatRec& c) {
    return CellIdx->Entries(*AdrF, AdrF->NumRec(), c.SLimO1, Limits());
}

bool TAbstractRepos::StepEntry(bool all, TRepStatRec& c) {
    TElemObj& el = *c.ActObj;
    PostKeep(el);
    return StepOn(el, AdrF ? AdrF->NumRec() : 0, all ? nullptr : AreaEntries(c), [&](int32_t n) {
        const TObjIndex* e = AdrF->RecIn<TObjIndex>(n);
        if (!e || (!all && !EntryPasses(c, *e)))
            return false;
        el.ElIdx = *e;
        if (el.ElIdx.eid.IDF != FIDF)
            SetaIDF(el.ElIdx.eid.IDF);
        return true;
    });
}

bool TAbstractRepos::NextElIdx(bool all, TRepStatRec& c) {
    if (!StepEntry(all, c))
        return false;
    c.ActObj->ElFeat = FAFeat;
    return true;
}

bool TAbstractRepos::NextElHdr(bool all, TRepStatRec& c) {
    while (NextElIdx(all, c))
        if (ReadElemHdr(*c.ActObj))
            return true;
    return false;
}

const TStoredLimTest& TAbstractRepos::LimTestOf(TRepStatRec& c) const {
    TStoredLimTest& t = c.LimTest;
    if (!(c.TPR.StatF & sfNoRect) && t.Conv != TrObj.get())
        t.Make(c.TPR.Lim, TrObj.get());
    return t;
}

// The element's limits meet the cursor's rectangle, touching included. A corner without position
// converts to the undefined point, and a turning conversion mixes the axes: those boxes are converted.
bool TAbstractRepos::InLimits(const TStoredLimTest& t, const TRepStatRec& c, const TElemObj& el) const {
    if (c.TPR.StatF & sfNoRect)
        return true;
    const TLRect& r = el.eh().LimL;
    if (!t.Separable || r.Y1 == UndefCoordL || r.Y2 == UndefCoordL)
        return BoxesMeet(ToLimD(r), c.TPR.Lim);
    if (r.X1 > r.X2 || r.Y1 > r.Y2)
        return false;
    const int64_t x1 = t.Swapped ? r.Y1 : r.X1, x2 = t.Swapped ? r.Y2 : r.X2;
    const int64_t y1 = t.Swapped ? r.X1 : r.Y1, y2 = t.Swapped ? r.X2 : r.Y2;
    return x1 <= t.Hi[0] && x2 >= t.Lo[0] && y1 <= t.Hi[1] && y2 >= t.Lo[1];
}

bool TAbstractRepos::NextObjekt(TRepStatRec& c) {
    TElemObj& el = *c.ActObj;
    // The catalogue's feature replaces the active one that an entry step gives the element: the active
    // one is copied only when the walk ends on an entry whose feature it did not load.
    bool unloaded = false;
    const TStoredLimTest& box = LimTestOf(c);
    while (StepEntry(false, c)) {
        unloaded = true;
        if (!ReadElemHdr(el) || !InLimits(box, c, el))
            continue;
        unloaded = false;
        if (!LoadElemFeat(el, 2))
            continue;
        if ((c.TPR.StatF & sfProj) &&
            (el.ElFeat.Typ != Fea_Line || !c.TPR.EProj || !c.TPR.EProj->JeLine(el.ElIdx.eid.iProj)))
            continue;
        return true;
    }
    if (unloaded)
        el.ElFeat = FAFeat;
    return false;
}

bool TAbstractRepos::NextObjektRO(TRepStatRec& c) {
    TElemObj& el = *c.ActObj;
    TDefTopoRec& f = c.TPR;
    // What the filter asks stays the same through the step: its tests are read once. An empty feature
    // set takes every feature; the filter forgets it at the first entry that gets so far.
    const bool inCells = !(f.StatF & sfNoRect), withFeat = f.StatF & sfWithFeat;
    bool byFeat = f.StatF & sfFeat;
    const bool anyFeat = byFeat && EmptySet(f.EBits);
    const TOkoLim cells = c.SLimO1;
    const TStoredLimTest& box = LimTestOf(c);
    return StepOn(el, AdrF ? AdrF->NumRec() : 0, AreaEntries(c), [&](int32_t n) {
        const TObjIndex* e = AdrF->RecIn<TObjIndex>(n);
        if (!e || (e->eid.Typ & TypDeleted) || (e->eStat & eStatEdit))
            return false;
        if (inCells && !CellsOverlap(e->eLimO, cells))
            return false;
        if (byFeat && anyFeat) {
            f.StatF &= ~sfFeat;
            f.EBits = nullptr;
            byFeat = false;
        }
        const uint16_t idf = e->eid.IDF;
        if (byFeat) {
            if (idf != 0 && !HasBit(*f.EBits, idf))
                return false;
        } else if (!f.ltyp[TypeCode(e->eid.Typ)] || !f.lkat[e->eid.Lvl & 0x7F] || (withFeat && idf == 0)) {
            return false;
        }
        el.ElIdx = *e;
        return ReadElemHdr(el) && InLimits(box, c, el) && LoadElemFeat(el, 1);
    });
}

bool TAbstractRepos::NextObjektAll(TRepStatRec& c) {
    while (NextElHdr(true, c))
        if (LoadElemFeat(*c.ActObj, 0))
            return true;
    return false;
}

bool TAbstractRepos::NextObjektSeq(TRepStatRec& c) {
    TElemObj& el = *c.ActObj;
    return StepOn(el, AdrF ? AdrF->NumRec() : 0, nullptr, [&](int32_t n) {
        return AdrF->ReadRecNum(&el.ElIdx, n) && !(el.ElIdx.eid.Typ & TypDeleted) && ReadElemHdr(el) &&
               LoadElemFeat(el, 2);
    });
}

bool TAbstractRepos::LoadElemFeat(TElemObj& el, int32_t mode) {
    if (!el.GetElemTelo()) {
        el.ElFeat = TFeatureRec{};
        return false;
    }
    el.GetFElTyp();
    switch (mode) {
    case 1:
        // A run of elements of one feature looks it up once.
        if (el.eh().IDF != FIDF)
            SetaIDF(el.eh().IDF);
        el.ElFeat = FAFeat;
        break;
    case 2:
        if (!LFeaM || !LFeaM->GetFeat(el.eh().IDF, el.ElFeat))
            el.ElFeat = TFeatureRec{};
        break;
    default:
        el.ElFeat = TFeatureRec{};
        break;
    }
    if (FJeProjKresleni && el.ElFeat.IDF != 0) {
        // Its place in the project list, for captions and for the project filter of the cursors.
        TAnalFeatRecA f;
        el.GetFeatRec0(f);
        el.ProjInd = std::max(FindInProjekt(f, nullptr), -1);
        el.ElIdx.eid.iProj = el.ProjInd >= 0 ? uint16_t(el.ProjInd) : uint16_t(0xFFFF);
    }
    return true;
}

// Positioning.

bool TAbstractRepos::GotoElInd(int32_t n, TRepStatRec& c) {
    TElemObj& el = *c.ActObj;
    PostKeep(el);
    el.ElStat = 0;
    el.ProjInd = -1;
    const int32_t last = AdrF ? AdrF->NumRec() : 0;
    if (n < 1) {
        el.ElInd = 0;
        return false;
    }
    if (n > last) {
        el.ElInd = n - 1;
        return false;
    }
    el.ElInd = n;
    return AdrF->ReadRecNum(&el.ElIdx, n) && ReadElemHdr(el) && LoadElemFeat(el, 1);
}

bool TAbstractRepos::GotoObj(TRepStatRec& c, int64_t n) {
    TElemObj& el = *c.ActObj;
    const int64_t target = std::llabs(n);
    PostKeep(el);
    if (target < 1 || target > (AdrF ? AdrF->NumRec() : 0)) {
        el.ElFeat = TFeatureRec{};
        return false;
    }
    el.ElInd = int32_t(target - 1);
    if (NextElHdr(true, c) && el.ElInd == target && LoadElemFeat(el, 2))
        return true;
    el.ElFeat = TFeatureRec{};
    return false;
}

bool TAbstractRepos::GotoObj_(TRepStatRec& c, int64_t n) {
    TElemObj& el = *c.ActObj;
    PostKeep(el);
    if (n < 1 || n > (AdrF ? AdrF->NumRec() : 0))
        return false;
    el.ElInd = int32_t(n - 1);
    return NextObjektSeq(c) && el.ElInd == n;
}

TLRect TAbstractRepos::GetObjLim(int32_t n) {
    TElemObj& el = *wSt.ActObj;
    PostKeep(el);
    el.ElStat = 0;
    TLRect r;
    InitLRectEmpty(r);
    if (!AdrF || n < 1 || !AdrF->ReadRecNum(&el.ElIdx, n))
        return r;
    el.ElInd = n;
    return ReadElemHdr(el) ? el.eh().LimL : r;
}

void TAbstractRepos::ForEach_(const TReposForEachProc& proc) {
    if (!proc)
        return;
    StartAll(wSt);
    while (NextObjektSeq(wSt))
        proc(*this, wSt);
}

void TAbstractRepos::SaveStat() {
    std::swap(St, sSt);
}

void TAbstractRepos::RestoreStat() {
    std::swap(St, sSt);
}

// Limits.

void TAbstractRepos::LpToLimits(const TLPoint& p) {
    if (!TrObj)
        return;
    DRectIncludePt(TrObj->LP_DP(p), Hdr0.hdrM.LimD);
    MarkHdr();
}

bool TAbstractRepos::RecomputeLimits(TElemObj& el) {
    if (!el.ComputeLimits())
        return false;
    el.ElStat |= esHead | esAdr;
    return true;
}

int32_t TAbstractRepos::RecalcLimits() {
    TRedrawBlock block(FGds);
    TStatBits stat(FStat, rsInPlace | rsNoSez);
    TDRect box;
    InitDRectEmpty(box);
    int32_t count = 0;
    TDRect none;
    InitDRectEmpty(none);
    StartObjekty(none, true, St);
    TElemObj& el = *St.ActObj;
    while (NextObjekt(St)) {
        if (IsSystem(el))
            continue;
        if (RecomputeLimits(el))
            ++count;
        if (!(el.eh().Typ & TypDeleted))
            DRectUnion(ToLimD(el.eh().LimL), box);
    }
    SetLimits(box);
    return count;
}

TDRect TAbstractRepos::ComputeSelLimits() {
    TDRect box;
    InitDRectEmpty(box);
    TElemObj& el = *dSt.ActObj;
    PostKeep(el);
    const int32_t last = AdrF ? AdrF->NumRec() : 0;
    for (int32_t n = 1; n <= last; ++n) {
        TObjIndex e;
        if (!AdrF->ReadRecNum(&e, n) || (e.eid.Typ & TypDeleted) || !(e.eStat & eStatSelected))
            continue;
        if (!ReadElInd(n, el) || IsSystem(el))
            continue;
        RecomputeLimits(el);
        el.ElStat = 0; // the box only; nothing of the element is written
        DRectUnion(ToLimD(el.eh().LimL), box);
    }
    return box;
}

} // namespace tarvo
