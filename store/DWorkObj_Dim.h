// Dimension and indicated-measurement bodies as the records keep them, and the memory form a dimension
// is drawn, measured and hit-tested from.
#pragma once

#include "foundation/DCisBod.h"          // GseTklc, TCisloBoduK
#include "foundation/DLibType_Records.h" // TGdsTxParam
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/SIGLIB.h"           // TLPoint, TDPoint, TWRect

#include <cstddef>
#include <cstdint>

namespace tarvo {

#pragma pack(push, 1)

// Prefix and suffix of the lettered value: up to two single-byte characters, none when the first is 0.
struct TDimZn {
    char Pre[2] = {};
    char Pri[2] = {};
};

// The 64 bytes at the start of a dimension body; sizes in units of 0.02 (1/50 mm at map scale).
struct TDimElemHdr {
    uint16_t kflag = 0;
    uint8_t ktyp = 0; // 1 chain of distances, 2 stationing, 10 and 11 drawn dimensions; 255 for no dimension
    uint8_t fnt = 0;
    uint16_t Hmul = 0; // text height × 50
    uint16_t Wmul = 0; // text width × 50
    uint16_t TxSymb = 0; // high byte: the text colour
    uint16_t VcSymb = 0;
    uint16_t KcSymb = 0;
    uint16_t TeSymb = 0;
    TDimZn Zn;
    uint16_t VcOdsaz = 0;
    uint16_t VcPresah = 0;
    uint16_t TxOdsVc = 0;
    uint16_t TxOdsKc = 0;
    uint16_t TePr = 0;
    uint16_t TeLe = 0;
    uint16_t TeOkraj = 0;
    uint16_t TeDel = 0;
    uint16_t TeVys = 0;
    uint16_t KcOdstup = 0;
    uint8_t nDimV = 0;
    uint8_t kflagEx = 0; // 0x01 short protocol line, 0x20 default text offset on the other side, 0x40 value on the line
    uint16_t OdchTyp = 0; // mod 10000: the quality code of the limit deviation
    double SmVc = 0;      // direction of the extension lines, radians
    double SmKc = 0;      // direction of the dimension line, radians
    int32_t Lxx = 0;
};

// A vertex of type 33.
struct TDimVert {
    int32_t Pid = 0;
    TLPoint XYL;
    GseTklc cb;
    uint16_t Flag = 0;
    int16_t ox = 0;
    int16_t oy = 0;
    int32_t d_L = 0;  // also Kolm
    int32_t Stan = 0; // measured value
};

// A vertex of type 112.
struct TDimVertN {
    int32_t Pid = 0;
    TLPoint XYL;
    TLPoint XYLpol; // undefined: both coordinates -2147483647
    TCisloBoduK cbN;
    TKK2Rec KK;
    uint16_t Flag = 0;
    int16_t ox = 0;
    int16_t oy = 0;
    int32_t d_L = 0;
    int32_t Stan = 0;
};

// The points of indicated measurements: the 24-byte form outside, the 30-byte one inside 15-digit stores.
struct TNaznacMerVert {
    uint16_t Flag = 0;
    GseTklc Cb;
    TLPoint PL;
    TWRect Atr; // units of 0.05
};

struct TNaznacMerVertN {
    uint16_t Flag = 0;
    TCisloBoduK Cb;
    TLPoint PL;
    TWRect Atr;
};

#pragma pack(pop)

static_assert(sizeof(TDimElemHdr) == 64 && offsetof(TDimElemHdr, Zn) == 16 && offsetof(TDimElemHdr, VcOdsaz) == 20 &&
              offsetof(TDimElemHdr, KcOdstup) == 38 && offsetof(TDimElemHdr, nDimV) == 40 &&
              offsetof(TDimElemHdr, OdchTyp) == 42 && offsetof(TDimElemHdr, SmVc) == 44 &&
              offsetof(TDimElemHdr, SmKc) == 52 && offsetof(TDimElemHdr, Lxx) == 60);
static_assert(sizeof(TDimVert) == 32 && offsetof(TDimVert, cb) == 12 && offsetof(TDimVert, Flag) == 18 &&
              offsetof(TDimVert, d_L) == 24 && offsetof(TDimVert, Stan) == 28);
static_assert(sizeof(TDimVertN) == 48 && offsetof(TDimVertN, XYLpol) == 12 && offsetof(TDimVertN, cbN) == 20 &&
              offsetof(TDimVertN, KK) == 32 && offsetof(TDimVertN, Flag) == 34 && offsetof(TDimVertN, ox) == 36 &&
              offsetof(TDimVertN, oy) == 38 && offsetof(TDimVertN, d_L) == 40 && offsetof(TDimVertN, Stan) == 44);
static_assert(sizeof(TNaznacMerVert) == 24 && offsetof(TNaznacMerVert, PL) == 8 && offsetof(TNaznacMerVert, Atr) == 16);
static_assert(sizeof(TNaznacMerVertN) == 30 && offsetof(TNaznacMerVertN, PL) == 14 &&
              offsetof(TNaznacMerVertN, Atr) == 22);

constexpr size_t DimHdrLen = sizeof(TDimElemHdr);
constexpr size_t NaznacHdrLen = 4;

// Justification codes of a dimension's lettering.
constexpr uint16_t DimFcCentre = 80;
constexpr uint16_t DimFcBelow = 16;
constexpr uint16_t DimFcAbove = 144;

// A dimension in metres, as it is drawn (filled by TElemObj::DimToMem).
struct TDimElemHdrM {
    TDPoint p0;        // point of vertex 0
    TDPoint p1;        // start of the dimension line: p0 + Vc0 × KxyVc
    TDPoint p2;        // a far point on the dimension line
    double Vc0 = 0;    // length of the first extension line
    double Rotace = 0; // text rotation: 3π/2 - SmKc
    int32_t UzTxt = 0; // body offset of the vertices' user texts
    TGdsTxParam txx;   // lettering
    double VcOdsaz = 0, VcPresah = 0, TxOdsVc = 0, TxOdsKc = 0, TeOkraj = 0, TeDel = 0, TeVys = 0;
    double KcOdstup = 0;
    TDPoint KxyVc; // unit directions of the extension and the dimension line
    TDPoint KxyKc;
    double u = 0; // metres of one stored 0.02 unit at the text factor
};

// Where the lettered value of a vertex stands.
struct TDimTextPos {
    TDPoint P;
    double Rot = 0;
    uint16_t fc = 0; // justification code
};

} // namespace tarvo
