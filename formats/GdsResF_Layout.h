// Byte layouts of the font and symbol library file (gdsfont.drs) and bounds-checked readers of a
// loaded font's vector data. The library reader and the library writer share these records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tarvo {

#pragma pack(push, 1)

// File header at offset 0.
struct TGdsResHdr {
    int32_t Id0 = 0;
    int32_t id1 = 0;
    uint16_t Ver = 0;
    uint16_t Typ = 0;
    int32_t Start = 0; // file offset of the directory
    int32_t Count = 0; // directory entries
    uint8_t Reserved[108] = {};
};

struct TResStatM {
    uint16_t Ind = 0;  // directory position
    uint16_t stat = 0; // 0 none, 1 present, 3 loaded (bit 2 marks a loaded font)
};

// One directory entry; in memory bytes 4-7 hold the entry's state and bytes 16-19 stay 0 (the loaded
// font is kept in a table beside the directory).
struct TGdsResEntry {
    uint16_t w0 = 0;
    uint16_t ID = 0; // font number
    TResStatM St;
    int32_t Ofs = 0; // file offset of the font header
    int32_t x12 = 0;
    int32_t FontRef = 0;
    char TxID[64] = {}; // ANSI, zero-terminated
};

// Character descriptor of a "Fn" font; an "FN" font's 8-byte table entries fill iCh, CharP, CharW and
// CellW.
struct TGdsCharDesc {
    uint16_t iCh = 0xFFFF; // offset-table index, 0xFFFF none
    uint16_t ID = 0;
    int16_t CharP = 0;
    int16_t CharW = 0;
    int16_t CellW = 0; // advance width
    int16_t r1 = 0;
    int16_t r2 = 0;
};

// The character table entry inside an "FN" header.
struct TFNCharEnt {
    uint16_t iCh = 0xFFFF;
    int16_t CharP = 0;
    int16_t CharW = 0;
    int16_t CellW = 0;
};

// Offset-table entry of a text font.
struct TGdsTxOfs {
    int32_t Ofs = 0;   // byte offset in the vector data
    int32_t Count = 0; // 4-byte vector entries
};

// Offset-table entry of a map-symbol font.
struct TGdsSymEnt {
    uint8_t NameLen = 0;
    char Name[11] = {}; // ANSI
    uint16_t ID = 0;
    uint16_t nEl = 0; // elements
    int32_t Ofs = 0;  // byte offset of the first element in the vector data
};

struct TMZnElHdr {
    uint8_t etyp = 0;  // 1 line, 3 circle, 8 arc through a box, 9 elliptic arc, 16 polyline, 17 closed
    uint8_t count = 0; // 4-byte units after the header
    uint16_t edhr = 0;
};

// Body of an elliptic arc (kind 9); angles in 1/90 degree.
struct TMpArc_Rec {
    int16_t Sx = 0;
    int16_t Sy = 0;
    int16_t a = 0;
    int16_t b = 0;
    uint8_t fil = 0;
    uint8_t col = 0;
    int16_t fi = 0;
    int16_t st = 0;
    int16_t sw = 0;
};

#pragma pack(pop)

static_assert(sizeof(TGdsResHdr) == 128 && offsetof(TGdsResHdr, Start) == 12 && offsetof(TGdsResHdr, Count) == 16);
static_assert(sizeof(TGdsResEntry) == 84 && offsetof(TGdsResEntry, St) == 4 && offsetof(TGdsResEntry, Ofs) == 8 &&
              offsetof(TGdsResEntry, FontRef) == 16 && offsetof(TGdsResEntry, TxID) == 20);
static_assert(sizeof(TGdsCharDesc) == 14 && sizeof(TFNCharEnt) == 8 && sizeof(TGdsTxOfs) == 8);
static_assert(sizeof(TGdsSymEnt) == 20 && offsetof(TGdsSymEnt, ID) == 12 && offsetof(TGdsSymEnt, Ofs) == 16);
static_assert(sizeof(TMZnElHdr) == 4 && sizeof(TMpArc_Rec) == 16 && offsetof(TMpArc_Rec, fi) == 10);

constexpr uint16_t GdsSigFn = 0x6E46; // "Fn": 172-byte header, descriptor table after it
constexpr uint16_t GdsSigFN = 0x4E46; // "FN": 2216-byte header holding a 256-entry character table
constexpr int32_t GdsHdrSizeFn = 172;
constexpr int32_t GdsHdrSizeFN = 2216;
constexpr int32_t GdsFNCharTable = 40; // offset of the "FN" character table
constexpr int32_t GdsTxIDSize = 128;
constexpr uint16_t GdsNoChar = 0xFFFF;
// The diameter sign U+2300 in the program's text fonts: a code Windows-1250 leaves unassigned.
constexpr uint8_t GdsDiameterCode = 0x81;

// A record of type T at byte ofs of data; false (out untouched) when it does not lie wholly inside.
template <class T> bool ReadGdsRec(std::span<const uint8_t> data, int64_t ofs, T& out) {
    if (ofs < 0 || static_cast<uint64_t>(ofs) + sizeof(T) > data.size())
        return false;
    std::memcpy(&out, data.data() + ofs, sizeof(T));
    return true;
}

inline int16_t GdsI16At(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The strokes of one glyph of a text font: nVe 4-byte entries whose first three are skipped, then
// strokes of a header (kind, n) and n points (v along the writing, u across it). A stroke that would run
// past the glyph's entries ends the walk.
class TGlyphWalk {
public:
    TGlyphWalk(std::span<const uint8_t> glyph) : FData(glyph) {}
    // Steps to the next stroke; false at the end.
    bool Next() {
        const size_t at = FNext;
        if (at + 4 > FData.size())
            return false;
        const int16_t n = GdsI16At(FData.data() + at + 2);
        if (n < 0 || at + 4 + 4 * static_cast<size_t>(n) > FData.size())
            return false;
        FKind = GdsI16At(FData.data() + at);
        FPts = FData.subspan(at + 4, 4 * static_cast<size_t>(n));
        FNext = at + 4 + FPts.size();
        return true;
    }
    int16_t Kind() const { return FKind; }
    int32_t Count() const { return static_cast<int32_t>(FPts.size() / 4); }
    int16_t V(int32_t i) const { return GdsI16At(FPts.data() + 4 * i); }
    int16_t U(int32_t i) const { return GdsI16At(FPts.data() + 4 * i + 2); }

private:
    std::span<const uint8_t> FData;
    std::span<const uint8_t> FPts;
    size_t FNext = 12; // past the three leading entries
    int16_t FKind = 0;
};

// One element of a map symbol: its header and count 4-byte units of body.
struct TMZnElem {
    TMZnElHdr Hdr;
    std::span<const uint8_t> Body;
    // The i-th 16-bit value of the body; callers check ValCount first.
    int16_t Val(int32_t i) const { return GdsI16At(Body.data() + 2 * i); }
    int32_t ValCount() const { return static_cast<int32_t>(Body.size() / 2); }
};

// The element at byte ofs of the vector data; false when its header or body would leave the data.
inline bool ReadGdsElem(std::span<const uint8_t> vc, int64_t ofs, TMZnElem& e) {
    if (!ReadGdsRec(vc, ofs, e.Hdr))
        return false;
    const uint64_t end = static_cast<uint64_t>(ofs) + 4 * (uint64_t(e.Hdr.count) + 1);
    if (end > vc.size())
        return false;
    e.Body = vc.subspan(static_cast<size_t>(ofs) + 4, 4 * size_t(e.Hdr.count));
    return true;
}

} // namespace tarvo
