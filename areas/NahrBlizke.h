// The vertices and point symbols of a work drawing's point and line features moved onto the only point of a
// second coordinate list within 0.3 m, which the drawing's own list takes over.
#pragma once

#include <cstdint>

namespace tarvo {

class TAbstractRepos;
class TXyzObj0;

// Farther points of the second list are not taken; an own point this near a drawing point is that point.
constexpr double NahrBlizkeTol = 0.3;
constexpr double NahrBlizkeStejny = 0.005;

// Every vertex of the lines and shapes and every point symbol of the point and line features checked; the
// points moved (an element is saved only when one of its points moved). Numbers and links of the vertices
// stay; the own list gets the found point under its number, under a new substitute number when the list has
// that number elsewhere, or not at all when it has the number within 0.005 m of the drawing's point.
int32_t NahradBlizke(TAbstractRepos& r, TXyzObj0& druhy);

} // namespace tarvo
