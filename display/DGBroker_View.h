// View: one output surface (map window, magnifier, preview, print target) showing the sources of
// its broker. It takes over the events of its control and hands them to the broker, keeps the
// transforms from the world to the canvas and its own parameters of the sources. Redraw, painting,
// navigation, printing, the cursors and the view tree build on the entry points declared here.
#pragma once

#include "display/DGBroker.h"
#include "display/DgData.h" // TFeatProc
#include "display/r_tree.h"
#include "foundation/DLibType_Records.h" // TDispHdr
#include "foundation/DSysUtil_Palette.h" // TColorTable256
#include "foundation/JxDevInf.h"         // TDeviceParam
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h" // TCopyMode
#include "platform/Color.h"
#include "platform/Controls.h"
#include "platform/Timer.h"
#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

constexpr double MetresPerInch = 0.0254;

class TGDExport; // print and export target
class TPrnRasterPass;
struct TViewSaveRecEx;
class TGDSource;
class TGDSpomEl; // element of the auxiliary source
class TGDView;

// Window messages of the views.
constexpr uint32_t GDM_ROTATION = 1134; // the view changed: to all forms, lParam TGDView*
constexpr uint32_t GDM_DRAWPROGRESS =
    1138; // sent to the main window, lParam uint32_t milliseconds of the redraw
constexpr uint32_t GDM_BLACKWINDOW = 1140; // posted to all forms, wParam the new state, lParam TGDView*
constexpr uint32_t GDM_STATUSTEXT = 1154;  // posted to the main window, lParam ShellStatusText
constexpr uint32_t GDM_VIEWCMD = 1271;     // posted to the main window, wParam the command, lParam TGDView*
constexpr uint32_t GDM_VERTEXDOTS = 1405;  // sent to a view's form, wParam 1 dots on, lParam TGDView*

// Bits of TGDSource::DSFlag that the redraw reads.
constexpr uint16_t DsfXorOverlay = 0x0200; // drawn in XOR over the picture with the edit overlays
constexpr uint16_t DsfNotPrinted = 0x2000; // the sources under edit and the auxiliary ones

// The display core's default display header: pen colour, width and style 0, no fill.
constexpr TDispHdr DefaultDispHdr = {0, 0, 0, 0, 0, 1};

// The shell's current status-line text, which a view posts with GDM_STATUSTEXT so that the shell
// shows it again; bound by the shell, none until then.

// Bits of TGdsVParam::Stat
constexpr uint16_t GdsvLevelsChanged = 0x02; // set by a source whose level table for the view changed
constexpr uint16_t GdsvErase = 0x04;         // taken out by EraseGDS
constexpr uint16_t GdsvHidden = 0x08;
constexpr uint16_t GdsvSnap = 0x20;     // may be snapped to in this view
constexpr uint16_t GdsvExcluded = 0x40; // neither drawn nor switched by AllTbm and AllVect

// A view's parameter of one source: visibility and order of that source in the view.
class TGdsVParam {
public:
    // Gives the source its type weights when they are 0 and tells its feature callback.
    explicit TGdsVParam(TGDSource* aGDS);
    // A copy of Param; the source's feature callback may give it a level table of its own, else
    // it gets none (the table stays Param's).
    static std::unique_ptr<TGdsVParam> CopyFrom(const TGdsVParam& Param);
    // Tells the source's feature callback.
    ~TGdsVParam();
    TGdsVParam(const TGdsVParam&) = delete;
    TGdsVParam& operator=(const TGdsVParam&) = delete;

    uint32_t Vaha_ = 0;       // sort key of the drawing order
    uint16_t Vaha_1 = 0;      // type weight: VahaTypu1 * 256 + VahaTypu2
    uint16_t Vaha2 = 0;       // order of addition, from 1
    uint16_t Stat = 0;        // Gdsv* bits
    uint8_t* LvlD = nullptr;  // the view's level table of the source, owned by the source
    int32_t LvlLen = 0;       // its length in bytes
    TGDSource* GDS = nullptr; // not owned
    uint32_t GdsHandle = 0;   // GDS's GdsHandle(), to know it from a later source at its address
    uint8_t SavedOneColor = 0;
    uint16_t SavedFeatMode = 0;

private:
    TGdsVParam() = default;
};

