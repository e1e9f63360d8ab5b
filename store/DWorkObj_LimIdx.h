// Limit indexes over numbered objects with boxes (element numbers, record numbers of area lists): which
// objects may lie under a box, and which object holds a point. The index keeps only boxes; it asks its
// owner for the limits of an object and, per point query, whether the point lies in it.
#pragma once

#include "display/r_tree.h"    // TRTree
#include "foundation/SIGLIB.h" // TLRect, TLPoint
#include "platform/Exception.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

using TGetLimObjLimIdx = std::function<TLRect(int32_t index)>;
using TInLimObjLimIdx = std::function<bool(int32_t index, const TLPoint& p, bool& abort)>;
using TLimIdxProc = std::function<void(int32_t index)>;

// "Neni GetLim !!!": an index built without a limits callback.
class ELimIdxError : public platform::Exception {
public:
    using Exception::Exception;
};

class TObjLimIdx_0 {
public:
    TObjLimIdx_0(void* aOwn, TGetLimObjLimIdx getLim);
    virtual ~TObjLimIdx_0() = default;
    TObjLimIdx_0(const TObjLimIdx_0&) = delete;
    TObjLimIdx_0& operator=(const TObjLimIdx_0&) = delete;

    // The point query; what the result means depends on the kind.
    virtual int32_t LpInObjLim(const TLPoint& Lp, const TInLimObjLimIdx& InLim, bool& FKon) = 0;
    // Appends the objects that may lie under R, emptying L first when asked.
    virtual void ListObjInLRect(const TLRect& R, std::vector<int32_t>& L, bool LClear) = 0;

    void* Own; // the owner, kept for it
    TGetLimObjLimIdx FGetLim;
};

// A quad grid: a quadrant of more than 256 objects (and fewer than its node) is cut again.
class TObjLimIdx_4 : public TObjLimIdx_0 {
public:
    TObjLimIdx_4(void* aOwn, const std::vector<int32_t>& IObj, const TLRect& Lim, TGetLimObjLimIdx getLim,
                 int32_t lvl = 1);
    // The number of positive tests; 0 without a test.
    int32_t LpInObjLim(const TLPoint& Lp, const TInLimObjLimIdx& InLim, bool& FKon) override;
    void ListObjInLRect(const TLRect& R, std::vector<int32_t>& L, bool LClear) override;
    // The structure as text lines (a debug listing).
    void PisID(std::vector<std::string>& txt) const;

    struct TObjLimIdx1_4 {
        TLRect Lim_4;
        std::unique_ptr<std::vector<int32_t>> Ind_4; // none once split
        std::unique_ptr<TObjLimIdx_4> Sub_4;
    };
    TLRect FLim;
    std::array<TObjLimIdx1_4, 4> Ind4;
    int32_t FLvl;
};

// An R-tree over the objects' boxes (widened by 1 unit); identifiers are object number + 1.
class TObjLimIdx_T : public TObjLimIdx_0 {
public:
    TObjLimIdx_T(void* aOwn, const std::vector<int32_t>& IObj, const TLRect& Lim, TGetLimObjLimIdx getLim,
                 TLimIdxProc aSetResult);
    // The last candidate that passed the test, -1 without one; the result callback gets it too.
    int32_t LpInObjLim(const TLPoint& Lp, const TInLimObjLimIdx& InLim, bool& FKon) override;
    void ListObjInLRect(const TLRect& R, std::vector<int32_t>& L, bool LClear) override;

    TLimIdxProc FSetResult;
    TLRect FLim;
    TRTree tr;
    int32_t FID = -1;
    TLPoint FHlLp;
    bool FKon = false;
    int32_t nHlObj = 0; // candidates tested by the last point query
};

} // namespace tarvo
