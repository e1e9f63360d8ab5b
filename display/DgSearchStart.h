// What the layers' object searches share: the start of a search and the order of their selections.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB.h"          // TDPoint

#include "platform/Controls.h" // TShiftState

#include <cstdint>
#include <functional>

namespace tarvo {

class TBlizkeGds;
class TGDSource;
struct TBlizObj;
struct THledRec;

// The display core's search flags: with HledDefBody the layers of database links offer their
// definition points.
constexpr uint16_t HledDefBody = 4;
uint16_t& HledFlags();

// The start of G's object search at P (world coordinates): G's finder emptied, its working candidate
// bound to G, the snap state on the point with the search kind and distance. P in G's coordinates.
TDPoint StartLayerSearch(TGDSource& G, const TDPoint& P, uint16_t aPar, double aDist);
// The candidates of a polyline part's segments, between the images (in G's coordinates) of its vertices
// From … To, by the layers' line rule: an edge hit counts on the part's first segment before or on it,
// on its last one beyond or on it, on a middle one only within it, and a vertex already taken by the
// previous segment is not taken again. With the reference snap kind the part is offered once as a whole
// by its first vertex, with the quality codes WholeKK. Bl's identity carries the vertex; X.iHrany is
// made the absolute edge index.
void OfferLineSegments(TGDSource& G, int32_t From, int32_t To, const std::function<TDPoint(int32_t)>& Image,
                       const TKK2Rec& WholeKK, THledRec& X, TBlizkeGds& B, TBlizObj& Bl,
                       const TShiftState& esh);
// Two selections ordered by their object numbers alone.
int32_t CompareObjectNumbers(const TObjSelect& o1, const TObjSelect& o2);

} // namespace tarvo
