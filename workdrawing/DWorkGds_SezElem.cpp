// The work drawing as the element list sees it: its marked elements (index status bit 1) over the
// whole store, and where one of them lies now.
#include "workdrawing/DWorkGds.h"

#include "store/DWorkObj_Atr.h" // atLineCentr, TLineCentrID

#include <cstring>

namespace tarvo {

// The walk runs on the store's wSt cursor, and el refers to the object that cursor holds.
// PositionElem moves the same cursor, so Fn must not call it while the walk is going.
void TGdsPoly::ForEachMarked(const std::function<void(const TSezElemItem&)>& Fn) {
    TAbstractRepos* r = Repos();
    if (!r)
        return;
    TRepStatRec& c = r->wSt;
    r->StartObjekty(NoLimits(), true, c);
    while (r->NextObjektRO(c)) {
        TElemObj& el = *c.ActObj;
        if (!el.ElSelected())
            continue;
        TSezElemItem it;
        // aFeat answers for the feature set last, so this has to come before the name is read.
        r->SetaIDF(el.IdfEl());
        it.Feature = r->aFeat().Name.Str();
        it.ElInd = int32_t(el.ElInd);
        it.Kind = char(el.TypEl());
        const uint8_t* rec = nullptr;
        if (el.GetPElAtr(atLineCentr, rec) >= 0 && rec) {
            TLineCentrID b;
            // The data start behind the record's header and are copied out, as their address need
            // not be aligned for the struct.
            std::memcpy(&b, rec + sizeof(TElAtr_hdr), sizeof b);
            it.HasAtr = true;
            it.B1 = b.side[0].ElInd;
            it.B2 = b.side[1].ElInd;
        }
        Fn(it);
    }
}

bool TGdsPoly::PositionElem(int32_t ElInd, TSezElemPos& Pos) {
    TAbstractRepos* r = Repos();
    if (!r)
        return false;
    TRepStatRec& c = r->wSt;
    if (!r->GotoObj(c, ElInd))
        return false;
    TElemObj& el = *c.ActObj;
    Pos.Deleted = el.ElDelete();
    Pos.Box = el.GetLimits();
    Pos.Kind = char(el.TypEl());
    // Without vertices First, XYpol and KK keep what the caller passed in, and the result is still
    // true.
    if (el.nVertex() > 0) {
        Pos.First = el.GetXY(0);
        Pos.XYpol = el.GetXYpol(0);
        Pos.KK = el.GetVeKKop(0);
    }
    return true;
}

uint32_t ZobrazSezElem(TGdsPoly& Gds) {
    // The cast picks the base-class overload; without it the call would resolve to this same
    // function and recurse endlessly.
    return ZobrazSezElem(static_cast<TSezElemGds&>(Gds));
}

uint32_t ZobrazSezElemAtr(TGdsPoly& Gds) {
    return ZobrazSezElemAtr(static_cast<TSezElemGds&>(Gds));
}

} // namespace tarvo
