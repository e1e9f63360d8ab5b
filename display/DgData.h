// Drawing source: the base of every map layer. A source keeps its elements in its own coordinates,
// registers with a broker, is bound to each view before it draws (SetView), walks its elements and
// answers the neutral base of every operation that the kinds of source fill in.
//
// Virtual operations are declared in the order of their slots (17 to 104); the order documents the
// class, it promises no layout. The drawing primitives, the cache, the element renderer and snapping
// join the class in their own files.
#pragma once

#include "display/DGBroker.h"        // TGDBroker, TEventRec, THandleMessage
#include "display/DGBroker_Blizke.h" // TBlizkeGds, TBlizObj, TSelObjVert_2, TObjSelect
#include "display/DgNestBudget.h"
#include "display/GdsResFont.h"          // TRectRam
#include "foundation/DLibType_Records.h" // TDispHdr, TEntityHdr
#include "foundation/DSysUtil_Types.h"   // TTextMode, TSelectType, TXYpolType
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Controls.h" // TShiftState
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvo::platform {
class TMemIniFile;
}

namespace tarvo {

namespace platform {
class TStream;
}

class TDgxObject;
class TGDSource;
class TGDView;
class TGdsDbLink;
class TGdsDbList;
class TGdsVParam;
class TMemRec;
class TSelDefClass;

// Types of the later parts of the display core and of the subsystems above it; the operations take
// them by reference or pointer only.
struct THledRec;        // snap result
class TObjSelectFile;   // record file of selections
struct TViewSaveGdsRec; // saved view state of one source
struct TDbLinkMRec;     // database link records
struct TDbLinkRec;
struct TDbSelRec1A;
class TGdsComplexElem; // complex element, also a fence
class TUserDhdrObj;    // overrides the display header of each element
struct TEntita;        // entity record of one element (DgElem_Entita.h); begins with TEntityHdr
struct T_SAtr;         // construction line (DgElem_Entita.h)
struct T_NaznacMer;    // indication of a measured distance (DgElem_Entita.h)

// Window messages of the sources.
constexpr uint32_t GDM_GDSCLOSED = 1359; // sent to all forms, lParam TGDSource*: a named source is freed
constexpr uint32_t GDM_KATUZE = 1387;    // posted to the main window, lParam the cadastral area code

// Bits of TGDSource::DSFlag read by the broker and the views.
constexpr uint16_t DsfNoExtent = 0x0001; // left out of the broker's extent
constexpr uint16_t DsfNoSnap = 0x0020;
constexpr uint16_t DsfVarDraw = 0x0800;    // variable drawing: the view asks the source how to draw it
constexpr uint16_t DsfKeepHidden = 0x1000; // not shown again by Test1GdsVisible
constexpr uint16_t DsfEditPom = 0x2000;    // the type text contains "EDIT" or "POM"

// Entity type of a pixel dot, which the walk skips outside the work rectangle.
constexpr uint8_t EntTypDot = 20;

// The type text contains an ASCII word, compared in upper case ("EDIT", "POM", "BITMAP").
bool SourceTypeHas(std::string_view SourceType, std::string_view UpperWord);
// A source the lists of sources offer to the user (the file list, the transformation windows, the raster
// chooser): one with neither bit 1 nor bit 2 of its flags set.
bool NabizenyZdroj(const TGDSource& g);

// Values of Typ in the feature callback of a source.
constexpr int32_t FeatParCreated = 0; // a view made its parameter of the source
constexpr int32_t FeatParEdit = 1;    // the user asks to edit the source's parameters in the view
constexpr int32_t FeatParFreed = 2;   // the parameter is being freed
constexpr int32_t FeatParCopied = 4;  // the parameter is a copy; the source may give it its own levels
// The source's feature callback, told about every view parameter of the source.
using TFeatProc = std::function<void(TGdsVParam* Par, int32_t Typ)>;

// Kinds of source; stored as a byte, the order matters.
enum TGdsType : uint8_t {
    gds_None,
    gds_Qyd, // own drawing
    gds_Sez, // point list
    gds_Gre,
    gds_Dgn,
    gds_obr,
    gds_Ras, // raster
    gds_Fyt,
    gds_Hpgl,
    gds_Shp,
    gds_GeoStore,
    gds_Zak,
    Gds_DbAdr,
    gds_Dxf,
    gds_TxtSez,
    gds_RegP,
    gds_SezDao,
    gds_RegV,
    gds_Dybo,
    gds_Pm // auxiliary in-memory source
};

// The view-dependent transform state of a source.
struct TTrStruct {
    T2DTransf fTrView;      // source to canvas
    T2DTransf fTrViewInv;   // canvas to source
    double fTrViewQ = 0;    // scale of fTrView along X: the length of its first column
    TDRect fWorkRect;       // the canvas clip rectangle grown by 2 pixels, in source coordinates
    bool fTrViewXY = false; // the source's axes stand at a right angle to the view's
    bool fComputed = false; // the state is valid
    TDPoint fSV;            // centre of fWorkRect
};

// A tick mark of a styled line: two points and the header to draw them with.
struct TDvaBodyDH {
    TDPoint P1;
    TDPoint P2;
    TDispHdr Dh;
};

// A window of another subsystem that shows a source's data (the table window, the parcel
// selection). The windowing layer owns it; the source closes or frees it through this interface.
class TGdsWindow {
public:
    virtual bool HandleAllocated() const = 0;
    virtual void Close() = 0; // as the window's close message
    virtual void Free() = 0;  // destroys the window

protected:
    ~TGdsWindow() = default;
};

// Optional callbacks of a source.
using TSetGdsParam1 = std::function<bool(TGDSource* aGds, int32_t p1, int32_t p2)>;
using TExtSelObjList = std::function<void(TGDSource* gds, std::vector<std::string>& ss)>;

// The program-wide drawing state that the sources share; one source draws into one view at a time.
struct TGdsDrawGlob {
    bool CerneOkno = false; // the view being drawn has a black background
    TDispHdr LastDhdr;      // the header last set on a canvas
    // Or-ed into the fill styles of areas; printing and some exports clear it for their duration.
    uint16_t FillStyle = 0x8000;
};

// The drawing cache's wide-line state, set by SetCashProperties while lines are wider than a pixel:
// the work rectangle then grows by the width, so that line ends and caps stay outside what is seen.
struct TCashWide {
    bool Active = false;
    double Width = 0; // pixels
};

// Segments of a full turn of a curve h pixels across its two semi-axes: 6 for small ones, then h
// rounded to a multiple of 4, at most 256.
int32_t CurveSegments(int64_t h);

// Millimetres of presentation per pixel of an image element (kind 28).
constexpr double GdsImagePixelMM = 0.29;

// The symbol shapes on any canvas (legends, pickers): half-size h pixels about Centre, pen and brush
// of the given colours; the dot (1) and the pictogram (10) draw nothing.
void DrawPunktSymbol(platform::TCanvas& Can, uint8_t typ, const platform::TPoint& Centre, int32_t h,
                     platform::TColor BrushColor, platform::TColor PenColor);

// Puts the two records above back to their start values (unit start-up, tests).
void ResetGdsGlobals();

// Both coordinates of P to the nearest multiple of Step, ties to even.
void ZaokrouhliBod(const TDPoint& P, TDPoint& Q, double Step);

// Gives a source its handle for as long as it lives. Handles are never reused, so the selection
// record of a freed source resolves to none.
class TGdsHandleReg {
public:
    explicit TGdsHandleReg(TGDSource* G);
    ~TGdsHandleReg();
    TGdsHandleReg(const TGdsHandleReg&) = delete;
    TGdsHandleReg& operator=(const TGdsHandleReg&) = delete;
    uint32_t Value() const { return FValue; }

private:
    uint32_t FValue;
};
// The living source of a handle; none for 0 and for freed sources.
TGDSource* GdsFromHandle(uint32_t Handle);
// The living source of a selected object.
inline TGDSource* GdsOf(const TObjSelect& o) {
    return GdsFromHandle(o.Source);
}

class TGDSource {
public:
    // The base part of CreateDS: the type text, the owned stand-ins and the start values. Use
    // CreateDS below to make a source that registers with a broker.
    explicit TGDSource(std::string aSourceType);
    // Frees the owned objects, says goodbye to the forms and leaves the broker; during the main
    // form's destruction the farewell and the windows are skipped.
    virtual ~TGDSource();
    TGDSource(const TGDSource&) = delete;
    TGDSource& operator=(const TGDSource&) = delete;

