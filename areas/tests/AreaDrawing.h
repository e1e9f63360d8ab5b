// Drawings for the area tests: lines of one boundary feature in centimetres, parcel numbers.
#pragma once

#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h" // Full

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarvo::test {

// A line of the feature (1: "Hranice") of the vertices (centimetres), with its limits.
inline TBuf BoundaryLineOf(const std::vector<TV>& vs, uint16_t feature = 1) {
    int32_t lim[4] = {vs[0].x, vs[0].y, vs[0].x, vs[0].y};
    for (const TV& v : vs) {
        lim[0] = std::min(lim[0], v.x), lim[1] = std::min(lim[1], v.y);
        lim[2] = std::max(lim[2], v.x), lim[3] = std::max(lim[3], v.y);
    }
    TBuf rec = Line115(vs, 0);
    PutU16(rec, 2, feature);
    PutU16(rec, 28, 0x0002);
    for (int k = 0; k < 4; ++k)
        PutI32(rec, size_t(8 + 4 * k), lim[k]);
    return rec;
}

// A line of the feature through the points; the vertices of partPoints are part points of a geometric
// plan, those of arcPoints the middles and ends of arcs.
inline TBuf BoundaryLine(const std::vector<std::pair<int32_t, int32_t>>& pts,
                         const std::vector<size_t>& partPoints = {}, uint16_t feature = 1,
                         const std::vector<size_t>& arcPoints = {}) {
    std::vector<TV> vs;
    for (const auto& [x, y] : pts) {
        const bool part = std::find(partPoints.begin(), partPoints.end(), vs.size()) != partPoints.end();
        const bool arc = std::find(arcPoints.begin(), arcPoints.end(), vs.size()) != arcPoints.end();
        vs.push_back({x, y, 0, uint8_t((vs.empty() ? 0 : arc ? 2 : 1) | (part ? 0x40 : 0))});
    }
    return BoundaryLineOf(vs, feature);
}

// Two squares of 1 m² sharing a side, of feature 1 of the catalogue: the outer line of the left one, of the
// right one, and the side.
inline TBuf TwoSquaresDrawingOf(const std::vector<TFeatureRec>& feats) {
    return DrawingOf({CatalogueRecordOf(feats), BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
                      BoundaryLine({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
                      BoundaryLine({{100, 0}, {100, 100}})});
}

// Two squares of 1 m² sharing a side, of the KN boundary feature "Hranice".
inline TBuf TwoSquaresDrawing() {
    return TwoSquaresDrawingOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
}

// A parcel-number centroid (116, or 122) of the number at the point (metres) with its text point there, its
// lettering turned by rot, finished by finish before it is added; its element number.
inline int32_t NumberAt(TAbstractRepos& r, const TNParCisRec& number, const TDPoint& at, double rot = 0,
                        uint8_t code = 116, void (*finish)(TElemObj&) = nullptr) {
    const int32_t len = code == 116 ? 52 : 44;
    TBuf rec = Head(code, 40, 0, 0, PointLim, len, 0, 0);
    rec.resize(40 + size_t(len));
    TElemObj el(&r, Full(code));
    el.LoadFromPel(rec);
    el.SetNParCis(number);
    el.SetXYD(at);
    el.SetXYCTxD(at);
    el.SetRotat(rot);
    if (finish)
        finish(el);
    return r.AddObj(el);
}

} // namespace tarvo::test
