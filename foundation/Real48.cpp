/*
 * Converts between a double and the 6-byte real by splitting the value into a biased exponent and
 * a 39-bit fraction whose leading 1 is implied.
 */
#include "foundation/Real48.h"

#include <cmath>
#include <cstring>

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

void DoubleToReal48(double v, uint8_t* b) {
    std::memset(b, 0, 6);
    if (v == 0 || std::isnan(v))
        return;
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e); // 0.5 <= m < 1
    // For 10, frexp gives 0.625 and e = 4, so f is 0.25 * 2^39 and byte 0 becomes 132; decoding
    // that yields 1.25 * 2^3.
    auto f = static_cast<uint64_t>(std::llround((2 * m - 1) * std::ldexp(1.0, 39)));
    if (f >> 39) { // rounded up to the next power of two
        f = 0;
        ++e;
    }
    if (e - 1 + 129 < 1)
        return;
    if (!std::isfinite(v) || e - 1 + 129 > 255) {
        e = 255 - 129 + 1;
        f = (uint64_t{1} << 39) - 1;
    }
    b[0] = static_cast<uint8_t>(e - 1 + 129);
    for (int i = 1; i <= 5; ++i)
        b[i] = static_cast<uint8_t>(f >> (8 * (i - 1)));
    if (v < 0)
        b[5] |= 0x80;
}

} // namespace tarvo
