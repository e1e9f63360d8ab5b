// The town-hall MSLINK tool's work without its window: parcel-number texts of up to four groups read
// by level and attributes, their MSLINKs built from the text alone, repetitions found and listed in
// "pok.txt", and a copy of the drawing in which every parcel text but the repetitions is linked.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo {

class TDgnObj;
class TDgnPcModel;
class TFile_Rec;

#pragma pack(push, 1)
// One parcel text, as the record file keeps it (the fields where a naturally aligned record has them).
struct TRadLinkRec1 {
    uint8_t Stat = 0;   // 1: repeats the MSLINK of an earlier record
    uint8_t ParcSk = 0; // register group 1, 2, 4 or 5
    uint8_t Fill1[2] = {};
    int32_t ParcCis = 0;
    uint16_t ParcPod = 0;
    uint8_t Fill2[6] = {};
    TDPoint ParcXY;
    int32_t ParcLink = 0;
    int32_t ElIndex = 0;
};
#pragma pack(pop)
static_assert(sizeof(TRadLinkRec1) == 40 && offsetof(TRadLinkRec1, ParcXY) == 16 &&
              offsetof(TRadLinkRec1, ParcLink) == 32 && offsetof(TRadLinkRec1, ElIndex) == 36);

// A text with its level and symbology as a parcel of the groups 1, 2, 4, 5 (tried in that order, the
// first on the text's level decides): R's group, number, sub-number and MSLINK; false for none.
bool RadniParcel(const TDgnPcModel& Groups, uint8_t Lvl, uint16_t Symb, const std::string& Text,
                 TRadLinkRec1& R);

// The run: the parcel texts collected, "pok.txt" written beside the drawing (repetitions marked "#"),
// and the drawing copied into Out with each first text of an MSLINK linked. "Interni chyba " when the
// copy disagrees with the texts collected (no output then). The texts collected.
int32_t RadniMsl(TDgnObj& Dgn, const std::string& Out, const TDgnPcModel& Groups, uint16_t DbTyp,
                 uint16_t Enum);

// The copy pass over records sorted by element index: each parcel text taken reads the next record, is
// linked when the record is no repetition, and stops the copy with "Interni chyba " when the record's
// MSLINK is not the text's.
void RadniCopyPass(TDgnObj& Dgn, const std::string& Out, const TDgnPcModel& Groups, TFile_Rec& fw,
                   uint16_t DbTyp, uint16_t Enum);

} // namespace tarvo
