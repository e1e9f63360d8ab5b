// Records shared by the display core, the element store and the tools, with their small helpers:
// the display header, text parameters, the entity header, 16-bit cell boxes, text justification,
// parcel type and element codes, database-layer type names, and the setters of the search-mode words.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TDRect, TWRect

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvo {

// TDispHdr::BruS of an element drawn without fill.
constexpr uint16_t NoFill = 1;

#pragma pack(push, 1)

// Appearance of an element, compared and copied as one 64-bit value.
struct TDispHdr {
    uint8_t PenC = 0;  // pen colour index
    uint8_t PenW = 0;  // weight, units of 0.04 mm of presentation
    uint16_t PenS = 0; // line style, 0 solid
    uint8_t xxxx = 0;
    uint8_t BruC = 0;  // fill colour index
    uint16_t BruS = 0; // fill style: 0 solid, 1 none (NoFill); bit 15 a hatch whose number - 1 is in the low bits
    friend bool operator==(const TDispHdr&, const TDispHdr&) = default;
};

struct TGdsTxParam {
    uint16_t fn = 0; // font number
    uint8_t CernaT = 0;
    uint8_t TypRfl = 0;
    uint16_t fc = 0; // justification code
    uint8_t TypRam = 0;
    uint8_t ColRam = 0;
    double ExtMez = 0; // character spacing
    double mx = 0;
    double my = 0;
    TDispHdr dhdr;
};

// Head of an entity record; the display header follows at byte 44.
struct TEntityHdr {
    uint8_t EntTyp = 0; // kind of element, 0 none
    uint8_t ELevel = 0;
    int32_t EntSize = 0; // bytes of the whole record
    int32_t EntAtr = 0;
    uint16_t NVert = 0; // vertices, or characters of a text
    TDRect RL;          // limit rectangle in source coordinates
};

#pragma pack(pop)

static_assert(sizeof(TDispHdr) == 8 && offsetof(TDispHdr, PenS) == 2 && offsetof(TDispHdr, BruS) == 6);
static_assert(sizeof(TGdsTxParam) == 40 && offsetof(TGdsTxParam, ExtMez) == 8 &&
              offsetof(TGdsTxParam, dhdr) == 32);
static_assert(sizeof(TEntityHdr) == 44 && offsetof(TEntityHdr, EntSize) == 2 &&
              offsetof(TEntityHdr, NVert) == 10 && offsetof(TEntityHdr, RL) == 12);

// Whether a cell lookup creates a missing cell.
enum stFindOko : uint8_t { stFind, stCreate };

// Search-mode words: the current word gets the base word and the bits.
void NastavGlobFlags(uint16_t bits);
// On: both words get the bits 0x1001; off: both lose 0x1000.
void NastavFlag1001(bool on);

// 16-bit cells of stored units (0.01 m): X cell in the high word, Y cell in the low word; a cell
// outside 0..65535 is 65535 above and 0 below (and for values that are not numbers).
uint32_t BodNaCelu16(const TDPoint& p);
// Cell boxes: X1 and X2 the low words (Y cells), Y1 and Y2 the high words (X cells).
TWRect BodNaBox16(const TDPoint& p);
void RozsirBox16(const TDPoint& p, TWRect& box);
bool PrekryvBox16(const TWRect& a, const TWRect& b);

TDispHdr NaplnAtrRec(uint8_t a, uint8_t b, uint16_t w1, uint8_t c, uint8_t d, uint16_t w2);
// Sizes to multiples of 0.02 within 0.1..1310.7; mx 0 takes the new my.
void NormujTxParam(TGdsTxParam& p);
// Justification code of a label placed in the direction from A to B.
uint8_t JustifikaceDleSmeru(const TDPoint& a, const TDPoint& b);
int32_t ZdpSkToParcTyp(int32_t sk, int32_t zdp, bool hasOrigin);
void RozlozKodPrvku(int32_t code, int32_t& hundreds, int32_t& tens, int32_t& units);
// Index of a database-layer type name (blanks around it and case ignored), 0 when unknown.
int32_t DbTypZeJmena(std::string_view name);

} // namespace tarvo