    // Type and name
    int32_t ID_REG() const { return FID_REG; }
    TGDBroker* BRO() const { return FBRO; }
    TGdsType GdsType() const { return FGdsType; }
    const std::string& SourceType() const { return FSourceType; }
    // A new text sets DsfEditPom when its upper case holds "EDIT" or "POM" (never cleared), gives the
    // type weights and puts them into every view of the broker.
    void SetSourceType(const std::string& Value);
    const std::string& SourceName() const { return FSourceName; }
    // An empty short name becomes the file name without folder and extension.
    void SetSourceName(const std::string& Value);
    const std::string& SName() const { return FName; }
    void SetSName(const std::string& Value) { FName = Value; }
    // The weight of the type text: 50 "Bitmap", 255 "Edit" or "Pom", else 100 (case-sensitive).
    uint8_t VahaSourceType() const;
    // Drawing order in the views: the type weight (VahaTypu1) above the fine weight (VahaTypu2).
    uint8_t VahaTypu1() const { return FVahaTypu1; }
    uint8_t VahaTypu2() const { return FVahaTypu2; }
    // Store the weight and put it into the source's Vaha_1 in every view of the broker; a view whose
    // entry changed is no longer sorted.
    void SetVahaTypu1(uint8_t Value);
    void SetVahaTypu2(uint8_t Value);

    // Properties
    TGDSource* OwnGds() const { return FOwnGds; }
    void SetOwnGds(TGDSource* Value) { FOwnGds = Value; }
    double GdsScale() const { return FGdsScale; }
    // Also sets DrawScale.
    void SetGdsScale(double Value);
    double DrawScale() const { return FDrawScale; }
    int32_t TypOdchylek() const { return FTypOdchylek; }
    void SetTypOdchylek(int32_t Value);
    int32_t MapID() const { return FMapID; }
    bool JeTransf() const { return FJeTransf; }
    void SetJeTransf(bool Value) { FJeTransf = Value; }
    bool TrueColorPen() const { return FTrueColorPen; }
    void SetTrueColorPen(bool Value) { FTrueColorPen = Value; }
    platform::TColor PenTrueColor() const { return FPenTrueColor; }
    void SetPenTrueColor(platform::TColor Value) { FPenTrueColor = Value; }
    platform::TColor BrushTrueColor() const { return FBrushTrueColor; }
    void SetBrushTrueColor(platform::TColor Value) { FBrushTrueColor = Value; }
    bool BodyNaPrimce() const { return FBodyNaPrimce; }
    // Also stored in the parameter file once it is loaded.
    void SetBodyNaPrimce(bool Value);
    bool Gds_RO() const { return FReadOnly; }
    bool ModEditVFK() const { return FModEditVFK; }
    void SetModEditVFK(bool Value) { FModEditVFK = Value; }
    int32_t AKatuze_Kod() const { return FKatuze_Kod; }
    // Stores the code and posts GDM_KATUZE to the main window.
    void SetAKatuze_Kod(int32_t Value);
    const T2DTransf& PomTrKlic() const { return FPomTrKlic; }
    void SetPomTrKlic(const T2DTransf& Value) { FPomTrKlic = Value; }
    TGdsWindow* GridObj() const { return FGridObj; }
    // A different window replaces the present one, which is closed when it has a window.
    void SetGridObj(TGdsWindow* Value);
    const TFeatProc& FeatProc1() const { return FFeatProc1; }
    // Every view of the broker re-initialises its parameter of the source with the new callback
    // (unless both are empty: callbacks have no identity to compare); then it is stored.
    void SetFeatProc(const TFeatProc& Value);
    // The bit DsfNoSnap of DSFlag (the constant is tarvo::DsfNoSnap inside the class).
    bool DsfNoSnap() const { return DSFlag & tarvo::DsfNoSnap; }
    void SetDsfNoSnap(bool Value);
    // SetGdsPar (this, p1, p2) when assigned, else false.
    bool SetGdsParam(int32_t p1, int32_t p2);

