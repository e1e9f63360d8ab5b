// Recording stand-ins for the controls, views, view trees, cursors and sources the broker drives.
#pragma once

#include "display/DGBroker.h"
#include "display/DGBroker_Export.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // Disp: the print targets' raster pass
#include "display/DgData.h"
#include "foundation/DLibType.h"
#include "platform/Bitmap.h"
#include "platform/testsupport/CanvasRecording.h"
#include "platform/Messages.h"
#include "platform/Screen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::test {

// The global state a test with a broker starts from: no queued message, the default library types
// and the broker's start-up.
inline void StartBroker() {
    // The queue, the library types and the broker's state outlive a single test, so a test that
    // leaves this out sees what the one before it left behind.
    platform::MessageBus().Reset();
    ResetDLibType();
    DGBrokerStartup();
}

// The bitmap as a list of pixels without alpha, to compare whole pictures.
inline std::vector<platform::TColor> Pixels(const platform::TBitmap& b) {
    std::vector<platform::TColor> p;
    // Goes row by row, so pixel (x, y) lands at index y * Width + x: in a picture 10 wide, (3, 2)
    // is entry 23. The list holds no dimensions; it is meant for pictures of the same size.
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x)
            p.push_back(b.Pixel(x, y) & 0xFFFFFF);
    return p;
}

// A headless control: a form or a paint box of a client size whose screen origin lies at (1000, 2000)
// unless moved.
class TFakeControl : public platform::TViewControl {
public:
    explicit TFakeControl(bool isForm = true, int32_t width = 200, int32_t height = 100)
        : Form(isForm), Width(width), Height(height) {}
    bool IsForm() const override { return Form; }
    platform::TViewControl* OwnerForm() const override { return Owner; }
    bool Aligned() const override { return IsAligned; }
    int32_t ClientWidth() const override { return Width; }
    int32_t ClientHeight() const override { return Height; }
    // A plain shift by Origin, with no scaling: client (5, 7) is screen (1005, 2007) at the
    // default origin, and ScreenToClient takes it back exactly.
    platform::TPoint ClientToScreen(platform::TPoint p) const override {
        return {p.X + Origin.X, p.Y + Origin.Y};
    }
    platform::TPoint ScreenToClient(platform::TPoint p) const override {
        return {p.X - Origin.X, p.Y - Origin.Y};
    }
    // Null until a test sets CanvasOf. The control does not own the canvas, so the test has to
    // keep it alive as long as it is used.
    platform::TCanvas* Canvas() override { return CanvasOf; }
    // Cursor holds just the latest value, while CursorLog also keeps repeated settings of the same
    // cursor, so a test can tell a redundant call from none.
    void SetCursor(TCursor c) override {
        Cursor = c;
        CursorLog.push_back(c);
    }
    TCursor GetCursor() const override { return Cursor; }
    uint32_t ReceiverId() const override { return Receiver; }
    // Keeps the calls in order, so a test can see that a capture was followed by its release and
    // not just what the last state was.
    void SetMouseCapture(bool capture) override { Captures.push_back(capture); }
    void BringToFront() override { ++Fronts; }
    void SetPointerPos(platform::TPoint p) override { Pointer.push_back(p); }
    void Update() override { ++Updates; }

    bool Form;
    int32_t Width, Height;
    platform::TPoint Origin{1000, 2000};
    // Not owned, and null by default, so OwnerForm finds a form only when the test links one.
    platform::TViewControl* Owner = nullptr;
    bool IsAligned = false;
    platform::TCanvas* CanvasOf = nullptr;
    TCursor Cursor = -100;
    std::vector<TCursor> CursorLog;
    uint32_t Receiver = 0;
    std::vector<bool> Captures;
    std::vector<platform::TPoint> Pointer;
    int Fronts = 0;
    int Updates = 0;
};

// Behaves as the real view tree and only adds a way to list its contents.
class TFakeTree : public TViewTree {
public:
    using TViewTree::TViewTree;
    // Every entry of the tree as (identifier, box).
    std::vector<std::pair<int32_t, TLRect>> Entries() const {
        std::vector<std::pair<int32_t, TLRect>> e;
        // The search box spans nearly the whole 32-bit range, so no usual entry is left out.
        // Entries come in the order in which the search visits them, which need not be the order
        // of insertion.
        tr.RTreeSearchRect(tr.Root, {-2147483647, -2147483647, 2147483647, 2147483647},
                           [&](int32_t id, const TLRect& r) {
                               e.push_back({id, r});
                           });
        return e;
    }
};

