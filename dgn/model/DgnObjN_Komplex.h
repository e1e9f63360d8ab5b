// A complex chain or shape written around its components, and a long line cut into such components.
#pragma once

#include "dgn/model/DgnObjN.h"

#include <cstdint>
#include <span>

namespace tarvo {

// Lim widened by R; an empty R changes nothing.
void DgnPridejRozsah(TLRect& Lim, const TLRect& R);

// A complex element's header (type 12 an open chain, 14 a closed shape) written at once with the linkages
// pending; what is written until Ukonci is its component. Ukonci completes the header with the count, words
// and range of the components reported.
class TDgnKomplex {
public:
    TDgnKomplex(TDgnObj& Dgn, uint8_t Typ, uint8_t Level, uint8_t Prop, uint16_t Symbology);
    // A component written: its words (none when it wrote nothing, and then it is not counted) and range.
    void Komponenta(int32_t Slova, const TLRect& Lim);
    // What was marked a component before the header is again (a ring inside a cell stays the cell's).
    void Ukonci();

private:
    TDgnObj& FDgn;
    TDgnComplexHdr FHlava{};
    int32_t FAdr = -1;
    bool FVnejsi = false;
    int32_t FPocet = 0, FSlova = 0;
    TLRect FLim{};
};

// Body (two points at least) as one line string, a shape when Uzavrena, of at most MaxVrcholu vertices; else
// as a complex chain or shape of line strings of at most MaxVrcholu vertices, each after the first starting
// at the last vertex of the one before. The linkages pending go with the first element written only.
void DgnDlouhaLinie(TDgnObj& Dgn, std::span<const TLPoint> Body, bool Uzavrena, int32_t MaxVrcholu,
                    uint8_t Level, uint8_t Prop, uint16_t Symbology);

} // namespace tarvo
