// The selection controls shared by the DGN copy and search tools: a level set, optional colour,
// style and weight, and the one element type the tool works on.
#pragma once

#include "display/DgData_SelDef.h" // TDgnLvl, TSelDefParam

#include <cstdint>
#include <optional>

namespace tarvo {

struct TDgnToolVyber {
    bool PodleVrstev = true;      // "&Vrstvy"
    TDgnLvl FLvl;                 // bit L - 1 for level L
    bool PodleVlastnosti = false; // "Vl&astností"
    std::optional<int32_t> Barva, Styl, Sila;
};

// The definition cleared, then by levels (when chosen), by the one type entry of the element filter
// ("Line String", "Text") and by symbology (when chosen).
void SestavToolSelDef(const TDgnToolVyber& V, const char* Typ, TSelDefParam& Def);

} // namespace tarvo
