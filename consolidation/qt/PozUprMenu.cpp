#include "consolidation/qt/PozUprMenu.h"

#include "workdrawing/DWorkGds.h"

namespace tarvo {

std::span<const TPozUprMenuItem> PozUprMenuItems() {
    static constexpr TPozUprMenuItem items[] = {
        {"mnSoupisNem", "Soupis nemovitostí", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SoupisNemovitosti(1); }},
        {"mnSoupisNemH", "Soupis nemovitostí (SoupisNemA3_H)", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SoupisNemovitosti(2); }},
    };
    return items;
}

} // namespace tarvo