// An auxiliary cursor that draws nothing: showing and hiding just switch the inherited Naznaceno
// flag, and the other calls are recorded for the test.
class TFakePomCur : public TGdViewPomCur {
public:
    using TGdViewPomCur::TGdViewPomCur;
    void ShowCur() override { Naznaceno = true; }
    void HideCur() override { Naznaceno = false; }
    void SetXY(const TDPoint& p) override { XY = p; }
    void ReCreatePomCur() override { ++ReCreated; }
    void SetPomCur(int32_t id, bool show) override { Shapes.push_back({id, show}); }
    TDPoint XY;
    int ReCreated = 0;
    std::vector<std::pair<int32_t, bool>> Shapes;
};

// Counts show and hide calls apart from the visibility flag: ShowCur and HideCur leave FVisible
// alone, and SetVisible leaves the counts alone.
class TFakeArrow : public TGdViewPomCur1 {
public:
    // The name passed to NewPomSipka is kept, so a test can check which arrow was asked for.
    TFakeArrow(TGDView* own, std::string name) : TGdViewPomCur1(own), ResName(std::move(name)) {}
    void SetVisible(bool v) override { FVisible = v; }
    void ShowCur() override { ++Shown; }
    void HideCur() override { ++Hidden; }
    void SetXY(const TDPoint& p) override { XY = p; }
    void ReCreatePomCur() override {}
    std::string ResName;
    TDPoint XY;
    int Shown = 0;
    int Hidden = 0;
};

// A screen view on a headless control that records what the broker asks of it. A print target
// stands in as a screen view marked as printer, which spares the tests a printer.
class TFakeView : public TGDView {
public:
    // The mark is set after the base constructor has run, so the base part is built as for a
    // screen view and no printer is needed.
    explicit TFakeView(platform::TViewControl* ctr, bool printer = false) : TGDView(ctr) {
        CTRIsPrinter = printer;
    }

    // Lists the sources in the order of the view's own list, so tests can check the order as well
    // as the membership. The pointers stay owned elsewhere.
    std::vector<TGDSource*> Sources() const {
        std::vector<TGDSource*> s;
        for (auto& p : GDSV)
            s.push_back(p->GDS);
        return s;
    }
    // Returns null when the source is not in this view. The view's list owns the parameters, so
    // the pointer is good only while that entry exists.
    TGdsVParam* Param(const TGDSource* g) {
        for (auto& p : GDSV)
            if (p->GDS == g)
                return p.get();
        return nullptr;
    }

    void FillBmpBackground() override { ++Filled; }
    void Invalidate() override { ++Invalidated; }
    // PaintedBySender reflects the latest call alone, while Painted counts them all.
    void Paint(platform::TViewControl* sender) override {
        ++Painted;
        PaintedBySender = sender != nullptr;
    }
    void PanDrawTemp(int32_t dx, int32_t dy) override { TempPans.push_back({dx, dy}); }
    void Pan(int32_t dx, int32_t dy) override {
        // Throws before recording, so a failed pan leaves no entry in Pans and a test can tell a
        // tried pan from a done one.
        if (PanFails)
            throw std::runtime_error("pan failed");
        Pans.push_back({dx, dy});
    }
    void SetMalujtectky(bool v) override { Tecky = v; }

    void SetPomCur(int32_t id, bool show) override { PomCurCalls.push_back({id, show}); }
    void ReCreatePomCur() override { Ops.push_back("ReCreatePomCur"); }
    void ShowPomCur() override {
        Ops.push_back("ShowPomCur");
        // Copies the broker's flag at the moment of the call, as it may have changed again by the
        // time the test looks. The view must already have its broker here. The failure comes last,
        // so a failed show still leaves its entry in Ops and this copy.
        ShowingDuringShow = FBRO->ShowingPomCur;
        if (ShowFails)
            throw std::runtime_error("show failed");
    }
    bool HidePomCur() override {
        Ops.push_back("HidePomCur");
        // The answer is what the test put in PomCurShown; ShowPomCur does not change it. A test
        // for a cursor that was visible sets it beforehand.
        return PomCurShown;
    }
    // Cursor and arrow share one list and are told apart by the tag, which keeps the order of
    // moves between the two.
    void MovePomCur(const TDPoint& p) override { Moves.push_back({"cur", p}); }
    void ShowPomSipka() override { Ops.push_back("ShowPomSipka"); }
    void HidePomSipka() override { Ops.push_back("HidePomSipka"); }
    void MovePomSipka(const TDPoint& p) override { Moves.push_back({"sipka", p}); }

