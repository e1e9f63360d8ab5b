// The parallel the drawing shows of a line drawn at an offset, as the exports write it.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint

#include <vector>

namespace tarvo {

class TElemObj;

// The chord tolerance in metres of arcs turned into points for a parallel.
constexpr double TetivaOblouku = 0.29;

// Whether the element is drawn at an offset: its store keeps line offsets and its offset is not 0.
bool MaOdsazeni(const TElemObj& El);
// The element's points (arcs as chords), the last dropped when it lies within 0.01 of the one before and
// repeated points once, at the offset × Faktor (the text factor): closed for an area (its kind) or when
// the points return to the first, ending then at its first point. None for fewer than two points.
std::vector<TDPoint> OdsazenaLinie(const TElemObj& El, double Faktor);

} // namespace tarvo
