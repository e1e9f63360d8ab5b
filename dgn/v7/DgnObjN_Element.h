// The decoded DGN V7 element: header facts, body facts, the linkages found and the raw bytes of the
// element in the file's layout. Readers fill E and decode it; E holds ElLen bytes of a fitting
// element.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TParcIdentN
#include "foundation/SIGLIB.h"           // TLRect, TDRect

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvo {

constexpr int32_t DgnMaxElemBytes = 6692; // the largest element a file may hold
constexpr int32_t DgnMaxLinkages = 24;
constexpr int32_t DgnHeaderBytes = 28; // level, type, words to follow, range
constexpr uint8_t DgnEndMarker = 255;

#pragma pack(push, 1)

// An element's appearance: Typ 0 cell or shared cell, 1 text, 2 line-like, 255 other.
struct TDgnElFeatRec {
    uint8_t Typ = 0;
    uint8_t Lvl = 0;
    uint8_t Col = 0;
    uint8_t Sil = 0; // weight
    uint8_t FillTyp = 0;
    uint8_t FillCol = 0;
    uint16_t Styl = 0; // line style 0..7 or a user line-style number
    // Cells: the name as two Radix-50 words; texts: font (low byte) and justification of word 0.
    std::array<uint16_t, 2> Cell{};
};

// An element's appearance as drawn (Vyk) and as the user wants it shown (Uzi).
struct TUserFeatRec {
    TDgnElFeatRec Vyk;
    TDgnElFeatRec Uzi;
    int32_t Stat = 0;               // bit 0: shown
    std::array<uint8_t, 20> Name{}; // length byte, then up to 19 characters
    std::array<uint8_t, 80> Hint{}; // length byte, then up to 79 characters
};

// The feature of an element as the feature tables key it.
struct TDgnFeatRec {
    uint8_t TYP = 0; // the type as reported (type + 100 in a 3D file)
    uint8_t LVL = 0;
    uint16_t Symb = 0;
    std::array<uint16_t, 2> Cell{};
};

// The feature test record of parcel-text masks.
// Atr: which attributes a group's record tests (8 level, 4 colour, 2 weight, 1 style; 0 a group
// that is off); Symb: colour x 256 + weight x 8 + style.
struct TFeatTstRec {
    uint8_t Atr = 0;
    uint8_t Lvl = 0;
    uint16_t Symb = 0;
    // The record as one number: Atr in bits 0-7, Lvl in 8-15, Symb in 16-31.
    uint32_t Maska() const { return Atr | uint32_t{Lvl} << 8 | uint32_t{Symb} << 16; }
};

#pragma pack(pop)

static_assert(sizeof(TDgnFeatRec) == 8 && sizeof(TFeatTstRec) == 4);
static_assert(sizeof(TDgnElFeatRec) == 12 && offsetof(TDgnElFeatRec, Styl) == 6);
static_assert(sizeof(TUserFeatRec) == 128 && offsetof(TUserFeatRec, Stat) == 24);

// Headers whose word at byte 36 is the total length of their components (and their own words past 19).
constexpr bool DgnComplexHeaderType(int32_t typ) {
    return typ == 2 || typ == 7 || typ == 12 || typ == 14 || typ == 18 || typ == 19;
}
// Types 5, 8, 9, 10, 34, 56 and 66 carry no graphics.
constexpr bool DgnNoGrafType(int32_t typ) {
    return typ == 5 || typ == 8 || typ == 9 || typ == 10 || typ == 34 || typ == 56 || typ == 66;
}
// The feature kind of a plane element type: 0 a cell or shared cell, 1 a text, 2 line-like, 255 other.
constexpr uint8_t DgnFeatureKind(int32_t typ) {
    switch (typ) {
    case 2:
    case 35:
        return 0;
    case 17:
        return 1;
    case 3:
    case 4:
    case 6:
    case 11:
    case 12:
    case 14:
    case 15:
    case 16:
        return 2;
    default:
        return 255;
    }
}
// The graphic types of the element index and the level counts: 2-4, 6, 7, 11-28, 33, 35, 36.
constexpr bool DgnIndexGrafType(int32_t typ) {
    return (typ >= 2 && typ <= 4) || typ == 6 || typ == 7 || (typ >= 11 && typ <= 28) || typ == 33 ||
           typ == 35 || typ == 36;
}

// The length of the linkage that starts at p (two bytes there): a user-data linkage (bit 4 of its
// second byte) is 2 * its first byte + 2 bytes long, any other 8.
inline int32_t DgnLinkageLen(const uint8_t* p) {
    return (p[1] & 0x10) ? p[0] * 2 + 2 : 8;
}

// The 8-character label of a database kind by its linkage id (6513 "DBF     " ... 29171 "RIS     "); none
// for another id.
const char* DgnDbKindName(uint16_t Id);

#pragma pack(push, 1)

// One record of a design file's element index, in file order of the elements that are not deleted.
struct TDgnElAdr {
    uint8_t eTyp = 0; // type byte (bit 7 set once the element is deleted)
    uint8_t eLev = 0; // level byte; bit 6 is the element's selection flag
    uint16_t eLen = 0;
    // Cell window covering the element's range: first and last cell in the layout of the display's
    // TLOkoLim (x in the high, y in the low half); zero for non-graphic elements.
    std::array<uint32_t, 2> eLim{};
    uint32_t DAdr = 0; // byte position in the file
};

// The high byte of a library cell's properties that marks a point cell: placed, it takes the placement's
// level and symbology.
constexpr uint8_t DgnPointCellProps = 18;

// The cell library header element (type 1) up to its description.
struct TDgnCellHdr {
    uint8_t Lev = 0;
    uint8_t Typ = 0;
    uint16_t Wtf = 0; // words to follow
    std::array<uint32_t, 6> Range{};
    uint16_t CellTyp = 0;
    uint16_t AttrInd = 0;
    std::array<uint16_t, 2> Name{}; // Radix-50, six characters
    // Words of the cell from byte 38 on; the components take (DescWords - Wtf + 17) * 2 bytes.
    uint16_t DescWords = 0;
    uint16_t Props = 0;
    uint16_t Symb = 0;
    uint16_t Class = 0;
    std::array<uint16_t, 4> LvlMask{};
    std::array<uint16_t, 9> Desc{}; // Radix-50, 27 characters
};

#pragma pack(pop)

static_assert(sizeof(TDgnElAdr) == 16 && offsetof(TDgnElAdr, eLen) == 2 && offsetof(TDgnElAdr, eLim) == 4 &&
              offsetof(TDgnElAdr, DAdr) == 12);
static_assert(sizeof(TDgnCellHdr) == 70 && offsetof(TDgnCellHdr, CellTyp) == 28 &&
              offsetof(TDgnCellHdr, Name) == 32 && offsetof(TDgnCellHdr, DescWords) == 36 &&
              offsetof(TDgnCellHdr, LvlMask) == 44 && offsetof(TDgnCellHdr, Desc) == 52);

struct TDgnLineStyl {
    int32_t SID = 0;
    std::string Name; // once looked up
};

struct TDgnElement {
    int32_t El_Ind = 0;   // index number, from 1
    int32_t El_Start = 0; // index number of the complex header the element belongs to
    int32_t ElLen = 0;    // bytes
    int32_t ASSOC_ID = 0;
    uint8_t ElTyp = 0; // 0..127, 255 the end marker
    uint8_t ElLev = 0; // 0..63
    uint8_t ElFCol = 0;
    uint8_t CellTyp = 0;
    uint8_t ElFill = 0; // 0 none, 1 in the element's colour, 2 in another colour
    bool ElUserStyl = false;
    bool ElNoGraf = false;
    bool ElZru = false; // deleted
    bool ElKom = false; // component of a complex element
    bool ElHole = false;
    bool ElDepend = false;
    bool ElSelect = false;
    bool ElJeFill = false;
    int32_t ID_MA_ = 0; // identifiers of 6513 linkages of kinds 7781 and 7782
    int32_t ID_DI_ = 0;
    int32_t nAttrN = 0;                           // linkages found
    int32_t aAttrN = -1;                          // the linkage FindElemAtr found last
    std::array<int32_t, DgnMaxLinkages> pAttrN{}; // their positions in E
    std::array<int32_t, DgnMaxLinkages> AttrLN{}; // and lengths
    int32_t CharSpace = 0;
    TLRect ElRect; // range in file units
    TDRect ElLim;  // range in world coordinates
    TDgnLineStyl LineStyl;
    TUserFeatRec FeatRec;
    TParcIdentN KN; // from a parcel linkage
    TDgnElAdr A;    // the element's index record
    std::array<uint8_t, DgnMaxElemBytes> E{};
};

// The header facts of the 28 bytes at the start of E: the end marker's state for type byte 255, else
// type, level, flags, length, non-graphic kind and the range in file units; not selected.
void DgnDecodeHeader(TDgnElement& El);
// The feature of a decoded header's body: the hole and dependent flags, the cell type, and for a
// graphic element the feature kind, the cell or font words and the symbology split into colour,
// weight and style. Stat 1 for a graphic element; false (Typ 255) for a non-graphic one.
bool DgnDecodeFeature(TDgnElement& El);
// The name of a shared-cell instance (the text at byte 164, six characters at most), and as two
// Radix-50 words.
std::string DgnShrCellName(const TDgnElement& El);
std::array<uint16_t, 2> DgnShrCellNameWords(const TDgnElement& El);

} // namespace tarvo
