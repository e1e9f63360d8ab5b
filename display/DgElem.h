// Element geometry: one entity record in a buffer of its own with vertex editing, limits, centre,
// area and length (TGdsSimpleElem), and the element made of several of them (TGdsComplexElem),
// which is also the program's fence: a rectangle, a polygon, or a general polygon of straight, arc
// and circle vertices whose further parts are holes.
#pragma once

#include "display/DgElem_Entita.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

namespace platform {
struct TMessage;
}

// State bits of a complex element (ElStat).
enum : uint32_t {
    es_Cleared = 1,
    es_Changed = 2,
    es_Provisional = 16, // the last vertex follows the cursor; set and cleared by the input window
    es_LimValid = 4096,  // LimFence is up to date
};

// Sent to all forms: a rectangular fence was set, wParam its number, lParam its limits (const TDRect*).
constexpr uint32_t GDM_FENCESET = 1340;
// Sent to all forms: a polygon fence was set, wParam its number, lParam the element (TGdsComplexElem*),
// or the fence was cleared (0, a null element).
constexpr uint32_t GDM_FENCECHANGED = 1342;
// The limits of a GDM_FENCESET message (given as a pointer or a value); none for another payload.
const TDRect* FenceSetRect(const platform::TMessage& m);

// Fence state (Stat): the low four bits are the fence type.
enum : uint32_t {
    fs_Rect = 1,
    fs_Polygon = 2,
    fs_General = 4,
    fs_TypeMask = 15,
    fs_Complete = 16,
    fs_Active = 32,
};

class TGdsSimpleElem {
public:
    // A copy of the EntSize bytes of pEl; without a record a zeroed 52-byte header.
    TGdsSimpleElem(TGdsComplexElem* AOwn, const TEntita* pEl);
    TGdsSimpleElem(const TGdsSimpleElem&) = delete;
    TGdsSimpleElem& operator=(const TGdsSimpleElem&) = delete;

    TEntita* E() const { return FE; }
    int32_t nVert() const { return FE ? FE->eh.NVert : 0; }
    int32_t ElSize() const { return FE ? FE->eh.EntSize : 0; }
    int32_t Capacity() const { return FCapacity; }

    // 0 frees the buffer. The first allocation rounds up to 8 bytes, later ones to 1024; the
    // capacity never drops below the record's own size.
    void SetSize(int32_t NewCapacity);

    // Kind 2: 0 A1, else A2; kind 11: the corners 1..5 of RL; kinds 15, 16, 17 from 1; kind 18
    // from 0. (0, 0) for other kinds and out of range.
    TDPoint GetVertex(int32_t Index) const;
    TGDPoint GetVertexG(int32_t Index) const;

    // Kinds 16, 17, 18: -1 other kind, -2 within 0.001 of the last vertex (nothing added), 1 the
    // element is now closed, else 0.
    int32_t AddDVert(const TDPoint& aXY, uint8_t aGeo);
    // Kinds 16 and 17, Index from 1: 0; -1 for other kinds and out of range.
    int32_t InsertVert(int32_t Index, const TDPoint& aXY, uint8_t aGeo);
    void DelVert(int32_t Index);
    void ChangeVert(int32_t Index, const TDPoint& XY);
    void Change2Vert(int32_t Index, const TDPoint& XY1, const TDPoint& XY2);
    void ClearPoly();
    void ClosePolyg();
    bool IsClosed() const;
    // Kind 18: switches the geometry of the part being entered; true when it changed something.
    bool ChangeGeom(int32_t Value);

    void ComputeLim();
    TDPoint Center() const;
    void MoveDXY(const TDPoint& DXY);
    double ComputeArea() const;
    double ComputeAreaErr(double mxy) const;
    double ComputeLength() const;

    // The segment against this fence part: ends strictly inside (1 or 2), 3 when it crosses the
    // boundary, else 0. Dira: both ends on the boundary of a structured polyline give 2.
    int32_t TestLine(const TDPoint& p1, const TDPoint& p2, bool dira) const;
    // Typ gets the boundary flags of the polygon tests.
    bool InPolygon(const TDPoint& a, int32_t& typ) const;
    // 8-bit characters of kinds 21, 22 and 29.
    std::string GetText() const;
    // Texts are not edited through the element.
    void SetText(std::string_view) {}

    int32_t N_3B = 0; // arc points entered in the current run

private:
    uint8_t Kind() const { return FE ? FE->eh.EntTyp : 0; }
    bool IsPoly() const { return Kind() == et_Polyline || Kind() == et_Polygon; }
    int32_t VertSize() const;
    bool IsProvisional() const;
    // Room for that many more bytes; the capacity grows geometrically.
    void Reserve(int32_t bytes);
    // The owner's ElStat loses the bits clear and gains the bits set.
    void Changed(uint32_t clear, uint32_t set) const;
    // By value: the point may lie in the buffer that growing replaces.
    void AppendVertex(TGDPoint v);
    void AppendPoint(TDPoint p);
    void GrowLim(TDPoint p);
    void IncludeInOwner() const;
    int32_t AddStructVert(const TDPoint& aXY, uint8_t aGeo);
    void DelStructVert(int32_t Index);
    bool ChangeGeomCircle(int32_t Value);
    bool ChangeGeomLast(int32_t Value);

