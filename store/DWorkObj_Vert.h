// Checked views of line bodies and of the rings of areal bodies: every count and offset is held
// against the body bytes present before a vertex is reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tarvo {

// Offsets of a vertex's line attributes: geometry byte, arc role, line type, line weight.
constexpr int32_t VertAtrOfs = 16;
constexpr int32_t VertGeoOfs = 16;
constexpr int32_t VertPenSOfs = 18;
constexpr int32_t VertPenWOfs = 19;

// A line body: its header (vertex size at 0, count at 2) of hdr bytes, then n vertices of lenV bytes.
struct TLineBodyView {
    uint8_t* p = nullptr;
    int32_t hdr = 0;
    int32_t lenV = 0;
    int32_t n = 0;

    uint8_t* Vert(int32_t i) const { return p + hdr + size_t(i) * size_t(lenV); }
    // The line type and weight of a vertex as one word.
    uint16_t StyleWord(int32_t i) const {
        uint16_t w;
        std::memcpy(&w, Vert(i) + VertPenSOfs, 2);
        return w;
    }
};

// False when the header or the vertices do not fit avail bytes, or the vertices carry no line
// attributes.
inline bool ViewLineBody(uint8_t* body, int64_t avail, int32_t hdr, TLineBodyView& v) {
    if (avail < hdr || hdr < 4)
        return false;
    uint16_t n;
    std::memcpy(&n, body + 2, 2);
    v = {body, hdr, body[0], n};
    if (n == 0)
        return true;
    return v.lenV >= VertPenWOfs + 1 && hdr + int64_t(n) * v.lenV <= avail;
}

// The header fields of an areal body (114, or 123 in its long or short form).
struct TArealLayout {
    int32_t lenVOfs = 0;
    int32_t countVertOfs = 0;
    int32_t countPlOfs = 0;
    int32_t lenPlOfs = 0;
    int32_t tableOfs = 0; // the ring offsets, one 32-bit value per ring
};

// The 123 short form is told by a zero byte at the long form's vertex size.
inline TArealLayout ArealLayoutOf(uint8_t code, const uint8_t* body, int64_t avail) {
    if (code == 114)
        return {32, 34, 38, 42, 54};
    if (avail > 28 && body[28] != 0)
        return {28, 30, 34, 38, 42};
    return {16, 18, 22, 26, 30};
}

// Ring k of an areal body of avail bytes: the offset of its whole line record (40-byte head, body,
// attributes), or -1 when the table entry, the head or the body lies outside.
inline int64_t ArealRingOfs(const TArealLayout& l, const uint8_t* body, int64_t avail, int32_t k) {
    int32_t count;
    if (avail < l.tableOfs || k < 0)
        return -1;
    std::memcpy(&count, body + l.countPlOfs, 4);
    const int64_t data = l.tableOfs + 4 * int64_t(count);
    if (count < 0 || k >= count || data > avail)
        return -1;
    uint32_t ofs;
    std::memcpy(&ofs, body + l.tableOfs + 4 * size_t(k), 4);
    const int64_t at = data + int64_t(ofs);
    if (at + 40 > avail)
        return -1;
    int32_t dlen;
    std::memcpy(&dlen, body + at + 24, 4);
    if (dlen < 0 || at + 40 + dlen > avail)
        return -1;
    return at;
}

} // namespace tarvo
