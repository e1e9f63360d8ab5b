// What the layers' object searches share: the start of a search and the order of their selections.
#pragma once

#include "foundation/DSysUtil_Select.h" // TObjSelect
#include "foundation/SIGLIB.h"           // TDPoint

#include <cstdint>

namespace tarvo {

class TGDSource;

// The display core's search flags: with HledDefBody the layers of database links offer their
// definition points.
constexpr uint16_t HledDefBody = 4;
uint16_t& HledFlags();

// The start of G's object search at P (world coordinates): G's finder emptied, its working candidate
// bound to G, the snap state on the point with the search kind and distance. P in G's coordinates.
TDPoint StartLayerSearch(TGDSource& G, const TDPoint& P, uint16_t aPar, double aDist);
// Two selections ordered by their object numbers alone.
int32_t CompareObjectNumbers(const TObjSelect& o1, const TObjSelect& o2);

} // namespace tarvo