    // Database links: the current link of DbList; setting one adds it and makes it current.
    TGdsDbLink* DbLink() const;
    void SetDbLink(std::shared_ptr<TGdsDbLink> Value);

    // Parameter file: made on first use and loaded; while not loaded every call tries again.
    bool DgxLoaded();
    TDgxObject* DgxObj() const { return FDgx.get(); }
    // Frees the object, makes a new one and loads it.
    void ReloadDgx();
    // Writes into the parameter file itself what Write puts there ("" when the source has no file): the
    // object's own changes are saved first and the file is read afresh afterwards, so that the object
    // neither keeps nor writes back the values it had.
    void ZapisDoDgx(const std::function<void(platform::TMemIniFile&)>& Write);

    // View binding: called by a view before every drawing pass; the view-dependent state holds until
    // the next SetView.
    void SetView(TGDView* V);
    const T2DTransf& TrView() const { return fTrStruct.fTrView; }
    // Recomputes nothing for a computed state with the same transform (byte for byte).
    void SetTrView(const T2DTransf& Value);
    const T2DTransf& TrViewInv() const { return fTrStruct.fTrViewInv; }
    double TrViewQ() const { return fTrStruct.fTrViewQ; }
    bool TrViewXY() const { return fTrStruct.fTrViewXY; }
    const TDPoint& SV() const { return fTrStruct.fSV; }
    const TTrStruct& TrStruct() const { return fTrStruct; }
    void SaveTrView();
    void RestoreTrView();
    void ExChangeTrView();
    // Shifts the canvas image of the source by P pixels.
    void TranslateTrView(const TDPoint& P);
    // Sets the shift of TrView to P.
    void SetPosTrView(const TDPoint& P);
    // The work rectangle, grown by the wide-line width while the cache draws wide lines.
    TDRect WorkRect() const;
    bool IsLimInRect(const TDRect& Lim) const;
    const T2DTransf& TrKlic() const { return FTrKlic; }

    // Conversions: source to world (TrKlic) and source to canvas (TrView).
    TDPoint DataToRef(int32_t x, int32_t y) const;
    // The undefined point stays undefined.
    TDPoint DPToRef(const TDPoint& xy) const;
    // Rounded to the nearest pixel, halves to even.
    platform::TPoint ToScr(const TDPoint& P) const;
    TDPoint ToScrD(const TDPoint& P) const;
    // The source point at the nearest node of an F-pixel grid (F = 0: P itself).
    TDPoint NearestPixel(const TDPoint& P, double F) const;

    // Element walk over the elements that Condition accepts.
    TEntita* GetFirstElem();
    TEntita* GetNextElem();
    // True for the current element unless a view that does not fit all has it outside its work
    // rectangle: a dot by its point, a line, rectangle or polyline by its box.
    bool Condition() const;

    // Flushes the cache, then sets the device's fill mode on screen and on a printing printer.
    void SetPolyFillMode_(int32_t IPolyFillMode);

    // The drawing cache (DgCash.h), which every figure of the source goes through. Integer points
    // are device pixels; fractional ones are taken for a wide line while the header is wide.
    void SetCashProperties(const TDispHdr& Hdr, uint8_t Cerna);
    // Draws the batch of the drawing cache; afterwards no batch is open.
    void FlushCash();
    // Ends a figure whose thin lines the next figure of the same pen may continue (TDrawCash::EndFigure).
    void EndFigure();
    void FinishSegments();
    void MoveTo_(const platform::TPoint& P);
    void LineTo_(const platform::TPoint& P);
    void Line_(const platform::TPoint& P1, const platform::TPoint& P2);
    void PrStartFillObject();
    void PrEndFillObject();
    void WMoveTo_(const TDPoint& P);
    void WLineTo_(const TDPoint& P);
    void DrawWideLine();

    // Styled lines (DgData_Lines.cpp): every figure in source coordinates runs PrStartLine_, any
    // number of PrLineTo_ / PrMoveTo_ and the curve calls, then PrFinishLine_. Lines are clipped to
    // the work rectangle; a dash pattern is laid along them in world units with its phase running
    // on across vertices and hidden spans; outlines of filled figures follow the border outside it.
    // qmul scales the pattern; Cerna is the colour override of black-and-white views.
    void PrNewDisp_(const TDispHdr& Hdr, uint8_t Cerna, double qmul);
    void PrStartLine_(const TDPoint& P, const TDispHdr& Hdr, uint8_t Cerna, double qmul);
    void PrLineTo_(const TDPoint& P);
    // Dist is the length of the span skipped, so that the pattern stays in phase.
    void PrMoveTo_(const TDPoint& P, double Dist);
    void PrFinishLine_();
    // Clips P1-P2 to the work rectangle: the number of border crossings (0 to 2); Entry and Exit are
    // the first and the last of them, or the end itself where it lies inside (or nothing crosses).
    int32_t HledamPruseciky(const TDPoint& P1, const TDPoint& P2, TDPoint& Exit, TDPoint& Entry);

