// Feature catalogue records and their stored form: the 136-byte feature record, the 40-byte line
// symbol record and the 52-byte catalogue header, followed by two zlib streams (line symbols, then
// features). The stored form is the body of a drawing's catalogue data record and of "LyxFeat.bin".
#pragma once

#include "foundation/DLibType_Records.h" // TDispHdr
#include "foundation/DSysUtil_Types.h"   // TShortString

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tarvo {

enum TFeaTyp : uint8_t {
    Fea_None,
    Fea_Point,
    Fea_Line,
    Fea_Area,
    Fea_Centr,
    Fea_Text,
    Fea_Dim,
    Fea_Pcb,
    Fea_Fill,
    Fea_Plot,
    Fea_Pvb,
    Fea_Sraf,
    Fea_NaznacMer
};

#pragma pack(push, 1)

// One 32-bit value, also read as its low (w1) and high (w2) halves.
struct TFeat2w {
    uint32_t M = 0;
    uint16_t w1() const { return static_cast<uint16_t>(M & 0xFFFF); }
    uint16_t w2() const { return static_cast<uint16_t>(M >> 16); }
};

struct TFeatureRec {
    uint16_t IDF = 0; // 0 no feature
    uint8_t Typ = 0;  // TFeaTyp
    uint8_t Lvl = 0;
    TDispHdr dh;
    uint16_t StatX = 0;
    uint16_t TopN = 0; // 1: boundary line of the area topology
    TFeat2w MskT;
    TFeat2w MskK;
    uint16_t LyxFea = 0;
    uint16_t DgnFea = 0;
    uint16_t Rezerva = 0;
    uint16_t KrAtr = 0;
    uint8_t mu1 = 0; // group
    uint8_t rezerva1 = 0;
    uint16_t rezerva2 = 0;
    TShortString<19> Name; // ANSI
    TShortString<79> Hint; // ANSI
};

struct TLineSymbRec {
    uint8_t ILS = 0;
    uint8_t Typ = 0;
    uint16_t ISY = 0;
    int32_t pos = 0;
    int32_t per = 0;
    TShortString<7> zns;
    uint8_t mu1 = 0;
    uint8_t mu2 = 0;
    uint8_t mu3 = 0;
    uint8_t fnt = 0;
    TShortString<15> Name;
};

struct TFeaBinHdr {
    char MAG[4] = {}; // "FEAT"
    uint16_t verze = 0;
    uint16_t stat = 0; // 0: feature n is record n - 1
    uint16_t MinFea = 0;
    uint16_t MaxFea = 0;
    uint16_t CountFE = 0;
    uint16_t CountLS = 0;
    uint32_t ZLenFE = 0;
    uint32_t ZLenLS = 0;
    char ID[4] = {};
    uint8_t rezerva[8] = {};
    char hint[16] = {}; // zero-terminated, ANSI
};

#pragma pack(pop)

static_assert(sizeof(TFeatureRec) == 136 && offsetof(TFeatureRec, dh) == 4 &&
              offsetof(TFeatureRec, TopN) == 14 && offsetof(TFeatureRec, LyxFea) == 24 &&
              offsetof(TFeatureRec, mu1) == 32 && offsetof(TFeatureRec, Name) == 36 &&
              offsetof(TFeatureRec, Hint) == 56);
static_assert(sizeof(TLineSymbRec) == 40 && offsetof(TLineSymbRec, zns) == 12 &&
              offsetof(TLineSymbRec, Name) == 24);
static_assert(sizeof(TFeaBinHdr) == 52 && offsetof(TFeaBinHdr, ZLenFE) == 16 &&
              offsetof(TFeaBinHdr, ZLenLS) == 20 && offsetof(TFeaBinHdr, ID) == 24 &&
              offsetof(TFeaBinHdr, hint) == 36);

constexpr int32_t FeaBinHdrLen = sizeof(TFeaBinHdr);

// A header with the signature "FEAT" and zeros: the catalogue of a drawing without features.
TFeaBinHdr EmptyFeaBinHdr();
bool IsFeaBinHdr(const TFeaBinHdr& h);

// The parts of a stored catalogue; the blocks point into the body they were split from.
struct TSetFeatBlocks {
    TFeaBinHdr Hdr;
    std::span<const uint8_t> ZLS; // compressed line symbols, ZLenLS bytes
    std::span<const uint8_t> ZFE; // compressed features, ZLenFE bytes
};

// False when the body is shorter than the header, lacks "FEAT", or is shorter than the header
// says. Bytes after the two blocks are not part of the catalogue.
bool SplitSetFeat(std::span<const uint8_t> body, TSetFeatBlocks& out);

// Inflates one zlib stream into exactly target.size() bytes; output that the stream does not give
// stays zero. False when the stream is damaged, ends early or holds more than the target.
bool InflateFeatBlock(std::span<const uint8_t> z, std::span<uint8_t> target);
// One zlib stream at the best compression.
std::vector<uint8_t> DeflateFeatBlock(std::span<const uint8_t> raw);

// The stored form: the header with both compressed lengths set, the line-symbol block when there
// are line symbols, then the feature block. CountLS and CountFE are taken from the record counts.
std::vector<uint8_t> MakeSetFeat(const TFeaBinHdr& hdr, std::span<const TLineSymbRec> lineSymbols,
                                 std::span<const TFeatureRec> features);

} // namespace tarvo
