// Line data prepared for comparisons and exports done elsewhere: the polylines of a drawing as segment
// records, and the elements taken from the cadastral exchange file with their identity there.
#pragma once

#include "foundation/SIGLIB.h" // TLPoint

#include <cstddef>
#include <cstdint>

namespace tarvo {

// The geometry kinds of a line's vertices that the segments tell apart.
constexpr uint8_t GeoArc = 2;          // a three-point arc through this vertex and the next
constexpr uint8_t GeoCircle3 = 3;      // a circle through the previous vertex, this one and the next
constexpr uint8_t GeoCircleCentre = 4; // vertex 0 of a circle: its centre

#pragma pack(push, 1)

// One segment of a polyline in stored units: a straight segment (2 points, A and B), a three-point arc
// or circle (3 points, B the middle one) or a circle by its centre (1 point: A the centre, B the first
// vertex's height in X). Ends are ordered by X, then Y; Vymena is 1 when A and the last point were
// exchanged for it. Points a kind does not use carry no meaning.
struct TRozlozRec {
    int32_t ElInd = 0;
    int32_t iVert = 0; // the vertex the segment starts at (0 for a circle)
    uint8_t VykN = 0;  // the drawing number the caller gave
    uint8_t nBod = 0;
    uint8_t Geo = 0; // 4 a circle by centre, else the geometry kind of the vertex in B
    uint8_t Vymena = 0;
    uint16_t IDF = 0;
    uint16_t TopN = 0;
    uint32_t MskT = 0;
    TLPoint A, B, C;
    TLPoint Apol, Bpol, Cpol;
};

#pragma pack(pop)

static_assert(sizeof(TRozlozRec) == 68 && offsetof(TRozlozRec, IDF) == 12 && offsetof(TRozlozRec, A) == 20 &&
              offsetof(TRozlozRec, Apol) == 44 && offsetof(TRozlozRec, Cpol) == 60);

} // namespace tarvo
