// A hatched area shaped as a comb: every hatch line across its teeth crosses the outline many times.
#pragma once

#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/tests/QydBuilder.h" // Line115
#include "store/tests/TestRepos.h"  // Full

#include <memory>
#include <vector>

namespace tarvo::test {

// The area of feature idf in the store: teeth 1 m wide and 10 m long, 1 m apart, on a back 2 m deep,
// from the corner at, hatched with pattern 3 in colour 4.
inline std::unique_ptr<TElemObj> HatchedComb(TAbstractRepos* repos, const TDPoint& at, int32_t teeth,
                                             uint16_t idf) {
    std::vector<TDPoint> pts{at, {at.X + 2.0 * teeth - 1, at.Y}};
    for (int32_t t = teeth; t-- > 0;) {
        const double x = at.X + 2.0 * t; // the tooth's left side
        pts.insert(pts.end(), {{x + 1, at.Y + 12}, {x, at.Y + 12}});
        if (t > 0)
            pts.insert(pts.end(), {{x, at.Y + 2}, {x - 1, at.Y + 2}});
    }
    pts.push_back(at);
    TElemObj ring(repos, Full(115));
    ring.LoadFromPel(Line115({{0, 0, 0, 0}}));
    ring.SetnVertex(0);
    for (const TDPoint& p : pts)
        ring.AddDPoint(p, 1);
    ring.ComputeLimits();
    auto el = std::make_unique<TElemObj>(repos, ToTypElem(2, 114));
    el->AreaAddPl(ring);
    el->SetIdfEl(idf);
    el->SetLvlEl(10);
    TDispHdr h = el->DHdr();
    h.PenC = 4;
    h.BruC = 4;
    h.BruS = 0x8000 | 2; // pattern 3
    el->SetDHdr(h);
    el->ComputeLimits();
    return el;
}

} // namespace tarvo::test
