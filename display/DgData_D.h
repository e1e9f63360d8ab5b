// DGN element drawing: the family of sources whose elements are kept in the DGN V7 element layout
// (DGN drawings, cell libraries and the sources that store elements that way). It decodes element
// headers and bodies into TDgnElement and draws simple elements, complex chains and shapes, cells
// and shared cells through the drawing primitives. Fetching elements, choosing their symbology
// (SetDhdr) and decoding their coordinates (slots 54 to 59) are the descendants' business.
//
// Raw element layout (integers in DGN word order): byte 0 level (bits 0-5) and complex bit (7);
// 1 type (bits 0-6) and deleted bit (7); 2-3 words to follow; 4-27 range; 28-29 graphic group;
// 30-31 attribute index (words); 32 class (low bits); 33 property flags (bit 3 attributes present,
// bit 4 ElDepend, bit 7 the H bit); 34-35 symbology; element data from 36.
#pragma once

#include "display/DgData_V.h"
#include "dgn/v7/DgnObjN_Element.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

#pragma pack(push, 1)
// One shared-cell definition of the library.
struct TShrCellMrec1 {
    std::array<uint16_t, 2> ID{}; // the name as two Radix-50 words
    uint8_t typ = 0;
    uint8_t xxx = 0;
    uint16_t nEl = 0;  // component elements
    uint16_t TotL = 0; // total length of the definition in words
    uint32_t adr = 0;  // position of the components in the element stream
    uint32_t adrD = 0; // position of the definition element in the file
};
#pragma pack(pop)
static_assert(sizeof(TShrCellMrec1) == 18 && offsetof(TShrCellMrec1, nEl) == 6 &&
              offsetof(TShrCellMrec1, adr) == 10);

// The shared-cell library of a DGN drawing as the drawing sees it; the DGN subsystem provides it.
class TShrCellObj {
public:
    virtual ~TShrCellObj() = default;
    // The definition under a 32-bit Radix-50 key (word 0 in the low half); false when none.
    virtual bool FindDef(uint32_t Key, TShrCellMrec1& Def) = 0;
    // Position in the element stream of the definitions.
    virtual int64_t BodyPosition() = 0;
    virtual void SetBodyPosition(int64_t Pos) = 0;
    // The next element of the stream, decoded like DoElemHdr and DoElemTelo with ElSelect copied;
    // false at the end of the stream.
    virtual bool GetCellElem(TDgnElement& Elem) = 0;

    TShrCellMrec1 SCellM; // the current definition
    bool ElSelect = false;
};

// Fetch an element by index, or the next in file order; false when there is none.
using TGetGdsElement = std::function<bool(int32_t Index, TDgnElement& Elem)>;
using TGetNextElement = std::function<bool(TDgnElement& Elem)>;

// Bounds-checked reads of an element's raw bytes: only the ElLen bytes of a fitting element count.
class TDgnRaw {
public:
    explicit TDgnRaw(const TDgnElement& El);
    // The element is longer than E can hold, or shorter than its header: none of its bytes count.
    bool Broken() const { return FBroken; }
    bool Has(int32_t Ofs, int32_t Len) const { return Ofs >= 0 && Len >= 0 && Ofs <= FLen - Len; }
    int32_t Len() const { return FLen; }
    // Callers check Has first; these read what is there.
    uint8_t B(int32_t Ofs) const { return FE[Ofs]; }
    uint16_t W(int32_t Ofs) const;
    uint32_t Stored(int32_t Ofs) const; // a 32-bit value as stored
    int32_t I(int32_t Ofs) const;       // a stored 32-bit integer
    double D(int32_t Ofs) const;        // a VAX D-float
    TLPoint LP(int32_t Ofs) const;
    TLPoint3D LP3(int32_t Ofs) const;
    TDPoint DP(int32_t Ofs) const;
    TDPoint3D DP3(int32_t Ofs) const;

private:
    const uint8_t* FE;
    int32_t FLen;
    bool FBroken;
};

// Clears every decoded field of the record; the raw bytes E stay.
void ClearDecoded(TDgnElement& El);

class TGDSourceD : public TGDSourceV {
public:
    explicit TGDSourceD(std::string aSourceType);
    ~TGDSourceD() override;

    // Elem is a TDgnElement.
    void DoElemTelo(void* Elem) override; // 63
    void DoElemHdr(void* Elem) override;  // 64

    // Slot 25 for DGN elements: sets Dhd from the element and says whether it is drawn.
    using TGDSource::SetDhdr;
    virtual bool SetDhdr(TDgnElement* El, bool Plosny);
    // The pen colour, fill colour and pen style of an element in the drawing modes of ActMode that
    // override them: 1 erases (colour 255, solid), 2 highlights (hil_pen1), 3 shows the user colour
    // (127 for colour 0); other modes leave them.
    void ModeColours(const TDgnElFeatRec& User, uint8_t& Col, uint8_t& Fill, uint16_t& Style) const;
    // Slot 59 for DGN text elements.
    using TGDSource::FObjGetElemText;
    virtual std::string FObjGetElemText(TDgnElement* El);

