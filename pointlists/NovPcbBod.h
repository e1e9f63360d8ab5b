// A labelled point as the listing of the point-number labels collects it for the lists for print: one
// record of the listing's temporary record file, sorted by point number.
#pragma once

#include "foundation/DCisBod.h"          // TCisloBoduKM
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Types.h"   // TString15
#include "foundation/SIGLIB.h"           // TDPoint, UndefDPoint
#include "foundation/SIGLIB_CodePage.h"  // AnsiToUtf8

#include <cstddef>
#include <string>

namespace tarvo {

// Bit 5 of a label's flag word: listings give only the position coordinates.
inline constexpr uint16_t PcbJenPoloha = 0x20;

#pragma pack(push, 1)

struct TNovPcbBodA_2 {
    TCisloBoduKM CbN;
    TKK2Rec KK;
    uint16_t flg = 0; // the label's flag word
    TDPoint P;        // the image
    double Z = 0;
    int32_t RefPoz = -1; // the note's address in the list's note file, -1 for none
    TString15 cbTisk;    // the printed number, in the program's code page
    uint8_t filler[4] = {};
    TDPoint Ppol = UndefDPoint; // the position
    double Zpol = 0;

    std::string Cislo() const { return AnsiToUtf8(cbTisk.Str()); }
    void SetCislo(const std::string& Text) { cbTisk.Assign(Utf8ToAnsi(Text)); }
};

#pragma pack(pop)

static_assert(sizeof(TNovPcbBodA_2) == 88);
static_assert(offsetof(TNovPcbBodA_2, flg) == 14 && offsetof(TNovPcbBodA_2, RefPoz) == 40);
static_assert(offsetof(TNovPcbBodA_2, cbTisk) == 44 && offsetof(TNovPcbBodA_2, Ppol) == 64);

} // namespace tarvo
