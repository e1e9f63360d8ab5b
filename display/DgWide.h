// Wide lines: lines wider than a device pen draws well become filled polygons. The points of one
// line are collected in fractional device pixels and thinned out; the polygon's two sides are the
// path offset by whole-pixel vectors whose distance is exactly the rounded width, joined at convex
// corners, with round joins and caps for solid lines wider than 3 pixels. The polygon is meant to be
// filled under the WINDING rule: concave corners cross themselves and closed rings come back over
// their own bridge.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint
#include "platform/Types.h"

#include <cstdint>
#include <vector>

namespace tarvo {

// Where the polygon's points go: the drawing cache's pen moves in the program.
class TWideOut {
public:
    virtual ~TWideOut() = default;
    virtual void MoveTo(const platform::TPoint& P) = 0;
    virtual void LineTo(const platform::TPoint& P) = 0;
};

// One segment of the line, from S to E, and what its end vertex adds to the outline. Doubles, so
// that both sides of a segment round alike.
struct TWideVertex {
    double Len = 0;
    TDPoint S, E;
    TDPoint U;                       // unit direction
    TDPoint JR, JL;                  // join points at E: right side (offset b) and left side (offset a)
    TDPoint SL, SR, EL, ER;          // offset corners: start-left, start-right, end-left, end-right
    double TurnCos = 1, TurnSin = 0; // from this direction to the next
    TDPoint M;                       // join direction at E
    bool HasJR = false, HasJL = false;
};

// The points of the one wide line being drawn and the polygon built from them. The buffers start
// at 2048 entries and grow by 2048; they are kept between lines.
class TWideLine {
public:
    TWideLine();

    // Appends P unless it lies within half a pixel of the last point; drops a middle point that
    // lies on the chord of its neighbours, or a new point that barely leaves the last one.
    void Add(const TDPoint& P);
    int32_t Count() const { return FCount; }
    const TDPoint& Point(int32_t i) const { return FPoints[static_cast<size_t>(i)]; }
    // Empties the line; the largest count so far is remembered.
    void Clear();
    int32_t MaxCount() const { return FMaxCount; }
    size_t Capacity() const { return FPoints.size(); }
    // Back to the start-up buffers.
    void Reset();

    // Emits the polygon of the line at width W (pixels, in halves) into Out: nothing for fewer than
    // two points. RoundEnds asks for round joins and caps; they are drawn only when round(W) > 3.
    // True when a polygon was emitted. The line's points are left as they were.
    bool Emit(double W, bool RoundEnds, TWideOut& Out);

    // The vertex records of the last emission (record 0 closes a ring).
    const TWideVertex& Vertex(int32_t i) const { return FVert[static_cast<size_t>(i)]; }

private:
    void Grow();
    void Offsets(int32_t n, double a, int32_t rw);
    void Joins(int32_t n, bool closed, double a, double b);
    void EmitOutline(int32_t n, bool closed, bool round, double a, double b, int32_t rw, TWideOut& Out);

    std::vector<TDPoint> FPoints;
    std::vector<TWideVertex> FVert;
    int32_t FCount = 0;
    int32_t FMaxCount = 0;
};

// The display core's one wide line, made at start-up.
TWideLine& WideLineBuf();

} // namespace tarvo
