// Vertex records of line bodies, the line and areal headers, ellipses and arcs, and checked views of
// line bodies and of the rings of areal bodies: every count and offset is held against the body bytes
// present before a vertex is reached.
#pragma once

#include "foundation/DAGeom.h"           // TLineAtr
#include "foundation/DCisBod.h"          // TCisloBoduK, GseTklc
#include "foundation/DSysUtil_Parcels.h" // TKK2Rec, TNParCisRec, TCentrCisloX
#include "foundation/SIGLIB.h"           // TLPoint

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)

// Vertices of the foreign line types 3, 4 and 22.
struct TShortVert {
    int32_t Pid = 0;
    TLPoint XYL;
    int32_t Z = 0;
};

struct TPlVert {
    int32_t Pid = 0;
    TLPoint XYL;
    int32_t Z = 0; // for a circle of kind 4 the signed radius
    TLineAtr Atr;
};

struct TPlVertCB {
    TPlVert PL;
    GseTklc cb;
};

struct TPlVertCB1 {
    TPlVert PL;
    GseTklc cb;
    uint8_t tp = 0; // quality class
    uint8_t batr = 0;
};

struct TLyxVert_2 {
    TPlVert PL;
    TCisloBoduK cbN;
    TKK2Rec KK;
    uint8_t batr = 0;
    TLPoint XYLpol; // undefined: both -2147483647
    int32_t Zpol = 0;
    uint16_t StatV = 0; // bit 15: XYLpol defined
};

// The line header: vertex size, status, count, and (with a 6-byte header) the parallel offset in
// hundredths of a metre.
constexpr int32_t MaxLineVertices = 65535; // what the count of the header holds
struct TPolylRec3 {
    uint8_t LenV = 0;
    uint8_t LStat = 0;
    uint16_t nVer = 0;
    int16_t odsaz = 0;
};

// Type 114.
struct TArealRec_N {
    TNParCisRec P_C;
    TLPoint DefB;
    double Area = 0;
    uint8_t LenV = 0;
    uint8_t LStatX = 0;
    int32_t CountVert = 0;
    int32_t CountPl = 0;
    int32_t LenPl = 0;
    double AreaGP = 0;
};

// Type 123, long form.
struct TArealRec {
    TCentrCisloX cc;
    int32_t KU_Kod = 0;
    TLPoint DefB;
    double Area = 0;
    uint8_t LenV = 0;
    uint8_t LStatX = 0;
    int32_t CountVert = 0;
    int32_t CountPl = 0;
    int32_t LenPl = 0;
};

// Type 123, short form of older drawings.
struct TArealRec_0 {
    TLPoint DefB;
    double Area = 0;
    uint8_t LenV = 0;
    uint8_t LStatX = 0;
    int32_t CountVert = 0;
    int32_t CountPl = 0;
    int32_t LenPl = 0;
};

struct TMElipse2d {
    TLPoint Centr;
    double rot = 0; // of the primary axis
    double pri = 0; // semi-axes in metres
    double sec = 0;
};

struct TMArc2d {
    TMElipse2d e;
    double st = 0; // start angle
    double sw = 0; // sweep
};

#pragma pack(pop)

static_assert(sizeof(TShortVert) == 16 && sizeof(TPlVert) == 20 && offsetof(TPlVert, Atr) == 16);
static_assert(sizeof(TPlVertCB) == 26 && sizeof(TPlVertCB1) == 28 && offsetof(TPlVertCB1, tp) == 26);
static_assert(sizeof(TLyxVert_2) == 49 && offsetof(TLyxVert_2, cbN) == 20 && offsetof(TLyxVert_2, KK) == 32 &&
              offsetof(TLyxVert_2, batr) == 34 && offsetof(TLyxVert_2, XYLpol) == 35 &&
              offsetof(TLyxVert_2, Zpol) == 43 && offsetof(TLyxVert_2, StatV) == 47);
static_assert(sizeof(TPolylRec3) == 6 && offsetof(TPolylRec3, odsaz) == 4);
static_assert(sizeof(TArealRec_N) == 54 && offsetof(TArealRec_N, LenV) == 32 &&
              offsetof(TArealRec_N, CountVert) == 34 && offsetof(TArealRec_N, CountPl) == 38 &&
              offsetof(TArealRec_N, LenPl) == 42 && offsetof(TArealRec_N, AreaGP) == 46);
static_assert(sizeof(TArealRec) == 42 && offsetof(TArealRec, LenV) == 28 && offsetof(TArealRec, CountVert) == 30 &&
              offsetof(TArealRec, CountPl) == 34 && offsetof(TArealRec, LenPl) == 38);
static_assert(sizeof(TArealRec_0) == 30 && offsetof(TArealRec_0, LenV) == 16 &&
              offsetof(TArealRec_0, CountVert) == 18 && offsetof(TArealRec_0, CountPl) == 22 &&
              offsetof(TArealRec_0, LenPl) == 26);
static_assert(sizeof(TMElipse2d) == 32 && sizeof(TMArc2d) == 48 && offsetof(TMArc2d, st) == 32);

