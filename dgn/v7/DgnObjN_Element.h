// The decoded DGN V7 element: header facts, body facts, the linkages found and the raw bytes of the
// element in the file's layout. Readers fill E and decode it; E holds ElLen bytes of a fitting
// element.
#pragma once

#include "foundation/SIGLIB.h" // TLRect, TDRect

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

#pragma pack(pop)

static_assert(sizeof(TDgnElFeatRec) == 12 && offsetof(TDgnElFeatRec, Styl) == 6);
static_assert(sizeof(TUserFeatRec) == 128 && offsetof(TUserFeatRec, Stat) == 24);

struct TDgnLineStyl {
    int32_t Num = 0;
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
    int32_t aAttrN = 0;                           // linkages found
    std::array<int32_t, DgnMaxLinkages> pAttrN{}; // their positions in E
    std::array<int32_t, DgnMaxLinkages> AttrLN{}; // and lengths
    int32_t CharSpace = 0;
    TLRect ElRect; // range in file units
    TDRect ElLim;  // range in world coordinates
    TDgnLineStyl LineStyl;
    TUserFeatRec FeatRec;
    std::array<uint8_t, DgnMaxElemBytes> E{};
};

} // namespace tarvo
