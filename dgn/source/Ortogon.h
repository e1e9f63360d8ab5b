// The proposal of the DGN orthogonalisation tool without its widgets: the squared vertices of a line
// string or shape, the shift of every vertex, and the element with the proposed vertices.
#pragma once

#include "foundation/DAGeom.h" // TDPointFlgD

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class TDgnObj;
struct TDgnElement;

struct TOrtogonNavrh {
    TDPointFlgD ar;  // the proposed vertices, world coordinates
    TDPointFlgD ar0; // the vertices as they are
    std::vector<std::string> Radky; // " N     dX     dY" lines: "%3d %6.2f %6.2f"
    double MaxOch = 0;              // the largest shift
    int32_t MaxN = 0;               // and its vertex
    // "max.och.=%0.2f n=%d".
    std::string Vysledek() const;
};

// Whether the element is a line string or a shape (types 4 and 6 of either dimension).
bool OrtogonTyp(const TDgnElement& El);
// The proposal for Elem with the tolerance Mez into N, and WElem = Elem with the proposed vertices in
// stored word order (a 3D element keeps its heights); false, N empty, for another type, a vertex list
// that does not fit the element, or an outline the orthogonaliser refuses.
bool NavrhniOrtogon(const TDgnObj& Dgn, const TDgnElement& Elem, double Mez, TDgnElement& WElem,
                    TOrtogonNavrh& N);
// The colour byte of the element's symbology and its feature colour; weight and style stay.
void OrtogonBarva(TDgnElement& El, uint8_t Col);

} // namespace tarvo
