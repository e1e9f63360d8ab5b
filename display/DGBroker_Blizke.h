// Nearby-object finder: the candidates of one search for the object nearest to the pointer, and the
// description of a chosen point that the tools receive.
#pragma once

#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Select.h"  // TObjSelect
#include "foundation/DSysUtil_Types.h"   // TSezTyp
#include "foundation/SIGLIB.h"

#include <cstdint>

namespace tarvo {

// A candidate: the object and its distances from the pointer and from the point.
struct TBlizObj {
    TObjSelect o;
    float d_o = 0;
    float d_p = 0;
};

// Point number, quality code and attribute byte of a described point.
struct TKokExtra_KM {
    TCisloBoduKM cbN;
    TKK2Rec KK;
    uint8_t batr = 0;
};

// A point as the tools receive it: how it was snapped, its number, position and height, and the
// position point of its coordinate list.
struct TSelObjVert_2 {
    uint16_t StatQ = 0;
    uint16_t aHledPar = 0; // snap kind
    int32_t PID = 0;
    TKokExtra_KM exN;
    TDPoint XY;
    double Z = 0;
    uint8_t ElTyp = 0;
    TSezTyp xxxxx = ss_xxx;
    TDPoint XYpol;
    double Zpol = 0;
    uint16_t StatV = 0;
};

// The candidate records and their ranking join this class with snapping; the broker and the unit
// start-up only create finders.
class TBlizkeGds {
public:
    int32_t nBlizObj = 0;  // number of candidates, 0..16
    int32_t nBlizDupl = 0; // leading candidates at one position

    void Clear() {
        nBlizObj = 0;
        nBlizDupl = 0;
    }
};

} // namespace tarvo
