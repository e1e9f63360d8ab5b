// Records of other subsystems' tables that the comparator object orders: the feature conversion rows
// of DGN, Fyt and DXF drawings, the DGN database-linkage entries and the insertion records of line fitting.
#pragma once

#include "foundation/DSysUtil_Types.h" // TShortString

#include <cstddef>
#include <cstdint>

namespace tarvo {

class TGdsDbLink;

#pragma pack(push, 1)

// A row of a DGN feature table: a symbology and the catalogue feature it converts to.
struct TDgnFeatureRec {
    uint16_t IDF = 0;    // row number, 1..
    uint16_t LyxIDF = 0; // linked catalogue feature, 0 = none
    uint8_t Typ = 0;     // 0 cell, 1 text, 2 line
    uint8_t LVL = 0;
    uint8_t COL = 0;
    uint8_t SIL = 0;
    int16_t STY = 0; // negative: a user line style of the table's style list
    uint16_t MFlaD = 0;
    TShortString<19> Name;
    uint8_t font = 0;
    TShortString<6> Cell;
    uint16_t txH = 0;
    uint16_t txW = 0;
    TShortString<39> Hint;
    int32_t CountEl = 0;
};

// A row of a DXF feature table.
struct TDxfFeatureRec {
    uint16_t IDF = 0;
    uint16_t LyxIDF = 0;
    uint8_t TypX = 0; // 0 block reference, 1 text, other values linear entities
    uint8_t LVL = 0;  // index into the table's layer list
    uint8_t SIL = 0;
    uint8_t STY = 0; // index into the table's line-type list
    uint16_t MFlaD = 0;
    TShortString<19> Name;
    uint8_t font = 0; // index into the table's text-style list
    uint8_t Col = 0;
    TShortString<21> Znb; // block name
    float ZnRot = 0;
    float ZnScale = 0;
    TShortString<39> Hint;
};

// A DXF feature row with the names of its text style and layer: the 102 bytes of TDxfFeatureRec
// (Typ in place of TypX), then TxSTY and Layer.
struct TDxfTxFeatureRec {
    uint16_t IDF = 0;
    uint16_t LyxIDF = 0;
    uint8_t Typ = 0;
    uint8_t LVL = 0;
    uint8_t SIL = 0;
    uint8_t STY = 0;
    uint16_t MFlaD = 0;
    TShortString<19> Name;
    uint8_t font = 0;
    uint8_t Col = 0;
    TShortString<21> Znb;
    float ZnRot = 0;
    float ZnScale = 0;
    TShortString<39> Hint;
    TShortString<29> TxSTY;
    TShortString<29> Layer;
};

// A row of a Fyt or OBR feature table: what the readers of those drawings deliver for one object.
struct TFytFeatureRec {
    uint16_t IDF = 0;
    uint16_t LyxIDF = 0;
    uint8_t Typ = 0; // TFeaTyp
    uint8_t LVL = 0;
    uint8_t SIL = 0;
    uint8_t STY = 0;
    uint16_t MFlaD = 0;
    TShortString<19> Name;
    uint8_t font = 0;
    TShortString<6> Znb; // symbol name
    TShortString<39> Hint;
};

// An entry of a DGN drawing's database-linkage index.
struct TDgnDbLnk0 {
    uint16_t DbID = 0;  // the linkage's user id
    uint16_t SecID = 0; // word 2 of a user-data linkage
    uint16_t EID = 0;   // entity number
    int64_t MaxLink = 0;
    TGdsDbLink* Olnk = nullptr; // the database link bound to the entry, not owned
};

// A point to insert into a line while fitting lines to points: the segment (index of its first vertex)
// and the stationing along it, the perpendicular offset and the index of the inserted point (-1 for a
// record that only marks a vertex).
struct TPoradiVlozeni {
    int32_t iZa = 0;
    double dSt = 0;
    double dKol = 0;
    int32_t iBod = -1;
};

#pragma pack(pop)

static_assert(sizeof(TDgnFeatureRec) == 88 && offsetof(TDgnFeatureRec, STY) == 8 &&
              offsetof(TDgnFeatureRec, font) == 32 && offsetof(TDgnFeatureRec, Cell) == 33 &&
              offsetof(TDgnFeatureRec, CountEl) == 84);
static_assert(sizeof(TDxfFeatureRec) == 102 && offsetof(TDxfFeatureRec, font) == 30 &&
              offsetof(TDxfFeatureRec, Znb) == 32 && offsetof(TDxfFeatureRec, ZnRot) == 54 &&
              offsetof(TDxfFeatureRec, Hint) == 62);
static_assert(sizeof(TDxfTxFeatureRec) == 162 && offsetof(TDxfTxFeatureRec, Hint) == 62 &&
              offsetof(TDxfTxFeatureRec, TxSTY) == 102 && offsetof(TDxfTxFeatureRec, Layer) == 132);
static_assert(sizeof(TFytFeatureRec) == 78 && offsetof(TFytFeatureRec, Name) == 10 &&
              offsetof(TFytFeatureRec, font) == 30 && offsetof(TFytFeatureRec, Znb) == 31 &&
              offsetof(TFytFeatureRec, Hint) == 38);
static_assert(offsetof(TDgnDbLnk0, EID) == 4 && offsetof(TDgnDbLnk0, Olnk) == 14);
static_assert(sizeof(TPoradiVlozeni) == 24 && offsetof(TPoradiVlozeni, dSt) == 4);

} // namespace tarvo
