// The polyline parallel to a given one at a signed distance, with bevelled outer and sharp corners.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <cstdint>

namespace tarvo {

class TMemRec;

// Fills Out (a table of TDPoint records, emptied first) with one point per input point, two at a
// bevelled corner. Positive a lies to the left of the direction of travel; a closed polyline repeats
// its first point at the end, and its parallel ends at its own first point. Inner corners get the
// intersection of the two offset lines; outer corners and turns of more than 120° a bevel tangent to the
// circle of radius |a|. Loops that inner offsets of small wiggles make are left in. Raises ERangeError for
// fewer than two points (three when closed), a closed polyline that does not end at its first point, a
// repeated point or a table of another record length; Out is then left as it was.
void RovnobeznaLinie(const TDPoint* Points, int32_t n, TMemRec& Out, bool Closed, double a);

} // namespace tarvo
