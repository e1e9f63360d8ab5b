// The parcel and part records of a geometric plan. The plan's tables stored beside the drawing hold them
// byte for byte, so their layouts are binding.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TNParCisRec, TCentrIndex2
#include "foundation/DSysUtil_Types.h"   // TShortString
#include "foundation/SIGLIB.h"           // TLPoint

#include <cstddef>
#include <cstdint>

namespace tarvo {

#pragma pack(push, 1)

// One parcel of a parcel table.
struct TGpPloMemRecN {
    int32_t ind_ = 0;        // the parcel's area in its areal list (in the special kind: its centroid entry)
    int32_t LvN = 0;         // title deed
    uint8_t kval = 0;        // how the area was determined (ZPURVY_KOD); 2 for a new parcel without a record
    bool NeIdent = false;    // parcel flag of new parcels
    uint16_t Stat_PlN = 0;   // 0x1 assigned to a part row, 0x2 marked with 0x80, 0x4 continues as a new parcel
    TCentrIndex2 ci2;        // identification
    double area = 0;         // computed from the drawing, m²
    double areaGP = 0;       // kept for the plan
    TShortString<29> kult;   // land-use abbreviation
    TShortString<29> budo;   // building-use abbreviation
    TLPoint DefB;            // definition point, drawing units
    int32_t PloUz = 0;       // area used in the plan, whole m²
    uint8_t DruhBud = 0;     // building type
    uint8_t ZpVyBud = 0;     // building use
    uint8_t GpSpecial = 0;   // 1: made for the special kind without areas
};

// One part: the portion of an old parcel that goes into one new parcel. The old and new parcel records
// are linked only in memory, by the object that holds the parts; their two slots are stored as zeros.
struct TDilPlochGPN {
    int32_t IndKn = -1;   // old KN parcel in GplKn, -1 none
    int32_t IndKnN = -1;  // new KN parcel in GplKnN, -1 none, -2 not applicable
    int32_t IndPk = -1;   // PK parcel, -1 none
    int32_t DstatX = 0;   // 0x8 old KN parcel without title deed, 0x10 carries its row, 0x20 the new one's
    TCentrIndex2 ciKnN;   // new KN parcel
    TCentrIndex2 ciPkN;   // new PK parcel
    TCentrIndex2 ciKn;    // old KN parcel
    TCentrIndex2 ciPk;    // old PK parcel
    TCentrIndex2 ciDil;   // the part itself
    double pKnN = 0;
    double pPkN = 0;
    double pKn = 0;
    double pPk = 0;
    double pDil = 0;      // rounded to 0.01 m²
    int32_t pDilUz = 0;   // used in the plan, whole m²
    int32_t MyInd = 0;    // own index after sorting
    int32_t LVCis = 0;    // title deed of the old parcel
    int32_t WGrp = 0;     // balancing group
    uint32_t pOld = 0;    // in-memory links: stored as 0
    uint32_t pNew = 0;
};

#pragma pack(pop)

static_assert(sizeof(TGpPloMemRecN) == 139);
static_assert(offsetof(TGpPloMemRecN, LvN) == 4 && offsetof(TGpPloMemRecN, kval) == 8 &&
              offsetof(TGpPloMemRecN, NeIdent) == 9 && offsetof(TGpPloMemRecN, Stat_PlN) == 10 &&
              offsetof(TGpPloMemRecN, ci2) == 12 && offsetof(TGpPloMemRecN, area) == 48 &&
              offsetof(TGpPloMemRecN, areaGP) == 56 && offsetof(TGpPloMemRecN, kult) == 64 &&
              offsetof(TGpPloMemRecN, budo) == 94 && offsetof(TGpPloMemRecN, DefB) == 124 &&
              offsetof(TGpPloMemRecN, PloUz) == 132 && offsetof(TGpPloMemRecN, DruhBud) == 136 &&
              offsetof(TGpPloMemRecN, ZpVyBud) == 137 && offsetof(TGpPloMemRecN, GpSpecial) == 138);
static_assert(sizeof(TDilPlochGPN) == 260);
static_assert(offsetof(TDilPlochGPN, IndKnN) == 4 && offsetof(TDilPlochGPN, IndPk) == 8 &&
              offsetof(TDilPlochGPN, DstatX) == 12 && offsetof(TDilPlochGPN, ciKnN) == 16 &&
              offsetof(TDilPlochGPN, ciPkN) == 52 && offsetof(TDilPlochGPN, ciKn) == 88 &&
              offsetof(TDilPlochGPN, ciPk) == 124 && offsetof(TDilPlochGPN, ciDil) == 160 &&
              offsetof(TDilPlochGPN, pKnN) == 196 && offsetof(TDilPlochGPN, pPkN) == 204 &&
              offsetof(TDilPlochGPN, pKn) == 212 && offsetof(TDilPlochGPN, pPk) == 220 &&
              offsetof(TDilPlochGPN, pDil) == 228 && offsetof(TDilPlochGPN, pDilUz) == 236 &&
              offsetof(TDilPlochGPN, MyInd) == 240 && offsetof(TDilPlochGPN, LVCis) == 244 &&
              offsetof(TDilPlochGPN, WGrp) == 248 && offsetof(TDilPlochGPN, pOld) == 252 &&
              offsetof(TDilPlochGPN, pNew) == 256);

} // namespace tarvo
