// Broker: owns the drawing sources and views of one map family and routes every input event.
#pragma once

#include "display/DGBroker_Blizke.h"
#include "foundation/DLibType.h" // TKrStat
#include "foundation/SIGLIB.h"   // TDPoint, TDRect
#include "platform/Canvas.h"     // TPenMode, TBitmap
#include "platform/Controls.h"   // TShiftState, TMouseButton, TCursor
#include "platform/Exception.h"
#include "platform/Timer.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

namespace platform {
class TMemIniFile;
}

using platform::TCursor;
using platform::TMouseButton;
using platform::TShiftState;

class TGDAnimatedSource;
class TGDBroker;
class TGDSource;
class TGDView;

// Input event codes: views raise the mouse, key and wheel events, tools and the shell the others.
constexpr uint16_t GDM_MOUSEMOVE = 1124;
constexpr uint16_t GDM_MOUSEDOWN = 1125;
constexpr uint16_t GDM_MOUSEUP = 1126;
constexpr uint16_t GDM_CLICK = 1127;
constexpr uint16_t GDM_KEYDOWN = 1128; // tools send Key 27 to cancel like Esc
constexpr uint16_t GDM_KEYUP = 1129;
constexpr uint16_t GDM_UNDOVERT = 1130;
constexpr uint16_t GDM_CLOSEPOLY = 1131;
constexpr uint16_t GDM_FINISH = 1132;
constexpr uint16_t GDM_DIGMOVE = 1145;
constexpr uint16_t GDM_DIGBUTTON = 1146;
constexpr uint16_t GDM_WHEEL = 1182;
constexpr uint16_t GDM_FEATCHANGE = 1246;
constexpr uint16_t GDM_SYMFEATCHANGE = 1247;
constexpr uint16_t GDM_ACCEPT = 1360;
constexpr uint16_t GDM_NEXTKEYPT = 1410;

// Window messages of the broker.
constexpr uint32_t GDM_ACTIVEVIEW = 1135; // posted to all forms, lParam TGDView*
constexpr uint32_t GDM_EVENT = 1144;      // sent to the main window, lParam TEventRec* (may be changed)
constexpr uint32_t GDM_SELCLEARED = 1259; // posted to all forms
constexpr uint32_t GDM_GDSADDED = 1285; // posted to all forms, wParam 1 added / 0 removed, lParam TGDSource*

// Status values the broker itself interprets; modal inputs use others (3, 4, 5 keep events from
// the main window; by the shell's convention 5 is accepted and 0 cancelled).
constexpr uint16_t StatIdle = 0;
constexpr uint16_t StatClosing = 8; // the input's figure is being closed (its polygon or the edit of an element)
constexpr uint16_t StatDragging = 1;
constexpr uint16_t StatDragEnding = 9999;
constexpr uint16_t StatAborted = 0xFFFF; // ends every waiting input; POPStatus keeps it

constexpr TCursor crMapDrag = 11; // the program's cursor while the map is dragged
constexpr int32_t GdbStackSize = 20;

// The one input-event record of a broker; every receiver sees and may change the same record.
struct TEventRec {
    uint16_t ev = 0; // GDM_* event code
    TGDBroker* evBroker = nullptr;
    // The view the event comes from; none for events that tools and the shell raise.
    TGDView* evSender = nullptr;
    TMouseButton evButton = platform::mbLeft;
    TShiftState evShift;
    // Key code of key events, wheel delta of the wheel, 13/3/0 for digitiser buttons.
    int32_t Key = 0;
    uint32_t evTime = 0; // tick count when the broker registered the event
    TDPoint evP;         // world position
    TDPoint evP_id;      // identification position, set equal to evP
    int32_t evx = 0;     // canvas pixel position
    int32_t evy = 0;
    platform::TPoint evXY; // screen pixel position
    TDPoint digXY;         // digitiser position (kept apart from evx, evy and evXY)
};

using THandleMessage = std::function<void(TEventRec& T)>;

// A pass that pumps messages (a redraw, a paint, a fit) holds the sources and views it uses. One of
// them freed meanwhile through FreeGds or FreeGdv leaves its broker and views at once, its passes
// stop at once (Leaving), and it is freed when its last hold ends. A member that starts such a pass
// and goes on using the object afterwards holds it itself.
template <class T> class TPassHold {
public:
    explicit TPassHold(T& Obj) : FObj(Obj) { ++FObj.FPassHolds; }
    ~TPassHold() {
        if (--FObj.FPassHolds == 0 && FObj.FFreeLater)
            std::unique_ptr<T> freed = std::move(FObj.FFreeLater);
    }
    TPassHold(const TPassHold&) = delete;
    TPassHold& operator=(const TPassHold&) = delete;

private:
    T& FObj;
};

// The GPS position symbol shown over all views.
struct TBpmSymbolRec {
    const platform::TBitmap* bmp = nullptr; // not owned; none hides the symbol
    TDPoint XY;                             // world position
    int16_t dx = 0;                         // pixel offset of the bitmap's corner from the point
    int16_t dy = 0;
    uint32_t TransparentColor = 0; // colour value, red in the low byte
};

