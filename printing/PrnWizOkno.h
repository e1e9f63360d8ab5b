// The print window in the map: the zone of its frame under the pointer with the broker's cursor for it,
// the jump to a press outside it, moving it and sizing it by its edges and corners, the active page
// taking the new size.
#pragma once

#include "foundation/SIGLIB.h"        // TDPoint, TDRect
#include "foundation/SIGLIB_Transf.h" // T2DTransf

#include <cstdint>
#include <functional>

namespace tarvo {

class TGDSource;
class TPrnWizObj;
struct TEventRec;

// The print window on the screen of the source's view: its rectangle (bounds rounded), and the pointer
// carried there through the window's unit square, so that the page's rotation does not count.
struct TPrnWinScreen {
    TDRect Rect;
    TDPoint Pointer;
};
TPrnWinScreen PrnWinOnScreen(const TGDSource& s, const T2DTransf& window, const TDPoint& p);
// A frame on the screen: Screen maps its unit square onto the canvas; Down tells that its first axis runs
// down the screen, and Axes gives the sense of each axis there; u is the pointer in the frame's square.
TPrnWinScreen FrameOnScreen(const T2DTransf& Screen, const T2DTransf& Axes, bool Down, const TDPoint& u);

// A frame's part of a view event: while no button or key is held, the zone under the pointer (Zone) and
// its cursor; a left press outside the frame jumps it (Jump) and starts a drag, which the moves carry on
// (Drag) and the release ends (Release); Last becomes the event's point.
void FrameViewEvent(const TEventRec& e, int32_t& CurT, bool& Dragging, TDPoint& Last,
                    const std::function<int32_t()>& Zone, const std::function<void()>& Jump,
                    const std::function<void()>& Drag, const std::function<void()>& Release);

// The zone under the pointer: 16 inside, else the sum of the grip codes of the sides it is beyond
// (only when sizing is allowed), 0 away from the window; 3 pixels about the rectangle count.
int32_t PrnWinZone(const TDRect& r, const TDPoint& p, bool sizing);

// The rectangle sized by the screen shift in the zone: each edge only while it stays on its side of the
// opposite one, a corner's two edges only when both do. False when nothing changed.
bool SizePrnWin(TDRect& r, int32_t zone, double dx, double dy);

// The map events of the print window (the main form passes every view event on).
class TPrnWinMouse {
public:
    explicit TPrnWinMouse(TPrnWizObj& own) : Own(own) {}

    // Ignored without the window, while the wizard is not editing it (NastavOkno), for a page of fixed
    // size and for events from no map view.
    void ViewEvent(const TEventRec& e);

    TPrnWizObj& Own;
    // The page editor's width and height edits.
    std::function<void(double XWidth, double YHeight)> ShowSize;
    // The page editor's paper panel.
    std::function<void()> RepaintPanel;
    // The active page's heading (1) or footing (2) rendered again without the editor.
    std::function<void(int32_t kam)> RenderHeadFoot;

private:
    void Drag(const TGDSource& s, const TPrnWinScreen& w, const TEventRec& e);
    void Release();
};

} // namespace tarvo
