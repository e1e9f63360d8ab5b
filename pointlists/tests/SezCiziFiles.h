// Geus and Groma files written by the tests: 6-byte reals, Geus records and their header, Groma
// version 2 records and their header; and an overview of cadastral areas that knows one area.
#pragma once

#include "foundation/PrehledKU.h"
#include "foundation/Real48.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace tarvo::test {

// The 6-byte real of v.
inline std::string Real48(double v) {
    std::string b(6, '\0');
    DoubleToReal48(v, reinterpret_cast<uint8_t*>(b.data()));
    return b;
}

template <class T> void PutAt(std::string& s, size_t at, T v) {
    std::memcpy(s.data() + at, &v, sizeof v);
}

// A Geus point record.
inline std::string GeusBod(uint8_t ku, uint16_t na, uint16_t bo, double y, double x, double z, char tp) {
    std::string r(33, '\0');
    r[5] = static_cast<char>(ku);
    r[6] = static_cast<char>(na / 100);
    r[7] = static_cast<char>(na % 100);
    r[8] = static_cast<char>(bo / 100);
    r[9] = static_cast<char>(bo % 100);
    r.replace(10, 6, Real48(y));
    r.replace(16, 6, Real48(x));
    r.replace(22, 6, Real48(z));
    r[28] = tp;
    return r;
}

inline std::string GeusHlavicka() {
    std::string h(66, '\0');
    PutAt<uint16_t>(h, 24, 33);
    return h;
}

// A Groma version 2 record.
inline std::string GromaBod2(uint8_t b4, uint32_t sk7, uint16_t cb, double x, double y, char kk, const char* kod = "") {
    std::string r(128, '\0');
    r[1] = 16;
    r[5] = static_cast<char>(b4);
    PutAt(r, 6, sk7);
    PutAt(r, 10, cb);
    r[36] = 'A';
    r[37] = kk;
    PutAt(r, 38, x);
    PutAt(r, 46, y);
    PutAt(r, 54, 250.5);
    std::memcpy(r.data() + 68, kod, std::strlen(kod));
    return r;
}

inline std::string GromaHlavicka2() {
    std::string h(16796, '\0');
    std::memcpy(h.data(), "GRM2", 4);
    return h;
}

// An overview that knows one area: 600008, serial number 693, the nearest area of territory part 5.
class TFakePrehled : public TPrehledKUPort {
public:
    bool SetKATUZE(int32_t Kat) override { return Kat == 600008; }
    int32_t BlKOD() const override { return 600008; }
    int32_t PorCis() const override { return 693; }
    int32_t BlizkeKATUZEN(const TDPoint&, int32_t Ku) override { return Ku == 5 ? 600008 : 0; }
};

} // namespace tarvo::test
