// The fence input: the program-wide fence drawn in the map views as a rectangle, a polygon, or a
// polygon of straight segments, three-point arcs and circles with holes. The fence window owns it
// and shows its geometry and radius; the input itself knows nothing of Qt.
#pragma once

#include "display/DGBroker.h" // TEventRec
#include "foundation/SIGLIB.h"

#include <cstdint>

namespace tarvo {

class TGDSpomEl;
class TMainPom;

// The input event of a geometry chosen in the fence window; Key holds the geometry.
constexpr uint16_t GDM_FENCEGEOM = 1260;

// What the input shows and reads in its window.
class TFenceView {
public:
    virtual ~TFenceView() = default;
    // Shown only while a polygon with holes is drawn.
    virtual void ShowWindow(bool show) = 0;
    // The geometry 1..4 in the radio group (and the window's height).
    virtual void ShowGeometry(int32_t geom) = 0;
    // "Poloměr" checked: circles about a centre take the radius field.
    virtual bool RadiusFixed() const = 0;
    virtual double Radius() const = 0;
    virtual void ShowRadius(double radius) = 0;
};

class TFenceInput {
public:
    explicit TFenceInput(TFenceView& view);
    ~TFenceInput();
    TFenceInput(const TFenceInput&) = delete;
    TFenceInput& operator=(const TFenceInput&) = delete;

    // Draws with the program's helper a fence of the kind (1 rectangle, 2 polygon, 4 polygon with holes) and takes it as the
    // program's fence; refused with a beep while one runs or while the broker's redraw is blocked or
    // it draws. Returns when the input ends.
    void Run(int32_t kind);
    // A geometry chosen in the window, fed into the running input.
    void ChangeGeometry(int32_t geom);
    // Leaving the radius field or clicking "Poloměr".
    void ApplyRadius();
    // Closing the window cancels a running input.
    void Cancel();

    bool FInCreateMode = false; // a fence input is running
    int32_t Geometry() const { return nGeom; }

private:
    uint16_t RunRect();
    uint16_t RunPoly();
    uint16_t RunGeneral();
    void OnEvent(TEventRec& e);
    void RectEvent(TEventRec& e);
    void PolyEvent(TEventRec& e);
    void PolyKey(TEventRec& e);
    void Place(const TDPoint& p);
    void TakeBack();
    void ClosePolygon();
    void GeometryEvent(int32_t geom);
    void AddMoving(const TDPoint& p);
    void RemoveMoving();
    bool MovingCircle() const;
    bool MovingRadius() const;
    // The vertex number of the last vertex in the element's own counting.
    int32_t LastIndex() const;
    int32_t FixedCount() const;
    // A radius point put where "Poloměr" says; the field follows the pointer otherwise.
    TDPoint RadiusPoint(const TDPoint& p);
    void UpdateKrStat();
    void NewPart();
    void Finish();

    TMainPom* FPom = nullptr; // the helper of the running input
    TFenceView& FView;
    TGDBroker* FGDB = nullptr;
    TGDSpomEl* LppF = nullptr; // the auxiliary element being drawn
    int32_t oGeom = 1;         // geometry of the previous vertex
    int32_t nGeom = 1;         // geometry of the next vertex
    bool JedeGeom = false;     // a geometry change is being applied
    int32_t feTyp = 0;         // 1, 2 or 4
    int32_t FeOff = 0;         // 1 where the element counts its vertices from 0
    TEventRec LocalEV;         // the geometry changes fed into the handler
    TDRect pd;                 // the rectangle being drawn
    int32_t FPressX = 0;       // pixel position of the rectangle's first press
    int32_t FPressY = 0;
};

} // namespace tarvo