    // The three factories hand the view recording objects in place of drawing ones. Tree and Arrow
    // depend on this: their casts are unchecked and hold only because the objects are made here.
    std::unique_ptr<TViewTree> NewViewTree() override { return std::make_unique<TFakeTree>(this); }
    std::unique_ptr<TGdViewPomCur> NewPomCur() override { return std::make_unique<TFakePomCur>(this); }
    std::unique_ptr<TGdViewPomCur1> NewPomSipka(const std::string& jm) override {
        return std::make_unique<TFakeArrow>(this, jm);
    }

    // Gives null while the view has no tree, as Arrow does while there is no arrow.
    TFakeTree* Tree() const { return static_cast<TFakeTree*>(ViewTree.get()); }
    TFakeArrow* Arrow() const { return static_cast<TFakeArrow*>(pomSipka.get()); }

    int Filled = 0, Invalidated = 0, Painted = 0;
    bool PaintedBySender = false;
    bool Tecky = false;
    bool PanFails = false, ShowFails = false, PomCurShown = false, ShowingDuringShow = false;
    std::vector<std::pair<int32_t, int32_t>> TempPans, Pans;
    std::vector<std::pair<int32_t, bool>> PomCurCalls;
    std::vector<std::string> Ops;
    std::vector<std::pair<std::string, TDPoint>> Moves;
};

// A map window without widgets.
class TFakePlacedWindow : public platform::TPlacementTarget {
public:
    // The normal position equals BoundsRect, 300 by 200 at (10, 20). The setters ignore their
    // argument, so a placement that is written does not show up in a later read.
    platform::TWindowPlacement GetPlacement() const override {
        platform::TWindowPlacement p;
        p.rcNormalPosition = {10, 20, 310, 220};
        return p;
    }
    void SetPlacement(const platform::TWindowPlacement&) override {}
    platform::TRect BoundsRect() const override { return {10, 20, 310, 220}; }
    void SetBounds(const platform::TRect&) override {}
    platform::TWindowState WindowState() const override { return platform::TWindowState::wsNormal; }
    void SetWindowState(platform::TWindowState, bool) override {}
    bool Visible() const override { return true; }
    platform::TPosition Position() const override { return platform::TPosition::poDesigned; }
    void SetPosition(platform::TPosition) override {}
    bool Designing() const override { return false; }
    void SetDesigning(bool) override {}
    bool IsMainForm() const override { return false; }
    bool HasMainForm() const override { return true; }
    // Together with HasMainForm and IsMainForm this describes a child window inside an application
    // that has some other main form.
    bool IsMDIChild() const override { return true; }
    bool IsMDIFrame() const override { return false; }
    bool ApplicationMinimized() const override { return false; }
    void MinimizeApplication() override {}
    void Repaint() override {}
    void DrawWindowText(const platform::TWindowText&) override {}
};

// Made with CreateDS to register with a broker.
class TFakeSource : public TGDSource {
public:
    // The flag behind destroyed is written only by the destructor, so the test initialises it to
    // false and must keep it alive longer than the source.
    explicit TFakeSource(std::string type = "Qyd", bool* destroyed = nullptr)
        : TGDSource(std::move(type)), Destroyed(destroyed) {}
    using TGDSource::FVahaTypu1;
    // Lets a test see that the source was really deleted, which it could not ask of the object
    // itself afterwards.
    ~TFakeSource() override {
        if (Destroyed)
            *Destroyed = true;
    }

    // Accepts a single parameter value, the one the test chose.
    bool TestIsPossible(int32_t par) override { return par == PossiblePar; }
    TDRect GetExtents() override { return Extent; }
    // Tells whether there was anything to clear: with Selected at 3 the first call returns true
    // and the second false.
    bool ClearSelection() override {
        bool had = Selected > 0;
        Selected = 0;
        return had;
    }
    int32_t CountSelection() override { return Selected; }
    double LengthSelectObj() override { return SelLength; }
    void ViewParamChanged() override { ++ParamChanges; }
    void AbortRequests() override { ++Aborts; }
    bool QueryClose() override {
        // Counted before the answer, so refused closings are included.
        ++CloseQueries;
        return !RefuseClose;
    }

    bool* Destroyed;
    int32_t PossiblePar = -1;
    TDRect Extent{0, 0, 0, 0};
    int32_t Selected = 0;
    double SelLength = 0;
    int ParamChanges = 0;
    int Aborts = 0;
    int CloseQueries = 0;
    bool RefuseClose = false;
};

// A source over a list of element heads, which is all that the walk and the extent read.
class TElemSource : public TFakeSource {
public:
    using TFakeSource::TFakeSource;
    using TGDSource::PolyFillMode;
    using TGDSource::RequestedFillMode;

