// Element geometry records: the sub-element of a polyline (a straight segment, an arc or a circle) and
// the quality-code span shared by the element buffer and the area lists.
#pragma once

#include "foundation/DSysUtil_Parcels.h" // TKK2Rec
#include "foundation/DSysUtil_Types.h"   // TSezTyp
#include "store/DWorkObj_Vert.h"         // TLyxVert_2

#include <cstdint>

namespace tarvo {

class TElemObj;

// One segment of a polyline: geo 1 or 5 straight (two vertices), 2 an arc and 3 a circle through three
// points, 4 a circle by centre and radius (one vertex).
struct TPolySubEl2 {
    TElemObj* own = nullptr;
    uint8_t geo = 0;
    int32_t nv = 0;
    bool FSt = false; // the first segment
    bool FKo = false; // ends at the last vertex
    TLyxVert_2 v[3];
};

// The span of quality codes: in drawings with 15-digit lists (ss_qyd2, ss_qy15) byte by byte, otherwise
// the codes as one 16-bit value, both ends taking the larger of the highest code and the value.
void KKSpan(TSezTyp sezTyp, const TKK2Rec& kk, TKK2Rec& minKK, TKK2Rec& maxKK);
// The single value of a code: K_P when above 0, else |K_O| (15-digit lists); the 16-bit value otherwise.
int32_t KKSingle(TSezTyp sezTyp, const TKK2Rec& kk);

// The circle through three points (signed radius, positive counter-clockwise); false when they have none.
bool Circle3(const TDPoint& a, const TDPoint& b, const TDPoint& c, TDPoint& centre, double& r);
// The sweeps start → middle and middle → end of an arc through three points about its centre, positive in
// the arc's own sense.
void ArcSweeps(const TDPoint& c, double r, const TDPoint& a, const TDPoint& m, const TDPoint& e, double& s1,
               double& s2);
// A segment's share of a ring's signed area: -(Ya + Yb) / 2 × (Xb - Xa).
double Trapez(const TDPoint& a, const TDPoint& b);
// The two circular segments between the chords and the arc.
double ArcSegments(double r, double s1, double s2);
// The distance of p from the line through a and b (from a when they coincide).
double DistToLine(const TDPoint& p, const TDPoint& a, const TDPoint& b);

// q lies on the segment a-b: its foot between the ends within tol (the offset is not tested).
bool FootOnSegment(const TDPoint& q, const TDPoint& a, const TDPoint& b, double tol);

} // namespace tarvo
