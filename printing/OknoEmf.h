// A sketch cut out of the map: a rectangle of paper at a scale, shown in the map as a frame that the user
// moves, and the map under it rendered into a picture. The location sketch window and the map window's
// export cut their sketches with it.
#pragma once

#include "foundation/SIGLIB.h"        // TDPoint
#include "foundation/SIGLIB_Transf.h" // T2DTransf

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

// The sketch's frame in the map (a print-page rectangle of the auxiliary source, there as long as this
// object and the source are) and the state of its rendering.
class TSketchFrame {
public:
    TSketchFrame();
    ~TSketchFrame();
    TSketchFrame(const TSketchFrame&) = delete;
    TSketchFrame& operator=(const TSketchFrame&) = delete;

    // The frame of the paper about Centre at the print scale VScale and the rotation VRotation, its sides
    // along the page as a view of that axis frame shows it.
    void PlaceFrame(const TDPoint& Centre, const T2DTransf& Axis, double Width, double Height);
    // The frame's centre in the world.
    TDPoint FrameCentre() const;
    // The grip code (display/GdsPm.h) of the canvas pixel of the view: the frame's inside, else with
    // Sizing its edges and corners within 3 pixels, else 0.
    int32_t FrameGripAt(const TGDView& v, int32_t x, int32_t y, bool Sizing) const;
    // The map of the broker's active screen view under the frame into Picture, drawn on Target (a device
    // of the picture): the paper of Rec, black and white as Rec says, rasters too with Rasters, the page
    // clipped from ClipLeft device pixels on, XOR marks left out with NoXor. Nothing without such a view
    // or while a rendering runs; false when no picture was recorded.
    bool RenderSketch(TGDBroker& Broker, TGDExport& Target, platform::TPictureDevice& Picture,
                      const TMfBodMistopRec& Rec, bool Rasters, int32_t ClipLeft, bool NoXor);

    TGDSpomEl* PrnWin = nullptr; // the frame element
    T2DTransf SubView;           // the frame's transform: its unit square to the world
    TGDView* spGDVA = nullptr;   // the map view of the last rendering
    double VScale = 0;           // print scale: paper metres per world metre
    double VRotation = 0;        // the map view's rotation, radians; the frame follows it
    uint16_t VFlags = 0;         // the map view's display flags
    bool matlam = false;         // a rendering runs
};

} // namespace tarvo