// Common base of the two bitmap cursors pinned to world positions. A cursor is drawn straight onto
// the view's window image over the map picture and puts back the pixels it saved when it is hidden.
class TGdViewPomCur0 {
public:
    explicit TGdViewPomCur0(TGDView* aown);
    virtual ~TGdViewPomCur0();
    TGdViewPomCur0(const TGdViewPomCur0&) = delete;
    TGdViewPomCur0& operator=(const TGdViewPomCur0&) = delete;

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool) {}
    virtual void ShowCur() = 0;
    virtual void HideCur() = 0;
    // Hides the cursor, pins it to P and shows it there.
    virtual void SetXY(const TDPoint& P);
    // Shows the cursor again after the window was repainted.
    virtual void ReCreatePomCur();

    TGDView* own;
    TDPoint FXY;                               // the world position the cursor is pinned to
    platform::TRect r0;                        // (0, 0, sprite width, sprite height)
    platform::TRect PrevRect;                  // where the cursor is (or was last) drawn, canvas pixels
    const platform::TBitmap* Sprite = nullptr; // the current image, owned by the subclass
    std::unique_ptr<platform::TBitmap> bg;     // the saved window pixels under the cursor
    std::unique_ptr<platform::TBitmap> work;   // composition buffer
    platform::TPoint pos0;                     // the hot spot inside the sprite
    bool JenDynam = true;                      // the snap cursor family
    bool Naznaceno = false;                    // the cursor is drawn on the window

protected:
    // Copies a whole bitmap to PrevRect of the window image and has the window shown again.
    void Put(const platform::TBitmap& B);
    // Copies the window pixels of R into B and remembers R in PrevRect.
    void Grab(platform::TBitmap& B, const platform::TRect& R);
    // PrevRect from the pinned position; the background there is grabbed unless the cursor is drawn.
    void Place();
    void Size();
    // work = bg with the sprite over it (Transparent left out), put on the window.
    void PutSprite(platform::TColor Transparent);

    bool FVisible = false;
};

// The snap cursor, whose shape tells the kind of snap: ten shapes, hot spot (9, 22).
class TGdViewPomCur : public TGdViewPomCur0 {
public:
    explicit TGdViewPomCur(TGDView* aown);
    void ShowCur() override;
    void HideCur() override;
    // Shape C_Id (0..9); shown when aShow or when it was drawn. The current shape and shapes out of
    // range change nothing.
    virtual void SetPomCur(int32_t C_Id, bool aShow);

    int32_t FC_ID = -1; // current shape, -1 none
};

// The blinking arrow that points at a position the program shows: 333 ms on, 333 ms off.
class TGdViewPomCur1 : public TGdViewPomCur0 {
public:
    // Without an image (stand-ins of tests).
    explicit TGdViewPomCur1(TGDView* aown);
    // The arrow of the built-in image jm, white transparent, hot spot at the bottom centre.
    static std::unique_ptr<TGdViewPomCur1> CreateJmRes(TGDView* aown, const std::string& jm);
    void SetVisible(bool Value) override;
    void ShowCur() override;
    void HideCur() override;
    // The timer's handler.
    void Blink();
    void Redraw();

    platform::TTimer timer; // the blink
};

// The built-in 32 x 32 cursor images by name: "SIPKAV" (white transparent) and the snap shapes
// "CURBLIZ2" ... "CURSEZN2" (fuchsia transparent); none for an unknown name.
const platform::TBitmap* CursorImage(const std::string& Name);
constexpr platform::TColor clFuchsia = 0xFF00FF;

// The spatial tree of the elements drawn in one view.
class TViewTree {
public:
    explicit TViewTree(TGDView* aOwn);
    virtual ~TViewTree() = default;
    TViewTree(const TViewTree&) = delete;
    TViewTree& operator=(const TViewTree&) = delete;