// WaitFor found nothing pending and no event loop: nothing could ever change the status.
class EGdbWaitHang : public platform::Exception {
public:
    using Exception::Exception;
};

class TGDBroker {
public:
    TGDBroker();
    virtual ~TGDBroker();
    TGDBroker(const TGDBroker&) = delete;
    TGDBroker& operator=(const TGDBroker&) = delete;

    // Life and registration
    // Takes over a source created with this broker as its owner; DelGDS with afree frees it.
    TGDSource* InsertComponent(std::unique_ptr<TGDSource> G);
    void AddGDS(TGDSource* NewGDS);
    // Frees G with afree only when this broker owns it (InsertComponent); other owners free their own.
    // An owned source is asked its QueryClose first, unless the caller asked it already (asked): false
    // when it refuses, and it stays registered.
    bool DelGDS(TGDSource* G, bool afree, bool asked = false);
    // Whether the broker owns G (InsertComponent), and so frees it when it closes.
    bool Owns(const TGDSource* G) const;
    // The program ends: every source it owns is asked its QueryClose, up to the first that refuses (false).
    // An end that a refusal cannot hold asks every source (AskEvery), so that each keeps what it can.
    bool QueryCloseAll(bool AskEvery = false);
    void AddGDV(TGDView* NewGDV);
    TGDView* GDVA() const { return fGDVA; }
    void SetGDVA(TGDView* Value);
    int32_t IndexOf(const TGDSource* Gd) const;
    // Whether the view is registered here (a view that left the broker is not).
    bool HasView(const TGDView* V) const;
    int32_t FindSourceName(const std::string& jm) const;
    bool Destroying() const { return FDestroying; }

    // Input
    virtual void RegisterMessage(uint16_t Sx_MSG, int32_t x, int32_t y, TShiftState Shift,
                                 TMouseButton Button, const TDPoint& MouseCoord, TGDView* Sender,
                                 int32_t WheelDelta);
    // The input ends: the state goes idle and a finish event (GDM_FINISH) comes in.
    void EndInput();
    // EndInput when an input is waited for (any state but idle and closing); false when
    // nothing waited.
    bool EndPendingInput();
    // False when all levels are taken.
    bool PUSHStatus();
    // Restores the top level (Status only when it is not 0xFFFF); always true.
    bool POPStatus();
    // Waits in the event loop until the stack is back at its present level and Status is 0xFFFF or
    // one of StatAr. Raises EGdbWaitHang when nothing is pending and no event loop is bound.
    void WaitFor(std::initializer_list<uint16_t> StatAr);
    virtual void ModifyCursor();
    void TimerTick();

    // Calls F with each view registered now that is still registered when its turn comes; views
    // registered meanwhile wait for the next walk. F returns false to stop.
    template <class F> void ForEachView(F&& f) const {
        const std::vector<TGDView*> views = GDV;
        for (TGDView* v : views)
            if (HasView(v) && !f(v))
                return;
    }

    // Redraw control
    void ReDraw();
    void CyclicReDraw();
    void Paint();
    int32_t RedrawBlocked() const { return FRedrawBlocked; }
    void IncRedrawBlocked() { ++FRedrawBlocked; }
    void DecRedrawBlocked();
    void ClearRedrawBlocked() { FRedrawBlocked = 0; }
    void SetRedrawBlocked(int32_t Value);
    virtual void ViewParamChanged();
    void ClearFitAll();
    void ClearRotation(bool redr);

    // Visibility of sources in views, by registration number
    bool DS_SetAllGdvVisible(int32_t Id, bool Show);
    void Test1GdsVisible();
    bool TestIsPossible(int32_t Par);

    // Aggregates over all sources
    bool IsSelection() const;
    int32_t CountSelection() const;
    double LengthSelectObj() const;
    bool ClearSelection();
    TDRect GetExtents() const;

    // Cursors and overlays of the views
    void SetPomCur(int32_t C_Id, bool aShow);
    void ReCreatePomCur();
    void ShowPomCur();
    bool HidePomCur();
    bool HidePomCur_();
    void ShowPomSipka();
    void HidePomSipka();
    void MovePomSipka(const TDPoint& P);
    void MovePomCur(const TDPoint& P);
    void SetMalujtectky(bool Value);
    void SetEditPen();
    void SetHilitePen();
    void StartSymGps(const platform::TBitmap* Bmp, int16_t adx, int16_t ady, uint32_t TranspCol,
                     const TDPoint& XY);
    const TDPoint& SymGpsXY() const { return SymGPS.XY; }
    void SetSymGpsXY(const TDPoint& Value);
    void StartSymBmp(const platform::TBitmap* Bmp, int16_t adx, int16_t ady, uint32_t TranspCol,
                     const TDPoint& XY);
    uint8_t FixEdLineStat_() const { return FFixEdLineStat; }
    void SetFixEdLineStat(uint8_t Value) { FFixEdLineStat = Value; }
    bool SnapEdi() const { return FSnapEdi; }
    void SetSnapEdi(bool Value) { FSnapEdi = Value; }
    bool ViewTreeEnabled() const { return FViewTreeEnabled; }
    void SetViewTreeEnabled(bool Value) { FViewTreeEnabled = Value; }

