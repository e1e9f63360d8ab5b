// NMEA sentences for the receiver tests: a body framed by "$" and its "*" checksum.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tarvo {

inline std::string Veta(const std::string& body) {
    uint8_t x = 0;
    for (char c : body)
        x ^= static_cast<uint8_t>(c);
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", x);
    return "$" + body + "*" + sum;
}

} // namespace tarvo
