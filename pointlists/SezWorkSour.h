// The work-point record: one point of one element as the element store's work-point lists and their
// temporary record files keep it; the coordinate lists take a changed point from it.
#pragma once

#include "display/DGBroker_Blizke.h" // TKokExtra_KM
#include "foundation/SIGLIB.h"       // TLPoint

#include <cstddef>
#include <cstdint>

namespace tarvo {

static_assert(sizeof(TKokExtra_KM) == 15);

#pragma pack(push, 1)

struct TWorkSourRec2 {
    int32_t OID = 0; // element number
    int32_t Idv = 0; // vertex index
    int32_t Pid = 0; // point record of the coordinate list, 0 none
    TLPoint XYL;
    int32_t Z = 0;
    TKokExtra_KM exN;
    int32_t IndP = -1;
    uint32_t stat4 = 0; // low word work flags, high word the vertex's StatV
    uint16_t IDF = 0;
    int16_t TopN = 0;
    TLPoint XYpol;
    int32_t Zpol = 0;
    uint8_t eltyp = 0;
    uint8_t Zmena = 0;
    int32_t PomInd = 0;
};

#pragma pack(pop)

static_assert(sizeof(TWorkSourRec2) == 69 && offsetof(TWorkSourRec2, exN) == 24 &&
              offsetof(TWorkSourRec2, IndP) == 39 && offsetof(TWorkSourRec2, XYpol) == 51 &&
              offsetof(TWorkSourRec2, PomInd) == 65);

} // namespace tarvo