    // World box to the tree's integer box (centimetres from the origin).
    TLRect ToLimL(const TDRect& Value) const;
    // Emptied and enabled again at the start of every redraw of the view.
    virtual void Clear();

    // The identifier of an element in the tree: source index * 2^24 + element number, in 32 bits.
    static int32_t TreeId(int32_t GdsID, int32_t ElemID);
    // A drawn element; an index out of range, or 3000 nodes, disable the tree until the next Clear.
    void AddObj(int32_t GdsID, int32_t ElemID, const TDRect& Lim);
    // The candidates near P into Bl_O, vertices first unless Alt or Ctrl is held; 0 when there are
    // any, -1 when none (always while disabled).
    int32_t BlizkaHrana(const TDPoint& P, double ADist, TShiftState esh);
    // Offers one hit of the search to its source; always true, so the search goes on.
    bool HitCallbackBlizkaHrana(int32_t id);

    TDataTransfObj TrO;
    TGDView* Own;
    TRTree tr;             // element boxes; identifiers are source index * 2^24 + element number
    TBlizObj bl;           // work candidate handed to the sources
    THledRec Hl;           // work snap result handed to the sources
    TBlizkeGds Bl_O;       // the candidates of the last search
    TDPoint Hl_P;          // its point
    bool Disabled = false; // stopped collecting until the next redraw
    int32_t EdElID = -1;   // the element under edit, excluded from searches; -1 none
    TShiftState Fesh;      // shift state of the last search
};

// Draw states of a view.
constexpr uint8_t DsMustRedraw = 0;
constexpr uint8_t DsDrawing = 2;
constexpr uint8_t DsAborted = 3;
constexpr uint8_t DsDrawn = 4;
constexpr uint8_t DsPainted = 5;

// Bits of TGDView::VFlag, the drawing switches (all set at creation).
constexpr uint16_t VfFills = 0x0001;
constexpr uint16_t VfLineStyles = 0x0002;
constexpr uint16_t VfLineWidths = 0x0004;
constexpr uint16_t VfLayersOff = 0x0008; // set: the layer appearance is not used
constexpr uint16_t VfTexts = 0x0010;
constexpr uint16_t VfTextNodes = 0x0020;
constexpr uint16_t VfPointSymbols = 0x0040;
constexpr uint16_t VfLineSymbols = 0x0080;
constexpr uint16_t VfCultureSymbols = 0x0100;
constexpr uint16_t VfObjectNumbers = 0x0200;
constexpr uint16_t VfPointNumbers = 0x0400;
constexpr uint16_t VfHeights = 0x0800;
constexpr uint16_t VfNoVertexDots = 0x2000; // set: vertex dots off
constexpr uint16_t VfPatterns = 0x4000;
constexpr uint16_t VfDimensions = 0x8000;

// Bits of TGDView::VFlag1, the overlays of the map-sheet settings.
constexpr uint16_t Vf1PrintCrosses = 0x01;
constexpr uint16_t Vf1PrintSheets = 0x02;
constexpr uint16_t Vf1ScreenCrosses = 0x10;
constexpr uint16_t Vf1ScreenSheets = 0x20;

// Colours of the background (palette-relative).
constexpr platform::TColor GdvBlack = 0x02000000;
constexpr platform::TColor GdvWhite = 0x02FFFFFF;

// A colour table put on a background: entry 255 becomes the background, and every other entry equal
// to it the background's contrast colour, so that no colour vanishes.
void MapColorsOnBackground(TColorTable256& t, platform::TColor background);

// One entry of the history of views.
struct TOldViewRec {
    double Rotation = 0;
    double Scale = 0;
    TDPoint PresentPoint;
    T2DTransf WorldToCan;
};
constexpr int32_t OldViewCount = 8;

