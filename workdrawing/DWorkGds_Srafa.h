// The slope hatch (element type 118) as strokes: the body's top edge A-B, foot line C-D, step and
// ratio of the short strokes. Drawing and snapping walk the same strokes.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <vector>

namespace tarvo {

class TElemObj;

// The 36-byte body of a hatch: its kind, the top edge pa-pb and the foot line pa1-pb1 as stored points,
// then the kind of strokes, the share of the short ones (percent) and the step (0.05 mm at the drawing
// scale).
#pragma pack(push, 1)
struct TSrafaRec {
    uint8_t typs = 0;
    TLPoint pa, pb, pa1, pb1;
    uint8_t typ = 0;
    uint8_t dil = 0;
    uint8_t mez = 0;
};
#pragma pack(pop)
static_assert(sizeof(TSrafaRec) == 36);

struct TSrafaTah {
    TDPoint A, B;
};

struct TSrafaGeo {
    TDPoint A, B, C, D;
    double Dil = 0;  // length of the short strokes as a share of the full one
    double Krok = 0; // step in metres at the drawing scale
};

// The hatch of the element's body in metres through its store's converter; false without a store or
// when the body is shorter than the record.
bool CtiSrafu(const TElemObj& el, int32_t drawScale, TSrafaGeo& h);

// The strokes from the top edge towards the foot line, the first and every second one short; none when
// the top edge is not longer than the step, or the two end strokes together are not longer than 0.2.
std::vector<TSrafaTah> SrafaTahy(const TSrafaGeo& h);

} // namespace tarvo
