// The work drawing as a coordinate list sees it: what the list asks of the drawing source that owns it
// when that source is a work drawing. The work drawing implements it beside its drawing source; a list
// whose source does not implement it has no work drawing.
#pragma once

namespace tarvo {

struct TDSezRec_2;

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
};

} // namespace tarvo