    // Curves (DgData_Curves.cpp): drawn as polylines whose vertex count follows their size on the
    // device, 6 to 256 segments a full turn. The device figures take rectangles in pixels and feed
    // the wide-line entry points; the others continue a styled line.
    // The ellipse inscribed in R; beyond 16000 pixels it is drawn in world coordinates.
    void Circle_(const platform::TRect& R);
    // The arc of the ellipse inscribed in Rec from the direction of (Pruvodice.Left, Pruvodice.Top)
    // to that of (Pruvodice.Right, Pruvodice.Bottom), in the positive sense of the ellipse frame
    // when SouhlasnaOrientace, else in the negative one.
    void Arc_(const platform::TRect& Rec, const platform::TRect& Pruvodice, bool SouhlasnaOrientace);
    // Circular arc from PrCurPoint through P2 to P3; collinear points give a line to P3.
    void PrArcTo_(const TDPoint& P2, const TDPoint& P3);
    // Elliptic arc about S, the major axis turned by Rot, from the parameter angle st over the signed
    // sweep sw; DoMove starts it with a move, otherwise with a line from the current point.
    void PrEliptArcTo_(const TDPoint& S, bool DoMove, double sw, double st, double Rot, double B_Axis,
                       double A_Axis);
    // The same for the ellipse onto which Tr maps the unit circle.
    void PrEliptArcTo1_(const T2DTransf& Tr, bool DoMove, double sw, double st);
    // Whole styled figures, from PrNewDisp_ to PrFinishLine_.
    void PrCircle(const TDPoint& SK, const TDispHdr& Hdr, uint8_t Cerna, double qmul, double R);
    void PrEllipse(const TDPoint& SK, const TDispHdr& Hdr, uint8_t Cerna, double qmul, double Rot, double B,
                   double A);
    // Cubic curve from PrCurPoint with the control points Cont1 and Cont2 to Node2.
    void PrBezierTo_(const TDPoint& Cont1, const TDPoint& Cont2, const TDPoint& Node2);

    // Points, symbols and rectangles (DgData_Figures.cpp). Symbols are the 16 built-in shapes at a
    // point, sized in millimetres of presentation and turned by Rotat (radians, present frame).
    void SetPunktAttr(uint8_t typ, const TDispHdr& Hdr, uint8_t Cerna, double Rotat, double Size);
    // Separate sizes along (SizeX) and across (SizeY) the rotation, to which TrKlicRot is added.
    void SetPunktAttrAffin(uint8_t typ, const TDispHdr& Hdr, uint8_t Cerna, double Rotat, double SizeY,
                           double SizeX);
    // The current symbol at P in fractional device pixels.
    void DrawPunkt(const TDPoint& P);
    // A construction line with its gaps, end symbols and arrow.
    void DrawStraightLine(const T_SAtr& Satr, const TDispHdr& Hdr);
    // The indication of a measured distance, and the dotted line between two points.
    void NaznacMerLine(const T_NaznacMer& R, const TDispHdr& Hdr, uint8_t Cerna);
    void DrawNaznac2DP(const TDPoint& P1, const TDPoint& P2, const TDispHdr& Hdr);
    // A print page: TR maps the square (-1, -1)..(1, 1) onto the page in world coordinates.
    void DrawPrintRect(const T2DTransf& TR);
    // Rectangles of another view's area, straight onto the current view's canvas: with the active
    // view's aspect along P1 -> P2 (DrawRect), the area a zoom to the drag would show (DrawRectM),
    // and the same without the aspect (DrawRectP).
    void DrawRect(const TDPoint& P1, const TDPoint& P2);
    void DrawRectM(const TDPoint& P1, const TDPoint& P2);
    void DrawRectP(const TDPoint& P1, const TDPoint& P2);

