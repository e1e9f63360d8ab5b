// The DGN choice for every appearance of a graphic-notes drawing: one row per appearance, kept in
// appearance order, saved to and applied from a ".pof" text file.
#pragma once

#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Types.h" // TString6, CompareType
#include "store/DWorkObj_Records.h"    // TLyxFeatId

#include <cstdint>
#include <string>

namespace tarvo {

#pragma pack(push, 1)
struct TPogToDgnRec {
    uint16_t Index = 0; // given when the row was added
    TLyxFeatId Fea;
    uint8_t Rezerva[20] = {};
    uint8_t Zapnuto = 0;
    // The DGN part, bytes 37..49.
    uint8_t LvlDgn = 0;
    uint8_t ColDgn = 0;
    uint8_t TlDgn = 0;
    int16_t StylDgn = 0;
    uint8_t FntDgn = 0;
    TString6 Bunka;
};
#pragma pack(pop)
static_assert(sizeof(TLyxFeatId) == 14 && sizeof(TPogToDgnRec) == 50);

class TPogToDgn {
public:
    TPogToDgn();

    // What a design file takes of the DGN part: levels, colours, line styles, weights and fonts.
    static constexpr int32_t LvlMin = 1, LvlMax = 63, ColMax = 254, StylMax = 7, TlMax = 31, FntMax = 255;

    // The DGN part held to what a design file takes (a level 0 is 1), as it is written.
    static void VMezich(TPogToDgnRec& r);
    // By Typ, Lvl, fn, Znb, PenC, PenS, PenW, each unsigned.
    static CompareType CompFeatID(const void* p1, const void* p2);

    // One line per row, in table order; raises the writer's error.
    void SaveToTxt(const std::string& jm);
    // Gives the rows of the appearances a file switches on the file's DGN part, held to what a design file
    // takes; rows are neither added nor numbered or switched. Raises the reader's error; malformed lines,
    // and lines with a number its field cannot hold, are skipped.
    void LoadFromTxt(const std::string& jm);

    // The rows; the export window appends rows and edits their DGN part here.
    TMemRec DFM;
};

} // namespace tarvo