    // Reads the six-line transformation file (A12, A11, A22, A21, -A20, -A10) into TrKlic; false,
    // TrKlic unchanged, unless the file has six lines that are all numbers.
    bool CtiTransformace(const std::string& FileName);

    // The next element of the memory block MemElem .. MemElem + MemLen (the first call takes the
    // block's start); false when fewer than a header's bytes remain, at an element of a header's
    // length or less, and at an element that runs past the block.
    bool GetNextMemElem(TDgnElement& Elem);

    // Drawing. Mode is the drawing mode of the pass (ActMode); the element kinds that this family
    // does not draw draw nothing.
    void DrawDgnElement(TDgnElement& El, uint16_t Mode);
    // One element that may be a complex header (its components through GetGdsElement); the bytes
    // consumed.
    int32_t KresliElem(TDgnElement& Elem);
    // Every element of a memory block of MLen bytes; the bytes consumed.
    int32_t KresliComplElMem(const uint8_t* Data, TDgnElement& Elem, int32_t MLen);
    // A cell with its components through GetNextElement; its length.
    int32_t KresliCell(TDgnElement& Elem);
    // A shared-cell instance from its definition in ShrCellObj, its components taken from the pass's
    // budget: an instance the budget does not reach, or cuts short, is drawn as its range's frame.
    void KresliShrCell(TDgnElement& SCell);
    // One element of a shared-cell definition (a complex header reads its components from the
    // library's stream, each counted in nInternich); the header's length.
    int32_t KresliElemShr(TDgnElement& el, int32_t& nInternich);

    // Instances nest at most this deep (a damaged library can make a definition contain itself).
    static constexpr size_t MaxShrCellDepth = 32;
    TShrCellObj* ShrCellObj = nullptr; // the drawing's shared-cell library, kept by the DGN model
    TLPoint ShrCelXY0;                 // origin of the shared cell being drawn
    double ShrCelRot = 0;              // and its rotation
    bool KompSelected = false;         // the component being drawn belongs to a selected element
    TGetGdsElement GetGdsElement;
    TGetNextElement GetNextElement;
    // Walk over elements held in memory.
    const uint8_t* MemElem = nullptr;
    const uint8_t* MemActElem = nullptr;
    int32_t MemLen = 0;

private:
    std::vector<uint32_t> FShrCellsDrawn; // components' positions of the definitions being drawn
    bool FShrCut = false;                 // the instance being drawn lost components to the budget
    double Rdiv() const;
    // Into the current view's search tree, unless cell components draw.
    void Register(const TDgnElement& El);
    void RegisterCell(const TDgnElement& El);
    // The element's n vertices in world coordinates into FVert; false when they are not all there.
    bool ReadVertices(const TDgnElement& El, const TDgnRaw& R, int32_t n);
    void CollectVertices();
    // Start at FVert[From], lines to the others before To.
    void DrawPolyline(size_t From, size_t To, bool Finish);
    // A stored angle (2D) or the plane angle of a stored quaternion (3D) at Ofs, radians.
    double StoredRotation(const TDgnElement& El, const TDgnRaw& R, int32_t Ofs) const;
    void DrawLine(TDgnElement& El, const TDgnRaw& R);
    void DrawDirectionMark(const TDPoint& a, const TDPoint& b);
    void DrawLineString(TDgnElement& El, const TDgnRaw& R);
    void DrawShape(TDgnElement& El, const TDgnRaw& R);
    void DrawCurve(TDgnElement& El, const TDgnRaw& R);
    void DrawEllipse(TDgnElement& El, const TDgnRaw& R);
    void DrawArc(TDgnElement& El, const TDgnRaw& R);
    void DrawText(TDgnElement& El, const TDgnRaw& R);
    void DrawPoles(TDgnElement& El, const TDgnRaw& R);
    void DrawPointString(TDgnElement& El, const TDgnRaw& R);
    void DrawMultiline(TDgnElement& El, const TDgnRaw& R);
    // A filled complex shape with an outline is drawn twice, its fill alone first: whether it is, Dhd
    // then holding the fill's header.
    bool FillPassFirst();
    // The n components of a complex header after HdrInd; their bytes.
    int32_t DrawComponents(TDgnElement& Elem, int32_t HdrInd, bool HdrSelect, int32_t n, bool Draw);
    // One pass over a cell's components; the bytes of the cell read.
    int32_t CellPass(TDgnElement& Elem, int32_t First, int32_t Total, bool Draw, const TDispHdr& Hdr,
                     uint8_t Komp);
    bool ShrCellComponent(TDgnElement& El, int32_t& nInternich);
    // A component drawn from the budget; false, and the instance cut short, once it is spent.
    bool ShrTake();
    void ShrCellFrame(TDgnElement& Inst);
    // Elements of the definition remain: by count and by the bytes of its stream.
    bool ShrDefLeft(const TShrCellMrec1& Def, int32_t nInternich);
    void ShrCellStep(TDgnElement& Cell, const TShrCellMrec1& Def, int32_t& nInternich);
    void ShrCellStepPass(TDgnElement& Cell, const TShrCellMrec1& Def, int32_t& nInternich);

    std::vector<TDPoint> FVert; // vertices of the element being drawn
};

} // namespace tarvo