    // The element renderer and its helpers (DgData_Render.cpp).
    // The file of an image element: a relative name counts from the source's folder.
    std::string ImageFileName(const std::string& Name) const;
    // Draws one element in every view of the broker, asking Elem for each view's element (none
    // skips the view).
    void RedrawElem1(const std::function<TEntita*(TGDView*)>& Elem);
    // Centres the views (Prvni: the first only) on P, fitting a square of half-size Radius.
    void PanCenter1(const TDPoint& P, bool Prvni, double Radius);
    void PanCenter(const TDPoint& P, double Radius);
    // Shows P in the cadastral office's web viewing service: 1 when the window reports an error,
    // -3 when no text came back, else 0; the window's exceptions reach the caller.
    int32_t ZobrazKnCuzakXY(const TDPoint& P);
    void HideSearchDbf();
    void ShowSearchDbf();

protected:
    // A pass that pumped messages stops: the source or the view V is being freed.
    bool PassStopped(const TGDView* V) const;
    // Helpers of the styled lines.
    bool PrInWork(const TDPoint& P) const;
    bool PrFilled() const { return PrDisp.BruS != 1; }
    void PrSolidTo(const TDPoint& P);
    void PrPatternTo(const TDPoint& P);
    // A dash end or a gap end (Draw false) through the wide line, rounded in XOR, or on the pixels of
    // the line's direction U otherwise.
    void PrDashPoint(const TDPoint& P, const TDPoint& U, bool Draw);
    // Helpers of the element renderer, one per kind of record (or family of kinds).
    void DrawSegment(const TDPoint& A, const TDPoint& B, const TDispHdr& dh);
    void DrawCircle3B(TEntita* el, const TDispHdr& dh);
    void DrawEllipseTR(TEntita* el, const TDispHdr& dh);
    void DrawRect2P(TEntita* el, const TDispHdr& dh);
    void DrawSymbolElem(TEntita* el, const TEntityHdr& h, const TDispHdr& dh);
    void DrawPolygonElem(TEntita* el, int32_t n, const TDispHdr& dh);
    void DrawComplexElem(TEntita* el, uint16_t amode);
    void DrawPoly(TEntita* el, int32_t n, const TDispHdr& Hdr, bool Closed);
    void DrawRectTR(TEntita* el, const TDispHdr& dh, uint16_t amode);
    void DrawStructLine(TEntita* el, int32_t n, const TDispHdr& dh);
    void DrawGrid(TEntita* el, const TDispHdr& dh);
    void DrawTextElem(TEntita* el, const TEntityHdr& h, const TDispHdr& dh);
    void DrawImageElem(TEntita* el, const TEntityHdr& h);
    // Where the ray from SV through P meets the work rectangle.
    TDPoint PrBorderProj(const TDPoint& P) const;
    // Along the border from PrWorkB to Q, turning about SV as the hidden part From -> SegEnd does.
    void PrBorderPath(const TDPoint& Q, const TDPoint& SegEnd, const TDPoint& From);

public:
    // Virtual operations, in slot order.
    virtual void TypOdchylekChanged();       // 17
    virtual void SetDrawScale(double Value); // 18
    virtual void SetGds_RO(bool Value);      // 19
    // Stores the transform, its inverse, rotation and mean scale; the same value (byte for byte)
    // recomputes nothing.
    virtual void SetTrKlic(const T2DTransf& Value); // 20
    // Number of elements of the source's own line pattern in PrVzor; 0 solid.
    virtual int32_t GetUserVzor();           // 21
    virtual void SetMapID(int32_t Value);    // 22
    virtual void SetDrawParam(int32_t mode); // 23
    // 24 is the construction (CreateDS).
    // Sets Dhd from the element and says whether it is drawn.
    virtual bool SetDhdr(TEntita* el, bool Plosny); // 25
    virtual void CreateGridObj();                   // 26
    virtual bool TestIsPossible(int32_t Par);       // 27
    // What a view asks before it draws the source.
    virtual bool TestDrawing(); // 28
    // A source with DsfVarDraw decides per view how it is drawn. co says why the view asks: 0 at the
    // start of a redraw, 1 for the group switches, the visibility tests and the raster pass, 2 for
    // the vector pass; the base answers co.
    virtual int32_t VarDrawTyp(TGDView* v, int32_t co);                                           // 29
    virtual bool LoadLvlFromSvg(TViewSaveGdsRec& svg, TGdsVParam& pp, platform::TStream* mm);     // 30
    virtual bool SaveLvlToSvg(TViewSaveGdsRec& svg, const TGdsVParam& pp, platform::TStream* mm); // 31
    // Installs H as the broker's watch hook, keeping the present one for DefaultMouseMoveHandler.
    virtual void SetMouseMoveHandler(THandleMessage H);                     // 32
    virtual void DefaultMouseMoveHandler(TEventRec& e);                     // 33
    virtual TEntita* GotoElInd(int32_t Value);                              // 34
    virtual TEntita* GetFirstElemPrim();                                    // 35 abstract
    virtual TEntita* GetNextElemPrim();                                     // 36 abstract: nullptr at the end
    virtual TEntita* GetSelObj(const TObjSelect& oi);                       // 37 abstract
    virtual int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2); // 38 abstract
    virtual int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist,
                                const TShiftState& esh);                                    // 39: 0 here
    virtual int32_t UserFind(TObjSelectFile* SeF, void* ParObj, const std::string& ParStr); // 40
    virtual bool StartEditElem(const TObjSelect& oi);                                       // 41
    virtual std::string SelObjInfo(const TObjSelect& oi);                                   // 42
    virtual std::string LengthObj(const TObjSelect& oi, double& LO, double& LP, TXYpolType& Typ2); // 43
    virtual std::string AreaObj(const TObjSelect& oi, int32_t Typ, double& PO, double& PP,
                                TXYpolType& Typ2);                               // 44
    virtual std::string TextSelObj(const TObjSelect& oi);                        // 45
    virtual bool SmerBlizkyBod(const TObjSelect& oi, TDPoint& P, double& sm);    // 46
    virtual std::string HledObjInfo(const TObjSelect& oi);                       // 47
    virtual void SelObjList(const TObjSelect& oi, std::vector<std::string>& ss); // 48
    virtual void DrawElement(TEntita* el, uint16_t Mode);                        // 49
    virtual void DrawSelObj(const TObjSelect& oi, uint16_t Mode);                // 50
    virtual void SelObjVertData(const TBlizObj& bl, const THledRec& hl, TSelObjVert_2& Value,
                                TGDSource* Dest);                      // 51
    virtual void TestSelVert(TGDSource* Source, TSelObjVert_2& Value); // 52
    // Makes the pen and brush of the current view's working canvas match a display header; Cerna is
    // a colour index that black-and-white views draw in (0 none).
    virtual void SetCanProperties(const TDispHdr& aDHDR, uint8_t Cerna); // 53
    // A decoded stored point in the source's coordinates (FTrObj's ToWorld when the source has a
    // converter, Z dropped); TrView and DPToRef apply TrKlic to it afterwards.
    virtual TDPoint FObjLpToWorld(const TLPoint& bo);     // 54
    virtual TDPoint FObjXYToWorld(const TLPoint& bo);     // 55
    virtual TDPoint FObjLpToWorld3D(const TLPoint3D& bo); // 56
    virtual TDPoint FObjDpToWorld(const TDPoint& bo);     // 57
    virtual TDPoint FObjDpToWorld3D(const TDPoint3D& bo); // 58
    virtual std::string FObjGetElemText(TEntita* el);     // 59
    virtual int32_t CountEnt();                           // 60
    virtual uint16_t GetVaha1();                          // 61
    virtual void SetVarDraw(TGDView* V);                  // 62
    virtual void DoElemTelo(void* Elem);                  // 63
    virtual void DoElemHdr(void* Elem);                   // 64
    // SourceName equals jm without regard to case.
    virtual bool TestSourceName(const std::string& jm);         // 65
    virtual bool ClearSelection();                              // 66
    virtual bool FirstSelectCentr(void*& elem);                 // 67
    virtual bool NextSelectCentr(void*& elem);                  // 68
    virtual int32_t CountSelection();                           // 69
    virtual double LengthSelectObj();                           // 70
    virtual bool SetSelection(TEntita* el, TSelectType SelTyp); // 71
    // DleDruhPoz is emptied when given.
    virtual double VybParCisSumDbArea(int32_t& n, std::vector<std::string>* DleDruhPoz); // 72
    virtual bool SelectObject(const TObjSelect& oi, TSelectType SelTyp);                 // 73
    virtual bool FenceSelectObject(TGdsComplexElem* Fnc, TSelectType SelTyp);            // 74
    virtual bool SetVisible(TEntita* el, bool Visible);                                  // 75
    virtual void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                            const TShiftState& esh); // 76: no offer here
    // The element renderer (DgData_Render.cpp) fills 77, 78 and 84.
    virtual void DrawCurrentElem(uint16_t amode);                          // 77
    virtual void ReDraw(bool CanInterrupt);                                // 78
    virtual void RedrawEditElem(uint16_t amode);                           // 79
    virtual void ReDrawXor_(bool CanInterrupt);                            // 80
    virtual void ReDrawXorCurrView(bool CanInterrupt);                     // 81
    virtual std::string GdsCbToStrK(const TCisloBoduK* cb);                // 82
    virtual std::string GdsCbToStr(const TCisloBoduKM* cb);                // 83
    virtual void RedrawElem(TEntita* El);                                  // 84
    virtual void RedrawElemMode(TEntita* El, uint16_t mode, bool doBMP);   // 85
    virtual void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP); // 86 abstract
    virtual void ViewParamChanged();                                       // 87
    // Binds the source to every view of its broker and redraws it there.
    virtual void RedrawSource(); // 88
    // Box of all elements in world coordinates.
    virtual TDRect GetExtents();                                          // 89
    virtual bool GetMsLink(const TDbLinkMRec* LinkMap, TDbSelRec1A& sel); // 90
    virtual bool GetMsLink(const TDbLinkRec& ID, int32_t aMapID, int32_t aKU, TDbSelRec1A& sel,
                           int32_t dil);                                                   // 91
    virtual bool GetMsLink(const TCentrIndex2& ci, TDbSelRec1A& sel);                      // 92
    virtual bool StartDbEntity(void* Obj, int32_t typ, int32_t entity);                    // 93
    virtual void VyberDbLinky(int32_t Typ, int32_t Entity, void* Par, TObjSelectFile* sf); // 94
    virtual void VyberSelMsLink(int32_t Entity, void* Par, TObjSelectFile* sf);            // 95
    virtual void ZobrazDbf(const TObjSelect& oi);                                          // 96
    virtual int32_t ZobrazKnCuzak(const TObjSelect& oi);                                   // 97
    // Hides the info window of the current database link.
    virtual void HideInfoDbf();                                                                // 98
    virtual uint8_t VahaSourceType2();                                                         // 99
    virtual int32_t VahaCatID();                                                               // 100
    virtual void ZapniVidetObj(void* Par);                                                     // 101
    virtual bool GetSnapEdi(int32_t ATopN, int32_t& n, TDPoint& P0, TDPoint& P1, TDPoint& P2); // 102
    // A view took the source into its list, or dropped all its sources.
    virtual void AddGdv(TGDView* Gdv); // 103
    virtual void DelGdv(TGDView* Gdv); // 104
    // Esc stopped the redraws: what the source asked of servers for its views stops too.
    virtual void AbortRequests() {}
    // Closing asks this before the source is freed, outside any pass: what must be asked of the user or
    // ended then, never in the destructor. False refuses the close (what the user edited could not be
    // kept and was told): the source stays as it is.
    virtual bool QueryClose() { return true; }

    // Snapping (DgData_Snap.cpp). Each operation decides whether an element of its geometry (in the
    // source's own coordinates) is a candidate of the search that HledGlob describes; for a candidate
    // it returns true with the hit in X and the candidate in Bl (the offered point in Bl.o.Data.P[0]).
    // Points are compared after DPToRef. No operation raises.
    bool SnapPoint(int32_t ATopN, const TDPoint& b1, THledRec& X, TBlizObj& Bl);
    bool SnapLine(int32_t ATopN, const TDPoint& b1, const TDPoint& b2, THledRec& X, TBlizObj& Bl,
                  const TShiftState& esh);
    bool SnapLineString(int32_t ATopN, const TDPoint* pl, int32_t nVert, THledRec& X, TBlizObj& Bl);
    bool SnapKrSR(int32_t ATopN, const TDPoint& b1, double R, THledRec& X, TBlizObj& Bl);
    // An arc (Arc3B) or a full circle through b1, b2 and b3; collinear points are taken as two chords.
    bool SnapKr3B(int32_t ATopN, const TDPoint& b1, const TDPoint& b2, const TDPoint& b3, THledRec& X,
                  TBlizObj& Bl, bool Arc3B);
    bool SnapElArc(int32_t ATopN, const TDPoint& SS, double a, double b, double rot_, double st, double sw,
                   THledRec& X, TBlizObj& Bl);
    bool SnapEllipse(int32_t ATopN, const TDPoint& SS, double a, double b, double rot_, THledRec& X,
                     TBlizObj& Bl);
    // SyRam: the four corners and the first again.
    bool SnapSyRam(int32_t ATopN, const TDPoint& InsP, const TArrDP8& SyRam, THledRec& X, TBlizObj& Bl);
    bool SnapText(int32_t ATopN, const TRectRam& Txr0, uint8_t centr, THledRec& X, TBlizObj& Bl);

    // Freeing was asked while a pass held the source (FreeGds): it has left its broker and views
    // and its walk stops.
    bool Leaving() const { return FFreeLater != nullptr; }

    // The handle by which selection records (TObjSelect::Source) name the source.
    uint32_t GdsHandle() const { return FHandleReg.Value(); }
    const TGdsHandleReg FHandleReg{this};

