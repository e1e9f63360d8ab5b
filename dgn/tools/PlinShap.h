// Line strings to shapes: a copy of a DGN drawing in which the selected line strings are closed
// shapes, outlined and filled as chosen.
#pragma once

#include <cstdint>
#include <string>

namespace tarvo {

class TDgnObj;
struct TDgnElement;

enum class TTypVyplne { Nevyplneny, Vyplneny, SObrysem };

struct TPlineShapeVolba {
    bool Obrys = false; // "&Obrys": the outline colour replaces the element's
    uint8_t LinIndex = 1;
    TTypVyplne Typ = TTypVyplne::Vyplneny;
    bool Vypln = false; // "&Výplň": the fill colour is FilIndex, else the outline colour
    uint8_t FilIndex = 1;
};

// The line string El becomes a shape: type 6, colours as chosen, the last vertex set to the first and
// (unless unfilled) one fill linkage; an element's earlier fill linkage is replaced, not repeated.
void PlineNaShape(TDgnObj& Dgn, TDgnElement& El, const TPlineShapeVolba& V);
// The drawing copied into Out, every element passing the selection definition changed as above.
void PlineShape(TDgnObj& Dgn, const std::string& Out, const TPlineShapeVolba& V);

} // namespace tarvo
