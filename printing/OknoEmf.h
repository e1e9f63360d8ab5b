// A sketch cut out of the map: a rectangle of paper at a scale, shown in the map as a frame that the user
// moves, and the map under it rendered into a picture. The location sketch window and the map window's
// export cut their sketches with it.
#pragma once

#include "foundation/SIGLIB.h"        // TDPoint
#include "foundation/SIGLIB_Transf.h" // T2DTransf

#include "platform/Controls.h" // TCursor
#include "platform/Messages.h" // TReceiverId

#include <any>
#include <cstdint>
#include <optional>

namespace tarvo {

namespace platform {
class TPictureDevice;
}
class TGDBroker;
class TGDExport;
class TGDSpomEl;
class TGDView;
struct TEventRec;

// Messages of a sketch window: to its owner when it closes (wParam 1 when saved, lParam the window), and
// to itself to render again and to take a new scale (lParam the scale number).
constexpr uint32_t GDM_SKETCHDONE = 1330;
constexpr uint32_t GDM_SKETCHRENDER = 3149;
constexpr uint32_t GDM_SKETCHSCALE = 3150;

// The parameters kept with a sketch.
struct TMfBodMistopRec {
    uint16_t stat = 0; // bit 0: saved; the other bits are the owner's
    bool IsBlackAndWhite = true;
    bool Rastry = false;    // carried for the owner
    int32_t FVScale = 1000; // 1 : FVScale
    TDPoint Centr;          // the sketch's centre, world
    double XWidth = 100;    // paper, millimetres
    double YHeight = 100;
};

// The scale field's arrows: 500 up, 500 down but never below 500.
int64_t SketchScaleStep(int64_t scale, bool up);
// A scale number sent to a sketch window: a negative one counts 500, one above 32 bits is cut; 0 has no
// page and is refused.
std::optional<int32_t> SketchScale(int64_t scale);

// A window that cuts a sketch out of the map: the frame in the map (a print-page rectangle of the auxiliary
// source, there as long as this object and the source are), what the user does with it in the map views,
// the scale and the rendering. The window shows the fields and the picture and says where its messages go.
class TSketchFrame {
public:
    TSketchFrame();
    virtual ~TSketchFrame();
    TSketchFrame(const TSketchFrame&) = delete;
    TSketchFrame& operator=(const TSketchFrame&) = delete;

    // The window's own: its receiver (GDM_SKETCHRENDER goes there), the picture made again, the fields
    // shown from FMfR, and the map view whose axes the frame takes (none: north up).
    virtual platform::TReceiverId Receiver() const = 0;
    virtual void Render() = 0;
    virtual void ShowFields() = 0;
    virtual const TGDView* AxisView() = 0;
    // A view event of the broker (1365) that the window may take for the frame.
    virtual void ViewEvent(const TEventRec& e) = 0;

    // The window's messages: view events, a changed active view (a map window may have gone), the picture
    // asked again (not while the broker's redraw is blocked) and a new scale.
    void SketchMessage(platform::TMessage& m, const TGDBroker* Broker);

    // Showing: snapping off (the mode before kept in OldHledPar), the fields, and when the broker's active
    // view is a screen view other than spGDVA the frame on the sketch's centre and the picture.
    void ShowSketch(const TGDBroker* Broker);
    // A new scale number (SketchScale's rule; a refused one leaves the scale): the fields, the frame about
    // its centre and the picture follow.
    void SetSketchScale(int64_t Scale);
    // An arrow of the scale field: the next scale (SketchScaleStep) asked for; it is answered.
    int64_t PostScaleStep(int64_t Scale, bool Up);
    // Closing while the program goes on: Owner hears GDM_SKETCHDONE (wParam JeUloz, lParam Window), the
    // snap mode is put back and the main cursor becomes Cursor.
    void CloseSketch(platform::TReceiverId Owner, std::any Window, platform::TCursor Cursor);
    // The frame of the paper about Centre at the scale and the rotation, its sides along the page as the
    // axis view shows it; the centre goes into FMfR.
    void PlaceFrame(const TDPoint& Centre);
    // The frame placed again about its centre (the sketch window's UmistiRam).
    void ComputeFrame() { PlaceFrame(FrameCentre()); }
    // The frame's centre in the world (the record's without a frame).
    TDPoint FrameCentre() const;
    // The view of the last rendering while the broker still has it, else none (its map window closed).
    TGDView* SketchView(const TGDBroker* Broker);
    // The grip code (display/GdsPm.h) of the world point in the view: the frame's inside, else with Sizing
    // its edges and corners within 3 pixels of its rounded rectangle, else 0; the frame measured on the
    // view's screen in its own axes, so that a frame turned there keeps its shape.
    int32_t FrameGripAt(const TGDView& v, const TDPoint& p, bool Sizing) const;
    // A view event the window takes: the grip under the pointer and its cursor (edges only in the sketch's
    // view), a
    // press outside the frame jumps it there, a drag of it or of its inside moves it (its border band
    // moves nothing), the release places it and asks for the picture unless the broker's redraw is
    // blocked.
    void SketchViewEvent(const TEventRec& e);
    // The map of the broker's active screen view under the frame into Picture, drawn on Target (a device
    // of the picture): the paper of FMfR, black and white as it says, rasters too with Rasters, the page
    // clipped from ClipLeft device pixels on, XOR marks left out with NeXor. Nothing without such a view
    // or while a rendering runs; false when no picture was recorded.
    bool RenderSketch(TGDBroker& Broker, TGDExport& Target, platform::TPictureDevice& Picture, bool Rasters,
                      int32_t ClipLeft);

    TMfBodMistopRec FMfR;
    double JxPrintKoef = 1;      // print scale = JxPrintKoef / FVScale
    bool NeXor = true;           // XOR-drawn marks stay out of the picture
    TGDSpomEl* PrnWin = nullptr; // the frame element
    T2DTransf SubView;           // the frame's transform: its unit square to the world
    TGDView* spGDVA = nullptr;   // the map view of the last rendering
    double VScale = 0;           // print scale: paper metres per world metre
    double VRotation = 0;        // the map view's rotation, radians; the frame follows it
    uint16_t VFlags = 0;         // the map view's display flags
    TDPoint Fxy;                 // the pointer's last world position
    int32_t CurT = 0;            // the grip code under the pointer
    bool jedu = false;           // a drag runs
    bool matlam = false;         // a rendering runs
    bool JeUloz = false;         // the window's save was pressed
    uint16_t OldHledPar = 0;     // the snap mode before showing
};

} // namespace tarvo