protected:
    friend class TGDBroker;   // sets the broker and the registration number
    friend class TSourceCash; // the drawing cache's view of the fields it reads and sets

    int32_t FID_REG = 0;          // given by the broker at registration
    TGDSource* FOwnGds = nullptr; // a dependent source is ordered with its owner
    // Point-symbol primitive
    T2DTransf PunktTR;
    double PunktSize = 0;
    double PunktRotat = 0;
    uint8_t PunktTyp = 0;
    // The symbol's header: DrawPunkt makes it current again when no batch is open, as its flush leaves none.
    TDispHdr PunktDhd{};
    uint8_t PunktCerna = 0;
    // Scale of the shared cell being drawn
    double ShrCelScX = 0;
    double ShrCelScY = 0;
    double FGdsScale = 0;  // scale number
    double FDrawScale = 0; // drawing scale
    TGdsType FGdsType = gds_None;
    uint8_t FVahaTypu1 = 0;
    uint8_t FVahaTypu2 = 0;
    bool FTrueColorPen = false; // pen and brush take the true colours instead of colour indexes
    platform::TColor FPenTrueColor = platform::clBlack;
    platform::TColor FBrushTrueColor = platform::clBlack;
    int32_t FTypOdchylek = 0; // tolerance rule
    int32_t FMapID = 0;
    bool FJeTransf = false; // the source has a transformation of its own
    bool FUserPenS = false; // the source supplies its own line pattern
    bool FBodyNaPrimce = false;
    // Text state of the primitives
    platform::TTextMetric cMetrics;
    platform::TPoint TxExtent;
    TTextMode FMode = tm_Normal;
    int32_t PolyFillMode = 0;      // last set on the device; -1 not yet known
    int32_t RequestedFillMode = 0; // asked for by the current figure (ALTERNATE, WINDING)
    int32_t FKatuze_Kod = 0;       // cadastral area of the source
    TTrStruct fTrStruct;           // current view transform state
    TTrStruct fTrStruct2;          // saved one
    // Source to world; all zero until the construction sets the identity through SetTrKlic.
    T2DTransf FTrKlic{0, 0, 0, 0, 0, 0};
    // Styled-line primitive
    TDPoint PrWorkB;
    TDPoint PrCurPoint;
    TDPoint PrFirstPoint;
    double PrMult = 0;
    double PrStan = 0;
    double PrDelka = 0;
    uint16_t PrPoradiVeVzoru = 0;
    uint16_t PrPocetVeVzoru = 0;
    std::array<float, 64> PrVzor{}; // the line pattern in world units
    TDispHdr PrDisp;
    bool PrFirstExceeds = false;
    bool PrCurEndLine = false;
    bool PrCurExceeds = false;
    bool FReadOnly = false;
    bool FModEditVFK = false;
    uint8_t PrFillObjectState = 0; // fill-object state of the cache
    bool FDgxLoaded = false;
    std::unique_ptr<TDgxObject> FDgx;
    std::string FSourceName; // the file of the source
    std::string FSourceType; // the type text
    std::string FName;       // short name
    T2DTransf FPomTrKlic;
    TGdsWindow* FGridObj = nullptr; // the table window showing the source's data
    TGDBroker* FBRO = nullptr;

