// The parcel, part, soil-quality and header records of a geometric plan. The plan's tables stored beside the
// drawing hold them byte for byte, so their layouts are binding.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TNParCisRec, TCentrIndex2
#include "foundation/DSysUtil_Types.h"   // TShortString
#include "foundation/SIGLIB.h"           // TLPoint

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvo {

// A parcel number drawn in a circle: the numbering's "+" mark.
constexpr int32_t cfKolo = cf_Plus;

#pragma pack(push, 1)

// One parcel of a parcel table.
struct TGpPloMemRecN {
    int32_t ind_ = 0;      // the parcel's area in its areal list (in the special kind: its centroid entry)
    int32_t LvN = 0;       // title deed
    uint8_t kval = 0;      // how the area was determined (ZPURVY_KOD); 2 for a new parcel without a record
    uint8_t NeIdent = 0;   // parcel flag of new parcels (a Boolean; stored files may hold any byte)
    uint16_t Stat_PlN = 0; // 0x1 assigned to a part row, 0x2 marked with 0x80, 0x4 continues as a new parcel
    TCentrIndex2 ci2;      // identification
    double area = 0;       // computed from the drawing, m²
    double areaGP = 0;     // kept for the plan
    TShortString<29> kult; // land-use abbreviation
    TShortString<29> budo; // building-use abbreviation
    TLPoint DefB;          // definition point, drawing units
    int32_t PloUz = 0;     // area used in the plan, whole m²
    uint8_t DruhBud = 0;   // building type
    uint8_t ZpVyBud = 0;   // building use
    uint8_t GpSpecial = 0; // 1: made for the special kind without areas
};

// One part: the portion of an old parcel that goes into one new parcel. The old and new parcel records
// are linked only in memory, by the object that holds the parts; their two slots are stored as zeros.
struct TDilPlochGPN {
    int32_t IndKn = -1;  // old KN parcel in GplKn, -1 none
    int32_t IndKnN = -1; // new KN parcel in GplKnN, -1 none, -2 not applicable
    int32_t IndPk = -1;  // PK parcel, -1 none
    int32_t DstatX = 0;  // 0x8 old KN parcel without title deed, 0x10 carries its row, 0x20 the new one's
    TCentrIndex2 ciKnN;  // new KN parcel
    TCentrIndex2 ciPkN;  // new PK parcel
    TCentrIndex2 ciKn;   // old KN parcel
    TCentrIndex2 ciPk;   // old PK parcel
    TCentrIndex2 ciDil;  // the part itself
    double pKnN = 0;
    double pPkN = 0;
    double pKn = 0;
    double pPk = 0;
    double pDil = 0;    // rounded to 0.01 m²
    int32_t pDilUz = 0; // used in the plan, whole m²
    int32_t MyInd = 0;  // own index after sorting
    int32_t LVCis = 0;  // title deed of the old parcel
    int32_t WGrp = 0;   // balancing group
    uint32_t pOld = 0;  // in-memory links: stored as 0
    uint32_t pNew = 0;
};

// The header of the plan's tables file.
struct TGplanHdr {
    int32_t mag0 = 0;
    uint16_t Verze = 0;
    uint8_t TypGP = 0;
    uint8_t TestMDB = 0; // a Boolean; stored files may hold any byte
    int32_t PodCount = 0, NadCount = 0, NabCount = 0;
    int32_t PopisAdr = 0, PopisLen = 0;
    int32_t KnCount = 0, PkCount = 0, KnNCount = 0;
    int32_t ZPMZAdr = 0, ZPMZLen = 0, ObsahZpmzAdr = 0, ObsahZpmzLen = 0, BonityAdr = 0;
    int32_t PkNCount = 0;
};

// One parcel of a soil-quality table.
struct TGpBParRecN {
    int32_t IdBon = 0;
    uint16_t Stat = 0, BdpCount = 0;
    TCentrIndex2 ci2;
    int32_t ElInd_cc = 0, ElInd_zn = 0; // drawing elements
    int32_t VYMERA = 0;                 // m²
    uint8_t ZPURVY_KOD = 0, ZPOCHN_KOD = 0;
};

// One parcel × soil-quality code.
struct TGpBdpMemRecN {
    int32_t IdBon = 0;
    int32_t Kod = 0; // five digits
    int32_t Plo = 0; // m²
    TNParCisRec ccN;
};

struct TGpBonityHdr {
    uint16_t verze = 0;
    uint8_t bbb1 = 0;
    uint8_t GpSpecial = 0;
    int32_t BKnCount = 0, BPkCount = 0, BKnNCount = 0, BPkNCount = 0, BKnNDCount = 0, BPkNDCount = 0;
    int32_t DilPlochCount = 0, DilPlochAdr = 0, BodyResCount = 0, BodyResAdr = 0, TxtVyhlaskyA = 0;
    std::array<uint8_t, 16> Rezerva = {};
};

// A parcel of the header data's parcel tables, as the plan's tables hand it over.
struct TGpParcDataRec {
    TCentrIndex2 ci2;
    double area = 0;
    int32_t PloUz = 0;
    uint16_t Rez1 = 0;
    uint8_t ZPURVY_KOD = 0;
    uint8_t Rez2 = 0;
    int64_t TEL_ID = 0;
    int64_t Rez3 = 0;
    int64_t BUD_ID = 0;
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

static_assert(sizeof(TGplanHdr) == 64 && offsetof(TGplanHdr, PodCount) == 8 &&
              offsetof(TGplanHdr, ZPMZAdr) == 40 && offsetof(TGplanHdr, PkNCount) == 60);
static_assert(sizeof(TGpBParRecN) == 58 && offsetof(TGpBParRecN, ElInd_cc) == 44 &&
              offsetof(TGpBParRecN, VYMERA) == 52 && offsetof(TGpBParRecN, ZPOCHN_KOD) == 57);
static_assert(sizeof(TGpParcDataRec) == 76 && offsetof(TGpParcDataRec, area) == 36 &&
              offsetof(TGpParcDataRec, ZPURVY_KOD) == 50 && offsetof(TGpParcDataRec, TEL_ID) == 52 &&
              offsetof(TGpParcDataRec, BUD_ID) == 68);
static_assert(sizeof(TGpBdpMemRecN) == 28 && offsetof(TGpBdpMemRecN, ccN) == 12);
static_assert(sizeof(TGpBonityHdr) == 64 && offsetof(TGpBonityHdr, DilPlochAdr) == 32 &&
              offsetof(TGpBonityHdr, TxtVyhlaskyA) == 44);

} // namespace tarvo
