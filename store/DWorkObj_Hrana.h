// The edge record that the topology builds from a line: its end points with their directions and lengths,
// its links, and the flags of its ends.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "store/FeatQyd.h"     // TFeat2w

#include <cstddef>
#include <cstdint>

namespace tarvo {

// Flags of StatH.
constexpr uint32_t hsNodeStart = 0x4000;     // the first vertex carries the node mark (node test)
constexpr uint32_t hsNodeEnd = 0x8000;       // the last vertex carries it
constexpr uint32_t hsGpStart = 0x10000;      // the first vertex is a part point of a geometric plan
constexpr uint32_t hsGpEnd = 0x20000;        // the last vertex is one
constexpr uint32_t hsClosed = 0x80000;       // more than 2 vertices, the first and the last equal
constexpr uint32_t hsCircle = 0x100000;      // with hsClosed: a single circle vertex
constexpr uint32_t hsThick = 0x200000;       // the active feature's topology mask has bit 21
constexpr uint32_t hsWide = 0x400000;        // the first vertex's weight is above 1
constexpr uint32_t hsArcEnd = 0x800000;      // an end of the edge is an arc
constexpr uint32_t hsVfkStart = 0x1000000;   // the first vertex is a part point from the exchange file
constexpr uint32_t hsVfkEnd = 0x2000000;     // the last vertex is one

#pragma pack(push, 1)

// One end of an edge: its point, the direction leaving it into the edge, the length (a radius at an arc)
// and the links of the topology.
struct THrEndP {
    TDPoint xy;
    double sme = 0;
    double del = 0;
    int32_t I = 0;
    int32_t O = 0;
};

struct THrDesc {
    uint32_t StatH = 0;
    TFeat2w MskT;
    uint16_t IDF = 0;
    uint8_t Lvl = 0;
    uint8_t nhr = 0;
    THrEndP P1;
    THrEndP P2;
};

struct THranaTop {
    int32_t IHR_ = 0; // edge id, negative for the reversed twin
    int32_t NB = 0;   // node ids
    int32_t NE = 0;
    THrDesc Dsc;
    int32_t IDO_ = 0; // element number
};

// One edge of the path stream; the record of edge id k lies at (k - 1) × 36. Neighbour ids are signed:
// positive when the neighbour leaves the node with its start, negative when it arrives with its end.
struct TCestaRec {
    int32_t id = 0;
    uint32_t StatH = 0;
    TFeat2w MskT;
    uint16_t IDF = 0;
    uint8_t Lvl = 0;
    uint8_t nhr = 0; // edge ends at the start node
    int32_t ElInd = 0;
    int32_t StartPrev = 0;
    int32_t StartNext = 0;
    int32_t EndPrev = 0;
    int32_t EndNext = 0;
};

// One edge end at a node: +k the start of edge k, -k its end.
struct TUzelHrRec {
    int32_t Uzel = 0;
    int32_t Hrana = 0;
};

#pragma pack(pop)

static_assert(sizeof(TCestaRec) == 36 && offsetof(TCestaRec, ElInd) == 16 && offsetof(TCestaRec, EndNext) == 32);
static_assert(sizeof(TUzelHrRec) == 8);

// Flags of StatH set by the graph building.
constexpr uint32_t hsTwin = 0x0001;
constexpr uint32_t hsJoined = 0x0002;
constexpr uint32_t hsTwoStart = 0x0004;
constexpr uint32_t hsTwoEnd = 0x0008;
constexpr uint32_t hsFreeStart = 0x1000;
constexpr uint32_t hsFreeEnd = 0x2000;
constexpr uint32_t hsManyStart = 0x4000;
constexpr uint32_t hsManyEnd = 0x8000;
constexpr uint32_t hsDropped = 0x40000;

static_assert(sizeof(THrEndP) == 40 && sizeof(THrDesc) == 92 && offsetof(THrDesc, P1) == 12);
static_assert(sizeof(THranaTop) == 108 && offsetof(THranaTop, Dsc) == 12 && offsetof(THranaTop, IDO_) == 104);

namespace platform {
class TStream;
}

// The path record of edge id (from 1) in a path stream; false for an id below 1 or past the stream's end.
bool ReadCesta(platform::TStream& s, int32_t id, TCestaRec& c);
void WriteCesta(platform::TStream& s, const TCestaRec& c);

} // namespace tarvo
