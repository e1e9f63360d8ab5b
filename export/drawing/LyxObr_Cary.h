// The line drawing of the OBR export: a line element's category, the point that finds its parcel, its
// vertex records with point numbers of the group table and symbols at the vertices, and the names the
// file's symbol tables give to the drawing's point symbols.
#pragma once

#include "foundation/DSysUtil_Types.h" // TSezTyp
#include "foundation/SIGLIB.h"         // TDPoint

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tarvo {

class TSkupCisla;
struct GseTklc;
struct TLyxDVert_2N;
namespace platform {
class TStream;
}

// The object category of a line of level lvl: the level negated as a byte, level 4 with level 5.
int8_t KategorieCary(uint8_t lvl);

// The name of the point symbol of a symbol element's code in the file's symbol tables ("5.1" for 510,
// "4.171" for 4171); empty for a code that has none.
std::string NazevZnacky(int32_t c);

// The point of a line that finds the parcel it lies in: a circle's centre, the middle of its longest
// segment, or of the arc that segment ends.
TDPoint DefBodCary(const std::vector<TLyxDVert_2N>& v);

// What the vertex records of a line take from the export: the drawing's kind of point numbers, the group
// table that names the points, the point symbol slot of a point number (0 none), the line symbol slot put
// on the marked vertices.
struct TObrVrcholy {
    TSezTyp SezTyp = ss_qyd;
    TSkupCisla* SkCis = nullptr;
    std::function<uint8_t(const GseTklc&)> Znacka;
    uint8_t Zn218 = 0;
};

// Appends the vertex records of the vertices v (Oznacene: the vertices carrying the line symbol) and the
// end record to fu; their number. A circle by its centre is the centre and the radius (Z of the centre).
int32_t ZapisVrcholy(const std::vector<TLyxDVert_2N>& v, const std::vector<bool>& Oznacene, const TObrVrcholy& p,
                     platform::TStream& fu);

} // namespace tarvo
