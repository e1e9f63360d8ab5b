// Point-number and point-height label bodies as the records keep them: the short forms of 12-digit
// stores, the long ones of 15-digit stores.
#pragma once

#include "foundation/DCisBod.h" // GseTklc, TCisloBoduK
#include "foundation/SIGLIB.h"  // TLPoint

#include <cstddef>
#include <cstdint>

namespace tarvo {

#pragma pack(push, 1)

// Position, size, rotation, font, justification and flags: the first 20 bytes of every label.
struct TAbstLabelHdr {
    TLPoint XYL;
    uint16_t Hmul = 0; // height × 50
    uint16_t Wmul = 0; // width × 50
    int32_t rot = 0;   // 1e-8 rad
    uint8_t fnt = 0;
    uint8_t cen = 0;
    uint16_t flag = 0; // flagp or flagv
};

// Type 125.
struct TAbstPcbRec {
    TAbstLabelHdr h; // flagp bits 0-1: 1 sketch and point, 2 territory, sketch and point, else the point
    GseTklc cb;
    char pre[2] = {};
};

// Type 108.
struct TAbstPcbRecN {
    TAbstLabelHdr h;
    TCisloBoduK cb;
    char pre[2] = {};
};

// Type 119.
struct TAbstPvbRec {
    TAbstLabelHdr h; // flagv bits 0-3 decimals, 4-7 whole digits shown (0 all), 0x100 decimal comma
    GseTklc cb;
    int32_t z = 0; // height in local units
};

// Type 109.
struct TAbstPvbRecN {
    TAbstLabelHdr h;
    TCisloBoduK cb;
    int32_t z = 0;
};

#pragma pack(pop)

static_assert(sizeof(TAbstLabelHdr) == 20 && offsetof(TAbstLabelHdr, fnt) == 16 && offsetof(TAbstLabelHdr, flag) == 18);
static_assert(sizeof(TAbstPcbRec) == 28 && offsetof(TAbstPcbRec, pre) == 26);
static_assert(sizeof(TAbstPcbRecN) == 34 && offsetof(TAbstPcbRecN, pre) == 32);
static_assert(sizeof(TAbstPvbRec) == 30 && offsetof(TAbstPvbRec, z) == 26);
static_assert(sizeof(TAbstPvbRecN) == 36 && offsetof(TAbstPvbRecN, z) == 32);

constexpr size_t LabelCbOfs = 20;

// Point-number labels (108, 125) and point-height labels (109, 119).
inline bool IsLabelType(uint8_t code) {
    return code == 108 || code == 109 || code == 119 || code == 125;
}

} // namespace tarvo
