#include "consolidation/qt/PozUprMenu.h"

#include "workdrawing/DWorkGds.h"

namespace tarvo {

std::span<const TPozUprMenuItem> PozUprMenuItems() {
    static constexpr TPozUprMenuItem items[] = {
        {"mnSoupisNem", "Soupis nemovitostí", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SoupisNemovitosti(1); }},
        {"mnSoupisNemH", "Soupis nemovitostí (SoupisNemA3_H)", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SoupisNemovitosti(2); }},
        {"mnPuRejstrik", "Rejstřík vlastníků", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SeznamNeceho(2); }},
        {"mnPuOmezVlast", "Parcely s omezením vlastníctví", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SeznamNeceho(4); }},
        {"mnPuRejstrikDavka", "Rejstřík vlastníků - dávka", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SeznamNeceho(6); }},
        {"mnPuDleCisla", "Seznam parcel dle P.Č.", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SeznamNeceho(7); }},
        {"mnPuDleLv", "Seznam parcel dle LV", TWinClass::TFPozUprXls, [](TGdsPoly& g) { g.SeznamNeceho(8); }},
        {"mnPuOchrana", "Ochrana parcel", TWinClass::TFPozUprXls, [](TGdsPoly& g) { g.SeznamNeceho(9); }},
        {"mnPuNeresene", "Seznam neřešených parcel", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SeznamNeceho(10); }},
        {"mnPuRejstrikKU", "Rejstřík vlastníků nedrozděleno dle KU", TWinClass::TFPozUprXls,
         [](TGdsPoly& g) { g.SeznamNeceho(11); }},
    };
    return items;
}

} // namespace tarvo
