// Auxiliary drawing source: the in-memory layer of everything temporary drawn over the map (rubber
// bands, marks, the snap circle, fences, previews, grids). Each temporary thing is one element that
// owns its geometry and is hidden, changed and shown again by its own operations; every change is
// drawn into all views at once, in XOR so that a second drawing erases.
#pragma once

#include "display/DgData.h"
#include "display/DgElem.h"
#include "foundation/DSysUtil_Palette.h" // TFontDescEx

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDBroker;
class TGDSpom0;
class TGDView;

// Grip codes of the pointer over a frame in the map: its edges (corners combine) and its inside.
enum : int32_t { GripTop = 1, GripLeft = 2, GripBottom = 4, GripRight = 8, GripInside = 16 };
// The program's cursors over a frame: sizing shapes at its edges and corners, 12 inside, 6 elsewhere.
platform::TCursor GripCursor(int32_t grip);

class TGDSpomEl {
public:
    // A copy of the entity record pEl as the element's one part.
    TGDSpomEl(TGDSpom0* aOwn, const TEntita* pEl);
    // An element whose geometry is a fence of type AFeTyp with the identifier AID.
    static std::unique_ptr<TGDSpomEl> CreateElFence(TGDSpom0* aOwn, int32_t AID, uint32_t AFeTyp);
    ~TGDSpomEl();
    TGDSpomEl(const TGDSpomEl&) = delete;
    TGDSpomEl& operator=(const TGDSpomEl&) = delete;

    TGDSpom0* Own() const { return Fown; }
    int32_t UpdateCount() const { return FUpdateCount; }
    TGdsComplexElem* EList() const { return FEList.get(); }

    // Hiding draws the element once more (erasing it); both do nothing inside BeginUpdate.
    void HideEl();
    void ShowEl();
    // Hides on the first level; EndUpdate shows again when the depth is back at 0.
    void BeginUpdate();
    void EndUpdate();
    void LoadFromEntList(const TGdsComplexElem* DL);

    // The pen colour of the active part; 0 without geometry. Writing redraws the element.
    uint8_t ElColor() const;
    void SetElColor(uint8_t Value);
    int32_t ElSize() const;
    int32_t nVertex() const;

    // Editing of the active part: each hides the element, changes the part and shows it again, also
    // when the change raises.
    void MoveDXY(const TDPoint& DXY);
    void CentrToXY(const TDPoint& Value);
    void ClearPoly();
    int32_t AddVert(const TDPoint& aXY, uint8_t aGeom);
    int32_t AddVert(const TGDPoint& GXY);
    int32_t AddVert(const TDPoint& aXY);
    void InsertVert(int32_t Index, const TDPoint& XY);
    void DelVert(int32_t Index);
    void ChangeVert(int32_t Index, const TDPoint& XY);
    void Change2Vert(int32_t Index, const TDPoint& XY1, const TDPoint& XY2);
    void Change2VertColor(int32_t Index, const TDPoint& XY1, const TDPoint& XY2, uint8_t color);
    bool ChangeGeom(int32_t Value);
    // Closes the polygon and recomputes the limit of the whole element.
    void ClosePolyg();
    // A print page (a rectangle given by a transform): the image of the square (-1, -1)..(1, 1) under
    // the active part's transform. Setting it also sets the limits; nothing is redrawn.
    T2DTransf PageTransf() const;
    void SetPageTransf(const T2DTransf& t);

    // Queries of the active part, without redraw.
    double ComputeArea() const;
    double ComputeAreaErr(double mxy) const;
    double ComputeLength() const;
    bool IsClosed() const;

    bool Ehide = false;               // hidden: not drawn
    uint8_t Etyp = 0;                 // free for the owner's use
    TGDView* ExclusiveView = nullptr; // drawn in that view only

private:
    explicit TGDSpomEl(TGDSpom0* aOwn);
    // Hides, runs the change on the active part, shows again (also on failure).
    template <class F> auto Edit(F&& Change);
    // Draws every part once into all views (the owner's ExView set to the exclusive view).
    void DrawParts();

    TGDSpom0* Fown;
    int32_t FUpdateCount = 0;
    std::unique_ptr<TGdsComplexElem> FEList;
};

class TGDSpom0 : public TGDSource {
public:
    // Kind gds_Pm; sizes in millimetres of paper.
    explicit TGDSpom0(std::string aSourceType);
    ~TGDSpom0() override;

