// The project's map-symbol source, a small text format of our own, and the symbol model it gives:
// one block per symbol with its id, name, the figure it follows, the code that first names it and
// its elements in symbol units.
//
//   symbol ID NAME            (NAME in double quotes when it holds a blank)
//   figure TEXT               the figure of the drawing rules the shape follows
//   code N                    the first drawing code that names the symbol (optional)
//   line X1 Y1 X2 Y2
//   circle X Y R
//   earc X Y A B ROT START SWEEP      angles in 1/90 degree
//   pline X Y X Y ...
//   closed X Y X Y ...
//   end
#pragma once

#include "formats/fontc/DrsWriter.h"
#include "formats/fontc/Manifest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo::fontc {

struct TSymbolElem {
    uint8_t Kind = 1; // 1 line, 3 circle, 9 elliptic arc, 16 polyline, 17 closed polyline
    std::vector<int16_t> Vals;
};

struct TSymbolDef {
    uint16_t Id = 0;
    std::string Name; // UTF-8
    std::string Figure;
    int32_t Code = 0; // 0: none
    std::vector<TSymbolElem> Elems;
    int32_t Line = 0;
};

struct TSymbolSource {
    std::vector<TSymbolDef> Symbols; // in the order of the source
};

// Raises platform::EConvertError "<file>:<line>: ..." for a line it cannot read, a repeated id or
// name, an id 0 or a name longer than 11 bytes in Windows-1250.
TSymbolSource ReadSymbolSource(const std::string& fileName);

// A map-symbol font (Typ 17). By id (the manifest's source without "@codes"): symbol entry k has id k
// and descriptor k points at it; entry 0 is an unnamed placeholder without elements. By code ("@codes"):
// the symbols with a code, the code as id and as descriptor, maxChar the highest code.
TDrsFont SymbolDrsFont(const TSymbolSource& src, const TManifestFont& m, bool byCode);

} // namespace tarvo::fontc
