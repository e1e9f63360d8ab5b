// Hatch fill: filled figures whose display header asks for a hatch are filled with families of
// parallel lines instead of a brush. For each family the batch's device points are turned so that
// the family's lines run along the second axis; every line is cut with all rings of the batch at
// once and the parts between alternate crossings are drawn, so holes stay empty. Lines lie at whole
// multiples of the spacing from the world origin, so that neighbouring figures with the same hatch
// line up.
#pragma once

#include "foundation/DLibType_Records.h" // TDispHdr
#include "foundation/DSysUtil_Types.h"   // CompareType
#include "platform/Types.h"

#include <cstdint>
#include <vector>

namespace tarvo {

class TGDSource;
class TGDView;

// One crossing of a hatch line with an outline, in the turned device frame.
struct TPrusecik {
    double X = 0; // the line
    double Y = 0;
};

class TCompObj {
public:
    // Crossings by Y, ascending.
    static CompareType SortCompY(const void* p1, const void* p2);
};

// The rings of one hatched batch and, for the current family, their turned points and edges.
class THatchRings {
public:
    // Copies the batch (the cache reuses its storage); rings of fewer than three points are left out.
    void Load(const platform::TPoint* Points, const int32_t* Counts, int32_t NCounts);
    // Turns the copy by Angle (x' = x cos - y sin, y' = x sin + y cos) into whole pixels and starts
    // the walk of the lines from the lowest first coordinate.
    void Rotate(double Angle);
    // No ring of three points or more.
    bool Empty() const { return FPoints.empty(); }
    int32_t XMin() const { return FXMin; }
    int32_t XMax() const { return FXMax; }
    // The crossings of the line x = H sorted by Y, to be taken in pairs. H must not decrease between
    // two calls after Rotate. A vertex on the line counts once where the outline passes through it
    // and not at all where it only touches the line; a run of vertices along the line counts as one
    // such vertex.
    const std::vector<TPrusecik>& Crossings(int64_t H);

private:
    struct TEdge {
        int32_t A = 0, B = 0; // from point A to point B of FRot
        double Slope = 0;     // dy / dx
        bool Pass = false;    // A starts a run on a line that the outline passes through
    };
    int32_t EdgeMin(const TEdge& e) const;
    int32_t EdgeMax(const TEdge& e) const;
    void AddRing(int32_t first, int32_t n);

    std::vector<platform::TPoint> FPoints; // copy of the batch, usable rings only
    std::vector<int32_t> FCounts;
    std::vector<platform::TPoint> FRot;
    std::vector<TEdge> FEdges;
    std::vector<int32_t> FOrder;  // edges by their lowest first coordinate
    std::vector<int32_t> FActive; // edges the current line may cross
    size_t FNext = 0;             // next edge of FOrder to become active
    std::vector<TPrusecik> FCrossings;
    int32_t FXMin = 0, FXMax = -1;
};

// The drawing cache's hatch entry (CashHatchFill). Hdr is the batch's header with the hatch flag
// cleared and the pen in the fill colour; its fill word is the hatch number minus 1 (above 64 the
// empty pattern 1). Each family of the pattern is drawn as solid lines of weight 2 through the
// source's line calls and flushed; the batch's storage is copied first, since those calls reuse it.
void HatchFill(TGDSource* Source, TGDView* View, const TDispHdr& Hdr, uint8_t Cerna,
               const platform::TPoint* Points, const int32_t* Counts, int32_t NCounts);

// The first line of Anchor + k * Spacing that is not below XMin.
int64_t FirstHatchLine(int64_t Anchor, int64_t Spacing, int32_t XMin);

} // namespace tarvo
