// Leica GSI words of points for total stations: a point's number, easting, northing and height encoded
// as one GSI 8 or GSI 16 block (words 11, 81, 82, 83), and a GSI line decoded into a block record.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvo {

#pragma pack(push, 1)

// One word of a decoded block: its index, the digit of its fifth character and its value in metres or
// radians; the first word holds the point's identification instead.
struct TGsiWord {
    uint16_t Ind = 0;
    uint16_t Inf = 0;
    uint8_t Pad[4] = {};
    union {
        double Val = 0;
        char Id[16];
    };
};

// The words of a GSI line.
struct TGsiBlockRec {
    static constexpr int32_t MaxWords = 48;
    uint8_t LenP = 0; // 1: GSI 16
    uint8_t TypP = 0; // 1: words 21, 22, 31, 32, 33; 2: words 81, 82, 83; 4: other words
    uint16_t BNum = 0;
    int32_t nPol = 0; // the words of the line; the decoded ones past MaxWords are counted only
    TGsiWord p[MaxWords];
};

#pragma pack(pop)

static_assert(sizeof(TGsiWord) == 24 && sizeof(TGsiBlockRec) == 1160);

class TLeicaZap {
public:
    // GSI 16 in metres and gon, block number 0.
    TLeicaZap();

    // The format and units: distance unit aTypD (0 mm, 1 1/1000 ft, 6 0.1 mm, 7 1/10000 ft, 8 0.01 mm;
    // any other 0) and angle unit aTypU (2 gon, 3 and 4 degrees, 5 mil; any other 2); the next block is 1.
    void StartEncoder(bool aGsi16, int32_t aTypD, int32_t aTypU);
    // One block of the point (P.X northing, P.Y easting) with its height when JeZ; the block number goes
    // up by one.
    std::string EncodeCbXYZ(const std::string& Cb, const TDPoint& P, bool JeZ, double Z);
    // The block of a line "number Y X [Z]" separated by blanks; empty for fewer than three words or a value
    // that is not a number.
    std::string EncodeBodStr(std::string_view Line);
    // Decodes a GSI line into Bl: the number of its words, 0 for a line it refuses (Bl then holds what was
    // decoded before).
    int32_t DecodeBlok(std::string_view Line);

    bool Gsi16() const { return FGsi16; }
    int32_t BlNum() const { return FBlNum; }
    double nU() const { return FnU; }
    double nD() const { return FnD; }
    char TypD() const { return FTypD; }
    char TypU() const { return FTypU; }

    TGsiBlockRec Bl{};

private:
    bool FGsi16 = true;
    char FTypD = '0';
    char FTypU = '2';
    int32_t FBlNum = 0;
    double FnU = 0;
    double FnD = 0;
};

} // namespace tarvo
