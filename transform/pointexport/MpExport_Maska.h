// Output masks of the point export: a one-line description of a fixed-width record, translated into at
// most 20 items (constant texts and fields), previewed on a sample point, kept in mask files.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// A refused mask; only its message.
class ESezOutError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

struct TSpecMaskOut {
    static constexpr char Konstanta = '\xFF';
    char typ = Konstanta; // C, K, P, X, Y, Z or a constant text
    bool znam = false;    // a sign is written
    int32_t del = 0;
    int32_t mist = 0; // width, 1 to 20
    int32_t des = 0;  // decimals of X, Y, Z
    double koef = 1;  // unit factor
    std::string txt;  // 8-bit constant text
    bool operator==(const TSpecMaskOut&) const = default;
};

// The table holds this many items.
constexpr size_t MaxMaskItems = 20;

// The items of a mask (UTF-8); raises ESezOutError for a refused item, an empty mask or one of
// more than 20 items.
std::vector<TSpecMaskOut> PrelozMaskuText(const std::string& Maska);
// The first line of a mask file that is not empty after trimming and does not begin with ";" (UTF-8),
// "" when there is none. Raises when the file cannot be read.
std::string CtiMaskuSoubor(const std::string& FileName);
// The mask as the file's only line (ANSI, CR LF), written whole.
void UlozMaskuSoubor(const std::string& FileName, const std::string& Maska);

} // namespace tarvo