    // Slots
    void SetDrawParam(int32_t mode) override;
    TEntita* GetFirstElemPrim() override;
    TEntita* GetNextElemPrim() override;
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t CountEnt() override;
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                    const TShiftState& esh) override;
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;
    TDRect GetExtents() override;
    // The candidates of every element go to BlObj; the result is always 0.
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;

    // A search around P: BlObj emptied, bl made this source's, the search state set.
    void StartHled(const TDPoint& P, uint16_t aPar, double aDist);
    // The number of candidates of el alone; 0 when el is not in the list.
    int32_t FindNearInElem(const TDPoint& P, uint16_t aPar, double aDist, const TGDSpomEl* el);

    // Draws every part of El into every view of the broker.
    void RedrawElem(TGDSpomEl* El);
    // Draws one entity record into every view of the broker.
    void RedrawElemW(TEntita* El);

    // Empties the element list (freeing the elements) and both mark lists without erasing anything.
    void Clear();
    // Hides and frees the registered marks still in the list, from the last to the first.
    void ClearDebug();
    void ClearBedny();

    // A new element of the record e, drawn at once unless the broker's redraw is blocked.
    TGDSpomEl* AddElem(const TEntita* e, TGDView* ActGdv = nullptr);
    // Hides and frees aEl and clears the variable, only when aEl is in the list.
    void DelElem_(TGDSpomEl*& aEl);
    // -1 when El is not in the list.
    int32_t IndexOfEl(const TGDSpomEl* El) const;
    const std::vector<std::unique_ptr<TGDSpomEl>>& ElColl() const { return FElColl; }

    // Add operations: the records of the element table; Col, Wid, Sty the pen of the line header.
    TGDSpomEl* AddLine(const TDPoint& b1, const TDPoint& b2, uint8_t Col, uint8_t Wid, uint16_t Sty);
    TGDSpomEl* AddStraightL(const TDPoint& b1, const TDPoint& b2, uint8_t Col, uint8_t Wid, uint16_t Sty,
                            uint16_t Atr, int32_t as1, int32_t as2, double av1, double av2, uint8_t aC1,
                            uint8_t aC2);
    TGDSpomEl* AddCircle(const TDPoint& Sk, double rk, uint8_t Col, uint8_t Wid, uint16_t Sty);
    TGDSpomEl* AddCircle2(const TDPoint& Sk, double r_1, double r_2, uint8_t Col, uint8_t Wid, uint16_t Sty);
    TGDSpomEl* AddCirc3B(const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, uint8_t Col, uint8_t Wid,
                         uint16_t Sty);
    TGDSpomEl* AddArc3B(const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, uint8_t Col, uint8_t Wid,
                        uint16_t Sty);
    TGDSpomEl* AddEllipseA(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr);
    TGDSpomEl* AddEllipse(const TDPoint& b1, const TDPoint& b2, const T2DTransf& TrKl, const TDispHdr& aDhdr);
    TGDSpomEl* AddArcA(const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, const TDPoint& b4,
                       const TDispHdr& aDhdr);
    TGDSpomEl* AddRectA(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr);
    TGDSpomEl* AddRect(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr);
    TGDSpomEl* AddRectv(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr);
    TGDSpomEl* AddPunkt(const TDPoint& b1, uint16_t aSymb, double aVel, double aRot, uint8_t Col, uint8_t Wid,
                        uint8_t ColB, int32_t Bru);
    TGDSpomEl* AddPolyB(int32_t aVert, const TDPoint* pVert, uint16_t aSymb, double aVel, double aRot,
                        uint8_t Col, uint8_t Wid, uint8_t ColB, int32_t Bru);
    TGDSpomEl* AddPolyB_ex(int32_t aVert, const TDPoint* pVert, uint16_t aSymb, double aVel, double aRot,
                           uint8_t Col, uint8_t Wid, uint8_t ColB, int32_t Bru, TGDView* aExView);
    TGDSpomEl* AddPolyL(int32_t aVert, const TDPoint* pVert, uint8_t Col, uint8_t Wid, uint16_t Sty);
    TGDSpomEl* AddPolyL_ex(int32_t aVert, const TDPoint* pVert, uint8_t Col, uint8_t Wid, uint16_t Sty,
                           TGDView* aExView);
    TGDSpomEl* AddPolyG(int32_t aVert, const TDPoint* pVert, uint8_t Col, uint8_t Wid, uint16_t Sty,
                        uint8_t ColB, uint16_t Bru);
    TGDSpomEl* AddPolyG_G(int32_t aVert, const TGDPoint* pVert, uint8_t Col, uint8_t Wid, uint16_t Sty,
                          uint8_t ColB, uint16_t Bru);
    // Rubber bands filled vertex by vertex: appended without drawing.
    TGDSpomEl* AddPolyL0(uint8_t Col, uint8_t Wid, uint16_t Sty);
    TGDSpomEl* AddPolyLG(uint8_t Col, uint8_t Wid, uint16_t Sty);
    // typ 0 sheet grid, 1 crosses; drawn in the view ActGdv only.
    TGDSpomEl* AddGrid(const TDPoint& b1, const TDPoint& b2, TGDView* ActGdv, int32_t typ);
    // Texts are 8-bit characters; longer ones are cut at 8192.
    TGDSpomEl* AddText(const TDPoint& b, const std::string& text, const TDispHdr& aDhdr);
    TGDSpomEl* AddTxt(const TDPoint& b, const std::string& text, double Vel, double Rot, uint8_t Fnt,
                      uint8_t Cent, uint8_t PenC, uint8_t PenW, uint8_t BruC, uint8_t BruM, bool Dependent);
    TGDSpomEl* AddTxtD(const TDPoint& b, const std::string& text, const TDispHdr& dh, const TFontDescEx& fd);
    // Cut at 8190 characters.
    TGDSpomEl* AddRectText(const TDPoint& b1, const TDPoint& b2, const TDispHdr& aDhdr,
                           const std::string& text);
    TGDSpomEl* AddTxRam(const std::array<TDPoint, 10>& R, uint8_t Col, uint8_t Wid, uint16_t Sty);
    // None when the file does not exist; a relative name counts from the source's folder.
    TGDSpomEl* AddImage(const TDPoint& b, const std::string& FileName, double ascale, uint8_t centr);
    // Appended without drawing.
    TGDSpomEl* AddElFence(int32_t AID, uint32_t AFeTyp);

    int32_t CurrElem = -1;      // index of the element walk
    TGDSpomEl* ActEl = nullptr; // element of the walk
    TGDView* ExView = nullptr;  // exclusive view of the element being drawn (none: all views)
    std::vector<TGDSpomEl*> ElFind;
    std::vector<TGDSpomEl*> ElDebug; // registered debug marks (not owning)
    std::vector<TGDSpomEl*> ElBedny; // registered box marks (not owning)