    // The workspace file: the saved sources ("GDB_GDS"), the map windows' views with their source
    // parameters ("GDB_GDV") and each map window's placement under the view's name. Nothing without
    // a file.
    void StatToIniFile(platform::TMemIniFile* st);

    // View trees: element identifiers are source index * 2^24 + element number.
    void EdElViewTree(int32_t GdsID, int32_t ElemID);
    void UpdateViewTree(int32_t fn, const TGDSource* AGds, const TDRect& DL, int32_t Tid);

    bool JeDown = false; // a press happened; the next pointer move is swallowed
    TCursor oldMoveGDBCursor = platform::crDefault;
    TBpmSymbolRec SymGPS;
    std::array<uint16_t, GdbStackSize> StatArray{};
    std::array<TCursor, GdbStackSize> CursArray{};
    std::array<THandleMessage, GdbStackSize> HandArray;
    std::array<TKrStat, GdbStackSize> KrStatArray{};
    TKrStat KrStat;
    uint16_t StatLevel = 0;        // occupied stack levels, 0..20
    std::vector<TGDSource*> GDS_L; // registered sources, in registration order
    std::vector<TGDView*> GDV;
    std::unique_ptr<TGDAnimatedSource> GDSAnim;
    platform::TPoint* AP = nullptr; // the shared work arrays handed to every source
    int32_t* ADescB = nullptr;
    TDPoint LMM; // world position of the last mouse event of any view
    bool mod3d = false;
    double mod3dVyska = 0;
    double ElementaryUnit = 0.001;
    platform::TTimer TIM; // cursor refresh, created switched off
    uint16_t Status = StatIdle;
    // [0] the current event, [1] the press that started a map drag, [3] the last drag move.
    std::array<TEventRec, 4> Events;
    TMouseButton Button = platform::mbLeft;
    TShiftState Shift;
    THandleMessage WatchMessage;  // sees every event first
    THandleMessage HandleMessage; // the current input handler, after the main window
    TCursor GDBCursor = platform::crDefault;
    bool Drawing = false;
    bool CerneOkno = false;
    bool NotPrintXor = false;
    bool AppMiniMized = false;
    bool ShowingPomCur = false;
    bool Digitalizace = false;
    uint8_t ObjIdentifikace = 0;
    int32_t CanAcceptEvent = 0; // above 0 every view event is ignored
    int32_t WorkInt = 0;
    int32_t PomC_ID = 2;
    double Fix_Smer = 0;
    double Fix_Delka = 0;
    TGDSource* SnapEdiGds = nullptr;
    std::unique_ptr<TBlizkeGds> W_BlObj;

private:
    bool AnyViewDrawing() const;
    bool HandleIdle(uint16_t code, int32_t x, int32_t y, TShiftState shift, TGDView* sender);
    void HandleDragMove(int32_t x, int32_t y, TShiftState shift, uint32_t t);
    void HandleDragEnd(int32_t x, int32_t y, TGDView* sender);
    int32_t DragDistance(int32_t x, int32_t y) const;

    bool FSnapEdi = false;
    bool FViewTreeEnabled = false;
    uint8_t FFixEdLineStat = 0;
    int32_t FRedrawBlocked = 0;
    int32_t FID_REG_Max = 0; // last registration number; never reused
    TGDView* fGDVA = nullptr;
    bool FDestroying = false;
    std::vector<std::unique_ptr<TGDSource>> FComponents; // sources this broker owns
};

// The display core's global drawing modes for the background of the active view; the drawing code
// of all sources reads them.
struct TGlobDrawModes {
    uint32_t KontrastColor = 0x000000; // colour values, red in the low byte
    uint32_t TextBkColor = 0xFFFFFF;
    platform::TPenMode XorPenMode = platform::pmNotXor;
    platform::TPenMode InvXorPenMode = platform::pmXor;
    platform::TPenMode SelPenMode = platform::pmCopy;
};
void SetGlobDrawModes(bool aCerneOkno);

// The shell's settings for the colour indexes of selected and of new objects; views take them.
struct TGdbHilitePens {
    uint8_t Pen = 7;
    uint8_t New = 7;
};

// Unit start-up of the display core: a fresh display context (DgContext.h), every member at its start
// value and every hook of the shell unbound (the shell binds them afterwards); the drawing cache's
// batch output bound to the canvas, the nearby-object finder BlizkeGlob and the shared selection
// definitions made. Calling it again starts afresh.
void DGBrokerStartup();

} // namespace tarvo
