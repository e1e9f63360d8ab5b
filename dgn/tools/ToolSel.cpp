#include "dgn/tools/ToolSel.h"

#include "dgn/source/SelDgnEl.h"

#include <cstring>

namespace tarvo {

void SestavToolSelDef(const TDgnToolVyber& V, const char* Typ, TSelDefParam& Def) {
    TSelDgnVolba v;
    if (V.PodleVrstev)
        v.Vrstvy = V.FLvl;
    TSelTypSet typy;
    for (size_t i = 0; i < SelTyp.size(); ++i)
        if (std::strcmp(SelTyp[i].Name, Typ) == 0)
            typy.set(i);
    v.Typy = typy;
    if (V.PodleVlastnosti) {
        v.Vlastnosti = true;
        v.Barva = V.Barva;
        v.Styl = V.Styl;
        v.Sila = V.Sila;
    }
    SestavSelDef(v, Def);
}

} // namespace tarvo
