// The description texts and the survey-record data of a geometric plan as its stored tables hold them
// byte for byte; the work drawing fills the area and survey fields of a new plan. Texts are ANSI.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvo {

#pragma pack(push, 1)

// A reason of change, or the plan's purpose: two lines.
struct TGpPopiskaPro {
    TShortString<31> Pro1;
    TShortString<31> Pro2;
};

struct TGpPopiska4 {
    TGpPopiskaPro pro;                   // reason of change
    std::array<TShortString<39>, 2> Zhot; // maker of the plan
    TShortString<31> cGP, okres, obec, KU, ML, Over, Potvr;
    TShortString<39> HrOzn;              // marking of boundaries
    TShortString<15> DatOver, DatPotvr, CjOver, CjPotvr;
};

struct TGpZpmzPopis {
    uint16_t VerzeZ = 0;
    uint8_t SourSystem = 0, SourSystemISKN = 0;
    int32_t CisloKU = 0;
    uint16_t ZPMZK = 0, ROK = 0;
    std::array<TShortString<39>, 3> Zprac; // who prepared the record
    TShortString<31> cGP;
    TShortString<27> Zameril;
    TShortString<15> DatMer;
    TShortString<31> Pristroj, Obec, KU;
    TShortString<79> DuvodZmeny;
    TShortString<27> Parc1;
    TShortString<47> Parc2;
    TShortString<39> HrOzn;
    TShortString<31> ML;
    TShortString<69> KatUrad, KatPrac;
    TShortString<15> DatOver, CjOver, CisloRizeni1;
    int32_t ZpmzN = 0;
    TShortString<15> CjOverReg;
    TShortString<3> CisloRizeni3;
    uint8_t JeZpresneni = 0; // a Boolean; stored files may hold any byte
    std::array<uint8_t, 23> Rezerva = {};
};

#pragma pack(pop)

static_assert(sizeof(TGpPopiskaPro) == 64);
static_assert(sizeof(TGpPopiska4) == 472 && offsetof(TGpPopiska4, cGP) == 144 &&
              offsetof(TGpPopiska4, HrOzn) == 368 && offsetof(TGpPopiska4, CjPotvr) == 456);
static_assert(sizeof(TGpZpmzPopis) == 768 && offsetof(TGpZpmzPopis, Zprac) == 12 &&
              offsetof(TGpZpmzPopis, DuvodZmeny) == 304 && offsetof(TGpZpmzPopis, KatUrad) == 532 &&
              offsetof(TGpZpmzPopis, ZpmzN) == 720 && offsetof(TGpZpmzPopis, CisloRizeni3) == 740 &&
              offsetof(TGpZpmzPopis, JeZpresneni) == 744);

} // namespace tarvo
