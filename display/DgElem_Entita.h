// The entity record of one drawing element: a 44-byte head, the display header at 44 and a body
// from 52 whose reading depends on the kind. Owners copy exactly EntSize bytes, so an owned record
// is usually shorter than the declared one; the body is read through accessors at fixed offsets.
#pragma once

#include "foundation/DAGeom.h"           // TGDPoint
#include "foundation/DLibType_Records.h" // TEntityHdr, TDispHdr
#include "foundation/DSysUtil_Palette.h" // TFontDesc
#include "foundation/SIGLIB.h"           // TDPoint, TDRect
#include "foundation/SIGLIB_Transf.h"    // T2DTransf

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarvo {

class TGdsComplexElem;

// Kinds of element (EntTyp).
enum : uint8_t {
    et_Line = 1,         // segment A1–A2
    et_StraightLine = 2, // construction line with end symbols, SAtr
    et_Circle = 3,       // centre A1, radius at 68
    et_Circle3B = 4,     // circle through A1, A2, A3
    et_Ellipse = 5,      // inscribed in the box of A1, A2
    et_EllipseTR = 6,    // TR maps the unit circle
    et_Arc3B = 7,        // arc through A1, A2, A3
    et_EllipseArc = 8,   // four points from 52
    et_EllipseArcTR = 9, // TR; start and sweep in R2
    et_Rect2P = 10,      // rectangle given by two points
    et_RectTR = 11,      // TR maps the square (-1, -1)..(1, 1)
    et_Rect2C = 12,      // rectangle by two corners
    et_RectR1 = 13,      // R1 (zoom window)
    et_Symbol = 14,      // patr at the first corner of RL
    et_SymbolRow = 15,   // patr, then NVert points from 70
    et_Polyline = 16,    // NVert points from 52
    et_Polygon = 17,     // NVert points from 52
    et_StructLine = 18,  // NVert TGDPoint from 52
    et_Grid = 19,        // TR, X1 of R2
    et_Dot = 20,         // at the first corner of RL
    et_Text = 21,        // TX, characters from 80
    et_Text2 = 22,       // characters from 80
    et_PrintPage = 25,   // TR
    et_Dot2 = 26,        // at the first corner of RL
    et_TwoCircles = 27,  // centre A1, radii at 68 and 76
    et_Image = 28,       // IMG, file name from 73
    et_TextRect = 29,    // TR, then TXR with its characters from 160
    et_Complex = 30,     // root of a complex element: O at 52
};

#pragma pack(push, 1)

struct T_PunktRec {
    uint16_t Symb = 0; // symbol number, its low byte the symbol type
    double Vel = 0;    // size, millimetres
    double Rot = 0;    // rotation
};

// Laid out with the natural alignment of its fields (72 bytes), padding explicit.
struct T_SAtr {
    TDRect R;             // end points P1 = (X1, Y1), P2 = (X2, Y2)
    uint16_t options = 0; // bits 0-1 extent, 4 gap at P1, 8 gap at P2, 16 arrow
    uint16_t pad1 = 0;
    int32_t s1 = 0; // symbol types at P1 and P2, 0 none
    int32_t s2 = 0;
    uint32_t pad2 = 0;
    double vel1 = 0; // symbol sizes, millimetres
    double vel2 = 0;
    uint8_t scol1 = 0; // symbol colours
    uint8_t scol2 = 0;
    uint8_t pad3[6] = {};
};

// Indication of a measured distance: the two end points, and in units of 0.05 mm of presentation
// the gap at the start (X1), the start stroke (Y1), the gap at the end (X2) and the end stroke (Y2).
struct T_NaznacMer {
    TDRect B;
    TWRect P;
};

// Head of a text body; its characters follow.
struct TGDTextElem {
    TFontDesc FontDesc;
    TDPoint XY;        // anchor
    uint8_t Centr = 0; // justification 1..9
    uint8_t Transp = 0;
    uint8_t pomc = 0;
    uint8_t TxAtr = 0; // bit 16: the rotation follows the view
};

// Head of an image body; the file name follows.
struct TGDImageElem {
    TDPoint XY;
    float scale = 0;
    uint8_t centr = 0;
};

// The declared record, room for a text of 8192 characters.
struct TEntita {
    static constexpr size_t BodyOfs = 52;
    static constexpr size_t A2Ofs = 68, A3Ofs = 84, RadiusOfs = 68, Radius2Ofs = 76;
    static constexpr size_t ABodOfs = 70, TxtOfs = 80, R2Ofs = 100, TXROfs = 132, TXRTxtOfs = 160;
    static constexpr size_t ImgNameOfs = 73, TextXYOfs = 60;

    TEntityHdr eh;
    TDispHdr dhdr;
    uint8_t body[8220];

    // Fields of the body by value: the record is packed, so no reference to a field is handed out.
    template <class T> T Get(size_t ofs) const {
        T v;
        std::memcpy(&v, Bytes() + ofs, sizeof v);
        return v;
    }
    template <class T> void Set(size_t ofs, const T& v) { std::memcpy(Bytes() + ofs, &v, sizeof v); }

    TDPoint A1() const { return Get<TDPoint>(BodyOfs); }
    TDPoint A2() const { return Get<TDPoint>(A2Ofs); }
    TDPoint A3() const { return Get<TDPoint>(A3Ofs); }
    void SetA1(const TDPoint& p) { Set(BodyOfs, p); }
    void SetA2(const TDPoint& p) { Set(A2Ofs, p); }
    void SetA3(const TDPoint& p) { Set(A3Ofs, p); }
    double Radius() const { return Get<double>(RadiusOfs); }
    double Radius2() const { return Get<double>(Radius2Ofs); }
    TDRect R1() const { return Get<TDRect>(BodyOfs); }
    T2DTransf TR() const { return Get<T2DTransf>(BodyOfs); }
    void SetTR(const T2DTransf& t) { Set(BodyOfs, t); }
    TDRect R2() const { return Get<TDRect>(R2Ofs); }
    T_PunktRec patr() const { return Get<T_PunktRec>(BodyOfs); }
    T_SAtr SAtr() const { return Get<T_SAtr>(BodyOfs); }
    TGDTextElem TX() const { return Get<TGDTextElem>(BodyOfs); }
    TGDTextElem TXR() const { return Get<TGDTextElem>(TXROfs); }
    TGDImageElem IMG() const { return Get<TGDImageElem>(BodyOfs); }
    TGdsComplexElem* O() const { return Get<TGdsComplexElem*>(BodyOfs); }
    // Count 8-bit characters from ofs (texts, file names), cut at the end of the record.
    std::string_view Chars(size_t ofs, int64_t count) const {
        const int64_t room = std::max<int64_t>(int64_t(eh.EntSize) - int64_t(ofs), 0);
        return {reinterpret_cast<const char*>(Bytes() + ofs), size_t(std::clamp<int64_t>(count, 0, room))};
    }

    // Vertex arrays. Their element types are packed (alignment 1), so they may sit at any offset.
    TDPoint* PAPoint() { return reinterpret_cast<TDPoint*>(Bytes() + BodyOfs); }
    const TDPoint* PAPoint() const { return reinterpret_cast<const TDPoint*>(Bytes() + BodyOfs); }
    TDPoint* ABod() { return reinterpret_cast<TDPoint*>(Bytes() + ABodOfs); }
    const TDPoint* ABod() const { return reinterpret_cast<const TDPoint*>(Bytes() + ABodOfs); }
    TGDPoint* GPoint() { return reinterpret_cast<TGDPoint*>(Bytes() + BodyOfs); }
    const TGDPoint* GPoint() const { return reinterpret_cast<const TGDPoint*>(Bytes() + BodyOfs); }

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(this); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};

// The root of a complex element: kind 30 and the element itself.
struct TEntita0 {
    TEntityHdr eh;
    TDispHdr dhdr;
    TGdsComplexElem* O = nullptr;
};

#pragma pack(pop)

static_assert(alignof(TDPoint) == 1 && alignof(TGDPoint) == 1);
static_assert(sizeof(T_PunktRec) == 18 && offsetof(T_PunktRec, Vel) == 2 && offsetof(T_PunktRec, Rot) == 10);
static_assert(sizeof(T_SAtr) == 72 && offsetof(T_SAtr, options) == 32 && offsetof(T_SAtr, s1) == 36 &&
              offsetof(T_SAtr, s2) == 40 && offsetof(T_SAtr, vel1) == 48 && offsetof(T_SAtr, vel2) == 56 &&
              offsetof(T_SAtr, scol1) == 64 && offsetof(T_SAtr, scol2) == 65);
static_assert(sizeof(T_NaznacMer) == 40 && offsetof(T_NaznacMer, P) == 32);
static_assert(sizeof(TGDTextElem) == 28 && offsetof(TGDTextElem, XY) == 8 &&
              offsetof(TGDTextElem, Centr) == 24 && offsetof(TGDTextElem, TxAtr) == 27);
static_assert(sizeof(TGDImageElem) == 21 && offsetof(TGDImageElem, scale) == 16);
static_assert(sizeof(TEntita) == 8272 && offsetof(TEntita, eh) == 0 && offsetof(TEntita, dhdr) == 44 &&
              offsetof(TEntita, body) == TEntita::BodyOfs);
static_assert(offsetof(TEntita, eh) + offsetof(TEntityHdr, EntSize) == 2 &&
              offsetof(TEntita, eh) + offsetof(TEntityHdr, NVert) == 10 &&
              offsetof(TEntita, eh) + offsetof(TEntityHdr, RL) == 12);
static_assert(TEntita::BodyOfs + sizeof(TDPoint) == TEntita::A2Ofs && TEntita::A2Ofs + 16 == TEntita::A3Ofs);
static_assert(TEntita::BodyOfs + sizeof(T_PunktRec) == TEntita::ABodOfs);
static_assert(TEntita::BodyOfs + sizeof(TGDTextElem) == TEntita::TxtOfs);
static_assert(TEntita::BodyOfs + offsetof(TGDTextElem, XY) == TEntita::TextXYOfs);
static_assert(TEntita::BodyOfs + sizeof(T2DTransf) == TEntita::R2Ofs &&
              TEntita::R2Ofs + 32 == TEntita::TXROfs);
static_assert(TEntita::TXROfs + sizeof(TGDTextElem) == TEntita::TXRTxtOfs);
static_assert(TEntita::BodyOfs + sizeof(TGDImageElem) == TEntita::ImgNameOfs);
static_assert(TEntita::BodyOfs + sizeof(T_SAtr) == 124);
static_assert(sizeof(TEntita0) == 60 && offsetof(TEntita0, O) == TEntita::BodyOfs);

using PEntita = TEntita*;

// The bytes a record of kind EntTyp needs for what its kind reads, with NVert vertices (characters
// of texts and file names): at least the head and the display header.
int64_t EntitaNeededSize(uint8_t EntTyp, int64_t NVert);
// The record holds what its kind reads: every reader of records skips one that does not.
inline bool EntitaHolds(const TEntita& e) {
    return e.eh.EntSize >= int32_t(TEntita::BodyOfs) && e.eh.EntSize >= EntitaNeededSize(e.eh.EntTyp, e.eh.NVert);
}

} // namespace tarvo
