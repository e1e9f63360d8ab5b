// The work drawing as a coordinate list sees it: what the list asks of the drawing source that owns it
// when that source is a work drawing. The work drawing implements it beside its drawing source; a list
// whose source does not implement it has no work drawing.
#pragma once

#include "pointlists/SezXYZ0.h" // TDSezRec_2

#include <cstdint>

namespace tarvo {

// A saved point's change as the list reports it to the work drawing.
struct TDokonciZmenuBodu {
    // Bits: 1 any change but of the point code alone, 2 position, 8 height, 16 quality code, 64 a near
    // point that the drawing used was deleted, 128 a rewrite-only save, 256 survey method, 512
    // attribute, 1024 point code.
    uint32_t StZmen = 0;
    int32_t VyloucenyElem = 0;
    int32_t APid = -1; // the record index at the list's cursor
    TDSezRec_2 BodS;   // the point before
    TDSezRec_2 BodN;   // the point as saved
};

class TSezPracKresba {
public:
    virtual ~TSezPracKresba() = default;

    // The index of the points lying on selected elements, and its test.
    virtual void InitBodyInSelObj() = 0;
    virtual void ClearBodyInSelObj() = 0;
    virtual bool BodInSelObj(const TDSezRec_2& Bod) = 0;
    // The point set of the chosen ownership sheet, and its test.
    virtual void InitBodyJednoLvObj() = 0;
    virtual void ClearBodyJednoLvObj() = 0;
    virtual bool BodInJednoLV(const TDSezRec_2& Bod) = 0;

    // The drawing's record of the point change that a save is reporting.
    virtual TDokonciZmenuBodu& DokonciZmenuBoduRec() = 0;
    // Applies the reported change to the elements that use the point.
    virtual void ZmenaPolohyBoduN(TDokonciZmenuBodu& Rec) = 0;
    // The point moved or got another code: every element that uses it follows.
    virtual void ZmenaPolohyBodu(const TDSezRec_2& Old, const TDSezRec_2& New) = 0;
    // The point's attribute and quality code go into every element lying on it.
    virtual void ZmenaTpBodu(const TDSezRec_2& Bod) = 0;
};

} // namespace tarvo
