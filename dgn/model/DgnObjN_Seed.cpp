// The program's own seed design file and the copy of a seed that a new design file starts from.
#include "dgn/model/DgnObjN_Seed.h"

#include "dgn/v7/DgnObjN_Encoding.h"
#include "platform/Files.h"

#include <array>
#include <cstdint>

namespace tarvo {

namespace {

constexpr size_t SeedTcbBytes = 1536;
constexpr size_t SeedVarBase = 28;

size_t VarPos(std::string_view name) {
    int32_t ofs = 0;
    char type = 0;
    DgnFindTcbVar(name, ofs, type);
    return SeedVarBase + static_cast<size_t>(ofs);
}

void PutInt(std::string& b, size_t at, int32_t v) {
    const uint32_t s = DgnSwapWords(static_cast<uint32_t>(v));
    for (size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(s >> (8 * i));
}

void PutWord(std::string& b, size_t at, uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

} // namespace

std::string DgnSeed2D() {
    std::string b(SeedTcbBytes + 4, '\0');
    // The header element: level byte 8 (2D), type 9, 766 words to follow.
    b[0] = 8;
    b[1] = 9;
    b[2] = static_cast<char>(0xFE);
    b[3] = 0x02;
    // One millimetre per unit of resolution: 1000 sub-units of a millimetre per master unit metre.
    PutInt(b, VarPos("EU.MU"), 1000);
    PutInt(b, VarPos("EU.UOR"), 1);
    const size_t mu = VarPos("MU.CHR"), su = VarPos("SU.CHR");
    b[mu] = 'm';
    b[mu + 1] = ' ';
    b[su] = 'm';
    b[su + 1] = 'm';
    // View 1 shows all 64 levels: the design's source takes its level mask from it (bytes 48-55).
    for (int i = 1; i <= 4; ++i)
        PutWord(b, VarPos("VT1LEV(" + std::to_string(i) + ")"), 0xFFFF);
    // The end of the design.
    b[SeedTcbBytes] = b[SeedTcbBytes + 1] = static_cast<char>(0xFF);
    return b;
}

void CopyDgnSeed(const std::string& seed, const std::string& target) {
    const std::string bytes = platform::ReadWholeFile(seed);
    platform::WriteFileAtomic(target, bytes);
}

} // namespace tarvo
