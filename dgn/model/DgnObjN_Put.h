// Element bytes as the model's writers put them: words little-endian, 32-bit integers in the file's word
// order, reals as VAX D-floats, plane angles in 1/360000 degree.
#pragma once

#include "dgn/v7/DgnObjN_Encoding.h"
#include "foundation/SIGLIB.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarvo::dgnput {

constexpr int32_t MaxCoord = 2147483647;
constexpr int32_t DgnUnitScale = 214748; // a cell matrix's scale 1.0
constexpr uint8_t PropAttrData = 0x08;   // high byte of the properties: attribute data follow

inline void PutU16(std::vector<uint8_t>& e, size_t at, uint16_t v) {
    e[at] = static_cast<uint8_t>(v);
    e[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32(std::vector<uint8_t>& e, size_t at, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&e[at], &v, 4); // one store: the writers put every vertex so
    } else {
        for (size_t i = 0; i < 4; ++i)
            e[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// An integer coordinate or count in the file's word order.
inline void PutInt(std::vector<uint8_t>& e, size_t at, int32_t v) {
    PutU32(e, at, DgnSwapWords(static_cast<uint32_t>(v)));
}

inline void PutReal(std::vector<uint8_t>& e, size_t at, double v) {
    std::array<uint8_t, 8> d;
    DoubleToVaxD(false, d, v);
    std::copy(d.begin(), d.end(), e.begin() + static_cast<ptrdiff_t>(at));
}

inline int32_t GetInt(const std::vector<uint8_t>& e, size_t at) {
    return DgnStoredInt(DgnLoadU32(&e[at]));
}

inline double GetReal(const std::vector<uint8_t>& e, size_t at) {
    return VaxDToDouble(&e[at]);
}

// An integer point of e, and a D-float centre, moved by a map M (its P for integers, D for reals).
template <typename M> TLPoint MovePoint(std::vector<uint8_t>& e, size_t at, const M& T) {
    const TLPoint p = T.P(GetInt(e, at), GetInt(e, at + 4));
    PutInt(e, at, p.X);
    PutInt(e, at + 4, p.Y);
    return p;
}

template <typename M> TDPoint MoveCentre(std::vector<uint8_t>& e, size_t at, const M& T) {
    const TDPoint c = T.D(GetReal(e, at), GetReal(e, at + 8));
    PutReal(e, at, c.X);
    PutReal(e, at + 8, c.Y);
    return c;
}

// A plane angle in degrees as 1/360000 degree, turned into [0, 360) first.
inline int32_t AngleUnits(double deg) {
    double a = std::fmod(deg, 360.0);
    if (a < 0)
        a += 360.0;
    const int64_t u = std::llround(a * 360000.0);
    return static_cast<int32_t>(u >= 360 * 360000 ? 0 : u);
}

// A 2D box as the six range values, Z over the whole axis.
inline std::array<int32_t, 6> Box2D(const TLRect& r) {
    return {r.X1, r.Y1, -MaxCoord, r.X2, r.Y2, MaxCoord};
}

// The box of a circle of radius a about c, rounded.
TLRect BoxAround(const TDPoint& c, double a);

} // namespace tarvo::dgnput
