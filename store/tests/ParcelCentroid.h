// A parcel centroid made in a test's drawing, and whether an element there is selected.
#pragma once

#include "foundation/DSysUtil_Parcels.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"

namespace tarvo::test {

// A parcel centroid of the identification at the point; its element number.
inline int32_t AddParcelCentroid(TAbstractRepos& r, const TParCisVFKA& v, TDPoint at) {
    TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0x0800, 0, 7);
    b.resize(40 + 44);
    auto c = TElemObj::CreateFromPel(&r, b);
    c->SetXYD(at);
    c->SetNParCisVfk(v);
    c->ComputeLimits();
    return r.AddObj(*c);
}

// A land parcel of the number in the area 700001.
inline int32_t AddParcelCentroid(TAbstractRepos& r, int32_t pc, TDPoint at) {
    return AddParcelCentroid(r, MakeParCisVfkA(0, 700001, 0, 0, 0, 0, pc, 2), at);
}

inline bool ElementSelected(TAbstractRepos& r, int32_t n) {
    return r.GotoObj_(r.wSt, n) && (r.wSt.ActObj->ElIdx.eStat & 0x2);
}

} // namespace tarvo::test
