#include "foundation/Real48.h"

#include <cmath>

namespace tarvo {

double Real48ToDouble(const uint8_t* b) {
    const int e = b[0];
    if (e == 0)
        return 0;
    uint64_t f = 0;
    for (int i = 5; i >= 1; --i)
        f = f << 8 | b[i];
    f &= (uint64_t{1} << 39) - 1;
    const double v = std::ldexp(1.0 + std::ldexp(static_cast<double>(f), -39), e - 129);
    return (b[5] & 0x80) ? -v : v;
}

} // namespace tarvo
