// The fixed-layout records of the DXF reader: the element header and the bodies of the entity kinds,
// the layer, line-type and style tables and the block descriptor. The drawing source, the import
// engine and the feature table read the bodies at these offsets.
#pragma once

#include "foundation/SIGLIB.h"         // TDRect
#include "foundation/DSysUtil_Types.h" // TShortString

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tarvo {

// Keywords of group 0 and 2 values, in the sorted order of their texts; NONE_ is no keyword.
enum TDxfKey : uint8_t {
    NONE_,
    A3FACE_,
    A3LINE_,
    APPID_,
    ARC_,
    ATTDEF_,
    ATTRIB_,
    BLOCK_,
    BLOCKS_,
    CIRCLE_,
    CLASSES_,
    DIMENSION_,
    DIMSTYLE_,
    DWGMRG_,
    ENDBLK_,
    ENDSEC_,
    ENDTAB_,
    ENTITIES_,
    EOF_,
    HATCH_,
    HEADER_,
    INSERT_,
    LAYER_,
    LINE_,
    LTYPE_,
    LWPOLYLINE_,
    OBJECTS_,
    POINT_,
    POLYLINE_,
    SECTION_,
    SEQEND_,
    SHAPE_,
    SOLID_,
    STYLE_,
    TABLE_,
    TABLES_,
    TEXT_,
    THUMBNAILIMAGE_,
    TRACE_,
    UCS_,
    VERTEX_,
    VIEW_,
    VPORT_
};
constexpr int32_t DxfKeyCount = 42;

#pragma pack(push, 1)

// A point of a body: X, Y (and Z). Body records are packed: their members are read by value, never
// bound to a reference.
struct TDPRec2D {
    double X = 0;
    double Y = 0;
    TDPoint XY() const { return {X, Y}; }
};

struct TDPRec3D {
    double X = 0;
    double Y = 0;
    double Z = 0;
    TDPoint XY() const { return {X, Y}; }
};

struct TAcadDispHdr {
    uint8_t Lvl = 0;        // layer number
    uint8_t Color = 0;      // colour as in the file: 0 (BYBLOCK) and 256 (BYLAYER) take the layer's
    uint8_t Ltype = 0;      // line-type number
    uint16_t LtScale = 0;   // line-type scale x 1000
};

struct TAcadElemHdr {
    uint8_t Typ = 0;   // TDxfKey of the entity
    uint8_t estat = 0; // bit 0 selected
    TAcadDispHdr dh;
    int32_t Len = 0;  // body bytes
    int32_t DAdr = 0; // position of the body in the body stream
    TDRect Lim;       // box, drawing coordinates
};

struct TDxfLineBody {
    TDPRec3D A;
    TDPRec3D B;
};

struct TDxfCircleBody {
    TDPRec3D S;
    double R = 0;
};

struct TDxfArcBody {
    TDPRec3D S;
    double R = 0;
    double Start = 0; // degrees
    double End = 0;
};

struct TDxfShapeBody {
    TDPRec3D B;
    uint16_t iName = 0; // in the shape-name pool
    float Size = 0;
    float WidthF = 0;
    int32_t Rot = 0;  // 1e-4 degree
    int32_t Skos = 0; // 1e-4 degree
};

// LWPOLYLINE: this head, then the vertices.
struct TDxfLwPolyHdr {
    uint16_t n = 0;
    float Width = 0; // constant width, group 43
    uint8_t Flags = 0; // group 70, bit 0 closed
};

struct TAcadLWVert {
    TDPRec2D B2;
    float tl1 = 0; // start width
    float tl2 = 0; // end width
    float vyduti = 0; // bulge
};

// POLYLINE: this head, then the vertex records.
struct TDxfPolyHdr {
    uint16_t n = 0; // records
    uint8_t Flags = 0; // group 70
    uint8_t G75 = 0;
    uint16_t G71 = 0;
    uint16_t G72 = 0;
    float W1 = 0; // default widths, groups 40 and 41
    float W2 = 0;
};

// A vertex record; in a face record of a polyface mesh the 16 bytes from tl1 hold sit.
struct TAcadVert {
    TDPRec3D B;
    TAcadDispHdr vh;
    uint8_t Atr = 0; // group 70
    float tl1 = 0;
    float tl2 = 0;
    float vyduti = 0;
    float zakriv = 0; // curve-fit tangent direction
    // The four vertex numbers of a face record (groups 71 to 74).
    void GetSit(int32_t (&sit)[4]) const { std::memcpy(sit, &tl1, sizeof sit); }
    void SetSit(const int32_t (&sit)[4]) { std::memcpy(&tl1, sit, sizeof sit); }
};

struct TDxf3DFaceBody {
    uint16_t Edges = 0; // group 70
    TDPRec3D C[4];
    double Thick = 0;
};

// TRACE and SOLID.
struct TDxfTraceBody {
    TDPRec3D C[4];
    double Thick = 0;
    double Ext[3] = {};
};

struct TDxfInsertBody {
    TDPRec3D B;
    uint16_t iName = 0; // in the block-name pool
    uint16_t Cols = 1;
    uint16_t Rows = 1;
    int32_t AttFollow = 0; // group 66
    double Rot = 0;        // degrees
    double ScaleX = 1;
    double ScaleY = 1;
    double ScaleZ = 1;
    double ColSp = 0;
    double RowSp = 0;
};

struct TAcadStocVel {
    float Vel = 0;    // height
    float Merx = 0;   // width factor
    int32_t Stoc = 0; // rotation, 1e-4 degree
    int32_t Skos = 0; // oblique angle, 1e-4 degree
};

// The head of a TEXT or ATTRIB body; the TxLen bytes of the text and a zero byte follow.
struct TAcadTx1Rec_ {
    TDPRec3D B;  // insertion point
    TDPRec3D B1; // alignment point
    TAcadStocVel St;
    uint8_t TxGener = 0;
    uint8_t HJust = 0;
    uint8_t VJust = 0;
    uint8_t xxx = 0; // flags of an ATTRIB
    int16_t TxStyl = 0;
    uint16_t TxLen = 0;
};

// Layer table entry.
struct TLayer {
    TShortString<63> jmeno;
    uint8_t atr = 0;
    uint8_t col = 0;  // |group 62|
    uint8_t cara = 0; // line-type number
    uint16_t kat = 0;
};

// Line-type table entry.
struct TLType {
    uint16_t Iname = 0; // name number in the shape-name pool
    uint8_t atr = 0;
    uint8_t typc = 0; // the program's line style
    uint8_t complex = 0;
    uint8_t shpnum = 0;
    uint8_t nSeg = 0;
    float Vzor[8] = {}; // running sums of |dash|
};

// Text-style table entry.
struct TStyl {
    TShortString<63> jmeno;
    uint16_t atr = 0;
    uint8_t MapaF = 0; // vector font number
    bool JeShx = false;
    TShortString<79> Soubor;
    float vyska = 0;
    float skos = 0;
};

struct TAcadBlockDsc {
    uint16_t iName = 0; // name number in the block-name pool
    uint8_t atr = 0;
    uint8_t Lvl = 0;
    uint16_t iBname = 0; // description
    uint16_t iPath = 0;  // external-reference path
    TDPRec3D B;          // base point
    uint16_t nElem = 0;
    uint16_t nAtr = 0;
    int32_t ElAdr = 0; // first element in the block stream
    int32_t adr1atr = 0;
};

#pragma pack(pop)

static_assert(sizeof(TDPRec2D) == 16 && sizeof(TDPRec3D) == 24 && sizeof(TAcadDispHdr) == 5);
static_assert(sizeof(TAcadElemHdr) == 47 && offsetof(TAcadElemHdr, dh) == 2 &&
              offsetof(TAcadElemHdr, dh) + offsetof(TAcadDispHdr, LtScale) == 5 &&
              offsetof(TAcadElemHdr, Len) == 7 && offsetof(TAcadElemHdr, DAdr) == 11 &&
              offsetof(TAcadElemHdr, Lim) == 15);
static_assert(sizeof(TDxfLineBody) == 48 && sizeof(TDxfCircleBody) == 32 && sizeof(TDxfArcBody) == 48);
static_assert(sizeof(TDxfShapeBody) == 42 && offsetof(TDxfShapeBody, iName) == 24 &&
              offsetof(TDxfShapeBody, Size) == 26 && offsetof(TDxfShapeBody, WidthF) == 30 &&
              offsetof(TDxfShapeBody, Rot) == 34 && offsetof(TDxfShapeBody, Skos) == 38);
static_assert(sizeof(TDxfLwPolyHdr) == 7 && offsetof(TDxfLwPolyHdr, Flags) == 6);
static_assert(sizeof(TAcadLWVert) == 28 && offsetof(TAcadLWVert, tl1) == 16 && offsetof(TAcadLWVert, vyduti) == 24);
static_assert(sizeof(TDxfPolyHdr) == 16 && offsetof(TDxfPolyHdr, G75) == 3 && offsetof(TDxfPolyHdr, G71) == 4 &&
              offsetof(TDxfPolyHdr, G72) == 6 && offsetof(TDxfPolyHdr, W1) == 8 && offsetof(TDxfPolyHdr, W2) == 12);
static_assert(sizeof(TAcadVert) == 46 && offsetof(TAcadVert, vh) == 24 && offsetof(TAcadVert, Atr) == 29 &&
              offsetof(TAcadVert, tl1) == 30 && offsetof(TAcadVert, vyduti) == 38 && offsetof(TAcadVert, zakriv) == 42);
static_assert(sizeof(TDxf3DFaceBody) == 106 && offsetof(TDxf3DFaceBody, C) == 2 &&
              offsetof(TDxf3DFaceBody, Thick) == 98);
static_assert(sizeof(TDxfTraceBody) == 128 && offsetof(TDxfTraceBody, Thick) == 96 &&
              offsetof(TDxfTraceBody, Ext) == 104);
static_assert(sizeof(TDxfInsertBody) == 82 && offsetof(TDxfInsertBody, iName) == 24 &&
              offsetof(TDxfInsertBody, Cols) == 26 && offsetof(TDxfInsertBody, Rows) == 28 &&
              offsetof(TDxfInsertBody, AttFollow) == 30 && offsetof(TDxfInsertBody, Rot) == 34 &&
              offsetof(TDxfInsertBody, ScaleX) == 42 && offsetof(TDxfInsertBody, ColSp) == 66 &&
              offsetof(TDxfInsertBody, RowSp) == 74);
static_assert(sizeof(TAcadTx1Rec_) == 72 && offsetof(TAcadTx1Rec_, B1) == 24 && offsetof(TAcadTx1Rec_, St) == 48 &&
              offsetof(TAcadTx1Rec_, St) + offsetof(TAcadStocVel, Stoc) == 56 &&
              offsetof(TAcadTx1Rec_, TxGener) == 64 && offsetof(TAcadTx1Rec_, HJust) == 65 &&
              offsetof(TAcadTx1Rec_, VJust) == 66 && offsetof(TAcadTx1Rec_, xxx) == 67 &&
              offsetof(TAcadTx1Rec_, TxStyl) == 68 && offsetof(TAcadTx1Rec_, TxLen) == 70);
static_assert(sizeof(TLayer) == 69 && offsetof(TLayer, atr) == 64 && offsetof(TLayer, kat) == 67);
static_assert(sizeof(TLType) == 39 && offsetof(TLType, nSeg) == 6 && offsetof(TLType, Vzor) == 7);
static_assert(sizeof(TStyl) == 156 && offsetof(TStyl, atr) == 64 && offsetof(TStyl, MapaF) == 66 &&
              offsetof(TStyl, Soubor) == 68 && offsetof(TStyl, vyska) == 148 && offsetof(TStyl, skos) == 152);
static_assert(sizeof(TAcadBlockDsc) == 44 && offsetof(TAcadBlockDsc, B) == 8 &&
              offsetof(TAcadBlockDsc, nElem) == 32 && offsetof(TAcadBlockDsc, ElAdr) == 36);

// The heads before vertices or text: the records above are the one layout that the reader writes
// and the drawing source reads.
constexpr int32_t DxfTextHeadLen = int32_t(sizeof(TAcadTx1Rec_));
constexpr int32_t DxfLwHeadLen = int32_t(sizeof(TDxfLwPolyHdr));
constexpr int32_t DxfPolyHeadLen = int32_t(sizeof(TDxfPolyHdr));

} // namespace tarvo
