// Body layouts of texts, symbols and centroids as the records keep them, and the memory form of a
// symbol.
#pragma once

#include "foundation/DCisBod.h"          // TCisloBoduK, TCisloBoduKM, GseTklc
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec, TCentrCisloX, TNParCisRec
#include "foundation/DSysUtil_Types.h"   // TSezTyp
#include "foundation/SIGLIB.h"           // TLPoint, TDPoint

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace tarvo {

#pragma pack(push, 1)

// The first 16 bytes of texts, symbols, labels and centroids.
struct TAbstPosRec {
    TLPoint XYL;
    uint16_t Hmul = 0; // height × 50
    uint16_t Wmul = 0; // width × 50
    int32_t rot = 0;   // 1e-8 rad
};

// Type 17: then len bytes of ANSI text, padded to a multiple of 4.
struct TAbstTextRec {
    TAbstPosRec p;
    uint8_t fnt = 0;
    uint8_t cen = 0;
    uint8_t ram = 0;
    int8_t extx = 0;
    uint16_t len = 0;
};

struct TAbstSymbRec0 {
    TAbstPosRec p;
    uint16_t fn = 0;
    uint16_t Znb = 0;
    uint16_t Ats_ = 0;
    int32_t Pid = 0;
    int32_t Z = 0;
};

// Type 120.
struct TAbstSymbRec {
    TAbstSymbRec0 s;
    GseTklc cb;
};

// Type 113.
struct TAbstSymbRec_N {
    TAbstSymbRec0 s;
    TCisloBoduK cbN;
    TKK2Rec KK;
    uint8_t batr = 0;
    TLPoint XYLpol;
    int32_t Zpol = 0;
    uint16_t StatV = 0; // bit 15: XYLpol defined
    uint8_t spare = 0;
};

// Either symbol body; a type-120 body is followed by zeros.
struct TAbstSymbRecX {
    uint8_t Raw[60] = {};
};

// Types 116 and 122 share the first 32 bytes.
struct TAbstCentrRec_0 {
    TAbstPosRec p;
    uint8_t fnt = 0;
    uint8_t cen = 0;
    uint16_t TxOds = 0;
    uint16_t KSipDel = 0;
    uint8_t DRUPOZ = 0;
    uint8_t ZPVYPA = 0;
    TLPoint XYTL;
};

// Type 122.
struct TAbstCentrRec {
    TAbstCentrRec_0 c;
    TCentrCisloX cc;
    int32_t KU_Kod = 0;
};

// Type 116.
struct TAbstCentrRec_N {
    TAbstCentrRec_0 c;
    TNParCisRec P_C;
    int32_t xx = 0;
};

// The lettering of a centroid: height and width × 50, rotation in 1e-8 rad, font and justification.
struct TCentrParamRec {
    uint16_t Hmul = 85;
    uint16_t Wmul = 75;
    int32_t rot = 0;
    uint8_t fnt = 23;
    uint8_t cen = 9;
};

#pragma pack(pop)

static_assert(sizeof(TCentrParamRec) == 10);
static_assert(sizeof(TAbstPosRec) == 16 && sizeof(TAbstTextRec) == 22 && offsetof(TAbstTextRec, len) == 20);
static_assert(sizeof(TAbstSymbRec0) == 30 && offsetof(TAbstSymbRec0, Pid) == 22);
static_assert(sizeof(TAbstSymbRec) == 36 && sizeof(TAbstSymbRec_N) == 60);
static_assert(offsetof(TAbstSymbRec_N, KK) == 42 && offsetof(TAbstSymbRec_N, XYLpol) == 45 &&
              offsetof(TAbstSymbRec_N, Zpol) == 53 && offsetof(TAbstSymbRec_N, StatV) == 57);
static_assert(sizeof(TAbstCentrRec_0) == 32 && offsetof(TAbstCentrRec_0, XYTL) == 24);
static_assert(sizeof(TAbstCentrRec) == 44 && sizeof(TAbstCentrRec_N) == 52);

// Text, label and symbol sizes: × 50 with halves to even; outside the word's range 65535.
inline uint16_t SizeToMul(double v) {
    const double r = std::nearbyint(v * 50);
    return r >= 0 && r <= 65535 ? uint16_t(r) : uint16_t(65535);
}

// A symbol in metres and radians.
struct TAbstSymbRecM {
    TDPoint XYD;
    double H = 0, W = 0, rotace = 0;
    uint16_t fn = 0, Znb = 0, Ats_ = 0;
    int32_t Pid = 0;
    double Z = 0;
    TCisloBoduKM cbN;
    TKK2Rec KK;
    uint8_t batr = 0;
    TDPoint XYDpol;
    double Zpol = 0;
    uint16_t StatV = 0;
    TSezTyp typv = ss_xxx;
    uint16_t fIDF = 0;
};

} // namespace tarvo