    TGdsComplexElem* FOwn;
    int32_t FCapacity = 0;
    std::unique_ptr<uint8_t[]> FBuf;
    TEntita* FE = nullptr;
};

class TGdsComplexElem {
public:
    explicit TGdsComplexElem(int32_t AID);
    virtual ~TGdsComplexElem();
    TGdsComplexElem(const TGdsComplexElem&) = delete;
    TGdsComplexElem& operator=(const TGdsComplexElem&) = delete;

    void Clear();
    // A copy of pEl as a new, active part; nullptr for nullptr.
    TGdsSimpleElem* AddElData(const TEntita* pEl);
    TEntita* GetElDataPel(int32_t Index) const;
    TGdsSimpleElem* GetElItem(int32_t Index) const;
    TGdsSimpleElem* SetActEntity(int32_t Index);
    // The part iteration of the writers and drawing sources.
    bool StartWElem();
    bool NextWElem(TEntita*& PE);

    int32_t VertCount() const;
    TDPoint GetVertexXY(int32_t Index) const;
    // The centre of the first part; not-a-number without parts.
    TDPoint CenterD() const;
    TDRect GetLimD();
    void FinishElem();
    void ComputeRootLim();

    // Copies DL's fence type, parts and root headers; false.
    virtual bool LoadFromEntList(const TGdsComplexElem* DL);
    void ElStatBit(uint32_t B, bool OrMode);
    void InitElFence(uint32_t AFeTyp);
    // A circular fence about SK with radius RK; whether it is active.
    bool InitFenceKrSR(const TDPoint& SK, double RK);
    void CheckActiveFence();
    bool ActiveFence();
    // Inside the first part and in none of the further parts (holes).
    bool In_Fence(const TDPoint& a, int32_t& typ);
    // The point X = x / 1000, Y = y / 1000 in whole millimetres.
    bool In_fenceKt2(int32_t y, int32_t x, int32_t& typ);
    int32_t TestLine(const TDPoint& p1, const TDPoint& p2);

    // The fence files (DgElem_Fence.cpp). The writers raise "Fence Type = ???" for a fence type other
    // than 1, 2 and 4 and write nothing without parts. The fence text file by the first part's kind:
    // "RECT" for a rectangle, the number and "Y X" lines for a polygon (in the user's decimal separator),
    // "FENCEG" with its parts for a general fence.
    virtual void SaveToTxt(const std::string& fname);
    // The first part as a WKT polygon; a point of two positive coordinates is written negated.
    virtual void SaveToWKT(const std::string& fname);
    // "&HPOLYG;1" and one "&HPOLYGDATA;Y;X" line per point.
    virtual void SaveToVFK(const std::string& fname);
    // Clears the element and reads a fence text file of any layout or VFK polygon lines; true when the
    // result is an active fence (three points at least). A missing file raises the text file's error.
    virtual bool LoadFromTxt(const std::string& fname);

    int32_t ID() const { return FID; }
    TGdsSimpleElem* ED() const { return FItem; }
    int32_t ElCount() const { return int32_t(FElList.size()); }
    int32_t ItemIndex() const { return FItemIndex; }
    uint32_t ElStat() const { return FElStat; }
    uint32_t Stat() const { return FStat; }
    void SetStat(uint32_t Value) { FStat = Value; }
    const TEntita0& Root() const { return FRoot; }
    // The root as an entity record for the drawing walk; only its head and O are read there.
    TEntita* RootEntita() { return reinterpret_cast<TEntita*>(&FRoot); }
    TDRect LimFence() const { return FRoot.eh.RL; }

private:
    friend class TGdsSimpleElem;
    bool IsActive() { return (FStat & fs_Active) != 0 || ActiveFence(); }
    TGdsSimpleElem* Append(std::unique_ptr<TGdsSimpleElem> part);

    TEntita0 FRoot;
    int32_t FID;
    std::vector<std::unique_ptr<TGdsSimpleElem>> FElList;
    TGdsSimpleElem* FItem = nullptr;
    int32_t FItemIndex = -1;
    uint32_t FElStat = es_Cleared;
    uint32_t FStat = 0;
    int32_t FWorkIndex = -1;
};

// A line of a fence file cut into at most 17 tokens at tabs, blanks and ";", each "," read as ".".
std::vector<std::string> FenceLineTokens(const std::string& line);

// True when the record is assigned and has a kind and a size.
bool PlatnaEntita(const TEntita* pEl);

} // namespace tarvo