// Exchange records in memory (not stored).
// A vertex in metres.
struct TPDVert {
    int32_t Pid = 0;
    TDPoint XYD;
    double ZD = 0;
    TLineAtr Atr;
};

// The full vertex in metres, the number in the form of the drawing's list (also read as TPDVertCB_2).
struct TLyxDVert_2N {
    int32_t Pid = 0;
    TDPoint XYD;
    double ZD = 0;
    TLineAtr Atr;
    TCisloBoduKM cbN;
    TKK2Rec KK;
    uint8_t batr = 0;
    TDPoint XYDpol;
    double Zpol = 0;
    uint16_t StatV = 0;
    uint8_t g = 0;  // the geometry kind
    uint8_t tp = 0; // the quality class
    uint8_t w = 0;  // intermediate point of a straight edge (quality evaluation)
};
using TPDVertCB_2 = TLyxDVert_2N;
using TLyxDVert_2NDA = std::vector<TLyxDVert_2N>;

// A point to insert.
struct TLyxInsBodL {
    TCisloBoduK cbN;
    TKK2Rec KK;
    TLPoint XYL;
    int32_t Z = 0;
    TLPoint XYLpol;
    int32_t Zpol = 0;
};

// Offsets within a vertex.
constexpr int32_t VertXYLOfs = 4;
constexpr int32_t VertZOfs = 12;
constexpr int32_t VertGeoOfs = 16;
constexpr int32_t VertAtrSOfs = 17;
constexpr int32_t VertPenSOfs = 18;
constexpr int32_t VertPenWOfs = 19;
constexpr int32_t VertExtOfs = 20;

// Element types with a line body: the lines and polygons of both families, and the foreign line types
// with short vertices.
inline bool IsLineType(uint8_t code) {
    return code == 6 || code == 111 || code == 115 || code == 121;
}
inline bool HasLineBody(uint8_t code) {
    return IsLineType(code) || code == 3 || code == 4 || code == 22;
}
inline bool IsArealType(uint8_t code) {
    return code == 114 || code == 123;
}

// The geometry kind in the low four bits of a vertex's geometry byte.
inline uint8_t GeoKind(uint8_t geo) {
    return geo & 0x0F;
}
inline bool IsArcKind(uint8_t kind) {
    return kind == 2 || kind == 3;
}

template <class T> T LoadBytes(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T> void StoreBytes(uint8_t* p, const T& v) {
    std::memcpy(p, &v, sizeof v);
}

// A line body: its header (vertex size at 0, count at 2) of hdr bytes, then n vertices of lenV bytes.
struct TLineBodyView {
    uint8_t* p = nullptr;
    int32_t hdr = 0;
    int32_t lenV = 0;
    int32_t n = 0;

    uint8_t* Vert(int32_t i) const { return p + hdr + size_t(i) * size_t(lenV); }
    uint8_t Geo(int32_t i) const { return Vert(i)[VertGeoOfs]; }
    uint8_t Kind(int32_t i) const { return GeoKind(Geo(i)); }
    TLPoint XYL(int32_t i) const { return LoadBytes<TLPoint>(Vert(i) + VertXYLOfs); }
    int32_t Z(int32_t i) const { return LoadBytes<int32_t>(Vert(i) + VertZOfs); }
    // The line type and weight of a vertex as one word.
    uint16_t StyleWord(int32_t i) const { return LoadBytes<uint16_t>(Vert(i) + VertPenSOfs); }
};

// False when the header does not fit avail bytes or the vertices are too short for their point and (with
// attributes) their line attributes; only the vertices present count.
inline bool ViewLineBody(uint8_t* body, int64_t avail, int32_t hdr, TLineBodyView& v, bool withAtr = true) {
    if (avail < hdr || hdr < 4)
        return false;
    v = {body, hdr, body[0], LoadBytes<uint16_t>(body + 2)};
    if (v.n == 0)
        return true;
    if (v.lenV < (withAtr ? VertPenWOfs + 1 : VertZOfs + 4))
        return false;
    // A count beyond the bytes present leaves out the vertices that are missing.
    v.n = int32_t(std::min<int64_t>(v.n, (avail - hdr) / v.lenV));
    return true;
}
inline bool ViewLineBody(const uint8_t* body, int64_t avail, int32_t hdr, TLineBodyView& v, bool withAtr = true) {
    return ViewLineBody(const_cast<uint8_t*>(body), avail, hdr, v, withAtr);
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
    if (avail < l.tableOfs || k < 0)
        return -1;
    const int32_t count = LoadBytes<int32_t>(body + l.countPlOfs);
    const int64_t data = l.tableOfs + 4 * int64_t(count);
    if (count < 0 || k >= count || data > avail)
        return -1;
    const int64_t at = data + int64_t(LoadBytes<uint32_t>(body + l.tableOfs + 4 * size_t(k)));
    if (at + 40 > avail)
        return -1;
    const int32_t dlen = LoadBytes<int32_t>(body + at + 24);
    if (dlen < 0 || at + 40 + dlen > avail)
        return -1;
    return at;
}

} // namespace tarvo