public:
    TGDView* CurrentView = nullptr;     // the view the source is bound to for drawing
    TGdsVParam* CurrentParam = nullptr; // that view's parameter of the source
    TDataTransfObj* FTrObj = nullptr;   // stored integers to doubles; kept by the source's store
    std::unique_ptr<TSelDefClass> SelDef;
    T2DTransf TrKlicInv;    // inverse of TrKlic
    double TrKlicRot = 0;   // rotation of TrKlic, radians
    double TrKlicQ = 0;     // mean scale of TrKlic
    int32_t JedeTransf = 0; // transformation in progress
    TSetGdsParam1 SetGdsPar;
    std::unique_ptr<TBlizkeGds> BlObj; // the source's nearby-object finder
    TBlizObj bl;                       // working candidate of the finder
    TDRect DataLim;                    // extent of the data
    TObjSelect RedrObj;                // object to redraw
    int32_t iTypV = 0;
    TExtSelObjList ExtSelObjList;
    TFeatProc FFeatProc1;
    THandleMessage PrevMouseMoveHandler; // the broker's watch hook before this source's own
    uint16_t DSFlag = 0;                 // Dsf* bits
    uint16_t PrCisloVzoru = 0;           // current line-style number
    double MerFaktor = 0;
    double PixSize = 0; // size of one canvas pixel in world units
    double Vsirka = 0;  // width and height of the view's clip area
    double Vvyska = 0;
    TEntita* CurrentElem = nullptr; // the element of the walk
    TNestBudget NestBudget;         // of the pass, started with every walk
    platform::TPoint* AP = nullptr; // the broker's shared work arrays
    int32_t* ADesc = nullptr;
    bool PrUnitsMM = false; // pattern sizes in millimetres of paper
    bool CorrectEndLine = false;
    bool KontrolujZvrhlosti = false; // check degenerate geometry
    bool Obloucky = false;           // draw arcs as arcs
    bool XorMod = false;             // draws in XOR mode
    bool BoxesHold = true;           // the elements' boxes follow their points (a rubber band's do not)
    bool ExtDbLink = false;          // the database links belong to another source
    bool JeFillState = false;        // the line belongs to a hatch fill
    bool Ortog_AutoClose1 = false;
    bool Ortog_VyberClose = false;
    bool Start = false;
    bool JeQYO = false;
    bool FixDhd = false; // keep the display header fixed
    bool RuianParc = false;
    bool POZEM_2_13 = false; // keep land kind 2 for land use 13
    double Ortog_maxAutoClose1 = 0;
    double Ortog_maxedVyberClose = 0;
    std::unique_ptr<TGdsDbList> DbList;
    uint16_t FeatMode = 0;
    uint16_t NaznacujKolmySmer = 0;
    uint16_t UserDrawStyle = 0;
    TMemRec* mUserDrawStyle = nullptr; // tick marks; made and freed by whoever sets UserDrawStyle
    TDvaBodyDH DvaBody;
    TUserDhdrObj* UserDhdr = nullptr;
    TDispHdr Dhd;                     // the current display header
    bool AddTree = false;             // drawn elements go into the view's search tree
    int32_t FIndGds = 0;              // the source's index in that tree
    TGdsWindow* FVybParCis = nullptr; // parcel-selection window
    TDpTestKrSR DpTestKrSR;           // circle test; RK -1 none

