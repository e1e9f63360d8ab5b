// Boundary lines of the node tests: a line of the feature on level 10, drawn with the weight at every vertex.
#pragma once

#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/tests/QydBuilder.h" // MakeLine

#include <vector>

namespace tarvo::test {

inline int32_t UzlyLine(TAbstractRepos& r, uint16_t idf, const std::vector<TDPoint>& pts, uint8_t sila = 1) {
    TElemObj el(&r, ToTypElem(2, 115));
    MakeLine(el, pts);
    el.SetTypEl(115);
    el.SetLvlEl(10);
    el.SetIdfEl(idf);
    for (int32_t i = 0; i < el.nVertex(); ++i)
        el.SetSilaCary(i, sila);
    el.ComputeLimits();
    return r.AddObj(el);
}

} // namespace tarvo::test
