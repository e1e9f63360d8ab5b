// View: one output surface (map window, magnifier, preview, print target) showing the sources of
// its broker. This header declares what the broker uses of a view, its cursors and its view tree;
// drawing, navigation and printing fill these classes in.
#pragma once

#include "display/DGBroker.h"
#include "display/r_tree.h"
#include "foundation/SIGLIB.h"
#include "platform/Controls.h"
#include "platform/Timer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {

class TGDSource;
class TGDView;

// Bits of TGdsVParam::Stat
constexpr uint16_t GdsvHidden = 0x08;
constexpr uint16_t GdsvSnap = 0x20;
constexpr uint16_t GdsvExcluded = 0x40;

// A view's parameter of one source: visibility and order of that source in the view.
struct TGdsVParam {
    uint16_t Stat = 0; // Gdsv* bits
    TGDSource* GDS = nullptr;
};

// Common base of the two bitmap cursors pinned to world positions.
class TGdViewPomCur0 {
public:
    explicit TGdViewPomCur0(TGDView* aown) : own(aown) {}
    virtual ~TGdViewPomCur0() = default;
    TGdViewPomCur0(const TGdViewPomCur0&) = delete;
    TGdViewPomCur0& operator=(const TGdViewPomCur0&) = delete;

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool) {}
    virtual void ShowCur() = 0;
    virtual void HideCur() = 0;

    TGDView* own;

protected:
    bool FVisible = false;
};

// The snap cursor, whose shape tells the kind of snap.
class TGdViewPomCur : public TGdViewPomCur0 {
public:
    using TGdViewPomCur0::TGdViewPomCur0;
};

// The blinking arrow that points at a position the program shows.
class TGdViewPomCur1 : public TGdViewPomCur0 {
public:
    explicit TGdViewPomCur1(TGDView* aown) : TGdViewPomCur0(aown) { timer.Interval = 333; }
    platform::TTimer timer; // the blink
};

// The spatial tree of the elements drawn in one view.
class TViewTree {
public:
    explicit TViewTree(TGDView* aOwn) : Own(aOwn) {}
    virtual ~TViewTree() = default;
    TViewTree(const TViewTree&) = delete;
    TViewTree& operator=(const TViewTree&) = delete;

    // World box to the tree's integer box.
    virtual TLRect ToLimL(const TDRect& Value) const = 0;

    TGDView* Own;
    TRTree tr;             // element boxes; identifiers are source index * 2^24 + element number
    bool Disabled = false; // stopped collecting until the next redraw
    int32_t EdElID = -1;   // the element under edit, excluded from searches; -1 none
};

// Draw states of a view.
constexpr uint8_t DsMustRedraw = 0;
constexpr uint8_t DsDrawing = 2;
constexpr uint8_t DsAborted = 3;
constexpr uint8_t DsDrawn = 4;
constexpr uint8_t DsPainted = 5;

class TGDView {
public:
    TGDView() = default;
    // Leaves the broker's view list; the broker forgets it as its active view.
    virtual ~TGDView();
    TGDView(const TGDView&) = delete;
    TGDView& operator=(const TGDView&) = delete;

    // Sources in the view
    virtual void AddGDS(TGDSource* G) = 0;
    virtual void DelGDS(TGDSource* G) = 0;
    virtual void ClearAllGDS() = 0;
    // 1 or 0: the visibility afterwards; 255 when the source is not in the view.
    virtual uint8_t DS_SetVisible(int32_t Id, bool Show) = 0;

    // Background, drawing and navigation
    virtual void SetCerneOkno(bool Value) = 0;
    virtual void FillBmpBackground() = 0; // the off-screen bitmap in the background colour
    virtual void Invalidate() = 0;
    // Sender is the control whose paint event asks; none when the program asks.
    virtual void Paint(platform::TViewControl* Sender) = 0;
    virtual void PanDrawTemp(int32_t dx, int32_t dy) = 0; // shows the shifted picture, no redraw
    virtual void Pan(int32_t dx, int32_t dy) = 0;         // pans and redraws
    // A canvas pixel through the inverse of the present-to-canvas transform.
    virtual TDPoint CanToPresent(int32_t x, int32_t y) const = 0;
    virtual void SetMalujtectky(bool Value) = 0;

    // Cursors (each does nothing when the view has no such cursor)
    virtual void SetPomCur(int32_t C_Id, bool aShow) = 0;
    virtual void ReCreatePomCur() = 0;
    virtual void ShowPomCur() = 0;
    // True when the snap cursor was shown.
    virtual bool HidePomCur() = 0;
    virtual void MovePomCur(const TDPoint& P) = 0;
    virtual void ShowPomSipka() = 0;
    virtual void HidePomSipka() = 0;
    virtual void MovePomSipka(const TDPoint& P) = 0;

    // The cursors and the tree of a screen view, made when the broker adds it.
    virtual std::unique_ptr<TViewTree> NewViewTree() = 0;
    virtual std::unique_ptr<TGdViewPomCur> NewPomCur() = 0;
    virtual std::unique_ptr<TGdViewPomCur1> NewPomSipka(const std::string& jm) = 0;

    TGDBroker* FBRO = nullptr;
    TGDView* FParView = this; // the view whose source list is used
    double FRotation = 0;
    bool FFitAll = false;    // the view shows all data
    bool FCerneOkno = false; // black background
    std::vector<std::unique_ptr<TGdsVParam>> GDSV;
    TDPoint PresentPoint; // fixed point of zooming and rotating, in the present frame
    uint8_t Hilite_Pen = 7;
    uint8_t Hilite_New = 7;
    uint8_t DrawState = DsMustRedraw;
    bool KeyAbort = false; // the current redraw must stop
    bool CTRIsPrinter = false;
    platform::TViewControl* CTR = nullptr; // the control of a screen view
    std::function<void()> OldOnDblClick;   // the control's own double-click handler
    std::unique_ptr<TGdViewPomCur> pomcur;
    std::unique_ptr<TGdViewPomCur1> pomSipka;
    std::unique_ptr<TViewTree> ViewTree;
};

} // namespace tarvo
