#include "formats/gre/ObjFeat.h"

#include "foundation/DMemRec.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tarvo {

std::string PascalStr(const uint8_t* s, size_t room) {
    return std::string(reinterpret_cast<const char*>(s + 1), std::min<size_t>(s[0], room - 1));
}

std::string_view ZnackaKultury(int32_t okul) {
    static constexpr std::array<std::string_view, 15> names = {"3.02", "3.03", "3.04", "3.05", "3.06",
                                                               "3.07", "",     "3.08", "",     "",
                                                               "4.02", "4.03", "3.16", "3.14", "3.15"};
    return okul >= 3 && okul <= 17 ? names[static_cast<size_t>(okul - 3)] : std::string_view{};
}

void AddFeatKey(TMemRec& fe, uint8_t kind, int8_t okat, int32_t value, std::string_view name) {
    if (kind == fkZnacka && name.empty())
        return;
    uint8_t key[FeatKeyLen] = {};
    key[4] = kind;
    key[5] = static_cast<uint8_t>(-okat);
    key[6] = static_cast<uint8_t>(value & 7);
    key[7] = static_cast<uint8_t>(value >> 3);
    if (kind == fkZnacka) {
        const size_t n = std::min<size_t>(name.size(), 6);
        key[31] = static_cast<uint8_t>(n);
        std::memcpy(key + 32, name.data(), n);
    }
    fe.AppendRecord(key);
}

} // namespace tarvo