    // The walk keeps its position in the source, so there is one walk at a time: starting another
    // from inside a loop moves the outer one too.
    TEntita* GetFirstElemPrim() override {
        Pos = 0;
        return At();
    }
    // Past the end it keeps returning null until GetFirstElemPrim starts over.
    TEntita* GetNextElemPrim() override {
        ++Pos;
        return At();
    }
    // Index of an element handed out by the walk.
    int Index(const TEntita* e) const {
        // Valid only for a pointer into Elems. Add may move the list's storage, so pointers from a
        // walk must not be used after further elements were added.
        return static_cast<int>(reinterpret_cast<const TEntityHdr*>(e) - Elems.data());
    }
    void Add(uint8_t typ, const TDRect& rl) {
        TEntityHdr h;
        h.EntTyp = typ;
        // The size is that of the head alone, as no element body follows it in the list.
        h.EntSize = sizeof h;
        h.RL = rl;
        Elems.push_back(h);
    }

    std::vector<TEntityHdr> Elems;
    size_t Pos = 0;

private:
    // The heads stand in for whole elements, so a caller may read only the head fields through
    // this pointer.
    TEntita* At() { return Pos < Elems.size() ? reinterpret_cast<TEntita*>(&Elems[Pos]) : nullptr; }
};

// Stands in for a raster drawing source: it fills its extent with one colour and, like every raster
// source, first paints the background of a view that has none yet in this redraw. For a print target
// it draws into the printer raster bitmap and marks its mask.
class TFakeBitmapSource : public TFakeSource {
public:
    TFakeBitmapSource(platform::TColor colour, const TDRect& extent) : TFakeSource("Bitmap"), Colour(colour) {
        Extent = extent;
    }
    // Takes one of two paths: into the shared raster bitmap and mask for a print target while the
    // raster pass is active, otherwise straight to the view's canvas. With no view or no canvas it
    // does nothing and Draws stays as it was.
    void ReDraw(bool) override {
        TGDView* v = CurrentView;
        if (v && v->CTRIsPrinter && Disp().PrnRaster.Active()) {
            // The world's y axis may run against the canvas, so the corners can come out swapped;
            // min and max put them in order before the clip test, which needs Left below Right and
            // Top below Bottom.
            const TDRect r = TransformDRect(v->WorldToCan, Extent);
            auto px = [](double d) { return static_cast<int32_t>(std::lround(d)); };
            const platform::TRect box{px(std::min(r.X1, r.X2)), px(std::min(r.Y1, r.Y2)),
                                      px(std::max(r.X1, r.X2)), px(std::max(r.Y1, r.Y2))};
            // Counted before the clip test, so on a print target Draws gives the number of calls,
            // one for each strip, even where the strip misses the extent.
            ++Draws;
            // Outside the strip it draws nothing, as the rasters do.
            const platform::TRect clip = v->VClipRect();
            // The right and bottom edges are exclusive, so a box that merely touches the strip is
            // outside: for a strip of rows 0 to 100, a box whose Top is 100 draws nothing.
            if (box.Right <= clip.Left || box.Left >= clip.Right || box.Bottom <= clip.Top ||
                box.Top >= clip.Bottom)
                return;
            PrnRasterBitmap()->FillRect(box, Colour);
            // The mask gets the same box as the colour, marking which raster pixels this source
            // has covered.
            PrnRasterMask()->FillRect(box, platform::clWhite);
            return;
        }
        if (!v || !v->WCan)
            return;
        platform::TCanvas& c = *v->WCan;
        // The first raster source of a redraw clears the clip area and sets the flag. Without the
        // flag, the next source would paint the background over what the first had drawn.
        if (!v->BylPodklad) {
            c.Brush = {v->FBegColor, platform::bsSolid};
            c.FillRect(v->VClipRect());
            v->BylPodklad = true;
        }
        const TDRect r = TransformDRect(v->WorldToCan, Extent);
        auto px = [](double d) { return static_cast<int32_t>(std::lround(d)); };
        c.Brush = {Colour, platform::bsSolid};
        c.FillRect({px(r.X1), px(r.Y1), px(r.X2), px(r.Y2)});
        // On the canvas path only completed fills are counted.
        ++Draws;
    }
    platform::TColor Colour;
    int Draws = 0;
};

// A data window of a source that records what the source asks of it.
class TFakeWindow : public TGdsWindow {
public:
    // Pass false for a window whose handle does not exist yet.
    explicit TFakeWindow(bool handle = true) : Handle(handle) {}
    bool HandleAllocated() const override { return Handle; }
    // Close and Free only count. The object stays alive after both, so the test can read the
    // counts and remains its owner.
    void Close() override { ++Closed; }
    void Free() override { ++Freed; }
    bool Handle;
    int Closed = 0, Freed = 0;
};

} // namespace tarvo::test
