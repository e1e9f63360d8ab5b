// The 3D window's scene and camera without any drawing library: what the window shows (lines,
// symbols and list points with their heights), where the camera stands and looks, how keys, the
// wheel and drags move it, how a pick read back from the frame is decoded, and the caption readout.
#pragma once

#include "foundation/DCisBod.h" // TCisloBoduKM
#include "foundation/SIGLIB.h"  // TDPoint, TDRect
#include "platform/Color.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

// A point of the scene: world X and Y and the height.
struct T3dPoint {
    double X = 0, Y = 0, H = 0;
};

// The scene of one build, as the window compiles it into its lists.
struct T3dScene {
    struct TLine {
        std::vector<T3dPoint> V;
        platform::TColor Rgb = platform::clWhite;
        int32_t ElInd = 0;
    };
    struct TMark {
        T3dPoint P;
        int32_t Pick = 0; // the element index of a symbol; 50000 + ordinal of a list point
    };
    std::vector<TLine> Lines;
    std::vector<TMark> Symbols, Points;
    std::vector<TCisloBoduKM> PointNumbers; // by the ordinal of the point (its pick value − 50000)
    // The extent of what was drawn, and the height range of the points that have a height.
    TDRect Extent{3.4028235e38, 3.4028235e38, -3.4028235e38, -3.4028235e38};
    double MinH = 3.4028235e38, MaxH = -3.4028235e38;
    // The picked object as met while building.
    bool Drawing = false; // a drawing with a store was walked
    bool PickMet = false;
    T3dPoint PickPos;

    void Widen(const T3dPoint& p);
    void AddPoint(const T3dPoint& p, const TCisloBoduKM& number);
    // After the walk: a scene without any height has the range 0 … 0.
    void Finish();
    bool Empty() const { return Lines.empty() && Symbols.empty() && Points.empty(); }
};

// The pick value of a point of the scene's list.
constexpr int32_t Pick3dPoints = 50000;

class TGDView;
class TGdsPoly;

// The centre of the view's visible rectangle in world coordinates.
TDPoint ViewCentre3d(const TGDView& v);

// The scene of the drawing under edit (none: empty): its lines in their table colours (the picked one
// white), its symbols and list points that have a height, within the drawing's work rectangle.
T3dScene Build3dScene(TGdsPoly* q, int32_t picked);

// Colours of the 3×3 pick box (RGBA bytes, row by row): red + 256 × green + 65536 × blue of the centre
// when at least four of the nine (the centre included) equal it, else 0.
int32_t Decode3dPick(const std::array<uint8_t, 36>& rgba);
// The lower-left corner of the pick box around pixel (x, row) in a viewport of w × h: one pixel left
// and below, two on or past the right or top edge, none at 0.
std::array<int32_t, 2> Pick3dBox(int32_t x, int32_t row, int32_t w, int32_t h);

// Keys held during a motion step.
struct T3dKeys {
    bool Up = false, Down = false, Left = false, Right = false, A = false, Y = false;
};

class T3dCamera {
public:
    double posX = 0, posY = 0, posZ = 0; // world X, height, world Y
    double posRot1 = 0, posRot2 = 20;    // heading and pitch, degrees
    double Rot1Drag = 0, Rot2Drag = 0;
    double minVyska = 0, maxVyska = 0, maxOdstup = 500;
    double Odstup = 50; // the orbit distance around a picked object
    int32_t Picked = 0;
    T3dPoint PickPos;

    // The heights of the scene; with repositioning the camera goes over the centre (the first map
    // view's, else the scene's own) at a height that sees the data.
    void Place(const T3dScene& s, bool reposition, const TDPoint* viewCentre);
    // One timer tick: pending wheel steps, else the held keys (active window only). True when moved.
    bool Step(const T3dKeys& keys, bool active);
    void Wheel(bool up, bool shiftOnly);
    bool WheelPending() const { return FSteps > 0; }
    // Left-button drags: press, move and release in client pixels of a client width w.
    void Press(int32_t x, int32_t y) { FPress = {x, y}; }
    void Drag(int32_t x, int32_t y, int32_t w);
    void EndDrag();
    bool Dragging() const { return FDragging; }
    std::array<int32_t, 2> PressPos() const { return FPress; }
    // The pick mode after the scene was rebuilt with the new picked index: the camera is saved and
    // moved to the picked object, or restored when nothing is picked.
    void PickChanged(const T3dScene& s);
    void Pitch(double v) { posRot2 = v, Rot2Drag = 0; }
    void Heading(double v) { posRot1 = v, Rot1Drag = 0; }

    std::string Readout() const;
    // The 2D marker: the direction line's end from the camera's point (posX, posZ).
    TDPoint MarkerEnd() const;

private:
    struct TSaved {
        double X, Y, Z, R1, R2;
    };
    TSaved FSaved{};
    bool FSavedValid = false;
    int32_t FSteps = 0;
    double FStepX = 0, FStepZ = 0;
    bool FDragging = false;
    std::array<int32_t, 2> FPress{}, FDragStart{};
};

} // namespace tarvo