protected:
    // Elements that GetExtents leaves out.
    virtual bool OutOfExtents(const TGDSpomEl*) const { return false; }

private:
    // Hands the candidates of the element at Index to BlObj, by the kind of its active part.
    void FindInElem(int32_t Index);
    TGDSpomEl* Append(std::unique_ptr<TGDSpomEl> El);
    // Appends and draws regardless of the redraw block.
    TGDSpomEl* AppendDrawn(std::unique_ptr<TGDSpomEl> El, TGDView* aExView);
    void ClearMarks(std::vector<TGDSpomEl*>& Marks);

    std::vector<std::unique_ptr<TGDSpomEl>> FElColl;
};

class TGDSpom : public TGDSpom0 {
public:
    explicit TGDSpom(std::string aSourceType);
    ~TGDSpom() override;

    std::string SelObjInfo(const TObjSelect& oi) override;
    void ReDraw(bool CanInterrupt) override;
    // The cross or sheet grid KrokKrizku drawn into av in colour 15 and width 4; afterwards its
    // header is colour 7, width 0, style 0.
    void TiskKr1(TGDView* av, TGDSpomEl* KrokKrizku);
    // Snapping onto the nodes of the grid element Gr that lie within 2 × aDist of P: the number of
    // candidates in BlObj.
    int32_t FindGrid(const TGDSpomEl* Gr, const TDPoint& P, double aDist);

    // The slots of the well-known marks of the shell and the tools.
    TGDSpomEl* SmerKolmo = nullptr;
    TGDSpomEl* FixSmerEl = nullptr;
    TGDSpomEl* Fence0El = nullptr;
    TGDSpomEl* Bod0El = nullptr;
    TGDSpomEl* Mer0El = nullptr;
    TGDSpomEl* SipSel = nullptr;
    TGDSpomEl* Sez0El = nullptr;
    TGDSpomEl* GpsBod = nullptr;
    TGDSpomEl* PomKurzor = nullptr;
    TGDSpomEl* PomVdkEl = nullptr;

protected:
    bool OutOfExtents(const TGDSpomEl* El) const override { return El == Bod0El || El == Fence0El; }
};

// The program's one auxiliary source, none until the shell creates it; its destruction clears it.
// CreateSpomGlob makes it in broker b, owned by the broker, type "Pom Edit", out of the broker's
// extent and of snapping, with the measuring line and the snap circle, both hidden.
TGDSpom* CreateSpomGlob(TGDBroker& b);

// The shell's table of mark colours, filled by the shell; entry 7 is the pen of grid elements.

} // namespace tarvo
