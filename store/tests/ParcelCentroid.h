// A parcel centroid made in a test's drawing, and whether an element there is selected.
#pragma once

#include "foundation/DSysUtil_Parcels.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h" // Full

namespace tarvo::test {

// A parcel centroid of the identification at the point, with the parcel's identifier unless 0; its element
// number.
inline int32_t AddParcelCentroid(TAbstractRepos& r, const TParCisVFKA& v, TDPoint at, int64_t parId = 0) {
    TBuf b = Head(122, 3, 1, 0, EmptyLim, 44, 0x0800, 0, 7);
    b.resize(40 + 44);
    auto c = TElemObj::CreateFromPel(&r, b);
    if (parId)
        c->AddElAtrI64(atParId, parId);
    c->SetXYD(at);
    c->SetNParCisVfk(v);
    c->ComputeLimits();
    return r.AddObj(*c);
}

// A land parcel of the number in the area 700001.
inline int32_t AddParcelCentroid(TAbstractRepos& r, int32_t pc, TDPoint at, int64_t parId = 0) {
    return AddParcelCentroid(r, MakeParCisVfkA(0, 700001, 0, 0, 0, 0, pc, 2), at, parId);
}

// A VFK land-use symbol of the feature with the parcel's identifier; its element number.
inline int32_t AddVfkSymbol(TAbstractRepos& r, uint16_t idf, int64_t parId) {
    TBuf b = SymbolRecord113();
    PutU16(b, 2, idf);
    PutU16(b, 28, 0x0902);
    auto s = TElemObj::CreateFromPel(&r, b);
    s->AddElAtrI64(atParId, parId);
    return r.AddObj(*s);
}

// The area of a land parcel of the number in the area 700001: the square of side a at (x, y); its element
// number.
inline int32_t AddParcelArea(TAbstractRepos& r, int32_t pc, double x, double y, double a) {
    TElemObj line(&r, Full(115));
    line.LoadFromPel(Line115({{0, 0, 0, 0}}));
    line.SetnVertex(0);
    for (const TDPoint& p : {TDPoint{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}})
        line.AddDPoint(p, 1);
    TElemObj area(&r, Full(114));
    area.SetLvlEl(40);
    area.AreaAddPl(line);
    area.SetNParCis(MakeNParCis(0, 700001, 0, 0, 0, 0, pc, 2));
    area.ComputeLimits();
    return r.AddObj(area);
}

inline bool ElementSelected(TAbstractRepos& r, int32_t n) {
    return r.GotoObj_(r.wSt, n) && (r.wSt.ActObj->ElIdx.eStat & 0x2);
}

} // namespace tarvo::test
