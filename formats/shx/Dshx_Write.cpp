/*
 * Builds a compiled shape file in memory: the heading and a 0x1A byte, the number range and count,
 * an index of numbers and lengths, then the definitions in index order, so that their offsets are
 * running sums of the lengths.
 */
#include "formats/shx/Dshx_Write.h"

#include <algorithm>

namespace tarvo {

namespace {

// Low byte first.
void U16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}

} // namespace

std::string ShxFileBytes(const std::vector<TShxShape>& shapes, std::string_view heading) {
    std::string s(heading);
    s += '\x1A';
    uint16_t lo = 0xFFFF, hi = 0;
    for (const TShxShape& sh : shapes) {
        lo = std::min(lo, sh.Num);
        hi = std::max(hi, sh.Num);
    }
    U16(s, shapes.empty() ? 0 : lo);
    U16(s, hi);
    U16(s, static_cast<uint16_t>(shapes.size()));
    for (const TShxShape& sh : shapes) {
        U16(s, sh.Num);
        // The length covers the name, its zero byte and the commands: 3 + 1 + 10 = 14.
        U16(s, static_cast<uint16_t>(sh.Name.size() + 1 + sh.Bytes.size()));
    }
    for (const TShxShape& sh : shapes) {
        s += sh.Name;
        s += '\0';
        s.append(sh.Bytes.begin(), sh.Bytes.end());
    }
    return s;
}

} // namespace tarvo
