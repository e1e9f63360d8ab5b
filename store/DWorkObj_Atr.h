// The attribute block behind an element body: tagged records back to back, their kinds and the
// payload records of the kinds that carry more than a number.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString

#include <cstddef>
#include <cstdint>

namespace tarvo {

// Kind bits: several records of a kind per element, and a deleted record (kept, never indexed).
constexpr uint16_t atMulti = 0x4000;
constexpr uint16_t atDeleted = 0x8000;

// Attribute kinds.
constexpr uint16_t atNote = 4097;      // zero-terminated ANSI text
constexpr uint16_t atEdgeList = 4099;  // boundary element numbers, negative when reversed
constexpr uint16_t atVfkFirst = 4101;  // exchange-file identifiers 4101..4109
constexpr uint16_t atVfkLast = 4109;
constexpr uint16_t atParId = 4104;     // parcel identifier
constexpr uint16_t atOperator = 4196;  // operator id
constexpr uint16_t atKuPuvod = 4197;   // former cadastral territory of a centroid
constexpr uint16_t atRadius = 4199;    // circle radius in stored units
constexpr uint16_t atLineCentr = 4201; // TLineCentrID
constexpr uint16_t atOrigId = 4202;    // previous id
constexpr uint16_t atAsoc = 4203;      // TElemAsocRec
constexpr uint16_t atIdOpu = 4204;     // TElemIdOpu
constexpr uint16_t atIdMdp = 4205;     // TElemIdMdp
constexpr uint16_t atIdBpej = 4206;    // TElemIdBpej
constexpr uint16_t atVfzeId = 4216;    // 64-bit identifier of the element in the VFZE work database
constexpr uint16_t atJvfId = 4226;     // 64-bit identifier of the element in the JVF work database
constexpr uint16_t atDbfLink = 16385;  // TDgnLinkR, several per element
constexpr uint16_t atOdbcLink = 16392;
constexpr uint16_t atDmrsLink = 16393;

inline bool IsLinkAtr(uint16_t kind) {
    return kind == atDbfLink || kind == atOdbcLink || kind == atDmrsLink;
}

#pragma pack(push, 1)

struct TElAtr_hdr {
    uint16_t len = 0; // the whole record, header included
    uint16_t atyp = 0;
};

struct TLineCentrRec {
    int32_t ElInd = 0;
    uint16_t StaC = 0;
};

struct TLineCentrID {
    TLineCentrRec side[2];
};

struct TElemAsocRec {
    uint32_t AsocID = 0;
    uint8_t Etyp2 = 0;
    uint8_t spare = 0;
};

// Followed by tl bytes of text.
struct TElemIdOpu {
    int32_t id = 0;
    uint16_t res = 0;
    uint16_t tl = 0;
};

struct TElemIdMdp {
    int32_t id = 0;
    uint16_t dp = 0;
    uint16_t zv = 0;
};

struct TElemIdBpej {
    int32_t id = 0;
    TShortString<7> kod;
    double cena = 0;
};

struct TDgnLinkR {
    uint16_t entity = 0;
    int32_t mslink = 0;
    uint16_t null0 = 0;
    uint16_t null1 = 0;
};

#pragma pack(pop)

static_assert(sizeof(TElAtr_hdr) == 4);
static_assert(sizeof(TLineCentrID) + 4 == 16 && sizeof(TElemAsocRec) + 4 == 10);
static_assert(sizeof(TElemIdOpu) + 4 == 12 && sizeof(TElemIdMdp) + 4 == 12);
static_assert(sizeof(TElemIdBpej) + 4 == 24 && offsetof(TElemIdBpej, cena) == 12);
static_assert(sizeof(TDgnLinkR) + 4 == 14 && offsetof(TDgnLinkR, mslink) == 2);

// The length of a note record for a text of n bytes: n with its two low bits cleared, + 8.
inline uint16_t NoteAtrLen(size_t n) {
    return static_cast<uint16_t>((n & ~size_t(3)) + 8);
}

} // namespace tarvo
