// Records of the shape operations of the store: the vertex point table of the lines of a topology.
#pragma once

#include "foundation/DSysUtil_Types.h" // CompareType

#include <cstddef>
#include <cstdint>

namespace tarvo {

#pragma pack(push, 1)
// A distinct vertex point of the lines and the number of vertices on it; the two last bytes are the
// caller's marks.
struct TBodyLineRec {
    int32_t X = 0;
    int32_t Y = 0;
    uint16_t Count = 0;
    uint8_t Mark[2] = {};
};
#pragma pack(pop)
static_assert(sizeof(TBodyLineRec) == 12 && offsetof(TBodyLineRec, Count) == 8);

// By X, then Y.
CompareType CompBodyLine(const void* p1, const void* p2);

} // namespace tarvo
