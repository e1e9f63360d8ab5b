// Raw DGN V7 elements built byte by byte for the tests: integers are written high word first, the
// header's words to follow are kept in step with the bytes.
#pragma once

#include "dgn/v7/DgnObjN_Element.h"
#include "dgn/v7/DgnObjN_Encoding.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::test {

class TDgnBytes {
public:
    // An element of the type with `body` bytes after the 36 of header and symbology.
    TDgnBytes(uint8_t typeByte, uint8_t levelByte, int32_t body = 0) : B(36 + body, 0) {
        B[0] = levelByte;
        B[1] = typeByte;
        Fix();
    }
    TDgnBytes& U8(int32_t ofs, uint8_t v) {
        Grow(ofs + 1);
        B[ofs] = v;
        return *this;
    }
    TDgnBytes& U16(int32_t ofs, uint16_t v) {
        Grow(ofs + 2);
        B[ofs] = static_cast<uint8_t>(v);
        B[ofs + 1] = static_cast<uint8_t>(v >> 8);
        return *this;
    }
    // A 32-bit integer in DGN order: the high word first, each word little-endian.
    TDgnBytes& I32(int32_t ofs, int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        U16(ofs, static_cast<uint16_t>(u >> 16));
        return U16(ofs + 2, static_cast<uint16_t>(u));
    }
    TDgnBytes& Point(int32_t ofs, int32_t x, int32_t y) { return I32(ofs, x).I32(ofs + 4, y); }
    TDgnBytes& Vax(int32_t ofs, double v) {
        std::array<uint8_t, 8> d;
        DoubleToVaxD(false, d, v);
        Grow(ofs + 8);
        std::copy(d.begin(), d.end(), B.begin() + ofs);
        return *this;
    }
    // Range x low, y low, x high, y high (z 0), stored with the 2^31 offset.
    TDgnBytes& Range(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
        const int32_t v[6] = {x1, y1, 0, x2, y2, 0};
        for (int i = 0; i < 6; ++i)
            I32(4 + 4 * i, static_cast<int32_t>(static_cast<uint32_t>(v[i]) + 0x80000000u));
        return *this;
    }
    TDgnBytes& Symbology(uint8_t col, uint8_t weight, uint8_t style) {
        return U8(34, static_cast<uint8_t>(weight << 3 | style)).U8(35, col);
    }
    // Appends a linkage and marks attributes present; the attribute index points at the first one.
    TDgnBytes& Linkage(const std::vector<uint8_t>& bytes) {
        if (!(B[33] & 0x08)) {
            U16(30, static_cast<uint16_t>((B.size() - 32) / 2));
            B[33] |= 0x08;
        }
        B.insert(B.end(), bytes.begin(), bytes.end());
        Fix();
        return *this;
    }
    TDgnBytes& Fix() {
        const auto words = static_cast<uint16_t>((B.size() - 4) / 2);
        B[2] = static_cast<uint8_t>(words);
        B[3] = static_cast<uint8_t>(words >> 8);
        return *this;
    }
    // Into a record as a reader would leave it: the bytes in E (as many as fit).
    void Into(TDgnElement& El) const {
        std::copy_n(B.begin(), std::min<size_t>(B.size(), El.E.size()), El.E.begin());
    }

    std::vector<uint8_t> B;

private:
    void Grow(int32_t n) {
        if (static_cast<int32_t>(B.size()) < n) {
            B.resize(static_cast<size_t>(n), 0);
            Fix();
        }
    }
};

// A cell library header (type 1) named name whose components take componentBytes after it.
inline TDgnBytes CellHeader(const std::string& name, uint16_t cellTyp, int32_t componentBytes) {
    TDgnBytes h(1, 8, 70 - 36);
    h.U16(28, cellTyp).U16(32, StrToRad50(name)).U16(34, StrToRad50(name.size() > 3 ? name.substr(3) : ""));
    const auto wtf = static_cast<uint16_t>((70 - 4) / 2);
    h.U16(36, static_cast<uint16_t>(componentBytes / 2 + wtf - 17));
    return h;
}

// A cell library: its first element (type 5), the elements, and the end marker when asked.
inline std::vector<uint8_t> Library(const std::vector<TDgnBytes>& els, bool marker) {
    std::vector<uint8_t> b = TDgnBytes(5, 8, 20).B;
    for (const TDgnBytes& e : els)
        b.insert(b.end(), e.B.begin(), e.B.end());
    if (marker)
        b.insert(b.end(), {0xFF, 0xFF});
    return b;
}

} // namespace tarvo::test
