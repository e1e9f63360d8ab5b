/*
 * Answers which numbered objects lie under a box or hold a point, through a recursive quad grid or
 * an R-tree. Both take object limits from the callback while they are built, so moved objects need
 * a new index. The grid asks for the limits again when it lists by box, while the tree relies on
 * its stored boxes. Point queries leave the final decision to the caller's test in both kinds.
 */
#include "store/DWorkObj_LimIdx.h"

#include "platform/Format.h"

#include <algorithm>

namespace tarvo {

namespace {

// Boxes that only touch overlap (the foundation's tests are closed).
TLRect LimIdxWiden(const TLRect& r) {
    return {r.X1 - 1, r.Y1 - 1, r.X2 + 1, r.Y2 + 1};
}

} // namespace

// The callback is moved into FGetLim, so derived constructors must call the member; their own
// parameter is empty by then.
TObjLimIdx_0::TObjLimIdx_0(void* aOwn, TGetLimObjLimIdx getLim) : Own(aOwn), FGetLim(std::move(getLim)) {
    if (!FGetLim)
        throw ELimIdxError("Neni GetLim !!!");
}

TObjLimIdx_4::TObjLimIdx_4(void* aOwn, const std::vector<int32_t>& IObj, const TLRect& Lim,
                           TGetLimObjLimIdx getLim, int32_t lvl)
    : TObjLimIdx_0(aOwn, std::move(getLim)), FLim(Lim), FLvl(lvl) {
    // Halving before adding keeps the sum within 32 bits. The centre may be off by one unit, as 3
    // and 5 give 1 + 2 = 3, which is harmless because all four quadrants share it.
    const int32_t cx = Lim.X1 / 2 + Lim.X2 / 2, cy = Lim.Y1 / 2 + Lim.Y2 / 2;
    const TLPoint c{cx, cy};
    Ind4[0].Lim_4 = LRectFromTwoPts({Lim.X1, Lim.Y1}, c);
    Ind4[1].Lim_4 = LRectFromTwoPts({Lim.X1, cy}, {cx, Lim.Y2});
    Ind4[2].Lim_4 = LRectFromTwoPts({cx, Lim.Y1}, {Lim.X2, cy});
    Ind4[3].Lim_4 = LRectFromTwoPts({Lim.X2, Lim.Y2}, c);
    for (auto& q : Ind4)
        q.Ind_4 = std::make_unique<std::vector<int32_t>>();
    // An object whose box crosses a dividing line enters several quadrants.
    for (int32_t n : IObj) {
        const TLRect r = LimIdxWiden(FGetLim(n));
        for (auto& q : Ind4)
            if (LRectsOverlap(q.Lim_4, r))
                q.Ind_4->push_back(n);
    }
    for (auto& q : Ind4) {
        // The second condition ends the recursion: 300 objects with the same small box may all
        // land in one quadrant, and cutting it again would separate nothing.
        if (q.Ind_4->size() > 256 && q.Ind_4->size() < IObj.size()) {
            q.Sub_4 = std::make_unique<TObjLimIdx_4>(Own, *q.Ind_4, q.Lim_4, FGetLim, FLvl + 1);
            // Released after the child has read it; from here on a quadrant has either a list or a
            // child, and the queries branch on Sub_4.
            q.Ind_4.reset();
        }
    }
}

void TObjLimIdx_4::ListObjInLRect(const TLRect& R, std::vector<int32_t>& L, bool LClear) {
    if (LClear)
        L.clear();
    for (auto& q : Ind4) {
        if (!LRectsOverlap(q.Lim_4, R))
            continue;
        if (q.Sub_4) {
            q.Sub_4->ListObjInLRect(R, L, false);
            continue;
        }
        // The true box is tested again because the lists were filled with widened ones. The search
        // in L drops objects met in an earlier quadrant, and also those the caller left in L.
        for (int32_t n : *q.Ind_4)
            if (LRectsOverlap(FGetLim(n), R) && std::find(L.begin(), L.end(), n) == L.end())
                L.push_back(n);
    }
}

int32_t TObjLimIdx_4::LpInObjLim(const TLPoint& Lp, const TInLimObjLimIdx& InLim, bool& FKon) {
    if (!InLim)
        return 0;
    int32_t count = 0;
    for (auto& q : Ind4) {
        if (!LPointInLRect(Lp, q.Lim_4))
            continue;
        if (q.Sub_4) {
            count += q.Sub_4->LpInObjLim(Lp, InLim, FKon);
            if (FKon)
                return count;
            continue;
        }
        for (int32_t n : *q.Ind_4) {
            // FKon is not reset here, so the caller must pass it as false, or the first test may
            // end the walk.
            count += InLim(n, Lp, FKon);
            if (FKon)
                return count;
        }
    }
    return count;
}

void TObjLimIdx_4::PisID(std::vector<std::string>& txt) const {
    for (size_t k = 0; k < Ind4.size(); ++k) {
        const auto& q = Ind4[k];
        txt.push_back(platform::Format("   %10.1f %10.1f", {q.Lim_4.Y1 / 100.0, q.Lim_4.X1 / 100.0}));
        txt.push_back(platform::Format("   %10.1f %10.1f", {q.Lim_4.Y2 / 100.0, q.Lim_4.X2 / 100.0}));
        if (q.Sub_4) {
            txt.push_back(platform::Format("LVL=%d Sub[%d]", {FLvl, int32_t(k)}));
            q.Sub_4->PisID(txt);
            continue;
        }
        txt.push_back(platform::Format("LVL=%d Data[%d]", {FLvl, int32_t(k)}));
        std::string line;
        int32_t inLine = 0;
        for (int32_t n : *q.Ind_4) {
            line += std::to_string(n) + ";";
            if (++inLine == 16) {
                txt.push_back(line);
                line.clear();
                inLine = 0;
            }
        }
        if (!line.empty())
            txt.push_back(line);
    }
}

TObjLimIdx_T::TObjLimIdx_T(void* aOwn, const std::vector<int32_t>& IObj, const TLRect&, TGetLimObjLimIdx getLim,
                           TLimIdxProc aSetResult)
    : TObjLimIdx_0(aOwn, std::move(getLim)), FSetResult(std::move(aSetResult)) {
    InitLRectEmpty(FLim);
    for (int32_t n : IObj)
        tr.RTreeInsertRect(LimIdxWiden(FGetLim(n)), n + 1, tr.Root, 0);
}

int32_t TObjLimIdx_T::LpInObjLim(const TLPoint& Lp, const TInLimObjLimIdx& InLim, bool& aKon) {
    FID = -1;
    nHlObj = 0;
    FKon = false;
    if (InLim) {
        FHlLp = Lp;
        const TLRect r{Lp.X, Lp.Y, Lp.X, Lp.Y};
        // Every candidate is tested; a later positive test replaces an earlier one.
        tr.RTreeSearch(tr.Root, r, [&](int32_t id) {
            ++nHlObj;
            if (InLim(id - 1, Lp, FKon))
                FID = id - 1;
            return true;
        });
    }
    aKon = FKon;
    // The callback runs on each query, with -1 when nothing was hit.
    if (FSetResult)
        FSetResult(FID);
    return FID;
}

void TObjLimIdx_T::ListObjInLRect(const TLRect& R, std::vector<int32_t>& L, bool LClear) {
    if (LClear)
        L.clear();
    tr.RTreeSearch(tr.Root, R, [&](int32_t id) {
        L.push_back(id - 1);
        return true;
    });
}

} // namespace tarvo