private:
    void SetVahaTypu(uint8_t& Field, uint8_t Value, bool High);
    // Puts VahaTypu1 * 256 + VahaTypu2 into this source's parameter in every view (from the own
    // lists, or from the lists the views draw from).
    void PutWeightsIntoViews(bool FromParView);
    void ComputeTrViewXY();

    template <class> friend class TPassHold;
    friend void FreeGds(std::unique_ptr<TGDSource> G);
    bool FDestroying = false;
    int32_t FPassHolds = 0;
    std::unique_ptr<TGDSource> FFreeLater; // the source itself while its freeing waits for its passes
};

// Frees G now, or, while a pass holds it, takes it out of its broker and views at once and frees it
// when the last hold ends.
void FreeGds(std::unique_ptr<TGDSource> G);

namespace detail {
// The weights that the construction took from the base's VahaSourceType2 are taken from the
// finished source's, then it registers when the owner is a broker.
void FinishCreateDS(TGDBroker* aOwner, TGDSource& G);
} // namespace detail

// Makes a source of kind T from the arguments of T's constructor, completely, and only then
// registers it with the owner when that is a broker (nullptr: no broker). The broker and its views
// thus meet T's own operations, never a half-made source.
template <class T, class... Args> std::unique_ptr<T> CreateDS(TGDBroker* aOwner, Args&&... args) {
    static_assert(std::is_base_of_v<TGDSource, T>);
    auto g = std::make_unique<T>(std::forward<Args>(args)...);
    detail::FinishCreateDS(aOwner, *g);
    return g;
}

// The program-wide colour of animations (red in the low byte); silver at start.

// The broker's rubber-band source: shows one element being moved or reshaped, in XOR straight on the
// views' windows, the old image erased by drawing it again.
class TGDAnimatedSource : public TGDSource {
public:
    TGDAnimatedSource();

    // Shows E (none: nothing) in place of the element shown so far.
    void Actualize(const TEntita* E);
    // Frees both copies.
    void Clear();
    // Draws the present pair in every view that is not a printer and shows animations.
    void RedrawAnimate();
    const TEntita* OldElem() const { return Slot(FOld); }
    const TEntita* NewElem() const { return Slot(FNew); }

    TEntita* GetFirstElemPrim() override;
    // The old copy (not while the view draws), the new copy, then the end.
    TEntita* GetNextElemPrim() override;
    TEntita* GetSelObj(const TObjSelect& oi) override;
    int32_t CompSelObj(const TObjSelect& o1, const TObjSelect& o2) override;
    int32_t FindNearest(const TDPoint& P, uint16_t aPar, double aDist, const TShiftState& esh) override;
    // The animation colour, one pixel, solid, no brush, whatever the header.
    void SetCanProperties(const TDispHdr& aDHDR, uint8_t Cerna) override;
    void InPolyl_ID(int32_t IdEl, THledRec& X, TBlizObj& Bl, TBlizkeGds* aBlObj,
                    const TShiftState& esh) override;
    // The element, then its handle marks.
    void DrawCurrentElem(uint16_t amode) override;
    // On the view's window.
    void ReDraw(bool CanInterrupt) override;
    void RedrawElemMode_ID(int32_t ID, uint16_t mode, bool doBMP) override;

    uint16_t index = 0; // position of the walk: 0 old, 1 new, 2 end

private:
    static TEntita* Slot(const std::vector<uint8_t>& s) {
        return s.empty() ? nullptr : reinterpret_cast<TEntita*>(const_cast<uint8_t*>(s.data()));
    }
    // A copy of the EntSize bytes of E; none empties the slot.
    static void CopyInto(std::vector<uint8_t>& Slot, const TEntita* E);
    void DrawMarks(const TEntita& e);

    std::vector<uint8_t> FOld;
    std::vector<uint8_t> FNew;
};

// The drawing cache's two batch-output entry points, bound by the display core's start-up.
using TCashPolyOut = std::function<bool(platform::TCanvas& Can, const platform::TPoint* Points,
                                        const int32_t* Counts, int32_t NCounts)>;

} // namespace tarvo