class TGDView {
public:
    // A screen view on a form or a paint box: takes over the control's events (see TakeOverEvents).
    explicit TGDView(platform::TViewControl* CTRL);
    // A print or export target: no control and no events; resolution and clip from the target.
    explicit TGDView(TGDExport* CTRL);
    // Gives the control its handlers back, drops the sources and leaves the broker; the broker's
    // last view clears its event and redraw blocks.
    virtual ~TGDView();
    TGDView(const TGDView&) = delete;
    TGDView& operator=(const TGDView&) = delete;

    TGDBroker* BRO() const { return FBRO; }
    TGDView* ParView() const { return FParView; }
    // The view draws and switches the sources of Value's list (none: its own again).
    void SetParView(TGDView* Value);
    int32_t RasterCount() const { return FRasterCount; }
    int32_t VectorCount() const { return FVectorCount; }
    platform::TBitmap* CBMP() const { return BMP.get(); }

    // Events of the control; each calls the handler it replaced first. A descendant's override of
    // a virtual one receives the control's events.
    virtual void MouseMove(platform::TViewControl* Sender, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseDown(platform::TViewControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                           int32_t Y);
    virtual void MouseUp(platform::TViewControl* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                         int32_t Y);
    virtual void EventKeyDown(platform::TViewControl* Sender, uint16_t& Key, TShiftState Shift);
    virtual void EventKeyUp(platform::TViewControl* Sender, uint16_t& Key, TShiftState Shift);
    virtual void EventClick(platform::TViewControl* Sender);
    void MouseWheel(platform::TViewControl* Sender, TShiftState Shift, int32_t WheelDelta,
                    platform::TPoint MousePos, bool& Handled);
    void MouseEnter(platform::TViewControl* Sender);
    void MouseLeave(platform::TViewControl* Sender);
    void EventOnCloseQuery(platform::TViewControl* Sender, bool& CanClose);
    void EventDestroy(platform::TViewControl* Sender);

    // Sources in the view. The broker adds and removes them in every view; a view that uses
    // another view's list (ParView) keeps its own list as well, and everything else goes through
    // the ParView's list.
    void AddGDS(TGDSource* G);
    // A source with display parameters of its own (a copy of another view's, as a print keeps them).
    void AddGDS(std::unique_ptr<TGdsVParam> Param);
    void DelGDS(TGDSource* G);
    // Takes out the parameters marked with GdsvErase.
    void EraseGDS();
    void ClearAllGDS();
    // Searched from the end; -1 when absent.
    int32_t IndexOfGds(const TGDSource* Gds) const;
    // 1 visible, 0 hidden, -1 when the source (by ID_REG) is not in the view.
    int32_t DS_GetVisible(int32_t Id) const;
    // 1 or 0: the visibility afterwards; 255 when the source is not in the view.
    uint8_t DS_SetVisible(int32_t Id, bool Show);
    // Show or hide all raster ("Bitmap") or all vector sources.
    void AllTbm(bool Show);
    void AllVect(bool Show);
    bool IsVisibleTbm();
    bool IsVisibleVect();
    void TbmRasVisible(int32_t& nRas, int32_t& nVec);
    // Bit 0 a visible raster source, bit 1 a visible vector source.
    int32_t GetOpenTyp();
    // Re-initialises the view's parameter of G with the feature callback V.
    void ChangeVParam(TGDSource* G, const TFeatProc& V);

    // Coordinates
    TDPoint ScrToWorld(int32_t x, int32_t y) const;
    // Rounded canvas pixel of an integer world position; (-1, -1) when it has none.
    platform::TPoint LWorldToScr(int32_t x, int32_t y) const;
    // A canvas pixel through the inverse of PresentToCan.
    TDPoint CanToPresent(int32_t x, int32_t y) const;
    void ComputePresentPoint();
    void SetClipRect(const platform::TRect& Value);
    const platform::TRect& VClipRect() const { return fVClipRect; }
    TDRect DClipRect() const;
    double DClipWidth() const;
    double DClipHeight() const;

    // Background
    void SetCerneOkno(bool Value);
    // The off-screen bitmap in the background colour.
    virtual void FillBmpBackground();
    // Copies Value (none: the default table MapColorsSaved) into the view's table with entry 255 as
    // the background, swapping colours equal to it, and makes it the current table (MapColors).
    void SetMapColor(const TColorTable256* Value);

    // Redraw. A request redraws the view at once into the off-screen bitmap, unless redraws are
    // blocked or another view is drawing (the shell's cyclic redraw serves it later), and paints it.
    virtual void Invalidate();
    // BeginDataRePaint, the raster pass, the vector pass and EndDataRePaint (also on failure).
    void DataRePaint();
    void BeginDataRePaint();
    void R_DataRePaint();
    void V_DataRePaint();
    void EndDataRePaint();
    // Sorts the list into drawing order: lower keys are drawn first.
    void SeradGdsV();
    // Tells hidden or excluded sources with variable drawing that they are not drawn.
    void StartVarDraw();

    // Painting: the off-screen bitmap into the window image, with the GPS symbol, the cursors and
    // the edit overlays. Sender is the control whose paint event asks; none when the program asks,
    // which then asks the control to show the window image.
    virtual void Paint(platform::TViewControl* Sender);
    // The sources under edit, the XOR overlays and the animated source, drawn on WCan.
    void EditPaint();
    // The same without the animated source and without keeping the colour table.
    void SelectedPaint();
    // Only the XOR overlays; after an abort only the draw state 3.
    void PrintXor();
    // Printing and export. Print draws the view onto Dest: its sources, the print overlays and,
    // unless switched off or aborted, the XOR overlays.
    void Print(platform::TCanvas* Dest);
    // The off-screen bitmap as one document of the printer, copied in bands of 32 rows.
    void PrintBMP();
    // The off-screen bitmap into the file f (its format by the extension); false when not written.
    bool ExportBMP(const std::string& f);
    // Redraws the view at k times its scale onto WMFC (an SVG or PDF page); the XOR overlays are not
    // drawn there. Canvas and scale come back afterwards.
    void RePaintToMFC(platform::TCanvas* WMFC, double k);
    // The print overlays: the background when not painted, and for a print target the cross grid and
    // the map-sheet grid of its screen view.
    void S_DataRePaint();
    // Takes over a saved view record and applies it.
    void RestoreFromSaveEx(const TViewSaveRecEx& sr);
    virtual void PanDrawTemp(int32_t dx, int32_t dy); // shows the shifted picture, no redraw
    virtual void SetMalujtectky(bool Value);

    // Navigation. Each changes WorldToCan first and then applies the change: the visible limits
    // are recomputed, the sources bound to the view, the view announced (GDM_ROTATION) and redrawn.
    // Scale is the representative fraction; one beyond the broker's elementary unit (unit x scale
    // above 0.1) is refused without effect. Scale and rotation keep the world point shown at the
    // present point in place.
    void SetScale(double x);
    // The same without applying (no redraw) and without history.
    void ProcesScale(double Value);
    // Rotation (radians) without redraw.
    void ProcesRotation(double x);
    // The world point C in the middle of the clip rectangle at the rotation and scale, without redraw or
    // history: a print target placed over the area it prints.
    void ShowAt(const TDPoint& C, double Rotation, double Scale);
    void SetRotation(double x);
    // Switching it on rounds the scale denominator up to a nice step at once.
    void SetRoundScale(bool Value);
    void SetJeFit(bool Value) { FFitAll = Value; }
    virtual void Pan(int32_t dx, int32_t dy); // pixels; no history entry
    // An arrow key pans by half the client width or height less 5 pixels (left and up by plus, right
    // and down by minus); false for any other key or without a control.
    bool PanByArrow(uint16_t key);
    // Pans, then zooms by 1 / MulScale about the present point and puts the pointer in the centre.
    void PanZoom(int32_t x, int32_t y, double MulScale);
    // Shows the world rectangle R (corners in any order) in the whole clip rectangle.
    void SubView(const TDRect& R);
    // Fits the square of half-size Radius about P when it does not suit the window (false), or pans
    // P to the centre when it lies outside (true).
    bool FitPunkt(const TDPoint& P, double Radius);
    // Centres the view on a typed point: pans P to the centre of the clip rectangle (offsets rounded)
    // when it lies more than a pixel away; true when it panned.
    bool StredOkna(const TDPoint& P);
    // Fits all visible data.
    void FITALL();
    // Fits ReferLimitsIn (world) into the clip rectangle, with a border by GrowBorder.
    void FitLimits();
    TDRect GetExtents();
    // CanToWorld, PixelQ, ReferLimitsIn and ReferLimitsOut from the transforms and the clip.
    void ComputeReferLimits();
    // One step back in the history of views; at its start, fits all.
    void RestoreOldView();
    // The window's size changed; calls the handler it replaced. The old picture is kept where it
    // stays valid.
    void Resize(platform::TViewControl* Sender);

    // Cursors: each does nothing when the view has no such cursor.
    virtual void SetPomCur(int32_t C_Id, bool aShow);
    virtual void ReCreatePomCur();
    virtual void ShowPomCur();
    // True when the snap cursor was drawn.
    virtual bool HidePomCur();
    virtual void MovePomCur(const TDPoint& P);
    virtual void ShowPomSipka();
    virtual void HidePomSipka();
    virtual void MovePomSipka(const TDPoint& P);

    // The tree and the cursors of a screen view, made when the broker adds it (the tree and the snap
    // cursor only for a form while the broker keeps view trees); a derived view may make its own.
    virtual std::unique_ptr<TViewTree> NewViewTree();
    virtual std::unique_ptr<TGdViewPomCur> NewPomCur();
    virtual std::unique_ptr<TGdViewPomCur1> NewPomSipka(const std::string& jm);

    TGDBroker* FBRO = nullptr;
    TGDView* FParView = this; // the view whose source list is used
    double FRotation = 0;     // radians
    double FQScale = 1;       // representative fraction: 1:N is 1/N
    platform::TNotifyEvent OldOnPaint;
    platform::TNotifyEvent OldOnResize;
    platform::TNotifyEvent OldOnClick;
    platform::TNotifyEvent OldOnDblClick; // the broker calls it on a left double click
    platform::TNotifyEvent OldOnMouseEnter;
    platform::TNotifyEvent OldOnMouseLeave;
    platform::TMouseMoveEvent OldOnMouseMove;
    platform::TMouseEvent OldOnMouseDown;
    platform::TMouseEvent OldOnMouseUp;
    platform::TMouseWheelEvent OldOnMouseWheel;
    platform::TKeyEvent OldOnKeyDown;
    platform::TKeyEvent OldOnKeyUp;
    platform::TNotifyEvent OldOnDestroy;
    platform::TCloseQueryEvent OldOnCloseQuery;
    // The display header last set on the canvas as the one 64-bit value the sources compare; -1 (all
    // bits set) makes the next SetCanProperties set pen and brush in full.
    int64_t FCPAsComp() const;
    void SetFCPAsComp(int64_t Value);

    TDispHdr FCanvasProperties; // the view's display header, read and written by the sources
    int32_t invalid = 0;        // redraw requests not yet served
    bool Resizing = false;
    bool CTRDestroyed = false;       // the control is gone
    bool FJedeFitAll = false;        // a fit-all is collecting extents
    bool FFitAll = false;            // the view shows all data
    TDRect FFitExtents;              // the extents of the sources at the last fit to all data
    bool FCerneOkno = false;         // black background
    platform::TColor FBegColor = 0;  // GdvBlack or GdvWhite once set
    platform::TColor FColorDrag = 0; // dragged figures, the opposite of the background
    TColorTable256 FVColTab{};
    platform::TPoint FSymGpsP;  // canvas position of the GPS symbol's corner
    uint32_t RepaintT1 = 0;     // tick count when the current redraw began
    TCursor RepaintCursor = -1; // the control's cursor saved during a redraw; -1 none
    int32_t FViewSave = 0;      // while above 0 no view goes to the history
    std::array<TOldViewRec, OldViewCount> OldView{};
    std::unique_ptr<platform::TBitmap> BMP1; // copy while dragging and resizing; width 0 when unused
    platform::TPoint OCLO;                   // screen position of the client origin at the last paint
    platform::TPoint OCLE;                   // and of the bottom-right corner
    platform::TPoint BMPOfsets;
    TGdsVParam* GDSMRec = nullptr;          // parameter of the source being processed
    int32_t FOpenTyp = 0;                   // GetOpenTyp of the current redraw
    int32_t OutDevice = 0;                  // 0 screen or printer, others export targets
    TDeviceParam DevPar;                    // of the surface: the bitmap's canvas for a screen view
    std::unique_ptr<platform::TBitmap> BMP; // the off-screen bitmap
    std::optional<platform::TRect> FHRgn;   // clip region, built from the clip rectangle
    uint16_t VFlag = 0xFFFF;                // Vf* bits
    uint16_t VFlag1 = 0;                    // Vf1* bits
    TGDSpomEl* KrokKrizku = nullptr;        // cross grid printed over the map, set by the map-sheet code
    TGDSpomEl* KrokKladu = nullptr;         // map-sheet grid
    // The window image of a screen view: what its control shows. Everything drawn on the window goes
    // here; the control's paint event only shows it.
    std::unique_ptr<platform::TBitmap> WinBMP;
    platform::TCanvas* Can = nullptr; // the window image's canvas
    platform::TCanvas* WCan =
        nullptr; // the canvas drawn on: the bitmap's while redrawing, Can while painting
    platform::TViewControl* CTR = nullptr; // the control of a screen view
    TGDExport* CTRP = nullptr;             // the print or export target
    std::string ViewName;
    std::vector<std::unique_ptr<TGdsVParam>> GDSV;
    // Present frame: metres with screen axes. Canvas: device pixels.
    T2DTransf TranAxis;                     // X' = -Y, Y' = X
    T2DTransf TranUnits;                    // metres to pixels
    T2DTransf PresentToCan;                 // TranUnits after TranAxis
    T2DTransf WorldToCan{0, 0, 0, 0, 0, 0}; // all zero until navigation sets it
    T2DTransf CanToWorld{0, 0, 0, 0, 0, 0}; // the inverse of WorldToCan
    TDPoint PresentPoint;                   // fixed point of zooming and rotating, in the present frame
    TDRect ReferLimitsIn;
    TDRect ReferLimitsOut;
    bool IsBlackAndWhite = false;
    bool BylPodklad = false; // the background of the current redraw is painted
    bool ForceScale = false; // a resize keeps the scale (map windows) instead of refitting
    bool FRoundScale = false;
    bool GDSSorted = false; // the list is in drawing order
    bool GrowBorder = true; // a fit leaves a border
    bool IsChildForm = false;
    uint8_t FCanvasCerna = 0;
    uint8_t Hilite_Pen = 7;
    uint8_t Hilite_New = 7;
    uint8_t DrawState = DsMustRedraw;
    bool KeyAbort = false; // the current redraw must stop
    bool DrawAnim = true;  // the broker's animated source is drawn with the edit overlays
    bool ForClipBoard = false;
    bool CTRIsPrinter = false;
    double PixelQ = 0;        // world size of one pixel
    double TextPixelKoef = 0; // 72 / vertical pixels per inch
    double PixMM = 0;         // millimetres per pixel
    int32_t nOldView = 0;     // history entries, 0..8
    uint16_t PrnState = 3;    // bit 0 draw raster sources, bit 1 vector sources
    std::unique_ptr<TGdViewPomCur> pomcur;
    std::unique_ptr<TGdViewPomCur1> pomSipka;
    std::unique_ptr<TViewTree> ViewTree;

    // Freeing was asked while a pass held the view (FreeGdv): it has left its broker and dropped its
    // sources, and its passes stop.
    bool Leaving() const { return FFreeLater != nullptr; }

private:
    template <class> friend class TPassHold;
    friend void FreeGdv(std::unique_ptr<TGDView> V);
    // Out of the broker's list; a view that used this view's list goes back to its own.
    void LeaveBroker();
    // Calls F with each parameter of the list drawn from that is still there when its turn comes;
    // sources added meanwhile wait for the next walk. F returns false to stop.
    template <class F> void ForEachParam(F&& f);

    // Redraw helpers
    void ReadClientPosition();
    void SendDrawProgress();
    bool PassSkips(const TGdsVParam& p) const;
    // False when the pass was stopped.
    bool DrawPass(bool Rasters, TPrnRasterPass* Prn);
    // BeginDataRePaint, the raster and vector passes, the print overlays when asked, and
    // EndDataRePaint (also on failure); nothing while redraws are blocked.
    void RePaintPasses(bool Overlays);
    // The background colour over the clip, once in a redraw.
    void PaintBackgroundOnce();
    void PaintGps();
    void EndPaint(platform::TCanvas* Saved, platform::TViewControl* Sender);
    void DrawOverlays(bool WithAnim);
    void DrawXorOverlay(TGDSource* G);

    // Navigation helpers
    bool ScaleAllowed(double x) const;
    // The world point shown at the present point.
    TDPoint CentreWorld() const;
    // WorldToCan for a rotation and scale that keep Centre at the present point.
    void SetTransfAt(const TDPoint& Centre, double Rotation, double Scale);
    void ApplyViewChange();
    void PushOldView();
    void RestoreEntry(const TOldViewRec& e);

    void TakeOverEvents();
    void GiveBackEvents();
    void EventPaint(platform::TViewControl* Sender);
    void RegisterButton(uint16_t Code, int32_t X, int32_t Y, TShiftState Shift, TMouseButton Button);
    void RegisterKey(uint16_t Code, uint16_t& Key, TShiftState Shift);
    bool IsAnimated(const TGDSource* G) const;
    // Counted as raster or vector: neither "Edit" nor the animated source.
    bool IsCounted(const TGDSource* G) const;
    bool IsRaster(const TGDSource* G) const;
    bool IsVector(const TGDSource* G) const;
    // Takes the parameter out of the own list and frees it; nothing refers to it afterwards.
    void FreeParam(size_t Index);
    TGdsVParam* FindParam(int32_t Id) const;
    // True when the hidden bit changed; a change clears the shows-all-data flag.
    bool SetHidden(TGdsVParam& p, bool Show);
    void SetAllVisible(bool Show, bool Raster);
    // Shown: neither hidden nor excluded, and TestDrawing or, with variable drawing, VarDrawTyp (view, 1).
    bool CountsVisible(const TGdsVParam& p);

    platform::TRect fVClipRect; // in canvas pixels
    int32_t FRasterCount = 0;
    int32_t FVectorCount = 0;
    // The form whose own events (destroy, close query, keys, enter, leave) the view took over: the
    // control itself, or the form owning a paint box; none for a paint box without one.
    platform::TViewControl* FEventForm = nullptr;
    bool FResizeTaken = false; // OnResize of FEventForm is the view's
    int32_t FPassHolds = 0;
    std::unique_ptr<TGDView> FFreeLater; // the view itself while its freeing waits for its passes
};

// Frees V now, or, while a pass holds it, takes it out of its broker at once, drops its sources and
// frees it when the last hold ends.
void FreeGdv(std::unique_ptr<TGDView> V);

// Gives a view its working canvas back when the scope ends, also when drawing throws.
class TKeepWCan {
public:
    explicit TKeepWCan(TGDView& v) : FView(v), FSaved(v.WCan) {}
    ~TKeepWCan() { FView.WCan = FSaved; }
    TKeepWCan(const TKeepWCan&) = delete;
    TKeepWCan& operator=(const TKeepWCan&) = delete;

private:
    TGDView& FView;
    platform::TCanvas* FSaved;
};

// The source's own editor of its parameters in the view (FeatParEdit of its parameter callback), which runs
// a loop of its own; true when it changed its level table for the view. False for a source without one or
// not in the view. The view and the source are freed only afterwards when they close meanwhile, and the
// parameter is looked up again.
bool EditViewParams(TGDView& View, TGDSource& Gds);

} // namespace tarvo
