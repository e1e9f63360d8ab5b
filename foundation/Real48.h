// The 6-byte real of the older Pascal programs' files (Geus coordinates, OBR drawings).
#pragma once

#include <cstdint>

namespace tarvo {

// Byte 0 the exponent, bytes 1..5 the 39-bit fraction (least significant first) with the sign in the
// top bit of byte 5; 0 when the exponent is 0.
double Real48ToDouble(const uint8_t* b);
// The 6-byte real nearest to v into b; 0 for 0 and for magnitudes too small to store, the largest
// for those too large.
void DoubleToReal48(double v, uint8_t* b);

} // namespace tarvo
